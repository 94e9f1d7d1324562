// Vector arithmetic, lengths, distances and tolerance tests.

#include <cmath>
#include <utility>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"

using namespace dbl;

namespace {

// Below this a segment's extent on every axis makes it a point.
constexpr double kSegmentDegenere = 1e-10;

// The weight of the third vertex's side in the centre of gravity, as the program stores it.
constexpr float kDeuxTiers = 0.6666667f;

}  // namespace

// The right side is complete before out is written, so out may be A or B.
void somme_2d(const t_vect2& A, const t_vect2& B, t_vect2& out) { out = single(of(A) + of(B)); }
void addition_2d(const t_vect2& A, const t_vect2& B, t_vect2& out) { somme_2d(A, B, out); }
void somme_3d(const t_vect3& A, const t_vect3& B, t_vect3& out) { out = single(of(A) + of(B)); }

void vecteur_2pts_2d(const t_vect2& A, const t_vect2& B, t_vect2& out) {
  out = single(of(B) - of(A));
}
void vecteur_2pts_3d(const t_vect3& A, const t_vect3& B, t_vect3& out) {
  out = single(of(B) - of(A));
}

// Coinciding points leave out at zero, since normer_2d does not scale a zero length.
void vecteur_unitaire_2pts_2d(const t_vect2& A, const t_vect2& B, t_vect2& out) {
  vecteur_2pts_2d(A, B, out);
  normer_2d(out);
}

void multiplier_2d(const t_vect2& V, t_vect2& out, float k) { out = single(double(k) * of(V)); }
void mult_scalaire_2d(const t_vect2& V, t_vect2& out, float k) { multiplier_2d(V, out, k); }
void multiplier_3d(const t_vect3& V, t_vect3& out, float k) { out = single(double(k) * of(V)); }

void produit_composantes_3d(const t_vect3& A, const t_vect3& B, t_vect3& out) {
  out = single(V3{double(A[0]) * B[0], double(A[1]) * B[1], double(A[2]) * B[2]});
}

void point_plus_vecteur_2d(const t_vect2& A, const t_vect2& V, t_vect2& out, float k) {
  out = single(of(A) + double(k) * of(V));
}
void point_plus_vecteur_3d(const t_vect3& A, const t_vect3& V, t_vect3& out, float k) {
  out = single(of(A) + double(k) * of(V));
}

void ajouter_a_2d(t_vect2& A, const t_vect2& B) { A = single(of(A) + of(B)); }

void milieu_2d(const t_vect2& A, const t_vect2& B, t_vect2& out) {
  out = single(0.5 * (of(A) + of(B)));
}
void milieu_3d(const t_vect3& A, const t_vect3& B, t_vect3& out) {
  out = single(0.5 * (of(A) + of(B)));
}

// The sum is rounded to float before it is halved, while milieu_2d stays in double until the end;
// A + B must therefore fit in a float.
void demi_somme_2d(const t_vect2& A, const t_vect2& B, t_vect2& out) {
  t_vect2 s;
  somme_2d(A, B, s);
  multiplier_2d(s, out, 0.5f);
}
void demi_somme_3d(const t_vect3& A, const t_vect3& B, t_vect3& out) {
  t_vect3 s;
  somme_3d(A, B, s);
  multiplier_3d(s, out, 0.5f);
}

// Goes from C two thirds of the way to the middle of AB: A = (0,0), B = (6,0), C = (0,3) give m =
// (3,0) and a result of about (2,1).
void centre_gravite_triangle_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C, t_vect2& out) {
  t_vect2 m;
  milieu_2d(A, B, m);
  out = single(of(C) + double(kDeuxTiers) * (of(m) - of(C)));
}

// Pulls P towards the origin by d: (0,5) with d = 2 gives (0,3). A d above the length passes the
// origin, and a negative one lengthens.
void raccourcir_2d(const t_vect2& P, t_vect2& out, float d) {
  V2 p = of(P);
  out = single(p - double(d) * unit(p));
}

void perpendiculaire_2d(const t_vect2& V, bool gauche, t_vect2& out) {
  out = single(perpendicular(of(V), gauche));
}

void produit_vectoriel_3d(const t_vect3& p, const t_vect3& q, t_vect3& out) {
  out = single(cross(of(p), of(q)));
}

// Exchanging the operands negates the product.
void produit_vectoriel_oriente_3d(const t_vect3& p, const t_vect3& q, bool inverse, t_vect3& out) {
  out = inverse ? single(cross(of(q), of(p))) : single(cross(of(p), of(q)));
}

float produit_scalaire_2d(const t_vect2& a, const t_vect2& b) { return float(dot(of(a), of(b))); }
float produit_scalaire_3d(const t_vect3& a, const t_vect3& b) { return float(dot(of(a), of(b))); }
float produit_vectoriel_2d(const t_vect2& a, const t_vect2& b) {
  return float(cross(of(a), of(b)));
}

void copier_2d(const t_vect2& src, t_vect2& out) { out = src; }

void vect2_vers_vect3(const t_vect2& V, t_vect3& out, float z) { out = {V[0], V[1], z}; }

// A rotation, not a mirror: the sign change offsets the exchange of y and z. Applying it twice
// gives V back.
void permuter_axes_3d(const t_vect3& V, t_vect3& out) { out = {-V[0], V[2], V[1]}; }

void echanger_entiers(int32_t& a, int32_t& b) { std::swap(a, b); }
void echanger_octets(uint8_t& a, uint8_t& b) { std::swap(a, b); }
void echanger_chaines(std::string& a, std::string& b) { std::swap(a, b); }
void echanger_2d(t_vect2& a, t_vect2& b) { std::swap(a, b); }
void echanger_3d(t_vect3& a, t_vect3& b) { std::swap(a, b); }

// Any comparison with NaN is false and returns b, so a NaN in a is dropped while one in b comes
// through.
float max_2_reels(float a, float b) { return a > b ? a : b; }
float max_4_reels(float a, float b, float c, float d) {
  return max_2_reels(max_2_reels(max_2_reels(a, b), c), d);
}

// ---- Lengths and distances -----------------------------------------------------------

float norme_2d(const t_vect2& V) { return float(norm(of(V))); }
float norme_3d(const t_vect3& V) { return float(norm(of(V))); }
float norme_carre_2d(const t_vect2& V) { return float(norm2(of(V))); }
float norme_carre_3d(const t_vect3& V) { return float(norm2(of(V))); }

// Returns the length from before the scaling. A zero vector stays as it is and returns 0, which
// lets the caller detect it. The inverse is rounded to float, so the new length is 1 only to float
// precision.
float normer_2d(t_vect2& V) {
  float l = norme_2d(V);
  if (l > 0) {
    float inv = float(1.0 / l);
    V = {float(double(V[0]) * inv), float(double(V[1]) * inv)};
  }
  return l;
}

float normer_3d(t_vect3& V) {
  float l = norme_3d(V);
  if (l > 0) {
    float inv = float(1.0 / l);
    V = {float(double(V[0]) * inv), float(double(V[1]) * inv), float(double(V[2]) * inv)};
  }
  return l;
}

float distance_2d(const t_vect2& A, const t_vect2& B) { return float(norm(of(B) - of(A))); }
float distance_3d(const t_vect3& A, const t_vect3& B) { return float(norm(of(B) - of(A))); }
float distance_carre_2d(const t_vect2& A, const t_vect2& B) { return float(norm2(of(B) - of(A))); }
float distance_carre_3d(const t_vect3& A, const t_vect3& B) { return float(norm2(of(B) - of(A))); }

// The sign tells the side of the line and flips when A and B are exchanged.
float distance_signee_point_droite_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B) {
  return float(cross(of(P) - of(A), unit(of(B) - of(A))));
}

// A signed length from A, not a fraction of AB: negative before A, and not capped at B.
float abscisse_point_droite_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B) {
  return float(dot(of(P) - of(A), unit(of(B) - of(A))));
}

float distance_point_droite_3d(const t_vect3& P, const t_vect3& A, const t_vect3& B) {
  return float(norm(cross(unit(of(B) - of(A)), of(P) - of(A))));
}

// d must have unit length for this to be the squared distance: with P 3 away from the line, d of
// length 2 would give 36, not 9.
float distance_carre_point_droite_3d(const t_vect3& P, const t_vect3& A, const t_vect3& d) {
  return float(norm2(cross(of(P) - of(A), of(d))));
}

void projection_point_droite_2d(const t_vect2& P, const t_vect2& A, const t_vect2& d, t_vect2& out) {
  out = single(project_on_line(of(P), of(A), of(d)));
}

void projection_point_droite_3d(const t_vect3& P, const t_vect3& A, const t_vect3& d, t_vect3& out) {
  out = single(project_on_line(of(P), of(A), of(d)));
}

namespace {

// Guards the segment routines below against dividing by a length of zero.
bool segment_degenere(const V2& d) {
  return std::fabs(d.x) < kSegmentDegenere && std::fabs(d.y) < kSegmentDegenere;
}
bool segment_degenere(const V3& d) {
  return std::fabs(d.x) < kSegmentDegenere && std::fabs(d.y) < kSegmentDegenere &&
         std::fabs(d.z) < kSegmentDegenere;
}

}  // namespace

// e is how far P projects along AB, compared with the length l; outside, the end itself is copied.
// With A = (0,0,0), B = (4,0,0), P = (5,1,0), e = 5 exceeds 4 and out is B.
// perpendiculaire_commune relies on this to turn the distance from A into a fraction.
void point_proche_segment_3d(const t_vect3& P, const t_vect3& A, const t_vect3& B, t_vect3& out) {
  V3 a = of(A), d = of(B) - a;
  if (segment_degenere(d)) {
    out = A;
    return;
  }
  double l = norm(d);
  V3 u = (1.0 / l) * d;
  double e = dot(of(P) - a, u);
  if (e > l)
    out = B;
  else if (e >= 0)
    out = single(a + e * u);
  else
    out = A;
}

// Limits e as point_proche_segment_3d does, but measures to the foot in double instead of one
// rounded to float.
float distance_carre_point_segment_3d(const t_vect3& P, const t_vect3& A, const t_vect3& B) {
  V3 p = of(P), a = of(A), d = of(B) - a;
  if (segment_degenere(d)) return float(norm2(p - a));
  double l = norm(d);
  V3 u = (1.0 / l) * d;
  double e = dot(p - a, u);
  if (e <= 0) return float(norm2(p - a));
  if (l <= e) return float(norm2(p - of(B)));
  return float(norm2(p - (a + e * u)));
}

void point_proche_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B, t_vect2& out) {
  V2 p = of(P), a = of(A), b = of(B), d = b - a;
  if (segment_degenere(d)) {
    out = A;
    return;
  }
  V2 f = project_on_line(p, a, d);
  // Seen from the foot, the ends lie in opposite directions only when it is between them: on a
  // segment 0..4, a foot at 1 gives 1·(-3) < 0 and one at 5 gives 5·1 > 0.
  if (dot(f - a, f - b) <= 0)
    out = single(f);
  else
    out = norm2(p - b) <= norm2(p - a) ? B : A;
}

float distance_carre_point_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B) {
  V2 p = of(P), a = of(A), b = of(B), d = b - a;
  if (segment_degenere(d)) return float(norm2(a - p));
  V2 f = project_on_line(p, a, d);
  if (dot(f - a, f - b) <= 0) return float(norm2(p - f));
  return float(std::fmin(norm2(p - a), norm2(p - b)));
}

// Projects ab on n, which is perpendicular to both lines; dividing by the length of n lets u and v
// have any length. u = (1,0,0), v = (0,2,0), ab = (5,7,3) give n = (0,0,2) and 6 / 2 = 3.
float distance_droites_3d(const t_vect3& A, const t_vect3& u, const t_vect3& B, const t_vect3& v) {
  V3 n = cross(of(u), of(v)), ab = of(B) - of(A);
  double n2 = norm2(n);
  if (n2 != 0) return float(std::fabs(dot(n, ab)) / std::sqrt(n2));
  // The lines are parallel, so the distance from B to the first line serves; u must not be zero.
  return float(norm(cross(ab, of(u))) / norm(of(u)));
}

float distance_carre_droites_3d(const t_vect3& A, const t_vect3& u, const t_vect3& B,
                                const t_vect3& v) {
  V3 n = cross(of(u), of(v)), ab = of(B) - of(A);
  double n2 = norm2(n);
  if (n2 != 0) {
    double k = dot(n, ab);
    // Dividing k² by n2 avoids the square root: 36 / 4 = 9 for a distance of 3.
    return float(k * k / n2);
  }
  return float(norm2(cross(ab, of(u))) / norm2(of(u)));
}

// ---- Tolerance tests -------------------------------------------------------------------

namespace {

// Strict: a gap equal to t fails, so a zero tolerance refuses even identical values, and NaN is
// never close to anything.
bool sous(double t, double x, double y) { return t > std::fabs(y - x); }

}  // namespace

bool egaux_a_pres(float x, float y, float t) { return sous(t, x, y); }
bool reels_egaux_eps(float x, float y) { return sous(eps_points, x, y); }

// Each axis is tested alone, not the distance: with t = 1, (0,0) and (0.9,0.9) coincide although
// they are about 1.27 apart.
bool points_confondus_2d(const t_vect2& A, const t_vect2& B, float t) {
  return sous(t, A[0], B[0]) && sous(t, A[1], B[1]);
}
bool points_confondus_3d(const t_vect3& A, const t_vect3& B, float t) {
  return sous(t, A[0], B[0]) && sous(t, A[1], B[1]) && sous(t, A[2], B[2]);
}
bool points_confondus_3d_eps(const t_vect3& A, const t_vect3& B) {
  return points_confondus_3d(A, B, eps_points);
}
// t bounds each component, so the length of an accepted vector may exceed it.
bool vecteur_nul_2d(const t_vect2& V, float t) { return sous(t, 0, V[0]) && sous(t, 0, V[1]); }
bool vecteur_nul_3d(const t_vect3& V, float t) {
  return sous(t, 0, V[0]) && sous(t, 0, V[1]) && sous(t, 0, V[2]);
}
bool vecteur_nul_3d_eps(const t_vect3& V) { return vecteur_nul_3d(V, eps_points); }
