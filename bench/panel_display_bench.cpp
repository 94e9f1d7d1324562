// The panel display elements (panel meshes and panels triangulated on the surface) of a
// cutting-plan zone of the cambered test sail cut by 10 and by 40 seams. BM_Rapport builds
// both in one run and reports an error when four times the panels take more than five
// times as long.

#include <benchmark/benchmark.h>

#include "zone_bombee_fixture.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "scene/elt3d_complexe.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMaxAffichage = 5;

// The root zone of a cutting plan cut by n horizontal seams at equal heights.
struct ZoneAffichee : benchzone::ZoneBombeeCoupee {
  explicit ZoneAffichee(int32_t n) : ZoneBombeeCoupee(benchzone::HauteursEgales(n)) {
    for (int32_t p = 0; p < zone_delimitation::Get_NbPanneaux(*zone); ++p)
      zone_contours_panneaux::get_contour_interne(*zone, p);
  }
  // The display caches dropped, the outlines kept.
  void Construire() {
    zone->invaliderRepresentation3d();
    benchmark::DoNotOptimize(zone_panneaux::Get_elt3d_complexe_panneaux_finaux(*zone));
    benchmark::DoNotOptimize(zone_panneaux::Get_elt3d_complexe_panneaux_finaux_tri(*zone));
  }
};

void BM_ElementsPanneaux(benchmark::State& state) {
  testsupport::ScriptedDialogs dialogs;
  ZoneAffichee z(int32_t(state.range(0)));
  for (auto _ : state) z.Construire();
  state.counters["panels"] = zone_delimitation::Get_NbPanneaux(*z.zone);
  state.counters["triangulated"] = zone_panneaux::Get_elt3d_complexe_panneaux_finaux_tri(*z.zone)->NbEnfants();
}
BENCHMARK(BM_ElementsPanneaux)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  testsupport::ScriptedDialogs dialogs;
  ZoneAffichee z10(10), z40(40);
  double rapport = 0;
  for (auto _ : state) {
    // Wall time: the mesher runs in a child process.
    const auto a = std::chrono::steady_clock::now();
    z10.Construire();
    const auto b = std::chrono::steady_clock::now();
    z40.Construire();
    const auto c = std::chrono::steady_clock::now();
    rapport = std::chrono::duration<double>(c - b).count() / std::max(1e-9, std::chrono::duration<double>(b - a).count());
  }
  state.counters["ratio"] = rapport;
  if (rapport > kRapportMaxAffichage) state.SkipWithError("four times the panels take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
