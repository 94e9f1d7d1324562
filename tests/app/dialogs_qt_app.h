#pragma once
// The application object of this program's window tests, and waiting on its event loop.

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include "support/qt_test_app.h"

namespace dialogs_qt_app {

inline qt_test_app::TestApplication* const kDialogsTestApplication = qt_test_app::Enregistrer("test_app");

inline QApplication& dialogsApplication() { return kDialogsTestApplication->app(); }

// Runs the action once the modal loop about to start is running.
inline void quandModal(std::function<void()> p_action) { QTimer::singleShot(0, std::move(p_action)); }

// Runs the event loop (deferred deletes included) until the condition holds or the deadline passes; the condition's value.
inline bool attendreQue(const std::function<bool()>& p_condition, int p_delaiMs) {
  QElapsedTimer montre;
  montre.start();
  while (!p_condition() && montre.elapsed() < p_delaiMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return p_condition();
}

}  // namespace dialogs_qt_app
