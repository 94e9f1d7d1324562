// The main window's controls as designed: toolbars and their items, the content panel
// with its floating side panels, the timers.

#include <QAction>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/rig_config_hint.h"
#include "app/viewer_windows.h"
#include "online/UnitRemoteControl.h"

namespace {

// Makes a repeating timer that is not yet running and that p_parent deletes with itself. The
// interval is in milliseconds. A caller that wants one shot only, or wants the timer running, must
// say so afterwards, as creerMinuteries does.
QTimer* minuterie(QObject* p_parent, const char* p_nom, int p_intervalle) {
  auto* t = new QTimer(p_parent);
  t->setObjectName(p_nom);
  t->setInterval(p_intervalle);
  return t;
}

// The window owns the bar, and addToolBar appends it to the top area, so the order of the calls is
// the order of the bars from left to right. The bar can be moved within that area but neither
// floated nor dropped on another side. The object name doubles as the window title, which is the
// text Qt lists in the main window's toolbar context menu.
QToolBar* barre(QMainWindow& p_fenetre, const char* p_nom) {
  auto* b = new QToolBar(&p_fenetre);
  b->setObjectName(p_nom);
  b->setWindowTitle(p_nom);
  b->setFloatable(false);
  b->setAllowedAreas(Qt::TopToolBarArea);
  b->setIconSize(QSize(16, 16));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  p_fenetre.addToolBar(Qt::TopToolBarArea, b);
  return b;
}

// A project comment can be a long sentence: on the toolbar row it takes at most this width,
// cut with an ellipsis, and no more than the row leaves once every command has its place,
// so that the commands beside it are not folded behind the row's "»".
constexpr int kLargeurMaxCommentaire = 240;
constexpr int kLargeurMinCommentaire = 40;

// The width the toolbars of the window's top row need for everything but p_sauf.
int largeurBarresSans(const QMainWindow& p_fenetre, const QWidget* p_sauf) {
  // The sum covers handle, frame and margins for each bar, then its items with their spacing.
  // isHidden() is tested rather than isVisible() because the bars of a window not yet shown are
  // not "visible" but will still take their place in the row.
  int total = 0;
  for (QToolBar* b : p_fenetre.findChildren<QToolBar*>()) {
    if (b->isHidden() || p_fenetre.toolBarArea(b) != Qt::TopToolBarArea) continue;
    const QStyle* st = b->style();
    const int espace = st->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, b);
    total += st->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, b) +
             2 * (st->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, b) +
                  st->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, b));
    // Hidden commands take no room and are passed over. p_sauf has to be skipped before its
    // sizeHint() is asked: the comment label computes its hint from this very function, so
    // measuring it here would recurse without end.
    for (QAction* a : b->actions()) {
      if (!a->isVisible()) continue;
      QWidget* w = b->widgetForAction(a);
      if (!w || w == p_sauf) continue;
      total += (a->isSeparator() ? st->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, b) : w->sizeHint().width()) +
               espace;
    }
  }
  return total;
}

// A label that gives up width before its neighbours do. Its size hint is the text's width capped
// by the room left in the toolbar row, painting cuts the text to the width really obtained, and an
// event filter on the window asks for a new layout when that room changes.
class t_labelCommentaire : public QLabel {
public:
  // The window is held by reference and must outlive the label, which holds when p_parent is one
  // of its toolbars. Qt drops the event filter by itself when the label is destroyed.
  t_labelCommentaire(QMainWindow& p_fenetre, QWidget* p_parent) : QLabel(p_parent), f_fenetre(p_fenetre) {
    // The row's room changes with the window's width and with the commands shown.
    p_fenetre.installEventFilter(this);
  }
  // The natural width of the text is kept as long as it fits. With 180 pixels allowed, a text of
  // 90 stays at 90 and a text of 500 is reported as 180. The height is QLabel's own.
  QSize sizeHint() const override {
    QSize s = QLabel::sizeHint();
    s.setWidth(std::min(s.width(), largeurPermise()));
    return s;
  }
  // The minimum of a plain QLabel is the full width of its unwrapped text, which would undo the
  // cap. Returning the capped hint also keeps the toolbar layout from squeezing the label below
  // it.
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  // Replaces QLabel's painting altogether, so the text is drawn as plain characters, without rich
  // text, pixmap or frame. The ellipsis is computed from the width the layout really gave, which
  // may differ from the hint.
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    const QRect zone = contentsRect();
    peintre.drawText(zone, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, zone.width()));
  }
  bool event(QEvent* p_event) override {
    // The whole comment as a tip when the row shows it cut.
    if (p_event->type() == QEvent::ToolTip && fontMetrics().horizontalAdvance(text()) > contentsRect().width()) {
      // The test above measures the text against the same rectangle as paintEvent, so the tip
      // appears just when the ellipsis does. The cast is valid because Qt delivers ToolTip events
      // as QHelpEvent. Returning true marks the event as handled; a comment shown whole goes on to
      // QLabel's usual handling.
      QToolTip::showText(static_cast<QHelpEvent*>(p_event)->globalPos(), text(), this);
      return true;
    }
    return QLabel::event(p_event);
  }
  // Only listens: it returns false in each case, so the window still receives its events. The
  // timer has the label as its context object, so a pending call is dropped if the label is
  // destroyed first.
  bool eventFilter(QObject* p_objet, QEvent* p_event) override {
    const QEvent::Type t = p_event->type();
    if (p_objet == &f_fenetre && (t == QEvent::Resize || t == QEvent::LayoutRequest || t == QEvent::ActionChanged ||
                                  t == QEvent::Show)) {
      // Once the row has settled: a change of hint re-lays the toolbar out.
      QTimer::singleShot(0, this, [this] {
        // The comparison is what ends the cycle. updateGeometry() leads to a new layout, which can
        // send the window another LayoutRequest and bring control back here; as the width is then
        // unchanged, nothing more is posted.
        const int l = largeurPermise();
        if (l != f_derniere) {
          f_derniere = l;
          updateGeometry();
        }
      });
    }
    return false;
  }

private:
  // What the window's width leaves after the other toolbar items and 8 spare pixels, held between
  // the two limits. In a window of 1000, other items of 820 leave 172, which is used as is; items
  // of 700 leave 292, cut to 240; items of 980 leave 12, raised to 40, so the label never vanishes
  // completely.
  int largeurPermise() const {
    const int reste = f_fenetre.width() - largeurBarresSans(f_fenetre, this) - 8;
    return std::clamp(reste, kLargeurMinCommentaire, kLargeurMaxCommentaire);
  }
  QMainWindow& f_fenetre;
  // Last width acted on. Starting at -1, outside the 40 to 240 range, makes the first check count
  // as a change.
  int f_derniere = -1;
};

// A panel starts hidden, and the explicit hide() keeps it so when its parent is shown. It fills
// its own background because it lies over the content, which would otherwise show through.
QWidget* panneau(QWidget* p_parent, const char* p_nom) {
  auto* p = new QWidget(p_parent);
  p->setObjectName(p_nom);
  p->setAutoFillBackground(true);
  p->hide();
  return p;
}

}  // namespace

// Works for a toolbar and a menu alike, since both display the actions added to them as widgets.
// The container is also the action's parent: taking the action out of the container's list later
// does not delete it, which creerBarreDivers relies on.
QAction* TFormTrimoraProjectViewer::item(QWidget* p_conteneur, const char* p_nom, const char* p_caption) {
  auto* a = new QAction(QString::fromUtf8(p_caption), p_conteneur);
  a->setObjectName(p_nom);
  p_conteneur->addAction(a);
  return a;
}

// The toolbar shows the menu through its menuAction(), so the entry's visibility, icon and tip are
// set on that action and not on the menu. InstantPopup opens the menu on a plain click; with Qt's
// default mode the button would have to be held down. The window owns the menu.
QMenu* TFormTrimoraProjectViewer::sousMenu(QToolBar* p_barre, const char* p_nom, const char* p_caption) {
  auto* m = new QMenu(QString::fromUtf8(p_caption), this);
  m->setObjectName(p_nom);
  m->menuAction()->setObjectName(p_nom);
  p_barre->addAction(m->menuAction());
  if (auto* bouton = qobject_cast<QToolButton*>(p_barre->widgetForAction(m->menuAction())))
    bouton->setPopupMode(QToolButton::InstantPopup);
  return m;
}

// Nested variant: the parent menu creates and owns the submenu, and no tool button is involved, so
// there is no popup mode to set.
QMenu* TFormTrimoraProjectViewer::sousMenu(QMenu* p_parent, const char* p_nom, const char* p_caption) {
  QMenu* m = p_parent->addMenu(QString::fromUtf8(p_caption));
  m->setObjectName(p_nom);
  m->menuAction()->setObjectName(p_nom);
  return m;
}

// Builds the window's controls in an order that matters. The bars line up as they are created,
// with the right-hand one last, and creerBarreDivers moves two items that creerBarreFichiers must
// already have made.
void TFormTrimoraProjectViewer::creerControles() {
  setObjectName("FormTrimoraProjectViewer");
  setWindowTitle("Trimora-Viewer");
  resize(kLargeurClientConception, kHauteurClientConception);
  QPalette pal = palette();
  // 15790835 is a BGR colour value.
  pal.setColor(QPalette::Window, QColor(0xF3, 0xF3, 0xF0));
  setPalette(pal);
  setAcceptDrops(true);
  // The toolbars stay in one row.
  setDockOptions(dockOptions() & ~QMainWindow::AllowNestedDocks);
  creerBarreFichiers();
  creerBarreVizad();
  creerBarreDivers();
  creerBarreDroite();
  creerPanneauxLateraux();
  creerPanneauMesure();
  creerPanneauMateriaux();
  creerPanneauStructure();
  creerMinuteries();
}

// The click handlers are reached through lambdas that drop the "checked" argument of triggered.
// Menus whose content depends on the current state are connected on aboutToShow instead, which Qt
// emits just before the menu opens.
void TFormTrimoraProjectViewer::creerBarreFichiers() {
  TBXToolbarFiles = barre(*this, "TBXToolbarFiles");
  TBXSubmenuItemOpenProject = sousMenu(TBXToolbarFiles, "TBXSubmenuItemOpenProject", "Open...");
  TBXItemOpenProject = item(TBXSubmenuItemOpenProject, "TBXItemOpenProject", "Open...");
  TBXItemOpenProjectOnline = item(TBXSubmenuItemOpenProject, "TBXItemOpenProjectOnline", "Open online...");
  // Sets the tqv item apart from the two open commands. creerBarreDivers later takes that item
  // away, which leaves the separator last in the menu, where QMenu by default does not draw it.
  TBXSeparatorOpen = TBXSubmenuItemOpenProject->addSeparator();
  TBXSeparatorOpen->setObjectName("TBXSeparatorOpen");
  TBXItemOpenTqv = item(TBXSubmenuItemOpenProject, "TBXItemOpenTqv", "Load production details values (tqv file)");
  TBXItemOpenBrevixAppProject = item(TBXToolbarFiles, "TBXItemOpenBrevixAppProject", "Open mobile project");
  TBXItemOpenBrevixAppProject->setToolTip("Open Brevix-Mobile project");
  TBXSubmenuItemAppPictures = sousMenu(TBXToolbarFiles, "TBXSubmenuItemAppPictures", "Pictures");
  // Hidden and disabled at the start through the menu action, as that is what the toolbar holds;
  // hiding the QMenu itself would leave the button in place.
  TBXSubmenuItemAppPictures->menuAction()->setVisible(false);
  TBXSubmenuItemAppPictures->menuAction()->setEnabled(false);

  TBXSubmenuItemSave = sousMenu(TBXToolbarFiles, "TBXSubmenuItemSave", "Save...");
  TBXItemSave = item(TBXSubmenuItemSave, "TBXItemSave", "Save...");
  TBXItemSaveOnline = item(TBXSubmenuItemSave, "TBXItemSaveOnline", "Publish...");
  TBXItemSaveWebPresentation = item(TBXSubmenuItemSave, "TBXItemSaveWebPresentation", "Export web presentation");
  TBXItemHalvoExport = item(TBXSubmenuItemSave, "TBXItemHalvoExport", "Save for Halvo");
  TBXItemSaveTqv = item(TBXSubmenuItemSave, "TBXItemSaveTqv", "Save production details values (tqv file)");
  TBXItemHalvoExport->setVisible(false);

  TBXSubmenuItemNewSail = sousMenu(TBXToolbarFiles, "TBXSubmenuItemNewSail", "New sail");

  connect(TBXItemOpenProject, &QAction::triggered, this, [this] { TBXItemOpenProjectClick(); });
  connect(TBXItemOpenProjectOnline, &QAction::triggered, this, [this] { TBXItemOpenProjectOnlineClick(); });
  connect(TBXItemOpenTqv, &QAction::triggered, this, [this] { TBXItemOpenTqvClick(); });
  connect(TBXItemOpenBrevixAppProject, &QAction::triggered, this, [this] { TBXItemOpenBrevixAppProjectClick(); });
  connect(TBXSubmenuItemAppPictures, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemAppPicturesPopup(); });
  connect(TBXItemSave, &QAction::triggered, this, [this] { TBXItemSaveClick(); });
  connect(TBXItemSaveOnline, &QAction::triggered, this, [this] { TBXItemSaveOnlineClick(); });
  connect(TBXItemSaveWebPresentation, &QAction::triggered, this, [this] { TBXItemSaveWebPresentationClick(); });
  connect(TBXItemSaveTqv, &QAction::triggered, this, [this] { TBXItemSaveTqvClick(); });
  connect(TBXSubmenuItemNewSail, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemNewSailPopup(); });
}

void TFormTrimoraProjectViewer::creerBarreVizad() {
  TBXToolbarVizad = barre(*this, "TBXToolbarVizad");
  TBXSubmenuItemProjectSelected = sousMenu(TBXToolbarVizad, "TBXSubmenuItemProjectSelected", "Projects");
  TBXSubmenuItemSailSelected = sousMenu(TBXToolbarVizad, "TBXSubmenuItemSailSelected", "Vizad");
  TBXItemEditCurrentSail = item(TBXSubmenuItemSailSelected, "TBXItemEditCurrentSail", "Edit...");
  // The caption is empty, so the button shows only the icon set below, and the tip is what names
  // it.
  TBXSubmenuItemRigConfig = sousMenu(TBXToolbarVizad, "TBXSubmenuItemRigConfig", "");
  TBXSubmenuItemRigConfig->menuAction()->setToolTip("Rig configuration");
  TBXSubmenuItemRigConfig->menuAction()->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  TBXLabelItemComment = new t_labelCommentaire(*this, TBXToolbarVizad);
  TBXLabelItemComment->setObjectName("TBXLabelItemComment");
  // The toolbar takes the label over and gives it an action of its own. widgetForAction() on that
  // action returns this same label, which is how largeurBarresSans recognises the widget to leave
  // out.
  TBXToolbarVizad->addWidget(TBXLabelItemComment);

  connect(TBXSubmenuItemProjectSelected, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemProjectSelectedPopup(); });
  connect(TBXSubmenuItemSailSelected, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemSailSelectedPopup(); });
  connect(TBXItemEditCurrentSail, &QAction::triggered, this, [this] { TBXItemEditCurrentSailClick(); });
  connect(TBXSubmenuItemRigConfig, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemRigConfigPopup(); });
  // The height is passed as a function because the toolbar has not been laid out yet at this
  // point; a value read now would not be the final one.
  new t_bulleMenuConfiguration(*TBXSubmenuItemRigConfig, [this] { return TBXToolbarVizad->height(); });
}

// Must run after creerBarreFichiers, whose two tqv items are moved at the end into the "Report"
// menu.
void TFormTrimoraProjectViewer::creerBarreDivers() {
  TBXToolbarMisc = barre(*this, "TBXToolbarMisc");
  TBXItemMaterials = item(TBXToolbarMisc, "TBXItemMaterials", "Materials");
  TBXItemMaterials->setCheckable(true);
  TBXItemMaterials->setEnabled(false);
  TBXItemExcelExport = item(TBXToolbarMisc, "TBXItemExcelExport", "");
  TBXItemExcelExport->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  TBXItemExcelExport->setToolTip("Spreadsheet export");
  TBXItemSunPosParams = item(TBXToolbarMisc, "TBXItemSunPosParams", "Shadows");
  TBXItemCopyToClipboard = item(TBXToolbarMisc, "TBXItemCopyToClipboard", "");
  TBXItemCopyToClipboard->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  TBXItemCopyToClipboard->setToolTip("Copy to clipboard");
  TBXItemMesure3D = item(TBXToolbarMisc, "TBXItemMesure3D", "Mesure 3D");
  TBXItemMesure2D = item(TBXToolbarMisc, "TBXItemMesure2D", "Mesure 2D");
  // For a checkable action Qt flips the check mark before emitting triggered, so the click handler
  // already sees the new state.
  TBXItemMesure3D->setCheckable(true);
  TBXItemMesure2D->setCheckable(true);
  TBXItemRigStructure = item(TBXToolbarMisc, "TBXItemRigStructure", "Project/rig structure");
  TBXItemRigStructure->setCheckable(true);
  TBXItemSailChart = item(TBXToolbarMisc, "TBXItemSailChart", "Sail chart");
  TBXItemShowAssociatedPicture = item(TBXToolbarMisc, "TBXItemShowAssociatedPicture", "Associated picture");
  TBXItemShowAssociatedText = item(TBXToolbarMisc, "TBXItemShowAssociatedText", "Associated text");
  TBXSubmenuItemFabricSheet = sousMenu(TBXToolbarMisc, "TBXSubmenuItemFabricSheet", "Report");

  connect(TBXItemMaterials, &QAction::triggered, this, [this] { TBXItemMaterialsClick(); });
  connect(TBXItemExcelExport, &QAction::triggered, this, [this] { TBXItemExcelExportClick(); });
  connect(TBXItemSunPosParams, &QAction::triggered, this, [this] { TBXItemSunPosParamsClick(); });
  connect(TBXItemCopyToClipboard, &QAction::triggered, this, [this] { TBXItemCopyToClipboardClick(); });
  connect(TBXItemMesure3D, &QAction::triggered, this, [this] { TBXItemMesure3DClick(); });
  connect(TBXItemMesure2D, &QAction::triggered, this, [this] { TBXItemMesure2DClick(); });
  connect(TBXItemRigStructure, &QAction::triggered, this, [this] { TBXItemRigStructureClick(); });
  connect(TBXItemSailChart, &QAction::triggered, this, [this] { TBXItemSailChartClick(); });
  connect(TBXItemShowAssociatedPicture, &QAction::triggered, this, [this] { TBXItemShowAssociatedPictureClick(); });
  connect(TBXItemShowAssociatedText, &QAction::triggered, this, [this] { TBXItemShowAssociatedTextClick(); });
  connect(TBXSubmenuItemFabricSheet, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemFabricSheetPopup(); });
  // "Report" opens the report window; its arrow holds the production-details file items.
  TBXSubmenuItemFabricSheet->menuAction()->setToolTip("Show design and production report window");
  QWidget* boutonRapport = TBXToolbarMisc->widgetForAction(TBXSubmenuItemFabricSheet->menuAction());
  // Overrides the InstantPopup set by sousMenu. The button is now split: its main part triggers
  // the menu action, connected below to open the report, and only the arrow drops the menu.
  if (auto* bouton = qobject_cast<QToolButton*>(boutonRapport)) bouton->setPopupMode(QToolButton::MenuButtonPopup);
  connect(TBXSubmenuItemFabricSheet->menuAction(), &QAction::triggered, this,
          [this] { TBXSubmenuItemFabricSheetClick(); });
  // The production-details files belong to the report: its arrow lists them.
  TBXSubmenuItemOpenProject->removeAction(TBXItemOpenTqv);
  // An action may sit in several menus at once, so adding it to the report menu alone would list
  // it twice. Removal only unlists it: the old menu stays its parent, and the connection made in
  // creerBarreFichiers keeps working.
  TBXSubmenuItemSave->removeAction(TBXItemSaveTqv);
  TBXSubmenuItemFabricSheet->addAction(TBXItemOpenTqv);
  TBXSubmenuItemFabricSheet->addAction(TBXItemSaveTqv);
}

// The expanding spacer has to be added first, since it takes the free width and pushes whatever
// follows it to the right end. The Advanced submenu's visibility is worked out only after its
// items have been hidden.
void TFormTrimoraProjectViewer::creerBarreDroite() {
  TBXToolbarRight = barre(*this, "TBXToolbarRight");
  // Pushes the items to the right end of the row.
  ressortBarreDroite = new QWidget(TBXToolbarRight);
  ressortBarreDroite->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  TBXToolbarRight->addWidget(ressortBarreDroite);
  TBXItemNewVersionAvailable = item(TBXToolbarRight, "TBXItemNewVersionAvailable", "New version available...");
  // Shown by the online version check when a newer version exists.
  TBXItemNewVersionAvailable->setVisible(false);

  // Filled with the 3D view's configurations once the view is docked.
  f_menuReglages3D = sousMenu(TBXToolbarRight, "TBXSubmenuItem3DViewSettings", "3D view settings");
  // Unlike the other submenu members, this one is the toolbar action and not the menu; the menu
  // itself is kept in f_menuReglages3D.
  TBXSubmenuItem3DViewSettings = f_menuReglages3D->menuAction();

  TBXSubmenuItemTools = sousMenu(TBXToolbarRight, "TBXSubmenuItemTools", "Tools");
  TBXItemSetup = item(TBXSubmenuItemTools, "TBXItemSetup", "Setup");
  TBXItemShowProjectDetails = item(TBXSubmenuItemTools, "TBXItemShowProjectDetails", "Project details");
  TBXItemPrintOut = item(TBXSubmenuItemTools, "TBXItemPrintOut", "Print out");
  TBXItemSleepMode = item(TBXSubmenuItemTools, "TBXItemSleepMode", "Sleep mode/screen saver");
  TBXItemTabletMode = item(TBXSubmenuItemTools, "TBXItemTabletMode", "Tablet mode");
  TBXItemdebug = item(TBXSubmenuItemTools, "TBXItemdebug", "debug");
  TBXItemResetSettings = item(TBXSubmenuItemTools, "TBXItemResetSettings", "Reset software settings");
  TBXItemMaterialLibrary = item(TBXSubmenuItemTools, "TBXItemMaterialLibrary", "Material library...");
  TBXItemSleepMode->setCheckable(true);
  TBXItemTabletMode->setCheckable(true);
  TBXItemPrintOut->setVisible(false);
  TBXItemdebug->setVisible(false);

  TBXSubmenuItemHelp = sousMenu(TBXToolbarRight, "TBXSubmenuItemHelp", "Help");
  TBXItemAbout = item(TBXSubmenuItemHelp, "TBXItemAbout", "About...");
  TBXItemNews = item(TBXSubmenuItemHelp, "TBXItemNews", "News...");
  TBXItemUpdate = item(TBXSubmenuItemHelp, "TBXItemUpdate", "Update...");
  TBXSubmenuItemAdvanced = sousMenu(TBXSubmenuItemHelp, "TBXSubmenuItemAdvanced", "Advanced");
  TBXItemShowAdjustmentProgress =
      item(TBXSubmenuItemAdvanced, "TBXItemShowAdjustmentProgress", "Show adjustment progress");
  TBXItemRunVNC = item(TBXSubmenuItemAdvanced, "TBXItemRunVNC", "Run VNC (obsolete-hidden)");
  TBXItemRunVNCSecondary =
      item(TBXSubmenuItemAdvanced, "TBXItemRunVNCSecondary", "Run VNC (Secondary) (obsolete-hidden)");
  TBXItemCloseVNC = item(TBXSubmenuItemAdvanced, "TBXItemCloseVNC", "Close VNC (obsolete-hidden)");
  for (QAction* a : {TBXItemShowAdjustmentProgress, TBXItemRunVNC, TBXItemRunVNCSecondary, TBXItemCloseVNC})
    a->setVisible(false);
  // The four items above have just been hidden, so this call hides the "Advanced" entry too,
  // rather than leaving a submenu that opens on nothing.
  majVisibiliteAvance();

  ImageLogo = new QLabel(TBXToolbarRight);
  ImageLogo->setObjectName("ImageLogo");
  ImageLogo->setFixedSize(20, 20);
  ImageLogo->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(20, 20));
  TBXToolbarRight->addWidget(ImageLogo);

  connect(TBXItemNewVersionAvailable, &QAction::triggered, this, [this] { TBXItemNewVersionAvailableClick(); });
  // Showing or hiding this item changes the width the bar needs, so the minimum set by
  // garderBarreDroite has to be computed again.
  connect(TBXItemNewVersionAvailable, &QAction::visibleChanged, this, [this] { garderBarreDroite(); });
  // The ticks for sleep and tablet mode are refreshed from the real state each time the menu is
  // about to open. setChecked() does not emit triggered, so the refresh does not run the click
  // handlers.
  connect(TBXSubmenuItemTools, &QMenu::aboutToShow, this, [this] { TBXSubmenuItemToolsPopup(); });
  connect(TBXItemSetup, &QAction::triggered, this, [this] { TBXItemSetupClick(); });
  connect(TBXItemShowProjectDetails, &QAction::triggered, this, [this] { TBXItemShowProjectDetailsClick(); });
  connect(TBXItemPrintOut, &QAction::triggered, this, [this] { TBXItemPrintOutClick(); });
  connect(TBXItemSleepMode, &QAction::triggered, this, [this] { TBXItemSleepModeClick(); });
  connect(TBXItemTabletMode, &QAction::triggered, this, [this] { TBXItemTabletModeClick(); });
  connect(TBXItemdebug, &QAction::triggered, this, [this] { TBXItemdebugClick(); });
  connect(TBXItemResetSettings, &QAction::triggered, this, [this] { TBXItemResetSettingsClick(); });
  connect(TBXItemMaterialLibrary, &QAction::triggered, this, [] {
    if (QWidget* w = GetFormMaterialLibrary()) {
      w->show();
      w->raise();
    }
  });
  connect(TBXItemAbout, &QAction::triggered, this, [this] { TBXItemAboutClick(); });
  connect(TBXItemNews, &QAction::triggered, this, [this] { TBXItemNewsClick(); });
  connect(TBXItemUpdate, &QAction::triggered, this, [this] { TBXItemUpdateClick(); });
  // Remote support: the items stay hidden; the entry points report it unavailable.
  for (QAction* a : {TBXItemRunVNC, TBXItemRunVNCSecondary})
    connect(a, &QAction::triggered, this, [] {
      bool demarre = false;
      DownloadAndInstallVNC("", "", "", demarre);
    });
  connect(TBXItemCloseVNC, &QAction::triggered, this, [] { StopVNCServer(); });
}

// The panels are children of PanelContent but are not put in its layout, so they float over the
// content and the layout neither places nor sizes them. Code that shows one must also give it its
// geometry.
void TFormTrimoraProjectViewer::creerPanneauxLateraux() {
  PanelContent = new QWidget(this);
  PanelContent->setObjectName("PanelContent");
  auto* disposition = new QVBoxLayout(PanelContent);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  setCentralWidget(PanelContent);

  TBXAlignmentPanelStructure = panneau(PanelContent, "TBXAlignmentPanelStructure");
  TBXAlignmentPanelStructure->resize(379, 400);
  // A strip 4 pixels wide with a horizontal split cursor, made apart from the structure panel and
  // with the same starting height.
  PanelStructureResize = panneau(PanelContent, "PanelStructureResize");
  PanelStructureResize->resize(4, 400);
  PanelStructureResize->setCursor(Qt::SplitHCursor);
  TBXAlignmentPanelMaterials = panneau(PanelContent, "TBXAlignmentPanelMaterials");
  TBXAlignmentPanelBoatNumber = panneau(PanelContent, "TBXAlignmentPanelBoatNumber");
  auto* labelBN = new QLabel("BN", TBXAlignmentPanelBoatNumber);
  labelBN->setObjectName("LabelBoatNumber");
  TBXAlignmentPanelViews = panneau(PanelContent, "TBXAlignmentPanelViews");
  TBXAlignmentPanelMesure = panneau(PanelContent, "TBXAlignmentPanelMesure");
  TBXAlignmentPanelDisplayedMessage = panneau(PanelContent, "TBXAlignmentPanelDisplayedMessage");
  LabelDisplayedMessage = new QLabel(TBXAlignmentPanelDisplayedMessage);
  LabelDisplayedMessage->setObjectName("LabelDisplayedMessage");
  // This panel gets a layout of its own, so the message label follows the panel's size and the
  // panel's hint follows the text.
  auto* dispositionMessage = new QHBoxLayout(TBXAlignmentPanelDisplayedMessage);
  dispositionMessage->setContentsMargins(4, 2, 4, 2);
  dispositionMessage->addWidget(LabelDisplayedMessage);
}

// Creates and connects the timers, but starts only TimerTablet, which then ticks every 200 ms. The
// others stay idle until start() is called on them.
void TFormTrimoraProjectViewer::creerMinuteries() {
  // The file to load opens on the event loop's next turn once start-up is over (the windows
  // are made and shown, the loop runs), with no fixed wait before the first picture.
  TimerFileLoading = minuterie(this, "TimerFileLoading", 0);
  TimerFileLoading->setSingleShot(true);
  TimerBatch = minuterie(this, "TimerBatch", 2000);
  TimerTablet = minuterie(this, "TimerTablet", 200);
  TimerDisplayMesure = minuterie(this, "TimerDisplayMesure", 5000);
  // Fires once, 5 seconds after the last start(): calling start() again while it runs begins the
  // delay anew.
  TimerDisplayMesure->setSingleShot(true);
  TimerWrongPass = minuterie(this, "TimerWrongPass", 1000);
  connect(TimerFileLoading, &QTimer::timeout, this, [this] { TimerFileLoadingTimer(); });
  connect(TimerBatch, &QTimer::timeout, this, [this] { TimerBatchTimer(); });
  connect(TimerTablet, &QTimer::timeout, this, [this] { TimerTabletTimer(); });
  connect(TimerDisplayMesure, &QTimer::timeout, this, [this] { TimerDisplayMesureTimer(); });
  connect(TimerWrongPass, &QTimer::timeout, this, [this] { TimerWrongPassTimer(); });
  TimerTablet->start();
}

// The "Advanced" entry is shown as soon as one of its items is visible, and hidden when none is or
// the menu is empty. It has to be called again after an item's visibility changes, as nothing here
// is connected to do so.
void TFormTrimoraProjectViewer::majVisibiliteAvance() {
  bool visible = false;
  for (QAction* a : TBXSubmenuItemAdvanced->actions()) visible = visible || a->isVisible();
  TBXSubmenuItemAdvanced->menuAction()->setVisible(visible);
}

// Each bar is inserted just before the right-hand one, so the list order is kept: first Files,
// Right; then Files, Vizad, Right; then Files, Vizad, Misc, Right. A bar already in the window is
// moved, not duplicated.
void TFormTrimoraProjectViewer::dockerBarresGauche() {
  for (QToolBar* b : {TBXToolbarFiles, TBXToolbarVizad, TBXToolbarMisc}) insertToolBar(TBXToolbarRight, b);
  garderBarreDroite();
}

void TFormTrimoraProjectViewer::garderBarreDroite() {
  // The row is narrower than its items: the left toolbars fold into their extension
  // buttons, the right-hand one (settings, tools, help) stays whole.
  int largeur = 0;
  // The spacer is left out because its width is only slack; counting it would reserve room that
  // the left bars could use. Hidden items are skipped, so the result holds only until an item's
  // visibility changes.
  for (QAction* a : TBXToolbarRight->actions())
    if (QWidget* w = TBXToolbarRight->widgetForAction(a); w && a->isVisible() && w != ressortBarreDroite)
      largeur += w->sizeHint().width() + TBXToolbarRight->layout()->spacing();
  // The left margin is counted twice to stand for both sides, and 16 pixels are added. With items
  // of 90, 60 and 60, a spacing of 2 and a margin of 4, the sum is 216 and the minimum 216 + 8 +
  // 16 = 240. The value replaces the former one, so repeated calls do not add up.
  TBXToolbarRight->setMinimumWidth(largeur + 2 * TBXToolbarRight->layout()->contentsMargins().left() + 16);
}
