/*
 * Exercises the file helpers on real files, with a fresh temporary folder for each scenario. The
 * two copy routines run through most of the same cases, so they have to agree on results, error
 * texts and handling of a destination that is the source itself. The search tests compare whole
 * lists in order, which makes the listing order part of what is checked. The deletion tests place
 * links that lead outside the tree and then confirm that the linked content survives.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <functional>

#include "foundation/file_helpers.h"
#include "platform/exceptions.h"
#include "platform/process_messages.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using testsupport::TempFolder;

namespace {

// The i / 251 term keeps blocks from being identical. Without it the bytes repeat every 256, so a
// copy that repeated or swapped 8192-byte blocks would still compare equal. With it, byte 0 is 0
// and byte 8192 is 32.
std::string pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// Counts message pumping for as long as it lives. The hook captures this, so the object must stay
// where it was built, and the destructor has to put the earlier hook back before the captured
// pointer goes stale. calls is declared before previous so that it is already zero when the hook
// is installed.
struct CountingPump {
  int calls = 0;
  std::function<void()> previous = SetProcessMessagesHook([this] { ++calls; });
  ~CountingPump() { SetProcessMessagesHook(previous); }
};

using CopyRoutine = std::function<int64_t(const std::string&, const std::string&)>;

// Each entry takes source then destination, and the name labels failures. The first routine is
// bound with its last argument false, which switches its message pumping off.
const std::pair<const char*, CopyRoutine> kCopies[] = {
    {"CopierFichierAvecDossier",
     [](const std::string& s, const std::string& d) { return CopierFichierAvecDossier(s, d, fmOpenRead, false); }},
    {"CopierFichierVers", [](const std::string& s, const std::string& d) { return CopierFichierVers(s, d); }},
};

// Strips the temporary folder and the separator after it, so every entry must lie inside that
// folder. The list order is kept, and comparisons therefore check it too.
std::vector<std::string> names(const TStringList& list, const TempFolder& tmp) {
  std::vector<std::string> result;
  for (const std::string& s : list.Lines()) result.push_back(s.substr(tmp.path().string().size() + 1));
  return result;
}

// Directory iteration has no defined order, so the names are sorted before they are compared.
std::vector<std::string> folderContent(const fs::path& folder) {
  std::vector<std::string> result;
  for (const auto& e : fs::directory_iterator(folder)) result.push_back(e.path().filename().string());
  std::sort(result.begin(), result.end());
  return result;
}

}  // namespace

// ---------------------------------------------------------------- copies

TEST(CopierFichier, CopiesByteForByteAndCreatesTheFolders) {
  for (const auto& [routine, copy] : kCopies)
    for (size_t size : {size_t(8192), size_t(0), size_t(20000)}) {
      // 8192 bytes end exactly on a block boundary, 0 bytes never fill a block, and 20000 bytes
      // make two full blocks plus 3616 bytes.
      TempFolder tmp;
      const std::string bytes = pattern(size);
      const std::string source = tmp.write("source.bin", bytes);
      const std::string destination = tmp / "new/deeper/copy.bin";
      EXPECT_EQ(copy(source, destination), int64_t(size)) << routine << " " << size;
      EXPECT_EQ(TempFolder::read(destination), bytes) << routine << " " << size;
    }
}

TEST(CopierFichier, ReplacesTheDestinationWithoutLeavingTemporaryFiles) {
  for (const auto& [routine, copy] : kCopies) {
    TempFolder tmp;
    const std::string source = tmp.write("out/source.bin", "short");
    // The old content is much longer than the five new bytes, so a copy that overwrote in place
    // without truncating would leave a tail behind.
    const std::string destination = tmp.write("out/copy.bin", pattern(30000));
    EXPECT_EQ(copy(source, destination), 5) << routine;
    EXPECT_EQ(TempFolder::read(destination), "short") << routine;
    EXPECT_EQ(folderContent(tmp.path() / "out"), (std::vector<std::string>{"copy.bin", "source.bin"})) << routine;
  }
}

TEST(CopierFichier, KeepsTheSourcePermissionsAndWritesThroughALink) {
  TempFolder tmp;
  const std::string program = tmp.write("UpdaterUpdate", "#!");
  fs::permissions(program, fs::perms::owner_all);
  CopierFichierVers(program, tmp / "update/Updater");
  EXPECT_TRUE((fs::status(tmp / "update/Updater").permissions() & fs::perms::owner_exec) != fs::perms::none);

  // Copying onto a link must change the file it points to. Replacing the link itself would leave
  // real.txt with its old content.
  const std::string target = tmp.write("real.txt", "old");
  fs::create_symlink(target, tmp / "link.txt");
  CopierFichierVers(tmp.write("new.txt", "new"), tmp / "link.txt");
  EXPECT_TRUE(fs::is_symlink(tmp / "link.txt"));
  EXPECT_EQ(TempFolder::read(target), "new");
}

TEST(CopierFichier, MissingSourceCannotBeOpened) {
  for (const auto& [routine, copy] : kCopies) {
    TempFolder tmp;
    const std::string source = tmp / "missing.bin";
    try {
      copy(source, tmp / "copy.bin");
      ADD_FAILURE() << routine << ": no exception";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + source) << routine;
    }
    // The source has to be opened before the destination is created, otherwise a failed copy would
    // leave an empty file here.
    EXPECT_FALSE(fs::exists(tmp / "copy.bin")) << routine;
  }
}

TEST(CopierFichier, UnwritableDestinationCannotBeCreated) {
  for (const auto& [routine, copy] : kCopies) {
    TempFolder tmp;
    const std::string source = tmp.write("source.bin", "data");
    tmp.write("blocker", "a file where a folder should be");
    fs::create_directories(tmp.path() / "folder");
    struct Case {
      std::string given, expanded;
    };
    // The first path is expected in the message with its dot segments resolved, even though sub
    // does not exist. The second fails for another reason: the destination is an existing folder.
    const Case cases[] = {
        {tmp / "sub/../blocker/./copy.bin", tmp / "blocker/copy.bin"},
        {tmp / "folder", tmp / "folder"},
    };
    for (const Case& c : cases) {
      try {
        copy(source, c.given);
        ADD_FAILURE() << routine << ": no exception for " << c.given;
      } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + c.expanded) << routine;
      }
    }
    EXPECT_EQ(TempFolder::read(source), "data");
  }
}

TEST(CopierFichier, SameFileUnderAnotherSpellingIsLeftIntact) {
  for (const auto& [routine, copy] : kCopies) {
    TempFolder tmp;
    const std::string bytes = pattern(10000);
    const std::string file = tmp.write("data/sail.bin", bytes);
    fs::create_symlink(file, tmp / "alias.bin");
    // This spelling depends on the current directory, so it shares no text prefix with the
    // absolute path and a plain string comparison would not see the same file.
    const std::string relative = fs::relative(file, fs::current_path()).string();
    const std::string spellings[] = {relative, "./" + relative, tmp / "data/./sail.bin", tmp / "data/../data/sail.bin",
                                     tmp / "alias.bin"};
    for (const std::string& destination : spellings) {
      // A return of 0 means that no bytes were copied. Both directions matter, because opening
      // either spelling for writing would truncate the only copy of the data before it was read.
      EXPECT_EQ(copy(file, destination), 0) << routine << " " << destination;
      EXPECT_EQ(copy(destination, file), 0) << routine << " " << destination;
      EXPECT_EQ(TempFolder::read(file), bytes) << routine << " " << destination;
    }
    EXPECT_TRUE(fs::is_symlink(tmp / "alias.bin"));
  }
}

TEST(CopierFichier, PumpsMessagesBeforeEveryBlock) {
  struct Case {
    size_t size;
    int pumps;  // the start, then each block including the last short read
  };
  // With 8192-byte blocks, 20000 bytes take three reads, the last one short, which makes 4 pumps
  // with the one at the start. Exactly 8192 bytes need a second, empty read to find the end,
  // giving 3. An empty file still has one read, giving 2.
  for (const Case& c : {Case{20000, 4}, Case{8192, 3}, Case{0, 2}}) {
    TempFolder tmp;
    const std::string source = tmp.write("source.bin", pattern(c.size));
    {
      CountingPump pump;
      CopierFichierAvecDossier(source, tmp / "a.bin", fmOpenRead, true);
      EXPECT_EQ(pump.calls, c.pumps) << c.size;
    }
    {
      CountingPump pump;
      CopierFichierAvecDossier(source, tmp / "b.bin", fmOpenRead, false);
      EXPECT_EQ(pump.calls, 0) << c.size;
    }
    {
      CountingPump pump;
      CopierFichierVers(source, tmp / "c.bin");
      EXPECT_EQ(pump.calls, c.pumps) << c.size;
    }
  }
}

TEST(CopyFileOverwriting, ReportsSuccessAsABoolean) {
  TempFolder tmp;
  const std::string source = tmp.write("settings.xml", "<settings/>");
  const std::string backup = tmp.write("backup/settings-2024-03.xml", "older and longer content");
  EXPECT_TRUE(CopyFileOverwriting(source, backup));
  EXPECT_EQ(TempFolder::read(backup), "<settings/>");
  // Copying a file onto itself counts as success and leaves the content alone.
  EXPECT_TRUE(CopyFileOverwriting(source, tmp / "./settings.xml"));
  EXPECT_EQ(TempFolder::read(source), "<settings/>");
  EXPECT_FALSE(CopyFileOverwriting(tmp / "missing.xml", tmp / "out.xml"));
  // Here a missing parent folder is a failure, whereas the copy routines above create it.
  EXPECT_FALSE(CopyFileOverwriting(source, tmp / "no-folder/out.xml"));
  EXPECT_FALSE(fs::exists(tmp / "out.xml"));
}

// ---------------------------------------------------------------- search

namespace {

// root: a.TXT b.dat .hidden.txt .hiddendir/x.txt Folder.X/ sub/c.txt sub/deeper/d.txt
void buildTree(const TempFolder& tmp) {
  tmp.write("root/b.dat", "b");
  tmp.write("root/a.TXT", "a");
  tmp.write("root/.hidden.txt", "h");
  tmp.write("root/.hiddendir/x.txt", "x");
  tmp.write("root/sub/c.txt", "c");
  tmp.write("root/sub/deeper/d.txt", "d");
  fs::create_directories(tmp.path() / "root/Folder.X");
}

}  // namespace

TEST(ChercherFichiers, DepthLimitAndHiddenNames) {
  TempFolder tmp;
  buildTree(tmp);
  struct Case {
    const char* label;
    int32_t depth;
    bool recursive;
    std::vector<std::string> expected;
  };
  // Depth counts levels below the starting folder: 0 stays in root, 1 adds sub, and -1 sets no
  // limit. Turning recursion off wins over an unlimited depth. Names that start with a dot are
  // absent throughout, and so is x.txt, whose own name is ordinary but whose folder is hidden.
  const Case cases[] = {
      {"depth 0", 0, true, {"root/a.TXT", "root/b.dat"}},
      {"depth 1", 1, true, {"root/a.TXT", "root/b.dat", "root/sub/c.txt"}},
      {"no limit", -1, true, {"root/a.TXT", "root/b.dat", "root/sub/c.txt", "root/sub/deeper/d.txt"}},
      {"not recursive", -1, false, {"root/a.TXT", "root/b.dat"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    ChercherFichiers(list, tmp / "root", "*.*", -1, false, c.depth, nullptr, nullptr, c.recursive);
    EXPECT_EQ(names(list, tmp), c.expected) << c.label;
  }
}

TEST(ChercherFichiers, PatternExtensionsAndFolders) {
  TempFolder tmp;
  buildTree(tmp);
  TStringList list;
  // The trailing slash must not produce a doubled separator in the results, and *.txt has to match
  // a.TXT regardless of case.
  ChercherFichiers(list, tmp / "root/", "*.txt", -1, false, -1, nullptr, nullptr, false);
  EXPECT_EQ(names(list, tmp), (std::vector<std::string>{"root/a.TXT"}));

  TStringList extensions;
  extensions.Add(".txt");
  extensions.Add(".x");
  list.Clear();
  // The extension list filters what is reported, not where the search goes: sub has no matching
  // extension, yet its files are found. Folder.X matches .x but is left out because folders were
  // not asked for.
  ChercherFichiers(list, tmp / "root", "*.*", -1, false, -1, &extensions, nullptr, true);
  EXPECT_EQ(names(list, tmp), (std::vector<std::string>{"root/a.TXT", "root/sub/c.txt", "root/sub/deeper/d.txt"}));

  list.Clear();
  ChercherFichiers(list, tmp / "root", "*.*", -1, true, -1, &extensions, nullptr, false);
  EXPECT_EQ(names(list, tmp), (std::vector<std::string>{"root/a.TXT", "root/Folder.X"}));

  list.Clear();
  // At depth 1 the folder sub/deeper is itself listed, but d.txt inside it is one level too far. A
  // folder comes directly before its own content.
  ChercherFichiers(list, tmp / "root", "*.*", -1, true, 1, nullptr, nullptr, true);
  EXPECT_EQ(names(list, tmp), (std::vector<std::string>{"root/a.TXT", "root/b.dat", "root/Folder.X", "root/sub",
                                                        "root/sub/c.txt", "root/sub/deeper"}));

  list.Clear();
  ChercherFichiers(list, tmp / "root", "*.*", faDirectory, true, -1, nullptr, nullptr, false);
  EXPECT_EQ(names(list, tmp), (std::vector<std::string>{"root/Folder.X", "root/sub"}));
}

TEST(ChercherFichiers, DatesFollowTheListingOrder) {
  TempFolder tmp;
  buildTree(tmp);
  auto setTime = [&](const std::string& name, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out daylight saving for the date, so the local hour set
    // here is the one expected back.
    t.tm_isdst = -1;
    timespec times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (tmp / name).c_str(), times, 0), 0);
  };
  setTime("root/a.TXT", 5, 9, 8, 7);
  setTime("root/b.dat", 21, 23, 59, 58);
  setTime("root/sub/c.txt", 1, 0, 0, 0);
  TStringList list, dates;
  list.Add("already there");
  ChercherFichiers(list, tmp / "root", "*.*", -1, false, 1, nullptr, &dates, true);
  // The search appends, so the count is the earlier entry plus three files. That entry gets no
  // date, which leaves dates one shorter than list.
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(dates.Lines(), (std::vector<std::string>{"05/03/2024 09:08:07", "21/03/2024 23:59:58", "01/03/2024 00:00:00"}));
}

TEST(ChercherFichiers, NeverLoopsThroughLinks) {
  TempFolder tmp;
  buildTree(tmp);
  // Both links point back to a folder above them, so following either one would revisit the same
  // files under ever longer paths.
  fs::create_directory_symlink(tmp.path() / "root", tmp.path() / "root/sub/loop");
  fs::create_directory_symlink(tmp.path() / "root/sub", tmp.path() / "root/sub/deeper/up");
  TStringList list;
  ChercherFichiers(list, tmp / "root", "*.*", -1, false, -1, nullptr, nullptr, true);
  EXPECT_EQ(names(list, tmp), (std::vector<std::string>{"root/a.TXT", "root/b.dat", "root/sub/c.txt", "root/sub/deeper/d.txt"}));
}

TEST(ChercherFichiers, MissingFolderGivesNothing) {
  TempFolder tmp;
  TStringList list, dates;
  ChercherFichiers(list, tmp / "missing", "*.*", -1, true, -1, nullptr, &dates, true);
  ChercherFichiers(list, "", "*.*");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(dates.Count(), 0);
}

// ---------------------------------------------------------------- deletion

TEST(ViderDossier, DeletesFilesAndWithTheFlagSubFolders) {
  for (bool withSubFolders : {false, true}) {
    TempFolder tmp;
    buildTree(tmp);
    fs::create_symlink(tmp.write("outside/keep.txt", "k"), tmp.path() / "root/link.txt");
    ViderDossier(tmp / "root", withSubFolders);
    // Without the flag, files go, including .hidden.txt and the link, while folders stay, hidden
    // ones included.
    const std::vector<std::string> left = withSubFolders ? std::vector<std::string>{}
                                                         : std::vector<std::string>{".hiddendir", "Folder.X", "sub"};
    EXPECT_EQ(folderContent(tmp.path() / "root"), left) << withSubFolders;
    EXPECT_EQ(TempFolder::read(tmp / "outside/keep.txt"), "k");
  }
}

TEST(SupprimerDossierRecursif, RemovesTheTreeButNotWhatItLinksTo) {
  TempFolder tmp;
  buildTree(tmp);
  tmp.write("outside/keep.txt", "k");
  // A recursive delete that followed this link would empty the outside folder, so only the link
  // may be removed.
  fs::create_directory_symlink(tmp.path() / "outside", tmp.path() / "root/sub/outlink");
  SupprimerDossierRecursif(tmp / "root");
  EXPECT_FALSE(fs::exists(tmp.path() / "root"));
  EXPECT_EQ(TempFolder::read(tmp / "outside/keep.txt"), "k");
  SupprimerDossierRecursif(tmp / "root");  // already gone: nothing to report
  ViderDossier(tmp / "root", true);
}
