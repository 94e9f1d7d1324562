// Crossings of a polyline with lines square to one fixed direction.

#include "sail/shape/crossing_index.h"

#include <algorithm>
#include <cmath>

#include "geometry/ke_polygones_routines.h"

namespace {

// Segments per band of the index.
constexpr int32_t kSegmentsPerBand = 32;
// A segment whose both ends lie farther than this fraction of (|P| + radius) * |D| from
// the line, in cross product, keeps its side in the plain routine's float arithmetic
// (whose error stays below 1e-6 of that bound).
constexpr double kSideMargin = 1e-4;

double crossWith(const t_vect2& p_point, const t_vect2& p_D) {
  return double(p_point[0]) * double(p_D[1]) - double(p_point[1]) * double(p_D[0]);
}

double length(const t_vect2& p) { return std::hypot(double(p[0]), double(p[1])); }

}  // namespace

PerpendicularCrossingIndex::PerpendicularCrossingIndex(const t_liste_vect2& p_poly, const t_vect2& p_D)
    : f_poly(&p_poly), f_D(p_D) {
  const auto& p = p_poly.Items();
  f_w.resize(p.size());
  for (size_t k = 0; k < p.size(); ++k) {
    f_w[k] = crossWith(p[k], p_D);
    const double r = length(p[k]);
    if (!std::isfinite(f_w[k]) || !std::isfinite(r)) f_scanAll = true;
    f_radius = std::max(f_radius, r);
  }
  if (p.size() < 2) f_scanAll = true;
  if (f_scanAll) return;
  const size_t segments = p.size() - 1;
  for (size_t first = 0; first < segments; first += kSegmentsPerBand) {
    const size_t last = std::min(first + kSegmentsPerBand, segments);
    const auto [lo, hi] = std::minmax_element(f_w.begin() + ptrdiff_t(first), f_w.begin() + ptrdiff_t(last) + 1);
    f_bandMin.push_back(*lo);
    f_bandMax.push_back(*hi);
  }
}

bool PerpendicularCrossingIndex::Serves(const t_liste_vect2& p_poly, const t_vect2& p_D) const {
  return f_poly == &p_poly && f_D[0] == p_D[0] && f_D[1] == p_D[1] && size_t(p_poly.Count()) == f_w.size();
}

void PerpendicularCrossingIndex::Orientee(const t_vect2& P, t_res_idpoly& res) {
  const double q = crossWith(P, f_D);
  const double margin = kSideMargin * (length(P) + f_radius) * length(f_D);
  if (f_scanAll || !std::isfinite(q) || !std::isfinite(margin)) {
    IntersectionDroitePolyOrientee(*f_poly, P, f_D, res);
    return;
  }
  const double below = q - margin, above = q + margin;
  // The first and the last segment that may cross; none between them is skipped.
  int32_t first = -1, last = -1;
  const int32_t segments = int32_t(f_w.size()) - 1;
  for (size_t band = 0; band < f_bandMin.size(); ++band) {
    if (f_bandMin[band] > above || f_bandMax[band] < below) continue;
    const int32_t start = int32_t(band) * kSegmentsPerBand;
    const int32_t end = std::min(start + kSegmentsPerBand, segments);
    for (int32_t k = start; k < end; ++k) {
      const double a = f_w[size_t(k)], b = f_w[size_t(k) + 1];
      if ((a > above && b > above) || (a < below && b < below)) continue;
      if (first < 0) first = k;
      last = k;
    }
  }
  if (first < 0) {
    // What the plain routine records when no segment crosses.
    res.nombre = 0;
    res.position = 0;
    res.inter_Ok = false;
    return;
  }
  f_piece.vider();
  const auto& p = f_poly->Items();
  for (int32_t k = first; k <= last + 1; ++k) f_piece.Ajouter(p[size_t(k)]);
  IntersectionDroitePolyOrientee(f_piece, P, f_D, res);
  for (int32_t k = 0; k < std::min(res.nombre, 2); ++k) res.indice[size_t(k)] += first;
}
