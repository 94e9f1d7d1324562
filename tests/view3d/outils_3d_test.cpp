/*
 * Checks the geometry helpers of the 3D view on small cases that can be worked by hand: polar and
 * cartesian positions, matrices and rotations, and the meeting points of lines with spheres and
 * planes. The tests share no state. Many inputs are deliberately not unit vectors, to show which
 * helpers normalise for themselves.
 */
#include "view3d/outils_3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "view3d_fixture.h"

namespace outils_3d_test {

using namespace view3dtest;

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TEST(t_position3d, ReadsPolarFormOfACartesianPoint) {
  t_position3d p;
  p.set_xyz({3, 4, 0});
  // ro is the angle in the x-y plane from x, atan(4/3) here, and theta the height above that
  // plane.
  EXPECT_NEAR(p.ro(), 53.130102, 1e-4);
  EXPECT_NEAR(p.theta(), 0, 1e-6);
  EXPECT_NEAR(p.r(), 5, 1e-6);
}

TEST(t_position3d, ReadsCartesianFormOfAPolarPoint) {
  t_position3d p;
  // The angles are set while r is still 0 and the point sits at the origin. They must be
  // remembered until r becomes 2, giving (0, 2, 0).
  p.set_ro(90);
  p.set_theta(0);
  p.set_r(2);
  EXPECT_NEAR(p.x(), 0, 1e-5);
  EXPECT_NEAR(p.y(), 2, 1e-5);
  EXPECT_NEAR(p.z(), 0, 1e-5);
}

TEST(t_position3d, ExchangesRadiansWhenAnglesAreNotInDegrees) {
  t_position3d p;
  p.set_anglesEnDegres(false);
  p.set_xyz({0, 1, 1});
  EXPECT_NEAR(p.ro(), kPi / 2, 1e-6);
  EXPECT_NEAR(p.theta(), kPi / 4, 1e-6);
  p.set_theta(0);  // the point drops into the x-y plane, keeping r
  EXPECT_NEAR(p.z(), 0, 1e-6);
  EXPECT_NEAR(p.y(), std::sqrt(2.0), 1e-5);
}

TEST(t_position3d, StartsAtTheOriginInDegrees) {
  t_position3d p;
  EXPECT_TRUE(p.anglesEnDegres());
  EXPECT_EQ(p.xyz(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(p.r(), 0);
}

TEST(t_matrice_reel, ReadsZeroAndWritesNothingPastTheEnd) {
  // Three columns and two rows: element (i, j) has index 3i + j, so (1, 2) is index 5, the last
  // one.
  t_matrice_reel m(3, 2);
  m.set_element(1, 2, 7);
  EXPECT_EQ(m.get_element(1, 2), 7);
  m.set_element(2, 0, 9);  // index 6 of 6
  EXPECT_EQ(m.get_element(2, 0), 0);
  EXPECT_EQ(m.get_element(5, 5), 0);
  for (int32_t i = 0; i < 2; ++i)
    for (int32_t j = 0; j < 3; ++j) {
      // The write past the end must not have landed in another cell either.
      if (i != 1 || j != 2) {
        EXPECT_EQ(m.get_element(i, j), 0) << i << "," << j;
      }
    }
}

TEST(matrice_rotation_axe, TurnsXIntoYAboutZByAQuarterTurn) {
  const auto m = matrice_rotation_axe({0, 0, 1}, float(kPi / 2));
  const auto v = m->produitVecteur(*vecteur_homogene({1, 0, 0}));
  ASSERT_EQ(v->taille(), 4);
  EXPECT_NEAR(v->get_element(0), 0, 1e-6);
  EXPECT_NEAR(v->get_element(1), 1, 1e-6);
  EXPECT_NEAR(v->get_element(2), 0, 1e-6);
  EXPECT_NEAR(v->get_element(3), 1, 1e-6);
}

TEST(tourner_points_axe, TurnsAboutAnAxisThroughTheCentreAndNormalisesTheAxis) {
  t_vect3 points[2] = {{2, 1, 5}, {1, 1, 0}};  // the second lies on the axis
  // Relative to the centre the first point is (1, 0, 5). A quarter turn makes it (0, 1, 5), hence
  // (1, 2, 5). The axis has length 3, which must not stretch the result.
  tourner_points_axe({0, 0, 3}, {1, 1, 0}, points, 1, float(kPi / 2));
  EXPECT_VECT3_NEAR(points[0], (t_vect3{1, 2, 5}), 1e-6);
  EXPECT_VECT3_NEAR(points[1], (t_vect3{1, 1, 0}), 1e-6);
}

TEST(projete_point_droite, GivesTheFootOnTheLine) {
  // The offset (2, 4, 5) along (0, 0, 2) gives 10 / 4 = 2.5 times the direction, so z is 5.
  EXPECT_VECT3_NEAR(projete_point_droite({3, 4, 5}, {1, 0, 0}, {0, 0, 2}), (t_vect3{1, 0, 5}), 1e-6);
}

TEST(contact_sphere_droite, ALineThroughTheCentreMeetsTheSphereTwiceAlongTheLine) {
  const t_vect3 C{1, 2, 3}, d{0, 2, 0};
  const auto r = contact_sphere_droite(C, {1, -10, 3}, d, 1.5f);
  ASSERT_EQ(r.nombre, 2);
  // F − k·d then F + k·d, with F the centre here.
  EXPECT_VECT3_NEAR(r.point[0], (t_vect3{1, 0.5f, 3}), 1e-5);
  EXPECT_VECT3_NEAR(r.point[1], (t_vect3{1, 3.5f, 3}), 1e-5);
  EXPECT_NEAR(Distance(r.point[0], C), 1.5, 1e-5);
  EXPECT_NEAR(Distance(r.point[1], C), 1.5, 1e-5);
}

TEST(contact_sphere_droite, CountsContactsByDistanceFromTheLine) {
  struct Cas {
    const char* nom;
    t_vect3 L0;
    float R;
    int32_t nombre;
    t_vect3 point;  // both points when fewer than 2 contacts
  };
  const Cas cas[] = {
      {"tangent", {2, 0, 0}, 2, 1, {2, 0, 0}},
      {"outside", {5, 0, 0}, 2, 0, {2, 0, 0}},  // the sphere's point nearest the line
      {"zero radius on the line", {0, 0, 0}, 0, 1, {0, 0, 0}},
      {"zero radius off the line", {3, 0, 0}, 0, 0, {0, 0, 0}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto r = contact_sphere_droite({0, 0, 0}, c.L0, {0, 0, 1}, c.R);
    EXPECT_EQ(r.nombre, c.nombre);
    EXPECT_VECT3_NEAR(r.point[0], c.point, 1e-6);
    EXPECT_VECT3_NEAR(r.point[1], c.point, 1e-6);
  }
}

TEST(intersection_droite_plan_pn, MeetsThePlaneOrLeavesTheResultWhenParallel) {
  t_vect3 X{9, 9, 9};
  intersection_droite_plan_pn({0, 0, 0}, {1, 1, 2}, {0, 0, 4}, {0, 0, 1}, X);
  EXPECT_VECT3_NEAR(X, (t_vect3{2, 2, 4}), 1e-6);
  t_vect3 Y{9, 9, 9};
  // The direction is perpendicular to the normal, so there is no single meeting point and the
  // output keeps its value. The caller must set it beforehand.
  intersection_droite_plan_pn({0, 0, 0}, {1, 1, 0}, {0, 0, 4}, {0, 0, 1}, Y);
  EXPECT_EQ(Y, (t_vect3{9, 9, 9}));
}

TEST(angle_normale_3_points, GivesTheAngleAtTheFirstPointAndTheUnitNormal) {
  float angle = 0;
  t_vect3 n{};
  angle_normale_3_points({1, 1, 1}, {3, 1, 1}, {1, 1, 4}, angle, n);
  EXPECT_NEAR(angle, kPi / 2, 1e-6);
  // The edges are (2, 0, 0) and (0, 0, 3), and their cross product is (0, -6, 0). Swapping the
  // last two points would flip the normal.
  EXPECT_VECT3_NEAR(n, (t_vect3{0, -1, 0}), 1e-6);
}

}  // namespace outils_3d_test
