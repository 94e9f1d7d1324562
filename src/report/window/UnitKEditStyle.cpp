/*
 * Runs the modal dialog that edits one font style laid over a default style. The decisions sit in
 * f_edition, which holds both styles: handlers pass it the user's choice, then ask it what to show
 * and which labels are bold. Execute loads the two styles, redraws everything through showStyles
 * and waits for the dialog to close. Its outcome is kept in f_closeStatus, which the buttons set
 * first and the closing paths fill in when no button did.
 */
#include "report/window/UnitKEditStyle.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

bool ChoisirCouleurQt(t_coulRGB& p_color) {
  const QColor choisie = QColorDialog::getColor(QColor(p_color.R, p_color.G, p_color.B));
  // Qt returns an invalid colour when the user cancels; p_color is then left untouched.
  if (!choisie.isValid()) return false;
  p_color = CoulRGB(uint8_t(choisie.red()), uint8_t(choisie.green()), uint8_t(choisie.blue()));
  return true;
}

namespace {

void boldLabel(QWidget* p_widget, bool p_bold) {
  QFont f = p_widget->font();
  f.setBold(p_bold);
  p_widget->setFont(f);
}

// A size that is not in the list gives index -1, which leaves the box with no selection.
void selectSize(QComboBox* p_combo, int32_t p_size) { p_combo->setCurrentIndex(p_combo->findData(p_size)); }

// Grayed and Qt's partially checked state stand for each other here and in styleState, so a state
// converted both ways comes back the same.
Qt::CheckState qtState(t_styleCheckState p_state) {
  switch (p_state) {
    case t_styleCheckState::Checked: return Qt::Checked;
    case t_styleCheckState::Grayed: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
  }
}

t_styleCheckState styleState(Qt::CheckState p_state) {
  switch (p_state) {
    case Qt::Checked: return t_styleCheckState::Checked;
    case Qt::PartiallyChecked: return t_styleCheckState::Grayed;
    default: return t_styleCheckState::Unchecked;
  }
}

}  // namespace

// Builds the controls and connections; the check boxes stay without effect until showStyles
// attaches their handler.
TFormEditStyle::TFormEditStyle(QWidget* p_parent) : QDialog(p_parent) {
  setObjectName("FormEditStyle");
  setWindowTitle("Edit Style");
  auto* l = new QVBoxLayout(this);
  auto* barre = new QToolBar;
  QAction* cancel = barre->addAction("Cancel");
  QAction* save = barre->addAction("Save");
  cancel->setObjectName("TBXItemCancel");
  save->setObjectName("TBXItemSave");
  l->addWidget(barre);
  auto* groupe = new QGroupBox("Font");
  auto* g = new QGridLayout(groupe);
  LabelFontFamily = new QLabel("Family:");
  ComboBoxFontNameList = new QComboBox;
  ComboBoxFontNameList->setObjectName("ComboBoxFontNameList");
  ComboBoxFontNameList->addItems(QFontDatabase::families());
  // Added by hand when it is not installed, so that the default can be selected.
  if (ComboBoxFontNameList->findText(kDefaultStyleFontName) < 0) ComboBoxFontNameList->addItem(kDefaultStyleFontName);
  ComboBoxFontNameList->setCurrentText(kDefaultStyleFontName);
  LabelFontSize = new QLabel("Size:");
  ComboBoxFontSizeList = new QComboBox;
  ComboBoxFontSizeList->setObjectName("ComboBoxFontSizeList");
  for (int32_t taille : kStyleFontSizes) ComboBoxFontSizeList->addItem(QString("%1 pt").arg(taille), taille);
  selectSize(ComboBoxFontSizeList, kDefaultStyleFontSize);
  CheckBoxFontBold = new QCheckBox("Bold");
  CheckBoxFontItalic = new QCheckBox("Italic");
  CheckBoxFontUnderline = new QCheckBox("Underline");
  CheckBoxFontBold->setObjectName("CheckBoxFontBold");
  CheckBoxFontItalic->setObjectName("CheckBoxFontItalic");
  CheckBoxFontUnderline->setObjectName("CheckBoxFontUnderline");
  // The third state must be allowed for the boxes to show Grayed. Qt then steps through three
  // states on a click, and CheckBoxClick replaces the result with the one f_edition decides.
  for (QCheckBox* c : {CheckBoxFontBold, CheckBoxFontItalic, CheckBoxFontUnderline}) c->setTristate(true);
  LabelFontColor = new QLabel("Color:");
  PanelFontColor = new QPushButton;
  PanelFontColor->setObjectName("PanelFontColor");
  PanelFontColor->setFlat(true);
  PanelFontColor->setAutoFillBackground(true);
  ButtonFontUnset = new QPushButton("Unset");
  ButtonFontUnset->setObjectName("ButtonFontUnset");
  g->addWidget(LabelFontFamily, 0, 0);
  g->addWidget(ComboBoxFontNameList, 0, 1);
  g->addWidget(LabelFontSize, 1, 0);
  g->addWidget(ComboBoxFontSizeList, 1, 1);
  g->addWidget(CheckBoxFontBold, 2, 0);
  g->addWidget(CheckBoxFontItalic, 2, 1);
  g->addWidget(CheckBoxFontUnderline, 3, 0);
  g->addWidget(LabelFontColor, 4, 0);
  g->addWidget(PanelFontColor, 4, 1);
  g->addWidget(ButtonFontUnset, 5, 1);
  l->addWidget(groupe);
  auto* apercu = new QGroupBox("Preview");
  auto* la = new QVBoxLayout(apercu);
  MemoPreview = new QPlainTextEdit("This is a visual example");
  MemoPreview->setObjectName("MemoPreview");
  la->addWidget(MemoPreview);
  l->addWidget(apercu);

  // The status is set before done, and the base class version is called directly, so the csClose
  // rule of the override does not come into play.
  connect(cancel, &QAction::triggered, this, [this] {
    f_closeStatus = csCancel;
    QDialog::done(QDialog::Rejected);
  });
  connect(save, &QAction::triggered, this, [this] {
    f_closeStatus = csSave;
    QDialog::done(QDialog::Accepted);
  });
  connect(ComboBoxFontNameList, &QComboBox::activated, this, [this](int) {
    f_edition.ChooseFontName(ComboBoxFontNameList->currentText().toStdString());
    boldLabel(LabelFontFamily, f_edition.LabelBold(kfst_FontName));
    updatePreview();
  });
  connect(ComboBoxFontSizeList, &QComboBox::activated, this, [this](int) {
    f_edition.ChooseFontSize(ComboBoxFontSizeList->currentData().toInt());
    boldLabel(LabelFontSize, f_edition.LabelBold(kfst_FontSize));
    updatePreview();
  });
  for (QCheckBox* c : {CheckBoxFontBold, CheckBoxFontItalic, CheckBoxFontUnderline})
    connect(c, &QCheckBox::clicked, this, [this, c] {
      if (f_handlersAttached) CheckBoxClick(c);
    });
  connect(PanelFontColor, &QPushButton::clicked, this, [this] { PanelFontColorClick(); });
  connect(ButtonFontUnset, &QPushButton::clicked, this, [this] {
    f_edition.Unset();
    showStyles();
  });
}

// Any box other than italic and underline counts as bold.
t_KEFontStyleElement TFormEditStyle::elementOf(QCheckBox* p_box) const {
  if (p_box == CheckBoxFontItalic) return kfst_Italic;
  if (p_box == CheckBoxFontUnderline) return kfst_Underline;
  return kfst_Bold;
}

// Qt has already moved the box to its next state when this runs. ClickCheck receives that state
// and returns the one to show, which can differ.
void TFormEditStyle::CheckBoxClick(QCheckBox* p_box) {
  const t_KEFontStyleElement e = elementOf(p_box);
  const t_styleCheckState shown = f_edition.ClickCheck(e, styleState(p_box->checkState()));
  // The flag is saved and put back rather than set to true, because this method is public and can
  // be called while the handlers are detached.
  const bool attached = f_handlersAttached;
  f_handlersAttached = false;
  p_box->setCheckState(qtState(shown));
  f_handlersAttached = attached;
  boldLabel(p_box, f_edition.LabelBold(e));
  updatePreview();
}

void TFormEditStyle::PanelFontColorClick() {
  t_coulRGB couleur;
  // The result is ignored here: the dialog starts from whatever couleur holds after the call. In
  // showStyles the result decides whether the button takes that colour.
  f_edition.ColorShown(couleur);
  if (!f_colorDialog || !f_colorDialog(couleur)) return;
  f_edition.ChooseColor(couleur);
  showStyles();
}

// Redraws all controls from f_edition. Handlers are detached meanwhile and attached at the end,
// which also makes the check boxes live for the first time.
void TFormEditStyle::showStyles() {
  f_handlersAttached = false;
  // A font missing from the list leaves the box empty, while updatePreview still asks for it by
  // name.
  ComboBoxFontNameList->setCurrentIndex(
      ComboBoxFontNameList->findText(QString::fromStdString(f_edition.ShownFontName())));
  boldLabel(LabelFontFamily, f_edition.LabelBold(kfst_FontName));
  selectSize(ComboBoxFontSizeList, f_edition.ShownFontSize());
  boldLabel(LabelFontSize, f_edition.LabelBold(kfst_FontSize));
  for (QCheckBox* c : {CheckBoxFontBold, CheckBoxFontItalic, CheckBoxFontUnderline}) {
    c->setCheckState(qtState(f_edition.ShownCheck(elementOf(c))));
    boldLabel(c, f_edition.LabelBold(elementOf(c)));
  }
  t_coulRGB couleur;
  QPalette p = PanelFontColor->palette();
  if (f_edition.ColorShown(couleur)) p.setColor(QPalette::Button, QColor(couleur.R, couleur.G, couleur.B));
  else p.setColor(QPalette::Button, palette().color(QPalette::Button));
  PanelFontColor->setPalette(p);
  boldLabel(LabelFontColor, f_edition.LabelBold(kfst_Color));
  updatePreview();
  f_handlersAttached = true;
}

// Name, size and colour come from f_edition and the flags from the boxes, so the boxes must be up
// to date first.
void TFormEditStyle::updatePreview() {
  QFont f(QString::fromStdString(f_edition.ShownFontName()), f_edition.ShownFontSize());
  // Grayed counts as on: a partially checked Bold box gives a bold preview.
  f.setBold(CheckBoxFontBold->checkState() != Qt::Unchecked);
  f.setItalic(CheckBoxFontItalic->checkState() != Qt::Unchecked);
  f.setUnderline(CheckBoxFontUnderline->checkState() != Qt::Unchecked);
  MemoPreview->setFont(f);
  t_coulRGB couleur;
  f_edition.ColorShown(couleur);
  QPalette p = MemoPreview->palette();
  p.setColor(QPalette::Text, QColor(couleur.R, couleur.G, couleur.B));
  MemoPreview->setPalette(p);
}

int TFormEditStyle::Execute(const t_fontStyle& p_defaultStyle, const t_fontStyle& p_currentStyle) {
  f_edition.f_defaultStyle = p_defaultStyle;
  f_edition.f_currentStyle = p_currentStyle;
  showStyles();
  // Must be reset before exec, since done and closeEvent write csClose only over csUnknown.
  f_closeStatus = csUnknown;
  const int resultat = exec();
  // Detaches the check boxes until the next showStyles.
  f_handlersAttached = false;
  return resultat;
}

// Escape arrives here with no button pressed, so csUnknown becomes csClose. A status set by Cancel
// or Save is kept.
void TFormEditStyle::done(int p_result) {
  if (f_closeStatus == csUnknown) f_closeStatus = csClose;
  QDialog::done(p_result);
}

// Applies the same rule to the window's close button before the base class ends the dialog.
void TFormEditStyle::closeEvent(QCloseEvent* p_event) {
  if (f_closeStatus == csUnknown) f_closeStatus = csClose;
  QDialog::closeEvent(p_event);
}
