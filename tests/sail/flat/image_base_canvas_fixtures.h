#pragma once
// Small canvas panels for the tests of canvas panels.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_bezier_constructeurs.h"
#include "geometry/rw_liste_bezier.h"
#include "sail/flat/image_base_canvas.h"

namespace canvas_test {

// An open or closed polyline chain through the points.
inline std::unique_ptr<t_bezier> polyligne(std::initializer_list<t_vect2> points) {
  auto chaine = std::make_unique<t_bezier>();
  t_liste_vect2 poly;
  for (const t_vect2& p : points) poly.Ajouter(p);
  AjouterPolyligneBezier(poly, *chaine);
  return chaine;
}

// A panel with its three members: the outline given, no cutting, no tracing.
inline void avecMembres(t_ImageBase_canvas& p, std::unique_ptr<t_bezier> contour) {
  p.f_contour = std::move(contour);
  p.f_decoupes_internes = std::make_unique<t_liste_bezier>();
  p.f_traces_internes = std::make_unique<t_liste_bezier>();
}

inline std::unique_ptr<t_bezier> carreUnite() {
  return polyligne({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
}

// The 2 × 1 rectangle, counter-clockwise: the lower seam (0, 0) → (2, 0) and the upper
// seam (2, 1) → (0, 1) carry a vertex every 0.1 (typed points 0 to 20 and 21 to 41); both
// seams start at x = 0.
inline std::unique_ptr<t_ImageBase_canvas> rectangle() {
  auto p = std::make_unique<t_ImageBase_canvas>();
  for (int32_t i = 0; i <= 20; ++i) p->Ajoute(1, 1, 0.1f * float(i), 0);
  for (int32_t i = 0; i <= 20; ++i) p->Ajoute(1, 1, 2 - 0.1f * float(i), 1);
  p->f_points_coutures = {0, 20, 41, 21, 10, 31};
  p->LireFromTypePoint(false, false);
  return p;
}

// Joints then the end of a chain.
inline std::vector<t_vect2> joints(const t_bezier& b) {
  std::vector<t_vect2> r;
  for (int32_t k = 0; k < b.Count(); ++k) r.push_back(b.get_point_controle(10 * k));
  if (b.Count() > 0) r.push_back(b.get_point_controle(1));
  return r;
}

}  // namespace canvas_test
