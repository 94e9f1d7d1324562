/*
 * Checks the tables and loaders of the FSI, ZFSI, FormRig, FSIResultReportSettings and UMWVS
 * groups, and of two kinds of configuration record kept apart from them. The shared checks run
 * over groupsFsiRig() and then over the two configuration tables, which have record types of their
 * own and cannot join that list. The remaining tests fill a store by hand, load or save one group
 * and compare. Several FSI tests concern older keys, which give newer keys their defaults on load;
 * one of these is still written on save, the window keys are not.
 */
#include <gtest/gtest.h>

#include "config/UnitKwoIniFile.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_keys.h"
#include "config/settings_keys_fsi_rig.h"
#include "key_table_checks.h"

using namespace key_table_checks;

namespace {

// FormRig fills three entries because its two indices have tables and loaders apart from the main
// ones. The names only label failures, so they need not be names of stored groups.
std::vector<KeyGroup<t_configRecord>> groupsFsiRig() {
  return {
      {"FSI", ClesFSI, 57},
      {"ZFSI", ClesZFSI, 5},
      {"FormRig", ClesFormRig, 31},
      {"FormRig CFD index", ClesFormRigCFDExportConfigEnCours, 1},
      {"FormRig column set index", ClesFormRigConfigColonnesFSISailDataId, 1},
      {"FSIResultReportSettings", ClesFSIResultReportSettings, 5},
      {"UMWVS", ClesUMWVS, 43},
  };
}

}  // namespace

TEST(FsiRigKeys, GroupsHoldTheirKeysOnceEach) {
  for (const KeyGroup<t_configRecord>& g : groupsFsiRig()) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(KeyCount(g.table()), g.keys);
    ExpectNoDuplicateKeys(g.table());
  }
  // These tables describe the configuration records and not t_configRecord, so they are checked
  // one by one beside the loop.
  EXPECT_EQ(KeyCount(ClesCFDExportConfig()), 15u);
  ExpectNoDuplicateKeys(ClesCFDExportConfig());
  EXPECT_EQ(KeyCount(ClesConfigColonnesFSISailData()), 4u);
  ExpectNoDuplicateKeys(ClesConfigColonnesFSISailData());
}

TEST(FsiRigKeys, EveryFieldSurvivesSaveAndLoad) {
  for (const KeyGroup<t_configRecord>& g : groupsFsiRig()) {
    SCOPED_TRACE(g.name);
    ExpectRoundTrip(g.table());
    ExpectEachKeyMovesOnlyItsField(g.table());
  }
  ExpectRoundTrip(ClesCFDExportConfig());
  ExpectEachKeyMovesOnlyItsField(ClesCFDExportConfig());
  ExpectRoundTrip(ClesConfigColonnesFSISailData());
  ExpectEachKeyMovesOnlyItsField(ClesConfigColonnesFSISailData());
}

TEST(FsiRigKeys, SubRecordsHaveNoFieldTheKeysForget) {
  // Fields kept outside the group's own keys are counted by name.
  constexpr size_t unstoredTracks = 10;  // sails 3 to 7
  // Five sails with a luff and a clew track each make the ten fields that no key fills.
  EXPECT_EQ(FieldCount<t_configRecord_FSI>(), OwnedFieldCount(ClesFSI()) + unstoredTracks);
  EXPECT_EQ(FieldCount<t_configRecord_ZFSI>(), OwnedFieldCount(ClesZFSI()));
  // The default column set counts once, for its four keys; the two lists and their indices.
  EXPECT_EQ(FieldCount<t_configRecord_FormRig>(), OwnedFieldCount(ClesFormRig()) - 4 + 1 + 4);
  EXPECT_EQ(FieldCount<t_configRecord_FSIResultReportSettings>(), OwnedFieldCount(ClesFSIResultReportSettings()));
  EXPECT_EQ(FieldCount<t_configRecord_UMWVS>(), OwnedFieldCount(ClesUMWVS()));
  // No key fills nom: LoadCFDExportConfig leaves it empty and the list reader sets it.
  EXPECT_EQ(FieldCount<t_configCFDExport>(), OwnedFieldCount(ClesCFDExportConfig()) + 1);  // nom
  EXPECT_EQ(FieldCount<t_configColonnesFSISailDataRecord>(), OwnedFieldCount(ClesConfigColonnesFSISailData()) + 1);

  ExpectEachKeyFillsItsOwnField(ClesFSI(), &t_configRecord::FSI);
  ExpectEachKeyFillsItsOwnField(ClesZFSI(), &t_configRecord::ZFSI);
  ExpectEachKeyFillsItsOwnField(ClesFormRig(), &t_configRecord::FormRig);
  ExpectEachKeyFillsItsOwnField(ClesFormRigCFDExportConfigEnCours(), &t_configRecord::FormRig);
  ExpectEachKeyFillsItsOwnField(ClesFormRigConfigColonnesFSISailDataId(), &t_configRecord::FormRig);
  ExpectEachKeyFillsItsOwnField(ClesFSIResultReportSettings(), &t_configRecord::FSIResultReportSettings);
  ExpectEachKeyFillsItsOwnField(ClesUMWVS(), &t_configRecord::UMWVS);
  // No member pointer is given, as the configuration is itself the record of its table and not a
  // part of t_configRecord.
  ExpectEachKeyFillsItsOwnField(ClesCFDExportConfig());
  ExpectEachKeyFillsItsOwnField(ClesConfigColonnesFSISailData());
}

TEST(FsiRigKeys, EmptyStoreGivesTheDefaults) {
  t_configRecord r;
  {
    GroupStore g("FSI");
    LoadFSI(g.store, r);
  }
  EXPECT_EQ(r.FSI.Sail1LuffTrack, "CABLE_FORESTAY");
  EXPECT_EQ(r.FSI.Sail1ClewTrack, "");
  EXPECT_EQ(r.FSI.Sail2LuffTrack, "MAST");
  EXPECT_EQ(r.FSI.Sail2ClewTrack, "BOOM");
  EXPECT_EQ(r.FSI.FSIWindowPosLeft, 0);
  EXPECT_EQ(r.FSI.FSIWindowPosTop, 0);
  EXPECT_EQ(r.FSI.FSIWindowPosWidth, 600);
  EXPECT_EQ(r.FSI.FSIWindowPosHeight, 500);
  EXPECT_FLOAT_EQ(r.FSI.AirDensity, 1.205f);
  EXPECT_EQ(r.FSI.ShapeStripesPos, "0.000 0.125 0.250 0.500 0.750");
  EXPECT_EQ(r.FSI.FSIVersionQFSI, 1);
  EXPECT_EQ(r.FSI.FSIResultsSaveDialogColumnToSort, -1);
  {
    GroupStore g("ZFSI");
    LoadZFSI(g.store, r);
  }
  EXPECT_EQ(r.ZFSI.DBODBC, "zfsiserver");
  EXPECT_EQ(r.ZFSI.DBUserID, "zfsi");
  EXPECT_EQ(r.ZFSI.DBCatalog, "zfsidb");
  EXPECT_EQ(r.ZFSI.TCPHost, "127.0.0.1");
  EXPECT_EQ(r.ZFSI.TCPPort, "61291");
  {
    GroupStore g("FormRig");
    // The three loads read the same group. LoadFormRig does not cover the two indices, whose keys
    // are in separate tables, so each index needs its own call.
    LoadFormRig(g.store, r);
    LoadFormRigCFDExportConfigEnCours(g.store, r);
    LoadFormRigConfigColonnesFSISailDataId(g.store, r);
  }
  EXPECT_EQ(r.FormRig.RightPanelWidth, 460);
  EXPECT_EQ(r.FormRig.CFDExportConfigEnCours, -1);
  EXPECT_EQ(r.FormRig.ConfigColonnesFSISailDataId, -1);
  {
    GroupStore g("UMWVS");
    LoadUMWVS(g.store, r);
  }
  EXPECT_EQ(r.UMWVS.Tack, -1);
}

TEST(FsiRigKeys, OldWindowKeysGiveTheNewOnesTheirDefaults) {
  struct Case {
    const char* name;
    bool oldStored;
    bool newStored;
    int32_t expected;
  } cases[] = {
      {"only the old key", true, false, 800},
      {"the new key wins", true, true, 640},
      {"neither", false, false, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case keeps the keys of one case out of the next. With only the old
    // width stored, 800 replaces the built-in default of 600; a stored new width of 640 hides it.
    GroupStore g("FSI");
    if (c.oldStored) g.store.WriteInteger("SinvelWindowPosWidth", "Value", 800);
    if (c.newStored) g.store.WriteInteger("FSIWindowPosWidth", "Value", 640);
    t_configRecord r;
    LoadFSI(g.store, r);
    EXPECT_EQ(r.FSI.FSIWindowPosWidth, c.expected);
  }

  // A file of an older version keeps its whole placement.
  GroupStore g("FSI");
  // The four numbers differ from the built-in defaults 0, 0, 600 and 500, so a value that was not
  // carried over shows.
  g.store.WriteInteger("SinvelWindowPosLeft", "Value", 10);
  g.store.WriteInteger("SinvelWindowPosTop", "Value", 20);
  g.store.WriteInteger("SinvelWindowPosWidth", "Value", 700);
  g.store.WriteInteger("SinvelWindowPosHeight", "Value", 400);
  t_configRecord r;
  LoadFSI(g.store, r);
  EXPECT_EQ(r.FSI.FSIWindowPosLeft, 10);
  EXPECT_EQ(r.FSI.FSIWindowPosTop, 20);
  EXPECT_EQ(r.FSI.FSIWindowPosWidth, 700);
  EXPECT_EQ(r.FSI.FSIWindowPosHeight, 400);
}

TEST(FsiRigKeys, OldSolverVersionBecomesTheQfsiDefault) {
  GroupStore g("FSI");
  // The old version 3 goes to FSIVersionQFSI alone; EF and Qel stay at their default 1.
  g.store.WriteInteger("FSIVersion", "Value", 3);
  t_configRecord r;
  LoadFSI(g.store, r);
  EXPECT_EQ(r.FSI.FSIVersionQFSI, 3);
  EXPECT_EQ(r.FSI.FSIVersionEF, 1);
  EXPECT_EQ(r.FSI.FSIVersionQel, 1);

  // FSIVersion is still 3 in the store, so the 5 shows that FSIVersionK goes before it once it is
  // present.
  g.store.WriteInteger("FSIVersionK", "Value", 5);
  LoadFSI(g.store, r);
  EXPECT_EQ(r.FSI.FSIVersionQFSI, 5);
}

TEST(FsiRigKeys, SavingWritesTheOldVersionKeyFromEfAndNoOldWindowKey) {
  t_configRecord r;
  // Three different versions tell which field each key was written from: 2 goes to FSIVersionK, 4
  // to FSIVersionE and 6 to FSIVersionI.
  r.FSI.FSIVersionQFSI = 2;
  r.FSI.FSIVersionEF = 4;
  r.FSI.FSIVersionQel = 6;
  r.FSI.FSIWindowPosWidth = 900;
  GroupStore g("FSI");
  SaveFSI(g.store, r);
  // The old key is written from EF, though loading uses it for QFSI. The save therefore has to
  // write FSIVersionK too, or QFSI would come back as 4 instead of 2.
  EXPECT_EQ(g.store.ReadInteger("FSIVersion", "Value", 0), 4);
  EXPECT_EQ(g.store.ReadInteger("FSIVersionK", "Value", 0), 2);
  EXPECT_EQ(g.store.ReadInteger("FSIVersionE", "Value", 0), 4);
  EXPECT_EQ(g.store.ReadInteger("FSIVersionI", "Value", 0), 6);
  // The old window keys are read but not written, so a saved group holds its placement under the
  // new names alone.
  for (const char* old : {"SinvelWindowPosLeft", "SinvelWindowPosTop", "SinvelWindowPosWidth", "SinvelWindowPosHeight"})
    EXPECT_FALSE(g.store.KeyExists(old)) << old;

  // Loading back takes the new keys, not the written old one.
  t_configRecord back;
  LoadFSI(g.store, back);
  EXPECT_EQ(back.FSI.FSIVersionQFSI, 2);
  EXPECT_EQ(back.FSI.FSIWindowPosWidth, 900);
}

TEST(FsiRigKeys, StoredFormOfTheKeys) {
  t_configRecord r;
  GroupStore g("FSI");
  LoadFSI(g.store, r);
  SaveFSI(g.store, r);
  std::string xml = CompactXml(g.store);
  // 1.205 is stored in millionths as 1205000. The pattern also requires AirDensity to be the first
  // value of DefaultParams.
  EXPECT_NE(xml.find("<Key Name=\"DefaultParams\"><Value Name=\"AirDensity\" Val=\"1205000\"/>"), std::string::npos)
      << xml;
  // The closing tag right after the value requires the key to hold nothing else.
  EXPECT_NE(xml.find("<Key Name=\"GenoaLuffTrack\"><Value Name=\"Value\" Val=\"CABLE_FORESTAY\"/></Key>"),
            std::string::npos);
  EXPECT_NE(xml.find("<Key Name=\"FSIVersionK\"><Value Name=\"Value\" Val=\"1\"/></Key>"), std::string::npos);
}

TEST(FsiRigKeys, ACfdConfigurationStoredWithOnlyItsNameGetsTheDefaults) {
  t_KwoXMLIniFile store("unused.xml");
  // Creates the key of one configuration and writes nothing in it, so the loader, which reads from
  // the open key, finds a name without values. Backslashes separate the levels; the space in the
  // last one belongs to the name.
  store.OpenKey("Software\\qlm\\Trimora2KViewer\\FormRig\\CFDExportConfig\\Light air", true);
  t_configCFDExport config;
  LoadCFDExportConfig(store, config);
  EXPECT_EQ(config.VizadMeshNbSections, 50);
  EXPECT_EQ(config.VizadMeshNbPtsPerSection, 50);
  EXPECT_TRUE(config.CloseMeshExtremities);
  EXPECT_TRUE(config.RemoveHeel);
  EXPECT_EQ(config.CFDSolutionIndex, -1);
  EXPECT_FALSE(config.ApplyLeewayToMesh);
  EXPECT_EQ(config.nom, "");  // the list reader names it
}

TEST(FsiRigKeys, BadInputIsTheStoresBusiness) {
  GroupStore g("FSI");
  g.store.WriteString("FSIWindowPosWidth", "Value", "wide");  // not an integer: the XML store gives -1
  g.store.WriteString("NonLinearFabric", "Value", "maybe");
  g.store.WriteInteger("NotAKey", "Value", 12);
  t_configRecord r;
  ASSERT_NO_THROW(LoadFSI(g.store, r));
  // The default is 600, so -1 shows that an unreadable number is not treated as a missing key.
  EXPECT_EQ(r.FSI.FSIWindowPosWidth, -1);
  // The result for a text that is no boolean is not fixed here; the loader only has to agree with
  // ReadBool given the default true.
  EXPECT_EQ(r.FSI.NonLinearFabric, g.store.ReadBool("NonLinearFabric", "Value", true));

  // Saved to a new store, since g itself contains NotAKey.
  GroupStore out("FSI");
  SaveFSI(out.store, r);
  EXPECT_FALSE(out.store.KeyExists("NotAKey"));
}
