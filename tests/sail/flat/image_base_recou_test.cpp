// Seam-allowance lines and flat overlaps along a stretch of a flat panel's outline, and
// the stretch operations on input they cannot use.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "outline_ops_fixtures.h"
#include "sail/flat/image_base.h"

namespace image_base_recou_test {

using outline_ops_test::contour;
using outline_ops_test::kTol;
using outline_ops_test::pointsDepuis;
using outline_ops_test::proches;
using outline_ops_test::rectangle4x1;
using outline_ops_test::xy;

void poserLigne(t_ImageBase& p, float r, int32_t i1, int32_t i2, int32_t param, bool ajuster = false) {
  p.PoserTraceRecouSpeciale(r, i1, i2, /*p_coinsRecou=*/false, param, "SeamAllowance", ajuster);
}

std::vector<t_vect2> coordonnees(const std::vector<t_pointSordi>& points) {
  std::vector<t_vect2> r;
  for (const t_pointSordi& q : points) r.push_back(xy(q));
  return r;
}

// ---- PoserTraceRecouSpeciale ----

TEST(PoserTraceRecouSpeciale, NothingForAnEmptyStretchOrANullWidth) {
  for (auto [r, i1, i2] : {std::tuple{0.02f, 4, 4}, std::tuple{5e-9f, 0, 8}, std::tuple{-5e-9f, 0, 8}}) {
    t_ImageBase p;
    rectangle4x1(p, true);
    poserLigne(p, r, i1, i2, 4);
    EXPECT_EQ(p.Count(), 19);
  }
}

TEST(PoserTraceRecouSpeciale, ALineLaidAfterTheOutlineMovedIsClippedToTheMovedOutline) {
  // The panel keeps its outline's index between lines: moving the outline must not leave
  // the next line clipped to where the outline was.
  t_ImageBase p;
  rectangle4x1(p, true);
  poserLigne(p, 0.02f, 0, 8, 4);
  const int32_t apresPremiere = p.Count();
  ASSERT_GT(apresPremiere, 19);
  p.ModifierXY([](std::vector<t_pointSordi>& points) {
    for (t_pointSordi& q : points) q.X += 10;
  });
  poserLigne(p, 0.02f, 0, 8, 4);
  const auto ligne = pointsDepuis(p, apresPremiere);
  ASSERT_GE(ligne.size(), 2u);
  EXPECT_NEAR(ligne.front().X, 10, kTol);
  EXPECT_NEAR(ligne.back().X, 14, kTol);
  for (const t_pointSordi& q : ligne) EXPECT_NEAR(q.Y, 0.02f, kTol);
}

TEST(PoserTraceRecouSpeciale, LaysALineInsideTheStretchFromOutlineToOutline) {
  struct Cas {
    bool trigo;
    int32_t i1, i2, param;
    float x0, x1;
  };
  // The closing copy (19) as an end names point 0; a middle equal to an end takes the
  // shorter way.
  for (const Cas& c : {Cas{true, 0, 8, 4, 0, 4}, Cas{true, 8, 0, 4, 0, 4}, Cas{true, 19, 8, 4, 0, 4},
                       Cas{true, 0, 8, 0, 0, 4}, Cas{true, 8, 0, 0, 0, 4}, Cas{false, 10, 18, 14, 4, 0}}) {
    SCOPED_TRACE(testing::Message() << c.trigo << " " << c.i1 << " " << c.i2 << " " << c.param);
    t_ImageBase p;
    rectangle4x1(p, c.trigo);
    poserLigne(p, 0.02f, c.i1, c.i2, c.param);
    const auto ligne = pointsDepuis(p, 19);
    ASSERT_GE(ligne.size(), 2u);
    for (size_t i = 0; i < ligne.size(); ++i) {
      EXPECT_EQ(ligne[i].Tipe, 3);
      EXPECT_EQ(ligne[i].Mode, i + 1 == ligne.size() ? 5 : 1);
      EXPECT_EQ(ligne[i].ElemIdent, "SeamAllowance");
      EXPECT_NEAR(ligne[i].Y, 0.02f, kTol);
    }
    EXPECT_NEAR(ligne.front().X, c.x0, kTol);
    EXPECT_NEAR(ligne.back().X, c.x1, kTol);
  }
}

TEST(PoserTraceRecouSpeciale, AnOutsideStartGoesMostOfTheWayToTheOutlineThenIsProlonged) {
  t_ImageBase p;
  rectangle4x1(p, true);
  poserLigne(p, 0.02f, 0, 8, 4);
  const auto ligne = coordonnees(pointsDepuis(p, 19));
  // (0, 0.02) lies on the outline's left side, counted outside: replaced by the point 95 %
  // of the way from (0.5, 0.02), then the line is prolonged back to the side. The end on
  // the right side already lies on the outline and gets no second point.
  ASSERT_EQ(ligne.size(), 10u);
  EXPECT_TRUE(proches(ligne[0], {0, 0.02f}));
  EXPECT_TRUE(proches(ligne[1], {0.025f, 0.02f}));
  EXPECT_TRUE(proches(ligne[2], {0.5f, 0.02f}));
  EXPECT_TRUE(proches(ligne[9], {4, 0.02f}));
}

TEST(PoserTraceRecouSpeciale, AnEndTurningSharplyIsCutThereAndProlonged) {
  t_ImageBase p;
  rectangle4x1(p, true);
  // The stretch turns the corner (4, 0) up to (4, 1).
  poserLigne(p, 0.02f, 0, 9, 4);
  const auto ligne = coordonnees(pointsDepuis(p, 19));
  ASSERT_GE(ligne.size(), 2u);
  for (const t_vect2& q : ligne) EXPECT_NEAR(q[1], 0.02f, kTol);
  EXPECT_TRUE(proches(ligne.back(), {4, 0.02f}));
}

TEST(PoserTraceRecouSpeciale, ProlongsAnEndOnlyWhenItRunsOnStraightEnough) {
  // The stretch starts at (0.5, 0) and bends left by β at (1, 0).
  struct Cas {
    float beta;
    t_vect2 debut;
  };
  for (const Cas& c : {Cas{0.35f, {0, 0.02f}}, Cas{0.785f, {0.5f, 0.02f}}}) {
    t_ImageBase p;
    const t_vect2 P3{1 + std::cos(c.beta), std::sin(c.beta)};
    contour(p, {{0, 0}, {0.5f, 0}, {1, 0}, P3, {P3[0] + 1, P3[1]}, {P3[0] + 1, 3}, {0, 3}, {0, 0}});
    poserLigne(p, 0.02f, 1, 4, 2);
    const auto ligne = coordonnees(pointsDepuis(p, 8));
    ASSERT_GE(ligne.size(), 3u);
    EXPECT_TRUE(proches(ligne.front(), c.debut)) << c.beta << ": " << ligne.front()[0] << " " << ligne.front()[1];
  }
}

TEST(PoserTraceRecouSpeciale, AMiddleOnAnEndTakesTheShorterWayRound) {
  t_ImageBase p;
  rectangle4x1(p, true);
  // From (1, 0) back round the left side to (0.5, 1): shorter than over the right side.
  poserLigne(p, 0.02f, 2, 16, 2);
  const auto ligne = coordonnees(pointsDepuis(p, 19));
  ASSERT_GE(ligne.size(), 2u);
  for (const t_vect2& q : ligne) EXPECT_LT(q[0], 1 + kTol);
  // Cut at the corner (0, 0), then prolonged to the left side.
  EXPECT_TRUE(proches(ligne.front(), {0, 0.02f}));
}

TEST(PoserTraceRecouSpeciale, AnEndMovesOntoANearStrongerCorner) {
  // A 45° corner at (0, 0) between a slanted edge and the bottom; the given end E lies on
  // the slanted edge. Near enough (within the allowance plus a fifth of the stretch), the
  // end moves onto the corner and the line follows the bottom only.
  struct Cas {
    float e;
    bool ajuster;
    bool surLeFond;
  };
  for (const Cas& c : {Cas{0.05f, true, true}, Cas{0.05f, false, false}, Cas{0.3f, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.e << " " << c.ajuster);
    t_ImageBase p;
    contour(p, {{0, 0}, {0.5f, 0}, {1, 0}, {4, 0}, {4, 1}, {-0.5f, 1}, {-0.5f, 0.5f}, {-c.e, c.e}, {0, 0}});
    poserLigne(p, 0.02f, 7, 2, 1, c.ajuster);
    const auto ligne = coordonnees(pointsDepuis(p, 9));
    ASSERT_GE(ligne.size(), 2u);
    EXPECT_EQ(std::fabs(ligne.front()[1] - 0.02f) < kTol, c.surLeFond)
        << ligne.front()[0] << " " << ligne.front()[1];
    EXPECT_TRUE(proches(ligne.back(), {1, 0.02f}));
  }
}

// ---- PoserRecou ----

void recou(t_ImageBase& p, float r, int32_t i1, int32_t i2, bool coins = false) {
  p.PoserRecou(r, i1, i2, coins, 0, false, false, false, "", false);
}

TEST(PoserRecouPlat, MovesTheStretchToTheLeftOfItsDirection) {
  struct Cas {
    int32_t i1, i2;
    t_vect2 a, b;  // points 8 and 9 after the move
  };
  // The right side (4, 0)–(4, 1): upward its left is −x, downward +x; each end stays on the
  // line of its other edge.
  for (const Cas& c : {Cas{8, 9, {3.9f, 0}, {3.9f, 1}}, Cas{9, 8, {4.1f, 0}, {4.1f, 1}}}) {
    t_ImageBase p;
    rectangle4x1(p, true);
    recou(p, 0.1f, c.i1, c.i2);
    EXPECT_TRUE(proches(p.get_pointXY(8), c.a)) << c.i1 << ": " << p.get_pointXY(8)[0] << " " << p.get_pointXY(8)[1];
    EXPECT_TRUE(proches(p.get_pointXY(9), c.b)) << c.i1 << ": " << p.get_pointXY(9)[0] << " " << p.get_pointXY(9)[1];
    EXPECT_TRUE(proches(p.get_pointXY(7), {3.5f, 0}));
    EXPECT_TRUE(proches(p.get_pointXY(10), {3.5f, 1}));
  }
}

TEST(PoserRecouPlat, KeepsTheOldEdgeAsATracing) {
  t_ImageBase p;
  rectangle4x1(p, true);
  EXPECT_NEAR(p.Surface(), 4, kTol);
  recou(p, 0.1f, 0, 8);
  for (int32_t i = 0; i <= 8; ++i) EXPECT_TRUE(proches(p.get_pointXY(i), {0.5f * float(i), 0.1f})) << i;
  const auto trace = pointsDepuis(p, 19);
  ASSERT_EQ(trace.size(), 9u);
  for (size_t i = 0; i < trace.size(); ++i) {
    EXPECT_EQ(trace[i].Tipe, 3);
    EXPECT_EQ(trace[i].Mode, i == 8 ? 5 : 1);
    EXPECT_TRUE(proches(xy(trace[i]), {0.5f * float(i), 0}));
  }
  // The area cache follows the new outline.
  EXPECT_NEAR(p.Surface(), 3.6f, 1e-4f);
}

TEST(PoserRecouPlat, KeepsTheOldCornersWhenAsked) {
  t_ImageBase p;
  rectangle4x1(p, true);
  recou(p, 0.1f, 8, 9, /*coins=*/true);
  ASSERT_EQ(p.Count(), 19 + 2 + 2);
  struct Attendu {
    int32_t i;
    t_vect2 xy;
    int32_t tipe, mode;
  };
  for (const Attendu& a : {Attendu{7, {3.5f, 0}, 1, 1}, Attendu{8, {4, 0}, 1, 1}, Attendu{9, {3.9f, 0}, 1, 4},
                           Attendu{10, {3.9f, 1}, 1, 1}, Attendu{11, {4, 1}, 1, 1}, Attendu{12, {3.5f, 1}, 1, 1}}) {
    const t_pointSordi q = p.get_element(a.i);
    EXPECT_TRUE(proches(xy(q), a.xy)) << a.i;
    EXPECT_EQ(q.Tipe, a.tipe) << a.i;
    EXPECT_EQ(q.Mode, a.mode) << a.i;
    EXPECT_EQ(q.Couleur, t_ImageBase::kCouleurDefaut);
  }
  EXPECT_EQ(p.get_element(21).Tipe, 3);
  EXPECT_EQ(p.get_element(22).Mode, 5);
}

TEST(PoserRecouPlat, EndOnPointZeroWorksUpToTheLastOutlinePoint) {
  t_ImageBase p;
  rectangle4x1(p, true);
  // The left side, (0, 1) down to the closing point: its left is +x. The closing point has
  // no edge after it and moves along the normal of the side.
  recou(p, 0.1f, 17, 0);
  EXPECT_TRUE(proches(p.get_pointXY(17), {0.1f, 1}));
  EXPECT_TRUE(proches(p.get_pointXY(18), {0.1f, 0}));
  EXPECT_TRUE(proches(p.get_pointXY(0), {0, 0}));
  EXPECT_TRUE(proches(p.get_pointXY(16), {0.5f, 1}));
}

TEST(PoserRecouPlat, AnEndNextToAVeryShortEdgeMovesAlongItsOtherEdgesNormal) {
  t_ImageBase p;
  // (2, 0.0001) sits 0.0001 after (2, 0).
  contour(p, {{0, 0}, {2, 0}, {2, 0.0001f}, {2, 1}, {0, 1}, {0, 0}});
  recou(p, 0.1f, 2, 3);
  EXPECT_TRUE(proches(p.get_pointXY(2), {1.9f, 0.0001f}));
  EXPECT_TRUE(proches(p.get_pointXY(3), {1.9f, 1}));
  t_ImageBase q;
  contour(q, {{0, 0}, {2, 0}, {2, 0.0001f}, {2, 1}, {0, 1}, {0, 0}});
  recou(q, 0.1f, 0, 1);
  EXPECT_TRUE(proches(q.get_pointXY(1), {2, 0.1f}));
}

// ---- Input the stretch operations cannot use ----

TEST(OperationsDeContour, IndicesOutsideTheOutlineOrATooSmallOutlineChangeNothing) {
  auto panneaux = [] {
    std::vector<std::unique_ptr<t_ImageBase>> r;
    r.push_back(std::make_unique<t_ImageBase>());
    rectangle4x1(*r.back(), true);
    r.back()->Ajoute(3, 5, 1, 0.5f);
    r.push_back(std::make_unique<t_ImageBase>());
    contour(*r.back(), {{0, 0}, {1, 0}});
    r.push_back(std::make_unique<t_ImageBase>());
    return r;
  };
  struct Cas {
    int32_t i1, i2;
  };
  for (const Cas& c : {Cas{-1, 8}, Cas{0, 21}, Cas{25, 3}, Cas{0, 1}}) {
    auto liste = panneaux();
    for (size_t k = 0; k < liste.size(); ++k) {
      t_ImageBase& p = *liste[k];
      // Indices 0 and 1 are fine on the rectangle.
      if (k == 0 && c.i2 == 1) continue;
      SCOPED_TRACE(testing::Message() << k << ": " << c.i1 << " " << c.i2);
      const std::vector<t_pointSordi> avant = p.Points();
      t_liste_indice suivis;
      suivis.ajouter(3);
      EXPECT_NO_THROW(p.PoserTraceContour(0.1f, c.i1, c.i2, 4, &suivis, "OutlineDrawing"));
      EXPECT_NO_THROW(p.PoserOurlet(0.05f, c.i1, c.i2, 4, &suivis, "Hemming", true, 0.39269909f));
      EXPECT_NO_THROW(p.PoserTraceRecouSpeciale(0.02f, c.i1, c.i2, false, 4, "SeamAllowance", true));
      EXPECT_NO_THROW(p.PoserRecou(0.1f, c.i1, c.i2, true, 4, true, false, false, "", false));
      EXPECT_EQ(p.Points(), avant);
      EXPECT_EQ(suivis.get_valeur(0), 3);
    }
  }
}

}  // namespace image_base_recou_test
