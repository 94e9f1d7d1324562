#pragma once
// Helpers for the polyline processing tests: point-by-point comparison and a check that
// a polyline holds only finite coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "polygon_fixtures.h"

// Same count and each point within tol on both axes.
inline ::testing::AssertionResult PointsNear(const t_liste_vect2& actual, const std::vector<t_vect2>& expected,
                                             double tol) {
  auto describe = [&] {
    std::string text = "got";
    for (const t_vect2& p : actual.Items()) text += " (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")";
    return text;
  };
  if (actual.Count() != int32_t(expected.size()))
    return ::testing::AssertionFailure() << actual.Count() << " points, expected " << expected.size() << "; "
                                         << describe();
  for (size_t i = 0; i < expected.size(); ++i) {
    const t_vect2 p = actual.get_element(int32_t(i));
    if (!(std::abs(double(p[0]) - expected[i][0]) <= tol && std::abs(double(p[1]) - expected[i][1]) <= tol))
      return ::testing::AssertionFailure() << "point " << i << " differs; " << describe();
  }
  return ::testing::AssertionSuccess();
}

inline bool AllFinite(const t_liste_vect2& list) {
  for (const t_vect2& p : list.Items())
    if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return false;
  return true;
}

// The x coordinates of the points.
inline std::vector<float> Xs(const t_liste_vect2& list) {
  std::vector<float> xs;
  for (const t_vect2& p : list.Items()) xs.push_back(p[0]);
  return xs;
}
