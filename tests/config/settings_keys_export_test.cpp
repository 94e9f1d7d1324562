/*
 * Checks the key tables that tie the broadseam window and panel export settings to their places in
 * a store, and the load and save functions built on them. The first tests compare tables with
 * structs and run generic round trips; the later ones pin single keys, defaults and conversions.
 * Many defaults depend on values read earlier in the same load, so the order in which keys are
 * read is part of the behaviour tested. The tests fill their stores in memory and do not write
 * them to a file themselves.
 */
#include <gtest/gtest.h>

#include <functional>

#include "config/UnitKwoIniFile.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_keys_export.h"
#include "key_table_checks.h"

using namespace key_table_checks;

TEST(ExportKeys, TablesHoldTheirKeysAndFieldsInStep) {
  // The sizes are fixed numbers, so adding or removing a key fails here until the count is changed
  // too.
  EXPECT_EQ(TableBroadseamsWindow().size(), 40u);
  EXPECT_EQ(TablePanelExportParams().size(), 2u);
  EXPECT_EQ(TablePanelExport().size(), 133u);

  ExpectNoDuplicateKeys(TableBroadseamsWindow());
  // Both panel export tables are read and written under the same group key, so a key must be
  // unique across the two together, not just within each.
  Table<t_configRecord> panelExportGroup = TablePanelExportParams();
  panelExportGroup.insert(panelExportGroup.end(), TablePanelExport().begin(), TablePanelExport().end());
  ExpectNoDuplicateKeys(panelExportGroup);

  // A field added to the struct without a key, or a key without a field, makes the two counts
  // differ.
  EXPECT_EQ(FieldCount<t_configRecord_BroadseamsWindow>(), OwnedFieldCount(TableBroadseamsWindow()));
  ExpectEachKeyFillsItsOwnField(TableBroadseamsWindow(), &t_configRecord::BroadseamsWindow);
  // nom and IsConfigFromExternalFile belong to the panel-export tools, not to keys.
  EXPECT_EQ(FieldCount<t_configPanelExport>(), OwnedFieldCount(TablePanelExport()) + 2);
  ExpectEachKeyFillsItsOwnField(TablePanelExport(), &t_configRecord::PanelExport);
  // The preset index and the timing flag are members of t_configRecord itself, not of its
  // PanelExport part, so the joined table is checked against the whole record.
  ExpectEachKeyFillsItsOwnField(panelExportGroup);
}

TEST(ExportKeys, EveryKeySurvivesSaveAndLoad) {
  {
    SCOPED_TRACE("BroadseamsWindow");
    ExpectRoundTrip(TableBroadseamsWindow(), LoadBroadseamsWindow, SaveBroadseamsWindow);
    ExpectEachKeyMovesOnlyItsField(TableBroadseamsWindow(), LoadBroadseamsWindow, SaveBroadseamsWindow);
  }
  {
    SCOPED_TRACE("PanelExport params");
    ExpectRoundTrip(TablePanelExportParams(), LoadPanelExportParams, SavePanelExportParams);
    ExpectEachKeyMovesOnlyItsField(TablePanelExportParams(), LoadPanelExportParams, SavePanelExportParams);
  }
  {
    // One stored key can move several fields when the group is loaded: format 9, for instance,
    // also fills LayerOutilDecoupe with 1 and LayerOutilTrace with 2.
    SCOPED_TRACE("PanelExport");
    ExpectRoundTrip(TablePanelExport(), LoadPanelExport, SavePanelExport);
    // The table alone: loading the group also gives unset tools the new format's defaults.
    ExpectEachKeyMovesOnlyItsField(TablePanelExport());
  }
}

TEST(ExportKeys, BroadseamKeysLieUnderTheirOwnSections) {
  // Loading from an empty store fills the record with the load defaults, which is where the 8
  // expected in the text comes from.
  t_KwoXMLIniFile empty("unused.xml");
  t_configRecord r = LoadedFrom(empty, LoadBroadseamsWindow);
  t_KwoXMLIniFile store("unused.xml");
  // The save writes below whichever key is open, so the group has to be created first for the keys
  // to land inside it.
  ASSERT_TRUE(store.OpenKey("BroadseamsWindow", true));
  SaveBroadseamsWindow(store, r);
  // The section becomes a key of its own and the ident the name of a value in it. Indentation and
  // line ends are part of the match, and SlicesNumber must come directly after the group's opening
  // line.
  EXPECT_NE(store.SerializedText().find("  <Key Name=\"BroadseamsWindow\">\r\n"
                                        "    <Key Name=\"SlicesNumber\">\r\n"
                                        "      <Value Name=\"Value\" Val=\"8\"/>\r\n"
                                        "    </Key>\r\n"),
            std::string::npos);
}

// EdgesDivisionCount falls back to the slices number just read: 8 in an empty store, 12 when 12 is
// stored, but its own stored 5 wins over 12. In the same way the millimetre display defaults to
// the opposite of the percentage flag. Reading these keys in another order would break the
// fallbacks.
TEST(ExportKeys, BroadseamDefaultsFollowTheValuesJustRead) {
  struct Case {
    std::function<void(t_KwoIniFile&)> store;
    std::function<void(const t_configRecord_BroadseamsWindow&)> check;
  };
  const Case cases[] = {
      {[](t_KwoIniFile&) {},
       [](const t_configRecord_BroadseamsWindow& b) {
         EXPECT_EQ(b.BeforeBroadseamingPanelsNumber, 8);
         EXPECT_EQ(b.EdgesDivisionCount, 8);
         EXPECT_FALSE(b.DetailsDisplayValuesInPercentage);
         EXPECT_TRUE(b.DetailsDisplayValuesInMM);
         EXPECT_FLOAT_EQ(b.AfterBroadseamingLimiteLargeurPanneauRatioCorde, 0.33f);
         EXPECT_EQ(b.BroadseamsValuesDisplayMode, 2);
       }},
      {[](t_KwoIniFile& s) { s.WriteInteger("SlicesNumber", "Value", 12); },
       [](const t_configRecord_BroadseamsWindow& b) { EXPECT_EQ(b.EdgesDivisionCount, 12); }},
      {[](t_KwoIniFile& s) {
         s.WriteInteger("SlicesNumber", "Value", 12);
         s.WriteInteger("EdgesDivisionCount", "Value", 5);
       },
       [](const t_configRecord_BroadseamsWindow& b) { EXPECT_EQ(b.EdgesDivisionCount, 5); }},
      {[](t_KwoIniFile& s) { s.WriteInteger("PercentageMode", "Value", 2); },
       [](const t_configRecord_BroadseamsWindow& b) { EXPECT_EQ(b.DetailsPercentageMode, 2); }},
      {[](t_KwoIniFile& s) { s.WriteBool("UnitIsPercentage", "Value", true); },
       [](const t_configRecord_BroadseamsWindow& b) {
         EXPECT_TRUE(b.DetailsDisplayValuesInPercentage);
         EXPECT_FALSE(b.DetailsDisplayValuesInMM);
       }},
  };
  for (const Case& c : cases) {
    t_KwoXMLIniFile store("unused.xml");
    c.store(store);
    c.check(LoadedFrom(store, LoadBroadseamsWindow).BroadseamsWindow);
  }
}

TEST(ExportKeys, EmptyStoreGivesTheWorkingPanelExportDefaults) {
  // Nothing is stored, so every value checked below is a default given by the load functions,
  // whatever the record held before.
  t_KwoXMLIniFile store("unused.xml");
  t_configRecord r;
  LoadPanelExportParams(store, r);
  LoadPanelExport(store, r);
  EXPECT_EQ(r.PanelExportConfigPanelExportEnCours, -1);
  EXPECT_FALSE(r.PanelExportShowCalculationTime);
  const t_configPanelExport& p = r.PanelExport;
  EXPECT_TRUE(p.LaunchPanelEditor);
  EXPECT_FALSE(p.UnderlineChars);  // a preset starts with underlined numbers, the working settings without
  EXPECT_TRUE(p.VectoriseNumbers);
  EXPECT_TRUE(p.IntegrateOverlapTracingZone);
  EXPECT_EQ(p.DefaultEmail, "support@example.com");
  EXPECT_FLOAT_EQ(p.CrossSize, 0.005f);
  EXPECT_FLOAT_EQ(p.NumberHeight, 0.008f);
  EXPECT_FLOAT_EQ(p.CoeffLissageYarns2, 0.025f);
  EXPECT_FLOAT_EQ(p.CoeffLissageYarns1, 0.005f);
  EXPECT_EQ(p.IncludeDetailMark, 0);
  EXPECT_EQ(p.LayerOutilContourPanneau, -1);  // format 0 has no tool defaults
  EXPECT_EQ(p.LayerOutilTrace_ReefEyelet, -1);
}

TEST(ExportKeys, PanelExportDefaultsFollowValuesReadBefore) {
  // The prepare step also receives the record because one default comes from there and not from
  // the store: IncludeDATFIBFiles follows Misc.ExportDatFibDescriptionFile. The Misc settings must
  // therefore be in the record before the panel export group is loaded.
  struct Case {
    const char* name;
    std::function<void(t_KwoIniFile&, t_configRecord&)> prepare;
    std::function<void(const t_configPanelExport&)> check;
  };
  const Case cases[] = {
      {"format 6", [](t_KwoIniFile& s, t_configRecord&) { s.WriteInteger("FileFormat", "Index", 6); },
       [](const t_configPanelExport& p) { EXPECT_FALSE(p.VectoriseNumbers); }},
      {"format 7", [](t_KwoIniFile& s, t_configRecord&) { s.WriteInteger("FileFormat", "Index", 7); },
       [](const t_configPanelExport& p) { EXPECT_FALSE(p.VectoriseNumbers); }},
      {"format 5", [](t_KwoIniFile& s, t_configRecord&) { s.WriteInteger("FileFormat", "Index", 5); },
       [](const t_configPanelExport& p) { EXPECT_TRUE(p.VectoriseNumbers); }},
      {"DAT and FIB files from Misc", [](t_KwoIniFile&, t_configRecord& r) { r.Misc.ExportDatFibDescriptionFile = true; },
       [](const t_configPanelExport& p) { EXPECT_TRUE(p.IncludeDATFIBFiles); }},
      {"patch numbering from panel numbering",
       [](t_KwoIniFile& s, t_configRecord&) {
         // Only panel keys are stored, one as true and two as false, so the patch fields have to
         // follow the panel values in both directions.
         s.WriteBool("NumberZoneID", "trace", true);
         s.WriteBool("NumberGlobalID", "trace", false);
         s.WriteBool("NumbersOnOneSeam", "val", false);
       },
       [](const t_configPanelExport& p) {
         EXPECT_TRUE(p.NumberZoneIDidZPanels);
         EXPECT_TRUE(p.NumberZoneIDPatches);
         EXPECT_TRUE(p.NumberZoneIDidZPatches);
         EXPECT_FALSE(p.NumberGlobalIDPatches);
         EXPECT_FALSE(p.NumbersOnOneSeamPatches);
       }},
      {"overlap tracing", [](t_KwoIniFile& s, t_configRecord&) { s.WriteBool("IntegrateOverlapTracing", "active", false); },
       [](const t_configPanelExport& p) { EXPECT_FALSE(p.IntegrateOverlapTracingZone); }},
      {"fibre groups tool",
       [](t_KwoIniFile& s, t_configRecord&) { s.WriteBool("FiberPathInTracingLayer", "val", true); },
       [](const t_configPanelExport& p) { EXPECT_TRUE(p.SameToolOrLayerForAllFibreGroups); }},
      {"tool defaults of format 9",
       [](t_KwoIniFile& s, t_configRecord&) {
         // The panel contour tool takes the stored contour tool, 5, while the tools without a
         // stored key get the numbers that belong to format 9.
         s.WriteInteger("FileFormat", "Index", 9);
         s.WriteInteger("LayerOutilContour", "val", 5);
       },
       [](const t_configPanelExport& p) {
         EXPECT_EQ(p.LayerOutilContourPanneau, 5);
         EXPECT_EQ(p.LayerOutilDecoupe, 1);
         EXPECT_EQ(p.LayerOutilTrace, 2);
         EXPECT_EQ(p.LayerOutilFibre1, 1001);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store and record for each case keep one case's values from becoming another's
    // defaults.
    t_KwoXMLIniFile store("unused.xml");
    t_configRecord r;
    c.prepare(store, r);
    LoadPanelExport(store, r);
    c.check(r.PanelExport);
  }
}

// The older yes/no key only supplies the default of IncludeDetailMark2: true gives 1 and false
// gives 0. Once the second key is stored it decides, so true together with 2 gives 2. The field
// holds one byte, so a stored 300 wraps to 300 - 256 = 44.
TEST(ExportKeys, OldDetailMarkFlagGivesTheDetailMarkDefault) {
  const struct {
    std::function<void(t_KwoIniFile&)> store;
    int expected;
  } cases[] = {
      {[](t_KwoIniFile& s) { s.WriteBool("IncludeDetailMark", "active", true); }, 1},
      {[](t_KwoIniFile& s) { s.WriteBool("IncludeDetailMark", "active", false); }, 0},
      {[](t_KwoIniFile& s) {
         s.WriteBool("IncludeDetailMark", "active", true);
         s.WriteInteger("IncludeDetailMark2", "active", 2);
       },
       2},
      {[](t_KwoIniFile& s) { s.WriteInteger("IncludeDetailMark2", "active", 300); }, 44},  // one-byte field
  };
  for (const auto& c : cases) {
    t_KwoXMLIniFile store("unused.xml");
    c.store(store);
    EXPECT_EQ(LoadedFrom(store, LoadPanelExport).PanelExport.IncludeDetailMark, c.expected);
  }
}

TEST(ExportKeys, SavingWritesBothDetailMarkKeysAndTheSmoothingCoefficient) {
  t_configRecord r;
  r.PanelExport.IncludeDetailMark = 2;
  r.PanelExport.CoeffLissageYarns1 = 0.02f;
  t_KwoXMLIniFile store("unused.xml");
  SavePanelExport(store, r);
  // The yes/no key can only say that a mark is set, which reads back as the text "-1"; the exact
  // mode, 2, goes into the second key.
  EXPECT_EQ(store.ReadString("IncludeDetailMark", "active", ""), "-1");
  EXPECT_EQ(store.ReadInteger("IncludeDetailMark2", "active", 0), 2);
  // Lengths and coefficients are stored as whole millionths: 0.02 * 1000000 = 20000.
  EXPECT_EQ(store.ReadString("CoeffLissageYarns1", "val", ""), "20000");

  // The stored coefficient is not read back: every load sets it.
  EXPECT_FLOAT_EQ(LoadedFrom(store, LoadPanelExport).PanelExport.CoeffLissageYarns1, 0.005f);
}

TEST(ExportKeys, PresetIndexAndTimingLandBesideThePresets) {
  t_configRecord r;
  r.PanelExportConfigPanelExportEnCours = 3;
  r.PanelExportShowCalculationTime = true;
  t_KwoXMLIniFile store("unused.xml");
  // The params functions expect the group key to be open and place their values in the keys
  // "configs" and "params" below it.
  ASSERT_TRUE(store.OpenKey("PanelExport", true));
  SavePanelExportParams(store, r);
  store.CloseKey();

  // Opening without permission to create succeeds only if the save made this key. The section is
  // empty because the value lies directly in the opened key.
  ASSERT_TRUE(store.OpenKey("PanelExport\\configs", false));
  EXPECT_EQ(store.ReadInteger("", "ConfigPanelExportEnCours", -1), 3);
  store.CloseKey();
  ASSERT_TRUE(store.OpenKey("PanelExport\\params", false));
  EXPECT_TRUE(store.ReadBool("", "ShowCalculationTime", false));
  store.CloseKey();

  // The load starts from the group key, the same position as the save, or it would not find the
  // two keys below it.
  ASSERT_TRUE(store.OpenKey("PanelExport", false));
  t_configRecord back = LoadedFrom(store, LoadPanelExportParams);
  EXPECT_EQ(back.PanelExportConfigPanelExportEnCours, 3);
  EXPECT_TRUE(back.PanelExportShowCalculationTime);
}

TEST(ExportKeys, BadInputGivesTheStoresConversionsAndDefaults) {
  // Values of the wrong kind: the store converts, nothing throws.
  t_KwoXMLIniFile store("unused.xml");
  store.WriteString("SlicesNumber", "Value", "many");
  store.WriteString("ScaleVisuBroadseams", "Value", "big");
  store.WriteString("ModeLuffLeft", "Value", "maybe");
  store.WriteString("Bogus", "Value", "ignored");
  t_configRecord r;
  ASSERT_NO_THROW(LoadBroadseamsWindow(store, r));
  // Text that is no number reads as -1 and not as the default 8, because the key does exist.
  // EdgesDivisionCount has no key of its own here and takes over that -1.
  EXPECT_EQ(r.BroadseamsWindow.BeforeBroadseamingPanelsNumber, -1);
  EXPECT_EQ(r.BroadseamsWindow.EdgesDivisionCount, -1);
  // The same -1, taken as millionths, gives -0.000001.
  EXPECT_FLOAT_EQ(r.BroadseamsWindow.ScaleVisuBroadseams, -0.000001f);
  EXPECT_FALSE(r.BroadseamsWindow.ModeLuffLeft);

  // An unknown key is not carried over by a save.
  t_KwoXMLIniFile saved("unused.xml");
  // A new store shows just what the save itself writes, so "Bogus" could only appear if the record
  // had carried it along.
  SaveBroadseamsWindow(saved, r);
  EXPECT_FALSE(saved.KeyExists("Bogus"));
  EXPECT_TRUE(saved.KeyExists("SlicesNumber"));

  // A group missing from a store that holds others gives all its defaults.
  t_KwoXMLIniFile other("unused.xml");
  // The neighbouring group holds the same section and ident with the value 3. A load that looked
  // outside its opened group would return 3 here instead of the default 8.
  other.OpenKey("Misc", true);
  other.WriteInteger("SlicesNumber", "Value", 3);
  other.CloseKey();
  ASSERT_TRUE(other.OpenKey("BroadseamsWindow", true));
  t_configRecord fromMissing = LoadedFrom(other, LoadBroadseamsWindow);
  t_KwoXMLIniFile empty("unused.xml");
  // Comparing the whole struct covers every field of the group, not only the slices number.
  EXPECT_EQ(fromMissing.BroadseamsWindow, LoadedFrom(empty, LoadBroadseamsWindow).BroadseamsWindow);
  EXPECT_EQ(fromMissing.BroadseamsWindow.BeforeBroadseamingPanelsNumber, 8);
}
