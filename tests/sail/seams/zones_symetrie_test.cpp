// Symmetric zones: the flag and its rule, the mirror reproduction of a branch from its
// sibling on the flat sail, and the constraint reset of every seam of a tree.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/seams/zone_symetrie.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace zones_symetrie_test {

using arbre_zones_fixture::AjouterLayer;
using arbre_zones_fixture::Couper;
using arbre_zones_fixture::Couture;
using arbre_zones_fixture::PlanCarre;

// ---- The flag

TEST(ZoneSymetrique, MarkingUnderASymmetricGrandparentIsRefusedWithoutInvalidation) {
  // The zones form a chain: the root, its branch A, that zone's branch A, and the grandchild under
  // it. Marking is refused when a zone above is already symmetric, whether it is the parent or the
  // grandparent.
  PlanCarre p;
  Couper(*p.racine);
  t_arbre_zones* A = p.racine->branche_a();
  Couper(*A);
  Couper(*A->branche_a());
  // The flag is written straight to the field, so the setter's own rule and its clearing of the
  // branches play no part in the setup.
  A->f_IsZoneSymmetric = true;
  t_arbre_zones* petitFils = A->branche_a()->branche_a();
  // The cache flag serves as a witness. An accepted change would clear it, so finding it still
  // true shows that the refusal came before any invalidation.
  petitFils->f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok = true;
  zone_symetrie::SetIsZoneSymmetric(*petitFils, true);
  EXPECT_FALSE(petitFils->IsZoneSymmetric());
  EXPECT_TRUE(petitFils->f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok);
  // Directly under the symmetric zone too.
  zone_symetrie::SetIsZoneSymmetric(*A->branche_a(), true);
  EXPECT_FALSE(A->branche_a()->IsZoneSymmetric());
}

// Marking a zone takes the flag off its branches, since a symmetric zone may not hold another one
// below it. Layers are outside this rule and keep their flag.
TEST(ZoneSymetrique, MarkingClearsTheBranchesBelowButNotTheLayers) {
  PlanCarre p;
  Couper(*p.racine);
  t_arbre_zones* A = p.racine->branche_a();
  Couper(*A);
  t_arbre_zones* layer = AjouterLayer(*A);
  layer->f_IsZoneSymmetric = true;
  for (t_arbre_zones* b : {A->branche_a(), A->branche_b()}) {
    b->f_IsZoneSymmetric = true;
    // The caches are marked valid beforehand so that their loss can be seen: a branch whose flag
    // is taken off must also have its display rebuilt.
    b->f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok = true;
  }
  zone_symetrie::SetIsZoneSymmetric(*A, true);
  EXPECT_TRUE(A->IsZoneSymmetric());
  for (t_arbre_zones* b : {A->branche_a(), A->branche_b()}) {
    EXPECT_FALSE(b->IsZoneSymmetric());
    EXPECT_FALSE(b->f_cacheAffichage.f_elt3d_complexe_panneaux_finaux_ok);
  }
  EXPECT_TRUE(layer->IsZoneSymmetric());
}

// Each case lacks one thing the rebuild needs: a parent, a place in the plan's tree, a zone seam
// to mirror across, or the symmetric mark. The answer is null in each case.
TEST(ZoneSymetrique, ZonesThatCannotBeRebuilt) {
  // A symmetric root has no parent.
  PlanCarre p;
  p.racine->f_IsZoneSymmetric = true;
  EXPECT_EQ(zone_symetrie::RebuildZoneSymmetric(*p.racine, false, nullptr), nullptr);
  EXPECT_EQ(zone_symetrie::RebuildZoneSymmetricRecurse(*p.racine, false, nullptr), nullptr);
  // A zone outside the plan's tree: no parent found.
  auto seule = p.Zone();
  seule->f_IsZoneSymmetric = true;
  EXPECT_EQ(zone_symetrie::RebuildZoneSymmetric(*seule, false, nullptr), nullptr);
  // A parent without zone seam.
  PlanCarre q;
  Couper(*q.racine);
  // The branches stay in place and just the seam goes, so the parent is found but gives no line to
  // mirror across.
  q.racine->f_couture_fille.reset();
  q.racine->branche_a()->f_IsZoneSymmetric = true;
  EXPECT_EQ(zone_symetrie::RebuildZoneSymmetric(*q.racine->branche_a(), false, nullptr), nullptr);
  // An unmarked zone.
  PlanCarre r;
  Couper(*r.racine);
  EXPECT_EQ(zone_symetrie::RebuildZoneSymmetric(*r.racine->branche_a(), false, nullptr), nullptr);
}

// ---- Reproduction on the flat sail (tack (0, 0), clew (-5, 0), peak (-5, 12), head (-4.5, 12))

testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// The luff is the straight line from the tack to the head, so x follows from the height: at y = 6,
// x = -2.25. Nothing limits y, and a value outside 0 to 12 gives a point on the extended line.
t_vect3 Guindant(float y) { return {-4.5f * y / 12, y, 0}; }
t_vect3 Chute(float y) { return {-5, y, 0}; }

// A plan on the flat sail, with helpers that cut it and add seams at given heights. The sail is
// declared before the plan that is built on it, and the root pointer is a view into that plan.
struct VoilePlate {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* racine = nullptr;
  VoilePlate() : sail(testsupport::FlatSailDesign(), {}, Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    racine = plan->f_arbre_zones.get();
    t_contour_zone& C = *racine->contour();
    auto coins = std::make_unique<t_polygone_3d>();
    // The sail is built with an empty corner list, so the corners are read back from the outline
    // at its corner indices. The outline is invalidated last, so that whatever was derived from
    // the former corners is computed again.
    for (int32_t i : C.indices_coins()->Items()) coins->ajouter(C.polygone()->get_element(i));
    C.Set_coins(std::move(coins));
    C.invaliderContourZone();
  }
  // A seam of p_zone across it on the line from p_a towards p_b.
  static std::unique_ptr<t_couture> Ligne(t_arbre_zones& p_zone, const t_vect3& p_a, const t_vect3& p_b) {
    t_contour_zone& C = *p_zone.contour();
    // The two points fix a line in the reference plane, not the ends of the seam: CreerCouture
    // places the ends where this line crosses the zone. The seam is returned without being added,
    // and callers check it for null.
    const t_vect2 a = C.Projeter_Point3d_Sur_PlanRef(p_a), b = C.Projeter_Point3d_Sur_PlanRef(p_b);
    return zone_coutures::CreerCouture(p_zone, 0.01f, cubik, a, {b[0] - a[0], b[1] - a[1]}, nullptr, false, false, 0,
                                       false);
  }
  // Cuts p_zone at height y; the lower branch first.
  static std::pair<t_arbre_zones*, t_arbre_zones*> CouperA(t_arbre_zones& p_zone, float y) {
    auto c = Ligne(p_zone, Guindant(y), Chute(y));
    // A non-fatal check is used because the fatal gtest macros need a function that returns void.
    EXPECT_NE(c, nullptr);
    zone_reconstruction::Couper_Zone(p_zone, std::move(c), 0.01f, true);
    t_arbre_zones* A = p_zone.branche_a();
    t_arbre_zones* B = p_zone.branche_b();
    // Which branch lies below is not assumed but read from the corners. After a cut at 6, the
    // lower part spans 0 to 6 and its barycentre is under 6, while that of the upper part is
    // above.
    const bool aEnBas = A->contour_Non_Flat_zone()->Barycentre_coins()[1] < y;
    return aEnBas ? std::pair{A, B} : std::pair{B, A};
  }
  static void AjouterHorizontale(t_arbre_zones& p_zone, float y) {
    auto c = Ligne(p_zone, Guindant(y), Chute(y));
    ASSERT_NE(c, nullptr);
    t_couture* vue = c.get();
    p_zone.ajouter_couture(std::move(c));
    // The seam is rebuilt on the zone's outline once the zone owns it; the pointer was taken
    // before the move for this purpose.
    vue->reconstruireCouture(p_zone.contour());
  }
};

// Returns the heights in the order of the zone's seam list, so callers can check the order as
// well. It also checks that each seam is level, as one height could not describe a slanted seam.
std::vector<float> HauteursCoutures(t_arbre_zones& p_zone) {
  std::vector<float> h;
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) {
    t_couture& c = *p_zone.get_couture(i);
    EXPECT_NEAR(couture_ops::PDebut(c)[1], couture_ops::PFin(c)[1], 1e-4) << i;
    h.push_back(couture_ops::PDebut(c)[1]);
  }
  return h;
}

// The mirror plane is the zone seam at height 6, so a height y becomes 12 - y: the seams at 2 and
// 4 land at 10 and 8. They keep their index, which leaves the copied list running from top to
// bottom.
TEST(ReproductionSymetrique, FinalBranchSeamsAndPanelInfosAreMirroredAcrossTheZoneSeam) {
  VoilePlate v;
  auto [bas, haut] = VoilePlate::CouperA(*v.racine, 6);
  VoilePlate::AjouterHorizontale(*bas, 2);
  VoilePlate::AjouterHorizontale(*bas, 4);
  ASSERT_EQ(bas->liste_infosPanneaux()->Count(), 3);
  // Two seams make three panels, and panel 1 lies between them. It is also panel 1 in the mirrored
  // branch, between heights 10 and 8, so the same index can be compared on both sides.
  bas->liste_infosPanneaux()->get_InfoPanneau(1)->f_RotatePanel = 0.3f;
  bas->liste_infosPanneaux()->get_InfoPanneau(1)->f_offsetAngleDroitFil = 0.2f;
  bas->f_reglages.f_adjustSeamEnd = true;
  zone_symetrie::SetIsZoneSymmetric(*haut, true);
  ASSERT_TRUE(haut->IsZoneSymmetric());

  EXPECT_EQ(zone_symetrie::RebuildZoneSymmetricRecurse(*v.racine, false, nullptr), haut);
  ASSERT_EQ(haut->NbCoutures(), 2);
  const std::vector<float> h = HauteursCoutures(*haut);
  EXPECT_NEAR(h[0], 10, 1e-4);
  EXPECT_NEAR(h[1], 8, 1e-4);
  for (int32_t i = 0; i < 2; ++i) {
    // Both ends on the outline: the luff and the leech at that height.
    t_couture& c = *haut->get_couture(i);
    const float y = h[i];
    const t_vect3 a = couture_ops::PDebut(c), b = couture_ops::PFin(c);
    const float xMin = std::min(a[0], b[0]), xMax = std::max(a[0], b[0]);
    // Mirroring the ends alone would not do, because the luff slants: the end at height 2 has x =
    // -0.75, but at height 10 the luff is at -3.75. The copied seam has to be cut again by its own
    // zone's outline.
    EXPECT_NEAR(xMin, -5, 1e-4);
    EXPECT_NEAR(xMax, Guindant(y)[0], 1e-4);
    // A mirror swaps left and right, so the overlap moves to the other side of the seam.
    EXPECT_EQ(c.f_recouADroite, !bas->get_couture(i)->f_recouADroite);
    EXPECT_EQ(c.f_parent, haut);
  }
  // Angles change sign for the same reason, while the plain setting checked below is copied as it
  // is.
  EXPECT_FLOAT_EQ(haut->liste_infosPanneaux()->get_InfoPanneau(1)->f_RotatePanel, -0.3f);
  EXPECT_FLOAT_EQ(haut->liste_infosPanneaux()->get_InfoPanneau(1)->f_offsetAngleDroitFil, -0.2f);
  EXPECT_TRUE(haut->f_reglages.f_adjustSeamEnd);
  EXPECT_EQ(haut->RefZoneSymmetricReference(), bas);
  // The source keeps its seams.
  EXPECT_EQ(bas->NbCoutures(), 2);
}

// The lower branch is cut at 2, with one seam at 1 below the cut and two at 3 and 5 above it.
// Across height 6 the cut becomes 10 and the seams become 11, 9 and 7.
TEST(ReproductionSymetrique, ASplitOppositeBranchIsCutMirroredWithItsBranchesSwapped) {
  VoilePlate v;
  auto [bas, haut] = VoilePlate::CouperA(*v.racine, 6);
  auto [basBas, basHaut] = VoilePlate::CouperA(*bas, 2);
  VoilePlate::AjouterHorizontale(*basBas, 1);
  VoilePlate::AjouterHorizontale(*basHaut, 3);
  VoilePlate::AjouterHorizontale(*basHaut, 5);
  zone_symetrie::SetIsZoneSymmetric(*haut, true);
  ASSERT_EQ(zone_symetrie::RebuildZoneSymmetricRecurse(*v.racine, false, nullptr), haut);

  ASSERT_NE(haut->couture_fille(), nullptr);
  EXPECT_NEAR(couture_ops::PDebut(*haut->couture_fille())[1], 10, 1e-4);
  EXPECT_NEAR(couture_ops::PFin(*haut->couture_fille())[1], 10, 1e-4);
  ASSERT_NE(haut->branche_a(), nullptr);
  // Branch A from the opposite's branch B and branch B from its branch A.
  EXPECT_EQ(haut->branche_a()->RefZoneSymmetricReference(), bas->branche_b());
  EXPECT_EQ(haut->branche_b()->RefZoneSymmetricReference(), bas->branche_a());
  // Two things decide where a mirrored part ends up: which branch of the source was the upper one,
  // and the swap of A and B. If the upper part is branch B, its mirror is branch A of the other
  // zone.
  t_arbre_zones* miroirBasHaut = bas->branche_b() == basHaut ? haut->branche_a() : haut->branche_b();
  t_arbre_zones* miroirBasBas = bas->branche_b() == basHaut ? haut->branche_b() : haut->branche_a();
  std::vector<float> h = HauteursCoutures(*miroirBasHaut);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_NEAR(h[0], 9, 1e-4);
  EXPECT_NEAR(h[1], 7, 1e-4);
  h = HauteursCoutures(*miroirBasBas);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_NEAR(h[0], 11, 1e-4);
}

TEST(ReproductionSymetrique, MeshControlSeamMissingTheZoneOnceMirroredIsNotCopied) {
  VoilePlate v;
  auto [bas, haut] = VoilePlate::CouperA(*v.racine, 6);
  // The opposite's mesh-control seam low in the sail, mirrored above the head.
  auto mailleur = VoilePlate::Ligne(*v.racine, Guindant(0.5f), Chute(0.5f));
  ASSERT_NE(mailleur, nullptr);
  // The seam was created on the root, so its parent is set by hand to the zone that is about to
  // hold it.
  mailleur->f_parent = bas;
  zone_delimitation::Set_couture_mailleur(*bas, std::move(mailleur));
  // Mirrored across the plane y = 20 it lies at height 39.5, above the sail.
  t_couture* avant = haut->couture_mailleur();
  zone_symetrie::ReproduireSymetriquement(*haut, *bas, {0, 20, 0}, {0, 1, 0});
  EXPECT_EQ(haut->couture_mailleur(), avant);
  // A mesh-control seam that still crosses once mirrored is copied.
  auto croise = VoilePlate::Ligne(*v.racine, Guindant(4), Chute(4));
  croise->f_parent = bas;
  zone_delimitation::Set_couture_mailleur(*bas, std::move(croise));
  // Here the plane passes through the zone seam, so height 4 becomes 8, inside the upper branch
  // that spans 6 to 12.
  zone_symetrie::ReproduireSymetriquement(*haut, *bas, Guindant(6), {0, 1, 0});
  ASSERT_NE(haut->couture_mailleur(), nullptr);
  EXPECT_NE(haut->couture_mailleur(), avant);
  EXPECT_NEAR(couture_ops::PDebut(*haut->couture_mailleur())[1], 8, 1e-4);
}

TEST(ReproductionSymetrique, MirroredInternalPatchSeamsAreReversed) {
  VoilePlate v;
  auto [bas, haut] = VoilePlate::CouperA(*v.racine, 6);
  auto patch = VoilePlate::Ligne(*bas, Guindant(3), Chute(3));
  ASSERT_NE(patch, nullptr);
  patch->SetType_Couture_Patch_Interne(1);
  t_couture* source = patch.get();
  bas->ajouter_couture_patchInterne(std::move(patch));
  // The patch seam must be in place on its zone's outline before it is mirrored, since its ends
  // are the source of the copy and are read again below.
  source->reconstruireCouture(bas->contour());
  zone_symetrie::ReproduireSymetriquement(*haut, *bas, Guindant(6), {0, 1, 0});
  ASSERT_EQ(haut->NbPatchesInternes(), 1);
  t_couture& miroir = *haut->get_PatchInterne(0);
  EXPECT_EQ(miroir.Type_Couture_Patch_Interne(), 1);
  EXPECT_NEAR(couture_ops::PDebut(miroir)[1], 9, 1e-4);
  // The source runs luff to leech (x falling); reversed, its mirror runs back.
  const float sens = couture_ops::PFin(*source)[0] - couture_ops::PDebut(*source)[0];
  const float sensMiroir = couture_ops::PFin(miroir)[0] - couture_ops::PDebut(miroir)[0];
  EXPECT_LT(sens * sensMiroir, 0);
}

// ---- Constraint reset

TEST(ResetDispoContraintes, EverySeamButInternalPatchesRecursingWhenAsked) {
  // Each pass builds a fresh plan because the reset changes the seams for good.
  for (bool recurse : {false, true}) {
    PlanCarre p;
    t_arbre_zones& R = *p.racine;
    zone_delimitation::Set_couture_mailleur(R, Couture());
    R.ajouter_couture(Couture());
    R.ajouter_courbeStringSail(Couture());
    R.ajouter_couture_patchInterne(Couture());
    Couper(R);
    R.branche_a()->ajouter_couture(Couture());
    t_arbre_zones* layer = AjouterLayer(R);
    layer->ajouter_couture(Couture());
    t_dispoContraintes d;
    // One text differs from the default constraints, so a seam that equals this value must have
    // received it from the reset.
    d.VariablePosP1 = "h";
    zone_symetrie::ResetDispoContraintesAllSeamsSansReconstruire(R, recurse, d, false);
    EXPECT_EQ(R.couture_mailleur()->f_dispoContraintes, d);
    EXPECT_EQ(R.get_couture(0)->f_dispoContraintes, d);
    EXPECT_EQ(R.get_courbeStringSail(0)->f_dispoContraintes, d);
    EXPECT_EQ(R.couture_fille()->f_dispoContraintes, d);
    // Internal patch seams keep their own constraints whether or not the reset recurses.
    EXPECT_NE(R.get_PatchInterne(0)->f_dispoContraintes, d);
    // The comparison is set against the recursion flag: the seams of the branch and the layer take
    // the new value in the second pass and must keep the old one in the first.
    EXPECT_EQ(R.branche_a()->get_couture(0)->f_dispoContraintes == d, recurse);
    EXPECT_EQ(layer->get_couture(0)->f_dispoContraintes == d, recurse);
  }
}

// ---- The zone seam constructor used by the mirroring

TEST(CreerCoutureZone, MirroredReferenceFlipsTheOverlapSideAndEndsOnTheCrossings) {
  // The seam is created at height 8 from a reference at height 3. The overlap side comes from the
  // reference, while the ends come from the requested line.
  VoilePlate v;
  t_arbre_zones& R = *v.racine;
  auto reference = VoilePlate::Ligne(R, Guindant(3), Chute(3));
  ASSERT_NE(reference, nullptr);
  reference->f_recouADroite = true;
  reference->f_recouvrement = 0.02f;
  t_contour_zone& C = *R.contour();
  const t_vect2 a = C.Projeter_Point3d_Sur_PlanRef(Guindant(8)), b = C.Projeter_Point3d_Sur_PlanRef(Chute(8));
  const t_vect2 d{b[0] - a[0], b[1] - a[1]};
  auto c = zone_coutures::CreerCouture(R, 0.02f, polyline, a, d, reference.get(), false, true, 0, false);
  ASSERT_NE(c, nullptr);
  t_res_idpoly res;
  // The same line is intersected with the outline here, to get the expected ends apart from the
  // seam under test. Crossing 0 gives the start and its outline index, crossing 1 the end.
  IntersectionDroitePolyOrientee(*C.polygone_projete(), a, d, res);
  ASSERT_TRUE(res.inter_Ok);
  EXPECT_FALSE(c->f_recouADroite);
  EXPECT_EQ(c->f_ip1, res.indice[0]);
  EXPECT_EQ(c->f_ip2, res.indice[1]);
  const t_vect2 p1 = c->f_courbe->get_point_controle(kIdPointDebut);
  const t_vect2 p2 = c->f_courbe->get_point_controle(kIdPointFin);
  EXPECT_NEAR(p1[0], res.point[0][0], 1e-5);
  EXPECT_NEAR(p1[1], res.point[0][1], 1e-5);
  EXPECT_NEAR(p2[0], res.point[1][0], 1e-5);
  EXPECT_NEAR(p2[1], res.point[1][1], 1e-5);
  EXPECT_EQ(c->f_parent, &R);
  // Without the mirror flag the side is kept.
  auto droite = zone_coutures::CreerCouture(R, 0.02f, polyline, a, d, reference.get(), false, false, 0, false);
  ASSERT_NE(droite, nullptr);
  EXPECT_TRUE(droite->f_recouADroite);
}

// With the adapted orientation asked for, the given point and direction are set aside: the new
// seam takes the direction of the last seam and passes through the barycentre of the last panel.
TEST(CreerCoutureZone, AdaptedOrientationRunsParallelToTheLastSeamThroughTheLastPanel) {
  VoilePlate v;
  t_arbre_zones& R = *v.racine;
  VoilePlate::AjouterHorizontale(R, 3);
  ASSERT_EQ(zone_delimitation::NbPanneaux(R), 2);
  // One seam makes two panels, so index 1 is the last panel, the one beyond the seam at height 3.
  const t_vect2 centre = zone_contours_panneaux::get_contour_interne(R, 1).GetBaryCentre();
  t_contour_zone& C = *R.contour();
  // Asked along the luff direction, from a point of the first panel.
  const t_vect2 a = C.Projeter_Point3d_Sur_PlanRef({-2, 1, 0});
  auto c = zone_coutures::CreerCouture(R, 0, cubik, a, {0, 1}, nullptr, true, false, 0, false);
  ASSERT_NE(c, nullptr);
  const t_vect2 p1 = c->f_courbe->get_point_controle(kIdPointDebut);
  const t_vect2 p2 = c->f_courbe->get_point_controle(kIdPointFin);
  const t_polygone_2d& derniere = R.get_couture(0)->polygone2d_projection();
  const t_vect2 q1 = derniere.get_element(0), q2 = derniere.get_element(derniere.Count() - 1);
  const double ux = p2[0] - p1[0], uy = p2[1] - p1[1], vx = q2[0] - q1[0], vy = q2[1] - q1[1];
  // The cross product divided by both lengths is the sine of the angle between the seams. It is
  // zero for parallel lines whichever way each one runs.
  EXPECT_NEAR((ux * vy - uy * vx) / (std::hypot(ux, uy) * std::hypot(vx, vy)), 0, 1e-5);
  // The barycentre lies on the new seam's line.
  const double wx = centre[0] - p1[0], wy = centre[1] - p1[1];
  // Divided by one length, the cross product is the distance from the barycentre to the line of
  // the new seam, so the tolerance is a length here and not an angle.
  EXPECT_NEAR((ux * wy - uy * wx) / std::hypot(ux, uy), 0, 1e-4);
}

}  // namespace zones_symetrie_test
