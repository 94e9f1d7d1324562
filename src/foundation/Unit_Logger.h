#pragma once
// The process-wide logger: one shared TSingletonLogger to which appenders are attached.
// The one appender kind writes formatted lines to a text file (UTF-8, the system's text
// encoding here; CR LF; appended to, never truncated) and owns a slow background writer
// that drains a queue of finished lines into the same file.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "foundation/date_time.h"

struct t_semaphoreNomme;  // platform/os_files.h

enum TLogLevel { DEBUG_LEVEL, INFO_LEVEL, WARN_LEVEL, ERROR_LEVEL, FATAL_LEVEL };

// The five-character word of a level: "DEBUG", "INFO ", "WARN ", "ERROR", "FATAL".
const char* LogLevelWord(TLogLevel p_level);

// "hh:mm:ss.zzz--<level word>-- <<sender>> <message>", time of day of p_moment.
std::string FormatLogLine(TDateTime p_moment, TLogLevel p_level, const std::string& p_sender,
                          const std::string& p_log);

// The separator line that starts a run of output: 73 "-".
const std::string& LogSeparatorLine();

// The clock the logger reads (time of lines, date of the day roll). Tests install a
// fixed one; an empty function restores the system clock. Returns the previous clock.
using TLoggerClock = std::function<TDateTime()>;
TLoggerClock SetLoggerClock(TLoggerClock p_clock);

// An output channel of the logger; it lives as long as a reference to it is held.
class IAppender {
public:
  virtual ~IAppender() = default;
  virtual TLogLevel getMinLogLevel() = 0;
  virtual void setMinLogLevel(TLogLevel p_level) = 0;
  virtual void append(TLogLevel p_LogLevel, const std::string& p_sender, const std::string& p_log) = 0;
};

// The shared logger. Create hands out the one instance and counts its holders; every
// Free drops the appenders, and the last one frees the instance.
class TSingletonLogger {
public:
  static TSingletonLogger* Create();
  void Free();

  // Attaches the appender once (compared by identity).
  void AddAppender(const std::shared_ptr<IAppender>& p_appender);
  int32_t AppenderCount() const;

  // Holders of the shared instance (0: there is none).
  static int32_t UseCount();

private:
  friend void LogToAttachedAppenders(TLogLevel, const std::string&, const std::string&);
  friend bool LogLevelEnabled(TLogLevel);
  TSingletonLogger() = default;
  ~TSingletonLogger() = default;

  // Absent until the first AddAppender.
  std::unique_ptr<std::vector<std::shared_ptr<IAppender>>> f_appenders;
};

// The shared instance, its holders raised by one.
TSingletonLogger* GetSingletonLogger();

// Hands a line to every appender of the shared instance whose minimum level allows it;
// nothing when there is no instance. Safe from any thread.
void LogToAttachedAppenders(TLogLevel p_level, const std::string& p_sender, const std::string& p_log);

// Whether some appender of the shared instance takes lines of that level, so that costly
// lines are built only when read.
bool LogLevelEnabled(TLogLevel p_level);

// Routes the platform layer's warnings to the attached appenders at WARN_LEVEL.
void ConnectPlatformWarningsToLogger();

// The background writer of a file appender. Every pass (100 ms) lowers a countdown;
// below zero it flushes under the named mutex "MyLogMutex" and starts again from 200,
// so a flush comes every 201st pass. The thread stops and is joined on destruction.
class TThreadFileWriter {
public:
  static constexpr int32_t kCapacity = 2000;
  static constexpr int32_t kPassesBeforeWrite = 200;
  static constexpr std::chrono::milliseconds kPeriod{100};

  // p_period other than kPeriod is for tests that run the loop quickly.
  explicit TThreadFileWriter(const std::string& p_file_name,
                             std::chrono::milliseconds p_period = kPeriod);
  ~TThreadFileWriter();
  TThreadFileWriter(const TThreadFileWriter&) = delete;
  TThreadFileWriter& operator=(const TThreadFileWriter&) = delete;

  // Queues a finished line (test hook: nothing in the program queues lines); false when
  // the queue is full. With p_announce, f_count is raised too.
  bool QueueLine(const std::string& p_line, bool p_announce = false);
  int32_t QueuedLines() const;

  // One flush as the loop does it: under "MyLogMutex" when it could be opened.
  void Flush();

  // Fields below f_mutex are guarded by f_lock once the thread runs.
  int32_t f_capacity = kCapacity;
  t_semaphoreNomme* f_mutex = nullptr;  // nullptr: no other process made the mutex, no exclusion
  bool f_finie = false;
  bool f_first = true;
  std::string f_filelog;
  int32_t f_count = 0;
  int32_t f_countdownBeforeWrite = kPassesBeforeWrite;

private:
  void Execute(std::stop_token p_stop);
  bool waitNamedMutex(std::stop_token p_stop);
  void flushQueue();

  mutable std::mutex f_lock;
  std::deque<std::string> f_list_message_for_treatment;
  std::chrono::milliseconds f_period;
  std::condition_variable_any f_wake;
  std::jthread f_thread;  // last: starts once everything above is set
};

// Writes each line straight to its file on the caller's thread, opening and closing the
// file every time. Failures set f_error and are otherwise dropped.
class TFileAppender : public IAppender {
public:
  TFileAppender(const std::string& p_file, bool p_day_roll);
  ~TFileAppender() override;

  // f_file, or with the day roll f_file less its last four characters, "_", today's
  // date "yyyyMMdd" and the extension of f_file.
  std::string GetFileName() const;

  TLogLevel getMinLogLevel() override { return f_level; }
  void setMinLogLevel(TLogLevel p_level) override { f_level = p_level; }
  // Every level is written; f_level is only stored.
  void append(TLogLevel p_LogLevel, const std::string& p_sender, const std::string& p_log) override;

  int32_t f_count = 0;
  std::string f_file;
  bool f_day_roll = false;
  TLogLevel f_level = DEBUG_LEVEL;
  bool f_error = false;
  // Size at which the file is moved aside to its name + ".1" (replacing an older one)
  // before the next line; 0: it grows without limit.
  int64_t f_tailleMax = 0;
  std::unique_ptr<TThreadFileWriter> f_writer;
};

// The program's log: "log.txt" in p_dossier (created, readable by the user only), moved
// aside at kTailleMaxJournal with one old file kept; DEBUG lines only with p_debug.
// The caller attaches it.
inline constexpr int64_t kTailleMaxJournal = 5 * 1024 * 1024;
std::shared_ptr<TFileAppender> CreerJournalProgramme(const std::string& p_dossier, bool p_debug);

// Whether the environment asks for DEBUG lines: TRIMORA_LOG=debug (any case).
bool JournalDebugDemande();
