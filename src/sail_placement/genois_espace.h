#pragma once
// Space vector steps shared by the placement kinds built in three dimensions (for the genoa
// kinds from tape measures: x forward, y up, z across).

#include <cmath>

#include "foundation/ke_decla.h"

namespace genesp {

inline t_vect3 Plus(const t_vect3& a, const t_vect3& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline t_vect3 Moins(const t_vect3& a, const t_vect3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline t_vect3 Fois(const t_vect3& v, float k) { return {k * v[0], k * v[1], k * v[2]}; }
// a + k·v
inline t_vect3 PlusK(const t_vect3& a, const t_vect3& v, float k) {
  return {a[0] + k * v[0], a[1] + k * v[1], a[2] + k * v[2]};
}
inline float Scalaire(const t_vect3& a, const t_vect3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline t_vect3 Vectoriel(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline float Norme(const t_vect3& v) { return std::sqrt(Scalaire(v, v)); }
// A null vector gives NaN on purpose: the computation then ends as invalid input.
inline t_vect3 Unitaire(const t_vect3& v) { return Fois(v, 1 / Norme(v)); }
// A quarter turn counterclockwise about z, (x, y, z) → (−y, x, z).
inline t_vect3 PerpZ(const t_vect3& v) { return {-v[1], v[0], v[2]}; }
inline bool EstFini(const t_vect3& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
// A point of an invalid computation that has no value is put at the origin, so that the
// wire figure stays drawable.
inline void OrigineSiNonFini(t_vect3& v) {
  if (!EstFini(v)) v = {0, 0, 0};
}

inline constexpr t_vect3 kVerticale{0, 1, 0};
inline constexpr t_vect3 kAxeZ{0, 0, 1};

}  // namespace genesp
