/*
 * Locates the settings file, reads its lines and applies each by its position over values the
 * caller already holds. Loading stops silently when there is no file or it cannot be read. Each
 * line is checked on its own, so a bad one leaves the others effective. The hints reader uses the
 * same line reading and readable-text test.
 */
#include "app/viewer_settings_text.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "app/viewer_version.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/placeholder_addresses.h"
#include "foundation/number_format.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

namespace {

bool fichierReglagesExiste(const std::filesystem::path& p_chemin) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p_chemin, ec);
}

// The line at the index, trimmed, when the file has it and it is readable text.
std::optional<std::string> ligneReglage(const std::vector<std::string>& p_lignes, size_t p_index) {
  if (p_index >= p_lignes.size() || !LigneTexteLisible(p_lignes[p_index])) return std::nullopt;
  return Trim(p_lignes[p_index]);
}

}  // namespace

t_reglagesFichierSettings ReglagesFichierSettingsDefaut() {
  t_reglagesFichierSettings r;
  r.adresseInstallateur = std::string(kDefaultInstallerHost) + kCheminInstallateur;
  r.scriptOnline = kScriptOnlineDefaut;
  r.nouvelleVersion = std::to_string(kVersionViewer);
  return r;
}

void AppliquerLignesSettings(const std::vector<std::string>& p_lignes, t_reglagesFichierSettings& pv_reglages,
                             t_configRecord& pv_config) {
  if (const std::optional<std::string> l = ligneReglage(p_lignes, 0); l && !l->empty()) pv_reglages.adresseInstallateur = *l;
  if (const std::optional<std::string> l = ligneReglage(p_lignes, 1); l && !l->empty()) pv_reglages.scriptOnline = *l;
  if (const std::optional<std::string> l = ligneReglage(p_lignes, 2)) {
    int32_t valeur = 0;
    // A setting of -1 takes the file's number; one already at 0 or more stays.
    if (TryStrToInt(*l, valeur) && pv_config.BrevixDefaultValues.GenoaTackRef < 0)
      pv_config.BrevixDefaultValues.GenoaTackRef = valeur;
  }
  // Unlike the first two lines, an empty line counts here and clears the suffix.
  if (const std::optional<std::string> l = ligneReglage(p_lignes, 3)) pv_reglages.suffixeBibliotheque = *l;
  if (const std::optional<std::string> l = ligneReglage(p_lignes, 4)) {
    int32_t valeur = 0;
    // With a program version of 20260107, a line "20260201" is taken while "20260107" or anything
    // lower is ignored, so an outdated file cannot announce an older version.
    if (TryStrToInt(*l, valeur) && valeur > kVersionViewer) pv_reglages.nouvelleVersion = *l;
  }
}

std::string FichierSettingsDuDossier(const std::string& p_dossier) {
  for (const char* nom : {kFichierSettingsViewer, kFichierSettingsCourt}) {
    std::filesystem::path chemin = std::filesystem::path(p_dossier) / nom;
    if (fichierReglagesExiste(chemin)) return chemin.string();
  }
  return {};
}

void ChargerFichierSettings(const std::string& p_dossier, t_reglagesFichierSettings& pv_reglages,
                            t_configRecord& pv_config) {
  const std::string fichier = FichierSettingsDuDossier(p_dossier);
  std::vector<std::string> lignes;
  if (fichier.empty() || !LireLignesFichierViewer(fichier, lignes)) return;
  AppliquerLignesSettings(lignes, pv_reglages, pv_config);
}

bool LireLignesFichierViewer(const std::string& p_fichier, std::vector<std::string>& pv_lignes) {
  pv_lignes.clear();
  TStringList liste;
  try {
    liste.LoadFromFile(p_fichier);
  } catch (const std::exception&) {
    return false;
  }
  pv_lignes = std::move(liste.Lines());
  return true;
}

bool LigneTexteLisible(const std::string& p_ligne) {
  for (char c : p_ligne) {
    // Bytes from 0x80 up pass, so accented text counts as readable. Where char is signed they
    // would compare as negative, below 0x20, without this cast.
    const auto octet = static_cast<unsigned char>(c);
    if ((octet < 0x20 && c != '\t') || octet == 0x7F) return false;
  }
  return true;
}
