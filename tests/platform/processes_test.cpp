/*
 * These tests run a helper program through the process functions and check what reached it and how
 * it ended. The helper's first argument picks a mode: "write" stores the arguments that follow in
 * a file, and "sleep" waits some milliseconds and then may create a file. The tests therefore
 * judge a child by the files in a temporary folder, its exit or wait status, the process list, and
 * the number of calls to the message hook.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/os_error.h"
#include "platform/process_messages.h"
#include "platform/processes.h"
#include "platform/string_list.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using testsupport::TempFolder;

extern char** environ;

namespace {

const std::string kChild = TRIMORA_TEST_CHILD;

// The arguments the child wrote, split at its NUL separators.
std::vector<std::string> writtenArgs(const std::string& file) {
  // Each argument ends with a NUL rather than being separated by one, so empty arguments survive:
  // the bytes a NUL NUL b NUL give "a", "" and "b". Anything after the last NUL is dropped.
  std::string bytes = TempFolder::read(file);
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\0') {
      args.push_back(bytes.substr(start, i - start));
      start = i + 1;
    }
  return args;
}

// A copy of the child under a name no other test uses, so that name lookups see it alone.
std::string uniqueChild(const TempFolder& tmp, const std::string& stem) {
  // The process id keeps copies from runs going on at the same time apart. A stem can be used once
  // per folder, since copy_file throws when the target exists.
  std::string copy = tmp / (stem + std::to_string(::getpid()));
  fs::copy_file(kChild, copy);
  return copy;
}

// Starts the child without the functions under test, so a test knows its pid. The caller has to
// end and reap it. posix_spawn does no PATH search, so argv[0] must be a path, and the array must
// end with a null pointer.
pid_t startDirectly(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it reach exec
  return pid;
}

// Takes a new snapshot of the processes on each call, so it can be asked before and after a child
// ends.
bool listed(const std::string& name) {
  TStringList list;
  ListeProcessus(list);
  return list.IndexOf(name) >= 0;
}

// Counts message pump calls while it lives. The hook captures this, so the object must stay where
// it was built, and the destructor puts the earlier hook back for the next test.
struct CountingPump {
  int calls = 0;
  std::function<void()> previous = SetProcessMessagesHook([this] { ++calls; });
  ~CountingPump() { SetProcessMessagesHook(previous); }
};

}  // namespace

TEST(SplitCommandLine, SplitsAsTheOriginalPlatform) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  };
  // Blanks and tabs separate, and quotes group without being kept. Backslashes stay as they are
  // unless a quote follows: then each pair gives one, and an odd one left over makes the quote
  // literal. So two before a quote give one backslash and open a group, while three give one
  // backslash and a plain quote. Inside a group a doubled quote gives one quote.
  const Case cases[] = {
      {"", {}},
      {"  a   b\tc ", {"a", "b", "c"}},
      {R"("C:/Program Files/m.exe" -p "in file.poly")", {"C:/Program Files/m.exe", "-p", "in file.poly"}},
      {R"(a"b c"d)", {"ab cd"}},
      {R"("")", {""}},
      {R"(say \"hi\")", {"say", "\"hi\""}},
      {R"(a\\"b c" d)", {"a\\b c", "d"}},
      {R"(a\\\"b)", {"a\\\"b"}},
      {R"(C:\dir\file)", {"C:\\dir\\file"}},
      {R"("a ""quoted"" word")", {"a \"quoted\" word"}},
      {R"("unterminated group)", {"unterminated group"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

TEST(LancerProcessusEtAttendre, ArgumentsArriveUnchangedWithoutAShell) {
  TempFolder tmp;
  const std::string out = tmp / "args.bin";
  // A shell would expand $HOME, run `id`, cut at the semicolon and strip the single quotes. Only
  // the double quotes and the escaped ones are resolved here, by the splitting rules.
  const std::string params = "write \"" + out + "\" \"two words\" $HOME \"a;b\" ; `id` \\\"q\\\" '*'";
  // The program name is quoted too, and those quotes must not become part of the path.
  EXPECT_TRUE(LancerProcessusEtAttendre("\"" + kChild + "\"", params, 0, "", false, true, 10000));
  EXPECT_EQ(writtenArgs(out),
            (std::vector<std::string>{"two words", "$HOME", "a;b", ";", "`id`", "\"q\"", "'*'"}));
}

TEST(LancerProcessusEtAttendre, ListOverloadPassesEachArgumentAsIs) {
  TempFolder tmp;
  const std::string out = tmp / "args.bin";
  // A trailing backslash, inner quotes and an empty string are values that joining into one
  // command line and splitting again could change or lose.
  const std::vector<std::string> args{"write", out, "\"quoted\" and \\", "", "$(id)"};
  // With the sixth argument false, the limit of 0 must not cut the child short: its file is read
  // right after the call.
  EXPECT_TRUE(LancerProcessusEtAttendre(kChild, args, 0, "", false, false, 0));
  EXPECT_EQ(writtenArgs(out), (std::vector<std::string>{"\"quoted\" and \\", "", "$(id)"}));
}

// Three ways to fail to start: a path that does not exist, a bare name that is not found, and a
// good program with a missing working folder.
TEST(LancerProcessusEtAttendre, MissingProgramGivesFalse) {
  TempFolder tmp;
  EXPECT_FALSE(LancerProcessusEtAttendre(tmp / "no-such-program", "", 0, "", false, true, 1000));
  EXPECT_FALSE(LancerProcessusEtAttendre("trimora-no-such-program", std::vector<std::string>{}, 0, "", false, true, 1000));
  EXPECT_FALSE(LancerProcessusEtAttendre(kChild, "sleep 0", 0, tmp / "no-such-folder", false, true, 1000));
}

TEST(LancerProcessusStatutSortie, GivesTheExitStatusOrMinusOne) {
  TempFolder tmp;
  const std::string out = tmp / "args.bin";
  EXPECT_EQ(LancerProcessusStatutSortie(kChild, {"write", out, "a b"}, false), 0);
  EXPECT_EQ(writtenArgs(out), std::vector<std::string>{"a b"});
  // The helper ends with 2 for a mode it does not know, and that number comes back as it is. A
  // program that cannot start gives -1, which no exit status from 0 to 255 can equal.
  EXPECT_EQ(LancerProcessusStatutSortie(kChild, {"no-such-mode", "x"}, true), 2);
  EXPECT_EQ(LancerProcessusStatutSortie("trimora-no-such-program", {}, false), -1);
}

TEST(LancerProcessusEtAttendre, HonoursTheWorkingFolderAndPumpsMessages) {
  TempFolder tmp;
  CountingPump pump;
  // The file name is relative, so it lands in the temporary folder only if the child was started
  // there.
  EXPECT_TRUE(LancerProcessusEtAttendre(kChild, "sleep 450 done.txt", 0, tmp.path().string(), true, true, 10000));
  EXPECT_TRUE(fs::exists(tmp / "done.txt"));
  EXPECT_GE(pump.calls, 2);  // one per 200 ms step
}

TEST(LancerProcessusEtAttendre, WithoutPumpFlagNoMessagesAreProcessed) {
  CountingPump pump;
  // 250 ms is longer than one 200 ms step, so a pump wrongly left on would be counted.
  EXPECT_TRUE(LancerProcessusEtAttendre(kChild, "sleep 250", 0, "", false, true, 10000));
  EXPECT_EQ(pump.calls, 0);
}

TEST(LancerProcessusEtAttendre, ProgramPastTheLimitIsStopped) {
  TempFolder tmp;
  const std::string child = uniqueChild(tmp, "to");
  const std::string name = fs::path(child).filename().string();
  const auto start = std::chrono::steady_clock::now();
  // The child would sleep 20 seconds against a limit of 300 ms. Returning within 3 seconds shows
  // that the wait was cut, and the missing list entry shows that the child was ended rather than
  // left behind.
  EXPECT_FALSE(LancerProcessusEtAttendre(child, "sleep 20000 late.txt", 0, tmp.path().string(), false, true, 300));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_FALSE(listed(name));
  EXPECT_FALSE(fs::exists(tmp / "late.txt"));
}

TEST(ListeProcessus, HoldsThisTestProgram) {
  // /proc/self/exe links to the running executable, which gives the expected name whatever the
  // program is called.
  EXPECT_TRUE(listed(fs::read_symlink("/proc/self/exe").filename().string()));
}

TEST(TrouverProcessusParPrefixe, MatchesTheFirstFifteenCharactersIgnoringCase) {
  TempFolder tmp;
  // The stem alone fills the fifteen compared characters, so the process id that follows plays no
  // part in the match, yet it is in the name returned.
  const std::string child = uniqueChild(tmp, "tpfx_long_name_");  // longer than 15 characters
  const std::string name = fs::path(child).filename().string();
  pid_t pid = startDirectly({child, "sleep", "20000"});
  EXPECT_EQ(TrouverProcessusParPrefixe(name), name);
  // Cut to fifteen characters this is the stem in capitals. The next line gives only thirteen
  // characters, which match as a shorter prefix, and the one after differs at the fourteenth.
  EXPECT_EQ(TrouverProcessusParPrefixe("TPFX_LONG_NAME_ANYTHING ELSE"), name);
  EXPECT_EQ(TrouverProcessusParPrefixe("tpfx_long_nam"), name);
  EXPECT_EQ(TrouverProcessusParPrefixe("tpfx_long_namX_"), "");
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // The child was reaped by waitpid first; a killed process that nobody has waited for keeps its
  // entry in /proc.
  EXPECT_EQ(TrouverProcessusParPrefixe(name), "");
}

TEST(TuerProcessus, EndsTheMatchingChildByNameOrPath) {
  TempFolder tmp;
  const std::string child = uniqueChild(tmp, "tk");
  const std::string name = fs::path(child).filename().string();
  // The first round gives the name with its first letters in capitals, the second the full path.
  for (const std::string& given : {std::string("TK") + name.substr(2), child}) {
    pid_t pid = startDirectly({child, "sleep", "20000"});
    EXPECT_TRUE(TuerProcessus(given)) << given;
    int status = 0;
    // The child must still be there to wait for, so TuerProcessus may not reap it. The status
    // means something only when waitpid returns this pid.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status)) << given;
  }
  // Both children are gone and reaped by now, so nothing matches and the result is false.
  EXPECT_FALSE(TuerProcessus(name));
  EXPECT_FALSE(TuerProcessus("trimora-no-such-process"));
}

TEST(ExecuterEtAttendre, StartsAnExecutableAndWaitsForIt) {
  TempFolder tmp;
  CountingPump pump;
  const std::string out = tmp / "with blank.txt";
  int64_t pid = ExecuterEtAttendre(kChild, "sleep 300 \"" + out + "\"", true, 1);
  EXPECT_GT(pid, 0);
  // The file appears only at the end of the sleep, so its presence shows that the call waited.
  EXPECT_TRUE(fs::exists(out));
  EXPECT_GT(pump.calls, 0);
}

TEST(ExecuterEtAttendre, StopsWaitingWhenTheApplicationTerminates) {
  TempFolder tmp;
  // The flag is shared by the whole program and is cleared straight after the call, or later waits
  // would end early as well.
  SetApplicationTerminee(true);
  int64_t pid = ExecuterEtAttendre(kChild, "sleep 2000 \"" + (tmp / "late.txt") + "\"", true, 1);
  SetApplicationTerminee(false);
  EXPECT_GT(pid, 0);
  // The child is still asleep at this point, so the file cannot exist yet; the pid returned is
  // then used to end it.
  EXPECT_FALSE(fs::exists(tmp / "late.txt"));
  ::kill(pid_t(pid), SIGKILL);
}

TEST(ExecuterEtAttendre, HandsNothingRunnableToTheOpener) {
  TempFolder tmp;
  const std::string launcher = tmp.write("evil.desktop", "[Desktop Entry]\nExec=touch pwned\n");
  const std::string script = tmp.write("run.sh", "#!/bin/sh\ntouch pwned\n");
  // 0 means that nothing was started. It is expected for a launcher, a script, a name that looks
  // like an option, an empty name and a missing document.
  EXPECT_EQ(ExecuterEtAttendre(launcher, "", true, 1), 0);
  EXPECT_EQ(ExecuterEtAttendre(script, "", true, 1), 0);
  EXPECT_EQ(ExecuterEtAttendre("--help", "", true, 1), 0);
  EXPECT_EQ(ExecuterEtAttendre("", "", true, 1), 0);
  EXPECT_EQ(ExecuterEtAttendre(tmp / "missing.pdf", "", true, 1), 0);
}

TEST(ExecuterEnAdministrateur, RaisesOperationNotSupported) {
  try {
    ExecuterEnAdministrateur(nullptr, kChild, "");
    // FAIL returns from the test, so a call that does not throw cannot pass unnoticed.
    FAIL() << "no exception";
  } catch (const EOSError& e) {
    EXPECT_STREQ(e.what(), "Operation not supported");
    EXPECT_EQ(e.ErrorCode, ENOTSUP);
  }
}
