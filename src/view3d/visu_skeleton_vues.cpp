// The 3D view window's camera placement: predefined views, the sail's side framing, the
// animated move between view points, followed cameras and numeric entry of the camera.

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_rotations.h"
#include "foundation/number_format.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/dialogs.h"
#include "platform/process_messages.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "scene/camera.h"
#include "scene/elt3d_complexe.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/listes_visu.h"
#include "view3d/visionneuse3d.h"

namespace {

// The cameras store their angle of vision in radians and the view works in degrees, so this factor
// multiplies on the way to the view and divides on the way back.
constexpr double kDegresParRadianVues = 180.0 / 3.14159265358979323846;
// Below this the two viewing vectors are taken as parallel.
constexpr double kProduitVectorielNulVues = 1e-6;
// Thresholds past which a synchronised camera is rebuilt.
constexpr double kEcartDirectionCamera = 1e-8;
// Applied to the angle in radians and to the orthographic width. The direction threshold above is
// compared with a squared length instead, so its 1e-8 stands for a gap of 1e-4.
constexpr double kEcartAngleCamera = 1e-6;
constexpr double kRatioImageMinimal = 1e-6;
constexpr int32_t kNbPasDeplacement = 50;
constexpr double kReculVueLaterale = 1.5;
constexpr double kMargeChampVueLaterale = 1.2;
// Serves both as the menu caption and as the key SelectCameraClick compares with, so both places
// must use this constant.
const char* const kPasDeCamera = "No cam.";

using dbl::V3;
// Rodrigues: v turned by p_angle about the unit axis.
V3 tournerVues(V3 v, V3 axe, double p_angle) {
  // The axis must have length 1, otherwise the result is scaled as well as turned. For example
  // (1,0,0) turned by 90 degrees about (0,0,1) has c = 0 and s = 1, which leaves the cross product
  // (0,1,0).
  const double c = std::cos(p_angle), s = std::sin(p_angle);
  return c * v + s * dbl::cross(axe, v) + (dbl::dot(axe, v) * (1 - c)) * axe;
}
// The result lies between 0 and pi and needs no unit vectors: (2,0,0) and (0,3,0) give atan2(6,
// 0), a right angle. It stays accurate near 0 and pi, where an arc cosine loses digits.
double angleEntreVues(V3 a, V3 b) { return std::atan2(dbl::norm(dbl::cross(a, b)), dbl::dot(a, b)); }

// The camera's eye, target, up vector and angle of view over the viewpoint.
void placerSurCamera(t_viewPoint& pv_vue, t_Camera& p_camera) {
  // Only the eye, target, up vector and angle are overwritten. The caller must pass a viewpoint
  // already filled from the view, since the projection mode and orthographic width stay as they
  // were.
  t_mat44 repereOeil = mat44_identite;
  pv_vue.posOeil = p_camera.GetPosOeil(repereOeil);  // already in scene coordinates
  bool refTrouvee = false;
  pv_vue.posVisee = p_camera.GetPosVisee(refTrouvee);
  pv_vue.posHaut = p_camera.GetVectHaut();
  pv_vue.anglePerspectiveY = float(p_camera.f_pCamera->f_angleVision * kDegresParRadianVues);
}

// The sail's display mesh placed in the rig.
t_mat44 placementMaillageVoileVues(const t_VoileSk& p_voile) { return p_voile.GetPositionMaillage3dSansReCalcul(); }

V3 transformerVues(const t_mat44& M, const t_vect3& P) {
  t_vect3 r;
  TransformerPoint44(M, P, r);
  return dbl::of(r);
}

// The outline of the sail's cutting plan (its root zone), placed by M; the corner
// quadrilateral when the sail has no cut outline yet.
std::vector<V3> contourPlanDeCoupeVues(const t_VoileSk& p_voile, const t_mat44& M, std::vector<V3> p_coins) {
  // Each link of the chain may be null, and a null carries through to the test below, which
  // returns the corners unchanged. The corners must already be placed by M, since the outline
  // points are placed here and the two results are interchangeable.
  const t_plan_de_coupe* plan = p_voile.PlanDeCoupe();
  t_arbre_zones* racine = plan ? plan->arbre_zones() : nullptr;
  const t_contour_zone* contour = racine ? zone_requetes::contour(*racine) : nullptr;
  const t_polygone_3d* polygone = contour ? contour->polygone() : nullptr;
  if (!polygone || polygone->Items().size() < 3) return p_coins;
  std::vector<V3> points;
  points.reserve(polygone->Items().size());
  for (const t_vect3& p : polygone->Items()) points.push_back(transformerVues(M, p));
  return points;
}

// The centre of the box of the points seen in the plane (O, axes U and W).
void centreBoiteProjetee(const std::vector<V3>& p_points, V3 O, V3 U, V3 W, double& cx, double& cy,
                         double& pv_largeur, double& pv_hauteur) {
  // The first point seeds all four bounds, so a box lying wholly on one side of O is not stretched
  // to include it. An empty list gives a centre and a size of zero.
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool premier = true;
  for (const V3& p : p_points) {
    const double x = dbl::dot(p - O, U), y = dbl::dot(p - O, W);
    minX = premier ? x : std::min(minX, x);
    maxX = premier ? x : std::max(maxX, x);
    minY = premier ? y : std::min(minY, y);
    maxY = premier ? y : std::max(maxY, y);
    premier = false;
  }
  // The centre is an offset from O, so callers move O by cx along U and cy along W. With x running
  // from -1 to 3, cx is 1 and the width is 4.
  cx = (minX + maxX) / 2;
  cy = (minY + maxY) / 2;
  pv_largeur = maxX - minX;
  pv_hauteur = maxY - minY;
}

std::string format3f(double p_valeur) { return FormatFixed(p_valeur, 3, 3); }

std::string texteVecteur(const t_vect3& p) {
  return format3f(p[0]) + " ; " + format3f(p[1]) + " ; " + format3f(p[2]);
}

// The value asked for, shown with three decimals; false when cancelled or not a finite number.
bool saisirReelVue(const char* p_titre, const char* p_invite, double& pv_valeur) {
  // The value is written only once the text has passed every test, so a refusal leaves it alone.
  // Confirming the text untouched still rounds it: 45.12345 comes back as 45.123.
  std::string texte = format3f(pv_valeur);
  if (!InputQuery(p_titre, p_invite, texte)) return false;
  double valeur = 0;
  if (!TryStrToFloat(texte, valeur) || !std::isfinite(valeur)) return false;
  pv_valeur = valeur;
  return true;
}

// The three-coordinate entry dialog.
constexpr int kLargeurSaisieVecteur = 300;
bool saisirVecteurDialogue(int32_t p_quel, t_vect3& pv_vecteur) {
  static const char* const kTitres[3] = {"Eye", "Target", "Up dir."};
  // The dialog lives on the stack and owns the layout, fields and buttons created with it as
  // parent, so they are destroyed on return and need no delete.
  QDialog dialogue;
  dialogue.setWindowTitle(kTitres[std::clamp(p_quel, 0, 2)]);
  // Wide enough for its title beside the window manager's buttons.
  dialogue.setMinimumWidth(kLargeurSaisieVecteur);
  auto* disposition = new QFormLayout(&dialogue);
  std::array<QDoubleSpinBox*, 3> champs{};
  const char* const kAxes[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    champs[size_t(i)] = new QDoubleSpinBox(&dialogue);
    // The range and decimals must be set before the value: a new spin box accepts 0 to 99.99 with
    // two decimals, so -5.1234 would be clamped to 0 instead of kept as -5.123.
    champs[size_t(i)]->setRange(-1e9, 1e9);
    champs[size_t(i)]->setDecimals(3);
    champs[size_t(i)]->setValue(pv_vecteur[size_t(i)]);
    disposition->addRow(kAxes[i], champs[size_t(i)]);
  }
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogue);
  QObject::connect(boutons, &QDialogButtonBox::accepted, &dialogue, &QDialog::accept);
  QObject::connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
  disposition->addRow(boutons);
  if (dialogue.exec() != QDialog::Accepted) return false;
  // The vector is touched only after OK, so cancelling leaves the caller's coordinates intact.
  for (int i = 0; i < 3; ++i) pv_vecteur[size_t(i)] = float(champs[size_t(i)]->value());
  return true;
}

// The camera elements of a tree, in tree order.
std::vector<t_Camera*> camerasDe(t_element3D& p_racine) {
  ElementRefs liste;
  // Hidden and locked cameras are wanted too, hence both filters are off. The cast then drops
  // whatever is not a t_Camera, and the returned pointers carry no ownership.
  p_racine.trouve_elements_genre("CAMERA", liste, /*p_onlyVisible=*/false, /*p_onlyUnlocked=*/false);
  std::vector<t_Camera*> cameras;
  for (t_element3D* e : liste)
    if (auto* c = dynamic_cast<t_Camera*>(e)) cameras.push_back(c);
  return cameras;
}

}  // namespace

// ---- Predefined views ---------------------------------------------------------------------

t_visuViewPoint TFormVisuSkeleton::CalculerViewPointScene(int32_t p_type) {
  TVisionneuse3D& v = *f_visionneuse;
  const t_viewPoint courant = v.GetViewPoint();
  // The distance from eye to target is kept, so changing the view turns around the new target
  // without zooming in perspective.
  const double d = dbl::norm(dbl::of(courant.posVisee) - dbl::of(courant.posOeil));
  V3 T;
  if (f_bateau && f_bateau->Rig()) {
    t_liste_vect3 points;
    f_bateau->Rig()->FillListePoints(points, mat44_identite, /*p_onlyVisibleElements=*/false);
    V3 somme;
    for (int32_t i = 0; i < points.Count(); ++i) somme = somme + dbl::of(points.get_element(i));
    // The target is the mean of the rig's points, hidden elements included. The test on the count
    // avoids a division by zero, and T then keeps its default value.
    if (points.Count() > 0) T = (1.0 / points.Count()) * somme;
  }
  // D points from the target to the eye. Types outside 2 to 5 look from +Z with Y up. Types 4 and
  // 5 look along Y, so their up vector has to change to Z, as Y would be parallel to the line of
  // sight.
  V3 D{0, 0, 1}, U{0, 1, 0};
  switch (p_type) {
    case 2: D = {-1, 0, 0}; break;
    case 3: D = {1, 0, 0}; break;
    case 4: D = {0, -1, 0}; U = {0, 0, 1}; break;
    case 5: D = {0, 1, 0}; U = {0, 0, 1}; break;
    default: break;
  }
  t_visuViewPoint r;
  r.viewPoint = courant;
  // With d = 10 and type 2 the eye lands at T + (-10,0,0) and looks towards +X. The settings not
  // assigned here come from the current view.
  r.viewPoint.posOeil = dbl::single(T + d * D);
  r.viewPoint.posVisee = dbl::single(T);
  r.viewPoint.posHaut = dbl::single(U);
  return r;
}

// Places the eye around the sail's four corners, then slides the whole view sideways until they
// are centred. Without a skeleton it falls back on CalculerViewPointScene, and a negative p_mode
// takes the mode from the configuration.
t_visuViewPoint TFormVisuSkeleton::CalculerViewPointVoile(int32_t p_type, int32_t p_mode) {
  t_skeleton* squelette = f_voileSk ? f_voileSk->skeleton() : nullptr;
  if (!squelette) return CalculerViewPointScene(p_type);
  const int32_t m = p_mode >= 0 ? p_mode : ConfigVisu3D().View3D.PredefinedViewMode;
  // The corner triangle in the rig.
  const t_triangle t = squelette->GetTriangle();
  const t_mat44 M = placementMaillageVoileVues(*f_voileSk);
  const V3 A = transformerVues(M, t.amure), B = transformerVues(M, t.ecoute), C = transformerVues(M, t.drisse),
           D = transformerVues(M, t.corne);
  // O only anchors the plane of projection. It fixes the target's depth along the line of sight,
  // while the final centring comes from the projected box below.
  const V3 O = 0.25 * (A + B + C + D);
  // The sail's axes, or the global ones.
  V3 h{-1, 0, 0}, g{0, 1, 0}, l{1, 1, 0}, vv{0, 1, 0};
  // Mode 1 follows the sail's own edges, so the views turn with it. The global axes of the other
  // modes give the same eye directions and up vectors as CalculerViewPointScene: for type 4,
  // cross(g, h) is (0,0,1) and the eye goes towards -Y.
  if (m == 1) {
    h = B - A;
    g = C - A;
    l = C - B;
    vv = 0.5 * (C + D) - 0.5 * (A + B);
  }
  // The eye keeps its distance to the target.
  const t_viewPoint courant = f_visionneuse->GetViewPoint();
  const double d = dbl::norm(dbl::of(courant.posVisee) - dbl::of(courant.posOeil));
  // The eye's direction and the up vector for the view asked.
  V3 mVec, u;
  switch (p_type) {
    case 2: mVec = d * dbl::unit(h); u = g; break;
    case 3: mVec = -d * dbl::unit(h); u = g; break;
    case 4: mVec = -d * dbl::unit(vv); u = dbl::cross(g, h); break;
    case 5: mVec = d * dbl::unit(vv); u = dbl::cross(g, h); break;
    default: {
      // The normal of the plane through A, B and C; the order of the cross product decides which
      // side the eye is on. With the global axes it is (1,0,0) x (1,1,0), giving (0,0,1).
      const V3 n = dbl::unit(dbl::cross(-1.0 * h, l));
      mVec = d * n;
      V3 hp = h;
      // Turning h about the normal rolls the picture without moving the eye. The angle goes
      // straight to cos and sin, so it is in radians.
      if (m == 1) hp = tournerVues(h, n, -double(squelette->defaultSailOrientation()));
      u = -1.0 * dbl::cross(n, hp);
      break;
    }
  }
  // The frame of the view.
  const V3 N = dbl::unit(mVec), Ue = dbl::unit(dbl::cross(u, N)), W = dbl::unit(dbl::cross(N, Ue));
  // The target at the centre of the corners seen along N.
  double cx = 0, cy = 0, largeur = 0, hauteur = 0;
  centreBoiteProjetee({A, C, D, B, A}, O, Ue, W, cx, cy, largeur, hauteur);
  const V3 T = O + cy * W + cx * Ue;
  t_visuViewPoint r;
  r.viewPoint = courant;
  // Eye and target shift together, so the centring changes neither the direction nor the distance
  // d.
  r.viewPoint.posOeil = dbl::single(T + mVec);
  r.viewPoint.posVisee = dbl::single(T);
  r.viewPoint.posHaut = dbl::single(dbl::unit(u));
  return r;
}

void TFormVisuSkeleton::AppliquerVuePredefinie(int32_t p_type, int32_t p_mode) {
  const t_viewPoint vp = (f_voileSk && f_voileSk->skeleton() ? CalculerViewPointVoile(p_type, p_mode)
                                                               : CalculerViewPointScene(p_type))
                             .viewPoint;
  // The move returns at once when soft movement is off or another move is running, so SetViewPoint
  // must follow to reach the view in that case too.
  DeplacerVueProgressivement(vp, 0, nullptr);
  f_visionneuse->SetViewPoint(vp);
  f_visionneuse->Repaint();
  ApresMouvementVue();
}

// Faces the sail's plane and centres its cutting outline, jumping there without animation. The box
// of the outline sets the eye's distance, while the corner lengths b and c set the orthographic
// width.
void TFormVisuSkeleton::CadrerVoileVueLaterale() {
  t_skeleton* squelette = f_voileSk ? f_voileSk->skeleton() : nullptr;
  if (!squelette) return;
  TVisionneuse3D& v = *f_visionneuse;
  const t_triangle t = squelette->GetTriangle();
  const V3 amure = dbl::of(t.amure), ecoute = dbl::of(t.ecoute), drisse = dbl::of(t.drisse), corne = dbl::of(t.corne);
  // The longer of each pair of opposite edges is taken, so a sail wider or taller at one end is
  // still measured by its larger dimension.
  const double b = std::max(dbl::norm(amure - ecoute), dbl::norm(drisse - corne));
  const double c = std::max(dbl::norm(amure - drisse), dbl::norm(ecoute - corne));
  const t_mat44 M = placementMaillageVoileVues(*f_voileSk);
  const V3 A = transformerVues(M, t.amure), B = transformerVues(M, t.ecoute), C = transformerVues(M, t.drisse),
           D = transformerVues(M, t.corne);
  V3 O = 0.25 * (A + B + C + D);
  const std::vector<V3> contour = contourPlanDeCoupeVues(*f_voileSk, M, {A, C, D, B, A});
  V3 u = A - B;
  V3 haut = dbl::unit(0.5 * (C + D) - 0.5 * (A + B));
  const V3 n = dbl::unit(dbl::cross(u, haut));
  if (squelette->Symetrique()) {
    // A symmetric sail keeps its own middle line vertical in the picture. This cross product takes
    // from A - B the part perpendicular to haut, so the horizontal axis keeps its side.
    u = dbl::unit(dbl::cross(haut, n));
  } else {
    // Other sails are shown with the global Y upright: u is made perpendicular to Y, and n x u is
    // then the part of Y lying in the plane of the picture.
    u = dbl::unit(dbl::cross(V3{0, 1, 0}, n));
    haut = dbl::cross(n, u);
  }
  double cx = 0, cy = 0, largeur = 0, hauteur = 0;
  centreBoiteProjetee(contour, O, u, haut, cx, cy, largeur, hauteur);
  O = O + cy * haut + cx * u;
  // The larger side governs the distance whatever the window's shape: a box 4 wide and 10 high
  // puts the eye 15 in front of the target.
  const double s = std::max(hauteur, largeur);
  t_viewPoint vp = v.GetViewPoint();
  vp.posVisee = dbl::single(O);
  vp.posOeil = dbl::single(O + (kReculVueLaterale * s) * n);
  vp.posHaut = dbl::single(haut);
  // A window that has no size yet keeps the current orthographic width, and only the eye, target
  // and up vector change.
  if (v.Width() > 0 && v.Height() > 0) vp.largeurChampOrtho = float(v.LargeurChampCadree(b, c, kMargeChampVueLaterale));
  v.SetViewPoint(vp);
  v.Repaint();
}

// ---- The animated move --------------------------------------------------------------------

void TFormVisuSkeleton::DeplacerVueProgressivement(const t_viewPoint& p_cible, int32_t p_nbPas,
                                                   const t_RappelPasVue& p_rappel) {
  const t_configRecord_View3D& reglages = ConfigVisu3D().View3D;
  // Only with soft movement on, or for a series of pictures, and never twice at once.
  if (!(reglages.SoftViewpointMovement || p_rappel) || f_deplacementEnCours) return;
  // The number of steps from the speed setting.
  const int32_t vitesse = reglages.SoftViewpointMovementSpeed;
  int32_t n = kNbPasDeplacement;
  // Speeds 7 to 10 shorten the move to 25, 17, 12 and 10 steps; at speed 9, 12.5 rounds to the
  // even 12 in the default rounding mode. Other speeds keep 50 steps, and an explicit count
  // overrides them all.
  if (vitesse >= 7 && vitesse <= 10) n = int32_t(std::nearbyint(double(kNbPasDeplacement) / (vitesse - 5)));
  if (p_nbPas > 0) n = p_nbPas;
  const bool avecPauses = p_nbPas <= 0 && vitesse <= 5;
  TVisionneuse3D& v = *f_visionneuse;
  // A turn about one axis from the start direction to the end one, the up vector following.
  const t_viewPoint S = v.GetViewPoint(), &E = p_cible;
  const V3 a = dbl::of(S.posVisee) - dbl::of(S.posOeil), b = dbl::of(E.posVisee) - dbl::of(E.posOeil);
  const V3 axb = dbl::cross(a, b);
  // For nearly parallel vectors the cross product gives no usable axis, so the part of the up
  // vector perpendicular to a is used. A half-turn to the opposite direction then swings round
  // sideways. With equal directions alpha is almost 0 and the axis hardly matters.
  const V3 r = dbl::norm(axb) < kProduitVectorielNulVues ? dbl::unit(dbl::cross(dbl::cross(a, dbl::of(S.posHaut)), a))
                                                         : dbl::unit(axb);
  const double alpha = angleEntreVues(a, b);
  // Both up vectors are first made perpendicular to their own line of sight. Otherwise the roll
  // measured below would mix in a tilt.
  const V3 hautS = dbl::unit(dbl::cross(a, dbl::cross(dbl::of(S.posHaut), a)));
  const V3 hautE = dbl::unit(dbl::cross(b, dbl::cross(dbl::of(E.posHaut), b)));
  const V3 hautTourne = tournerVues(hautS, r, alpha), bn = dbl::unit(b);
  // The roll still missing once the start's up vector has followed the turn. It is signed about
  // the final direction and lies between -pi and pi, so the picture rolls the shorter way.
  const double beta = std::atan2(dbl::dot(dbl::cross(hautTourne, hautE), bn), dbl::dot(hautTourne, hautE));
  const double la = dbl::norm(a), lb = dbl::norm(b);
  const V3 an = dbl::unit(a);
  // ProcessMessages in the loop can deliver a click that asks for another move. With this flag
  // set, that nested call returns before taking a step.
  f_deplacementEnCours = true;
  for (int32_t k = 1; k <= n; ++k) {
    const auto debut = std::chrono::steady_clock::now();
    // The last step uses the target itself, so no rounding remains. Earlier steps start from S, so
    // settings that are not interpolated, such as the projection mode, change only at the end.
    t_viewPoint vp = E;
    if (k < n) {
      const double f = double(k) / n;
      const V3 cible = dbl::of(S.posVisee) + f * (dbl::of(E.posVisee) - dbl::of(S.posVisee));
      const V3 direction = tournerVues(an, r, f * alpha);
      // Distance and direction are interpolated separately, which stops the eye cutting through
      // the arc. Halfway between distances 10 and 20 it stands 15 from the moving target.
      const V3 visee = (la + f * (lb - la)) * direction;
      // The turn comes first and the roll second, because the roll is about the direction already
      // turned for this step.
      const V3 haut = tournerVues(tournerVues(hautS, r, f * alpha), direction, f * beta);
      vp = S;
      vp.posVisee = dbl::single(cible);
      vp.posOeil = dbl::single(cible - visee);
      vp.posHaut = dbl::single(haut);
      vp.largeurChampOrtho = float(S.largeurChampOrtho + f * (E.largeurChampOrtho - S.largeurChampOrtho));
      vp.anglePerspectiveY = float(S.anglePerspectiveY + f * (E.anglePerspectiveY - S.anglePerspectiveY));
    }
    v.SetViewPoint(vp);
    if (p_rappel) {
      v.Repaint();
      v.Repaint();
      ProcessMessages();
      // The callback runs once per step, the last included, after the step's viewpoint has been
      // set and painted.
      p_rappel();
    } else {
      v.Repaint();
      ProcessMessages();
    }
    // The pause of each step follows the speed.
    if (avecPauses) {
      const auto duree = std::chrono::steady_clock::now() - debut;
      // The sleep is a multiple of the time the step took: once at speed 5, six times at speed 0
      // or below. A 10 ms step at speed 3 is followed by a 30 ms pause.
      std::this_thread::sleep_for((6 - std::max(vitesse, 0)) * duree);
    }
  }
  f_deplacementEnCours = false;
}

// ---- Cameras --------------------------------------------------------------------------------

void TFormVisuSkeleton::VoirParCamera(t_Camera* p_camera) {
  if (!p_camera) return;
  TVisionneuse3D& v = *f_visionneuse;
  // The identifier is kept rather than the pointer, so MajVueCamera and SynchroniserCamera can
  // look the camera up afresh, each in its own tree.
  f_cameraSuivie = p_camera->f_identificateur;
  // Settings are saved only when leaving the free mode. Going from one camera to another finds
  // MRBougePointVise already set, so the saved free view is not replaced by the first camera's.
  // This must precede the SetModeRotation call below.
  if (v.ModeRotation() == MRPhotoModeler) {
    f_vueLibreMemorisee.memorisee = true;
    f_vueLibreMemorisee.modeProjection = v.ModeProjection();
    f_vueLibreMemorisee.anglePerspectiveY = v.AnglePerspectiveY();
    f_vueLibreMemorisee.largeurChampOrtho = v.LargeurChampOrtho();
    GetTailleVue(f_vueLibreMemorisee.largeurVue, f_vueLibreMemorisee.hauteurVue);
  }
  t_viewPoint vp = v.GetViewPoint();
  placerSurCamera(vp, *p_camera);
  DeplacerVueProgressivement(vp, 0, nullptr);
  v.SetViewPoint(vp);
  v.SetModeRotation(MRBougePointVise);
  v.Repaint();
  const double ratio = p_camera->f_pCamera->f_ratioLargeurHauteurImage;
  if (ratio > kRatioImageMinimal) SetRatioFenetre(this, ratio);
  ApresMouvementVue();
}

void TFormVisuSkeleton::QuitterCamera() {
  TVisionneuse3D& v = *f_visionneuse;
  // Cleared before the question is asked, so the view stops following the camera whatever the
  // answer. Refusing keeps the camera's angle, width and window size; accepting restores those and
  // the projection mode, but not the eye or target.
  f_cameraSuivie.clear();
  v.SetModeRotation(MRPhotoModeler);
  if (!f_vueLibreMemorisee.memorisee) return;
  if (MessageDlg("Restore the default viewpoint parameters?", mtConfirmation, mbYesNo) != mrYes) return;
  v.SetModeProjection(f_vueLibreMemorisee.modeProjection);
  v.SetAnglePerspectiveY(f_vueLibreMemorisee.anglePerspectiveY);
  v.SetLargeurChampOrtho(f_vueLibreMemorisee.largeurChampOrtho);
  SetTailleVue(f_vueLibreMemorisee.largeurVue, f_vueLibreMemorisee.hauteurVue);
  v.Repaint();
}

void TFormVisuSkeleton::MajVueCamera() {
  if (f_cameraSuivie.empty()) return;
  TVisionneuse3D& v = *f_visionneuse;
  // The camera may no longer be in the scene; the cast then yields null and the view stays as it
  // is.
  auto* camera = dynamic_cast<t_Camera*>(v.Scene().trouve_element(f_cameraSuivie, /*p_onlyInChildElems=*/false));
  if (!camera) return;
  t_viewPoint vp = v.GetViewPoint();
  placerSurCamera(vp, *camera);
  vp.largeurChampOrtho = camera->f_pCamera->f_largeurChampOrtho;
  v.SetViewPoint(vp);
}

// The reverse of MajVueCamera: writes the view's settings back into the followed camera, provided
// it has asked for this. The camera's eye point is left alone; only the direction, up vector,
// angle and width follow the view.
void TFormVisuSkeleton::SynchroniserCamera() {
  if (f_cameraSuivie.empty() || !f_bateau || !f_bateau->Rig()) return;
  // The boat's own element: the scene holds only a copy.
  auto* camera = dynamic_cast<t_Camera*>(f_bateau->Rig()->trouve_element(f_cameraSuivie, false));
  if (!camera || !camera->f_pCamera || !camera->f_pCamera->f_AutoUpdateFrom3DViewpointParams) return;
  t_pCamera& p = *camera->f_pCamera;
  t_vect3 oeil{};
  t_mat44 M = mat44_identite, Minv = mat44_identite;
  if (!camera->GetPosEtRefOeil(p.f_RefPtOeil, p.f_RefInternePtOeil, oeil, M)) return;
  // The parameters are expressed in the frame of the eye's reference, so a frame that cannot be
  // inverted ends the update before anything is written.
  if (!InverserMatrice44(M, Minv)) return;
  TVisionneuse3D& v = *f_visionneuse;
  t_vect3 visee, haut, origine, oeilLocal;
  TransformerPoint44(Minv, v.PositionVisee().xyz(), visee);
  TransformerPoint44(Minv, v.PositionHaut().xyz(), haut);
  TransformerPoint44(Minv, {0, 0, 0}, origine);
  TransformerPoint44(Minv, oeil, oeilLocal);
  // The up vector is a direction but was transformed as a point, so the transformed origin is
  // subtracted to cancel the translation. For a frame shifted by (10,0,0), (0,1,0) becomes
  // (-10,1,0), and removing (-10,0,0) restores it.
  const V3 direction = dbl::of(visee) - dbl::of(oeilLocal), vectHaut = dbl::of(haut) - dbl::of(origine);
  // The old values must be copied now, since p is overwritten before the comparison that decides
  // on a rebuild.
  const V3 ancienneDirection = dbl::of(p.f_ptViseeOuDir), ancienHaut = dbl::of(p.f_vectHaut);
  const double ancienAngle = p.f_angleVision, ancienneLargeur = p.f_largeurChampOrtho;
  const bool etaitDirection = p.f_DirectionInsteadOfTarget;
  // The target becomes a plain direction, so its references are cleared too. A camera that was
  // aiming at a point is rebuilt even if no number changed.
  p.f_DirectionInsteadOfTarget = true;
  p.f_RefPtVisee.clear();
  p.f_RefInternePtVisee.clear();
  p.f_ptViseeOuDir = dbl::single(direction);
  p.f_vectHaut = dbl::single(vectHaut);
  p.f_angleVision = float(v.AnglePerspectiveY() / kDegresParRadianVues);
  p.f_largeurChampOrtho = float(v.LargeurChampOrtho());
  const V3 ecartDirection = direction - ancienneDirection, ecartHaut = vectHaut - ancienHaut;
  if (dbl::dot(ecartDirection, ecartDirection) > kEcartDirectionCamera ||
      dbl::dot(ecartHaut, ecartHaut) > kEcartDirectionCamera ||
      std::abs(p.f_angleVision - ancienAngle) > kEcartAngleCamera ||
      std::abs(p.f_largeurChampOrtho - ancienneLargeur) > kEcartAngleCamera || !etaitDirection)
    camera->ReInitFromParams(/*p_updateMatiereRecurse=*/false);
}

void TFormVisuSkeleton::TBXSubmenuSelectCameraPopup() {
  TBXSubmenuSelectCamera->clear();
  // The group makes the entries exclusive, so one check mark shows at a time.
  auto* groupe = new QActionGroup(TBXSubmenuSelectCamera);
  auto ajouterItem = [&](const std::string& p_caption, bool p_coche) {
    QAction* a = TBXSubmenuSelectCamera->addAction(QString::fromStdString(p_caption));
    a->setCheckable(true);
    a->setChecked(p_coche);
    groupe->addAction(a);
    // The caption is captured by value because the slot runs long after this method has returned.
    // The camera is searched for again on the click.
    QObject::connect(a, &QAction::triggered, this, [this, p_caption] { SelectCameraClick(p_caption); });
  };
  ajouterItem(kPasDeCamera, f_cameraSuivie.empty());
  for (t_Camera* c : camerasDe(f_visionneuse->Scene()))
    ajouterItem(c->f_identificateur, !f_cameraSuivie.empty() && c->f_identificateur == f_cameraSuivie);
}

void TFormVisuSkeleton::SelectCameraClick(const std::string& p_caption) {
  t_Camera* choisie = nullptr;
  if (p_caption != kPasDeCamera)
    for (t_Camera* c : camerasDe(f_visionneuse->Scene()))
      if (c->f_identificateur == p_caption) {
        choisie = c;
        break;
      }
  // A caption that no longer matches any camera is handled like "No cam." and leaves the followed
  // camera.
  if (choisie)
    VoirParCamera(choisie);
  else
    QuitterCamera();
}

// ---- Saved view points ----------------------------------------------------------------------

void TFormVisuSkeleton::ViewPointClick(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= f_listeViewPoints->Count()) return;
  // A copy is taken because the move processes messages, during which the list could change.
  const t_viewPoint vp = f_listeViewPoints->get_element(p_indice).viewPoint;
  DeplacerVueProgressivement(vp, 0, nullptr);
  f_visionneuse->SetViewPoint(vp);
  TBXItemOrthographic->setChecked(vp.modeProjection == MPOrtho);
  TBXItemPerspective->setChecked(vp.modeProjection != MPOrtho);
  f_indiceViewPointCourant = p_indice;
  RemplirMenuViewPoints();
  ReconstruireScene();
}

// ---- Coordinates ----------------------------------------------------------------------------

std::array<std::string, 5> TFormVisuSkeleton::TextesCoordonnees() {
  TVisionneuse3D& v = *f_visionneuse;
  // The order eye, target, up, angle, width is shared with the menu items filled below and with
  // the codes 0 to 4 of CoordonneeClick.
  return {"Eye: " + texteVecteur(v.PositionOeil().xyz()), "Target: " + texteVecteur(v.PositionVisee().xyz()),
          "Up dir.: " + texteVecteur(v.PositionHaut().xyz()),
          "Camera angle: " + format3f(v.AnglePerspectiveY()) + "\u00B0",
          "Orthographic field of view width: " + format3f(v.LargeurChampOrtho()) + "m"};
}

void TFormVisuSkeleton::TBXSubmenuCoordinatesPopup() {
  const std::array<std::string, 5> textes = TextesCoordonnees();
  const std::array<QAction*, 5> items = {TBXItemCoordEye, TBXItemCoordTarget, TBXItemCoordUp, TBXItemCoordAngle,
                                         TBXItemCoordOrthoWidth};
  for (size_t i = 0; i < items.size(); ++i) items[i]->setText(QString::fromStdString(textes[i]));
}

void TFormVisuSkeleton::MajPanneauCoordonnees() {
  if (!PanelViewPointCoordinates || PanelViewPointCoordinates->isHidden()) return;
  const std::array<std::string, 5> textes = TextesCoordonnees();
  std::string ligne;
  for (size_t i = 0; i < textes.size(); ++i) ligne += (i > 0 ? " | " : "") + textes[i];
  LabelViewPointCoordinates->setText(QString::fromStdString(ligne));
}

void TFormVisuSkeleton::CoordonneeClick(int32_t p_quoi) {
  TVisionneuse3D& v = *f_visionneuse;
  if (p_quoi >= 0 && p_quoi <= 2) {
    t_position3d& position = p_quoi == 0 ? v.PositionOeil() : p_quoi == 1 ? v.PositionVisee() : v.PositionHaut();
    t_vect3 vecteur = position.xyz();
    // f_saisieVecteur, when set, stands in for the dialog, so the entry can be supplied without
    // opening a window.
    const auto& saisir = f_saisieVecteur ? f_saisieVecteur : saisirVecteurDialogue;
    if (!saisir(p_quoi, vecteur)) return;
    // Only the chosen vector is replaced in a fresh copy of the viewpoint; a cancelled entry has
    // already returned, without a repaint.
    t_viewPoint vp = v.GetViewPoint();
    (p_quoi == 0 ? vp.posOeil : p_quoi == 1 ? vp.posVisee : vp.posHaut) = vecteur;
    v.SetViewPoint(vp);
  } else if (p_quoi == 3) {
    double angle = v.AnglePerspectiveY();
    if (!saisirReelVue("Camera angle", "Enter new camera angle (default: 45\u00B0)", angle)) return;
    v.SetAnglePerspectiveY(angle);
  } else if (p_quoi == 4) {
    double largeur = v.LargeurChampOrtho();
    if (!saisirReelVue("Orthographic field of view width", "Enter the new field of view width", largeur)) return;
    v.SetLargeurChampOrtho(largeur);
  } else {
    return;
  }
  v.Repaint();
  ApresMouvementVue();
}
