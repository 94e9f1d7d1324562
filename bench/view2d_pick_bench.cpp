// Hit testing a polyline of 10^5 and of 4·10^5 points in the 2D editor: 4 times the points
// may take at most 5 times as long.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <memory>

#include "foundation/vector_lists.h"
#include "rapport_temps.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

constexpr double kRapportPointsMax = 5;
constexpr int32_t kPetit = 100000, kGrand = 400000;

struct Vue {
  std::unique_ptr<TGraphicEditor32> e;
  // The drawn element refers to this list by raw pointer, so it must stay alive while the editor
  // is being picked.
  std::unique_ptr<t_liste_vect2> points;
};

std::unique_ptr<Vue> vue(int32_t p_points) {
  // QApplication keeps references to argc and argv, so they must outlive this call; hence the
  // statics.
  static int argc = 1;
  static char nom[] = "view2d_pick_bench";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
  auto v = std::make_unique<Vue>();
  v->e = std::make_unique<TGraphicEditor32>();
  v->e->resize(800, 600);
  v->e->SetRepereRelatif(false);
  v->points = std::make_unique<t_liste_vect2>();
  for (int32_t i = 0; i < p_points; ++i) {
    const double a = double(i) / p_points * 2 * M_PI * 50;
    // A spiral of 50 turns around (400, 300), its radius growing from 0 towards 250. Halfway,
    // after 25 turns, the point is (525, 300).
    v->points->ajouter({float(400 + 250 * std::cos(a) * i / p_points), float(300 + 250 * std::sin(a) * i / p_points)});
  }
  t_GraphicElement el = GraphicElementParDefaut;
  el.ListePoints = v->points.get();
  el.UseCanvasCoordinates = true;
  v->e->ListeElements().ajouter(el);
  return v;
}

int64_t pick(Vue& v) {
  t_liste_selectionGraphicEditor l;
  // (650, 300) is where the spiral's outer end arrives: radius 250 at a whole number of turns.
  v.e->SelectionEn(650, 300, 3, true, true, l, false);
  // The 1 keeps the result above zero even when nothing is selected.
  return 1 + l.Count();
}

void BM_Pick(benchmark::State& state) {
  auto v = vue(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(pick(*v));
}
BENCHMARK(BM_Pick)->Arg(kPetit)->Arg(kGrand)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  auto petit = vue(kPetit), grand = vue(kGrand);
  const double rapport = benchrapport::RapportTemps(state, [&] { return pick(*petit); }, [&] { return pick(*grand); });
  // Cost proportional to the points would give about 4, which leaves a quarter more for noise.
  if (rapport > kRapportPointsMax) state.SkipWithError("four times the points take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
