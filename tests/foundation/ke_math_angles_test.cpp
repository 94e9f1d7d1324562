/*
 * Checks the plane and space geometry routines against results worked out by hand. Many routines
 * write into an output argument, so a case calls one and compares what it wrote, with a small
 * tolerance where float rounding enters and exactly where a fixed value is promised. Sign and side
 * conventions are settled first in one table, and the rotations, projections, interpolations and
 * offsets follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/ke_math.h"
#include "foundation/vx_droite2d.h"
#include "vect_expect.h"

namespace {

constexpr double pi = std::numbers::pi;

t_vect2 perp(t_vect2 v, bool gauche) {
  t_vect2 out;
  perpendiculaire_2d(v, gauche, out);
  return out;
}

}  // namespace

TEST(Signs, WhichSideAndWhichTurnIsPositive) {
  struct Row {
    const char* what;
    double got, expected;
  };
  // The signs do not all agree: a distance is positive on the right of A->B, while an angle is
  // positive for a left turn. Opposite vectors give π in one family and −π in the value family.
  // Polar angles run from 0 up towards 2π, so (1, -1) is 7π/4 and not −π/4. Booleans become 1 or 0
  // to share the table.
  const Row rows[] = {
      {"signed distance, right of A->B", distance_signee_point_droite_2d({0, -1}, {0, 0}, {1, 0}), 1},
      {"signed distance, left of A->B", distance_signee_point_droite_2d({0, 1}, {0, 0}, {1, 0}), -1},
      {"left perpendicular x", perp({1, 0}, true)[0], 0},
      {"left perpendicular y", perp({1, 0}, true)[1], 1},
      {"right perpendicular x", perp({1, 0}, false)[0], 0},
      {"right perpendicular y", perp({1, 0}, false)[1], -1},
      {"quarter turn left", angle_signe_vecteurs_2d({1, 0}, {0, 1}), pi / 2},
      {"quarter turn right", angle_signe_vecteurs_2d({1, 0}, {0, -1}), -pi / 2},
      {"opposite vectors", angle_signe_vecteurs_2d({1, 0}, {-1, 0}), pi},
      {"opposite vectors, value family", AngleVecteurs2d({1, 0}, {-1, 0}), -pi},
      {"value family, quarter turn", AngleVecteurs2d({0, 2}, {-3, 0}), pi / 2},
      {"vector without direction", angle_signe_vecteurs_2d({1e-13f, 0}, {1, 0}), 0},
      {"turn at Q", angle_deviation_2d({0, 0}, {1, 0}, {1, -1}), -pi / 2},
      {"polar (0, 0)", angle_polaire_2pi(0, 0), pi},
      {"polar (1, -1)", angle_polaire_2pi(1, -1), 7 * pi / 4},
      {"polar (0, -2)", angle_polaire_2pi(0, -2), 3 * pi / 2},
      {"polar (0, 3)", angle_polaire_2pi(0, 3), pi / 2},
      {"polar (-1, 1)", angle_polaire_2pi(-1, 1), 3 * pi / 4},
      {"polar (-1, -1)", angle_polaire_2pi(-1, -1), 5 * pi / 4},
      {"polar (2, 0)", angle_polaire_2pi(2, 0), 0},
      {"polar (-2, 0)", angle_polaire_2pi(-2, 0), pi},
      {"on the line is right", double(est_a_droite_2d({0, 0}, {1, 0}, {5, 0})), 1},
      {"below A->B is right", double(est_a_droite_2d({0, 0}, {1, 0}, {5, -1})), 1},
      {"above A->B is not right", double(est_a_droite_2d({0, 0}, {1, 0}, {5, 1})), 0},
      {"3D angle, signed by r", angle_signe_vecteurs_3d({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), -pi / 2},
      {"3D angle, opposite", angle_vecteurs_3d({1, 0, 0}, {-2, 0, 0}), pi},
      {"3D angle, value family", AngleVecteurs3d({1, 0, 0}, {1, 1, 0}), pi / 4},
  };
  for (const Row& r : rows) EXPECT_NEAR(r.got, r.expected, 1e-6) << r.what;

  // Exact values.
  EXPECT_EQ(angle_vecteurs_3d({1, 2, 0}, {-2, 1, 5}), 1.5707964f);
  EXPECT_EQ(angle_depuis_produit_vectoriel({0, 0, 0}, {1, 0, 0}, {0, 0, 0}), 1.5707964f);
  // A vector without length yields the literal 3.14 here, about 0.0016 short of π, so the check
  // has to be exact and cannot sit in the table above.
  EXPECT_EQ(AngleVecteurs3d({0, 0, 0}, {1, 0, 0}), 3.14f);
  EXPECT_EQ(AngleVecteurs3d({1, 0, 0}, {0, 0, 0}), 3.14f);
  EXPECT_EQ(AngleDepuisComposantes(1e-31f, -1e-31f), 0.0f);
  EXPECT_TRUE(EstQuasiNul(-9e-31f));
  EXPECT_FALSE(EstQuasiNul(1e-30f));
}

TEST(PlaneRotations, TurnCounterclockwiseAndLeaveZAlone) {
  t_vect2 out;
  rotation_2d({1, 0}, out, float(pi / 2));
  EXPECT_TRUE(VectNear(out, {0, 1}, 1e-7));
  rotation_vect2({0, 2}, out, float(pi / 2));
  EXPECT_TRUE(VectNear(out, {-2, 0}, 1e-7));
  rotation_2d_sens({1, 0}, true, out, float(pi / 2));
  EXPECT_TRUE(VectNear(out, {0, -1}, 1e-7));
  // The centre comes first: half a turn of (2, 1) about (1, 1) is (0, 1), whereas swapped
  // arguments would give (3, 1).
  rotation_autour_point_2d({1, 1}, {2, 1}, out, float(pi));
  EXPECT_TRUE(VectNear(out, {0, 1}, 1e-6));

  // The output starts with z = 7 and the input has z = 3; keeping 7 shows that z is neither copied
  // nor cleared.
  t_vect3 o3{0, 0, 7};
  rotation_axe_z({1, 0, 3}, o3, float(pi / 2));
  EXPECT_TRUE(VectNear(o3, {0, 1, 7}, 1e-7));
}

TEST(AxisRotation, TurnsAboutAnAxisThroughAPoint) {
  t_vect3 out;
  rotation_autour_axe_3d({1, 1, 0}, {0, 0, 1}, {1, 0, 0}, float(pi / 2), out);
  EXPECT_TRUE(VectNear(out, {2, 1, 0}, 1e-6));
  // A third of a turn about the diagonal cycles the axes.
  const float k = float(1 / std::sqrt(3.0));
  rotation_autour_axe_3d({0, 0, 0}, {k, k, k}, {1, 0, 0}, float(2 * pi / 3), out);
  EXPECT_TRUE(VectNear(out, {0, 1, 0}, 1e-6));
  rotation_autour_axe_3d({0, 0, 0}, {k, k, k}, {0, 0, 5}, float(2 * pi / 3), out);
  EXPECT_TRUE(VectNear(out, {5, 0, 0}, 1e-5));
}

TEST(Projections, OnPlanesAndLines) {
  t_vect3 f;
  projeter_point_sur_plan({0, 0, 1}, {0, 0, 1}, {3, 4, 5}, f);
  EXPECT_TRUE(VectNear(f, {3, 4, 1}, 1e-6));
  const t_vect3 inPlane{0.1f, 0.7f, 1};
  projeter_point_sur_plan({0, 0, 1}, {0, 0, 1}, inPlane, f);
  EXPECT_EQ(f, inPlane);

  // Frame (O; u, v) in a tilted plane; P = O + 2u + 3v lifted 5 along the normal.
  const float k = float(1 / std::sqrt(2.0));
  const t_vect3 O{1, 2, 3}, u{k, k, 0}, v{0, 0, 1}, n{k, -k, 0};
  // 2u + 3v gives the expected (2, 3); the extra 5n lies along the normal and must drop out of the
  // local coordinates.
  t_vect3 P{O[0] + 2 * k + 5 * k, O[1] + 2 * k - 5 * k, O[2] + 3};
  t_vect2 uv;
  coord_plan_locale(P, O, u, v, n, uv);
  EXPECT_TRUE(VectNear(uv, {2, 3}, 1e-5));

  t_vect2 p;
  // A vertical line has no finite slope to work with; x comes from the line and y from the point,
  // both exactly.
  projection_point_droite_pente_2d({5, 7}, {2, 0}, {2, 9}, p);
  EXPECT_EQ(p, (t_vect2{2, 7}));
  projection_point_droite_pente_2d({3, 5}, {1, 1}, {3, 3}, p);
  EXPECT_TRUE(VectNear(p, {4, 4}, 1e-6));
  projection_point_droite_pente_2d({0, 5}, {0, 1}, {4, 3}, p);
  t_vect2 q;
  projection_point_droite_2d({0, 5}, {0, 1}, {4, 2}, q);
  EXPECT_TRUE(VectNear(p, q, 1e-6));

  symetrique_point_droite_2d({1, 2}, {0, 0}, {1, 0}, p);
  EXPECT_TRUE(VectNear(p, {1, -2}, 1e-7));
  symetrique_point_droite_2d({2, 0}, {1, 1}, {k, k}, p);
  EXPECT_TRUE(VectNear(p, {0, 2}, 1e-6));

  EXPECT_TRUE(du_cote_normale_3d({0, 0, 1}, {0, 0, 1}, {5, 5, 1}));
  EXPECT_TRUE(du_cote_normale_3d({0, 0, 1}, {0, 0, 1}, {5, 5, 2}));
  EXPECT_FALSE(du_cote_normale_3d({0, 0, 1}, {0, 0, 1}, {5, 5, 0.5f}));
}

TEST(ProjectedAngles, MatchThePlaneAnglesInTheirFrame) {
  const t_vect3 n{0, 0, 1}, e1{1, 0, 0}, e2{0, 1, 0};
  const t_vect2 p1{1, 1}, p2{3, 2}, p3{0, 4};
  // From p1 the vectors are (2, 1) and (-1, 3), giving atan2(7, 1), about 1.43. The heights given
  // to the 3D calls vanish in the projection.
  float a2d = angle_signe_vecteurs_2d({p2[0] - p1[0], p2[1] - p1[1]}, {p3[0] - p1[0], p3[1] - p1[1]});
  EXPECT_NEAR(angle_sommet_projete(n, e1, e2, {1, 1, 5}, {3, 2, -1}, {0, 4, 2}), a2d, 1e-6);
  EXPECT_NEAR(angle_segments_projetes(n, e1, e2, {1, 1, 5}, {3, 2, -1}, {1, 1, 0}, {0, 4, 9}), a2d,
              1e-6);
  // Normal Y with axes Z then X: X maps to (0, 1), Z to (1, 0).
  EXPECT_NEAR(angle_vecteurs_projetes({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 5, 1}),
              -pi / 2, 1e-6);
}

TEST(Interpolation, TakesTheParameterOnTheSignedLargerDifference) {
  t_vect3 out;
  // d = (−5, 1): d.x > d.y is false, so the parameter is taken on y.
  interpoler_segment_2d_vers_3d({0, 0}, {-5, 1}, {0, 0.5f}, {0, 0, 0}, {10, 10, 10}, out);
  EXPECT_TRUE(VectNear(out, {5, 5, 5}, 1e-6));
  // d = (4, 1) takes x: 1/4 = 0.25 and so 2.5; taking y would give 1 and land on (10, 10, 10).
  interpoler_segment_2d_vers_3d({0, 0}, {4, 1}, {1, 1}, {0, 0, 0}, {10, 10, 10}, out);
  EXPECT_TRUE(VectNear(out, {2.5f, 2.5f, 2.5f}, 1e-6));
  // Both ends coincide, so there is no difference to divide by and the first 3D point is returned.
  interpoler_segment_2d_vers_3d({2, 2}, {2, 2}, {9, 9}, {1, 2, 3}, {10, 10, 10}, out);
  EXPECT_EQ(out, (t_vect3{1, 2, 3}));

  t_vect2 b;
  // The cell starts at (1, 2) with size (1, 1), so both fractions are 0.5 and the result is the
  // mean of the four corners: (4/4, 12/4).
  interpolation_bilineaire_2d({1.5f, 2.5f}, {1, 2}, {1, 1}, {0, 0}, {2, 0}, {0, 4}, {2, 8}, b);
  EXPECT_TRUE(VectNear(b, {1, 3}, 1e-6));
  interpolation_bilineaire_2d({2, 4}, {0, 0}, {2, 4}, {0, 0}, {2, 0}, {0, 4}, {2, 8}, b);
  EXPECT_TRUE(VectNear(b, {2, 8}, 1e-6));
}

TEST(VertexOffset, GivesTheMitreInsideAndTheNormalAtTheEnds) {
  struct Case {
    t_vect2 A, B, C;
    bool gauche, premier, dernier;
    float d;
    t_vect2 expected;
  };
  // In the first two rows the mitre reaches √2 for d = 1, so that both offset sides stay at
  // distance 1. With the first-vertex flag B->C alone counts: its unit right normal (0.8, -0.6)
  // times 5 is (4, -3). With the last-vertex flag A->B alone counts, giving (0, 1).
  const Case cases[] = {
      {{-1, 0}, {0, 0}, {0, 1}, true, false, false, 1, {-1, 1}},
      {{-1, 0}, {0, 0}, {0, 1}, false, false, false, 1, {1, -1}},
      {{-1, 0}, {0, 0}, {1, 0}, true, false, false, 2, {0, 2}},
      {{-1, 0}, {0, 0}, {3, 4}, false, true, false, 5, {4, -3}},
      {{-1, 0}, {0, 0}, {3, 4}, true, false, true, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    t_vect2 out;
    decaler_sommet_polyligne_2d(c.A, c.B, c.C, c.gauche, c.premier, c.dernier, c.d, out);
    EXPECT_TRUE(VectNear(out, c.expected, 1e-6));
  }
}
