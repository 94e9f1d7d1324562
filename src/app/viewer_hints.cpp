/*
 * Turns the lines of a hints file into two parallel lists, keys and texts, and composes the logo's
 * hint. The parser gathers one pending hint at a time and flushes it when the next key line
 * arrives, then once more at the end.
 */
#include "app/viewer_hints.h"

#include <filesystem>

#include "app/viewer_settings_text.h"
#include "app/viewer_version.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/placeholder_addresses.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

namespace {

constexpr const char* kFinLigneHint = "\r\n";

// The pending hint of the reader.
struct HintEnCours {
  std::string cle;
  std::string texte;

  // Both lists grow together or not at all, so an index found in one serves the other. The pending
  // hint is emptied even when rejected, which is how text before the first key disappears.
  void fermer(TStringList& pv_cles, TStringList& pv_textes) {
    const std::string cleNette = Trim(cle);
    if (!cleNette.empty() && cleNette != "#" && !texte.empty()) {
      pv_cles.Add(cle);
      pv_textes.Add(texte);
    }
    cle.clear();
    texte.clear();
  }
};

// "07 / 01 / 2026": day, month and year in digits.
std::string dateVersionEnChiffres(int32_t p_date) {
  int32_t annee = 0, mois = 0, jour = 0;
  SplitDateInteger(p_date, annee, mois, jour);
  return IntToStrZeros(jour, 2) + " / " + IntToStrZeros(mois, 2) + " / " + IntToStrZeros(annee, 4);
}

}  // namespace

void AnalyserLignesHints(const std::vector<std::string>& p_lignes, TStringList& pv_cles, TStringList& pv_textes) {
  HintEnCours hint;
  for (const std::string& brute : p_lignes) {
    if (!LigneTexteLisible(brute)) continue;
    const std::string ligne = Trim(brute);
    if (ligne.empty()) continue;
    if (ligne[0] == '#') {
      hint.fermer(pv_cles, pv_textes);
      hint.cle = ligne;
    } else {
      // The separator goes before every line but the first, so a text never ends with a line
      // break.
      if (!hint.texte.empty()) hint.texte += kFinLigneHint;
      hint.texte += ligne;
    }
  }
  // No key line follows the last hint, so it is flushed here.
  hint.fermer(pv_cles, pv_textes);
}

void ChargerFichierHints(const std::string& p_dossier, TStringList& pv_cles, TStringList& pv_textes) {
  const std::filesystem::path fichier = std::filesystem::path(p_dossier) / kFichierHints;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fichier, ec)) return;
  std::vector<std::string> lignes;
  if (LireLignesFichierViewer(fichier.string(), lignes)) AnalyserLignesHints(lignes, pv_cles, pv_textes);
}

std::string TexteHintLogo() {
  return std::string(kDefaultCompanyLine) + kFinLigneHint + "Trimora viewer" + kFinLigneHint + "Version: " +
         dateVersionEnChiffres(kVersionViewer) + kFinLigneHint + "File version: " + kVersionProjetProgramme;
}
