/*
 * Builds and runs the modal window that edits production details templates: items, their styles,
 * and the combo lists they refer to. Handlers write to the working copy in f_edition, then
 * RefreshItems and RefreshLists rebuild the widgets from it. While code refills widgets,
 * f_interfaceConnected is false, and handlers that test it leave the data alone. The tree's
 * selection reaches operations on several items through the f_checked marks set by markSelection.
 * OpenProductionDetailsTemplateEditor sets the sail, runs Execute until the window closes, then
 * has the templates saved.
 */
#include "report/window/UnitFormProductionDetailsTemplateEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/date_time.h"
#include "foundation/text_case.h"
#include "platform/dialogs.h"
#include "platform/text_basics.h"
#include "report/window/ToolsTrm.h"
#include "report/window/UnitKEditReportStyle.h"
#include "report/window/UnitKEditStyle.h"
#include "report/window/import_dialog_placement.h"
#include "config/window_layouts.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"

namespace {

// Getters a host can register for style dialogs it already has. Either may be empty or return
// null; formEditStyle and formEditReportStyle then fall back to a dialog owned by the editor.
std::function<TFormEditStyle*()> g_accesEditStyle;
std::function<TFormEditReportStyle*()> g_accesEditReportStyle;

constexpr const char* kCleTemplateEditor = "confFormProductionDetailsTemplateEditor";

// Both conversions go through UTF-8, which QString's std::string functions use, so accented names
// survive the round trip between widgets and working copy.
QString qEd(const std::string& p_texte) { return QString::fromStdString(p_texte); }
std::string sEd(const QString& p_texte) { return p_texte.toStdString(); }

// The position in this table is the numeric value of t_ProductionDetailDataType: ComboBoxType is
// filled in this order, showProperties sets its index from the type, and the type handler casts
// the index back. Reordering the names without the enum would give items another type.
const char* const kNomsTypes[5] = {"Category title", "Text", "List", "Numeric", "Read-only note"};

// The lists raise for an index outside them; the window asks with -1 for "none".
t_ElemSailProductionDetails* itemAt(const t_ListeElemSailProductionDetails& p_liste, int32_t p_index) {
  return p_index >= 0 && p_index < p_liste.Count() ? p_liste.get_ElemSailProductionDetails(p_index) : nullptr;
}
// Null for a row outside the lists, such as the -1 Qt gives when no row is current, so callers
// test the pointer instead of the row.
t_comboElems* comboAt(const t_listeComboElems& p_listes, int32_t p_index) {
  return p_index >= 0 && p_index < p_listes.Count() ? p_listes.get_comboElems(p_index) : nullptr;
}

}  // namespace

// Replaces both getters together; passing an empty function brings the editor's own dialog back
// into use for that kind of style.
void SetAccesFormsEditStyle(std::function<TFormEditStyle*()> p_editStyle,
                            std::function<TFormEditReportStyle*()> p_editReportStyle) {
  g_accesEditStyle = std::move(p_editStyle);
  g_accesEditReportStyle = std::move(p_editReportStyle);
}

// Creates the widgets first and connects them afterwards, since wireProperties and wireLists need
// the fields to exist. No template is loaded here; that is left to Execute.
TFormProductionDetailsTemplateEditor::TFormProductionDetailsTemplateEditor(QWidget* p_parent) : QDialog(p_parent) {
  setObjectName("FormProductionDetailsTemplateEditor");
  setWindowTitle("Production details template editor");
  resize(1100, 700);
  // Starts on the empty set so that f_edition is not null before Execute has run: focusedItem and
  // others use it without a test.
  f_edition = std::make_unique<t_ProductionDetailsTemplateEditing>(f_ensembleVide);
  // The callback belongs to the edition object, so whoever replaces f_edition has to set it again,
  // as Execute does.
  f_edition->f_saisirTexte = &InputQuery;
  auto* l = new QVBoxLayout(this);

  auto* barre = new QToolBar;
  barre->addWidget(new QLabel("Template: "));
  ComboBoxTemplate = new QComboBox;
  ComboBoxTemplate->setObjectName("ComboBoxTemplate");
  ComboBoxTemplate->setMinimumWidth(400);
  ComboBoxTemplate->setMaxVisibleItems(30);
  barre->addWidget(ComboBoxTemplate);
  TBXItemSave = barre->addAction("Save");
  TBXItemAdd = barre->addAction("Add");
  TBXItemAdd->setToolTip("Add new");
  TBXItemDelete = barre->addAction("Delete");
  LabelDate = new QLabel;
  barre->addWidget(LabelDate);
  TBXItemForceGroupID = barre->addAction("Force group ID (admin) >");
  TBXItemForceGroupID->setCheckable(true);
  EditGroupID = new QLineEdit;
  EditGroupID->setObjectName("EditGroupID");
  EditGroupID->setPlaceholderText("Group ID");
  EditGroupID->setToolTip("For admins. Group ID saved in the templates file Leave empty by default.");
  // The enabled state doubles as the "force" switch: the checkable action toggles it, and
  // AdminGetGroupIDForPDTFile passes it on with the text.
  EditGroupID->setEnabled(false);
  barre->addWidget(EditGroupID);
  l->addWidget(barre);

  PageControl = new QTabWidget;
  l->addWidget(PageControl);
  auto* pageItems = new QWidget;
  auto* li = new QVBoxLayout(pageItems);
  PageControl->addTab(pageItems, "Template items");
  auto* barreItems = new QToolBar;
  TBXItemNewItem = barreItems->addAction("New item");
  TBXItemNewItem->setToolTip("Add a new item");
  TBXItemMoveUp = barreItems->addAction("Up");
  TBXItemMoveUp->setToolTip("Move item up in list");
  TBXItemMoveDown = barreItems->addAction("Down");
  TBXItemMoveDown->setToolTip("Move item down in list");
  TBXItemDeleteSelected = barreItems->addAction("Delete selected");
  TBXItemEditDefaultStyles = barreItems->addAction("Edit default styles");
  TBXItemEditDefaultStyles->setToolTip("Edit default style for all item types");
  li->addWidget(barreItems);
  auto* barreInsertion = new QToolBar;
  barreInsertion->setObjectName("TBXToolbarInsert");
  MenuInsertXLSVar = new QMenu("Insert XLS var.", this);
  MenuInsertSailVar = new QMenu("Insert Sail var.", this);
  MenuInsertTemplateVar = new QMenu("Insert template var.", this);
  MenuInsertFunction = new QMenu("Insert function", this);
  for (QMenu* m : {MenuInsertXLSVar, MenuInsertSailVar, MenuInsertTemplateVar, MenuInsertFunction}) {
    auto* bouton = new QToolButton;
    bouton->setText(m->title());
    bouton->setMenu(m);
    bouton->setPopupMode(QToolButton::InstantPopup);
    // Without this, clicking an insert button would take the keyboard focus from the edit that is
    // to receive the text.
    bouton->setFocusPolicy(Qt::NoFocus);
    barreInsertion->addWidget(bouton);
  }
  TBXItemTips = barreInsertion->addAction("Tips...");
  li->addWidget(barreInsertion);

  auto* groupe = new QGroupBox("Selected item properties");
  GroupBoxItemProperties = groupe;
  auto* f = new QFormLayout(groupe);
  auto edit = [](const char* nom, const char* aide) {
    auto* e = new QLineEdit;
    e->setObjectName(nom);
    e->setToolTip(aide);
    return e;
  };
  EditTitle = edit("EditTitle", "");
  EditTitle->setPlaceholderText("Enter title");
  EditID = edit("EditID", "Optional. Required only if the item value is used in a condition");
  ComboBoxType = new QComboBox;
  ComboBoxType->setObjectName("ComboBoxType");
  for (const char* t : kNomsTypes) ComboBoxType->addItem(t);
  ComboBoxList = new QComboBox;
  ComboBoxList->setObjectName("ComboBoxList");
  ComboBoxDefaultValue = new QComboBox;
  ComboBoxDefaultValue->setObjectName("ComboBoxDefaultValue");
  // Editable because the default value need not come from a list: items of the other types have no
  // choices to offer and take free text.
  ComboBoxDefaultValue->setEditable(true);
  ComboBoxDefaultValue->setMaxVisibleItems(30);
  EditValueFormula = edit("EditValueFormula", "");
  EditConditionFormula = edit("EditConditionFormula", "");
  EditPicture = edit("EditPicture",
                     "This is the default picture that is displayed for this item. This is ignored if the item is "
                     "associated to a list that contain elements with pictures");
  auto* boutonImage = new QPushButton("...");
  EditWidth = edit("EditWidth",
                   "Display width of the picture associated to this item. The width unit is a factor of a char size.");
  EditHeight = edit("EditHeight",
                    "Display height of the picture associated to this item. The height unit is a factor of a char size.");
  CheckBoxNewColumn = new QCheckBox("New column");
  CheckBoxNewColumn->setToolTip("Check this option if you want to display the item on the same line as the previous one");
  CheckBoxHidden = new QCheckBox("Hidden");
  CheckBoxNotPrinted = new QCheckBox("Not printed");
  auto bouton = [](const char* nom, const QString& aide) {
    auto* b = new QToolButton;
    b->setObjectName(nom);
    // Skips the six letters of "Button", so "ButtonEditTitleStyle" is captioned "EditTitleStyle".
    // Each name passed here has to start with that word.
    b->setText(nom + 6);
    b->setToolTip(aide);
    return b;
  };
  const QString copie =
      "Copy/paste \"%1\" style\r\nClick to copy style, select (with ctrl or shit) items, then click this same button to "
      "apply.\r\nIf you copy both title and value styles a message box will propose you to copy both or not.\r\nTo "
      "cancel the copy, press ESC or select the original item and press this same button.";
  ButtonEditTitleStyle = bouton("ButtonEditTitleStyle", "Edit \"title\" style for selected item");
  ButtonDeleteTitleStyle = bouton("ButtonDeleteTitleStyle", "Delete \"title\" style for selected item");
  ButtonCopyTitleStyle = bouton("ButtonCopyTitleStyle", copie.arg("title"));
  ButtonEditValueStyle = bouton("ButtonEditValueStyle", "Edit \"value\" style for selected item");
  ButtonDeleteValueStyle = bouton("ButtonDeleteValueStyle", "Delete \"value\" style for selected item");
  ButtonCopyValueStyle = bouton("ButtonCopyValueStyle", copie.arg("value"));
  // A pending copy shows as a pressed button.
  ButtonCopyTitleStyle->setCheckable(true);
  ButtonCopyValueStyle->setCheckable(true);
  f->addRow("Title", EditTitle);
  f->addRow("ID", EditID);
  f->addRow("type", ComboBoxType);
  f->addRow("List", ComboBoxList);
  f->addRow("Default value", ComboBoxDefaultValue);
  f->addRow("Value formula", EditValueFormula);
  f->addRow("Condition formula", EditConditionFormula);
  auto* ligneImage = new QHBoxLayout;
  ligneImage->addWidget(EditPicture);
  ligneImage->addWidget(boutonImage);
  f->addRow("Picture", ligneImage);
  f->addRow("Width", EditWidth);
  f->addRow("Height", EditHeight);
  auto* options = new QHBoxLayout;
  // The element type is spelled out because check boxes and tool buttons are different pointer
  // types, from which no common one would be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxNewColumn, CheckBoxHidden, CheckBoxNotPrinted,
                                                    ButtonEditTitleStyle, ButtonDeleteTitleStyle, ButtonCopyTitleStyle,
                                                    ButtonEditValueStyle, ButtonDeleteValueStyle, ButtonCopyValueStyle})
    options->addWidget(w);
  f->addRow(options);
  li->addWidget(groupe);

  ListViewItems = new QTreeWidget;
  ListViewItems->setObjectName("ListViewItems");
  ListViewItems->setRootIsDecorated(false);
  ListViewItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListViewItems->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewItems->setHeaderLabels({"Title", "ID", "Type", "List", "Default value", "Formula", "Condition", "Picture",
                                  "Title Style", "Value Style"});
  // Eight widths for ten columns: the two style columns keep Qt's default width.
  const int largeurs[8] = {150, 100, 80, 110, 100, 170, 170, 170};
  for (int c = 0; c < 8; ++c) ListViewItems->setColumnWidth(c, largeurs[c]);
  li->addWidget(ListViewItems);

  PanelTips = new QLabel(
      "Tips\n\nValue formula examples:\n . [Sail:NumericVariable] * 45.0\n . '[XLS:TextVariable]'\n . "
      "IfCondString('[XLS:MRuleValue0]<50', 'StringValueIfTrue', 'StringValueIfFalse')\n . "
      "IfCondString('[XLS:MRuleValue0]<50', 'StringValueIfTrue', IfCondString('[XLS:MRuleValue0]<100', "
      "'StringValueIfTrue', 'StringValueIfFalse'))\n . IfCondString('(''[PDT:TextItem1]''=''TextValue1'') or "
      "(''[PDT:TextItem2]''=''TextValue2'')', 'StringValIfTrue', 'StringValIfFalse')\n\n"
      "Condition formula examples:\n . [Sail:NumericVariable]<10 \n . '[XLS:TextVariable]'='TextValue'\n . "
      "[PDT:NumericFieldID]=NumericFieldValue\n . '[PDT:TextFieldID]'='TextFieldValue'\n\n"
      "General information\n. Different types of \"variables\" can be used in formulas. They are preceeded by a "
      "prefix depending on there type:\n   - Prefix XLS: for variables used in the excel export feature\n   - Prefix "
      "Sail: for sail variables\n   - Prefix PDT: for other production details template items value\n. IfCond of "
      "IfCondString conditionsh have to be surrounded by simple quotes. Ex: 'condition'.\n   If the condition "
      "contains string/text values or variables, they have also to be surrounded by quotes, but doubled. Ex: "
      "'(''[PDT:Var1]''=''TextValue'')'\n   WARNING, this are not \"double quotes\" but 2 concecutive simple "
      "quotes!\n. For value formulas, if you expect a floating point value result, then use floating point value "
      "parameters\n    ex: 11/4  will return 3   but 11.0/4.0 will return 2.75");
  PanelTips->setObjectName("PanelTips");
  PanelTips->hide();
  li->addWidget(PanelTips);

  // Lists page.
  auto* pageListes = new QWidget;
  PageControl->addTab(pageListes, "Lists");
  auto* ll = new QHBoxLayout(pageListes);
  auto* colonneListes = new QVBoxLayout;
  colonneListes->addWidget(new QLabel("Combo lists"));
  ListBoxLists = new QListWidget;
  ListBoxLists->setObjectName("ListBoxLists");
  ListBoxLists->setToolTip("Use the mouse to sort the items");
  // A drag only reorders the rows of the widget. wireLists carries the move over to the working
  // copy through the model's rowsMoved signal.
  ListBoxLists->setDragDropMode(QAbstractItemView::InternalMove);
  ButtonAddList = new QPushButton("+");
  ButtonAddList->setToolTip("Add a new combo list");
  ButtonDeleteList = new QPushButton("--");
  ButtonDeleteList->setToolTip("Delete selected combo list");
  CheckBoxSharedList = new QCheckBox("Shared list");
  EditListName = new QLineEdit;
  EditListName->setToolTip("Press <enter> to validate");
  auto* b1 = new QHBoxLayout;
  b1->addWidget(ButtonAddList);
  b1->addWidget(ButtonDeleteList);
  colonneListes->addLayout(b1);
  colonneListes->addWidget(ListBoxLists);
  colonneListes->addWidget(CheckBoxSharedList);
  colonneListes->addWidget(EditListName);
  ll->addLayout(colonneListes);
  auto* colonneContenu = new QVBoxLayout;
  colonneContenu->addWidget(new QLabel("List content"));
  ListBoxListContent = new QListWidget;
  ListBoxListContent->setObjectName("ListBoxListContent");
  ListBoxListContent->setToolTip("Use the mouse to sort the items");
  ListBoxListContent->setDragDropMode(QAbstractItemView::InternalMove);
  ButtonAddListItem = new QPushButton("+");
  ButtonAddListItem->setToolTip("Add a new combo list item");
  ButtonDeleteListItem = new QPushButton("--");
  ButtonDeleteListItem->setToolTip("Delete selected combo list item");
  auto* b2 = new QHBoxLayout;
  b2->addWidget(ButtonAddListItem);
  b2->addWidget(ButtonDeleteListItem);
  colonneContenu->addLayout(b2);
  colonneContenu->addWidget(ListBoxListContent);
  auto* groupeChoix = new QGroupBox("Selected list item properties");
  auto* fc = new QFormLayout(groupeChoix);
  EditListItemText = new QLineEdit;
  EditListItemPicture = new QLineEdit;
  fc->addRow("Text", EditListItemText);
  fc->addRow("Picture", EditListItemPicture);
  colonneContenu->addWidget(groupeChoix);
  ll->addLayout(colonneContenu);

  // activated is emitted for a choice made by the user, not for setCurrentIndex, so refilling the
  // box does not come back here.
  connect(ComboBoxTemplate, &QComboBox::activated, this, [this](int) {
    if (f_interfaceConnected) templateChanged();
  });
  connect(TBXItemSave, &QAction::triggered, this, [this] {
    f_edition->Save();
    fillTemplateBox();
    RefreshItems();
  });
  connect(TBXItemAdd, &QAction::triggered, this, [this] {
    f_edition->Add();
    fillTemplateBox();
    RefreshItems();
  });
  connect(TBXItemDelete, &QAction::triggered, this, [this] {
    f_edition->Delete();
    fillTemplateBox();
  });
  connect(TBXItemForceGroupID, &QAction::toggled, EditGroupID, &QWidget::setEnabled);
  connect(TBXItemNewItem, &QAction::triggered, this, [this] { NewItem(); });
  connect(TBXItemMoveUp, &QAction::triggered, this, [this] { MoveUpSelected(); });
  connect(TBXItemMoveDown, &QAction::triggered, this, [this] { MoveDownSelected(); });
  connect(TBXItemDeleteSelected, &QAction::triggered, this, [this] { DeleteSelected(); });
  connect(TBXItemEditDefaultStyles, &QAction::triggered, this, [this] { EditDefaultStyles(); });
  connect(TBXItemTips, &QAction::triggered, this, [this] { PanelTips->setVisible(!PanelTips->isVisible()); });
  // The entries depend on the items being edited, so this menu is rebuilt each time it is about to
  // open, while the other three are built once per Execute.
  connect(MenuInsertTemplateVar, &QMenu::aboutToShow, this, [this] { RebuildTemplateVarMenu(); });
  // Rebuilding the tree also disturbs its selection; without the test, showProperties would run on
  // a half-filled tree and mark the wrong items.
  connect(ListViewItems, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (f_interfaceConnected) showProperties();
  });
  connect(ButtonEditTitleStyle, &QToolButton::clicked, this, [this] { EditTitleStyle(); });
  connect(ButtonEditValueStyle, &QToolButton::clicked, this, [this] { EditValueStyle(); });
  connect(ButtonDeleteTitleStyle, &QToolButton::clicked, this, [this] { DeleteTitleStyle(); });
  connect(ButtonDeleteValueStyle, &QToolButton::clicked, this, [this] { DeleteValueStyle(); });
  connect(ButtonCopyTitleStyle, &QToolButton::clicked, this, [this] { CopyPasteStyle(true); });
  connect(ButtonCopyValueStyle, &QToolButton::clicked, this, [this] { CopyPasteStyle(false); });
  connect(boutonImage, &QPushButton::clicked, this, [this] {
    std::string dossier = f_imageFilePath;
    const std::string actuel = sEd(EditPicture->text());
    // Opens in the folder of the item's present picture, or, when it has none, in the folder of
    // the last picture chosen.
    if (!actuel.empty()) dossier = std::filesystem::path(actuel).parent_path().string();
    const QString choisi = QFileDialog::getOpenFileName(this, "Open picture file", qEd(dossier),
                                                        "Picture (*.jpg *.bmp)");
    // An empty name means the dialog was cancelled: the item and the remembered folder stay as
    // they were.
    if (choisi.isEmpty()) return;
    // setText does not emit editingFinished, so the handler from wireProperties does not run and
    // the choice has to be committed here.
    EditPicture->setText(choisi);
    f_imageFilePath = std::filesystem::path(sEd(choisi)).parent_path().string();
    commitField([this](t_ElemSailProductionDetails& e) {
      e.f_pictureFilename = sEd(EditPicture->text());
      e.LoadPictureFromFile();
    });
  });
  // The focused edit is lost to the menu button; remember the last one.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* p_nouveau) {
    // The remembered edit is kept when the new focus is null or outside this window, for example
    // while a menu is open. It is dropped when another kind of widget of the window takes the
    // focus, so that a later insertion does not land in an edit the user has left.
    if (auto* e = qobject_cast<QLineEdit*>(p_nouveau); e && isAncestorOf(e)) f_derniereSaisie = e;
    else if (p_nouveau && isAncestorOf(p_nouveau)) f_derniereSaisie = nullptr;
  });
  wireProperties();
  wireLists();

  const t_configRecord* reglages = SoftwareSettings();
  const t_configWindow* placement = reglages ? &reglages->confWindows.confFormProductionDetailsTemplateEditor : nullptr;
  // Without settings, or with a negative recorded width, the window opens at 300, 100. Only the
  // position is taken from the settings; the size stays the one set above.
  if (placement && placement->width >= 0) move(placement->left, placement->top);
  else move(300, 100);

  // The ToolTip flag makes the label a top-level window of its own, so it can extend beyond the
  // dialog and is placed in screen coordinates.
  f_preview = new QLabel(this, Qt::ToolTip);
  f_preview->setObjectName("ImagePreview");
  f_preview->setStyleSheet("background: grey;");
  f_preview->setScaledContents(false);
  f_preview->hide();
  // Both objects report to eventFilter: the edit for the mouse entering and leaving, the preview
  // for the click that closes it.
  EditPicture->installEventFilter(this);
  f_preview->installEventFilter(this);
}

// Shows the picture named in EditPicture while the mouse is over the edit, and hides it on leaving
// or on a click on the preview. Events are only observed: each one goes on to the base class.
bool TFormProductionDetailsTemplateEditor::eventFilter(QObject* p_objet, QEvent* p_event) {
  if (p_objet == EditPicture && p_event->type() == QEvent::Enter) {
    const std::string fichier = sEd(EditPicture->text());
    std::error_code ignore;
    QPixmap image;
    // An empty name, a missing file or one Qt can't decode shows no preview. The error_code
    // overload is used so that a failing file system call returns false instead of throwing.
    if (!fichier.empty() && std::filesystem::is_regular_file(fichier, ignore) && image.load(EditPicture->text())) {
      // Fits the picture in a 200 by 200 square with its proportions kept: 800 by 400 becomes 200
      // by 100, and a smaller picture is enlarged.
      f_preview->setPixmap(image.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
      f_preview->adjustSize();
      f_preview->move(EditPicture->mapToGlobal(QPoint(EditPicture->width(), 0)));
      f_preview->show();
    }
  } else if ((p_objet == EditPicture && p_event->type() == QEvent::Leave) ||
             (p_objet == f_preview && p_event->type() == QEvent::MouseButtonPress)) {
    f_preview->hide();
  }
  return QDialog::eventFilter(p_objet, p_event);
}

// The placement is handed over when the window is destroyed, not at each closing; between two runs
// of Execute the object simply keeps its position.
TFormProductionDetailsTemplateEditor::~TFormProductionDetailsTemplateEditor() {
  EnregistrerPlacementDialogueImport(*this, kCleTemplateEditor);
}

// Connects each property field to a small writer that commitField applies to the focused item. A
// new field needs its connection here and its display in showProperties.
void TFormProductionDetailsTemplateEditor::wireProperties() {
  // The writer is captured by copy because the connection outlives this method. The text can be
  // captured by reference inside, since commitField runs the writer before it returns.
  auto texte = [this](QLineEdit* p_edit, std::function<void(t_ElemSailProductionDetails&, const std::string&)> p_ecrire) {
    connect(p_edit, &QLineEdit::editingFinished, this, [this, p_edit, p_ecrire] {
      // editingFinished also comes when an edit loses the focus, which can happen while
      // showProperties clears and disables fields; the test keeps such text out of the item.
      if (!f_interfaceConnected) return;
      const std::string t = sEd(p_edit->text());
      commitField([&](t_ElemSailProductionDetails& e) { p_ecrire(e, t); });
    });
  };
  texte(EditTitle, [](auto& e, const std::string& t) { e.f_title = t; });
  texte(EditID, [](auto& e, const std::string& t) { e.f_ID = t; });
  texte(EditValueFormula, [](auto& e, const std::string& t) { e.f_valueFormula = t; });
  texte(EditConditionFormula, [](auto& e, const std::string& t) { e.f_conditionFormula = t; });
  // The name and the loaded picture belong together, so the picture is loaded again as soon as the
  // name is written.
  texte(EditPicture, [](auto& e, const std::string& t) {
    e.f_pictureFilename = t;
    e.LoadPictureFromFile();
  });
  texte(EditWidth, [](auto& e, const std::string& t) { e.f_picturePrintWidth = template_editing::PrintSizeFromText(t); });
  texte(EditHeight, [](auto& e, const std::string& t) { e.f_picturePrintHeight = template_editing::PrintSizeFromText(t); });
  // The index is cast straight to the type, which relies on the order of kNomsTypes. The final
  // argument of commitField asks for the fields to be shown again, because the type decides which
  // of them are usable.
  connect(ComboBoxType, &QComboBox::activated, this, [this](int p_index) {
    if (!f_interfaceConnected) return;
    commitField([p_index](t_ElemSailProductionDetails& e) {
      e.f_datatype = t_ProductionDetailDataType(p_index);
      // Only a List item refers to a combo list; the reference is cleared when the item becomes
      // another type, and choosing List again starts without one.
      if (e.f_datatype != t_ProductionDetailDataType::List) e.f_comboRef.clear();
    }, true);
  });
  // The reference is stored as the list's displayed name, not as its row.
  connect(ComboBoxList, &QComboBox::activated, this, [this](int) {
    if (!f_interfaceConnected) return;
    const std::string t = sEd(ComboBoxList->currentText());
    commitField([&t](t_ElemSailProductionDetails& e) { e.f_comboRef = t; }, true);
  });
  // Unlike activated, currentTextChanged is also emitted when code changes the text. Without the
  // test, the clear() in showProperties would write an empty default value into the item.
  connect(ComboBoxDefaultValue, &QComboBox::currentTextChanged, this, [this](const QString& p_texte) {
    if (!f_interfaceConnected) return;
    commitField([&p_texte](t_ElemSailProductionDetails& e) { e.f_value = sEd(p_texte); });
  });
  const std::pair<QCheckBox*, int32_t> cases[3] = {
      {CheckBoxNewColumn, t_ElemSailProductionDetails::kOptionMemeLigne},
      {CheckBoxHidden, t_ElemSailProductionDetails::kOptionHiddenFromTemplate},
      {CheckBoxNotPrinted, t_ElemSailProductionDetails::kOptionNotPrintedFromTemplate}};
  // The copies "boite = boite, bit = bit" are needed because structured bindings can't be captured
  // directly before C++20.
  for (const auto& [boite, bit] : cases)
    connect(boite, &QCheckBox::clicked, this, [this, boite = boite, bit = bit](bool p_coche) {
      if (!f_interfaceConnected) return;
      commitField([&](t_ElemSailProductionDetails& e) {
        // Changes one option and leaves the others of the mask alone: with a bit of 4, options 1
        // become 5 when ticked, and 5 go back to 1 when unticked.
        if (p_coche) e.f_optionElem |= bit;
        else e.f_optionElem &= ~bit;
      });
    });
}

// Connects the Lists page. The handlers find the list again from the current row each time instead
// of keeping a pointer, because adding, deleting and dragging change what a row stands for.
void TFormProductionDetailsTemplateEditor::wireLists() {
  connect(ButtonAddList, &QPushButton::clicked, this, [this] { AddList(); });
  connect(ButtonDeleteList, &QPushButton::clicked, this, [this] { DeleteList(); });
  connect(ButtonAddListItem, &QPushButton::clicked, this, [this] { AddListItem(); });
  connect(ButtonDeleteListItem, &QPushButton::clicked, this, [this] { DeleteListItem(); });
  connect(ListBoxLists, &QListWidget::currentRowChanged, this, [this](int) {
    if (f_interfaceConnected) RefreshLists();
  });
  connect(ListBoxListContent, &QListWidget::currentRowChanged, this, [this](int p_row) {
    if (!f_interfaceConnected) return;
    t_comboElems* c = comboAt(WorkingCopy().f_listeComboElems, ListBoxLists->currentRow());
    // With no valid row, both edits are emptied instead of keeping the text of the former choice.
    const bool ok = c && p_row >= 0 && p_row < c->f_ElemIDs.Count();
    EditListItemText->setText(ok ? qEd(c->f_ElemIDs[p_row]) : QString());
    // The picture names may be fewer than the choices, as names are only filled in up to the rows
    // that need one; a missing name shows as empty.
    EditListItemPicture->setText(ok && p_row < c->f_PictureFilenames.Count() ? qEd(c->f_PictureFilenames[p_row]) : QString());
  });
  // clicked is emitted for the user's click and not for setChecked, so RefreshLists can set the
  // box without changing the list.
  connect(CheckBoxSharedList, &QCheckBox::clicked, this, [this](bool p_coche) {
    if (t_comboElems* c = comboAt(WorkingCopy().f_listeComboElems, ListBoxLists->currentRow())) {
      c->f_SharedList = p_coche;
      RefreshLists();
    }
  });
  connect(EditListName, &QLineEdit::returnPressed, this, [this] {
    if (t_comboElems* c = comboAt(WorkingCopy().f_listeComboElems, ListBoxLists->currentRow())) {
      c->f_ComboElemsName = sEd(EditListName->text());
      RefreshLists();
    }
  });
  connect(ListBoxLists, &QListWidget::itemDoubleClicked, this, [this] {
    t_comboElems* c = comboAt(WorkingCopy().f_listeComboElems, ListBoxLists->currentRow());
    if (!c) return;
    // The dialog works on a copy, so cancelling leaves the list's name untouched.
    std::string nom = c->f_ComboElemsName;
    if (!InputQuery("List name", "Enter the list name", nom)) return;
    c->f_ComboElemsName = Trim(nom);
    RefreshLists();
  });
  // One connection for both edits of a choice; p_image tells whether the text goes to the choice
  // itself or to its picture name.
  auto choix = [this](QLineEdit* p_edit, bool p_image) {
    connect(p_edit, &QLineEdit::editingFinished, this, [this, p_edit, p_image] {
      if (!f_interfaceConnected) return;
      t_comboElems* c = comboAt(WorkingCopy().f_listeComboElems, ListBoxLists->currentRow());
      const int row = ListBoxListContent->currentRow();
      if (!c || row < 0 || row >= c->f_ElemIDs.Count()) return;
      const std::string t = Trim(sEd(p_edit->text()));
      if (!p_image) {
        c->f_ElemIDs.SetStrings(row, t);
      } else {
        while (c->f_PictureFilenames.Count() <= row) c->f_PictureFilenames.Add("");
        c->f_PictureFilenames.SetStrings(row, t);
        // Comes after the name is stored, since the call receives only the row.
        c->LoadPictureFromFiles(row);
      }
      RefreshLists();
    });
  };
  choix(EditListItemText, false);
  choix(EditListItemPicture, true);
  // A drop inside a box moves the list or the choice with everything that goes with it.
  connect(ListBoxLists->model(), &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex&, int p_debut, int, const QModelIndex&, int p_arrivee) {
            if (!f_interfaceConnected) return;
            auto& listes = WorkingCopy().f_listeComboElems;
            // Qt gives the arrival as the row before which the item is dropped, counted before the
            // move. Going down, the item's own removal shifts it by one: row 1 dropped before 4
            // ends at 3. Going up it is unchanged: row 3 dropped before 1 ends at 1.
            const int cible = p_arrivee > p_debut ? p_arrivee - 1 : p_arrivee;
            // Takes a copy of the dragged list, removes the original and rebuilds the set in the
            // new order. With A B C D and D dropped before B, the target is 1: D is removed, A is
            // added, then D ahead of B, then B and C.
            auto copie = t_comboElems::copie(*listes.get_comboElems(p_debut));
            listes.supprimer(p_debut);
            t_listeComboElems reste;
            for (int i = 0; i < listes.Count(); ++i) {
              if (i == cible) reste.ajouter(std::move(copie));
              reste.ajouter(t_comboElems::copie(*listes.get_comboElems(i)));
            }
            // The loop places the copy only ahead of a remaining list. When dropped at the end,
            // the target equals the remaining count, the copy is still held here and is appended.
            if (copie) reste.ajouter(std::move(copie));
            listes.transfererFrom(reste);
            // RefreshLists clears the very box whose model is still reporting the move, so the
            // refresh is queued until the signal and the drop are over.
            QMetaObject::invokeMethod(this, [this, cible] {
              RefreshLists();
              ListBoxLists->setCurrentRow(cible);
            }, Qt::QueuedConnection);
          });
  connect(ListBoxListContent->model(), &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex&, int p_debut, int, const QModelIndex&, int p_arrivee) {
            if (!f_interfaceConnected) return;
            t_comboElems* c = comboAt(WorkingCopy().f_listeComboElems, ListBoxLists->currentRow());
            if (!c) return;
            const int cible = p_arrivee > p_debut ? p_arrivee - 1 : p_arrivee;
            // Uses the same target row as for the lists above. The refresh is queued for the same
            // reason.
            c->MoveElem(p_debut, cible);
            QMetaObject::invokeMethod(this, [this, cible] {
              RefreshLists();
              ListBoxListContent->setCurrentRow(cible);
            }, Qt::QueuedConnection);
          });
}

// Prefers the registered dialog, asked for anew on each call because the getter may start or stop
// returning one. The fallback is created once, kept for later calls, and destroyed with the editor
// as its child.
TFormEditStyle* TFormProductionDetailsTemplateEditor::formEditStyle() {
  if (g_accesEditStyle)
    if (TFormEditStyle* f = g_accesEditStyle()) return f;
  if (!f_formEditStyle) f_formEditStyle = new TFormEditStyle(this);
  return f_formEditStyle;
}

// Same choice as formEditStyle, for the dialog that edits the default styles of the item types.
TFormEditReportStyle* TFormProductionDetailsTemplateEditor::formEditReportStyle() {
  if (g_accesEditReportStyle)
    if (TFormEditReportStyle* f = g_accesEditReportStyle()) return f;
  if (!f_formEditReportStyle) f_formEditReportStyle = new TFormEditReportStyle(this);
  return f_formEditReportStyle;
}

// Fills the XLS, Sail and function menus; the template variables have their own rebuild. It reads
// f_voile and the software object's variables, so the sail has to be set before Execute calls it.
void TFormProductionDetailsTemplateEditor::buildInsertMenus() {
  const t_configRecord* reglages = SoftwareSettings();
  f_defaultVariables.LoadFromCSVFile(reglages ? reglages->Paths.DefaultVariablesListFile : std::string());
  // The label and the inserted text are separate, so that a menu can show a bare name and insert
  // it with its prefix: "MRuleValue0" inserts "[XLS:MRuleValue0]". The text is captured by copy,
  // as the action outlives this method.
  auto entree = [this](QMenu* p_menu, const std::string& p_nom, const std::string& p_insertion) {
    QAction* a = p_menu->addAction(qEd(p_nom));
    connect(a, &QAction::triggered, this, [this, p_insertion] { InsertText(p_insertion); });
  };
  MenuInsertXLSVar->clear();
  // Without the software object, this menu is left empty.
  if (TrimoraSoftware) {
    const TStringList& categories = TrimoraSoftware->GetProdDetailVariableCategories();
    const int32_t n = TrimoraSoftware->GetProdDetailVariableCount();
    for (int32_t c = 0; c < categories.Count(); ++c) {
      QMenu* sous = MenuInsertXLSVar->addMenu(qEd(categories[c]));
      // Names are gathered with their sub-index because the variables are numbered across all
      // categories, while the submenu follows the order inside its own.
      std::vector<std::pair<int32_t, std::string>> noms;
      for (int32_t i = 0; i < n; ++i)
        if (TrimoraSoftware->GetProdDetailVariableCategory(i) == c)
          noms.emplace_back(TrimoraSoftware->GetProdDetailVariableSubIndex(i), TrimoraSoftware->GetProdDetailVariableName(i));
      // Sorts on the sub-index alone; the stable sort keeps variables with equal sub-indexes in
      // the order they were read.
      std::stable_sort(noms.begin(), noms.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [indice, nom] : noms) entree(sous, nom, "[XLS:" + nom + "]");
    }
  }
  MenuInsertSailVar->clear();
  // Goes through all the default variables once per category, so a variable appears under the one
  // category whose index it carries.
  for (int32_t c = 0; c < f_defaultVariables.f_listeCategories.Count(); ++c) {
    QMenu* sous = MenuInsertSailVar->addMenu(qEd(f_defaultVariables.f_listeCategories[c]));
    for (int32_t i = 0; i < f_defaultVariables.Count(); ++i)
      if (f_defaultVariables.get_element(i)->CategoryIndex == c) {
        const std::string& nom = f_defaultVariables.get_element(i)->VariableName;
        entree(sous, nom, "[Sail:" + nom + "]");
      }
  }
  // This submenu takes the default variables without a category and, further down, those of the
  // sail. With no default variables loaded only the sail's can appear, hence the other title.
  QMenu* autres =
      MenuInsertSailVar->addMenu(f_defaultVariables.Count() > 0 ? "Uncategorized" : "User-defined variables");
  for (int32_t i = 0; i < f_defaultVariables.Count(); ++i)
    if (f_defaultVariables.get_element(i)->CategoryIndex < 0) {
      const std::string& nom = f_defaultVariables.get_element(i)->VariableName;
      entree(autres, nom, "[Sail:" + nom + "]");
    }
  TStringList generes;
  if (f_voile) {
    TStringList noms, textes;
    t_liste_reels valeurs;
    t_listeTypeMesure types;
    t_listeUniteMesure unites;
    t_liste_Boolean grandes;
    // The values, types and units are filled because the call asks for lists to put them in; only
    // the names and texts are used here.
    f_voile->FillVariableListVSK(noms, valeurs, textes, types, unites, grandes, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
    for (int32_t i = 0; i < noms.Count(); ++i) {
      // rfind with position 0 tests for a prefix: after trimming, " =A+B" counts as a formula and
      // is left out, while "12" is kept. The texts may be fewer than the names, so the index is
      // tested first.
      const bool formule = i < textes.Count() && Trim(textes[i]).rfind("=", 0) == 0;
      // A name already among the default variables has its entry above and would otherwise be
      // offered twice.
      if (formule || f_defaultVariables.FindDefaultVariableByName(noms[i])) continue;
      entree(autres, noms[i], "[Sail:" + noms[i] + "]");
    }
    f_voile->AjouterAutoGeneratedVars(generes, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  // Without a sail, or with one that yields no generated variables, there is no such submenu.
  if (generes.Count() > 0) {
    QMenu* auto_ = MenuInsertSailVar->addMenu("Auto. generated variables");
    for (int32_t i = 0; i < generes.Count(); ++i) entree(auto_, generes[i], "[Sail:" + generes[i] + "]");
  }
  MenuInsertFunction->clear();
  std::vector<std::string> fonctions;
  FillFormulaFunctionList(fonctions);
  for (const std::string& f : fonctions) entree(MenuInsertFunction, f, f);
}

// The entries come from the working copy, so items just added or renamed are offered even before
// the template is saved.
void TFormProductionDetailsTemplateEditor::RebuildTemplateVarMenu() {
  MenuInsertTemplateVar->clear();
  for (const auto& [nom, insertion] : template_editing::TemplateVarEntries(WorkingCopy())) {
    QAction* a = MenuInsertTemplateVar->addAction(qEd(nom));
    connect(a, &QAction::triggered, this, [this, insertion = insertion] { InsertText(insertion); });
  }
}

// Inserts at the cursor of the edit that has the focus, or of the last one remembered by the focus
// handler. If neither belongs to this window, nothing is inserted.
void TFormProductionDetailsTemplateEditor::InsertText(const std::string& p_text) {
  QLineEdit* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!e || !isAncestorOf(e)) e = f_derniereSaisie;
  if (!e || !isAncestorOf(e)) return;
  e->insert(qEd(p_text));  // replaces the selection
  // Gives the focus back so that the user can go on typing. The text itself reaches the item
  // later, through editingFinished.
  e->setFocus();
}

// Refills the box from the edition's set and selects the edition's current template. It ends with
// f_interfaceConnected true whatever it was before, unlike the refresh methods that restore it, so
// it must not be called in the middle of another guarded refill.
void TFormProductionDetailsTemplateEditor::fillTemplateBox() {
  f_interfaceConnected = false;
  ComboBoxTemplate->clear();
  for (int32_t i = 0; i < f_edition->f_set.Count(); ++i)
    ComboBoxTemplate->addItem(qEd(f_edition->f_set.get_ListeElemSailProductionDetails(i)->f_ident));
  ComboBoxTemplate->setCurrentIndex(f_edition->f_selected);
  f_interfaceConnected = true;
}

// The edition changes template first, because both refreshes read the working copy.
void TFormProductionDetailsTemplateEditor::templateChanged() {
  f_edition->ChangeTemplate(ComboBoxTemplate->currentIndex());
  RefreshItems();
  RefreshLists();
}

// Prepares the window for the named template, then blocks until it is closed. It returns true
// however the window was closed, so the result says nothing about saving.
bool TFormProductionDetailsTemplateEditor::Execute(const std::string& p_configToSelect) {
  t_ListeListeElemSailProductionDetails* ensemble = TrimoraSoftware ? TrimoraSoftware->ProdDetailsTemplates() : nullptr;
  if (!ensemble) ensemble = &f_ensembleVide;
  // The sets are compared by address: opening again on the same set keeps the edition object, and
  // another set gets a new one, with its text callback.
  if (&f_edition->f_set != ensemble) {
    f_edition = std::make_unique<t_ProductionDetailsTemplateEditing>(*ensemble);
    f_edition->f_saisirTexte = &InputQuery;
  }
  buildInsertMenus();
  fillTemplateBox();
  // fillTemplateBox has just put the name of the edition's template in the box, so this compares
  // the template last edited with the one asked for. Only a difference or an invalid selection
  // leads to a search by name; a failed search shows its message and the window still opens.
  if (!AnsiSameText(sEd(ComboBoxTemplate->currentText()), p_configToSelect) || !f_edition->HasValidSelection()) {
    std::string erreur;
    if (!f_edition->SelectTemplateByName(p_configToSelect, erreur)) ShowMessage(erreur);
  } else
    f_edition->ChangeTemplate(f_edition->f_selected);
  // Filled a second time because the selection may have moved since the first call.
  fillTemplateBox();
  RefreshItems();
  RefreshLists();
  // A pending copy is kept as a row number, which would point at an unrelated item in another
  // template.
  cancelStyleCopies();
  PageControl->setCurrentIndex(0);
  // A negative group ID means none and is shown as an empty edit.
  EditGroupID->setText(ensemble->f_groupID >= 0 ? QString::number(ensemble->f_groupID) : QString());
  // A negative date means that there is none. The label shows the first five characters of the
  // time, and its tooltip the full text.
  if (ensemble->f_lastUpdate >= 0) {
    LabelDate->setText(qEd("Date: " + DateToStrJMA(ensemble->f_lastUpdate) + " " + HeureToStr(false, ensemble->f_lastUpdate).substr(0, 5)));
    LabelDate->setToolTip(qEd("Date: " + DateToStrJMA(ensemble->f_lastUpdate) + " " + HeureToStr(false, ensemble->f_lastUpdate)));
    LabelDate->show();
  } else {
    LabelDate->hide();
  }
  exec();
  return true;
}

int32_t TFormProductionDetailsTemplateEditor::AdminGetGroupIDForPDTFile() const {
  return template_editing::AdminGroupID(EditGroupID->isEnabled(), sEd(EditGroupID->text()));
}

// The row of the tree's current item, or -1. The current item is the one with the keyboard focus
// and is separate from the selection, which may hold several rows.
int32_t TFormProductionDetailsTemplateEditor::focusedRow() const {
  QTreeWidgetItem* item = ListViewItems->currentItem();
  return item ? ListViewItems->indexOfTopLevelItem(item) : -1;
}

// The tree has one row per item in the same order, so the row serves directly as the index into
// the working copy. Null when no row is current.
t_ElemSailProductionDetails* TFormProductionDetailsTemplateEditor::focusedItem() const {
  return itemAt(f_edition->f_ListeElemSailProductionDetails, focusedRow());
}

// Leaves exactly one row selected and current. For a row outside the tree, such as -1 on an empty
// list, topLevelItem gives null and the selection is just cleared.
void TFormProductionDetailsTemplateEditor::selectRow(int32_t p_row) {
  ListViewItems->clearSelection();
  if (QTreeWidgetItem* item = ListViewItems->topLevelItem(p_row)) {
    ListViewItems->setCurrentItem(item);
    item->setSelected(true);
  }
}

// Rebuilds the tree from the working copy, then shows the properties and reports same-line
// problems. Any change to the items has to be followed by this call, since rows and items are
// matched by position.
void TFormProductionDetailsTemplateEditor::RefreshItems() {
  const bool connecte = f_interfaceConnected;
  f_interfaceConnected = false;
  // clear() destroys the row objects, so the focus and the selection are remembered as row numbers
  // and put back by number. A caller that changes the order or the count has to set its own
  // selection afterwards.
  const int32_t courant = focusedRow();
  std::vector<bool> selection(size_t(ListViewItems->topLevelItemCount()), false);
  for (int i = 0; i < ListViewItems->topLevelItemCount(); ++i) selection[size_t(i)] = ListViewItems->topLevelItem(i)->isSelected();
  ListViewItems->clear();
  const t_ListeElemSailProductionDetails& liste = WorkingCopy();
  for (int32_t i = 0; i < liste.Count(); ++i) {
    const t_ElemSailProductionDetails& e = *liste.get_ElemSailProductionDetails(i);
    auto* item = new QTreeWidgetItem(ListViewItems);
    item->setText(0, qEd(template_editing::ItemCaption(e)));
    item->setText(1, qEd(e.f_ID));
    item->setText(2, qEd(template_editing::TypeName(e.f_datatype)));
    item->setText(3, qEd(e.f_comboRef));
    item->setText(4, qEd(e.f_value));
    item->setText(5, qEd(e.f_valueFormula));
    item->setText(6, qEd(e.f_conditionFormula));
    // The column shows only the file name, while the item keeps the full path.
    item->setText(7, qEd(std::filesystem::path(e.f_pictureFilename).filename().string()));
    item->setText(8, e.f_titleFontStyle.Enabled() ? "*" : "");
    item->setText(9, e.f_valueFontStyle.Enabled() ? "*" : "");
    const bool categorie = e.f_datatype == t_ProductionDetailDataType::CategoryTitle;
    for (int c = 0; c < 10; ++c) {
      QFont f = item->font(c);
      f.setBold(categorie);
      item->setFont(c, f);
      item->setForeground(c, categorie ? QColor(Qt::blue) : QColor(Qt::black));
    }
  }
  if (courant >= 0 && courant < liste.Count()) {
    // setCurrentItem also selects its row, so it has to come before the loop that puts back the
    // remembered selection.
    ListViewItems->setCurrentItem(ListViewItems->topLevelItem(courant));
    for (int i = 0; i < ListViewItems->topLevelItemCount() && size_t(i) < selection.size(); ++i)
      ListViewItems->topLevelItem(i)->setSelected(selection[size_t(i)]);
  }
  // Restores the former value instead of setting true, so that the refresh can be called while
  // handlers are already held off.
  f_interfaceConnected = connecte;
  showProperties();
  checkSameLine();
}

// Joins the problems into one message, so that the user has a single box to close, and shows
// nothing when there are none.
void TFormProductionDetailsTemplateEditor::checkSameLine() {
  const std::vector<std::string> lignes = template_editing::SameLineProblems(WorkingCopy());
  if (lignes.empty()) return;
  std::string message;
  for (const std::string& l : lignes) message += (message.empty() ? "" : "\r\n") + l;
  ShowMessage(message);
}

// Copies the tree's selection into f_checked. The functions of template_editing receive only the
// list, so this mark is how they learn what is selected; it has to be called before them. A
// missing row counts as not selected.
void TFormProductionDetailsTemplateEditor::markSelection() {
  t_ListeElemSailProductionDetails& liste = WorkingCopy();
  for (int32_t i = 0; i < liste.Count(); ++i) {
    QTreeWidgetItem* item = ListViewItems->topLevelItem(i);
    liste.get_ElemSailProductionDetails(i)->f_checked = item && item->isSelected();
  }
}

// Fills the property fields from the selection: one item shows its values, while none or several
// leave the fields empty and disabled. It also renews the f_checked marks, so marks set by other
// means do not outlast this call.
void TFormProductionDetailsTemplateEditor::showProperties() {
  const bool connecte = f_interfaceConnected;
  f_interfaceConnected = false;
  markSelection();
  int32_t nbSelection = 0;
  bool titreAvecStyle = false, valeurAvecStyle = false;
  for (int32_t i = 0; i < WorkingCopy().Count(); ++i) {
    const auto* e = WorkingCopy().get_ElemSailProductionDetails(i);
    if (!e->f_checked) continue;
    ++nbSelection;
    titreAvecStyle = titreAvecStyle || e->f_titleFontStyle.Enabled();
    valeurAvecStyle = valeurAvecStyle || e->f_valueFontStyle.Enabled();
  }
  // The current row may be unselected while another row is the single selected one, for instance
  // after a Ctrl+click that unselects it. In that case the loop below finds the marked item.
  const t_ElemSailProductionDetails* e = nbSelection == 1 ? focusedItem() : nullptr;
  if (nbSelection == 1 && (!e || !e->f_checked)) {
    for (int32_t i = 0; i < WorkingCopy().Count(); ++i)
      if (WorkingCopy().get_ElemSailProductionDetails(i)->f_checked) e = WorkingCopy().get_ElemSailProductionDetails(i);
  }
  const QList<QWidget*> champs = {EditTitle,  EditID,         ComboBoxType,     ComboBoxList,     ComboBoxDefaultValue,
                                  EditValueFormula, EditConditionFormula, EditPicture, EditWidth, EditHeight,
                                  CheckBoxNewColumn, CheckBoxHidden, CheckBoxNotPrinted};
  GroupBoxItemProperties->setEnabled(nbSelection > 0);
  // Values can be edited for a single item only; with several selected, the group stays enabled
  // for the style buttons.
  for (QWidget* w : champs) w->setEnabled(e != nullptr);
  // Emptying comes before filling so that nothing of the former item remains, whichever branch
  // follows.
  ComboBoxList->clear();
  ComboBoxDefaultValue->clear();
  for (QLineEdit* l : {EditTitle, EditID, EditValueFormula, EditConditionFormula, EditPicture, EditWidth, EditHeight})
    l->clear();
  for (QCheckBox* c : {CheckBoxNewColumn, CheckBoxHidden, CheckBoxNotPrinted}) c->setChecked(false);
  ComboBoxType->setCurrentIndex(-1);
  if (e) {
    EditTitle->setText(qEd(e->f_title));
    EditID->setText(qEd(e->f_ID));
    ComboBoxType->setCurrentIndex(int(e->f_datatype));
    TStringList noms;
    WorkingCopy().f_listeComboElems.FillStringsWithComboNames(noms);
    for (const std::string& n : noms.Lines()) ComboBoxList->addItem(qEd(n));
    const bool liste = e->f_datatype == t_ProductionDetailDataType::List;
    ComboBoxList->setEnabled(liste);
    // An index of -1 shows no list for the other types; without it, the box would display the
    // first name added.
    ComboBoxList->setCurrentIndex(liste ? WorkingCopy().f_listeComboElems.GetListIndexFromRef(e->f_comboRef) : -1);
    if (liste) {
      TStringList choix;
      WorkingCopy().f_listeComboElems.FillStringsWithComboElems(choix, e->f_comboRef);
      for (const std::string& c : choix.Lines()) ComboBoxDefaultValue->addItem(qEd(c));
    }
    // Has to follow the filling: adding the first choice to an empty box selects it and puts its
    // text in the edit. The value is shown even if it is not among the choices.
    ComboBoxDefaultValue->setEditText(qEd(e->f_value));
    EditValueFormula->setText(qEd(e->f_valueFormula));
    EditConditionFormula->setText(qEd(e->f_conditionFormula));
    EditPicture->setText(qEd(e->f_pictureFilename));
    EditWidth->setText(qEd(template_editing::PrintSizeText(e->f_picturePrintWidth)));
    EditHeight->setText(qEd(template_editing::PrintSizeText(e->f_picturePrintHeight)));
    CheckBoxNewColumn->setChecked(e->Option_MemeLigne());
    CheckBoxHidden->setChecked(e->Option_HiddenFromTemplate());
    CheckBoxNotPrinted->setChecked(e->Option_NotPrintedFromTemplate());
    // A note has no title style and a category title has no value style, so for a note the title
    // buttons are off and for a category title the value buttons are off.
    const bool titre = e->f_datatype != t_ProductionDetailDataType::Note;
    const bool valeur = e->f_datatype != t_ProductionDetailDataType::CategoryTitle;
    ButtonEditTitleStyle->setEnabled(titre);
    ButtonCopyTitleStyle->setEnabled(titre);
    // Deleting is offered only if the item has a style of its own to delete.
    ButtonDeleteTitleStyle->setEnabled(titre && e->f_titleFontStyle.Enabled());
    ButtonEditValueStyle->setEnabled(valeur);
    ButtonCopyValueStyle->setEnabled(valeur);
    ButtonDeleteValueStyle->setEnabled(valeur && e->f_valueFontStyle.Enabled());
  } else {
    ButtonEditTitleStyle->setEnabled(nbSelection > 1);
    ButtonEditValueStyle->setEnabled(nbSelection > 1);
    // With several items, one of them having its own style is enough to offer the deletion.
    ButtonDeleteTitleStyle->setEnabled(nbSelection > 1 && titreAvecStyle);
    ButtonDeleteValueStyle->setEnabled(nbSelection > 1 && valeurAvecStyle);
    ButtonCopyTitleStyle->setEnabled(false);
    ButtonCopyValueStyle->setEnabled(false);
  }
  f_interfaceConnected = connecte;
}

// Applies one change to the focused item and rebuilds the display from it. With no current row the
// change is dropped. The writer runs before the refresh, which would otherwise put the old value
// back in the fields.
void TFormProductionDetailsTemplateEditor::commitField(
    const std::function<void(t_ElemSailProductionDetails&)>& p_ecrire, bool p_refreshProperties) {
  t_ElemSailProductionDetails* e = focusedItem();
  if (!e) return;
  p_ecrire(*e);
  RefreshItems();
  if (p_refreshProperties) showProperties();
}

// Inserts an item after the focused one, with the type and list at present shown in the property
// fields, so that several items of a kind can be added in a row.
void TFormProductionDetailsTemplateEditor::NewItem() {
  t_ListeElemSailProductionDetails& liste = WorkingCopy();
  auto e = std::make_unique<t_ElemSailProductionDetails>();
  // An index of -1, as when no single item is shown, leaves the type that a new item has by
  // default.
  if (ComboBoxType->currentIndex() >= 0) e->f_datatype = t_ProductionDetailDataType(ComboBoxType->currentIndex());
  if (e->f_datatype == t_ProductionDetailDataType::List) e->f_comboRef = sEd(ComboBoxList->currentText());
  const int32_t ligne = focusedRow();
  // With five items, focus on row 1 inserts at 2; focus on the last row, or no focus, gives 5,
  // which appends.
  int32_t position = liste.Count();
  if (ligne >= 0 && ligne < liste.Count() - 1) position = ligne + 1;
  liste.inserer(position, std::move(e));
  RefreshItems();
  // RefreshItems puts the old row numbers back, so the new item is selected only after it.
  selectRow(position);
}

void TFormProductionDetailsTemplateEditor::DeleteSelected() {
  markSelection();
  const std::string question = template_editing::DeleteSelectedQuestion(WorkingCopy());
  // An empty question ends the deletion just as any answer other than yes does.
  if (question.empty() || MessageDlg(question, mtConfirmation, mbYesNo) != mrYes) return;
  int32_t ligne = template_editing::DeleteChecked(WorkingCopy());
  // Emptying the tree first makes RefreshItems find no focus and no selection to restore; the old
  // row numbers would now fall on other items.
  ListViewItems->clear();
  RefreshItems();
  // Keeps the row within the shortened list: row 3 with three items left becomes 2. An empty list
  // gives -1, for which selectRow selects nothing.
  if (ligne >= WorkingCopy().Count()) ligne = WorkingCopy().Count() - 1;
  selectRow(ligne);
}

void TFormProductionDetailsTemplateEditor::MoveUpSelected() { deplacerSelection(template_editing::MoveCheckedUp); }

void TFormProductionDetailsTemplateEditor::MoveDownSelected() { deplacerSelection(template_editing::MoveCheckedDown); }

// Moves the ticked items, then shows the list again with the focused item and the ticks kept.
void TFormProductionDetailsTemplateEditor::deplacerSelection(void (*p_deplacer)(t_ListeElemSailProductionDetails&)) {
  // The moving function receives only the list, so the selection has to be in the f_checked marks
  // before the call.
  markSelection();
  // The focused item is followed by its address, because its row is what the move changes.
  t_ElemSailProductionDetails* suivi = focusedItem();
  p_deplacer(WorkingCopy());
  ListViewItems->clear();
  RefreshItems();
  f_interfaceConnected = false;
  for (int32_t i = 0; i < WorkingCopy().Count(); ++i) {
    QTreeWidgetItem* item = ListViewItems->topLevelItem(i);
    if (WorkingCopy().get_ElemSailProductionDetails(i) == suivi) ListViewItems->setCurrentItem(item);
  }
  for (int32_t i = 0; i < WorkingCopy().Count(); ++i)
    ListViewItems->topLevelItem(i)->setSelected(WorkingCopy().get_ElemSailProductionDetails(i)->f_checked);
  f_interfaceConnected = true;
  showProperties();
}

// Notes are the type without a title style, so they are the type passed as excluded.
void TFormProductionDetailsTemplateEditor::EditTitleStyle() {
  editerStyle(t_ProductionDetailDataType::Note, template_editing::DefaultTitleStyle,
              &t_ElemSailProductionDetails::f_titleFontStyle);
}

// Category titles are the type without a value style, so they are the type passed as excluded.
void TFormProductionDetailsTemplateEditor::EditValueStyle() {
  editerStyle(t_ProductionDetailDataType::CategoryTitle, template_editing::DefaultValueStyle,
              &t_ElemSailProductionDetails::f_valueFontStyle);
}

// Shared by the title and value styles: p_style picks the member to edit, p_defaut gives the
// template's default for a type, and p_sansStyle is the type that has no such style. The focused
// item supplies the style shown at first, and the result goes to the marked items.
void TFormProductionDetailsTemplateEditor::editerStyle(
    t_ProductionDetailDataType p_sansStyle,
    t_fontStyle (*p_defaut)(const t_ListeElemSailProductionDetails&, t_ProductionDetailDataType),
    t_fontStyle t_ElemSailProductionDetails::*p_style) {
  t_ElemSailProductionDetails* e = focusedItem();
  if (!e) return;
  markSelection();
  // Items of the kind without that style edit an empty one and keep theirs.
  const bool sans = e->f_datatype == p_sansStyle;
  TFormEditStyle* f = formEditStyle();
  // The dialog receives the default for the item's type as well as the item's own style.
  f->Execute(sans ? t_fontStyle() : p_defaut(WorkingCopy(), e->f_datatype), sans ? t_fontStyle() : e->*p_style);
  // Closing the dialog in any way other than saving leaves the items untouched.
  if (f->CloseStatus() != csSave) return;
  for (int32_t i = 0; i < WorkingCopy().Count(); ++i) {
    auto* s = WorkingCopy().get_ElemSailProductionDetails(i);
    // Items of the excluded type are passed over: with a text and a note selected, a title style
    // is given to the text only.
    if (s->f_checked && s->f_datatype != p_sansStyle) s->*p_style = f->FontStyle();
  }
  RefreshItems();
}

// Deleting means assigning a default t_fontStyle to each marked item. The refresh then brings the
// "*" column and the delete button up to date.
void TFormProductionDetailsTemplateEditor::DeleteTitleStyle() {
  markSelection();
  for (int32_t i = 0; i < WorkingCopy().Count(); ++i)
    if (WorkingCopy().get_ElemSailProductionDetails(i)->f_checked)
      WorkingCopy().get_ElemSailProductionDetails(i)->f_titleFontStyle = t_fontStyle();
  RefreshItems();
}

void TFormProductionDetailsTemplateEditor::DeleteValueStyle() {
  markSelection();
  for (int32_t i = 0; i < WorkingCopy().Count(); ++i)
    if (WorkingCopy().get_ElemSailProductionDetails(i)->f_checked)
      WorkingCopy().get_ElemSailProductionDetails(i)->f_valueFontStyle = t_fontStyle();
  RefreshItems();
}

// Rows of -1 mean that no copy is pending. Both copies are dropped together and the buttons
// released.
void TFormProductionDetailsTemplateEditor::cancelStyleCopies() {
  f_copyPaste_titleStyleItemIndex = -1;
  f_copyPaste_valueStyleItemIndex = -1;
  showStyleCopies();
}

// The copy buttons are checkable and toggle themselves at each click, so their pressed state is
// set again from the row numbers, which hold the truth.
void TFormProductionDetailsTemplateEditor::showStyleCopies() {
  ButtonCopyTitleStyle->setChecked(f_copyPaste_titleStyleItemIndex >= 0);
  ButtonCopyValueStyle->setChecked(f_copyPaste_valueStyleItemIndex >= 0);
}

// One button serves for both copying and applying. The source row is remembered rather than the
// style, so the style applied is the one the source has at the time of applying. The references
// make the title and value buttons share the code.
void TFormProductionDetailsTemplateEditor::CopyPasteStyle(bool p_title) {
  int32_t& propre = p_title ? f_copyPaste_titleStyleItemIndex : f_copyPaste_valueStyleItemIndex;
  int32_t& autre = p_title ? f_copyPaste_valueStyleItemIndex : f_copyPaste_titleStyleItemIndex;
  const int32_t ligne = focusedRow();
  if (ligne < 0) return;
  // With nothing pending and focus on row 2, row 2 becomes the source. A click with the focus
  // still on row 2 gives it up; a click with the focus on row 5 goes on to apply.
  if (propre < 0 || propre == ligne) {
    propre = propre < 0 ? ligne : -1;
    showStyleCopies();
    return;
  }
  bool lesDeux = false;
  // The question is asked only if a copy of the other style is pending too; any answer but the
  // first button applies just the style of the clicked one.
  if (autre >= 0) {
    t_DemandeDialogue demande;
    demande.message = "Do you want to apply style on both title and value:";
    demande.type = mtConfirmation;
    demande.buttons = mbYesNo;
    demande.buttonCaptions = {"Both", p_title ? "Only title" : "Only value"};
    lesDeux = dialogs().messageDlg(demande) == mrYes;
  }
  markSelection();
  // A source of -1 switches its half off. For the title button with title source 2 and value
  // source 4, "Both" gives 2 and 4, and "Only title" gives 2 and -1.
  const int32_t sourceTitre = p_title ? propre : (lesDeux ? autre : -1);
  const int32_t sourceValeur = p_title ? (lesDeux ? autre : -1) : propre;
  t_ListeElemSailProductionDetails& liste = WorkingCopy();
  // itemAt returns null for -1 or a row that no longer exists. A note as source has no title style
  // to give, so nothing is applied and the copy stays pending.
  if (const auto* s = itemAt(liste, sourceTitre);
      s && s->f_datatype != t_ProductionDetailDataType::Note) {
    const t_fontStyle style = s->f_titleFontStyle;
    for (int32_t i = 0; i < liste.Count(); ++i)
      if (liste.get_ElemSailProductionDetails(i)->f_checked) liste.get_ElemSailProductionDetails(i)->f_titleFontStyle = style;
    f_copyPaste_titleStyleItemIndex = -1;
  }
  // The counterpart for the value style, where a category title is the source with nothing to
  // give.
  if (const auto* s = itemAt(liste, sourceValeur);
      s && s->f_datatype != t_ProductionDetailDataType::CategoryTitle) {
    const t_fontStyle style = s->f_valueFontStyle;
    for (int32_t i = 0; i < liste.Count(); ++i)
      if (liste.get_ElemSailProductionDetails(i)->f_checked) liste.get_ElemSailProductionDetails(i)->f_valueFontStyle = style;
    f_copyPaste_valueStyleItemIndex = -1;
  }
  showStyleCopies();
  RefreshItems();
}

// Edits the default styles kept on the template itself. The tree shows only whether an item has
// its own style, so no refresh is needed.
void TFormProductionDetailsTemplateEditor::EditDefaultStyles() {
  t_ListeElemSailProductionDetails& l = WorkingCopy();
  TFormEditReportStyle* f = formEditReportStyle();
  // Eight styles for five types: a category has only a title style and a note only a value style.
  // The order of the arguments has to match the dialog's, since all of them are style members that
  // could be swapped without an error.
  f->Execute(l.f_categoryTitleDefaultFontStyle, l.f_textTitleDefaultFontStyle, l.f_textValueDefaultFontStyle,
             l.f_listTitleDefaultFontStyle, l.f_listValueDefaultFontStyle, l.f_numericTitleDefaultFontStyle,
             l.f_numericValueDefaultFontStyle, l.f_noteValueDefaultFontStyle);
  // Nothing is written unless the dialog was closed by saving, so the defaults change together or
  // not at all.
  if (f->CloseStatus() != csSave) return;
  l.f_categoryTitleDefaultFontStyle = f->CategoryTitleFontStyle();
  l.f_textTitleDefaultFontStyle = f->TextTitleFontStyle();
  l.f_textValueDefaultFontStyle = f->TextValueFontStyle();
  l.f_listTitleDefaultFontStyle = f->ListTitleFontStyle();
  l.f_listValueDefaultFontStyle = f->ListValueFontStyle();
  l.f_numericTitleDefaultFontStyle = f->NumericTitleFontStyle();
  l.f_numericValueDefaultFontStyle = f->NumericValueFontStyle();
  l.f_noteValueDefaultFontStyle = f->NoteValueFontStyle();
}

// Rebuilds both boxes of the Lists page from the working copy and keeps the current rows by
// number. The row handlers call it in turn, so it holds them off while it clears and fills.
void TFormProductionDetailsTemplateEditor::RefreshLists() {
  const bool connecte = f_interfaceConnected;
  f_interfaceConnected = false;
  t_listeComboElems& listes = WorkingCopy().f_listeComboElems;
  int ligne = ListBoxLists->currentRow();
  // After the last of three lists is deleted, row 2 becomes 1; with no list left it becomes -1 and
  // comboAt gives null, which empties the rest of the page.
  if (ligne >= listes.Count()) ligne = listes.Count() - 1;
  ListBoxLists->clear();
  for (int32_t i = 0; i < listes.Count(); ++i) {
    const t_comboElems* c = listes.get_comboElems(i);
    auto* item = new QListWidgetItem(qEd(c->f_ComboElemsName), ListBoxLists);
    if (c->f_SharedList) {
      QFont f = item->font();
      f.setBold(true);
      f.setItalic(true);
      item->setFont(f);
      item->setForeground(QColor(Qt::blue));
    }
  }
  // The selected row in white on light blue (BGR 16750899).
  ListBoxLists->setStyleSheet("QListWidget::item:selected { color: white; background: #3399FF; }");
  ListBoxLists->setCurrentRow(ligne);
  const t_comboElems* c = comboAt(listes, ligne);
  CheckBoxSharedList->setChecked(c && c->f_SharedList);
  EditListName->setText(c ? qEd(c->f_ComboElemsName) : QString());
  const int choix = ListBoxListContent->currentRow();
  ListBoxListContent->clear();
  if (c)
    for (int32_t i = 0; i < c->f_ElemIDs.Count(); ++i) {
      std::string texte = c->f_ElemIDs[i];
      // The picture's file name is added for display only, as in "Red [red.bmp]"; the edits are
      // filled from the list itself and not from this text.
      if (i < c->f_PictureFilenames.Count() && !c->f_PictureFilenames[i].empty())
        texte += " [" + std::filesystem::path(c->f_PictureFilenames[i]).filename().string() + "]";
      ListBoxListContent->addItem(qEd(texte));
    }
  // Keeps the same row, or the last one if the list shown now is shorter: row 5 with three choices
  // becomes 2, and an empty box gives -1.
  ListBoxListContent->setCurrentRow(std::min(choix, ListBoxListContent->count() - 1));
  f_interfaceConnected = connecte;
}

// Cancelling the input adds nothing. The name is trimmed before it is stored.
void TFormProductionDetailsTemplateEditor::AddList() {
  std::string nom = "New list";
  if (!InputQuery("New list", "Enter the new list name", nom)) return;
  auto c = std::make_unique<t_comboElems>();
  c->f_ComboElemsName = Trim(nom);
  const int32_t i = WorkingCopy().f_listeComboElems.ajouter(std::move(c));
  // Goes through "no row" so that the final setCurrentRow is a real change of row: its handler
  // then shows the content of the new list.
  ListBoxLists->setCurrentRow(-1);
  RefreshLists();
  ListBoxLists->setCurrentRow(i);
}

// Items that refer to the deleted list are not touched here. RefreshLists then settles on a row
// that still exists.
void TFormProductionDetailsTemplateEditor::DeleteList() {
  const int ligne = ListBoxLists->currentRow();
  if (ligne < 0 || ligne >= WorkingCopy().f_listeComboElems.Count()) return;
  WorkingCopy().f_listeComboElems.supprimer(ligne);
  RefreshLists();
}

void TFormProductionDetailsTemplateEditor::AddListItem() {
  t_comboElems* c = comboAt(WorkingCopy().f_listeComboElems, ListBoxLists->currentRow());
  if (!c) return;
  std::string texte = "New list item";
  if (!InputQuery("New list item", "Enter the new list item", texte)) return;
  c->AjouterElem(Trim(texte), "", nullptr);
  RefreshLists();
  // The new choice is the last one. It is selected only after the refresh, as the row does not
  // exist in the box before.
  ListBoxListContent->setCurrentRow(c->f_ElemIDs.Count() - 1);
}

void TFormProductionDetailsTemplateEditor::DeleteListItem() {
  t_comboElems* c = comboAt(WorkingCopy().f_listeComboElems, ListBoxLists->currentRow());
  const int ligne = ListBoxListContent->currentRow();
  // The row comes from the widget, so it is checked against the list before the removal.
  if (!c || ligne < 0 || ligne >= c->f_ElemIDs.Count()) return;
  c->SupprimerElem(ligne);
  RefreshLists();
}

void TFormProductionDetailsTemplateEditor::keyPressEvent(QKeyEvent* p_event) {
  // Keys that give text cancel a pending copy. Arrows, Shift and Ctrl give none, so the user can
  // move to the target item with the keyboard and keep the copy.
  if (!p_event->text().isEmpty()) cancelStyleCopies();
  if (p_event->key() == Qt::Key_Escape) return;  // Esc cancels the copies, not the window
  QDialog::keyPressEvent(p_event);
}

// The other way out of a dialog; it asks the edition first, and a refusal keeps the window open.
void TFormProductionDetailsTemplateEditor::reject() {
  if (f_edition->CanClose()) QDialog::reject();
}

// Replaces QDialog's own handler, which would call reject() and so ask CanClose by that route.
// Accepting hides the window, which ends exec().
void TFormProductionDetailsTemplateEditor::closeEvent(QCloseEvent* p_event) {
  if (f_edition->CanClose()) p_event->accept();
  else p_event->ignore();
}

namespace {
std::function<TFormProductionDetailsTemplateEditor*()> g_accesTemplateEditor;
}  // namespace

// An editor supplied by this getter comes before one found in, or created under, the report
// window.
void SetAccesFormProductionDetailsTemplateEditor(std::function<TFormProductionDetailsTemplateEditor*()> p_acces) {
  g_accesTemplateEditor = std::move(p_acces);
}

// Opens the editor on the template of the given sail and saves the templates once it is closed.
// With neither a registered editor nor a report window, it does nothing.
void OpenProductionDetailsTemplateEditor(QWidget* p_reportWindow, t_VoileSk* p_voile) {
  TFormProductionDetailsTemplateEditor* editeur = g_accesTemplateEditor ? g_accesTemplateEditor() : nullptr;
  if (!editeur && p_reportWindow) {
    // An editor created by an earlier call is a child of the report window and is found here, so
    // it is reused. Being a child, it is also destroyed with that window.
    editeur = p_reportWindow->findChild<TFormProductionDetailsTemplateEditor*>();
    if (!editeur) editeur = new TFormProductionDetailsTemplateEditor(p_reportWindow);
  }
  if (!editeur) return;
  const t_proprietesVoile* p = p_voile ? p_voile->ProprietesVoile() : nullptr;
  // Without a sail, properties or production details the name is empty, and Execute is still run
  // with it.
  const std::string modele = p && p->f_SailProductionDetails ? p->f_SailProductionDetails->f_ident : std::string();
  // Has to come before Execute, which builds the menu of sail variables from this sail.
  editeur->SetSail(p_voile);
  editeur->Execute(modele);
  // Execute returns only after the window has closed, so the edits are finished. The save is
  // called whatever was changed, and takes the group ID from the edit, which still holds its text.
  if (TrimoraSoftware)
    TrimoraSoftware->SaveProdDetailsTemplates(TrimoraSoftware->GetProdDetailsTemplatesFile(),
                                              editeur->AdminGetGroupIDForPDTFile());
}
