#pragma once
// The order in which the slides of one edge are laid: from a start point, each time the
// remaining slide nearest (3D distance) to the last one laid, ties going to the slide
// collected first. A k-d tree keeps each step near log n, so that an edge of thousands of
// slides lays in about n log n.

#include <cstdint>
#include <vector>

#include "foundation/ke_decla.h"

// Indices into p_points in laying order. Points with a non-finite coordinate are never the
// nearest: they come last, in their order.
std::vector<int32_t> OrdreSlidesPlusProcheDabord(const std::vector<t_vect3>& p_points, const t_vect3& p_depart);
