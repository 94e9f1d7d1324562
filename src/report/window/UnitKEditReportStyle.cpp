/*
 * Builds and runs the modal dialog that edits eight font styles at once, one group of controls per
 * style. The constructor ties each group to one member style through a pointer, so a user's choice
 * writes straight into that member and then redraws the group. Execute copies the caller's styles
 * into those members, fills the controls through showStyle and blocks until the dialog closes. The
 * caller then reads CloseStatus first and the style getters after it, because edits stay in the
 * members even when Cancel was pressed.
 */
#include "report/window/UnitKEditReportStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Works on a copy of the widget's font and sets it back, so family and size survive and just the
// weight changes. Bold marks a property the style sets itself.
void boldReportLabel(QWidget* p_widget, bool p_bold) {
  QFont f = p_widget->font();
  f.setBold(p_bold);
  p_widget->setFont(f);
}

// One row of the table below: the outer box, the inner box, the key built into the control names,
// and the preview's caption.
struct t_descriptionGroupe {
  const char* boite;
  const char* groupe;
  const char* key;
  const char* apercu;
};

// The order must match the styles array in the constructor, since both are read with the same
// index. Rows that share an outer box must also stay adjacent: a change of title opens a new box,
// so these eight rows give five boxes.
const t_descriptionGroupe kGroupesStyle[8] = {
    {"Category title", "Title font", "CategoryTitle", "Title preview"},
    {"Text", "Title font", "TextTitle", "Title preview"},
    {"Text", "Value font", "TextValue", "Preview"},
    {"List", "Title font", "ListTitle", "Title preview"},
    {"List", "Value font", "ListValue", "Preview"},
    {"Numeric", "Title font", "NumericTitle", "Title preview"},
    {"Numeric", "Value font", "NumericValue", "Preview"},
    {"Read-only note", "Value font", "NoteValue", "Preview"},
};

}  // namespace

// Creates the controls with default choices; no style is shown until Execute calls showStyle.
TFormEditReportStyle::TFormEditReportStyle(QWidget* p_parent) : QDialog(p_parent) {
  setObjectName("FormEditReportStyle");
  setWindowTitle("Edit styles");
  auto* l = new QVBoxLayout(this);
  auto* barre = new QToolBar;
  QAction* cancel = barre->addAction("Cancel");
  QAction* save = barre->addAction("Save");
  l->addWidget(barre);
  auto* defilement = new QScrollArea;
  defilement->setWidgetResizable(true);
  defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* contenu = new QWidget;
  auto* lc = new QVBoxLayout(contenu);
  defilement->setWidget(contenu);
  l->addWidget(defilement);

  // Same order as kGroupesStyle: index 3, for example, joins the "ListTitle" controls to
  // f_listTitleFontStyle.
  t_fontStyle* styles[8] = {&f_categoryTitleFontStyle, &f_textTitleFontStyle,   &f_textValueFontStyle,
                            &f_listTitleFontStyle,     &f_listValueFontStyle,   &f_numericTitleFontStyle,
                            &f_numericValueFontStyle,  &f_noteValueFontStyle};
  const QStringList familles = QFontDatabase::families();
  QGroupBox* boite = nullptr;
  QHBoxLayout* lb = nullptr;
  for (int i = 0; i < 8; ++i) {
    const t_descriptionGroupe& d = kGroupesStyle[i];
    // Two neighbouring rows with the same title share one outer box, so "Title font" and "Value
    // font" of "Text" end up side by side.
    if (!boite || boite->title() != d.boite) {
      boite = new QGroupBox(d.boite);
      lb = new QHBoxLayout(boite);
      lc->addWidget(boite);
    }
    // The connections below keep this reference. It stays valid because f_groupes is a fixed array
    // that lives as long as the dialog.
    t_groupe& gr = f_groupes[size_t(i)];
    gr.key = d.key;
    gr.style = styles[i];
    const QString key = d.key;
    auto* groupe = new QGroupBox(d.groupe);
    auto* g = new QGridLayout(groupe);
    gr.labelFamily = new QLabel("Family:");
    // Object names are built from the key: "TextTitle" gives "LabelTextTitleFontFamily". Changing
    // a key renames that group's controls.
    gr.labelFamily->setObjectName("Label" + key + "FontFamily");
    gr.fontList = new QComboBox;
    gr.fontList->setObjectName("ComboBox" + key + "FontList");
    gr.fontList->addItems(familles);
    // The default font may not be installed; adding it keeps the lookups in showStyle from ending
    // on -1.
    if (gr.fontList->findText(kDefaultStyleFontName) < 0) gr.fontList->addItem(kDefaultStyleFontName);
    gr.fontList->setCurrentText(kDefaultStyleFontName);
    gr.labelSize = new QLabel("Size:");
    gr.labelSize->setObjectName("Label" + key + "FontSize");
    gr.sizeList = new QComboBox;
    gr.sizeList->setObjectName("ComboBox" + key + "FontSizeList");
    // The number is stored as item data beside its text, so a size of 12 reads "12 pt" but is
    // found and read back as 12.
    for (int32_t taille : kStyleFontSizes) gr.sizeList->addItem(QString("%1 pt").arg(taille), taille);
    gr.sizeList->setCurrentIndex(gr.sizeList->findData(kDefaultStyleFontSize));
    gr.bold = new QCheckBox("Bold");
    gr.bold->setObjectName("CheckBox" + key + "FontBold");
    gr.italic = new QCheckBox("Italic");
    gr.italic->setObjectName("CheckBox" + key + "FontItalic");
    gr.underline = new QCheckBox("Underline");
    gr.underline->setObjectName("CheckBox" + key + "FontUnderline");
    gr.labelColor = new QLabel("Color:");
    gr.labelColor->setObjectName("Label" + key + "FontColor");
    gr.color = new QPushButton;
    gr.color->setObjectName("Panel" + key + "FontColor");
    gr.color->setFlat(true);
    gr.color->setAutoFillBackground(true);
    gr.unset = new QPushButton("Unset");
    gr.unset->setObjectName("Button" + key + "FontColorUnset");
    gr.unset->setEnabled(false);
    auto* apercu = new QGroupBox(d.apercu);
    auto* la = new QVBoxLayout(apercu);
    gr.preview = new QPlainTextEdit("This is a visual example");
    gr.preview->setObjectName("Memo" + key + "Preview");
    la->addWidget(gr.preview);
    g->addWidget(gr.labelFamily, 0, 0);
    g->addWidget(gr.fontList, 0, 1);
    g->addWidget(gr.labelSize, 1, 0);
    g->addWidget(gr.sizeList, 1, 1);
    g->addWidget(gr.bold, 2, 0);
    g->addWidget(gr.italic, 2, 1);
    g->addWidget(gr.underline, 3, 0);
    g->addWidget(gr.labelColor, 4, 0);
    g->addWidget(gr.color, 4, 1);
    g->addWidget(gr.unset, 5, 1);
    g->addWidget(apercu, 6, 0, 1, 2);
    lb->addWidget(groupe);

    // The activated signal comes from the user's choice and not from setCurrentIndex, so showStyle
    // can set the lists without editing the style.
    connect(gr.fontList, &QComboBox::activated, this, [this, &gr](int) {
      report_style_editing::ChooseFontName(*gr.style, gr.fontList->currentText().toStdString());
      boldReportLabel(gr.labelFamily, gr.style->IsEnabled(kfst_FontName));
      if (gr.style->IsEnabled(kfst_FontName)) gr.unset->setEnabled(true);
      updatePreview(gr);
    });
    connect(gr.sizeList, &QComboBox::activated, this, [this, &gr](int) {
      report_style_editing::ChooseFontSize(*gr.style, gr.sizeList->currentData().toInt());
      boldReportLabel(gr.labelSize, gr.style->IsEnabled(kfst_FontSize));
      if (gr.style->IsEnabled(kfst_FontSize)) gr.unset->setEnabled(true);
      updatePreview(gr);
    });
    const std::pair<QCheckBox*, t_KEFontStyleElement> cases[3] = {
        {gr.bold, kfst_Bold}, {gr.italic, kfst_Italic}, {gr.underline, kfst_Underline}};
    // The box and its element are copied into the handler, because the loop's variables and the
    // cases array are gone when a click arrives.
    for (const auto& [boiteCoche, element] : cases)
      connect(boiteCoche, &QCheckBox::clicked, this, [this, &gr, boiteCoche = boiteCoche, element = element] {
        report_style_editing::SetCheck(*gr.style, element, boiteCoche->isChecked());
        boldReportLabel(boiteCoche, boiteCoche->isChecked());
        gr.unset->setEnabled(true);
        updatePreview(gr);
      });
    connect(gr.color, &QPushButton::clicked, this, [this, &gr] { ColorClick(gr); });
    // Unset drops all of the group's settings at once by assigning a fresh style, then redraws the
    // controls from it.
    connect(gr.unset, &QPushButton::clicked, this, [this, &gr] {
      *gr.style = t_fontStyle();
      showStyle(gr);
    });
  }
  // Both buttons end through accept, so exec returns the same result for Cancel and Save;
  // f_closeStatus is what tells them apart.
  connect(cancel, &QAction::triggered, this, [this] {
    f_closeStatus = csCancel;
    accept();
  });
  connect(save, &QAction::triggered, this, [this] {
    f_closeStatus = csSave;
    accept();
  });
}

// Works on a copy of the colour, so a cancelled choice or an empty f_colorDialog leaves the style
// as it was.
void TFormEditReportStyle::ColorClick(t_groupe& p_groupe) {
  t_coulRGB couleur = p_groupe.style->Color;
  if (!f_colorDialog || !f_colorDialog(couleur)) return;
  report_style_editing::ChooseColor(*p_groupe.style, couleur);
  if (p_groupe.style->IsEnabled(kfst_Color)) p_groupe.unset->setEnabled(true);
  showStyle(p_groupe);
}

// Redraws one group from its style. A property that is not set shows its default with a plain
// label, and Unset is enabled when something is shown as set.
void TFormEditReportStyle::showStyle(t_groupe& p_groupe) {
  const t_fontStyle& s = *p_groupe.style;
  p_groupe.unset->setEnabled(false);
  // A set font that is missing from the list gives -1 as well: the default name is then selected
  // with a plain label, while the style keeps its own FontName.
  const int nom = s.IsEnabled(kfst_FontName) ? p_groupe.fontList->findText(QString::fromStdString(s.FontName)) : -1;
  p_groupe.fontList->setCurrentIndex(nom >= 0 ? nom : p_groupe.fontList->findText(kDefaultStyleFontName));
  boldReportLabel(p_groupe.labelFamily, nom >= 0);
  const int taille = s.IsEnabled(kfst_FontSize) ? p_groupe.sizeList->findData(s.FontSize) : -1;
  p_groupe.sizeList->setCurrentIndex(taille >= 0 ? taille : p_groupe.sizeList->findData(kDefaultStyleFontSize));
  boldReportLabel(p_groupe.labelSize, taille >= 0);
  bool quelqueChose = nom >= 0 || taille >= 0;
  const std::pair<QCheckBox*, t_KEFontStyleElement> cases[3] = {
      {p_groupe.bold, kfst_Bold}, {p_groupe.italic, kfst_Italic}, {p_groupe.underline, kfst_Underline}};
  for (const auto& [boiteCoche, element] : cases) {
    // A flag can be set to off. Its box is then unchecked but bold, and it still counts as
    // something to unset.
    const bool pose = s.IsEnabled(element);
    boiteCoche->setChecked(pose && report_style_editing::GetFlag(s, element));
    boldReportLabel(boiteCoche, pose);
    quelqueChose = quelqueChose || pose;
  }
  // Without a colour of its own the button takes the dialog's button colour again, which wipes the
  // one shown for an earlier style.
  QPalette p = p_groupe.color->palette();
  if (s.IsEnabled(kfst_Color)) p.setColor(QPalette::Button, QColor(s.Color.R, s.Color.G, s.Color.B));
  else p.setColor(QPalette::Button, palette().color(QPalette::Button));
  p_groupe.color->setPalette(p);
  boldReportLabel(p_groupe.labelColor, s.IsEnabled(kfst_Color));
  quelqueChose = quelqueChose || s.IsEnabled(kfst_Color);
  p_groupe.unset->setEnabled(quelqueChose);
  updatePreview(p_groupe);
}

// Font and flags are read from the controls and the colour from the style, so callers must update
// the controls first.
void TFormEditReportStyle::updatePreview(t_groupe& p_groupe) {
  QFont f(p_groupe.fontList->currentText(), p_groupe.sizeList->currentData().toInt());
  f.setBold(p_groupe.bold->isChecked());
  f.setItalic(p_groupe.italic->isChecked());
  f.setUnderline(p_groupe.underline->isChecked());
  p_groupe.preview->setFont(f);
  QPalette p = p_groupe.preview->palette();
  const t_fontStyle& s = *p_groupe.style;
  p.setColor(QPalette::Text, s.IsEnabled(kfst_Color) ? QColor(s.Color.R, s.Color.G, s.Color.B)
                                                     : palette().color(QPalette::Text));
  p_groupe.preview->setPalette(p);
}

// The styles arrive as copies, so the caller's own are not edited. They must be stored before
// showStyle runs, since the groups point at these members.
int TFormEditReportStyle::Execute(t_fontStyle p_categoryTitleFontStyle, t_fontStyle p_textTitleFontStyle,
                                  t_fontStyle p_textValueFontStyle, t_fontStyle p_listTitleFontStyle,
                                  t_fontStyle p_listValueFontStyle, t_fontStyle p_numericTitleFontStyle,
                                  t_fontStyle p_numericValueFontStyle, t_fontStyle p_noteValueFontStyle) {
  f_categoryTitleFontStyle = p_categoryTitleFontStyle;
  f_textTitleFontStyle = p_textTitleFontStyle;
  f_textValueFontStyle = p_textValueFontStyle;
  f_listTitleFontStyle = p_listTitleFontStyle;
  f_listValueFontStyle = p_listValueFontStyle;
  f_numericTitleFontStyle = p_numericTitleFontStyle;
  f_numericValueFontStyle = p_numericValueFontStyle;
  f_noteValueFontStyle = p_noteValueFontStyle;
  for (t_groupe& g : f_groupes) showStyle(g);
  // Clears the status of an earlier run; closing the window without either button leaves
  // csUnknown.
  f_closeStatus = csUnknown;
  return exec();
}
