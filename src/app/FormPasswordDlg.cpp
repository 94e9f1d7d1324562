#include "app/FormPasswordDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kLargeurMotDePasse = 260, kHauteurMotDePasse = 96;
}

TFormPasswordDlg::TFormPasswordDlg(QWidget* p_parent) : QDialog(p_parent) {
  setWindowTitle(QStringLiteral("Password"));
  setFixedSize(kLargeurMotDePasse, kHauteurMotDePasse);
  LabelPassword = new QLabel(QStringLiteral("Enter password"), this);
  LabelPassword->setGeometry(8, 8, kLargeurMotDePasse - 16, 16);
  EditPassword = new QLineEdit(this);
  EditPassword->setGeometry(8, 28, kLargeurMotDePasse - 16, 22);
  EditPassword->setEchoMode(QLineEdit::Password);
  ButtonOk = new QPushButton(QStringLiteral("&Ok"), this);
  ButtonOk->setGeometry(kLargeurMotDePasse - 168, 62, 76, 25);
  ButtonOk->setDefault(true);  // Enter acts as "&Ok"; Esc rejects as "Cancel" does
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonCancel->setGeometry(kLargeurMotDePasse - 84, 62, 76, 25);
  ButtonCancel->setAutoDefault(false);
  connect(ButtonOk, &QPushButton::clicked, this, [this] {
    f_sortieOk = true;
    accept();
  });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormPasswordDlg::Execute(std::string& pv_motDePasse) {
  f_sortieOk = false;
  EditPassword->setFocus();
  exec();
  pv_motDePasse = EditPassword->text().toStdString();
  return f_sortieOk;
}
