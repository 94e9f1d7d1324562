// Smoothed yarn lines with densities laid on one 200-vertex panel, as a yarn layout lays
// them: 100 lines, then 400 (argument). The larger should take at most five times as long:
// each call reads the outline and works on its own line, whatever the panel already holds.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "sail/flat/image_base.h"

namespace {

constexpr int32_t kPointsContour = 200;
constexpr int32_t kPointsParLigne = 50;

// An ellipse 6 wide and 2 high, outline points only.
std::unique_ptr<t_ImageBase> panneauEllipse() {
  auto p = std::make_unique<t_ImageBase>();
  for (int32_t i = 0; i < kPointsContour; ++i) {
    const double a = 2 * 3.141592653589793 * i / kPointsContour;
    p->Ajoute(1, 1, float(3 * std::cos(a)), float(std::sin(a)));
  }
  return p;
}

// A gently curved yarn across the panel, its ends a little outside, with densities.
void ligneFil(int32_t t, int32_t nbLignes, t_polygone_2d& poly, t_liste_reels& av, t_liste_reels& ap) {
  poly.vider();
  av.vider();
  ap.vider();
  const float y0 = -0.8f + 1.6f * float(t) / float(nbLignes);
  for (int32_t k = 0; k < kPointsParLigne; ++k) {
    const float s = float(k) / float(kPointsParLigne - 1);
    poly.Ajouter({-3.2f + 6.4f * s, y0 + 0.1f * std::sin(3.0f * s)});
    av.Ajouter(1 + s);
    ap.Ajouter(2 - s);
  }
}

void BM_PoseTraceInterne(benchmark::State& state) {
  const int32_t nbLignes = int32_t(state.range(0));
  t_polygone_2d poly;
  t_liste_reels av, ap;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = panneauEllipse();
    state.ResumeTiming();
    for (int32_t t = 0; t < nbLignes; ++t) {
      ligneFil(t, nbLignes, poly, av, ap);
      p->PoseTraceInterne(poly, &av, &ap, /*p_factProlongation=*/0, "Yarns", "Y", /*p_lissage=*/true,
                          /*p_coeffLissage1=*/0.1f, /*p_coeffLissage2=*/0.01f, "", /*p_cut=*/false,
                          /*p_prolongeDebut=*/true, /*p_prolongeFin=*/true, /*p_width=*/0.001f, {0, 0, 255},
                          nullptr, nullptr, /*p_noPolyModification=*/false, /*p_LissageHautePrecision=*/false,
                          /*p_MaxNodeSpacingOnPasses=*/0.05f, false, false, "", false);
    }
    benchmark::DoNotOptimize(p->Count());
  }
  state.SetItemsProcessed(state.iterations() * nbLignes);
}

}  // namespace

BENCHMARK(BM_PoseTraceInterne)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
