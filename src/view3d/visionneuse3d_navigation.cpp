/*
 * Turns mouse input into moves of the camera, which is held as an eye point, a target point and an
 * up direction. A press latches one drag mode (zoom, roll, selection window, pan or rotation) and
 * stores its reference, each move applies that mode, and the release clears it and may pick. Pan,
 * sphere rotation and centred zoom first unproject the mouse on the near plane, then extend that
 * point to a plane or sphere about the target. The modes share f_xSouris, f_ySouris and f_depart,
 * so StartPanScene must precede PanScene and StartRotationScene must precede RotationScene.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/ke_math.h"
#include "view3d/lumiere.h"
#include "view3d/visionneuse3d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// One wheel notch (100) scales the view by 1.05⁴.
constexpr double kBaseZoom = 1.05;
constexpr double kPasZoom = 25;
// Zooming multiplies the perspective angle, so it is bounded strictly between 0 and 180 degrees,
// where a perspective projection is defined.
constexpr double kAngleVueMin = 0.0001;
constexpr double kAngleVueMax = 179.9;
// Look-around turns one degree per this many pixels.
constexpr double kPixelsParDegreBougePointVise = 8;
// The roll turns one degree per this many pixels.
constexpr double kPixelsParDegreRoulis = 60;

t_vect3 plus(const t_vect3& a, const t_vect3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
t_vect3 moinsNavigation(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
t_vect3 fois(const t_vect3& a, double k) {
  return {float(a[0] * k), float(a[1] * k), float(a[2] * k)};
}
t_vect3 unitaire(t_vect3 v) {
  normer_3d(v);
  return v;
}
t_vect3 vectoriel(const t_vect3& a, const t_vect3& b) {
  t_vect3 c;
  produit_vectoriel_3d(a, b, c);
  return c;
}

// The larger displacement in magnitude, x on a tie.
int32_t plusGrandEcart(int32_t dx, int32_t dy) { return std::abs(dx) >= std::abs(dy) ? dx : dy; }

}  // namespace

// ---- Projections -----------------------------------------------------------------------------

t_vect3 TVisionneuse3D::deprojeter(double x, double y) {
  // Computed in double and narrowed to float only on return, since t_vect3 holds floats.
  double X = 0, Y = 0, Z = 0;
  deprojeterPointFenetre(x, y, X, Y, Z);
  return {float(X), float(Y), float(Z)};
}

// The length of pv_vect has no fixed meaning: it is the distance from the eye to the near-plane
// point in perspective, and from the eye to the target in orthographic projection, where all rays
// are parallel. A caller that needs distances must normalise it.
void TVisionneuse3D::GetRayonSouris(TPoint p_MousePos, t_vect3& pv_MousePos3d, t_vect3& pv_vect) {
  makeCurrent(true);
  pv_MousePos3d = deprojeter(p_MousePos.X, p_MousePos.Y);
  makeCurrent(false);
  const t_vect3 oeil = f_positionOeil->xyz();
  if (FModeProjection == MPPerspective)
    pv_vect = moinsNavigation(pv_MousePos3d, oeil);
  else
    pv_vect = moinsNavigation(f_positionVisee->xyz(), oeil);
}

void TVisionneuse3D::GetPositionPtProj(const std::vector<t_vect3>& p_points,
                                       std::vector<t_vect2>& pv_positions) {
  // Results keep the order and count of the points, and an empty list empties the output. The
  // context is made current once for the whole batch rather than per point.
  pv_positions.resize(p_points.size());
  makeCurrent(true);
  for (size_t i = 0; i < p_points.size(); ++i) {
    double x = 0, y = 0;
    projeterPointFenetre(p_points[i], x, y);
    pv_positions[i] = {float(x), float(y)};
  }
  makeCurrent(false);
}

void TVisionneuse3D::UpdatePositionViseeApresClickSouris() {
  makeCurrent(true);
  const t_vect3 C = deprojeter(CentreDegageX(), CentreDegageY());
  makeCurrent(false);
  // The direction is taken from the old target, before it is overwritten. f_ZClic is applied as a
  // distance from the near plane, not from the eye: with f_ZClic at 5 the target lands 5 units
  // beyond C. The eye stays where it is.
  const t_vect3 vue = unitaire(moinsNavigation(f_positionVisee->xyz(), f_positionOeil->xyz()));
  f_positionVisee->set_xyz(plus(C, fois(vue, f_ZClic)));
  Invalidate();
}

// ---- Zoom ----------------------------------------------------------------------------------------

bool TVisionneuse3D::WheelZoom(TPoint p_MousePos, int32_t p_delta) {
  // The bounds are half-open: a view 800 pixels wide accepts X from 0 to 799.
  if (p_MousePos.X < 0 || p_MousePos.Y < 0 || p_MousePos.X >= Width() || p_MousePos.Y >= Height())
    return false;
  ZoomVue3D(double(p_delta) * FFactMouvement, /*p_CenterOnMousePos=*/true, p_MousePos.X,
            p_MousePos.Y);
  Invalidate();
  return true;
}

void TVisionneuse3D::changerAngleVue(double r) {
  SetAnglePerspectiveY(std::clamp(f_anglePerspectiveY * r, kAngleVueMin, kAngleVueMax));
}

// Scales the eye's offset from the fixed target: at distance 10, r = 0.8 brings the eye to 8. As r
// is a power of a positive base, the eye approaches the target without passing through it.
void TVisionneuse3D::rapprocherOeil(double r) {
  const t_vect3 visee = f_positionVisee->xyz();
  f_positionOeil->set_xyz(plus(visee, fois(moinsNavigation(f_positionOeil->xyz(), visee), r)));
}

void TVisionneuse3D::ZoomVue3D(double p_delta, bool p_CenterOnMousePos, int32_t p_MousePosX,
                               int32_t p_MousePosY) {
  // r below 1 zooms in and above 1 zooms out. A delta of 100 gives 1.05 to the power 4, about
  // 1.216, and -100 gives the inverse, about 0.823, so opposite steps cancel out unless the angle
  // was clamped.
  const double r = std::pow(kBaseZoom, p_delta / kPasZoom);
  const bool bougePointVise = FModeRotation == MRBougePointVise;
  if (!p_CenterOnMousePos) {
    // The orthographic field and the perspective setting (angle or eye distance) both change here,
    // whichever projection is active, so the zoom carries over when the projection is switched.
    SetLargeurChampOrtho(f_largeurChampOrtho * r);
    if (bougePointVise)
      changerAngleVue(r);
    else
      rapprocherOeil(r);
  } else {
    makeCurrent(true);
    // Both points must be read before the field or the camera changes, because the shift below is
    // worked out from the view as it was.
    const t_vect3 M = deprojeter(p_MousePosX, p_MousePosY);
    const t_vect3 C = deprojeter(CentreDegageX(), CentreDegageY());
    makeCurrent(false);
    SetLargeurChampOrtho(f_largeurChampOrtho * r);
    if (FModeProjection == MPOrtho) {
      // Scaling about C would bring the point under the mouse to r times its offset, so the camera
      // moves by the remainder. With M 10 units right of C and r = 0.8, it moves 2 units right,
      // and the point is then 8 units from the centre, which is where the mouse now points.
      const t_vect3 D = fois(moinsNavigation(M, C), 1 - r);
      f_positionOeil->set_xyz(plus(f_positionOeil->xyz(), D));
      f_positionVisee->set_xyz(plus(f_positionVisee->xyz(), D));
      if (bougePointVise) changerAngleVue(r);
    } else if (bougePointVise) {
      changerAngleVue(r);
    } else {
      const t_vect3 oeil = f_positionOeil->xyz(), visee = f_positionVisee->xyz();
      const t_vect3 q = unitaire(moinsNavigation(visee, oeil));
      bool parallele = false;
      t_vect3 P{};
      // P is where the mouse ray meets the plane through the target facing the eye. This routine
      // takes two points of the line, unlike intersection_droite_plan_pn in pointPlanPan, which
      // takes a point and a direction.
      intersection_droite_plan_normale(oeil, M, visee, q, parallele, P);
      // Without an intersection there is no anchor point, so the zoom falls back to moving the eye
      // toward the target.
      if (parallele) {
        rapprocherOeil(r);
      } else {
        // The eye slides toward P along its ray; the target keeps the view direction.
        const t_vect3 nouvelOeil = plus(P, fois(moinsNavigation(oeil, P), r));
        f_positionOeil->set_xyz(nouvelOeil);
        // The new target is the point of the same plane straight ahead of the new eye. The view
        // direction is thus unchanged and the eye-plane distance is multiplied by r, for example
        // from 10 to 8 with r = 0.8.
        t_vect3 nouvelleVisee{};
        intersection_droite_plan_normale(nouvelOeil, plus(nouvelOeil, q), P, q, parallele,
                                         nouvelleVisee);
        if (!parallele) f_positionVisee->set_xyz(nouvelleVisee);
      }
    }
  }
  // The rotation sphere follows the zoom in every mode, so it keeps about the same size on screen.
  SetRayonSphere(FRayonSphere * r);
}

// ---- Pan -------------------------------------------------------------------------------------------

t_vect3 TVisionneuse3D::deprojeterSouris(int32_t X, int32_t Y) {
  makeCurrent(true);
  const t_vect3 M = deprojeter(X, Y);
  makeCurrent(false);
  f_x = M[0];
  f_y = M[1];
  f_z = M[2];
  return M;
}

// The pan works in the plane through the target, perpendicular to the view, so points at the
// target's depth follow the mouse exactly. The line starts at the eye in perspective, but runs
// through the mouse point parallel to the view direction in orthographic projection.
t_vect3 TVisionneuse3D::pointPlanPan(int32_t X, int32_t Y) {
  const t_vect3 M = deprojeterSouris(X, Y);
  const t_vect3 oeil = f_positionOeil->xyz(), visee = f_positionVisee->xyz();
  const t_vect3 n = moinsNavigation(visee, oeil);
  t_vect3 point;
  if (FModeProjection == MPPerspective) {
    point = oeil;
    intersection_droite_plan_pn(oeil, moinsNavigation(M, oeil), visee, n, point);
  } else {
    point = visee;
    intersection_droite_plan_pn(M, n, visee, n, point);
  }
  return point;
}

void TVisionneuse3D::StartPanScene(int32_t p_PosX, int32_t p_PosY) {
  f_depart = pointPlanPan(p_PosX, p_PosY);
}

void TVisionneuse3D::PanScene(int32_t p_PosX, int32_t p_PosY) {
  f_arrivee = pointPlanPan(p_PosX, p_PosY);
  // f_depart is not updated, because moving the camera by D puts that same point back under the
  // mouse. If the mouse goes from 0 to a point at 2, the camera moves by -2 and the mouse is over
  // 0 again, ready for the next move.
  const t_vect3 D = moinsNavigation(f_depart, f_arrivee);
  f_positionOeil->set_xyz(plus(f_positionOeil->xyz(), D));
  f_positionVisee->set_xyz(plus(f_positionVisee->xyz(), D));
  demanderPeintureCamera(/*p_immediate=*/true);
}

// ---- Rotations ---------------------------------------------------------------------------------

t_vect3 TVisionneuse3D::axeRotationSouris(int32_t X, int32_t Y) {
  // Builds the camera's right and true up vectors, then combines them: a vertical drag turns about
  // the right vector, a horizontal one about the up vector. It measures from f_xSouris and
  // f_ySouris, so callers must call it before updating them. Only the axis comes from here;
  // callers compute the angle.
  const t_vect3 V = moinsNavigation(f_positionVisee->xyz(), f_positionOeil->xyz());
  const t_vect3 R = unitaire(vectoriel(V, f_positionHaut->xyz()));
  const t_vect3 Uc = unitaire(vectoriel(R, V));
  return plus(fois(R, Y - f_ySouris), fois(Uc, X - f_xSouris));
}

void TVisionneuse3D::tournerCamera(const t_vect3& p_axe, const t_vect3& p_centre, double p_angle) {
  // The up vector is a direction, but the routine turns points about a centre. Turning the origin
  // with it and subtracting afterwards removes the displacement due to the centre. The 3 passed
  // below is the last index, not the count.
  t_vect3 points[4] = {f_positionOeil->xyz(), f_positionVisee->xyz(), origine_3d,
                       f_positionHaut->xyz()};
  // The angle is negated because the camera turns opposite to the motion the scene should appear
  // to make.
  tourner_points_axe(p_axe, p_centre, points, 3, float(-p_angle));
  f_positionOeil->set_xyz(points[0]);
  f_positionVisee->set_xyz(points[1]);
  f_positionHaut->set_xyz(moinsNavigation(points[3], points[2]));
}

void TVisionneuse3D::StartRotationScene(int32_t p_PosX, int32_t p_PosY) {
  f_xSouris = p_PosX;
  f_ySouris = p_PosY;
}

void TVisionneuse3D::RotationScene(int32_t p_PosX, int32_t p_PosY, bool p_recalleSouris,
                                   double p_sensivity) {
  if (p_recalleSouris && Host()) Host()->hideCursor();
  // With both factors at 1, one pixel of drag turns one degree, converted here to radians.
  const double angle = std::hypot(double(f_xSouris - p_PosX), double(f_ySouris - p_PosY)) * kPi /
                       180 * FFactRotation * p_sensivity;
  const t_vect3 axe = axeRotationSouris(p_PosX, p_PosY);
  if (p_recalleSouris) {
    // Moving the cursor back can itself raise a mouse move, and the flag makes surSourisDeplacee
    // ignore one delivered during the call. The reference stays at the press point, so each move
    // is measured from there.
    f_desactiveMouvement = true;
    if (Host()) Host()->moveCursor(f_xSouris, f_ySouris);
    f_desactiveMouvement = false;
  } else {
    f_xSouris = p_PosX;
    f_ySouris = p_PosY;
  }
  tournerCamera(axe, f_positionVisee->xyz(), angle);
  demanderPeintureCamera(/*p_immediate=*/true);
}

t_vect3 TVisionneuse3D::contactSphereSouris(int32_t X, int32_t Y) {
  const t_vect3 M = deprojeterSouris(X, Y);
  const t_vect3 oeil = f_positionOeil->xyz();
  f_contacts = contact_sphere_droite(f_positionVisee->xyz(), oeil, moinsNavigation(M, oeil), float(FRayonSphere));
  // A line through the sphere meets it twice; the contact nearer the eye is the visible one.
  if (f_contacts.nombre == 2 &&
      distance_carre_3d(oeil, f_contacts.point[0]) >= distance_carre_3d(oeil, f_contacts.point[1]))
    return f_contacts.point[1];
  return f_contacts.point[0];
}

void TVisionneuse3D::glisserSphere(int32_t X, int32_t Y) {
  f_xSouris = X;
  f_ySouris = Y;
  f_arrivee = contactSphereSouris(X, Y);
  float angle = 0;
  t_vect3 normale{};
  // f_depart stays the contact of the press: the turn about the target brings the point now under
  // the mouse back to it, so the next move measures from the same place.
  angle_normale_3_points(f_positionVisee->xyz(), f_depart, f_arrivee, angle, normale);
  tournerCamera(normale, f_positionVisee->xyz(), angle);
  demanderPeintureCamera(/*p_immediate=*/true);
}

void TVisionneuse3D::glisserBougePointVise(int32_t X, int32_t Y) {
  if (Host()) Host()->hideCursor();
  const double angle = std::hypot(double(f_xSouris - X), double(f_ySouris - Y)) * kPi / 180 /
                       kPixelsParDegreBougePointVise * FFactRotation;
  const t_vect3 axe = axeRotationSouris(X, Y);
  f_desactiveMouvement = true;
  if (Host()) Host()->moveCursor(f_xSouris, f_ySouris);
  f_desactiveMouvement = false;
  // The centre is the eye, so the target swings around it, whereas the other rotations keep the
  // target fixed and move the eye.
  tournerCamera(axe, f_positionOeil->xyz(), angle);
  demanderPeintureCamera(/*p_immediate=*/true);
}

// The up direction turns about the view line. The axis is normalised so that the turn is
// the stated angle whatever the eye-target distance.
void TVisionneuse3D::roulerCamera(int32_t X, int32_t Y) {
  const int32_t d = plusGrandEcart(X - f_xSouris, Y - f_ySouris);
  // The divisor is a double, so small moves are not truncated: 30 pixels give half a degree at
  // factor 1.
  const double angle = d / kPixelsParDegreRoulis / 180 * kPi * FFactRotation;
  const t_vect3 oeil = f_positionOeil->xyz();
  const t_vect3 V = moinsNavigation(f_positionVisee->xyz(), oeil);
  t_vect3 U[1] = {plus(oeil, f_positionHaut->xyz())};
  tourner_points_axe(V, oeil, U, 0, float(angle));
  f_positionHaut->set_xyz(moinsNavigation(U[0], oeil));
  demanderPeintureCamera(/*p_immediate=*/false);
  f_xSouris = X;
  f_ySouris = Y;
}

void TVisionneuse3D::demanderPeintureCamera(bool p_immediate) {
  // Counted before the request, since Repaint can paint before it returns and the paint compares
  // these counts. Zooms call Invalidate directly and are not counted.
  ++f_demandesCamera;
  if (p_immediate)
    Repaint();
  else
    Invalidate();
}

// ---- Mouse handlers ------------------------------------------------------------------------

void TVisionneuse3D::surSourisEnfoncee(TOpenGLControl* Sender, TMouseButton Button,
                                       TShiftState Shift, int32_t X, int32_t Y) {
  f_deplacement_en_cours = true;
  f_ctrl_enfonce = (Shift & ssCtrl) != 0;
  // When Shift is lent to the selection window it must not also latch the roll, which is tested
  // first and would win.
  f_shift_enfonce = (Shift & ssShift) != 0 && !f_fenetreSelectionAvecShift;
  f_alt_enfonce = ToucheFenetreSelection(Shift);
  f_right_enfonce = (Shift & ssRight) != 0 || Button == mbRight;
  if (f_ctrl_enfonce || f_shift_enfonce) {
    f_xSouris = X;
    f_ySouris = Y;
  } else if (f_alt_enfonce) {
    // Both corners start at the press, and f_DrawFenSelect is set only by a move, so a press and
    // release without moving ends as a point pick.
    f_xSouris = f_xFinFenSelect = X;
    f_ySouris = f_yFinFenSelect = Y;
  } else if (f_right_enfonce) {
    StartPanScene(X, Y);
  } else if (FRotationAllowed) {
    switch (FModeRotation) {
      case MRAvecSphere: f_depart = contactSphereSouris(X, Y); break;
      case MRPhotoModeler: StartRotationScene(X, Y); break;
      case MRBougePointVise:
        f_xSouris = X;
        f_ySouris = Y;
        break;
    }
  }
  if (onMouseDown) onMouseDown(Sender, Button, Shift, X, Y);
}

void TVisionneuse3D::surSourisDeplacee(TOpenGLControl* Sender, TShiftState Shift, int32_t X,
                                       int32_t Y) {
  // Repeated events at the same position are dropped, for onMouseMove as well.
  if (!f_desactiveMouvement && !(X == f_oldX && Y == f_oldY)) {
    if (f_deplacement_en_cours) {
      if (f_ctrl_enfonce) {
        const int32_t d = plusGrandEcart(X - f_xSouris, Y - f_ySouris);
        // The factor 4 makes 25 pixels of drag equal one wheel notch of 100. Dragging down or
        // right zooms out.
        ZoomVue3D(4.0 * d * FFactMouvement, /*p_CenterOnMousePos=*/false, X, Y);
        Invalidate();
        f_xSouris = X;
        f_ySouris = Y;
      } else if (f_shift_enfonce) {
        roulerCamera(X, Y);
      } else if (f_alt_enfonce) {
        f_xFinFenSelect = X;
        f_yFinFenSelect = Y;
        f_DrawFenSelect = true;
        Invalidate();
      } else if (f_right_enfonce) {
        PanScene(X, Y);
      } else if (FRotationAllowed) {
        switch (FModeRotation) {
          case MRAvecSphere: glisserSphere(X, Y); break;
          case MRPhotoModeler: RotationScene(X, Y, f_HideMouseOn3DViewRotation, 1.0); break;
          case MRBougePointVise: glisserBougePointVise(X, Y); break;
        }
      }
    } else if (FSelectionContinue && FSelection3DActive) {
      selectionSurvol(X, Y, /*p_selectionLockedElements=*/false, FSelection3DOpenGL);
    }
    if (onMouseMove) onMouseMove(Sender, Shift, X, Y);
  }
  f_oldX = X;
  f_oldY = Y;
}

void TVisionneuse3D::surSourisRelachee(TOpenGLControl* Sender, TMouseButton Button,
                                       TShiftState Shift, int32_t X, int32_t Y) {
  if (f_deplacement_en_cours && Host()) Host()->restoreCursor();
  f_deplacement_en_cours = false;
  // The latched modes are cleared before any pick, which is why Ctrl is read from Shift below.
  f_ctrl_enfonce = f_shift_enfonce = f_right_enfonce = f_alt_enfonce = false;
  if (f_DrawFenSelect) {
    f_DrawFenSelect = false;
    if (!FSelection3DOpenGL) Repaint();
    selectionnerFenetre(f_xSouris, f_ySouris, X, Y, FSelection3DOpenGL);
    Invalidate();
  } else if (FSelection3DActive) {
    selectionnerPoint(X, Y, /*p_selectionLockedElements=*/(Shift & ssCtrl) != 0, FSelection3DOpenGL);
  }
  if (onMouseUp) onMouseUp(Sender, Button, Shift, X, Y);
}

void TVisionneuse3D::surDoubleClic(TOpenGLControl* Sender) {
  if (onDblClick) onDblClick(Sender);
}
