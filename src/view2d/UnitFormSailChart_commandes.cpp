// The sail chart window: controls, commands, chart files, read-only mode and picture.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/date_time.h"
#include "foundation/ke_TOOLS.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "platform/dialog_helpers.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "view2d/UnitFormSailChart.h"
#include "view2d/dialogues_fichier.h"
#include "chart/UnitSailChart.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

// Alternating labels and pattern lists, separated by "|". The Qt open dialog receives this text
// through FiltreQtDialogue, while the f_choisirFichierOuverture hook gets it as it stands.
constexpr const char* kFiltreOuverture = "Sail chart file (*.sc; *.xml)|*.sc;*.xml";
constexpr const char* kFiltreEnregistrement = "Sail chart file (*.sc)|*.sc|XML file (*.xml)|*.xml";
// On Qt's JPEG scale, which runs from 0 to 100.
constexpr int32_t kQualiteJpeg = 90;
const t_coulRGB kCouleurNouvelleZone{255, 100, 100};
const t_coulRGB kCouleurNouvelleCourbe{0, 0, 0};
constexpr int32_t kImageVerrouille = 2, kImageDeverrouille = 3;

// A TColor keeps red in the low byte, then green, then blue: 0xFF8000 gives red 0, green 128, blue
// 255. Bits above the third byte are dropped.
t_coulRGB octetsDepuisCouleur(TColor c) {
  return t_coulRGB{uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)};
}
// Same byte order as octetsDepuisCouleur; choisirCouleur packs the bytes the other way and has to
// stay in step with both.
QColor qcouleur(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Can be null, so each caller tests the result before reading or storing a path.
t_configTrimora2004* reglagesChart() { return TrimoraSoftware ? TrimoraSoftware->f_settings.get() : nullptr; }

std::string dossierDialogue() {
  const t_configTrimora2004* r = reglagesChart();
  return r ? r->ExtractOpenedOrSavedFilePath() : std::string();
}

// The result keeps its dot: "Plan.SC" gives ".sc", and a name without an extension gives an empty
// string. Callers therefore compare with ".sc" and ".xml" whatever the case on disk.
std::string extensionMinuscule(const std::string& p_fichier) {
  return AnsiLowerCase(std::filesystem::path(p_fichier).extension().string());
}

// A zone of the "New sail" and "New curve" commands.
std::unique_ptr<t_ZoneSailChart> nouvelleZone(const char* p_nom, int32_t p_type, const std::vector<t_vect2>& p_points,
                                              const t_coulRGB& p_couleur, TColor p_couleurTexte) {
  auto zone = std::make_unique<t_ZoneSailChart>();
  zone->f_nomZone = p_nom;
  zone->f_typeZone = p_type;
  // Points and point types are two parallel lists, so both grow by one entry at each turn and
  // index i means the same point in each.
  for (const t_vect2& p : p_points) {
    zone->PtsControleContour().ajouter(p);
    zone->TypePtsControleContour().ajouter(0);
  }
  int32_t code = 0;
  // Only the day is kept, without the time.
  zone->f_dateCreated = DateHeureToStrISO(code, /*p_millisecondes=*/false, /*p_dateSeule=*/true, Now());
  if (const t_configRecord* reglages = SoftwareSettings()) {
    const t_configRecord_FabrikSheet& r = reglages->FabrikSheet;
    // The " - " separator is written even without settings, so the field has the same shape in
    // both branches.
    zone->f_createdBy = r.FabricsName + " - " + r.DesignersName;
  } else {
    zone->f_createdBy = " - ";
  }
  zone->f_couleurZone = p_couleur;
  zone->f_couleurTexteZone = octetsDepuisCouleur(p_couleurTexte);
  return zone;
}

// A colour swatch that reports presses to the window's event filter.
QFrame* swatch(QWidget* p_parent, const char* p_nom, const char* p_hint) {
  // The parent owns the frame and deletes it; callers keep a plain pointer.
  auto* f = new QFrame(p_parent);
  f->setObjectName(p_nom);
  f->setFrameShape(QFrame::Box);
  f->setFixedSize(22, 22);
  // Without this the frame would not paint its own background, and the palette colour set by
  // SetCouleurSwatch would not show.
  f->setAutoFillBackground(true);
  f->setToolTip(p_hint);
  return f;
}

// The group box: refills its list just before the list opens.
class t_comboGroupe : public QComboBox {
public:
  using QComboBox::QComboBox;
  // Called at each opening of the list; left empty, the box behaves like a plain QComboBox.
  std::function<void()> f_avantOuverture;

protected:
  void showPopup() override {
    // The refill comes before the base call, which lays the list out from the items present at
    // that moment.
    if (f_avantOuverture) f_avantOuverture();
    QComboBox::showPopup();
  }
};

QToolButton* flecheTexte(QWidget* p_parent, const char* p_nom, Qt::ArrowType p_fleche, const char* p_hint) {
  auto* b = new QToolButton(p_parent);
  b->setObjectName(p_nom);
  b->setArrowType(p_fleche);
  // Holding the button down repeats its clicked signal, so the text keeps moving one step at a
  // time.
  b->setAutoRepeat(true);
  b->setToolTip(p_hint);
  return b;
}

}  // namespace

// ---- Controls ----------------------------------------------------------------------------

void TFormSailChart::creerControles() {
  // Builds the window from the outside in: the thin left panel beside a column that stacks the
  // tool panel, the mode tabs with the close button, and the chart editor. Qt parents own the
  // widgets, so the fields are plain pointers.
  auto* racine = new QHBoxLayout(this);
  racine->setContentsMargins(0, 0, 0, 0);
  racine->setSpacing(0);
  PanelLeft = new QFrame(this);
  PanelLeft->setObjectName("PanelLeft");
  PanelLeft->setFixedWidth(3);
  PanelLeft->setCursor(Qt::SizeHorCursor);
  // Stays hidden until SetModeLectureSeule shows it.
  PanelLeft->setVisible(false);
  PanelLeft->installEventFilter(this);
  racine->addWidget(PanelLeft);
  auto* colonne = new QVBoxLayout;
  colonne->setContentsMargins(0, 0, 0, 0);
  colonne->setSpacing(0);
  racine->addLayout(colonne, 1);

  TBXAlignmentPanelTools = new QWidget(this);
  TBXAlignmentPanelTools->setObjectName("TBXAlignmentPanelTools");
  // ShowCloseMessage changes this height when the message row appears, so a new row in the panel
  // has to be counted there too.
  TBXAlignmentPanelTools->setFixedHeight(kHauteurOutils);
  auto* outils = new QVBoxLayout(TBXAlignmentPanelTools);
  outils->setContentsMargins(0, 0, 0, 0);
  outils->setSpacing(0);
  TBXToolbar1 = new QToolBar(TBXAlignmentPanelTools);
  TBXToolbar1->setObjectName("TBXToolbar1");
  TBXToolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Makes one toolbar item and ties it to a method of this window. The method pointer is captured
  // by value because the connection outlives this call. Exceptions are caught here since they must
  // not travel back through Qt's event loop; commands such as saving can therefore simply throw,
  // and the user sees the message.
  auto item = [this](const char* p_nom, const char* p_caption, const char* p_hint, auto p_slot) {
    QAction* a = TBXToolbar1->addAction(p_caption);
    a->setObjectName(p_nom);
    if (*p_hint) a->setToolTip(p_hint);
    connect(a, &QAction::triggered, this, [this, p_slot] {
      try {
        (this->*p_slot)();
      } catch (const std::exception& e) {
        ShowMessage(e.what());
      }
    });
    return a;
  };
  TBXItemOpenChart = item("TBXItemOpenChart", "Open", "Open chart", &TFormSailChart::TBXItemOpenChartClick);
  TBXItemSaveChart = item("TBXItemSaveChart", "Save", "Save chart", &TFormSailChart::TBXItemSaveChartClick);
  TBXItemImportChart = item("TBXItemImportChart", "Import sail chart", "Import sail chart file",
                            &TFormSailChart::TBXItemImportChartClick);
  TBXToolbar1->addSeparator();
  TBXItemNewSailZone =
      item("TBXItemNewSailZone", "New sail", "New sail zone", &TFormSailChart::TBXItemNewSailZoneClick);
  TBXItemNewCurve = item("TBXItemNewCurve", "New curve", "New curve (reef)", &TFormSailChart::TBXItemNewCurveClick);
  TBXItemDeleteSailZone =
      item("TBXItemDeleteSailZone", "Delete", "Delete item", &TFormSailChart::TBXItemDeleteSailZoneClick);
  TBXToolbar1->addSeparator();
  TBXItemLock = item("TBXItemLock", "Lock", "Lock", &TFormSailChart::TBXItemLockClick);
  // The pressed look stands for the locked picture.
  TBXItemLock->setCheckable(true);
  TBXToolbar1->addSeparator();
  TBXItemCopyToClipboard = item("TBXItemCopyToClipboard", "Copy to clipboard", "Copy to clipboard",
                                &TFormSailChart::TBXItemCopyToClipboardClick);
  TBXItemGetClipboardInfoForAdmin = item("TBXItemGetClipboardInfoForAdmin", "Clipboard info (admin)",
                                         "Clipboard info", &TFormSailChart::TBXItemGetClipboardInfoForAdminClick);
  TBXToolbar1->addSeparator();
  MenuSelectZone = new QMenu(this);
  TBXSubmenuItemSelectZone = TBXToolbar1->addAction("Select");
  TBXSubmenuItemSelectZone->setObjectName("TBXSubmenuItemSelectZone");
  TBXSubmenuItemSelectZone->setToolTip("Select item");
  TBXSubmenuItemSelectZone->setMenu(MenuSelectZone);
  // The zone list is rebuilt at each opening, so it follows additions, deletions and renames
  // without any other upkeep.
  connect(MenuSelectZone, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemSelectZonePopup(); });
  MenuGroupFilter = new QMenu(this);
  TBXSubmenuItemGroupFilter = TBXToolbar1->addAction("Group filter");
  TBXSubmenuItemGroupFilter->setObjectName("TBXSubmenuItemGroupFilter");
  TBXSubmenuItemGroupFilter->setToolTip("Group filter");
  TBXSubmenuItemGroupFilter->setMenu(MenuGroupFilter);
  // "All", "None" and the separator are the first three actions of this menu.
  // TBXSubmenuItemGroupFilterPopup removes everything from index 3 on, so an entry added to this
  // fixed part means changing that index.
  QAction* tous = MenuGroupFilter->addAction("All");
  tous->setToolTip("Select all");
  connect(tous, &QAction::triggered, this, [this] { TBXItemGroupFilterAllClick(); });
  QAction* aucun = MenuGroupFilter->addAction("None");
  aucun->setToolTip("Select none");
  connect(aucun, &QAction::triggered, this, [this] { TBXItemGroupFilterNoneClick(); });
  MenuGroupFilter->addSeparator();
  connect(MenuGroupFilter, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemGroupFilterPopup(); });
  TBXToolbar1->addSeparator();
  // A submenu's button opens its menu on a click: the item itself does nothing.
  for (QAction* a : {TBXSubmenuItemSelectZone, TBXSubmenuItemGroupFilter})
    if (auto* b = qobject_cast<QToolButton*>(TBXToolbar1->widgetForAction(a))) b->setPopupMode(QToolButton::InstantPopup);
  TBXItemHelp = item("TBXItemHelp", "Help", "", &TFormSailChart::TBXItemHelpClick);
  outils->addWidget(TBXToolbar1);
  // The close message has a row of its own under the toolbar: beside the items it made the
  // window wider than a small screen.
  TBXToolbarCloseMessage = new QToolBar(TBXAlignmentPanelTools);
  TBXToolbarCloseMessage->setObjectName("TBXToolbarCloseMessage");
  TBXToolbarCloseMessage->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The message is a disabled action, used as a label; this rule gives it a readable colour in
  // place of the greyed one.
  TBXToolbarCloseMessage->setStyleSheet("QToolButton:disabled { color: navy; }");
  TBXLabelItemCloseWindow =
      TBXToolbarCloseMessage->addAction("Close this window to save the sail-chart for this presentation");
  TBXLabelItemCloseWindow->setObjectName("TBXLabelItemCloseWindow");
  TBXLabelItemCloseWindow->setEnabled(false);
  QFont gras = TBXLabelItemCloseWindow->font();
  gras.setBold(true);
  gras.setItalic(true);
  gras.setUnderline(true);
  TBXLabelItemCloseWindow->setFont(gras);
  outils->addWidget(TBXToolbarCloseMessage);

  auto* rangee = new QHBoxLayout;
  // Kept in a field because AjusterLargeurOutils needs this row's minimum width.
  f_rangeeOutils = rangee;
  rangee->setContentsMargins(4, 0, 4, 2);
  Label1 = new QLabel("Item ID", TBXAlignmentPanelTools);
  EditSailID = new QLineEdit(TBXAlignmentPanelTools);
  EditSailID->setObjectName("EditSailID");
  EditSailID->setMaxLength(kLongueurTexteMax);
  // The name goes to the zone on Enter, not at each key typed.
  connect(EditSailID, &QLineEdit::returnPressed, this, [this] { EditSailIDKeyPressEnter(); });
  ComboBoxExOutlineCurveStyle = new QComboBox(TBXAlignmentPanelTools);
  ComboBoxExOutlineCurveStyle->setObjectName("ComboBoxExOutlineCurveStyle");
  ComboBoxExOutlineCurveStyle->setToolTip("Outline / Curve style");
  ComboBoxExOutlineCurveStyle->addItems({"Solid", "Dashed"});
  // The activated signal comes from a user's choice only, so setting the index from code does not
  // write to a zone.
  connect(ComboBoxExOutlineCurveStyle, &QComboBox::activated, this, [this] { ComboBoxExOutlineCurveStyleChange(); });
  ShapeZoneColor = swatch(TBXAlignmentPanelTools, "ShapeZoneColor", "Item color");
  ShapeZoneColor->installEventFilter(this);
  ShapeTextColor = swatch(TBXAlignmentPanelTools, "ShapeTextColor", "Text color");
  ShapeTextColor->installEventFilter(this);
  auto* t = new QHBoxLayout(ShapeTextColor);
  t->setContentsMargins(2, 0, 2, 0);
  LabelT1 = new QLabel("t", ShapeTextColor);
  LabelT1->setStyleSheet("color: gray");
  LabelT2 = new QLabel("t", ShapeTextColor);
  LabelT2->setStyleSheet("color: silver");
  // The two letters cover part of the swatch, so presses on them are reported to the same event
  // filter.
  LabelT1->installEventFilter(this);
  LabelT2->installEventFilter(this);
  t->addWidget(LabelT1);
  t->addWidget(LabelT2);
  JvSpeedButtonMoveTextLeft = flecheTexte(TBXAlignmentPanelTools, "JvSpeedButtonMoveTextLeft", Qt::LeftArrow,
                                          "Move text left");
  JvSpeedButtonMoveTextRight = flecheTexte(TBXAlignmentPanelTools, "JvSpeedButtonMoveTextRight", Qt::RightArrow,
                                           "Move text right");
  JvSpeedButtonMoveTextUp =
      flecheTexte(TBXAlignmentPanelTools, "JvSpeedButtonMoveTextUp", Qt::UpArrow, "Move text up");
  JvSpeedButtonMoveTextDown =
      flecheTexte(TBXAlignmentPanelTools, "JvSpeedButtonMoveTextDown", Qt::DownArrow, "Move text down");
  // The arguments are steps in x and y; up is the negative y direction.
  connect(JvSpeedButtonMoveTextLeft, &QToolButton::clicked, this, [this] { JvSpeedButtonMoveTextClick(-1, 0); });
  connect(JvSpeedButtonMoveTextRight, &QToolButton::clicked, this, [this] { JvSpeedButtonMoveTextClick(1, 0); });
  connect(JvSpeedButtonMoveTextUp, &QToolButton::clicked, this, [this] { JvSpeedButtonMoveTextClick(0, -1); });
  connect(JvSpeedButtonMoveTextDown, &QToolButton::clicked, this, [this] { JvSpeedButtonMoveTextClick(0, 1); });
  Label2 = new QLabel("Group", TBXAlignmentPanelTools);
  auto* groupe = new t_comboGroupe(TBXAlignmentPanelTools);
  // Set through the local pointer, as the ComboBoxGroup field only knows the base class.
  groupe->f_avantOuverture = [this] { ComboBoxGroupDropDown(); };
  ComboBoxGroup = groupe;
  ComboBoxGroup->setObjectName("ComboBoxGroup");
  ComboBoxGroup->setEditable(true);
  // Typed names are not added to the list by Qt; ComboBoxGroupDropDown collects them from the
  // zones instead.
  ComboBoxGroup->setInsertPolicy(QComboBox::NoInsert);
  ComboBoxGroup->lineEdit()->setMaxLength(kLongueurTexteMax);
  // This signal fires at each key typed and also when code changes the text, which is why
  // ComboBoxGroupChange tests f_interfaceConnected.
  connect(ComboBoxGroup, &QComboBox::currentTextChanged, this, [this] { ComboBoxGroupChange(); });
  CheckBoxVisible = new QCheckBox("Visible", TBXAlignmentPanelTools);
  CheckBoxVisible->setObjectName("CheckBoxVisible");
  CheckBoxVisible->setChecked(true);
  // Unlike toggled, clicked is not sent when code calls setChecked.
  connect(CheckBoxVisible, &QCheckBox::clicked, this, [this] { CheckBoxVisibleClick(); });
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, EditSailID, ComboBoxExOutlineCurveStyle, ShapeZoneColor,
                                                    ShapeTextColor, JvSpeedButtonMoveTextLeft,
                                                    JvSpeedButtonMoveTextRight, JvSpeedButtonMoveTextUp,
                                                    JvSpeedButtonMoveTextDown, Label2, ComboBoxGroup, CheckBoxVisible})
    rangee->addWidget(w);
  rangee->addStretch(1);
  outils->addLayout(rangee);
  colonne->addWidget(TBXAlignmentPanelTools);

  auto* onglets = new QHBoxLayout;
  onglets->setContentsMargins(0, 0, 0, 0);
  TabControlGraphMode = new QTabBar(this);
  TabControlGraphMode->setObjectName("TabControlGraphMode");
  TabControlGraphMode->addTab("Cartesian");
  TabControlGraphMode->addTab("Polar");
  // Connected after the tabs are added, because the first addTab already changes the current tab.
  // The test ignores changes that arrive while the editor pointer is null or once f_detruite is
  // set.
  connect(TabControlGraphMode, &QTabBar::currentChanged, this, [this] {
    if (!f_detruite && GraphicEditor32Chart) TabControlGraphModeChange();
  });
  onglets->addWidget(TabControlGraphMode);
  onglets->addStretch(1);
  ButtonClose = new QPushButton("X", this);
  ButtonClose->setObjectName("ButtonClose");
  ButtonClose->setFixedSize(20, 20);
  // Shown only in read-only mode, where the frameless window has no title bar to close it from.
  ButtonClose->setVisible(false);
  connect(ButtonClose, &QPushButton::clicked, this, [this] { close(); });
  onglets->addWidget(ButtonClose);
  colonne->addLayout(onglets);

  GraphicEditor32Chart = new TGraphicEditor32(this);
  GraphicEditor32Chart->setObjectName("GraphicEditor32Chart");
  // Makes Qt send mouse moves even with no button held.
  GraphicEditor32Chart->setMouseTracking(true);
  GraphicEditor32Chart->installEventFilter(this);
  // The stretch factor gives the editor the height left over by the tools and tabs.
  colonne->addWidget(GraphicEditor32Chart, 1);
}

TColor TFormSailChart::CouleurSwatchZone() const { return f_couleurSwatchZone; }
TColor TFormSailChart::CouleurSwatchTexte() const { return f_couleurSwatchTexte; }

// Updates the remembered colour and the painted one together, without touching any zone. Any frame
// other than ShapeZoneColor is treated as the text swatch.
void TFormSailChart::SetCouleurSwatch(QFrame* p_swatch, TColor p_couleur) {
  (p_swatch == ShapeZoneColor ? f_couleurSwatchZone : f_couleurSwatchTexte) = p_couleur;
  QPalette palette = p_swatch->palette();
  palette.setColor(QPalette::Window, qcouleur(p_couleur));
  p_swatch->setPalette(palette);
}

// ---- Commands ----------------------------------------------------------------------------

void TFormSailChart::TBXItemNewSailZoneClick() {
  // The last point repeats the first, (30, 10), which closes the outline into a triangle. The text
  // colour comes from the swatch, whereas the zone colour is fixed.
  f_SailChart->ajouter(nouvelleZone("Sail_", 0, {{30, 10}, {45, 15}, {60, 10}, {30, 10}}, kCouleurNouvelleZone,
                                    f_couleurSwatchTexte));
  Dessiner();
}

void TFormSailChart::TBXItemNewCurveClick() {
  // Type 1 with three points and no repeated one: the line runs from (25, 8) over (40, 10) to (55,
  // 8) and stays open.
  f_SailChart->ajouter(
      nouvelleZone("Reef_", 1, {{25, 8}, {40, 10}, {55, 8}}, kCouleurNouvelleCourbe, f_couleurSwatchTexte));
  Dessiner();
}

void TFormSailChart::TBXItemDeleteSailZoneClick() {
  const int32_t z = ZoneCourante();
  const t_ZoneSailChart* zone = f_SailChart->get_element(z);
  // With no zone to delete, the question is not even asked.
  if (!zone) return;
  if (MessageDlg("Delete \"" + zone->f_nomZone + "\"?", mtConfirmation, mbYesNo) != mrYes) return;
  f_SailChart->supprimer(z);
  // The selection holds indices, and a deletion shifts those that follow: once zone 2 is gone, the
  // former zone 3 is number 2. Clearing the selection keeps it from pointing at a different zone.
  DeselectionnerZones(/*p_redessiner=*/true);
}

void TFormSailChart::TBXItemLockClick() {
  f_locked = !f_locked;
  f_imageIndexLock = f_locked ? kImageVerrouille : kImageDeverrouille;
  // Qt has already flipped the checkable item on the click; this ties its look to f_locked.
  // setChecked does not send triggered, so the command is not run again.
  TBXItemLock->setChecked(f_locked);
  Dessiner();
}

void TFormSailChart::TBXItemCopyToClipboardClick() {
  // Mode 1 sends the picture to the clipboard and does not read the file name.
  SaveSailChartPicture(1, "");
  ShowMessage("Saved in clipboard!");
  Dessiner();
}

void TFormSailChart::TBXItemGetClipboardInfoForAdminClick() {
  // Qt names the clipboard's formats by MIME type.
  std::string texte = "Formats:";
  // The pointer can be null when the clipboard offers no data; the list of formats then stays
  // empty.
  if (const QMimeData* donnees = QApplication::clipboard()->mimeData())
    for (const QString& format : donnees->formats()) texte += "\r\n" + format.toStdString();
  texte += "\r\n\r\nClear clipboard content?\"";
  if (MessageDlg(texte, mtConfirmation, mbYesNo) == mrYes) QApplication::clipboard()->clear();
}

void TFormSailChart::TBXSubmenuItemSelectZonePopup() {
  // clear also deletes the old actions, which belong to the menu, and with them the indices they
  // had captured.
  MenuSelectZone->clear();
  for (int32_t i = 0; i < f_SailChart->Count(); ++i) {
    const QString nom = QString::fromStdString(f_SailChart->get_element(i)->f_nomZone);
    QAction* a = MenuSelectZone->addAction(nom);
    a->setToolTip(nom);
    a->setCheckable(true);
    a->setChecked(ZoneSelectionnee(i));
    // A zone that is not displayed stays in the menu, in italics, and can still be selected.
    if (!ZoneAffichee(i)) {
      QFont f = a->font();
      f.setItalic(true);
      a->setFont(f);
      a->setData(QStringLiteral("grey"));
    }
    // The index is captured by value, since the loop variable is gone when the user clicks.
    connect(a, &QAction::triggered, this, [this, i] { SelectZoneItemClick(i); });
  }
}

void TFormSailChart::SelectZoneItemClick(int32_t p_indice) {
  // The choice replaces the whole selection, so exactly one zone is selected afterwards.
  f_listeZoneSelected->vider();
  f_listeZoneSelected->ajouter(p_indice);
  Dessiner();
}

// Names are compared in upper case: "Main" and "MAIN" give the single entry "MAIN". Zones without
// a group contribute an empty name. The filter list is filled with names in this form, so a
// comparison with it has to use upper case too.
std::vector<std::string> TFormSailChart::groupesDistincts() const {
  std::vector<std::string> groupes;
  for (int32_t i = 0; i < f_SailChart->Count(); ++i) {
    const std::string g = AnsiUpperCase(f_SailChart->get_element(i)->f_groupZone);
    if (std::find(groupes.begin(), groupes.end(), g) == groupes.end()) groupes.push_back(g);
  }
  std::sort(groupes.begin(), groupes.end());
  return groupes;
}

void TFormSailChart::TBXSubmenuItemGroupFilterPopup() {
  // A copy of the list, so removing actions from the menu does not disturb the loop.
  const QList<QAction*> items = MenuGroupFilter->actions();
  for (qsizetype i = 3; i < items.size(); ++i) {
    MenuGroupFilter->removeAction(items[i]);
    // removeAction only detaches the action from the menu. The deletion is left to the event loop,
    // so an action is not destroyed while one of its signals may still be running.
    items[i]->deleteLater();
  }
  for (const std::string& groupe : groupesDistincts()) {
    // The zones left without a group get an entry a user can read.
    const QString caption = groupe.empty() ? QStringLiteral("No group") : QString::fromStdString(groupe);
    QAction* a = MenuGroupFilter->addAction(caption);
    a->setToolTip(caption);
    a->setCheckable(true);
    a->setChecked(std::find(f_listeZoneGroupFilter.begin(), f_listeZoneGroupFilter.end(), groupe) !=
                  f_listeZoneGroupFilter.end());
    // Captures the real group name, not the caption: the "No group" entry must hand an empty name
    // to the filter.
    connect(a, &QAction::triggered, this, [this, groupe] { GroupFilterItemClick(groupe); });
  }
}

void TFormSailChart::GroupFilterItemClick(const std::string& p_groupe) {
  auto it = std::find(f_listeZoneGroupFilter.begin(), f_listeZoneGroupFilter.end(), p_groupe);
  // Acts as a switch: a group in the filter is taken out, an absent one is added.
  if (it != f_listeZoneGroupFilter.end())
    f_listeZoneGroupFilter.erase(it);
  else
    f_listeZoneGroupFilter.push_back(p_groupe);
  Dessiner();
}

void TFormSailChart::TBXItemGroupFilterAllClick() {
  // A snapshot of the groups that exist now; a group name given to a zone later is not in the
  // filter until it is ticked or "All" is chosen again.
  f_listeZoneGroupFilter = groupesDistincts();
  Dessiner();
}

void TFormSailChart::TBXItemGroupFilterNoneClick() {
  f_listeZoneGroupFilter.clear();
  Dessiner();
}

void TFormSailChart::TBXItemHelpClick() {
  ShowMessage(
      "Hints:\r\n[Shift]+[Click on curve] to add a control point.\r\n[Ctrl]+[Click on point] to delete a control "
      "point\r\n[Alt]+[Click on point] to convert a control point from corner to smooth pt (or reverse)");
}

// The common path of the edit controls: find the current zone, apply the change, redraw. Without a
// current zone neither the change nor the redraw takes place. The function is called before this
// method returns and is not stored, so a caller's lambda may capture whatever lives during the
// call.
void TFormSailChart::changerZoneCourante(const std::function<void(t_ZoneSailChart&)>& p_changement) {
  t_ZoneSailChart* zone = f_SailChart->get_element(ZoneCourante());
  if (!zone) return;
  p_changement(*zone);
  Dessiner();
}

void TFormSailChart::EditSailIDKeyPressEnter() {
  // The limit counts Qt's UTF-16 units, while the stored string is UTF-8: an "é" is one unit but
  // takes two bytes, so the stored name can be longer in bytes than the limit.
  changerZoneCourante(
      [this](t_ZoneSailChart& z) { z.f_nomZone = EditSailID->text().left(kLongueurTexteMax).toStdString(); });
}

bool TFormSailChart::choisirCouleur(TColor& pv_couleur) {
  // When set, this hook takes the place of the dialog and must follow the same contract: true with
  // a colour, false when the user gives up.
  if (f_choisirCouleur) return f_choisirCouleur(pv_couleur);
  const QColor q = QColorDialog::getColor(qcouleur(pv_couleur), this);
  // Cancelling yields an invalid colour; the caller's variable is then left as it was.
  if (!q.isValid()) return false;
  // Red goes in the low byte: (255, 128, 0) becomes 0x0080FF.
  pv_couleur = TColor(q.red()) | (TColor(q.green()) << 8) | (TColor(q.blue()) << 16);
  return true;
}

void TFormSailChart::ShapeZoneColorMouseDown() {
  TColor c = f_couleurSwatchZone;
  if (!choisirCouleur(c)) return;
  // The swatch changes even if no zone is current; the zone, if there is one, gets the same colour
  // just after.
  SetCouleurSwatch(ShapeZoneColor, c);
  if (t_ZoneSailChart* zone = f_SailChart->get_element(ZoneCourante())) zone->f_couleurZone = octetsDepuisCouleur(c);
  Dessiner();
}

void TFormSailChart::ShapeTextColorMouseDown() {
  TColor c = f_couleurSwatchTexte;
  if (!choisirCouleur(c)) return;
  // With no current zone the choice still matters: new sails and curves take their text colour
  // from this swatch.
  SetCouleurSwatch(ShapeTextColor, c);
  if (t_ZoneSailChart* zone = f_SailChart->get_element(ZoneCourante()))
    zone->f_couleurTexteZone = octetsDepuisCouleur(c);
  Dessiner();
}

void TFormSailChart::ComboBoxGroupDropDown() {
  // These three names are offered even in an empty chart. The comparison below respects case,
  // unlike groupesDistincts, so "Main" and "MAIN" are both listed.
  std::vector<std::string> groupes = {"Main", "Jib", "Kite"};
  for (int32_t i = 0; i < f_SailChart->Count(); ++i) {
    const std::string& g = f_SailChart->get_element(i)->f_groupZone;
    if (std::find(groupes.begin(), groupes.end(), g) == groupes.end()) groupes.push_back(g);
  }
  std::sort(groupes.begin(), groupes.end());
  const bool connecte = f_interfaceConnected;
  // clear and setEditText both send currentTextChanged. With the flag down, ComboBoxGroupChange
  // ignores them; otherwise clearing the box would wipe the current zone's group. The former value
  // is put back rather than true, so a caller that had already lowered the flag finds it still
  // down.
  f_interfaceConnected = false;
  // Saved before clear, which also empties the edit field.
  const QString texte = ComboBoxGroup->currentText();
  ComboBoxGroup->clear();
  for (const std::string& g : groupes) ComboBoxGroup->addItem(QString::fromStdString(g));
  ComboBoxGroup->setEditText(texte);
  f_interfaceConnected = connecte;
}

void TFormSailChart::ComboBoxGroupChange() {
  // The flag is down while code fills the control, and such changes must not be written back to a
  // zone.
  if (!f_interfaceConnected) return;
  changerZoneCourante([this](t_ZoneSailChart& z) {
    z.f_groupZone = ComboBoxGroup->currentText().left(kLongueurTexteMax).toStdString();
  });
}

void TFormSailChart::CheckBoxVisibleClick() {
  if (!f_interfaceConnected) return;
  changerZoneCourante([this](t_ZoneSailChart& z) { z.f_visible = CheckBoxVisible->isChecked(); });
}

void TFormSailChart::ComboBoxExOutlineCurveStyleChange() {
  if (!f_interfaceConnected) return;
  // The zone stores the position in the list, 0 for Solid and 1 for Dashed, so reordering the
  // items would change the meaning of stored charts.
  changerZoneCourante([this](t_ZoneSailChart& z) { z.f_styleCourbe = ComboBoxExOutlineCurveStyle->currentIndex(); });
}

void TFormSailChart::JvSpeedButtonMoveTextClick(int32_t p_dx, int32_t p_dy) {
  changerZoneCourante([p_dx, p_dy](t_ZoneSailChart& z) {
    // Rounding brings the offset to whole numbers: 2.4 moved by 1 gives 3.4, stored as 3. Both
    // axes are rounded at each press, even the one whose step is 0, so a y of 1.6 becomes 2 on a
    // move to the left.
    z.f_OffsetText[0] = std::nearbyint(z.f_OffsetText[0] + float(p_dx));
    z.f_OffsetText[1] = std::nearbyint(z.f_OffsetText[1] + float(p_dy));
  });
}

void TFormSailChart::TabControlGraphModeChange() {
  AppliquerModeCoordonnees();
  Dessiner();
}

void TFormSailChart::AppliquerModeCoordonnees() {
  // Tab 1 is "Polar", in the order the tabs were added.
  const bool polaire = TabControlGraphMode->currentIndex() == 1;
  GraphicEditor32Chart->SetPolaire(polaire);
  // Polar mode also asks for equal scales on both axes; Cartesian mode lets them differ.
  GraphicEditor32Chart->SetOrthonorme(polaire);
  // The earlier framings were made in the other coordinates, so they are dropped before the chart
  // is framed anew. Both mode settings come first so that the new frame is computed with them.
  GraphicEditor32Chart->ResetCadrageHistorique();
  GraphicEditor32Chart->Recadrer();
}

// ---- Files -------------------------------------------------------------------------------

bool TFormSailChart::choisirFichierOuverture(const std::string& p_titre, std::string& pv_fichier) {
  // The hook replaces the Qt dialog and has to fill the name and return true, or return false on
  // cancel.
  if (f_choisirFichierOuverture) return f_choisirFichierOuverture(p_titre, kFiltreOuverture, dossierDialogue(), pv_fichier);
  const QString f = QFileDialog::getOpenFileName(this, QString::fromStdString(p_titre),
                                                 QString::fromStdString(dossierDialogue()),
                                                 FiltreQtDialogue(kFiltreOuverture));
  if (f.isEmpty()) return false;
  pv_fichier = f.toStdString();
  return true;
}

void TFormSailChart::TBXItemOpenChartClick() {
  // Done before the dialog, so the selection is cleared even if the user then cancels.
  DeselectionnerZones(/*p_redessiner=*/true);
  std::string fichier;
  if (!choisirFichierOuverture("Load sail chart", fichier)) return;
  // The name is recorded before the file is read, so it is kept even when loading reports an
  // error.
  if (t_configTrimora2004* r = reglagesChart()) r->SaveOpenedFileName(fichier);
  ChargerChartFichier(fichier, /*p_import=*/false);
  Dessiner();
}

void TFormSailChart::TBXItemImportChartClick() {
  DeselectionnerZones(/*p_redessiner=*/true);
  std::string fichier;
  if (!choisirFichierOuverture("Import sail chart", fichier)) return;
  // The file's zones are added to the current chart. Unlike opening, importing does not record the
  // name in the settings.
  ChargerChartFichier(fichier, /*p_import=*/true);
  Dessiner();
}

void TFormSailChart::TBXItemSaveChartClick() {
  DeselectionnerZones(/*p_redessiner=*/true);
  std::string fichier;
  auto choisir = f_choisirFichierEnregistrement;
  // Gives the Qt chooser this window as its first argument, so that it can be called just like the
  // hook.
  if (!choisir) choisir = std::bind_front(ChoisirFichierEnregistrementQt, static_cast<QWidget*>(this));
  if (!choisir("Save sail chart", kFiltreEnregistrement, "sc", dossierDialogue(), fichier)) return;
  const std::string ext = extensionMinuscule(fichier);
  // Any other extension, or none, is replaced: "chart" and "chart.v2" both become "chart.sc",
  // while "chart.XML" is kept because the test ignores case.
  if (ext != ".sc" && ext != ".xml") fichier = std::filesystem::path(fichier).replace_extension(".sc").string();
  SauverChartFichier(fichier, kVersionFichierChart, rtSingle);
  // Comes after the save, so an exception thrown while writing leaves the recorded name unchanged.
  if (t_configTrimora2004* r = reglagesChart()) r->SaveSavedFileName(fichier);
}

void TFormSailChart::SauverChartFichier(const std::string& p_fichier, const std::string& p_version,
                                        t_ReelTypeEnum p_reelType) {
  if (p_fichier.empty()) return;
  const std::filesystem::path dossier = std::filesystem::path(p_fichier).parent_path();
  std::error_code erreur;
  // The error code form does not throw when the folder cannot be made; the next line checks the
  // outcome instead. A bare name such as "a.sc" has no folder part and skips both steps.
  if (!dossier.empty()) std::filesystem::create_directories(dossier, erreur);
  if (!dossier.empty() && !std::filesystem::is_directory(dossier)) return;
  // The extension picks the format. The version and the real type only matter for the binary
  // branch below.
  if (extensionMinuscule(p_fichier) == ".xml") {
    // A false result is turned into an exception, which reaches the user through the toolbar
    // item's handler.
    if (!f_SailChart->SaveToXMLFile(p_fichier)) throw EFCreateError("Cannot create file \"" + p_fichier + "\"");
    return;
  }
  // The stream is local, so the file is closed when the method returns or an exception leaves it.
  TFileStream flux(p_fichier, fmCreate | fmShareExclusive);
  f_SailChart->EcrireChartSurStream(flux, t_chaine8(p_version), p_reelType);
}

void TFormSailChart::ChargerChartFichier(const std::string& p_fichier, bool p_import) {
  std::error_code erreur;
  // A missing path or a folder ends the call without a message, and the chart and selection stay
  // as they are.
  if (!std::filesystem::is_regular_file(p_fichier, erreur)) return;
  std::unique_ptr<t_SailChart> temporaire;
  t_SailChart* cible = f_SailChart.get();
  // Opening reads straight into the window's chart. An import reads into a temporary one, so that
  // the zones already present are not affected by the load.
  if (p_import) {
    temporaire = std::make_unique<t_SailChart>();
    cible = temporaire.get();
  }
  // An extension other than these two reads nothing.
  const std::string ext = extensionMinuscule(p_fichier);
  try {
    if (ext == ".xml") {
      cible->LoadFromXMLFile(p_fichier);
    } else if (ext == ".sc") {
      TFileStream flux(p_fichier, fmOpenRead | fmShareDenyNone);
      t_chaine8 version;
      t_ReelTypeEnum reelType = rtSingle;
      cible->LoadChartFromStream(flux, version, reelType);
    }
  } catch (const std::exception& e) {
    // The zones read before the fault stay.
    ShowMessage(e.what());
  }
  if (p_import) {
    // Ownership of each zone passes to the window's chart while the temporary list still holds the
    // same pointers.
    for (int32_t i = 0; i < temporaire->Count(); ++i)
      f_SailChart->ajouter(std::unique_ptr<t_ZoneSailChart>(temporaire->get_element(i)));
    // Empties the list without deleting the zones. Left out, the temporary chart would destroy
    // zones that now belong to f_SailChart.
    temporaire->viderSansDetruire();
    // An import keeps the current selection and coordinate mode; only an opened file brings its
    // own.
    return;
  }
  reprendreEtatChart();
}

void TFormSailChart::reprendreEtatChart() {
  f_listeZoneSelected->vider();
  // A negative index means that no zone was selected.
  if (f_SailChart->f_selectedZone >= 0) f_listeZoneSelected->ajouter(f_SailChart->f_selectedZone);
  const int32_t mode = f_SailChart->f_defaultCoordinatesMode;
  // The stored mode is used as a tab index, 0 or 1 here; any other value leaves the current tab in
  // place.
  if (mode >= 0 && mode < TabControlGraphMode->count()) {
    // Keeps the tab change from running TabControlGraphModeChange, which would also redraw. The
    // mode is applied once below, even when the tab did not change, and signals resume at the
    // closing brace.
    const QSignalBlocker bloqueur(TabControlGraphMode);
    TabControlGraphMode->setCurrentIndex(mode);
  }
  AppliquerModeCoordonnees();
}

void TFormSailChart::DeposerFichiers(const std::vector<std::string>& p_fichiers) {
  if (p_fichiers.empty()) return;
  if (p_fichiers.size() == 1) {
    DeselectionnerZones(/*p_redessiner=*/false);
    // The standard buttons are relabelled: Yes stands for "Open" and No for "Import". Any other
    // answer loads nothing.
    const TModalResult r = MessageDlgBoutons("Open file or import file?", mtConfirmation, mbYesNoCancel, "", mrNone,
                                             {}, {"Open", "Import", "Cancel"});
    if (r == mrYes) {
      if (t_configTrimora2004* reglages = reglagesChart()) reglages->SaveOpenedFileName(p_fichiers.front());
      ChargerChartFichier(p_fichiers.front(), /*p_import=*/false);
    } else if (r == mrNo) {
      ChargerChartFichier(p_fichiers.front(), /*p_import=*/true);
    }
  } else {
    DeselectionnerZones(/*p_redessiner=*/false);
    // Several files are never opened, only imported, without a question and in the order given, so
    // none replaces the chart.
    for (const std::string& f : p_fichiers) ChargerChartFichier(f, /*p_import=*/true);
  }
  // Needed even after a cancel, because the selection was cleared without a redraw.
  Dessiner();
}

// ---- Services ------------------------------------------------------------------------------

void TFormSailChart::SetModeLectureSeule() {
  // Sets the lock directly instead of going through TBXItemLockClick, which toggles it and would
  // unlock a chart that was already locked.
  f_locked = true;
  f_imageIndexLock = kImageVerrouille;
  TBXItemLock->setChecked(true);
  f_zoneSelectionAllowed = false;
  TBXAlignmentPanelTools->setVisible(false);
  // Changing the flags hides a shown window.
  const bool visible = isVisible();
  setWindowFlag(Qt::FramelessWindowHint, true);
  // Shown again only if it was on screen before, so a window still being prepared does not appear
  // early.
  if (visible) show();
  ButtonClose->setVisible(true);
  PanelLeft->setVisible(true);
  // Goes back to the selection and coordinate mode stored in the chart, whatever was chosen in the
  // window meanwhile.
  reprendreEtatChart();
}

// Visibility is set first, because AjusterLargeurOutils counts the message row only when it is not
// hidden.
void TFormSailChart::ShowCloseMessage(bool p_show) {
  TBXLabelItemCloseWindow->setVisible(p_show);
  TBXToolbarCloseMessage->setVisible(p_show);
  // With a message row 24 pixels high, the panel is kHauteurOutils + 24 while it shows and
  // kHauteurOutils otherwise.
  TBXAlignmentPanelTools->setFixedHeight(kHauteurOutils + (p_show ? TBXToolbarCloseMessage->sizeHint().height() : 0));
  AjusterLargeurOutils();
}

void TFormSailChart::AjusterLargeurOutils() {
  // Docked or read-only, the chart takes the width it is given.
  if (!isWindow() || TBXAlignmentPanelTools->isHidden()) return;
  // Every item of the toolbar and the whole tool row in sight, none behind the "»".
  const QMargins m = TBXAlignmentPanelTools->layout()->contentsMargins();
  // The rows are stacked, so the widest one decides: a toolbar of 700 and a tool row of 640 need
  // 700, before margins and the left panel are added.
  int32_t largeur = std::max(TBXToolbar1->sizeHint().width(), f_rangeeOutils->minimumSize().width());
  // isHidden reads the widget's own flag, so the test also works before the window is on screen,
  // when isVisible would be false.
  if (!TBXToolbarCloseMessage->isHidden()) largeur = std::max(largeur, TBXToolbarCloseMessage->sizeHint().width());
  largeur += m.left() + m.right() + (PanelLeft->isHidden() ? 0 : PanelLeft->width());
  // The window is only ever widened here; a user's larger size is kept.
  if (width() < largeur) resize(largeur, height());
}

void TFormSailChart::ShowModal() {
  // A call made while the modal loop is already running returns at once, as there is a single loop
  // pointer.
  if (f_boucleModale) return;
  const Qt::WindowModality avant = windowModality();
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  QEventLoop boucle;
  // Lets hideEvent end the loop. It has to be set before exec, and is reset below before the local
  // loop object goes away.
  f_boucleModale = &boucle;
  // If the window is already hidden again, the loop must not start: a quit received before exec
  // has no effect, and nothing would end it.
  if (isVisible()) boucle.exec();
  f_boucleModale = nullptr;
  setWindowModality(avant);
}

void TFormSailChart::hideEvent(QHideEvent* p_event) {
  QWidget::hideEvent(p_event);
  // Any hiding ends ShowModal, not just the close button. This includes the hiding caused by a
  // change of window flags.
  if (f_boucleModale) f_boucleModale->quit();
}

bool TFormSailChart::SaveSailChartPicture(int32_t p_mode, const std::string& p_destFilename) {
  TGraphicEditor32& editeur = *GraphicEditor32Chart;
  // At least one pixel each way, so the bitmap is not empty when the editor has no size yet.
  const int32_t w = std::max(1, editeur.width()), h = std::max(1, editeur.height());
  TBitmap32 image(w, h);
  // Opaque white, so the parts the chart does not cover are not left transparent.
  image.Clear(0xFFFFFFFF);
  t_cadrage cadrage;
  // The frame is computed into a local variable for the bitmap's size and handed straight to the
  // drawing call.
  editeur.CalculerCadre(w, h, cadrage);
  // A null canvas together with a bitmap sends the drawing to the image instead of the screen.
  editeur.DessinerSurCanvasOuBitmap32(nullptr, &image, w, h, cadrage);
  // Mode 0 writes a JPEG to the given name and mode 1 fills the clipboard; with any other value
  // the picture is drawn and then dropped.
  if (p_mode == 0) {
    image.Image().save(QString::fromStdString(p_destFilename), "JPEG", kQualiteJpeg);
  } else if (p_mode == 1) {
    // Converted to a format without an alpha channel, so programs that paste it do not have to
    // deal with transparency.
    QApplication::clipboard()->setImage(image.Image().convertToFormat(QImage::Format_RGB32));
  }
  return true;
}
