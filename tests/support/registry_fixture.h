#pragma once
// A test whose registry lives in a backing file of its own folder, with platform
// warnings recorded instead of logged.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log_hook.h"
#include "platform/registry.h"

namespace testsupport {

class RegistryFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // Shards and the locale run of one program share its work folder: each case of each
    // process has a folder of its own.
    const ::testing::TestInfo* cas = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(TRIMORA_TEST_WORK_DIR) / "registry" /
              (std::string(cas->test_suite_name()) + "." + cas->name() + "." + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    file_ = (folder_ / "registry.xml").string();
    SetRegistryFileName(file_);
    warnings().clear();
    previous_ = SetPlatformWarningSink(recordWarning);
  }
  void TearDown() override {
    SetPlatformWarningSink(previous_);
    SetRegistryFileName("");
    std::error_code ignore;
    std::filesystem::remove_all(folder_, ignore);
  }
  // Drops the tree in memory: the next connection reads the backing file afresh.
  void reload() { SetRegistryFileName(file_); }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  static std::string fileText(const std::string& fullName) {
    std::ifstream in(fullName, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // "sender: message" of every warning since the test began.
  static std::vector<std::string>& warnings() {
    static std::vector<std::string> list;
    return list;
  }

  std::filesystem::path folder_;
  std::string file_;

private:
  static void recordWarning(const std::string& sender, const std::string& message) {
    warnings().push_back(sender + ": " + message);
  }
  PlatformWarningSink previous_ = nullptr;
};

}  // namespace testsupport
