// Crossings of 2D lines and segments, of lines and planes, of two planes, and the common
// perpendicular of two 3D segments.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"

using namespace dbl;

namespace {

// Slack of a segment parameter at both ends.
constexpr double kPenteParametre = 1e-5;
// Directions equal within this are the same line.
constexpr float kDirectionsEgales = 1e-5f;
// Vertical, parallel, 2D cross-product and plane coefficient tests.
constexpr double kParallele = 1e-8;
// Squared lengths and determinants of the 3D segment routines.
constexpr double kCarreNul = 1e-20;

// The parallel segments A→A+u and B→B+v meet only where they share an end.
bool extremite_commune(const V2& A, const V2& u, const V2& B, const V2& v, t_vect2& X) {
  // Distances are squared, so ends count as shared when closer than 1e-10. X stays untouched when
  // no pair matches.
  V2 E1 = A + u, E2 = B + v;
  if (norm2(A - B) < kCarreNul || norm2(A - E2) < kCarreNul) {
    X = single(A);
    return true;
  }
  if (norm2(B - E1) < kCarreNul) {
    X = single(B);
    return true;
  }
  return false;
}

// Puts P + t·d into Ax + By + Cz + D = 0 and solves for t, so d may have any length. For P =
// (0,0,5), d = (0,0,-2) and the plane z = 1 (C = 1, D = -1), den is -2, t is -(5 - 1) / -2 = 2 and
// X is (0,0,1).
void plan_coefs(const V3& P, const V3& d, double A, double B, double C, double D, bool& parallel,
                t_vect3& X) {
  double den = A * d.x + B * d.y + C * d.z;
  if (den == 0) {
    parallel = true;
    X = origine_3d;
    return;
  }
  parallel = false;
  double t = -(A * P.x + B * P.y + C * P.z + D) / den;
  X = single(P + t * d);
}

// The ranges covered by a segment and its slope form. m and c stay 0 on a vertical segment, so
// `vertical` must be tested before they are read.
struct Segment2d {
  double xmin, xmax, ymin, ymax;
  bool vertical;
  double m = 0, c = 0;  // y = m·x + c when not vertical
};

Segment2d segment(const t_vect2& A, const t_vect2& B) {
  double ax = A[0], ay = A[1], bx = B[0], by = B[1];
  Segment2d s{std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by),
              std::fabs(bx - ax) < kParallele};
  if (!s.vertical) {
    s.m = (by - ay) / (bx - ax);
    s.c = ay - ax * s.m;
  }
  return s;
}

bool dans(double v, double lo, double hi) { return v >= lo && v <= hi; }
bool recouvrement_strict_y(const Segment2d& s1, const Segment2d& s2) {
  return s1.ymax > s2.ymin && s2.ymax > s1.ymin;
}

// Both slope-based crossings; `droites` drops the range tests of the non-vertical cases.
bool croisement_pentes(const t_vect2& A, const t_vect2& B, const t_vect2& C, const t_vect2& D,
                       t_vect2& X, bool droites) {
  Segment2d s1 = segment(A, B), s2 = segment(C, D);
  // Two verticals have no slopes to compare: they need the same x and overlapping y ranges,
  // whatever `droites` says. X takes the middle of the common part, so [0,4] and [2,6] give y = 3.
  if (s1.vertical && s2.vertical) {
    if (std::fabs(double(A[0]) - C[0]) < kParallele && recouvrement_strict_y(s1, s2)) {
      X = single(V2{A[0], (std::max(s1.ymin, s2.ymin) + std::min(s1.ymax, s2.ymax)) / 2});
      return true;
    }
    return false;
  }
  // The vertical one fixes x and the other's slope form gives y. X is written before the range
  // tests, so it is filled even when the result is false.
  if (s1.vertical) {
    double x = A[0], y = s2.c + x * s2.m;
    X = single(V2{x, y});
    return droites || (dans(x, s2.xmin, s2.xmax) && dans(y, s1.ymin, s1.ymax));
  }
  if (s2.vertical) {
    double x = C[0], y = s1.c + x * s1.m;
    X = single(V2{x, y});
    return droites || (dans(x, s1.xmin, s1.xmax) && dans(y, s2.ymin, s2.ymax));
  }
  // Equating both slope forms gives x: y = x and y = -x + 2 meet at (0 - 2) / (-1 - 1) = 1.
  // Testing x is enough, because y follows from it on both lines.
  if (std::fabs(s2.m - s1.m) >= kParallele) {
    double x = (s1.c - s2.c) / (s2.m - s1.m);
    X = single(V2{x, s1.c + s1.m * x});
    return droites || (dans(x, s1.xmin, s1.xmax) && dans(x, s2.xmin, s2.xmax));
  }
  // Same slope and intercept, hence one line. X is the middle of the common x range, or of the gap
  // when `droites` lets separate segments through.
  if (std::fabs(s2.c - s1.c) < kParallele && (droites || recouvrement_strict_y(s1, s2))) {
    double x = (std::max(s1.xmin, s2.xmin) + std::min(s1.xmax, s2.xmax)) / 2;
    X = single(V2{x, s1.c + s1.m * x});
    return true;
  }
  return false;
}

// Finds the s and t that bring a + s·e and c + t·o closest, after treating segments reduced to a
// point. For A = (0,0,0), B = (2,0,0), C = (1,-1,3), D = (1,1,3), Den is 16, ss and tt are 0.5,
// and the points are (1,0,0) and (1,0,3).
bool perpendiculaire_commune(const t_vect3& A, const t_vect3& B, const t_vect3& C,
                             const t_vect3& D, t_vect3& PAB, t_vect3& PCD, float& s, float& t,
                             bool ligneAB) {
  V3 a = of(A), c = of(C), e = of(B) - a, o = of(D) - c;
  double b2 = norm2(e), c2 = norm2(o);
  bool abNul = b2 < kCarreNul, cdNul = c2 < kCarreNul;
  if (abNul && cdNul) {
    PCD = C;
    t = 0;
    PAB = A;
    s = 0;
    return true;
  }
  // CD is a point, so the answer is the nearest point of AB, held between its ends; s is then its
  // distance from A divided by the length of AB.
  if (cdNul) {
    PCD = C;
    t = 0;
    point_proche_segment_3d(C, A, B, PAB);
    s = float(norm(a - of(PAB)) / std::sqrt(b2));
    return true;
  }
  if (abNul) {
    PAB = A;
    s = 0;
    point_proche_segment_3d(A, C, D, PCD);
    t = float(norm(c - of(PCD)) / std::sqrt(c2));
    return true;
  }
  V3 w = a - c;
  double Bo = dot(o, o), Ce = dot(e, o), Den = dot(e, e) * Bo - Ce * Ce;
  // Den vanishes for parallel directions, which have no single common perpendicular; no output is
  // written then.
  if (std::fabs(Den) < kCarreNul) return false;
  double F = dot(o, w);
  double ss = (Ce * F - Bo * dot(e, w)) / Den;
  double tt = (F + Ce * ss) / Bo;
  PAB = single(a + ss * e);
  PCD = single(c + tt * o);
  s = float(ss);
  t = float(tt);
  bool tDans = tt >= 0 && tt <= 1;
  return ligneAB ? tDans : tDans && ss >= 0 && ss <= 1;
}

}  // namespace

// Meets the line through P along D with AB. `code` is 1 on the segment, 0 before A, 2 beyond B,
// and 3 when den is zero, in which case X, tD and tAB keep their old values.
void intersection_droite_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B,
                                    const t_vect2& D, t_vect2& X, int32_t& code, float& tD,
                                    float& tAB) {
  V2 a = of(A), ab = of(B) - a, d = of(D), p = of(P);
  double den = cross(d, ab);
  if (den == 0) {
    code = 3;
    return;
  }
  double td = cross(ab, p - a) / den;
  V2 x = p + td * d;
  double l = norm(ab);
  double tab = dot(ab, x - a) / l / l;
  X = single(x);
  tD = float(td);
  tAB = float(tab);
  // The slack is tested first, so a fraction of 1.000005 gets 1 and not 2.
  if (tab >= -kPenteParametre && tab <= 1 + kPenteParametre)
    code = 1;
  else if (tab > 1)
    code = 2;
  else
    code = 0;
}

// Directions equal on both axes are refused at once, even on one line. Other parallel pairs,
// opposite or of different lengths, still go through the shared end test.
bool intersection_droites_vect_2d(const t_vect2& A, const t_vect2& u, const t_vect2& B,
                                  const t_vect2& v, t_vect2& X) {
  if (points_confondus_2d(u, v, kDirectionsEgales)) return false;
  V2 a = of(A), du = of(u), b = of(B), dv = of(v);
  double c = cross(du, dv);
  if (std::fabs(c) > kParallele) {
    X = single(a + (cross(b - a, dv) / c) * du);
    return true;
  }
  return extremite_commune(a, du, b, dv, X);
}

// Both fractions must lie in 0..1, ends included, with no slack. A = (0,0), u = (2,0), B = (1,-1),
// v = (0,2) give c = 4, t = s = 2/4 and X = (1,0).
bool intersection_segments_vect_2d(const t_vect2& A, const t_vect2& u, const t_vect2& B,
                                   const t_vect2& v, t_vect2& X) {
  V2 a = of(A), du = of(u), b = of(B), dv = of(v);
  double c = cross(du, dv);
  if (std::fabs(c) > kParallele) {
    double t = cross(b - a, dv) / c, s = cross(b - a, du) / c;
    if (t >= 0 && t <= 1 && s >= 0 && s <= 1) {
      X = single(a + t * du);
      return true;
    }
    return false;
  }
  return extremite_commune(a, du, b, dv, X);
}

bool intersection_segments_2d(const t_vect2& A, const t_vect2& B, const t_vect2& C,
                              const t_vect2& D, t_vect2& X) {
  return croisement_pentes(A, B, C, D, X, false);
}

// Works on the whole lines through the pairs, except that two vertical ones must still overlap in
// y.
bool intersection_segments_2dV2(const t_vect2& A, const t_vect2& B, const t_vect2& C,
                                const t_vect2& D, t_vect2& X) {
  return croisement_pentes(A, B, C, D, X, true);
}

// t is the fraction from L1 to L2 and is not limited to 0..1. Parallel or zero U and V give a zero
// normal, hence found = false.
void intersection_droite_plan_3d(const t_vect3& Q, const t_vect3& U, const t_vect3& V,
                                 const t_vect3& L1, const t_vect3& L2, bool& found, t_vect3& X,
                                 float& t) {
  V3 N = cross(of(U), of(V)), l1 = of(L1), d = of(L2) - l1;
  double den = dot(N, d);
  found = den != 0;
  if (!found) {
    t = 0;
    X = {0, 0, 0};
    return;
  }
  double tt = -dot(N, l1 - of(Q)) / den;
  t = float(tt);
  X = single(l1 + tt * d);
}

void intersection_droite_plan_coefs(const t_vect3& P, const t_vect3& d, bool& parallel, float A,
                                    float B, float C, float D, t_vect3& X) {
  plan_coefs(of(P), of(d), A, B, C, D, parallel, X);
}

void intersection_2pts_plan_coefs(const t_vect3& L1, const t_vect3& L2, bool& parallel, float A,
                                  float B, float C, float D, t_vect3& X) {
  plan_coefs(of(L1), of(L2) - of(L1), A, B, C, D, parallel, X);
}

// The last coefficient is -N·Q, from N·(X - Q) = 0, so n may have any length.
void intersection_droite_plan_normale(const t_vect3& L1, const t_vect3& L2, const t_vect3& Q,
                                      const t_vect3& n, bool& parallel, t_vect3& X) {
  V3 N = of(n);
  plan_coefs(of(L1), of(L2) - of(L1), N.x, N.y, N.z, -dot(N, of(Q)), parallel, X);
}

void intersection_droite_plan_2_vecteurs(const t_vect3& L1, const t_vect3& L2, const t_vect3& Q,
                                         const t_vect3& U, const t_vect3& V, bool& failed,
                                         t_vect3& X) {
  V3 u = of(U), v = of(V), N = cross(u, v);
  const double eps = eps_points;
  double sinus = norm(N) / (norm(u) * norm(v));
  // A zero u or v makes sinus 0/0, and NaN fails the first comparison, so the length tests are
  // needed too. X keeps its old value on this exit.
  if (std::fabs(sinus) < eps || eps * eps > norm2(u) || eps * eps > norm2(v)) {
    failed = true;
    return;
  }
  plan_coefs(of(L1), of(L2) - of(L1), N.x, N.y, N.z, -dot(N, of(Q)), failed, X);
}

// X0 is a point of the line and d its direction, not normalised. N1 and N2 must not be parallel,
// because the divisors are components of their cross product. The planes z = 1 and x = 2, with
// unit normals, take Y_NUL and give X0 = (2,0,1), d = (0,1,0).
void intersection_plans(const t_vect3& P1, const t_vect3& N1, const t_vect3& P2, const t_vect3& N2,
                        t_vect3& X0, t_vect3& d) {
  const double a1 = N1[0], b1 = N1[1], c1 = N1[2], a2 = N2[0], b2 = N2[1], c2 = N2[2];
  const double d1 = -dot(of(N1), of(P1)), d2 = -dot(of(N2), of(P2));
  auto petit = [](double v) { return std::fabs(v) < kParallele; };
  // Which coordinate is set to 0 to find a point of the line.
  enum { X_NUL, Y_NUL, Z_NUL } cas;
  // When neither plane depends on a coordinate, the line runs along that axis and must cross its
  // zero.
  if (petit(a1) && petit(a2))
    cas = X_NUL;
  else if (petit(b1) && petit(b2))
    cas = Y_NUL;
  else if (petit(c1) && petit(c2))
    cas = Z_NUL;
  else if (c1 * b2 - c2 * b1 != 0)
    cas = X_NUL;
  // The line lies in a plane x = constant (or y = constant): it never meets x = 0 (or
  // y = 0), so another coordinate is set to 0 instead.
  else if (c1 * a2 - c2 * a1 != 0)
    cas = Y_NUL;
  else
    cas = Z_NUL;

  // The last coordinate comes from the plane whose coefficient of it is larger (the
  // second plane on a tie).
  auto par_z = [&](double x, double y) {
    // Dividing by the larger coefficient avoids a plane that does not depend on z.
    return std::fabs(c1) > std::fabs(c2) ? (-d1 - a1 * x - b1 * y) / c1
                                         : (-d2 - a2 * x - b2 * y) / c2;
  };
  V3 p;
  switch (cas) {
    case X_NUL:
      p.x = 0;
      p.y = (c2 * d1 - c1 * d2) / (c1 * b2 - c2 * b1);
      p.z = par_z(p.x, p.y);
      break;
    case Y_NUL:
      p.y = 0;
      p.x = (c2 * d1 - c1 * d2) / (c1 * a2 - c2 * a1);
      p.z = par_z(p.x, p.y);
      break;
    case Z_NUL:
      p.z = 0;
      p.x = (b2 * d1 - b1 * d2) / (b1 * a2 - b2 * a1);
      p.y = std::fabs(b1) > std::fabs(b2) ? (-d1 - a1 * p.x) / b1 : (-d2 - a2 * p.x) / b2;
      break;
  }
  X0 = single(p);
  d = single(cross(of(N1), of(N2)));
}

bool perpendiculaire_commune_segments_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C,
                                         const t_vect3& D, t_vect3& PAB, t_vect3& PCD, float& s,
                                         float& t) {
  return perpendiculaire_commune(A, B, C, D, PAB, PCD, s, t, false);
}

// AB counts as a whole line, so s may leave 0..1 in a true result while t may not.
bool perpendiculaire_commune_segments_3dV2(const t_vect3& A, const t_vect3& B, const t_vect3& C,
                                           const t_vect3& D, t_vect3& PAB, t_vect3& PCD,
                                           float& s, float& t) {
  return perpendiculaire_commune(A, B, C, D, PAB, PCD, s, t, true);
}
