/*
 * Compares points axis by axis within a strict tolerance, so a NaN coordinate never matches and
 * equality is not transitive.
 */
#include "foundation/UnitKPoint.h"

#include <cmath>

#include "foundation/ke_math.h"

bool points_reels_confondus(const t_PointReel& A, const t_PointReel& B, float t) {
  return t > std::fabs(A.X - B.X) && t > std::fabs(A.Y - B.Y);
}

bool operator==(const t_PointReel& a, const t_PointReel& b) {
  return points_reels_confondus(a, b, eps_points);
}
