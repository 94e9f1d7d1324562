// The DES text reader sits below the rig: its sources include nothing of the rig, the
// structural model or anything above them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Each test file keeps its helpers in its own namespace: the files of a folder are
// compiled together in batches.
namespace layering_test {  // unity-local namespace

namespace {

TEST(DesLayer, IncludesNothingAboveItsLevel) {
  const std::filesystem::path dossier =
      std::filesystem::path(TRIMORA_TEST_SOURCE_DIR) / ".." / ".." / ".." / "src" / "files" / "des";
  ASSERT_TRUE(std::filesystem::is_directory(dossier)) << dossier;
  const std::vector<std::string> permis = {"foundation/", "geometry/",       "platform/",
                                           "scene/",      "sail/",           "files/container/",
                                           "files/des/"};
  int fichiers = 0;
  for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
    ++fichiers;
    std::ifstream source(entree.path());
    std::string ligne;
    while (std::getline(source, ligne)) {
      if (ligne.rfind("#include \"", 0) != 0) continue;
      const std::string chemin = ligne.substr(10);
      bool ok = false;
      for (const std::string& p : permis) ok = ok || chemin.rfind(p, 0) == 0;
      EXPECT_TRUE(ok) << entree.path().filename().string() << ": " << ligne;
    }
  }
  EXPECT_GT(fichiers, 0);
}

}  // namespace

}  // namespace layering_test
