// The side framing of the batch pictures: the sail's cut outline centred and fitted in the
// view, wherever the sail is placed and however it is turned about the vertical.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "scene_test_support.h"
#include "support/pictures.h"
#include "support/project_fixture.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "view3d_fixture.h"
#include "visu_qt_app.h"

namespace vue_laterale_test {

using view3dtest::Distance;
using view3dtest::Moins;
using view3dtest::Unitaire;

constexpr int32_t kLargeurLaterale = 320, kHauteurLaterale = 240;
constexpr TColor kFondLateral = 0x406080;
constexpr view3dtest::RGBA kFondLateralRGBA{0x80, 0x60, 0x40, 255};
constexpr double kPiLateral = 3.14159265358979323846;

double scalaire(const t_vect3& a, const t_vect3& b) {
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}
t_vect3 vectoriel(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
t_vect3 transformer(const t_mat44& M, const t_vect3& p) {
  t_vect3 r;
  TransformerPoint44(M, p, r);
  return r;
}

// The points seen in the view's own frame: the box of their projection on the screen plane,
// centre relative to the target.
struct BoiteEcran {
  double cx = 0, cy = 0, largeur = 0, hauteur = 0;
};
BoiteEcran boiteDansLaVue(const std::vector<t_vect3>& p_points, const t_viewPoint& vp) {
  const t_vect3 n = Unitaire(Moins(vp.posOeil, vp.posVisee));
  const t_vect3 haut = Unitaire(vp.posHaut);
  const t_vect3 u = Unitaire(vectoriel(haut, n));
  double x0 = 1e30, x1 = -1e30, y0 = 1e30, y1 = -1e30;
  for (const t_vect3& p : p_points) {
    const t_vect3 d = Moins(p, vp.posVisee);
    const double x = scalaire(d, u), y = scalaire(d, haut);
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  return {(x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0};
}

class VueLaterale : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    TrimoraSoftware->f_registryPath = "Software\\qlm\\Trimora2KViewer\\";
    TrimoraSoftware->ReloadConfig(TrimoraSoftware->f_registryPath);
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormVisuSkeleton.width = -1;
    c.confVisu.visuConfigEnCours = -1;
    c.View3D.BackGroundColor = kFondLateral;
    c.View3D.SoftViewpointMovement = false;
    testsupport::RegisterSampleElementKinds();
    testsupport::SampleProjectOptions options;
    options.boatOffset = {-25, 3, 60};
    std::vector<uint8_t> octets = testsupport::SampleProjectBytes(options);
    TMemoryStream flux;
    flux.SetBytes(std::move(octets));
    projet = std::make_unique<t_TrimoraViewerProject>();
    t_chaine8 version;
    t_ReelTypeEnum reel = rtExtended;
    ASSERT_EQ(projet->LoadFromStream(flux, "01012000", false, false, "side.trj", version, reel), 0);
    bateau = projet->f_bateaux->get_bateau(0);
    // The genoa: its geometry stands turned on the boat.
    ASSERT_GE(bateau->liste_voiles().Count(), 2);
    voile = bateau->liste_voiles().get_voileSk(1);
    fenetre = std::make_unique<TFormVisuSkeleton>(/*p_hoteOpenGL=*/false);
    fenetre->SetTailleVue(kLargeurLaterale, kHauteurLaterale);
    fenetre->TBXItemRefPlan->setChecked(false);
    fenetre->TBXItemTrihedron->setChecked(false);
    fenetre->SetBateau(bateau);
    fenetre->SetVoileSk(voile);
    bateau->AjusterToutesVoilesSurPropreTriangu();
    fenetre->ReconstruireScene();
    // Framed on the whole boat first, as an opening leaves it.
    fenetre->CadrerVue(/*p_autreCote=*/false, /*p_cadrerRig=*/true);
  }
  void TearDown() override {
    fenetre.reset();
    projet.reset();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  // The cut outline of the sail, placed.
  std::vector<t_vect3> contourPlace() const {
    const t_polygone_3d& p = *voile->PlanDeCoupe()->arbre_zones()->contour()->polygone();
    const t_mat44 M = voile->GetPositionMaillage3dSansReCalcul();
    std::vector<t_vect3> r;
    for (const t_vect3& q : p.Items()) r.push_back(transformer(M, q));
    return r;
  }
  std::vector<t_vect3> coinsPlaces() const {
    const t_triangle t = voile->skeleton()->GetTriangle();
    const t_mat44 M = voile->GetPositionMaillage3dSansReCalcul();
    return {transformer(M, t.amure), transformer(M, t.drisse), transformer(M, t.corne), transformer(M, t.ecoute)};
  }
  TVisionneuse3D& vue() { return fenetre->Visionneuse3DSkeleton(); }

  testsupport::ScriptedDialogs dialogues;
  testsupport::QtPictureDecoder images;
  std::unique_ptr<t_TrimoraViewerProject> projet;
  t_bateau* bateau = nullptr;
  t_VoileSk* voile = nullptr;
  std::unique_ptr<TFormVisuSkeleton> fenetre;
};

TEST_F(VueLaterale, TheCutOutlineIsCentredAndSetsTheDistance) {
  ASSERT_GT(voile->PlanDeCoupe()->arbre_zones()->contour()->polygone()->Items().size(), 8u);
  fenetre->CadrerVoileVueLaterale();
  const t_viewPoint vp = vue().GetViewPoint();
  const std::vector<t_vect3> contour = contourPlace();
  // The target lies where the sail is, far from the origin.
  EXPECT_GT(std::hypot(vp.posVisee[0], vp.posVisee[2]), 40.0f);
  // Seen from the eye, the outline's box is centred on the target (1 mm) and the eye
  // stands back 1.5 times its larger side.
  const BoiteEcran b = boiteDansLaVue(contour, vp);
  EXPECT_NEAR(b.cx, 0, 1e-3);
  EXPECT_NEAR(b.cy, 0, 1e-3);
  const double s = std::max(b.largeur, b.hauteur);
  EXPECT_NEAR(Distance(vp.posOeil, vp.posVisee), 1.5 * s, 2e-3);
  // The rounded edges reach past the corners: the corners alone would centre elsewhere.
  const BoiteEcran coins = boiteDansLaVue(coinsPlaces(), vp);
  EXPECT_GT(std::hypot(coins.cx, coins.cy), 0.01);
  // The eye looks square at the sail: the foot (tack to clew) lies across the view.
  const std::vector<t_vect3> c = coinsPlaces();
  EXPECT_NEAR(scalaire(Unitaire(Moins(c[0], c[3])), Unitaire(Moins(vp.posOeil, vp.posVisee))), 0, 1e-3);
  // And the sail fills the middle of the picture.
  vue().Paint();
  const view3dtest::Image image(vue());
  int pleins = 0;
  for (int y = kHauteurLaterale / 2 - 7; y <= kHauteurLaterale / 2 + 7; ++y)
    for (int x = kLargeurLaterale / 2 - 7; x <= kLargeurLaterale / 2 + 7; ++x)
      if (!view3dtest::Egal(image.at(x, y), kFondLateralRGBA, 2)) ++pleins;
  EXPECT_GT(pleins, 15 * 15 / 2);
}

TEST_F(VueLaterale, TurningAndMovingTheSailMovesTheFrameWithIt) {
  fenetre->CadrerVoileVueLaterale();
  const t_viewPoint avant = vue().GetViewPoint();
  const t_mat44 M1 = voile->GetPositionMaillage3dSansReCalcul();
  // A turn of 40 degrees about the vertical and a move, after the sail's own placement.
  t_mat44 R{}, T{}, RT{}, M2{};
  MatriceRotationAxe44({0, 1, 0}, R, float(40 * kPiLateral / 180));
  const t_vect3 deplacement{12, -2, 7};
  MatriceTranslation44(deplacement, T);
  ProduitMatrices44(T, R, RT);
  const t_vect3 essai{1, 2, 3};
  const t_vect3 attenduEssai = [&] {
    const t_vect3 r = transformer(R, essai);
    return t_vect3{r[0] + deplacement[0], r[1] + deplacement[1], r[2] + deplacement[2]};
  }();
  // Whatever order the product composes in, the test wants "turn, then move".
  if (Distance(transformer(RT, essai), attenduEssai) > 1e-4) ProduitMatrices44(R, T, RT);
  ASSERT_LT(Distance(transformer(RT, essai), attenduEssai), 1e-4);
  ProduitMatrices44(RT, M1, M2);
  const t_vect3 coin = voile->skeleton()->GetTriangle().ecoute;
  if (Distance(transformer(M2, coin), transformer(RT, transformer(M1, coin))) > 1e-3) ProduitMatrices44(M1, RT, M2);
  ASSERT_LT(Distance(transformer(M2, coin), transformer(RT, transformer(M1, coin))), 1e-3);
  voile->SetPositionMaillage_3D_sansLeCalculer(M2);

  fenetre->CadrerVoileVueLaterale();
  const t_viewPoint apres = vue().GetViewPoint();
  const float tol = 2e-3f;
  EXPECT_VECT3_NEAR(apres.posVisee, transformer(RT, avant.posVisee), tol);
  EXPECT_VECT3_NEAR(Moins(apres.posOeil, apres.posVisee), transformer(R, Moins(avant.posOeil, avant.posVisee)), tol);
  EXPECT_VECT3_NEAR(Unitaire(apres.posHaut), transformer(R, Unitaire(avant.posHaut)), 1e-4f);
  EXPECT_NEAR(apres.largeurChampOrtho, avant.largeurChampOrtho, 1e-4);
}

}  // namespace vue_laterale_test
