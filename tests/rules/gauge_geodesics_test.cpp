// The actions of the rules that lay geodesics, search the sail and compute formulas and
// angles, on small analytic test sails.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace gauge_geodesics_test {

using testsupport::Dist;

std::unique_ptr<t_polygone_3d> Poly(const std::vector<t_vect3>& p_points) {
  auto p = std::make_unique<t_polygone_3d>();
  for (const auto& v : p_points) p->ajouter(v);
  return p;
}

std::vector<t_vect3> Points(const t_polygone_3d& p) {
  std::vector<t_vect3> r;
  for (int32_t i = 0; i < p.Count(); ++i) r.push_back(p.get_element(i));
  return r;
}

testsupport::SailDesign Trapeze() {
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  d.triangle = {{0, 0, 0}, {0, 10, 0}, {-3, 0, 0}, {-4, 10, 0}};
  return d;
}

// Rules on a flat sail (z = 0) whose mould is the bilinear surface through its corners,
// with the usual margins: tack (0, 0, 0), clew (-5, 0, 0), head (-4.5, 12, 0) and
// (-5, 12, 0), or a given design.
struct Regles {
  explicit Regles(const testsupport::SailDesign& p_design = testsupport::FlatSailDesign(),
                  testsupport::FonctionSurface p_f = {})
      : s(p_design, std::move(p_f), testsupport::GrilleTroisPatches(0.05f)), g(s.voile.get()) {}
  t_markagePoint Point(const std::string& p_nom) {
    bool err = false;
    return g.GetMarkagePoint(p_nom, err);
  }
  t_markageCourbe Curve(const std::string& p_nom) {
    bool err = false;
    return g.GetMarkageCourbe(p_nom, err);
  }
  bool CurveExists(const std::string& p_nom) { return g.Get_indexCourbe(p_nom) >= 0; }
  void AjouterCourbe(const std::string& p_nom, const std::vector<t_vect3>& p_points) {
    t_markageCourbe c;
    c.Nom = p_nom;
    c.Polygone = Poly(p_points);
    c.NomsPointsAssocies = std::make_shared<TStringList>();
    c.IsCourbeSurMoule = true;
    g.f_markagesCourbes.AjouterMarkageCourbe(c);
  }
  testsupport::VoileMouleTest s;
  t_gaugeParameters g;
};

// ---- The part of a polyline between two points

TEST(SousPolygone, PartsBetweenTwoPointsAsATable) {
  const auto poly = Poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  struct Cas {
    const char* quoi;
    t_vect3 A, B;
    std::vector<t_vect3> attendu;  // empty: no part
  };
  const Cas cas[] = {
      {"different segments", {0.5f, 0, 0}, {2.5f, 0, 0}, {{0.5f, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2.5f, 0, 0}}},
      {"A after B", {2.5f, 0, 0}, {0.5f, 0, 0}, {{2.5f, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}}},
      {"A on vertex 2", {2, 0, 0}, {3, 0, 0}, {{2, 0, 0}, {3, 0, 0}}},
      {"B near the last vertex", {1.5f, 0, 0}, {3, 1e-5f, 0}, {{1.5f, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
      {"A off the polyline", {0, 50, 0}, {2.5f, 0, 0}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    const auto part = t_gaugeParameters::sousPolygoneEntrePoints(*poly, c.A, c.B);
    if (c.attendu.empty()) {
      EXPECT_EQ(part, nullptr);
      continue;
    }
    ASSERT_NE(part, nullptr);
    const std::vector<t_vect3> pts = Points(*part);
    ASSERT_EQ(pts.size(), c.attendu.size());
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_LT(Dist(pts[i], c.attendu[i]), 1e-6) << i;
  }
  EXPECT_EQ(t_gaugeParameters::sousPolygoneEntrePoints(*Poly({{0, 0, 0}}), {0, 0, 0}, {0, 0, 0}), nullptr);
}

// ---- Kind 0

TEST(GeodesiqueEntrePoints, BetweenTwoPointsOfTheLeechItFollowsTheLeech) {
  Regles r;
  r.g.positionnerPointSurCourbe({"[Leech]", "2", "0", "TU_M", "TU_M"}, {"L1", "[a1]", "[b1]"}, -1);
  r.g.positionnerPointSurCourbe({"[Leech]", "8", "0", "TU_M", "TU_M"}, {"L2", "[a2]", "[b2]"}, -1);
  r.g.calculGeodesicCurveBetweenPoints({"L1", "L2"}, {"[G]"}, -1);
  const t_markageCourbe c = r.Curve("[G]");
  ASSERT_TRUE(c.Polygone);
  // Tolerance: 0.1 mm on the length, 1 mm off the leech line x = -5.
  EXPECT_NEAR(c.Polygone->longueur_dev(), Dist(r.Point("L1").Position, r.Point("L2").Position), 1e-4);
  for (const t_vect3& p : Points(*c.Polygone)) EXPECT_NEAR(p[0], -5, 1e-3);
  EXPECT_TRUE(c.IsCourbeSurMoule);
  EXPECT_EQ(c.NomPointDep, "L1");
  EXPECT_EQ(c.NomPointArr, "L2");
  EXPECT_EQ(c.Warning, "");
}

TEST(GeodesiqueEntrePoints, WarningsAndFallbacks) {
  Regles r;
  // 1 m beyond the head along the luff: off the sail.
  r.g.extendCurve({"[Luff]", "1", "0", "1", "TU_M", "TU_M"}, {"[LuffX]", "Beyond"}, -1);
  r.g.calculGeodesicCurveBetweenPoints({"Tack", "Beyond"}, {"[Out]"}, -1);
  EXPECT_EQ(r.Curve("[Out]").Warning, "Warning, the geodesik end point may be out of the sail.");
  r.g.calculGeodesicCurveBetweenPoints({"Beyond", "Tack"}, {"[Out2]"}, -1);
  EXPECT_EQ(r.Curve("[Out2]").Warning, "Warning, the geodesik start point may be out of the sail.");

  const int32_t n = r.g.f_actions->Count();
  r.g.calculGeodesicCurveBetweenPoints({"Tack", "Nowhere"}, {"[None]"}, -1);
  const t_markageCourbe c = r.Curve("[None]");
  EXPECT_TRUE(r.CurveExists("[None]"));
  EXPECT_FALSE(c.Polygone);
  EXPECT_EQ(c.Warning, "Error, problem with the geodesik curve calculation.");
  EXPECT_EQ(r.g.f_actions->Count(), n + 1);
  // Coincident points: no NaN is stored.
  r.g.calculGeodesicCurveBetweenPoints({"Tack", "Tack"}, {"[Same]"}, -1);
  const t_markageCourbe same = r.Curve("[Same]");
  if (same.Polygone)
    for (const t_vect3& p : Points(*same.Polygone)) EXPECT_TRUE(std::isfinite(p[0] + p[1] + p[2]));
}

TEST(GeodesiqueEntrePoints, OnACylinderItIsTheHelix) {
  // Quarter cylinder of radius 1 and height 3 as the mould; the corners of the design are
  // those of the quarter cylinder.
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  d.triangle = {{1, 0, 0}, {1, 0, 3}, {0, 1, 0}, {0, 1, 3}};
  Regles r(d, testsupport::Cylindre(3, 1));
  const t_vect3 A{1, 0, 1}, B{0, 1, 2};
  const auto g = r.g.geodesiqueEntrePoints(A, B, 0.001f);
  ASSERT_NE(g, nullptr);
  // Tolerance 2e-3 m: the mould is a faceted grid.
  EXPECT_NEAR(g->longueur_dev(), std::hypot(std::numbers::pi / 2, 1.0), 2e-3);
}

// ---- Kind 2

TEST(GeodesiquePointCourbe, FromTheClewToTheLuffItIsThePerpendicular) {
  Regles r;
  r.g.positionnerMinimumGeoSurCourbe({"[Luff]", "Clew", "1"}, {"[G]", "Foot", "[L1]", "[L2]"}, -1);
  // Foot of the perpendicular from (-5, 0, 0) on the line through (0, 0, 0) and (-4.5, 12, 0).
  const double ux = -4.5 / std::hypot(4.5, 12.0), uy = 12 / std::hypot(4.5, 12.0);
  const double t = -5 * ux;
  const t_vect3 pied{float(t * ux), float(t * uy), 0};
  const t_markagePoint p = r.Point("Foot");
  EXPECT_LT(Dist(p.Position, pied), 1e-3);  // tolerance 1 mm
  const t_markageCourbe l1 = r.Curve("[L1]"), l2 = r.Curve("[L2]");
  ASSERT_TRUE(l1.Polygone && l2.Polygone);
  EXPECT_LT(Dist(l1.Polygone->get_element(l1.Polygone->Count() - 1), p.Position), 1e-6);
  EXPECT_LT(Dist(l2.Polygone->get_element(0), p.Position), 1e-6);
  EXPECT_EQ(l1.NomCourbeParent, "[Luff]");
  EXPECT_EQ(r.Curve("[G]").Warning, "");
  EXPECT_GE(r.Curve("[Luff]").NomsPointsAssocies->IndexOf("Foot"), 0);

  r.g.positionnerMinimumGeoSurCourbe({"[Luff]", "Nowhere"}, {"[H]", "Foot2", "[M1]", "[M2]"}, -1);
  EXPECT_EQ(r.Curve("[H]").Warning, "Warning, invalid geodesik curve.");
  EXPECT_EQ(r.Curve("[M1]").Warning, "Warning, invalid parent construction curve.");
  EXPECT_LT(Dist(r.Point("Foot2").Position, {0, 0, 0}), 1e-9);
}

// ---- Kind 9

TEST(Intersection, CrossingAndProlongedCurves) {
  Regles r;
  r.AjouterCourbe("[H1]", {{-1, 6, 0}, {-2, 6, 0}, {-3, 6, 0}, {-4, 6, 0}});
  r.AjouterCourbe("[V1]", {{-2.5f, 3, 0}, {-2.5f, 5, 0}, {-2.5f, 7, 0}, {-2.5f, 9, 0}});
  r.AjouterCourbe("[H2]", {{-1, 6, 0}, {-1.5f, 6, 0}, {-2, 6, 0}});
  r.AjouterCourbe("[V2]", {{-2.5f, 7, 0}, {-2.5f, 8, 0}, {-2.5f, 9, 0}});
  r.g.findIntersection({"[H1]", "[V1]"}, {"P"}, -1);
  EXPECT_LT(Dist(r.Point("P").Position, {-2.5f, 6, 0}), 1e-4);  // tolerance 0.1 mm
  EXPECT_TRUE(r.CurveExists("PShortestDist"));
  const t_markageCourbe seg = r.Curve("PShortestDist");
  EXPECT_FALSE(seg.Dessiner);
  EXPECT_EQ(seg.Color, 255);
  EXPECT_EQ(r.g.f_actions->getOutputTab(r.g.f_actions->Count() - 1)[1], "PShortestDist");

  r.g.findIntersection({"[H2]", "[V2]"}, {"Q", "[QS]"}, -1);
  EXPECT_LT(Dist(r.Point("Q").Position, {-2.5f, 6, 0}), 1e-3);  // tolerance 1 mm after prolonging
  EXPECT_TRUE(r.CurveExists("[QS]"));

  r.g.findIntersection({"[H1]", "[Missing]"}, {"R"}, -1);
  EXPECT_LT(Dist(r.Point("R").Position, {0, 0, 0}), 1e-9);
}

}  // namespace gauge_geodesics_test
