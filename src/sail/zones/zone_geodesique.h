#pragma once
// Lines drawn on a zone's reference surface.

#include <memory>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_polygone_3d;
struct t_triangleSurface;

namespace zone_geodesique {

// A surface line of length p_longueur from p_depart along p_direction on the zone's
// reference surface; with p_trim it stops at the outline p_contour (3D), points on
// border triangles farther than p_pas from it ending it. A turn of 120 degrees or more
// ends it. pv_normales, when given, receives the triangle normal of each point. Nil
// without a surface.
std::unique_ptr<t_polygone_3d> TirerGeodesiqueSurfaceReference(t_arbre_zones& p_zone, const t_vect3& p_depart,
                                                               t_triangleSurface* p_triangleDepart,
                                                               const t_vect3& p_direction, float p_longueur,
                                                               const t_polygone_3d* p_contour, bool p_trim, float p_pas,
                                                               t_polygone_3d* pv_normales);

}  // namespace zone_geodesique
