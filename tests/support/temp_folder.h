#pragma once
// A fresh folder for one test, removed afterwards. While it lives, HOME and the XDG
// folders point inside it and the program's folder is its "bin" subfolder, so that
// nothing a test does reaches the real user's files.

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_folders.h"

namespace testsupport {

class TempFolder {
public:
  TempFolder() {
#ifdef TRIMORA_TEST_WORK_DIR
    std::string base = TRIMORA_TEST_WORK_DIR;
#else
    std::string base = std::filesystem::temp_directory_path().string();
#endif
    std::string pattern = base + "/tmpXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    path_ = ::mkdtemp(buffer.data());
    std::filesystem::create_directories(path_ / "bin");
    std::filesystem::create_directories(path_ / "config");
    setEnv("HOME", path_.string());
    setEnv("XDG_CONFIG_HOME", (path_ / "config").string());
    setEnv("XDG_DATA_HOME", (path_ / "data").string());
    setEnv("XDG_CACHE_HOME", (path_ / "cache").string());
    setEnv("XDG_STATE_HOME", (path_ / "state").string());
    // A session folder of the machine is no place for a test's files.
    unsetEnv("XDG_RUNTIME_DIR");
    SetDossierProgramme((path_ / "bin").string());
  }
  ~TempFolder() {
    SetDossierProgramme("");
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  // Sets a variable for the life of the folder.
  void setEnv(const std::string& name, const std::string& value) {
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void unsetEnv(const std::string& name) {
    remember(name);
    ::unsetenv(name.c_str());
  }

  // Writes a file (creating its folders) and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

private:
  void remember(const std::string& name) {
    const char* v = ::getenv(name.c_str());
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }

  std::filesystem::path path_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The file's lines; every line, the last included, must end with CR LF.
inline std::vector<std::string> FileLines(const std::string& file) {
  const std::string text = TempFolder::read(file);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace testsupport
