// The 3D polygon: tangents, straightness, camber, corners, resampling in place, mean
// plane, mean normal and local projection frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/ke_math.h"
#include "polygon_fixtures.h"

namespace {

constexpr double kTol3dAnalyse = 1e-5;
constexpr float kPi3dAnalyse = std::numbers::pi_v<float>;

float Dot(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The parameter is a copy that normer_3d changes in place, so the caller's vector is untouched and
// constants can be built in one expression.
t_vect3 Unit(t_vect3 v) {
  normer_3d(v);
  return v;
}

::testing::AssertionResult Orthonormal(const t_vect3& u, const t_vect3& v, const t_vect3& n) {
  // Six values that vanish for an orthonormal frame: three squared lengths less 1 and three dot
  // products. Handedness is not covered; a left-handed frame passes as well.
  const float values[] = {Dot(u, u) - 1, Dot(v, v) - 1, Dot(n, n) - 1, Dot(u, v), Dot(u, n), Dot(v, n)};
  for (float x : values)
    if (std::fabs(x) > 1e-5f) return ::testing::AssertionFailure() << "not orthonormal: " << x;
  return ::testing::AssertionSuccess();
}

// ---- Tangents

TEST(Polygone3dTangentes, CalculTangenteUsesTheNeighboursOrTheEndSegments) {
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {3, 4, 0}});
  EXPECT_EQ(poly.calculTangente(0), (t_vect3{1, 0, 0}));
  // Between the ends the tangent is the next point minus the previous one, (3, 1, 0) - (0, 0, 0),
  // and it is not normalised. The last point has only its own segment: (3, 4, 0) - (3, 1, 0) = (0,
  // 3, 0).
  EXPECT_EQ(poly.calculTangente(1), (t_vect3{3, 1, 0}));
  EXPECT_EQ(poly.calculTangente(3), (t_vect3{0, 3, 0}));
}

TEST(Polygone3dTangentes, TrouveTgteAtIndiceLooksPastTheNearPoints) {
  const t_polygone_3d pas = Steps3();
  // Neighbours within 1.5 are passed over, and the tangent joins the first points beyond that on
  // either side at full length: 4 here, and 2 from the start, where only one side exists.
  EXPECT_EQ(pas.TrouveTgteAtIndice(2, 1.5f), (t_vect3{4, 0, 0}));
  EXPECT_EQ(pas.TrouveTgteAtIndice(0, 1.5f), (t_vect3{2, 0, 0}));
  // Every point within the threshold: no direction.
  EXPECT_EQ(pas.TrouveTgteAtIndice(2, 10), (t_vect3{1, 0, 0}));
  // A threshold of 0 gives the same x axis as a threshold that no point exceeds.
  EXPECT_EQ(pas.TrouveTgteAtIndice(2, 0), (t_vect3{1, 0, 0}));
  // Far points on one side only: up to the end on the other.
  EXPECT_EQ(pas.TrouveTgteAtIndice(1, 2.5f), (t_vect3{4, 0, 0}));
  EXPECT_EQ(Poly3({{5, 5, 5}}).TrouveTgteAtIndice(0, 1), (t_vect3{1, 0, 0}));
}

TEST(Polygone3dTangentes, GetTangenteLocaleByMode) {
  const t_polygone_3d coin = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 2, 0}});
  const float r = std::sqrt(0.5f);
  // The repeated point is skipped on both sides.
  EXPECT_TRUE(VectNear(coin.GetTangenteLocale(1, false, false, -1), {1, 0, 0}, kTol3dAnalyse));
  // The last argument picks the side: -1 the incoming direction, 1 the outgoing one, 0 their
  // normalised mean. Point 2 repeats point 1, so the outgoing direction is taken to (1, 2, 0) and
  // scaled to length 1.
  EXPECT_TRUE(VectNear(coin.GetTangenteLocale(1, false, false, 1), {0, 1, 0}, kTol3dAnalyse));
  EXPECT_TRUE(VectNear(coin.GetTangenteLocale(1, false, false, 0), {r, r, 0}, kTol3dAnalyse));
  // At an open end the one side there is.
  EXPECT_TRUE(VectNear(coin.GetTangenteLocale(0, false, false, 0), {1, 0, 0}, kTol3dAnalyse));
  // Where the polyline turns back the mean cancels: the backward tangent.
  const t_polygone_3d retour = Poly3({{0, 0, 0}, {2, 0, 0}, {0, 0, 0}});
  // The 2D polygon differs here: at such a reversal its GetTangenteLocale gives the perpendicular.
  EXPECT_TRUE(VectNear(retour.GetTangenteLocale(1, false, false, 0), {1, 0, 0}, kTol3dAnalyse));
}

// ---- Straightness, camber and draft

TEST(Polygone3dAlignement, PointsAlignesWithinARelativeTolerance) {
  // Fewer than two points define no line and answer false, but two equal points answer true even
  // with a tolerance of 0.
  EXPECT_FALSE(Poly3({{1, 1, 1}}).PointsAlignes(0.1f, false));
  EXPECT_FALSE(t_polygone_3d().PointsAlignes(0.1f, false));
  EXPECT_TRUE(Steps3().PointsAlignes(0, false));
  EXPECT_TRUE(Poly3({{2, 2, 2}, {2, 2, 2}}).PointsAlignes(0, false));
  // The turns wrap round, so the first point (a half turn) and the point farthest from
  // it make the line, 10 long; (5, 0.2) lies 0.2 from it.
  const t_polygone_3d bosse = Poly3({{0, 0, 0}, {2, 0, 0}, {5, 0.2f, 0}, {10, 0, 0}});
  // The tolerance is relative to the length of the line: 0.2 / 10 = 0.02 fails against 0.01 and
  // passes against 0.03.
  EXPECT_FALSE(bosse.PointsAlignes(0.01f, false));
  EXPECT_TRUE(bosse.PointsAlignes(0.03f, false));
}

TEST(Polygone3dCamber, CamberAndDraftOfASection) {
  struct Case {
    t_polygone_3d section;
    int32_t creux;
    // Both values are shares of the chord: camber is the greatest depth and draft its position. In
    // the second section the chord is 4 and the deepest point (1, 0, 1) is 1 deep at 1 along, so
    // both are 0.25.
    float camber, draft;
  };
  const Case cases[] = {
      {Poly3({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), 1, 0.5f, 0.5f},
      {Poly3({{0, 0, 0}, {1, 0, 1}, {3, 0, 0.5f}, {4, 0, 0}}), 1, 0.25f, 0.25f},
      {Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), 0, 0, 0},
      // A closed contour has no chord.
      {Poly3({{0, 0, 0}, {1, 1, 0}, {0, 2, 0}, {0, 0, 0}}), 0, 0, 0},
      {Poly3({{0, 0, 0}, {1, 1, 0}}), 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.section.iPointCreuxMax(), c.creux);
    // -1 is no expected result, so the zeros of the flat, closed and two-point sections must be
    // written by the call.
    float camber = -1, draft = -1;
    c.section.CalculerCamberDraft(camber, draft);
    EXPECT_NEAR(camber, c.camber, kTol3dAnalyse);
    EXPECT_NEAR(draft, c.draft, kTol3dAnalyse);
  }
}

// ---- Corners

TEST(Polygone3dCoins, OpenPolylineAtAHalfTurnReportsOnlyItsEnds) {
  // Both inner points turn by 90 degrees, about 1.57 radians. That is under the threshold of π, so
  // only the ends remain, and over the threshold of 1 used further down, which brings in both
  // points.
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}});
  t_liste_vect3 coins;
  t_liste_indice indices;
  t_liste_reels angles;
  // A leftover entry: the call has to clear its outputs, not append to them.
  coins.ajouter({9, 9, 9});
  poly.RechercherCoinsPoly(&coins, &indices, kPi3dAnalyse, false, false, &angles);
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(coins.Items(), (std::vector<t_vect3>{{0, 0, 0}, {0, 1, 1}}));
  // One angle for each reported index, ends included, so the two lists can be read in parallel.
  EXPECT_EQ(angles.Count(), 2);
  // The outputs are optional.
  poly.RechercherCoinsPoly(nullptr, &indices, 1, false, false, nullptr);
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(Polygone3dCoins, ClosedSquareReportsItsFourCornersOnce) {
  t_liste_indice indices;
  t_liste_reels angles;
  ClosedSquare3().RechercherCoinsPoly(nullptr, &indices, 1, true, false, &angles);
  // The closing point, index 4, repeats point 0 and is not reported again. The angle at point 0 is
  // π/2 like the others, so it is measured between the last side and the first.
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 1, 2, 3}));
  for (float a : angles.Items()) EXPECT_NEAR(a, kPi3dAnalyse / 2, kTol3dAnalyse);
}

TEST(Polygone3dCoins, RepeatedPointIsNeverACorner) {
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
  t_liste_indice indices;
  poly.RechercherCoinsPoly(nullptr, &indices, 1, false, true, nullptr);
  // Points 1 and 2 coincide. The turn between the incoming and the outgoing direction is credited
  // to the first of the pair, and index 2 is left out.
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 1, 3, 4}));
}

// ---- Resampling in place

TEST(Polygone3dDiscretisation, EvenSectionsAlongTheDevelopedLength) {
  t_polygone_3d droite = Poly3({{0, 0, 0}, {8, 0, 0}});
  droite.discretiserSansTenirCompteDesCoins(4);
  EXPECT_EQ(PointsOf(droite), (std::vector<t_vect3>{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}}));

  t_polygone_3d coude = Poly3({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  coude.discretiserSansTenirCompteDesCoins(4);
  // The length is 1 + 3 + 4 = 8, so 4 sections are 2 long each. Original points are not kept for
  // their own sake: (1, 0, 0) disappears, and the corner (4, 0, 0) survives only because it falls
  // on a multiple of 2.
  EXPECT_EQ(PointsOf(coude), (std::vector<t_vect3>{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {4, 4, 0}}));

  // A third of 1 never lands exactly on the end: still 4 points, the last the end.
  t_polygone_3d tiers = Poly3({{0, 0, 0}, {0, 0.1f, 0}, {0, 1, 0}});
  tiers.discretiserSansTenirCompteDesCoins(3);
  ASSERT_EQ(tiers.Count(), 4);
  EXPECT_EQ(tiers.dernier(), (t_vect3{0, 1, 0}));

  t_polygone_3d point = Poly3({{1, 1, 1}, {1, 1, 1}});
  // With no length to divide, the result still has 3 + 1 points, copies of the same position.
  point.discretiserSansTenirCompteDesCoins(3);
  EXPECT_EQ(PointsOf(point), (std::vector<t_vect3>(4, {1, 1, 1})));
  t_polygone_3d sansSection = Poly3({{0, 0, 0}, {8, 0, 0}});
  // Zero sections leave the polyline unchanged.
  sansSection.discretiserSansTenirCompteDesCoins(0);
  EXPECT_EQ(sansSection.Count(), 2);
}

t_liste_reels Valeurs(std::initializer_list<float> values) {
  t_liste_reels list;
  for (float v : values) list.Ajouter(v);
  return list;
}

TEST(Polygone3dDiscretisation, SuivantCordePlacesOnePointPerChordFraction) {
  const t_polygone_3d arc = Poly3({{0, 0, 0}, {2, 1, 0}, {5, 2, 0}, {8, 1, 0}, {10, 0, 0}});
  t_polygone_3d borne(arc);
  // The values are fractions of the chord, here x from 0 to 10, so 0.5 finds (5, 2, 0). With false
  // as the second argument, -0.1 and 1.2 are held at the ends.
  borne.ReEchantillonerSuivantCorde(Valeurs({-0.1f, 0.5f, 1.2f}), false);
  EXPECT_EQ(PointsOf(borne), (std::vector<t_vect3>{{0, 0, 0}, {5, 2, 0}, {10, 0, 0}}));

  t_polygone_3d prolonge(arc);
  prolonge.ReEchantillonerSuivantCorde(Valeurs({-0.1f, 0.35f, 1.2f}), true);
  ASSERT_EQ(prolonge.Count(), 3);
  // With true the end segments are extended. -0.1 means x = -1 on the first slope of 0.5, giving y
  // = -0.5; 1.2 means x = 12 on the last slope of -0.5, giving y = -1.
  EXPECT_TRUE(VectNear(prolonge.get_element(0), {-1, -0.5f, 0}, kTol3dAnalyse));
  EXPECT_TRUE(VectNear(prolonge.get_element(1), {3.5f, 1.5f, 0}, kTol3dAnalyse));
  EXPECT_TRUE(VectNear(prolonge.get_element(2), {12, -1, 0}, kTol3dAnalyse));

  t_polygone_3d boucle = ClosedSquare3();
  boucle.ReEchantillonerSuivantCorde(Valeurs({0, 0.5f}), false);
  // The ends of a closed contour coincide, so there is no chord to measure along, and both values
  // give the first point.
  EXPECT_EQ(PointsOf(boucle), (std::vector<t_vect3>(2, {0, 0, 0})));
}

TEST(Polygone3dDiscretisation, SuivantLongueurDevFillsTheDestination) {
  const t_polygone_3d coude = Poly3({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  t_polygone_3d dest = Poly3({{9, 9, 9}});
  // The argument counts points, not sections: 5 points make 4 sections of 2 over the length of 8.
  // The old content of dest is replaced.
  coude.ReEchantillonerSuivantLongueurDev(5, dest);
  EXPECT_EQ(PointsOf(dest), (std::vector<t_vect3>{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {4, 4, 0}}));
  coude.ReEchantillonerSuivantLongueurDev(1, dest);
  EXPECT_EQ(PointsOf(dest), (std::vector<t_vect3>{{0, 0, 0}}));
  // Asking for 0 points empties the destination, and asking for 1 keeps the start alone. A source
  // of one point, next, gives that point however many are requested.
  coude.ReEchantillonerSuivantLongueurDev(0, dest);
  EXPECT_EQ(dest.Count(), 0);
  Poly3({{1, 2, 3}}).ReEchantillonerSuivantLongueurDev(4, dest);
  EXPECT_EQ(PointsOf(dest), (std::vector<t_vect3>{{1, 2, 3}}));
  // Into itself.
  t_polygone_3d meme(coude);
  // Source and destination are the same object, so its points must be read before the destination
  // is cleared.
  meme.ReEchantillonerSuivantLongueurDev(3, meme);
  EXPECT_EQ(PointsOf(meme), (std::vector<t_vect3>{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}));
}

t_polygone_3d Cercle(int points, bool ferme) {
  t_polygone_3d poly;
  for (int i = 0; i < points; ++i) {
    const double t = 2 * std::numbers::pi * i / points;
    poly.ajouter({float(5 * std::cos(t)), float(5 * std::sin(t)), 1});
  }
  // A copy of the first point closes the contour exactly; computing the angle 2π could miss it by
  // a rounding error.
  if (ferme) poly.ajouter(poly.premier());
  return poly;
}

TEST(Polygone3dReEchantilloner, KeepsTwentyPointsOfAClosedContourAndCloses) {
  t_polygone_3d cercle = Cercle(49, true);
  ASSERT_EQ(cercle.Count(), 50);
  cercle.ReEchantilloner(false);
  // 20 distinct points plus the repeated closing one.
  ASSERT_EQ(cercle.Count(), 21);
  EXPECT_EQ(cercle.premier(), cercle.dernier());
  // The kept points are original ones. A point interpolated midway along a side of the 49-gon
  // would lie about 0.01 inside the circle, far more than 1e-4.
  for (const t_vect3& p : cercle.Items()) EXPECT_NEAR(std::hypot(p[0], p[1]), 5, 1e-4);
}

TEST(Polygone3dReEchantilloner, KeepsTheEndsAndTheCornersOfAnOpenPolyline) {
  t_polygone_3d coude;
  for (int i = 0; i <= 25; ++i) coude.ajouter({float(i), 0, 0});
  // Starting at 1 avoids repeating the corner (25, 0, 0): 26 + 24 = 50 points.
  for (int i = 1; i <= 24; ++i) coude.ajouter({25, float(i), 0});
  ASSERT_EQ(coude.Count(), 50);
  coude.ReEchantilloner(true);
  // An open polyline has no closing copy, so the count is 20 with both ends included.
  ASSERT_EQ(coude.Count(), 20);
  EXPECT_EQ(coude.premier(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(coude.dernier(), (t_vect3{25, 24, 0}));
  EXPECT_NE(std::find(coude.Items().begin(), coude.Items().end(), t_vect3{25, 0, 0}), coude.Items().end());
  // Small polylines stay as they are.
  t_polygone_3d trois = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  trois.ReEchantilloner(true);
  EXPECT_EQ(trois.Count(), 3);
}

TEST(Polygone3dReEchantilloner, DensifiesLongSegmentsFirst) {
  // Sides of 2.5 steps of a tenth of the length get 2 points each, at thirds; the 12
  // points left need no reduction.
  t_polygone_3d carre = ClosedSquare3();
  carre.ReEchantilloner(true);
  // 4 corners and 4 × 2 added points, plus the closing one. The exact count also keeps the
  // indexing below in range.
  ASSERT_EQ(carre.Count(), 13);
  const float t = 2.0f / 3, d = 4.0f / 3;
  const std::vector<t_vect3> expected{{0, 0, 0}, {t, 0, 0}, {d, 0, 0}, {2, 0, 0}, {2, t, 0}, {2, d, 0}, {2, 2, 0},
                                      {d, 2, 0}, {t, 2, 0}, {0, 2, 0}, {0, d, 0}, {0, t, 0}, {0, 0, 0}};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(VectNear(carre.Items()[i], expected[i], kTol3dAnalyse)) << i;
}

TEST(Polygone3dReduction, DouglasPeuckerInPlace) {
  t_polygone_3d poly = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}});
  poly.OptimiserNombrePtsMethodeDouglasPeuckers(0.01f, 0.1f, false);
  // (1, 0, 0) and (2, 1, 0) lie on straight runs and go. The corner lies √2 from the line between
  // the ends and stays.
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect3>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}));
}

// ---- Mean plane and normal

// A closed contour of 12 points on an ellipse in the plane through (1, 2, 3) spanned by
// e1 and e2 (counterclockwise about e1 × e2).
t_polygone_3d ContourIncline(const t_vect3& e1, const t_vect3& e2) {
  t_polygone_3d poly;
  for (int i = 0; i < 12; ++i) {
    const double t = 2 * std::numbers::pi * i / 12;
    // Half-axes of 4 and 2 make e1 the clear major axis; equal ones would leave the direction of U
    // undetermined.
    const double a = 4 * std::cos(t), b = 2 * std::sin(t);
    poly.ajouter({float(1 + a * e1[0] + b * e2[0]), float(2 + a * e1[1] + b * e2[1]),
                  float(3 + a * e1[2] + b * e2[2])});
  }
  poly.ajouter(poly.premier());
  return poly;
}

const t_vect3 kE1 = Unit({1, 1, 0});
// Perpendicular to kE1, since -1 + 1 + 0 = 0, so the two vectors really are the axes of the
// ellipse.
const t_vect3 kE2 = Unit({-1, 1, 1});
const t_vect3 kNormale = Unit({1, -1, 2});  // kE1 × kE2

TEST(Polygone3dPlanMoyen, GivesTheNormalAndAnOrthonormalFrame) {
  const t_polygone_3d poly = ContourIncline(kE1, kE2);
  // 0 to 5 select an axis with its sign; 99 is out of range and must act like 0. Mode 1 uses that
  // axis to choose between U and -U.
  for (int32_t defaut : {0, 1, 2, 3, 4, 5, 99}) {
    for (int32_t mode : {0, 1}) {
      t_vect3 B, U, V, N;
      poly.GetPlanMoyen(B, U, V, N, true, mode, defaut);
      EXPECT_TRUE(VectNear(B, {1, 2, 3}, 1e-5)) << mode << " " << defaut;
      EXPECT_TRUE(VectNear(N, kNormale, 1e-5)) << mode << " " << defaut;
      EXPECT_TRUE(Orthonormal(U, V, N)) << mode << " " << defaut;
      // Along the major axis either way.
      EXPECT_NEAR(std::fabs(Dot(U, kE1)), 1, 1e-5);
      if (mode == 1) {
        const t_vect3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
        const t_vect3 axe = defaut <= 5 ? axes[defaut] : axes[0];
        // kE1 has no z component, so for the two z axes the product is 0 up to rounding. The small
        // negative margin lets that through.
        EXPECT_GE(Dot(U, axe), -1e-6f) << defaut;
      }
    }
  }
  // Mode 0 points to the farthest point: point 0 and 6 tie, point 0 wins.
  t_vect3 B, U, V, N;
  poly.GetPlanMoyen(B, U, V, N, true, 0, 0);
  EXPECT_TRUE(VectNear(U, kE1, 1e-5));
}

TEST(Polygone3dPlanMoyen, WithoutATurnTheNormalIsZ) {
  // Coincident points, points in line and no points at all: none of them defines a plane.
  for (const t_polygone_3d& poly : {Poly3({{1, 1, 1}, {1, 1, 1}}), Steps3(), t_polygone_3d()}) {
    t_vect3 B, U, V, N;
    poly.GetPlanMoyen(B, U, V, N, false, 0, 0);
    EXPECT_EQ(N, (t_vect3{0, 0, 1}));
    // Even with the default normal, U and V must complete a usable frame.
    EXPECT_TRUE(Orthonormal(U, V, N));
  }
}

// A regular 12-gon of radius 3 about (1, 2, 3) in the plane spanned by e1 and e2: sides
// short enough to need no densification, so no three points are in line.
t_polygone_3d CercleIncline(const t_vect3& e1, const t_vect3& e2) {
  t_polygone_3d poly;
  // Each side is 2 × 3 × sin 15° ≈ 1.55, below a tenth of the perimeter of about 18.6.
  for (int i = 0; i < 12; ++i) {
    const double t = 2 * std::numbers::pi * i / 12;
    const double a = 3 * std::cos(t), b = 3 * std::sin(t);
    poly.ajouter({float(1 + a * e1[0] + b * e2[0]), float(2 + a * e1[1] + b * e2[1]),
                  float(3 + a * e1[2] + b * e2[2])});
  }
  poly.ajouter(poly.premier());
  return poly;
}

TEST(Polygone3dNormaleMoyenne, PlaneNormalOnTheSideOfTheReference) {
  const t_polygone_3d poly = CercleIncline(kE1, kE2);
  const t_vect3 oppose{-kNormale[0], -kNormale[1], -kNormale[2]};
  for (bool nouvelle : {true, false}) {
    EXPECT_TRUE(VectNear(poly.GetNormaleMoyenne(nouvelle, {0, 0, 1}), kNormale, 1e-5)) << nouvelle;
    // The reference only chooses the side: its length of 3 does not reach the result, which stays
    // a unit vector.
    EXPECT_TRUE(VectNear(poly.GetNormaleMoyenne(nouvelle, {0, 0, -3}), oppose, 1e-5)) << nouvelle;
  }
  // Many points reduce to 20 first.
  const t_polygone_3d dense = Cercle(400, true);
  // Walked counterclockwise, this circle would have the normal +z; the reference turns it over.
  EXPECT_TRUE(VectNear(dense.GetNormaleMoyenne(true, {0, 0, -1}), {0, 0, -1}, 1e-5));
}

TEST(Polygone3dNormaleMoyenne, SliverContourFallsBackOnThePlaneCut) {
  // Every triangle of a 100 × 1 rectangle is a sliver: the filtered triangles give no
  // candidate, and the cut across the rectangle's diagonal gives the normal.
  const t_polygone_3d fin = Poly3({{0, 0, 0}, {100, 0, 0}, {100, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  // The reference is slightly tilted, so a result of exactly z shows that the normal comes from
  // the contour and is not the reference handed back.
  EXPECT_TRUE(VectNear(fin.GetNormaleMoyenne(true, {0, 0.1f, 1}), {0, 0, 1}, 1e-5));
  EXPECT_TRUE(VectNear(fin.GetNormaleMoyenne(true, {0, 0.1f, -1}), {0, 0, -1}, 1e-5));
}

TEST(Polygone3dNormaleMoyenne, TooFewPointsGiveTheReference) {
  // Three points are too few for a normal, although they do span a plane. The reference comes back
  // normalised: (0, 3, 4) / 5.
  EXPECT_TRUE(VectNear(Poly3({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).GetNormaleMoyenne(true, {0, 3, 4}), {0, 0.6f, 0.8f},
                       1e-6));
}

// ---- Local projection frame

TEST(Polygone3dRepereLocal, OrientsTheAxesByTheIncomingOnes) {
  // A 10 × 1 rectangle with the middles of its long sides.
  const t_polygone_3d rect =
      Poly3({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 1, 0}, {5, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  struct Case {
    t_vect3 refu, refv;
    int axeU;  // 0: u along the long axis, 1: across it
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 0},
      {{-1, 0, 0}, {0, -1, 0}, 0},
      {{0, 1, 0}, {1, 0, 0}, 1},
      {{0, -1, 0}, {-1, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    // u and v are read as the wanted directions and then overwritten with the frame, so the case
    // keeps the originals for comparison.
    t_vect3 u = c.refu, v = c.refv, n{};
    rect.FindRepereProjectionLocale(u, v, n);
    EXPECT_TRUE(Orthonormal(u, v, n));
    // Above 0.9 means within about 26 degrees and on the same side, which rules out a swapped or
    // reversed axis.
    EXPECT_GT(Dot(u, c.refu), 0.9f);
    EXPECT_GT(Dot(v, c.refv), 0.9f);
    // The sign depends on the case: n is u × v, so u = y with v = x gives -z, while u = x with v =
    // y gives +z.
    EXPECT_NEAR(std::fabs(n[2]), 1, 1e-5);
    t_vect3 uv;
    produit_vectoriel_3d(u, v, uv);
    EXPECT_TRUE(VectNear(n, uv, 1e-6));
  }
}

TEST(Polygone3dRepereLocal, SmallContoursLeaveTheAxesAlone) {
  // n starts at a value no frame could have, so the last check shows that the call wrote nothing
  // to it.
  t_vect3 u{1, 0, 0}, v{0, 1, 0}, n{7, 7, 7};
  Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}).FindRepereProjectionLocale(u, v, n);
  EXPECT_EQ(u, (t_vect3{1, 0, 0}));
  EXPECT_EQ(v, (t_vect3{0, 1, 0}));
  EXPECT_EQ(n, (t_vect3{7, 7, 7}));
}

}  // namespace
