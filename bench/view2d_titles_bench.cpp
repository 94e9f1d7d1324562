// Automatic titles among 50 polylines in an 800 x 600 editor: 200 titles may take at most
// 8 times as long as 50, and placing 200 stays below drawing the same content.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/vector_lists.h"
#include "rapport_temps.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

constexpr double kRapportTitresMax = 8;
constexpr int32_t kPolylignes = 50, kPetit = 50, kGrand = 200;

void application() {
  static int argc = 1;
  static char nom[] = "view2d_titles_bench";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

struct Contenu {
  std::unique_ptr<TGraphicEditor32> e;
  std::vector<std::unique_ptr<t_liste_vect2>> listes;
};

std::unique_ptr<Contenu> contenu(int32_t p_titres) {
  application();
  auto c = std::make_unique<Contenu>();
  c->e = std::make_unique<TGraphicEditor32>();
  c->e->resize(800, 600);
  c->e->SetRepereRelatif(false);
  std::mt19937 alea(11);
  std::uniform_real_distribution<float> x(0, 800), y(0, 600);
  for (int32_t i = 0; i < kPolylignes; ++i) {
    c->listes.push_back(std::make_unique<t_liste_vect2>());
    float px = x(alea), py = y(alea);
    for (int32_t k = 0; k < 20; ++k) {
      c->listes.back()->ajouter({px, py});
      px += x(alea) / 40 - 10, py += y(alea) / 30 - 10;
    }
    t_GraphicElement el = GraphicElementParDefaut;
    el.ListePoints = c->listes.back().get();
    el.UseCanvasCoordinates = true;
    el.DessinerPointControle = false;
    c->e->ListeElements().ajouter(el);
  }
  for (int32_t i = 0; i < p_titres; ++i) {
    t_GraphicElement el = GraphicElementParDefaut;
    el.Titre = "Title " + std::to_string(i);
    el.DessinerTitre = true;
    el.EstEnPositionnementAutomatiqueDeTitre = true;
    el.PosTitre = {x(alea), y(alea)};
    el.UseCanvasCoordinates = true;
    c->e->ListeElements().ajouter(el);
  }
  return c;
}

int64_t placer(Contenu& c) {
  c.e->PlacerTitresAutomatiquement(nullptr, c.e->f_iterations);
  return 1;
}

void BM_Placement(benchmark::State& state) {
  auto c = contenu(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(placer(*c));
}
BENCHMARK(BM_Placement)->Arg(kPetit)->Arg(kGrand)->Unit(benchmark::kMillisecond);

// A redraw measures the titles once and keeps their sizes in the records; every later
// redraw only places them. The first placement of each content (and the font set-up it
// brings) is left out of the timing, so both workloads time what every redraw does.
void BM_Rapport(benchmark::State& state) {
  auto petit = contenu(kPetit), grand = contenu(kGrand);
  placer(*petit), placer(*grand);
  const double rapport =
      benchrapport::RapportTemps(state, [&] { return placer(*petit); }, [&] { return placer(*grand); });
  if (rapport > kRapportTitresMax) {
    // The figure goes with the failure, which hides the counters.
    static std::string message;
    message = "four times the titles take more than eight times as long (" + std::to_string(rapport) + " times)";
    state.SkipWithError(message.c_str());
  }
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(5);

// Drawing the same content (elements and grid, titles left where they are) against placing.
void BM_PlacementContreDessin(benchmark::State& state) {
  auto c = contenu(kGrand);
  auto dessiner = [&] {
    // Drawing alone: the placement hook is off for this pass.
    SetHookPlacementTitres(nullptr);
    c->e->Retracer(true);
    SetHookPlacementTitres([](TGraphicEditor32& e, TBitmap32* b, int32_t, int32_t, t_cadrage&, int32_t n) {
      e.PlacerTitresAutomatiquement(b, n);
    });
    return int64_t(1);
  };
  // Both once before the timing: the sizes cached in the records, the fonts set up.
  placer(*c), dessiner();
  const double rapport = benchrapport::RapportTemps(state, dessiner, [&] { return placer(*c); });
  if (rapport >= 1) {
    static std::string message;
    message = "placing 200 titles takes longer than drawing the content (" + std::to_string(rapport) + " times)";
    state.SkipWithError(message.c_str());
  }
}
BENCHMARK(BM_PlacementContreDessin)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
