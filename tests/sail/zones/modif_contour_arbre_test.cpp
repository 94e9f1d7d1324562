// Outline modifications on the zone tree: which plans have them, the nodes battens add,
// and the modified outline of an inactive or missing modification.

#include <gtest/gtest.h>

#include <memory>

#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/rw_modifContour.h"
#include "arbre_zones_fixture.h"

namespace modif_contour_arbre_test {

using arbre_zones_fixture::Couture;
using arbre_zones_fixture::PlanCarre;

// A seam across the square from (1, 0) on the foot to (1, 2) on the top.
std::unique_ptr<t_couture> Traversante(t_TypeCouture p_type, bool p_sansModif) {
  auto c = Couture(p_type);
  c->f_LatteSansModifContour = p_sansModif;
  c->f_ip1 = 0;
  c->f_ip2 = 2;
  c->f_courbe = std::make_unique<t_courbe_cubik>(t_vect3{1, 0, 0}, t_vect3{1, 2, 0}, t_vect3{0, 1, 0});
  return c;
}

class PlanSansModif : public ::testing::TestWithParam<int32_t> {};

TEST_P(PlanSansModif, OutsideTheBattenPlanTheOutlineIsUnchangedWithNoArea) {
  PlanCarre p(GetParam());
  p.racine->ajouter_couture(Traversante(H_FullBatten, false));
  EXPECT_EQ(p.racine->Get_NbModifsContour(), 0);
  EXPECT_FALSE(p.racine->IsAtLeastOneModifContourActive());
  t_polygone_3d* m = p.racine->Get_Polygone_Contour_modifie();
  const t_polygone_3d& o = *p.racine->contour()->polygone();
  ASSERT_EQ(m->Count(), o.Count());
  for (int32_t i = 0; i < o.Count(); ++i) EXPECT_EQ(m->get_element(i), o.get_element(i)) << i;
  EXPECT_EQ(p.racine->SurfaceNegatifLattes(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Plans, PlanSansModif, ::testing::Values(0, 2, 3, 4));

TEST(ModifContourNoeuds, BattensCountTheirNodesUnlessTheyKeepTheOutline) {
  struct Cas {
    t_TypeCouture type;
    bool sansModif;
    int32_t nbModifs, nbNoeudsSeams;
  };
  for (const Cas& cas : {Cas{H_FullBatten, false, 6, 2}, Cas{H_FullBatten, true, 4, 0}, Cas{H_Slide, false, 5, 1},
                         Cas{H_Batten, true, 4, 0}}) {
    PlanCarre p(1);
    p.racine->ajouter_couture(Traversante(cas.type, cas.sansModif));
    EXPECT_EQ(p.racine->Get_NbModifsContour(), cas.nbModifs) << cas.type;
    t_liste_NoeudModifContour noeuds;
    p.racine->RemplirNoeudsModifContour(noeuds, true, true, false);
    EXPECT_EQ(noeuds.Count(), cas.nbNoeudsSeams) << cas.type;
  }
}

TEST(ModifContourNoeuds, CornersComeFirstAndSeamsSortAlongTheOutline) {
  PlanCarre p(1);
  p.racine->ajouter_couture(Traversante(H_FullBatten, false));
  t_liste_NoeudModifContour* noeuds = p.racine->ListeNoeudPourModifContour();
  ASSERT_EQ(noeuds->Count(), 7);  // five corner entries and the batten's two ends
  for (int32_t i = 1; i < noeuds->Count(); ++i)
    EXPECT_LE(noeuds->get_NoeudMC(i - 1).indicePointAv, noeuds->get_NoeudMC(i).indicePointAv);
  EXPECT_EQ(noeuds->get_NoeudMC(0).typeElemMC, 1);
  EXPECT_EQ(noeuds->get_NoeudMC(1).typeElemMC, 0);
  EXPECT_EQ(noeuds->get_NoeudMC(1).indiceExtremiteElemMC, 0);
  EXPECT_GE(noeuds->get_NoeudMC(1).posRelativeSurSegContour, 0.0f);
  EXPECT_LE(noeuds->get_NoeudMC(1).posRelativeSurSegContour, 1.0f);
  // Adding a seam clears the flag; while it is set the cached list stays.
  p.racine->ajouter_couture(Traversante(H_Slide, false));
  p.racine->f_ListeNoeudPourModifContour_ok = true;
  EXPECT_EQ(p.racine->ListeNoeudPourModifContour()->Count(), 7);
  p.racine->f_ListeNoeudPourModifContour_ok = false;
  EXPECT_EQ(p.racine->ListeNoeudPourModifContour()->Count(), 8);
}

TEST(ModifContourProjete, InactiveModificationsLeaveAClosedUnchangedOutline) {
  PlanCarre p(1);
  p.racine->ajouter_couture(Traversante(H_FullBatten, false));
  t_polygone_2d modifie;
  p.racine->Get_Polygone_Contour_projete_modifie(modifie, nullptr);
  const t_polygone_2d& S = *p.racine->contour()->polygone_projete();
  ASSERT_EQ(modifie.Count(), S.Count());
  EXPECT_EQ(modifie.get_element(modifie.Count() - 1), modifie.get_element(0));
  EXPECT_FALSE(p.racine->IsAtLeastOneModifContourActive());
  EXPECT_EQ(p.racine->Get_surface_modifs_contour(), 0.0f);
}

}  // namespace modif_contour_arbre_test
