// Batten ends on the outline of an internal patch of the flat test sail.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace panneau_maillage_patch_lattes_test {

testsupport::OptionsSurfaceTest GrillePL() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 2;
  o.nS = o.nT = 5;
  return o;
}

bool Egaux(const t_vect3& a, const t_vect3& b) {
  return std::fabs(a[0] - b[0]) <= 1e-5f && std::fabs(a[1] - b[1]) <= 1e-5f && std::fabs(a[2] - b[2]) <= 1e-5f;
}

TEST(ExtremitesLattesPatch, OnlyTheBattenEndsOnTheSubPatchOutlineInItsOrder) {
  testsupport::VoileMouleTest sail(testsupport::FlatSailDesign(),
                                   testsupport::QuadrilatereCoins(testsupport::FlatSailDesign().triangle), GrillePL());
  sail.voile->f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 1);
  sail.voile->f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
  t_arbre_zones* zone = sail.voile->f_PlanDeCoupe->arbre_zones();
  t_arbre_zones* zl = sail.voile->f_PlanDeLattes->arbre_zones();
  const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
  const t_polygone_3d& c3 = *zone->contour()->polygone();

  // A single patch on the leech side of a curve down the sail.
  float xmin = 1e9f, xmax = -1e9f;
  for (const t_vect2& p : R.Items()) xmin = std::min(xmin, p[0]), xmax = std::max(xmax, p[0]);
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(R, {xmin + 0.3f * (xmax - xmin), R.GetBaryPoints()[1]}, {0, -1}, res);
  auto patch = std::make_unique<t_couture>(zone, res, 0.0f, cubik, DispoContraintesParDefaut(), false, false, false, 0);
  patch->SetType_Couture_Patch_Interne(0);
  const int32_t i = zone->ajouter_couture_patchInterne(std::move(patch));
  ASSERT_EQ(zone_panneaux::get_NbContourPatchInterne(*zone, i), 1);
  const t_polygone_3d& P3 = zone_panneaux::get_contour_patchInterne3D(*zone, i, 0);

  // Zone outline points on the patch outline and off it.
  std::vector<int32_t> dedans, dehors;
  for (int32_t k = 0; k + 1 < c3.Count(); ++k) {
    bool trouve = false;
    for (int32_t q = 0; q < P3.Count(); ++q) trouve = trouve || Egaux(P3.get_element(q), c3.get_element(k));
    (trouve ? dedans : dehors).push_back(k);
  }
  ASSERT_GE(dedans.size(), 2u);
  ASSERT_GE(dehors.size(), 1u);

  // No batten yet: nothing.
  EXPECT_EQ(zone_panneaux::PointsExtremitesCouturesPatchInterne(*zone, i, 0)->Count(), 0);

  // Three battens whose starts are moved onto outline points: two on the patch (given in
  // reverse outline order), one off it; their own ends lie on no outline point.
  const t_polygone_2d& RL = *zl->contour()->Get_polygone_projete();
  const int32_t cibles[] = {dedans.back(), dehors.front(), dedans.front()};
  std::vector<t_couture*> lattes;
  for (int32_t b = 0; b < 3; ++b) {
    t_res_idpoly r;
    IntersectionDroitePolyOrientee(RL, {RL.GetBaryPoints()[0], RL.GetBaryPoints()[1] + 2.0f * float(b) - 2},
                                   {1, 0}, r);
    auto c = std::make_unique<t_couture>(zl, r, 0, cubik, DispoContraintesParDefaut(), false, false, false, 0);
    c->f_OffsetCoinModifContour = {0.1f, 0};
    lattes.push_back(c.get());
    zl->ajouter_couture(std::move(c));
  }
  // Adding a batten rebuilds the node list: the moved starts are placed afterwards.
  zl->f_donneesContour.f_ListeNoeudPourModifContour->vider();
  for (int32_t b = 0; b < 3; ++b) {
    t_NoeudModifContour nd;
    nd.ElemMC = lattes[size_t(b)];
    nd.indiceExtremiteElemMC = 0;
    nd.Point2dMC = R.get_element(cibles[b]);
    zl->f_donneesContour.f_ListeNoeudPourModifContour->set_NoeudMC(
        zl->f_donneesContour.f_ListeNoeudPourModifContour->Count(), nd);
  }
  const std::unique_ptr<t_polygone_3d> r = zone_panneaux::PointsExtremitesCouturesPatchInterne(*zone, i, 0);
  ASSERT_EQ(r->Count(), 2);
  // In the patch outline's order.
  int32_t q0 = -1, q1 = -1;
  for (int32_t q = P3.Count() - 2; q >= 0; --q) {
    if (Egaux(P3.get_element(q), r->get_element(0))) q0 = q;
    if (Egaux(P3.get_element(q), r->get_element(1))) q1 = q;
  }
  ASSERT_GE(q0, 0);
  ASSERT_GE(q1, 0);
  EXPECT_LT(q0, q1);
  for (int32_t k = 0; k < 2; ++k) EXPECT_FALSE(Egaux(r->get_element(k), c3.get_element(dehors.front())));

  // Unknown patches or sub-patches hold none.
  EXPECT_EQ(zone_panneaux::PointsExtremitesCouturesPatchInterne(*zone, i, 1)->Count(), 0);
  EXPECT_EQ(zone_panneaux::PointsExtremitesCouturesPatchInterne(*zone, i + 1, 0)->Count(), 0);
  EXPECT_EQ(zone_panneaux::PointsExtremitesCouturesPatchInterne(*zone, -1, 0)->Count(), 0);
}

}  // namespace panneau_maillage_patch_lattes_test
