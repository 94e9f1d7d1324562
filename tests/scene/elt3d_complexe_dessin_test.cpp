/*
 * Checks how a composite group draws itself and lets itself be picked, and what it hands down to
 * its children. Some tests put a real triangle mesh in the group and read back the primitives or
 * pick names that GL produces; the others use a recording leaf that notes the arguments and GL
 * state of each call. Both ways need a live GL context, so a test creates one and checks it before
 * anything is drawn. Visibility, selectability, locking and the frame are then varied on the
 * group, and the results compared.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/ke_rotations.h"
#include "foundation/vector_lists.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/gl_capture.h"
#include "support/gl_context.h"

namespace {

// Records the frame, the parent-unlocked flag and the GL write masks of every call.
class t_EltEnregistreur : public t_element3D {
public:
  // One received call. The values are copies taken during the call, so later changes by the group
  // do not alter them.
  struct Appel {
    t_mat44 repere;
    bool parentUnlocked;
    bool ecritureProfondeur;
    bool ecritureCouleur;
  };
  std::vector<Appel> appels;

  // The masks are read from GL here, inside the call, because the group may switch them between
  // two calls and put them back before it returns. The red component stands for the whole colour
  // mask.
  void note(const t_mat44& r, bool unlocked) {
    GLboolean profondeur = GL_FALSE;
    GLboolean couleur[4] = {};
    glGetBooleanv(GL_DEPTH_WRITEMASK, &profondeur);
    glGetBooleanv(GL_COLOR_WRITEMASK, couleur);
    appels.push_back({r, unlocked, profondeur == GL_TRUE, couleur[0] == GL_TRUE});
  }
  // Only the frame and the unlocked flag are kept; the other arguments are left unnamed because no
  // test looks at them.
  void glDessiner3d_Tout(const t_mat44& r, bool, bool, t_ensemble_a_dessiner, bool, bool, bool,
                         bool, bool, bool unlocked, bool, int32_t, bool) override {
    note(r, unlocked);
  }
  void glDessiner3d_Mailles(const t_mat44& r, bool, bool, bool unlocked, const t_arrayOfVect3*,
                            bool) override {
    note(r, unlocked);
  }
  // Adds itself to elems without computing any geometry, so the size of the list tells how many
  // times a picking traversal reached this leaf.
  void FillIntersectionAvecDroite(const t_mat44& r, const t_vect3&, const t_vect3&, bool,
                                  bool unlocked, ElementRefs& elems, t_liste_vect3&, t_liste_reels&,
                                  float, bool, float, bool, float, float, bool, bool, bool, bool,
                                  bool) override {
    note(r, unlocked);
    elems.push_back(this);
  }
  void FillIntersectionAvecConeBaseRect(const t_mat44& r, const t_vect3&, const t_vect3&,
                                        const t_vect3&, const t_vect3&, const t_vect3&,
                                        const t_vect3&, const t_vect3&, const t_vect3&, bool,
                                        bool unlocked, ElementRefs& elems, bool, bool, float,
                                        float, bool, bool, bool, bool, bool, float,
                                        int32_t&) override {
    note(r, unlocked);
    elems.push_back(this);
  }
};

// The mesh has a facet, a mesh line and a normal, so the different drawing passes have something
// to show. Read in pairs, the facet's six indexes are normal 0 with nodes 0, 1 and 2. The number
// becomes the pick name.
std::unique_ptr<t_3dFilaire> triangle(int32_t numero) {
  auto m = std::make_unique<t_3dFilaire>();
  m->Allouer_Noeud({0, 0, 0});
  m->Allouer_Noeud({1, 0, 0});
  m->Allouer_Noeud({0, 1, 0});
  m->Allouer_Normale({0, 0, 1});
  m->Allouer_facette({0, 0, 0, 1, 0, 2});
  m->Allouer_maille({0, 1, 2});
  m->f_numero = numero;
  return m;
}

class GroupFixture : public ::testing::Test {
protected:
  // The context is checked first, since the view set-up already needs GL. Group and mesh get
  // different numbers, 5 and 7, so that a hit tells whose name was loaded. The group owns the
  // mesh; maille only points to it.
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    glcapture::SetUpView();
    groupe.f_numero = 5;
    maille = static_cast<t_3dFilaire*>(groupe.f_elements.get_element(groupe.ajouter_element(triangle(7))));
  }

  // Every drawing pass of the group, as a picking pass or not.
  void toutesLesPasses(bool selection, bool selectionVerrouilles) {
    const t_mat44& I = mat44_identite;
    groupe.glDessiner3d_Mailles(I, selection, selectionVerrouilles, true, nullptr, false);
    groupe.glDessiner3d_Facettes(I, selection, selectionVerrouilles, true, false, 0, nullptr, false);
    groupe.glDessiner3d_FacettesFilaire(I, selection, selectionVerrouilles, true, nullptr, false);
    groupe.glDessiner3d_Normales(I, selection, selectionVerrouilles, true);
    groupe.glDessiner3d_Tout(I, selection, selectionVerrouilles, kAllDrawKinds, true, true, true,
                             true, true, true, false, 0, false);
    // The shadow pass has no selection arguments, so it is left out when picking.
    if (!selection) groupe.glDessiner3d_Shadow(I, {0, 0, 1}, {0, 0, 0});
  }

  // Declared before the group: members are destroyed in reverse order, so the context outlives the
  // elements drawn in it.
  testsupport::GlContext gl{100, 100};
  t_elt3d_complexe groupe;
  t_3dFilaire* maille = nullptr;
};

TEST_F(GroupFixture, HiddenGroupIsNeverEntered) {
  // The visible group must produce something first; otherwise the empty results below would prove
  // nothing.
  EXPECT_FALSE(glcapture::Feedback([&] { toutesLesPasses(false, false); }).empty());
  groupe.f_aDessiner = false;
  EXPECT_TRUE(glcapture::Feedback([&] { toutesLesPasses(false, false); }).empty());
  EXPECT_TRUE(glcapture::Select([&] { toutesLesPasses(true, true); }).empty());
}

TEST_F(GroupFixture, DrawSetOfTheGroupGatesEachPass) {
  // Only the mesh lines are taken out of the set. The line pass must then give nothing, while the
  // facet pass still gives its one polygon.
  groupe.f_ensemble_a_dessiner = kAllDrawKinds & ~DrawSet(DMAILLAGE);
  auto lignes = glcapture::Feedback(
      [&] { groupe.glDessiner3d_Mailles(mat44_identite, false, false, true, nullptr, false); });
  EXPECT_TRUE(lignes.empty());
  auto facettes = glcapture::Feedback([&] {
    groupe.glDessiner3d_Facettes(mat44_identite, false, false, true, false, 0, nullptr, false);
  });
  EXPECT_EQ(glcapture::Count(facettes, GL_POLYGON_TOKEN), 1u);
  // The single-call drawing narrows the set it hands down: no lines either.
  auto tout = glcapture::Feedback([&] {
    // The caller asks for all kinds here, yet the group's own set still applies: the result is the
    // caller's set cut down by the group's.
    groupe.glDessiner3d_Tout(mat44_identite, false, false, kAllDrawKinds, false, false, true, true,
                             false, true, false, 0, false);
  });
  EXPECT_EQ(glcapture::Count(tout, GL_POLYGON_TOKEN), 1u);
  EXPECT_EQ(glcapture::Count(tout, GL_LINE_TOKEN), 0u);
}

TEST_F(GroupFixture, PickNamesAndLocking) {
  // Unlocked: the mesh loads its own number after the group's.
  auto hits = glcapture::Select([&] {
    groupe.glDessiner3d_Facettes(mat44_identite, true, false, true, false, 0, nullptr, false);
  });
  ASSERT_EQ(hits.size(), 1u);
  // The list of names is {7}, not {5, 7}: the mesh's number replaces the group's instead of being
  // nested under it.
  EXPECT_EQ(hits[0], std::vector<GLuint>{7});

  // A lock stops picking only. With locked elements not allowed no pass gives a hit, but ordinary
  // drawing goes on as before.
  groupe.f_locked = true;
  EXPECT_TRUE(glcapture::Select([&] { toutesLesPasses(true, false); }).empty());
  EXPECT_FALSE(glcapture::Feedback([&] { toutesLesPasses(false, false); }).empty());
  // Locked elements may be picked: the mesh is told its parent is locked and the hit
  // carries the group's number.
  hits = glcapture::Select([&] {
    groupe.glDessiner3d_Facettes(mat44_identite, true, true, true, false, 0, nullptr, false);
  });
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], std::vector<GLuint>{5});
  // The single-call drawing has to name the hit just as the separate facet pass does.
  hits = glcapture::Select([&] {
    groupe.glDessiner3d_Tout(mat44_identite, true, true, kAllDrawKinds, false, false, true, false,
                             false, true, false, 0, false);
  });
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], std::vector<GLuint>{5});

  // Being unselectable is stronger than the permission to pick locked elements: even with that
  // permission no hit comes back.
  groupe.f_locked = false;
  groupe.f_estSelectionnable = false;
  EXPECT_TRUE(glcapture::Select([&] { toutesLesPasses(true, true); }).empty());
}

TEST_F(GroupFixture, ChildrenDrawInTheGroupFrame) {
  // Each of the three frames moves along its own axis, so a forgotten one shows. Node 1 starts at
  // (1, 0, 0); the mesh brings it to (0, 0, 0), the group to (0, 0, 1) and the caller's frame to
  // (0, 0.5, 1).
  MatriceTranslation44({0, 0, 1}, groupe.f_position);
  MatriceTranslation44({-1, 0, 0}, maille->f_position);
  t_mat44 repere;
  MatriceTranslation44({0, 0.5f, 0}, repere);
  auto prims = glcapture::Feedback([&] {
    groupe.glDessiner3d_Facettes(repere, false, false, true, false, 0, nullptr, false);
  });
  ASSERT_EQ(prims.size(), 1u);
  EXPECT_NEAR(prims[0].v[1].x, 0, 1e-3);
  EXPECT_NEAR(prims[0].v[1].y, 0.5f, 1e-3);
  EXPECT_NEAR(prims[0].v[1].z, 1, 1e-3);

  // With global positioning both the caller's frame and the group's own position are dropped. Only
  // the mesh's shift is left, which takes node 1 from (1, 0, 0) to (0, 0, 0).
  groupe.f_positionnementGlobal = true;
  prims = glcapture::Feedback([&] {
    groupe.glDessiner3d_Facettes(repere, false, false, true, false, 0, nullptr, false);
  });
  EXPECT_NEAR(prims[0].v[1].x, 0, 1e-3);
  EXPECT_NEAR(prims[0].v[1].y, 0, 1e-3);
  EXPECT_NEAR(prims[0].v[1].z, 0, 1e-3);
}

// With f_dessinGroupe set, children are first drawn in colour with depth writes off. The child
// marked -1 is then drawn again with depth writes on and colour off, which gives two calls for a
// and one for b.
TEST(GroupDrawing, OneBodyGroupFillsTheDepthBufferWithItsSecondaryChildren) {
  testsupport::GlContext gl(16, 16);
  ASSERT_TRUE(gl.ok()) << gl.error();
  t_elt3d_complexe groupe;
  groupe.f_dessinGroupe = true;
  // Raw pointers are kept for the checks below; ownership goes to the group with ajouter_element,
  // so they must not be deleted here.
  auto* a = new t_EltEnregistreur;
  auto* b = new t_EltEnregistreur;
  a->f_dessinGroupeIsElemSecondaire = -1;
  b->f_dessinGroupeIsElemSecondaire = 0;
  groupe.ajouter_element(std::unique_ptr<t_element3D>(a));
  groupe.ajouter_element(std::unique_ptr<t_element3D>(b));
  groupe.glDessiner3d_Tout(mat44_identite, false, false, kAllDrawKinds, true, true, true, true,
                           true, true, false, 0, false);
  ASSERT_EQ(a->appels.size(), 2u);
  ASSERT_EQ(b->appels.size(), 1u);
  EXPECT_FALSE(a->appels[0].ecritureProfondeur);
  EXPECT_TRUE(a->appels[0].ecritureCouleur);
  EXPECT_FALSE(b->appels[0].ecritureProfondeur);
  EXPECT_TRUE(b->appels[0].ecritureCouleur);
  EXPECT_TRUE(a->appels[1].ecritureProfondeur);
  EXPECT_FALSE(a->appels[1].ecritureCouleur);
  // Both masks have to be open again after the drawing. GL keeps them as context state and glClear
  // obeys them too, so a closed mask would spoil whatever is drawn next.
  GLboolean profondeur = GL_FALSE;
  GLboolean couleur[4] = {};
  glGetBooleanv(GL_DEPTH_WRITEMASK, &profondeur);
  glGetBooleanv(GL_COLOR_WRITEMASK, couleur);
  EXPECT_TRUE(profondeur);
  EXPECT_TRUE(couleur[0] && couleur[1] && couleur[2] && couleur[3]);
}

TEST(GroupDrawing, SingleCallSkipsLockedOrUnselectableChildrenWhenPicking) {
  testsupport::GlContext gl(16, 16);
  ASSERT_TRUE(gl.ok()) << gl.error();
  t_elt3d_complexe racine;
  auto* feuille = new t_EltEnregistreur;
  auto sousGroupe = std::make_unique<t_elt3d_complexe>();
  auto* dansSousGroupe = new t_EltEnregistreur;
  sousGroupe->ajouter_element(std::unique_ptr<t_element3D>(dansSousGroupe));
  // The lock is on the subgroup, not on the leaf inside it, so the test sees whether the parent's
  // state stops or reaches that leaf.
  sousGroupe->f_locked = true;
  racine.ajouter_element(std::unique_ptr<t_element3D>(feuille));
  racine.ajouter_element(std::move(sousGroupe));
  auto tout = [&](bool selection, bool verrouilles) {
    racine.glDessiner3d_Tout(mat44_identite, selection, verrouilles, kAllDrawKinds, true, true,
                             true, true, true, true, false, 0, false);
  };
  // Picking without locked elements: the free leaf is called, and the locked subgroup passes
  // nothing on to its leaf.
  tout(true, false);
  EXPECT_EQ(feuille->appels.size(), 1u);
  EXPECT_TRUE(dansSousGroupe->appels.empty());
  tout(true, true);
  ASSERT_EQ(dansSousGroupe->appels.size(), 1u);
  // Once locked elements are allowed the inner leaf is reached, but is told that its parent is
  // locked. The free leaf's second call, index 1, still reports an unlocked parent.
  EXPECT_FALSE(dansSousGroupe->appels[0].parentUnlocked);
  EXPECT_TRUE(feuille->appels[1].parentUnlocked);
  // An ordinary drawing ignores the lock, which brings the inner leaf to two calls and the free
  // leaf to three. The last pick must leave the free leaf at three.
  tout(false, false);
  EXPECT_EQ(dansSousGroupe->appels.size(), 2u);
  feuille->f_estSelectionnable = false;
  tout(true, true);
  EXPECT_EQ(feuille->appels.size(), 3u);  // drawn in the drawing pass only
}

TEST(GroupPicking, LineAndConeTraversal) {
  testsupport::GlContext gl(16, 16);
  ASSERT_TRUE(gl.ok()) << gl.error();
  t_elt3d_complexe groupe;
  MatriceTranslation44({1, 2, 3}, groupe.f_position);
  auto* e = new t_EltEnregistreur;
  groupe.ajouter_element(std::unique_ptr<t_element3D>(e));
  t_mat44 repere;
  MatriceTranslation44({0, 0, 1}, repere);
  t_mat44 attendu;
  // Expected frame of the child: the caller's frame times the group's position, here a translation
  // by (1, 2, 4).
  ProduitMatrices44(repere, groupe.f_position, attendu);

  // Runs the line and the cone picking with one shared list, so a child reached by both counts 2
  // and a child reached by neither counts 0. The points can all be zero because the recording leaf
  // computes no geometry.
  auto passes = [&](bool verrouilles, bool parentUnlocked) {
    ElementRefs elems;
    t_liste_vect3 points;
    t_liste_reels distances;
    int32_t debug = 0;
    const t_vect3 o{0, 0, 0};
    groupe.FillIntersectionAvecDroite(repere, o, o, verrouilles, parentUnlocked, elems, points,
                                      distances, 1e-6f, false, 0, false, 0, 0, true, true, true,
                                      true, true);
    groupe.FillIntersectionAvecConeBaseRect(repere, o, o, o, o, o, o, o, o, verrouilles,
                                            parentUnlocked, elems, false, false, 0, 0, true, true,
                                            true, true, true, 1, debug);
    return elems.size();
  };
  struct Cas {
    bool aDessiner, selectionnable, verrouille, verrouillesPermis, parentUnlocked;
    size_t appels;
    // Compared only for calls that took place; in rows with 0 calls the value has no effect.
    bool enfantUnlocked;
  };
  // A group is entered when it is drawn and selectable and, unless locked elements are allowed,
  // neither it nor its parent is locked. The last two rows show that a lock on either of them
  // makes the child see a locked parent.
  const Cas cas[] = {
      {true, true, false, false, true, 2, true},   {false, true, false, true, true, 0, false},
      {true, false, false, true, true, 0, false},  {true, true, true, false, true, 0, false},
      {true, true, false, false, false, 0, false}, {true, true, true, true, true, 2, false},
      {true, true, false, true, false, 2, false},
  };
  for (const Cas& c : cas) {
    // The same leaf serves each row, so its earlier calls must be cleared before counting.
    e->appels.clear();
    groupe.f_aDessiner = c.aDessiner;
    groupe.f_estSelectionnable = c.selectionnable;
    groupe.f_locked = c.verrouille;
    EXPECT_EQ(passes(c.verrouillesPermis, c.parentUnlocked), c.appels);
    ASSERT_EQ(e->appels.size(), c.appels);
    for (const auto& a : e->appels) {
      EXPECT_EQ(a.parentUnlocked, c.enfantUnlocked);
      EXPECT_EQ(a.repere, attendu);
    }
  }
}

}  // namespace
