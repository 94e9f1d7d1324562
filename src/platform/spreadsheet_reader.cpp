/*
 * Turns .xlsx, .ods and .xls workbooks into one shape: a list of sheet names and, for one selected
 * sheet at a time, a map of its non-empty cells. Open picks the format from the content and fills
 * the package, the names and, for .xlsx, the sheet part names and shared strings. SelectSheet then
 * builds the cell map by the path of that format, and Cell and ForEachCell read from that map. The
 * calls therefore go in that order; a failed selection leaves no sheet selected and a message in
 * f_erreur.
 */
#include "platform/spreadsheet_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "platform/package_xml.h"
#include "platform/spreadsheet_reader_xls.h"
#include "platform/zip_package.h"

// What Open keeps for later SelectSheet calls. One format is in use at a time: estXls with
// feuillesXls, a non-empty tablesOds, or else the zip, whose sheet parts are parsed on selection.
struct TSpreadsheetReader::Paquet {
  TZipPackage zip;
  // An old-style workbook, read whole by its isolated reader.
  bool estXls = false;
  std::vector<t_feuilleXls> feuillesXls;
  // An OpenDocument spreadsheet keeps every sheet in its content part.
  pugi::xml_document contenuOds;
  // Handles into contenuOds, valid as long as that document lives. Their index is the sheet's
  // index in f_feuilles, and SelectSheet takes a non-empty list as the sign of an .ods.
  std::vector<pugi::xml_node> tablesOds;
};

// The map sorts by row, then column, which gives ForEachCell its order. Empty cells are not
// stored, and a second cell at the same position replaces the first.
struct TSpreadsheetReader::Cellules {
  std::map<std::pair<int32_t, int32_t>, TSpreadsheetCell> valeurs;  // (row, column)
};

namespace {

constexpr const char* kPartieClasseur = "xl/workbook.xml";
constexpr const char* kRelationsClasseur = "xl/_rels/workbook.xml.rels";
constexpr const char* kChainesParDefaut = "xl/sharedStrings.xml";
constexpr const char* kContenuOds = "content.xml";
// The largest row and column a workbook may address.
constexpr int32_t kLigneMax = 1048576;
// 16384 is column XFD: 24 * 676 + 6 * 26 + 4.
constexpr int32_t kColonneMax = 16384;
// Repeated cells of an OpenDocument sheet are kept one by one: a cap on how many.
constexpr size_t kCellulesOdsMax = 1000000;

// The first bytes of a compound file, the container of .xls workbooks.
constexpr unsigned char kSignatureCfbf[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

using package_xml::attribut;
using package_xml::enfant;
using package_xml::estNomLocal;

bool lireXml(const TZipPackage& p_zip, const std::string& p_nom, pugi::xml_document& pv_doc, std::string& pv_erreur) {
  return package_xml::lireXml(p_zip, p_nom, TSpreadsheetReader::kTaillePartieMax, pv_doc, pv_erreur);
}

// A relationship target resolved against the folder of its source part; empty when it
// leaves the package.
std::string resoudreCible(const std::string& p_dossier, const std::string& p_cible) {
  // A leading "/" counts from the package root, so the folder is dropped: "/xl/a.xml" gives
  // "xl/a.xml".
  std::string chemin = !p_cible.empty() && p_cible[0] == '/' ? p_cible.substr(1) : p_dossier + p_cible;
  std::string res;
  size_t debut = 0;
  std::vector<std::string> morceaux;
  // The last segment has no "/" after it: fin is then clamped to the size, and debut passes the
  // size and ends the loop.
  while (debut <= chemin.size()) {
    const size_t fin = std::min(chemin.find('/', debut), chemin.size());
    const std::string m = chemin.substr(debut, fin - debut);
    if (m == "..") {
      // A ".." with nothing left to remove climbs above the root: "xl/../../a" removes "xl", then
      // stops here.
      if (morceaux.empty()) return {};
      morceaux.pop_back();
    } else if (!m.empty() && m != ".") {
      morceaux.push_back(m);
    }
    debut = fin + 1;
  }
  for (const std::string& m : morceaux) res += (res.empty() ? "" : "/") + m;
  return res;
}

// The text of a string item: its own t, or its runs' t (phonetic runs left out).
std::string texteElement(const pugi::xml_node& p_si) {
  std::string t;
  // Direct children are looked at, so text inside any element other than t and r is skipped. Runs
  // are joined in order with nothing between them.
  for (pugi::xml_node c : p_si.children()) {
    if (estNomLocal(c, "t")) t += c.text().get();
    else if (estNomLocal(c, "r")) t += enfant(c, "t").text().get();
  }
  return t;
}

// The value type alone decides the kind: without one the cell stays Empty, whatever it contains,
// and the caller does not store it.
TSpreadsheetCell celluleOds(const pugi::xml_node& c) {
  TSpreadsheetCell cel;
  const std::string type = attribut(c, "value-type").as_string();
  if (type == "float" || type == "percentage" || type == "currency") {
    const char* v = attribut(c, "value").as_string();
    const char* fin = v + std::strlen(v);
    const auto r = std::from_chars(v, fin, cel.number);
    // The number must use up the whole attribute: "12.5" is a Number, while "12abc" or a missing
    // value becomes an Error that keeps the raw text.
    cel.kind = r.ec == std::errc() && r.ptr == fin ? TSpreadsheetCell::Number : TSpreadsheetCell::Error;
    if (cel.kind == TSpreadsheetCell::Error) cel.text = v;
  } else if (type == "boolean") {
    cel.kind = TSpreadsheetCell::Boolean;
    cel.number = std::strcmp(attribut(c, "boolean-value").as_string(), "true") == 0 ? 1 : 0;
  } else if (!type.empty()) {
    // Strings land here, and so do dates, times and other types: they are read as the text of
    // their paragraphs, one line each.
    cel.kind = TSpreadsheetCell::Text;
    bool premier = true;
    for (pugi::xml_node p : c.children())
      if (estNomLocal(p, "p")) {
        if (!premier) cel.text += '\n';
        package_xml::texteParagrapheOds(p, cel.text);
        premier = false;
      }
  }
  return cel;
}

}  // namespace

bool SpreadsheetIsLegacyWorkbook(const std::string& p_fileName) {
  std::ifstream f(p_fileName, std::ios::binary);
  char tete[sizeof kSignatureCfbf] = {};
  // A file that cannot be opened or is shorter than the signature fails the read and counts as not
  // legacy.
  return f.read(tete, sizeof tete) && std::memcmp(tete, kSignatureCfbf, sizeof tete) == 0;
}

bool SpreadsheetAddressToRowColumn(const std::string& p_address, int32_t& pv_row, int32_t& pv_column) {
  size_t i = 0;
  int64_t colonne = 0, ligne = 0;
  auto lettre = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  while (i < p_address.size() && lettre(p_address[i])) {
    // Letters are digits from 1 to 26 in base 26, and clearing bit 0x20 makes them upper case:
    // "ab" gives 1, then 1 * 26 + 2 = 28.
    colonne = colonne * 26 + ((p_address[i] & ~0x20) - 'A' + 1);
    // Tested after each letter, as the row is after each digit, so a long run of characters cannot
    // overflow the total.
    if (colonne > kColonneMax) return false;
    ++i;
  }
  const size_t debutLigne = i;
  while (i < p_address.size() && p_address[i] >= '0' && p_address[i] <= '9') {
    ligne = ligne * 10 + (p_address[i] - '0');
    if (ligne > kLigneMax) return false;
    ++i;
  }
  // At least one letter, then at least one digit, then the end: "12", "A", "A1B" and "A0" are
  // refused. The outputs are written after this test, so a refused address leaves the caller's
  // values as they were.
  if (debutLigne == 0 || i == debutLigne || i != p_address.size() || ligne < 1) return false;
  pv_row = int32_t(ligne);
  pv_column = int32_t(colonne);
  return true;
}

// Defined here, where Paquet and Cellules are complete types, because the unique_ptr members need
// that to delete them.
TSpreadsheetReader::TSpreadsheetReader() = default;
TSpreadsheetReader::~TSpreadsheetReader() = default;

// Leaves f_erreur alone, so the last message outlives a Close; Open clears it itself.
void TSpreadsheetReader::Close() {
  f_paquet.reset();
  f_cellules.reset();
  f_feuilles.clear();
  f_ciblesFeuilles.clear();
  f_chaines.clear();
}

// Each format's path sets f_paquet as its last step, so after a failed Open there is no package
// and SelectSheet refuses every index.
bool TSpreadsheetReader::Open(const std::string& p_fileName) {
  Close();
  f_erreur.clear();
  if (SpreadsheetIsLegacyWorkbook(p_fileName)) return ouvrirXls(p_fileName);
  auto paquet = std::make_unique<Paquet>();
  if (!paquet->zip.Open(p_fileName, f_erreur)) return false;
  // The .xlsx workbook part has priority: content.xml counts only when that part is absent. A
  // package with neither goes on to the .xlsx path below.
  if (!paquet->zip.Contains(kPartieClasseur) && paquet->zip.Contains(kContenuOds)) {
    if (!lireXml(paquet->zip, kContenuOds, paquet->contenuOds, f_erreur)) return false;
    const pugi::xml_node tableur =
        enfant(enfant(enfant(paquet->contenuOds, "document-content"), "body"), "spreadsheet");
    for (pugi::xml_node t : tableur.children())
      if (estNomLocal(t, "table")) {
        // Both lists grow together, so one index serves for the name and the table.
        paquet->tablesOds.push_back(t);
        f_feuilles.push_back(attribut(t, "name").as_string());
      }
    if (f_feuilles.empty()) {
      f_erreur = "the workbook has no sheet";
      return false;
    }
    // Moving the pointer does not move the document, so the nodes in tablesOds stay valid.
    f_paquet = std::move(paquet);
    return true;
  }

  pugi::xml_document classeur, relations;
  if (!lireXml(paquet->zip, kPartieClasseur, classeur, f_erreur)) return false;
  std::map<std::string, std::string> cibles;  // relationship id → part name
  std::string partieChaines;
  // Without this part the sheets are still listed but get no target, and SelectSheet reports that
  // for each one.
  if (paquet->zip.Contains(kRelationsClasseur)) {
    if (!lireXml(paquet->zip, kRelationsClasseur, relations, f_erreur)) return false;
    for (pugi::xml_node r : enfant(relations, "Relationships").children()) {
      if (!estNomLocal(r, "Relationship")) continue;
      // External targets (links to other files or sites) are never followed.
      if (std::strcmp(r.attribute("TargetMode").as_string(), "External") == 0) continue;
      // Targets are relative to the workbook's folder: "worksheets/sheet1.xml" becomes
      // "xl/worksheets/sheet1.xml".
      const std::string cible = resoudreCible("xl/", r.attribute("Target").as_string());
      if (cible.empty()) continue;
      cibles[r.attribute("Id").as_string()] = cible;
      const std::string type = r.attribute("Type").as_string();
      // The 14 characters of the suffix are compared because the start of the type URI differs
      // between the transitional and strict forms of the format.
      if (type.size() >= 14 && type.compare(type.size() - 14, 14, "/sharedStrings") == 0) partieChaines = cible;
    }
  }
  if (partieChaines.empty() && paquet->zip.Contains(kChainesParDefaut)) partieChaines = kChainesParDefaut;

  for (pugi::xml_node s : enfant(enfant(classeur, "workbook"), "sheets").children()) {
    if (!estNomLocal(s, "sheet")) continue;
    const auto it = cibles.find(attribut(s, "id").as_string());
    f_feuilles.push_back(s.attribute("name").as_string());
    // An unknown id still adds an empty entry, which keeps this list in step with f_feuilles.
    f_ciblesFeuilles.push_back(it == cibles.end() ? std::string() : it->second);
  }
  if (f_feuilles.empty()) {
    f_erreur = "the workbook has no sheet";
    return false;
  }
  if (!partieChaines.empty()) {
    pugi::xml_document chaines;
    if (!lireXml(paquet->zip, partieChaines, chaines, f_erreur)) return false;
    // Empty items are kept too: cells refer to a string by its position, so skipping one would
    // shift all those after it.
    for (pugi::xml_node si : enfant(chaines, "sst").children())
      if (estNomLocal(si, "si")) f_chaines.push_back(texteElement(si));
  }
  f_paquet = std::move(paquet);
  return true;
}

// The whole workbook is decoded here, cells included, so selecting a sheet later does not go back
// to the file. f_ciblesFeuilles stays empty for this format.
bool TSpreadsheetReader::ouvrirXls(const std::string& p_fileName) {
  auto paquet = std::make_unique<Paquet>();
  paquet->estXls = true;
  if (!LireClasseurXlsIsole(p_fileName, paquet->feuillesXls, f_erreur)) return false;
  for (const t_feuilleXls& f : paquet->feuillesXls) f_feuilles.push_back(f.nom);
  f_paquet = std::move(paquet);
  return true;
}

bool TSpreadsheetReader::selectionnerFeuilleXls(int32_t p_index) {
  const t_feuilleXls& feuille = f_paquet->feuillesXls[size_t(p_index)];
  // The flag belongs to one sheet, so an unreadable sheet does not stop the others from being
  // selected.
  if (!feuille.lisible) {
    f_erreur = "the sheet \"" + feuille.nom + "\" cannot be read";
    return false;
  }
  auto cellules = std::make_unique<Cellules>();
  // Copied rather than moved, so the same sheet can be selected again.
  cellules->valeurs = feuille.cellules;
  f_cellules = std::move(cellules);
  return true;
}

bool TSpreadsheetReader::SelectSheet(int32_t p_index) {
  // Dropped before any test, so after a failure Cell answers Empty instead of giving values of the
  // sheet selected before.
  f_cellules.reset();
  if (!f_paquet || p_index < 0 || p_index >= int32_t(f_feuilles.size())) {
    f_erreur = "no such sheet";
    return false;
  }
  // These two formats must branch off before f_ciblesFeuilles is indexed, since it is filled for
  // .xlsx alone.
  if (f_paquet->estXls) return selectionnerFeuilleXls(p_index);
  if (!f_paquet->tablesOds.empty()) return selectionnerFeuilleOds(p_index);
  const std::string& partie = f_ciblesFeuilles[size_t(p_index)];
  if (partie.empty()) {
    f_erreur = "the sheet \"" + f_feuilles[size_t(p_index)] + "\" has no part in the package";
    return false;
  }
  pugi::xml_document feuille;
  if (!lireXml(f_paquet->zip, partie, feuille, f_erreur)) return false;
  auto cellules = std::make_unique<Cellules>();
  int32_t ligneCourante = 0;
  for (pugi::xml_node rang : enfant(enfant(feuille, "worksheet"), "sheetData").children()) {
    if (!estNomLocal(rang, "row")) continue;
    // The row number is optional: a row without one follows the row before it, so after r="5" it
    // is row 6.
    ligneCourante = rang.attribute("r") ? rang.attribute("r").as_int() : ligneCourante + 1;
    int32_t colonneCourante = 0;
    for (pugi::xml_node c : rang.children()) {
      if (!estNomLocal(c, "c")) continue;
      // A cell without an address takes the next column: after "C2" it is column 4. When there is
      // an address, it sets both the row and the column.
      int32_t ligne = ligneCourante, colonne = colonneCourante + 1;
      if (c.attribute("r") && !SpreadsheetAddressToRowColumn(c.attribute("r").as_string(), ligne, colonne)) {
        f_erreur = std::string("bad cell address ") + c.attribute("r").as_string();
        return false;
      }
      colonneCourante = colonne;
      const std::string type = c.attribute("t") ? c.attribute("t").as_string() : "n";
      const char* v = enfant(c, "v").text().get();
      TSpreadsheetCell cel;
      if (type == "s") {
        const char* fin = v + std::strlen(v);
        long i = -1;
        const auto r = std::from_chars(v, fin, i);
        // The index must be a whole number inside the table: with 3 strings, "0" to "2" pass,
        // while "3", "1x" and an empty value fail the whole sheet.
        if (r.ec != std::errc() || r.ptr != fin || i < 0 || size_t(i) >= f_chaines.size()) {
          f_erreur = "cell " + std::to_string(ligne) + ":" + std::to_string(colonne) + " names a missing shared string";
          return false;
        }
        cel.kind = TSpreadsheetCell::Text;
        cel.text = f_chaines[size_t(i)];
      } else if (type == "inlineStr") {
        cel.kind = TSpreadsheetCell::Text;
        cel.text = texteElement(enfant(c, "is"));
      } else if (type == "str") {
        cel.kind = TSpreadsheetCell::Text;
        cel.text = v;
      } else if (type == "b") {
        cel.kind = TSpreadsheetCell::Boolean;
        cel.number = std::strcmp(v, "1") == 0 ? 1 : 0;
      } else if (type == "e") {
        cel.kind = TSpreadsheetCell::Error;
        cel.text = v;
      } else if (*v != '\0') {
        // Numbers are stored with "." whatever the locale.
        const char* fin = v + std::strlen(v);
        const auto r = std::from_chars(v, fin, cel.number);
        cel.kind = r.ec == std::errc() && r.ptr == fin ? TSpreadsheetCell::Number : TSpreadsheetCell::Error;
        if (cel.kind == TSpreadsheetCell::Error) cel.text = v;
      }
      // A cell with formatting but no value stays Empty and is left out; an empty string is Text
      // and is kept.
      if (cel.kind != TSpreadsheetCell::Empty) cellules->valeurs[{ligne, colonne}] = std::move(cel);
    }
  }
  f_cellules = std::move(cellules);
  return true;
}

// The cells are placed by counting, not by address: the rows are first collected in document
// order, then walked with 0-based positions that advance by the repeat counts.
bool TSpreadsheetReader::selectionnerFeuilleOds(int32_t p_index) {
  auto cellules = std::make_unique<Cellules>();
  int64_t ligne = 0;
  // Rows sit in the table itself or in row groups and header rows.
  std::vector<pugi::xml_node> rangs;
  // The lambda receives itself as soi, because a lambda held in an auto variable cannot name
  // itself in its own body.
  const auto collecter = [&](const auto& soi, const pugi::xml_node& n, int32_t p_profondeur) -> void {
    if (p_profondeur > package_xml::kProfondeurMaxOds) return;
    for (pugi::xml_node c : n.children()) {
      if (estNomLocal(c, "table-row")) rangs.push_back(c);
      else if (estNomLocal(c, "table-row-group") || estNomLocal(c, "table-header-rows") || estNomLocal(c, "table-rows"))
        soi(soi, c, p_profondeur + 1);
    }
  };
  collecter(collecter, f_paquet->tablesOds[size_t(p_index)], 0);
  for (const pugi::xml_node& rang : rangs) {
    // A missing count reads as 1, and zero or a negative one is raised to 1, so the position moves
    // on with every row; the same holds for columns below.
    const int64_t repetitionsLignes = std::max(1, attribut(rang, "number-rows-repeated").as_int(1));
    int64_t colonne = 0;
    for (pugi::xml_node c : rang.children()) {
      // Cells covered by a merge still take up columns, so they must be counted or the cells after
      // them would shift left.
      if (!estNomLocal(c, "table-cell") && !estNomLocal(c, "covered-table-cell")) continue;
      const int64_t repetitionsColonnes = std::max(1, attribut(c, "number-columns-repeated").as_int(1));
      const TSpreadsheetCell cel = celluleOds(c);
      // Blank cells just move the position, so a filler row repeated a million times costs
      // nothing.
      if (cel.kind != TSpreadsheetCell::Empty) {
        // At ligne 4 and colonne 2, a cell repeated 3 times in a row repeated twice fills rows 5
        // and 6, columns 3 to 5. Repeats past the sheet limits are cut off.
        for (int64_t dl = 0; dl < repetitionsLignes && ligne + dl < kLigneMax; ++dl)
          for (int64_t dc = 0; dc < repetitionsColonnes && colonne + dc < kColonneMax; ++dc) {
            // Tested before each insertion. SelectSheet has already cleared f_cellules, so giving
            // up here leaves no partial sheet behind.
            if (cellules->valeurs.size() >= kCellulesOdsMax) {
              f_erreur = "too many cells in the sheet";
              return false;
            }
            cellules->valeurs[{int32_t(ligne + dl + 1), int32_t(colonne + dc + 1)}] = cel;
          }
      }
      colonne += repetitionsColonnes;
    }
    ligne += repetitionsLignes;
  }
  f_cellules = std::move(cellules);
  return true;
}

TSpreadsheetCell TSpreadsheetReader::Cell(int32_t p_row, int32_t p_column) const {
  if (!f_cellules) return {};
  const auto it = f_cellules->valeurs.find({p_row, p_column});
  return it == f_cellules->valeurs.end() ? TSpreadsheetCell{} : it->second;
}

TSpreadsheetCell TSpreadsheetReader::Cell(const std::string& p_address) const {
  int32_t ligne = 0, colonne = 0;
  if (!SpreadsheetAddressToRowColumn(p_address, ligne, colonne)) return {};
  return Cell(ligne, colonne);
}

// The visitor runs while the map is being walked, so it must not call Open, Close or SelectSheet
// on this reader, which would destroy the map under the loop.
void TSpreadsheetReader::ForEachCell(
    const std::function<void(int32_t p_row, int32_t p_column, const TSpreadsheetCell&)>& p_visit) const {
  if (!f_cellules) return;
  for (const auto& [position, cellule] : f_cellules->valeurs) p_visit(position.first, position.second, cellule);
}
