/*
 * Checks the two preset lists, one for fabric sheets and one for panel exports, and the saving of
 * panel export presets to a file. The list tests cover lookup by name, copying in and out, removal
 * and index errors. The file tests save presets into a folder of their own, then compare the raw
 * bytes or load the file into a store again and read each preset back from its key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/UnitKwoIniFile.h"
#include "config/panel_export_values.h"
#include "config/preset_lists.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace fs = std::filesystem;

namespace {

t_configFabrikSheet sheet(const std::string& name) {
  t_configFabrikSheet s;
  s.nom = name;
  return s;
}

// Setting at index Count() appends, so the names end up in the order given.
t_listeConfigFabrikSheet sheets(std::initializer_list<const char*> names) {
  t_listeConfigFabrikSheet list;
  for (const char* name : names) list.set_ConfigFabrikSheet(list.Count(), sheet(name));
  return list;
}

std::vector<std::string> namesOf(const t_listeConfigFabrikSheet& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.Count(); ++i) names.push_back(list.get_ConfigFabrikSheet(i).nom);
  return names;
}

t_configPanelExport preset(const std::string& name, int32_t format) {
  t_configPanelExport p;
  p.nom = name;
  p.FileFormat = format;
  return p;
}

std::vector<std::string> namesOf(const t_listeConfigPanelExport& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.Count(); ++i) names.push_back(list.get_ConfigPanelExport(i).nom);
  return names;
}

// Returns the message of the index error, or "no error" if the call returns normally. Exceptions
// of other types are not caught, so they fail the test.
template <typename F>
std::string indexErrorOf(F f) {
  try {
    f();
  } catch (const EListError& e) {
    return e.what();
  }
  return "no error";
}

// Gives each test a folder named after it, so that tests do not see each other's files. The folder
// is emptied before the test and not afterwards, so the output of a run stays there until the next
// one.
class PresetFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::path(TRIMORA_TEST_WORK_DIR) / "presets" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  std::string read(const std::string& name) const {
    // Binary mode keeps the carriage returns, which are part of the expected text.
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path folder_;
};

const std::string kDeclarationPresetLists = "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"no\"?>\r\n";

}  // namespace

TEST(ListeConfigFabrikSheet, FindIdConfigTrimsAndIgnoresLetterCase) {
  // Entries 1 and 2 are equal once trimmed and compared without case, so the lookups below also
  // show that the first match wins. Trimming applies to the stored name as well as to the one
  // searched for.
  t_listeConfigFabrikSheet list = sheets({"Winter", " Summer\t", "Summer", "\xc3\x89t\xc3\xa9"});
  EXPECT_EQ(list.FindIdConfig("  summer "), 1);
  EXPECT_EQ(list.FindIdConfig("\r\nSUMMER"), 1);
  EXPECT_EQ(list.FindIdConfig("winter"), 0);
  EXPECT_EQ(list.FindIdConfig("\xc3\xa9t\xc3\xa9"), 3);  // été finds Été
  EXPECT_EQ(list.FindIdConfig("Autumn"), -1);
  // A name that is only the beginning of an entry does not match.
  EXPECT_EQ(list.FindIdConfig("Summe"), -1);
  EXPECT_EQ(t_listeConfigFabrikSheet().FindIdConfig(""), -1);
}

TEST(ListeConfigFabrikSheet, SetOverwritesInsideAndAppendsPastTheEnd) {
  auto list = t_listeConfigFabrikSheet::create();
  for (const char* name : {"A", "B", "C"}) list->set_ConfigFabrikSheet(list->Count(), sheet(name));

  t_configFabrikSheet r = sheet("R");
  // The index is far past the end, yet the entry lands at 3, right after the last one, and no gap
  // is filled.
  list->set_ConfigFabrikSheet(10, r);
  EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"A", "B", "C", "R"}));

  r.nom = "S";
  // The list keeps its own copy: changing r after the call leaves the stored name S as it was.
  list->set_ConfigFabrikSheet(1, r);
  r.nom = "changed by the caller";
  EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"A", "S", "C", "R"}));

  t_configFabrikSheet copy = list->get_ConfigFabrikSheet(0);
  copy.nom = "changed by the caller";
  EXPECT_EQ(list->get_ConfigFabrikSheet(0).nom, "A");
}

TEST(ListeConfigFabrikSheet, SupprimerAndVider) {
  t_listeConfigFabrikSheet list = sheets({"A", "B", "C"});
  list.supprimer(1);
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"A", "C"}));
  list.vider();
  EXPECT_EQ(list.Count(), 0);
}

TEST(ListeConfigFabrikSheet, IndicesOutsideTheListAreTheIndexError) {
  t_listeConfigFabrikSheet list = sheets({"A", "B", "C"});
  EXPECT_EQ(indexErrorOf([&] { list.get_ConfigFabrikSheet(3); }), "List index out of bounds (3)");
  EXPECT_EQ(indexErrorOf([&] { list.get_ConfigFabrikSheet(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(indexErrorOf([&] { list.supprimer(5); }), "List index out of bounds (5)");
  // Setting accepts an index past the end but not a negative one. The check after it shows that
  // none of the failed calls changed the list.
  EXPECT_EQ(indexErrorOf([&] { list.set_ConfigFabrikSheet(-2, sheet("X")); }), "List index out of bounds (-2)");
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(ListeConfigPanelExport, CopiesInAndOut) {
  t_listeConfigPanelExport list;
  t_configPanelExport p = preset("Plotter", 3);
  // The answer is the index of the new entry, so the first is 0 and the next 1.
  EXPECT_EQ(list.ajouter(p), 0);
  // Changing the caller's preset after adding it must not reach the list, which still has format 3
  // when read below.
  p.FileFormat = 9;
  EXPECT_EQ(list.ajouter(preset("Cutter", 5)), 1);

  t_configPanelExport out = list.get_ConfigPanelExport(0);
  EXPECT_EQ(out, preset("Plotter", 3));
  out.nom = "changed by the caller";
  EXPECT_EQ(list.get_ConfigPanelExport(0).nom, "Plotter");
}

TEST(ListeConfigPanelExport, SupprimerViderAndIndexErrors) {
  t_listeConfigPanelExport list;
  for (const char* name : {"P1", "P2", "P3"}) list.ajouter(preset(name, 0));
  list.supprimer(0);
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"P2", "P3"}));
  // Two presets are left, so 2 is now the first index outside the list.
  EXPECT_EQ(indexErrorOf([&] { list.supprimer(2); }), "List index out of bounds (2)");
  EXPECT_EQ(indexErrorOf([&] { list.get_ConfigPanelExport(-1); }), "List index out of bounds (-1)");
  list.vider();
  EXPECT_EQ(list.Count(), 0);
  list.ajouter(preset("P4", 0));
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"P4"}));
}

TEST_F(PresetFileTest, AnEmptyListWritesOnlyTheThreeNestedKeys) {
  // The path already holds text that could not be parsed as settings. Saving must replace it and
  // not try to load or merge it.
  std::ofstream(path("empty.pxc"), std::ios::binary) << "not a settings file";  // never read
  EXPECT_TRUE(SavePanelExportConfigsToFile(path("empty.pxc"), {}));
  // The whole file is compared byte for byte, including line ends, indentation and the short form
  // of the empty inner key.
  EXPECT_EQ(read("empty.pxc"), kDeclarationPresetLists +
                                   "<TrmCnf>\r\n"
                                   "  <Key Name=\"TrimoraPanelExportSettings\">\r\n"
                                   "    <Key Name=\"PanelExport\">\r\n"
                                   "      <Key Name=\"configs\"/>\r\n"
                                   "    </Key>\r\n"
                                   "  </Key>\r\n"
                                   "</TrmCnf>\r\n");
}

TEST_F(PresetFileTest, EachPresetIsAKeyOfItsNameWithEveryValueInOrder) {
  t_configPanelExport a = preset("Plotter", 3);
  a.DefaultEmail = "cut@example.org";
  a.CrossSize = 12.5f;
  a.IsConfigFromExternalFile = true;
  // The name has a letter outside ASCII, given in UTF-8, while the file declares Windows-1252. It
  // has to come back unchanged although it serves as a key name.
  t_configPanelExport b = preset("Cutter \xc3\xa9", 5);
  b.LayerOutilMarker = 7;
  EXPECT_TRUE(SavePanelExportConfigsToFile(path("two.pxc"), {a, b}));

  t_KwoXMLIniFile store(path("two.pxc"));
  int32_t found = 0;
  store.LoadData(found);
  ASSERT_EQ(found, 1);
  ASSERT_TRUE(store.OpenKey("TrimoraPanelExportSettings\\PanelExport\\configs", false));
  TStringList keys;
  store.GetKeyNames(keys);
  EXPECT_EQ(keys.Lines(), (std::vector<std::string>{"Plotter", "Cutter \xc3\xa9"}));

  std::vector<std::string> expectedNames;
  // The table of values sets the expected order, so a value added there is covered here without
  // changing the test.
  for (const auto& value : panel_export_detail::kPanelExportValues) expectedNames.push_back(value.name);
  for (const t_configPanelExport* written : {&a, &b}) {
    SCOPED_TRACE(written->nom);
    // The open key is closed before the next full path is opened: on the first pass that is the
    // configs key, on the second the one left open by reading back.
    store.CloseKey();
    ASSERT_TRUE(store.OpenKey("TrimoraPanelExportSettings\\PanelExport\\configs\\" + written->nom, false));
    TStringList values;
    store.GetValueNames(values);
    EXPECT_EQ(values.Lines(), expectedNames);
    store.CloseKey();

    // The reader gets only the preset's name, so the configs key has to be open for that name to
    // be found below it.
    ASSERT_TRUE(store.OpenKey("TrimoraPanelExportSettings\\PanelExport\\configs", false));
    t_configPanelExport back;
    ReadPanelExportConfig(store, written->nom, back, false);
    // Two fields cannot come back as written and are adjusted before the comparison.
    t_configPanelExport expected = *written;
    expected.IsConfigFromExternalFile = false;  // the mark is not stored
    expected.CoeffLissageYarns1 = kCoeffLissageYarns1OnReading;
    EXPECT_EQ(back, expected);
  }
}

// The ending is recognised in capitals too. Plain XML would start with an angle bracket and show
// the key name as readable text; here the first byte differs and the name is not found.
TEST_F(PresetFileTest, ZipNamesAreCompressed) {
  EXPECT_TRUE(SavePanelExportConfigsToFile(path("list.ZIP"), {preset("P", 1)}));
  std::string bytes = read("list.ZIP");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(uint8_t(bytes[0]), 0x78);
  EXPECT_EQ(read("list.ZIP").find("TrimoraPanelExportSettings"), std::string::npos);
}

// The parent folder does not exist, and saving reports this by an exception, not by returning
// false.
TEST_F(PresetFileTest, AFileThatCannotBeWrittenRaisesTheFileError) {
  EXPECT_THROW(SavePanelExportConfigsToFile(path("missing-folder/list.pxc"), {preset("P", 1)}), EFCreateError);
}
