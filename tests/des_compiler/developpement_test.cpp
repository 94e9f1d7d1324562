// Laying developed panels side by side for the panel list, and the development of
// meshes that ask for it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "des_fixtures.h"
#include "des_compiler/developpement_des.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "sail/flat/image_base.h"
#include "scene/filaire3d.h"

namespace developpement_test {

using namespace destest;

namespace {

// A rectangle from (0, p_yMin) to (5, p_yMin + p_hauteur).
std::unique_ptr<t_ImageBase> Rectangle(float p_yMin, float p_hauteur) {
  auto panneau = t_ImageBase::create();
  const float coins[][2] = {{0, p_yMin}, {5, p_yMin}, {5, p_yMin + p_hauteur}, {0, p_yMin + p_hauteur}};
  for (const auto& c : coins) {
    t_pointSordi p;
    p.X = c[0];
    p.Y = c[1];
    p.Tipe = 1;
    p.Mode = 1;
    panneau->set_element(panneau->Count(), p);
  }
  return panneau;
}

TEST(DisposerPanneaux, PanelsStandApartByHalfTheirExtentsPlusTheGap) {
  t_liste_ImageBase liste;
  liste.ajouter(Rectangle(7, 1));  // already there: not moved
  std::vector<std::unique_ptr<t_ImageBase>> panneaux;
  panneaux.push_back(Rectangle(0, 2));
  panneaux.push_back(Rectangle(-1, 4));
  panneaux.push_back(Rectangle(3, 1));
  panneaux.push_back(t_ImageBase::create());  // no points, no extent
  DisposerPanneauxDeveloppes(std::move(panneaux), liste);

  ASSERT_EQ(liste.Count(), 5);
  const float attendus[] = {0, 1.1f, 4.2f, 6.8f};
  for (int i = 0; i < 4; ++i) {
    const t_cadre c = liste.get_element(i)->cadre();
    EXPECT_NEAR(c.minX, attendus[i], 1e-5f) << i;
    EXPECT_NEAR(c.MaxX, attendus[i] + 5, 1e-5f) << i;
  }
  // The y extents do not change.
  EXPECT_NEAR(liste.get_element(2)->cadre().minY, -1, 1e-6f);
  EXPECT_NEAR(liste.get_element(2)->cadre().hauteur, 4, 1e-6f);
  EXPECT_EQ(liste.get_element(4)->Count(), 0);
}

TEST(DisposerPanneaux, NoPanelAddsNothing) {
  t_liste_ImageBase liste;
  DisposerPanneauxDeveloppes({}, liste);
  EXPECT_EQ(liste.Count(), 0);
}

class DeveloppementDES : public DesTest {};

TEST_F(DeveloppementDES, MeshAskingForDevelopmentIsBuiltWithOrWithoutAPanelList) {
  const TStringList lignes =
      Lignes({"[CONE", "nom=C", "code=DEVELOPPEMENT", "description=(2,0.5,0.5,0.2,0.2,8)", "]"});
  t_liste_ImageBase panneaux;
  compiler_fichier_DES("", &lignes, &racine_, "", nullptr, nullptr, &panneaux);
  compiler_fichier_DES("", &lignes, &racine_, "", nullptr, nullptr, nullptr);
  EXPECT_EQ(racine_.NbEnfants(), 6);
  EXPECT_EQ(racine_.Enfant(0)->f_code, "DEVELOPPEMENT");
  // Only the list given gets panels, each with an outline.
  ASSERT_EQ(panneaux.Count(), 2);
  for (int32_t i = 0; i < panneaux.Count(); ++i) EXPECT_GT(std::fabs(panneaux.get_element(i)->Surface()), 0) << i;
  // Laid one after the other along x.
  for (int32_t i = 1; i < panneaux.Count(); ++i)
    EXPECT_GT(panneaux.get_element(i)->cadre().minX, panneaux.get_element(i - 1)->cadre().minX) << i;
}

// The area of the strip between mesh rows a and b (same node count), as quads of two
// triangles: exact for the cone's planar trapezoids and its flat base.
double AireBande(t_3dFilaire& p_maillage, int32_t a, int32_t b) {
  t_Mat_entiers& M = p_maillage.Mailles();
  t_liste_vect3& N = p_maillage.Noeuds();
  auto P = [&](int32_t ligne, int32_t c) { return N.get_element(M.GET_valeur(ligne, c)); };
  auto triangle = [](const t_vect3& A, const t_vect3& B, const t_vect3& C) {
    const double u[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]}, v[3] = {C[0] - A[0], C[1] - A[1], C[2] - A[2]};
    return 0.5 * std::sqrt(std::pow(u[1] * v[2] - u[2] * v[1], 2) + std::pow(u[2] * v[0] - u[0] * v[2], 2) +
                           std::pow(u[0] * v[1] - u[1] * v[0], 2));
  };
  double aire = 0;
  for (int32_t c = 0; c + 1 < std::min(M.GET_count(a), M.GET_count(b)); ++c)
    aire += triangle(P(a, c), P(a, c + 1), P(b, c + 1)) + triangle(P(a, c), P(b, c + 1), P(b, c));
  return aire;
}

// A cone's mesh is two strips (its side between the two rings, its base between the two
// half rings): each develops into a panel of the same area, laid along x.
TEST_F(DeveloppementDES, EachStripOfTheMeshDevelopsIntoAPanelOfItsArea) {
  const TStringList lignes =
      Lignes({"[CONE", "nom=C", "code=DEVELOPPEMENT", "description=(2,0.5,0.5,0.2,0.2,8)", "]"});
  t_liste_ImageBase panneaux;
  compiler_fichier_DES("", &lignes, &racine_, "", nullptr, nullptr, &panneaux);
  auto* cone = dynamic_cast<t_3dFilaire*>(racine_.Enfant(0));
  ASSERT_NE(cone, nullptr);
  ASSERT_GE(cone->Mailles().Count(), 4);
  const double aires[2] = {AireBande(*cone, 0, 1), AireBande(*cone, 2, 3)};
  // The base is a regular octagon of radius 0.5.
  EXPECT_NEAR(aires[1], 4 * 0.25 * std::sin(2 * M_PI / 8), 1e-4);
  ASSERT_EQ(panneaux.Count(), 2);
  for (int32_t i = 0; i < 2; ++i)
    EXPECT_NEAR(std::fabs(panneaux.get_element(i)->Surface()), aires[i], 0.005 * aires[i]) << i;

  // Laid as DisposerPanneauxDeveloppes lays them: panel i moved along x by
  // x_i = x_(i-1) + (h_i + h_(i-1)) / 2 + 0.1 from where the development leaves it.
  std::vector<std::unique_ptr<t_ImageBase>> bruts = DevelopperMaillageDES(*cone, cone->GetInfosZones());
  ASSERT_EQ(bruts.size(), 2u);
  double x = 0, hPrecedente = 0;
  for (int32_t i = 0; i < 2; ++i) {
    const t_cadre brut = bruts[size_t(i)]->cadre(), pose = panneaux.get_element(i)->cadre();
    x += (brut.hauteur + hPrecedente) / 2 + 0.1;
    hPrecedente = brut.hauteur;
    EXPECT_NEAR(pose.minX, brut.minX + x, 1e-4) << i;
    EXPECT_NEAR(pose.minY, brut.minY, 1e-5) << i;
  }
}

}  // namespace

}  // namespace developpement_test
