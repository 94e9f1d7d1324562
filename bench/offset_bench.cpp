// The offset walk with arcs and the limiting of a seam to an outline, on circles of 1000
// and 4000 points. Each walk step only meets the segments near its band, so the time
// grows with the number of points: the 4000-point runs should take about four times the
// 1000-point ones (a walk testing every segment at each step would take sixteen times).
// The circles keep the same spacing between points (radius n / 2π) so that a step meets
// the same number of neighbours at both sizes; the seam limited to the circle keeps its
// 20 points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "geometry/ke_polygones.h"

namespace {

t_polygone_2d Circle(int32_t n) {
  const double radius = n / (2 * std::numbers::pi);
  t_polygone_2d circle;
  for (int32_t k = 0; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    circle.Ajouter({float(radius * std::cos(a)), float(radius * std::sin(a))});
  }
  circle.fermer(-1);
  return circle;
}

void BM_get_polygone_marge2(benchmark::State& state) {
  const t_polygone_2d circle = Circle(int32_t(state.range(0)));
  for (auto _ : state) {
    for (bool interieur : {true, false}) {
      auto marge = circle.get_polygone_marge2(1, interieur, true, true, true, 1e-3f, 0.1f, 0.1f, 0.1f);
      benchmark::DoNotOptimize(marge->Count());
    }
  }
}

void BM_LimiterAuContour(benchmark::State& state) {
  const t_polygone_2d circle = Circle(int32_t(state.range(0)));
  const double radius = state.range(0) / (2 * std::numbers::pi);
  t_polygone_2d seam;
  for (int32_t k = 0; k < 20; ++k) {
    const double x = radius * (-0.5 + k / 19.0);
    seam.Ajouter({float(x), float(0.1 * radius * std::cos(x / radius))});
  }
  for (auto _ : state) {
    for (bool courbure : {false, true}) {
      t_polygone_2d limited(seam);
      int32_t ip1 = 0, ip2 = 0;
      limited.LimiterAuContour(circle, ip1, ip2, false, courbure, courbure, true);
      benchmark::DoNotOptimize(limited.Count());
    }
  }
}

}  // namespace

BENCHMARK(BM_get_polygone_marge2)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LimiterAuContour)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
