#pragma once
// The 2D plot editor as the 3D windows use it: a list of polyline elements framed with
// equal axes and a margin and drawn in their colours. Stand-in for the 2D plot editor
// library, under its names so that swapping it changes no caller.

#include <QWidget>

#include <cstdint>
#include <vector>

#include "foundation/ke_decla.h"

class t_liste_vect2;
struct t_Bitmap32;

struct t_GraphicElement {
  int32_t CouleurCourbe = 0;  // 24-bit RGB, red in the low byte
  bool Editer = true;
  bool DessinerPointControle = true;
  t_liste_vect2* ListePoints = nullptr;  // not owned
  // A point element: one marker of TaillePoint pixels at PositionPoint (ListePoints unused).
  bool EstPoint = false;
  t_vect2 PositionPoint{0, 0};
  int32_t TaillePoint = 1;
};

class t_liste_GraphicElement {
public:
  int32_t Count() const { return int32_t(f_elements.size()); }
  void vider() { f_elements.clear(); }
  // Overwrites, or appends past the end.
  void set_element(int32_t p_indice, const t_GraphicElement& p_element);
  void get_element(int32_t p_indice, t_GraphicElement& pv_element) const { pv_element = f_elements.at(size_t(p_indice)); }
  int32_t ajouter(const t_GraphicElement& p_element);

private:
  std::vector<t_GraphicElement> f_elements;
};

class TGraphicEditor32 : public QWidget {
public:
  explicit TGraphicEditor32(QWidget* p_parent = nullptr);

  t_liste_GraphicElement& Elements() { return f_elements; }
  const t_liste_GraphicElement& Elements() const { return f_elements; }
  // The template copied for every new element.
  t_GraphicElement& ElementDefaut() { return f_elementDefaut; }

  // Redraws; with p_updateCadrage the frame is fitted to the elements first.
  void Retracer(bool p_updateCadrage);
  // A canvas point in editor coordinates.
  t_vect2 CanvasToReel(int32_t p_x, int32_t p_y) const;
  // The view frame's corners in editor coordinates.
  t_vect2 CadreMin() const { return f_cadreMin; }
  t_vect2 CadreMax() const { return f_cadreMax; }

  // ---- Fixed framing, zoom and background picture
  // The frame taken by the next Retracer(true) instead of the elements' extent.
  void FixerCadre(const t_vect2& p_min, const t_vect2& p_max);
  // Back to framing on the elements.
  void LibererCadre() { f_cadreFixe = false; }
  bool CadreFixe() const { return f_cadreFixe; }
  // One zoom step about the canvas point (in 0.8333333, out 1.2). With the limits, zooming
  // out beyond the content frames the content once; zooming in stops once a span of the
  // view falls to p_factZoomMax of the content's.
  void ZoomIn(int32_t p_x, int32_t p_y, bool p_zoomLimits, float p_factZoomMax);
  void ZoomOut(int32_t p_x, int32_t p_y, bool p_zoomLimits, float p_factZoomMax);
  // Drawn under the elements over (0, 0) to (width, height) in editor coordinates; not owned.
  void SetImageFond(const t_Bitmap32* p_image) { f_imageFond = p_image; }
  const t_Bitmap32* ImageFond() const { return f_imageFond; }
  bool f_dessinerImageFond = false;
  // Pixels drawn as they are (nearest pixel) instead of smoothed when scaled.
  bool f_imageFondSansReechantillonnage = false;

  bool f_axesEgaux = true;
  int32_t f_marge = 10;
  int32_t f_couleurFond = 0xCCCCCC;  // 24-bit RGB, red in the low byte
  int32_t f_nbRetracages = 0;

protected:
  void paintEvent(QPaintEvent* p_event) override;

private:
  t_liste_GraphicElement f_elements;
  t_GraphicElement f_elementDefaut;
  t_vect2 f_cadreMin{0, 0}, f_cadreMax{1, 1};
  double f_echelle = 1;
  double f_decalageX = 0, f_decalageY = 0;
  void cadrer();
  void calculerTransformation();
  bool f_cadreFixe = false;
  bool f_recadrageZoomFait = false;  // the zoom-out snap to the content happened since the last redraw
  const t_Bitmap32* f_imageFond = nullptr;
  void zoomerAutourDe(int32_t p_x, int32_t p_y, bool p_in, bool p_zoomLimits, float p_factZoomMax);
  // The elements' and the background picture's extent; false when there is nothing.
  bool etendueContenu(t_vect2& pv_min, t_vect2& pv_max) const;
};
