#pragma once
// Seam straightening and seam end collection used by the split-zone and symmetric walks.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_couture;
class t_polygone_3d;

// Turns the seam into a polar-spline seam. A geodesic seam is replaced in the zone by a
// plain copy and p_couture freed: read the seam again from the zone afterwards.
void ZoneConvertirCoutureEnSPolaire(t_arbre_zones& p_zone, t_couture& p_couture);
// Straightens the seam (index -1: the zone seam) so that the panel on p_cote gets a
// straight edge; false when it failed, pv_modifiee when the seam changed.
bool ZoneRedresserCoutureSPolaire(t_arbre_zones& p_zone, t_couture& p_couture, int32_t p_indiceCouture,
                                  int32_t p_cote, float p_seuil, bool p_reconstruireElementsFils,
                                  bool& pv_modifiee);
// The end points of the zone seams inside the zone (not recursive).
void ZoneExtremitesCouturesFilles(t_arbre_zones& p_zone, t_polygone_3d& pv_points);
