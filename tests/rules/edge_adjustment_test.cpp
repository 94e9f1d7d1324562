// The automatic adjustment to edge lengths: the rules built for the edges, the adjustments
// and direct placement of the simple and gaff entry points (a recording double stands for
// the loop where only the placement is under test), an end-to-end run, the report lines
// and bad targets.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/geometry_adjustment.h"
#include "rules/mrules_adjustment.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/sail_edges_measurements.h"
#include "sail/shape/ke_skeleton.h"
#include "support/moule_fixtures.h"
#include "support/scripted_dialogs.h"

namespace edge_adjustment_test {

using testsupport::SailDesign;

// Largest gap allowed between a target and the edge measured after the real loop has run: one
// millimetre, as the lengths are in metres.
constexpr float kTolBord = 0.001f;
// UTF-8 bytes of the no-break space that joins the words of the report labels. A plain space in an
// expected prefix would look the same on screen and still fail the comparison.
const std::string kNbsp = "\xC2\xA0";

// Builds the design shared by these tests: the cambered sail plus one more section. The symmetric
// variant needs both steps, the flag and a triangle rebuilt from 0.4, 12 and 5, so that the
// corners agree with the flag. The luff-tape offset stays 0 unless a test works with the iLt
// names.
SailDesign DesignBord(bool p_symetrique, float p_luffTape = 0) {
  SailDesign d = testsupport::CamberedSailDesign();
  d.sections.push_back({0.85f, 0.85f, 0, {1, 0.08f, 0.4f}});
  d.luffTapeOffset = p_luffTape;
  if (p_symetrique) {
    d.symetrique = true;
    t_geometryAdjustment::BuildSymmetricTriangle(d.triangle, 0.4f, 12, 5);
  }
  return d;
}

// Turns the whole sail into bytes, so that a test can show a call changed nothing the stream
// writes by comparing the result before and after, without listing fields.
std::vector<uint8_t> fluxVoile(const t_VoileSk& v) {
  TMemoryStream m;
  v.Ecrire_StreamVoile(m, false, "", rtSingle);
  return m.Bytes();
}

// Looks at the three coordinates of the four corners. It detects NaN only: an infinite coordinate
// passes.
bool triangleSansNaN(const t_triangle& t) {
  for (const t_vect3* p : {&t.amure, &t.drisse, &t.ecoute, &t.corne})
    for (float c : *p)
      if (std::isnan(c)) return false;
  return true;
}

// Stands for the loop: records what the run would work on.
class MoteurEnregistreur : public t_geometryAdjustment {
public:
  // Takes its snapshot while the entry point is still running. By the time that call returns, the
  // loop limit and the automatic flag have been put back and the adjustment list emptied, so a
  // test could no longer read them from the engine itself.
  int32_t GoUpdateSail(bool, bool) override {
    ++appels;
    boucles = f_nbBouclesMax;
    automatique = f_modeAuto;
    ajustements.clear();
    // Copies the adjustments by value, because the list they sit in is emptied before the tests
    // read them.
    for (int32_t i = 0; i < f_MRulesAjustementList.Count(); ++i) ajustements.push_back(*f_MRulesAjustementList.get_element(i));
    // No loop has moved the corners at this point, so this is the result of the direct placement
    // alone.
    triangle = f_voileSk->skeleton()->GetTriangle();
    // The outcome goes both into the member and into the return value, so the entry point finds
    // the same result whichever of the two it reads.
    f_resAjustement = resultat;
    return resultat;
  }
  int32_t appels = 0, boucles = 0, resultat = 1;
  bool automatique = false;
  std::vector<t_MRulesAjustement> ajustements;
  t_triangle triangle{};
};

// Keeps a sail and its rules together. Members are destroyed in reverse order, so the rules, which
// hold a plain pointer to the sail once built, go before it; keep voile declared first. The rules
// start with a null sail and are bound to one by the functions under test.
struct VoileBord {
  std::unique_ptr<t_VoileSk> voile;
  t_gaugeParameters regles{nullptr};
  explicit VoileBord(const SailDesign& d) : voile(testsupport::VoileAvecMoule(d)) {}
  t_skeleton& sk() const { return *voile->skeleton(); }
};

// ---- Rules

struct LigneAction {
  t_typeActionGauge type;
  t_array_strings in, out;
};

// Runs a table of flag combinations through the builder and compares the measurement names, then
// each action's type, inputs and outputs. Order counts in both lists, since they are compared
// position by position.
TEST(EdgeRules, FlagsGiveTheirActionsAndNames) {
  const std::string m = UniteToStr(TU_M);
  struct Cas {
    const char* nom;
    bool luffGeo, iLt;
    int32_t largeur, chute, bordure;
    bool headGeo;
    std::vector<LigneAction> actions;
    std::vector<std::string> noms;
  };
  // The names come as luff, leech, foot, head, with the width measurement fifth when a width mode
  // is set. With iLt the luff, foot and head names gain the suffix, while the plain "[Leech]"
  // keeps its name; a leech geodesic to the forward head point does take it. In foot mode 2 the LP
  // takes the place of the foot.
  const std::vector<Cas> cas = {
      {"luff geodesic with iLt", true, true, 0, 0, 0, false,
       {{GEODESIC_BETWEEN_POINT, {"Tack_iLt", "HeadFwd_iLt"}, {"LuffGeo_iLt"}}},
       {"LuffGeo_iLt", "[Leech]", "[Foot_iLt]", "[Head_iLt]"}},
      {"foot mode 2 with iLt", false, true, 0, 0, 2, false,
       {{GEODESIC_BETWEEN_POINT_AND_CURVE, {"[Luff_iLt]", "Clew", "0"},
         {"LP_iLt", "LP_iLt_Pos", "LP_iLt_SubLuff1", "LP_iLt_SubLuff2"}}},
       {"[Luff_iLt]", "[Leech]", "LP_iLt", "[Head_iLt]"}},
      {"foot mode 2", false, false, 0, 0, 2, false,
       {{GEODESIC_BETWEEN_POINT_AND_CURVE, {"[Luff]", "Clew", "0"}, {"LP", "LPPos", "LPSubLuff1", "LPSubLuff2"}}},
       {"[Luff]", "[Leech]", "LP", "[Head]"}},
      {"width mode 1", false, false, 1, 0, 0, false,
       {{POSITION_POINT_ON_CURVE, {"[Luff]", "50.0", "0", m, m}, {"Luff50", "Luff50Before", "Luff50After"}},
        {POSITION_POINT_ON_CURVE, {"[Leech]", "50.0", "0", m, m}, {"Leech50", "Leech50Before", "Leech50After"}},
        {GEODESIC_BETWEEN_POINT, {"Luff50", "Leech50"}, {"SMG"}}},
       {"[Luff]", "[Leech]", "[Foot]", "[Head]", "SMG"}},
      {"width mode 2", false, false, 2, 0, 0, false, {}, {"[Luff]", "[Leech]", "[Foot]", "[Head]", "Sail-area"}},
      {"leech modes 1 and 2, foot mode 1, head geodesic", false, false, 0, 1, 1, true,
       {{GEODESIC_BETWEEN_POINT, {"Clew", "HeadAft"}, {"LeechGeoHeadAft"}},
        {GEODESIC_BETWEEN_POINT, {"Clew", "Tack"}, {"FootGeo"}},
        {GEODESIC_BETWEEN_POINT, {"HeadFwd", "HeadAft"}, {"HeadGeo"}}},
       {"[Luff]", "LeechGeoHeadAft", "FootGeo", "HeadGeo"}},
      {"leech mode 2 with iLt", false, true, 0, 2, 0, false,
       {{GEODESIC_BETWEEN_POINT, {"Clew", "HeadFwd_iLt"}, {"LeechGeoHeadFwd_iLt"}}},
       {"[Luff_iLt]", "LeechGeoHeadFwd_iLt", "[Foot_iLt]", "[Head_iLt]"}},
  };
  // One sail and one set of rules serve all the cases, so the exact action count checked below
  // also shows that the builder drops the actions of the previous case, not just the names.
  VoileBord v(DesignBord(false, 0.05f));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // What was there before is emptied first.
    v.regles.f_nomsPolygoneUsedForGauge.Add("Old");
    t_geometryAdjustment::BuildSailEdgeMeasurementRules(v.voile.get(), &v.regles, c.luffGeo, c.iLt, c.largeur,
                                                         c.chute, c.bordure, c.headGeo);
    EXPECT_EQ(v.regles.f_voileSk, v.voile.get());
    EXPECT_EQ(v.regles.f_nomsPolygoneUsedForGauge.Lines(), c.noms);
    ASSERT_EQ(v.regles.f_actions->Count(), int32_t(c.actions.size()));
    for (size_t i = 0; i < c.actions.size(); ++i) {
      EXPECT_EQ(v.regles.f_actions->getType(int32_t(i)), c.actions[i].type) << i;
      t_array_strings in = v.regles.f_actions->getInputTab(int32_t(i));
      // The stored inputs can be longer than those listed here, as optional trailing entries may
      // be present, so the copy is cut to the expected length. If the stored list were shorter,
      // the resize would pad it with empty strings and the comparison would still fail.
      in.resize(c.actions[i].in.size());
      EXPECT_EQ(in, c.actions[i].in) << i;
      EXPECT_EQ(v.regles.f_actions->getOutputTab(int32_t(i)), c.actions[i].out) << i;
    }
  }
  // Nothing without a sail.
  t_gaugeParameters autres(nullptr);
  // This name must survive: with a null sail the builder has to return before it empties the list.
  autres.f_nomsPolygoneUsedForGauge.Add("Kept");
  t_geometryAdjustment::BuildSailEdgeMeasurementRules(nullptr, &autres, true, false, 0, 0, 0, false);
  EXPECT_EQ(autres.f_nomsPolygoneUsedForGauge.Count(), 1);
}

// Only the leech flag is set, yet the clew-to-throat geodesic is built too. Six names come with
// just two actions, so the head twist is listed for measurement without an action that constructs
// it.
TEST(EdgeRules, GaffRulesAlwaysMeasureTheClewToThroatAndTheHeadTwist) {
  VoileBord v(DesignBord(false));
  t_geometryAdjustment::BuildGaffSailMeasurementRules(v.voile.get(), &v.regles, false, true, false, false);
  EXPECT_EQ(v.regles.f_nomsPolygoneUsedForGauge.Lines(),
            (std::vector<std::string>{"[Luff]", "LeechGeo", "[Foot]", "[Head]", "ClewThroatGeo", "GeometryHeadTwist"}));
  ASSERT_EQ(v.regles.f_actions->Count(), 2);
  EXPECT_EQ(v.regles.f_actions->getOutputTab(1), (t_array_strings{"ClewThroatGeo"}));
  float valeur = 0;
  t_TypeMesure type = TM_UNDEFINED;
  std::string unite;
  ASSERT_TRUE(v.regles.RetourneValeurGauge(nullptr, "ClewThroatGeo", valeur, type, unite));
  const t_triangle t = v.sk().GetTriangle();
  // The measured value is a path over the cambered surface and the reference is the straight line
  // between the same corners. The path can't be shorter and is slightly longer on a curved sail,
  // hence the wide 5 cm tolerance.
  EXPECT_NEAR(valeur, distance_3d(t.ecoute, t.drisse), 0.05f);
}

// ---- Direct placement

TEST(EdgePlacement, ChordsFollowTheModes) {
  using C = t_geometryAdjustment;
  {
    SCOPED_TRACE("symmetric: the leech chord from luff, foot and head");
    const C::t_cordesCibles c = C::CordesCibles(true, false, 0, 1, 0, 12, 99, 5, 0.4f);
    ASSERT_TRUE(c.faisable);
    // Luff 12, foot 5 and head 0.4 give (5 + 0.4) / 2 = 2.7, then the root of 144 + 7.29, which is
    // 12.3. The leech target of 99 is deliberately absurd: if it were used, the chord would be far
    // off.
    EXPECT_NEAR(c.cordeChute, std::sqrt(144.0 + std::pow((5 + 0.4) / 2, 2)), 1e-5);
    EXPECT_FLOAT_EQ(c.cordeBordure, 5);
  }
  {
    SCOPED_TRACE("leech mode 1: the leech target is the chord");
    const C::t_cordesCibles c = C::CordesCibles(false, false, 0, 1, 1, 12, 12.5f, 5, 0.4f);
    EXPECT_FLOAT_EQ(c.cordeChute, 12.5f);
  }
  {
    SCOPED_TRACE("iLt with a luff-tape offset larger than the foot");
    const C::t_cordesCibles c = C::CordesCibles(false, true, 6, 2, 0, 12, 12.5f, 5, 0.4f);
    // The offset of 6 exceeds both the foot of 5 and the head of 0.4. Each of them, and the foot
    // chord with them, stops at a floor of 0.001 instead of reaching zero or a negative length.
    EXPECT_FLOAT_EQ(c.bordure, 0.001f);
    EXPECT_FLOAT_EQ(c.tete, 0.001f);
    EXPECT_FLOAT_EQ(c.cordeBordure, 0.001f);
  }
  {
    SCOPED_TRACE("foot mode 2: the LP gives the foot chord");
    const C::t_cordesCibles c = C::CordesCibles(false, false, 0, 2, 2, 12, 12.5f, 4.5f, 0.4f);
    ASSERT_TRUE(c.faisable);
    // The LP is perpendicular to the luff. With a leech of 12.5 and an LP of 4.5 its foot lies
    // about 11.66 below the head, so d is about 0.34 above the tack, and the foot chord is the
    // hypotenuse of 0.34 and 4.5, about 4.51.
    const double d = 12 - std::sqrt(12.5 * 12.5 - 4.5 * 4.5);
    EXPECT_NEAR(c.cordeBordure, std::sqrt(d * d + 4.5 * 4.5), 1e-5);
  }
  {
    SCOPED_TRACE("a luff shorter than half the spread of foot and head");
    // Half the spread is (10 - 0.1) / 2 = 4.95, more than the luff of 1, so no figure closes.
    EXPECT_FALSE(C::CordesCibles(false, false, 0, 0, 0, 1, 0, 10, 0.1f).faisable);
    // A leech of 3 can't span an LP of 4.5: 9 - 20.25 is negative under the root. The result must
    // say so through faisable, because a NaN chord would otherwise travel on into the corners.
    EXPECT_FALSE(C::CordesCibles(false, false, 0, 2, 2, 12, 3, 4.5f, 0.4f).faisable);
  }
}

// Checks the placement against an independent calculation. Sides 6, 5 and 7 give s = 9, a squared
// area of 9 * 4 * 3 * 2 = 216, a throat height over the foot of about 5.88 and an offset along the
// foot of 1.2.
TEST(EdgePlacement, TheGaffThroatComesFromHeronsFormulaAndThePeakFromTheLeech) {
  const float luff = 6, foot = 5, gorge = 7, tete = 3, chute = 8, twist = 0.05f;
  t_triangle t;
  t_vect3 pic{};
  ASSERT_TRUE(t_geometryAdjustment::PlaceGaffTriangle(luff, foot, gorge, tete, chute, twist, t, &pic));
  const double s = (gorge + foot + luff) / 2.0;
  const double y = std::sqrt(s * (s - foot) * (s - luff) * (s - gorge)) * 2 / foot;
  const double z = std::sqrt(luff * luff - y * y);
  EXPECT_NEAR(t.drisse[0], 0, 1e-5);
  EXPECT_NEAR(t.drisse[1], y, 1e-5);
  EXPECT_NEAR(t.drisse[2], -z, 1e-5);
  // The leech length is checked on the peak handed back through pic, not on t.corne, which is
  // placed afterwards from the head length and the twist.
  EXPECT_NEAR(testsupport::Dist(pic, t.ecoute), chute, 1e-5);
  EXPECT_NEAR(distance_3d(t.ecoute, t.drisse), gorge, 1e-4f);
  // Then head-aft at the head length from head-fwd with the twist as its first angle.
  EXPECT_NEAR(distance_3d(t.corne, t.drisse), tete, 1e-4f);
  EXPECT_NEAR(AnglesPointDansTriangle3d(t.amure, t.drisse, t.ecoute, t.corne, t.drisse)[0], twist, 1e-5f);
  // No triangle: one side as long as the two others, or an arccos beyond its range.
  EXPECT_FALSE(t_geometryAdjustment::PlaceGaffTriangle(6, 5, 11, tete, chute, twist, t, nullptr));
  // The throat diagonal of 7 and the leech of 8 reach 15 at most, so a head of 20 can't close the
  // upper triangle: the cosine at the throat would be (49 + 400 - 64) / 280 = 1.375.
  EXPECT_FALSE(t_geometryAdjustment::PlaceGaffTriangle(luff, foot, gorge, 20, 8, twist, t, nullptr));
}

// ---- The simple entry point

class Simple : public ::testing::Test {
protected:
  // Binds the sail and rules to the engine before the call, since the recording double reads its
  // triangle through f_voileSk. The entry point takes the foot mode before the leech mode, the
  // reverse of this helper's own order, and both are integers, so a swap would compile unnoticed.
  // Head angle 0.02, twist 0.01 and width target 3.2 are fixed here.
  int32_t lancer(VoileBord& v, float luff, float chute, float bordure, float tete, int32_t largeur = 0,
                 bool iLt = false, int32_t modeChute = 0, int32_t modeBordure = 0) {
    m.f_voileSk = v.voile.get();
    m.f_GaugeParameters = &v.regles;
    return m.SimpleGeometryAdjustement(v.voile.get(), &v.regles, false, false, modeBordure, modeChute, luff, chute,
                                       bordure, tete, 0.02f, 0.01f, largeur, 3.2f, iLt, false);
  }
  testsupport::ScriptedDialogs dialogs;
  MoteurEnregistreur m;
};

TEST_F(Simple, AppendsHeadLuffLeechFootAndWidthAdjustmentsAndPlacesTheTriangle) {
  VoileBord v(DesignBord(false));
  // Deliberately different from the 7 loops the entry point uses for its run, so that the test can
  // tell the borrowed limit from the restored one.
  m.f_nbBouclesMax = 2;
  int32_t listes = 0;
  // Counts the list notifications: at least two are expected, as the list is filled and later
  // emptied. Whenever one arrives, the limit must be either the temporary 7 or the caller's 2.
  m.f_OnListeModifiee = [this, &listes] {
    ++listes;
    EXPECT_TRUE(m.f_nbBouclesMax == 7 || m.f_nbBouclesMax == 2);
  };
  EXPECT_EQ(lancer(v, 12.5f, 12.8f, 4.6f, 0.3f, /*largeur=*/1), 1);
  ASSERT_EQ(m.appels, 1);
  EXPECT_EQ(m.boucles, 7);
  EXPECT_TRUE(m.automatique);
  EXPECT_EQ(m.f_nbBouclesMax, 2);
  EXPECT_FALSE(m.f_modeAuto);
  EXPECT_EQ(m.f_MRulesAjustementList.Count(), 0);
  EXPECT_GE(listes, 2);
  struct Attendu {
    int32_t mode;
    const char *p1, *p2, *cible;
    float valeur;
    bool sym;
  };
  // The four edges use mode 1 and name the measured edge as their target. The width entry, present
  // because width mode 1 was asked for, uses mode 0, aims at the SMG geodesic and is the one entry
  // that modifies symmetrically.
  const std::vector<Attendu> attendus = {{1, "[Head]", "HeadAft", "[Head]", 0.3f, false},
                                         {1, "[Luff]", "Tack", "[Luff]", 12.5f, false},
                                         {1, "[Leech]", "Clew", "[Leech]", 12.8f, false},
                                         {1, "[Foot]", "Clew", "[Foot]", 4.6f, false},
                                         {0, "[Luff] Roach", "Camber", "SMG", 3.2f, true}};
  ASSERT_EQ(m.ajustements.size(), attendus.size());
  for (size_t i = 0; i < attendus.size(); ++i) {
    SCOPED_TRACE(i);
    const t_MRulesAjustement& a = m.ajustements[i];
    EXPECT_EQ(a.f_mode, attendus[i].mode);
    EXPECT_EQ(a.f_param1, attendus[i].p1);
    EXPECT_EQ(a.f_param2, attendus[i].p2);
    EXPECT_EQ(a.f_targetParam, attendus[i].cible);
    EXPECT_FLOAT_EQ(a.f_targetValue, attendus[i].valeur);
    EXPECT_EQ(a.f_symetricalModification, attendus[i].sym);
  }
  // The chord geometry placed the corners: luff chord 12.5 before the loop.
  EXPECT_NEAR(distance_3d(m.triangle.amure, m.triangle.drisse), 12.5f, 1e-4f);
  EXPECT_NEAR(distance_3d(m.triangle.amure, m.triangle.ecoute), 4.6f, 1e-4f);
  // The record keeps the targets, mode 0 and no width.
  const t_sailEdgesMeasurements& r = v.voile->f_LastSailEdgesMeasurements;
  EXPECT_TRUE(r.initialized);
  // This field tells which entry point wrote the record: 0 here, 1 after the gaff one, which also
  // fills the clew-to-throat length left at 0 here.
  EXPECT_EQ(r.mode, 0);
  EXPECT_FLOAT_EQ(r.luffLength, 12.5f);
  EXPECT_FLOAT_EQ(r.leechLength, 12.8f);
  EXPECT_FLOAT_EQ(r.footLength, 4.6f);
  EXPECT_FLOAT_EQ(r.headLength, 0.3f);
  EXPECT_FLOAT_EQ(r.clewThroatLength, 0);
  EXPECT_FLOAT_EQ(r.headAngle, 0.02f);
  EXPECT_FLOAT_EQ(r.headTwist, 0.01f);
  // The call did ask for width mode 1 with a target of 3.2; the record still holds zeros for both.
  EXPECT_EQ(r.WidthAdjustementMode, 0);
  EXPECT_FLOAT_EQ(r.WidthTarget, 0);
  EXPECT_FLOAT_EQ(r.leechRoachCamberPosition, 0);
}

// The leech target passed is 0, which would be a bad value for an ordinary sail. Here it must not
// stop the run, and head, luff and foot give the three adjustments.
TEST_F(Simple, ASymmetricSailGetsNoLeechAdjustment) {
  VoileBord v(DesignBord(true));
  EXPECT_EQ(lancer(v, 12.3f, 0, 5.1f, 0.4f), 1);
  ASSERT_EQ(m.ajustements.size(), 3u);
  for (const t_MRulesAjustement& a : m.ajustements) EXPECT_NE(a.f_param1, "[Leech]");
}

TEST_F(Simple, AnInfeasibleChordSetReturnsZeroAndLeavesTheGeometry) {
  VoileBord v(DesignBord(false));
  const t_triangle avant = v.sk().GetTriangle();
  m.f_nbBouclesMax = 3;
  EXPECT_EQ(lancer(v, 1, 12, 10, 0.1f), 0);
  EXPECT_EQ(m.appels, 0);
  EXPECT_EQ(v.sk().GetTriangle(), avant);
  EXPECT_EQ(m.f_nbBouclesMax, 3);
  EXPECT_FALSE(m.f_modeAuto);
  EXPECT_EQ(m.f_LayoutsMemoryStream, nullptr);
  // The refused luff is in the record all the same, so a return of 0 does not mean that the record
  // kept its earlier values.
  EXPECT_FLOAT_EQ(v.voile->f_LastSailEdgesMeasurements.luffLength, 1);
}

TEST_F(Simple, BadTargetsGiveZeroWithoutNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Cas {
    const char* nom;
    float luff, chute, bordure, tete;
  };
  // Each row spoils one value and leaves the others plausible. The huge ones are finite, so a test
  // for infinity alone would let them through, yet the square of 1e30 is beyond the range of a
  // float.
  for (const Cas& c : {Cas{"negative", -12, 12, 5, 0.3f}, Cas{"zero", 0, 12, 5, 0.3f}, Cas{"NaN", nan, 12, 5, 0.3f},
                       Cas{"huge", 1e30f, 12, 5, 0.3f}, Cas{"NaN foot", 12, 12, nan, 0.3f},
                       Cas{"huge head", 12, 12, 5, 1e30f}}) {
    SCOPED_TRACE(c.nom);
    // A new sail for each row, so that a change made by one bad target can't hide in or disturb
    // the next.
    VoileBord v(DesignBord(false));
    EXPECT_EQ(lancer(v, c.luff, c.chute, c.bordure, c.tete), 0);
    EXPECT_EQ(m.appels, 0);
    EXPECT_TRUE(triangleSansNaN(v.sk().GetTriangle()));
  }
  // A sail without skeleton.
  t_VoileSk vide;
  t_gaugeParameters regles(nullptr);
  EXPECT_EQ(m.SimpleGeometryAdjustement(&vide, &regles, false, false, 0, 0, 12, 12, 5, 0.3f, 0, 0, 0, 0, false,
                                        false),
            0);
}

// The real loop: the sail reaches targets 5 % away, and a second call finds them met.
TEST(SimpleEndToEnd, ReachesTargetsFivePercentAwayAndASecondCallFindsThemMet) {
  testsupport::ScriptedDialogs dialogs;
  VoileBord v(DesignBord(false));
  t_geometryAdjustment m;
  m.f_nbBouclesMax = 2;
  t_geometryAdjustment::BuildSailEdgeMeasurementRules(v.voile.get(), &v.regles, false, false, 0, 0, 0, false);
  const t_mesuresAretesVoile avant =
      t_geometryAdjustment::GetSailEdgeMeasurements(v.voile.get(), &v.regles, false, false, 0, 0, 0, false);
  // Only luff, leech and foot are stretched: a luff of 12 would become 12.6. The head length and
  // both angles are passed back as measured, so the loop starts with those already met.
  const float luff = avant.guindant * 1.05f, chute = avant.chute * 1.05f, bordure = avant.bordure * 1.05f,
              tete = avant.tetiere;
  const int32_t r = m.SimpleGeometryAdjustement(v.voile.get(), &v.regles, false, false, 0, 0, luff, chute, bordure,
                                                tete, avant.angleTetiere, avant.twistTetiere, 0, 0, false, false);
  ASSERT_TRUE(r == 1 || r == 2) << r;
  EXPECT_EQ(m.f_nbBouclesMax, 2);
  const t_mesuresAretesVoile apres =
      t_geometryAdjustment::GetSailEdgeMeasurements(v.voile.get(), &v.regles, false, false, 0, 0, 0, false);
  if (r == 1) {
    EXPECT_NEAR(apres.guindant, luff, kTolBord);
    EXPECT_NEAR(apres.chute, chute, kTolBord);
    EXPECT_NEAR(apres.bordure, bordure, kTolBord);
    EXPECT_NEAR(apres.tetiere, tete, kTolBord);
  }
  EXPECT_EQ(v.voile->f_LastSailEdgesMeasurements.mode, 0);
  EXPECT_FLOAT_EQ(v.voile->f_LastSailEdgesMeasurements.luffLength, luff);
  // The same lengths with the angles the sail now has: nothing to do.
  const std::vector<uint8_t> flux = fluxVoile(*v.voile);
  // A recording engine replaces the real one, so that appels can prove the loop was not entered at
  // all, rather than entered and left without effect.
  MoteurEnregistreur deux;
  // Feeds back what was just measured, not the original targets. The loop stops within a tolerance
  // and may shift the angles, so the original figures could still differ a little from the sail.
  EXPECT_EQ(deux.SimpleGeometryAdjustement(v.voile.get(), &v.regles, false, false, 0, 0, apres.guindant, apres.chute,
                                           apres.bordure, apres.tetiere, apres.angleTetiere, apres.twistTetiere, 0, 0,
                                           false, false),
            2);
  EXPECT_EQ(deux.appels, 0);
  EXPECT_EQ(fluxVoile(*v.voile), flux);
}

// ---- The gaff entry point

class Gaff : public ::testing::Test {
protected:
  // The lengths go in as luff, foot, throat, head, leech, an order unlike that of the simple entry
  // point. The helper does not bind the engine to the sail, so it relies on the entry point to set
  // f_voileSk before the double reads it.
  int32_t lancer(VoileBord& v, float luff, float foot, float gorge, float tete, float chute, float twist) {
    return m.GaffSailGeometryAdjustement(v.voile.get(), &v.regles, false, false, false, false, luff, foot, gorge,
                                         tete, chute, twist, false);
  }
  testsupport::ScriptedDialogs dialogs;
  MoteurEnregistreur m;
};

TEST_F(Gaff, AFeasibleSetIsPlacedThenRunWithSixAdjustments) {
  VoileBord v(DesignBord(false));
  m.f_nbBouclesMax = 4;
  EXPECT_EQ(lancer(v, 6, 5, 7, 3, 8, 0.05f), 1);
  ASSERT_EQ(m.appels, 1);
  EXPECT_EQ(m.boucles, 7);
  t_triangle attendu;
  ASSERT_TRUE(t_geometryAdjustment::PlaceGaffTriangle(6, 5, 7, 3, 8, 0.05f, attendu, nullptr));
  // Exact equality is fair here, because the expected corners come from the same function with the
  // same inputs.
  EXPECT_EQ(m.triangle, attendu);
  const std::vector<std::string> cibles = {"[Luff]", "[Foot]", "ClewThroatGeo", "[Head]", "[Leech]", "GeometryHeadTwist"};
  ASSERT_EQ(m.ajustements.size(), cibles.size());
  for (size_t i = 0; i < cibles.size(); ++i) EXPECT_EQ(m.ajustements[i].f_targetParam, cibles[i]);
  // The foot adjustment acts on "Tack&Clew", whereas the simple entry point names "Clew" alone.
  EXPECT_EQ(m.ajustements[1].f_param2, "Tack&Clew");
  EXPECT_EQ(m.ajustements[4].f_param2, "HeadAft");
  EXPECT_EQ(m.ajustements[5].f_mode, 2);
  EXPECT_EQ(m.ajustements[5].f_param1, "");
  EXPECT_EQ(m.f_nbBouclesMax, 4);
  EXPECT_EQ(v.voile->f_LastSailEdgesMeasurements.mode, 1);
  EXPECT_FLOAT_EQ(v.voile->f_LastSailEdgesMeasurements.clewThroatLength, 7);
}

TEST_F(Gaff, NoTriangleReturnsZeroAndKeepsTheGeometry) {
  VoileBord v(DesignBord(false));
  const t_triangle avant = v.sk().GetTriangle();
  m.f_nbBouclesMax = 4;
  // A throat length of 11 equals 6 + 5 and gives a flat triangle of zero area; 12 makes the
  // product under the root negative. Both must be refused.
  for (float gorge : {11.0f, 12.0f}) EXPECT_EQ(lancer(v, 6, 5, gorge, 3, 8, 0.05f), 0);
  EXPECT_EQ(lancer(v, 6, 5, 7, 20, 8, 0.05f), 0);  // arccos beyond its range
  // Comparisons with NaN are false, so a check written only as "too long" or "too short" would let
  // this one through.
  EXPECT_EQ(lancer(v, std::numeric_limits<float>::quiet_NaN(), 5, 7, 3, 8, 0.05f), 0);
  EXPECT_EQ(m.appels, 0);
  EXPECT_EQ(v.sk().GetTriangle(), avant);
  EXPECT_EQ(m.f_nbBouclesMax, 4);
  EXPECT_FALSE(m.f_modeAuto);
}

TEST_F(Gaff, MetTargetsReturnTwoWithoutARun) {
  VoileBord v(DesignBord(false));
  t_geometryAdjustment::BuildGaffSailMeasurementRules(v.voile.get(), &v.regles, false, false, false, false);
  const t_mesuresAretesVoile e =
      t_geometryAdjustment::GetGaffSailEdgeMeasurements(v.voile.get(), &v.regles, false, false, false, false);
  const std::vector<uint8_t> flux = fluxVoile(*v.voile);
  // The arguments follow the gaff order, so the clew-to-throat length comes third and the leech
  // fifth. The head angle is not among them.
  EXPECT_EQ(lancer(v, e.guindant, e.bordure, e.pointeEcoute, e.tetiere, e.chute, e.twistTetiere), 2);
  EXPECT_EQ(m.appels, 0);
  EXPECT_EQ(fluxVoile(*v.voile), flux);
}

// ---- Report lines

TEST(EdgeReport, ASailMeasuredWithILtNamesGivesItsFourEdgesAndTwoAngles) {
  VoileBord v(DesignBord(false, 0.05f));
  t_MRulesAjustementList liste;
  // The report takes its labels from the targets saved with the sail: "LuffGeo_iLt" leads to the
  // geodesic iLt label, while the gaff test below saves no list and gets "dev." for its luff.
  for (const char* cible : {"LuffGeo_iLt", "LeechGeoHeadFwd_iLt", "FootGeo_iLt", "HeadGeo_iLt"}) {
    auto a = std::make_unique<t_MRulesAjustement>();
    a->f_mode = 1;
    a->f_targetParam = cible;
    liste.ajouter(std::move(a));
  }
  liste.SaveToStringList(v.voile->ProprietesVoile()->f_defaultMRulesAjustementList);
  TStringList lignes;
  t_geometryAdjustment::FillSailEdgeLengthsTexts(v.voile.get(), lignes);
  ASSERT_EQ(lignes.Count(), 6);
  const std::vector<std::string> debuts = {"Luff" + kNbsp + "geod.(iLt)=", "Clew" + kNbsp + "to" + kNbsp + "Head-Fwd" +
                                                                               kNbsp + "geod.(iLt)=",
                                           "Foot" + kNbsp + "geod.(iLt)=", "Head" + kNbsp + "geod.(iLt)=",
                                           "Head" + kNbsp + "angle=", "Head" + kNbsp + "twist="};
  // A reverse search limited to position 0 can match only at the start, so this is a prefix test;
  // the measured figures that follow are left free.
  for (size_t i = 0; i < debuts.size(); ++i) EXPECT_EQ(lignes[int32_t(i)].rfind(debuts[i], 0), 0u) << lignes[int32_t(i)];
  // Lengths in metres with their symbol, angles in degrees with two decimals.
  EXPECT_EQ(lignes[0].substr(lignes[0].size() - 1), "m");
  const std::string angle = lignes[4].substr(debuts[4].size());
  EXPECT_EQ(angle.substr(angle.size() - 2), "\xC2\xB0");
  // Counted from the end: two bytes for the degree sign, two decimals, then the point. "1.23" with
  // its sign takes 6 bytes and has the point at index 1, which is 6 - 5.
  EXPECT_EQ(angle.find('.'), angle.size() - 5) << angle;
}

TEST(EdgeReport, AGaffSailGivesSixLinesAndNoSailNone) {
  SailDesign d = DesignBord(false);
  // This flag alone switches the report to the gaff set, in which a clew-to-throat line appears.
  d.modeProfilSurCorne = true;
  VoileBord v(d);
  TStringList lignes;
  t_geometryAdjustment::FillSailEdgeLengthsTexts(v.voile.get(), lignes);
  ASSERT_EQ(lignes.Count(), 6);
  EXPECT_EQ(lignes[0].rfind("Luff" + kNbsp + "dev.=", 0), 0u) << lignes[0];
  EXPECT_EQ(lignes[4].rfind("Clew" + kNbsp + "to" + kNbsp + "throat" + kNbsp + "geod.=", 0), 0u) << lignes[4];
  EXPECT_EQ(lignes[5].rfind("Head" + kNbsp + "twist=", 0), 0u) << lignes[5];
  TStringList aucune;
  t_geometryAdjustment::FillSailEdgeLengthsTexts(nullptr, aucune);
  EXPECT_EQ(aucune.Count(), 0);
}

}  // namespace edge_adjustment_test
