/*
 * Checks that presets for scrims, battens and loops are written to a store of named sections and
 * read back. Fractional values are kept as whole millionths, so 0.5 is stored as 500000, and a
 * value that is absent gets its default on reading. Loop settings have two forms: the flat one
 * puts its values in the section named by the caller, and the default one spreads them over fixed
 * sections and ignores that name. The tests also look into the store directly, since a name
 * misspelt alike in writer and reader would still round trip.
 */
#include <gtest/gtest.h>

#include "config/UnitKwoIniFile.h"
#include "config/fibre_layout_presets.h"
#include "platform/string_list.h"

namespace {

// Lists the value names of one section in the order the store gives them. A section that does not
// open gives an empty list, and the key is closed again so that later calls on the store do not
// start inside it.
std::vector<std::string> valueNames(t_KwoIniFile& store, const std::string& key) {
  std::vector<std::string> result;
  TStringList list;
  if (!store.OpenKey(key, false)) return result;
  store.GetValueNames(list);
  store.CloseKey();
  for (int32_t i = 0; i < list.Count(); ++i) result.push_back(list[i]);
  return result;
}

// Opens no key first, so the names come from the top level of the store.
std::vector<std::string> keyNames(t_KwoIniFile& store) {
  std::vector<std::string> result;
  TStringList list;
  store.GetKeyNames(list);
  for (int32_t i = 0; i < list.Count(); ++i) result.push_back(list[i]);
  return result;
}

// Every field set to a value unlike its default.
t_loopSettings unusualLoop() {
  t_loopSettings s;
  // Six decimals are the most the store can keep: 0.123456 becomes 123456 and loses nothing.
  s.MachineHeadWidth = 0.123456f;
  s.MachineCurvRadius = 0.3f;
  s.ArcLoopsAccuracy = 0.02f;
  s.MaxDistForConnection = 5.5f;
  s.PathExtDueToHeadWidth = false;
  s.MachineConstrainedHeadRotation = false;
  s.AllowConnectionOverPanel = true;
  // The defaults of two later fields follow this one and would be 0.75 and 0.075 here, so those
  // fields are given 0.1 and 0.9 to differ from them as well.
  s.PanelExtension = 0.75f;
  s.FixedExtension = 0.1f;
  s.TableLength = 21.25f;
  s.TableWidth = 1.6f;
  s.LoopType = 2;
  s.LoopMode = 1;
  s.AddPathStartAndEndExtensions = false;
  s.PathLimitsOnBottomEdge = true;
  s.OptimizeSavedPath = true;
  s.StraightConMaxAngle = 1.5f;
  s.StraightConUTurnAngle = 0.25f;
  s.StraightConUTurnSquareSize = 0.35f;
  s.StraightConUTurnPtDistance = 0.05f;
  s.StraightConMaxPtDistForTwistedConnection = 0.9f;
  return s;
}

// Floats may come back slightly off after the trip through whole millionths, so they are compared
// within one millionth. Flags, modes and the name must match exactly.
void expectNear(const t_loopSettings& a, const t_loopSettings& b) {
  const float tol = 1e-6f;
  EXPECT_NEAR(a.MachineHeadWidth, b.MachineHeadWidth, tol);
  EXPECT_NEAR(a.MachineCurvRadius, b.MachineCurvRadius, tol);
  EXPECT_NEAR(a.ArcLoopsAccuracy, b.ArcLoopsAccuracy, tol);
  EXPECT_NEAR(a.MaxDistForConnection, b.MaxDistForConnection, tol);
  EXPECT_EQ(a.PathExtDueToHeadWidth, b.PathExtDueToHeadWidth);
  EXPECT_EQ(a.MachineConstrainedHeadRotation, b.MachineConstrainedHeadRotation);
  EXPECT_EQ(a.AllowConnectionOverPanel, b.AllowConnectionOverPanel);
  EXPECT_NEAR(a.PanelExtension, b.PanelExtension, tol);
  EXPECT_NEAR(a.FixedExtension, b.FixedExtension, tol);
  EXPECT_NEAR(a.TableLength, b.TableLength, tol);
  EXPECT_NEAR(a.TableWidth, b.TableWidth, tol);
  EXPECT_EQ(a.LoopType, b.LoopType);
  EXPECT_EQ(a.LoopMode, b.LoopMode);
  EXPECT_EQ(a.AddPathStartAndEndExtensions, b.AddPathStartAndEndExtensions);
  EXPECT_EQ(a.PathLimitsOnBottomEdge, b.PathLimitsOnBottomEdge);
  EXPECT_EQ(a.OptimizeSavedPath, b.OptimizeSavedPath);
  EXPECT_NEAR(a.StraightConMaxAngle, b.StraightConMaxAngle, tol);
  EXPECT_NEAR(a.StraightConUTurnAngle, b.StraightConUTurnAngle, tol);
  EXPECT_NEAR(a.StraightConUTurnSquareSize, b.StraightConUTurnSquareSize, tol);
  EXPECT_NEAR(a.StraightConUTurnPtDistance, b.StraightConUTurnPtDistance, tol);
  EXPECT_NEAR(a.StraightConMaxPtDistForTwistedConnection, b.StraightConMaxPtDistForTwistedConnection, tol);
  EXPECT_EQ(a.Name, b.Name);
}

}  // namespace

// Reading fills in the missing values but not Name: the scrim keeps the name set beforehand and
// the batten stays without one.
TEST(ScrimAndBattenPresets, AnEmptySectionGivesTheDefaults) {
  t_KwoXMLIniFile store("unused.xml");
  t_AddScrimGroupSettings scrim;
  scrim.Name = "kept";
  ReadScrimGroupSettings(store, scrim, "Nothing");
  EXPECT_EQ(scrim.Name, "kept");
  EXPECT_FLOAT_EQ(scrim.ScrimSpace, 0.15f);
  EXPECT_FLOAT_EQ(scrim.ScrimMargin, 0.15f);
  EXPECT_FLOAT_EQ(scrim.ScrimAngle1Rd, 0.0f);
  EXPECT_FLOAT_EQ(scrim.ScrimAngle2Rd, 1000.0f);
  EXPECT_FLOAT_EQ(scrim.ScrimAngle3Rd, 1000.0f);
  EXPECT_EQ(scrim.ScrimMode, 0);

  t_AddBattenGroupSettings batten;
  ReadBattenGroupSettings(store, batten, "Nothing");
  EXPECT_EQ(batten.Name, "");
  EXPECT_EQ(batten.BattenNumberOfPasses, 5);
  EXPECT_FLOAT_EQ(batten.BattenMaxCamber, 0.15f);
  EXPECT_FLOAT_EQ(batten.BattenMaxPosition, 0.4f);
  EXPECT_FLOAT_EQ(batten.BattenMinimumWidth, 0.01f);
  EXPECT_FLOAT_EQ(batten.BattenExtensions, 0.005f);
  EXPECT_TRUE(batten.AddBattenPassesBelow);
  EXPECT_TRUE(batten.AddBattenPassesAbove);
}

TEST(ScrimAndBattenPresets, ReadBackAsWrittenUnderPrefixedNames) {
  t_KwoXMLIniFile store("unused.xml");
  t_AddScrimGroupSettings scrim{"", 0.2f, 0.05f, 0.785398f, 1.570796f, 1000.0f, 2};
  WriteScrimGroupSettings(store, scrim, "diagonal");
  // The fallback 0 differs from the expected number, so a wrong value name fails here. 0.785398
  // times a million is 785398.
  EXPECT_EQ(store.ReadInteger("diagonal", "AddScrimGroupSettings_ScrimAngle1Rd", 0), 785398);
  t_AddScrimGroupSettings scrimBack;
  ReadScrimGroupSettings(store, scrimBack, "diagonal");
  EXPECT_EQ(scrimBack, scrim);

  t_AddBattenGroupSettings batten{"", 7, 0.12f, 0.45f, 0.02f, 0.01f, false, true};
  WriteBattenGroupSettings(store, batten, "long");
  // Name is not among the stored values, so a caller has to keep it elsewhere. The list also fixes
  // the order of writing.
  EXPECT_EQ(valueNames(store, "long"),
            (std::vector<std::string>{"AddBattenGroupSettings_BattenNumberOfPasses", "AddBattenGroupSettings_BattenMaxCamber",
                                      "AddBattenGroupSettings_BattenMaxPosition", "AddBattenGroupSettings_BattenMinimumWidth",
                                      "AddBattenGroupSettings_BattenExtensions", "AddBattenGroupSettings_AddBattenPassesBelow",
                                      "AddBattenGroupSettings_AddBattenPassesAbove"}));
  t_AddBattenGroupSettings battenBack;
  ReadBattenGroupSettings(store, battenBack, "long");
  EXPECT_EQ(battenBack, batten);
}

// PanelExtension has to be read before the two values whose defaults come from it: FixedExtension
// takes it whole and the twisted connection distance takes a tenth. With 0.5 stored they become
// 0.5 and 0.05; with nothing stored, 0.25 gives 0.25 and 0.025.
TEST(LoopSettings, TwoDefaultsFollowThePanelExtensionJustRead) {
  t_KwoXMLIniFile store("unused.xml");
  store.WriteInteger("Flat", "PanelExtension", 500000);
  t_loopSettings s;
  ReadLoopSettings(store, s, true, "Flat");
  EXPECT_FLOAT_EQ(s.PanelExtension, 0.5f);
  EXPECT_FLOAT_EQ(s.FixedExtension, 0.5f);
  EXPECT_FLOAT_EQ(s.StraightConMaxPtDistForTwistedConnection, 0.05f);

  // The default form does not look in the section Flat, so the 500000 stored there has no effect
  // and the fields get their defaults.
  t_loopSettings defaults;
  ReadLoopSettings(store, defaults, false, "");
  EXPECT_FLOAT_EQ(defaults.MachineHeadWidth, 0.1f);
  EXPECT_FLOAT_EQ(defaults.MachineCurvRadius, 0.2f);
  EXPECT_FLOAT_EQ(defaults.ArcLoopsAccuracy, 0.017453f);
  EXPECT_FLOAT_EQ(defaults.MaxDistForConnection, 4.0f);
  EXPECT_TRUE(defaults.PathExtDueToHeadWidth);
  EXPECT_TRUE(defaults.MachineConstrainedHeadRotation);
  EXPECT_FALSE(defaults.AllowConnectionOverPanel);
  EXPECT_FLOAT_EQ(defaults.PanelExtension, 0.25f);
  EXPECT_FLOAT_EQ(defaults.FixedExtension, 0.25f);
  EXPECT_FLOAT_EQ(defaults.TableLength, 15.0f);
  EXPECT_FLOAT_EQ(defaults.TableWidth, 2.0f);
  EXPECT_EQ(defaults.LoopType, 0);
  EXPECT_EQ(defaults.LoopMode, 0);
  EXPECT_TRUE(defaults.AddPathStartAndEndExtensions);
  EXPECT_FALSE(defaults.PathLimitsOnBottomEdge);
  EXPECT_FALSE(defaults.OptimizeSavedPath);
  EXPECT_FLOAT_EQ(defaults.StraightConMaxAngle, 3.141593f);
  EXPECT_FLOAT_EQ(defaults.StraightConUTurnAngle, -1.0f);
  EXPECT_FLOAT_EQ(defaults.StraightConUTurnSquareSize, 0.2f);
  EXPECT_FLOAT_EQ(defaults.StraightConUTurnPtDistance, 0.04f);
  EXPECT_FLOAT_EQ(defaults.StraightConMaxPtDistForTwistedConnection, 0.025f);
}

TEST(LoopSettings, EveryFieldReadsBackInEitherForm) {
  const t_loopSettings written = unusualLoop();
  for (bool flat : {true, false}) {
    SCOPED_TRACE(flat ? "flat" : "default form");
    // Each form gets a fresh store, so a value written by one cannot be found by the other.
    t_KwoXMLIniFile store("unused.xml");
    WriteLoopSettings(store, written, flat, "Preset");
    t_loopSettings back;
    ReadLoopSettings(store, back, flat, "Preset");
    expectNear(back, written);
  }
}

// The lists are compared in order, so moving a write in WriteLoopSettings can break this test even
// if the values still read back.
TEST(LoopSettings, TheDefaultFormUsesFixedSectionsAndIgnoresTheSectionName) {
  t_KwoXMLIniFile store("unused.xml");
  WriteLoopSettings(store, unusualLoop(), false, "Ignored");
  EXPECT_EQ(keyNames(store), (std::vector<std::string>{"Machine", "Loop", "Panel", "Fixed", "Table"}));
  EXPECT_EQ(valueNames(store, "Machine"),
            (std::vector<std::string>{"HeadWidth", "CurvRadius", "PathExtDueToHeadWidth", "ConstrainedHeadRotation",
                                      "AllowConnectionOverPanel"}));
  EXPECT_EQ(valueNames(store, "Panel"), (std::vector<std::string>{"Extension"}));
  EXPECT_EQ(valueNames(store, "Fixed"), (std::vector<std::string>{"Extension"}));
  EXPECT_EQ(valueNames(store, "Table"), (std::vector<std::string>{"Length", "Width"}));
  EXPECT_EQ(store.ReadInteger("Loop", "Type", 0), 2);
  EXPECT_EQ(store.ReadInteger("Table", "Length", 0), 21250000);

  t_KwoXMLIniFile flatStore("unused.xml");
  WriteLoopSettings(flatStore, unusualLoop(), true, "Preset");
  EXPECT_EQ(keyNames(flatStore), (std::vector<std::string>{"Preset"}));
  // One section holds 21 values, one for each loop field apart from Name.
  EXPECT_EQ(valueNames(flatStore, "Preset").size(), 21u);
  // The flat name has Loop in front, unlike the field's own name. The fallback is false, so true
  // must come from the store.
  EXPECT_TRUE(flatStore.ReadBool("Preset", "LoopOptimizeSavedPath", false));
}
