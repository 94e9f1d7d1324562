#pragma once
// The application object of this program's window tests (offscreen platform), made once and
// kept to the end like the windows the tests leave to it.

#include <QApplication>

namespace measure_qt_app {

inline void Application() {
  static int argc = 1;
  static char nom[] = "test_measure";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

}  // namespace measure_qt_app
