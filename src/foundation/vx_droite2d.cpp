/*
 * Does basic 2D and 3D arithmetic on single-precision vectors: differences, products, lengths,
 * points on lines, angles and line crossings. Vectors are widened with of, worked on in double and
 * rounded to single on return, so a chain of calls rounds at each step. The routines share no
 * state and can be called in any order. The 2D angle goes through AngleDepuisComposantes, while
 * the 3D angle has its own formula.
 */
#include "foundation/vx_droite2d.h"

#include <cmath>

#include "foundation/ke_math_double.h"

using namespace dbl;

// A NaN makes the comparison false and a comes back, so the order of the arguments matters:
// MinReel(1, NaN) is 1, MinReel(NaN, 1) is NaN.
float MinReel(float a, float b) { return b < a ? b : a; }
float MaxReel(float a, float b) { return b > a ? b : a; }
int32_t MinEntier(int32_t a, int32_t b) { return b < a ? b : a; }
int32_t MaxEntier(int32_t a, int32_t b) { return b > a ? b : a; }

t_vect2 VecteurEntrePoints2d(const t_vect2& A, const t_vect2& B) { return single(of(B) - of(A)); }
t_vect3 VecteurEntrePoints3d(const t_vect3& A, const t_vect3& B) { return single(of(B) - of(A)); }
t_vect2 SoustractionVecteurs2d(const t_vect2& A, const t_vect2& B) {
  return single(of(A) - of(B));
}
t_vect3 SoustractionVecteurs3d(const t_vect3& A, const t_vect3& B) {
  return single(of(A) - of(B));
}
t_vect3 AdditionVecteurs3d(const t_vect3& A, const t_vect3& B) { return single(of(A) + of(B)); }
t_vect3 MultiplierVecteur3d(const t_vect3& V, float k) { return single(double(k) * of(V)); }
t_vect3 InitVecteur3d(float x, float y, float z) { return {x, y, z}; }

float ProduitScalaireVect2d(const t_vect2& a, const t_vect2& b) { return float(dot(of(a), of(b))); }
float ProduitScalaireVect3d(const t_vect3& a, const t_vect3& b) { return float(dot(of(a), of(b))); }
float ProduitVectorielVect2d(const t_vect2& a, const t_vect2& b) {
  return float(ProduitVectorielVect2dExt(a, b));
}
long double ProduitVectorielVect2dExt(const t_vect2& a, const t_vect2& b) {
  return (long double)a[0] * b[1] - (long double)a[1] * b[0];
}
t_vect3 ProduitVectorielVect3d(const t_vect3& a, const t_vect3& b) {
  return single(cross(of(a), of(b)));
}

float NormeCarreeVect2d(const t_vect2& V) { return float(norm2(of(V))); }
float NormeVect2d(const t_vect2& V) { return float(norm(of(V))); }
float NormeCarreeVect3d(const t_vect3& V) { return float(norm2(of(V))); }
float NormeVect3d(const t_vect3& V) { return float(norm(of(V))); }
float DistancePoints2d(const t_vect2& A, const t_vect2& B) { return float(norm(of(B) - of(A))); }
float DistanceCarreePoints2d(const t_vect2& A, const t_vect2& B) {
  return float(norm2(of(B) - of(A)));
}

t_vect2 NormaliserVect2d(const t_vect2& V) {
  V2 v = of(V);
  double l = norm(v);
  if (l == 0) return V;
  return single((1.0 / l) * v);
}

void NormaliserVect3d(t_vect3& V) {
  V3 v = of(V);
  double l = norm(v);
  if (l > 0) V = single((1.0 / l) * v);
}

t_vect2 PointSurDroite(const t_vect2& A, const t_vect2& u, float k) {
  return single(of(A) + double(k) * of(u));
}
t_vect3 PointSurDroite(const t_vect3& A, const t_vect3& u, float k) {
  return single(of(A) + double(k) * of(u));
}

t_vect2 ProjeterPointSurDroite(const t_vect2& A, const t_vect2& u, const t_vect2& P) {
  V2 a = of(A), d = of(u);
  // The factor is a distance along the line only for a unit u. With A = (0, 0) and P = (3, 4), u =
  // (1, 0) gives (3, 0), but u = (2, 0) gives 6·u = (12, 0).
  return single(a + dot(of(P) - a, d) * d);
}
t_vect3 ProjeterPointSurDroite(const t_vect3& A, const t_vect3& u, const t_vect3& P) {
  V3 a = of(A), d = of(u);
  return single(a + dot(of(P) - a, d) * d);
}

namespace {

// What AngleVecteurs3d gives for a vector of zero length.
constexpr float kAngleIndefini = 3.14f;
constexpr double kQuasiNul = 1e-30;

}  // namespace

bool EstQuasiNul(float x) { return std::fabs(double(x)) < kQuasiNul; }

float AngleDepuisComposantes(float c, float s) {
  if (EstQuasiNul(c)) {
    if (EstQuasiNul(s)) return 0;
    return float(s > 0 ? pi / 2 : -pi / 2);
  }
  // The arctangent alone covers the half-plane c > 0; for c < 0 a half turn is added on the side
  // of s. For c = -1, s = 1 it gives -π/4, and adding π makes 3π/4.
  double alpha = std::atan(double(s) / c);
  if (c > 0) return float(alpha);
  return float(s > 0 ? alpha + pi : alpha - pi);
}

float AngleVecteurs2d(const t_vect2& a, const t_vect2& b) {
  return AngleDepuisComposantes(float(dot(of(a), of(b))), float(cross(of(a), of(b))));
}

float AngleVecteurs3d(const t_vect3& a, const t_vect3& b) {
  double na = norm(of(a)), nb = norm(of(b));
  if (na == 0 || nb == 0) return kAngleIndefini;
  double l = na * nb;
  // The norm of the cross product is never negative, which keeps the angle in [0, π]. Unlike an
  // arccosine, atan2 stays accurate near 0 and π and needs no clamping of its arguments.
  return float(std::atan2(norm(cross(of(a), of(b))) / l, dot(of(a), of(b)) / l));
}

t_vect2 IntersectionDroites(const t_vect2& A, const t_vect2& u, const t_vect2& B,
                            const t_vect2& v) {
  V2 w = of(B) - of(A);
  double vu = cross(of(v), of(u));
  if (vu == 0) throw Eintersection_droites_paralleles("droite : intersection de droites paralleles");
  // Crossing A + s·u = B + t·v with u removes s and leaves t = (u × w) / (v × u). For A = (0, 0),
  // u = (1, 0), B = (2, 3), v = (0, 1): vu = -1, u × w = 3, t = -3, and the point is (2, 0).
  double t = cross(of(u), w) / vu;
  return single(of(B) + t * of(v));
}
