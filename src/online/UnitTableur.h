#pragma once
// The spreadsheet document of the spreadsheet export: named fields of a template filled
// with a measurement sheet's values. Back end 0 works on .xlsx files, 1 on .ods files,
// both read and written in process (no spreadsheet program is driven); 2 is a CSV table.
// The document is saved by Destroy and can then be handed to the desktop's program.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/exceptions.h"

class TSpreadsheetDocument;
class TStringList;

// Raised where a spreadsheet program would raise its own error: a field the OpenDocument
// sheet does not know.
class ETableurErreur : public Exception {
public:
  explicit ETableurErreur(const std::string& message) : Exception(message) {}
};

class t_Tableur {
public:
  static constexpr int32_t kTypeExcel = 0, kTypeLibreOffice = 1, kTypeCSV = 2;

  t_Tableur();
  // Saves through Destroy when it was not called.
  ~t_Tableur();
  t_Tableur(const t_Tableur&) = delete;
  t_Tableur& operator=(const t_Tableur&) = delete;

  // Opens f_NomFichier when it exists, else starts a new document. No running program
  // can be joined here, so p_exportInOpenedFile works as when it is off and
  // p_workBookName is not used.
  void create(const std::string& p_fileName, int32_t p_typeFichier, bool p_exportInOpenedFile,
              const std::string& p_workBookName, const std::string& p_CSVSep);
  // Saves the document: CSV to f_NomFichier (nothing without a name); xlsx and ods to
  // f_NomFichier, or to a new file of the temporary folder when the name is empty.
  // Nothing is written for a template that was refused or could not be read. A file that
  // cannot be written is reported and left as it was.
  void Destroy();
  // Opens the saved file with the desktop's program (xdg-open); false when nothing was
  // saved or the file is executable.
  bool OpenWithDesktop() const;
  // The file Destroy wrote ("" until then).
  const std::string& FichierEnregistre() const { return f_fichierEnregistre; }

  int32_t GetSheetsCount() const;
  void selectWorksheetByIndex(int32_t p_index);
  bool selectWorksheetByName(const std::string& p_name);
  void selectTargetWorksheet(const std::string& p_name);
  void DeleteAllSheetsExceptFirst();
  void DeleteSheetByIndex(int32_t p_index);
  void RenameActiveWorksheet(const std::string& p_newName);
  bool SheetNameExists(const std::string& p_name) const;
  std::string FindUniqueSheetName(const std::string& p_name) const;
  void ImportFirstSheetFromOtherFile(const std::string& p_filename);

  std::string FindCorrespondingField(const std::string& p_field);
  std::string setValue(const std::string& p_dest, const std::string& p_value, const std::string& p_spreadSheet,
                       const std::string& p_fieldIncIfNonEmpty, bool p_setFontColor, int32_t p_FontColor);
  std::string getValue(const std::string& p_dest, const std::string& p_spreadSheet);

  std::string f_NomFichier;
  int32_t f_typeFichier = kTypeExcel;
  // xlsx and ods: the document; null for CSV.
  std::unique_ptr<TSpreadsheetDocument> f_document;
  // The 1-based index of the sheet the value operations work on; 0 until one is selected.
  int32_t f_ActiveSheet = 0;
  std::unique_ptr<TStringList> f_CSVStringList;
  std::string f_CSVSep;

private:
  bool estDocument() const { return f_document != nullptr; }
  int32_t indexFeuille(const std::string& p_name) const;
  // The 0-based sheet, row and column of a reference or a named field; false when it
  // names neither.
  bool resoudre(const std::string& p_dest, int32_t& pv_feuille, int32_t& pv_ligne, int32_t& pv_colonne) const;
  void setValueExcel(const std::string& p_dest, const std::string& p_value, bool p_setFontColor, int32_t p_FontColor);
  void setValueLibreOffice(const std::string& p_dest, const std::string& p_value, bool p_setFontColor,
                           int32_t p_FontColor);
  void setValueCSV(const std::string& p_dest, const std::string& p_value);
  std::string getValueCSV(const std::string& p_dest);
  void apresSuppression(int32_t p_index);
  void enregistrer();

  bool f_detruit = false;
  // False when the file named could not be used: it is then never overwritten.
  bool f_enregistrable = true;
  std::string f_fichierEnregistre;
};

// The back end of a template from its extension: ".ods" 1, ".csv" 2, anything else 0.
int32_t GetTypeFichierTableur(const std::string& p_fileName);
// A file name as a "file:///" address.
std::string FileNameToURL(const std::string& p_fileName);
// The 0-based column and row of a plain reference ("C2" → 2, 1). Raises EConvertError
// when the reference holds no row number.
void CellRefToPosition(const std::string& p_ref, int32_t& pv_colonne, int32_t& pv_ligne);
// The reference one row lower and/or one column to the right, sheet prefix and "$" marks
// kept. Raises EConvertError when the row part is not a number.
std::string ParseCellReference(const std::string& p_ref, bool p_nextRow, bool p_nextColumn);

// The messages of the spreadsheet export that are not the run-time library's.
inline constexpr const char* kMessageTableurIllisible = "The spreadsheet file could not be read: ";
inline constexpr const char* kMessageTableurMacros = "The template contains macros and cannot be used.";
