// Plain polygon routines: the Douglas–Peucker step shared by the 2D and 3D reductions.

#include <utility>
#include <vector>

#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/exceptions.h"

using namespace dbl;

namespace {

// Squared distance from P to segment AB, the foot clamped to the ends.
template <class V>
double distanceCarreSegment(const V& P, const V& A, const V& B) {
  const V d = B - A;
  const double c = dot(P - A, d);
  const double dd = dot(d, d);
  if (c <= 0) return norm2(P - A);
  if (c > dd) return norm2(P - B);
  return norm2(P - (A + (c / dd) * d));
}

// The ranges wait on a stack of our own so that long polylines cannot exhaust the
// call stack; the flags do not depend on the order the ranges are treated in.
template <class List>
void marquer(const List& p_points, t_liste_Boolean& p_garder, int32_t p_premier, int32_t p_dernier,
             float p_seuilDistanceCarre) {
  const auto& p = p_points.Items();
  if (p_premier < 0) throw EListError(ListIndexErrorText(p_premier));
  if (p_dernier >= int32_t(p.size())) throw EListError(ListIndexErrorText(p_dernier));
  std::vector<std::pair<int32_t, int32_t>> ranges{{p_premier, p_dernier}};
  while (!ranges.empty()) {
    const auto [first, last] = ranges.back();
    ranges.pop_back();
    if (last <= first + 1) continue;
    const auto A = of(p[size_t(first)]), B = of(p[size_t(last)]);
    double best = 0;
    int32_t candidate = -1;
    for (int32_t k = first + 1; k < last; ++k) {
      const double d = distanceCarreSegment(of(p[size_t(k)]), A, B);
      if (d > best) {
        best = d;
        candidate = k;
      }
    }
    if (candidate < 0 || !(best > double(p_seuilDistanceCarre))) continue;
    p_garder.SET_valeur(candidate, true);
    ranges.push_back({candidate, last});
    ranges.push_back({first, candidate});
  }
}

}  // namespace

void MarquerPointsDouglasPeucker2d(const t_liste_vect2& p_points, t_liste_Boolean& p_garder, int32_t p_premier,
                                   int32_t p_dernier, float p_seuilDistanceCarre) {
  marquer(p_points, p_garder, p_premier, p_dernier, p_seuilDistanceCarre);
}

void MarquerPointsDouglasPeucker3d(const t_liste_vect3& p_points, t_liste_Boolean& p_garder, int32_t p_premier,
                                   int32_t p_dernier, float p_seuilDistanceCarre) {
  marquer(p_points, p_garder, p_premier, p_dernier, p_seuilDistanceCarre);
}
