#pragma once
// A library's own rule on what it may include, stricter than the layer order: every quoted
// include of the sources in src/<folder> starts with one of the allowed prefixes, none starts
// with a refused one, and no Qt header is included.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

inline void ExpectIncludesOnly(const std::string& p_folder, const std::vector<std::string>& p_allowed,
                               const std::vector<std::string>& p_refused = {}) {
  const std::filesystem::path folder =
      std::filesystem::path(TRIMORA_TEST_SOURCE_DIR_ROOT) / "src" / p_folder;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  auto startsWithAny = [](const std::string& p_path, const std::vector<std::string>& p_prefixes) {
    for (const std::string& prefix : p_prefixes)
      if (p_path.rfind(prefix, 0) == 0) return true;
    return false;
  };
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string name = entry.path().filename().string();
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("#include", 0) != 0) continue;
      const size_t quote = line.find('"');
      if (quote == std::string::npos) {
        EXPECT_EQ(line.find("<Q"), std::string::npos) << name << ": " << line;
        continue;
      }
      const std::string included = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
      EXPECT_TRUE(startsWithAny(included, p_allowed) && !startsWithAny(included, p_refused))
          << name << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace testsupport
