/*
 * Checks the password question both as a window of its own and as asked through
 * DemanderMotDePasse. Execute holds the caller until the dialog ends, so a test that opens the
 * window first hands its user actions to quandModal and only then asks. The answer comes back in
 * two parts, a bool for the confirmation and a std::string filled by reference.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

#include "app/FormPasswordDlg.h"
#include "app/dialogs_qt_app.h"
#include "platform/qt/qt_dialogs.h"
#include "support/scripted_dialogs.h"

namespace FormPasswordDlg_test {

using dialogs_qt_app::dialogsApplication;
using dialogs_qt_app::quandModal;

// Only the press is sent, with no release. sendEvent runs the handlers before it returns and takes
// no ownership, so the event can live on the stack.
void touche(QWidget* p_cible, int p_touche) {
  QKeyEvent appui(QEvent::KeyPress, p_touche, Qt::NoModifier);
  QApplication::sendEvent(p_cible, &appui);
}

}  // namespace FormPasswordDlg_test

using namespace FormPasswordDlg_test;

TEST(FormPasswordDlg, LooksAsAPasswordQuestion) {
  dialogsApplication();
  TFormPasswordDlg d;
  EXPECT_EQ(d.windowTitle(), "Password");
  EXPECT_EQ(d.LabelPassword->text(), "Enter password");
  EXPECT_EQ(d.EditPassword->echoMode(), QLineEdit::Password);
  EXPECT_EQ(d.ButtonOk->text(), "&Ok");
  EXPECT_EQ(d.ButtonCancel->text(), "Cancel");
}

TEST(FormPasswordDlg, ReturnsTheTypedTextOkOnlyAfterOk) {
  dialogsApplication();
  struct Cas {
    const char* nom;
    std::function<void(TFormPasswordDlg&)> fin;
    bool ok;
  };
  const std::vector<Cas> cas = {
      {"Ok", [](TFormPasswordDlg& d) { d.ButtonOk->click(); }, true},
      {"Cancel", [](TFormPasswordDlg& d) { d.ButtonCancel->click(); }, false},
      {"Enter", [](TFormPasswordDlg& d) { touche(d.EditPassword, Qt::Key_Return); }, true},
      {"Esc", [](TFormPasswordDlg& d) { touche(d.EditPassword, Qt::Key_Escape); }, false},
      {"close box", [](TFormPasswordDlg& d) { d.close(); }, false},
  };
  for (const Cas& c : cas) {
    TFormPasswordDlg d;
    quandModal([&] {
      d.EditPassword->setText(QStringLiteral("s3cr\u00e9t"));
      c.fin(d);
    });
    // A start value unlike the typed text shows that Execute writes the string on refusal too:
    // after Cancel it holds the typed text, and only the bool tells the outcomes apart.
    std::string motDePasse = "before";
    EXPECT_EQ(d.Execute(motDePasse), c.ok) << c.nom;
    EXPECT_EQ(motDePasse, "s3cr\xC3\xA9t") << c.nom;
  }
}

TEST(FormPasswordDlg, ASecondAskStartsNotConfirmed) {
  dialogsApplication();
  TFormPasswordDlg d;
  quandModal([&] { d.ButtonOk->click(); });
  std::string motDePasse;
  EXPECT_TRUE(d.Execute(motDePasse));
  quandModal([&] { d.ButtonCancel->click(); });
  EXPECT_FALSE(d.Execute(motDePasse));
}

TEST(FormPasswordDlg, AskedThroughTheDialogService) {
  {
    testsupport::ScriptedDialogs service;
    service.scriptInput("typed");
    std::string motDePasse = "old";
    EXPECT_TRUE(DemanderMotDePasse(motDePasse));
    EXPECT_EQ(motDePasse, "typed");
    ASSERT_EQ(service.entries().size(), 1u);
    EXPECT_EQ(service.entries()[0].caption, "Password");
    EXPECT_EQ(service.entries()[0].text, "Enter password");
    EXPECT_FALSE(DemanderMotDePasse(motDePasse));  // nothing scripted: cancelled
  }
  dialogsApplication();
  QtDialogs qt;
  DialogService* precedent = setDialogService(&qt);
  quandModal([] {
    if (auto* d = dynamic_cast<TFormPasswordDlg*>(QApplication::activeModalWidget())) {
      d->EditPassword->setText("window");
      d->ButtonOk->click();
    } else if (auto* autre = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      // Another modal dialog is rejected so that its event loop ends and the test fails on ok
      // instead of waiting.
      autre->reject();
    }
  });
  std::string motDePasse;
  const bool ok = DemanderMotDePasse(motDePasse);
  // qt is a local object, so the earlier service must be put back before the test returns and qt
  // is destroyed.
  setDialogService(precedent);
  EXPECT_TRUE(ok);
  EXPECT_EQ(motDePasse, "window");
}
