#pragma once
// Small vector steps shared by the attachment, asymmetric chord and asymmetric
// spinnaker geometries. A null vector made unit gives NaN on purpose: the computation
// then ends as invalid input instead of placing a corner at a made-up point.

#include <cmath>

#include "foundation/ke_decla.h"
#include "foundation/ke_math.h"

namespace asy_outils {

inline t_vect3 unitaire(const t_vect3& v) {
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / l, v[1] / l, v[2] / l};
}

inline t_vect3 oppose(const t_vect3& v) { return {-v[0], -v[1], -v[2]}; }

// P turned by theta about the line through C along the unit direction a.
inline t_vect3 tourner(const t_vect3& P, const t_vect3& C, const t_vect3& a, float theta) {
  t_vect3 r;
  rotation_autour_axe_3d(C, a, P, theta, r);
  return r;
}

inline t_vect2 moins2(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }

inline t_vect2 plus2(const t_vect2& a, const t_vect2& v, float k) {
  return {a[0] + k * v[0], a[1] + k * v[1]};
}

inline t_vect2 unitaire2(const t_vect2& v) {
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  return {v[0] / l, v[1] / l};
}

inline t_vect3 en3d(const t_vect2& v, float z = 0) { return {v[0], v[1], z}; }

inline bool fini2(const t_vect2& p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

}  // namespace asy_outils
