// Dart curves between two flat edges, overlap-line cleaning, seam ends of a subtree,
// seam replacement and the checked-split-zone query.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/panneaux_pinces.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_zones.h"

namespace panneaux_pinces_test {

// A closed outline needs its first point repeated at the end of the list, since the points are
// added just as given.
t_polygone_2d Poly2(std::initializer_list<t_vect2> pts) {
  t_polygone_2d p;
  for (const t_vect2& v : pts) p.Ajouter(v);
  return p;
}

// A flat edge from (0, 0) to (10, 0) bulging by h at its middle (a parabola of 21 points).
t_polygone_2d Bord(float h) {
  t_polygone_2d p;
  for (int32_t i = 0; i <= 20; ++i) {
    const float x = float(i) / 2;
    // The factor 4 makes h the peak height: at x = 5, h * 4 * 0.5 * 0.5 = h. With h = 0 the edge
    // is straight but still has 21 points.
    p.Ajouter({x, h * 4 * (x / 10) * (1 - x / 10)});
  }
  return p;
}

// The rectangle overhangs the 10-long edge by 1 at each end and repeats its first corner to close.
// The y range sets on which side of the edge the panel mostly lies.
t_polygone_2d Cadre(float ymin, float ymax) {
  return Poly2({{-1, ymin}, {11, ymin}, {11, ymax}, {-1, ymax}, {-1, ymin}});
}

TEST(CourbePince, TwentyPointsZeroAtBothEndsSignFollowsR) {
  t_liste_vect2 courbe;
  // Edge A bulges up by 0.2, edge B is straight: the dart is 0.2 at the middle.
  CalculerCourbePince(Bord(0.2f), Cadre(-5, 1), Bord(0), Cadre(-1, 5), {0, 1}, 0, courbe);
  // Fatal on a mismatch, because indices up to 19 are read below.
  ASSERT_EQ(courbe.Count(), kNbPointsCourbePince);
  EXPECT_EQ(courbe.get_element(0)[1], 0);
  EXPECT_EQ(courbe.get_element(19)[1], 0);
  EXPECT_NEAR(courbe.get_element(19)[0], 10, 1e-4);
  for (int32_t k = 1; k < 19; ++k) {
    const float x = courbe.get_element(k)[0];
    // Twenty points cut the chord of 10 into 19 equal steps, so point 9 falls at 90 / 19, about
    // 4.74, and none falls exactly on the middle.
    EXPECT_NEAR(x, k * 10.f / 19, 1e-4);
    // A lies above B and R points up: A − B runs with R, the width is positive.
    EXPECT_NEAR(courbe.get_element(k)[1], 0.2f * 4 * (x / 10) * (1 - x / 10), 2e-3) << k;
  }
  // R reversed: the same widths, negative.
  CalculerCourbePince(Bord(0.2f), Cadre(-5, 1), Bord(0), Cadre(-1, 5), {0, -1}, 0, courbe);
  // At x = 4.74 the width is about 0.199, so the bound of 0.15 mainly pins the sign. The list
  // still held the first curve before this call, so the call has to replace its content: appended
  // points would leave the positive width at index 9.
  EXPECT_LT(courbe.get_element(9)[1], -0.15f);
}

TEST(CourbePince, SmallOverlapUsesTheBareEdgesAndAShortEdgeGivesOnePoint) {
  t_liste_vect2 nu, petit;
  CalculerCourbePince(Bord(0.2f), Cadre(-5, 1), Bord(0), Cadre(-1, 5), {0, 1}, 0, nu);
  // 0.5e-4 of the chord: below the threshold.
  CalculerCourbePince(Bord(0.2f), Cadre(-5, 1), Bord(0), Cadre(-1, 5), {0, 1}, 0.0005f, petit);
  ASSERT_EQ(petit.Count(), nu.Count());
  // Exact equality is intended: an overlap under the threshold must give the very same widths as
  // no overlap, not merely close ones.
  for (int32_t k = 0; k < nu.Count(); ++k) EXPECT_EQ(petit.get_element(k)[1], nu.get_element(k)[1]);
  t_liste_vect2 court;
  CalculerCourbePince(Poly2({{0, 0}}), Cadre(-5, 1), Bord(0), Cadre(-1, 5), {0, 1}, 0, court);
  ASSERT_EQ(court.Count(), 1);
  EXPECT_EQ(court.get_element(0)[0], 0);
}

TEST(NettoyageRecouvrement, EndsRunningBackAreTrimmedAndShortLinesFallBack) {
  // An end hooking back towards the middle loses the point before the last.
  t_polygone_2d p = Poly2({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {3.5f, 0.1f}});
  // The straight edge of 21 points is the fallback line, easy to tell from the short lines by its
  // count.
  t_polygone_2d bord = Bord(0);
  bool couper = false;
  NettoyerExtremitesPolyRecouvrement(p, bord, couper);
  EXPECT_TRUE(couper);
  // Dropping (4, 0) leaves (3, 0) then (3.5, 0.1), so the last segment advances by 0.5 in x
  // instead of going back by 0.5.
  EXPECT_EQ(p.Count(), 5);
  // 3 points whose last segment runs against the chord: the bare edge, not cut.
  t_polygone_2d q = Poly2({{0, 0}, {5, 0}, {4, 0}});
  NettoyerExtremitesPolyRecouvrement(q, bord, couper);
  // The flag is still true from the previous call, so this also checks that the function writes
  // false itself.
  EXPECT_FALSE(couper);
  EXPECT_EQ(q.Count(), bord.Count());
  t_polygone_2d deux = Poly2({{0, 0}, {5, 0}});
  NettoyerExtremitesPolyRecouvrement(deux, bord, couper);
  EXPECT_FALSE(couper);
  // A line of two points stays as it is and does not take the 21 points of the bare edge.
  EXPECT_EQ(deux.Count(), 2);
}

// A seam whose 3D polyline is imposed: it is marked as computed and the recomputation is empty, so
// the given points stay in place.
class CoutureFixe : public t_couture {
public:
  explicit CoutureFixe(std::initializer_list<t_vect3> pts, float recou = 0) {
    f_polygone3d = std::make_unique<t_polygone_3d>();
    for (const t_vect3& v : pts) f_polygone3d->ajouter(v);
    f_polygone3d_Ok = true;
    f_recouvrement = recou;
  }
  void CalculerPolygone3d() override {}
};

std::unique_ptr<t_arbre_zones> ZoneNuePince(t_plan_de_coupe* p_plan) {
  auto coins = std::make_unique<t_polygone_3d>();
  auto contour = std::make_unique<t_polygone_3d>();
  auto indices = std::make_unique<t_liste_indice>();
  for (const t_vect3& v : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{2, 2, 0}, t_vect3{0, 2, 0}}) {
    coins->ajouter(v);
    contour->ajouter(v);
    // The count is read before the index is added, which gives 0, 1, 2, 3, each corner's position
    // in the contour.
    indices->ajouter(indices->Count());
  }
  return std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(contour), p_plan, nullptr,
                                         nullptr);
}

// A root zone with a zone seam and two branches. Both branches are the full 2 by 2 square, not
// halves of it, so tests may rely on the tree's structure but not on the branches' geometry. The
// two raw pointers are views of objects owned by the sail.
struct ArbrePince {
  t_VoileSk voile;
  t_plan_de_coupe* plan = nullptr;
  t_arbre_zones* racine = nullptr;
  ArbrePince() {
    voile.f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(&voile, 0);
    plan = voile.f_PlanDeCoupe.get();
    plan->f_arbre_zones = ZoneNuePince(plan);
    racine = plan->f_arbre_zones.get();
    // The zone seam runs up x = 1 from (1, 0) to (1, 2).
    racine->f_couture_fille = std::make_unique<CoutureFixe>(
        std::initializer_list<t_vect3>{{1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}, {1, 1.5f, 0}, {1, 2, 0}}, 0.01f);
    racine->f_branche_a = ZoneNuePince(plan);
    racine->f_branche_b = ZoneNuePince(plan);
  }
};

TEST(ExtremitesCoutures, SeamEndsOfTheSubtreeInWalkOrder) {
  ArbrePince t;
  t.racine->branche_a()->f_donneesCoutures.f_coutures->ajouter(
      std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, 1, 0}, {1, 1, 0}}));
  t.racine->f_layers->ajouter(ZoneNuePince(t.plan));
  t.racine->Layers()->get_element(0)->f_donneesCoutures.f_coutures->ajouter(
      std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{5, 5, 0}, {6, 6, 0}}));
  t_polygone_3d ext;
  zone_coutures::FillListeExtremitesCoutures(*t.racine, ext, true, true, true);
  // Three seams give two ends each: the zone seam's five points count only for its first and last.
  ASSERT_EQ(ext.Count(), 6);
  EXPECT_EQ(ext.get_element(0)[1], 0);   // zone seam first
  EXPECT_EQ(ext.get_element(2)[0], 0);   // branch A's seam
  EXPECT_EQ(ext.get_element(5)[0], 6);   // the layer's
  t_polygone_3d seules;
  // With the first and third flags off, none of the tree's three seams contributes.
  zone_coutures::FillListeExtremitesCoutures(*t.racine, seules, false, true, false);
  EXPECT_EQ(seules.Count(), 0);
}

TEST(ExtremitesCoutures, AnEndOnTheZoneSeamAwayFromItsEndsIsInternal) {
  struct Cas {
    t_vect3 fin;
    bool interne;
  };
  // The zone seam has an overlap of 0.01: an end 0.009 away from it still counts as on it, one
  // 0.02 away does not. The last case touches the seam at its own end (1, 2), which is not
  // internal.
  for (const Cas& c : {Cas{{1, 1, 0}, true}, Cas{{1.009f, 1, 0}, true}, Cas{{1.02f, 1, 0}, false},
                       Cas{{1, 2, 0}, false}}) {
    ArbrePince t;
    t.racine->branche_a()->f_donneesCoutures.f_coutures->ajouter(
        std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, 1, 0}, c.fin}));
    EXPECT_EQ(zone_panneaux::CoutureFilleAvecExtremitesInternes(*t.racine, *t.racine->branche_a()), c.interne)
        << c.fin[0];
    // Branch B has no seam, so the answer depends on the branch passed and not on the whole tree.
    EXPECT_FALSE(zone_panneaux::CoutureFilleAvecExtremitesInternes(*t.racine, *t.racine->branche_b()));
  }
}

TEST(RemplacerCouture, ListSeamReplacedAtItsIndexOtherSeamChangesNothing) {
  ArbrePince t;
  t_arbre_zones& a = *t.racine->branche_a();
  for (float y : {0.5f, 1.0f, 1.5f})
    a.f_donneesCoutures.f_coutures->ajouter(
        std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, y, 0}, {1, y, 0}}));
  t_couture* ancienne = a.f_donneesCoutures.f_coutures->get_element(1);
  auto nouvelle = std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, 1.1f, 0}, {1, 1.1f, 0}});
  // The address is taken before the move, which empties the owning pointer.
  t_couture* vueNouvelle = nouvelle.get();
  std::unique_ptr<t_couture> rendue = zone_coutures::RemplacerCouture(a, ancienne, std::move(nouvelle));
  // The replaced seam comes back with its ownership, so it is still alive here.
  EXPECT_EQ(rendue.get(), ancienne);
  EXPECT_EQ(a.f_donneesCoutures.f_coutures->get_element(1), vueNouvelle);
  EXPECT_EQ(a.f_donneesCoutures.f_coutures->Count(), 3);
  // A seam the zone does not hold: the new one comes back.
  CoutureFixe etrangere({{0, 0, 0}, {1, 1, 0}});
  auto autre = std::make_unique<CoutureFixe>(std::initializer_list<t_vect3>{{0, 0, 0}, {1, 1, 0}});
  t_couture* vueAutre = autre.get();
  // The returned seam is destroyed at the end of this statement; only its address is compared.
  EXPECT_EQ(zone_coutures::RemplacerCouture(a, &etrangere, std::move(autre)).get(), vueAutre);
  EXPECT_EQ(a.f_donneesCoutures.f_coutures->Count(), 3);
}

TEST(ZoneRefendueCochee, FoundInABranchOrALayer) {
  {
    // This tree has its own scope, so the flag set on branch B cannot satisfy the layer check
    // below.
    ArbrePince t;
    EXPECT_FALSE(zone_panneaux::ContainsZoneRefendueChecked(*t.racine));
    t.racine->branche_b()->f_ZoneRefendueChecked = true;
    EXPECT_TRUE(zone_panneaux::ContainsZoneRefendueChecked(*t.racine));
  }
  ArbrePince t;
  t.racine->f_layers->ajouter(ZoneNuePince(t.plan));
  t.racine->Layers()->get_element(0)->f_ZoneRefendueChecked = true;
  EXPECT_TRUE(zone_panneaux::ContainsZoneRefendueChecked(*t.racine));
  // The root's zone seam alone leaves this count at zero.
  EXPECT_EQ(zone_coutures::Get_NbCouturesOrvane(*t.racine), 0);
}

}  // namespace panneaux_pinces_test
