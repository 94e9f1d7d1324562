/*
 * Exercises the dense matrix t_matrice: element access and its errors, row operations, appended
 * rows, the product with a vector, two inversion routines and the binary stream form. Matrice
 * builds inputs through AjoutLigne, so most tests also depend on the append path, and MatriceEgale
 * compares the values that GET_valeur returns as singles. Where the stored double matters, a test
 * reads f_valeurs directly, row after row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

#include "foundation/ke_matrice.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

namespace {

// Hands over each row as an owned list. The first row fixes the column count, so a shorter row
// after it throws out of this helper instead of giving a ragged matrix.
t_matrice Matrice(std::initializer_list<std::initializer_list<float>> rows) {
  t_matrice m;
  for (const auto& row : rows) {
    auto l = std::make_unique<t_liste_reels>();
    for (float v : row) l->Ajouter(v);
    m.AjoutLigne(std::move(l));
  }
  return m;
}

::testing::AssertionResult MatriceEgale(const t_matrice& m,
                                        std::initializer_list<std::initializer_list<float>> rows,
                                        double tol) {
  if (m.f_nbLignes != int32_t(rows.size()))
    return ::testing::AssertionFailure() << m.f_nbLignes << " rows";
  int32_t i = 0;
  for (const auto& row : rows) {
    if (m.f_nbColonnes != int32_t(row.size()))
      return ::testing::AssertionFailure() << m.f_nbColonnes << " columns";
    int32_t j = 0;
    for (float v : row) {
      // Written as a negated <= so that a NaN fails: every comparison with NaN is false, and a
      // plain "> tol" test would let it pass.
      if (!(std::abs(m.GET_valeur(i, j) - v) <= tol))
        return ::testing::AssertionFailure()
               << "(" << i << ", " << j << ") = " << m.GET_valeur(i, j) << ", expected " << v;
      ++j;
    }
    ++i;
  }
  return ::testing::AssertionSuccess();
}

// Writes two 32-bit counts and then the doubles 0, 1, 2 and so on, without asking that their
// number be rows times cols. The rewind lets a loader start at the counts.
TMemoryStream StreamOfCounts(int32_t rows, int32_t cols, int valeurs) {
  TMemoryStream s;
  WriteIntegerToStream(s, rows);
  WriteIntegerToStream(s, cols);
  for (int k = 0; k < valeurs; ++k) WriteDoubleToStream(s, k);
  s.SetPosition(0);
  return s;
}

}  // namespace

TEST(Matrice, IndexErrorsCarryTheSizes) {
  t_matrice m;
  // Valid indices are rows 0 to 1 and columns 0 to 2, so the indices refused below lie just past
  // an end.
  m.remplir(2, 3, 1.5f);
  try {
    m.GET_valeur(2, 0);
    FAIL() << "no error";
  } catch (const EIndexMatriceInvalid& e) {
    EXPECT_STREQ(e.what(),
                 "Acces à l'élément i_lig=2, i_col=0 impossible avec la matrice de taille "
                 "NbLignes=2 NbColonnes=3");
  }
  EXPECT_THROW(m.SET_valeur(0, 3, 0), EIndexMatriceInvalid);
  EXPECT_THROW(m.SET_valeur(-1, 0, 0), EIndexMatriceInvalid);
  EXPECT_THROW(m.Switch_lignes(0, 2), EIndexMatriceInvalid);
  EXPECT_THROW(t_matrice().GET_valeur(0, 0), EIndexMatriceInvalid);
}

TEST(Matrice, ValuesAreDoublesSeenAsSingles) {
  t_matrice m;
  m.remplir(2, 2, 1);
  // The double quotient 1/3 stays in f_valeurs, while GET_valeur narrows it to a single.
  m.Div_ligne_scalaire(0, 3);
  EXPECT_EQ(m.f_valeurs[0], 1.0 / 3.0) << "the quotient stays double";
  EXPECT_EQ(m.GET_valeur(0, 0), float(1.0 / 3.0));

  m.remplir(1, 2, 1);
  m.SET_valeur(0, 1, 1);
  t_matrice two = Matrice({{1, 1}, {1, 1}});
  // Adds a multiple of row 0 to row 1. In double, 1 + 1e-9 differs from 1, but the nearest single
  // is exactly 1, so the check on element 2 (row 1, column 0) shows the rounding.
  two.Add_ligne_multipliee(0, 1, 1e-9f);
  EXPECT_EQ(two.f_valeurs[2], 1.0) << "rounded to single before it is stored";
  two.Add_ligne_multipliee(0, 1, -3);
  EXPECT_TRUE(MatriceEgale(two, {{1, 1}, {-2, -2}}, 0));

  two.Switch_lignes(0, 1);
  EXPECT_TRUE(MatriceEgale(two, {{-2, -2}, {1, 1}}, 0));
  two.Set_matrice_nulle();
  EXPECT_TRUE(MatriceEgale(two, {{0, 0}, {0, 0}}, 0));
}

TEST(Matrice, RowsAppendedAndProductWithAVector) {
  t_matrice m;
  auto first = std::make_unique<t_liste_reels>();
  for (float v : {1.0f, 2.0f, 3.0f}) first->Ajouter(v);
  m.AjoutLigne(std::move(first));
  EXPECT_EQ(m.f_nbColonnes, 3) << "the first row sets the column count";
  auto second = std::make_unique<t_liste_reels>();
  for (float v : {4.0f, 5.0f, 6.0f}) second->Ajouter(v);
  m.AjoutLigne(std::move(second));
  EXPECT_TRUE(MatriceEgale(m, {{1, 2, 3}, {4, 5, 6}}, 0));

  // One value against three columns: the row is refused before anything is stored, so both the row
  // count and the six values must stay as they were.
  auto shorter = std::make_unique<t_liste_reels>();
  shorter->Ajouter(7);
  EXPECT_THROW(m.AjoutLigne(std::move(shorter)), EListError);
  EXPECT_EQ(m.f_nbLignes, 2);
  EXPECT_EQ(m.f_valeurs.size(), 6u);

  t_liste_reels v;
  for (float x : {1.0f, 0.0f, -1.0f}) v.Ajouter(x);
  // Row 0 gives 1*1 + 2*0 + 3*(-1) = -2 and row 1 gives 4 - 6 = -2.
  auto p = m.Mul_Vecteur(v);
  ASSERT_EQ(p->Count(), 2);
  EXPECT_EQ(p->GET_valeur(0), -2);
  EXPECT_EQ(p->GET_valeur(1), -2);

  // A vector shorter than the column count is accepted: row 1 gives 4*2 = 8. One longer than it,
  // as further down, is an index error.
  t_liste_reels partial;
  partial.Ajouter(2);
  EXPECT_EQ(m.Mul_Vecteur(partial)->GET_valeur(1), 8) << "only the vector's values count";

  v.Ajouter(1);
  EXPECT_THROW(m.Mul_Vecteur(v), EIndexMatriceInvalid);

  auto copy = t_matrice::copie(m);
  t_matrice taken;
  taken.transfererFrom(*copy);
  EXPECT_TRUE(MatriceEgale(taken, {{1, 2, 3}, {4, 5, 6}}, 0));
}

TEST(Matrice, GaussJordanInversion) {
  struct Row {
    const char* what;
    t_matrice m;
    uint8_t error;
  };
  uint8_t err = 99;

  // The expected codes run 0, 2, 0, 2, 1, 0, so a call that left err untouched would be noticed
  // without a reset in between.
  auto inv = Matrice({{4}}).InverserMatriceOld(err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(MatriceEgale(*inv, {{0.25f}}, 0));

  Matrice({{0}}).InverserMatriceOld(err);
  EXPECT_EQ(err, 2);

  // The first pivot is zero, so the elimination cannot start without exchanging rows.
  inv = Matrice({{0, 1}, {1, 0}}).InverserMatriceOld(err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(MatriceEgale(*inv, {{0, 1}, {1, 0}}, 0));

  Matrice({{1, 2}, {2, 4}}).InverserMatriceOld(err);
  EXPECT_EQ(err, 2);

  // An empty matrix is error 1 here, whereas InverserMatrice reports 0 for it.
  inv = t_matrice().InverserMatriceOld(err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(inv->f_nbLignes, 0);

  // Clearing column 0 with the 2 leaves row 1 with 0 in column 1 and row 2 with -0.5, so a zero
  // pivot also turns up in the middle of the elimination.
  inv = Matrice({{2, 1, 0}, {0, 0, 1}, {1, 0, 1}}).InverserMatriceOld(err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(MatriceEgale(*inv, {{0, -1, 1}, {1, 2, -2}, {0, 1, 0}}, 1e-6));
}

TEST(Matrice, DirectInversionAndItsFallback) {
  uint8_t err = 99;
  auto inv = t_matrice().InverserMatrice(err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(inv->f_nbLignes, 0);
  EXPECT_EQ(inv->f_nbColonnes, 0);
  EXPECT_TRUE(inv->f_valeurs.empty());

  t_matrice noRows;
  noRows.remplir(0, 3, 0);
  inv = noRows.InverserMatrice(err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(inv->f_nbColonnes, 3);

  err = 99;
  Matrice({{1, 2}, {2, 4}}).InverserMatrice(err);
  EXPECT_EQ(err, 2);

  err = 99;
  inv = Matrice({{0, 1}, {1, 0}}).InverserMatrice(err);
  EXPECT_EQ(err, 0);
  EXPECT_TRUE(MatriceEgale(*inv, {{0, 1}, {1, 0}}, 0));
}

TEST(Matrice, InverseTimesMatrixIsTheIdentity) {
  // The fixed seed makes a failure repeatable, though the standard library chooses how the
  // distribution maps the generator's output to floats.
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> value(-1, 1);
  for (int n = 2; n <= 12; ++n) {
    t_matrice m;
    m.remplir(n, n, 0);
    // Adding n makes the diagonal at least n - 1, no less than the n - 1 other entries of the row
    // together, so an inverse is expected for every size.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) m.SET_valeur(i, j, value(random) + (i == j ? float(n) : 0));
    uint8_t err = 99;
    auto inv = m.InverserMatrice(err);
    ASSERT_EQ(err, 0) << n;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        double sum = 0;
        for (int k = 0; k < n; ++k) sum += double(m.GET_valeur(i, k)) * inv->GET_valeur(k, j);
        EXPECT_NEAR(sum, i == j ? 1 : 0, 1e-4) << "size " << n << " at " << i << ", " << j;
      }
  }
}

TEST(Matrice, StreamForm) {
  t_matrice m = Matrice({{1, 2}, {3, 4}});
  // Row 1 becomes 1 and 4/3. A single cannot hold 4/3 exactly, so the equality of f_valeurs after
  // loading shows that doubles travel unrounded.
  m.Div_ligne_scalaire(1, 3);
  TMemoryStream s;
  m.WriteToStream(s, "01012020");
  // Two 4-byte counts and four 8-byte doubles make 40, so the text argument adds no bytes.
  ASSERT_EQ(s.Size(), 40);
  int32_t counts[2];
  std::memcpy(counts, s.Memory(), 8);
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[1], 2);

  s.SetPosition(0);
  t_matrice back;
  back.LoadFromStream(s, "01012020");
  EXPECT_EQ(back.f_nbLignes, 2);
  EXPECT_EQ(back.f_nbColonnes, 2);
  EXPECT_EQ(back.f_valeurs, m.f_valeurs);
  EXPECT_EQ(s.Position(), 40);
}

TEST(Matrice, CorruptedStreamsAreRefusedBeforeAnyChange) {
  struct Row {
    int32_t rows, cols;
    int valeurs;
    const char* what;
  };
  // Two negative counts multiply to a plausible 4, matched by four values, and 65536 * 65536 is
  // 2^32, which is 0 in 32 bits and would match an empty payload. Testing the product alone would
  // miss both.
  const Row rows[] = {
      {-1, 2, 0, "negative row count"},
      {2, -1, 0, "negative column count"},
      {-2, -2, 4, "two negative counts"},
      {2, 2, 3, "one value missing"},
      {65536, 65536, 0, "a product past 32 bits"},
  };
  for (const Row& r : rows) {
    t_matrice m = Matrice({{7}});
    TMemoryStream s = StreamOfCounts(r.rows, r.cols, r.valeurs);
    EXPECT_THROW(m.LoadFromStream(s, "01012020"), EReadError) << r.what;
    // The matrix still holds its single 7, so the counts and the data length must be checked
    // before any member is overwritten.
    EXPECT_TRUE(MatriceEgale(m, {{7}}, 0)) << r.what;
  }
}
