// The report window's yarn-layout data page: the fibre-group table with its totals, one
// block per fibre mix and the density counters' table, all read from the fibre plan's tree
// and its real fibre paths.

#include <algorithm>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "report/drawing_pages.h"
#include "report/report_document.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report_engine/report_engine.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/rapport_fibres.h"
#include "sail/fibres/zone_fibres.h"

namespace {

// The fields of the fibre-group rows, in the rows' column order.
const char* const kChampsGroupesFibres[] = {
    "JITPipelineFibreGroupsID",          "JITPipelineFibreGroupsName",       "JITPipelineFibreGroupsFibre",
    "JITPipelineFibreGroupsNbPass",      "JITPipelineFibreGroupsFibreDenier", "JITPipelineFibreGroupsPassDenier",
    "JITPipelineFibreGroupsNbFibrePerPass", "JITPipelineFibreGroupsFibreLength",
    "JITPipelineFibreGroupsPassLength"};
// A name's position here is its column in the row, so the order must match the rows that
// FillFibreMixRows writes. Index 2 is used by number elsewhere: it is the column whose text goes
// through DetailsMelangeFibres.
const char* const kChampsMelangesFibres[] = {"JITPipelineFibreMixId", "JITPipelineFibreMixComment",
                                             "JITPipelineFibreMixDetails"};
const char* const kChampsDPI[] = {"JITPipelineDPIMeasurementsId", "JITPipelineDPIMeasurementsTitle",
                                  "JITPipelineDPIMeasurementsData"};

// The table's row heights (mm): two lines per fibre group, one per density result.
constexpr double kHauteurLigneGroupesFibres = 10.583;
constexpr double kHauteurLigneDPI = 5.3;
constexpr double kHauteurTitreRegionFils = 6.0;
constexpr double kHauteurTeteFils = 9.0;
// A text line of that many points, in mm.
double hauteurLignePoints(double p_points) { return p_points * 25.4 / 72.0 * 1.2; }

// The text at the field's column of a row; empty outside the table.
template <size_t N>
std::string champLigne(const TFormFabricSheet::t_lignesTextes& p_lignes, const char* const (&p_champs)[N],
                       const std::string& p_champ, int32_t p_record) {
  if (p_record < 0 || size_t(p_record) >= p_lignes.size()) return {};
  // A known field past the end of a short row gives an empty text, as does a field that is not in
  // the list, so a row may fill only its first columns.
  for (size_t k = 0; k < N; ++k)
    if (p_champ == p_champs[k]) return k < p_lignes[size_t(p_record)].size() ? p_lignes[size_t(p_record)][k] : "";
  return {};
}

// Adds a label one text line high to a band and returns it, so that the caller can set its text or
// its data field. Positions and widths are in millimetres but the font size is in points: at 8
// points the height is 8 * 25.4 / 72 * 1.2 = 3.39 mm.
t_reportLabel& texteFils(t_reportBand& pv_bande, const std::string& p_nom, double p_gauche, double p_haut,
                         double p_largeur, double p_points, bool p_gras = false, bool p_italique = false) {
  t_reportLabel& l = pv_bande.add<t_reportLabel>(p_nom);
  l.left = p_gauche;
  l.top = p_haut;
  l.width = p_largeur;
  l.font.points = p_points;
  l.font.bold = p_gras;
  l.font.italic = p_italique;
  l.height = hauteurLignePoints(p_points);
  return l;
}

// A table on a pipeline: the region's heading and a rule in its title band.
t_reportSubReport& tableFils(t_reportSubReport& pv_page, const std::string& p_nom, const std::string& p_titre,
                             std::unique_ptr<t_reportPipeline>& pv_pipeline, std::function<int32_t()> p_nombre,
                             double p_hauteurTete) {
  t_reportSubReport& t = pv_page.body.add<t_reportSubReport>(p_nom);
  t.width = pv_page.width;
  pv_pipeline = std::make_unique<t_reportPipeline>();
  pv_pipeline->recordCount = std::move(p_nombre);
  // The table only borrows the pipeline. Its owner is the unique_ptr passed in, a member of the
  // form, so the form must not drop it while the table is still in use.
  t.pipeline = pv_pipeline.get();
  t.titleBand.height = kHauteurTitreRegionFils + p_hauteurTete;
  texteFils(t.titleBand, p_nom + "Region", 0, 1, t.width, 11, true).text = p_titre;
  t_reportLine& regle = t.titleBand.add<t_reportLine>();
  // The rule lies half a millimetre above the foot of the title band: with column heads of 9 mm
  // the band is 15 mm high and the rule stands at 14.5.
  regle.top = t.titleBand.height - 0.5;
  regle.width = t.width;
  return t;
}

}  // namespace

std::string TFormFabricSheet::ppJITPipelineFibreGroupsGetFieldValue(const std::string& p_champ,
                                                                    int32_t p_record) const {
  return champLigne(f_lignesGroupesFibres, kChampsGroupesFibres, p_champ, p_record);
}

// The stored text of the details column is passed through DetailsMelangeFibres on each call, so
// the memo and the height computed for it both start from the same expanded text; the other
// columns come back as stored.
std::string TFormFabricSheet::ppJITPipelineFibreMixGetFieldValue(const std::string& p_champ, int32_t p_record) const {
  const std::string texte = champLigne(f_lignesMelangesFibres, kChampsMelangesFibres, p_champ, p_record);
  return p_champ == kChampsMelangesFibres[2] ? DetailsMelangeFibres(texte) : texte;
}

std::string TFormFabricSheet::ppJITPipelineDPIMeasurementsGetFieldValue(const std::string& p_champ,
                                                                        int32_t p_record) const {
  return champLigne(f_lignesDPI, kChampsDPI, p_champ, p_record);
}

// Works in two parts: the tables are built once, on the first call that finds the page, while the
// rows are cleared and filled again on each call. The tables hold callbacks into the row lists
// instead of copies, so those built earlier show the rows of the latest call. Without the page the
// rows are still filled.
void TFormFabricSheet::FillYarnLayout() {
  f_lignesGroupesFibres.clear();
  f_lignesMelangesFibres.clear();
  f_lignesDPI.clear();
  f_nombreScriptsFibres = 0;
  t_reportSubReport* page = f_document->GetPageSubReports(kPageStringSailRapport).first;
  // The first pipeline doubles as the mark that the tables exist; building them again would add a
  // second set to the same page.
  if (page && !f_pipelineGroupesFibres) {
    // The fibre groups: two lines a row, the deniers and the lengths stacked.
    struct t_colonne {
      const char* tete;
      const char* teteBas;
      int champ, champBas;
      double largeur;
    };
    // A column has two heading lines, the index of one field or of two stacked fields (-1 for
    // none) and its width. The widths add up to 14 + 40 + 36 + 14 + 28 + 18 + 30 = 180 mm.
    const t_colonne colonnes[] = {{"Id", "", 0, -1, 14},          {"Fibre group", "", 1, -1, 40},
                                  {"Fibre", "", 2, -1, 36},       {"Nb", "pass", 3, -1, 14},
                                  {"Fibre denier", "Pass denier", 4, 5, 28}, {"Nb fib.", "/ pass", 6, -1, 18},
                                  {"Fibre length", "Pass length", 7, 8, 30}};
    t_reportSubReport& groupes =
        tableFils(*page, "ppSRFibreGroups", "Fibre groups", f_pipelineGroupesFibres,
                  [this] { return int32_t(f_lignesGroupesFibres.size()); }, kHauteurTeteFils);
    groupes.body.height = kHauteurLigneGroupesFibres;
    double x = 0;
    for (const t_colonne& c : colonnes) {
      texteFils(groupes.titleBand, std::string("ppLabelFibreGroupsHead") + c.tete, x, kHauteurTitreRegionFils, c.largeur - 1,
                8, true)
          .text = c.tete;
      texteFils(groupes.titleBand, std::string("ppLabelFibreGroupsHeadLow") + c.tete, x,
                kHauteurTitreRegionFils + hauteurLignePoints(8), c.largeur - 1, 8, true)
          .text = c.teteBas;
      for (int ligne = 0; ligne < 2; ++ligne) {
        const int champ = ligne == 0 ? c.champ : c.champBas;
        if (champ < 0) continue;
        const std::string nom = kChampsGroupesFibres[champ];
        // The second line starts half a row lower, at 0.5 + 10.583 / 2 = 5.79 mm.
        t_reportLabel& l = texteFils(groupes.body, nom, x, 0.5 + ligne * kHauteurLigneGroupesFibres / 2, c.largeur - 1, 8);
        // The name is captured by value, because the loop's string is gone by the time the
        // callback runs; the same holds for the density columns below.
        l.dataField = [this, nom](int32_t r) { return ppJITPipelineFibreGroupsGetFieldValue(nom, r); };
      }
      x += c.largeur;
    }

    // The fibre mixes: one block each, its details a memo of fixed pitch.
    t_reportSubReport& melanges =
        tableFils(*page, "ppSRFibreMix", "Fibre combinations details", f_pipelineMelangesFibres,
                  [this] { return int32_t(f_lignesMelangesFibres.size()); }, 0);
    const double hauteurIdentifiant = hauteurLignePoints(10);
    texteFils(melanges.body, "ppLabelFibreMixBullet", 0, 0.5, 4, 10).text = "o";
    t_reportLabel& identifiant = texteFils(melanges.body, kChampsMelangesFibres[0], 5, 0.5, 60, 10, true);
    identifiant.dataField = [this](int32_t r) { return ppJITPipelineFibreMixGetFieldValue(kChampsMelangesFibres[0], r); };
    t_reportLabel& commentaire = texteFils(melanges.body, kChampsMelangesFibres[1], 66, 0.5, melanges.width - 66, 8,
                                           false, true);
    commentaire.dataField = [this](int32_t r) { return ppJITPipelineFibreMixGetFieldValue(kChampsMelangesFibres[1], r); };
    t_reportLabel& details = texteFils(melanges.body, kChampsMelangesFibres[2], 5, 0.5 + hauteurIdentifiant,
                                       melanges.width - 5, 7);
    details.font.family = "Courier New";
    details.dataField = [this](int32_t r) { return ppJITPipelineFibreMixGetFieldValue(kChampsMelangesFibres[2], r); };
    // The memo stretches: one line of 7 points for each line of the details.
    melanges.recordHeight = [this, hauteurIdentifiant](int32_t r) {
      const std::string texte = ppJITPipelineFibreMixGetFieldValue(kChampsMelangesFibres[2], r);
      // Newlines separate lines, so two of them make three lines. For a text of two lines the
      // record is 1.5 + 4.23 + 2 * 2.96 = 11.66 mm high; an empty text adds nothing.
      const double lignes = texte.empty() ? 0 : 1 + double(std::count(texte.begin(), texte.end(), '\n'));
      return 1.5 + hauteurIdentifiant + lignes * hauteurLignePoints(7);
    };
    // The fixed height is that of a record without details; recordHeight gives the height of an
    // actual record.
    melanges.body.height = 1.5 + hauteurIdentifiant;

    // The density measurements.
    t_reportSubReport& dpi = tableFils(*page, "ppSRDPIMeasurements", "DPI Measurements", f_pipelineDPI,
                                       [this] { return int32_t(f_lignesDPI.size()); }, hauteurLignePoints(8) + 1);
    dpi.body.height = kHauteurLigneDPI;
    const double largeursDPI[] = {20, 120, 40};
    x = 0;
    const char* tetesDPI[] = {"Id", "Tool name / Measurement", "Value"};
    for (size_t k = 0; k < 3; ++k) {
      texteFils(dpi.titleBand, std::string("ppLabelDPIHead") + std::to_string(k), x, kHauteurTitreRegionFils,
                largeursDPI[k] - 1, 8, true)
          .text = tetesDPI[k];
      const std::string nom = kChampsDPI[k];
      texteFils(dpi.body, nom, x, 0.5, largeursDPI[k] - 1, 8).dataField = [this, nom](int32_t r) {
        return ppJITPipelineDPIMeasurementsGetFieldValue(nom, r);
      };
      x += largeursDPI[k];
    }
    // The tables follow one another down the page.
    melanges.shiftRelativeTo = &groupes;
    dpi.shiftRelativeTo = &melanges;
  }

  t_plan_de_coupe* plan = f_voile ? f_voile->PlanFibres() : nullptr;
  t_arbre_zones* arbre = plan ? plan->arbre_zones() : nullptr;
  // Without the application object there is no unit configuration to format with, so the row lists
  // stay empty, as cleared above; the tables are already in place by then.
  if (!TrimoraSoftware) return;
  t_TrimoraSoftware& logiciel = *TrimoraSoftware;
  const t_configRecord_Units& unites = logiciel.Config().Units;
  // One row per fibre script, then the totals.
  float totalFibreResine = 0, totalMasse = 0, totalLongueurFibre = 0, totalLongueurPasses = 0;
  if (arbre) {
    // Copies: the tree's path lists live until its next invalidation only.
    const std::vector<t_polygone_3d*> chemins = zone_fibres::RecurseRealStringVizadPaths(*arbre);
    const std::vector<t_ScriptStringSail*> scripts = zone_fibres::RecurseRealStringVizadRefScript(*arbre);
    // Must come before the totals below, which are computed from the rows and sums gathered here.
    FillFibreReportRows(unites, *arbre, f_lignesGroupesFibres, chemins, scripts, totalFibreResine, totalMasse,
                        totalLongueurFibre, totalLongueurPasses, f_nombreScriptsFibres);
  }
  bool resine = false;
  std::string masse, masseResine;
  // Also called without a tree; the sums are then still 0 and the list of rows still empty.
  FillFibreReportTotals(unites, f_lignesGroupesFibres, totalFibreResine, totalMasse, totalLongueurFibre,
                        totalLongueurPasses, resine, masse, masseResine);
  if (!arbre) return;
  // The fibre mixes; 3. the density counters and their average.
  FillFibreMixRows(unites, *arbre, f_lignesMelangesFibres);
  // Dereferencing f_voile needs no test of its own here: the tree was reached through it, so a
  // tree that is not null means a sail that is not null.
  FillDPIReportRows(logiciel, *arbre, *f_voile, f_lignesDPI);
}
