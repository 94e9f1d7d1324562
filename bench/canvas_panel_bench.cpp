// A canvas panel built from a developed panel (copie then LireFromTypePoint), as every
// developed panel of a sail is: a 500-point outline with 50 tracings, and four times both
// (argument 4). The larger should take at most five times as long: the build walks the
// typed points once, and the seam ids look up the outline's joints once each.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "sail/flat/image_base.h"
#include "sail/flat/image_base_canvas.h"

namespace {

constexpr int32_t kPointsContour = 500;
constexpr int32_t kTraces = 50;
constexpr int32_t kPointsParTrace = 8;

// An elliptic outline of straight vertices with an arc every 25 points, then the tracings
// inside it.
std::unique_ptr<t_ImageBase> panneauDeveloppe(int32_t facteur) {
  auto p = std::make_unique<t_ImageBase>();
  const int32_t n = kPointsContour * facteur;
  for (int32_t i = 0; i < n; ++i) {
    const double a = 2 * 3.141592653589793 * i / n;
    const bool arc = i % 25 == 1;
    p->Ajoute(arc ? 5 : 1, (i % 25 == 0) ? 4 : 1, float(3 * std::cos(a)), float(std::sin(a)));
  }
  p->Ajoute(1, 1, 3, 0);
  for (int32_t t = 0; t < kTraces * facteur; ++t) {
    const float y = -0.5f + float(t) / float(kTraces * facteur);
    for (int32_t k = 0; k < kPointsParTrace; ++k)
      p->Ajoute(3, k + 1 == kPointsParTrace ? 5 : 1, -1 + 0.25f * float(k), y);
  }
  p->f_points_coutures = {n / 6, n / 3, n / 2, 2 * n / 3, n / 4, 3 * n / 4};
  p->f_indicePosMarquage = n / 5;
  p->f_indiceDirMarquage = n / 5 + 3;
  return p;
}

void BM_LireFromTypePoint(benchmark::State& state) {
  const auto plat = panneauDeveloppe(int32_t(state.range(0)));
  for (auto _ : state) {
    auto canvas = t_ImageBase_canvas::copie(*plat, false);
    canvas->LireFromTypePoint(false, false);
    benchmark::DoNotOptimize(canvas->f_contour.get());
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_LireFromTypePoint)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
