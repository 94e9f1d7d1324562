// The corner-point moves of the geometry adjustment on a corner triangle alone: the
// target is the triangle's own edge length (measuring hook), so each move's geometry shows.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_triangle_repere.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/geometry_adjustment.h"
#include "platform/string_list.h"
#include "rules/mrules_adjustment.h"
#include "sail/element/ke_voileSk.h"
#include "geometry/ke_courbe_cubik.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "support/moule_fixtures.h"
#include "support/scripted_dialogs.h"

namespace geometry_adjustment_test {

using testsupport::SailDesign;

// Checks a search that changes a sail's corners or curve coefficients until a measured value meets
// a target. An adjustment record names the target, what to change and the mode: 1 moves corners, 0
// changes a coefficient. Tests pass the record straight to a solver, or put it in the engine's
// working list and let GoUpdateSail run the passes. Values come from a measuring hook where one is
// set, otherwise from the measurement rules. The tolerance here is given to the solvers and is
// also the margin of many checks.
constexpr float kTol = 0.001f;

// The test sail's corners: tack at the origin, luff up y, foot along −x.
t_triangle TriangleVoile() { return {{0, 0, 0}, {0, 9.9f, 0}, {-3.7f, 0, 0}, {-0.15f, 9.9f, 0}}; }

// Compares x, y and z separately, so the margin applies per axis and not to the distance. A margin
// of 0 asks for exact equality, which several tests use for a tack that must sit at the origin.
void ExpectPoint(const t_vect3& p, const t_vect3& attendu, float tol, const char* nom) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[size_t(k)], attendu[size_t(k)], tol) << nom << "[" << k << "]";
}

// An edge name outside the table gives 0 rather than an error, so a misspelt name here shows up as
// a zero length.
float Longueur(const t_triangle& t, const std::string& arete) {
  return t_geometryAdjustment::EdgeLengthOfTriangle(t, arete);
}

// An engine working on a triangle without a sail; the measured value is an edge length.
struct Moteur {
  t_geometryAdjustment m;
  int32_t mesures = 0;
  // The hook captures this, so the object must stay where it was built: a copy would go on
  // measuring the first object's triangle and counting there.
  explicit Moteur(const t_triangle& t) {
    m.f_triangleSansVoile = t;
    m.f_OnMesurer = [this](const std::string& nom, float& valeur, t_TypeMesure& type) {
      ++mesures;
      type = TM_LONGUEUR;
      // Reads the engine's current triangle, not the one passed in, so a trial position is
      // measured as soon as the search has set it.
      valeur = Longueur(m.TriangleCourant(), nom);
      return true;
    };
  }
  // Returns the solver's verdict, 1 when the target is met and 0 when it is not; the number of
  // changes comes out through changements. The measured edge and the adjusted edge are the same
  // here, which lets the expected corner positions be worked out by hand.
  int32_t resoudre(const std::string& arete, const std::string& mobile, float cible, int32_t& changements,
                   bool symetrique = false) {
    t_MRulesAjustement a;
    a.f_mode = 1;
    a.f_targetParam = arete;
    a.f_targetValue = cible;
    a.f_param1 = arete;
    a.f_param2 = mobile;
    return m.SolveCornerPoints(a, kTol, changements, symetrique);
  }
};

TEST(TriangleHelpers, BuildsTheSymmetricTriangle) {
  t_triangle t;
  // Arguments are head, luff and foot. The head is centred over the foot, so each end is inset by
  // (6 − 2) / 2 = 2, and the height is the square root of 10² − 2² = 96.
  t_geometryAdjustment::BuildSymmetricTriangle(t, 2, 10, 6);
  ExpectPoint(t.amure, {0, 0, 0}, 1e-6f, "tack");
  ExpectPoint(t.drisse, {0, std::sqrt(96.0f), -2}, 1e-6f, "head-fwd");
  ExpectPoint(t.ecoute, {0, 0, -6}, 1e-6f, "clew");
  ExpectPoint(t.corne, {0, std::sqrt(96.0f), -4}, 1e-6f, "head-aft");
  // A luff too short for the head's spread gives a flat triangle, never NaN.
  t_geometryAdjustment::BuildSymmetricTriangle(t, 0, 1, 6);
  // With head 0, luff 1 and foot 6 the inset is 3, so the squared height would be 1 − 9 = −8. The
  // height must be held at 0 before the square root is taken.
  EXPECT_EQ(t.drisse[1], 0.0f);
  EXPECT_FALSE(std::isnan(t.corne[1]));
}

TEST(TriangleHelpers, MovesToTheTackKeepingEdgesAndNamesOutsideTheTableGiveZero) {
  // None of the corners lies at the origin and the triangle is not flat in z, so a move that
  // forgot an axis or a corner would change at least one edge length.
  const t_triangle t = {{1, 2, 3}, {1.5f, 12, 3}, {-3, 2.5f, 3.2f}, {1, 11.8f, 3}};
  t_triangle u;
  t_geometryAdjustment::MoveTriangleToTack(t, u);
  ExpectPoint(u.amure, {0, 0, 0}, 0, "tack");
  for (const char* arete : {"[Luff]", "[Leech]", "[Foot]", "[Head]"})
    EXPECT_NEAR(Longueur(u, arete), Longueur(t, arete), 1e-5f) << arete;
  EXPECT_EQ(Longueur(t, "[Foo]"), 0.0f);
  // Starts at ones so that the zero result proves the call writes its output for an unknown
  // corner, instead of leaving the old value in place.
  t_vect3 n{1, 1, 1};
  t_geometryAdjustment::CornerNormalOfTriangle(t, "Bar", n);
  ExpectPoint(n, {0, 0, 0}, 0, "normal");
  // The luff (0, 9.9, 0) crossed with the foot (−3.7, 0, 0) gives z = 9.9 × 3.7 = 36.63, so the
  // unit normal points along +z. Swapping the two edges would turn the sign round.
  t_geometryAdjustment::CornerNormalOfTriangle(TriangleVoile(), "Tack", n);
  ExpectPoint(n, {0, 0, 1}, 1e-6f, "tack normal");
}

TEST(CornerMoves, ATurnByZeroPutsEveryMovingCornerBack) {
  // Pairs of an adjusted edge and its moving point. An ampersand joins two corners that move
  // together, and the same edge can be solved by moving either end or both.
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"[Luff]", "HeadFwd"}, {"[Luff]", "Tack&HeadFwd"}, {"[Leech]", "Clew"}, {"[Leech]", "HeadAft"},
      {"[Leech]", "Clew&HeadAft"}, {"[Foot]", "Tack"}, {"[Foot]", "Clew"}, {"[Foot]", "Tack&Clew"},
      {"[Head]", "HeadFwd"}, {"[Head]", "HeadAft"}, {"[Head]", "HeadFwd&HeadAft"}, {"[Luff]", "Tack"}};
  const t_triangle ini = TriangleVoile();
  for (const auto& [arete, mobile] : cas) {
    SCOPED_TRACE(arete + " " + mobile);
    // A new engine for each pair keeps the state prepared for one move from reaching the next.
    t_geometryAdjustment m;
    t_MRulesAjustement a;
    a.f_mode = 1;
    a.f_param1 = arete;
    a.f_param2 = mobile;
    // Must run before the move: it chooses the kind of move, kept in f_typeDicho, and prepares
    // what the slide or turn then works from.
    m.PrepareCornerSearch(a, ini);
    t_triangle t;
    // Some pairs slide a corner along a line and the others turn corners about a point. Zero is
    // the neutral amount for both, so either way the starting triangle must come back, within
    // rounding.
    if (m.f_typeDicho == t_geometryAdjustment::DICHO_GLISSER) m.SlideMovingCorner(ini, t, 0);
    else m.TurnMovingCorners(ini, t, 0);
    ExpectPoint(t.amure, ini.amure, 1e-4f, "tack");
    ExpectPoint(t.drisse, ini.drisse, 1e-4f, "head-fwd");
    ExpectPoint(t.ecoute, ini.ecoute, 1e-4f, "clew");
    ExpectPoint(t.corne, ini.corne, 1e-4f, "head-aft");
  }
}

TEST(CornerMoves, ATargetAlreadyMetMovesNothingAndCountsNoChange) {
  Moteur e(TriangleVoile());
  int32_t c = 0;
  // The target is 9.9005 against a luff of 9.9, half the tolerance away. The first measurement
  // already settles it, so the result is 1 with no change counted.
  EXPECT_EQ(e.resoudre("[Luff]", "HeadFwd", Longueur(TriangleVoile(), "[Luff]") + 0.0005f, c), 1);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(e.m.TriangleCourant(), TriangleVoile());
}

TEST(CornerMoves, AMovingPointTheTableDoesNotNameMovesNothing) {
  t_geometryAdjustment m;
  t_MRulesAjustement a;
  a.f_param1 = "[Luff]";
  // The clew is not an end of the luff, so this pair matches no move. A turn of 0.3 must then copy
  // the starting triangle through unchanged; the comparison is exact.
  a.f_param2 = "Clew";
  m.PrepareCornerSearch(a, TriangleVoile());
  t_triangle t;
  m.TurnMovingCorners(TriangleVoile(), t, 0.3f);
  EXPECT_EQ(t, TriangleVoile());
}

TEST(CornerMoves, LuffWithTheTackSlidesAlongTheLuffKeepingFootAndLeech) {
  const t_triangle ini = TriangleVoile();
  Moteur e(ini);
  int32_t c = 0;
  // The luff goes from 9.9 to 10.1 while head-fwd stays at y = 9.9, so the tack has to end at y =
  // −0.2. The clew must follow it for the foot and the leech to keep their lengths.
  const float cible = Longueur(ini, "[Luff]") + 0.2f;
  EXPECT_EQ(e.resoudre("[Luff]", "Tack", cible, c), 1);
  EXPECT_GT(c, 0);
  const t_triangle t = e.m.TriangleCourant();
  EXPECT_NEAR(Longueur(t, "[Luff]"), cible, kTol);
  EXPECT_NEAR(Longueur(t, "[Foot]"), Longueur(ini, "[Foot]"), kTol);
  EXPECT_NEAR(Longueur(t, "[Leech]"), Longueur(ini, "[Leech]"), kTol);
  // Along the luff line: the tack stays on x = 0, below head-fwd, which does not move.
  EXPECT_NEAR(t.amure[0], 0, kTol);
  // After this slide the tack is left below the origin; the triangle is not shifted back, unlike
  // in the foot test further down.
  EXPECT_NEAR(t.amure[1], -0.2f, kTol);
  ExpectPoint(t.drisse, ini.drisse, kTol, "head-fwd");
}

TEST(CornerMoves, LuffWithHeadFwdTurnsItAboutHeadAftKeepingTheHead) {
  const t_triangle ini = TriangleVoile();
  Moteur e(ini);
  int32_t c = 0;
  // Head-fwd runs on a circle of radius 0.15 about head-aft, which is about 9.901 from the tack.
  // The luff can therefore only lie between about 9.751 and 10.051, and 9.8 is within reach.
  const float cible = Longueur(ini, "[Luff]") - 0.1f;
  EXPECT_EQ(e.resoudre("[Luff]", "HeadFwd", cible, c), 1);
  const t_triangle t = e.m.TriangleCourant();
  EXPECT_NEAR(Longueur(t, "[Luff]"), cible, kTol);
  EXPECT_NEAR(Longueur(t, "[Head]"), Longueur(ini, "[Head]"), kTol);
  // The leech joins the clew to head-aft, and neither end takes part in the turn, so it keeps its
  // length.
  EXPECT_NEAR(Longueur(t, "[Leech]"), Longueur(ini, "[Leech]"), kTol);
  ExpectPoint(t.amure, {0, 0, 0}, 0, "tack");
}

TEST(CornerMoves, FootWithTheTackTurnsAboutHeadFwdAndEndsAtTheOrigin) {
  const t_triangle ini = TriangleVoile();
  Moteur e(ini);
  int32_t c = 0;
  // Turning the tack about head-fwd keeps the luff as the radius, so the foot can grow from 3.7 to
  // 4.0 without changing it.
  const float cible = Longueur(ini, "[Foot]") + 0.3f;
  EXPECT_EQ(e.resoudre("[Foot]", "Tack", cible, c), 1);
  const t_triangle t = e.m.TriangleCourant();
  EXPECT_NEAR(Longueur(t, "[Foot]"), cible, kTol);
  EXPECT_NEAR(Longueur(t, "[Luff]"), Longueur(ini, "[Luff]"), kTol);
  // The turn takes the tack away from the origin, so the whole triangle has to be carried back
  // afterwards. The zero margin asks for exactly 0, not a rounded remainder.
  ExpectPoint(t.amure, {0, 0, 0}, 0, "tack");
}

TEST(CornerMoves, OnASymmetricSailTheLeechSetsTheLuffAndTheHeadStaysCentred) {
  t_triangle ini;
  // Here the foot runs along −z from 0 to −4. The head corners start at z = −1.9 and −2.1, on
  // either side of the foot's middle at −2.
  t_geometryAdjustment::BuildSymmetricTriangle(ini, 0.2f, 10, 4);
  Moteur e(ini);
  int32_t c = 0;
  // The record names only the leech; the symmetric flag is what makes the luff take 10.5 as well.
  // Without equal sides the head could not stay centred.
  EXPECT_EQ(e.resoudre("[Leech]", "Clew", 10.5f, c, /*symetrique=*/true), 1);
  const t_triangle t = e.m.TriangleCourant();
  EXPECT_NEAR(Longueur(t, "[Leech]"), 10.5f, kTol);
  EXPECT_NEAR(Longueur(t, "[Luff]"), 10.5f, kTol);
  // The middle of the head above the middle of the foot.
  EXPECT_NEAR((t.drisse[2] + t.corne[2]) / 2, (t.amure[2] + t.ecoute[2]) / 2, 1e-5f);
  EXPECT_NEAR(Longueur(t, "[Head]"), 0.2f, 1e-5f);
}

TEST(CornerMoves, TheCancelFlagEndsTheSearchAtOnce) {
  Moteur e(TriangleVoile());
  e.m.f_OnMesurer = [&e](const std::string&, float& valeur, t_TypeMesure& type) {
    type = TM_LONGUEUR;
    valeur = 1;  // never reaches the target
    // The fourth measurement raises the stop flag from inside the hook, as a user's cancel would
    // arrive in the middle of a search. The constant value of 1 rules out an earlier end by
    // success.
    if (++e.mesures == 4) e.m.f_sortieBoucle = 1;
    return true;
  };
  int32_t c = 0;
  EXPECT_EQ(e.resoudre("[Luff]", "HeadFwd", 20, c), 0);
  // Allows one measurement after the flag, no more, so the flag has to be looked at inside the
  // loop and not just between phases.
  EXPECT_LE(e.mesures, 5);
}

TEST(SupportParameter, HeadTwistSetsTheFirstAngleOfHeadAft) {
  Moteur e(TriangleVoile());
  const t_triangle ini = TriangleVoile();
  // Taken before the change to have the second angle for comparison: the parameter may set the
  // first angle but must leave the second, and the head length, as they were.
  const t_vect2 avant = AnglesPointDansTriangle3d(ini.amure, ini.drisse, ini.ecoute, ini.corne, ini.drisse);
  EXPECT_TRUE(e.m.ApplySupportParameter(nullptr, 0.1f, "GeometryHeadTwist"));
  const t_triangle t = e.m.TriangleCourant();
  const t_vect2 apres = AnglesPointDansTriangle3d(t.amure, t.drisse, t.ecoute, t.corne, t.drisse);
  EXPECT_NEAR(apres[0], 0.1f, 1e-5f);
  EXPECT_NEAR(apres[1], avant[1], 1e-5f);
  EXPECT_NEAR(Longueur(t, "[Head]"), Longueur(ini, "[Head]"), 1e-5f);
  // Any other name changes nothing and still counts as solved.
  EXPECT_TRUE(e.m.ApplySupportParameter(nullptr, 3, "LuffGeo"));
  EXPECT_EQ(e.m.TriangleCourant(), t);
}

// The pass loop over a working list on a triangle alone; the rules only publish the names.
class Boucle : public ::testing::Test {
protected:
  void SetUp() override {
    // A target whose name is not published here is refused by GoUpdateSail, so all four edges have
    // to be listed even though a test uses one or two of them.
    for (const char* n : {"[Luff]", "[Leech]", "[Foot]", "[Head]"}) regles.f_nomsPolygoneUsedForGauge.Add(n);
    e.m.f_GaugeParameters = &regles;
    // Keeps the last message alone, which is the verdict once the run has ended.
    e.m.f_OnShowStatus = [this](const std::string& t) { statut = t; };
  }
  // Adds a corner adjustment to the working list and gives up ownership of it. Repeated calls
  // build the list in order, and the targets stay there for later runs in the same test.
  void cible(const std::string& arete, const std::string& mobile, float valeur) {
    auto a = std::make_unique<t_MRulesAjustement>();
    a->f_mode = 1;
    a->f_targetParam = arete;
    a->f_targetValue = valeur;
    a->f_param1 = arete;
    a->f_param2 = mobile;
    e.m.f_MRulesAjustementList.ajouter(std::move(a));
  }

  testsupport::ScriptedDialogs dialogs;
  // Declared before the engine, which keeps a plain pointer to it: members are destroyed in
  // reverse order, so the rules outlive the engine.
  t_gaugeParameters regles{nullptr};
  Moteur e{TriangleVoile()};
  std::string statut;
};

TEST_F(Boucle, ATargetTheRulesDoNotComputeWarnsAndChangesNothing) {
  // An empty working list gives 0 silently, without the warning that an unknown target brings.
  EXPECT_EQ(e.m.GoUpdateSail(), 0);
  EXPECT_TRUE(dialogs.texts().empty());
  cible("[Luff]", "HeadFwd", 9.5f);
  cible("LuffGeo", "HeadFwd", 9.5f);
  // Automatic mode does not silence this warning, although it does silence the scale-change
  // messages. The luff target is known, yet one unknown name stops the whole run before any corner
  // moves.
  e.m.f_modeAuto = true;
  EXPECT_EQ(e.m.GoUpdateSail(), 0);
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{
                                 "Warning! Some of the target measurements are not calculated by the loaded "
                                 "measurement rules."});
  EXPECT_EQ(e.m.TriangleCourant(), TriangleVoile());
}

TEST_F(Boucle, TargetsAlreadyMetNeedNoLoop) {
  cible("[Luff]", "HeadFwd", Longueur(TriangleVoile(), "[Luff]"));
  cible("[Foot]", "Clew", Longueur(TriangleVoile(), "[Foot]"));
  e.m.f_nbBouclesMax = 5;
  // Both targets equal the present lengths, so the check made before the first pass ends the run.
  // The count in the message is 0 although five loops are allowed.
  EXPECT_EQ(e.m.GoUpdateSail(), 1);
  EXPECT_EQ(statut, "Solution found [0 loop(s)]");
  EXPECT_EQ(e.m.TriangleCourant(), TriangleVoile());
}

TEST_F(Boucle, OneLoopWithTargetsStillMovingEndsByTheFinalCheck) {
  // The luff's turn changes the leech, which the second target then changes back.
  cible("[Luff]", "HeadFwd", 9.8f);
  cible("[Foot]", "Clew", 3.8f);
  e.m.f_nbBouclesMax = 1;
  // The result is 1 whether the solution is exact or approximate; the status text alone tells them
  // apart. The test accepts both, but the text has to agree with the lengths it measures itself.
  EXPECT_EQ(e.m.GoUpdateSail(), 1);
  const t_triangle t = e.m.TriangleCourant();
  const bool atteint = std::fabs(Longueur(t, "[Luff]") - 9.8f) < kTol && std::fabs(Longueur(t, "[Foot]") - 3.8f) < kTol;
  EXPECT_EQ(statut, atteint ? "Solution found [1 loop(s)]"
                            : "Warning: only an approximated solution was found! [1 loop(s)]");
  // More loops meet both.
  e.m.f_nbBouclesMax = 10;
  // Carries on from the triangle the first run left, with the same two targets still in the list.
  EXPECT_EQ(e.m.GoUpdateSail(), 1);
  EXPECT_NEAR(Longueur(e.m.TriangleCourant(), "[Luff]"), 9.8f, kTol);
  EXPECT_NEAR(Longueur(e.m.TriangleCourant(), "[Foot]"), 3.8f, kTol);
}

TEST_F(Boucle, FarTargetsScaleTheCornersFirst) {
  struct Cas {
    float rapport;
    bool echelle;
  };
  // The two ratios lie on either side of the limit for scaling: a luff target 1.25 times the
  // present length sets it off, one of 1.15 times does not.
  for (const Cas& c : {Cas{1.25f, true}, Cas{1.15f, false}}) {
    SCOPED_TRACE(c.rapport);
    // The fixture is shared by both cases, so the list, the triangle and the recorded messages are
    // reset by hand. Otherwise the second case would start from a scaled triangle.
    e.m.f_MRulesAjustementList.vider();
    e.m.f_triangleSansVoile = TriangleVoile();
    dialogs.clear();
    cible("[Luff]", "HeadFwd", Longueur(TriangleVoile(), "[Luff]") * c.rapport);
    // Shorter than a fifth of the largest corner distance: does not count.
    cible("[Head]", "HeadAft", Longueur(TriangleVoile(), "[Head]") * 3);
    e.m.f_nbBouclesMax = 1;
    e.m.GoUpdateSail();
    const std::vector<std::string> attendus =
        c.echelle ? std::vector<std::string>{"The target measurements are too different from the current "
                                             "measurements.\r\nTrimora will do a pre-processing geometry scale "
                                             "change.",
                                             "The scale of the sail has changed. Please check all your measurements."}
                  : std::vector<std::string>{};
    EXPECT_EQ(dialogs.texts(), attendus);
  }
}

TEST_F(Boucle, AFailedRunPutsTheTriangleBack) {
  // Out of reach (near enough for no scale change): turning head-fwd about head-aft gives
  // at most the head plus head-aft's distance from the tack, about 10.05 m.
  cible("[Luff]", "HeadFwd", 11);
  // A target of 11 is 1.11 times the luff, below the 1.15 shown above to cause no scaling, so the
  // failure comes from the search itself.
  EXPECT_EQ(e.m.GoUpdateSail(), 0);
  EXPECT_EQ(statut, "No solution found!");
  // Compared exactly: the saved triangle must be put back, not reached again by turning the
  // corners the other way.
  EXPECT_EQ(e.m.TriangleCourant(), TriangleVoile());
}

// Measured through the rules on the test sail: each step builds a rule object with the
// target's own actions on the changed sail.
TEST(SurLaVoile, TheLuffTargetIsMetThroughTheRulesWithTheTackSliding) {
  auto voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
  t_gaugeParameters regles(voile.get());
  TStringList texte;
  for (const char* l : {"Rules", "v1", "0", "#Measurements", "[Luff]<[Leech]<[Foot]<[Head]"}) texte.Add(l);
  regles.LoadGaugeFromStringList(texte);
  // Follows the loading, so the sail is attached to rules that already hold the four edge names.
  regles.updateWithVoileSk(voile.get());
  t_geometryAdjustment m;
  m.f_voileSk = voile.get();
  m.f_GaugeParameters = &regles;
  float avant = 0;
  t_TypeMesure type = TM_UNDEFINED;
  // The starting length is read through the rules and the target set 0.2 above it, so the test
  // does not depend on the triangle's edge being measured in the same way.
  ASSERT_TRUE(m.MesurerCible("[Luff]", avant, type));
  EXPECT_EQ(type, TM_LONGUEUR);
  const t_triangle ini = voile->skeleton()->GetTriangle();
  t_MRulesAjustement a;
  a.f_mode = 1;
  a.f_targetParam = "[Luff]";
  a.f_targetValue = avant + 0.2f;
  a.f_param1 = "[Luff]";
  a.f_param2 = "Tack";
  int32_t c = 0;
  EXPECT_EQ(m.SolveCornerPoints(a, kTol, c, /*p_symetrique=*/false), 1);
  EXPECT_GT(c, 0);
  float apres = 0;
  ASSERT_TRUE(m.MesurerCible("[Luff]", apres, type));
  EXPECT_NEAR(apres, avant + 0.2f, kTol);
  // Read again from the skeleton, since with a sail the moved corners are written there and ini is
  // the copy made before.
  const t_triangle t = voile->skeleton()->GetTriangle();
  EXPECT_NEAR(Longueur(t, "[Foot]"), Longueur(ini, "[Foot]"), kTol);
  EXPECT_NEAR(Longueur(t, "[Leech]"), Longueur(ini, "[Leech]"), kTol);
}


// ---- On a sail: the curve-coefficient search, the run around the sail

// The test sail: cubic outline curves, three profiles; its symmetric variant keeps the
// head centred over the foot.
SailDesign DesignTest(bool p_symetrique) {
  SailDesign d = testsupport::CamberedSailDesign();
  // Adds the third profile; the profile tests count on three, with a depth of 0.08 for this one.
  d.sections.push_back({0.85f, 0.85f, 0, {1, 0.08f, 0.4f}});
  // The leech starts at 0.6 and the luff at 0.7, so a value copied from one to the other can be
  // seen.
  d.leechRound.C1 = 0.6f;
  d.luffRound.C1 = 0.7f;
  if (p_symetrique) {
    d.symetrique = true;
    t_geometryAdjustment::BuildSymmetricTriangle(d.triangle, 0.4f, 12, 5);
  }
  return d;
}

// A sail with the rules of its edges and an engine working on it; the measuring hook
// stands in for the rules where a test needs a value that depends on one coefficient.
struct VoileTest {
  // Declared first because the rules are built from it and both the rules and the engine keep
  // plain pointers to it; it is therefore destroyed last.
  std::unique_ptr<t_VoileSk> voile;
  std::unique_ptr<t_gaugeParameters> regles;
  t_geometryAdjustment m;
  std::vector<std::string> statuts;
  int32_t mesures = 0;

  explicit VoileTest(bool p_symetrique = false)
      : voile(testsupport::VoileAvecMoule(DesignTest(p_symetrique))),
        regles(std::make_unique<t_gaugeParameters>(voile.get())) {
    // LuffGeo is a measured length along the surface between tack and head-fwd, unlike the edge
    // names in brackets. It gives a target whose name differs from the edge being adjusted.
    regles->f_actions->AddAction(GEODESIC_BETWEEN_POINT, {"Tack", "HeadFwd"}, {"LuffGeo"});
    for (const char* n : {"[Luff]", "[Leech]", "[Foot]", "[Head]", "LuffGeo", "GeometryHeadTwist"})
      regles->f_nomsPolygoneUsedForGauge.Add(n);
    regles->updateWithVoileSk(voile.get());
    m.f_voileSk = voile.get();
    m.f_GaugeParameters = regles.get();
    m.f_OnShowStatus = [this](const std::string& t) { statuts.push_back(t); };
  }
  t_skeleton& sk() const { return *voile->skeleton(); }
  // The cast to a reference throws std::bad_cast if the curve is not cubic, so a wrong test sail
  // fails at once rather than giving a null pointer.
  t_courbe_cubik& courbe(t_courbe& c) const { return dynamic_cast<t_courbe_cubik&>(c); }
  t_courbe_cubik& rondGuindant() const { return courbe(sk().contour().guindant().rond()); }
  t_courbe_cubik& rondChute() const { return courbe(sk().contour().chute().rond()); }
  // The measured value follows a coefficient: 10 + 10 × coefficient.
  void mesureSuivant(std::function<float()> p_coef, int32_t p_annulerApres = -1) {
    m.f_OnMesurer = [this, p_coef, p_annulerApres](const std::string&, float& valeur, t_TypeMesure& type) {
      type = TM_LONGUEUR;
      valeur = 10 + 10 * p_coef();
      // Counts from 1, so the default of −1 is never matched and the search runs without a cancel.
      if (++mesures == p_annulerApres) m.f_sortieBoucle = 1;
      return true;
    };
  }
  int32_t coef(const std::string& p_courbe, const std::string& p_coef, float p_cible, bool p_symetrique,
               int32_t& pv_changements, bool p_modifSymetrique = false) {
    t_MRulesAjustement a;
    a.f_mode = 0;
    // The hook ignores the name, so it serves for the status text; the value follows whatever
    // coefficient the test has chosen.
    a.f_targetParam = "[Luff]";
    a.f_targetValue = p_cible;
    a.f_param1 = p_courbe;
    a.f_param2 = p_coef;
    a.f_symetricalModification = p_modifSymetrique;
    return m.SolveCurveCoefficient(a, kTol, pv_changements, p_symetrique);
  }
};

TEST(CoefficientSearch, ACamberTargetIsMetAndTheProgressNamesTheIteration) {
  VoileTest v;
  v.mesureSuivant([&v] { return v.rondGuindant().Va(); });
  int32_t c = 0;
  EXPECT_EQ(v.coef("[Luff] Roach", "Camber", 12, false, c), 1);
  // The target 12 means 10 + 10 × 0.2. As the value changes ten times as fast as the coefficient,
  // a tolerance of 0.001 on the value is 0.0001 on the coefficient.
  EXPECT_NEAR(v.rondGuindant().Va(), 0.2f, 1e-4f);
  EXPECT_GT(c, 0);
  // The leech is left alone without the symmetrical modification.
  EXPECT_FLOAT_EQ(v.rondChute().Va(), 0.05f);
  ASSERT_FALSE(v.statuts.empty());
  // The starting measurement is reported as iteration 0: a camber of 0.05 gives 10 + 0.5 = 10.500.
  EXPECT_EQ(v.statuts.front(), "Loop 1: [Luff] = 10.500m (i:0)");
  EXPECT_NE(v.statuts.back().find(" (i:"), std::string::npos);
}

TEST(CoefficientSearch, AnOutOfReachTargetEndsAfterTheTwoPhaseLimits) {
  VoileTest v;
  v.mesureSuivant([&v] { return v.rondGuindant().Va(); });
  int32_t c = 0;
  // Reaching 1000 would take a camber of 99, so both the stepping phase and the halving phase must
  // stop by their own limits.
  EXPECT_EQ(v.coef("[Luff] Roach", "Camber", 1000, false, c), 0);
  EXPECT_LE(v.m.f_iterationsPas, 41);
  EXPECT_LE(v.m.f_iterationsDicho, 21);
  EXPECT_GT(v.m.f_iterationsDicho, 0);
  // Start, probe, and one measurement per iteration.
  EXPECT_LE(v.mesures, 2 + 41 + 21);
}

TEST(CoefficientSearch, TheCancelFlagEndsTheSearchAtOnce) {
  VoileTest v;
  v.mesureSuivant([&v] { return v.rondGuindant().Va(); }, /*p_annulerApres=*/5);
  int32_t c = 0;
  EXPECT_EQ(v.coef("[Luff] Roach", "Camber", 1000, false, c), 0);
  // Exactly five: once the hook raises the flag on the fifth measurement, no other is taken.
  EXPECT_EQ(v.mesures, 5);
}

TEST(CoefficientSearch, SymmetricRulesFollowTheSailAndTheModification) {
  {
    SCOPED_TRACE("symmetric sail, luff: the leech takes the value and the tangents");
    VoileTest v(/*p_symetrique=*/true);
    v.mesureSuivant([&v] { return v.rondGuindant().C1(); });
    int32_t c = 0;
    // The target 15 asks for C1 = 0.5. The luff comes down from 0.7 and the leech from 0.6, so
    // equal values at the end show a copy, not an equal shift.
    EXPECT_EQ(v.coef("[Luff] Roach", "Bottom camber", 15, true, c), 1);
    EXPECT_NEAR(v.rondGuindant().C1(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(v.rondChute().C1(), v.rondGuindant().C1());
    EXPECT_FLOAT_EQ(v.rondChute().Tav(), v.rondGuindant().Tav());
  }
  {
    SCOPED_TRACE("symmetric sail, foot: the curve stays symmetric about its middle");
    VoileTest v(/*p_symetrique=*/true);
    t_courbe_cubik& pied = v.courbe(v.sk().contour().bordure().rond());
    v.mesureSuivant([&pied] { return pied.C1(); });
    int32_t c = 0;
    // Front is C1, and 17 asks for 0.7. Keeping the curve the same from either end also needs C2
    // equal to C1, the middle position at 0.5 and equal end tangents.
    EXPECT_EQ(v.coef("[Foot] Roach", "Front", 17, true, c), 1);
    EXPECT_NEAR(pied.C1(), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(pied.C2(), pied.C1());
    EXPECT_FLOAT_EQ(pied.Po(), 0.5f);
    EXPECT_FLOAT_EQ(pied.Tar(), pied.Tav());
  }
  {
    SCOPED_TRACE("asymmetric sail with the symmetrical modification: the leech moves by as much");
    VoileTest v;
    v.mesureSuivant([&v] { return v.rondGuindant().Va(); });
    int32_t c = 0;
    // The target 11.5 asks for a luff camber of 0.15, a rise of 0.1. The leech also starts at
    // 0.05, so the same rise takes it to 0.15.
    EXPECT_EQ(v.coef("[Luff] Roach", "Camber", 11.5f, false, c, /*p_modifSymetrique=*/true), 1);
    EXPECT_NEAR(v.rondChute().Va() - 0.05f, v.rondGuindant().Va() - 0.05f, 1e-5f);
    EXPECT_NEAR(v.rondChute().Va(), 0.15f, 1e-4f);
  }
}

TEST(CoefficientSearch, ProfilesScaleEachOneFromItsStartingValue) {
  VoileTest v;
  t_skeleton& sk = v.sk();
  ASSERT_EQ(sk.NbSectionsDeControle(), 3);
  std::vector<float> avant;
  // The starting depths must be saved before the search, because the factor applies to them and
  // not to the values of the previous trial.
  for (int32_t i = 0; i < 3; ++i) avant.push_back(sk.get_sectionDeControle(i)->Va());
  v.mesureSuivant([&sk] { return sk.get_sectionDeControle(0)->Va(); });
  int32_t c = 0;
  // Value 10 + 10 × Va of the first profile: 11.5 asks for 1.5 times its depth.
  EXPECT_EQ(v.coef("Profiles", "Camber", 11.5f, false, c), 1);
  const float facteur = sk.get_sectionDeControle(0)->Va() / avant[0];
  EXPECT_NEAR(facteur, 1.5f, 1e-3f);
  // Uses the factor really reached instead of 1.5, so the search tolerance does not enter the
  // check. With 1.5, depths of 0.12 and 0.08 become 0.18 and 0.12.
  for (int32_t i = 1; i < 3; ++i) EXPECT_NEAR(sk.get_sectionDeControle(i)->Va(), facteur * avant[size_t(i)], 1e-5f);
}

TEST(CoefficientSearch, CurvesThatAreNotCubicChangeNothingAndTheValueDecides) {
  SailDesign d = DesignTest(false);
  d.leechRound.kind = 0;  // the luff's opposite curve is parabolic
  auto voile = testsupport::VoileAvecMoule(d);
  t_geometryAdjustment m;
  m.f_voileSk = voile.get();
  int32_t mesures = 0;
  m.f_OnMesurer = [&mesures](const std::string&, float& valeur, t_TypeMesure& type) {
    ++mesures;
    type = TM_LONGUEUR;
    valeur = 10;
    return true;
  };
  auto& guindant = dynamic_cast<t_courbe_cubik&>(voile->skeleton()->contour().guindant().rond());
  const float va = guindant.Va();
  struct Cas {
    float cible;
    int32_t resultat;
  };
  // The value stays at 10, so the distance to the target sets the result: 0.0005 is inside the
  // tolerance and gives 1, 0.005 is five tolerances away and gives 2 for an approximate solution,
  // and 1 gives 0.
  for (const Cas& c : {Cas{10.0005f, 1}, Cas{10.005f, 2}, Cas{11, 0}}) {
    SCOPED_TRACE(c.cible);
    t_MRulesAjustement a;
    a.f_mode = 0;
    a.f_targetParam = "[Luff]";
    a.f_targetValue = c.cible;
    a.f_param1 = "[Luff] Roach";
    a.f_param2 = "Camber";
    int32_t changements = 0;
    EXPECT_EQ(m.SolveCurveCoefficient(a, kTol, changements, false), c.resultat);
    EXPECT_EQ(changements, 0);
    EXPECT_EQ(guindant.Va(), va);
  }
  // One measurement for each of the three cases: with no coefficient to change there is no probe
  // and no iteration.
  EXPECT_EQ(mesures, 3);
}

TEST(CaptureRestore, CoefficientsGoBackToTheCurvesAndTheProfilesWhenTheirCountMatches) {
  VoileTest v;
  const t_coefsCubikAjustableVoile avant = t_geometryAdjustment::CaptureSailCoefficients(v.sk());
  EXPECT_FLOAT_EQ(avant.CoefGuindantRond.Va, 0.05f);
  EXPECT_FLOAT_EQ(avant.CoefGuindantRond.C1, 0.7f);
  ASSERT_EQ(avant.CoefsProfiles.size(), 3u);
  EXPECT_FLOAT_EQ(avant.CoefsProfiles[2].Va, 0.08f);
  v.rondGuindant().SetVa(0.3f);
  v.sk().get_sectionDeControle(1)->SetVa(0.2f);
  t_coefsCubikAjustableVoile autre = avant;
  autre.CoefsProfiles.pop_back();
  // The outline curves are restored even when the number of profile records does not match; the
  // profiles are then skipped as a group, not filled as far as the records go.
  t_geometryAdjustment::RestoreCubicCoefficients(v.sk(), autre);
  EXPECT_FLOAT_EQ(v.rondGuindant().Va(), 0.05f);
  EXPECT_FLOAT_EQ(v.sk().get_sectionDeControle(1)->Va(), 0.2f);  // two records for three profiles
  t_geometryAdjustment::RestoreCubicCoefficients(v.sk(), avant);
  EXPECT_FLOAT_EQ(v.sk().get_sectionDeControle(1)->Va(), 0.12f);
}

TEST(RunOnTheSail, AFailedRunPutsTheTriangleAndCoefficientsBackAndReloadsThePlans) {
  VoileTest v;
  const t_triangle triangle = v.sk().GetTriangle();
  // A counter read before the run, so that the check can ask for exactly one reload, even after a
  // failure.
  const int32_t rechargements = v.voile->incrReloadLayout();
  v.mesureSuivant([&v] { return v.rondGuindant().Va(); });
  auto a = std::make_unique<t_MRulesAjustement>();
  a->f_mode = 0;
  a->f_targetParam = "[Luff]";
  a->f_targetValue = 1000;
  a->f_param1 = "[Luff] Roach";
  a->f_param2 = "Camber";
  v.m.f_MRulesAjustementList.ajouter(std::move(a));
  bool rafraichi = false;
  v.m.f_OnRefreshInterface = [&rafraichi] { rafraichi = true; };
  v.m.f_modeAuto = true;
  EXPECT_EQ(v.m.GoUpdateSail(/*p_refreshInterface=*/true, /*p_custom=*/true), 0);
  EXPECT_EQ(v.statuts.back(), "No solution found!");
  EXPECT_EQ(v.sk().GetTriangle(), triangle);
  EXPECT_FLOAT_EQ(v.rondGuindant().Va(), 0.05f);
  EXPECT_EQ(v.voile->incrReloadLayout(), rechargements + 1);
  // After the run the rules must still point at this sail, or later measurements would be taken on
  // something else.
  EXPECT_EQ(v.regles->f_voileSk, v.voile.get());
  EXPECT_TRUE(rafraichi);
  // The running mark has to be cleared on the failing path as well as after a success.
  EXPECT_FALSE(v.m.f_enCours);
  // The working list was stored in the sail's custom list, not its default one.
  EXPECT_GT(v.voile->ProprietesVoile()->f_customMRulesAjustementList.Count(), 0);
  EXPECT_EQ(v.voile->ProprietesVoile()->f_defaultMRulesAjustementList.Count(), 0);
  t_geometryAdjustment autre;
  autre.f_voileSk = v.voile.get();
  // A second engine with an empty list reads the custom list back from the sail, which shows that
  // the stored records do not depend on the engine that wrote them.
  autre.LoadAdjustmentsFromSail(true);
  ASSERT_EQ(autre.f_MRulesAjustementList.Count(), 1);
  EXPECT_EQ(autre.f_MRulesAjustementList.get_element(0)->f_param1, "[Luff] Roach");
}

TEST(RunOnTheSail, ALuffTargetIsMetThroughTheRulesAndRestoreGoesBack) {
  VoileTest v;
  float avant = 0;
  t_TypeMesure type = TM_LONGUEUR;
  ASSERT_TRUE(v.m.MesurerCible("LuffGeo", avant, type));
  const t_triangle triangle = v.sk().GetTriangle();
  auto a = std::make_unique<t_MRulesAjustement>();
  a->f_mode = 1;
  // The target and the adjusted edge differ here: the search turns head-fwd on the straight luff
  // while the length along the surface decides when to stop.
  a->f_targetParam = "LuffGeo";
  a->f_targetValue = avant + 0.15f;
  a->f_param1 = "[Luff]";
  a->f_param2 = "HeadFwd";
  v.m.f_MRulesAjustementList.ajouter(std::move(a));
  v.m.f_nbBouclesMax = 3;
  EXPECT_EQ(v.m.GoUpdateSail(false, false), 1);
  float apres = 0;
  ASSERT_TRUE(v.m.MesurerCible("LuffGeo", apres, type));
  EXPECT_NEAR(apres, avant + 0.15f, kTol);
  // Only the start of the text is compared, because the number of loops needed is not fixed by the
  // test.
  EXPECT_EQ(v.statuts.back().rfind("Solution found [", 0), 0u) << v.statuts.back();
  EXPECT_EQ(v.m.f_previousTriangle, triangle);
  // The chord normalisation keeps the tack at the origin and the clew on the foot line.
  EXPECT_NEAR(testsupport::Dist(v.sk().GetTriangle().amure, {0, 0, 0}), 0, 1e-5);
  v.m.RestorePreviousParameters();
  // Measured again through the rules, to show that the restored corners reach the measurement too
  // and not just the stored triangle.
  ASSERT_TRUE(v.m.MesurerCible("LuffGeo", apres, type));
  EXPECT_NEAR(apres, avant, 1e-4f);
  EXPECT_EQ(v.sk().GetTriangle(), triangle);
}


TEST(RunOnTheSail, RestoreAfterACoefficientRunPutsTheCoefficientsBack) {
  VoileTest v;
  v.mesureSuivant([&v] { return v.rondGuindant().Va(); });
  auto a = std::make_unique<t_MRulesAjustement>();
  a->f_mode = 0;
  a->f_targetParam = "[Luff]";
  a->f_targetValue = 11.5f;
  a->f_param1 = "[Luff] Roach";
  a->f_param2 = "Camber";
  v.m.f_MRulesAjustementList.ajouter(std::move(a));
  EXPECT_EQ(v.m.GoUpdateSail(false, true), 1);
  EXPECT_NEAR(v.rondGuindant().Va(), 0.15f, 1e-4f);
  // The run keeps the coefficients it started from, and this 0.05 is what the restore puts back
  // after the camber has gone to 0.15.
  EXPECT_FLOAT_EQ(v.m.f_previousCoefAjustableCubikVoile.CoefGuindantRond.Va, 0.05f);
  v.m.RestorePreviousParameters();
  EXPECT_FLOAT_EQ(v.rondGuindant().Va(), 0.05f);
}

TEST_F(Boucle, InAutomaticModeTheScaleChangesWithoutMessages) {
  // The luff target is 12.375, the same ratio of 1.25 that brings two messages outside automatic
  // mode.
  cible("[Luff]", "HeadFwd", Longueur(TriangleVoile(), "[Luff]") * 1.25f);
  e.m.f_nbBouclesMax = 3;
  e.m.f_modeAuto = true;
  EXPECT_EQ(e.m.GoUpdateSail(), 1);
  EXPECT_TRUE(dialogs.texts().empty());
  EXPECT_NEAR(Longueur(e.m.TriangleCourant(), "[Luff]"), Longueur(TriangleVoile(), "[Luff]") * 1.25f, kTol);
  // The corners were scaled first: the foot grew with them.
  EXPECT_NEAR(Longueur(e.m.TriangleCourant(), "[Foot]"), Longueur(TriangleVoile(), "[Foot]") * 1.25f, 1e-3f);
}

}  // namespace geometry_adjustment_test
