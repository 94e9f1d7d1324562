#pragma once
// Small Bézier elements and chains for the chain tests.

#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/vect_expect.h"
#include "geometry/rw_bezier.h"

// An element with the four control points, curved unless asked straight (its points are
// stored as given, without the straightening of the property writer).
inline std::unique_ptr<t_element_bezier> Elem(const t_vect2& P0, const t_vect2& P1, const t_vect2& P2,
                                              const t_vect2& P3, bool segment = false) {
  auto e = std::make_unique<t_element_bezier>();
  e->f_P = {P0[0], P0[1], P1[0], P1[1], P2[0], P2[1], P3[0], P3[1]};
  e->f_segment = segment;
  return e;
}

// A straight element with its handles at thirds.
inline std::unique_ptr<t_element_bezier> Ligne(const t_vect2& A, const t_vect2& B) {
  auto e = std::make_unique<t_element_bezier>();
  e->set_point_controle(0, A);
  e->set_point_controle(3, B);
  e->SetSegment(true);
  return e;
}

// A chain of straight elements through the points.
inline std::unique_ptr<t_bezier> Polyligne(std::initializer_list<t_vect2> points) {
  auto chain = std::make_unique<t_bezier>();
  t_liste_vect2 poly;
  for (const t_vect2& p : points) poly.Ajouter(p);
  chain->initialise_from_poly(poly);
  return chain;
}

// Three curved elements joined at (3, 0) and (6, 0), each with its own handle positions.
inline std::unique_ptr<t_bezier> TroisArcs() {
  auto chain = std::make_unique<t_bezier>();
  chain->ajoute(Elem({0, 0}, {1, 1}, {2, 1}, {3, 0}));
  chain->ajoute(Elem({3, 0}, {4, -1}, {5, -1}, {6, 0}));
  chain->ajoute(Elem({6, 0}, {7, 1}, {8, 1}, {9, 0}));
  return chain;
}

// The control points of every element, P0..P3 in order.
inline std::vector<t_vect2> PointsControle(const t_bezier& chain) {
  std::vector<t_vect2> points;
  for (int32_t k = 0; k < chain.Count(); ++k)
    for (int32_t i = 0; i < 4; ++i) points.push_back(chain.get_element(k)->get_point_controle(i));
  return points;
}
