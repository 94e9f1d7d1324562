#pragma once
// The set-up of the panel benches: the cambered test sail on a 4 x 4 patch mould bulged
// by half a metre, and the root zone of its cutting plan cut by horizontal seams.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace benchzone {

inline testsupport::OptionsSurfaceTest OptionsMouleBombe() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
  o.nS = o.nT = 21;
  return o;
}

inline testsupport::FonctionSurface MouleBombe() {
  const testsupport::FonctionSurface base = testsupport::QuadrilatereCoins(testsupport::CamberedSailDesign().triangle);
  return [base](double S, double T) {
    t_vect3 p = base(S, T);
    p[2] += float(0.5 * std::sin(3.14159265358979 * S) * std::sin(3.14159265358979 * T));
    return p;
  };
}

// n heights evenly spread strictly between 0 and 1.
inline std::vector<float> HauteursEgales(int32_t n) {
  std::vector<float> h;
  for (int32_t i = 1; i <= n; ++i) h.push_back(float(i) / float(n + 1));
  return h;
}

// n heights at the middles of n equal bands.
inline std::vector<float> HauteursCentrees(int32_t n) {
  std::vector<float> h;
  for (int32_t k = 0; k < n; ++k) h.push_back((float(k) + 0.5f) / float(n));
  return h;
}

// Horizontal seams across the zone at the given relative heights (0 at the outline's
// lowest point, 1 at its highest), each with the given overlap.
inline void PoserCouturesHorizontales(t_arbre_zones& p_zone, const std::vector<float>& p_hauteurs,
                                      float p_recouvrement = 0) {
  const t_polygone_2d& R = *p_zone.contour()->Get_polygone_projete();
  float ymin = 1e9f, ymax = -1e9f, xm = 0;
  for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
  xm /= float(R.Count());
  for (const float h : p_hauteurs) {
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    p_zone.ajouter_couture(std::make_unique<t_couture>(&p_zone, res, p_recouvrement, cubik,
                                                       DispoContraintesParDefaut(), false, false, false, 0));
  }
}

// The cutting plan's root zone cut by horizontal seams at the given relative heights
// (0 at the outline's lowest point, 1 at its highest), each with the given overlap.
struct ZoneBombeeCoupee {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;

  explicit ZoneBombeeCoupee(const std::vector<float>& p_hauteurs, float p_recouvrement = 0)
      : sail(testsupport::CamberedSailDesign(), MouleBombe(), OptionsMouleBombe()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    PoserCouturesHorizontales(*zone, p_hauteurs, p_recouvrement);
  }
};

}  // namespace benchzone
