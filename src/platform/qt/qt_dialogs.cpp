/*
 * Builds the program's dialogs on Qt widgets and turns their outcome into results and UTF-8
 * strings. Plain requests go to QMessageBox and QInputDialog, while the text query, the
 * custom-button message and the temporary message are windows whose children are placed by hand
 * from font measurements. Those constructors follow one order: title and font, measuring, layout,
 * fixed or resized window, then centring, which needs the final size. Modal requests block in
 * exec(); the temporary window lives as long as its handle, and notices delete themselves on
 * closing.
 */
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The length is passed explicitly, so text holding a zero byte is not cut there. The reverse way,
// toStdString, also gives UTF-8.
QString q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// mtCustom, like a value outside the list, leaves the switch and gets no icon.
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

// A custom message has no title of its own and takes the application's name.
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

// SP_CustomBase only fills the return for mtCustom; TDialogueBoutons skips the icon for that type
// and does not ask.
QStyle::StandardPixmap pixmapFor(TMsgDlgType t) {
  switch (t) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case mtCustom: break;
  }
  return QStyle::SP_CustomBase;
}

// The letter after & becomes the Alt shortcut: "N&o to All" answers to O, which leaves N to "&No".
QString captionFor(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return QStringLiteral("&Yes");
    case mbNo: return QStringLiteral("&No");
    case mbOK: return QStringLiteral("OK");
    case mbCancel: return QStringLiteral("Cancel");
    case mbAbort: return QStringLiteral("&Abort");
    case mbRetry: return QStringLiteral("&Retry");
    case mbIgnore: return QStringLiteral("&Ignore");
    case mbAll: return QStringLiteral("&All");
    case mbNoToAll: return QStringLiteral("N&o to All");
    case mbYesToAll: return QStringLiteral("Yes to &All");
    case mbHelp: return QStringLiteral("&Help");
    case mbClose: return QStringLiteral("&Close");
  }
  return {};
}

// Text as Qt labels show it: every CR LF, CR or LF a line break.
QString lignes(const std::string& s) {
  // The pair must be replaced first, or its CR and LF would each become a break: "a\r\nb\rc" gives
  // "a\nb\nc", three lines.
  QString text = q(s);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// Call it once the window has its final size. The area's own origin counts: a 400 by 200 window in
// an area of 1920 by 1040 starting at (0, 40) goes to x = 760 and y = 40 + 420 = 460. Without a
// screen the window stays where it is.
void centrerSurEcran(QWidget& w) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    w.move(area.x() + (area.width() - w.width()) / 2, area.y() + (area.height() - w.height()) / 2);
  }
}

// Built from position and size, because QRect counts its right and bottom edges as inside the
// rectangle.
QRect qrect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// Lends the edit box to the choice callback without owning it, so it must not outlive the dialog.
class ChampEdit : public t_champTexte {
public:
  explicit ChampEdit(QLineEdit* edit) : edit_(edit) {}
  std::string Text() const override { return edit_->text().toStdString(); }
  void SetText(const std::string& text) override { edit_->setText(q(text)); }

private:
  QLineEdit* edit_;
};

// The list as its chosen item.
class ChampListe : public t_champTexte {
public:
  ChampListe(QComboBox* liste, int index) : liste_(liste), index_(index) {}
  std::string Text() const override { return liste_->itemText(index_).toStdString(); }
  // Text not found gives index -1, which clears the list's selection. The stored index stays, so
  // Text() still returns the item first chosen.
  void SetText(const std::string& text) override { liste_->setCurrentIndex(liste_->findText(q(text))); }

private:
  QComboBox* liste_;
  int index_;
};

// Handle that owns the window: destroying it takes the window off the screen.
class FenetreQt : public t_fenetreTemporaire {
public:
  explicit FenetreQt(std::unique_ptr<QWidget> w) : w_(std::move(w)) {}

private:
  std::unique_ptr<QWidget> w_;
};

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

// Blocks until the box is closed.
void QtDialogs::showMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), q(text), QMessageBox::Ok);
  box.exec();
}

// Any custom caption or width sends the request to our own window; otherwise a QMessageBox is
// filled from the set of buttons.
TModalResult QtDialogs::messageDlg(const t_DemandeDialogue& request) {
  if (!request.buttonCaptions.empty() || !request.buttonWidths.empty()) {
    TDialogueBoutons dialog(request);
    dialog.exec();
    return dialog.Resultat();
  }
  QMessageBox box(iconFor(request.type),
                  request.caption.empty() ? titleFor(request.type) : q(request.caption),
                  q(request.message));
  std::vector<std::pair<QAbstractButton*, TModalResult>> made;
  size_t captionIndex = 0;
  // Walks the enumeration, so buttons are created in its order whatever order the caller named
  // them in. This relies on mbYes being the first value, mbClose the last, and no gaps between.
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
  // The pressed button is found by pointer, because All and Yes to All share one Qt standard
  // button and its code could not tell them apart. If none of these was pressed the answer is
  // mrCancel; that includes the OK that Qt adds by itself when the request names no button.
  for (const auto& [button, result] : made)
    if (box.clickedButton() == button) return result;
  return mrCancel;
}

// The caller's value is the starting text and is overwritten only when the dialog is accepted.
bool QtDialogs::inputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  QInputDialog dialog;
  dialog.setWindowTitle(q(caption));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setLabelText(q(prompt));
  dialog.setTextValue(q(value));
  // Its layout, made on demand, sets the window's size from its contents: the edit box
  // carries the width.
  dialog.minimumSizeHint();
  if (auto* edit = dialog.findChild<QLineEdit*>(); edit && dialog.layout()) {
    const QMargins marges = dialog.layout()->contentsMargins();
    // The layout's side margins already add to the window's width, so they come off the edit box:
    // a title needing 360 pixels with margins of 9 and 9 asks for 342.
    edit->setMinimumWidth(LargeurPourTitre(dialog) - marges.left() - marges.right());
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue().toStdString();
  return true;
}

// As with inputQuery, cancelling leaves the value untouched.
bool QtDialogs::saisirTexte(const t_DemandeSaisie& request, std::string& value) {
  TDialogueSaisie dialog(request, value);
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.Texte();
  return true;
}

std::unique_ptr<t_fenetreTemporaire> QtDialogs::messageTemporaire(const std::string& caption,
                                                                  const std::string& text) {
  auto window = std::make_unique<TFormeMessageTemporaire>(caption, text);
  window->show();
  // Lets the window appear now, since the caller may go on working without returning to the event
  // loop.
  QCoreApplication::processEvents();
  return std::make_unique<FenetreQt>(std::move(window));
}

void QtDialogs::notice(const std::string& text) {
  // Allocated without a parent because it outlives this call; WA_DeleteOnClose is what frees it,
  // and also what FermerFenetresAvantSortie recognises it by.
  auto* box = new QMessageBox(QMessageBox::NoIcon, QApplication::applicationName(), q(text), QMessageBox::Ok);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

void FermerFenetresAvantSortie() {
  if (QApplication::instance() == nullptr) return;
  // Closing only posts the deletion, so the pointers in this list stay valid during the loop. The
  // deferred deletes are then run by hand, as the event loop may no longer be there to do it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->testAttribute(Qt::WA_DeleteOnClose) && w->isVisible()) w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The title must be set before the call. The ten font heights added make room for the icon and
// buttons: a text 200 pixels wide in a font 16 high needs 200 + 160 = 360.
int LargeurPourTitre(const QWidget& p_fenetre) {
  // The window manager writes "title — program" in bold beside the window's icon and its
  // three buttons; a narrow dialog gets its title cut in the middle.
  QString titre = p_fenetre.windowTitle();
  const QString programme = QGuiApplication::applicationDisplayName();
  // The program's name is added only when it is set and differs from the title.
  if (!programme.isEmpty() && titre != programme) titre += QStringLiteral(" \u2014 ") + programme;
  QFont gras = p_fenetre.font();
  gras.setBold(true);
  const QFontMetrics m(gras);
  return m.horizontalAdvance(titre) + 10 * m.height();
}

QSize TailleMoyenneCaractere(const QFontMetrics& metrics) {
  static const QString lettres = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Integer division rounds down: letters spanning 363 pixels give 6, 364 give 7.
  return QSize(metrics.horizontalAdvance(lettres) / 52, metrics.height());
}

// ---- Text query ----

namespace {
constexpr int kLongueurMaxSaisie = 255;
}

// Creates the children, measures them, then places them by hand; there is no Qt layout, so a new
// child must get its own geometry. The QWidget parent owns them all.
TDialogueSaisie::TDialogueSaisie(const t_DemandeSaisie& request, const std::string& value) {
  setWindowTitle(q(request.caption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  caractere_ = TailleMoyenneCaractere(fontMetrics());
  const int cx = caractere_.width(), cy = caractere_.height();

  prompt_ = new QLabel(lignes(request.prompt), this);
  prompt_->setWordWrap(true);
  if (request.avecListe) {
    liste_ = new QComboBox(this);
    for (const std::string& v : request.valeurs) liste_->addItem(q(v));
    // A value that is not in the list gives -1, and the list starts with nothing selected.
    liste_->setCurrentIndex(liste_->findText(q(value)));
  }
  // Over the list, leaving its button visible.
  edit_ = new QLineEdit(q(value), this);
  // Text beyond the limit is cut, which can drop a selection, so selectAll comes after.
  edit_->setMaxLength(kLongueurMaxSaisie);
  edit_->selectAll();
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  annuler_ = new QPushButton(QStringLiteral("Cancel"), this);

  // The prompt's room first, then its word-wrapped height.
  t_dispositionSaisie d = DispositionSaisieTexte(cx, cy, request.largeur, request.avecListe, 0, 0, 0, 0);
  QRect texte = fontMetrics().boundingRect(QRect(0, 0, d.prompt.Width(), 0), Qt::TextWordWrap, prompt_->text());
  d = DispositionSaisieTexte(cx, cy, request.largeur, request.avecListe, texte.height(),
                             edit_->sizeHint().height(), liste_ ? liste_->sizeHint().height() : 0,
                             style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  prompt_->setGeometry(d.prompt.Left, d.prompt.Top, std::min(texte.width(), d.prompt.Width()), d.prompt.Height());
  if (liste_) liste_->setGeometry(qrect(d.liste));
  edit_->setGeometry(qrect(d.edit));
  // The edit box and the list overlap; raising the edit box keeps it on top.
  edit_->raise();
  ok_->setGeometry(qrect(d.ok));
  annuler_->setGeometry(qrect(d.annuler));
  setFixedSize(d.largeurClient, d.hauteurClient);
  centrerSurEcran(*this);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(annuler_, &QPushButton::clicked, this, &QDialog::reject);
  if (liste_ && request.surChoix) {
    // The callback is copied into the lambda, since the request may be gone by the time the user
    // chooses.
    auto surChoix = request.surChoix;
    // activated comes from the user's choice, not from setCurrentIndex, so the callback may change
    // the list without calling itself again. The two field objects live on the stack and must not
    // be kept by the callback.
    connect(liste_, &QComboBox::activated, this, [this, surChoix](int index) {
      ChampEdit edit(edit_);
      ChampListe liste(liste_, index);
      surChoix(edit, liste);
      edit_->setFocus();
    });
  }
  edit_->setFocus();
}

std::string TDialogueSaisie::Texte() const { return edit_->text().toStdString(); }

// ---- Message dialog with custom buttons ----

TDialogueBoutons::TDialogueBoutons(const t_DemandeDialogue& request) {
  setWindowTitle(request.caption.empty() ? titleFor(request.type) : q(request.caption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Distances are scaled by the average character size, so the window follows its font.
  const QSize c = TailleMoyenneCaractere(fontMetrics());
  const int margeX = UnitesX(8, c.width()), margeY = UnitesY(8, c.height());
  const int ecartX = UnitesX(10, c.width()), ecartY = UnitesY(10, c.height());
  const int ecartBoutons = UnitesX(4, c.width());
  const int hauteurBouton = UnitesY(14, c.height());
  constexpr int kIcone = 32;

  // The platform's dialog first: icon, text, then the buttons centred below.
  int largeurIconeTexte = 0, hauteurIconeTexte = 0, gaucheTexte = margeX;
  if (request.type != mtCustom) {
    auto* icone = new QLabel(this);
    icone->setPixmap(style()->standardIcon(pixmapFor(request.type)).pixmap(kIcone, kIcone));
    icone->setGeometry(margeX, margeY, kIcone, kIcone);
    largeurIconeTexte = kIcone + ecartX;
    hauteurIconeTexte = kIcone;
    // The text starts after the icon and its gap; for a custom message it starts at the margin.
    gaucheTexte += kIcone + ecartX;
  }
  QString message = lignes(request.message);
  // Width assumed when there is no screen. The message wraps at half the width, 960 pixels on a
  // screen of 1920, and a shorter one keeps its own width.
  int largeurEcran = 800;
  if (QScreen* screen = QGuiApplication::primaryScreen()) largeurEcran = screen->availableGeometry().width();
  QRect texte = fontMetrics().boundingRect(QRect(0, 0, largeurEcran / 2, 0), Qt::TextWordWrap, message);
  auto* label = new QLabel(message, this);
  label->setWordWrap(true);
  label->setGeometry(gaucheTexte, margeY, texte.width(), texte.height());
  largeurIconeTexte += texte.width();
  hauteurIconeTexte = std::max(hauteurIconeTexte, texte.height());

  std::vector<TModalResult> resultats;
  // All buttons share one width, that of the widest usual caption plus 8, and never less than this
  // minimum.
  int largeurBouton = UnitesX(50, c.width());
  for (int b = mbYes; b <= mbClose; ++b) {
    if (!(request.buttons & boutons(TMsgDlgBtn(b)))) continue;
    auto* bouton = new QPushButton(captionFor(TMsgDlgBtn(b)), this);
    largeurBouton = std::max(largeurBouton, fontMetrics().horizontalAdvance(bouton->text()) + 8);
    boutons_.push_back(bouton);
    resultats.push_back(ResultatBouton(TMsgDlgBtn(b)));
  }
  const int n = int(boutons_.size());
  // Three buttons of 75 with gaps of 6 take 3 * 75 + 2 * 6 = 237; max keeps the gap count from
  // going negative without buttons.
  const int largeurGroupe = n * largeurBouton + std::max(0, n - 1) * ecartBoutons;
  int largeurClient = std::max(largeurIconeTexte, largeurGroupe) + 2 * margeX;
  const int hautBoutons = hauteurIconeTexte + margeY + ecartY;
  std::vector<TRect> places;
  // In a window 300 wide, that group of 237 starts at 63 / 2 = 31, and the next buttons follow at
  // 112 and 193.
  for (int j = 0; j < n; ++j)
    places.push_back(Bounds((largeurClient - largeurGroupe) / 2 + j * (largeurBouton + ecartBoutons), hautBoutons,
                            largeurBouton, hauteurBouton));

  // The platform's default button: OK, else Yes, else Retry, else the first.
  auto indexDe = [&](TModalResult r) {
    for (int j = 0; j < n; ++j)
      if (resultats[size_t(j)] == r) return j;
    return -1;
  };
  int parDefaut = indexDe(mrOk);
  if (parDefaut < 0) parDefaut = indexDe(mrYes);
  if (parDefaut < 0) parDefaut = indexDe(mrRetry);
  if (parDefaut < 0 && n > 0) parDefaut = 0;

  // Then the custom captions, widths and default, in creation order.
  const size_t visites = std::min(request.buttonCaptions.size(), boutons_.size());
  for (size_t j = 0; j < visites; ++j) {
    boutons_[j]->setText(q(request.buttonCaptions[j]));
    if (resultats[j] == request.defaultResult) parDefaut = int(j);
  }
  // Must come before the geometry is set below, and its returned width is the one the window
  // takes.
  largeurClient = PlacerBoutonsMessage(places, visites, request.buttonWidths, largeurClient);

  for (int j = 0; j < n; ++j) {
    boutons_[size_t(j)]->setGeometry(qrect(places[size_t(j)]));
    TModalResult r = resultats[size_t(j)];
    // The result is captured by value, as r ends with each turn. Closing the window or pressing
    // Escape does not come here, so resultat_ stays mrCancel.
    connect(boutons_[size_t(j)], &QPushButton::clicked, this, [this, r] {
      resultat_ = r;
      accept();
    });
  }
  // Still -1 when the request has no button at all.
  if (parDefaut >= 0) {
    boutons_[size_t(parDefaut)]->setDefault(true);
    boutons_[size_t(parDefaut)]->setFocus();
  }
  setFixedSize(largeurClient, hautBoutons + hauteurBouton + margeY);
  centrerSurEcran(*this);
}

// ---- Temporary message window ----

TFormeMessageTemporaire::TFormeMessageTemporaire(const std::string& caption, const std::string& text)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(q(caption));
  // Set before anything is measured: the average character and the label, which inherits this
  // font, both depend on it.
  setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
  caractere_ = TailleMoyenneCaractere(fontMetrics());
  label_ = new QLabel(lignes(text), this);
  // Gives the label the natural size of its text, whose width the layout needs.
  label_->adjustSize();
  t_dispositionMessageTemporaire d =
      DispositionMessageTemporaire(caractere_.width(), caractere_.height(), text, label_->width());
  label_->move(d.label.X, d.label.Y);
  resize(d.largeur, d.hauteurClient);
  centrerSurEcran(*this);
}
