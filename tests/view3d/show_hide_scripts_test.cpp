// The show/hide fibre scripts window through its widgets: placement and style, the list
// and its swatches, item and header clicks, refreshes that reuse items and never write the
// scripts, and the 3D view window's menu items and yarn-script warning.

#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/hote_logiciel.h"
#include "files/UnitTrimoraViewerProject.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "scene_test_support.h"
#include "support/arbre_chemins_fibres_fixture.h"
#include "support/boat_fixtures.h"
#include "support/project_fixture.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/zone_fibres_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/UnitShowHideStringScripts.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace show_hide_scripts_test {

using testsupport::ArbreCheminsFibres;

// Gives each test a fresh configuration and a sail with four scripts, and routes the program's
// callbacks to itself: the current sail is the fixture's, and each modification notice adds one to
// a counter. The windows under test are reached through their global pointer and accessor.
class ShowHideScripts : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    // The Qt application has to exist before any widget is built, so it comes ahead of everything
    // that may open a window.
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    // A width of -1 stands for no stored placement, so the windows open at their default position
    // and size instead of one left by an earlier run.
    config().confWindows.confFormShowHideStringScripts.width = -1;
    config().confWindows.confFormVisuSkeleton.width = -1;
    config().Misc.FibreScriptsToolbarAlwaysOnTop = false;
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return &arbre.voile; };
    HoteLogiciel().f_OnSailModified = [this](int32_t) { ++evenements; };
  }
  void TearDown() override {
    // The window goes before the configuration, because its destruction writes its placement
    // there. Deleting is harmless when a test opened no window or has already destroyed it, since
    // the pointer is then null.
    delete FormShowHideStringScripts;
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  static t_configRecord& config() { return TrimoraSoftware->Config(); }
  // The window shown for the fixture's sail.
  TFormShowHideStringScripts& ouvrir() {
    // The sail is set before the window is shown, because it is the showing that fills the list.
    TFormShowHideStringScripts& f = *GetFormShowHideStringScripts();
    f.SetVoileSk(&arbre.voile);
    f.show();
    return f;
  }
  static std::vector<std::string> captions(TFormShowHideStringScripts& f) {
    std::vector<std::string> c;
    for (int i = 0; i < f.ListViewScripts->topLevelItemCount(); ++i)
      c.push_back(f.ListViewScripts->topLevelItem(i)->text(0).toStdString());
    return c;
  }
  // The header caption names what the next click will do, not the current state: "Hide all
  // scripts" when all are visible, "Display all scripts" once one is hidden.
  static std::string entete(TFormShowHideStringScripts& f) {
    return f.ListViewScripts->headerItem()->text(0).toStdString();
  }

  // Holds the sail and the zones R, A, B and L, each with one script, listed in that order as rows
  // 0 to 3. L is the layer.
  ArbreCheminsFibres arbre;
  int evenements = 0;
};

// Closing for good stores position and size in the configuration and resets the global pointer;
// the next request builds a new window from those values. Until then the accessor keeps returning
// the same window.
TEST_F(ShowHideScripts, FirstOpeningIsAResizableToolWindowAt500By100AndReopeningIsWhereItClosed) {
  TFormShowHideStringScripts* f = GetFormShowHideStringScripts();
  EXPECT_EQ(GetFormShowHideStringScripts(), f);
  EXPECT_EQ(f->windowTitle().toStdString(), "Display / Hide scripts");
  EXPECT_EQ(f->windowType(), Qt::Tool);
  EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(f->pos(), QPoint(500, 100));
  EXPECT_EQ(f->size(), QSize(153, 256));
  // Equal minimum and maximum sizes would fix the window's size, so their difference is what shows
  // it can be resized.
  EXPECT_NE(f->minimumSize(), f->maximumSize());
  f->move(620, 140);
  f->resize(200, 300);
  delete f;
  EXPECT_EQ(FormShowHideStringScripts, nullptr);
  const t_configWindow& w = config().confWindows.confFormShowHideStringScripts;
  EXPECT_EQ(w.width, 200);
  EXPECT_EQ(w.height, 300);
  EXPECT_EQ(w.left, 620);
  EXPECT_EQ(w.top, 140);
  EXPECT_FALSE(w.visible);
  TFormShowHideStringScripts* g = GetFormShowHideStringScripts();
  EXPECT_EQ(g->pos(), QPoint(620, 140));
  EXPECT_EQ(g->size(), QSize(200, 300));
}

TEST_F(ShowHideScripts, TheStayOnTopOptionGivesTheFlag) {
  // The option is set before the first request for the window, since that request creates it with
  // its flags.
  config().Misc.FibreScriptsToolbarAlwaysOnTop = true;
  EXPECT_TRUE(GetFormShowHideStringScripts()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Giving a sail to a hidden window leaves the list empty and the header at its initial caption;
// the rows appear on show. Each row keeps the address of its script, which ties a box to the
// script it changes.
TEST_F(ShowHideScripts, SettingTheSailWaitsForTheNextShowing) {
  TFormShowHideStringScripts& f = *GetFormShowHideStringScripts();
  f.SetVoileSk(&arbre.voile);
  EXPECT_EQ(f.ListViewScripts->topLevelItemCount(), 0);
  EXPECT_EQ(entete(f), "Hide all scripts");
  f.show();
  EXPECT_EQ(captions(f), (std::vector<std::string>{"1001 - R", "1002 - A", "1003 - B", "1004 - L"}));
  EXPECT_EQ(f.ListViewScripts->topLevelItem(1)->data(0, Qt::UserRole).value<void*>(),
            static_cast<void*>(ArbreCheminsFibres::Script(arbre.A)));
  // Two header images, then one swatch per script.
  ASSERT_EQ(f.ImageList.size(), 6u);
  // Colours hold red in the lowest byte, so 0x0000FF is red and not blue.
  ArbreCheminsFibres::Script(arbre.B)->f_FiberColor = 0x0000FF;  // red
  f.MAJ();
  ASSERT_EQ(f.ImageList.size(), 6u);
  // Swatches follow the two header images, so row 2, script B, has index 2 + 2 = 4. The three
  // pixels read go from the white margin at (0, 0) through the black frame at (2, 1) to the fill
  // at (3, 2).
  const QImage& v = f.ImageList[4];
  EXPECT_EQ(v.size(), QSize(14, 14));
  EXPECT_EQ(v.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(v.pixel(2, 1), qRgb(0, 0, 0));
  EXPECT_EQ(v.pixel(3, 2), qRgb(255, 0, 0));
}

TEST_F(ShowHideScripts, UntickingABoxHidesTheScriptAndFiresOnce) {
  TFormShowHideStringScripts& f = ouvrir();
  f.ListViewScripts->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(ArbreCheminsFibres::Script(arbre.L)->f_scriptVisible3D);
  EXPECT_TRUE(ArbreCheminsFibres::Script(arbre.B)->f_scriptVisible3D);
  EXPECT_EQ(evenements, 1);
  // Setting a state the item already has raises no change in Qt, so the counter must stay at 1.
  f.ListViewScripts->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(evenements, 1);
  // Closing and reopening keeps the states, which live in the scripts.
  f.close();
  f.show();
  EXPECT_EQ(f.ListViewScripts->topLevelItem(3)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(f.ListViewScripts->topLevelItem(0)->checkState(0), Qt::Checked);
}

// One hidden script is enough for the header to offer showing all. The first click therefore shows
// the four scripts and the second hides them, and each click fires one modification for the whole
// set, not one per script.
TEST_F(ShowHideScripts, HeaderClicksShowAllThenHideAllAndTheListFollowsAtOnce) {
  ArbreCheminsFibres::Script(arbre.A)->f_scriptVisible3D = false;
  TFormShowHideStringScripts& f = ouvrir();
  EXPECT_EQ(entete(f), "Display all scripts");
  // Emitting the header's signal takes the place of a mouse click on it.
  emit f.ListViewScripts->header()->sectionClicked(0);
  for (t_arbre_zones* z : arbre.Zones()) EXPECT_TRUE(ArbreCheminsFibres::Script(z)->f_scriptVisible3D);
  EXPECT_EQ(entete(f), "Hide all scripts");
  EXPECT_EQ(f.ListViewScripts->topLevelItem(1)->checkState(0), Qt::Checked);
  EXPECT_EQ(evenements, 1);
  emit f.ListViewScripts->header()->sectionClicked(0);
  for (t_arbre_zones* z : arbre.Zones()) EXPECT_FALSE(ArbreCheminsFibres::Script(z)->f_scriptVisible3D);
  EXPECT_EQ(entete(f), "Display all scripts");
  EXPECT_EQ(f.Logique().ImageEntete(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.ListViewScripts->topLevelItem(i)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(evenements, 2);
}

TEST_F(ShowHideScripts, ARefreshReusesItemsDeletesTheExtraOnesAndNeverWritesTheScripts) {
  TFormShowHideStringScripts& f = ouvrir();
  QTreeWidgetItem* premier = f.ListViewScripts->topLevelItem(0);
  // Emptying the layer's list takes one script away, so the refresh has to drop the last row and
  // its swatch: 2 header images and 3 swatches make 5.
  arbre.L->ListeScriptStringSail()->vider();
  ArbreCheminsFibres::Script(arbre.A)->f_scriptVisible3D = false;
  f.MAJ();
  EXPECT_EQ(captions(f), (std::vector<std::string>{"1001 - R", "1002 - A", "1003 - B"}));
  // The same item address shows that rows are updated in place and not rebuilt.
  EXPECT_EQ(f.ListViewScripts->topLevelItem(0), premier);
  EXPECT_EQ(f.ListViewScripts->topLevelItem(1)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(f.ImageList.size(), 5u);
  EXPECT_FALSE(ArbreCheminsFibres::Script(arbre.A)->f_scriptVisible3D);
  EXPECT_TRUE(ArbreCheminsFibres::Script(arbre.racine)->f_scriptVisible3D);
  // The refresh ticks and unticks boxes to match the scripts. Those changes must not be taken for
  // user clicks, which would write to the scripts and fire modifications, so the counter stays at
  // 0.
  EXPECT_EQ(evenements, 0);
}

// The view's menu item opens the one shared window, and the view keeps its own pointer to it. The
// warning is worked out when the scene is rebuilt, hence a rebuild after each tick before it is
// checked.
TEST_F(ShowHideScripts, TheViewWindowsMenuItemsOpenTheWindowAndTheWarningCoversLayers) {
  TFormVisuSkeleton visu(/*p_hoteOpenGL=*/false);
  visu.SetVoileSk(&arbre.voile);
  visu.ReconstruireScene();
  EXPECT_TRUE(visu.PanelWarningYarnScriptHidden->isHidden());
  visu.TBXItemDisplayHideScripts->trigger();
  ASSERT_NE(FormShowHideStringScripts, nullptr);
  EXPECT_EQ(visu.FormShowHideStringScripts, FormShowHideStringScripts);
  EXPECT_TRUE(FormShowHideStringScripts->isVisible());
  EXPECT_EQ(captions(*FormShowHideStringScripts).size(), 4u);
  // The layer's script hidden: the warning shows once the scene is rebuilt.
  FormShowHideStringScripts->ListViewScripts->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
  visu.ReconstruireScene();
  EXPECT_FALSE(visu.PanelWarningYarnScriptHidden->isHidden());
  FormShowHideStringScripts->ListViewScripts->topLevelItem(3)->setCheckState(0, Qt::Checked);
  visu.ReconstruireScene();
  EXPECT_TRUE(visu.PanelWarningYarnScriptHidden->isHidden());

  // "Yarns" opens it again when it becomes checked.
  FormShowHideStringScripts->hide();
  // Triggering a checkable action flips it. Starting unchecked, the first trigger checks it and
  // opens the window; the second unchecks it and must leave the window hidden.
  visu.TBXItemYarns->setChecked(false);
  visu.TBXItemYarns->trigger();
  ASSERT_TRUE(visu.TBXItemYarns->isChecked());
  EXPECT_TRUE(FormShowHideStringScripts->isVisible());
  FormShowHideStringScripts->hide();
  visu.TBXItemYarns->trigger();
  EXPECT_FALSE(FormShowHideStringScripts->isVisible());
}

// The scripts window closed for good before the view: the view forgets it and a mouse
// release after a deactivation (which raises the scripts window) reads nothing freed.
TEST_F(ShowHideScripts, TheViewForgetsTheScriptsWindowDestroyedFirst) {
  TFormVisuSkeleton visu(/*p_hoteOpenGL=*/false);
  visu.SetVoileSk(&arbre.voile);
  visu.TBXItemDisplayHideScripts->trigger();
  ASSERT_NE(FormShowHideStringScripts, nullptr);
  delete FormShowHideStringScripts;
  // The view's own pointer must become null through the window's destruction, as nothing in the
  // test tells the view about it.
  EXPECT_TRUE(visu.FormShowHideStringScripts == nullptr);
  visu.FormDeactivate();
  visu.SourisRelacheeVue();
  visu.ReconstruireScene();
  EXPECT_TRUE(visu.PanelWarningYarnScriptHidden->isHidden());
}

// A project whose boat carries the flat test sail with a fibres plan of three scripts, the
// third in a layer, written by the project writer and read back.
std::unique_ptr<t_TrimoraViewerProject> ProjetTroisScripts() {
  // The steps build on one another: the triangulation goes into the rig and is looked up from
  // there, then the sail is added, and its surfaces and plans are made before the fibres plan is
  // read.
  auto b = std::make_unique<t_bateau>();
  auto geo = std::make_unique<testboat::t_TriangulationTest>("TRICORDES",
                                                            testboat::VoileTest("x")->skeleton()->GetTriangle());
  geo->f_identificateur = "GEO1";
  b->Rig()->ajouter_element(std::move(geo));
  b->Rig()->reassigne_scene(b->Rig());
  b->RetrouverTrianguFromRig();
  b->AjouterVoile(testboat::EntreeTest("MAIN", 0));
  t_VoileSk& voile = *b->liste_voiles().get_voileSk(0);
  voile.ReconstruireSurfaces();
  voile.InitPlans();
  t_arbre_zones& racine = *voile.PlanFibres()->arbre_zones();
  t_arbre_zones* layer = racine.CreateNewLayer(/*p_AddToLayerList=*/true).layer;
  auto script = [](const char* p_nom) {
    auto s = std::make_unique<t_ScriptStringSail>();
    s->f_Identificateur = p_nom;
    return s;
  };
  racine.ListeScriptStringSail()->ajouter(script("Luff"));
  racine.ListeScriptStringSail()->ajouter(script("Leech"));
  // The layer's script lays green passes between two shape curves across the sail at
  // heights 4 and 6.
  t_contour_zone& C = *layer->contour();
  // At each height a line along x, starting from x = -2.5, is cut with the layer's projected
  // contour, and the crossing becomes a curve of the layer. The two curves get the indices 0 and 1
  // that the script refers to below.
  for (float y : {4.0f, 6.0f}) {
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*C.Get_polygone_projete(), C.Projeter_Point3d_Sur_PlanRef({-2.5f, y, 0}), {1, 0},
                                   res);
    layer->ajouter_courbeStringSail(std::make_unique<t_couture>(layer, res, 0.0f, cubik, DispoContraintesParDefaut(),
                                                                false, false, false, 0));
  }
  auto passes = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0), testsupport::RefCourbeForme(1)});
  passes->f_Identificateur = "Patch";
  passes->f_NbPassesReel = 10;
  // Pure green has the same value whichever end holds red, and it is the colour the pixel count
  // looks for.
  passes->f_FiberColor = 0x00FF00;
  layer->ListeScriptStringSail()->ajouter(std::move(passes));
  t_TrimoraViewerProject projet;
  projet.f_bateaux->ajouter(std::move(b));
  TMemoryStream flux;
  projet.SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, testsupport::kSampleTrdStamp, "",
                      rtSingle);
  // Reading uses a second stream filled with a copy of the written bytes, so it shares nothing
  // with the writer but the content.
  TMemoryStream lecture;
  std::vector<uint8_t> octets = flux.Bytes();
  lecture.SetBytes(std::move(octets));
  auto lu = std::make_unique<t_TrimoraViewerProject>();
  t_chaine8 version;
  t_ReelTypeEnum reel = rtExtended;
  // A result of 0 means the project was read. The check is an EXPECT because a gtest ASSERT can't
  // be used in a function that returns a value.
  EXPECT_EQ(lu->LoadFromStream(lecture, "01012000", false, false, "projet.trja", version, reel), 0);
  return lu;
}

TEST_F(ShowHideScripts, AProjectReadBackListsItsScriptsAndHidesTheLayersPassesWithTheWarning) {
  testsupport::ScriptedDialogs dialogues;
  testboat::EnregistrerGenresBateau();
  std::unique_ptr<t_TrimoraViewerProject> projet = ProjetTroisScripts();
  ASSERT_EQ(projet->f_bateaux->Count(), 1);
  t_bateau& bateau = *projet->f_bateaux->get_bateau(0);
  t_VoileSk* voile = bateau.liste_voiles().get_voileSk(0);
  ASSERT_NE(voile, nullptr);
  // Replaces the fixture's callback so that the current sail is the one read from the project,
  // which stays owned by projet.
  HoteLogiciel().f_OnGetCurrentVoileSk = [voile] { return voile; };
  TrimoraSoftware->f_registryPath = "Software\\qlm\\Trimora2KViewer\\";
  // The configuration is reloaded first and the values below are set after it; in the other order
  // the reload could replace them.
  TrimoraSoftware->ReloadConfig(TrimoraSoftware->f_registryPath);
  config().confWindows.confFormVisuSkeleton.width = -1;
  config().confVisu.visuConfigEnCours = -1;
  config().View3D.BackGroundColor = 0xC0A080;  // blue-grey, far from the passes' green
  config().View3D.LineWidth = 2;
  TFormVisuSkeleton visu(/*p_hoteOpenGL=*/false);
  visu.SetTailleVue(320, 240);
  // The reference plane and the trihedron are left out so that neither can add pixels to the green
  // count.
  visu.TBXItemRefPlan->setChecked(false);
  visu.TBXItemTrihedron->setChecked(false);
  visu.TBXSubmenuYarns->menuAction()->setChecked(true);
  visu.SetBateau(&bateau);
  visu.SetVoileSk(voile);
  bateau.AjusterToutesVoilesSurPropreTriangu();
  visu.CadrerVue(/*p_autreCote=*/false, /*p_cadrerRig=*/false);
  visu.ReconstruireScene();
  visu.TBXItemDisplayHideScripts->trigger();
  ASSERT_NE(FormShowHideStringScripts, nullptr);
  EXPECT_EQ(captions(*FormShowHideStringScripts),
            (std::vector<std::string>{"1001 - Luff", "1002 - Leech", "1003 - Patch"}));
  // Green pixels of the layer's passes, drawn headless.
  auto vert = [&] {
    // Each call paints a new frame before reading it, so the count reflects the scene as last
    // rebuilt. The background has components 128, 160 and 192: its green passes the threshold of
    // 150, but the other two are above 100 and exclude it.
    TVisionneuse3D& v = visu.Visionneuse3DSkeleton();
    v.Paint();
    return view3dtest::Image(v).compter([](const view3dtest::RGBA& c) { return c.g > 150 && c.r < 100 && c.b < 100; });
  };
  const int avant = vert();
  // The passes must really be visible at the start, otherwise the count of 0 expected after hiding
  // them would prove nothing.
  EXPECT_GT(avant, 20);
  FormShowHideStringScripts->ListViewScripts->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(evenements, 1);
  // The fixture's modification callback just counts, so the test rebuilds the scene itself for the
  // hidden script to leave the drawing.
  visu.ReconstruireScene();
  EXPECT_FALSE(visu.PanelWarningYarnScriptHidden->isHidden());
  EXPECT_EQ(vert(), 0);
  FormShowHideStringScripts->ListViewScripts->topLevelItem(2)->setCheckState(0, Qt::Checked);
  visu.ReconstruireScene();
  EXPECT_TRUE(visu.PanelWarningYarnScriptHidden->isHidden());
  // The camera hasn't moved between the frames, so showing the script again must give back exactly
  // the first count.
  EXPECT_EQ(vert(), avant);
}

}  // namespace show_hide_scripts_test
