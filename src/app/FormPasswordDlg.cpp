/*
 * Asks for a password and hands back the typed text with a yes or no. DemanderMotDePasse chooses
 * between the Qt window and the text query of another dialog service, both with the same title and
 * prompt. Acceptance must be read from the returned flag, since the window copies its text out on
 * cancel too.
 */
#include "app/FormPasswordDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QPushButton>

#include "platform/qt/qt_dialogs.h"

namespace {
constexpr int kLargeurMotDePasse = 260, kHauteurMotDePasse = 96;
constexpr const char* kTitreMotDePasse = "Password";
constexpr const char* kInviteMotDePasse = "Enter password";
}  // namespace

TFormPasswordDlg::TFormPasswordDlg(QWidget* p_parent) : QDialog(p_parent) {
  setWindowTitle(QString::fromUtf8(kTitreMotDePasse));
  setFixedSize(kLargeurMotDePasse, kHauteurMotDePasse);
  LabelPassword = new QLabel(QString::fromUtf8(kInviteMotDePasse), this);
  LabelPassword->setGeometry(8, 8, kLargeurMotDePasse - 16, 16);
  EditPassword = new QLineEdit(this);
  EditPassword->setGeometry(8, 28, kLargeurMotDePasse - 16, 22);
  EditPassword->setEchoMode(QLineEdit::Password);
  ButtonOk = new QPushButton(QStringLiteral("&Ok"), this);
  ButtonOk->setGeometry(kLargeurMotDePasse - 168, 62, 76, 25);
  ButtonOk->setDefault(true);  // Enter acts as "&Ok"; Esc rejects as "Cancel" does
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonCancel->setGeometry(kLargeurMotDePasse - 84, 62, 76, 25);
  // A push button in a dialog takes over Enter while it has the focus, unless autoDefault is off.
  ButtonCancel->setAutoDefault(false);
  connect(ButtonOk, &QPushButton::clicked, this, [this] {
    f_sortieOk = true;
    accept();
  });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormPasswordDlg::Execute(std::string& pv_motDePasse) {
  // Lowered at each call, so an earlier "&Ok" cannot pass for this one.
  f_sortieOk = false;
  EditPassword->setFocus();
  exec();
  pv_motDePasse = EditPassword->text().toStdString();
  return f_sortieOk;
}

bool DemanderMotDePasse(std::string& pv_motDePasse) {
  if (dynamic_cast<QtDialogs*>(&dialogs()) == nullptr) {
    // The query receives this string, so it starts empty instead of carrying the caller's old
    // text.
    pv_motDePasse.clear();
    return dialogs().inputQuery(kTitreMotDePasse, kInviteMotDePasse, pv_motDePasse);
  }
  TFormPasswordDlg dialogue(QApplication::activeWindow());
  return dialogue.Execute(pv_motDePasse);
}
