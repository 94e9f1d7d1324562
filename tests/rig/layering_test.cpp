// The rig library links only downward: its own sources include nothing of the
// placement library, of the file formats but DXF, of the structural analysis but its
// model, nor of any folder above.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Each test file keeps its helpers in its own namespace: the files of a folder are
// compiled together in batches.
namespace layering_test {  // unity-local namespace

namespace {

TEST(RigLayer, IncludesOnlyTheFoldersBelow) {
  const std::filesystem::path dossier =
      std::filesystem::path(TRIMORA_TEST_SOURCE_DIR) / ".." / ".." / "src" / "rig";
  ASSERT_TRUE(std::filesystem::is_directory(dossier)) << dossier;
  const std::vector<std::string> permis = {"foundation/", "geometry/", "platform/",
                                           "config/",     "files/dxf/", "scene/",
                                           "structure/model/", "sail/", "rig/"};
  int32_t fichiers = 0;
  for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
    if (!entree.is_regular_file()) continue;
    ++fichiers;
    std::ifstream source(entree.path());
    std::string ligne;
    while (std::getline(source, ligne)) {
      if (ligne.rfind("#include \"", 0) != 0) continue;
      const std::string chemin = ligne.substr(10);
      bool ok = chemin.rfind("rig/placement/", 0) != 0;
      bool permisTrouve = false;
      for (const std::string& p : permis) permisTrouve = permisTrouve || chemin.rfind(p, 0) == 0;
      EXPECT_TRUE(ok && permisTrouve) << entree.path().filename().string() << ": " << ligne;
    }
  }
  EXPECT_GT(fichiers, 0);
}

}  // namespace

}  // namespace layering_test
