// The polar spline kind's control points: node moves, the ids, the crowding of the ends
// and the drawing of the knots.

#include <GL/gl.h>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_routines.h"

namespace {

constexpr int32_t kPasIdPolesSpolairePoints = 10;
constexpr int32_t kNdNoeudSpolairePoints = 1;

}  // namespace

int32_t t_courbe_spolaire::PoleDeId(int32_t p_indice) const {
  // Id 20 gives pole 2, while the active id 1 and the end id 2 give -1 because they are no
  // multiples of 10. Callers therefore deal with those two before coming here; the start id 0 does
  // map to pole 0.
  if (p_indice < 0 || p_indice % kPasIdPolesSpolairePoints != 0) return -1;
  const int32_t k = p_indice / kPasIdPolesSpolairePoints;
  return k < NbPoles() ? k : -1;
}

// ---- Node moves

void t_courbe_spolaire::Posi_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
  const int32_t n = NbPoles();
  // The end knots are the fixed origin and unit point of the dimensionless frame, so a move in the
  // plane shifts the frame itself. The interior knots keep their dimensionless values and follow
  // the new chord.
  if (p_ind_Nd == kNdNoeudSpolairePoints && (p_ind_Pole == 0 || p_ind_Pole == n - 1)) {
    DeplacerExtremite(p_ind_Pole != 0, p_x, p_y);
    return;
  }
  Noeud(p_ind_Pole, p_ind_Nd) = PlanVersAdim(p_x, p_y);
  invalider_courbe();
}

void t_courbe_spolaire::Posi_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
  const int32_t n = NbPoles();
  // In the dimensionless frame the end knots cannot move, so the request is dropped without a sign
  // to the caller.
  if (p_ind_Nd == kNdNoeudSpolairePoints && (p_ind_Pole == 0 || p_ind_Pole == n - 1)) return;
  Noeud(p_ind_Pole, p_ind_Nd) = {p_x, p_y};
  invalider_courbe();
}

void t_courbe_spolaire::Posi_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
  Posi_Indep(p_ind_Pole, p_ind_Nd, p_x, p_y);
}

void t_courbe_spolaire::Posi_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
  Posi_Indep_adim(p_ind_Pole, p_ind_Nd, p_x, p_y);
}

// ---- Control points

void t_courbe_spolaire::set_point_controle(int32_t p_indice, const t_vect2& p_position) {
  const float x = p_position[0], y = p_position[1];
  // The special ids come first because the active and end ids are not pole ids. Id 10·(n - 1)
  // passes through to Posi_Dep and still moves the end, and an unknown id changes nothing.
  switch (p_indice) {
    case kIdPointDebut: DeplacerExtremite(false, x, y); return;
    case kIdPointFin: DeplacerExtremite(true, x, y); return;
    case kIdPointActif: PlacerPointActif(x, y); return;
    default: break;
  }
  const int32_t k = PoleDeId(p_indice);
  if (k >= 0) Posi_Dep(k, kNdNoeudSpolairePoints, x, y);
}

void t_courbe_spolaire::get_point_controle_valide(int32_t p_indice, bool& pv_valide, t_vect2& pv_point) {
  pv_valide = IsIdPointControleValide(p_indice);
  // The order matters: an invalid id leaves pv_point untouched, and the ends and the active point
  // are filled in by the helper. What remains is a pole id, so PoleDeId below gives a usable rank.
  if (!pv_valide || PointPlanExtremiteOuActif(p_indice, pv_point)) return;
  const t_vect2 q = Noeud(PoleDeId(p_indice), kNdNoeudSpolairePoints);
  pv_point = AdimVersPlan(q[0], q[1]);
}

void t_courbe_spolaire::set_point_controle_adim(int32_t p_indice, const t_vect2& p_position) {
  switch (p_indice) {
    case kIdPointDebut:
    case kIdPointFin: return;
    // Only the parameter is kept and the depth is ignored, as the active point is read back from
    // the curve at that parameter.
    case kIdPointActif: f_temps_actif = p_position[0]; return;
    default: break;
  }
  const int32_t k = PoleDeId(p_indice);
  if (k >= 0) Posi_Dep_adim(k, kNdNoeudSpolairePoints, p_position[0], p_position[1]);
}

t_vect2 t_courbe_spolaire::get_point_controle_adim(int32_t p_indice) {
  switch (p_indice) {
    case kIdPointDebut: return {0, 0};
    case kIdPointActif: return Point_a_adim(f_temps_actif);
    case kIdPointFin: return {1, 0};
    default: break;
  }
  const int32_t k = PoleDeId(p_indice);
  // An unknown id gives (0, 0), the same value as the start point.
  return k >= 0 ? Noeud(k, kNdNoeudSpolairePoints) : t_vect2{0, 0};
}

// ---- Crowded ends

void t_courbe_spolaire::AjusterPointsTropProchesLimites(float p_facteur) {
  const int32_t n = NbPoles();
  // With three poles, the second knot after one end would already be the other end.
  if (n < 4) return;
  AjusterExtremite(kIdPointDebut, 1, 2, p_facteur);
  // This call sees the result of the first: with 4 poles its knot B is pole 1, which may just have
  // moved.
  AjusterExtremite(kIdPointFin, n - 2, n - 3, p_facteur);
}

void t_courbe_spolaire::AjusterExtremite(int32_t p_idExtremite, int32_t p_poleA, int32_t p_poleB, float p_facteur) {
  const t_vect2 S = get_point_controle(p_idExtremite);
  const t_vect2 A = get_point_controle(kPasIdPolesSpolairePoints * p_poleA);
  const t_vect2 B = get_point_controle(kPasIdPolesSpolairePoints * p_poleB);
  const float d1 = distance_2d(S, A), d2 = distance_2d(A, B);
  // The knot moves only if its share of the path from S through A to B is below p_facteur. With
  // 0.25, d1 = 1 and d2 = 5 the test is 1 < 1.5 and it moves; with 2 and 4 it stays. Points that
  // all coincide give 0 < 0 and also return here.
  if (!(d1 < p_facteur * (d1 + d2))) return;
  t_vect2 V, M, D;
  vecteur_2pts_2d(S, B, V);
  // For S = (0, 0), B = (4, 0) and a factor of 0.25, M is (1, 0) and the line through it is
  // perpendicular to SB.
  point_plus_vecteur_2d(S, V, M, p_facteur);
  perpendiculaire_2d(V, true, D);
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(Polygone2d(), M, D, res);
  // If the line meets the polyline nowhere, the knot is set back to its own place.
  t_vect2 nouveau = A;
  if (res.nombre == 1) {
    nouveau = res.point[0];
  } else if (res.nombre >= 2) {
    // Of the first two crossings the one nearer to M is taken; squared distances give the same
    // order, and a tie goes to the second.
    const float c0 = distance_carre_2d(res.point[0], M), c1 = distance_carre_2d(res.point[1], M);
    nouveau = c0 < c1 ? res.point[0] : res.point[1];
  }
  // Going through the plane setter converts the point to the dimensionless frame and invalidates
  // the curve, so the other end is handled on the new shape.
  set_point_controle(kPasIdPolesSpolairePoints * p_poleA, nouveau);
}

// ---- Drawing

void t_courbe_spolaire::glDessinerPoints_vuePlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin,
                                                 t_dessin p_dessin, int32_t p_pt_select) {
  if (p_dessin == pas_points) return;
  glDessinerExtremitesPlan(p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, false);
  glDessinerExtremitesPlan(p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, true);
  // The ends have just been drawn by their own helper, so the loop covers interior knots only.
  // Each goes from the frame to the plane, then through the placement matrix, and is drawn with
  // the id 10·k that set_point_controle accepts.
  for (int32_t k = 1; k <= NbPoles() - 2; ++k) {
    const t_vect2 q = Noeud(k, kNdNoeudSpolairePoints);
    t_vect2 p;
    TransformerPoint2dMat44(p_MatMiseEnPlace, AdimVersPlan(q[0], q[1]), p);
    glDessinerPointControle(p_indice_dessin, kPasIdPolesSpolairePoints * k, p, p_pt_select);
  }
}

void t_courbe_spolaire::glDessinerPoints_vuePlan_adim(int32_t p_indice_dessin, t_dessin p_dessin,
                                                      int32_t p_pt_select) {
  if (p_dessin == pas_points) return;
  glDessinerExtremitesAdim(p_indice_dessin, p_dessin, p_pt_select, false);
  glDessinerExtremitesAdim(p_indice_dessin, p_dessin, p_pt_select, true);
  // The knots are already in the frame being drawn, so they need neither conversion nor matrix.
  for (int32_t k = 1; k <= NbPoles() - 2; ++k)
    glDessinerPointControle(p_indice_dessin, kPasIdPolesSpolairePoints * k, Noeud(k, kNdNoeudSpolairePoints), p_pt_select);
}
