// The renderer's reading of a real sail: the sample project's mainsail read back from its
// project file, its meshes collected once, its outline, and an additional panel drawn
// alone on its flat outline.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <memory>
#include <vector>

#include "files/UnitTrimoraViewerProject.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/streams.h"
#include "report/affichage_info.h"
#include "report/sail_view.h"
#include "report_test_app.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/project_fixture.h"

namespace sail_view_source_test {

void Application() {
  report_test_app::Ensure();
}

QRect cadreEncre(const QPicture& p_image) {
  QImage image(p_image.boundingRect().size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter peintre(&image);
    peintre.drawPicture(0, 0, p_image);
  }
  QRect cadre;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) cadre |= QRect(x, y, 1, 1);
  return cadre;
}

class SourceVoileExemple : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    projet = testsupport::ReadSampleProject();
    ASSERT_NE(projet, nullptr);
    voile = projet->f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
    ASSERT_NE(voile, nullptr);
    calques.ajouterAffichage(GA_Seams, true, "Seams", false, -1, false, -1);
    parametres.largeur = 800;
    parametres.hauteur = 600;
    parametres.epaisseurTrait = 1;
    parametres.affichages = &calques;
    parametres.vueDansRepereVoile = true;
    parametres.vue.modeProjection = MPOrtho;
    parametres.vue.posOeil = {-2, 5, 40};
    parametres.vue.posVisee = {-2, 5, 0};
    parametres.vue.posHaut = {0, 1, 0};
  }
  // A 0.4 x 0.2 rectangle held by the patch plan's root zone.
  void ajouterPanneauAdditionnel() {
    auto liste = std::make_unique<t_additionalPanelList>();
    auto a = std::make_unique<t_additionalPanel>();
    a->f_ident = "AP1";
    for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{0.4f, 0}, t_vect2{0.4f, 0.2f}, t_vect2{0, 0.2f}, t_vect2{0, 0}})
      a->PolyContour().Ajouter(p);
    liste->ajouter(std::move(a));
    zone_panneaux::SetAdditionalPanelList(*voile->PlanDePatches()->arbre_zones(), std::move(liste));
  }

  // A one-piece internal patch of the cutting plan's root zone, cut off by a line across
  // at a fifth of the outline's width; its index.
  int32_t ajouterPatchInterne() {
    t_arbre_zones& zone = *voile->PlanDeCoupe()->arbre_zones();
    const t_polygone_2d& contour = *zone.contour()->Get_polygone_projete();
    float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
    for (const t_vect2& p : contour.Items()) {
      xmin = std::min(xmin, p[0]);
      xmax = std::max(xmax, p[0]);
      ymin = std::min(ymin, p[1]);
      ymax = std::max(ymax, p[1]);
    }
    t_res_idpoly croisements;
    IntersectionDroitePolyOrientee(contour, t_vect2{xmin + 0.2f * (xmax - xmin), 0.5f * (ymin + ymax)}, t_vect2{0, 1},
                                   croisements);
    auto ligne = std::make_unique<t_couture>(&zone, croisements, 0.0f, cubik, DispoContraintesParDefaut(), false,
                                             false, false, 0);
    ligne->SetType_Couture_Patch_Interne(0);
    return zone.ajouter_couture_patchInterne(std::move(ligne));
  }

  std::unique_ptr<t_TrimoraViewerProject> projet;
  t_VoileSk* voile = nullptr;
  t_liste_affichage_info calques;
  t_parametresVueVoile parametres;
};

TEST_F(SourceVoileExemple, MeshesOnceOutlineAndCorners) {
  const std::unique_ptr<t_sourceVueVoile> source = CreerSourceVueVoile(voile);
  const std::vector<t_ligneMaillage>* coutures = source->LignesCalque(GA_Seams);
  ASSERT_NE(coutures, nullptr);
  EXPECT_GT(coutures->size(), 3u);
  EXPECT_EQ(source->LignesCalque(GA_Seams), coutures);  // collected once per drawing
  const auto contours = source->ContoursCadrage(nullptr);
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_GT(contours[0].size(), 3u);
  t_triangle triangle;
  ASSERT_TRUE(source->Triangle(triangle));
  // No internal patch and no additional panel in the sample.
  EXPECT_TRUE(source->ContoursPatchInterne(nullptr, 0).empty());
  EXPECT_TRUE(source->ContourPanneauAdditionnel(nullptr, 0).empty());
  EXPECT_TRUE(CreerSourceVueVoile(nullptr)->ContoursCadrage(nullptr).empty());
}

TEST_F(SourceVoileExemple, TheWholeSailFillsThePictureHeight) {
  const std::unique_ptr<t_sourceVueVoile> source = CreerSourceVueVoile(voile);
  const QRect cadre = cadreEncre(*DessinerVueVoile(parametres, *source, nullptr));
  // The outline's box grown by 5 % each side: the seams stay within it, the tall sail
  // filling most of the height.
  EXPECT_GE(cadre.top(), 600 * 0.045 - 1);
  EXPECT_LE(cadre.bottom(), 600 * 0.955 + 1);
  EXPECT_GT(cadre.height(), 600 * 0.6);
}

// Keeps the fit and the projection of the drawing.
struct t_arbreCadrage : t_dessinArbreZonesVue {
  t_cadrageVue cadrage;
  t_repereVue repere;
  void DessinerCalque(const t_contexteVueVoile& p_contexte, const t_affichage_info&) override {
    cadrage = *p_contexte.cadrage;
    repere = *p_contexte.repere;
  }
};

TEST_F(SourceVoileExemple, AnInternalPatchIsFittedOnItsOwnContour) {
  const int32_t patch = ajouterPatchInterne();
  const std::unique_ptr<t_sourceVueVoile> source = CreerSourceVueVoile(voile);
  const auto contours = source->ContoursPatchInterne(nullptr, patch);
  ASSERT_EQ(contours.size(), 1u);
  ASSERT_GE(contours[0].size(), 4u);
  EXPECT_TRUE(source->ContoursPatchInterne(nullptr, patch + 1).empty());

  calques.ajouterAffichage(GA_Patches, true, "Patches", true, -1, true, -1);
  t_arbreCadrage entiere, piece;
  DessinerVueVoile(parametres, *source, &entiere);
  parametres.patch = patch;
  DessinerVueVoile(parametres, *source, &piece);
  // The patch's contour fills the fit but for the 5 % margins, on the limiting axis at least.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const t_point2dVue& p : ProjeterPolygone(contours[0], piece.repere, MPOrtho)) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_GE(minX, piece.cadrage.minX);
  EXPECT_LE(maxX, piece.cadrage.maxX);
  EXPECT_GE(minY, piece.cadrage.minY);
  EXPECT_LE(maxY, piece.cadrage.maxY);
  const double remplissage = std::max((maxX - minX) / (piece.cadrage.maxX - piece.cadrage.minX),
                                      (maxY - minY) / (piece.cadrage.maxY - piece.cadrage.minY));
  EXPECT_NEAR(remplissage, 1 / 1.1, 1e-6);
  // A narrow side of the sail: a closer fit than the whole sail's.
  EXPECT_LT(piece.cadrage.maxX - piece.cadrage.minX, entiere.cadrage.maxX - entiere.cadrage.minX);
  EXPECT_GT(piece.cadrage.echelleX, entiere.cadrage.echelleX);
}

TEST_F(SourceVoileExemple, AnAdditionalPanelIsDrawnOnItsOwnOutline) {
  ajouterPanneauAdditionnel();
  const std::unique_ptr<t_sourceVueVoile> source = CreerSourceVueVoile(voile);
  const std::vector<t_point2dVue> contour = source->ContourPanneauAdditionnel(nullptr, 0);
  ASSERT_EQ(contour.size(), 5u);
  EXPECT_NEAR(contour[2].x, 0.4, 1e-6);
  EXPECT_NEAR(contour[2].y, 0.2, 1e-6);
  EXPECT_TRUE(source->ContourPanneauAdditionnel(nullptr, 1).empty());
  // 0.44 x 0.22 after the margins, wider than the picture: x fills it, y is centred.
  parametres.panneauAdditionnel = 0;
  const QRect cadre = cadreEncre(*DessinerVueVoile(parametres, *source, nullptr));
  EXPECT_NEAR(cadre.left(), 800 * 0.02 / 0.44, 2);
  EXPECT_NEAR(cadre.right(), 800 * 0.42 / 0.44, 2);
  EXPECT_NEAR(cadre.center().y(), 300, 2);
  EXPECT_NEAR(cadre.height(), 800 * 0.2 / 0.44, 3);
}

}  // namespace sail_view_source_test
