// The tape catalogue: entries and their combo lines, the look-up by combo line, the text
// file (one property per line, tapes in columns) and the workbook (tapes in columns from
// D, workbooks in tests/sail/fibres/data written by tests/platform/data/make_xlsx_fixtures.py).

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "platform/string_list.h"
#include "sail/zones/catalogue_tapes.h"
#include "sail/zones/rw_StringSail.h"
#include "support/temp_folder.h"

namespace catalogue_tapes_test {

// p_nom is a bare file name, as the slash is added here. The path lies in the source tree, so
// tests read these workbooks and write their own files to a TempFolder.
std::string Donnee(const std::string& p_nom) { return std::string(TRIMORA_TEST_SOURCE_DIR) + "/data/" + p_nom; }

// A logger appender that keeps the message text in order of arrival and drops the level and the
// other string. Its threshold is fixed at DEBUG_LEVEL and setMinLogLevel does nothing, so the
// threshold it reports cannot be raised and hide a line that a test counts.
struct JournalCatalogue : IAppender {
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel, const std::string&, const std::string& p_log) override { lignes.push_back(p_log); }
  std::vector<std::string> lignes;
};

// Records the logger lines while it lives.
struct JournalOuvert {
  // Held here as well as handed to the logger, so that lignes() can be read for as long as this
  // object lives.
  std::shared_ptr<JournalCatalogue> journal = std::make_shared<JournalCatalogue>();
  TSingletonLogger* logger = GetSingletonLogger();
  JournalOuvert() { logger->AddAppender(journal); }
  // In the destructor, so it also runs when a failed ASSERT returns early from a test body, and at
  // each turn of a loop that declares a JournalOuvert.
  ~JournalOuvert() { logger->Free(); }
  const std::vector<std::string>& lignes() const { return journal->lignes; }
};

// A text catalogue of p_nbLignes lines: the name line, then line i as given, or two labels
// and the cells i and i + 100 ("i.5" and i + 100 with the "," separator).
std::string TexteCatalogue(int32_t p_nbLignes, const std::string& p_noms, char p_sep = ';',
                           const std::map<int32_t, std::string>& p_lignes = {}) {
  const std::string s(1, p_sep);
  std::string t = p_noms + "\r\n";
  for (int32_t i = 1; i < p_nbLignes; ++i) {
    const auto it = p_lignes.find(i);
    if (it != p_lignes.end()) t += it->second;
    else t += "L" + std::to_string(i) + s + "x" + s + std::to_string(i) + (p_sep == ',' ? ".5" : "") + s +
              std::to_string(i + 100);
    t += "\r\n";
  }
  return t;
}

// ---- Entries and look-up

TEST(CatalogueTape, NewEntryAndComboLine) {
  t_itemCatalogueTape e;
  EXPECT_EQ(e.TapeName(), "");
  EXPECT_EQ(e.Reference(), "");
  // The fibre natures start as "N/A", not empty. A text catalogue leaves them so, as the semicolon
  // file test checks.
  EXPECT_EQ(e.TapeFibre1_Nature(), "N/A");
  EXPECT_EQ(e.TapeFibre2_Nature(), "N/A");
  EXPECT_EQ(e.DPI(), 0);
  EXPECT_EQ(e.DefaultColor(), 0);
  e.SetReference("REF1");
  e.SetTapeName("Tape A");
  // This exact form, reference, " > ", name, is what the display list shows and what the look-up
  // and a script's f_FiberName are matched against.
  EXPECT_EQ(e.RetourneLigneCombo(), "REF1 > Tape A");
  e.SetDPI(3);
  e.reset();
  EXPECT_EQ(e.DPI(), 0);
  EXPECT_EQ(e.Reference(), "");
}

// Appends one entry per reference and name pair, without emptying c first, and returns the same c.
// The fields are written directly and the others keep their defaults. The catalogue takes
// ownership, so tests reach the entries afterwards through get_element.
t_CatalogueTape& Remplir(t_CatalogueTape& c, const std::vector<std::pair<std::string, std::string>>& p_tapes) {
  for (const auto& [ref, nom] : p_tapes) {
    auto e = std::make_unique<t_itemCatalogueTape>();
    e->f_Reference = ref;
    e->f_TapeName = nom;
    c.ajouter(std::move(e));
  }
  return c;
}

TEST(CatalogueTape, ListVerbsAndDisplayList) {
  t_CatalogueTape c;
  Remplir(c, {{"REF1", "Tape A"}, {"REF2", "Tape B"}, {"REF3", "Tape C"}});
  // Three entries have indices 0 to 2. An index equal to the count, or a negative one, gives null,
  // so callers must check before they dereference.
  EXPECT_EQ(c.get_element(3), nullptr);
  EXPECT_EQ(c.get_element(-1), nullptr);
  // Removing at an index out of range does nothing: the count below is still 3.
  c.supprimer(7);
  c.supprimer(-1);
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.ListeTapeAffichage().Lines(),
            (std::vector<std::string>{"REF1 > Tape A", "REF2 > Tape B", "REF3 > Tape C"}));
  // Later entries move down by one: REF3 goes from index 2 to 1, so an index kept from before a
  // removal may point at another tape.
  c.supprimer(1);
  EXPECT_EQ(c.ListeTapeAffichage().Lines(), (std::vector<std::string>{"REF1 > Tape A", "REF3 > Tape C"}))
      << "refilled on each read";
  c.vider();
  EXPECT_EQ(c.ListeTapeAffichage().Count(), 0);
}

TEST(CatalogueTape, LookUpByComboLineIgnoresCaseAndBlanks) {
  testsupport::TempFolder dossier;
  dossier.setEnv("LANG", "de_DE.UTF-8");
  dossier.setEnv("LC_ALL", "de_DE.UTF-8");
  // The empty name makes setlocale read the environment, so both variables must be set before this
  // call. Its result is not checked: where the German locale is not installed the call changes
  // nothing, and the look-ups below must give the same answers.
  std::setlocale(LC_ALL, "");
  t_CatalogueTape c;
  Remplir(c, {{"REF0", "Tape Z"}, {"REF1", "Tape A"}, {"ref1", "tape a"}, {"RÉF", "Bande é"}});
  // Entries 1 and 2 differ only in case, so both match once case and the outer blanks are ignored.
  // The lower index wins.
  EXPECT_EQ(c.RetourneIndexRefAndTapeName("  ref1 > tape A "), 1) << "the first match";
  // Case folding must cover accented letters too, not just ASCII.
  EXPECT_EQ(c.RetourneIndexRefAndTapeName("réf > BANDE É"), 3);
  // The whole line has to match; the beginning of an entry is not enough.
  EXPECT_EQ(c.RetourneIndexRefAndTapeName("REF1 > Tape"), -1);
  EXPECT_EQ(c.RetourneIndexRefAndTapeName(""), -1);
  // The folding serves the comparison alone: the displayed line keeps its stored case.
  EXPECT_EQ(c.ListeTapeAffichage()[1], "REF1 > Tape A");
  // The locale belongs to the whole process, so it is put back for the tests that follow. The
  // checks above are EXPECTs, which do not return, so a failed one still reaches this line.
  std::setlocale(LC_ALL, "C");
}

TEST(CatalogueTape, ScriptDenierComesFromItsCatalogueLine) {
  t_CatalogueTape c;
  Remplir(c, {{"REF1", "Tape A"}, {"REF2", "Tape B"}});
  // get_element gives the catalogue's own entry, not a copy, so the script sees this value. 1234.5
  // is exact in a float, which allows the plain equality below.
  c.get_element(1)->f_DenierParBande = 1234.5f;
  t_ScriptStringSail s;
  s.f_tapeScriptMode = 2;
  s.f_FiberName = "ref2 > tape b";
  EXPECT_EQ(s.GetTotalDenier(&c), 1234.5f);
  // The name part exists in the catalogue but the reference does not. Both must match, and a line
  // not found gives 0, the same result as having no catalogue at all.
  s.f_FiberName = "REF9 > Tape B";
  EXPECT_EQ(s.GetTotalDenier(&c), 0);
  EXPECT_EQ(s.GetTotalDenier(nullptr), 0);
}

// ---- Text file

TEST(CatalogueTapeTexte, SemicolonFileReadsEveryMappedLine) {
  testsupport::TempFolder dossier;
  // The keys are line numbers of the file. Lines not listed get the numbered default cells, so
  // Speed2 staying 0 further down shows that none of them feeds it.
  const std::map<int32_t, std::string> lignes = {
      {1, "Ref;x;REF1;REF2"},  {2, "W;m;1,5;45%"},     {3, "DPI;x; 0.25 ;abc"}, {4, "D;x;4;40"},
      {5, "E;x;5;50"},         {16, "R;x;16;160"},     {17, "M;x;17;170"},      {18, "S;x;18;180"},
      {19, "A;x;19;190"},      {20, "Dc;x;20;200"},    {23, "F1;x;23;230"},     {24, "F1E;x;24;240"},
      {27, "F2;x;27;270"},     {28, "F2E;x;28;280"},   {6, "Other;x;66;66"},
  };
  const std::string f = dossier.write("P_Tapes.CSV", TexteCatalogue(31, "Name;Label;Tape A;Tape B", ';', lignes));
  t_CatalogueTape c;
  ASSERT_TRUE(c.LoadCatalogueTapeFromXLSorCSVFile(f));
  ASSERT_EQ(c.Count(), 2);
  const t_itemCatalogueTape& a = *c.get_element(0);
  const t_itemCatalogueTape& b = *c.get_element(1);
  EXPECT_EQ(a.TapeName(), "Tape A");
  // No line of the file holds a description; it takes the text of the name cell.
  EXPECT_EQ(a.Description(), "Tape A");
  EXPECT_EQ(a.Reference(), "REF1");
  EXPECT_EQ(b.Reference(), "REF2");
  EXPECT_EQ(a.TapeWidth(), 15) << "commas of a ';' file are removed";
  // The cell is "45%": the percent sign does not stop the number from being read, and the value is
  // not divided by 100.
  EXPECT_EQ(b.TapeWidth(), 45);
  EXPECT_EQ(a.DPI(), 0.25f);
  EXPECT_EQ(b.DPI(), 0) << "a cell that does not read";
  EXPECT_EQ(a.DenierParBande(), 4);
  EXPECT_EQ(a.ModuleLongNewtonParDenier(), 5);
  EXPECT_EQ(a.PourcentageResine(), 16);
  EXPECT_EQ(a.MasseTotaleFibreColleGrM2(), 17);
  EXPECT_EQ(a.Speed1(), 18);
  EXPECT_EQ(a.Acceleration1(), 19);
  EXPECT_EQ(a.Deceleration1(), 20);
  EXPECT_EQ(b.TapeFibre1_DenierParBande(), 230);
  EXPECT_EQ(b.TapeFibre1_ModuleLongNewtonParDenier(), 240);
  EXPECT_EQ(b.TapeFibre2_DenierParBande(), 270);
  EXPECT_EQ(b.TapeFibre2_ModuleLongNewtonParDenier(), 280);
  EXPECT_EQ(a.Speed2(), 0) << "no text line";
  EXPECT_EQ(a.TapeFibre1_Nature(), "N/A");
}

TEST(CatalogueTapeTexte, CommaFileKeepsDecimalPoints) {
  testsupport::TempFolder dossier;
  const std::string f = dossier.write("t.csv", TexteCatalogue(25, "Name,Label,Tape A,Tape B", ',', {{2, "W,m,1.5,2"}}));
  t_CatalogueTape c;
  ASSERT_TRUE(c.LoadCatalogueTapeFromCSVFile(f));
  ASSERT_EQ(c.Count(), 2);
  EXPECT_EQ(c.get_element(0)->TapeWidth(), 1.5f);
  EXPECT_EQ(c.get_element(0)->DPI(), 3.5f);
  EXPECT_EQ(c.get_element(1)->DPI(), 103);
}

TEST(CatalogueTapeTexte, EmptyNameCellShiftsLaterTapesValuesLeft) {
  testsupport::TempFolder dossier;
  const std::string f =
      dossier.write("t.csv", TexteCatalogue(22, "Label;Label;Tape A;;Tape B", ';', {{4, "D;x;1;2;3"}}));
  t_CatalogueTape c;
  ASSERT_TRUE(c.LoadCatalogueTapeFromCSVFile(f));
  ASSERT_EQ(c.Count(), 2);
  // The empty name cell makes no tape, so Tape B has index 1 although its name stands in column 4,
  // counting from 0.
  EXPECT_EQ(c.get_element(1)->TapeName(), "Tape B");
  // Tape B takes the cell under the empty name, one column left of its own.
  EXPECT_EQ(c.get_element(1)->DenierParBande(), 2);
}

TEST(CatalogueTapeTexte, LineCountsShortLinesAndMissingFiles) {
  testsupport::TempFolder dossier;
  t_CatalogueTape c;
  // 29 lines: the fibre lines are not read.
  ASSERT_TRUE(c.LoadCatalogueTapeFromCSVFile(
      dossier.write("a.csv", TexteCatalogue(29, "N;L;Tape A", ';', {{23, "x;x;7"}, {24, "x;x;7"}, {27, "x;x;7"}}))));
  ASSERT_EQ(c.Count(), 1);
  // The skipped lines hold 7, so a 0 here shows that they were not read, rather than read as
  // empty.
  EXPECT_EQ(c.get_element(0)->TapeFibre1_DenierParBande(), 0);
  EXPECT_EQ(c.get_element(0)->TapeFibre1_ModuleLongNewtonParDenier(), 0);
  EXPECT_EQ(c.get_element(0)->TapeFibre2_DenierParBande(), 0);

  // 20 lines: true and nothing read.
  EXPECT_TRUE(c.LoadCatalogueTapeFromCSVFile(dossier.write("b.csv", TexteCatalogue(20, "N;L;Tape A"))));
  // The tape of the previous file is gone, as a load empties the catalogue first. Since the result
  // was true, callers must look at the count to know whether tapes were read. The next file, with
  // 21 lines, is just long enough.
  EXPECT_EQ(c.Count(), 0);

  // A short line: the later tapes get 0 (an empty reference on line 1).
  ASSERT_TRUE(c.LoadCatalogueTapeFromCSVFile(dossier.write(
      "c.csv", TexteCatalogue(21, "N;L;A;B;C", ';', {{1, "R;x;REF1"}, {2, "W;x;1;2"}}))));
  ASSERT_EQ(c.Count(), 3);
  EXPECT_EQ(c.get_element(1)->Reference(), "");
  EXPECT_EQ(c.get_element(1)->TapeWidth(), 2);
  EXPECT_EQ(c.get_element(2)->TapeWidth(), 0);

  // A folder of that name exists but cannot be read as a file.
  std::filesystem::create_directories(dossier / "folder.csv");
  EXPECT_FALSE(c.LoadCatalogueTapeFromXLSorCSVFile(dossier / "folder.csv"));
  EXPECT_FALSE(c.LoadCatalogueTapeFromXLSorCSVFile(dossier / "missing.csv"));
  EXPECT_EQ(c.Count(), 0);
  // The catalogue is filled again so that the count of 0 below proves the emptying, even for an
  // empty path that cannot be opened.
  Remplir(c, {{"R", "T"}});
  EXPECT_FALSE(c.LoadCatalogueTapeFromXLSorCSVFile(""));
  EXPECT_EQ(c.Count(), 0) << "emptied first";
}

// ---- Workbook

TEST(CatalogueTapeClasseur, ReadsTheKwoSheetColumnByColumn) {
  t_CatalogueTape c;
  ASSERT_TRUE(c.LoadCatalogueTapeFromXLSorCSVFile(Donnee("catalogue_kwo.xlsx")));
  // Keys in D, E and G (F empty): three tapes, none from the "Notes" sheet.
  ASSERT_EQ(c.Count(), 3);
  const t_itemCatalogueTape& a = *c.get_element(0);
  EXPECT_EQ(a.TapeName(), "Tape A");
  EXPECT_EQ(a.Description(), "Tape A");
  EXPECT_EQ(a.Reference(), "REF1");
  // Row r of column c holds r + c / 100.
  EXPECT_FLOAT_EQ(a.TapeWidth(), 4.04f);
  // Column D is the fourth, so row 5 holds 5 + 4 / 100 = 5.04. Such decimals are not exact in
  // binary, hence the float comparison with its small tolerance.
  EXPECT_FLOAT_EQ(a.DPI(), 5.04f);
  EXPECT_FLOAT_EQ(a.DenierParBande(), 6.04f);
  EXPECT_FLOAT_EQ(a.TapeFibre1_DenierParBande(), 7.04f);
  EXPECT_FLOAT_EQ(a.TapeFibre2_DenierParBande(), 8.04f);
  EXPECT_FLOAT_EQ(a.PourcentageResine(), 9.04f);
  EXPECT_FLOAT_EQ(a.MasseTotaleFibreColleGrM2(), 10.04f);
  EXPECT_FLOAT_EQ(a.Speed1(), 11.04f);
  EXPECT_FLOAT_EQ(a.Deceleration2(), 16.04f);
  EXPECT_FLOAT_EQ(a.ModuleLongNewtonParDenier(), 17.04f);
  EXPECT_FLOAT_EQ(a.ModuleTransNewtonParDenier(), 18.04f);
  EXPECT_FLOAT_EQ(a.CoefPoissonLT(), 19.04f);
  EXPECT_FLOAT_EQ(a.CoefPoissonTL(), 20.04f);
  EXPECT_FLOAT_EQ(a.ModuleCisaillement_NewtonParDenier(), 21.04f);
  EXPECT_FLOAT_EQ(a.TapeFibre1_ModuleLongNewtonParDenier(), 22.04f);
  EXPECT_FLOAT_EQ(a.TapeFibre2_ModuleLongNewtonParDenier(), 23.04f);
  EXPECT_EQ(a.TapeFibre1_Nature(), "Aramid");
  EXPECT_EQ(a.TapeFibre2_Nature(), "Carbon") << "trimmed";
  EXPECT_EQ(a.DefaultColor(), 0x0000FF) << "FF0000 is red, in the low byte";
  EXPECT_EQ(c.get_element(1)->DefaultColor(), 0) << "F00 is not six digits";
  // The same byte order as for red: green FF stays in the middle and blue 80 ends up in the high
  // byte, as for a cell 00FF80.
  EXPECT_EQ(c.get_element(2)->DefaultColor(), 0x80FF00);
  EXPECT_EQ(c.get_element(1)->Reference(), "2.500") << "a number in a text row";
  EXPECT_EQ(c.get_element(2)->TapeName(), "3");
  // The third tape is in column G, the seventh, hence 4.07. Unlike in the text file, the empty
  // column F does not shift the values: each tape reads its own column.
  EXPECT_FLOAT_EQ(c.get_element(2)->TapeWidth(), 4.07f);
}

TEST(CatalogueTapeClasseur, OpenDocumentWorkbookReadsTheSame) {
  t_CatalogueTape c;
  ASSERT_TRUE(c.LoadCatalogueTapeFromXLSorCSVFile(Donnee("catalogue_kwo.ods")));
  ASSERT_EQ(c.Count(), 3);
  // One comparison covers the references and names of all three tapes, including how numbers are
  // written in text rows: "2.500" and "3".
  EXPECT_EQ(c.ListeTapeAffichage().Lines(), (std::vector<std::string>{"REF1 > Tape A", "2.500 > Tape B", "REF3 > 3"}));
  EXPECT_FLOAT_EQ(c.get_element(0)->TapeWidth(), 4.04f);
  EXPECT_EQ(c.get_element(0)->DefaultColor(), 0x0000FF);
}

TEST(CatalogueTapeClasseur, EmptyColumnsAsATable) {
  struct Cas {
    const char* fichier;
    int32_t tapes;
  };
  // Both loads give true. A workbook that yields no tape is a successful load, not a failure.
  for (const Cas& c : {Cas{"catalogue_two_empty.xlsx", 2}, Cas{"catalogue_empty_d.xlsx", 0}}) {
    t_CatalogueTape cat;
    EXPECT_TRUE(cat.LoadCatalogueTapeFromXLSFile(Donnee(c.fichier))) << c.fichier;
    EXPECT_EQ(cat.Count(), c.tapes) << c.fichier;
  }
}

TEST(CatalogueTapeClasseur, TextInANumberRowEndsTheReading) {
  // Opened before the load, so that the line logged during the reading is caught.
  JournalOuvert j;
  t_CatalogueTape c;
  EXPECT_FALSE(c.LoadCatalogueTapeFromXLSFile(Donnee("catalogue_text_in_number.xlsx")));
  // Here false does not mean empty. The catalogue keeps what was read before the bad cell, whereas
  // a workbook that cannot be opened leaves none.
  ASSERT_EQ(c.Count(), 1) << "the tapes read before stay";
  EXPECT_EQ(c.get_element(0)->TapeName(), "Tape A");
  EXPECT_EQ(j.lignes().size(), 1u);
}

TEST(CatalogueTapeClasseur, UnreadableWorkbooksGiveFalseEmptyAndOneLine) {
  const std::string plateforme = std::string(TRIMORA_TEST_SOURCE_DIR_ROOT) + "/tests/platform/data/";
  for (const char* f : {"reader_truncated.xlsx", "reader_not_zip.xlsx", "reader_no_sheets.xlsx",
                        "reader_missing_string.xlsx", "reader_entity_bomb.xlsx"}) {
    // A new journal for each file, so that the count of one line is per file and not a running
    // total.
    JournalOuvert j;
    t_CatalogueTape c;
    // One tape is put in first; otherwise a count of 0 would not show that the failed load empties
    // the catalogue.
    Remplir(c, {{"R", "T"}});
    EXPECT_FALSE(c.LoadCatalogueTapeFromXLSorCSVFile(plateforme + f)) << f;
    EXPECT_EQ(c.Count(), 0) << f;
    EXPECT_EQ(j.lignes().size(), 1u) << f;
  }
}

// The .xls is the .xlsx saved by a spreadsheet program as an old-style workbook.
TEST(CatalogueTapeClasseur, LegacyXlsWorkbookReadsTheSameAsTheXlsx) {
  // The .xlsx serves as the reference, its own values being checked in
  // ReadsTheKwoSheetColumnByColumn.
  t_CatalogueTape xlsx, xls;
  ASSERT_TRUE(xlsx.LoadCatalogueTapeFromXLSorCSVFile(Donnee("catalogue_kwo.xlsx")));
  ASSERT_TRUE(xls.LoadCatalogueTapeFromXLSorCSVFile(Donnee("catalogue_kwo.xls")));
  // Must stop the test when it fails: the loop reads both catalogues by the same index, and
  // get_element gives null past the end.
  ASSERT_EQ(xls.Count(), xlsx.Count());
  EXPECT_EQ(xls.ListeTapeAffichage().Lines(), xlsx.ListeTapeAffichage().Lines());
  for (int32_t i = 0; i < xls.Count(); ++i) {
    SCOPED_TRACE(i);
    const t_itemCatalogueTape &a = *xls.get_element(i), &b = *xlsx.get_element(i);
    EXPECT_EQ(a.TapeName(), b.TapeName());
    EXPECT_EQ(a.Reference(), b.Reference());
    EXPECT_EQ(a.TapeFibre1_Nature(), b.TapeFibre1_Nature());
    EXPECT_EQ(a.TapeFibre2_Nature(), b.TapeFibre2_Nature());
    EXPECT_EQ(a.DefaultColor(), b.DefaultColor());
    // Exact equality is meant: both readers must arrive at the same float, not just a close one.
    EXPECT_EQ(a.TapeWidth(), b.TapeWidth());
    EXPECT_EQ(a.DPI(), b.DPI());
    EXPECT_EQ(a.DenierParBande(), b.DenierParBande());
    EXPECT_EQ(a.Deceleration2(), b.Deceleration2());
    EXPECT_EQ(a.ModuleCisaillement_NewtonParDenier(), b.ModuleCisaillement_NewtonParDenier());
    EXPECT_EQ(a.TapeFibre2_ModuleLongNewtonParDenier(), b.TapeFibre2_ModuleLongNewtonParDenier());
  }
}

TEST(CatalogueTapeClasseur, DamagedXlsGivesFalseEmptyAndOneLine) {
  testsupport::TempFolder dossier;
  JournalOuvert j;
  t_CatalogueTape c;
  // A compound-file signature and nothing after it.
  const std::string fichier =
      dossier.write("P_Tapes.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(200, '\0'));
  EXPECT_FALSE(c.LoadCatalogueTapeFromXLSorCSVFile(fichier));
  EXPECT_EQ(c.Count(), 0);
  ASSERT_EQ(j.lignes().size(), 1u);
  // rfind with start 0 can match only at the beginning, so this tests a prefix. Whatever the
  // message adds after it is free to change.
  EXPECT_EQ(j.lignes()[0].rfind("Tape catalogue " + fichier + " cannot be read: not a readable .xls workbook", 0), 0u)
      << j.lignes()[0];
}

}  // namespace catalogue_tapes_test
