#pragma once
// Panels for the tests of the operations along a stretch of the outline.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "sail/flat/image_base.h"

namespace outline_ops_test {

// Coordinates in 4-byte reals.
constexpr float kTol = 1e-5f;

inline void contour(t_ImageBase& p, std::initializer_list<t_vect2> points) {
  for (const t_vect2& q : points) p.Ajoute(1, 1, q[0], q[1]);
}

// The closed 4 × 1 rectangle with a vertex every 0.5 along its long sides, its first
// point repeated as its last, as the development stores an outline. Counter-clockwise:
// 0–8 the bottom from (0, 0) to (4, 0), 9–17 the top from (4, 1) to (0, 1), 18 the
// closing point. Clockwise: 0 (0, 0), 1–9 the top from (0, 1) to (4, 1), 10–17 the bottom
// from (4, 0) to (0.5, 0), 18 the closing point.
inline void rectangle4x1(t_ImageBase& p, bool p_trigo) {
  std::vector<t_vect2> bas, haut;
  for (int32_t i = 0; i <= 8; ++i) bas.push_back({0.5f * float(i), 0});
  for (int32_t i = 8; i >= 0; --i) haut.push_back({0.5f * float(i), 1});
  if (p_trigo) {
    for (const t_vect2& q : bas) p.Ajoute(1, 1, q[0], q[1]);
    for (const t_vect2& q : haut) p.Ajoute(1, 1, q[0], q[1]);
  } else {
    p.Ajoute(1, 1, 0, 0);
    for (auto it = haut.rbegin(); it != haut.rend(); ++it) p.Ajoute(1, 1, (*it)[0], (*it)[1]);
    for (auto it = bas.rbegin(); it != bas.rend() - 1; ++it) p.Ajoute(1, 1, (*it)[0], (*it)[1]);
  }
  p.Ajoute(1, 1, 0, 0);
}

inline bool proches(const t_vect2& a, const t_vect2& b, float tol = kTol) {
  return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol;
}

// The points added after the first p_debut, as (x, y).
inline std::vector<t_pointSordi> pointsDepuis(const t_ImageBase& p, int32_t p_debut) {
  return {p.Points().begin() + p_debut, p.Points().end()};
}

inline t_vect2 xy(const t_pointSordi& q) { return {q.X, q.Y}; }

}  // namespace outline_ops_test
