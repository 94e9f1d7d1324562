// The natural cubic splines through plane and space points.

#include <gtest/gtest.h>

#include <vector>

#include "foundation/vect_expect.h"
#include "geometry/unit_natural_spline_2d.h"
#include "geometry/unit_natural_spline_3d.h"

namespace {

// Suits coordinates and coefficients of a few units in single precision. Checks on derivatives at
// a segment's end pass wider tolerances, since several rounded terms add up there.
constexpr double kTolSplineNaturelle = 1e-5;

t_liste_vect2 PointsSplineNaturelle(const std::vector<t_vect2>& points) {
  t_liste_vect2 liste;
  for (const t_vect2& p : points) liste.ajouter(p);
  return liste;
}

// The boundary type goes in at construction because filling already solves for the coefficients;
// the spline comes back ready to evaluate.
std::unique_ptr<T_NaturalSpline2d> Spline2d(BoundaryNaturalSplineType2 type, const std::vector<t_vect2>& points) {
  auto s = std::make_unique<T_NaturalSpline2d>(type);
  s->RemplirAvec(PointsSplineNaturelle(points));
  return s;
}

std::unique_ptr<T_NaturalSpline3d> Spline3d(BoundaryNaturalSplineType type, const std::vector<t_vect3>& points) {
  auto s = std::make_unique<T_NaturalSpline3d>(type);
  t_liste_vect3 liste;
  for (const t_vect3& p : points) liste.ajouter(p);
  s->RemplirAvec(liste);
  return s;
}

// Derivative p_ordre (1 or 2) of segment i at dt.
t_vect2 Derivee(const T_NaturalSpline2d& s, int32_t i, float dt, int p_ordre) {
  // On each segment the curve is A + B dt + C dt² + D dt³, with dt counted from the segment's
  // start in the spline's own 0 to 1 parameter. For the arch (0, 0), (1, 1), (2, 0), segment 0 has
  // B = (2, 3), C = 0, D = (0, -4): at dt = 0.5 the first derivative is (2, 3 - 3) = (2, 0), level
  // at the top, and the second is (0, -12).
  const t_vect2 B = s.m_akB->get_element(i), C = s.m_akC->get_element(i), D = s.m_akD->get_element(i);
  t_vect2 r;
  for (size_t c = 0; c < 2; ++c)
    r[c] = p_ordre == 1 ? B[c] + 2 * C[c] * dt + 3 * D[c] * dt * dt : 2 * C[c] + 6 * D[c] * dt;
  return r;
}

// The chords differ in length, yet the tests expect evenly spaced parameters: three segments of
// 1/3 each.
const std::vector<t_vect2> kQuatrePoints{{0, 0}, {1, 0.8f}, {2.5f, 1.1f}, {4, 0}};
// A closed spline is given its first point again at the end, so these five entries make four
// segments of 0.25.
const std::vector<t_vect2> kCarreFerme{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};

}  // namespace

// ---- 2D

TEST(NaturalSpline2d, FreeThroughThreePoints) {
  // Worked by hand in y with h = 0.5: the chord slopes are 2 and -2 and the end C are 0, so 4h C1
  // = 3 (-2 - 2) gives C1 = -6. Then B0 = 2 - h C1 / 3 = 3 and D0 = C1 / 3h = -4.
  auto s = Spline2d(BT2_FREE, {{0, 0}, {1, 1}, {2, 0}});
  ASSERT_TRUE(s->EstOk());
  EXPECT_EQ(s->nbPoles(), 3);
  EXPECT_EQ(s->m_iSegments, 2);
  EXPECT_EQ(s->m_afTime->Items(), (std::vector<float>{0, 0.5f, 1}));
  // C has an entry for each point, the last included, while B has one for each segment.
  EXPECT_EQ(s->m_akC->Count(), 3);
  EXPECT_EQ(s->m_akB->Count(), 2);
  EXPECT_TRUE(VectNear(s->m_akC->get_element(1), t_vect2{0, -6}, kTolSplineNaturelle));
  EXPECT_TRUE(VectNear(s->m_akC->get_element(0), t_vect2{0, 0}, kTolSplineNaturelle));
  EXPECT_TRUE(VectNear(s->m_akC->get_element(2), t_vect2{0, 0}, kTolSplineNaturelle));
  EXPECT_TRUE(VectNear(s->m_akB->get_element(0), t_vect2{2, 3}, kTolSplineNaturelle));
  EXPECT_TRUE(VectNear(s->m_akD->get_element(0), t_vect2{0, -4}, kTolSplineNaturelle));
  EXPECT_TRUE(VectNear(s->SplinePoint_a(0.5f), t_vect2{1, 1}, kTolSplineNaturelle));
  // In y, 3 × 0.25 - 4 × 0.25³ = 0.75 - 0.0625 = 0.6875.
  EXPECT_TRUE(VectNear(s->SplinePoint_a(0.25f), t_vect2{0.5f, 0.6875f}, kTolSplineNaturelle));
  // The depth is relative to the chord: a height of 1 over a chord of 2 gives 0.5.
  EXPECT_NEAR(s->SplineCreux_a_t(0.5f), 0.5, kTolSplineNaturelle);
  EXPECT_FLOAT_EQ(s->GetLc(), 2);
  // Beyond the range the ends hold.
  EXPECT_TRUE(VectNear(s->SplinePoint_a(1.5f), t_vect2{2, 0}, kTolSplineNaturelle));
  EXPECT_TRUE(VectNear(s->SplinePoint_a(-1), t_vect2{0, 0}, kTolSplineNaturelle));
}

TEST(NaturalSpline2d, TwoPointsGiveTheirSegment) {
  auto s = Spline2d(BT2_FREE, {{1, 2}, {5, 4}});
  for (const t_vect2& c : s->m_akC->Items()) EXPECT_EQ(c, (t_vect2{0, 0}));
  for (const t_vect2& d : s->m_akD->Items()) EXPECT_EQ(d, (t_vect2{0, 0}));
  // A quarter of the way along (4, 2) from (1, 2). Outside 0 to 1 the plane spline stops at its
  // end points instead of prolonging the line.
  EXPECT_TRUE(VectNear(s->SplinePoint_a(0.25f), t_vect2{2, 2.5f}, kTolSplineNaturelle));
  EXPECT_TRUE(VectNear(s->SplinePoint_a(1.5f), t_vect2{5, 4}, kTolSplineNaturelle));
  EXPECT_TRUE(VectNear(s->SplinePoint_a(-1), t_vect2{1, 2}, kTolSplineNaturelle));
  EXPECT_NEAR(s->SplineCreux_a_t(0.3f), 0, 1e-6);
}

TEST(NaturalSpline2d, EveryKindPassesThroughItsPoints) {
  struct Cas {
    BoundaryNaturalSplineType2 type;
    std::vector<t_vect2> points;
  };
  const Cas cas[] = {{BT2_FREE, kQuatrePoints}, {BT2_CLAMPED, kQuatrePoints}, {BT2_CLOSED, kCarreFerme}};
  for (const Cas& k : cas) {
    auto s = Spline2d(k.type, k.points);
    const int32_t n = int32_t(k.points.size()) - 1;
    for (int32_t i = 0; i <= n; ++i)
      EXPECT_TRUE(VectNear(s->SplinePoint_a(float(i) / n), k.points[size_t(i)], 1e-5)) << k.type << " " << i;
    // C2 at the inner points.
    for (int32_t i = 1; i < n; ++i) {
      // h is the parameter length of segment i - 1, so dt = h on that segment and dt = 0 on the
      // next are the same point, reached from either side.
      const float h = s->m_afTime->GET_valeur(i) - s->m_afTime->GET_valeur(i - 1);
      EXPECT_TRUE(VectNear(Derivee(*s, i - 1, h, 1), Derivee(*s, i, 0, 1), 1e-4)) << k.type << " " << i;
      EXPECT_TRUE(VectNear(Derivee(*s, i - 1, h, 2), Derivee(*s, i, 0, 2), 1e-3)) << k.type << " " << i;
    }
  }
}

TEST(NaturalSpline2d, FreeEndsHaveNoCurvature) {
  auto s = Spline2d(BT2_FREE, kQuatrePoints);
  EXPECT_TRUE(VectNear(Derivee(*s, 0, 0, 2), t_vect2{0, 0}, kTolSplineNaturelle));
  // The last of three equal segments ends at dt = 1/3. There 2C and 6D dt have to cancel, hence
  // the wider tolerance.
  EXPECT_TRUE(VectNear(Derivee(*s, 2, 1.0f / 3, 2), t_vect2{0, 0}, 1e-4));
}

TEST(NaturalSpline2d, ClampedEndDerivativesAreTheEndChords) {
  auto s = Spline2d(BT2_CLAMPED, kQuatrePoints);
  // The end derivative is the chord vector itself, not divided by the parameter step: (1, 0.8) -
  // (0, 0), where dividing by 1/3 would give (3, 2.4).
  EXPECT_TRUE(VectNear(Derivee(*s, 0, 0, 1), t_vect2{1, 0.8f}, 1e-4));
  EXPECT_TRUE(VectNear(Derivee(*s, 2, 1.0f / 3, 1), t_vect2{1.5f, -1.1f}, 1e-4));
}

TEST(NaturalSpline2d, ClosedSplineJoinsItsEndsSmoothly) {
  auto s = Spline2d(BT2_CLOSED, kCarreFerme);
  const int32_t n = s->m_iSegments;
  ASSERT_EQ(n, 4);
  // Entry n belongs to the repeated first point, so it must hold the same coefficient as entry 0.
  EXPECT_TRUE(VectNear(s->m_akC->get_element(0), s->m_akC->get_element(n), 1e-5));
  const float h = 0.25f;
  // The end of the last segment meets the start of the first with equal slope and curvature, the
  // same condition as at an inner point.
  EXPECT_TRUE(VectNear(Derivee(*s, n - 1, h, 1), Derivee(*s, 0, 0, 1), 1e-4));
  EXPECT_TRUE(VectNear(Derivee(*s, n - 1, h, 2), Derivee(*s, 0, 0, 2), 1e-4));
  // A curve, not the polygon: it bulges beyond the square's sides.
  EXPECT_LT(s->SplinePoint_a(0.125f)[1], -0.05f);
  // No chord to measure a depth against.
  EXPECT_EQ(s->SplineCreux_a_t(0.3f), 0);
}

TEST(NaturalSpline2d, EmptyOnePointAndEmptiedSplines) {
  T_NaturalSpline2d neuve(BT2_FREE);
  // -1 means that no lists exist yet, as opposed to 0 for lists that are empty. Evaluating in this
  // state gives the origin.
  EXPECT_EQ(neuve.nbPoles(), -1);
  EXPECT_FALSE(neuve.EstOk());
  EXPECT_EQ(neuve.SplinePoint_a(0.5f), (t_vect2{0, 0}));
  EXPECT_EQ(neuve.ListePoints(0), (t_vect2{0, 0}));
  neuve.RemplirAvec(PointsSplineNaturelle({}));
  EXPECT_FALSE(neuve.EstOk());

  // A single point makes a valid constant curve for all three kinds, at parameters inside and
  // outside the range.
  for (BoundaryNaturalSplineType2 type : {BT2_FREE, BT2_CLAMPED, BT2_CLOSED}) {
    auto un = Spline2d(type, {{3, 4}});
    EXPECT_TRUE(un->EstOk());
    for (float t : {-1.0f, 0.0f, 0.6f, 2.0f}) EXPECT_EQ(un->SplinePoint_a(t), (t_vect2{3, 4})) << type;
  }

  auto s = Spline2d(BT2_FREE, kQuatrePoints);
  // Emptying keeps the lists allocated with nothing in them, so the spline still counts as valid,
  // unlike one never filled, though it too evaluates to the origin.
  s->vider();
  EXPECT_TRUE(s->EstOk());
  EXPECT_EQ(s->nbPoles(), 0);
  ASSERT_NE(s->m_akB, nullptr);
  EXPECT_EQ(s->m_akB->Count(), 0);
  EXPECT_EQ(s->SplinePoint_a(0.5f), (t_vect2{0, 0}));
  EXPECT_EQ(s->GetLDev(), 0);
}

TEST(NaturalSpline2d, CopiesEvaluateLikeTheirSource) {
  for (BoundaryNaturalSplineType2 type : {BT2_FREE, BT2_CLAMPED}) {
    auto s = Spline2d(type, kQuatrePoints);
    auto copie = s->GetCopie();
    // GetCopie hands back a base type; the cast checks that the copy kept its real kind and gives
    // access to its coefficients.
    auto* c = dynamic_cast<T_NaturalSpline2d*>(copie.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->f_boundaryType, type);
    EXPECT_TRUE(c->EstOk());
    EXPECT_EQ(c->m_afLength, nullptr);
    // Exact equality is meant: the copy must evaluate to the very same floats as its source.
    for (float t : {0.0f, 0.2f, 0.5f, 0.9f}) EXPECT_EQ(c->SplinePoint_a(t), s->SplinePoint_a(t));
    // The copy is its own: refilling the source leaves it as it was.
    const t_vect2 avant = c->SplinePoint_a(0.4f);
    s->RemplirAvec(PointsSplineNaturelle({{0, 0}, {1, 1}}));
    EXPECT_EQ(c->SplinePoint_a(0.4f), avant);
  }
  // A source without lists leaves none behind.
  auto s = Spline2d(BT2_FREE, kQuatrePoints);
  // The boundary type is taken over even from a spline never filled, and the four old points must
  // not survive beside it.
  s->TransfererFrom(T_NaturalSpline2d(BT2_CLOSED));
  EXPECT_EQ(s->f_boundaryType, BT2_CLOSED);
  EXPECT_FALSE(s->EstOk());
  EXPECT_EQ(s->m_akA, nullptr);
  EXPECT_EQ(s->nbPoles(), -1);
}

TEST(NaturalSpline2d, TransferBetweenKindsDoesNothing) {
  auto s = Spline2d(BT2_FREE, kQuatrePoints);
  T_Spolaire polaire;
  polaire.RemplirAvec(PointsSplineNaturelle({{0, 0}, {5, 1}, {10, 0}}));
  // Tried in both directions; each curve must keep its own points, 4 here and 3 in the other.
  s->TransfererFrom(polaire);
  polaire.TransfererFrom(*s);
  EXPECT_EQ(s->nbPoles(), 4);
  EXPECT_TRUE(VectNear(s->SplinePoint_a(1), t_vect2{4, 0}, kTolSplineNaturelle));
  EXPECT_EQ(polaire.nbPoles(), 3);
  EXPECT_EQ(polaire.f_PFin, (t_vect2{10, 0}));
}

TEST(NaturalSpline2d, ProfileValuesThroughTheBase) {
  auto s = Spline2d(BT2_FREE, {{0, 0}, {1, 1}, {2, 0}});
  float front, draft, camber, back, entry, exit, camber50;
  ASSERT_TRUE(s->SortirValeurPrecise(front, draft, camber, back, entry, exit, camber50));
  // The arch peaks at height 1 above x = 1 on a chord of 2, so camber and draft position are both
  // 0.5. Its symmetry makes the entry and exit values equal.
  EXPECT_NEAR(camber, 0.5, 1e-4);
  EXPECT_NEAR(draft, 0.5, 1e-3);
  EXPECT_NEAR(entry, exit, 1e-2);
  auto poly = s->PolyCourbe(200);
  // The argument counts points, not intervals, and the last one falls on the curve's end.
  EXPECT_EQ(poly->Count(), 200);
  EXPECT_TRUE(VectNear(poly->dernier(), t_vect2{2, 0}, kTolSplineNaturelle));
}

// ---- 3D

TEST(NaturalSpline3d, IsACurveWithFixedEnds) {
  T_NaturalSpline3d s(BT_FREE);
  // Before any filling the end points and direction have these fixed defaults, yet evaluation
  // gives the origin because there are no coefficients.
  EXPECT_EQ(s.Point1(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(s.Point2(), (t_vect3{1, 0, 0}));
  EXPECT_EQ(s.vectdir(), (t_vect3{0, 1, 0}));
  EXPECT_FALSE(s.EstOk());
  EXPECT_EQ(s.Point_a(0.5f), (t_vect3{0, 0, 0}));
}

TEST(NaturalSpline3d, OnePointEverywhereAndTwoPointsContinueStraight) {
  auto un = Spline3d(BT_FREE, {{1, 2, 3}});
  EXPECT_TRUE(un->EstOk());
  for (float t : {-2.0f, 0.0f, 0.7f, 3.0f}) EXPECT_EQ(un->Point_a(t), (t_vect3{1, 2, 3}));

  // Two points in space prolong their line, unlike the plane spline: t = 1.5 gives 1.5 × (2, 4,
  // -2) = (3, 6, -3).
  auto deux = Spline3d(BT_FREE, {{0, 0, 0}, {2, 4, -2}});
  const std::vector<std::pair<float, t_vect3>> cas{
      {0, {0, 0, 0}}, {0.5f, {1, 2, -1}}, {1.5f, {3, 6, -3}}, {-1, {-2, -4, 2}}};
  for (const auto& [t, attendu] : cas) EXPECT_TRUE(VectNear(deux->Point_a(t), attendu, kTolSplineNaturelle)) << t;
}

TEST(NaturalSpline3d, FollowsThePlaneSplineOfTheSameKind) {
  for (auto [type3, type2] : {std::pair{BT_FREE, BT2_FREE}, std::pair{BT_CLAMPED, BT2_CLAMPED}}) {
    std::vector<t_vect3> points;
    for (const t_vect2& p : kQuatrePoints) points.push_back({p[0], p[1], 0});
    auto s3 = Spline3d(type3, points);
    auto s2 = Spline2d(type2, kQuatrePoints);
    // The values below 0 and above 1 check that with more than two points the space spline holds
    // its ends just as the plane one does.
    for (float t : {-0.5f, 0.0f, 0.1f, 0.45f, 0.8f, 1.0f, 1.2f}) {
      const t_vect2 p = s2->SplinePoint_a(t);
      EXPECT_TRUE(VectNear(s3->Point_a(t), t_vect3{p[0], p[1], 0}, kTolSplineNaturelle)) << type3 << " " << t;
    }
  }
  // No closed solver in 3D: solved as free.
  auto ferme = Spline3d(BT_CLOSED, {{0, 0, 0}, {1, 1, 1}, {2, 0, 3}, {3, 1, 0}});
  auto libre = Spline3d(BT_FREE, {{0, 0, 0}, {1, 1, 1}, {2, 0, 3}, {3, 1, 0}});
  for (float t : {0.2f, 0.5f, 0.9f}) EXPECT_EQ(ferme->Point_a(t), libre->Point_a(t));
}

TEST(NaturalSpline3d, SampledPolylineGoesThroughThePoints) {
  const std::vector<t_vect3> points{{0, 0, 0}, {1, 1, 0.5f}, {2, 0.5f, 1}, {3, 0, 0}, {4, 1, -1}};
  auto s = Spline3d(BT_FREE, points);
  // A precision of 8 means 8 intervals, hence 9 vertices at steps of 1/8. The five points lie at
  // steps of 1/4, so point k is vertex 2k.
  s->SetprecisionCourbe(8);
  const t_polygone_3d& poly = s->Polygone3d();
  ASSERT_EQ(poly.Count(), 9);
  for (int32_t k = 0; k < 5; ++k) EXPECT_TRUE(VectNear(poly.get_element(2 * k), points[size_t(k)], kTolSplineNaturelle)) << k;
  EXPECT_TRUE(VectNear(poly.get_element(1), s->Point_a(0.125f), kTolSplineNaturelle));
  // Beyond the range the ends hold.
  EXPECT_TRUE(VectNear(s->Point_a(1.5f), points.back(), kTolSplineNaturelle));

  // Refilled, the polyline follows the new points.
  t_liste_vect3 autres;
  for (const t_vect3& p : {t_vect3{5, 5, 5}, t_vect3{6, 5, 5}, t_vect3{7, 6, 5}}) autres.ajouter(p);
  s->RemplirAvec(autres);
  // The polyline is asked for again after refilling, and its ends must be the new points, not
  // those sampled before.
  EXPECT_TRUE(VectNear(s->Polygone3d().premier(), t_vect3{5, 5, 5}, kTolSplineNaturelle));
  EXPECT_TRUE(VectNear(s->Polygone3d().dernier(), t_vect3{7, 6, 5}, kTolSplineNaturelle));
}
