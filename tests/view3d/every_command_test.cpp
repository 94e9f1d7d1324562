// Every command of the 3D view, reached as a user reaches it: the "Options" button clicked,
// the submenus opened by hovering their entries and the entry clicked in the menu the user
// sees; the buttons of the quick bar and of the panels clicked. Each command has a row that
// names what it does (or that it stays hidden); a command without a row fails the test.
// The dialogs the view opens show their labels whole.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/screens.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"
#include "support/libelles_coupes.h"
#include "support/project_fixture.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/UnitShowHideStringScripts.h"
#include "view3d/form_3d_screenshot_options.h"
#include "view3d/form_sun_pos_params.h"
#include "view3d/form_visu_section.h"
#include "view3d/form_web_presentation.h"
#include "view3d/form_world_position.h"
#include "view3d/listes_visu.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace every_command_test {

// Runs the events until the condition holds or the time is out.
bool attendre(const std::function<bool()>& p_condition, int p_ms = 1500) {
  QElapsedTimer chrono;
  chrono.start();
  while (!p_condition()) {
    if (chrono.elapsed() > p_ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(10);
  }
  return true;
}

void fermerMenus() {
  while (QWidget* p = QApplication::activePopupWidget()) p->close();
}

// The key of a command: its object name, or its menu's name and its caption.
std::string cle(const QAction& p_action, const QMenu& p_menu) {
  if (!p_action.objectName().isEmpty()) return p_action.objectName().toStdString();
  return p_menu.objectName().toStdString() + "/" + p_action.text().toStdString();
}

// One reachable command: the keys of the entries from the "Options" menu down to it (a
// menu filled at its opening makes its entries anew: they are found again by key).
struct Chemin {
  std::vector<std::string> entrees;
  QAction* action = nullptr;
  bool visible = true;
};

QAction* trouver(QMenu& p_menu, const std::string& p_cle) {
  for (QAction* a : p_menu.actions())
    if (!a->isSeparator() && cle(*a, p_menu) == p_cle) return a;
  return nullptr;
}

// The state a row compares before and after its command.
struct Avant {
  bool coche = false;
  int32_t reconstructions = 0;
  t_viewPoint vue{};
  int32_t largeur = 0, hauteur = 0;
};

class ToutesCommandes : public testsupport::RegistryFixture {
public:
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    TrimoraSoftware->f_registryPath = "Software\\qlm\\Trimora2KViewer\\";
    TrimoraSoftware->ReloadConfig(TrimoraSoftware->f_registryPath);
    t_configRecord& c = TrimoraSoftware->Config();
    c.View3D.ShowQuickBar = true;
    c.View3D.SoftViewpointMovement = false;
    c.confWindows.confFormVisuSkeleton.width = -1;
    // One saved view point and one display configuration, as a user has after a while.
    t_visuViewPoint bow;
    bow.nom = "Bow";
    bow.viewPoint = testsupport::SampleViewPoint({0, 0, 0});
    c.View3D.viewPointsArray = {bow};
    t_configVisu mould;
    mould.nom = "Mould only";
    mould.configFlags[9] = true;  // "Mould"
    mould.configFlags[34] = true;  // "Orthographic"
    c.confVisu.configArray = {mould};
    c.confVisu.visuConfigEnCours = -1;
    previousScreens = setScreenService(&ecrans);

    testsupport::RegisterSampleElementKinds();
    TMemoryStream flux;
    flux.SetBytes(testsupport::SampleProjectBytes());
    projet = std::make_unique<t_TrimoraViewerProject>();
    t_chaine8 version;
    t_ReelTypeEnum reel = rtExtended;
    ASSERT_EQ(projet->LoadFromStream(flux, "01012000", false, false, "sample.trj", version, reel), 0);
    t_bateau* bateau = projet->f_bateaux->get_bateau(0);
    fenetre = std::make_unique<TFormVisuSkeleton>(/*p_hoteOpenGL=*/false);
    fenetre->SetTailleVue(640, 480);
    fenetre->SetBateau(bateau);
    fenetre->SetVoileSk(bateau->liste_voiles().get_voileSk(0));
    bateau->AjusterToutesVoilesSurPropreTriangu();
    fenetre->show();
    fenetre->ReconstruireScene();
  }
  void TearDown() override {
    fermerMenus();
    if (TFormShowHideStringScripts* s = GetFormShowHideStringScripts()) s->hide();
    // The project goes: no sail is current any more, as when the main window closes it.
    if (fenetre) fenetre->SetVoileSk(nullptr);
    fenetre.reset();
    projet.reset();
    setScreenService(previousScreens);
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }

  TVisionneuse3D& vue() { return fenetre->Visionneuse3DSkeleton(); }

  // Every command of the "Options" menu tree, each menu refreshed as its opening does;
  // a hidden entry is listed, what lies under it is not reachable.
  void parcourir(QMenu& p_menu, std::vector<std::string> p_entrees, std::map<std::string, Chemin>& pv_chemins) {
    emit p_menu.aboutToShow();
    for (QAction* a : p_menu.actions()) {
      if (a->isSeparator()) continue;
      const std::string k = cle(*a, p_menu);
      std::vector<std::string> entrees = p_entrees;
      entrees.push_back(k);
      if (pv_chemins.count(k)) continue;
      pv_chemins[k] = Chemin{entrees, a, a->isVisible()};
      if (a->isVisible() && a->isEnabled() && a->menu()) parcourir(*a->menu(), entrees, pv_chemins);
    }
    emit p_menu.aboutToHide();
  }
  std::map<std::string, Chemin> commandes() {
    std::map<std::string, Chemin> chemins;
    parcourir(*fenetre->TBXSubmenuOptions, {}, chemins);
    return chemins;
  }

  // Opens the "Options" menu with a click on its button, opens each submenu of the path by
  // hovering its entry and clicks the last entry. False when a menu of the path did not open.
  bool cliquerDansMenu(const std::vector<std::string>& p_entrees) {
    auto* bouton = fenetre->findChild<QToolButton*>("TBXButtonOptions");
    return cliquerDepuis(bouton, fenetre->TBXSubmenuOptions, p_entrees);
  }
  bool cliquerDepuis(QToolButton* p_bouton, QMenu* p_premier, const std::vector<std::string>& p_entrees) {
    bool atteint = false;
    QTimer::singleShot(0, [&] {
      QMenu* menu = p_premier;
      if (!attendre([menu] { return menu->isVisible(); })) return fermerMenus();
      for (size_t i = 0; i < p_entrees.size(); ++i) {
        QAction* a = trouver(*menu, p_entrees[i]);
        if (!a || !a->isVisible() || !a->isEnabled()) return fermerMenus();
        const QPoint centre = menu->actionGeometry(a).center();
        QTest::mouseMove(menu, centre);
        if (i + 1 < p_entrees.size()) {
          menu->setActiveAction(a);
          QMenu* sous = a->menu();
          if (!sous || !attendre([sous] { return sous->isVisible(); })) return fermerMenus();
          menu = sous;
          continue;
        }
        atteint = true;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
      }
      fermerMenus();
    });
    QTest::mouseClick(p_bouton, Qt::LeftButton);
    attendre([] { return QApplication::activePopupWidget() == nullptr; });
    return atteint;
  }

  Avant etat(QAction* p_action) {
    Avant a;
    a.coche = p_action && p_action->isChecked();
    a.reconstructions = fenetre->NbReconstructions();
    a.vue = vue().GetViewPoint();
    fenetre->GetTailleVue(a.largeur, a.hauteur);
    return a;
  }

  FixedScreens ecrans{{Bounds(0, 0, 1600, 1000)}};
  ScreenService* previousScreens = nullptr;
  testsupport::ScriptedDialogs dialogues;
  std::unique_ptr<t_TrimoraViewerProject> projet;
  std::unique_ptr<TFormVisuSkeleton> fenetre;
};

using F = ToutesCommandes;
using Verif = std::function<void(F&, QAction*, const Avant&)>;

// What a row expects of its command.
struct Ligne {
  std::string cle;
  bool cachee = false;                  // hidden where the window hides it
  std::function<void(F&)> preparer;     // answers the command's questions first
  Verif verifier;                       // the effect
};

// The check turned over, and the scene rebuilt for it. The check goes back afterwards (the
// scene reads it at the next rebuild), so that the switches do not pile up their elements.
Verif basculeEtReconstruit() {
  return [](F& f, QAction* a, const Avant& av) {
    EXPECT_NE(a->isChecked(), av.coche);
    EXPECT_GT(f.fenetre->NbReconstructions(), av.reconstructions);
    a->setChecked(av.coche);
  };
}
// The check turned over and the view control follows it.
Verif basculeVue(std::function<bool(F&)> p_valeur) {
  return [p_valeur](F& f, QAction* a, const Avant& av) {
    EXPECT_NE(a->isChecked(), av.coche);
    EXPECT_EQ(p_valeur(f), a->isChecked());
  };
}
// A predefined view: the one the window computes for the current sail.
Verif vuePredefinie(int32_t p_type) {
  return [p_type](F& f, QAction*, const Avant& av) {
    const t_viewPoint attendue = f.fenetre->CalculerViewPointVoile(p_type, -1).viewPoint;
    const t_viewPoint vp = f.vue().GetViewPoint();
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(vp.posOeil[k], attendue.posOeil[k], 1e-3) << k;
      EXPECT_NEAR(vp.posVisee[k], attendue.posVisee[k], 1e-3) << k;
    }
    EXPECT_NE(vp.posOeil, av.vue.posOeil);
  };
}
std::vector<Ligne> tableau() {
  auto saisie = [](const char* p_texte) { return [p_texte](F& f) { f.dialogues.scriptInput(p_texte); }; };
  auto derniereQuestion = [](F& f) {
    return f.dialogues.entries().empty() ? std::string() : f.dialogues.entries().back().caption;
  };
  const Verif rien;
  return {
      // ---- View point and target
      {"TBXSubmenuViewPoint", false, {}, rien},
      {"TBXItemSideView", false, {}, vuePredefinie(0)},
      {"TBXItemLeech", false, {}, vuePredefinie(2)},
      {"TBXItemLuff", false, {}, vuePredefinie(3)},
      {"TBXItemBottom", false, {}, vuePredefinie(4)},
      {"TBXItemTop", false, {}, vuePredefinie(5)},
      {"TBXSubmenuCoordinates", false, {}, rien},
      {"TBXItemCoordEye", false,
       [](F& f) { f.fenetre->f_saisieVecteur = [](int32_t, t_vect3& v) { v = {1, 2, 30}; return true; }; },
       [](F& f, QAction*, const Avant&) { EXPECT_EQ(f.vue().PositionOeil().xyz(), (t_vect3{1, 2, 30})); }},
      {"TBXItemCoordTarget", false,
       [](F& f) { f.fenetre->f_saisieVecteur = [](int32_t, t_vect3& v) { v = {0, 5, 0}; return true; }; },
       [](F& f, QAction*, const Avant&) { EXPECT_EQ(f.vue().PositionVisee().xyz(), (t_vect3{0, 5, 0})); }},
      {"TBXItemCoordUp", false,
       [](F& f) { f.fenetre->f_saisieVecteur = [](int32_t, t_vect3& v) { v = {0, 1, 0}; return true; }; },
       [](F& f, QAction*, const Avant&) { EXPECT_EQ(f.vue().PositionHaut().xyz(), (t_vect3{0, 1, 0})); }},
      {"TBXItemCoordAngle", false, saisie("30"),
       [](F& f, QAction* a, const Avant&) {
         EXPECT_DOUBLE_EQ(f.vue().AnglePerspectiveY(), 30);
         EXPECT_EQ(a->text().toStdString().rfind("Camera angle: ", 0), 0u);
       }},
      {"TBXItemCoordOrthoWidth", false, saisie("12.5"),
       [](F& f, QAction*, const Avant&) { EXPECT_DOUBLE_EQ(f.vue().LargeurChampOrtho(), 12.5); }},
      {"TBXItemShowCoordinatesPanel", false, {},
       [](F& f, QAction* a, const Avant&) {
         EXPECT_TRUE(a->isChecked());
         EXPECT_TRUE(f.fenetre->PanelViewPointCoordinates->isVisible());
         EXPECT_TRUE(f.fenetre->LabelViewPointCoordinates->text().startsWith("Eye: "));
       }},
      {"TBXSubmenuSelectCamera", false, {}, rien},
      {"TBXSubmenuSelectCamera/No cam.", false, {},
       [](F& f, QAction*, const Avant&) {
         EXPECT_EQ(f.vue().ModeRotation(), MRPhotoModeler);
         EXPECT_TRUE(f.fenetre->f_cameraSuivie.empty());
       }},
      {"TBXItemSaveViewPoint", false, saisie("Stern"),
       [](F& f, QAction*, const Avant&) {
         ASSERT_EQ(f.fenetre->f_listeViewPoints->Count(), 2);
         EXPECT_EQ(f.fenetre->f_listeViewPoints->get_element(1).nom, "Stern");
       }},
      {"TBXSubmenuViewPoints", false, {}, rien},
      {"TBXSubmenuOptionsViewPoint", true, {}, rien},
      {"TBXSubmenuViewPoints/Bow [persp]", false, {},
       [](F& f, QAction* a, const Avant&) {
         const t_viewPoint attendue = testsupport::SampleViewPoint({0, 0, 0});
         EXPECT_EQ(f.vue().GetViewPoint().posOeil, attendue.posOeil);
         EXPECT_EQ(f.fenetre->f_indiceViewPointCourant, 0);
         EXPECT_TRUE(a->isChecked());
       }},
      {"TBXItemDeleteViewPoint", false, {},
       [](F& f, QAction*, const Avant&) { EXPECT_EQ(f.fenetre->f_listeViewPoints->Count(), 1); }},
      {"TBXItemRenameViewPoint", false, saisie("Quarter"),
       [](F& f, QAction*, const Avant&) {
         ASSERT_EQ(f.fenetre->f_listeViewPoints->Count(), 1);
         EXPECT_EQ(f.fenetre->f_listeViewPoints->get_element(0).nom, "Quarter");
       }},
      {"TBXSubmenuViewMode", false, {}, rien},
      {"TBXItemMoveEye", false, {},
       [](F& f, QAction*, const Avant&) { EXPECT_EQ(f.vue().ModeRotation(), MRPhotoModeler); }},
      {"TBXItemRotateView", false, {},
       [](F& f, QAction*, const Avant&) { EXPECT_EQ(f.vue().ModeRotation(), MRBougePointVise); }},
      {"TBXSubmenuWindowRatio", false, {}, rien},
      {"TBXItemRatio43", false, {},
       [](F& f, QAction*, const Avant& av) {
         int32_t l = 0, h = 0;
         f.fenetre->GetTailleVue(l, h);
         EXPECT_EQ(l, av.largeur);
         EXPECT_EQ(h, int32_t(std::nearbyint(av.largeur / 1.3333334)));
       }},
      {"TBXItemRatioCustom", false, saisie("2"),
       [](F& f, QAction*, const Avant& av) {
         int32_t l = 0, h = 0;
         f.fenetre->GetTailleVue(l, h);
         EXPECT_EQ(h, av.largeur / 2);
       }},
      // Shown only while the view has a background picture.
      {"TBXItemRatioBitmap", true, {}, rien},
      {"TBXItemSetWidthHeight", false, saisie("600 x 400"),
       [](F& f, QAction*, const Avant&) {
         int32_t l = 0, h = 0;
         f.fenetre->GetTailleVue(l, h);
         EXPECT_EQ(l, 600);
         EXPECT_EQ(h, 400);
       }},
      // ---- Projection
      {"TBXSubmenuProjection", false, {}, rien},
      {"TBXItemOrthographic", false, {},
       [](F& f, QAction*, const Avant&) { EXPECT_EQ(f.vue().ModeProjection(), MPOrtho); }},
      {"TBXItemPerspective", false, {},
       [](F& f, QAction*, const Avant&) { EXPECT_EQ(f.vue().ModeProjection(), MPPerspective); }},
      // ---- Drawing options
      {"TBXSubmenuDrawingOptions", false, {}, rien},
      {"TBXItemVolume", false, {}, basculeVue([](F& f) { return f.vue().DessinVolume(); })},
      {"TBXItem3DOutline", false, {}, basculeVue([](F& f) { return f.vue().Scene().f_draw3DOutline; })},
      {"TBXItemMailles", false, {}, basculeVue([](F& f) { return f.vue().DessinMailles(); })},
      {"TBXItemNet", true, {}, rien},
      {"TBXItemTransparency", false, {}, basculeVue([](F& f) { return f.vue().Scene().f_useTransparency; })},
      {"TBXItemDepthTest", false, {}, basculeVue([](F& f) { return f.vue().DepthTest(); })},
      {"TBXItemAdaptativeDT", false, {}, basculeVue([](F& f) { return f.vue().DepthTestMode() == 1; })},
      {"TBXItemDrawTwice", true, {}, rien},
      {"TBXItemRigOrder", false, {}, basculeEtReconstruit()},
      {"TBXItemNodesIDs", false, {}, basculeVue([](F& f) { return f.vue().DessinIndiceNoeuds(); })},
      {"TBXItemFacesIDs", false, {}, basculeVue([](F& f) { return f.vue().DessinIndiceFacettes(); })},
      {"TBXItemColorMaterial", false, {}, basculeVue([](F& f) { return f.vue().ColorMaterial(); })},
      {"TBXItemProjectOnMould", false, {}, basculeEtReconstruit()},
      {"TBXItemNormales", true, {}, rien},
      {"TBXItemSailAsImage", true, {}, rien},
      {"TBXSubmenuLighting", true, {}, rien},
      // ---- Controls
      {"TBXSubmenuControls", false, {}, rien},
      {"TBXItemTrihedron", false, {}, basculeVue([](F& f) { return f.vue().TriedreVisible(); })},
      {"TBXItemAxis", true, {}, rien},
      {"TBXItemRefPlan", false, {}, basculeEtReconstruit()},
      {"TBXItemRefScale", false, {}, basculeEtReconstruit()},
      {"TBXItemZoomPanel", false, {},
       basculeVue([](F& f) { return f.fenetre->TBXAlignmentPanelZoom->isVisible(); })},
      // ---- Vizad elements
      {"TBXSubmenuVizad", false, {}, rien},
      {"TBXItemChords", false, {}, basculeEtReconstruit()},
      {"TBXItemSkeleton", false, {}, basculeEtReconstruit()},
      {"TBXItemOutline", false, {}, basculeEtReconstruit()},
      {"TBXItemMould", false, {}, basculeEtReconstruit()},
      {"TBXItemMouldPanels", false, {}, basculeEtReconstruit()},
      {"TBXItemBattens", false, {}, basculeEtReconstruit()},
      {"TBXItemSeams", false, {}, basculeEtReconstruit()},
      {"TBXItemPanels", true, {}, rien},
      // A click on the submenu's own entry switches it.
      {"TBXSubmenuPanels", false, {}, basculeEtReconstruit()},
      {"TBXItemWithOutlines", false, {}, basculeEtReconstruit()},
      {"TBXItemPatches", false, {}, basculeEtReconstruit()},
      {"TBXSubmenuYarns", false, {}, basculeEtReconstruit()},
      {"TBXItemDisplayHideScripts", false, {},
       [](F& f, QAction*, const Avant&) {
         ASSERT_NE(f.fenetre->FormShowHideStringScripts, nullptr);
         EXPECT_TRUE(f.fenetre->FormShowHideStringScripts->isVisible());
         EXPECT_EQ(f.fenetre->FormShowHideStringScripts->windowTitle().toStdString(), "Display / Hide scripts");
         f.fenetre->FormShowHideStringScripts->hide();
       }},
      {"TBXItemDisplayYarns", false, {},
       [](F& f, QAction* a, const Avant& av) {
         EXPECT_TRUE(a->isChecked());
         EXPECT_FALSE(f.fenetre->TBXItemDisplayYarnPasses->isChecked());
         EXPECT_GT(f.fenetre->NbReconstructions(), av.reconstructions);
       }},
      {"TBXItemDisplayYarnPasses", false, {},
       [](F& f, QAction* a, const Avant&) {
         EXPECT_TRUE(a->isChecked());
         EXPECT_FALSE(f.fenetre->TBXItemDisplayYarns->isChecked());
       }},
      {"TBXItemDrawAllBlack", false, {}, basculeEtReconstruit()},
      {"TBXSubmenuTapeSpreading", false, {},
       [](F& f, QAction* a, const Avant& av) {
         EXPECT_NE(a->isChecked(), av.coche);
         EXPECT_EQ(f.fenetre->f_eclatementTapes, a->isChecked());
         EXPECT_GT(f.fenetre->NbReconstructions(), av.reconstructions);
       }},
      {"TBXItemTapeSpreadingParam", false, saisie("20"),
       [derniereQuestion](F& f, QAction*, const Avant&) {
         EXPECT_EQ(derniereQuestion(f), "Tape layers spreading");
         EXPECT_TRUE(f.fenetre->f_eclatementTapes);
         EXPECT_TRUE(f.fenetre->TBXSubmenuTapeSpreading->menuAction()->isChecked());
         EXPECT_NE(f.fenetre->f_facteurEclatementTapes, 1.0f);
       }},
      {"TBXItemYarns", true, {}, rien},
      {"TBXItemDetails", false, {}, basculeEtReconstruit()},
      {"TBXItemMast", false, {}, basculeEtReconstruit()},
      {"TBXItemSocket", false, {}, basculeEtReconstruit()},
      {"TBXItemCamLine", false, {}, basculeEtReconstruit()},
      {"TBXItemMiscControls", false, {}, basculeEtReconstruit()},
      {"TBXSubmenuMouldControl", true, {}, rien},
      {"TBXSubmenuPanelControl", true, {}, rien},
      // ---- The rest of the menu
      {"TBXItemAllVizad", false, {}, basculeEtReconstruit()},
      {"TBXItemBoatMast", false, {}, basculeEtReconstruit()},
      {"TBXItemSaveConfig", false, saisie("Mine"),
       [](F& f, QAction*, const Avant&) {
         ASSERT_EQ(f.fenetre->f_listeConfigsVisu->Count(), 2);
         EXPECT_EQ(f.fenetre->f_listeConfigsVisu->get_element(1).nom, "Mine");
       }},
      {"TBXSubmenuConfigurations", false, {}, rien},
      {"TBXSubmenuOptionsConfig", true, {}, rien},
      {"TBXSubmenuConfigurations/Mould only", false, {},
       [](F& f, QAction* a, const Avant& av) {
         EXPECT_TRUE(a->isChecked());
         EXPECT_EQ(f.fenetre->f_indiceConfigCourante, 0);
         EXPECT_TRUE(f.fenetre->TBXItemMould->isChecked());
         EXPECT_FALSE(f.fenetre->TBXItemSeams->isChecked());
         EXPECT_TRUE(f.fenetre->TBXItemOrthographic->isChecked());
         EXPECT_GT(f.fenetre->NbReconstructions(), av.reconstructions);
       }},
      {"TBXItemSaveConfigEntry", false, {},
       [](F& f, QAction*, const Avant&) {
         EXPECT_EQ(f.fenetre->f_listeConfigsVisu->get_element(0).nom, "Mould only");
         EXPECT_EQ(f.fenetre->f_listeConfigsVisu->get_element(0).configFlags, f.fenetre->GetConfigVisu().configFlags);
       }},
      {"TBXItemDeleteConfig", false, {},
       [](F& f, QAction*, const Avant&) { EXPECT_EQ(f.fenetre->f_listeConfigsVisu->Count(), 1); }},
      {"TBXItemRenameConfig", false, saisie("Renamed"),
       [](F& f, QAction*, const Avant&) {
         EXPECT_EQ(f.fenetre->f_listeConfigsVisu->get_element(0).nom, "Renamed");
       }},
      {"TBXItemQuickConfigMenu", false, {},
       basculeVue([](F& f) { return f.fenetre->TBXAlignmentPanelQuickBar->isVisible(); })},
      {"TBXItemMRules", false, {},
       [](F& f, QAction* a, const Avant& av) {
         EXPECT_NE(a->isChecked(), av.coche);
         EXPECT_EQ(f.fenetre->f_MRulesMasquees, !a->isChecked());
         EXPECT_EQ(f.fenetre->TBXAlignmentPanelMRules->isVisible(), a->isChecked());
       }},
      {"TBXItemDebugOpenGL", true, {}, rien},
  };
}

TEST_F(ToutesCommandes, EveryOptionsCommandDoesWhatItsRowSays) {
  const std::vector<Ligne> lignes = tableau();
  std::set<std::string> vus;
  for (const Ligne& ligne : lignes) vus.insert(ligne.cle);
  std::map<std::string, Chemin> chemins = commandes();
  for (const auto& [k, c] : chemins) EXPECT_TRUE(vus.count(k)) << "command without a row: " << k;
  for (const Ligne& ligne : lignes) {
    SCOPED_TRACE(ligne.cle);
    // Read again for each row: an earlier row may have created or renamed the command, and a
    // menu filled at its opening makes its entries anew.
    chemins = commandes();
    ASSERT_TRUE(chemins.count(ligne.cle)) << "no such command";
    const Chemin chemin = chemins.at(ligne.cle);
    QAction* action = chemin.action;
    if (ligne.cachee) {
      EXPECT_FALSE(chemin.visible);
      continue;
    }
    EXPECT_TRUE(chemin.visible);
    if (action->menu() && !action->isCheckable()) {
      // A plain submenu opens, with something to choose.
      EXPECT_TRUE(action->isEnabled());
      bool choix = false;
      emit action->menu()->aboutToShow();
      for (QAction* a : action->menu()->actions()) choix = choix || (a->isVisible() && !a->isSeparator());
      EXPECT_TRUE(choix) << "empty menu";
      continue;
    }
    if (ligne.preparer) ligne.preparer(*this);
    const Avant avant = etat(action);
    ASSERT_TRUE(cliquerDansMenu(chemin.entrees)) << "the menu path did not open";
    chemins = commandes();
    if (!ligne.verifier) continue;
    // The entry as the menu holds it now (a camera's is made anew at each opening).
    QAction* apres = chemins.count(ligne.cle) ? chemins.at(ligne.cle).action : action;
    ligne.verifier(*this, apres, avant);
  }
}

}  // namespace every_command_test

namespace every_command_test {

TEST_F(ToutesCommandes, DeletingTheLastSavedEntryGreysItsMenu) {
  for (const char* suppression : {"TBXItemDeleteViewPoint", "TBXItemDeleteConfig"}) {
    SCOPED_TRACE(suppression);
    const std::map<std::string, Chemin> chemins = commandes();
    ASSERT_TRUE(cliquerDansMenu(chemins.at(suppression).entrees));
  }
  EXPECT_EQ(fenetre->f_listeViewPoints->Count(), 0);
  EXPECT_EQ(fenetre->f_listeConfigsVisu->Count(), 0);
  // Nothing to choose: the entries and the quick bar's button are greyed, not empty menus.
  EXPECT_FALSE(fenetre->TBXSubmenuViewPoints->menuAction()->isEnabled());
  EXPECT_FALSE(fenetre->TBXSubmenuConfigurations->menuAction()->isEnabled());
  EXPECT_FALSE(fenetre->TBXToolbarQuick->widgetForAction(fenetre->TBXSubmenuConfigurations->menuAction())->isEnabled());
  // A new one makes them available again.
  dialogues.scriptInput("Again");
  ASSERT_TRUE(cliquerDansMenu(commandes().at("TBXItemSaveConfig").entrees));
  EXPECT_TRUE(fenetre->TBXSubmenuConfigurations->menuAction()->isEnabled());
}

// From the keyboard, Return on a checkable submenu's entry switches it as a click does.
TEST_F(ToutesCommandes, ReturnOnACheckableSubmenuSwitchesIt) {
  QAction* panneaux = fenetre->TBXSubmenuPanels->menuAction();
  const bool avant = panneaux->isChecked();
  const int32_t reconstructions = fenetre->NbReconstructions();
  QTimer::singleShot(0, [this, panneaux] {
    QMenu* options = fenetre->TBXSubmenuOptions;
    QMenu* vizad = fenetre->TBXSubmenuVizad;
    if (!attendre([options] { return options->isVisible(); })) return fermerMenus();
    options->setActiveAction(vizad->menuAction());
    QTest::keyClick(options, Qt::Key_Right);
    if (!attendre([vizad] { return vizad->isVisible(); })) return fermerMenus();
    vizad->setActiveAction(panneaux);
    QTest::keyClick(vizad, Qt::Key_Return);
    fermerMenus();
  });
  QTest::mouseClick(fenetre->findChild<QToolButton*>("TBXButtonOptions"), Qt::LeftButton);
  attendre([] { return QApplication::activePopupWidget() == nullptr; });
  EXPECT_NE(panneaux->isChecked(), avant);
  EXPECT_GT(fenetre->NbReconstructions(), reconstructions);
}

// The quick bar's button opens the configurations wherever it is clicked; the camera bar
// stays hidden while the scene holds no camera.
TEST_F(ToutesCommandes, TheQuickBarChoosesAConfiguration) {
  auto* bouton = qobject_cast<QToolButton*>(
      fenetre->TBXToolbarQuick->widgetForAction(fenetre->TBXSubmenuConfigurations->menuAction()));
  ASSERT_NE(bouton, nullptr);
  ASSERT_TRUE(bouton->isVisible());
  EXPECT_TRUE(cliquerDepuis(bouton, fenetre->TBXSubmenuConfigurations, {"TBXSubmenuConfigurations/Mould only"}));
  EXPECT_EQ(fenetre->f_indiceConfigCourante, 0);
  EXPECT_TRUE(fenetre->TBXItemMould->isChecked());
  EXPECT_FALSE(fenetre->TBXToolbarQuickCam->isVisible());
}

// The buttons of the notices: each fires what it stands for.
TEST_F(ToutesCommandes, TheNoticeButtonsDoWhatTheySay) {
  int confirmees = 0, reajustees = 0;
  fenetre->f_OnConfirmerMesures = [&](void*) { ++confirmees; };
  fenetre->f_OnReajusterMesures = [&](void*) { ++reajustees; };
  struct Bouton {
    QPushButton* bouton;
    QWidget* panneau;
    std::function<void()> verifier;
  };
  const std::vector<Bouton> boutons = {
      {fenetre->BoutonConfirmerMesures, fenetre->PanelWarningSailEdgeMeasurements, [&] { EXPECT_EQ(confirmees, 1); }},
      {fenetre->BoutonReajusterMesures, fenetre->PanelWarningSailEdgeMeasurements, [&] { EXPECT_EQ(reajustees, 1); }},
      {fenetre->BoutonAnnulerFond, fenetre->PanelConfirmationLoadBackground,
       [&] {
         EXPECT_FALSE(fenetre->PanelConfirmationLoadBackground->isVisible());
         EXPECT_TRUE(TrimoraSoftware->Config().View3D.BackgroundPicture.empty());
       }},
  };
  TrimoraSoftware->Config().View3D.BackgroundPicture = "/nowhere/background.png";
  for (const Bouton& b : boutons) {
    SCOPED_TRACE(b.bouton->text().toStdString());
    b.panneau->show();
    for (const std::string& c : testsupport::LibellesCoupes(*b.panneau)) ADD_FAILURE() << c;
    QTest::mouseClick(b.bouton, Qt::LeftButton);
    b.verifier();
  }
}

// In tablet mode the rotate and pan buttons stand whole under the options button; a click on
// each chooses what a one-finger drag does.
TEST_F(ToutesCommandes, TheTabletButtonsStandUnderTheOptionsAndChooseTheDrag) {
  fenetre->SetTabletMode(true);
  QApplication::processEvents();
  const QRect options = fenetre->TBXAlignmentPanelOptions->geometry();
  for (QLabel* image : {fenetre->ImageRotate, fenetre->ImagePan}) {
    ASSERT_TRUE(image->isVisible());
    const QRect r(image->mapTo(fenetre->centralWidget(), QPoint(0, 0)), image->size());
    EXPECT_FALSE(r.intersects(options)) << image->objectName().toStdString();
  }
  QTest::mouseClick(fenetre->ImagePan, Qt::LeftButton);
  EXPECT_FALSE(fenetre->f_gesteRotation);
  QTest::mouseClick(fenetre->ImageRotate, Qt::LeftButton);
  EXPECT_TRUE(fenetre->f_gesteRotation);
}

// The status bar's last panel, the point and the elements under the mouse, runs to the
// bar's end instead of cutting them at 50 pixels.
TEST_F(ToutesCommandes, TheLastStatusPanelRunsToTheEndOfTheBar) {
  QApplication::processEvents();
  QLabel* dernier = fenetre->PanneauxStatusBar[2];
  EXPECT_EQ(fenetre->PanneauxStatusBar[0]->width(), 30);
  EXPECT_EQ(fenetre->PanneauxStatusBar[1]->width(), 40);
  EXPECT_GT(dernier->width(), fenetre->StatusBarVisuSkeleton->width() - 30 - 40 - 40);
}

// The string-scripts window opened from the menu follows the current sail, and lets it go
// when no sail is current: it never lists the scripts of a sail that is gone.
TEST_F(ToutesCommandes, TheScriptsWindowFollowsTheCurrentSail) {
  t_bateau* bateau = fenetre->GetBateau();
  ASSERT_GE(bateau->liste_voiles().Count(), 2);
  t_VoileSk* grandVoile = bateau->liste_voiles().get_voileSk(0);
  t_VoileSk* genois = bateau->liste_voiles().get_voileSk(1);
  ASSERT_TRUE(cliquerDansMenu(commandes().at("TBXItemDisplayHideScripts").entrees));
  TFormShowHideStringScripts* scripts = GetFormShowHideStringScripts();
  ASSERT_TRUE(scripts->isVisible());
  EXPECT_EQ(scripts->VoileSk(), grandVoile);
  fenetre->SetVoileSk(genois);
  EXPECT_EQ(scripts->VoileSk(), genois);
  fenetre->SetVoileSk(nullptr);
  EXPECT_EQ(scripts->VoileSk(), nullptr);
  EXPECT_EQ(scripts->ListViewScripts->topLevelItemCount(), 0);
}

// The windows the 3D view opens show their labels whole.
TEST_F(ToutesCommandes, EveryDialogOfTheViewShowsItsLabelsWhole) {
  auto soleil = std::make_unique<TFormSunPosParams>();
  soleil->FormVisu = fenetre.get();
  auto monde = std::make_unique<TFormWorldPosition>();
  auto sections = std::make_unique<TFormVisuSection>();
  const std::vector<QWidget*> fenetres = {GetForm3DScreenshotOptions(), GetFormWebPresentation(), soleil.get(),
                                          monde.get(), sections.get(), GetFormShowHideStringScripts()};
  for (QWidget* f : fenetres) {
    ASSERT_NE(f, nullptr);
    SCOPED_TRACE(f->windowTitle().toStdString());
    f->show();
    attendre([] { return false; }, 50);
    for (const std::string& c : testsupport::LibellesCoupes(*f)) ADD_FAILURE() << c;
    f->hide();
  }
}

}  // namespace every_command_test
