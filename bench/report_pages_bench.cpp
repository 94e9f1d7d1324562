// The report window's drawing pages filled for fixture sails: every record of the
// panel-geometry page (name, numbers memo, drawing) for sails of 50 and 200 flat panels,
// and the patch layout (one picture per patch, three to a row) for 10 and 40 patches.
// Four times the panels (patches) should take at most five times as long.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPicture>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/dialogs.h"
#include "rapport_temps.h"
#include "report/sail_view.h"
#include "report/window/UnitFormFabricSheet.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/ke_zones.h"

namespace {

// Four times the work may take at most this many times as long.
constexpr double kRapportMaxPages = 5;

void applicationRapport() {
  static int argc = 1;
  static char nom[] = "report_pages_bench";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    new QApplication(argc, argv);
  }
}

// A four-cornered flat panel whose sides bulge, each side 40 points, closed.
t_polygone_2d contourPanneauBench(int p_indice) {
  const double largeur = 1.0 + 0.01 * p_indice, hauteur = 0.8;
  const double coins[4][2] = {{0, 0}, {largeur, 0}, {largeur, hauteur}, {0, hauteur}};
  t_polygone_2d contour;
  for (int q = 0; q < 4; ++q) {
    const double* a = coins[q];
    const double* b = coins[(q + 1) % 4];
    for (int i = 0; i < 40; ++i) {
      const double t = i / 40.0, bombe = 0.01 * std::sin(M_PI * t);
      contour.ajouter({float(a[0] + t * (b[0] - a[0]) + bombe * (b[1] - a[1])),
                       float(a[1] + t * (b[1] - a[1]) - bombe * (b[0] - a[0]))});
    }
  }
  contour.ajouter(contour.get_element(0));
  return contour;
}

// A sail without skeleton whose patch plan is a 2 m square holding p_patchs additional
// panels, and whose last preparation left p_panneaux flat panel descriptions.
struct VoileRapportBench {
  t_VoileSk voile;
  explicit VoileRapportBench(int p_panneaux, int p_patchs) {
    voile.f_listeDescriptionsPanneaux = std::make_unique<t_ListeDescriptionsPanneaux>();
    for (int n = 0; n < p_panneaux; ++n) {
      auto d = std::make_unique<t_descriptionPanneau>();
      d->nomPanneau = "Z1_" + std::to_string(n);
      d->flipPanneau = n % 2 == 0;
      d->DefinirGeometrie(contourPanneauBench(n));
      voile.f_listeDescriptionsPanneaux->ajouter(std::move(d));
    }
    voile.f_PlanDePatches = std::make_unique<t_plan_de_coupe>(&voile, 2);
    t_plan_de_coupe* plan = voile.f_PlanDePatches.get();
    auto carre = [] {
      auto p = std::make_unique<t_polygone_3d>();
      for (t_vect3 v : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{2, 2, 0}, t_vect3{0, 2, 0}, t_vect3{0, 0, 0}})
        p->ajouter(v);
      return p;
    };
    auto indices = std::make_unique<t_liste_indice>();
    for (int32_t i : {0, 1, 2, 3, 4}) indices->ajouter(i);
    plan->f_arbre_zones = std::make_unique<t_arbre_zones>(carre(), std::move(indices), carre(), plan, nullptr, nullptr);
    t_arbre_zones& racine = *plan->arbre_zones();
    if (!racine.AdditionalPanelList()) racine.f_AdditionalPanelList.reset(new t_additionalPanelList);
    for (int i = 0; i < p_patchs; ++i) {
      auto panneau = std::make_unique<t_additionalPanel>();
      panneau->f_ident = "Patch " + std::to_string(i + 1);
      panneau->PolyContour().vider();
      const float d = 0.01f * float(i % 10);
      for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{0.4f + d, 0}, t_vect2{0.3f, 0.3f + d}, t_vect2{0, 0.2f},
                               t_vect2{0, 0}})
        panneau->PolyContour().ajouter(p);
      racine.AdditionalPanelList()->ajouter(std::move(panneau));
    }
  }
};

// The report window of the full form on the sail, its patch groups four patches each as
// the panel-layout drawing gathers them.
struct FenetreRapportBench {
  std::unique_ptr<TFormFabricSheet> fenetre;
  explicit FenetreRapportBench(VoileRapportBench& p_voile) {
    fenetre = std::make_unique<TFormFabricSheet>(true);
    fenetre->f_vuePredefinie = [](int32_t, t_VoileSk*, t_viewPoint& pv_vue) {
      pv_vue.modeProjection = MPOrtho;
      pv_vue.posOeil = {1, 1, 50};
      pv_vue.posVisee = {1, 1, 0};
      pv_vue.posHaut = {0, 1, 0};
      pv_vue.largeurChampOrtho = 3;
      return true;
    };
    fenetre->FormCreate();
    fenetre->AfficherVoile(&p_voile.voile);
    t_arbre_zones* racine = p_voile.voile.PlanDePatches()->arbre_zones();
    const int32_t patchs = racine->AdditionalPanelList()->Count();
    for (int32_t i = 0; i < patchs; ++i) {
      if (i % 4 == 0) fenetre->f_groupesPatchs.emplace_back();
      fenetre->f_groupesPatchs.back().push_back(
          {racine, "AdditionalPanel_" + std::to_string(i) + "_Patch " + std::to_string(i + 1), ""});
    }
  }
  // Every record as the engine prints it: name, memo and drawing.
  size_t PageGeometrie(int32_t p_panneaux) const {
    size_t taille = 0;
    for (int32_t r = 0; r < p_panneaux; ++r) {
      taille += fenetre->PanelGeoName(r).size() + fenetre->PanelGeoNumbers(r).size();
      const std::unique_ptr<QPicture> dessin = fenetre->PanelGeoDrawing(r);
      taille += dessin ? dessin->size() : 0;
    }
    return taille;
  }
  size_t PagePatchs() const {
    fenetre->FillPatchLayout();
    size_t taille = 0;
    for (const auto& rangee : fenetre->PatchRows())
      for (const auto& image : rangee.images) taille += image ? image->size() : 0;
    return taille;
  }
};

struct ContexteRapportBench {
  RecordingDialogs dialogues;
  DialogService* precedent = nullptr;
  ContexteRapportBench() {
    applicationRapport();
    precedent = setDialogService(&dialogues);
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
  }
  ~ContexteRapportBench() {
    DiscardTrimoraSoftware();
    setDialogService(precedent);
  }
};

void BM_PageGeometrieCroissance(benchmark::State& state) {
  ContexteRapportBench contexte;
  VoileRapportBench v50(50, 0), v200(200, 0);
  FenetreRapportBench f50(v50), f200(v200);
  const double rapport = benchrapport::RapportTemps(state, [&] { return f50.PageGeometrie(50); },
                                                   [&] { return f200.PageGeometrie(200); }, "no panel");
  if (rapport > kRapportMaxPages) state.SkipWithError("200 panels take more than five times 50");
}

void BM_PagePatchsCroissance(benchmark::State& state) {
  ContexteRapportBench contexte;
  VoileRapportBench v10(0, 10), v40(0, 40);
  FenetreRapportBench f10(v10), f40(v40);
  const double rapport =
      benchrapport::RapportTemps(state, [&] { return f10.PagePatchs(); }, [&] { return f40.PagePatchs(); }, "no patch");
  if (rapport > kRapportMaxPages) state.SkipWithError("40 patches take more than five times 10");
}

}  // namespace

BENCHMARK(BM_PageGeometrieCroissance)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagePatchsCroissance)->Iterations(5)->Unit(benchmark::kMillisecond);
