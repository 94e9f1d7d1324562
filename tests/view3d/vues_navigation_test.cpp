/*
 * Drives a TFormVisuSkeleton window that has no OpenGL host through its ways of moving the view
 * and checks the view point each one leaves. The fixture builds the settings, the window and a
 * known start view; a test then changes the settings or places eye, target and up, calls a handler
 * directly as the menus, keys, wheel, gestures or 3D mouse would, and reads the view back. The
 * settings and the 3D mouse factory are global, so TearDown puts them back between tests. Dialog
 * answers are scripted before the command that asks for them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/mouse3d.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/camera.h"
#include "scene/elt3d_complexe.h"
#include "scene_test_support.h"
#include "view3d_fixture.h"
#include "support/registry_fixture.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/listes_visu.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace vues_navigation_test {

using namespace view3dtest;

constexpr double kPi = 3.14159265358979323846;

// AssemblerScene counts the rebuilds and adds nothing, so the cameras a test needs are put into
// the scene by ajouterCamera.
class FenetreVues : public TFormVisuSkeleton {
public:
  FenetreVues() : TFormVisuSkeleton(/*p_hoteOpenGL=*/false) {}
  int reconstructions = 0;

protected:
  void AssemblerScene() override { ++reconstructions; }
};

// Adds nothing to its base; it gives the tests an object on which emettre can be called to send
// motion as a device would.
class Capteur : public t_capteurSouris3D {};

// A scripted device: Connecter succeeds only when it was built with p_branche true, and Capteur
// gives null as long as it is not connected.
class Peripherique : public t_peripheriqueSouris3D {
public:
  explicit Peripherique(bool p_branche) : branche(p_branche) {}
  void Connecter() override { connecte = branche; }
  bool Connecte() const override { return connecte; }
  t_capteurSouris3D* Capteur() override { return connecte ? &capteur : nullptr; }
  void Deconnecter() override {
    connecte = false;
    ++deconnexions;
  }
  bool branche, connecte = false;
  int deconnexions = 0;
  // The word class is required here: the method Capteur() hides the type of the same name inside
  // this class.
  class Capteur capteur;
};

class VuesNavigation : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    // View changes then land at once, in a single step. DeplacerVueProgressivement called directly
    // still animates with this off, which the move tests rely on.
    config().View3D.SoftViewpointMovement = false;
    config().View3D.FactMouvement = 1;
    fenetre = std::make_unique<FenetreVues>();
    // Tests that do not place the view count on the start state left here: eye at (0, 0, 10),
    // target at the origin, an orthographic width of 10 and an angle of 45 degrees.
    VueDessus(vue());
    vue().SetModeProjection(MPPerspective);
    vue().Paint();
  }
  // The window goes first, while the settings it was built with still exist. Clearing the factory
  // keeps a lambda that captured a finished test's locals from being called by a later test.
  void TearDown() override {
    fenetre.reset();
    SetFabriqueSouris3D(nullptr);
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  t_configRecord& config() { return TrimoraSoftware->Config(); }
  TVisionneuse3D& vue() { return fenetre->Visionneuse3DSkeleton(); }
  // Writes the three vectors straight into the view, without animation; angle, width and
  // projection keep their values, so a test that needs those sets them itself.
  void placer(const t_vect3& oeil, const t_vect3& visee, const t_vect3& haut) {
    vue().PositionOeil().set_xyz(oeil);
    vue().PositionVisee().set_xyz(visee);
    vue().PositionHaut().set_xyz(haut);
  }
  // The scene takes ownership and the returned pointer is borrowed; it is read before the move,
  // which leaves the unique_ptr empty. The angle is stored in radians, so kPi / 6 comes back as 30
  // degrees in the view.
  t_Camera* ajouterCamera(const std::string& p_id, const t_vect3& p_oeil, const t_vect3& p_visee) {
    auto camera = std::make_unique<t_Camera>();
    camera->SetIdentificateur(p_id);
    camera->f_genre = "CAMERA";
    camera->f_pCamera->posi = p_oeil;
    camera->f_pCamera->f_ptViseeOuDir = p_visee;
    camera->f_pCamera->f_angleVision = float(kPi / 6);
    t_Camera* c = camera.get();
    vue().Scene().ajouter_element(std::move(camera));
    return c;
  }
  std::unique_ptr<FenetreVues> fenetre;
};

// ---- Predefined views -------------------------------------------------------------------

TEST_F(VuesNavigation, SceneViewsKeepTheEyeDistanceAboutTheOriginWithoutABoat) {
  // direction is the unit vector from the target to the eye, scaled by the kept distance: type 4
  // must put the eye at (0, -12, 0) with Z up.
  struct Cas {
    int32_t type;
    t_vect3 direction, haut;
  };
  const Cas cas[] = {{0, {0, 0, 1}, {0, 1, 0}},
                     {2, {-1, 0, 0}, {0, 1, 0}},
                     {3, {1, 0, 0}, {0, 1, 0}},
                     {4, {0, -1, 0}, {0, 0, 1}},
                     {5, {0, 1, 0}, {0, 0, 1}}};
  // Off centre so that the two distances differ: eye to target is 12, eye to origin is 13. The 12
  // must be kept while the target's 3 and 4 are dropped for the origin.
  placer({3, 4, 12}, {3, 4, 0}, {0, 1, 0});  // distance 12
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.type);
    const t_viewPoint vp = fenetre->CalculerViewPointScene(c.type).viewPoint;
    EXPECT_VECT3_NEAR(vp.posVisee, (t_vect3{0, 0, 0}), 1e-6);
    EXPECT_VECT3_NEAR(vp.posOeil, (t_vect3{12 * c.direction[0], 12 * c.direction[1], 12 * c.direction[2]}), 1e-5);
    EXPECT_VECT3_NEAR(vp.posHaut, c.haut, 1e-6);
    EXPECT_EQ(vp.modeProjection, MPPerspective);
  }
}

TEST_F(VuesNavigation, SideViewInGlobalAxesTargetsTheCornerBoxSeenAlongZ) {
  t_VoileSk voile;
  voile.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailDesign()));
  fenetre->f_sansCadrage = true;
  fenetre->SetVoileSk(&voile);
  placer({0, 0, 20}, {0, 0, 0}, {0, 1, 0});
  const t_triangle t = voile.skeleton()->GetTriangle();
  // The target is the middle of the corners' extremes in x and y, but the mean of their z. Corner
  // x values of 0, 0, 1 and 3 would give 1.5, where a mean would give 1.
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9, z = 0;
  for (const t_vect3& p : {t.amure, t.drisse, t.corne, t.ecoute}) {
    xmin = std::min(xmin, double(p[0])), xmax = std::max(xmax, double(p[0]));
    ymin = std::min(ymin, double(p[1])), ymax = std::max(ymax, double(p[1]));
    z += p[2] / 4.0;
  }
  // The second argument selects the axes, 0 for the global ones and 1 for the sail's. The eye is
  // expected 20 above the target, the distance set by placer.
  const t_viewPoint vp = fenetre->CalculerViewPointVoile(0, 0).viewPoint;
  const t_vect3 cible = {float((xmin + xmax) / 2), float((ymin + ymax) / 2), float(z)};
  EXPECT_VECT3_NEAR(vp.posVisee, cible, 1e-4);
  EXPECT_VECT3_NEAR(vp.posOeil, (t_vect3{cible[0], cible[1], cible[2] + 20}), 1e-4);
  EXPECT_VECT3_NEAR(vp.posHaut, (t_vect3{0, 1, 0}), 1e-5);
  // The window holds a pointer to a sail that dies at the end of this test, before TearDown
  // destroys the window, so it has to let go of it here.
  fenetre->SetVoileSk(nullptr);
}

TEST_F(VuesNavigation, SideViewInSailAxesLooksAlongTheSailNormalTurnedByItsOrientation) {
  t_VoileSk voile;
  voile.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailDesign()));
  voile.skeleton()->f_defaultSailOrientation = 0.3f;
  // Set before the sail is handed over: the distance of 10 expected below is that of the start
  // view, so SetVoileSk must not have moved the eye.
  fenetre->f_sansCadrage = true;
  fenetre->SetVoileSk(&voile);
  const t_triangle t = voile.skeleton()->GetTriangle();
  const t_vect3 h = Moins(t.ecoute, t.amure), l = Moins(t.drisse, t.ecoute);
  // n is minus the cross product h x l, made unit. With h along +X and l along +Y it would be (0,
  // 0, -1), so the sign decides from which side the sail is seen.
  const t_vect3 n = Unitaire({-(h[1] * l[2] - h[2] * l[1]), -(h[2] * l[0] - h[0] * l[2]), -(h[0] * l[1] - h[1] * l[0])});
  const t_viewPoint vp = fenetre->CalculerViewPointVoile(0, 1).viewPoint;
  EXPECT_VECT3_NEAR(Unitaire(Moins(vp.posOeil, vp.posVisee)), n, 1e-4);
  EXPECT_NEAR(Distance(vp.posOeil, vp.posVisee), 10, 1e-4);
  // Up lies in the sail's plane, a quarter turn from the foot turned by minus the orientation.
  const double c = std::cos(Angle(vp.posHaut, h));
  // With an orientation of 0.3 the angle is 1.5708 + 0.3 = 1.8708 rad and its cosine about -0.296.
  // The wrong sign of rotation would give +0.296.
  EXPECT_NEAR(c, std::cos(kPi / 2 + 0.3), 1e-4);
  fenetre->SetVoileSk(nullptr);
}

TEST_F(VuesNavigation, PredefinedViewReadsTheModeFromTheSettingsAndRefreshes) {
  t_VoileSk voile;
  voile.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailDesign()));
  fenetre->f_sansCadrage = true;
  fenetre->SetVoileSk(&voile);
  config().View3D.PredefinedViewMode = 1;
  // Computed with an explicit mode 1 before the animation is switched on; the -1 passed below must
  // lead to the same view by taking the mode from PredefinedViewMode.
  const t_viewPoint attendu = fenetre->CalculerViewPointVoile(2, 1).viewPoint;
  config().View3D.SoftViewpointMovement = true;
  config().View3D.SoftViewpointMovementSpeed = 10;
  const int32_t avant = vue().PaintRequests();
  fenetre->AppliquerVuePredefinie(2, -1);
  EXPECT_EQ(vue().GetViewPoint(), attendu);
  EXPECT_GE(vue().PaintRequests() - avant, 10 + 1);  // ten steps, then the refresh
  fenetre->SetVoileSk(nullptr);
}

TEST_F(VuesNavigation, SideFramingPutsTheEyeAlongTheSailNormal) {
  t_VoileSk voile;
  voile.Setskeleton(testsupport::LoadSkeleton(testsupport::FlatSailDesign()));
  fenetre->f_sansCadrage = true;
  fenetre->SetVoileSk(&voile);
  const int32_t avant = vue().PaintRequests();
  // Unlike the predefined views, this one does not keep the eye distance; it is derived from the
  // size of the sail.
  fenetre->CadrerVoileVueLaterale();
  const t_viewPoint vp = vue().GetViewPoint();
  const t_triangle t = voile.skeleton()->GetTriangle();
  // The flat sail lies in a plane z = constant: the normal is ±Z, the target in that plane.
  EXPECT_NEAR(std::abs(Unitaire(Moins(vp.posOeil, vp.posVisee))[2]), 1, 1e-5);
  EXPECT_NEAR(vp.posVisee[2], t.amure[2], 1e-4);
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (const t_vect3& p : {t.amure, t.drisse, t.corne, t.ecoute}) {
    xmin = std::min(xmin, double(p[0])), xmax = std::max(xmax, double(p[0]));
    ymin = std::min(ymin, double(p[1])), ymax = std::max(ymax, double(p[1]));
  }
  // The distance is one and a half times the longer side of the corner box: a box 4 wide and 6
  // high would put the eye at 9.
  EXPECT_NEAR(Distance(vp.posOeil, vp.posVisee), 1.5 * std::max(xmax - xmin, ymax - ymin), 1e-3);
  EXPECT_GT(vue().PaintRequests(), avant);
  fenetre->SetVoileSk(nullptr);
}

// ---- The animated move --------------------------------------------------------------------

TEST_F(VuesNavigation, StepCountsFollowTheSpeed) {
  struct Cas {
    int32_t vitesse, nbPas, attendu;
  };
  // With nbPas at 0 the speed decides, and these counts fit 50 / (speed - 5) rounded: 50 / 3 gives
  // 17 for speed 8, and 12.5 gives 12 for speed 9. A nonzero nbPas wins over the speed, as in the
  // last case, 3 instead of 12.
  const Cas cas[] = {{9, 0, 12}, {7, 0, 25}, {8, 0, 17}, {10, 0, 10}, {6, 0, 50}, {9, 3, 3}};
  t_viewPoint cible = vue().GetViewPoint();
  cible.posOeil = {10, 0, 0};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.vitesse);
    config().View3D.SoftViewpointMovementSpeed = c.vitesse;
    // The previous pass left the view on the target, so the start has to be placed again for a
    // real move.
    placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    int appels = 0;
    // The callback runs once for each step, the last one included, so its count is the number of
    // steps.
    fenetre->DeplacerVueProgressivement(cible, c.nbPas, [&] { ++appels; });
    EXPECT_EQ(appels, c.attendu);
    EXPECT_EQ(vue().GetViewPoint(), cible);
  }
}

TEST_F(VuesNavigation, MoveDoesNothingWithoutSettingOrCallbackAndIgnoresNestedRequests) {
  t_viewPoint cible = vue().GetViewPoint();
  cible.posOeil = {10, 0, 0};
  const t_viewPoint depart = vue().GetViewPoint();
  // Without a callback the move is refused outright: the view does not even jump to the target.
  fenetre->DeplacerVueProgressivement(cible, 5, nullptr);
  EXPECT_EQ(vue().GetViewPoint(), depart);

  int appels = 0, imbriques = 0;
  fenetre->DeplacerVueProgressivement(cible, 4, [&] {
    ++appels;
    // Asks for a move back to the start from inside a step. If it were accepted, the inner
    // callback would run and the outer move would continue from a view it did not set; it has to
    // return without effect while the outer one completes its 4 steps.
    fenetre->DeplacerVueProgressivement(depart, 4, [&] { ++imbriques; });
  });
  EXPECT_EQ(appels, 4);
  EXPECT_EQ(imbriques, 0);
  EXPECT_FALSE(fenetre->DeplacementEnCours());
}

TEST_F(VuesNavigation, LastStepAppliesTheTargetExactlyProjectionIncluded) {
  t_viewPoint cible = vue().GetViewPoint();
  cible.modeProjection = MPOrtho;
  cible.posOeil = {1, 2, 3};
  cible.posVisee = {1, 2, -4};
  cible.largeurChampOrtho = 33;
  cible.anglePerspectiveY = 20;
  std::vector<t_viewPoint> pas;
  fenetre->DeplacerVueProgressivement(cible, 6, [&] { pas.push_back(vue().GetViewPoint()); });
  ASSERT_EQ(pas.size(), 6u);
  // Compared exactly, without tolerance: the last step has to set the target itself, since adding
  // up six increments could leave a rounding error.
  EXPECT_EQ(pas.back(), cible);
  // A projection mode has no halfway value, so the third step still shows the old one.
  EXPECT_EQ(pas[2].modeProjection, MPPerspective);
  const double largeurDepart = 10;
  // pas[2] is the third of six steps, so the width is halfway: 10 + 3 * 23 / 6 = 21.5.
  EXPECT_NEAR(pas[2].largeurChampOrtho, largeurDepart + 3 * (33 - largeurDepart) / 6, 1e-4);
}

TEST_F(VuesNavigation, MoveBetweenPerpendicularViewsTurnsAtAConstantRate) {
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  t_viewPoint cible = vue().GetViewPoint();
  cible.posOeil = {6, 0, 0};
  cible.posHaut = {0, 1, 0.5f};  // not perpendicular on purpose
  std::vector<t_viewPoint> pas;
  fenetre->DeplacerVueProgressivement(cible, 9, [&] { pas.push_back(vue().GetViewPoint()); });
  ASSERT_EQ(pas.size(), 9u);
  // The line of sight of the start view, so that the first step is measured as well. The sight
  // turns from -Z to -X, 90 degrees in 9 steps, hence 10 degrees each.
  t_vect3 precedent = {0, 0, -10};
  // The last step is left out because it applies the target as given, while these checks concern
  // the interpolated views.
  for (size_t i = 0; i + 1 < pas.size(); ++i) {
    SCOPED_TRACE(i);
    const t_vect3 visee = Moins(pas[i].posVisee, pas[i].posOeil);
    EXPECT_NEAR(Angle(precedent, visee), kPi / 2 / 9, 1e-4);
    EXPECT_NEAR(Angle(visee, pas[i].posHaut), kPi / 2, 1e-4);
    EXPECT_NEAR(visee[1], 0, 1e-5);  // about the common normal (Y)
    precedent = visee;
  }
}

// ---- Saved view points and configurations --------------------------------------------------

TEST_F(VuesNavigation, SavedViewPointsProposeNamesMoveAndSurviveCancelledRenames) {
  testsupport::ScriptedDialogs dialogues;
  dialogues.scriptInput("View 0");
  fenetre->TBXItemSaveViewPoint->trigger();
  dialogues.scriptInput("View 0");
  fenetre->TBXItemSaveViewPoint->trigger();
  // The same name was entered twice and both entries are kept, so entries are told apart by index
  // and not by name.
  ASSERT_EQ(fenetre->f_listeViewPoints->Count(), 2);
  ASSERT_GE(dialogues.entries().size(), 2u);
  EXPECT_EQ(dialogues.entries()[1].caption, "Viewpoint name");
  EXPECT_EQ(dialogues.entries()[1].text, "Enter a name for this viewpoint: ");

  // vp is a local copy; the list sees the changes only once set_element stores it back.
  t_visuViewPoint vp = fenetre->f_listeViewPoints->get_element(1);
  vp.viewPoint.modeProjection = MPOrtho;
  vp.viewPoint.posOeil = {5, 5, 5};
  fenetre->f_listeViewPoints->set_element(1, vp);
  const int avant = fenetre->reconstructions;
  // Choosing a saved view does three things: it applies the whole view point, brings the
  // projection items into line and rebuilds the scene once.
  fenetre->ViewPointClick(1);
  EXPECT_EQ(vue().GetViewPoint(), vp.viewPoint);
  EXPECT_TRUE(fenetre->TBXItemOrthographic->isChecked());
  EXPECT_FALSE(fenetre->TBXItemPerspective->isChecked());
  EXPECT_EQ(fenetre->f_indiceViewPointCourant, 1);
  EXPECT_EQ(fenetre->reconstructions, avant + 1);

  // Rename and Delete act on this index, the entry whose options are open, and not on the current
  // view point, which is 1 here.
  fenetre->f_indiceViewPointMenu = 0;
  for (QAction* a : fenetre->TBXSubmenuOptionsViewPoint->actions())
    if (a->text() == "Rename") a->trigger();  // nothing scripted: cancelled
  EXPECT_EQ(fenetre->f_listeViewPoints->get_element(0).nom, "View 0");
  for (QAction* a : fenetre->TBXSubmenuOptionsViewPoint->actions())
    if (a->text() == "Delete") a->trigger();
  EXPECT_EQ(fenetre->f_listeViewPoints->Count(), 1);
  // A deletion does not shift this index, so it may lie past the end of the list, as here with one
  // entry left.
  EXPECT_EQ(fenetre->f_indiceViewPointCourant, 1);  // only a menu mark
}

// ---- Cameras --------------------------------------------------------------------------------

TEST_F(VuesNavigation, SelectCameraListsNoCamThenTheSceneCamerasAndFollowsOne) {
  // Added as B then A to show that the menu keeps the order of the scene and does not sort.
  ajouterCamera("CAM_B", {0, 2, 8}, {0, 2, 0});
  ajouterCamera("CAM_A", {4, 0, 0}, {0, 0, 0});
  fenetre->TBXSubmenuSelectCameraPopup();
  std::vector<std::string> captions;
  for (QAction* a : fenetre->TBXSubmenuSelectCamera->actions()) captions.push_back(a->text().toStdString());
  EXPECT_EQ(captions, (std::vector<std::string>{"No cam.", "CAM_B", "CAM_A"}));
  EXPECT_TRUE(fenetre->TBXSubmenuSelectCamera->actions()[0]->isChecked());

  // Differs from the mode that following a camera imposes, so both the change and its return on
  // "No cam." can be seen.
  vue().SetModeRotation(MRPhotoModeler);
  fenetre->SelectCameraClick("CAM_B");
  EXPECT_EQ(fenetre->f_cameraSuivie, "CAM_B");
  EXPECT_EQ(vue().ModeRotation(), MRBougePointVise);
  EXPECT_NEAR(vue().AnglePerspectiveY(), 30, 1e-4);
  EXPECT_VECT3_NEAR(vue().PositionVisee().xyz(), (t_vect3{0, 2, 0}), 1e-5);
  EXPECT_TRUE(fenetre->f_vueLibreMemorisee.memorisee);

  testsupport::ScriptedDialogs dialogues;
  dialogues.scriptAnswer(mrYes);
  // Moved away from the default of 45 so that the restore accepted by the scripted mrYes has
  // something to undo.
  vue().SetAnglePerspectiveY(70);
  fenetre->SelectCameraClick("No cam.");
  EXPECT_TRUE(fenetre->f_cameraSuivie.empty());
  EXPECT_EQ(vue().ModeRotation(), MRPhotoModeler);
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].text, "Restore the default viewpoint parameters?");
  EXPECT_NEAR(vue().AnglePerspectiveY(), 45, 1e-4);
}

TEST_F(VuesNavigation, AVanishedCameraIsDroppedAndAMissingOneLeavesTheViewAfterARebuild) {
  fenetre->f_cameraSuivie = "GONE";
  const t_viewPoint avant = vue().GetViewPoint();
  // No camera of that name is in the scene: an update leaves both the view and the name alone,
  // whereas choosing it below clears the name.
  fenetre->MajVueCamera();
  EXPECT_EQ(vue().GetViewPoint(), avant);
  fenetre->SelectCameraClick("GONE");
  EXPECT_TRUE(fenetre->f_cameraSuivie.empty());
}

// ---- Coordinates ----------------------------------------------------------------------------

TEST_F(VuesNavigation, CoordinatesCaptionsAndStrip) {
  placer({1, 2.5f, -3}, {0, 0, 0}, {0, 1, 0});
  vue().SetAnglePerspectiveY(45);
  vue().SetLargeurChampOrtho(10);
  fenetre->TBXSubmenuCoordinatesPopup();
  EXPECT_EQ(fenetre->TBXItemCoordEye->text().toStdString(), "Eye: 1.000 ; 2.500 ; -3.000");
  EXPECT_EQ(fenetre->TBXItemCoordTarget->text().toStdString(), "Target: 0.000 ; 0.000 ; 0.000");
  EXPECT_EQ(fenetre->TBXItemCoordUp->text().toStdString(), "Up dir.: 0.000 ; 1.000 ; 0.000");
  EXPECT_EQ(fenetre->TBXItemCoordAngle->text().toStdString(), "Camera angle: 45.000\u00B0");
  EXPECT_EQ(fenetre->TBXItemCoordOrthoWidth->text().toStdString(), "Orthographic field of view width: 10.000m");
  fenetre->TBXItemShowCoordinatesPanel->setChecked(true);
  // QAction::setChecked emits toggled but not triggered, so the click handler is called by hand.
  fenetre->TBXItemShowCoordinatesPanelClick();
  EXPECT_EQ(fenetre->LabelViewPointCoordinates->text().toStdString(),
            "Eye: 1.000 ; 2.500 ; -3.000 | Target: 0.000 ; 0.000 ; 0.000 | Up dir.: 0.000 ; 1.000 ; 0.000 | "
            "Camera angle: 45.000\u00B0 | Orthographic field of view width: 10.000m");
  // A mouse move refreshes the strip after the view changed.
  placer({4, 5, 6}, {0, 0, 0}, {0, 1, 0});
  fenetre->Visionneuse3DMouseMove(nullptr, 0, 10, 10);
  // placer does not notify the window, so the strip stayed on the old eye until the mouse move.
  // rfind with position 0 tests that the text begins with the new one.
  EXPECT_EQ(fenetre->LabelViewPointCoordinates->text().toStdString().rfind("Eye: 4.000 ; 5.000 ; 6.000 | ", 0), 0u);
}

TEST_F(VuesNavigation, CoordinateEntriesIgnoreCancelAndBadNumbers) {
  testsupport::ScriptedDialogs dialogues;
  dialogues.scriptInput("abc");
  // The index names the value: 0 is the eye, 1 the target, 3 the angle and 4 the orthographic
  // width. Text that is not a number leaves the value unchanged.
  fenetre->CoordonneeClick(3);
  EXPECT_NEAR(vue().AnglePerspectiveY(), 45, 1e-9);
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].caption, "Camera angle");
  EXPECT_EQ(dialogues.entries()[0].text, "Enter new camera angle (default: 45\u00B0)");
  dialogues.scriptInput("12.5");
  fenetre->CoordonneeClick(4);
  EXPECT_NEAR(vue().LargeurChampOrtho(), 12.5, 1e-9);
  fenetre->CoordonneeClick(4);  // cancelled
  EXPECT_NEAR(vue().LargeurChampOrtho(), 12.5, 1e-9);

  int quel = -1;
  fenetre->f_saisieVecteur = [&](int32_t p_quel, t_vect3& v) {
    quel = p_quel;
    v = {7, 8, 9};
    return true;
  };
  fenetre->CoordonneeClick(1);
  EXPECT_EQ(quel, 1);
  EXPECT_VECT3_NEAR(vue().PositionVisee().xyz(), (t_vect3{7, 8, 9}), 1e-6);
  // Fills in the vector and still reports a cancel: the return value decides, so the (1, 1, 1)
  // must not reach the eye.
  fenetre->f_saisieVecteur = [](int32_t, t_vect3& v) {
    v = {1, 1, 1};
    return false;
  };
  fenetre->CoordonneeClick(0);
  EXPECT_VECT3_NEAR(vue().PositionOeil().xyz(), (t_vect3{0, 0, 10}), 1e-6);
}

// ---- Keys, wheel, gestures ------------------------------------------------------------------

TEST_F(VuesNavigation, PlusAndMinusStepTheMovementFactor) {
  struct Cas {
    float depart;
    char32_t touche;
    std::vector<float> suite;
  };
  // Plus multiplies by 1.5 and minus divides by it, rounded to two decimals, each press starting
  // from the rounded result: 2.25 gives 3.375, kept as 3.38, then 5.07. The range ends at 25.63,
  // where 17.13 * 1.5 = 25.695 would pass it, and at 0.09; further presses change nothing.
  const Cas cas[] = {
      {1, U'+', {1.5f, 2.25f, 3.38f, 5.07f, 7.61f, 11.42f, 17.13f, 25.63f, 25.63f}},
      {1, U'-', {0.67f, 0.45f, 0.3f, 0.2f, 0.13f, 0.09f, 0.09f}},
      {1.5f, U'-', {1}},
      {0.67f, U'+', {1}},
  };
  for (const Cas& c : cas) {
    vue().SetFactMouvement(c.depart);
    for (float attendu : c.suite) {
      fenetre->FormKeyPress(c.touche);
      EXPECT_FLOAT_EQ(vue().FactMouvement(), attendu) << char(c.touche) << " from " << c.depart;
    }
  }
  // A false return tells the caller that the key was not used for navigation.
  EXPECT_FALSE(fenetre->ToucheNavigation(U'a'));
}

TEST_F(VuesNavigation, ShiftWheelTurnsAboutTheLineOfSight) {
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  bool traite = false;
  fenetre->FormMouseWheel(ssShift, 120, {0, 0}, traite);
  EXPECT_TRUE(traite);
  EXPECT_NEAR(Angle(vue().PositionHaut().xyz(), {0, 1, 0}), 2 * kPi / 180, 1e-5);
  EXPECT_VECT3_NEAR(vue().PositionVisee().xyz(), (t_vect3{0, 0, 0}), 1e-6);

  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  // One notch drops from 2 degrees to 0.2. The scene holds no such camera: a non-empty name is
  // enough to slow the turn.
  fenetre->f_cameraSuivie = "CAM";
  fenetre->FormMouseWheel(ssShift, 120, {0, 0}, traite);
  EXPECT_NEAR(Angle(vue().PositionHaut().xyz(), {0, 1, 0}), 0.2 * kPi / 180, 1e-5);
  fenetre->f_cameraSuivie.clear();

  // traite is still true from the calls above. A wheel without Shift must be reported as not
  // handled here, since the zoom belongs to FormMouseWheelUp and FormMouseWheelDown.
  traite = false;
  fenetre->FormMouseWheel(0, 120, {0, 0}, traite);
  EXPECT_FALSE(traite);
}

TEST_F(VuesNavigation, CtrlShiftWheelTurnsTheTargetAboutTheMouseRay) {
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  vue().SetModeProjection(MPPerspective);
  // The axis is the ray from the eye through this point. It is taken off the line of sight,
  // because a ray through the target would leave the target in place; as the axis contains the
  // eye, the distance of 10 is kept.
  const QPoint ecran = fenetre->PanelGesture->mapToGlobal(QPoint(300, 120));
  bool traite = false;
  fenetre->FormMouseWheel(ssShift | ssCtrl, 120, {ecran.x(), ecran.y()}, traite);
  EXPECT_TRUE(traite);
  EXPECT_GT(Distance(vue().PositionVisee().xyz(), {0, 0, 0}), 1e-3);
  EXPECT_NEAR(Distance(vue().PositionVisee().xyz(), vue().PositionOeil().xyz()), 10, 1e-4);
}

TEST_F(VuesNavigation, WheelZoomsInOnUpAndSwapsWhenInverted) {
  vue().SetModeProjection(MPOrtho);
  const QPoint ecran = fenetre->PanelGesture->mapToGlobal(QPoint(160, 120));
  struct Cas {
    bool inverse, haut, plusEtroit;
  };
  // In orthographic projection a zoom shows as a change of width: up narrows it, down widens it,
  // and the setting reverses up.
  for (const Cas& c : {Cas{false, true, true}, Cas{false, false, false}, Cas{true, true, false}}) {
    config().Misc.InvertMouseWheelZoom = c.inverse;
    vue().SetLargeurChampOrtho(10);
    bool traite = false;
    if (c.haut)
      fenetre->FormMouseWheelUp(0, {ecran.x(), ecran.y()}, traite);
    else
      fenetre->FormMouseWheelDown(0, {ecran.x(), ecran.y()}, traite);
    EXPECT_TRUE(traite);
    EXPECT_EQ(vue().LargeurChampOrtho() < 10, c.plusEtroit) << c.inverse << c.haut;
  }
  bool traite = false;
  // With Shift the zoom declines the event, the counterpart of FormMouseWheel declining it without
  // Shift.
  fenetre->FormMouseWheelUp(ssShift, {ecran.x(), ecran.y()}, traite);
  EXPECT_FALSE(traite);
}

TEST_F(VuesNavigation, GesturesZoomRotateAndIgnoreOthers) {
  vue().SetModeProjection(MPOrtho);
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  // 259 zooms by the distance between the fingers and 261 turns by an angle; true marks the start
  // of a gesture, false its continuation.
  EXPECT_TRUE(fenetre->GesteVue(259, true, {100, 100}, 50, 0));
  EXPECT_TRUE(fenetre->GesteVue(259, false, {100, 100}, 150, 0));
  EXPECT_LT(vue().LargeurChampOrtho(), 10);  // fingers apart: closer
  // The angle of the opening call is not a reference: 0.7 followed by 0.1 must turn by 0.1, not by
  // -0.6. Later angles are totals since the start, so going from 0.1 to 0.3 adds only 0.2.
  EXPECT_TRUE(fenetre->GesteVue(261, true, {100, 100}, 0, 0.7));
  EXPECT_TRUE(fenetre->GesteVue(261, false, {100, 100}, 0, 0.1));
  EXPECT_NEAR(Angle(vue().PositionHaut().xyz(), {0, 1, 0}), 0.1, 1e-5);
  EXPECT_TRUE(fenetre->GesteVue(261, false, {100, 100}, 0, 0.3));
  EXPECT_NEAR(Angle(vue().PositionHaut().xyz(), {0, 1, 0}), 0.3, 1e-5);
  const t_viewPoint avant = vue().GetViewPoint();
  EXPECT_FALSE(fenetre->GesteVue(262, false, {100, 100}, 0, 0));
  EXPECT_EQ(vue().GetViewPoint(), avant);
}

TEST_F(VuesNavigation, PanGesturePansInPanModeAndRotatesOtherwise) {
  vue().SetModeProjection(MPOrtho);
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  fenetre->ImagePanClick();
  fenetre->GesteVue(260, true, {100, 100}, 0, 0);
  fenetre->GesteVue(260, false, {140, 100}, 0, 0);
  // A pan shifts eye and target together, so the direction between them stays -Z although the
  // target has left the origin.
  const t_vect3 dir = Unitaire(Moins(vue().PositionVisee().xyz(), vue().PositionOeil().xyz()));
  EXPECT_VECT3_NEAR(dir, (t_vect3{0, 0, -1}), 1e-5);  // panned, not turned
  EXPECT_GT(Distance(vue().PositionVisee().xyz(), {0, 0, 0}), 1e-3);
}

TEST_F(VuesNavigation, TabletModeShowsTheButtonsWithTheirPictures) {
  EXPECT_FALSE(fenetre->GetTabletMode());
  fenetre->SetTabletMode(true);
  EXPECT_TRUE(fenetre->GetTabletMode());
  EXPECT_EQ(fenetre->ImageRotate->pixmap().size(), QSize(64, 64));
  // The index holds both button and state: 2 or 3 for rotate, 0 or 1 for pan, the even one being
  // the chosen button. A click on one has to change both.
  EXPECT_EQ(fenetre->f_imageBoutonRotate, 2);
  EXPECT_EQ(fenetre->f_imageBoutonPan, 1);
  fenetre->ImagePanClick();
  EXPECT_FALSE(fenetre->f_gesteRotation);
  EXPECT_EQ(fenetre->f_imageBoutonRotate, 3);
  EXPECT_EQ(fenetre->f_imageBoutonPan, 0);
  fenetre->ImageRotateClick();
  EXPECT_TRUE(fenetre->f_gesteRotation);
  fenetre->SetTabletMode(false);
  EXPECT_FALSE(fenetre->GetTabletMode());
}

TEST_F(VuesNavigation, TurningWithAFollowedCameraIsTenTimesSlower) {
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  fenetre->f_cameraSuivie = "CAM";
  // The 0.5 rad asked for becomes 0.05 as soon as a camera name is set.
  fenetre->TournerAutourAxe(false, {0, 0}, 0.5);
  EXPECT_NEAR(Angle(vue().PositionHaut().xyz(), {0, 1, 0}), 0.05, 1e-5);
}

TEST_F(VuesNavigation, ViewModeMenuFollowsAndSetsTheRotationMode) {
  vue().SetModeRotation(MRBougePointVise);
  fenetre->TBXSubmenuViewModePopup();
  EXPECT_TRUE(fenetre->TBXItemRotateView->isChecked());
  fenetre->TBXItemViewModeClick(fenetre->TBXItemMoveEye);
  EXPECT_EQ(vue().ModeRotation(), MRPhotoModeler);
}

// ---- 3D mouse -------------------------------------------------------------------------------

TEST_F(VuesNavigation, Mouse3DCameraModeMovesAlongTheLineOfSight) {
  config().View3D.Device3DConnexionMode = 1;
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  fenetre->SurEntreeSouris3D({0, 0, 100, 0, 0, 0, 0});
  // 100 units * 0.00005 * 10 gives 0.05. Eye and target both move by it, so this is a displacement
  // of the viewer and not a zoom.
  const double pas = 100 * 0.00005 * 10;
  EXPECT_VECT3_NEAR(vue().PositionOeil().xyz(), (t_vect3{0, 0, float(10 + pas)}), 1e-5);
  EXPECT_VECT3_NEAR(vue().PositionVisee().xyz(), (t_vect3{0, 0, float(pas)}), 1e-5);
}

TEST_F(VuesNavigation, Mouse3DSceneModeZoomsAndRotatesByTheAngleUnit) {
  config().View3D.Device3DConnexionMode = 0;
  vue().SetModeProjection(MPOrtho);
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  fenetre->SurEntreeSouris3D({0, 0, 100, 0, 0, 0, 0});
  // The same push in scene mode scales the width instead: 1.05 to the power 4 is about 1.2155, and
  // to the power -0.02 it takes 10 to about 9.961.
  EXPECT_NEAR(vue().LargeurChampOrtho(), 10 * std::pow(std::pow(1.05, 4), -2.0 / 100), 1e-4);
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  fenetre->SurEntreeSouris3D({0, 0, 0, 0, 1, 0, 1000});  // about the up axis
  const t_vect3 dir = Moins(vue().PositionVisee().xyz(), vue().PositionOeil().xyz());
  // 1000 units make 0.0349 rad, or 2 degrees. The target stays at the origin while the eye goes
  // round it.
  EXPECT_NEAR(Angle(dir, {0, 0, -1}), 1000 * 0.000034906585, 1e-5);
  EXPECT_VECT3_NEAR(vue().PositionVisee().xyz(), (t_vect3{0, 0, 0}), 1e-6);
}

TEST_F(VuesNavigation, Mouse3DConnectsWhenAskedAndDisconnectsAtClosing) {
  // Kept as a raw pointer to reach the sensor; ownership passes to the unique_ptr made by the
  // factory. The factory must therefore run only once, as a second unique_ptr on the same device
  // would delete it twice.
  auto* peripherique = new Peripherique(true);
  SetFabriqueSouris3D([&] { return std::unique_ptr<t_peripheriqueSouris3D>(peripherique); });
  config().View3D.Device3DConnexionMode = 1;
  fenetre->ConnecterSouris3D();
  EXPECT_TRUE(config().View3D.TdxInputDLLRegistered);
  ASSERT_EQ(fenetre->f_sensor3D, &peripherique->capteur);
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  // Sent through the sensor and not to the handler, which shows that connecting attached the
  // window to it; 0.05 along Z is the camera mode step.
  peripherique->capteur.emettre({0, 0, 100, 0, 0, 0, 0});
  EXPECT_NEAR(vue().PositionOeil().xyz()[2], 10.05, 1e-5);
  fenetre->DeconnecterSouris3D();
  EXPECT_EQ(fenetre->f_sensor3D, nullptr);
}

TEST_F(VuesNavigation, Mouse3DFailuresLeaveNoSensor) {
  // Starts as true so that the failed connection has a flag to clear.
  config().View3D.TdxInputDLLRegistered = true;
  // The exception must stop inside ConnecterSouris3D, which then behaves as if there were no
  // device; a missing factory, tried next, ends the same way.
  SetFabriqueSouris3D([]() -> std::unique_ptr<t_peripheriqueSouris3D> { throw std::runtime_error("no driver"); });
  fenetre->ConnecterSouris3D();
  EXPECT_FALSE(config().View3D.TdxInputDLLRegistered);
  EXPECT_EQ(fenetre->f_sensor3D, nullptr);
  SetFabriqueSouris3D(nullptr);
  fenetre->ConnecterSouris3D();
  EXPECT_FALSE(config().View3D.TdxInputDLLRegistered);
  EXPECT_EQ(fenetre->f_sensor3D, nullptr);
}

TEST_F(VuesNavigation, SpnavMotionConvertsToOurAxes) {
  struct Cas {
    t_mouvementSpnav mouvement;
    t_entreeSouris3D attendu;
  };
  // The z components change sign, and the rotation vector is split into a unit axis and its
  // length: (3, 0, 4) has length 5 and becomes (0.6, 0, -0.8) with angle 5. A null rotation must
  // give a zero axis and angle, not a division by zero.
  const Cas cas[] = {
      {{1, 2, 3, 0, 0, 0}, {1, 2, -3, 0, 0, 0, 0}},
      {{0, 0, 0, 3, 0, 4}, {0, 0, 0, 0.6, 0, -0.8, 5}},
      {{0, 0, 0, 0, -7, 0}, {0, 0, 0, 0, -1, 0, 7}},
  };
  for (const Cas& c : cas) {
    const t_entreeSouris3D e = ConvertirMouvementSpnav(c.mouvement);
    EXPECT_DOUBLE_EQ(e.tx, c.attendu.tx);
    EXPECT_DOUBLE_EQ(e.ty, c.attendu.ty);
    EXPECT_DOUBLE_EQ(e.tz, c.attendu.tz);
    EXPECT_NEAR(e.rx, c.attendu.rx, 1e-12);
    EXPECT_NEAR(e.ry, c.attendu.ry, 1e-12);
    EXPECT_NEAR(e.rz, c.attendu.rz, 1e-12);
    EXPECT_NEAR(e.angle, c.attendu.angle, 1e-12);
  }
}

TEST_F(VuesNavigation, Mouse3DZeroRotationOnlyTranslates) {
  config().View3D.Device3DConnexionMode = 1;
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  // An angle of 500 with a null axis: there is nothing to turn about, so up must stay as it was
  // while the 100 units in x still move the eye by 0.05.
  fenetre->SurEntreeSouris3D({100, 0, 0, 0, 0, 0, 500});
  EXPECT_VECT3_NEAR(vue().PositionOeil().xyz(), (t_vect3{0.05f, 0, 10}), 1e-5);
  EXPECT_VECT3_NEAR(vue().PositionHaut().xyz(), (t_vect3{0, 1, 0}), 1e-6);
}

// ---- Sleep mode -----------------------------------------------------------------------------

TEST_F(VuesNavigation, SleepStepTurnsAboutTheVerticalByTheSpeedTable) {
  struct Cas {
    int32_t vitesse;
    double x;
  };
  // x is the factor expected for a speed, and one step turns by x * 0.9 degrees, so speed 10 gives
  // 4.5. Speed 42 gives the same factor as speed 5.
  for (const Cas& c : {Cas{0, 0.1}, Cas{5, 1}, Cas{10, 5}, Cas{42, 1}, Cas{3, 0.6}}) {
    config().View3D.SleepingModeSpeed = c.vitesse;
    // Eye and target are both at height 3, so a turn about the vertical through the target keeps
    // the eye's y.
    placer({0, 3, 10}, {0, 3, 0}, {0, 1, 0});
    fenetre->PasModeVeille();
    const t_vect3 oeil = vue().PositionOeil().xyz();
    // The eye starts on +Z from the target, where this angle is 0; a positive result means that it
    // moved towards +X.
    EXPECT_NEAR(std::atan2(oeil[0], oeil[2]), c.x * 0.9 * kPi / 180, 1e-6) << c.vitesse;
    EXPECT_NEAR(oeil[1], 3, 1e-6);
    EXPECT_VECT3_NEAR(vue().PositionHaut().xyz(), (t_vect3{0, 1, 0}), 1e-6);
  }
}

}  // namespace vues_navigation_test
