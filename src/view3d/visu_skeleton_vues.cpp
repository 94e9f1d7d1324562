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
#include "foundation/ke_rotations.h"
#include "foundation/number_format.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/dialogs.h"
#include "platform/process_messages.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "scene/camera.h"
#include "scene/elt3d_complexe.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/listes_visu.h"
#include "view3d/visionneuse3d.h"

namespace {

constexpr double kDegresParRadianVues = 180.0 / 3.14159265358979323846;
// Below this the two viewing vectors are taken as parallel.
constexpr double kProduitVectorielNulVues = 1e-6;
// Thresholds past which a synchronised camera is rebuilt.
constexpr double kEcartDirectionCamera = 1e-8;
constexpr double kEcartAngleCamera = 1e-6;
constexpr double kRatioImageMinimal = 1e-6;
constexpr int32_t kNbPasDeplacement = 50;
constexpr double kReculVueLaterale = 1.5;
constexpr double kMargeChampVueLaterale = 1.2;
const char* const kPasDeCamera = "No cam.";

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 v3(const t_vect3& p) { return {p[0], p[1], p[2]}; }
t_vect3 f3(const V3& p) { return {float(p.x), float(p.y), float(p.z)}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(double k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }
double scalaireVues(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 vectorielVues(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double normeVues(V3 a) { return std::sqrt(scalaireVues(a, a)); }
V3 normerVues(V3 a) {
  const double n = normeVues(a);
  return n > 0 ? (1 / n) * a : a;
}
// Rodrigues: v turned by p_angle about the unit axis.
V3 tournerVues(V3 v, V3 axe, double p_angle) {
  const double c = std::cos(p_angle), s = std::sin(p_angle);
  return c * v + s * vectorielVues(axe, v) + (scalaireVues(axe, v) * (1 - c)) * axe;
}
double angleEntreVues(V3 a, V3 b) { return std::atan2(normeVues(vectorielVues(a, b)), scalaireVues(a, b)); }

// The sail's display mesh placed in the rig.
t_mat44 placementMaillageVoileVues(const t_VoileSk& p_voile) { return p_voile.GetPositionMaillage3dSansReCalcul(); }

V3 transformerVues(const t_mat44& M, const t_vect3& P) {
  t_vect3 r;
  TransformerPoint44(M, P, r);
  return v3(r);
}

// The outline of the sail's cutting plan (its root zone), placed by M; the corner
// quadrilateral when the sail has no cut outline yet.
std::vector<V3> contourPlanDeCoupeVues(const t_VoileSk& p_voile, const t_mat44& M, std::vector<V3> p_coins) {
  const t_plan_de_coupe* plan = p_voile.PlanDeCoupe();
  t_arbre_zones* racine = plan ? plan->arbre_zones() : nullptr;
  const t_contour_zone* contour = racine ? racine->contour() : nullptr;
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
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool premier = true;
  for (const V3& p : p_points) {
    const double x = scalaireVues(p - O, U), y = scalaireVues(p - O, W);
    minX = premier ? x : std::min(minX, x);
    maxX = premier ? x : std::max(maxX, x);
    minY = premier ? y : std::min(minY, y);
    maxY = premier ? y : std::max(maxY, y);
    premier = false;
  }
  cx = (minX + maxX) / 2;
  cy = (minY + maxY) / 2;
  pv_largeur = maxX - minX;
  pv_hauteur = maxY - minY;
}

std::string format3f(double p_valeur) { return FormatFixed(p_valeur, 3, 3); }

std::string texteVecteur(const t_vect3& p) {
  return format3f(p[0]) + " ; " + format3f(p[1]) + " ; " + format3f(p[2]);
}

// The three-coordinate entry dialog.
bool saisirVecteurDialogue(int32_t p_quel, t_vect3& pv_vecteur) {
  static const char* const kTitres[3] = {"Eye", "Target", "Up dir."};
  QDialog dialogue;
  dialogue.setWindowTitle(kTitres[std::clamp(p_quel, 0, 2)]);
  auto* disposition = new QFormLayout(&dialogue);
  std::array<QDoubleSpinBox*, 3> champs{};
  const char* const kAxes[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    champs[size_t(i)] = new QDoubleSpinBox(&dialogue);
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
  for (int i = 0; i < 3; ++i) pv_vecteur[size_t(i)] = float(champs[size_t(i)]->value());
  return true;
}

// The camera elements of a tree, in tree order.
std::vector<t_Camera*> camerasDe(t_element3D& p_racine) {
  ElementRefs liste;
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
  const double d = normeVues(v3(courant.posVisee) - v3(courant.posOeil));
  V3 T;
  if (f_bateau && f_bateau->Rig()) {
    t_liste_vect3 points;
    f_bateau->Rig()->FillListePoints(points, mat44_identite, /*p_onlyVisibleElements=*/false);
    V3 somme;
    for (int32_t i = 0; i < points.Count(); ++i) somme = somme + v3(points.get_element(i));
    if (points.Count() > 0) T = (1.0 / points.Count()) * somme;
  }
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
  r.viewPoint.posOeil = f3(T + d * D);
  r.viewPoint.posVisee = f3(T);
  r.viewPoint.posHaut = f3(U);
  return r;
}

t_visuViewPoint TFormVisuSkeleton::CalculerViewPointVoile(int32_t p_type, int32_t p_mode) {
  t_skeleton* squelette = f_voileSk ? f_voileSk->skeleton() : nullptr;
  if (!squelette) return CalculerViewPointScene(p_type);
  const int32_t m = p_mode >= 0 ? p_mode : ConfigVisu3D().View3D.PredefinedViewMode;
  // The corner triangle in the rig.
  const t_triangle t = squelette->GetTriangle();
  const t_mat44 M = placementMaillageVoileVues(*f_voileSk);
  const V3 A = transformerVues(M, t.amure), B = transformerVues(M, t.ecoute), C = transformerVues(M, t.drisse),
           D = transformerVues(M, t.corne);
  const V3 O = 0.25 * (A + B + C + D);
  // The sail's axes, or the global ones.
  V3 h{-1, 0, 0}, g{0, 1, 0}, l{1, 1, 0}, vv{0, 1, 0};
  if (m == 1) {
    h = B - A;
    g = C - A;
    l = C - B;
    vv = 0.5 * (C + D) - 0.5 * (A + B);
  }
  // The eye keeps its distance to the target.
  const t_viewPoint courant = f_visionneuse->GetViewPoint();
  const double d = normeVues(v3(courant.posVisee) - v3(courant.posOeil));
  // The eye's direction and the up vector for the view asked.
  V3 mVec, u;
  switch (p_type) {
    case 2: mVec = d * normerVues(h); u = g; break;
    case 3: mVec = -d * normerVues(h); u = g; break;
    case 4: mVec = -d * normerVues(vv); u = vectorielVues(g, h); break;
    case 5: mVec = d * normerVues(vv); u = vectorielVues(g, h); break;
    default: {
      const V3 n = normerVues(vectorielVues(-1.0 * h, l));
      mVec = d * n;
      V3 hp = h;
      if (m == 1) hp = tournerVues(h, n, -double(squelette->defaultSailOrientation()));
      u = -1.0 * vectorielVues(n, hp);
      break;
    }
  }
  // The frame of the view.
  const V3 N = normerVues(mVec), Ue = normerVues(vectorielVues(u, N)), W = normerVues(vectorielVues(N, Ue));
  // The target at the centre of the corners seen along N.
  double cx = 0, cy = 0, largeur = 0, hauteur = 0;
  centreBoiteProjetee({A, C, D, B, A}, O, Ue, W, cx, cy, largeur, hauteur);
  const V3 T = O + cy * W + cx * Ue;
  t_visuViewPoint r;
  r.viewPoint = courant;
  r.viewPoint.posOeil = f3(T + mVec);
  r.viewPoint.posVisee = f3(T);
  r.viewPoint.posHaut = f3(normerVues(u));
  return r;
}

void TFormVisuSkeleton::AppliquerVuePredefinie(int32_t p_type, int32_t p_mode) {
  const t_viewPoint vp = (f_voileSk && f_voileSk->skeleton() ? CalculerViewPointVoile(p_type, p_mode)
                                                               : CalculerViewPointScene(p_type))
                             .viewPoint;
  DeplacerVueProgressivement(vp, 0, nullptr);
  f_visionneuse->SetViewPoint(vp);
  f_visionneuse->Repaint();
  ApresMouvementVue();
}

void TFormVisuSkeleton::CadrerVoileVueLaterale() {
  t_skeleton* squelette = f_voileSk ? f_voileSk->skeleton() : nullptr;
  if (!squelette) return;
  TVisionneuse3D& v = *f_visionneuse;
  const t_triangle t = squelette->GetTriangle();
  const double b = std::max(normeVues(v3(t.amure) - v3(t.ecoute)), normeVues(v3(t.drisse) - v3(t.corne)));
  const double c = std::max(normeVues(v3(t.amure) - v3(t.drisse)), normeVues(v3(t.ecoute) - v3(t.corne)));
  const t_mat44 M = placementMaillageVoileVues(*f_voileSk);
  const V3 A = transformerVues(M, t.amure), B = transformerVues(M, t.ecoute), C = transformerVues(M, t.drisse),
           D = transformerVues(M, t.corne);
  V3 O = 0.25 * (A + B + C + D);
  const std::vector<V3> contour = contourPlanDeCoupeVues(*f_voileSk, M, {A, C, D, B, A});
  V3 u = A - B;
  V3 haut = normerVues(0.5 * (C + D) - 0.5 * (A + B));
  const V3 n = normerVues(vectorielVues(u, haut));
  if (squelette->Symetrique()) {
    u = normerVues(vectorielVues(haut, n));
  } else {
    u = normerVues(vectorielVues(V3{0, 1, 0}, n));
    haut = vectorielVues(n, u);
  }
  double cx = 0, cy = 0, largeur = 0, hauteur = 0;
  centreBoiteProjetee(contour, O, u, haut, cx, cy, largeur, hauteur);
  O = O + cy * haut + cx * u;
  const double s = std::max(hauteur, largeur);
  t_viewPoint vp = v.GetViewPoint();
  vp.posVisee = f3(O);
  vp.posOeil = f3(O + (kReculVueLaterale * s) * n);
  vp.posHaut = f3(haut);
  const double W = v.Width(), H = v.Height();
  if (W > 0 && H > 0)
    vp.largeurChampOrtho = float(c < H * b / W ? kMargeChampVueLaterale * b : kMargeChampVueLaterale * c * W / H);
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
  if (vitesse >= 7 && vitesse <= 10) n = int32_t(std::nearbyint(double(kNbPasDeplacement) / (vitesse - 5)));
  if (p_nbPas > 0) n = p_nbPas;
  const bool avecPauses = p_nbPas <= 0 && vitesse <= 5;
  TVisionneuse3D& v = *f_visionneuse;
  // A turn about one axis from the start direction to the end one, the up vector following.
  const t_viewPoint S = v.GetViewPoint(), &E = p_cible;
  const V3 a = v3(S.posVisee) - v3(S.posOeil), b = v3(E.posVisee) - v3(E.posOeil);
  const V3 axb = vectorielVues(a, b);
  const V3 r = normeVues(axb) < kProduitVectorielNulVues ? normerVues(vectorielVues(vectorielVues(a, v3(S.posHaut)), a))
                                                         : normerVues(axb);
  const double alpha = angleEntreVues(a, b);
  const V3 hautS = normerVues(vectorielVues(a, vectorielVues(v3(S.posHaut), a)));
  const V3 hautE = normerVues(vectorielVues(b, vectorielVues(v3(E.posHaut), b)));
  const V3 hautTourne = tournerVues(hautS, r, alpha), bn = normerVues(b);
  const double beta = std::atan2(scalaireVues(vectorielVues(hautTourne, hautE), bn), scalaireVues(hautTourne, hautE));
  const double la = normeVues(a), lb = normeVues(b);
  const V3 an = normerVues(a);
  f_deplacementEnCours = true;
  for (int32_t k = 1; k <= n; ++k) {
    const auto debut = std::chrono::steady_clock::now();
    t_viewPoint vp = E;
    if (k < n) {
      const double f = double(k) / n;
      const V3 cible = v3(S.posVisee) + f * (v3(E.posVisee) - v3(S.posVisee));
      const V3 direction = tournerVues(an, r, f * alpha);
      const V3 visee = (la + f * (lb - la)) * direction;
      const V3 haut = tournerVues(tournerVues(hautS, r, f * alpha), direction, f * beta);
      vp = S;
      vp.posVisee = f3(cible);
      vp.posOeil = f3(cible - visee);
      vp.posHaut = f3(haut);
      vp.largeurChampOrtho = float(S.largeurChampOrtho + f * (E.largeurChampOrtho - S.largeurChampOrtho));
      vp.anglePerspectiveY = float(S.anglePerspectiveY + f * (E.anglePerspectiveY - S.anglePerspectiveY));
    }
    v.SetViewPoint(vp);
    if (p_rappel) {
      v.Repaint();
      v.Repaint();
      ProcessMessages();
      p_rappel();
    } else {
      v.Repaint();
      ProcessMessages();
    }
    // The pause of each step follows the speed.
    if (avecPauses) {
      const auto duree = std::chrono::steady_clock::now() - debut;
      std::this_thread::sleep_for((6 - std::max(vitesse, 0)) * duree);
    }
  }
  f_deplacementEnCours = false;
}

// ---- Cameras --------------------------------------------------------------------------------

void TFormVisuSkeleton::VoirParCamera(t_Camera* p_camera) {
  if (!p_camera) return;
  TVisionneuse3D& v = *f_visionneuse;
  f_cameraSuivie = p_camera->f_identificateur;
  if (v.ModeRotation() == MRPhotoModeler) {
    f_vueLibreMemorisee.memorisee = true;
    f_vueLibreMemorisee.modeProjection = v.ModeProjection();
    f_vueLibreMemorisee.anglePerspectiveY = v.AnglePerspectiveY();
    f_vueLibreMemorisee.largeurChampOrtho = v.LargeurChampOrtho();
    GetTailleVue(f_vueLibreMemorisee.largeurVue, f_vueLibreMemorisee.hauteurVue);
  }
  t_viewPoint vp = v.GetViewPoint();
  t_mat44 repereOeil = mat44_identite;
  vp.posOeil = p_camera->GetPosOeil(repereOeil);  // already in scene coordinates
  bool refTrouvee = false;
  vp.posVisee = p_camera->GetPosVisee(refTrouvee);
  vp.posHaut = p_camera->GetVectHaut();
  vp.anglePerspectiveY = float(p_camera->f_pCamera->f_angleVision * kDegresParRadianVues);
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
  auto* camera = dynamic_cast<t_Camera*>(v.Scene().trouve_element(f_cameraSuivie, /*p_onlyInChildElems=*/false));
  if (!camera) return;
  t_viewPoint vp = v.GetViewPoint();
  t_mat44 repereOeil = mat44_identite;
  vp.posOeil = camera->GetPosOeil(repereOeil);  // already in scene coordinates
  bool refTrouvee = false;
  vp.posVisee = camera->GetPosVisee(refTrouvee);
  vp.posHaut = camera->GetVectHaut();
  vp.anglePerspectiveY = float(camera->f_pCamera->f_angleVision * kDegresParRadianVues);
  vp.largeurChampOrtho = camera->f_pCamera->f_largeurChampOrtho;
  v.SetViewPoint(vp);
}

void TFormVisuSkeleton::SynchroniserCamera() {
  if (f_cameraSuivie.empty() || !f_bateau || !f_bateau->Rig()) return;
  // The boat's own element: the scene holds only a copy.
  auto* camera = dynamic_cast<t_Camera*>(f_bateau->Rig()->trouve_element(f_cameraSuivie, false));
  if (!camera || !camera->f_pCamera || !camera->f_pCamera->f_AutoUpdateFrom3DViewpointParams) return;
  t_pCamera& p = *camera->f_pCamera;
  t_vect3 oeil{};
  t_mat44 M = mat44_identite, Minv = mat44_identite;
  if (!camera->GetPosEtRefOeil(p.f_RefPtOeil, p.f_RefInternePtOeil, oeil, M)) return;
  if (!InverserMatrice44(M, Minv)) return;
  TVisionneuse3D& v = *f_visionneuse;
  t_vect3 visee, haut, origine, oeilLocal;
  TransformerPoint44(Minv, v.PositionVisee().xyz(), visee);
  TransformerPoint44(Minv, v.PositionHaut().xyz(), haut);
  TransformerPoint44(Minv, {0, 0, 0}, origine);
  TransformerPoint44(Minv, oeil, oeilLocal);
  const V3 direction = v3(visee) - v3(oeilLocal), vectHaut = v3(haut) - v3(origine);
  const V3 ancienneDirection = v3(p.f_ptViseeOuDir), ancienHaut = v3(p.f_vectHaut);
  const double ancienAngle = p.f_angleVision, ancienneLargeur = p.f_largeurChampOrtho;
  const bool etaitDirection = p.f_DirectionInsteadOfTarget;
  p.f_DirectionInsteadOfTarget = true;
  p.f_RefPtVisee.clear();
  p.f_RefInternePtVisee.clear();
  p.f_ptViseeOuDir = f3(direction);
  p.f_vectHaut = f3(vectHaut);
  p.f_angleVision = float(v.AnglePerspectiveY() / kDegresParRadianVues);
  p.f_largeurChampOrtho = float(v.LargeurChampOrtho());
  const V3 ecartDirection = direction - ancienneDirection, ecartHaut = vectHaut - ancienHaut;
  if (scalaireVues(ecartDirection, ecartDirection) > kEcartDirectionCamera ||
      scalaireVues(ecartHaut, ecartHaut) > kEcartDirectionCamera ||
      std::abs(p.f_angleVision - ancienAngle) > kEcartAngleCamera ||
      std::abs(p.f_largeurChampOrtho - ancienneLargeur) > kEcartAngleCamera || !etaitDirection)
    camera->ReInitFromParams(/*p_updateMatiereRecurse=*/false);
}

void TFormVisuSkeleton::TBXSubmenuSelectCameraPopup() {
  TBXSubmenuSelectCamera->clear();
  auto* groupe = new QActionGroup(TBXSubmenuSelectCamera);
  auto ajouterItem = [&](const std::string& p_caption, bool p_coche) {
    QAction* a = TBXSubmenuSelectCamera->addAction(QString::fromStdString(p_caption));
    a->setCheckable(true);
    a->setChecked(p_coche);
    groupe->addAction(a);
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
  if (choisie)
    VoirParCamera(choisie);
  else
    QuitterCamera();
}

// ---- Saved view points ----------------------------------------------------------------------

void TFormVisuSkeleton::ViewPointClick(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= f_listeViewPoints->Count()) return;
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
    const auto& saisir = f_saisieVecteur ? f_saisieVecteur : saisirVecteurDialogue;
    if (!saisir(p_quoi, vecteur)) return;
    t_viewPoint vp = v.GetViewPoint();
    (p_quoi == 0 ? vp.posOeil : p_quoi == 1 ? vp.posVisee : vp.posHaut) = vecteur;
    v.SetViewPoint(vp);
  } else if (p_quoi == 3) {
    std::string texte = format3f(v.AnglePerspectiveY());
    if (!InputQuery("Camera angle", "Enter new camera angle (default: 45\u00B0)", texte)) return;
    double angle = 0;
    if (!TryStrToFloat(texte, angle) || !std::isfinite(angle)) return;
    v.SetAnglePerspectiveY(angle);
  } else if (p_quoi == 4) {
    std::string texte = format3f(v.LargeurChampOrtho());
    if (!InputQuery("Orthographic field of view width", "Enter the new field of view width", texte)) return;
    double largeur = 0;
    if (!TryStrToFloat(texte, largeur) || !std::isfinite(largeur)) return;
    v.SetLargeurChampOrtho(largeur);
  } else {
    return;
  }
  v.Repaint();
  ApresMouvementVue();
}
