// Outline modifications on the zone tree: which plans have them, the nodes battens add,
// and the modified outline of an inactive or missing modification.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "arbre_zones_fixture.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/zone_modifs_contour.h"

namespace modif_contour_arbre_test {

using arbre_zones_fixture::Couture;
using arbre_zones_fixture::PlanCarre;

// A seam across the square from (1, 0) on the foot to (1, 2) on the top.
std::unique_ptr<t_couture> Traversante(t_TypeCouture p_type, bool p_sansModif) {
  auto c = Couture(p_type);
  c->f_LatteSansModifContour = p_sansModif;
  // Outline indices of the two ends, 0 for the foot and 2 for the top; they must agree with the
  // end points of the curve below.
  c->f_ip1 = 0;
  c->f_ip2 = 2;
  c->f_courbe = std::make_unique<t_courbe_cubik>(t_vect3{1, 0, 0}, t_vect3{1, 2, 0}, t_vect3{0, 1, 0});
  return c;
}

// The parameter is the plan kind given to PlanCarre. Kind 1, the batten plan, is left out of the
// values because there the same seam does add modifications.
class PlanSansModif : public ::testing::TestWithParam<int32_t> {};

TEST_P(PlanSansModif, OutsideTheBattenPlanTheOutlineIsUnchangedWithNoArea) {
  PlanCarre p(GetParam());
  // This full batten does not ask to keep the outline, so the zero count below comes from the plan
  // kind alone.
  p.racine->ajouter_couture(Traversante(H_FullBatten, false));
  EXPECT_EQ(zone_modifs_contour::Get_NbModifsContour(*p.racine), 0);
  EXPECT_FALSE(zone_modifs_contour::IsAtLeastOneModifContourActive(*p.racine));
  // With nothing to modify the result is still a full polygon, equal to the plain outline point by
  // point, and not null.
  t_polygone_3d* m = zone_modifs_contour::Get_Polygone_Contour_modifie(*p.racine);
  const t_polygone_3d& o = *p.racine->contour()->polygone();
  ASSERT_EQ(m->Count(), o.Count());
  for (int32_t i = 0; i < o.Count(); ++i) EXPECT_EQ(m->get_element(i), o.get_element(i)) << i;
  EXPECT_EQ(zone_modifs_contour::SurfaceNegatifLattes(*p.racine), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Plans, PlanSansModif, ::testing::Values(0, 2, 3, 4));

TEST(ModifContourNoeuds, BattensCountTheirNodesUnlessTheyKeepTheOutline) {
  struct Cas {
    t_TypeCouture type;
    bool sansModif;
    int32_t nbModifs, nbNoeudsSeams;
  };
  // The bare square has 4 intervals between corners, and each seam node splits one of them: a full
  // batten gives 4 + 2 = 6, a slide 4 + 1 = 5. With the keep-outline flag set no node is added and
  // the count stays 4.
  for (const Cas& cas : {Cas{H_FullBatten, false, 6, 2}, Cas{H_FullBatten, true, 4, 0}, Cas{H_Slide, false, 5, 1},
                         Cas{H_Batten, true, 4, 0}}) {
    PlanCarre p(1);
    p.racine->ajouter_couture(Traversante(cas.type, cas.sansModif));
    EXPECT_EQ(zone_modifs_contour::Get_NbModifsContour(*p.racine), cas.nbModifs) << cas.type;
    t_liste_NoeudModifContour noeuds;
    // With these flags the list receives the seam nodes without the corners, so its count is the
    // number of nodes the seam adds.
    zone_modifs_contour::RemplirNoeudsModifContour(*p.racine, noeuds, true, true, false);
    EXPECT_EQ(noeuds.Count(), cas.nbNoeudsSeams) << cas.type;
  }
}

TEST(ModifContourListe, BattensAddAndRemoveTheirIntervalsModifications) {
  struct Cas {
    t_TypeCouture type;
    bool sansModif;
    int32_t nbModifs;
  };
  for (const Cas& cas : {Cas{H_FullBatten, false, 6}, Cas{H_FullBatten, true, 4}, Cas{H_Slide, false, 5}}) {
    SCOPED_TRACE(int(cas.type));
    PlanCarre p(1);
    ASSERT_EQ(p.racine->f_donneesContour.f_coutures_modifs_contour->Count(), 4);
    zone_modifs_contour::get_modifContour(*p.racine, 3)->f_active =
        true;  // the last one is copied for appended intervals
    p.racine->ajouter_couture(Traversante(cas.type, cas.sansModif));
    // Adding the seam must itself grow the stored list. Its size has to match the computed count,
    // because modification j belongs to the interval between nodes j and j + 1.
    EXPECT_EQ(p.racine->f_donneesContour.f_coutures_modifs_contour->Count(), cas.nbModifs);
    EXPECT_EQ(zone_modifs_contour::Get_NbModifsContour(*p.racine), cas.nbModifs);
    p.racine->retirer_couture(0, true);
    EXPECT_EQ(p.racine->f_donneesContour.f_coutures_modifs_contour->Count(), 4);
    // Removing the seam also clears the cache flag, so the next request rebuilds the node list
    // without the removed seam's nodes.
    EXPECT_FALSE(p.racine->f_donneesContour.f_ListeNoeudPourModifContour_ok);
  }
  // Outside the batten plan nothing changes.
  PlanCarre coupe(0);
  const int32_t avant = coupe.racine->f_donneesContour.f_coutures_modifs_contour->Count();
  coupe.racine->ajouter_couture(Traversante(H_FullBatten, false));
  EXPECT_EQ(coupe.racine->f_donneesContour.f_coutures_modifs_contour->Count(), avant);
}

// A batten across the zone from the point at p_t along the first outline segment to the
// middle of the third, in the projected outline's frame.
std::unique_ptr<t_couture> TraversanteDepuis(t_arbre_zones& p_zone, float p_t) {
  const t_polygone_2d& S = *p_zone.contour()->polygone_projete();
  // Point at fraction t of outline segment i. The outline repeats its first point at the end, so i
  // + 1 is valid on the closing segment too.
  const auto mi = [&](int32_t i, float t) {
    const t_vect2 a = S.get_element(i), b = S.get_element(i + 1);
    return t_vect3{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), 0};
  };
  auto c = Traversante(H_Batten, false);
  // The curve is replaced, but the end indices 0 and 2 set by Traversante still hold, since the
  // new ends lie on segments 0 and 2.
  c->f_courbe = std::make_unique<t_courbe_cubik>(mi(0, p_t), mi(2, 0.5f), t_vect3{0, 0, 1});
  return c;
}

// Returns the first node of type 0, a seam node, in list order; corners have type 1. If there is
// none the test is marked as failed and a default node comes back, so the caller goes on running
// with it.
t_NoeudModifContour NoeudSeam(t_liste_NoeudModifContour& p_noeuds) {
  for (int32_t i = 0; i < p_noeuds.Count(); ++i)
    if (p_noeuds.get_NoeudMC(i).typeElemMC == 0) return p_noeuds.get_NoeudMC(i);
  ADD_FAILURE() << "no seam node";
  return {};
}

TEST(ModifContourNoeuds, AnOffsetBeforeTheStartWrapsToTheEnd) {
  PlanCarre p(1);
  const t_polygone_2d& S = *p.racine->contour()->polygone_projete();
  auto c = TraversanteDepuis(*p.racine, 0.25f);
  c->f_OffsetCoinModifContour[0] = -1.0f;  // more than the way back to the start
  p.racine->ajouter_couture(std::move(c));
  t_liste_NoeudModifContour noeuds;
  zone_modifs_contour::RemplirNoeudsModifContour(*p.racine, noeuds, true, false, false);
  const t_NoeudModifContour n = NoeudSeam(noeuds);
  // The last segment starts at the point before the repeated first one: in a closed outline of
  // five points, that is index 3.
  EXPECT_EQ(n.indicePointAv, S.Count() - 2);  // on the closing segment
  const t_vect2 a = S.get_element(S.Count() - 2), b = S.get_element(S.Count() - 1);
  // Cross product of a-to-node with a-to-b, which is zero when the node lies on the line through
  // the closing segment. Doubles keep the subtraction of close floats from hiding a small offset.
  const double croix = (double(n.Point2dMC[0]) - a[0]) * (b[1] - a[1]) - (double(n.Point2dMC[1]) - a[1]) * (b[0] - a[0]);
  EXPECT_NEAR(croix, 0, 1e-5);
  // Point b is the start of the outline, so this tells a node that wrapped past the start from one
  // merely stopped there.
  EXPECT_GT(std::hypot(n.Point2dMC[0] - b[0], n.Point2dMC[1] - b[1]), 0.1);
}

TEST(ModifContourNoeuds, SeamNodesNextToACornerSnapOntoIt) {
  struct Cas {
    float t;
    int32_t indiceCoin;
    bool colle;
  };
  // Two millionths of the segment away from either end the node is pulled onto the corner; at one
  // thousandth it stays where the batten meets the outline.
  for (const Cas& cas : {Cas{2e-6f, 0, true}, Cas{1 - 2e-6f, 1, true}, Cas{1e-3f, 0, false}}) {
    SCOPED_TRACE(cas.t);
    PlanCarre p(1);
    const t_polygone_2d& S = *p.racine->contour()->polygone_projete();
    p.racine->ajouter_couture(TraversanteDepuis(*p.racine, cas.t));
    t_liste_NoeudModifContour noeuds;
    zone_modifs_contour::RemplirNoeudsModifContour(*p.racine, noeuds, true, false, true);
    const t_NoeudModifContour n = NoeudSeam(noeuds);
    if (cas.colle) {
      EXPECT_EQ(n.Point2dMC, S.get_element(cas.indiceCoin));
      // Snapping changes the index as well as the point: at t = 1 - 2e-6 the batten starts on
      // segment 0, yet its node takes index 1, that of the corner it joined.
      EXPECT_EQ(n.indicePointAv, cas.indiceCoin);
    } else {
      EXPECT_NE(n.Point2dMC, S.get_element(cas.indiceCoin));
      EXPECT_EQ(n.indicePointAv, 0);
    }
  }
}

TEST(ModifContourNoeuds, CornersComeFirstAndSeamsSortAlongTheOutline) {
  PlanCarre p(1);
  p.racine->ajouter_couture(Traversante(H_FullBatten, false));
  t_liste_NoeudModifContour* noeuds = zone_modifs_contour::ListeNoeudPourModifContour(*p.racine);
  ASSERT_EQ(noeuds->Count(), 7);  // five corner entries and the batten's two ends
  // The order is a rule of the list: consecutive nodes bound one modification, so a node out of
  // place would pair the wrong ends.
  for (int32_t i = 1; i < noeuds->Count(); ++i)
    EXPECT_LE(noeuds->get_NoeudMC(i - 1).indicePointAv, noeuds->get_NoeudMC(i).indicePointAv);
  // Corner 0 and the start of the batten share outline index 0; on such a tie the corner goes
  // first, then the seam's end 0.
  EXPECT_EQ(noeuds->get_NoeudMC(0).typeElemMC, 1);
  EXPECT_EQ(noeuds->get_NoeudMC(1).typeElemMC, 0);
  EXPECT_EQ(noeuds->get_NoeudMC(1).indiceExtremiteElemMC, 0);
  EXPECT_GE(noeuds->get_NoeudMC(1).posRelativeSurSegContour, 0.0f);
  EXPECT_LE(noeuds->get_NoeudMC(1).posRelativeSurSegContour, 1.0f);
  // Adding a seam rebuilds the list; while the flag is set the cached list stays.
  p.racine->ajouter_couture(Traversante(H_Slide, false));
  EXPECT_EQ(zone_modifs_contour::ListeNoeudPourModifContour(*p.racine)->Count(), 8);
  // The returned pointer is the cached list itself, not a copy, so this removal shows in the next
  // call: 8 - 1 = 7. The full 8 nodes return only once the flag is cleared.
  zone_modifs_contour::ListeNoeudPourModifContour(*p.racine)->supprimer_Noeud(0);
  EXPECT_EQ(zone_modifs_contour::ListeNoeudPourModifContour(*p.racine)->Count(), 7);
  p.racine->f_donneesContour.f_ListeNoeudPourModifContour_ok = false;
  EXPECT_EQ(zone_modifs_contour::ListeNoeudPourModifContour(*p.racine)->Count(), 8);
}

TEST(ModifContourProjete, InactiveModificationsLeaveAClosedUnchangedOutline) {
  PlanCarre p(1);
  p.racine->ajouter_couture(Traversante(H_FullBatten, false));
  t_polygone_2d modifie;
  zone_modifs_contour::Get_Polygone_Contour_projete_modifie(*p.racine, modifie, nullptr);
  const t_polygone_2d& S = *p.racine->contour()->polygone_projete();
  // The batten's nodes divide the outline into intervals but add no points to it, so the two
  // counts agree.
  ASSERT_EQ(modifie.Count(), S.Count());
  EXPECT_EQ(modifie.get_element(modifie.Count() - 1), modifie.get_element(0));
  EXPECT_FALSE(zone_modifs_contour::IsAtLeastOneModifContourActive(*p.racine));
  EXPECT_EQ(zone_modifs_contour::Get_surface_modifs_contour(*p.racine), 0.0f);
}

// On the flat sail the geodesic between two outline points is their chord: on a straight
// edge the reference point of mode 1 is the source point of mode 0.
TEST(ModifContourModes, GeodesicReferenceMatchesTheOutlineOnStraightEdges) {
  zone_plate_fixture::ZonePlate z(1);
  const t_polygone_2d& S = z.R();
  int32_t i0 = -1;
  // Looks for three consecutive points almost in line and stops at the first such run.
  for (int32_t i = 0; i + 2 < S.Count() && i0 < 0; ++i) {
    const t_vect2 a = S.get_element(i), p = S.get_element(i + 1), b = S.get_element(i + 2);
    const double ab = std::hypot(b[0] - a[0], b[1] - a[1]);
    // Twice the area of the triangle a, p, b; divided by the chord length ab it gives the distance
    // of p from the chord. The test on ab comes first, so a near-zero chord is never divided by.
    const double aire = std::fabs((p[0] - a[0]) * (b[1] - a[1]) - (p[1] - a[1]) * (b[0] - a[0]));
    if (ab > 0.1 && aire / ab < 1e-6) i0 = i;
  }
  ASSERT_GE(i0, 0) << "no straight run on the flat sail outline";
  t_NoeudModifContour A, B;
  // Setting the shifted point equal to the plain one means the nodes carry no offset, so the chord
  // runs between the two outline points.
  A.Point2dMC = A.Point2dMCDecale = S.get_element(i0);
  B.Point2dMC = B.Point2dMCDecale = S.get_element(i0 + 2);
  const t_vect2 P = S.get_element(i0 + 1);
  t_modifContour m0(z.plan.get(), 0), m1(z.plan.get(), 0);
  m0.f_active = m1.f_active = true;
  // Between battens the outline point itself is the reference; between zone seams the reference is
  // taken on the geodesic from A to B.
  m0.f_modeModifContour = MODIF_CONTOUR_ENTRE_LATTES;
  m1.f_modeModifContour = MODIF_CONTOUR_ENTRE_COUTURES_ZONE;
  std::unique_ptr<t_polygone_2d> geo0, geo1;
  t_vect2 R0{}, M0{}, R1{}, M1{};
  zone_modifs_contour::GetElementsCalculContourProjeteModifie(*z.zone, P, A, B, m0, geo0, R0, M0);
  zone_modifs_contour::GetElementsCalculContourProjeteModifie(*z.zone, P, A, B, m1, geo1, R1, M1);
  // The mode between battens needs no geodesic, so the caller's pointer stays null.
  EXPECT_EQ(geo0, nullptr);
  ASSERT_NE(geo1, nullptr);  // the geodesic is cached for the caller
  EXPECT_GE(geo1->Count(), 2);
  EXPECT_EQ(R0, P);
  EXPECT_NEAR(R1[0], R0[0], 1e-4);
  EXPECT_NEAR(R1[1], R0[1], 1e-4);
  EXPECT_NEAR(M1[0], M0[0], 1e-4);
  EXPECT_NEAR(M1[1], M0[1], 1e-4);
  // The cached geodesic is used as given: a far-away one leaves the source point.
  auto loin = std::make_unique<t_polygone_2d>();
  loin->ajouter({1000, 1000});
  loin->ajouter({1001, 1000});
  t_vect2 R2{}, M2{};
  zone_modifs_contour::GetElementsCalculContourProjeteModifie(*z.zone, P, A, B, m1, loin, R2, M2);
  // The equality is exact: when the given geodesic yields no usable reference, P is returned
  // untouched rather than approximated.
  EXPECT_EQ(R2, P);
}

TEST(ModifContourValeur, IsTheSignedSurfaceDistanceAtTheDeepestPoint) {
  zone_plate_fixture::ZonePlate z(1);
  ASSERT_GE(z.zone->f_donneesContour.f_coutures_modifs_contour->Count(), 1);
  t_modifContour& m = *zone_modifs_contour::get_modifContour(*z.zone, 0);
  m.f_active = true;
  m.f_modeModifContour = MODIF_CONTOUR_ENTRE_LATTES;
  // Control point at mid-chord with a depth of 0.05 on the unit chord. A positive depth must give
  // a positive value, and the mirrored depth the same size with the opposite sign.
  m.courbe()->set_point_controle_adim(1, {0.5f, 0.05f});
  const float creux = zone_modifs_contour::GetValueModifContour(*z.zone, 0);
  m.courbe()->set_point_controle_adim(1, {0.5f, -0.05f});
  const float bosse = zone_modifs_contour::GetValueModifContour(*z.zone, 0);
  EXPECT_GT(creux, 0.0f);
  EXPECT_NEAR(bosse, -creux, 1e-4 * std::fabs(creux));
  m.courbe()->set_point_controle_adim(1, {0.5f, 0});
  EXPECT_NEAR(zone_modifs_contour::GetValueModifContour(*z.zone, 0), 0, 1e-6);
  // An index outside the list gives 0 instead of failing, both below the first modification and
  // past the last.
  EXPECT_EQ(zone_modifs_contour::GetValueModifContour(*z.zone, -1), 0.0f);
  EXPECT_EQ(zone_modifs_contour::GetValueModifContour(*z.zone, 99), 0.0f);
}

}  // namespace modif_contour_arbre_test
