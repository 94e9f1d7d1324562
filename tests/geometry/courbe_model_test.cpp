// The curve model: sampled polylines and their invalidation, the chord, the plane and
// dimensionless coordinates, the largest depth, points at a chord position, the Gauss
// mesh, the pole symmetries and the slots a kind does not provide.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "curve_fixtures.h"
#include "foundation/ke_math.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

// Coordinates here reach about 10, where neighbouring floats are some 1e-6 apart, so this leaves
// room for a few roundings. Where only bare depths or poles are compared, tighter bounds are given
// in place.
constexpr double kTolCourbeModel = 1e-5;
constexpr float kPiCourbeModel = std::numbers::pi_v<float>;

// A law that is not zero at the ends, so the sampled points show where they come from.
std::unique_ptr<t_courbe_loi> CourbeInclinee() {
  // The depth runs from 0.2 at t = 0 to 0.5 at t = 1 over a chord of length 10 along x. With
  // vectdir (0, 4, 1) the curve starts at (1, 2.8, 3.2), clearly apart from Point1.
  return std::make_unique<t_courbe_loi>(t_vect3{1, 2, 3}, t_vect3{11, 2, 3}, t_vect3{0, 4, 1},
                                        [](float t) { return 0.2f + 0.3f * t * t; });
}

::testing::AssertionResult PolesNear(const std::vector<t_vect2>& actual, const std::vector<t_vect2>& expected) {
  // The sizes must match before the loop, because expected is indexed with the positions of
  // actual.
  if (actual.size() != expected.size()) return ::testing::AssertionFailure() << actual.size() << " poles";
  for (size_t i = 0; i < actual.size(); ++i) {
    auto near = VectNear(actual[i], expected[i], 1e-6);
    if (!near) return near << " at pole " << i;
  }
  return ::testing::AssertionSuccess();
}

// Reference value worked out apart from the curve class: go t along the chord, then add c times v.
// The vector is not normalised, so a depth of 0.2 with v.y = 4 moves the point by 0.8.
t_vect3 AttenduCourbeModel(const t_vect3& p1, const t_vect3& p2, const t_vect3& v, float t, float c) {
  t_vect3 r;
  for (size_t i = 0; i < 3; ++i) r[i] = p1[i] + t * (p2[i] - p1[i]) + c * v[i];
  return r;
}

}  // namespace

TEST(CourbeCaches, NewCurveSamplesFiftyIntervalsFromPoint1ToTheEnd) {
  auto c = CourbeInclinee();
  EXPECT_EQ(c->precisionCourbe(), 50);
  EXPECT_FLOAT_EQ(c->temps_actif(), 0.15f);
  EXPECT_FALSE(c->CourbeParametree());
  // A precision of n means n intervals and so n + 1 points, both ends included. The HD polyline
  // takes ten times as many intervals, hence 501.
  ASSERT_EQ(c->Polygone3d().Count(), 51);
  ASSERT_EQ(c->Polygone2d().Count(), 51);
  ASSERT_EQ(c->Polygone2d_adim().Count(), 51);
  ASSERT_EQ(c->Polygone3dHD().Count(), 501);

  const t_vect3 debut = AttenduCourbeModel(c->Point1(), c->Point2(), c->vectdir(), 0, 0.2f);
  const t_vect3 fin = AttenduCourbeModel(c->Point1(), c->Point2(), c->vectdir(), 1, 0.5f);
  EXPECT_TRUE(VectNear(c->Polygone3d().premier(), debut, kTolCourbeModel));
  EXPECT_TRUE(VectNear(c->Polygone3d().dernier(), fin, kTolCourbeModel));
  EXPECT_TRUE(VectNear(c->Polygone3dHD().premier(), debut, kTolCourbeModel));
  EXPECT_TRUE(VectNear(c->Polygone3dHD().dernier(), fin, kTolCourbeModel));
  // Sample 10 of 50 lies at t = 0.2, where the law gives 0.2 + 0.3 · 0.04 = 0.212. In the plane
  // that is x = 1 + 2 = 3 and y = 2 + 4 · 0.212 = 2.848.
  EXPECT_TRUE(VectNear(c->Polygone3d().get_element(10),
                       AttenduCourbeModel(c->Point1(), c->Point2(), c->vectdir(), 0.2f, 0.2f + 0.3f * 0.04f), kTolCourbeModel));
  EXPECT_TRUE(VectNear(c->Polygone2d().get_element(10), t_vect2{3, 2 + 4 * 0.212f}, kTolCourbeModel));
  EXPECT_TRUE(VectNear(c->Polygone2d_adim().get_element(0), t_vect2{0, 0.2f}, kTolCourbeModel));
  // The dimensionless polyline holds the pair (t, depth) itself, free of chord and vectdir: sample
  // 25 is t = 0.5 with 0.2 + 0.3 · 0.25 = 0.275.
  EXPECT_TRUE(VectNear(c->Polygone2d_adim().get_element(25), t_vect2{0.5f, 0.275f}, kTolCourbeModel));
  EXPECT_TRUE(VectNear(c->Polygone2d_adim().dernier(), t_vect2{1, 0.5f}, kTolCourbeModel));
}

TEST(CourbeCaches, PrecisionBelowOneGivesEmptyPolylines) {
  for (int32_t precision : {0, -3}) {
    auto c = CourbeInclinee();
    c->SetprecisionCourbe(precision);
    EXPECT_EQ(c->Polygone3d().Count(), 0) << precision;
    EXPECT_EQ(c->Polygone2d().Count(), 0) << precision;
    EXPECT_EQ(c->Polygone2d_adim().Count(), 0) << precision;
    EXPECT_EQ(c->Polygone3dHD().Count(), 0) << precision;
    t_polygone_2d adim;
    // A point is put in beforehand to show that the fill empties the list it is given, even when
    // it then has nothing to add.
    adim.ajouter({5, 5});
    c->calculer_polygone2d_adim(adim, precision);
    EXPECT_EQ(adim.Count(), 0) << precision;
  }
}

TEST(CourbeCaches, CourbeParametreeInvalidatesOnlyWhenItChanges) {
  auto c = CourbeInclinee();
  // The address is kept only for comparison. Once the shape is invalidated the curve lets go of
  // this list, so the pointer must not be followed after the second setter call.
  t_polygone_3d* avant = &c->Polygone3d();
  // The results are not used: these two calls fill the caches, so that the flags checked after the
  // setter were true before it.
  c->Polygone2d();
  c->GetMaillage_Gauss();
  c->SetCourbeParametree(false);
  EXPECT_EQ(&c->Polygone3d(), avant);
  EXPECT_TRUE(c->f_Polygone2d_ok && c->f_Maillage_Gauss_ok);

  c->SetCourbeParametree(true);
  EXPECT_TRUE(c->CourbeParametree());
  // The flags have to be read before any accessor runs, since asking for a polyline samples it
  // again and sets its flag.
  EXPECT_FALSE(c->f_Polygone3d_ok || c->f_Polygone2d_ok || c->f_Maillage_Gauss_ok);
  EXPECT_EQ(c->f_Polygone3d, nullptr);
  EXPECT_EQ(c->Polygone3d().Count(), 51);
}

// The steps build on each other: each expected point uses the values left by the earlier setters,
// and reading the polyline between two setters gives the next one a filled cache to drop.
TEST(CourbeCaches, EverySetterDropsTheSampledShape) {
  auto c = CourbeInclinee();
  EXPECT_TRUE(VectNear(c->Polygone3d().premier(), t_vect3{1, 2.8f, 3.2f}, kTolCourbeModel));
  c->SetPoint1({0, 0, 0});
  EXPECT_TRUE(VectNear(c->Polygone3d().premier(), t_vect3{0, 0.8f, 0.2f}, kTolCourbeModel));
  // The last sample is Point2 plus 0.5 times vectdir, still (0, 4, 1): (0, 0, 10) + (0, 2, 0.5) =
  // (0, 2, 10.5).
  c->SetPoint2({0, 0, 10});
  EXPECT_TRUE(VectNear(c->Polygone3d().dernier(), t_vect3{0, 2, 10.5f}, kTolCourbeModel));
  c->Setvectdir({1, 0, 0});
  EXPECT_TRUE(VectNear(c->Polygone3d().dernier(), t_vect3{0.5f, 0, 10}, kTolCourbeModel));
  c->set_p1p2vectDir({1, 1, 1}, {2, 1, 1}, {0, 0, 1});
  EXPECT_TRUE(VectNear(c->Polygone3d().premier(), t_vect3{1, 1, 1.2f}, kTolCourbeModel));
  EXPECT_FLOAT_EQ(c->Lc(), 1);
  c->SetprecisionCourbe(4);
  EXPECT_EQ(c->Polygone2d().Count(), 5);
}

TEST(CourbeCorde, LengthAndUnitChordWithAZeroChordGivingZeros) {
  auto c = CourbeInclinee();
  // The chord is (3, 4, 0), of length 5, so its unit vector is (0.6, 0.8, 0).
  c->set_p1p2vectDir({1, 1, 0}, {4, 5, 0}, {0, 1, 0});
  EXPECT_FLOAT_EQ(c->Lc(), 5);
  EXPECT_TRUE(VectNear(c->VectCordeAdim(), t_vect3{0.6f, 0.8f, 0}, kTolCourbeModel));
  // With both ends equal a plain division by the length would give NaN, which compares equal to
  // nothing. The exact comparison with zeros therefore proves that this case is handled apart.
  c->SetPoint2({1, 1, 0});
  EXPECT_EQ(c->Lc(), 0);
  EXPECT_EQ(c->VectCordeAdim(), (t_vect3{0, 0, 0}));
}

TEST(CourbeCoordonnees, PlanVersAdimUndoesAdimVersPlan) {
  struct Cas {
    t_vect3 p1, p2, v;
  };
  // The cases cover both orders of |v.x| and |v.y|, and vectors upright to the chord or not. In
  // the last one the chord is (1, 7) and v is (-7, 1.5): their product is 3.5, so projecting onto
  // the chord would not give t back.
  const std::vector<Cas> cas = {
      {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},   // |v.y| > |v.x|
      {{1, 2, 0}, {1, 9, 0}, {-7, 0, 0}},    // |v.x| > |v.y|
      {{-3, 1, 0}, {5, 4, 0}, {-3, 8, 0}},   // slanted chord, |v.y| larger
      {{2, -1, 0}, {3, 6, 0}, {-7, 1.5f, 0}}, // slanted chord, |v.x| larger
  };
  for (const Cas& k : cas) {
    t_courbe_loi c(k.p1, k.p2, k.v, [](float) { return 0.0f; });
    // Positions outside 0 to 1 and negative depths must survive the round trip as well, since
    // neither conversion clamps.
    for (t_vect2 tc : {t_vect2{0, 0}, t_vect2{0.3f, 0.1f}, t_vect2{1, -0.2f}, t_vect2{-0.5f, 0.7f}}) {
      const t_vect2 plan = c.AdimVersPlan(tc[0], tc[1]);
      const t_vect3 p = c.Creux_to_point(tc[0], tc[1]);
      // The plane point is the 3D point without its z, compared exactly: the two methods must
      // agree to the last bit.
      EXPECT_EQ(plan, (t_vect2{p[0], p[1]}));
      EXPECT_TRUE(VectNear(c.PlanVersAdim(plan[0], plan[1]), tc, 1e-5)) << k.v[0] << " " << k.v[1];
    }
  }
}

TEST(CourbeCreuxMax, GivesTheLargestDepthWithItsSign) {
  EXPECT_TRUE(VectNear(Parabole(0.1f, 0.4f)->Creux_max(50), t_vect2{0.4f, 0.1f}, 1e-7));
  EXPECT_TRUE(VectNear(Parabole(-0.2f, 0.3f)->Creux_max(50), t_vect2{0.3f, -0.2f}, 1e-7));
  // Two peaks of the same size: the first wins.
  t_courbe_loi deuxPics({0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                        [](float t) { return t == 0.25f ? 1.0f : (t == 0.75f ? -1.0f : 0.0f); });
  // Four intervals put samples at 0.25 and 0.75, which floats hold exactly, so the equality tests
  // in the law do hit. The sizes are compared without sign, and only a strictly larger one
  // replaces the first.
  EXPECT_EQ(deuxPics.Creux_max(4), (t_vect2{0.25f, 1}));
}

TEST(CourbeCreuxMax, IsMidChordAndZeroForAStraightCurveOrAPeakAtAnEnd) {
  const t_vect2 rien{0.5f, 0};
  EXPECT_EQ(Parabole(0, 0.4f)->Creux_max(50), rien);
  // The largest depth is at t = 0, an end, so the answer is the same as for a straight curve,
  // although inner samples are not zero (0.98 at t = 0.02).
  t_courbe_loi auDebut({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, [](float t) { return 1 - t; });
  EXPECT_EQ(auDebut.Creux_max(50), rien);
  t_courbe_loi aLaFin({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, [](float t) { return -t; });
  EXPECT_EQ(aLaFin.Creux_max(50), rien);
  EXPECT_EQ(Parabole(0.1f, 0.4f)->Creux_max(0), rien);
}

TEST(CourbePointAPos, IsPointAForAChordParametrisedCurve) {
  auto c = Parabole(0.1f, 0.4f);
  for (float pos : {0.0f, 0.3f, 0.77f, 1.0f}) EXPECT_EQ(c->Point_a_pos(pos), c->Point_a(pos));
}

TEST(CourbePointAPos, CutsThePolylineAcrossTheChordForACurveWithItsOwnParameter) {
  // The depth 0.1 is multiplied by a vectdir of length 10, so the curve rises to y = 1 at
  // mid-chord.
  t_courbe_loi c({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, [](float t) { return 0.1f * std::sin(kPiCourbeModel * t); });
  c.SetParametre(0, 1);
  c.SetCourbeParametree(true);
  // The plane x = 5 goes through sample 25 of the polyline.
  EXPECT_TRUE(VectNear(c.Point_a_pos(0.5f), t_vect3{5, 1, 0}, 1e-5));

  // Parameter u lies at chord position 0.2 + 0.6·u, so the crossing at chord position
  // 0.3 is not Point_a(0.3).
  c.SetParametre(0.2f, 0.8f);
  // The plane x = 3 is met at u = (0.3 - 0.2) / 0.6 = 1/6, between samples 8 and 9. The point
  // found lies on the straight piece joining them, a little off the sine, hence the wider bound on
  // y.
  const t_vect3 p = c.Point_a_pos(0.3f);
  EXPECT_NEAR(p[0], 3, 1e-5);
  EXPECT_NEAR(p[1], std::sin(kPiCourbeModel * 0.3f), 2e-3);
  // Taken as a parameter, 0.3 leads to chord position 0.2 + 0.18 = 0.38, so x = 3.8. This shows
  // that the two calls really differ here.
  EXPECT_GT(std::fabs(c.Point_a(0.3f)[0] - 3), 0.5f);
}

TEST(CourbePointAPos, FallsBackToAnEndWhenThePlaneMissesThePolyline) {
  t_courbe_loi c({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, [](float) { return 0.1f; });
  // The curve now spans only x = 6 to 9, so the planes at 10, 5 and 9.5 all miss it. Position 1
  // yields Point2 and the others Point1, even 0.95, which is nearer to Point2. Both are chord ends
  // without the depth of 0.1.
  c.SetParametre(0.6f, 0.9f);
  c.SetCourbeParametree(true);
  EXPECT_EQ(c.Point_a_pos(1), c.Point2());
  EXPECT_EQ(c.Point_a_pos(0.5f), c.Point1());
  EXPECT_EQ(c.Point_a_pos(0.95f), c.Point1());
}

TEST(CourbeMaillageGauss, StationsFollowTheProfileLawScaledToEndAtOne) {
  auto c = Parabole(0.1f, 0.4f);
  std::vector<float> stations{0};
  // Each step length depends on the station just reached, and the walk stops at the first station
  // past 1, so the last one overshoots.
  for (float t = 0; !(t > 1);) {
    t = t + loi_profil_pic(t);
    stations.push_back(t);
  }
  // Dividing by the last station brings the overshoot back to 1. The order matters: back() is
  // changed in the final pass only, so the earlier stations are all divided by its unscaled value.
  for (float& s : stations) s = s / stations.back();

  const t_liste_segments& m = c->Maillage_Gauss();
  // n stations bound n - 1 segments, and the extra one that prolongs the mesh brings the count
  // back to n.
  ASSERT_EQ(m.Count(), int32_t(stations.size()));
  for (size_t k = 0; k + 1 < stations.size(); ++k) {
    const t_Segment s = m.get_element(int32_t(k));
    EXPECT_NEAR(s.Pt1[0], stations[k], 1e-6) << k;
    EXPECT_NEAR(s.Pt2[0], stations[k + 1], 1e-6) << k;
    // The depth is taken at the segment's own abscissa, not at the recomputed station, so a small
    // difference between the two does not count here.
    EXPECT_FLOAT_EQ(s.Pt1[1], c->Creux_a(s.Pt1[0])) << k;
    EXPECT_FLOAT_EQ(s.Pt2[1], c->Creux_a(s.Pt2[0])) << k;
  }
  EXPECT_EQ(m.get_element(0).Pt1[0], 0);
  EXPECT_EQ(m.get_element(m.Count() - 2).Pt2[0], 1);
}

TEST(CourbeMaillageGauss, SegmentsCarryMidpointLengthAndLeftNormalAndTheLastProlongsByATenth) {
  auto c = Parabole(0.1f, 0.4f);
  const t_liste_segments& m = c->Maillage_Gauss();
  for (int32_t k = 0; k < m.Count(); ++k) {
    const t_Segment s = m.get_element(k);
    const double dx = s.Pt2[0] - s.Pt1[0], dy = s.Pt2[1] - s.Pt1[1], l = std::hypot(dx, dy);
    EXPECT_NEAR(s.Longueur, l, 1e-6) << k;
    EXPECT_TRUE(VectNear(s.milieu, t_vect2{float((s.Pt1[0] + s.Pt2[0]) / 2.0), float((s.Pt1[1] + s.Pt2[1]) / 2.0)},
                         1e-6))
        << k;
    // The normal is the direction turned a quarter turn to the left: a segment running along +x
    // has the normal (0, 1).
    EXPECT_TRUE(VectNear(s.Normale, t_vect2{float(-dy / l), float(dx / l)}, 1e-5)) << k;
  }
  // The last segment that lies on the curve is the one before the final element; the final one
  // starts at its end and goes on in the same direction, beyond x = 1.
  const t_Segment avant = m.get_element(m.Count() - 2), dernier = m.get_element(m.Count() - 1);
  EXPECT_EQ(dernier.Pt1, avant.Pt2);
  EXPECT_TRUE(VectNear(dernier.Pt2,
                       t_vect2{avant.Pt2[0] + 0.1f * (avant.Pt2[0] - avant.Pt1[0]),
                               avant.Pt2[1] + 0.1f * (avant.Pt2[1] - avant.Pt1[1])},
                       1e-7));
  EXPECT_FLOAT_EQ(dernier.Longueur, 0.1f * avant.Longueur);
  EXPECT_EQ(dernier.Normale, avant.Normale);
}

TEST(CourbeMaillageGauss, IsKeptUntilTheShapeChanges) {
  auto c = Parabole(0.1f, 0.4f);
  t_liste_segments* m = &c->Maillage_Gauss();
  EXPECT_EQ(&c->Maillage_Gauss(), m);
  c->SetVa(0.2f);
  // Checked before the mesh is asked for again, because that call rebuilds it and sets the flag.
  EXPECT_FALSE(c->f_Maillage_Gauss_ok);
  EXPECT_FLOAT_EQ(c->Maillage_Gauss().get_element(3).Pt1[1], c->Creux_a(c->Maillage_Gauss().get_element(3).Pt1[0]));
}

TEST(CourbePoles, SetSymmetricalCopiesTheFirstHalfOntoTheSecond) {
  t_courbe_poles cinq({{0, 0}, {0.2f, 0.1f}, {0.45f, 0.3f}, {0.7f, 0.05f}, {1, 0}});
  cinq.SetSymmetrical();
  // Pole 3 takes 1 - 0.2 = 0.8 and the depth of pole 1. The middle pole is its own mirror image,
  // so it moves to 0.5 and keeps its depth.
  EXPECT_TRUE(PolesNear(cinq.poles, {{0, 0}, {0.2f, 0.1f}, {0.5f, 0.3f}, {0.8f, 0.1f}, {1, 0}}));

  t_courbe_poles quatre({{0, 0}, {0.2f, 0.1f}, {0.7f, 0.05f}, {1, 0}});
  quatre.SetSymmetrical();
  EXPECT_TRUE(PolesNear(quatre.poles, {{0, 0}, {0.2f, 0.1f}, {0.8f, 0.1f}, {1, 0}}));
}

TEST(CourbePoles, SymPerpAxisSwapsMirroredPolesAndSymAxisFlipsInnerDepths) {
  t_courbe_poles cinq({{0, 0}, {0.2f, 0.1f}, {0.45f, 0.3f}, {0.75f, 0.05f}, {1, 0}});
  cinq.SymPerpAxis();
  // The poles change places as well as sides: 0.75 becomes 0.25 in slot 1, and the middle one goes
  // from 0.45 to 0.55. Positions thus stay in rising order.
  EXPECT_TRUE(PolesNear(cinq.poles, {{0, 0}, {0.25f, 0.05f}, {0.55f, 0.3f}, {0.8f, 0.1f}, {1, 0}}));
  cinq.SymAxis();
  EXPECT_TRUE(PolesNear(cinq.poles, {{0, 0}, {0.25f, -0.05f}, {0.55f, -0.3f}, {0.8f, -0.1f}, {1, 0}}));

  t_courbe_poles quatre({{0, 0}, {0.2f, 0.1f}, {0.75f, 0.05f}, {1, 0.5f}});
  quatre.SymPerpAxis();
  // The ends keep their own depths: the 0.5 at the end is not carried over to the start.
  EXPECT_TRUE(PolesNear(quatre.poles, {{0, 0}, {0.25f, 0.05f}, {0.8f, 0.1f}, {1, 0.5f}}));

  t_courbe_poles deux({{0, 0.5f}, {1, 0.5f}});
  deux.SymAxis();
  deux.SymPerpAxis();
  deux.SetSymmetrical();
  EXPECT_TRUE(PolesNear(deux.poles, {{0, 0.5f}, {1, 0.5f}}));
}

TEST(CourbePoles, ControlPointListReadsPoles10kAndTheEndAsId2) {
  t_courbe_poles c({{0, 0}, {0.5f, 0.2f}, {1, 0}});
  t_polygone_2d poly;
  poly.ajouter({7, 7});
  c.FillPolyPtsControles(poly);
  // An inner pole k is asked for under id 10 · k, while the two ends use ids 0 and 2 whatever the
  // number of poles.
  EXPECT_EQ(c.idsLus, (std::vector<int32_t>{0, 10, 2}));
  ASSERT_EQ(poly.Count(), 3);
  EXPECT_TRUE(VectNear(poly.get_element(1), t_vect2{5, 2}, kTolCourbeModel));
  EXPECT_TRUE(VectNear(poly.get_element(2), t_vect2{10, 0}, kTolCourbeModel));
  EXPECT_TRUE(VectNear(c.Position3DPointControle(10), t_vect3{5, 2, 0}, kTolCourbeModel));
}

TEST(CourbeSlots, BaseDefaultsAndAbstractSlots) {
  t_courbe_loi c({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, [](float) { return 0.0f; });
  EXPECT_FALSE(c.IsPolyline());
  // The base accepts the call and ignores it, as it does for SetoptionCourbe, so a caller must
  // read the value back rather than assume it was taken.
  c.SetIsPolyline(true);
  EXPECT_FALSE(c.IsPolyline());
  EXPECT_EQ(c.optionCourbe(), 0);
  c.SetoptionCourbe(3);
  EXPECT_EQ(c.optionCourbe(), 0);
  EXPECT_EQ(c.NbPointsControle(), 0);
  EXPECT_FALSE(c.IsIdPointControleValide(0));
  t_liste_indice ids;
  c.FillListIdPointDeControleGlobalDansOrdreAjustement(ids);
  EXPECT_EQ(ids.Count(), 0);
  c.InsererPoint({1, 1}, 0);

  t_vect2 p{};
  bool valide = false;
  int32_t id = 0;
  TMemoryStream stream;
  EXPECT_THROW(c.get_point_controle_valide(0, valide, p), EAbstractError);
  EXPECT_THROW(c.set_point_controle(0, p), EAbstractError);
  EXPECT_THROW(c.get_copy(), EAbstractError);
  EXPECT_THROW(c.inverser(), EAbstractError);
  EXPECT_THROW(c.etirer({0, 0, 0}, {1, 0, 0}), EAbstractError);
  EXPECT_THROW(c.ConvertIdPointDeControle_idCourbe_To_idGlobal(0, id), EAbstractError);
  EXPECT_THROW(c.ecrire_sur_stream(stream, "01012020", rtSingle), EAbstractError);
  // This one is written out to check the message too. FAIL leaves the test by returning, so the
  // handler does not swallow it when nothing is thrown.
  try {
    c.suppression_point(0);
    FAIL() << "no abstract error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Abstract Error");
  }
}
