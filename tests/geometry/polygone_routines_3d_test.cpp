// Plain routines on 3D polylines: crossings seen from above, simplification,
// resampling, blends, plane distances and projections, the segment and the 2D circle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "polygon_fixtures.h"

namespace {

constexpr double kTolRoutines3d = 1e-5;

// ---- intersections_droite_poly3d_xy

// A square outline of side 2 whose height rises from 0 at x = 0 to 2 at x = 2.
t_polygone_3d RisingSquare() { return Poly3({{0, 0, 0}, {2, 0, 2}, {2, 2, 2}, {0, 2, 0}, {0, 0, 0}}); }

TEST(IntersectionsDroitePoly3dXy, GivesTwoCrossingsOrderedAlongTheDirectionWithInterpolatedHeight) {
  const t_polygone_3d poly = RisingSquare();
  struct Case {
    t_vect2 D, P;
    t_vect3 first, second;
  };
  const Case cases[] = {
      // Horizontal line y = 0.5: crosses the right side, then the left side, in segment order.
      {{1, 0}, {1, 0.5f}, {0, 0.5f, 0}, {2, 0.5f, 2}},
      {{-1, 0}, {1, 0.5f}, {2, 0.5f, 2}, {0, 0.5f, 0}},
      // Vertical line x = 0.5: the bottom side (z 0.5), then the top side.
      {{0, 1}, {0.5f, 1}, {0.5f, 0, 0.5f}, {0.5f, 2, 0.5f}},
      {{0, -3}, {0.5f, 1}, {0.5f, 2, 0.5f}, {0.5f, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    t_vect3 X1{9, 9, 9}, X2{9, 9, 9};
    EXPECT_EQ(intersections_droite_poly3d_xy(poly, c.D, c.P, X1, X2), 2);
    EXPECT_TRUE(VectNear(X1, c.first, kTolRoutines3d)) << c.D[0] << "," << c.D[1];
    EXPECT_TRUE(VectNear(X2, c.second, kTolRoutines3d)) << c.D[0] << "," << c.D[1];
  }
}

TEST(IntersectionsDroitePoly3dXy, SkipsTheRepeatOfACrossingAtAVertex) {
  // The line x + y = 2 meets segment 0 at its end (2, 0), segment 1 again at its start,
  // then segment 2 at (0, 2); along (1, −1) the crossing at (0, 2) comes first.
  const t_polygone_3d poly = RisingSquare();
  t_vect3 X1{9, 9, 9}, X2{9, 9, 9};
  EXPECT_EQ(intersections_droite_poly3d_xy(poly, {1, -1}, {1, 1}, X1, X2), 2);
  EXPECT_TRUE(VectNear(X1, {0, 2, 0}, kTolRoutines3d));
  EXPECT_TRUE(VectNear(X2, {2, 0, 2}, kTolRoutines3d));
}

TEST(IntersectionsDroitePoly3dXy, FewerCrossingsLeaveTheUnreachedOutputsAlone) {
  // An open polyline crossed once.
  const t_polygone_3d once = Poly3({{0, 0, 1}, {2, 0, 3}});
  t_vect3 X1{9, 9, 9}, X2{7, 7, 7};
  EXPECT_EQ(intersections_droite_poly3d_xy(once, {0, 1}, {1, 5}, X1, X2), 1);
  EXPECT_TRUE(VectNear(X1, {1, 0, 2}, kTolRoutines3d));
  EXPECT_EQ(X2, (t_vect3{7, 7, 7}));
  // A line that misses, and a vertical segment (a point seen from above).
  X1 = {9, 9, 9};
  EXPECT_EQ(intersections_droite_poly3d_xy(RisingSquare(), {1, 0}, {0, 5}, X1, X2), 0);
  EXPECT_EQ(intersections_droite_poly3d_xy(Poly3({{1, 1, 0}, {1, 1, 5}}), {1, 0}, {0, 1}, X1, X2), 0);
  EXPECT_EQ(X1, (t_vect3{9, 9, 9}));
  EXPECT_EQ(X2, (t_vect3{7, 7, 7}));
}

// ---- DouglasPeuckerPoly3d

TEST(DouglasPeuckerPoly3d, StraightPolylineKeepsItsEnds) {
  t_polygone_3d ligne;
  for (int i = 0; i < 10; ++i) ligne.ajouter({float(i), 2 * float(i), 0});
  t_polygone_3d dest = Poly3({{7, 7, 7}});
  t_liste_indice indices;
  indices.ajouter(42);
  EXPECT_EQ(DouglasPeuckerPoly3d(ligne, dest, &indices, 0.01f, 0.1f, true), 2);
  EXPECT_EQ(PointsOf(dest), (std::vector<t_vect3>{{0, 0, 0}, {9, 18, 0}}));
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 9}));
}

TEST(DouglasPeuckerPoly3d, KeptCornerDoesNotSplitTheRanges) {
  // Every point lies within 0.1 of the chord; point 2 turns 0.51 rad, its neighbours
  // 0.25 and 0.41. Had the corner split the ranges, points 1 and 3 would lie farther than
  // 0.1 from the new chords and stay too.
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {1, -0.08f, 0}, {2, 0.09f, 0}, {2.5f, -0.09f, 0}, {4, 0, 0}});
  t_polygone_3d dest;
  t_liste_indice indices;
  EXPECT_EQ(DouglasPeuckerPoly3d(poly, dest, &indices, 0.1f, 0.45f, false), 2);
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 4}));
  EXPECT_EQ(DouglasPeuckerPoly3d(poly, dest, &indices, 0.1f, 0.45f, true), 3);
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 2, 4}));
  EXPECT_EQ(dest.get_element(1), (t_vect3{2, 0.09f, 0}));
  // A far point still splits: the lower threshold keeps everything.
  EXPECT_EQ(DouglasPeuckerPoly3d(poly, dest, nullptr, 0.01f, 0.45f, true), 5);
}

TEST(DouglasPeuckerPoly3d, TwoPointsAreCopiedWithResultZero) {
  const t_polygone_3d deux = Poly3({{0, 0, 0}, {1, 1, 1}});
  t_polygone_3d dest;
  t_liste_indice indices;
  EXPECT_EQ(DouglasPeuckerPoly3d(deux, dest, &indices, 1, 0, true), 0);
  EXPECT_EQ(PointsOf(dest), PointsOf(deux));
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 1}));
}

TEST(DouglasPeuckerPoly3d, ReducesAPolylineIntoItself) {
  t_polygone_3d poly = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  EXPECT_EQ(DouglasPeuckerPoly3d(poly, poly, nullptr, 0.01f, 0, false), 3);
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect3>{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
}

// ---- Resampling

// Two legs of length 10 at a right angle, 21 points one apart, the corner at index 10.
t_polygone_3d LegsL() {
  t_polygone_3d poly;
  for (int i = 0; i <= 10; ++i) poly.ajouter({float(i), 0, 0});
  for (int i = 1; i <= 10; ++i) poly.ajouter({10, float(i), 0});
  return poly;
}

TEST(ReEchantillonnerPoly3dAvecCoins, KeepsTheCornerAndSharesThePointsByLength) {
  t_polygone_3d poly = LegsL();
  ReEchantillonnerPoly3dAvecCoins(poly, 11, false, 0.5f);
  const std::vector<t_vect3> expected{{0, 0, 0}, {2, 0, 0},  {4, 0, 0},  {6, 0, 0},  {8, 0, 0},  {10, 0, 0},
                                      {10, 2, 0}, {10, 4, 0}, {10, 6, 0}, {10, 8, 0}, {10, 10, 0}};
  ASSERT_EQ(poly.Count(), 11);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(VectNear(poly.Items()[i], expected[i], kTolRoutines3d)) << i;
}

TEST(ReEchantillonnerPoly3dAvecCoins, DoublesTheThresholdUntilTheCornersFit) {
  // A square walked twice round: every inner point is a corner of a quarter turn.
  const t_polygone_3d tours =
      Poly3({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0.5f, 0}, {3.5f, 0.5f, 0}, {3.5f, 3.5f, 0},
             {0.5f, 3.5f, 0}, {0.5f, 1, 0}});
  for (float seuil : {0.5f, 0.0f, -1.0f}) {
    t_polygone_3d poly(tours);
    ReEchantillonnerPoly3dAvecCoins(poly, 4, false, seuil);
    ASSERT_EQ(poly.Count(), 4) << seuil;
    EXPECT_EQ(poly.premier(), tours.premier());
    EXPECT_EQ(poly.dernier(), tours.dernier());
  }
  // With room for them the corners stay.
  t_polygone_3d poly(tours);
  ReEchantillonnerPoly3dAvecCoins(poly, 12, false, 0.5f);
  ASSERT_EQ(poly.Count(), 12);
  for (int i : {1, 2, 3}) EXPECT_NE(std::find(poly.Items().begin(), poly.Items().end(), tours.Items()[size_t(i)]),
                                    poly.Items().end())
                              << i;
}

TEST(ReEchantillonnerPoly3dAvecCoins, DegeneratePolylinesRepeatTheirFirstPoint) {
  t_polygone_3d un = Poly3({{1, 2, 3}});
  ReEchantillonnerPoly3dAvecCoins(un, 3, false, 0.5f);
  EXPECT_EQ(PointsOf(un), (std::vector<t_vect3>(3, {1, 2, 3})));
  t_polygone_3d confondus = Poly3({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
  ReEchantillonnerPoly3dAvecCoins(confondus, 4, true, 0.5f);
  EXPECT_EQ(PointsOf(confondus), (std::vector<t_vect3>(4, {1, 2, 3})));
  t_polygone_3d vide;
  ReEchantillonnerPoly3dAvecCoins(vide, 4, false, 0.5f);
  EXPECT_EQ(vide.Count(), 0);
}

TEST(ReEchantillonnerPoly3dNbPoints, SpacesThePointsEvenlyBetweenTheEnds) {
  t_polygone_3d poly = LegsL();
  ReEchantillonnerPoly3dNbPoints(poly, 2);
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect3>{{0, 0, 0}, {10, 10, 0}}));

  t_polygone_3d cinq = LegsL();
  ReEchantillonnerPoly3dNbPoints(cinq, 5);
  const std::vector<t_vect3> expected{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 10, 0}};
  ASSERT_EQ(cinq.Count(), 5);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(VectNear(cinq.Items()[i], expected[i], kTolRoutines3d)) << i;

  t_polygone_3d un = Poly3({{1, 2, 3}});
  ReEchantillonnerPoly3dNbPoints(un, 3);
  EXPECT_EQ(PointsOf(un), (std::vector<t_vect3>(3, {1, 2, 3})));
  t_polygone_3d confondus = Poly3({{1, 2, 3}, {1, 2, 3}});
  ReEchantillonnerPoly3dNbPoints(confondus, 4);
  EXPECT_EQ(PointsOf(confondus), (std::vector<t_vect3>(4, {1, 2, 3})));
}

// ---- TransitionProgressivePoly3d

TEST(TransitionProgressivePoly3d, RunsFromOnePolylineToTheOther) {
  const t_polygone_3d A = Poly3({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  const t_polygone_3d B = Poly3({{0, 10, 0}, {10, 10, 4}});
  auto aller = TransitionProgressivePoly3d(A, B, true);
  ASSERT_EQ(aller->Count(), 3);
  EXPECT_TRUE(VectNear(aller->get_element(0), A.premier(), kTolRoutines3d));
  EXPECT_TRUE(VectNear(aller->get_element(1), {5, 5, 1}, kTolRoutines3d));
  EXPECT_TRUE(VectNear(aller->get_element(2), B.dernier(), kTolRoutines3d));

  auto retour = TransitionProgressivePoly3d(A, B, false);
  ASSERT_EQ(retour->Count(), 3);
  EXPECT_TRUE(VectNear(retour->get_element(0), B.premier(), kTolRoutines3d));
  EXPECT_TRUE(VectNear(retour->get_element(1), {5, 5, 1}, kTolRoutines3d));
  EXPECT_TRUE(VectNear(retour->get_element(2), A.dernier(), kTolRoutines3d));

  // polyA of zero length stays on its start until its last point.
  auto point = TransitionProgressivePoly3d(Poly3({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), B, true);
  for (const t_vect3& p : point->Items()) EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
  EXPECT_TRUE(VectNear(point->get_element(1), {0, 0, 0}, kTolRoutines3d));
  EXPECT_TRUE(VectNear(point->dernier(), B.dernier(), kTolRoutines3d));
}

// ---- Planes

TEST(DistancesExtremesPointsPlan, ExtendsTheCallersExtremesAndKeepsTheFirstOnTies) {
  t_liste_vect3 points;
  for (const t_vect3& p : {t_vect3{0, 0, 1}, {9, 9, 1}, {0, 0, -2}, {5, 5, -2}, {1, 1, 0.5f}}) points.ajouter(p);
  t_vect3 ptMin{}, ptMax{};
  float distMin = 1e10f, distMax = -1e10f;
  // The plane z = 0.5 written with a normal of length 2.
  DistancesExtremesPointsPlan(points, ptMin, ptMax, 0, 0, 2, -1, distMin, distMax);
  EXPECT_FLOAT_EQ(distMin, -2.5f);
  EXPECT_FLOAT_EQ(distMax, 0.5f);
  EXPECT_EQ(ptMin, (t_vect3{0, 0, -2}));
  EXPECT_EQ(ptMax, (t_vect3{0, 0, 1}));
  // Outputs already beyond the points stay.
  distMin = -10;
  DistancesExtremesPointsPlan(points, ptMin, ptMax, 0, 0, 2, -1, distMin, distMax);
  EXPECT_EQ(distMin, -10);
}

TEST(ProjeterPoly3dSurPlan2d, GivesPlaneCoordinatesAlongUAndV) {
  const t_vect3 P0{1, 1, 1}, U{0, 1, 0}, V{-1, 0, 0}, N{0, 0, 1};
  const t_polygone_3d poly = Poly3({{3, 2, 7}, {1, 1, -4}});
  auto plan = ProjeterPoly3dSurPlan2d(poly, P0, U, V, N);
  EXPECT_EQ(PointsOf(*plan), (std::vector<t_vect2>{{1, -2}, {0, 0}}));
  // The list form appends.
  t_liste_vect2 liste;
  liste.ajouter({9, 9});
  ProjeterListeVect3SurPlan2d(P0, U, V, N, poly, liste);
  EXPECT_EQ(liste.Items(), (std::vector<t_vect2>{{9, 9}, {1, -2}, {0, 0}}));
}

TEST(CreerPolySegment3d, HoldsTheTwoPoints) {
  EXPECT_EQ(PointsOf(*CreerPolySegment3d({1, 2, 3}, {4, 5, 6})), (std::vector<t_vect3>{{1, 2, 3}, {4, 5, 6}}));
}

TEST(Cercle2dCentrePoint, IsClosedWith361PointsCounterclockwise) {
  const t_vect2 C{1, 1}, S{3, 1};
  auto cercle = Cercle2dCentrePoint(C, S);
  ASSERT_EQ(cercle->Count(), 361);
  EXPECT_EQ(cercle->premier(), S);
  EXPECT_EQ(cercle->dernier(), S);
  for (const t_vect2& p : cercle->Items()) EXPECT_NEAR(distance_2d(p, C), 2, kTolRoutines3d);
  EXPECT_TRUE(VectNear(cercle->get_element(90), {1, 3}, kTolRoutines3d));
}

}  // namespace
