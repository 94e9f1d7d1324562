/*
 * Checks the path, fabrication sheet, Excel and material library settings, both as groups of
 * t_configRecord and as separate records stored under a name. groupes() drives the shared checks
 * for the groups, and small load and save functions with a fixed name give the named records the
 * same shape. The other tests write keys by hand to fix stored names, defaults and the rules by
 * which one key supplies the default of another. Such a default rests on a value already read, so
 * the order of keys within a load matters. BlackAndWhite and the installation folder go one way
 * only: they are read but not saved.
 */
#include <gtest/gtest.h>

#include "config/UnitKwoIniFile.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_keys_paths.h"
#include "key_table_checks.h"

using namespace key_table_checks;

namespace {

using R = t_configRecord;
using t_table = Table<R>;

// FabrikSheetConfigIndex stands apart from FabrikSheet, though both fill the same sub-record,
// because it has its own table, loader and saver.
const std::vector<KeyGroup<R>>& groupes() {
  static const std::vector<KeyGroup<R>> g = {
      {"Path", ClesPath, 38, LoadPath, SavePath},
      {"FabrikSheet", ClesFabrikSheet, 29, LoadFabrikSheet, SaveFabrikSheet},
      {"FabrikSheetConfigIndex", ClesFabrikSheetConfigIndex, 1, LoadFabrikSheetConfigIndex,
       SaveFabrikSheetConfigIndex},
      {"ExcelSettings", ClesExcelSettings, 1, LoadExcelSettings, SaveExcelSettings},
      {"FormMaterialLibrary", ClesFormMaterialLibrary, 11, LoadFormMaterialLibrary, SaveFormMaterialLibrary},
  };
  return g;
}

t_configFabrikSheet configurationChargee(t_KwoXMLIniFile& store, const std::string& nom) {
  t_configFabrikSheet c;
  LoadConfigFabrikSheet(store, nom, c);
  return c;
}

// Named records saved and loaded under one name.
void chargeConfiguration(t_KwoIniFile& store, t_configFabrikSheet& c) { LoadConfigFabrikSheet(store, "Loft", c); }
// SaveConfigFabrikSheet writes under the record's nom, which no key fills, so the name is set here
// on a copy. It must equal the name in chargeConfiguration, or the load would find nothing.
void sauveConfiguration(t_KwoIniFile& store, const t_configFabrikSheet& c) {
  t_configFabrikSheet nommee = c;
  nommee.nom = "Loft";
  SaveConfigFabrikSheet(store, nommee);
}
// The name here and the one in sauveExcel must stay the same for the load to find what was saved.
void chargeExcel(t_KwoIniFile& store, t_ExcelSetting& e) { LoadExcelSetting(store, "Order form", e); }
void sauveExcel(t_KwoIniFile& store, const t_ExcelSetting& e) {
  t_ExcelSetting nomme = e;
  nomme.nom = "Order form";
  SaveExcelSetting(store, nomme);
}

}  // namespace

TEST(PathKeys, EachGroupHasItsKeyCountAndNoKeyTwice) {
  for (const KeyGroup<R>& g : groupes()) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(g.table().size(), g.keys);
    ExpectNoDuplicateKeys(g.table());
  }
  EXPECT_EQ(ClesStarterPack().size(), 1u);
  // The named configuration: 50 fields and the old BlackAndWhite.
  EXPECT_EQ(ClesConfigFabrikSheet().size(), 51u);
  // One fewer than the keys: BlackAndWhite owns no field and merely gives ColorMode its default.
  EXPECT_EQ(OwnedFieldCount(ClesConfigFabrikSheet()), 50u);
  ExpectNoDuplicateKeys(ClesConfigFabrikSheet());
  EXPECT_EQ(ClesExcelSetting().size(), 2u);
}

TEST(PathKeys, EveryKeyFillsItsOwnFieldOfItsGroup) {
  for (const KeyGroup<R>& g : groupes()) {
    SCOPED_TRACE(g.name);
    ExpectEachKeyFillsItsOwnField(g.table());
    ExpectEachKeyMovesOnlyItsField(g.table(), g.load, g.save);
  }
  ExpectEachKeyFillsItsOwnField(ClesConfigFabrikSheet());
  ExpectEachKeyMovesOnlyItsField(ClesConfigFabrikSheet(), chargeConfiguration, sauveConfiguration);
  ExpectEachKeyFillsItsOwnField(ClesExcelSetting());
  ExpectEachKeyMovesOnlyItsField(ClesExcelSetting(), chargeExcel, sauveExcel);

  // Besides the keyed fields, a sub-record holds only the fields no key fills.
  EXPECT_EQ(FieldCount<t_configRecord_Paths>(), OwnedFieldCount(ClesPath()) + 2);
  EXPECT_EQ(FieldCount<t_configRecord_FabrikSheet>(),
            OwnedFieldCount(ClesFabrikSheet()) + OwnedFieldCount(ClesFabrikSheetConfigIndex()) + 1);
  // The extra field is nom, which the loader sets from the name it is given.
  EXPECT_EQ(FieldCount<t_configFabrikSheet>(), OwnedFieldCount(ClesConfigFabrikSheet()) + 1);
  EXPECT_EQ(FieldCount<t_configRecord_FormMaterialLibrary>(), OwnedFieldCount(ClesFormMaterialLibrary()));

  R r;
  // Changes the keyed fields of the five groups in a single record. The two path fields tested
  // next have no key and must keep their initial values; they are the 2 in the Paths count above.
  for (const KeyGroup<R>& g : groupes()) ChangeEveryField(r, g.table());
  r.FabrikSheet.RegistrySaveValid = true;  // the one key a plain round trip leaves out
  EXPECT_TRUE(r.Paths.LastExportedPDFReportFile.empty());
  EXPECT_FALSE(r.Paths.UseProjectLibraryFiles);
  // Resetting the four sub-records that the groups fill must give a fresh record again, so a key
  // that wrote anywhere else fails the last comparison.
  r.Paths = {};
  r.FabrikSheet = {};
  r.ExcelSettings = {};
  r.FormMaterialLibrary = {};
  EXPECT_TRUE(r == R{});
}

TEST(PathKeys, SaveThenLoadGivesBackEveryField) {
  for (const KeyGroup<R>& g : groupes()) {
    SCOPED_TRACE(g.name);
    ExpectRoundTrip(g.table(), g.load, SaveUnderGroupKey(g));
  }

  t_KwoXMLIniFile store("unused.xml");
  t_configFabrikSheet config;
  ChangeEveryField(config, ClesConfigFabrikSheet());
  config.nom = "Loft";
  SaveConfigFabrikSheet(store, config);
  // The comparison with the saved record covers nom as well, so the name has to come back along
  // with the keyed fields.
  t_configFabrikSheet lue = configurationChargee(store, "Loft");
  EXPECT_EQ(lue, config);

  t_ExcelSetting excel;
  ChangeEveryField(excel, ClesExcelSetting());
  excel.nom = "Order form";
  SaveExcelSetting(store, excel);
  EXPECT_EQ(store.ReadInteger("Order form\\Software", "val", 0), 7);  // 0 moved by 7
  t_ExcelSetting excelLu;
  LoadExcelSetting(store, "Order form", excelLu);
  EXPECT_EQ(excelLu, excel);
}

TEST(PathKeys, KeysKeepTheirStoredNames) {
  t_KwoXMLIniFile store("unused.xml");
  R r;
  // Stored names differ from field names: PanelEditor lies in section Editeur under Sordi2000. A
  // renamed field must leave them alone, or settings already stored would no longer be found.
  r.Paths.PanelEditor = "/opt/editor";
  r.Paths.QzXMLFile = "/scans/a.xml";
  r.Paths.QzPictureFile = "/scans/a.jpg";
  SavePath(store, r);
  EXPECT_EQ(store.ReadString("Editeur", "Sordi2000", ""), "/opt/editor");
  EXPECT_EQ(store.ReadString("VeloscanInterface", "XMLFile", ""), "/scans/a.xml");
  EXPECT_EQ(store.ReadString("VeloscanInterface", "PictureFile", ""), "/scans/a.jpg");

  // The index lies beside the named configurations.
  r.FabrikSheet.FabrikSheetConfigEnCours = 2;
  // The index saver writes relative to the open key, so FabrikSheet is opened first and closed
  // again before the full path below is opened.
  ASSERT_TRUE(store.OpenKey("FabrikSheet", true));
  SaveFabrikSheetConfigIndex(store, r);
  store.CloseKey();
  // Opens without creating, so the assertion also shows that the save made the subkey.
  ASSERT_TRUE(store.OpenKey("FabrikSheet\\FabrikSheetConfig", false));
  EXPECT_EQ(store.ReadInteger("", "indexFabrikSheetConfEnCour", -1), 2);
}

TEST(PathKeys, EmptyStoreGivesTheDefaults) {
  R p = LoadedFromEmptyStore(LoadPath);
  EXPECT_TRUE(p.Paths == t_configRecord_Paths{});  // every path empty until the first-run defaults

  R f = LoadedFromEmptyStore(LoadFabrikSheet);
  EXPECT_FALSE(f.FabrikSheet.RegistrySaveValid);
  EXPECT_EQ(f.FabrikSheet.DesignersName, "");
  EXPECT_TRUE(f.FabrikSheet.OneLineForOnePatchGroup);
  EXPECT_TRUE(f.FabrikSheet.DisplayZoneID);
  EXPECT_TRUE(f.FabrikSheet.DrawZoneSeamWidth);
  EXPECT_TRUE(f.FabrikSheet.DispPatchMat);
  // The numbering defaults are derived: zone numbering is off in an empty store, which turns the
  // global numbers on and the zone numbers off.
  EXPECT_TRUE(f.FabrikSheet.PanelsNumbering_UseGlobalID);
  EXPECT_FALSE(f.FabrikSheet.PatchesNumbering_UseZoneID);
  EXPECT_EQ(LoadedFromEmptyStore(LoadFabrikSheetConfigIndex).FabrikSheet.FabrikSheetConfigEnCours, -1);

  t_KwoXMLIniFile store("unused.xml");
  // No record of this name exists, yet the load fills in the defaults and sets nom.
  t_configFabrikSheet c = configurationChargee(store, "Empty");
  EXPECT_EQ(c.nom, "Empty");
  EXPECT_EQ(c.DesignerName, "?");
  EXPECT_EQ(c.CompanyName, "?");
  EXPECT_EQ(c.LogoFilePath, "?");
  EXPECT_EQ(c.MeasurementSizeMinDefTetiere, "0.1");
  EXPECT_EQ(c.PenWidth, 3);
  EXPECT_EQ(c.PanelGeometryNbPointParPince, 5);
  EXPECT_EQ(c.MeasurementUnit, 1);
  EXPECT_EQ(c.CV_SailViewMode, 1);
  EXPECT_TRUE(c.PageDesigner2);
  EXPECT_FALSE(c.PageProdDetails);
  EXPECT_FALSE(c.DisplayZoneID);  // unlike the group's

  t_ExcelSetting e;
  LoadExcelSetting(store, "Empty", e);
  EXPECT_EQ(e.ExportFileFormat, -1);

  R m = LoadedFromEmptyStore(LoadFormMaterialLibrary);
  EXPECT_EQ(m.FormMaterialLibrary.ColSize_Fullname, -10);
  EXPECT_EQ(m.FormMaterialLibrary.ColSize_Archive, -10);
}

TEST(PathKeys, FolderDefaultsFollowTheValuesJustRead) {
  struct Cas {
    const char* materiaux;
    const char* dxfLogos;
  };
  // DXFLogosFolder defaults to the materials path up to and including its last separator, slash or
  // backslash. A bare file name has no separator and gives an empty folder.
  for (Cas c : {Cas{"/lib/Materials.csv", "/lib/"}, Cas{"C:\\Sails\\Elements\\Materials.csv", "C:\\Sails\\Elements\\"},
                Cas{"Materials.csv", ""}}) {
    t_KwoXMLIniFile store("unused.xml");
    store.WriteString("ConfigFiles", "Materials", c.materiaux);
    // FSIToolsFolder takes the export folder as its default, so Export has to be known by the time
    // FSITools is read.
    store.WriteString("Folders", "Export", "/x/");
    R r = LoadedFrom(store, LoadPath);
    EXPECT_EQ(r.Paths.DXFLogosFolder, c.dxfLogos) << c.materiaux;
    EXPECT_EQ(r.Paths.FSIToolsFolder, "/x/");
  }

  t_KwoXMLIniFile store("unused.xml");
  store.WriteString("ConfigFiles", "Materials", "/lib/Materials.csv");
  store.WriteString("Folders", "Export", "/x/");
  // Both folders are stored this time, so neither default applies. An empty DXFLogos counts as
  // stored and is not replaced by /lib/.
  store.WriteString("Folders", "FSITools", "/fsi/");
  store.WriteString("Folders", "DXFLogos", "");
  R r = LoadedFrom(store, LoadPath);
  EXPECT_EQ(r.Paths.FSIToolsFolder, "/fsi/");
  EXPECT_EQ(r.Paths.DXFLogosFolder, "");
}

TEST(PathKeys, ZoneNumberingGivesTheNumberingDefaults) {
  struct Cas {
    bool zones;
    bool globalAttendu;
  };
  // The global flags default to the opposite of the zone setting and the zone flags to the setting
  // itself: with true, the global ones are false and the zone ones true.
  for (Cas c : {Cas{true, false}, Cas{false, true}}) {
    SCOPED_TRACE(c.zones);
    t_KwoXMLIniFile store("unused.xml");
    store.WriteBool("UseZoneNumbering", "Value", c.zones);
    R r = LoadedFrom(store, LoadFabrikSheet);
    EXPECT_EQ(r.FabrikSheet.PanelsNumbering_UseGlobalID, c.globalAttendu);
    EXPECT_EQ(r.FabrikSheet.PatchesNumbering_UseGlobalID, c.globalAttendu);
    EXPECT_EQ(r.FabrikSheet.PanelsNumbering_UseZoneID, c.zones);
    EXPECT_EQ(r.FabrikSheet.PatchesNumbering_UseZoneID, c.zones);

    // A named record uses its name as section and the field as value name, where the group uses
    // the field as section and Value as value name. The rule for the defaults is the same in both.
    store.WriteBool("Loft", "UseZoneNumbering", c.zones);
    t_configFabrikSheet n = configurationChargee(store, "Loft");
    EXPECT_EQ(n.PanelsNumbering_UseGlobalID, c.globalAttendu);
    EXPECT_EQ(n.PatchesNumbering_UseGlobalID, c.globalAttendu);
    EXPECT_EQ(n.PanelsNumbering_UseZoneID, c.zones);
    EXPECT_EQ(n.PatchesNumbering_UseZoneID, c.zones);
  }

  // A stored numbering key wins over the default.
  t_KwoXMLIniFile store("unused.xml");
  store.WriteBool("UseZoneNumbering", "Value", true);
  // Zone numbering alone would make this flag false, so true can only come from the stored key.
  store.WriteBool("PanelsNumbering_UseGlobalID", "Value", true);
  EXPECT_TRUE(LoadedFrom(store, LoadFabrikSheet).FabrikSheet.PanelsNumbering_UseGlobalID);
}

TEST(PathKeys, OldBlackAndWhiteGivesTheColourModeDefault) {
  struct Cas {
    const char* noirEtBlanc;  // nullptr: absent
    const char* mode;         // nullptr: absent
    int32_t attendu;
  };
  // A stored 0 gives colour mode 1, while -1 or no key gives 0. A stored ColorMode goes before
  // either: 0 with 2 gives 2, and -1 with 1 gives 1.
  for (Cas c : {Cas{"0", nullptr, 1}, Cas{nullptr, nullptr, 0}, Cas{"-1", nullptr, 0}, Cas{"0", "2", 2},
                Cas{"-1", "1", 1}}) {
    t_KwoXMLIniFile store("unused.xml");
    if (c.noirEtBlanc) store.WriteString("Loft", "BlackAndWhite", c.noirEtBlanc);
    if (c.mode) store.WriteString("Loft", "ColorMode", c.mode);
    EXPECT_EQ(configurationChargee(store, "Loft").ColorMode, c.attendu)
        << (c.noirEtBlanc ? c.noirEtBlanc : "-") << " " << (c.mode ? c.mode : "-");
  }

  t_KwoXMLIniFile store("unused.xml");
  t_configFabrikSheet config;
  config.nom = "Loft";
  // The save leaves the old key out, so once ColorMode is stored nothing new is written for
  // BlackAndWhite to contradict it.
  SaveConfigFabrikSheet(store, config);
  EXPECT_EQ(store.ReadString("Loft", "BlackAndWhite", "absent"), "absent");
}

TEST(PathKeys, SavingMarksTheFabricationSheetGroupValid) {
  t_KwoXMLIniFile store("unused.xml");
  R r;
  r.FabrikSheet.RegistrySaveValid = false;
  // The saver writes true whatever the record holds, so a record with false comes back as true and
  // this key cannot take part in a plain round trip.
  SaveFabrikSheet(store, r);
  EXPECT_TRUE(store.ReadBool("RegistrySaveValid", "Value", false));
  EXPECT_TRUE(LoadedFrom(store, LoadFabrikSheet).FabrikSheet.RegistrySaveValid);
}

TEST(PathKeys, InstallationFolderIsReadButNeverWritten) {
  t_KwoXMLIniFile store("unused.xml");
  // Starts with a text of its own to show that a missing key empties the string and does not leave
  // it as it was.
  std::string dossier = "unchanged";
  LoadStarterPack(store, dossier);
  EXPECT_EQ(dossier, "");
  store.WriteString("Path", "Install", "/opt/trimora/");
  LoadStarterPack(store, dossier);
  EXPECT_EQ(dossier, "/opt/trimora/");

  t_KwoXMLIniFile vide("unused.xml");
  // Goes through the general SauverCles, so it is the key table that keeps the folder from being
  // written, not the lack of a saver.
  SauverCles(vide, std::string("/elsewhere/"), ClesStarterPack(), "StarterPack");
  EXPECT_EQ(vide.ReadString("Path", "Install", "absent"), "absent");
}
