#pragma once
// Dialog service on Qt widgets, for the windowed program: Qt message boxes and input
// dialogs for the plain requests, and our own windows for the text query with a value
// list, the message dialog with custom buttons and the temporary message window.

#include <QDialog>
#include <QSize>
#include <QWidget>
#include <vector>

#include "platform/dialog_layout.h"
#include "platform/dialogs.h"

class QComboBox;
class QFontMetrics;
class QLabel;
class QLineEdit;
class QPushButton;

class QtDialogs : public DialogService {
public:
  void showMessage(const std::string& text) override;
  // Requests with custom button captions or widths get a TDialogueBoutons.
  TModalResult messageDlg(const t_DemandeDialogue& request) override;
  bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool saisirTexte(const t_DemandeSaisie& request, std::string& value) override;
  std::unique_ptr<t_fenetreTemporaire> messageTemporaire(const std::string& caption,
                                                         const std::string& text) override;
  // A message box left open without blocking; it frees itself when closed.
  void notice(const std::string& text) override;
};

// Before the application object goes: closes the windows that free themselves when
// closed (notice boxes) and runs every pending deferred delete, so that no widget
// outlives the application.
void FermerFenetresAvantSortie();

// The average character size of a font: the extent of the 52 letters "A".."Z" and
// "a".."z", its width divided by 52, its height kept.
QSize TailleMoyenneCaractere(const QFontMetrics& metrics);

// The width a window needs for the window manager to show its whole title.
int LargeurPourTitre(const QWidget& p_fenetre);

// The text query's window, built but not shown.
class TDialogueSaisie : public QDialog {
public:
  TDialogueSaisie(const t_DemandeSaisie& request, const std::string& value);
  std::string Texte() const;

  QLabel* Prompt() const { return prompt_; }
  QComboBox* Liste() const { return liste_; }  // nullptr without a value list
  QLineEdit* Edit() const { return edit_; }
  QPushButton* Ok() const { return ok_; }
  QPushButton* Annuler() const { return annuler_; }
  // The character size the layout was computed with.
  QSize Caractere() const { return caractere_; }

private:
  QLabel* prompt_ = nullptr;
  QComboBox* liste_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* annuler_ = nullptr;
  QSize caractere_;
};

// The message dialog with custom buttons, built but not shown. Its buttons in creation
// order take the request's captions and positive widths, are laid out left to right,
// and the one giving the request's default result becomes the default button.
class TDialogueBoutons : public QDialog {
public:
  explicit TDialogueBoutons(const t_DemandeDialogue& request);
  const std::vector<QPushButton*>& Boutons() const { return boutons_; }
  // The result of the button pressed; mrCancel when the window was closed.
  TModalResult Resultat() const { return resultat_; }

private:
  std::vector<QPushButton*> boutons_;
  TModalResult resultat_ = mrCancel;
};

// The temporary message window, built but not shown: a stay-on-top tool window without
// border icons, in Arial 10 bold.
class TFormeMessageTemporaire : public QWidget {
public:
  TFormeMessageTemporaire(const std::string& caption, const std::string& text);
  QLabel* Label() const { return label_; }
  QSize Caractere() const { return caractere_; }

private:
  QLabel* label_ = nullptr;
  QSize caractere_;
};
