// The 2D polygon's resampling, Douglas–Peucker reduction, spike and crowded-end removal,
// chord tests, dimensionless frame and profile values.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_routines.h"
#include "polyline_processing_fixtures.h"

namespace {

// Checks how a polyline is respaced, thinned, cleaned, put in its chord's frame and measured as a
// section, on inputs small enough to work out by hand. Most of the methods change the polygon they
// are called on, so a test gives each call its own copy or a freshly built polygon;
// ReduireDouglasPeucker instead writes to a destination. The profile tests go through Values,
// which gathers the nine outputs of one call into a Profil. Computed coordinates are compared
// within this tolerance, while points that are merely kept or copied are compared with a tolerance
// of 0 or by equality.
constexpr double kTol2dDiscretisation = 1e-5;

// ---- Resampling

TEST(Polygone2dResampling, StepAndCountPlaceEvenPointsAndSettleTheEnd) {
  // The value is a number of segments or a step length, depending on byCount. A count of 4 over
  // length 8 gives five points 2 apart, and the vertex at 3 is lost. With step 3 over length 8, 2
  // remains after 6, more than 1.5, so the end is added; over length 7 only 1 remains, so 6 gives
  // way to 7.
  struct Case {
    const char* name;
    t_polygone_2d poly;
    bool byCount;
    float value;
    std::vector<float> xs;
  } cases[] = {
      {"length 8 by count 4", Poly({{0, 0}, {3, 0}, {8, 0}}), true, 4, {0, 2, 4, 6, 8}},
      {"length 8 by step 3: the end is farther than half a step", Poly({{0, 0}, {3, 0}, {8, 0}}), false, 3,
       {0, 3, 6, 8}},
      {"length 7 by step 3: the end replaces the last point", Poly({{0, 0}, {7, 0}}), false, 3, {0, 3, 7}},
      {"a step longer than the polyline keeps both ends", Poly({{0, 0}, {1, 0}, {2, 0}}), false, 10, {0, 2}},
      {"one point stays", Poly({{5, 0}}), false, 1, {5}},
  };
  for (auto& c : cases) {
    if (c.byCount)
      c.poly.discretiserSansTenirCompteDesCoins(int32_t(c.value));
    else
      c.poly.discretiserSansTenirCompteDesCoinsParPas(c.value);
    const std::vector<float> xs = Xs(c.poly);
    // Stops the test on a size mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(xs.size(), c.xs.size()) << c.name;
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], kTol2dDiscretisation) << c.name << " point " << i;
  }
}

// Three coincident points resampled into 3 segments must give 4 points: the requested count holds
// even when there is no length to divide.
TEST(Polygone2dResampling, ZeroLengthByCountSpreadsTheRequestedPoints) {
  t_polygone_2d poly = Poly({{1, 2}, {1, 2}, {1, 2}});
  poly.discretiserSansTenirCompteDesCoins(3);
  EXPECT_TRUE(PointsNear(poly, {{1, 2}, {1, 2}, {1, 2}, {1, 2}}, 0));
}

TEST(Polygone2dResampling, NonPositiveStepLeavesThePolygon) {
  // NaN is false in every ordered comparison, so a guard that only asked whether the step is <= 0
  // would let it through.
  for (float step : {0.0f, -1.0f, std::nanf("")}) {
    t_polygone_2d poly = Poly({{0, 0}, {4, 0}});
    poly.discretiserSansTenirCompteDesCoinsParPas(step);
    EXPECT_TRUE(PointsNear(poly, {{0, 0}, {4, 0}}, 0)) << step;
  }
}

TEST(Polygone2dResampling, LawGivesOneMorePointAndEndsOnTheInputsEnd) {
  t_polygone_2d poly = Poly({{0, 0}, {4, 0}, {4, 4}});
  t_liste_reels loi;
  for (float v : {0.25f, 0.25f, 0.25f, 0.25f}) loi.Ajouter(v);
  // The values are fractions of the total length, here 8, added up along the polyline: 0.25
  // advances 2 each time, and four values make five points.
  poly.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(loi);
  EXPECT_TRUE(PointsNear(poly, {{0, 0}, {2, 0}, {4, 0}, {4, 2}, {4, 4}}, kTol2dDiscretisation));

  // A law that falls short still ends exactly on the last point.
  t_polygone_2d shortLaw = Poly({{0, 0}, {4, 0}, {4, 4}});
  t_liste_reels partial;
  for (float v : {0.3f, 0.3f, 0.3f}) partial.Ajouter(v);
  // 0.3 of length 8 is 2.4: the first point is at x = 2.4, the second, 4.8 along, is 0.8 up the
  // second side. The third would stop at 7.2, that is (4, 3.2), but is put on the end (4, 4).
  shortLaw.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(partial);
  ASSERT_EQ(shortLaw.Count(), 4);
  EXPECT_TRUE(VectNear(shortLaw.get_element(1), {2.4f, 0}, kTol2dDiscretisation));
  EXPECT_TRUE(VectNear(shortLaw.get_element(2), {4, 0.8f}, kTol2dDiscretisation));
  EXPECT_EQ(shortLaw.get_element(3), (t_vect2{4, 4}));

  // A law beyond the length runs on along the last segment.
  t_polygone_2d beyond = Poly({{0, 0}, {2, 0}});
  t_liste_reels longLaw;
  for (float v : {1.0f, 0.5f}) longLaw.Ajouter(v);
  // The fractions add up to 1.5, or 3 along a polyline of length 2. The last point is still the
  // input's end, so (2, 0) comes out twice.
  beyond.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(longLaw);
  ASSERT_EQ(beyond.Count(), 3);
  EXPECT_TRUE(VectNear(beyond.get_element(1), {2, 0}, kTol2dDiscretisation));
  EXPECT_EQ(beyond.get_element(2), (t_vect2{2, 0}));
}

TEST(Polygone2dResampling, LawStartingWithANonPositiveValueLeavesThePolygon) {
  for (float first : {0.0f, -0.5f}) {
    t_polygone_2d poly = Poly({{0, 0}, {1, 0}, {2, 0}});
    t_liste_reels loi;
    loi.Ajouter(first);
    loi.Ajouter(0.5f);
    poly.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(loi);
    // Two law values would also have given three points, so the count alone proves nothing; the
    // middle point still standing at x = 1 does.
    EXPECT_TRUE(PointsNear(poly, {{0, 0}, {1, 0}, {2, 0}}, 0));
  }
}

TEST(Polygone2dResampling, SagittaSplitsTheLongestSegmentsFirst) {
  t_polygone_2d poly = Poly({{0, 0}, {4, 0}, {4, 1}});
  // From 2 segments to 4: the side of 4 is halved, then the first of the two equal halves is
  // halved again. The side of 1 is never the longest and stays whole.
  poly.discretiserSansTenirCompteDesCoinsMethodeFleche(4, false);
  EXPECT_TRUE(PointsNear(poly, {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {4, 1}}, kTol2dDiscretisation));
}

TEST(Polygone2dResampling, SagittaRemovesTheFlattestPointsWithTheirNeighboursRechecked) {
  for (bool relative : {false, true}) {
    t_polygone_2d poly = Poly({{0, 0}, {1, 0.01f}, {2, 0}, {3, 1}, {4, 0}});
    // Four segments become two, so two points go. (1, 0.01) is the flattest; after that (2, 0) is
    // measured against (0, 0) and (3, 1), about 0.63 off their chord, and goes before (3, 1),
    // which is 1 off its own.
    poly.discretiserSansTenirCompteDesCoinsMethodeFleche(2, relative);
    EXPECT_TRUE(PointsNear(poly, {{0, 0}, {3, 1}, {4, 0}}, 0)) << relative;
  }
  // A point between coincident neighbours is removed first with relative sagittas.
  t_polygone_2d folded = Poly({{0, 0}, {2, 0}, {3, 1}, {2, 0.0f}, {2, 5}});
  // Four segments become three, so just one point goes. The result holds (2, 0) twice in a row:
  // the neighbours left coincident are not merged.
  folded.discretiserSansTenirCompteDesCoinsMethodeFleche(3, true);
  EXPECT_TRUE(PointsNear(folded, {{0, 0}, {2, 0}, {2, 0}, {2, 5}}, 0));
}

// ---- Spikes and crowded ends

TEST(Polygone2dCleaning, RetirerPointesRemovesWhereThePolylineTurnsBack) {
  t_polygone_2d poly = Poly({{0, 0}, {1, 0}, {0.5f, 0.01f}, {2, 0}});
  // Both inner points are reversals at first. With (1, 0) gone, (0.5, 0.01) is only a shallow bend
  // between (0, 0) and (2, 0), so it stays; removing every point that was a reversal in the input
  // would lose it.
  EXPECT_TRUE(poly.retirerPointes(0.1f, false));
  EXPECT_TRUE(PointsNear(poly, {{0, 0}, {0.5f, 0.01f}, {2, 0}}, 0));

  // The result tells whether a point was removed: a gentle bend gives false, and so does a
  // polyline of two points, which has no inner point to test.
  t_polygone_2d smooth = Poly({{0, 0}, {1, 0.1f}, {2, 0}});
  EXPECT_FALSE(smooth.retirerPointes(0.1f, false));
  EXPECT_EQ(smooth.Count(), 3);
  EXPECT_FALSE(Poly({{0, 0}, {1, 0}}).retirerPointes(0.1f, false));
}

TEST(Polygone2dCleaning, RetirerPointesCanKeepANaturalSpike) {
  // A needle: its tip is the farthest point and turns like the outline round it.
  const t_polygone_2d needle = Poly({{0, 0}, {10, 0.1f}, {0, 0.2f}, {0, 0}});
  t_polygone_2d kept = needle;
  // Keeping the natural spike spares the tip only: (0, 0.2) still goes, which is why the call
  // returns true here as well.
  EXPECT_TRUE(kept.retirerPointes(0.1f, true));
  EXPECT_TRUE(PointsNear(kept, {{0, 0}, {10, 0.1f}, {0, 0}}, 0));
  t_polygone_2d removed = needle;
  // Without the option the tip goes too. The two ends remain although they coincide.
  EXPECT_TRUE(removed.retirerPointes(0.1f, false));
  EXPECT_TRUE(PointsNear(removed, {{0, 0}, {0, 0}}, 0));
}

TEST(Polygone2dCleaning, RetirerPointesPolyOuvertRechecksTheNeighboursOfARemovedReversal) {
  // Removing (5, 0) makes (4, 0) a reversal in its turn.
  t_polygone_2d poly = Poly({{0, 0}, {4, 0}, {5, 0}, {3, 0}, {6, 0}});
  // After (5, 0) goes, (4, 0) lies between (0, 0) and (3, 0), a reversal it was not before, and
  // goes as well. (3, 0) then lies on the straight way to (6, 0) and stays, so a single pass over
  // the original turns would not be enough.
  poly.retirerPointesPolyOuvert(0.1f);
  EXPECT_TRUE(PointsNear(poly, {{0, 0}, {3, 0}, {6, 0}}, 0));

  // A right angle is far from a reversal and stays.
  t_polygone_2d corner = Poly({{0, 0}, {1, 0}, {1, 1}});
  corner.retirerPointesPolyOuvert(0.1f);
  EXPECT_EQ(corner.Count(), 3);
}

// 0.25 and 8 are exact in binary, so the threshold is exactly 2, and the point at 6, exactly 2
// from the far end, tests the strict comparison rather than rounding.
TEST(Polygone2dCleaning, CrowdedEndPointsAreRemovedStrictly) {
  // Threshold 0.25 × chord 8 = 2: the point at 1.9 goes, the one at exactly 2 stays.
  t_polygone_2d poly = Poly({{0, 0}, {1.9f, 0}, {4, 0}, {6, 0}, {8, 0}});
  poly.RetirerPointsTropProchesLimites(0.25f);
  EXPECT_TRUE(PointsNear(poly, {{0, 0}, {4, 0}, {6, 0}, {8, 0}}, 0));
  t_polygone_2d three = Poly({{0, 0}, {0.1f, 0}, {8, 0}});
  three.RetirerPointsTropProchesLimites(0.25f);
  EXPECT_EQ(three.Count(), 2);  // point 1 goes, then only two points remain
  t_polygone_2d two = Poly({{0, 0}, {8, 0}});
  two.RetirerPointsTropProchesLimites(0.25f);
  EXPECT_EQ(two.Count(), 2);

  // Second method: each end segment against its neighbour.
  t_polygone_2d m2 = Poly({{0, 0}, {0.5f, 0}, {2.5f, 0}, {4.5f, 0}, {5.5f, 0}});
  // The first segment, 0.5, is below half of its neighbour's 2, so its inner point goes. The ends
  // themselves stay in place.
  m2.RetirerPointsTropProchesLimitesMethode2(0.5f);
  EXPECT_TRUE(PointsNear(m2, {{0, 0}, {2.5f, 0}, {4.5f, 0}, {5.5f, 0}}, 0));  // 1 is not below 0.5 × 2
  t_polygone_2d m2b = Poly({{0, 0}, {0.5f, 0}, {2.5f, 0}, {4.5f, 0}, {5.25f, 0}});
  // The last segment is now 0.75, below 0.5 × 2, so (4.5, 0) goes as well as (0.5, 0).
  m2b.RetirerPointsTropProchesLimitesMethode2(0.5f);
  EXPECT_TRUE(PointsNear(m2b, {{0, 0}, {2.5f, 0}, {5.25f, 0}}, 0));
  t_polygone_2d m2c = Poly({{0, 0}, {0.1f, 0}, {5, 0}});
  // 0.1 is far below 0.5 × 4.9, yet all three points stay: this method leaves so short a polyline
  // alone, whereas the first method cut one like it down to two points.
  m2c.RetirerPointsTropProchesLimitesMethode2(0.5f);
  EXPECT_EQ(m2c.Count(), 3);
}

// ---- Douglas–Peucker

TEST(Polygone2dDouglasPeucker, TwoPointsAreCopiedAndCountZero) {
  const t_polygone_2d poly = Poly({{0, 0}, {1, 1}});
  t_polygone_2d dest = Poly({{9, 9}});
  t_liste_indice indices;
  indices.ajouter(7);
  // The result is 0 although two points are written, so a caller must not read it as the size of
  // the destination in this case. Earlier contents of the destination and of the index list are
  // replaced.
  EXPECT_EQ(poly.ReduireDouglasPeucker(dest, false, &indices, nullptr, 0, 0.1f), 0);
  EXPECT_TRUE(PointsNear(dest, {{0, 0}, {1, 1}}, 0));
  ASSERT_EQ(indices.Count(), 2);
  EXPECT_EQ(indices.get_valeur(1), 1);
}

TEST(Polygone2dDouglasPeucker, KeepsEndsCornersForcedPointsAndFarPoints) {
  t_polygone_2d straight;
  for (int i = 0; i < 10; ++i) straight.Ajouter({float(i), 0});
  t_polygone_2d dest;
  t_liste_indice indices;
  // With more than two points the result is the number of points kept, the two ends included.
  EXPECT_EQ(straight.ReduireDouglasPeucker(dest, false, &indices, nullptr, 0, 0.01f), 2);
  EXPECT_TRUE(PointsNear(dest, {{0, 0}, {9, 0}}, 0));
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 9}));

  // A closed square with a point in the middle of each side: with a large distance
  // threshold only the corner option keeps its corners (turns measured with the closing
  // point skipped).
  const t_polygone_2d square =
      Poly({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}});
  EXPECT_EQ(square.ReduireDouglasPeucker(dest, false, &indices, nullptr, 1.0f, 100), 2);
  // The corners at 2, 4 and 6 turn by about 1.57 rad, above the threshold of 1, and join the two
  // ends; the middles of the sides do not turn and go.
  EXPECT_EQ(square.ReduireDouglasPeucker(dest, true, &indices, nullptr, 1.0f, 100), 5);
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 2, 4, 6, 8}));
  EXPECT_EQ(square.ReduireDouglasPeucker(dest, true, &indices, nullptr, 2.0f, 100), 2);  // 90° is below 2 rad
  // On an open L the distance finds the corner.
  t_polygone_2d L;
  for (int i = 0; i <= 4; ++i) L.Ajouter({float(i), 0});
  for (int i = 1; i <= 4; ++i) L.Ajouter({4, float(i)});
  // The corner at index 4 is about 2.83 from the chord (0, 0)–(4, 4), so the polyline splits
  // there; both halves are straight and lose their inner points.
  EXPECT_EQ(L.ReduireDouglasPeucker(dest, false, &indices, nullptr, 0, 0.5f), 3);
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 4, 8}));

  // Forced flags keep their interior points; flags past the end are ignored.
  t_liste_Boolean forced;
  for (bool b : {true, false, true, false, false, false, false, false, false, false, true, true}) forced.ajouter(b);
  // Index 2 is kept by its flag alone, as it lies on the chord. Index 9 is kept as an end although
  // its flag is false.
  EXPECT_EQ(straight.ReduireDouglasPeucker(dest, false, &indices, &forced, 0, 0.01f), 3);
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 2, 9}));
}

TEST(Polygone2dDouglasPeucker, ThresholdIsStrictOnSquaredDistances) {
  const t_polygone_2d tent = Poly({{0, 0}, {1, 0.5f}, {2, 0}});
  t_polygone_2d dest;
  // The middle point is exactly 0.5 from the chord and 0.25 is exact as a square, so equality
  // drops it; 0.49 squared is 0.2401 and keeps it.
  EXPECT_EQ(tent.ReduireDouglasPeucker(dest, false, nullptr, nullptr, 0, 0.5f), 2);
  EXPECT_EQ(tent.ReduireDouglasPeucker(dest, false, nullptr, nullptr, 0, 0.49f), 3);
}

TEST(Polygone2dDouglasPeucker, OptimiserWorksInPlace) {
  t_polygone_2d poly = Poly({{0, 0}, {1, 0.001f}, {2, 0}, {3, 1}, {4, 2}});
  t_liste_indice indices;
  // Mind the argument order: the distance comes first here and the angle second, the reverse of
  // ReduireDouglasPeucker, and both are floats, so a swap compiles. (2, 0), about 0.89 from the
  // chord, splits the polyline; then (1, 0.001) is under 0.01 and (3, 1) is on its chord, so both
  // go.
  poly.OptimiserNombrePtsMethodeDouglasPeuckers(0.01f, 0, false, &indices);
  EXPECT_TRUE(PointsNear(poly, {{0, 0}, {2, 0}, {4, 2}}, 0));
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 2, 4}));
  poly.OptimiserNombrePtsMethodeDouglasPeuckers(10, 0, false, nullptr);
  EXPECT_EQ(poly.Count(), 2);
}

TEST(Polygone2dDouglasPeucker, ThreeDimensionalStepFlagsTheFarthestPoint) {
  t_liste_vect3 points;
  for (t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{1, 0, 0.2f}, t_vect3{2, 0, 1}, t_vect3{3, 0, 0}}) points.ajouter(p);
  t_liste_Boolean flags;
  // The two ends of the stretch are flagged beforehand; the call adds flags between them.
  for (int i = 0; i < 4; ++i) flags.ajouter(i == 0 || i == 3);
  // (2, 0, 1) is 1 from the chord and is flagged first. The search goes on in each part: (1, 0,
  // 0.2) is about 0.27 from the line to (2, 0, 1), above 0.01 here but below the 0.5 of the second
  // call.
  MarquerPointsDouglasPeucker3d(points, flags, 0, 3, 0.01f);
  EXPECT_EQ(flags.Items(), (std::vector<bool>{true, true, true, true}));
  // Flags set by the first call would otherwise hide what the second one does.
  for (int i = 0; i < 4; ++i) flags.SET_valeur(i, i == 0 || i == 3);
  MarquerPointsDouglasPeucker3d(points, flags, 0, 3, 0.5f);
  EXPECT_EQ(flags.Items(), (std::vector<bool>{true, false, true, true}));
}

// ---- Chord tests and dimensionless frame

TEST(Polygone2dChord, DoublingBackBehindTheStartIsNotSingleValued) {
  const t_polygone_2d back = Poly({{0, 0}, {-1, 1}, {1, 1}, {2, 0}});
  // (-1, 1) projects behind the start of the chord from (0, 0) to (2, 0).
  EXPECT_FALSE(back.estBijectif());
  EXPECT_FALSE(back.QuickTestPolyBijectif());
  const t_polygone_2d section = Poly({{0, 0}, {0.4f, 0.1f}, {1, 0}});
  EXPECT_TRUE(section.estBijectif());
  EXPECT_TRUE(section.QuickTestPolyBijectif());
  // The quick test only looks at the middle and next to the ends.
  const t_polygone_2d deep = Poly({{0, 0}, {0.5f, 0}, {-1, 1}, {0.5f, 1}, {1, 1}, {1.5f, 0}, {2, 0}});
  // The point behind the start has index 2 of seven, while the quick test looks at 1, 3 and 5. Its
  // true is therefore weaker than that of estBijectif.
  EXPECT_FALSE(deep.estBijectif());
  EXPECT_TRUE(deep.QuickTestPolyBijectif());
  // Order is judged along the chord, not along x: a chord running towards −x is as good as any
  // other.
  EXPECT_TRUE(Poly({{0, 0}, {-5, 0}}).estBijectif());
}

TEST(Polygone2dChord, SetAdimMapsTheChordToTheUnitSegment) {
  t_polygone_2d poly = Poly({{2, 1}, {3, 2}, {4, 1}});
  // The start moves to the origin and everything is divided by the chord's length, 2: (3, 2) is 1
  // along and 1 to the left, giving (0.5, 0.5).
  poly.SetAdim();
  EXPECT_TRUE(PointsNear(poly, {{0, 0}, {0.5f, 0.5f}, {1, 0}}, kTol2dDiscretisation));

  t_polygone_2d turned = Poly({{0, 0}, {-1, 1}, {0, 2}});  // chord upwards: left is −x
  turned.SetAdim();
  EXPECT_TRUE(PointsNear(turned, {{0, 0}, {0.5f, 0.5f}, {1, 0}}, kTol2dDiscretisation));

  t_polygone_2d loop = Poly({{1, 1}, {2, 2}, {5, 0}, {1, 1}});
  // With coincident ends there is no chord to divide by. The points are spread evenly by index, i
  // / 3 here, whatever the lengths of the sides, and the shape is lost.
  loop.SetAdim();
  EXPECT_TRUE(PointsNear(loop, {{0, 0}, {1.0f / 3, 0}, {2.0f / 3, 0}, {1, 0}}, kTol2dDiscretisation));

  t_polygone_2d one = Poly({{3, 3}});
  one.SetAdim();
  EXPECT_TRUE(PointsNear(one, {{0, 0}}, 0));
}

TEST(Polygone2dChord, SymmetryAboutMidChord) {
  // The points must already be in the unit chord frame, where the mirror of x is 1 − x. 0.4 falls
  // on 0.6, a gap that 0.2 allows and 0.01 does not; heights count too, 0.1 against 0.2 failing at
  // 0.05.
  EXPECT_TRUE(Poly({{0, 0}, {0.5f, 0.1f}, {1, 0}}).checkSymetryPolyAdim(1e-6f));
  EXPECT_FALSE(Poly({{0, 0}, {0.4f, 0.1f}, {1, 0}}).checkSymetryPolyAdim(0.01f));
  EXPECT_TRUE(Poly({{0, 0}, {0.4f, 0.1f}, {1, 0}}).checkSymetryPolyAdim(0.2f));
  EXPECT_TRUE(Poly({{0, 0}, {0.3f, 0.1f}, {0.7f, 0.1f}, {1, 0}}).checkSymetryPolyAdim(1e-6f));
  EXPECT_FALSE(Poly({{0, 0}, {0.3f, 0.1f}, {0.7f, 0.2f}, {1, 0}}).checkSymetryPolyAdim(0.05f));
  EXPECT_TRUE(Poly({}).checkSymetryPolyAdim(0));
}

// ---- Profile values

struct Profil {
  // Starting at −1 rather than 0 lets a test of zero results tell a written zero from an output
  // the call never touched.
  float front = -1, draft = -1, camber = -1, back = -1, entry = -1, exit = -1, c50 = -1, front2 = -1, back2 = -1;
};

// The draft goes both ways: with fixedDraft it is the position to measure at, otherwise the call's
// result replaces it. The nine outputs are all floats passed by reference, so a wrong order would
// compile unnoticed. Each use also checks that the call returns true.
Profil Values(const t_polygone_2d& poly, int32_t methode, bool fixedDraft = false, float draft = 0) {
  Profil v;
  v.draft = draft;
  EXPECT_TRUE(poly.SortirValeurPreciseComplet(v.front, v.draft, v.camber, v.back, v.entry, v.exit, v.c50, v.front2,
                                              v.back2, fixedDraft, methode));
  return v;
}

TEST(Polygone2dProfile, SectionValuesMatchHandValues) {
  // front and back are depths divided by the camber, whereas c50, front2 and back2 are depths in
  // chord lengths. front2 is read at a sixth of the draft, back2 a sixth of the way back from the
  // end towards the draft: 1 − 0.6 / 6 = 0.9.
  const Profil v = Values(Poly({{0, 0}, {0.4f, 0.1f}, {1, 0}}), 0);
  const double deg = 180 / std::numbers::pi;
  EXPECT_NEAR(v.camber, 0.1, kTol2dDiscretisation);
  EXPECT_NEAR(v.draft, 0.4, kTol2dDiscretisation);
  EXPECT_NEAR(v.front, 0.5, kTol2dDiscretisation);   // depth 0.05 at 0.2
  EXPECT_NEAR(v.back, 0.5, kTol2dDiscretisation);    // depth 0.05 at 0.7
  EXPECT_NEAR(v.c50, 0.1 * 0.5 / 0.6, kTol2dDiscretisation);
  EXPECT_NEAR(v.front2, 0.1 / 6, kTol2dDiscretisation);  // at 0.4 / 6
  EXPECT_NEAR(v.back2, 0.1 / 6, kTol2dDiscretisation);   // at 0.9
  // Angles are in degrees, hence the wider tolerance: about 14.04 for a rise of 0.1 over 0.4.
  EXPECT_NEAR(v.entry, std::atan2(0.1, 0.4) * deg, 1e-4);
  EXPECT_NEAR(v.exit, std::atan2(0.1, 0.6) * deg, 1e-4);
}

TEST(Polygone2dProfile, MirroredSectionKeepsPositiveAngles) {
  const Profil up = Values(Poly({{0, 0}, {0.4f, 0.1f}, {1, 0}}), 0);
  const Profil down = Values(Poly({{0, 0}, {0.4f, -0.1f}, {1, 0}}), 0);
  // Camber and c50 carry the side of the chord in their sign; the draft, the angles and the two
  // ratios do not change.
  EXPECT_NEAR(down.camber, -0.1, kTol2dDiscretisation);
  EXPECT_NEAR(down.draft, 0.4, kTol2dDiscretisation);
  EXPECT_NEAR(down.entry, up.entry, 1e-4);
  EXPECT_NEAR(down.exit, up.exit, 1e-4);
  EXPECT_GT(down.entry, 0);
  EXPECT_NEAR(down.front, 0.5, kTol2dDiscretisation);  // ratios of two negative depths
  EXPECT_NEAR(down.c50, -up.c50, kTol2dDiscretisation);
}

TEST(Polygone2dProfile, ZeroChordGivesNineZeros) {
  for (const t_polygone_2d& poly : {Poly({{1, 1}, {2, 2}, {1, 1}}), Poly({{1, 1}}), Poly({})}) {
    // The requested draft of 0.3 must be overwritten with 0 as well, and the call still returns
    // true.
    const Profil v = Values(poly, 0, true, 0.3f);
    for (float x : {v.front, v.draft, v.camber, v.back, v.entry, v.exit, v.c50, v.front2, v.back2}) EXPECT_EQ(x, 0);
  }
}

TEST(Polygone2dProfile, FixedDraftReadsTheCamberThere) {
  const Profil v = Values(Poly({{0, 0}, {0.4f, 0.1f}, {1, 0}}), 0, true, 0.7f);
  EXPECT_NEAR(v.draft, 0.7, kTol2dDiscretisation);
  EXPECT_NEAR(v.camber, 0.05, kTol2dDiscretisation);
  // 0.1 × 0.35 / 0.4 is 0.0875. The ratio comes to 1.75: with a fixed draft the camber need not be
  // the greatest depth, so front can exceed 1.
  EXPECT_NEAR(v.front, 0.0875 / 0.05, 1e-4);  // depth at 0.35
}

// The depths are read where PointaPos puts each chord position, even on sections whose
// points go back along the chord, pass its end or stand over one another; within one
// call the positions come forward and back again, every one of them read there.
TEST(Polygone2dProfile, DepthsAreReadWherePointaPosPutsThePosition) {
  const std::vector<std::vector<t_vect2>> sections = {
      {{0, 0}, {0.5f, 0.1f}, {0.3f, 0.15f}, {0.7f, 0.12f}, {1, 0}},
      {{0, 0}, {0.4f, 0.1f}, {1.2f, 0.05f}, {1, 0}},
      {{0, 0}, {0.5f, 0.1f}, {0.5f, 0.2f}, {1, 0}},
      {{0, 0}, {-0.1f, 0.05f}, {0.5f, 0.1f}, {1, 0}},
      {{2, 1}, {2.3f, 1.4f}, {2.2f, 1.6f}, {3.1f, 1.9f}, {3, 1.2f}},
      // Far ahead, then well back: a position read after the run forward still falls
      // on the first stretch.
      {{0, 0}, {0.85f, 0.1f}, {0.2f, 0.15f}, {0.3f, 0.12f}, {0.95f, 0.05f}, {1, 0}},
  };
  for (size_t k = 0; k < sections.size(); ++k) {
    t_polygone_2d poly;
    for (const t_vect2& q : sections[k]) poly.ajouter(q);
    const dbl::V2 A = dbl::of(poly.premier());
    const dbl::V2 u = dbl::unit(dbl::of(poly.dernier()) - A);
    // The comparisons below are for exact equality, so this reference has to round as the method
    // does: the chord length is the polygon's float widened to double, and each position is
    // narrowed to float only when PointaPos is asked.
    const double L = double(poly.longueur_corde());
    auto depth = [&](double position) {
      // The cross product with the unit chord is the signed distance from it, positive on the
      // left; dividing by L makes it a fraction of the chord.
      return dbl::cross(u, dbl::of(poly.PointaPos(float(position), true)) - A) / L;
    };
    // The first and last positions lie before the start and past the end of the chord.
    for (float position : {-0.2f, 0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.8f, 1.0f, 1.3f}) {
      const Profil v = Values(poly, 0, true, position);
      const double d = position, camber = depth(d);
      EXPECT_EQ(v.camber, float(camber)) << "section " << k << " at " << position;
      EXPECT_EQ(v.c50, float(depth(0.5))) << "section " << k << " at " << position;
      EXPECT_EQ(v.front2, float(depth(d / 6))) << "section " << k << " at " << position;
      EXPECT_EQ(v.back2, float(depth(1 - (1 - d) / 6))) << "section " << k << " at " << position;
      // Near zero camber the two ratios would divide by zero or by rounding noise, so they are
      // compared only above this bound.
      if (std::fabs(camber) >= 1e-8) {
        EXPECT_EQ(v.front, float(depth(d / 2) / camber)) << "section " << k << " at " << position;
        EXPECT_EQ(v.back, float(depth(d + (1 - d) / 2) / camber)) << "section " << k << " at " << position;
      }
    }
  }
}

TEST(Polygone2dProfile, MethodOneClimbsFromMidChord) {
  // Two bumps: the deeper one near the luff, the one reached from mid-chord further aft.
  const t_polygone_2d poly =
      Poly({{0, 0}, {0.2f, 0.15f}, {0.3f, 0}, {0.5f, 0.05f}, {0.6f, 0.08f}, {0.8f, 0.04f}, {1, 0}});
  const Profil deepest = Values(poly, 0);
  EXPECT_NEAR(deepest.camber, 0.15, kTol2dDiscretisation);
  EXPECT_NEAR(deepest.draft, 0.2, kTol2dDiscretisation);
  // The climb starts at (0.5, 0.05), moves to the deeper neighbour at 0.6 and stops there, as 0.8
  // is shallower. It never crosses the dip at 0.3 to reach the deeper 0.15.
  const Profil climbed = Values(poly, 1);
  EXPECT_NEAR(climbed.camber, 0.08, kTol2dDiscretisation);
  EXPECT_NEAR(climbed.draft, 0.6, kTol2dDiscretisation);
  // Two points: method 1 falls back on the deepest point.
  EXPECT_EQ(Values(Poly({{0, 0}, {1, 0}}), 1).camber, 0);
}

// Two points as near as each other to mid-chord, one on each side of the chord: the
// climb starts from the first of them, wherever the pair falls in the polygon.
TEST(Polygone2dProfile, MethodOneClimbsFromTheFirstOfTwoNearestPoints) {
  struct Cas {
    std::vector<t_vect2> points;
    float camber, draft;
  };
  // The points at 0.375 and 0.625 are equally far from mid-chord, and these fractions are exact in
  // binary, so the tie is real. In the first case the climb goes from 0.375 to the depth 0.25 at
  // 0.25; starting from 0.625 would end at −0.25. Where 0.25 is absent, the start itself is the
  // deepest.
  const std::vector<Cas> cas{
      {{{0, 0}, {0.25f, 0.25f}, {0.375f, 0.125f}, {0.625f, -0.125f}, {0.75f, -0.25f}, {1, 0}}, 0.25f, 0.25f},
      {{{0, 0}, {0.375f, 0.125f}, {0.625f, -0.125f}, {0.75f, -0.25f}, {1, 0}}, 0.125f, 0.375f},
      {{{0, 0}, {0.25f, -0.25f}, {0.375f, -0.125f}, {0.625f, 0.125f}, {0.75f, 0.25f}, {1, 0}}, -0.25f, 0.25f},
      {{{0, 0}, {0.375f, -0.125f}, {0.625f, 0.125f}, {0.75f, 0.25f}, {1, 0}}, -0.125f, 0.375f},
  };
  for (size_t k = 0; k < cas.size(); ++k) {
    t_polygone_2d poly;
    for (const t_vect2& q : cas[k].points) poly.ajouter(q);
    const Profil v = Values(poly, 1);
    EXPECT_EQ(v.camber, cas[k].camber) << "case " << k;
    EXPECT_EQ(v.draft, cas[k].draft) << "case " << k;
  }
}

TEST(Polygone2dProfile, SortirValeurPreciseIsTheCompleteFormWithoutTheExtras) {
  const t_polygone_2d poly = Poly({{0, 0}, {0.3f, 0.08f}, {0.6f, 0.09f}, {1, 0}});
  float f, d, c, b, e, x, c50;
  EXPECT_TRUE(poly.SortirValeurPrecise(f, d, c, b, e, x, c50, 0));
  const Profil v = Values(poly, 0);
  EXPECT_EQ(c, v.camber);
  EXPECT_EQ(d, v.draft);
  EXPECT_EQ(x, v.exit);
}

// ---- Degenerate input

TEST(Polygone2dProcessingBadInput, EmptyAndOnePointPolygonsStayQuietAndFinite) {
  // The third input has two points but no length, so it gets past checks on the count and reaches
  // divisions by a length or a chord.
  for (const t_polygone_2d& source : {Poly({}), Poly({{1, 2}}), Poly({{1, 2}, {1, 2}})}) {
    const std::string name = std::to_string(source.Count()) + " points";
    t_polygone_2d p = source;
    p.discretiserSansTenirCompteDesCoins(4);
    p.discretiserSansTenirCompteDesCoinsParPas(1);
    t_liste_reels loi;
    loi.Ajouter(0.5f);
    p.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(loi);
    // The calls share one polygon, and resampling by count may have turned two coincident points
    // into five; this puts the degenerate input back for the calls that follow.
    p.transfererFrom(source);
    p.discretiserSansTenirCompteDesCoinsMethodeFleche(3, true);
    p.retirerPointes(0.1f, true);
    p.retirerPointesPolyOuvert(0.1f);
    p.RetirerPointsTropProchesLimites(0.1f);
    p.RetirerPointsTropProchesLimitesMethode2(0.1f);
    p.OptimiserNombrePtsMethodeDouglasPeuckers(0.1f, 0.1f, true, nullptr);
    p.SetAdim();
    // Only finiteness is checked, not the number of points: a division by a zero length would show
    // up as NaN or infinity.
    EXPECT_TRUE(AllFinite(p)) << name;
  }
}

}  // namespace
