// Cutting a zone into branches along its zone seam, joining them again, and the outline
// walk that gives each branch its outline.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/seams/ke_zones_couper.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/couture_comptage.h"

namespace zones_couper_test {

using arbre_zones_fixture::Indices;
using arbre_zones_fixture::PlanCarre;
using arbre_zones_fixture::Poly;
using testsupport::CoutureComptage;

// Returns a copy, so whole outlines can be compared with a literal list in one check.
std::vector<t_vect3> Points(const t_polygone_3d& p) { return p.Items(); }
std::vector<int32_t> Valeurs(const t_liste_indice& l) { return l.Items(); }

// The seam from the middle of the foot (segment 0) to the middle of the top (segment 2)
// of the square (0, 0)-(2, 2), through (1, 1).
std::unique_ptr<CoutureComptage> CoutureMilieux(t_arbre_zones* p_zone) {
  // The inner point (1, 1) matters: it shows in the branch outlines that they follow the seam
  // itself and not a straight closing line.
  auto c = std::make_unique<CoutureComptage>(p_zone);
  c->Poser({1, 0, 0}, 0, {1, 2, 0}, 2, {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}});
  return c;
}

TEST(CouperZone, BranchesWalkTheMotherOutlineBothWaysAndRunAlongTheZoneSeam) {
  PlanCarre p;
  p.racine->f_identificateurZone = "Z3";
  zone_reconstruction::Couper_Zone(*p.racine, CoutureMilieux(p.racine), 0, true);
  t_arbre_zones* A = p.racine->branche_a();
  t_arbre_zones* B = p.racine->branche_b();
  ASSERT_NE(A, nullptr);
  ASSERT_NE(B, nullptr);
  const t_contour_zone& Ca = *A->contour_Non_Flat_zone();
  const t_contour_zone& Cb = *B->contour_Non_Flat_zone();
  // A leaves the seam start, passes (0, 0) and (0, 2), reaches the seam end, then returns along
  // the seam through (1, 1). The first point is repeated to close the outline.
  EXPECT_EQ(Points(*Ca.polygone()),
            (std::vector<t_vect3>{{1, 0, 0}, {0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 1, 0}, {1, 0, 0}}));
  // B starts at the other seam end and follows the seam in the opposite direction, so the shared
  // edge is walked once each way.
  EXPECT_EQ(Points(*Cb.polygone()),
            (std::vector<t_vect3>{{1, 2, 0}, {2, 2, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}));
  // Corners: the seam start, the mother corners passed, the seam end, the closing point.
  EXPECT_EQ(Valeurs(*Ca.indices_coins()), (std::vector<int32_t>{0, 1, 2, 3, 5}));
  // Index 4 is missing because it is the seam's inner point (1, 1), which belongs to the outline
  // but is no corner.
  EXPECT_EQ(Valeurs(*Cb.indices_coins()), (std::vector<int32_t>{0, 1, 2, 3, 5}));
  EXPECT_EQ(Points(*Ca.coins()), (std::vector<t_vect3>{{1, 0, 0}, {0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0}}));
  EXPECT_EQ(A->f_identificateurZone, "Z3_A");
  EXPECT_EQ(B->f_identificateurZone, "Z3_B");
  EXPECT_NE(p.racine->couture_fille(), nullptr);
}

// A branch counts as lying under a split zone if its mother is split or already lies under one.
// Its reference names the mother in the first case and the ancestor the mother refers to in the
// second.
TEST(CouperZone, BranchesInheritTheSplitMarks) {
  struct Cas {
    bool refendue, parentRefendue;
  };
  for (const Cas& cas : {Cas{true, false}, Cas{false, true}, Cas{false, false}}) {
    PlanCarre p;
    // Only the address of this zone is compared, so a single point is enough for its outline.
    t_arbre_zones autre(Poly({{0, 0, 0}}), Indices({0}), Poly({{0, 0, 0}}), p.plan, nullptr, nullptr);
    p.racine->f_ZoneRefendue = cas.refendue;
    p.racine->f_ParentZoneRefendue = cas.parentRefendue;
    p.racine->f_RefParentZoneRefendue = cas.parentRefendue ? &autre : nullptr;
    zone_reconstruction::Couper_Zone(*p.racine, CoutureMilieux(p.racine), 0, true);
    for (t_arbre_zones* b : {p.racine->branche_a(), p.racine->branche_b()}) {
      EXPECT_EQ(b->ParentZoneRefendue(), cas.refendue || cas.parentRefendue);
      t_arbre_zones* attendu = cas.parentRefendue ? &autre : cas.refendue ? p.racine : nullptr;
      EXPECT_EQ(b->RefParentZoneRefendue(), attendu);
    }
  }
}

// Cutting again must reuse the branch objects, since their seams and settings would be lost with
// them. The added seam and the 0.25 setting serve as marks that would vanish if a branch were
// rebuilt.
TEST(CouperZone, RecuttingKeepsTheBranchObjectsAndOnlyTheirOutlinesChange) {
  PlanCarre p;
  p.racine->f_identificateurZone = "Z1";
  zone_reconstruction::Couper_Zone(*p.racine, CoutureMilieux(p.racine), 0, true);
  t_arbre_zones* A = p.racine->branche_a();
  t_arbre_zones* B = p.racine->branche_b();
  auto seam = std::make_unique<CoutureComptage>(A);
  // Kept to check that the seam is the same object afterwards, not merely that there is still one.
  t_couture* vue = seam.get();
  A->ajouter_couture(std::move(seam));
  A->f_reglages.f_LeechHemming = 0.25f;

  // The mother's top edge moves up to y = 3; the zone seam follows.
  t_polygone_3d& V = *p.racine->contour_Non_Flat_zone()->polygone();
  V.set_element(2, {2, 3, 0});
  V.set_element(3, {0, 3, 0});
  // The points were changed directly through the polygon, so the outline has to be told that its
  // derived data is out of date.
  p.racine->contour_Non_Flat_zone()->invaliderContourZone();
  // The seam must be moved before the new cut, because the branches take their shared edge from
  // it. Its end follows the top to y = 3 and its middle point goes to 1.5.
  static_cast<CoutureComptage*>(p.racine->couture_fille())
      ->Poser({1, 0, 0}, 0, {1, 3, 0}, 2, {{1, 0, 0}, {1, 1.5f, 0}, {1, 3, 0}});
  // Without a new seam, the zone is cut along the one it already has.
  zone_reconstruction::Couper_Zone(*p.racine, nullptr, 0, true);

  EXPECT_EQ(p.racine->branche_a(), A);
  EXPECT_EQ(p.racine->branche_b(), B);
  ASSERT_EQ(A->NbCoutures(), 1);
  EXPECT_EQ(A->get_couture(0), vue);
  EXPECT_EQ(A->f_reglages.f_LeechHemming, 0.25f);
  EXPECT_EQ(A->f_identificateurZone, "Z1_A");
  EXPECT_EQ(Points(*A->contour_Non_Flat_zone()->polygone()),
            (std::vector<t_vect3>{{1, 0, 0}, {0, 0, 0}, {0, 3, 0}, {1, 3, 0}, {1, 1.5f, 0}, {1, 0, 0}}));
}

TEST(CouperZone, JoiningFreesBothBranchesAndTheZoneSeam) {
  PlanCarre p;
  zone_reconstruction::Couper_Zone(*p.racine, CoutureMilieux(p.racine), 0, true);
  // Fills the projected outline first; otherwise the last check would hold even if joining did not
  // invalidate it.
  p.racine->contour_Non_Flat_zone()->polygone_projete();
  ASSERT_TRUE(p.racine->contour_Non_Flat_zone()->f_polygone_projete_ok);
  zone_reconstruction::Coller_Zones(*p.racine);
  EXPECT_EQ(p.racine->branche_a(), nullptr);
  EXPECT_EQ(p.racine->branche_b(), nullptr);
  EXPECT_EQ(p.racine->couture_fille(), nullptr);
  EXPECT_FALSE(p.racine->contour_Non_Flat_zone()->f_polygone_projete_ok);
}

TEST(CouperZone, SeamEndsOffTheOutlineAreALogicError) {
  // Five closed outline points give segments 0 to 3. The pairs try one below the range, one just
  // past it and one far past it, at either end of the seam.
  for (auto [ip1, ip2] : {std::pair{-1, 2}, std::pair{0, 4}, std::pair{7, 0}}) {
    PlanCarre p;
    auto c = std::make_unique<CoutureComptage>(p.racine);
    c->Poser({1, 0, 0}, ip1, {1, 2, 0}, ip2, {{1, 0, 0}, {1, 2, 0}});
    EXPECT_THROW(zone_reconstruction::Couper_Zone(*p.racine, std::move(c), 0, true), std::logic_error)
        << ip1 << " " << ip2;
    // The failed cut must leave the zone whole, with neither a branch nor a zone seam.
    EXPECT_EQ(p.racine->branche_a(), nullptr);
    EXPECT_EQ(p.racine->couture_fille(), nullptr);
  }
}

// ---- The walk itself

const std::unique_ptr<t_polygone_3d> kCarre = Poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});

TEST(ParcoursBranche, CornersAtBothSeamEndsAndTheClosingPointWhenNoMotherCornerIsPassed) {
  // Mother corners only at the start: the walk from segment 2 back to segment 1 passes none.
  const auto C = Indices({0, 4});
  // Segment 2 runs from (2, 2) to (0, 2) and segment 1 from (2, 0) to (2, 2), so going backwards
  // passes only (2, 2). That point is not in the corner list, hence index 1 is absent from the
  // result. With a null seam the outline closes straight back to its start.
  const t_contourBranche w = ParcourirContourBranche({1, 2, 0}, 2, {2, 1, 0}, 1, *kCarre, *C, nullptr);
  EXPECT_EQ(Points(*w.polygone), (std::vector<t_vect3>{{1, 2, 0}, {2, 2, 0}, {2, 1, 0}, {1, 2, 0}}));
  EXPECT_EQ(Valeurs(*w.indices_coins), (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(Valeurs(*w.indices_coinsAvecRecou), (std::vector<int32_t>{0, 2, 3}));
}

TEST(ParcoursBranche, AStartWithin1e5OfItsOutlinePointIsNotDoubled) {
  const auto C = Indices({0, 1, 2, 3, 4});
  const t_contourBranche w = ParcourirContourBranche({2, 2 + 5e-6f, 0}, 2, {0, 1, 0}, 3, *kCarre, *C, nullptr);
  // The outline point (2, 2) replaces the start given 5e-6 above it, and also closes the outline.
  // Going from segment 2 down to 0 and on to 3 wraps past the closing point, yet (0, 0) appears
  // once.
  EXPECT_EQ(Points(*w.polygone), (std::vector<t_vect3>{{2, 2, 0}, {2, 0, 0}, {0, 0, 0}, {0, 1, 0}, {2, 2, 0}}));
  EXPECT_EQ(Valeurs(*w.indices_coins), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  // 2e-5 away, the start is a point of its own.
  const t_contourBranche x = ParcourirContourBranche({2, 2 + 2e-5f, 0}, 2, {0, 1, 0}, 3, *kCarre, *C, nullptr);
  // The count is one more than before: the given start now comes ahead of (2, 2).
  EXPECT_EQ(x.polygone->Count(), 6);
}

TEST(ParcoursBranche, ASinglePointWalkTakesTheFartherSegmentPoint) {
  // Both ends on the corner (2, 0): the walk keeps one point and adds V[t] = (0, 0).
  const auto C = Indices({0, 1, 2, 3, 4});
  // The end is 5e-6 from the start, so it merges as well and a single point remains. With t = 0
  // the added point is V[0].
  const t_contourBranche w = ParcourirContourBranche({2, 0, 0}, 1, {2 - 5e-6f, 0, 0}, 0, *kCarre, *C, nullptr);
  EXPECT_EQ(Points(*w.polygone), (std::vector<t_vect3>{{2, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(Valeurs(*w.indices_coins), (std::vector<int32_t>{0, 1}));
}

TEST(ParcoursBranche, BothEndsOnTheStartPointStillGiveATwoPointOutline) {
  const auto C = Indices({0, 1, 2, 3, 4});
  // Both ends coincide exactly, so the outline has no length, but code that needs a first and a
  // last point still finds two.
  const t_contourBranche w = ParcourirContourBranche({2, 0, 0}, 1, {2, 0, 0}, 1, *kCarre, *C, nullptr);
  EXPECT_EQ(Points(*w.polygone), (std::vector<t_vect3>{{2, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(Valeurs(*w.indices_coins), (std::vector<int32_t>{0, 1}));
}

TEST(ParcoursBranche, SegmentsOutsideTheOutlineAreRejected) {
  const auto C = Indices({0, 1, 2, 3, 4});
  // The first call breaks the upper bound with the start segment, the second the lower bound with
  // the end segment, so both arguments are checked.
  EXPECT_THROW(ParcourirContourBranche({0, 0, 0}, 4, {1, 0, 0}, 0, *kCarre, *C, nullptr), std::logic_error);
  EXPECT_THROW(ParcourirContourBranche({0, 0, 0}, 0, {1, 0, 0}, -1, *kCarre, *C, nullptr), std::logic_error);
}

}  // namespace zones_couper_test
