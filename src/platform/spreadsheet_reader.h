#pragma once
// A read-only reader of .xlsx workbooks (an Office Open XML zip package), of .ods ones
// (OpenDocument, the sheets in one content part) and of old-style .xls ones (BIFF, read
// through FreeXL; told by their content, not their name): the sheet names in workbook
// order and the values of one sheet's cells by address. Nothing in the file is run:
// formulas give their stored results, and macros, external links and relationship
// targets outside the package are never followed. Each part read is held to a size
// limit, and XML with a document type declaration is refused. Dates and times of a .xls
// read as numbers of days since 1899-12-30, as an .xlsx stores them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TSpreadsheetCell {
  enum Kind { Empty, Text, Number, Boolean, Error };
  Kind kind = Empty;
  std::string text;   // Text, and the error code of an Error ("#DIV/0!")
  double number = 0;  // Number; Boolean as 0 or 1
};

class TSpreadsheetReader {
public:
  // The uncompressed size allowed for one part of the package.
  static constexpr uint64_t kTaillePartieMax = 64ull * 1024 * 1024;

  TSpreadsheetReader();
  ~TSpreadsheetReader();
  TSpreadsheetReader(const TSpreadsheetReader&) = delete;
  TSpreadsheetReader& operator=(const TSpreadsheetReader&) = delete;

  // Reads the package's directory, the workbook's sheet list and the shared strings.
  // False with LastError() on any fault (not a zip nor a .xls, truncated, no workbook, no
  // sheet, a damaged or oversized part, a password-protected .xls).
  bool Open(const std::string& p_fileName);
  void Close();
  const std::string& LastError() const { return f_erreur; }

  const std::vector<std::string>& SheetNames() const { return f_feuilles; }
  // Reads the cells of sheet p_index (0-based, workbook order). False with LastError()
  // when the sheet cannot be read or a cell names a missing shared string.
  bool SelectSheet(int32_t p_index);
  // The cell at an address such as "D12" of the selected sheet; Empty when it holds
  // nothing, when no sheet is selected or when the address is not one.
  TSpreadsheetCell Cell(const std::string& p_address) const;
  TSpreadsheetCell Cell(int32_t p_row, int32_t p_column) const;
  // Every cell of the selected sheet that holds something, row by row (1-based).
  void ForEachCell(const std::function<void(int32_t p_row, int32_t p_column, const TSpreadsheetCell&)>& p_visit) const;

private:
  bool ouvrirXls(const std::string& p_fileName);
  bool selectionnerFeuilleOds(int32_t p_index);
  bool selectionnerFeuilleXls(int32_t p_index);
  struct Paquet;
  std::unique_ptr<Paquet> f_paquet;
  std::vector<std::string> f_feuilles;
  std::vector<std::string> f_ciblesFeuilles;  // part name of each sheet
  std::vector<std::string> f_chaines;         // shared strings
  struct Cellules;
  std::unique_ptr<Cellules> f_cellules;
  std::string f_erreur;
};

// True when the file is a compound file, the container of old-style .xls workbooks.
bool SpreadsheetIsLegacyWorkbook(const std::string& p_fileName);

// The 1-based row and column of an address such as "AA12" (letters any case); false when
// it is not one.
bool SpreadsheetAddressToRowColumn(const std::string& p_address, int32_t& pv_row, int32_t& pv_column);
