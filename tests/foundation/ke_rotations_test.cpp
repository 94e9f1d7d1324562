/*
 * Checks rotation, translation and frame matrices, the angles read back from them, quaternions
 * extracted by numbered methods, and the dominant eigenvector of a 4x4 matrix. Quaternions hold
 * the scalar part first. Many inputs come from Rotation33, which relies on MatriceRotationAxe44,
 * so a fault there also shows in the quaternion tests. Method 6 is first checked against known
 * rotations and through its matrix, then serves as the reference for the other methods.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/ke_rotations.h"
#include "vect_expect.h"

namespace {

constexpr float piRotations = std::numbers::pi_v<float>;

t_vect3 Applique(const t_mat44& M, const t_vect3& P) {
  t_vect3 out;
  TransformerPoint44(M, P, out);
  return out;
}

// Scales the axis to unit length first, so the tables can list axes of any length except zero,
// which would divide by zero and fill the matrix with NaN.
t_mat33 Rotation33(const t_vect3& axe, float angle) {
  t_vect3 a = axe;
  float n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  for (float& v : a) v /= n;
  t_mat44 m;
  MatriceRotationAxe44(a, m, angle);
  t_mat33 r;
  Matrice33DepuisMatrice44(m, r);
  return r;
}

// q and p describe the same rotation: equal up to sign.
::testing::AssertionResult MemeQuaternion(const t_vect4& q, const t_vect4& p, double tol) {
  // Unit quaternions q and -q describe one rotation, and their dot product is 1 or -1. The test
  // assumes unit length: (2, 0, 0, 0) against (0.5, 0, 0, 0) would also pass. A NaN fails the
  // comparison.
  double dot = 0;
  for (size_t i = 0; i < 4; ++i) dot += double(q[i]) * p[i];
  if (std::abs(std::abs(dot) - 1) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << q[0] << ", " << q[1] << ", " << q[2] << ", "
                                       << q[3] << ") against (" << p[0] << ", " << p[1] << ", "
                                       << p[2] << ", " << p[3] << ")";
}

// For a unit quaternion this is the opposite rotation.
t_vect4 Conjugue(const t_vect4& q) { return {q[0], -q[1], -q[2], -q[3]}; }

}  // namespace

TEST(Rotation44, ElementaryRotationsAndTheYFlag) {
  t_mat44 m;
  // The angles are about x, y and z. With flag 1 a quarter turn about y takes x to -z, the
  // right-handed sense; flag 0 turns the other way about y.
  MatriceRotation44({0, piRotations / 2, 0}, 1, m);
  EXPECT_TRUE(VectNear(Applique(m, {1, 0, 0}), {0, 0, -1}, 1e-6));
  MatriceRotation44({0, piRotations / 2, 0}, 0, m);
  EXPECT_TRUE(VectNear(Applique(m, {1, 0, 0}), {0, 0, 1}, 1e-6));
  MatriceRotation44({piRotations / 2, 0, 0}, 1, m);
  EXPECT_TRUE(VectNear(Applique(m, {0, 1, 0}), {0, 0, 1}, 1e-6));
  MatriceRotation44({0, 0, piRotations / 2}, 1, m);
  EXPECT_TRUE(VectNear(Applique(m, {1, 0, 0}), {0, 1, 0}, 1e-6));
  // Rz acts first.
  MatriceRotation44({piRotations / 2, 0, piRotations / 2}, 1, m);
  // The z turn takes (1, 0, 0) to (0, 1, 0), and the x turn takes that to (0, 0, 1). In the other
  // order the x turn would leave the point alone and the result would be (0, 1, 0).
  EXPECT_TRUE(VectNear(Applique(m, {1, 0, 0}), {0, 0, 1}, 1e-6));

  t_mat44 axe;
  MatriceRotationAxe44({0, 0, 1}, axe, 0.7f);
  MatriceRotation44({0, 0, 0.7f}, 1, m);
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(axe[i], m[i], 1e-6) << i;
}

TEST(Rotation44, TransformationTranslatesAfterRotating) {
  t_mat44 m;
  MatriceTransformation44({0, 0, 0}, {1, 2, 3}, 1, m);
  EXPECT_TRUE(VectNear(Applique(m, {0, 0, 0}), {1, 2, 3}, 0));
  // The point turns to (0, 1, 0) and then moves by (1, 2, 3) to (1, 3, 3). Translating first would
  // give (-2, 2, 3).
  MatriceTransformation44({0, 0, piRotations / 2}, {1, 2, 3}, 1, m);
  EXPECT_TRUE(VectNear(Applique(m, {1, 0, 0}), {1, 3, 3}, 1e-6));
  t_vect3 t;
  TranslationDeMatrice44(m, t);
  EXPECT_EQ(t, (t_vect3{1, 2, 3}));
  t_mat44 r;
  // The image comes out without the offset (1, 2, 3), so the translation is not copied along.
  CopierRotation44(m, r);
  EXPECT_TRUE(VectNear(Applique(r, {1, 0, 0}), {0, 1, 0}, 1e-6));

  t_mat44 scaled;
  MultiplierMatrice44(mat44_identite, scaled, 3);
  EXPECT_EQ(scaled[0], 3);
  EXPECT_EQ(scaled[1], 0);
}

TEST(Rotation44, AnglesReadBack) {
  struct Row {
    t_vect3 angles;
    uint8_t flag;
  };
  // The middle angle stays within a quarter turn of zero, since beyond that another triple gives
  // the same matrix and the angles could not be expected back. The outer two may come close to a
  // half turn.
  const Row rows[] = {
      {{0.1f, 0.2f, 0.3f}, 1}, {{0.1f, 0.2f, 0.3f}, 0}, {{-2.5f, 1.2f, 3.0f}, 1},
      {{1, -0.7f, -2}, 0},
  };
  for (const Row& r : rows) {
    t_mat44 m;
    MatriceRotation44(r.angles, r.flag, m);
    t_vect3 back;
    // The flag has to match the one the matrix was built with, or the angle about y would come
    // back with the wrong sign.
    AnglesDepuisMatrice44(m, r.flag == 1, back);
    EXPECT_TRUE(VectNear(back, r.angles, 1e-5)) << int(r.flag);
  }

  t_mat44 m;
  // With the middle angle at a quarter turn, the first and third turn about the same axis and only
  // their sum is fixed: 0.3 + 0.2 = 0.5.
  MatriceRotation44({0.3f, piRotations / 2, 0.2f}, 1, m);
  t_vect3 back;
  AnglesDepuisMatrice44(m, true, back);
  EXPECT_EQ(back[0], 0) << "gimbal lock puts the whole turn on c";
  EXPECT_NEAR(back[1], piRotations / 2, 1e-6);
  EXPECT_NEAR(back[2], 0.5, 1e-5);

  // A slightly non-orthogonal matrix still gives finite angles.
  m = mat44_identite;
  // No sine exceeds 1, so an arcsine taken without clamping would return NaN here.
  m[2] = 1.0001f;
  AnglesDepuisMatrice44(m, true, back);
  EXPECT_TRUE(std::isfinite(back[0]) && std::isfinite(back[1]) && std::isfinite(back[2]));
}

TEST(Rotation44, ProductAndInverse) {
  t_mat44 m, inv, product;
  MatriceTransformation44({0.4f, -1.1f, 2.0f}, {5, -6, 7}, 1, m);
  // Scaling by 1 with the same matrix as source and target must leave it intact, as the product
  // with the inverse then confirms.
  MultiplierMatrice44(m, m, 1);
  ASSERT_TRUE(InverserMatrice44(m, inv));
  ProduitMatrices44(m, inv, product);
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(product[i], mat44_identite[i], 1e-5) << i;

  // Zero diagonal: through the dense-matrix inversion.
  const t_mat44 rz90{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_TRUE(InverserMatrice44(rz90, inv));
  // The inverse of a rotation is its transpose, which gives the expected values without a second
  // inversion.
  const t_mat44 transposed{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(inv[i], transposed[i], 1e-6) << i;

  // The product may be written over an operand.
  t_mat44 a = rz90;
  // Two quarter turns make a half turn, so x goes to -x. Writing entries straight into the operand
  // would make later sums read values already replaced.
  ProduitMatrices44(a, rz90, a);
  EXPECT_TRUE(VectNear(Applique(a, {1, 0, 0}), {-1, 0, 0}, 0));

  // The second row is twice the first. Only the false result is checked, so nothing may be assumed
  // about inv after a failure.
  const t_mat44 singular{1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_FALSE(InverserMatrice44(singular, inv));
  t_mat44 zero{};
  EXPECT_FALSE(InverserMatrice44(zero, inv));
}

TEST(Rotation44, PointsThroughAHomogeneousMatrix) {
  t_mat44 m = mat44_identite;
  // The last entry makes the homogeneous coordinate 2, and the result is divided by it: (2, -4, 6)
  // becomes (1, -2, 3).
  m[15] = 2;
  EXPECT_TRUE(VectNear(Applique(m, {2, -4, 6}), {1, -2, 3}, 0));
  t_vect2 p;
  MatriceTranslation44({1, 2, 3}, m);
  TransformerPoint2dMat44(m, {1, 1}, p);
  EXPECT_EQ(p, (t_vect2{2, 3}));
}

TEST(Rotation44, FrameMapsLocalAxesToTheFrame) {
  const t_vect3 O{1, 2, 3}, U{0, 1, 0}, V{0, 0, 1}, W{1, 0, 0};
  t_mat44 m;
  // A local point maps to O plus its coordinates along U, V and W: local x gives (1, 2, 3) + (0,
  // 1, 0) = (1, 3, 3).
  MatriceRepere44(O, U, V, W, m);
  EXPECT_TRUE(VectNear(Applique(m, {1, 0, 0}), {1, 3, 3}, 0));
  EXPECT_TRUE(VectNear(Applique(m, {0, 1, 0}), {1, 2, 4}, 0));
  EXPECT_TRUE(VectNear(Applique(m, {0, 0, 1}), {2, 2, 3}, 0));
}

TEST(Quaternion, Method6OfKnownRotations) {
  t_vect4 q;
  const t_mat33 identite{1, 0, 0, 0, 1, 0, 0, 0, 1};
  QuaternionDepuisMatrice33(identite, 6, q);
  EXPECT_EQ(q, (t_vect4{1, 0, 0, 0}));
  const t_mat33 demiTourX{1, 0, 0, 0, -1, 0, 0, 0, -1};
  QuaternionDepuisMatrice33(demiTourX, 6, q);
  EXPECT_EQ(q, (t_vect4{0, 1, 0, 0}));
  // The three vectors are the images of x, y and z, so these describe the same half turn about x
  // as the matrix above.
  QuaternionDepuisAxes({1, 0, 0}, {0, -1, 0}, {0, 0, -1}, 6, q);
  EXPECT_EQ(q, (t_vect4{0, 1, 0, 0}));
  // x goes to y, a quarter turn about z, so the scalar and z parts are the cosine and sine of 45
  // degrees, both sqrt(0.5).
  QuaternionDepuisAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 6, q);
  EXPECT_TRUE(VectNear(q, {std::sqrt(0.5f), 0, 0, std::sqrt(0.5f)}, 1e-7));
}

TEST(Quaternion, Method6AndTheMatrixAreInverse) {
  struct Row {
    t_vect3 axe;
    float angle;
    const char* branche;
  };
  // The trace is 1 + 2 cos(angle): about 2.39 for 0.8 but -0.94 for 2.9. Near a half turn the
  // scalar part approaches 0 and is no good as a divisor, so the largest vector component has to
  // lead instead. The rows cover each of these cases.
  const Row rows[] = {
      {{1, 2, 3}, 0.8f, "positive trace"},
      {{1, 0, 0}, piRotations, "x largest"},
      {{0, 1, 0}, piRotations, "y largest"},
      {{0, 0, 1}, piRotations, "z largest"},
      {{3, 1, 0.5f}, 2.9f, "x largest, general"},
      {{0.2f, -3, 1}, 2.8f, "y largest, general"},
      {{1, 0.5f, -4}, 3.1f, "z largest, general"},
  };
  for (const Row& r : rows) {
    t_mat33 m = Rotation33(r.axe, r.angle);
    t_vect4 q;
    QuaternionDepuisMatrice33(m, 6, q);
    t_mat44 back;
    MatriceDepuisQuaternion44(q, back);
    t_mat33 back33;
    Matrice33DepuisMatrice44(back, back33);
    // Comparing matrices rather than quaternions keeps the free sign of q out of the check.
    EXPECT_TRUE(VectNear(back33, m, 2e-6)) << r.branche;
    EXPECT_EQ(back[15], 1);
    EXPECT_EQ(back[3], 0);
  }
}

TEST(Quaternion, MethodsAgreeUpToSign) {
  struct Row {
    t_vect3 axe;
    float angle;
  };
  const Row rows[] = {
      {{1, 2, 3}, 0.3f}, {{-1, 0.5f, 0.2f}, 1.5f}, {{0, 1, 1}, 2.5f}, {{2, -1, 3}, 3.0f},
      {{1, 0, 0}, 2.0f}, {{0, 0, 1}, -1.0f},
  };
  for (const Row& r : rows) {
    t_mat33 m = Rotation33(r.axe, r.angle);
    t_vect4 reference;
    QuaternionDepuisMatrice33(m, 6, reference);
    for (int32_t methode : {0, 2, 3, 5}) {
      t_vect4 q;
      QuaternionDepuisMatrice33(m, methode, q);
      EXPECT_TRUE(MemeQuaternion(q, reference, 1e-5)) << "method " << methode << ", angle " << r.angle;
    }
    // These two methods return the conjugate, the opposite rotation. Code that changes its method
    // number between the two groups must allow for that.
    for (int32_t methode : {1, 4}) {
      t_vect4 q;
      QuaternionDepuisMatrice33(m, methode, q);
      EXPECT_TRUE(MemeQuaternion(q, Conjugue(reference), 1e-5))
          << "method " << methode << ", angle " << r.angle;
    }
  }
  // The nines show that an unknown method number overwrites the output with zeros instead of
  // leaving it alone. The numbers just outside 0 to 6 are tried on both sides.
  t_vect4 q{9, 9, 9, 9};
  QuaternionDepuisMatrice33(Rotation33({1, 2, 3}, 0.3f), 7, q);
  EXPECT_EQ(q, (t_vect4{0, 0, 0, 0}));
  q = {9, 9, 9, 9};
  QuaternionDepuisMatrice33(Rotation33({1, 2, 3}, 0.3f), -1, q);
  EXPECT_EQ(q, (t_vect4{0, 0, 0, 0}));
}

TEST(Quaternion, HalfTurnsInTheAlternativeMethods) {
  // w = 0: the fallbacks of methods 0, 1, 2 and 5.
  const t_mat33 demiTours[] = {
      {1, 0, 0, 0, -1, 0, 0, 0, -1},
      {-1, 0, 0, 0, 1, 0, 0, 0, -1},
      {-1, 0, 0, 0, -1, 0, 0, 0, 1},
  };
  for (const t_mat33& m : demiTours) {
    t_vect4 reference;
    QuaternionDepuisMatrice33(m, 6, reference);
    // In a half turn the scalar part is 0, so the conjugate is just -q. That is why method 1 can
    // be compared with the reference directly here.
    for (int32_t methode : {0, 1, 2, 3, 5}) {
      t_vect4 q;
      QuaternionDepuisMatrice33(m, methode, q);
      EXPECT_TRUE(MemeQuaternion(q, reference, 1e-6)) << "method " << methode;
    }
  }
}

TEST(Quaternion, FromVectorPartAndCopySign) {
  t_vect4 q;
  // The scalar part is rebuilt from unit length: sqrt(1 - 0.36) = 0.8, taken as positive.
  QuaternionDepuisPartieVectorielle({0.6f, 0, 0}, q);
  EXPECT_TRUE(VectNear(q, {0.8f, 0.6f, 0, 0}, 1e-7));
  // The sign comes from the first argument and the magnitude from the second, the reverse of
  // std::copysign. Zero counts as positive.
  EXPECT_EQ(CopierSigne(2, -3), 3);
  EXPECT_EQ(CopierSigne(0, -3), 3);
  EXPECT_EQ(CopierSigne(-1, 3), -3);
}

TEST(EigenVector, NearlyZeroMatrixGivesZeros) {
  t_vect5 out{9, 9, 9, 9, 9};
  vecteur_propre_max_4x4(t_mat44{}, false, out);
  EXPECT_EQ(out, (t_vect5{0, 0, 0, 0, 0}));
  t_mat44 tiny;
  // Entries of 1e-9 are not exactly zero, yet the result must match that of the zero matrix, so
  // the routine needs a threshold rather than a test for equality.
  tiny.fill(1e-9f);
  out = {9, 9, 9, 9, 9};
  vecteur_propre_max_4x4(tiny, false, out);
  EXPECT_EQ(out, (t_vect5{0, 0, 0, 0, 0}));
}

TEST(EigenVector, LargestEigenvalueOfASymmetricMatrix) {
  const t_mat44 diagonale{1, 0, 0, 0, 0, 5, 0, 0, 0, 0, 3, 0, 0, 0, 0, -7};
  t_vect5 out;
  // out holds the eigenvalue and then the four vector components. False picks the largest signed
  // value, 5, whose vector lies on the second axis and so in out[2]; true picks the largest
  // magnitude, -7, in out[4]. The sign of an eigenvector is arbitrary, hence the absolute values.
  vecteur_propre_max_4x4(diagonale, false, out);
  EXPECT_NEAR(out[0], 5, 1e-6);
  EXPECT_NEAR(std::abs(out[2]), 1, 1e-6);
  vecteur_propre_max_4x4(diagonale, true, out);
  EXPECT_NEAR(out[0], -7, 1e-6) << "largest magnitude";
  EXPECT_NEAR(std::abs(out[4]), 1, 1e-6);

  const t_mat44 m{4, 1, -2, 0.5f, 1, 3, 0, 1, -2, 0, 2, -1, 0.5f, 1, -1, 6};
  vecteur_propre_max_4x4(m, false, out);
  double lambda = out[0];
  // No eigenvalue is known in advance, so the result is checked by definition: m times v must
  // equal lambda times v, and v must have unit length.
  double norme = 0, residu = 0;
  for (int i = 0; i < 4; ++i) {
    double mv = 0;
    for (int j = 0; j < 4; ++j) mv += double(m[size_t(4 * i + j)]) * out[size_t(j + 1)];
    residu += (mv - lambda * out[size_t(i + 1)]) * (mv - lambda * out[size_t(i + 1)]);
    norme += double(out[size_t(i + 1)]) * out[size_t(i + 1)];
  }
  EXPECT_LT(std::sqrt(residu), 1e-4 * std::abs(lambda));
  EXPECT_NEAR(norme, 1, 1e-5);
  // The largest: above the trace shared among four.
  EXPECT_GT(lambda, 15.0 / 4);
}
