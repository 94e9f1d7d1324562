// Cubic Bézier elements: sampling, straight elements, evaluation and the nearest parameter.

#include <gtest/gtest.h>

#include <cmath>

#include "bezier_chain_fixtures.h"

namespace {

// Interpolates in double and narrows each coordinate to float. t is not clamped, so values such as
// 1.3 or -0.2 extrapolate along the line through A and B.
t_vect2 Lerp(const t_vect2& A, const t_vect2& B, double t) {
  return {float((1 - t) * A[0] + t * B[0]), float((1 - t) * A[1] + t * B[1])};
}

// Reference evaluation kept independent of the cubic coefficients: three points, then two, then
// one. Every level is rounded to float, which is why comparisons against it use a tolerance of
// 1e-5 and not equality.
t_vect2 DeCasteljau(const t_vect2& P0, const t_vect2& P1, const t_vect2& P2, const t_vect2& P3, double t) {
  const t_vect2 a = Lerp(P0, P1, t), b = Lerp(P1, P2, t), c = Lerp(P2, P3, t);
  return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

}  // namespace

TEST(BezierElement, NewElementSamplesFiftyIntervalsAndStraightOnesOnlyTheirEnds) {
  t_element_bezier element;
  EXPECT_EQ(element.precision(), 50);
  EXPECT_FALSE(element.Segment());
  // Only P3 and P1 are written. P0 keeps its default, the origin, and that is the start point the
  // straight polyline must report below.
  element.set_point_controle(3, {10, 0});
  element.set_point_controle(1, {2, 5});
  // n intervals need n + 1 samples, so a precision of 50 gives 51 points.
  EXPECT_EQ(element.Polygone().Count(), 51);
  EXPECT_EQ(element.Polygone_precis().Count(), 51);

  // The flag changes Polygone alone, down to the two ends. Polygone_precis stays at full sampling
  // for a straight element too.
  element.SetSegment(true);
  ASSERT_EQ(element.Polygone().Count(), 2);
  EXPECT_TRUE(VectNear(element.Polygone().get_element(0), {0, 0}, 0));
  EXPECT_TRUE(VectNear(element.Polygone().get_element(1), {10, 0}, 0));
  EXPECT_EQ(element.Polygone_precis().Count(), 51);

  // The element is still straight here, and the precise polyline follows the new precision: 8
  // intervals, 9 points.
  element.set_precision(8);
  EXPECT_EQ(element.Polygone_precis().Count(), 9);
}

// Elem stores the handles as given, so they start away from the chord. Writing false still moves
// them: from (0, 0) to (9, 3) the thirds are (3, 1) and (6, 2). To keep a curve's handles, do not
// call SetSegment on it, even with false.
TEST(BezierElement, ClearingSegmentStillStraightensTheHandlesToThirds) {
  auto element = Elem({0, 0}, {1, 4}, {5, -3}, {9, 3});
  element->SetSegment(false);
  EXPECT_TRUE(VectNear(element->get_point_controle(1), {3, 1}, 1e-6));
  EXPECT_TRUE(VectNear(element->get_point_controle(2), {6, 2}, 1e-6));
}

// A straight element has two handle layouts. SetSegment and redresse place the handles at thirds,
// while writing an end point puts both on the midpoint.
TEST(BezierElement, StraightElementRecentresItsHandlesAndIgnoresHandleWrites) {
  auto element = Ligne({0, 0}, {3, 0});
  EXPECT_TRUE(VectNear(element->get_point_controle(1), {1, 0}, 1e-6));
  EXPECT_TRUE(VectNear(element->get_point_controle(2), {2, 0}, 1e-6));

  // The end moves to (6, 4), so both handles collapse to (3, 2), half way from (0, 0), and no
  // longer sit at thirds.
  element->set_point_controle(3, {6, 4});
  EXPECT_TRUE(VectNear(element->get_point_controle(1), {3, 2}, 0));
  EXPECT_TRUE(VectNear(element->get_point_controle(2), {3, 2}, 0));

  // Handle writes on a straight element are dropped without an error, so the midpoint from the
  // previous step must survive both.
  element->set_point_controle(1, {-7, -7});
  element->set_point_controle(2, {-7, -7});
  EXPECT_TRUE(VectNear(element->get_point_controle(1), {3, 2}, 0));
  EXPECT_TRUE(VectNear(element->get_point_controle(2), {3, 2}, 0));

  // redresse restores the thirds of (0, 0) to (6, 4): (2, 4/3) and (4, 8/3).
  element->redresse();
  EXPECT_TRUE(VectNear(element->get_point_controle(1), {2, 4.0f / 3}, 1e-6));
  EXPECT_TRUE(VectNear(element->get_point_controle(2), {4, 8.0f / 3}, 1e-6));
}

TEST(BezierElement, CoordinatesFollowDeCasteljauInsideAndBeyondTheElement) {
  const t_vect2 P0{0, 0}, P1{1, 3}, P2{4, -2}, P3{6, 1};
  auto element = Elem(P0, P1, P2, P3);
  // 1.3 and -0.2 lie outside the element: evaluation must extend the cubic there and not clamp to
  // an end.
  for (double t : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0, 1.3, -0.2}) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(VectNear(element->coordonnees(float(t)), DeCasteljau(P0, P1, P2, P3, t), 1e-5));
  }
}

TEST(BezierElement, PointWritesRefreshTheCachedCoefficientsAndSamples) {
  auto element = Elem({0, 0}, {1, 1}, {2, 1}, {3, 0});
  // Both reads come before the write on purpose: they fill the caches, so a write that failed to
  // drop them would show up as the old point below.
  const t_vect2 avant = element->coordonnees(0.5f);
  // With 50 intervals, sample 25 lies at t = 25 / 50 = 0.5, the parameter evaluated above.
  const t_vect2 echantillonAvant = element->Polygone().get_element(25);
  EXPECT_TRUE(VectNear(echantillonAvant, avant, 1e-6));

  element->set_point_controle(1, {1, 5});
  const t_vect2 apres = element->coordonnees(0.5f);
  // At t = 0.5 the handles weigh 3/8 each, so raising P1 from y = 1 to y = 5 lifts the point from
  // 0.75 to 2.25.
  EXPECT_GT(apres[1], avant[1]);
  EXPECT_TRUE(VectNear(element->Polygone().get_element(25), apres, 1e-6));
  EXPECT_TRUE(VectNear(element->Polygone_precis().get_element(25), apres, 1e-6));
}

TEST(BezierElement, NearestParameterOfAPointOnTheCurveIsItsParameter) {
  auto element = Elem({0, 0}, {1, 3}, {4, -2}, {6, 1});
  // Samples are 0.02 apart. 0.013 and 0.37 fall between them by more than the 1e-3 tolerance, so
  // returning the nearest sample would fail: the search has to refine between samples.
  for (float t : {0.0f, 0.013f, 0.37f, 0.5f, 0.781f, 1.0f}) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(element->temps_correspondant_precis(element->coordonnees(t)), t, 1e-3);
  }
}

// With all four points equal, every parameter is equally near, and the answer must be exactly 0.
TEST(BezierElement, NearestParameterOfADegenerateElementIsItsStart) {
  auto element = Elem({2, 2}, {2, 2}, {2, 2}, {2, 2});
  EXPECT_EQ(element->temps_correspondant_precis({5, 5}), 0.0f);
}

TEST(BezierElement, InverserRunsBackwardsAndSwapsTheEndDensities) {
  auto element = Elem({0, 0}, {1, 1}, {2, 1}, {3, 0});
  // Four different values make any mix-up visible. After the reversal the pairs change ends whole:
  // P0 receives 3 and 4, P3 receives 1 and 2, and Av and Ap are not exchanged within a pair.
  element->SetDensiteP0Av(1);
  element->SetDensiteP0Ap(2);
  element->SetDensiteP3Av(3);
  element->SetDensiteP3Ap(4);
  // Taken before the reversal: the point at 0.25 must be found at 1 - 0.25 = 0.75 afterwards.
  const t_vect2 quart = element->coordonnees(0.25f);
  element->inverser();
  EXPECT_TRUE(VectNear(element->get_point_controle(0), {3, 0}, 0));
  EXPECT_TRUE(VectNear(element->get_point_controle(1), {2, 1}, 0));
  EXPECT_TRUE(VectNear(element->coordonnees(0.75f), quart, 1e-6));
  EXPECT_EQ(element->DensiteP0Av(), 3);
  EXPECT_EQ(element->DensiteP0Ap(), 4);
  EXPECT_EQ(element->DensiteP3Av(), 1);
  EXPECT_EQ(element->DensiteP3Ap(), 2);
}

TEST(BezierElement, OnlyShortStraightElementsArePoints) {
  // Coincident control points are not enough: without the straight flag the element is not a
  // point, even with a generous limit.
  EXPECT_FALSE(Elem({1, 1}, {1, 1}, {1, 1}, {1, 1})->IsPoint(1));
  auto ligne = Ligne({0, 0}, {0.1f, 0});
  // The limit acts on the squared length: 0.1 squared is 0.01, which lies between 0.009 and 0.011.
  // Compared with the plain length 0.1, both limits would give false.
  EXPECT_TRUE(ligne->IsPoint(0.011f));
  EXPECT_FALSE(ligne->IsPoint(0.009f));
}

TEST(BezierElement, CopiesCarryPointsFlagPrecisionAndDensities) {
  auto source = Elem({0, 0}, {1, 1}, {2, 1}, {3, 0}, true);
  source->f_precision = 7;
  source->f_DensiteP3Ap = 0.5f;
  auto copie = t_element_bezier::copie(*source);
  t_element_bezier cible;
  // Fills the sample cache of the target while it is still a default curve with 51 points, so that
  // the last check can tell whether the transfer dropped it.
  cible.Polygone();
  cible.transferer(*source);
  for (const t_element_bezier* e : {copie.get(), &cible}) {
    EXPECT_EQ(e->f_P, source->f_P);
    EXPECT_TRUE(e->Segment());
    EXPECT_EQ(e->precision(), 7);
    EXPECT_EQ(e->DensiteP3Ap(), 0.5f);
  }
  // Two points, because the transferred flag is straight. A stale cache would still hold 51.
  EXPECT_EQ(cible.Polygone().Count(), 2);
}
