/*
 * Checks how panel export presets are read from and written to a settings store, and how unset
 * tool numbers are filled in from the file format. The tests fill a store through its own write
 * calls, read a section into a config and compare the fields, or write a config and look at the
 * stored names and values. A tool number of -1 means unset. The tables cover stored values, values
 * that fall back to another stored value, and values that depend on the format.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "config/UnitKwoIniFile.h"
#include "config/panel_export_config.h"
#include "platform/string_list.h"

namespace {

// The value names of a preset in their stored order.
std::vector<std::string> expectedValueNames() {
  // The names are split at white space across the joined literals, so each literal has to end in a
  // space. Without it the last name of one line and the first of the next would merge into one.
  std::istringstream in(
      "FileFormatIndex NTVModeIndex UCModeIndex OneGroupForOneMaterial OneFolderForOneMaterial "
      "LaunchPanelEditor FilenameRequest DefaultExportFolder FilenameIncludeRoot "
      "FilenameIncludeZoneId FilenameIncludeGeneralId FilenameIncludeSeparator "
      "IntegrateOverlapTracing IntegrateOverlapTracingZone SeamAssemblingMarks "
      "IntegrateTracingOnPatches OptimizeCurves QuarnelExport PlotFlatLuffMarks "
      "ExportMaterialRefInsteadOfMaterialID IntegrateBattenStripe IntegrateReefStripe "
      "IntegrateReefPatchesAlignmentMarks ReefStripePosition DoubleMarksForReefEyelets "
      "PlotOnlyExtremitiesOfShapeStripes PlotOnlyExtremitiesOfBattens PlotBattenPocketMarks "
      "PlotWindows PlotOnlyCornersOfWindows IncludeDetailMark IncludeDetailMark2 "
      "ConvertMarkToCross UseDifferentMarks CoteBattenStripe CrossSize CornersOfWindowsMaxSize "
      "AngleDegThresholdASCIIExport InternalElementsTrimmingDist AddPanelsNumbers NumberHeight "
      "NumberDensity NumberOffset NumberTrace NumberOnlyOne NumbersOnOneSeam "
      "NumberOnlyOnePatches NumbersOnOneSeamPatches NumberRoot NumberAlias NumberGlobalID "
      "NumberZoneID NumberZoneIDZ NumberZoneIDidZ NumberSeparator NumberRootPatches "
      "NumberAliasPatches NumberGlobalIDPatches NumberZoneIDPatches NumberZoneIDZPatches "
      "NumberZoneIDidZPatches NumberSeparatorPatches ScaleFactX ScaleFactY YarnDensityMin "
      "YarnDensityMax FiberPathInTracingLayer LissageYarns LissageYarnsHautePrecision "
      "CoeffLissageYarns1 CoeffLissageYarns2 MinimumYarnLength MaxNodeSpacingOnPasses "
      "CompressExportedFiles IncludePDFFabrikSheet IncludeDATFIBFiles SendZipFileByEmail "
      "DefaultEmail GroupExportedFilesInNewFolder YarnsLayout2D YarnsLayout2D3DMix "
      "YarnsLayout2DUseBattenLayout UnderlineChars VectoriseNumbers SimplifiedNumbers "
      "AllowFiberPathToStopInTheMiddleOfAPanel MarquerContourPatchs "
      "MarquerContourPatchsExtremites MarquerContourAdditionalPanels "
      "SplitPanelsIfInternalCuttings noThreadAlignment PanelInBlock NoRotationInSailView "
      "StackedPanelsInSailView PreNestedViewInsteadOfSailView IncludePreNestingInMi2 "
      "FlipPanels FlipPatches RotatePanels RotatePatches YarnsExtFoot YarnsExtLeech "
      "YarnsExtHead YarnsExtLuff YarnsExtSeams UseSpecificToolForInternalDrawings "
      "BreakPolylinesAtCorner PlotOnlyFiberPassesStartAndEnd UseScriptColorForFibrePasses "
      "StraightFiberPasses ExportOnlyBoundaryPasses ExportTapeOutlineInsteadOfTapeCenterLine "
      "ExportTapeLimitsInsteadOfTapeCenterline DoNotStartTapesAtSailCorners TapeForce3DExport "
      "IncludeDataInZCoord TapePenOffsetX TapePenOffsetY UseCustomTapePenOffset "
      "LayerOutilContour LayerOutilContourPatch LayerOutilDecoupe LayerOutilTrace "
      "LayerOutilFibre1 LayerOutilNumerotation LayerOutilMarker LayerOutilTrace_Window "
      "LayerOutilTrace_Batten LayerOutilTrace_Stripe LayerOutilTrace_Reef "
      "LayerOutilTrace_Telltale LayerOutilTrace_ReefEyelet SameToolOrLayerForAllFibreGroups ");
  std::vector<std::string> names;
  for (std::string name; in >> name;) names.push_back(name);
  return names;
}

// Returns the value names in the order the store gives them, or an empty vector when the key
// cannot be opened. The key is closed again before returning, so that a later access by section
// name does not start from inside it.
std::vector<std::string> valueNamesExportConfig(t_KwoIniFile& store, const std::string& key) {
  std::vector<std::string> result;
  TStringList list;
  if (!store.OpenKey(key, false)) return result;
  store.GetValueNames(list);
  store.CloseKey();
  for (int32_t i = 0; i < list.Count(); ++i) result.push_back(list[i]);
  return result;
}

// The config is created here, so nothing from an earlier read can hide a field that the reader
// fails to set. datFibDefault is what IncludeDATFIBFiles takes when the section does not store it.
t_configPanelExport readFrom(t_KwoIniFile& store, const std::string& section, bool datFibDefault = false) {
  t_configPanelExport config;
  ReadPanelExportConfig(store, section, config, datFibDefault);
  return config;
}

// Groups the seven tool numbers that the file format can fill in, so that one comparison covers
// them all. The tables initialise it by position, so changing the order of the members silently
// changes the meaning of every row, and toolsOf must keep the same order.
struct Tools {
  int32_t contour, contourPatch, decoupe, trace, fibre, numerotation, marker;
  bool operator==(const Tools&) const = default;
};

Tools toolsOf(const t_configPanelExport& c) {
  return {c.LayerOutilContourPanneau, c.LayerOutilContourPatch, c.LayerOutilDecoupe, c.LayerOutilTrace,
          c.LayerOutilFibre1,         c.LayerOutilNumerotation, c.LayerOutilMarker};
}

// GoogleTest finds this function through the namespace of Tools, so it has to stay in the same
// one. It makes a failed comparison show the seven numbers instead of raw bytes.
void PrintTo(const Tools& t, std::ostream* os) {
  *os << t.contour << ", " << t.contourPatch << ", " << t.decoupe << ", " << t.trace << ", " << t.fibre << ", "
      << t.numerotation << ", " << t.marker;
}

}  // namespace

TEST(PanelExportConfig, AnEmptySectionGivesTheDefaults) {
  t_KwoXMLIniFile store("unused.xml");
  // Nothing is stored under this name, so apart from nom, which comes from the section argument,
  // the values checked below are defaults.
  t_configPanelExport c = readFrom(store, "Plotter A");
  EXPECT_EQ(c.nom, "Plotter A");
  EXPECT_FALSE(c.IsConfigFromExternalFile);
  EXPECT_EQ(c.FileFormat, 0);
  // The format read here is 0, which has no tool defaults, so the unset tools stay at -1.
  EXPECT_EQ(toolsOf(c), (Tools{-1, -1, -1, -1, -1, -1, -1}));
  for (int32_t v : {c.LayerOutilTrace_Window, c.LayerOutilTrace_Batten, c.LayerOutilTrace_Stripe, c.LayerOutilTrace_Reef,
                    c.LayerOutilTrace_Telltale, c.LayerOutilTrace_ReefEyelet})
    EXPECT_EQ(v, -1);
  // This default depends on the format: it is true for format 0 but false for formats 6 and 7, as
  // DependentDefaults checks.
  EXPECT_TRUE(c.VectoriseNumbers);
  EXPECT_FLOAT_EQ(c.CoeffLissageYarns1, 0.005f);
  EXPECT_FLOAT_EQ(c.CoeffLissageYarns2, 0.025f);
  EXPECT_EQ(c.DefaultExportFolder, "");
  EXPECT_EQ(c.DefaultEmail, kDefaultSupportEmail);
  EXPECT_EQ(c.IncludeDetailMark, 0);
  // A sample of each default rule.
  EXPECT_TRUE(c.LaunchPanelEditor);
  EXPECT_TRUE(c.IntegrateOverlapTracingZone);  // follows IntegrateOverlapTracing
  EXPECT_TRUE(c.NumbersOnOneSeamPatches);     // follows NumbersOnOneSeam
  EXPECT_FALSE(c.NumberRootPatches);          // follows NumberRoot
  EXPECT_FALSE(c.SameToolOrLayerForAllFibreGroups);
  EXPECT_FALSE(c.OneGroupForOneMaterial);
  EXPECT_FLOAT_EQ(c.CrossSize, 0.005f);
  EXPECT_FLOAT_EQ(c.AngleDegThresholdASCIIExport, 10.0f);
  EXPECT_FLOAT_EQ(c.NumberHeight, 0.008f);
  EXPECT_FLOAT_EQ(c.MinimumYarnLength, -1.0f);
  EXPECT_FLOAT_EQ(c.ScaleFactY, 1.0f);
  EXPECT_FALSE(c.IncludeDATFIBFiles);
  // The same empty section is read again with only the argument changed, which shows that this
  // default comes from the caller and not from the store.
  EXPECT_TRUE(readFrom(store, "Plotter A", true).IncludeDATFIBFiles);
}

// Calls the fill step directly, without a store, so that the unset and preset numbers going in are
// known exactly.
TEST(ApplyPanelExportToolDefaults, FillsOnlyUnsetToolsByFileFormat) {
  struct Case {
    int32_t format;
    Tools before;
    Tools after;
  };
  const Tools unset{-1, -1, -1, -1, -1, -1, -1};
  // Formats 3 and 4 share one set of defaults, and so do 2 and 16; the last five formats change
  // nothing. A number other than -1 is kept: in the second row trace stays 5 while the other six
  // are filled. In the row for format 16 contour stays 0 although the format's own default is 1,
  // so 0 counts as a chosen tool and must not be treated as unset.
  const Case cases[] = {
      {9, unset, {0, 0, 1, 2, 1001, 19, 999}},
      {9, {-1, -1, -1, 5, -1, -1, -1}, {0, 0, 1, 5, 1001, 19, 999}},
      {3, unset, {0, 0, 0, 1, -1, -1, -1}},
      {4, unset, {0, 0, 0, 1, -1, -1, -1}},
      {2, unset, {1, 1, 11, 8, 1001, 19, 999}},
      {16, {0, -1, -1, -1, -1, -1, -1}, {0, 1, 11, 8, 1001, 19, 999}},
      {0, unset, unset},
      {5, unset, unset},
      {12, unset, unset},
      {17, unset, unset},
      {-1, unset, unset},
  };
  for (const Case& c : cases) {
    t_configPanelExport config;
    config.FileFormat = c.format;
    config.LayerOutilContourPanneau = c.before.contour;
    config.LayerOutilContourPatch = c.before.contourPatch;
    config.LayerOutilDecoupe = c.before.decoupe;
    config.LayerOutilTrace = c.before.trace;
    config.LayerOutilFibre1 = c.before.fibre;
    config.LayerOutilNumerotation = c.before.numerotation;
    config.LayerOutilMarker = c.before.marker;
    // Format 9 fills the general trace tool with 2, but the window trace tool must still be -1
    // after the call.
    config.LayerOutilTrace_Window = -1;
    ApplyPanelExportToolDefaults(config);
    EXPECT_EQ(toolsOf(config), c.after) << "format " << c.format;
    EXPECT_EQ(config.LayerOutilTrace_Window, -1);
  }
}

// The same fill as above, now reached through reading. It has to respect what was stored: for
// format 2 a stored contour of 0 survives, while the other six tools take 1, 11, 8, 1001, 19 and
// 999.
TEST(PanelExportConfig, ReadingFillsUnsetToolsAndKeepsStoredOnes) {
  struct Case {
    const char* label;
    int32_t format;
    std::vector<std::pair<const char*, int32_t>> stored;
    Tools expected;
  };
  const Case cases[] = {
      {"format 9, nothing stored", 9, {}, {0, 0, 1, 2, 1001, 19, 999}},
      {"format 3, nothing stored", 3, {}, {0, 0, 0, 1, -1, -1, -1}},
      {"stored trace kept", 9, {{"LayerOutilTrace", 5}}, {0, 0, 1, 5, 1001, 19, 999}},
      {"stored contour 0 kept", 2, {{"LayerOutilContour", 0}}, {0, 1, 11, 8, 1001, 19, 999}},
  };
  for (const Case& c : cases) {
    t_KwoXMLIniFile store("unused.xml");
    store.WriteInteger("P", "FileFormatIndex", c.format);
    // The table uses stored value names, which can differ from the field names: LayerOutilContour
    // is read into LayerOutilContourPanneau.
    for (const auto& [name, value] : c.stored) store.WriteInteger("P", name, value);
    t_configPanelExport config = readFrom(store, "P");
    EXPECT_EQ(toolsOf(config), c.expected) << c.label;
    EXPECT_EQ(config.LayerOutilTrace_Batten, -1) << c.label;
    EXPECT_EQ(config.LayerOutilTrace_ReefEyelet, -1) << c.label;
  }
}

TEST(PanelExportConfig, DependentDefaults) {
  struct Case {
    int32_t format;
    bool vectorise;
  };
  // Only the format is stored, so VectoriseNumbers has to be derived from it: false for 6 and 7,
  // true for 5 and 0.
  for (const Case& c : {Case{6, false}, Case{7, false}, Case{5, true}, Case{0, true}}) {
    t_KwoXMLIniFile store("unused.xml");
    store.WriteInteger("P", "FileFormatIndex", c.format);
    EXPECT_EQ(readFrom(store, "P").VectoriseNumbers, c.vectorise) << "format " << c.format;
  }

  // The detail mark has two stored forms, a boolean and a number. With the boolean alone, true
  // reads as 1. With the number present, the number decides, even when it is 0 and the boolean
  // says true, so the reader must test whether the number exists and not whether it is nonzero.
  t_KwoXMLIniFile store("unused.xml");
  store.WriteBool("Old", "IncludeDetailMark", true);
  EXPECT_EQ(readFrom(store, "Old").IncludeDetailMark, 1);
  store.WriteInteger("New", "IncludeDetailMark2", 3);
  EXPECT_EQ(readFrom(store, "New").IncludeDetailMark, 3);
  store.WriteBool("Both", "IncludeDetailMark", true);
  store.WriteInteger("Both", "IncludeDetailMark2", 0);
  EXPECT_EQ(readFrom(store, "Both").IncludeDetailMark, 0);

  // Each patches value follows its panels value when it is not stored.
  struct Follow {
    const char* panels;
    // A pointer to member lets one loop check a different field for each row.
    bool t_configPanelExport::*patches;
  };
  // The first column holds stored names and the second holds fields. Not every row pairs panels
  // with patches: NumberZoneID also supplies NumberZoneIDidZPanels, and FiberPathInTracingLayer
  // supplies SameToolOrLayerForAllFibreGroups.
  const Follow follows[] = {
      {"IntegrateOverlapTracing", &t_configPanelExport::IntegrateOverlapTracingZone},
      {"NumberOnlyOne", &t_configPanelExport::NumberOnlyOnePatches},
      {"NumbersOnOneSeam", &t_configPanelExport::NumbersOnOneSeamPatches},
      {"NumberZoneID", &t_configPanelExport::NumberZoneIDidZPanels},
      {"NumberRoot", &t_configPanelExport::NumberRootPatches},
      {"NumberAlias", &t_configPanelExport::NumberAliasPatches},
      {"NumberGlobalID", &t_configPanelExport::NumberGlobalIDPatches},
      {"NumberZoneID", &t_configPanelExport::NumberZoneIDPatches},
      {"NumberZoneIDZ", &t_configPanelExport::NumberZoneIDZPatches},
      {"NumberSeparator", &t_configPanelExport::NumberSeparatorPatches},
      {"FiberPathInTracingLayer", &t_configPanelExport::SameToolOrLayerForAllFibreGroups},
  };
  for (const Follow& f : follows) {
    // Both values are needed, because a follower with a fixed default would still pass for one of
    // them.
    for (bool value : {true, false}) {
      // A new store for each pass keeps the value of an earlier row from being read as a stored
      // one.
      t_KwoXMLIniFile s("unused.xml");
      s.WriteBool("P", f.panels, value);
      EXPECT_EQ(readFrom(s, "P").*f.patches, value) << f.panels;
    }
  }
  // Read before its own follower: NumberZoneIDidZ follows NumberZoneID, NumberZoneIDidZPatches
  // follows NumberZoneIDidZ.
  t_KwoXMLIniFile chain("unused.xml");
  // Only the middle link is stored. Its follower becomes true, while NumberZoneIDPatches looks to
  // NumberZoneID, which is absent and so false.
  chain.WriteBool("P", "NumberZoneIDidZ", true);
  EXPECT_TRUE(readFrom(chain, "P").NumberZoneIDidZPatches);
  EXPECT_FALSE(readFrom(chain, "P").NumberZoneIDPatches);
}

TEST(PanelExportConfig, WritesTheValuesInOrderUnderItsName) {
  t_KwoXMLIniFile store("unused.xml");
  t_configPanelExport c;
  c.nom = "Cutter";
  c.IncludeDetailMark = 2;
  c.CoeffLissageYarns1 = 0.1f;
  WritePanelExportConfig(store, c);
  std::vector<std::string> expected = expectedValueNames();
  // Stops the test early if the expected text lost or merged a name, before the long comparison
  // below.
  ASSERT_EQ(expected.size(), 133u);
  EXPECT_EQ(valueNamesExportConfig(store, "Cutter"), expected);
  // One field is written twice: 2 becomes a true boolean, whose stored text is -1, and also the
  // number 2 under the second name, from which it reads back in full.
  EXPECT_EQ(store.ReadString("Cutter", "IncludeDetailMark", ""), "-1");
  EXPECT_EQ(store.ReadString("Cutter", "IncludeDetailMark2", ""), "2");
  // Decimal values are stored as integers in millionths, so 0.1 becomes 100000.
  EXPECT_EQ(store.ReadInteger("Cutter", "CoeffLissageYarns1", 0), 100000);

  t_configPanelExport back = readFrom(store, "Cutter");
  EXPECT_FLOAT_EQ(back.CoeffLissageYarns1, 0.005f);  // written, never read
  EXPECT_EQ(back.IncludeDetailMark, 2);
}

// Sets many fields to values that differ from their defaults, so that a field which is not
// written, or is read under the wrong name, shows up in the comparison of the whole config.
TEST(PanelExportConfig, AWrittenPresetReadsBackAsWritten) {
  t_configPanelExport c;
  c.nom = "Full";
  c.FileFormat = 13;
  c.NTVMode = 2;
  c.UCorGCodeMode = 1;
  c.DefaultExportFolder = "/exports/sails";
  c.DefaultEmail = "loft@example.org";
  c.MarquageFlatLuffMarks = true;
  c.IncludeDetailMark = 1;
  c.NumberOnlyOnePanels = true;
  c.NumberZoneIDidZPanels = true;
  c.NumberSeparatorPatches = true;
  c.OLD_FiberPathInTracingLayer = true;
  c.OLD_UseSpecificToolForInternalDrawings = true;
  c.Rotate180Panels = 2;
  c.Rotate180Patches = 3;
  c.CrossSize = 0.0075f;
  // A negative value has to survive the scaling too: -0.012 is stored as -12000.
  c.YarnsExtSeams = -0.012f;
  c.TapePenOffsetY = 1.25f;
  // Reading ignores the stored coefficient and uses this constant, so any other value here would
  // make the comparison fail.
  c.CoeffLissageYarns1 = kCoeffLissageYarns1OnReading;
  c.LayerOutilContourPanneau = 4;
  c.LayerOutilTrace_Reef = 12;
  c.SameToolOrLayerForAllFibreGroups = false;
  c.IncludeDATFIBFiles = true;
  c.VectoriseNumbers = true;
  // The mark is not stored and reads back as false, so the config must start with false to compare
  // equal.
  c.IsConfigFromExternalFile = false;

  t_KwoXMLIniFile store("unused.xml");
  WritePanelExportConfig(store, c);
  EXPECT_EQ(readFrom(store, "Full"), c);
}

TEST(PanelExportConfig, ValuesOfAnotherKindTakeTheStoresConversions) {
  t_KwoXMLIniFile store("unused.xml");
  // The resulting format of -1 has no tool defaults, so such a text does not trigger a fill.
  store.WriteString("P", "FileFormatIndex", "nine");
  store.WriteString("P", "CrossSize", "");
  // A boolean can be read from a stored integer, with 0 giving false.
  store.WriteInteger("P", "AddPanelsNumbers", 0);
  t_configPanelExport c = readFrom(store, "P");
  EXPECT_EQ(c.FileFormat, -1);  // the XML store's reading of a text that is not a number
  EXPECT_FLOAT_EQ(c.CrossSize, -0.000001f);  // an empty text reads as the integer -1
  EXPECT_FALSE(c.AddPanelsNumbers);
}
