#pragma once
// A modal message whose text carries a small markup (colours, bold, italic, underline,
// fonts, centring, line breaks), rendered into a rich text control.

#include <QDialog>

#include <string>

class QPushButton;
class QTextEdit;
class QWidget;

// Renders the markup into the control, replacing its content. Line breaks come only from
// "<br>"; "&lt;", "&gt;" and "&amp;" are decoded; unknown tags stay visible as typed.
void RemplirRichEditBalises(QTextEdit* p_richEdit, const std::string& p_texte);

class TFormCustomMessage : public QDialog {
public:
  static constexpr int kMarge = 8;  // around the rich edit

  explicit TFormCustomMessage(QWidget* p_parent = nullptr);

  // Everything AfficherMessagePersonnalise does before showing: renders the text, lets the
  // window grow to fit it when p_hauteur < 1, applies the sizes given (> 0) and the title.
  void Initialiser(const std::string& p_titre, const std::string& p_texte, int p_largeur, int p_hauteur);
  // The rich edit asks for a height that shows its whole content.
  void RichEditMessageResizeRequest(int p_hauteurDemandee);

  bool EnableResizeRequestEvent() const { return f_enableResizeRequestEvent; }

  QTextEdit* RichEditMessage = nullptr;
  QWidget* TBXAlignmentPanelOk = nullptr;
  QPushButton* ButtonOk = nullptr;

private:
  bool f_enableResizeRequestEvent = false;
};

// The message window, modal, centred on the active window. Under a dialog service other
// than the Qt one (batch runs, tests) that service gets the title and the text as given.
void AfficherMessagePersonnalise(const std::string& p_titre, const std::string& p_texte, int p_largeur,
                                 int p_hauteur);
