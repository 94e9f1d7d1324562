#pragma once
// The application object (offscreen platform) for the window tests of this program, owned
// by a test environment so that it goes after the windows. An application object already
// made by another test of the program is used as it is.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

namespace dialogs_qt_app {

class DialogsTestApplication : public ::testing::Environment {
public:
  QApplication& app() {
    if (auto* existante = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existante;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app_ = std::make_unique<QApplication>(argc_, argv_);
    return *app_;
  }
  void TearDown() override { app_.reset(); }

private:
  int argc_ = 1;
  char name_[9] = "test_app";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

inline DialogsTestApplication* const kDialogsTestApplication =
    static_cast<DialogsTestApplication*>(::testing::AddGlobalTestEnvironment(new DialogsTestApplication));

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
