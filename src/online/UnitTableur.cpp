/*
 * Fills the fields and cells of a spreadsheet or CSV table held in memory, then writes the result
 * to disk. create picks the back end and loads or starts the document, setValue and getValue work
 * on it, and Destroy saves and releases it. Spreadsheet targets become 0-based sheet, row and
 * column positions in resoudre, while CSV targets go through CellRefToPosition. create fills at
 * most one of f_document and f_CSVStringList, and the methods tell the back ends apart by which
 * one is set. f_ActiveSheet is shared by selection, deletion, import and value access; it is
 * 1-based, so it is reduced by one before each use as a document index.
 */
#include "online/UnitTableur.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "config/hote_logiciel.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "platform/atomic_write.h"
#include "platform/dialogs.h"
#include "platform/processes.h"
#include "platform/spreadsheet_document.h"
#include "platform/spreadsheet_reader.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

namespace {

constexpr const char* kMessageTypeInconnu = "err : unknown document type ";
constexpr const char* kMessageSelectionFeuille = "Error worksheet selection";

// Works byte by byte. The cast to uint8_t matters: a negative char passed to toupper is undefined
// behaviour.
std::string majuscules(std::string s) {
  for (char& c : s) c = char(std::toupper(uint8_t(c)));
  return s;
}

std::string messageChampIntrouvable(const std::string& p_champ) { return "Error: field \"" + p_champ + "\" not found."; }

// An old-style .xls template: the values of its first sheet, read in process, become a
// one-sheet document of the target's format. Its named fields and formats do not come
// along (the reader sees values only).
TSpreadsheetDocument::Resultat ChargerPremiereFeuilleXls(const std::string& p_fichier, TSpreadsheetDocument& pv_source) {
  TSpreadsheetReader lecteur;
  // A file that does not open and a workbook without a first sheet give the same result, and
  // pv_source is not touched in either case.
  if (!lecteur.Open(p_fichier) || !lecteur.SelectSheet(0)) return TSpreadsheetDocument::Illisible;
  pv_source.Nouveau();
  pv_source.RenommerFeuille(0, lecteur.SheetNames()[0]);
  lecteur.ForEachCell([&](int32_t p_ligne, int32_t p_colonne, const TSpreadsheetCell& p_cellule) {
    // The reader counts rows and columns from 1, so a position equal to the maximum still fits.
    // Cells beyond the document's limits are dropped and the rest are kept.
    if (p_ligne > TSpreadsheetDocument::kLignesMax || p_colonne > TSpreadsheetDocument::kColonnesMax) return;
    // Only cells that were numbers or booleans may become numbers again. A text cell holding "007"
    // is passed on as text and keeps its zeros.
    const bool nombre = p_cellule.kind == TSpreadsheetCell::Number || p_cellule.kind == TSpreadsheetCell::Boolean;
    pv_source.EcrireTexte(0, p_ligne - 1, p_colonne - 1, nombre ? FormatGeneral(p_cellule.number) : p_cellule.text,
                          /*p_nombreSiPossible=*/nombre);
  });
  return TSpreadsheetDocument::Ouvert;
}

// Cuts every byte up to the space character at both ends, so tabs and line ends go too. A text of
// blanks only gives an empty string.
std::string trim(const std::string& s) {
  size_t d = 0, f = s.size();
  while (d < f && uint8_t(s[d]) <= ' ') ++d;
  while (f > d && uint8_t(s[f - 1]) <= ' ') --f;
  return s.substr(d, f - d);
}

// Splits a CSV line into trimmed fields. There is always at least one field, and a trailing
// separator adds an empty one: "a; b;" cut at ";" gives "a", "b" and "".
std::vector<std::string> decouper(const std::string& p_ligne, const std::string& p_sep) {
  std::vector<std::string> champs;
  // An empty separator would be found at every position without moving debut forward, so the loop
  // below would never end. The whole line is one field instead.
  if (p_sep.empty()) {
    champs.push_back(trim(p_ligne));
    return champs;
  }
  size_t debut = 0;
  for (size_t p = p_ligne.find(p_sep); p != std::string::npos; p = p_ligne.find(p_sep, debut)) {
    champs.push_back(trim(p_ligne.substr(debut, p - debut)));
    debut = p + p_sep.size();
  }
  champs.push_back(trim(p_ligne.substr(debut)));
  return champs;
}

// A TColor (0x00BBGGRR) as 0xRRGGBB.
uint32_t couleurRgb(int32_t p_couleur) {
  // Pure red, 0x0000FF as a TColor, becomes 0xFF0000; the green byte stays in place.
  const uint32_t c = uint32_t(p_couleur);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// "$A$1" or "A1" (a range's first cell) as 0-based row and column.
bool adresseSimple(std::string p_ref, int32_t& pv_ligne, int32_t& pv_colonne) {
  // Without a ":" find returns npos and substr keeps the whole text.
  p_ref = p_ref.substr(0, p_ref.find(':'));
  p_ref.erase(std::remove(p_ref.begin(), p_ref.end(), '$'), p_ref.end());
  if (!SpreadsheetAddressToRowColumn(p_ref, pv_ligne, pv_colonne)) return false;
  // The address parser counts from 1 and the document from 0: "$B$4" ends as row 3, column 1.
  --pv_ligne;
  --pv_colonne;
  return true;
}

// A sheet name as written before "!" or "." in a reference, quotes removed.
std::string nomFeuilleDeReference(std::string p_texte) {
  // OpenDocument references may mark the sheet as absolute, as in "$Sheet1.A1"; the mark is not
  // part of the name.
  if (!p_texte.empty() && p_texte[0] == '$') p_texte.erase(0, 1);
  if (p_texte.size() >= 2 && p_texte.front() == '\'' && p_texte.back() == '\'') {
    std::string s;
    // Walks between the outer quotes; a doubled quote inside stands for one, so 'L''atelier' gives
    // L'atelier.
    for (size_t i = 1; i + 1 < p_texte.size(); ++i) {
      s += p_texte[i];
      if (p_texte[i] == '\'' && p_texte[i + 1] == '\'') ++i;
    }
    return s;
  }
  return p_texte;
}

}  // namespace

// Only the last extension counts, in any letter case: "report.csv.ODS" is an OpenDocument file. A
// name without a dot falls to the xlsx back end.
int32_t GetTypeFichierTableur(const std::string& p_fileName) {
  // The text from the last "." of the name, as for ".csv" alone.
  const std::string nom = std::filesystem::path(p_fileName).filename().string();
  std::string extension = nom.rfind('.') == std::string::npos ? std::string() : nom.substr(nom.rfind('.'));
  for (char& c : extension) c = char(std::tolower(uint8_t(c)));
  if (extension == ".ods") return t_Tableur::kTypeLibreOffice;
  if (extension == ".csv") return t_Tableur::kTypeCSV;
  return t_Tableur::kTypeExcel;
}

std::string FileNameToURL(const std::string& p_fileName) {
  std::string s = p_fileName;
  std::replace(s.begin(), s.end(), '\\', '/');
  // Only this copy of the first eight characters is lowered for the comparison, so the returned
  // address keeps its own letter case.
  std::string debut = s.substr(0, 8);
  for (char& c : debut) c = char(std::tolower(uint8_t(c)));
  if (debut == "file:///") return s;
  // An absolute path here starts with its own "/", which the prefix already holds.
  if (!s.empty() && s[0] == '/') s.erase(0, 1);
  return "file:///" + s;
}

void CellRefToPosition(const std::string& p_ref, int32_t& pv_colonne, int32_t& pv_ligne) {
  std::string colonne, ligne;
  // Digits go to the row and everything else to the column, wherever they stand. Row 0 gives -1,
  // which the callers that write or read CSV cells test for.
  for (char c : p_ref) (c >= '0' && c <= '9' ? ligne : colonne) += c;
  pv_colonne = LettresColonneToNumero(colonne) - 1;
  pv_ligne = StrToInt(ligne) - 1;
}

std::string ParseCellReference(const std::string& p_ref, bool p_nextRow, bool p_nextColumn) {
  // The whole reference is put in capitals, sheet name included: "=Sheet1!$B$4" moved one row down
  // gives "=SHEET1!$B$5". The result still finds its sheet in an xlsx document because
  // indexFeuille ignores case there.
  std::string ref = majuscules(p_ref);
  std::string prefixeFeuille;
  // A sheet prefix is split off only when the reference starts with "=". The last "!" is the
  // separator, since a quoted sheet name may hold one itself.
  if (!ref.empty() && ref[0] == '=' && ref.find('!') != std::string::npos) {
    const size_t p = ref.rfind('!');
    prefixeFeuille = ref.substr(0, p + 1);
    ref = ref.substr(p + 1);
  }
  const bool colonneAbsolue = !ref.empty() && ref[0] == '$';
  if (colonneAbsolue) ref.erase(0, 1);
  size_t i = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') ++i;
  std::string lettres = ref.substr(0, i), reste = ref.substr(i);
  const bool ligneAbsolue = !reste.empty() && reste[0] == '$';
  if (ligneAbsolue) reste.erase(0, 1);
  const int32_t ligne = StrToInt(reste) + (p_nextRow ? 1 : 0);
  // Going through the column number handles the carry: one to the right of Z is AA.
  const int32_t colonne = LettresColonneToNumero(lettres) + (p_nextColumn ? 1 : 0);
  return prefixeFeuille + (colonneAbsolue ? "$" : "") + NumeroToLettresColonne(colonne) + (ligneAbsolue ? "$" : "") +
         std::to_string(ligne);
}

// Constructor and destructor are defined here because the header only declares
// TSpreadsheetDocument and TStringList, and unique_ptr needs the complete types to delete them.
t_Tableur::t_Tableur() = default;

t_Tableur::~t_Tableur() {
  // An exception leaving a destructor would end the program, so it stops here as a message.
  try {
    Destroy();
  } catch (const std::exception& e) {
    HoteLogiciel().Informer(e.what());
  }
}

// Starts again from a clean state, so one object can serve several exports. A document still held
// is dropped without being saved; call Destroy first to keep it.
void t_Tableur::create(const std::string& p_fileName, int32_t p_typeFichier, bool /*p_exportInOpenedFile*/,
                       const std::string& /*p_workBookName*/, const std::string& p_CSVSep) {
  f_NomFichier = p_fileName;
  f_typeFichier = p_typeFichier;
  f_CSVSep = p_CSVSep;
  f_document.reset();
  f_CSVStringList.reset();
  f_ActiveSheet = 0;
  f_detruit = false;
  f_enregistrable = true;
  f_fichierEnregistre.clear();
  std::error_code ec;
  // An empty name, a folder or a missing file all lead to a new document. With the error code
  // is_regular_file does not throw.
  const bool existe = !f_NomFichier.empty() && std::filesystem::is_regular_file(f_NomFichier, ec);
  switch (p_typeFichier) {
    case kTypeExcel:
    case kTypeLibreOffice: {
      f_document = std::make_unique<TSpreadsheetDocument>(p_typeFichier == kTypeExcel ? TSpreadsheetDocument::Xlsx
                                                                                      : TSpreadsheetDocument::Ods);
      if (!existe) break;
      const TSpreadsheetDocument::Resultat r = f_document->Charger(f_NomFichier);
      if (r == TSpreadsheetDocument::Ouvert) break;
      // The file stays as it is: the export goes on in a new document that is not saved over it.
      f_enregistrable = false;
      HoteLogiciel().Informer(r == TSpreadsheetDocument::AvecMacros ? std::string(kMessageTableurMacros)
                                                                    : kMessageTableurIllisible + f_NomFichier);
      break;
    }
    case kTypeCSV: {
      f_CSVStringList = std::make_unique<TStringList>();
      if (!existe) break;
      // Binary mode passes the bytes on unchanged; SetTextFromBytes turns them into text.
      std::ifstream f(f_NomFichier, std::ios::binary);
      const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      f_CSVStringList->SetTextFromBytes(octets);
      break;
    }
    default:
      // Neither document is created for an unknown type, so later value calls report it and
      // Destroy writes nothing.
      HoteLogiciel().Informer("err");
  }
}

void t_Tableur::Destroy() {
  if (f_detruit) return;
  // Set before saving, so that a second call, or the destructor after an explicit Destroy, does
  // not write the file again, even when the first attempt failed.
  f_detruit = true;
  try {
    enregistrer();
  } catch (const std::exception& e) {
    // The old file is left as it was; the user is told why the export was not saved.
    HoteLogiciel().Informer(e.what());
  }
  // f_fichierEnregistre is kept, as OpenWithDesktop needs it once the document is gone.
  f_document.reset();
  f_CSVStringList.reset();
  f_ActiveSheet = 0;
}

void t_Tableur::enregistrer() {
  if (f_CSVStringList && !f_NomFichier.empty()) {
    std::error_code ec;
    const std::filesystem::path dossier = std::filesystem::path(f_NomFichier).parent_path();
    // An empty parent means the current folder. A missing folder is created; if that fails,
    // nothing is written and f_fichierEnregistre stays empty.
    if (dossier.empty() || std::filesystem::is_directory(dossier, ec) || std::filesystem::create_directories(dossier, ec)) {
      SaveBytesAtomically(f_NomFichier, Utf8ToCp1252(f_CSVStringList->Text()));
      // Recorded only after the write has returned. A write that throws leaves the name empty, and
      // OpenWithDesktop then answers false.
      f_fichierEnregistre = f_NomFichier;
    }
  }
  // f_enregistrable is false when create could not load the existing file; writing now would
  // replace the user's template with a document that never held its content.
  if (f_document && f_enregistrable) {
    std::string fichier = f_NomFichier;
    if (fichier.empty()) {
      // A new file of the temporary folder, never one that exists.
      std::error_code ec;
      const std::filesystem::path dossier = std::filesystem::temp_directory_path(ec);
      const std::string extension = f_document->format() == TSpreadsheetDocument::Xlsx ? ".xlsx" : ".ods";
      // The first pass tries the plain name, the next ones add a number from 2 on: "Spreadsheet
      // export.xlsx", then "Spreadsheet export 2.xlsx".
      for (int n = 1; fichier.empty() || std::filesystem::exists(fichier, ec); ++n)
        fichier = (dossier / ("Spreadsheet export" + (n > 1 ? " " + std::to_string(n) : std::string()) + extension))
                      .string();
    }
    // The document is built in memory first, so a failure here has not touched the target file.
    std::string octets;
    if (!f_document->Enregistrer(octets)) {
      HoteLogiciel().Informer("Cannot create file " + fichier);
    } else {
      SaveBytesAtomically(fichier, octets);
      f_fichierEnregistre = fichier;
    }
  }
}

bool t_Tableur::OpenWithDesktop() const {
  if (f_fichierEnregistre.empty()) return false;
  std::error_code ec;
  const std::filesystem::path fichier = std::filesystem::absolute(f_fichierEnregistre, ec);
  // The opener would start an executable file itself rather than hand it to a program.
  const auto droits = std::filesystem::status(fichier, ec).permissions();
  using std::filesystem::perms;
  // One execute bit, for owner, group or others, is enough to refuse, and so is a status that
  // cannot be read.
  if (ec || (droits & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none) return false;
  return ExecuterEtAttendre(fichier.string(), "", /*attendre=*/false, 0) != 0;
}

// A CSV table counts as one sheet; an unknown type has none.
int32_t t_Tableur::GetSheetsCount() const {
  if (estDocument()) return f_document->NombreFeuilles();
  return f_typeFichier == kTypeCSV ? 1 : 0;
}

// The index is 1-based. One out of range is ignored without a message and the former selection
// stays. For CSV there is nothing to select.
void t_Tableur::selectWorksheetByIndex(int32_t p_index) {
  if (estDocument()) {
    if (p_index >= 1 && p_index <= f_document->NombreFeuilles()) f_ActiveSheet = p_index;
  } else if (f_typeFichier != kTypeCSV) {
    HoteLogiciel().Informer(kMessageSelectionFeuille);
  }
}

// Returns a 1-based index, 0 when no sheet has the name. f_document must be set; the callers check
// that first.
int32_t t_Tableur::indexFeuille(const std::string& p_name) const {
  for (int32_t i = 0; i < f_document->NombreFeuilles(); ++i) {
    const std::string nom = f_document->NomFeuille(i);
    // The xlsx programs find sheets whatever the case; the OpenDocument one does not.
    if (f_document->format() == TSpreadsheetDocument::Xlsx ? majuscules(nom) == majuscules(p_name) : nom == p_name)
      return i + 1;
  }
  return 0;
}

bool t_Tableur::selectWorksheetByName(const std::string& p_name) {
  if (estDocument()) {
    const int32_t i = indexFeuille(p_name);
    // The former selection stays when the name is unknown.
    if (i == 0) return false;
    f_ActiveSheet = i;
    return true;
  }
  if (f_typeFichier != kTypeCSV) HoteLogiciel().Informer(kMessageSelectionFeuille);
  return true;
}

// An empty name keeps the current sheet and falls back on the first one only when none is
// selected. An unknown name leaves the selection as it was.
void t_Tableur::selectTargetWorksheet(const std::string& p_name) {
  if (!p_name.empty()) selectWorksheetByName(p_name);
  else if (f_ActiveSheet == 0) selectWorksheetByIndex(1);
}

// p_index is the 1-based position of the sheet just removed. With sheet 3 active, removing sheet 1
// makes it 2; removing the active sheet itself leaves none selected.
void t_Tableur::apresSuppression(int32_t p_index) {
  if (f_ActiveSheet == p_index) f_ActiveSheet = 0;
  else if (f_ActiveSheet > p_index) --f_ActiveSheet;
}

void t_Tableur::DeleteAllSheetsExceptFirst() {
  if (estDocument()) {
    while (f_document->NombreFeuilles() > 1) {
      f_document->SupprimerFeuille(0);
      apresSuppression(1);
    }
  } else if (f_typeFichier != kTypeCSV) {
    HoteLogiciel().Informer(kMessageSelectionFeuille);
  }
}

void t_Tableur::DeleteSheetByIndex(int32_t p_index) {
  if (estDocument()) {
    // The selection moves even when the deletion is then refused, as for the only sheet of a
    // workbook.
    selectWorksheetByIndex(p_index);
    // A workbook keeps at least one sheet.
    if (p_index < 1 || p_index > f_document->NombreFeuilles() || f_document->NombreFeuilles() == 1) return;
    f_document->SupprimerFeuille(p_index - 1);
    // With none selected, the next value call without a sheet name takes the first sheet.
    f_ActiveSheet = 0;
  } else if (f_typeFichier != kTypeCSV) {
    HoteLogiciel().Informer(kMessageSelectionFeuille);
  }
}

void t_Tableur::RenameActiveWorksheet(const std::string& p_newName) {
  if (estDocument()) {
    if (f_ActiveSheet > 0) f_document->RenommerFeuille(f_ActiveSheet - 1, p_newName);
  } else if (f_typeFichier != kTypeCSV) {
    HoteLogiciel().Informer(kMessageSelectionFeuille);
  }
}

// Ignores case for both formats, unlike indexFeuille, which is exact for OpenDocument. A CSV table
// answers to the name "CSV".
bool t_Tableur::SheetNameExists(const std::string& p_name) const {
  if (estDocument()) {
    for (int32_t i = 0; i < f_document->NombreFeuilles(); ++i)
      if (majuscules(f_document->NomFeuille(i)) == majuscules(p_name)) return true;
    return false;
  }
  return f_typeFichier == kTypeCSV && majuscules(p_name) == "CSV";
}

// Adds "_1", "_2" and so on until the name is free: with "Data" and "data_1" present, "Data" gives
// "Data_2". The loop ends because the document has a finite number of sheets.
std::string t_Tableur::FindUniqueSheetName(const std::string& p_name) const {
  if (!SheetNameExists(p_name)) return p_name;
  for (int32_t i = 1;; ++i)
    if (!SheetNameExists(p_name + "_" + std::to_string(i))) return p_name + "_" + std::to_string(i);
}

void t_Tableur::ImportFirstSheetFromOtherFile(const std::string& p_filename) {
  if (!estDocument()) {
    if (f_typeFichier != kTypeCSV) HoteLogiciel().Informer(kMessageTypeInconnu);
    return;
  }
  // The source gets the target's format, so both sides of the import are documents of the same
  // kind.
  TSpreadsheetDocument source(f_document->format());
  const TSpreadsheetDocument::Resultat r =
      SpreadsheetIsLegacyWorkbook(p_filename) ? ChargerPremiereFeuilleXls(p_filename, source) : source.Charger(p_filename);
  if (r != TSpreadsheetDocument::Ouvert) {
    HoteLogiciel().Informer(r == TSpreadsheetDocument::AvecMacros ? std::string(kMessageTableurMacros)
                                                                  : kMessageTableurIllisible + p_filename);
    return;
  }
  // The name is made unique before the import, and the selection then moves to the last sheet. A
  // failed import leaves the selection alone.
  if (f_document->ImporterPremiereFeuille(source, FindUniqueSheetName(source.NomFeuille(0))))
    f_ActiveSheet = f_document->NombreFeuilles();
}

// Turns a field name into a reference that ParseCellReference can move. CSV fields come back
// unchanged, as does an xlsx field that names no range; an OpenDocument field must end in a cell
// address or ETableurErreur is raised.
std::string t_Tableur::FindCorrespondingField(const std::string& p_field) {
  if (f_typeFichier == kTypeCSV) return p_field;
  if (!estDocument()) {
    HoteLogiciel().Informer(kMessageTypeInconnu);
    return {};
  }
  const int32_t feuille = std::max(f_ActiveSheet, 1) - 1;
  std::string reference;
  if (f_document->format() == TSpreadsheetDocument::Xlsx)
    return f_document->ReferenceNom(feuille, p_field, reference) ? reference : p_field;
  // The OpenDocument answer is the plain reference of the named range or of the cell.
  if (f_document->ReferenceNom(feuille, p_field, reference)) {
    reference = reference.substr(0, reference.find(':'));  // a range: its first cell
    // "$Sheet1.$B$4:.$C$5" was cut to "$Sheet1.$B$4" and becomes "$B$4" here, then "B4" on return.
    // Without a dot, rfind gives npos and adding 1 wraps to 0, which keeps the whole text.
    reference = reference.substr(reference.rfind('.') + 1);
  }
  else reference = p_field.substr(p_field.rfind('.') == std::string::npos ? 0 : p_field.rfind('.') + 1);
  int32_t ligne = 0, colonne = 0;
  if (!adresseSimple(reference, ligne, colonne)) throw ETableurErreur(messageChampIntrouvable(p_field));
  return NumeroToLettresColonne(colonne + 1) + std::to_string(ligne + 1);
}

bool t_Tableur::resoudre(const std::string& p_dest, int32_t& pv_feuille, int32_t& pv_ligne,
                         int32_t& pv_colonne) const {
  // Default sheet when the reference names none; no selection counts as the first sheet.
  pv_feuille = std::max(f_ActiveSheet, 1) - 1;
  std::string ref = p_dest;
  std::string nom;
  // Named fields are looked up first, so a name wins over a cell address spelled the same way.
  if (f_document->ReferenceNom(pv_feuille, ref, nom)) ref = nom;
  if (!ref.empty() && ref[0] == '=') ref.erase(0, 1);
  const bool xlsx = f_document->format() == TSpreadsheetDocument::Xlsx;
  // In xlsx the last "!" ends the sheet name. In OpenDocument it is the last dot before the ":",
  // so that "Sheet1.A1:Sheet1.B2" is cut at its first cell and not inside the second one.
  const size_t separateur = xlsx ? ref.rfind('!') : (ref.find('.') == std::string::npos ? std::string::npos
                                                                                         : ref.rfind('.', ref.find(':')));
  if (separateur != std::string::npos) {
    const int32_t i = indexFeuille(nomFeuilleDeReference(ref.substr(0, separateur)));
    // An unknown sheet fails the whole lookup; falling back on the active sheet would hit the
    // wrong cell.
    if (i == 0) return false;
    pv_feuille = i - 1;
    ref = ref.substr(separateur + 1);
  }
  return adresseSimple(ref, pv_ligne, pv_colonne);
}

void t_Tableur::setValueExcel(const std::string& p_dest, const std::string& p_value, bool p_setFontColor,
                              int32_t p_FontColor) {
  int32_t feuille = 0, ligne = 0, colonne = 0;
  // A target that cannot be found gives a message and the export goes on, whereas
  // setValueLibreOffice raises an exception.
  if (!resoudre(p_dest, feuille, ligne, colonne)) {
    HoteLogiciel().Informer("setValueExcel Error: field \"" + p_dest + "\" not found.");
    return;
  }
  // Like a value typed in, a text that is a number is stored as one.
  f_document->EcrireTexte(feuille, ligne, colonne, p_value, /*p_nombreSiPossible=*/true);
  if (p_setFontColor) f_document->CouleurPolice(feuille, ligne, colonne, couleurRgb(p_FontColor));
}

void t_Tableur::setValueLibreOffice(const std::string& p_dest, const std::string& p_value, bool p_setFontColor,
                                    int32_t p_FontColor) {
  int32_t feuille = 0, ligne = 0, colonne = 0;
  // Despite its name, parNom is also true for a plain address such as "B4", which resoudre accepts
  // as well.
  bool parNom = resoudre(p_dest, feuille, ligne, colonne);
  if (!parNom) {
    // The cell by position, as far as the reference gives one.
    feuille = std::max(f_ActiveSheet, 1) - 1;
    // Raises EConvertError by itself when the text holds no row number; the test below catches
    // positions outside the sheet.
    CellRefToPosition(p_dest, colonne, ligne);
    if (ligne < 0 || colonne < 0 || ligne >= TSpreadsheetDocument::kLignesMax ||
        colonne >= TSpreadsheetDocument::kColonnesMax)
      throw ETableurErreur(messageChampIntrouvable(p_dest));
  }
  // A target found by resoudre receives the value as text; only the fallback by position lets a
  // number be stored as one.
  f_document->EcrireTexte(feuille, ligne, colonne, p_value, /*p_nombreSiPossible=*/!parNom);
  // The program's colours are 0xRRGGBB: red and blue change places.
  if (p_setFontColor) f_document->CouleurPolice(feuille, ligne, colonne, couleurRgb(p_FontColor));
}

// Grows the table as needed, then rebuilds the line from its trimmed fields: with ";" as
// separator, writing "x" to C1 over "a; b" gives "a;b;x". A negative position is ignored.
void t_Tableur::setValueCSV(const std::string& p_dest, const std::string& p_value) {
  int32_t colonne = 0, ligne = 0;
  CellRefToPosition(p_dest, colonne, ligne);
  if (ligne < 0 || colonne < 0) return;
  while (f_CSVStringList->Count() <= ligne) f_CSVStringList->Add("");
  std::vector<std::string> champs = decouper(f_CSVStringList->Strings(ligne), f_CSVSep);
  while (int32_t(champs.size()) <= colonne) champs.emplace_back();
  champs[size_t(colonne)] = p_value;
  std::string texte;
  for (size_t i = 0; i < champs.size(); ++i) texte += (i ? f_CSVSep : "") + champs[i];
  f_CSVStringList->SetStrings(ligne, texte);
}

// Reading below the last line also adds empty lines up to that row, and they are saved with the
// table. A column past the end of the line gives an empty string and adds nothing.
std::string t_Tableur::getValueCSV(const std::string& p_dest) {
  int32_t colonne = 0, ligne = 0;
  CellRefToPosition(p_dest, colonne, ligne);
  if (ligne < 0 || colonne < 0) return {};
  while (f_CSVStringList->Count() <= ligne) f_CSVStringList->Add("");
  const std::vector<std::string> champs = decouper(f_CSVStringList->Strings(ligne), f_CSVSep);
  return colonne < int32_t(champs.size()) ? champs[size_t(colonne)] : std::string();
}

std::string t_Tableur::setValue(const std::string& p_dest, const std::string& p_value,
                                const std::string& p_spreadSheet, const std::string& p_fieldIncIfNonEmpty,
                                bool p_setFontColor, int32_t p_FontColor) {
  selectTargetWorksheet(p_spreadSheet);
  std::string dest = p_dest;
  const std::string increment = majuscules(p_fieldIncIfNonEmpty);
  // "R+" looks downwards and "C+" to the right for the first empty cell: with B4 and B5 filled,
  // "R+" on B4 writes to B6.
  if (increment == "R+" || increment == "C+") {
    try {
      std::string ref = FindCorrespondingField(dest);
      while (!getValue(ref, p_spreadSheet).empty()) ref = ParseCellReference(ref, increment == "R+", increment == "C+");
      // Assigned only once the search has succeeded, so an exception on the way leaves dest as the
      // caller gave it.
      dest = ref;
    } catch (const std::exception&) {
      // The field stays as given.
    }
  }
  if (estDocument()) {
    if (f_document->format() == TSpreadsheetDocument::Xlsx) setValueExcel(dest, p_value, p_setFontColor, p_FontColor);
    else setValueLibreOffice(dest, p_value, p_setFontColor, p_FontColor);
  } else if (f_CSVStringList) {
    setValueCSV(dest, p_value);
  } else {
    HoteLogiciel().Informer(kMessageTypeInconnu);
  }
  // The caller gets the target really used, which differs from p_dest after an "R+" or "C+"
  // search.
  return dest;
}

// Selecting the sheet is a lasting effect: later calls without a sheet name work on it too.
std::string t_Tableur::getValue(const std::string& p_dest, const std::string& p_spreadSheet) {
  selectTargetWorksheet(p_spreadSheet);
  if (f_CSVStringList) return getValueCSV(p_dest);
  if (!estDocument()) {
    HoteLogiciel().Informer(kMessageTypeInconnu);
    return {};
  }
  int32_t feuille = 0, ligne = 0, colonne = 0;
  if (resoudre(p_dest, feuille, ligne, colonne)) return f_document->Texte(feuille, ligne, colonne);
  if (f_document->format() == TSpreadsheetDocument::Xlsx) {
    HoteLogiciel().Informer(messageChampIntrouvable(p_dest));
    return {};
  }
  // Only OpenDocument gets here: the reference is read as a plain position on the active sheet.
  CellRefToPosition(p_dest, colonne, ligne);
  return f_document->Texte(std::max(f_ActiveSheet, 1) - 1, ligne, colonne);
}
