#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

namespace {

constexpr float kTolFilaire3dEclatement = 1e-5f;  // on node coordinates moved by a few single-precision steps

void ajouterTriangle(t_3dFilaire& m, const t_vect3& a, const t_vect3& b, const t_vect3& c) {
  const int32_t i = m.Allouer_Noeud(a);
  m.Allouer_Noeud(b);
  m.Allouer_Noeud(c);
  m.faireFacette(i, i + 1, i + 2, CoulRGB(0, 0, 0), false, false);
}

// The unit triangle of the plane z = p_z.
void ajouterTriangleUnite(t_3dFilaire& m, float p_z = 0) {
  ajouterTriangle(m, {0, 0, p_z}, {1, 0, p_z}, {0, 1, p_z});
}

// A vertical triangle standing across the plane z = 0 from z = -1 to z = 0.5, above the
// inside of the unit triangle.
void ajouterTriangleDebout(t_3dFilaire& m) {
  ajouterTriangle(m, {0.2f, 0.2f, -1}, {0.6f, 0.2f, -1}, {0.2f, 0.2f, 0.5f});
}

t_mat44 translation(const t_vect3& v) {
  t_mat44 T;
  MatriceTranslation44(v, T);
  return T;
}

// ---- Triangle against facets

TEST(Filaire3DFacettes, CrossingTrianglesMeetParallelOnesDoNot) {
  t_3dFilaire m;
  ajouterTriangleUnite(m);
  EXPECT_TRUE(m.TriangleIntersecteFacettes(mat44_identite, {0.2f, 0.2f, -1}, {0.6f, 0.2f, -1},
                                           {0.2f, 0.2f, 1}, nullptr));
  EXPECT_FALSE(m.TriangleIntersecteFacettes(mat44_identite, {0, 0, 0.5f}, {1, 0, 0.5f},
                                            {0, 1, 0.5f}, nullptr));
  // The facets are placed by the parent frame times the element position.
  m.f_position = translation({0, 0, 0.25f});
  EXPECT_TRUE(m.TriangleIntersecteFacettes(translation({0, 0, -2}), {0.2f, 0.2f, -2},
                                           {0.6f, 0.2f, -2}, {0.2f, 0.2f, -1}, nullptr));
  // ... except for a globally placed element.
  m.f_positionnementGlobal = true;
  EXPECT_FALSE(m.TriangleIntersecteFacettes(translation({0, 0, -2}), {0.2f, 0.2f, -2},
                                            {0.6f, 0.2f, -2}, {0.2f, 0.2f, -1}, nullptr));
}

TEST(Filaire3DFacettes, DebugListReceivesEveryTestedFacetClosed) {
  t_3dFilaire m;
  ajouterTriangleUnite(m, 0);
  ajouterTriangleUnite(m, 1);
  m.Allouer_facette({0, 0, 0, 1, 0, 17});  // names a missing node: not tested
  t_liste_polygone_3d debug;
  EXPECT_FALSE(m.TriangleIntersecteFacettes(translation({5, 0, 0}), {0, 0, 0.5f}, {1, 0, 0.5f},
                                            {0, 1, 0.5f}, &debug));
  ASSERT_EQ(debug.Count(), 2);
  const t_polygone_3d& premier = *debug.get_element(0);
  ASSERT_EQ(premier.Count(), 4);
  EXPECT_EQ(premier.get_element(0), (t_vect3{5, 0, 0}));
  EXPECT_EQ(premier.get_element(1), (t_vect3{6, 0, 0}));
  EXPECT_EQ(premier.get_element(2), (t_vect3{5, 1, 0}));
  EXPECT_EQ(premier.get_element(3), premier.get_element(0));
  EXPECT_EQ(debug.get_element(1)->get_element(0), (t_vect3{5, 0, 1}));

  // The search stops at the first facet that meets the triangle.
  t_liste_polygone_3d arret;
  EXPECT_TRUE(m.TriangleIntersecteFacettes(mat44_identite, {0.2f, 0.2f, -1}, {0.6f, 0.2f, -1},
                                           {0.2f, 0.2f, 1}, &arret));
  EXPECT_EQ(arret.Count(), 1);
}

TEST(Filaire3DFacettes, ElementAgainstElementInTheirOwnFrames) {
  t_3dFilaire base, debout;
  ajouterTriangleUnite(base);
  ajouterTriangleDebout(debout);
  EXPECT_TRUE(debout.FacettesElementIntersecteFacettes(mat44_identite, base, mat44_identite));
  EXPECT_TRUE(base.FacettesElementIntersecteFacettes(mat44_identite, debout, mat44_identite));
  // The other element's parent frame lifts it out of reach, and back again.
  EXPECT_FALSE(debout.FacettesElementIntersecteFacettes(mat44_identite, base,
                                                        translation({0, 0, 3})));
  EXPECT_TRUE(debout.FacettesElementIntersecteFacettes(translation({0, 0, 3}), base,
                                                       translation({0, 0, 3})));
}

// ---- Exploded view

// Pushes up along Z and counts the directions asked for.
struct PousseeVerticale {
  int32_t* appels;
  float hauteur = 1;
  t_vect3 operator()(const t_vect3&) const {
    ++*appels;
    return {0, 0, hauteur};
  }
};

struct SceneFilaire3dEclatement {
  t_elt3d_complexe racine;
  t_3dFilaire* base = nullptr;
  t_3dFilaire* debout = nullptr;

  // The base (layer 0) in a group moved by p_decalage, the standing triangle (layer 1)
  // beside it in the root, moved by the same amount itself.
  explicit SceneFilaire3dEclatement(const t_vect3& p_decalage = {0, 0, 0}) {
    auto groupe = std::make_unique<t_elt3d_complexe>();
    groupe->f_position = translation(p_decalage);
    auto b = std::make_unique<t_3dFilaire>();
    ajouterTriangleUnite(*b);
    b->f_layerEclatement = 0;
    base = b.get();
    groupe->ajouter_element(std::move(b));
    racine.ajouter_element(std::move(groupe));
    auto d = std::make_unique<t_3dFilaire>();
    ajouterTriangleDebout(*d);
    d->f_layerEclatement = 1;
    d->f_position = translation(p_decalage);
    debout = d.get();
    racine.ajouter_element(std::move(d));
  }
  float zBas() const { return debout->f_Noeuds.get_element(0)[2]; }
};

TEST(Filaire3DEclater, MovesByWholeStepsUntilTheFacetsPart) {
  for (const t_vect3& decalage : {t_vect3{0, 0, 0}, t_vect3{3, -2, 7}}) {
    SceneFilaire3dEclatement s(decalage);
    int32_t appels = 0;
    s.debout->Eclater(mat44_identite, &s.racine, PousseeVerticale{&appels}, 0.3f);
    // From z = -1 by 0.3: -0.1 still crosses the base, 0.2 is clear.
    EXPECT_NEAR(s.zBas(), -1 + 4 * 0.3f, kTolFilaire3dEclatement);
    EXPECT_NEAR(s.debout->f_Noeuds.get_element(2)[2], 0.5f + 4 * 0.3f, kTolFilaire3dEclatement);
    EXPECT_NEAR(s.debout->f_Noeuds.get_element(1)[0], 0.6f, kTolFilaire3dEclatement) << "only along the direction";
    EXPECT_EQ(appels, 3) << "one direction per node, for the whole call";
    EXPECT_FALSE(s.debout->FacettesElementIntersecteFacettes(mat44_identite, *s.base,
                                                             translation(decalage)));
    EXPECT_EQ(s.base->f_Noeuds.get_element(0), (t_vect3{0, 0, 0})) << "the other stays";
  }
}

TEST(Filaire3DEclater, DirectionsOfTheFirstStepServeEveryStep) {
  SceneFilaire3dEclatement s;
  int32_t appels = 0;
  // The direction grows with the node's height: asked again after a step it would differ.
  auto direction = [&](const t_vect3& n) {
    ++appels;
    return t_vect3{0, 0, 2 + n[2]};
  };
  s.debout->Eclater(mat44_identite, &s.racine, direction, 0.15f);
  // Bottom nodes step 0.15 × (2 - 1) each time and clear z = 0 after 7 steps; the top
  // node steps 0.15 × (2 + 0.5).
  EXPECT_NEAR(s.zBas(), -1 + 7 * 0.15f, kTolFilaire3dEclatement);
  EXPECT_NEAR(s.debout->f_Noeuds.get_element(2)[2], 0.5f + 7 * 0.375f, kTolFilaire3dEclatement);
  EXPECT_EQ(appels, 3);
}

TEST(Filaire3DEclater, OnlyLowerLayersPush) {
  SceneFilaire3dEclatement s;
  s.base->f_layerEclatement = 1;
  int32_t appels = 0;
  s.debout->Eclater(mat44_identite, &s.racine, PousseeVerticale{&appels}, 0.3f);
  EXPECT_EQ(s.zBas(), -1);
  EXPECT_EQ(appels, 0);
  // Nothing to push against without a tree.
  s.base->f_layerEclatement = 0;
  s.debout->Eclater(mat44_identite, nullptr, PousseeVerticale{&appels}, 0.3f);
  EXPECT_EQ(s.zBas(), -1);
}

TEST(Filaire3DEclater, NullStepEndsAtOnce) {
  struct Cas {
    float hauteur, pas;
  };
  for (const Cas& c : {Cas{0, 0.3f}, Cas{1, 0}}) {
    SceneFilaire3dEclatement s;
    int32_t appels = 0;
    s.debout->Eclater(mat44_identite, &s.racine, PousseeVerticale{&appels, c.hauteur}, c.pas);
    EXPECT_EQ(s.zBas(), -1);
    EXPECT_EQ(appels, 3);
  }
  SceneFilaire3dEclatement s;
  s.debout->Eclater(mat44_identite, &s.racine, nullptr, 0.3f);
  EXPECT_EQ(s.zBas(), -1);
}

TEST(Filaire3DEclater, StepsAreBounded) {
  // Steps too small to move a node in single precision: the facets never part.
  SceneFilaire3dEclatement s;
  int32_t appels = 0;
  s.debout->Eclater(mat44_identite, &s.racine, PousseeVerticale{&appels, 1e-12f}, 1);
  EXPECT_EQ(s.zBas(), -1);
  EXPECT_EQ(appels, 3);
}

TEST(Filaire3DEclater, GroupsPassItDownInTheirFrame) {
  SceneFilaire3dEclatement s;
  s.debout->f_layerEclatement = 3;  // only the base pushes
  auto groupe = std::make_unique<t_elt3d_complexe>();
  groupe->f_position = translation({0, 0, 10});
  auto haut = std::make_unique<t_3dFilaire>();
  ajouterTriangle(*haut, {0.2f, 0.2f, -11}, {0.6f, 0.2f, -11}, {0.2f, 0.2f, -9.5f});
  haut->f_layerEclatement = 2;
  t_3dFilaire* h = haut.get();
  groupe->ajouter_element(std::move(haut));
  int32_t appels = 0;
  groupe->Eclater(mat44_identite, &s.racine, PousseeVerticale{&appels}, 0.3f);
  EXPECT_NEAR(h->f_Noeuds.get_element(0)[2], -11 + 4 * 0.3f, kTolFilaire3dEclatement);
}

}  // namespace
