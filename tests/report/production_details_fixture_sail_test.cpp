/*
 * Checks the production-details variables that describe battens, reefs, shape stripes, areas and
 * angles, on a flat sail whose figures can be worked out by hand. The fixture renews the global
 * TrimoraSoftware for each test, points the host's current-sail callback at its own sail, builds
 * the variable catalogue and then lays the seams. The tests read through Value, which finds a name
 * in that catalogue and evaluates the position it gets. The expected numbers follow from the
 * coordinates, lengths and radius set in the fixture, so changing a seam there means working them
 * out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "production_details/production_details_templates.h"
#include "report/production_details_evaluation.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/ke_zones.h"
#include "support/couture_comptage.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace production_details_fixture_sail_test {

using namespace testsupport;

// The flat sail (tack (0, 0, 0), clew (-5, 0, 0), luff up to (-4.5, 12, 0), leech up to
// (-5, 12, 0)) with three battens, two reefs and a shape stripe laid straight across it.
class FixtureSailTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterProductionDetailsTemplates();
    RegisterProductionDetailsEvaluation();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return sail.get(); };
    TrimoraSoftware->BuildProdDetailVariableCatalogue();
    sail->InitPlans();
    t_arbre_zones& battens = *sail->PlanDeLattes()->arbre_zones();
    t_arbre_zones& finishing = *sail->PlanHabillage()->arbre_zones();
    // Batten 2 is batten 0 drawn the other way, from the leech to the luff.
    Add(battens, H_FullBatten, {Luff(3), Leech(3)}, 3.9f, 0);
    Add(battens, H_Batten, {Leech(6), Luff(6)}, 2.8f, 0);
    Add(battens, H_Batten, {Leech(3), Luff(3)}, 3.9f, 0);
    Add(finishing, H_Ris, {Luff(4), Leech(4)}, 3.6f, 0);
    Add(finishing, H_Ris, {Luff(8), Leech(8)}, 3.1f, 0);
    Add(finishing, H_BandeVisu, {Luff(10), Leech(10)}, 1.25f, 0.5f);
  }
  void TearDown() override { DiscardTrimoraSoftware(); }

  // The luff is straight, so x grows in proportion to the height: Luff(3) is (-1.125, 3, 0) and
  // Luff(8) is (-3, 8, 0).
  static t_vect3 Luff(float p_y) { return {-4.5f * p_y / 12, p_y, 0}; }
  static t_vect3 Leech(float p_y) { return {-5, p_y, 0}; }
  // A straight seam with its measured lengths given.
  static void Add(t_arbre_zones& p_tree, t_TypeCouture p_type, std::initializer_list<t_vect3> p_points, float p_length,
                  float p_length2) {
    auto seam = std::make_unique<CoutureComptage>(&p_tree, p_type);
    // The first and last points are passed as the ends as well as in the list, so p_points must
    // not be empty.
    seam->Poser(*p_points.begin(), 0, *(p_points.end() - 1), 0, p_points);
    seam->f_rayonLatte = 0.02f;
    // These lengths are independent of the points: batten 1 is drawn 2.75 long at height 6 (5 -
    // 2.25) but is given 2.8, which lets a test tell a stored length from a distance between ends.
    seam->f_LongueurLatteOrElemMesuree = p_length;
    seam->f_LongueurLatteOrElemMesuree2 = p_length2;
    seam->f_LongueurLatteOrElemMesuree_ok = true;
    p_tree.ajouter_couture(std::move(seam));
  }
  t_ProdDetailValue Value(const std::string& p_name) {
    const int32_t position = TrimoraSoftware->FindProdDetailVariable(p_name);
    EXPECT_GE(position, 0) << p_name;
    return TrimoraSoftware->GetProdDetailVariableValue(position, "");
  }

  // Declared before the sail, so the dialogs exist while the sail is built and are destroyed after
  // it.
  ScriptedDialogs dialogs;
  std::unique_ptr<t_VoileSk> sail = VoileAvecMoule(FlatSailDesign());
};

}  // namespace production_details_fixture_sail_test

using namespace production_details_fixture_sail_test;

TEST_F(FixtureSailTest, BattensReefsAndStripes) {
  struct Case {
    const char* name;
    const char* text;
  };
  // Numbering starts at 0 in the order the seams were added. The long decimals are the floats 2.8f
  // and 3.1f widened to double and written with 15 digits; the stripe's 1.75 is the sum of its two
  // lengths, 1.25 + 0.5.
  const Case cases[] = {
      {"BattensNumber", "3"},        {"Batten0Type", "Full"},      {"Batten1Type", "Short"},
      {"Batten2Type", "Short"},      {"Batten1Length", "2.79999995231628"},
      {"ReefsNumber", "2"},          {"Reef1Length", "3.09999990463257"},
      {"ShapeStripesNumber", "1"},   {"ShapeStripe0Length", "1.75"},
      {"IntermediateSlidesNumber", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value(c.name).AsText(), c.text) << c.name;
  // An index past the last seam is still a name in the catalogue, since Value expects to find it,
  // but its value is None rather than zero or an empty length.
  for (const char* name : {"Batten3Length", "Batten3Type", "Batten3LeechPos", "Batten3PocketWidth", "Reef2Length",
                           "Reef2LuffPos", "ShapeStripe1Length", "ShapeStripe1LeechPos"})
    EXPECT_TRUE(Value(name).IsNone()) << name;
  // The pocket is twice the batten radius: 2 * 0.02.
  EXPECT_NEAR(Value("Batten0PocketWidth").reel, 0.04, 1e-7);
}

TEST_F(FixtureSailTest, EndPositionsInMetresWhicheverWayTheSeamIsDrawn) {
  // 3D distances to the clew and the tack, in metres (1e-5: single-precision points).
  EXPECT_NEAR(Value("Batten0LeechPos").reel, 3.0, 1e-5);
  // Luff(3) lies 1.125 across and 3 up from the tack, so the straight distance is about 3.204, not
  // the height 3.
  EXPECT_NEAR(Value("Batten0LuffPos").reel, std::hypot(1.125, 3.0), 1e-5);
  // Batten 2 has the ends of batten 0 in reverse order; a position tied to the first or last point
  // instead of the edge would swap the two values.
  EXPECT_NEAR(Value("Batten2LeechPos").reel, Value("Batten0LeechPos").reel, 1e-9);
  EXPECT_NEAR(Value("Batten2LuffPos").reel, Value("Batten0LuffPos").reel, 1e-9);
  EXPECT_NEAR(Value("Batten1LeechPos").reel, 6.0, 1e-5);
  EXPECT_NEAR(Value("Reef1LeechPos").reel, 8.0, 1e-5);
  EXPECT_NEAR(Value("Reef0LuffPos").reel, std::hypot(1.5, 4.0), 1e-5);
  EXPECT_NEAR(Value("ShapeStripe0LeechPos").reel, 10.0, 1e-5);
}

// The trapezium gives (5 + 0.5) / 2 * 12 = 33. The tack angle lies between the foot, which runs
// towards negative x, and the luff, which rises 12 over 4.5: about 69.4 degrees.
TEST_F(FixtureSailTest, AreasAndCornerAnglesOfTheMould) {
  // The flat mould is the trapezium of the corners: foot 5, head 0.5, 12 high.
  EXPECT_NEAR(Value("MouldArea").reel, 33.0, 0.1);
  EXPECT_NEAR(Value("SailArea").reel, Value("MouldArea").reel, 1e-9);  // no outline change by the battens
  EXPECT_NEAR(Value("TackAngle").reel, std::atan2(12.0, 4.5) * 180 / M_PI, 0.5);
  EXPECT_EQ(Value("ZoneSeamsOnLuffNb").AsText(), "0");
  EXPECT_TRUE(Value("ZoneSeamsOnLuff0_position").IsNone());
}
