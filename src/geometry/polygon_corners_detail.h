#pragma once
// The corner search shared by the 2D and 3D polygons: only the turn at a point and the
// repeat test differ between them.

#include <cmath>
#include <cstdint>

class t_liste_indice;
class t_liste_reels;

namespace polygon_corners_detail {

// Keeps the points whose turn exceeds `threshold` (and, open, both ends), skipping a
// point that repeats the one before it. `turn(previous, point, next)` is the turn at a
// point; `repeats(point, before)` says a point repeats the one before it.
template <class Polygon, class PointList, class Turn, class Repeats>
void searchCorners(const Polygon& polygon, PointList* corners, t_liste_indice* cornerIndices, float threshold,
                   bool closed, bool duplicatesPossible, t_liste_reels* angles, Turn turn, Repeats repeats) {
  if (corners) corners->vider();
  if (cornerIndices) cornerIndices->vider();
  if (angles) angles->vider();
  const auto& items = polygon.Items();
  const int32_t n = int32_t(items.size());
  const int32_t lastExamined = closed ? n - 2 : n - 1;
  for (int32_t i = 0; i <= lastExamined; ++i) {
    const auto point = items[size_t(i)];
    auto previous = point, next = point;
    if (i == 0)
      previous = items[size_t(lastExamined)];
    else
      previous = duplicatesPossible ? polygon.PointPrecedentNonConfondu(i, closed, closed) : items[size_t(i - 1)];
    if (i == n - 1)
      next = items[0];
    else
      next = duplicatesPossible ? polygon.PointSuivantNonConfondu(i, closed, closed) : items[size_t(i + 1)];
    const float angle = turn(previous, point, next);
    const bool repeated = i > 0 && repeats(point, items[size_t(i - 1)]);
    const bool end = !closed && (i == 0 || i == n - 1);
    if (!end && (repeated || !(std::fabs(angle) > threshold))) continue;
    if (corners) corners->ajouter(point);
    if (cornerIndices) cornerIndices->ajouter(i);
    if (angles) angles->Ajouter(angle);
  }
}

}  // namespace polygon_corners_detail
