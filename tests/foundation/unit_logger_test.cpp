/*
 * Exercises logging from the text of a single line up to the threads that write it. Appenders put
 * formatted lines into a file, a counted shared logger passes platform warnings on to its
 * appenders, and a queueing writer flushes raw lines by hand or from its own thread. The clock,
 * the warning sink and the logger's use count belong to the whole process, so tests that touch
 * them must put them back. Expected file contents are spelled out to the byte, as the separator
 * plus lines ending in CR LF.
 */
#include <gtest/gtest.h>
#include <semaphore.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/Unit_Logger.h"
#include "platform/log_hook.h"
#include "support/temp_folder.h"

using testsupport::TempFolder;
namespace fs = std::filesystem;

namespace {

// Written ahead of the first line by each appender or writer object, not once per file, so a file
// shared by two appenders holds it twice.
const std::string kSep = std::string(73, '-') + "\r\n";

// Fixes the logger's clock for the life of the object.
class FixedClock {
public:
  // SetLoggerClock hands back the clock it replaces, so one call both installs and saves. The
  // lambda holds a copy of the moment and does not depend on the argument's lifetime.
  explicit FixedClock(TDateTime moment) : previous_(SetLoggerClock([moment] { return moment; })) {}
  ~FixedClock() { SetLoggerClock(previous_); }

private:
  TLoggerClock previous_;
};

// The date matters only to the day roll test, where it shows up as 20240307; log lines carry just
// the time of day.
TDateTime at(int h, int n, int s, int ms) { return EncodeDateTime(2024, 3, 7, h, n, s, ms); }

// Linux lists one entry here per thread of the process. The figure includes threads unrelated to
// the test, so callers compare it with a count taken beforehand.
int threadCount() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++n;
  return n;
}

}  // namespace

TEST(LoggerLine, FormatsTimeLevelSenderAndMessage) {
  EXPECT_EQ(FormatLogLine(at(9, 5, 3, 42), INFO_LEVEL, "Main", "Started"), "09:05:03.042--INFO -- <Main> Started");
  // An empty sender and message still leave the brackets and the blank after them.
  EXPECT_EQ(FormatLogLine(at(23, 59, 59, 999), FATAL_LEVEL, "", ""), "23:59:59.999--FATAL-- <> ");
  // Shorter words are padded to five characters, which keeps the senders aligned in the file.
  const std::pair<TLogLevel, const char*> words[] = {
      {DEBUG_LEVEL, "DEBUG"}, {INFO_LEVEL, "INFO "}, {WARN_LEVEL, "WARN "}, {ERROR_LEVEL, "ERROR"}, {FATAL_LEVEL, "FATAL"}};
  for (const auto& [level, word] : words) EXPECT_STREQ(LogLevelWord(level), word);
}

TEST(FileAppender, FirstAppendOfEachAppenderWritesTheSeparatorAndTheFileIsAppendedTo) {
  TempFolder folder;
  FixedClock clock(at(9, 5, 3, 42));
  std::string file = folder.write("log.txt", "earlier run\r\n");
  {
    TFileAppender first(file, false);
    first.append(INFO_LEVEL, "Main", "Started");
    // UTF-8 as it is; a byte that starts no character becomes U+FFFD.
    first.append(ERROR_LEVEL, "Main", "Caf\xC3\xA9 \xE2\x80\x9C\xFF\xE2\x80\x9D");
    // Made while the first appender is still alive on the same file. Its separator lands in the
    // middle because the first-line state belongs to the appender.
    TFileAppender second(file, false);
    second.append(WARN_LEVEL, "Other", "Here");
    EXPECT_FALSE(first.f_error);
    // Counts this appender's own lines, so the second appender's line is not included.
    EXPECT_EQ(first.f_count, 2);
  }
  EXPECT_EQ(TempFolder::read(file), "earlier run\r\n" + kSep +
                                        "09:05:03.042--INFO -- <Main> Started\r\n"
                                        "09:05:03.042--ERROR-- <Main> Caf\xC3\xA9 \xE2\x80\x9C\xEF\xBF\xBD\xE2\x80\x9D\r\n" +
                                        kSep + "09:05:03.042--WARN -- <Other> Here\r\n");
}

TEST(FileAppender, WritesEveryLevelWhateverTheStoredMinimum) {
  TempFolder folder;
  FixedClock clock(at(1, 2, 3, 4));
  TFileAppender appender(folder / "log.txt", false);
  EXPECT_EQ(appender.getMinLogLevel(), DEBUG_LEVEL);
  // append does not look at the minimum. The shared logger applies it when it picks appenders, as
  // the platform warning test shows.
  appender.setMinLogLevel(FATAL_LEVEL);
  EXPECT_EQ(appender.getMinLogLevel(), FATAL_LEVEL);
  appender.append(DEBUG_LEVEL, "S", "quiet");
  EXPECT_EQ(TempFolder::read(folder / "log.txt"), kSep + "01:02:03.004--DEBUG-- <S> quiet\r\n");
}

TEST(FileAppender, UnwritablePathSetsTheErrorFlagAndTheNextAppendTriesAgain) {
  TempFolder folder;
  FixedClock clock(at(1, 2, 3, 4));
  // The parent folder does not exist yet, so the file cannot be opened until create_directories
  // runs below.
  std::string file = folder / "missing/log.txt";
  TFileAppender appender(file, false);
  EXPECT_NO_THROW(appender.append(INFO_LEVEL, "S", "lost"));
  EXPECT_TRUE(appender.f_error);
  fs::create_directories(folder / "missing");
  appender.append(INFO_LEVEL, "S", "kept");
  // The separator went with the first, lost line.
  EXPECT_EQ(TempFolder::read(file), "01:02:03.004--INFO -- <S> kept\r\n");
  // A later success does not clear the flag: it tells that something was lost at some time, not
  // how the last append went.
  EXPECT_TRUE(appender.f_error);
}

TEST(FileAppender, DayRollPutsTodaysDateInTheName) {
  FixedClock clock(at(12, 0, 0, 0));
  // The last four characters are cut, then the date and the extension are added. For data.json
  // that leaves "data.", giving data._20240307.json; "ab" is shorter than four, so nothing is left
  // of it. A dot in a folder name is not taken for an extension.
  const std::pair<const char*, const char*> cases[] = {
      {"log.txt", "log_20240307.txt"},
      {"/var/prog/log.txt", "/var/prog/log_20240307.txt"},
      {"ab", "_20240307"},
      {"data.json", "data._20240307.json"},
      {"dir.x/abcdef", "dir.x/ab_20240307"},
  };
  for (const auto& [name, expected] : cases) {
    TFileAppender rolled(name, true);
    EXPECT_EQ(rolled.GetFileName(), expected) << name;
    EXPECT_EQ(rolled.f_writer->f_filelog, expected) << name;
    TFileAppender plain(name, false);
    EXPECT_EQ(plain.GetFileName(), name);
  }
}

TEST(SingletonLogger, OneSharedInstanceThatOutlivesAFirstRelease) {
  // A reference left over from another test would shift all the counts below, so stop here.
  ASSERT_EQ(TSingletonLogger::UseCount(), 0);
  TSingletonLogger* a = GetSingletonLogger();
  TSingletonLogger* b = GetSingletonLogger();
  EXPECT_EQ(a, b);
  EXPECT_EQ(TSingletonLogger::UseCount(), 2);

  TempFolder folder;
  auto appender = std::make_shared<TFileAppender>(folder / "log.txt", false);
  std::weak_ptr<TFileAppender> watch = appender;
  a->AddAppender(appender);
  // Adding the same appender again is ignored, so it would not get each line twice.
  a->AddAppender(appender);
  EXPECT_EQ(a->AppenderCount(), 1);
  appender.reset();

  // Any release empties the appender list, even while another holder keeps the instance alive.
  a->Free();
  EXPECT_EQ(TSingletonLogger::UseCount(), 1);
  EXPECT_EQ(b->AppenderCount(), 0);
  EXPECT_TRUE(watch.expired());  // the list held the last reference

  b->Free();
  EXPECT_EQ(TSingletonLogger::UseCount(), 0);
  TSingletonLogger* fresh = GetSingletonLogger();
  EXPECT_EQ(fresh->AppenderCount(), 0);
  fresh->Free();
}

TEST(SingletonLogger, PlatformWarningsReachTheAppendersThatAcceptThem) {
  TempFolder folder;
  FixedClock clock(at(8, 0, 0, 0));
  // Setting a sink returns the earlier one, which is put back at the end so that later tests do
  // not log through this connection.
  PlatformWarningSink previous = SetPlatformWarningSink(nullptr);
  ConnectPlatformWarningsToLogger();
  LogPlatformWarning("Registry", "before any logger");  // dropped

  TSingletonLogger* logger = GetSingletonLogger();
  auto all = std::make_shared<TFileAppender>(folder / "all.txt", false);
  auto severe = std::make_shared<TFileAppender>(folder / "severe.txt", false);
  // WARN ranks below ERROR, so the logger skips this appender. Its file is created by a first
  // write that never comes.
  severe->setMinLogLevel(ERROR_LEVEL);
  logger->AddAppender(all);
  logger->AddAppender(severe);
  LogPlatformWarning("Registry", "Cannot write registry.xml");
  logger->Free();
  SetPlatformWarningSink(previous);

  EXPECT_EQ(TempFolder::read(folder / "all.txt"), kSep + "08:00:00.000--WARN -- <Registry> Cannot write registry.xml\r\n");
  EXPECT_FALSE(fs::exists(folder / "severe.txt"));
}

TEST(ThreadFileWriter, FlushWithAnEmptyQueueLeavesNoFile) {
  TempFolder folder;
  TThreadFileWriter writer(folder / "w.txt");
  EXPECT_EQ(writer.f_capacity, 2000);
  writer.Flush();
  EXPECT_FALSE(fs::exists(folder / "w.txt"));
  // The separator is still owed to the first flush that has a line to write.
  EXPECT_TRUE(writer.f_first);
}

TEST(ThreadFileWriter, FlushWritesTheSeparatorOnceAndAtMostCountPlusOneLines) {
  TempFolder folder;
  std::string file = folder / "w.txt";
  TThreadFileWriter writer(file);
  for (const char* line : {"a", "b", "c"}) ASSERT_TRUE(writer.QueueLine(line));
  writer.Flush();  // f_count 0: one line
  EXPECT_EQ(TempFolder::read(file), kSep + "a\r\n");
  EXPECT_FALSE(writer.f_first);
  EXPECT_EQ(writer.QueuedLines(), 2);

  // Each line queued with true raises f_count by one. With b, c, d and e waiting and f_count at 2,
  // the flush takes b, c and d, sets f_count to 0 and leaves e.
  ASSERT_TRUE(writer.QueueLine("d", true));
  ASSERT_TRUE(writer.QueueLine("e", true));  // f_count 2: three lines
  writer.Flush();
  EXPECT_EQ(TempFolder::read(file), kSep + "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(writer.f_count, 0);
  EXPECT_EQ(writer.QueuedLines(), 1);
}

TEST(ThreadFileWriter, LinesStayQueuedWhileTheFileCannotBeOpened) {
  TempFolder folder;
  std::string file = folder / "later/w.txt";
  TThreadFileWriter writer(file);
  writer.QueueLine("x");
  writer.Flush();
  EXPECT_EQ(writer.QueuedLines(), 1);
  // Unlike the appender, the writer keeps its separator for the flush that succeeds.
  EXPECT_TRUE(writer.f_first);
  fs::create_directories(folder / "later");
  writer.Flush();
  EXPECT_EQ(TempFolder::read(file), kSep + "x\r\n");
}

TEST(ThreadFileWriter, QueueHoldsTwoThousandLines) {
  TempFolder folder;
  TThreadFileWriter writer(folder / "w.txt");
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(writer.QueueLine("l"));
  EXPECT_FALSE(writer.QueueLine("one too many"));
  EXPECT_EQ(writer.QueuedLines(), 2000);
}

TEST(ThreadFileWriter, WithoutTheNamedMutexTheFlushRunsUnlocked) {
  // Without O_CREAT, sem_open succeeds only if the semaphore already exists. The writer could then
  // find it too, and the unlocked case could not be tested.
  if (sem_t* existing = ::sem_open("/MyLogMutex", 0); existing != SEM_FAILED) {
    ::sem_close(existing);
    GTEST_SKIP() << "another program made MyLogMutex on this machine";
  }
  TempFolder folder;
  TThreadFileWriter writer(folder / "w.txt");
  EXPECT_EQ(writer.f_mutex, nullptr);
  writer.QueueLine("free");
  writer.Flush();
  EXPECT_EQ(TempFolder::read(folder / "w.txt"), kSep + "free\r\n");
}

TEST(ThreadFileWriter, LoopFlushesOnItsOwnAfterTheCountdown) {
  TempFolder folder;
  std::string file = folder / "w.txt";
  TThreadFileWriter writer(file, std::chrono::milliseconds(1));
  writer.QueueLine("by the loop");
  // Polls for up to 10 seconds but stops as soon as the queue is empty, so a slow machine does not
  // fail the test.
  for (int i = 0; i < 1000 && writer.QueuedLines() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(writer.QueuedLines(), 0);
  EXPECT_EQ(TempFolder::read(file), kSep + "by the loop\r\n");
}

TEST(ThreadFileWriter, ReleasingTheLastAppenderStopsAndJoinsItsThread) {
  TempFolder folder;
  int before = threadCount();
  TSingletonLogger* logger = GetSingletonLogger();
  // The temporary pointer leaves the logger's list as the sole owner, so Free below destroys the
  // appender and its thread.
  logger->AddAppender(std::make_shared<TFileAppender>(folder / "log.txt", false));
  EXPECT_EQ(threadCount(), before + 1);

  logger->Free();  // drops the only reference
  EXPECT_EQ(threadCount(), before);

  // The stop does not wait for the end of a pass.
  auto start = std::chrono::steady_clock::now();
  { TThreadFileWriter slow(folder / "w.txt", std::chrono::hours(1)); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(threadCount(), before);
}
