// Where the settings live: the desktop's settings folder, the temporary folder in the
// cache, the move of an earlier version's folder from the home or documents folder, the
// "DocFolder.txt" override; and which server addresses are real ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/placeholder_addresses.h"
#include "config/settings_folder.h"
#include "settings_files_fixture.h"

namespace settings_folder_test {

namespace fs = std::filesystem;
using namespace settings_test;

class SettingsFolderTest : public SettingsFilesTest {
protected:
  void TearDown() override {
    DiscardTrimoraSoftware();
    SettingsFilesTest::TearDown();
  }
  t_TrimoraSoftware& StartUp() {
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    TrimoraSoftware->f_isViewer = true;
    TrimoraSoftware->LoadConfiguration(settings_test::kBase);
    return *TrimoraSoftware;
  }
  std::string NewFolder() const { return folder / "config/trimora-viewer"; }
  // Every file below the home folder, relative to it; the test's own registry file left out.
  std::vector<std::string> FilesOfHome() const {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder.path()))
      if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder.path()).string());
    files.erase(std::remove(files.begin(), files.end(), "registry.xml"), files.end());
    std::sort(files.begin(), files.end());
    return files;
  }
  // An earlier version's folder: its settings (with its temporary folder inside it), its
  // start-up list, a library file, temporary files.
  void WriteOldFolder(const std::string& p_old, const std::string& p_recentFiles) {
    StoreValue(p_old + "/cnfViewer.xml", "Misc", "RecentFiles", "Number", p_recentFiles);
    StoreValue(p_old + "/cnfViewer.xml", "Path", "Folders", "TempFolder", p_old + "/Temp/");
    folder.write(p_old + "/ftl.dat", "/p/boat.trj\r\n");
    folder.write(p_old + "/Library/boat.txt", "boat");
    folder.write(p_old + "/Temp/AutoSave_20251201_a.trd", "x");
    folder.write(p_old + "/tmp/download.trja", "x");
  }
};

TEST_F(SettingsFolderTest, AFirstStartKeepsEverythingInTheDesktopsFolders) {
  StartUp();
  FinishTrimoraSoftware();
  ASSERT_TRUE(Exists(NewFolder() + "/cnfViewer.xml"));
  EXPECT_TRUE(fs::is_directory(folder / "cache/trimora-viewer/Temp"));
  for (const std::string& f : FilesOfHome()) {
    const bool xdg = f.rfind("config/trimora-viewer/", 0) == 0 || f.rfind("cache/trimora-viewer/", 0) == 0 ||
                     f.rfind("data/trimora-viewer/", 0) == 0;
    EXPECT_TRUE(xdg) << f;
  }
  for (const auto& e : fs::directory_iterator(folder.path()))
    EXPECT_NE(e.path().filename(), "TrimoraViewer");
}

TEST_F(SettingsFolderTest, AnEarlierVersionsFolderIsCopiedOnceAndLeftInPlaceWithANote) {
  for (const std::string below : {"TrimoraViewer", "Documents/TrimoraViewer"}) {
    SCOPED_TRACE(below);
    fs::remove_all(NewFolder());
    fs::create_directories(folder / "Documents");
    const std::string old = folder / below;
    WriteOldFolder(old, "5");
    const std::string oldSettings = Read(old + "/cnfViewer.xml");

    t_TrimoraSoftware& s = StartUp();
    EXPECT_EQ(s.Config().Misc.RecentFilesNumber, 5);
    EXPECT_EQ(Read(NewFolder() + "/cnfViewer.xml"), oldSettings);
    EXPECT_EQ(Read(NewFolder() + "/ftl.dat"), "/p/boat.trj\r\n");
    EXPECT_EQ(Read(NewFolder() + "/Library/boat.txt"), "boat");
    EXPECT_FALSE(Exists(NewFolder() + "/Temp"));
    EXPECT_FALSE(Exists(NewFolder() + "/tmp"));
    // The copied settings' temporary folder lay in the old folder: the default replaces it.
    EXPECT_EQ(s.Config().Paths.TempFolder, folder / "cache/trimora-viewer/Temp/");
    // Nothing of the old folder is gone; the note says where the settings went.
    EXPECT_EQ(Read(old + "/cnfViewer.xml"), oldSettings);
    EXPECT_TRUE(Exists(old + "/Temp/AutoSave_20251201_a.trd"));
    EXPECT_EQ(Read(old + "/MOVED.txt"), "Trimora-Viewer now keeps its settings in " + NewFolder() +
                                            "\r\nThe files of this folder were copied there on 2025-12-11. "
                                            "This folder is no longer read nor written; you may delete it.\r\n");

    // Once only: a later change in the old folder is not copied again.
    StoreValue(old + "/cnfViewer.xml", "Misc", "RecentFiles", "Number", "8");
    EXPECT_EQ(StartUp().Config().Misc.RecentFilesNumber, 5);
    DiscardTrimoraSoftware();
    fs::remove_all(old);
  }
}

TEST_F(SettingsFolderTest, ACopyThatFailedLeavesNoNoteAndIsTriedAgain) {
  const std::string old = folder / "TrimoraViewer";
  WriteOldFolder(old, "5");
  folder.write(NewFolder(), "a file where the folder belongs");
  EXPECT_EQ(DeplacerAncienDossierReglages().ancien, old);
  EXPECT_FALSE(Exists(old + "/MOVED.txt"));
  EXPECT_TRUE(Logged("could not be copied whole"));

  fs::remove(NewFolder());
  const t_deplacementReglages r = DeplacerAncienDossierReglages();
  EXPECT_EQ(r.ancien, old);
  EXPECT_TRUE(r.complet);
  EXPECT_TRUE(Exists(old + "/MOVED.txt"));
  EXPECT_EQ(DeplacerAncienDossierReglages().ancien, "");
}

TEST_F(SettingsFolderTest, DocFolderBesideTheProgramKeepsTheSettingsThereAndMovesNothing) {
  fs::create_directories(folder / "shared");
  folder.write("bin/DocFolder.txt", folder / "shared");
  WriteOldFolder(folder / "TrimoraViewer", "5");
  t_TrimoraSoftware& s = StartUp();
  EXPECT_EQ(s.UserSettingsFile(), folder / "shared/TrimoraViewer/cnfViewer.xml");
  EXPECT_EQ(s.Config().Misc.RecentFilesNumber, 10);
  FinishTrimoraSoftware();
  EXPECT_TRUE(Exists(folder / "shared/TrimoraViewer/cnfViewer.xml"));
  EXPECT_FALSE(Exists(folder / "TrimoraViewer/MOVED.txt"));
  EXPECT_FALSE(Exists(NewFolder()));
}

TEST(AdresseServeurReelle, ExampleAndTestNamesAreNoServers) {
  const struct {
    const char* adresse;
    bool reelle;
  } cas[] = {
      {"https://updates.trimora-sails.org/", true},
      {"http://127.0.0.1:8080/", true},
      {"HTTPS://Server.Local", true},
      {"https://user@host.net:443/path", true},
      {"https://example.com", false},
      {"https://www.example.com/", false},
      {"https://EXAMPLE.org.", false},
      {"https://downloads.example.net/x", false},
      {"https://timezone.example/", false},
      {"https://a.test", false},
      {"https://nothing.invalid:99/", false},
      {"ftp://files.trimora-sails.org/", false},
      {"updates.trimora-sails.org", false},
      {"https://", false},
      {"", false},
  };
  for (const auto& c : cas) EXPECT_EQ(AdresseServeurReelle(c.adresse), c.reelle) << c.adresse;
  // The addresses the settings start with are all placeholders.
  for (const char* a : {kDefaultOnlineServicesHost, kDefaultInstallerHost, kDefaultTimeZoneServiceHost})
    EXPECT_FALSE(AdresseServeurReelle(a)) << a;
}

}  // namespace settings_folder_test
