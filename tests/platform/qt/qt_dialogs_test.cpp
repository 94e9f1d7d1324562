/*
 * Checks dialogs built from Qt widgets. The layout tests construct a dialog and read its geometry
 * without running it, while the service tests let a modal call block and answer it from inside its
 * own event loop. For those, surProchaineFenetreModale has to be called before the modal call,
 * because the queued action is what closes the window. Expected positions are computed from the
 * character size the dialog itself reports, so they don't depend on one particular font.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/qt_dialogs.h"
#include "qt_app.h"

namespace {

// Runs the action on the next modal window once the event loop shows it.
void surProchaineFenetreModale(std::function<void(QWidget*)> action) {
  // A zero timer fires only once an event loop runs, here that of the modal call made after this
  // function has returned. The action is captured by copy because the parameter is gone by then.
  QTimer::singleShot(0, [action] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    action(w);
  });
}

}  // namespace

TEST(QtDialogs, AverageCharacterSizeIsTheLettersExtentOverFiftyTwo) {
  testApplication();
  QFontMetrics metrics(QApplication::font());
  QSize c = TailleMoyenneCaractere(metrics);
  // The string holds 26 capitals and 26 small letters. The division is between integers, so the
  // mean width is rounded down.
  EXPECT_EQ(c.width(), metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52);
  EXPECT_EQ(c.height(), metrics.height());
  EXPECT_GT(c.width(), 0);
}

TEST(QtDialogs, TextQueryIsLaidOutFromTheCharacterSize) {
  testApplication();
  t_DemandeSaisie request;
  request.caption = "Filter";
  request.prompt = "Enter the filter (you can use ? and *)";
  request.largeur = 180;
  TDialogueSaisie dialog(request, "*.trj");
  const int cx = dialog.Caractere().width(), cy = dialog.Caractere().height();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Filter"));
  // The request left avecListe at its default, so there is no combo box and Liste() gives null.
  EXPECT_EQ(dialog.Liste(), nullptr);
  EXPECT_EQ(dialog.Edit()->text(), QStringLiteral("*.trj"));
  EXPECT_EQ(dialog.Edit()->maxLength(), 255);
  EXPECT_EQ(dialog.width(), UnitesX(180, cx));
  EXPECT_EQ(dialog.Prompt()->pos(), QPoint(UnitesX(8, cx), UnitesY(8, cy)));
  // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below it. The
  // gaps 5, 15 and 13 are plain pixels, whereas the other distances scale with the character size.
  EXPECT_EQ(dialog.Edit()->y(), dialog.Prompt()->geometry().bottom() + 1 + 5);
  // 164 is the dialog width of 180 less a margin of 8 on both sides.
  EXPECT_EQ(dialog.Edit()->width(), UnitesX(164, cx));
  EXPECT_EQ(dialog.Ok()->geometry(), QRect(UnitesX(38, cx), dialog.Edit()->geometry().bottom() + 1 + 15,
                                           UnitesX(50, cx), UnitesY(14, cy)));
  // 92 is the left of the OK button, 38, plus its width, 50, plus a gap of 4, all in horizontal
  // units.
  EXPECT_EQ(dialog.Annuler()->x(), UnitesX(92, cx));
  EXPECT_EQ(dialog.height(), dialog.Ok()->geometry().bottom() + 1 + 13);
  EXPECT_TRUE(dialog.Ok()->isDefault());
}

TEST(QtDialogs, ChoosingInTheListRunsTheHandlerOnTheEditBox) {
  testApplication();
  t_DemandeSaisie request;
  request.prompt = "Name";
  request.largeur = 200;
  request.avecListe = true;
  request.valeurs = {"B", "C"};
  // An empty edit box takes the chosen entry as it is; otherwise the entry is appended after a
  // semicolon.
  request.surChoix = [](t_champTexte& edit, t_champTexte& liste) {
    edit.SetText(edit.Text().empty() ? liste.Text() : edit.Text() + ";" + liste.Text());
  };
  TDialogueSaisie dialog(request, "A");
  ASSERT_NE(dialog.Liste(), nullptr);
  EXPECT_EQ(dialog.Liste()->count(), 2);
  EXPECT_EQ(dialog.Liste()->geometry().topLeft(), dialog.Edit()->geometry().topLeft());
  // The edit box lies over the combo box but is narrower by the width of a scroll bar, which
  // leaves the right end of the combo box uncovered.
  EXPECT_EQ(dialog.Edit()->width(), dialog.Liste()->width() - dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // Emitting the signal stands for a choice made by the user. The test never sets the current
  // index, so the text given to the handler has to follow the index carried by the signal: 0 is
  // "B" and 1 is "C".
  emit dialog.Liste()->activated(0);
  EXPECT_EQ(dialog.Texte(), "A;B");
  dialog.Edit()->clear();
  emit dialog.Liste()->activated(1);
  EXPECT_EQ(dialog.Texte(), "C");
}

TEST(QtDialogs, CustomButtonsTakeCaptionsWidthsAndDefaultInCreationOrder) {
  testApplication();
  t_DemandeDialogue request;
  request.message = "Open file or import file?";
  request.type = mtConfirmation;
  request.buttons = mbYesNoCancel;
  request.defaultResult = mrNo;
  request.buttonCaptions = {"Open", "Import"};
  request.buttonWidths = {0, 160};
  TDialogueBoutons dialog(request);
  const auto& b = dialog.Boutons();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0]->text(), QStringLiteral("Open"));
  EXPECT_EQ(b[1]->text(), QStringLiteral("Import"));
  EXPECT_EQ(b[2]->text(), QStringLiteral("Cancel"));  // no caption left: not visited
  EXPECT_EQ(b[1]->width(), 160);
  EXPECT_EQ(b[1]->x(), b[0]->x() + b[0]->width() + 10);
  // The default is chosen by result: mrNo belongs to the second button, whatever caption it now
  // carries.
  EXPECT_TRUE(b[1]->isDefault());
  EXPECT_FALSE(b[0]->isDefault());
  // The left margin has to be there on the right as well. This is a lower bound, since the message
  // text can ask for more width than the buttons.
  EXPECT_GE(dialog.width(), b[1]->x() + b[1]->width() + b[0]->x());
  // The request gave no caption, so the title comes from the type, mtConfirmation.
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirm"));

  t_DemandeDialogue wide = request;
  wide.caption = "Project";
  wide.buttonWidths = {400, 400, 400};
  wide.buttonCaptions = {"Add project", "Replace", "Cancel"};
  TDialogueBoutons grown(wide);
  EXPECT_EQ(grown.windowTitle(), QStringLiteral("Project"));
  // Three buttons of 400 with gaps of 10 take 1220 pixels. Here the buttons alone decide the
  // width: those 1220 plus the same margin on both sides.
  EXPECT_EQ(grown.width(), grown.Boutons()[2]->x() + 400 + grown.Boutons()[0]->x());
}

TEST(QtDialogs, ServiceReturnsTheResultOfTheButtonPressed) {
  testApplication();
  QtDialogs service;
  t_DemandeDialogue request;
  request.message = "Add elements to current project or replace the current project?";
  request.type = mtConfirmation;
  request.buttons = mbYesNo;
  request.buttonCaptions = {"Add elements", "Replace"};
  surProchaineFenetreModale([](QWidget* w) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Replace")) b->click();
  });
  // The result depends on the button's role, not on its text. "Replace" is the second caption and
  // so sits on the No button.
  EXPECT_EQ(service.messageDlg(request), mrNo);

  t_DemandeSaisie query;
  query.prompt = "Enter the new company name";
  std::string value = "Old";
  surProchaineFenetreModale([](QWidget* w) {
    auto* d = static_cast<TDialogueSaisie*>(w);
    d->Edit()->setText(QStringLiteral("New \u00e9"));
    d->Ok()->click();
  });
  EXPECT_TRUE(service.saisirTexte(query, value));
  // The text comes back as UTF-8: U+00E9 typed in the edit box becomes the two bytes C3 A9.
  EXPECT_EQ(value, "New \xC3\xA9");
  surProchaineFenetreModale([](QWidget* w) { static_cast<TDialogueSaisie*>(w)->Annuler()->click(); });
  // After Cancel the value must still be the one accepted in the previous call.
  EXPECT_FALSE(service.saisirTexte(query, value));
  EXPECT_EQ(value, "New \xC3\xA9");
}

TEST(QtDialogs, TemporaryMessageHeightCountsTheLineBreaks) {
  testApplication();
  TFormeMessageTemporaire form("Trimora software shutdown process", "Saving software settings...\r\nPlease wait");
  const int cx = form.Caractere().width(), cy = form.Caractere().height();
  EXPECT_EQ(form.font().bold(), true);
  EXPECT_EQ(form.font().pointSize(), 10);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::Tool));
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  // The text has one line break, the pair \r\n counting once, so the height is 10 * 1 + 23 = 33
  // vertical units.
  EXPECT_EQ(form.height(), UnitesY(10 * 1 + 23, cy));
  EXPECT_EQ(form.Label()->pos(), QPoint(UnitesX(8, cx), UnitesY(8, cy)));
  EXPECT_EQ(form.width(), form.Label()->width() + form.Label()->x() + 50);

  QtDialogs service;
  auto shown = service.messageTemporaire("Caption", "Text");
  ASSERT_NE(shown, nullptr);
  bool visible = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QStringLiteral("Caption")) visible = w->isVisible();
  EXPECT_TRUE(visible);
  // The returned object owns the window's time on screen: destroying it must remove the window,
  // not merely hide it, as the search below goes through hidden top-level widgets too.
  shown.reset();
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->windowTitle(), QStringLiteral("Caption"));
}

TEST(QtDialogs, NoticeShowsAMessageWithoutWaiting) {
  testApplication();
  QtDialogs service;
  service.notice("Bezier curve error");
  QMessageBox* trouvee = nullptr;
  // The box is looked up by its text among the top-level widgets, since other tests may have left
  // windows of their own in this process.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->text() == QStringLiteral("Bezier curve error"))
      trouvee = box;
  ASSERT_NE(trouvee, nullptr);
  EXPECT_TRUE(trouvee->isVisible());
  EXPECT_FALSE(trouvee->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  trouvee->close();
}

// The viewer's way out with a notice box still open, in a fresh process of its own: the
// application goes after the box, and the process ends without a fault.
TEST(QtDialogs, QuittingWithANoticeOpenEndsCleanly) {
  // In this style the child process runs the test program anew up to the statement below, so it
  // holds no QApplication from earlier tests. Qt allows just one at a time.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto viewer = [] {
    int argc = 1;
    char name[] = "viewer";
    char* argv[] = {name, nullptr};
    {
      QApplication app(argc, argv);
      QtDialogs service;
      service.notice("Bezier curve error");
      // Queued before exec(), the quit is carried out as soon as the loop runs, while the notice
      // is still open.
      QTimer::singleShot(0, &app, &QCoreApplication::quit);
      app.exec();
      FermerFenetresAvantSortie();
      // Code 3 tells a box that outlived the closing apart from a crash, which would end the
      // process by a signal.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) != nullptr) std::exit(3);
    }
    // std::exit destroys no local objects, so it has to come after the inner block. Called inside,
    // it would skip the destructor of the QApplication, which is the step under test.
    std::exit(0);
  };
  EXPECT_EXIT(viewer(), ::testing::ExitedWithCode(0), "");
}

TEST(QtDialogs, TextQueryIsWideEnoughForItsWholeTitle) {
  QApplication& app = testApplication();
  // The application object is shared with the other tests, so its display name is put back at the
  // end.
  const QString ancien = app.applicationDisplayName();
  app.setApplicationDisplayName(QStringLiteral("Trimora-Viewer"));
  QtDialogs dialogs;
  // A short prompt made the dialog narrower than "New config — Trimora-Viewer".
  for (const char* titre : {"New config", "A rather long caption for a text query"}) {
    SCOPED_TRACE(titre);
    int largeur = 0, voulue = 0;
    surProchaineFenetreModale([&](QWidget* w) {
      ASSERT_NE(qobject_cast<QInputDialog*>(w), nullptr);
      largeur = w->width();
      voulue = LargeurPourTitre(*w);
      // Rejecting ends the modal call; inputQuery then returns false and leaves valeur as it was.
      static_cast<QDialog*>(w)->reject();
    });
    std::string valeur = "NewConfig";
    EXPECT_FALSE(dialogs.inputQuery(titre, "Enter a name for this new configuration", valeur));
    EXPECT_EQ(valeur, "NewConfig");
    QFont gras = app.font();
    gras.setBold(true);
    // The bold width of the full title is a lower bound: the width asked for must exceed it, and
    // the dialog must be at least as wide as asked.
    EXPECT_GT(voulue, QFontMetrics(gras).horizontalAdvance(QString::fromUtf8(titre) + " \u2014 Trimora-Viewer"));
    EXPECT_GE(largeur, voulue);
  }
  app.setApplicationDisplayName(ancien);
}
