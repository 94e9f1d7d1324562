#pragma once
// The question asked before an unsaved project is closed: save and close (5), close
// without saving (6, optionally for every project) or cancel (2).

#include <QDialog>

#include <cstdint>
#include <string>

#include "platform/dialogs.h"

class QLabel;
class QPushButton;

// The close dialog's answers (the platform's modal results).
inline constexpr TModalResult kFermetureAnnuler = mrCancel;        // 2
inline constexpr TModalResult kFermetureEnregistrer = mrIgnore;    // 5
inline constexpr TModalResult kFermetureSansEnregistrer = mrYes;   // 6

// Picture kinds of the question.
inline constexpr int32_t kImageFermetureVoile = 0;
inline constexpr int32_t kImageFermetureGreement = 1;
inline constexpr int32_t kImageFermetureConfirmation = 2;
inline constexpr int32_t kImageFermetureAucune = -1;

class TFormCloseDialog : public QDialog {
public:
  explicit TFormCloseDialog(QWidget* p_parent = nullptr);

  // Asks modally; pv_fermerTout tells whether "Close all without saving" was pressed.
  TModalResult Execute(const std::string& p_caption, const std::string& p_message, bool& pv_fermerTout,
                       bool p_afficherFermerTout, int32_t p_typeImage);
  // What Execute sets up before showing (tests look at the window without showing it).
  void Preparer(const std::string& p_caption, const std::string& p_message, bool p_afficherFermerTout,
                int32_t p_typeImage);

  TModalResult Answer() const { return f_answer; }
  bool CloseAllWithoutSavingPressed() const { return f_closeAllWithoutSavingPressed; }

  QLabel* LabelMessage = nullptr;
  QLabel* ImageSail = nullptr;
  QLabel* ImageRig = nullptr;
  QLabel* ImageConfirmSave = nullptr;
  QPushButton* ButtonSaveAndClose = nullptr;
  QPushButton* ButtonCloseWithoutSaving = nullptr;
  QPushButton* ButtonCloseAllWithoutSaving = nullptr;
  QPushButton* ButtonCancel = nullptr;

private:
  void repondre(TModalResult p_reponse, bool p_fermerTout);

  int16_t f_answer = int16_t(kFermetureAnnuler);
  bool f_closeAllWithoutSavingPressed = false;
};

// Creates the close dialog, asks and frees it. Under a dialog service other than the Qt
// one (batch runs, tests) the question goes to that service as a message dialog whose
// buttons are Ignore (save and close), Yes (close without saving), Yes to all (close all
// without saving, when offered) and Cancel, with the visible captions, Cancel by default.
TModalResult AfficherDialogueFermeture(const std::string& p_caption, const std::string& p_message,
                                       int32_t p_typeImage, bool& pv_fermerTout, bool p_afficherFermerTout);
