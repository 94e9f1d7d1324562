// The actions of the rules that lay geodesics, search the sail and compute formulas and
// angles, on small analytic test sails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "foundation/UnitConversionUnite.h"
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
                  testsupport::FonctionSurface p_f = {},
                  const testsupport::OptionsSurfaceTest& p_grille = testsupport::GrilleTroisPatches(0.05f))
      : s(p_design, std::move(p_f), p_grille), g(s.voile.get()) {}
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

TEST(GeodesiqueEntrePoints, EvaluatedWithTheRulesItFollowsTheCurveItsPointsWereAddedTo) {
  // The points' names are added to the leech while the actions are evaluated; a straight
  // line between them, off the mould, is not followed.
  Regles r;
  auto actions = std::make_unique<t_liste_actions>();
  actions->AddAction(POSITION_POINT_ON_CURVE, {"[Leech]", "2", "0", "TU_M", "TU_M"}, {"L1", "[a1]", "[b1]"});
  actions->AddAction(POSITION_POINT_ON_CURVE, {"[Leech]", "8", "0", "TU_M", "TU_M"}, {"L2", "[a2]", "[b2]"});
  actions->AddAction(STRAIGHT_LINE, {"L1", "L2"}, {"[S]"});
  actions->AddAction(GEODESIC_BETWEEN_POINT, {"L1", "L2"}, {"[G]"});
  r.g.f_actions = std::move(actions);
  r.g.updateWithVoileSk(r.s.voile.get());
  const t_markageCourbe c = r.Curve("[G]");
  ASSERT_TRUE(c.Polygone);
  for (const t_vect3& p : Points(*c.Polygone)) EXPECT_NEAR(p[0], -5, 1e-3);
  EXPECT_EQ(r.g.getListNomCourbeAssociesAuPoint("L2")->Lines(),
            (std::vector<std::string>{"[Leech]", "[a2]", "[b2]", "[S]", "[G]"}));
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
  // Coincident points: no geodesic, and no NaN is stored.
  r.g.calculGeodesicCurveBetweenPoints({"Tack", "Tack"}, {"[Same]"}, -1);
  const t_markageCourbe same = r.Curve("[Same]");
  EXPECT_EQ(same.Warning, "Error, problem with the geodesik curve calculation.");
  if (same.Polygone) {
    for (const t_vect3& p : Points(*same.Polygone)) EXPECT_TRUE(std::isfinite(p[0] + p[1] + p[2]));
  }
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

// ---- Kind 4

// A rectangle 5 m wide with a vertical luff of 12.5 m; p_bosse bulges the leech.
testsupport::SailDesign Rectangle(float p_bosse = 0) {
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  d.triangle = {{0, 0, 0}, {0, 12.5f, 0}, {-5, 0, 0}, {-5, 12.5f, 0}};
  d.leechRound.Va = p_bosse;
  return d;
}

// The plane z = 0 over x in [-6.75, 0.75], y in [-1, 14]: room for a bulging leech, and
// the luff on a line of the mould's grid.
testsupport::FonctionSurface GrandPlan() {
  return [](double S, double T) { return t_vect3{float(0.75 - 7.5 * T), float(-1 + 15 * S), 0}; };
}

// The widest horizontal section of the sail's outline, sampled every 0.1 mm of height.
double LargeurMax(t_skeleton& p_sk, double& pv_hauteur) {
  const t_polygone_3d& luff = p_sk.contour().Polygone_guindant();
  const t_polygone_3d& leech = p_sk.contour().Polygone_chute();
  double best = -1;
  for (int32_t k = 0; k <= 125000; ++k) {
    const float y = float(k) * 1e-4f;
    t_res_idpoly3d a, b;
    luff.IntersectionPlanPointDeuxVecteurs({0, y, 0}, {1, 0, 0}, {0, 0, 1}, a, 1);
    leech.IntersectionPlanPointDeuxVecteurs({0, y, 0}, {1, 0, 0}, {0, 0, 1}, b, 1);
    if (a.nombre < 1 || b.nombre < 1) continue;
    const double w = Dist(a.point[0], b.point[0]);
    if (w > best) best = w, pv_hauteur = y;
  }
  return best;
}

TEST(SMW, OnABulgingLeechItCutsLuffAndLeech) {
  Regles r(Rectangle(0.04f), GrandPlan());
  r.g.getSMW({}, {}, -1);
  const t_markageCourbe smw = r.Curve("[SMW]");
  ASSERT_TRUE(smw.Polygone);
  EXPECT_EQ(smw.NomPointDep, "SMW1");
  EXPECT_EQ(smw.NomPointArr, "SMW2");
  EXPECT_EQ(smw.Color, 255);
  EXPECT_FALSE(smw.Dessiner);
  EXPECT_TRUE(smw.AfficherNomCourbe);
  EXPECT_EQ(r.Curve("[Tack SMW1]").NomCourbeParent, "[Luff]");
  EXPECT_EQ(r.Curve("[SMW1 HeadFwd]").NomCourbeParent, "[Luff]");
  EXPECT_EQ(r.Curve("[Clew SMW2]").NomCourbeParent, "[Leech]");
  EXPECT_EQ(r.Curve("[SMW2 HeadAft]").NomCourbeParent, "[Leech]");
  EXPECT_EQ(r.Curve("[Tack SMW1]").NomPointArr, "SMW1");
  EXPECT_LT(Dist(r.Point("SMW1").Position, smw.Polygone->get_element(0)), 1e-6);
  EXPECT_LT(Dist(r.Point("SMW2").Position, smw.Polygone->dernier()), 1e-6);
  // The two luff parts meet at SMW1 and keep the luff's length (tolerance 1e-4 m).
  EXPECT_NEAR(r.Curve("[Tack SMW1]").Polygone->longueur_dev() + r.Curve("[SMW1 HeadFwd]").Polygone->longueur_dev(),
              12.5, 1e-4);
  EXPECT_EQ(r.g.f_actions->getOutputTab(r.g.f_actions->Count() - 1),
            (t_array_strings{"SMW1", "SMW2", "[SMW]", "[Tack SMW1]", "[SMW1 HeadFwd]", "[Clew SMW2]",
                             "[SMW2 HeadAft]"}));
}

// The luff lies on a line of the mould's grid, so the samples start on grid vertices.
TEST(SMW, OnABulgingLeechItIsTheWidestSection) {
  Regles r(Rectangle(0.04f), GrandPlan());
  r.g.getSMW({}, {}, -1);
  const t_markageCourbe smw = r.Curve("[SMW]");
  ASSERT_TRUE(smw.Polygone);
  double hauteur = 0;
  const double largeur = LargeurMax(*r.s.skeleton, hauteur);
  EXPECT_GT(largeur, 5.1);  // the leech does bulge
  // Tolerances: 1 cm on the height, 2 mm on the length.
  EXPECT_NEAR(smw.Polygone->get_element(0)[1], 6.25, 0.01);
  EXPECT_NEAR(smw.Polygone->longueur_dev(), largeur, 2e-3);
}

TEST(SMW, TheFootAsWidestSectionStartsAtTheCornersAndCutsNothing) {
  Regles r;  // the head is 0.5 m wide, the foot 5 m
  r.g.getSMW({}, {}, -1);
  const t_markageCourbe smw = r.Curve("[SMW]");
  ASSERT_TRUE(smw.Polygone);
  EXPECT_EQ(smw.NomPointDep, "Tack");
  EXPECT_EQ(smw.NomPointArr, "Clew");
  EXPECT_NEAR(smw.Polygone->longueur_dev(), 5, 2e-3);
  EXPECT_LT(r.g.Get_indexPoint("SMW1"), 0);
  EXPECT_FALSE(r.CurveExists("[Tack SMW1]"));
  EXPECT_EQ(r.g.f_actions->getOutputTab(r.g.f_actions->Count() - 1), (t_array_strings{"SMW1", "SMW2", "[SMW]"}));

  // Without a sail nothing is made, the action keeps its outputs.
  t_gaugeParameters sans(nullptr);
  sans.getSMW({}, {}, -1);
  EXPECT_EQ(sans.f_markagesCourbes.Count(), 0);
  EXPECT_EQ(sans.f_actions->getOutputTab(0), (t_array_strings{"SMW1", "SMW2", "[SMW]"}));
}

// The rules evaluated on attaching the sail: p_nombre SMW actions, then two formulas that
// read the result: milliseconds of processor time and the rules.
double EvaluerSMW(Regles& pv_r, int32_t p_nombre) {
  auto actions = std::make_unique<t_liste_actions>();
  for (int32_t i = 0; i < p_nombre; ++i) actions->AddAction(SMW, {}, {"SMW1", "SMW2", "[SMW]"});
  actions->AddAction(FORMULA, {"[SMW]*2"}, {"F", "m", "LENGTH"});
  actions->AddAction(FORMULA, {"[Tack SMW1]+[SMW2 HeadAft]"}, {"G", "m", "LENGTH"});
  pv_r.g.f_actions = std::move(actions);
  const std::clock_t t0 = std::clock();
  pv_r.g.updateWithVoileSk(pv_r.s.voile.get());
  return 1000.0 * double(std::clock() - t0) / CLOCKS_PER_SEC;
}

struct t_valeursSMW {
  std::vector<t_vect3> smw, luffBas, chuteHaut;
  t_vect3 smw1{}, smw2{};
  float f = 0, g = 0;
};

t_valeursSMW ValeursSMW(Regles& r) {
  t_valeursSMW v;
  v.smw = Points(*r.Curve("[SMW]").Polygone);
  v.luffBas = Points(*r.Curve("[Tack SMW1]").Polygone);
  v.chuteHaut = Points(*r.Curve("[SMW2 HeadAft]").Polygone);
  v.smw1 = r.Point("SMW1").Position;
  v.smw2 = r.Point("SMW2").Position;
  t_TypeMesure type = TM_UNDEFINED;
  std::string unite;
  EXPECT_TRUE(r.g.RetourneValeurGauge(nullptr, "F", v.f, type, unite));
  EXPECT_TRUE(r.g.RetourneValeurGauge(nullptr, "G", v.g, type, unite));
  return v;
}

void ComparerSMW(const t_valeursSMW& a, const t_valeursSMW& b) {
  EXPECT_EQ(a.smw, b.smw);
  EXPECT_EQ(a.luffBas, b.luffBas);
  EXPECT_EQ(a.chuteHaut, b.chuteHaut);
  EXPECT_EQ(a.smw1, b.smw1);
  EXPECT_EQ(a.smw2, b.smw2);
  EXPECT_EQ(a.f, b.f);
  EXPECT_EQ(a.g, b.g);
}

// A mould as fine as a real sail's, where one search takes tens of milliseconds.
testsupport::OptionsSurfaceTest GrilleFine() {
  testsupport::OptionsSurfaceTest o = testsupport::GrilleTroisPatches(0.05f);
  o.nS = o.nT = 81;
  return o;
}

TEST(SMW, AThousandIdenticalActionsCostAboutOneSearchAndGiveItsValues) {
  Regles autre(Rectangle(0.08f), GrandPlan(), GrilleFine());  // outlives the rules that borrow its sail
  Regles seul(Rectangle(0.04f), GrandPlan(), GrilleFine());
  // The better of three evaluations: the machine may be busy with other work.
  const double unSeul = std::min({EvaluerSMW(seul, 1), EvaluerSMW(seul, 1), EvaluerSMW(seul, 1)});
  const t_valeursSMW attendu = ValeursSMW(seul);
  ASSERT_EQ(attendu.smw.size() > 1, true);

  Regles mille(Rectangle(0.04f), GrandPlan(), GrilleFine());
  const double tous = std::min({EvaluerSMW(mille, 1000), EvaluerSMW(mille, 1000), EvaluerSMW(mille, 1000)});
#if !defined(__SANITIZE_ADDRESS__)
  // The sanitizers slow each action's own bookkeeping far more than the search: the ratio
  // holds in the plain build only.
  EXPECT_LE(tous, 3 * unSeul) << "one: " << unSeul << " ms, a thousand: " << tous << " ms";
#else
  (void)unSeul;
  (void)tous;
#endif
  ASSERT_EQ(mille.g.f_actions->Count(), 1002);
  ComparerSMW(ValeursSMW(mille), attendu);
  // The search is made again for a new state of the sail: attached again, or another sail.
  mille.g.updateWithVoileSk(mille.s.voile.get());
  ComparerSMW(ValeursSMW(mille), attendu);
  EvaluerSMW(autre, 1);
  mille.g.updateWithVoileSk(autre.s.voile.get());
  ComparerSMW(ValeursSMW(mille), ValeursSMW(autre));
  EXPECT_NE(ValeursSMW(mille).smw, attendu.smw);
}

// ---- Identical actions: a search is made once per sail state

// An action of a searching kind, its output names with "#" for the repetition's number.
struct t_actionRepetee {
  const char* quoi;
  t_typeActionGauge type;
  t_array_strings in;
  t_array_strings sorties;
};

t_array_strings SortiesRepetition(const t_actionRepetee& p_a, int32_t p_i) {
  t_array_strings r;
  for (std::string nom : p_a.sorties) {
    nom.replace(nom.find('#'), 1, std::to_string(p_i));
    r.push_back(nom);
  }
  return r;
}

// p_nombre copies of the action evaluated on attaching the sail: milliseconds of processor time.
double EvaluerRepetees(Regles& pv_r, const t_actionRepetee& p_a, int32_t p_nombre) {
  auto actions = std::make_unique<t_liste_actions>();
  for (int32_t i = 0; i < p_nombre; ++i) actions->AddAction(p_a.type, p_a.in, SortiesRepetition(p_a, i));
  pv_r.g.f_actions = std::move(actions);
  const std::clock_t t0 = std::clock();
  pv_r.g.updateWithVoileSk(pv_r.s.voile.get());
  return 1000.0 * double(std::clock() - t0) / CLOCKS_PER_SEC;
}

// What repetition p_i made, output by output: a point's position, a curve's vertices, value
// and warning.
struct t_faits {
  std::vector<t_vect3> points;
  std::vector<std::vector<t_vect3>> courbes;
  std::vector<float> valeurs;
  std::vector<std::string> avertissements;
  bool operator==(const t_faits&) const = default;
};

t_faits Faits(Regles& r, const t_actionRepetee& p_a, int32_t p_i) {
  t_faits f;
  for (const std::string& nom : SortiesRepetition(p_a, p_i)) {
    if (const int32_t p = r.g.Get_indexPoint(nom); p >= 0) f.points.push_back(r.g.f_markagesPoints.GET_valeur(p).Position);
    if (const int32_t c = r.g.Get_indexCourbe(nom); c >= 0) {
      const t_markageCourbe m = r.g.f_markagesCourbes.GET_valeur(c);
      f.courbes.push_back(m.Polygone ? Points(*m.Polygone) : std::vector<t_vect3>{});
      f.valeurs.push_back(m.FormulaValue);
      f.avertissements.push_back(m.Warning);
    }
  }
  return f;
}

// The plane of GrandPlan raised into a dome (0.8 m high by default): geodesics that take
// the mould's iterations.
testsupport::FonctionSurface Dome(double p_hauteur = 0.8) {
  return [p_hauteur](double S, double T) {
    return t_vect3{float(0.75 - 7.5 * T), float(-1 + 15 * S),
                   float(p_hauteur * std::sin(std::numbers::pi * S) * std::sin(std::numbers::pi * T))};
  };
}

TEST(ActionsRepetees, EachSearchIsMadeOncePerSailStateAndIdenticalActionsGiveItsValues) {
  const t_actionRepetee cas[] = {
      {"geodesic between two points", GEODESIC_BETWEEN_POINT, {"Tack", "HeadAft"}, {"[G#]"}},
      {"geodesic along a common curve", GEODESIC_BETWEEN_POINT, {"Tack", "Clew"}, {"[F#]"}},
      {"geodesic from a point to a curve", GEODESIC_BETWEEN_POINT_AND_CURVE, {"[Luff]", "Clew"},
       {"[D#]", "A#", "[D#a]", "[D#b]"}},
      {"point at a geodesic distance", POSITION_POINT_ON_CURVE_DIST_POINT, {"[Leech]", "7", "Tack", "TU_M", "TU_M"},
       {"P#"}},
      {"longest geodesic", LONGEST_GEODESIK, {"[Luff]", "[Leech]"}, {"[L#]", "S#", "E#"}},
      {"developed angle", ANGLE, {"Tack", "HeadFwd", "Clew", "HeadAft", "1"}, {"Ang#"}},
      {"crossing of two curves", INTERSECTION_CURVE, {"[Luff]", "[Foot]"}, {"I#", "[I#s]"}},
  };
  for (const t_actionRepetee& a : cas) {
    SCOPED_TRACE(a.quoi);
    Regles r(Rectangle(), Dome(), GrilleFine());
    // The better of three evaluations: the machine may be busy with other work.
    auto meilleure = [&](int32_t n) {
      return std::min({EvaluerRepetees(r, a, n), EvaluerRepetees(r, a, n), EvaluerRepetees(r, a, n)});
    };
    const double un = meilleure(1);
    const t_faits attendu = Faits(r, a, 0);
    ASSERT_FALSE(attendu.points.empty() && attendu.courbes.empty());
    const double mille = meilleure(1000);
    ASSERT_EQ(r.g.f_actions->Count(), 1000);
    for (int32_t i : {0, 1, 999}) EXPECT_EQ(Faits(r, a, i), attendu) << i;
    const double quatreMille = meilleure(4000);
    for (int32_t i : {0, 3999}) EXPECT_EQ(Faits(r, a, i), attendu) << i;
#if !defined(__SANITIZE_ADDRESS__)
    // Searching again for each action would cost a thousand times one; a cost growing with
    // the lists, sixteen times from 1,000 to 4,000 actions (four times when it does not;
    // a machine busy with other work spreads that to about nine).
    EXPECT_LE(mille, 100 * un) << "1: " << un << " ms, 1000: " << mille << " ms";
    EXPECT_LE(quatreMille, 11 * mille) << "1000: " << mille << " ms, 4000: " << quatreMille << " ms";
#else
    (void)un;
    (void)mille;
    (void)quatreMille;
#endif
  }
}

TEST(ActionsRepetees, ASearchIsMadeAgainOnAnotherSailOrAfterAChange) {
  const t_actionRepetee a{"longest geodesic", LONGEST_GEODESIK, {"[Luff]", "[Leech]"}, {"[L#]", "S#", "E#"}};
  Regles autre(Rectangle(), Dome(0.4), GrilleFine());  // outlives the rules that borrow its sail
  EvaluerRepetees(autre, a, 1);
  const t_faits surAutre = Faits(autre, a, 0);
  Regles r(Rectangle(), Dome(), GrilleFine());
  EvaluerRepetees(r, a, 2);
  const t_faits surDome = Faits(r, a, 1);
  ASSERT_NE(surDome, surAutre);
  r.g.updateWithVoileSk(autre.s.voile.get());
  EXPECT_EQ(Faits(r, a, 1), surAutre);
  r.g.updateWithVoileSk(r.s.voile.get());
  EXPECT_EQ(Faits(r, a, 1), surDome);
}

// ---- Kind 5

TEST(Formule, FormulasAsATable) {
  Regles r(Rectangle());
  const double aire = r.s.voile->surfaceMoule()->superficie(false);
  struct Cas {
    std::string formule, type;
    double valeur;
    std::string texte;
  };
  const Cas cas[] = {
      {"[Luff]*2", "LENGTH", 25, ""},
      {"[Area]/2", "AREA", aire / 2, ""},
      {"IfCond('[Foot]>3',1,2)", "", 1, ""},
      {"IfC('[foot]>6',1,2)", "", 2, ""},
      {"'abc'", "TEXT", 0, "abc"},
      {"IfCS('[Foot]<3','a','b')", "TEXT", 0, "b"},
      {"", "LENGTH", 0, ""},
      {"IfCT('a','A',1,2)", "", 0, ""},
      {"1; 2", "", 0, ""},
      {"1/0", "", 0, ""},
      {"Sqrt(16)+1", "", 5, ""},
      {"[Foot]>3", "", 1, ""},
  };
  int32_t k = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.formule);
    const std::string nom = "F" + std::to_string(k++);
    r.g.AjouterFormule({c.formule}, {nom, "m", c.type, " 1 ", "2"}, -1);
    const t_markageCourbe f = r.Curve(nom);
    EXPECT_NEAR(f.FormulaValue, c.valeur, 1e-4);
    EXPECT_EQ(f.FormulaValueText, c.texte);
    EXPECT_EQ(f.Comment, c.formule);
    EXPECT_EQ(f.FormulaUnit, "m");
    EXPECT_FALSE(f.Polygone);
  }
  const t_array_strings out = r.g.f_actions->getOutputTab(r.g.f_actions->Count() - 1);
  EXPECT_EQ(out, (t_array_strings{"F11", "m", TypeMesureToStr(TM_UNDEFINED), "1", "2"}));
  EXPECT_EQ(r.Curve("F0").FormulaTypeMesure, TM_LONGUEUR);

  r.g.AjouterFormule({"IfCS('1>0','TEMPFORMULANAME','x')"}, {"T", "", "TEXT"}, -1);
  EXPECT_EQ(r.g.FCurrentVariableName, "TEMPFORMULANAME0");
  EXPECT_EQ(r.Curve("T").FormulaValueText, "TEMPFORMULANAME");
  r.g.AjouterFormule({"2"}, {"N"}, -1);
  EXPECT_EQ(r.Curve("N").FormulaTypeMesure, TM_SANSUNITE);
  EXPECT_EQ(r.g.RemplacerMesuresDansFormule("[luff]+[Nothing]"), "12.50000000+[Nothing]");
}

// ---- Kind 6

TEST(PointADistance, OnTheLeechAtAGeodesicDistanceFromTheTack) {
  Regles r(Rectangle());
  r.g.positionnerPointSurCourbeDistantAutrePoint({"[Leech]", "7", "Tack", "TU_M", "TU_M"}, {"P"}, -1);
  // Tolerance 1 mm.
  EXPECT_LT(Dist(r.Point("P").Position, {-5, float(std::sqrt(24.0)), 0}), 1e-3);
  EXPECT_EQ(r.g.f_DichoCalculeDistancePointCourbe_CourbeRef, nullptr);
  // Longer than any distance: the search stops at the far end of its bracket.
  r.g.positionnerPointSurCourbeDistantAutrePoint({"[Leech]", "100", "Tack", "TU_M", "TU_M"}, {"Q"}, -1);
  EXPECT_TRUE(std::isfinite(r.Point("Q").Position[1]));
  for (const char* v : {"1e999", "abc"}) {
    r.g.positionnerPointSurCourbeDistantAutrePoint({"[Leech]", v, "Tack", "TU_M", "TU_M"}, {std::string("R") + v},
                                                   -1);
    EXPECT_LT(Dist(r.Point(std::string("R") + v).Position, {0, 0, 0}), 1e-9) << v;
  }
}

// ---- Kind 7

TEST(PlusLongueGeodesique, OnTheTrapezoidItIsTheHead) {
  Regles r(Trapeze());
  r.g.calculLongestGeodesic({"[Luff]", "[Leech]"}, {"[Longest]", "S", "E"}, -1);
  // Tolerance 1 mm.
  EXPECT_LT(Dist(r.Point("S").Position, {0, 10, 0}), 1e-3);
  EXPECT_LT(Dist(r.Point("E").Position, {-4, 10, 0}), 1e-3);
  const t_markageCourbe c = r.Curve("[Longest]");
  ASSERT_TRUE(c.Polygone);
  EXPECT_NEAR(c.Polygone->longueur_dev(), 4, 1e-3);
  EXPECT_GE(r.Curve("[Luff]").NomsPointsAssocies->IndexOf("S"), 0);
  EXPECT_GE(r.Curve("[Leech]").NomsPointsAssocies->IndexOf("E"), 0);
}

// ---- Kind 8

TEST(Angle, PlainDevelopedAndMissing) {
  Regles r(Rectangle());
  r.g.calculAngle({"Tack", "HeadFwd", "Tack", "Clew", "0"}, {"A"}, -1);
  EXPECT_NEAR(r.Curve("A").FormulaValue, std::numbers::pi / 2, 1e-6);
  EXPECT_EQ(r.Curve("A").FormulaTypeMesure, TM_ANGLE);
  r.g.positionnerPointSurCourbe({"[Leech]", "50", "1", "TU_M", "TU_M"}, {"M", "[m1]", "[m2]"}, -1);
  r.g.calculAngle({"Tack", "HeadFwd", "Clew", "M", "0"}, {"Plain"}, -1);
  r.g.calculAngle({"Tack", "HeadFwd", "Clew", "M", "1"}, {"Dev"}, -1);
  EXPECT_NEAR(r.Curve("Dev").FormulaValue, r.Curve("Plain").FormulaValue, 1e-4);
  r.g.calculAngle({"Tack", "HeadFwd", "Tack", "Clew", "1"}, {"Dev2"}, -1);
  EXPECT_NEAR(r.Curve("Dev2").FormulaValue, std::numbers::pi / 2, 1e-4);
  r.g.calculAngle({"Tack", "Nowhere", "Tack", "Clew", "0"}, {"Z"}, -1);
  EXPECT_EQ(r.Curve("Z").FormulaValue, 0);
}

// ---- Update index

TEST(IndiceMaj, ReRunningAnActionReplacesItsRecordsInPlace) {
  Regles r(Rectangle());
  r.g.calculGeodesicCurveBetweenPoints({"Tack", "Clew"}, {"[G]"}, -1);
  r.g.AjouterFormule({"[G]*2"}, {"F"}, -1);
  const int32_t nbActions = r.g.f_actions->Count(), nbCourbes = r.g.f_markagesCourbes.Count();
  const int32_t i = nbActions - 2;
  r.g.calculGeodesicCurveBetweenPoints({"Tack", "HeadAft"}, {"[G]"}, i);
  r.g.AjouterFormule({"[G]*3"}, {"F"}, i + 1);
  EXPECT_EQ(r.g.f_actions->Count(), nbActions);
  EXPECT_EQ(r.g.f_markagesCourbes.Count(), nbCourbes);
  EXPECT_EQ(r.g.f_actions->getInputTab(i)[1], "HeadAft");
  EXPECT_NEAR(r.Curve("[G]").Polygone->longueur_dev(), std::hypot(5.0, 12.5), 1e-3);
  EXPECT_NEAR(r.Curve("F").FormulaValue, 3 * std::hypot(5.0, 12.5), 3e-3);
}

// ---- Degenerate input

bool Fini(const t_vect3& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

TEST(EntreesDegenerees, NoKindStoresANonFinitePosition) {
  Regles r(Rectangle());
  const float nan = std::nanf("");
  r.AjouterCourbe("[One]", {{-1, 1, 0}});
  r.AjouterCourbe("[Zero]", {{-1, 1, 0}, {-1, 1, 0}});
  r.AjouterCourbe("[NaN]", {{nan, 1, 0}, {-2, nan, 0}, {-3, 3, 0}});
  for (const char* c : {"[One]", "[Zero]", "[NaN]"}) {
    SCOPED_TRACE(c);
    const std::string n = std::string(c).substr(1, 3);
    r.g.positionnerMinimumGeoSurCourbe({c, "Clew"}, {"[g" + n + "]", "a" + n, "[a1" + n + "]", "[a2" + n + "]"}, -1);
    r.g.findIntersection({c, "[Luff]"}, {"i" + n}, -1);
    r.g.positionnerPointSurCourbeDistantAutrePoint({c, "3", "Tack", "TU_M", "TU_M"}, {"d" + n}, -1);
    r.g.calculLongestGeodesic({c, "[Leech]"}, {"[l" + n + "]", "s" + n, "e" + n}, -1);
    r.g.calculLongestGeodesic({"[Luff]", c}, {"[m" + n + "]", "t" + n, "u" + n}, -1);
  }
  r.g.calculGeodesicCurveBetweenPoints({"Tack", "Tack"}, {"[Same]"}, -1);
  r.g.calculAngle({"Tack", "Tack", "Clew", "Clew", "1"}, {"Z"}, -1);
  EXPECT_TRUE(std::isfinite(r.Curve("Z").FormulaValue));
  for (int32_t i = 0; i < r.g.f_markagesPoints.Count(); ++i)
    EXPECT_TRUE(Fini(r.g.f_markagesPoints.GET_valeur(i).Position)) << r.g.f_markagesPoints.GET_valeur(i).Nom;
  for (int32_t i = 0; i < r.g.f_markagesCourbes.Count(); ++i) {
    const t_markageCourbe c = r.g.f_markagesCourbes.GET_valeur(i);
    EXPECT_TRUE(std::isfinite(c.FormulaValue)) << c.Nom;
    // The NaN curve and its parts copy its own vertices.
    if (c.Polygone && c.Nom.find("NaN") == std::string::npos) {
      for (const t_vect3& p : Points(*c.Polygone)) EXPECT_TRUE(Fini(p)) << c.Nom;
    }
  }
}

}  // namespace gauge_geodesics_test
