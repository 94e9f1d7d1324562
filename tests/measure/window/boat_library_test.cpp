// The boat library file "boat.csv" and its window, offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/window/UnitBaseBateau.h"
#include "measure/forms/boat_library_file.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "measure_qt_app.h"

namespace boat_library_test {

void ApplicationBateaux() { measure_qt_app::Application(); }


TStringList Lignes(std::initializer_list<const char*> v) {
  TStringList l;
  for (const char* s : v) l.Add(s);
  return l;
}

// Holds the three outputs of one reading together, so that a test can still look at them after
// lire has thrown.
struct LectureBateaux {
  t_ListePriseCoteBoatGenOD bateaux;
  t_liste_indice positions;
  TStringList noms;
  void lire(const TStringList& l, const std::string& sep) { LireBateaux(l, sep, bateaux, positions, noms); }
};

// Line two is asked first: "x,y,z;w" gives a comma although line one holds a semicolon. Line one
// decides only when line two is empty or absent, as with "a,b,c" alone, and ";" is the answer when
// neither line holds a separator.
TEST(BoatLibraryFile, SeparatorFollowsLineTwoThenLineOne) {
  const struct {
    TStringList lignes;
    const char* attendu;
  } cas[] = {
      {Lignes({"a;b", "x,y,z;w"}), ","},
      {Lignes({"a,b,c", "x;y"}), ";"},
      {Lignes({"a,b,c", ""}), ","},
      {Lignes({"a,b,c"}), ","},
      {Lignes({"", ""}), ";"},
      {Lignes({}), ";"},
  };
  for (const auto& c : cas) EXPECT_EQ(SeparateurFichierBateaux(c.lignes), c.attendu) << c.lignes.Text();
}

// A comma inside the comment would split the field on reading, so the writer turns it into a
// semicolon, and it stays one after reading back. Dimensions carry three decimals, which is enough
// for values such as 4.3f to come back as the identical float. The roof dimension is not in the
// line, so the reader leaves it at -1000.
TEST(BoatLibraryFile, LinesWriteAndReadBack) {
  t_BoatGenOD b;
  b.f_type = "First 40";
  b.f_nomBateau = "v2";
  b.f_greement = "7/8";
  b.f_jauge = "IRC";
  b.f_COMMENT = "deep keel, tall rig";
  b.f_I = 15.125f;
  b.f_J = 4.3f;
  b.f_P = 14.875f;
  b.f_E = 5.05f;
  b.f_LP = 4.41f;
  b.f_BrevixModelFilename = "first40.trja";
  const std::string ligne = EcrireLigneBateau(b, ",");
  EXPECT_EQ(ligne, "First 40,v2,7/8,IRC,deep keel; tall rig,15.125,4.300,14.875,5.050,4.410,0.000,0.000,0.000,0.000,"
                   "first40.trja");
  std::unique_ptr<t_BoatGenOD> lu = LireLigneBateau(ligne, ",");
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->f_COMMENT, "deep keel; tall rig");
  EXPECT_EQ(lu->f_I, b.f_I);
  EXPECT_EQ(lu->f_J, b.f_J);
  EXPECT_EQ(lu->f_P, b.f_P);
  EXPECT_EQ(lu->f_E, b.f_E);
  EXPECT_EQ(lu->f_LP, b.f_LP);
  EXPECT_EQ(lu->f_BrevixModelFilename, "first40.trja");
  EXPECT_EQ(lu->f_BASRoof, -1000.0f);

  // A line with a single field is still a boat: the outer spaces are trimmed, the text fields that
  // are absent read as empty and the absent dimensions as 0.
  std::unique_ptr<t_BoatGenOD> seul = LireLigneBateau("  Sun Odyssey 36  ", ";");
  ASSERT_TRUE(seul);
  EXPECT_EQ(seul->f_type, "Sun Odyssey 36");
  EXPECT_EQ(seul->f_nomBateau, "");
  EXPECT_EQ(seul->f_I, 0.0f);
  EXPECT_EQ(seul->f_J2, 0.0f);
  EXPECT_EQ(seul->f_BASRoof, -1000.0f);
  // The sixth field is the first dimension, f_I. Feet and inches are no floating point value, so
  // the reading throws instead of falling back to 0.
  EXPECT_THROW(LireLigneBateau("X;;;;;12'6\"", ";"), EConvertError);
}

TEST(BoatLibraryFile, BadDimensionStopsTheReadingKeepingTheBoatsBefore) {
  LectureBateaux l;
  try {
    // The first two lines are headings, so A is the first boat. B fails at its sixth field and
    // ends the reading; C is never reached, although its 11 would convert.
    l.lire(Lignes({"Type;Version", "h2", "A;;;;;10", "B;;;;;12'6\"", "C;;;;;11"}), ";");
    ADD_FAILURE() << "no conversion error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'12'6\"' is not a valid floating point value");
  }
  // The boats, their positions and their names must stay in step: B must not leave an entry in one
  // list and none in the others.
  ASSERT_EQ(l.bateaux.Count(), 1);
  EXPECT_EQ(l.bateaux.get_PriseCoteBoatGenOD(0)->f_type, "A");
  EXPECT_EQ(l.positions.Count(), 1);
  ASSERT_EQ(l.noms.Count(), 1);
  EXPECT_EQ(l.noms[0], "A");

  // With only two lines, both count as headings even though they look like boats, so the list
  // stays empty and nothing is thrown.
  LectureBateaux court;
  court.lire(Lignes({"A;1", "B;2"}), ";");
  EXPECT_EQ(court.bateaux.Count(), 0);
}

TEST(BoatLibraryFile, FileKeepsItsEncodingAndFirstUseCopiesTheInitialLibrary) {
  testsupport::TempFolder dossier;
  // The two escaped bytes are an accented capital E in UTF-8, so each encoding has a character
  // outside ASCII to carry. The hex escape ends at the "t"; a letter from a to f there would be
  // read as part of it.
  const TStringList lignes = Lignes({"Type;V", "h", "\xC3\x89toile;v"});
  for (const auto e : {t_encodageFichierBateaux::cp1252, t_encodageFichierBateaux::utf8Bom,
                       t_encodageFichierBateaux::utf16LeBom, t_encodageFichierBateaux::utf16BeBom}) {
    EcrireLignesFichierBateaux(dossier / "b.csv", lignes, e);
    TStringList lues;
    // Starts as cp1252, so in the other three rounds the comparison below holds only if the
    // reading sets it.
    t_encodageFichierBateaux lue = t_encodageFichierBateaux::cp1252;
    ASSERT_TRUE(LireLignesFichierBateaux(dossier / "b.csv", lues, lue));
    EXPECT_EQ(lue, e);
    EXPECT_EQ(lues.Text(), lignes.Text());
  }
  // Supplies the initial library only. The test never writes Brevix/boat.csv itself, so finding it
  // after the call shows that asking for the name also puts the file in place.
  dossier.write("bin/boatinicsv.dat", "Type;V\r\nh\r\nA;v\r\n");
  const std::string nom = GetBoatLibraryFileName();
  EXPECT_EQ(nom, (dossier.path() / "Brevix" / "boat.csv").string());
  EXPECT_TRUE(std::filesystem::exists(nom));
}

TEST(BoatLibraryFile, ProjectFileNamesStayInTheLibraryFolder) {
  // Outer spaces are trimmed before the name is joined to the folder. An empty result means
  // refusal: it is given for an empty name, for either kind of slash, and for two dots in a row
  // even inside a plain name such as "a..trja".
  EXPECT_EQ(CheminFichierBrevix("/lib", " first40.trja "), "/lib/first40.trja");
  for (const char* refuse : {"", "../x.trja", "sub/x.trja", "..\\x.trja", "a..trja"})
    EXPECT_EQ(CheminFichierBrevix("/lib", refuse), "") << refuse;
}

// 120 boats, three of them First 40s written in different cases.
std::string EcrireBibliotheque(const testsupport::TempFolder& d) {
  TStringList l = Lignes({"Boat type;Version;Rig", "-;-;-"});
  for (int i = 0; i < 117; ++i) l.Add("Cruiser " + std::to_string(i) + ";v;;;;" + std::to_string(10 + i % 5));
  l.Add("FIRST 40.7;b;;;;15.1");
  l.Add("Beneteau First 40;a;;;;15");
  // 14.9 is field 5, the dimension f_I, and the project file name is field 14, the last of a full
  // line. The empty fields between them must keep their separators.
  l.Add("first 40;z;;;;14.9;;;;;;;;;first40.trja");
  const std::string nom = d / "Brevix/boat.csv";
  std::filesystem::create_directories(d.path() / "Brevix");
  EcrireLignesFichierBateaux(nom, l, t_encodageFichierBateaux::cp1252);
  return nom;
}

// Reads the first column from top to bottom, so comparing the result checks the order of the list
// as well as its content.
std::vector<std::string> Listes(const TFormBaseBateau& f) {
  std::vector<std::string> types;
  for (int i = 0; i < f.JvListViewBateau->topLevelItemCount(); ++i)
    types.push_back(f.JvListViewBateau->topLevelItem(i)->text(0).toStdString());
  return types;
}

TEST(BoatLibraryWindow, SearchListsTypesHoldingEveryWordSorted) {
  ApplicationBateaux();
  testsupport::TempFolder d;
  TFormBaseBateau f(nullptr, EcrireBibliotheque(d));
  EXPECT_EQ(f.f_listBateau.Count(), 120);
  EXPECT_EQ(f.JvComboBoxNomBateau->count(), 120);
  // Neither the order of the words, nor their case, nor the extra spaces matter. A word may also
  // match part of a longer one: "40" finds "FIRST 40.7".
  f.JvComboBoxNomBateau->setEditText(QStringLiteral("  40 First "));
  f.ButtonLoadClick();
  // The order ignores case. Sorted by character code, "FIRST 40.7" would come before "first 40",
  // since capitals have the lower codes.
  EXPECT_EQ(Listes(f), (std::vector<std::string>{"Beneteau First 40", "first 40", "FIRST 40.7"}));
  EXPECT_EQ(f.labelNbBoat->text().toStdString(), "3/120");
  EXPECT_EQ(f.JvListViewBateau->topLevelItem(1)->text(5).toStdString(), "14.90");
  // An empty search lists no boat rather than all 120.
  f.JvComboBoxNomBateau->setEditText(QString());
  f.ButtonLoadClick();
  EXPECT_TRUE(Listes(f).empty());
  EXPECT_EQ(f.labelNbBoat->text().toStdString(), "0/120");
}

TEST(BoatLibraryWindow, EditingSavesTheLineAndKeepsNumbersThatDoNotRead) {
  ApplicationBateaux();
  testsupport::ScriptedDialogs dialogues;
  testsupport::TempFolder d;
  const std::string nom = EcrireBibliotheque(d);
  TFormBaseBateau f(nullptr, nom);
  f.JvComboBoxNomBateau->setEditText(QStringLiteral("first 40"));
  f.FillBoatListView();
  // The search gives the same three boats as "40 First", so row 1 is "first 40". Making it the
  // current item is what fills f_boatSelected and the edits.
  f.JvListViewBateau->setCurrentItem(f.JvListViewBateau->topLevelItem(1));
  ASSERT_NE(f.f_boatSelected, nullptr);
  EXPECT_EQ(f.EditI->text().toStdString(), "14.900");
  // The same button starts and ends the editing: the first click turns its text into "Save", the
  // next one stores the edits.
  f.ButtonEditBoatClick();
  EXPECT_EQ(f.ButtonEditBoat->text().toStdString(), "Save");
  // "abc" is no number, so f_I keeps 14.9 while the valid 5.25 beside it is still stored; one bad
  // edit does not cancel the others.
  f.EditI->setText(QStringLiteral("abc"));
  f.EditJ->setText(QStringLiteral("5.25"));
  f.EditComment->setText(QStringLiteral("new; sails"));
  f.ButtonEditBoatClick();
  EXPECT_EQ(f.f_boatSelected->f_I, 14.9f);
  EXPECT_EQ(f.f_boatSelected->f_J, 5.25f);
  TStringList relues;
  t_encodageFichierBateaux e;
  ASSERT_TRUE(LireLignesFichierBateaux(nom, relues, e));
  // The whole line is written anew: the empty dimensions become 0.000, and the semicolon in the
  // comment becomes a comma because the semicolon separates the fields of this file.
  EXPECT_EQ(relues[121], "first 40;z;;;new, sails;14.900;5.250;0.000;0.000;0.000;0.000;0.000;0.000;0.000;first40.trja");

  // Define Brevix file: the trimmed answer, into the file.
  f.TBXSubmenuItemAdvancedPopup();
  EXPECT_EQ(f.TBXItemDefineBrevixFile->text().toStdString(), "Define Brevix file for \"first 40\"");
  // The answer has to be queued before the click that asks for it.
  dialogues.scriptInput("  f40new.trja  ");
  f.TBXItemDefineBrevixFileClick();
  EXPECT_EQ(f.f_boatSelected->f_BrevixModelFilename, "f40new.trja");
  ASSERT_TRUE(LireLignesFichierBateaux(nom, relues, e));
  EXPECT_NE(relues[121].find(";f40new.trja"), std::string::npos);

  // A boat whose line is no longer held changes in memory only.
  f.f_stringListBaseBateau.Delete(121);
  f.ButtonEditBoatClick();
  f.EditJ->setText(QStringLiteral("6"));
  f.ButtonEditBoatClick();
  EXPECT_EQ(f.f_boatSelected->f_J, 6.0f);
  ASSERT_TRUE(LireLignesFichierBateaux(nom, relues, e));
  EXPECT_NE(relues[121].find(";5.250;"), std::string::npos);
}

TEST(BoatLibraryWindow, ABadDimensionShowsTheConversionErrorAndKeepsTheBoatsAbove) {
  ApplicationBateaux();
  // Has to exist before the window does, because the constructor reads the file and shows the
  // error at once.
  testsupport::ScriptedDialogs dialogues;
  testsupport::TempFolder d;
  const std::string nom = d / "Brevix/boat.csv";
  std::filesystem::create_directories(d.path() / "Brevix");
  // The fields are separated by semicolons, so "9,5" arrives whole and fails as a number for its
  // decimal comma. Charlie is valid but stands below the bad line, so only Alpha is kept.
  EcrireLignesFichierBateaux(nom, Lignes({"Boat type;Version", "-;-", "Alpha;a;;;;10", "Bravo;b;;;;9,5", "Charlie;c;;;;8"}),
                             t_encodageFichierBateaux::cp1252);
  TFormBaseBateau f(nullptr, nom);
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"'9,5' is not a valid floating point value"});
  ASSERT_EQ(f.f_listBateau.Count(), 1);
  EXPECT_EQ(f.f_listBateau.get_PriseCoteBoatGenOD(0)->f_type, "Alpha");
  EXPECT_EQ(f.JvComboBoxNomBateau->count(), 1);
}

TEST(BoatLibraryWindow, MissingFileKeepsTheBoatsAndSafeOpeners) {
  ApplicationBateaux();
  testsupport::ScriptedDialogs dialogues;
  testsupport::TempFolder d;
  const std::string nom = EcrireBibliotheque(d);
  TFormBaseBateau f(nullptr, nom);
  // Removed after the window has loaded it, so that the reload finds nothing. The 120 boats
  // already held must survive that.
  std::filesystem::remove(nom);
  f.TBXItemReloadBoatListClick();
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"No boat file found. "});
  EXPECT_EQ(f.f_listBateau.Count(), 120);

  // Static, so that the lambda reaches it without a capture. It outlives the test, hence the
  // clearing before use.
  static std::vector<std::string> ouverts;
  ouverts.clear();
  // The opener is shared beyond this window, so the former one is kept and put back once the calls
  // are done.
  const t_ouvreurBureau ancien = SetOuvreurBureau([](const std::string& p) {
    ouverts.push_back(p);
    return true;
  });
  f.TBXItemEditBoatListClick();
  f.SetTRJALibraryFolder(d.path().string());
  f.TBXItemExploreLibraryFolderClick();
  // A folder that does not exist is not handed to the opener: three clicks leave two recorded
  // paths.
  f.SetTRJALibraryFolder(d / "missing");
  f.TBXItemExploreLibraryFolderClick();
  SetOuvreurBureau(ancien);
  EXPECT_EQ(ouverts, (std::vector<std::string>{nom, d.path().string()}));

  TFormBaseBateau sansFichier(nullptr, d / "none.csv");
  EXPECT_EQ(sansFichier.f_listBateau.Count(), 0);
}

TEST(BoatLibraryWindow, RealWidgetsSearchAndHandBackTheChosenBoat) {
  ApplicationBateaux();
  testsupport::TempFolder d;
  const std::string nom = EcrireBibliotheque(d);
  TFormBaseBateau f(nullptr, nom);
  // A library folder is set, so the empty FichierBrevixChoisi at the end comes from the boat's
  // line, which names no project file.
  f.SetTRJALibraryFolder("/library");
  f.show();
  f.JvComboBoxNomBateau->lineEdit()->setText(QStringLiteral("beneteau"));
  // Setting the text does not send returnPressed, so the signal is emitted by hand to start the
  // search as the Enter key would.
  emit f.JvComboBoxNomBateau->lineEdit()->returnPressed();
  ASSERT_EQ(f.JvListViewBateau->topLevelItemCount(), 1);
  f.JvListViewBateau->setCurrentItem(f.JvListViewBateau->topLevelItem(0));
  EXPECT_TRUE(f.ButtonSelectBoat->isEnabled());
  // Choosing sets f_sortieOK and hides the window. The boat belongs to the window's list, so it is
  // read while the window still exists.
  f.ButtonSelectBoat->click();
  EXPECT_TRUE(f.f_sortieOK);
  EXPECT_FALSE(f.isVisible());
  ASSERT_NE(f.f_boatSelected, nullptr);
  EXPECT_EQ(f.f_boatSelected->f_type, "Beneteau First 40");
  EXPECT_EQ(f.f_boatSelected->f_I, 15.0f);
  EXPECT_EQ(f.FichierBrevixChoisi(), "");  // no project file named
}

}  // namespace boat_library_test
