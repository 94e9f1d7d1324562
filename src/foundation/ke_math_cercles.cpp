// Circles and spheres: crossings with lines, planes and each other, circles through three
// points, arc and ellipse points.

#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"

using namespace dbl;

namespace {

// Below this an edge of the 3D circle's triangle is too short to define it.
constexpr double kAreteCourte = 1e-10;

}  // namespace

bool intersection_droite_cercle_2d(const t_vect2& centre, const t_vect2& A, const t_vect2& u,
                                   float r, t_vect2& X1, t_vect2& X2) {
  V2 p = of(A), d = of(u), a = p - of(centre);
  double e = 2 * dot(a, d), b = dot(d, d), rr = double(r) * r;
  double disc = e * e - 4 * b * (dot(a, a) - rr);
  if (disc < 0) return false;
  double racine = std::sqrt(disc);
  X1 = single(p + ((-e - racine) / (2 * b)) * d);
  X2 = single(p + ((racine - e) / (2 * b)) * d);
  return true;
}

bool intersection_cercles_2d(const t_vect2& C1, const t_vect2& C2, t_vect2& XL, float r1, float r2,
                             t_vect2& XR) {
  V2 c1 = of(C1), c2 = of(C2);
  double d = norm(c2 - c1);
  V2 w = unit(c2 - c1);
  if (d > double(r1) + r2) return false;
  float h, f, reste;
  hauteur_et_pied_triangle(h, f, reste, float(d), r1, r2);
  V2 F = c1 + double(f) * w, n = double(h) * perpendicular(w, true);
  XL = single(F + n);
  XR = single(F - n);
  return true;
}

bool cercle_atteint_segment_2d(const t_vect2& P, const t_vect2& A, const t_vect2& B, float r,
                               float m) {
  V2 p = of(P), a = of(A), b = of(B);
  V2 F = project_on_line(p, a, b - a);
  if (!(r > norm(p - F) + m)) return false;
  if (dot(F - a, F - b) < 0) return true;
  double rr = double(r) * r;
  return norm2(p - a) <= rr || norm2(p - b) <= rr;
}

bool intersection_spheres(const t_vect3& C1, const t_vect3& C2, t_vect3& centre, float r1, float r2,
                          t_vect3& axis, float& radius) {
  V3 c1 = of(C1), w = of(C2) - c1;
  double L = norm(w);
  w = unit(w);
  if (L > double(r1) + r2) return false;
  float rho = hauteur_triangle_cotes(r1, r2, float(L), float(L));
  double rr = double(rho) * rho;
  if (r1 > r2)
    centre = single(c1 + std::sqrt(double(r1) * r1 - rr) * w);
  else
    centre = single(of(C2) - std::sqrt(double(r2) * r2 - rr) * w);
  radius = rho;
  axis = single(w);
  return true;
}

bool intersection_cercle_plan_3d(const t_vect3& C, const t_vect3& n, const t_vect3& Q, float r,
                                 const t_vect3& m, t_vect3& X1, t_vect3& X2) {
  t_vect3 X0, d;
  intersection_plans(C, n, Q, m, X0, d);
  V3 c = of(C), N = of(n);
  V3 k = unit(cross(of(d), N)), l = unit(cross(N, k));
  double dist = dot(k, of(X0) - c);
  if (r < std::fabs(dist)) return false;
  double h = std::sqrt(double(r) * r - dist * dist);
  X1 = single(c + dist * k + h * l);
  X2 = single(c + dist * k - h * l);
  return true;
}

void cercle_3_points_2d(const t_vect2& P1, const t_vect2& P2, const t_vect2& P3, t_vect2& centre,
                        float& radius) {
  V2 p1 = of(P1), p2 = of(P2), p3 = of(P3);
  double d1 = p2.y - p1.y, d2 = p3.y - p2.y;
  // The perpendicular bisector of PQ as y = h·x + m.
  auto mediatrice = [](const V2& p, const V2& q, double& h, double& m) {
    h = -(q.x - p.x) / (q.y - p.y);
    m = (p.y + q.y) / 2 - h * (p.x + q.x) / 2;
  };
  double h1 = 0, m1 = 0, h2 = 0, m2 = 0;
  if (d1 != 0) mediatrice(p1, p2, h1, m1);
  if (d2 != 0) mediatrice(p2, p3, h2, m2);
  if (d1 != 0 && d2 != 0) {
    double x = (m2 - m1) / (h1 - h2);
    centre = single(V2{x, m1 + h1 * x});
  } else if (d1 == 0 && d2 != 0) {
    double x = (p1.x + p2.x) / 2;
    centre = single(V2{x, m2 + h2 * x});
  } else if (d2 == 0 && d1 != 0) {
    double x = (p2.x + p3.x) / 2;
    centre = single(V2{x, m1 + h1 * x});
  }
  radius = float(norm(p1 - of(centre)));
}

void cercle_3_points_3d(const t_vect3& A, const t_vect3& B, const t_vect3& C, t_vect3& centre,
                        float& radius, t_vect3& normal, bool& failed) {
  V3 a = of(A), b = of(B), c = of(C);
  if (norm(b - a) < kAreteCourte || norm(c - b) < kAreteCourte) {
    failed = true;
    return;
  }
  failed = false;
  t_vect3 X0, d;
  intersection_plans(single(0.5 * (a + b)), single(unit(b - a)), single(0.5 * (b + c)),
                     single(unit(c - b)), X0, d);
  V3 x0 = of(X0), dir = of(d);
  V3 fa = project_on_line(a, x0, dir), fc = project_on_line(c, x0, dir);
  V3 o = 0.5 * (fa + fc);
  normal = single(unit(dir));
  centre = single(o);
  radius = float(norm(o - a));
}

void point_arc_2_points_rayon(const t_vect2& P, const t_vect2& Q, int32_t n, float R, int32_t i,
                              bool ccw, t_vect2& X) {
  V2 p = of(P), pq = of(Q) - p;
  double h = norm(pq) / 2, r = std::fabs(double(R));
  bool demiTour = !(h != 0 && r > h);
  double e = demiTour ? 0 : std::sqrt(r * r - h * h);
  V2 u = unit(pq), w = perpendicular(u, R < 0);
  V2 C = p + h * u + e * w;
  double theta;
  if (demiTour) {
    // Half a turn has no short side: the flag alone chooses the way round, so that two
    // half arcs P→Q and Q→P with the same flag close the circle.
    theta = ccw ? pi : -pi;
  } else {
    // The short sweep is clockwise for R > 0 and counterclockwise for R < 0; the flag
    // takes the long way when it asks the other sense. Testing the sign of the sweep
    // rather than of R keeps a nearly half-turn arc from gaining a whole turn by rounding.
    theta = signed_angle(p - C, of(Q) - C);
    if (ccw && theta < 0) theta += 2 * pi;
    if (!ccw && theta > 0) theta -= 2 * pi;
  }
  X = single(C + rotate(p - C, double(i) * theta / double(n)));
}

void point_ellipse_angle(t_vect2& X, float a, float b, float theta) {
  double c = std::cos(double(theta)), s = std::sin(double(theta)), rho;
  if (a == 0)
    rho = b;
  else if (b == 0)
    rho = a;
  else
    rho = double(a) * b / std::sqrt(std::pow(double(b) * c, 2) + std::pow(double(a) * s, 2));
  X = single(V2{rho * c, rho * s});
}

float signe_reel(float x) { return x < 0 ? -1.0f : 1.0f; }
