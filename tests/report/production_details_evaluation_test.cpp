/*
 * Checks the values that production details take from a sail, and the formulas that combine them.
 * The fixture registers the services, creates the global software object and makes a small sail
 * the current one; a value is then read by finding a variable's position by name and asking for
 * the value at that position. Evaluate runs a list of items through their value and condition
 * formulas, changes the items in place and returns the error lines. A value may be a text, a zero
 * or none at all, and the tests keep the last two apart.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/date_time.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "production_details/production_details.h"
#include "production_details/production_details_templates.h"
#include "report/production_details_evaluation.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/shape/triangle_voile.h"
#include "sail/fibres/tape_catalogue_registration.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "support/temp_folder.h"

namespace production_details_evaluation_test {

using Type = t_ProductionDetailDataType;

// One item in short form. Rows are filled by position, so the order of these fields matters to
// every table below.
struct ItemSpec {
  const char* id;
  Type type;
  const char* value;
  const char* valueFormula;
  const char* conditionFormula;
  bool manual;
};

class EvaluationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Registered again for each test, because the test without services at the end empties them
    // for the whole process. This comes before the software object is created.
    RegisterProductionDetailsTemplates();
    RegisterProductionDetailsEvaluation();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    // Reads the member at each call, so a test can change the current sail, or set it to null,
    // after SetUp. The lambda points at the fixture and must not be called once that is gone.
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return current; };
    // Two dots in the name, to show that only the last extension is cut off.
    sail.f_filename = "C:\\Sails\\Main.v2.sai";
    sail.f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
    sail.f_ProprietesVoile->f_FabSheet_Customer = "ACME";
    // The apostrophe and the brackets are also formula signs, which matters when this text is put
    // into a formula.
    sail.f_ProprietesVoile->f_FabSheet_Boat = "O'Brien [x]";
    sail.f_ProprietesVoile->f_FabSheet_Date = EncodeDateTime(2025, 3, 2, 10, 11, 12, 0);
    // Two groups, numbered 0 and 1 in the variable names; Material2 is therefore past the end.
    sail.ListeGroupeTissu()->Ajouter({"Body", "Dacron 8", "White"});
    sail.ListeGroupeTissu()->Ajouter({"Patch", "Kevlar", "Yellow"});
    // Four parallel lists: the same index in each describes one variable, so they have to grow
    // together. Luff is a length of 12.35 and has no text.
    variableNames.Add("Luff");
    variableValues.Ajouter(12.35f);
    variableTexts.Add("");
    variableKinds.ajouter(TM_LONGUEUR);
  }
  void TearDown() override { DiscardTrimoraSoftware(); }

  std::string Value(const std::string& p_name) {
    // The empty second argument means that no project material library is given.
    return TrimoraSoftware->GetProdDetailVariableValue(TrimoraSoftware->FindProdDetailVariable(p_name), "").AsText();
  }

  std::unique_ptr<t_ListeElemSailProductionDetails> List(const std::vector<ItemSpec>& p_items) {
    auto l = std::make_unique<t_ListeElemSailProductionDetails>();
    for (const ItemSpec& s : p_items) {
      auto e = std::make_unique<t_ElemSailProductionDetails>();
      e->f_ID = s.id;
      e->f_datatype = s.type;
      e->f_value = s.value;
      e->f_valueFormula = s.valueFormula;
      e->f_conditionFormula = s.conditionFormula;
      e->f_ManualOverride = s.manual;
      l->ajouter(std::move(e));
    }
    return l;
  }

  std::vector<std::string> Evaluate(t_ListeElemSailProductionDetails& p_list) {
    TStringList errors;
    // The items are changed in place; only the errors come back separately.
    TrimoraSoftware->EvaluateProductionDetails(&p_list, variableNames, variableValues, variableTexts, variableKinds,
                                               nullptr, nullptr, "", errors);
    return errors.Lines();
  }

  t_VoileSk sail;
  t_VoileSk* current = &sail;
  TStringList variableNames;
  t_liste_reels variableValues;
  TStringList variableTexts;
  t_listeTypeMesure variableKinds;
};

}  // namespace production_details_evaluation_test

using namespace production_details_evaluation_test;

TEST_F(EvaluationTest, GeneralAndMaterialValues) {
  TrimoraSoftware->BuildProdDetailVariableCatalogue();
  EXPECT_EQ(Value("Filename"), "C:\\Sails\\Main.v2.sai");
  EXPECT_EQ(Value("ShortFilename"), "Main.v2.sai");
  EXPECT_EQ(Value("ShortFilenameNoExt"), "Main.v2");
  EXPECT_EQ(Value("Customer"), "ACME");
  // Month first: the sail's date is 2 March 2025.
  EXPECT_EQ(Value("Date"), "03/02/2025");
  EXPECT_EQ(Value("DateTime"), "03/02/2025 10:11");
  EXPECT_EQ(Value("Time"), "10:11:12");
  EXPECT_EQ(Value("MaterialsNumber"), "2");
  EXPECT_EQ(Value("Material1Ref"), "Kevlar");
  EXPECT_EQ(Value("Material0Color"), "White");
  // A group that does not exist gives no value, which is not the same as the zeros expected just
  // below.
  EXPECT_TRUE(TrimoraSoftware->GetProdDetailVariableValue(TrimoraSoftware->FindProdDetailVariable("Material2Id"), "").IsNone());
  EXPECT_EQ(Value("MouldCenter_GlobalRef_Y"), "0");
  EXPECT_EQ(Value("Outline_LuffSagLong_Draft"), "0");
  // Positions outside the catalogue, as for an unknown name, give no value instead of failing.
  for (int32_t position : {-1, 3325}) EXPECT_TRUE(TrimoraSoftware->GetProdDetailVariableValue(position, "").IsNone());
}

TEST_F(EvaluationTest, MaterialRecordsFromTheLibraries) {
  testsupport::TempFolder folder;
  const std::string settingsLibrary = folder / "Materials.csv";
  const std::string projectLibrary = folder / "ProjectMaterials.csv";
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // it is read. Fields are separated by semicolons: the name is first, the company second, the
  // colour sixth, the description seventh and the surface weight ninth.
  std::ofstream(settingsLibrary) << "Dacron 8;North;Woven;Cruising;1.4;White;Soft;;200\r\n";
  std::ofstream(projectLibrary) << "Dacron 8;Project Co;Woven;Racing;1.4;Red;Hard;;250\r\n";
  TrimoraSoftware->Config().Paths.MaterialsFile = settingsLibrary;
  TrimoraSoftware->BuildProdDetailVariableCatalogue();
  auto value = [&](const char* name, const std::string& project) {
    return TrimoraSoftware->GetProdDetailVariableValue(TrimoraSoftware->FindProdDetailVariable(name), project);
  };
  EXPECT_EQ(value("Material0Company", "").AsText(), "North");
  EXPECT_EQ(value("Material0SurfaceWeight", "").AsText(), "200");
  EXPECT_EQ(value("Material0Description", "").AsText(), "Soft");
  // The project library comes first, its colour not matching: found again without it.
  EXPECT_EQ(value("Material0Company", projectLibrary).AsText(), "North");
  // Same path, new content: the colour now matches the group's White, so the project's record
  // wins. The change is seen at once, so the first reading of this file cannot have been kept.
  std::ofstream(projectLibrary) << "Dacron 8;Project Co;Woven;Racing;1.4;White;Hard;;250\r\n";
  EXPECT_EQ(value("Material0Company", projectLibrary).AsText(), "Project Co");
  // A group whose material no library holds: no fields, and no cloth mass.
  EXPECT_TRUE(value("Material1Company", "").IsNone());
  // A zero and not a missing value: the total exists, but nothing can be weighed.
  EXPECT_EQ(value("TotalMaterialWeightGr", "").kind, t_ProdDetailValue::Kind::Zero);
  EXPECT_EQ(value("Material0NbPanels", "").AsText(), "0");
  // An unreadable library leaves its list empty.
  TrimoraSoftware->Config().Paths.MaterialsFile = folder / "missing.csv";
  EXPECT_TRUE(value("Material0Company", "").IsNone());
}

TEST_F(EvaluationTest, FibreAndResinMassOfScripts) {
  RegisterTapeCatalogue();
  t_ScriptStringSail fibres;
  fibres.f_Head_NbFibers = 12;
  fibres.f_FiberDenier = 1760;
  fibres.f_Output_TotalPassLength = 100;
  fibres.f_ResinWeightRatio = 0.5f;
  // Denier is grams per 9000 metres: 12 fibres * 100 m * 1760 / 9000 gives about 234.67 g. The
  // resin is added as a share of the fibre mass, so a ratio of 0.5 makes it 234.67 * 1.5 = 352.
  EXPECT_NEAR(ProdDetailScriptFibreAndResinMass(*TrimoraSoftware, fibres), 352.0, 1e-3);
  t_ScriptStringSail webbing;
  // A webbing script adds no fibre mass, whatever its length.
  webbing.f_IsScriptSangles = true;
  webbing.f_Output_TotalPassLength = 100;
  EXPECT_EQ(ProdDetailScriptFibreAndResinMass(*TrimoraSoftware, webbing), 0.0);
  t_ScriptStringSail tape;
  tape.f_tapeScriptMode = 1;
  // This tape is not in the catalogue, so it has no weight to multiply the length by and the mass
  // is 0.
  tape.f_FiberName = "REF9 > Missing tape";
  tape.f_Output_TotalPassLength = 100;
  EXPECT_EQ(ProdDetailScriptFibreAndResinMass(*TrimoraSoftware, tape), 0.0);
  EXPECT_NE(TrimoraSoftware->TapeCatalogue(), nullptr);  // loaded on the way, though empty
}

// The two ends of a seam may come in either order; the function has to work out from the triangle
// which one lies on the leech and which on the luff.
TEST(ProdDetailEndPositions, SameWhicheverWayTheSeamIsDrawn) {
  t_triangle triangle;
  triangle.amure = {0, 0, 0};
  triangle.ecoute = {4, 0, 0};
  triangle.drisse = {0, 8, 0};
  // Both ends lie a little off the triangle's sides and out of its plane, as on a shaped sail.
  const t_vect3 luffEnd{0.2f, 3, 0.1f};
  const t_vect3 leechEnd{2.5f, 3.2f, 0.3f};
  double leech1 = 0, luff1 = 0, leech2 = 0, luff2 = 0;
  ProdDetailEndPositions(triangle, luffEnd, leechEnd, leech1, luff1);
  ProdDetailEndPositions(triangle, leechEnd, luffEnd, leech2, luff2);
  EXPECT_NEAR(leech1, leech2, 1e-9);
  EXPECT_NEAR(luff1, luff2, 1e-9);
  // The leech position is the straight distance from ecoute, (4, 0, 0), and the luff position the
  // one from amure, at the origin: about 3.547 and 3.008. The tolerance is wider than above
  // because the coordinates are single precision.
  EXPECT_NEAR(leech1, std::sqrt(1.5 * 1.5 + 3.2 * 3.2 + 0.3 * 0.3), 1e-5);
  EXPECT_NEAR(luff1, std::sqrt(0.2 * 0.2 + 3 * 3 + 0.1 * 0.1), 1e-5);
}

TEST_F(EvaluationTest, SailWithoutPlans) {
  TrimoraSoftware->BuildProdDetailVariableCatalogue();
  EXPECT_EQ(Value("ClothArea"), "0");
  // These give a real zero, printed as 0, although the sail has no plans to measure.
  for (const char* name : {"Hemmings_Leech", "SailEdgeDrawing_Foot", "SailTotalWeightGr",
                           "ThreadGroup199FibreAndResinWeightGr"}) {
    t_ProdDetailValue v = TrimoraSoftware->GetProdDetailVariableValue(TrimoraSoftware->FindProdDetailVariable(name), "");
    EXPECT_EQ(v.kind, t_ProdDetailValue::Kind::Zero) << name;
    EXPECT_EQ(v.AsText(), "0") << name;
  }
  // These give no value at all: with no battens, reefs, stripes or threads there is nothing to
  // describe, and even the counts stay empty instead of showing 0.
  for (const char* name : {"BattensNumber", "Batten0Type", "Batten0PocketWidth", "ReefsNumber", "ShapeStripe0Length",
                           "TotalSeamsLength", "TotalPatchZoneSeamsLength", "Batten0EI050", "Broadseam0Max",
                           "Variable0_name", "DPITools0Id", "ThreadGroupNumber", "ThreadGroup0Id",
                           "ThreadGroup150Fibre", "TotalFibreWeightGr", "DPIToolsNb", "MouldArea", "SailArea", "Batten0LeechPos", "Reef0LuffPos",
                           "ShapeStripe19LuffPos"})
    EXPECT_TRUE(TrimoraSoftware->GetProdDetailVariableValue(TrimoraSoftware->FindProdDetailVariable(name), "").IsNone())
        << name;
}

TEST_F(EvaluationTest, NoCurrentSailGivesNoValue) {
  // The fixture's callback reads this member, so from here on no sail is selected.
  current = nullptr;
  TrimoraSoftware->BuildProdDetailVariableCatalogue();
  for (const char* name : {"Filename", "ThreadGroupNumber", "MaterialsNumber"}) {
    t_ProdDetailValue v = TrimoraSoftware->GetProdDetailVariableValue(TrimoraSoftware->FindProdDetailVariable(name), "");
    EXPECT_TRUE(v.IsNone()) << name;
    EXPECT_EQ(v.AsText(), "") << name;
  }
  auto list = List({{"a", Type::Text, "old", "[Sail:Luff]", "", false}});
  // Luff is still in the lists passed to the evaluation, yet without a current sail it is refused,
  // and the error says why.
  EXPECT_EQ(Evaluate(*list), std::vector<std::string>{"Luff (no sail selected)"});
}

TEST_F(EvaluationTest, ValuesConditionsAndErrorsTable) {
  // values and visible run parallel to items and need the same length, since one loop walks both.
  // errors is the complete list in the order raised, so an empty one demands that nothing be
  // reported.
  struct Case {
    const char* label;
    std::vector<ItemSpec> items;
    std::vector<std::string> values;
    std::vector<bool> visible;
    std::vector<std::string> errors;
  };
  // Numeric results keep about five significant digits with at most three decimals: 12.346,
  // 1234.6, 12346. A formula that cannot be used empties a text item, but a sail text with
  // brackets leaves the old value. A condition that cannot be read leaves the item visible. A
  // hidden item can still be referred to, as the third condition shows. The Luff text shows all
  // the digits of 12.35 stored in single precision and then widened.
  const Case kCases[] = {
      {"numeric decimals",
       {{"a", Type::Numeric, "", "1234.5678", "", false},
        {"b", Type::Numeric, "", "12.3456", "", false},
        {"c", Type::Numeric, "", "12345.6", "", false}},
       {"1234.6", "12.346", "12346"}, {true, true, true}, {}},
      {"star keeps the value", {{"a", Type::Numeric, "42", "[PDT:*]", "", false}}, {"42.000"}, {true}, {}},
      {"later item computed first",
       {{"a", Type::Numeric, "", "[PDT:b]*2", "", false}, {"b", Type::Numeric, "7", "3+4.5", "", false}},
       {"15.000", "7.500"}, {true, true}, {}},
      {"xls prefix ignores case",
       {{"a", Type::Numeric, "", "IfCT('[xls:Customer]','[XLS:customer]',1,0)", "", false}}, {"1.000"}, {true}, {}},
      {"quotes become apostrophes", {{"a", Type::Numeric, "", "IfCT(\"[XLS:Customer]\",\"ACME\",1,0)", "", false}},
       {"1.000"}, {true}, {}},
      {"unknown prefix", {{"a", Type::Text, "old", "[Foo:Bar]", "", false}}, {""}, {true}, {"Foo:Bar (Invalid variable name)"}},
      {"conditions",
       {{"a", Type::Text, "x", "", "1 > 2", false}, {"b", Type::Text, "x", "", "(((", false},
        {"c", Type::Text, "x", "", "[PDT:a] = 'x'", false}},
       {"x", "x", "x"}, {false, true, true}, {}},
      {"manual override kept", {{"a", Type::Numeric, "typed", "1+1", "", true}}, {"typed"}, {true}, {}},
      {"not found texts",
       {{"a", Type::Text, "old", "[Sail:Nope][XLS:Nope][PDT:a]", "", false}},
       {""}, {true},
       {"Nope (sail variable not found)", "Nope (XLS variable not found)", "a (Production details variable not found)"}},
      {"sail variable as widened single",
       {{"a", Type::Text, "", "'[Sail:Luff]'", "", false}, {"b", Type::Numeric, "", "[Sail:Luff]", "", false}},
       {"12.3500003814697", "12.350"}, {true, true}, {}},
      {"a text formula giving a number gives no text", {{"a", Type::Text, "old", "1+1", "", false}}, {""}, {true}, {}},
      {"a text holding brackets is not computed",
       {{"a", Type::Text, "before", "[XLS:Boat]", "", false}}, {"before"}, {true}, {}},
      {"two-item cycle ends",
       {{"a", Type::Numeric, "1", "[PDT:b]+1", "", false}, {"b", Type::Numeric, "5", "[PDT:a]+1", "", false}},
       {"3.000", "2.000"}, {true, true}, {"a (Circular production details reference)"}},
  };
  // How the cycle ends: a needs b, so b is computed first; b needs a, which is already under way,
  // so the error is noted and a's stored 1 is used. That gives b = 1 + 1 = 2 and then a = 2 + 1 =
  // 3.
  for (const Case& c : kCases) {
    // Adds the case's label to any failure message, as the expectations below are shared by the
    // whole table.
    SCOPED_TRACE(c.label);
    auto list = List(c.items);
    EXPECT_EQ(Evaluate(*list), c.errors);
    for (size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(list->get_ElemSailProductionDetails(int32_t(i))->f_value, c.values[i]) << i;
      // Visibility is kept apart from the value: an item hidden by its condition still has its
      // text.
      EXPECT_EQ(list->get_ElemSailProductionDetails(int32_t(i))->f_elemVisibleFromFormula, c.visible[i]) << i;
    }
  }
}

TEST_F(EvaluationTest, NumbersReadWithPointsWhateverTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because the next setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string saved = previous ? previous : "C";
  // German writes a decimal comma, so a reader that followed the locale would stop at the point
  // and take 1.5 for 1. Where this locale is not installed, the call changes nothing.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  auto list = List({{"a", Type::Numeric, "", "1.5*2", "", false}, {"b", Type::Text, "", "'[Sail:Luff]'", "", false}});
  EXPECT_TRUE(Evaluate(*list).empty());
  // The locale belongs to the whole process and would otherwise carry over into later tests.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(list->get_ElemSailProductionDetails(0)->f_value, "3.000");
  EXPECT_EQ(list->get_ElemSailProductionDetails(1)->f_value, "12.3500003814697");
}

// A plain test and not one of the fixture's, whose SetUp would register the services.
TEST(ProductionDetailsWithoutServices, NothingHappens) {
  SetProdDetailsServices({});
  DiscardTrimoraSoftware();
  CreateTrimoraSoftware();
  auto list = std::make_unique<t_ListeElemSailProductionDetails>();
  auto e = std::make_unique<t_ElemSailProductionDetails>();
  // Computing this formula would replace the stored text, so finding "before" afterwards proves
  // that it was not run.
  e->f_valueFormula = "1+1";
  e->f_value = "before";
  list->ajouter(std::move(e));
  TStringList names, errors, texts;
  t_liste_reels values;
  t_listeTypeMesure kinds;
  TrimoraSoftware->EvaluateProductionDetails(list.get(), names, values, texts, kinds, nullptr, nullptr, "", errors);
  EXPECT_EQ(list->get_ElemSailProductionDetails(0)->f_value, "before");
  EXPECT_TRUE(TrimoraSoftware->GetProdDetailVariableValue(0, "").IsNone());
  // The templates come from a service as well, so without one the pointer is null and callers have
  // to allow for it.
  EXPECT_EQ(TrimoraSoftware->ProdDetailsTemplates(), nullptr);
  DiscardTrimoraSoftware();
}
