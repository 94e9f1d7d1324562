// Stand-ins for the seam straightening and the internal-patch outlines of the panel layer.

#include "sail/zones/ke_zones_attente_redressement.h"

#include "geometry/ke_polygones_3d.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_zones.h"

// Stand-in: the seam keeps its curve kind.
void ZoneConvertirCoutureEnSPolaire(t_arbre_zones&, t_couture&) {}

// Stand-in: no straightening, reported as done without change.
bool ZoneRedresserCoutureSPolaire(t_arbre_zones&, t_couture&, int32_t, int32_t, float, bool, bool& pv_modifiee) {
  pv_modifiee = false;
  return true;
}

// Stand-in: the ends of the zone seams of the two branches.
void ZoneExtremitesCouturesFilles(t_arbre_zones& p_zone, t_polygone_3d& pv_points) {
  for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()}) {
    if (!branche || !branche->couture_fille()) continue;
    pv_points.ajouter(branche->couture_fille()->PDebut());
    pv_points.ajouter(branche->couture_fille()->PFin());
  }
}
