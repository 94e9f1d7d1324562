// The meshes to develop of a cutting-plan zone of the cambered test sail cut by 10 and by
// 40 seams: four times the panels should take at most five times the time.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "sail/flat/developpement_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "zone_bombee_fixture.h"

namespace {

void BM_CalculerPanneaux(benchmark::State& state) {
  benchzone::ZoneBombeeCoupee z(benchzone::HauteursEgales(int32_t(state.range(0))));
  // The per-panel outlines are built once, as the zone's caches keep them.
  for (int32_t p = 0; p < zone_delimitation::Get_NbPanneaux(*z.zone); ++p)
    zone_contours_panneaux::get_contour_interne(*z.zone, p);
  for (auto _ : state) {
    auto maillage = std::make_unique<t_3dAdevelopper>();
    int32_t iNoeud = 0, iExt = 0, numPano = 0;
    zone_panneaux::calculer_panneaux(*z.zone, *maillage, iNoeud, iExt, numPano, false, false);
    benchmark::DoNotOptimize(iNoeud);
  }
  state.counters["panels"] = double(zone_delimitation::Get_NbPanneaux(*z.zone));
}
BENCHMARK(BM_CalculerPanneaux)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
