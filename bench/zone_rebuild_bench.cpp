// Rebuilding the root zone of a cutting plan of the cambered test sail (every seam from
// its constraints, then its polyline on the surface) with 10 and 40 seams across it.
// BM_Rapport rebuilds both in one run and reports an error when 40 seams take more than
// five times as long as 10.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "rapport_temps.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "zone_bombee_fixture.h"

namespace {

constexpr double kRapportMax = 5;

struct Plan {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;

  explicit Plan(int32_t p_nbCoutures) : sail(testsupport::CamberedSailDesign(), {}, Options()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    benchzone::PoserCouturesHorizontales(*zone, benchzone::HauteursCentrees(p_nbCoutures));
  }
  static testsupport::OptionsSurfaceTest Options() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
    o.nS = o.nT = 21;
    return o;
  }
  int32_t Reconstruire() {
    zone->invaliderZone(INVALIDE_ALL, nullptr, PI_ALL);
    zone_reconstruction::reconstruireZone(*zone, INVALIDE_ALL, false, MR_ALL, nullptr, true, false, nullptr);
    int32_t n = 0;
    for (int32_t i = 0; i < zone->NbCoutures(); ++i) n += zone->get_couture(i)->polygone3d().Count();
    return n;
  }
};

void BM_ReconstruireZone(benchmark::State& state) {
  Plan p(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Reconstruire());
}
BENCHMARK(BM_ReconstruireZone)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  Plan p10(10), p40(40);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return p10.Reconstruire(); }, [&] { return p40.Reconstruire(); }, "a rebuilt seam has no polyline");
  if (rapport > kRapportMax) state.SkipWithError("40 seams take more than five times as long as 10");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
