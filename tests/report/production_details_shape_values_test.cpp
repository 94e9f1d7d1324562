/*
 * Looks up production detail variables by name in the catalogue of the global TrimoraSoftware and
 * compares them with numbers worked out from the sail's own geometry, from a small rule set or
 * from work data filled by hand. The fixture builds a new application for each of its tests and
 * lets the current-sail hook return its own sail. A test then changes the sail, the rules hook or
 * the work data and reads the variables again without rebuilding the catalogue. A variable with
 * nothing to report must read as None, which is checked alongside the numbers. The offset-ratio
 * test needs no application and calls its function directly on arrays of eight stations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/gauge_parameters.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "production_details/production_details_templates.h"
#include "report/production_details_evaluation.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace production_details_shape_values_test {

using namespace testsupport;

// Rules answering by name: a number, a text, or a failure for any other name.
class FakeRules : public t_interfaceGaugeParameters {
public:
  // The order of the names fixes the index used by MRuleName and MRuleValue: 0 is Luff, 1 is
  // Class, 2 is Broken, and 3 is the first index without a rule.
  FakeRules() {
    for (const char* n : {"Luff", "Class", "Broken"}) f_nomsPolygoneUsedForGauge.Add(n);
  }
  // The error flag is set for whatever name is asked, so the empty vector cannot be taken for a
  // real point.
  t_vect3 RetournePoint(const std::string&, bool& pv_erreur) override {
    pv_erreur = true;
    return {};
  }
  // Luff sets just the number and Class just the text; the type and the unit strings stay as the
  // caller passed them. The tests expect a Real for the first and a text for the second, so the
  // evaluation has to tell them apart by the text.
  bool RetourneValeurGauge(const std::string& p_nom, std::string& pv_texte, std::string&, std::string&,
                           std::string&, t_TypeMesure&, double& pv_valeur) override {
    if (p_nom == "Luff") {
      pv_valeur = 12.5;
      return true;
    }
    if (p_nom == "Class") {
      pv_texte = "Class A";
      return true;
    }
    return false;
  }
};

class ShapeValuesTest : public ::testing::Test {
protected:
  // Discarding first removes an application left by an earlier test. The catalogue comes last
  // because it is built on the instance created here. The hook captures the fixture and reads the
  // sail member at each call, so a test may replace the sail afterwards and the variables follow.
  void SetUp() override {
    RegisterProductionDetailsTemplates();
    RegisterProductionDetailsEvaluation();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return sail.get(); };
    TrimoraSoftware->BuildProdDetailVariableCatalogue();
  }
  // Runs before the fixture's members are destroyed, so the application is discarded while the
  // sail still exists.
  void TearDown() override { DiscardTrimoraSoftware(); }

  // The skeleton alone is enough for the outline curves and the control sections. The tests on
  // slices and on broadseaming edges pass true, because those values are read from the rebuilt
  // surfaces.
  void LoadSail(const SailDesign& p_design, bool p_mould) {
    sail->Setskeleton(LoadSkeleton(RawSkeletonStream(p_design), kFarFutureStamp, rtSingle, sail.get()));
    if (p_mould) sail->ReconstruireSurfaces();
  }
  // A name missing from the catalogue fails here, which keeps it apart from a known variable whose
  // value is None.
  t_ProdDetailValue Value(const std::string& p_name) {
    const int32_t position = TrimoraSoftware->FindProdDetailVariable(p_name);
    EXPECT_GE(position, 0) << p_name;
    return TrimoraSoftware->GetProdDetailVariableValue(position, "");
  }
  // Checks the kind before handing back the number, so a None or a text cannot pass unnoticed as a
  // plausible 0.
  double Real(const std::string& p_name) {
    const t_ProdDetailValue v = Value(p_name);
    EXPECT_EQ(v.kind, t_ProdDetailValue::Kind::Real) << p_name;
    return v.reel;
  }

  // Declared before the sail, so it is constructed first and destroyed last, and it is in place
  // during SetUp and TearDown too.
  ScriptedDialogs dialogs;
  std::unique_ptr<t_VoileSk> sail = std::make_unique<t_VoileSk>();
};

}  // namespace production_details_shape_values_test

using namespace production_details_shape_values_test;

TEST_F(ShapeValuesTest, MeasurementRules) {
  EXPECT_TRUE(Value("MRuleName0").IsNone());  // no rule parameters
  EXPECT_TRUE(Value("MRuleValue0").IsNone());
  FakeRules rules;
  // MRuleName0 and MRuleValue0 read None above and give values from here on: the hook is asked
  // when a variable is evaluated, not when the catalogue is built.
  HoteLogiciel().f_OnGetCurrentGaugeParameters = [&rules]() -> t_interfaceGaugeParameters* { return &rules; };
  EXPECT_EQ(Value("MRuleName0").AsText(), "Luff");
  EXPECT_EQ(Value("MRuleName2").AsText(), "Broken");
  EXPECT_TRUE(Value("MRuleName3").IsNone());
  EXPECT_EQ(Value("MRuleValue0").kind, t_ProdDetailValue::Kind::Real);
  EXPECT_EQ(Value("MRuleValue0").reel, 12.5);
  EXPECT_EQ(Value("MRuleValue1").AsText(), "Class A");
  // A rule that refuses to answer gives the text "Error" and still has its name listed. None is
  // kept for an index without a rule, such as 3 or 19.
  EXPECT_EQ(Value("MRuleValue2").AsText(), "Error");
  EXPECT_TRUE(Value("MRuleValue19").IsNone());
}

// Station 4 is the middle and returns its raw offset, 8. The others are a percentage of it:
// station 1 gives 2 / 8 * 100 = 25 and station 6 gives 4 / 8 * 100 = 50.
TEST(CurveOffsetRatio, StationsAgainstTheMidStation) {
  const double offsets[8] = {0, 2, 4, 6, 8, 6, 4, 2};
  EXPECT_EQ(GetCurveOffsetRatio(offsets, 4), 8.0);
  EXPECT_EQ(GetCurveOffsetRatio(offsets, 1), 25.0);
  EXPECT_EQ(GetCurveOffsetRatio(offsets, 6), 50.0);
  // A middle offset as small as 5e-9 counts as a straight curve. Station 4 still returns it as it
  // is, but station 1 gives 0 where the plain division would give 1e-3 / 5e-9 * 100 = 2e7.
  const double straight[8] = {0, 1e-3, 0, 0, 5e-9, 0, 0, 0};
  EXPECT_EQ(GetCurveOffsetRatio(straight, 4), 5e-9);
  EXPECT_EQ(GetCurveOffsetRatio(straight, 1), 0.0);
}

TEST_F(ShapeValuesTest, OutlineCurvesOfACamberedSail) {
  LoadSail(CamberedSailDesign(), false);
  // A reference, not a copy: resetting the head edge further down changes the very contour that
  // the variables read.
  t_Contour& contour = *sail->skeleton()->f_Contour;
  double r[8];
  GetCurveOffsetsAt8ths(contour.guindant().rond(), r);
  EXPECT_NEAR(r[4], 5.0, 0.5);  // a luff round of 5 %
  EXPECT_EQ(Real("Outline_LuffRoach_ca_50"), r[4]);
  EXPECT_NEAR(Real("Outline_LuffRoach_ca_2_8"), r[2] / r[4] * 100, 1e-9);
  // Camber is a fraction while the ca stations are in percent, hence 0.05 here against about 5 for
  // the luff's middle station.
  EXPECT_NEAR(Real("Outline_LeechRoach_Camber"), 0.05, 5e-3);
  // Straight curves: every station 0.
  for (const char* name : {"Outline_HeadRoach_ca_1_8", "Outline_HeadRoach_ca_50", "Outline_LuffTwist_ca_7_8"})
    EXPECT_EQ(Real(name), 0.0) << name;
  // Without a head edge: 0 for all its values and stations, the other edges untouched.
  contour.f_corne.reset();
  for (const char* name : {"Outline_HeadRoach_Camber", "Outline_HeadRoach_Exit", "Outline_HeadTwist_Draft",
                           "Outline_HeadTwist_EntryTgteLength", "Outline_HeadTwist_ExitTgteLength",
                           "Outline_HeadRoach_ca_50", "Outline_HeadTwist_ca_3_8"})
    EXPECT_EQ(Real(name), 0.0) << name;
  EXPECT_EQ(Real("Outline_LuffRoach_ca_50"), r[4]);
}

TEST_F(ShapeValuesTest, ControlSectionsAndApproximateStations) {
  EXPECT_TRUE(Value("ProfilesNb").IsNone());  // no skeleton
  LoadSail(CamberedSailDesign(), false);
  EXPECT_EQ(Value("ProfilesNb").AsText(), "2");
  EXPECT_NEAR(Real("Profile0_LuffHeight"), 0.3, 1e-6);
  EXPECT_NEAR(Real("Profile1_LeechHeight"), 0.65, 1e-6);
  EXPECT_NEAR(Real("Profile0_Camber"), 0.10, 5e-3);
  EXPECT_NEAR(Real("Profile1_Draft"), 0.42, 2e-2);
  // The catalogue holds names for more sections than this sail has; an index at or past ProfilesNb
  // reads None, not 0.
  EXPECT_TRUE(Value("Profile2_Camber").IsNone());
  EXPECT_TRUE(Value("Profile2_EntryTgteLength").IsNone());
  // The result is dropped on purpose: Real already fails unless the variable exists and holds a
  // number.
  Real("Profile0_Twist");
  Real("Profile1_ExitTgteLength");
  // The nearest section to 0.25 is the one at 0.3, to 0.75 and 0.87 the one at 0.6.
  EXPECT_EQ(Real("Profile_Approx025_Camber"), Real("Profile0_Camber"));
  EXPECT_EQ(Real("Profile_Approx075_LuffHeight"), Real("Profile1_LuffHeight"));
  EXPECT_EQ(Real("Profile_Approx087_Twist"), Real("Profile1_Twist"));
  // 0.50 lies 0.1 from the section at 0.6 and 0.2 from the one at 0.3, so it takes section 1 as
  // well.
  EXPECT_EQ(Real("Profile_Approx050_ExitTgteLength"), Real("Profile1_ExitTgteLength"));
}

TEST_F(ShapeValuesTest, SlicesOfTheMould) {
  EXPECT_TRUE(Value("Profile_050_Camber").IsNone());  // no skeleton
  LoadSail(FlatSailDesign(), true);
  // A flat mould: no depth, whatever the height.
  for (const char* name : {"Profile_025_Camber", "Profile_087_Camber"}) EXPECT_NEAR(Real(name), 0.0, 1e-4) << name;
  // The new sail has neither skeleton nor mould from the flat design, so what follows depends on
  // the cambered one alone.
  sail = std::make_unique<t_VoileSk>();
  LoadSail(CamberedSailDesign(), true);
  const double camber = Real("Profile_050_Camber");
  // The magnitude is bounded and the sign left open, since a slice is cut from the mould and need
  // not repeat a control section's camber exactly.
  EXPECT_GT(std::fabs(camber), 0.05);
  EXPECT_LT(std::fabs(camber), 0.2);
  const double draft = Real("Profile_050_Draft");
  EXPECT_GT(draft, 0.2);
  EXPECT_LT(draft, 0.7);
  // No twist in the design: the slices, like the control sections, read about 0 (1e-3 degree).
  for (const char* name : {"Profile_025_Twist", "Profile_075_Twist", "Profile0_Twist"})
    EXPECT_NEAR(Real(name), 0.0, 1e-3) << name;
}

// Both counts are one less than the sail's own figure, as two neighbouring panels share one seam.
// They need no skeleton, and the expected texts are computed from the sail so that its default
// settings may change.
TEST_F(ShapeValuesTest, BroadseamingCounts) {
  EXPECT_EQ(Value("BroadseamingInformationNbPt").AsText(), std::to_string(sail->edgesDivisionCount() - 1));
  EXPECT_EQ(Value("BroadseamingNbSeams").AsText(), std::to_string(sail->BeforeBroadseamingPanelsNumber() - 1));
  // Without skeleton or mould there are no flat edges.
  for (const char* name : {"LuffBeforeBroadseamingValue0", "FootAfterBroadseamingValue3",
                           "MiterBeforeBroadseamingRefLength", "LeechAfterBroadseamingRefLength"})
    EXPECT_TRUE(Value(name).IsNone()) << name;
}

TEST_F(ShapeValuesTest, WorkDataFamilies) {
  for (const char* name : {"Variable0_name", "DPITools0Id", "DPITools0DPI", "Batten0EI000", "Batten0_OutlineAngle_End1",
                           "Broadseam0Max", "Broadseam6_RefLength"})
    EXPECT_TRUE(Value(name).IsNone()) << name;
  t_ProdDetailsWorkData& data = TrimoraSoftware->f_prodDetailsWorkData;
  data.f_sailVariableNames = {"Luff"};
  data.f_sailVariableValues = {"12"};
  data.f_sailVariableUnits = {"m"};
  data.f_dpiToolIds = {"T1"};
  data.f_dpiToolValues = {40};
  // One row per batten with five stiffness values. EI075 reads the fourth, at index 75 / 25 = 3,
  // which is 4.
  data.f_battenStiffness = {{1, 2, 3, 4, 5}};
  // Angles are stored in radians and shown in degrees: pi / 2 in the last place becomes "90" for
  // End1.
  data.f_battenOutlineAngles = {{0, 0, 0, std::numbers::pi / 2}};
  // The row starts with the maximum and its position. It stops there, so Broadseam0_20p reads None
  // below although row 0 exists.
  data.f_broadseamsParPanneau = {{0.5, 0.25}};
  const std::map<std::string, std::string> expected = {
      {"Variable0_name", "Luff"}, {"Variable0_value", "12"},   {"Variable0_unit", "m"},
      {"DPITools0Id", "T1"},      {"DPITools0DPI", "40"},      {"Batten0EI075", "4"},
      {"Batten0_OutlineAngle_End1", "90"}, {"Broadseam0Max", "0.5"}, {"Broadseam0MaxPos", "0.25"}};
  for (const auto& [name, text] : expected) EXPECT_EQ(Value(name).AsText(), text) << name;
  for (const char* name : {"Variable1_name", "DPITools1Id", "Batten1EI000", "Broadseam0_20p", "Broadseam1Max"})
    EXPECT_TRUE(Value(name).IsNone()) << name;
  // Only the panels before broadseaming have a line.
  sail->SetBeforeBroadseamingPanelsNumber(1);
  // The row is still in the work data, but one panel leaves 1 - 1 = 0 seams, so index 0 is already
  // out of range.
  EXPECT_TRUE(Value("Broadseam0Max").IsNone());
}

// The names are in the catalogue, since Value would fail otherwise, but the fixture has prepared
// no cutting plan to take seams from.
TEST_F(ShapeValuesTest, ZoneSeamsOnLuffNeedTheCuttingPlan) {
  EXPECT_TRUE(Value("ZoneSeamsOnLuffNb").IsNone());
  EXPECT_TRUE(Value("ZoneSeamsOnLuff0_position").IsNone());
}

TEST_F(ShapeValuesTest, BroadseamingEdgeValuesOfACamberedSail) {
  LoadSail(CamberedSailDesign(), true);
  // Pairs a variable prefix with the sail's edge and its hollows, which the sail owns. The axis
  // (ax, ay) is the direction in which a hollow counts as positive: +x for luff and miter, -x for
  // the leech, -y for the foot.
  struct Family {
    const char* name;
    t_polygone_2d* edge;
    t_liste_polygone_2d* hollows;
    float ax, ay;
  };
  const Family families[] = {
      {"LuffBeforeBroadseaming", sail->guindantBeforeBroadSeaming(), sail->listePolyCreuxGuindantBefore(), 1, 0},
      {"LuffAfterBroadseaming", sail->GuindantAfterBroadseaming(), sail->listePolyCreuxGuindantAfter(), 1, 0},
      {"LeechBeforeBroadseaming", sail->chuteBeforeBroadseaming(), sail->listePolyCreuxChuteBefore(), -1, 0},
      {"LeechAfterBroadseaming", sail->ChuteAfterBroadseaming(), sail->listePolyCreuxChuteAfter(), -1, 0},
      {"FootAfterBroadseaming", sail->BordureAfterBroadseaming(), sail->listePolyCreuxBordureAfter(), 0, -1},
      {"MiterBeforeBroadseaming", sail->miterBeforeBroadseaming(), sail->listePolyCreuxMiterBefore(), 1, 0},
  };
  // The same number as BroadseamingInformationNbPt, so the valid indexes run from 0 to nb - 1.
  const int32_t nb = sail->edgesDivisionCount() - 1;
  for (const Family& f : families) {
    ASSERT_NE(f.edge, nullptr) << f.name;
    ASSERT_GE(f.hollows->Count(), nb) << f.name;
    const t_vect2 a = f.edge->get_element(0), b = f.edge->get_element(f.edge->Count() - 1);
    // The edge length is the straight distance between its end points, not the length along the
    // polygon. The differences are taken in double to stay within the 1e-9 tolerance.
    const double L = std::hypot(double(b[0]) - a[0], double(b[1]) - a[1]);
    EXPECT_NEAR(Real(std::string(f.name) + "RefLength"), L, 1e-9) << f.name;
    for (int32_t n : {0, nb - 1}) {
      const t_polygone_2d& h = *f.hollows->get_element(n);
      const t_vect2 p = h.get_element(0), q = h.get_element(h.Count() - 1);
      // The vector from the hollow's first to last point, projected on the family's axis. Divided
      // by the edge length it gives the variable: (0.02, 0) on an edge of length 2 gives 0.01 for
      // the luff and -0.01 for the leech.
      const double d = (double(q[0]) - p[0]) * f.ax + (double(q[1]) - p[1]) * f.ay;
      EXPECT_NEAR(Real(std::string(f.name) + "Value" + std::to_string(n)), d / L, 1e-9) << f.name << n;
    }
    // Only the edge divisions have a value.
    EXPECT_TRUE(Value(std::string(f.name) + "Value" + std::to_string(nb)).IsNone()) << f.name;
  }
  // A rounded luff: its hollows lie on the positive side.
  EXPECT_GT(Real("LuffBeforeBroadseamingValue3"), 0.0);
}
