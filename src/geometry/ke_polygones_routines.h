#pragma once
// Plain routines of the polygon unit on 2D polylines: crossings of a line, a segment or
// another polyline with a polyline, projection on a polyline, frame helpers.
// Segment k joins point k and point k+1; a line is a point and a direction (not
// necessarily unit). No routine raises for lack of a crossing: it shows as nombre 0,
// inter_Ok false, trouve false or an empty list.

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"

// Up to two crossings with the start index of the segment that holds each; only the
// first `nombre` entries are meaningful.
struct t_res_idpoly {
  std::array<t_vect2, 2> point{};
  std::array<int32_t, 2> indice{-1, -1};
  int32_t nombre = 0;
  bool inter_Ok = false;  // two usable crossings, in each routine's own sense
  float position = 0;     // a parameter along a segment where a routine sets one
};

// Every crossing of the line (P, D) with the polyline, in segment order. An end lying on
// the line counts for the segment that ends there; a segment along the line gives its
// midpoint. Both lists are emptied first.
void IntersectionDroitePolyTous(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D,
                                t_liste_vect2& points, t_liste_indice& indices);
// The y where the vertical line x = p_x crosses the polyline; false unless it crosses once.
bool CroisementVerticalUnique(const t_liste_vect2& poly, float p_x, float& pv_y);

// ---- Frames and segment coordinates

// P in the frame of segment AB over its length: t along AB (0 at A, 1 at B), s across
// it, positive on the left of A→B. A = B gives s = t = 0.
void CoordonneesPointDansRepereSegment(const t_vect2& A, const t_vect2& B, const t_vect2& P, float& s, float& t);
// Grows the frame by the margin on its four sides.
void ElargirCadre(t_cadre& cadre, float marge);
// Bounds included.
bool PointDansCadre(const t_cadre& cadre, const t_vect2& P);

// ---- Crossing records

// Swaps the two crossings of a record holding two; nothing otherwise.
void InverserResIdPoly(t_res_idpoly& res);
// The nearer and the farther crossing from ref (crossing 1 is the nearer on a tie); with
// one crossing both receive it, with none they are not written. ok receives inter_Ok.
void TrierIntersectionsParDistance(const t_vect2& ref, const t_res_idpoly& res, t_vect2& ptProche, t_vect2& ptLoin,
                                   int32_t& idProche, int32_t& idLoin, bool& ok);

// ---- Crossings of a line

// The two outermost crossings along the line, the smaller segment index first; fewer
// crossings are stored as found. Nothing is written below 2 points.
void IntersectionDroitePolyDeuxExtremes(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D,
                                        t_res_idpoly& res);
// The two crossings nearest to P, the smaller segment index first.
void IntersectionDroitePolyDeuxPlusProches(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D,
                                           t_res_idpoly& res);
// The outermost crossings ordered along D; inter_Ok only for two distinct crossings.
void IntersectionDroitePolyOrientee(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D,
                                    t_res_idpoly& res);
void IntersectionDroitePolyOrienteePt(const t_liste_vect2& poly, t_vect2 P, t_vect2 D, t_res_idpoly& res);
// The nearest crossings ordered along D.
void IntersectionDroitePolyProchesOrientee(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D,
                                           t_res_idpoly& res);

// ---- Crossings of a segment

// The first crossing of segment AB, in polyline order from segment indiceDepart, with
// the tolerance marge on the sides of AB. indice is meaningful only when trouve.
void IntersectionSegmentPoly(const t_liste_vect2& poly, const t_vect2& A, const t_vect2& B, int32_t& indice,
                             t_vect2& point, bool& trouve, int32_t indiceDepart, float marge);
// What IntersectionSegmentPoly makes of one polyline segment q0–q1 whose frame meets the
// frame of AB: no crossing, a crossing rejected after the routine set its index, or the
// crossing point. Outline indexes test their candidate segments through it.
enum class t_croisementSegment { aucun, indiceSeul, trouve };
t_croisementSegment CroisementSegmentSegment(const t_vect2& q0, const t_vect2& q1, const t_vect2& A,
                                             const t_vect2& B, float marge, t_vect2& point);
// From segment 0 without tolerance; the option changes nothing.
void IntersectionSegmentPolySimple(const t_liste_vect2& poly, const t_vect2& A, const t_vect2& B, int32_t& indice,
                                   t_vect2& point, bool& trouve, bool option);
// Appends every crossing of segment AB farther than ecart from both A and B, ordered
// from A to B. A crossing that the gap cannot separate from its neighbours (ecart not
// positive, or too small to move a point) ends the search on that side.
void ListerIntersectionsSegmentPoly(const t_liste_vect2& poly, const t_vect2& A, const t_vect2& B,
                                    t_liste_vect2& liste, float marge, float ecart);

// ---- Crossings of two polylines

// Every crossing of the two polylines: for each segment of polyB in turn, its crossings
// ordered by distance from its start. The lists are created when null, else emptied.
void ListerIntersectionsPolyPoly(const t_liste_vect2& polyA, const t_liste_vect2& polyB,
                                 std::unique_ptr<t_liste_indice>& indicesA, std::unique_ptr<t_liste_indice>& indicesB,
                                 std::unique_ptr<t_liste_vect2>& points);
// The two crossings farthest apart, with the polyA segment indices in resA and the polyB
// ones in resB. When polyA has fewer than 3 points, polyB fewer than 2 or their frames
// are apart, resA is reset (points (0, 0), indices −1, position −1) and resB untouched.
void IntersectionPolyPolyDetail(t_polygone_2d& polyA, t_polygone_2d& polyB, t_res_idpoly& resA, t_res_idpoly& resB);
t_res_idpoly IntersectionPolyPoly(t_polygone_2d& polyA, t_polygone_2d& polyB);
// The first crossing walking polyB forwards and polyA backwards; a polyB segment that
// had to merge pieces shorter than eps_points only counts when no other segment crosses.
// indice[0] is the polyA segment, indice[1] the polyB one, position the parameter on
// the polyA segment.
void PremiereIntersectionPolyPoly(const t_liste_vect2& polyA, const t_liste_vect2& polyB, t_res_idpoly& res);

// ---- Projection

// The nearest point of the polyline and its segment; indice −1 and point P below 2
// points or when every segment is farther than 1e4.
void ProjeterPointSurPolyIndice(const t_vect2& P, const t_liste_vect2& poly, int32_t& indice, t_vect2& point);
void ProjeterPointSurPoly(const t_vect2& P, const t_liste_vect2& poly, t_vect2& point);

// ---- Point reduction

// The Douglas–Peucker step on the points p_premier .. p_dernier: the interior point
// farthest from the chord segment (the first of equals) is flagged in p_garder when its
// squared distance exceeds p_seuilDistanceCarre, and both halves are treated alike.
// p_garder must hold a flag for every point of the range.
void MarquerPointsDouglasPeucker2d(const t_liste_vect2& p_points, t_liste_Boolean& p_garder, int32_t p_premier,
                                   int32_t p_dernier, float p_seuilDistanceCarre);
void MarquerPointsDouglasPeucker3d(const t_liste_vect3& p_points, t_liste_Boolean& p_garder, int32_t p_premier,
                                   int32_t p_dernier, float p_seuilDistanceCarre);
