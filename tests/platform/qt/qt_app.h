#pragma once
// One application object for the widget tests of this program (offscreen platform),
// owned by a test environment: it goes when the tests end, after the windows that free
// themselves and the pending deletes, not among the exit handlers after Qt's own
// globals.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "platform/qt/qt_dialogs.h"

class QtTestApplication : public ::testing::Environment {
public:
  QApplication& app() {
    if (!app_) app_ = std::make_unique<QApplication>(argc_, argv_);
    return *app_;
  }
  void TearDown() override {
    if (!app_) return;
    FermerFenetresAvantSortie();
    app_.reset();
  }

private:
  int argc_ = 1;
  char name_[17] = "test_platform_qt";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

inline QtTestApplication* const kQtTestApplication =
    static_cast<QtTestApplication*>(::testing::AddGlobalTestEnvironment(new QtTestApplication));

inline QApplication& testApplication() { return kQtTestApplication->app(); }
