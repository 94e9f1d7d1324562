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
// included angle; positive turns counterclockwise about p_N). A bulge of 0 gives the
// segment p_A, p_B.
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

// ---- Simplification and resampling of 3D polylines

// Douglas–Peucker reduction of source into dest (emptied first): the ends, the points
// farther than seuilDistance from the chord of their range, and with garderCoins the
// interior points turning more than seuilAngle (kept without splitting the ranges).
// indices, when given, receives the source index of each kept point. Returns the number
// kept, or 0 when source has 2 points or fewer (then copied whole).
int32_t DouglasPeuckerPoly3d(const t_polygone_3d& source, t_polygone_3d& dest, t_liste_indice* indices,
                             float seuilDistance, float seuilAngle, bool garderCoins);
// The corner flag comes last: a call passing it first would convert silently.
int32_t DouglasPeuckerPoly3d(const t_polygone_3d& source, t_polygone_3d& dest, t_liste_indice* indices, bool,
                             float, float) = delete;
// In place: nbPoints points, the corners turning more than seuilAngle kept (the angle is
// doubled until they fit) and the other points spread over the legs by developed
// length. A corner within a few points of an end must stand apart from it (50 times
// farther with fusionLarge) unless it turns twice as much. One point is repeated to the
// count; a polyline of zero length becomes nbPoints copies of its first point. Nothing
// happens for nbPoints below 2.
void ReEchantillonnerPoly3dAvecCoins(t_polygone_3d& poly, int32_t nbPoints, bool fusionLarge, float seuilAngle);
// In place: the ends and nbPoints − 2 points evenly spaced by developed length between
// them. One point is repeated to the count.
void ReEchantillonnerPoly3dNbPoints(t_polygone_3d& poly, int32_t nbPoints);
// A polyline with polyA's point count moving progressively from polyA (at its start) to
// polyB (at its end) with sens, or from polyB to polyA without it. polyB needs 2 points
// (EListError).
std::unique_ptr<t_polygone_3d> TransitionProgressivePoly3d(const t_polygone_3d& polyA, const t_polygone_3d& polyB,
                                                           bool sens);

// ---- Planes

// Extends the extreme signed distances of the points to the plane a·x + b·y + c·z + d = 0
// and the points that reach them; the caller initialises the four outputs. The first
// point wins a tie.
void DistancesExtremesPointsPlan(const t_liste_vect3& points, t_vect3& ptMin, t_vect3& ptMax, float a, float b,
                                 float c, float d, float& distMin, float& distMax);
// Appends to dest the coordinates along U and V of each source point projected on the
// plane through P0 of unit normal N.
void ProjeterListeVect3SurPlan2d(const t_vect3& P0, const t_vect3& U, const t_vect3& V, const t_vect3& N,
                                 const t_liste_vect3& source, t_liste_vect2& dest);
std::unique_ptr<t_polygone_2d> ProjeterPoly3dSurPlan2d(const t_liste_vect3& poly, const t_vect3& P0,
                                                       const t_vect3& U, const t_vect3& V, const t_vect3& N);

// ---- Segments and 2D circles

std::unique_ptr<t_polygone_3d> CreerPolySegment3d(const t_vect3& A, const t_vect3& B);
// The full circle about C through S: 361 points, the last S again.
std::unique_ptr<t_polygone_2d> Cercle2dCentrePoint(const t_vect2& C, const t_vect2& S);

// ---- Intersection and union of two closed 2D polygons (ke_polygones_clipping.cpp)

// resultat (emptied first) receives the first outline of the result, closed; other
// pieces and holes are dropped. Disjoint polygons, and polygons without extent, leave
// it empty. The intersection fills even-odd, the union non-zero.
void IntersectionPolygonesClipper(const t_polygone_2d& polyA, const t_polygone_2d& polyB, t_polygone_2d& resultat);
void UnionPolygonesClipper(const t_polygone_2d& polyA, const t_polygone_2d& polyB, t_polygone_2d& resultat);
