// The spreadsheet export's document: references, the CSV table, and .xlsx/.ods files
// whose inputs are written by Python (openpyxl, odfpy: tests/online/data/make_templates.py)
// and whose outputs are read back by Python (read_workbook.py) and by the project's reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "config/hote_logiciel.h"
#include "online/UnitTableur.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/processes.h"
#include "platform/spreadsheet_reader.h"
#include "platform/string_list.h"
#include "platform/zip_package.h"

namespace UnitTableur_test {

namespace fs = std::filesystem;

// The TableurDocument tests are skipped when this path does not exist.
constexpr const char* kPython = "/usr/bin/python3";

std::string Script(const char* p_nom) { return std::string(TRIMORA_TEST_SOURCE_DIR) + "/data/" + p_nom; }

// The last two arguments set a time limit, so a script that hangs cannot hold up the whole run.
// Callers in these tests drop the result and judge by the files the script leaves behind.
bool Lancer(const std::vector<std::string>& p_arguments) {
  return LancerProcessusEtAttendre(kPython, p_arguments, 0, "", false, /*avecDelai=*/true, 120000);
}

// Binary mode keeps the CR LF pairs and code page bytes that the tests compare. A missing file
// gives an empty string, not a failure.
std::string LireFichier(const std::string& p_nom) {
  std::ifstream f(p_nom, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The inputs, written once per run.
const fs::path& Entrees() {
  // The static local runs the script on the first call; later calls get the same folder.
  static const fs::path dossier = [] {
    const fs::path d = fs::path(TRIMORA_TEST_WORK_DIR) / "tableur_inputs";
    // Emptying the folder first keeps a "done" marker from an earlier run from hiding a script
    // that fails now.
    fs::remove_all(d);
    fs::create_directories(d);
    Lancer({Script("make_templates.py"), d.string()});
    return d;
  }();
  return dossier;
}

// A fresh copy of an input, so that a test may save over it.
std::string Copie(const std::string& p_entree, const std::string& p_test) {
  // One folder per test name keeps two tests that use the same input from sharing a file.
  const fs::path d = fs::path(TRIMORA_TEST_WORK_DIR) / "tableur_work" / p_test;
  fs::create_directories(d);
  const fs::path cible = d / p_entree;
  // The work folder outlives a run, so the copy left there, possibly already edited, has to be
  // replaced.
  fs::copy_file(Entrees() / p_entree, cible, fs::copy_options::overwrite_existing);
  return cible.string();
}

// What Python reads in a file, one tab-separated line per fact.
std::set<std::string> LuParPython(const std::string& p_fichier) {
  // Beside the test's other files, wherever the one read lies.
  const std::string sortie =
      (fs::path(TRIMORA_TEST_WORK_DIR) / (fs::path(p_fichier).filename().string() + ".python.txt")).string();
  // With the old output gone, a script that fails leaves an empty set instead of the facts of an
  // earlier run.
  fs::remove(sortie);
  Lancer({Script("read_workbook.py"), p_fichier, sortie});
  std::set<std::string> lignes;
  std::ifstream f(sortie);
  // The set drops order and duplicates; tests look up whole lines such as "cell", sheet, position
  // and value joined by tabs.
  for (std::string l; std::getline(f, l);) lignes.insert(l);
  return lignes;
}

// Puts a recording dialog service in place of the program's for the length of one test, so that
// messages can be compared as text.
class Dialogues : public ::testing::Test {
protected:
  // setDialogService hands back the service it replaces, which is kept for TearDown to put back.
  void SetUp() override { f_precedent = setDialogService(&f_dialogues); }
  // Runs after the test body, so documents local to the test are destroyed while the recorder is
  // still in place, and before f_dialogues itself goes away.
  void TearDown() override { setDialogService(f_precedent); }
  std::vector<std::string> Messages() const { return f_dialogues.texts(); }
  RecordingDialogs f_dialogues;
  DialogService* f_precedent = nullptr;
};

TEST(Tableur, TemplateKindsAndReferencesAsTables) {
  // Only the last extension counts, in any letter case: "x.ods.xlsx" gives 0 although it also
  // contains ".ods".
  const std::pair<const char*, int32_t> types[] = {{"a.ODS", 1}, {".csv", 2}, {"a", 0}, {".xlsx", 0}, {"x.ods.xlsx", 0}};
  for (const auto& [nom, type] : types) EXPECT_EQ(GetTypeFichierTableur(nom), type) << nom;

  // The two flags ask for the next row and the next column.
  struct Cas {
    const char* ref;
    bool ligne, colonne;
    const char* attendu;
  };
  // The reference comes back in capitals, sheet name included, with its "=", quotes and "$" signs
  // kept. Columns carry like digits: Z becomes AA and AZ becomes BA. With both flags false nothing
  // moves.
  const Cas cas[] = {{"b3", true, false, "B4"},           {"$Z$9", false, true, "$AA$9"},
                     {"AZ1", false, true, "BA1"},         {"=Sheet1!$A$1", true, false, "=SHEET1!$A$2"},
                     {"A1", false, false, "A1"},          {"='My sheet'!C$7", true, true, "='MY SHEET'!D$8"}};
  for (const Cas& c : cas) EXPECT_EQ(ParseCellReference(c.ref, c.ligne, c.colonne), c.attendu) << c.ref;
  try {
    // The row is what follows the column letters, here "3X" once in capitals, which is why the
    // message quotes a capital X.
    ParseCellReference("B3x", true, false);
    ADD_FAILURE() << "a row that is not a number";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'3X' is not a valid integer value");
  }

  int32_t colonne = -1, ligne = -1;
  // Positions count from zero, column first: C2 is column 2, row 1. AA follows the 26 single
  // letters 0 to 25, so it is column 26.
  CellRefToPosition("C2", colonne, ligne);
  EXPECT_EQ(std::make_pair(colonne, ligne), std::make_pair(2, 1));
  CellRefToPosition("AA10", colonne, ligne);
  EXPECT_EQ(std::make_pair(colonne, ligne), std::make_pair(26, 9));

  // A drive path gets a third slash before its letter and its backslashes turned round. A name
  // that already starts with the scheme, in any letter case, comes back unchanged.
  EXPECT_EQ(FileNameToURL("C:\\data\\a.ods"), "file:///C:/data/a.ods");
  EXPECT_EQ(FileNameToURL("/tmp/a.ods"), "file:///tmp/a.ods");
  EXPECT_EQ(FileNameToURL("FILE:///tmp/a.ods"), "FILE:///tmp/a.ods");
}

using TableurCsv = Dialogues;

TEST_F(TableurCsv, CellsOfTheTableAndTheFileWritten) {
  const std::string fichier = (fs::path(TRIMORA_TEST_WORK_DIR) / "tableur_csv" / "out.csv").string();
  // The whole folder is removed, not just the file, so saving must also create the folder.
  fs::remove_all(fs::path(fichier).parent_path());
  {
    t_Tableur t;
    t.create(fichier, t_Tableur::kTypeCSV, false, "", ",");
    // Writing to row 2 of an empty table creates a blank first line, then two separators to reach
    // column C. The colour arguments leave no trace in the text.
    EXPECT_EQ(t.setValue("C2", "x", "", "", true, 0xFF), "C2");
    ASSERT_EQ(t.f_CSVStringList->Lines(), (std::vector<std::string>{"", ",,x"}));
    EXPECT_EQ(t.getValue("C2", ""), "x");
    EXPECT_EQ(t.getValue("F2", ""), "") << "past the line's fields";
    EXPECT_EQ(t.getValue("A4", ""), "");
    EXPECT_EQ(t.f_CSVStringList->Count(), 4) << "reading adds the missing lines";
    t.setValue("A3", "\u00e9t\u00e9 \u20ac", "", "", false, 0);
    // "R+" moves down only from a filled cell. A1 is still empty, so the value stays there; in the
    // next call C2 holds "x", so "z" goes to C3.
    EXPECT_EQ(t.setValue("A1", "y", "", "R+", false, 0), "A1") << "the first line is empty";
    EXPECT_EQ(t.setValue("C2", "z", "", "r+", false, 0), "C3");
    EXPECT_EQ(t.GetSheetsCount(), 1);
    EXPECT_TRUE(t.SheetNameExists("csv"));
    // A table has one sheet, named CSV, and the name comparison ignores case; the first free
    // suffix is _1.
    EXPECT_EQ(t.FindUniqueSheetName("CSV"), "CSV_1");
    EXPECT_EQ(t.FindCorrespondingField("Field"), "Field");
    // A name is no position in a table: the caller is told rather than the value dropped.
    EXPECT_THROW(t.setValue("Field", "v", "", "R+", false, 0), EConvertError);
    // Destroy writes the file, and the checks below read it back from disk.
    t.Destroy();
  }
  // Text is stored in CP1252: é is the byte E9 and € the byte 80. The empty last line is row 4,
  // added when A4 was read.
  EXPECT_EQ(LireFichier(fichier), "y\r\n,,x\r\n\xE9t\xE9 \x80,,z\r\n\r\n");
  const std::string sortie = fichier + ".txt";
  // With "-c", Python puts the first extra argument in sys.argv[1]. Opening with newline='' leaves
  // line endings to the csv module, and repr shows the exact fields.
  Lancer({"-c",
          "import csv,sys; rows=list(csv.reader(open(sys.argv[1],encoding='cp1252',newline='')));"
          "open(sys.argv[2],'w',encoding='utf-8').write(repr(rows))",
          fichier, sortie});
  EXPECT_EQ(LireFichier(sortie), "[['y'], ['', '', 'x'], ['\u00e9t\u00e9 \u20ac', '', 'z'], []]");

  // Loaded again from the file, in CP1252.
  t_Tableur relu;
  relu.create(fichier, t_Tableur::kTypeCSV, false, "", ",");
  EXPECT_EQ(relu.getValue("A3", ""), "\u00e9t\u00e9 \u20ac");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TableurCsv, ATableWithoutFileSavesNothing) {
  t_Tableur t;
  t.create("", t_Tableur::kTypeCSV, false, "", ";");
  t.setValue("B1", "v", "", "", false, 0);
  // Column B needs one separator before it, here the semicolon passed to create.
  EXPECT_EQ(t.f_CSVStringList->Strings(0), ";v");
  EXPECT_NO_THROW(t.Destroy());
  // Without a file name a table has nowhere to be saved, so the saved name stays empty and there
  // is nothing to open on the desktop.
  EXPECT_EQ(t.FichierEnregistre(), "");
  EXPECT_FALSE(t.OpenWithDesktop());
}

TEST_F(TableurCsv, AnUnknownKindIsReportedAtEachOperation) {
  t_Tableur t;
  // The value 7 matches no document kind. The object stays usable, and each later call reports a
  // message instead of throwing.
  t.create("", 7, false, "", ",");
  t.selectWorksheetByIndex(1);
  EXPECT_EQ(t.FindCorrespondingField("F"), "");
  t.ImportFirstSheetFromOtherFile("x.xlsx");
  t.setValue("A1", "v", "", "", false, 0);
  // The first two messages come from create and selectWorksheetByIndex, as the next test shows;
  // the other four come from the three remaining calls. Order and trailing spaces are part of the
  // comparison.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"err", "Error worksheet selection", "err : unknown document type ",
                                                  "err : unknown document type ", "Error worksheet selection",
                                                  "err : unknown document type "}));
}

TEST_F(TableurCsv, ReportsGoToTheProgramHostWhenItListensAndNoDialogOpens) {
  std::vector<std::string> dits;
  // The hook holds a reference to dits, so it must be removed before dits goes out of scope. The
  // inner block destroys the document while the hook still listens.
  HoteLogiciel().f_OnInformation = [&](const std::string& p_message) { dits.push_back(p_message); };
  {
    t_Tableur t;
    t.create("", 7, false, "", ",");
    t.selectWorksheetByIndex(1);
  }
  ResetPlainHostHooks();
  EXPECT_EQ(dits, (std::vector<std::string>{"err", "Error worksheet selection"}));
  EXPECT_TRUE(Messages().empty());
}

// The document back ends, run for each format.
class TableurDocument : public Dialogues, public ::testing::WithParamInterface<const char*> {
protected:
  // A skip or a failed assertion here keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    // This must come before the skip: TearDown would otherwise install the null f_precedent as the
    // dialog service.
    Dialogues::SetUp();
    if (!fs::exists(kPython)) GTEST_SKIP() << "no " << kPython;
    // The inputs count as complete only when the script has left its "done" file.
    ASSERT_TRUE(fs::exists(Entrees() / "done")) << "make_templates.py failed: are python3-openpyxl and python3-odf installed?";
  }
  bool xlsx() const { return std::string(GetParam()) == "xlsx"; }
  int32_t type() const { return xlsx() ? t_Tableur::kTypeExcel : t_Tableur::kTypeLibreOffice; }
  std::string fichier(const char* p_base) const { return std::string(p_base) + "." + GetParam(); }
  // A parameterised test's name ends in "/0" or "/1". Replacing the slash gives a plain folder
  // name that still keeps the two formats apart.
  std::string nomTest() const {
    std::string n = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(n.begin(), n.end(), '/', '_');
    return n;
  }
};

TEST_P(TableurDocument, SheetsAreFoundRenamedAndDeleted) {
  const std::string f = Copie(fichier("three"), nomTest());
  {
    t_Tableur t;
    t.create(f, type(), /*p_exportInOpenedFile=*/true, "ignored", ",");
    EXPECT_EQ(t.GetSheetsCount(), 3);
    // Mast and Mast_1 are both taken, so the first free name is Mast_2.
    EXPECT_EQ(t.FindUniqueSheetName("Mast"), "Mast_2");
    EXPECT_EQ(t.FindUniqueSheetName("Boom"), "Boom");
    EXPECT_TRUE(t.SheetNameExists("third"));
    EXPECT_TRUE(t.selectWorksheetByName("MAST_1"));
    EXPECT_FALSE(t.selectWorksheetByName("Nothing"));
    t.DeleteAllSheetsExceptFirst();
    EXPECT_EQ(t.GetSheetsCount(), 1);
    EXPECT_TRUE(t.SheetNameExists("Third")) << "the sheet left is the last one";
    // Sheets are counted from 1 here, and RenameActiveWorksheet acts on the sheet selected last.
    t.selectWorksheetByIndex(1);
    t.RenameActiveWorksheet("Renamed");
    t.DeleteSheetByIndex(1);
    EXPECT_EQ(t.GetSheetsCount(), 1) << "a workbook keeps one sheet";
    EXPECT_EQ(t.getValue("A1", "Renamed"), "third");
  }
  // Destroy was not called: leaving the block above is what saved the document over its own file.
  const std::set<std::string> lu = LuParPython(f);
  // Comparing the whole set also proves that no other sheet, cell, colour or name is left in the
  // file.
  EXPECT_EQ(lu, (std::set<std::string>{"sheet\tRenamed", "cell\tRenamed\tA1\tthird"}));
  EXPECT_TRUE(Messages().empty());
}

TEST_P(TableurDocument, NamedFieldsResolveAsEachProgramDoes) {
  t_Tableur t;
  t.create(Copie(fichier("template"), nomTest()), type(), false, "", ",");
  t.selectWorksheetByIndex(1);
  // In xlsx a name resolves to a formula with its sheet and "$" signs; in ods it gives only the
  // position, so the right sheet has to be active or named by the caller.
  EXPECT_EQ(t.FindCorrespondingField("Luff"), xlsx() ? "=Spec!$B$3" : "B3");
  EXPECT_EQ(t.FindCorrespondingField("foot"), xlsx() ? "=Spec!$C$5" : "C5") << "the sheet's own name";
  EXPECT_EQ(t.FindCorrespondingField("Zone"), xlsx() ? "=Spec!$B$3:$C$4" : "B3") << "a range";
  EXPECT_EQ(t.getValue("Zone", ""), "x1") << "a range's first cell";
  EXPECT_EQ(t.getValue("Luff", ""), "x1");
  EXPECT_EQ(t.getValue("B5", "Spec"), "3");
  if (xlsx()) {
    // In xlsx an unknown name comes back as it is. Reading or writing through it then ends in
    // messages, not exceptions.
    EXPECT_EQ(t.FindCorrespondingField("Nope"), "Nope");
    EXPECT_EQ(t.getValue("Nope", ""), "");
    t.setValue("Nope", "v", "", "", false, 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: field \"Nope\" not found.",
                                                   "setValueExcel Error: field \"Nope\" not found."}));
  } else {
    // The program raises on a name it does not know; a write falls back to the cell's
    // position, which a name without a row number does not give.
    EXPECT_THROW(t.FindCorrespondingField("Nope"), ETableurErreur);
    EXPECT_THROW(t.setValue("Nope", "v", "", "", false, 0), EConvertError);
    // "d7" is no named field, so it is taken as a position. The return value keeps the spelling
    // given, while reading accepts either case.
    EXPECT_EQ(t.setValue("d7", "by position", "", "", false, 0), "d7");
    EXPECT_EQ(t.getValue("D7", ""), "by position");
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_P(TableurDocument, IncrementedFieldsSkipFilledCells) {
  t_Tableur t;
  t.create(Copie(fichier("template"), nomTest()), type(), false, "", ",");
  // B3 to B5 are filled: "R+" writes B6; C5 and D5 are: "C+" writes E5.
  EXPECT_EQ(t.setValue("Luff", "below", "Spec", "r+", false, 0), xlsx() ? "=SPEC!$B$6" : "B6");
  // The scan starts at the named cell and passes filled ones: Foot is C5, D5 is filled too, so the
  // value lands in E5. The xlsx result has its sheet name in capitals, as ParseCellReference
  // returns it.
  EXPECT_EQ(t.setValue("Foot", "right", "Spec", "C+", false, 0), xlsx() ? "=SPEC!$E$5" : "E5");
  EXPECT_EQ(t.getValue("B6", "Spec"), "below");
  EXPECT_EQ(t.getValue("E5", "Spec"), "right");
  // Without an increment the filled cell is overwritten, and the name is returned as given.
  EXPECT_EQ(t.setValue("Luff", "over", "Spec", "", false, 0), "Luff");
  EXPECT_EQ(t.getValue("B3", "Spec"), "over");
  EXPECT_TRUE(Messages().empty());
}

// The main window's export: a new document, a work sheet, a template imported twice,
// values written into its fields, the work sheet removed; then the file is read back.
TEST_P(TableurDocument, ExportIntoANewDocumentReadsBackEverywhere) {
  std::string enregistre;
  {
    t_Tableur t;
    // Without a file name the document picks one itself when saving, in the system's temporary
    // folder; FichierEnregistre tells which.
    t.create("", type(), false, "", ",");
    t.DeleteAllSheetsExceptFirst();
    t.selectWorksheetByIndex(1);
    t.RenameActiveWorksheet("Temp");
    const std::string modele = (Entrees() / fichier("template")).string();
    t.ImportFirstSheetFromOtherFile(modele);
    t.ImportFirstSheetFromOtherFile(modele);
    // Temp plus two copies of the template's first sheet; the second copy is named Spec_1 because
    // Spec is taken.
    ASSERT_EQ(t.GetSheetsCount(), 3);
    EXPECT_EQ(t.f_ActiveSheet, 3) << "the copy becomes the active sheet";
    EXPECT_EQ(t.FindCorrespondingField("Luff"), xlsx() ? "=Spec_1!$B$3" : "B3");
    // The resolved reference can be passed back to setValue. The colour has red in its low byte,
    // so 0x0000FF is read back by Python as FF0000.
    t.setValue(t.FindCorrespondingField("Luff"), "12.5", "", "", /*p_setFontColor=*/true, 0x0000FF);
    t.selectWorksheetByName("Spec");
    t.setValue(t.FindCorrespondingField("Foot"), "\u00e9 text", "", "", false, 0);
    // Sheet 1 is still Temp, since the copies were added after it. It can go only now, because a
    // workbook keeps at least one sheet.
    if (t.GetSheetsCount() > 1) t.DeleteSheetByIndex(1);
    t.Destroy();
    enregistre = t.FichierEnregistre();
  }
  ASSERT_FALSE(enregistre.empty());
  EXPECT_EQ(fs::path(enregistre).parent_path(), fs::temp_directory_path());
  EXPECT_EQ(fs::path(enregistre).extension(), xlsx() ? ".xlsx" : ".ods");

  const std::set<std::string> lu = LuParPython(enregistre);
  // These facts hold in both formats. B3 is "x1" in Spec and 12.5 in Spec_1, which shows that the
  // two copies do not share cells.
  std::set<std::string> attendu = {
      "sheet\tSpec",           "sheet\tSpec_1",          "cell\tSpec\tC5\t\u00e9 text", "cell\tSpec\tB3\tx1",
      "cell\tSpec_1\tB3\t12.5", "color\tSpec_1\tB3\tFF0000", "cell\tSpec_1\tC5\tc",         "cell\tSpec_1\tA1\tTitle",
  };
  if (xlsx()) {
    // Python sees the formula's own text in xlsx. Each copy must also bring its styles and its own
    // sheet-level names, pointing to itself and not to the first copy.
    attendu.insert({"cell\tSpec\tA10\t=1+2", "width\tSpec_1\tB\t30", "bold\tSpec_1\tB4",
                    "color\tSpec_1\tB4\t00AA00", "numfmt\tSpec\tB5\t0.000", "name\tLuff\tSpec\tSpec!$B$3",
                    "name\tLuff\tSpec_1\tSpec_1!$B$3", "name\tFoot\tSpec_1\tSpec_1!$C$5"});
  } else {
    attendu.insert({"cell\tSpec\tA10\t3", "width\tSpec_1\tB\t3.5in", "name\tLuff\tSpec\t$Spec.$B$3",
                    "name\tLuff\tSpec_1\t$Spec_1.$B$3", "name\tFoot\tSpec_1\t$Spec_1.$C$5"});
  }
  // Only presence is checked, because the template holds more cells than are listed here.
  for (const std::string& l : attendu) EXPECT_TRUE(lu.count(l)) << "missing: " << l;
  EXPECT_FALSE(lu.count("sheet\tTemp"));
  EXPECT_FALSE(lu.count("sheet\tOther")) << "only the first sheet is imported";

  if (xlsx()) {
    // The copies name no relationship of the template's sheet (its printer settings).
    TZipPackage z;
    std::string erreur, partie;
    ASSERT_TRUE(z.Open(enregistre, erreur)) << erreur;
    for (const std::string& nom : z.Names()) {
      if (nom.rfind("xl/worksheets/", 0) != 0) continue;
      ASSERT_TRUE(z.Read(nom, 1 << 24, partie, erreur)) << nom;
      // Searching for ":id=" finds the attribute under any namespace prefix. A copied reference
      // would point to a relationship the new sheet does not have.
      EXPECT_EQ(partie.find(":id="), std::string::npos) << nom;
    }
  }

  // The project's own reader and a fresh document on the same file agree.
  TSpreadsheetReader r;
  ASSERT_TRUE(r.Open(enregistre)) << r.LastError();
  EXPECT_EQ(r.SheetNames(), (std::vector<std::string>{"Spec", "Spec_1"}));
  // This reader counts sheets from 0, unlike t_Tableur, so 1 is Spec_1.
  ASSERT_TRUE(r.SelectSheet(1));
  // A typed-in number in xlsx; the text property of the OpenDocument program's cell.
  if (xlsx()) {
    EXPECT_EQ(r.Cell("B3").number, 12.5);
  } else {
    EXPECT_EQ(r.Cell("B3").text, "12.5");
  }
  t_Tableur relu;
  relu.create(enregistre, type(), false, "", ",");
  EXPECT_EQ(relu.getValue("Luff", "Spec_1"), "12.5");
  EXPECT_EQ(relu.getValue("Foot", "Spec"), "\u00e9 text");
  // With its name cleared, relu is like a document created without one and does not save over the
  // file just read. FichierEnregistre then gives the second file to remove.
  relu.f_NomFichier.clear();
  relu.Destroy();
  fs::remove(enregistre);
  fs::remove(relu.FichierEnregistre());
  EXPECT_TRUE(Messages().empty());
}

TEST_P(TableurDocument, PartsNotEditedAreKeptByteForByte) {
  const std::string f = Copie(fichier("template"), nomTest());
  // The original bytes are taken first, because the document saves over the same file.
  const std::string avant = LireFichier(f);
  {
    t_Tableur t;
    t.create(f, type(), false, "", ",");
    t.setValue("Luff", "v", "", "", true, 0x00FF00);
  }
  TZipPackage original, ecrit;
  std::string erreur;
  ASSERT_TRUE(original.OpenBytes(avant, erreur)) << erreur;
  ASSERT_TRUE(ecrit.Open(f, erreur)) << erreur;
  // These parts may differ; they are left out of the comparison, not required to change.
  const std::set<std::string> edites = xlsx() ? std::set<std::string>{"[Content_Types].xml", "xl/workbook.xml",
                                                                      "xl/_rels/workbook.xml.rels",
                                                                      "xl/worksheets/sheet1.xml",
                                                                      "xl/worksheets/sheet2.xml", "xl/styles.xml"}
                                              : std::set<std::string>{"content.xml"};
  // No part may be added or lost, even among the edited ones.
  EXPECT_EQ(original.Names(), ecrit.Names());
  int32_t gardes = 0;
  for (const std::string& nom : original.Names()) {
    if (edites.count(nom)) continue;
    std::string a, b;
    ASSERT_TRUE(original.Read(nom, 1 << 24, a, erreur)) << nom;
    ASSERT_TRUE(ecrit.Read(nom, 1 << 24, b, erreur)) << nom;
    EXPECT_EQ(a, b) << nom;
    ++gardes;
  }
  // Guards against a loop that skipped everything and so compared nothing.
  EXPECT_GE(gardes, 2);
  if (xlsx()) {
    EXPECT_TRUE(ecrit.Contains("customXml/item1.xml"));
    // Formulas are left as they are, for the desktop program to recalculate on opening.
    std::string classeur;
    ASSERT_TRUE(ecrit.Read("xl/workbook.xml", 1 << 24, classeur, erreur));
    EXPECT_NE(classeur.find("fullCalcOnLoad=\"1\""), std::string::npos) << classeur;
  } else {
    // A ZIP file opens with a 30-byte local header followed by the entry's name, so the eight
    // characters at offset 30 name the first entry.
    EXPECT_EQ(LireFichier(f).substr(30, 8), "mimetype") << "the media type stays the first entry";
  }
}

// template.xls is template.xlsx saved as an old-style workbook by a spreadsheet program
// (tests/platform/data/make_xls_fixtures.sh): its first sheet's values come in.
TEST_P(TableurDocument, ALegacyXlsTemplateGivesItsFirstSheetsValues) {
  t_Tableur t;
  t.create("", type(), false, "", ",");
  t.ImportFirstSheetFromOtherFile(Script("template.xls"));
  // A new document starts with one sheet, and the import adds the second.
  ASSERT_EQ(t.GetSheetsCount(), 2);
  EXPECT_EQ(t.f_ActiveSheet, 2);
  EXPECT_TRUE(t.SheetNameExists("Spec"));
  EXPECT_EQ(t.getValue("A1", "Spec"), "Title");
  EXPECT_EQ(t.getValue("B3", "Spec"), "x1");
  EXPECT_EQ(t.getValue("D5", "Spec"), "d");
  EXPECT_EQ(t.getValue("B5", "Spec"), "3");
  t.ImportFirstSheetFromOtherFile(Script("template.xls"));
  EXPECT_TRUE(t.SheetNameExists("Spec_1"));
  EXPECT_TRUE(Messages().empty());
}

TEST_P(TableurDocument, TemplatesWithMacrosAreRefused) {
  const std::vector<std::string> fichiers = xlsx() ? std::vector<std::string>{"macros.xlsm", "vba.xlsx"}
                                                   : std::vector<std::string>{"basic.ods", "events.ods"};
  for (const std::string& nom : fichiers) {
    const std::string f = Copie(nom, nomTest());
    const std::string avant = LireFichier(f);
    // The recorder gathers messages over the whole test, so it is emptied for each file.
    f_dialogues.clear();
    {
      t_Tableur t;
      t.create(f, type(), false, "", ",");
      t.ImportFirstSheetFromOtherFile(f);
      EXPECT_EQ(t.GetSheetsCount(), 1) << nom;
      // The refused file leaves an empty document that still accepts values, but neither this
      // write nor the destructor may touch the file.
      t.setValue("A1", "v", "", "", false, 0);
    }
    EXPECT_EQ(LireFichier(f), avant) << nom << ": nothing is written";
    // One message comes from create and one from the import of the same file.
    EXPECT_EQ(Messages(), (std::vector<std::string>{kMessageTableurMacros, kMessageTableurMacros})) << nom;
  }
}

TEST_P(TableurDocument, DamagedFilesGiveAMessageAndAnEmptyDocument) {
  // The elements of a braced list in a range-for must share one type, hence the explicit
  // std::string around the last name.
  for (const std::string& nom : {fichier("truncated"), fichier("no_workbook"), fichier("bad_xml"), std::string("legacy.xls")}) {
    const std::string f = Copie(nom, nomTest());
    const std::string avant = LireFichier(f);
    f_dialogues.clear();
    {
      t_Tableur t;
      t.create(f, type(), false, "", ",");
      EXPECT_EQ(t.GetSheetsCount(), 1) << nom;
      EXPECT_EQ(t.getValue("A1", ""), "") << nom;
      t.ImportFirstSheetFromOtherFile(f);
      EXPECT_EQ(t.GetSheetsCount(), 1) << nom;
    }
    EXPECT_EQ(LireFichier(f), avant) << nom;
    // The message ends with the full path. It is expected twice, once for create and once for the
    // import.
    const std::string message = kMessageTableurIllisible + f;
    EXPECT_EQ(Messages(), (std::vector<std::string>{message, message})) << nom;
  }
}

TEST_P(TableurDocument, AFileThatCannotBeWrittenIsReported) {
  const fs::path bloquant = fs::path(TRIMORA_TEST_WORK_DIR) / ("tableur_not_a_folder_" + nomTest());
  // The temporary stream closes at the end of the statement, so the file is on disk before create
  // runs. A path below a regular file cannot be created.
  std::ofstream(bloquant) << "a file where a folder should be";
  const std::string cible = (bloquant / fichier("out")).string();
  t_Tableur t;
  t.create(cible, type(), false, "", ",");
  t.setValue("A1", "v", "", "", false, 0);
  EXPECT_NO_THROW(t.Destroy());
  EXPECT_EQ(t.FichierEnregistre(), "");
  EXPECT_FALSE(t.OpenWithDesktop());
  // The document is still alive here, so the single message comes from the calls above and not
  // from its destructor. The assertion also protects the [0] below.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].rfind("Cannot create file", 0), 0u) << Messages()[0];
}

// With an office suite installed, its headless conversion sees the same values.
TEST_P(TableurDocument, AnOfficeSuiteConvertsTheDocument) {
  const char* soffice = "/usr/bin/soffice";
  if (!fs::exists(soffice)) GTEST_SKIP() << "no " << soffice;
  // A writer-only install loads no workbook: scripts/install-deps.sh adds the spreadsheet part.
  if (!fs::exists("/usr/lib/libreoffice/program/libsclo.so"))
    GTEST_SKIP() << "no spreadsheet part beside " << soffice << " (install libreoffice-calc-nogui)";
  const std::string f = Copie(fichier("template"), nomTest());
  {
    t_Tableur t;
    t.create(f, type(), false, "", ",");
    t.setValue("Luff", "written", "", "", true, 0xFF);
  }
  const fs::path dossier = fs::path(f).parent_path() / "csv";
  ASSERT_TRUE(LancerProcessusEtAttendre(soffice, {"--headless", "--convert-to", "csv", "--outdir", dossier.string(), f},
                                        0, "", false, true, 120000));
  // The converter names its output after the input's stem, so template.xlsx and template.ods both
  // give template.csv.
  const std::string csv = LireFichier((dossier / (std::string("template") + ".csv")).string());
  EXPECT_NE(csv.find("Title"), std::string::npos);
  // Luff is B3, so a separator must come before the value.
  EXPECT_NE(csv.find(",written"), std::string::npos) << csv;
}

// Each TEST_P runs once per string, which serves as both the file extension and the choice of back
// end.
INSTANTIATE_TEST_SUITE_P(Formats, TableurDocument, ::testing::Values("xlsx", "ods"));

}  // namespace UnitTableur_test
