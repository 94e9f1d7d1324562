/*
 * Reads and writes a boat library kept as a text file with one boat per line, its fields split by
 * a separator. The lines are loaded with their encoding noted, the separator is worked out from
 * those lines, and each boat line is then parsed into a sheet. Writing runs the other way: a sheet
 * becomes a line, and the lines are saved in the encoding the caller passes, so the value noted on
 * loading has to be kept for the file to stay in its form. Two path helpers locate the library,
 * seeding it from an initial copy, and build file paths in a given folder.
 */
#include "measure/forms/boat_library_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "platform/atomic_write.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "platform/system_folders.h"
#include "platform/text_basics.h"
#include "platform/text_encoding.h"

namespace {

// Type, name, rig, rules and notes (0-4), nine dimensions (5-13), then the model file name (14).
// Reader and writer both rely on this order.
constexpr int32_t kNbChampsBateau = 15;

std::string lireOctets(const std::string& p_nom, bool& pv_ok) {
  std::ifstream f(p_nom, std::ios::binary);
  pv_ok = bool(f);
  if (!pv_ok) return {};
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// An empty separator yields the whole line as one field, since searching for an empty string would
// match without ever advancing.
std::vector<std::string> decouperChamps(const std::string& p_ligne, const std::string& p_sep) {
  std::vector<std::string> champs;
  size_t debut = 0;
  while (true) {
    const size_t fin = p_sep.empty() ? std::string::npos : p_ligne.find(p_sep, debut);
    champs.push_back(p_ligne.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
    if (fin == std::string::npos) break;
    debut = fin + p_sep.size();
  }
  // Short lines are padded with empty fields so that callers can index up to 14 unchecked; "A;B"
  // gives 15 fields, 13 of them empty. Extra fields are kept, not cut.
  champs.resize(std::max<size_t>(champs.size(), kNbChampsBateau));
  return champs;
}

std::string dimensionTexte(float p_valeur) {
  return ReelToStrChiffres(3, /*p_garderDecimales=*/false, 4, p_valeur, -1, -1, false, false);
}

}  // namespace

// Returns false when the file can't be opened, leaving both outputs untouched. The encoding comes
// from the leading byte order mark alone; without one, cp1252 is assumed.
bool LireLignesFichierBateaux(const std::string& p_fileName, TStringList& pv_lines,
                              t_encodageFichierBateaux& pv_encodage) {
  bool ok = false;
  const std::string octets = lireOctets(p_fileName, ok);
  if (!ok) return false;
  if (octets.rfind("\xEF\xBB\xBF", 0) == 0) pv_encodage = t_encodageFichierBateaux::utf8Bom;
  else if (octets.rfind("\xFF\xFE", 0) == 0) pv_encodage = t_encodageFichierBateaux::utf16LeBom;
  else if (octets.rfind("\xFE\xFF", 0) == 0) pv_encodage = t_encodageFichierBateaux::utf16BeBom;
  else pv_encodage = t_encodageFichierBateaux::cp1252;
  pv_lines.SetTextFromBytes(octets);
  return true;
}

void EcrireLignesFichierBateaux(const std::string& p_fileName, const TStringList& p_lines,
                                t_encodageFichierBateaux p_encodage) {
  const std::string texte = p_lines.Text();
  std::string octets;
  switch (p_encodage) {
    case t_encodageFichierBateaux::utf8Bom:
      octets = "\xEF\xBB\xBF" + texte;
      break;
    case t_encodageFichierBateaux::utf16LeBom:
      octets = "\xFF\xFE" + Utf8ToUtf16Le(texte);
      break;
    case t_encodageFichierBateaux::utf16BeBom: {
      std::string le = Utf8ToUtf16Le(texte);
      // Swaps each byte pair to turn little endian into big endian: "A" goes from 41 00 to 00 41.
      for (size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
      octets = "\xFE\xFF" + le;
      break;
    }
    case t_encodageFichierBateaux::cp1252:
      octets = Utf8ToCp1252(texte);
      break;
  }
  SaveBytesAtomically(p_fileName, octets);
}

std::string SeparateurFichierBateaux(const TStringList& p_lines) {
  return SeparateurDeLigneListe(p_lines, 1, 0, ";");
}

// Throws EConvertError on a dimension that can't be read as a number, while an empty one counts as
// 0.
std::unique_ptr<t_BoatGenOD> LireLigneBateau(const std::string& p_line, const std::string& p_sep) {
  const std::vector<std::string> champs = decouperChamps(p_line, p_sep);
  auto bateau = std::make_unique<t_BoatGenOD>();
  bateau->f_type = Trim(champs[0]);
  bateau->f_nomBateau = Trim(champs[1]);
  bateau->f_greement = Trim(champs[2]);
  bateau->f_jauge = Trim(champs[3]);
  bateau->f_COMMENT = Trim(champs[4]);
  float* dimensions[] = {&bateau->f_I,  &bateau->f_J,  &bateau->f_P,  &bateau->f_E,  &bateau->f_LP,
                         &bateau->f_I1, &bateau->f_J1, &bateau->f_I2, &bateau->f_J2};
  for (size_t k = 0; k < std::size(dimensions); ++k) {
    // The nine dimensions follow the five text fields, so k = 0 reads field 5 (I) and k = 8 reads
    // field 13 (J2).
    const std::string texte = Trim(champs[5 + k]);
    if (texte.empty()) {
      *dimensions[k] = 0;
      continue;
    }
    int32_t code = 0;
    const float v = StrToReelCode(texte, code, /*p_point=*/true, 0);
    if (code != 0) throw EConvertError("'" + texte + "' is not a valid floating point value");
    *dimensions[k] = v;
  }
  bateau->f_BrevixModelFilename = Trim(champs[14]);
  // The line has no field for this value, so every boat read gets the same constant.
  bateau->f_BASRoof = kBASRoofBateauBibliotheque;
  return bateau;
}

// Fields must stay in the order LireLigneBateau indexes them. Separators go only between fields,
// so 15 fields take 14.
std::string EcrireLigneBateau(const t_BoatGenOD& p_boat, const std::string& p_sep) {
  const std::string champs[kNbChampsBateau] = {
      p_boat.f_type,           p_boat.f_nomBateau,      p_boat.f_greement,       p_boat.f_jauge,
      p_boat.f_COMMENT,        dimensionTexte(p_boat.f_I), dimensionTexte(p_boat.f_J), dimensionTexte(p_boat.f_P),
      dimensionTexte(p_boat.f_E), dimensionTexte(p_boat.f_LP), dimensionTexte(p_boat.f_I1),
      dimensionTexte(p_boat.f_J1), dimensionTexte(p_boat.f_I2), dimensionTexte(p_boat.f_J2),
      p_boat.f_BrevixModelFilename};
  std::string ligne;
  for (int32_t i = 0; i < kNbChampsBateau; ++i) {
    if (i > 0) ligne += p_sep;
    ligne += PermuterSeparateur(champs[i], p_sep);
  }
  return ligne;
}

// The three outputs stay parallel: entry k of each describes the same line, and the position is
// that line's index in p_lines. A blank line still adds a boat, with empty texts and zero
// dimensions. If a line throws, the boats before it remain in the lists.
void LireBateaux(const TStringList& p_lines, const std::string& p_sep, t_ListePriseCoteBoatGenOD& pv_boats,
                 t_liste_indice& pv_positions, TStringList& pv_names, void (*pv_onLine)(int32_t, void*),
                 void* p_context) {
  pv_boats.vider();
  pv_positions.vider();
  pv_names.Clear();
  for (int32_t i = kPremiereLigneBateau; i < p_lines.Count(); ++i) {
    if (pv_onLine) pv_onLine(i, p_context);
    std::unique_ptr<t_BoatGenOD> bateau = LireLigneBateau(p_lines[i], p_sep);
    pv_boats.Ajouter(std::move(bateau));
    pv_positions.ajouter(i);
    pv_names.Add(decouperChamps(p_lines[i], p_sep)[0]);
  }
}

// Returns the path even when no file exists there, as failures to create the folder or copy the
// initial library are not reported.
std::string GetBoatLibraryFileName() {
  namespace fs = std::filesystem;
  const fs::path dossier = fs::path(DossierSpecial(CSIDL_PERSONAL)) / kDossierBrevix;
  const fs::path fichier = dossier / kNomFichierBateaux;
  std::error_code ec;
  if (!fs::exists(fichier, ec)) {
    const fs::path initial = fs::path(DossierProgramme()) / kNomFichierBateauxInitial;
    if (fs::exists(initial, ec)) {
      fs::create_directories(dossier, ec);
      fs::copy_file(initial, fichier, fs::copy_options::skip_existing, ec);
    }
  }
  return fichier.string();
}

// Returns an empty string for a blank name or one holding a slash, a backslash or "..", so callers
// must test for it; even "a..b" is refused.
std::string CheminFichierBrevix(const std::string& p_folder, const std::string& p_fileName) {
  const std::string nom = Trim(p_fileName);
  if (nom.empty() || nom.find('/') != std::string::npos || nom.find('\\') != std::string::npos ||
      nom.find("..") != std::string::npos)
    return {};
  return (std::filesystem::path(p_folder) / nom).string();
}
