/*
 * Loads the tapes of a catalogue from a text file or a workbook into an owned list, and finds them
 * again by the line shown in a combo box. Both loaders empty the list first, refuse a missing
 * file, and then use a constant table that pairs a line or row number with the float member it
 * fills. The text loader creates the entries from the names line and then fills them all, one
 * property at a time. The workbook loader fills one entry completely, column by column, before
 * adding it. Faults while reading end as one logger line and a false result.
 */
#include "sail/zones/catalogue_tapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "foundation/number_format.h"
#include "foundation/text_case.h"
#include "platform/spreadsheet_reader.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

namespace {

constexpr const char* kJournalCatalogueTapes = "t_CatalogueTape";

// ---- Text file: one property per line, two label cells, then one cell per tape.

// A file of this many lines or fewer holds no tapes.
constexpr int32_t kLignesMinTexte = 20;
// The fibre lines exist only in files of this many lines or more.
constexpr int32_t kLignesMinFibresTexte = 30;
// Names and values both start at cell index 2; the cells before it are labels and are not read.
constexpr int32_t kCellulesEtiquettes = 2;

using t_champReel = float t_itemCatalogueTape::*;

struct t_ligneTexteCatalogue {
  int32_t ligne;
  t_champReel champ;
  bool fibre;  // read only from long files
};

// The highest line outside the fibre rows is 20, which the loader's minimum of 21 lines
// guarantees. The highest fibre line is 28, covered by the 30-line test. A new row beyond these
// limits needs the matching constant raised, or the read runs past the list.
const t_ligneTexteCatalogue kLignesTexteCatalogue[] = {
    {2, &t_itemCatalogueTape::f_TapeWidth, false},
    {3, &t_itemCatalogueTape::f_DPI, false},
    {4, &t_itemCatalogueTape::f_DenierParBande, false},
    {5, &t_itemCatalogueTape::f_ModuleLongNewtonParDenier, false},
    {16, &t_itemCatalogueTape::f_PourcentageResine, false},
    {17, &t_itemCatalogueTape::f_MasseTotaleFibreColleGrM2, false},
    {18, &t_itemCatalogueTape::f_speed1, false},
    {19, &t_itemCatalogueTape::f_acceleration1, false},
    {20, &t_itemCatalogueTape::f_deceleration1, false},
    {23, &t_itemCatalogueTape::f_TapeFibre1_DenierParBande, true},
    {24, &t_itemCatalogueTape::f_TapeFibre1_ModuleLongNewtonParDenier, true},
    {27, &t_itemCatalogueTape::f_TapeFibre2_DenierParBande, true},
    {28, &t_itemCatalogueTape::f_TapeFibre2_ModuleLongNewtonParDenier, true},
};

// Returns at least one cell, even for an empty line. Neighbouring separators give empty cells, so
// positions are kept: "A;;B" gives "A", "" and "B", and a trailing separator adds one last empty
// cell.
std::vector<std::string> cellulesTexte(const std::string& p_ligne, char p_separateur) {
  std::vector<std::string> cellules;
  size_t debut = 0;
  while (true) {
    const size_t fin = p_ligne.find(p_separateur, debut);
    cellules.push_back(Trim(std::string_view(p_ligne).substr(debut, fin == std::string::npos ? fin : fin - debut)));
    if (fin == std::string::npos) return cellules;
    debut = fin + 1;
  }
}

// "," when the line holds more commas than semicolons.
char separateurTexte(const std::string& p_ligne) {
  // A tie, including a line with neither character, gives ";".
  size_t virgules = 0, pointsVirgules = 0;
  for (char c : p_ligne) virgules += c == ',', pointsVirgules += c == ';';
  return virgules > pointsVirgules ? ',' : ';';
}

// A trailing "%", the blanks and (with ";" cells) the commas go before the number is read
// with "."; 0 when it does not read.
float nombreTexte(const std::string& p_cellule, char p_separateur) {
  // The percent sign is dropped without dividing by 100, so "45%" reads as 45. With ";" cells a
  // comma is taken as a thousands mark: "1,250 %" becomes "1250". With "," cells no comma can be
  // left inside a cell.
  std::string t = p_cellule;
  if (!t.empty() && t.back() == '%') t.pop_back();
  std::string propre;
  for (char c : t)
    if (c != ' ' && !(p_separateur == ';' && c == ',')) propre += c;
  double v = 0;
  // Unreadable text counts as 0 and the load goes on, whereas a workbook cell that does not read
  // stops its load.
  if (!TryStrToFloat(propre, v, '.')) return 0;
  return float(v);
}

// ---- Workbook: one tape per column from D, one property per row.

constexpr int32_t kColonnePremiereTape = 4;  // D
// Bounds the scan when no pair of empty columns ends it sooner.
constexpr int32_t kColonneDerniereTape = 999;
// The content of this row is only tested for being empty, to tell whether the column holds a tape;
// it is not stored.
constexpr int32_t kLigneCle = 1;
constexpr int32_t kLigneCouleur = 26;

struct t_ligneClasseurCatalogue {
  int32_t ligne;
  t_champReel champ;
};

// Only the numeric rows stand here. Rows 2, 3 and 24 to 26 hold texts and the colour, which the
// loader reads by itself.
const t_ligneClasseurCatalogue kLignesClasseurCatalogue[] = {
    {4, &t_itemCatalogueTape::f_TapeWidth},
    {5, &t_itemCatalogueTape::f_DPI},
    {6, &t_itemCatalogueTape::f_DenierParBande},
    {7, &t_itemCatalogueTape::f_TapeFibre1_DenierParBande},
    {8, &t_itemCatalogueTape::f_TapeFibre2_DenierParBande},
    {9, &t_itemCatalogueTape::f_PourcentageResine},
    {10, &t_itemCatalogueTape::f_MasseTotaleFibreColleGrM2},
    {11, &t_itemCatalogueTape::f_speed1},
    {12, &t_itemCatalogueTape::f_acceleration1},
    {13, &t_itemCatalogueTape::f_deceleration1},
    {14, &t_itemCatalogueTape::f_speed2},
    {15, &t_itemCatalogueTape::f_acceleration2},
    {16, &t_itemCatalogueTape::f_deceleration2},
    {17, &t_itemCatalogueTape::f_ModuleLongNewtonParDenier},
    {18, &t_itemCatalogueTape::f_ModuleTransNewtonParDenier},
    {19, &t_itemCatalogueTape::f_coefPoissonLT},
    {20, &t_itemCatalogueTape::f_coefPoissonTL},
    {21, &t_itemCatalogueTape::f_ModuleCisaillement_NewtonParDenier},
    {22, &t_itemCatalogueTape::f_TapeFibre1_ModuleLongNewtonParDenier},
    {23, &t_itemCatalogueTape::f_TapeFibre2_ModuleLongNewtonParDenier},
};

// A text cell unchanged, a whole number as "%d", another number as "%0.3f", anything
// else empty.
std::string texteCellule(const TSpreadsheetCell& c) {
  if (c.kind == TSpreadsheetCell::Text) return c.text;
  if (c.kind != TSpreadsheetCell::Number) return {};
  // The size test keeps the cast to an integer in range. 12.0 gives "12" and 12.5 gives "12.500";
  // a reference typed as a number therefore comes out without decimals.
  if (c.number == std::trunc(c.number) && std::fabs(c.number) < 2147483648.0) return FormatInt(int64_t(c.number));
  return FormatFixed(c.number, 3);
}

// The cell as a number: empty is 0, a text must read as one.
bool nombreCellule(const TSpreadsheetCell& c, float& pv_valeur) {
  // On failure pv_valeur is left untouched, as it is written only after the cell has been read.
  double v = 0;
  switch (c.kind) {
    case TSpreadsheetCell::Empty: break;
    case TSpreadsheetCell::Number: v = c.number; break;
    case TSpreadsheetCell::Text:
      if (!TryStrToFloat(c.text, v, '.')) return false;
      break;
    default: return false;
  }
  pv_valeur = float(v);
  return true;
}

// Setting bit 0x20 folds capital letters onto small ones, so one range test covers both cases.
bool hexadecimal(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// "RRGGBB" as a colour with red in the low byte; 0 for any other text.
TColor couleurCellule(const std::string& p_texte) {
  if (p_texte.size() != 6) return 0;
  for (char c : p_texte)
    if (!hexadecimal(c)) return 0;
  // The pairs are reversed before the conversion: "FF8000" becomes "0080FF", which puts the red
  // value FF in the low byte.
  const std::string bgr = p_texte.substr(4, 2) + p_texte.substr(2, 2) + p_texte.substr(0, 2);
  // Cannot throw: the text is known to be six hexadecimal digits by now.
  return TColor(std::stoul(bgr, nullptr, 16));
}

void journaliser(const std::string& p_ligne) { LogToAttachedAppenders(ERROR_LEVEL, kJournalCatalogueTapes, p_ligne); }

bool fichierPresent(const std::string& p_filename) {
  // With an error code given, a path that cannot be examined yields false instead of an exception.
  std::error_code ec;
  return !p_filename.empty() && std::filesystem::is_regular_file(p_filename, ec);
}

}  // namespace

// ---- Entries

void t_itemCatalogueTape::reset() {
  // The constructor relies on this for its initial values, since the float members have no
  // initialisers of their own. A new numeric field must be set here too, or it starts undefined.
  f_TapeName.clear();
  f_TapeWidth = 0;
  f_Description.clear();
  f_Reference.clear();
  f_speed1 = f_acceleration1 = f_deceleration1 = 0;
  f_speed2 = f_acceleration2 = f_deceleration2 = 0;
  f_DPI = 0;
  f_MasseTotaleFibreColleGrM2 = 0;
  f_ModuleLongNewtonParDenier = 0;
  f_ModuleTransNewtonParDenier = 0;
  f_DenierParBande = 0;
  f_TapeFibre1_ModuleLongNewtonParDenier = f_TapeFibre2_ModuleLongNewtonParDenier = 0;
  f_TapeFibre1_DenierParBande = f_TapeFibre2_DenierParBande = 0;
  f_TapeFibre1_Nature = f_TapeFibre2_Nature = "N/A";
  f_PourcentageResine = 0;
  f_coefPoissonLT = f_coefPoissonTL = 0;
  f_ModuleCisaillement_NewtonParDenier = 0;
  f_DefaultColor = 0;
}

// Serves both as the displayed text and as the key that RetourneIndexRefAndTapeName compares, so a
// change of format affects both.
std::string t_itemCatalogueTape::RetourneLigneCombo() const { return f_Reference + " > " + f_TapeName; }

// ---- The catalogue

t_CatalogueTape::t_CatalogueTape() : f_listeTapeAffichage(std::make_unique<TStringList>()) {}

t_CatalogueTape::~t_CatalogueTape() { vider(); }

const t_itemCatalogueTape* t_CatalogueTape::get_element(int32_t p_indice) const {
  return p_indice >= 0 && p_indice < Count() ? f_items[size_t(p_indice)].get() : nullptr;
}

t_itemCatalogueTape* t_CatalogueTape::get_element(int32_t p_indice) {
  return p_indice >= 0 && p_indice < Count() ? f_items[size_t(p_indice)].get() : nullptr;
}

void t_CatalogueTape::supprimer(int32_t p_indice) {
  if (p_indice >= 0 && p_indice < Count()) remove(p_indice);
}

const TStringList& t_CatalogueTape::ListeTapeAffichage() {
  f_listeTapeAffichage->Clear();
  // A nil entry still adds an empty line, which keeps display positions equal to catalogue
  // indices. The returned list belongs to the catalogue and is rewritten by the next call.
  for (const auto& item : f_items) f_listeTapeAffichage->Add(item ? item->RetourneLigneCombo() : std::string());
  return *f_listeTapeAffichage;
}

int32_t t_CatalogueTape::RetourneIndexRefAndTapeName(const std::string& p_RefAndTapeName) const {
  // When several entries share the same reference and name, the lowest index wins.
  const std::string cherche = Trim(p_RefAndTapeName);
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)] && AnsiSameText(f_items[size_t(i)]->RetourneLigneCombo(), cherche)) return i;
  return -1;
}

bool t_CatalogueTape::LoadCatalogueTapeFromXLSorCSVFile(const std::string& p_filename) {
  // Only the extension decides; a file with another extension, or none, is opened as a workbook.
  const std::string extension = LowerCase(std::filesystem::path(p_filename).extension().string());
  if (extension == ".csv") return LoadCatalogueTapeFromCSVFile(p_filename);
  return LoadCatalogueTapeFromXLSFile(p_filename);
}

bool t_CatalogueTape::LoadCatalogueTapeFromCSVFile(const std::string& p_filename) {
  // Done before the file is checked, so a failed load leaves an empty catalogue rather than the
  // former one.
  vider();
  if (!fichierPresent(p_filename)) return false;
  TStringList lignes;
  try {
    // Read-only, leaving the file open to others (the design office may have it open).
    TFileStream fichier(p_filename, fmOpenRead | fmShareDenyNone);
    lignes.LoadFromStream(fichier);
  } catch (const std::exception& e) {
    journaliser("Tape catalogue " + p_filename + " cannot be read: " + e.what());
    return false;
  }
  const int32_t nbLignes = lignes.Count();
  // Too short a file is not an error: the result is true with no tapes. The test also protects the
  // fixed line indices used below.
  if (nbLignes <= kLignesMinTexte) return true;
  // Chosen once and applied to the whole file, so the lines must not mix separators.
  const char separateur = separateurTexte(lignes[0].empty() ? lignes[1] : lignes[0]);

  const std::vector<std::string> noms = cellulesTexte(lignes[0], separateur);
  for (size_t k = kCellulesEtiquettes; k < noms.size(); ++k) {
    if (noms[k].empty()) continue;
    auto item = std::make_unique<t_itemCatalogueTape>();
    // The name also serves as the description.
    item->f_TapeName = item->f_Description = noms[k];
    ajouter(std::move(item));
  }
  // The values of each line go to the entries in order, whatever columns their names held.
  auto valeurs = [&](int32_t p_ligne) {
    std::vector<std::string> c = cellulesTexte(lignes[p_ligne], separateur);
    c.erase(c.begin(), c.begin() + std::min<size_t>(kCellulesEtiquettes, c.size()));
    // Padding makes every index below Count() valid. With three tapes, "Width;m;0.1;0.2" loses its
    // two labels and becomes "0.1", "0.2" and "", so the third width is 0.
    c.resize(std::max<size_t>(c.size(), size_t(Count())));
    return c;
  };
  const std::vector<std::string> references = valeurs(1);
  for (int32_t i = 0; i < Count(); ++i) f_items[size_t(i)]->f_Reference = references[size_t(i)];
  for (const t_ligneTexteCatalogue& l : kLignesTexteCatalogue) {
    // Files of 21 to 29 lines keep the zeros set by reset() for the fibre values.
    if (l.fibre && nbLignes < kLignesMinFibresTexte) continue;
    const std::vector<std::string> v = valeurs(l.ligne);
    for (int32_t i = 0; i < Count(); ++i) (*f_items[size_t(i)]).*l.champ = nombreTexte(v[size_t(i)], separateur);
  }
  return true;
}

bool t_CatalogueTape::LoadCatalogueTapeFromXLSFile(const std::string& p_filename) {
  vider();
  if (!fichierPresent(p_filename)) return false;
  TSpreadsheetReader classeur;
  // Logs the reason and returns false, so a caller can return its result directly.
  const auto echec = [&](const std::string& p_raison) {
    journaliser("Tape catalogue " + p_filename + " cannot be read: " + p_raison);
    return false;
  };
  if (!classeur.Open(p_filename)) return echec(classeur.LastError());
  int32_t feuille = 0;
  const std::vector<std::string>& feuilles = classeur.SheetNames();
  // A sheet named KWO, in any letter case, is preferred; otherwise the first sheet is used.
  for (int32_t i = 0; i < int32_t(feuilles.size()); ++i)
    if (UpperCase(feuilles[size_t(i)]) == "KWO") {
      feuille = i;
      break;
    }
  if (!classeur.SelectSheet(feuille)) return echec(classeur.LastError());

  bool videAvant = false;
  for (int32_t col = kColonnePremiereTape; col <= kColonneDerniereTape; ++col) {
    if (texteCellule(classeur.Cell(kLigneCle, col)).empty()) {
      // One empty column between tapes is skipped; two, or an empty first column, end the list.
      if (videAvant || col == kColonnePremiereTape) break;
      videAvant = true;
      continue;
    }
    // Each filled column clears the mark, so separate single gaps may occur any number of times.
    videAvant = false;
    auto item = std::make_unique<t_itemCatalogueTape>();
    auto texte = [&](int32_t p_ligne) { return Trim(texteCellule(classeur.Cell(p_ligne, col))); };
    item->f_TapeName = item->f_Description = texte(2);
    item->f_Reference = texte(3);
    // The cell replaces the default "N/A" even when it is empty.
    item->f_TapeFibre1_Nature = texte(24);
    item->f_TapeFibre2_Nature = texte(25);
    item->f_DefaultColor = couleurCellule(texte(kLigneCouleur));
    for (const t_ligneClasseurCatalogue& l : kLignesClasseurCatalogue) {
      const TSpreadsheetCell c = classeur.Cell(l.ligne, col);
      // The entry under construction is dropped on a fault. The message gives row, then column:
      // "cell 9:5" is row 9 in column E.
      if (!nombreCellule(c, (*item).*l.champ)) {
        // The tapes read so far stay.
        return echec("cell " + std::to_string(l.ligne) + ":" + std::to_string(col) + " is not a number");
      }
    }
    // Added only once every row has been read, so a partly filled entry does not enter the list.
    ajouter(std::move(item));
  }
  return true;
}
