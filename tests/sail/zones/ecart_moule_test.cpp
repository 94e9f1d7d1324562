// The panel-to-mould deviation display: panel strips re-meshed finer, each facet
// coloured by its distance to the mould, recoloured from the kept distances.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/liste_coul4byte.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace ecart_moule_test {

// Hands a flat sail's root zone a ready-made panel display and checks the deviation display
// computed from it. Strips are built as meshes of lines at a known height above the plane, so the
// distance expected for a facet is that height. The fixture installs the strips in the zone's
// display cache, and this must come before the deviation display is asked for, since they are its
// input. The result is cached in the zone together with the distances found, while the colour
// limit is held by the plan. Changing the limit between two requests therefore changes colours and
// leaves the distances as they were.
std::unique_ptr<t_polygone_3d> PolyDe(std::initializer_list<t_vect3> p_points) {
  auto p = std::make_unique<t_polygone_3d>();
  for (const t_vect3& v : p_points) p->ajouter(v);
  return p;
}

// A strip of two mesh lines over the flat sail (the plane z = 0), at height z.
std::unique_ptr<t_3dFilaire> Bande(float x0, float y0, float z, int32_t p_nbLignes = 2) {
  auto m = std::make_unique<t_3dFilaire>();
  for (int32_t l = 0; l < p_nbLignes; ++l) {
    std::vector<int32_t> ids;
    // Nodes run towards decreasing x, 0.5 apart, and lines are 0.05 apart in y: Bande(-2.6, 3, z)
    // has its second line from x = -2.6 to -4.1 at y = 3.05.
    for (int32_t j = 0; j < 4; ++j) ids.push_back(m->Allouer_Noeud({x0 - 0.5f * float(j), y0 + 0.05f * float(l), z}));
    m->Allouer_maille(ids);
  }
  m->f_maillage_Ok = true;
  return m;
}

// The flat sail with its test mould and a cutting plan whose root is the outline; the
// root's final panel display element is given by hand.
struct Ecart {
  // Owns the whole scene. The two pointers below lead into it and stay valid as long as the sail
  // keeps its plan and the plan keeps its tree.
  testsupport::VoileMouleTest s{testsupport::FlatSailDesign()};
  t_plan_de_coupe* plan = nullptr;
  t_arbre_zones* zone = nullptr;

  Ecart() {
    const t_triangle T = s.skeleton->GetTriangle();
    s.voile->f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(s.voile.get(), 0);
    plan = s.voile->f_PlanDeCoupe.get();
    auto indices = std::make_unique<t_liste_indice>();
    // One index per outline point, the closing point included: five points, indices 0 to 4,
    // although the last point repeats the first.
    for (int32_t i : {0, 1, 2, 3, 4}) indices->ajouter(i);
    plan->f_arbre_zones = std::make_unique<t_arbre_zones>(PolyDe({T.ecoute, T.corne, T.drisse, T.amure, T.ecoute}),
                                                          std::move(indices),
                                                          PolyDe({T.ecoute, T.corne, T.drisse, T.amure, T.ecoute}),
                                                          plan, nullptr, nullptr);
    zone = plan->arbre_zones();
    // The identifier ends up in the name of the deviation element, "DiffPanel_A".
    zone->f_identificateurZone = "A";
    // With this limit a strip at height 0.005 lies half way up the colour scale and one at 0.02
    // lies beyond it.
    plan->SetdistMouldPanelMax(0.01f);
  }

  // Takes over the meshes and nests them two levels deep, in a group inside the element. The
  // deviation display lists its re-meshed panels as direct children, in the same order.
  void Panneaux(std::vector<std::unique_ptr<t_3dFilaire>> p_maillages) {
    auto e = std::make_unique<t_elt3d_complexe>();
    auto groupe = std::make_unique<t_elt3d_complexe>();
    for (auto& m : p_maillages) groupe->ajouter_element(std::move(m));
    e->ajouter_element(std::move(groupe));
    zone->f_cacheAffichage.f_elt3d_complexe_panneaux_finaux = std::move(e);
    // Marks the cache entry as current, so that the element given here is the one the deviation
    // display works from.
    zone->f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok = true;
  }

  t_3dFilaire& Remaille(int32_t i) {
    // Goes through the display request each time, so a changed limit is applied before the mesh is
    // returned. The reference belongs to the cached element, and the cast throws if the child is
    // not a wire mesh.
    return dynamic_cast<t_3dFilaire&>(*zone_panneaux::elt3d_complexe_diff_moule_panneaux_finaux(*zone)->Enfant(i));
  }
};

TEST(EcartMoule, ColoursFromBlueToRed) {
  struct Cas {
    float d, max;
    t_coul4Byte couleur;
  };
  // Red grows with d / max and blue takes the rest: 0.005 / 0.01 is 0.5, so red is 127.5 rounded
  // to 128 and blue is 127. A distance of -1 means none was found and gives white with zero alpha.
  // A limit of zero or less cannot be divided by, and gives full red.
  for (const Cas& c : {Cas{0.005f, 0.01f, {128, 0, 127, 178}}, Cas{0.02f, 0.01f, {255, 0, 0, 178}},
                       Cas{0, 0.01f, {0, 0, 255, 178}}, Cas{-1, 0.01f, {255, 255, 255, 0}},
                       Cas{0.001f, 0, {255, 0, 0, 178}}, Cas{0.001f, -1, {255, 0, 0, 178}}}) {
    SCOPED_TRACE(testing::Message() << c.d << " / " << c.max);
    EXPECT_EQ(zone_panneaux::CouleurEcartMoule(c.d, c.max), c.couleur);
  }
}

// The first request searches the mould for distances and keeps them; the second must return the
// same element with new colours and no further search.
TEST(EcartMoule, FacetsColouredByTheirDistanceThenRecolouredWithoutSearching) {
  Ecart e;
  std::vector<std::unique_ptr<t_3dFilaire>> m;
  m.push_back(Bande(-2.6f, 3, 0.005f));
  m.push_back(Bande(-2.6f, 6, 0.02f));
  e.Panneaux(std::move(m));
  t_elt3d_complexe* d = zone_panneaux::elt3d_complexe_diff_moule_panneaux_finaux(*e.zone);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->f_identificateur, "DiffPanel_A");
  ASSERT_EQ(d->NbEnfants(), 2);
  ASSERT_EQ(e.zone->f_cacheAffichage.f_tabDistancesPanelsMould.size(), 2u);
  const std::vector<t_coul4Byte> attendus = {{128, 0, 127, 178}, {255, 0, 0, 178}};
  for (int32_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    t_3dFilaire& R = e.Remaille(k);
    // Strips 0.05 apart with a step of 0.01 × 12.01: no line in between.
    EXPECT_EQ(R.f_Mailles.Count(), 2);
    // Two lines of four nodes enclose three quadrilaterals, each split into two triangles.
    EXPECT_EQ(R.f_facettes.Count(), 6);
    EXPECT_EQ(R.f_couleur, (t_coulRGB{255, 255, 255}));
    EXPECT_EQ(R.f_couleurAmbiante, (t_coul4{1, 1, 1, 0}));
    const std::vector<float>& dist = e.zone->f_cacheAffichage.f_tabDistancesPanelsMould[size_t(k)];
    ASSERT_EQ(dist.size(), 6u);
    // The sail is the plane z = 0, so the distance equals the height of the strip.
    for (float x : dist) EXPECT_NEAR(x, k == 0 ? 0.005f : 0.02f, 1e-5);
    ASSERT_EQ(R.ListeCoulAmbiantesFacettes().Count(), 6);
    for (int32_t f = 0; f < 6; ++f) EXPECT_EQ(R.ListeCoulAmbiantesFacettes().get_element(f), attendus[size_t(k)]);
  }
  // A new maximum recolours from the kept distances.
  const int32_t recherches = e.s.moule->f_debug.nbIntersectionAppele;
  e.plan->SetdistMouldPanelMax(0.04f);
  EXPECT_EQ(zone_panneaux::elt3d_complexe_diff_moule_panneaux_finaux(*e.zone), d);
  // The mould counts its intersection calls. An unchanged count shows that the distances were
  // reused.
  EXPECT_EQ(e.s.moule->f_debug.nbIntersectionAppele, recherches);
  // 0.005 / 0.04 is 0.125, and 255 × 0.125 = 31.9 rounds to 32, which leaves 223 for blue.
  EXPECT_EQ(e.Remaille(0).ListeCoulAmbiantesFacettes().get_element(0), (t_coul4Byte{32, 0, 223, 178}));
  // 0.02 was beyond the old limit and is half of the new one, so full red becomes the middle
  // colour.
  EXPECT_EQ(e.Remaille(1).ListeCoulAmbiantesFacettes().get_element(0), (t_coul4Byte{128, 0, 127, 178}));
  EXPECT_EQ(e.Remaille(0).ListeCoulDiffusesFacettes().Count(), 0);
}

TEST(EcartMoule, WideStripsAreCutIntoLinesAStepApart) {
  Ecart e;
  std::vector<std::unique_ptr<t_3dFilaire>> m;
  auto b = std::make_unique<t_3dFilaire>();
  // Borders 0.5 apart; step 0.01 × |head - clew| = 0.1201: sqrt(D) / step - 1 = 3.16.
  std::vector<int32_t> o, t;
  for (int32_t j = 0; j < 3; ++j) o.push_back(b->Allouer_Noeud({-2.6f - 0.5f * float(j), 3, 0.001f}));
  for (int32_t j = 0; j < 3; ++j) t.push_back(b->Allouer_Noeud({-2.6f - 0.5f * float(j), 3.5f, 0.001f}));
  b->Allouer_maille(o);
  b->Allouer_maille(t);
  m.push_back(std::move(b));
  e.Panneaux(std::move(m));
  t_3dFilaire& R = e.Remaille(0);
  // The two borders plus three lines between them, the whole part of 3.16.
  ASSERT_EQ(R.f_Mailles.Count(), 2 + 3);
  // Three added lines cut the 0.5 gap into four, so the first added line lies at 3 + 0.5 / 4.
  EXPECT_NEAR(R.f_Noeuds.get_element(R.f_Mailles.GET_valeur(1, 0))[1], 3.125f, 1e-5);
  // Five lines make four bands, with two quadrilaterals per band and two triangles in each.
  EXPECT_EQ(R.f_facettes.Count(), 4 * 2 * 2);
}

TEST(EcartMoule, PanelsOfFewerThanTwoLinesAndFlatFacets) {
  Ecart e;
  std::vector<std::unique_ptr<t_3dFilaire>> m;
  // A single line encloses no surface. Its child and its distance list are still created, both
  // empty, so that indices keep matching the panels.
  m.push_back(Bande(-2.6f, 3, 0.005f, 1));
  // Both borders on one straight line: the facets have no normal and no distance.
  auto plat = std::make_unique<t_3dFilaire>();
  // A braced list is evaluated from left to right, so the nodes are numbered in the order written.
  plat->Allouer_maille({plat->Allouer_Noeud({-1, 3, 0}), plat->Allouer_Noeud({-1.2f, 3, 0})});
  plat->Allouer_maille({plat->Allouer_Noeud({-1.5f, 3, 0}), plat->Allouer_Noeud({-1.7f, 3, 0})});
  m.push_back(std::move(plat));
  e.Panneaux(std::move(m));
  t_3dFilaire& vide = e.Remaille(0);
  EXPECT_EQ(vide.f_Noeuds.Count(), 0);
  EXPECT_TRUE(e.zone->f_cacheAffichage.f_tabDistancesPanelsMould[0].empty());
  t_3dFilaire& sansNormale = e.Remaille(1);
  ASSERT_GT(sansNormale.f_facettes.Count(), 0);
  // The value -1 stands for no distance, and the colour rule turns it into white with zero alpha.
  for (float x : e.zone->f_cacheAffichage.f_tabDistancesPanelsMould[1]) EXPECT_EQ(x, -1);
  EXPECT_EQ(sansNormale.ListeCoulAmbiantesFacettes().get_element(0), (t_coul4Byte{255, 255, 255, 0}));
}

TEST(EcartMoule, TheTreeAndThePlanGiveCopies) {
  Ecart e;
  std::vector<std::unique_ptr<t_3dFilaire>> m;
  m.push_back(Bande(-2.6f, 3, 0.005f));
  e.Panneaux(std::move(m));
  std::unique_ptr<t_elt3d_complexe> arbre = zone_panneaux::elt3d_complexe_diff_moule_panneaux(*e.zone);
  ASSERT_EQ(arbre->NbEnfants(), 1);
  // The tree builds a new element owned by the caller and puts a copy in it, so the zone's cached
  // element stays where it is.
  EXPECT_NE(arbre->Enfant(0), e.zone->f_cacheAffichage.f_elt3d_complexe_diff_moule_panneaux_finaux.get());
  EXPECT_EQ(arbre->Enfant(0)->f_identificateur, "DiffPanel_A");

  t_elt3d_complexe* verif = e.plan->maillage_check_panel();
  ASSERT_NE(verif, nullptr);
  // The plan keeps its check mesh: a second request returns the same object.
  EXPECT_EQ(e.plan->maillage_check_panel(), verif);
  e.plan->invaliderCouleurMaillageCheckPanel();
  // Invalidating the colours clears the computed flag, and the next request must deliver a mesh
  // again.
  EXPECT_FALSE(e.plan->f_maillage_check_panel_calcule);
  ASSERT_NE(e.plan->maillage_check_panel(), nullptr);
}

}  // namespace ecart_moule_test
