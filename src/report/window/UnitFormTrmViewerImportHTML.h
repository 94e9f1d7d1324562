#pragma once
// The "Import HTML" dialog of the project's presentation: the caller fills the memo,
// shows it modally and reads the memo back when f_ok is set. The text is only collected;
// nothing renders or runs it.

#include <QDialog>

#include <string>

class QAction;
class QLabel;
class QPlainTextEdit;
class QToolBar;

class TFormImportHTML : public QDialog {
public:
  explicit TFormImportHTML(QWidget* p_parent = nullptr);
  ~TFormImportHTML() override;

  // Set by "OK"; false each time the window is shown.
  bool f_ok = false;

  // The memo's text as UTF-8, line breaks as "\n".
  std::string Texte() const;
  void SetTexte(const std::string& p_texte);

  QLabel* Label = nullptr;
  QPlainTextEdit* MemoHTML = nullptr;
  QToolBar* TBXToolbar = nullptr;
  QAction* TBXItemOK = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;
};
