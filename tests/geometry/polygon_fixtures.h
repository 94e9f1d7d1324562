#pragma once
// Small polygons for the geometry tests.

#include <initializer_list>
#include <vector>

#include "foundation/vect_expect.h"
#include "geometry/ke_polygones.h"

// A polygon holding the points.
inline t_polygone_2d Poly(std::initializer_list<t_vect2> points) {
  t_polygone_2d poly;
  poly.AssignValues(points);
  return poly;
}

inline std::vector<t_vect2> PointsOf(const t_liste_vect2& list) { return list.Items(); }

// The unit square, counterclockwise, not closed.
inline t_polygone_2d UnitSquare() { return Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}); }

// The same closed: five points.
inline t_polygone_2d ClosedUnitSquare() { return Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}); }

// Four points one apart along the x axis.
inline t_polygone_2d OpenUnitSteps() { return Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}}); }

// A 3D polygon holding the points.
inline t_polygone_3d Poly3(std::initializer_list<t_vect3> points) {
  t_polygone_3d poly;
  poly.AssignValues(points);
  return poly;
}

inline std::vector<t_vect3> PointsOf(const t_liste_vect3& list) { return list.Items(); }

// The square of side 2 in the plane z = 0, counterclockwise, closed: five points.
inline t_polygone_3d ClosedSquare3() { return Poly3({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}); }

// Five points one apart along the x axis.
inline t_polygone_3d Steps3() { return Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}); }
