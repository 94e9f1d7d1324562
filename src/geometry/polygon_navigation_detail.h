#pragma once
// The walk to the next point apart shared by the 2D and 3D polygons: only the step and
// the distance test differ between them.

#include <cstdint>

namespace polygon_navigation_detail {

// From point p_id, steps with `step` (the polygon's next or previous index) until a point
// stands apart from p_id's point (`apart(point, origin)`), at most once round; stops
// where a step goes no further.
template <class Polygon, class Step, class Apart>
int32_t indiceNonConfondu(const Polygon& polygon, int32_t p_id, Step step, Apart apart) {
  const auto origin = polygon.get_element(p_id);
  int32_t i = p_id;
  for (int32_t k = 0; k < polygon.Count(); ++k) {
    const int32_t suivant = step(i);
    if (suivant == i) break;
    i = suivant;
    if (apart(polygon.get_element(i), origin)) break;
  }
  return i;
}

}  // namespace polygon_navigation_detail
