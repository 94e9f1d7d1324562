// The followed camera and the 3D view: the view written back into the boat's own camera
// after a move (in the frame of the camera's eye, rebuilt only past the thresholds), and
// the scene's copy giving the view point again after a rebuild.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/ke_rotations.h"
#include "rig/bateau.h"
#include "scene/camera.h"
#include "scene/element_rig.h"
#include "scene/elt3d_complexe.h"
#include "support/registry_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "view3d_fixture.h"
#include "visu_qt_app.h"

namespace vues_camera_sync_test {

using namespace view3dtest;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegres = 180 / kPi;

// The window; a rebuild puts what the test hands it into the scene.
class FenetreSync : public TFormVisuSkeleton {
public:
  FenetreSync() : TFormVisuSkeleton(/*p_hoteOpenGL=*/false) {}
  std::function<void(t_elt3d_complexe&)> remplirScene;

protected:
  void AssemblerScene() override {
    if (remplirScene) remplirScene(Visionneuse3DSkeleton().Scene());
  }
};

// A camera that counts its rebuilds from its parameters.
class CameraCompteuse : public t_Camera {
public:
  int reinits = 0;
  bool dernierRecurse = true;
  void ReInitFromParams(bool p_updateMatiereRecurse) override {
    ++reinits;
    dernierRecurse = p_updateMatiereRecurse;
    t_Camera::ReInitFromParams(p_updateMatiereRecurse);
  }
};

// A rig element placed by its own frame, offering the anchorage "EYE" at a local point.
class RepereOeil : public t_ElementRig {
public:
  t_vect3 f_pointOeil{0, 0, 0};
  void ConstruireMaillage() override {
    invalider3D();
    ViderAncragesInduits();
    AjouterAncrageInduit("EYE", f_pointOeil, mat44_identite);
  }
};

// What the view writes into a camera's parameters.
struct EtatCamera {
  bool direction;
  t_vect3 viseeOuDir, haut;
  float angle, largeur;
  std::string refVisee, refInterneVisee;
  bool operator==(const EtatCamera&) const = default;
};

EtatCamera etatDe(const t_pCamera& p) {
  return {p.f_DirectionInsteadOfTarget, p.f_ptViseeOuDir, p.f_vectHaut, p.f_angleVision,
          p.f_largeurChampOrtho, p.f_RefPtVisee, p.f_RefInternePtVisee};
}

t_vect3 transformer(const t_mat44& M, const t_vect3& p) {
  t_vect3 r;
  TransformerPoint44(M, p, r);
  return r;
}

class VuesCameraSync : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    TrimoraSoftware->Config().View3D.SoftViewpointMovement = false;
    fenetre = std::make_unique<FenetreSync>();
    vue().SetModeProjection(MPPerspective);
    bateau = std::make_unique<t_bateau>();
  }
  void TearDown() override {
    fenetre.reset();
    bateau.reset();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  TVisionneuse3D& vue() { return fenetre->Visionneuse3DSkeleton(); }
  void placer(const t_vect3& oeil, const t_vect3& visee, const t_vect3& haut) {
    vue().PositionOeil().set_xyz(oeil);
    vue().PositionVisee().set_xyz(visee);
    vue().PositionHaut().set_xyz(haut);
  }

  // The boat's rig: "REF" placed by p_repere with its eye anchorage at local (1, 0, 0),
  // and the camera "CAM" on that anchorage, asking to follow the view; the window follows it.
  void construireRig(const t_mat44& p_repere) {
    auto ref = std::make_unique<RepereOeil>();
    ref->f_identificateur = "REF";
    ref->f_pointOeil = {1, 0, 0};
    ref->f_position = p_repere;
    ref->invalider3D();
    repere = ref.get();
    auto cam = std::make_unique<CameraCompteuse>();
    cam->f_identificateur = "CAM";
    t_pCamera& p = *cam->f_pCamera;
    p.nom = "CAM";  // a rebuild takes the identifier from the block
    p.posi = {7, 7, 7};
    p.f_RefPtOeil = "REF";
    p.f_RefInternePtOeil = "EYE";
    p.f_ptViseeOuDir = {0, 0, 0};
    p.f_AutoUpdateFrom3DViewpointParams = true;
    camera = cam.get();
    bateau->Rig()->ajouter_element(std::move(ref));
    bateau->Rig()->ajouter_element(std::move(cam));
    bateau->Rig()->reassigne_scene(bateau->Rig());
    fenetre->SetBateau(bateau.get());
    fenetre->f_cameraSuivie = "CAM";
    camera->reinits = 0;
  }
  // The scene's side: its own "REF" in the same frame and a camera p_id on it that asks to
  // follow the view, so that a wrong look-up in the scene would find something to write.
  CameraCompteuse* ajouterDansScene(const std::string& p_id, const t_mat44& p_repere) {
    t_elt3d_complexe& scene = vue().Scene();
    if (!scene.trouve_element("REF", false)) {
      auto ref = std::make_unique<RepereOeil>();
      ref->f_identificateur = "REF";
      ref->f_pointOeil = {1, 0, 0};
      ref->f_position = p_repere;
      scene.ajouter_element(std::move(ref));
    }
    auto cam = std::make_unique<CameraCompteuse>();
    cam->f_identificateur = p_id;
    cam->f_pCamera->nom = p_id;
    cam->f_pCamera->f_RefPtOeil = "REF";
    cam->f_pCamera->f_RefInternePtOeil = "EYE";
    cam->f_pCamera->f_AutoUpdateFrom3DViewpointParams = true;
    CameraCompteuse* c = cam.get();
    scene.ajouter_element(std::move(cam));
    scene.reassigne_scene(&scene);
    t_vect3 oeil;
    t_mat44 M;
    EXPECT_TRUE(c->GetPosEtRefOeil("REF", "EYE", oeil, M));
    c->reinits = 0;
    return c;
  }
  // The eye anchorage in scene coordinates.
  t_vect3 oeilCamera() {
    t_vect3 oeil;
    t_mat44 M;
    EXPECT_TRUE(camera->GetPosEtRefOeil("REF", "EYE", oeil, M));
    return oeil;
  }

  std::unique_ptr<t_bateau> bateau;
  std::unique_ptr<FenetreSync> fenetre;
  RepereOeil* repere = nullptr;
  CameraCompteuse* camera = nullptr;
};

// A quarter turn about Z then 10 along X: local X is scene Y.
t_mat44 quartDeTour() {
  t_mat44 M;
  MatriceTransformation44({0, 0, float(kPi / 2)}, {10, 0, 0}, 1, M);
  return M;
}

// ---- Writing the view back --------------------------------------------------------------

TEST_F(VuesCameraSync, WritesDirectionUpAngleAndWidthInTheEyesFrame) {
  construireRig(quartDeTour());
  EXPECT_VECT3_NEAR(oeilCamera(), (t_vect3{10, 1, 0}), 1e-5);
  camera->f_pCamera->f_RefPtVisee = "SOMEWHERE";
  camera->f_pCamera->f_RefInternePtVisee = "POINT";
  // The view's own eye is elsewhere: the direction starts at the camera's eye.
  placer({0, 0, 50}, {10, 5, 0}, {-1, 0, 0});
  vue().SetAnglePerspectiveY(30);
  vue().SetLargeurChampOrtho(1.5);
  fenetre->SynchroniserCamera();

  const t_pCamera& p = *camera->f_pCamera;
  EXPECT_TRUE(p.f_DirectionInsteadOfTarget);
  EXPECT_EQ(p.f_RefPtVisee, "");
  EXPECT_EQ(p.f_RefInternePtVisee, "");
  EXPECT_VECT3_NEAR(p.f_ptViseeOuDir, (t_vect3{4, 0, 0}), 1e-5);  // (0, 4, 0) in the scene
  EXPECT_VECT3_NEAR(p.f_vectHaut, (t_vect3{0, 1, 0}), 1e-6);      // (-1, 0, 0) in the scene
  EXPECT_NEAR(p.f_angleVision, 30 / kDegres, 1e-7);
  EXPECT_FLOAT_EQ(p.f_largeurChampOrtho, 1.5f);
  EXPECT_EQ(camera->reinits, 1);
  EXPECT_FALSE(camera->dernierRecurse);
}

TEST_F(VuesCameraSync, TheCameraGivesBackTheViewsTargetAndUpInAnyFrame) {
  t_mat44 M;
  MatriceTransformation44({0.3f, -0.5f, 1.1f}, {10, -2, 3}, 1, M);
  construireRig(M);
  placer({4, 4, 4}, {2, 3, -1}, Unitaire({0.2f, 1, 0.3f}));
  fenetre->SynchroniserCamera();
  bool refTrouvee = true;
  EXPECT_VECT3_NEAR(camera->GetPosVisee(refTrouvee), (t_vect3{2, 3, -1}), 1e-4);
  EXPECT_FALSE(refTrouvee);
  EXPECT_VECT3_NEAR(camera->GetVectHaut(), Unitaire({0.2f, 1, 0.3f}), 1e-5);
  // Read back by hand: the direction laid from the eye's local point lands on the target.
  const t_vect3 local = Moins(transformer(M, {1, 0, 0}), oeilCamera());
  EXPECT_NEAR(Distance(local, {0, 0, 0}), 0, 1e-5);
  const t_vect3 d = camera->f_pCamera->f_ptViseeOuDir;
  EXPECT_VECT3_NEAR(transformer(M, {1 + d[0], d[1], d[2]}), (t_vect3{2, 3, -1}), 1e-4);
}

TEST_F(VuesCameraSync, TheBoatsCameraIsWrittenNotTheScenesCopy) {
  construireRig(quartDeTour());
  CameraCompteuse* dansScene = ajouterDansScene("CAM", quartDeTour());
  const EtatCamera avant = etatDe(*dansScene->f_pCamera);
  placer({0, 0, 50}, {10, 5, 0}, {-1, 0, 0});
  fenetre->SynchroniserCamera();
  EXPECT_EQ(etatDe(*dansScene->f_pCamera), avant);
  EXPECT_EQ(dansScene->reinits, 0);
  EXPECT_VECT3_NEAR(camera->f_pCamera->f_ptViseeOuDir, (t_vect3{4, 0, 0}), 1e-5);
}

// ---- When the camera is rebuilt -----------------------------------------------------------

TEST_F(VuesCameraSync, RebuildsOnlyPastTheThresholdsOrWhenLeavingTargetMode) {
  struct Cas {
    const char* quoi;
    std::function<void(TVisionneuse3D&, t_pCamera&)> changer;
    int reinits;
  };
  // The square of 1e-4 is the direction and up threshold; 1e-6 the angle and width one.
  const Cas cas[] = {
      {"nothing", [](TVisionneuse3D&, t_pCamera&) {}, 0},
      {"target by 5e-5", [](TVisionneuse3D& v, t_pCamera&) { v.PositionVisee().set_xyz({10, 5.00005f, 0}); }, 0},
      {"target by 2e-4", [](TVisionneuse3D& v, t_pCamera&) { v.PositionVisee().set_xyz({10, 5.0002f, 0}); }, 1},
      {"up by 5e-5", [](TVisionneuse3D& v, t_pCamera&) { v.PositionHaut().set_xyz({-1, 0, 5e-5f}); }, 0},
      {"up by 2e-4", [](TVisionneuse3D& v, t_pCamera&) { v.PositionHaut().set_xyz({-1, 0, 2e-4f}); }, 1},
      {"angle by 5e-7 rad", [](TVisionneuse3D& v, t_pCamera&) { v.SetAnglePerspectiveY(30 + 5e-7 * kDegres); }, 0},
      {"angle by 3e-6 rad", [](TVisionneuse3D& v, t_pCamera&) { v.SetAnglePerspectiveY(30 + 3e-6 * kDegres); }, 1},
      {"width by 5e-7", [](TVisionneuse3D& v, t_pCamera&) { v.SetLargeurChampOrtho(1.5 + 5e-7); }, 0},
      {"width by 3e-6", [](TVisionneuse3D& v, t_pCamera&) { v.SetLargeurChampOrtho(1.5 + 3e-6); }, 1},
      {"target mode before", [](TVisionneuse3D&, t_pCamera& p) { p.f_DirectionInsteadOfTarget = false; }, 1},
  };
  construireRig(quartDeTour());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    placer({0, 0, 50}, {10, 5, 0}, {-1, 0, 0});
    vue().SetAnglePerspectiveY(30);
    vue().SetLargeurChampOrtho(1.5);
    fenetre->SynchroniserCamera();  // the camera now holds this view
    camera->reinits = 0;
    c.changer(vue(), *camera->f_pCamera);
    fenetre->SynchroniserCamera();
    EXPECT_EQ(camera->reinits, c.reinits);
    EXPECT_TRUE(camera->f_pCamera->f_DirectionInsteadOfTarget);
  }
}

// ---- When nothing happens -----------------------------------------------------------------

TEST_F(VuesCameraSync, NothingIsWrittenWithoutAFollowedCameraThatAsksAndResolves) {
  struct Cas {
    const char* quoi;
    std::function<void(FenetreSync&, t_pCamera&)> preparer;
  };
  const Cas cas[] = {
      {"no followed camera", [](FenetreSync& f, t_pCamera&) { f.f_cameraSuivie.clear(); }},
      {"not asking to be updated", [](FenetreSync&, t_pCamera& p) { p.f_AutoUpdateFrom3DViewpointParams = false; }},
      {"eye reference not found", [](FenetreSync&, t_pCamera& p) { p.f_RefPtOeil = "NOWHERE"; }},
      {"no eye reference", [](FenetreSync&, t_pCamera& p) { p.f_RefPtOeil.clear(); }},
      {"followed element not a camera", [](FenetreSync& f, t_pCamera&) { f.f_cameraSuivie = "REF"; }},
      {"camera only in the scene", [](FenetreSync& f, t_pCamera&) { f.f_cameraSuivie = "SCENECAM"; }},
      {"no boat", [](FenetreSync& f, t_pCamera&) { f.SetBateau(nullptr); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    bateau = std::make_unique<t_bateau>();
    construireRig(quartDeTour());
    CameraCompteuse* sceneCam = ajouterDansScene("SCENECAM", quartDeTour());
    const EtatCamera avantScene = etatDe(*sceneCam->f_pCamera);

    c.preparer(*fenetre, *camera->f_pCamera);
    const EtatCamera avant = etatDe(*camera->f_pCamera);
    placer({0, 0, 50}, {10, 5, 0}, {-1, 0, 0});
    vue().SetAnglePerspectiveY(30);
    fenetre->SynchroniserCamera();
    EXPECT_EQ(etatDe(*camera->f_pCamera), avant);
    EXPECT_EQ(camera->reinits, 0);
    EXPECT_EQ(etatDe(*sceneCam->f_pCamera), avantScene);
    EXPECT_EQ(sceneCam->reinits, 0);
    fenetre->SetBateau(nullptr);
    vue().vider_scene();
  }
}

// ---- Through the navigation -----------------------------------------------------------------

TEST_F(VuesCameraSync, AWheelTurnIsWrittenBackToTheFollowedCamera) {
  construireRig(quartDeTour());
  placer({10, 1, 20}, {10, 1, 0}, {0, 1, 0});
  bool traite = false;
  fenetre->FormMouseWheel(ssShift, 120, {0, 0}, traite);
  ASSERT_TRUE(traite);
  EXPECT_GT(Angle(vue().PositionHaut().xyz(), {0, 1, 0}), 1e-3);  // the view turned
  EXPECT_VECT3_NEAR(camera->GetVectHaut(), vue().PositionHaut().xyz(), 1e-5);
  EXPECT_TRUE(camera->f_pCamera->f_DirectionInsteadOfTarget);
}

// ---- After a rebuild ------------------------------------------------------------------------

TEST_F(VuesCameraSync, ARebuildSetsTheViewFromTheScenesCopyOfTheFollowedCamera) {
  fenetre->remplirScene = [](t_elt3d_complexe& scene) {
    auto cam = std::make_unique<t_Camera>();
    cam->f_identificateur = "CAM";
    t_pCamera& p = *cam->f_pCamera;
    p.nom = "CAM";
    p.posi = {1, 2, 30};
    p.f_ptViseeOuDir = {1, 2, 0};
    p.f_vectHaut = {1, 0, 0};
    p.f_angleVision = float(kPi / 5);
    p.f_largeurChampOrtho = 12;
    scene.ajouter_element(std::move(cam));
    scene.reassigne_scene(&scene);
  };
  vue().SetModeProjection(MPOrtho);
  placer({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  fenetre->f_cameraSuivie = "CAM";
  fenetre->ReconstruireScene();
  const t_viewPoint vp = vue().GetViewPoint();
  EXPECT_VECT3_NEAR(vp.posOeil, (t_vect3{1, 2, 30}), 1e-6);
  EXPECT_VECT3_NEAR(vp.posVisee, (t_vect3{1, 2, 0}), 1e-6);
  EXPECT_VECT3_NEAR(vp.posHaut, (t_vect3{1, 0, 0}), 1e-6);
  EXPECT_NEAR(vp.anglePerspectiveY, 36, 1e-4);
  EXPECT_NEAR(vp.largeurChampOrtho, 12, 1e-6);
  EXPECT_EQ(vp.modeProjection, MPOrtho);  // the current projection stays

  // Another camera after the next rebuild: the view stays where it is.
  fenetre->f_cameraSuivie = "OTHER";
  placer({5, 5, 5}, {0, 0, 0}, {0, 0, 1});
  const t_viewPoint avant = vue().GetViewPoint();
  fenetre->ReconstruireScene();
  EXPECT_EQ(vue().GetViewPoint(), avant);
}

// A scene whose camera "CAM" sits on the anchorage of "REF" (eye (10, 1, 0), looking
// along scene Y by 4, up scene -X).
void sceneCameraSurReference(t_elt3d_complexe& scene) {
  auto ref = std::make_unique<RepereOeil>();
  ref->f_identificateur = "REF";
  ref->f_pointOeil = {1, 0, 0};
  ref->f_position = quartDeTour();
  auto cam = std::make_unique<t_Camera>();
  cam->f_identificateur = "CAM";
  t_pCamera& p = *cam->f_pCamera;
  p.nom = "CAM";
  p.f_RefPtOeil = "REF";
  p.f_RefInternePtOeil = "EYE";
  p.f_DirectionInsteadOfTarget = true;
  p.f_ptViseeOuDir = {4, 0, 0};
  p.f_vectHaut = {0, 1, 0};
  scene.ajouter_element(std::move(ref));
  scene.ajouter_element(std::move(cam));
  scene.reassigne_scene(&scene);
}

TEST_F(VuesCameraSync, ARebuildFollowsACameraOnItsEyeReference) {
  fenetre->remplirScene = sceneCameraSurReference;
  fenetre->f_cameraSuivie = "CAM";
  fenetre->ReconstruireScene();
  EXPECT_VECT3_NEAR(vue().PositionOeil().xyz(), (t_vect3{10, 1, 0}), 1e-5);
  EXPECT_VECT3_NEAR(vue().PositionVisee().xyz(), (t_vect3{10, 5, 0}), 1e-5);
  EXPECT_VECT3_NEAR(vue().PositionHaut().xyz(), (t_vect3{-1, 0, 0}), 1e-5);
}

TEST_F(VuesCameraSync, ChoosingACameraOnAnEyeReferencePutsTheEyeOnItsAnchorage) {
  fenetre->remplirScene = sceneCameraSurReference;
  fenetre->ReconstruireScene();
  fenetre->SelectCameraClick("CAM");
  EXPECT_EQ(fenetre->f_cameraSuivie, "CAM");
  EXPECT_VECT3_NEAR(vue().PositionOeil().xyz(), (t_vect3{10, 1, 0}), 1e-5);
  EXPECT_VECT3_NEAR(vue().PositionVisee().xyz(), (t_vect3{10, 5, 0}), 1e-5);
  EXPECT_VECT3_NEAR(vue().PositionHaut().xyz(), (t_vect3{-1, 0, 0}), 1e-5);
}

}  // namespace vues_camera_sync_test
