// Picking: GL selection mode (the scene drawn again with element numbers as names) and
// ray casting (the elements intersect the mouse ray, or the four planes of a rectangle).
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "platform/dialogs.h"
#include "scene/elt3d_complexe.h"
#include "view3d/visionneuse3d.h"

namespace {

// The orthographic projection's fixed depth range, which the click depth is scaled to.
constexpr double kSelectionOrthoNear = 0.05;
// This range must match the one appliquerProjection gives the orthographic view; otherwise the
// depth scaled in terminerSelectionOpenGL would not be the clicked one.
constexpr double kSelectionOrthoFar = 1000;
// The name on the stack before the first element loads its own.
constexpr GLuint kNomAvantScene = 9999;
// The largest value of a GL hit depth.
constexpr double kProfondeurMaxSelection = 4294967295.0;
// The ray margin is the size of this many pixels.
constexpr double kPixelsMargeRayon = 2;
constexpr float kEpsilonRayon = 1e-6f;
// The rectangle pick discretises curves at about this spacing.
constexpr float kDistanceDiscretisationRectangle = 0.05f;

constexpr double kPiSelection = 3.14159265358979323846;

// Numbers the subtree in depth-first pre-order from p_numero; returns the next free one.
int32_t numeroterSousArbre(t_element3D& p_element, int32_t p_numero) {
  // A root holding a group of two leaves, then a third leaf, gives root 1, group 2, its leaves 3
  // and 4, last leaf 5. A null child uses up no number.
  p_element.f_numero = p_numero++;
  if (auto* g = dynamic_cast<t_elt3d_complexe*>(&p_element)) {
    for (int32_t i = 0; i < g->NbEnfants(); ++i)
      if (t_element3D* e = g->Enfant(i)) p_numero = numeroterSousArbre(*e, p_numero);
  }
  return p_numero;
}

// Depth-first search returning the first match, or null. It compares numbers left by the last
// numeroterSousArbre, so it must run before the tree is changed or renumbered.
t_element3D* chercherNumero(t_element3D& p_element, int32_t p_numero) {
  if (p_element.f_numero == p_numero) return &p_element;
  if (auto* g = dynamic_cast<t_elt3d_complexe*>(&p_element)) {
    for (int32_t i = 0; i < g->NbEnfants(); ++i) {
      t_element3D* e = g->Enfant(i);
      if (!e) continue;
      if (t_element3D* trouve = chercherNumero(*e, p_numero)) return trouve;
    }
  }
  return nullptr;
}

t_vect3 differenceSelection(const t_vect3& a, const t_vect3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The result is perpendicular to the ray p_V and to the edge from p_Ma to p_Mb, hence normal to
// one side plane of the rectangle's volume. The edge must not be zero or parallel to the ray, as
// the cross product would then have no direction.
t_vect3 normaleCote(const t_vect3& p_V, const t_vect3& p_Ma, const t_vect3& p_Mb) {
  t_vect3 n;
  produit_vectoriel_3d(p_V, differenceSelection(p_Mb, p_Ma), n);
  normer_3d(n);
  return n;
}

}  // namespace

// ---- Element numbers ---------------------------------------------------------------------

void TVisionneuse3D::numeroterElements() {
  if (f_scene) numeroterSousArbre(*f_scene, 1);
}

t_element3D* TVisionneuse3D::trouverElementParNumero(int32_t p_numero) {
  return f_scene ? chercherNumero(*f_scene, p_numero) : nullptr;
}

// ---- GL selection ------------------------------------------------------------------------

void TVisionneuse3D::debuterSelectionPoint(int32_t X, int32_t Y) {
  debuterSelection(X, Y, f_selectionV3D.largeur, f_selectionV3D.largeur);
}

// GL picking takes a centre and a size, so the corners are converted and may come in either order:
// X 10 and p_grabX 21 give centre 15.5, rounded to 16, and width 11.
void TVisionneuse3D::debuterSelectionRectangle(int32_t X, int32_t Y, int32_t p_grabX,
                                               int32_t p_grabY) {
  // Halves go to the even neighbour.
  debuterSelection(int32_t(std::nearbyint((X + p_grabX) / 2.0)), int32_t(std::nearbyint((Y + p_grabY) / 2.0)),
                   std::abs(p_grabX - X), std::abs(p_grabY - Y));
}

void TVisionneuse3D::debuterSelection(int32_t p_x, int32_t p_y, double p_largeur, double p_hauteur) {
  TSelectionVisionneuse3D& s = f_selectionV3D;
  s.en_cours = true;
  s.nombre = 0;
  s.x = p_x;
  s.y = p_y;
  s.modeOpenGL = true;
  // GL wants the buffer before the switch to GL_SELECT and ignores name stack calls made before
  // that switch, hence this order. The pushed name is needed because glLoadName fails on an empty
  // stack.
  glSelectBuffer(TSelectionVisionneuse3D::kTailleBuffer, s.buffer.data());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glRenderMode(GL_SELECT);
  GLint viewport[4] = {0, 0, Width(), Height()};
  // The pick matrix goes in before the projection, to enlarge the picked region to the whole view;
  // appliquerProjection must therefore multiply into the current matrix and not reset it. The y is
  // flipped because GL counts from the bottom.
  gluPickMatrix(s.x, Height() - s.y, p_largeur, p_hauteur, viewport);
  appliquerProjection();
  glInitNames();
  glPushName(kNomAvantScene);
}

void TVisionneuse3D::terminerSelectionOpenGL() {
  TSelectionVisionneuse3D& s = f_selectionV3D;
  // A negative count is an overflow of the select buffer: no hit.
  const GLint hits = std::clamp<GLint>(glRenderMode(GL_RENDER), 0, TSelectionVisionneuse3D::kNbMaxHits);
  s.nombre = 0;
  s.modeOpenGL = true;
  int32_t indice = 0;
  // Records follow one another without padding: name count, zMin, zMax, names. With one name a
  // record takes 4 entries, so the one at 0 is followed by one at 4. Records without a name are
  // stepped over, not kept.
  for (GLint h = 0; h < hits && indice + 2 < TSelectionVisionneuse3D::kTailleBuffer; ++h) {
    const uint32_t nbNoms = s.buffer[size_t(indice)];
    if (nbNoms != 0 && indice + 3 < TSelectionVisionneuse3D::kTailleBuffer)
      s.element[size_t(s.nombre++)] = indice;
    indice += int32_t(nbNoms) + 3;
  }

  int32_t plusProche = -1;
  uint32_t zMinPlusProche = 0;
  std::vector<int32_t> numeros;
  for (int32_t i = 0; i < s.nombre; ++i) {
    const int32_t r = s.element[size_t(i)];
    const uint32_t zMin = s.buffer[size_t(r) + 1];
    const int32_t numero = int32_t(s.buffer[size_t(r) + 3]);
    if (plusProche < 0 || zMin < zMinPlusProche) {
      plusProche = r;
      zMinPlusProche = zMin;
    }
    // One element can give several hits; its number is kept once, in buffer order and not by
    // depth.
    if (std::find(numeros.begin(), numeros.end(), numero) == numeros.end())
      numeros.push_back(numero);
  }
  f_ElemsSelect.clear();
  for (const int32_t numero : numeros) {
    t_element3D* e = trouverElementParNumero(numero);
    if (e && e->f_estSelectionnable) f_ElemsSelect.push_back(e);
  }

  if (plusProche >= 0) {
    // The hit depth becomes a fraction g from 0 to 1, linear in orthographic view. Perspective
    // depth is not linear and is inverted: with n = 1 and f = 100, g = 0 gives 1, 0.5 gives about
    // 1.98 and 1 gives 100. Without a hit f_ZClic keeps its former value.
    const double g = zMinPlusProche / kProfondeurMaxSelection;
    double n = f_NearClipPlanDist, f = f_FarClipPlanDist;
    if (FModeProjection == MPOrtho) {
      n = kSelectionOrthoNear;
      f = kSelectionOrthoFar;
      f_ZClic = float(kSelectionOrthoNear + g * (kSelectionOrthoFar - kSelectionOrthoNear));
    } else {
      f_ZClic = float(2 * n * f / ((f + n) - (f - n) * (2 * g - 1)));
    }
    f_debugString = "Z:" + FormatFixed(f_ZClic, 3) + " / ZindexMin:" +
                    FormatInt(int64_t(zMinPlusProche)) + " / NearClip:" + FormatFixed(n, 3) +
                    " / FarClip:" + FormatFixed(f, 3);
  }

  s.en_cours = false;
  glViewport(0, 0, Width(), Height());
  // The projection still contains the pick matrix; rebuilding it from the identity keeps the next
  // frame from showing just the enlarged pick region.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  appliquerProjection();
  glMatrixMode(GL_MODELVIEW);
}

bool TVisionneuse3D::lireEnregistrementSelection(int32_t i,
                                                 TEnregistrementSelection& pv_enregistrement) const {
  const TSelectionVisionneuse3D& s = f_selectionV3D;
  // The records are those of a GL pick: a ray pick sets nombre to its own count and leaves the
  // buffer alone, so read them while modeOpenGL is true.
  if (i < 0 || i >= s.nombre) return false;
  const size_t r = size_t(s.element[size_t(i)]);
  pv_enregistrement.nbNoms = int32_t(s.buffer[r]);
  pv_enregistrement.zMin = s.buffer[r + 1];
  pv_enregistrement.zMax = s.buffer[r + 2];
  pv_enregistrement.noms.clear();
  for (size_t k = 0; k < s.buffer[r] && r + 3 + k < s.buffer.size(); ++k)
    pv_enregistrement.noms.push_back(s.buffer[r + 3 + k]);
  return true;
}

// An empty view, or one without a context yet, has nothing under the mouse.
static bool vueSansSelection(TVisionneuse3D& p_vue, TSelectionVisionneuse3D& p_etat,
                             std::vector<t_element3D*>& p_selection) {
  // A true result also empties the previous pick, so the callers can simply return.
  if (p_vue.Width() > 0 && p_vue.Height() > 0 && p_vue.hrc()) return false;
  p_etat.nombre = 0;
  p_etat.en_cours = false;
  p_selection.clear();
  return true;
}

void TVisionneuse3D::selectionnerPointOpenGL(int32_t X, int32_t Y, bool p_selectionLockedElements) {
  if (vueSansSelection(*this, f_selectionV3D, f_ElemsSelect)) return;
  makeCurrent(true);
  debuterSelectionPoint(X, Y);
  // dessinerScene resets whichever matrix is current; without this switch it could erase the pick
  // projection. Drawing in GL_SELECT changes no pixel, and terminerSelectionOpenGL must follow to
  // return to normal rendering.
  glMatrixMode(GL_MODELVIEW);
  dessinerScene(/*p_selection=*/true, p_selectionLockedElements, /*p_UseTexture=*/false,
                /*p_TextureMode=*/0);
  terminerSelectionOpenGL();
  makeCurrent(false);
}

void TVisionneuse3D::selectionnerRectangleOpenGL(int32_t X, int32_t Y, int32_t p_grabX,
                                                 int32_t p_grabY) {
  if (vueSansSelection(*this, f_selectionV3D, f_ElemsSelect)) return;
  makeCurrent(true);
  debuterSelectionRectangle(X, Y, p_grabX, p_grabY);
  glMatrixMode(GL_MODELVIEW);
  dessinerScene(/*p_selection=*/true, /*p_selectionLockedElements=*/false,
                /*p_UseTexture=*/false, /*p_TextureMode=*/0);
  terminerSelectionOpenGL();
  makeCurrent(false);
}

// ---- Ray casting ------------------------------------------------------------------------------

void TVisionneuse3D::selectionnerParRayon(int32_t X, int32_t Y, bool p_selectionLockedElements) {
  if (vueSansSelection(*this, f_selectionV3D, f_ElemsSelect)) return;
  f_selectionV3D.en_cours = true;
  t_vect3 M{}, V{};
  GetRayonSouris(TPoint{X, Y}, M, V);
  const bool ortho = FModeProjection == MPOrtho;
  // The margin is a length in orthographic view and the sine of an angle in perspective. A field
  // 10 wide over 500 pixels gives 0.04; 45 degrees over 900 pixels give 0.1 degree, whose sine is
  // about 0.00175.
  const double marge =
      ortho ? f_largeurChampOrtho / Width() * kPixelsMargeRayon
            : std::sin(f_anglePerspectiveY / Height() * kPixelsMargeRayon * kPiSelection / 180);
  const double n = ortho ? kSelectionOrthoNear : f_NearClipPlanDist;
  const double f = ortho ? kSelectionOrthoFar : f_FarClipPlanDist;

  ElementRefs touches;
  t_liste_vect3 points;
  t_liste_reels distances;
  f_scene->FillIntersectionAvecDroite(mat44_identite, M, V, p_selectionLockedElements,
                                      /*p_parentUnlocked=*/true, touches, points, distances,
                                      kEpsilonRayon, ortho, float(marge), /*p_useClipPlans=*/true,
                                      float(n), float(f), FDessinFilaire, FDessinVolume,
                                      FDessinPoints, FDessinMailles, FDessinNormales);

  f_selectionV3D.nombre = int32_t(touches.size());
  f_selectionV3D.modeOpenGL = false;
  f_ElemsSelect.clear();
  f_pointsSelectionRayon.clear();
  f_distancesSelectionRayon.clear();
  for (size_t i = 0; i < touches.size(); ++i) {
    // A skipped element skips its point and distance too, which keeps the three results aligned by
    // index. nombre still counts it, so it can exceed the size of f_ElemsSelect.
    if (!touches[i] || !touches[i]->f_estSelectionnable) continue;
    f_ElemsSelect.push_back(touches[i]);
    if (int32_t(i) < points.Count()) f_pointsSelectionRayon.push_back(points.get_element(int32_t(i)));
    if (int32_t(i) < distances.Count())
      f_distancesSelectionRayon.push_back(distances.GET_valeur(int32_t(i)));
  }
  // The nearest kept element gives the click depth; with none, f_ZClic is unchanged.
  if (!f_distancesSelectionRayon.empty())
    f_ZClic = *std::min_element(f_distancesSelectionRayon.begin(), f_distancesSelectionRayon.end());
  f_selectionV3D.en_cours = false;
}

void TVisionneuse3D::selectionnerRectangleParRayons(int32_t X, int32_t Y, int32_t p_grabX,
                                                    int32_t p_grabY) {
  if (vueSansSelection(*this, f_selectionV3D, f_ElemsSelect)) return;
  f_selectionV3D.en_cours = true;
  // Sorting makes the drag direction irrelevant: (50, 80) to (10, 20) gives x 10 to 50 and y 20 to
  // 80. The corners then run round the rectangle in one fixed direction, so the four side normals
  // are built alike; swapping two corners would break that.
  const int32_t x0 = std::min(X, p_grabX), x1 = std::max(X, p_grabX);
  const int32_t y0 = std::min(Y, p_grabY), y1 = std::max(Y, p_grabY);
  const TPoint coins[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  t_vect3 M[4], V[4];
  for (int k = 0; k < 4; ++k) GetRayonSouris(coins[k], M[k], V[k]);
  const t_vect3 nA = normaleCote(V[0], M[0], M[1]), nB = normaleCote(V[1], M[1], M[2]),
                nC = normaleCote(V[2], M[2], M[3]), nD = normaleCote(V[3], M[3], M[0]);
  const bool ortho = FModeProjection == MPOrtho;
  const double n = ortho ? kSelectionOrthoNear : f_NearClipPlanDist;
  const double f = ortho ? kSelectionOrthoFar : f_FarClipPlanDist;

  ElementRefs trouves;
  f_debugCountSelection = 0;
  f_scene->FillIntersectionAvecConeBaseRect(
      mat44_identite, M[0], M[1], M[2], M[3], nA, nB, nC, nD,
      /*p_selectionLockedElements=*/false, /*p_parentUnlocked=*/true, trouves, ortho,
      /*p_useClipPlans=*/true, float(n), float(f), FDessinFilaire, FDessinVolume, FDessinPoints,
      FDessinMailles, FDessinNormales, kDistanceDiscretisationRectangle, f_debugCountSelection);
  if (f_debugCountSelection > 0) ShowMessage(FormatInt(f_debugCountSelection));

  f_selectionV3D.nombre = int32_t(trouves.size());
  f_selectionV3D.modeOpenGL = false;
  f_ElemsSelect.clear();
  for (t_element3D* e : trouves)
    if (e && e->f_estSelectionnable) f_ElemsSelect.push_back(e);
  f_selectionV3D.en_cours = false;
}

// ---- The callers of the mouse handlers ----------------------------------------------------

void TVisionneuse3D::selectionnerPoint(int32_t X, int32_t Y, bool p_selectionLockedElements,
                                       bool p_openGL) {
  // Both ways leave their result in f_ElemsSelect. GL picking redraws the scene in selection mode,
  // while the ray asks the elements for their intersections.
  if (p_openGL)
    selectionnerPointOpenGL(X, Y, p_selectionLockedElements);
  else
    selectionnerParRayon(X, Y, p_selectionLockedElements);
}

void TVisionneuse3D::selectionnerFenetre(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                         bool p_openGL) {
  if (p_openGL)
    selectionnerRectangleOpenGL(X1, Y1, X2, Y2);
  else
    selectionnerRectangleParRayons(X1, Y1, X2, Y2);
}

void TVisionneuse3D::selectionSurvol(int32_t X, int32_t Y, bool p_selectionLockedElements,
                                     bool p_openGL) {
  // Hovering runs the same pick as a click, so it replaces the contents of f_ElemsSelect.
  selectionnerPoint(X, Y, p_selectionLockedElements, p_openGL);
}
