// The geodesic of a seam on the cambered sail runs between the seam's own 3D ends, which
// lie on the mould at the luff, the leech and the foot.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/zone_moule_fixture.h"

namespace couture_geodesique_test {

using namespace testsupport;

// Ends on the mould within this (metres).
constexpr double kSurMoule = 1e-4;
// The tolerance the bare geodesic is asked for: its shots stop this close to the target.
constexpr float kPrecisionGeodesique = 0.0002f;

// The cambered sail on its own mould and the root zone of its cutting plan.
struct VoileCambree {
  ScriptedDialogs dialogs;
  std::unique_ptr<t_VoileSk> voile = VoileAvecMoule(CamberedSailDesign());
  t_arbre_zones* zone = nullptr;
  VoileCambree() {
    voile->InitPlans();
    voile->PlanDeCoupe()->reconstruire();
    zone = voile->PlanDeCoupe()->arbre_zones();
  }
  // A geodesic seam along the line through the outline's middle at relative height h.
  t_couture_Geo& PoserGeodesique(float h, const t_vect2& p_dir) {
    auto c = std::make_unique<t_couture_Geo>(zone, ZoneMouleTest::CoupeAuMilieu(*zone, h, p_dir), 0.0f,
                                             DispoContraintesParDefaut(), false, false, false, 0);
    t_couture_Geo& vue = *c;
    zone->ajouter_couture(std::move(c));
    return vue;
  }
  // Distance from p along the plane normal to the zone's surface.
  double DistanceAuMoule(const t_vect3& p) {
    bool out = true;
    t_triangleSurface* T = nullptr;
    const t_vect3 S = zone->Point3d_To_Surface(p, out, T);
    return out ? 1e9 : Dist(S, p);
  }
  std::unique_ptr<t_polygone_3d> Geodesique(t_couture& c) {
    std::vector<t_triangleSurface*> tris;
    int32_t methode = 0;
    std::string info;
    return zone_coutures::geodesic(*zone, c, tris, kPrecisionGeodesique, 100, methode, info, true, -1, false, false);
  }
};

TEST(GeodesiqueCouture, EndsLieOnTheMouldAtLuffLeechAndFoot) {
  VoileCambree v;
  struct Cas {
    float h;
    t_vect2 dir;
  };
  // Luff to leech, slanted luff to leech, foot to leech.
  for (const Cas& cas : {Cas{0.5f, {1, 0}}, Cas{0.3f, {1, 0.3f}}, Cas{0.15f, {0.4f, 1}}}) {
    t_couture_Geo& c = v.PoserGeodesique(cas.h, cas.dir);
    SCOPED_TRACE(cas.h);
    EXPECT_LT(v.DistanceAuMoule(couture_ops::PDebut(c)), kSurMoule);
    EXPECT_LT(v.DistanceAuMoule(couture_ops::PFin(c)), kSurMoule);
    auto g = v.Geodesique(c);
    ASSERT_NE(g, nullptr);
    ASSERT_GE(g->Count(), 2);
    EXPECT_LT(Dist(g->premier(), couture_ops::PDebut(c)), kPrecisionGeodesique);
    EXPECT_LT(Dist(g->dernier(), couture_ops::PFin(c)), kPrecisionGeodesique);
    EXPECT_LT(v.DistanceAuMoule(g->premier()), kSurMoule);
    EXPECT_LT(v.DistanceAuMoule(g->dernier()), kSurMoule);
    // The seam's own polyline ends exactly there.
    const t_polygone_3d& P = c.polygone3d();
    ASSERT_GE(P.Count(), 2);
    EXPECT_LT(v.DistanceAuMoule(P.premier()), kSurMoule);
    EXPECT_LT(v.DistanceAuMoule(P.dernier()), kSurMoule);
    EXPECT_LT(Dist(P.premier(), couture_ops::PDebut(c)), kSurMoule);
    EXPECT_LT(Dist(P.dernier(), couture_ops::PFin(c)), kSurMoule);
  }
}

// A stored end more than 2 mm from where the curve's end maps (the outline moved since it
// was stored) is the one the geodesic runs to.
TEST(GeodesiqueCouture, RunsToTheStoredEndWhenTheCurveEndMapsElsewhere) {
  VoileCambree v;
  t_couture_Geo& c = v.PoserGeodesique(0.5f, {1, 0});
  const t_vect3 Pfin = couture_ops::PFin(c);
  const t_polygone_3d& C = *v.zone->contour()->polygone();
  t_vect3 stockee = C.get_element(c.f_ip2);
  if (Dist(stockee, Pfin) < 0.005) stockee = C.get_element((c.f_ip2 + 1) % C.Count());
  ASSERT_GT(Dist(stockee, Pfin), 0.002);
  c.f_pointFin = stockee;
  EXPECT_LT(Dist(couture_ops::PFin(c), stockee), 1e-9);
  auto g = v.Geodesique(c);
  ASSERT_NE(g, nullptr);
  EXPECT_LT(Dist(g->dernier(), stockee), kPrecisionGeodesique);
  EXPECT_LT(Dist(g->premier(), couture_ops::PDebut(c)), kPrecisionGeodesique);
}

}  // namespace couture_geodesique_test
