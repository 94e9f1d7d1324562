// Rebuilding the cutting plan of the cambered test sail (root outline, zone rebuild,
// straightening, seam limits, symmetric zones) with 10 and 40 seams across it, then reading
// its seam display. BM_Rapport runs both in one run and reports an error when 40 seams take
// more than five times as long as 10.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "scene/elt3d_complexe.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "rapport_temps.h"
#include "zone_bombee_fixture.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMax = 5;

struct PlanCoutures {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;

  explicit PlanCoutures(int32_t p_nbCoutures) : sail(testsupport::CamberedSailDesign(), {}, Options()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    t_arbre_zones& zone = *plan->arbre_zones();
    benchzone::PoserCouturesHorizontales(zone, benchzone::HauteursCentrees(p_nbCoutures));
  }
  static testsupport::OptionsSurfaceTest Options() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
    o.nS = o.nT = 21;
    return o;
  }
  int32_t Reconstruire() {
    plan->invalider();
    plan->reconstruire();
    return plan->maillage_coutures()->NbEnfants();
  }
};

void BM_ReconstruirePlan(benchmark::State& state) {
  PlanCoutures p(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Reconstruire());
}
BENCHMARK(BM_ReconstruirePlan)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  PlanCoutures p10(10), p40(40);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return p10.Reconstruire(); }, [&] { return p40.Reconstruire(); }, "the seam display is empty");
  if (rapport > kRapportMax) state.SkipWithError("40 seams take more than five times as long as 10");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
