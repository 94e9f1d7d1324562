/*
 * Shows a world map in a 2D editor widget and turns clicks and left-button drags on it into a
 * longitude and a latitude. The event filter catches the editor's mouse events and hands canvas
 * points to choisirPosition, which converts them, stores f_GPSPosition, calls the owner's handler
 * and redraws through MAJ. MAJ loads the map when there is none yet and rebuilds the outline and
 * the marker. The outline element holds a raw pointer to f_cadre, so the editor's list must be
 * emptied before f_cadre goes.
 */
#include "view3d/form_world_position.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <string>

#include "config/UnitTypeTrimora2004.h"
#include "config/window_layouts.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

constexpr int32_t kGaucheCarteDefaut = 350, kHautCarteDefaut = 150;
constexpr int32_t kLargeurClientCarte = 635, kHauteurClientCarte = 304;
// Re-framing never shows less than this many editor units on either axis.
constexpr float kCadreCarteMin = 300;
constexpr int32_t kCouleurFondCarte = 0x404040;  // dark grey
constexpr int32_t kCouleurMarqueurCarte = 0x0000FF;  // red
constexpr int32_t kTailleMarqueurCarte = 3;
constexpr int32_t kPasGraticuleDegres = 15;

}

// On a 2048 x 1024 map the point (1536, 768) gives 1536 / 2048 * 360 - 180 = 90 degrees and 768 /
// 1024 * 180 - 90 = 45 degrees. y = 0 is latitude -90, so y grows northwards. Both sizes must be
// non-zero.
t_vect2 PositionSurCarte(const t_vect2& p_point, int32_t p_largeur, int32_t p_hauteur) {
  return {float(double(p_point[0]) / p_largeur * 360.0 - 180.0), float(double(p_point[1]) / p_hauteur * 180.0 - 90.0)};
}

t_vect2 PointSurCarte(const t_vect2& p_position, int32_t p_largeur, int32_t p_hauteur) {
  return {float((double(p_position[0]) + 180.0) / 360.0 * p_largeur),
          float((double(p_position[1]) + 90.0) / 180.0 * p_hauteur)};
}

t_Bitmap32 CarteGraticule() {
  t_Bitmap32 carte;
  carte.Width = kLargeurCarteMonde;
  carte.Height = kHauteurCarteMonde;
  carte.Pixels.resize(size_t(carte.Width) * size_t(carte.Height) * 4);
  // Pixels are four bytes each, in the order blue, green, red, alpha, stored row by row. There is
  // no bounds check, so the loops below must keep x and y inside the picture.
  auto peindre = [&carte](int32_t x, int32_t y, uint8_t b, uint8_t g, uint8_t r) {
    uint8_t* p = &carte.Pixels[(size_t(y) * size_t(carte.Width) + size_t(x)) * 4];
    p[0] = b, p[1] = g, p[2] = r, p[3] = 255;
  };
  for (int32_t y = 0; y < carte.Height; ++y)
    for (int32_t x = 0; x < carte.Width; ++x) peindre(x, y, 90, 40, 10);
  // Meridians and parallels, the last one on the picture's last column or row.
  for (int32_t d = 0; d <= 360; d += kPasGraticuleDegres) {
    // Integer division drops the fraction: 15 degrees falls on column 15 * 2048 / 360 = 85. At 360
    // degrees the result is 2048, one past the last column, and min brings it back to 2047.
    const int32_t x = std::min(carte.Width - 1, d * carte.Width / 360);
    for (int32_t y = 0; y < carte.Height; ++y) peindre(x, y, 200, 200, 200);
  }
  for (int32_t d = 0; d <= 180; d += kPasGraticuleDegres) {
    const int32_t y = std::min(carte.Height - 1, d * carte.Height / 180);
    for (int32_t x = 0; x < carte.Width; ++x) peindre(x, y, 200, 200, 200);
  }
  return carte;
}

t_Bitmap32 ChargerCarteMonde(const std::string& p_fichier) {
  t_Bitmap32 carte;
  // A decode that succeeds with an empty size also falls back to the graticule, so the result has
  // a size that can be divided by.
  if (DecodePictureFile(p_fichier, carte) && carte.Width > 0 && carte.Height > 0) return carte;
  return CarteGraticule();
}

TFormWorldPosition::TFormWorldPosition(QWidget* p_parent) : QWidget(p_parent, Qt::Tool) {
  setObjectName("FormWorldPosition");
  setWindowTitle("Click on the map to define your position...");
  resize(kLargeurClientCarte, kHauteurClientCarte);
  GraphicEditor32Position = new TGraphicEditor32(this);
  GraphicEditor32Position->setGeometry(0, 0, kLargeurClientCarte, kHauteurClientCarte);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(GraphicEditor32Position);
  // With tracking on, Qt sends moves even when no button is held, so the move handler has to test
  // for the left button itself.
  GraphicEditor32Position->setMouseTracking(true);
  GraphicEditor32Position->installEventFilter(this);
  GraphicEditor32Position->SetRepereRelatif(false);
  GraphicEditor32Position->SetOrthonorme(true);
  GraphicEditor32Position->SetDessinerLaGrille(false);
  GraphicEditor32Position->SetDessinerLesAxes(false);
  GraphicEditor32Position->SetDessinerUnCadre(false);
  GraphicEditor32Position->SetCouleurFond(Color32(kCouleurFondCarte));
  GraphicEditor32Position->f_imageFondSansReechantillonnage = true;
  FormCreate();
}

// The body runs before QWidget deletes its children, so FormDestroy can still use the editor.
TFormWorldPosition::~TFormWorldPosition() { FormDestroy(); }

void TFormWorldPosition::FormCreate() {
  const t_configWindow& w = ConfigVisu3D().confWindows.confFormWorldPosition;
  // A negative width means the default place, with the size set by the constructor. A positive
  // width and height restore the stored geometry. In the remaining cases, such as width 0, the
  // window is left as it is.
  if (w.width < 0) {
    move(kGaucheCarteDefaut, kHautCarteDefaut);
  } else if (w.width > 0 && w.height > 0) {
    setGeometry(w.left, w.top, w.width, w.height);
  }
  // The map is decoded when the window first shows: most sessions never open it.
  f_cadre = std::make_unique<t_polygone_2d>();
}

void TFormWorldPosition::FormDestroy() {
  // The destructor calls this as well, so after an explicit call the window must not be recorded
  // and torn down a second time.
  if (f_detruite) return;
  f_detruite = true;
  FillWindowRecord(ConfigVisu3D().confWindows.confFormWorldPosition, width(), height(), y(), x(), isVisible());
  // Empty the list before f_cadre is released, because the outline element still points to it.
  GraphicEditor32Position->ListeElements().vider();
  GraphicEditor32Position->BitmapFond().SetSize(0, 0);
  GraphicEditor32Position->f_UseBitmapFond = false;
  f_cadre.reset();
  f_Bitmap = {};
}

void TFormWorldPosition::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  FormShow();
}

void TFormWorldPosition::FormShow() { MAJ(true); }

void TFormWorldPosition::MAJ(bool p_recadre) {
  // f_cadre lives from FormCreate to FormDestroy, so a late call after the teardown does nothing
  // and does not reload the map.
  if (!f_cadre) return;
  if (f_Bitmap.Width <= 0 || f_Bitmap.Height <= 0) f_Bitmap = ChargerCarteMonde();
  TGraphicEditor32& editeur = *GraphicEditor32Position;
  editeur.ListeElements().vider();
  // The map covers (0, 0) to (width, height) in editor units, one unit per picture pixel.
  editeur.BitmapFond().FromBitmap32(f_Bitmap);
  editeur.f_UseBitmapFond = true;
  const float l = float(f_Bitmap.Width), h = float(f_Bitmap.Height);
  f_cadre->vider();
  // Four corners make five points: the first is repeated to close the outline.
  for (t_vect2 p : {t_vect2{0, 0}, t_vect2{l, 0}, t_vect2{l, h}, t_vect2{0, h}, t_vect2{0, 0}}) f_cadre->ajouter(p);
  t_GraphicElement contour = GraphicElementParDefaut;
  contour.ListePoints = f_cadre.get();
  contour.Editer = false;
  contour.DessinerPointControle = false;
  editeur.ListeElements().ajouter(contour);
  // The marker is the element's centre point, filled in its colour.
  t_GraphicElement marqueur = GraphicElementParDefaut;
  marqueur.DessinerCentre = true;
  // The position (0, 0) on a 2048 x 1024 map puts the marker at (1024, 512), the middle of the
  // picture.
  marqueur.Centre = PointSurCarte(f_GPSPosition, f_Bitmap.Width, f_Bitmap.Height);
  marqueur.TaillePoint = kTailleMarqueurCarte;
  marqueur.CouleurCourbe = kCouleurMarqueurCarte;
  marqueur.CouleurPoints = kCouleurMarqueurCarte;
  marqueur.CentrePointCouleurCourbe = true;
  marqueur.Editer = false;
  editeur.ListeElements().ajouter(marqueur);
  if (p_recadre) {
    editeur.SetFixedRanges(true);
    editeur.SetminXminY({0, 0});
    // A 200 x 100 picture would get a 300 x 300 range, while a 2048 x 1024 one gets exactly its
    // own size.
    editeur.SetmaxXmaxY({std::max(l, kCadreCarteMin), std::max(h, kCadreCarteMin)});
    editeur.Retracer(true);
  } else {
    editeur.Retracer(false);
  }
}

void TFormWorldPosition::TriggerUpdateGPSPosition() {
  if (f_OnUpdatePosition) f_OnUpdatePosition();
}

void TFormWorldPosition::choisirPosition(int32_t p_x, int32_t p_y) {
  // The conversion divides by the picture's size, so no pick is possible before a map is loaded.
  if (f_Bitmap.Width <= 0 || f_Bitmap.Height <= 0) return;
  f_GPSPosition = PositionSurCarte(GraphicEditor32Position->CanvasToReel(p_x, p_y), f_Bitmap.Width, f_Bitmap.Height);
  // The handler takes no argument, so the new position must be stored before it is called. MAJ
  // comes last and draws the marker from whatever value the handler leaves in f_GPSPosition,
  // without re-framing.
  TriggerUpdateGPSPosition();
  MAJ(false);
}

void TFormWorldPosition::GraphicEditor32PositionMouseDown(int32_t p_x, int32_t p_y) { choisirPosition(p_x, p_y); }

void TFormWorldPosition::GraphicEditor32PositionMouseMove(bool p_boutonGauche, int32_t p_x, int32_t p_y) {
  if (p_boutonGauche) choisirPosition(p_x, p_y);
}

void TFormWorldPosition::zoomer(bool p_avant, int32_t p_x, int32_t p_y) {
  const TGraphicEditor32& e = *GraphicEditor32Position;
  // Points outside the editor are ignored; its edges count as inside.
  if (p_x < 0 || p_y < 0 || p_x > e.width() || p_y > e.height()) return;
  if (ConfigVisu3D().Misc.InvertMouseWheelZoom) p_avant = !p_avant;
  if (p_avant)
    GraphicEditor32Position->ZoomIn(p_x, p_y, /*p_zoomLimits=*/true, kFactZoomMax);
  else
    GraphicEditor32Position->ZoomOut(p_x, p_y, /*p_zoomLimits=*/true, kFactZoomMax);
}

bool TFormWorldPosition::FormMouseWheelDown(int32_t p_x, int32_t p_y) {
  zoomer(/*p_avant=*/true, p_x, p_y);
  return true;
}

bool TFormWorldPosition::FormMouseWheelUp(int32_t p_x, int32_t p_y) {
  zoomer(/*p_avant=*/false, p_x, p_y);
  return true;
}

bool TFormWorldPosition::eventFilter(QObject* p_objet, QEvent* p_event) {
  if (p_objet == GraphicEditor32Position) {
    switch (p_event->type()) {
      case QEvent::MouseButtonPress: {
        const auto* m = static_cast<QMouseEvent*>(p_event);
        GraphicEditor32PositionMouseDown(int32_t(m->position().x()), int32_t(m->position().y()));
        return true;
      }
      case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(p_event);
        GraphicEditor32PositionMouseMove((m->buttons() & Qt::LeftButton) != 0, int32_t(m->position().x()),
                                         int32_t(m->position().y()));
        return true;
      }
      case QEvent::Wheel: {
        const auto* w = static_cast<QWheelEvent*>(p_event);
        const int32_t x = int32_t(w->position().x()), y = int32_t(w->position().y());
        // A negative vertical delta zooms in, unless InvertMouseWheelZoom swaps the directions. A
        // delta of 0, as from a purely horizontal scroll, zooms neither way but is still consumed.
        if (w->angleDelta().y() < 0)
          FormMouseWheelDown(x, y);
        else if (w->angleDelta().y() > 0)
          FormMouseWheelUp(x, y);
        return true;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(p_objet, p_event);
}
