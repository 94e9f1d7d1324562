// Rebuilding the 3D view's scene for a boat with 1 test sail, then with 4, every vizad
// switch on: 4 times the sails may take at most 5 times as long, and each rebuild copies
// each sail's display mesh once. Each timed rebuild starts from a fresh state: a boat
// whose sails have never been shown, in a window whose scene was emptied beforehand, so
// that neither workload times the other's leftovers nor the display meshes it cached.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "platform/registry.h"
#include "rig/bateau.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/tri_cordes.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "rapport_temps.h"
#include "support/sail_fixtures.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {

constexpr double kRapportVoilesMax = 5;

QApplication& applicationBanc() {
  static int argc = 1;
  static char nom[] = "scene_rebuild_bench";
  static char* argv[] = {nom, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  return app;
}

std::unique_ptr<t_bateau> bateauBanc(int32_t p_nbVoiles) {
  auto b = std::make_unique<t_bateau>();
  for (int32_t i = 0; i < p_nbVoiles; ++i) {
    auto voile = std::make_unique<t_VoileSk>();
    voile->Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailStream(), testsupport::kFarFutureStamp, rtSingle,
                                                 voile.get()));
    voile->f_identificateur = "SAIL" + std::to_string(i);
    auto native = std::make_unique<t_tri_Cordes>();
    native->Adapte(voile->skeleton()->GetTriangle());
    b->AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), -1, "", 0, 0, 1));
  }
  return b;
}

// The sail copies in the scene: one composite per sail.
int32_t copiesVoiles(t_elt3d_complexe& p_scene) {
  ElementRefs tous;
  p_scene.FillListeElementsEclates(tous, 2);
  int32_t n = 0;
  for (const t_element3D* e : tous)
    if (e->f_genre == "VOILE") ++n;
  return n;
}

// The window shows no boat: its scene is empty.
void viderScene(TFormVisuSkeleton& p_fenetre) {
  p_fenetre.SetBateau(nullptr);
  p_fenetre.SetVoileSk(nullptr);
  p_fenetre.ReconstruireScene();
}

// One timed rebuild for a new boat of p_nbVoiles sails, from an empty scene; the boat is
// built and the scene emptied outside the time.
double reconstruction(TFormVisuSkeleton& p_fenetre, int32_t p_nbVoiles, int32_t& pv_copies) {
  std::unique_ptr<t_bateau> bateau = bateauBanc(p_nbVoiles);
  viderScene(p_fenetre);
  p_fenetre.SetBateau(bateau.get());
  p_fenetre.SetVoileSk(bateau->liste_voiles().get_voileSk(0));
  const auto t0 = std::chrono::steady_clock::now();
  p_fenetre.ReconstruireScene();
  const auto t1 = std::chrono::steady_clock::now();
  pv_copies = copiesVoiles(p_fenetre.Visionneuse3DSkeleton().Scene());
  viderScene(p_fenetre);
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_ReconstruireScene(benchmark::State& state) {
  applicationBanc();
  const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "trimora_scene_rebuild_bench";
  std::filesystem::create_directories(dossier);
  SetRegistryFileName((dossier / "registry.xml").string());
  RegisterSceneElementClasses(TheElementFactory());
  RegisterPlacementElementClasses(TheElementFactory());
  CreateTrimoraSoftware();
  {
    TFormVisuSkeleton fenetre(/*p_hoteOpenGL=*/false);
    fenetre.f_sansCadrage = true;
    for (QAction* a : fenetre.TBXSubmenuVizad->actions())
      if (a->isCheckable()) a->setChecked(true);
    for (QMenu* m : {fenetre.TBXSubmenuPanels, fenetre.TBXSubmenuYarns, fenetre.TBXSubmenuVerticals,
                     fenetre.TBXSubmenuSections, fenetre.TBXSubmenuCurvaturesPolars, fenetre.TBXSubmenuCurvaturesColours})
      m->menuAction()->setChecked(true);
    fenetre.TBXItemAllVizad->setChecked(true);
    double tUne = 0, tQuatre = 0;
    int32_t copiesUne = 0, copiesQuatre = 0;
    for (auto _ : state) {
      tUne += reconstruction(fenetre, 1, copiesUne);
      tQuatre += reconstruction(fenetre, 4, copiesQuatre);
    }
    const double rapport = tUne > 0 ? tQuatre / tUne : 0;
    state.counters["rapport_voiles"] = rapport;
    benchrapport::AvertirSiSansCroissance("rapport_voiles", rapport);
    state.counters["copies_1"] = copiesUne;
    state.counters["copies_4"] = copiesQuatre;
    if (copiesUne != 1 || copiesQuatre != 4) state.SkipWithError("a sail's display mesh is not copied exactly once");
    if (rapport > kRapportVoilesMax) state.SkipWithError("4 sails take more than 5 times as long as 1");
  }
  DiscardTrimoraSoftware();
}
BENCHMARK(BM_ReconstruireScene)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
