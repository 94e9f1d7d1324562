// The 2D editor drawing polylines of 20,000 points into a 1000 x 800 image, 50 and 200 of
// them (arguments), at width 1 and width 3; beside it a plain antialiased QPainter
// drawPolyline of the same points. Four times the polylines should take at most five times
// as long, and the editor at most four times the plain polyline.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/vector_lists.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

constexpr int32_t kLargeur = 1000, kHauteur = 800, kPoints = 20000;

QApplication& application() {
  static int argc = 1;
  static char nom[] = "view2d_render_bench";
  static char* argv[] = {nom, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Wavy lines across the whole view, in real units 0..100 x 0..80.
std::vector<std::unique_ptr<t_liste_vect2>> polylignes(int32_t n) {
  std::vector<std::unique_ptr<t_liste_vect2>> l;
  for (int32_t k = 0; k < n; ++k) {
    auto p = std::make_unique<t_liste_vect2>();
    const double y0 = 80.0 * (k + 0.5) / n;
    for (int32_t i = 0; i < kPoints; ++i) {
      const double x = 100.0 * i / (kPoints - 1);
      p->ajouter({float(x), float(y0 + 3 * std::sin(x * 0.7 + k))});
    }
    l.push_back(std::move(p));
  }
  return l;
}

void BM_EditeurPolylignes(benchmark::State& state) {
  application();
  const auto lignes = polylignes(int32_t(state.range(0)));
  TGraphicEditor32 editeur;
  editeur.SetRepereRelatif(false);
  editeur.SetFixedRanges(true);
  editeur.SetminXminY({0, 0});
  editeur.SetmaxXmaxY({100, 80});
  for (const auto& l : lignes) {
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = l.get();
    e.DessinerPointControle = false;
    e.TailleCourbe = float(state.range(1));
    e.CouleurCourbe = clBlue;
    editeur.ListeElements().ajouter(e);
  }
  TBitmap32 image(kLargeur, kHauteur);
  for (auto _ : state) {
    image.Clear(0xFFFFFFFF);
    t_cadrage cadrage;
    editeur.DessinerSurCanvasOuBitmap32(nullptr, &image, kLargeur, kHauteur, cadrage);
    benchmark::DoNotOptimize(image.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_QPainterPolyline(benchmark::State& state) {
  application();
  const auto lignes = polylignes(int32_t(state.range(0)));
  std::vector<QPolygonF> polys;
  for (const auto& l : lignes) {
    QPolygonF p;
    for (const t_vect2& q : l->Items()) p << QPointF(q[0] * 10, kHauteur - q[1] * 10);
    polys.push_back(p);
  }
  QImage image(kLargeur, kHauteur, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::blue, double(state.range(1))));
    for (const QPolygonF& poly : polys) p.drawPolyline(poly);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_EditeurPolylignes)->Args({50, 1})->Args({200, 1})->Args({50, 3})->Args({200, 3})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterPolyline)->Args({50, 1})->Args({200, 1})->Args({50, 3})->Args({200, 3})->Unit(benchmark::kMillisecond);
