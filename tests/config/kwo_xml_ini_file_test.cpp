/*
 * Runs a settings store that keeps nested keys and named values in an XML document, and checks it
 * mainly through the exact bytes it saves. Each test works in its own emptied folder, fills a
 * store by writes or by loading given text, then compares the file, the values read back or the
 * exception raised. A common round trip is write, SaveData, a second store on the same path,
 * LoadData, read. Sections are taken relative to the current key, which OpenKey moves and CloseKey
 * sends back to the root, so the order of these calls decides where a value lands.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/UnitKwoIniFile.h"
#include "config/stream_codec.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace fs = std::filesystem;

namespace {

// Compared byte for byte, so the attribute order and the CRLF count. It is expected both from a
// store that never loaded anything and from one whose loaded file names no encoding.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"no\"?>\r\n";
// The final backslash lets tests append a group name directly; one test opens the path as it
// stands, so OpenKey has to accept a trailing separator.
const std::string kBaseIniFile = "Software\\qlm\\Trimora2KViewer\\";

class XmlIniFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Named after the running test, so tests that all use x.xml do not overwrite each other's
    // files.
    folder_ = fs::path(TRIMORA_TEST_WORK_DIR) / "xml" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Removes what an earlier run left. FailedSaveLeavesTheOldFile counts the files in this
    // folder, so a leftover would change its result.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  std::string read(const std::string& name) const {
    // Binary mode keeps CRLF and code page bytes as they are on disk. A file that cannot be opened
    // gives an empty string, which then fails the comparison in the caller.
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(const std::string& name, const std::string& bytes) const {
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before a
    // store opens the file.
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  // A store loaded from the given file text.
  std::unique_ptr<t_KwoXMLIniFile> loaded(const std::string& text, const std::string& name = "in.xml") const {
    write(name, text);
    auto store = std::make_unique<t_KwoXMLIniFile>(path(name));
    int32_t found = 0;
    store->LoadData(found);
    // Not fatal on purpose of flow: the store is returned even when this check fails, and the
    // caller's own checks still run.
    EXPECT_EQ(found, 1);
    return store;
  }

  fs::path folder_;
};

std::string inflate(const std::string& packed) {
  TMemoryStream s;
  s.WriteBuffer(packed.data(), int64_t(packed.size()));
  DecompressStreamInPlace(s);
  // Size() has to be asked after the call, because the same stream held the packed bytes before
  // and holds the text now.
  return std::string(reinterpret_cast<const char*>(s.Memory()), size_t(s.Size()));
}

}  // namespace

TEST_F(XmlIniFileTest, FreshStoreWritesTheExactFile) {
  t_KwoXMLIniFile store(path("x.xml"));
  EXPECT_FALSE(store.f_modified);
  // An empty section means the current key, here the root, so the value becomes a direct child of
  // the root element. True is stored as -1.
  store.WriteBool("", "Flag", true);
  EXPECT_TRUE(store.f_modified);
  store.SaveData();
  EXPECT_EQ(read("x.xml"), kDeclaration + "<TrmCnf>\r\n  <Value Name=\"Flag\" Val=\"-1\"/>\r\n</TrmCnf>\r\n");

  t_KwoXMLIniFile empty(path("empty.xml"));
  empty.SaveData();  // written whatever the modified flag says
  EXPECT_EQ(read("empty.xml"), kDeclaration + "<TrmCnf/>\r\n");
}

TEST_F(XmlIniFileTest, WritingAValueAgainReplacesItsText) {
  t_KwoXMLIniFile store(path("x.xml"));
  store.WriteString("S", "Name", "first");
  // Has to find the element made by the first write. Were a second one added, both would show up
  // in the comparison below. The raw text is passed in and the escaping is left to the save.
  store.WriteString("S", "Name", "second & <last>");
  store.SaveData();
  EXPECT_EQ(read("x.xml"), kDeclaration +
                               "<TrmCnf>\r\n"
                               "  <Key Name=\"S\">\r\n"
                               "    <Value Name=\"Name\" Val=\"second &amp; &lt;last&gt;\"/>\r\n"
                               "  </Key>\r\n"
                               "</TrmCnf>\r\n");
}

TEST_F(XmlIniFileTest, GroupKeysNestInCreationOrder) {
  t_KwoXMLIniFile store(path("x.xml"));
  // Closing with no key opened must do no harm; the OpenKey that follows still starts at the root.
  store.CloseKey();
  ASSERT_TRUE(store.OpenKey(kBaseIniFile + "BroadseamsWindow", true));
  store.WriteInteger("SlicesNumber", "Value", 8);
  // Aaa sorts before SlicesNumber but is written after it, so a save that sorted the keys would
  // fail here.
  store.WriteInteger("Aaa", "Value", -2);
  store.CloseKey();
  // Software, qlm and Trimora2KViewer exist by now and must be reused. Only Alpha is new, and the
  // expected text holds each shared level once.
  ASSERT_TRUE(store.OpenKey(kBaseIniFile + "Alpha", true));
  store.WriteString("", "Quote", "say \"hi\"");
  store.SaveData();
  EXPECT_EQ(read("x.xml"), kDeclaration +
                               "<TrmCnf>\r\n"
                               "  <Key Name=\"Software\">\r\n"
                               "    <Key Name=\"qlm\">\r\n"
                               "      <Key Name=\"Trimora2KViewer\">\r\n"
                               "        <Key Name=\"BroadseamsWindow\">\r\n"
                               "          <Key Name=\"SlicesNumber\">\r\n"
                               "            <Value Name=\"Value\" Val=\"8\"/>\r\n"
                               "          </Key>\r\n"
                               "          <Key Name=\"Aaa\">\r\n"
                               "            <Value Name=\"Value\" Val=\"-2\"/>\r\n"
                               "          </Key>\r\n"
                               "        </Key>\r\n"
                               "        <Key Name=\"Alpha\">\r\n"
                               "          <Value Name=\"Quote\" Val=\"say &quot;hi&quot;\"/>\r\n"
                               "        </Key>\r\n"
                               "      </Key>\r\n"
                               "    </Key>\r\n"
                               "  </Key>\r\n"
                               "</TrmCnf>\r\n");
}

TEST_F(XmlIniFileTest, ReadsInterpretTheValText) {
  auto store = loaded(
      "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"no\"?>\r\n<TrmCnf>\r\n"
      "  <Value Name=\"Letters\" Val=\"12ab\"/>\r\n"
      "  <Value Name=\"NoVal\"/>\r\n"
      "  <Value Name=\"Wide\" Val=\"4294967297\"/>\r\n"
      "  <Value Name=\"Negative\" Val=\"-5\"/>\r\n"
      "  <Value Name=\"Empty\" Val=\"\"/>\r\n"
      "  <Value Name=\"One\" Val=\"1\"/>\r\n"
      "  <Value Name=\"MinusOne\" Val=\"-1\"/>\r\n"
      "  <Value Name=\"True\" Val=\"true\"/>\r\n"
      "  <Value Name=\"TRUE\" Val=\"TRUE\"/>\r\n"
      "  <Value Name=\"Zero\" Val=\"0\"/>\r\n"
      "  <Value Name=\"Yes\" Val=\"yes\"/>\r\n"
      "  <Value Name=\"False\" Val=\"False\"/>\r\n"
      "</TrmCnf>\r\n");
  // Only a value that is absent gives the default of 77. Text that is no whole number, such as
  // 12ab or nothing at all, gives -1, while an element without Val gives 0. Wide is 2^32 + 1, of
  // which the low 32 bits leave 1.
  struct IntCase {
    const char* ident;
    int32_t expected;
  } ints[] = {{"Letters", -1}, {"NoVal", 0}, {"Wide", 1}, {"Negative", -5}, {"Empty", -1}, {"Missing", 77}};
  for (const IntCase& c : ints) EXPECT_EQ(store->ReadInteger("", c.ident, 77), c.expected) << c.ident;

  // Letter case does not matter for the word true, but yes is not accepted. Empty must be false
  // here although ReadInteger gives -1 for it, so the boolean reading cannot be a plain test for a
  // nonzero integer.
  struct BoolCase {
    const char* ident;
    bool expected;
  } bools[] = {{"One", true},   {"MinusOne", true}, {"True", true}, {"TRUE", true}, {"Zero", false},
               {"Empty", false}, {"Yes", false},     {"False", false}, {"NoVal", false}};
  // The default passed is the opposite of the expected answer, so a read that wrongly fell back to
  // it would be noticed.
  for (const BoolCase& c : bools) EXPECT_EQ(store->ReadBool("", c.ident, !c.expected), c.expected) << c.ident;
  EXPECT_TRUE(store->ReadBool("", "Missing", true));
  EXPECT_FALSE(store->ReadBool("Nowhere", "One", false));

  // The element exists, so the missing attribute reads as empty text and the default is not used.
  // The default needs a missing value or a missing section, as in the last two lines.
  EXPECT_EQ(store->ReadString("", "NoVal", "default"), "");
  EXPECT_EQ(store->ReadString("", "Letters", "default"), "12ab");
  EXPECT_EQ(store->ReadString("Nowhere", "Letters", "default"), "default");
  EXPECT_EQ(store->ReadString("", "Missing", "default"), "default");
}

TEST_F(XmlIniFileTest, KeyNamesAndPaths) {
  t_KwoXMLIniFile store(path("x.xml"));
  store.WriteInteger("a", "V", 1);
  store.WriteInteger("A", "V", 2);
  EXPECT_EQ(store.ReadInteger("a", "V", 0), 1);  // letter case matters
  EXPECT_EQ(store.ReadInteger("A", "V", 0), 2);

  // The leading backslash adds no unnamed level: the next call reaches the same key without it.
  ASSERT_TRUE(store.OpenKey("\\A\\B", true));
  store.WriteString("", "Where", "here");
  ASSERT_TRUE(store.OpenKey("A\\B", false));  // from the root again, not below A\B
  EXPECT_EQ(store.ReadString("", "Where", ""), "here");
  // An empty path asks about the current key itself.
  EXPECT_TRUE(store.KeyExists(""));
  EXPECT_FALSE(store.KeyExists("A"));  // relative to the current key
  store.CloseKey();
  // The current key is the root again, so the full path is found, with its trailing backslash
  // ignored.
  EXPECT_TRUE(store.KeyExists("A\\B\\"));

  // A key that is not found leaves no current key: the root is used.
  EXPECT_FALSE(store.OpenKey("Missing\\Key", false));
  EXPECT_EQ(store.f_CurrentKey, nullptr);
  EXPECT_EQ(store.ReadInteger("a", "V", 0), 1);
  // Written while no key is current. Reading it back after CloseKey shows that it went below the
  // root and was not lost.
  store.WriteString("", "AtRoot", "r");
  store.CloseKey();
  EXPECT_EQ(store.ReadString("", "AtRoot", ""), "r");
}

TEST_F(XmlIniFileTest, DeletionsAndListings) {
  t_KwoXMLIniFile store(path("x.xml"));
  ASSERT_TRUE(store.OpenKey(kBaseIniFile, true));
  // Writing into a section creates the levels that are missing on the way, here PanelExport,
  // configs and one.
  store.WriteString("PanelExport\\configs\\one", "V", "1");
  store.WriteString("PanelExport\\keep", "V", "2");
  store.WriteString("PanelExport", "Own", "3");
  store.WriteString("configs", "V", "4");  // a "configs" elsewhere stays
  // Takes configs with the key below it. The sibling keep and the value Own of the parent have to
  // stay.
  store.EraseSection("PanelExport\\configs");
  EXPECT_FALSE(store.KeyExists("PanelExport\\configs"));
  EXPECT_TRUE(store.KeyExists("PanelExport\\keep"));
  EXPECT_EQ(store.ReadString("PanelExport", "Own", ""), "3");
  EXPECT_TRUE(store.KeyExists("configs"));
  store.EraseSection("Absent\\configs");  // nothing happens

  TStringList names;
  names.Add("kept");
  store.GetKeyNames(names);  // appended, not cleared
  // Only direct children of the current key are listed: PanelExport and configs, added after the
  // entry already there. The deeper key keep is not among them.
  ASSERT_EQ(names.Count(), 3);
  EXPECT_EQ(names[0], "kept");
  EXPECT_EQ(names[1], "PanelExport");
  EXPECT_EQ(names[2], "configs");

  store.WriteString("", "Val1", "x");
  store.WriteString("", "Val2", "y");
  TStringList values;
  store.GetValueNames(values);
  // Own belongs to PanelExport and is not counted, since values are listed for the current key
  // alone.
  ASSERT_EQ(values.Count(), 2);
  EXPECT_EQ(values[1], "Val2");
  EXPECT_TRUE(store.DeleteValue("Val1"));
  // The result tells whether something was removed, so deleting the same name again gives false.
  EXPECT_FALSE(store.DeleteValue("Val1"));

  // With a section, the sub-key Ident of that section goes (the registry deletes a value).
  store.DeleteKey("PanelExport", "keep");
  EXPECT_FALSE(store.KeyExists("PanelExport\\keep"));
  EXPECT_TRUE(store.KeyExists("PanelExport"));
  // Without a section, the name is looked up directly below the current key.
  store.DeleteKey("", "configs");
  EXPECT_FALSE(store.KeyExists("configs"));
}

TEST_F(XmlIniFileTest, NeverLoadedDocumentsGoOutInWindows1252) {
  t_KwoXMLIniFile store(path("x.xml"));
  // Strings are UTF-8 in memory and converted on saving: the five bytes here become the two bytes
  // E9 and 80 in the file.
  store.WriteString("", "T", "\xC3\xA9\xE2\x82\xAC");  // "é€"
  // Omega is U+03A9, which is 937 in decimal, hence the reference in the expected text. The reload
  // below must turn it back into the same UTF-8 bytes.
  store.WriteString("", "Greek", "\xCE\xA9");       // not in the code page: a character reference
  store.SaveData();
  EXPECT_EQ(read("x.xml"), kDeclaration +
                               "<TrmCnf>\r\n  <Value Name=\"T\" Val=\"\xE9\x80\"/>\r\n"
                               "  <Value Name=\"Greek\" Val=\"&#937;\"/>\r\n</TrmCnf>\r\n");
  t_KwoXMLIniFile back(path("x.xml"));
  int32_t found = 0;
  back.LoadData(found);
  EXPECT_EQ(back.ReadString("", "T", ""), "\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(back.ReadString("", "Greek", ""), "\xCE\xA9");
}

TEST_F(XmlIniFileTest, LoadedDeclarationGovernsTheNextSave) {
  // Differs from the default document in four ways: the byte order mark, the encoding, standalone
  // set to yes and the root name. Each of them must come through the load and the save unchanged.
  const std::string utf8 =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<Settings>\r\n  <Value Name=\"T\" Val=\"\xC3\xA9\xE2\x82\xAC\xCE\xA9\"/>\r\n</Settings>\r\n";
  auto store = loaded(utf8);
  EXPECT_EQ(store->ReadString("", "T", ""), "\xC3\xA9\xE2\x82\xAC\xCE\xA9");
  // The file name is taken from f_param when saving, so changing it sends the output elsewhere and
  // leaves the input file as it was.
  store->f_param = path("out.xml");
  store->SaveData();
  EXPECT_EQ(read("out.xml"), utf8);

  const std::string utf16Text =
      "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\r\n<TrmCnf>\r\n  <Value Name=\"T\" Val=\"x\"/>\r\n</TrmCnf>\r\n";
  std::string utf16 = "\xFF\xFE";
  // Adds a zero byte after each character, which gives little-endian UTF-16 matching the mark FF
  // FE. This works only because the text is plain ASCII.
  for (char c : utf16Text) utf16 += std::string{c, '\0'};
  auto wide = loaded(utf16, "wide.xml");
  EXPECT_EQ(wide->ReadString("", "T", ""), "x");
  wide->f_param = path("wide_out.xml");
  wide->SaveData();
  EXPECT_EQ(read("wide_out.xml"), utf16);

  // No encoding named: Windows-1252 bytes read as such, and the save names the code page.
  auto ansi = loaded("<TrmCnf><Value Name=\"T\" Val=\"caf\xE9\"/></TrmCnf>", "ansi.xml");
  EXPECT_EQ(ansi->ReadString("", "T", ""), "caf\xC3\xA9");
  ansi->SaveData();
  // The input was a single line, yet the result is indented: line breaks between elements are laid
  // out by the save and do not depend on the loaded text.
  EXPECT_EQ(read("ansi.xml"), kDeclaration + "<TrmCnf>\r\n  <Value Name=\"T\" Val=\"caf\xE9\"/>\r\n</TrmCnf>\r\n");
}

TEST_F(XmlIniFileTest, ForeignElementsAreKeptAndIgnored) {
  // Already laid out the way the save does it, so the comparison at the end shows any element that
  // was dropped, moved or changed. The root name is also one the store does not use itself.
  const std::string text = kDeclaration +
                           "<Other>\r\n"
                           "  <Note Kind=\"a\">some &amp; text</Note>\r\n"
                           "  <Key Name=\"K\">\r\n"
                           "    <Extra/>\r\n"
                           "    <Value Name=\"V\" Val=\"1\"/>\r\n"
                           "  </Key>\r\n"
                           "</Other>\r\n";
  auto store = loaded(text);
  // Extra stands before the value inside the key and must not stop the search for it.
  EXPECT_EQ(store->ReadInteger("K", "V", 0), 1);
  TStringList names;
  store->GetKeyNames(names);
  // Note is a child of the root as well, but only Key elements count as keys.
  EXPECT_EQ(names.Count(), 1);
  store->SaveData();
  EXPECT_EQ(read("in.xml"), text);
}

TEST_F(XmlIniFileTest, LineBreaksInValuesSurviveSaveAndLoad) {
  // Mixes CRLF, a tab and a lone LF, so a conversion of one kind of line break into another would
  // show.
  const std::string notes = "First line\r\nSecond line\r\n\tindented\nlast";
  t_KwoXMLIniFile store(path("x.xml"));
  store.WriteString("Screenshots", "WebNotes", notes);
  store.SaveData();
  // Line breaks go out as character references because standard XML attribute normalisation turns
  // raw ones into spaces. CR and LF get one reference each, while the tab is written as it is.
  EXPECT_NE(read("x.xml").find("Val=\"First line&#13;&#10;Second line&#13;&#10;\tindented&#10;last\""),
            std::string::npos);
  t_KwoXMLIniFile back(path("x.xml"));
  int32_t found = 0;
  back.LoadData(found);
  EXPECT_EQ(back.ReadString("Screenshots", "WebNotes", ""), notes);

  // Raw line breaks and tabs inside an attribute, as other writers leave them, are kept too.
  auto raw = loaded("<TrmCnf><Value Name=\"N\" Val=\"a\r\nb\tc\"/></TrmCnf>", "raw.xml");
  EXPECT_EQ(raw->ReadString("", "N", ""), "a\r\nb\tc");
}

TEST_F(XmlIniFileTest, ZipNamesAreOneBareZlibStream) {
  // The extension decides on compression, whatever its letter case.
  for (const char* name : {"cnf.zip", "cnf.ZIP", "cnf.Zip"}) {
    SCOPED_TRACE(name);
    t_KwoXMLIniFile store(path(name));
    store.WriteBool("", "Flag", true);
    store.SaveData();
    std::string packed = read(name);
    // Stops the test before the two index accesses below could run past a shorter file.
    ASSERT_GE(packed.size(), 2u);
    // 78 9C is the usual zlib header at the default level. A zip archive would start with the
    // letters PK instead.
    EXPECT_EQ(uint8_t(packed[0]), 0x78);
    EXPECT_EQ(uint8_t(packed[1]), 0x9C);
    EXPECT_EQ(inflate(packed), kDeclaration + "<TrmCnf>\r\n  <Value Name=\"Flag\" Val=\"-1\"/>\r\n</TrmCnf>\r\n");
  }
  // Only the last extension counts, so zip in the middle of the name leaves the file as plain
  // text.
  t_KwoXMLIniFile plain(path("cnf.zip.xml"));
  plain.WriteBool("", "Flag", true);
  plain.SaveData();
  EXPECT_EQ(read("cnf.zip.xml").substr(0, 5), "<?xml");

  // A compressed file loaded and saved under a plain name gives the same XML text.
  {
    t_KwoXMLIniFile store(path("big.ZIP"));
    ASSERT_TRUE(store.OpenKey(kBaseIniFile + "Group", true));
    store.WriteString("A", "Value", "caf\xC3\xA9");
    store.WriteInteger("B", "Value", 12);
    store.SaveData();
  }
  t_KwoXMLIniFile store(path("big.ZIP"));
  int32_t found = 0;
  store.LoadData(found);
  EXPECT_EQ(found, 1);
  // From here the name no longer ends in zip, so the document that was loaded from packed bytes is
  // saved as plain XML.
  store.f_param = path("big.xml");
  store.SaveData();
  EXPECT_EQ(read("big.xml"), inflate(read("big.ZIP")));
}

TEST_F(XmlIniFileTest, TextDumpListsElementsByLevel) {
  t_KwoXMLIniFile store(path("x.xml"));
  store.WriteBool("", "Flag", true);
  store.WriteToTextFile(path("dump.txt"));
  // A line is the level, then three spaces for each level plus three more, then the element name
  // and its attributes without quotes. Level 1 therefore has six spaces.
  EXPECT_EQ(read("dump.txt"), "0   TrmCnf\r\n1      Value Name=Flag Val=-1\r\n");

  store.WriteString("K", "N", "\xC3\xA9");
  store.WriteToTextFile(path("dump.txt"));
  // The second dump replaces the first one in the same file. The accented letter, two bytes in
  // memory, is written as the single byte E9.
  EXPECT_EQ(read("dump.txt"),
            "0   TrmCnf\r\n1      Value Name=Flag Val=-1\r\n1      Key Name=K\r\n2         Value Name=N Val=\xE9\r\n");
}

TEST_F(XmlIniFileTest, LoadDataReportsWhetherTheFileExisted) {
  t_KwoXMLIniFile store(path("absent.xml"));
  store.WriteString("", "Kept", "yes");
  // Moves away from the root, where Kept was written. The last read can succeed only if LoadData
  // goes back to the root even without a file.
  ASSERT_TRUE(store.OpenKey("A", true));
  // A value the call would not give by itself, so that leaving found unset is noticed.
  int32_t found = -7;
  store.LoadData(found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(store.ReadString("", "Kept", ""), "yes");  // root current again, document unchanged
}

TEST_F(XmlIniFileTest, BadFilesRaiseAndLeaveTheDocumentAlone) {
  // A null message means that the XML parser is expected to refuse the file; a text means that
  // decompression fails first. The file bad.ZIP holds plain XML, so its name alone must send it to
  // the decompressor, and cut.zip has a valid header but ends after two more bytes.
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // expected start of the message
  } cases[] = {
      {"bad.xml", "<TrmCnf><Value Name=\"A\" Val=\"1\"></TrmCnf>", nullptr},
      {"empty.xml", "", nullptr},
      {"bad.ZIP", kDeclaration + "<TrmCnf/>\r\n", "incorrect header check"},
      {"cut.zip", "\x78\x9C\x0B\xC9", "buffer error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.name, c.bytes);
    t_KwoXMLIniFile store(path(c.name));
    // Gives the document some content that a failing load could destroy.
    store.WriteString("", "Before", "1");
    int32_t found = 0;
    try {
      store.LoadData(found);
      ADD_FAILURE() << "no error";
    } catch (const EZDecompressionError& e) {
      ASSERT_NE(c.message, nullptr) << e.what();
      EXPECT_STREQ(e.what(), c.message);
    } catch (const EXmlParseError& e) {
      EXPECT_EQ(c.message, nullptr) << e.what();
    }
    // Holds only if the new content replaces the old after both unpacking and parsing have
    // succeeded.
    EXPECT_EQ(store.ReadString("", "Before", ""), "1");
  }
}

TEST_F(XmlIniFileTest, FailedSaveLeavesTheOldFile) {
  write("x.xml", "old content");
  t_KwoXMLIniFile store(path("x.xml"));
  store.WriteString("", "A", "new");
  // The existing x.xml keeps its own permissions, but no new file can be made in the folder. The
  // expected error therefore relies on the save creating another file first and not writing into
  // x.xml directly.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  bool denied = ::access(folder_.c_str(), W_OK) != 0;  // root ignores folder permissions
  if (denied) {
    EXPECT_THROW(store.SaveData(), EFCreateError);
    EXPECT_EQ(read("x.xml"), "old content");
  }
  // Needed before the folder below can be created, and for the cleanup at the start of the next
  // run.
  fs::permissions(folder_, fs::perms::owner_all);

  // A folder in the way of the file: the rename fails, nothing is left behind.
  fs::create_directories(path("dir.xml"));
  t_KwoXMLIniFile blocked(path("dir.xml"));
  EXPECT_THROW(blocked.SaveData(), EFCreateError);
  EXPECT_TRUE(fs::is_directory(path("dir.xml")));
  // Saving does not create missing parent folders.
  t_KwoXMLIniFile missing(path("no/such/folder/x.xml"));
  EXPECT_THROW(missing.SaveData(), EFCreateError);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(folder_)) entries += entry.is_regular_file();
  // The one regular file is x.xml, since dir.xml is a folder. A temporary file left by a failed
  // save would raise the count.
  EXPECT_EQ(entries, 1);
}

TEST_F(XmlIniFileTest, ApostrophesInValuesAreEscapedAndOldFilesReadTheSame) {
  t_KwoXMLIniFile store(path("x.xml"));
  // The apostrophe is in the name as well as in the value, because both are written as attributes
  // and need the same escaping.
  store.WriteString("", "Sail's", "it's 'quoted'");
  store.SaveData();
  EXPECT_EQ(read("x.xml"), kDeclaration +
                               "<TrmCnf>\r\n"
                               "  <Value Name=\"Sail&apos;s\" Val=\"it&apos;s &apos;quoted&apos;\"/>\r\n"
                               "</TrmCnf>\r\n");
  // Saved under another name, so x.xml stays as written. Looking up the value by its raw name
  // shows that names are unescaped on loading too.
  auto relu = loaded(read("x.xml"), "relu.xml");
  EXPECT_EQ(relu->ReadString("", "Sail's", ""), "it's 'quoted'");
  // Files written with raw apostrophes, as before, read the same.
  auto ancien = loaded(kDeclaration + "<TrmCnf>\r\n  <Value Name=\"Sail's\" Val=\"it's\"/>\r\n</TrmCnf>\r\n");
  EXPECT_EQ(ancien->ReadString("", "Sail's", ""), "it's");
}

TEST_F(XmlIniFileTest, DeeplyNestedFilesAreRefusedAndDeepSettingsStillWrite) {
  // Builds the given number of keys inside each other, all named K, with one value in the
  // innermost. At a depth of 2 the path to it is K\K.
  auto imbrique = [](int niveaux) {
    std::string texte = kDeclaration + "<TrmCnf>";
    for (int i = 0; i < niveaux; ++i) texte += "<Key Name=\"K\">";
    texte += "<Value Name=\"V\" Val=\"1\"/>";
    for (int i = 0; i < niveaux; ++i) texte += "</Key>";
    return texte + "</TrmCnf>\r\n";
  };
  // At 20000 levels, code that calls itself once per level could run out of stack, so the load has
  // to stop with a parse error instead.
  write("profond.xml", imbrique(20000));
  t_KwoXMLIniFile store(path("profond.xml"));
  store.WriteString("", "Before", "1");
  int32_t found = 0;
  try {
    store.LoadData(found);
    ADD_FAILURE() << "no error";
  } catch (const EXmlParseError& e) {
    // The message must name the full path, so that the user can tell which file was refused.
    EXPECT_NE(std::string(e.what()).find(" of " + path("profond.xml")), std::string::npos) << e.what();
  }
  EXPECT_EQ(store.ReadString("", "Before", ""), "1");
  // The store has to stay usable after the refusal. This replaces the deep file with the small
  // document still in memory.
  store.SaveData();
  store.WriteToTextFile(path("dump.txt"));

  // Real depths load, write and dump.
  auto moyen = loaded(imbrique(200), "moyen.xml");
  std::string cle;
  // Gives 200 names with a separator after each, including the last.
  for (int i = 0; i < 200; ++i) cle += "K\\";
  // With creation off, this succeeds only if all 200 levels were really loaded.
  ASSERT_TRUE(moyen->OpenKey(cle, false));
  EXPECT_EQ(moyen->ReadString("", "V", ""), "1");
  moyen->SaveData();
  moyen->WriteToTextFile(path("dump.txt"));
}
