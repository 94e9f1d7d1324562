/*
 * Saves over an existing file through a symbolic link, then checks the bytes, the permission bits,
 * the link itself and the number of entries in the folder. A second save, into a folder that does
 * not exist, must throw EFCreateError with the full path in its message. The folder is wiped
 * first, so the entry count reflects this run alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/atomic_write.h"
#include "platform/exceptions.h"

namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(SaveBytesAtomically, ReplacesTheFileKeepingModeAndLinks) {
  fs::path folder = fs::path(TRIMORA_TEST_WORK_DIR) / "atomic";
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::path target = folder / "settings.xml";
  { std::ofstream(target) << "old"; }
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(target, folder / "link.xml");

  // The explicit length 9 (3 + 1 + 5) keeps the embedded zero; built from the bare literal, the
  // string would stop after "new".
  SaveBytesAtomically((folder / "link.xml").string(), std::string("new\0bytes", 9));
  EXPECT_TRUE(fs::is_symlink(folder / "link.xml"));
  EXPECT_EQ(fileText(target), std::string("new\0bytes", 9));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  auto entries = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
  EXPECT_EQ(entries, 2);  // no temporary file left

  try {
    SaveBytesAtomically((folder / "missing" / "x.xml").string(), "x");
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + (folder / "missing" / "x.xml").string());
  }
}
