// Drawing the Bézier kind's poles and handles with OpenGL 1.x: each point a GL point
// named for picking, then the handle lines under one fixed name.

#include <GL/gl.h>

#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe_bezier.h"

namespace {

// Draws the nodes under pick names equal to the drawing's base index plus the curve id, so
// subtracting the base from a picked name gives an id the move functions understand. The plane and
// dimensionless views each draw the end points first, then pass a node reader and the two end
// positions to one shared template. That template draws the points, then the handle lines.
constexpr int32_t kPasIdPolesBezierDessin = 10;

}  // namespace

void t_courbe_bezier::glDessinerNoeud(int32_t p_nom, const t_vect2& p_position, bool p_magenta, int32_t p_pt_select) {
  // The selection colour wins over the magenta of knots. The comparison is with the full name, so
  // p_pt_select must include the base index: with base 100, the knot of pole 2 is 120.
  if (p_nom == p_pt_select) glColor3f(0, 1, 1);
  else if (p_magenta) glColor3f(1, 0, 1);
  else glColor3f(0, 0, 1);
  // OpenGL does not allow glLoadName between glBegin and glEnd, so each point needs its own pair.
  // In selection mode the name stack must already hold an entry for it to replace.
  glLoadName(GLuint(p_nom));
  glBegin(GL_POINTS);
  glVertex2f(p_position[0], p_position[1]);
  glEnd();
}

namespace {

// The handles and knots, then the lines from each end to its handle and through the
// nodes of each interior pole.
template <class Noeud>
void DessinerPolesEtLignes(int32_t n, int32_t p_indice_dessin, int32_t p_pt_select, Noeud noeud,
                           const t_vect2& debut, const t_vect2& fin,
                           void (*dessinerNoeud)(int32_t, const t_vect2&, bool, int32_t)) {
  dessinerNoeud(p_indice_dessin + t_courbe_bezier::kIdTangenteDebut, noeud(0, 2), false, p_pt_select);
  dessinerNoeud(p_indice_dessin + t_courbe_bezier::kIdTangenteFin, noeud(n - 1, 0), false, p_pt_select);
  for (int32_t k = 1; k <= n - 2; ++k) {
    const int32_t id = p_indice_dessin + kPasIdPolesBezierDessin * k;
    // Offsets 0, 1 and 2 match the curve id remainders for knot, incoming and outgoing handle, the
    // ids of dependent moves.
    dessinerNoeud(id + 1, noeud(k, 0), false, p_pt_select);
    dessinerNoeud(id, noeud(k, 1), true, p_pt_select);
    dessinerNoeud(id + 2, noeud(k, 2), false, p_pt_select);
  }
  glColor3f(0.5f, 0.5f, 1);
  // This name stays loaded for the strips below as well, so picking cannot tell one handle line
  // from another.
  glLoadName(GLuint(t_courbe_bezier::kNomLignesTangentes));
  glBegin(GL_LINES);
  const t_vect2 tDebut = noeud(0, 2), tFin = noeud(n - 1, 0);
  glVertex2f(debut[0], debut[1]);
  glVertex2f(tDebut[0], tDebut[1]);
  glVertex2f(fin[0], fin[1]);
  glVertex2f(tFin[0], tFin[1]);
  glEnd();
  // With two poles there is no interior pole, and just the two end lines are drawn.
  for (int32_t k = 1; k <= n - 2; ++k) {
    glBegin(GL_LINE_STRIP);
    for (int32_t nd = 0; nd < 3; ++nd) {
      const t_vect2 p = noeud(k, nd);
      glVertex2f(p[0], p[1]);
    }
    glEnd();
  }
  glColor3f(0, 0, 1);
}

}  // namespace

void t_courbe_bezier::glDessinerPoints_vuePlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin,
                                               t_dessin p_dessin, int32_t p_pt_select) {
  const int32_t n = NbPoles();
  // Reading the last pole's handle needs a pole n - 1, and a curve needs two ends, so shorter
  // lists draw nothing.
  if (p_dessin == pas_points || n < 2) return;
  glDessinerExtremitesPlan(p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, false);
  glDessinerExtremitesPlan(p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, true);
  // Each position goes through the placement matrix before it reaches OpenGL, handles and line
  // ends alike.
  auto placer = [&](const t_vect2& p) {
    t_vect2 r;
    TransformerPoint2dMat44(p_MatMiseEnPlace, p, r);
    return r;
  };
  auto noeud = [&](int32_t k, int32_t nd) { return placer(NoeudPlan(k, nd)); };
  // The ends as the sampled polyline gives them; the chord's ends without one.
  const t_polygone_2d& poly = Polygone2d();
  const t_vect2 debut = placer(poly.Count() > 0 ? poly.premier() : t_vect2{f_point1[0], f_point1[1]});
  const t_vect2 fin = placer(poly.Count() > 0 ? poly.dernier() : t_vect2{f_point2[0], f_point2[1]});
  // glDessinerNoeud is passed as a plain function pointer, which requires it to remain a static
  // member.
  DessinerPolesEtLignes(n, p_indice_dessin, p_pt_select, noeud, debut, fin, &glDessinerNoeud);
}

void t_courbe_bezier::glDessinerPoints_vuePlan_adim(int32_t p_indice_dessin, t_dessin p_dessin,
                                                    int32_t p_pt_select) {
  const int32_t n = NbPoles();
  if (p_dessin == pas_points || n < 2) return;
  glDessinerExtremitesAdim(p_indice_dessin, p_dessin, p_pt_select, false);
  glDessinerExtremitesAdim(p_indice_dessin, p_dessin, p_pt_select, true);
  auto noeud = [&](int32_t k, int32_t nd) { return Noeud(k, nd); };
  // No matrix is applied here: nodes are drawn in their stored coordinates, and without a sampled
  // polyline the ends fall back to (0, 0) and (1, 0).
  const t_polygone_2d& poly = Polygone2d_adim();
  const t_vect2 debut = poly.Count() > 0 ? poly.premier() : t_vect2{0, 0};
  const t_vect2 fin = poly.Count() > 0 ? poly.dernier() : t_vect2{1, 0};
  DessinerPolesEtLignes(n, p_indice_dessin, p_pt_select, noeud, debut, fin, &glDessinerNoeud);
}
