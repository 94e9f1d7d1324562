#pragma once
// The viewer as start-up builds it, for the window tests of this folder: the application
// object (offscreen), a fresh folder, registry and settings per test, the recording
// dialogs, and the start-up windows freed after each test.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "app/startup.h"
#include "app/viewer_windows.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "online/window/UnitTrimoraViewerOnline.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/qt/qt_screens.h"
#include "platform/registry.h"
#include "platform/screens.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

#include "dialogs_qt_app.h"

namespace viewer_app {

// The application object of this folder's window tests.
inline QApplication& viewerApplication() { return dialogs_qt_app::dialogsApplication(); }

// The program's picture decoder while the object lives: a project's picture reads as the
// program reads it (the tests' default decodes none).
class t_imagesProgramme {
public:
  t_imagesProgramme() : f_avant(setImageDecoder(&f_images)) {}
  ~t_imagesProgramme() { setImageDecoder(f_avant); }
  t_imagesProgramme(const t_imagesProgramme&) = delete;
  t_imagesProgramme& operator=(const t_imagesProgramme&) = delete;

private:
  QtImageDecoder f_images;
  ImageDecoderService* f_avant;
};

class ViewerFixture : public ::testing::Test {
protected:
  void SetUp() override {
    viewerApplication();
    // Nothing reaches the network: a site address that is not https is never requested.
    t_transportViewerOnline online;
    online.AdresseSite = "http://127.0.0.1:9/";
    DefinirTransportViewerOnline(online);
    // Desktop files go to the test's folder.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder / "xdg-data"));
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
