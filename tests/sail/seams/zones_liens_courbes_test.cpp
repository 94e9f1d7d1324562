// Control points tied to points of other curves: which links are kept, the order they
// are applied in, batten references at real length, and link cycles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/liens_points_courbes.h"
#include "support/couture_comptage.h"

namespace zones_liens_courbes_test {

using arbre_zones_fixture::PlanCarre;
using testsupport::CoutureComptage;

// A seam with a polar-spline curve of one inner pole (global ids 0, 1, 2) from p_debut
// to p_fin in the zone plane.
CoutureComptage* Courbe(t_arbre_zones& p_zone, const std::string& p_id, t_vect2 p_debut, t_vect2 p_fin) {
  auto c = std::make_unique<CoutureComptage>(&p_zone);
  c->f_CurveID = p_id;
  auto courbe = std::make_unique<t_courbe_spolaire>(t_vect3{p_debut[0], p_debut[1], 0},
                                                    t_vect3{p_fin[0], p_fin[1], 0},
                                                    t_vect3{p_debut[1] - p_fin[1], p_fin[0] - p_debut[0], 0});
  // The split at 0.5 creates the single inner pole. Without it, a link to point 1 would have no
  // pole to move or to read.
  courbe->diviser(0.5f);
  c->f_courbe = std::move(courbe);
  // Lier appends through this pointer without testing it, so the list has to exist before any link
  // is added.
  c->f_ListeLienPointCourbeExterne = std::make_unique<t_ListeLienPointCourbeExterne>();
  // The raw pointer is taken before the move because the zone owns the seam from then on. It stays
  // valid only while that seam object is alive.
  CoutureComptage* vue = c.get();
  p_zone.ajouter_couture(std::move(c));
  return vue;
}

// The reference is stored as an identifier, not a pointer, so nothing is looked up here. A link
// can name a curve that does not exist, and it is resolved when the zone's links are collected.
void Lier(t_couture& p_courbe, int32_t p_point, const std::string& p_ref, int32_t p_pointRef) {
  auto l = std::make_unique<t_LienPointCourbeExterne>();
  l->f_CurveIdRef = p_ref;
  l->f_PointIdToMove = p_point;
  l->f_PointIdRef = p_pointRef;
  p_courbe.f_ListeLienPointCourbeExterne->ajouter(std::move(l));
}

// Point 0 is the start of the curve and point 2 its end. Through this accessor the first inner
// pole is 10, while a link calls the same pole 1.
t_vect2 Debut(t_couture& c) { return c.f_courbe->get_point_controle(0); }

// C1 starts at y = 0.5, C2 at 1 and C3 at 1.5. Moving C2 first gives it 0.5, which C3 then copies.
// Applied in seam order, C3 would copy C2's old start and stop at y = 1.
TEST(LiensCourbes, AChainIsAppliedReferenceFirstWhateverTheSeamOrder) {
  PlanCarre p;
  t_arbre_zones& z = *p.racine;
  // Seam order 3, 2, 1: curve 3 tied to curve 2, curve 2 tied to curve 1.
  CoutureComptage* c3 = Courbe(z, "C3", {0, 1.5f}, {2, 1.5f});
  CoutureComptage* c2 = Courbe(z, "C2", {0, 1}, {2, 1});
  CoutureComptage* c1 = Courbe(z, "C1", {0, 0.5f}, {2, 0.5f});
  Lier(*c3, 0, "C2", 0);
  Lier(*c2, 0, "C1", 0);
  t_ListeLienPointsCourbes ordre;
  zone_coutures::RemplirLiensCourbesOrdonnes(z, ordre, false);
  // An ASSERT, so that a short list ends the test before the elements are read below.
  ASSERT_EQ(ordre.Count(), 2);
  EXPECT_EQ(ordre.get_element(0)->f_CurveToMove, c2);
  EXPECT_EQ(ordre.get_element(1)->f_CurveToMove, c3);

  zone_coutures::AjusterShapeCurvesAvecLienCourbes(z, false, z.contour(), false);
  EXPECT_EQ(Debut(*c2), (t_vect2{0, 0.5f}));
  EXPECT_EQ(Debut(*c3), (t_vect2{0, 0.5f}));
  // Each moved curve is re-fitted once, by its curve (not from its constraints).
  EXPECT_EQ(c2->nbReconstruire, 1);
  EXPECT_EQ(c3->nbReconstruire, 1);
  EXPECT_EQ(c1->nbReconstruire, 0);
  // With the second argument true, the moved curve is re-fitted from its constraints, which the
  // other counter records. The links are applied again, but the starts already coincide.
  zone_coutures::AjusterShapeCurvesAvecLienCourbes(z, true, z.contour(), false);
  EXPECT_EQ(c2->nbSelonContraintes, 1);
}

TEST(LiensCourbes, AnInnerPoleFollowsItsReferencePole) {
  PlanCarre p;
  CoutureComptage* a = Courbe(*p.racine, "A", {0, 1}, {2, 1});
  CoutureComptage* b = Courbe(*p.racine, "B", {0, 0.5f}, {2, 0.5f});
  // Pole 10 of B is lifted off its chord to y = 0.8, so the result can be told apart from both A's
  // own height of 1 and B's chord at 0.5.
  b->f_courbe->set_point_controle(10, {1, 0.8f});
  // Links number the points along the curve, so 1 means the inner pole on both sides. It is read
  // back below as point 10.
  Lier(*a, 1, "B", 1);
  zone_coutures::AjusterShapeCurvesAvecLienCourbes(*p.racine, false, p.racine->contour(), false);
  const t_vect2 q = a->f_courbe->get_point_controle(10);
  EXPECT_NEAR(q[0], 1, 1e-5);
  EXPECT_NEAR(q[1], 0.8, 1e-5);
}

// Neither link finds its curve, so the ordered list is empty. A keeps its start at (0, 1) and is
// not re-fitted, since only a curve that a link moves needs that.
TEST(LiensCourbes, AMissingReferenceIsDroppedAndItsPointStays) {
  PlanCarre p;
  CoutureComptage* a = Courbe(*p.racine, "A", {0, 1}, {2, 1});
  Courbe(*p.racine, "B", {0, 0.5f}, {2, 0.5f});
  Lier(*a, 0, "Nope", 0);
  // The seam identifiers are compared exactly.
  Lier(*a, 0, "b", 0);
  t_ListeLienPointsCourbes ordre;
  zone_coutures::RemplirLiensCourbesOrdonnes(*p.racine, ordre, false);
  EXPECT_EQ(ordre.Count(), 0);
  zone_coutures::AjusterShapeCurvesAvecLienCourbes(*p.racine, false, p.racine->contour(), false);
  EXPECT_EQ(Debut(*a), (t_vect2{0, 1}));
  EXPECT_EQ(a->nbReconstruire, 0);
}

TEST(LiensCourbes, OnlyTheZoneSeamLinksWhenAsked) {
  PlanCarre p;
  CoutureComptage* a = Courbe(*p.racine, "A", {0, 1}, {2, 1});
  CoutureComptage* ref = Courbe(*p.racine, "R", {0, 0.25f}, {2, 0.25f});
  // The zone seam: made as a seam, then moved into the zone seam slot.
  CoutureComptage* fille = Courbe(*p.racine, "F", {0, 1.5f}, {2, 1.5f});
  // The seams were added in the order A, R, F, so index 2 is F. The slot takes over the removed
  // seam, which keeps the pointer fille usable afterwards.
  p.racine->f_couture_fille = p.racine->retirer_couture(2, false);
  Lier(*a, 0, "R", 0);
  Lier(*fille, 0, "R", 0);
  // The last argument restricts the work to the zone seam's links: F drops to y = 0.25 while A,
  // tied to the same reference, stays at 1. The second call passes false and moves A as well.
  zone_coutures::AjusterShapeCurvesAvecLienCourbes(*p.racine, false, p.racine->contour(), true);
  EXPECT_EQ(Debut(*fille), (t_vect2{0, 0.25f}));
  EXPECT_EQ(Debut(*a), (t_vect2{0, 1}));
  zone_coutures::AjusterShapeCurvesAvecLienCourbes(*p.racine, false, p.racine->contour(), false);
  EXPECT_EQ(Debut(*a), (t_vect2{0, 0.25f}));
  (void)ref;
}

// The "Batten_" prefix sends the lookup to the batten plan instead of the zone's own seams. The
// rest of the name matches without regard to case, as "X" finds "x", whereas plain seam
// identifiers must match exactly.
TEST(LiensCourbes, ABattenReferenceIsFoundInTheBattenPlanAndGivesItsEndAtRealLength) {
  PlanCarre p;
  p.voile.f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(&p.voile, 1);
  t_plan_de_coupe* lattes = p.voile.f_PlanDeLattes.get();
  lattes->f_arbre_zones = arbre_zones_fixture::ZoneCarree(lattes);
  auto latte = std::make_unique<CoutureComptage>(lattes->arbre_zones(), H_Batten);
  latte->f_CurveID = "x";
  // The polyline is 4 long but the computed length is set to 3. The batten's end is therefore
  // expected at (3, 0, 0), between the last two points, and not at the last point.
  latte->polyligne = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
  latte->f_LongueurElemCalculee = 3;
  lattes->arbre_zones()->ajouter_couture(std::move(latte));

  // Reference point 1 is the batten's end at real length and 0 its start. Each pass uses its own
  // curve identifier and removes the curve at the end, so the passes don't affect each other.
  for (int32_t extremite : {1, 0}) {
    CoutureComptage* a = Courbe(*p.racine, "A" + std::to_string(extremite), {0, 1}, {2, 1});
    Lier(*a, 2, "Batten_X", extremite);
    zone_coutures::AjusterShapeCurvesAvecLienCourbes(*p.racine, false, p.racine->contour(), false);
    // The batten lies in 3D while control points are in the zone's plane coordinates, so the
    // expected point has to be projected before it is compared.
    const t_vect2 attendu =
        p.racine->contour()->Projeter_Point3d_Sur_PlanRef(extremite == 1 ? t_vect3{3, 0, 0} : t_vect3{0, 0, 0});
    const t_vect2 fin = a->f_courbe->get_point_controle(2);
    EXPECT_NEAR(fin[0], attendu[0], 1e-5) << extremite;
    EXPECT_NEAR(fin[1], attendu[1], 1e-5) << extremite;
    p.racine->retirer_couture(a, true);
  }
}

// No reference-first order exists for a cycle. Both links are still kept, once each and in seam
// order, so the ordering must stop on a curve it has already met instead of following the links
// forever.
TEST(LiensCourbes, CurvesTiedToEachOtherEndTheOperation) {
  PlanCarre p;
  CoutureComptage* a = Courbe(*p.racine, "A", {0, 1}, {2, 1});
  CoutureComptage* b = Courbe(*p.racine, "B", {0, 0.5f}, {2, 0.5f});
  Lier(*a, 0, "B", 0);
  Lier(*b, 0, "A", 0);
  t_ListeLienPointsCourbes ordre;
  zone_coutures::RemplirLiensCourbesOrdonnes(*p.racine, ordre, false);
  ASSERT_EQ(ordre.Count(), 2);
  EXPECT_EQ(ordre.get_element(0)->f_CurveToMove, a);
  EXPECT_EQ(ordre.get_element(1)->f_CurveToMove, b);
  zone_coutures::AjusterShapeCurvesAvecLienCourbes(*p.racine, false, p.racine->contour(), false);
  // In list order: A takes B's start, then B takes A's new start.
  EXPECT_EQ(Debut(*a), (t_vect2{0, 0.5f}));
  EXPECT_EQ(Debut(*b), (t_vect2{0, 0.5f}));
  // One re-fit per link and no more: the cycle is not iterated until it settles.
  EXPECT_EQ(a->nbReconstruire + b->nbReconstruire, 2);
}

}  // namespace zones_liens_courbes_test
