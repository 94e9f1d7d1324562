/*
 * Checks the table that ties stored key names to the window records of a t_confWindows, then the
 * functions that read, fit and write such a layout. Most tests fill a t_KwoXMLIniFile or a layout,
 * make one call to ReadConfWindows or WriteConfWindows, and compare the result field by field or
 * name by name. The screen service is state shared by the whole process, so a test that needs a
 * monitor installs one through OneMonitor before calling the code that looks at screens.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "config/UnitKwoIniFile.h"
#include "config/window_layouts.h"
#include "platform/screens.h"
#include "platform/string_list.h"

namespace {

// The stored key names in their order.
std::vector<std::string> expectedKeys() {
  // Adjacent literals are joined into one string, so each line must end with a space; without it
  // the last name of one line and the first of the next would read as a single key.
  std::istringstream in(
    "confFormMainTrimora2004 confFormCoupe confFormActionsTrimora2004 confFormMouldEditor "
    "confFormVisuSkeleton confFormVisuSection confFormOutlineEditor confFormMouldProductor "
    "confFormMouldNumbers confFormVoileAPlat confFormCoupeDialog confFormFabricSheet "
    "confFormMaterials confFormBattensNumbers confFormMainBateau confFormMainTriangu "
    "confFormTrianguCorrectionFromMRU confFormAero confFormShortcut confFormRig confFormTrmO "
    "confFormSelectProject confFormProducteurLoi confFormStringSailScriptEditor "
    "confFormTrmBatch confFormTrmBatch2 confFormTrmBatch3 confFormHullDesigner "
    "confFormAnalyse confFormSeamsTemplatesExport confFormQzBOFFileEdition "
    "confFormQzInterface confFormQzSituationPublish confFormStringSailInfo "
    "confFormSlidersScriptEditor confFormCutAwayProperties "
    "confFormSailOutlineDrawingProperties confFormPresentation confFormTrmPicking "
    "confFormMaterialLibrary confFormEditOrnemoProperties confFormCamFourreau "
    "confFormPreExport confFormBroadseamsCheck confFormDrawingImport "
    "confFormSQLFileDialogSave confFormSQLFileDialogOpen confFormFibreMix "
    "confFormCSTFileExportOptions confFormQelPEditor confFormFabricSheetPreview "
    "confFormDefineSimpleGeometry confFormSailVariables confFormStringSail2DExport "
    "confFormDhowSailShaper confFormSunPosParams confFormWorldPosition "
    "confFormVerticalCurves confFormBeamStructureCalculation confFormWebPresentation "
    "confFormFSIExtractedData confFormShowHideStringScripts confForm3DPointsSelector "
    "confFormProductionDetailsTemplateEditor confFormFSIBatch confFormVoileAPlatV2 "
    "confFormSailEdgeLines confFormBrevixForm confFormEditCurveParams confFormNestingPreview "
    "confFormWolfsonUnitCFDCommands confFormOutlineNumbers confFormSailChart "
    "confFormSelectLayers confFormCADToSail confFormEditBattenInternalPoints confFormUMWVS "
    "confFormTrmViewerAssociatedInformationPanel confFormImportPicture confFormImportHTML "
    "confFormAdditionalPanels confFormSpreaderPatchesInfos confFormFSIResultReportSettings "
    "confFormEditReefEyelets confFormEditColonnesFSISailData confFormTextureCompo "
    "confFormQuickFiberSwitch confFormUnitConverter confFormFSISailAeroParameters "
    "confFormCheckRigNames confFormAdditionalVariables confFormConfigCFDExport ");
  std::vector<std::string> namesWindowLayouts;
  // Extraction splits on white space and fails at the end of the text, so the trailing space adds
  // no empty name.
  for (std::string name; in >> name;) namesWindowLayouts.push_back(name);
  return namesWindowLayouts;
}

// Turns the list into a vector so that one EXPECT_EQ compares names, count and order together and
// prints both sides on failure.
std::vector<std::string> namesWindowLayouts(const TStringList& list) {
  std::vector<std::string> result;
  for (int32_t i = 0; i < list.Count(); ++i) result.push_back(list[i]);
  return result;
}

// Members run visible, width, height, top, left, screen. An unset record is visible on screen 0
// with -1 for its size and place, and this is what a record with nothing stored must read as.
const t_configWindow kUnset{true, -1, -1, -1, -1, 0};

// Installs one fake monitor for the life of a test.
class OneMonitor {
public:
  // setScreenService returns the service it replaces, which is kept for the destructor.
  OneMonitor() : fake_({Bounds(0, 0, 1920, 1080)}), previous_(setScreenService(&fake_)) {}
  // The destructor body runs before the members are destroyed, so the service pointer is put back
  // while fake_ still exists.
  ~OneMonitor() { setScreenService(previous_); }

private:
  // Members are initialised in declaration order, so fake_ must stay above previous_: its address
  // is installed while previous_ is being initialised.
  FixedScreens fake_;
  ScreenService* previous_;
};

}  // namespace

TEST(ConfWindowsKeys, AreTheStoredNamesInOrderEachWithItsOwnField) {
  std::vector<std::string> expected = expectedKeys();
  // Must stop the test on a mismatch, since the loop below indexes expected up to
  // kConfWindowsCount.
  ASSERT_EQ(expected.size(), kConfWindowsCount);
  t_confWindows layout;
  std::set<const t_configWindow*> fields;
  for (size_t i = 0; i < kConfWindowsCount; ++i) {
    EXPECT_EQ(kConfWindowsKeys[i].key, expected[i]);
    // The member pointer applied to one layout gives the address of a record. Two keys sharing a
    // record would give the same address, and the set would end up smaller than the table.
    fields.insert(&(layout.*kConfWindowsKeys[i].field));
  }
  EXPECT_EQ(fields.size(), kConfWindowsCount);
}

TEST(ConfWindowsKeys, FourRecordsAreNamedOtherwiseThanTheirKeys) {
  t_confWindows layout;
  // The first two differ from their key only in the case of the first letter; the next two have
  // another name altogether.
  EXPECT_EQ(FindConfigWindow(layout, "confFormTrmO"), &layout.ConfFormTrmO);
  EXPECT_EQ(FindConfigWindow(layout, "confFormSelectProject"), &layout.ConfFormSelectProject);
  EXPECT_EQ(FindConfigWindow(layout, "confFormTrmBatch2"), &layout.confFormTrmBatchOnlineDesign);
  EXPECT_EQ(FindConfigWindow(layout, "confFormTrmBatch3"), &layout.confFormTrmWizard);
  // Guards against a lookup by prefix, as this key is also the start of confFormTrmBatch2 and
  // confFormTrmBatch3.
  EXPECT_EQ(FindConfigWindow(layout, "confFormTrmBatch"), &layout.confFormTrmBatch);
  EXPECT_EQ(FindConfigWindow(layout, "confFormTrmBatchOnlineDesign"), nullptr);  // a field name, not a key
  // The lookup respects case.
  EXPECT_EQ(FindConfigWindow(layout, "confformrig"), nullptr);
}

TEST(ReadConfWindows, ResetReadsEveryRecordUnsetWhateverIsStored) {
  t_KwoXMLIniFile store("unused.xml");
  store.WriteBool("Misc", "ResetPositions", true);
  // Without the reset these three values would show up as a width of 640, a hidden window and
  // screen 2.
  store.WriteInteger("confFormRig", "width", 640);
  store.WriteBool("confFormCoupe", "visible", false);
  store.WriteInteger("confFormMainTrimora2004", "screen", 2);

  t_confWindows layout;
  ReadConfWindows(store, layout);
  EXPECT_TRUE(layout.reset);
  EXPECT_TRUE(layout.isreset);
  for (const t_confWindowKey& entry : kConfWindowsKeys) EXPECT_EQ(layout.*entry.field, kUnset) << entry.key;
}

TEST(ReadConfWindows, APartialLayoutReadsDefaultsForTheRest) {
  t_KwoXMLIniFile store("unused.xml");
  // The surrounding space and tab are expected to be trimmed on reading.
  store.WriteString("Misc", "loadConfigFrom", " Evening\t");
  store.WriteInteger("confFormRig", "left", 30);
  store.WriteInteger("confFormRig", "width", 640);
  store.WriteBool("confFormCoupe", "visible", false);

  t_confWindows layout;
  // Filled beforehand to show that reading clears both names instead of leaving what the layout
  // held.
  layout.nom = "old name";
  layout.saveConfigInto = "old target";
  ReadConfWindows(store, layout);
  EXPECT_FALSE(layout.reset);
  EXPECT_FALSE(layout.isreset);
  EXPECT_EQ(layout.loadConfigFrom, "Evening");
  EXPECT_EQ(layout.nom, "");
  EXPECT_EQ(layout.saveConfigInto, "");
  // Stored values are taken one by one: width and left come from the store, the other members keep
  // their unset values.
  EXPECT_EQ(layout.confFormRig, (t_configWindow{true, 640, -1, -1, 30, 0}));
  EXPECT_EQ(layout.confFormCoupe, (t_configWindow{false, -1, -1, -1, -1, 0}));
  EXPECT_EQ(layout.confFormConfigCFDExport, kUnset);
}

TEST(ReadConfWindows, KeepsOnlyTheMainWindowOnItsMonitor) {
  OneMonitor monitor;
  t_KwoXMLIniFile store("unused.xml");
  for (const char* key : {"confFormMainTrimora2004", "confFormRig"}) {
    store.WriteInteger(key, "left", 5000);
    store.WriteInteger(key, "width", 800);
    store.WriteInteger(key, "top", -300);
    store.WriteInteger(key, "height", 600);
  }
  t_confWindows layout;
  ReadConfWindows(store, layout);
  // 1920 - 800 = 1120 brings the right side back to the monitor's edge, and a top of -300 is
  // raised to -1. The rig record holds the same numbers and keeps them.
  EXPECT_EQ(layout.confFormMainTrimora2004.left, 1120);
  EXPECT_EQ(layout.confFormMainTrimora2004.top, -1);
  EXPECT_EQ(layout.confFormMainTrimora2004.width, 800);
  EXPECT_EQ(layout.confFormMainTrimora2004.height, 600);
  EXPECT_EQ(layout.confFormRig.left, 5000);
  EXPECT_EQ(layout.confFormRig.top, -300);
}

TEST(FitWindowRecordToMonitor, MovesBackOntoTheNearestMonitorWithoutResizing) {
  OneMonitor monitor;
  struct Case {
    const char* label;
    t_configWindow window;
    int32_t top, left;
  };
  // The lowest top or left given is -1. Past the right edge, left becomes 1920 - 800 = 1120; below
  // the bottom, top becomes 1080 - 600 = 480. The comparison is strict, so a left of exactly 1920
  // stays. In the last case 1920 + 2147483648 does not fit an int32_t, and left must remain at the
  // largest value.
  const Case cases[] = {
      {"on the monitor", {true, 800, 600, 100, 200, 0}, 100, 200},
      {"one pixel of slack", {true, 800, 600, -1, -1, 0}, -1, -1},
      {"above and left", {true, 800, 600, -300, -50, 0}, -1, -1},
      {"past the right edge", {true, 800, 600, 100, 5000, 0}, 100, 1120},
      {"on the right edge itself", {true, 800, 600, 100, 1920, 0}, 100, 1920},
      {"below the bottom", {true, 800, 600, 1081, 10, 0}, 480, 10},
      {"extreme values do not wrap", {true, -2147483647 - 1, 600, 0, 2147483647, 0}, 0, 2147483647},
  };
  for (const Case& c : cases) {
    // Works on a copy, as the original width is needed for the comparison afterwards.
    t_configWindow w = c.window;
    FitWindowRecordToMonitor(w);
    EXPECT_EQ(w.top, c.top) << c.label;
    EXPECT_EQ(w.left, c.left) << c.label;
    EXPECT_EQ(w.width, c.window.width) << c.label;
  }
}

TEST(FitWindowRecordToMonitor, WithoutAnyMonitorLeavesTheRecord) {
  // On the 1920 by 1080 monitor of the other tests this record would move to top -1 and left 1120.
  // It relies on OneMonitor having put the earlier service back.
  t_configWindow w{true, 800, 600, -300, 5000, 0};
  FitWindowRecordToMonitor(w);
  EXPECT_EQ(w, (t_configWindow{true, 800, 600, -300, 5000, 0}));
}

TEST(WriteConfWindows, WritesMiscThenEveryRecordInOrder) {
  t_KwoXMLIniFile store("unused.xml");
  t_confWindows layout;
  // Neither nom nor saveConfigInto may appear in the store; the exact list of names under Misc
  // below proves it.
  layout.nom = "not stored";
  layout.saveConfigInto = "not stored either";
  layout.reset = true;
  layout.loadConfigFrom = " kept as it is ";
  layout.confFormRig = t_configWindow{false, 640, 480, 10, 20, 3};
  WriteConfWindows(store, layout);

  TStringList keys;
  store.GetKeyNames(keys);
  std::vector<std::string> expected = expectedKeys();
  expected.insert(expected.begin(), "Misc");
  EXPECT_EQ(namesWindowLayouts(keys), expected);

  TStringList values;
  // No key is open yet, so this lists values at the root, where there must be none.
  store.GetValueNames(values);
  EXPECT_EQ(values.Count(), 0);
  ASSERT_TRUE(store.OpenKey("Misc", false));
  store.GetValueNames(values);
  EXPECT_EQ(namesWindowLayouts(values), (std::vector<std::string>{"ResetPositions", "loadConfigFrom"}));
  store.CloseKey();
  EXPECT_TRUE(store.ReadBool("Misc", "ResetPositions", false));
  // Writing keeps the spaces; the trimming belongs to ReadConfWindows.
  EXPECT_EQ(store.ReadString("Misc", "loadConfigFrom", ""), " kept as it is ");

  // The stored order differs from the member order of t_configWindow, where the size comes before
  // the place.
  const std::vector<std::string> recordValues = {"visible", "top", "left", "width", "height", "screen"};
  // Starts at 1 to skip Misc, which holds no window record.
  for (size_t i = 1; i < expected.size(); ++i) {
    ASSERT_TRUE(store.OpenKey(expected[i], false));
    // Empties the list so that names from the previous key cannot mix with those of this one.
    values.Clear();
    store.GetValueNames(values);
    EXPECT_EQ(namesWindowLayouts(values), recordValues) << expected[i];
    store.CloseKey();
  }
  // The fallback is the opposite of the expected value, so a missing entry would fail too.
  EXPECT_FALSE(store.ReadBool("confFormRig", "visible", true));
  EXPECT_EQ(store.ReadInteger("confFormRig", "top", 0), 10);
  EXPECT_EQ(store.ReadInteger("confFormRig", "left", 0), 20);
  EXPECT_EQ(store.ReadInteger("confFormRig", "width", 0), 640);
  EXPECT_EQ(store.ReadInteger("confFormRig", "height", 0), 480);
  EXPECT_EQ(store.ReadInteger("confFormRig", "screen", 0), 3);
}

TEST(WriteConfWindows, ALayoutReadsBackAsWritten) {
  t_KwoXMLIniFile store("unused.xml");
  t_confWindows layout;
  int32_t n = 0;
  for (const t_confWindowKey& entry : kConfWindowsKeys) {
    // Sizes and places differ from record to record, so swapped keys or members would show. For n
    // = 1 the record is hidden, 101 by 201, at top 11 and left 21, on screen 1.
    layout.*entry.field = t_configWindow{n % 2 == 0, 100 + n, 200 + n, 10 + n, 20 + n, n % 3};
    ++n;
  }
  // Has no outer spaces, which reading would strip. The members that are not stored keep their
  // defaults, as the whole layouts are compared.
  layout.loadConfigFrom = "Evening";
  WriteConfWindows(store, layout);

  t_confWindows back;
  ReadConfWindows(store, back);
  EXPECT_EQ(back, layout);
}
