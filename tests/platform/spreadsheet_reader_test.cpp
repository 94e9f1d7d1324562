// The read-only workbook reader on small .xlsx files written by Python's own zip writer
// (tests/platform/data/make_xlsx_fixtures.py), on damaged ones made from them, and on .xls
// copies saved by LibreOffice (tests/platform/data/make_xls_fixtures.sh).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/spreadsheet_reader.h"
#include "platform/zip_package.h"
#include "support/temp_folder.h"

namespace spreadsheet_reader_test {

std::string Fixture(const std::string& p_nom) { return std::string(TRIMORA_TEST_SOURCE_DIR) + "/data/" + p_nom; }

TEST(SpreadsheetReader, ReadsSheetNamesAndEveryCellKind) {
  TSpreadsheetReader r;
  ASSERT_TRUE(r.Open(Fixture("reader_basic.xlsx"))) << r.LastError();
  EXPECT_EQ(r.SheetNames(), (std::vector<std::string>{"Notes", "Data"}));
  EXPECT_EQ(r.Cell("A1").kind, TSpreadsheetCell::Empty) << "no sheet selected yet";
  ASSERT_TRUE(r.SelectSheet(1)) << r.LastError();

  const TSpreadsheetCell partage = r.Cell("A1");
  EXPECT_EQ(partage.kind, TSpreadsheetCell::Text);
  EXPECT_EQ(partage.text, "h\u00e9llo");
  // Column letters are accepted in either case.
  EXPECT_EQ(r.Cell("b1").text, "inline");
  EXPECT_EQ(r.Cell("C1").kind, TSpreadsheetCell::Number);
  EXPECT_EQ(r.Cell("C1").number, 3);
  // The row comes first, then the column, both counted from 1: (1, 4) is D1.
  EXPECT_EQ(r.Cell(1, 4).number, 2.5);
  EXPECT_EQ(r.Cell("E1").kind, TSpreadsheetCell::Boolean);
  // A boolean keeps its value in number, while an error keeps its code in text.
  EXPECT_EQ(r.Cell("E1").number, 1);
  EXPECT_EQ(r.Cell("F1").kind, TSpreadsheetCell::Error);
  EXPECT_EQ(r.Cell("F1").text, "#DIV/0!");
  EXPECT_EQ(r.Cell("A2").text, "calc") << "a formula gives its stored result";
  // AA is column 27 (26 + 1), so this also covers addresses with more than one letter.
  EXPECT_EQ(r.Cell("AA10").number, -0.001);
  EXPECT_EQ(r.Cell("B2").kind, TSpreadsheetCell::Empty);
  EXPECT_EQ(r.Cell("12").kind, TSpreadsheetCell::Empty) << "not an address";

  ASSERT_TRUE(r.SelectSheet(0));
  EXPECT_EQ(r.Cell("A1").text, "notes");
  // Sheet indexes count from 0, so with two sheets 2 is the first one out of range.
  EXPECT_FALSE(r.SelectSheet(2));
}

// Repeat counts have to be expanded while reading, or the cells after a run would end up at the
// wrong addresses.
TEST(SpreadsheetReader, ReadsOpenDocumentSheetsWithRepeatedCells) {
  TSpreadsheetReader r;
  ASSERT_TRUE(r.Open(Fixture("reader_basic.ods"))) << r.LastError();
  EXPECT_EQ(r.SheetNames(), (std::vector<std::string>{"Notes", "Data"}));
  ASSERT_TRUE(r.SelectSheet(1)) << r.LastError();
  EXPECT_EQ(r.Cell("A1").text, "h\u00e9llo");
  EXPECT_EQ(r.Cell("B1").kind, TSpreadsheetCell::Empty);
  EXPECT_EQ(r.Cell("C1").number, 3);
  EXPECT_EQ(r.Cell("D1").number, 2.5);
  EXPECT_EQ(r.Cell("E1").kind, TSpreadsheetCell::Boolean);
  // Both spaces must come through: in OpenDocument XML plain runs of white space collapse, and
  // further spaces are written as text:s elements.
  EXPECT_EQ(r.Cell("F1").text, "a  b");
  // A row repeated three times of a cell repeated twice.
  for (const char* a : {"A2", "B2", "A4", "B4"}) EXPECT_EQ(r.Cell(a).number, 7) << a;
  // The run covers columns A to B and rows 2 to 4, so C2 and A5 are the first cells past it on
  // either side.
  EXPECT_EQ(r.Cell("C2").kind, TSpreadsheetCell::Empty);
  EXPECT_EQ(r.Cell("A5").kind, TSpreadsheetCell::Empty);
}

// reader_basic.xls is reader_basic.xlsx saved as an old-style workbook by a spreadsheet
// program. FreeXL reads no formula results, booleans or cell errors: A2, E1 and F1 are
// left out of the comparison.
TEST(SpreadsheetReader, ReadsLegacyXlsWorkbooksLikeTheirXlsx) {
  TSpreadsheetReader xls, xlsx;
  ASSERT_TRUE(xls.Open(Fixture("reader_basic.xls"))) << xls.LastError();
  ASSERT_TRUE(xlsx.Open(Fixture("reader_basic.xlsx"))) << xlsx.LastError();
  EXPECT_EQ(xls.SheetNames(), xlsx.SheetNames());
  for (int32_t f = 0; f < 2; ++f) {
    ASSERT_TRUE(xls.SelectSheet(f)) << xls.LastError();
    ASSERT_TRUE(xlsx.SelectSheet(f));
    // B2 is empty in the Data sheet, so the comparison covers cells that hold nothing as well as
    // filled ones.
    for (const char* a : {"A1", "B1", "C1", "D1", "B2", "AA10", "Z9"}) {
      SCOPED_TRACE(std::to_string(f) + a);
      EXPECT_EQ(xls.Cell(a).kind, xlsx.Cell(a).kind);
      EXPECT_EQ(xls.Cell(a).text, xlsx.Cell(a).text);
      EXPECT_EQ(xls.Cell(a).number, xlsx.Cell(a).number);
    }
  }
  EXPECT_FALSE(xls.SelectSheet(2));
}

// Cutting at 700 bytes keeps the 512-byte compound-file header and only 188 bytes after it, so the
// file still begins like a workbook. A refused Open must leave a message, no sheet names and no
// sheet that can be selected.
TEST(SpreadsheetReader, DamagedXlsIsRefused) {
  std::ifstream f(Fixture("reader_basic.xls"), std::ios::binary);
  std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  testsupport::TempFolder dossier;
  TSpreadsheetReader r;
  EXPECT_FALSE(r.Open(dossier.write("tronque.xls", octets.substr(0, 700))));
  EXPECT_EQ(r.LastError().rfind("not a readable .xls workbook", 0), 0u) << r.LastError();
  EXPECT_TRUE(r.SheetNames().empty());
  EXPECT_FALSE(r.SelectSheet(0));
}

// Damaged workbooks have made the .xls library read outside its buffers: whatever it does on
// them, the reader gives the cells or a message and this process goes on. The damaged file
// is one such case found by random input; the others are cut and byte-flipped copies.
TEST(SpreadsheetReader, DamagedXlsGivesCellsOrAMessageAndTheProgramGoesOn) {
  const auto lire = [](const std::string& p_nom) {
    std::ifstream f(p_nom, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  };
  const std::string valide = lire(Fixture("reader_basic.xls"));
  // This also protects the modulus abime.size() - 512 used below, which would be zero for a
  // 512-byte file and would wrap round, being unsigned, for a shorter one.
  ASSERT_GT(valide.size(), 4096u);
  testsupport::TempFolder dossier;
  std::vector<std::string> fichiers = {Fixture("damaged-workbook.xls")};
  // The cut lengths all lie past the 512-byte header, so these copies get beyond a first look at
  // the file's signature.
  for (size_t coupe : {1200u, 2600u, 4100u, 5000u})
    fichiers.push_back(dossier.write("coupe" + std::to_string(coupe) + ".xls", valide.substr(0, coupe)));
  // The fixed seed gives the same damaged files on every run, so a failure can be repeated.
  uint32_t graine = 12345;
  for (int k = 0; k < 12; ++k) {
    std::string abime = valide;
    for (int n = 0; n < 24; ++n) {
      // One step of a linear congruential generator, with uint32_t wrapping modulo 2^32. The
      // position uses bits 8 and up and the new byte the top 8 bits, because the lowest bits of
      // such a generator repeat after very few steps.
      graine = graine * 1103515245u + 12345u;
      // The remainder runs from 0 to size - 513, so pos runs from 512 to size - 1 and stays inside
      // the string.
      const size_t pos = 512 + (graine >> 8) % (abime.size() - 512);  // the header stays a compound file's
      // A position can come up twice and the new byte can equal the old one, so 24 is the upper
      // limit of changed bytes in a copy, not the exact count.
      abime[pos] = char(graine >> 24);
    }
    fichiers.push_back(dossier.write("abime" + std::to_string(k) + ".xls", abime));
  }
  for (const std::string& f : fichiers) {
    SCOPED_TRACE(f);
    TSpreadsheetReader r;
    // Both outcomes pass, but each has its rule: a refusal leaves a message and no sheet names, a
    // success gives at least one sheet.
    if (!r.Open(f)) {
      EXPECT_FALSE(r.LastError().empty());
      EXPECT_TRUE(r.SheetNames().empty());
      continue;
    }
    ASSERT_FALSE(r.SheetNames().empty());
    // Opening a workbook does not promise that its sheets can be read, so a sheet that fails to
    // load must set its own message.
    for (int32_t s = 0; s < int32_t(r.SheetNames().size()); ++s)
      if (r.SelectSheet(s)) r.ForEachCell([](int32_t p_l, int32_t p_c, const TSpreadsheetCell&) {
          // The callback gets rows and columns counted from 1, as Cell(row, column) takes them.
          EXPECT_GE(p_l, 1);
          EXPECT_GE(p_c, 1);
        });
      else EXPECT_FALSE(r.LastError().empty());
  }
  // The reader is whole after all that.
  TSpreadsheetReader r;
  // A new reader on the valid file would show damage that the earlier files had left in the
  // process.
  ASSERT_TRUE(r.Open(Fixture("reader_basic.xls"))) << r.LastError();
  EXPECT_TRUE(r.SelectSheet(0));
}

// Text nested too deeply is dropped without failing the sheet: A1 keeps "top", and the cell after
// it, B1, still gives 5.
TEST(SpreadsheetReader, DeeplyNestedTextIsCutNotWalked) {
  TSpreadsheetReader r;
  ASSERT_TRUE(r.Open(Fixture("reader_deep_spans.ods"))) << r.LastError();
  ASSERT_TRUE(r.SelectSheet(0));
  EXPECT_EQ(r.Cell("A1").text, "top");
  EXPECT_EQ(r.Cell("B1").number, 5);
}

TEST(SpreadsheetReader, DamagedOrHostileFilesAreRefused) {
  struct Cas {
    const char* fichier;
    bool ouvert;  // Open succeeds, the first sheet does not
  };
  // The two files marked true pass Open and fail at SelectSheet(0), so a successful Open does not
  // prove that the contents can be read. LastError must hold a message in both cases.
  const Cas cas[] = {
      {"reader_truncated.xlsx", false},      {"reader_not_zip.xlsx", false},
      {"reader_no_sheets.xlsx", false},      {"reader_entity_bomb.xlsx", false},
      {"reader_missing_string.xlsx", true},  {"reader_target_outside.xlsx", true},
      {"no_such_file.xlsx", false},
  };
  for (const Cas& c : cas) {
    TSpreadsheetReader r;
    const bool ouvert = r.Open(Fixture(c.fichier));
    EXPECT_EQ(ouvert, c.ouvert) << c.fichier;
    if (ouvert) { EXPECT_FALSE(r.SelectSheet(0)) << c.fichier; }
    EXPECT_FALSE(r.LastError().empty()) << c.fichier;
  }
}

TEST(SpreadsheetReader, AddressesAsATable) {
  struct Cas {
    const char* adresse;
    bool valide;
    int32_t ligne, colonne;
  };
  // Column letters are base-26 digits with A = 1: ALK is 1*676 + 12*26 + 11 = 999 and XFD is
  // 24*676 + 6*26 + 4 = 16384, the last column. XFE would be 16385 and is refused. Rows start at
  // 1, so A0 is refused too.
  const Cas cas[] = {{"A1", true, 1, 1},      {"d12", true, 12, 4},   {"AA3", true, 3, 27},
                     {"ALK1", true, 1, 999},  {"XFD1048576", true, 1048576, 16384},
                     {"XFE1", false, 0, 0},   {"A0", false, 0, 0},    {"A", false, 0, 0},
                     {"1", false, 0, 0},      {"A1B", false, 0, 0},   {"", false, 0, 0}};
  for (const Cas& c : cas) {
    int32_t l = 0, k = 0;
    EXPECT_EQ(SpreadsheetAddressToRowColumn(c.adresse, l, k), c.valide) << c.adresse;
    // For a refused address only the return value is checked; the test says nothing about what l
    // and k hold then.
    if (!c.valide) continue;
    EXPECT_EQ(l, c.ligne) << c.adresse;
    EXPECT_EQ(k, c.colonne) << c.adresse;
  }
}

TEST(ZipPackage, PartsLargerThanTheLimitAreNotRead) {
  TZipPackage z;
  std::string erreur, octets;
  ASSERT_TRUE(z.Open(Fixture("reader_basic.xlsx"), erreur)) << erreur;
  EXPECT_TRUE(z.Read("xl/workbook.xml", 1 << 20, octets, erreur));
  EXPECT_NE(octets.find("<sheets>"), std::string::npos);
  // octets still holds the part from the read above, so the check for an empty string shows that a
  // refused read clears its output.
  EXPECT_FALSE(z.Read("xl/workbook.xml", 10, octets, erreur));
  EXPECT_TRUE(octets.empty());
  EXPECT_FALSE(z.Read("xl/nothing.xml", 1 << 20, octets, erreur));
}

TEST(ZipPackage, ACorruptedPartFailsItsCheck) {
  std::ifstream f(Fixture("reader_basic.xlsx"), std::ios::binary);
  std::string fichier((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Guards the flips below, which reach offset 119. The data starts at 30 + 19 = 49, so starting
  // at 60 leaves the header and the name alone. XOR with a non-zero value changes every byte it
  // touches.
  ASSERT_GT(fichier.size(), 200u);
  // The first entry's data starts after its 30-byte header and its 19-byte name.
  for (size_t p = 60; p < 120; ++p) fichier[p] = char(fichier[p] ^ 0x5A);
  TZipPackage abime;
  std::string erreur, octets;
  ASSERT_TRUE(abime.OpenBytes(fichier, erreur)) << "the directory at the end is intact";
  EXPECT_FALSE(abime.Read("[Content_Types].xml", 1 << 20, octets, erreur));
  EXPECT_TRUE(octets.empty());
}

}  // namespace spreadsheet_reader_test
