// The flat panels of a split root: every panel of branch A comes before those of branch B.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/image_base.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace zones_requetes_rest_test {

// Checks the order in which the recursive panel listing walks a split root, using panel areas as
// fingerprints. Two plans over the same flat sail are cut differently and listed alone to get the
// expected areas. Their zone trees are then moved under a third plan's root as branches A and B,
// and listing that root must give A's areas followed by B's. The expected areas have to be taken
// before the move, which leaves the two plans without their trees.
testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// Seams across the zone at the given relative heights (0 foot, 1 head).
void Couper(t_arbre_zones& zone, std::initializer_list<float> hauteurs) {
  const t_polygone_2d& R = *zone.contour()->Get_polygone_projete();
  float ymin = 1e9f, ymax = -1e9f, xm = 0;
  // The contour's height range turns relative heights into real ones: on a zone from 0 to 10, 0.3
  // cuts at y = 3. The mean x only gives the horizontal line a point to pass through.
  for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
  xm /= float(R.Count());
  for (float h : hauteurs) {
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    zone.ajouter_couture(
        std::make_unique<t_couture>(&zone, res, 0.01f, cubik, DispoContraintesParDefaut(), false, false, false, 0));
  }
}

std::vector<float> Surfaces(const std::vector<std::unique_ptr<t_ImageBase>>& panneaux) {
  std::vector<float> s;
  // A null panel becomes -1, so it keeps its place in the list and cannot match a real area.
  for (const auto& p : panneaux) s.push_back(p ? p->Surface() : -1.0f);
  return s;
}

TEST(ZonesRequetesRest, ASplitRootGivesThePanelsOfBranchABeforeThoseOfB) {
  testsupport::VoileMouleTest sail(testsupport::FlatSailDesign(),
                                   testsupport::QuadrilatereCoins(testsupport::FlatSailDesign().triangle), Grille());
  // Each branch is the whole flat sail of a plan of its own, cut differently.
  t_plan_de_coupe racine(sail.voile.get(), 0), planA(sail.voile.get(), 0), planB(sail.voile.get(), 0);
  Couper(*planA.f_arbre_zones, {0.5f});
  Couper(*planB.f_arbre_zones, {0.3f, 0.6f});
  std::vector<std::unique_ptr<t_ImageBase>> seulsA, seulsB;
  zone_panneaux::FillListePanneauxRecurse(*planA.f_arbre_zones, seulsA);
  zone_panneaux::FillListePanneauxRecurse(*planB.f_arbre_zones, seulsB);
  // One seam leaves two panels and two seams leave three, so index 2 of the joined list is branch
  // B's first panel.
  ASSERT_EQ(seulsA.size(), 2u);
  ASSERT_EQ(seulsB.size(), 3u);
  std::vector<float> attendu = Surfaces(seulsA);
  for (float s : Surfaces(seulsB)) attendu.push_back(s);

  t_arbre_zones& r = *racine.f_arbre_zones;
  r.f_branche_a = std::move(planA.f_arbre_zones);
  r.f_branche_b = std::move(planB.f_arbre_zones);
  std::vector<std::unique_ptr<t_ImageBase>> panneaux;
  zone_panneaux::FillListePanneauxRecurse(r, panneaux);
  const std::vector<float> obtenu = Surfaces(panneaux);
  ASSERT_EQ(obtenu.size(), attendu.size());
  // The tolerance is relative, one part in ten thousand of each expected area.
  for (size_t i = 0; i < obtenu.size(); ++i) EXPECT_NEAR(obtenu[i], attendu[i], 1e-4f * attendu[i]) << i;
  // The panels differ, so the order is seen.
  EXPECT_GT(std::fabs(attendu[0] - attendu[2]), 1e-3f * attendu[0]);
}

}  // namespace zones_requetes_rest_test
