/*
 * Draws polylines, point markers and an optional background picture in a widget, with one scale
 * for both axes and y growing upwards. Retracer fits the frame if asked, derives the scale and
 * offsets from it and schedules a repaint. The zoom builds a new fixed frame around the mouse
 * point and goes through Retracer too. The frame corners, scale and offsets are shared by all
 * these steps, so calculerTransformation must run after a change of frame or widget size and
 * before CanvasToReel is used.
 */
#include "view3d/graphic_editor32.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <limits>

#include "foundation/vector_lists.h"
#include "platform/image_decode.h"

namespace {

constexpr double kPasZoomAvant = 0.8333333, kPasZoomArriere = 1.2;

}

void t_liste_GraphicElement::set_element(int32_t p_indice, const t_GraphicElement& p_element) {
  // A negative index appends as well, and no gap is filled: with 2 elements, index 5 stores the
  // new one at index 2.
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
  // Any redraw re-arms the single snap to the content that zoomerAutourDe does at its limit.
  f_recadrageZoomFait = false;
  if (p_updateCadrage) cadrer();
  calculerTransformation();
  update();
}

bool TGraphicEditor32::etendueContenu(t_vect2& pv_min, t_vect2& pv_max) const {
  // Start with an inverted range so that the first point sets all four bounds. When nothing is
  // included, the outputs stay inverted and must not be used.
  float xmin = std::numeric_limits<float>::max(), ymin = xmin;
  float xmax = -xmin, ymax = -xmin;
  bool vide = true;
  auto inclure = [&](const t_vect2& p) {
    xmin = std::min(xmin, p[0]), xmax = std::max(xmax, p[0]);
    ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]);
    vide = false;
  };
  t_GraphicElement e;
  for (int32_t i = 0; i < f_elements.Count(); ++i) {
    f_elements.get_element(i, e);
    if (e.EstPoint) {
      inclure(e.PositionPoint);
    } else if (e.ListePoints) {
      for (int32_t j = 0; j < e.ListePoints->Count(); ++j) inclure(e.ListePoints->get_element(j));
    }
  }
  if (f_dessinerImageFond && f_imageFond && f_imageFond->Width > 0 && f_imageFond->Height > 0) {
    inclure({0, 0});
    inclure({float(f_imageFond->Width), float(f_imageFond->Height)});
  }
  pv_min = {xmin, ymin};
  pv_max = {xmax, ymax};
  return !vide;
}

void TGraphicEditor32::FixerCadre(const t_vect2& p_min, const t_vect2& p_max) {
  // The flag keeps cadrer from replacing these corners with the elements' extent.
  f_cadreFixe = true;
  f_cadreMin = p_min;
  f_cadreMax = p_max;
}

void TGraphicEditor32::ZoomIn(int32_t p_x, int32_t p_y, bool p_zoomLimits, float p_factZoomMax) {
  zoomerAutourDe(p_x, p_y, true, p_zoomLimits, p_factZoomMax);
}

void TGraphicEditor32::ZoomOut(int32_t p_x, int32_t p_y, bool p_zoomLimits, float p_factZoomMax) {
  zoomerAutourDe(p_x, p_y, false, p_zoomLimits, p_factZoomMax);
}

void TGraphicEditor32::zoomerAutourDe(int32_t p_x, int32_t p_y, bool p_in, bool p_zoomLimits,
                                      float p_factZoomMax) {
  // The widget may have been resized since the last redraw, and CanvasToReel relies on the current
  // scale and offsets.
  calculerTransformation();
  // The visible rectangle (equal axes widen one span of the frame).
  const t_vect2 coinBas = CanvasToReel(f_marge, height() - f_marge);
  const t_vect2 coinHaut = CanvasToReel(width() - f_marge, f_marge);
  const t_vect2 p = CanvasToReel(p_x, p_y);
  double sx = std::max(1e-9, double(coinHaut[0]) - coinBas[0]);
  double sy = std::max(1e-9, double(coinHaut[1]) - coinBas[1]);
  // These are the mouse point's relative places in the view, and they stay the same after the
  // zoom. With a view from 0 to 100 and the mouse at 25, fx is 0.25; zooming in gives a span of
  // 83.33 and a view from 4.17 to 87.5.
  const double fx = (p[0] - coinBas[0]) / sx, fy = (p[1] - coinBas[1]) / sy;
  const double facteur = p_in ? kPasZoomAvant : kPasZoomArriere;
  sx *= facteur;
  sy *= facteur;
  t_vect2 cMin, cMax;
  double cw = 0, ch = 0;
  if (etendueContenu(cMin, cMax)) {
    cw = double(cMax[0]) - cMin[0];
    ch = double(cMax[1]) - cMin[1];
  }
  bool auDela = false;
  // Compare the side that fills up first, so that this is true only when the whole content fits
  // with room to spare. For content of 100 x 50 and a view of 120 x 80, 80 / 120 is not below 50 /
  // 100, so the widths decide: 120 > 100. Content without width or height sets no limit.
  if (cw > 0 && ch > 0) auDela = (sy / sx < ch / cw) ? sy > ch : sx > cw;
  if (p_zoomLimits && auDela) {
    f_cadreFixe = false;
    if (!f_recadrageZoomFait) Retracer(true);
    // Set this after Retracer, which clears it. Further steps at the limit then return without
    // another redraw.
    f_recadrageZoomFait = true;
    return;
  }
  // Zooming in needs both spans to stay above their minimum, even without p_zoomLimits. With
  // content 2048 wide and a factor of 0.001, the new span must exceed 2.048. Without content the
  // minimum is 0.
  if (!p_in || (sx > cw * p_factZoomMax && sy > ch * p_factZoomMax)) {
    FixerCadre({float(p[0] - sx * fx), float(p[1] - sy * fy)},
               {float(p[0] + sx * (1 - fx)), float(p[1] + sy * (1 - fy))});
    Retracer(true);
  }
}

void TGraphicEditor32::cadrer() {
  // A fixed frame wins over the elements. Otherwise only the elements count here; the background
  // picture, which etendueContenu includes, does not.
  if (f_cadreFixe) return;
  float xmin = std::numeric_limits<float>::max(), ymin = xmin;
  float xmax = -xmin, ymax = -xmin;
  bool vide = true;
  t_GraphicElement e;
  for (int32_t i = 0; i < f_elements.Count(); ++i) {
    f_elements.get_element(i, e);
    if (e.EstPoint) {
      xmin = std::min(xmin, e.PositionPoint[0]), xmax = std::max(xmax, e.PositionPoint[0]);
      ymin = std::min(ymin, e.PositionPoint[1]), ymax = std::max(ymax, e.PositionPoint[1]);
      vide = false;
      continue;
    }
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
  // The smaller ratio makes the whole frame fit. A 100 x 50 frame in a 220 x 220 canvas with
  // margin 10 has ratios 2 and 4, so the scale is 2; it fills the width and is centred in height,
  // between rows 60 and 160.
  f_echelle = std::min(l / dx, h / dy);
  // Centred in the canvas; y grows upwards.
  f_decalageX = f_marge + (l - dx * f_echelle) / 2 - f_cadreMin[0] * f_echelle;
  f_decalageY = f_marge + (h - dy * f_echelle) / 2 + f_cadreMax[1] * f_echelle;
}

t_vect2 TGraphicEditor32::CanvasToReel(int32_t p_x, int32_t p_y) const {
  // The inverse of the mapping used in paintEvent; y is subtracted from the offset because canvas
  // rows grow downwards.
  return {float((p_x - f_decalageX) / f_echelle), float((f_decalageY - p_y) / f_echelle)};
}

void TGraphicEditor32::paintEvent(QPaintEvent*) {
  calculerTransformation();
  QPainter painter(this);
  auto couleur = [](int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
  painter.fillRect(rect(), couleur(f_couleurFond));
  if (f_dessinerImageFond && f_imageFond && f_imageFond->Width > 0 && f_imageFond->Height > 0) {
    // QImage uses the pixel buffer without copying it, so the picture must stay alive and
    // unchanged while it is drawn. Format_RGB32 ignores the alpha byte.
    const QImage image(f_imageFond->Pixels.data(), f_imageFond->Width, f_imageFond->Height,
                       f_imageFond->Width * 4, QImage::Format_RGB32);
    // The picture's first row lies at editor y = Height, hence the top edge is that far above the
    // offset.
    const QRectF cible(f_decalageX, f_decalageY - f_imageFond->Height * f_echelle, f_imageFond->Width * f_echelle,
                       f_imageFond->Height * f_echelle);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !f_imageFondSansReechantillonnage);
    painter.drawImage(cible, image);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  t_GraphicElement e;
  for (int32_t i = 0; i < f_elements.Count(); ++i) {
    f_elements.get_element(i, e);
    if (e.EstPoint) {
      const QPointF q(f_decalageX + e.PositionPoint[0] * f_echelle, f_decalageY - e.PositionPoint[1] * f_echelle);
      painter.setPen(Qt::NoPen);
      painter.setBrush(couleur(e.CouleurCourbe));
      // TaillePoint is the radius in pixels and is not scaled, so markers keep their size at any
      // zoom.
      painter.drawEllipse(q, e.TaillePoint, e.TaillePoint);
      // Without this reset, the paths and the border drawn later would be filled.
      painter.setBrush(Qt::NoBrush);
      continue;
    }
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
