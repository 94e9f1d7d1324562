/*
 * Runs the program-wide software object through its life: creation, loading, saving at exit and
 * discarding. A start reads a settings file, or the registry when no usable file is found, and
 * depending on the source also takes a monthly backup and cleans the temporary folder. Most tests
 * prepare files or registry values, call StartUp and then look at the settings, the folders, the
 * log and the recorded message boxes. The remaining ones cover units and decimals, group names,
 * and the events that the object forwards to handlers registered on the host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/string_list.h"
#include "settings_files_fixture.h"

namespace fs = std::filesystem;
using namespace settings_test;

namespace {

class SoftwareTest : public SettingsFilesTest {
protected:
  void TearDown() override {
    // The object is reached through a global pointer that outlives a test, so it has to go before
    // the base class tears down, or the next test would find it.
    DiscardTrimoraSoftware();  // without the exit save
    SettingsFilesTest::TearDown();
  }

  // The program's start-up.
  t_TrimoraSoftware& StartUp() {
    // CreateTrimoraSoftware keeps an instance that already exists, so without this discard a
    // second StartUp in one test would not behave like a new start. f_isViewer has to be set
    // before loading, because it decides which settings file is looked for.
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    TrimoraSoftware->f_isViewer = true;
    TrimoraSoftware->LoadConfiguration(kBase);
    return *TrimoraSoftware;
  }

  // The texts of the message boxes shown.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    // Other kinds of entry, such as the temporary window shown while saving, are left out, so a
    // count of messages covers real message boxes only.
    for (const RecordingDialogs::Entry& e : dialogs.entries())
      if (e.kind == RecordingDialogs::Kind::Message) texts.push_back(e.text);
    return texts;
  }

  std::string SettingsFolder() const { return folder / "config/trimora-viewer"; }
  std::string SettingsFile() const { return SettingsFolder() + "/cnfViewer.xml"; }
  std::string TempFolder() const { return folder / "cache/trimora-viewer/Temp"; }

  // The ".xmlbak" files below the test's folder, by name.
  std::vector<std::string> Backups() const {
    std::vector<std::string> names;
    // The search is recursive and starts at the test's root folder, so a backup written to an
    // unexpected place also turns up and breaks the exact list comparisons.
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
      if (entry.path().extension() == ".xmlbak") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  t_configRecord LoadFile(const std::string& p_file) {
    // A separate object reads the file, so the result shows what was written to it and not what
    // the running software still holds in memory.
    t_configTrimora2004 config;
    config.LoadConfigTrimora2004(kBase, true, p_file, true);
    return config.f_config;
  }

  static void StoreInRegistry(const std::string& p_group, const std::string& p_section, const std::string& p_ident,
                              const std::string& p_value) {
    t_KwoRegistryIniFile store("");
    // The group becomes part of the key's path below kBase, while section and name address the
    // value inside that key.
    store.OpenKey(kBase + p_group, true);
    store.WriteString(p_section, p_ident, p_value);
  }

  // The settings every setting takes when nothing is stored.
  t_configRecord Defaults() {
    // A local object is used so that the global instance under test is left alone. ReloadConfig is
    // the call that ignores stored values, as its own test shows with a stored number.
    t_TrimoraSoftware reference;
    reference.f_isViewer = true;
    reference.ReloadConfig(kBase);
    return reference.Config();
  }
};

TEST_F(SoftwareTest, StartsWithItsInitialStateAndUnsetHooks) {
  CreateTrimoraSoftware();
  ASSERT_NE(TrimoraSoftware, nullptr);
  const t_TrimoraSoftware& s = *TrimoraSoftware;
  EXPECT_EQ(s.f_userGroup, 0);
  EXPECT_EQ(s.f_registryPath, "");
  EXPECT_TRUE(s.f_saveSettingsOnExit);
  EXPECT_FALSE(s.f_isViewer);
  EXPECT_FALSE(s.f_isTrmScan);
  EXPECT_EQ(s.f_currentSailIndex, -1);
  EXPECT_FALSE(s.f_projectActive);
  EXPECT_FALSE(s.f_fsiSolverInSubfolder);
  EXPECT_TRUE(s.Config().Misc.QLMFileLoadingAllowed);  // the settings object's own defaults
  const t_hoteLogiciel& h = HoteLogiciel();
  EXPECT_FALSE(h.f_OnStatusText || h.f_OnElementPopup || h.f_OnViewMouseUp || h.f_OnAmbiguityPopup ||
               h.f_OnMainMessage || h.f_OnGetCurrentVoileSk || h.f_OnGetCurrentBoat ||
               h.f_OnGetCurrentGaugeParameters || h.f_OnViewKeyPress || h.f_OnSettingsApplied ||
               h.f_OnConfirmation || h.f_OnSailModified || h.f_OnViewActivate);
}

TEST_F(SoftwareTest, FlavourChoosesTheSettingsFile) {
  t_TrimoraSoftware s;
  EXPECT_EQ(s.UserSettingsFile(), SettingsFolder() + "/cnf.xml");
  // The flags are added one after the other on the same object, so the last check has both set and
  // shows that f_isViewer takes precedence over f_isTrmScan.
  s.f_isTrmScan = true;
  EXPECT_EQ(s.UserSettingsFile(), SettingsFolder() + "/cnfTrmScan.xml");
  s.f_isViewer = true;
  EXPECT_EQ(s.UserSettingsFile(), SettingsFolder() + "/cnfViewer.xml");
}

TEST_F(SoftwareTest, WithoutAnyFileTheRegistryIsReadAndTheSettingsFolderFileWrittenAtExit) {
  StoreInRegistry("Misc", "RecentFiles", "Number", "7");
  folder.write(TempFolder() + "/mesh.ele", "x");

  t_TrimoraSoftware& s = StartUp();
  EXPECT_EQ(s.Config().Misc.RecentFilesNumber, 7);
  // The path given to LoadConfiguration is remembered. The save at exit needs it, and is skipped
  // as long as it is empty.
  EXPECT_EQ(s.f_registryPath, kBase);
  EXPECT_TRUE(Backups().empty());
  EXPECT_TRUE(Exists(TempFolder() + "/mesh.ele"));  // no clean-up
  EXPECT_FALSE(Exists(SettingsFile()));

  // With the folder gone, the save at exit has to create it again before it can write the file.
  fs::remove_all(SettingsFolder());
  FinishTrimoraSoftware();
  EXPECT_EQ(TrimoraSoftware, nullptr);
  ASSERT_TRUE(Exists(SettingsFile()));
  EXPECT_EQ(LoadFile(SettingsFile()).Misc.RecentFilesNumber, 7);
  ASSERT_FALSE(dialogs.entries().empty());
  // The first entry is checked, since the notice has to appear before anything else the shutdown
  // shows.
  const RecordingDialogs::Entry& window = dialogs.entries().front();
  EXPECT_EQ(window.kind, RecordingDialogs::Kind::Temporary);
  EXPECT_EQ(window.caption, "Trimora software shutdown process");
  EXPECT_EQ(window.text, "Saving software settings...");
}

TEST_F(SoftwareTest, FileBesideTheProgramIsReadAndBackedUpThereWhileTheExitSaveGoesToTheSettingsFolder) {
  // No file is put in the settings folder, so the one beside the program is the only file to find.
  // Its backup stays next to it, but the save at exit goes to the settings folder, which leaves
  // two files from then on.
  StoreValue(ProgramFolder() + "/cnfViewer.xml", "Misc", "RecentFiles", "Number", "5");

  EXPECT_EQ(StartUp().Config().Misc.RecentFilesNumber, 5);
  EXPECT_TRUE(Exists(ProgramFolder() + "/cnfViewer 2025-12.xmlbak"));
  EXPECT_EQ(Backups(), std::vector<std::string>{"cnfViewer 2025-12.xmlbak"});

  FinishTrimoraSoftware();
  EXPECT_EQ(LoadFile(SettingsFile()).Misc.RecentFilesNumber, 5);
}

TEST_F(SoftwareTest, FirstStartOfAMonthBacksUpTheFileAndCleansTheTemporaryFolderOnce) {
  StoreValue(SettingsFile(), "Misc", "RecentFiles", "Number", "5");
  // Read before the start, so that the backup is compared with the file as it was when the program
  // found it.
  const std::string original = Read(SettingsFile());
  folder.write(TempFolder() + "/first.node", "x");

  StartUp();
  EXPECT_EQ(Read(SettingsFolder() + "/cnfViewer 2025-12.xmlbak"), original);
  EXPECT_FALSE(Exists(TempFolder() + "/first.node"));

  // A new value makes the file differ from the backup. The second start must load 6 and still
  // leave the backup with the older content, so a month keeps its first copy. The surviving
  // second.node shows that the clean-up is not repeated either.
  StoreValue(SettingsFile(), "Misc", "RecentFiles", "Number", "6");
  folder.write(TempFolder() + "/second.node", "x");
  EXPECT_EQ(StartUp().Config().Misc.RecentFilesNumber, 6);
  EXPECT_EQ(Read(SettingsFolder() + "/cnfViewer 2025-12.xmlbak"), original);
  EXPECT_TRUE(Exists(TempFolder() + "/second.node"));
  EXPECT_EQ(Backups(), std::vector<std::string>{"cnfViewer 2025-12.xmlbak"});
}

TEST_F(SoftwareTest, SettingsFileThatIsNotXmlIsCopiedAsideAndTheRegistryIsRead) {
  // The text breaks off inside a tag. Such a file is copied under a name with the full moment
  // instead of the month, so it does not take the place of the monthly backup.
  folder.write(SettingsFile(), "<TrmCnf><Key Name=");
  StoreInRegistry("Misc", "RecentFiles", "Number", "7");

  EXPECT_EQ(StartUp().Config().Misc.RecentFilesNumber, 7);
  EXPECT_EQ(Read(SettingsFolder() + "/cnfViewer 2025-12-11 14-03-22.xmlbak"), "<TrmCnf><Key Name=");
  EXPECT_TRUE(Logged("could not be read"));
}

TEST_F(SoftwareTest, CleanUpDeletesOldAutoSavesAndMesherFilesOfTheTemporaryFolderOnly) {
  // Ages are measured against this clock, so it has to be set before the start. The January
  // auto-saves are 74 days old and go, while the one from the first of March is 14 days old and
  // stays.
  SetClock(2024, 3, 15, 9, 0, 0);
  // Storing a value also creates the settings file. A start that finds only the registry does no
  // clean-up at all.
  StoreValue(SettingsFile(), "Misc", "Autosave", "ActiveRig", "1");
  const struct {
    const char* name;
    bool kept;
  } files[] = {
      {"AutoSave_20240101_sail.trd", false},
      {"AutoSave_20240301_sail.trd", true},   // less than a month old
      {"AutoSave_sail.trd", true},            // no date part
      {"AutoSave_2024_x.trd", true},          // not eight characters
      {"AutoSave_20241399_x.trd", true},      // not a date
      {"AutoSave_20240101_x.des", true},      // not the sail auto-save's extension
      {"AutoSaveRig_20240101_rig.des", false},
      {"mesh.ele", false},
      {"mesh.poly", false},
      {"mesh.node", false},
      {"notes.txt", true},
      {"sub/AutoSave_20240101_sail.trd", true},
      {"sub/mesh.ele", true},
  };
  // Prefix and extension count as a pair: .des is deleted with AutoSaveRig_ but kept with
  // AutoSave_. Mesher files go by extension alone, whatever their age, and nothing in a subfolder
  // is touched.
  for (const auto& f : files) folder.write(TempFolder() + "/" + f.name, "x");

  StartUp();
  for (const auto& f : files) EXPECT_EQ(Exists(TempFolder() + "/" + f.name), f.kept) << f.name;

  // A missing folder must be accepted quietly. An exception here would fail the test.
  DeleteOldAutoSaves(folder / "missing", "AutoSave_", ".trd");  // nothing to do
  DeleteFilesWithExtension(folder / "missing", ".ele");
}

TEST_F(SoftwareTest, BackupNamesCarryTheMonthOrTheMoment) {
  // The old extension is replaced, not extended. The month form gives the same name all month,
  // which is what allows one backup per month, whereas the form with the moment gives a new name
  // each second.
  EXPECT_EQ(ConfigBackupFileName("/d/cnfViewer.xml", false), "/d/cnfViewer 2025-12.xmlbak");
  EXPECT_EQ(ConfigBackupFileName("/d/cnfViewer.xml", true), "/d/cnfViewer 2025-12-11 14-03-22.xmlbak");
}

TEST_F(SoftwareTest, RegistryThatRefusesEveryWriteNeverLosesTheSettingsFile) {
  // This store refuses writes whatever the group. The file must be saved all the same, and the
  // failure goes to the log without a message box.
  SetRegistryStoreFactory([] { return std::make_unique<FailingStore>(true, ""); });
  t_TrimoraSoftware& s = StartUp();
  s.Config().Misc.RecentFilesNumber = 4;
  s.SaveConfiguration(kBase);
  EXPECT_EQ(LoadFile(SettingsFile()).Misc.RecentFilesNumber, 4);
  EXPECT_TRUE(Logged("could not be saved in the registry"));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SoftwareTest, RegistryLoadThatFailsGivesTheCompleteDefaults) {
  // Loading breaks off at one group, when others may already have been read. The expected result
  // is the full set of defaults, not a mixture of values read and values missing.
  SetRegistryStoreFactory([] { return std::make_unique<FailingStore>(false, "\\FSI"); });
  t_TrimoraSoftware& s = StartUp();
  // Defaults() builds another software object, which must not meet the failing store as well.
  SetRegistryStoreFactory(nullptr);
  EXPECT_EQ(s.Config(), Defaults());
  EXPECT_EQ(s.Config().FSI.FSIWindowPosWidth, 600);
  EXPECT_TRUE(Logged("could not be read from the registry"));
}

TEST_F(SoftwareTest, FailedFileSaveIsShownOnceAndNeverStopsTheExit) {
  t_TrimoraSoftware& s = StartUp();
  s.Config().Misc.RecentFilesNumber = 4;
  // A plain file now has the folder's name, so the folder cannot be created and the save is bound
  // to fail.
  fs::remove_all(SettingsFolder());
  folder.write(SettingsFolder(), "a file where the folder belongs");

  FinishTrimoraSoftware();
  EXPECT_EQ(TrimoraSoftware, nullptr);
  ASSERT_EQ(Messages().size(), 1u);
  // rfind with position 0 tests whether the text starts with this sentence. What follows it, such
  // as a reason, is left open.
  EXPECT_EQ(Messages()[0].rfind("The software settings could not be saved in " + SettingsFile(), 0), 0u)
      << Messages()[0];
  EXPECT_TRUE(Logged("could not be saved in " + SettingsFile()));
  // The registry is written even though the file fails, so the changed number is not lost.
  EXPECT_EQ(RegistryValue("Misc", "RecentFiles", "Number"), "4");  // the registry copy is kept
}

TEST_F(SoftwareTest, NothingIsSavedAtExitWithoutARegistryPathOrWhenSavingIsOff) {
  // Nothing was loaded here, so f_registryPath is still empty and there is no place to save to.
  // The second half does load, and switches the saving off by its flag instead.
  CreateTrimoraSoftware();
  TrimoraSoftware->f_isViewer = true;
  FinishTrimoraSoftware();
  EXPECT_FALSE(Exists(SettingsFile()));

  StartUp().f_saveSettingsOnExit = false;
  FinishTrimoraSoftware();
  EXPECT_FALSE(Exists(SettingsFile()));
}

TEST_F(SoftwareTest, OnlineServicePasswordLivesInTheSecretStoreOnly) {
  t_TrimoraSoftware& s = StartUp();
  s.Config().KwoOnlineServices.Password = "s3cret-pw";
  s.SaveConfiguration(kBase);
  SetRegistryFileName("");  // writes the registry file
  // Setting the name again makes the start below use the registry file just written.
  SetRegistryFileName(folder / "registry.xml");

  StartUp();  // takes the monthly backup of the file just written
  ASSERT_EQ(Backups(), std::vector<std::string>{"cnfViewer 2025-12.xmlbak"});
  for (const std::string& file :
       {SettingsFile(), SettingsFolder() + "/cnfViewer 2025-12.xmlbak", std::string(folder / "registry.xml")}) {
    ASSERT_TRUE(Exists(file)) << file;
    // The files are searched as raw text, so the password would be found under any key or section,
    // provided it was stored as it is.
    EXPECT_EQ(Read(file).find("s3cret-pw"), std::string::npos) << file;
  }
  // It still comes back after a restart although none of the three files holds it, so it must have
  // been read from the separate secret store.
  EXPECT_EQ(TrimoraSoftware->Config().KwoOnlineServices.Password, "s3cret-pw");
}

TEST_F(SoftwareTest, ReloadConfigResetsEverySettingWithoutBackupOrCleanUp) {
  StoreValue(SettingsFile(), "Misc", "RecentFiles", "Number", "3");
  StoreValue(SettingsFile(), "Path", "WorkingFolders", "Open", "/p/sail.trd");
  t_TrimoraSoftware& s = StartUp();
  EXPECT_EQ(s.f_currentProjectPath, "/p/sail.trd");
  // No export path is stored, so it takes the value of ExportedFilesPath. The reload below has to
  // repeat this step, which is why ExportPath is set to something else first.
  EXPECT_EQ(s.Config().Paths.ExportPath, s.Config().Paths.ExportedFilesPath);
  // StartUp has already made this month's backup. Removing it means that any backup found at the
  // end would come from ReloadConfig.
  fs::remove(SettingsFolder() + "/cnfViewer 2025-12.xmlbak");
  folder.write(TempFolder() + "/mesh.ele", "x");
  s.Config().Paths.ExportPath = "/elsewhere/";

  s.ReloadConfig(kBase);
  t_configRecord defaults = Defaults();
  EXPECT_EQ(s.Config(), defaults);
  // The file still says 3. Getting 10 shows that the reload does not read stored values, and the
  // project path that came from the file is cleared with them.
  EXPECT_EQ(s.Config().Misc.RecentFilesNumber, 10);
  EXPECT_EQ(s.Config().Paths.ExportPath, s.Config().Paths.ExportedFilesPath);
  EXPECT_EQ(s.f_currentProjectPath, "");
  EXPECT_EQ(s.f_registryPath, kBase);
  EXPECT_TRUE(Backups().empty());
  EXPECT_TRUE(Exists(TempFolder() + "/mesh.ele"));
}

TEST_F(SoftwareTest, FSISolverIsFoundInTheToolsFolderOrItsSubfolder) {
  t_TrimoraSoftware s;
  s.Config().Paths.FSIToolsFolder = folder / "tools";
  // Set to true beforehand so that the search has to reset the flag when it finds no solver in
  // either place.
  s.f_fsiSolverInSubfolder = true;
  s.LocateFSISolver();
  EXPECT_FALSE(s.f_fsiSolverInSubfolder);

  folder.write("tools/QuelvoTools/Quelvo.exe", "x");
  s.LocateFSISolver();
  EXPECT_TRUE(s.f_fsiSolverInSubfolder);

  // Both places now hold the solver, and the tools folder itself wins over the subfolder.
  folder.write("tools/Quelvo.exe", "x");
  s.LocateFSISolver();
  EXPECT_FALSE(s.f_fsiSolverInSubfolder);
}

TEST_F(SoftwareTest, GroupNamesAndRealWidthsOfStreams) {
  // Only 999 depends on the second argument. Other numbers without a name of their own become TE
  // plus the number, and 0 gives an empty name even when that argument is true.
  EXPECT_EQ(GroupNumberToName(999, false), "TE999");
  EXPECT_EQ(GroupNumberToName(999, true), "ADMIN");
  EXPECT_EQ(GroupNumberToName(10, false), "TE10");
  EXPECT_EQ(GroupNumberToName(11, true), "TE11");
  EXPECT_EQ(GroupNumberToName(0, true), "");
  for (int32_t known : {1, 9, 12, 46, 100}) {
    std::string name = GroupNumberToName(known, false);
    EXPECT_FALSE(name.empty() || name.rfind("TE", 0) == 0) << known;
    EXPECT_LE(name.size(), 23u);
  }

  t_TrimoraSoftware s;
  s.f_userGroup = 10;
  EXPECT_EQ(s.GetGroupName(), "TE10");
  // The setting is made different from rtSingle so that the two outcomes can be told apart. Two of
  // the texts give rtSingle regardless of the setting. The others, including the empty one, follow
  // it.
  s.Config().Misc.ReelTypeFile = rtDouble;
  EXPECT_EQ(s.GetReelTypeFile("22092024"), rtSingle);
  EXPECT_EQ(s.GetReelTypeFile("21092024"), rtSingle);
  EXPECT_EQ(s.GetReelTypeFile("23092024"), rtDouble);
  EXPECT_EQ(s.GetReelTypeFile(""), rtDouble);

  EXPECT_TRUE(s.IsYarnDisplayEnabled() && s.IsDesignChecksEnabled() && s.IsListFilesEnabled() &&
              s.IsQuickCameraEnabled());
  EXPECT_FALSE(s.IsReefsEnabled());
}

TEST_F(SoftwareTest, UnitsAndDecimalsOfEachKindOfQuantity) {
  t_TrimoraSoftware s;
  t_configRecord_Units& u = s.Config().Units;
  // The order is small, large, angle, small mass and large mass, first for the units and then for
  // the decimals. The decimals of the small and large forms all differ, so a mix-up between those
  // fields shows.
  u = {TU_MM, TU_M, TU_DEGRE, TU_MASS_GR, TU_MASS_KG, 1, 3, 2, 0, 4};

  EXPECT_EQ(s.GetUnitOfTypeMesure(TM_LONGUEUR, true), TU_M);
  // Areas have no unit of their own and share the length units. Speed has no setting and answers
  // TU_NOUNIT.
  EXPECT_EQ(s.GetUnitOfTypeMesure(TM_SURFACE, false), TU_MM);
  EXPECT_EQ(s.GetUnitOfTypeMesure(TM_ANGLE, true), TU_DEGRE);
  EXPECT_EQ(s.GetUnitOfTypeMesure(TM_MASS, false), TU_MASS_GR);
  EXPECT_EQ(s.GetUnitOfTypeMesure(TM_SPEED, true), TU_NOUNIT);
  EXPECT_EQ(s.GetDigitsOfTypeMesure(TM_LONGUEUR, true), 3);
  EXPECT_EQ(s.GetDigitsOfTypeMesure(TM_MASS, true), 4);
  EXPECT_EQ(s.GetDigitsOfTypeMesure(TM_FORCE, true), 2);

  const struct {
    t_TypeMesure type;
    t_Unite unit;
    int32_t digits;
  } cases[] = {
      {TM_SANSUNITE, TU_MM, 2},     {TM_ANGLE, TU_MM, 2},         {TM_LONGUEUR, TU_MM, 1},
      {TM_SURFACE, TU_M, 3},        {TM_LONGUEUR, TU_INCH, 3},    {TM_MASS, TU_MASS_GR, 0},
      {TM_MASS, TU_MASS_KG, 4},     {TM_MASS, TU_MM, 3},          {TM_SPEED, TU_KNOT, 3},
  };
  // The kind of quantity is considered before the unit: an angle gets 2 even when asked with
  // TU_MM. For lengths and masses the unit then selects the decimals, so TU_MASS_GR gives 0. Units
  // that match no setting, such as TU_INCH, get 3. The method and the free function must agree on
  // each case.
  for (const auto& c : cases) {
    EXPECT_EQ(s.GetDigitsOfUnit(c.type, c.unit), c.digits) << int(c.type) << " " << int(c.unit);
    EXPECT_EQ(DigitsOfUnit(u, c.type, c.unit), c.digits) << int(c.type) << " " << int(c.unit);
  }
  // The libraries' answers from the units alone.
  EXPECT_EQ(UnitOfTypeMesure(u, TM_MASS, true), TU_MASS_KG);
  EXPECT_EQ(UnitOfTypeMesure(u, TM_SPEED, false), TU_NOUNIT);
  EXPECT_EQ(DigitsOfTypeMesure(u, TM_ANGLE, false), 2);
  EXPECT_EQ(DigitsOfTypeMesure(u, TM_FORCE, false), 2);

  EXPECT_EQ(s.GetUnitLarge(), TU_M);
  EXPECT_EQ(s.GetUnitMassSmall(), TU_MASS_GR);
  EXPECT_EQ(s.GetDigitsSmall(), 1);
  EXPECT_EQ(s.GetDigitsMassLarge(), 4);
}

TEST_F(SoftwareTest, SettingsAccessorsAnswerWhileTheSoftwareObjectExists) {
  DiscardTrimoraSoftware();
  EXPECT_EQ(SoftwareSettings(), nullptr);
  EXPECT_EQ(DisplayUnits(), nullptr);
  t_TrimoraSoftware& s = StartUp();
  // Addresses are compared, so the accessors have to point into the live settings and not to a
  // copy. Such a pointer must not be kept after the object is discarded.
  EXPECT_EQ(SoftwareSettings(), &s.Config());
  EXPECT_EQ(DisplayUnits(), &s.Config().Units);
  DiscardTrimoraSoftware();
  EXPECT_EQ(SoftwareSettings(), nullptr);
}

TEST_F(SoftwareTest, FiringOperationsWithoutHandlersDoNothing) {
  t_TrimoraSoftware s;
  // With nobody to ask, the answer is yes, so an operation that waits for confirmation can go on.
  // The getters answer null instead, which their callers must expect.
  EXPECT_TRUE(s.DoConfirmation("P12"));
  EXPECT_EQ(s.GetCurrentVoileSk(), nullptr);
  EXPECT_EQ(s.GetCurrentListeVoiles(), nullptr);
  EXPECT_EQ(s.GetCurrentGaugeParameters(), nullptr);
  char32_t key = U'k';
  s.DoKeyPress(nullptr, key);
  EXPECT_EQ(key, U'k');
  int anything = 0;
  s.DoStatusText("Loading 3D view w.");
  s.DoElementPopup("P12", "panel", nullptr, 1, 2, true, "");
  s.DoViewMouseUp(&anything);
  s.DoAmbiguityPopup(nullptr, nullptr, nullptr, 1, 2, true);
  s.DoMainMessage(*reinterpret_cast<TMessage*>(&anything));
  s.DoSettingsApplied();
  s.DoSailModified(1);
  s.DoViewActivate(&anything);
}

// What the main window registers when it is created, as fakes that record their calls.
struct FakeMainWindow {
  std::vector<std::string> calls;
  // Only the addresses of these numbers matter. Cast to the getters' pointer types, they show that
  // a result came from this window, and the tests never read through them.
  int sail = 0, boat = 0, gauge = 0;
  TMessage* message = nullptr;

  // The handlers capture this object, and the test adds others that capture its local variables by
  // reference, so none of them may be fired after the test has returned.
  void Register(t_hoteLogiciel& s) {
    // Flags and pointer checks are written as 1 or 0. In "picked P1 panel 1 10,-20 1 Cloth A" the
    // first 1 means that an element was passed, and the one after the coordinates is the refresh
    // flag.
    s.f_OnElementPopup = [this](const std::string& id, const std::string& kind, t_element3D* e, int32_t x, int32_t y,
                                bool refresh, const std::string& caption) {
      calls.push_back("picked " + id + " " + kind + " " + std::to_string(e != nullptr) + " " + std::to_string(x) +
                      "," + std::to_string(y) + " " + std::to_string(refresh) + " " + caption);
    };
    // Entry 0 of both lists is read, so a caller has to pass lists with at least one entry while
    // this handler is set.
    s.f_OnAmbiguityPopup = [this](TStringList* ids, TStringList* kinds, t_liste_elements_3d* elements, int32_t x,
                                  int32_t y, bool refresh) {
      calls.push_back("several " + ids->Strings(0) + " " + kinds->Strings(0) + " " + std::to_string(elements != nullptr) + " " +
                      std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(refresh));
    };
    s.f_OnMainMessage = [this](TMessage& m) { message = &m; };
    s.f_OnGetCurrentVoileSk = [this] { return reinterpret_cast<t_VoileSk*>(&sail); };
    s.f_OnGetCurrentBoat = [this] { return reinterpret_cast<t_bateau*>(&boat); };
    s.f_OnGetCurrentGaugeParameters = [this] { return reinterpret_cast<t_interfaceGaugeParameters*>(&gauge); };
    s.f_OnSettingsApplied = [this] { calls.push_back("applied"); };
    // It agrees to one id only, so the test can see both answers come back through DoConfirmation.
    s.f_OnConfirmation = [](const std::string& id) { return id == "P1"; };
    s.f_OnSailModified = [this](int32_t flag) { calls.push_back("modified " + std::to_string(flag)); };
  }
};

TEST_F(SoftwareTest, RegisteredHandlersReceiveTheirArgumentsUnchanged) {
  // Set on the host, fired through the software object's forwards.
  CreateTrimoraSoftware();
  t_TrimoraSoftware& s = *TrimoraSoftware;
  t_hoteLogiciel& h = HoteLogiciel();
  FakeMainWindow window;
  window.Register(h);
  int element = 0, elements = 0, message = 0, view = 0;
  std::vector<std::string> others;
  h.f_OnStatusText = [&](const std::string& text) { others.push_back("status " + text); };
  h.f_OnViewMouseUp = [&](t_emetteur sender) { others.push_back("up " + std::to_string(sender == &view)); };
  h.f_OnViewActivate = [&](t_emetteur sender) { others.push_back("activate " + std::to_string(sender == &view)); };
  // The key arrives by reference. Clearing it tells the caller that it has been dealt with, and
  // the test checks that the change reaches its own variable.
  h.f_OnViewKeyPress = [&](t_emetteur sender, char32_t& key) {
    others.push_back("key " + std::to_string(sender == &view));
    key = U'\0';
  };

  s.DoElementPopup("P1", "panel", reinterpret_cast<t_element3D*>(&element), 10, -20, true, "Cloth A");
  TStringList ids, kinds;
  ids.Add("P1");
  kinds.Add("patch");
  s.DoAmbiguityPopup(&ids, &kinds, reinterpret_cast<t_liste_elements_3d*>(&elements), 3, 4, false);
  s.DoMainMessage(*reinterpret_cast<TMessage*>(&message));
  s.DoSettingsApplied();
  s.DoSailModified(1);
  // One list for several events checks their order and number as well as their arguments.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"picked P1 panel 1 10,-20 1 Cloth A",
                                                    "several P1 patch 1 3,4 0", "applied",
                                                    "modified 1"}));
  EXPECT_EQ(window.message, reinterpret_cast<TMessage*>(&message));
  EXPECT_EQ(s.GetCurrentVoileSk(), reinterpret_cast<t_VoileSk*>(&window.sail));
  // The list of sails is served by the boat handler, f_OnGetCurrentBoat, and comes back as a
  // t_bateau.
  EXPECT_EQ(s.GetCurrentListeVoiles(), reinterpret_cast<t_bateau*>(&window.boat));
  EXPECT_EQ(s.GetCurrentGaugeParameters(), reinterpret_cast<t_interfaceGaugeParameters*>(&window.gauge));
  EXPECT_TRUE(s.DoConfirmation("P1"));
  EXPECT_FALSE(s.DoConfirmation("P2"));

  char32_t key = U'a';
  s.DoStatusText("Loading 3D view w.");
  s.DoViewMouseUp(&view);
  s.DoViewActivate(&view);
  s.DoKeyPress(&view, key);
  EXPECT_EQ(key, U'\0');
  EXPECT_EQ(others, (std::vector<std::string>{"status Loading 3D view w.", "up 1", "activate 1", "key 1"}));
}

}  // namespace

TEST_F(SoftwareTest, CreatingAgainKeepsTheOneInstanceUntilDiscarded) {
  t_TrimoraSoftware& first = StartUp();
  CreateTrimoraSoftware();
  // StartUp's instance must survive the second call, because references such as first point into
  // it.
  EXPECT_EQ(TrimoraSoftware, &first);
  DiscardTrimoraSoftware();
  EXPECT_EQ(TrimoraSoftware, nullptr);
  CreateTrimoraSoftware();
  ASSERT_NE(TrimoraSoftware, nullptr);
  // StartUp had set this flag, so finding it false proves that the object is new. Comparing
  // addresses would not do, as the allocator may hand out the same memory again.
  EXPECT_FALSE(TrimoraSoftware->f_isViewer);  // a fresh instance, not the one discarded
}
