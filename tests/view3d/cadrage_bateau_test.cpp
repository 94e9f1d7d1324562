// Framing an opened project wherever its boat lies: the sample project read back with its
// boat 50 m from the origin, framed on the rig and on its sail, and seen from the
// predefined sail views; and the sample file's own contents.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/ke_rotations.h"
#include "foundation/vector_lists.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/image_base.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones.h"
#include "scene/elt3d_complexe.h"
#include "scene_test_support.h"
#include "support/pictures.h"
#include "support/project_fixture.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "chart/UnitSailChart.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace cadrage_bateau_test {

using view3dtest::RGBA;

constexpr int32_t kLargeurCadrage = 320, kHauteurCadrage = 240;
constexpr TColor kFondCadrage = 0xC0A080;
constexpr RGBA kFondCadrageRGBA{0x80, 0xA0, 0xC0, 255};
// The boat lies 50 m from the origin, off every axis.
const t_vect3 kDecalage{30, 0, -40};

struct Boite {
  t_vect3 mini{1e30f, 1e30f, 1e30f}, maxi{-1e30f, -1e30f, -1e30f};
  void ajouter(const t_vect3& p) {
    for (size_t k = 0; k < 3; ++k) mini[k] = std::min(mini[k], p[k]), maxi[k] = std::max(maxi[k], p[k]);
  }
  bool contient(const t_vect3& p, float marge = 1e-3f) const {
    for (size_t k = 0; k < 3; ++k)
      if (!(p[k] >= mini[k] - marge && p[k] <= maxi[k] + marge)) return false;
    return true;
  }
  t_vect3 centre() const {
    return {(mini[0] + maxi[0]) / 2, (mini[1] + maxi[1]) / 2, (mini[2] + maxi[2]) / 2};
  }
};

::testing::AssertionResult Dans(const Boite& b, const t_vect3& p, float marge = 1e-3f) {
  if (b.contient(p, marge)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << p[0] << ", " << p[1] << ", " << p[2] << ") outside (" << b.mini[0]
                                       << ", " << b.mini[1] << ", " << b.mini[2] << ") - (" << b.maxi[0] << ", "
                                       << b.maxi[1] << ", " << b.maxi[2] << ")";
}

std::unique_ptr<t_TrimoraViewerProject> lireExemple(const testsupport::SampleProjectOptions& p_options) {
  testsupport::RegisterSampleElementKinds();
  std::vector<uint8_t> octets = testsupport::SampleProjectBytes(p_options);
  TMemoryStream flux;
  flux.SetBytes(std::move(octets));
  auto projet = std::make_unique<t_TrimoraViewerProject>();
  t_chaine8 version;
  t_ReelTypeEnum reel = rtExtended;
  EXPECT_EQ(projet->LoadFromStream(flux, "01012000", false, false, "sample.trj", version, reel), 0);
  return projet;
}

class CadrageBateau : public testsupport::RegistryFixture {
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
    c.View3D.BackGroundColor = kFondCadrage;
    c.View3D.LineWidth = 1;
    c.View3D.PointSize = 4;
    testsupport::SampleProjectOptions options;
    options.boatOffset = kDecalage;
    projet = lireExemple(options);
    ASSERT_EQ(projet->f_bateaux->Count(), 1);
    bateau = projet->f_bateaux->get_bateau(0);
    ASSERT_GE(bateau->liste_voiles().Count(), 1);
    voile = bateau->liste_voiles().get_voileSk(0);
    ASSERT_NE(voile, nullptr);
    fenetre = std::make_unique<TFormVisuSkeleton>(/*p_hoteOpenGL=*/false);
    fenetre->SetTailleVue(kLargeurCadrage, kHauteurCadrage);
    fenetre->TBXItemRefPlan->setChecked(false);
    fenetre->TBXItemTrihedron->setChecked(false);
    fenetre->SetBateau(bateau);
    fenetre->SetVoileSk(voile);
    bateau->AjusterToutesVoilesSurPropreTriangu();
    fenetre->ReconstruireScene();
  }
  void TearDown() override {
    fenetre.reset();
    projet.reset();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }

  // Every point of the rig.
  Boite boiteBateau() const {
    t_liste_vect3 points;
    bateau->Rig()->FillListePoints(points, mat44_identite, /*p_onlyVisibleElements=*/false);
    Boite b;
    for (const t_vect3& p : points.Items()) b.ajouter(p);
    return b;
  }
  // The sail's four corners placed in the rig.
  std::vector<t_vect3> coinsVoile() const {
    const t_triangle t = voile->skeleton()->GetTriangle();
    const t_mat44 m = voile->GetPositionMaillage3dSansReCalcul();
    std::vector<t_vect3> coins;
    for (const t_vect3& c : {t.amure, t.drisse, t.ecoute, t.corne}) {
      t_vect3 p;
      TransformerPoint44(m, c, p);
      coins.push_back(p);
    }
    return coins;
  }
  Boite boiteVoile() const {
    Boite b;
    for (const t_vect3& p : coinsVoile()) b.ajouter(p);
    return b;
  }
  TVisionneuse3D& vue() { return fenetre->Visionneuse3DSkeleton(); }
  // Pixels of the frame not of the background in the 15 x 15 block at the centre; the
  // frame is kept as a PNG in the build tree when named.
  int pixelsCentraux(const std::string& p_png = "") {
    vue().Paint();
    const view3dtest::Image image(vue());
    if (!p_png.empty()) ecrirePng(image, p_png);
    int n = 0;
    for (int y = kHauteurCadrage / 2 - 7; y <= kHauteurCadrage / 2 + 7; ++y)
      for (int x = kLargeurCadrage / 2 - 7; x <= kLargeurCadrage / 2 + 7; ++x) {
        const uint8_t* p = &image.octets[(size_t(y) * kLargeurCadrage + size_t(x)) * 4];
        if (!view3dtest::Egal({p[0], p[1], p[2], 255}, kFondCadrageRGBA, 2)) ++n;
      }
    return n;
  }
  static void ecrirePng(const view3dtest::Image& p_image, const std::string& p_nom) {
    QImage png(kLargeurCadrage, kHauteurCadrage, QImage::Format_RGBA8888);
    for (int y = 0; y < kHauteurCadrage; ++y)
      for (int x = 0; x < kLargeurCadrage; ++x) {
        const uint8_t* p = &p_image.octets[(size_t(kHauteurCadrage - 1 - y) * kLargeurCadrage + size_t(x)) * 4];
        png.setPixel(x, y, qRgba(p[0], p[1], p[2], 255));
      }
    std::filesystem::create_directories(TRIMORA_TEST_WORK_DIR);
    const std::string chemin = (std::filesystem::path(TRIMORA_TEST_WORK_DIR) / p_nom).string();
    EXPECT_TRUE(png.save(QString::fromStdString(chemin), "PNG")) << chemin;
  }
  // Where the point falls on the screen, from the centre, in pixels.
  double ecartAuCentre(const t_vect3& p) {
    std::vector<t_vect2> ecran;
    vue().GetPositionPtProj({p}, ecran);
    if (ecran.empty()) return 1e9;
    return std::hypot(ecran[0][0] - kLargeurCadrage / 2.0, ecran[0][1] - kHauteurCadrage / 2.0);
  }

  testsupport::ScriptedDialogs dialogues;
  testsupport::QtPictureDecoder images;
  std::unique_ptr<t_TrimoraViewerProject> projet;
  t_bateau* bateau = nullptr;
  t_VoileSk* voile = nullptr;
  std::unique_ptr<TFormVisuSkeleton> fenetre;
};

TEST_F(CadrageBateau, TheRigFramingTargetsTheBoatWhereItLies) {
  const Boite boite = boiteBateau();
  ASSERT_GT(std::hypot(boite.centre()[0], boite.centre()[2]), 45.0f);
  for (bool autreCote : {false, true}) {
    SCOPED_TRACE(autreCote);
    fenetre->CadrerVue(autreCote, /*p_cadrerRig=*/true);
    const t_viewPoint vp = vue().GetViewPoint();
    EXPECT_TRUE(Dans(boite, vp.posVisee));
    // The whole rig height fits the field: the field is at least as wide as the boat.
    EXPECT_GE(vp.largeurChampOrtho, boite.maxi[0] - boite.mini[0]);
    EXPECT_GT(pixelsCentraux(autreCote ? "" : "cadrage_bateau_50m.png"), 15 * 15 / 4);
  }
}

TEST_F(CadrageBateau, TheSailFramingTargetsThePlacedSailInBothAxisModes) {
  const Boite boite = boiteVoile();
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    TrimoraSoftware->Config().View3D.PredefinedViewMode = mode;
    fenetre->CadrerVue(/*p_autreCote=*/false, /*p_cadrerRig=*/false);
    EXPECT_TRUE(Dans(boite, vue().GetViewPoint().posVisee, 0.5f));
    EXPECT_GT(pixelsCentraux(), 15 * 15 / 2);
  }
}

TEST_F(CadrageBateau, PredefinedSailViewsFrameThePlacedSail) {
  fenetre->CadrerVue(/*p_autreCote=*/false, /*p_cadrerRig=*/false);
  const std::vector<t_vect3> coins = coinsVoile();
  const t_vect3 centre{(coins[0][0] + coins[1][0] + coins[2][0] + coins[3][0]) / 4,
                       (coins[0][1] + coins[1][1] + coins[2][1] + coins[3][1]) / 4,
                       (coins[0][2] + coins[1][2] + coins[2][2] + coins[3][2]) / 4};
  for (int32_t mode : {0, 1})
    for (int32_t genre : {0, 2, 3, 4, 5}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << ", view " << genre);
      fenetre->AppliquerVuePredefinie(genre, mode);
      // The corners' centre lies near the middle of the screen (a tenth of its width), and
      // the target at most half the sail's size from it.
      EXPECT_LT(ecartAuCentre(centre), kLargeurCadrage / 10.0);
      const t_vect3 cible = vue().GetViewPoint().posVisee;
      EXPECT_LT(std::hypot(cible[0] - centre[0], cible[1] - centre[1], cible[2] - centre[2]), 5.0f);
    }
  // Seen from its side the sail fills the middle of the frame.
  fenetre->AppliquerVuePredefinie(0, 1);
  EXPECT_GT(pixelsCentraux(), 15 * 15 / 2);
}

// A panel docked over the right third of the view: every framing puts the boat in the two
// thirds left clear, whatever the projection, and the panel going gives the view back.
TEST_F(CadrageBateau, FramingsKeepTheBoatClearOfAPanelCoveringTheViewsRightThird) {
  constexpr int32_t kCouvert = kLargeurCadrage / 3;
  // Drawn pixels right and left of the panel's edge.
  auto dessines = [&](const std::string& p_png) {
    vue().Paint();
    const view3dtest::Image image(vue());
    if (!p_png.empty()) ecrirePng(image, p_png);
    std::pair<int, int> n{0, 0};
    for (int y = 0; y < kHauteurCadrage; ++y)
      for (int x = 0; x < kLargeurCadrage; ++x) {
        const uint8_t* p = &image.octets[(size_t(y) * kLargeurCadrage + size_t(x)) * 4];
        if (view3dtest::Egal({p[0], p[1], p[2], 255}, kFondCadrageRGBA, 2)) continue;
        (x >= kLargeurCadrage - kCouvert ? n.first : n.second) += 1;
      }
    return n;
  };
  // The whole boat for the rig framing and the predefined views; the framed sail's corners
  // for the framings of the sail alone (the boat's other sail may stand beyond).
  struct Cadrage {
    const char* nom;
    std::function<void()> faire;
    bool voileSeule;
  };
  const std::vector<Cadrage> cadrages = {
      {"rig", [&] { fenetre->CadrerVue(false, /*p_cadrerRig=*/true); }, false},
      {"sail", [&] { fenetre->CadrerVue(false, /*p_cadrerRig=*/false); }, true},
      {"side view", [&] { fenetre->CadrerVoileVueLaterale(); }, true},
      {"leech view", [&] { fenetre->AppliquerVuePredefinie(2, 1); }, false},
      {"bottom view", [&] { fenetre->AppliquerVuePredefinie(4, 1); }, false},
  };
  for (t_modeProjection projection : {MPOrtho, MPPerspective}) {
    vue().SetModeProjection(projection);
    for (const Cadrage& c : cadrages) {
      SCOPED_TRACE(::testing::Message() << c.nom << (projection == MPOrtho ? ", orthographic" : ", perspective"));
      vue().SetMargesCouvertes(0, 0);
      fenetre->CadrerVue(false, /*p_cadrerRig=*/true);
      vue().SetMargesCouvertes(0, kCouvert);
      c.faire();
      const auto [couverts, degages] = dessines(projection == MPOrtho && c.nom[0] == 'r' ? "cadrage_panneau.png" : "");
      EXPECT_GT(degages, 500);
      if (!c.voileSeule) {
        EXPECT_EQ(couverts, 0);
        continue;
      }
      std::vector<t_vect2> ecran;
      vue().GetPositionPtProj(coinsVoile(), ecran);
      for (const t_vect2& p : ecran) {
        EXPECT_LT(p[0], kLargeurCadrage - kCouvert);
        EXPECT_GE(p[0], 0);
      }
    }
  }
  // The target shows at the clear part's centre.
  vue().SetModeProjection(MPOrtho);
  fenetre->CadrerVue(false, /*p_cadrerRig=*/true);
  vue().Paint();
  std::vector<t_vect2> ecran;
  vue().GetPositionPtProj({vue().GetViewPoint().posVisee}, ecran);
  ASSERT_EQ(ecran.size(), 1u);
  EXPECT_NEAR(ecran[0][0], (kLargeurCadrage - kCouvert) / 2.0, 1.5);
  // Without the panel, the same field and target show the boat in the middle again.
  const double champ = vue().LargeurChampOrtho();
  vue().SetMargesCouvertes(0, 0);
  EXPECT_NEAR(vue().LargeurChampOrtho(), champ * (kLargeurCadrage - kCouvert) / kLargeurCadrage, champ * 1e-4);
  vue().Paint();
  vue().GetPositionPtProj({vue().GetViewPoint().posVisee}, ecran);
  EXPECT_NEAR(ecran[0][0], kLargeurCadrage / 2.0, 1.5);
}

// ---- The sample file itself

TEST(ProjetExemple, EveryPartReadsBack) {
  testsupport::ScriptedDialogs dialogues;
  testsupport::QtPictureDecoder images;
  for (int32_t nbVoiles : {2, 8}) {
    SCOPED_TRACE(nbVoiles);
    testsupport::SampleProjectOptions options;
    options.sailCount = nbVoiles;
    options.password = "sample-pass";
    options.shadows = true;
    const std::unique_ptr<t_TrimoraViewerProject> p = lireExemple(options);
    ASSERT_EQ(p->f_bateaux->Count(), 1);
    const t_bateau& b = *p->f_bateaux->get_bateau(0);
    for (const char* e : {"MAST", "BOOM", "HULL", "BOW", "STERN", "SPREADER_TIP_STBD", "SPREADER_TIP_PORT",
                          "CHAINPLATE_STBD", "CHAINPLATE_PORT", "SPREADER_STBD", "SPREADER_PORT", "SHROUD_STBD",
                          "SHROUD_PORT", "FORESTAY", "BACKSTAY", testsupport::kSampleMainGeometry,
                          testsupport::kSampleGenoaGeometry})
      EXPECT_NE(b.Rig()->trouve_element(e, false), nullptr) << e;
    ASSERT_EQ(b.liste_triangu().Count(), 2);
    ASSERT_EQ(b.liste_voiles().Count(), nbVoiles);
    for (int32_t i = 0; i < nbVoiles; ++i) {
      const t_VoileSk* v = b.liste_voiles().get_voileSk(i);
      ASSERT_NE(v, nullptr) << i;
      EXPECT_EQ(v->f_identificateur.rfind(i % 2 == 0 ? "MAIN" : "GENOA", 0), 0u) << v->f_identificateur;
      EXPECT_EQ(v->skeleton()->MRulesFilename(), testsupport::kSampleRulesFile);
      // Cross-cut into panels of 1.2 m, each developed flat.
      t_plan_de_coupe& coupe = *v->PlanDeCoupe();
      EXPECT_GE(coupe.arbre_zones()->NbCoutures(), 5) << i;
      EXPECT_EQ(coupe.liste_panneaux_developpes()->Count(), coupe.arbre_zones()->NbCoutures() + 1) << i;
    }
    EXPECT_TRUE(p->f_protegeParMotDePasse);
    EXPECT_EQ(p->f_motDePasse, "sample-pass");
    EXPECT_TRUE(p->f_afficherReglesMesure);
    EXPECT_TRUE(p->f_afficherOutilsMesure);
    EXPECT_TRUE(p->f_ombresActives);
    ASSERT_EQ(p->f_nomsReglesMesure.Count(), 1);
    EXPECT_EQ(p->f_nomsReglesMesure[0], testsupport::kSampleRulesFile);
    ASSERT_EQ(p->f_textesReglesMesure.size(), 1u);
    EXPECT_GT(p->f_textesReglesMesure[0]->Count(), 3);
    // One chart zone per sail.
    ASSERT_NE(p->f_sailChart, nullptr);
    EXPECT_EQ(p->f_sailChart->Count(), nbVoiles);
    EXPECT_TRUE(p->f_afficherImage);
    EXPECT_EQ(p->f_image.Width, 48);
    EXPECT_EQ(p->f_image.Height, 32);
    EXPECT_TRUE(p->f_afficherHTML);
    EXPECT_GT(p->f_texteHTML.Count(), 0);
    EXPECT_EQ(p->GetOption(100), 1);
    EXPECT_EQ(p->GetOption(14), 1);  // seams shown
  }
}

}  // namespace cadrage_bateau_test
