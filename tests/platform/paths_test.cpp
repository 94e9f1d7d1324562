#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "platform/text_basics.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

TEST(NativePath, TurnsStoredPathsIntoPathsOfThisSystem) {
  const struct {
    const char* stocke;
    const char* natif;
  } cas[] = {
      {"C:\\RIGS\\MODELS", "/RIGS/MODELS"},
      {"d:/rigs\\models\\", "/rigs/models/"},
      {"C:", ""},
      {"C:RIGS\\x", "RIGS/x"},
      {"\\\\server\\share\\x", "/server/share/x"},
      {"models\\..\\hull.3DP", "models/../hull.3DP"},
      {"/home/u//a", "/home/u/a"},
      {"1:\\a", "1:/a"},  // not a drive letter
      {"", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(NativePath(c.stocke), c.natif) << c.stocke;
}

TEST(JoinStoredPath, JoinsWithOneSeparatorWhateverEachSideHolds) {
  EXPECT_EQ(JoinStoredPath("C:\\RIGS\\MODELS", "hull.3DP"), "/RIGS/MODELS/hull.3DP");
  EXPECT_EQ(JoinStoredPath("C:\\RIGS\\MODELS\\", "hull.3DP"), "/RIGS/MODELS/hull.3DP");
  EXPECT_EQ(JoinStoredPath("/a/", "\\b\\c"), "/a/b/c");
  EXPECT_EQ(JoinStoredPath("/a", "/b"), "/a/b");
  EXPECT_EQ(JoinStoredPath("", "hull.3DM"), "hull.3DM");
  EXPECT_EQ(JoinStoredPath("rel\\dir", ""), "rel/dir");
}

TEST(RemoveExtension, CutsTheLastDotOfTheFinalComponent) {
  const struct {
    const char* nom;
    const char* sans;
  } cas[] = {
      {"hull.old", "hull"}, {"hull", "hull"},       {"a.b.c", "a.b"},
      {"dir.x\\hull", "dir.x\\hull"}, {"dir.x/hull", "dir.x/hull"}, {".hidden", ""},
      {"hull.", "hull"},    {"", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(RemoveExtension(c.nom), c.sans) << c.nom;
}

class ResolvePathTest : public ::testing::Test {
protected:
  testsupport::TempFolder dossier;
  std::string racine = dossier.path().string();
};

TEST_F(ResolvePathTest, AnExistingPathComesBackAsItIs) {
  const std::string fichier = dossier.write("Models/Hull.3DP", "0 0 0\n");
  EXPECT_EQ(ResolvePathIgnoringCase(fichier), fichier);
  EXPECT_EQ(ResolvePathIgnoringCase(racine + "/Models"), racine + "/Models");
}

TEST_F(ResolvePathTest, FindsEveryComponentIgnoringCase) {
  const std::string fichier = dossier.write("Models/Sub Dir/hull.3DP", "0 0 0\n");
  // The folder as the description compiler stores it: upper-cased, with "\".
  std::string stocke = UpperCase(racine + "/Models/Sub Dir");
  for (char& c : stocke)
    if (c == '/') c = '\\';
  // The temporary folder's own components are upper-cased too and still found.
  EXPECT_EQ(ResolvePathIgnoringCase(JoinStoredPath(stocke, "HULL.3dp")), fichier);
  EXPECT_EQ(ResolvePathIgnoringCase("C:" + stocke + "\\hull.3DP"), fichier);
}

TEST_F(ResolvePathTest, MissingComponentsGiveNothing) {
  dossier.write("Models/hull.3DP", "");
  EXPECT_EQ(ResolvePathIgnoringCase(racine + "/MODELS/hull.3DM"), "");
  EXPECT_EQ(ResolvePathIgnoringCase(racine + "/Other/hull.3DP"), "");
  EXPECT_EQ(ResolvePathIgnoringCase(""), "");
}

TEST_F(ResolvePathTest, SeveralMatchesGiveTheExactOneThenTheFirstInNameOrder) {
  const std::string exact = dossier.write("m/hull.3DP", "a");
  dossier.write("m/HULL.3DP", "b");
  dossier.write("m/Hull.3DP", "c");
  EXPECT_EQ(ResolvePathIgnoringCase(racine + "/m/hull.3DP"), exact);
  EXPECT_EQ(ResolvePathIgnoringCase(racine + "/M/hull.3dp"), racine + "/m/HULL.3DP");
}

TEST_F(ResolvePathTest, RelativePathsAreLookedUpFromTheCurrentFolderAndStayRelative) {
  dossier.write("Rel/Models/hull.3DP", "");
  const fs::path avant = fs::current_path();
  fs::current_path(dossier.path() / "Rel");
  const std::string resolu = ResolvePathIgnoringCase("MODELS\\HULL.3DP");
  const std::string avecPoints = ResolvePathIgnoringCase("./models/../MODELS/hull.3dp");
  fs::current_path(avant);
  EXPECT_EQ(resolu, "Models/hull.3DP");
  EXPECT_EQ(avecPoints, "./Models/../Models/hull.3DP");
}
