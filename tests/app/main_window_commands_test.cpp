// The main window's commands as a user reaches them, clicked on their toolbar buttons:
// the clipboard copy keeps the window as it is.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/UnitTrimoraProjectViewer.h"
#include "support/project_fixture.h"
#include "viewer_app.h"

namespace main_window_commands_test {

class CommandesFenetre : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    demarrer();
    fenetre().TimerFileLoading->stop();
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  // The toolbar button of the action, clicked with the mouse.
  void cliquer(QAction* p_action) {
    QWidget* bouton = nullptr;
    for (QToolBar* b : fenetre().findChildren<QToolBar*>())
      if (QWidget* w = b->widgetForAction(p_action)) bouton = w;
    ASSERT_NE(bouton, nullptr) << p_action->objectName().toStdString();
    ASSERT_TRUE(bouton->isVisible()) << p_action->objectName().toStdString();
    QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->rect().center());
  }
};

TEST_F(CommandesFenetre, CopyToClipboardKeepsTheWindowAsItIs) {
  const std::string exemple = folder / "sample.trj";
  ASSERT_TRUE(testsupport::WriteSampleProject(exemple));
  TFormTrimoraProjectViewer& f = fenetre();
  // Wide enough for every toolbar button (the offscreen screen is smaller).
  f.show();
  dialogs_qt_app::attendreQue([] { return false; }, 100);
  f.showNormal();
  f.setGeometry(0, 30, 1600, 900);
  dialogs_qt_app::attendreQue([] { return false; }, 100);
  const QRect geometrie = f.geometry();
  ASSERT_EQ(f.OuvrirProjet(exemple, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true),
            t_documentProjet::kOuvertureOk);
  const WId avant = f.winId();
  const Qt::WindowFlags drapeaux = f.windowFlags();
  QGuiApplication::clipboard()->clear();
  cliquer(f.TBXItemCopyToClipboard);
  dialogs_qt_app::attendreQue([] { return false; }, 100);
  // The same native window (re-created, it would lose a maximised state), its place and flags.
  EXPECT_EQ(f.winId(), avant);
  EXPECT_EQ(f.geometry(), geometrie);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowFlags(), drapeaux);
  const QImage image = QGuiApplication::clipboard()->image();
  EXPECT_FALSE(image.isNull());
  f.hide();
}

}  // namespace main_window_commands_test
