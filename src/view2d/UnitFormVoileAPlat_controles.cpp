// The broadseaming window's controls: the five dockable panels with their editors, the
// parameters panel, the toolbars and the "Advanced settings" tool window.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "view2d/UnitFormVoileAPlat.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

// The object name repeats the member's name, which is what lookups with findChild and style sheets
// match on. The field starts empty: nothing in this file writes a value into it. The fixed width
// of 48 pixels keeps the parameter grids compact whatever the text.
QLineEdit* editParametre(QWidget* p_parent, const char* p_nom) {
  auto* e = new QLineEdit(p_parent);
  e->setObjectName(p_nom);
  e->setFixedWidth(48);
  return e;
}

// The caption is decoded as UTF-8, so an accented literal comes out right. The box starts
// unchecked, and a caller that needs another state sets it afterwards, as creerControles does for
// CheckBoxParallelBand. No handler is attached here: the callers connect the boxes once they all
// exist.
QCheckBox* option(QWidget* p_parent, const char* p_nom, const char* p_caption) {
  auto* c = new QCheckBox(QString::fromUtf8(p_caption), p_parent);
  c->setObjectName(p_nom);
  return c;
}

// Item order is part of the contract, because the selection is read back by index: the details
// view tests currentIndex() == 1 to mean "value at 50%". Qt selects index 0 as soon as the first
// item enters an empty combo box, so p_item0 is also the starting choice. Swapping the two
// captions would silently invert the setting.
QComboBox* choix(QWidget* p_parent, const char* p_nom, const char* p_item0, const char* p_item1) {
  auto* c = new QComboBox(p_parent);
  c->setObjectName(p_nom);
  c->addItems({p_item0, p_item1});
  return c;
}

// The minimum of 20 by 20 lets a dock be squeezed far down without its editor vanishing. Callers
// may still pin one dimension afterwards, as the head and foot editors do.
TGraphicEditor32* editeur(QWidget* p_parent, const char* p_nom) {
  auto* e = new TGraphicEditor32(p_parent);
  e->setObjectName(p_nom);
  e->setMinimumSize(20, 20);
  return e;
}

// A column of the edge-curve panel: its label above its editor.
QWidget* colonne(QWidget* p_parent, const char* p_nom, QLabel*& pv_label, TGraphicEditor32*& pv_editeur,
                 const char* p_nomEditeur) {
  // The new widget is the Qt parent of both the label and the editor, so they are destroyed with
  // the column. The two reference parameters only hand the pointers back to the form's members,
  // which must not be deleted separately.
  auto* w = new QWidget(p_parent);
  w->setObjectName(p_nom);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(1);
  pv_label = new QLabel(w);
  pv_label->setAlignment(Qt::AlignCenter);
  // A long caption must not widen its column.
  pv_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  l->addWidget(pv_label);
  pv_editeur = editeur(w, p_nomEditeur);
  // With stretch 1 here and none on the label, the label keeps its own height and the editor takes
  // the remaining height of the column.
  l->addWidget(pv_editeur, 1);
  return w;
}

// Common path of the five panels: it wraps the content in a dock, names the dock and attaches it
// to the window. The object name matters beyond lookups, since QMainWindow identifies its docks by
// it when a layout is saved or restored, so renaming one breaks that match.
QDockWidget* panneau(QMainWindow* p_fenetre, const char* p_nom, const char* p_caption, QWidget* p_contenu,
                     int32_t p_largeur) {
  auto* d = new QDockWidget(p_caption, p_fenetre);
  d->setObjectName(p_nom);
  // setWidget makes the dock the parent of the content, so the parent given when the content was
  // created is only provisional.
  d->setWidget(p_contenu);
  // A starting size only: once the dock is laid out, the main window's layout decides. The height
  // is the same for all panels and the caller chooses just the width.
  p_contenu->resize(p_largeur, 470);
  // Every dock goes to the top area, where successive docks line up side by side. The order of the
  // calls to panneau in creerControles therefore gives the initial left to right order: Leech -
  // Luff, broadseams, ground, details, vertical.
  p_fenetre->addDockWidget(Qt::TopDockWidgetArea, d);
  return d;
}

}  // namespace

// Builds the whole window in one pass: central widget, docks, parameters panel, toolbars, then the
// tool window through creerOutilsAvances, and last the connections and event filters. Handlers are
// connected at the end on purpose, so the initial setValue, setChecked and setCurrentIndex calls
// run none of them. A control added later should be created before the connection block and given
// its starting state there.
void TFormVoileAPlat::creerControles() {
  // setDockOptions replaces the whole set instead of adding to it. AllowTabbedDocks, which Qt
  // enables by default, is absent from the list, so panels can be nested beside or under each
  // other but not stacked as tabs.
  setDockOptions(QMainWindow::AllowNestedDocks | QMainWindow::AnimatedDocks);
  PanelFenetres = new QWidget(this);
  PanelFenetres->setObjectName("PanelFenetres");
  auto* centre = new QWidget(this);
  // This layout is used again further down, when the parameters panel is added under
  // PanelFenetres. PanelFenetres has stretch 1 and the parameters panel none, so extra height goes
  // to the former.
  auto* lc = new QVBoxLayout(centre);
  lc->setContentsMargins(0, 0, 0, 0);
  lc->addWidget(PanelFenetres, 1);
  setCentralWidget(centre);

  // "Leech - Luff": the tab control, the warning, the three columns, the head and the foot.
  auto* leechLuff = new QWidget(this);
  auto* ll = new QVBoxLayout(leechLuff);
  ll->setContentsMargins(0, 0, 0, 0);
  ll->setSpacing(2);
  auto* ligneTab = new QHBoxLayout();
  TabControlAfterBefore = new QTabBar(leechLuff);
  TabControlAfterBefore->setObjectName("TabControlAfterBefore");
  TabControlAfterBefore->addTab("Before brdsm");
  TabControlAfterBefore->addTab("After brdsm");
  // Done before currentChanged is connected, so choosing the first tab here does not run
  // TabControlAfterBeforeChange.
  TabControlAfterBefore->setCurrentIndex(0);
  ligneTab->addWidget(TabControlAfterBefore);
  ligneTab->addSpacing(5);
  ImageWarningAfterBroadseaming = new QLabel("!", leechLuff);
  ImageWarningAfterBroadseaming->setObjectName("ImageWarningAfterBroadseaming");
  ImageWarningAfterBroadseaming->setToolTip(kTexteAvertissementReprises);
  ImageWarningAfterBroadseaming->setStyleSheet("color: #c08000; font-weight: bold;");
  // The mark starts hidden, and a hidden widget takes no room in its layout: the row shows the tab
  // bar alone until the mark is made visible.
  ImageWarningAfterBroadseaming->hide();
  ligneTab->addWidget(ImageWarningAfterBroadseaming);
  ligneTab->addStretch(1);
  ll->addLayout(ligneTab);
  auto* milieu = new QHBoxLayout();
  PanelLeechLuff2 = new QWidget(leechLuff);
  PanelLeechLuff2->setObjectName("PanelLeechLuff2");
  auto* colonnes = new QHBoxLayout(PanelLeechLuff2);
  colonnes->setContentsMargins(0, 0, 0, 0);
  colonnes->setSpacing(2);
  // colonne also assigns LabelLuff and GraphicEditorLuff through its reference parameters, so
  // those members are valid only after this call. The same holds for the miter and leech pairs
  // below.
  TBXAlignmentPanelLuff = colonne(PanelLeechLuff2, "TBXAlignmentPanelLuff", LabelLuff, GraphicEditorLuff,
                                  "GraphicEditorLuff");
  TBXAlignmentPanelMiter = colonne(PanelLeechLuff2, "TBXAlignmentPanelMiter", LabelMiter, GraphicEditorMiter,
                                   "GraphicEditorMiter");
  TBXAlignmentPanelLeech = colonne(PanelLeechLuff2, "TBXAlignmentPanelLeech", LabelLeech, GraphicEditorLeech,
                                   "GraphicEditorLeech");
  // Equal stretch gives each column a third of the width. This works together with the Ignored
  // size policy set in colonne: otherwise a long caption would claim more space for its own
  // column.
  colonnes->addWidget(TBXAlignmentPanelLuff, 1);
  colonnes->addWidget(TBXAlignmentPanelMiter, 1);
  colonnes->addWidget(TBXAlignmentPanelLeech, 1);
  milieu->addWidget(PanelLeechLuff2, 1);
  // One letter per line makes the caption read downwards, so it needs only the width of one
  // character beside the head editor.
  LabelHead = new QLabel("H\r\ne\r\na\r\nd", leechLuff);
  LabelHead->setAlignment(Qt::AlignCenter);
  milieu->addWidget(LabelHead);
  GraphicEditorHead = editeur(leechLuff, "GraphicEditorHead");
  // The head strip keeps a thickness of 60 pixels, as the foot strip does in height. All extra
  // space therefore goes to the three columns, which carry the stretch.
  GraphicEditorHead->setFixedWidth(60);
  milieu->addWidget(GraphicEditorHead);
  ll->addLayout(milieu, 1);
  auto* bas = new QHBoxLayout();
  LabelFoot = new QLabel("F o o t", leechLuff);
  bas->addWidget(LabelFoot);
  GraphicEditorFoot = editeur(leechLuff, "GraphicEditorFoot");
  GraphicEditorFoot->setFixedHeight(60);
  bas->addWidget(GraphicEditorFoot, 1);
  ll->addLayout(bas);
  // The dock is created once its content is filled. DockLeechLuff is kept because the "Views" menu
  // shows, hides and queries it later.
  DockLeechLuff = panneau(this, "TBXDockablePanelLeechLuff", "Leech - Luff", leechLuff, 192);

  // "Virtual broadseams": the projection and the selected broadseam.
  auto* pinces = new QWidget(this);
  auto* lp = new QVBoxLayout(pinces);
  lp->setContentsMargins(0, 0, 0, 0);
  LabelTotalBroadseam = new QLabel("Total: 0", pinces);
  LabelTotalBroadseam->setObjectName("LabelTotalBroadseam");
  LabelTotalBroadseam->setToolTip(
      ". Sum of the broadseams\r\n. Sum of the percentage values of the broadseams\r\n. Sum of the broadseams "
      "divided by the luff length (chord)");
  lp->addWidget(LabelTotalBroadseam);
  GraphicEditorProjection = editeur(pinces, "GraphicEditorProjection");
  // Stretch 2 here against 1 for the single broadseam below: out of 300 spare pixels the
  // projection receives 200 and the other editor 100, as long as neither falls under its minimum
  // size.
  lp->addWidget(GraphicEditorProjection, 2);
  GraphicEditorOneBroadseam = editeur(pinces, "GraphicEditorOneBroadseam");
  lp->addWidget(GraphicEditorOneBroadseam, 1);
  LabelSeamLength = new QLabel("Chord length: ", pinces);
  LabelSeamLength->setObjectName("LabelSeamLength");
  lp->addWidget(LabelSeamLength);
  TrackBarScalePince = new QSlider(Qt::Horizontal, pinces);
  TrackBarScalePince->setObjectName("TrackBarScalePince");
  TrackBarScalePince->setRange(1, 100);
  TrackBarScalePince->setValue(1);
  // The tooltip shows the current factor. The handler that rewrites it on each change is not
  // connected yet at this point, so the text for the starting value 1 has to be written by hand.
  TrackBarScalePince->setToolTip("x1");
  lp->addWidget(TrackBarScalePince);
  DockBroadseams = panneau(this, "TBXDockablePanelBroadseams", "Virtual broadseams", pinces, 385);

  // Here the editor itself is the content of the dock, without a wrapper widget or a layout,
  // because nothing else shares the panel.
  GraphicEditorAPlat = editeur(this, "GraphicEditorAPlat");
  DockAPlat = panneau(this, "TBXDockablePanelAPlat", "On the ground (admin)", GraphicEditorAPlat, 153);

  auto* details = new QWidget(this);
  auto* ld = new QVBoxLayout(details);
  ld->setContentsMargins(0, 0, 0, 0);
  GraphicEditorDetails = editeur(details, "GraphicEditorDetails");
  ld->addWidget(GraphicEditorDetails, 1);
  TrackBarScaleHoriz = new QSlider(Qt::Horizontal, details);
  TrackBarScaleHoriz->setObjectName("TrackBarScaleHoriz");
  // DessinerVueDetails divides this value by 50, so 50 is the neutral position: 40 gives a factor
  // of 0.8 and 150 a factor of 3. Changing the starting value or the range means checking that
  // division too.
  TrackBarScaleHoriz->setRange(40, 150);
  TrackBarScaleHoriz->setValue(50);
  TrackBarScaleHoriz->setToolTip("Scale horizontal curves");
  ld->addWidget(TrackBarScaleHoriz);
  // This frame is deliberately not added to the layout, so the layout neither moves nor resizes
  // it. QFrame has no clicked signal; its mouse events reach the form through the event filter
  // installed at the end of creerControles.
  ShapeResetScaleHoriz = new QFrame(details);
  ShapeResetScaleHoriz->setObjectName("ShapeResetScaleHoriz");
  ShapeResetScaleHoriz->setFrameShape(QFrame::Box);
  ShapeResetScaleHoriz->setFixedSize(6, 6);
  ShapeResetScaleHoriz->setToolTip("Reset");
  // Placed by hand under position 50 of the track bar (see PlacerMarqueReset).
  ld->addSpacing(8);
  DockDetails = panneau(this, "TBXDockablePanelDetails", "Details", details, 155);

  auto* verticale = new QWidget(this);
  auto* lv = new QVBoxLayout(verticale);
  lv->setContentsMargins(0, 0, 0, 0);
  GraphicEditorVerticalValues = editeur(verticale, "GraphicEditorVerticalValues");
  lv->addWidget(GraphicEditorVerticalValues, 1);
  TrackBarScaleVerticalBroadseam = new QSlider(Qt::Horizontal, verticale);
  TrackBarScaleVerticalBroadseam->setObjectName("TrackBarScaleVerticalBroadseam");
  // Only the minimum is set, so the maximum stays at Qt's default of 99. The slider starts hidden,
  // yet its valueChanged handler is connected like the others, so a change of value made by code
  // also redraws the views.
  TrackBarScaleVerticalBroadseam->setMinimum(1);
  TrackBarScaleVerticalBroadseam->setValue(1);
  TrackBarScaleVerticalBroadseam->setToolTip("x1");
  TrackBarScaleVerticalBroadseam->hide();
  lv->addWidget(TrackBarScaleVerticalBroadseam);
  DockVertical = panneau(this, "TBXDockablePanelVertical", "Vertical representation", verticale, 156);

  // The parameters panel at the bottom.
  PanelParameters = new QWidget(centre);
  PanelParameters->setObjectName("PanelParameters");
  // No stretch is given, so the panel stays at its preferred height at the bottom of the window.
  lc->addWidget(PanelParameters);
  auto* colonneParametres = new QVBoxLayout(PanelParameters);
  colonneParametres->setContentsMargins(2, 2, 2, 2);
  colonneParametres->setSpacing(0);
  // First of the two rows of the parameters panel: the group boxes, the units and the Apply block.
  // The second row, added further down, holds the "More details" toolbar.
  auto* lpar = new QHBoxLayout();
  colonneParametres->addLayout(lpar);
  auto* general = new QGroupBox("General parameters", PanelParameters);
  auto* lg = new QGridLayout(general);
  EditBeforeBroadseamingPanelsNumber = editParametre(general, "EditBeforeBroadseamingPanelsNumber");
  EditEdgesDivisionCount = editParametre(general, "EditEdgesDivisionCount");
  lg->addWidget(new QLabel("Cut sail in", general), 0, 0);
  lg->addWidget(EditBeforeBroadseamingPanelsNumber, 0, 1);
  lg->addWidget(new QLabel("panels", general), 0, 2);
  lg->addWidget(new QLabel("Divide edges in ", general), 1, 0);
  lg->addWidget(EditEdgesDivisionCount, 1, 1);
  lg->addWidget(new QLabel("parts", general), 1, 2);
  lpar->addWidget(general);
  auto* apres = new QGroupBox("After broadseaming parameters", PanelParameters);
  auto* la = new QGridLayout(apres);
  EditLeechPanelSize = editParametre(apres, "EditLeechPanelSize");
  EditLuffPanelSize = editParametre(apres, "EditLuffPanelSize");
  EditFootPanelSize = editParametre(apres, "EditFootPanelSize");
  EditHeadPanelSize = editParametre(apres, "EditHeadPanelSize");
  // The grid pairs each caption with its field: leech and luff use columns 0 and 1, foot and head
  // columns 2 and 3.
  la->addWidget(new QLabel("Leech Panel size (%Foot)", apres), 0, 0);
  la->addWidget(EditLeechPanelSize, 0, 1);
  la->addWidget(new QLabel("Luff Panel size (%Foot)", apres), 1, 0);
  la->addWidget(EditLuffPanelSize, 1, 1);
  la->addWidget(new QLabel("Foot Panel size (%Leech,Luff)", apres), 0, 2);
  la->addWidget(EditFootPanelSize, 0, 3);
  la->addWidget(new QLabel("Head Panel size (%Leech,Luff)", apres), 1, 2);
  la->addWidget(EditHeadPanelSize, 1, 3);
  lpar->addWidget(apres);
  // Radio buttons exclude each other within one parent widget. The unit buttons need this widget
  // of their own, so that choosing a unit cannot uncheck one of the layout buttons placed in the
  // next group box.
  auto* unite = new QWidget(PanelParameters);
  auto* lu = new QVBoxLayout(unite);
  LabelUnit = new QLabel("Unit", unite);
  LabelUnit->setObjectName("LabelUnit");
  TBXRadioButtonPercentage = new QRadioButton("%", unite);
  TBXRadioButtonPercentage->setObjectName("TBXRadioButtonPercentage");
  TBXRadioButtonMillimeter = new QRadioButton("mm", unite);
  TBXRadioButtonMillimeter->setObjectName("TBXRadioButtonMillimeter");
  // The views start in lengths: the drawing code tests only whether TBXRadioButtonPercentage is
  // checked and treats every other state as a length.
  TBXRadioButtonMillimeter->setChecked(true);
  lu->addWidget(LabelUnit);
  lu->addWidget(TBXRadioButtonPercentage);
  lu->addWidget(TBXRadioButtonMillimeter);
  lpar->addWidget(unite);
  RadioGroupBeforeBroadseamingLayout = new QGroupBox("Before broadseaming layout", PanelParameters);
  RadioGroupBeforeBroadseamingLayout->setObjectName("RadioGroupBeforeBroadseamingLayout");
  RadioGroupBeforeBroadseamingLayout->setToolTip("Seam layout used for before broadseaming calculations");
  auto* lr = new QVBoxLayout(RadioGroupBeforeBroadseamingLayout);
  RadioLayoutVirtual = new QRadioButton("Virtual", RadioGroupBeforeBroadseamingLayout);
  RadioLayoutReal = new QRadioButton("Real (designed), only if XCut", RadioGroupBeforeBroadseamingLayout);
  // The starting choice has to be explicit, since a group of radio buttons may begin with none
  // selected.
  RadioLayoutVirtual->setChecked(true);
  lr->addWidget(RadioLayoutVirtual);
  lr->addWidget(RadioLayoutReal);
  lpar->addWidget(RadioGroupBeforeBroadseamingLayout);
  // Hidden and checked: the sails always compute the parallel bands.
  CheckBoxParallelBand = option(PanelParameters, "CheckBoxParallelBand", "Parallel band calculation (Admin)");
  CheckBoxParallelBand->setChecked(true);
  CheckBoxParallelBand->hide();
  lpar->addStretch(1);

  auto* droite = new QWidget(PanelParameters);
  auto* ldr = new QVBoxLayout(droite);
  // The toolbar is created under droite but is later added to colonneParametres, and that
  // addWidget call gives it PanelParameters as its parent. Its position in the window therefore
  // comes from that later call.
  TBXToolbarMoreDetails = new QToolBar("More details", droite);
  TBXToolbarMoreDetails->setObjectName("TBXToolbarMoreDetails");
  TBXItemAdv = TBXToolbarMoreDetails->addAction("Adv.");
  TBXItemExport = TBXToolbarMoreDetails->addAction("Export");
  TBXItemExport->setToolTip("Export broadseams values to CSV file");
  TBXItemScreenshotClipboard = TBXToolbarMoreDetails->addAction("Save window screenshot to clipboard");
  TBXItemScreenshotFile = TBXToolbarMoreDetails->addAction("Save window screenshot to file");
  TBXItemPrint = TBXToolbarMoreDetails->addAction("Print");
  MenuViews = new QMenu("Views", this);
  // A QMenu exposes itself as one action. Adding this action to the toolbar is what produces the
  // button that carries the menu.
  TBXSubmenuItemViews = MenuViews->menuAction();
  TBXSubmenuItemViews->setToolTip("Display/hide views");
  TBXItemViewDetails = MenuViews->addAction("Details");
  TBXItemViewVertical = MenuViews->addAction("Vertical representation");
  TBXItemViewBroadseams = MenuViews->addAction("Broadseams");
  TBXItemViewLeechLuff = MenuViews->addAction("Leech/Luff...");
  for (QAction* a : {TBXItemViewDetails, TBXItemViewVertical, TBXItemViewBroadseams, TBXItemViewLeechLuff})
    a->setCheckable(true);
  // widgetForAction can return the button only once the action belongs to the toolbar, so this
  // call must come before the lookup that sets the popup mode.
  TBXToolbarMoreDetails->addAction(TBXSubmenuItemViews);
  // The submenu's button opens its menu on a click: the item itself does nothing.
  if (auto* b = qobject_cast<QToolButton*>(TBXToolbarMoreDetails->widgetForAction(TBXSubmenuItemViews)))
    b->setPopupMode(QToolButton::InstantPopup);
  TBXItemAdvancedSettings = TBXToolbarMoreDetails->addAction("Advanced settings");
  // A row of its own under the parameters: beside them its long captions went behind "»".
  colonneParametres->addWidget(TBXToolbarMoreDetails);
  auto* ligneApply = new QHBoxLayout();
  TBXCheckBoxDisplayAllVizad = option(droite, "TBXCheckBoxDisplayAllVizad", "Display all visible vizad");
  ligneApply->addWidget(TBXCheckBoxDisplayAllVizad);
  BitBtnShowAssem = new QToolButton(droite);
  BitBtnShowAssem->setObjectName("BitBtnShowAssem");
  BitBtnShowAssem->setText(QString::fromUtf8("¤"));
  ligneApply->addWidget(BitBtnShowAssem);
  TBXToolbarApply = new QToolBar("Apply", droite);
  TBXToolbarApply->setObjectName("TBXToolbarApply");
  TBXItemModifyParams = TBXToolbarApply->addAction("Apply");
  ligneApply->addWidget(TBXToolbarApply);
  ldr->addLayout(ligneApply);
  lpar->addWidget(droite);

  // Must run before the end of this method, which goes through the children of
  // FormAdvancedSettings to install the event filter.
  creerOutilsAvances();

  // Handlers.
  connect(TBXItemModifyParams, &QAction::triggered, this, [this] { TBXItemModifyParamsClick(); });
  // clicked is emitted for a user's action but not for setChecked, so code can load or restore a
  // check box or radio button without starting a recalculation. Connecting toggled instead would
  // lose that property.
  connect(TBXCheckBoxDisplayAllVizad, &QCheckBox::clicked, this, [this] { TBXCheckBoxDisplayAllVizadClick(); });
  connect(TBXRadioButtonPercentage, &QRadioButton::clicked, this, [this] { UniteClick(); });
  connect(TBXRadioButtonMillimeter, &QRadioButton::clicked, this, [this] { UniteClick(); });
  connect(RadioLayoutVirtual, &QRadioButton::clicked, this, [this] { RadioGroupBeforeBroadseamingLayoutClick(); });
  connect(RadioLayoutReal, &QRadioButton::clicked, this, [this] { RadioGroupBeforeBroadseamingLayoutClick(); });
  // Unlike clicked, currentChanged also fires when code changes the tab. The f_interfaceConnected
  // test keeps the handler quiet for as long as the form has not set that flag.
  connect(TabControlAfterBefore, &QTabBar::currentChanged, this, [this] {
    if (f_interfaceConnected) TabControlAfterBeforeChange();
  });
  connect(TBXItemExport, &QAction::triggered, this, [this] { TBXItemExportBroadseamValuesClick(); });
  connect(TBXItemScreenshotClipboard, &QAction::triggered, this, [this] { TBXItemScreenshotClipboardClick(); });
  connect(TBXItemScreenshotFile, &QAction::triggered, this, [this] { TBXItemScreenshotFileClick(); });
  connect(TBXItemPrint, &QAction::triggered, this, [this] { TBXItemPrintClick(); });
  // The check marks are read from the docks just before the menu opens, so they show what is on
  // screen at that moment, whichever route was used to open or close a panel.
  connect(MenuViews, &QMenu::aboutToShow, this, [this] {
    TBXItemViewDetails->setChecked(DockDetails->isVisible());
    TBXItemViewVertical->setChecked(DockVertical->isVisible());
    TBXItemViewBroadseams->setChecked(DockBroadseams->isVisible());
    TBXItemViewLeechLuff->setChecked(DockLeechLuff->isVisible());
  });
  // Each menu item is paired with the dock it controls, and the loop below wires every pair in the
  // same way. A new view needs an entry here and its own line in the aboutToShow handler.
  const std::pair<QAction*, QDockWidget*> vues[] = {{TBXItemViewDetails, DockDetails},
                                                    {TBXItemViewVertical, DockVertical},
                                                    {TBXItemViewBroadseams, DockBroadseams},
                                                    {TBXItemViewLeechLuff, DockLeechLuff}};
  for (const auto& [item, dock] : vues) {
    // The init-captures copy the two pointers. They are spelled out because a structured binding
    // could not be captured by plain name before C++20.
    connect(item, &QAction::triggered, this, [item = item, dock = dock] {
      // The dock, not the item, holds the truth. Qt has already flipped the item's check mark when
      // triggered arrives, so the handler switches the dock and then copies its state back. For a
      // closed dock isHidden() is true, setVisible(true) opens it and the item ends up checked.
      dock->setVisible(dock->isHidden());
      item->setChecked(!dock->isHidden());
    });
    // Covers the routes that bypass the menu, such as the dock's own close button. isHidden() is
    // used rather than isVisible() because it reports only an explicit hide: the item stays
    // checked when the panel is out of sight just because the main window is.
    connect(dock, &QDockWidget::visibilityChanged, this, [item = item, dock = dock] { item->setChecked(!dock->isHidden()); });
  }
  connect(TBXItemAdvancedSettings, &QAction::triggered, this, [this] { TBXItemAdvancedSettingsClick(); });
  connect(TBXItemAdv, &QAction::triggered, this, [this] { MAJ(); });
  connect(BitBtnShowAssem, &QToolButton::clicked, this, [this] { BitBtnShowAssemClick(); });
  // valueChanged is also emitted when code moves the slider, so setting it back to 50 redraws the
  // views without a separate call.
  connect(TrackBarScaleHoriz, &QSlider::valueChanged, this, [this] { DessinerVuesPinces(); });
  // The redraw reads the slider itself, while v serves only the tooltip: position 12 shows "x12".
  connect(TrackBarScalePince, &QSlider::valueChanged, this, [this](int v) {
    DessinerVuesPinces();
    TrackBarScalePince->setToolTip(QString("x%1").arg(v));
  });
  connect(TrackBarScaleVerticalBroadseam, &QSlider::valueChanged, this, [this](int v) {
    DessinerVuesPinces();
    TrackBarScaleVerticalBroadseam->setToolTip(QString("x%1").arg(v));
  });

  // Key preview, the panel resizes and the editors' clicks.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // Only widgets that exist at this point receive the filter, so a control created later has to
  // install it itself. Qt keeps a single entry per filter object, and installing the same one
  // again on a widget does not make it run twice for one event.
  for (QWidget* w : FormAdvancedSettings->findChildren<QWidget*>()) w->installEventFilter(this);
}

// Builds the tool window as four stacked group boxes and connects its controls. The drawing
// methods read these check boxes, combo boxes and radio buttons directly, without an intermediate
// settings object. They must therefore exist before the first drawing, even if the window is never
// opened.
void TFormVoileAPlat::creerOutilsAvances() {
  // Qt::Tool makes this a separate window that stays above its parent, while the form still owns
  // it. A new top-level widget is invisible until it is shown, and nothing here shows it.
  FormAdvancedSettings = new QWidget(this, Qt::Tool);
  FormAdvancedSettings->setObjectName("FormAdvancedSettings");
  FormAdvancedSettings->setWindowTitle("Advanced settings");
  auto* l = new QVBoxLayout(FormAdvancedSettings);
  l->setContentsMargins(0, 0, 0, 0);

  GroupBoxGeneral = new QGroupBox("General settings", FormAdvancedSettings);
  auto* lg = new QVBoxLayout(GroupBoxGeneral);
  CheckBoxUseSkeletonColor = option(GroupBoxGeneral, "CheckBoxUseSkeletonColor",
                                    "Use skeleton color if multiple vizad displayed");
  CheckBoxDisplayValuesInAllUnits = option(GroupBoxGeneral, "CheckBoxDisplayValuesInAllUnits",
                                           "Display values in all units");
  lg->addWidget(CheckBoxUseSkeletonColor);
  lg->addWidget(CheckBoxDisplayValuesInAllUnits);
  l->addWidget(GroupBoxGeneral);

  GroupBoxBroadseams = new QGroupBox("Broadseams view settings", FormAdvancedSettings);
  auto* lb = new QVBoxLayout(GroupBoxBroadseams);
  CheckBoxDisplaySelectedBroadseamLengths = option(GroupBoxBroadseams, "CheckBoxDisplaySelectedBroadseamLengths",
                                                   "Display selected broadseam lengths");
  lb->addWidget(CheckBoxDisplaySelectedBroadseamLengths);
  // This frame has no layout: its two children are positioned by hand and both start at its top
  // left corner, with the label hidden. That is why the group box is given its size by adjustSize,
  // and why the frame's minimum height is set explicitly.
  auto* cadre = new QWidget(GroupBoxBroadseams);
  TBXAlignmentPanelSelectedBroadseamParams = new QGroupBox("Selected broadseam details / displayed values", cadre);
  TBXAlignmentPanelSelectedBroadseamParams->setObjectName("TBXAlignmentPanelSelectedBroadseamParams");
  auto* lsel = new QHBoxLayout(TBXAlignmentPanelSelectedBroadseamParams);
  RadioOneBroadseamMax = new QRadioButton("Max", TBXAlignmentPanelSelectedBroadseamParams);
  RadioOneBroadseamMidQuarter = new QRadioButton("Mid, quarter", TBXAlignmentPanelSelectedBroadseamParams);
  RadioOneBroadseamDeciles = new QRadioButton("10/20/40/60/80/90", TBXAlignmentPanelSelectedBroadseamParams);
  lsel->addWidget(RadioOneBroadseamMax);
  lsel->addWidget(RadioOneBroadseamMidQuarter);
  lsel->addWidget(RadioOneBroadseamDeciles);
  TBXAlignmentPanelSelectedBroadseamParams->adjustSize();
  TBXAlignmentPanelSelectedBroadseamChordLengths = new QLabel("Selected broadseam detail", cadre);
  TBXAlignmentPanelSelectedBroadseamChordLengths->setObjectName("TBXAlignmentPanelSelectedBroadseamChordLengths");
  TBXAlignmentPanelSelectedBroadseamChordLengths->hide();
  // Without a layout the frame reports no useful size of its own, and the surrounding box could
  // collapse it. The height comes from the group's hint plus 30 pixels: a hint of 50 gives at
  // least 80.
  cadre->setMinimumHeight(TBXAlignmentPanelSelectedBroadseamParams->sizeHint().height() + 30);
  lb->addWidget(cadre);
  l->addWidget(GroupBoxBroadseams);

  GroupBoxDetails = new QGroupBox("Details view settings", FormAdvancedSettings);
  auto* ld = new QVBoxLayout(GroupBoxDetails);
  // Matches the details view, which looks at these three boxes only in its "all units" branch.
  // Otherwise it shows a single value, chosen by the unit radio buttons.
  const char* kIndiceToutesUnites = "Only used if \"Display values in all units\" is checked";
  CheckBoxDetailsInPercentage = option(GroupBoxDetails, "CheckBoxDetailsInPercentage", "Display values in %");
  CheckBoxDetailsInPercentageOfMid = option(GroupBoxDetails, "CheckBoxDetailsInPercentageOfMid",
                                            "Display inter. values in % of the mid value");
  CheckBoxDetailsInMM = option(GroupBoxDetails, "CheckBoxDetailsInMM", "Display values in mm");
  for (QCheckBox* c : {CheckBoxDetailsInPercentage, CheckBoxDetailsInPercentageOfMid, CheckBoxDetailsInMM})
    c->setToolTip(kIndiceToutesUnites);
  CheckBoxDetailsSums = option(GroupBoxDetails, "CheckBoxDetailsSums", "Display sums");
  CheckBoxDetailsShowVerticals = option(GroupBoxDetails, "CheckBoxDetailsShowVerticals", "Show verticals in details view");
  // Serves the details view only. The similarly named combo box in the "Luff/Leech/Miter view"
  // group is a separate setting, so changing one leaves the other alone.
  ComboBoxDetailsIntermediateValuesPercentCalculationMethod =
      choix(GroupBoxDetails, "ComboBoxDetailsIntermediateValuesPercentCalculationMethod", "maximum value",
            "value at 50%");
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBoxDetailsInPercentage, CheckBoxDetailsInPercentageOfMid,
                                                    CheckBoxDetailsInMM, CheckBoxDetailsSums,
                                                    CheckBoxDetailsShowVerticals,
                                                    ComboBoxDetailsIntermediateValuesPercentCalculationMethod})
    ld->addWidget(w);
  l->addWidget(GroupBoxDetails);

  GroupBoxLuffLeech = new QGroupBox("Luff/Leech/Miter view", FormAdvancedSettings);
  auto* lm = new QGridLayout(GroupBoxLuffLeech);
  ComboBoxIntermediateValuesPercentCalculationMethod =
      choix(GroupBoxLuffLeech, "ComboBoxIntermediateValuesPercentCalculationMethod", "maximum value", "value at 50%");
  ComboBoxMiterCalculationFootRoach = choix(GroupBoxLuffLeech, "ComboBoxMiterCalculationFootRoach", "excluded", "included");
  ComboBoxMiterCalculationMethod =
      choix(GroupBoxLuffLeech, "ComboBoxMiterCalculationMethod", "sum of curves", "average of curves");
  lm->addWidget(new QLabel("Inter. values in % of the", GroupBoxLuffLeech), 0, 0);
  // Spans two columns so that the combo boxes line up with the pairs of "Virtual" and "Real" check
  // boxes in the rows below.
  lm->addWidget(ComboBoxIntermediateValuesPercentCalculationMethod, 0, 1, 1, 2);
  lm->addWidget(new QLabel("Miter calculation: Foot roach is", GroupBoxLuffLeech), 1, 0);
  lm->addWidget(ComboBoxMiterCalculationFootRoach, 1, 1, 1, 2);
  lm->addWidget(new QLabel("Miter is", GroupBoxLuffLeech), 2, 0);
  lm->addWidget(ComboBoxMiterCalculationMethod, 2, 1, 1, 2);
  // The captions "Virtual" and "Real" appear twice in this group. Only the row label, the member
  // and the object name tell the display option from the calculation option.
  CheckBoxShowSmoothVirtual = option(GroupBoxLuffLeech, "CheckBoxShowSmoothVirtual", "Virtual");
  CheckBoxShowSmoothReal = option(GroupBoxLuffLeech, "CheckBoxShowSmoothReal", "Real");
  lm->addWidget(new QLabel("Show smoothed curves for layout", GroupBoxLuffLeech), 3, 0);
  lm->addWidget(CheckBoxShowSmoothVirtual, 3, 1);
  lm->addWidget(CheckBoxShowSmoothReal, 3, 2);
  CheckBoxSmoothCalcVirtual = option(GroupBoxLuffLeech, "CheckBoxSmoothCalcVirtual", "Virtual");
  CheckBoxSmoothCalcReal = option(GroupBoxLuffLeech, "CheckBoxSmoothCalcReal", "Real");
  lm->addWidget(new QLabel("Calc. mid/max on smoothed curves", GroupBoxLuffLeech), 4, 0);
  lm->addWidget(CheckBoxSmoothCalcVirtual, 4, 1);
  lm->addWidget(CheckBoxSmoothCalcReal, 4, 2);
  CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam =
      option(GroupBoxLuffLeech, "CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam",
             "Inter. values at each seam position for real layout");
  lm->addWidget(CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam, 5, 0, 1, 3);
  l->addWidget(GroupBoxLuffLeech);

  // These boxes share one handler that takes no argument, so it cannot tell which of them was
  // clicked. A box that needs its own treatment is connected separately, as the two below are.
  for (QCheckBox* c : {CheckBoxUseSkeletonColor, CheckBoxDisplayValuesInAllUnits, CheckBoxDetailsShowVerticals,
                       CheckBoxDetailsSums, CheckBoxDetailsInMM, CheckBoxDetailsInPercentage,
                       CheckBoxDetailsInPercentageOfMid, CheckBoxShowSmoothVirtual, CheckBoxShowSmoothReal,
                       CheckBoxSmoothCalcVirtual, CheckBoxSmoothCalcReal})
    connect(c, &QCheckBox::clicked, this, [this] { OptionMAJClick(); });
  connect(CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam, &QCheckBox::clicked, this,
          [this] { CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeamClick(); });
  connect(CheckBoxDisplaySelectedBroadseamLengths, &QCheckBox::clicked, this,
          [this] { CheckBoxDisplaySelectedBroadseamLengthsClick(); });
  // currentIndexChanged also fires when code selects an item, so loading stored choices runs
  // ComboBoxAdvancedChange as well. Filling the lists does not, because choix adds the items
  // before this connection exists.
  for (QComboBox* c : {ComboBoxIntermediateValuesPercentCalculationMethod,
                       ComboBoxDetailsIntermediateValuesPercentCalculationMethod, ComboBoxMiterCalculationFootRoach,
                       ComboBoxMiterCalculationMethod})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { ComboBoxAdvancedChange(); });
  for (QRadioButton* r : {RadioOneBroadseamMax, RadioOneBroadseamMidQuarter, RadioOneBroadseamDeciles})
    connect(r, &QRadioButton::clicked, this, [this] {
      // None of the three buttons is checked at creation. A choice only changes what is drawn, so
      // it goes straight to the redraw, and only once the interface is marked as connected.
      if (f_interfaceConnected) DessinerVuesPinces();
    });
}
