#pragma once
// The application object of this program's window tests.

#include "support/qt_test_app.h"

namespace window_qt_app {

inline qt_test_app::TestApplication* const kWindowTestApplication = qt_test_app::Enregistrer("test_rules_window");

inline QApplication& windowApplication() { return kWindowTestApplication->app(); }

}  // namespace window_qt_app
