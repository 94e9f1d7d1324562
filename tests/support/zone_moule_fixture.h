#pragma once
// The root zone of a cutting plan of the flat or cambered test sail, on a mould raised by
// a bump, the straight cut across its outline that the zone-seam tests split it by, and
// the seam along that cut.

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace testsupport {

// The bilinear surface through the sail's corners, raised by a bump of the given depth.
inline FonctionSurface MouleBosse(const SailDesign& design, float creux) {
  const FonctionSurface base = QuadrilatereCoins(design.triangle);
  return [base, creux](double S, double T) {
    t_vect3 p = base(S, T);
    p[2] += float(creux * std::sin(3.14159265358979 * S) * std::sin(3.14159265358979 * T));
    return p;
  };
}

// The cambered sail lies on a bump 0.5 deep, the flat one on its flat mould.
struct ZoneMouleTest {
  VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  explicit ZoneMouleTest(bool cambre = false)
      : sail(cambre ? CamberedSailDesign() : FlatSailDesign(),
             MouleBosse(cambre ? CamberedSailDesign() : FlatSailDesign(), cambre ? 0.5f : 0), GrilleTroisPatches()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
  }
  // The line through the middle of z's outline at relative height h, along p_dir.
  static t_res_idpoly CoupeAuMilieu(t_arbre_zones& z, float h, const t_vect2& p_dir) {
    const t_polygone_2d& R = *z.contour()->Get_polygone_projete();
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (int32_t i = 0; i < R.Count(); ++i) {
      const t_vect2& p = R.get_element(i);
      ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    }
    xm /= float(R.Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, p_dir, res);
    return res;
  }
  // A plain cubic seam of z along that line, not added to z.
  static std::unique_ptr<t_couture> CoutureAuMilieu(t_arbre_zones& z, float h, const t_vect2& p_dir,
                                                    float p_recouvrement = 0) {
    return std::make_unique<t_couture>(&z, CoupeAuMilieu(z, h, p_dir), p_recouvrement, cubik,
                                       DispoContraintesParDefaut(), false, false, false, 0);
  }
  // The root cut by p_couture as a zone seam, both branches split zones.
  void CouperEnZonesRefendues(std::unique_ptr<t_couture> p_couture) {
    zone_reconstruction::Couper_Zone(*zone, std::move(p_couture), 0, true);
    zone->branche_a()->SetZoneRefendue(true);
    zone->branche_b()->SetZoneRefendue(true);
  }
};

// How a test zone is made: the sail, the depth of the bump it lies on, and the type of
// the cutting plan whose root zone it is.
struct OptionsZoneVoile {
  SailDesign design = FlatSailDesign();
  float creux = 0;
  int32_t typePlan = 0;
};

// A sail on its bump mould and the root zone of a plan, with seams laid straight across
// the zone's outline.
struct ZoneVoile {
  VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  explicit ZoneVoile(const OptionsZoneVoile& o = {})
      : sail(o.design, MouleBosse(o.design, o.creux), GrilleTroisPatches()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), o.typePlan);
    zone = plan->f_arbre_zones.get();
  }
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  // The crossings of the line through the outline's middle at height ratio h, along d.
  t_res_idpoly Croisements(float h, t_vect2 d = {1, 0}) { return ZoneMouleTest::CoupeAuMilieu(*zone, h, d); }
  // A plain cubic seam along that line, added to the zone.
  t_couture* AjouterCouture(float h, float recou = 0, t_vect2 d = {1, 0}) {
    auto c = ZoneMouleTest::CoutureAuMilieu(*zone, h, d, recou);
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
};

// Control point i of the seam's curve in the zone plane.
inline t_vect2 PointControle(t_couture& c, int32_t i) {
  bool valide = false;
  t_vect2 P{};
  c.f_courbe->get_point_controle_valide(i, valide, P);
  return P;
}

}  // namespace testsupport
