#pragma once
// The project password question. It only returns the typed text; comparing it with the
// project's password is the opening routine's business.

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormPasswordDlg : public QDialog {
public:
  explicit TFormPasswordDlg(QWidget* p_parent = nullptr);

  // Asks modally; the edit's text goes to pv_motDePasse in every case. True only after
  // "&Ok" (or Enter).
  bool Execute(std::string& pv_motDePasse);

  QLabel* LabelPassword = nullptr;
  QLineEdit* EditPassword = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;

private:
  bool f_sortieOk = false;
};

// Asks for a project password. Under the Qt dialog service a TFormPasswordDlg asks; under
// another service (batch runs, tests) its text query with the same caption and prompt,
// whose scripted input stands for the typed text.
bool DemanderMotDePasse(std::string& pv_motDePasse);
