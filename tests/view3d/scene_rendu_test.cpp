// A boat's scene drawn headless into a picture: the background stays at the corners, the
// sail covers the middle, and the same boat gives the same pixels twice.

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_view.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_zones.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "support/boat_fixtures.h"
#include "support/pictures.h"
#include "support/project_fixture.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "scene_test_support.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace scene_rendu_test {

using namespace testboat;
using view3dtest::Image;
using view3dtest::RGBA;

constexpr int32_t kLargeur = 320, kHauteur = 240;
constexpr TColor kFond = 0xC0A080;  // red 0x80, green 0xA0, blue 0xC0
constexpr RGBA kFondRGBA{0x80, 0xA0, 0xC0, 255};
// The sample's seams are red, its sails and the background blue-grey: a pixel whose red
// stands well above its green and blue is a seam's.
bool couleurCouture_(const RGBA& c) { return c.r > c.g + 40 && c.r > c.b + 40; }

class SceneRendue : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    EnregistrerGenresBateau();
    CreateTrimoraSoftware();
    TrimoraSoftware->f_registryPath = "Software\\qlm\\Trimora2KViewer\\";
    TrimoraSoftware->ReloadConfig(TrimoraSoftware->f_registryPath);
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormVisuSkeleton.width = -1;
    c.confVisu.visuConfigEnCours = -1;
    c.View3D.BackGroundColor = kFond;
    c.View3D.LineWidth = 1;
    c.View3D.PointSize = 4;
  }
  void TearDown() override {
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }

  // One boat whose rig holds the geometry GEO1 and the flat test sail MAIN on it.
  static std::unique_ptr<t_bateau> bateauTest() {
    auto b = std::make_unique<t_bateau>();
    auto geo = std::make_unique<t_TriangulationTest>("TRICORDES", VoileTest("x")->skeleton()->GetTriangle());
    geo->f_identificateur = "GEO1";
    b->Rig()->ajouter_element(std::move(geo));
    b->Rig()->reassigne_scene(b->Rig());
    b->RetrouverTrianguFromRig();
    b->AjouterVoile(EntreeTest("MAIN", 0));
    return b;
  }

  // The boat given to a new window, its sails placed, its scene rebuilt and drawn.
  struct Rendu {
    std::vector<uint8_t> octets;  // RGBA, bottom row first
    t_vect2 centreVoile{};        // the projected centre of the sail's corner box, y from the top
    std::vector<std::vector<t_vect2>> coutures;  // the cutting plan's seams, projected
    RGBA at(int x, int y) const {
      const uint8_t* p = &octets[(size_t(y) * kLargeur + size_t(x)) * 4];
      return {p[0], p[1], p[2], p[3]};
    }
  };
  // The boat given to the window, its first sail current and placed, the view framed on it
  // and the scene built. With a project, its designer's display switches, as opening a
  // project applies them.
  static void installer(TFormVisuSkeleton& fenetre, t_bateau& p_bateau,
                        const t_TrimoraViewerProject* p_projet = nullptr) {
    fenetre.SetTailleVue(kLargeur, kHauteur);
    if (p_projet && p_projet->GetOption(100) != 0) {
      t_configVisu designer;
      designer.nom = "Designer";
      for (size_t k = 0; k < kConfigVisuFlagCount; ++k) designer.configFlags[k] = p_projet->GetOption(int32_t(k)) != 0;
      fenetre.SetConfigVisu(designer);
    }
    // The sail alone over the background.
    fenetre.TBXItemRefPlan->setChecked(false);
    fenetre.TBXItemTrihedron->setChecked(false);
    TVisionneuse3D& v = fenetre.Visionneuse3DSkeleton();
    EXPECT_EQ(v.Width(), kLargeur);
    EXPECT_EQ(v.Height(), kHauteur);
    fenetre.SetBateau(&p_bateau);
    fenetre.SetVoileSk(p_bateau.liste_voiles().get_voileSk(0));
    p_bateau.AjusterToutesVoilesSurPropreTriangu();
    // A boat with sail geometries is not framed by choosing its sail: frame it as opening does.
    fenetre.CadrerVue(/*p_autreCote=*/false, /*p_cadrerRig=*/false);
    fenetre.ReconstruireScene();
  }
  static Rendu rendre(t_bateau& p_bateau, const t_TrimoraViewerProject* p_projet = nullptr) {
    TFormVisuSkeleton fenetre(/*p_hoteOpenGL=*/false);
    installer(fenetre, p_bateau, p_projet);
    TVisionneuse3D& v = fenetre.Visionneuse3DSkeleton();
    t_VoileSk* voile = p_bateau.liste_voiles().get_voileSk(0);
    v.Paint();
    Rendu r;
    r.octets = Image(v).octets;
    // The corner box of the placed sail.
    const t_triangle t = voile->skeleton()->GetTriangle();
    const t_mat44 m = voile->GetPositionMaillage3dSansReCalcul();
    t_vect3 mini{1e9f, 1e9f, 1e9f}, maxi{-1e9f, -1e9f, -1e9f};
    for (const t_vect3& coin : {t.amure, t.drisse, t.ecoute, t.corne}) {
      const t_vect3 p = placer(m, coin);
      for (int k = 0; k < 3; ++k) {
        mini[k] = std::min(mini[k], p[k]);
        maxi[k] = std::max(maxi[k], p[k]);
      }
    }
    std::vector<t_vect2> ecran;
    v.GetPositionPtProj({{(mini[0] + maxi[0]) / 2, (mini[1] + maxi[1]) / 2, (mini[2] + maxi[2]) / 2}}, ecran);
    if (!ecran.empty()) r.centreVoile = ecran[0];
    if (t_plan_de_coupe* coupe = voile->PlanDeCoupe())
      for (int32_t i = 0; i < coupe->arbre_zones()->NbCoutures(); ++i) {
        std::vector<t_vect3> points;
        for (const t_vect3& p : coupe->arbre_zones()->get_couture(i)->polygone3d().Items())
          points.push_back(placer(m, p));
        r.coutures.emplace_back();
        v.GetPositionPtProj(points, r.coutures.back());
      }
    return r;
  }

  // The frame as a PNG in the build tree, for a developer to look at.
  static std::string ecrirePng(const Rendu& p_rendu, const std::string& p_nom) {
    QImage image(kLargeur, kHauteur, QImage::Format_RGBA8888);
    for (int y = 0; y < kHauteur; ++y)
      for (int x = 0; x < kLargeur; ++x) {
        const RGBA c = p_rendu.at(x, kHauteur - 1 - y);
        image.setPixel(x, y, qRgba(c.r, c.g, c.b, 255));
      }
    const std::string chemin = (std::filesystem::path(TRIMORA_TEST_WORK_DIR) / p_nom).string();
    std::filesystem::create_directories(TRIMORA_TEST_WORK_DIR);
    EXPECT_TRUE(image.save(QString::fromStdString(chemin), "PNG")) << chemin;
    return chemin;
  }

  static void verifierImage(const Rendu& r) {
    for (auto [x, y] : {std::pair{0, 0}, {kLargeur - 1, 0}, {0, kHauteur - 1}, {kLargeur - 1, kHauteur - 1}})
      EXPECT_TRUE(view3dtest::Egal(r.at(x, y), kFondRGBA, 2)) << "corner " << x << ", " << y;
    const int cx = int(r.centreVoile[0]), cy = kHauteur - 1 - int(r.centreVoile[1]);
    ASSERT_TRUE(cx >= 4 && cx < kLargeur - 4 && cy >= 4 && cy < kHauteur - 4) << cx << ", " << cy;
    // The box centre lies 0.25 m inside the luff of the test sail, about 4 pixels at this
    // framing: the block is mostly sail, its centre always.
    EXPECT_FALSE(view3dtest::Egal(r.at(cx, cy), kFondRGBA, 2));
    int fond = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        if (view3dtest::Egal(r.at(cx + dx, cy + dy), kFondRGBA, 2)) ++fond;
    EXPECT_LE(fond, 81 / 4) << "background pixels in the 9 x 9 block around " << cx << ", " << cy;
  }

  testsupport::ScriptedDialogs dialogues;
};

TEST_F(SceneRendue, TheSailCoversTheMiddleAndTheBackgroundTheCorners) {
  std::unique_ptr<t_bateau> bateau = bateauTest();
  const Rendu r = rendre(*bateau);
  ecrirePng(r, "scene_rendu_bateau.png");
  verifierImage(r);
}

TEST_F(SceneRendue, TheSameBoatGivesTheSamePixelsTwice) {
  std::unique_ptr<t_bateau> a = bateauTest(), b = bateauTest();
  const Rendu r1 = rendre(*a);
  const Rendu r2 = rendre(*b);
  ASSERT_EQ(r1.octets.size(), size_t(kLargeur) * kHauteur * 4);
  EXPECT_TRUE(r1.octets == r2.octets);
}

// Every element of the scene, depth first.
void pourTousElements(t_elt3d_complexe& p_complexe, const std::function<void(t_element3D&)>& p_action) {
  for (int32_t i = 0; i < p_complexe.NbEnfants(); ++i) {
    t_element3D* e = p_complexe.Enfant(i);
    if (!e) continue;
    p_action(*e);
    if (auto* c = dynamic_cast<t_elt3d_complexe*>(e)) pourTousElements(*c, p_action);
  }
}

// A left-button drag: each mouse step turns the camera and draws its frame at once. The
// view puts the cursor back where the drag started, so each step is a few pixels from there.
struct Glissement {
  TVisionneuse3D& v;
  int32_t pas = 0;
  explicit Glissement(TVisionneuse3D& p_v) : v(p_v) { v.MouseDown(mbLeft, ssLeft, kLargeur / 2, kHauteur / 2); }
  ~Glissement() { v.MouseUp(mbLeft, ssLeft, kLargeur / 2 + 4, kHauteur / 2); }
  std::vector<uint8_t> etape() {
    ++pas;
    v.MouseMove(ssLeft, kLargeur / 2 + 4, kHauteur / 2 + pas % 2);
    return Image(v).octets;
  }
};

TEST_F(SceneRendue, ADragReplaysTheSceneOfItsFirstFrameWithTheSamePixels) {
  std::unique_ptr<t_bateau> bateau = bateauTest();
  TFormVisuSkeleton fenetre(/*p_hoteOpenGL=*/false);
  installer(fenetre, *bateau);
  TVisionneuse3D& v = fenetre.Visionneuse3DSkeleton();
  v.Paint();
  const int32_t peintures = v.PaintCount();
  Glissement g(v);
  const std::vector<uint8_t> enregistree = g.etape();
  EXPECT_EQ(v.ListesSceneRejouees(), 0);
  const std::vector<uint8_t> rejouee = g.etape();
  EXPECT_EQ(v.ListesSceneRejouees(), 1);
  EXPECT_EQ(v.PaintCount(), peintures + 2);
  // A paint nobody asked for draws the scene anew, under the same camera.
  v.Paint();
  const std::vector<uint8_t> aNeuf = Image(v).octets;
  EXPECT_EQ(v.ListesSceneRejouees(), 1);
  EXPECT_TRUE(rejouee == aNeuf);
  EXPECT_FALSE(enregistree == rejouee) << "the camera did not turn between the steps";
}

// What a user changes while the view shows the scene shows in the next frame of a drag
// under way: that frame is the changed scene drawn anew, unlike the same drag unchanged.
TEST_F(SceneRendue, AChangeDuringADragShowsInItsNextFrame) {
  using t_changement = std::function<void(TFormVisuSkeleton&)>;
  struct Images {
    std::vector<uint8_t> apres, aNeuf;
  };
  // Three steps, the change, two steps; the last frame, then the same camera drawn anew.
  const auto derouler = [this](const t_changement& p_changer, bool p_change) {
    std::unique_ptr<t_bateau> bateau = bateauTest();
    TFormVisuSkeleton fenetre(/*p_hoteOpenGL=*/false);
    installer(fenetre, *bateau);
    TVisionneuse3D& v = fenetre.Visionneuse3DSkeleton();
    v.Paint();
    Images r;
    {
      Glissement g(v);
      for (int i = 0; i < 3; ++i) g.etape();
      EXPECT_EQ(v.ListesSceneRejouees(), 2);
      p_changer(fenetre);
      g.etape();
      if (p_change) {
        EXPECT_EQ(v.ListesSceneRejouees(), 2) << "the frame after the change replayed the scene before it";
      }
      r.apres = g.etape();
      v.Paint();
      r.aNeuf = Image(v).octets;
    }
    return r;
  };
  const Images temoin = derouler([](TFormVisuSkeleton&) {}, false);
  struct Cas {
    const char* nom;
    t_changement changer;
  };
  const Cas cas[] = {
      {"colour of the elements, a paint asked",
       [](TFormVisuSkeleton& f) {
         pourTousElements(f.Visionneuse3DSkeleton().Scene(), [](t_element3D& e) {
           e.SetCouleur({250, 20, 20});
           e.SetCouleurAmbiante({1, 0.1f, 0.1f, 1});
           e.SetCouleurDiffuse({1, 0.1f, 0.1f, 1});
         });
         f.Visionneuse3DSkeleton().Invalidate();
       }},
      {"elements hidden, a paint asked",
       [](TFormVisuSkeleton& f) {
         pourTousElements(f.Visionneuse3DSkeleton().Scene(), [](t_element3D& e) { e.f_aDessiner = false; });
         f.Visionneuse3DSkeleton().Invalidate();
       }},
      {"facets off in the menu", [](TFormVisuSkeleton& f) { f.TBXItemVolume->trigger(); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const Images r = derouler(c.changer, true);
    EXPECT_TRUE(r.apres == r.aNeuf);
    EXPECT_FALSE(r.apres == temoin.apres) << "the change does not show";
  }
}

std::unique_ptr<t_TrimoraViewerProject> lireProjet(const std::vector<uint8_t>& p_octets) {
  TMemoryStream flux;
  std::vector<uint8_t> octets = p_octets;
  flux.SetBytes(std::move(octets));
  auto projet = std::make_unique<t_TrimoraViewerProject>();
  t_chaine8 version;
  t_ReelTypeEnum reel = rtExtended;
  EXPECT_EQ(projet->LoadFromStream(flux, "01012000", false, false, "projet.trja", version, reel), 0);
  return projet;
}

TEST_F(SceneRendue, ASavedProjectReadBackIsDrawnHeadless) {
  testsupport::QtPictureDecoder images;
  testsupport::RegisterSampleElementKinds();
  const std::vector<uint8_t> octets = testsupport::SampleProjectBytes();
  ASSERT_FALSE(octets.empty());
  std::unique_ptr<t_TrimoraViewerProject> projet = lireProjet(octets);
  ASSERT_EQ(projet->f_bateaux->Count(), 1);
  t_bateau& lu = *projet->f_bateaux->get_bateau(0);
  ASSERT_EQ(lu.liste_voiles().Count(), 2);
  ASSERT_NE(lu.liste_voiles().get_voileSk(0), nullptr);
  EXPECT_EQ(lu.liste_voiles().get_voileSk(0)->f_identificateur, "MAIN");
  // Each sail stands on the geometry it was saved with.
  ASSERT_EQ(lu.liste_triangu().Count(), 2);
  for (auto [voile, geometrie] :
       {std::pair{0, testsupport::kSampleMainGeometry}, {1, testsupport::kSampleGenoaGeometry}}) {
    const int32_t indice = lu.liste_voiles().get_indiceTriBateau(voile);
    ASSERT_GE(indice, 0);
    EXPECT_EQ(static_cast<t_element3D*>(lu.liste_triangu().get_element(indice)),
              lu.Rig()->trouve_element(geometrie, false));
  }

  const Rendu r = rendre(lu, projet.get());
  ecrirePng(r, "scene_rendu_projet.png");
  verifierImage(r);
  // The panel seams show: along each seam of the mainsail, pixels of the seams' colour
  // (the mast hides the luff end of some, the panels a few dashes of each).
  ASSERT_GE(r.coutures.size(), 3u);
  size_t points = 0, enCouleur = 0;
  for (size_t i = 0; i < r.coutures.size(); ++i) {
    size_t trouves = 0;
    for (const t_vect2& p : r.coutures[i]) {
      const int x = int(p[0]), y = kHauteur - 1 - int(p[1]);
      if (x < 1 || y < 1 || x >= kLargeur - 1 || y >= kHauteur - 1) continue;
      bool trouve = false;
      for (int dy = -1; dy <= 1 && !trouve; ++dy)
        for (int dx = -1; dx <= 1 && !trouve; ++dx) trouve = couleurCouture_(r.at(x + dx, y + dy));
      if (trouve) ++trouves;
    }
    EXPECT_GE(trouves * 4, r.coutures[i].size()) << "seam " << i;
    points += r.coutures[i].size();
    enCouleur += trouves;
  }
  EXPECT_GE(enCouleur * 2, points);
}

TEST_F(SceneRendue, TheSameProjectGivesTheSamePixelsTwice) {
  testsupport::QtPictureDecoder images;
  testsupport::RegisterSampleElementKinds();
  const std::vector<uint8_t> octets = testsupport::SampleProjectBytes();
  std::unique_ptr<t_TrimoraViewerProject> a = lireProjet(octets), b = lireProjet(octets);
  ASSERT_EQ(a->f_bateaux->Count(), 1);
  ASSERT_EQ(b->f_bateaux->Count(), 1);
  const Rendu r1 = rendre(*a->f_bateaux->get_bateau(0), a.get());
  const Rendu r2 = rendre(*b->f_bateaux->get_bateau(0), b.get());
  ASSERT_EQ(r1.octets.size(), size_t(kLargeur) * kHauteur * 4);
  EXPECT_TRUE(r1.octets == r2.octets);
}

}  // namespace scene_rendu_test
