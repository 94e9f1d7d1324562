// Take-up then double overlaps on a canvas panel, as every developed panel of a sail gets
// them: a 2 × 1 panel whose two seams carry 200 vertices, and 800 (argument 4). Each run
// deforms all four seam ends, draws one take-up as a tracing and lays both double
// overlaps, the tracked ids saved and restored around each change. The larger should
// take at most five times as long: every step walks the outline a bounded number of times.

#include <benchmark/benchmark.h>

#include <memory>

#include "sail/flat/image_base_canvas.h"

namespace {

constexpr int32_t kSommetsParCouture = 200;

std::unique_ptr<t_ImageBase_canvas> panneauCanvas(int32_t facteur) {
  auto p = std::make_unique<t_ImageBase_canvas>();
  const int32_t n = kSommetsParCouture * facteur;
  const float pas = 2.0f / float(n - 1);
  for (int32_t i = 0; i < n; ++i) p->Ajoute(1, 1, pas * float(i), 0);
  for (int32_t i = 0; i < n; ++i) p->Ajoute(1, 1, 2 - pas * float(i), 1);
  p->f_points_coutures = {0, n - 1, 2 * n - 1, n, n / 2, n + n / 2};
  p->f_idDroitFil1 = 10 * (n / 4);
  p->f_idDroitFil2 = 10 * (n + n / 4);
  p->f_TakeUpValue_Bas_StartPt = 0.01f;
  p->f_TakeUpDistance_Bas_StartPt = 0.65f;
  p->f_TakeUpValue_Haut_StartPt = 0.01f;
  p->f_TakeUpDistance_Haut_StartPt = 0.55f;
  p->f_TakeUpValue_Bas_EndPt = -0.01f;
  p->f_TakeUpDistance_Bas_EndPt = 0.45f;
  p->f_TakeUpRecouIni_Bas = 0.005f;
  p->f_TakeUpValue_Haut_EndPt = 0.02f;
  p->f_TakeUpDistance_Haut_EndPt = 0.35f;
  p->f_DoubleRecouLargeur = 0.02f;
  p->f_DoubleRecouLongueur = 0.5f;
  p->f_DoubleRecou2Largeur = 0.03f;
  p->f_DoubleRecou2Longueur = 0.4f;
  p->LireFromTypePoint(false, false);
  return p;
}

void BM_TakeUpEtDoublesRecous(benchmark::State& state) {
  const auto modele = panneauCanvas(int32_t(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto p = t_ImageBase_canvas::copie(*modele, false);
    state.ResumeTiming();
    float pvMax = 0;
    p->AppliquerTakeUp(false, pvMax, false);
    p->AppliquerDoublesRecous();
    benchmark::DoNotOptimize(p->f_contour.get());
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_TakeUpEtDoublesRecous)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
