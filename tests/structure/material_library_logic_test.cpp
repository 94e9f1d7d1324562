// The material library's commands and look-ups, headless: libraries written by the
// material list's writer, dialogs scripted.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/hote_logiciel.h"
#include "config/material_library.h"
#include "foundation/ke_TOOLS.h"
#include "platform/dialog_helpers.h"
#include "structure/material_library_logic.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace material_library_logic_test {

// Drives the material library's logic object without a window: each test acts on it as the window
// would (select rows, fill the edit fields, click), then checks the displayed rows, column titles,
// scripted dialogs and, in some tests, the file read back. Records are built by small helpers and
// go to and from temporary CSV files through t_materialList. The fixture creates the program
// object and sets the configured file path before it calls Creer, so tests start with the library
// loaded. Dialog answers must be queued before the call that asks for them, and a column's filter
// menu must be built before one of its items is applied.
t_material Tissu(const std::string& p_nom, const std::string& p_societe, const std::string& p_largeur,
                 const std::string& p_couleur, const std::string& p_grammage, const std::string& p_archive = "") {
  t_material m;
  m.f_FullName = p_nom;
  m.f_Company = p_societe;
  m.f_material = "Polyester";
  m.f_category = "Woven";
  m.f_width = p_largeur;
  m.f_color = p_couleur;
  m.f_surfaceWeightGrM2 = p_grammage;
  m.f_thickness = "0.25";
  m.f_Archive = p_archive;
  return m;
}

// Five cloths, the last one archived.
std::vector<t_material> CinqTissus() {
  // Tests rely on these positions: index 3 is erased from the expected file after a removal, and
  // indexes 1 and 3 are read straight from the list after archiving. Adding or moving a cloth
  // changes those and the row counts (four shown, five in all).
  std::vector<t_material> v = {
      Tissu("Dacron 170", "Kwo", "137", "White", "170"),
      Tissu("Dacron 220", "Kwo", "91", "White", "220"),
      Tissu("Laminate X", "Sailco", "137", "Grey", "100"),
      Tissu("Nylon 40", "sailco", "150", "Red", "90"),
      Tissu("Old cloth", "Kwo", "120", "White", "80", "1"),
  };
  v[3].f_colorCode = "#FF0000";
  return v;
}

// Returns the path it was given, so a call can initialise a variable directly. It touches only the
// disk: a library object already loaded from that path shows the new content only after
// ChargerMaterialList.
std::string Ecrire(const std::string& p_fichier, const std::vector<t_material>& p_tissus,
                   const std::string& p_sep = ";") {
  t_materialList l(false);
  for (const t_material& m : p_tissus) l.ajouter(m);
  l.SaveMaterialListToFile(p_fichier, p_sep);
  return p_fichier;
}

// Returns copies, so the records outlive the local list and can be compared by value with an
// expected vector. Archived cloths are included, since no display filter applies here.
std::vector<t_material> Relire(const std::string& p_fichier) {
  t_materialList l(false);
  std::string sep;
  l.LoadMaterialListFromFile(p_fichier, sep);
  std::vector<t_material> v;
  for (int32_t i = 0; i < l.Count(); ++i) v.push_back(*l.get_element(i));
  return v;
}

// Keeps the order of the pointers, so one comparison checks both which rows are present and how
// they are sorted. The pointers must not be null.
std::vector<std::string> Noms(const std::vector<t_material*>& p_records) {
  std::vector<std::string> v;
  for (const t_material* m : p_records) v.push_back(m->f_FullName);
  return v;
}

// Reads the displayed rows, after filter and sort, and takes the text from the same static
// function that the stiffness test calls directly.
std::vector<std::string> Colonne(const t_materialLibraryLogic& L, int32_t p_col) {
  std::vector<std::string> v;
  for (const t_material* m : L.Lignes()) v.push_back(t_materialLibraryLogic::TexteColonne(*m, p_col));
  return v;
}

// TearDown runs before the members are destroyed, so the program object is discarded while L still
// exists. Members then go in reverse order: L first and the temporary folder last, after
// everything that used its files.
class BibliothequeMateriaux : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to come first, because the configuration is reached through TrimoraSoftware two lines
    // below.
    CreateTrimoraSoftware();
    fichier = Ecrire(dossier / "materials.csv", CinqTissus());
    TrimoraSoftware->Config().Paths.MaterialsFile = fichier;
    // The text box as the window connects it, answered by the script.
    L.f_saisirTexte = [](const std::string& p_titre, const std::string& p_invite, std::string& pv_texte) {
      return SaisirTexte(p_titre, p_invite, pv_texte);
    };
    // Comes last because it needs the configured path: the tests find the rows in place without
    // making any load call of their own.
    L.Creer();
  }
  void TearDown() override { DiscardTrimoraSoftware(); }

  // Searches the displayed rows only, so a cloth hidden by a filter gives nullptr even though the
  // library still holds it. Callers dereference the result and must name a visible row.
  t_material* Ligne(const std::string& p_nom) {
    for (t_material* m : L.Lignes())
      if (m->f_FullName == p_nom) return m;
    return nullptr;
  }
  // Name only displayed rows: a hidden or misspelt name would put a null pointer into the
  // selection.
  void Selectionner(std::initializer_list<const char*> p_noms) {
    std::vector<t_material*> v;
    for (const char* n : p_noms) v.push_back(Ligne(n));
    L.SetSelection(v);
  }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  std::string fichier;
  t_materialLibraryLogic L;
};

TEST_F(BibliothequeMateriaux, ArchivedClothsHiddenUntilAllIsChosenInTheArchiveMenu) {
  EXPECT_EQ(L.f_archiveFilter, 0);
  EXPECT_EQ(Noms(L.Lignes()), (std::vector<std::string>{"Dacron 170", "Dacron 220", "Laminate X", "Nylon 40"}));
  EXPECT_FALSE(L.f_resetFiltersVisible);
  EXPECT_EQ(L.f_titresColonnes[10], "A-");

  // The tags of this menu are the filter values themselves (-1 all, 0 not archived, 1 archived),
  // unlike the text columns, where tags from 0 up number the distinct values.
  const std::vector<t_itemMenuFiltre> menu = L.ConstruireMenuFiltre(10);
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[0].caption, "All");
  EXPECT_EQ(menu[0].tag, -1);
  EXPECT_EQ(menu[1].caption, "Not archive");
  EXPECT_EQ(menu[1].tag, 0);
  EXPECT_EQ(menu[2].caption, "Archive");
  EXPECT_EQ(menu[2].tag, 1);

  L.ApplyFilterMenuItem(-1, "All");
  EXPECT_EQ(L.f_archiveFilter, -1);
  EXPECT_EQ(L.Lignes().size(), 5u);
  EXPECT_EQ(L.f_titresColonnes[10], "A+");
  // The resting state of the archive filter is 0, not "All", so showing everything counts as an
  // active filter and makes the reset command visible.
  EXPECT_TRUE(L.f_resetFiltersVisible);
  EXPECT_EQ(Colonne(L, 10), (std::vector<std::string>{"", "", "", "", "X"}));

  L.ApplyFilterMenuItem(1, "Archive");
  EXPECT_EQ(Noms(L.Lignes()), (std::vector<std::string>{"Old cloth"}));
  EXPECT_EQ(L.f_titresColonnes[10], "A*");
}

TEST_F(BibliothequeMateriaux, FilterMenuListsDistinctValuesOfClothsPassingTheOtherFilters) {
  // Joins caption and tag, as in "137/0", so a single comparison checks the wording, the order and
  // the number of each item.
  auto captions = [](const std::vector<t_itemMenuFiltre>& items) {
    std::vector<std::string> v;
    for (const t_itemMenuFiltre& i : items) v.push_back(i.caption + "/" + std::to_string(i.tag));
    return v;
  };
  // Text order, archived "120" left out, the column's own filter not applied.
  EXPECT_EQ(captions(L.ConstruireMenuFiltre(4)),
            (std::vector<std::string>{"All/-1", "Filter.../-2", "137/0", "150/1", "91/2"}));
  // "Sailco" and "sailco" are one value.
  EXPECT_EQ(captions(L.ConstruireMenuFiltre(1)),
            (std::vector<std::string>{"All/-1", "Filter.../-2", "Kwo/0", "Sailco/1"}));
  // Tag 1 is the second distinct value in the menu just built. It keeps both spellings, so
  // "Laminate X" (Sailco) and "Nylon 40" (sailco) remain.
  L.ApplyFilterMenuItem(1, "Sailco");
  EXPECT_EQ(L.f_titresColonnes[1], "Company [Sailco]");
  EXPECT_EQ(Noms(L.Lignes()), (std::vector<std::string>{"Laminate X", "Nylon 40"}));
  // Width 91 belongs only to a Kwo cloth, so it leaves the menu while the company filter is on,
  // and 150 keeps tag 1.
  EXPECT_EQ(captions(L.ConstruireMenuFiltre(4)),
            (std::vector<std::string>{"All/-1", "Filter.../-2", "137/0", "150/1"}));
  // ApplyFilterMenuItem is not told the column, and the last menu built was for column 4. Building
  // the menu of column 1 again makes "All" clear the company filter.
  L.ConstruireMenuFiltre(1);
  L.ApplyFilterMenuItem(-1, "All");

  dialogues.scriptInput("Dac*");
  L.ConstruireMenuFiltre(0);
  // Tag -2 opens the text box instead of choosing a value, and the queued "Dac*" becomes the
  // pattern shown in the title.
  L.ApplyFilterMenuItem(-2, "Filter...");
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].caption, "Filter");
  EXPECT_EQ(dialogues.entries()[0].text, "Enter the filter (you can use ? and *)");
  EXPECT_EQ(L.f_titresColonnes[0], "Full name [Dac*]");
  EXPECT_EQ(Noms(L.Lignes()), (std::vector<std::string>{"Dacron 170", "Dacron 220"}));
  EXPECT_TRUE(L.f_resetFiltersVisible);
  L.ResetFiltersClick();
  // Four rows and not five: the reset puts the archive filter back to hiding archived cloths
  // rather than removing it.
  EXPECT_EQ(L.Lignes().size(), 4u);
  EXPECT_FALSE(L.f_resetFiltersVisible);
}

TEST_F(BibliothequeMateriaux, SortsAsTextThenReversesThenReturnsToFileOrderKeepingTheSelection) {
  Selectionner({"Nylon 40"});
  L.ColumnClick(7);
  // The weights compare as text, character by character, so "90" comes after "220" because '9' is
  // greater than '2'.
  EXPECT_EQ(Colonne(L, 7), (std::vector<std::string>{"100", "170", "220", "90"}));
  EXPECT_EQ(L.f_titresColonnes[7], "Surface weight (g/m²) ▲");
  L.ColumnClick(7);
  EXPECT_EQ(Colonne(L, 7), (std::vector<std::string>{"90", "220", "170", "100"}));
  EXPECT_EQ(L.f_titresColonnes[7], "Surface weight (g/m²) ▼");
  // The third click on the same column ends the sort: the sort column becomes -1 and the rows
  // return to file order, 170, 220, 100, 90.
  L.ColumnClick(7);
  EXPECT_EQ(L.f_ColumnToSort, -1);
  EXPECT_EQ(Colonne(L, 7), (std::vector<std::string>{"170", "220", "100", "90"}));
  EXPECT_EQ(L.f_titresColonnes[7], "Surface weight (g/m²)");
  // The selection follows the record and not the row number, so it survives all three reorderings.
  EXPECT_EQ(L.SelectedMaterial(), "Nylon 40");
  // The archive column takes the arrow right after its mark.
  L.ColumnClick(10);
  EXPECT_EQ(L.f_titresColonnes[10], "A-▲");
}

TEST_F(BibliothequeMateriaux, ModifyConvertsTheSeparatorAndNeedsExactlyOneRow) {
  // The same five cloths are rewritten with a comma, and the reload must pick up that separator,
  // because ModifyClick uses it below.
  Ecrire(fichier, CinqTissus(), ",");
  ASSERT_TRUE(L.ChargerMaterialList(fichier, /*p_refresh=*/true));
  EXPECT_EQ(L.f_separateurColonnesFichierSourceMainLibrary, ",");
  Selectionner({"Laminate X"});
  EXPECT_EQ(L.f_edits.f_Company, "Sailco");
  // Set after the selection, because selecting a row fills the edit fields from its record and
  // would overwrite this text. The comma is the file's separator, so it is stored as a semicolon
  // and cannot split the field when saved.
  L.f_edits.f_description = "UV, coated";
  L.ModifyClick();
  EXPECT_EQ(Ligne("Laminate X")->f_description, "UV; coated");
  EXPECT_TRUE(L.f_libraryModifiedSourceMainLibrary);
  EXPECT_EQ(L.SelectedMaterial(), "Laminate X");
  EXPECT_TRUE(dialogues.entries().empty());

  Selectionner({"Dacron 170", "Dacron 220"});
  L.f_edits.f_description = "changed";
  // With two rows selected the command stops at the message, and neither record receives the
  // edited description.
  L.ModifyClick();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Error! Only one material reference has to be selected"}));
  EXPECT_EQ(Ligne("Dacron 170")->f_description, "");
  EXPECT_EQ(Ligne("Dacron 220")->f_description, "");
}

TEST_F(BibliothequeMateriaux, RemoveAsksFirstAndClosingOffersToSaveTheMainLibrary) {
  Selectionner({"Dacron 170", "Laminate X"});
  // The answer is No, so both rows stay and the library is not marked as modified.
  dialogues.scriptAnswer(mrNo);
  L.RemoveClick();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Do you want to remove these 2 materials from the library?"}));
  EXPECT_EQ(L.Lignes().size(), 4u);
  EXPECT_FALSE(L.f_libraryModifiedSourceMainLibrary);

  // Empties the record of dialogs so that the next check sees only what the following step shows.
  dialogues.clear();
  Selectionner({"Nylon 40"});
  dialogues.scriptAnswer(mrYes);
  L.RemoveClick();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Do you want to remove this material from the library?"}));
  EXPECT_EQ(Noms(L.Lignes()), (std::vector<std::string>{"Dacron 170", "Dacron 220", "Laminate X"}));
  EXPECT_TRUE(L.f_libraryModifiedSourceMainLibrary);

  dialogues.clear();
  dialogues.scriptAnswer(mrYes);
  // Closing asks because the removal set the modified flag. Yes writes the file, shows a
  // confirmation and clears the flag.
  L.FormClose();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Your main material library has changed. Do you want to save it?",
                                                         "Trimora main material library saved."}));
  EXPECT_FALSE(L.f_libraryModifiedSourceMainLibrary);
  std::vector<t_material> attendu = CinqTissus();
  // Index 3 is "Nylon 40". Comparing the whole file also shows that "Old cloth", hidden in the
  // display, is still written when saving.
  attendu.erase(attendu.begin() + 3);
  EXPECT_EQ(Relire(fichier), attendu);
  // Nothing changed since: no question.
  dialogues.clear();
  L.FormClose();
  EXPECT_TRUE(dialogues.entries().empty());
}

// A program that listens on the host gets every notice and question; no dialog opens.
TEST_F(BibliothequeMateriaux, NoticesAndQuestionsGoThroughTheProgramHost) {
  std::vector<std::string> dits;
  // These hooks sit on the shared host object and capture the local vector by reference, so they
  // must be removed by ResetPlainHostHooks before this test returns.
  HoteLogiciel().f_OnInformation = [&](const std::string& p_message) { dits.push_back("notice: " + p_message); };
  HoteLogiciel().f_OnQuestion = [&](const t_DemandeDialogue& p_question) {
    dits.push_back("question: " + p_question.message);
    return mrNo;
  };
  // Two rows serve both commands: ModifyClick refuses them with a notice, and RemoveClick asks
  // about them and is told No.
  Selectionner({"Dacron 170", "Laminate X"});
  L.ModifyClick();
  L.RemoveClick();
  // Nothing has been modified, so the change of source raises no save question. The reload then
  // has no project file to work on and gives a notice instead of asking.
  L.SourceChange(1);
  L.ReloadClick();
  ResetPlainHostHooks();
  EXPECT_EQ(dits, (std::vector<std::string>{"notice: Error! Only one material reference has to be selected",
                                            "question: Do you want to remove these 2 materials from the library?",
                                            "notice: No project material library file is open."}));
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_F(BibliothequeMateriaux, ImportOfOneCompanyOffersToRenameIt) {
  std::vector<std::string> demandes;
  std::string aChoisir;
  // Captures aChoisir by reference, so assigning a new path before each ImportClick is enough to
  // choose another file.
  L.f_choisirFichierOuverture = [&](const std::string& t, const std::string& f, const std::string& d, std::string& pv) {
    demandes = {t, f, d};
    pv = aChoisir;
    return true;
  };
  // "Acme ", "acme" and "ACME" count as one company once outer spaces and case are ignored, which
  // triggers the rename question. The message shows the first spelling, trimmed.
  aChoisir = Ecrire(dossier / "acme.csv",
                    {Tissu("A1", "Acme ", "100", "", "50"), Tissu("A2", "acme", "100", "", "60"),
                     Tissu("A3", "ACME", "100", "", "70")});
  dialogues.scriptAnswer(mrYes);
  dialogues.scriptInput("Acme 2026");
  L.ImportClick();
  EXPECT_EQ(demandes, (std::vector<std::string>{"Import material library csv file", "csv file (*.csv)|*.csv",
                                                dossier.path().string()}));
  EXPECT_EQ(dialogues.texts(),
            (std::vector<std::string>{
                "All the imported material references are from the same company \"Acme\".\r\n\r\nDo you want to "
                "modify this company name?\r\n(for example, you can add a suffix for the year)",
                "Enter the new company name", "3 material references imported from file \"" + aChoisir + "\""}));
  // Four displayed cloths plus three imported ones.
  EXPECT_EQ(Noms(L.Lignes()).size(), 7u);
  EXPECT_EQ(Ligne("A2")->f_Company, "Acme 2026");
  EXPECT_TRUE(L.f_libraryModifiedSourceMainLibrary);

  // Several companies: no question. Records with neither name nor material are skipped.
  dialogues.clear();
  // A default record has an empty name and material, so the import counts two of the three records
  // written to the file.
  t_material vide;
  aChoisir = Ecrire(dossier / "mixed.csv",
                    {Tissu("B1", "Bco", "100", "", "50"), Tissu("C1", "Cco", "100", "", "60"), vide});
  L.ImportClick();
  EXPECT_EQ(dialogues.texts(),
            (std::vector<std::string>{"2 material references imported from file \"" + aChoisir + "\""}));

  // An empty file changes nothing and shows nothing.
  dialogues.clear();
  // The earlier imports set this flag. Clearing it by hand lets the last check prove that the
  // empty file did not set it again.
  L.f_libraryModifiedSourceMainLibrary = false;
  aChoisir = dossier.write("empty.csv", "");
  L.ImportClick();
  EXPECT_TRUE(dialogues.entries().empty());
  // Seven rows after the first import plus two from the second, with nothing added by the empty
  // file.
  EXPECT_EQ(L.Lignes().size(), 9u);
  EXPECT_FALSE(L.f_libraryModifiedSourceMainLibrary);
}

TEST_F(BibliothequeMateriaux, LookUpsSkipArchivedClothsFallBackOnTheNameAndPreferTheProjectLibrary) {
  // Both the name and the colour are compared without outer spaces or case.
  EXPECT_EQ(L.GetMaterialSurfaceWeightGrM2(" nylon 40 ", "RED"), "90");
  // No cloth of that colour: the first non-archived cloth of that name.
  EXPECT_EQ(L.GetMaterialSurfaceWeightGrM2("Dacron 220", "Blue"), "220");
  // Starts as true so that the check below proves GetMaterial wrote false to it.
  bool trouve = true;
  EXPECT_EQ(L.GetMaterial("Old cloth", "White", trouve, false), t_material{});
  EXPECT_FALSE(trouve);
  EXPECT_EQ(L.GetMaterialSurfaceWeightGrM2("Old cloth", "White"), "");
  EXPECT_EQ(L.GetMaterialSurfaceWeightGrM2("Unknown", ""), "");

  const std::string projet = Ecrire(dossier / "project_materials.csv", {Tissu("Dacron 170", "Kwo", "137", "White", "175")});
  EXPECT_TRUE(L.ChargerMaterialListProject(projet, /*p_refresh=*/true));
  EXPECT_EQ(L.GetCurrentFilenameProjectMaterialLibrary(), projet);
  // The project file gives 175 where the main library has 170, so the project wins. "Dacron 220"
  // is absent from the project and still comes from the main library.
  EXPECT_EQ(L.GetMaterialSurfaceWeightGrM2("Dacron 170", "White"), "175");
  EXPECT_EQ(L.GetMaterialSurfaceWeightGrM2("Dacron 220", "White"), "220");
  // The current source stays the main one.
  EXPECT_EQ(L.Lignes().size(), 4u);
}

TEST_F(BibliothequeMateriaux, SelectMaterialPrefersExactNameAndColourThenNearestContainedName) {
  // The expected ranks below are indexes into this list, which is displayed unsorted. "AA Mylar"
  // stands first, so a search taking the first caption containing "Myl" would wrongly give 0: it
  // holds the text at position 4, while row 1 holds it at position 1.
  std::vector<t_material> tissus = {Tissu("AA Mylar", "", "", "", ""), Tissu("Mylar", "", "", "Red", ""),
                                    Tissu("Mylar", "", "", "Blue", ""), Tissu("Heavy Mylar 2", "", "", "", ""),
                                    Tissu("Film", "", "", "", "")};
  Ecrire(fichier, tissus);
  L.ChargerMaterialList(fichier, /*p_refresh=*/true);
  struct Cas {
    const char* nom;
    const char* couleur;
    int rangAttendu;  // -1: not found
  };
  const Cas cas[] = {
      {"mylar", " blue ", 2},  // exact name and colour
      {"Mylar", "Green", 1},   // exact name, first of them
      {"Myl", "", 1},          // "contains" at position 1 beats position 4
      {"ylar 2", "", 3},       // only one caption contains it
      {"mylar", "", 1},        // exact comparison ignores case
      {"Film coated", "", 4},  // the caption found in the name
      {"zzz", "", -1},
  };
  for (const Cas& c : cas) {
    // Clears the row chosen by the previous case, so that a failed search can be seen to select
    // nothing.
    L.SetSelection({});
    const bool trouve = L.SelectMaterial(c.nom, c.couleur);
    EXPECT_EQ(trouve, c.rangAttendu >= 0) << c.nom;
    if (c.rangAttendu >= 0) {
      // Must stop the test when it fails, because the next line reads element 0 of the selection.
      ASSERT_EQ(L.Selection().size(), 1u) << c.nom;
      EXPECT_EQ(L.Selection()[0], L.Lignes()[size_t(c.rangAttendu)]) << c.nom;
    } else {
      EXPECT_TRUE(L.Selection().empty());
    }
  }
}

TEST_F(BibliothequeMateriaux, ReloadOfAMissingFileSaysSoAndTheOnlineSourceIsEmpty) {
  const std::string absent = dossier / "missing.csv";
  // ReloadClick takes its path from the configuration, as the question's text shows, so changing
  // it here is enough to point at a missing file.
  TrimoraSoftware->Config().Paths.MaterialsFile = absent;
  dialogues.scriptAnswer(mrYes);
  L.ReloadClick();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Do you want to reload the main material library file?\r\n(" +
                                                             absent + ")",
                                                         "File not found: " + absent}));
  // A failed load leaves the library empty; the cloths loaded earlier are not kept.
  EXPECT_TRUE(L.Lignes().empty());
  EXPECT_EQ(L.f_materialListSourceMainLibrary->Count(), 0);

  TrimoraSoftware->Config().Paths.MaterialsFile = fichier;
  // Fills the main library again, so the empty display after SourceChange(2) comes from the source
  // itself and not from the failed reload.
  L.ChargerMaterialList(fichier, /*p_refresh=*/true);
  L.SourceChange(2);
  EXPECT_TRUE(L.Lignes().empty());
  EXPECT_EQ(L.f_indexSource, 2);
}

TEST_F(BibliothequeMateriaux, ChangingSourceAsksToSaveFirstAndShowsTheProjectFile) {
  const std::string projet = Ecrire(dossier / "project.csv", {Tissu("P1", "Kwo", "137", "White", "175")});
  // Loading the project file leaves the main cloths on display, so "Dacron 170" can still be
  // selected on the next line.
  L.ChargerMaterialListProject(projet, /*p_refresh=*/false);
  Selectionner({"Dacron 170"});
  L.f_edits.f_width = "140";
  L.ModifyClick();
  // No skips the save but does not cancel the change of source: the project rows appear, and the
  // main file still holds the original width of 137.
  dialogues.scriptAnswer(mrNo);
  L.SourceChange(1);
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Your main material library has changed. Do you want to save it?"}));
  EXPECT_EQ(Noms(L.Lignes()), (std::vector<std::string>{"P1"}));
  EXPECT_EQ(L.f_labelFichier, "Filename: " + projet);
  EXPECT_EQ(Relire(fichier), CinqTissus());

  // A change of the project source is saved into the project file.
  dialogues.clear();
  Selectionner({"P1"});
  L.f_edits.f_FullName = "P2";
  L.ModifyClick();
  dialogues.scriptAnswer(mrYes);
  L.SourceChange(0);
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Your project material library has changed. Do you want to save it?",
                                                         "Project material library saved."}));
  EXPECT_EQ(Relire(projet)[0].f_FullName, "P2");
  // The file name label is filled for the project source and empty for the main one.
  EXPECT_EQ(L.f_labelFichier, "");
  EXPECT_EQ(L.Lignes().size(), 4u);
}

TEST_F(BibliothequeMateriaux, ArchiveAndCompanyChangeActOnEverySelectedCloth) {
  Selectionner({"Dacron 220", "Nylon 40"});
  dialogues.scriptInput("NewCo");
  // One answer from the text box is applied to both selected records, and both stay selected
  // afterwards.
  L.ChangeCompanyOfSelected();
  EXPECT_EQ(dialogues.entries()[0].caption, "Company name");
  EXPECT_EQ(Ligne("Dacron 220")->f_Company, "NewCo");
  EXPECT_EQ(Ligne("Nylon 40")->f_Company, "NewCo");
  EXPECT_EQ(Ligne("Dacron 170")->f_Company, "Kwo");
  EXPECT_EQ(Noms(L.Selection()), (std::vector<std::string>{"Dacron 220", "Nylon 40"}));
  // The company change has set this flag; it is cleared so that the next check depends on the
  // archiving alone.
  L.f_libraryModifiedSourceMainLibrary = false;

  L.SetArchiveOfSelected(true);
  EXPECT_TRUE(L.f_libraryModifiedSourceMainLibrary);
  EXPECT_EQ(Noms(L.Lignes()), (std::vector<std::string>{"Dacron 170", "Laminate X"}));
  // Archived rows leave the display at once, so Ligne would return nullptr here. The records are
  // read from the list by file position: 1 is "Dacron 220" and 3 is "Nylon 40".
  EXPECT_EQ(L.f_materialListSourceMainLibrary->get_element(1)->f_Archive, "1");
  EXPECT_EQ(L.f_materialListSourceMainLibrary->get_element(3)->f_Archive, "1");

  L.ConstruireMenuFiltre(10);
  L.ApplyFilterMenuItem(-1, "All");
  EXPECT_EQ(Colonne(L, 10), (std::vector<std::string>{"", "X", "", "X", "X"}));
}

TEST_F(BibliothequeMateriaux, ColourAndArchiveEditsAreStoredByModify) {
  Selectionner({"Nylon 40"});
  EXPECT_EQ(L.f_edits.f_colorCode, "#FF0000");
  // Changes only the edit field; the record loses its colour when ModifyClick stores the fields.
  L.ClearColorClick();
  EXPECT_EQ(L.f_edits.f_colorCode, "");
  L.ModifyClick();
  EXPECT_EQ(Ligne("Nylon 40")->f_colorCode, "");

  std::string propose;
  // Keeps the colour offered to the chooser: white, since the field is empty at this point. The
  // lower-case answer "#12ab34" is stored in capitals.
  L.f_choisirCouleur = [&](std::string& pv) {
    propose = pv;
    pv = "#12ab34";
    return true;
  };
  L.ColorClick();
  EXPECT_EQ(propose, "#FFFFFF");
  L.f_edits.f_Archive = "1";
  L.ModifyClick();
  EXPECT_EQ(Ligne("Nylon 40")->f_colorCode, "#12AB34");
  // Not filtered again: the archived cloth stays shown until the next filtering.
  EXPECT_EQ(Ligne("Nylon 40")->f_Archive, "1");
}

TEST_F(BibliothequeMateriaux, AddInsertsAfterTheSelectedRowAndSelectsIt) {
  Selectionner({"Dacron 220"});
  // Only the name is changed; the other fields still hold what the selection copied from "Dacron
  // 220".
  L.f_edits.f_FullName = "Dacron 260";
  L.AddClick();
  EXPECT_EQ(Noms(L.Lignes()), (std::vector<std::string>{"Dacron 170", "Dacron 220", "Dacron 260", "Laminate X", "Nylon 40"}));
  EXPECT_EQ(L.SelectedMaterial(), "Dacron 260");
  EXPECT_TRUE(L.f_libraryModifiedSourceMainLibrary);
  // With no row selected there is no place to insert after, so the new cloth goes to the end of
  // the displayed rows.
  L.SetSelection({});
  L.f_edits = Tissu("Last", "", "", "", "");
  L.AddClick();
  EXPECT_EQ(L.Lignes().back()->f_FullName, "Last");
}

TEST_F(BibliothequeMateriaux, OkRemembersTheChoiceAndFindLastSelectedComesBackToIt) {
  int fermetures = 0;
  L.f_OnFermer = [&] { ++fermetures; };
  Selectionner({"Nylon 40"});
  L.DoubleClick();
  EXPECT_TRUE(L.SortieOk());
  EXPECT_EQ(fermetures, 1);
  EXPECT_EQ(L.f_LastMaterialSelected_Name, "Nylon 40");
  EXPECT_EQ(L.f_LastMaterialSelected_ColorName, "Red");
  EXPECT_EQ(L.f_LastMaterialSelected_ColorCode, "#FF0000");
  // Showing the window again clears the earlier OK result, so an old choice is not taken for a new
  // one.
  L.FormShow();
  EXPECT_FALSE(L.SortieOk());
  // Moves the selection away first, so that finding "Nylon 40" selected afterwards proves the
  // command moved it back.
  Selectionner({"Dacron 170"});
  L.FindLastSelectedClick();
  EXPECT_EQ(L.SelectedMaterial(), "Nylon 40");
  // Outside selection mode a double click does not close the window, so the count stays at 1.
  L.f_modeSelectionTissu = false;
  L.DoubleClick();
  EXPECT_EQ(fermetures, 1);
}

TEST_F(BibliothequeMateriaux, StiffnessColumnNeedsAllNineFields) {
  t_material m;
  for (std::string* f : {&m.f_SM11, &m.f_SM21, &m.f_SM31, &m.f_SM12, &m.f_SM22, &m.f_SM32, &m.f_SM13, &m.f_SM23,
                         &m.f_SM33})
    *f = "1";
  EXPECT_EQ(t_materialLibraryLogic::TexteColonne(m, 9), "yes");
  // A field holding only spaces counts as empty, and one such field is enough to blank the column.
  // A "0" counts as filled, because the test is on the text and not on its value.
  m.f_SM23 = "  ";
  EXPECT_EQ(t_materialLibraryLogic::TexteColonne(m, 9), "");
  m.f_SM23 = "0";
  m.f_Archive = " 1 ";
  EXPECT_EQ(t_materialLibraryLogic::TexteColonne(m, 9), "yes");
  EXPECT_EQ(t_materialLibraryLogic::TexteColonne(m, 10), "X");
}

TEST_F(BibliothequeMateriaux, MatrixCalculatorGetsNumbersAndGivesFormattedTexts) {
  EXPECT_FALSE(L.MatrixCalculatorVisible());
  Selectionner({"Dacron 170"});
  // Listed column by column in the same order as champs, each text naming its row and column: "21"
  // goes into f_SM21. The one exception, "abc" in f_SM22, cannot be read as a number and reaches
  // the calculator as 0.
  const char* textes[9] = {"11", "21", "31", "12", "abc", "32", "13", "23", "33"};
  std::string* champs[9] = {&L.f_edits.f_SM11, &L.f_edits.f_SM21, &L.f_edits.f_SM31, &L.f_edits.f_SM12, &L.f_edits.f_SM22,
                            &L.f_edits.f_SM32, &L.f_edits.f_SM13, &L.f_edits.f_SM23, &L.f_edits.f_SM33};
  for (int k = 0; k < 9; ++k) *champs[k] = textes[k];
  std::array<float, 9> recu{};
  L.f_OnMatrixCalculator = [&](const std::array<float, 9>& p_ini, t_resultatMatriceRaideur& pv) {
    recu = p_ini;
    // The result is also row by row, so k = 1 is f_SM12 (1000.125, shown as "1000.1") and k = 8 is
    // f_SM33. The value 0.125 at k = 0 keeps two decimals and becomes "0.13".
    for (size_t k = 0; k < 9; ++k) pv.matrice[k] = 1000.0f * float(k) + 0.125f;
    pv.youngGpa = 1.5f;
    pv.poisson = 0.3f;
    return true;
  };
  L.MatrixCalculatorClick();
  // Row by row: 11, 12, 13, 21 ...
  EXPECT_EQ(recu, (std::array<float, 9>{11, 12, 13, 21, 0, 23, 31, 32, 33}));
  EXPECT_EQ(L.f_edits.f_SM11, "0.13");
  // Fewer decimals for larger values.
  EXPECT_EQ(L.f_edits.f_SM12, "1000.1");
  EXPECT_EQ(L.f_edits.f_SM33, "8000.1");
  EXPECT_EQ(L.f_edits.f_YoungGpa, "1.50000");
  EXPECT_EQ(L.f_edits.f_Poisson, "0.30");
  // The record changes only through "Modify".
  EXPECT_EQ(Ligne("Dacron 170")->f_SM11, "");
}

}  // namespace material_library_logic_test
