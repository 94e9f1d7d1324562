#pragma once
// The sail chart window shown offscreen at a fixed size, with charts built in code.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "view2d/UnitFormSailChart.h"
#include "chart/UnitSailChart.h"
#include "editor2d/window/graphic_editor32.h"

namespace sail_chart_window_fixture {

inline void Application() {
  static int argc = 1;
  static char nom[] = "test_view2d";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    new QApplication(argc, argv);
  }
}

// A zone through the points, every point a corner (straight edges) unless told.
inline std::unique_ptr<t_ZoneSailChart> Zone(int32_t p_type, const std::vector<t_vect2>& p_points,
                                             const char* p_nom = "Z", int32_t p_typePoint = 1) {
  auto zone = std::make_unique<t_ZoneSailChart>();
  zone->f_typeZone = p_type;
  zone->f_nomZone = p_nom;
  for (const t_vect2& p : p_points) {
    zone->PtsControleContour().ajouter(p);
    zone->TypePtsControleContour().ajouter(p_typePoint);
  }
  return zone;
}

// A square closed zone from (x0, y0) to (x1, y1), closed.
inline std::unique_ptr<t_ZoneSailChart> Carre(float x0, float y0, float x1, float y1, const char* p_nom) {
  return Zone(0, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, p_nom);
}

class FenetreChart : public ::testing::Test {
protected:
  void SetUp() override {
    Application();
    fenetre = std::make_unique<TFormSailChart>();
    fenetre->resize(900, 700);
    fenetre->show();
    QApplication::processEvents();
  }

  // Zone A (10..50 x 5..25), zone B (30..70 x 15..35) overlapping it, a curve C.
  void ChartTroisZones() {
    t_SailChart& chart = fenetre->SailChart();
    chart.ajouter(Carre(10, 5, 50, 25, "A"));
    chart.ajouter(Carre(30, 15, 70, 35, "B"));
    chart.ajouter(Zone(1, {{20, 40}, {40, 45}, {60, 40}}, "C", 0));
    fenetre->Dessiner();
  }

  TGraphicEditor32& Editeur() { return *fenetre->GraphicEditor32Chart; }
  // The pixel of a chart point (cartesian mode).
  std::pair<int32_t, int32_t> Pixel(const t_vect2& p) {
    const t_vect2 c = Editeur().ReelToCanvas(p);
    return {int32_t(std::lrint(c[0])), int32_t(std::lrint(c[1]))};
  }
  void Clic(const t_vect2& p, TFormSailChart::t_etatTouches p_touches = 0) {
    auto [x, y] = Pixel(p);
    fenetre->GraphicEditor32ChartMouseDown(TFormSailChart::BoutonGauche, p_touches | TFormSailChart::kGauche, x, y);
    fenetre->GraphicEditor32ChartMouseUp(TFormSailChart::BoutonGauche, p_touches, x, y);
  }
  std::vector<int32_t> Selection() {
    std::vector<int32_t> s;
    for (int32_t i = 0; i < fenetre->f_listeZoneSelected->Count(); ++i)
      s.push_back(fenetre->f_listeZoneSelected->get_valeur(i));
    return s;
  }

  std::unique_ptr<TFormSailChart> fenetre;
};

}  // namespace sail_chart_window_fixture
