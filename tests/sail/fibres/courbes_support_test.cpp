// Support curves of a fibre script on the small square zone: orientation of the shape
// curves, outline stretches, extensions, the 21 control points and the midpoints, and
// the first and last curves pulled apart. Positions within 1e-5.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/zone_fibres_fixture.h"

namespace courbes_support_test {

using testsupport::RefBoutCourbe;
using testsupport::RefCoin;
using testsupport::RefCourbeForme;
using testsupport::RefTronconContour;
using testsupport::ScriptEntreCourbes;
using testsupport::ZoneFibresCarree;

constexpr float kTol = 1e-5f;

void ExpectPoint(const t_vect2& p_obtenu, const t_vect2& p_attendu, const std::string& p_quoi = "") {
  EXPECT_NEAR(p_obtenu[0], p_attendu[0], kTol) << p_quoi;
  EXPECT_NEAR(p_obtenu[1], p_attendu[1], kTol) << p_quoi;
}

int32_t Id(int32_t i, int32_t n) { return i == 0 ? 0 : i == n - 1 ? 2 : 10 * i; }

// The support curves of a script and what goes with them.
struct Supports {
  t_ListeCourbes courbes;
  t_liste_Boolean surContour;
  t_liste_vect2 milieux;
  t_liste_polygone_2d polys;
  Supports(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script) {
    zone_fibres::RecupereCourbesSupport_StringSail(p_zone, p_script, courbes, surContour, milieux, &polys);
  }
  t_courbe& C(int32_t i) { return *courbes.get_Courbe(i); }
};

TEST(CourbesSupport, OneReferenceCurveGivesTwoIdenticalCurves) {
  ZoneFibresCarree z;
  auto s = ScriptEntreCourbes({RefCourbeForme(1)});
  Supports S(*z.zone, *s);
  ASSERT_EQ(S.courbes.Count(), 2);
  ASSERT_EQ(S.milieux.Count(), 2);
  ASSERT_EQ(S.polys.Count(), 2);
  for (int32_t i = 0; i < 21; ++i) EXPECT_EQ(S.C(0).get_point_controle(Id(i, 21)), S.C(1).get_point_controle(Id(i, 21)));
  EXPECT_EQ(S.milieux.get_element(0), S.milieux.get_element(1));
  EXPECT_FALSE(S.surContour.GET_valeur(0));
  EXPECT_FALSE(S.surContour.GET_valeur(1));
  ExpectPoint(S.C(0).get_point_controle(0), z.Plan(1.4f, 0));
  ExpectPoint(S.C(0).get_point_controle(2), z.Plan(1.4f, 2));
}

TEST(CourbesSupport, ScriptWithoutReferenceCurvesGetsNone) {
  ZoneFibresCarree z;
  auto s = ScriptEntreCourbes({});
  Supports S(*z.zone, *s);
  EXPECT_EQ(S.courbes.Count(), 0);
  EXPECT_EQ(S.milieux.Count(), 0);
  EXPECT_EQ(S.surContour.Count(), 0);
  EXPECT_EQ(S.polys.Count(), 0);
}

// Reference points at the corners: start A (0, 0), start B (0, 2), end A (2, 0), end B
// (2, 2). One end of the shape curve lies 0.1 from one of them, the other at the centre.
struct CasGagnant {
  int32_t gagnant;
  t_vect3 P0, P1;
  bool avant;
};

TEST(CourbesSupport, ShapeCurveIsCopiedForwardOrBackwardsByTheNearestReference) {
  const CasGagnant cas[] = {
      {0, {0.1f, 0.1f, 0}, {1, 1, 0}, true},   {1, {0.1f, 1.9f, 0}, {1, 1, 0}, false},
      {2, {1.9f, 0.1f, 0}, {1, 1, 0}, true},   {3, {1.9f, 1.9f, 0}, {1, 1, 0}, false},
      {4, {1, 1, 0}, {0.1f, 0.1f, 0}, false},  {5, {1, 1, 0}, {0.1f, 1.9f, 0}, true},
      {6, {1, 1, 0}, {1.9f, 0.1f, 0}, false},  {7, {1, 1, 0}, {1.9f, 1.9f, 0}, true},
  };
  for (const CasGagnant& c : cas) {
    ZoneFibresCarree z(false);
    const t_vect3 M{(c.P0[0] + c.P1[0]) / 2, (c.P0[1] + c.P1[1]) / 2, 0};
    z.AjouterCourbeForme({c.P0, M, c.P1});
    t_ScriptStringSail s;
    s.f_StartPointA = RefCoin(0);
    s.f_StartPointB = RefCoin(3);
    s.f_EndPointA = RefCoin(1);
    s.f_EndPointB = RefCoin(2);
    s.f_liste_RefCurveStringSailScript->ajouter(RefCourbeForme(0));
    Supports S(*z.zone, s);
    ASSERT_EQ(S.courbes.Count(), 2) << c.gagnant;
    const t_vect3& debut = c.avant ? c.P0 : c.P1;
    const t_vect3& fin = c.avant ? c.P1 : c.P0;
    ExpectPoint(S.C(0).get_point_controle(0), z.Plan(debut[0], debut[1]), "winner " + std::to_string(c.gagnant));
    ExpectPoint(S.C(0).get_point_controle(2), z.Plan(fin[0], fin[1]), "winner " + std::to_string(c.gagnant));
  }
}

TEST(CourbesSupport, StartExtensionLengthensTheAEndOfACurveDrawnFromB) {
  ZoneFibresCarree z;
  // Drawn from the top (B side) down to the bottom (A side).
  const int32_t id = z.AjouterCourbeForme({{1, 2, 0}, {1, 1, 0}, {1, 0, 0}});
  t_RefCurveStringSailScript r = RefCourbeForme(id);
  r.CurveExtStart = 0.2f;
  auto s = ScriptEntreCourbes({r});
  Supports S(*z.zone, *s);
  ASSERT_EQ(S.courbes.Count(), 2);
  ExpectPoint(S.C(0).get_point_controle(0), z.Plan(1, -0.2f));
  ExpectPoint(S.C(0).get_point_controle(2), z.Plan(1, 2));
}

TEST(CourbesSupport, FractionalExtensionsBothUseTheLengthBeforeExtending) {
  ZoneFibresCarree z;
  t_RefCurveStringSailScript r = RefCourbeForme(0);
  r.CurveExtStart = r.CurveExtEnd = 0.1f;
  r.CurveExtStartUnit = r.CurveExtEndUnit = 1;
  auto s = ScriptEntreCourbes({r});
  Supports S(*z.zone, *s);
  ASSERT_EQ(S.courbes.Count(), 2);
  // 0.1 of the length 2 at each end (not 0.1 of 2.2 at the second).
  ExpectPoint(S.C(0).get_point_controle(0), z.Plan(0.6f, -0.2f));
  ExpectPoint(S.C(0).get_point_controle(2), z.Plan(0.6f, 2.2f));
}

TEST(CourbesSupport, ShapeCurveTrimmedToTheOutlineWhenTheScriptAsks) {
  ZoneFibresCarree z;
  // From 1 below the square to 1 above it.
  const int32_t id = z.AjouterCourbeForme(
      {{1, -1, 0}, {1, -0.5f, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}, {1, 1.5f, 0}, {1, 2, 0}, {1, 2.5f, 0}, {1, 3, 0}});
  auto s = ScriptEntreCourbes({RefCourbeForme(id)});
  auto longueur = [&](bool p_limite) {
    s->f_UseShapeCurvesLimitedToZoneOutline = p_limite;
    Supports S(*z.zone, *s);
    const t_vect2 a = S.C(0).get_point_controle(0), b = S.C(0).get_point_controle(2);
    return std::hypot(b[0] - a[0], b[1] - a[1]);
  };
  EXPECT_NEAR(longueur(false), 4, kTol);
  // The inner run keeps at most one outside point at each end.
  const double limitee = longueur(true);
  EXPECT_GE(limitee, 2 - kTol);
  EXPECT_LE(limitee, 3 + kTol);
}

TEST(CourbesSupport, TwentyOneControlPointsOnTheResampledPolylineAndTheMidpointAtHalfLength) {
  ZoneFibresCarree z;
  // An L of developed length 1.5: up 0.5, then right 1.
  const int32_t id = z.AjouterCourbeForme({{0.5f, 0, 0}, {0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}});
  auto s = ScriptEntreCourbes({RefCourbeForme(id), RefCourbeForme(0)});
  Supports S(*z.zone, *s);
  ASSERT_EQ(S.courbes.Count(), 2);
  for (int32_t c = 0; c < 2; ++c) {
    ASSERT_EQ(S.C(c).NbPointsControle(), 21);
    ASSERT_EQ(S.polys.get_element(c)->Count(), 21);
    for (int32_t i = 0; i < 21; ++i)
      ExpectPoint(S.C(c).get_point_controle(Id(i, 21)), S.polys.get_element(c)->get_element(i),
                  "curve " + std::to_string(c) + " point " + std::to_string(i));
  }
  // Every 0.075 of developed length along the L.
  for (int32_t k = 0; k <= 20; ++k) {
    const float l = 0.075f * float(k);
    const t_vect2 attendu = l <= 0.5f ? z.Plan(0.5f, l) : z.Plan(l, 0.5f);
    ExpectPoint(S.polys.get_element(0)->get_element(k), attendu, "resampled " + std::to_string(k));
  }
  ExpectPoint(S.milieux.get_element(0), z.Plan(0.75f, 0.5f));
  ExpectPoint(S.milieux.get_element(1), z.Plan(0.6f, 1));
}

TEST(CourbesSupport, OutlineStretchRunsExactlyFromAToB) {
  ZoneFibresCarree z;
  // A and B on the bottom edge, between its outline points.
  t_ScriptStringSail s;
  s.f_StartPointA = RefBoutCourbe(0, false);  // (0.6, 0)
  s.f_StartPointB = RefBoutCourbe(1, false);  // (1.4, 0)
  s.f_EndPointA = RefCoin(3);
  s.f_EndPointB = RefCoin(2);
  s.f_liste_RefCurveStringSailScript->ajouter(RefTronconContour(0));
  Supports S(*z.zone, s);
  ASSERT_EQ(S.courbes.Count(), 2);
  EXPECT_TRUE(S.surContour.GET_valeur(0));
  EXPECT_EQ(S.C(0).get_point_controle(0), z.Plan(0.6f, 0));
  EXPECT_EQ(S.C(0).get_point_controle(2), z.Plan(1.4f, 0));
  ExpectPoint(S.milieux.get_element(0), z.Plan(1, 0));
  // The later curves use end A and end B, the top corners: off the stretch, they only
  // pick its nearest points, corner 0 then corner 1.
  ExpectPoint(S.C(1).get_point_controle(0), z.Plan(0, 0));
  ExpectPoint(S.C(1).get_point_controle(2), z.Plan(2, 0));

  // A after B along the outline: the stretch is copied backwards, still from A to B.
  std::swap(s.f_StartPointA, s.f_StartPointB);
  Supports R(*z.zone, s);
  ASSERT_EQ(R.courbes.Count(), 2);
  EXPECT_EQ(R.C(0).get_point_controle(0), z.Plan(1.4f, 0));
  EXPECT_EQ(R.C(0).get_point_controle(2), z.Plan(0.6f, 0));
  ExpectPoint(R.polys.get_element(0)->get_element(10), z.Plan(1, 0));
}

TEST(CourbesSupport, CopyOfOnePointGivesThatPointTwice) {
  ZoneFibresCarree z;
  auto unPoint = [] {
    auto p = std::make_unique<t_polygone_3d>();
    p->ajouter({1, 1, 0});
    return p;
  };
  auto indices = std::make_unique<t_liste_indice>();
  indices->ajouter(0);
  t_arbre_zones point(unPoint(), std::move(indices), unPoint(), z.plan, nullptr, nullptr);
  t_ScriptStringSail s;
  s.f_StartPointA = s.f_StartPointB = s.f_EndPointA = s.f_EndPointB = RefCoin(0);
  s.f_liste_RefCurveStringSailScript->ajouter(RefTronconContour(0));
  Supports S(point, s);
  ASSERT_EQ(S.courbes.Count(), 2);
  const t_vect2 P = point.contour()->Projeter_Point3d_Sur_PlanRef({1, 1, 0});
  EXPECT_EQ(S.C(0).get_point_controle(0), P);
  EXPECT_EQ(S.C(0).get_point_controle(2), P);
  EXPECT_EQ(S.milieux.get_element(0), P);
  for (int32_t i = 0; i < 21; ++i) EXPECT_EQ(S.polys.get_element(0)->get_element(i), P) << i;
}

TEST(CourbesSupport, IndicesPastTheEndAreClampedAndShortShapeCurvesGiveNothing) {
  ZoneFibresCarree z;
  // Shape curve 99 of two: shape curve 1.
  auto s = ScriptEntreCourbes({RefCourbeForme(99)});
  Supports S(*z.zone, *s);
  ASSERT_EQ(S.courbes.Count(), 2);
  ExpectPoint(S.C(1).get_point_controle(0), z.Plan(1.4f, 0));

  // Corner 99: the last corner to the last, a stretch of the closing point alone.
  t_ScriptStringSail coin;
  coin.f_StartPointA = coin.f_StartPointB = coin.f_EndPointA = coin.f_EndPointB = RefCoin(99);
  coin.f_liste_RefCurveStringSailScript->ajouter(RefTronconContour(99));
  Supports SC(*z.zone, coin);
  ASSERT_EQ(SC.courbes.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) EXPECT_TRUE(std::isfinite(SC.milieux.get_element(i)[0]));

  // A shape curve of one point makes no support curve.
  const int32_t court = z.AjouterCourbeForme({{1, 1, 0}});
  auto s1 = ScriptEntreCourbes({RefCourbeForme(court)});
  Supports S1(*z.zone, *s1);
  EXPECT_EQ(S1.courbes.Count(), 0);
  EXPECT_EQ(S1.milieux.Count(), 0);
}

// ---- Pulling the first and the last support curve apart

// Control points of a curve by position.
std::vector<t_vect2> Points(t_courbe& c) {
  std::vector<t_vect2> p;
  const int32_t n = c.NbPointsControle();
  for (int32_t i = 0; i < n; ++i) p.push_back(c.get_point_controle(Id(i, n)));
  return p;
}

// Diagonals of the square: A from (0, 0) to (2, 2), B from (0, 2) to (2, 0), crossing at (1, 1).
struct Croisees {
  ZoneFibresCarree z{false};
  t_ScriptStringSail s;
  std::unique_ptr<Supports> S;
  Croisees() {
    z.AjouterCourbeForme({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
    z.AjouterCourbeForme({{0, 2, 0}, {1, 1, 0}, {2, 0, 0}});
    s.f_StartPointA = RefCoin(0);
    s.f_EndPointA = RefCoin(3);
    s.f_StartPointB = RefCoin(2);
    s.f_EndPointB = RefCoin(1);
    s.f_liste_RefCurveStringSailScript->ajouter(RefCourbeForme(0));
    s.f_liste_RefCurveStringSailScript->ajouter(RefCourbeForme(1));
    S = std::make_unique<Supports>(*z.zone, s);
  }
};

TEST(EcarterCourbesSupport, CrossedCurvesEndAtLeastTheMinimumApartOnTheirOwnSides) {
  Croisees x;
  ASSERT_EQ(x.S->courbes.Count(), 2);
  const std::vector<t_vect2> A0 = Points(x.S->C(0)), B0 = Points(x.S->C(1));
  zone_fibres::AdjustCourbesSupportTropProchesOuCroises_StringSail(*x.z.zone, x.S->courbes, x.S->surContour, 0.05f,
                                                                   false);
  const std::vector<t_vect2> A = Points(x.S->C(0)), B = Points(x.S->C(1));
  ASSERT_EQ(A.size(), 21u);
  // B lies above A (towards sail y) at the widest pair, the ends at x = 0.
  const t_vect2 haut = x.z.Plan(0, 1), bas = x.z.Plan(0, 0);
  const double nx = haut[0] - bas[0], ny = haut[1] - bas[1];
  for (size_t i = 0; i < 21; ++i) {
    const double dx = B[i][0] - A[i][0], dy = B[i][1] - A[i][1];
    EXPECT_GT(dx * nx + dy * ny, 0) << i;
    EXPECT_GE(std::hypot(dx, dy), 0.05 - kTol) << i;
    // Around the old midpoints.
    EXPECT_NEAR((A[i][0] + B[i][0]) / 2, (A0[i][0] + B0[i][0]) / 2, kTol) << i;
    EXPECT_NEAR((A[i][1] + B[i][1]) / 2, (A0[i][1] + B0[i][1]) / 2, kTol) << i;
  }
  // At the crossing they stand exactly the minimum apart; before it nothing moved.
  EXPECT_NEAR(std::hypot(B[10][0] - A[10][0], B[10][1] - A[10][1]), 0.05, kTol);
  for (size_t i = 0; i < 10; ++i) {
    ExpectPoint(A[i], A0[i], "A " + std::to_string(i));
    ExpectPoint(B[i], B0[i], "B " + std::to_string(i));
  }
}

TEST(EcarterCourbesSupport, NegativeMinimumLeavesThem) {
  Croisees x;
  const std::vector<t_vect2> A0 = Points(x.S->C(0)), B0 = Points(x.S->C(1));
  zone_fibres::AdjustCourbesSupportTropProchesOuCroises_StringSail(*x.z.zone, x.S->courbes, x.S->surContour, -1, false);
  EXPECT_EQ(Points(x.S->C(0)), A0);
  EXPECT_EQ(Points(x.S->C(1)), B0);
}

TEST(EcarterCourbesSupport, OutlineCurvesMoveAThousandthTowardsEachOther) {
  ZoneFibresCarree z;
  auto s = ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(1)});
  Supports S(*z.zone, *s);
  const std::vector<t_vect2> A0 = Points(S.C(0)), B0 = Points(S.C(1));
  // Without the outline flag the shift does not apply.
  zone_fibres::AdjustCourbesSupportTropProchesOuCroises_StringSail(*z.zone, S.courbes, S.surContour, -1, true);
  EXPECT_EQ(Points(S.C(0)), A0);
  t_liste_Boolean surContour;
  surContour.ajouter(true);
  surContour.ajouter(false);
  zone_fibres::AdjustCourbesSupportTropProchesOuCroises_StringSail(*z.zone, S.courbes, surContour, -1, true);
  const std::vector<t_vect2> A = Points(S.C(0)), B = Points(S.C(1));
  const t_vect2 d = {z.Plan(1, 0)[0] - z.Plan(0, 0)[0], z.Plan(1, 0)[1] - z.Plan(0, 0)[1]};
  for (size_t i = 0; i < 21; ++i) {
    ExpectPoint(A[i], {A0[i][0] + 0.001f * d[0], A0[i][1] + 0.001f * d[1]}, "A " + std::to_string(i));
    ExpectPoint(B[i], {B0[i][0] - 0.001f * d[0], B0[i][1] - 0.001f * d[1]}, "B " + std::to_string(i));
  }
}

}  // namespace courbes_support_test
