/*
 * Places points around a triangle in space by lengths and angles, and measures such angles back.
 * Most routines first build a unit frame on the edge AB, then move a point along it and turn it
 * about axes through a corner. Turns do not commute, so their order is part of each result.
 * CalculerPointsTriangle3d chains the steps: it sets two points from the corners, turns them, and
 * in its plain case hands them to DecalerAreteTriangle3d for a sideways shift. The last two
 * functions stand apart and compare segments and quadrilaterals within a tolerance.
 */
#include "geometry/ke_triangle_repere.h"

#include <cmath>

#include "foundation/ke_math.h"

namespace {

// An edge closer than this to its place stays where it is.
constexpr float kDecalageNul = 1e-6f;
// Two displacement directions count as one within a degree.
constexpr float kAngleParallele = 0.0174533f;
// Length tolerance of the segment comparison, as a fraction of the first segment.
constexpr float kFractionTolSegments = 4000;

t_vect3 moinsTriangleRepere(const t_vect3& a, const t_vect3& b) {
  t_vect3 r;
  vecteur_2pts_3d(b, a, r);
  return r;
}

t_vect3 plus(const t_vect3& a, const t_vect3& v, float k) {
  t_vect3 r;
  point_plus_vecteur_3d(a, v, r, k);
  return r;
}

t_vect3 vectoriel(const t_vect3& a, const t_vect3& b) {
  t_vect3 r;
  produit_vectoriel_3d(a, b, r);
  return r;
}

t_vect3 unitaireTriangleRepere(t_vect3 v) {
  normer_3d(v);
  return v;
}

t_vect3 tourner(const t_vect3& P, const t_vect3& centre, const t_vect3& axe, float angle) {
  t_vect3 r;
  rotation_autour_axe_3d(centre, axe, P, angle, r);
  return r;
}

struct RepereTriangle {
  t_vect3 u, n, w;
};

// u runs along AB, n is normal to the triangle, and w lies in its plane, perpendicular to AB on
// the side of C. A = (0, 0, 0), B = (2, 0, 0), C = (1, 3, 0) give u, n, w along x, z, y. The
// corners must not be aligned, or the cross product has no direction to give.
RepereTriangle repere(const t_vect3& A, const t_vect3& B, const t_vect3& C) {
  RepereTriangle r;
  r.u = unitaireTriangleRepere(moinsTriangleRepere(B, A));
  const t_vect3 v = unitaireTriangleRepere(moinsTriangleRepere(C, A));
  r.n = unitaireTriangleRepere(vectoriel(r.u, v));
  r.w = unitaireTriangleRepere(vectoriel(r.n, r.u));
  return r;
}

t_vect3 milieu(const t_vect3& a, const t_vect3& b) {
  t_vect3 r;
  milieu_3d(a, b, r);
  return r;
}

}  // namespace

// alpha is the turn of P about the edge direction, measured from w; beta is what remains in the
// triangle's plane once alpha is undone. Q only serves alpha: beta is always measured at B.
t_vect2 AnglesPointDansTriangle3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, const t_vect3& P,
                                  const t_vect3& Q) {
  const RepereTriangle f = repere(A, B, C);
  t_vect3 F;
  // F is Q slid along u to the level of P, so P − F has no part along the edge.
  projeter_point_sur_plan(P, f.u, Q, F);
  const float alpha = angle_signe_vecteurs_3d(f.w, moinsTriangleRepere(P, F), f.u);
  const t_vect3 P2 = tourner(P, B, f.u, -alpha);
  const float beta = angle_signe_vecteurs_3d(f.w, moinsTriangleRepere(P2, B), f.n);
  return {alpha, beta};
}

// The corners are reordered: the edge runs from p1 to p3, p2 gives the side, p5 is the measured
// point and p4 its reference.
float AnglePointDansTriangle3d(const t_vect3& p1, const t_vect3& p2, const t_vect3& p3, const t_vect3& p4,
                               const t_vect3& p5) {
  return AnglesPointDansTriangle3d(p1, p3, p2, p5, p4)[0];
}

// Both turns have their axis through B, so the result stays at distance |d| from B whatever the
// angles.
t_vect3 PointParAnglesDansTriangle3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, float d, float gamma,
                                     float delta, int32_t mode) {
  const RepereTriangle f = repere(A, B, C);
  t_vect3 S = plus(B, f.w, d);
  if (mode == 0) {
    S = tourner(S, B, f.n, -gamma);
    // The axis is taken after the first turn, square to the arm in the plane, so delta is the full
    // rise out of the triangle. In the other modes delta turns about the edge instead; for gamma =
    // 0 and d > 0 both axes are u.
    const t_vect3 k = unitaireTriangleRepere(vectoriel(moinsTriangleRepere(S, B), f.n));
    S = tourner(S, B, k, delta);
  } else {
    S = tourner(S, B, f.n, mode == 2 ? -gamma : gamma);
    S = tourner(S, B, f.u, delta);
  }
  return S;
}

t_vect2 AnglesPointDansTriangle3dMode2(const t_vect3& A, const t_vect3& B, const t_vect3& C, float d, float gamma,
                                       float delta) {
  return AnglesPointDansTriangle3d(A, B, C, PointParAnglesDansTriangle3d(A, B, C, d, gamma, delta, 2), B);
}

// Converts mode 0 angles into the edge angle and in-plane angle. They differ once both are
// non-zero: gamma = 60° and delta = 30° give about 49° and 48.6° in size.
t_vect2 AnglesPointDansTriangle3dMode0(const t_vect3& A, const t_vect3& B, const t_vect3& C, float d, float gamma,
                                       float delta) {
  return AnglesPointDansTriangle3d(A, B, C, PointParAnglesDansTriangle3d(A, B, C, d, gamma, delta, 0), B);
}

// c changes meaning with withMidpoint: an angle about the edge P1P3 with it, a fraction of the
// distance from W to X without it. The first case ignores V, W and X, the second P1 and P2.
t_vect3 PointParAnglesDansTriangle3dRef(const t_vect3& P1, const t_vect3& P2, const t_vect3& P3, bool withMidpoint,
                                        float a, float b, float c, const t_vect3& V, const t_vect3& W,
                                        const t_vect3& X) {
  if (withMidpoint) {
    const t_vect3 M = milieu(P1, P3);
    const t_vect3 e = unitaireTriangleRepere(moinsTriangleRepere(P2, M));
    t_vect3 X0 = plus(P3, e, b);
    const t_vect3 d3 = unitaireTriangleRepere(moinsTriangleRepere(P3, P1));
    const t_vect3 m = unitaireTriangleRepere(vectoriel(e, d3));
    X0 = tourner(X0, P3, d3, c);
    return tourner(X0, P3, m, a);
  }
  // With W and X 10 apart, c = 0.2 and V a unit vector, Y lies 2 from X along V.
  const t_vect3 Y = plus(X, V, distance_3d(W, X) * c);
  const t_vect3 e = unitaireTriangleRepere(moinsTriangleRepere(Y, P3));
  const t_vect3 X0 = plus(P3, e, b);
  return tourner(X0, P3, V, -a);
}

void DecalerAreteTriangle3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, const t_vect3& D, int32_t mode,
                            float dist, float tilt, const std::string& alternative, t_vect3& pv_A, t_vect3& pv_B) {
  // A negligible shift also skips the tilt.
  if (std::fabs(dist) <= kDecalageNul) {
    pv_A = A;
    pv_B = B;
    return;
  }
  const RepereTriangle f = repere(A, B, C);
  const t_vect3 A2 = plus(A, f.w, dist);
  t_vect3 B2;
  if (!alternative.empty()) {
    if (mode == 1) {
      // This double product is the part of D − B perpendicular to the edge, so B moves towards D's
      // side while A moved towards C's.
      const t_vect3 w2 = unitaireTriangleRepere(vectoriel(unitaireTriangleRepere(vectoriel(f.u, unitaireTriangleRepere(moinsTriangleRepere(D, B)))), f.u));
      B2 = plus(B, w2, dist);
    } else {
      B2 = plus(B, f.w, dist);
    }
  } else {
    B2 = plus(B, f.w, dist);
    if (mode == 1) B2 = tourner(B2, B, f.u, tilt);
  }
  pv_A = A2;
  pv_B = B2;
}

void CalculerPointsTriangle3d(const t_vect3& P, const t_vect3& Q, const t_vect3& R, const t_vect3& D,
                              bool withMidpoint, const std::string& alternative, int32_t mode, float dist, float t,
                              float o, float thetaP1, float thetaP2, float thetaQ1, float thetaQ2, float m,
                              float tilt, t_vect3& pv_X1Initial, t_vect3& pv_X2Initial, t_vect3& pv_X1,
                              t_vect3& pv_X2, t_vect3& pv_Z, t_vect3& pv_q) {
  if (withMidpoint) {
    const t_vect3 M = milieu(P, R);
    const t_vect3 q = unitaireTriangleRepere(moinsTriangleRepere(Q, M));
    t_vect3 X1 = plus(P, q, t);
    t_vect3 X2 = plus(Q, q, -o);
    // Z is taken before the m / 2 shift and then gets the same turns as X2, so their spacing is
    // kept.
    t_vect3 Z = X2;
    if (alternative.empty()) X2 = plus(X2, unitaireTriangleRepere(moinsTriangleRepere(P, M)), m / 2);
    const t_vect3 a1 = unitaireTriangleRepere(moinsTriangleRepere(Q, M));
    const t_vect3 r1 = unitaireTriangleRepere(moinsTriangleRepere(R, P));
    const t_vect3 k1 = unitaireTriangleRepere(vectoriel(a1, r1));
    X1 = tourner(X1, P, r1, thetaP1);
    X1 = tourner(X1, P, k1, thetaP2);
    const t_vect3 a2 = unitaireTriangleRepere(moinsTriangleRepere(M, Q));
    const t_vect3 r2 = unitaireTriangleRepere(moinsTriangleRepere(R, P));
    // a2 is opposite to a1, so k2 is opposite to k1 and equal second angles turn the two points in
    // opposite senses.
    const t_vect3 k2 = unitaireTriangleRepere(vectoriel(a2, r2));
    X2 = tourner(tourner(X2, Q, r2, thetaQ1), Q, k2, thetaQ2);
    Z = tourner(tourner(Z, Q, r2, thetaQ1), Q, k2, thetaQ2);
    pv_X1Initial = X1;
    pv_X2Initial = X2;
    pv_X1 = X1;
    pv_X2 = X2;
    pv_Z = Z;
    pv_q = q;
    return;
  }
  const t_vect3 q = unitaireTriangleRepere(moinsTriangleRepere(Q, P));
  t_vect3 X1 = plus(P, q, t);
  t_vect3 X2 = plus(Q, q, -o);
  const t_vect3 a1 = unitaireTriangleRepere(moinsTriangleRepere(Q, P));
  const t_vect3 r1 = unitaireTriangleRepere(moinsTriangleRepere(R, P));
  const t_vect3 k1 = unitaireTriangleRepere(vectoriel(a1, r1));
  // The order matters: X1 starts on the axis a1, so thetaP2 moves it only after thetaP1 has taken
  // it off the edge.
  X1 = tourner(tourner(X1, P, k1, thetaP1), P, a1, thetaP2);
  const t_vect3 a2 = unitaireTriangleRepere(moinsTriangleRepere(P, Q));
  const t_vect3 r2 = unitaireTriangleRepere(moinsTriangleRepere(R, Q));
  const t_vect3 k2 = unitaireTriangleRepere(vectoriel(a2, r2));
  X2 = tourner(tourner(X2, Q, k2, thetaQ1), Q, a2, thetaQ2);
  pv_X1Initial = X1;
  pv_X2Initial = X2;
  // The shift starts from the turned points; the Initial outputs keep them as they were before it.
  DecalerAreteTriangle3d(X1, X2, R, D, mode, dist, tilt, alternative, pv_X1, pv_X2);
  pv_Z = pv_X2;
  pv_q = q;
}

// P0 is paired with P2 and P1 with P3, so a segment given in reverse does not match. A first
// segment of length 8 gives a tolerance of 0.002.
bool SegmentsConfondus3d(const t_vect3& P0, const t_vect3& P1, const t_vect3& P2, const t_vect3& P3) {
  const float tol = distance_3d(P0, P1) / kFractionTolSegments;
  if (std::fabs(distance_3d(P0, P1) - distance_3d(P2, P3)) > tol) return false;
  const t_vect3 d1 = moinsTriangleRepere(P3, P1);
  const float angle = angle_vecteurs_3d(moinsTriangleRepere(P2, P0), d1);
  if (angle > kAngleParallele) return false;
  const float l1 = norme_3d(d1);
  // A degree is too loose for long displacements, so the sideways gap is bounded too: 1 long at
  // half a degree gives 0.0087, above 0.002.
  if (l1 > tol && l1 * std::fabs(std::sin(angle)) > tol) return false;
  t_vect3 pied;
  // The foot must fall on the middle of P1P3, which rules out a slide along the segment.
  projection_point_droite_3d(milieu(P2, P0), P3, moinsTriangleRepere(P1, P3), pied);
  return !(distance_3d(pied, milieu(P3, P1)) > tol);
}

// Corners are compared index by index, so the same quadrilateral listed from another corner
// generally fails. A gap of exactly p_dist passes.
bool QuatrePointsProches3d(const t_quatre_points3d& R1, const t_quatre_points3d& R2, float p_dist) {
  const float seuil = p_dist * p_dist;
  for (size_t i = 0; i < R1.size(); ++i)
    if (distance_carre_3d(R1[i], R2[i]) > seuil) return false;
  return true;
}
