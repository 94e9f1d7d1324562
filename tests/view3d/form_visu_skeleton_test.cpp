/*
 * Checks the 3D view window from the outside: a case prepares the program's settings, opens a
 * window, triggers menu actions or calls its methods, then reads back the window, its view or the
 * settings. The window reads its settings while it is constructed and saves its state into them
 * when it is destroyed, so settings are written before opening and the round trip is tested by
 * closing and opening again. A test subclass replaces the scene assembly with a counter, which
 * separates actions that rebuild the scene from those that just repaint. The fixture supplies two
 * fixed screens, scripted answers for dialogs and a recorder for status texts. Cases that load
 * textures create a headless OpenGL context first.
 */
#include "view3d/UnitFormVisuSkeleton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/screens.h"
#include "platform/window_message.h"
#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"
#include "rig/bateau.h"
#include "support/boat_fixtures.h"
#include "support/registry_fixture.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "view3d/listes_visu.h"
#include "view3d/opengl_widget_host.h"
#include "view3d/visionneuse3d.h"
#include "view3d/textures_vue.h"
#include "view3d/UnitShowHideStringScripts.h"
#include "visu_qt_app.h"

namespace form_visu_skeleton_test {

// A window whose scene assembly counts its runs and may draw the sail or add a camera.
class FenetreComptee : public TFormVisuSkeleton {
public:
  // Without the OpenGL widget the window needs no GL context to be created. While the base
  // constructor runs, a virtual call reaches the base's own AssemblerScene, so the counter starts
  // from zero once the window is ready.
  FenetreComptee() : TFormVisuSkeleton(/*p_hoteOpenGL=*/false) {}
  int reconstructions = 0;
  bool dessinerVoile = false;
  bool ajouterCamera = false;

protected:
  // Does not call the base version, so the scene receives nothing but what the two flags ask for.
  // The sail flag is assigned on each run, false included, because the window reads it after
  // assembly to decide on its hidden sail warning.
  void AssemblerScene() override {
    ++reconstructions;
    f_voileCouranteDessinee = dessinerVoile;
    if (ajouterCamera) {
      auto camera = std::make_unique<t_elt3d_complexe>();
      // The kind is set before the element is moved into the scene, since the local pointer is
      // null afterwards. This kind is what makes the camera toolbar appear in the quick bar case.
      camera->f_genre = "CAMERA";
      Visionneuse3DSkeleton().Scene().ajouter_element(std::move(camera));
    }
  }
};

// Records what the view control asks of its window.
class HoteCompte : public ControlHost {
public:
  // Kept apart because one case accepts a deferred invalidate but no immediate repaint; demandes()
  // adds them for cases where either request will do.
  int invalidations = 0, repeints = 0;
  void invalidate() override { ++invalidations; }
  void repaint() override { ++repeints; }
  void hideCursor() override {}
  void restoreCursor() override {}
  void moveCursor(int32_t, int32_t) override {}
  int demandes() const { return invalidations + repeints; }
};

class FormVisuSkeleton : public testsupport::RegistryFixture {
protected:
  // The order counts: Qt needs its application object before the first widget, and the settings
  // can be filled in once the software object exists. Cases adjust these values before calling
  // ouvrir(), as the window copies them during construction.
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    TrimoraSoftware->f_registryPath = "Software\\qlm\\Trimora2KViewer\\";
    HoteLogiciel().f_OnStatusText = [this](const std::string& t) { statusTexts.push_back(t); };
    t_configRecord& c = TrimoraSoftware->Config();
    c.View3D.ShowQuickBar = true;
    c.View3D.LineWidth = 1.5f;
    c.View3D.FactMouvement = 1;
    c.View3D.FactRotation = 1;
    c.View3D.MRulesPanelFontSize = 8;
    // A width of -1 stands for no saved placement, so the window keeps its design rectangle. The
    // -1 just below does the same for the display configuration: none is current.
    c.confWindows.confFormVisuSkeleton.width = -1;
    c.confVisu.visuConfigEnCours = -1;
    c.Units.Small = TU_MM;
    c.Units.DigitsSmall = 1;
    // The window places itself by the fixture's screens instead of the machine's, so the expected
    // rectangles hold anywhere. The former service is kept for TearDown to put back.
    previousScreens = setScreenService(&ecrans);
  }
  // The window goes first because its destruction still writes into the settings, which
  // DiscardTrimoraSoftware() then removes. The screen service is put back before the fixture, and
  // the fixed screens it owns, are destroyed.
  void TearDown() override {
    fenetre.reset();
    // The scripts switch opens the program's one scripts window; it must not outlive the case.
    delete FormShowHideStringScripts;
    setScreenService(previousScreens);
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  t_configRecord& config() { return TrimoraSoftware->Config(); }
  // The new window is constructed before the assignment destroys an earlier one. A case that
  // reopens must therefore call fenetre.reset() itself first, or the old window would save its
  // state after the new one had read the settings.
  FenetreComptee& ouvrir() {
    fenetre = std::make_unique<FenetreComptee>();
    return *fenetre;
  }
  // Hidden actions are kept and separators alone are dropped, so the expected lists hold entries
  // the user does not see. Visibility is checked separately.
  static std::vector<std::string> captions(QMenu* m) {
    std::vector<std::string> texts;
    for (QAction* a : m->actions())
      if (!a->isSeparator()) texts.push_back(a->text().toStdString());
    return texts;
  }
  // Builds a configuration from flag numbers, which are positions in SwitchesConfig(). For example
  // configAvec({34, 32}) turns on TBXItemOrthographic and TBXItemDisplayYarns and leaves the other
  // flags at their default.
  static t_configVisu configAvec(std::initializer_list<size_t> p_indices, const std::string& p_nom = "") {
    t_configVisu c;
    c.nom = p_nom;
    for (size_t i : p_indices) c.configFlags[i] = true;
    return c;
  }

  // Left, top, width and height: the second screen starts at x = 1920, directly to the right of
  // the first, and is smaller.
  FixedScreens ecrans{{Bounds(0, 0, 1920, 1080), Bounds(1920, 0, 1280, 1024)}};
  ScreenService* previousScreens = nullptr;
  testsupport::ScriptedDialogs dialogs;
  std::vector<std::string> statusTexts;
  std::unique_ptr<FenetreComptee> fenetre;
};

// ---- Set-up ------------------------------------------------------------------------------

TEST_F(FormVisuSkeleton, SetUpWithoutSavedConfigurationsKeepsTheDesignChecks) {
  FenetreComptee& f = ouvrir();
  EXPECT_EQ(f.windowTitle().toStdString(), "Trimora - 3D View");
  EXPECT_EQ(statusTexts, std::vector<std::string>{"Loading 3D view w."});
  // Construction leaves the scene marked as out of date without building it; the first FormShow()
  // does the building.
  EXPECT_TRUE(f.f_sceneAReconstruire);
  EXPECT_EQ(f.f_indiceConfigCourante, -1);
  for (QAction* a : {f.TBXItemVolume, f.TBXItem3DOutline, f.TBXItemMailles, f.TBXItemNet, f.TBXItemTransparency,
                     f.TBXItemSkeleton, f.TBXItemSeams, f.TBXItemDisplayYarnPasses, f.TBXItemAllVizad,
                     f.TBXItemBoatMast, f.TBXItemQuickConfigMenu, f.TBXItemPerspective, f.TBXItemMoveEye})
    EXPECT_TRUE(a->isChecked()) << a->objectName().toStdString();
  for (QAction* a : {f.TBXItemTrihedron, f.TBXItemDepthTest, f.TBXItemOrthographic, f.TBXItemDisplayYarns,
                     f.TBXItemRotateView, f.TBXItemChords, f.TBXItemPanelCheck})
    EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
  TVisionneuse3D& v = f.Visionneuse3DSkeleton();
  EXPECT_EQ(v.LargeurSelection(), 10);
  EXPECT_EQ(v.ModeRotation(), MRPhotoModeler);
  EXPECT_EQ(v.ModeProjection(), MPPerspective);
  // At set-up the view's values do not follow the menu checks: the trihedron item is unchecked
  // while the view shows its trihedron, and the volume item is checked while the view draws no
  // volume. They come together when an item is triggered.
  EXPECT_TRUE(v.TriedreVisible());
  EXPECT_TRUE(v.DessinMailles());
  EXPECT_FALSE(v.DessinVolume());
  EXPECT_DOUBLE_EQ(v.AnglePerspectiveY(), 45);
  EXPECT_DOUBLE_EQ(v.PointSize(), 2);
  EXPECT_TRUE(v.inverserFacettes());
  // The settings' line width replaces the form's 0.75 at set-up.
  EXPECT_DOUBLE_EQ(v.LineWidth(), 1.5);
  EXPECT_FLOAT_EQ(v.CouleurElementsVisu().R(), 0.5f);
  EXPECT_FLOAT_EQ(v.CouleurElementsVisu().G(), 0.5f);
  EXPECT_FLOAT_EQ(v.CouleurElementsVisu().B(), 0.1f);
  EXPECT_TRUE(f.acceptDrops());
  for (int32_t numero : {1030, 1031}) {
    ASSERT_NE(f.CurseurVisu(numero), nullptr) << numero;
    EXPECT_FALSE(f.CurseurVisu(numero)->pixmap().isNull());
  }
  EXPECT_EQ(f.CurseurVisu(1031)->pixmap().width(), 48);
  // Qt gives pixmaps the same cache key when they share the same contents, so this tells that the
  // panel uses cursor 1030 itself and not a look-alike.
  EXPECT_EQ(f.PanelGesture->cursor().pixmap().cacheKey(), f.CurseurVisu(1030)->pixmap().cacheKey());
}

TEST_F(FormVisuSkeleton, OnScreenTheViewDrawsInAGlWidgetThatGoesFirst) {
  // Uses the window class itself, because the counting subclass asks for no OpenGL widget.
  auto f = std::make_unique<TFormVisuSkeleton>(/*p_hoteOpenGL=*/true);
  ASSERT_NE(f->HoteVisionneuse, nullptr);
  // Both sides must be pointers to the same base class: with several bases, the address of the
  // TOpenGLControl part may differ from that of the whole view.
  EXPECT_EQ(&f->HoteVisionneuse->control(), static_cast<TOpenGLControl*>(&f->Visionneuse3DSkeleton()));
  f->SetTailleVue(640, 480);
  EXPECT_EQ(f->HoteVisionneuse->geometry(), QRect(0, 0, 640, 480));
  // Destroying the window with a live OpenGL widget is part of the case. Nothing is read
  // afterwards; the check is that the destruction completes.
  f.reset();
}

TEST_F(FormVisuSkeleton, TheFormGivesTheViewLineWidthThreeQuartersBeforeTheSettings) {
  config().View3D.LineWidth = 0.75f;
  EXPECT_DOUBLE_EQ(ouvrir().Visionneuse3DSkeleton().LineWidth(), 0.75);
}

TEST_F(FormVisuSkeleton, MenuShowsThePartsCaptionsAndHidesTheDesignHiddenItems) {
  FenetreComptee& f = ouvrir();
  EXPECT_EQ(f.TBXSubmenuOptions->title().toStdString(), "   Options");
  EXPECT_EQ(captions(f.TBXSubmenuOptions),
            (std::vector<std::string>{"View point and target", "Projection", "Drawing options", "Lighting", "Controls",
                                      "Vizad elements", "Mould control", "Panel control", "All vizad", "Boat/Mast..",
                                      "Save config", "Configurations", "Quick config menu", "M.Rules",
                                      "Debug OpenGL"}));
  // Qt reads a single ampersand in a caption as a shortcut mark, so the doubled one is what
  // displays as "&".
  EXPECT_EQ(captions(f.TBXSubmenuWindowRatio),
            (std::vector<std::string>{"4/3", "Custom", "Background bitmap ratio", "Set width && height"}));
  EXPECT_EQ(captions(f.TBXSubmenuVizad),
            (std::vector<std::string>{"Chords", "Skeleton", "Outline", "Mould", "Mould-panels", "Battens", "Seams",
                                      "Panels", "Panels", "Patches", "Yarns", "Yarns", "Details", "Mast", "Socket",
                                      "Cam line", "Misc. controls"}));
  EXPECT_EQ(captions(f.TBXSubmenuYarns), (std::vector<std::string>{"Display / hide scripts", "Display yarn passes",
                                                                     "Display yarns", "Draw all black",
                                                                     "Tape layers spreading"}));
  EXPECT_EQ(f.TBXItemMRules->toolTip().toStdString(), "(slow down calculations)");
  // A submenu is hidden through its menuAction(), the entry in the parent menu. The visibility of
  // the QMenu itself just says whether it is popped up at the moment.
  for (QAction* a : {f.TBXItemPanels, f.TBXItemYarns, f.TBXItemDrawTwice, f.TBXItemAxis, f.TBXItemNet,
                     f.TBXItemNormales, f.TBXItemSailAsImage, f.TBXSubmenuLighting->menuAction(),
                     f.TBXSubmenuMouldControl->menuAction(), f.TBXSubmenuPanelControl->menuAction(),
                     f.TBXItemDebugOpenGL, f.TBXSeparatorDebug})
    EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
  for (QAction* a : {f.TBXSubmenuTapeSpreading->menuAction(), f.TBXItemTapeSpreadingParam, f.TBXItemZoomPanel,
                     f.TBXSubmenuCurvaturesColours->menuAction(), f.TBXItemChords, f.TBXItemTrihedron})
    EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
}

// Index 7 is outside the three saved configurations, so the window falls back to index 0 and
// applies "A". Its flags 0, 34 and 32 are the trihedron, orthographic and yarns checks. Volume is
// flag 4, which "B" has and "A" lacks, so an unchecked volume item tells that "A" was taken.
TEST_F(FormVisuSkeleton, ASavedIndexOutOfRangeSelectsAndAppliesTheFirstConfiguration) {
  config().confVisu.configArray = {configAvec({0, 34, 32}, "A"), configAvec({4}, "B"), configAvec({}, "C")};
  config().confVisu.visuConfigEnCours = 7;
  FenetreComptee& f = ouvrir();
  EXPECT_EQ(f.f_indiceConfigCourante, 0);
  EXPECT_TRUE(f.TBXItemTrihedron->isChecked());
  EXPECT_TRUE(f.TBXItemOrthographic->isChecked());
  // Perspective and the yarn passes have no flag of their own. Each is the other half of a radio
  // pair and goes off when flag 34 or 32 turns its partner on.
  EXPECT_FALSE(f.TBXItemPerspective->isChecked());
  EXPECT_TRUE(f.TBXItemDisplayYarns->isChecked());
  EXPECT_FALSE(f.TBXItemDisplayYarnPasses->isChecked());
  EXPECT_FALSE(f.TBXItemVolume->isChecked());
  EXPECT_EQ(f.reconstructions, 0);
  // The "Configurations" menu: the hidden options first, then the names, the current one checked.
  const QList<QAction*> items = f.TBXSubmenuConfigurations->actions();
  // One hidden entry plus three names. The assertion stops the case here if the count is wrong,
  // because the lines below index into the list.
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text().toStdString(), "--options config invisible");
  EXPECT_FALSE(items[0]->isVisible());
  EXPECT_EQ(items[1]->text().toStdString(), "A");
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_FALSE(items[2]->isChecked());
}

struct PlacementCase {
  const char* nom;
  // Its values are given as a flag, width, height, top and left, so the last two come in the
  // opposite order to QRect: {true, 800, 600, 100, 2000} is QRect(2000, 100, 800, 600).
  t_configWindow enregistree;
  QRect attendue;
  // True when opening the window must also store the corrected rectangle in the settings; false
  // when the saved values must stay exactly as they were.
  bool reecrite;
};

TEST_F(FormVisuSkeleton, PlacementStaysOnAScreen) {
  // Row by row: the first centre, (2400, 400), lies on the second screen, so nothing moves. The
  // second, (4400, 2300), is on no screen, so the window is centred on the first: (1920 - 800) / 2
  // = 560 and (1080 - 600) / 2 = 240. The third is also cut down to the screen size, which leaves
  // it at 0, 0. The last has width -1 and keeps the design rectangle.
  const PlacementCase cases[] = {
      {"on the second screen", {true, 800, 600, 100, 2000}, QRect(2000, 100, 800, 600), false},
      {"centre on no screen", {true, 800, 600, 2000, 4000}, QRect(560, 240, 800, 600), true},
      {"larger than the first screen", {true, 2500, 1500, -3000, -3000}, QRect(0, 0, 1920, 1080), true},
      {"nothing saved", {false, -1, 0, 0, 0}, QRect(40, 53, 350, 350), false},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.nom);
    config().confWindows.confFormVisuSkeleton = c.enregistree;
    FenetreComptee& f = ouvrir();
    EXPECT_EQ(f.geometry(), c.attendue);
    // Read while the window is still open, so a corrected placement must have been written during
    // opening and not at closing.
    const t_configWindow& w = config().confWindows.confFormVisuSkeleton;
    if (c.reecrite) EXPECT_EQ(QRect(w.left, w.top, w.width, w.height), c.attendue);
    else EXPECT_EQ(w, c.enregistree);
    // Closing saves the placement into the settings, so it has to happen before the next row
    // writes its own. Left to ouvrir(), the old window would save after the new one had opened and
    // spoil the comparison.
    fenetre.reset();
  }
}

TEST_F(FormVisuSkeleton, ClosingAndCreatingAgainRestoresTheWindowState) {
  {
    FenetreComptee& f = ouvrir();
    f.TBXItemQuickConfigMenu->trigger();
    f.Visionneuse3DSkeleton().SetFactMouvement(2.5f);
    f.Visionneuse3DSkeleton().SetFactRotation(0.5f);
    t_viewPoint vp;
    vp.modeProjection = MPOrtho;
    vp.largeurChampOrtho = 12;
    f.f_listeViewPoints->ajouter({vp, "Bow"});
    f.f_listeConfigsVisu->ajouter(configAvec({1}, "Depth"));
    f.f_listeConfigsVisu->ajouter(configAvec({2}, "Mesh"));
    // Index 1 is "Mesh", whose flag 2 is TBXItemMailles. The reopened window must apply it as well
    // as remember the index, which is why that item's check is tested further down.
    f.f_indiceConfigCourante = 1;
    f.setGeometry(100, 120, 640, 480);
    f.ToolbarsShortcut[2]->setVisible(true);
    // The reference f is dangling from here on; the enclosing block ends so that the name cannot
    // be used by mistake.
    fenetre.reset();
  }
  EXPECT_FALSE(config().View3D.ShowQuickBar);
  FenetreComptee& f = ouvrir();
  EXPECT_FALSE(f.TBXItemQuickConfigMenu->isChecked());
  // isHidden() reports the widget's own state. isVisible() would be false for any child of a
  // window that has not been shown, and so would tell nothing.
  EXPECT_TRUE(f.TBXAlignmentPanelQuickBar->isHidden());
  EXPECT_FLOAT_EQ(f.Visionneuse3DSkeleton().FactMouvement(), 2.5f);
  EXPECT_FLOAT_EQ(f.Visionneuse3DSkeleton().FactRotation(), 0.5f);
  ASSERT_EQ(f.f_listeViewPoints->Count(), 1);
  EXPECT_EQ(f.f_listeViewPoints->get_element(0).nom, "Bow");
  EXPECT_FLOAT_EQ(f.f_listeViewPoints->get_element(0).viewPoint.largeurChampOrtho, 12);
  ASSERT_EQ(f.f_listeConfigsVisu->Count(), 2);
  EXPECT_EQ(f.f_indiceConfigCourante, 1);
  EXPECT_TRUE(f.TBXItemMailles->isChecked());
  EXPECT_EQ(f.geometry(), QRect(100, 120, 640, 480));
  EXPECT_FALSE(f.ToolbarsShortcut[2]->isHidden());
  EXPECT_TRUE(f.ToolbarsShortcut[3]->isHidden());

  // After a reset of the placements the toolbars keep their defaults.
  fenetre.reset();
  // Set after closing, when a layout with toolbar 2 visible has been saved. The toolbar is then
  // hidden because of this flag and not for want of a saved layout.
  config().confWindows.isreset = true;
  EXPECT_TRUE(ouvrir().ToolbarsShortcut[2]->isHidden());
}

TEST_F(FormVisuSkeleton, MissingSavedArraysAndToolbarLayoutLeaveTheDefaults) {
  FenetreComptee& f = ouvrir();
  EXPECT_EQ(f.f_listeViewPoints->Count(), 0);
  EXPECT_EQ(f.f_listeConfigsVisu->Count(), 0);
  for (QToolBar* t : f.ToolbarsShortcut) EXPECT_TRUE(t->isHidden());
  // The single entry is the hidden options item that precedes the names, so an empty list of view
  // points still gives a menu with one action.
  EXPECT_EQ(f.TBXSubmenuViewPoints->actions().size(), 1);
}

// ---- Display configurations and view points ------------------------------------------------

TEST_F(FormVisuSkeleton, GetConfigVisuListsTheFortyChecksInFlagOrder) {
  FenetreComptee& f = ouvrir();
  const char* const noms[40] = {
      "TBXItemTrihedron", "TBXItemDepthTest", "TBXItemMailles", "TBXItemNet", "TBXItemVolume",
      "TBXItemDrawTwice", "TBXItemAxis", "TBXItemChords", "TBXItemSkeleton", "TBXItemMould",
      "TBXItemMast", "TBXItemSocket", "TBXItemCamLine", "TBXItemBattens", "TBXItemSeams",
      "TBXSubmenuPanels", "TBXItemPatches", "TBXItemDetails", "TBXSubmenuVerticals", "TBXSubmenuSections",
      "TBXSubmenuCurvaturesPolars", "TBXItemTransparency", "TBXItem3DOutline", "TBXItemAllVizad",
      "TBXItemBoatMast", "TBXItemPanelCheck", "TBXItemRefPlan", "TBXItemOutline", "TBXItemAdaptativeDT",
      "TBXSubmenuYarns", "TBXItemRigOrder", "TBXItemRefScale", "TBXItemDisplayYarns",
      "TBXSubmenuCurvaturesColours", "TBXItemOrthographic", "TBXItemDrawAllBlack", "TBXItemWithOutlines",
      "TBXItemMiscControls", "TBXItemColorMaterial", "TBXItemProjectOnMould"};
  const std::array<QAction*, 40> switches = f.SwitchesConfig();
  for (size_t i = 0; i < 40; ++i) EXPECT_EQ(switches[i]->objectName().toStdString(), noms[i]) << i;
  // Turns on one switch at a time and compares the whole configuration, so a switch that reaches
  // the wrong flag, or a second flag as well, is reported by name.
  for (size_t i = 0; i < 40; ++i) {
    for (QAction* a : switches) a->setChecked(false);
    switches[i]->setChecked(true);
    const t_configVisu c = f.GetConfigVisu();
    EXPECT_EQ(c, configAvec({i})) << noms[i];
  }
}

TEST_F(FormVisuSkeleton, SetConfigVisuKeepsTheRadioPairsAndNeverRebuilds) {
  FenetreComptee& f = ouvrir();
  f.SetConfigVisu(configAvec({34, 32}));
  EXPECT_TRUE(f.TBXItemOrthographic->isChecked());
  EXPECT_FALSE(f.TBXItemPerspective->isChecked());
  EXPECT_TRUE(f.TBXItemDisplayYarns->isChecked());
  EXPECT_FALSE(f.TBXItemDisplayYarnPasses->isChecked());
  // An empty configuration is not an empty menu: with flags 34 and 32 off, the pairs fall back to
  // perspective and yarn passes. Reading the configuration back gives no flag, as those two
  // partners are not stored.
  f.SetConfigVisu(configAvec({}));
  EXPECT_TRUE(f.TBXItemPerspective->isChecked());
  EXPECT_TRUE(f.TBXItemDisplayYarnPasses->isChecked());
  EXPECT_EQ(f.GetConfigVisu(), configAvec({}));
  EXPECT_EQ(f.reconstructions, 0);
}

// A caption is the saved name followed by the projection of that view point. The second one keeps
// the default projection, which is perspective.
TEST_F(FormVisuSkeleton, ViewPointsMenuCaptionsAndCheck) {
  t_viewPoint ortho, persp;
  ortho.modeProjection = MPOrtho;
  config().View3D.viewPointsArray = {{ortho, "Top"}, {persp, "Bow"}};
  FenetreComptee& f = ouvrir();
  // The index counts view points and not menu entries. With the hidden options item in front, view
  // point 1 is items[2], and the menu has to be filled again for the check to move.
  f.f_indiceViewPointCourant = 1;
  f.RemplirMenuViewPoints();
  const QList<QAction*> items = f.TBXSubmenuViewPoints->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text().toStdString(), "--options views invisible");
  EXPECT_FALSE(items[0]->isVisible());
  EXPECT_EQ(items[1]->text().toStdString(), "Top [Ortho]");
  EXPECT_EQ(items[2]->text().toStdString(), "Bow [persp]");
  EXPECT_FALSE(items[1]->isChecked());
  EXPECT_TRUE(items[2]->isChecked());
  EXPECT_EQ(captions(items[1]->menu()), (std::vector<std::string>{"Delete", "Rename"}));
}

// Writing at index 5 of a one-element list appends at index 1 and leaves no gap, and writing at 0
// replaces "a" by "c". Removing index 0 then leaves "b" alone, removing index 9 is ignored, and
// reading index 1 throws because one element is left.
TEST(ListeConfigVisu, SetElementReplacesInsideAndAppendsBeyond) {
  t_listeConfigVisu liste;
  t_configVisu a, b, c;
  a.nom = "a", b.nom = "b", c.nom = "c";
  liste.set_element(0, a);
  liste.set_element(5, b);
  liste.set_element(0, c);
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.get_element(0).nom, "c");
  EXPECT_EQ(liste.get_element(1).nom, "b");
  liste.supprimer_element(0);
  liste.supprimer_element(9);
  EXPECT_EQ(liste.Count(), 1);
  EXPECT_THROW(liste.get_element(1), std::out_of_range);
}

// ---- Switches ------------------------------------------------------------------------------

TEST_F(FormVisuSkeleton, ViewSwitchesRepaintWithoutRebuilding) {
  FenetreComptee& f = ouvrir();
  HoteCompte hote;
  f.Visionneuse3DSkeleton().SetHost(&hote);
  f.TBXItemTrihedron->trigger();
  EXPECT_TRUE(f.Visionneuse3DSkeleton().TriedreVisible() == f.TBXItemTrihedron->isChecked());
  EXPECT_GE(hote.demandes(), 1);
  // The count is taken again after the first switch so that the transparency switch has to cause a
  // request of its own. That item is checked at set-up, so the trigger turns transparency off.
  const int avant = hote.demandes();
  f.TBXItemTransparency->trigger();
  EXPECT_FALSE(f.Visionneuse3DSkeleton().Scene().f_useTransparency);
  EXPECT_GT(hote.demandes(), avant);
  f.TBXItemOrthographic->trigger();
  EXPECT_EQ(f.Visionneuse3DSkeleton().ModeProjection(), MPOrtho);
  EXPECT_EQ(f.reconstructions, 0);
  // The host is a local object while the window lives until TearDown, so the view must let go of
  // it before the case returns.
  f.Visionneuse3DSkeleton().SetHost(nullptr);
}

// Exactly one rebuild is expected for each trigger, even where a radio pair changes two checks at
// once. A rebuild attached to each change of check would count two.
TEST_F(FormVisuSkeleton, GeometrySwitchesRebuildOnceEach) {
  FenetreComptee& f = ouvrir();
  std::vector<QAction*> items = {f.TBXItemDepthTest, f.TBXItemAdaptativeDT, f.TBXItemRigOrder,
                                 f.TBXItemColorMaterial, f.TBXItemRefPlan, f.TBXItemPanelCheck,
                                 f.TBXItemAllVizad, f.TBXItemBoatMast, f.TBXSubmenuSections->menuAction()};
  for (QAction* a : f.TBXSubmenuVizad->actions())
    if (a->isCheckable()) items.push_back(a);
  // TBXItemDisplayYarns comes before TBXItemDisplayYarnPasses on purpose: the passes are checked
  // at set-up, so in this order each trigger really switches the pair over.
  for (QAction* a : {f.TBXItemWithOutlines, f.TBXItemDisplayYarns, f.TBXItemDisplayYarnPasses, f.TBXItemDrawAllBlack})
    items.push_back(a);
  for (QAction* a : items) {
    const int avant = f.reconstructions;
    a->trigger();
    EXPECT_EQ(f.reconstructions, avant + 1) << a->objectName().toStdString();
  }
  EXPECT_TRUE(f.Visionneuse3DSkeleton().DepthTest());
  EXPECT_EQ(f.Visionneuse3DSkeleton().DepthTestMode(), 1);
}

// Nothing is meant for the scene and the view, which must see neither a rebuild nor a repaint
// request. The scripts switch may still open its own window, which TearDown deletes.
TEST_F(FormVisuSkeleton, SwitchesThatDoNothing) {
  FenetreComptee& f = ouvrir();
  HoteCompte hote;
  f.Visionneuse3DSkeleton().SetHost(&hote);
  for (QAction* a : {f.TBXItemNormales, f.TBXItemSailAsImage, f.TBXItemDebugOpenGL, f.TBXItemDisplayHideScripts})
    a->trigger();
  EXPECT_EQ(f.reconstructions, 0);
  EXPECT_EQ(hote.demandes(), 0);
  EXPECT_FALSE(f.Visionneuse3DSkeleton().DessinNormales());
  f.Visionneuse3DSkeleton().SetHost(nullptr);
}

// The prompt names the small unit, set to millimetres by the fixture, and the answer is converted
// before it is stored: 250 mm becomes 0.25. Accepting a value also turns the spreading on and
// checks the submenu entry.
TEST_F(FormVisuSkeleton, TapeLayersSpreadingParameterAsksInTheSmallUnit) {
  FenetreComptee& f = ouvrir();
  dialogs.scriptInput("250");
  f.TBXItemTapeSpreadingParam->trigger();
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].caption, "Tape layers spreading");
  EXPECT_EQ(dialogs.entries()[0].text, "Enter the tape layers spreading value (mm)");
  EXPECT_FLOAT_EQ(f.f_facteurEclatementTapes, 0.25f);
  EXPECT_TRUE(f.f_eclatementTapes);
  EXPECT_TRUE(f.TBXSubmenuTapeSpreading->menuAction()->isChecked());
  EXPECT_EQ(f.reconstructions, 0);  // no current sail

  // The empty string scripts no input at all, which acts as a cancelled dialog, while "abc" is an
  // answer that gives no number. Both must leave the 0.25 from before.
  for (const char* reponse : {"", "abc"}) {
    dialogs.clear();
    if (*reponse) dialogs.scriptInput(reponse);
    f.TBXItemTapeSpreadingParam->trigger();
    EXPECT_FLOAT_EQ(f.f_facteurEclatementTapes, 0.25f) << reponse;
  }
  // The submenu's own entry is the on/off switch, separate from the parameter item inside it.
  f.TBXSubmenuTapeSpreading->menuAction()->trigger();
  EXPECT_FALSE(f.f_eclatementTapes);
  EXPECT_FALSE(f.TBXSubmenuTapeSpreading->menuAction()->isChecked());
}

TEST_F(FormVisuSkeleton, CancelledTapeParameterChangesNothing) {
  FenetreComptee& f = ouvrir();
  f.TBXItemTapeSpreadingParam->trigger();
  EXPECT_FLOAT_EQ(f.f_facteurEclatementTapes, 1.0f);
  EXPECT_FALSE(f.f_eclatementTapes);
  EXPECT_FALSE(f.TBXSubmenuTapeSpreading->menuAction()->isChecked());
}

// ---- Quick bar, warnings and notices -------------------------------------------------------

TEST_F(FormVisuSkeleton, QuickBarWidthAddsTheCameraToolbarOnlyWithACamera) {
  FenetreComptee& f = ouvrir();
  f.SetTailleVue(800, 600);
  // Taken before any rebuild as the width of the configuration toolbar alone; the later widths are
  // compared with it.
  const int largeurConfig = f.TBXToolbarQuick->sizeHint().width();
  f.ReconstruireScene();
  EXPECT_TRUE(f.TBXToolbarQuickCam->isHidden());
  EXPECT_EQ(f.TBXAlignmentPanelQuickBar->width(), largeurConfig);
  // Left of the options panel, 64 wide or as wide as its button needs.
  EXPECT_GE(f.LargeurPanneauOptions(), 64);
  // The bar is placed from the right edge of the view: 800 less its own width less that of the
  // options panel.
  EXPECT_EQ(f.TBXAlignmentPanelQuickBar->x(), 800 - largeurConfig - f.LargeurPanneauOptions());
  f.ajouterCamera = true;
  f.ReconstruireScene();
  EXPECT_FALSE(f.TBXToolbarQuickCam->isHidden());
  EXPECT_EQ(f.TBXAlignmentPanelQuickBar->width(), largeurConfig + f.TBXToolbarQuickCam->sizeHint().width());
  // The test assembly adds a camera but does not remove one. The toolbar can hide again only if
  // ReconstruireScene() empties the scene before assembling it, so this step also covers that
  // clearing.
  f.ajouterCamera = false;
  f.ReconstruireScene();
  EXPECT_TRUE(f.TBXToolbarQuickCam->isHidden());
}

TEST_F(FormVisuSkeleton, HiddenSailWarningAndStacking) {
  FenetreComptee& f = ouvrir();
  f.SetTailleVue(800, 600);
  t_VoileSk voile;
  // Keeps SetVoileSk() from framing the view on this sail, which has been given no skeleton.
  f.f_sansCadrage = true;
  f.SetVoileSk(&voile);
  f.ReconstruireScene();
  EXPECT_FALSE(f.PanelWarningActiveSailIsNotVisible->isHidden());
  EXPECT_EQ(f.PanelWarningActiveSailIsNotVisible->findChild<QLabel*>()->text().toStdString(),
            "Warning, the active sail is hidden!");
  f.dessinerVoile = true;
  f.ReconstruireScene();
  EXPECT_TRUE(f.PanelWarningActiveSailIsNotVisible->isHidden());

  // The panels are shown before the rebuild because it computes their positions. They stack
  // downwards from the quick bar with gaps of 2 pixels, in a fixed order: yarn script, edge
  // measurements, hidden sail.
  f.dessinerVoile = false;
  f.PanelWarningYarnScriptHidden->show();
  f.PanelWarningSailEdgeMeasurements->show();
  f.ReconstruireScene();
  const QRect barre = f.TBXAlignmentPanelQuickBar->geometry();
  const int y1 = barre.y() + barre.height() + 2;
  EXPECT_EQ(f.PanelWarningYarnScriptHidden->y(), y1);
  const int y2 = y1 + f.PanelWarningYarnScriptHidden->height() + 2;
  EXPECT_EQ(f.PanelWarningSailEdgeMeasurements->y(), y2);
  EXPECT_EQ(f.PanelWarningActiveSailIsNotVisible->y(), y2 + f.PanelWarningSailEdgeMeasurements->height() + 2);
  EXPECT_EQ(f.PanelWarningYarnScriptHidden->x(), (800 - f.PanelWarningYarnScriptHidden->width()) / 2);
  // The sail is local and the window outlives it, so the window must drop its pointer first.
  f.SetVoileSk(nullptr);
}

TEST_F(FormVisuSkeleton, NoticeTimersAreOneShot) {
  FenetreComptee& f = ouvrir();
  const std::pair<QTimer*, int> timers[] = {{f.TimerMRulesFileNotFound, 5000},
                                            {f.TimerDebugMessage, 10000},
                                            {f.TimerConfirmationLoadBackground, 5000},
                                            {f.TimerToolTipGauge, 100}};
  for (const auto& [t, ms] : timers) {
    EXPECT_EQ(t->interval(), ms) << t->objectName().toStdString();
    EXPECT_TRUE(t->isSingleShot());
    EXPECT_FALSE(t->isActive());
  }
  // Calls the timer's handler directly instead of waiting five seconds. A one-shot timer stops by
  // itself when it expires, but not when its handler is called by hand, so the handler has to stop
  // it as well as hide the panel.
  f.PanelConfirmationLoadBackground->show();
  f.TimerConfirmationLoadBackground->start();
  f.TimerConfirmationLoadBackgroundTimer();
  EXPECT_TRUE(f.PanelConfirmationLoadBackground->isHidden());
  EXPECT_FALSE(f.TimerConfirmationLoadBackground->isActive());
}

// ---- View settings and background ----------------------------------------------------------

TEST_F(FormVisuSkeleton, AppliquerConfigView3DCopiesTheSettingsWithoutRepainting) {
  FenetreComptee& f = ouvrir();
  // A reference into the live settings, changed after the window was opened. The view sees nothing
  // of these values until AppliquerConfigView3D() copies them.
  t_configRecord_View3D& s = config().View3D;
  s.BackGroundColor = 0x336699;  // red 0x99, green 0x66, blue 0x33
  s.BackGroundColorShadingOff = 0x0000FF;
  s.LineWidth = 2;
  s.Selection3DActive = true;
  s.Selection3DOpenGL = true;
  s.Hint3DActive = false;
  s.NearClipPlanDist = 0.5f;
  s.FarClipPlanDist = 900;
  s.HideMouseOn3DViewRotation = true;
  s.FactMouvement = 3;
  s.FactRotation = 4;
  s.AMD_Mode = true;
  s.MRulesPanelFontSize = 10;
  HoteCompte hote;
  TVisionneuse3D& v = f.Visionneuse3DSkeleton();
  v.SetHost(&hote);
  f.AppliquerConfigView3D();
  // Immediate repaints alone are ruled out; the case makes no claim about invalidations.
  EXPECT_EQ(hote.repeints, 0);
  EXPECT_FALSE(v.HasBackGroundBitmap());
  EXPECT_FLOAT_EQ(v.CouleurFond().R(), 0x99 / 255.0f);
  EXPECT_FLOAT_EQ(v.CouleurFond().G(), 0x66 / 255.0f);
  EXPECT_FLOAT_EQ(v.CouleurFond().B(), 0x33 / 255.0f);
  // Colours are stored with red in the low byte, so 0x0000FF is pure red: 1 for red and 0 for
  // blue.
  EXPECT_FLOAT_EQ(v.CouleurFondDegrade().R(), 1.0f);
  EXPECT_FLOAT_EQ(v.CouleurFondDegrade().B(), 0.0f);
  EXPECT_DOUBLE_EQ(v.LineWidth(), 2);
  EXPECT_TRUE(v.Selection3DActive());
  EXPECT_TRUE(v.Selection3DOpenGL());
  EXPECT_FALSE(v.SelectionContinue());
  EXPECT_DOUBLE_EQ(v.NearClipPlanDist(), 0.5);
  EXPECT_DOUBLE_EQ(v.FarClipPlanDist(), 900);
  EXPECT_TRUE(v.HideMouseOn3DViewRotation());
  EXPECT_FLOAT_EQ(v.FactMouvement(), 3);
  EXPECT_FLOAT_EQ(v.FactRotation(), 4);
  EXPECT_TRUE(v.AMD_mode());
  EXPECT_EQ(f.TBXLabelMRules->font().pointSize(), 10);
  EXPECT_EQ(f.f_hauteurItemGauge, 16);  // Round(16.25)
  v.SetHost(nullptr);
}

// Base for the cases that load textures. They call contexte() straight after ouvrir() and assert
// an empty result, so a failure prints its reason.
class FormVisuSkeletonGL : public FormVisuSkeleton {
protected:
  // The view draws headless: empty when it has its context, else why not (the project
  // installs Mesa's EGL, so a missing context is a fault, not a machine without GL).
  std::string contexte(FenetreComptee& f) {
    TVisionneuse3D& v = f.Visionneuse3DSkeleton();
    // The factory must be in place before initOpenGL(), which creates the context through it.
    v.SetContextFactory(CreateHeadlessGlBackend);
    try {
      v.initOpenGL();
    } catch (const std::exception& e) {
      return std::string("no headless GL context: ") + e.what();
    }
    return v.hrc() != nullptr ? "" : "no headless GL context (Mesa's surfaceless EGL)";
  }
};

TEST_F(FormVisuSkeletonGL, AMissingBackgroundFileFallsBackToTheGradientOrNothing) {
  for (bool degrade : {true, false}) {
    SCOPED_TRACE(degrade);
    config().View3D.BackgroundPicture = path("deleted.png");
    // Despite the setting's name, true gives the gradient and false gives a plain background. The
    // gradient counts as a background bitmap, which is why the expectation below equals this
    // value.
    config().View3D.BackGroundShadingOff = degrade;
    FenetreComptee& f = ouvrir();
    ASSERT_EQ(contexte(f), "");
    f.FormShow();
    EXPECT_EQ(f.Visionneuse3DSkeleton().HasBackGroundBitmap(), degrade);
    EXPECT_EQ(f.reconstructions, 1);
    EXPECT_FALSE(f.f_sceneAReconstruire);
    // Showing the window a second time must not rebuild: the first FormShow() cleared the mark
    // that the scene was out of date.
    f.FormShow();
    EXPECT_EQ(f.reconstructions, 1);
    fenetre.reset();
  }
}

TEST_F(FormVisuSkeletonGL, CancelOnTheBackgroundNoticeRemovesThePicture) {
  config().View3D.BackgroundPicture = path("gone.png");
  config().View3D.BackGroundShadingOff = true;
  FenetreComptee& f = ouvrir();
  ASSERT_EQ(contexte(f), "");
  TVisionneuse3D& v = f.Visionneuse3DSkeleton();
  // Loads a gradient first so that the cancel button has a texture to replace. The count of 1
  // further down shows that the reloaded gradient takes its place and textures do not pile up.
  v.LoadTextureDegrade();
  f.PanelConfirmationLoadBackground->show();
  f.BoutonAnnulerFond->click();
  EXPECT_TRUE(f.PanelConfirmationLoadBackground->isHidden());
  EXPECT_EQ(config().View3D.BackgroundPicture, "");
  EXPECT_TRUE(v.HasBackGroundBitmap());  // the gradient again
  EXPECT_EQ(v.ListTextures().Count(), 1);

  config().View3D.BackGroundShadingOff = false;
  f.AnnulerImageFond();
  EXPECT_FALSE(v.HasBackGroundBitmap());
}

TEST_F(FormVisuSkeletonGL, BackgroundBitmapRatioShowsOnlyWithABackground) {
  FenetreComptee& f = ouvrir();
  ASSERT_EQ(contexte(f), "");
  f.SetTailleVue(800, 600);
  // The item's visibility is decided when the submenu is about to open, so the handler is called
  // before each check; loading a background does not update the menu by itself here.
  f.TBXSubmenuWindowRatioPopup();
  EXPECT_FALSE(f.TBXItemRatioBitmap->isVisible());
  f.Visionneuse3DSkeleton().LoadTextureDegrade();  // a 64 x 64 picture
  f.TBXSubmenuWindowRatioPopup();
  EXPECT_TRUE(f.TBXItemRatioBitmap->isVisible());
  // The ratio is that of the picture: 64 / 64 = 1. The width stays at 800 and the height becomes
  // 800 / 1 = 800.
  f.TBXItemRatioBitmap->trigger();
  int32_t l = 0, h = 0;
  f.GetTailleVue(l, h);
  EXPECT_EQ(l, 800);
  EXPECT_EQ(h, 800);
}

// ---- Window size and ratio -----------------------------------------------------------------

TEST_F(FormVisuSkeleton, ViewSizeIsTheClientAreaLessTheStatusBar) {
  FenetreComptee& f = ouvrir();
  f.SetTailleVue(800, 600);
  int32_t l = 0, h = 0;
  f.GetTailleVue(l, h);
  EXPECT_EQ(l, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(f.height(), 600 + f.StatusBarVisuSkeleton->height());
  EXPECT_EQ(f.Visionneuse3DSkeleton().Width(), 800);
  EXPECT_EQ(f.Visionneuse3DSkeleton().Height(), 600);
  // A size with either side zero, negative or as large as 10001 is refused as a whole. The valid
  // side is not applied alone, so the view stays at 800 by 600.
  for (auto [wl, wh] : {std::pair{0, 100}, {100, 0}, {10001, 100}, {-5, 100}}) {
    f.SetTailleVue(wl, wh);
    f.GetTailleVue(l, h);
    EXPECT_EQ(l, 800);
    EXPECT_EQ(h, 600);
  }
}

TEST_F(FormVisuSkeleton, RatioItems) {
  FenetreComptee& f = ouvrir();
  std::vector<std::pair<double, int>> appels;
  // Records the height at the moment of the call as well as the ratio, which is how the case tells
  // whether the listener runs before or after the resize.
  f.f_OnRatioChange = [&](void*, double r) {
    int32_t l = 0, h = 0;
    f.GetTailleVue(l, h);
    appels.push_back({r, h});
  };
  f.SetTailleVue(800, 500);
  f.TBXItemRatio43->trigger();
  int32_t l = 0, h = 0;
  f.GetTailleVue(l, h);
  EXPECT_EQ(h, std::lrint(800 / 1.3333334));
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_NEAR(appels[0].first, 1.3333334, 1e-9);
  EXPECT_EQ(appels[0].second, 500);  // told before the size changes

  // A plain number is applied without a question: the width stays and 800 / 1.5 = 533.33 rounds to
  // 533.
  dialogs.scriptInput("1.5");
  f.TBXItemRatioCustom->trigger();
  ASSERT_EQ(dialogs.entries().size(), 1u);
  EXPECT_EQ(dialogs.entries()[0].caption, "Window ratio");
  EXPECT_EQ(dialogs.entries()[0].text, "Window ratio (value or expression)");
  f.GetTailleVue(l, h);
  EXPECT_EQ(h, 533);

  dialogs.clear();
  // An expression is evaluated and shown for confirmation, hence the second dialog. 16 / 9 gives
  // 1.77778, and 800 / 1.77778 gives a height of 450.
  dialogs.scriptInput("16/9");
  dialogs.scriptAnswer(mrYes);
  f.TBXItemRatioCustom->trigger();
  ASSERT_EQ(dialogs.entries().size(), 2u);
  EXPECT_EQ(dialogs.entries()[1].text, "Coefficient = 1.77778.  Apply?");
  f.GetTailleVue(l, h);
  EXPECT_EQ(h, 450);

  // Zero, a negative value, an expression worth zero and a text that is no number are dropped
  // before the listener is told, so neither the height nor the number of calls changes.
  for (const char* refuse : {"0", "-2", "0/5", "abc"}) {
    dialogs.clear();
    dialogs.scriptInput(refuse);
    const size_t avant = appels.size();
    f.TBXItemRatioCustom->trigger();
    f.GetTailleVue(l, h);
    EXPECT_EQ(h, 450) << refuse;
    EXPECT_EQ(appels.size(), avant) << refuse;
  }
  dialogs.clear();
  dialogs.scriptInput("4/2");
  // The expression is valid, worth 2, and would give a height of 400; the answer No keeps 450.
  dialogs.scriptAnswer(mrNo);
  f.TBXItemRatioCustom->trigger();
  f.GetTailleVue(l, h);
  EXPECT_EQ(h, 450);
}

TEST_F(FormVisuSkeleton, SetWidthAndHeightReadsTheDigits) {
  FenetreComptee& f = ouvrir();
  f.SetTailleVue(640, 480);
  struct Cas {
    const char* reponse;
    int largeur, hauteur;
  };
  // The rows build on each other: a refused answer expects the size left by the row before it.
  // Refused here are a zero height, a missing width, a width of 20000 and an answer with a single
  // number. Both "x" and "*" separate the two values.
  const Cas cas[] = {{"1024 x 768", 1024, 768}, {"1024x7a68", 1024, 768}, {"800 x 0", 1024, 768},
                     {"x 500", 1024, 768},      {"20000 x 10", 1024, 768}, {"300", 1024, 768},
                     {"300*200", 300, 200}};
  for (const Cas& c : cas) {
    dialogs.clear();
    dialogs.scriptInput(c.reponse);
    f.TBXItemSetWidthHeight->trigger();
    EXPECT_EQ(dialogs.entries().at(0).caption, "Window size");
    EXPECT_EQ(dialogs.entries().at(0).text, "Window width && height");
    int32_t l = 0, h = 0;
    f.GetTailleVue(l, h);
    EXPECT_EQ(l, c.largeur) << c.reponse;
    EXPECT_EQ(h, c.hauteur) << c.reponse;
  }
  dialogs.clear();
  f.TBXItemSetWidthHeight->trigger();  // cancelled
  int32_t l = 0, h = 0;
  f.GetTailleVue(l, h);
  EXPECT_EQ(l, 300);
  EXPECT_EQ(h, 200);
}

// ---- Framing -------------------------------------------------------------------------------

TEST_F(FormVisuSkeleton, FramingWithoutBoatOrSailTargetsTheOrigin) {
  FenetreComptee& f = ouvrir();
  TVisionneuse3D& v = f.Visionneuse3DSkeleton();
  // About 42.43, the diagonal of a 30 by 30 square. The eye is placed 1.5 times this far from the
  // target, so at z = 63.64, or -63.64 from the other side.
  const double e = std::sqrt(1800.0);
  struct Cas {
    int largeur, hauteur;
    double champ;
  };
  // The two shapes exercise both limits of the field. With 30 for both sides in the rule of the
  // next case, a 400 by 600 view is limited by its width, 1.2 * 30 = 36, and an 800 by 600 view by
  // its height, 36 * 800 / 600 = 48.
  for (const Cas& c : {Cas{400, 600, 36}, Cas{800, 600, 36 * 800.0 / 600}}) {
    f.SetTailleVue(c.largeur, c.hauteur);
    for (bool autreCote : {false, true}) {
      f.CadrerVue(autreCote, /*p_cadrerRig=*/true);
      const t_viewPoint vp = v.GetViewPoint();
      EXPECT_NEAR(vp.posVisee[0], 0, 1e-5);
      EXPECT_NEAR(vp.posVisee[1], 0, 1e-5);
      EXPECT_NEAR(vp.posVisee[2], 0, 1e-5);
      EXPECT_NEAR(vp.posOeil[2], (autreCote ? -1.5 : 1.5) * e, 1e-3);
      EXPECT_NEAR(vp.posHaut[1], std::sqrt(0.5), 1e-5);
      EXPECT_NEAR(vp.posHaut[2], std::sqrt(0.5), 1e-5);
      EXPECT_NEAR(vp.largeurChampOrtho, c.champ, 1e-4);
    }
  }
}

// The expected values are worked out again here from the four corners of the sail. The target is
// the middle of their box in x and y with the mean of their z, and the eye stands off along z by
// 1.5 times the longer side of that box.
TEST_F(FormVisuSkeleton, FramingOnASailUsesItsCornerBoxSeenAlongZ) {
  FenetreComptee& f = ouvrir();
  f.SetTailleVue(800, 600);
  t_VoileSk voile;
  voile.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailDesign()));
  const t_triangle t = voile.skeleton()->GetTriangle();
  f.f_sansCadrage = true;
  f.SetVoileSk(&voile);
  f.CadrerVue(false, false);
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (const t_vect3& p : {t.amure, t.drisse, t.corne, t.ecoute}) {
    xmin = std::min(xmin, double(p[0])), xmax = std::max(xmax, double(p[0]));
    ymin = std::min(ymin, double(p[1])), ymax = std::max(ymax, double(p[1]));
  }
  const double zMoyen = (double(t.amure[2]) + t.drisse[2] + t.corne[2] + t.ecoute[2]) / 4;
  const double e = std::max(xmax - xmin, ymax - ymin);
  const t_viewPoint vp = f.Visionneuse3DSkeleton().GetViewPoint();
  EXPECT_NEAR(vp.posVisee[0], (xmin + xmax) / 2, 1e-4);
  EXPECT_NEAR(vp.posVisee[1], (ymin + ymax) / 2, 1e-4);
  EXPECT_NEAR(vp.posVisee[2], zMoyen, 1e-4);
  EXPECT_NEAR(vp.posOeil[2], zMoyen + 1.5 * e, 1e-3);
  auto d = [](const t_vect3& a, const t_vect3& b) {
    return std::sqrt(std::pow(a[0] - b[0], 2.0) + std::pow(a[1] - b[1], 2.0) + std::pow(a[2] - b[2], 2.0));
  };
  const double b = std::max(d(t.amure, t.ecoute), d(t.drisse, t.corne));
  const double c = std::max(d(t.amure, t.drisse), d(t.ecoute, t.corne));
  // The field uses the lengths of the edges, not the box, with a margin of 1.2. For b = 4 and c =
  // 2, 600 * 4 / 800 = 3 exceeds c, so the width decides: 4.8. For b = 4 and c = 10 the height
  // decides: 1.2 * 10 * 800 / 600 = 16.
  EXPECT_NEAR(vp.largeurChampOrtho, c < 600 * b / 800 ? 1.2 * b : 1.2 * c * 800 / 600, 1e-4);
  f.SetVoileSk(nullptr);
}

TEST_F(FormVisuSkeleton, SetVoileSkFramesOnlyWhenAskedAndNeverRebuilds) {
  FenetreComptee& f = ouvrir();
  f.SetTailleVue(800, 600);
  TVisionneuse3D& v = f.Visionneuse3DSkeleton();
  t_VoileSk voile;
  voile.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailDesign()));
  const t_viewPoint depart = v.GetViewPoint();

  config().View3D.AutoScaleOnSailInDesign = false;
  f.SetVoileSk(&voile);  // no boat: nothing asks for framing
  EXPECT_EQ(v.GetViewPoint(), depart);

  // With automatic scaling on, f_sansCadrage still has the last word. Once that is cleared, the
  // sail is framed even though it is already the current one.
  config().View3D.AutoScaleOnSailInDesign = true;
  f.f_sansCadrage = true;
  f.SetVoileSk(&voile);
  EXPECT_EQ(v.GetViewPoint(), depart);
  EXPECT_EQ(f.GetVoileSk(), &voile);

  f.f_sansCadrage = false;
  f.SetVoileSk(&voile);
  EXPECT_NE(v.GetViewPoint(), depart);
  EXPECT_EQ(f.reconstructions, 0);
  f.SetVoileSk(nullptr);
}

// A boat without sail geometries and with at most one sail frames each new sail, and
// only a new one; a boat with a geometry, or with two sails, leaves the view as it is.
TEST_F(FormVisuSkeleton, SetVoileSkWithABoatWithoutGeometryFramesANewSail) {
  FenetreComptee& f = ouvrir();
  f.SetTailleVue(800, 600);
  TVisionneuse3D& v = f.Visionneuse3DSkeleton();
  t_bateau bateau;
  f.SetBateau(&bateau);
  EXPECT_EQ(f.GetBateau(), &bateau);
  t_VoileSk voile;
  voile.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailDesign()));
  const t_viewPoint depart = v.GetViewPoint();
  f.SetVoileSk(&voile);
  const t_viewPoint cadre = v.GetViewPoint();
  EXPECT_NE(cadre, depart);
  // Puts the starting view back, so that framing the same sail again would show as a difference.
  v.SetViewPoint(depart);
  f.SetVoileSk(&voile);  // the same sail again
  EXPECT_EQ(v.GetViewPoint(), depart);
  // Dropping the sail makes it count as new at the next call. Otherwise an unmoved view could
  // simply mean that the sail had not changed.
  f.SetVoileSk(nullptr);

  // Two sails, or one geometry: the new sail is not framed.
  testboat::EnregistrerGenresBateau();
  bateau.AjouterVoile(testboat::EntreeTest("A", -1));
  bateau.AjouterVoile(testboat::EntreeTest("B", -1));
  f.SetVoileSk(&voile);
  EXPECT_EQ(v.GetViewPoint(), depart);
  f.SetVoileSk(nullptr);
  // Removes the two sails so that the geometry added next is the one remaining reason not to
  // frame.
  bateau.ViderVoiles();
  auto geo = std::make_unique<testboat::t_TriangulationTest>("TRICORDES", voile.skeleton()->GetTriangle());
  geo->f_identificateur = "GEO";
  bateau.Rig()->ajouter_element(std::move(geo));
  bateau.Rig()->reassigne_scene(bateau.Rig());
  bateau.RetrouverTrianguFromRig();
  // The boat's list is filled from the rig by the call above. Without this check, an empty list
  // would make the last expectation fail for a reason that is hard to see.
  ASSERT_EQ(bateau.liste_triangu().Count(), 1);
  f.SetVoileSk(&voile);
  EXPECT_EQ(v.GetViewPoint(), depart);
  // The sail and the boat are both local and the window outlives them, so it lets go of both.
  f.SetVoileSk(nullptr);
  f.SetBateau(nullptr);
}

// ---- Activation, keys and drops ------------------------------------------------------------

TEST_F(FormVisuSkeleton, ActivationKeysAndDropsReachTheMainWindow) {
  FenetreComptee& f = ouvrir();
  int activations = 0;
  std::vector<char32_t> touches;
  std::vector<std::string> fichiers;
  HoteLogiciel().f_OnViewActivate = [&](t_emetteur s) {
    EXPECT_EQ(s, static_cast<void*>(&f));
    ++activations;
  };
  HoteLogiciel().f_OnViewKeyPress = [&](t_emetteur, char32_t& k) { touches.push_back(k); };
  HoteLogiciel().f_OnMainMessage = [&](TMessage& m) {
    EXPECT_EQ(m.Msg, WM_DROPFILES);
    fichiers = m.fichiers;
  };
  // Set by hand so that the activation starts from a known state. Deactivating sets the flag, and
  // releasing the mouse over the view clears it again.
  f.f_desactivee = false;
  f.FormActivate();
  EXPECT_EQ(activations, 1);
  f.FormDeactivate();
  EXPECT_TRUE(f.f_desactivee);
  f.SourisRelacheeVue();
  EXPECT_FALSE(f.f_desactivee);
  // The window keeps "+" and "-" for itself and passes the other keys on, including Escape (0x1b).
  for (char32_t k : {U'a', U'+', U'-', U'\x1b'}) f.FormKeyPress(k);
  EXPECT_EQ(touches, (std::vector<char32_t>{U'a', U'\x1b'}));
  // Dropped files travel as a WM_DROPFILES message carrying the paths, and they must arrive in the
  // order they were dropped.
  f.DeposerFichiers({"/tmp/a.trj", "/tmp/b.des"});
  EXPECT_EQ(fichiers, (std::vector<std::string>{"/tmp/a.trj", "/tmp/b.des"}));
}

}  // namespace form_visu_skeleton_test
