// The laying order of an edge's slides (nearest first from the start point) for 2,500 and
// 10,000 slides along a bent luff. BM_Rapport reports an error when four times the slides
// take more than five times as long.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "rapport_temps.h"
#include "sail/seams/glissieres_ordre.h"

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
  const std::vector<t_vect3> petit = SlidesSurGuindant(2500), grand = SlidesSurGuindant(10000);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return OrdreSlidesPlusProcheDabord(petit, kDrisse).size(); },
      [&] { return OrdreSlidesPlusProcheDabord(grand, kDrisse).size(); }, "no slide laid");
  if (rapport > kRapportMax) state.SkipWithError("four times the slides take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
