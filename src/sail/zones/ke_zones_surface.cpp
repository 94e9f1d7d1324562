// The zone's mappings from its reference plane (or from 3D) onto the sail surface it
// works on, its local normal, and the geodesic between two of its points.

#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"

using namespace dbl;

// Null when the zone has no sail, so callers must test the result before laying anything on the
// surface.
t_skeleton* t_arbre_zones::SkeletonDeLaZone() const {
  t_voile_zones* voile = VoileDeZone(*this);
  return voile ? voile->skeleton() : nullptr;
}

// The sail may hold several surfaces; the zone's own f_SurfaceReferenceType setting picks the one
// returned. Null when the zone has no sail.
t_surface_trimora* t_arbre_zones::SurfaceDeLaZone() const {
  t_voile_zones* voile = VoileDeZone(*this);
  return voile ? voile->GetSurfaceSuivantType(f_reglages.f_SurfaceReferenceType) : nullptr;
}

// Lifts the 2D point to 3D on the reference plane, then has the skeleton lay it on the reference
// surface using the plane's normal. pv_out false means the returned point is usable; when there is
// no skeleton the result is kNonTrouve with pv_out true. The other overloads give fewer outputs
// for the same mapping.
t_vect3 t_arbre_zones::Point_PlanRef_To_Surface(const t_vect2& p_Point, bool& pv_out,
                                                t_triangleSurface*& pv_ptr_triangleSurface, bool& pv_interOnMould,
                                                t_vect3& pv_normale, bool p_UseNearestTriangleIfNoInterFound,
                                                bool p_flatVoileSk, bool p_forceCalculNonFlatZone,
                                                const t_vect3& p_RefPlanOriginReplacementPoint,
                                                bool p_UseRefPlanOriginReplacementPoint, bool p_ExcludeSurfaceMargin,
                                                bool p_modeMultiThread,
                                                t_triangleSurface*& pv_lastTriangleSurfaceUsedForMultiThread) {
  // For a zone with f_ZoneRefendue set, p_forceCalculNonFlatZone takes the contour stored in
  // f_donneesContour instead of the one contour() gives. Point and normal must both come from this
  // same contour.
  t_contour_zone* O = (f_ZoneRefendue && p_forceCalculNonFlatZone) ? f_donneesContour.f_contour_zone.get() : contour();
  t_vect3 P = O->Coord3D_PointProjete(p_Point);
  const t_vect3 N = O->PlanRef_Normale();
  pv_interOnMould = false;
  // Flat cases stop on the plane: the point counts as found, without a triangle, and the normal is
  // the plane's. The force flag lifts only the zone's own f_ZoneRefendue; f_ParentZoneRefendue or
  // p_flatVoileSk still keeps the result flat.
  if ((f_ZoneRefendue && !p_forceCalculNonFlatZone) || f_ParentZoneRefendue || p_flatVoileSk) {
    pv_out = false;
    pv_ptr_triangleSurface = nullptr;
    pv_normale = N;
    return P;
  }
  // Slides the start point along N until the plane passes through the replacement point; only the
  // offset along N counts, so the position within the plane is kept. This relies on N having unit
  // length. With N = (0,0,1), a corner barycentre at z = 2 and a replacement at z = 5, k is 3 and
  // a point at z = 2 starts from z = 5.
  if (p_UseRefPlanOriginReplacementPoint) {
    const double k = dot(of(N), of(p_RefPlanOriginReplacementPoint) - of(O->Barycentre_coins()));
    P = single(of(P) + k * of(N));
  }
  // These defaults are the answer when there is no skeleton, since Point_Surface is then skipped.
  pv_out = true;
  pv_ptr_triangleSurface = nullptr;
  t_skeleton* sk = SkeletonDeLaZone();
  t_vect3 X = kNonTrouve;
  if (sk)
    X = sk->Point_Surface(f_reglages.f_SurfaceReferenceType, P, N, pv_out, pv_ptr_triangleSurface, pv_interOnMould,
                          p_UseNearestTriangleIfNoInterFound, p_ExcludeSurfaceMargin, p_modeMultiThread,
                          pv_lastTriangleSurfaceUsedForMultiThread);
  // Without a triangle the plane's normal stands in, so pv_normale is set on every path.
  pv_normale = pv_ptr_triangleSurface ? pv_ptr_triangleSurface->normal : N;
  return X;
}

// Lighter variant for callers that need neither triangle nor normal. It repeats the contour choice
// and the flat test of the full version, so a change to either rule has to be made in both places.
t_vect3 t_arbre_zones::Point_PlanRef_To_Surface(const t_vect2& p_Point, bool& pv_out, bool& pv_interOnMould,
                                                bool p_UseNearestTriangleIfNoInterFound, bool p_flatVoileSk,
                                                bool p_forceCalculNonFlatZone, bool p_modeMultiThread) {
  t_contour_zone* O = (f_ZoneRefendue && p_forceCalculNonFlatZone) ? f_donneesContour.f_contour_zone.get() : contour();
  const t_vect3 P = O->Coord3D_PointProjete(p_Point);
  pv_interOnMould = false;
  if ((f_ZoneRefendue && !p_forceCalculNonFlatZone) || f_ParentZoneRefendue || p_flatVoileSk) {
    pv_out = false;
    return P;
  }
  pv_out = true;
  t_skeleton* sk = SkeletonDeLaZone();
  if (!sk) return kNonTrouve;
  return sk->Point_Surface(f_reglages.f_SurfaceReferenceType, P, O->PlanRef_Normale(), pv_out, pv_interOnMould,
                           p_UseNearestTriangleIfNoInterFound, p_modeMultiThread);
}

// Forwards to the full version and drops the normal. The empty replacement point is ignored
// because its flag is false.
t_vect3 t_arbre_zones::Point_PlanRef_To_Surface(const t_vect2& p_Point, bool& pv_out,
                                                t_triangleSurface*& pv_ptr_triangleSurface, bool& pv_interOnMould,
                                                bool p_UseNearestTriangleIfNoInterFound, bool p_flatVoileSk,
                                                bool p_forceCalculNonFlatZone, bool p_modeMultiThread,
                                                t_triangleSurface*& pv_lastTriangleSurfaceUsedForMultiThread) {
  t_vect3 normale;
  return Point_PlanRef_To_Surface(p_Point, pv_out, pv_ptr_triangleSurface, pv_interOnMould, normale,
                                  p_UseNearestTriangleIfNoInterFound, p_flatVoileSk, p_forceCalculNonFlatZone, {},
                                  /*p_UseRefPlanOriginReplacementPoint=*/false, /*p_ExcludeSurfaceMargin=*/false,
                                  p_modeMultiThread, pv_lastTriangleSurfaceUsedForMultiThread);
}

void t_arbre_zones::Polygone_PlanRef_To_Surface(const t_polygone_2d& p_poly2dSource, t_polygone_3d& p_poly3dDest) {
  p_poly3dDest.vider();
  // Declared outside the loop so that a triangle left there by one vertex is handed to the next
  // call.
  ptr_triangleSurface indice = nullptr;
  for (const t_vect2& p : p_poly2dSource.Items()) {
    bool out = true, surMoule = false;
    ptr_triangleSurface T = nullptr;
    const t_vect3 X = Point_PlanRef_To_Surface(p, out, T, surMoule, /*p_UseNearestTriangleIfNoInterFound=*/true,
                                               /*p_flatVoileSk=*/false, /*p_forceCalculNonFlatZone=*/false,
                                               /*p_modeMultiThread=*/false, indice);
    // Vertices that miss the surface are dropped, so the 3D polygon can be shorter than the
    // source, even empty, and indices in the two need not match.
    if (!out) p_poly3dDest.ajouter(X);
  }
}

namespace {

// The skeleton a 3D point of zone Z is laid on; null when the zone is plane (the point
// stays where it is, not out) or has no skeleton (not found, out).
t_skeleton* SqueletteDePose3d(const t_arbre_zones& Z, const t_vect3& p_Point, bool& pv_out,
                              t_triangleSurface*& pv_ptr_triangleSurface, t_vect3& pv_resultat) {
  // A null return tells the caller to return pv_resultat at once, with pv_out separating the plane
  // case from the missing skeleton. With a skeleton, pv_out starts true and pv_resultat is not
  // used.
  pv_ptr_triangleSurface = nullptr;
  if (Z.ZonePlane()) {
    pv_out = false;
    pv_resultat = p_Point;
    return nullptr;
  }
  pv_out = true;
  pv_resultat = kNonTrouve;
  return Z.SkeletonDeLaZone();
}

}  // namespace

// Starts from the 3D point itself, with no projection onto the reference plane first; the plane
// only supplies the direction. The on-mould flag and the last triangle are local and are not
// reported.
t_vect3 t_arbre_zones::Point3d_To_Surface(const t_vect3& p_Point, bool& p_out,
                                          t_triangleSurface*& p_ptr_triangleSurface) {
  t_vect3 resultat;
  t_skeleton* sk = SqueletteDePose3d(*this, p_Point, p_out, p_ptr_triangleSurface, resultat);
  if (!sk) return resultat;
  bool surMoule = false;
  ptr_triangleSurface dernier = nullptr;
  return sk->Point_Surface(f_reglages.f_SurfaceReferenceType, p_Point, contour()->PlanRef_Normale(), p_out,
                           p_ptr_triangleSurface, surMoule, /*p_UseNearestTriangleIfNoInterFound=*/true,
                           /*p_ExcludeSurfaceMargin=*/false, /*p_modeMultiThread=*/false, dernier);
}

// Same early exits as Point3d_To_Surface, but the skeleton's local-normal search does the laying;
// the plane's normal is still passed to it.
t_vect3 t_arbre_zones::Point3d_To_Surface_WithLocalNormalVect(const t_vect3& p_Point, bool& p_out,
                                                              t_triangleSurface*& p_ptr_triangleSurface) {
  t_vect3 resultat;
  t_skeleton* sk = SqueletteDePose3d(*this, p_Point, p_out, p_ptr_triangleSurface, resultat);
  if (!sk) return resultat;
  return sk->Point3d_To_Surface_WithLocalNormalVect(f_reglages.f_SurfaceReferenceType, p_Point,
                                                    contour()->PlanRef_Normale(), p_out, p_ptr_triangleSurface);
}

// Without a surface the answer is the fixed unit vector (1,0,0), which a caller cannot tell from a
// computed normal.
t_vect3 t_arbre_zones::CalculNormaleLocaleApprox(const t_vect3& p_pointProcheSurface) {
  t_surface_trimora* S = SurfaceDeLaZone();
  return S ? S->CalculNormaleLocaleApprox(p_pointProcheSurface) : t_vect3{1, 0, 0};
}

// On a zone that is not plane, the surface computes the path from both the 3D and the plane ends.
// On a plane zone the path is a straight segment built from the plane points alone, and the 3D
// ends, precision and iteration limit play no part. The caller owns the result and must test it
// for null.
std::unique_ptr<t_polygone_3d> t_arbre_zones::geodesic(const t_vect3& p_pointDep, const t_vect3& p_pointArr,
                                                       const t_vect2& p_planDep, const t_vect2& p_planArr,
                                                       std::vector<t_triangleSurface*>& p_refTriangle,
                                                       float p_precision, int32_t p_nbIterationMax,
                                                       int32_t& p_methodUsed, std::string& p_DebugInfoCalc,
                                                       bool p_useLocalNormalVect, int32_t p_debugParam,
                                                       bool p_ForceHautePrecisionAuxExtremites, bool p_ForceMoyenne) {
  if (!ZonePlane()) {
    t_surface_trimora* S = SurfaceDeLaZone();
    // No surface means no path: the triangles and debug text are emptied, while p_methodUsed keeps
    // the value it came in with.
    if (!S) {
      p_refTriangle.clear();
      p_DebugInfoCalc.clear();
      return nullptr;
    }
    return S->geodesic_M2(p_pointDep, p_pointArr, p_planDep, p_planArr, *this, p_refTriangle, p_precision,
                          p_nbIterationMax, p_methodUsed, p_DebugInfoCalc, p_useLocalNormalVect, p_debugParam,
                          p_ForceHautePrecisionAuxExtremites, p_ForceMoyenne);
  }
  p_refTriangle.clear();
  bool out = true, surMoule = false;
  ptr_triangleSurface T = nullptr, indice = nullptr;
  const t_vect3 A = Point_PlanRef_To_Surface(p_planDep, out, T, surMoule, true, false, false, false, indice);
  const t_vect3 B = Point_PlanRef_To_Surface(p_planArr, out, T, surMoule, true, false, false, false, indice);
  constexpr int32_t kNbSegmentsZonePlane = 20;
  auto res = std::make_unique<t_polygone_3d>();
  // Places points k = 0 to 19 at k/20 of the way from A to B, then adds B itself so the end is
  // exact. From x = 0 to x = 10 the loop gives 0, 0.5, up to 9.5, and B closes the line at 10, for
  // 21 points.
  for (int32_t k = 0; k < kNbSegmentsZonePlane; ++k)
    res->ajouter(single(of(A) + (double(k) / kNbSegmentsZonePlane) * (of(B) - of(A))));
  res->ajouter(B);
  // One null entry per point keeps the triangle list parallel to the polygon, as a plane path lies
  // on no triangle.
  p_refTriangle.assign(size_t(res->Count()), nullptr);
  p_methodUsed = 0;
  p_DebugInfoCalc.clear();
  return res;
}
