// The production-details library sits below the sail library, which links it: it may
// include only the folders below it, and no Qt.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Each test file keeps its helpers in its own namespace: the files of a folder are
// compiled together in batches.
namespace layering_test {  // unity-local namespace

namespace {

const std::vector<std::string> kAllowed = {
    "report/details/", "foundation/", "platform/", "geometry/", "config/",
    "files/dxf/",      "files/container/", "scene/", "structure/model/",
};

bool allowed(const std::string& included) {
  for (const std::string& prefix : kAllowed)
    if (included.rfind(prefix, 0) == 0) return true;
  return false;
}

}  // namespace

TEST(ProductionDetailsLayering, IncludesNothingFromAbove) {
  const std::filesystem::path folder =
      std::filesystem::path(TRIMORA_TEST_SOURCE_DIR) / "../../../src/report/details";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("#include", 0) != 0) continue;
      const size_t quote = line.find('"');
      if (quote != std::string::npos) {
        const std::string included = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
        EXPECT_TRUE(allowed(included)) << name << ": " << line;
      } else {
        EXPECT_EQ(line.find("<Q"), std::string::npos) << name << ": " << line;
      }
    }
  }
  EXPECT_GE(files, 4);
}

}  // namespace layering_test
