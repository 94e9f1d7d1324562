/*
 * Shows a message box whose text carries simple tags for font, colour, style, alignment and line
 * breaks. RemplirRichEditBalises cuts the text at the angle brackets and passes each tag, with the
 * text after it, to a RenduBalises, whose current format carries over from one piece to the next.
 * The dialog then either keeps the height it was given or follows the height of the laid-out
 * document. AfficherMessagePersonnalise opens it only when the Qt dialogs are in use, and
 * otherwise hands the text on as a plain request.
 */
#include "app/MessagePersonnalise.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>
#include <map>

#include "foundation/number_format.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/text_basics.h"

namespace {

constexpr const char* kPoliceBalisesDefaut = "Microsoft Sans Serif";
constexpr double kTailleBalisesDefaut = 8;
constexpr int kLargeurFenetreBalises = 420, kHauteurFenetreBalises = 220;
constexpr int kHauteurPanneauOkBalises = 41;

void remplacerToutBalises(std::string& pv_texte, const std::string& p_motif, const std::string& p_par) {
  // The search resumes after the inserted text, so a replacement that contains the pattern cannot
  // loop forever.
  for (size_t p = pv_texte.find(p_motif); p != std::string::npos; p = pv_texte.find(p_motif, p + p_par.size()))
    pv_texte.replace(p, p_motif.size(), p_par);
}

std::string decoderEntitesBalises(std::string p_texte) {
  remplacerToutBalises(p_texte, "&lt;", "<");
  remplacerToutBalises(p_texte, "&gt;", ">");
  // The ampersand comes last so that one level of escaping is removed: "&amp;lt;" becomes "&lt;",
  // not "<".
  remplacerToutBalises(p_texte, "&amp;", "&");
  return p_texte;
}

// The text between the double quotes that follow the first occurrence of the word.
bool valeurEntreGuillemets(const std::string& p_balise, const std::string& p_baliseMinuscule,
                           const char* p_mot, std::string& pv_valeur) {
  // The word is searched in the lower-case copy but the value is cut from the original, which
  // keeps its case. Positions must therefore match between the two strings.
  const size_t mot = p_baliseMinuscule.find(p_mot);
  if (mot == std::string::npos) return false;
  const size_t debut = p_balise.find('"', mot);
  if (debut == std::string::npos) return false;
  const size_t fin = p_balise.find('"', debut + 1);
  // Without a closing quote the value runs to the end of the tag.
  pv_valeur = p_balise.substr(debut + 1, fin == std::string::npos ? std::string::npos : fin - debut - 1);
  return true;
}

const std::map<std::string, QColor>& couleursBalises() {
  // Keys are in lower case because the lookup uses the lower-cased tag.
  static const std::map<std::string, QColor> couleurs = {
      {"red", QColor(255, 0, 0)},      {"black", QColor(0, 0, 0)},       {"blue", QColor(0, 0, 255)},
      {"cyan", QColor(0, 255, 255)},   {"gray", QColor(128, 128, 128)},  {"grey", QColor(128, 128, 128)},
      {"green", QColor(0, 128, 0)},    {"pink", QColor(255, 0, 255)},    {"purple", QColor(128, 0, 128)},
      {"yellow", QColor(255, 255, 0)},
  };
  return couleurs;
}

// The insertion point and the style the next text takes.
class RenduBalises {
public:
  explicit RenduBalises(QTextDocument* p_document) : f_curseur(p_document) {
    f_format.setFontFamilies({QString::fromUtf8(kPoliceBalisesDefaut)});
    f_format.setFontPointSize(kTailleBalisesDefaut);
    f_format.setFontWeight(QFont::Normal);
    f_format.setFontItalic(false);
    f_format.setFontUnderline(false);
    f_format.setForeground(QColor(0, 0, 0));
  }

  void inserer(const std::string& p_texte) {
    if (!p_texte.empty()) f_curseur.insertText(QString::fromStdString(p_texte), f_format);
  }

  // Changes the format for text inserted later, except for alignment and line breaks, which act on
  // the document at once. Colours have no closing form here: one lasts until the next colour tag.
  // A tag that matches nothing is inserted as text, brackets included.
  void appliquerBalise(const std::string& p_balise) {
    const std::string minuscule = LowerCase(p_balise);
    if (minuscule.compare(0, 5, "font ") == 0) {
      std::string valeur;
      if (valeurEntreGuillemets(p_balise, minuscule, "face", valeur))
        f_format.setFontFamilies({QString::fromStdString(valeur)});
      int32_t taille = 0;
      // A size that is missing, not a number or not positive leaves the current one in place; Qt
      // requires a point size above zero.
      if (valeurEntreGuillemets(p_balise, minuscule, "size", valeur) && TryStrToInt(valeur, taille) && taille > 0)
        f_format.setFontPointSize(taille);
      return;
    }
    if (auto couleur = couleursBalises().find(minuscule); couleur != couleursBalises().end()) {
      f_format.setForeground(couleur->second);
    } else if (minuscule == "center" || minuscule == "/center") {
      QTextBlockFormat paragraphe;
      paragraphe.setAlignment(minuscule == "center" ? Qt::AlignHCenter : Qt::AlignLeft);
      // Alignment belongs to the whole paragraph, so text already inserted in the current one
      // moves too.
      f_curseur.mergeBlockFormat(paragraphe);
    } else if (minuscule == "b" || minuscule == "/b") {
      f_format.setFontWeight(minuscule == "b" ? QFont::Bold : QFont::Normal);
    } else if (minuscule == "i" || minuscule == "/i") {
      f_format.setFontItalic(minuscule == "i");
    } else if (minuscule == "u" || minuscule == "/u") {
      f_format.setFontUnderline(minuscule == "u");
    } else if (minuscule == "br") {
      // The new paragraph inherits the alignment of the current one, so centring lasts across line
      // breaks.
      f_curseur.insertBlock();
    } else {
      inserer("<" + p_balise + ">");
    }
  }

private:
  // Moves past each insertion, so pieces must be inserted in reading order.
  QTextCursor f_curseur;
  QTextCharFormat f_format;
};

// One tag and the text after it; a "<" inside the tag opened none, so what precedes it is
// shown as typed.
void rendreBalise(RenduBalises& pv_rendu, const std::string& p_baliseBrute, const std::string& p_segment) {
  std::string balise = p_baliseBrute;
  // For "a < b <b>x" the raw tag is " b <b": the loop inserts "< b " as text and leaves "b", which
  // turns on bold for "x".
  for (size_t ouvrant = balise.find('<'); ouvrant != std::string::npos; ouvrant = balise.find('<')) {
    pv_rendu.inserer("<" + decoderEntitesBalises(balise.substr(0, ouvrant)));
    balise.erase(0, ouvrant + 1);
  }
  // Entities are decoded only after the brackets have been split, so an escaped "&lt;" never opens
  // a tag.
  pv_rendu.appliquerBalise(decoderEntitesBalises(balise));
  pv_rendu.inserer(decoderEntitesBalises(p_segment));
}

}  // namespace

void RemplirRichEditBalises(QTextEdit* p_richEdit, const std::string& p_texte) {
  p_richEdit->clear();
  RenduBalises rendu(p_richEdit->document());
  std::string texte = p_texte;
  // Line ends in the source text are dropped; a break in the message is written with the br tag.
  remplacerToutBalises(texte, "\r\n", "");

  const size_t premier = texte.find('<');
  if (premier == std::string::npos) {
    rendu.inserer(decoderEntitesBalises(texte));
    return;
  }
  rendu.inserer(decoderEntitesBalises(texte.substr(0, premier)));
  std::string reste = texte.substr(premier);
  // The remainder starts with "<" on every pass and gets shorter each time, so the loop ends.
  while (!reste.empty()) {
    const size_t fermant = reste.find('>');
    if (fermant == std::string::npos) {
      rendu.inserer(reste);  // no tag can close: shown as typed
      return;
    }
    const size_t suivant = reste.find('<', fermant + 1);
    const std::string balise = reste.substr(1, fermant - 1);
    const std::string segment =
        reste.substr(fermant + 1, suivant == std::string::npos ? std::string::npos : suivant - fermant - 1);
    reste = suivant == std::string::npos ? std::string() : reste.substr(suivant);
    rendreBalise(rendu, balise, segment);
  }
}

TFormCustomMessage::TFormCustomMessage(QWidget* p_parent) : QDialog(p_parent) {
  setWindowTitle(QStringLiteral("Message"));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  auto* zoneTexte = new QVBoxLayout();
  zoneTexte->setContentsMargins(kMarge, kMarge, kMarge, kMarge);
  RichEditMessage = new QTextEdit(this);
  RichEditMessage->setReadOnly(true);
  RichEditMessage->setFrameShape(QFrame::NoFrame);
  // With no margin of its own, the document's height is that of the text alone; the layout
  // supplies the space around it.
  RichEditMessage->document()->setDocumentMargin(0);
  RichEditMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets the text area shrink below its usual minimum, so a short message can give a small window.
  RichEditMessage->setMinimumSize(1, 1);
  zoneTexte->addWidget(RichEditMessage);
  disposition->addLayout(zoneTexte, 1);

  TBXAlignmentPanelOk = new QWidget(this);
  TBXAlignmentPanelOk->setFixedHeight(kHauteurPanneauOkBalises);
  auto* panneau = new QHBoxLayout(TBXAlignmentPanelOk);
  panneau->setContentsMargins(kMarge, kMarge, kMarge, kMarge);
  ButtonOk = new QPushButton(QStringLiteral("OK"), TBXAlignmentPanelOk);
  ButtonOk->setDefault(true);  // Enter closes; Esc closes as any dialog
  panneau->addStretch();
  panneau->addWidget(ButtonOk);
  panneau->addStretch();
  disposition->addWidget(TBXAlignmentPanelOk);
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);

  // The height is rounded up so that a fraction of a pixel does not cut the last line.
  connect(RichEditMessage->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this](const QSizeF& p_taille) { RichEditMessageResizeRequest(int(std::ceil(p_taille.height()))); });
  resize(kLargeurFenetreBalises, kHauteurFenetreBalises);
}

void TFormCustomMessage::RichEditMessageResizeRequest(int p_hauteurDemandee) {
  if (!f_enableResizeRequestEvent) return;
  const int hauteur = p_hauteurDemandee + TBXAlignmentPanelOk->height() + 2 * kMarge;
  // Only the height changes, so the text does not wrap differently and ask for another size.
  if (hauteur != height()) resize(width(), hauteur);
}

void TFormCustomMessage::Initialiser(const std::string& p_titre, const std::string& p_texte, int p_largeur,
                                     int p_hauteur) {
  // Growth is held off while the text is being inserted, or the window could resize at each step.
  f_enableResizeRequestEvent = false;
  RemplirRichEditBalises(RichEditMessage, p_texte);
  // A height below 1 means fit to the text; any other value is kept as a fixed height.
  f_enableResizeRequestEvent = p_hauteur < 1;
  // Growing to fit needs no scroll bar; one appearing would narrow the text and ask again.
  RichEditMessage->setVerticalScrollBarPolicy(f_enableResizeRequestEvent ? Qt::ScrollBarAlwaysOff
                                                                         : Qt::ScrollBarAsNeeded);
  QTextCursor fin(RichEditMessage->document());
  fin.movePosition(QTextCursor::End);
  // Added once the flag is set, so the size change it causes can reach
  // RichEditMessageResizeRequest.
  fin.insertBlock();
  ButtonOk->setFocus();
  // A width of zero or less keeps the constructor's 420. The width is set before the height
  // because it decides how the text wraps.
  if (p_largeur > 0) resize(p_largeur, height());
  if (p_hauteur > 0) resize(width(), p_hauteur);
  setWindowTitle(QString::fromStdString(p_titre));
}

void AfficherMessagePersonnalise(const std::string& p_titre, const std::string& p_texte, int p_largeur,
                                 int p_hauteur) {
  // Other dialog implementations receive the text with its tags untouched, and the requested size
  // is not passed on.
  if (dynamic_cast<QtDialogs*>(&dialogs()) == nullptr) {
    t_DemandeDialogue demande;
    demande.caption = p_titre;
    demande.message = p_texte;
    demande.type = mtCustom;
    dialogs().messageDlg(demande);
    return;
  }
  TFormCustomMessage message(QApplication::activeWindow());
  message.Initialiser(p_titre, p_texte, p_largeur, p_hauteur);
  // Blocks until the user closes the dialog, which is why it can live on the stack.
  message.exec();
}
