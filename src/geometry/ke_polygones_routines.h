#pragma once
// Plain routines of the polygon unit on 2D polylines: crossings of a line, a segment or
// another polyline with a polyline, projection on a polyline, frame helpers.
// Segment k joins point k and point k+1; a line is a point and a direction (not
// necessarily unit). No routine raises for lack of a crossing: it shows as nombre 0,
// inter_Ok false, trouve false or an empty list.

#include <array>
#include <cstdint>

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
