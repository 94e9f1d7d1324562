/*
 * Builds and runs the 3D view window: the viewer control, its status bar, option menus, quick
 * bars, warnings and saved settings. The constructor makes the lists and widgets, wires them, then
 * lets FormCreate apply the settings; FormDestroy writes them back once. A new scene is asked for
 * through ReconstruireScene, which builds it now or, during a capture or a suspension, leaves a
 * flag that a later step picks up. t_rafraichissementDiffere ties such a suspension to a scope.
 * Positions are worked out by hand in PlacerControles and its helpers, from the size of the view.
 */
#include "view3d/UnitFormVisuSkeleton.h"

#include <QAction>
#include <QActionGroup>
#include <QByteArray>
#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/window_layouts.h"
#include "foundation/Unit_Logger.h"
#include "foundation/date_time.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "foundation/scalar_lists.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/screens.h"
#include "platform/window_message.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"
#include "platform/mouse3d.h"
#include "editor2d/window/etat_barres_outils.h"
#include "view3d/detacher_enfants.h"
#include "view3d/listes_visu.h"
#include "view3d/opengl_widget_host.h"
#include "view3d/submenu_entry_click.h"
#include "view3d/visionneuse3d.h"

namespace {

constexpr int32_t kHauteurBarreEtat = 20;
// A least width: LargeurPanneauOptions goes beyond it when the toolbar asks for more.
constexpr int32_t kLargeurPanneauOptions = 64;
constexpr int32_t kEcartAvertissements = 2;  // pixels under the quick bar and between warnings
constexpr const char* kNomFenetreVisu = "confFormVisuSkeleton";
// The numbers under which CurseurVisu hands out the two cross cursors.
constexpr int32_t kCurseurCroix = 1030, kCurseurCroixLarge = 1031;

// The saved placement when none is stored.
constexpr int32_t kGaucheDefaut = 40, kHautDefaut = 53, kTailleDefaut = 350;

// The static record is made at the first call and lives as long as the process, so settings
// written while there is no TrimoraSoftware are still there at the next call.
t_configRecord& configSecours() {
  static t_configRecord record;
  return record;
}

// Every menu of the tree, the view points' and configurations' too, which are filled later.
// A click on the entry of a checkable submenu ("Panels", "Yarns", "Tape layers spreading",
// a saved view point or configuration) switches or chooses it: a menu only opens a submenu
// on a click, so the command could not be reached otherwise. Hovering still opens it.
void brancherSousMenusCoches(QMenu& p_menu) {
  // Handles this menu, then goes down into each action that has a menu of its own; plain entries
  // end the descent.
  DeclencherEntreesAuClic(p_menu, {.cochablesSeulement = true, .clavier = true});
  for (QAction* a : p_menu.actions())
    if (a->menu()) brancherSousMenusCoches(*a->menu());
}

}  // namespace

// Returns a reference, so what FormDestroy writes lands in the record itself. Which record that is
// depends on TrimoraSoftware at the moment of the call, which is why the methods ask again instead
// of keeping the reference.
t_configRecord& ConfigVisu3D() {
  return TrimoraSoftware ? TrimoraSoftware->Config() : configSecours();
}

// ---------------------------------------------------------------------------------------
// Construction

TFormVisuSkeleton::TFormVisuSkeleton(bool p_hoteOpenGL, QWidget* p_parent)
    : QMainWindow(p_parent), f_visionneuse(std::make_unique<TVisionneuse3D>()) {
  setObjectName("FormVisuSkeleton");
  setWindowTitle("Trimora - 3D View");
  setMaximumSize(kTailleMaxFenetreVisu, kTailleMaxFenetreVisu);
  // The saved lists are made before the controls: the menu handlers and FormCreate use them
  // without a null test.
  f_listeViewPoints = std::make_unique<t_listeVisuViewPoint>();
  f_listeConfigsVisu = std::make_unique<t_listeConfigVisu>();
  f_pointsMesure1 = std::make_unique<t_polygone_3d>();
  f_pointsMesure2 = std::make_unique<t_polygone_3d>();
  f_polylignesMesure = std::make_unique<t_liste_polygone_3d>();
  f_etatsMRules = std::make_unique<t_liste_indice>();

  creerControles();
  creerPanneauxMRulesEtCheck();
  creerMenuOptions();
  initialiserVisionneuse();
  cocherDesign();
  masquerDesign();
  brancherSwitches();
  brancherParametresSection();
  // Without a host the pointer stays null and PlacerControles sizes the viewer directly. The host
  // has to exist before FormCreate, which gives it its cursor and its geometry.
  if (p_hoteOpenGL) HoteVisionneuse = new TOpenGLWidgetHost(*f_visionneuse, PanelGesture);
  FormCreate();
}

TFormVisuSkeleton::~TFormVisuSkeleton() {
  // An exception leaving a destructor would end the program, so a failed save is logged and the
  // teardown goes on. If FormDestroy has already run, its f_fermee test makes this call do
  // nothing.
  try {
    FormDestroy();
  } catch (...) {
    LogToAttachedAppenders(ERROR_LEVEL, "FormVisuSkeleton", "Writing the 3D view settings failed");
  }
  DetacherEnfantsFenetre(*this, {f_filtreMRules, f_filtreGestes, f_filtreSeuilControle});
  // The GL widget refers to the control: it goes first.
  delete HoteVisionneuse;
  // Deleting a child widget takes it off its parent's list, so Qt does not delete it a second
  // time. The null pointer serves the tests made elsewhere on HoteVisionneuse.
  HoteVisionneuse = nullptr;
}

void TFormVisuSkeleton::creerControles() {
  // The widgets, menus and timers made in this method get a parent that owns them; the members are
  // plain pointers to them and need no delete. Places are given later, by PlacerControles.
  QWidget* centre = new QWidget(this);
  setCentralWidget(centre);
  PanelGesture = new QWidget(centre);
  PanelGesture->setObjectName("PanelGesture");

  TBXAlignmentPanelPanRotate = new QWidget(centre);
  ImageRotate = new QLabel(TBXAlignmentPanelPanRotate);
  ImagePan = new QLabel(TBXAlignmentPanelPanRotate);

  StatusBarVisuSkeleton = new QStatusBar(this);
  StatusBarVisuSkeleton->setObjectName("StatusBarVisuSkeleton");
  StatusBarVisuSkeleton->setFixedHeight(kHauteurBarreEtat);
  StatusBarVisuSkeleton->setSizeGripEnabled(false);
  // One width for each panel of the bar: the loop uses the same index for both arrays, so another
  // panel needs another width here.
  const int largeurs[3] = {30, 40, 50};
  for (size_t i = 0; i < PanneauxStatusBar.size(); ++i) {
    PanneauxStatusBar[i] = new QLabel(StatusBarVisuSkeleton);
    const bool dernier = i + 1 == PanneauxStatusBar.size();
    // The last panel (the point and the elements under the mouse) runs to the bar's end.
    if (dernier)
      PanneauxStatusBar[i]->setMinimumWidth(largeurs[i]);
    else
      PanneauxStatusBar[i]->setFixedWidth(largeurs[i]);
    StatusBarVisuSkeleton->addWidget(PanneauxStatusBar[i], /*stretch=*/dernier ? 1 : 0);
  }
  setStatusBar(StatusBarVisuSkeleton);

  TBXAlignmentPanelOptions = new QWidget(centre);
  TBXToolbarOptions = new QToolBar(TBXAlignmentPanelOptions);
  TBXToolbarOptions->setObjectName("TBXToolbarOptions");

  TBXAlignmentPanelQuickBar = new QWidget(centre);
  TBXToolbarQuick = new QToolBar(TBXAlignmentPanelQuickBar);
  TBXToolbarQuick->setObjectName("TBXToolbarQuick");
  TBXToolbarQuickCam = new QToolBar(TBXAlignmentPanelQuickBar);
  TBXToolbarQuickCam->setObjectName("TBXToolbarQuickCam");
  EspaceQuickCam1 = new QWidget(TBXToolbarQuickCam);
  EspaceQuickCam2 = new QWidget(TBXToolbarQuickCam);
  // Starts hidden together with its two spacers. MajQuickCam shows the three when the scene has a
  // camera, and takes the state of this bar as the state of all three.
  TBXToolbarQuickCam->hide();
  EspaceQuickCam1->hide();
  EspaceQuickCam2->hide();

  TBXAlignmentPanelMRules = new QWidget(centre);
  TBXLabelMRules = new QLabel("M. Rules:", TBXAlignmentPanelMRules);
  ListBoxGaugeVS = new QListWidget(TBXAlignmentPanelMRules);
  TBXAlignmentPanelMRules->hide();

  PanelCheckPanels = new QWidget(centre);
  new QLabel("Panel check:", PanelCheckPanels);
  PanelCheckPanels->resize(220, 60);
  PanelCheckPanels->hide();

  PanelViewPointCoordinates = new QWidget(centre);
  LabelViewPointCoordinates = new QLabel(PanelViewPointCoordinates);
  PanelViewPointCoordinates->resize(200, 18);
  PanelViewPointCoordinates->hide();

  TBXAlignmentPanelZoom = new QWidget(centre);
  ImageZoom = new QLabel(TBXAlignmentPanelZoom);
  TBXAlignmentPanelZoom->hide();

  // Common builder of the message panels. They start hidden, and the label takes the panel's name
  // plus "Label", so it can be found by name: PanelDebugMessage holds PanelDebugMessageLabel.
  auto panneau = [centre](const char* p_nom, const char* p_texte, int p_largeur, int p_hauteur) {
    QWidget* w = new QWidget(centre);
    w->setObjectName(p_nom);
    QLabel* l = new QLabel(p_texte, w);
    l->setObjectName(QString(p_nom) + "Label");
    w->resize(p_largeur, p_hauteur);
    w->hide();
    return w;
  };
  PanelWarningYarnScriptHidden =
      panneau("PanelWarningYarnScriptHidden", "Warning, some yarn scripts are not displayed", 320, 24);
  PanelWarningSailEdgeMeasurements =
      panneau("PanelWarningSailEdgeMeasurements", "Sail measurements have changed", 320, 30);
  BoutonConfirmerMesures = new QPushButton("OK", PanelWarningSailEdgeMeasurements);
  BoutonReajusterMesures = new QPushButton("Readjust", PanelWarningSailEdgeMeasurements);
  // The callback is tested at the click, not at the connection, so it may be set after the window
  // is built, or left empty.
  QObject::connect(BoutonConfirmerMesures, &QPushButton::clicked, this, [this] {
    if (f_OnConfirmerMesures) f_OnConfirmerMesures(BoutonConfirmerMesures);
  });
  QObject::connect(BoutonReajusterMesures, &QPushButton::clicked, this, [this] {
    if (f_OnReajusterMesures) f_OnReajusterMesures(BoutonReajusterMesures);
  });
  PanelWarningActiveSailIsNotVisible =
      panneau("PanelWarningActiveSailIsNotVisible", "Warning, the active sail is hidden!", 260, 24);
  TBXAlignmentPanelMRulesFileNotFound =
      panneau("TBXAlignmentPanelMRulesFileNotFound", "Measurement rules file(s) not found:", 320, 40);
  LabelMRulesFileNotFound = new QLabel(TBXAlignmentPanelMRulesFileNotFound);
  PanelDebugMessage = panneau("PanelDebugMessage", "", 320, 40);
  PanelConfirmationLoadBackground =
      panneau("PanelConfirmationLoadBackground", "Background picture loaded!", 260, 30);
  BoutonAnnulerFond = new QPushButton("Cancel", PanelConfirmationLoadBackground);
  QObject::connect(BoutonAnnulerFond, &QPushButton::clicked, this, [this] { AnnulerImageFond(); });
  PanelQFSI = panneau("PanelQFSI", "", 320, 20);
  TBXAlignmentPanelLogo = new QWidget(centre);
  ImageLogo = new QLabel(TBXAlignmentPanelLogo);
  TBXAlignmentPanelLogo->hide();

  TBXPopupMenuAmbiguite = new QMenu(this);
  TBXPopupMenuMRules = new QMenu(this);
  PopupMenuOptions = new QMenu(this);
  PopupMenuOptions->addAction("Color");

  // Makes the timer in the member passed by reference and ties its timeout to a method of the
  // form. Setting the interval does not start it; once started, it fires a single time and has to
  // be started again for the next use.
  auto minuterie = [this](QTimer*& pv_timer, const char* p_nom, int p_ms, void (TFormVisuSkeleton::*p_handler)()) {
    pv_timer = new QTimer(this);
    pv_timer->setObjectName(p_nom);
    pv_timer->setInterval(p_ms);
    pv_timer->setSingleShot(true);
    QObject::connect(pv_timer, &QTimer::timeout, this, [this, p_handler] { (this->*p_handler)(); });
  };
  minuterie(TimerToolTipGauge, "TimerToolTipGauge", 100, &TFormVisuSkeleton::TimerToolTipGaugeTimer);
  minuterie(TimerMRulesFileNotFound, "TimerMRulesFileNotFound", 5000,
            &TFormVisuSkeleton::TimerMRulesFileNotFoundTimer);
  minuterie(TimerDebugMessage, "TimerDebugMessage", 10000, &TFormVisuSkeleton::TimerDebugMessageTimer);
  minuterie(TimerConfirmationLoadBackground, "TimerConfirmationLoadBackground", 5000,
            &TFormVisuSkeleton::TimerConfirmationLoadBackgroundTimer);
}

// The object name is more than a label: brancherParametresSection looks entries up by it. The menu
// owns the action.
QAction* TFormVisuSkeleton::item(QMenu* p_menu, const char* p_nom, const char* p_caption, bool p_coche) {
  QAction* a = p_menu->addAction(QString::fromUtf8(p_caption));
  a->setObjectName(p_nom);
  a->setCheckable(p_coche);
  return a;
}

// Gives the same name to the menu and to its action, since the action is what toolbars and switch
// lists hold. Without a parent menu the window becomes the owner.
QMenu* TFormVisuSkeleton::sousMenu(QMenu* p_parent, const char* p_nom, const char* p_caption) {
  QMenu* m = p_parent ? p_parent->addMenu(QString::fromUtf8(p_caption)) : new QMenu(QString::fromUtf8(p_caption), this);
  m->setObjectName(p_nom);
  m->menuAction()->setObjectName(p_nom);
  return m;
}

void TFormVisuSkeleton::creerMenuOptions() {
  // The tree is built first, then the toolbars that share its actions, then the connections; each
  // step uses members filled by the one before.
  constexpr bool coche = true;
  QMenu* o = TBXSubmenuOptions = sousMenu(nullptr, "TBXSubmenuOptions", "   Options");
  TBXToolbarOptions->addAction(o->menuAction());
  // A click anywhere on the button opens the menu: the split form's arrow falls outside the
  // narrow panel, and the button's own part would trigger the menu's action to no effect.
  if (auto* bouton = qobject_cast<QToolButton*>(TBXToolbarOptions->widgetForAction(o->menuAction()))) {
    bouton->setObjectName("TBXButtonOptions");
    bouton->setPopupMode(QToolButton::InstantPopup);
  }

  QMenu* vp = TBXSubmenuViewPoint = sousMenu(o, "TBXSubmenuViewPoint", "View point and target");
  TBXItemSideView = item(vp, "TBXItemSideView", "Side view");
  TBXItemLeech = item(vp, "TBXItemLeech", "Leech");
  TBXItemLuff = item(vp, "TBXItemLuff", "Luff");
  TBXItemBottom = item(vp, "TBXItemBottom", "Bottom");
  TBXItemTop = item(vp, "TBXItemTop", "Top");
  vp->addSeparator();
  QMenu* co = TBXSubmenuCoordinates = sousMenu(vp, "TBXSubmenuCoordinates", "Coordinates");
  TBXItemCoordEye = item(co, "TBXItemCoordEye", "Eye: ");
  TBXItemCoordTarget = item(co, "TBXItemCoordTarget", "Target: ");
  TBXItemCoordUp = item(co, "TBXItemCoordUp", "Up dir.: ");
  TBXItemCoordAngle = item(co, "TBXItemCoordAngle", "Camera angle: ");
  TBXItemCoordOrthoWidth = item(co, "TBXItemCoordOrthoWidth", "Orthographic field of view width: ");
  co->addSeparator();
  TBXItemShowCoordinatesPanel = item(co, "TBXItemShowCoordinatesPanel", "Show coordinates panel", coche);
  TBXSubmenuSelectCamera = sousMenu(vp, "TBXSubmenuSelectCamera", "Select camera");
  TBXItemSaveViewPoint = item(vp, "TBXItemSaveViewPoint", "Save view point");
  TBXSubmenuViewPoints = sousMenu(vp, "TBXSubmenuViewPoints", "View points");
  TBXSubmenuOptionsViewPoint = sousMenu(TBXSubmenuViewPoints, "TBXSubmenuOptionsViewPoint", "--options views invisible");
  // Hides the entry that leads to this submenu in the list of view points. Its Delete and Rename
  // commands work on f_indiceViewPointMenu, not on a view point of their own.
  TBXSubmenuOptionsViewPoint->menuAction()->setVisible(false);
  QAction* supprimerVP = item(TBXSubmenuOptionsViewPoint, "TBXItemDeleteViewPoint", "Delete");
  QAction* renommerVP = item(TBXSubmenuOptionsViewPoint, "TBXItemRenameViewPoint", "Rename");
  QMenu* vm = TBXSubmenuViewMode = sousMenu(vp, "TBXSubmenuViewMode", "View mode");
  TBXItemMoveEye = item(vm, "TBXItemMoveEye", "Move eye around target", coche);
  TBXItemRotateView = item(vm, "TBXItemRotateView", "Rotate view (fixed eye position)", coche);
  // A QActionGroup is exclusive by default: checking one mode unchecks the other. The projection
  // and yarn groups below rely on the same rule.
  f_groupeViewMode = new QActionGroup(this);
  f_groupeViewMode->addAction(TBXItemMoveEye);
  f_groupeViewMode->addAction(TBXItemRotateView);
  QMenu* wr = TBXSubmenuWindowRatio = sousMenu(vp, "TBXSubmenuWindowRatio", "Window ratio");
  TBXItemRatio43 = item(wr, "TBXItemRatio43", "4/3");
  TBXItemRatioCustom = item(wr, "TBXItemRatioCustom", "Custom");
  TBXItemRatioBitmap = item(wr, "TBXItemRatioBitmap", "Background bitmap ratio");
  TBXItemSetWidthHeight = item(wr, "TBXItemSetWidthHeight", "Set width && height");

  QMenu* pr = TBXSubmenuProjection = sousMenu(o, "TBXSubmenuProjection", "Projection");
  TBXItemPerspective = item(pr, "TBXItemPerspective", "Perspective", coche);
  TBXItemOrthographic = item(pr, "TBXItemOrthographic", "Orthographic", coche);
  f_groupeProjection = new QActionGroup(this);
  f_groupeProjection->addAction(TBXItemPerspective);
  f_groupeProjection->addAction(TBXItemOrthographic);

  QMenu* d = TBXSubmenuDrawingOptions = sousMenu(o, "TBXSubmenuDrawingOptions", "Drawing options");
  TBXItemVolume = item(d, "TBXItemVolume", "Volume", coche);
  TBXItem3DOutline = item(d, "TBXItem3DOutline", "3D Outline", coche);
  TBXItemMailles = item(d, "TBXItemMailles", "Meshes", coche);
  TBXItemNet = item(d, "TBXItemNet", "Net", coche);
  TBXItemTransparency = item(d, "TBXItemTransparency", "Transparency", coche);
  TBXItemDepthTest = item(d, "TBXItemDepthTest", "Depth test", coche);
  TBXItemAdaptativeDT = item(d, "TBXItemAdaptativeDT", "Adaptative D.T.", coche);
  TBXItemDrawTwice = item(d, "TBXItemDrawTwice", "Draw twice", coche);
  TBXItemRigOrder = item(d, "TBXItemRigOrder", "Rig order", coche);
  TBXItemNodesIDs = item(d, "TBXItemNodesIDs", "Nodes IDs", coche);
  TBXItemFacesIDs = item(d, "TBXItemFacesIDs", "Faces IDs", coche);
  TBXItemColorMaterial = item(d, "TBXItemColorMaterial", "Color Material", coche);
  TBXItemProjectOnMould = item(d, "TBXItemProjectOnMould", "Project on mould", coche);
  TBXItemNormales = item(d, "TBXItemNormales", "Normales", coche);
  TBXItemSailAsImage = item(d, "TBXItemSailAsImage", "Sail as a image", coche);

  QMenu* li = TBXSubmenuLighting = sousMenu(o, "TBXSubmenuLighting", "Lighting");
  TBXItemPhong = item(li, "TBXItemPhong", "Phong", coche);
  TBXItemBlinnPhong = item(li, "TBXItemBlinnPhong", "Blinn-Phong", coche);

  QMenu* c = TBXSubmenuControls = sousMenu(o, "TBXSubmenuControls", "Controls");
  TBXItemTrihedron = item(c, "TBXItemTrihedron", "Trihedron", coche);
  TBXItemAxis = item(c, "TBXItemAxis", "Axis", coche);
  TBXItemRefPlan = item(c, "TBXItemRefPlan", "Ref. Plan", coche);
  TBXItemRefScale = item(c, "TBXItemRefScale", "Ref. Scale", coche);
  TBXItemZoomPanel = item(c, "TBXItemZoomPanel", "Zoom panel", coche);

  QMenu* v = TBXSubmenuVizad = sousMenu(o, "TBXSubmenuVizad", "Vizad elements");
  TBXItemChords = item(v, "TBXItemChords", "Chords", coche);
  TBXItemSkeleton = item(v, "TBXItemSkeleton", "Skeleton", coche);
  TBXItemOutline = item(v, "TBXItemOutline", "Outline", coche);
  TBXItemMould = item(v, "TBXItemMould", "Mould", coche);
  TBXItemMouldPanels = item(v, "TBXItemMouldPanels", "Mould-panels", coche);
  TBXItemBattens = item(v, "TBXItemBattens", "Battens", coche);
  TBXItemSeams = item(v, "TBXItemSeams", "Seams", coche);
  TBXItemPanels = item(v, "TBXItemPanels", "Panels", coche);
  TBXSubmenuPanels = sousMenu(v, "TBXSubmenuPanels", "Panels");
  // The entry that opens this submenu is also a switch, so its check sits on menuAction().
  // brancherSousMenusCoches, called at the end, makes a click on it count.
  TBXSubmenuPanels->menuAction()->setCheckable(true);
  TBXItemWithOutlines = item(TBXSubmenuPanels, "TBXItemWithOutlines", "With outlines", coche);
  TBXItemPatches = item(v, "TBXItemPatches", "Patches", coche);
  TBXSubmenuYarns = sousMenu(v, "TBXSubmenuYarns", "Yarns");
  TBXSubmenuYarns->menuAction()->setCheckable(true);
  TBXItemDisplayHideScripts = item(TBXSubmenuYarns, "TBXItemDisplayHideScripts", "Display / hide scripts");
  TBXSubmenuYarns->addSeparator();
  TBXItemDisplayYarnPasses = item(TBXSubmenuYarns, "TBXItemDisplayYarnPasses", "Display yarn passes", coche);
  TBXItemDisplayYarns = item(TBXSubmenuYarns, "TBXItemDisplayYarns", "Display yarns", coche);
  f_groupeYarns = new QActionGroup(this);
  f_groupeYarns->addAction(TBXItemDisplayYarnPasses);
  f_groupeYarns->addAction(TBXItemDisplayYarns);
  TBXSubmenuYarns->addSeparator();
  TBXItemDrawAllBlack = item(TBXSubmenuYarns, "TBXItemDrawAllBlack", "Draw all black", coche);
  TBXSubmenuTapeSpreading = sousMenu(TBXSubmenuYarns, "TBXSubmenuTapeSpreading", "Tape layers spreading");
  TBXSubmenuTapeSpreading->menuAction()->setCheckable(true);
  TBXItemTapeSpreadingParam =
      item(TBXSubmenuTapeSpreading, "TBXItemTapeSpreadingParam", "Tape layers spreading param");
  TBXItemYarns = item(v, "TBXItemYarns", "Yarns", coche);
  TBXItemDetails = item(v, "TBXItemDetails", "Details", coche);
  TBXItemMast = item(v, "TBXItemMast", "Mast", coche);
  TBXItemSocket = item(v, "TBXItemSocket", "Socket", coche);
  TBXItemCamLine = item(v, "TBXItemCamLine", "Cam line", coche);
  TBXItemMiscControls = item(v, "TBXItemMiscControls", "Misc. controls", coche);

  QMenu* mc = TBXSubmenuMouldControl = sousMenu(o, "TBXSubmenuMouldControl", "Mould control");
  // Builds a checkable submenu with one entry, named after it plus "Parameters".
  // brancherParametresSection searches for exactly that name and skips a menu where it is not
  // found, so a change of suffix here would disconnect the entry without any message.
  auto controleMoule = [&](const char* p_nom, const char* p_caption) {
    QMenu* m = sousMenu(mc, p_nom, p_caption);
    m->menuAction()->setCheckable(true);
    item(m, (std::string(p_nom) + "Parameters").c_str(), "Parameters");
    return m;
  };
  TBXSubmenuVerticals = controleMoule("TBXSubmenuVerticals", "Verticals");
  TBXSubmenuSections = controleMoule("TBXSubmenuSections", "Sections");
  TBXSubmenuCurvaturesPolars = controleMoule("TBXSubmenuCurvaturesPolars", "Curvatures");
  TBXSubmenuCurvaturesColours = controleMoule("TBXSubmenuCurvaturesColours", "Curvatures");

  TBXSubmenuPanelControl = sousMenu(o, "TBXSubmenuPanelControl", "Panel control");
  TBXItemPanelCheck = item(TBXSubmenuPanelControl, "TBXItemPanelCheck", "Panel check", coche);

  o->addSeparator();
  TBXItemAllVizad = item(o, "TBXItemAllVizad", "All vizad", coche);
  TBXItemBoatMast = item(o, "TBXItemBoatMast", "Boat/Mast..", coche);
  o->addSeparator();
  TBXItemSaveConfig = item(o, "TBXItemSaveConfig", "Save config");
  TBXSubmenuConfigurations = sousMenu(o, "TBXSubmenuConfigurations", "Configurations");
  TBXSubmenuOptionsConfig = sousMenu(TBXSubmenuConfigurations, "TBXSubmenuOptionsConfig", "--options config invisible");
  // Same arrangement as for the view points: a hidden entry, with commands that act on the
  // configuration at f_indiceConfigMenu.
  TBXSubmenuOptionsConfig->menuAction()->setVisible(false);
  QAction* sauverConfig = item(TBXSubmenuOptionsConfig, "TBXItemSaveConfigEntry", "Save");
  QAction* supprimerConfig = item(TBXSubmenuOptionsConfig, "TBXItemDeleteConfig", "Delete");
  QAction* renommerConfig = item(TBXSubmenuOptionsConfig, "TBXItemRenameConfig", "Rename");
  TBXItemQuickConfigMenu = item(o, "TBXItemQuickConfigMenu", "Quick config menu", coche);
  TBXItemMRules = item(o, "TBXItemMRules", "M.Rules", coche);
  TBXItemMRules->setToolTip("(slow down calculations)");
  TBXItemMRules->setStatusTip("(slow down calculations)");
  TBXSeparatorDebug = o->addSeparator();
  TBXItemDebugOpenGL = item(o, "TBXItemDebugOpenGL", "Debug OpenGL", coche);

  // The quick bar takes the submenu's own action, not a copy, so the options menu and the bar open
  // one and the same menu.
  TBXToolbarQuick->addAction(TBXSubmenuConfigurations->menuAction());
  TBXToolbarQuickCam->addWidget(EspaceQuickCam1);
  TBXToolbarQuickCam->addAction(TBXSubmenuSelectCamera->menuAction());
  TBXToolbarQuickCam->addWidget(EspaceQuickCam2);
  // Their buttons stand for the menus: a click anywhere opens them, as on the options button
  // (the menu's own action does nothing).
  for (QAction* a : {TBXSubmenuConfigurations->menuAction(), TBXSubmenuSelectCamera->menuAction()})
    for (QToolBar* barre : {TBXToolbarQuick, TBXToolbarQuickCam})
      if (auto* bouton = qobject_cast<QToolButton*>(barre->widgetForAction(a)))
        bouton->setPopupMode(QToolButton::InstantPopup);

  // The floating "Shortcuts" window: one toolbar per submenu; its layout is what the
  // settings store keeps.
  TBXToolWindowShortcut = new QWidget(this, Qt::Tool);
  TBXToolWindowShortcut->setWindowTitle("Shortcuts");
  TBXToolWindowShortcut->hide();
  // Must have as many entries as ToolbarsShortcut, which the loop fills with the same index.
  const std::array<QMenu*, 7> raccourcis = {TBXSubmenuViewPoint, TBXSubmenuProjection, TBXSubmenuDrawingOptions,
                                            TBXSubmenuControls, TBXSubmenuVizad, TBXSubmenuMouldControl,
                                            TBXSubmenuPanelControl};
  for (size_t i = 0; i < raccourcis.size(); ++i) {
    QToolBar* barre = new QToolBar(raccourcis[i]->title(), this);
    // The names run from 1, by position in the array. QMainWindow matches toolbars to a saved
    // state by object name, so reordering the submenus would pass one bar's saved place to
    // another.
    barre->setObjectName(QString("TBXToolbarShortcut%1").arg(i + 1));
    // The bar shares the submenu's actions, so a check made in one shows in the other. It receives
    // the actions present at this moment; those added to the submenu later do not follow.
    barre->addActions(raccourcis[i]->actions());
    addToolBar(Qt::TopToolBarArea, barre);
    barre->hide();
    ToolbarsShortcut[i] = barre;
  }

  // The options of the saved view points and configurations.
  QObject::connect(supprimerVP, &QAction::triggered, this, [this] {
    f_listeViewPoints->supprimer_element(f_indiceViewPointMenu);
    RemplirMenuViewPoints();
  });
  QObject::connect(renommerVP, &QAction::triggered, this, [this] {
    // The index may be -1 or lie beyond a list that has shrunk, so it is tested before the entry
    // is read.
    if (f_indiceViewPointMenu < 0 || f_indiceViewPointMenu >= f_listeViewPoints->Count()) return;
    // Edits a copy and puts it back after the dialog is accepted; a cancelled dialog leaves the
    // list and the menu as they were.
    t_visuViewPoint vp = f_listeViewPoints->get_element(f_indiceViewPointMenu);
    std::string nom = vp.nom;
    if (!InputQuery("View Point", "New name", nom)) return;
    vp.nom = nom;
    f_listeViewPoints->set_element(f_indiceViewPointMenu, vp);
    RemplirMenuViewPoints();
  });
  QObject::connect(sauverConfig, &QAction::triggered, this, [this] {
    if (f_indiceConfigMenu < 0 || f_indiceConfigMenu >= f_listeConfigsVisu->Count()) return;
    t_configVisu config = GetConfigVisu();
    // The present state of the view replaces the entry, but the old name is read first and kept.
    // As the name does not change, the menu need not be filled again.
    config.nom = f_listeConfigsVisu->get_element(f_indiceConfigMenu).nom;
    f_listeConfigsVisu->set_element(f_indiceConfigMenu, config);
  });
  QObject::connect(supprimerConfig, &QAction::triggered, this, [this] {
    f_listeConfigsVisu->supprimer_element(f_indiceConfigMenu);
    RemplirMenuConfigurations();
  });
  QObject::connect(renommerConfig, &QAction::triggered, this, [this] {
    if (f_indiceConfigMenu < 0 || f_indiceConfigMenu >= f_listeConfigsVisu->Count()) return;
    t_configVisu config = f_listeConfigsVisu->get_element(f_indiceConfigMenu);
    std::string nom = config.nom;
    if (!InputQuery("visu config", "New name", nom)) return;
    config.nom = nom;
    f_listeConfigsVisu->set_element(f_indiceConfigMenu, config);
    // Forgets the entry once it is renamed: until another is chosen, the range tests of the save
    // and rename commands turn them away.
    f_indiceConfigMenu = -1;
    RemplirMenuConfigurations();
  });
  QObject::connect(TBXItemSaveViewPoint, &QAction::triggered, this, [this] {
    // Proposes the count as a number: with three saved view points the name offered is "View 3".
    // After a deletion it may repeat an existing name; entries are reached by index, so two may
    // share one.
    std::string nom = "View " + std::to_string(f_listeViewPoints->Count());
    if (!InputQuery("Viewpoint name", "Enter a name for this viewpoint: ", nom)) return;
    f_listeViewPoints->ajouter(t_visuViewPoint{f_visionneuse->GetViewPoint(), nom});
    RemplirMenuViewPoints();
  });
  QObject::connect(TBXItemSaveConfig, &QAction::triggered, this, [this] {
    std::string nom = "Config " + std::to_string(f_listeConfigsVisu->Count());
    if (!InputQuery("Save a new configuration", "Enter a name", nom)) return;
    // The state is taken after the dialog closes, so a cancelled save reads nothing and adds
    // nothing.
    t_configVisu config = GetConfigVisu();
    config.nom = nom;
    f_listeConfigsVisu->ajouter(config);
    RemplirMenuConfigurations();
  });
  // The numbers are the view types that AppliquerVuePredefinie takes. They do not follow the
  // position in the array, since 1 is not among them, so each stands beside its action.
  const std::array<std::pair<QAction*, int32_t>, 5> vues = {
      {{TBXItemSideView, 0}, {TBXItemLeech, 2}, {TBXItemLuff, 3}, {TBXItemBottom, 4}, {TBXItemTop, 5}}};
  for (const auto& [a, type] : vues) {
    // The lambda keeps its own copy of the number, as the array is gone by the time the action is
    // triggered.
    const int32_t t = type;
    QObject::connect(a, &QAction::triggered, this, [this, t] { AppliquerVuePredefinie(t, -1); });
  }
  // These submenus bring themselves up to date just before they open, so a change of state
  // elsewhere need not touch them while they are closed.
  QObject::connect(TBXSubmenuWindowRatio, &QMenu::aboutToShow, this, [this] { TBXSubmenuWindowRatioPopup(); });
  QObject::connect(TBXSubmenuProjection, &QMenu::aboutToShow, this, [this] { TBXSubmenuProjectionPopup(); });
  QObject::connect(TBXSubmenuViewMode, &QMenu::aboutToShow, this, [this] { TBXSubmenuViewModePopup(); });
  QObject::connect(TBXSubmenuSelectCamera, &QMenu::aboutToShow, this, [this] { TBXSubmenuSelectCameraPopup(); });
  QObject::connect(TBXSubmenuCoordinates, &QMenu::aboutToShow, this, [this] { TBXSubmenuCoordinatesPopup(); });
  // The position is the number passed to CoordonneeClick: 0 for the eye, 1 target, 2 up direction,
  // 3 camera angle, 4 orthographic width. Reordering the array would send clicks to the wrong
  // coordinate.
  const std::array<QAction*, 5> coordonnees = {TBXItemCoordEye, TBXItemCoordTarget, TBXItemCoordUp,
                                               TBXItemCoordAngle, TBXItemCoordOrthoWidth};
  for (int32_t i = 0; i < 5; ++i)
    QObject::connect(coordonnees[size_t(i)], &QAction::triggered, this, [this, i] { CoordonneeClick(i); });
  QObject::connect(TBXItemRatio43, &QAction::triggered, this, [this] { TBXItemRatio43Click(); });
  QObject::connect(TBXItemRatioCustom, &QAction::triggered, this, [this] { TBXItemRatioCustomClick(); });
  QObject::connect(TBXItemRatioBitmap, &QAction::triggered, this, [this] { TBXItemRatioBitmapClick(); });
  QObject::connect(TBXItemSetWidthHeight, &QAction::triggered, this, [this] { TBXItemSetWidthHeightClick(); });
  QObject::connect(TBXItemTapeSpreadingParam, &QAction::triggered, this,
                   [this] { TBXItemTapeSpreadingParamClick(); });
  QObject::connect(TBXSubmenuTapeSpreading->menuAction(), &QAction::triggered, this,
                   [this] { TBXItemTapeSpreadingClick(); });
  QObject::connect(TBXItemShowCoordinatesPanel, &QAction::triggered, this,
                   [this] { TBXItemShowCoordinatesPanelClick(); });
  QObject::connect(TBXItemZoomPanel, &QAction::triggered, this, [this] { TBXItemZoomPanelClick(); });
  QObject::connect(TBXItemQuickConfigMenu, &QAction::triggered, this,
                   [this] { TBXItemShowQuickBarClick(TBXItemQuickConfigMenu); });
  QObject::connect(TBXItemMRules, &QAction::triggered, this, [this] { TBXItemShowHideMRulesClick(TBXItemMRules); });
  QObject::connect(TBXItemMoveEye, &QAction::triggered, this, [this] { TBXItemViewModeClick(TBXItemMoveEye); });
  QObject::connect(TBXItemRotateView, &QAction::triggered, this, [this] { TBXItemViewModeClick(TBXItemRotateView); });
  // Comes after the tree is built, since the walk visits the submenus that exist when it is
  // called.
  brancherSousMenusCoches(*TBXSubmenuOptions);
}

// The property values the form gives its view control.
void TFormVisuSkeleton::initialiserVisionneuse() {
  TVisionneuse3D& v = *f_visionneuse;
  v.Setdouble_buffer(true);
  v.SetSmoothOn(true);
  v.SetLightOn(true);
  v.SetCouleurFond(TCouleurVisu(0.7f, 0.7f, 0.99f));
  // A first value: FormCreate sets another element colour once the settings are applied.
  v.SetCouleurElementsVisu(TCouleurVisu(0.8f, 0.2f, 0.6f));
  v.SetSphereVisible(false);
  v.SetLumiereVisible(false);
  v.SetTriedreVisible(true);
  v.SetRayonSphere(4);
  v.SetAntialiased(true);
  v.SetDepthTest(false);
  v.SetSemiDraw(false);
  v.SetDepthTestMode(0);
  v.SetLineWidth(0.75);
  v.SetPointSize(2);
  v.PositionOeil().set_xyz({51.2f, 7.9f, 46.7f});
  v.PositionVisee().set_xyz({-1.9f, 4.7f, 0.9f});
  v.PositionHaut().set_xyz({3.1f, 5.8f, 2.5f});
  v.SetDessinMailles(true);
  v.SetDessinFilaire(true);
  v.SetDessinPoints(true);
  v.SetDessinVolume(false);
  v.SetDessinNormales(false);
  v.SetModeRotation(MRPhotoModeler);
  v.SetModeProjection(MPPerspective);
  v.SetSelectionContinue(true);
  v.SetLargeurSelection(10);
  v.SetinverserFacettes(true);
  v.SetDoubleDessin(false);
  v.SetAnglePerspectiveY(45);
  v.SetDessinIndiceNoeuds(false);
  v.SetDessinIndiceFacettes(false);
  // The viewer's events are passed on to methods of the form. Capturing this is sound because the
  // form owns the viewer.
  v.onMouseDown = [this](TOpenGLControl* p_sender, TMouseButton p_bouton, TShiftState p_shift, int32_t x, int32_t y) {
    Visionneuse3DMouseDown(p_sender, p_bouton, p_shift, x, y);
  };
  v.onMouseUp = [this](TOpenGLControl* p_sender, TMouseButton p_bouton, TShiftState p_shift, int32_t x, int32_t y) {
    Visionneuse3DMouseUp(p_sender, p_bouton, p_shift, x, y);
  };
  v.onMouseMove = [this](TOpenGLControl* p_sender, TShiftState p_shift, int32_t x, int32_t y) {
    Visionneuse3DMouseMove(p_sender, p_shift, x, y);
  };
  // A rebuild left for later is done before the view draws again.
  v.onAvantPeindre = [this](TOpenGLControl*) {
    // Leaves at once when no rebuild waits. While a suspension is held the flag stays up, and a
    // paint after the last release does the work.
    if (!f_reconstructionAvantPeinture || f_suspensionsRafraichissement > 0) return;
    // The rebuild takes place inside a paint, so further paints are held until it is over. Both
    // ways out lift the hold, and the error is passed on after that.
    f_visionneuse->SuspendrePeintures();
    try {
      ReconstruireSiDemande();
    } catch (...) {
      f_visionneuse->ReprendrePeintures();
      throw;
    }
    f_visionneuse->ReprendrePeintures();
  };
  v.onDblClick = [this](TOpenGLControl*) {
    // The callback receives no key state, so Ctrl is read from the keyboard at the time of the
    // double click; held down, it asks for the view from the other side.
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    CadrerVue(/*p_autreCote=*/ctrl, ConfigVisu3D().View3D.AutoScaleOnRig);
    f_visionneuse->Repaint();
  };
}

// The checks the form is designed with.
void TFormVisuSkeleton::cocherDesign() {
  // setChecked emits toggled but not triggered, so the commands connected in creerMenuOptions do
  // not run here. TBXItemNet is checked although masquerDesign hides it: check and visibility are
  // separate states.
  for (QAction* a : {TBXItemVolume, TBXItem3DOutline, TBXItemMailles, TBXItemNet, TBXItemTransparency,
                     TBXItemSkeleton, TBXItemSeams, TBXItemDisplayYarnPasses, TBXItemAllVizad, TBXItemBoatMast,
                     TBXItemQuickConfigMenu, TBXItemPerspective, TBXItemMoveEye, TBXItemPhong})
    a->setChecked(true);
}

// What the form hides at design time; the set-up shows some of it again.
void TFormVisuSkeleton::masquerDesign() {
  // Hiding leaves the check of an action unchanged. FormCreate later shows the tape spreading,
  // zoom panel and curvature colour entries again.
  for (QAction* a : {TBXItemPanels, TBXItemYarns, TBXItemDrawTwice, TBXItemAxis, TBXItemNet, TBXItemNormales,
                     TBXItemSailAsImage, TBXSubmenuLighting->menuAction(), TBXSubmenuMouldControl->menuAction(),
                     TBXSubmenuPanelControl->menuAction(), TBXItemDebugOpenGL, TBXSeparatorDebug,
                     TBXSubmenuTapeSpreading->menuAction(), TBXItemTapeSpreadingParam, TBXItemZoomPanel,
                     TBXSubmenuCurvaturesColours->menuAction()})
    a->setVisible(false);
}

std::array<QAction*, 40> TFormVisuSkeleton::SwitchesConfig() const {
  // The caller gets the actions by position alone: one inserted in the middle moves those after
  // it, and the size of 40 is part of the return type. Where a submenu is itself a switch, its
  // menuAction() stands for it.
  return {TBXItemTrihedron,
          TBXItemDepthTest,
          TBXItemMailles,
          TBXItemNet,
          TBXItemVolume,
          TBXItemDrawTwice,
          TBXItemAxis,
          TBXItemChords,
          TBXItemSkeleton,
          TBXItemMould,
          TBXItemMast,
          TBXItemSocket,
          TBXItemCamLine,
          TBXItemBattens,
          TBXItemSeams,
          TBXSubmenuPanels->menuAction(),
          TBXItemPatches,
          TBXItemDetails,
          TBXSubmenuVerticals->menuAction(),
          TBXSubmenuSections->menuAction(),
          TBXSubmenuCurvaturesPolars->menuAction(),
          TBXItemTransparency,
          TBXItem3DOutline,
          TBXItemAllVizad,
          TBXItemBoatMast,
          TBXItemPanelCheck,
          TBXItemRefPlan,
          TBXItemOutline,
          TBXItemAdaptativeDT,
          TBXSubmenuYarns->menuAction(),
          TBXItemRigOrder,
          TBXItemRefScale,
          TBXItemDisplayYarns,
          TBXSubmenuCurvaturesColours->menuAction(),
          TBXItemOrthographic,
          TBXItemDrawAllBlack,
          TBXItemWithOutlines,
          TBXItemMiscControls,
          TBXItemColorMaterial,
          TBXItemProjectOnMould};
}

// ---------------------------------------------------------------------------------------
// Set-up and closing

void TFormVisuSkeleton::chargerCurseurs() {
  // Answers null when the picture is not in the resources. The active point is the middle of the
  // image: 16, 16 for one of 32 by 32 pixels.
  auto charger = [](const char* p_nom) -> std::unique_ptr<QCursor> {
    const QPixmap image(QString(":/cursors/") + p_nom + ".xpm");
    if (image.isNull()) return nullptr;
    return std::make_unique<QCursor>(image, image.width() / 2, image.height() / 2);
  };
  f_curseurCroix = charger("CURSORCROSSSPECFONDGRIS");
  f_curseurCroixLarge = charger("CURSORCROSSSPECFONDGRISLARGE");
  // Without the normal cross the widgets keep their usual cursor; the large one is not set here
  // but is handed out by CurseurVisu.
  if (!f_curseurCroix) return;
  PanelGesture->setCursor(*f_curseurCroix);
  if (HoteVisionneuse) HoteVisionneuse->setCursor(*f_curseurCroix);
}

// Gives null for an unknown number and for a cursor whose picture did not load, so the caller has
// to test it. The form keeps ownership.
const QCursor* TFormVisuSkeleton::CurseurVisu(int32_t p_numero) const {
  if (p_numero == kCurseurCroix) return f_curseurCroix.get();
  if (p_numero == kCurseurCroixLarge) return f_curseurCroixLarge.get();
  return nullptr;
}

void TFormVisuSkeleton::FormCreate() {
  t_configRecord& config = ConfigVisu3D();
  chargerCurseurs();
  // The scene is built at the first paint.
  HoteLogiciel().DoStatusText("Loading 3D view w.");
  // FormShow finds this flag and makes the first build, after the settings below have been
  // applied.
  f_sceneAReconstruire = true;
  // Must precede appliquerPlacement: it corrects the stored record, and the latter reads that
  // record again.
  VerifierPlacement();
  appliquerPlacement();
  // The toolbars where the user left them, unless the window settings were reset.
  if (!config.confWindows.isreset) chargerBarresOutils();
  PlacerControles();
  // The fields hold their initial values already.
  AppliquerConfigView3D();
  // The saved points of view, in their menu.
  f_listeViewPoints->RemplirDepuis(config.View3D.viewPointsArray);
  RemplirMenuViewPoints();
  // Fills the list and settles the current index before the configurations menu is made further
  // down.
  ChargerConfigsVisu();
  f_visionneuse->SetCouleurElementsVisu(TCouleurVisu(0.5f, 0.5f, 0.1f));
  // The quick bar and the configurations menu as the settings say.
  TBXItemQuickConfigMenu->setChecked(config.View3D.ShowQuickBar);
  afficherBarreRapide(config.View3D.ShowQuickBar);
  RemplirMenuConfigurations();
  // Checked when the rules are on, as the action leaves it.
  TBXItemMRules->setChecked(!f_MRulesMasquees);
  PanelCheckPanels->setVisible(TBXItemPanelCheck->isChecked());
  PlacerPanneauCheck();
  // The option and pan/rotate panels at the right edge, the latter hidden.
  PlacerPanneauOptions(width());
  TBXAlignmentPanelPanRotate->hide();
  // QRect::bottom() is the last row inside, hence the + 1: options 30 pixels high end at row 29
  // and this panel starts at 30. Its height of 128 holds the two pictures of 64, one above the
  // other. The options panel must have been placed first.
  TBXAlignmentPanelPanRotate->setGeometry(width() - 64, TBXAlignmentPanelOptions->geometry().bottom() + 1, 64, 128);
  ImageRotate->setGeometry(0, 0, 64, 64);
  ImagePan->setGeometry(0, 64, 64, 64);
  // The commands this viewer offers, and those it leaves out.
  for (QAction* a : {TBXSubmenuTapeSpreading->menuAction(), TBXItemTapeSpreadingParam, TBXItemZoomPanel,
                     TBXSubmenuCurvaturesColours->menuAction()})
    a->setVisible(true);
  for (QAction* a : {TBXItemNet, TBXSubmenuMouldControl->menuAction(), TBXSubmenuPanelControl->menuAction(),
                     TBXItemNormales, TBXItemSailAsImage, TBXSubmenuLighting->menuAction(), TBXItemDebugOpenGL,
                     TBXSeparatorDebug})
    a->setVisible(false);
  ChargerModeleEchelle();
  // The pan and rotate buttons, the touch gestures and the 3D mouse.
  DessinerBoutonsPanRotate();
  InstallerGestes();
  if (config.View3D.Use3DConnexionDevice) ConnecterSouris3D();
  // Files dropped on the view.
  setAcceptDrops(true);
  // A second pass: the bars, panels and entries shown or hidden since the first one may have
  // changed the sizes the layout starts from.
  PlacerControles();
}

void TFormVisuSkeleton::ChargerConfigsVisu() {
  t_configRecord& config = ConfigVisu3D();
  f_listeConfigsVisu->RemplirDepuis(config.confVisu.configArray);
  f_indiceConfigCourante = config.confVisu.visuConfigEnCours;
  if (f_listeConfigsVisu->Count() == 0) {
    // With no configuration there is nothing to apply, and -1 says that none is current.
    f_indiceConfigCourante = -1;
    return;
  }
  // A stored index that no longer fits falls back to the first entry: with 3 configurations, a
  // stored 5 becomes 0.
  if (f_indiceConfigCourante < 0 || f_indiceConfigCourante >= f_listeConfigsVisu->Count()) f_indiceConfigCourante = 0;
  SetConfigVisu(f_listeConfigsVisu->get_element(f_indiceConfigCourante));
}

void TFormVisuSkeleton::FormDestroy() {
  if (f_fermee) return;
  // Set before the work, so a second call, such as the destructor's after an explicit one, returns
  // at once even if the first stopped on an error.
  f_fermee = true;
  DeconnecterSouris3D();
  setAcceptDrops(false);
  sauverBarresOutils();
  t_configRecord& config = ConfigVisu3D();
  config.View3D.ShowQuickBar = TBXItemQuickConfigMenu->isChecked();
  config.View3D.FactMouvement = f_visionneuse->FactMouvement();
  config.View3D.FactRotation = f_visionneuse->FactRotation();
  // Saved before the lists are emptied below; the other way round an empty list would replace the
  // user's view points.
  config.View3D.viewPointsArray = f_listeViewPoints->Tableau();
  const QRect g = geometry();
  // Without TrimoraSoftware the View3D values above go to the spare record, and the placement and
  // the configurations are not written.
  if (TrimoraSoftware) {
    // The arguments run width, height, top, left: y comes before x.
    TrimoraSoftware->f_settings->SetConfigWindow(kNomFenetreVisu, g.width(), g.height(), g.y(), g.x(), isVisible());
    TrimoraSoftware->f_settings->SetConfigVisu(f_listeConfigsVisu->Tableau(), f_indiceConfigCourante);
  }
  f_listeViewPoints->vider();
  f_listeConfigsVisu->vider();
  f_modeleEchelle.reset();
}

// Brings a window back that would open off the screens, for instance after a monitor was
// unplugged. The test is on the window's centre. With one 1920 by 1080 monitor at 0, 0, a 350 by
// 350 window at left 2500, top 53 has its centre at 2675, 228, which is outside; it moves to left
// 785, top 365, the middle of that monitor.
void TFormVisuSkeleton::VerifierPlacement() {
  const t_configWindow& w = ConfigVisu3D().confWindows.confFormVisuSkeleton;
  int32_t gauche = w.left, haut = w.top, largeur = w.width, hauteur = w.height;
  // A negative width means that no placement is stored; the defaults are tested in its place.
  if (largeur < 0) {
    gauche = kGaucheDefaut, haut = kHautDefaut, largeur = kTailleDefaut, hauteur = kTailleDefaut;
  }
  const int32_t cx = int32_t(std::lrint(gauche + largeur / 2.0));
  const int32_t cy = int32_t(std::lrint(haut + hauteur / 2.0));
  const std::vector<TRect> moniteurs = screens().monitors();
  // With no monitor known there is nothing to compare with, and the stored placement stays.
  if (moniteurs.empty()) return;
  for (const TRect& m : moniteurs)
    if (cx > m.Left && cx < m.Right && cy > m.Top && cy < m.Bottom) return;
  const TRect& m = moniteurs.front();
  // Shrinks the window to the first monitor before centring it. A larger one would get a negative
  // offset and lose its top left corner.
  largeur = std::min(largeur, m.Width());
  hauteur = std::min(hauteur, m.Height());
  gauche = m.Left + int32_t(std::lrint((m.Width() - largeur) / 2.0));
  haut = m.Top + int32_t(std::lrint((m.Height() - hauteur) / 2.0));
  // Stored through the settings when they exist, otherwise straight into the spare record.
  // Visibility is passed through unchanged, since only the place is corrected.
  if (TrimoraSoftware)
    TrimoraSoftware->f_settings->SetConfigWindow(kNomFenetreVisu, largeur, hauteur, haut, gauche, w.visible);
  else
    FillWindowRecord(ConfigVisu3D().confWindows.confFormVisuSkeleton, largeur, hauteur, haut, gauche, w.visible);
}

void TFormVisuSkeleton::appliquerPlacement() {
  const t_configWindow& w = ConfigVisu3D().confWindows.confFormVisuSkeleton;
  // A negative width can still arrive here: VerifierPlacement returns without storing the defaults
  // when their centre lies on a monitor.
  if (w.width < 0)
    setGeometry(kGaucheDefaut, kHautDefaut, kTailleDefaut, kTailleDefaut);
  else
    setGeometry(w.left, w.top, w.width, w.height);
}

std::string TFormVisuSkeleton::cleBarresOutils() const {
  // An empty registry path counts as none and gives way to the viewer's own. Loading and saving
  // both take their key from here, so they cannot drift apart.
  return CleBarresOutils(TrimoraSoftware && !TrimoraSoftware->f_registryPath.empty() ? TrimoraSoftware->f_registryPath
                                                                                     : std::string(kViewerRegistryPath),
                         "confFormVisuSkeleton");
}

void TFormVisuSkeleton::chargerBarresOutils() { ChargerEtatBarresOutils(*this, cleBarresOutils(), "FormVisuSkeleton"); }

void TFormVisuSkeleton::sauverBarresOutils() { SauverEtatBarresOutils(*this, cleBarresOutils(), "FormVisuSkeleton"); }

// ---------------------------------------------------------------------------------------
// Scene

void TFormVisuSkeleton::ReconstruireScene() {
  // The series captures the scene: the rebuild follows it.
  if (f_captureEnCours) {
    f_reconstructionDifferee = true;
    return;
  }
  if (f_suspensionsRafraichissement > 0) {
    // What the scene copied may be freed before the release: it goes now.
    viderScene();
    // The two flags have different readers: FormShow looks at the first, ReconstruireSiDemande at
    // the second. Setting both lets whichever comes first do the build.
    f_sceneAReconstruire = true;
    f_reconstructionSuspendue = true;
    return;
  }
  // The old scene goes first, together with the pointers held into it, and the paint is asked for
  // when the new one is complete.
  viderScene();
  remplirScene();
  f_visionneuse->Invalidate();
  f_visionneuse->Repaint();
}

void TFormVisuSkeleton::viderScene() {
  f_rigAffiche = nullptr;
  // They point into the scene about to be freed.
  f_elementsCliques.clear();
  f_candidatsAmbiguite.clear();
  f_visionneuse->vider_scene();
  // Down before each fill; MajAvertissementVoileMasquee reads it afterwards to learn whether the
  // active sail was drawn.
  f_voileCouranteDessinee = false;
}

void TFormVisuSkeleton::remplirScene() {
  // The requests are cleared before the assembly, not after it, so one raised while it runs stays
  // up for a later build.
  f_sceneAReconstruire = false;
  f_reconstructionAvantPeinture = false;
  ++f_nbReconstructions;
  // The steady clock is not moved by a change of system time, so the difference is a true
  // duration.
  const auto debut = std::chrono::steady_clock::now();
  AssemblerScene();
  const auto fin = std::chrono::steady_clock::now();
  if (LogLevelEnabled(DEBUG_LEVEL)) {
    const double ms = std::chrono::duration<double, std::milli>(fin - debut).count();
    LogToAttachedAppenders(DEBUG_LEVEL, "FormVisuSkeleton",
                           "Construire Scene: " + DateTimeToText(Now()) + " : " +
                               std::to_string(int64_t(std::lrint(ms))) + " ms ");
  }
  // These steps come after the assembly because they look at its result: MajQuickCam, for one,
  // searches the new scene for cameras.
  suivreCamera();
  MajAvertissementVoileMasquee();
  MajQuickCam();
}

void TFormVisuSkeleton::SuspendreRafraichissement() {
  // Suspensions are counted, and the first alone holds the paints. Each call needs its own
  // ReprendreRafraichissement, otherwise the view stays held.
  if (f_suspensionsRafraichissement++ == 0) f_visionneuse->SuspendrePeintures();
}

void TFormVisuSkeleton::ReconstruireSiDemande() {
  // Does the waiting rebuild, if there is one, without asking for a paint; that is left to the
  // caller. It does not test the suspension count either, so callers come here with the count at
  // zero.
  if (!f_reconstructionSuspendue && !f_reconstructionAvantPeinture) return;
  f_reconstructionSuspendue = false;
  if (f_captureEnCours) {
    // A capture in progress takes the request over under its own flag, so clearing the one above
    // does not lose it.
    f_reconstructionDifferee = true;
    return;
  }
  viderScene();
  remplirScene();
}

void TFormVisuSkeleton::ReprendreRafraichissement(t_reprise p_reprise) {
  // A release without a suspension is ignored, and an inner one just lowers the count: after two
  // suspensions the first release goes from 2 to 1 and returns, the second reaches 0 and goes on.
  if (f_suspensionsRafraichissement <= 0 || --f_suspensionsRafraichissement > 0) return;
  // Read now because ReconstruireSiDemande clears the flag, and the choice to paint below still
  // needs it.
  const bool reconstruire = f_reconstructionSuspendue;
  if (p_reprise == t_reprise::differer) {
    // The request moves from one flag to the other: the rebuild is then done by onAvantPeindre,
    // ahead of the next paint, and several changes before that paint cost one build.
    f_reconstructionSuspendue = false;
    if (reconstruire) f_reconstructionAvantPeinture = true;
    f_visionneuse->ReprendrePeintures();
    return;
  }
  // The paints stay held while the scene fills: its paint is the one asked below.
  try {
    ReconstruireSiDemande();
  } catch (...) {
    // Lifts the hold on failure too, then passes the error on; without this the view would stay
    // held after a failed build.
    f_visionneuse->ReprendrePeintures();
    throw;
  }
  // ReprendrePeintures must stay on the left of the ||. On the right it would be skipped whenever
  // a rebuild took place, and the paints would remain held.
  const bool peindre = f_visionneuse->ReprendrePeintures() || reconstruire;
  if (!peindre || p_reprise != t_reprise::peindre || !isVisible()) return;
  if (f_visionneuse->Host())
    f_visionneuse->Invalidate();
  else
    f_visionneuse->Repaint();
}

t_rafraichissementDiffere::t_rafraichissementDiffere(TFormVisuSkeleton* p_visu) : f_visu(p_visu) {
  // A null window is allowed and makes the guard do nothing, so callers need not test for it.
  if (f_visu) f_visu->SuspendreRafraichissement();
}

t_rafraichissementDiffere::~t_rafraichissementDiffere() {
  // The rebuild may throw, and a destructor must not let that out: a standard exception is logged,
  // another kind is dropped. A caller who needs the error calls Liberer itself.
  try {
    Liberer();
  } catch (const std::exception& e) {
    LogToAttachedAppenders(ERROR_LEVEL, "FormVisuSkeleton", std::string("Deferred rebuild: ") + e.what());
  } catch (...) {
  }
}

void t_rafraichissementDiffere::Liberer(TFormVisuSkeleton::t_reprise p_reprise) {
  QPointer<TFormVisuSkeleton> visu = f_visu;
  // Cleared before the release, so it takes place once: the destructor finds null after an
  // explicit Liberer, even one that threw.
  f_visu = nullptr;
  if (visu) visu->ReprendreRafraichissement(p_reprise);
}

void TFormVisuSkeleton::rafraichirEtReconstruire() {
  RafraichirVisuSection(/*p_toutRafraichir=*/false, /*p_ouvrirParametres=*/true);
  ReconstruireScene();
}

void TFormVisuSkeleton::invaliderVoileEtReconstruire() {
  // Without a sail there is nothing to invalidate, and the scene is left alone.
  if (!f_voileSk) return;
  f_voileSk->invalider3D();
  ReconstruireScene();
}

void TFormVisuSkeleton::RafraichirVisuSection(bool p_toutRafraichir, bool p_ouvrirParametres) {
  if (!f_visuSection) return;
  t_interfaceVisuSection& s = *f_visuSection;
  s.SetlisteVoileSk(f_bateau ? &f_bateau->liste_voiles() : nullptr);
  // Marked out of date before the early return below, so a refresh skipped while the window is
  // hidden still leaves its mark.
  s.Setinvalide(true);
  const bool verticales = TBXSubmenuVerticals->menuAction()->isChecked();
  const bool sections = TBXSubmenuSections->menuAction()->isChecked();
  // One mode can be opened at a time: when both switches are checked, the verticals win.
  if (p_ouvrirParametres) {
    if (verticales)
      ParametresVisuSectionClick(MVS_Verticales);
    else if (sections)
      ParametresVisuSectionClick(MVS_Sections);
  }
  if (!isVisible() || !(s.Visible() || verticales || sections)) return;
  // The flag applies to this one MAJ call. It is lowered on the normal and on the failing way out,
  // so a later refresh does not turn global by accident.
  s.SetRefreshGlobalDemande(p_toutRafraichir);
  try {
    s.MAJ();
  } catch (...) {
    s.SetRefreshGlobalDemande(false);
    throw;
  }
  s.SetRefreshGlobalDemande(false);
}

void TFormVisuSkeleton::ParametresVisuSectionClick(t_modeVisuSection p_mode) {
  if (!f_visuSection) return;
  // The colour mode has to be made visible before it can be checked; the other modes need no such
  // step.
  if (p_mode == MVS_CourburesCouleurs) f_visuSection->RendreVisibleModeCourburesCouleurs();
  f_visuSection->CocherMode(p_mode);
  f_visuSection->TBXItemModeClick();
  f_visuSection->Afficher();
}

void TFormVisuSkeleton::brancherParametresSection() {
  const std::array<std::pair<QMenu*, t_modeVisuSection>, 4> modes = {
      {{TBXSubmenuVerticals, MVS_Verticales},
       {TBXSubmenuSections, MVS_Sections},
       {TBXSubmenuCurvaturesPolars, MVS_CourburesPolaires},
       {TBXSubmenuCurvaturesColours, MVS_CourburesCouleurs}}};
  for (const auto& [menu, mode] : modes) {
    // The entry is found by the name creerMenuOptions gave it, the menu's own plus "Parameters".
    // findChild reaches it because QMenu::addAction makes the menu its parent.
    QAction* parametres = menu->findChild<QAction*>(menu->objectName() + "Parameters");
    if (!parametres) continue;
    const t_modeVisuSection m = mode;
    QObject::connect(parametres, &QAction::triggered, this, [this, m] { ParametresVisuSectionClick(m); });
  }
}

// ---------------------------------------------------------------------------------------
// Window events

void TFormVisuSkeleton::FormShow() {
  ChargerImageFond();
  PlacerPanneauCheck();
  // The flag is up at the first showing, or when a rebuild was asked for during a suspension.
  // Otherwise the window shows the scene it already has.
  if (f_sceneAReconstruire) ReconstruireScene();
}

void TFormVisuSkeleton::showEvent(QShowEvent* p_event) {
  QMainWindow::showEvent(p_event);
  // Qt does not support exceptions passing through its event dispatch, so a failure is shown to
  // the user here and the window still opens.
  try {
    FormShow();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

void TFormVisuSkeleton::resizeEvent(QResizeEvent* p_event) {
  QMainWindow::resizeEvent(p_event);
  // Qt holds back the resize event of a hidden window until it is shown, which is why FormCreate
  // also calls the layout itself.
  PlacerControles();
}

void TFormVisuSkeleton::FormActivate() {
  HoteLogiciel().DoViewActivate(this);
}

// Just leaves a mark; SourisRelacheeVue acts on it at the next mouse release and clears it.
void TFormVisuSkeleton::FormDeactivate() { f_desactivee = true; }

void TFormVisuSkeleton::changeEvent(QEvent* p_event) {
  QMainWindow::changeEvent(p_event);
  // Qt sends the same event for gaining and losing activation, so isActiveWindow tells the two
  // apart.
  if (p_event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow())
    FormActivate();
  else
    FormDeactivate();
}

void TFormVisuSkeleton::SourisRelacheeVue() {
  // After a deactivation the string-scripts window comes back and the view takes the focus.
  if (!f_desactivee) return;
  if (FormShowHideStringScripts && FormShowHideStringScripts->isVisible() &&
      !FormShowHideStringScripts->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    FormShowHideStringScripts->raise();
  if (PanelGesture) PanelGesture->setFocus();
  f_desactivee = false;
}

void TFormVisuSkeleton::FormKeyPress(char32_t p_key) {
  // The view's navigation keys are used up here; the others go on to the host program.
  if (ToucheNavigation(p_key)) return;
  HoteLogiciel().DoKeyPress(this, p_key);
}

void TFormVisuSkeleton::keyPressEvent(QKeyEvent* p_event) {
  const QString texte = p_event->text();
  // Keys without text, such as Shift or the arrows, go to the base class, which may pass them to
  // the parent.
  if (texte.isEmpty()) {
    QMainWindow::keyPressEvent(p_event);
    return;
  }
  // Taken as UCS-4, so a character that needs two UTF-16 units arrives whole. Only the first
  // character of the text is used.
  FormKeyPress(char32_t(texte.toUcs4().value(0)));
}

void TFormVisuSkeleton::DeposerFichiers(const std::vector<std::string>& p_fichiers) {
  TMessage message;
  // The drop is handed on as the main window's file message, with the paths in the message's own
  // list.
  message.Msg = WM_DROPFILES;
  message.fichiers = p_fichiers;
  HoteLogiciel().DoMainMessage(message);
}

void TFormVisuSkeleton::dragEnterEvent(QDragEnterEvent* p_event) {
  // Qt delivers a drop only if the drag was accepted on entering, so anything carrying URLs is let
  // in here and sorted out in dropEvent.
  if (acceptDrops() && p_event->mimeData()->hasUrls()) p_event->acceptProposedAction();
}

void TFormVisuSkeleton::dropEvent(QDropEvent* p_event) {
  std::vector<std::string> fichiers;
  for (const QUrl& url : p_event->mimeData()->urls())
    if (url.isLocalFile()) fichiers.push_back(url.toLocalFile().toStdString());
  // URLs that are not local files were left out above. With none left the drop is not accepted and
  // no empty message goes out.
  if (fichiers.empty()) return;
  p_event->acceptProposedAction();
  DeposerFichiers(fichiers);
}

// ---------------------------------------------------------------------------------------
// Layout

int32_t TFormVisuSkeleton::HauteurBarreEtat() const {
  // isHidden tells whether the bar itself was hidden. isVisible would also be false before the
  // window is first shown, and the height would then come out as 0 during set-up.
  return StatusBarVisuSkeleton->isHidden() ? 0 : StatusBarVisuSkeleton->height();
}

void TFormVisuSkeleton::PlacerControles() {
  int32_t largeur = 0, hauteur = 0;
  GetTailleVue(largeur, hauteur);
  PanelGesture->setGeometry(0, 0, largeur, hauteur);
  // With a host, the widget gets the geometry; without one, the viewer is told its size directly.
  if (!HoteVisionneuse)
    f_visionneuse->Resize(largeur, hauteur);
  else
    HoteVisionneuse->setGeometry(0, 0, largeur, hauteur);
  const int32_t hauteurBande = 18;
  // A band 4 pixels in from the sides and the bottom: a view of 400 by 300 gives y = 300 - 18 - 4
  // = 278 and width 392. The max keeps the width from going negative in a view narrower than 8
  // pixels.
  PanelViewPointCoordinates->setGeometry(4, hauteur - hauteurBande - 4, std::max(0, largeur - 8), hauteurBande);
  PlacerPanneauOptions(largeur);
  // Under the options button, which would otherwise cover the top of the rotate button.
  TBXAlignmentPanelPanRotate->move(largeur - 64, TBXAlignmentPanelOptions->geometry().bottom() + 1);
  PlacerQuickBar();
  PlacerPanneauCheck();
  PlacerAvertissements();
}

int32_t TFormVisuSkeleton::LargeurPanneauOptions() const {
  return std::max(kLargeurPanneauOptions, TBXToolbarOptions->sizeHint().width());
}

void TFormVisuSkeleton::PlacerPanneauOptions(int32_t p_largeurVue) {
  // The button keeps its whole caption whatever the font: the panel is never narrower than it.
  const int32_t largeur = LargeurPanneauOptions();
  const int32_t hauteur = TBXToolbarOptions->sizeHint().height();
  // Held against the right edge: a view 400 wide and a panel of 64 give x = 336. The toolbar
  // inside fills the panel.
  TBXAlignmentPanelOptions->setGeometry(p_largeurVue - largeur, 0, largeur, hauteur);
  TBXToolbarOptions->setGeometry(0, 0, largeur, hauteur);
  // PanelGesture covers the whole view and is a sibling, so the panel is brought above it to
  // receive its clicks.
  TBXAlignmentPanelOptions->raise();
}

void TFormVisuSkeleton::PlacerQuickBar() {
  const QSize q = TBXToolbarQuick->sizeHint();
  const bool avecCam = !TBXToolbarQuickCam->isHidden();
  // A hidden camera bar counts for nothing, so the quick bar closes the gap.
  const QSize c = avecCam ? TBXToolbarQuickCam->sizeHint() : QSize(0, 0);
  const int32_t largeur = q.width() + c.width();
  const int32_t hauteur = std::max(q.height(), c.height());
  int32_t l = 0, h = 0;
  GetTailleVue(l, h);
  // The bars end where the options panel begins: in a view 800 wide, with 200 for the quick bar,
  // 100 for the camera bar and 64 for the options, x is 800 - 300 - 64 = 436.
  TBXAlignmentPanelQuickBar->setGeometry(l - largeur - LargeurPanneauOptions(), 0, largeur, hauteur);
  TBXToolbarQuick->setGeometry(0, 0, q.width(), hauteur);
  if (avecCam) TBXToolbarQuickCam->setGeometry(q.width(), 0, c.width(), hauteur);
  // The warnings hang below the quick bar, so they follow whenever it is placed again.
  PlacerAvertissements();
}

void TFormVisuSkeleton::MajQuickCam() {
  ElementRefs cameras;
  // Hidden and locked cameras count as well: the bar is there to select one, whatever its state in
  // the scene.
  f_visionneuse->Scene().trouve_elements_genre("CAMERA", cameras, /*p_onlyVisible=*/false, /*p_onlyUnlocked=*/false);
  const bool visible = !cameras.empty() && (!TrimoraSoftware || TrimoraSoftware->IsQuickCameraEnabled());
  // Leaves when the bar is already as wanted, which saves a new layout at each scene fill.
  if (visible == !TBXToolbarQuickCam->isHidden()) return;
  TBXToolbarQuickCam->setVisible(visible);
  EspaceQuickCam1->setVisible(visible);
  EspaceQuickCam2->setVisible(visible);
  PlacerQuickBar();
}

void TFormVisuSkeleton::MajAvertissementVoileMasquee() {
  // The warning is due when there is an active sail and the last fill did not draw it; without a
  // sail there is nothing to warn about.
  const bool visible = f_voileSk != nullptr && !f_voileCouranteDessinee;
  if (visible == !PanelWarningActiveSailIsNotVisible->isHidden()) return;
  PanelWarningActiveSailIsNotVisible->setVisible(visible);
  PlacerAvertissements();
}

void TFormVisuSkeleton::PlacerAvertissements() {
  const QRect barre = TBXAlignmentPanelQuickBar->geometry();
  // Warnings are stacked downwards from the quick bar. With a bar 30 high at the top, the first
  // starts at 32; if it is 24 high, the next starts at 32 + 24 + 2 = 58.
  int32_t haut = barre.y() + barre.height() + kEcartAvertissements;
  int32_t largeur = 0, hauteur = 0;
  GetTailleVue(largeur, hauteur);
  for (QWidget* w : {PanelWarningYarnScriptHidden, PanelWarningSailEdgeMeasurements, PanelWarningActiveSailIsNotVisible}) {
    w->move((largeur - w->width()) / 2, w->y());
    // A hidden warning is centred across but takes no height, so those shown close up without
    // gaps.
    if (w->isHidden()) continue;
    w->move(w->x(), haut);
    haut += w->height() + kEcartAvertissements;
  }
}

void TFormVisuSkeleton::afficherBarreRapide(bool p_visible) {
  TBXAlignmentPanelQuickBar->setVisible(p_visible);
  // The layout is redone when hiding too. A hidden bar still has a geometry, and the warnings
  // below are placed from it.
  PlacerQuickBar();
}
