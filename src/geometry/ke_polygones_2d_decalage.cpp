// The 2D polygon offset point by point: the mitred overlap copy of an open polyline and
// the outline of a polyline drawn with a thickness.

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"

using namespace dbl;

// Builds two polygons from an open polyline: a copy shifted to one side by p_dist, and a closed
// outline p_epaisseur wide. Both work vertex by vertex from neighbouring directions and leave the
// source unchanged.
void t_polygone_2d::RecupererPolyRecouvrement(float p_dist, bool p_onLeft, t_polygone_2d* p_destPoly) const {
  if (!p_destPoly) return;
  // The source is read after this call, so p_destPoly must be another polygon.
  p_destPoly->vider();
  const int32_t n = Count();
  // With fewer than two points there is no direction to shift along, so the points are copied as
  // they are.
  if (n < 2) {
    p_destPoly->AssignValues(f_items);
    return;
  }
  std::vector<t_vect2> points(f_items.size());
  for (int32_t i = 0; i < n; ++i) {
    const t_vect2& B = f_items[size_t(i)];
    const t_vect2 A = PointPrecedentNonConfondu(i, false, false);
    const t_vect2 C = PointSuivantNonConfondu(i, false, false);
    decaler_sommet_polyligne_2d(A, B, C, p_onLeft, i == 0, i == n - 1, p_dist, points[size_t(i)]);
  }
  p_destPoly->AssignValues(std::move(points));
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::CalcContourPolyOuvertAvecEpaisseur(float p_epaisseur) const {
  auto contour = std::make_unique<t_polygone_2d>();
  const int32_t n = Count();
  if (n == 0) return contour;
  const double h = double(p_epaisseur) / 2;
  std::vector<V2> normales(f_items.size());
  // Unit length drops the segment length GetPerpLocale carries. Inner vertices use the half-turn
  // direction: at a 90° bend with h = 1, each side lies 1 from the vertex but about 0.71 from the
  // segment lines.
  for (int32_t i = 0; i < n; ++i) normales[size_t(i)] = unit(of(GetPerpLocale(i, false, false)));
  std::vector<t_vect2> c;
  c.push_back(f_items.front());
  for (int32_t i = 0; i < n; ++i) c.push_back(single(of(f_items[size_t(i)]) + h * normales[size_t(i)]));
  c.push_back(f_items.back());
  // Walking back keeps the loop in order around the strip; 2 source points give 7 in total, the
  // first repeated to close it.
  for (int32_t i = n - 1; i >= 0; --i) c.push_back(single(of(f_items[size_t(i)]) - h * normales[size_t(i)]));
  c.push_back(f_items.front());
  contour->AssignValues(std::move(c));

  return contour;
}
