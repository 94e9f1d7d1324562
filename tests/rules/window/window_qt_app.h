#pragma once
// One application object (offscreen platform) for the window tests of this program, owned
// by a test environment so that it goes after the windows, not among the exit handlers.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

namespace window_qt_app {

class WindowTestApplication : public ::testing::Environment {
public:
  QApplication& app() {
    if (!app_) {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
      app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    return *app_;
  }
  void TearDown() override { app_.reset(); }

private:
  int argc_ = 1;
  char name_[18] = "test_rules_window";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

inline WindowTestApplication* const kWindowTestApplication =
    static_cast<WindowTestApplication*>(::testing::AddGlobalTestEnvironment(new WindowTestApplication));

inline QApplication& windowApplication() { return kWindowTestApplication->app(); }

}  // namespace window_qt_app
