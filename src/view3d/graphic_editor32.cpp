#include "view3d/graphic_editor32.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <limits>

#include "foundation/vector_lists.h"

void t_liste_GraphicElement::set_element(int32_t p_indice, const t_GraphicElement& p_element) {
  if (p_indice >= 0 && p_indice < Count())
    f_elements[size_t(p_indice)] = p_element;
  else
    f_elements.push_back(p_element);
}

int32_t t_liste_GraphicElement::ajouter(const t_GraphicElement& p_element) {
  f_elements.push_back(p_element);
  return Count() - 1;
}

TGraphicEditor32::TGraphicEditor32(QWidget* p_parent) : QWidget(p_parent) {}

void TGraphicEditor32::Retracer(bool p_updateCadrage) {
  ++f_nbRetracages;
  if (p_updateCadrage) cadrer();
  calculerTransformation();
  update();
}

void TGraphicEditor32::cadrer() {
  float xmin = std::numeric_limits<float>::max(), ymin = xmin;
  float xmax = -xmin, ymax = -xmin;
  bool vide = true;
  t_GraphicElement e;
  for (int32_t i = 0; i < f_elements.Count(); ++i) {
    f_elements.get_element(i, e);
    if (!e.ListePoints) continue;
    for (int32_t j = 0; j < e.ListePoints->Count(); ++j) {
      const t_vect2 p = e.ListePoints->get_element(j);
      xmin = std::min(xmin, p[0]), xmax = std::max(xmax, p[0]);
      ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]);
      vide = false;
    }
  }
  if (vide) {
    f_cadreMin = {0, 0};
    f_cadreMax = {1, 1};
    return;
  }
  f_cadreMin = {xmin, ymin};
  f_cadreMax = {xmax, ymax};
}

void TGraphicEditor32::calculerTransformation() {
  const double l = std::max(1, width() - 2 * f_marge), h = std::max(1, height() - 2 * f_marge);
  const double dx = std::max(1e-9, double(f_cadreMax[0]) - f_cadreMin[0]);
  const double dy = std::max(1e-9, double(f_cadreMax[1]) - f_cadreMin[1]);
  f_echelle = std::min(l / dx, h / dy);
  // Centred in the canvas; y grows upwards.
  f_decalageX = f_marge + (l - dx * f_echelle) / 2 - f_cadreMin[0] * f_echelle;
  f_decalageY = f_marge + (h - dy * f_echelle) / 2 + f_cadreMax[1] * f_echelle;
}

t_vect2 TGraphicEditor32::CanvasToReel(int32_t p_x, int32_t p_y) const {
  return {float((p_x - f_decalageX) / f_echelle), float((f_decalageY - p_y) / f_echelle)};
}

void TGraphicEditor32::paintEvent(QPaintEvent*) {
  calculerTransformation();
  QPainter painter(this);
  auto couleur = [](int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
  painter.fillRect(rect(), couleur(f_couleurFond));
  painter.setRenderHint(QPainter::Antialiasing);
  t_GraphicElement e;
  for (int32_t i = 0; i < f_elements.Count(); ++i) {
    f_elements.get_element(i, e);
    if (!e.ListePoints || e.ListePoints->Count() == 0) continue;
    QPainterPath chemin;
    for (int32_t j = 0; j < e.ListePoints->Count(); ++j) {
      const t_vect2 p = e.ListePoints->get_element(j);
      const QPointF q(f_decalageX + p[0] * f_echelle, f_decalageY - p[1] * f_echelle);
      if (j == 0)
        chemin.moveTo(q);
      else
        chemin.lineTo(q);
    }
    painter.setPen(QPen(couleur(e.CouleurCourbe), 1));
    painter.drawPath(chemin);
  }
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
