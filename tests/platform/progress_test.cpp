/*
 * Checks the progress window interface without a screen. A ScopedProgressService sends
 * OpenProgressWindow to a RecordingProgress while it lives, and the recorder logs every call with
 * the number of its window. The recorder is declared before the scope, so it outlives it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/progress.h"

namespace progress_test {

using Kind = RecordingProgress::Kind;

namespace {

// Reduces the log to the kinds of call, so that their order can be compared in one step.
std::vector<Kind> Kinds(const RecordingProgress& p_recorder) {
  std::vector<Kind> res;
  for (const auto& e : p_recorder.entries()) res.push_back(e.kind);
  return res;
}

}  // namespace

TEST(Progress, RecordsWhatEachWindowIsToldInOrder) {
  RecordingProgress recorder;
  ScopedProgressService service(recorder);
  {
    auto w = OpenProgressWindow();
    w->initialize(0, 9, 10, "Working...");
    w->setPosition(3);
    w->setTextInfo("30% done");
    w->close();
  }
  // The first window was freed at the end of its block, so its Free entry comes before this Open.
  auto second = OpenProgressWindow();
  second->setPosition(1);
  EXPECT_EQ(Kinds(recorder), (std::vector<Kind>{Kind::Open, Kind::Initialize, Kind::Position, Kind::Text, Kind::Close,
                                                Kind::Free, Kind::Open, Kind::Position}));
  const auto& e = recorder.entries();
  EXPECT_EQ(e[1].min, 0);
  EXPECT_EQ(e[1].max, 9);
  EXPECT_EQ(e[1].step, 10);
  EXPECT_EQ(recorder.titles(), std::vector<std::string>{"Working..."});
  EXPECT_EQ(recorder.texts(), std::vector<std::string>{"30% done"});
  EXPECT_EQ(recorder.positions(), (std::vector<int32_t>{3, 1}));
  // Windows are numbered from 0 in the order they open; entry 5 is the Free of the first.
  EXPECT_EQ(e[5].window, 0);
  EXPECT_EQ(e.back().window, 1);
}

TEST(Progress, WithoutAServiceWindowsShowNothing) {
  RecordingProgress recorder;
  {
    ScopedProgressService service(recorder);
  }
  // The scope has ended, so this window must accept calls and record nothing.
  auto w = OpenProgressWindow();
  w->initialize(0, 1, 1, "Silent");
  w->setTextInfo("0% done");
  w->close();
  EXPECT_TRUE(recorder.entries().empty());
}

TEST(Progress, GuardClosesOnceEvenWhenTheWorkThrows) {
  RecordingProgress recorder;
  ScopedProgressService service(recorder);
  try {
    ProgressWindowGuard w(OpenProgressWindow());
    w->initialize(0, 1, 1, "Failing");
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  {
    ProgressWindowGuard w(OpenProgressWindow());
    // The guard's destructor runs after this explicit close, yet two windows give only two Close
    // entries.
    w.close();
  }
  EXPECT_EQ(recorder.count(Kind::Close), 2);
  EXPECT_EQ(recorder.count(Kind::Free), 2);
}

}  // namespace progress_test
