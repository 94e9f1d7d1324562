/*
 * Checks a splash window that is created on the heap and ends its own life. One test reads its
 * size, flags and timer and switches its picture to agent mode; the others hold it through a
 * QPointer, which turns null on destruction, and wait for that after the timer fires or after
 * CloseSplash.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "app/FormSplash.h"
#include "app/dialogs_qt_app.h"

namespace FormSplash_test {

using dialogs_qt_app::attendreQue;
using dialogs_qt_app::dialogsApplication;

}  // namespace FormSplash_test

using namespace FormSplash_test;

TEST(FormSplash, BorderlessOnTopWithATwoSecondTimerRunning) {
  dialogsApplication();
  auto* splash = new TFormSplashTrmViewer();
  EXPECT_EQ(splash->size(), QSize(400, 134));
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(splash->TimerClose->interval(), 2000);
  EXPECT_TRUE(splash->TimerClose->isActive());
  EXPECT_FALSE(splash->ImageSplash->isHidden());
  EXPECT_TRUE(splash->ImageSplashBrevix->isHidden());
  splash->SetModeAgent(true);
  EXPECT_TRUE(splash->ImageSplash->isHidden());
  EXPECT_FALSE(splash->ImageSplashBrevix->isHidden());
  // Never shown or closed here, so the window is freed by hand.
  delete splash;
}

TEST(FormSplash, ClosesAndFreesItselfWhenItsTimerFires) {
  dialogsApplication();
  QPointer<TFormSplashTrmViewer> splash = new TFormSplashTrmViewer();
  int repeints = 0;
  splash->OnFermeture = [&] { ++repeints; };
  splash->show();
  // Still there well before its 2000 ms.
  EXPECT_FALSE(attendreQue([&] { return splash.isNull(); }, 50));
  // The same timer shortened, so that the test does not wait two seconds.
  splash->TimerClose->setInterval(20);
  // Counts again from 20 ms; the 2000 below is only the longest wait.
  splash->TimerClose->start();
  EXPECT_TRUE(attendreQue([&] { return splash.isNull(); }, 2000));
  EXPECT_EQ(repeints, 1);
}

TEST(FormSplash, CloseSplashStopsTheTimerAndIsCentredOnTheMainWindow) {
  dialogsApplication();
  QWidget principale;
  principale.setGeometry(100, 80, 932, 510);
  QPointer<TFormSplashTrmViewer> splash = new TFormSplashTrmViewer(&principale);
  splash->Centrer();
  const QRect cadre = principale.frameGeometry();
  // With a frame equal to the geometry set above, this is 100 + (932 - 400) / 2 = 366 and 80 +
  // (510 - 134) / 2 = 268.
  EXPECT_EQ(splash->pos(), QPoint(cadre.left() + (cadre.width() - 400) / 2, cadre.top() + (cadre.height() - 134) / 2));
  splash->CloseSplash();
  EXPECT_TRUE(attendreQue([&] { return splash.isNull(); }, 1000));
}
