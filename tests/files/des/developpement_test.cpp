// Laying developed panels side by side for the panel list, and the development of
// meshes that ask for it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "des_fixtures.h"
#include "files/des/developpement_des.h"
#include "sail/flat/image_base.h"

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

}  // namespace

}  // namespace developpement_test
