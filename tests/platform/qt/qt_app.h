#pragma once
// The application object of this program's widget tests; open windows are closed before it goes.

#include "platform/qt/qt_dialogs.h"
#include "support/qt_test_app.h"

inline qt_test_app::TestApplication* const kQtTestApplication =
    qt_test_app::Enregistrer("test_platform_qt", [] { FermerFenetresAvantSortie(); });

inline QApplication& testApplication() { return kQtTestApplication->app(); }
