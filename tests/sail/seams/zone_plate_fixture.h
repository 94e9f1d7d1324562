#pragma once
// The root zone of a plan on the flat test sail (3 × 3 patches of 11 × 11 samples) and
// seams laid across it at a relative height (0 foot, 1 head).

#include <algorithm>
#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace zone_plate_fixture {

inline testsupport::OptionsSurfaceTest GrilleZonePlate() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

struct ZonePlate {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  explicit ZonePlate(int32_t type = 0) : sail(testsupport::FlatSailDesign(), {}, GrilleZonePlate()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), type);
    zone = plan->f_arbre_zones.get();
  }
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  // The two crossings of the horizontal line at height h of the outline (0 foot, 1 head).
  t_res_idpoly Croisements(float h) {
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    return res;
  }
  std::unique_ptr<t_couture> Couture(float h, t_TypeCouture type = H_Null) {
    auto c = std::make_unique<t_couture>(zone, Croisements(h), 0.0f, cubik, DispoContraintesParDefaut(), false, false,
                                         false, 0);
    c->f_TypeCouture = type;
    return c;
  }
};

}  // namespace zone_plate_fixture
