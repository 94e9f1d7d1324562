#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QMessageBox::Icon iconFor(TMsgDlgType t) {
  switch (t) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
  }
  return QMessageBox::NoIcon;
}

QString titleFor(TMsgDlgType t) {
  switch (t) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
  }
  return QApplication::applicationName();
}

QMessageBox::StandardButton standardFor(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    case mbAll: return QMessageBox::YesToAll;  // Qt has no plain "All"; captioned below
    case mbNoToAll: return QMessageBox::NoToAll;
    case mbYesToAll: return QMessageBox::YesToAll;
    case mbHelp: return QMessageBox::Help;
    case mbClose: return QMessageBox::Close;
  }
  return QMessageBox::NoButton;
}

}  // namespace

void QtDialogs::showMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), q(text), QMessageBox::Ok);
  box.exec();
}

TModalResult QtDialogs::messageDlg(const t_DemandeDialogue& request) {
  QMessageBox box(iconFor(request.type),
                  request.caption.empty() ? titleFor(request.type) : q(request.caption),
                  q(request.message));
  std::vector<std::pair<QAbstractButton*, TModalResult>> made;
  size_t captionIndex = 0;
  for (int b = mbYes; b <= mbClose; ++b) {
    if (!(request.buttons & boutons(TMsgDlgBtn(b)))) continue;
    QPushButton* button = box.addButton(standardFor(TMsgDlgBtn(b)));
    if (b == mbAll) button->setText(QStringLiteral("&All"));
    if (captionIndex < request.buttonCaptions.size())
      button->setText(q(request.buttonCaptions[captionIndex]));
    if (captionIndex < request.buttonWidths.size() && request.buttonWidths[captionIndex] > 0)
      button->setFixedWidth(request.buttonWidths[captionIndex]);
    ++captionIndex;
    TModalResult r = ResultatBouton(TMsgDlgBtn(b));
    if (r == request.defaultResult) box.setDefaultButton(button);
    made.emplace_back(button, r);
  }
  box.exec();
  for (const auto& [button, result] : made)
    if (box.clickedButton() == button) return result;
  return mrCancel;
}

bool QtDialogs::inputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  bool ok = false;
  QString text = QInputDialog::getText(nullptr, q(caption), q(prompt), QLineEdit::Normal, q(value), &ok);
  if (ok) value = text.toStdString();
  return ok;
}
