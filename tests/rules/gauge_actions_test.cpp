// The action list's evaluation and the construction actions that cut, extend, join and
// project curves.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_zones.h"
#include "support/couture_comptage.h"
#include "support/moule_fixtures.h"

namespace gauge_actions_test {

using testsupport::Dist;

// Tolerance on positions along the 10 m test curve, in metres.
constexpr double kTol = 1e-5;

std::shared_ptr<t_polygone_3d> Poly(const std::vector<t_vect3>& p_points) {
  auto p = std::make_shared<t_polygone_3d>();
  for (const auto& v : p_points) p->ajouter(v);
  return p;
}

// Gives each curve its end-point names and its own list of associated points. The pieces of a cut
// take over "S" and "E" at their outer ends, and the name of a placed point is added to the list
// of the curve it was placed on.
t_markageCourbe Courbe(const std::string& p_nom, std::shared_ptr<t_polygone_3d> p_poly) {
  t_markageCourbe c;
  c.Nom = p_nom;
  c.Polygone = std::move(p_poly);
  c.NomPointDep = "S";
  c.NomPointArr = "E";
  c.NomsPointsAssocies = std::make_shared<TStringList>();
  c.IsCourbeSurMoule = true;
  return c;
}

// Rules without a sail holding a straight 10 m curve of 10 segments along x, an L-shaped
// curve, a computed 3 m measurement and two points.
class GaugeActions : public ::testing::Test {
protected:
  // Eleven vertices one metre apart make the vertex index equal to x, which keeps the expected cut
  // counts easy to derive. "[X]" has a value and no polygon, so it can serve as a number. A and B
  // are 5 m apart (3-4-5).
  GaugeActions() : g(nullptr) {
    std::vector<t_vect3> droite;
    for (int i = 0; i <= 10; ++i) droite.push_back({float(i), 0, 0});
    g.f_markagesCourbes.AjouterMarkageCourbe(Courbe("[Line]", Poly(droite)));
    g.f_markagesCourbes.AjouterMarkageCourbe(
        Courbe("[L]", Poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}})));
    t_markageCourbe x;
    x.Nom = "[X]";
    x.FormulaValue = 3;
    g.f_markagesCourbes.AjouterMarkageCourbe(x);
    g.f_markagesPoints.AjouterMarkagePoint({{0, 0, 0}, "A", false, 0});
    g.f_markagesPoints.AjouterMarkagePoint({{3, 4, 0}, "B", false, 0});
  }
  // Drops the error flag, as does Curve below. A test that expects a missing result therefore
  // looks at the position or at an empty Polygone instead.
  t_markagePoint Point(const std::string& p_nom) {
    bool err = false;
    return g.GetMarkagePoint(p_nom, err);
  }
  t_markageCourbe Curve(const std::string& p_nom) {
    bool err = false;
    return g.GetMarkageCourbe(p_nom, err);
  }
  t_gaugeParameters g;
};

TEST_F(GaugeActions, PositionOnACurveAsATable) {
  struct Cas {
    std::string valeur, mode, uniteValeur, courbe;
    t_vect3 attendu;
    int32_t nbPremierePartie;
  };
  // Mode 0 is a length and mode 1 a percentage; negative values count back from the end, so -0.5
  // gives 10 - 0.5 = 9.5. Lengths may run past either end (-12 gives x = -2), but 150 % falls back
  // to the start, as do an unknown unit and an unknown name. A missing curve still yields a point,
  // at the origin, with no pieces.
  const Cas cas[] = {
      {"-0.5", "0", "TU_M", "[Line]", {9.5f, 0, 0}, 11},
      {"-12", "0", "TU_M", "[Line]", {-2, 0, 0}, 1},
      {"2500", "0", "TU_MM", "[Line]", {2.5f, 0, 0}, 4},
      {"50", "1", "TU_M", "[Line]", {5, 0, 0}, 6},
      {"-25", "1", "TU_M", "[Line]", {7.5f, 0, 0}, 9},
      {"150", "1", "TU_M", "[Line]", {0, 0, 0}, 2},
      {"[X]", "0", "TU_M", "[Line]", {3, 0, 0}, 4},
      {"1", "0", "TU_FOO", "[Line]", {0, 0, 0}, 2},
      {"[Nothing]", "0", "TU_M", "[Line]", {0, 0, 0}, 2},
      {"12", "0", "TU_M", "[Line]", {12, 0, 0}, 12},
      {"1", "0", "TU_M", "[Missing]", {0, 0, 0}, 0},
  };
  int32_t k = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.valeur + " mode " + c.mode + " " + c.uniteValeur);
    const std::string n = std::to_string(k++);
    // The index -1 appends a new action. Numbered names keep the records of the rows apart, so
    // that "P3", "A3" and "B3" can be examined after the loop.
    g.positionnerPointSurCourbe({c.courbe, c.valeur, c.mode, c.uniteValeur, "TU_M"}, {"P" + n, "A" + n, "B" + n}, -1);
    const t_markagePoint p = Point("P" + n);
    EXPECT_LT(Dist(p.Position, c.attendu), kTol);
    EXPECT_TRUE(p.Dessiner);
    EXPECT_EQ(p.Color, 0xFF0000);
    const t_markageCourbe a = Curve("A" + n), b = Curve("B" + n);
    if (c.nbPremierePartie == 0) {
      EXPECT_FALSE(a.Polygone || b.Polygone);
      continue;
    }
    ASSERT_TRUE(a.Polygone && b.Polygone);
    EXPECT_EQ(a.Polygone->Count(), c.nbPremierePartie);
    EXPECT_LT(Dist(a.Polygone->get_element(a.Polygone->Count() - 1), c.attendu), kTol);
    EXPECT_LT(Dist(b.Polygone->get_element(0), c.attendu), kTol);
    // The 11 vertices are shared out and the cut point ends one piece and starts the other, hence
    // the two extra. At 9.5 the first part has ten vertices and the point, 11, and the second has
    // the point and the last vertex, 2.
    EXPECT_EQ(a.Polygone->Count() + b.Polygone->Count(), 11 + 2);
  }
  const t_markageCourbe a = Curve("A3");
  EXPECT_EQ(a.NomCourbeParent, "[Line]");
  EXPECT_EQ(a.NomPointDep, "S");
  EXPECT_EQ(a.NomPointArr, "P3");
  EXPECT_EQ(Curve("B3").NomPointDep, "P3");
  EXPECT_EQ(Curve("B3").NomPointArr, "E");
  EXPECT_FALSE(a.Dessiner || a.AfficherNomCourbe);
  EXPECT_TRUE(a.IsCourbeSurMoule);
  EXPECT_GE(Curve("[Line]").NomsPointsAssocies->IndexOf("P3"), 0);
}

TEST_F(GaugeActions, SnappingMovesThePointToTheNearestCorner) {
  // 2.6 m along the L is nearest to the corner vertex 3, which turns 90 degrees.
  g.positionnerPointSurCourbe({"[L]", "2.6", "0", "TU_M", "TU_M", "1", "30"}, {"P", "A", "B"}, -1);
  EXPECT_LT(Dist(Point("P").Position, {3, 0, 0}), kTol);
  // Without snapping, a cut at 2.6 would leave three vertices and the point. Five shows that the
  // cut index moved along with the point, past the corner vertex.
  EXPECT_EQ(Curve("A").Polygone->Count(), 5);
  // The seventh input is the smallest turn, in degrees, that counts as a corner. The L turns by
  // 90, below 95, so the point stays at 2.6.
  g.positionnerPointSurCourbe({"[L]", "2.6", "0", "TU_M", "TU_M", "1", "95"}, {"Q", "C", "D"}, -1);
  EXPECT_LT(Dist(Point("Q").Position, {2.6f, 0, 0}), kTol);
  // A threshold that is not a number turns snapping off: 4.5 m is 3 m along x and then 1.5 m up.
  g.positionnerPointSurCourbe({"[L]", "4.5", "0", "TU_M", "TU_M", "1", "x"}, {"R", "E", "F"}, -1);
  EXPECT_LT(Dist(Point("R").Position, {3, 1.5f, 0}), kTol);
}

TEST_F(GaugeActions, SnappingToBattenEndsNeedsABattensPlan) {
  auto voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
  voile->f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(voile.get(), 1);
  t_arbre_zones* racine = voile->PlanDeLattes()->arbre_zones();
  // Each batten has one end a few mm off the line (within the 1 cm clamp of the
  // tolerance); the point goes to the nearest of those ends, however far.
  auto latte = std::make_unique<testsupport::CoutureComptage>(racine, H_FullBatten);
  latte->Poser({4.003f, 0.002f, 0}, 0, {4.003f, 3, 0}, 0, {{4.003f, 0.002f, 0}, {4.003f, 3, 0}});
  racine->ajouter_couture(std::move(latte));
  // This batten runs towards the line, so its near end is its last point, whereas the first
  // batten's is its first point. Both ends therefore have to be considered.
  latte = std::make_unique<testsupport::CoutureComptage>(racine, H_FullBatten);
  latte->Poser({7, 3, 0}, 0, {7.002f, -0.001f, 0}, 0, {{7, 3, 0}, {7.002f, -0.001f, 0}});
  racine->ajouter_couture(std::move(latte));
  t_gaugeParameters s(voile.get());
  std::vector<t_vect3> droite;
  for (int i = 0; i <= 10; ++i) droite.push_back({float(i), 0, 0});
  s.f_markagesCourbes.AjouterMarkageCourbe(Courbe("[Line]", Poly(droite)));
  s.positionnerPointSurCourbe({"[Line]", "4", "0", "TU_M", "TU_M", "2"}, {"P", "A", "B"}, -1);
  // At x = 8 the nearest end is the one at 7.002, about a metre away.
  s.positionnerPointSurCourbe({"[Line]", "8", "0", "TU_M", "TU_M", "2"}, {"Q", "C", "D"}, -1);
  bool err = false;
  EXPECT_LT(Dist(s.GetMarkagePoint("P", err).Position, {4.003f, 0.002f, 0}), 1e-6);
  // The cut index stays that of the unsnapped point.
  EXPECT_EQ(s.GetMarkageCourbe("A", err).Polygone->Count(), 5);
  EXPECT_LT(Dist(s.GetMarkagePoint("Q", err).Position, {7.002f, -0.001f, 0}), 1e-6);
  // Without the battens plan nothing snaps.
  g.positionnerPointSurCourbe({"[Line]", "4", "0", "TU_M", "TU_M", "2"}, {"R", "E", "F"}, -1);
  EXPECT_LT(Dist(Point("R").Position, {4, 0, 0}), kTol);
}

TEST_F(GaugeActions, StraightLineAndExtension) {
  g.calculStraightLineBetweenPoints({"A", "B"}, {"AB"}, -1);
  const t_markageCourbe ab = Curve("AB");
  ASSERT_TRUE(ab.Polygone);
  EXPECT_EQ(ab.Polygone->Count(), 2);
  EXPECT_FLOAT_EQ(ab.Polygone->longueur_dev(), 5);
  EXPECT_EQ(ab.Color, 0x800080);
  EXPECT_FALSE(ab.IsCourbeSurMoule);
  EXPECT_TRUE(ab.Dessiner && ab.AfficherNomCourbe);
  g.calculStraightLineBetweenPoints({"A", "Z"}, {"AZ"}, -1);
  // The missing point "Z" leaves the curve without a polygon, so callers must test it before use.
  EXPECT_FALSE(Curve("AZ").Polygone);

  // The second input is the amount, the third its mode and the fourth the end to extend: 1 for the
  // arrival, 0 for the departure. An amount of 0 leaves the 10 m length alone. With one output
  // name given, the point's name is made by adding "Xe" to the curve's, and the completed pair is
  // stored in the action.
  g.extendCurve({"[Line]", "0", "0", "1", "TU_M", "TU_M"}, {"Same"}, -1);
  EXPECT_FLOAT_EQ(Curve("Same").Polygone->longueur_dev(), 10);
  EXPECT_LT(Dist(Point("SameXe").Position, {10, 0, 0}), kTol);
  EXPECT_EQ(g.f_actions->getOutputTab(g.f_actions->Count() - 1), (t_array_strings{"Same", "SameXe"}));

  g.extendCurve({"[Line]", "1", "0", "0", "TU_M", "TU_M"}, {"Longer", "Start"}, -1);
  const t_markageCourbe longer = Curve("Longer");
  EXPECT_NEAR(longer.Polygone->longueur_dev(), 11, 1e-6);
  EXPECT_LT(Dist(Point("Start").Position, {-1, 0, 0}), 1e-6);
  EXPECT_EQ(longer.NomPointDep, "Start");
  EXPECT_EQ(longer.NomPointArr, "E");
  EXPECT_EQ(longer.NomCourbeParent, "[Line]");
  EXPECT_TRUE(longer.IsCourbeSurMoule);

  // In mode 1 the amount is a share of the curve's length, 10 % of 10 m, so the length becomes 11
  // and the empty units do no harm.
  g.extendCurve({"[Line]", "10", "1", "1", "", ""}, {"Pct", "End"}, -1);
  EXPECT_NEAR(Curve("Pct").Polygone->longueur_dev(), 11, 1e-5);
  EXPECT_EQ(Curve("Pct").NomPointArr, "End");
}

TEST_F(GaugeActions, ProjectionMeetsTheCrossingCurveInTheNormalPlane) {
  // The direction curve runs along x; its normal plane through B (3, 4) is x = 3,
  // which the slanted curve crosses at (3, 1.5).
  g.f_markagesCourbes.AjouterMarkageCourbe(Courbe("[Slant]", Poly({{0, 0, 0}, {2, 1, 0}, {4, 2, 0}, {6, 3, 0}})));
  g.projeterPointSurCourbe({"[Slant]", "B", "[Line]"}, {"N", "Seg", "S1", "S2"}, -1);
  const t_markagePoint n = Point("N");
  EXPECT_LT(Dist(n.Position, {3, 1.5f, 0}), kTol);
  EXPECT_EQ(n.Color, 255);
  const t_markageCourbe seg = Curve("Seg");
  ASSERT_TRUE(seg.Polygone);
  EXPECT_LT(Dist(seg.Polygone->get_element(0), {3, 4, 0}), kTol);
  EXPECT_FALSE(seg.Dessiner || seg.IsCourbeSurMoule);
  EXPECT_EQ(seg.Color, 255);
  ASSERT_TRUE(Curve("S1").Polygone);
  // The crossing at x = 3 lies between the second and third vertices, so the first piece has two
  // vertices and the crossing point.
  EXPECT_EQ(Curve("S1").Polygone->Count(), 3);
  EXPECT_EQ(Curve("S1").Color, 255);
  EXPECT_EQ(Curve("S2").NomCourbeParent, "[Slant]");

  g.projeterPointSurCourbe({"[Slant]", "Nobody", "[Line]"}, {"M", "Seg2", "T1", "T2"}, -1);
  // An unknown source point still produces its output record, left at the origin.
  EXPECT_EQ(Point("M").Position, (t_vect3{0, 0, 0}));
}

TEST_F(GaugeActions, LoadActionListRebuildsTheListWithDefaults) {
  g.f_actions->AddAction(POSITION_POINT_ON_CURVE, {"[Luff]", "50", "1", "TU_M", "TU_M"}, {"P", "A", "B"});
  g.f_actions->AddAction(STRAIGHT_LINE, {"P"}, {"Short"});
  g.f_actions->AddAction(GEODESIC_BETWEEN_POINT, {"Tack", "Clew"}, {"Geo"});
  g.f_actions->AddAction(INTERSECTION_CURVE, {"[Luff]", "[Foot]"}, {"I"});
  g.f_actions->AddAction(FORMULA, {"[Luff]*2"}, {"F", "m", "LENGTH"});
  auto voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
  g.updateWithVoileSk(voile.get());
  // Five actions went in. The straight line has a single input where it needs two points, so it is
  // dropped and the later actions move up by one, which is why the geodesic is found at index 1.
  ASSERT_EQ(g.f_actions->Count(), 4);
  EXPECT_EQ(g.f_actions->getInputTab(0),
            (t_array_strings{"[Luff]", "50", "1", "TU_M", "TU_M", "0", "0.00000"}));
  EXPECT_EQ(g.f_actions->getType(1), GEODESIC_BETWEEN_POINT);
  // A missing second output name is made from the first, "I" followed by "ShortestDist".
  EXPECT_EQ(g.f_actions->getOutputTab(2), (t_array_strings{"I", "IShortestDist"}));
  bool err = false;
  // Mid-luff, on the luff.
  const t_markageCourbe luff = g.GetMarkageCourbe("[Luff]", err);
  EXPECT_LT(luff.Polygone->calculerDistanceMinPtPoly(Point("P").Position, false), 1e-4);
  // The geodesic, the crossing at the tack and the formula are computed.
  ASSERT_TRUE(Curve("Geo").Polygone);
  EXPECT_LT(Dist(Point("I").Position, Point("Tack").Position), 1e-4);
  EXPECT_EQ(Curve("F").FormulaTypeMesure, TM_LONGUEUR);
  EXPECT_NEAR(Curve("F").FormulaValue, 2 * luff.Polygone->longueur_dev(), 1e-4);

  // Missing curves still make every output.
  t_gaugeParameters h(nullptr);
  h.f_actions->AddAction(POSITION_POINT_ON_CURVE, {"[None]", "50", "1", "TU_M", "TU_M"}, {"P", "A", "B"});
  h.f_actions->AddAction(EXTEND_CURVE, {"[None]", "1", "0", "1", "TU_M", "TU_M"}, {"X", "XE"});
  h.f_actions->AddAction(PROJECTION_POINT_ON_CURVE, {"[None]", "P", "[None]"}, {"Q", "S", "S1", "S2"});
  h.loadActionList();
  EXPECT_EQ(h.f_actions->Count(), 3);
  // The three points are P, XE and Q; the six curves are A, B, X, S, S1 and S2. Later actions can
  // thus look up each name even though its parent curve does not exist.
  EXPECT_EQ(h.f_markagesPoints.Count(), 3);
  EXPECT_EQ(h.f_markagesCourbes.Count(), 6);
}

TEST_F(GaugeActions, AnUpdateIndexReplacesTheRecordsOfThatAction) {
  g.positionnerPointSurCourbe({"[Line]", "50", "1", "TU_M", "TU_M"}, {"P", "A", "B"}, -1);
  const int32_t nbCourbes = g.f_markagesCourbes.Count();
  // Index 0 addresses the action just stored. With the same output names, its point and curves are
  // overwritten in place, so the counts stay put while the position goes from 5 to 2.
  g.positionnerPointSurCourbe({"[Line]", "20", "1", "TU_M", "TU_M"}, {"P", "A", "B"}, 0);
  EXPECT_EQ(g.f_markagesCourbes.Count(), nbCourbes);
  EXPECT_EQ(g.f_actions->Count(), 1);
  EXPECT_LT(Dist(Point("P").Position, {2, 0, 0}), kTol);
  EXPECT_EQ(g.f_actions->getInputTab(0)[1], "20");
  // Records named differently from the stored outputs: nothing changes.
  g.positionnerPointSurCourbe({"[Line]", "80", "1", "TU_M", "TU_M"}, {"P", "A", "B"}, 0);
  // Renames the point record behind the action's back. The stored output "P" no longer matches a
  // record, so the following update to 90 is refused and the inputs keep 80.
  g.f_markagesPoints.SET_valeur(g.Get_indexPoint("P"), {{0, 0, 0}, "P2", false, 0});
  g.positionnerPointSurCourbe({"[Line]", "90", "1", "TU_M", "TU_M"}, {"P", "A", "B"}, 0);
  EXPECT_EQ(g.f_actions->getInputTab(0)[1], "80");
}

}  // namespace gauge_actions_test
