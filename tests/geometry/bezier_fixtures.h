#pragma once
// Bézier curves for the tests: chord (0, 0, 0)–(10, 0, 0) and vectdir (0, 10, 0), so a
// node (x, y) lies at (10·x, 10·y) in the plane.

#include <array>
#include <memory>
#include <vector>

#include "foundation/vect_expect.h"
#include "geometry/ke_courbe_bezier.h"

using t_noeuds = std::array<t_vect2, 3>;

// A curve with the given poles (incoming handle, knot, outgoing handle each).
inline std::unique_ptr<t_courbe_bezier> CourbeBezier(const std::vector<t_noeuds>& poles,
                                                      const t_vect3& p1 = {0, 0, 0},
                                                      const t_vect3& p2 = {10, 0, 0},
                                                      const t_vect3& vectdir = {0, 10, 0}) {
  auto c = std::make_unique<t_courbe_bezier>(p1, p2, vectdir);
  for (int32_t k = 1; k + 1 < int32_t(poles.size()); ++k) {
    c->Insert_pole(k);
    c->Insert_courbe(k);
  }
  for (int32_t k = 0; k < int32_t(poles.size()); ++k) c->ListePoles()[k]->P = poles[size_t(k)];
  c->invalider_courbe();
  return c;
}

// Three poles: a bump of depth about 0.2 peaking left of mid-chord.
inline std::unique_ptr<t_courbe_bezier> Bosse() {
  return CourbeBezier({{t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{0.1f, 0.15f}},
                       {t_vect2{0.3f, 0.2f}, t_vect2{0.45f, 0.2f}, t_vect2{0.6f, 0.2f}},
                       {t_vect2{0.85f, 0.1f}, t_vect2{1, 0}, t_vect2{1, 0}}});
}

// Four poles, not symmetric, with an S shape.
inline std::unique_ptr<t_courbe_bezier> Serpent() {
  return CourbeBezier({{t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{0.1f, 0.1f}},
                       {t_vect2{0.2f, 0.15f}, t_vect2{0.3f, 0.15f}, t_vect2{0.4f, 0.15f}},
                       {t_vect2{0.55f, -0.05f}, t_vect2{0.65f, -0.08f}, t_vect2{0.75f, -0.11f}},
                       {t_vect2{0.9f, -0.05f}, t_vect2{1, 0}, t_vect2{1, 0}}});
}

inline t_noeuds Noeuds(const t_courbe_bezier& c, int32_t k) { return c.get_le_pole(k).P; }
