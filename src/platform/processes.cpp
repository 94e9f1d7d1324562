/*
 * Starts programs with posix_spawnp, waits for them by polling, and finds or kills processes by
 * reading /proc. The launchers build an argument vector and pass it to spawn, then wait in short
 * steps so that messages can be pumped in between. Each started child has to be reaped exactly
 * once: by waitExit, by stopChild, by the loop of LancerProcessusStatutSortie, or by the
 * background thread of reapLater. The listing, searching and killing functions all work on a
 * snapshot sorted by process id.
 */
#include "platform/text_basics.h"
#include "platform/processes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/os_error.h"
#include "platform/process_messages.h"
#include "platform/string_list.h"
#include "platform/system_folders.h"
#include "platform/text_encoding.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds kWaitStep{200};       // one wait of the loop, then messages
constexpr milliseconds kPollInterval{5};     // how often an exit is looked for within a step
constexpr milliseconds kTermGrace{500};      // time a stopped program gets to end cleanly
constexpr size_t kProcessNamePrefix = 15;    // the kernel keeps 15 characters of a name

// Starts argv[0] (looked up in PATH when it holds no "/") with the arguments;
// the process id, or -1 when it could not be started.
pid_t spawn(std::vector<std::string> argv, const std::string& dossierTravail) {
  if (argv.empty() || argv[0].empty()) return -1;
  std::error_code ec;
  // A relative program is found from our folder, not from the child's.
  if (argv[0].find('/') != std::string::npos && argv[0].front() != '/') argv[0] = fs::absolute(argv[0], ec).string();
  // These pointers lead into the strings of argv, which must not change until the spawn call
  // returns; the null pointer marks the end of the list.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The change of folder happens in the child alone, so the caller's own working folder, shared by
  // all its threads, stays untouched.
  if (!dossierTravail.empty()) posix_spawn_file_actions_addchdir_np(&actions, dossierTravail.c_str());
  pid_t pid = -1;
  // The error comes back as the return value, not through errno, and pid has a meaning only when
  // that value is 0.
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Waits up to `limit` for the child to end and reaps it; true once it has ended.
bool waitExit(pid_t pid, milliseconds limit) {
  const auto end = Clock::now() + limit;
  for (;;) {
    int status = 0;
    // With WNOHANG the call returns 0 while the child still runs. The child is tested before the
    // clock, so one that has already ended is reported even with a limit of zero.
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return true;  // already reaped elsewhere: it is gone
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

// A child left running (or not waited for) is reaped in the background so that it
// leaves no zombie behind.
void reapLater(pid_t pid) {
  // The thread takes the pid by value and is detached because it may outlive the caller. Nothing
  // else may wait for this pid afterwards.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Asks the child to end, forces it after a grace period, and reaps it.
void stopChild(pid_t pid) {
  ::kill(pid, SIGTERM);
  // Once waitExit has reaped the child its pid may be given to another process, so SIGKILL must
  // not follow a successful wait.
  if (waitExit(pid, kTermGrace)) return;
  ::kill(pid, SIGKILL);
  int status = 0;
  // This wait needs no limit of its own, since a program can neither catch nor ignore SIGKILL.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// The limit is looked at only after a whole step. With delaiMs = 500 the checks fall near 200, 400
// and 600 ms, so the child is stopped at about 600 ms, and the grace period may add 500 more.
// Messages are pumped once even when the child ended in the first step. Without avecDelai the loop
// lasts as long as the child.
bool waitWithLimit(pid_t pid, bool traiterMessages, bool avecDelai, int32_t delaiMs) {
  const auto start = Clock::now();
  for (;;) {
    bool ended = waitExit(pid, kWaitStep);
    if (traiterMessages) ProcessMessages();
    if (ended) return true;
    if (avecDelai && Clock::now() - start > milliseconds(delaiMs)) break;
  }
  stopChild(pid);
  return false;
}

bool isExecutableFile(const std::string& path) {
  std::error_code ec;
  // The test for a regular file comes first because folders usually carry the execute right as
  // well and would pass access().
  return !path.empty() && fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// The executable of that bare name in a folder of PATH, or "".
std::string findInPath(const std::string& name) {
  std::string path = LireVariableEnvironnement("PATH");
  size_t start = 0;
  // For "a:b" the start goes 0, 2, 4 and the loop ends past the size of 3. Empty entries, which a
  // shell reads as the current folder, are skipped.
  while (start <= path.size()) {
    size_t colon = path.find(':', start);
    if (colon == std::string::npos) colon = path.size();
    std::string folder = path.substr(start, colon - start);
    if (!folder.empty() && isExecutableFile(folder + "/" + name)) return folder + "/" + name;
    start = colon + 1;
  }
  return {};
}

bool startsWithShebang(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[2] = {};
  // A file shorter than two bytes makes the read fail, which counts as no script.
  return in.read(head, 2) && head[0] == '#' && head[1] == '!';
}

struct ProcessInfo {
  pid_t pid = 0;
  uid_t uid = 0;
  std::string comm;  // the kernel's short name (15 characters at most)
  std::string exe;   // full path of the executable, "" when unreadable

  // The executable's file name, else the short name.
  std::string name() const { return exe.empty() ? comm : fs::path(exe).filename().string(); }
};

std::vector<ProcessInfo> snapshot() {
  std::vector<ProcessInfo> result;
  std::error_code ec;
  // The error code forms of the iterator do not throw; an error ends the loop and the entries
  // gathered so far are kept.
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // In /proc the folders named with digits alone are processes; the rest is kernel information.
    if (entry.empty() || !std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    ProcessInfo info;
    info.pid = pid_t(std::strtol(entry.c_str(), nullptr, 10));
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0) continue;  // ended meanwhile
    // The owner of the /proc folder serves as the owner of the process; TuerProcessus relies on it
    // to leave other users' processes alone.
    info.uid = st.st_uid;
    std::ifstream comm(it->path() / "comm");
    std::getline(comm, info.comm);
    std::error_code linkError;
    // The link cannot be read for kernel threads and for many processes of other users. The path
    // is then empty and name() falls back on the short name.
    info.exe = fs::read_symlink(it->path() / "exe", linkError).string();
    // The kernel adds this suffix when the executable was removed or replaced while running;
    // without the cut, such a process would no longer match its name.
    const std::string deleted = " (deleted)";
    if (info.exe.size() > deleted.size() && info.exe.ends_with(deleted)) info.exe.resize(info.exe.size() - deleted.size());
    result.push_back(std::move(info));
  }
  std::sort(result.begin(), result.end(), [](const ProcessInfo& a, const ProcessInfo& b) { return a.pid < b.pid; });
  return result;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view ligne) {
  std::vector<std::string> args;
  std::string current;
  bool inQuotes = false;
  // Tells an argument that is empty but present from no argument at all: a pair of quotes between
  // blanks yields "", while several blanks in a row yield nothing.
  bool started = false;
  size_t i = 0;
  while (i < ligne.size()) {
    char c = ligne[i];
    if (c == '\\') {
      size_t count = 0;
      while (i < ligne.size() && ligne[i] == '\\') ++count, ++i;
      if (i < ligne.size() && ligne[i] == '"') {
        // Three backslashes and a quote give one backslash and a literal quote. With two, one
        // backslash is written and the quote is left for the next turn, where it opens or closes a
        // group. Backslashes not followed by a quote are all kept, as in "C:\A".
        current.append(count / 2, '\\');
        if (count % 2 == 1) {
          current += '"';
          ++i;
        }
      } else {
        current.append(count, '\\');
      }
      started = true;
    } else if (c == '"') {
      if (inQuotes && i + 1 < ligne.size() && ligne[i + 1] == '"') {
        current += '"';  // "" inside quotes is one literal quote
        i += 2;
      } else {
        inQuotes = !inQuotes;
        ++i;
      }
      started = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (started) args.push_back(std::move(current));
      current.clear();
      started = false;
      ++i;
    } else {
      current += c;
      started = true;
      ++i;
    }
  }
  // The last argument has no blank after it to end it; a quote left open simply runs to the end of
  // the line.
  if (started) args.push_back(std::move(current));
  return args;
}

bool LancerProcessusEtAttendre(const std::string& programme, const std::string& parametres, int32_t affichage,
                               const std::string& dossierTravail, bool traiterMessages, bool avecDelai,
                               int32_t delaiMs) {
  (void)affichage;
  // The program is split along with its parameters, so a path holding blanks must arrive already
  // quoted.
  std::vector<std::string> argv = SplitCommandLine(programme + " " + parametres);
  pid_t pid = spawn(std::move(argv), dossierTravail);
  if (pid <= 0) return false;
  return waitWithLimit(pid, traiterMessages, avecDelai, delaiMs);
}

bool LancerProcessusEtAttendre(const std::string& programme, const std::vector<std::string>& arguments,
                               int32_t affichage, const std::string& dossierTravail, bool traiterMessages,
                               bool avecDelai, int32_t delaiMs) {
  (void)affichage;
  std::vector<std::string> argv{programme};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  pid_t pid = spawn(std::move(argv), dossierTravail);
  if (pid <= 0) return false;
  return waitWithLimit(pid, traiterMessages, avecDelai, delaiMs);
}

int32_t LancerProcessusStatutSortie(const std::string& programme, const std::vector<std::string>& arguments,
                                   bool traiterMessages) {
  std::vector<std::string> argv{programme};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const pid_t pid = spawn(std::move(argv), "");
  if (pid <= 0) return -1;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    // Only a normal exit carries a status. Death by a signal gives -2, as does a wait that fails
    // on the next line, so both stay apart from exit codes 0 to 255.
    if (r == pid) return WIFEXITED(status) ? int32_t(WEXITSTATUS(status)) : -2;
    if (r < 0 && errno != EINTR) return -2;
    if (traiterMessages) ProcessMessages();
    std::this_thread::sleep_for(kPollInterval);
  }
}

int64_t ExecuterEtAttendre(const std::string& fichier, const std::string& parametres, bool attendre,
                           int32_t commandeAffichage) {
  (void)commandeAffichage;
  if (fichier.empty()) return 0;
  std::error_code ec;
  std::vector<std::string> argv;
  std::string program = fichier;
  // A bare name is looked for in the current folder first, then in PATH; a name holding "/" is
  // never searched for.
  if (!isExecutableFile(program) && program.find('/') == std::string::npos) {
    if (std::string found = findInPath(program); !found.empty()) program = found;
  }
  if (isExecutableFile(program)) {
    // The absolute form holds a "/", so posix_spawnp runs this very file instead of searching PATH
    // again.
    argv.push_back(fs::absolute(program, ec).string());
    for (auto& a : SplitCommandLine(parametres)) argv.push_back(std::move(a));
  } else {
    // The opener must not run anything: no launcher entries, no scripts, no options.
    if (fichier.front() == '-') return 0;
    if (LowerCase(fs::path(fichier).extension().string()) == ".desktop") return 0;
    const bool exists = fs::exists(fichier, ec);
    if (exists && startsWithShebang(fichier)) return 0;
    if (!exists && fichier.find(':') == std::string::npos) return 0;  // neither a file nor an address
    argv = {"xdg-open", exists ? fs::absolute(fichier, ec).string() : fichier};
  }
  pid_t pid = spawn(std::move(argv), "");
  if (pid <= 0) return 0;
  if (attendre) {
    for (;;) {
      // The child has been reaped when this returns, so the pid then only tells that the start
      // succeeded and must not be signalled.
      if (waitExit(pid, kPollInterval * 2)) return pid;
      ProcessMessages();
      // On shutdown the child is left running and falls through to reapLater, like one that was
      // not waited for.
      if (ApplicationTerminee()) break;
    }
  }
  reapLater(pid);
  return pid;
}

void ExecuterEnAdministrateur(void* proprietaire, const std::string& programme, const std::string& parametres) {
  (void)proprietaire;
  (void)programme;
  (void)parametres;
  RaiseOSError(ENOTSUP);
}

void ListeProcessus(TStringList& liste) {
  liste.Clear();
  for (const ProcessInfo& p : snapshot()) liste.Add(p.name());
}

std::string TrouverProcessusParPrefixe(const std::string& nom) {
  // The kernel cuts short names to 15 characters, so a longer prefix could not match a process
  // whose path is unreadable: "documentconverter" is searched as "documentconvert".
  const std::string prefix = LowerCase(Utf8Left(nom, kProcessNamePrefix));
  for (const ProcessInfo& p : snapshot()) {
    const std::string name = p.name();
    if (LowerCase(Trim(name)).starts_with(prefix)) return name;
  }
  return {};
}

bool TuerProcessus(const std::string& nom) {
  const bool byPath = nom.find('/') != std::string::npos;
  const uid_t me = ::getuid();
  const pid_t self = ::getpid();
  bool result = false;
  for (const ProcessInfo& p : snapshot()) {
    if (p.pid <= 1 || p.pid == self || p.uid != me) continue;
    // The short name is tried as well because a script's executable is its interpreter, while the
    // short name is normally the script's own. Being cut at 15 characters, it cannot match a
    // longer name.
    bool match = byPath ? (!p.exe.empty() && SameText(p.exe, nom))
                        : (SameText(p.name(), nom) || SameText(p.comm, nom));
    if (match) result = ::kill(p.pid, SIGKILL) == 0;
  }
  return result;
}
