/*
 * Asks what to do with unsaved work before something is closed, and returns one of three modal
 * results. AfficherDialogueFermeture picks the route: under the Qt dialog service it builds the
 * window and runs Execute, otherwise it turns the same question into a message request. In the
 * window, Preparer resets the state and fits the buttons to the choice offered, then a button
 * press goes through repondre, which records the answer and ends the modal loop. "Close all" is
 * kept as a flag beside the answer, so a caller must read both.
 */
#include "app/FormCloseDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "platform/qt/qt_dialogs.h"

namespace {

// Designed layout: the picture and the message above, three columns of buttons below,
// the middle column holding the two "without saving" buttons one above the other.
constexpr int kLargeurFermeture = 420, kHauteurFermeture = 140;
constexpr int kTailleImageFermeture = 48;
constexpr int kHautBoutonsFermeture = 74, kHauteurBoutonFermeture = 25, kEcartBoutonsFermeture = 4;
constexpr int kLargeurBoutonFermeture = 128;

QString qtexteFermeture(const std::string& p_texte) { return QString::fromStdString(p_texte); }

// The three pictures share one spot and start hidden; Preparer decides which one shows. The parent
// widget owns the label.
QLabel* creerImageFermeture(QWidget* p_parent, QStyle::StandardPixmap p_image) {
  auto* image = new QLabel(p_parent);
  image->setGeometry(8, 8, kTailleImageFermeture, kTailleImageFermeture);
  image->setPixmap(p_parent->style()->standardIcon(p_image).pixmap(kTailleImageFermeture));
  image->hide();
  return image;
}

}  // namespace

TFormCloseDialog::TFormCloseDialog(QWidget* p_parent) : QDialog(p_parent) {
  setFixedSize(kLargeurFermeture, kHauteurFermeture);
  ImageSail = creerImageFermeture(this, QStyle::SP_FileIcon);
  ImageRig = creerImageFermeture(this, QStyle::SP_DirIcon);
  ImageConfirmSave = creerImageFermeture(this, QStyle::SP_MessageBoxQuestion);

  LabelMessage = new QLabel(this);
  // The text runs from x 64 for 420 - 24 - 48 = 348 pixels, to 412, and ends 8 pixels above the
  // buttons.
  LabelMessage->setGeometry(16 + kTailleImageFermeture, 8, kLargeurFermeture - 24 - kTailleImageFermeture,
                            kHautBoutonsFermeture - 16);
  LabelMessage->setWordWrap(true);

  // The columns start at 8, 144 and 280; the last button ends at 408 in a window 420 wide.
  const int gauche = 8, milieu = gauche + kLargeurBoutonFermeture + 8, droite = milieu + kLargeurBoutonFermeture + 8;
  ButtonSaveAndClose = new QPushButton(QStringLiteral("&Save and close"), this);
  ButtonSaveAndClose->setGeometry(gauche, kHautBoutonsFermeture, kLargeurBoutonFermeture, kHauteurBoutonFermeture);
  ButtonCloseWithoutSaving = new QPushButton(QStringLiteral("Close &without saving"), this);
  ButtonCloseWithoutSaving->setGeometry(milieu, kHautBoutonsFermeture, kLargeurBoutonFermeture,
                                        kHauteurBoutonFermeture);
  ButtonCloseAllWithoutSaving = new QPushButton(QStringLiteral("Close all without saving"), this);
  ButtonCloseAllWithoutSaving->setGeometry(milieu, kHautBoutonsFermeture + kHauteurBoutonFermeture + kEcartBoutonsFermeture,
                                           kLargeurBoutonFermeture, kHauteurBoutonFermeture);
  ButtonCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  ButtonCancel->setGeometry(droite, kHautBoutonsFermeture, kLargeurBoutonFermeture, kHauteurBoutonFermeture);

  connect(ButtonSaveAndClose, &QPushButton::clicked, this, [this] { repondre(kFermetureEnregistrer, false); });
  connect(ButtonCloseWithoutSaving, &QPushButton::clicked, this,
          [this] { repondre(kFermetureSansEnregistrer, false); });
  connect(ButtonCloseAllWithoutSaving, &QPushButton::clicked, this,
          [this] { repondre(kFermetureSansEnregistrer, true); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { repondre(kFermetureAnnuler, false); });
}

// Both fields are set before done() ends the exec() loop, since Execute reads them right after.
// The flag is only raised here; Preparer lowers it.
void TFormCloseDialog::repondre(TModalResult p_reponse, bool p_fermerTout) {
  f_answer = int16_t(p_reponse);
  if (p_fermerTout) f_closeAllWithoutSavingPressed = true;
  done(p_reponse);
}

void TFormCloseDialog::Preparer(const std::string& p_caption, const std::string& p_message,
                                bool p_afficherFermerTout, int32_t p_typeImage) {
  // Closing by Esc or the close box never reaches repondre, so the answer must already be cancel,
  // whatever an earlier question left.
  f_answer = int16_t(kFermetureAnnuler);
  f_closeAllWithoutSavingPressed = false;
  LabelMessage->setText(qtexteFermeture(p_message));
  setWindowTitle(qtexteFermeture(p_caption));

  // The kinds exclude each other, so one picture shows at most; kImageFermetureAucune matches
  // none.
  ImageSail->setVisible(p_typeImage == kImageFermetureVoile);
  ImageRig->setVisible(p_typeImage == kImageFermetureGreement);
  ImageConfirmSave->setVisible(p_typeImage == kImageFermetureConfirmation);

  // Hidden widgets keep their geometry, so the heights are taken from it, not from visibility.
  QRect enregistrer = ButtonSaveAndClose->geometry();
  if (p_afficherFermerTout) {
    ButtonCloseAllWithoutSaving->show();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: 127 - 74 + 1 = 54,
    // which is two buttons of 25 and the gap of 4.
    enregistrer.setHeight(ButtonCloseAllWithoutSaving->geometry().bottom() - ButtonCloseWithoutSaving->geometry().top() + 1);
  } else {
    ButtonCloseAllWithoutSaving->hide();
    // Needed when the same window is prepared again: an earlier call may have stretched the button
    // to 54.
    enregistrer.setHeight(ButtonCloseWithoutSaving->height());
  }
  ButtonSaveAndClose->setGeometry(enregistrer);
  QRect annuler = ButtonCancel->geometry();
  annuler.setHeight(ButtonSaveAndClose->height());
  ButtonCancel->setGeometry(annuler);
}

TModalResult TFormCloseDialog::Execute(const std::string& p_caption, const std::string& p_message,
                                       bool& pv_fermerTout, bool p_afficherFermerTout, int32_t p_typeImage) {
  Preparer(p_caption, p_message, p_afficherFermerTout, p_typeImage);
  exec();  // the close box and Esc reject, leaving the answer at cancel
  pv_fermerTout = f_closeAllWithoutSavingPressed;
  // exec() itself gives 0 for a rejected dialog, which is none of the three answers, so the
  // recorded one is returned.
  return f_answer;
}

TModalResult AfficherDialogueFermeture(const std::string& p_caption, const std::string& p_message,
                                       int32_t p_typeImage, bool& pv_fermerTout, bool p_afficherFermerTout) {
  // Cleared first, so that the early returns below need not touch it.
  pv_fermerTout = false;
  if (dynamic_cast<QtDialogs*>(&dialogs()) == nullptr) {
    t_DemandeDialogue demande;
    demande.caption = p_caption;
    demande.message = p_message;
    demande.type = p_typeImage == kImageFermetureConfirmation ? mtConfirmation : mtCustom;
    demande.buttons = boutons(mbIgnore) | boutons(mbYes) | boutons(mbCancel);
    demande.buttonCaptions = {"&Save and close", "Close &without saving"};
    if (p_afficherFermerTout) {
      demande.buttons |= boutons(mbYesToAll);
      demande.buttonCaptions.push_back("Close all without saving");
    }
    demande.buttonCaptions.push_back("&Cancel");
    demande.defaultResult = kFermetureAnnuler;
    const TModalResult reponse = dialogs().messageDlg(demande);
    // "Yes to all" becomes the plain "without saving" answer plus the flag. If it was not offered
    // it falls through to cancel, like any other unexpected reply.
    if (reponse == mrYesToAll && p_afficherFermerTout) {
      pv_fermerTout = true;
      return kFermetureSansEnregistrer;
    }
    if (reponse == kFermetureEnregistrer || reponse == kFermetureSansEnregistrer) return reponse;
    return kFermetureAnnuler;
  }
  TFormCloseDialog dialogue(QApplication::activeWindow());
  return dialogue.Execute(p_caption, p_message, pv_fermerTout, p_afficherFermerTout, p_typeImage);
}
