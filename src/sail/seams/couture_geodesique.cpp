// The seam entry points of the geodesics and the overlap line: each takes the seam's
// ends or polyline and calls the form that takes them. The 3D ends are the seam's own
// (PDebut, PFin), which stay on the zone's outline when the plane end maps elsewhere.

#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace {

// Parameter 0 is the start of the seam's curve and 1 its end; the third coordinate is dropped. A
// seam without a curve yields a default point instead of failing.
t_vect2 extremitePlane(t_couture& p_couture, float p_t) {
  const t_vect3 P = p_couture.f_courbe ? p_couture.f_courbe->Point_a(p_t) : t_vect3{};
  return {P[0], P[1]};
}

}  // namespace

// Passes each end twice, as a 3D point from the seam and as a plane point from its curve, because
// the two need not map onto each other exactly. The triangles, the method used and the debug text
// come back through the reference parameters.
std::unique_ptr<t_polygone_3d> t_surface_trimora::geodesic_M2(
    t_couture& p_couture, t_arbre_zones& p_arbreZone, std::vector<ptr_triangleSurface>& p_refTriangle,
    float p_precision, int32_t p_nbIterationMax, int32_t& p_methodUsed, std::string& p_DebugInfoCalc,
    bool p_useLocalNormalVect, int32_t p_debugParam, bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne) {
  const t_vect2 pD = extremitePlane(p_couture, 0), pA = extremitePlane(p_couture, 1);
  return geodesic_M2(couture_ops::PDebut(p_couture), couture_ops::PFin(p_couture), pD, pA, p_arbreZone, p_refTriangle,
                     p_precision, p_nbIterationMax, p_methodUsed, p_DebugInfoCalc, p_useLocalNormalVect, p_debugParam,
                     p_ForceHautePrecisionAuxExtremites, p_ForceMoyenne);
}

std::unique_ptr<t_polygone_3d> zone_coutures::geodesic(t_arbre_zones& p_zone, t_couture& p_couture,
                                                       std::vector<t_triangleSurface*>& p_refTriangle,
                                                       float p_precision, int32_t p_nbIterationMax,
                                                       int32_t& p_methodUsed, std::string& p_DebugInfoCalc,
                                                       bool p_useLocalNormalVect, int32_t p_debugParam,
                                                       bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne) {
  const t_vect2 pD = extremitePlane(p_couture, 0), pA = extremitePlane(p_couture, 1);
  // In a flat zone the 3D ends are not asked of the seam: default points fill their places and the
  // plane ends pD and pA carry the positions.
  const t_vect3 D = p_zone.ZonePlane() ? t_vect3{} : couture_ops::PDebut(p_couture);
  const t_vect3 A = p_zone.ZonePlane() ? t_vect3{} : couture_ops::PFin(p_couture);
  return p_zone.geodesic(D, A, pD, pA, p_refTriangle, p_precision, p_nbIterationMax, p_methodUsed, p_DebugInfoCalc,
                         p_useLocalNormalVect, p_debugParam, p_ForceHautePrecisionAuxExtremites, p_ForceMoyenne);
}

std::unique_ptr<t_polygone_3d> t_surface_trimora::PoserRecouvrementCouture(t_couture& p_couture, bool p_sensNormal,
                                                                           bool p_sensNormalParcourCoutour) {
  const t_polygone_3d& poly = p_couture.polygone3d();
  // An empty list that outlives the call, so that tris can be a reference in both cases and no
  // triangle list is copied.
  static const std::vector<ptr_triangleSurface> kAucun;
  const std::vector<ptr_triangleSurface>& tris =
      p_couture.RefTrianglesSurface() ? *p_couture.RefTrianglesSurface() : kAucun;
  // The width of the overlap is the seam's own f_recouvrement; the two direction flags pass
  // through unchanged.
  return PoserRecouvrementCouture(poly, tris, p_couture.f_recouvrement, p_sensNormal, p_sensNormalParcourCoutour);
}
