// The 3D view window's navigation input: wheel, "+" and "-", touch gestures with the
// pan/rotate buttons, the 3D mouse and the sleep mode's turntable.

#include <QEvent>
#include <QGestureEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPanGesture>
#include <QPinchGesture>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QWidget>

#include <array>
#include <cmath>
#include <exception>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/ke_math_double.h"
#include "platform/mouse3d.h"
#include "platform/process_messages.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {

constexpr double kRadiansParDegreNav = 3.14159265358979323846 / 180.0;
// A wheel notch of 120 turns the view by 2 degrees.
constexpr double kDeltaRoueParDegre = 60;
// A followed camera turns ten times slower.
constexpr double kReductionCameraSuivie = 10;
constexpr float kFacteurTouche = 1.5f;
constexpr double kFacteurMouvementMax = 25.63, kFacteurMouvementMin = 0.08779;
// Factors this close to 1 snap to it.
constexpr double kAimantUn = 0.25;
constexpr double kSensibiliteGeste = 0.5;
// 3D mouse: translation per unit and eye distance, rotation per unit (0.002 degree),
// zoom per unit in scene mode.
constexpr double kPasTranslation3D = 0.00005;
constexpr double kPasRotation3D = 0.000034906585;
constexpr double kPasZoom3D = 0.02;
// One sleep step per speed unit: 0.9 degree.
constexpr double kPasVeille = 0.015707963267948966;
constexpr int32_t kGesteZoom = 259, kGestePan = 260, kGesteRotation = 261;
constexpr int32_t kTailleBoutonGeste = 64;

using dbl::V3;
// Rodrigues' formula: the part of v along the axis is kept and the rest is turned by the
// right-hand rule. The axis must have length 1. Turning (1, 0, 0) about (0, 1, 0) by 90 degrees
// gives (0, 0, -1).
V3 tournerNav(V3 v, V3 axe, double p_angle) {
  const double c = std::cos(p_angle), s = std::sin(p_angle);
  return c * v + s * dbl::cross(axe, v) + (dbl::dot(axe, v) * (1 - c)) * axe;
}

// The sleep mode's speed factor by its setting.
double facteurVitesseVeille(int32_t p_vitesse) {
  switch (p_vitesse) {
    case 0: return 0.1;
    case 1: return 0.25;
    case 2: return 0.5;
    case 3: return 0.6;
    case 4: return 0.8;
    case 6: return 1.25;
    case 7: return 1.5;
    case 8: return 2;
    case 9: return 3;
    case 10: return 5;
    // Setting 5 has no case of its own and lands here with every unlisted value, so an
    // out-of-range setting turns at normal speed.
    default: return 1;
  }
}

// ImageListRotatePan: 0 pan, 1 pan selected-off, 2 rotate, 3 rotate off.
QPixmap imageBoutonGeste(int32_t p_indice) {
  QPixmap image(kTailleBoutonGeste, kTailleBoutonGeste);
  const bool actif = p_indice == 0 || p_indice == 2;
  image.fill(actif ? QColor(80, 140, 220) : QColor(200, 200, 200));
  QPainter peintre(&image);
  peintre.setPen(QPen(Qt::black, 3));
  if (p_indice <= 1) {
    peintre.drawLine(12, 32, 52, 32);
    peintre.drawLine(32, 12, 32, 52);
  } else {
    // Qt counts arc angles in sixteenths of a degree: the arc starts at 30 degrees and spans 300,
    // which leaves a gap of 60 degrees in the circle.
    peintre.drawArc(14, 14, 36, 36, 30 * 16, 300 * 16);
  }
  peintre.end();
  return image;
}

}  // namespace

void TFormVisuSkeleton::ApresMouvementVue() {
  SynchroniserCamera();
  // A last mouse position below 0 is passed on as 0.
  MajBarreEtat(std::max(f_xDernier, 0), std::max(f_yDernier, 0));
  MajPanneauCoordonnees();
}

// ---- Wheel ----------------------------------------------------------------------------------

namespace {
TPoint versVue(QWidget* p_zone, TPoint p_ecran) {
  // Without a gesture panel the point is returned unchanged, in screen coordinates.
  if (!p_zone) return p_ecran;
  const QPoint p = p_zone->mapFromGlobal(QPoint(p_ecran.X, p_ecran.Y));
  return {p.x(), p.y()};
}
}  // namespace

void TFormVisuSkeleton::FormMouseWheel(TShiftState p_shift, int32_t p_wheelDelta, TPoint p_mousePos,
                                       bool& pv_handled) {
  // Only a wheel turn with Shift is taken here, and zoomRoue leaves exactly those alone, so one
  // notch never both turns and zooms. Otherwise pv_handled keeps the caller's value.
  if (!(p_shift & ssShift)) return;
  const TPoint point = versVue(PanelGesture, p_mousePos);
  // A delta of 120 gives 120 / 60 = 2 degrees, or about 0.035 radians, and a negative delta turns
  // the other way. With Ctrl held, the axis is the ray under the mouse instead of the line of
  // sight.
  TournerAutourAxe((p_shift & ssCtrl) != 0, point, p_wheelDelta / kDeltaRoueParDegre * kRadiansParDegreNav);
  MajPanneauCoordonnees();
  pv_handled = true;
}

namespace {
void zoomRoue(TFormVisuSkeleton& p_fenetre, TVisionneuse3D& v, TShiftState p_shift, TPoint p_point, bool p_rapprocher,
              bool& pv_handled) {
  if (p_shift & ssShift) return;
  // The setting swaps the direction before the zoom is chosen, so it acts alike on wheel up and
  // wheel down, which both come through here.
  if (ConfigVisu3D().Misc.InvertMouseWheelZoom) p_rapprocher = !p_rapprocher;
  // What the viewer returns replaces pv_handled, whereas the early return for Shift leaves it
  // untouched.
  pv_handled = p_rapprocher ? v.WheelZoomIn(p_point) : v.WheelZoomOut(p_point);
  p_fenetre.SynchroniserCamera();
  p_fenetre.MajBarreEtat(p_point.X, p_point.Y);
  p_fenetre.MajPanneauCoordonnees();
}
}  // namespace

void TFormVisuSkeleton::FormMouseWheelDown(TShiftState p_shift, TPoint p_mousePos, bool& pv_handled) {
  zoomRoue(*this, *f_visionneuse, p_shift, versVue(PanelGesture, p_mousePos), /*p_rapprocher=*/false, pv_handled);
}

void TFormVisuSkeleton::FormMouseWheelUp(TShiftState p_shift, TPoint p_mousePos, bool& pv_handled) {
  zoomRoue(*this, *f_visionneuse, p_shift, versVue(PanelGesture, p_mousePos), /*p_rapprocher=*/true, pv_handled);
}

void TFormVisuSkeleton::TournerAutourAxe(bool p_rayonSouris, TPoint p_point, double p_angle) {
  // The eye stays where it is in both modes. About the line of sight the target stays too and only
  // the up vector turns, which rolls the picture. About the mouse ray the target swings around the
  // eye as well.
  TVisionneuse3D& v = *f_visionneuse;
  // With a followed camera, a wheel notch of 2 degrees turns the view by 0.2.
  if (!f_cameraSuivie.empty()) p_angle /= kReductionCameraSuivie;
  const V3 E = dbl::of(v.PositionOeil().xyz()), T = dbl::of(v.PositionVisee().xyz()),
           U = dbl::of(v.PositionHaut().xyz());
  t_viewPoint vp = v.GetViewPoint();
  V3 axe;
  if (p_rayonSouris) {
    t_vect3 origine{}, direction{};
    v.GetRayonSouris(p_point, origine, direction);
    axe = dbl::unit(dbl::of(direction));
    // The vector from eye to target is turned and added to the eye again, so the viewing distance
    // is unchanged.
    vp.posVisee = dbl::single(E + tournerNav(T - E, axe, p_angle));
  } else {
    axe = dbl::unit(T - E);
  }
  // The up vector turns by the same angle about the same axis as the target, which keeps the angle
  // between it and the line of sight.
  vp.posHaut = dbl::single(tournerNav(U, axe, p_angle));
  v.SetViewPoint(vp);
  v.Invalidate();
  SynchroniserCamera();
}

// ---- Keys -----------------------------------------------------------------------------------

bool TFormVisuSkeleton::ToucheNavigation(char32_t p_key) {
  if (p_key != U'+' && p_key != U'-') return false;
  TVisionneuse3D& v = *f_visionneuse;
  double f = v.FactMouvement();
  if (p_key == U'+')
    f = std::min(f * kFacteurTouche, kFacteurMouvementMax);
  else
    f = std::max(f / kFacteurTouche, kFacteurMouvementMin);
  // The factor is rounded to hundredths before the snap: 0.67 times 1.5 is 1.005, which becomes 1,
  // so "+" undoes "-". The rounding comes after the limits, so the lowest factor reached is 0.09
  // rather than 0.08779.
  f = std::nearbyint(f * 100) / 100;
  if (std::abs(f - 1) < kAimantUn) f = 1;
  v.SetFactMouvement(float(f));
  MajBarreEtat(std::max(f_xDernier, 0), std::max(f_yDernier, 0));
  return true;
}

// ---- Gestures and tablet mode -----------------------------------------------------------------

bool TFormVisuSkeleton::GesteVue(int32_t p_geste, bool p_debut, TPoint p_position, double p_distance,
                                 double p_angle) {
  TVisionneuse3D& v = *f_visionneuse;
  switch (p_geste) {
    case kGestePan:
      if (p_debut) {
        // The mode chosen with the two buttons decides whether a finger pan rotates or shifts the
        // scene. The start call gives the viewer its first position, and the later calls pass the
        // current one.
        if (f_gesteRotation)
          v.StartRotationScene(p_position.X, p_position.Y);
        else
          v.StartPanScene(p_position.X, p_position.Y);
        f_gesteX = p_position.X;
        f_gesteY = p_position.Y;
      } else if (f_gesteRotation) {
        v.RotationScene(p_position.X, p_position.Y, /*p_recalleSouris=*/false, kSensibiliteGeste);
      } else {
        v.PanScene(p_position.X, p_position.Y);
      }
      v.Invalidate();
      SynchroniserCamera();
      return true;
    case kGesteZoom:
      if (!p_debut) {
        // Only the change since the last step is passed: fingers going from 100 to 120 give -20.
        // The distance is stored on every call, the start included, so the first move has a value
        // to compare with.
        v.ZoomVue3D(f_gesteDistance - p_distance, /*p_CenterOnMousePos=*/false, 0, 0);
        v.Invalidate();
        SynchroniserCamera();
      }
      f_gesteDistance = p_distance;
      return true;
    case kGesteRotation:
      if (p_debut) {
        f_gesteAngle = 0;
      } else {
        // p_angle is the total since the gesture began, so the part already applied is taken off:
        // totals of 0.10 and then 0.15 turn the view by 0.05 in the second step.
        TournerAutourAxe(/*p_rayonSouris=*/false, p_position, p_angle - f_gesteAngle);
        f_gesteAngle = p_angle;
      }
      return true;
    default:
      return false;
  }
}

void TFormVisuSkeleton::SetTabletMode(bool p_actif) {
  f_visionneuse->EnableGesture(p_actif);
  TBXAlignmentPanelPanRotate->setVisible(p_actif);
  DessinerBoutonsPanRotate();
}

// The mode has no field of its own and is read from the panel. isHidden() tells whether the panel
// itself was hidden, so the answer holds even while the whole window is not on screen, where
// isVisible() would be false.
bool TFormVisuSkeleton::GetTabletMode() const { return !TBXAlignmentPanelPanRotate->isHidden(); }

void TFormVisuSkeleton::ImageRotateClick() {
  f_gesteRotation = true;
  DessinerBoutonsPanRotate();
}

void TFormVisuSkeleton::ImagePanClick() {
  f_gesteRotation = false;
  DessinerBoutonsPanRotate();
}

void TFormVisuSkeleton::DessinerBoutonsPanRotate() {
  // The two pictures are set as opposites, so one button is highlighted and the other grey: 2 and
  // 1 for rotating, 3 and 0 for panning.
  f_imageBoutonRotate = f_gesteRotation ? 2 : 3;
  f_imageBoutonPan = f_gesteRotation ? 1 : 0;
  ImageRotate->setPixmap(imageBoutonGeste(f_imageBoutonRotate));
  ImagePan->setPixmap(imageBoutonGeste(f_imageBoutonPan));
  ImageRotate->resize(kTailleBoutonGeste, kTailleBoutonGeste);
  ImagePan->resize(kTailleBoutonGeste, kTailleBoutonGeste);
}

namespace {

// Turns Qt's pan and pinch gestures on the gesture panel into the window's gesture calls,
// and the clicks on the two buttons into the mode switch.
class FiltreGestesVisu : public QObject {
public:
  // The window is the parent and deletes the filter, so the reference held here stays valid as
  // long as the filter is used.
  explicit FiltreGestesVisu(TFormVisuSkeleton& p_fenetre) : QObject(&p_fenetre), f_fenetre(p_fenetre) {}

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_event) override {
    if (p_event->type() == QEvent::MouseButtonRelease) {
      if (p_objet == f_fenetre.ImageRotate) f_fenetre.ImageRotateClick();
      if (p_objet == f_fenetre.ImagePan) f_fenetre.ImagePanClick();
      // The click is not consumed, and the label still receives the release.
      return false;
    }
    if (p_event->type() != QEvent::Gesture) return false;
    auto* geste = static_cast<QGestureEvent*>(p_event);
    bool traite = false;
    if (auto* pan = static_cast<QPanGesture*>(geste->gesture(Qt::PanGesture))) {
      // Qt gives the hot spot in screen coordinates, so it is mapped to the panel. The offset is
      // the total since the start of the pan and is added as a plain displacement.
      const QPoint p = f_fenetre.PanelGesture->mapFromGlobal(pan->hotSpot().toPoint()) +
                       pan->offset().toPoint();
      traite |= f_fenetre.GesteVue(kGestePan, pan->state() == Qt::GestureStarted, {p.x(), p.y()}, 0, 0);
    }
    if (auto* pince = static_cast<QPinchGesture*>(geste->gesture(Qt::PinchGesture))) {
      // One pinch feeds two window gestures, zoom and rotation, which must share the same start
      // flag so that both references are reset together. A scale of 1.2 is passed as the distance
      // 120, and the angle is converted from degrees to radians.
      const bool debut = pince->state() == Qt::GestureStarted;
      const QPoint p = f_fenetre.PanelGesture->mapFromGlobal(pince->centerPoint().toPoint());
      // The pinch's scale stands for the finger distance; its rotation for the angle.
      traite |= f_fenetre.GesteVue(kGesteZoom, debut, {p.x(), p.y()}, 100 * pince->totalScaleFactor(), 0);
      traite |= f_fenetre.GesteVue(kGesteRotation, debut, {p.x(), p.y()}, 0,
                                   pince->totalRotationAngle() * kRadiansParDegreNav);
    }
    return traite;
  }

private:
  TFormVisuSkeleton& f_fenetre;
};

}  // namespace

void TFormVisuSkeleton::InstallerGestes() {
  auto* filtre = new FiltreGestesVisu(*this);
  f_filtreGestes = filtre;
  // Qt sends QEvent::Gesture only to widgets that have grabbed the gesture, so the filter below
  // would see none without these two calls.
  PanelGesture->grabGesture(Qt::PanGesture);
  PanelGesture->grabGesture(Qt::PinchGesture);
  PanelGesture->installEventFilter(filtre);
  ImageRotate->installEventFilter(filtre);
  ImagePan->installEventFilter(filtre);
}

// ---- 3D mouse -------------------------------------------------------------------------------

void TFormVisuSkeleton::ConnecterSouris3D() {
  t_configRecord_View3D& reglages = ConfigVisu3D().View3D;
  // The sensor pointer comes from the device, so it is cleared before the device is released. A
  // repeated call starts with neither.
  f_sensor3D = nullptr;
  f_device3D.reset();
  try {
    f_device3D = CreerPeripheriqueSouris3D();
    reglages.TdxInputDLLRegistered = f_device3D != nullptr;
    if (!f_device3D) return;
    f_device3D->Connecter();
    // A device that was created but did not connect is kept without a sensor. DeconnecterSouris3D
    // therefore asks Connecte() before it disconnects.
    if (!f_device3D->Connecte()) return;
    f_sensor3D = f_device3D->Capteur();
    // The callback holds this window's address, so DeconnecterSouris3D must run before the window
    // is destroyed.
    if (f_sensor3D) f_sensor3D->onInput = [this](const t_entreeSouris3D& p_entree) { SurEntreeSouris3D(p_entree); };
  } catch (const std::exception&) {
    // A failure at any step ends in the same state as having no device, and the window goes on
    // without a 3D mouse.
    f_sensor3D = nullptr;
    f_device3D.reset();
    reglages.TdxInputDLLRegistered = false;
  }
}

void TFormVisuSkeleton::DeconnecterSouris3D() {
  // The callback is removed before the device is disconnected, so that no input can reach the
  // window during the teardown.
  if (f_sensor3D) f_sensor3D->onInput = nullptr;
  f_sensor3D = nullptr;
  if (f_device3D && f_device3D->Connecte()) f_device3D->Deconnecter();
  f_device3D.reset();
}

void TFormVisuSkeleton::SurEntreeSouris3D(const t_entreeSouris3D& p_entree) {
  TVisionneuse3D& v = *f_visionneuse;
  t_viewPoint vp = v.GetViewPoint();
  // The camera frame.
  const V3 E = dbl::of(vp.posOeil), T = dbl::of(vp.posVisee);
  V3 f = T - E;
  const double d = dbl::norm(f);
  f = dbl::unit(f);
  // Right, up and forward are rebuilt as perpendicular unit vectors, as the stored up vector need
  // not be square to the line of sight. The two must not be parallel, or the cross product has no
  // direction.
  const V3 r = dbl::unit(dbl::cross(f, dbl::of(vp.posHaut)));
  V3 U = dbl::unit(dbl::cross(r, f));
  // Translation grows with the distance to the target: at a distance of 10, an input of 100 moves
  // by 100 * 0.00005 * 10 = 0.05.
  const double k = kPasTranslation3D * d;
  // The rotation axis in world coordinates; none for a zero axis.
  const V3 axeLocal{p_entree.rx, p_entree.ry, p_entree.rz};
  const bool avecRotation = dbl::norm(axeLocal) > 0;
  const V3 axeNorme = dbl::unit(axeLocal);
  // The device axis is read in the camera's frame: x to the right, y up and z backwards out of the
  // screen, hence the minus sign on the forward vector.
  const V3 axe = dbl::unit(axeNorme.x * r + axeNorme.y * U + axeNorme.z * (-1.0 * f));
  const double angle = p_entree.angle * kPasRotation3D;
  if (ConfigVisu3D().View3D.Device3DConnexionMode == 1) {
    // The camera moves.
    const V3 o = (p_entree.ty * k) * U + (p_entree.tx * k) * r - (p_entree.tz * k) * f;
    if (avecRotation) {
      f = tournerNav(f, axe, angle);
      U = tournerNav(U, axe, angle);
    }
    // The eye moves and the target is set again at the distance d along the turned direction.
    // Rotation thus pivots about the eye and keeps the viewing distance.
    const V3 oeil = E + o;
    vp.posOeil = dbl::single(oeil);
    vp.posVisee = dbl::single(oeil + d * f);
    vp.posHaut = dbl::single(U);
    v.SetViewPoint(vp);
  } else {
    // The scene moves.
    const V3 o = (-p_entree.ty * k) * U - (p_entree.tx * k) * r;
    if (avecRotation) {
      // Shift and angle have the opposite sign to the camera mode, because the scene seems to move
      // one way when the camera moves the other.
      f = tournerNav(f, axe, -angle);
      U = tournerNav(U, axe, -angle);
    }
    // Here the target is moved and the eye placed d behind it, so rotation orbits the target
    // instead of the eye.
    const V3 cible = T + o;
    vp.posVisee = dbl::single(cible);
    vp.posOeil = dbl::single(cible - d * f);
    vp.posHaut = dbl::single(U);
    v.SetViewPoint(vp);
    // The push along z is left out of the shift above and becomes a zoom: an input of 10 gives
    // -0.2. It follows SetViewPoint so that the zoom starts from the new position.
    v.ZoomVue3D(-p_entree.tz * kPasZoom3D, /*p_CenterOnMousePos=*/false, 0, 0);
  }
  v.Invalidate();
}

// ---- Sleep mode -----------------------------------------------------------------------------

void TFormVisuSkeleton::PasModeVeille() {
  // At normal speed a step is 0.9 degree, so 400 steps make a full turn. Setting 8 doubles it to
  // 1.8 degrees and 200 steps.
  TournerVueVerticale(facteurVitesseVeille(ConfigVisu3D().View3D.SleepingModeSpeed) * kPasVeille);
  ProcessMessages();
}

void TFormVisuSkeleton::TournerVueVerticale(double p_angle) {
  TVisionneuse3D& v = *f_visionneuse;
  t_viewPoint vp = v.GetViewPoint();
  // The axis is the world's y axis through the target. Eye and up vector turn together about it,
  // so height, distance and tilt stay the same while the view circles.
  const V3 verticale{0, 1, 0}, T = dbl::of(vp.posVisee);
  vp.posOeil = dbl::single(T + tournerNav(dbl::of(vp.posOeil) - T, verticale, p_angle));
  vp.posHaut = dbl::single(tournerNav(dbl::of(vp.posHaut), verticale, p_angle));
  v.SetViewPoint(vp);
  v.Repaint();
}
