/*
 * Turns the fibre scripts of a zone tree into table rows of ready-formatted text. The fibre rows
 * and the mix rows gather the scripts through the same recursion, so both meet them in the same
 * order. The fibre rows add to running totals held by the caller, who hands them on to the totals
 * row; a resin total of -1 travels between the two as the sign that no total can be given. The
 * density rows work apart: they reduce and project the real paths, run the tree's counters on them
 * and read the results back from each counter.
 */
#include "sail/fibres/rapport_fibres.h"

#include <cmath>
#include <exception>
#include <memory>

#include "config/UnitTrimoraSoftware.h"
#include "config/settings_general.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/file_numbers.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "platform/string_list.h"
#include "sail/fibres/outils_dpi_calcul.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/outils_dpi.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/voile_zones.h"

namespace {

// The reduction of a path before counting: the corner triangle's size over this.
constexpr double kDiviseurToleranceReduction = 20000;
// Added to the caller's running counter: a counter at 0 gives row 1001, a counter at 4 gives row
// 1005.
constexpr int32_t kPremierNumeroLigne = 1001;

// Report numbers carry "." whatever the locale.
std::string format1(double p_valeur) { return FormatFixedFile(p_valeur, 1); }
std::string format0(double p_valeur) { return FormatFixedFile(p_valeur, 0); }

// Expects metres. Value and symbol are both taken from the same unit, so a change of the Large
// setting moves them together.
std::string celluleLongueur(const t_configRecord_Units& p_unites, double p_metres) {
  const t_Unite u = p_unites.Large;
  return ValeurToStrUnite(TU_M, u, TM_LONGUEUR, p_metres, p_unites.DigitsLarge, false) + " " +
         SymboleUnite(u, TM_LONGUEUR, false, false);
}

// Expects grams, which is why the masses below are worked out in grams before they come here.
std::string celluleMasse(const t_configRecord_Units& p_unites, double p_grammes) {
  const t_Unite u = p_unites.MassSmall;
  return ValeurToStrUnite(TU_MASS_GR, u, TM_MASS, p_grammes, p_unites.DigitsMassSmall, false) + " " +
         SymboleUnite(u, TM_MASS, false, false);
}

// The number alone, without its symbol: the mix rows join the two themselves, once without a blank
// and once with one.
std::string texteEspacement(const t_configRecord_Units& p_unites, double p_metres) {
  return ValeurToStrUnite(TU_M, p_unites.Small, TM_LONGUEUR, p_metres, p_unites.DigitsSmall, false);
}

std::string symboleEspacement(const t_configRecord_Units& p_unites) {
  return SymboleUnite(p_unites.Small, TM_LONGUEUR, false, false);
}

// The pointers stay owned by the zones' script lists and may be null, so the callers test each
// one.
std::vector<t_ScriptStringSail*> scriptsDeLArbre(t_arbre_zones& p_arbre) {
  std::vector<t_ScriptStringSail*> scripts;
  zone_fibres::FillList_ScriptStringSailRecurse(p_arbre, scripts, nullptr);
  return scripts;
}

int32_t nbFibresMix(const t_ScriptStringSail& p_script) {
  return p_script.f_FibreList ? p_script.f_FibreList->listeFibreName().Count() : 0;
}

}  // namespace

// Each script is matched to its paths by pointer, and its row is built from two figures: P, the
// length of all its passes, and n, the fibres laid side by side in one pass. The totals grow by
// the unrounded values, not by the texts shown.
void FillFibreReportRows(const t_configRecord_Units& p_unites, t_arbre_zones& p_arbre, t_lignesRapport& pv_lignes,
                         const std::vector<t_polygone_3d*>& p_chemins,
                         const std::vector<t_ScriptStringSail*>& p_scriptsChemins, float& pv_totalFibreResine,
                         float& pv_totalMasseFibre, float& pv_totalLongueurFibre, float& pv_totalLongueurPasses,
                         int32_t& pv_compteur) {
  for (t_ScriptStringSail* S : scriptsDeLArbre(p_arbre)) {
    if (!S) continue;
    // A head count above 0 describes a pass of identical fibres by name and denier; with a count
    // of 0 the mix gives the name, the deniers and the number of fibres.
    const bool fibreUnique = S->f_Head_NbFibers > 0;
    const int32_t n = S->f_Head_NbFibers != 0 ? S->f_Head_NbFibers : nbFibresMix(*S);
    // The whole path list is scanned for each script, since one script can own several paths
    // anywhere in it. Null paths add nothing, and the shorter of the two lists sets the end.
    double P = 0;
    for (size_t k = 0; k < p_chemins.size() && k < p_scriptsChemins.size(); ++k)
      if (p_scriptsChemins[k] == S && p_chemins[k]) P += p_chemins[k]->longueur_dev();

    const t_FibreList* mix = S->f_FibreList.get();
    const double denierMix = mix ? mix->TotalDenier() : 0;
    double M = 0;
    t_ligneRapport ligne;
    ligne.push_back(std::to_string(pv_compteur + kPremierNumeroLigne));
    ligne.push_back(S->f_Identificateur);
    if (fibreUnique) {
      ligne.push_back(S->f_FiberName);
      ligne.push_back(std::to_string(S->f_NbPassesReel));
      ligne.push_back(format1(S->f_FiberDenier));
      ligne.push_back(format1(double(S->f_Head_NbFibers) * S->f_FiberDenier));
      // A denier is the grams of 9000 m of fibre. 900 m of passes with 4 fibres of 1500 den give
      // 900 * 4 * 1500 / 9000 = 600 g.
      M = P * S->f_Head_NbFibers * S->f_FiberDenier / 9000.0;
    } else {
      ligne.push_back(mix ? mix->f_identMix : std::string());
      ligne.push_back(std::to_string(S->f_NbPassesReel));
      // A mix without fibres has no average: shown as 0.
      ligne.push_back("Avg:" + format1(n > 0 ? denierMix / n : 0.0));
      ligne.push_back(format1(denierMix));
      M = mix ? P * mix->GetFibreWeightPerM() : 0;
    }
    ligne.push_back(std::to_string(n));
    // Fibre length, not pass length: 900 m of passes with 4 fibres show 3600 m here and 900 m in
    // the next cell.
    ligne.push_back(celluleLongueur(p_unites, n * P));
    ligne.push_back(celluleLongueur(p_unites, P));
    ligne.push_back(celluleMasse(p_unites, M));
    // Real totals start at 0 and grow, so -0.5 separates them from the -1 mark without comparing
    // floats for equality. A mass of 600 g with a ratio of 0.5 gives 900 g. Once the mark is set
    // this test fails for the scripts that follow, and they show N/A even with a ratio of their
    // own.
    if (pv_totalFibreResine > -0.5f && S->f_ResinWeightRatio > 0.0001f) {
      const double R = M + M * S->f_ResinWeightRatio;
      pv_totalFibreResine = float(pv_totalFibreResine + R);
      ligne.push_back(celluleMasse(p_unites, R));
    } else {
      pv_totalFibreResine = -1;
      ligne.push_back("N/A");
    }
    // The row has eleven cells in both branches; the totals rows are laid out on the same eleven
    // columns.
    pv_lignes.push_back(std::move(ligne));

    pv_totalLongueurPasses = float(pv_totalLongueurPasses + P);
    pv_totalLongueurFibre = float(pv_totalLongueurFibre + n * P);
    pv_totalMasseFibre = float(pv_totalMasseFibre + M);
    ++pv_compteur;
  }
}

void FillFibreReportTotals(const t_configRecord_Units& p_unites, t_lignesRapport& pv_lignes, float p_totalFibreResine,
                           float p_totalMasseFibre, float p_totalLongueurFibre, float p_totalLongueurPasses,
                           bool& pv_resineDisponible, std::string& pv_texteMasseFibre,
                           std::string& pv_texteMasseFibreResine) {
  // The same -0.5 limit as in the fibre rows. Below it the resin text is empty, which leaves the
  // last cell of the totals row blank and drops the second row.
  pv_resineDisponible = p_totalFibreResine > -0.5f;
  pv_texteMasseFibreResine = pv_resineDisponible ? celluleMasse(p_unites, p_totalFibreResine) : std::string();
  pv_texteMasseFibre = celluleMasse(p_unites, p_totalMasseFibre);
  pv_lignes.push_back({"-------", "----------  TOTAL  ---------", "-------------------------------------------",
                       "------", "Fibre mass", pv_texteMasseFibre, "-----------",
                       celluleLongueur(p_unites, p_totalLongueurFibre),
                       celluleLongueur(p_unites, p_totalLongueurPasses), pv_texteMasseFibre,
                       pv_texteMasseFibreResine});
  if (pv_resineDisponible)
    pv_lignes.push_back({"", "", "", "", "Fibre & resin mass", pv_texteMasseFibreResine, "", "", "", "", ""});
}

// A head of identical fibres has no stored identifier, so one is composed from count, name, denier
// and spacing. Scripts that agree on all four therefore share one row.
void FillFibreMixRows(const t_configRecord_Units& p_unites, t_arbre_zones& p_arbre, t_lignesRapport& pv_lignes) {
  for (t_ScriptStringSail* S : scriptsDeLArbre(p_arbre)) {
    if (!S) continue;
    std::string identifiant, commentaire, description;
    if (S->f_Head_NbFibers > 0) {
      identifiant = std::to_string(S->f_Head_NbFibers) + " x (" + S->f_FiberName + " " + format1(S->f_FiberDenier) +
                    "den)" + " spaced: " + texteEspacement(p_unites, S->f_Head_SpaceBetweenFibers) +
                    symboleEspacement(p_unites);
    } else if (const t_FibreList* mix = S->f_FibreList.get()) {
      identifiant = mix->f_identMix;
      commentaire = mix->f_commentMix;
      const int32_t n = mix->listeFibreName().Count();
      for (int32_t i = 0; i < n; ++i) {
        // The bar separates the lines of one cell. Two fibres A and B give "A 1500.0 den.", then
        // the space line, then "B 1000.0 den.", with a bar between each; n fibres have n - 1
        // spaces, hence the test on the last one below.
        if (!description.empty()) description += "|";
        // The denier and space lists may be shorter than the name list; a missing entry is shown
        // as 0.
        const float denier = i < mix->listeFibreDenier().Count() ? mix->listeFibreDenier().GET_valeur(i) : 0;
        description += mix->listeFibreName()[i] + " " + format1(denier) + " den.";
        if (i < n - 1) {
          const float espace =
              i < mix->listeSpaceBetweenFibre().Count() ? mix->listeSpaceBetweenFibre().GET_valeur(i) : 0;
          description += "|   Space: " + texteEspacement(p_unites, espace) + " " + symboleEspacement(p_unites);
        }
      }
    }
    // The description is not compared: the first script met with this identifier and comment sets
    // the text shown. Rows already in the table on entry count as well.
    if (FindFibreMixRow(identifiant, commentaire, pv_lignes) < 0)
      pv_lignes.push_back({identifiant, commentaire, description});
  }
}

int32_t FindFibreMixRow(const std::string& p_identifiant, const std::string& p_commentaire,
                        const t_lignesRapport& p_lignes) {
  // The size test comes first so that rows of fewer than two cells are passed over and not
  // indexed.
  for (size_t i = 0; i < p_lignes.size(); ++i)
    if (p_lignes[i].size() >= 2 && p_lignes[i][0] == p_identifiant && p_lignes[i][1] == p_commentaire)
      return int32_t(i);
  return -1;
}

void FillDPIReportRows(t_TrimoraSoftware& p_software, t_arbre_zones& p_arbre, t_voile_zones& p_voile,
                       t_lignesRapport& pv_lignes, const std::vector<t_polygone_3d*>& p_chemins,
                       const std::vector<t_ScriptStringSail*>& p_scriptsChemins) {
  const t_triangle T = p_voile.skeleton() ? p_voile.skeleton()->GetTriangle() : t_triangle{};
  auto d2 = [](const t_vect3& a, const t_vect3& b) {
    return double(a[0] - b[0]) * (a[0] - b[0]) + double(a[1] - b[1]) * (a[1] - b[1]) + double(a[2] - b[2]) * (a[2] - b[2]);
  };
  // The tolerance follows the size of the sail: sides of 12 m and 5 m from the tack give 13 /
  // 20000 = 0.00065 m.
  const float tolerance = float(std::sqrt(d2(T.amure, T.drisse) + d2(T.amure, T.ecoute)) / kDiviseurToleranceReduction);

  const size_t n = std::min(p_chemins.size(), p_scriptsChemins.size());
  // These two lists own the reduced and projected paths; chemins3d and chemins2d only point into
  // them and must not outlive this call.
  std::vector<std::unique_ptr<t_polygone_3d>> reduits;
  std::vector<std::unique_ptr<t_polygone_2d>> projetes;
  std::vector<t_polygone_3d*> chemins3d;
  std::vector<const t_polygone_2d*> chemins2d;
  std::vector<t_ScriptStringSail*> scripts(p_scriptsChemins.begin(), p_scriptsChemins.begin() + ptrdiff_t(n));
  t_contour_zone* contour = p_arbre.contour();
  // A null path still yields an empty polygon, so scripts, 3D paths and 2D paths keep the same
  // index.
  for (size_t i = 0; i < n; ++i) {
    auto reduit = std::make_unique<t_polygone_3d>();
    if (p_chemins[i]) {
      // A result of 0 means no reduced path, and the original one is then used in full.
      if (DouglasPeuckerPoly3d(*p_chemins[i], *reduit, nullptr, tolerance, /*seuilAngle=*/0,
                               /*garderCoins=*/false) == 0)
        reduit->transfererFrom(*p_chemins[i]);
    }
    projetes.push_back(contour->Projeter_Poly3d_Sur_PlanRef(*reduit));
    // The address is taken before the move below; moving the unique_ptr leaves the polygon where
    // it is.
    chemins3d.push_back(reduit.get());
    chemins2d.push_back(projetes.back().get());
    reduits.push_back(std::move(reduit));
  }

  // The catalogue is loaded only when it is not there yet and at least one script lays tapes.
  if (!p_software.TapeCatalogue()) {
    bool tape = false;
    for (const t_ScriptStringSail* s : scripts) tape = tape || (s && s->IsTapeScript());
    if (tape) {
      try {
        p_software.LoadTapeCatalogue();
      } catch (const std::exception&) {
        // The counting then goes without tapes.
      }
    }
  }

  t_listeTools* outils = p_arbre.listeDPITools();
  double somme = 0;
  int32_t nbValeurs = 0;
  for (int32_t i = 0; outils && i < outils->Count(); ++i) {
    t_toolDPICounter& outil = *outils->get_element(i);
    float total = 0;
    int32_t nb = 0;
    // The two totals filled here are not used; the rows below read the result lists held by the
    // counter, so this call has to come first.
    CalculerResultatsToolDPICounter(&p_voile, outil, false, nullptr, nullptr, nullptr, total, nb,
                                    p_software.TapeCatalogue(), scripts, chemins3d, chemins2d, nullptr);
    for (int32_t r = 0; r < outil.listeResultNames().Count(); ++r) {
      const float valeur = outil.listeResultValues().GET_valeur(r);
      pv_lignes.push_back({std::to_string(i + 1), outil.f_title + ", " + outil.listeResultNames()[r], format0(valeur)});
      // Only density results enter the average, each with the same weight: 400 and 600 give 500
      // whatever other results the counters list. Without a density there is no average row and no
      // division by zero.
      if (outil.listeResultValueTypes().get_valeur(r) == kResultatDensiteDPI) {
        somme += valeur;
        ++nbValeurs;
      }
    }
  }
  if (nbValeurs > 0)
    pv_lignes.push_back({"-------", "-----------------  AVERAGE DPI --------------", format0(somme / nbValeurs)});
}

void FillDPIReportRows(t_TrimoraSoftware& p_software, t_arbre_zones& p_arbre, t_voile_zones& p_voile,
                       t_lignesRapport& pv_lignes) {
  // The tree-wide real paths are laid on first read after a change.
  const std::vector<t_ScriptStringSail*>& scripts = zone_fibres::RecurseRealStringVizadRefScript(p_arbre);
  const std::vector<t_polygone_3d*>& chemins = zone_fibres::RecurseRealStringVizadPaths(p_arbre);
  FillDPIReportRows(p_software, p_arbre, p_voile, pv_lignes, chemins, scripts);
}
