/*
 * Checks the lookup of the documents, application-data and program folders, with helpers for
 * folder tests, file sizes, PATH searches, environment variables and file masks. A TempFolder
 * takes the place of the home, XDG and program folders, so files written into it steer the
 * results. For the documents folder, DocFolder.txt comes first, then the entry in user-dirs.dirs,
 * then Documents and last the home folder itself. The TempFolder must exist before the folder
 * lookups are called.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system_folders.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using testsupport::TempFolder;

namespace {

// A desktop whose documents folder is $HOME/MyDocs.
void writeUserDirs(const TempFolder& tmp) {
  fs::create_directories(tmp.path() / "MyDocs");
  // $HOME is left for the code under test to expand, and the value ends in a slash that the
  // expected result, tmp / "MyDocs", does not have.
  tmp.write("config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                     "XDG_DOCUMENTS_DIR=\"$HOME/MyDocs/\"\n");
}

}  // namespace

TEST(DossierSpecial, DocFolderLineWinsWhenItNamesAFolder) {
  TempFolder tmp;
  writeUserDirs(tmp);
  fs::create_directories(tmp.path() / "Shared docs");
  // Only the first line counts. The spaces round it, the final slash and the CR must go, while the
  // space inside the name stays.
  tmp.write("bin/DocFolder.txt", "  " + (tmp / "Shared docs") + "/  \r\nsecond line\r\n");
  EXPECT_EQ(DossierSpecial(CSIDL_PERSONAL), tmp / "Shared docs");
}

TEST(DossierSpecial, DocFolderThroughALinkIsKeptAsWritten) {
  TempFolder tmp;
  writeUserDirs(tmp);
  fs::create_directories(tmp.path() / "real");
  fs::create_directory_symlink(tmp.path() / "real", tmp.path() / "link");
  tmp.write("bin/DocFolder.txt", tmp / "link");
  EXPECT_EQ(DossierSpecial(CSIDL_PERSONAL), tmp / "link");
}

TEST(DossierSpecial, FallsBackToTheDesktopDocumentsFolder) {
  struct Case {
    const char* label;
    std::optional<std::string> docFolder;  // nullopt: no file
  };
  // The explicit length keeps the bytes after the NUL. Code that stopped at the NUL would see just
  // "/", an existing folder, and give that instead of MyDocs.
  const std::string garbage("/\0\x01\xff\xfe binary\x80\x81", 14);  // a NUL right after "/"
  // In the blank-first-line case /tmp stands on the second line and must not be picked up in place
  // of the empty first one.
  const Case cases[] = {
      {"no file", std::nullopt},
      {"empty file", ""},
      {"missing folder", "/no/such/folder/anywhere\r\n"},
      {"blank first line", "\r\n/tmp\r\n"},
      {"binary garbage", garbage},
  };
  for (const Case& c : cases) {
    TempFolder tmp;
    writeUserDirs(tmp);
    if (c.docFolder) tmp.write("bin/DocFolder.txt", *c.docFolder);
    EXPECT_EQ(DossierSpecial(CSIDL_PERSONAL), tmp / "MyDocs") << c.label;
  }
}

TEST(DossierSpecial, WithoutUserDirsUsesDocumentsThenHome) {
  TempFolder tmp;
  EXPECT_EQ(DossierSpecial(CSIDL_PERSONAL), tmp.path().string());
  fs::create_directories(tmp.path() / "Documents");
  EXPECT_EQ(DossierSpecial(CSIDL_PERSONAL), tmp / "Documents");
}

TEST(DossierSpecial, OtherFolders) {
  TempFolder tmp;
  EXPECT_EQ(DossierSpecial(CSIDL_APPDATA), tmp / "config");
  EXPECT_EQ(DossierSpecial(CSIDL_LOCAL_APPDATA), tmp / "data");
  tmp.unsetEnv("XDG_DATA_HOME");
  // Without XDG_DATA_HOME the XDG default below the home folder applies.
  EXPECT_EQ(DossierSpecial(CSIDL_LOCAL_APPDATA), tmp / ".local/share");
  // An identifier without a mapping gives an empty string, not some default folder.
  EXPECT_EQ(DossierSpecial(0x2A), "");
}

TEST(DossierProgramme, IsTheExecutablesFolderUnlessSet) {
  // Taken before a TempFolder exists, since one makes its own bin the program folder. The last
  // check shows that this is undone when the inner scope ends.
  const std::string real = DossierProgramme();
  EXPECT_EQ(real, fs::canonical("/proc/self/exe").parent_path().string());
  {
    TempFolder tmp;
    EXPECT_EQ(DossierProgramme(), tmp / "bin");
  }
  EXPECT_EQ(DossierProgramme(), real);
}

TEST(DossierExiste, FollowsLinksAndRejectsFiles) {
  TempFolder tmp;
  fs::create_directories(tmp.path() / "dir");
  fs::create_directory_symlink(tmp.path() / "dir", tmp.path() / "dirlink");
  tmp.write("file.txt", "x");
  EXPECT_TRUE(DossierExiste(tmp / "dir"));
  EXPECT_TRUE(DossierExiste(tmp / "dirlink"));
  EXPECT_FALSE(DossierExiste(tmp / "file.txt"));
  EXPECT_FALSE(DossierExiste(tmp / "missing"));
  EXPECT_FALSE(DossierExiste(""));
}

TEST(TailleFichier, SizeOfTheFirstMatch) {
  TempFolder tmp;
  // b.dat is written before a.dat, yet "?.DAT" must give 10, the size of a.dat: the first match
  // goes by name, not by creation, and the mask ignores case.
  tmp.write("b.dat", std::string(20, 'b'));
  tmp.write("a.dat", std::string(10, 'a'));
  tmp.write("c.txt", std::string(7, 'c'));
  EXPECT_EQ(TailleFichier(tmp / "c.txt"), 7);
  EXPECT_EQ(TailleFichier(tmp / "*.txt"), 7);
  EXPECT_EQ(TailleFichier(tmp / "?.DAT"), 10);
  // No match, a missing file and a missing folder all give 0, so callers cannot tell these apart
  // by the result.
  EXPECT_EQ(TailleFichier(tmp / "*.xyz"), 0);
  EXPECT_EQ(TailleFichier(tmp / "missing.dat"), 0);
  EXPECT_EQ(TailleFichier(tmp / "nofolder/*.*"), 0);
}

TEST(FichierExisteDansPath, AsGivenOrInAFolderOfPath) {
  TempFolder tmp;
  std::string tool = tmp.write("tools/mesher", "#");
  // This PATH has a missing folder, an entry with spaces round it and empty entries, so the search
  // must skip, trim and go on.
  tmp.setEnv("PATH", "/no/such/folder: " + (tmp / "tools") + " ::");
  EXPECT_TRUE(FichierExisteDansPath(tool));
  EXPECT_TRUE(FichierExisteDansPath("mesher"));
  EXPECT_FALSE(FichierExisteDansPath("solver"));
  EXPECT_FALSE(FichierExisteDansPath(tmp / "tools"));  // a folder is not a file
}

TEST(LireVariableEnvironnement, ValueOrEmpty) {
  TempFolder tmp;
  tmp.setEnv("TRIMORA_TEST_VALUE", "a value");
  tmp.unsetEnv("TRIMORA_TEST_UNSET");
  EXPECT_EQ(LireVariableEnvironnement("TRIMORA_TEST_VALUE"), "a value");
  EXPECT_EQ(LireVariableEnvironnement("TRIMORA_TEST_UNSET"), "");
  EXPECT_EQ(LireVariableEnvironnement(""), "");
}

TEST(MatchesFileMask, WildcardsIgnoringCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  // "*.*" also matches a name without a dot. "?" stands for one character, not one byte: é takes
  // two bytes in UTF-8. "*abd" on "abcabd" needs a second try, since the first "ab" is followed by
  // "c" and the star must grow to "abc".
  const Case cases[] = {
      {"readme", "*.*", true},        {"a.b.c", "*.c", true},       {"Sail.TXT", "*.txt", true},
      {"sail.txt", "*.dat", false},   {"ab", "a?", true},           {"a", "a?", false},
      {"\xc3\xa9t\xc3\xa9", "?t?", true}, {"abcabd", "*abd", true}, {"abc", "a*c*", true},
      {"main.sl3", "main.sl3", true}, {"main.sl3", "main.sl", false}, {"x", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}
