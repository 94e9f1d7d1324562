/*
 * Exercises the settings record and its owner, t_configTrimora2004, mostly by changing f_config
 * through one method and reading the fields back. The record's layout is pinned at compile time
 * and its zero state at run time, and the tests after that work on freshly made settings objects.
 * Paths are tried against real folders below a temporary one, and ScriptedDialogs collects the
 * error text that would otherwise go to a message box. The free helpers for folder checks and date
 * integers are covered here too, as they need no settings object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <type_traits>

#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/system_folders.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

TEST(ConfigRecord, HoldsTheFortySevenGroupsInOrder) {
  t_configRecord record;
  // Binding exactly 47 names fails to compile if a member is added, lost or moved.
  auto& [m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47] = record;
  // The binding by itself only fixes the number of members, since two swapped members would still
  // bind. These asserts fix the order. decltype of a structured binding yields the member's
  // declared type, not a reference, even though the names are bound through auto&, so is_same_v
  // can compare it directly.
  static_assert(std::is_same_v<decltype(m1), t_configRecord_BroadseamsWindow>);
  static_assert(std::is_same_v<decltype(m2), std::vector<t_configPanelExport>>);
  static_assert(std::is_same_v<decltype(m3), int32_t>);
  static_assert(std::is_same_v<decltype(m4), bool>);
  static_assert(std::is_same_v<decltype(m5), t_configPanelExport>);
  static_assert(std::is_same_v<decltype(m6), t_configRecord_Units>);
  static_assert(std::is_same_v<decltype(m7), t_configRecord_Misc>);
  static_assert(std::is_same_v<decltype(m8), t_configRecord_PresentationProperties>);
  static_assert(std::is_same_v<decltype(m9), t_configRecord_ThumbNail>);
  static_assert(std::is_same_v<decltype(m10), t_configRecord_Param3DScreenShotOptions>);
  static_assert(std::is_same_v<decltype(m11), t_configRecord_FormCoupe>);
  static_assert(std::is_same_v<decltype(m12), t_configRecord_View3D>);
  static_assert(std::is_same_v<decltype(m13), t_configRecord_EvolutionRulesCreator>);
  static_assert(std::is_same_v<decltype(m14), t_configRecord_StringVizad>);
  static_assert(std::is_same_v<decltype(m15), t_configRecord_StringSail2D>);
  static_assert(std::is_same_v<decltype(m16), t_configRecord_Admin>);
  static_assert(std::is_same_v<decltype(m17), t_configRecord_PanelLayout>);
  static_assert(std::is_same_v<decltype(m18), t_configRecord_TrimoraRemoteDataBase>);
  static_assert(std::is_same_v<decltype(m19), t_configRecord_EmailSettings>);
  static_assert(std::is_same_v<decltype(m20), t_configRecord_TrmWizard>);
  static_assert(std::is_same_v<decltype(m21), t_configRecord_Paths>);
  static_assert(std::is_same_v<decltype(m22), t_configRecord_FabrikSheet>);
  static_assert(std::is_same_v<decltype(m23), t_configRecord_Recent>);
  static_assert(std::is_same_v<decltype(m24), t_configRecord_ExcelSettings>);
  static_assert(std::is_same_v<decltype(m25), t_VeloscanImportParameters>);
  static_assert(std::is_same_v<decltype(m26), t_configRecord_FormRig>);
  static_assert(std::is_same_v<decltype(m27), t_configRecord_FormMaterialLibrary>);
  static_assert(std::is_same_v<decltype(m28), t_configRecord_GPSScene>);
  static_assert(std::is_same_v<decltype(m29), t_configRecord_FSI>);
  static_assert(std::is_same_v<decltype(m30), t_configRecord_ZFSI>);
  static_assert(std::is_same_v<decltype(m31), t_configRecord_SunPosParams>);
  static_assert(std::is_same_v<decltype(m32), t_configRecord_ImageMappingCalc>);
  static_assert(std::is_same_v<decltype(m33), t_configRecord_PersonalInformation>);
  static_assert(std::is_same_v<decltype(m34), t_configRecord_BrevixConnection>);
  static_assert(std::is_same_v<decltype(m35), t_configRecord_BrevixDefaultValues>);
  static_assert(std::is_same_v<decltype(m36), t_configRecord_BrevixMobile>);
  static_assert(std::is_same_v<decltype(m37), t_configRecord_TrmActions>);
  static_assert(std::is_same_v<decltype(m38), t_configRecord_DQ>);
  static_assert(std::is_same_v<decltype(m39), t_configRecord_UMWVS>);
  static_assert(std::is_same_v<decltype(m40), t_configRecord_FSIResultReportSettings>);
  static_assert(std::is_same_v<decltype(m41), t_configRecord_PositionnementCamAdvanced>);
  static_assert(std::is_same_v<decltype(m42), t_configRecord_Zelt>);
  static_assert(std::is_same_v<decltype(m43), t_configRecord_ThirdPartiesModules>);
  // m44 is a single t_confWindows and m45 a vector of them, just as m5 and m2 are for
  // t_configPanelExport, so exchanging the single value and the list breaks an assert.
  static_assert(std::is_same_v<decltype(m44), t_confWindows>);
  static_assert(std::is_same_v<decltype(m45), std::vector<t_confWindows>>);
  static_assert(std::is_same_v<decltype(m46), t_configRecord_confVisu>);
  static_assert(std::is_same_v<decltype(m47), t_configRecord_KwoOnlineServices>);
  (void)m1;
}

TEST(ConfigTrimora2004, ANewInstanceIsZeroExceptTwoKnownFields) {
  std::unique_ptr<t_configTrimora2004> settings = t_configTrimora2004::create();
  EXPECT_TRUE(settings->f_config.Misc.QLMFileLoadingAllowed);
  EXPECT_FLOAT_EQ(settings->f_config.Misc.PrimaryMonitorScaleFactor, -1.0f);

  // The comparison covers every field that operator== looks at, but it starts from a default
  // t_configRecord. It therefore only shows that create() adds these two values to that default.
  // The field checks further down are what tie the default itself to zero.
  t_configRecord expected;
  expected.Misc.QLMFileLoadingAllowed = true;
  expected.Misc.PrimaryMonitorScaleFactor = -1.0f;
  EXPECT_EQ(settings->f_config, expected);
  // What "zero" means for a few fields of every kind.
  const t_configRecord& r = settings->f_config;
  EXPECT_EQ(r.PanelExportConfigPanelExportEnCours, 0);
  EXPECT_EQ(r.PanelExport.LayerOutilDecoupe, 0);
  EXPECT_FALSE(r.confWindows.confFormMainTrimora2004.visible);
  EXPECT_EQ(r.confWindows.confFormMainTrimora2004.width, 0);
  EXPECT_EQ(r.Misc.ReelTypeFile, rtSingle);
  // A zeroed unit field reads as TU_MM whatever quantity it is for, so even the mass unit holds a
  // length unit until settings are loaded.
  EXPECT_EQ(r.Units.MassLarge, TU_MM);
  EXPECT_EQ(r.EvolutionRulesCreator.ArrayOfSignificantValues[VS_OUTLINETWISTEXITPOS], 0.0f);
  EXPECT_TRUE(r.listConfWindows.empty());
  EXPECT_TRUE(r.Paths.TempFolder.empty());
  EXPECT_EQ(r.StringSail2D.DefaultSettings, t_loopSettings{});

  // Destroy takes the unique_ptr by reference and leaves it null, which is why it can be called
  // again on the same variable.
  t_configTrimora2004::Destroy(settings);
  EXPECT_EQ(settings, nullptr);
  t_configTrimora2004::Destroy(settings);  // an empty pointer is left alone
}

TEST(ConfigTrimora2004, SetConfigWindowMatchesTheKeyNameExactly) {
  testsupport::ScriptedDialogs dialogs;
  t_configTrimora2004 settings;
  t_confWindows& layout = settings.f_config.confWindows;
  // A value other than 0 is put here first, so that the 0 expected after the call shows that
  // SetConfigWindow resets the screen as well as the five values it is given.
  layout.confFormRig.screen = 2;

  settings.SetConfigWindow("confFormRig", 640, 480, 10, 20, true);
  EXPECT_EQ(layout.confFormRig, (t_configWindow{true, 640, 480, 10, 20, 0}));
  EXPECT_TRUE(dialogs.texts().empty());

  // The whole layout is copied, not just confFormRig, so that an unknown key is shown to change no
  // window at all. The lower-case key differs from a real one only by case, and the error text
  // repeats it as it was passed.
  const t_confWindows before = layout;
  settings.SetConfigWindow("confformrig", 1, 2, 3, 4, false);
  EXPECT_EQ(layout, before);
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error set config window : confformrig doesn't exists"});

  // These two keys fill fields of another name: confFormTrmBatch2 goes to
  // confFormTrmBatchOnlineDesign and confFormTrmBatch3 to confFormTrmWizard. Renaming a key or a
  // field must keep this pairing.
  settings.SetConfigWindow("confFormTrmBatch2", 300, 200, 5, 6, false);
  EXPECT_EQ(layout.confFormTrmBatchOnlineDesign, (t_configWindow{false, 300, 200, 5, 6, 0}));
  settings.SetConfigWindow("confFormTrmBatch3", 301, 201, 7, 8, true);
  EXPECT_EQ(layout.confFormTrmWizard, (t_configWindow{true, 301, 201, 7, 8, 0}));
}

TEST(ConfigTrimora2004, SetConfigListsCopyOrEmptyAndKeepTheIndexWhenEmpty) {
  t_configTrimora2004 settings;
  t_configVisu final{"Final", {}};
  final.configFlags[3] = true;
  // The index is stored as given, without a check against the list: 3 is kept although only two
  // entries are passed.
  settings.SetConfigVisu({final, t_configVisu{"Mould", {}}}, 3);
  ASSERT_EQ(settings.f_config.confVisu.configArray.size(), 2u);
  EXPECT_EQ(settings.f_config.confVisu.configArray[0], final);
  EXPECT_EQ(settings.f_config.confVisu.visuConfigEnCours, 3);

  // An empty list clears the array but its index argument is dropped, so the earlier 3 stays and
  // the 0 passed here is not stored.
  settings.SetConfigVisu({}, 0);
  EXPECT_TRUE(settings.f_config.confVisu.configArray.empty());
  EXPECT_EQ(settings.f_config.confVisu.visuConfigEnCours, 3);

  t_configFabrikSheet loft;
  loft.nom = "Loft";
  settings.SetConfigFabrikSheet({loft}, 0);
  EXPECT_EQ(settings.f_config.FabrikSheet.configArray, std::vector<t_configFabrikSheet>{loft});
  EXPECT_EQ(settings.f_config.FabrikSheet.FabrikSheetConfigEnCours, 0);
  // 5 differs both from the 0 stored by the previous call and from the 1 passed next, so finding
  // it afterwards proves that the empty list left the index untouched.
  settings.f_config.FabrikSheet.FabrikSheetConfigEnCours = 5;
  settings.SetConfigFabrikSheet({}, 1);
  EXPECT_TRUE(settings.f_config.FabrikSheet.configArray.empty());
  EXPECT_EQ(settings.f_config.FabrikSheet.FabrikSheetConfigEnCours, 5);
}

TEST(ConfigTrimora2004, RecentFileNames) {
  t_configTrimora2004 settings;
  // A reference, not a copy, so each save below shows up in paths without reading the settings
  // again.
  const t_configRecord_Paths& paths = settings.f_config.Paths;
  settings.SaveOpenedFileName("/sails/a.trd");
  settings.SaveSavedFileName("/sails/b.trd");
  settings.SaveLastExportedPDFReportFile("/reports/c.pdf");
  EXPECT_EQ(paths.LastOpenedFile, "/sails/a.trd");
  EXPECT_EQ(paths.LastSavedFile, "/sails/b.trd");
  // LastOpenedOrSavedFile follows whichever of the two calls came last. The exported report,
  // although saved later, must not replace it.
  EXPECT_EQ(paths.LastOpenedOrSavedFile, "/sails/b.trd");
  EXPECT_EQ(paths.LastExportedPDFReportFile, "/reports/c.pdf");
  settings.SaveOpenedFileName("/sails/d.trd");
  EXPECT_EQ(paths.LastOpenedOrSavedFile, "/sails/d.trd");
  EXPECT_EQ(paths.LastSavedFile, "/sails/b.trd");
}

TEST(ConfigTrimora2004, ExtractOpenedOrSavedFilePathFallsBackOnTheProgramFolder) {
  testsupport::TempFolder temp;
  // Only the folder is created. main.trd itself is never written, because the method is expected
  // to depend on the folder's existence and not on the file's.
  fs::create_directories(temp.path() / "sails");
  // Results end with a slash, so a file name can be appended directly, and the fallback folder has
  // to keep to that form too.
  const std::string program = DossierProgramme() + "/";
  struct Case {
    const char* label;
    std::string last;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing opened or saved", "", program},
      {"a file in an existing folder", temp / "sails/main.trd", temp / "sails/"},
      {"a folder that is gone", temp / "gone/main.trd", program},
      {"a bare file name", "main.trd", program},
      {"a path of the original platform", "C:\\Sails\\main.trd", program},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps a path stored by one case from reaching the next.
    t_configTrimora2004 settings;
    settings.f_config.Paths.LastOpenedOrSavedFile = c.last;
    EXPECT_EQ(settings.ExtractOpenedOrSavedFilePath(), c.expected) << c.label;
  }
}

TEST(IsFolderWritable, WritesAndRemovesItsTestFile) {
  testsupport::TempFolder temp;
  EXPECT_TRUE(IsFolderWritable(temp.path().string()));
  EXPECT_TRUE(IsFolderWritable(temp.path().string() + "/"));
  // The probe writes a real file, so it has to be gone afterwards. A folder name with or without a
  // closing slash must lead to the same file.
  EXPECT_FALSE(fs::exists(temp.path() / "TrmTestWrite.txt"));
  EXPECT_FALSE(IsFolderWritable(temp / "missing"));
  // Asking about a missing folder must answer false without creating that folder as a side effect.
  EXPECT_FALSE(fs::exists(temp.path() / "missing"));
  EXPECT_FALSE(IsFolderWritable("/proc"));  // refuses new files even to root
}

TEST(ConfigTrimora2004, SetDefaultTempFolderCreatesItInTheCacheOrWhereDocFolderSays) {
  testsupport::TempFolder temp;
  t_configTrimora2004 settings;
  settings.SetDefaultTempFolder(true);
  EXPECT_EQ(settings.f_config.Paths.TempFolder, temp / "cache/trimora-viewer/Temp");
  EXPECT_TRUE(fs::is_directory(temp / "cache/trimora-viewer/Temp"));
  // "DocFolder.txt" beside the program keeps each flavour's folder there.
  fs::create_directories(temp.path() / "shared");
  temp.write("bin/DocFolder.txt", temp / "shared");
  // The text of DocFolder.txt now takes the place of the cache as the base, and the subfolders are
  // created below it. Reusing the same settings object also shows that the earlier TempFolder is
  // replaced.
  settings.SetDefaultTempFolder(false);
  EXPECT_EQ(settings.f_config.Paths.TempFolder, temp / "shared/Trimora/Temp");
  EXPECT_TRUE(fs::is_directory(temp / "shared/Trimora/Temp"));
}

TEST(ConfigTrimora2004, SetVisuConfigFromFlagsReadsOneFlagPerCharacter) {
  t_configTrimora2004 settings;
  std::vector<t_configVisu>& list = settings.f_config.confVisu.configArray;
  list.resize(2);
  // All flags start as true, so a flag without a character of its own must be cleared actively and
  // not merely left alone.
  list[1].configFlags.fill(true);
  const std::string flags = "110010000000011111000111101011";  // 30 characters
  settings.SetVisuConfigFromFlags(1, "Final", flags);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].nom, "Final");
  for (size_t i = 0; i < kConfigVisuFlagCount; ++i)
    EXPECT_EQ(list[1].configFlags[i], i < flags.size() && flags[i] == '1') << "flag " << i;

  // 46 characters are more than there are flags. The surplus, including the closing x, must be
  // ignored rather than written past the array.
  settings.SetVisuConfigFromFlags(0, "Long", std::string(45, '1') + "x");
  for (bool f : list[0].configFlags) EXPECT_TRUE(f);
  // Only the character 1 sets a flag. In "1x2 1" positions 0 and 4 are set, while x, 2 and the
  // blank clear theirs. Position 5 lies past the end of the text and drops back to false, although
  // the previous call had set it.
  settings.SetVisuConfigFromFlags(0, "Other text", "1x2 1");
  EXPECT_EQ(list[0].configFlags[0], true);
  EXPECT_EQ(list[0].configFlags[1], false);
  EXPECT_EQ(list[0].configFlags[4], true);
  EXPECT_EQ(list[0].configFlags[5], false);

  // An index past the end grows the list just far enough: index 3 on two entries gives four, with
  // entry 2 created on the way. A negative index is ignored and must not resize anything.
  settings.SetVisuConfigFromFlags(3, "Grown", "1");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_TRUE(list[3].configFlags[0]);
  settings.SetVisuConfigFromFlags(-1, "Ignored", "1");
  EXPECT_EQ(list.size(), 4u);
}

TEST(DateIntegers, SplitIntoYearMonthAndDay) {
  int32_t year = 0, month = 0, day = 0;
  SplitDateInteger(20240705, year, month, day);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(month, 7);
  EXPECT_EQ(day, 5);
  SplitDateInteger(20241231, year, month, day);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 31);
  EXPECT_EQ(FormatDateInteger(20241231), "31 / 12 / 2024");
  EXPECT_EQ(FormatDateInteger(20240705), "05 / 07 / 2024");
  EXPECT_EQ(FormatDateInteger(20260107), "07 / 01 / 2026");
  // The year is whatever stands before the last four digits. Here that is 99, padded with zeros to
  // four places in the text.
  EXPECT_EQ(FormatDateInteger(990101), "01 / 01 / 0099");
  EXPECT_EQ(GetAboutBannerText(20260107), "Copyright \xC2\xA9 2004-2026 qlm");
}
