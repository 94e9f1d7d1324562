#pragma once
// What the shape asks of the sail code above it: the sail that owns a skeleton and a
// surface definition, the zone a geodesic runs in and the reference plane of a zone's
// outline. The sail element, the zone tree and the zone outline implement them, so the
// shape stays below the rest of the sail and never includes their headers.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_skeleton;
class t_surface_trimora;
class t_polygone_2d;
class t_polygone_3d;
struct t_triangleSurface;

// A zone outline's reference plane (t_contour_zone).
class t_plan_zone {
public:
  virtual ~t_plan_zone() = default;
  virtual t_vect3 Barycentre_coins() = 0;
  virtual t_vect3 PlanRef_U() = 0;
  virtual t_vect3 PlanRef_V() = 0;
  virtual t_vect3 PlanRef_Normale() = 0;
  virtual t_vect3 Normale_Moyenne() = 0;
  virtual t_vect2 Projeter_Point3d_Sur_PlanRef(const t_vect3& p_Point) = 0;
  // The outline in 3D (closed) and projected onto the plane.
  virtual t_polygone_3d* polygone() const = 0;
  virtual t_polygone_2d* polygone_projete() = 0;
};

// The zone a geodesic runs in (t_arbre_zones).
class t_zone_geodesique {
public:
  virtual ~t_zone_geodesique() = default;
  // The zone's outline; never nil.
  virtual t_plan_zone* PlanDeReference() = 0;
  virtual t_skeleton* SkeletonDeLaZone() const = 0;
  virtual t_vect3 Point_PlanRef_To_Surface(const t_vect2& p_Point, bool& pv_out,
                                           t_triangleSurface*& pv_ptr_triangleSurface, bool& pv_interOnMould,
                                           bool p_UseNearestTriangleIfNoInterFound, bool p_flatVoileSk,
                                           bool p_forceCalculNonFlatZone, bool p_modeMultiThread,
                                           t_triangleSurface*& pv_lastTriangleSurfaceUsedForMultiThread) = 0;
  virtual t_vect3 Point3d_To_Surface_WithLocalNormalVect(const t_vect3& p_Point, bool& p_out,
                                                         t_triangleSurface*& p_ptr_triangleSurface) = 0;
};

// The sail that owns a skeleton and a surface definition (t_VoileSk).
class t_voile_forme {
public:
  virtual ~t_voile_forme() = default;
  virtual t_skeleton* skeleton() const = 0;
  virtual t_surface_trimora* surfaceMoule() const = 0;
  // 1 the panel surface; any other value the mould.
  virtual t_surface_trimora* GetSurfaceSuivantType(int32_t p_TypeSurface) = 0;
  // The outline of the zone tree of the batten plan, or of the cutting plan without one;
  // nil when the sail has no cutting plan or the plan no zone tree.
  virtual t_plan_zone* PlanDeReferenceDecoupe() const = 0;
};
