/*
 * Exercises a registry kept as a tree in memory and stored in one XML file. Connections share the
 * tree, and the file is written when the last open one closes; this is why writers sit in inner
 * blocks or are reset before the file is examined. Calling reload before the next connection makes
 * the values come from the file and not from memory. Damaged or unreadable files are set aside
 * under another name, with a warning, and the tree then starts empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log_hook.h"
#include "support/registry_fixture.h"
#include "platform/registry.h"
#include "platform/string_list.h"

namespace fs = std::filesystem;

namespace {

// Adds nothing of its own: the members the tests use, such as file_, folder_ and reload, come from
// the base fixture.
class RegistryTest : public testsupport::RegistryFixture {};

// A value to write and read back. The data is raw bytes, so a REG_DWORD of 12 is given as 0C 00 00
// 00, and texts may contain zero bytes.
struct TypedCase {
  const char* name;
  uint32_t type;
  std::string data;
};

// Many of these are data that XML text can't carry unchanged: carriage returns, markup signs, zero
// bytes, bytes that aren't UTF-8. Others have a size that doesn't fit their type, such as a
// REG_DWORD of two bytes, or a type number without a name. They must come back byte for byte and
// in this order, and the names must differ, since the test counts them.
const std::vector<TypedCase>& typedCases() {
  static const std::vector<TypedCase> cases = {
      {"Text", REG_SZ, "a\\b\r\nc\t\"&<>\" \xC3\xA9\xE2\x82\xAC"},
      {"Empty text", REG_SZ, ""},
      {"Text with NUL", REG_SZ, std::string("a\0b", 3)},
      {"Not UTF-8", REG_SZ, "\xE9t\xE9"},
      {"Expand", REG_EXPAND_SZ, "%HOME%\\x"},
      {"Dword", REG_DWORD, std::string("\x0C\x00\x00\x00", 4)},
      {"Dword max", REG_DWORD, std::string("\xFF\xFF\xFF\xFF", 4)},
      {"Big endian", REG_DWORD_BIG_ENDIAN, std::string("\x00\x00\x01\x02", 4)},
      {"Qword", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x88", 8)},
      {"Short dword", REG_DWORD, std::string("\x01\x02", 2)},
      {"Binary", REG_BINARY, std::string("\x0A\xFF\x00", 3)},
      {"Empty binary", REG_BINARY, ""},
      {"Multi", REG_MULTI_SZ, std::string("one\0two words\0\0", 15)},
      {"Link", REG_LINK, "\\Registry\\Machine\\X"},
      {"None", REG_NONE, ""},
      {"Unknown", 0x1234, std::string("\x00\x01\xFE", 3)},
  };
  return cases;
}

}  // namespace

TEST_F(RegistryTest, TypedValuesSurviveTheBackingFile) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\qlm\\Typed", true));
    for (const TypedCase& c : typedCases()) reg.WriteValue(c.name, c.type, c.data);
  }
  ASSERT_TRUE(fs::exists(file_));
  reload();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\qlm\\Typed", false));
  TStringList names;
  reg.GetValueNames(names);
  ASSERT_EQ(names.Count(), int32_t(typedCases().size()));
  int32_t index = 0;
  for (const TypedCase& c : typedCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(names[index++], c.name);  // creation order
    TRegistryValue value;
    ASSERT_TRUE(reg.ReadValue(c.name, value));
    EXPECT_EQ(value.Type, c.type);
    EXPECT_EQ(value.Data, c.data);
  }
  // No temporary file is left beside the backing file.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(RegistryTest, ConnectionsShareOneTreeWrittenWhenTheLastCloses) {
  // Held through a pointer so that this connection can be closed in mid-test with reset().
  auto first = std::make_unique<TRegistry>();
  ASSERT_TRUE(first->OpenKey("\\Software\\A", true));
  first->WriteString("Name", "one");
  {
    TRegistry second;
    ASSERT_TRUE(second.OpenKey("Software\\a", false));  // names ignore letter case
    EXPECT_EQ(second.ReadString("NAME"), "one");
    second.WriteInteger("Count", -3);
  }
  EXPECT_FALSE(fs::exists(file_));  // one connection is still open
  // The value written through the second connection is visible here at once, without passing
  // through the file.
  EXPECT_EQ(first->ReadInteger("Count"), -3);
  first.reset();
  ASSERT_TRUE(fs::exists(file_));
  reload();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\A", false));
  EXPECT_EQ(reg.ReadString("Name"), "one");
  EXPECT_EQ(reg.ReadInteger("Count"), -3);
}

TEST_F(RegistryTest, KeyPathsAreRelativeToTheOpenKeyUnlessTheyStartAtTheRoot) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\qlm\\", true));
  // The closing backslash of the path is not kept.
  EXPECT_EQ(reg.CurrentPath(), "Software\\qlm");
  ASSERT_TRUE(reg.OpenKey("Viewer\\Windows", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\qlm\\Viewer\\Windows");
  EXPECT_FALSE(reg.OpenKey("Missing", false));
  EXPECT_EQ(reg.CurrentPath(), "Software\\qlm\\Viewer\\Windows");  // a failed open keeps the key
  // The leading backslash makes the path start at the root, although a deeper key is open.
  ASSERT_TRUE(reg.OpenKey("\\Software\\qlm", false));
  EXPECT_TRUE(reg.KeyExists("viewer\\WINDOWS"));
  EXPECT_TRUE(reg.HasSubKeys());

  ASSERT_TRUE(reg.CreateKey("Zeta"));
  ASSERT_TRUE(reg.CreateKey("alpha"));
  TStringList names;
  names.Add("stale");
  reg.GetKeyNames(names);  // cleared first, then sorted by name
  // In byte order the capitals would come first and "alpha" last, so this order shows that sorting
  // ignores letter case.
  ASSERT_EQ(names.Count(), 3);
  EXPECT_EQ(names[0], "alpha");
  EXPECT_EQ(names[1], "Viewer");
  EXPECT_EQ(names[2], "Zeta");

  EXPECT_TRUE(reg.DeleteKey("Viewer"));  // with everything below it
  EXPECT_FALSE(reg.KeyExists("Viewer\\Windows"));
  EXPECT_FALSE(reg.DeleteKey("Viewer"));
  reg.CloseKey();
  EXPECT_EQ(reg.CurrentPath(), "");
  EXPECT_FALSE(reg.DeleteKey(""));  // the root key stays
}

TEST_F(RegistryTest, TypedReadsRefuseOtherTypes) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software", true));
  reg.WriteInteger("Number", 12);
  reg.WriteExpandString("Path", "%HOME%");
  // The text comes back as stored, with %HOME% not replaced.
  EXPECT_EQ(reg.ReadString("Path"), "%HOME%");
  // A missing text reads as empty, whereas a missing integer raises an exception further down, as
  // does a value of the wrong type in either read.
  EXPECT_EQ(reg.ReadString("Missing"), "");
  try {
    reg.ReadString("Number");
    ADD_FAILURE();
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Invalid data type for 'Number'");
  }
  try {
    reg.ReadInteger("Missing");
    ADD_FAILURE();
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Failed to get data for 'Missing'");
  }
  EXPECT_THROW(reg.ReadInteger("Path"), ERegistryException);
  // The value was written as "Number": deleting ignores letter case, as opening and reading do.
  EXPECT_TRUE(reg.DeleteValue("number"));
  EXPECT_FALSE(reg.ValueExists("Number"));
}

TEST_F(RegistryTest, ReadOnlyConnectionsNeitherCreateNorWrite) {
  {
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("Software\\Kept", true));
    writer.WriteString("A", "1");
  }
  TRegistry reg(KEY_READ);
  // The creation flag is set, yet a connection opened with KEY_READ must report failure and leave
  // no key behind.
  EXPECT_FALSE(reg.OpenKey("Software\\New", true));
  EXPECT_FALSE(reg.KeyExists("Software\\New"));
  ASSERT_TRUE(reg.OpenKey("Software\\Kept", false));
  try {
    reg.WriteString("A", "2");
    ADD_FAILURE();
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'A'");
  }
  // A refused deletion is reported by the result, a refused write by an exception. The value must
  // be unchanged after both.
  EXPECT_FALSE(reg.DeleteValue("A"));
  EXPECT_EQ(reg.ReadString("A"), "1");
}

TEST_F(RegistryTest, MalformedBackingFileIsSetAsideNotOverwritten) {
  const std::string bad = "<Registry><Key Name=\"HKEY_CURRENT_USER\">";  // cut short
  { std::ofstream(file_, std::ios::binary) << bad; }
  {
    TRegistry reg;
    // The damaged file counts as empty, and by this point exactly one warning has been given,
    // naming the file it was moved to.
    EXPECT_FALSE(reg.KeyExists("Software"));
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings()[0].find(file_ + ".bad"), std::string::npos) << warnings()[0];
    ASSERT_TRUE(reg.OpenKey("Software", true));
    reg.WriteString("Fresh", "yes");
  }
  // The damaged bytes are kept whole under the .bad name, while the new file holds what was
  // written after the load.
  EXPECT_EQ(fileText(file_ + ".bad"), bad);
  reload();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software", false));
  EXPECT_EQ(reg.ReadString("Fresh"), "yes");
}

TEST_F(RegistryTest, UnreadableBackingFileIsTreatedAsEmpty) {
  fs::create_directories(file_);  // a folder where the file should be cannot be read
  {
    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists("Software"));
    EXPECT_EQ(warnings().size(), 1u);
    ASSERT_TRUE(reg.OpenKey("Software", true));
    reg.WriteString("Fresh", "yes");
  }
  // The folder is moved aside like a damaged file, which frees the name for the regular file
  // written on closing.
  EXPECT_TRUE(fs::is_directory(file_ + ".bad"));
  EXPECT_TRUE(fs::is_regular_file(file_));
}

TEST_F(RegistryTest, DefaultFileIsInTheUserConfigurationFolder) {
  // The environment belongs to the whole process, so both variables are noted before they are
  // changed. getenv gives null for an unset one, from which a std::string can't be built; empty
  // text stands for it instead.
  std::string savedConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  SetRegistryFileName("");
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(RegistryFileName(), "/tmp/cfg/trimora-viewer/registry.xml");
  // XDG_CONFIG_HOME comes first; once it is unset, the folder is .config under HOME.
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(RegistryFileName(), "/home/someone/.config/trimora-viewer/registry.xml");
  setenv("HOME", savedHome.c_str(), 1);
  // Empty text means there was no setting to return to, so the variable stays unset.
  if (!savedConfig.empty()) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}
