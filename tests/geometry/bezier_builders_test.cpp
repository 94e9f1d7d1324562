// Ready-made elements appended to a Bézier chain.

#include <gtest/gtest.h>

#include <cmath>

#include "bezier_chain_fixtures.h"
#include "foundation/ke_math.h"
#include "geometry/rw_bezier_constructeurs.h"

namespace {

// Handle length, about 0.5523, of the cubic that approximates a quarter of the unit circle with
// its middle exactly on the circle. Multiply it by the radius for other circles.
const double kPoigneeQuart = (4.0 / 3.0) * (std::sqrt(2.0) - 1);

// Angles run counter-clockwise from the x axis. The work is done in double and rounded to float
// once, at the end.
t_vect2 Polaire(const t_vect2& centre, double r, double degres) {
  const double a = degres * M_PI / 180;
  return {float(centre[0] + r * std::cos(a)), float(centre[1] + r * std::sin(a))};
}

// The largest distance of the chain's sampled points from the circle.
double EcartAuCercle(t_bezier& chain, const t_vect2& centre, double r) {
  // The absolute value catches points inside the circle as well as outside. A polygon without
  // points gives 0, so a bound on this result alone does not prove that anything was drawn.
  double ecart = 0;
  const t_polygone_2d& poly = chain.Polygone_precis();
  for (int32_t i = 0; i < poly.Count(); ++i) ecart = std::max(ecart, std::abs(distance_2d(poly.get_element(i), centre) - r));
  return ecart;
}

// Consecutive elements share their joint (up to the rounding of the rotations).
void ExpectContinue(const t_bezier& chain) {
  // A chain of zero or one element has no inner joint and passes, which is why callers that care
  // about the number of elements check it separately.
  for (int32_t k = 1; k < chain.Count(); ++k)
    EXPECT_TRUE(VectNear(chain.get_element(k)->get_point_controle(0), chain.get_element(k - 1)->get_point_controle(3), 1e-5))
        << "joint " << k;
}

}  // namespace

TEST(AjouterSegmentDroitBezier, AppendsAStraightElementWithItsDensitiesInOrder) {
  t_bezier chain;
  // Four different densities make swapped arguments visible: before and after the start point,
  // then before and after the end point. The expected length is √(4² + 2²) = √20.
  AjouterSegmentDroitBezier({0, 0}, {4, 2}, chain, 1, 2, 3, 4);
  ASSERT_EQ(chain.Count(), 1);
  const t_element_bezier& e = *chain.get_element(0);
  EXPECT_TRUE(e.Segment());
  EXPECT_TRUE(VectNear(e.get_point_controle(0), {0, 0}, 0));
  EXPECT_TRUE(VectNear(e.get_point_controle(3), {4, 2}, 0));
  EXPECT_TRUE(VectNear(e.get_point_controle(1), {2, 1}, 0));
  EXPECT_EQ(e.DensiteP0Av(), 1);
  EXPECT_EQ(e.DensiteP0Ap(), 2);
  EXPECT_EQ(e.DensiteP3Av(), 3);
  EXPECT_EQ(e.DensiteP3Ap(), 4);
  EXPECT_FLOAT_EQ(chain.Ldev(), std::sqrt(20.0f));  // the chain's caches follow
}

TEST(AjouterPolyligneBezier, OneStraightElementPerSegment) {
  t_polygone_2d poly;
  t_bezier chain;
  poly.Ajouter({0, 0});
  // A single point has no segment, so the chain must stay empty. The same polygon then grows to
  // four points and gives three elements.
  AjouterPolyligneBezier(poly, chain);
  EXPECT_EQ(chain.Count(), 0);
  for (const t_vect2 p : {t_vect2{1, 0}, t_vect2{1, 1}, t_vect2{3, 1}}) poly.Ajouter(p);
  AjouterPolyligneBezier(poly, chain);
  ASSERT_EQ(chain.Count(), 3);
  ExpectContinue(chain);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_TRUE(chain.get_element(k)->Segment());
    EXPECT_EQ(chain.get_element(k)->DensiteP0Av(), 0);
  }
  EXPECT_TRUE(VectNear(chain.get_point_controle(1), {3, 1}, 0));
}

TEST(AjouterArcCercleBezier, PieceCountFollowsTheSweep) {
  struct Cas {
    double degres;
    bool fine;
    int32_t pieces;
  };
  // The counts fit floor(sweep / step) + 1. With a coarse step of 90°, 89° gives 1 piece, exactly
  // 90° already gives 2 and 200° gives 3. With a fine step of 11.25°, 60° gives 5 + 1 = 6 and 350°
  // gives 31 + 1 = 32.
  const Cas cas[] = {{60, false, 1}, {60, true, 6},   {90, false, 2},  {89, false, 1}, {120, false, 2},
                     {200, false, 3}, {300, false, 4}, {350, true, 32}, {11, true, 1},  {12, true, 2}};
  const t_vect2 centre{2, -1};
  for (const Cas& c : cas) {
    t_bezier chain;
    const t_vect2 debut = Polaire(centre, 1, 0), fin = Polaire(centre, 1, c.degres);
    AjouterArcCercleBezier(centre, debut, fin, true, true, chain, c.fine);
    EXPECT_EQ(chain.Count(), c.pieces) << c.degres << (c.fine ? " fine" : "");
  }
}

TEST(AjouterArcCercleBezier, ASixtyDegreeArcHasTheScaledQuarterHandle) {
  t_bezier chain;
  AjouterArcCercleBezier({0, 0}, {1, 0}, Polaire({0, 0}, 1, 60), true, true, chain, false);
  ASSERT_EQ(chain.Count(), 1);
  const t_element_bezier& e = *chain.get_element(0);
  // The sweep is 60/90 of a quarter and the radius is 1, so the handle is 0.5523 × 2/3 ≈ 0.368.
  const double attendu = kPoigneeQuart * (2.0 / 3.0);
  EXPECT_NEAR(attendu, 0.368, 1e-3);
  EXPECT_NEAR(distance_2d(e.get_point_controle(0), e.get_point_controle(1)), attendu, 1e-6);
  EXPECT_NEAR(distance_2d(e.get_point_controle(3), e.get_point_controle(2)), attendu, 1e-6);
  // Leaves straight up, counter-clockwise.
  EXPECT_TRUE(VectNear(e.get_point_controle(1), {1, float(attendu)}, 1e-6));
}

TEST(AjouterArcCercleBezier, BothDirectionsCoverTheSameArcOnTheCircle) {
  const t_vect2 centre{1, 1};
  const double r = 2;
  // A sweep of 220°: three coarse pieces or twenty fine ones.
  const t_vect2 debut = Polaire(centre, r, 30), fin = Polaire(centre, r, 250);
  for (bool antiHoraire : {true, false}) {
    for (bool fine : {false, true}) {
      t_bezier chain;
      AjouterArcCercleBezier(centre, debut, fin, antiHoraire, true, chain, fine);
      ExpectContinue(chain);
      // The two points name the ends of the counter-clockwise arc whatever the flag says. The flag
      // chooses which way the elements run along it, so false starts the chain at fin instead of
      // taking the other 140° of the circle.
      EXPECT_TRUE(VectNear(chain.get_point_controle(0), antiHoraire ? debut : fin, 1e-5));
      EXPECT_TRUE(VectNear(chain.get_point_controle(1), antiHoraire ? fin : debut, 1e-5));
      // The handle is the quarter circle's scaled linearly with the angle: exact for a
      // quarter, a little long for other pieces (73° here, 11° when fine).
      EXPECT_LT(EcartAuCercle(chain, centre, r), (fine ? 3e-4 : 5e-3) * r);
      // The counter-clockwise arc from 30° to 250° passes through 140°, not through 300°.
      const t_polygone_2d& poly = chain.Polygone_precis();
      double auMilieu = 1e9, aLOppose = 1e9;
      for (int32_t i = 0; i < poly.Count(); ++i) {
        auMilieu = std::min(auMilieu, double(distance_2d(poly.get_element(i), Polaire(centre, r, 140))));
        aLOppose = std::min(aLOppose, double(distance_2d(poly.get_element(i), Polaire(centre, r, 300))));
      }
      // The arc's nearest end to 300° is the one at 250°, a chord of 2 × 2 × sin 25° ≈ 1.69 away,
      // so a limit of 1 separates the right arc from its complement.
      EXPECT_LT(auMilieu, 0.1);
      EXPECT_GT(aLOppose, 1.0);
    }
  }
}

TEST(AjouterArcCercleBezier, AnArcPutInFrontKeepsItsOrder) {
  t_bezier chain;
  const t_vect2 fin = Polaire({0, 0}, 1, 80);
  AjouterSegmentDroitBezier(fin, {-3, 1}, chain, 0, 0, 0, 0);
  // Two pieces from −90° to 80°, in front of the segment leaving the arc's end.
  AjouterArcCercleBezier({0, 0}, {0, -1}, fin, true, false, chain, false);
  // Inserting the two pieces at the front one after the other, in arc order, would swap them. The
  // joint checks below catch that, as would a segment that is no longer last.
  ASSERT_EQ(chain.Count(), 3);
  EXPECT_TRUE(VectNear(chain.get_point_controle(0), {0, -1}, 1e-6));
  ExpectContinue(chain);
  EXPECT_TRUE(VectNear(chain.get_element(1)->get_point_controle(3), fin, 1e-6));
  EXPECT_TRUE(VectNear(chain.get_point_controle(1), {-3, 1}, 0));
  EXPECT_TRUE(chain.get_element(2)->Segment());
}

TEST(AjouterCercleBezier, FourQuartersFromTheLeftmostPointGoingUp) {
  t_bezier chain;
  const t_vect2 centre{3, -2};
  const float r = 2;
  // The second point is the top of the circle and gives the radius, 2. The chain nevertheless
  // starts at the leftmost point, (1, -2), and passes through the top after one quarter.
  AjouterCercleBezier(centre, {3, 0}, chain);
  ASSERT_EQ(chain.Count(), 4);
  ExpectContinue(chain);
  EXPECT_TRUE(VectNear(chain.get_point_controle(0), {1, -2}, 0));
  EXPECT_TRUE(VectNear(chain.get_point_controle(1), {1, -2}, 0));
  // About 1.105. The first handle rises from the leftmost point, and the second reaches the top
  // horizontally from the left, at x = 3 - 1.105.
  const float kappa = float(kPoigneeQuart * r);
  const t_element_bezier& premier = *chain.get_element(0);
  EXPECT_TRUE(VectNear(premier.get_point_controle(1), {1, -2 + kappa}, 1e-6));
  EXPECT_TRUE(VectNear(premier.get_point_controle(2), {3 - kappa, 0}, 1e-6));
  EXPECT_TRUE(VectNear(premier.get_point_controle(3), {3, 0}, 0));
  EXPECT_TRUE(VectNear(chain.get_element(2)->get_point_controle(0), {5, -2}, 0));
  EXPECT_LT(EcartAuCercle(chain, centre, r), 3e-4 * r);
}

TEST(AjouterEllipseBezier, TheArcSeenFromAboveAsStraightElements) {
  t_bezier chain;
  // The half axis from (1, 1) to (3, 1) is 2 long and the ratio 0.5 makes the other one 1, so
  // parameters 0 to π/2 lead from (3, 1) to (1, 2).
  AjouterEllipseBezier({1, 1}, {3, 1}, {0, 0, 1}, 0.5f, 0, float(M_PI / 2), chain);
  ASSERT_GE(chain.Count(), 4);
  ExpectContinue(chain);
  for (int32_t k = 0; k < chain.Count(); ++k) EXPECT_TRUE(chain.get_element(k)->Segment());
  EXPECT_TRUE(VectNear(chain.get_point_controle(0), {3, 1}, 1e-5));
  EXPECT_TRUE(VectNear(chain.get_point_controle(1), {1, 2}, 1e-5));
  // Every joint on the ellipse ((x − 1)/2)² + (y − 1)² = 1.
  for (int32_t k = 0; k < chain.Count(); ++k) {
    const t_vect2 p = chain.get_element(k)->get_point_controle(0);
    const double u = (p[0] - 1) / 2.0, v = p[1] - 1.0;
    EXPECT_NEAR(u * u + v * v, 1, 1e-5) << k;
  }
}

TEST(AjouterArcTroisPointsBezier, AlignedOrDegeneratePointsGiveOneStraightElement) {
  struct Cas {
    t_vect2 A, B, M;
  };
  // In the second row M is 5e-5 off a chord of 10, a ratio of 5e-6. An arc that flat would have a
  // radius of the order of 250 000, so a straight element replaces it. In the third row A equals B
  // and M is ignored, leaving an element of zero length.
  const Cas cas[] = {{{0, 0}, {10, 0}, {4, 0}},         // M on the chord
                     {{0, 0}, {10, 0}, {4, 5e-5f}},     // f/a below 1e-5
                     {{2, 2}, {2, 2}, {5, 5}}};         // no chord
  for (const Cas& c : cas) {
    t_bezier chain;
    AjouterArcTroisPointsBezier(c.A, c.B, c.M, chain);
    ASSERT_EQ(chain.Count(), 1);
    EXPECT_TRUE(chain.get_element(0)->Segment());
    EXPECT_TRUE(VectNear(chain.get_point_controle(0), c.A, 0));
    EXPECT_TRUE(VectNear(chain.get_point_controle(1), c.B, 0));
  }
}

TEST(AjouterArcTroisPointsBezier, RunsFromAThroughMToBOnEitherSide) {
  // Right of A→B (counter-clockwise) and left of it (clockwise), off the middle.
  for (const t_vect2 M : {t_vect2{3, -2}, t_vect2{7, 1.5f}}) {
    t_bezier chain;
    const t_vect2 A{0, 0}, B{10, 0};
    AjouterArcTroisPointsBezier(A, B, M, chain);
    ASSERT_GE(chain.Count(), 2);
    ExpectContinue(chain);
    EXPECT_TRUE(VectNear(chain.get_point_controle(0), A, 1e-5));
    EXPECT_TRUE(VectNear(chain.get_point_controle(1), B, 1e-5));
    bool passeParM = false;
    double fleche = 0;
    // Starting at 1 visits the inner joints, where M must appear because the two sweeps meet
    // there. The chord lies on y = 0, so |y| is a joint's distance from it.
    for (int32_t k = 1; k < chain.Count(); ++k) {
      const t_vect2 J = chain.get_element(k)->get_point_controle(0);
      passeParM = passeParM || distance_2d(J, M) < 1e-4f;
      fleche = std::max(fleche, std::abs(double(J[1])));
    }
    EXPECT_TRUE(passeParM);
    EXPECT_NEAR(fleche, std::abs(M[1]), 1e-4);  // M is the farthest point from the chord
  }
}

TEST(AjouterArcTroisPointsBezier, AMiddlePointGivesOneCircle) {
  // A, B and M on the circle of centre (5, −3.75) and radius 6.25.
  t_bezier chain;
  const t_vect2 centre{5, -3.75f};
  AjouterArcTroisPointsBezier({0, 0}, {10, 0}, {5, 2.5f}, chain);
  // Each half sweeps asin(5 / 6.25) ≈ 53.1°, and 53.1 / 11.25 ≈ 4.7 gives 4 + 1 pieces.
  ASSERT_EQ(chain.Count(), 10);  // two sweeps of 53°, five fine pieces each
  for (int32_t k = 0; k < chain.Count(); ++k)
    for (int32_t i : {0, 3}) EXPECT_NEAR(distance_2d(chain.get_element(k)->get_point_controle(i), centre), 6.25, 1e-4);
  // Between the joints, the pieces' handles are a little long (see above).
  EXPECT_LT(EcartAuCercle(chain, centre, 6.25), 3e-4 * 6.25);
}

TEST(AjouterElementTangentBezier, LeavesInTheLastElementsDirection) {
  t_bezier chain;
  // The new element takes its starting point and tangent from the last one, so the chain needs an
  // element first. Its direction is (6, 8) / 10 = (0.6, 0.8).
  AjouterSegmentDroitBezier({0, 0}, {6, 8}, chain, 0, 0, 0, 0);
  const t_vect2 T{20, 8};
  AjouterElementTangentBezier(T, chain);
  ASSERT_EQ(chain.Count(), 2);
  const t_element_bezier& e = *chain.get_element(1);
  EXPECT_FALSE(e.Segment());
  const t_vect2 E = e.get_point_controle(0), P1 = e.get_point_controle(1), P2 = e.get_point_controle(2);
  EXPECT_TRUE(VectNear(E, {6, 8}, 0));
  EXPECT_TRUE(VectNear(e.get_point_controle(3), T, 0));
  // A third of |T − E| = 14 along (0.6, 0.8).
  const float tiers = 14.0f / 3;
  EXPECT_TRUE(VectNear(P1, {6 + 0.6f * tiers, 8 + 0.8f * tiers}, 1e-5));
  // P2 has the height of P1 above the chord, 0.8 × 14/3 ≈ 3.73, but sits at two thirds of its
  // length, 9.33. It is not the mirror image of P1, whose abscissa is 0.6 × 14/3 = 2.8.
  EXPECT_NEAR(distance_signee_point_droite_2d(P1, E, T), distance_signee_point_droite_2d(P2, E, T), 1e-5);
  EXPECT_NEAR(abscisse_point_droite_2d(P2, E, T), 14 * 2.0 / 3, 1e-5);
}

TEST(LoiProgressionQuadratique, QuadraticFromD0ToD1OnlyWhenProgressive) {
  // The law is 1 + (3 - 1) t², so t = 0.5 gives 1.5. The second distance applies at t = 0 and the
  // first at t = 1.
  EXPECT_FLOAT_EQ(LoiProgressionQuadratique(true, 3, 1, 0.5f), 1.5f);
  EXPECT_FLOAT_EQ(LoiProgressionQuadratique(true, 3, 1, 0), 1);
  EXPECT_FLOAT_EQ(LoiProgressionQuadratique(true, 3, 1, 1), 3);
  // Without progression the first distance holds throughout, and neither the second one nor t
  // matters.
  for (float t : {0.0f, 0.3f, 1.0f}) EXPECT_FLOAT_EQ(LoiProgressionQuadratique(false, 3, 1, t), 3);
}
