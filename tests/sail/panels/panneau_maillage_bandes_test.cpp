// The flat shapes of the end strips of a panel meshed seam to seam on the flat test sail:
// a plane strip develops without changing its size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/panneau_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace panneau_maillage_bandes_test {

testsupport::OptionsSurfaceTest GrilleMB() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// The largest distance over the pairs of points, so the result does not depend on where the flat
// strip lies or how it is turned. The inner loop starts at i + 1 because a pair counts once; fewer
// than two points give 0.
float Diametre(const t_polygone_2d& p) {
  float d = 0;
  for (int32_t i = 0; i < p.Count(); ++i)
    for (int32_t j = i + 1; j < p.Count(); ++j) {
      const t_vect2 a = p.get_element(i), b = p.get_element(j);
      d = std::max(d, std::hypot(a[0] - b[0], a[1] - b[1]));
    }
  return d;
}

TEST(CouturePlusBandes, EachEndStripIsAsWideFlatAsItsRowEndsAreApart) {
  testsupport::VoileMouleTest sail(testsupport::FlatSailDesign(),
                                   testsupport::QuadrilatereCoins(testsupport::FlatSailDesign().triangle), GrilleMB());
  t_plan_de_coupe plan(sail.voile.get(), 0);
  t_arbre_zones* zone = plan.f_arbre_zones.get();
  const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
  // A line along x at a fraction h of the outline's height, passing through the mean x of its
  // points, meets the outline on both sides; the two crossings carry the seam. Heights 0.3 and 0.6
  // cut the zone into three panels.
  float ymin = 1e9f, ymax = -1e9f, xm = 0;
  for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
  xm /= float(R.Count());
  for (const float h : {0.3f, 0.6f}) {
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    zone->ajouter_couture(
        std::make_unique<t_couture>(zone, res, 0, cubik, DispoContraintesParDefaut(), false, false, false, 0));
  }
  zone->f_reglages.f_methodeMailleur = MAILLAGE_COUTURE_PLUS;
  t_3dAdevelopper m;
  // Both counters are 0 because the mesh is empty: a node's number has to equal its place in the
  // mesh's lists.
  int32_t iExt = 0, iNoeud = 0;
  // The middle panel, the one with a seam on both sides.
  const int32_t p = 1;
  ASSERT_TRUE(zone_panneaux::MaillerPanneauADevelopper(
      *zone, m, iExt, iNoeud, zone_contours_panneaux::get_contour_interne(*zone, p),
      zone_contours_panneaux::get_coins_interne_avec_recou(*zone, p),
      zone_contours_panneaux::get_contour_interne3D(*zone, p),
      zone_contours_panneaux::get_coins_interne3D_avec_recou(*zone, p),
      zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*zone, p),
      zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(*zone, p), nullptr, p,
      false));
  // One entry for the start of the rows and one for their far end.
  ASSERT_EQ(m.f_info_SeamToSeamPlus.Count(), 2);
  for (int32_t e = 0; e < 2; ++e) {
    SCOPED_TRACE(e);
    const t_info_seamToSeamPlus& info = *m.f_info_SeamToSeamPlus.get_element(e);
    ASSERT_NE(info.PolyAPlat, nullptr);
    const t_polygone_2d& plat = *info.PolyAPlat;
    ASSERT_GE(plat.Count(), 4);
    // The strip runs between the row ends along the outline: once flat it spans the same
    // distance as its two row end nodes, within the nodes' spacing.
    const t_vect3 a = m.f_Noeuds_coutures.get_element(info.IndiceMaille0Ext);
    const t_vect3 b = m.f_Noeuds_coutures.get_element(info.IndiceMaille1Ext);
    const float ecart = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    // The tolerance is relative: row ends 2 apart allow a flat width between 1.9 and 2.1.
    EXPECT_NEAR(Diametre(plat), ecart, 0.05f * ecart);
    // A strip between a chord and the outline: thin across, and not folded onto itself.
    float aire = 0;
    // Shoelace sum, which gives twice the signed area. It relies on the outline repeating its
    // first point at the end, and the sign depends on the direction of travel, hence the absolute
    // value below.
    for (int32_t k = 0; k + 1 < plat.Count(); ++k) {
      const t_vect2 u = plat.get_element(k), v = plat.get_element(k + 1);
      aire += u[0] * v[1] - u[1] * v[0];
    }
    EXPECT_GT(std::fabs(aire) / 2, 0.0f);
    // Half the square built on the strip's span; a thin strip stays well below it.
    EXPECT_LT(std::fabs(aire) / 2, 0.5f * ecart * ecart);
  }
}

}  // namespace panneau_maillage_bandes_test
