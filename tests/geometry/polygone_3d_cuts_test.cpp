// The 3D polygon: plane crossings, cleaning, fragments, limits, moves, the box and the
// projection into 2D.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/ke_math.h"
#include "platform/exceptions.h"
#include "polygon_fixtures.h"

namespace {

// Applies to coordinates the polygon computes in float. Where points are copied or picked by
// index, the tests compare whole lists with EXPECT_EQ instead.
constexpr double kTol3dCuts = 1e-5;
constexpr float kPi3dCuts = std::numbers::pi_v<float>;

::testing::AssertionResult PointsNear(const t_liste_vect3& list, const std::vector<t_vect3>& expected, double tol) {
  // The counts are compared first, because the loop below reads both lists with the same index.
  if (list.Count() != int32_t(expected.size()))
    return ::testing::AssertionFailure() << list.Count() << " points, expected " << expected.size();
  for (size_t i = 0; i < expected.size(); ++i) {
    auto near = VectNear(list.Items()[i], expected[i], tol);
    // Handing back the failed result keeps VectNear's own message and adds which point was off.
    if (!near) return near << " at point " << i;
  }
  return ::testing::AssertionSuccess();
}

// The square of side 2 with the middles of its sides: 9 points, closed.
t_polygone_3d ClosedSquareWithMiddles() {
  // The fragment tests rely on these indices: corners are 0, 2, 4 and 6, middles are 1, 3, 5 and
  // 7, and point 8 repeats point 0.
  return Poly3({{0, 0, 0},
                {1, 0, 0},
                {2, 0, 0},
                {2, 1, 0},
                {2, 2, 0},
                {1, 2, 0},
                {0, 2, 0},
                {0, 1, 0},
                {0, 0, 0}});
}

// ---- Plane crossings

TEST(Polygone3dPlanes, ClosedContourCutThroughItsMiddle) {
  const t_polygone_3d square = ClosedSquare3();
  t_res_idpoly3d res;
  // This is the plane y = 1. The last argument caps how many crossings are collected, and two are
  // enough for this contour.
  square.IntersectionPlanPointNormale({1, 1, 0}, {0, 1, 0}, res, 2);
  EXPECT_EQ(res.nombre, 2);
  EXPECT_TRUE(res.inter_Ok);
  // Found on segment 1 first, then ordered along x.
  EXPECT_TRUE(VectNear(res.point[0], {0, 1, 0}, kTol3dCuts));
  // indice names the segment by its starting point, so it moves together with its point when the
  // two results are ordered: 3 is the left side, 1 the right side.
  EXPECT_EQ(res.indice[0], 3);
  EXPECT_TRUE(VectNear(res.point[1], {2, 1, 0}, kTol3dCuts));
  EXPECT_EQ(res.indice[1], 1);
  EXPECT_EQ(res.position, 0);
}

TEST(Polygone3dPlanes, CrossingAtAVertexCountsOnce) {
  // The plane x = 1 passes through the vertex (1, 2, 0) shared by segments 0 and 1.
  const t_polygone_3d diamond = Poly3({{2, 1, 0}, {1, 2, 0}, {0, 1, 0}, {1, 0, 0}, {2, 1, 0}});
  // Both (1, 2, 0) and (1, 0, 0) end one segment and start the next, so four segment ends lie on
  // the plane while two points are expected. Each vertex is credited to the earlier of its
  // segments, 0 and 2.
  t_res_idpoly3d res;
  diamond.IntersectionPlanPointNormale({1, 0, 0}, {1, 0, 0}, res, 2);
  EXPECT_EQ(res.nombre, 2);
  EXPECT_TRUE(res.inter_Ok);
  EXPECT_TRUE(VectNear(res.point[0], {1, 2, 0}, kTol3dCuts));
  EXPECT_EQ(res.indice[0], 0);
  EXPECT_TRUE(VectNear(res.point[1], {1, 0, 0}, kTol3dCuts));
  EXPECT_EQ(res.indice[1], 2);
}

TEST(Polygone3dPlanes, MaximumAndNearParallelSegments) {
  t_res_idpoly3d res;
  // With a maximum of 1 the crossing on segment 1 is kept and the one on segment 3 is dropped.
  // inter_Ok is expected to be true only when two points were found.
  ClosedSquare3().IntersectionPlanPointNormale({1, 1, 0}, {0, 1, 0}, res, 1);
  EXPECT_EQ(res.nombre, 1);
  EXPECT_FALSE(res.inter_Ok);
  EXPECT_TRUE(VectNear(res.point[0], {2, 1, 0}, kTol3dCuts));
  EXPECT_EQ(res.indice[0], 1);

  // The plane z = 0 against segments that rise by 8e-6 and by 2e-5.
  Poly3({{0, 0, -4e-6f}, {1, 0, 4e-6f}}).IntersectionPlanEquation({1, 0, 0}, res, 0, 0, 1, 0, 2);
  EXPECT_EQ(res.nombre, 0);
  EXPECT_FALSE(res.inter_Ok);
  // The ends lie equally far on either side of the plane, so the crossing falls at x = 0.5. The
  // segment above also has its ends on opposite sides, but its smaller rise makes it count as
  // parallel.
  Poly3({{0, 0, -1e-5f}, {1, 0, 1e-5f}}).IntersectionPlanEquation({1, 0, 0}, res, 0, 0, 1, 0, 2);
  EXPECT_EQ(res.nombre, 1);
  EXPECT_TRUE(VectNear(res.point[0], {0.5f, 0, 0}, kTol3dCuts));

  // A plane beside the polyline.
  Steps3().IntersectionPlanPointNormale({9, 0, 0}, {1, 0, 0}, res, 2);
  // res still holds one crossing from the call before, so this also checks that nombre is set
  // afresh by each call.
  EXPECT_EQ(res.nombre, 0);
}

TEST(Polygone3dPlanes, TwoVectorPlaneOrdersAlongU) {
  // Spanned by U and z: the plane y = 1.
  t_res_idpoly3d res;
  // Results come in increasing order along U, measured from the given point. With U = (−1, 0, 0),
  // the point (2, 1, 0) lies at −1 and (0, 1, 0) at +1, so the right side comes first. Reversing U
  // below describes the same plane but swaps the two.
  ClosedSquare3().IntersectionPlanPointDeuxVecteurs({1, 1, 0}, {-1, 0, 0}, {0, 0, 1}, res, 2);
  ASSERT_EQ(res.nombre, 2);
  EXPECT_TRUE(VectNear(res.point[0], {2, 1, 0}, kTol3dCuts));
  EXPECT_EQ(res.indice[0], 1);
  ClosedSquare3().IntersectionPlanPointDeuxVecteurs({1, 1, 0}, {1, 0, 0}, {0, 0, 1}, res, 2);
  ASSERT_EQ(res.nombre, 2);
  EXPECT_TRUE(VectNear(res.point[0], {0, 1, 0}, kTol3dCuts));
  EXPECT_EQ(res.indice[0], 3);
}

TEST(Polygone3dPlanes, CyclicRanges) {
  struct Case {
    // The range goes from a to b with both ends inside, and c is the index being asked about. When
    // a is greater than b the range wraps: from 4 to 1, the indices 5 and 0 are inside and 2 is
    // outside.
    int32_t a, b, c;
    bool outside;
  } cases[] = {
      {1, 4, 2, false}, {1, 4, 1, true},  {1, 4, 4, true},  {1, 4, 5, true},  {4, 1, 5, false},
      {4, 1, 4, false}, {4, 1, 1, false}, {4, 1, 0, false}, {4, 1, 2, true},  {3, 3, 3, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IndiceHorsPlageCyclique(c.a, c.b, c.c), c.outside) << c.a << " " << c.b << " " << c.c;
}

// ---- Cleaning

TEST(Polygone3dCleaning, ConsecutiveRepeatsKeepTheLastPoint) {
  // lastB and lastA lie 1e-6 from B and A, near enough to count as repeats. The labels in assoc
  // then tell which point of a pair survived.
  const t_vect3 A{0, 0, 0}, B{1, 0, 0}, lastB{1, 0, 1e-6f}, lastA{0, 1e-6f, 0};
  t_polygone_3d poly = Poly3({A, B, lastB});
  std::vector<int> assoc{10, 11, 12};
  poly.retirer_doublons(true, &assoc);
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect3>{A, lastB}));
  // Label 11 is gone and 12 remains: at the end of the list it is the point before the last that
  // is removed, so the polyline keeps its exact end.
  EXPECT_EQ(assoc, (std::vector<int>{10, 12}));

  poly.transfererFrom(Poly3({A, lastA}));
  assoc = {20, 21};
  // Two points that coincide shrink to one, and it is again the last one that stays.
  poly.retirer_doublons(true, &assoc);
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect3>{lastA}));
  EXPECT_EQ(assoc, (std::vector<int>{21}));

  // Inner repeats go with the later point; an associated list of pointers loses references only.
  poly.transfererFrom(Poly3({A, B, B, B, {2, 0, 0}}));
  // The objects live on the stack, so the call must take entries out of the vector without
  // deleting what they point to.
  int objects[5] = {};
  std::vector<int*> pointers{&objects[0], &objects[1], &objects[2], &objects[3], &objects[4]};
  poly.retirer_doublons(true, &pointers);
  // Away from the end the rule is the reverse: the first B stays, and points 2 and 3 go along with
  // their pointers.
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect3>{A, B, {2, 0, 0}}));
  EXPECT_EQ(pointers, (std::vector<int*>{&objects[0], &objects[1], &objects[4]}));

  // Without an associated list, and with one too short.
  poly.transfererFrom(Poly3({A, A, B}));
  poly.retirer_doublons(true, nullptr);
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect3>{A, B}));
  poly.transfererFrom(Poly3({A, A, B}));
  std::vector<int> shortList;
  // The repeat at index 1 has no entry to remove in an empty list, so the call throws. The state
  // of poly after the throw is not checked.
  EXPECT_THROW(poly.retirer_doublons(true, &shortList), EListError);
}

TEST(Polygone3dCleaning, AllPairsFromTheSecondPoint) {
  const t_vect3 A{0, 0, 0}, B{1, 0, 0}, C{1, 1, 0}, D{0, 1, 0};
  t_polygone_3d closed = Poly3({A, B, C, A});
  // With false, points that are not neighbours are compared too, but the first point is left out
  // of the comparison. That is why the closing A survives and the contour stays closed.
  closed.retirer_doublons(false);
  EXPECT_EQ(PointsOf(closed), (std::vector<t_vect3>{A, B, C, A}));

  t_polygone_3d poly = Poly3({A, B, C, B, D, B});
  std::vector<int32_t> removed;
  poly.retirer_doublons(false, [&](int32_t i) { removed.push_back(i); });
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect3>{A, B, C, D}));
  // Indices are reported from the highest down, so removing 5 does not shift 3. A callback can
  // therefore erase the same positions from a parallel list as they arrive.
  EXPECT_EQ(removed, (std::vector<int32_t>{5, 3}));
}

TEST(Polygone3dCleaning, SquaredThresholdForConsecutivePoints) {
  t_polygone_3d poly = Poly3({{0, 0, 0}, {0.5f, 0, 0}, {2, 0, 0}, {2.1f, 0, 0}});
  // 0.25 < 0.3 goes; 0.01 < 0.3 at the end takes the point before the last.
  poly.retirer_doublons_consecutifs_seuilCarre(0.3f);
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect3>{{0, 0, 0}, {2.1f, 0, 0}}));
  t_polygone_3d kept = Poly3({{0, 0, 0}, {0.5f, 0, 0}, {2, 0, 0}});
  // 0.5² is exactly 0.25 in float, and a point goes only when its squared distance is below the
  // threshold, so equality keeps it.
  kept.retirer_doublons_consecutifs_seuilCarre(0.25f);
  EXPECT_EQ(kept.Count(), 3);
}

TEST(Polygone3dCleaning, SpikesAreRemovedAndThePointBeforeRechecked) {
  // Turning back at B.
  t_polygone_3d poly = Poly3({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  poly.retirer_pointes(0.1f);
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));

  // Once (3, 0, 0) is gone, (2, 0, 0) turns back in its turn.
  poly.transfererFrom(Poly3({{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  // At (3, 0, 0) the path reverses, and removing that point makes it reverse at (2, 0, 0). A pass
  // that only moved forward would leave this second spike in place.
  poly.retirer_pointes(0.1f);
  EXPECT_EQ(PointsOf(poly), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));

  // A sharp turn that is not a half turn stays.
  poly.transfererFrom(Poly3({{0, 0, 0}, {2, 0, 0}, {0, 0.5f, 0}}));
  // The path arrives along (2, 0) and leaves along (−2, 0.5), which misses a half turn by
  // atan(0.25), about 0.245 radians. That is too much for a tolerance of 0.1 and within one of
  // 0.3, which removes the point below.
  poly.retirer_pointes(0.1f);
  EXPECT_EQ(poly.Count(), 3);
  poly.retirer_pointes(0.3f);
  EXPECT_EQ(poly.Count(), 2);
}

// ---- Fragments

TEST(Polygone3dFragments, ByIndexRunsThroughTheClosingPoint) {
  t_polygone_3d eight;
  for (int i = 0; i < 7; ++i) eight.ajouter({float(i), 0, 0});
  eight.fermer();
  ASSERT_EQ(eight.Count(), 8);
  // x equals the index for points 0 to 6, and the closing point 7 shows up as 0, so the lists
  // below read almost like lists of indices.
  auto xs = [](const t_polygone_3d& p) {
    std::vector<float> out;
    for (const auto& v : p.Items()) out.push_back(v[0]);
    return out;
  };
  // Going from 5 to 2 passes the join, where points 7 and 0 coincide, and the shared position
  // appears once.
  EXPECT_EQ(xs(*eight.fragment3d(5, 2)), (std::vector<float>{5, 6, 0, 1, 2}));
  EXPECT_EQ(xs(*eight.fragment3d(2, 5)), (std::vector<float>{2, 3, 4, 5}));
  // Starting on the closing point is the same as starting on the first, so no doubled 0 opens the
  // fragment.
  EXPECT_EQ(xs(*eight.fragment3d(7, 2)), (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(xs(*eight.fragment3d(3, 3)), (std::vector<float>{3}));
  EXPECT_THROW(eight.fragment3d(9, 2), EListError);
  EXPECT_THROW(eight.fragment3d(2, -1), EListError);
}

TEST(Polygone3dFragments, AngleThresholdWidensToCorners) {
  const t_polygone_3d square = ClosedSquareWithMiddles();
  // Turn angles do not exceed π, so a threshold of 4 radians is out of reach and the ends stay
  // where they were asked for.
  for (auto ends : {std::pair{1, 3}, std::pair{5, 1}, std::pair{8, 2}})
    EXPECT_EQ(PointsOf(*square.fragmentAvecSeuilAngle(ends.first, ends.second, 4)),
              PointsOf(*square.fragment3d(ends.first, ends.second)))
        << ends.first << " " << ends.second;
  // The path turns by 0 at the middles and by π/2, about 1.57, at the corners. With a threshold of
  // 0.5 the start moves back from 1 to corner 0 and the end moves on from 3 to corner 4.
  EXPECT_EQ(PointsOf(*square.fragmentAvecSeuilAngle(1, 3, 0.5f)), PointsOf(*square.fragment3d(0, 4)));
  EXPECT_EQ(PointsOf(*square.fragmentAvecSeuilAngle(5, 1, 0.5f)), PointsOf(*square.fragment3d(4, 2)));
  // An end on a corner stays there.
  EXPECT_EQ(PointsOf(*square.fragmentAvecSeuilAngle(2, 4, 0.5f)), PointsOf(*square.fragment3d(2, 4)));
}

TEST(Polygone3dFragments, BetweenNearestPoints) {
  // In the first case below, the end point is equally near to point 0 and to its repeat 8.
  // Choosing 8 gives the direct run from 4 to 8.
  const t_polygone_3d square = ClosedSquareWithMiddles();
  // Ending near the first point runs to the closing point.
  EXPECT_EQ(PointsOf(*square.fragmentPoint({2.1f, 2.1f, 0}, {0, -0.1f, 0})), PointsOf(*square.fragment3d(4, 8)));
  // Starting nearest to the last point of a contour not quite closed starts at the first.
  t_polygone_3d nearlyClosed = ClosedSquareWithMiddles();
  nearlyClosed.set_element(8, {0, 0.01f, 0});
  // (0, 0.02, 0) is 0.01 from the displaced last point and 0.02 from the first, yet the result
  // begins at point 0 and leaves the displaced point out.
  EXPECT_EQ(PointsOf(*nearlyClosed.fragmentPoint({0, 0.02f, 0}, {2, 0.1f, 0})),
            (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
}

TEST(Polygone3dFragments, FillAvoidsTheThirdPoint) {
  const t_polygone_3d square = ClosedSquareWithMiddles();
  const t_vect3 start{1.1f, -0.1f, 0}, end{1, 2.1f, 0};
  t_liste_vect3 way;
  // A point placed beforehand shows that the call appends to the list and does not clear it, which
  // is why way is emptied before each later case.
  way.ajouter({9, 9, 9});
  // The forward way passes (2, 1, 0): go backwards.
  square.FillPolyFragmentPoint(start, end, {2.1f, 1, 0}, way);
  // The two ends appear exactly as given and replace their nearest vertices 1 and 5. Only the
  // vertices strictly between are added, here 0, 7 and 6, with the closing point 8 passed over.
  EXPECT_EQ(PointsOf(way), (std::vector<t_vect3>{{9, 9, 9}, start, {0, 0, 0}, {0, 1, 0}, {0, 2, 0}, end}));
  way.vider();
  square.FillPolyFragmentPoint(start, end, {-0.1f, 1, 0}, way);
  EXPECT_EQ(PointsOf(way), (std::vector<t_vect3>{start, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, end}));
  // The closing point counts as the first.
  way.vider();
  square.FillPolyFragmentPoint({0, 0, 0}, {2, 0.1f, 0}, {0, 1, 0}, way);
  EXPECT_EQ(PointsOf(way), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {2, 0.1f, 0}}));
  // Both ends nearest to one vertex: nothing between.
  way.vider();
  square.FillPolyFragmentPoint({1, 0.1f, 0}, {1, -0.1f, 0}, {0, 1, 0}, way);
  EXPECT_EQ(PointsOf(way), (std::vector<t_vect3>{{1, 0.1f, 0}, {1, -0.1f, 0}}));
}

TEST(Polygone3dFragments, ByFractionsOfTheLength) {
  const t_polygone_3d steps = Steps3();
  EXPECT_EQ(PointsOf(*steps.fragmentPourcentage(0.25f, 0.75f, steps.longueur_dev())),
            (std::vector<t_vect3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  // Steps3 is 4 long, so the cuts fall at 0.4 and 2.4 and the vertices between them are kept. In
  // the case above the cuts land on vertices 1 and 3, which must not appear twice.
  EXPECT_TRUE(PointsNear(*steps.fragmentPourcentage(0.1f, 0.6f, steps.longueur_dev()),
                         {{0.4f, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2.4f, 0, 0}}, kTol3dCuts));
  // Both cuts, at 1.2 and 1.4, lie within one segment, so no vertex comes between them.
  EXPECT_TRUE(PointsNear(*steps.fragmentPourcentage(0.3f, 0.35f, steps.longueur_dev()),
                         {{1.2f, 0, 0}, {1.4f, 0, 0}}, kTol3dCuts));
  // A single point gives an empty fragment, not a copy of the point, even with a total length of
  // 0.
  EXPECT_EQ(Poly3({{1, 1, 1}}).fragmentPourcentage(0, 1, 0)->Count(), 0);
}

// ---- Limits and moves

TEST(Polygone3dLimits, LimiterALongueurDev) {
  struct Case {
    // Zero or a negative length keeps the first point, so the polygon never becomes empty here. A
    // length of 2 ends on a vertex without doubling it, and 10 exceeds the whole length of 4 and
    // changes nothing.
    float length;
    std::vector<t_vect3> expected;
  } cases[] = {
      {0, {{0, 0, 0}}},
      {-1, {{0, 0, 0}}},
      {1.5f, {{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}}},
      {2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
      {10, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}},
  };
  for (const auto& c : cases) {
    t_polygone_3d poly = Steps3();
    poly.LimiterALongueurDev(c.length);
    EXPECT_TRUE(PointsNear(poly, c.expected, kTol3dCuts)) << c.length;
  }
  t_polygone_3d single = Poly3({{1, 1, 1}});
  single.LimiterALongueurDev(0);
  EXPECT_EQ(single.Count(), 1);
}

TEST(Polygone3dLimits, ProlongerDe) {
  t_polygone_3d poly = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // The flags select the start, the end, and whether a new point is added. When the last one is
  // false, the existing end point is moved instead.
  poly.prolongerDe(1, true, true, true);
  EXPECT_TRUE(PointsNear(poly, {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}, kTol3dCuts));

  poly.transfererFrom(Poly3({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}));
  // A negative length pulls the ends inwards along their own segments: 0 becomes 1 and 4 becomes
  // 3.
  poly.prolongerDe(-1, true, true, false);
  EXPECT_TRUE(PointsNear(poly, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, kTol3dCuts));

  // The end only, from the start already moved.
  poly.transfererFrom(Poly3({{0, 0, 0}, {0, 0, 2}}));
  poly.prolongerDe(0.5f, true, false, false);
  poly.prolongerDe(0.5f, false, true, true);
  EXPECT_TRUE(PointsNear(poly, {{0, 0, -0.5f}, {0, 0, 2}, {0, 0, 2.5f}}, kTol3dCuts));

  t_polygone_3d single = Poly3({{1, 1, 1}});
  single.prolongerDe(1, true, true, true);
  // One point gives no direction to extend along, so nothing is added.
  EXPECT_EQ(single.Count(), 1);
}

TEST(Polygone3dMoves, RotateAndTranslate) {
  t_polygone_3d poly = Poly3({{1, 0, 0}, {0, 0, 3}});
  // Asked for before the rotation, so that the flag check further down concerns a polygon whose
  // barycentre has already been worked out.
  poly.BaryCentre();
  poly.rotate(kPi3dCuts / 2, {0, 0, 2});  // the axis need not be unit
  // The turn is about an axis through the origin, so (0, 0, 3), which lies on that axis, does not
  // move.
  EXPECT_TRUE(PointsNear(poly, {{0, 1, 0}, {0, 0, 3}}, kTol3dCuts));
  EXPECT_FALSE(poly.f_Barycentre_ok);
  poly.translate({1, 2, 3});
  EXPECT_TRUE(PointsNear(poly, {{1, 3, 3}, {1, 2, 6}}, kTol3dCuts));
}

TEST(Polygone3dMoves, GetCadre) {
  t_vect3 lo{7, 7, 7}, hi{7, 7, 7};
  Poly3({}).GetCadre(lo, hi, true);
  // The box of an empty polygon is inside out, with lo above hi, so that growing it by a first
  // point sets both corners. Callers must not read it as a real extent.
  EXPECT_EQ(lo, (t_vect3{1e10f, 1e10f, 1e10f}));
  EXPECT_EQ(hi, (t_vect3{-1e10f, -1e10f, -1e10f}));

  const t_polygone_3d poly = Poly3({{1, -2, 3}, {-1, 5, 0}, {0, 0, 4}});
  poly.GetCadre(lo, hi, true);
  EXPECT_EQ(lo, (t_vect3{-1, -2, 0}));
  EXPECT_EQ(hi, (t_vect3{1, 5, 4}));

  // Without reset the incoming box grows, and an empty polygon leaves it.
  lo = {0, -5, 2};
  hi = {0.5f, 0, 2};
  poly.GetCadre(lo, hi, false);
  // Only y = −5 survives from the incoming box, because the points go no lower than −2. The other
  // two minima come from the polygon.
  EXPECT_EQ(lo, (t_vect3{-1, -5, 0}));
  EXPECT_EQ(hi, (t_vect3{1, 5, 4}));
  Poly3({}).GetCadre(lo, hi, false);
  EXPECT_EQ(lo, (t_vect3{-1, -5, 0}));
}

TEST(Polygone3dMoves, ProjectionIntoPlaneAxes) {
  const t_polygone_3d poly = Poly3({{1, 2, 2}, {-3, 0.5f, 2}, {4, 4, 5}});
  // The plane lies at z = 2 with its normal along z, so the projection drops the height: (4, 4, 5)
  // becomes (4, 4).
  auto flat = poly.ProjetePoly_Ortho_Sur_Plan_Retourne2D({0, 0, 2}, {0, 0, 1}, {1, 0, 0});
  EXPECT_EQ(PointsOf(*flat), (std::vector<t_vect2>{{1, 2}, {-3, 0.5f}, {4, 4}}));
  // Axes along (0, 2, 0) and normal × it = (−1, 0, 0).
  flat = poly.ProjetePoly_Ortho_Sur_Plan_Retourne2D({0, 0, 2}, {0, 0, 1}, {0, 2, 0});
  // Relative to the origin of the plane the first point is (1, 2, 0), which gives 2 along y and −1
  // along −x. The axis passed in has length 2 and must be normalised, otherwise the first
  // coordinate would be 4.
  EXPECT_TRUE(VectNear(flat->get_element(0), {2, -1}, kTol3dCuts));
}

}  // namespace
