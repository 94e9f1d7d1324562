/*
 * Shows a report's pages in a modal window with a toolbar for paging, zoom and closing. Buttons,
 * shortcut keys and the zoom combo end in calls to the viewer, which holds the current page and
 * zoom; the window then reads them back into its controls. ShowModalCustom binds and generates the
 * report before opening, and done() unbinds it on closing. Two flags guard the zoom combo:
 * f_interfaceConnected mutes its handler while the code writes the text, f_saisieZoom holds it
 * back while the user types.
 */
#include "report/window/UnitFormRBReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "report_engine/report_engine.h"
#include "report/window/import_dialog_placement.h"
#include "report/window/report_viewer.h"

namespace {

// The toolbar creates and owns the action, so the returned pointer is good only as long as the
// toolbar lives.
QAction* actionApercu(QToolBar* p_barre, const char* p_nom, const char* p_caption) {
  QAction* a = p_barre->addAction(p_caption);
  a->setObjectName(p_nom);
  a->setToolTip(p_caption);
  return a;
}

}  // namespace

TFormRBReportPreview::TFormRBReportPreview(QWidget* p_parent) : QDialog(p_parent) {
  setObjectName("FormRBReportPreview");
  setWindowTitle("Preview");
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  TBXToolbarPreview = new QToolBar;
  TBXToolbarPreview->setObjectName("TBXToolbarPreview");
  TBXSubmenuItemSave = new QToolButton;
  TBXSubmenuItemSave->setObjectName("TBXSubmenuItemSave");
  TBXSubmenuItemSave->setText("Save");
  // A press opens the menu at once; the button has no command of its own.
  TBXSubmenuItemSave->setPopupMode(QToolButton::InstantPopup);
  MenuSave = new QMenu(TBXSubmenuItemSave);
  TBXSubmenuItemSave->setMenu(MenuSave);
  TBXToolbarPreview->addWidget(TBXSubmenuItemSave);
  TBXItemSave = actionApercu(TBXToolbarPreview, "TBXItemSave", "Save");
  TBXItemSave->setVisible(false);
  TBXItemPrint = actionApercu(TBXToolbarPreview, "TBXItemPrint", "Print");
  TBXToolbarPreview->addSeparator();
  TBXItemFirstPage = actionApercu(TBXToolbarPreview, "TBXItemFirstPage", "First page");
  TBXItemPreviousPage = actionApercu(TBXToolbarPreview, "TBXItemPreviousPage", "Previous page");
  TBXToolbarPreview->addWidget(new QLabel("Page"));
  TBXEditItemPage = new QLineEdit("0");
  TBXEditItemPage->setObjectName("TBXEditItemPage");
  TBXEditItemPage->setReadOnly(true);
  TBXEditItemPage->setMaximumWidth(50);
  TBXToolbarPreview->addWidget(TBXEditItemPage);
  TBXLabelItemPageMax = new QLabel(" of 0 ");
  TBXLabelItemPageMax->setObjectName("TBXLabelItemPageMax");
  TBXToolbarPreview->addWidget(TBXLabelItemPageMax);
  TBXItemNextPage = actionApercu(TBXToolbarPreview, "TBXItemNextPage", "Next page");
  TBXItemLastPage = actionApercu(TBXToolbarPreview, "TBXItemLastPage", "Last page");
  TBXToolbarPreview->addSeparator();
  TBXItemZoomPlus = actionApercu(TBXToolbarPreview, "TBXItemZoomPlus", "Zoom +");
  TBXItemZoomMinus = actionApercu(TBXToolbarPreview, "TBXItemZoomMinus", "Zoom -");
  TBXItemZoomPageWidth = actionApercu(TBXToolbarPreview, "TBXItemZoomPageWidth", "Zoom page width");
  TBXItemZoomPageHeight = actionApercu(TBXToolbarPreview, "TBXItemZoomPageHeight", "Zoom page height");
  TBXToolbarPreview->addWidget(new QLabel(" Zoom"));
  TBXComboBoxItemZoom = new QComboBox;
  TBXComboBoxItemZoom->setObjectName("TBXComboBoxItemZoom");
  TBXComboBoxItemZoom->setEditable(true);
  // Without NoInsert, Qt would add each typed zoom to the list on Enter.
  TBXComboBoxItemZoom->setInsertPolicy(QComboBox::NoInsert);
  TBXComboBoxItemZoom->addItems({"200%", "100%", "75%", "50%", "25%", "Full size"});
  // Set before the signals are connected, so this first text changes no zoom.
  TBXComboBoxItemZoom->setCurrentText("100%");
  TBXToolbarPreview->addWidget(TBXComboBoxItemZoom);
  TBXToolbarPreview->addSeparator();
  TBXItemClose = actionApercu(TBXToolbarPreview, "TBXItemClose", "Close");
  principal->addWidget(TBXToolbarPreview);
  ppViewer = new t_reportViewer;
  principal->addWidget(ppViewer, 1);
  StatusBar = new QStatusBar;
  principal->addWidget(StatusBar);
  // The toolbar folds what does not fit: the window may be made small. Its first width shows
  // the whole toolbar, since the zoom combo and the labels have no place in the fold's menu.
  setMinimumSize(320, 240);
  resize(std::max(kLargeurDessin, TBXToolbarPreview->sizeHint().width()), kHauteurDessin);

  // Page moves come back through this callback, so the four navigation handlers below do not
  // refresh the controls themselves.
  ppViewer->OnPageChange = [this] { RafraichirPage(); };
  connect(TBXItemFirstPage, &QAction::triggered, this, [this] { ppViewer->FirstPage(); });
  connect(TBXItemPreviousPage, &QAction::triggered, this, [this] { ppViewer->PriorPage(); });
  connect(TBXItemNextPage, &QAction::triggered, this, [this] { ppViewer->NextPage(); });
  connect(TBXItemLastPage, &QAction::triggered, this, [this] { ppViewer->LastPage(); });
  connect(TBXItemZoomPlus, &QAction::triggered, this, [this] { ZoomPlusClick(); });
  connect(TBXItemZoomMinus, &QAction::triggered, this, [this] { ZoomMinusClick(); });
  connect(TBXItemZoomPageWidth, &QAction::triggered, this, [this] { ZoomPageWidthClick(); });
  connect(TBXItemZoomPageHeight, &QAction::triggered, this, [this] { ZoomPageHeightClick(); });
  connect(TBXItemClose, &QAction::triggered, this, [this] { close(); });
  // A zoom typed in the combo counts when it is accepted (Enter, or the combo left), not at
  // each key: "75" would zoom to 7% and rewrite the text under the typing.
  connect(TBXComboBoxItemZoom, &QComboBox::currentTextChanged, this, [this] {
    if (!f_saisieZoom) ComboZoomChange();
  });
  // Enter emits both returnPressed and editingFinished. The first call clears the flag, so the
  // second returns at once and the zoom is applied a single time. Leaving the text without having
  // typed does nothing either.
  auto accepterSaisie = [this] {
    if (!f_saisieZoom) return;
    f_saisieZoom = false;
    ComboZoomChange();
  };
  connect(TBXComboBoxItemZoom->lineEdit(), &QLineEdit::returnPressed, this, accepterSaisie);
  connect(TBXComboBoxItemZoom->lineEdit(), &QLineEdit::editingFinished, this, accepterSaisie);
  // Picking a list entry drops any typing in progress. This signal also comes when the picked
  // entry is the text already shown, where currentTextChanged stays silent.
  connect(TBXComboBoxItemZoom, &QComboBox::textActivated, this, [this] {
    f_saisieZoom = false;
    ComboZoomChange();
  });

  // The window sees keys before its controls.
  installEventFilter(this);
  // findChildren returns only widgets that exist already, so this stays after the whole interface
  // is built; a control created later would not be filtered.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

TFormRBReportPreview::~TFormRBReportPreview() {
  // The toolbar lets its combo go after this window's members: the text losing its focus
  // then must not reach a zoom handler of a window already gone.
  if (QLineEdit* texte = TBXComboBoxItemZoom->lineEdit()) texte->disconnect(this);
  TBXComboBoxItemZoom->disconnect(this);
}

// The report is held by pointer until the window closes, so it must outlive this call. Its device
// type is changed in place and not put back here. When exec returns, done() has already reset the
// viewer.
void TFormRBReportPreview::ShowModalCustom(t_reportDocument& p_report) {
  ppViewer->Reset();
  ppViewer->SetReport(&p_report);
  p_report.output.deviceType = t_reportDeviceType::Screen;
  ppViewer->Generate();
  RafraichirPage();
  exec();
}

// Without a report the count is not asked for and the label reads " of 0 ". First and Previous go
// grey together, as do Next and Last, so a one-page report disables all four.
void TFormRBReportPreview::RafraichirPage() {
  TBXEditItemPage->setText(QString::number(ppViewer->AbsolutePageNo()));
  TBXLabelItemPageMax->setText(" of " + QString::number(ppViewer->Report() ? ppViewer->AbsolutePageCount() : 0) + " ");
  TBXItemFirstPage->setEnabled(!ppViewer->FirstPageShown());
  TBXItemPreviousPage->setEnabled(!ppViewer->FirstPageShown());
  TBXItemNextPage->setEnabled(!ppViewer->LastPageShown());
  TBXItemLastPage->setEnabled(!ppViewer->LastPageShown());
  UpdateZoomText();
}

// Shows the percentage in force, so a fitted zoom appears as a number. The flag is lowered around
// the write because the text change would otherwise call ComboZoomChange, which calls this method
// again.
void TFormRBReportPreview::UpdateZoomText() {
  f_interfaceConnected = false;
  TBXComboBoxItemZoom->setCurrentText(QString::number(ppViewer->CalculatedZoom()) + "%");
  f_interfaceConnected = true;
}

// Keeps what stands before the first "%" and reads it as a whole number: " 75 % " gives 75. Text
// that is not a whole number, such as "Full size" or an empty entry, selects the whole-page fit.
// The text is then rewritten from the viewer's own zoom.
void TFormRBReportPreview::ComboZoomChange() {
  if (!f_interfaceConnected) return;
  QString texte = TBXComboBoxItemZoom->currentText().trimmed();
  const int pourcent = texte.indexOf('%');
  if (pourcent >= 0) texte = texte.left(pourcent).trimmed();
  bool entier = false;
  const int valeur = texte.toInt(&entier);
  if (entier)
    ppViewer->SetZoomPercentage(valeur);
  else
    ppViewer->SetZoomSetting(t_reportViewer::t_zoomSetting::WholePage);
  UpdateZoomText();
}

// Steps from the zoom in force, even a fitted one: 100 gives 150, then 225.
void TFormRBReportPreview::ZoomPlusClick() {
  ppViewer->SetZoomPercentage(int32_t(std::nearbyint(ppViewer->CalculatedZoom() * kFacteurZoom)));
  UpdateZoomText();
}

// Rounds to the nearest percent: 100 gives 67. From 1 the result rounds back to 1, so whole
// percentages do not step down to 0.
void TFormRBReportPreview::ZoomMinusClick() {
  ppViewer->SetZoomPercentage(int32_t(std::nearbyint(ppViewer->CalculatedZoom() / kFacteurZoom)));
  UpdateZoomText();
}

void TFormRBReportPreview::ZoomPageWidthClick() {
  ppViewer->SetZoomSetting(t_reportViewer::t_zoomSetting::PageWidth);
  UpdateZoomText();
}

// Uses the same whole-page setting as "Full size" in the combo.
void TFormRBReportPreview::ZoomPageHeightClick() {
  ppViewer->SetZoomSetting(t_reportViewer::t_zoomSetting::WholePage);
  UpdateZoomText();
}

// Paging keys act and still return false, so the focused control receives them too: Left in the
// zoom text turns the page and moves the caret. Escape and a small "x" close the window, while a
// capital "X" is merely swallowed.
bool TFormRBReportPreview::TraiterTouche(const QKeyEvent& p_event) {
  switch (p_event.key()) {
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
      ppViewer->PriorPage();
      return false;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
      ppViewer->NextPage();
      return false;
    case Qt::Key_End:
      ppViewer->LastPage();
      return false;
    case Qt::Key_Home:
      ppViewer->FirstPage();
      return false;
    default:
      break;
  }
  const QString texte = p_event.text();
  // Escape is mapped by its key code, so closing does not depend on the event carrying a text.
  const QChar c = p_event.key() == Qt::Key_Escape ? QChar(27) : texte.isEmpty() ? QChar() : texte.at(0);
  // Keys without text, such as Shift, pass through. This also keeps a zero character away from
  // strchr below, which would match the string's end mark.
  if (c.isNull()) return false;
  if (c == QChar(27) || c == 'x') {
    close();
    return true;
  }
  // The range test comes before the narrowing to char: U+0165 cut to one byte would become 0x65,
  // an "e", and be let through.
  if (c.unicode() > 0x7f || !std::strchr(kCaracteresPermis, char(c.unicode()))) return true;
  if (c == 'n' || c == 'N') {
    ppViewer->NextPage();
    return true;
  }
  if (c == 'p' || c == 'P') {
    ppViewer->PriorPage();
    return true;
  }
  return false;
}

bool TFormRBReportPreview::eventFilter(QObject* p_objet, QEvent* p_evenement) {
  if (p_evenement->type() == QEvent::KeyPress) {
    // A key goes through every widget between the focus and the window: act on it once.
    QWidget* focus = QApplication::focusWidget();
    // isAncestorOf is false for the window itself and for a widget of another window; in both
    // cases the window acts on the key.
    const QObject* premier = focus && isAncestorOf(focus) ? static_cast<QObject*>(focus) : this;
    const auto& touche = *static_cast<QKeyEvent*>(p_evenement);
    if (p_objet == premier && TraiterTouche(touche)) return true;
    // The combo has the focus and hands the keys to its text.
    if ((p_objet == TBXComboBoxItemZoom || p_objet == TBXComboBoxItemZoom->lineEdit()) &&
        touche.key() != Qt::Key_Return && touche.key() != Qt::Key_Enter && !touche.text().isEmpty())
      f_saisieZoom = true;
  }
  // The control gets the key only now, with f_saisieZoom already raised, so the text change it
  // causes does not zoom yet.
  return QDialog::eventFilter(p_objet, p_evenement);
}

// QDialog's handler may position the window, so the screen adjustment has to follow it.
void TFormRBReportPreview::showEvent(QShowEvent* p_event) {
  QDialog::showEvent(p_event);
  GarderDialogueDansEcran(*this);
}

// Closing by button, key or window frame ends here. The viewer lets go of the caller's report once
// the window is hidden.
void TFormRBReportPreview::done(int p_resultat) {
  QDialog::done(p_resultat);
  ppViewer->Reset();
}
