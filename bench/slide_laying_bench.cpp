// Laying slides: the order of an edge's slides (nearest first from the start point) for
// 10,000 and 40,000 slides along a bent luff (with fewer, only the smaller run fits in the
// processor's caches and the ratio measures the caches), and the whole luff laid on the
// cambered test sail with 250 and 1,000 slides. The Rapport benches report an error when four times the
// slides take more than five times as long.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "rapport_temps.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/glissieres_ordre.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_slides.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMax = 5;

// Collected as the zone does: both ends first, then the inner slides by position.
std::vector<t_vect3> SlidesSurGuindant(int32_t n) {
  auto point = [](double t) {
    return t_vect3{float(-4.5 + 4.5 * t + 0.3 * std::sin(3.14159 * t)), float(12 - 12 * t), float(0.2 * t * t)};
  };
  std::vector<t_vect3> p{point(0.01), point(0.99)};
  for (int32_t k = 1; k <= n - 2; ++k) p.push_back(point(0.01 + 0.98 * k / (n - 1)));
  return p;
}

const t_vect3 kDrisse{-4.5f, 12, 0};

void BM_OrdreSlides(benchmark::State& state) {
  const std::vector<t_vect3> p = SlidesSurGuindant(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(OrdreSlidesPlusProcheDabord(p, kDrisse));
}
BENCHMARK(BM_OrdreSlides)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  const std::vector<t_vect3> petit = SlidesSurGuindant(10000), grand = SlidesSurGuindant(40000);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return OrdreSlidesPlusProcheDabord(petit, kDrisse).size(); },
      [&] { return OrdreSlidesPlusProcheDabord(grand, kDrisse).size(); }, "no slide laid");
  if (rapport > kRapportMax) state.SkipWithError("four times the slides take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(20);

// One zone of the cambered sail with an even luff script of n slides.
struct VoileSlides {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;

  explicit VoileSlides(int32_t p_nb) : sail(testsupport::CamberedSailDesign(), {}, Options()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    zone->f_donneesCoutures.f_scriptSlidesLuff->f_mode_Repartition = 1;
    zone->f_donneesCoutures.f_scriptSlidesLuff->f_TotalNbSlides = p_nb;
  }
  static testsupport::OptionsSurfaceTest Options() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
    o.nS = o.nT = 21;
    return o;
  }
  // A first rebuild lays the slides, the next ones move them.
  int32_t Poser() {
    zone_coutures::Script_reconstruire_Slides(*zone);
    return zone->NbCoutures();
  }
};

void BM_SlidesGuindant(benchmark::State& state) {
  VoileSlides v(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(v.Poser());
}
BENCHMARK(BM_SlidesGuindant)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RapportGuindant(benchmark::State& state) {
  VoileSlides petit(250), grand(1000);
  petit.Poser();
  grand.Poser();
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return petit.Poser(); }, [&] { return grand.Poser(); }, "no slide laid");
  if (rapport > kRapportMax) state.SkipWithError("four times the slides take more than five times as long");
}
BENCHMARK(BM_RapportGuindant)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
