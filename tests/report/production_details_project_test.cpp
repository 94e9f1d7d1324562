/*
 * Checks production-details values on a whole sample project, where the sail comes out of a
 * project and not from hand-laid seams. One test evaluates the same names on a project built in
 * memory and on one loaded from the sample bytes, and compares the two. The other loads the
 * project's measurement rules and reads them through their own variables. Both choose the sail
 * through the fixture's current pointer, which the host callback returns, so it must be set before
 * a value is asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/streams.h"
#include "production_details/production_details_templates.h"
#include "report/production_details_evaluation.h"
#include "rig/bateau.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"

namespace production_details_project_test {

// The values that come from the sail's shape, cut and flat plans.
const char* const kNames[] = {"MouldArea", "ClothArea", "TotalSeamsLength", "TotalZoneSeamsLength",
                              "ProfilesNb", "Profile0_Camber", "Profile1_Twist", "Profile_Approx050_Draft",
                              "Profile_050_Camber", "Outline_LuffRoach_ca_50", "Outline_LeechRoach_ca_2_8",
                              "Outline_FootRoach_Camber", "TackAngle", "BroadseamingInformationNbPt",
                              "LuffBeforeBroadseamingValue2", "LeechAfterBroadseamingRefLength",
                              "ZoneSeamsOnLuffNb"};

class ProjectValuesTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterProductionDetailsTemplates();
    RegisterProductionDetailsEvaluation();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    // The lambda reads current at each call, so a test can switch sails without renewing the
    // software or its catalogue. The pointer is still null when the catalogue is built on the next
    // line.
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return current; };
    TrimoraSoftware->BuildProdDetailVariableCatalogue();
  }
  void TearDown() override { DiscardTrimoraSoftware(); }

  // Evaluates the names of kNames on the given sail. Results keep the order of kNames, so
  // values[i] belongs to kNames[i], and current stays on this sail afterwards.
  std::vector<t_ProdDetailValue> Values(t_VoileSk* p_sail) {
    current = p_sail;
    std::vector<t_ProdDetailValue> values;
    for (const char* name : kNames)
      values.push_back(TrimoraSoftware->GetProdDetailVariableValue(TrimoraSoftware->FindProdDetailVariable(name), ""));
    return values;
  }
  // The first sail of the first boat. The tests keep the project as a local variable for as long
  // as they use this pointer.
  static t_VoileSk* Main(const t_TrimoraViewerProject& p_project) {
    return p_project.f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
  }

  testsupport::ScriptedDialogs dialogs;
  t_VoileSk* current = nullptr;
};

}  // namespace production_details_project_test

using namespace production_details_project_test;

TEST_F(ProjectValuesTest, ValuesOfASailReadBackFromItsProjectFile) {
  t_TrimoraViewerProject built;
  testsupport::FillSampleProject(built, {});
  const std::vector<t_ProdDetailValue> before = Values(Main(built));

  TMemoryStream stream;
  stream.SetBytes(testsupport::SampleProjectBytes());
  t_TrimoraViewerProject read;
  t_chaine8 version;
  t_ReelTypeEnum width = rtExtended;
  ASSERT_EQ(read.LoadFromStream(stream, "01012000", false, false, "sample.trj", version, width), 0);
  const std::vector<t_ProdDetailValue> after = Values(Main(read));

  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(kNames[i]);
    // The kinds must agree first, as the branch below picks the comparison from the kind of the
    // built value alone.
    ASSERT_EQ(after[i].kind, before[i].kind);
    if (before[i].kind == t_ProdDetailValue::Kind::Real) {
      // The tolerance is relative above 1 and absolute below: 0.005 for a value of 50, 0.0001 for
      // a value of 0.2.
      EXPECT_NEAR(after[i].reel, before[i].reel, 1e-4 * std::max(1.0, std::fabs(before[i].reel)));
    } else {
      EXPECT_EQ(after[i].AsText(), before[i].AsText());
    }
  }
  // A cross-cut sail: panels, seams and sections to measure; a 5 % luff round.
  EXPECT_GT(after[1].reel, 1.0);
  // These fixed checks keep two equally empty results from passing as a match. The indices follow
  // kNames: 1 is ClothArea, 2 TotalSeamsLength, 4 ProfilesNb and 9 Outline_LuffRoach_ca_50, so
  // inserting a name before them shifts them.
  EXPECT_GT(after[2].reel, 1.0);
  EXPECT_EQ(after[4].AsText(), "2");
  EXPECT_NEAR(after[9].reel, 5.0, 0.05);
}

TEST_F(ProjectValuesTest, MeasurementRulesOfTheProject) {
  TMemoryStream stream;
  stream.SetBytes(testsupport::SampleProjectBytes());
  t_TrimoraViewerProject read;
  t_chaine8 version;
  t_ReelTypeEnum width = rtExtended;
  ASSERT_EQ(read.LoadFromStream(stream, "01012000", false, false, "sample.trj", version, width), 0);
  current = Main(read);
  t_gaugeParameters rules(current);
  // The rules are read from the project's first rule text and then updated with the sail, before
  // the callback makes them available to the variables.
  rules.LoadGaugeFromStringList(*read.f_textesReglesMesure[0]);
  rules.updateWithVoileSk(current);
  HoteLogiciel().f_OnGetCurrentGaugeParameters = [&rules]() -> t_interfaceGaugeParameters* { return &rules; };
  // With no rule names the loop below would pass without checking anything.
  ASSERT_GT(rules.f_nomsPolygoneUsedForGauge.Count(), 0);
  auto value = [](const std::string& name) {
    return TrimoraSoftware->GetProdDetailVariableValue(TrimoraSoftware->FindProdDetailVariable(name), "");
  };
  for (int32_t n = 0; n < rules.f_nomsPolygoneUsedForGauge.Count(); ++n) {
    EXPECT_EQ(value("MRuleName" + std::to_string(n)).AsText(), rules.f_nomsPolygoneUsedForGauge[n]);
  }
  // One index past the last rule gives None, as the numbering starts at 0.
  EXPECT_TRUE(value("MRuleName" + std::to_string(rules.f_nomsPolygoneUsedForGauge.Count())).IsNone());
  // "[Luff]", "Foot", "Twice" = [Luff] * 2: numbers in metres (the foot is 3.7 m long).
  ASSERT_EQ(value("MRuleName1").AsText(), "Foot");
  EXPECT_EQ(value("MRuleValue1").kind, t_ProdDetailValue::Kind::Real);
  EXPECT_NEAR(value("MRuleValue1").reel, 3.7, 0.05);
  // Rule 2 is checked against rule 0 as evaluated, not against a fixed length, so this holds the
  // formula [Luff] * 2 whatever the luff measures.
  EXPECT_NEAR(value("MRuleValue2").reel, 2 * value("MRuleValue0").reel, 1e-4);
}
