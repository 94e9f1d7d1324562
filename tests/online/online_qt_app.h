#pragma once
// The application object of this program's window tests.

#include "support/qt_test_app.h"

namespace online_qt_app {

inline qt_test_app::TestApplication* const kOnlineTestApplication = qt_test_app::Enregistrer("test_online");

inline QApplication& onlineApplication() { return kOnlineTestApplication->app(); }

}  // namespace online_qt_app
