/*
 * Builds the report window of a sail, fills it from the sail and the program settings, and
 * prepares the report document for preview, print and export. The constructor creates and connects
 * the controls; FormCreate must run next to load settings, pages, templates and named
 * configurations, and the destructor writes them back. AfficherVoile then brings in a sail, whose
 * borrowed pointer f_voile feeds the drawings and the header. The drawing methods turn that sail
 * into QPictures for the custom view gallery and for PrepareReport. While f_evenementsActifs is
 * false, filling the controls does not mark the sail as modified.
 */
#include "report/window/UnitFormFabricSheet.h"
#include "report/window/UnitFormGroupLogo.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QSvgGenerator>
#include <QMimeData>
#include <QPainter>
#include <QPicture>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QWindow>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QToolBar>
#include <QToolButton>
#include <QFrame>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/preset_lists.h"
#include "editor2d/Bitmap32.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/date_time.h"
#include "foundation/text_case.h"
#include "report/window/UnitFormProductionDetailsTemplateEditor.h"
#include "platform/date_text.h"
#include "platform/dialogs.h"
#include "platform/system_folders.h"
#include "platform/text_basics.h"
#include "config/settings_view.h"
#include "report/affichage_info.h"
#include "report/check_list_pages.h"
#include "report/production_details_form.h"
#include "report/production_details_page.h"
#include "report/window/ToolsTrm.h"
#include "report/window/printer_metrics.h"
#include "report/custom_views.h"
#include "production_details/production_details.h"
#include "report_engine/report_engine.h"
#include "report/report_data.h"
#include "report/report_document.h"
#include "report/sail_view.h"
#include "report/zone_tree_drawing.h"
#include "report/group_template_update.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "config/gauge_parameters.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/triangle_voile.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/ke_zones_groupTissu.h"

namespace {

constexpr const char* kCaptionFiche = "Design and production report";
// The destructor saves the window's place under this name; appliquerPlacement reads it back from
// the settings record confFormFabricSheet, so the two have to stay matched.
constexpr const char* kNomPlacementFiche = "confFormFabricSheet";
constexpr const char* kPasDeDetailsFiche = "There is no production details for this sail";
constexpr const char* kLogoTropGrandFiche =
    "The logo that you want to include in the report is too large. It can slow down the report generation "
    "process.\r\nPlease use a smaller picture (width && height < 1000px)";
constexpr const char* kPasDImageFiche = "No bitmap loaded";
constexpr const char* kQuestionRenommerFiche =
    "You changed the name of the configuration.\r\nYou can overwrite the previous one or create a new one.\r\n"
    "Overwrite the previous one?";
constexpr const char* kLongueurTetiereDefautFiche = "0.1";
// Value in the large display unit that CollecterConfigRapport stores when the head length text
// cannot be read. It differs from the 0.1 the field starts with.
constexpr float kLongueurTetiereIllisibleFiche = 0.05f;

// Design sizes in screen pixels of the report pictures: global view, string-sail view,
// custom picture, panel geometry and the three patch pictures.
constexpr int kTaillesImagesDesignFiche[7][2] = {{688, 890}, {688, 890}, {688, 890}, {180, 120},
                                                 {200, 173}, {200, 173}, {200, 173}};

QString qFiche(const std::string& p_texte) { return QString::fromStdString(p_texte); }
std::string sFiche(const QString& p_texte) { return p_texte.toStdString(); }

// Drops the time of day: QDate holds the calendar day alone, which is what the date field edits.
QDate dateDeFiche(TDateTime p_date) {
  const t_dateTimeParts d = DecodeDateTime(p_date);
  return QDate(d.year, d.month, d.day);
}

// The button comes back without a parent; the layout it is added to gives it one, and with it an
// owner. The object name lets findChild and style sheets reach the control.
QPushButton* boutonFiche(const char* p_nom, const char* p_caption) {
  auto* b = new QPushButton(p_caption);
  b->setObjectName(p_nom);
  return b;
}

// The "Render" box: paints through its owner.
class t_zoneRenduFiche : public QWidget {
 public:
  // Takes the painting function by value and moves it into the widget, so the caller's own
  // function object need not outlive the call.
  explicit t_zoneRenduFiche(std::function<void(QPainter&, const QRect&)> p_peindre) : f_peindre(std::move(p_peindre)) {}

 protected:
  // The painter is opened on the widget and closed when the event ends, so the function must draw
  // at once and not keep the reference. It receives the full widget area, whatever part Qt asked
  // to repaint.
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    f_peindre(peintre, rect());
  }

 private:
  std::function<void(QPainter&, const QRect&)> f_peindre;
};

QCheckBox* caseACocherFiche(const char* p_nom, const char* p_caption) {
  auto* c = new QCheckBox(p_caption);
  c->setObjectName(p_nom);
  return c;
}

QRadioButton* radioFiche(const char* p_nom, const char* p_caption) {
  auto* r = new QRadioButton(p_caption);
  r->setObjectName(p_nom);
  return r;
}

QLineEdit* editFiche(const char* p_nom) {
  auto* e = new QLineEdit;
  e->setObjectName(p_nom);
  return e;
}

// An empty item list is allowed: the pages and the custom view layers start that way and get their
// rows later.
QListWidget* listeACocherFiche(const char* p_nom, const std::vector<const char*>& p_items) {
  auto* l = new QListWidget;
  l->setObjectName(p_nom);
  for (const char* texte : p_items) {
    auto* item = new QListWidgetItem(texte, l);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // An item shows no check box until it has a check state, whatever its flags, so the unchecked
    // state is set explicitly.
    item->setCheckState(Qt::Unchecked);
  }
  return l;
}

// The row must lie between 0 and count - 1: item() returns null outside that range and the result
// is used at once.
bool cocheFiche(const QListWidget* p_liste, int p_i) { return p_liste->item(p_i)->checkState() == Qt::Checked; }
void cocherFiche(QListWidget* p_liste, int p_i, bool p_valeur) {
  p_liste->item(p_i)->setCheckState(p_valeur ? Qt::Checked : Qt::Unchecked);
}

// Packs one flag for each row, in row order. appliquerOptionsFiche reads the text back by the same
// positions, so the order of the rows is part of the stored format.
std::string texteOptionsFiche(const QListWidget* p_liste) {
  std::vector<bool> coches;
  for (int i = 0; i < p_liste->count(); ++i) coches.push_back(cocheFiche(p_liste, i));
  return OptionsDepuisCoches(coches);
}

void appliquerOptionsFiche(QListWidget* p_liste, const std::string& p_options) {
  // The stored text is brought to the common length first, then the loop stops at the shorter of
  // that length and the list, so neither the text nor the rows are read past their end.
  const std::string options = CompleterOptions(p_options, kLongueurOptionsAppliquees);
  for (int i = 0; i < p_liste->count() && i < kLongueurOptionsAppliquees; ++i)
    cocherFiche(p_liste, i, OptionCochee(options, i));
}

// True asks for the large length unit, false for the small one. With no unit settings the symbols
// are "m" and "mm".
std::string symboleLongueurFiche(bool p_grand) {
  const t_configRecord_Units* unites = DisplayUnits();
  if (!unites) return p_grand ? "m" : "mm";
  return SymboleUnite(p_grand ? unites->Large : unites->Small, TM_LONGUEUR, true, false);
}

// Cuts after the last backslash, slash or colon, so paths of either style work: "C:\sails\jib.dat"
// gives "jib.dat" and "C:jib.dat" gives the same. A text without separator comes back whole, and
// one ending in a separator gives an empty name.
std::string fichierDansCheminFiche(const std::string& p_chemin) {
  const size_t p = p_chemin.find_last_of("\\/:");
  return p == std::string::npos ? p_chemin : p_chemin.substr(p + 1);
}

// A new empty file in the temporary folder, readable and writable by the user only.
std::string nouveauFichierTemporaireFiche() {
  QTemporaryFile f(QDir::tempPath() + "/trimora_templates_XXXXXX.tmp");
  // QTemporaryFile deletes its file on destruction by default; the file has to outlive this
  // function because only its name is returned. Removing it later falls to whoever receives the
  // name.
  f.setAutoRemove(false);
  // An empty name tells the caller that no file could be created.
  if (!f.open()) return "";
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return sFiche(f.fileName());
}

}  // namespace

// The flag chooses between the complete form and the reduced viewer form, and is fixed for the
// window's life. The helper objects are created here so that the controls' handlers can rely on
// them, but settings and pages are left to FormCreate.
TFormFabricSheet::TFormFabricSheet(bool p_formeComplete, QWidget* p_parent)
    : QWidget(p_parent, Qt::Window),
      f_formeComplete(p_formeComplete),
      f_listeConfigs(t_listeConfigFabrikSheet::create()),
      f_affichagesVueCustom(std::make_unique<t_liste_affichage_info>()),
      f_affichagesPanelLayout(std::make_unique<t_liste_affichage_info>()),
      f_affichagesStringSail(std::make_unique<t_liste_affichage_info>()),
      f_tableMatieres(std::make_unique<t_tableMatieres>()),
      f_mesures(std::make_unique<t_mesuresVoile>()),
      f_vuesCustom(std::make_unique<t_galerieVues>()),
      f_miseAJour(std::make_unique<t_miseAJourTemplatesGroupe>(nouveauFichierTemporaireFiche)),
      f_document(std::make_unique<t_documentRapport>()) {
  setObjectName("FormFabricSheet");
  setWindowTitle(kCaptionFiche);
  // Controls come first, since brancher connects signals of widgets that construireControles
  // creates.
  construireControles();
  brancher();
}

TFormFabricSheet::~TFormFabricSheet() {
  // f_cree becomes true at the very end of FormCreate. Without this test a window destroyed before
  // then would write its starting control values over the user's settings.
  if (!f_cree || !TrimoraSoftware || !TrimoraSoftware->f_settings) return;
  try {
    const QRect g = geometry();
    // The arguments go width, height, top, left: y comes before x. Swapping them would bring the
    // window back in the wrong place.
    TrimoraSoftware->f_settings->SetConfigWindow(kNomPlacementFiche, g.width(), g.height(), g.y(), g.x(), isVisible());
    std::vector<t_configFabrikSheet> configs;
    // The list is copied into a plain vector, the form in which the settings take the named
    // configurations together with the index of the current one.
    for (int32_t i = 0; i < f_listeConfigs->Count(); ++i) configs.push_back(f_listeConfigs->get_ConfigFabrikSheet(i));
    TrimoraSoftware->f_settings->SetConfigFabrikSheet(configs, f_configCourante);
    EnregistrerSectionRapport();
  } catch (const std::exception&) {
    // Nothing may leave a destructor; the settings keep what they held.
  }
}

// ---- Controls

void TFormFabricSheet::construireControles() {
  // Everything scrolls inside the window, so that it can be smaller than its controls
  // want: it always fits the screen's work area.
  auto* cadre = new QVBoxLayout(this);
  cadre->setContentsMargins(0, 0, 0, 0);
  auto* defilementFenetre = new QScrollArea;
  defilementFenetre->setObjectName("ScrollBoxWindow");
  defilementFenetre->setFrameShape(QFrame::NoFrame);
  // The content widget grows with the window, and scroll bars appear only once the window is
  // smaller than the content's minimum size.
  defilementFenetre->setWidgetResizable(true);
  auto* contenu = new QWidget;
  defilementFenetre->setWidget(contenu);
  cadre->addWidget(defilementFenetre);
  auto* principal = new QVBoxLayout(contenu);
  auto* dock = new QHBoxLayout;
  principal->addLayout(dock);

  TBXToolbarActions = new QToolBar("Actions");
  TBXToolbarActions->setObjectName("TBXToolbarActions");
  auto* actions = new QToolButton;
  actions->setText("&Actions");
  // The button has no action of its own, so a single click opens its menu.
  actions->setPopupMode(QToolButton::InstantPopup);
  auto* menuActions = new QMenu(actions);
  construireActionsSortie(*menuActions);
  actions->setMenu(menuActions);
  TBXToolbarActions->addWidget(actions);
  dock->addWidget(TBXToolbarActions);

  TBXToolbarPrintShortcuts = new QToolBar("Print out shortcuts");
  TBXToolbarPrintShortcuts->setObjectName("TBXToolbarPrintShortcuts");
  TBXItemPreviewShortcut = TBXToolbarPrintShortcuts->addAction("Preview");
  TBXItemPrintShortcut = TBXToolbarPrintShortcuts->addAction("Print");
  TBXItemPreviewShortcut->setObjectName("TBXItemPreviewShortcut");
  TBXItemPrintShortcut->setObjectName("TBXItemPrintShortcut");
  TBXItemPreviewShortcut->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  TBXItemPrintShortcut->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  dock->addWidget(TBXToolbarPrintShortcuts);
  brancherSorties();

  TBXToolbarSettings = new QToolBar(" Settings ");
  TBXToolbarSettings->setObjectName("TBXToolbarSettings");
  TBXToolbarSettings->addWidget(new QLabel(" Settings "));
  ComboBoxConfig = new QComboBox;
  ComboBoxConfig->setObjectName("ComboBoxConfig");
  ComboBoxConfig->setMinimumWidth(140);
  TBXToolbarSettings->addWidget(ComboBoxConfig);
  TBXItemSaveConfig = TBXToolbarSettings->addAction("Save");
  TBXItemSaveConfig->setToolTip("Save settings");
  TBXItemAddConfig = TBXToolbarSettings->addAction("Add");
  TBXItemAddConfig->setToolTip("New settings");
  TBXItemDeleteConfig = TBXToolbarSettings->addAction("Delete");
  TBXItemDeleteConfig->setToolTip("Delete settings");
  dock->addWidget(TBXToolbarSettings);

  TBXToolbarNewVersion = new QToolBar("New version available");
  TBXToolbarNewVersion->setObjectName("TBXToolbarNewVersion");
  TBXItemNewGroupTemplate = TBXToolbarNewVersion->addAction("New version of production details templates available");
  TBXItemNewGroupTemplate->setObjectName("TBXItemNewGroupTemplate");
  // Stays hidden until f_miseAJour reports a change and majBarreNouvelleVersion decides its
  // visibility.
  TBXToolbarNewVersion->hide();
  dock->addWidget(TBXToolbarNewVersion);
  dock->addStretch();

  PageControl = new QTabWidget;
  PageControl->setObjectName("PageControl");
  // The long tabs scroll, so that the window fits a laptop screen.
  auto defilant = [](QWidget* p_contenu) {
    // Wraps the tab's content in a page holding a scroll area. The returned page, not the content,
    // is what the tab widget holds, so TabSheetReport and TabSheetCustomView are these wrappers.
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    auto* defilement = new QScrollArea(page);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    defilement->setWidget(p_contenu);
    l->addWidget(defilement);
    return page;
  };
  TabSheetReport = defilant(construireOngletRapport());
  TabSheetCustomView = defilant(construireOngletVueCustom());
  // Not wrapped like the two others: this tab has its own scroll area for the entry rows, and its
  // toolbar stays in view above it.
  TabSheetProductionDetails = construireOngletDetails();
  PageControl->addTab(TabSheetReport, "Report");
  PageControl->addTab(TabSheetCustomView, "Custom view");
  PageControl->addTab(TabSheetProductionDetails, "Production details");
  principal->addWidget(PageControl);
}

// Builds the tab as two columns of group boxes. The values set here are starting values:
// FormCreate may replace many of them from the saved section or from reportInfo, and then from the
// current named configuration.
QWidget* TFormFabricSheet::construireOngletRapport() {
  auto* onglet = new QWidget;
  auto* colonnes = new QHBoxLayout(onglet);
  auto* gauche = new QVBoxLayout;
  auto* droite = new QVBoxLayout;
  colonnes->addLayout(gauche);
  colonnes->addLayout(droite);

  auto* info = new QGroupBox("Sail's information");
  auto* formInfo = new QFormLayout(info);
  EditOrderRef = editFiche("EditOrderRef");
  EditCustomerName = editFiche("EditCustomerName");
  EditFileName = editFiche("EditFileName");
  // Read-only because the text is derived from the sail's or the project's path, and is rewritten
  // whenever the window is refreshed.
  EditFileName->setReadOnly(true);
  EditSailName = editFiche("EditSailName");
  EditBoatName = editFiche("EditBoatName");
  DateTimePicker1 = new QDateEdit;
  DateTimePicker1->setObjectName("DateTimePicker1");
  DateTimePicker1->setCalendarPopup(true);
  LinkToday = new QPushButton("<- Today");
  LinkToday->setObjectName("LinkToday");
  LinkToday->setFlat(true);
  auto* ligneDate = new QHBoxLayout;
  ligneDate->addWidget(DateTimePicker1);
  ligneDate->addWidget(LinkToday);
  EditEndUserName = editFiche("EditEndUserName");
  formInfo->addRow("Order Ref", EditOrderRef);
  formInfo->addRow("Customer", EditCustomerName);
  formInfo->addRow("File Name", EditFileName);
  formInfo->addRow("Sail", EditSailName);
  formInfo->addRow("Boat", EditBoatName);
  formInfo->addRow("Date", ligneDate);
  formInfo->addRow("End user", EditEndUserName);
  gauche->addWidget(info);

  auto* designer = new QGroupBox("Designer information");
  auto* formDesigner = new QFormLayout(designer);
  EditDesignerName = editFiche("EditDesignerName");
  EditSailFabricName = editFiche("EditSailFabricName");
  formDesigner->addRow("Designer", EditDesignerName);
  formDesigner->addRow("Company", EditSailFabricName);
  auto* boiteLogo = new QGroupBox("Logo");
  auto* ligneLogo = new QHBoxLayout(boiteLogo);
  ImageLogo = new QLabel(kPasDImageFiche);
  ImageLogo->setObjectName("ImageLogo");
  // afficherImageLogo uses the same 120 x 60 as its smallest picture size, so the two values go
  // together.
  ImageLogo->setMinimumSize(120, 60);
  ImageLogo->setAlignment(Qt::AlignCenter);
  BitBtnLoadIcon = new QPushButton("Load picture");
  BitBtnLoadIcon->setObjectName("BitBtnLoadIcon");
  BitBtnClearBitmap = new QPushButton("Clear");
  BitBtnClearBitmap->setObjectName("BitBtnClearBitmap");
  ImagePictureSizeTooLarge = new QPushButton;
  ImagePictureSizeTooLarge->setObjectName("ImagePictureSizeTooLarge");
  ImagePictureSizeTooLarge->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
  ImagePictureSizeTooLarge->setFlat(true);
  ImagePictureSizeTooLarge->setToolTip("Warning! picture size too large!");
  ImagePictureSizeTooLarge->hide();
  ligneLogo->addWidget(ImageLogo, 1);
  ligneLogo->addWidget(ImagePictureSizeTooLarge);
  ligneLogo->addWidget(BitBtnLoadIcon);
  ligneLogo->addWidget(BitBtnClearBitmap);
  formDesigner->addRow(boiteLogo);
  gauche->addWidget(designer);

  auto* globaux = new QGroupBox("Global settings");
  auto* formGlobaux = new QFormLayout(globaux);
  ComboBoxProjection = new QComboBox;
  ComboBoxProjection->setObjectName("ComboBoxProjection");
  // The order matters: index 1 is read as the orthographic projection when drawing and when saving
  // a configuration. Adding an item before it would change the meaning of stored values.
  ComboBoxProjection->addItems({"Perspective", "Orthographic"});
  ComboBoxProjection->setCurrentIndex(1);
  SpinEditPenWidth = new QSpinBox;
  SpinEditPenWidth->setObjectName("SpinEditPenWidth");
  // QSpinBox clamps to this range, so a stored width of 0 shows as 1 and one of 35 as 20. The
  // drawing code therefore reads a width between 1 and 20.
  SpinEditPenWidth->setRange(1, 20);
  SpinEditPenWidth->setValue(3);
  ComboBoxColorMode = new QComboBox;
  ComboBoxColorMode->setObjectName("ComboBoxColorMode");
  // The index itself is stored as ColorMode and handed to the drawing, so new modes belong at the
  // end.
  ComboBoxColorMode->addItems({"Black & White", "Fixed colors", "Colors from design"});
  formGlobaux->addRow("Projection", ComboBoxProjection);
  formGlobaux->addRow("Pen width", SpinEditPenWidth);
  formGlobaux->addRow("Color mode", ComboBoxColorMode);
  auto groupeRadio = [](const char* p_titre, QRadioButton* a, QRadioButton* b, QRadioButton* c) {
    // Radio buttons exclude one another among those of the same parent. Giving each trio its own
    // group box keeps the panel choice independent of the patch choice.
    auto* g = new QGroupBox(p_titre);
    auto* l = new QHBoxLayout(g);
    for (QRadioButton* r : {a, b, c}) l->addWidget(r);
    // The second button, the global ID in both groups, is the choice until saved settings say
    // otherwise.
    b->setChecked(true);
    return g;
  };
  RadioPanelsAlias = radioFiche("RadioPanelsAlias", "Alias ID");
  RadioPanelsGlobalID = radioFiche("RadioPanelsGlobalID", "Global ID");
  RadioPanelsZoneID = radioFiche("RadioPanelsZoneID", "Zone ID");
  RadioPatchesAlias = radioFiche("RadioPatchesAlias", "Alias ID");
  RadioPatchesGlobalID = radioFiche("RadioPatchesGlobalID", "Global ID");
  RadioPatchesZoneID = radioFiche("RadioPatchesZoneID", "Zone ID");
  formGlobaux->addRow(groupeRadio("Panels numbering", RadioPanelsAlias, RadioPanelsGlobalID, RadioPanelsZoneID));
  formGlobaux->addRow(groupeRadio("Patches numbering", RadioPatchesAlias, RadioPatchesGlobalID, RadioPatchesZoneID));
  CheckBoxNoIdNumbers = caseACocherFiche("CheckBoxNoIdNumbers", "No id/numbers, only drawings");
  CheckBoxFlipGlobalView = caseACocherFiche("CheckBoxFlipGlobalView", "Flip global view");
  CheckBoxFlipPatchesView = caseACocherFiche("CheckBoxFlipPatchesView", "Flip patches view");
  CheckBoxUseMaterialName = caseACocherFiche("CheckBoxUseMaterialName", "Use material name");
  // Hidden but still in use: ConstruireTableMatieres reads its state, and restoring the report
  // section checks it. Removing the control would take that input away.
  CheckBoxUseMaterialName->setVisible(false);
  CheckBoxDisplayZoneID = caseACocherFiche("CheckBoxDisplayZoneID", "Display zone ID");
  CheckBoxDisplayOutlineModifications =
      caseACocherFiche("CheckBoxDisplayOutlineModifications", "Display outline modifications");
  CheckBoxDisplayOutlineModifications->setChecked(true);
  CheckBoxDrawSeamWidth = caseACocherFiche("CheckBoxDrawSeamWidth", "seam width value");
  CheckBoxDrawZoneSeamWidth = caseACocherFiche("CheckBoxDrawZoneSeamWidth", "zone seam width value");
  for (QCheckBox* c :
       {CheckBoxNoIdNumbers, CheckBoxFlipGlobalView, CheckBoxFlipPatchesView, CheckBoxUseMaterialName,
        CheckBoxDisplayZoneID, CheckBoxDisplayOutlineModifications, CheckBoxDrawSeamWidth, CheckBoxDrawZoneSeamWidth})
    formGlobaux->addRow(c);
  droite->addWidget(globaux);

  auto* panel = new QGroupBox("Panel layout");
  auto* lPanel = new QVBoxLayout(panel);
  CheckBoxDisplayPatchesNumber = caseACocherFiche("CheckBoxDisplayPatchesNumber", "Display patches numbers");
  CheckBoxDispPanelMat = caseACocherFiche("CheckBoxDispPanelMat", "Display material IDs");
  CheckBoxDispPanelMat->setChecked(true);
  CheckBoxDisplayPatchesAlias = caseACocherFiche("CheckBoxDisplayPatchesAlias", "Display patches alias");
  CheckBoxFillPanelsWithMaterialColors =
      caseACocherFiche("CheckBoxFillPanelsWithMaterialColors", "Fill panel and patches");
  CheckBoxShowYarnsInPanelView = caseACocherFiche("CheckBoxShowYarnsInPanelView", "Display yarn passes");
  CheckBoxFillTextBackgroundPanelLayout =
      caseACocherFiche("CheckBoxFillTextBackgroundPanelLayout", "Fill text background");
  for (QCheckBox* c :
       {CheckBoxDisplayPatchesNumber, CheckBoxDispPanelMat, CheckBoxDisplayPatchesAlias,
        CheckBoxFillPanelsWithMaterialColors, CheckBoxShowYarnsInPanelView, CheckBoxFillTextBackgroundPanelLayout})
    lPanel->addWidget(c);
  gauche->addWidget(panel);

  auto* patch = new QGroupBox("Patch layout");
  auto* lPatch = new QVBoxLayout(patch);
  CheckBoxOneLineForOnePatchGroup = caseACocherFiche("CheckBoxOneLineForOnePatchGroup", "One line for one patch group");
  CheckBoxOneLineForOnePatchGroup->setChecked(true);
  CheckBoxDispPatchMat = caseACocherFiche("CheckBoxDispPatchMat", "Display material IDs");
  CheckBoxDispPatchMat->setChecked(true);
  CheckBoxDisplayPatchesAliasInPatchLayoutView =
      caseACocherFiche("CheckBoxDisplayPatchesAliasInPatchLayoutView", "Display patches alias");
  for (QCheckBox* c :
       {CheckBoxOneLineForOnePatchGroup, CheckBoxDispPatchMat, CheckBoxDisplayPatchesAliasInPatchLayoutView})
    lPatch->addWidget(c);
  droite->addWidget(patch);

  auto* mesures = new QGroupBox("Measurements check list");
  auto* lMesures = new QFormLayout(mesures);
  TBXSubmenuItemRoachUnit = new QToolButton;
  TBXSubmenuItemRoachUnit->setObjectName("TBXSubmenuItemRoachUnit");
  TBXSubmenuItemRoachUnit->setPopupMode(QToolButton::InstantPopup);
  auto* menuRoach = new QMenu(TBXSubmenuItemRoachUnit);
  TBXItemRoachPercent = menuRoach->addAction("%");
  // A starting caption: RafraichirFenetre replaces it with the symbol of the small unit chosen by
  // the user.
  TBXItemRoachLength = menuRoach->addAction("mm");
  TBXSubmenuItemRoachUnit->setMenu(menuRoach);
  lMesures->addRow("Roach unit :", TBXSubmenuItemRoachUnit);
  EditHeadMinLength = editFiche("EditHeadMinLength");
  EditHeadMinLength->setText(kLongueurTetiereDefautFiche);
  LabelHeadMinLengthUnit = new QLabel("m");
  LabelHeadMinLengthUnit->setObjectName("LabelHeadMinLengthUnit");
  auto* ligneTetiere = new QHBoxLayout;
  ligneTetiere->addWidget(EditHeadMinLength);
  ligneTetiere->addWidget(LabelHeadMinLengthUnit);
  lMesures->addRow("Head minimal length for Gaff definition", ligneTetiere);
  CheckBoxHideLuffLeechRoach =
      caseACocherFiche("CheckBoxHideLuffLeechRoach", "Hide luff/leech roach after broadseaming values");
  CheckBoxInsertSailCommentsBeforeNotes =
      caseACocherFiche("CheckBoxInsertSailCommentsBeforeNotes", "Print the sail comments before the notes");
  lMesures->addRow(CheckBoxHideLuffLeechRoach);
  lMesures->addRow(CheckBoxInsertSailCommentsBeforeNotes);
  MemoMeasurementCheckListNotes = new QPlainTextEdit;
  MemoMeasurementCheckListNotes->setObjectName("MemoMeasurementCheckListNotes");
  lMesures->addRow("Notes", MemoMeasurementCheckListNotes);
  gauche->addWidget(mesures);

  auto* geometrie = new QGroupBox("Panel geometry");
  auto* lGeometrie = new QFormLayout(geometrie);
  SpinEditPanelGeometryNbPointParPince = new QSpinBox;
  SpinEditPanelGeometryNbPointParPince->setObjectName("SpinEditPanelGeometryNbPointParPince");
  SpinEditPanelGeometryNbPointParPince->setRange(1, 50);
  SpinEditPanelGeometryNbPointParPince->setValue(5);
  lGeometrie->addRow("Number of point per broadseam", SpinEditPanelGeometryNbPointParPince);
  droite->addWidget(geometrie);

  auto* checkDesigner = new QGroupBox("Designer check list");
  auto* lCheck = new QVBoxLayout(checkDesigner);
  CheckBoxUseRealLayoutForLuff =
      caseACocherFiche("CheckBoxUseRealLayoutForLuff", "Use real layout for before broadseaming luff curve");
  lCheck->addWidget(CheckBoxUseRealLayoutForLuff);
  droite->addWidget(checkDesigner);

  auto* pages = new QGroupBox("Pages selection && ordering");
  auto* lPages = new QVBoxLayout(pages);
  // Rows are created by RemplirListePages once FormCreate has made the page set; row i stands for
  // page i of f_pages.
  CheckListBoxPages = listeACocherFiche("CheckListBoxPages", {});
  lPages->addWidget(CheckListBoxPages);
  auto* lBoutonsPages = new QHBoxLayout;
  BitBtnPageUp = boutonFiche("BitBtnPageUp", "Up");
  BitBtnPageDown = boutonFiche("BitBtnPageDown", "Down");
  BitBtnSelectAllPages = boutonFiche("BitBtnSelectAllPages", "Select all");
  BitBtnUnselectAllPages = boutonFiche("BitBtnUnselectAllPages", "Unselect all");
  for (QPushButton* b : {BitBtnPageUp, BitBtnPageDown, BitBtnSelectAllPages, BitBtnUnselectAllPages})
    lBoutonsPages->addWidget(b);
  lPages->addLayout(lBoutonsPages);
  droite->addWidget(pages);
  gauche->addStretch();
  droite->addStretch();
  return onglet;
}

QWidget* TFormFabricSheet::construireOngletVueCustom() {
  auto* onglet = new QWidget;
  auto* l = new QFormLayout(onglet);
  ComboBoxViewPoint = new QComboBox;
  ComboBoxViewPoint->setObjectName("ComboBoxViewPoint");
  l->addRow("View point", ComboBoxViewPoint);
  // RemplirCalquesVueCustom fills this list together with f_affichagesVueCustom, so row i is layer
  // i. Code that saves or restores the layers relies on that match.
  CheckListBoxElements = listeACocherFiche("CheckListBoxElements", {});
  l->addRow("Select elements to print", CheckListBoxElements);
  CheckBoxCVDisplayAllYarns = caseACocherFiche("CheckBoxCVDisplayAllYarns", "Display all yarns instead of passes");
  CheckBoxCVFillPanels = caseACocherFiche("CheckBoxCVFillPanels", "Fill panels and patches");
  CheckBoxCVFillTextBackground = caseACocherFiche("CheckBoxCVFillTextBackground", "Fill text background");
  l->addRow(CheckBoxCVDisplayAllYarns);
  l->addRow(CheckBoxCVFillPanels);
  l->addRow(CheckBoxCVFillTextBackground);
  // Checks are stored by row position in CV_TextOut, so putting a new entry before an existing one
  // would shift the meaning of saved configurations. The same holds for the material names list.
  CheckListBoxTextOut = listeACocherFiche("CheckListBoxTextOut", {"Panels", "Patches", "Battens & Slides"});
  CheckListBoxMaterialNamesOut = listeACocherFiche("CheckListBoxMaterialNamesOut", {"Panels", "Patches"});
  l->addRow("Display numbers of", CheckListBoxTextOut);
  l->addRow("Display material names of", CheckListBoxMaterialNamesOut);
  auto* lGalerie = new QHBoxLayout;
  BitBtnAddView = boutonFiche("BitBtnAddView", "Add View ->");
  BitBtnUpdateView = boutonFiche("BitBtnUpdateView", "Update");
  BitBtnDeleteView = boutonFiche("BitBtnDeleteView", "Delete");
  BitBtnFirstView = boutonFiche("BitBtnFirstView", "First");
  BitBtnPreviousView = boutonFiche("BitBtnPreviousView", "Previous");
  BitBtnNextView = boutonFiche("BitBtnNextView", "Next");
  BitBtnLastView = boutonFiche("BitBtnLastView", "Last");
  BitBtnCopyToClipboard = boutonFiche("BitBtnCopyToClipboard", "Copy to clipboard");
  for (QPushButton* b : {BitBtnAddView, BitBtnUpdateView, BitBtnDeleteView, BitBtnFirstView, BitBtnPreviousView,
                         BitBtnNextView, BitBtnLastView, BitBtnCopyToClipboard})
    lGalerie->addWidget(b);
  LabelViewPosition = new QLabel;
  LabelViewPosition->setObjectName("LabelViewPosition");
  lGalerie->addWidget(LabelViewPosition);
  l->addRow(lGalerie);
  // Capturing the window works because the paint box is its child and paints on its behalf. The
  // current picture is looked up at each paint, so after a gallery change a plain update() is
  // enough.
  PaintBoxRender = new t_zoneRenduFiche([this](QPainter& p_peintre, const QRect& p_zone) {
    const QPicture* vue = f_vuesCustom->VueCourante();
    if (!vue) return;
    const QRect cadre = vue->boundingRect();
    p_peintre.fillRect(QRect(QPoint(0, 0), cadre.size()), Qt::white);
    // Guards the two divisions below against a picture with nothing drawn in it.
    if (cadre.width() <= 0 || cadre.height() <= 0) return;
    p_peintre.save();
    // The picture is stretched to the box with separate factors: one of 4000 x 5000 in a box of
    // 400 x 250 is scaled by 0.1 across and 0.05 down. rendreVueGalerie draws with the box's own
    // proportions, so distortion appears only if the box has changed shape since.
    p_peintre.scale(double(p_zone.width()) / cadre.width(), double(p_zone.height()) / cadre.height());
    p_peintre.drawPicture(0, 0, *vue);
    p_peintre.restore();
  });
  PaintBoxRender->setObjectName("PaintBoxRender");
  PaintBoxRender->setMinimumSize(300, 300);
  l->addRow(PaintBoxRender);
  return onglet;
}

QWidget* TFormFabricSheet::construireOngletDetails() {
  auto* onglet = new QWidget;
  auto* l = new QVBoxLayout(onglet);
  TBXToolbarTemplates = new QToolBar("Templates");
  TBXToolbarTemplates->setObjectName("TBXToolbarTemplates");
  ComboBoxTemplates = new QComboBox;
  ComboBoxTemplates->setObjectName("ComboBoxTemplates");
  ComboBoxTemplates->setMinimumWidth(160);
  TBXToolbarTemplates->addWidget(ComboBoxTemplates);
  // An editable combo can display a text that is not one of its items, and the read-only line edit
  // still keeps the user from typing one.
  ComboBoxTemplates->setEditable(true);
  ComboBoxTemplates->lineEdit()->setReadOnly(true);
  TBXItemRefreshProductionDetailsList = TBXToolbarTemplates->addAction("Refresh");
  TBXItemRefreshProductionDetailsList->setToolTip("Refresh");
  TBXSubmenuItemLoadProductionDetails = new QMenu("Load production details from library", onglet);
  TBXToolbarTemplates->addAction(TBXSubmenuItemLoadProductionDetails->menuAction());
  // A click opens the library's folders; the button has no command of its own to run.
  if (auto* bouton = qobject_cast<QToolButton*>(
          TBXToolbarTemplates->widgetForAction(TBXSubmenuItemLoadProductionDetails->menuAction())))
    bouton->setPopupMode(QToolButton::InstantPopup);
  TBXItemOpenTemplateEditor = TBXToolbarTemplates->addAction("Open template editor");
  TBXItemOpenTemplateEditor->setObjectName("TBXItemOpenTemplateEditor");
  connect(TBXItemOpenTemplateEditor, &QAction::triggered, this, [this] {
    proteger([this] {
      // The editor may have changed the templates, so the list is rebuilt first. That clears the
      // combo, hence the sail's template is shown again before it is applied.
      OpenProductionDetailsTemplateEditor(this, f_voile);
      remplirListeTemplates();
      AfficherModeleVoile();
      AppliquerModele(true);
    });
  });
  l->addWidget(TBXToolbarTemplates);
  ListProductionDetails = new QListWidget;
  ListProductionDetails->setObjectName("ListProductionDetails");
  l->addWidget(ListProductionDetails);
  ScrollBoxItems = new QScrollArea;
  ScrollBoxItems->setObjectName("ScrollBoxItems");
  ScrollBoxItems->setWidgetResizable(true);
  auto* lignes = new QWidget;
  auto* disposition = new QVBoxLayout(lignes);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(1);
  // The stretch absorbs the spare height, so rows placed before it stay packed at the top and do
  // not spread over the area.
  disposition->addStretch(1);
  ScrollBoxItems->setWidget(lignes);
  l->addWidget(ScrollBoxItems, 1);
  return onglet;
}

void TFormFabricSheet::brancher() {
  // This action is made along with the output actions and has no member of its own, so it is found
  // by its exact caption. Changing the text where the menu is built without changing it here
  // leaves the command unconnected, with no error.
  for (QAction* a : TBXToolbarActions->findChildren<QAction*>())
    if (a->text() == "Clean sail's information, notes and production details")
      connect(a, &QAction::triggered, this, [this] { proteger([this] { TBXItemCleanClick(); }); });
  // The activated signal comes from a user's choice, not from program changes, so refilling the
  // list does not apply a template.
  connect(ComboBoxTemplates, &QComboBox::activated, this, [this] { proteger([this] { AppliquerModele(true); }); });
  connect(TBXItemRefreshProductionDetailsList, &QAction::triggered, this, [this] {
    proteger([this] {
      CheckOnlineForNewGroupeTemplate();
      AppliquerModele(false);
    });
  });
  connect(TBXSubmenuItemLoadProductionDetails, &QMenu::aboutToShow, this, [this] {
    // The menu is emptied and read from disk again at each opening, so files added meanwhile show
    // up and entries do not pile up. Without settings it stays empty.
    DeleteSubmenuItemsFrom(TBXSubmenuItemLoadProductionDetails, 0);
    const t_configRecord* reglages = SoftwareSettings();
    if (!reglages) return;
    // Choosing a file does nothing yet: what loading one should do is open.
    FillMenuWithFoldersAndFiles(reglages->Paths.ProductionDetailsLayoutPath,
                                TBXSubmenuItemLoadProductionDetails, "trd", 0, [](QAction*) {});
  });
  // textChanged also fires when the program sets the text. sailModifiee therefore looks at
  // f_evenementsActifs, and code that fills these fields has to switch that flag off first.
  for (QLineEdit* e : {EditOrderRef, EditCustomerName, EditFileName, EditSailName, EditBoatName, EditEndUserName})
    connect(e, &QLineEdit::textChanged, this, [this] { sailModifiee(); });
  connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { sailModifiee(); });
  connect(MemoMeasurementCheckListNotes, &QPlainTextEdit::textChanged, this, [this] { sailModifiee(); });
  // A change of day goes through dateChanged, so this also marks the sail as modified; if today is
  // already shown nothing fires.
  connect(LinkToday, &QPushButton::clicked, this, [this] { DateTimePicker1->setDate(dateDeFiche(Now())); });
  connect(EditHeadMinLength, &QLineEdit::textChanged, this, [this](const QString& t) {
    // Setting the text fires textChanged again and re-enters this handler. The recursion ends when
    // the filter returns its input unchanged, so FiltrerLongueurTetiere has to accept its own
    // output as it is.
    const std::string filtre = FiltrerLongueurTetiere(sFiche(t));
    if (filtre != sFiche(t)) EditHeadMinLength->setText(qFiche(filtre));
  });
  // Unit 1 is the percentage and unit 2 the length; the same codes are saved as MeasurementUnit.
  connect(TBXItemRoachPercent, &QAction::triggered, this, [this] { SetRoachUnit(1); });
  connect(TBXItemRoachLength, &QAction::triggered, this, [this] { SetRoachUnit(2); });
  connect(ComboBoxConfig, QOverload<int>::of(&QComboBox::activated), this,
          [this](int i) { proteger([&] { ComboBoxConfigChange(i); }); });
  connect(TBXItemSaveConfig, &QAction::triggered, this, [this] { proteger([this] { TBXItemSaveConfigClick(); }); });
  connect(TBXItemAddConfig, &QAction::triggered, this, [this] { proteger([this] { TBXItemAddConfigClick(); }); });
  connect(TBXItemDeleteConfig, &QAction::triggered, this, [this] { proteger([this] { TBXItemDeleteConfigClick(); }); });
  connect(TBXItemNewGroupTemplate, &QAction::triggered, this,
          [this] { proteger([this] { DownloadNewGroupeTemplate(); }); });
  connect(BitBtnLoadIcon, &QPushButton::clicked, this, [this] { proteger([this] { BitBtnLoadIconClick(); }); });
  connect(BitBtnClearBitmap, &QPushButton::clicked, this, [this] { BitBtnClearBitmapClick(); });
  connect(ImagePictureSizeTooLarge, &QPushButton::clicked, this, [this] { avertirTailleLogo(); });
  connect(CheckListBoxPages, &QListWidget::itemChanged, this, [this](QListWidgetItem* p_item) {
    const int i = CheckListBoxPages->row(p_item);
    // The page set does not exist before FormCreate, and a row beyond its count has no page to
    // change.
    if (!f_pages || i < 0 || i >= f_pages->Count()) return;
    const bool selection = p_item->checkState() == Qt::Checked;
    // itemChanged fires for a new text as well as for a new check, so an unchanged selection ends
    // the handler here.
    if (f_pages->f_selection[size_t(i)] == selection) return;
    f_pages->f_selection[size_t(i)] = selection;
    // Once the user has decided on the production details page, AfficherVoile stops selecting it
    // by itself for sails that have details.
    if (f_pages->f_cles[size_t(i)] == kClePageProdDetails) f_pageDetailsChoisie = true;
    RemplirListePages();
  });
  connect(BitBtnPageUp, &QPushButton::clicked, this, [this] { PageUpClick(); });
  connect(BitBtnPageDown, &QPushButton::clicked, this, [this] { PageDownClick(); });
  connect(BitBtnSelectAllPages, &QPushButton::clicked, this, [this] { SelectAllPagesClick(true); });
  connect(BitBtnUnselectAllPages, &QPushButton::clicked, this, [this] { SelectAllPagesClick(false); });
  connect(BitBtnAddView, &QPushButton::clicked, this, [this] { proteger([this] { AddViewClick(); }); });
  connect(BitBtnUpdateView, &QPushButton::clicked, this, [this] { proteger([this] { UpdateViewClick(); }); });
  connect(BitBtnDeleteView, &QPushButton::clicked, this, [this] { DeleteViewClick(); });
  connect(BitBtnFirstView, &QPushButton::clicked, this, [this] { FirstViewClick(); });
  connect(BitBtnPreviousView, &QPushButton::clicked, this, [this] { PreviousViewClick(); });
  connect(BitBtnNextView, &QPushButton::clicked, this, [this] { NextViewClick(); });
  connect(BitBtnLastView, &QPushButton::clicked, this, [this] { LastViewClick(); });
  connect(BitBtnCopyToClipboard, &QPushButton::clicked, this, [this] { CopyToClipboardClick(); });
  // Set before FormCreate starts the online check, so that a result reported during that check
  // already reaches the toolbar.
  f_miseAJour->f_surChangementBarre = [this] { majBarreNouvelleVersion(); };
  // Wheel events of an item view are delivered to its viewport, so a filter on the list widget
  // itself would not see them.
  ListProductionDetails->viewport()->installEventFilter(this);
  ComboBoxViewPoint->installEventFilter(this);
  // Kept as a replaceable function so that another source can supply the file name. A cancelled
  // dialog gives an empty name, which BitBtnLoadIconClick takes as no change.
  f_choisirImage = [this]() -> std::string {
    return sFiche(QFileDialog::getOpenFileName(this, "Load picture", QString(),
                                               "Pictures (*.bmp *.png *.jpg *.jpeg *.gif);;All files (*)"));
  };
}

// Runs a command and shows its failure as a message. Qt does not support exceptions passing
// through its event loop, so handlers whose work can throw go through here. Anything not derived
// from std::exception is not caught.
void TFormFabricSheet::proteger(const std::function<void()>& p_action) {
  try {
    p_action();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

// ---- Creation

void TFormFabricSheet::appliquerPlacement() {
  const t_configRecord* reglages = SoftwareSettings();
  const t_configWindow* w = reglages ? &reglages->confWindows.confFormFabricSheet : nullptr;
  // A negative width marks a place that was never saved; the default geometry is used then, as it
  // is when there are no settings at all.
  if (!w || w->width < 0) {
    setGeometry(kGaucheDefaut, kHautDefaut, kLargeurDefaut, kHauteurDefaut);
  } else {
    setGeometry(w->left, w->top, w->width, w->height);
  }
}

// Shrinks the window to the work area of its screen, then shifts it inside. On an area of 1920 x
// 1040 at 0,0 with a frame adding 16 x 39, the content may take 1904 x 1001; a window 2000 wide at
// x = 300 becomes 1904 wide and moves to x = 0.
void TFormFabricSheet::GarderDansEcran() {
  const QScreen* ecran = screen() ? screen() : QApplication::primaryScreen();
  if (!ecran) return;
  const QRect zone = ecran->availableGeometry();
  // The frame the window manager adds, as far as it is known (none before the first show).
  const QRect cadre = frameGeometry(), interieur = geometry();
  const int bordsX = std::max(0, cadre.width() - interieur.width());
  const int bordsY = std::max(0, cadre.height() - interieur.height());
  const QSize taille = size().boundedTo(QSize(std::max(1, zone.width() - bordsX), std::max(1, zone.height() - bordsY)));
  if (taille != size()) resize(taille);
  // QRect::right() is the last pixel inside, hence the + 1. The inner max keeps the upper bound
  // from falling below the lower one, which std::clamp requires, when the frame is wider than the
  // area.
  const int x = std::clamp(cadre.x(), zone.left(), std::max(zone.left(), zone.right() + 1 - taille.width() - bordsX));
  const int y = std::clamp(cadre.y(), zone.top(), std::max(zone.top(), zone.bottom() + 1 - taille.height() - bordsY));
  // move() places the outer frame, so the comparison is made with the frame's corner and not with
  // the content's.
  if (x != cadre.x() || y != cadre.y()) move(x, y);
}

void TFormFabricSheet::showEvent(QShowEvent* p_evenement) {
  QWidget::showEvent(p_evenement);
  // Done at each show, after the base class: the saved place may belong to a screen that is gone
  // or to a larger resolution.
  GarderDansEcran();
}

void TFormFabricSheet::rattacherFenetrePrincipale() {
  // A window given a parent at construction already stays above it, so nothing is changed.
  if (parentWidget()) return;
  // A tool window of the program's main window: the window manager keeps it above that
  // window. The program, not the main window, owns it and frees it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && qobject_cast<QMainWindow*>(w)) {
      // Changing the flags hides a visible window, so this belongs before the first show, which is
      // why FormCreate begins with it.
      setWindowFlags(Qt::Tool);
      // winId() forces the native window to exist. Without both calls windowHandle() could still
      // be null and the link between the two windows would be skipped.
      w->winId();
      winId();
      if (windowHandle() && w->windowHandle()) windowHandle()->setTransientParent(w->windowHandle());
      return;
    }
}

void TFormFabricSheet::dimensionnerImages() {
  const QScreen* ecran = QApplication::primaryScreen();
  // Falls back to 96 dots per inch when the program has no screen.
  const int32_t ppp = ecran ? int32_t(std::lrint(ecran->logicalDotsPerInch())) : 96;
  const t_configRecord* reglages = SoftwareSettings();
  const float facteur = reglages ? reglages->Misc.PrimaryMonitorScaleFactor : 0.f;
  const float echelle = reglages ? reglages->Misc.PrintoutDrawingScale : 1.f;
  const int32_t dpi = DpiEcranRapport(facteur, ppp);
  // Cleared first so that a second call replaces the sizes. The order follows
  // kTaillesImagesDesignFiche, because TaillePageImage looks sizes up by that index.
  f_taillesImages.clear();
  for (const auto& taille : kTaillesImagesDesignFiche)
    f_taillesImages.push_back(
        {TailleImageRapport(dpi, taille[0], ppp, echelle), TailleImageRapport(dpi, taille[1], ppp, echelle)});
}

// Second stage of creation, to be run once after the constructor. The order counts: pages must
// exist before the saved section selects among them, layers before a named configuration checks
// them, and templates must be loaded before their list is filled.
void TFormFabricSheet::FormCreate() {
  rattacherFenetrePrincipale();
  // Placement.
  f_evenementsActifs = true;
  // Uses the saved place as it is; the fit to the screen comes later, in showEvent.
  appliquerPlacement();
  // The document's properties.
  majProprietesPdf();
  // Picture sizes for the screen.
  dimensionnerImages();
  // Layer lists.
  {
    // The three layer lists are built first, and their names and option positions then fill the
    // check list. A plain copy is passed because RemplirCalquesVueCustom empties the list those
    // values come from.
    const int32_t epaisseur = SpinEditPenWidth->value();
    RemplirAffichagesVueCustom(*f_affichagesVueCustom, epaisseur);
    RemplirAffichagesPanelLayout(*f_affichagesPanelLayout, epaisseur);
    RemplirAffichagesStringSail(*f_affichagesStringSail);
    std::vector<t_calqueRapport> calques;
    for (int32_t i = 0; i < f_affichagesVueCustom->Count(); ++i)
      calques.push_back({(*f_affichagesVueCustom)[i].nom, (*f_affichagesVueCustom)[i].indiceOption});
    RemplirCalquesVueCustom(calques);
  }
  // Page set.
  f_pages = std::make_unique<t_GestionPagesReport>(f_formeComplete);
  // Shows the default selection; restoring the section just below lists the pages again if a saved
  // selection applies.
  RemplirListePages();
  // Designer information and check boxes.
  f_roachUnit = 1;
  f_logoFilePath.clear();
  RestaurerSectionRapport();
  // Date, first tab, roach unit.
  {
    const bool actifs = f_evenementsActifs;
    // The previous state is saved and put back, not simply set to true, so that the block also
    // works inside a caller that has already switched events off.
    f_evenementsActifs = false;
    DateTimePicker1->setDate(dateDeFiche(Now()));
    f_evenementsActifs = actifs;
  }
  PageControl->setCurrentIndex(0);
  // Length is the starting roach unit. A current named configuration, loaded just after, may
  // replace it through SetRoachUnit.
  f_roachUnit = 2;
  RafraichirFenetre();
  // Named settings.
  chargerConfigs();
  // Templates; a file that cannot be opened is shown and the window goes on.
  proteger([this] { chargerTemplates(); });
  // Online check and the template list.
  CheckOnlineForNewGroupeTemplate();
  // Comes after the templates are loaded, since the names are read from the two lists held by the
  // program.
  remplirListeTemplates();
  // The viewer form.
  if (!f_formeComplete) appliquerFormeViewer();
  // From here on the destructor saves the window. An exception earlier in this method leaves the
  // flag unset and the settings as they were.
  f_cree = true;
}

// Computes the document properties from the company and the version. With company "Demo" the
// subject and title read "Trimora print out - Demo"; with none they read "Trimora print out",
// without a dangling dash. The creator likewise omits the version when it is empty.
void TFormFabricSheet::majProprietesPdf() {
  // The company of the settings and the program's version; an empty one leaves no mark.
  std::string societe, version, programme = "Trimora";
  if (const t_configRecord* reglages = SoftwareSettings()) societe = reglages->PersonalInformation.Company;
  if (TrimoraSoftware) {
    version = TrimoraSoftware->f_compileDate;
    if (!TrimoraSoftware->f_softwareTitle.empty()) programme = TrimoraSoftware->f_softwareTitle;
  }
  f_pdfAuthor = societe;
  f_pdfCreator = version.empty() ? programme : programme + " " + version;
  f_pdfSubject = societe.empty() ? std::string("Trimora print out") : "Trimora print out - " + societe;
  f_pdfTitle = f_pdfSubject;
  // The printed, saved and exported report carry the one title.
  f_document->Document().documentName = f_pdfTitle;
}

// Reduces the window to consultation: no actions menu, no template or logo buttons, and locked
// sail fields. It runs late in FormCreate because it must override the first tab chosen there.
void TFormFabricSheet::appliquerFormeViewer() {
  TBXToolbarActions->hide();
  TBXToolbarPrintShortcuts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  PageControl->setCurrentWidget(TabSheetProductionDetails);
  TBXToolbarTemplates->hide();
  // The list type is spelled out because the widgets have different classes, from which no common
  // type could be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{EditDesignerName, EditSailFabricName, EditOrderRef,
                                                    EditCustomerName, EditEndUserName, EditFileName, EditSailName,
                                                    EditBoatName, MemoMeasurementCheckListNotes})
    w->setEnabled(false);
  BitBtnLoadIcon->hide();
  BitBtnClearBitmap->hide();
  ImagePictureSizeTooLarge->hide();
}

void TFormFabricSheet::chargerConfigs() {
  // Emptied even when there are no settings, so that configurations from an earlier load do not
  // remain.
  f_listeConfigs->vider();
  const t_configRecord* reglages = SoftwareSettings();
  if (!reglages) return;
  const t_configRecord_FabrikSheet& r = reglages->FabrikSheet;
  for (const t_configFabrikSheet& c : r.configArray) f_listeConfigs->set_ConfigFabrikSheet(f_listeConfigs->Count(), c);
  f_configCourante = r.FabrikSheetConfigEnCours;
  // A saved index is applied only if it still points into the list; anything else becomes -1,
  // meaning no current configuration. With 3 entries, 0 to 2 are applied and 3 is not.
  if (f_listeConfigs->Count() > 0 && f_configCourante >= 0 && f_configCourante < f_listeConfigs->Count()) {
    AppliquerConfigRapport(f_listeConfigs->get_ConfigFabrikSheet(f_configCourante));
  } else {
    f_configCourante = -1;
  }
  // Filled last, once the current index is settled, because the combo selects that index.
  remplirComboConfigs();
}

// Loads the main template file, then the group's file if there is one. A failed load is reported
// only when it gives an error text, and a failure of the first does not prevent the second.
void TFormFabricSheet::chargerTemplates() {
  if (!TrimoraSoftware) return;
  const std::string principal = TrimoraSoftware->GetProdDetailsTemplatesFile();
  std::string erreur;
  if (!TrimoraSoftware->LoadProdDetailsTemplates(principal, false, &erreur) && !erreur.empty()) ShowMessage(erreur);
  const std::string groupe = TrimoraSoftware->GetGroupProdDetailsTemplateFile();
  erreur.clear();
  // When the group uses the main file itself it is not loaded again, which would bring the same
  // templates in a second time as group templates. The comparison ignores letter case.
  if (!groupe.empty() && !AnsiSameText(groupe, principal) &&
      !TrimoraSoftware->LoadProdDetailsTemplates(groupe, true, &erreur) && !erreur.empty())
    ShowMessage(erreur);
}

void TFormFabricSheet::remplirListeTemplates() {
  // Emptied before the program is tested, so that without a program the list does not keep old
  // names.
  ComboBoxTemplates->clear();
  if (!TrimoraSoftware) return;
  for (const std::string& nom : ListeModeles(TrimoraSoftware->ProdDetailsTemplates(),
                                             TrimoraSoftware->GroupProdDetailsTemplates(), PrefixeModeleGroupe()))
    ComboBoxTemplates->addItem(qFiche(nom));
}

// Rebuilds the layers and their check list from names. Each layer's drawing attributes come from a
// fresh default list, looked up by name; an unknown name gets a default-made layer. Both lists are
// filled in the order of p_calques, so their rows keep matching, and the former checks are lost.
void TFormFabricSheet::RemplirCalquesVueCustom(const std::vector<t_calqueRapport>& p_calques) {
  t_liste_affichage_info modele;
  RemplirAffichagesVueCustom(modele, SpinEditPenWidth->value());
  f_affichagesVueCustom->vider();
  for (const t_calqueRapport& c : p_calques) {
    const int32_t i = modele.IndexOfNom(c.nom);
    t_affichage_info calque = i >= 0 ? modele.get_element(i) : t_affichage_info{};
    calque.nom = c.nom;
    calque.indiceOption = c.indiceOption;
    f_affichagesVueCustom->ajouter(calque);
  }
  CheckListBoxElements->clear();
  for (const t_calqueRapport& c : p_calques) {
    auto* item = new QListWidgetItem(qFiche(c.nom), CheckListBoxElements);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

void TFormFabricSheet::RemplirListePages() {
  // Setting a text or a check state emits itemChanged, whose handler changes the selection and
  // calls this method again.
  const QSignalBlocker bloque(CheckListBoxPages);
  const std::vector<std::string> textes = f_pages->TextesListe();
  for (int32_t i = 0; i < f_pages->Count(); ++i) {
    const bool selection = f_pages->f_selection[size_t(i)];
    const std::string& texte = textes[size_t(i)];
    // Existing rows are reused and missing ones appended, so the current row and the scroll
    // position survive a refresh. Rows are never removed, so this relies on the page count not
    // shrinking.
    QListWidgetItem* item = CheckListBoxPages->item(i);
    if (!item) {
      item = new QListWidgetItem(CheckListBoxPages);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    item->setText(qFiche(texte));
    item->setCheckState(selection ? Qt::Checked : Qt::Unchecked);
  }
}

// ---- The sail

void TFormFabricSheet::sailModifiee() {
  // Changes made while the program fills the form, or with no sail shown, are not the user's edits
  // to a sail.
  if (!f_evenementsActifs || !f_voile) return;
  // A sail the program no longer holds as current may have been freed with its project.
  if (HoteLogiciel().AnswersCurrentSail() && HoteLogiciel().GetCurrentVoileSk() != f_voile) return;
  f_voile->SetVoileModified(true);
}

// Changes the sail shown and refills everything that depends on it. Null is accepted and empties
// the fields. The pointer is borrowed, so whoever frees a sail must first have the window show
// another one or none; SuivreVoileCourante is the usual way in.
void TFormFabricSheet::AfficherVoile(t_VoileSk* p_voile) {
  f_voile = p_voile;
  majTitre();
  // What was drawn or answered for the former sail may point into it.
  f_reponsesPagesVides.clear();
  f_groupesPatchs.clear();
  // The patch rows go together with the groups they were built from, before anything of the new
  // sail is computed.
  ClearPatchRows();
  const bool actifs = f_evenementsActifs;
  // Filling the fields below would otherwise mark the new sail as modified merely for being shown.
  // The flag is put back near the end.
  f_evenementsActifs = false;
  const t_proprietesVoile* p = p_voile ? p_voile->ProprietesVoile() : nullptr;
  const t_configRecord* reglages = SoftwareSettings();
  // With this setting the date field shows today in place of the sail's stored date. The stored
  // date itself is not written here.
  const bool dateDuJour = reglages && reglages->Misc.PrintoutDateIsPresentDay;
  if (p) {
    EditOrderRef->setText(qFiche(p->f_FabSheet_OrderRef));
    EditCustomerName->setText(qFiche(p->f_FabSheet_Customer));
    EditFileName->setText(qFiche(fichierDansCheminFiche(CheminFichierRapport())));
    EditSailName->setText(qFiche(p->f_FabSheet_Sail));
    EditBoatName->setText(qFiche(p->f_FabSheet_Boat));
    DateTimePicker1->setDate(dateDeFiche(dateDuJour ? Now() : p->f_FabSheet_Date));
    EditEndUserName->setText(qFiche(p->f_FabSheet_EndUser));
    MemoMeasurementCheckListNotes->setPlainText(qFiche(p->f_FabSheet_MeasurementNotes));
  } else {
    for (QLineEdit* e : {EditOrderRef, EditCustomerName, EditFileName, EditSailName, EditBoatName, EditEndUserName})
      e->clear();
    DateTimePicker1->setDate(dateDeFiche(Now()));
    MemoMeasurementCheckListNotes->clear();
  }
  AfficherModeleVoile();
  // The form shows what the formulas and conditions give for this sail, not what the
  // file last stored.
  EvaluerDetailsProduction(false);
  // Follows the evaluation above, so that the entry rows are built from the freshly computed
  // values and states.
  ConstruireSaisieDetails(false, nullptr);
  // The items' identifiers, kept under the entry form for the wheel scrolling of the list.
  ListProductionDetails->hide();
  // Emptied even without a sail, so that identifiers of the former one do not remain.
  ListProductionDetails->clear();
  if (p && p->f_SailProductionDetails) {
    const t_ListeElemSailProductionDetails& details = *p->f_SailProductionDetails;
    for (int32_t i = 0; i < details.Count(); ++i)
      if (const t_ElemSailProductionDetails* e = details.get_ElemSailProductionDetails(i))
        ListProductionDetails->addItem(qFiche(e->f_ID));
  }
  // Until the user chose, the production-details page prints for a sail that has some.
  if (!f_pageDetailsChoisie && p && f_pages && p->f_SailProductionDetails && p->f_SailProductionDetails->Count() > 0) {
    // Selects the page without setting f_pageDetailsChoisie, so the choice still counts as
    // automatic and is not saved as the user's own.
    f_pages->SetSelectionDeTitre(kPageProdDetails, true);
    RemplirListePages();
  }
  // A sail may name the configuration it was last reported with. It is applied after the automatic
  // page selection, so the configuration's own choice of pages wins; an unknown name changes
  // nothing.
  if (p && !p->f_FabSheet_Config.empty()) {
    const int32_t i = f_listeConfigs->FindIdConfig(p->f_FabSheet_Config);
    if (i >= 0) {
      f_configCourante = i;
      AppliquerConfigRapport(f_listeConfigs->get_ConfigFabrikSheet(i));
      ComboBoxConfig->setCurrentIndex(i);
    }
  }
  // Restored before the message below, so the window is complete and reacts normally while the
  // message is open.
  f_evenementsActifs = actifs;
  // Concerns a sail with no details list at all; one whose list exists but is empty gives no
  // message here.
  if (p && !p->f_SailProductionDetails) MessageDlg(kPasDeDetailsFiche, mtInformation, boutons(mbOK));
}

// To be called when the program's current sail may have changed. A hidden window lets go of its
// sail, so it does not keep a pointer to one that may be freed. A visible window is refreshed even
// for the same sail, since units, file name or saved views can have changed.
void TFormFabricSheet::SuivreVoileCourante(t_VoileSk* p_courante) {
  t_VoileSk* voile = isVisible() ? p_courante : nullptr;
  if (voile != f_voile) AfficherVoile(voile);
  if (isVisible()) RafraichirFenetre();
}

std::string TFormFabricSheet::CheminFichierRapport() const {
  if (!f_voile) return {};
  // A sail that came inside a project without a design file of its own is the project's.
  return !f_voile->filename().empty() ? f_voile->filename() : HoteLogiciel().GetCurrentProjectFileName();
}

void TFormFabricSheet::majTitre() {
  std::string caption = kCaptionFiche;
  if (f_voile) caption += " - " + f_voile->f_identificateur;
  setWindowTitle(qFiche(caption));
}

void TFormFabricSheet::RafraichirFenetre() {
  // The sail's identifier may have been edited since the title was last set.
  majTitre();
  RemplirVuesVoile();
  {
    // The file name field is one of those that mark the sail as modified, so a mere refresh has to
    // write to it with events off.
    const bool actifs = f_evenementsActifs;
    f_evenementsActifs = false;
    EditFileName->setText(qFiche(fichierDansCheminFiche(CheminFichierRapport())));
    f_evenementsActifs = actifs;
  }
  TBXItemRoachLength->setText(qFiche(symboleLongueurFiche(false)));
  LabelHeadMinLengthUnit->setText(qFiche(symboleLongueurFiche(true)));
  majCaptionRoachUnit();
}

// The caption tests for 1 alone, so another value, such as one from an old configuration, is shown
// as a length.
void TFormFabricSheet::SetRoachUnit(int32_t p_unite) {
  f_roachUnit = p_unite;
  majCaptionRoachUnit();
}

void TFormFabricSheet::majCaptionRoachUnit() {
  TBXSubmenuItemRoachUnit->setText(f_roachUnit == 1 ? QString("%") : qFiche(symboleLongueurFiche(false)));
}

// ---- Logo

bool TFormFabricSheet::logoDepuisFichier() const { return f_formeComplete && !f_logoGroupe; }

void TFormFabricSheet::afficherImageLogo() {
  const QImage image = ImageDepuisBitmap32(f_logo);
  if (image.isNull()) {
    // The picture is dropped before the text is set, since a QLabel shows one or the other.
    ImageLogo->setPixmap(QPixmap());
    ImageLogo->setText(kPasDImageFiche);
    return;
  }
  // Scales for display only; f_logo keeps its full size for the report. Proportions are kept: a
  // logo of 600 x 200 in a label of 120 x 60 is shown as 120 x 40.
  ImageLogo->setPixmap(QPixmap::fromImage(
      image.scaled(ImageLogo->size().expandedTo(QSize(120, 60)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFormFabricSheet::AfficherLogo(const t_Bitmap32* p_bitmap) {
  // The window keeps its own copy, so the caller's bitmap may be freed afterwards. Null clears the
  // logo.
  f_logo = p_bitmap ? *p_bitmap : t_Bitmap32{};
  afficherImageLogo();
  majAvertissementTaille();
}

// Decides whether the logo comes from the group or from a file chosen by the user. It expects
// f_logoFilePath to be set already, and leaves the viewer form alone.
void TFormFabricSheet::appliquerRegleLogo() {
  if (!f_formeComplete) return;
  // A group's report carries the group's own logo (none when its identity is hidden).
  const bool groupe = TrimoraSoftware && !TrimoraSoftware->GetGroupName().empty();
  f_logoGroupe = groupe;
  // A group member cannot replace the group's logo, so the two buttons exist only for the file
  // case.
  BitBtnLoadIcon->setVisible(!groupe);
  BitBtnClearBitmap->setVisible(!groupe);
  // The group's logo is copied, or emptied if there is none, and the user's file path is left
  // untouched. Outside a group, a missing file keeps whatever logo is already held.
  if (groupe) {
    const t_Bitmap32* logo = LogoGroupeRapport(0);
    f_logo = logo ? *logo : t_Bitmap32{};
    afficherImageLogo();
  } else if (!f_logoFilePath.empty() && std::filesystem::exists(f_logoFilePath)) {
    chargerLogoDepuisChemin();
  }
  majAvertissementTaille();
}

void TFormFabricSheet::chargerLogoDepuisChemin() {
  t_Bitmap32 image;
  // A picture that cannot be decoded gives an empty logo, whatever the decoder may have left in
  // the image. The path is kept.
  if (!DecodePictureFile(f_logoFilePath, image)) image = t_Bitmap32{};
  f_logo = std::move(image);
  afficherImageLogo();
}

// The warning needs a logo from a file with a width or height above kTailleLogoMax; one dimension
// is enough. isVisibleTo is used because isVisible would be false for every control while the
// window itself is not yet shown.
void TFormFabricSheet::majAvertissementTaille() {
  const bool visible = logoDepuisFichier() && ImageLogo->isVisibleTo(this) &&
                       (f_logo.Width > kTailleLogoMax || f_logo.Height > kTailleLogoMax);
  ImagePictureSizeTooLarge->setVisible(visible);
}

void TFormFabricSheet::avertirTailleLogo() { MessageDlg(kLogoTropGrandFiche, mtInformation, boutons(mbOK)); }

void TFormFabricSheet::BitBtnLoadIconClick() {
  // The button's visibility already follows this rule; the test covers calls made in another way.
  if (!logoDepuisFichier() || !f_choisirImage) return;
  const std::string fichier = f_choisirImage();
  if (fichier.empty()) return;
  f_logoFilePath = fichier;
  chargerLogoDepuisChemin();
  // The message appears once, when the picture is chosen; the warning button then remains as a
  // reminder and shows the same text when clicked.
  if (f_logo.Width > kTailleLogoMax || f_logo.Height > kTailleLogoMax) avertirTailleLogo();
  majAvertissementTaille();
}

void TFormFabricSheet::BitBtnClearBitmapClick() {
  f_logo = t_Bitmap32{};
  afficherImageLogo();
  // With the path emptied as well, the picture does not come back when the section is saved and
  // restored.
  f_logoFilePath.clear();
  ImagePictureSizeTooLarge->hide();
}

// ---- Header

void TFormFabricSheet::RemplirEnteteRapport(t_enteteRapport& pv_entete) const {
  if (TrimoraSoftware) {
    pv_entete.titrePied = TrimoraSoftware->f_softwareTitle;
    // A program that names no version gets no year range and no empty brackets.
    const std::string version = TrimoraSoftware->f_compileDate;
    // atoi reads the leading digits: a version starting with "2023" gives at least 2023, while an
    // empty text or one starting with a letter gives 0 and leaves the footer's version blank.
    const int32_t date = std::atoi(version.c_str());
    pv_entete.versionPied = date > 0 ? GetAboutBannerText(date) + " (" + version + ")" : std::string();
  }
  pv_entete.logo = f_logo;
  // The header takes the date, like the fields below, from the controls and not from the sail, so
  // the report shows what the user sees.
  const QDate d = DateTimePicker1->date();
  pv_entete.date = DateCourteTexte(d.year(), d.month(), d.day());
  pv_entete.designer = sFiche(EditDesignerName->text());
  pv_entete.company = sFiche(EditSailFabricName->text());
  pv_entete.fileName = sFiche(EditFileName->text());
  pv_entete.sail = sFiche(EditSailName->text());
  pv_entete.boat = sFiche(EditBoatName->text());
  // Customer and end user share one header field, so both texts go through one function that forms
  // the value.
  pv_entete.customer = ValeurClientEntete(sFiche(EditCustomerName->text()), sFiche(EditEndUserName->text()));
  pv_entete.orderRef = sFiche(EditOrderRef->text());
}

// ---- Report section and "reportInfo.dat"

void TFormFabricSheet::RestaurerSectionRapport() {
  // Fills the form from one of two sources: the saved section if it was ever written, otherwise
  // the reportInfo file. The logo rule is applied after either, because both may set the logo
  // path.
  const t_configRecord* reglages = SoftwareSettings();
  if (!reglages) return;
  const t_configRecord_FabrikSheet& r = reglages->FabrikSheet;
  if (r.RegistrySaveValid) {
    EditDesignerName->setText(qFiche(r.DesignersName));
    EditSailFabricName->setText(qFiche(r.FabricsName));
    // Only the path is set here; the picture is read by appliquerRegleLogo at the end, and not at
    // all when a group supplies the logo.
    f_logoFilePath = r.LogoPath;
    // Checked regardless of the saved value, as the control is hidden and the user could not turn
    // it back on.
    CheckBoxUseMaterialName->setChecked(true);
    CheckBoxOneLineForOnePatchGroup->setChecked(r.OneLineForOnePatchGroup);
    CheckBoxDisplayPatchesAliasInPatchLayoutView->setChecked(r.DisplayPatchesAliasInPatchLayoutView);
    CheckBoxDisplayPatchesNumber->setChecked(r.DisplayPatchesNumbersOnDrawing);
    CheckBoxDisplayPatchesAlias->setChecked(r.DisplayPatchesAliasOnDrawing);
    CheckBoxNoIdNumbers->setChecked(r.NoIdNumbersOnlyDrawings);
    CheckBoxHideLuffLeechRoach->setChecked(r.HideLuffLeechRoachAfterBroadseamingValues);
    // Qt refuses to uncheck the checked button of an exclusive group; it changes when another one
    // is checked. So one true flag moves the choice, and three false flags leave it where it was.
    RadioPanelsAlias->setChecked(r.PanelsNumbering_UseAlias);
    RadioPanelsGlobalID->setChecked(r.PanelsNumbering_UseGlobalID);
    RadioPanelsZoneID->setChecked(r.PanelsNumbering_UseZoneID);
    RadioPatchesAlias->setChecked(r.PatchesNumbering_UseAlias);
    RadioPatchesGlobalID->setChecked(r.PatchesNumbering_UseGlobalID);
    RadioPatchesZoneID->setChecked(r.PatchesNumbering_UseZoneID);
    CheckBoxFlipGlobalView->setChecked(r.FlipGlobalView);
    CheckBoxFlipPatchesView->setChecked(r.FlipPatchesView);
    CheckBoxDisplayZoneID->setChecked(r.DisplayZoneID);
    CheckBoxDrawSeamWidth->setChecked(r.DrawSeamWidth);
    CheckBoxDrawZoneSeamWidth->setChecked(r.DrawZoneSeamWidth);
    CheckBoxDispPanelMat->setChecked(r.DispPanelMat);
    CheckBoxDispPatchMat->setChecked(r.DispPatchMat);
    CheckBoxInsertSailCommentsBeforeNotes->setChecked(r.InsertBrevixmentsBeforeNotes);
    CheckBoxDisplayOutlineModifications->setChecked(r.DisplayOutlineModifications);
    CheckBoxUseRealLayoutForLuff->setChecked(r.UseRealLayoutForLuffBeforeBroadseaming);
    if (f_pages) {
      // The keys returned are those the saved text mentions. The details page is left out on
      // saving while its selection is automatic, so finding its key here means the user had made
      // the choice, and it is respected again.
      const std::vector<std::string> cles = f_pages->AppliquerTexteSelection(r.PagesSelection);
      f_pageDetailsChoisie = std::find(cles.begin(), cles.end(), kClePageProdDetails) != cles.end();
      RemplirListePages();
    }
  } else {
    appliquerReportInfo();
  }
  appliquerRegleLogo();
}

void TFormFabricSheet::appliquerReportInfo() {
  const std::filesystem::path fichier = std::filesystem::path(DossierProgramme()) / kNomFichierReportInfo;
  std::ifstream in(fichier, std::ios::binary);
  // Without the file the controls keep the values they were built with.
  if (!in) return;
  // The file is read whole and in binary mode, so the parser receives the exact bytes on each
  // platform.
  const std::string octets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const t_reportInfo info = LireReportInfo(octets);
  EditDesignerName->setText(qFiche(info.designer));
  EditSailFabricName->setText(qFiche(info.company));
  // Read into a picture by the caller's final logo step, as for the saved section.
  f_logoFilePath = info.logoPath;
  CheckBoxOneLineForOnePatchGroup->setChecked(info.oneLineForOnePatchGroup);
  CheckBoxDisplayPatchesNumber->setChecked(info.displayPatchesNumbers);
  CheckBoxDisplayPatchesAlias->setChecked(info.displayPatchesAliasPanelLayout);
  CheckBoxDisplayPatchesAliasInPatchLayoutView->setChecked(info.displayPatchesAliasPatchLayout);
  CheckBoxUseMaterialName->setChecked(true);
  CheckBoxInsertSailCommentsBeforeNotes->setChecked(false);
}

void TFormFabricSheet::EnregistrerSectionRapport() {
  if (!TrimoraSoftware) return;
  // Starts from a copy of the section already held, so that fields with no control here, such as
  // the list of named configurations and the current index, are kept.
  t_configRecord_FabrikSheet r = TrimoraSoftware->Config().FabrikSheet;
  r.DesignersName = sFiche(EditDesignerName->text());
  r.FabricsName = sFiche(EditSailFabricName->text());
  r.LogoPath = f_logoFilePath;
  r.UseMaterialName = CheckBoxUseMaterialName->isChecked();
  r.OneLineForOnePatchGroup = CheckBoxOneLineForOnePatchGroup->isChecked();
  r.DisplayPatchesAliasInPatchLayoutView = CheckBoxDisplayPatchesAliasInPatchLayoutView->isChecked();
  r.DisplayPatchesNumbersOnDrawing = CheckBoxDisplayPatchesNumber->isChecked();
  r.DisplayPatchesAliasOnDrawing = CheckBoxDisplayPatchesAlias->isChecked();
  r.NoIdNumbersOnlyDrawings = CheckBoxNoIdNumbers->isChecked();
  r.HideLuffLeechRoachAfterBroadseamingValues = CheckBoxHideLuffLeechRoach->isChecked();
  r.PanelsNumbering_UseAlias = RadioPanelsAlias->isChecked();
  r.PanelsNumbering_UseGlobalID = RadioPanelsGlobalID->isChecked();
  r.PanelsNumbering_UseZoneID = RadioPanelsZoneID->isChecked();
  r.PatchesNumbering_UseAlias = RadioPatchesAlias->isChecked();
  r.PatchesNumbering_UseGlobalID = RadioPatchesGlobalID->isChecked();
  r.PatchesNumbering_UseZoneID = RadioPatchesZoneID->isChecked();
  r.FlipGlobalView = CheckBoxFlipGlobalView->isChecked();
  r.FlipPatchesView = CheckBoxFlipPatchesView->isChecked();
  r.DisplayZoneID = CheckBoxDisplayZoneID->isChecked();
  r.DrawSeamWidth = CheckBoxDrawSeamWidth->isChecked();
  r.DrawZoneSeamWidth = CheckBoxDrawZoneSeamWidth->isChecked();
  r.DispPanelMat = CheckBoxDispPanelMat->isChecked();
  r.DispPatchMat = CheckBoxDispPatchMat->isChecked();
  r.InsertBrevixmentsBeforeNotes = CheckBoxInsertSailCommentsBeforeNotes->isChecked();
  r.DisplayOutlineModifications = CheckBoxDisplayOutlineModifications->isChecked();
  r.UseRealLayoutForLuffBeforeBroadseaming = CheckBoxUseRealLayoutForLuff->isChecked();
  // The production-details page follows the sail until the user picks it or not.
  if (f_pages) r.PagesSelection = f_pages->TexteSelection(f_pageDetailsChoisie ? std::string() : kClePageProdDetails);
  // Stored in one go after the controls have been read. This changes the settings in memory and
  // writes no file.
  TrimoraSoftware->Config().FabrikSheet = std::move(r);
}

// ---- Named settings

void TFormFabricSheet::CollecterConfigRapport(t_configFabrikSheet& pv_config) const {
  // Collected in a local object that takes over just the name, and moved into the caller's at the
  // end. If something throws on the way, the caller's configuration is still whole, and fields not
  // read here have their defaults.
  t_configFabrikSheet c;
  c.nom = pv_config.nom;
  c.NoIdNumbersOnlyDrawings = CheckBoxNoIdNumbers->isChecked();
  c.PanelsNumbering_UseAlias = RadioPanelsAlias->isChecked();
  c.PanelsNumbering_UseGlobalID = RadioPanelsGlobalID->isChecked();
  c.PanelsNumbering_UseZoneID = RadioPanelsZoneID->isChecked();
  c.PatchesNumbering_UseAlias = RadioPatchesAlias->isChecked();
  c.PatchesNumbering_UseGlobalID = RadioPatchesGlobalID->isChecked();
  c.PatchesNumbering_UseZoneID = RadioPatchesZoneID->isChecked();
  c.PenWidth = SpinEditPenWidth->value();
  c.ColorMode = ComboBoxColorMode->currentIndex();
  c.FillPanelsWithMaterialColors = CheckBoxFillPanelsWithMaterialColors->isChecked();
  c.FillTextBackgroundPanelLayout = CheckBoxFillTextBackgroundPanelLayout->isChecked();
  c.ShowYarnsInPanelView = CheckBoxShowYarnsInPanelView->isChecked();
  c.FlipGlobalView = CheckBoxFlipGlobalView->isChecked();
  c.FlipPatchesView = CheckBoxFlipPatchesView->isChecked();
  c.OneLineForOnePatchGroup = CheckBoxOneLineForOnePatchGroup->isChecked();
  c.DisplayPatchesAliasInPatchLayoutView = CheckBoxDisplayPatchesAliasInPatchLayoutView->isChecked();
  c.DrawSeamWidth = CheckBoxDrawSeamWidth->isChecked();
  c.DrawZoneSeamWidth = CheckBoxDrawZoneSeamWidth->isChecked();
  c.DisplayPatchesNumber = CheckBoxDisplayPatchesNumber->isChecked();
  c.DisplayPatchesAlias = CheckBoxDisplayPatchesAlias->isChecked();
  c.DisplayZoneID = CheckBoxDisplayZoneID->isChecked();
  c.PanelGeometryNbPointParPince = SpinEditPanelGeometryNbPointParPince->value();
  c.DispPanelMat = CheckBoxDispPanelMat->isChecked();
  c.DispPatchMat = CheckBoxDispPatchMat->isChecked();
  c.InsertBrevixmentsBeforeNotes = CheckBoxInsertSailCommentsBeforeNotes->isChecked();
  c.DisplayOutlineModifications = CheckBoxDisplayOutlineModifications->isChecked();
  c.UseRealLayoutForLuffBeforeBroadseaming = CheckBoxUseRealLayoutForLuff->isChecked();
  c.DesignerName = sFiche(EditDesignerName->text());
  // Real texts are stored, so a configuration saved here replaces the designer and company when
  // applied. The "?" that AppliquerConfigRapport leaves alone is not produced by this line.
  c.CompanyName = sFiche(EditSailFabricName->text());
  c.LogoFilePath = f_logoFilePath;
  c.MeasurementUnit = f_roachUnit;
  c.MeasurementHideLuffLeechRoachAfterBroadseamingValues = CheckBoxHideLuffLeechRoach->isChecked();
  {
    const t_configRecord_Units* unites = DisplayUnits();
    // The text is read and written in the same large unit, so nothing is converted; the passage
    // checks the text and gives it a uniform number of digits. Without unit settings, metres with
    // 3 digits are used.
    const t_Unite grande = unites ? unites->Large : TU_M;
    const int32_t chiffres = unites ? unites->DigitsLarge : 3;
    int32_t code = 0;
    float longueur = StrToValeurUniteCode(sFiche(EditHeadMinLength->text()), grande, grande, TM_LONGUEUR,
                                          kLongueurTetiereIllisibleFiche, code);
    // A nonzero code means the text was not a readable length; the result is then replaced
    // explicitly, whatever the conversion returned.
    if (code != 0) longueur = kLongueurTetiereIllisibleFiche;
    c.MeasurementSizeMinDefTetiere = ValeurToStrUnite(grande, grande, TM_LONGUEUR, longueur, chiffres, false);
  }
  // -1 is stored when no view is chosen, and indiceCombo brings it back as no choice.
  c.CV_SailView = ComboBoxViewPoint->currentIndex();
  c.CV_SailViewMode = ComboBoxProjection->currentIndex() == 1 ? 1 : 0;
  {
    // Layers are saved by their option position, not by their row. If rows 0 and 2 are checked and
    // have positions 4 and 7, then 4 and 7 are stored, so a changed row order does not affect
    // saved configurations.
    std::vector<int32_t> positions;
    for (int i = 0; i < CheckListBoxElements->count() && i < f_affichagesVueCustom->Count(); ++i)
      if (cocheFiche(CheckListBoxElements, i)) positions.push_back((*f_affichagesVueCustom)[i].indiceOption);
    c.CV_Options = OptionsDepuisPositions(positions);
  }
  c.CV_DisplayAllYarnsInsteadOfPasses = CheckBoxCVDisplayAllYarns->isChecked();
  c.CV_FillPanelsAndPatches = CheckBoxCVFillPanels->isChecked();
  c.CV_FillTextBackground = CheckBoxCVFillTextBackground->isChecked();
  c.CV_TextOut = texteOptionsFiche(CheckListBoxTextOut);
  c.CV_MaterialNamesOut = texteOptionsFiche(CheckListBoxMaterialNamesOut);
  c.PagePanelLayout = f_pages->SelectionDeTitre(kPagePanelLayout);
  c.PagePatchLayout = f_pages->SelectionDeTitre(kPagePatchLayout);
  c.PageMeasurementCheckList = f_pages->SelectionDeTitre(kPageMeasurementCheckList);
  // These two pages belong to the complete form; the viewer stores the defaults for them.
  // AppliquerConfigRapport makes the same distinction.
  if (f_formeComplete) {
    c.PageDesigner2 = f_pages->SelectionDeTitre(kPageDesigner2);
    c.PagePanelsNumber = f_pages->SelectionDeTitre(kPagePanelsNumber);
  }
  c.PageStringSail = f_pages->SelectionDeTitre(kPageStringSail);
  c.PageCustom = f_pages->SelectionDeTitre(kPageCustom);
  c.PageProdDetails = f_pages->SelectionDeTitre(kPageProdDetails);
  pv_config = std::move(c);
}

// Lets a stored index through if it fits the combo and otherwise gives -1, which Qt takes as no
// selection. With 3 items, 2 stays 2 and 5 becomes -1.
int32_t TFormFabricSheet::indiceCombo(int32_t p_valeur, int32_t p_nombre) const {
  return p_valeur >= 0 && p_valeur < p_nombre ? p_valeur : -1;
}

// Counterpart of CollecterConfigRapport: a field added to one belongs in the other too. It does
// not mark the sail as modified, since events are off; callers that mean a user's change do that
// themselves.
void TFormFabricSheet::AppliquerConfigRapport(const t_configFabrikSheet& p_config) {
  // Pending edits end.
  if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) focus->clearFocus();
  const bool actifs = f_evenementsActifs;
  f_evenementsActifs = false;
  // The controls.
  const t_configFabrikSheet& c = p_config;
  CheckBoxNoIdNumbers->setChecked(c.NoIdNumbersOnlyDrawings);
  // The numbering flags behave as in RestaurerSectionRapport: the true one takes the choice, and
  // three false ones leave it unchanged.
  RadioPanelsAlias->setChecked(c.PanelsNumbering_UseAlias);
  RadioPanelsGlobalID->setChecked(c.PanelsNumbering_UseGlobalID);
  RadioPanelsZoneID->setChecked(c.PanelsNumbering_UseZoneID);
  RadioPatchesAlias->setChecked(c.PatchesNumbering_UseAlias);
  RadioPatchesGlobalID->setChecked(c.PatchesNumbering_UseGlobalID);
  RadioPatchesZoneID->setChecked(c.PatchesNumbering_UseZoneID);
  SpinEditPenWidth->setValue(c.PenWidth);
  ComboBoxColorMode->setCurrentIndex(indiceCombo(c.ColorMode, ComboBoxColorMode->count()));
  CheckBoxFillPanelsWithMaterialColors->setChecked(c.FillPanelsWithMaterialColors);
  CheckBoxFillTextBackgroundPanelLayout->setChecked(c.FillTextBackgroundPanelLayout);
  CheckBoxShowYarnsInPanelView->setChecked(c.ShowYarnsInPanelView);
  CheckBoxFlipGlobalView->setChecked(c.FlipGlobalView);
  CheckBoxFlipPatchesView->setChecked(c.FlipPatchesView);
  CheckBoxOneLineForOnePatchGroup->setChecked(c.OneLineForOnePatchGroup);
  CheckBoxDisplayPatchesAliasInPatchLayoutView->setChecked(c.DisplayPatchesAliasInPatchLayoutView);
  CheckBoxDrawSeamWidth->setChecked(c.DrawSeamWidth);
  CheckBoxDrawZoneSeamWidth->setChecked(c.DrawZoneSeamWidth);
  CheckBoxDisplayPatchesNumber->setChecked(c.DisplayPatchesNumber);
  CheckBoxDisplayPatchesAlias->setChecked(c.DisplayPatchesAlias);
  CheckBoxDisplayZoneID->setChecked(c.DisplayZoneID);
  SpinEditPanelGeometryNbPointParPince->setValue(c.PanelGeometryNbPointParPince);
  CheckBoxDispPanelMat->setChecked(c.DispPanelMat);
  CheckBoxDispPatchMat->setChecked(c.DispPatchMat);
  CheckBoxInsertSailCommentsBeforeNotes->setChecked(c.InsertBrevixmentsBeforeNotes);
  CheckBoxDisplayOutlineModifications->setChecked(c.DisplayOutlineModifications);
  CheckBoxUseRealLayoutForLuff->setChecked(c.UseRealLayoutForLuffBeforeBroadseaming);
  SetRoachUnit(c.MeasurementUnit);
  CheckBoxHideLuffLeechRoach->setChecked(c.MeasurementHideLuffLeechRoachAfterBroadseamingValues);
  EditHeadMinLength->setText(qFiche(c.MeasurementSizeMinDefTetiere));
  CheckBoxCVDisplayAllYarns->setChecked(c.CV_DisplayAllYarnsInsteadOfPasses);
  CheckBoxCVFillPanels->setChecked(c.CV_FillPanelsAndPatches);
  CheckBoxCVFillTextBackground->setChecked(c.CV_FillTextBackground);
  // Designer, company and logo; "?" keeps what is shown.
  if (c.DesignerName != "?") EditDesignerName->setText(qFiche(c.DesignerName));
  if (c.CompanyName != "?") EditSailFabricName->setText(qFiche(c.CompanyName));
  // A group's logo is not replaced by the one a configuration names, and the viewer form does not
  // load one at all.
  if (logoDepuisFichier() && c.LogoFilePath != "?") {
    f_logoFilePath = c.LogoFilePath;
    // If the file is gone the logo is emptied but the path is kept, so saving the configuration
    // again does not lose it.
    if (!f_logoFilePath.empty() && std::filesystem::exists(f_logoFilePath)) {
      chargerLogoDepuisChemin();
    } else {
      f_logo = t_Bitmap32{};
      afficherImageLogo();
    }
    majAvertissementTaille();
  }
  // View point and projection.
  ComboBoxViewPoint->setCurrentIndex(indiceCombo(c.CV_SailView, ComboBoxViewPoint->count()));
  // Any stored value other than 1 means perspective.
  ComboBoxProjection->setCurrentIndex(c.CV_SailViewMode == 1 ? 1 : 0);
  // Layers and the two item lists.
  {
    const std::string options = CompleterOptions(c.CV_Options, kLongueurOptionsAppliquees);
    // Three bounds apply: the rows, the text length and the layers, because each is indexed below.
    for (int i = 0;
         i < CheckListBoxElements->count() && i < kLongueurOptionsAppliquees && i < f_affichagesVueCustom->Count();
         ++i) {
      const int32_t position = (*f_affichagesVueCustom)[i].indiceOption;
      // A layer with a negative position has no place in the stored text, so its check is left as
      // it is.
      if (position >= 0) cocherFiche(CheckListBoxElements, i, OptionCochee(options, position));
    }
  }
  appliquerOptionsFiche(CheckListBoxTextOut, c.CV_TextOut);
  appliquerOptionsFiche(CheckListBoxMaterialNamesOut, c.CV_MaterialNamesOut);
  // Pages.
  f_pages->SetSelectionDeTitre(kPagePanelLayout, c.PagePanelLayout);
  f_pages->SetSelectionDeTitre(kPagePatchLayout, c.PagePatchLayout);
  f_pages->SetSelectionDeTitre(kPageMeasurementCheckList, c.PageMeasurementCheckList);
  if (f_formeComplete) {
    f_pages->SetSelectionDeTitre(kPageDesigner2, c.PageDesigner2);
    f_pages->SetSelectionDeTitre(kPagePanelsNumber, c.PagePanelsNumber);
  }
  f_pages->SetSelectionDeTitre(kPageStringSail, c.PageStringSail);
  f_pages->SetSelectionDeTitre(kPageCustom, c.PageCustom);
  f_pages->SetSelectionDeTitre(kPageProdDetails, c.PageProdDetails);
  // A named configuration states the choice for each page, the details page included, so
  // AfficherVoile no longer selects that page by itself.
  f_pageDetailsChoisie = true;
  RemplirListePages();
  f_evenementsActifs = actifs;
}

void TFormFabricSheet::remplirComboConfigs() {
  // Clearing and refilling would otherwise send out index changes for selections the user never
  // made.
  const QSignalBlocker bloque(ComboBoxConfig);
  ComboBoxConfig->clear();
  for (int32_t i = 0; i < f_listeConfigs->Count(); ++i)
    ComboBoxConfig->addItem(qFiche(f_listeConfigs->get_ConfigFabrikSheet(i).nom));
  ComboBoxConfig->setCurrentIndex(indiceCombo(f_configCourante, f_listeConfigs->Count()));
}

void TFormFabricSheet::ComboBoxConfigChange(int p_index) {
  if (p_index < 0 || p_index >= f_listeConfigs->Count()) return;
  f_configCourante = p_index;
  AppliquerConfigRapport(f_listeConfigs->get_ConfigFabrikSheet(p_index));
  // Choosing a configuration counts as a change to the sail. It has to follow
  // AppliquerConfigRapport, which has by then put f_evenementsActifs back; during that call it
  // would have no effect.
  sailModifiee();
}

void TFormFabricSheet::TBXItemSaveConfigClick() {
  // Taking the focus away ends an edit in progress, so the value being typed is part of what gets
  // saved.
  if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) focus->clearFocus();
  // With no valid current configuration there is nothing to overwrite, so saving becomes adding.
  if (SauvegardeAgitCommeAjout(f_configCourante, f_listeConfigs->Count())) {
    TBXItemAddConfigClick();
    return;
  }
  const std::string stocke = f_listeConfigs->get_ConfigFabrikSheet(f_configCourante).nom;
  std::string reponse = stocke;
  const bool confirme =
      InputQuery("Save config", "Configuration name (if you want to leave it like it is, just press ok)", reponse);
  bool ecraser = false;
  // The three outcomes are: cancelled, which changes nothing; overwrite directly; or ask because
  // the name was changed. Answering anything but yes to that question keeps the old configuration
  // and adds a new one under the new name.
  switch (ActionSauvegarde(confirme, reponse, stocke)) {
    case t_actionSauvegarde::Annuler:
      return;
    case t_actionSauvegarde::Ecraser:
      ecraser = true;
      break;
    case t_actionSauvegarde::DemanderEcrasement:
      ecraser = MessageDlg(kQuestionRenommerFiche, mtConfirmation, mbYesNo) == mrYes;
      break;
  }
  t_configFabrikSheet config;
  config.nom = Trim(reponse);
  // The controls are read after the dialogs, and the name set just before is the one field this
  // call preserves.
  CollecterConfigRapport(config);
  if (ecraser) {
    f_listeConfigs->set_ConfigFabrikSheet(f_configCourante, config);
  } else {
    // Writing at index Count() appends, here and in the other places that add a configuration; the
    // new last entry then becomes the current one.
    f_listeConfigs->set_ConfigFabrikSheet(f_listeConfigs->Count(), config);
    f_configCourante = f_listeConfigs->Count() - 1;
  }
  remplirComboConfigs();
}

void TFormFabricSheet::TBXItemAddConfigClick() {
  std::string nom = "NewConfig";
  // Cancelling leaves the list and the current configuration as they were. The suggested name is
  // taken if the user simply confirms.
  if (!InputQuery("New config", "Enter a name for this new configuration", nom)) return;
  t_configFabrikSheet config;
  config.nom = nom;
  CollecterConfigRapport(config);
  f_listeConfigs->set_ConfigFabrikSheet(f_listeConfigs->Count(), config);
  f_configCourante = f_listeConfigs->Count() - 1;
  remplirComboConfigs();
}

void TFormFabricSheet::TBXItemDeleteConfigClick() {
  if (f_configCourante < 0 || f_configCourante >= f_listeConfigs->Count()) return;
  // The controls keep the deleted configuration's values; only the named entry goes. No
  // configuration is current afterwards, so the next save acts as an add.
  f_listeConfigs->supprimer(f_configCourante);
  f_configCourante = -1;
  remplirComboConfigs();
  ComboBoxConfig->setCurrentIndex(-1);
}

// ---- Group templates

void TFormFabricSheet::CheckOnlineForNewGroupeTemplate() { f_miseAJour->CheckOnlineForNewGroupeTemplate(); }

void TFormFabricSheet::DownloadNewGroupeTemplate() { f_miseAJour->DownloadNewGroupeTemplate(); }

// Called back by f_miseAJour when its state changes. All the state lives there; this method just
// copies it to the toolbar, so it can be called at any time.
void TFormFabricSheet::majBarreNouvelleVersion() {
  TBXToolbarNewVersion->setVisible(f_miseAJour->BarreVisible());
  TBXToolbarNewVersion->setEnabled(f_miseAJour->BarreActive());
  TBXItemNewGroupTemplate->setEnabled(f_miseAJour->BarreActive());
  TBXItemNewGroupTemplate->setToolTip(qFiche(f_miseAJour->Hint()));
}

// ---- Mouse wheel over the production-details list

bool TFormFabricSheet::eventFilter(QObject* p_objet, QEvent* p_evenement) {
  if (p_objet == ListProductionDetails->viewport() && p_evenement->type() == QEvent::Wheel) {
    const auto* roue = static_cast<QWheelEvent*>(p_evenement);
    // Scrolls by the number of lines set in the system, one single step for each, with the
    // direction taken from the sign of the wheel movement and not its size.
    const int lignes = QApplication::wheelScrollLines();
    QScrollBar* barre = ListProductionDetails->verticalScrollBar();
    for (int i = 0; i < lignes; ++i)
      barre->triggerAction(roue->angleDelta().y() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                      : QAbstractSlider::SliderSingleStepAdd);
    // Reports the event as handled; otherwise the list would scroll a second time in its own way.
    return true;
  }
  // The 3D view's saved view points may have changed since the last refresh.
  if (p_objet == ComboBoxViewPoint &&
      (p_evenement->type() == QEvent::MouseButtonPress ||
       (p_evenement->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(p_evenement)->modifiers().testFlag(Qt::AltModifier))))
    RemplirVuesVoile();
  // The combo's events go on to their normal handling, so the list opens with the views just
  // refreshed.
  return QWidget::eventFilter(p_objet, p_evenement);
}

// ---- Pages and custom views

namespace {

std::vector<t_elementCoche> elementsFiche(const QListWidget* p_liste) {
  std::vector<t_elementCoche> elements;
  for (int i = 0; i < p_liste->count(); ++i) elements.push_back({sFiche(p_liste->item(i)->text()), cocheFiche(p_liste, i)});
  return elements;
}

// Returns a copy, so the result stays valid if the settings change afterwards; without settings it
// is empty.
std::vector<t_visuViewPoint> vuesDeLaConfigFiche() {
  const t_configRecord* reglages = SoftwareSettings();
  return reglages ? reglages->View3D.viewPointsArray : std::vector<t_visuViewPoint>{};
}


}  // namespace

void TFormFabricSheet::PageUpClick() {
  const int i = CheckListBoxPages->currentRow();
  // MonterPage refuses when the page cannot move, for instance at the top, and the list is then
  // left alone.
  if (i < 0 || !f_pages->MonterPage(i)) return;
  RemplirListePages();
  // The selection follows the page that moved, so repeated clicks carry the same page further up.
  CheckListBoxPages->setCurrentRow(i - 1);
}

void TFormFabricSheet::PageDownClick() {
  const int i = CheckListBoxPages->currentRow();
  if (i < 0 || !f_pages->DescendrePage(i)) return;
  RemplirListePages();
  CheckListBoxPages->setCurrentRow(i + 1);
}

void TFormFabricSheet::SelectAllPagesClick(bool p_selection) {
  f_pages->SelectionnerTout(p_selection);
  // Selecting or unselecting everything covers the details page too, so it counts as a choice by
  // the user.
  f_pageDetailsChoisie = true;
  RemplirListePages();
}

void TFormFabricSheet::RemplirVuesVoile() {
  // Read before the list is cleared, which resets the index to -1.
  const int choisi = ComboBoxViewPoint->currentIndex();
  const QSignalBlocker bloque(ComboBoxViewPoint);
  ComboBoxViewPoint->clear();
  for (const char* nom : kNomsVuesPredefinies) ComboBoxViewPoint->addItem(nom);
  // Saved views come from f_vuesEnregistrees when it is set, otherwise from the settings.
  // vuePourIndice uses the same source and the same order, which is what lets a row number
  // identify a view.
  for (const t_visuViewPoint& v : f_vuesEnregistrees ? f_vuesEnregistrees() : vuesDeLaConfigFiche())
    ComboBoxViewPoint->addItem(qFiche(TexteVueEnregistree(v.nom, v.viewPoint.modeProjection == MPOrtho)));
  // None chosen yet: the first view, so that "Add View ->" has one to draw. A chosen
  // view that is gone leaves none, for the user to choose again.
  ComboBoxViewPoint->setCurrentIndex(choisi < 0 ? 0 : choisi < ComboBoxViewPoint->count() ? choisi : -1);
}

// Turns a combo row into a view. The first kNombreVuesPredefinies rows are predefined and computed
// for the sail; the following ones are saved views, counted from 0 again. False means no such
// view, or no function to compute a predefined one.
bool TFormFabricSheet::vuePourIndice(int32_t p_indice, t_viewPoint& pv_vue) {
  if (p_indice < 0) return false;
  if (p_indice < kNombreVuesPredefinies)
    return f_vuePredefinie && f_vuePredefinie(GenreVuePredefinie(p_indice), f_voile, pv_vue);
  const std::vector<t_visuViewPoint> vues = f_vuesEnregistrees ? f_vuesEnregistrees() : vuesDeLaConfigFiche();
  const size_t k = size_t(p_indice - kNombreVuesPredefinies);
  // The saved views may have been reduced since the combo was filled, so the row is checked
  // against the list as it is now.
  if (k >= vues.size()) return false;
  pv_vue = vues[k].viewPoint;
  return true;
}

std::unique_ptr<t_liste_affichage_info> TFormFabricSheet::CalculerAffichagesVueCustom() {
  // The settings are applied to all three lists at each call, so changes made to the layer
  // settings take effect in the next drawing.
  for (t_liste_affichage_info* liste : {f_affichagesVueCustom.get(), f_affichagesPanelLayout.get(), f_affichagesStringSail.get()})
    ApplyLayerSettings(*liste);
  // The leading :: selects the free function; without it the call would look up this method of the
  // same name. The result is a new list owned by the caller, who must keep it until the drawing is
  // done.
  return ::CalculerAffichagesVueCustom(*f_affichagesVueCustom, elementsFiche(CheckListBoxElements),
                                       elementsFiche(CheckListBoxTextOut), elementsFiche(CheckListBoxMaterialNamesOut));
}

void TFormFabricSheet::ConstruireTableMatieres() {
  // Without a sail both lists are null. The table has to be built before any drawing, because
  // DessinerVueFiche passes it on for the material identifiers.
  f_tableMatieres->ConstruireTableMatieres(f_voile ? f_voile->ListeDescriptionsPanneaux() : nullptr,
                                           f_voile ? f_voile->ListeGroupeTissu() : nullptr,
                                           CheckBoxUseMaterialName->isChecked());
}

namespace {

// A length in metres in the small unit with its digits, without symbol.
std::string longueurPetiteFiche(double p_valeur) {
  const t_configRecord_Units* unites = DisplayUnits();
  // Without unit settings, lengths are given in millimetres with one digit.
  if (!unites) return ValeurToStrUnite(TU_M, TU_MM, TM_LONGUEUR, p_valeur, 1, false);
  return ValeurToStrUnite(TU_M, unites->Small, TM_LONGUEUR, p_valeur, unites->DigitsSmall, false);
}

void reglagesCommunsFiche(t_parametresVueVoile& pv_parametres, int32_t p_epaisseur, int32_t p_modeCouleur,
                          const t_tableMatieres* p_table, int32_t p_taillePolicePixels) {
  pv_parametres.epaisseurTrait = p_epaisseur;
  pv_parametres.modeCouleur = p_modeCouleur;
  const t_configRecord_Units* unites = DisplayUnits();
  pv_parametres.uniteGrande = unites ? unites->Large : TU_M;
  pv_parametres.taillePolicePixels = p_taillePolicePixels;
  // The table is borrowed and must outlive the drawing that uses these parameters.
  pv_parametres.tableMatieres = p_table;
}

// The pictures' text: the drawing font size x 1.5 in points, at the drawing resolution.
int32_t taillePolicePixelsFiche(int32_t p_points, int32_t p_resolution) {
  // Rounds twice, first the points and then the pixels: 9 points give 13.5, rounded to 14, and at
  // 600 dots per inch 14 x 600 / 72 is 116.67, so 117 pixels. The result is at least 1.
  return std::max(1, int32_t(std::lrint(std::lrint(p_points * 1.5) * double(p_resolution) / 72.0)));
}

}  // namespace

std::unique_ptr<QPicture> TFormFabricSheet::CreerVueCustom(int32_t p_largeur, int32_t p_hauteur, bool p_pourEcran) {
  t_viewPoint vue;
  // Null means there is nothing to draw: no sail, no view chosen, or a saved view that no longer
  // exists.
  if (!f_voile || !vuePourIndice(ComboBoxViewPoint->currentIndex(), vue)) return nullptr;
  // The projection chosen in the report window replaces the one stored with the view.
  vue.modeProjection = ComboBoxProjection->currentIndex() == 1 ? MPOrtho : MPPerspective;
  // The parameters below hold bare pointers to this list and to the printer, so both are kept in
  // local variables until the drawing returns.
  const std::unique_ptr<t_liste_affichage_info> calques = CalculerAffichagesVueCustom();
  t_parametresVueVoile p;
  p.largeur = p_largeur;
  p.hauteur = p_hauteur;
  p.fondTexte = CheckBoxCVFillTextBackground->isChecked();
  p.remplir = CheckBoxCVFillPanels->isChecked();
  p.referenceImprimante = p_pourEcran;
  // A screen picture refers to the default printer if the settings ask for it. The pointer stays
  // null for a printed page or when no printer is available.
  const std::unique_ptr<QPrinter> imprimante = p_pourEcran ? GetPrinterHandle() : nullptr;
  p.imprimante = imprimante.get();
  p.miroir = CheckBoxFlipGlobalView->isChecked();
  p.sansNumeros = CheckBoxNoIdNumbers->isChecked();
  p.affichages = calques.get();
  p.vue = vue;
  return DessinerVueFiche(p);
}

// Common end of the picture methods: it adds the pen, colours, units and font size to the caller's
// parameters, then draws the sail and its zone tree. The material table must be up to date, and
// f_voile must not be null.
std::unique_ptr<QPicture> TFormFabricSheet::DessinerVueFiche(t_parametresVueVoile& p,
                                                             std::vector<t_groupeEtiquettes>* pv_groupes) {
  reglagesCommunsFiche(p, SpinEditPenWidth->value(), ComboBoxColorMode->currentIndex(), f_tableMatieres.get(),
                      taillePolicePixelsFiche(GetDrawingFontSize(), GetPrintResolution()));
  const std::unique_ptr<t_sourceVueVoile> source = CreerSourceVueVoile(f_voile);
  t_dessinArbreZonesRapport arbre(f_voile, longueurPetiteFiche);
  ReglerDessinArbre(arbre);
  std::unique_ptr<QPicture> image = DessinerVueVoile(p, *source, &arbre);
  // The label groups are gathered while drawing, so they are read only afterwards.
  if (pv_groupes) *pv_groupes = arbre.GroupesEtiquettes();
  return image;
}

// Gives the picture the height of the printed page and a width with the design proportions. For
// 688 x 890 and a page height of 7000, the width is 7000 x 688 / 890, rounded to 5411. An index
// beyond the computed sizes uses 688 x 890.
void TFormFabricSheet::TaillePageImage(size_t p_indice, t_parametresVueVoile& p) const {
  const t_tailleImage taille = f_taillesImages.size() <= p_indice ? t_tailleImage{688, 890} : f_taillesImages[p_indice];
  p.hauteur = std::max(1, GetPrintPageHeight());
  p.largeur = int32_t(std::lrint(double(p.hauteur) * taille.largeur / std::max(1, taille.hauteur)));
}

std::unique_ptr<QPicture> TFormFabricSheet::DessinerVueGlobale() {
  // The patch groups are those of this drawing: zones of another sail or of an older tree
  // must not outlive it.
  f_groupesPatchs.clear();
  t_viewPoint vue;
  // View 0 is the predefined view the report uses for the global and string-sail pictures,
  // whatever the custom view tab shows. When it cannot be computed the patch groups stay empty.
  if (!f_voile || !f_vuePredefinie || !f_vuePredefinie(0, f_voile, vue)) return nullptr;
  vue.modeProjection = ComboBoxProjection->currentIndex() == 1 ? MPOrtho : MPPerspective;
  for (t_liste_affichage_info* liste : {f_affichagesVueCustom.get(), f_affichagesPanelLayout.get(), f_affichagesStringSail.get()})
    ApplyLayerSettings(*liste);
  // Comes after the general layer settings, so what it sets for the panel layout stands over them.
  ApplyPanelLayoutLayerSettings();
  t_parametresVueVoile p;
  TaillePageImage(0, p);
  p.fondTexte = CheckBoxFillTextBackgroundPanelLayout->isChecked();
  p.remplir = CheckBoxFillPanelsWithMaterialColors->isChecked();
  p.regle = true;
  p.avertissementZonesPlates = true;
  p.miroir = CheckBoxFlipGlobalView->isChecked();
  p.sansNumeros = CheckBoxNoIdNumbers->isChecked();
  p.etiquettesPatchs = CheckBoxDisplayPatchesNumber->isChecked();
  p.affichages = f_affichagesPanelLayout.get();
  p.vue = vue;
  std::vector<t_groupeEtiquettes> groupes;
  std::unique_ptr<QPicture> image = DessinerVueFiche(p, &groupes);
  // The identifiers lead and the other two lists may be shorter: with 3 identifiers and 2 aliases,
  // the third entry gets an empty alias, and a missing zone becomes null. Users of f_groupesPatchs
  // must expect both.
  for (const t_groupeEtiquettes& g : groupes) {
    f_groupesPatchs.emplace_back();
    for (size_t k = 0; k < g.identifiants.size(); ++k)
      f_groupesPatchs.back().push_back(
          {k < g.zones.size() ? g.zones[k] : nullptr, g.identifiants[k], k < g.alias.size() ? g.alias[k] : ""});
  }
  return image;
}

std::unique_ptr<QPicture> TFormFabricSheet::DessinerVueFils() {
  t_viewPoint vue;
  if (!f_voile || !f_vuePredefinie || !f_vuePredefinie(0, f_voile, vue)) return nullptr;
  vue.modeProjection = ComboBoxProjection->currentIndex() == 1 ? MPOrtho : MPPerspective;
  t_parametresVueVoile p;
  // Size 1 is the string-sail picture in the design table.
  TaillePageImage(1, p);
  p.miroir = CheckBoxFlipGlobalView->isChecked();
  p.sansNumeros = CheckBoxNoIdNumbers->isChecked();
  p.affichages = f_affichagesStringSail.get();
  p.vue = vue;
  return DessinerVueFiche(p);
}

// Draws the chosen view for the gallery. The yarn display mode belongs to the sail and is shared
// with other users of it, so it is changed just for the drawing and put back, whether the drawing
// succeeds or throws.
std::unique_ptr<QPicture> TFormFabricSheet::rendreVueGalerie() {
  if (ComboBoxViewPoint->currentIndex() < 0 || !f_voile) return nullptr;
  const t_VoileSk::t_DisplayYarnMode avant = f_voile->visu_maillage_yarnsMode;
  f_voile->Setvisu_maillage_yarnsMode(CheckBoxCVDisplayAllYarns->isChecked() ? t_VoileSk::DisplayAllYarns
                                                                              : t_VoileSk::DisplayPasses);
  ConstruireTableMatieres();
  const int32_t largeur = std::max(1, GetPrintPageWidth());
  // The height follows the paint box's proportions: a box 300 wide and 450 high with a page width
  // of 4000 gives 6000. The picture then fills the box without distortion.
  const int32_t hauteur =
      std::max(1, int32_t(std::lrint(double(PaintBoxRender->height()) / std::max(1, PaintBoxRender->width()) * largeur)));
  std::unique_ptr<QPicture> vue;
  try {
    vue = CreerVueCustom(largeur, hauteur, true);
  } catch (...) {
    f_voile->Setvisu_maillage_yarnsMode(avant);
    // Passed on after the mode is restored, so that proteger can show the message.
    throw;
  }
  f_voile->Setvisu_maillage_yarnsMode(avant);
  return vue;
}

void TFormFabricSheet::AddViewClick() {
  std::unique_ptr<QPicture> vue = rendreVueGalerie();
  // With nothing drawn, the gallery and the displayed position stay as they are.
  if (!vue) return;
  f_vuesCustom->Ajouter(std::move(vue));
  PaintBoxRender->update();
  AfficherPositionVue();
}

void TFormFabricSheet::UpdateViewClick() {
  // Updating replaces the current picture, so an empty gallery has nothing to update and the
  // costly drawing is avoided.
  if (f_vuesCustom->Count() == 0) return;
  std::unique_ptr<QPicture> vue = rendreVueGalerie();
  if (!vue) return;
  f_vuesCustom->Remplacer(std::move(vue));
  PaintBoxRender->update();
  AfficherPositionVue();
}

void TFormFabricSheet::DeleteViewClick() {
  // The gallery returns false when there was nothing to delete, and then neither the box nor the
  // position text needs refreshing. The navigation buttons work the same way.
  if (!f_vuesCustom->Supprimer()) return;
  PaintBoxRender->update();
  AfficherPositionVue();
}

void TFormFabricSheet::FirstViewClick() {
  if (!f_vuesCustom->Premier()) return;
  PaintBoxRender->update();
  AfficherPositionVue();
}

void TFormFabricSheet::PreviousViewClick() {
  if (!f_vuesCustom->Precedent()) return;
  PaintBoxRender->update();
  AfficherPositionVue();
}

void TFormFabricSheet::NextViewClick() {
  if (!f_vuesCustom->Suivant()) return;
  PaintBoxRender->update();
  AfficherPositionVue();
}

void TFormFabricSheet::LastViewClick() {
  if (!f_vuesCustom->Dernier()) return;
  PaintBoxRender->update();
  AfficherPositionVue();
}

void TFormFabricSheet::AfficherPositionVue() { LabelViewPosition->setText(qFiche(f_vuesCustom->TextePosition())); }

// Draws the current picture at its full size, not at the size of the paint box. An empty gallery
// gives a null image, and the size is at least 1 x 1 so that the painter has a valid surface.
QImage TFormFabricSheet::ImageVueCourante() const {
  const QPicture* vue = f_vuesCustom->VueCourante();
  if (!vue) return {};
  const QRect cadre = vue->boundingRect();
  QImage image(std::max(1, cadre.width()), std::max(1, cadre.height()), QImage::Format_RGB32);
  // A new QImage has undefined contents, so the white ground is necessary as well as wanted.
  image.fill(Qt::white);
  QPainter peintre(&image);
  peintre.drawPicture(0, 0, *vue);
  peintre.end();
  return image;
}

void TFormFabricSheet::CopyToClipboardClick() {
  if (f_vuesCustom->Count() == 0) return;
  const QImage image = ImageVueCourante();
  QByteArray png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::WriteOnly);
  // Stored as PNG bytes next to the plain image, for programs that look for that format by name.
  image.save(&tampon, "PNG");
  // The vector form goes beside the bitmap so drawing programs keep the lines sharp.
  QByteArray svg;
  QBuffer tamponSvg(&svg);
  QSvgGenerator generateur;
  generateur.setOutputDevice(&tamponSvg);
  generateur.setSize(image.size());
  generateur.setViewBox(QRect(QPoint(0, 0), image.size()));
  generateur.setTitle(QStringLiteral("Trimora view"));
  {
    // The painter has its own block because the SVG text is completed when painting ends; reading
    // the bytes earlier would give an unfinished document.
    QPainter peintre(&generateur);
    peintre.fillRect(QRect(QPoint(0, 0), image.size()), Qt::white);
    peintre.drawPicture(0, 0, *f_vuesCustom->VueCourante());
  }
  // The clipboard takes ownership of this object, so it is not deleted here. The receiving program
  // picks the form it prefers among the plain image, the PNG and the SVG.
  auto* donnees = new QMimeData;
  donnees->setImageData(image);
  donnees->setData("image/png", png);
  donnees->setData("image/svg+xml", svg);
  QApplication::clipboard()->setMimeData(donnees);
}

namespace {

// A rule value in the display unit of its kind: lengths and areas in the large unit (stored
// in metres), angles in the angle unit (stored in radians), anything else as it stands.
std::string valeurRegleFiche(t_TypeMesure p_type, double p_valeur) {
  const t_configRecord_Units* unites = DisplayUnits();
  // Without unit settings nothing is converted, and values are written with 3 digits.
  if (!unites) return ValeurToStrUnite(TU_M, TU_M, p_type, p_valeur, 3, false);
  switch (p_type) {
    case TM_LONGUEUR:
    case TM_SURFACE: return ValeurToStrUnite(TU_M, unites->Large, p_type, p_valeur, unites->DigitsLarge, false);
    case TM_ANGLE:
      return ValeurToStrUnite(TU_RADIAN, unites->Angle, p_type, p_valeur, unites->DigitsAngle, false);
    default: return ValeurToStrUnite(TU_NOUNIT, TU_NOUNIT, p_type, p_valeur, unites->DigitsLarge, false);
  }
}

// Must pick the same unit as valeurRegleFiche for each kind, since the two texts are shown side by
// side. Kinds without a unit, and the case without settings, give no symbol.
std::string symboleRegleFiche(t_TypeMesure p_type) {
  const t_configRecord_Units* unites = DisplayUnits();
  if (!unites) return {};
  switch (p_type) {
    case TM_LONGUEUR:
    case TM_SURFACE: return SymboleUnite(unites->Large, p_type, true, false);
    case TM_ANGLE: return SymboleUnite(unites->Angle, p_type, true, false);
    default: return {};
  }
}

}  // namespace

// Gathers the sail's triangle, angles, rules and gauge parameters and recomputes f_mesures.
// Without a sail or a skeleton, the triangle and angles keep their default values and the
// calculation still runs.
void TFormFabricSheet::CalculerMesuresVoile() {
  t_triangle triangle;
  t_sourceMesures source;
  t_skeleton* squelette = f_voile ? f_voile->skeleton() : nullptr;
  if (squelette) {
    triangle = squelette->GetTriangle();
    // The order is fixed: clew, tack, head forward, head aft, head. The array is read by position,
    // so a change here would swap angles in the report.
    const double angles[5] = {f_voile->GetClewAngle(), f_voile->GetTackAngle(), f_voile->GetHeadFwdAngle(),
                              f_voile->GetHeadAftAngle(), f_voile->GetHeadAngle()};
    std::copy(angles, angles + 5, source.anglesRadians);
    source.longueurCorne = squelette->contour().Polygone_corne().longueur_dev();
  }
  // Rules are evaluated again before the gauge parameters are fetched, so that the measurements
  // use results for the present state of the sail.
  if (f_reevaluerRegles) f_reevaluerRegles();
  source.parametres = HoteLogiciel().GetCurrentGaugeParameters();
  if (source.parametres) source.parametres->updateWithVoileSk(f_voile);
  if (f_lignesMesuresDefaut) source.lignesDefaut = f_lignesMesuresDefaut(f_voile);
  // The calculation formats its values through these two functions, so it needs no knowledge of
  // the display units.
  source.formaterValeur = valeurRegleFiche;
  source.symboleUnite = symboleRegleFiche;
  *f_mesures = ::CalculerMesuresVoile(triangle, source);
}

// ---- The report document

namespace {

constexpr const char* kPageStringSailVideFiche =
    "The string sail section is empty.\r\nDo you want to print this empty page?";
constexpr const char* kPageProdDetailsVideFiche =
    "The production details section is empty.\r\nDo you want to print this empty page?";

t_metriquesPage metriquesFiche() {
  const t_configRecord* reglages = SoftwareSettings();
  const bool imprimante = reglages && reglages->Misc.PrintoutUseDefaultPrinterDefinition;
  // The printer's metrics are passed as a function, leaving it to MetriquesPage to query the
  // printer, and the flag says whether the user wants the printer's page at all.
  return MetriquesPage(imprimante, MetriquesImprimanteParDefaut);
}

}  // namespace

std::pair<t_reportSubReport*, t_reportSubReport*> TFormFabricSheet::GetPageSubReports(int32_t p_id) const {
  return f_document->GetPageSubReports(p_id);
}

t_reportPageBreak* TFormFabricSheet::GetPageBreak(int32_t p_numero) const { return f_document->GetPageBreak(p_numero); }

void TFormFabricSheet::SetReportYarnsMode(bool p_vueCustom) {
  if (!f_voile) return;
  // All yarns are shown only on the custom view page and only if the box is checked; the other
  // pages get passes.
  f_voile->Setvisu_maillage_yarnsMode(p_vueCustom && CheckBoxCVDisplayAllYarns->isChecked() ? t_VoileSk::DisplayAllYarns
                                                                                           : t_VoileSk::DisplayPasses);
}

// Pairs with RestoreReportYarnsMode around a report preparation. One value is kept, so the pairs
// cannot be nested, and restoring without a prior save would set whatever was last stored.
void TFormFabricSheet::SaveReportYarnsMode() {
  if (f_voile) f_modeFilsSauve = int32_t(f_voile->visu_maillage_yarnsMode);
}

void TFormFabricSheet::RestoreReportYarnsMode() {
  if (f_voile) f_voile->Setvisu_maillage_yarnsMode(t_VoileSk::t_DisplayYarnMode(f_modeFilsSauve));
}

// The metrics are worked out anew at each of these calls, so a change of the settings or of the
// default printer counts from the next drawing on.
int32_t TFormFabricSheet::GetPrintPageWidth() const { return metriquesFiche().largeur; }
int32_t TFormFabricSheet::GetPrintPageHeight() const { return metriquesFiche().hauteur; }
int32_t TFormFabricSheet::GetPrintResolution() const { return metriquesFiche().resolution; }

std::unique_ptr<QPrinter> TFormFabricSheet::GetPrinterHandle() const {
  const t_configRecord* reglages = SoftwareSettings();
  // Null is a normal answer meaning no printer reference: the setting is off, no printer is
  // installed, or the default one cannot be used.
  if (!reglages || !reglages->Misc.PrintoutUseDefaultPrinterDefinition) return nullptr;
  if (QPrinterInfo::availablePrinters().isEmpty()) return nullptr;
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  auto imprimante = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  // The move is needed because a unique_ptr inside a conditional expression is not moved by the
  // return itself.
  return imprimante->isValid() ? std::move(imprimante) : nullptr;
}

int32_t TFormFabricSheet::GetDrawingFontSize() const {
  const t_configRecord* reglages = SoftwareSettings();
  // A scale of 0 is passed when there are no settings; the free function of the same name does the
  // calculation.
  return ::GetDrawingFontSize(reglages ? reglages->Misc.PrintoutFontScale : 0.f);
}

int32_t TFormFabricSheet::GetDrawingPenWidth() const { return SpinEditPenWidth->value(); }

double TFormFabricSheet::GetDrawingScale() const { return ::GetDrawingScale(metriquesFiche()); }

// Height comes before width, in the arguments and in the result, unlike in most other calls here.
std::pair<int32_t, int32_t> TFormFabricSheet::GetPictureSizePixels(int32_t p_hauteur, int32_t p_largeur) const {
  return ::GetPictureSizePixels(metriquesFiche(), p_hauteur, p_largeur);
}

// Prepares the selected pages of the report document and returns false if one failed. It supplies
// the steps as functions, and PreparerRapport runs them; the preview, print and export commands
// therefore share one preparation.
bool TFormFabricSheet::PrepareReport() {
  std::vector<int32_t> ids;
  // The numbers are taken in list order, so the pages come out in the order the user arranged, not
  // in the order of their numbers.
  for (int32_t i = 0; i < f_pages->Count(); ++i)
    if (f_pages->f_selection[size_t(i)]) ids.push_back(f_pages->f_numerosPages[size_t(i)]);
  auto poserImage = [this](const char* p_nom, std::unique_ptr<QPicture> p_image) {
    // An unknown image name is ignored. A null picture replaces the former one, so a page that can
    // no longer be drawn does not show an old drawing.
    if (t_reportImage* image = f_document->Image(p_nom)) image->picture = std::shared_ptr<const QPicture>(std::move(p_image));
  };
  t_etapesPreparation etapes;
  etapes.sauverModeFils = [this] { SaveReportYarnsMode(); };
  etapes.restaurerModeFils = [this] { RestoreReportYarnsMode(); };
  etapes.modeFilsRapport = [this](bool p_vueCustom) { SetReportYarnsMode(p_vueCustom); };
  // These results are shared by the pages: the material table and the measurements are read by
  // drawings and check lists, so they have to be ready before a page is filled.
  etapes.preliminaires = [this] {
    ConstruireTableMatieres();
    CollecterRecouvrements();
    CalculerMesuresVoile();
    t_enteteRapport entete;
    RemplirEnteteRapport(entete);
    f_document->RemplirEntete(entete);
  };
  // Fills one page by its number. The numbers are those of f_numerosPages, which stay with a page
  // when the user moves it in the list.
  etapes.remplirPage = [this, poserImage](int32_t p_page) {
    if (p_page == 1) {
      FillPatchLayout();
      // An empty text means the page has content; otherwise the given text marks it as empty. It
      // can be decided only after the rows are filled.
      f_document->NommerPageVide(1, f_rangeesPatchs.empty() ? kPatchLayoutVide : "");
    } else if (p_page == 2) {
      FillMeasurementCheckList();
    } else if (p_page == 3) {
      FillDesignerCheckList();
    } else if (p_page == 4) {
      FillPanelGeometry();
    } else if (p_page == kPageStringSailRapport) {
      FillYarnLayout();
      poserImage("ppImageStringSailView", DessinerVueFils());
    } else if (p_page == 7) {
      FillProductionDetailsPage();
    } else if (p_page == 0) {
      poserImage("ppImageGlobalView", DessinerVueGlobale());
    } else if (p_page == 6) {
      // Both the arguments and the result go height first, while the design table holds width then
      // height, hence index 1 before 0. CreerVueCustom then takes the width first.
      const auto [hauteur, largeur] = GetPictureSizePixels(kTaillesImagesDesignFiche[2][1], kTaillesImagesDesignFiche[2][0]);
      std::unique_ptr<QPicture> vue = CreerVueCustom(largeur, hauteur, false);
      bool element = false;
      for (int i = 0; i < CheckListBoxElements->count(); ++i)
        element = element || CheckListBoxElements->item(i)->checkState() == Qt::Checked;
      // The custom page counts as empty without a view or without a checked element. This is
      // tested before the next line moves the picture away, after which the pointer would be null.
      f_document->NommerPageVide(6, vue && element ? "" : kCustomVide);
      poserImage("ppImageCustom", std::move(vue));
    }
  };
  etapes.imprimerPage = [this](int32_t p_id) {
    // True means print the page. Without a sail no question is asked.
    if (!f_voile) return true;
    const char* question = nullptr;
    if (p_id == kPageStringSailRapport) {
      if (!YarnLayoutHasScripts()) question = kPageStringSailVideFiche;
    } else if (p_id == kPageProdDetailsRapport) {
      // A missing list of details and an empty one are treated alike: the page has nothing to
      // print, so the user is asked.
      const t_proprietesVoile* p = f_voile->ProprietesVoile();
      if (!p || !p->f_SailProductionDetails || p->f_SailProductionDetails->Count() == 0)
        question = kPageProdDetailsVideFiche;
    }
    if (!question) return true;
    // Asked once for the sail shown: previews, prints and exports of it keep the answer.
    const auto [reponse, nouvelle] = f_reponsesPagesVides.try_emplace(p_id, true);
    // Only a first question opens the message, and anything but a plain no prints the page.
    // AfficherVoile empties the stored answers, so the next sail is asked about again.
    if (nouvelle) reponse->second = MessageDlg(question, mtConfirmation, mbYesNo) != mrNo;
    return reponse->second;
  };
  // A filler that fails has already stopped the preparation, closed the progress window
  // and restored the yarn mode; its message is shown here, inside the command's handler.
  try {
    PreparerRapport(*f_document, ids, etapes);
  } catch (const std::exception& e) {
    ShowMessage(e.what());
    // The callers learn from this that the document is incomplete and must not be shown or
    // printed.
    return false;
  }
  return true;
}
