/*
 * Tests the complete load and save of the settings through t_configTrimora2004, in an XML file and
 * in the registry. Most tests either put single values into a store and load them, or load the
 * defaults, change the record, save it and look at what was stored or comes back. The load and
 * save helpers use a new configuration object for each call, so a value can pass from a save to a
 * load only through the store. Besides plain round trips, the tests fix the rules for lists,
 * default paths, display flags and their backup, window layouts and errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/settings_keys_fsi_rig.h"
#include "config/settings_keys_paths.h"
#include "config/settings_keys_view.h"
#include "config/settings_path_defaults.h"
#include "platform/string_list.h"
#include "platform/system_folders.h"
#include "settings_files_fixture.h"

using namespace settings_test;

namespace {

// Gives the flags as one character each, in index order, the same form as the stored
// CheckBoxesFlags text, so both can be compared directly.
std::string FlagsText(const t_configVisu& p_visu) {
  std::string text;
  for (bool flag : p_visu.configFlags) text += flag ? '1' : '0';
  return text;
}

class SettingsLoadSaveTest : public SettingsFilesTest {
protected:
  // The viewer flag selects the flavour of the program, which decides the default display
  // configurations; most tests use the viewer's.
  t_configRecord LoadFile(const std::string& p_file, bool p_viewer = true) {
    t_configTrimora2004 config;
    config.LoadConfigTrimora2004(kBase, true, p_file, p_viewer);
    return config.f_config;
  }
  // The second argument false selects the registry, so no file name is needed.
  t_configRecord LoadRegistry() {
    t_configTrimora2004 config;
    config.LoadConfigTrimora2004(kBase, false, "", true);
    return config.f_config;
  }
  // Loads a file that no test here writes, so the record is made of defaults alone. Like other
  // loads it may create the default temporary folder.
  t_configRecord Defaults() { return LoadFile(folder / "none.xml"); }
  void SaveFile(const t_configRecord& p_record, const std::string& p_file) {
    t_configTrimora2004 config;
    config.f_config = p_record;
    config.SaveConfigTrimora2004(kBase, true, p_file, "20251201");
  }
  void SaveRegistry(const t_configRecord& p_record) {
    t_configTrimora2004 config;
    config.f_config = p_record;
    config.SaveConfigTrimora2004(kBase, false, "", "20251201");
  }
  // The names of the values of a registry key, in their order.
  static std::vector<std::string> RegistryValueNames(const std::string& p_key) {
    t_KwoRegistryIniFile store("");
    TStringList names;
    // Opened without creating, so asking for a missing key gives an empty list and leaves the
    // registry as it was.
    if (store.OpenKey(kBase + p_key, false)) store.GetValueNames(names);
    return names.Lines();
  }
  static bool RegistryKeyExists(const std::string& p_key) {
    t_KwoRegistryIniFile store("");
    return store.KeyExists(kBase + p_key);
  }
};

TEST_F(SettingsLoadSaveTest, EmptyStoreGivesTheDefaultPresetsAndEmptyLists) {
  t_configRecord r = Defaults();

  const t_configRecord_StringSail2D& sail = r.StringSail2D;
  EXPECT_EQ(sail.DefaultSettings.Name, "Default");
  ASSERT_EQ(sail.LoopSettingsArray.size(), 2u);
  struct {
    const char* name;
    int32_t mode;
  } loops[] = {{"Panel by panel", 0}, {"One piece", 1}};
  // The two loop presets differ in name and mode; the flags checked below are the same in both.
  for (size_t i = 0; i < 2; ++i) {
    const t_loopSettings& loop = sail.LoopSettingsArray[i];
    EXPECT_EQ(loop.Name, loops[i].name);
    EXPECT_EQ(loop.LoopMode, loops[i].mode);
    EXPECT_TRUE(loop.AddPathStartAndEndExtensions);
    EXPECT_FALSE(loop.PathLimitsOnBottomEdge);
    EXPECT_FALSE(loop.OptimizeSavedPath);
  }
  // The presets in the list must equal the two separate mode settings of the record, whole
  // structures and not just names.
  EXPECT_EQ(sail.LoopSettingsArray[0], sail.LoopModePanelByPanelSettings);
  EXPECT_EQ(sail.LoopSettingsArray[1], sail.LoopModeOnePieceSettings);

  ASSERT_EQ(sail.AddScrimGroupSettingsArray.size(), 1u);
  EXPECT_EQ(sail.AddScrimGroupSettingsArray[0],
            (t_AddScrimGroupSettings{"default-horizontal", 0.15f, 0.15f, 0, 1000, 1000, 0}));
  ASSERT_EQ(sail.AddBattenGroupSettingsArray.size(), 1u);
  EXPECT_EQ(sail.AddBattenGroupSettingsArray[0],
            (t_AddBattenGroupSettings{"default", 5, 0.1f, 0.5f, 0.01f, 0.005f, true, true}));

  // Each text holds the first 30 of the 40 flags; the comparison adds ten zeros for the rest.
  const std::vector<std::pair<std::string, std::string>> visu = {
      {"Final", "110010000000011111000111101011"},
      {"Mould", "101010001100000000000111101010"},
      {"Skeleton", "101010001000000000000111101010"},
      {"Selected sail", "010010000000011111000110000011"},
  };
  ASSERT_EQ(r.confVisu.configArray.size(), visu.size());
  for (size_t i = 0; i < visu.size(); ++i) {
    EXPECT_EQ(r.confVisu.configArray[i].nom, visu[i].first);
    // Flags 30 to 39 are off in these presets. That differs from a short text read from a store,
    // where loading switches flag 36 on.
    EXPECT_EQ(FlagsText(r.confVisu.configArray[i]), visu[i].second + std::string(10, '0'));
  }
  EXPECT_EQ(r.confVisu.visuConfigEnCours, -1);

  EXPECT_TRUE(r.PanelExportConfigArray.empty());
  EXPECT_TRUE(r.View3D.viewPointsArray.empty());
  EXPECT_TRUE(r.FabrikSheet.configArray.empty());
  EXPECT_TRUE(r.FormRig.CFDExportConfigArray.empty());
  EXPECT_TRUE(r.FormRig.ListeConfigColonnesFSISailDataRecord.empty());
  EXPECT_TRUE(r.ExcelSettings.Settings.empty());
  EXPECT_TRUE(r.ExcelSettings.VariableNames.empty());
  EXPECT_TRUE(r.listConfWindows.empty());
  EXPECT_TRUE(r.Recent.RecentTrdFiles.empty());
  EXPECT_TRUE(r.Recent.RecentDesFiles.empty());
  EXPECT_TRUE(r.Recent.RecentProjectFolders.empty());
  EXPECT_EQ(r.PanelExportConfigPanelExportEnCours, -1);
  EXPECT_EQ(r.FSI.FSIWindowPosWidth, 600);
  EXPECT_TRUE(r.Paths.UseProjectLibraryFiles);
  EXPECT_FALSE(r.View3D.TdxInputDLLRegistered);
}

TEST_F(SettingsLoadSaveTest, OtherFlavourHasItsOwnDisplayConfigurations) {
  // False selects the other flavour, with five configurations instead of four and its own flags
  // for those it adds.
  t_configRecord r = LoadFile(folder / "none.xml", false);
  std::vector<std::string> names;
  for (const t_configVisu& v : r.confVisu.configArray) names.push_back(v.nom);
  EXPECT_EQ(names, (std::vector<std::string>{"Final", "Mesh", "Mould", "Panel check", "Skeleton"}));
  EXPECT_EQ(FlagsText(r.confVisu.configArray[1]).substr(0, 30), "101100001000000100000001100010");
  EXPECT_EQ(r.Paths.TempFolder, DossierCacheUtilisateur() + "/Temp/");
  // Loading does more than name the folder: it must exist afterwards, in this flavour as in the
  // viewer.
  EXPECT_TRUE(DossierExiste(r.Paths.TempFolder));
}

TEST_F(SettingsLoadSaveTest, EmptyPathsTakeDefaultsInTheUserDataFolder) {
  const std::string p = DossierDonneesUtilisateur() + "/";
  t_configRecord r = Defaults();
  EXPECT_EQ(r.Paths.MaterialsFile, p + "Elements/Materials.csv");
  EXPECT_EQ(r.Paths.ProductionDetailsTemplatesFile, p + "Elements/ProdDetailsTemplate.kvt");
  EXPECT_EQ(r.Paths.ProjectsPath, p + "Projects/");
  EXPECT_EQ(r.Paths.SeamsLayoutPath, p + "Layouts/Panels/");
  EXPECT_EQ(r.Paths.ExportedFilesPath, p + "Output/");
  // The temporary folder lies below the user's cache folder, unlike the other defaults here, which
  // lie below the data folder.
  EXPECT_EQ(r.Paths.TempFolder, DossierCacheUtilisateur() + "/Temp/");
  EXPECT_TRUE(DossierExiste(r.Paths.TempFolder));
  EXPECT_EQ(r.Paths.ExportPath, "");
}

TEST_F(SettingsLoadSaveTest, StoredPathsAndTheInstallationFolderWin) {
  const std::string file = folder / "cnf.xml";
  std::string temp = folder / "mytemp";
  // The folder has to exist before the load, since a stored temporary folder that is missing gets
  // replaced by the default.
  std::filesystem::create_directories(temp);
  StoreValue(file, "StarterPack", "Path", "Install", "/srv/trimora");
  StoreValue(file, "Path", "ConfigFiles", "Materials", "/data/lib/Mat.csv");
  StoreValue(file, "Path", "Folders", "TempFolder", temp);
  StoreValue(file, "Path", "Folders", "Export", "/exports");

  t_configRecord r = LoadFile(file);
  EXPECT_EQ(r.Paths.MaterialsFile, "/data/lib/Mat.csv");
  // This path is not stored. Its default takes the folder of the stored materials file,
  // /data/lib/, and not the installation folder.
  EXPECT_EQ(r.Paths.ProductionDetailsTemplatesFile, "/data/lib/ProdDetailsTemplate.kvt");
  // With an installation folder stored, the default project path starts there instead of in the
  // user's data folder.
  EXPECT_EQ(r.Paths.ProjectsPath, "/srv/trimora/Projects/");
  // Stored without a final slash, the folder gets one on loading; the export path below is treated
  // alike.
  EXPECT_EQ(r.Paths.TempFolder, temp + "/");
  EXPECT_EQ(r.Paths.ExportPath, "/exports/");

  // This folder was never created, so the load falls back to the default in the cache folder.
  StoreValue(file, "Path", "Folders", "TempFolder", folder / "gone");
  EXPECT_EQ(LoadFile(file).Paths.TempFolder, DossierCacheUtilisateur() + "/Temp/");
}

TEST_F(SettingsLoadSaveTest, PanelEditorIsLookedForBesideTheSuite) {
  // The part of the path before the suite's name is kept: /opt/ is followed by the editor's own
  // folder and program.
  EXPECT_EQ(DefaultPanelEditor("/opt/Trimora-Viewer/bin/"), "/opt/Sordi2000/Sordi2000.exe");
  // The name occurs twice in a row here and the path is cut at the first one; cutting at the
  // second would leave /home/u/Trimora.
  EXPECT_EQ(DefaultPanelEditor("/home/u/TrimoraTrimora/"), "/home/u/Sordi2000/Sordi2000.exe");
  // The search respects case, so the lower-case folder does not match and a relative path results.
  EXPECT_EQ(DefaultPanelEditor("/opt/trimora/bin/"), "Sordi2000/Sordi2000.exe");

  SetDossierProgramme("/opt/Trimora-Viewer/bin/");
  EXPECT_EQ(Defaults().Paths.PanelEditor, "/opt/Sordi2000/Sordi2000.exe");
  // The program folder is set outside the configuration object, so it has to be put back. The load
  // then gives the relative path of a folder without a match.
  SetDossierProgramme(ProgramFolder());
  EXPECT_EQ(Defaults().Paths.PanelEditor, "Sordi2000/Sordi2000.exe");
}

// Two elements in every list, named in sorted order so that the registry's order of
// sub-keys keeps them.
t_configRecord WithTwoOfEverything(t_configRecord r) {
  // A store without content: the readers called with it below fill each new element with defaults,
  // and a few fields are then changed.
  t_KwoXMLIniFile nothing("");
  // These four lists have default entries, which must go so that exactly two elements remain in
  // each. The others are empty after loading the defaults.
  r.StringSail2D.LoopSettingsArray.clear();
  r.StringSail2D.AddScrimGroupSettingsArray.clear();
  r.StringSail2D.AddBattenGroupSettingsArray.clear();
  r.confVisu.configArray.clear();
  for (const char* name : {"Alpha", "Beta"}) {
    t_configPanelExport preset;
    ReadPanelExportConfig(nothing, name, preset, false);
    // Values that depend on the first letter tell the two elements apart, so swapped or doubled
    // elements are noticed and not just a wrong count.
    preset.NumberHeight = name[0] == 'A' ? 0.125f : 0.25f;
    r.PanelExportConfigArray.push_back(preset);

    t_visuViewPoint point;
    point.nom = name;
    point.viewPoint.modeProjection = MPOrtho;
    // Reals are stored in millionths, so test values should have at most six decimals; a finer one
    // would not come back equal.
    point.viewPoint.posOeil = {1.5f, -2.25f, name[0] == 'A' ? 3.0f : 4.0f};
    point.viewPoint.largeurChampOrtho = 12.5f;
    r.View3D.viewPointsArray.push_back(point);

    t_loopSettings loop = r.StringSail2D.LoopModeOnePieceSettings;
    loop.Name = name;
    loop.TableLength = name[0] == 'A' ? 11 : 12;
    r.StringSail2D.LoopSettingsArray.push_back(loop);
    t_AddScrimGroupSettings scrim{name, 0.2f, 0.1f, 0.5f, 1000, 1000, 1};
    r.StringSail2D.AddScrimGroupSettingsArray.push_back(scrim);
    t_AddBattenGroupSettings batten{name, 3, 0.125f, 0.375f, 0.02f, 0.004f, false, true};
    r.StringSail2D.AddBattenGroupSettingsArray.push_back(batten);

    t_configFabrikSheet sheet;
    LoadConfigFabrikSheet(nothing, name, sheet);
    sheet.DesignerName = std::string("designer ") + name;
    sheet.ColorMode = 1;
    r.FabrikSheet.configArray.push_back(sheet);

    t_configCFDExport cfd;
    LoadCFDExportConfig(nothing, cfd);
    // This reader takes no name, so the name is set by hand after it; the window layout below
    // needs the same.
    cfd.nom = name;
    cfd.EmailRecipient = std::string(name) + "@loft.example";
    r.FormRig.CFDExportConfigArray.push_back(cfd);

    t_configColonnesFSISailDataRecord columns{name, "1;2", "255;0", "Lift;Drag", "3"};
    r.FormRig.ListeConfigColonnesFSISailDataRecord.push_back(columns);

    r.ExcelSettings.Settings.push_back(
        t_ExcelSetting{name, std::string("/t/") + name + ".xlsx", 2, {"Luff", "Leech"}, {"B2", "B3"}});

    t_confWindows layout;
    ReadConfWindows(nothing, layout);
    layout.nom = name;
    layout.confFormCoupe.width = name[0] == 'A' ? 640 : 800;
    r.listConfWindows.push_back(layout);

    t_configVisu visu;
    visu.nom = name;
    // Alpha has flags 0, 3, 6 and so on, Beta exactly the others, so each flag is on in one of
    // them and off in the other. A shifted or lost flag cannot go unnoticed.
    for (size_t i = 0; i < kConfigVisuFlagCount; ++i) visu.configFlags[i] = (i % 3 == 0) != (name[0] == 'B');
    r.confVisu.configArray.push_back(visu);
  }
  r.Recent.RecentTrdFiles = {"/p/a.trd", "/p/b.trd"};
  r.Recent.RecentDesFiles = {"/p/a.des", "/p/b.des"};
  r.Recent.RecentProjectFolders = {"/p/one/", "/p/two/"};
  r.ExcelSettings.VariableNames = {"Area", "Mass"};
  r.ExcelSettings.ExcelFields = {"C4", "C5"};
  // The current indexes point at existing elements, some at 0 and some at 1, so neither a default
  // of -1 nor a fixed value would pass.
  r.PanelExportConfigPanelExportEnCours = 1;
  r.FabrikSheet.FabrikSheetConfigEnCours = 0;
  r.FormRig.CFDExportConfigEnCours = 1;
  r.FormRig.ConfigColonnesFSISailDataId = 0;
  r.confVisu.visuConfigEnCours = 1;
  return r;
}

TEST_F(SettingsLoadSaveTest, SaveThenLoadGivesTheSameRecordInBothStores) {
  const t_configRecord defaults = Defaults();
  const t_configRecord full = WithTwoOfEverything(defaults);
  ASSERT_EQ(full.PanelExportConfigArray.size(), 2u);
  ASSERT_EQ(full.confVisu.configArray.size(), 2u);

  // The second pass saves over the first in the same stores. Equality therefore also shows that
  // old list elements, such as the loop preset One piece, are gone after a save.
  for (const t_configRecord* record : {&defaults, &full}) {
    t_configRecord expected = *record;
    expected.FabrikSheet.RegistrySaveValid = true;  // always saved as true
    SaveFile(*record, folder / "cnf.xml");
    t_configRecord back = LoadFile(folder / "cnf.xml");
    EXPECT_TRUE(back == expected) << DifferingGroups(back, expected);
    SaveRegistry(*record);
    back = LoadRegistry();
    // The registry lists sub-keys by name: the default loop modes and display
    // configurations come back sorted.
    if (record == &defaults) {
      // For example One piece comes before Panel by panel, and Selected sail before Skeleton. The
      // full record needs no sorting, as Alpha and Beta are already in order.
      auto byName = [](const auto& x, const auto& y) { return x.Name < y.Name; };
      std::sort(expected.StringSail2D.LoopSettingsArray.begin(), expected.StringSail2D.LoopSettingsArray.end(), byName);
      std::sort(expected.confVisu.configArray.begin(), expected.confVisu.configArray.end(),
                [](const t_configVisu& x, const t_configVisu& y) { return x.nom < y.nom; });
    }
    EXPECT_TRUE(back == expected) << DifferingGroups(back, expected);
  }
}

TEST_F(SettingsLoadSaveTest, ViewPointsKeepTheirProjectionModeWithinZeroAndOne) {
  const std::string file = folder / "cnf.xml";
  // Out of range on both sides: 7 is limited to 1, the ortho mode, and -3 in the next point to 0,
  // perspective.
  StoreValue(file, "View3D\\ViewPoints", "Far", "modeProjection", "7");
  StoreValue(file, "View3D\\ViewPoints", "Near", "modeProjection", "-3");
  // Stored in millionths, this is 2.5.
  StoreValue(file, "View3D\\ViewPoints", "Near", "posOeilX", "2500000");
  t_configRecord r = LoadFile(file);
  ASSERT_EQ(r.View3D.viewPointsArray.size(), 2u);
  EXPECT_EQ(r.View3D.viewPointsArray[0].nom, "Far");
  EXPECT_EQ(r.View3D.viewPointsArray[0].viewPoint.modeProjection, MPOrtho);
  EXPECT_EQ(r.View3D.viewPointsArray[1].viewPoint.modeProjection, MPPerspective);
  EXPECT_EQ(r.View3D.viewPointsArray[1].viewPoint.posOeil[0], 2.5f);
}

TEST_F(SettingsLoadSaveTest, ViewPointsNamedAlikeAreSavedOnceWithTheLaterValues) {
  t_configRecord r = Defaults();
  // Both points go to the same name in the store, so the second overwrites the first: one point
  // remains, with 2.0.
  for (float x : {1.0f, 2.0f}) {
    t_visuViewPoint point;
    point.nom = "Same";
    point.viewPoint.posOeil[0] = x;
    r.View3D.viewPointsArray.push_back(point);
  }
  SaveFile(r, folder / "cnf.xml");
  t_configRecord back = LoadFile(folder / "cnf.xml");
  ASSERT_EQ(back.View3D.viewPointsArray.size(), 1u);
  EXPECT_EQ(back.View3D.viewPointsArray[0].viewPoint.posOeil[0], 2.0f);
}

TEST_F(SettingsLoadSaveTest, RecentListsKeepTheFirstEntriesInStoreOrderAndAreRewrittenFromScratch) {
  const std::string file = folder / "cnf.xml";
  // Limits the lists to ten entries. Twelve are stored, from /p/11 down to /p/0, so /p/1 and /p/0
  // are left out.
  StoreValue(file, "Misc", "RecentFiles", "Number", "10");
  std::vector<std::string> expected;
  for (int i = 11; i >= 0; --i) {  // names in reverse: the order of the store counts, not the names
    StoreValue(file, "Recent\\RecentProjectFolders", "", "Folder" + std::to_string(i), "/p/" + std::to_string(i));
    if (expected.size() < 10) expected.push_back("/p/" + std::to_string(i));
  }
  t_configRecord r = LoadFile(file);
  EXPECT_EQ(r.Recent.RecentProjectFolders, expected);

  {
    t_KwoRegistryIniFile registry("");
    registry.OpenKey(kBase + "Recent\\RecentProjectFolders", true);
    // An extra value in the key. A save that only overwrote its own names would leave it behind,
    // and the check of the names would fail.
    registry.WriteString("", "Stale", "/old/");
  }
  SaveRegistry(r);
  std::vector<std::string> names;
  // Saving numbers the entries from 0 in list order under its own names; the names they were
  // loaded from are not kept.
  for (int i = 0; i < 10; ++i) names.push_back("ProjectFolder" + std::to_string(i));
  EXPECT_EQ(RegistryValueNames("Recent\\RecentProjectFolders"), names);
  EXPECT_EQ(RegistryValue("Recent\\RecentProjectFolders", "", "ProjectFolder0"), "/p/11");
}

TEST_F(SettingsLoadSaveTest, SpreadsheetSettingWithoutANameIsNotSaved) {
  t_configRecord r = Defaults();
  // The unnamed entry comes first, so the test also shows that skipping it does not stop the entry
  // after it from being saved.
  r.ExcelSettings.Settings = {t_ExcelSetting{"", "/t/lost.xlsx", 1, {}, {}},
                              t_ExcelSetting{"Kept", "/t/kept.xlsx", 1, {"Area"}, {"A1"}}};
  SaveFile(r, folder / "cnf.xml");
  t_configRecord back = LoadFile(folder / "cnf.xml");
  ASSERT_EQ(back.ExcelSettings.Settings.size(), 1u);
  EXPECT_EQ(back.ExcelSettings.Settings[0], r.ExcelSettings.Settings[1]);
}

TEST_F(SettingsLoadSaveTest, ShortDisplayFlagTextsAreCompletedAndTakenFromTheBackup) {
  const std::string file = folder / "cnf.xml";
  const std::string old = "1100100000000111110001111010";  // 28 flags, flag 17 on
  StoreValue(file, "VisuConfig", "Old", "CheckBoxesFlags", old);
  // Present in the main list only, with a full text. It is absent from the result, which shows
  // that the backup replaces the list and is not merged with it.
  StoreValue(file, "VisuConfig", "OnlyHere", "CheckBoxesFlags", std::string(40, '1'));
  StoreValue(file, "VisuConfigBackup1", "Old", "CheckBoxesFlags", old);
  StoreValue(file, "VisuConfigBackup1", "Full", "CheckBoxesFlags", std::string(40, '1'));

  t_configRecord r = LoadFile(file);
  // The short text of Old in the main list makes the load use the backup, which holds Old and
  // Full.
  ASSERT_EQ(r.confVisu.configArray.size(), 2u);
  EXPECT_EQ(r.confVisu.configArray[0].nom, "Old");
  //                    0         1         2         3
  //                    0123456789012345678901234567890123456789
  EXPECT_EQ(FlagsText(r.confVisu.configArray[0]), old + "110000001000");
  EXPECT_EQ(r.confVisu.configArray[1].nom, "Full");
  // Although its stored text has 40 ones, the configuration keeps only the first 30 flags; the
  // last ten take the newer defaults, with just flag 36 on.
  EXPECT_EQ(FlagsText(r.confVisu.configArray[1]), std::string(30, '1') + "0000001000");
}

TEST_F(SettingsLoadSaveTest, DisplayFlagTextsOfThirtyFlagsGetTheNewerFlagsOnly) {
  const std::string file = folder / "cnf.xml";
  const std::string thirty = "101010001100000000000111101011";
  // With 30 flags the text is kept whole and ten are added, of which only index 36 is on. No
  // backup is stored here, so the result comes from the main list.
  StoreValue(file, "VisuConfig", "Mine", "CheckBoxesFlags", thirty);
  // The index of the current configuration is a value of the list's key itself, beside the
  // configurations' sub-keys; it must not be taken for a configuration.
  StoreValue(file, "VisuConfig", "", "indexVisuConfEnCour", "0");
  t_configRecord r = LoadFile(file);
  ASSERT_EQ(r.confVisu.configArray.size(), 1u);
  EXPECT_EQ(FlagsText(r.confVisu.configArray[0]), thirty + "0000001000");
  EXPECT_EQ(r.confVisu.visuConfigEnCours, 0);
}

TEST_F(SettingsLoadSaveTest, FortyFlagsAreSavedAsFortyCharactersInBothLists) {
  t_configRecord r = Defaults();
  r.confVisu.configArray.resize(1);
  r.confVisu.configArray[0].nom = "All";
  // Flags on to the very end show that the saved text is not cut at an older, shorter length such
  // as 30.
  r.confVisu.configArray[0].configFlags.fill(true);
  SaveRegistry(r);
  EXPECT_EQ(RegistryValue("VisuConfig", "All", "CheckBoxesFlags"), std::string(40, '1'));
  EXPECT_EQ(RegistryValue("VisuConfigBackup1", "All", "CheckBoxesFlags"), std::string(40, '1'));

  // The backup keeps the configurations the list no longer has.
  r.confVisu.configArray[0].nom = "Other";
  // The second save drops All from the main list, which is rewritten to match the record, but only
  // adds to the backup.
  SaveRegistry(r);
  EXPECT_FALSE(RegistryKeyExists("VisuConfig\\All"));
  EXPECT_TRUE(RegistryKeyExists("VisuConfigBackup1\\All"));
}

TEST_F(SettingsLoadSaveTest, LayoutNamedForLoadingIsFoundWhateverItsCase) {
  const std::string file = folder / "cnf.xml";
  // Lower case here and a capital in the stored layout, so the lookup must ignore case.
  StoreValue(file, "Windows", "Misc", "loadConfigFrom", "night");
  StoreValue(file, "Windows", "Misc", "ResetPositions", "1");
  StoreValue(file, "WindowsConfigs\\Night", "confFormCoupe", "width", "777");
  t_configRecord r = LoadFile(file);
  // The values of the named layout have become the current window positions.
  EXPECT_EQ(r.confWindows.confFormCoupe.width, 777);
  // The request is used up by the load: the name is cleared and the reset flag stored above as 1
  // is off, so a later save does not carry them along.
  EXPECT_EQ(r.confWindows.loadConfigFrom, "");
  EXPECT_EQ(r.confWindows.saveConfigInto, "");
  EXPECT_FALSE(r.confWindows.reset);
  ASSERT_EQ(r.listConfWindows.size(), 1u);
  EXPECT_EQ(r.listConfWindows[0].nom, "Night");
}

TEST_F(SettingsLoadSaveTest, CurrentLayoutIsSavedIntoTheNamedLayoutAndDroppedLayoutsStay) {
  t_configRecord r = WithTwoOfEverything(Defaults());
  SaveRegistry(r);
  EXPECT_EQ(RegistryValue("WindowsConfigs\\Alpha", "confFormCoupe", "width"), "640");

  // Drops Alpha from the record. Unlike display configurations in their main list, a layout
  // missing from the record keeps its stored key, as the width 640 below shows.
  r.listConfWindows.erase(r.listConfWindows.begin());
  // Names a layout that is not in the list; the save has to create it from the current window
  // positions.
  r.confWindows.saveConfigInto = "Night";
  r.confWindows.confFormCoupe.width = 555;
  SaveRegistry(r);
  EXPECT_EQ(RegistryValue("WindowsConfigs\\Night", "confFormCoupe", "width"), "555");
  EXPECT_EQ(RegistryValue("WindowsConfigs\\Alpha", "confFormCoupe", "width"), "640");

  // Beta is also in the list, with width 800. The current layout must win over that entry, so 555
  // is expected.
  r.confWindows.saveConfigInto = "Beta";
  SaveRegistry(r);
  EXPECT_EQ(RegistryValue("WindowsConfigs\\Beta", "confFormCoupe", "width"), "555");
}

TEST_F(SettingsLoadSaveTest, HeaderRecordsTheMomentTheBuildAndTheCompiler) {
  SaveFile(Defaults(), folder / "cnf.xml");
  // Reads the file with a plain store, since these header values are looked up by key and not
  // through the loaded record.
  t_KwoXMLIniFile store(folder / "cnf.xml");
  int32_t found = -1;
  store.LoadData(found);
  store.OpenKey(kBase + "GeneralInformation", false);
  // The expected moment is a constant, so the test relies on a clock that has been set and not on
  // the running one.
  EXPECT_EQ(store.ReadString("ConfigurationFile", "SaveDate", ""), "20251211_140322");
  // The build text is the one SaveFile passes to the save.
  EXPECT_EQ(store.ReadString("SoftwareVersion", "CompilDate", ""), "20251201");
  EXPECT_EQ(store.ReadString("SoftwareVersion", "Platform", ""), "x32");
  // Built from the macros of the compiler that builds this test, so the test and the settings code
  // must be compiled with the same version.
  EXPECT_EQ(store.ReadString("SoftwareVersion", "CompilerVer", ""),
            std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__));
}

TEST_F(SettingsLoadSaveTest, StoreFailingInTheMiddleIsFreedAndTheErrorReachesTheCaller) {
  bool freed = false;
  // The factory captures the flag by reference and the store sets it when destroyed, so the flag
  // is declared first and must outlive both. This store fails on loading when the FSI part is
  // reached.
  SetRegistryStoreFactory([&] { return std::make_unique<FailingStore>(false, "\\FSI", &freed); });
  t_configTrimora2004 config;
  EXPECT_THROW(config.LoadConfigTrimora2004(kBase, false, "", true), ERegistryException);
  EXPECT_TRUE(freed);
  // A failed load is not undone: what was read before the error stays in the record, and the rest
  // keeps its initial values.
  EXPECT_EQ(config.f_config.Misc.RecentFilesNumber, 10);  // read before the failure
  EXPECT_EQ(config.f_config.FSI.FSIWindowPosWidth, 0);    // never reached

  // Cleared again, or the check after the save would pass on the flag left by the load.
  freed = false;
  // With true the store fails on writing, to show that saving also frees its store and lets the
  // error through.
  SetRegistryStoreFactory([&] { return std::make_unique<FailingStore>(true, "", &freed); });
  EXPECT_THROW(config.SaveConfigTrimora2004(kBase, false, "", ""), ERegistryException);
  EXPECT_TRUE(freed);
}

TEST_F(SettingsLoadSaveTest, SettingsFileThatIsNotXmlRaises) {
  std::string file = folder.write("cnf.xml", "this is not a settings file");
  t_configTrimora2004 config;
  // A missing file gives defaults, but an existing one that cannot be parsed raises, so the caller
  // learns of it and does not go on with defaults unawares.
  EXPECT_THROW(config.LoadConfigTrimora2004(kBase, true, file, true), EXmlParseError);
}

}  // namespace
