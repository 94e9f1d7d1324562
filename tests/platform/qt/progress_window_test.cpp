/*
 * Checks the Qt progress window alone, then through the service that opens it for a computation.
 * The window tests cover its layout, its texts and the range of its position. The service test
 * counts the windows on screen and in memory, so that one left behind after a normal end or an
 * exception shows up.
 */
#include <gtest/gtest.h>

#include "qt_app.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <stdexcept>

#include "platform/progress.h"
#include "platform/qt/form_work_progress_status.h"

namespace progress_window_test {

// The progress windows on screen.
std::vector<TFormWorkProgressStatus*> visibles() {
  std::vector<TFormWorkProgressStatus*> r;
  // Qt lists every window of the program, so the cast picks out the progress windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<TFormWorkProgressStatus*>(w); f && f->isVisible()) r.push_back(f);
  return r;
}

// Counts hidden windows as well, which tells a window that was deleted from one that was only
// hidden.
int32_t existants() {
  int32_t n = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) n += dynamic_cast<TFormWorkProgressStatus*>(w) ? 1 : 0;
  return n;
}

}  // namespace progress_window_test

using namespace progress_window_test;

TEST(ProgressWindow, LayoutAndInitialisation) {
  testApplication();
  TFormWorkProgressStatus f;
  EXPECT_EQ(f.width(), 501);
  EXPECT_EQ(f.height(), 91);
  EXPECT_EQ(f.ProgressBar->width(), 473);
  EXPECT_EQ(f.textInfo(), "--");
  EXPECT_FALSE(f.ShowRemainingTime());
  EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
  f.initialize(0, 10, 1, "Generate report. Please wait...");
  EXPECT_EQ(f.windowTitle().toStdString(), "Generate report. Please wait...");
  EXPECT_EQ(f.position(), 0);
  EXPECT_EQ(f.min(), 0);
  EXPECT_EQ(f.max(), 10);
  EXPECT_EQ(f.step(), 1);
}

TEST(ProgressWindow, PositionsOutsideTheRangeAreIgnored) {
  testApplication();
  TFormWorkProgressStatus f;
  f.initialize(2, 10, 1, "t");
  struct Cas {
    int32_t valeur, attendu;
  };
  // The cases build on each other in one window with the range 2 to 10. A value outside is
  // ignored, not moved to the nearest end: after 5, both 1 and 11 leave 5, and after 10, -100
  // leaves 10. Both ends are allowed.
  for (const Cas& c : {Cas{5, 5}, {1, 5}, {11, 5}, {2, 2}, {10, 10}, {-100, 10}}) {
    f.setPosition(c.valeur);
    EXPECT_EQ(f.position(), c.attendu) << c.valeur;
  }
  // Initialising again puts the position back to 0. With the range 0 to 0, no other value is
  // accepted.
  f.initialize(0, 0, 1, "t");
  f.setPosition(1);
  EXPECT_EQ(f.position(), 0);
  f.setPosition(-1);
  EXPECT_EQ(f.position(), 0);
  f.setPositionTextAndUpdate(0, "10 % / Page Panel layout");
  EXPECT_EQ(f.textInfo(), "10 % / Page Panel layout");
  EXPECT_EQ(f.position(), 0);
}

TEST(ProgressWindow, TheQtServiceShowsOneWindowPerComputationAndRemovesIt) {
  testApplication();
  QtProgress service;
  ScopedProgressService installe(service);
  // Windows that exist already are counted first, so the later checks do not depend on what other
  // tests left.
  const int32_t avant = existants();
  {
    ProgressWindowGuard fenetre(OpenProgressWindow());
    fenetre->initialize(0, 4, 1, "Principal curvature computation is in progress. Please wait...");
    // Must hold before the first element is taken below.
    ASSERT_EQ(visibles().size(), 1u);
    TFormWorkProgressStatus* f = visibles()[0];
    EXPECT_EQ(f->windowTitle().toStdString(), "Principal curvature computation is in progress. Please wait...");
    for (int32_t i = 0; i <= 4; ++i) fenetre->setPosition(i);
    fenetre->setTextInfo("half");
    EXPECT_EQ(f->position(), f->max());
    EXPECT_EQ(f->textInfo(), "half");
  }
  // The guard has gone out of scope, and with it the window.
  EXPECT_TRUE(visibles().empty());
  EXPECT_EQ(existants(), avant);
  // A computation that throws leaves no window either.
  try {
    ProgressWindowGuard fenetre(OpenProgressWindow());
    fenetre->initialize(0, 4, 1, "t");
    // Leaves the block without a call to close, so only the guard's destructor can remove the
    // window.
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(visibles().empty());
  EXPECT_EQ(existants(), avant);
}
