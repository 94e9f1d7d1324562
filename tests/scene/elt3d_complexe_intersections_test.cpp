/*
 * Checks the search for the mesh hit by a line through a tree of groups: which groups are entered,
 * which mesh wins and what the call leaves in its output arguments. Small helpers add triangles
 * and subgroups to a tree, which then owns them, and return plain pointers so that a test can
 * compare the mesh found by identity. Most tests cast the same vertical line, and the heights of
 * the triangles decide the distances.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/ke_rotations.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

namespace {

constexpr float kTolComplexeIntersections = 1e-5f;  // on hit points near unit size
// The centroid of the unit triangle has x and y equal to one third, so the line passes well inside
// it, away from its edges. Going down from z = 1, it meets a triangle at z = 0.5 after 0.5 and one
// at z = 0 after 1.
const float kTiers = 1.0f / 3;
const t_vect3 kOrigine{kTiers, kTiers, 1};
const t_vect3 kBas{0, 0, -1};

// A mesh holding the unit triangle of the plane z = p_z, appended to p_groupe.
t_3dFilaire* ajouterMaillage(t_elt3d_complexe& p_groupe, float p_z) {
  auto m = std::make_unique<t_3dFilaire>();
  m->Allouer_Noeud({0, 0, p_z});
  m->Allouer_Noeud({1, 0, p_z});
  m->Allouer_Noeud({0, 1, p_z});
  m->faireFacette(0, 1, 2, CoulRGB(0, 0, 0), false, false);
  // Taken before the move, after which m is null.
  t_3dFilaire* p = m.get();
  p_groupe.ajouter_element(std::move(m));
  return p;
}

// G defaults to the plain group; naming a derived class adds that kind of group instead.
template <class G = t_elt3d_complexe>
G* ajouterGroupe(t_elt3d_complexe& p_parent) {
  auto g = std::make_unique<G>();
  G* p = g.get();
  p_parent.ajouter_element(std::move(g));
  return p;
}

// maillage is read as well as written: a mesh passed in is tried first, so a test that wants a
// fresh search passes null.
bool lancer(t_elt3d_complexe& racine, bool plusProche, t_vect3& impact, t_3dFilaire*& maillage,
            const t_mat44& repere = mat44_identite) {
  return racine.intersection3dCplx(kOrigine, kBas, impact, maillage, plusProche, true, repere);
}

TEST(CompositeIntersection, FindsMeshesUnderPlainGroups) {
  t_elt3d_complexe racine;
  auto* groupe = ajouterGroupe(racine);
  // Group positions are not composed along the walk: this one changes nothing.
  MatriceTranslation44({0, 0, 100}, groupe->f_position);
  t_3dFilaire* m = ajouterMaillage(*ajouterGroupe(*groupe), 0);
  // Both modes must give z = 0. Had the group's shift of 100 been applied, the mesh would lie
  // above the start of the line and be missed.
  for (bool plusProche : {false, true}) {
    t_vect3 impact{};
    t_3dFilaire* trouve = nullptr;
    ASSERT_TRUE(lancer(racine, plusProche, impact, trouve));
    EXPECT_EQ(trouve, m);
    EXPECT_NEAR(impact[0], kTiers, kTolComplexeIntersections);
    EXPECT_NEAR(impact[2], 0, kTolComplexeIntersections);
  }
  // The caller's frame is every mesh's frame; hit points are in it.
  t_mat44 T;
  MatriceTranslation44({0, 0, -3}, T);
  t_vect3 impact{};
  t_3dFilaire* trouve = nullptr;
  ASSERT_TRUE(lancer(racine, false, impact, trouve, T));
  EXPECT_NEAR(impact[2], 0, kTolComplexeIntersections);
  // trouve still holds the mesh from the hit above; a remembered mesh does not turn a miss into a
  // hit.
  EXPECT_FALSE(racine.intersection3dCplx({5, 5, 1}, kBas, impact, trouve, false, true, T));
}

TEST(CompositeIntersection, DerivedGroupsAreNotEntered) {
  t_elt3d_complexe racine;
  ajouterMaillage(*ajouterGroupe<t_repere_cplx>(racine), 0);
  for (bool plusProche : {false, true}) {
    // Recognisable values: a miss must leave both the point and the mesh pointer as they were.
    t_vect3 impact{7, 7, 7};
    t_3dFilaire* trouve = nullptr;
    EXPECT_FALSE(lancer(racine, plusProche, impact, trouve));
    EXPECT_EQ(trouve, nullptr);
    EXPECT_EQ(impact, (t_vect3{7, 7, 7}));
  }
}

TEST(CompositeIntersection, NearestOfStackedMeshes) {
  // The walk meets z = 0 first, then 0.5 inside the subgroup, then -0.5. The nearest is thus
  // neither first nor last, and cannot be found by position in the walk.
  t_elt3d_complexe racine;
  t_3dFilaire* bas = ajouterMaillage(racine, 0);
  t_3dFilaire* haut = ajouterMaillage(*ajouterGroupe(racine), 0.5f);
  ajouterMaillage(racine, -0.5f);
  t_vect3 impact;
  t_3dFilaire* trouve = nullptr;
  ASSERT_TRUE(lancer(racine, true, impact, trouve));
  EXPECT_EQ(trouve, haut);
  EXPECT_NEAR(impact[2], 0.5f, kTolComplexeIntersections);
  // At equal distance the later mesh of the walk wins.
  t_3dFilaire* jumeau = ajouterMaillage(racine, 0.5f);
  ASSERT_TRUE(lancer(racine, true, impact, trouve));
  EXPECT_EQ(trouve, jumeau);
  // Without the option the first mesh of the walk answers.
  trouve = nullptr;
  // The pointer had to be cleared, since the mesh of the last search would otherwise be tried
  // first and answer at 0.5.
  ASSERT_TRUE(lancer(racine, false, impact, trouve));
  EXPECT_EQ(trouve, bas);
  EXPECT_NEAR(impact[2], 0, kTolComplexeIntersections);
}

TEST(CompositeIntersection, PreviousHitMeshIsTriedFirst) {
  t_elt3d_complexe racine;
  t_3dFilaire* premier = ajouterMaillage(racine, 0);
  t_3dFilaire* second = ajouterMaillage(racine, 0.5f);
  t_vect3 impact;
  // In walk order the mesh at z = 0 would answer, so a hit at 0.5 shows that the one passed in was
  // tried before it.
  t_3dFilaire* trouve = second;
  ASSERT_TRUE(lancer(racine, false, impact, trouve));
  EXPECT_EQ(trouve, second);
  EXPECT_NEAR(impact[2], 0.5f, kTolComplexeIntersections);

  // Missed, the previous mesh gives way to the first other mesh hit.
  second->f_Noeuds.set_element(0, {5, 5, 0.5f});
  second->f_Noeuds.set_element(1, {6, 5, 0.5f});
  second->f_Noeuds.set_element(2, {5, 6, 0.5f});
  ASSERT_TRUE(lancer(racine, false, impact, trouve));
  EXPECT_EQ(trouve, premier);
  EXPECT_NEAR(impact[2], 0, kTolComplexeIntersections);
}

// The mesh line runs from x = -1 to x = 1 at y = 1/3, exactly across the path, but there is no
// facet to hit.
TEST(CompositeIntersection, FacetsOnlyNoMeshLines) {
  t_elt3d_complexe racine;
  auto m = std::make_unique<t_3dFilaire>();
  m->Allouer_Noeud({-1, kTiers, 0});
  m->Allouer_Noeud({1, kTiers, 0});
  m->Allouer_maille({0, 1});
  racine.ajouter_element(std::move(m));
  t_vect3 impact;
  t_3dFilaire* trouve = nullptr;
  EXPECT_FALSE(lancer(racine, true, impact, trouve));
  EXPECT_FALSE(lancer(racine, false, impact, trouve));
}

}  // namespace
