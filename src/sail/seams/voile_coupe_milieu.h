#pragma once
// The guide geodesics of the mid-sail vertical seam, behind a replaceable tracer so that a
// failing trace can be produced (the test sails never fail one).

#include <memory>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_polygone_3d;
class t_surface_trimora;

// The geodesic from p_a to p_b on the zone's surface; nil or fewer than two points when it
// cannot be traced.
using t_traceurGeodesiqueMilieu = std::unique_ptr<t_polygone_3d> (*)(t_surface_trimora& p_surface,
                                                                      const t_vect3& p_a, const t_vect3& p_b,
                                                                      t_arbre_zones& p_zone);
// Installs a tracer (nil: the surface's own); returns the one it replaces.
t_traceurGeodesiqueMilieu SetTraceurGeodesiqueMilieu(t_traceurGeodesiqueMilieu p_traceur);
