#pragma once
// One application object for the widget tests of this program (offscreen platform).

#include <QApplication>

inline QApplication& testApplication() {
  static int argc = 1;
  static char name[] = "test_platform_qt";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}
