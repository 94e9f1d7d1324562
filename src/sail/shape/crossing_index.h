#pragma once
// Crossings of a polyline with lines square to one fixed direction (the edge points by
// height of the outline): the segments that can reach each line are found from bands
// of the polyline's projections instead of a test of every segment.

#include <cstdint>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/vector_lists.h"

struct t_res_idpoly;

class PerpendicularCrossingIndex {
public:
  // p_poly must outlive the index and stay unchanged while it is used.
  PerpendicularCrossingIndex(const t_liste_vect2& p_poly, const t_vect2& p_D);

  // Built for this polyline and this direction (bit for bit).
  bool Serves(const t_liste_vect2& p_poly, const t_vect2& p_D) const;

  // The record IntersectionDroitePolyOrientee(poly, P, D, res) gives, bit for bit. Uses
  // a scratch list of the index: one caller at a time, as the outline's other caches.
  void Orientee(const t_vect2& P, t_res_idpoly& res);

private:
  const t_liste_vect2* f_poly;
  t_vect2 f_D;
  // Each point's cross product with D, and its minimum and maximum per band of segments.
  std::vector<double> f_w;
  std::vector<double> f_bandMin, f_bandMax;
  double f_radius = 0;
  // A non-finite point: every query scans the whole polyline.
  bool f_scanAll = false;
  // The segments that can cross, copied for the plain routine.
  t_liste_vect2 f_piece;
};
