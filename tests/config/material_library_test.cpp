/*
 * Checks a material library: parsing one line of separated text, loading and saving whole files,
 * and editing, filtering and searching lists. Loading picks the separator from the first line and
 * hands it back, so that a save with it gives the same columns. A list built with false owns its
 * records, while one built with true refers to records of another list and gets its entries from
 * Filtrer. Most tests build lists with small helpers and compare the names left in them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "config/material_library.h"
#include "platform/exceptions.h"

namespace fs = std::filesystem;

namespace {

// Colour and archive mark come before the company here, unlike the order of the columns in a file.
t_material mat(const std::string& name, const std::string& color = "", const std::string& archive = "",
               const std::string& company = "") {
  t_material m;
  m.f_FullName = name;
  m.f_color = color;
  m.f_Archive = archive;
  m.f_Company = company;
  return m;
}

std::vector<std::string> namesOf(const t_materialList& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.Count(); ++i) {
    // A fresh record for each turn, because get_material leaves its argument alone when the index
    // is outside the list; a reused one could repeat the previous name.
    t_material m;
    list.get_material(i, m);
    names.push_back(m.f_FullName);
  }
  return names;
}

t_material parsed(const std::string& line, const std::string& sep = ";") {
  t_material m;
  ParseMaterialLine(line, sep, m);
  return m;
}

// "c0;c1;...;c28" with column 21 replaced by the archive mark.
std::string fullLine(const std::string& sep, const std::string& archive) {
  std::string line;
  for (int i = 0; i < kMaterialColumnCount; ++i) {
    if (i > 0) line += sep;
    // Each other column carries its own number, so a field that slipped by one place shows the
    // wrong text at once.
    line += i == 21 ? archive : "c" + std::to_string(i);
  }
  return line;
}

class MaterialFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::path(TRIMORA_TEST_WORK_DIR) / "materials" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The list read from a file holding the bytes, and its separator.
  std::string load(t_materialList& list, const std::string& bytes) const {
    write("in.csv", bytes);
    // A text that loading would not choose, so a separator that was never set is noticed.
    std::string sep = "?";
    list.LoadMaterialListFromFile(path("in.csv"), sep);
    return sep;
  }

  fs::path folder_;
};

}  // namespace

TEST(ParseMaterialLine, FieldsByColumn) {
  t_material m = parsed("A;B;;D");
  // Whole records are compared, so the columns the line does not reach must be left at their
  // defaults.
  t_material expected;
  expected.f_FullName = "A";
  expected.f_Company = "B";
  expected.f_category = "D";
  EXPECT_EQ(m, expected);

  EXPECT_EQ(parsed("A;B;"), parsed("A;B"));  // a final separator adds no field
  // The last separator is dropped and the one before it still opens an empty third field, so both
  // lines give the same record.
  EXPECT_EQ(parsed("A;B;;"), parsed("A;B;"));
  m = parsed("  A ; B \t");  // the line is trimmed, the fields are not
  EXPECT_EQ(m.f_FullName, "A ");
  EXPECT_EQ(m.f_Company, " B");
  // A leading separator is kept and makes the first field empty.
  m = parsed(";X");
  EXPECT_EQ(m.f_FullName, "");
  EXPECT_EQ(m.f_Company, "X");
  // Only the separator passed in splits the line; the semicolon stays in the text.
  m = parsed("A,B;C", ",");
  EXPECT_EQ(m.f_FullName, "A");
  EXPECT_EQ(m.f_Company, "B;C");

  m = parsed(fullLine(";", "1") + ";extra;more");  // columns past the last are ignored
  EXPECT_EQ(m.f_Poisson, "c20");
  EXPECT_EQ(m.f_Archive, "1");
  EXPECT_EQ(m.f_ShearStiffness, "c22");
  EXPECT_EQ(m.f_StiffnessYarn1, "c23");
  EXPECT_EQ(m.f_DensityYarn2, "c28");
  EXPECT_EQ(m.f_SM11, "c10");
  EXPECT_EQ(m.f_SM33, "c18");
  EXPECT_EQ(m.f_YoungGpa, "c19");
}

TEST_F(MaterialFileTest, TheFirstLineChoosesTheSeparator) {
  // A comma is chosen only when the first line has more commas than semicolons. The first row has
  // 3 against 2 and gets a comma, the second has 2 against 2 and gets a semicolon. A blank first
  // line also gives a semicolon, even though the next line is full of commas and then stays one
  // single field.
  struct Case {
    const char* bytes;
    const char* sep;
    std::vector<std::string> names;
  } cases[] = {
      {"a,b,c,d;e;f\r\n", ",", {"a"}},
      {"a,b,c;d;e\r\n", ";", {"a,b,c"}},
      {"\r\nx,y,z\r\n", ";", {"", "x,y,z"}},
      {"  \t\r\nx,y,z\r\n", ";", {"", "x,y,z"}},
      {"  a,b  \r\nx,y\r\n", ",", {"a", "x"}},
      {"", ";", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    t_materialList list(false);
    EXPECT_EQ(load(list, c.bytes), c.sep);
    EXPECT_EQ(namesOf(list), c.names);
  }
}

TEST_F(MaterialFileTest, EveryLineIsAMaterialAndLoadingStartsAfresh) {
  t_materialList list(false);
  // Mixes CRLF and a lone LF. The empty third line counts as a material, while the break at the
  // end of it does not start a fourth.
  load(list, "A;B\r\nC\n\r\n");
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"A", "C", ""}));
  // Filled beforehand, so the blank line must be shown to give a blank record and not merely to
  // leave the argument unchanged.
  t_material last = mat("untouched");
  list.get_material(2, last);
  EXPECT_EQ(last, t_material{});

  load(list, "A;B\r\nC\n\r\n");
  // Loading the same file again gives 3 and not 6, since the old entries are dropped first.
  EXPECT_EQ(list.Count(), 3);
  load(list, "X\r\n");
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"X"}));
}

TEST_F(MaterialFileTest, AMissingFileOrAReferenceListGivesAnEmptyList) {
  t_materialList list(false);
  // The entry and the comma show that both the list and the separator are reset although there is
  // nothing to read.
  list.ajouter(mat("old"));
  std::string sep = ",";
  list.LoadMaterialListFromFile(path("missing.csv"), sep);
  EXPECT_EQ(sep, ";");
  EXPECT_EQ(list.Count(), 0);

  list.ajouter(mat("old"));
  sep = ",";
  list.LoadMaterialListFromFile(folder_.string(), sep);  // a folder is no library
  EXPECT_EQ(sep, ";");
  EXPECT_EQ(list.Count(), 0);

  t_materialList reference(true);
  // The line has two commas, yet the answer is a semicolon: a reference list takes neither records
  // nor a separator from the file.
  EXPECT_EQ(load(reference, "a,b,c\r\n"), ";");
  EXPECT_EQ(reference.Count(), 0);
}

TEST_F(MaterialFileTest, AFileOpenForWritingElsewhereCanBeRead) {
  std::ofstream other(path("busy.csv"), std::ios::binary);
  // The flush brings the bytes to disk while the stream stays open until the end of the test.
  // Without it they could still be in the buffer when the list reads.
  other << "Dacron;Maker\r\n" << std::flush;
  t_materialList list(false);
  std::string sep;
  list.LoadMaterialListFromFile(path("busy.csv"), sep);
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"Dacron"}));
}

TEST_F(MaterialFileTest, TextEncodings) {
  // The literals are split after the mark because a hexadecimal escape also swallows the hex
  // digits behind it, and the letter c is one. The UTF-16 text contains zero bytes, so its length
  // is given: 2 for the mark and 2 for each of 6 characters make 14.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-8 with a mark", "\xEF\xBB\xBF" "caf\xC3\xA9;x"},
      {"UTF-16LE with a mark", std::string("\xFF\xFE" "c\0a\0f\0\xE9\0;\0x\0", 14)},
      {"Windows-1252", "caf\xE9;x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_materialList list(false);
    load(list, c.bytes);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"caf\xC3\xA9"}));
  }
}

TEST_F(MaterialFileTest, WritesWindows1252LinesWithTheArchiveMarkInThe22ndColumn) {
  t_materialList list(false);
  t_material m = parsed(fullLine(";", "1"));
  m.f_FullName = "Caf\xC3\xA9";
  list.ajouter(m);
  list.ajouter(mat("B", "white"));
  list.SaveMaterialListToFile(path("out.csv"), ";");

  std::string first = fullLine(";", "1");
  // Puts the expected name in place of the two characters c0. The accented letter is one byte in
  // the file but two in the record.
  first.replace(0, 2, "Caf\xE9");
  EXPECT_EQ(read("out.csv"), first + "\r\nB;;;;;white;;;;;;;;;;;;;;;;;;;;;;;\r\n");

  t_materialList back(false);
  std::string sep;
  back.LoadMaterialListFromFile(path("out.csv"), sep);
  t_material archived;
  back.get_material(0, archived);
  // Compares all fields, so the name has also been converted back to UTF-8.
  EXPECT_EQ(archived, m);
  EXPECT_EQ(archived.f_Archive, "1");
}

TEST_F(MaterialFileTest, ReadAndWrittenWithTheSameSeparatorGivesTheSameLines) {
  for (const std::string sep : {";", ","}) {
    SCOPED_TRACE(sep);
    // The three lines differ in the archive mark only. The mark with spaces around its 0 must come
    // back exactly so, neither trimmed nor brought to a standard form.
    std::string bytes = fullLine(sep, "1") + "\r\n" + fullLine(sep, "") + "\r\n" + fullLine(sep, " 0 ") + "\r\n";
    t_materialList list(false);
    EXPECT_EQ(load(list, bytes), sep);
    list.SaveMaterialListToFile(path("out.csv"), sep);
    EXPECT_EQ(read("out.csv"), bytes);
  }
}

TEST_F(MaterialFileTest, ASeparatorOrLineBreakInsideAFieldKeepsTheColumnsInPlace) {
  t_materialList list(false);
  // The name contains the separator. Written as it is, it would add a column and push the archive
  // mark out of its place.
  t_material m = mat("Dacron; heavy", "", "1");
  m.f_description = "for\r\ncruising";
  m.f_ShearStiffness = "12";
  list.ajouter(m);
  list.SaveMaterialListToFile(path("out.csv"), ";");

  t_materialList back(false);
  std::string sep;
  back.LoadMaterialListFromFile(path("out.csv"), sep);
  ASSERT_EQ(back.Count(), 1);
  t_material read;
  back.get_material(0, read);
  // The separator inside the field is replaced by an underscore.
  EXPECT_EQ(read.f_FullName, "Dacron_ heavy");
  // CR and LF are replaced by one space each, hence two spaces, and the record stays on one line.
  EXPECT_EQ(read.f_description, "for  cruising");
  // The mark and the stiffness come after both changed fields, so they prove that no column has
  // moved.
  EXPECT_EQ(read.f_Archive, "1");
  EXPECT_EQ(read.f_ShearStiffness, "12");
}

TEST_F(MaterialFileTest, AFailedWriteRaisesAndLeavesTheOldFile) {
  t_materialList list(false);
  list.ajouter(mat("new"));
  // The missing folder is not created; the save raises instead.
  EXPECT_THROW(list.SaveMaterialListToFile(path("missing-folder/lib.csv"), ";"), EFCreateError);

  // A target that cannot be replaced (here a folder) stays as it was.
  fs::create_directories(folder_ / "lib.csv" / "inside");
  EXPECT_THROW(list.SaveMaterialListToFile(path("lib.csv"), ";"), Exception);
  EXPECT_TRUE(fs::is_directory(folder_ / "lib.csv" / "inside"));
  // The folder lib.csv is the only entry, so neither failed save has left a temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST(MaterialList, OwnedEntriesAndIndicesOutsideTheList) {
  auto list = t_materialList::create(false);
  EXPECT_EQ(list->ajouter(mat("A")), 0);
  EXPECT_EQ(list->ajouter(mat("C")), 1);
  // Inserting at 1 moves C to index 2 and answers the index of the new entry.
  EXPECT_EQ(list->inserer(1, mat("B")), 1);
  EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"A", "B", "C"}));

  t_material kept = mat("caller's");
  // Index 3 is one past the end. Reading outside the list changes nothing and raises nothing.
  list->get_material(3, kept);
  list->get_material(-1, kept);
  EXPECT_EQ(kept, mat("caller's"));

  list->supprimer(3);
  list->supprimer(-1);
  EXPECT_EQ(list->Count(), 3);

  list->set_material(1, mat("B2"));
  // Outside the list, setting a record appends it: 7 does not leave a gap, and -1 below goes to
  // the end as well.
  list->set_material(7, mat("D"));
  list->set_material(-1, mat("E"));
  EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"A", "B2", "C", "D", "E"}));

  list->supprimer(0);
  EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"B2", "C", "D", "E"}));
  list->vider();
  EXPECT_EQ(list->Count(), 0);
  // The list is empty now, so 0 would be the only place to insert. Unlike the other calls,
  // inserting outside the range raises.
  EXPECT_THROW(list->inserer(1, mat("X")), EListError);
}

TEST(MaterialList, AReferenceListAddsNothingOfItsOwn) {
  t_materialList reference(true);
  // The answer -1 tells the caller that nothing was added.
  EXPECT_EQ(reference.ajouter(mat("A")), -1);
  EXPECT_EQ(reference.inserer(0, mat("A")), -1);
  // An owning list would append here, but a reference list ignores the call.
  reference.set_material(0, mat("A"));
  EXPECT_EQ(reference.Count(), 0);
}

namespace {

// One list shared by the rows of the filter table and filled on the first call. The archive marks
// differ on purpose: 1 counts as archived even with spaces around it, while 0, a space and an
// empty mark do not.
t_materialList& library() {
  static t_materialList list(false);
  if (list.Count() == 0) {
    list.ajouter(mat("Dacron 300", "White", "", "Nordic"));
    list.ajouter(mat("Mylar", "Clear", "1", "north"));
    list.ajouter(mat("Carbon", "Black", " ", "Dimension"));
    list.ajouter(mat("Kevlar", "Yellow", "0", "Contender"));
    list.ajouter(mat("Taffeta", "Red", " 1 ", "Nylonco"));
  }
  return list;
}

}  // namespace

TEST(MaterialListFiltrer, MasksAndArchiveFilter) {
  // An empty mask accepts everything. For archive, 2 keeps all records, 0 those not archived and 1
  // the archived ones. Masks ignore letter case, so n* fits Nordic, north and Nylonco. In the
  // sixth row ?l* fits Clear and Black, and both names contain an a, which leaves Mylar and
  // Carbon.
  struct Case {
    const char* name;
    const char* company;
    const char* color;
    int32_t archive;
    std::vector<std::string> kept;
  } cases[] = {
      {"", "", "", 2, {"Dacron 300", "Mylar", "Carbon", "Kevlar", "Taffeta"}},
      {"", "", "", 0, {"Dacron 300", "Carbon", "Kevlar"}},
      {"", "", "", 1, {"Mylar", "Taffeta"}},
      {"", "n*", "", 2, {"Dacron 300", "Mylar", "Taffeta"}},
      {"", "n*", "", 0, {"Dacron 300"}},
      {"*a*", "", "?l*", 2, {"Mylar", "Carbon"}},
      {"[c-k]*", "", "", 2, {"Dacron 300", "Carbon", "Kevlar"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " | " + c.company + " | " + c.color + " | " + std::to_string(c.archive));
    t_materialList copy(false);
    copy.Filtrer(library(), c.name, c.company, "", "", "", c.color, "", "", "", c.archive);
    EXPECT_EQ(namesOf(copy), c.kept);
  }
}

TEST(MaterialListFiltrer, EveryMaskLooksAtItsOwnField) {
  t_materialList source(false);
  t_material m = mat("N", "C", "");
  m.f_Company = "Co";
  m.f_material = "Ma";
  m.f_category = "Ca";
  m.f_width = "137";
  m.f_description = "De";
  m.f_surfaceWeightGrM2 = "250";
  m.f_thickness = "0.3";
  source.ajouter(m);
  // All values differ and no mask has a wildcard, so a mask applied to the wrong field would find
  // nothing.
  const char* fields[9] = {"N", "Co", "Ma", "Ca", "137", "C", "De", "250", "0.3"};
  for (int which = 0; which < 9; ++which) {
    SCOPED_TRACE(which);
    std::string masks[9];
    for (int i = 0; i < 9; ++i) masks[i] = i == which ? fields[i] : "";
    t_materialList out(false);
    out.Filtrer(source, masks[0], masks[1], masks[2], masks[3], masks[4], masks[5], masks[6], masks[7], masks[8], 2);
    EXPECT_EQ(out.Count(), 1);
    // The field no longer equals the mask. The same output list is used again, so a count of 0
    // also shows that Filtrer drops the previous result.
    masks[which] += "x";
    out.Filtrer(source, masks[0], masks[1], masks[2], masks[3], masks[4], masks[5], masks[6], masks[7], masks[8], 2);
    EXPECT_EQ(out.Count(), 0);
  }
}

TEST(MaterialListFiltrer, AReferenceListRefersToTheSourceRecords) {
  t_materialList source(false);
  source.ajouter(mat("A", "", "", "North"));
  source.ajouter(mat("B", "", "", "South"));
  {
    t_materialList view(true);
    view.Filtrer(source, "", "n*", "", "", "", "", "", "", "", 2);
    ASSERT_EQ(namesOf(view), (std::vector<std::string>{"A"}));
    // Goes through to the record of the source, which is why its first name is A2 at the end.
    view.set_material(0, mat("A2"));
    // Takes the entry out of the view only; the source keeps the record.
    view.supprimer(0);
    view.Filtrer(source, "", "", "", "", "", "", "", "", "", 2);
    view.vider();
  }  // destroying the view frees nothing of the source
  EXPECT_EQ(namesOf(source), (std::vector<std::string>{"A2", "B"}));

  t_materialList owned(false);
  owned.Filtrer(source, "", "", "", "", "", "", "", "", "", 2);
  // An owning list has copies, so this change must not reach the source.
  owned.set_material(0, mat("copy"));
  EXPECT_EQ(namesOf(source), (std::vector<std::string>{"A2", "B"}));

  // Source and target are the same list, so the records that fit have to be collected before the
  // old ones are dropped.
  owned.Filtrer(owned, "b", "", "", "", "", "", "", "", "", 2);  // into itself
  EXPECT_EQ(namesOf(owned), (std::vector<std::string>{"B"}));
}

TEST(MaterialListLookUp, RetourneIndexMat) {
  t_materialList list(false);
  list.ajouter(mat("Dacron", "White", "1"));
  list.ajouter(mat(" DACRON ", "white ", ""));
  list.ajouter(mat("Mylar", "Clear", "1"));
  list.ajouter(mat("mylar", "CLEAR", " 1"));
  list.ajouter(mat("\xc3\x89t\xc3\xa9", "Red", "0"));  // "0" is not archived
  list.ajouter(mat("Mylar", "Smoke", ""));

  // Names and colours are compared without regard to letter case, accented letters included, or to
  // spaces at the ends. When several entries fit, the last one is returned: Mylar in clear gives 3
  // and not 2, and with the colour ignored it gives 5. Leaving out archived entries turns the
  // first of these into -1, as both are archived.
  struct Case {
    const char* name;
    const char* color;
    bool ignoreColor;
    bool excludeArchived;
    int32_t index;
  } cases[] = {
      {" dacron", "WHITE ", false, true, 1},
      {" dacron", "WHITE ", false, false, 1},
      {"Mylar", "clear", false, true, -1},
      {"Mylar", "clear", false, false, 3},
      {"Mylar", "", true, true, 5},
      {"Mylar", "", true, false, 5},
      {"Mylar", "Smoke", false, false, 5},
      {"\xc3\xa9T\xc3\x89", "red", false, true, 4},
      {"Dacron", "Blue", false, false, -1},
      {"Kevlar", "", true, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.color);
    EXPECT_EQ(list.RetourneIndexMat(c.name, c.color, c.ignoreColor, c.excludeArchived), c.index);
  }
}

TEST(MaterialListLookUp, FindMaterialInListsSearchesTheListsInOrder) {
  // Shared is in two of the lists, so the company tells which list the answer came from.
  t_materialList project(false), main(false), online(false);
  project.ajouter(mat("Other"));
  project.ajouter(mat("Shared", "Red", "", "project"));
  main.ajouter(mat("Shared", "Red", "", "main"));
  main.ajouter(mat("Main only", "Red", "", "main"));
  online.ajouter(mat("x"));
  online.ajouter(mat("y"));
  online.ajouter(mat("Online only", "Red", "", "online"));

  int32_t index = 99;
  t_material found = mat("junk");
  FindMaterialInLists("shared", "red", index, found, false, true, &project, &main, &online);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(found, mat("Shared", "Red", "", "project"));

  FindMaterialInLists("Main only", "red", index, found, false, true, &project, &main, &online);
  // The index counts within the list that held the record. Both this find and the one before give
  // 1, so the number alone does not name the list.
  EXPECT_EQ(index, 1);
  EXPECT_EQ(found.f_Company, "main");

  // A null list is skipped and the search goes on with the next.
  FindMaterialInLists("Online only", "red", index, found, false, true, nullptr, &main, &online);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(found.f_Company, "online");

  FindMaterialInLists("Main only", "", index, found, true, true, nullptr, nullptr, &main);
  EXPECT_EQ(index, 1);

  // Refilled so that the failed search can be seen to clear the record, along with setting the
  // index to -1.
  found = mat("junk");
  FindMaterialInLists("Nowhere", "", index, found, true, false, &project, &main, &online);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(found, t_material{});
}
