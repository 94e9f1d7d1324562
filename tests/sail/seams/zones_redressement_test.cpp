// The walks that straighten zone seams between split zones: the split-zone neighbour
// search, the side table and the order the branches are visited in.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/couture_comptage.h"

namespace zones_redressement_test {

using arbre_zones_fixture::Couper;
using arbre_zones_fixture::Couture;
using arbre_zones_fixture::PlanCarre;
using testsupport::CoutureComptage;

// A zone seam across the square at height 1, from x = 0 to x = 2 or back.
std::unique_ptr<CoutureComptage> CoutureHorizontale(t_arbre_zones* p_zone, bool p_versPlusX) {
  // Reversing the seam swaps the end points together with their edge indices: x = 0 lies on edge 3
  // and x = 2 on edge 1. The point list must follow the same direction, as the side tests depend
  // on it.
  auto c = std::make_unique<CoutureComptage>(p_zone);
  if (p_versPlusX)
    c->Poser({0, 1, 0}, 3, {2, 1, 0}, 1, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
  else
    c->Poser({2, 1, 0}, 1, {0, 1, 0}, 3, {{2, 1, 0}, {1, 1, 0}, {0, 1, 0}});
  return c;
}

// One call of the straightening observer: the zone visited, the side that was asked for and the
// panel side it was resolved to.
struct Visite {
  t_arbre_zones* zone;
  int32_t coteDemande, cotePanneau;
};
// Global because the observer is a plain function pointer and cannot carry a reference to a test's
// own list.
std::vector<Visite> g_visites;
void Noter(t_arbre_zones* p_zone, int32_t p_demande, int32_t p_panneau) {
  g_visites.push_back({p_zone, p_demande, p_panneau});
}
// Installs the observer for one scope and starts with an empty list. The destructor removes it
// even when a failed ASSERT leaves the test early, so later tests do not inherit it.
struct Observation {
  Observation() {
    g_visites.clear();
    t_arbre_zones::s_observateurRedressement = &Noter;
  }
  ~Observation() { t_arbre_zones::s_observateurRedressement = nullptr; }
};

// A zone without branches answers at once: null when it is not split, itself when it is. The seam
// passed in does not affect either answer.
TEST(ZoneRefendueAdjacente, FinalAndSplitZonesAnswerWithoutGeometry) {
  PlanCarre p;
  auto c = Couture();
  EXPECT_EQ(zone_coutures::FindZoneRefendueAdjacente(*p.racine, *c), nullptr);
  p.racine->f_ZoneRefendue = true;
  EXPECT_EQ(zone_coutures::FindZoneRefendueAdjacente(*p.racine, *c), p.racine);
}

// Builds the state up step by step. The first flag asks for a split zone on the side of branch A,
// the second on the side of branch B, and every side asked for must have one.
TEST(ZoneRefendueAdjacente, SeparationNeedsAZoneSeam) {
  PlanCarre p;
  EXPECT_FALSE(zone_coutures::IsCoutureFilleFlatZoneSeparation(*p.racine, false, false));
  EXPECT_FALSE(zone_coutures::IsCoutureFilleFlatZoneSeparation(*p.racine, true, true));
  Couper(*p.racine);
  // With no side tested, the zone seam and this mark on the root are enough for a separation.
  p.racine->f_ZoneRefendue = true;
  EXPECT_TRUE(zone_coutures::IsCoutureFilleFlatZoneSeparation(*p.racine, false, false));
  // Final branches that are not split: nothing found on a tested side.
  EXPECT_FALSE(zone_coutures::IsCoutureFilleFlatZoneSeparation(*p.racine, true, false));
  p.racine->branche_a()->f_ZoneRefendue = true;
  EXPECT_TRUE(zone_coutures::IsCoutureFilleFlatZoneSeparation(*p.racine, true, false));
  // Branch A is split but B is not yet, so asking for both sides fails until B is marked below.
  EXPECT_FALSE(zone_coutures::IsCoutureFilleFlatZoneSeparation(*p.racine, true, true));
  p.racine->branche_b()->f_ZoneRefendue = true;
  EXPECT_TRUE(zone_coutures::IsCoutureFilleFlatZoneSeparation(*p.racine, true, true));
}

// Sides 0 and 1 name a panel directly, while 2 and 3 depend on which way the seam runs. With a
// chord towards positive x, 2 gives panel 1 and 3 gives panel 0; the reverse chord swaps them. The
// value -1 falls back to panel 0.
TEST(RedressementZoneRefendue, SideTable) {
  for (bool versPlusX : {true, false}) {
    PlanCarre p;
    Couper(*p.racine);
    // Replaces the seam made by the cut with one whose direction is known.
    p.racine->f_couture_fille = CoutureHorizontale(p.racine, versPlusX);
    const t_polygone_2d& proj = p.racine->couture_fille()->polygone2d_projection();
    ASSERT_GE(proj.Count(), 2);
    // Read from the projected seam rather than from versPlusX, because the sign that counts is the
    // one in the zone's projection plane.
    const bool corde = proj.get_element(proj.Count() - 1)[0] - proj.get_element(0)[0] > 0;
    struct Cas {
      int32_t demande, attendu;
    };
    const Cas table[] = {{0, 0}, {1, 1}, {2, corde ? 1 : 0}, {3, corde ? 0 : 1}, {-1, 0}};
    for (const Cas& cas : table) {
      // A fresh observation for each case empties the list, so exactly one visit is expected after
      // each call.
      Observation obs;
      bool modifiee = false, ok = false;
      zone_coutures::RebuildZoneRefendue(*p.racine, true, cas.demande, modifiee, ok);
      ASSERT_EQ(g_visites.size(), 1u);
      EXPECT_EQ(g_visites[0].cotePanneau, cas.attendu) << cas.demande << " " << versPlusX;
      EXPECT_TRUE(ok);
      // The seam is reported as handled without being changed, since the branches here are not
      // split.
      EXPECT_FALSE(modifiee);
    }
  }
}

// Sides 0 and 1 visit branch A first. For 2 and 3 the order depends on both the seam's direction
// and the rotation of the outline.
TEST(RedressementZoneRefendue, BranchOrderForTopAndBottom) {
  for (bool versPlusX : {true, false}) {
    for (int32_t cote : {0, 1, 2, 3}) {
      PlanCarre p;
      Couper(*p.racine);
      p.racine->f_couture_fille = CoutureHorizontale(p.racine, versPlusX);
      const t_polygone_2d& proj = p.racine->couture_fille()->polygone2d_projection();
      const bool k = proj.get_element(proj.Count() - 1)[0] - proj.get_element(0)[0] > 0;
      const bool r = p.racine->contour_Non_Flat_zone()->polygone_projete()->SensRotationIsTrigo();
      // If the outline turns counter-clockwise and the chord goes towards positive x, r and k are
      // both true: side 2 then starts with branch B and side 3 with branch A. Changing one of the
      // two swaps the order.
      const bool aDabord = cote == 2 ? r != k : cote == 3 ? r == k : true;
      Observation obs;
      // Starts as true on purpose: the walk called as root has to clear it, which the check for
      // false below confirms.
      bool modifiee = true, ok = true;
      zone_coutures::RebuildZoneRefendueRecurse(*p.racine, true, cote, modifiee, true, ok);
      ASSERT_EQ(g_visites.size(), 3u);
      EXPECT_EQ(g_visites[0].zone, p.racine);
      EXPECT_EQ(g_visites[1].zone, aDabord ? p.racine->branche_a() : p.racine->branche_b()) << cote << versPlusX;
      EXPECT_EQ(g_visites[2].zone, aDabord ? p.racine->branche_b() : p.racine->branche_a()) << cote << versPlusX;
      // The requested side is passed down unchanged; the branches do not work out their own.
      for (const Visite& v : g_visites) EXPECT_EQ(v.coteDemande, cote);
      EXPECT_FALSE(modifiee);
      EXPECT_TRUE(ok);
    }
  }
}

// When not forced, the side comes from the root's settings. The bottom flag gives 3 for all three
// visits, overriding both the side 1 passed in and the right-panel flag set on branch A.
TEST(RedressementZoneRefendue, SideFromTheRootFlagsWhenNotForced) {
  PlanCarre p;
  Couper(*p.racine);
  p.racine->f_reglages.f_StraightEdgeOnBottomSeam = true;
  p.racine->branche_a()->f_reglages.f_StraightEdgeOnRightPanelOfZoneSeams = true;
  Observation obs;
  bool modifiee = false, ok = true;
  zone_coutures::RebuildZoneRefendueRecurse(*p.racine, false, 1, modifiee, true, ok);
  ASSERT_EQ(g_visites.size(), 3u);
  for (const Visite& v : g_visites) EXPECT_EQ(v.coteDemande, 3);
}

}  // namespace zones_redressement_test
