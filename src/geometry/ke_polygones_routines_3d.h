#pragma once
// Plain routines of the polygon unit that build 3D polylines: arcs, circles and
// elliptical arcs as drawing files describe them, one piece per degree of sweep.
// Each returns a new polygon that the caller owns.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"

// The arc from p_A to p_B whose DXF bulge is p_bulge (the tangent of a quarter of the
// included angle; positive turns counterclockwise about p_N). The bulge must not be 0.
std::unique_ptr<t_polygone_3d> ArcDepuisBulge3d(const t_vect3& p_A, const t_vect3& p_B, const t_vect3& p_N,
                                                float p_bulge);
// The arc about p_C from p_S to p_E, counterclockwise about p_N: n + 1 points for n
// pieces of about a degree, at least 4 pieces. p_S and p_E end it exactly.
std::unique_ptr<t_polygone_3d> ArcCentreDebutFin3d(const t_vect3& p_C, const t_vect3& p_S, const t_vect3& p_E,
                                                   const t_vect3& p_N);
// The full circle about p_C through p_S in the plane of normal p_N: 361 points, the
// last p_S again.
std::unique_ptr<t_polygone_3d> Cercle3dCentrePoint(const t_vect3& p_C, const t_vect3& p_S, const t_vect3& p_N);
// The elliptical arc of a DXF ELLIPSE: centre p_C, major axis ending at p_P, minor axis
// p_rapport times as long along p_N × (p_P − p_C), from parameter p_debut to p_fin
// (radians): n + 1 points for n pieces of about a degree, at least 4.
std::unique_ptr<t_polygone_3d> Ellipse3dDxf(const t_vect3& p_C, const t_vect3& p_P, const t_vect3& p_N,
                                            float p_rapport, float p_debut, float p_fin);

// ---- Crossings of a 2D line with a 3D polyline seen from above

// The first two distinct crossings (within 1e-5 per coordinate counts as one) of the line
// through p_P with direction p_D with the XY projection of the polyline, in segment
// order; z is interpolated along the crossed segment. Two crossings are ordered along
// p_D. An output that receives no crossing keeps what it held. Returns the number of
// crossings written, 0 to 2.
int32_t intersections_droite_poly3d_xy(const t_liste_vect3& p_poly, const t_vect2& p_D, const t_vect2& p_P,
                                       t_vect3& pv_X1, t_vect3& pv_X2);
