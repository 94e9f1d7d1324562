// Gathering the real fibre paths of a zone tree: a root with n and with 4n scripted square
// layers over a flat mould, every zone invalidated and its paths laid again on each round,
// both timed in one run. Every zone costs the same, so four times the zones must take at
// most five times as long; a second read without an invalidation lays nothing.

#include <benchmark/benchmark.h>

#include <memory>

#include "geometry/ke_polygones_3d.h"
#include "rapport_temps.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "support/zone_fibres_fixture.h"

namespace {

constexpr double kRapportMax = 5;
constexpr int32_t kZonesPetit = 4;
constexpr int32_t kPassesParZone = 10;

int32_t g_poses = 0;
void PoserEnComptant(t_arbre_zones& z, const zone_fibres::t_optionsPoseCheminsReels& o) {
  ++g_poses;
  zone_fibres::PoserCheminsReels(z, o);
}

// A root without script and p_zones square layers on a flat mould, each with the two
// shape curves and one script.
struct ArbreChemins : testsupport::ZoneFibresCarree {
  explicit ArbreChemins(int32_t p_zones) {
    testsupport::SailDesign d = testsupport::FlatSailDesign();
    d.triangle = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}};
    voile.Setskeleton(testsupport::LoadSkeleton(d));
    voile.skeleton()->f_parent = &voile;
    testsupport::OptionsSurfaceTest o;
    o.nS = o.nT = 9;
    testsupport::DonnerMouleTest(voile, testsupport::PlanHorizontal(2, 2), o);
    for (int32_t i = 0; i < p_zones; ++i) {
      auto contour = std::make_unique<t_polygone_3d>();
      for (const t_vect3& p : testsupport::ContourCarreFibres()) contour->ajouter(p);
      auto coins = std::make_unique<t_polygone_3d>();
      for (t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{2, 2, 0}, t_vect3{0, 2, 0}, t_vect3{0, 0, 0}})
        coins->ajouter(p);
      auto indices = std::make_unique<t_liste_indice>();
      for (int32_t k : {0, 4, 8, 12, 16}) indices->ajouter(k);
      auto layer = std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(contour), plan,
                                                   nullptr, nullptr);
      layer->f_LayerReference = zone;
      for (float x : {0.6f, 1.4f}) {
        auto c = std::make_unique<testsupport::CoutureComptage>(layer.get());
        c->Poser({x, 0, 0}, 0, {x, 2, 0}, 0, {{x, 0, 0}, {x, 0.5f, 0}, {x, 1, 0}, {x, 1.5f, 0}, {x, 2, 0}});
        layer->ajouter_courbeStringSail(std::move(c));
      }
      auto s = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0), testsupport::RefCourbeForme(1)});
      s->f_NbPassesReel = kPassesParZone;
      layer->ListeScriptStringSail()->ajouter(std::move(s));
      zone->Layers()->ajouter(std::move(layer));
    }
  }
  // Every zone invalidated, then the paths gathered again; their number.
  int32_t Rassembler() {
    zone->invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
    return int32_t(zone_fibres::RecurseRealStringVizadPaths(*zone).size());
  }
};

void BM_CheminsReels(benchmark::State& state) {
  ArbreChemins petit(kZonesPetit), grand(4 * kZonesPetit);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return petit.Rassembler(); }, [&] { return grand.Rassembler(); }, "no path gathered");
  if (rapport > kRapportMax) state.SkipWithError("four times the zones take more than five times as long");
  // Read again without an invalidation: nothing is laid.
  zone_fibres::s_poseCheminsReels = &PoserEnComptant;
  g_poses = 0;
  zone_fibres::RecurseRealStringVizadPaths(*grand.zone);
  zone_fibres::s_poseCheminsReels = nullptr;
  state.counters["poses_relecture"] = g_poses;
  if (g_poses != 0) state.SkipWithError("a second read laid the paths again");
}
BENCHMARK(BM_CheminsReels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
