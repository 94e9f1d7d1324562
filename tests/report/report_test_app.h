#pragma once
// The report tests' application object: one per program, on the offscreen platform unless
// the environment names another, made by the first test that needs widgets.

#include <QApplication>
#include <cstdlib>

namespace report_test_app {

inline void Ensure() {
  static int argc = 1;
  static char nom[] = "test_report";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    new QApplication(argc, argv);
  }
}

}  // namespace report_test_app
