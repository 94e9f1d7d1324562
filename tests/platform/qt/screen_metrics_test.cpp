/*
 * Checks that the screen measurements are positive in both directions and agree with Qt's primary
 * screen.
 */
#include <gtest/gtest.h>

#include <QScreen>

#include "platform/qt/screen_metrics.h"
#include "qt_app.h"

TEST(ScreenMetrics, ArePositiveOnTheOffscreenScreen) {
  testApplication();
  for (bool horizontal : {true, false}) {
    EXPECT_GT(PixelsParPouceEcran(horizontal), 0) << horizontal;
    EXPECT_GT(ResolutionEcran(horizontal), 0) << horizontal;
    EXPECT_GT(TailleEcranMillimetres(horizontal), 0) << horizontal;
    EXPECT_GT(TaillePhysiqueEcran(horizontal), 0) << horizontal;
  }
  TRect r;
  GetScreenRect(r);
  EXPECT_EQ(r, Rect(0, 0, TaillePhysiqueEcran(true), TaillePhysiqueEcran(false)));
  // Qt gives the geometry in device-independent pixels. The comparison with it below, and the
  // scale factor of 1, are expected for a pixel ratio of 1.
  ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
  EXPECT_EQ(ResolutionEcran(true), QGuiApplication::primaryScreen()->geometry().width());
  EXPECT_EQ(GetDefaultWindowsScaleFactor(), 1.0f);
}
