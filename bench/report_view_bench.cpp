// The report's sail renderer drawing a panel-layout view of 50 and 200 panels (each a
// closed outline of 60 points and its seam) into a 2000 x 1400 picture played into an
// image, the seam mesh collected once per drawing; beside it a bare QPainter drawing the
// same polylines into a QImage. Four times the panels should take at most five times as
// long, and the renderer at most four times the bare polylines.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPolygonF>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "rapport_temps.h"
#include "report/affichage_info.h"
#include "report/sail_view.h"
#include "sail/shape/triangle_voile.h"

namespace {

constexpr int32_t kLargeur = 2000, kHauteur = 1400, kPointsPanneau = 60;

QApplication& application() {
  static int argc = 1;
  static char nom[] = "report_view_bench";
  static char* argv[] = {nom, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Horizontal panels stacked up a 10 x 20 sail, each with a slightly curved outline.
class t_sourceBench : public t_sourceVueVoile {
 public:
  explicit t_sourceBench(int32_t p_panneaux) {
    std::vector<t_ligneMaillage>& coutures = f_meshes[GA_Seams];
    for (int32_t k = 0; k < p_panneaux; ++k) {
      const double y0 = 20.0 * k / p_panneaux, y1 = 20.0 * (k + 1) / p_panneaux;
      const double largeur = 10 * (1 - y0 / 25);
      t_ligneMaillage l;
      l.nom = "Seam";
      for (int32_t i = 0; i <= kPointsPanneau / 2; ++i) {
        const double x = largeur * i / (kPointsPanneau / 2);
        l.points.push_back({x, y0 + 0.05 * std::sin(x), 0});
      }
      for (int32_t i = kPointsPanneau / 2; i >= 0; --i) {
        const double x = largeur * i / (kPointsPanneau / 2);
        l.points.push_back({x, y1 + 0.05 * std::sin(x), 0});
      }
      l.points.push_back(l.points.front());
      coutures.push_back(std::move(l));
    }
    f_triangle.ecoute = {10, 0, 0};
    f_triangle.drisse = {0, 20, 0};
  }
  const std::vector<t_ligneMaillage>* LignesCalque(uint8_t p_genre) override {
    auto trouve = f_meshes.find(p_genre);
    return trouve == f_meshes.end() ? nullptr : &trouve->second;
  }
  std::vector<std::vector<t_point3dVue>> ContoursCadrage(t_arbre_zones*) override {
    return {{{0, 0, 0}, {10, 0, 0}, {0, 20, 0}, {0, 0, 0}}};
  }
  bool Triangle(t_triangle& pv) override {
    pv = f_triangle;
    return true;
  }
  bool ContientZonesPlates() override { return false; }
  bool PlacementInverse(t_mat44&) override { return false; }

 private:
  std::map<uint8_t, std::vector<t_ligneMaillage>> f_meshes;
  t_triangle f_triangle;
};

t_parametresVueVoile parametres(const t_liste_affichage_info& p_calques) {
  t_parametresVueVoile p;
  p.largeur = kLargeur;
  p.hauteur = kHauteur;
  p.regle = true;
  p.avertissementZonesPlates = true;
  p.affichages = &p_calques;
  p.vueDansRepereVoile = true;
  p.vue.modeProjection = MPOrtho;
  p.vue.posOeil = {5, 10, 50};
  p.vue.posVisee = {5, 10, 0};
  p.vue.posHaut = {0, 1, 0};
  return p;
}

// One image for every drawing: a fresh 11 MB image a call would time its page faults.
QImage& imageBench() {
  static QImage image(kLargeur, kHauteur, QImage::Format_RGB32);
  return image;
}

// The renderer's picture played into an image; the count of ink pixels of one row.
int64_t rendreVue(int32_t p_panneaux) {
  t_liste_affichage_info calques;
  RemplirAffichagesPanelLayout(calques, 3);
  t_sourceBench source(p_panneaux);
  const std::unique_ptr<QPicture> vue = DessinerVueVoile(parametres(calques), source, nullptr);
  QImage& image = imageBench();
  image.fill(Qt::white);
  QPainter peintre(&image);
  peintre.drawPicture(0, 0, *vue);
  peintre.end();
  return int64_t(vue->size()) + image.pixel(kLargeur / 2, kHauteur / 2);
}

// The same projected polylines drawn straight into an image.
int64_t polylignesNues(int32_t p_panneaux) {
  t_liste_affichage_info calques;
  RemplirAffichagesPanelLayout(calques, 3);
  t_sourceBench source(p_panneaux);
  const t_parametresVueVoile p = parametres(calques);
  const t_repereVue repere = CalculerRepereVue(p.vue, nullptr);
  const std::vector<t_point2dVue> contour = ProjeterPolygone(source.ContoursCadrage(nullptr)[0], repere, MPOrtho);
  const t_cadrageVue cadrage = CalculerCadrage({contour}, kLargeur, kHauteur);
  QImage& image = imageBench();
  image.fill(Qt::white);
  QPainter peintre(&image);
  peintre.setPen(QPen(Qt::black, 3));
  for (const t_ligneMaillage& l : *source.LignesCalque(GA_Seams)) {
    QPolygon polygone;
    for (const t_point2dVue& q : ProjeterPolygone(l.points, repere, MPOrtho)) {
      const t_point2dVue px = VersPixels(q, cadrage, kHauteur);
      polygone.append(QPoint(int(std::lrint(px.x)), int(std::lrint(px.y))));
    }
    peintre.drawPolyline(polygone);
  }
  peintre.end();
  return image.pixel(kLargeur / 2, kHauteur / 2);
}

// The first drawing loads the fonts of the ruler's labels: kept out of the timings.
void prechauffer() {
  static const int64_t fait = rendreVue(1);
  benchmark::DoNotOptimize(fait);
}

void BM_VuePanneauxCroissance(benchmark::State& state) {
  application();
  prechauffer();
  benchrapport::RapportTemps(state, [] { return rendreVue(50); }, [] { return rendreVue(200); });
}

void BM_VuePanneauxContrePolylignes(benchmark::State& state) {
  application();
  prechauffer();
  benchrapport::RapportTemps(state, [] { return polylignesNues(200); }, [] { return rendreVue(200); });
}

}  // namespace

BENCHMARK(BM_VuePanneauxCroissance)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VuePanneauxContrePolylignes)->Iterations(1)->Unit(benchmark::kMillisecond);
