/*
 * Turns the raw inputs of the report window into plain values and keeps its set of pages. Layer
 * options travel as strings of "0" and "1" indexed by layer position. t_GestionPagesReport holds
 * its pages in four lists that share one index, so adding or moving a page must touch all four;
 * reordering goes through EchangerPages, while the saved selection text finds pages by key and so
 * does not depend on their order.
 */
#include "report/report_settings.h"

#include <cmath>
#include <utility>
#include <exception>

#include "platform/registry.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

namespace {

constexpr const char* kCleMetriquesFenetresRapport = "Control Panel\\Desktop\\WindowMetrics";
constexpr const char* kValeurAppliedDPIRapport = "AppliedDPI";
constexpr double kDpiReferenceRapport = 96;

// Only the upper end is checked, so p_indice must not be negative. A line past the end reads as
// empty, which lets a short file leave the remaining texts blank and flags false.
std::string ligneRapport(const TStringList& p_lignes, int32_t p_indice) {
  return p_indice < p_lignes.Count() ? p_lignes[p_indice] : std::string();
}

// The registry's applied DPI; false when the key or the value cannot be read.
bool lireAppliedDPIRapport(int32_t& pv_dpi) {
  // pv_dpi is assigned only when the read succeeds; a std::exception from the registry calls
  // becomes false, so the caller can go on to its next source.
  try {
    TRegistry registre(KEY_READ);
    registre.SetRootKey(HKEY_CURRENT_USER);
    if (!registre.OpenKeyReadOnly(kCleMetriquesFenetresRapport) || !registre.ValueExists(kValeurAppliedDPIRapport))
      return false;
    pv_dpi = registre.ReadInteger(kValeurAppliedDPIRapport);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

t_reportInfo LireReportInfo(const std::string& p_octets) {
  TStringList lignes;
  lignes.SetTextFromBytes(p_octets);
  t_reportInfo info;
  info.designer = ligneRapport(lignes, 1);
  info.company = ligneRapport(lignes, 3);
  info.logoPath = ligneRapport(lignes, 5);
  info.oneLineForOnePatchGroup = ligneRapport(lignes, 9) == "1";
  info.displayPatchesNumbers = ligneRapport(lignes, 11) == "1";
  info.displayPatchesAliasPanelLayout = ligneRapport(lignes, 13) == "1";
  info.displayPatchesAliasPatchLayout = ligneRapport(lignes, 15) == "1";
  return info;
}

// Positions outside 0 to 50 are ignored and a duplicate sets the same character again, so the
// result has 51 characters whatever the input.
std::string OptionsDepuisPositions(const std::vector<int32_t>& p_positionsCochees) {
  std::string options(size_t(kLongueurCV_Options), '0');
  for (int32_t position : p_positionsCochees)
    if (position >= 0 && position < kLongueurCV_Options) options[size_t(position)] = '1';
  return options;
}

std::string CompleterOptions(const std::string& p_options, int32_t p_longueur) {
  std::string options = p_options;
  if (int32_t(options.size()) < p_longueur) options.append(size_t(p_longueur) - options.size(), '0');
  return options;
}

// Any character other than "0" counts as checked, and a position past the end as unchecked, so a
// short text gives the same answer as a padded one.
bool OptionCochee(const std::string& p_options, int32_t p_position) {
  return p_position >= 0 && p_position < int32_t(p_options.size()) && p_options[size_t(p_position)] != '0';
}

std::string OptionsDepuisCoches(const std::vector<bool>& p_coches) {
  std::string options;
  for (bool coche : p_coches) options += coche ? '1' : '0';
  return options;
}

std::string FiltrerLongueurTetiere(const std::string& p_texte) {
  std::string filtre;
  for (char c : p_texte)
    if ((c >= '0' && c <= '9') || c == ',' || c == '.') filtre += c;
  return filtre;
}

std::string ValeurClientEntete(const std::string& p_client, const std::string& p_utilisateurFinal) {
  const std::string utilisateur = Trim(p_utilisateurFinal);
  return utilisateur.empty() ? p_client : p_client + " / " + utilisateur;
}

int32_t DpiEcranRapport(float p_facteurEchelle, int32_t p_pixelsParPouceEcran) {
  // A factor of 1.25 gives 120; zero, a negative factor or NaN fails the test and falls through to
  // the registry.
  if (p_facteurEchelle > 0) return int32_t(std::lrint(double(p_facteurEchelle) * kDpiReferenceRapport));
  int32_t dpi = 0;
  if (lireAppliedDPIRapport(dpi)) return dpi;
  return p_pixelsParPouceEcran;
}

int32_t TailleImageRapport(int32_t p_dpi, int32_t p_taille, int32_t p_pixelsParPouceEcran, float p_echelle) {
  if (p_pixelsParPouceEcran <= 0) return p_taille;
  // Converting p_dpi first keeps the whole product in floating point, so nothing is truncated
  // before the rounding: 144 x 25 / 96 x 1 = 37.5, rounded to 38.
  const double taille = double(p_dpi) * p_taille / p_pixelsParPouceEcran * double(p_echelle);
  if (!std::isfinite(taille)) return p_taille;
  return int32_t(std::lrint(taille));
}

// The page number stays with its page: the viewer form skips 3 and 4 instead of renumbering, so
// "Custom" is 6 in both forms. Only the first three pages start selected.
t_GestionPagesReport::t_GestionPagesReport(bool p_formeComplete) {
  AjouterPage("PanelLayout", kPagePanelLayout, true, 0);
  AjouterPage("PatchLayout", kPagePatchLayout, true, 1);
  AjouterPage("MeasurementCheckList", kPageMeasurementCheckList, true, 2);
  if (p_formeComplete) {
    AjouterPage("PageDesigner2", kPageDesigner2, false, 3);
    AjouterPage("PanelsNumber", kPagePanelsNumber, false, 4);
  }
  AjouterPage("PageStringSail", kPageStringSail, false, 5);
  AjouterPage("PageCustom", kPageCustom, false, 6);
  AjouterPage("PageProdDetails", kPageProdDetails, false, 7);
}

void t_GestionPagesReport::AjouterPage(const std::string& p_cle, const std::string& p_titre, bool p_selection,
                                       int32_t p_numeroPage) {
  f_cles.push_back(p_cle);
  f_titres.push_back(p_titre);
  f_selection.push_back(p_selection);
  f_numerosPages.push_back(p_numeroPage);
}

int32_t t_GestionPagesReport::IndexDeTitre(const std::string& p_titre) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_titres[size_t(i)] == p_titre) return i;
  return -1;
}

bool t_GestionPagesReport::SelectionDeTitre(const std::string& p_titre) const {
  const int32_t i = IndexDeTitre(p_titre);
  return i >= 0 && f_selection[size_t(i)];
}

void t_GestionPagesReport::SetSelectionDeTitre(const std::string& p_titre, bool p_selection) {
  const int32_t i = IndexDeTitre(p_titre);
  if (i >= 0) f_selection[size_t(i)] = p_selection;
}

void t_GestionPagesReport::EchangerPages(int32_t p_i, int32_t p_j) {
  if (p_i < 0 || p_j < 0 || p_i >= Count() || p_j >= Count()) return;
  std::swap(f_cles[size_t(p_i)], f_cles[size_t(p_j)]);
  std::swap(f_numerosPages[size_t(p_i)], f_numerosPages[size_t(p_j)]);
  std::swap(f_titres[size_t(p_i)], f_titres[size_t(p_j)]);
  // The elements of a vector<bool> are proxies, not bool references, so this swap goes through a
  // plain bool.
  const bool selection = f_selection[size_t(p_i)];
  f_selection[size_t(p_i)] = f_selection[size_t(p_j)];
  f_selection[size_t(p_j)] = selection;
}

bool t_GestionPagesReport::MonterPage(int32_t p_i) {
  if (p_i <= 0 || p_i >= Count() || Count() < 2) return false;
  EchangerPages(p_i, p_i - 1);
  return true;
}

bool t_GestionPagesReport::DescendrePage(int32_t p_i) {
  if (p_i < 0 || p_i > Count() - 2 || Count() < 2) return false;
  EchangerPages(p_i, p_i + 1);
  return true;
}

void t_GestionPagesReport::SelectionnerTout(bool p_selection) {
  for (size_t i = 0; i < f_selection.size(); ++i) f_selection[i] = p_selection;
}

std::string t_GestionPagesReport::TexteSelection(const std::string& p_sauf) const {
  std::string texte;
  for (size_t i = 0; i < f_cles.size(); ++i) {
    if (f_cles[i] == p_sauf) continue;
    if (!texte.empty()) texte += ';';
    texte += f_cles[i] + (f_selection[i] ? "=1" : "=0");
  }
  return texte;
}

// Splits at ";" and then at the first "=" of each entry, trimming both sides. "PanelLayout=0;
// PageCustom=1;Foo=1" clears the first page, selects the second and returns those two keys. When a
// key occurs twice, the last valid value wins and the key is returned twice.
std::vector<std::string> t_GestionPagesReport::AppliquerTexteSelection(const std::string& p_texte) {
  std::vector<std::string> cles;
  size_t debut = 0;
  // After the last entry fin + 1 exceeds size(), which ends the loop. substr accepts debut equal
  // to size(), so a trailing ";" just yields an empty entry, skipped for want of "=".
  while (debut <= p_texte.size()) {
    size_t fin = p_texte.find(';', debut);
    if (fin == std::string::npos) fin = p_texte.size();
    const std::string entree = p_texte.substr(debut, fin - debut);
    const size_t egal = entree.find('=');
    if (egal != std::string::npos) {
      const std::string cle = Trim(entree.substr(0, egal)), valeur = Trim(entree.substr(egal + 1));
      for (size_t i = 0; i < f_cles.size(); ++i)
        if (f_cles[i] == cle && (valeur == "0" || valeur == "1")) {
          f_selection[i] = valeur == "1";
          cles.push_back(cle);
        }
    }
    debut = fin + 1;
  }
  return cles;
}

std::vector<std::string> t_GestionPagesReport::TextesListe() const {
  std::vector<std::string> textes;
  int32_t n = 1;
  // n advances only in the selected branch, so the flags 1, 0, 1 give "Page 1", dashes, "Page 2".
  for (int32_t i = 0; i < Count(); ++i)
    textes.push_back(f_selection[size_t(i)] ? "Page " + std::to_string(n++) + ": " + f_titres[size_t(i)]
                                            : "------- " + f_titres[size_t(i)]);
  return textes;
}

t_actionSauvegarde ActionSauvegarde(bool p_confirme, const std::string& p_reponse, const std::string& p_nomStocke) {
  if (!p_confirme) return t_actionSauvegarde::Annuler;
  return Trim(p_reponse) == Trim(p_nomStocke) ? t_actionSauvegarde::Ecraser : t_actionSauvegarde::DemanderEcrasement;
}
