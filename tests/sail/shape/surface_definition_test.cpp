/*
 * Checks how a Coons surface definition starts out, which of its curves it destroys, and what its
 * accessors return. Curves go in as raw pointers on a horizontal or vertical list, each with a
 * flag that decides whether the definition deletes it. A curve subclass that bumps a shared
 * counter in its destructor makes those deletions visible.
 */
#include <gtest/gtest.h>

#include <memory>

#include "geometry/ke_courbe.h"
#include "platform/exceptions.h"
#include "sail/shape/surface_definition.h"

namespace surface_definition_test {

namespace {

// A curve that counts its destructions.
class t_courbe_comptee : public t_courbe {
public:
  explicit t_courbe_comptee(int32_t& p_detruites) : t_courbe({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), f_detruites(p_detruites) {}
  ~t_courbe_comptee() override { ++f_detruites; }

private:
  // Held by reference, so the counter must be declared before the curves and outlive them.
  int32_t& f_detruites;
};

}  // namespace

TEST(SurfaceDefinition, NewCoonsDefinitionDefaults) {
  t_definition_surface_coons d;
  EXPECT_EQ(d.parent(), nullptr);
  EXPECT_EQ(d.f_precisionContour3d, 0);
  EXPECT_FLOAT_EQ(d.f_FacteurPrecisionPolyChute, 1.0f);
  EXPECT_FLOAT_EQ(d.f_FacteurPrecisionPolyGuindant, 1.0f);
  EXPECT_FLOAT_EQ(d.f_FacteurPrecisionPolyBordure, 1.0f);
  EXPECT_FLOAT_EQ(d.f_FacteurPrecisionPolyCorne, 1.0f);
  EXPECT_FLOAT_EQ(d.f_ValeurRecouvrementChute, 0);
  EXPECT_FLOAT_EQ(d.f_ValeurRecouvrementGuindantVariable, 0);
  EXPECT_FLOAT_EQ(d.f_ValeurRecouvrementGuindantFixe, 0);
  EXPECT_FLOAT_EQ(d.f_ValeurRecouvrementTetiere, 0);
  EXPECT_FALSE(d.f_Mode_Profil_Sur_Corne);
  EXPECT_FALSE(d.f_Mode_Profil_Sur_Bordure);
  EXPECT_EQ(d.nbProfile_horizontaux(), 0);
  EXPECT_EQ(d.nbProfile_verticaux(), 0);
}

TEST(SurfaceDefinition, DestroyFreesExactlyTheCurvesAddedWithTheFreeFlag) {
  int32_t detruites = 0;
  // These two stay owned by their unique_ptr; adding them with true would delete them twice.
  auto gardeeH = std::make_unique<t_courbe_comptee>(detruites);
  auto gardeeV = std::make_unique<t_courbe_comptee>(detruites);
  {
    t_definition_surface_coons d;
    d.Ajouter_element_horiz(new t_courbe_comptee(detruites), true);
    d.Ajouter_element_horiz(gardeeH.get(), false);
    d.Ajouter_element_horiz(new t_courbe_comptee(detruites), true);
    d.Ajouter_element_vert(gardeeV.get(), false);
    d.Ajouter_element_vert(new t_courbe_comptee(detruites), true);
    EXPECT_EQ(d.nbProfile_horizontaux(), 3);
    EXPECT_EQ(d.nbProfile_verticaux(), 2);
    // The flag list has one entry per horizontal curve, kept ones included, so index 1 is gardeeH.
    EXPECT_EQ(d.f_horiz_courbe_patch_list_destroy.Count(), 3);
    EXPECT_FALSE(d.f_horiz_courbe_patch_list_destroy.GET_valeur(1));
    EXPECT_EQ(detruites, 0);
  }
  // Two horizontal curves and one vertical were flagged: 2 + 1 = 3.
  EXPECT_EQ(detruites, 3);
  // The curves added without the flag are intact.
  gardeeH->f_point2 = {2, 0, 0};
  EXPECT_EQ(gardeeV->f_point2, (t_vect3{1, 0, 0}));
}

TEST(SurfaceDefinition, AccessorsReturnTheCurvesThemselves) {
  int32_t detruites = 0;
  // Stack curves must be added with false, since deleting them would be undefined behaviour.
  t_courbe_comptee luff(detruites), leech(detruites), foot(detruites), head(detruites);
  t_definition_surface_coons d;
  d.Ajouter_element_vert(&luff, false);
  d.Ajouter_element_vert(&leech, false);
  d.Ajouter_element_horiz(&foot, false);
  d.Ajouter_element_horiz(&head, false);
  EXPECT_EQ(d.get_valeurVert(0), &luff);
  EXPECT_EQ(d.element_vert(1), &leech);
  EXPECT_EQ(d.get_valeurHoriz(d.nbProfile_horizontaux() - 1), &head);
  EXPECT_EQ(d.element_horiz(0), &foot);
  // Two curves per list make 0 and 1 the valid indices, so 2 is just past the end.
  EXPECT_THROW(d.get_valeurHoriz(2), EListError);
  EXPECT_THROW(d.get_valeurVert(-1), EListError);
}

}  // namespace surface_definition_test
