/*
 * Passes log lines from any thread to the attached appenders and writes them to text files. A line
 * enters through LogToAttachedAppenders, which holds one process-wide lock, selects appenders by
 * minimum level and calls append; TFileAppender then formats it, moves a full file aside and
 * writes at once. Beside this direct path, TThreadFileWriter drains its own queue from a
 * background thread, with f_lock guarding the queue and a named semaphore, when there is one, held
 * around the flush. Each Create needs its own Free.
 */
#include "foundation/Unit_Logger.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "foundation/number_format.h"
#include "platform/log_hook.h"
#include "platform/os_files.h"
#include "platform/text_encoding.h"

namespace {

constexpr int kSeparatorLength = 73;
// Slice of a wait on the named mutex, so that a stop request is seen while it is held elsewhere.
constexpr long kMutexWaitSliceNs = 100'000'000;

// A static inside the function is built on first use, so the clock can be read even while other
// static objects are still being initialised.
std::mutex& clockLock() {
  static std::mutex m;
  return m;
}

TLoggerClock& clockFunction() {
  static TLoggerClock clock;
  return clock;
}

TDateTime loggerNow() {
  // The installed clock runs with this non-recursive lock held, so it must not call SetLoggerClock
  // or read the logger's time itself.
  std::lock_guard lock(clockLock());
  return clockFunction() ? clockFunction()() : Now();
}

// The shared instance, its holders, and the lock every use of them takes (warnings may
// arrive from any thread).
std::recursive_mutex& loggerLock() {
  // Recursive because a warning raised inside an appender comes back to LogToAttachedAppenders on
  // the same thread, which would deadlock on a plain mutex.
  static std::recursive_mutex m;
  return m;
}
TSingletonLogger* g_instance = nullptr;
int32_t g_useCount = 0;

std::string two(int v) { return FormatInt(v, 0, 2); }

std::string encodedLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += Utf8Valide(line);
    bytes += "\r\n";
  }
  return bytes;
}

// Writes the bytes and closes the file; false when anything failed.
bool writeAndClose(std::FILE* f, const std::string& bytes) {
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The call stands before "&& ok" so that flush and close still run after a failed write;
  // otherwise the file would stay open. Buffered bytes may fail only at this point.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

// Opens for appending, creating the file when missing; a log may tell what the user
// opened, so no one else reads it.
std::FILE* openForAppend(const std::string& fileName) {
  t_fichierOs fichier = OuvrirAjoutPrive(fileName, /*p_suivreLien=*/true);
  return fichier.ok() ? fichier.VersFluxC("ab") : nullptr;
}

// Moves the file aside to its name + ".1" once it reached the limit.
void rotateIfFull(const std::string& fileName, int64_t limit) {
  if (limit <= 0) return;
  t_etatFichierOs etat;
  // The size is taken before the new line is added, so a file can end above the limit by what one
  // append writes.
  if (!EtatFichier(fileName, etat) || etat.taille < limit) return;
  std::rename(fileName.c_str(), (fileName + ".1").c_str());
}

// The extension of a file name: from its last "." after the last "/", "" when none.
std::string extensionOf(const std::string& name) {
  // Searching for both characters at once tells a dot in the name from one in a folder:
  // "a/log.txt" gives ".txt", while "a.d/log" stops at the slash and gives "".
  size_t at = name.find_last_of("./");
  if (at == std::string::npos || name[at] != '.') return {};
  return name.substr(at);
}

void platformWarning(const std::string& sender, const std::string& message) {
  LogToAttachedAppenders(WARN_LEVEL, sender, message);
}

}  // namespace

const char* LogLevelWord(TLogLevel p_level) {
  switch (p_level) {
    case DEBUG_LEVEL: return "DEBUG";
    case INFO_LEVEL: return "INFO ";
    case WARN_LEVEL: return "WARN ";
    case ERROR_LEVEL: return "ERROR";
    case FATAL_LEVEL: return "FATAL";
  }
  // Reached only by a value outside the enum; five blanks keep the columns aligned.
  return "     ";
}

std::string FormatLogLine(TDateTime p_moment, TLogLevel p_level, const std::string& p_sender,
                          const std::string& p_log) {
  // Only the time of day goes into the line; the date appears solely in the file name, and only
  // with the day roll.
  t_dateTimeParts t = DecodeDateTime(p_moment);
  return two(t.hour) + ":" + two(t.minute) + ":" + two(t.second) + "." + FormatInt(t.millisecond, 0, 3) +
         "--" + LogLevelWord(p_level) + "-- <" + p_sender + "> " + p_log;
}

const std::string& LogSeparatorLine() {
  static const std::string line(kSeparatorLength, '-');
  return line;
}

TLoggerClock SetLoggerClock(TLoggerClock p_clock) {
  std::lock_guard lock(clockLock());
  TLoggerClock previous = std::move(clockFunction());
  clockFunction() = std::move(p_clock);
  return previous;
}

// ---- TSingletonLogger ----

TSingletonLogger* TSingletonLogger::Create() {
  std::lock_guard lock(loggerLock());
  if (!g_instance) g_instance = new TSingletonLogger();
  ++g_useCount;
  return g_instance;
}

void TSingletonLogger::Free() {
  std::unique_ptr<std::vector<std::shared_ptr<IAppender>>> released;
  {
    std::lock_guard lock(loggerLock());
    // Every Free takes the appenders, not just the last: after two Creates and one Free the
    // instance lives on with no appender, and lines go nowhere until AddAppender is called again.
    released = std::move(f_appenders);
    if (--g_useCount <= 0) {
      g_useCount = 0;
      if (g_instance == this) g_instance = nullptr;
      // No member may be touched after this; only the local list of appenders is still used.
      delete this;
    }
  }
  // The appenders go outside the lock: a file appender joins its writer thread.
}

void TSingletonLogger::AddAppender(const std::shared_ptr<IAppender>& p_appender) {
  std::lock_guard lock(loggerLock());
  // The list is rebuilt here after a Free has taken it away.
  if (!f_appenders) f_appenders = std::make_unique<std::vector<std::shared_ptr<IAppender>>>();
  if (std::find(f_appenders->begin(), f_appenders->end(), p_appender) == f_appenders->end())
    f_appenders->push_back(p_appender);
}

int32_t TSingletonLogger::AppenderCount() const {
  std::lock_guard lock(loggerLock());
  return f_appenders ? int32_t(f_appenders->size()) : 0;
}

int32_t TSingletonLogger::UseCount() {
  std::lock_guard lock(loggerLock());
  return g_useCount;
}

TSingletonLogger* GetSingletonLogger() { return TSingletonLogger::Create(); }

void LogToAttachedAppenders(TLogLevel p_level, const std::string& p_sender, const std::string& p_log) {
  // Held during the appends too, so lines from several threads reach an appender one at a time,
  // and a slow write delays every other caller. An append must not attach appenders or call Free,
  // since the loop is walking that list.
  std::lock_guard lock(loggerLock());
  if (!g_instance || !g_instance->f_appenders) return;
  for (const auto& appender : *g_instance->f_appenders)
    if (appender && appender->getMinLogLevel() <= p_level) appender->append(p_level, p_sender, p_log);
}

bool LogLevelEnabled(TLogLevel p_level) {
  std::lock_guard lock(loggerLock());
  if (!g_instance || !g_instance->f_appenders) return false;
  for (const auto& appender : *g_instance->f_appenders)
    if (appender && appender->getMinLogLevel() <= p_level) return true;
  return false;
}

void ConnectPlatformWarningsToLogger() { SetPlatformWarningSink(platformWarning); }

// ---- TThreadFileWriter ----

TThreadFileWriter::TThreadFileWriter(const std::string& p_file_name, std::chrono::milliseconds p_period)
    : f_filelog(p_file_name), f_period(p_period) {
  // Opened, never created: without a process that made it there is no exclusion.
  f_mutex = OuvrirSemaphoreNomme("/MyLogMutex");
  // Started after f_mutex is set, because the thread reads that handle without taking f_lock.
  f_thread = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

TThreadFileWriter::~TThreadFileWriter() {
  // The stop request also ends the timed sleep in Execute, so destruction need not wait out a
  // period. The join must come before the semaphore is closed, as the thread may still be waiting
  // on it or holding it.
  f_thread.request_stop();
  if (f_thread.joinable()) f_thread.join();
  std::lock_guard lock(f_lock);
  f_finie = true;
  // Lines still queued are discarded, not written.
  f_list_message_for_treatment.clear();
  FermerSemaphoreNomme(f_mutex);
  f_mutex = nullptr;
}

bool TThreadFileWriter::QueueLine(const std::string& p_line, bool p_announce) {
  std::lock_guard lock(f_lock);
  if (int32_t(f_list_message_for_treatment.size()) >= f_capacity) return false;
  f_list_message_for_treatment.push_back(p_line);
  // f_count sets how many lines the next flush may take beyond the first.
  if (p_announce) ++f_count;
  return true;
}

int32_t TThreadFileWriter::QueuedLines() const {
  std::lock_guard lock(f_lock);
  return int32_t(f_list_message_for_treatment.size());
}

// True means the semaphore is held and the caller must release it. A slice that times out goes
// round again; a stop request or an error returns false, and the caller then flushes without it.
bool TThreadFileWriter::waitNamedMutex(std::stop_token p_stop) {
  while (!p_stop.stop_requested()) {
    const t_attenteSemaphore r = AttendreSemaphoreNomme(f_mutex, kMutexWaitSliceNs);
    if (r == t_attenteSemaphore::Obtenu) return true;
    if (r == t_attenteSemaphore::Erreur) return false;  // a broken handle: go on unlocked
  }
  return false;
}

void TThreadFileWriter::Flush() {
  // The semaphore is taken before f_lock, here as in Execute; keep that order, so that QueueLine
  // is not blocked while another process holds the semaphore.
  bool held = f_mutex && waitNamedMutex(f_thread.get_stop_token());
  flushQueue();
  if (held) LibererSemaphoreNomme(f_mutex);
}

void TThreadFileWriter::flushQueue() {
  std::lock_guard lock(f_lock);
  if (f_list_message_for_treatment.empty()) return;
  // When the file cannot be opened every line stays queued.
  std::FILE* file = openForAppend(f_filelog);
  // Leaving before f_first and f_count change lets the next flush retry with the same separator
  // and count.
  if (!file) return;
  std::vector<std::string> lines;
  if (f_first) {
    lines.push_back(LogSeparatorLine());
    f_first = false;
  }
  int32_t n = f_count;
  f_count = 0;
  // Takes at most n + 1 lines: with five queued and f_count at 2, three are written and two wait.
  // With nothing announced, one line goes per flush.
  for (int32_t i = 0; !f_list_message_for_treatment.empty() && i <= n; ++i) {
    lines.push_back(std::move(f_list_message_for_treatment.front()));
    f_list_message_for_treatment.pop_front();
  }
  writeAndClose(file, encodedLines(lines));  // a failure loses the lines taken
}

void TThreadFileWriter::Execute(std::stop_token p_stop) {
  std::mutex sleepLock;
  while (!p_stop.stop_requested()) {
    bool due = false;
    {
      std::lock_guard lock(f_lock);
      // With the default period, 201 passes of 100 ms put about 20 seconds between flushes.
      due = --f_countdownBeforeWrite < 0;
    }
    if (due) {
      bool held = f_mutex && waitNamedMutex(p_stop);
      flushQueue();
      if (held) LibererSemaphoreNomme(f_mutex);
      // Locked again only now because flushQueue takes f_lock itself and the mutex is not
      // recursive.
      std::lock_guard lock(f_lock);
      f_countdownBeforeWrite = kPassesBeforeWrite;
    }
    std::unique_lock lock(sleepLock);
    // Nothing notifies f_wake and the predicate stays false, so the sleep ends only by the period
    // or a stop request. sleepLock protects no data; the wait merely needs a lock.
    f_wake.wait_for(lock, p_stop, f_period, [] { return false; });
  }
}

// ---- TFileAppender ----

TFileAppender::TFileAppender(const std::string& p_file, bool p_day_roll)
    : f_file(p_file), f_day_roll(p_day_roll) {
  f_writer = std::make_unique<TThreadFileWriter>(GetFileName());
}

TFileAppender::~TFileAppender() = default;

std::string TFileAppender::GetFileName() const {
  if (!f_day_roll) return f_file;
  size_t length = Utf8Length(f_file);
  // Counts characters, not bytes, and fits a three-letter extension: "log.txt" has 7, leaving
  // "log". A name of four characters or fewer gives an empty stem, the test keeping the unsigned
  // subtraction from wrapping.
  std::string stem = Utf8Left(f_file, length > 4 ? length - 4 : 0);
  t_dateTimeParts today = DecodeDateTime(loggerNow());
  return stem + "_" + FormatInt(today.year, 0, 4) + two(today.month) + two(today.day) + extensionOf(f_file);
}

void TFileAppender::append(TLogLevel p_LogLevel, const std::string& p_sender, const std::string& p_log) {
  // The separator precedes the first line of each appender, not of each file. The count has no
  // lock of its own and relies on the one held by LogToAttachedAppenders.
  bool first = f_count++ == 0;
  std::vector<std::string> lines;
  if (first) lines.push_back(LogSeparatorLine());
  lines.push_back(FormatLogLine(loggerNow(), p_LogLevel, p_sender, p_log));
  // Worked out anew for each line, so with the day roll the first line after midnight opens the
  // new file.
  const std::string name = GetFileName();
  rotateIfFull(name, f_tailleMax);
  std::FILE* file = openForAppend(name);
  // The flag stays set once raised; later successful writes do not clear it.
  if (!file || !writeAndClose(file, encodedLines(lines))) f_error = true;
}

// ---- The program's log ----

bool JournalDebugDemande() {
  const char* v = std::getenv("TRIMORA_LOG");
  if (!v) return false;
  std::string t(v);
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char may hold.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return t == "debug";
}

std::shared_ptr<TFileAppender> CreerJournalProgramme(const std::string& p_dossier, bool p_debug) {
  // Each missing folder of the path is made for the user only.
  for (size_t at = p_dossier.find('/', 1); ; at = p_dossier.find('/', at + 1)) {
    // For "/a/b/c" this makes "/a", "/a/b", then "/a/b/c": the search starts at 1 to skip the
    // leading slash, and npos at the end makes substr return the whole path.
    CreerDossierPrive(p_dossier.substr(0, at));
    if (at == std::string::npos) break;
  }
  auto appender = std::make_shared<TFileAppender>(p_dossier + "/log.txt", false);
  appender->f_tailleMax = kTailleMaxJournal;
  // The level takes effect in LogToAttachedAppenders and LogLevelEnabled; calling append directly
  // bypasses it.
  appender->setMinLogLevel(p_debug ? DEBUG_LEVEL : INFO_LEVEL);
  return appender;
}
