// Cut curves of density-cut tape scripts on the flat 2 x 1 rectangle zone, whose left and
// right sides serve as the supports. Tolerance 1e-5 unless stated.

#include "sail/fibres/coupes_densite_tapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/lignes_tapes_densite.h"
#include "sail/fibres/zone_fibres.h"
#include "support/zone_fibres_fixture.h"

namespace coupes_densite_tapes_test {

constexpr float kTol = 1e-5f;

// The straight polyline from (x0, y0) to (x1, y1) of the sail, in the zone's plane.
t_polygone_2d Droite(const testsupport::ZoneFibresRectangle& z, float x0, float y0, float x1, float y1,
                     int32_t p_sections = 20) {
  t_polygone_2d p;
  for (int32_t k = 0; k <= p_sections; ++k) {
    const float t = float(k) / float(p_sections);
    p.ajouter(z.Plan(x0 + t * (x1 - x0), y0 + t * (y1 - y0)));
  }
  return p;
}

struct Entrees {
  std::vector<float> positions{0, 1};
  t_vect4 marges{0, 0, 0, 0};
  bool bezier = false;
  float F1 = 0.39f, F2 = 0.39f;
  int32_t n = 50;
};

// The cuts between two supports, with everything the builder hands back.
struct Coupes {
  t_polygone_2d S1, S2;
  float L1 = 0, L2 = 0;
  t_familleCoupesTapes famille;

  Coupes(testsupport::ZoneFibresRectangle& z, const t_polygone_2d& p_S1, const t_polygone_2d& p_S2,
         const Entrees& e = {})
      : S1(p_S1), S2(p_S2) {
    L1 = S1.longueur_dev(), L2 = S2.longueur_dev();
    t_liste_reels positions;
    for (float p : e.positions) positions.Ajouter(p);
    zone_fibres::CalculerCourbesCoupeDefinitionDensiteTapes(*z.zone, S1, S2, L1, L2, famille.coupes, e.n, positions,
                                                            famille.adim0, famille.adim100, famille.ldevAdim0,
                                                            famille.ldevAdim100, e.marges, e.bezier, e.F1, e.F2);
    famille.support1.transfererFrom(S1), famille.support2.transfererFrom(S2);
    famille.ldevSupport1 = L1, famille.ldevSupport2 = L2;
    for (int32_t i = 0; i < famille.coupes.Count(); ++i)
      famille.ldevCoupes.push_back(famille.coupes.get_element(i)->longueur_dev());
    famille.positions = e.positions;
  }
  const t_polygone_2d& C(int32_t i) const { return *famille.coupes.get_element(i); }
};

// Left side up, right side up.
Coupes CotesRectangle(testsupport::ZoneFibresRectangle& z, const Entrees& e = {}) {
  return Coupes(z, Droite(z, 0, 0, 0, 1), Droite(z, 2, 0, 2, 1), e);
}

void ExpectPoint(const t_vect2& a, const t_vect2& b, float tol = kTol) {
  EXPECT_NEAR(a[0], b[0], tol);
  EXPECT_NEAR(a[1], b[1], tol);
}

// Largest distance of the polyline's points from its chord line.
double EcartCorde(const t_polygone_2d& p) {
  const t_vect2 A = p.premier(), B = p.dernier();
  const double ux = B[0] - A[0], uy = B[1] - A[1], L = std::hypot(ux, uy);
  double m = 0;
  for (int32_t i = 0; i < p.Count(); ++i) {
    const t_vect2 P = p.get_element(i);
    m = std::max(m, std::fabs(((P[0] - A[0]) * uy - (P[1] - A[1]) * ux) / L));
  }
  return m;
}

// The curve's tangent angle at its start (p_debut) or end, from its first two segments
// extrapolated to the end point.
double AngleTangente(const t_polygone_2d& p, bool p_debut) {
  const int32_t n = p.Count();
  const t_vect2 a = p.get_element(p_debut ? 0 : n - 1), b = p.get_element(p_debut ? 1 : n - 2),
                c = p.get_element(p_debut ? 2 : n - 3);
  const double t0 = std::atan2(b[1] - a[1], b[0] - a[0]), t1 = std::atan2(c[1] - b[1], c[0] - b[0]);
  return t0 - std::remainder(t1 - t0, 2 * M_PI) / 2;
}

double AngleEntre(double a, double b) { return std::fabs(std::remainder(a - b, M_PI)); }

TEST(CoupesDensiteTapes, StationCountsGiveBothEndCutsFirstAndLast) {
  testsupport::ZoneFibresRectangle z;
  const struct {
    std::vector<float> positions;
    int32_t nbCoupes;
  } cas[] = {{{0, 1}, 2}, {{}, 2}, {{0.4f}, 2}, {{0, 0.5f, 1}, 3}, {{0, 0.25f, 0.5f, 1}, 4}};
  for (const auto& c : cas) {
    Entrees e;
    e.positions = c.positions;
    Coupes k = CotesRectangle(z, e);
    ASSERT_EQ(k.famille.coupes.Count(), c.nbCoupes);
    const t_polygone_2d& C0 = k.C(0);
    const t_polygone_2d& C1 = k.C(c.nbCoupes - 1);
    ASSERT_EQ(C0.Count(), 51);
    ExpectPoint(C0.premier(), z.Plan(0, 0));
    ExpectPoint(C0.dernier(), z.Plan(2, 0));
    ExpectPoint(C1.premier(), z.Plan(0, 1));
    ExpectPoint(C1.dernier(), z.Plan(2, 1));
    // The supports are straight, so every cut is straight across.
    for (int32_t i = 0; i < c.nbCoupes; ++i) EXPECT_LT(EcartCorde(k.C(i)), kTol);
  }
}

TEST(CoupesDensiteTapes, StationsAreTakenInListOrderUnsorted) {
  testsupport::ZoneFibresRectangle z;
  Entrees e;
  e.positions = {1, 0.8f, 0.2f, 0};
  Coupes k = CotesRectangle(z, e);
  ASSERT_EQ(k.famille.coupes.Count(), 4);
  // The first station gets C0 at the supports' first points whatever its position.
  ExpectPoint(k.C(0).premier(), z.Plan(0, 0));
  ExpectPoint(k.C(1).premier(), z.Plan(0, 0.8f));
  ExpectPoint(k.C(1).dernier(), z.Plan(2, 0.8f));
  ExpectPoint(k.C(2).premier(), z.Plan(0, 0.2f));
  ExpectPoint(k.C(3).dernier(), z.Plan(2, 1));
}

TEST(CoupesDensiteTapes, EndCutFollowsTheOutlineBetweenAdjacentCorners) {
  // The bottom side bulges to (1, -0.2): an end cut along it passes there.
  testsupport::ZoneFibresRectangle z(0.2f);
  {
    Coupes k = CotesRectangle(z);
    const t_polygone_2d& C0 = k.C(0);
    ASSERT_EQ(C0.Count(), 51);
    ExpectPoint(C0.get_element(25), z.Plan(1, -0.2f));
    ExpectPoint(C0.premier(), z.Plan(0, 0));
    // C1 joins corners 3 and 2: the straight top side.
    EXPECT_LT(EcartCorde(k.C(1)), kTol);
  }
  {
    // Corner 1 to corner 0: the outline walked backwards, from support 1's end.
    Coupes k(z, Droite(z, 2, 0, 2, 1), Droite(z, 0, 0, 0, 1));
    ExpectPoint(k.C(0).premier(), z.Plan(2, 0));
    ExpectPoint(k.C(0).get_element(25), z.Plan(1, -0.2f));
    ExpectPoint(k.C(0).dernier(), z.Plan(0, 0));
  }
  {
    // Corner 0 and corner 2 are not adjacent; a support off the corners neither.
    Coupes k(z, Droite(z, 0, 0, 0, 1), Droite(z, 2, 1, 1.5f, 1));
    EXPECT_LT(EcartCorde(k.C(0)), kTol);
    Coupes m(z, Droite(z, 0, 0.1f, 0, 1), Droite(z, 2, 0, 2, 1));
    EXPECT_LT(EcartCorde(m.C(0)), kTol);
  }
  {
    // Corner 3 and the closing corner 0 count as adjacent.
    Coupes k(z, Droite(z, 0, 1, 1, 1), Droite(z, 0, 0, 1, 0.2f));
    ExpectPoint(k.C(0).premier(), z.Plan(0, 1));
    ExpectPoint(k.C(0).get_element(25), z.Plan(0, 0.5f));
    ExpectPoint(k.C(0).dernier(), z.Plan(0, 0));
  }
}

TEST(CoupesDensiteTapes, MarginsOffsetTheSupportsAndExtendTheEndCuts) {
  testsupport::ZoneFibresRectangle z;
  const Coupes sans = CotesRectangle(z);
  {
    // 1e-5 and the third and fourth components change nothing.
    Entrees e;
    e.marges = {1e-5f, 1e-5f, 0.3f, 0.3f};
    const Coupes k = CotesRectangle(z, e);
    ASSERT_EQ(k.S1.Count(), sans.S1.Count());
    for (int32_t i = 0; i < k.S1.Count(); ++i) ExpectPoint(k.S1.get_element(i), sans.S1.get_element(i));
    ASSERT_EQ(k.C(0).Count(), sans.C(0).Count());
    for (int32_t i = 0; i < k.C(0).Count(); ++i) ExpectPoint(k.C(0).get_element(i), sans.C(0).get_element(i));
  }
  {
    Entrees e;
    e.marges = {0.1f, 0.2f, 0, 0};
    const Coupes k = CotesRectangle(z, e);
    // Each support moves away from the other by its margin, its ends on the end cuts' lines.
    ExpectPoint(k.S1.premier(), z.Plan(-0.1f, 0));
    ExpectPoint(k.S1.dernier(), z.Plan(-0.1f, 1));
    ExpectPoint(k.S2.premier(), z.Plan(2.2f, 0));
    EXPECT_NEAR(k.L1, 1, kTol);
    // The end cuts reach out to the new supports.
    ExpectPoint(k.C(0).premier(), z.Plan(-0.1f, 0));
    ExpectPoint(k.C(0).dernier(), z.Plan(2.2f, 0));
    ExpectPoint(k.C(1).premier(), z.Plan(-0.1f, 1));
    ExpectPoint(k.C(1).dernier(), z.Plan(2.2f, 1));
  }
}

TEST(CoupesDensiteTapes, ParallelTangentLinesAtAMarginKeepTheSupportsEnd) {
  testsupport::ZoneFibresRectangle z;
  // The end cut C0 runs straight down along support 1's line.
  Entrees e;
  e.marges = {0.1f, 0, 0, 0};
  const Coupes k(z, Droite(z, 0, 0, 0, 1), Droite(z, 0, -1, 2, 1), e);
  ExpectPoint(k.S1.premier(), z.Plan(-0.1f, 0));
  ExpectPoint(k.C(0).premier(), z.Plan(-0.1f, 0));
}

TEST(CoupesDensiteTapes, BezierCutsLeaveAndReachTheSupportsSquare) {
  testsupport::ZoneFibresRectangle z;
  // Support 2 leans, so a square cut must bend.
  const t_polygone_2d S1 = Droite(z, 0, 0, 0, 1), S2 = Droite(z, 2, 0, 1.8f, 1);
  Entrees e;
  e.positions = {0, 0.25f, 0.5f, 0.75f, 1};
  e.bezier = true;
  const Coupes k(z, S1, S2, e);
  const double aS1 = std::atan2(S1.dernier()[1] - S1.premier()[1], S1.dernier()[0] - S1.premier()[0]);
  const double aS2 = std::atan2(S2.dernier()[1] - S2.premier()[1], S2.dernier()[0] - S2.premier()[0]);
  for (int32_t i = 1; i <= 3; ++i) {
    const t_polygone_2d& C = k.C(i);
    EXPECT_NEAR(AngleEntre(AngleTangente(C, true), aS1), M_PI / 2, 1e-3) << i;
    EXPECT_NEAR(AngleEntre(AngleTangente(C, false), aS2), M_PI / 2, 1e-3) << i;
    EXPECT_GT(EcartCorde(C), 1e-3);
  }
  e.F1 = e.F2 = 0;
  const Coupes droites(z, S1, S2, e);
  for (int32_t i = 1; i <= 3; ++i) EXPECT_LT(EcartCorde(droites.C(i)), kTol) << i;
}

TEST(CoupesDensiteTapes, ParallelSupportsWithNegativeFactorsStillGiveCuts) {
  testsupport::ZoneFibresRectangle z;
  Entrees e;
  e.positions = {0, 0.5f, 1};
  e.bezier = true;
  e.F1 = e.F2 = -0.2f;
  // Parallel supports: no centre for an arc, the cubic takes the cut.
  const Coupes k = CotesRectangle(z, e);
  ASSERT_EQ(k.famille.coupes.Count(), 3);
  ExpectPoint(k.C(1).premier(), z.Plan(0, 0.5f));
  ExpectPoint(k.C(1).dernier(), z.Plan(2, 0.5f));
  // Converging supports have a centre: the cut is an arc about it.
  const Coupes arc(z, Droite(z, 0, 0, 0.5f, 1), Droite(z, 2, 0, 1.5f, 1), e);
  const t_polygone_2d& C = arc.C(1);
  const t_vect2 X = z.Plan(1, 2);
  const double r = std::hypot(C.premier()[0] - X[0], C.premier()[1] - X[1]);
  for (int32_t i = 0; i < C.Count(); ++i)
    EXPECT_NEAR(std::hypot(C.get_element(i)[0] - X[0], C.get_element(i)[1] - X[1]), r, 1e-3) << i;
  ExpectPoint(C.premier(), z.Plan(0.25f, 0.5f));
}

TEST(CoupesDensiteTapes, ShortEndCutIsStraightWithAStraightShape) {
  testsupport::ZoneFibresRectangle z;
  Entrees e;
  e.bezier = true;
  // Support 2 starts 0.01 from support 1: below the threshold of about 2.2 / 50.
  const Coupes k(z, Droite(z, 0, 0, 0, 1), Droite(z, 0.01f, 0, 2, 1), e);
  const t_polygone_2d& C0 = k.C(0);
  ASSERT_EQ(C0.Count(), 51);
  EXPECT_LT(EcartCorde(C0), kTol);
  ASSERT_EQ(k.famille.adim0->Count(), 51);
  for (int32_t i = 0; i <= 50; ++i) ExpectPoint(k.famille.adim0->get_element(i), {float(i) / 50, 0});
  EXPECT_FLOAT_EQ(k.famille.ldevAdim0, 1);
}

TEST(CoupesDensiteTapes, FamiliesReproduceTheCuts) {
  // Curved end cuts (the bulging bottom side) make the blended deviation show.
  testsupport::ZoneFibresRectangle z(0.2f);
  Entrees e;
  e.positions = {0, 0.3f, 0.7f, 1};
  const Coupes k = CotesRectangle(z, e);
  for (int32_t i : {1, 2}) {
    const t_polygone_2d& C = k.C(i);
    ASSERT_EQ(C.Count(), 51);
    for (int32_t j = 0; j <= 50; ++j)
      ExpectPoint(PointFamilleCoupes(k.famille, e.positions[size_t(i)], float(j) / 50), C.get_element(j));
  }
  // Station 1 carries 70 % of C0's bulge.
  ExpectPoint(k.C(1).get_element(25), z.Plan(1, 0.3f - 0.7f * 0.2f));
  for (int32_t i = 0; i < 3; ++i)
    for (float q : {0.0f, 0.37f, 1.0f}) {
      const t_polygone_2d& Ca = k.C(i);
      const t_polygone_2d& Cb = k.C(i + 1);
      ExpectPoint(PointFamilleCoupes(k.famille, i, 0, q), Ca.PointaRel(q, Ca.longueur_dev(), false));
      ExpectPoint(PointFamilleCoupes(k.famille, i, 1, q), Cb.PointaRel(q, Cb.longueur_dev(), false));
    }
}

TEST(CoupesDensiteTapes, TapeDirectionFollowsTheFamilyOnTheSurface) {
  testsupport::ZoneFibresRectangle z;
  Entrees e;
  e.positions = {0, 0.8f, 0.2f, 1};
  const Coupes k = CotesRectangle(z, e);
  const auto expectDirection = [](const t_vect3& D, float dy) {
    EXPECT_NEAR(D[0], 0, kTol);
    EXPECT_NEAR(D[1], dy, kTol);
    EXPECT_NEAR(D[2], 0, kTol);
  };
  // Blended family: always toward decreasing station positions, also near s = 0.
  for (float s : {0.5f, 0.02f, 0.0f}) expectDirection(DirectionTapeSurCoupe(*z.zone, k.famille, 1, s, 0.5f, false), -1);
  // Cut to cut: from the earlier cut to the later one around each station; station 1 lies
  // above both neighbours, station 2 below the one before it.
  const float dy[] = {1, 1, -1, 1};
  for (int32_t t = 0; t < 4; ++t)
    expectDirection(DirectionTapeSurCoupe(*z.zone, k.famille, t, e.positions[size_t(t)], 0.5f, true), dy[t]);
}

}  // namespace coupes_densite_tapes_test
