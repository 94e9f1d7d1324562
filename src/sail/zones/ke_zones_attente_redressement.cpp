// Seam straightening and seam end collection for the split-zone and symmetric walks and
// the cutting scripts, forwarded to the panel layer's routines.

#include "sail/zones/ke_zones_attente_redressement.h"

#include "geometry/ke_polygones_3d.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_zones.h"

// Passes a zone and its seam on to the panel routines, turning references and a side number into
// the arguments these expect. Conversion and straightening act on one seam, while end collection
// runs over the zone's two direct branches.
void ZoneConvertirCoutureEnSPolaire(t_arbre_zones& p_zone, t_couture& p_couture) {
  t_couture* couture = &p_couture;
  zone_panneaux::ConvertSeamTypeToSPolaire(p_zone, couture);
}

bool ZoneRedresserCoutureSPolaire(t_arbre_zones& p_zone, t_couture& p_couture, int32_t p_indiceCouture,
                                  int32_t p_cote, float p_seuil, bool p_reconstruireElementsFils,
                                  bool& pv_modifiee) {
  pv_modifiee = false;
  bool ok = false;
  int32_t nbTours = 0;
  // Side 1 is passed as true, any other value, such as 0 or -1, as false. The count in nbTours is
  // dropped.
  zone_panneaux::RedresserSPolaire(p_zone, p_indiceCouture, p_couture.f_courbe.get(), &p_couture, p_cote == 1, ok,
                                   p_seuil, nbTours, p_reconstruireElementsFils, pv_modifiee);
  return ok;
}

// Branch A is handled before B, both with the same pv_points; a zone without branches leaves it
// untouched.
void ZoneExtremitesCouturesFilles(t_arbre_zones& p_zone, t_polygone_3d& pv_points) {
  for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
    if (branche) zone_panneaux::FillListeExtremitesCoutures(*branche, pv_points, true, false, false);
}
