/*
 * Drives the registry-backed settings store through its reads, writes, deletions and text export,
 * and checks results both through the store and by reading the registry directly or the files it
 * leaves. One test runs the same steps on the XML-backed store to pin down where the two differ.
 * Several tests write inside an inner block so that the connection closes before the next step,
 * because the backing file is written when the last connection closes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/UnitKwoIniFile.h"
#include "platform/log_hook.h"
#include "support/registry_fixture.h"
#include "platform/registry.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

namespace fs = std::filesystem;

namespace {

// Ends with a backslash so that a group name can be appended directly.
const std::string kBase = "Software\\qlm\\Trimora2KViewer\\";

class RegistryIniFileTest : public testsupport::RegistryFixture {
protected:
  std::string read(const std::string& name) const { return fileText(path(name)); }
  // Reads a value through a separate TRegistry, so a test sees the type and data really held
  // rather than what the store makes of them. The leading backslash makes the key absolute. The
  // EXPECT checks do not stop the test, so after a failure the caller still gets a value to
  // compare.
  static TRegistryValue stored(const std::string& key, const std::string& name) {
    TRegistry reg;
    TRegistryValue value;
    EXPECT_TRUE(reg.OpenKey("\\" + key, false)) << key;
    EXPECT_TRUE(reg.ReadValue(name, value)) << name;
    return value;
  }
  // The expected bytes of an exported file: the FF FE byte order mark, then two bytes per UTF-16
  // unit, low byte first, so "a" gives FF FE 61 00.
  static std::string utf16File(const std::string& text) { return "\xFF\xFE" + Utf8ToUtf16Le(text); }
};

}  // namespace

TEST_F(RegistryIniFileTest, ValuesAreStoredAsTexts) {
  {
    t_KwoRegistryIniFile store("");
    ASSERT_TRUE(store.OpenKey(kBase + "General", true));
    store.WriteBool("On", "Value", true);
    store.WriteBool("Off", "Value", false);
    store.WriteInteger("Count", "Value", -5);
    store.WriteString("Name", "Value", "caf\xC3\xA9");
  }
  struct Case {
    const char* section;
    const char* text;
  } cases[] = {{"On", "1"}, {"Off", "0"}, {"Count", "-5"}, {"Name", "caf\xC3\xA9"}};
  // Numbers and Booleans must also be held as REG_SZ, with true as "1" and false as "0".
  for (const Case& c : cases) {
    TRegistryValue value = stored(kBase + "General\\" + c.section, "Value");
    EXPECT_EQ(value.Type, REG_SZ) << c.section;
    EXPECT_EQ(value.Data, c.text) << c.section;
  }

  t_KwoRegistryIniFile store("");
  ASSERT_TRUE(store.OpenKey(kBase + "General", false));
  store.WriteString("XmlBool", "Value", "-1");
  store.WriteString("Letters", "Value", "abc");
  // 2^32 + 1: cut down to 32 bits it would read as 1, so getting the default 7 below shows that
  // overflow is rejected rather than wrapped.
  store.WriteString("Wide", "Value", "4294967297");
  EXPECT_TRUE(store.ReadBool("XmlBool", "Value", false));
  // The default is the opposite of the stored value, so falling back to it would fail the check.
  EXPECT_FALSE(store.ReadBool("Off", "Value", true));
  EXPECT_TRUE(store.ReadBool("Letters", "Value", true));  // not a number: the default
  EXPECT_EQ(store.ReadInteger("Count", "Value", 0), -5);
  EXPECT_EQ(store.ReadInteger("Letters", "Value", 7), 7);
  EXPECT_EQ(store.ReadInteger("Wide", "Value", 7), 7);
  EXPECT_EQ(store.ReadInteger("Missing", "Value", 7), 7);
}

TEST_F(RegistryIniFileTest, ReadStringDefaults) {
  t_KwoRegistryIniFile store("");
  ASSERT_TRUE(store.OpenKey(kBase + "Paths", true));
  store.WriteString("Existing", "Other", "x");
  // An empty section writes into the open key itself instead of a sub-key.
  store.WriteString("", "Own", "mine");
  struct Case {
    const char* section;
    const char* ident;
    const char* expected;
  } cases[] = {
      {"", "Missing", ""},           // the open key's own values ignore the default
      {"", "Own", "mine"},
      {"Nowhere", "Value", "dflt"},  // a missing section
      {"Existing", "Missing", "dflt"},
      {"Existing", "Other", "x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(store.ReadString(c.section, c.ident, "dflt"), c.expected) << c.section << "/" << c.ident;
}

TEST_F(RegistryIniFileTest, NonTextValuesReadAsMissingWithAWarning) {
  {
    TRegistry reg;
    // These values are written by TRegistry directly, because the store itself writes texts.
    ASSERT_TRUE(reg.OpenKey(kBase + "Foreign\\Number", true));
    reg.WriteInteger("Value", 12);
    reg.WriteBinaryData("Blob", "\x01\x02");
  }
  t_KwoRegistryIniFile store("");
  ASSERT_TRUE(store.OpenKey(kBase + "Foreign", false));
  EXPECT_EQ(store.ReadInteger("Number", "Value", 3), 3);
  EXPECT_EQ(store.ReadString("Number", "Blob", "d"), "d");
  EXPECT_TRUE(store.ReadBool("Number", "Value", true));
  // One warning for each of the three reads above; the count is taken before the next read.
  EXPECT_EQ(warnings().size(), 3u);
  EXPECT_EQ(store.ReadString("", "Missing", "d"), "");  // the section is the open key again
}

TEST_F(RegistryIniFileTest, LoadAndSaveHaveNothingToDo) {
  t_KwoRegistryIniFile store("");
  store.WriteString("Kept", "V", "1");
  // Starts at a value other than -1, so the check proves that LoadData sets it.
  int32_t found = 5;
  store.LoadData(found);
  EXPECT_EQ(found, -1);
  store.SaveData();
  EXPECT_FALSE(fs::exists(file_));  // written when the last connection closes, not before
  EXPECT_EQ(store.ReadString("Kept", "V", ""), "1");
}

TEST_F(RegistryIniFileTest, WritesPersistInTheBackingFile) {
  {
    t_KwoRegistryIniFile store("");
    ASSERT_TRUE(store.OpenKey(kBase + "BroadseamsWindow", true));
    store.WriteInteger("SlicesNumber", "Value", 8);
    // XML parsing turns a raw CR LF into LF, so this value shows that a line break survives the
    // trip through the file unchanged.
    store.WriteString("Title", "Value", "Line 1\r\nLine 2");
  }
  ASSERT_TRUE(fs::exists(file_));
  EXPECT_NE(read("registry.xml").find("SlicesNumber"), std::string::npos);
  SetRegistryFileName(file_);  // a fresh load of the file
  t_KwoRegistryIniFile store("");
  ASSERT_TRUE(store.OpenKey(kBase + "BroadseamsWindow", false));
  EXPECT_EQ(store.ReadInteger("SlicesNumber", "Value", 0), 8);
  EXPECT_EQ(store.ReadString("Title", "Value", ""), "Line 1\r\nLine 2");
}

TEST_F(RegistryIniFileTest, BackEndsDifferWhereDocumented) {
  t_KwoRegistryIniFile reg("");
  t_KwoXMLIniFile xml(path("x.xml"));
  for (t_KwoIniFile* store : std::initializer_list<t_KwoIniFile*>{&reg, &xml}) {
    // Closing first makes "A" resolve from the root in both stores.
    store->CloseKey();
    ASSERT_TRUE(store->OpenKey("A", true));
    store->WriteString("Sub", "V", "below A");
    store->WriteString("Sub\\Deeper", "V", "x");
    // Starts with digits, so a parser that stopped at the first letter would give 12 and fail both
    // checks below.
    store->WriteString("", "Num", "12ab");
  }
  // A relative key: the registry goes below the open key, the XML file from the root.
  ASSERT_TRUE(reg.OpenKey("Sub", false));
  EXPECT_EQ(reg.ReadString("", "V", ""), "below A");
  EXPECT_FALSE(xml.OpenKey("Sub", false));

  // The registry store now stands in A\Sub, so both are brought back to A before they are compared
  // again.
  for (t_KwoIniFile* store : std::initializer_list<t_KwoIniFile*>{&reg, &xml}) {
    store->CloseKey();
    ASSERT_TRUE(store->OpenKey("A", false));
  }
  // Non-numeric text: the registry gives the default, the XML file -1.
  EXPECT_EQ(reg.ReadInteger("", "Num", 5), 5);
  EXPECT_EQ(xml.ReadInteger("", "Num", 5), -1);

  // Listings: the registry clears the list first.
  TStringList regNames, xmlNames;
  regNames.Add("old");
  xmlNames.Add("old");
  reg.GetKeyNames(regNames);
  xml.GetKeyNames(xmlNames);
  // A has one direct sub-key, Sub; Deeper lies a level lower and is not listed. The registry list
  // thus holds Sub alone, the XML list "old" and Sub.
  EXPECT_EQ(regNames.Count(), 1);
  EXPECT_EQ(xmlNames.Count(), 2);

  // DeleteKey with a section: the registry deletes a value, the XML file a sub-key.
  reg.WriteString("Sub", "Deeper", "a value named like the key");
  reg.DeleteKey("Sub", "Deeper");
  EXPECT_TRUE(reg.KeyExists("Sub\\Deeper"));
  EXPECT_EQ(reg.ReadString("Sub", "Deeper", "gone"), "gone");
  xml.DeleteKey("Sub", "Deeper");
  EXPECT_FALSE(xml.KeyExists("Sub\\Deeper"));

  // The common form: an empty section deletes the sub-key with everything below it.
  for (t_KwoIniFile* store : std::initializer_list<t_KwoIniFile*>{&reg, &xml}) {
    store->DeleteKey("", "Sub");
    EXPECT_FALSE(store->KeyExists("Sub"));
    // Writing creates X and Y together; erasing the section must then remove Y and leave its
    // parent X.
    store->WriteString("X\\Y", "V", "1");
    store->EraseSection("X\\Y");
    EXPECT_TRUE(store->KeyExists("X"));
    EXPECT_FALSE(store->KeyExists("X\\Y"));
    EXPECT_TRUE(store->DeleteValue("Num"));
    // The second deletion finds nothing left and reports false.
    EXPECT_FALSE(store->DeleteValue("Num"));
  }
}

TEST_F(RegistryIniFileTest, ExportWritesTheRegistryTextFormat) {
  const std::string key = kBase + "Export";
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteInteger("Count", 12);
    // The explicit length fixes the byte count; for the values below that contain zero bytes it
    // also keeps the text from ending at the first one.
    reg.WriteBinaryData("Bin", std::string("\x0A\xFF", 2));
    reg.WriteBinaryData("Empty", "");
    reg.WriteString("Text", "a\\b\r\nc");
    reg.WriteExpandString("Expand", "%X%\\y");
    // The export reads the four bytes low byte first: 00 00 00 01 becomes 0x01000000, shown as
    // 16777216.
    reg.WriteValue("Big", REG_DWORD_BIG_ENDIAN, std::string("\x00\x00\x00\x01", 4));
    // Eight FF bytes are -1 as a signed 64-bit number, which is how the export shows them.
    reg.WriteValue("Quad", REG_QWORD, std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8));
    reg.WriteValue("Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
    reg.WriteValue("Nothing", REG_NONE, "");
    // Relative to the open key, so Sub is created below Export and gets its own heading after its
    // parent's values.
    ASSERT_TRUE(reg.OpenKey("Sub", true));
    reg.WriteString("Inner", "\xC3\xA9");
  }
  t_KwoRegistryIniFile store(key);
  store.WriteToTextFile(path("export.reg"));
  // Compares the whole file, so the order of values, the blank line after each key and the CR LF
  // endings all count.
  EXPECT_EQ(read("export.reg"),
            utf16File("Windows Registry Editor Version 5.00\r\n"
                      "\r\n"
                      "[HKEY_CURRENT_USER\\" + key + "]\r\n"
                      "\"Count\"=\"12\"\r\n"
                      "\"Bin\"=hex:0a,ff\r\n"
                      "\"Empty\"=hex:\r\n"
                      "\"Text\"=\"a\\\\b\r\r\nc\"\r\n"
                      "\"Expand\"=\"%X%\\y\"\r\n"
                      "\"Big\"=\"16777216\"\r\n"
                      "\"Quad\"=\"-1\"\r\n"
                      "\"Multi\"=\r\n"
                      "\"Nothing\"=\"\"\r\n"
                      "\r\n"
                      "[HKEY_CURRENT_USER\\" + key + "\\Sub]\r\n"
                      "\"Inner\"=\"\xC3\xA9\"\r\n"
                      "\r\n"));

  // A key that does not exist still yields the header and its own heading, with no values.
  t_KwoRegistryIniFile absent(kBase + "NoSuchKey");
  absent.WriteToTextFile(path("absent.reg"));
  EXPECT_EQ(read("absent.reg"), utf16File("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\" + kBase +
                                          "NoSuchKey]\r\n\r\n"));

  // A value of a type the platform does not know cannot be shown as text.
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, false));
    reg.WriteValue("Odd", 0x99, "\x01");
  }
  // The same store exported this key successfully above, so the exception also shows that values
  // are read afresh at each export.
  EXPECT_THROW(store.WriteToTextFile(path("odd.reg")), ERegistryException);
}
