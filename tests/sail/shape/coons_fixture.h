#pragma once
// What the Coons mould's tests share: a free-ended natural spline through given points
// and a point comparison within a tolerance.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/unit_natural_spline_3d.h"

namespace coons_fixture {

inline std::unique_ptr<T_NaturalSpline3d> spline(const std::vector<t_vect3>& points) {
  auto s = std::make_unique<T_NaturalSpline3d>(BT_FREE);
  t_liste_vect3 l;
  for (const t_vect3& p : points) l.ajouter(p);
  s->RemplirAvec(l);
  return s;
}

inline void expectNear3(const t_vect3& a, const t_vect3& b, float tol) {
  EXPECT_NEAR(a[0], b[0], tol);
  EXPECT_NEAR(a[1], b[1], tol);
  EXPECT_NEAR(a[2], b[2], tol);
}

}  // namespace coons_fixture
