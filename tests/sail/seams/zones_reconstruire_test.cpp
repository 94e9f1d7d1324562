// Rebuilding a zone: its seams re-fitted or rebuilt from their constraints, the fibre
// scripts' seams, the mesh-control seam message, the branches and layers, the outline of
// top-level layers, and the high-precision switch of geodesic seams.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/couture_comptage.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace zones_reconstruire_test {

using arbre_zones_fixture::AjouterLayer;
using arbre_zones_fixture::Indices;
using arbre_zones_fixture::PlanCarre;
using arbre_zones_fixture::Poly;
using testsupport::CoutureComptage;

// Hands ownership of a new counting seam to p_zone and returns a plain pointer to it. The pointer
// stays valid while the zone keeps that seam, so callers that expect the seams to be removed must
// not read through it afterwards.
CoutureComptage* AjouterComptage(t_arbre_zones& p_zone) {
  auto c = std::make_unique<CoutureComptage>(&p_zone);
  // Taken before the move, because c is null once the zone owns the seam.
  CoutureComptage* vue = c.get();
  p_zone.ajouter_couture(std::move(c));
  return vue;
}

// A vertical seam through the middle of the 2 x 2 square, from (1, 0) on edge 0 to (1, 2) on edge
// 2. The caller owns it until it is passed to Couper_Zone.
std::unique_ptr<CoutureComptage> CoutureMilieux(t_arbre_zones* p_zone) {
  auto c = std::make_unique<CoutureComptage>(p_zone);
  c->Poser({1, 0, 0}, 0, {1, 2, 0}, 2, {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}});
  return c;
}

// The counting seams record which of the two rebuild routes was taken. The outline flag must
// select exactly one of them: re-fit when modified, constraints when not.
TEST(ReconstruireZone, AModifiedOutlineRefitsTheSeamsOtherwiseTheyFollowTheirConstraints) {
  for (bool modifiee : {true, false}) {
    PlanCarre p;
    CoutureComptage* c = AjouterComptage(*p.racine);
    auto patch = std::make_unique<CoutureComptage>(p.racine);
    CoutureComptage* vuePatch = patch.get();
    // The internal patch seam is stored through a different call from the ordinary seams, so this
    // checks that the rebuild also walks that second list.
    p.racine->ajouter_couture_patchInterne(std::move(patch));
    zone_reconstruction::reconstruireZone(*p.racine, INVALIDE_ALL, modifiee, MR_ALL, nullptr, true, false, nullptr);
    EXPECT_EQ(c->nbReconstruire, modifiee ? 1 : 0);
    EXPECT_EQ(c->nbSelonContraintes, modifiee ? 0 : 1);
    // The sum accepts either route for the patch seam. What matters is that it is rebuilt once,
    // neither skipped nor done twice.
    EXPECT_EQ(vuePatch->nbReconstruire + vuePatch->nbSelonContraintes, 1);
  }
}

// Marks the zone as split and varies the children argument. Without children the seam's count
// stays at 0, which leaves the work to the separate rebuild of split zones.
TEST(ReconstruireZone, SeamsOfASplitZoneWaitForTheSplitZoneRebuildUnlessChildrenAreAsked) {
  for (bool enfants : {true, false}) {
    PlanCarre p;
    p.racine->f_ZoneRefendue = true;
    CoutureComptage* c = AjouterComptage(*p.racine);
    zone_reconstruction::reconstruireZone(*p.racine, INVALIDE_ALL, false, MR_ALL, nullptr, enfants, false, nullptr);
    EXPECT_EQ(c->nbSelonContraintes, enfants ? 1 : 0);
  }
}

// Two seams are present before the rebuild. A script with custom mode 0 clears them and leaves a
// count of 0, while custom mode 1 keeps both.
TEST(ReconstruireZone, FibreScriptsNotInCustomModeRemoveEverySeamFirst) {
  for (int32_t custom : {0, 1}) {
    PlanCarre p;
    AjouterComptage(*p.racine);
    AjouterComptage(*p.racine);
    auto script = std::make_unique<t_ScriptStringSail>();
    // The mode has to be set before the script is moved into the zone's list, since the local
    // pointer is empty afterwards.
    script->f_customMode = custom;
    p.racine->ListeScriptStringSail()->ajouter(std::move(script));
    zone_reconstruction::reconstruireZone(*p.racine, INVALIDE_ALL, false, MR_ALL, nullptr, true, false, nullptr);
    EXPECT_EQ(p.racine->NbCoutures(), custom ? 2 : 0);
  }
}

TEST(ReconstruireZone, WithoutAMeshControlSeamTheMessageIsShownAndTheRebuildGoesOn) {
  // Created before the zone, so that a message raised during the rebuild is collected instead of
  // waiting for a user.
  testsupport::ScriptedDialogs dialogs;
  PlanCarre p;
  // A zone without area: no mesh-control line crosses it.
  auto zone = std::make_unique<t_arbre_zones>(Poly({{1, 1, 0}, {1, 1, 0}}), Indices({0, 1}),
                                              Poly({{1, 1, 0}, {1, 1, 0}}), p.plan, nullptr, nullptr);
  // The zone's identifier ends the expected message, so it is set before the rebuild.
  zone->f_identificateurZone = "Z7_A";
  // Precondition of the test: if the degenerate outline had still received a mesh-control seam,
  // there would be no message to look for.
  ASSERT_EQ(zone->couture_mailleur(), nullptr);
  CoutureComptage* c = AjouterComptage(*zone);
  zone_reconstruction::reconstruireZone(*zone, INVALIDE_ALL, false, MR_ALL, nullptr, true, false, nullptr);
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Be careful, can not create mesh seam (Err code: MSE_Z Z7_A)"});
  // The failed mesh seam must not stop the rebuild: the zone's ordinary seam is still rebuilt from
  // its constraints.
  EXPECT_EQ(c->nbSelonContraintes, 1);
}

// The layer here hangs from a branch, not from the zone being rebuilt, so both modes give the same
// result. The next test puts the layer directly on the rebuilt zone, where the mode makes a
// difference.
TEST(ReconstruireZone, CurrentLayerModeRebuildsTheBranchesButNotTheLayers) {
  for (t_mode_reconstruction mode : {MR_CURRENTLAYER, MR_ALL}) {
    PlanCarre p;
    p.racine->f_identificateurZone = "Z1";
    // The cut creates branches A and B, so it must come before anything is added to them.
    zone_reconstruction::Couper_Zone(*p.racine, CoutureMilieux(p.racine), 0, true);
    CoutureComptage* dansA = AjouterComptage(*p.racine->branche_a());
    // A layer of branch B (not a top-level layer of the plan) with its own outline.
    t_arbre_zones* B = p.racine->branche_b();
    // The triangle lies around (5, 5), well outside the 2 x 2 square. If the layer later has the
    // outline of branch B, it can only have received it from the rebuild.
    auto layer = std::make_unique<t_arbre_zones>(Poly({{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 5, 0}}),
                                                 Indices({0, 1, 2, 3}),
                                                 Poly({{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 5, 0}}), p.plan, nullptr,
                                                 nullptr);
    // The constructor was given no parent, so the link to branch B is made by hand before B takes
    // the layer.
    layer->f_LayerReference = B;
    t_arbre_zones* L = layer.get();
    B->Layers()->ajouter(std::move(layer));
    CoutureComptage* dansLayer = AjouterComptage(*L);
    // Set after the cut and before the rebuild, because the layer's split marks and its flat
    // outline depend on this flag of its parent.
    B->f_ZoneRefendue = true;

    zone_reconstruction::reconstruireZone(*p.racine, INVALIDE_ALL, false, mode, nullptr, true, false, nullptr);
    // Branches are rebuilt through the cut (their own layers always follow).
    EXPECT_EQ(dansA->nbSelonContraintes, 1);
    // Expected in both modes, including the one limited to the current layer.
    EXPECT_EQ(dansLayer->nbSelonContraintes, 1);
    // A split zone's layers take its flat outline.
    EXPECT_EQ(L->contour_Non_Flat_zone()->polygone()->Items(), B->contour()->polygone()->Items());
    EXPECT_TRUE(L->ParentZoneRefendue());
    EXPECT_EQ(L->RefParentZoneRefendue(), B);
  }
}

// With the layer directly on the rebuilt zone, the current-layer mode must leave its seams,
// outline and split marks alone, while the full mode updates all three.
TEST(ReconstruireZone, LayersTakeTheOutlineAndSplitMarksOnlyWithAllLayers) {
  for (t_mode_reconstruction mode : {MR_CURRENTLAYER, MR_ALL}) {
    PlanCarre p;
    // A raw pointer, because the root's f_branche_a takes ownership below and the test still needs
    // to reach the branch.
    auto* branche = new t_arbre_zones(Poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}}), Indices({0, 1, 2, 3}),
                                      Poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}}), p.plan, nullptr, nullptr);
    // A nested zone: a branch of the root holding a layer.
    p.racine->f_branche_a.reset(branche);
    branche->f_ZoneRefendue = true;
    t_arbre_zones* L = AjouterLayer(*branche);
    CoutureComptage* dansLayer = AjouterComptage(*L);
    // A copy of the points, not a reference, so that it still holds the old outline if the rebuild
    // replaces the polygon.
    const std::vector<t_vect3> avant = L->contour_Non_Flat_zone()->polygone()->Items();
    zone_reconstruction::reconstruireZone(*branche, INVALIDE_ALL, false, mode, nullptr, true, false, nullptr);
    if (mode == MR_CURRENTLAYER) {
      EXPECT_EQ(dansLayer->nbSelonContraintes, 0);
      EXPECT_EQ(L->contour_Non_Flat_zone()->polygone()->Items(), avant);
      EXPECT_FALSE(L->ParentZoneRefendue());
    } else {
      EXPECT_EQ(dansLayer->nbSelonContraintes, 1);
      EXPECT_EQ(L->contour_Non_Flat_zone()->polygone()->Items(), branche->contour()->polygone()->Items());
      EXPECT_TRUE(L->ParentZoneRefendue());
      EXPECT_EQ(L->RefParentZoneRefendue(), branche);
    }
  }
}

// The plan is built without a sail. The outline is passed as modified, which would normally re-fit
// the seam, yet neither counter may move.
TEST(ReconstruireZone, AZoneWithoutASailKeepsItsSeams) {
  t_plan_de_coupe plan(nullptr, 0);
  auto zone = arbre_zones_fixture::ZoneCarree(&plan);
  CoutureComptage* c = AjouterComptage(*zone);
  zone_reconstruction::reconstruireZone(*zone, INVALIDE_ALL, true, MR_ALL, nullptr, true, false, nullptr);
  EXPECT_EQ(c->nbReconstruire + c->nbSelonContraintes, 0);
}

// ---- Outline of a top-level layer

TEST(ReinitialiserContourLayer, ATopLevelLayerTakesThePlanVariantItsOptionsChoose) {
  // A real sail is needed here, because the expected outlines are read from the plan built on it.
  testsupport::VoileMouleTest sail(testsupport::FlatSailDesign());
  t_plan_de_coupe plan(sail.voile.get(), 0);
  t_arbre_zones* racine = plan.arbre_zones();
  ASSERT_NE(racine, nullptr);
  t_arbre_zones* top = AjouterLayer(*racine);
  // A layer of a layer, used at the end to show that the reset does nothing below the top level.
  t_arbre_zones* imbrique = AjouterLayer(*top);
  const std::vector<t_vect3> racineAvant = racine->contour_Non_Flat_zone()->polygone()->Items();
  const std::vector<t_vect3> imbriqueAvant = imbrique->contour_Non_Flat_zone()->polygone()->Items();
  struct Cas {
    bool negatifs, manchon;
  };
  // The cases run one after another on the same layer, so each call must also replace the outline
  // left by the previous one. For example, the second case has to undo the batten negatives chosen
  // by the first.
  for (const Cas& cas : {Cas{true, false}, Cas{false, false}, Cas{false, true}}) {
    top->f_reglages.f_useOutlineWithNegatives = cas.negatifs;
    top->f_reglages.f_useOutlineWithMastSleeve = cas.manchon;
    zone_reconstruction::ReinitialiserContourLayer(*top);
    // The mast sleeve option is looked at first, then the negatives; with neither set, the plain
    // outline is expected.
    const t_polygone_3d* attendu = cas.manchon    ? plan.PolygoneContourAvecFourreauSansNegatifLatte()
                                   : cas.negatifs ? plan.PolygoneContourAvecNegatifLatte()
                                                  : plan.PolygoneContourSansNegatifLatte();
    // Chosen by the same conditions as the polygon, since corner indices have meaning only for the
    // outline they were computed on.
    const t_liste_indice* indices = cas.manchon    ? plan.IndicesCoinsContourAvecFourreauSansNegatifLatte()
                                    : cas.negatifs ? plan.IndicesCoinsContourAvecNegatifLatte()
                                                   : plan.IndicesCoinsContourSansNegatifLatte();
    ASSERT_NE(attendu, nullptr);
    const t_contour_zone& C = *top->contour_Non_Flat_zone();
    EXPECT_EQ(C.polygone()->Items(), attendu->Items());
    EXPECT_EQ(C.indices_coins()->Items(), indices->Items());
    // The corner lists with overlap must match the plain ones after a reset, both as indices and
    // as points.
    EXPECT_EQ(C.indices_coinsAvecRecou()->Items(), indices->Items());
    EXPECT_EQ(C.coinsAvecRecou()->Items(), C.coins()->Items());
    // Without the sleeve the layer keeps the root's corners. The sleeve outline is exempt from
    // this comparison.
    if (!cas.manchon) { EXPECT_EQ(C.coins()->Items(), racine->contour_Non_Flat_zone()->coins()->Items()); }
  }
  // Neither the root nor the nested layer is a top-level layer, so both calls must leave the
  // outlines saved above unchanged.
  zone_reconstruction::ReinitialiserContourLayer(*racine);
  zone_reconstruction::ReinitialiserContourLayer(*imbrique);
  EXPECT_EQ(racine->contour_Non_Flat_zone()->polygone()->Items(), racineAvant);
  EXPECT_EQ(imbrique->contour_Non_Flat_zone()->polygone()->Items(), imbriqueAvant);
}

// ---- High-precision geodesic seams

std::unique_ptr<t_couture_Geo> Geodesique(t_arbre_zones* p_zone) {
  // A hand-made intersection result: the seam runs at height 1 from (0, 1) on edge 3 to (2, 1) on
  // edge 1, and inter_Ok marks it as found.
  t_res_idpoly res;
  res.point = {t_vect2{0, 1}, t_vect2{2, 1}};
  res.indice = {3, 1};
  res.inter_Ok = true;
  return std::make_unique<t_couture_Geo>(p_zone, res, 0, DispoContraintesParDefaut(), false, false, false, 0);
}

// The root is cut by a counting seam, which is not geodesic, so the walk meets a zone seam that
// cannot take the setting and must still go on to both branches and the layer.
TEST(CouturesHautePrecision, ReachesEveryGeodesicSeamBelowButLeavesAPlainZoneSeam) {
  PlanCarre p;
  zone_reconstruction::Couper_Zone(*p.racine, CoutureMilieux(p.racine), 0, true);
  std::vector<t_couture_Geo*> geos;
  // The list covers the places the walk has to reach: the root, its two branches and a layer,
  // which is added while the list is built.
  for (t_arbre_zones* z : {p.racine, p.racine->branche_a(), p.racine->branche_b(), AjouterLayer(*p.racine)}) {
    auto g = Geodesique(z);
    geos.push_back(g.get());
    z->ajouter_couture(std::move(g));
  }
  // Fills the cached projection first. Otherwise the check that the switch invalidates it could
  // pass simply because it had never been computed.
  p.racine->contour_Non_Flat_zone()->polygone_projete();
  zone_reconstruction::SetCouturesHautePrecision(*p.racine, true);
  for (t_couture_Geo* g : geos) EXPECT_TRUE(g->CoutureHautePrecision());
  EXPECT_TRUE(p.racine->CouturesHautePrecision());
  EXPECT_TRUE(p.racine->branche_b()->CouturesHautePrecision());
  EXPECT_FALSE(p.racine->contour_Non_Flat_zone()->f_polygone_projete_ok);
  // Switching back must reach the same seams, so the setting is not one-way.
  zone_reconstruction::SetCouturesHautePrecision(*p.racine, false);
  for (t_couture_Geo* g : geos) EXPECT_FALSE(g->CoutureHautePrecision());
}

TEST(CouturesHautePrecision, AGeodesicZoneSeamTakesTheSetting) {
  PlanCarre p;
  auto g = Geodesique(p.racine);
  t_couture_Geo* vue = g.get();
  // Placed directly as the zone seam, without a cut, so the zone has no branches and the setting
  // can only arrive through the zone seam itself.
  p.racine->f_couture_fille = std::move(g);
  zone_reconstruction::SetCouturesHautePrecision(*p.racine, true);
  EXPECT_TRUE(vue->CoutureHautePrecision());
}

}  // namespace zones_reconstruire_test
