/*
 * Checks the starting state of the about and console windows, and how the about window closes and
 * opens its links. Each test calls dialogsApplication before building a window, since Qt widgets
 * need an application object. Closing is tested inside a modal loop through quandModal, while the
 * links are emitted directly and caught by a replaced f_ouvrirLien.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "app/FormAbout.h"
#include "app/FormConsole.h"
#include "app/dialogs_qt_app.h"

namespace FormAbout_test {

using dialogs_qt_app::dialogsApplication;
using dialogs_qt_app::quandModal;

}  // namespace FormAbout_test

using namespace FormAbout_test;

TEST(FormAbout, CaptionPicturesAndAnEmptyVersionLabel) {
  dialogsApplication();
  TFormTrmViewerAPropos d;
  EXPECT_EQ(d.windowTitle(), "About...");
  EXPECT_TRUE(d.LabelVersion->text().isEmpty());
  EXPECT_EQ(d.LabelSociete->text(), "Example Sail Software");
  EXPECT_EQ(d.ButtonClose->text(), "Close");
  // isHidden reports an explicit hide even though the window is never shown, where isVisible would
  // be false for both pictures.
  EXPECT_FALSE(d.ImageSplash->isHidden());
  EXPECT_TRUE(d.ImageSplashBrevix->isHidden());
  d.SetModeAgent(true);
  EXPECT_TRUE(d.ImageSplash->isHidden());
  EXPECT_FALSE(d.ImageSplashBrevix->isHidden());
}

TEST(FormAbout, CloseEnterAndEscapeCloseIt) {
  dialogsApplication();
  // Zero stands for a click on the button; the other values are sent as key presses.
  for (int touche : {0, int(Qt::Key_Return), int(Qt::Key_Escape)}) {
    TFormTrmViewerAPropos d;
    // The action must be registered before exec, which blocks until the window closes.
    quandModal([&] {
      if (touche == 0) {
        d.ButtonClose->click();
        return;
      }
      QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
      QApplication::sendEvent(&d, &appui);
    });
    d.exec();
    EXPECT_FALSE(d.isVisible()) << touche;
  }
}

TEST(FormAbout, LinksOpenTheWebSiteAndASupportMail) {
  dialogsApplication();
  TFormTrmViewerAPropos d;
  std::vector<std::string> ouverts;
  d.f_ouvrirLien = [&](const std::string& a) { ouverts.push_back(a); };
  emit d.LabelSiteWeb->linkActivated(QString::fromStdString(AdresseSiteWebViewer()));
  emit d.LabelEmail->linkActivated(QString::fromStdString(AdresseEmailSupportViewer()));
  EXPECT_EQ(ouverts, (std::vector<std::string>{"https://example.com", "mailto:support@example.com"}));
  EXPECT_NE(d.LabelEmail->text().indexOf("mailto:support@example.com"), -1);
}

TEST(FormConsole, AnEmptyMemoWindowNeverShown) {
  dialogsApplication();
  TFormConsole console;
  EXPECT_EQ(console.windowTitle(), "FormConsole");
  EXPECT_EQ(console.size(), QSize(725, 487));
  EXPECT_TRUE(console.MemoConsole->toPlainText().isEmpty());
  EXPECT_FALSE(console.isVisible());
}
