// Triangle development (the flattening of 3D panels), triangle solving and the profile
// laws of the curve kinds.

#include <cmath>
#include <utility>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"

using namespace dbl;

namespace {

// Below this on both axes an edge makes the triangle degenerate for the inside test.
constexpr double kAreteDegeneree = 1e-10;
// The bounds of the cubic profile's maximum position.
constexpr float kPoMin = 0.001f;
constexpr float kPoMax = 0.999f;

// Keeps R's position along AB and its distance from AB, and lays both out from A2. s tells whether
// R is on C's side, and w points to C2's side, so a mirrored layout is followed: A = (0,0,0), B =
// (2,0,0), C = (0,3,0), R = (1,-1,0) with A2 = (0,0), B2 = (2,0), C2 = (0,-3) give (1,1).
V2 image_sur_arete(const V3& A, const V3& B, const V3& C, const V3& R, const V2& A2, const V2& B2,
                   const V2& C2) {
  V3 u = unit(B - A), ar = R - A;
  double s = dot(cross(ar, u), cross(C - A, u));
  V2 l = unit(B2 - A2), w = perpendicular(l, true);
  if (dot(C2 - A2, w) < 0) w = -w;
  double a = dot(ar, u), b = norm(cross(ar, u));
  return A2 + a * l + (s >= 0 ? b : -b) * w;
}

// Zero up to the knot, then a cube, so adding such a term bends the curve without breaking its
// slope or curvature there.
double cube_tronque(double x) { return x > 0 ? x * x * x : 0; }

}  // namespace

// With no third vertex to decide the side, the caller does: for P2→Q2 along +x, `gauche` puts the
// image above the edge, otherwise below.
void developper_point_sur_arete(const t_vect3& P, const t_vect3& Q, const t_vect3& R,
                                const t_vect2& P2, const t_vect2& Q2, t_vect2& image,
                                float& distance, bool gauche) {
  V3 p = of(P), u = unit(of(Q) - p), v = of(R) - p;
  double a = dot(v, u), b = norm(cross(v, u));
  V2 p2 = of(P2), l = unit(of(Q2) - p2);
  double c = gauche ? -b : b;
  distance = float(b);
  image = single(p2 + a * l + c * V2{l.y, -l.x});
}

void developper_point_sur_arete_oriente(const t_vect3& A, const t_vect3& B, const t_vect3& C,
                                        const t_vect3& R, const t_vect2& A2, const t_vect2& B2,
                                        const t_vect2& C2, t_vect2& image) {
  image = single(image_sur_arete(of(A), of(B), of(C), of(R), of(A2), of(B2), of(C2)));
}

// Unfolds X from the strictly longest edge; a tie for the longest goes to P2P0. The vertices and
// their images rotate together, so each keeps its counterpart.
void developper_triangle(const t_vect3& P0, const t_vect3& P1, const t_vect3& P2, const t_vect3& X,
                         const t_vect2& I0, const t_vect2& I1, const t_vect2& I2, t_vect2& image) {
  V3 p0 = of(P0), p1 = of(P1), p2 = of(P2);
  double e01 = norm2(p0 - p1), e12 = norm2(p1 - p2), e20 = norm2(p2 - p0);
  V2 r;
  if (e01 > e12 && e01 > e20)
    r = image_sur_arete(p0, p1, p2, of(X), of(I0), of(I1), of(I2));
  else if (e12 > e20 && e12 > e01)
    r = image_sur_arete(p1, p2, p0, of(X), of(I1), of(I2), of(I0));
  else
    r = image_sur_arete(p2, p0, p1, of(X), of(I2), of(I0), of(I1));
  image = single(r);
}

// Sides 3, 4, 5 give s = 6, a product of 36 and an area of 6. Lengths that cannot close a triangle
// make the product negative, hence 0.
float aire_heron(float a, float b, float c) {
  double s = (double(a) + b + c) / 2;
  double produit = s * (s - a) * (s - b) * (s - c);
  return produit > 0 ? float(std::sqrt(produit)) : 0.0f;
}

float aire_triangle_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C) {
  return aire_heron(distance_2d(A, B), distance_2d(B, C), distance_2d(C, A));
}

float aire_triangle_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C) {
  return aire_heron(distance_3d(A, B), distance_3d(B, C), distance_3d(C, A));
}

// `foot` follows from the law of cosines, counted from the end where s1 meets the base, and is
// negative when the angle there is obtuse. Base 5, s1 = 3, s2 = 4 give h = 2.4, foot = 1.8 and
// rest = 3.2.
void hauteur_et_pied_triangle(float& h, float& foot, float& rest, float base, float s1, float s2) {
  if (base == 0) {
    h = 0;
    foot = 0;
  } else {
    double b = base;
    h = float(2.0 * aire_heron(base, s1, s2) / b);
    foot = float((b * b + double(s1) * s1 - double(s2) * s2) / (2 * b));
  }
  rest = float(double(base) - foot);
}

float hauteur_triangle_cotes(float s1, float s2, float s3, float base) {
  if (base == 0) return 0;
  return float(2.0 * aire_heron(s1, s2, s3) / base);
}

// Places A at the origin and B on the x axis, with alpha in radians. Returns the side facing
// alpha: c = 3, b = 4 and a right angle give 5.
float resoudre_triangle_2_cotes_angle(float& angleB, float& angleC, float c, float b, float alpha) {
  V2 A{0, 0}, B{c, 0}, C = double(b) * V2{std::cos(double(alpha)), std::sin(double(alpha))};
  angleB = float(signed_angle(C - B, A - B));
  angleC = float(signed_angle(A - C, B - C));
  return float(norm(B - C));
}

// b is the hypotenuse: 3 and 5 give 4.
float cathete(float a, float b) {
  if (!(b > a)) return 0;
  return float(std::sqrt(double(b) * b - double(a) * a));
}

bool point_dans_triangle_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B, const t_vect2& C,
                            float& dmin, bool sauter, bool calculer) {
  V2 p = of(P), a = of(A), b = of(B), c = of(C);
  auto courte = [](const V2& e) {
    return std::fabs(e.x) < kAreteDegeneree && std::fabs(e.y) < kAreteDegeneree;
  };
  bool dedans = false;
  if (!courte(b - a) && !courte(c - b) && !courte(a - c)) {
    // Three products of one sign mean inside for either winding, and a zero counts for both signs,
    // so edges are inside.
    double h = cross(b - a, p - a), r = cross(c - b, p - b), o = cross(a - c, p - c);
    dedans = (h <= 0 && r <= 0 && o <= 0) || (h >= 0 && r >= 0 && o >= 0);
  }
  // dmin is a squared distance and keeps its old value on this early return.
  if (!calculer || (dedans && sauter)) return dedans;
  dmin = std::fmin(std::fmin(distance_carre_point_segment_2d(P, A, B),
                             distance_carre_point_segment_2d(P, A, C)),
                   distance_carre_point_segment_2d(P, C, B));
  return dedans;
}

float creux_parabolique_a(float x, float d, float p) {
  if (!(p > 0 && p < 1)) return 0;
  // f and g bring the first arc to d with zero slope at p, and h brings the curve back to 0 at x =
  // 1. For d = 1 and p = 0.25, f = 8 and g = -16, so x = 0.25 gives 2 - 1 = 1.
  double pp = p, f = 2.0 * d / pp, g = -double(d) / (pp * pp);
  double h = -(f + g) / ((1 - pp) * (1 - pp));
  double xx = x, apres = std::fmax(xx - pp, 0.0);
  return float(f * xx + g * xx * xx + h * apres * apres);
}

float loi_profil_pic(float x) {
  double xx = x;
  // k rises from 0 to 1 at 0.4, where both branches agree, and returns to 0 at 1; the result goes
  // from 0.01 to 0.09 and back.
  double k = xx < 0.4 ? xx * xx / 0.16 : (1 - xx) * (1 - xx) / 0.36;
  return float(0.08 * k * std::exp(1 - k) + 0.01);
}

// Solves for a quadratic plus four truncated cubes. Five rows fix the heights at the stations; two
// set the end slopes to tav and tar times those of the outer chords. pv_Po is clamped in the
// caller's variable, which keeps the stations apart and the chord divisors nonzero.
void coefs_profil_spline_7x7(float& pv_Po, t_vect7& coefficients, t_vect5& stations, float Va,
                             float c1, float c2, float tav, float tar) {
  if (pv_Po < kPoMin) pv_Po = kPoMin;
  if (pv_Po > kPoMax) pv_Po = kPoMax;
  const double po = pv_Po;
  stations = {0.0f, float(po / 2), pv_Po, float((po + 1) / 2), 1.0f};
  double X[5];
  for (int i = 0; i < 5; ++i) X[i] = stations[size_t(i)];
  const double y[5] = {0, double(c1) * Va, Va, double(c2) * Va, 0};

  t_mat77 m{};
  t_vect7 rhs{};
  auto set = [&m](int row, int col, double v) { m[size_t(row * 7 + col)] = float(v); };
  for (int row = 0; row < 5; ++row) {
    double x = X[row];
    set(row, 0, 1);
    set(row, 1, x);
    set(row, 2, x * x);
    for (int k = 0; k < 4; ++k) set(row, 3 + k, cube_tronque(x - X[k]));
    rhs[size_t(row)] = float(y[row]);
  }
  set(5, 1, 1);
  set(5, 2, 2 * X[0]);
  rhs[5] = float(tav * (y[1] - y[0]) / (X[1] - X[0]));
  set(6, 1, 1);
  set(6, 2, 2 * X[4]);
  for (int k = 0; k < 4; ++k) set(6, 3 + k, 3 * (X[4] - X[k]) * (X[4] - X[k]));
  rhs[6] = float(tar * (y[3] - y[4]) / (X[3] - X[4]));

  resoudre_gauss_7x7(m, rhs, coefficients);
}

// Elimination with row exchanges on double copies, so the inputs stay unchanged. The matrix must
// be invertible, because each pivot is a divisor.
void resoudre_gauss_7x7(const t_mat77& matrix, const t_vect7& rhs, t_vect7& solution) {
  constexpr int n = 7;
  double a[n][n], b[n];
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a[i][j] = matrix[size_t(i * n + j)];
    b[i] = rhs[size_t(i)];
  }
  for (int k = 0; k < n - 1; ++k) {
    int pivot = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(a[i][k]) >= std::fabs(a[pivot][k])) pivot = i;
    if (pivot != k) {
      for (int j = 0; j < n; ++j) std::swap(a[k][j], a[pivot][j]);
      std::swap(b[k], b[pivot]);
    }
    for (int i = k + 1; i < n; ++i) {
      double m = a[i][k] / a[k][k];
      b[i] -= m * b[k];
      // Column k under the pivot is not cleared, since no later result depends on it.
      for (int j = k + 1; j < n; ++j) a[i][j] -= m * a[k][j];
    }
  }
  double x[n];
  for (int i = n - 1; i >= 0; --i) {
    double s = b[i];
    for (int j = i + 1; j < n; ++j) s -= a[i][j] * x[j];
    x[i] = s / a[i][i];
  }
  for (int i = 0; i < n; ++i) solution[size_t(i)] = float(x[i]);
}
