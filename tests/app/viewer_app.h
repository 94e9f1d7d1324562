#pragma once
// The viewer as start-up builds it, for the window tests of this folder: one application
// object (offscreen), a fresh folder, registry and settings per test, the recording
// dialogs, and the start-up windows freed after each test.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/startup.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/qt/qt_screens.h"
#include "platform/registry.h"
#include "platform/screens.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace viewer_app {

class ViewerTestApplication : public ::testing::Environment {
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
  char name_[9] = "test_app";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

inline ViewerTestApplication* const kViewerTestApplication =
    static_cast<ViewerTestApplication*>(::testing::AddGlobalTestEnvironment(new ViewerTestApplication));

inline QApplication& viewerApplication() { return kViewerTestApplication->app(); }

class ViewerFixture : public ::testing::Test {
protected:
  void SetUp() override {
    viewerApplication();
    SetRegistryFileName(folder / "registry.xml");
    previousScreens_ = setScreenService(&screens_);
    chargerReglages();
  }
  void TearDown() override {
    LibererFenetres();
    DiscardTrimoraSoftware();
    setScreenService(previousScreens_);
    SetRegistryFileName("");
  }
  // The settings as the program loads them.
  void chargerReglages() {
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    TrimoraSoftware->f_isViewer = true;
    TrimoraSoftware->LoadConfiguration(kViewerRegistryPath);
  }
  // The start-up windows and the start-up routine, without an on-screen GL widget.
  void demarrer() {
    t_optionsDemarrage options;
    options.hoteOpenGL = false;
    DemarrerFenetres(options);
  }
  t_configRecord& config() { return TrimoraSoftware->Config(); }

  testsupport::TempFolder folder;
  testsupport::ScriptedDialogs dialogs;

private:
  QtScreens screens_;
  ScreenService* previousScreens_ = nullptr;
};

}  // namespace viewer_app
