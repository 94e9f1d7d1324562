#pragma once
// Plane vector steps shared by the genoa kinds that work in the boat's centre plane
// (x forward, y up, z = 0).

#include <cmath>
#include <string>

#include "foundation/ke_decla.h"
#include "sail_placement/triangulation.h"

namespace genplan {

// Below this sine of the angle between the clew line and the LP line the clew would lie
// out of all reach: the lines count as parallel and the input as invalid.
inline constexpr float kSinusParallele = 1e-5f;
// Track ends closer than this are one point: the track has no direction of its own.
inline constexpr float kLongueurRailNulle = 1e-5f;

inline t_vect2 Moins(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
// a + k·v
inline t_vect2 PlusK(const t_vect2& a, const t_vect2& v, float k) {
  return {a[0] + k * v[0], a[1] + k * v[1]};
}
inline float Norme(const t_vect2& v) { return std::hypot(v[0], v[1]); }
// A null vector gives NaN on purpose: the computation then ends as invalid input.
inline t_vect2 Unitaire(const t_vect2& v) {
  const float l = Norme(v);
  return {v[0] / l, v[1] / l};
}
// For drawing: a null vector stays null.
inline t_vect2 UnitaireOuNul(const t_vect2& v) {
  const float l = Norme(v);
  return l > 0 ? t_vect2{v[0] / l, v[1] / l} : t_vect2{0, 0};
}
// A quarter turn counterclockwise, (x, y) → (−y, x).
inline t_vect2 Plus90(const t_vect2& v) { return {-v[1], v[0]}; }
// A quarter turn clockwise, (x, y) → (y, −x).
inline t_vect2 Moins90(const t_vect2& v) { return {v[1], -v[0]}; }
inline float Scalaire(const t_vect2& a, const t_vect2& b) { return a[0] * b[0] + a[1] * b[1]; }
inline float Vectoriel(const t_vect2& a, const t_vect2& b) { return a[0] * b[1] - a[1] * b[0]; }
inline t_vect3 En3d(const t_vect2& v) { return {v[0], v[1], 0}; }
inline t_vect2 En2d(const t_vect3& v) { return {v[0], v[1]}; }
inline bool EstFini(const t_vect2& v) { return std::isfinite(v[0]) && std::isfinite(v[1]); }
// Two unit directions that no line of one can cross a line of the other within reach.
inline bool DirectionsParalleles(const t_vect2& u, const t_vect2& v) {
  return !(std::fabs(Vectoriel(u, v)) > kSinusParallele);
}
// A point of an invalid computation that has no value is put at the origin, so that the
// wire figure stays drawable.
inline void OrigineSiNonFini(t_vect2& v) {
  if (!EstFini(v)) v = {0, 0};
}

}  // namespace genplan
