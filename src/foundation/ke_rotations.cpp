/*
 * Builds, combines, inverts and decomposes 4×4 placement matrices, and converts between rotation
 * matrices and quaternions. Inputs are singles, most of the arithmetic is done in double, and
 * results are narrowed on output. Functions whose output could share storage with an input finish
 * computing in locals before writing, and the chained products rely on this. Quaternion extraction
 * goes through one dispatcher that picks a formula by number; one of those formulas uses the
 * eigenvector search at the end, another the frame builder. Inversion tries a quick elimination
 * first and falls back on the dense matrix class.
 */
#include "foundation/ke_rotations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "foundation/ke_matrice.h"
#include "foundation/numeric_solvers.h"

namespace {

// A diagonal element below this sends the inversion to the dense-matrix solver.
constexpr double kDiagonaleFaible = 1e-9;
// A pivot below this during the elimination does the same.
constexpr double kPivotFaible = 1e-11;
// Below this cos b the angles are in gimbal lock.
constexpr double kCosGimbal = 0.005;
// A matrix whose entries are all within this of 0 has no useful eigenvector.
constexpr double kMatriceNulle = 1e-8;
// Starting point of the search for the largest eigenvalue; a real part at or below it is not
// selected in the signed search.
constexpr double kLambdaInitial = -1e10;
// The factor of the symmetric matrix of method 4, as a single.
constexpr float kUnTiers = 0.33333334f;

using Mat = std::array<double, 16>;

// Widens to double, so expressions built on it are not rounded to single at each step.
double at(const t_mat44& M, int i, int j) { return M[size_t(4 * i + j)]; }

t_mat44 versSingle(const Mat& m) {
  t_mat44 out;
  for (size_t k = 0; k < 16; ++k) out[k] = float(m[k]);
  return out;
}

t_mat44 rotationX(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
}

// Negating the sine alone gives the opposite angle, since the cosine is the same for a and -a.
t_mat44 rotationY(float a, uint8_t flagY) {
  float c = std::cos(a), s = std::sin(a);
  if (flagY != 1) s = -s;
  return {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
}

t_mat44 rotationZ(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The quaternion as method 6 computes it once the branch is chosen.
struct Quat {
  // The zero defaults are what an unknown method number returns.
  double w = 0, x = 0, y = 0, z = 0;
};

// Names the component taken from a square root; the others are divided by it.
enum class Branche { trace, x, y, z };

// S is four times the chosen component, and the off-diagonal sums and differences are four times
// its products with the others, so dividing by S yields them. For a quarter turn about Z the trace
// is 1, S = 2√2 ≈ 2.828, w = S / 4 ≈ 0.707 and z = (1 + 1) / S ≈ 0.707. The caller must pick a
// branch whose S is not near 0.
Quat quaternionBranche(const double m[3][3], Branche b) {
  double S;
  switch (b) {
    case Branche::trace:
      S = 2 * std::sqrt(m[0][0] + m[1][1] + m[2][2] + 1);
      return {S / 4, (m[2][1] - m[1][2]) / S, (m[0][2] - m[2][0]) / S, (m[1][0] - m[0][1]) / S};
    case Branche::x:
      S = 2 * std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]);
      return {(m[2][1] - m[1][2]) / S, S / 4, (m[0][1] + m[1][0]) / S, (m[0][2] + m[2][0]) / S};
    case Branche::y:
      S = 2 * std::sqrt(1 - m[0][0] + m[1][1] - m[2][2]);
      return {(m[0][2] - m[2][0]) / S, (m[0][1] + m[1][0]) / S, S / 4, (m[1][2] + m[2][1]) / S};
    case Branche::z:
      S = 2 * std::sqrt(1 - m[0][0] - m[1][1] + m[2][2]);
      return {(m[1][0] - m[0][1]) / S, (m[0][2] + m[2][0]) / S, (m[1][2] + m[2][1]) / S, S / 4};
  }
  return {};
}

// The sign comes from the first argument and the size from the second, the reverse of
// std::copysign. Negative zero counts as positive.
double copierSigne(double a, double b) { return a >= 0 ? std::fabs(b) : -std::fabs(b); }

// Takes the four magnitudes from the diagonal, then the signs from off-diagonal terms relative to
// the first component that is not 0. For a half turn about (0.6, -0.8, 0), w is 0 and x is 0.6;
// m01 + m10 = -1.92 then makes y = -0.8.
Quat methode0(const double m[3][3]) {
  constexpr double kNul = 1e-15;
  double tr = m[0][0] + m[1][1] + m[2][2];
  double t[4] = {1 + m[0][0] - m[1][1] - m[2][2], 1 - m[0][0] + m[1][1] - m[2][2],
                 1 - m[0][0] - m[1][1] + m[2][2], 1 + tr};
  // Rounding can leave a slightly negative value where 0 is due; clearing it avoids a NaN root and
  // keeps the tests on q.w and q.x exact.
  for (double& v : t)
    if (v < kNul) v = 0;
  Quat q{std::sqrt(t[3]) / 2, std::sqrt(t[0]) / 2, std::sqrt(t[1]) / 2, std::sqrt(t[2]) / 2};
  if (q.w > 0) {
    q.x = copierSigne(m[2][1] - m[1][2], q.x);
    q.y = copierSigne(m[0][2] - m[2][0], q.y);
    q.z = copierSigne(m[1][0] - m[0][1], q.z);
  } else if (q.x > 0) {
    q.y = copierSigne(m[0][1] + m[1][0], q.y);
    q.z = copierSigne(m[2][0] + m[0][2], q.z);
  } else {
    q.z = copierSigne(m[2][1] + m[1][2], q.z);
  }
  // One Newton step towards unit length.
  double k = 1.5 - 0.5 * (q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  // With a squared length of 1.02, k is 0.99 and the squared length becomes about 0.9997.
  return {q.w * k, q.x * k, q.y * k, q.z * k};
}

// Methods 1 and 2 differ in their threshold and in which matrix they read (the
// transposed one for method 1).
Quat methode1ou2(const double m[3][3], bool transposee) {
  const double seuil = transposee ? 1e-10 : 1e-8;
  // Reading the transpose swaps the terms of each difference below, which negates x, y and z while
  // w stays the same.
  auto e = [&](int i, int j) { return transposee ? m[j][i] : m[i][j]; };
  Quat q;
  double w2 = (1 + m[0][0] + m[1][1] + m[2][2]) / 4;
  if (w2 > seuil) {
    q.w = std::sqrt(w2);
    q.x = (e(2, 1) - e(1, 2)) / (4 * q.w);
    q.y = (e(0, 2) - e(2, 0)) / (4 * q.w);
    q.z = (e(1, 0) - e(0, 1)) / (4 * q.w);
    return q;
  }
  // From here w counts as 0, a half turn, where m11 + m22 = -2x² and the off-diagonal elements are
  // plain double products such as 2xy.
  double x2 = -(m[1][1] + m[2][2]) / 2;
  if (x2 > seuil) {
    q.x = std::sqrt(x2);
    q.y = e(1, 0) / (2 * q.x);
    q.z = e(2, 0) / (2 * q.x);
    return q;
  }
  // With x also taken as 0, m22 = 2z² - 1 and y² = 1 - z², which gives this expression.
  double y2 = (1 - m[2][2]) / 2;
  if (y2 > seuil) {
    q.y = std::sqrt(y2);
    q.z = e(2, 1) / (2 * q.y);
    return q;
  }
  // Only the half turn about Z is left.
  q.z = 1;
  return q;
}

Quat methode3(const double source[3][3]) {
  // Rebuilt from its columns, as a frame.
  t_mat44 repere;
  // The cross products give back the same matrix when the columns are orthonormal and
  // right-handed; otherwise the formulas below work on the rebuilt one.
  MatriceRepere44({0, 0, 0}, {float(source[0][0]), float(source[1][0]), float(source[2][0])},
                  {float(source[0][1]), float(source[1][1]), float(source[2][1])},
                  {float(source[0][2]), float(source[1][2]), float(source[2][2])}, repere);
  double m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = at(repere, i, j);
  auto sq = [](double v) { return v * v; };
  double m00 = m[0][0], m11 = m[1][1], m22 = m[2][2], tr = m00 + m11 + m22;
  Quat q;
  // Each magnitude has two formulas. The diagonal one is used when its sum is positive; otherwise
  // the off-diagonal one takes over, whose denominator is then at least 3, so neither divides by a
  // value near 0.
  q.w = tr > 0 ? std::sqrt(tr + 1) / 2
               : std::sqrt((sq(m[2][1] - m[1][2]) + sq(m[0][2] - m[2][0]) + sq(m[1][0] - m[0][1])) /
                           (3 - tr)) / 2;
  q.x = m00 - m11 - m22 > 0
            ? std::sqrt(1 + m00 - m11 - m22) / 2
            : std::sqrt((sq(m[2][1] - m[1][2]) + sq(m[0][1] + m[1][0]) + sq(m[2][0] + m[0][2])) /
                        (3 - m00 + m11 + m22)) / 2;
  q.y = m11 - m00 - m22 > 0
            ? std::sqrt(1 - m00 + m11 - m22) / 2
            : std::sqrt((sq(m[0][2] - m[2][0]) + sq(m[0][1] + m[1][0]) + sq(m[1][2] + m[2][1])) /
                        (3 + m00 - m11 + m22)) / 2;
  q.z = m22 - m00 - m11 > 0
            ? std::sqrt(1 - m00 - m11 + m22) / 2
            : std::sqrt((sq(m[1][0] - m[0][1]) + sq(m[2][0] + m[0][2]) + sq(m[2][1] + m[1][2])) /
                        (3 + m00 + m11 - m22)) / 2;
  q.x = copierSigne(m[2][1] - m[1][2], q.x);
  q.y = copierSigne(m[0][2] - m[2][0], q.y);
  q.z = copierSigne(m[1][0] - m[0][1], q.z);
  return q;
}

// The quaternion is the eigenvector for the largest eigenvalue of a symmetric matrix. For the
// identity rotation the scaled diagonal is about (-1/3, -1/3, -1/3, 1), so the last axis wins and
// w has magnitude 1.
Quat methode4(const double m[3][3]) {
  double tr = m[0][0] + m[1][1] + m[2][2];
  const double K[16] = {
      m[0][0] - m[1][1] - m[2][2], m[0][1] + m[1][0], m[0][2] + m[2][0], m[1][2] - m[2][1],
      m[0][1] + m[1][0], m[1][1] - m[0][0] - m[2][2], m[1][2] + m[2][1], m[2][0] - m[0][2],
      m[0][2] + m[2][0], m[1][2] + m[2][1], m[2][2] - m[0][0] - m[1][1], m[0][1] - m[1][0],
      m[1][2] - m[2][1], m[2][0] - m[0][2], m[0][1] - m[1][0], tr};
  t_mat44 k;
  for (size_t i = 0; i < 16; ++i) k[i] = float(kUnTiers * K[i]);
  t_vect5 propre;
  vecteur_propre_max_4x4(k, false, propre);
  // Element 0 is the eigenvalue; the vector follows in the order x, y, z, w, so w is taken from
  // the end. If no eigenvector was found, the quaternion is all zeros.
  return {propre[4], propre[1], propre[2], propre[3]};
}

// A positive trace means w is above 0.5. Otherwise w² is at most 1/4, so for a rotation the
// largest of x², y² and z² is at least 1/4 and S is at least 2. Both variants rank the axes alike
// and differ on ties: when m00 = m11 are the largest, the diagonal test picks y and the other
// picks x, which may flip the sign of the whole quaternion.
Quat methode5ou6(const double m[3][3], bool surDiagonale) {
  double tr = m[0][0] + m[1][1] + m[2][2];
  if (tr > 0) return quaternionBranche(m, Branche::trace);
  if (surDiagonale) {
    if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) return quaternionBranche(m, Branche::x);
    if (m[1][1] > m[2][2]) return quaternionBranche(m, Branche::y);
    return quaternionBranche(m, Branche::z);
  }
  double t0 = 1 + m[0][0] - m[1][1] - m[2][2];
  double t1 = 1 - m[0][0] + m[1][1] - m[2][2];
  double t2 = 1 - m[0][0] - m[1][1] + m[2][2];
  if (t0 >= t1 && t0 >= t2) return quaternionBranche(m, Branche::x);
  if (t1 >= t2) return quaternionBranche(m, Branche::y);
  return quaternionBranche(m, Branche::z);
}

}  // namespace

// Factors are multiplied on the right, so a point is turned about Z first, then Y, then X, and
// translated last. Changing the order of the calls changes the placement.
void MatriceTransformation44(const t_vect3& p_angles, const t_vect3& p_translation,
                             uint8_t p_flagY, t_mat44& out) {
  t_mat44 m;
  MatriceTranslation44(p_translation, m);
  ProduitMatrices44(m, rotationX(p_angles[0]), m);
  ProduitMatrices44(m, rotationY(p_angles[1], p_flagY), m);
  ProduitMatrices44(m, rotationZ(p_angles[2]), m);
  out = m;
}

void MatriceRotation44(const t_vect3& p_angles, uint8_t p_flagY, t_mat44& out) {
  t_mat44 m = mat44_identite;
  ProduitMatrices44(m, rotationX(p_angles[0]), m);
  ProduitMatrices44(m, rotationY(p_angles[1], p_flagY), m);
  ProduitMatrices44(m, rotationZ(p_angles[2]), m);
  out = m;
}

// The axis is not normalised here, so a length other than 1 gives a matrix that is not a rotation.
// For the Z axis the result is the plain rotation about Z.
void MatriceRotationAxe44(const t_vect3& p_axe, t_mat44& out, float theta) {
  double x = p_axe[0], y = p_axe[1], z = p_axe[2];
  double c = std::cos(double(theta)), s = std::sin(double(theta)), t = 1 - c;
  out = versSingle({x * x + c * (1 - x * x), t * x * y - s * z, t * x * z + s * y, 0,
                    t * x * y + s * z, y * y + c * (1 - y * y), t * y * z - s * x, 0,
                    t * x * z - s * y, t * y * z + s * x, z * z + c * (1 - z * z), 0,
                    0, 0, 0, 1});
}

void MatriceTranslation44(const t_vect3& p_translation, t_mat44& out) {
  out = mat44_identite;
  out[3] = p_translation[0];
  out[7] = p_translation[1];
  out[11] = p_translation[2];
}

void MatriceRepere44(const t_vect3& p_origine, const t_vect3& U, const t_vect3& V,
                     const t_vect3& W, t_mat44& out) {
  auto cross = [](const t_vect3& a, const t_vect3& b) {
    return std::array<double, 3>{double(a[1]) * b[2] - double(a[2]) * b[1],
                                 double(a[2]) * b[0] - double(a[0]) * b[2],
                                 double(a[0]) * b[1] - double(a[1]) * b[0]};
  };
  // Cross products scale with the axes: three perpendicular axes of length 2 give columns of
  // length 4. A left-handed orthonormal frame gets its three columns negated.
  auto c0 = cross(V, W), c1 = cross(W, U), c2 = cross(U, V);
  out = versSingle({c0[0], c1[0], c2[0], p_origine[0],
                    c0[1], c1[1], c2[1], p_origine[1],
                    c0[2], c1[2], c2[2], p_origine[2],
                    0, 0, 0, 1});
}

// The sums are collected in p before out is written, which lets callers pass the same matrix as A
// and out.
void ProduitMatrices44(const t_mat44& A, const t_mat44& B, t_mat44& out) {
  Mat p{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(A, i, k) * at(B, k, j);
      p[size_t(4 * i + j)] = sum;
    }
  out = versSingle(p);
}

// Element 15 is scaled too, so TransformerPoint44, which divides by row 3, maps points as before.
void MultiplierMatrice44(const t_mat44& M, t_mat44& out, float k) {
  for (size_t i = 0; i < 16; ++i) out[i] = float(double(M[i]) * k);
}

void CopierRotation44(const t_mat44& M, t_mat44& out) {
  out = M;
  out[3] = 0;
  out[7] = 0;
  out[11] = 0;
}

// The elimination works on a copy and writes out only once it has succeeded, so M is still intact
// for the fallback even when out is the same matrix.
bool InverserMatrice44(const t_mat44& M, t_mat44& out) {
  bool direct = true;
  // Elimination without row exchanges needs usable pivots, so a weak diagonal, as in a matrix that
  // permutes the axes, goes straight to the dense solver.
  for (int k = 0; k < 4; ++k)
    if (std::fabs(at(M, k, k)) < kDiagonaleFaible) direct = false;
  if (direct) {
    double a[4][4];
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) a[i][j] = at(M, i, j);
    // Gauss–Jordan in place, without pivoting.
    for (int i = 0; i < 4 && direct; ++i) {
      double f = a[i][i];
      if (std::fabs(f) < kPivotFaible) {
        direct = false;
        break;
      }
      // The inverse builds up in the columns already processed: putting 1 here before the division
      // leaves 1 / f in the pivot cell, so a pivot of 2 becomes 0.5.
      a[i][i] = 1;
      for (int j = 0; j < 4; ++j) a[i][j] /= f;
      for (int r = 0; r < 4; ++r) {
        if (r == i) continue;
        double v = a[r][i];
        // Cleared after v is saved, so the subtraction leaves -v / f, the inverse's entry, in this
        // cell.
        a[r][i] = 0;
        for (int j = 0; j < 4; ++j) a[r][j] -= v * a[i][j];
      }
    }
    if (direct) {
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out[size_t(4 * i + j)] = float(a[i][j]);
      return true;
    }
  }
  t_matrice dense;
  dense.remplir(taille_mat44, taille_mat44, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) dense.SET_valeur(i, j, M[size_t(4 * i + j)]);
  uint8_t erreur = 0;
  auto inverse = dense.InverserMatrice(erreur);
  // The result is 4×4 on every return path, so these reads stay in range even when erreur is set.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[size_t(4 * i + j)] = inverse->GET_valeur(i, j);
  return erreur == 0;
}

// All four rows are computed before out is written, so P may be out. Row 3 must not come to 0;
// with a last row of (0, 0, 0, 1) the divisor is 1.
void TransformerPoint44(const t_mat44& M, const t_vect3& P, t_vect3& out) {
  double p[4] = {P[0], P[1], P[2], 1};
  double r[4];
  for (int i = 0; i < 4; ++i) r[i] = at(M, i, 0) * p[0] + at(M, i, 1) * p[1] + at(M, i, 2) * p[2] + at(M, i, 3);
  out = {float(r[0] / r[3]), float(r[1] / r[3]), float(r[2] / r[3])};
}

void TransformerPoint2dMat44(const t_mat44& M, const t_vect2& P, t_vect2& out) {
  t_vect3 r;
  TransformerPoint44(M, {P[0], P[1], 0}, r);
  out = {r[0], r[1]};
}

void AnglesDepuisMatrice44(const t_mat44& M, bool p_flagY, t_vect3& out) {
  // Element (0, 2) is the sine of b; rounding can push it just past 1, where asin would return
  // NaN.
  double e = std::clamp(at(M, 0, 2), -1.0, 1.0);
  double b = p_flagY ? std::asin(e) : -std::asin(e);
  // b lies within ±π/2, so k is not negative and dividing by it leaves the quadrants found by
  // atan2 unchanged.
  double k = std::cos(b);
  double a, c;
  if (std::fabs(k) > kCosGimbal) {
    a = std::atan2(-at(M, 1, 2) / k, at(M, 2, 2) / k);
    c = std::atan2(-at(M, 0, 1) / k, at(M, 0, 0) / k);
  } else {
    // Here X and Z turn about nearly the same line and only their combination can be recovered, so
    // all of it goes to c. With p_flagY true, angles (0.3, π/2, 0.4) come back as about (0, π/2,
    // 0.7).
    a = 0;
    c = std::atan2(at(M, 1, 0), at(M, 1, 1));
  }
  out = {float(a), float(b), float(c)};
}

void TranslationDeMatrice44(const t_mat44& M, t_vect3& out) { out = {M[3], M[7], M[11]}; }

void Matrice33DepuisMatrice44(const t_mat44& M, t_mat33& out) {
  t_mat33 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[size_t(3 * i + j)] = M[size_t(4 * i + j)];
  out = r;
}

void QuaternionDepuisAxes(const t_vect3& U, const t_vect3& V, const t_vect3& W, int32_t p_methode,
                          t_vect4& out) {
  // The axes are interleaved because the array is filled row by row while U, V and W are columns.
  t_mat33 m{U[0], V[0], W[0], U[1], V[1], W[1], U[2], V[2], W[2]};
  QuaternionDepuisMatrice33(m, p_methode, out);
}

void QuaternionDepuisMatrice33(const t_mat33& M, int32_t p_methode, t_vect4& out) {
  double m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = M[size_t(3 * i + j)];
  Quat q;
  switch (p_methode) {
    case 0: q = methode0(m); break;
    case 1: q = methode1ou2(m, true); break;
    case 2: q = methode1ou2(m, false); break;
    case 3: q = methode3(m); break;
    case 4: q = methode4(m); break;
    case 5: q = methode5ou6(m, true); break;
    case 6: q = methode5ou6(m, false); break;
    default: break;
  }
  out = {float(q.w), float(q.x), float(q.y), float(q.z)};
}

// Every term is a product of two components, so q and -q give the same matrix, and a zero
// quaternion gives the identity. The input is not normalised.
void MatriceDepuisQuaternion44(const t_vect4& q, t_mat44& out) {
  double w = q[0], x = q[1], y = q[2], z = q[3];
  out = versSingle({1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), 0,
                    2 * (x * y + z * w), 1 - 2 * (z * z + x * x), 2 * (y * z - x * w), 0,
                    2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y), 0,
                    0, 0, 0, 1});
}

// Takes the root that is not negative, so w ≥ 0: v = (0.6, 0, 0) gives w = 0.8. A squared length
// above 1 would make it NaN.
void QuaternionDepuisPartieVectorielle(const t_vect3& v, t_vect4& out) {
  double n2 = double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2];
  out = {float(std::sqrt(1 - n2)), v[0], v[1], v[2]};
}

void vecteur_propre_max_4x4(const t_mat44& M, bool p_absolu, t_vect5& out) {
  // Set first so that each early return below leaves zeros.
  out = {0, 0, 0, 0, 0};
  if (std::all_of(M.begin(), M.end(), [](float v) { return std::fabs(v) <= kMatriceNulle; }))
    return;
  std::array<double, 16> m;
  for (size_t k = 0; k < 16; ++k) m[k] = M[k];
  std::array<std::complex<double>, 4> valeurs;
  std::array<std::complex<double>, 16> vecteurs;
  if (!ValeursPropres4x4(m, valeurs, vecteurs)) return;
  // In the absolute search -1 is below any magnitude, so an eigenvalue of 0 can still be chosen.
  double lambda = kLambdaInitial, critere = p_absolu ? -1 : kLambdaInitial;
  int choisi = -1;
  for (int k = 0; k < 4; ++k) {
    double re = valeurs[size_t(k)].real();
    double c = p_absolu ? std::fabs(re) : re;
    // The strict comparison keeps the first of equal candidates. With eigenvalues 2 and -5, the
    // signed search returns 2 and the absolute one -5, since lambda keeps its sign.
    if (c > critere) {
      critere = c;
      lambda = re;
      choisi = k;
    }
  }
  if (choisi < 0) return;
  out[0] = float(lambda);
  // Eigenvectors are stored as columns, hence the stride of 4; imaginary parts are dropped.
  for (int i = 0; i < 4; ++i) out[size_t(i + 1)] = float(vecteurs[size_t(4 * i + choisi)].real());
}

float CopierSigne(float a, float b) { return float(copierSigne(a, b)); }
