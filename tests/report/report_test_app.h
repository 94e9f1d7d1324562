#pragma once
// The report tests' application object: one per program, on the offscreen platform unless
// the environment names another, made by the first test that needs widgets.

#include <QApplication>
#include <cstdint>
#include <cstdlib>

#include "foundation/ke_decla.h"

class t_VoileSk;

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

// A fixed orthographic side view for the report's sail pictures, whatever the sail.
inline bool VueLateraleFixe(int32_t, t_VoileSk*, t_viewPoint& pv_vue) {
  pv_vue.modeProjection = MPOrtho;
  pv_vue.posOeil = {0, -50, 5};
  pv_vue.posVisee = {0, 0, 5};
  pv_vue.posHaut = {0, 0, 1};
  pv_vue.largeurChampOrtho = 30;
  return true;
}

}  // namespace report_test_app
