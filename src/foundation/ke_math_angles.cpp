// Angles between vectors, plane rotations, projections and vertex offsets.

#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"

using namespace dbl;

namespace {

// The right angle as the program stores it, returned exactly for a zero dot product.
constexpr float kAngleDroit = 1.5707964f;
// Below this on both coordinates a 2D vector has no direction.
constexpr double kVecteurSansDirection = 1e-12;

// The plane passes through O. n must have unit length, because k is used directly as the distance
// to travel along n.
V3 foot_on_plane(const V3& O, const V3& n, const V3& P) {
  double k = dot(O - P, n);
  return k == 0 ? P : P + k * n;
}

// Coordinates along e1, e2 of X projected on the plane through the origin of normal n.
V2 plane_coords(const t_vect3& n, const t_vect3& e1, const t_vect3& e2, const t_vect3& X) {
  // The plane goes through the origin, so a point's coordinates carry an offset; callers that pass
  // points subtract two results to cancel it.
  V3 p = foot_on_plane(V3{}, of(n), of(X));
  return {dot(of(e1), p), dot(of(e2), p)};
}

}  // namespace

double dbl::signed_angle(const V2& a, const V2& b) {
  auto sans_direction = [](const V2& v) {
    return std::fabs(v.x) < kVecteurSansDirection && std::fabs(v.y) < kVecteurSansDirection;
  };
  if (sans_direction(a) || sans_direction(b)) return 0;
  double d = dot(a, b), s = cross(a, b);
  // A zero dot product would divide by zero below, so the sign of the cross product alone picks
  // the quarter turn.
  if (d == 0) return s > 0 ? pi / 2 : -pi / 2;
  double alpha = std::atan(s / d);
  // atan only covers the half plane where d is positive, so obtuse angles are shifted by half a
  // turn. For a = (1, 0) and b = (-1, 1), d = -1 and s = 1 give -π/4, then 3π/4.
  if (d < 0) alpha = alpha > 0 ? alpha - pi : alpha + pi;
  return alpha;
}

// c must be the cross product of p and q: its length over their dot product is the tangent of the
// angle. The result is unsigned, from 0 to π, and a zero vector yields the right angle through the
// zero dot product.
float angle_depuis_produit_vectoriel(const t_vect3& p, const t_vect3& q, const t_vect3& c) {
  double d = dot(of(p), of(q));
  if (d == 0) return kAngleDroit;
  double alpha = std::atan(norm(of(c)) / d);
  if (d < 0) alpha += pi;
  return float(alpha);
}

float angle_vecteurs_3d(const t_vect3& p, const t_vect3& q) {
  return angle_depuis_produit_vectoriel(p, q, single(cross(of(p), of(q))));
}

// r picks the side from which the turn is counted: the angle turns negative when p × q points
// against r, and stays positive when the triple product is zero.
float angle_signe_vecteurs_3d(const t_vect3& p, const t_vect3& q, const t_vect3& r) {
  float alpha = angle_vecteurs_3d(p, q);
  return dot(cross(of(p), of(q)), of(r)) < 0 ? -alpha : alpha;
}

float angle_signe_vecteurs_2d(const t_vect2& a, const t_vect2& b) {
  return float(signed_angle(of(a), of(b)));
}

// The turn made at Q when going from P to R: 0 straight ahead, positive to the left. P = (0, 0), Q
// = (1, 0), R = (1, 1) gives π/2.
float angle_deviation_2d(const t_vect2& P, const t_vect2& Q, const t_vect2& R) {
  return float(signed_angle(of(Q) - of(P), of(R) - of(Q)));
}

float angle_polaire_2pi(float x, float y) {
  double a;
  if (x != 0 && y != 0) {
    // atan cannot tell opposite quadrants apart, so the signs of x and y bring the angle into 0 to
    // 2π. For (-1, -1) it gives π/4, then 5π/4.
    a = std::atan(double(y) / x);
    if (x > 0 && y < 0)
      a += 2 * pi;
    else if (x < 0)
      a += pi;
  } else if (x == 0 && y != 0) {
    a = y > 0 ? pi / 2 : y < 0 ? 3 * pi / 2 : double(y);
  } else {
    // Here y is zero. The origin falls in the last case and gives π, and a NaN x is passed on.
    a = x > 0 ? 0 : std::isnan(x) ? double(x) : pi;
  }
  return float(a);
}

// Points on the line AB count as being on the right.
bool est_a_droite_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
  return cross(of(C) - of(A), of(B) - of(A)) >= 0;
}

float angle_vecteurs_projetes(const t_vect3& n, const t_vect3& e1, const t_vect3& e2,
                              const t_vect3& u, const t_vect3& v) {
  return float(signed_angle(plane_coords(n, e1, e2, u), plane_coords(n, e1, e2, v)));
}

float angle_sommet_projete(const t_vect3& n, const t_vect3& e1, const t_vect3& e2,
                           const t_vect3& P1, const t_vect3& P2, const t_vect3& P3) {
  // The angle is taken at P1, from P2 towards P3, positive when turning from e1 towards e2.
  V2 p1 = plane_coords(n, e1, e2, P1);
  return float(signed_angle(plane_coords(n, e1, e2, P2) - p1, plane_coords(n, e1, e2, P3) - p1));
}

float angle_segments_projetes(const t_vect3& n, const t_vect3& e1, const t_vect3& e2,
                              const t_vect3& A, const t_vect3& B, const t_vect3& C,
                              const t_vect3& D) {
  return float(signed_angle(plane_coords(n, e1, e2, B) - plane_coords(n, e1, e2, A),
                            plane_coords(n, e1, e2, D) - plane_coords(n, e1, e2, C)));
}

void rotation_2d(const t_vect2& V, t_vect2& out, float theta) {
  out = single(rotate(of(V), theta));
}
void rotation_vect2(const t_vect2& V, t_vect2& out, float theta) { rotation_2d(V, out, theta); }

void rotation_2d_sens(const t_vect2& V, bool inverse, t_vect2& out, float theta) {
  rotation_2d(V, out, inverse ? -theta : theta);
}

void rotation_autour_point_2d(const t_vect2& C, const t_vect2& P, t_vect2& out, float theta) {
  V2 c = of(C);
  // The result is complete before out is written, so out may be the same vector as P or C.
  out = single(c + rotate(of(P) - c, theta));
}

// Only the first two components are written; out[2] keeps whatever the caller had there.
void rotation_axe_z(const t_vect3& V, t_vect3& out, float theta) {
  V2 r = rotate(V2{V[0], V[1]}, theta);
  out[0] = float(r.x);
  out[1] = float(r.y);
}

// Rotation matrix about the axis through C with direction a, which must be a unit vector. With a =
// (0, 0, 1) and a quarter turn, the offset (1, 0, 0) becomes (0, 1, 0).
void rotation_autour_axe_3d(const t_vect3& C, const t_vect3& a, const t_vect3& P, float theta,
                            t_vect3& out) {
  double x = a[0], y = a[1], z = a[2];
  double c = std::cos(double(theta)), s = std::sin(double(theta)), k = 1 - c;
  V3 centre = of(C), w = of(P) - centre;
  V3 r{(c + k * x * x) * w.x + (k * x * y - s * z) * w.y + (k * x * z + s * y) * w.z,
       (k * x * y + s * z) * w.x + (c + k * y * y) * w.y + (k * y * z - s * x) * w.z,
       (k * x * z - s * y) * w.x + (k * y * z + s * x) * w.y + (c + k * z * z) * w.z};
  out = single(centre + r);
}

void projeter_point_sur_plan(const t_vect3& O, const t_vect3& n, const t_vect3& P, t_vect3& out) {
  double k = dot(of(O) - of(P), of(n));
  if (k == 0)
    out = P;
  else
    out = single(of(P) + k * of(n));
}

void coord_plan_locale(const t_vect3& P, const t_vect3& O, const t_vect3& u, const t_vect3& v,
                       const t_vect3& n, t_vect2& out) {
  // Subtracting o after the projection makes the coordinates relative to O, so O itself maps to
  // (0, 0).
  V3 o = of(O), x = foot_on_plane(o, of(n), of(P)) - o;
  out = single(V2{dot(x, of(u)), dot(x, of(v))});
}

void projection_point_droite_pente_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B,
                                      t_vect2& out) {
  // A vertical line has no finite slope; its foot takes the line's x and the point's y.
  if (B[0] == A[0]) {
    out = {A[0], P[1]};
    return;
  }
  double ax = A[0], ay = A[1], px = P[0], py = P[1];
  double g = (double(B[1]) - ay) / (double(B[0]) - ax), h = g * g + 1;
  // Foot of the perpendicular on the line of slope g through A. For A = (0, 0), B = (1, 1) and P =
  // (2, 0), g = 1 and h = 2 give (1, 1).
  out = single(V2{(g * (py - ay + ax * g) + px) / h, (ay - g * (ax - px - g * py)) / h});
}

// u must be a unit vector: the part of P - A along it is kept and the part across it is negated.
void symetrique_point_droite_2d(const t_vect2& P, const t_vect2& A, const t_vect2& u, t_vect2& out) {
  V2 a = of(A), d = of(u), w = perpendicular(d, true), e = of(P) - a;
  out = single(a + dot(e, d) * d - dot(e, w) * w);
}

bool du_cote_normale_3d(const t_vect3& O, const t_vect3& n, const t_vect3& R) {
  return dot(of(R) - of(O), of(n)) >= 0;
}

void interpoler_segment_2d_vers_3d(const t_vect2& A2, const t_vect2& B2, const t_vect2& P2,
                                   const t_vect3& A3, const t_vect3& B3, t_vect3& out) {
  V2 a = of(A2), d = of(B2) - a, p = of(P2);
  // When A2 and B2 coincide, t stays 0 and the result is A3. t is not clamped, so a point beyond
  // the segment extrapolates.
  double t = 0;
  if (norm(d) != 0) t = d.x > d.y ? (p.x - a.x) / d.x : (p.y - a.y) / d.y;
  V3 a3 = of(A3);
  out = single(a3 + t * (of(B3) - a3));
}

void interpolation_bilineaire_2d(const t_vect2& P, const t_vect2& O, const t_vect2& S,
                                 const t_vect2& Q00, const t_vect2& Q10, const t_vect2& Q01,
                                 const t_vect2& Q11, t_vect2& out) {
  // u and v are fractions of the cell of corner O and size S, whose components must be nonzero.
  // They are not clamped either; u = v = 0 gives Q00 and u = v = 1 gives Q11.
  double u = (double(P[0]) - O[0]) / S[0], v = (double(P[1]) - O[1]) / S[1];
  V2 bas = of(Q00) + u * (of(Q10) - of(Q00));
  V2 haut = of(Q01) + u * (of(Q11) - of(Q01));
  out = single(bas + v * (haut - bas));
}

void decaler_sommet_polyligne_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C, bool gauche,
                                 bool premier, bool dernier, float d, t_vect2& out) {
  V2 a = of(A), b = of(B), c = of(C);
  // An end vertex has a single segment, so it moves squarely off that one and the other neighbour
  // has no effect; premier wins if both flags are set.
  if (premier || dernier) {
    V2 e = unit(premier ? c - b : b - a);
    out = single(b + double(d) * perpendicular(e, gauche));
    return;
  }
  double theta = signed_angle(b - a, c - b);
  // Sliding by d·tan(θ/2) along the outgoing segment puts the vertex where the two offset lines
  // cross. For A = (0, 0), B = (1, 0), C = (1, 1), d = 1 on the left, θ = π/2 and f = 1 give (0,
  // 1).
  double f = d * std::tan(theta / 2);
  V2 e = unit(c - b);
  out = single(b + double(d) * perpendicular(e, gauche) + (gauche ? f : -f) * e);
}
