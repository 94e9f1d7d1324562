/*
 * Pins down the 2D and 3D vector helpers: tolerance tests, normalisation, projections, distances,
 * and minimum and maximum. Two sets of functions do many of the same jobs, and random vectors are
 * used to check that they agree. Much of the rest deals with degenerate input, such as zero
 * vectors, lines given by two equal points and segments too short to have a direction. Exact
 * comparison is used where the result must be one particular float, and a small tolerance where
 * rounding may differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/vx_droite2d.h"
#include "vect_expect.h"

TEST(PointTolerance, IsTheSingleNearestOneHundredThousandth) {
  // The cast matters: no float equals the double 1e-5, so comparing with the bare literal would
  // fail.
  EXPECT_EQ(eps_points, static_cast<float>(1e-5));
  EXPECT_EQ(origine_3d, (t_vect3{0, 0, 0}));
}

TEST(LineAbscissa, IsMeasuredFromAAndZeroForAPointLine) {
  // The result is a length and not a fraction of AB, and it is not limited to the segment: 7 lies
  // beyond B at 4.
  EXPECT_FLOAT_EQ(abscisse_point_droite_2d({3, 7}, {1, 0}, {1, 4}), 7.0f);
  EXPECT_EQ(abscisse_point_droite_2d({3, 7}, {1, 1}, {1, 1}), 0.0f);
  EXPECT_EQ(distance_signee_point_droite_2d({5, 5}, {1, 1}, {1, 1}), 0.0f);
}

TEST(ToleranceTests, AreStrict) {
  struct Case {
    float dx, t;
    bool expected;
  };
  // Differences chosen exactly representable so that "equal to the tolerance" is exact.
  const Case cases[] = {{0.25f, 0.25f, false}, {0.25f, 0.5f, true}, {-0.25f, 0.25f, false},
                        {0.0f, 0.0f, false}, {0.0f, 1e-30f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx=" << c.dx << " t=" << c.t);
    // The magnitude must be strictly below the tolerance, so even identical values differ when it
    // is 0. The row with -0.25 would pass if the sign were kept.
    EXPECT_EQ(egaux_a_pres(1.0f, 1.0f + c.dx, c.t), c.expected);
    EXPECT_EQ(points_confondus_2d({1, 2}, {1 + c.dx, 2}, c.t), c.expected);
    EXPECT_EQ(points_confondus_2d({1, 2}, {1, 2 + c.dx}, c.t), c.expected);
    EXPECT_EQ(points_confondus_3d({1, 2, 3}, {1, 2, 3 + c.dx}, c.t), c.expected);
    EXPECT_EQ(vecteur_nul_2d({0, c.dx}, c.t), c.expected);
    EXPECT_EQ(vecteur_nul_3d({0, 0, c.dx}, c.t), c.expected);
  }
  EXPECT_FALSE(reels_egaux_eps(0.0f, eps_points));
  EXPECT_TRUE(reels_egaux_eps(0.0f, 0.5f * eps_points));
  EXPECT_FALSE(points_confondus_3d_eps({0, 0, 0}, {0, eps_points, 0}));
  EXPECT_TRUE(points_confondus_3d_eps({1, 1, 1}, {1, 1, 1}));
  EXPECT_FALSE(vecteur_nul_3d_eps({-eps_points, 0, 0}));
  // NaN never passes.
  EXPECT_FALSE(points_confondus_2d({NAN, 0}, {NAN, 0}, 1.0f));
}

TEST(Normalisation, ScalesByTheReciprocalAndLeavesZeroVectorsAlone) {
  t_vect2 v2{3, 4};
  // The return value is the length before scaling. A zero vector returns 0 and is left alone,
  // which avoids a division by zero.
  EXPECT_EQ(normer_2d(v2), 5.0f);
  EXPECT_TRUE(VectNear(v2, {0.6f, 0.8f}, 1e-7));
  t_vect3 v3{0, 3, 4};
  EXPECT_EQ(normer_3d(v3), 5.0f);
  EXPECT_TRUE(VectNear(v3, {0.0f, 0.6f, 0.8f}, 1e-7));

  t_vect2 z2{0, 0};
  EXPECT_EQ(normer_2d(z2), 0.0f);
  EXPECT_EQ(z2, (t_vect2{0, 0}));
  t_vect3 z3{0, 0, 0};
  EXPECT_EQ(normer_3d(z3), 0.0f);
  EXPECT_EQ(z3, (t_vect3{0, 0, 0}));
  EXPECT_EQ(NormaliserVect2d({0, 0}), (t_vect2{0, 0}));
  NormaliserVect3d(z3);
  EXPECT_EQ(z3, (t_vect3{0, 0, 0}));

  t_vect2 u;
  vecteur_unitaire_2pts_2d({1, 1}, {1, 1}, u);
  EXPECT_EQ(u, (t_vect2{0, 0}));
  vecteur_unitaire_2pts_2d({1, 1}, {1, -1}, u);
  EXPECT_EQ(u, (t_vect2{0, -1}));
  // The vector keeps its direction and loses 1 of its length 5, so it is scaled by 4 / 5.
  raccourcir_2d({3, 4}, u, 1);
  EXPECT_TRUE(VectNear(u, {2.4f, 3.2f}, 1e-6));
  raccourcir_2d({0, 0}, u, 1);
  EXPECT_EQ(u, (t_vect2{0, 0}));
}

TEST(OutParameters, MayBeOneOfTheInputs) {
  t_vect2 v{1, 2};
  // Input and output are the same vector, so both components must be read before one is written.
  // Storing -2 in v[0] too early would give (-2, -2).
  perpendiculaire_2d(v, true, v);
  EXPECT_EQ(v, (t_vect2{-2, 1}));
  multiplier_2d(v, v, 2);
  EXPECT_EQ(v, (t_vect2{-4, 2}));
  vecteur_2pts_2d({1, 1}, v, v);
  EXPECT_EQ(v, (t_vect2{-5, 1}));
  t_vect3 w{1, 2, 3};
  // The first axis is negated and the other two change places: (1, 2, 3) becomes (-1, 3, 2).
  permuter_axes_3d(w, w);
  EXPECT_EQ(w, (t_vect3{-1, 3, 2}));
  produit_vectoriel_3d(w, {0, 0, 1}, w);
  EXPECT_EQ(w, (t_vect3{3, 1, 0}));
  // The flag reverses the product, so x cross y gives -z.
  produit_vectoriel_oriente_3d({1, 0, 0}, {0, 1, 0}, true, w);
  EXPECT_EQ(w, (t_vect3{0, 0, -1}));
}

TEST(Midpoints, HalfSumAgreesWithMidpointAndTheCentroidUsesTheStoredTwoThirds) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> coord(-1000.0f, 1000.0f);
  for (int i = 0; i < 200; ++i) {
    t_vect2 a{coord(gen), coord(gen)}, b{coord(gen), coord(gen)}, m, h;
    milieu_2d(a, b, m);
    demi_somme_2d(a, b, h);
    // The two formulas have to match to the last bit, hence no tolerance.
    EXPECT_EQ(m, h);
    t_vect3 a3{coord(gen), coord(gen), coord(gen)}, b3{coord(gen), coord(gen), coord(gen)}, m3, h3;
    milieu_3d(a3, b3, m3);
    demi_somme_3d(a3, b3, h3);
    EXPECT_EQ(m3, h3);
  }
  // With k = 0.6666667 rather than 2/3 the centroid of this flat triangle misses 1 by one ulp.
  t_vect2 g;
  centre_gravite_triangle_2d({0, 0}, {0, 0}, {3, 0}, g);
  EXPECT_EQ(g[0], 0.99999994f);
  centre_gravite_triangle_2d({0, 0}, {6, 0}, {0, 3}, g);
  EXPECT_TRUE(VectNear(g, {2, 1}, 1e-6));
}

TEST(NearestPointOfSegment, ClampsToTheEndsAndReducesAShortSegmentToA) {
  struct Case {
    t_vect2 P, expected;
  };
  const t_vect2 A{0, 0}, B{4, 0};
  // The feet fall inside the segment, before A, beyond B and exactly on B.
  const Case cases[] = {{{1, 3}, {1, 0}}, {{-2, 1}, {0, 0}}, {{6, -1}, {4, 0}}, {{4, 5}, {4, 0}}};
  for (const Case& c : cases) {
    t_vect2 out;
    point_proche_segment_2d(c.P, A, B, out);
    EXPECT_EQ(out, c.expected);
    EXPECT_FLOAT_EQ(distance_carre_point_segment_2d(c.P, A, B), distance_carre_2d(c.P, c.expected));
    // The same figure is placed in the plane y = 2, with the old y as z, so the 2D expectations
    // serve for 3D too.
    t_vect3 out3, P3{c.P[0], 2, c.P[1]};
    point_proche_segment_3d(P3, {0, 2, 0}, {4, 2, 0}, out3);
    EXPECT_EQ(out3, (t_vect3{c.expected[0], 2, c.expected[1]}));
    EXPECT_FLOAT_EQ(distance_carre_point_segment_3d(P3, {0, 2, 0}, {4, 2, 0}),
                    distance_carre_3d(P3, out3));
  }

  // P is nearer A, but far enough that both squared distances round to the same double:
  // the tie goes to B.
  t_vect2 out;
  // The squared distances are 1e20 + 0.25 and 1e20 + 2.25, and doubles near 1e20 are thousands
  // apart.
  point_proche_segment_2d({-0.5f, 1e10f}, {0, 0}, {1, 0}, out);
  EXPECT_EQ(out, (t_vect2{1, 0}));

  t_vect3 out3;
  // The segment is about 7e-11 long and is treated as the point A, so no direction is derived from
  // it.
  point_proche_segment_3d({7, 8, 9}, {0, 0, 0}, {5e-11f, 0, -5e-11f}, out3);
  EXPECT_EQ(out3, (t_vect3{0, 0, 0}));
  EXPECT_FLOAT_EQ(distance_carre_point_segment_3d({1, 2, 2}, {0, 0, 0}, {5e-11f, 0, 0}), 9.0f);
  point_proche_segment_2d({7, 8}, {1, 1}, {1, 1 + 5e-11f}, out);
  EXPECT_EQ(out, (t_vect2{1, 1}));
  EXPECT_FLOAT_EQ(distance_carre_point_segment_2d({4, 5}, {1, 1}, {1, 1}), 25.0f);
}

TEST(LineDistances, ParallelLinesGiveTheirSeparation) {
  // The offset of 5 along the common direction does not count, which leaves sqrt(9 + 16) = 5.
  EXPECT_FLOAT_EQ(distance_droites_3d({0, 0, 0}, {1, 0, 0}, {5, 3, 4}, {2, 0, 0}), 5.0f);
  EXPECT_FLOAT_EQ(distance_carre_droites_3d({0, 0, 0}, {1, 0, 0}, {5, 3, 4}, {-2, 0, 0}), 25.0f);
  EXPECT_FLOAT_EQ(distance_droites_3d({0, 0, 0}, {1, 0, 0}, {7, 1, 2}, {0, 1, 0}), 2.0f);
  // The second direction has length 3 and the result is still 2 squared, so lengths cancel out
  // between two lines.
  EXPECT_FLOAT_EQ(distance_carre_droites_3d({0, 0, 0}, {1, 0, 0}, {7, 1, -2}, {0, 3, 0}), 4.0f);

  EXPECT_FLOAT_EQ(distance_point_droite_3d({1, 3, 4}, {0, 0, 0}, {2, 0, 0}), 5.0f);
  EXPECT_FLOAT_EQ(distance_carre_point_droite_3d({1, 3, 4}, {0, 0, 0}, {1, 0, 0}), 25.0f);
  // The direction is not normalised.
  EXPECT_FLOAT_EQ(distance_carre_point_droite_3d({1, 3, 4}, {0, 0, 0}, {2, 0, 0}), 100.0f);

  t_vect2 f;
  projection_point_droite_2d({3, 5}, {1, 1}, {2, 2}, f);
  EXPECT_TRUE(VectNear(f, {4, 4}, 1e-6));
  t_vect3 f3;
  // The direction is neither of unit length nor pointing towards P, and the foot is still found at
  // z = 9.
  projection_point_droite_3d({3, 5, 9}, {1, 1, 0}, {0, 0, -3}, f3);
  EXPECT_TRUE(VectNear(f3, {1, 1, 9}, 1e-6));
}

TEST(ValueFamily, AgreesWithTheOutParameterFamily) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
  for (int i = 0; i < 200; ++i) {
    t_vect2 a{coord(gen), coord(gen)}, b{coord(gen), coord(gen)};
    EXPECT_NEAR(DistancePoints2d(a, b), distance_2d(a, b), 1e-6);
    EXPECT_NEAR(DistanceCarreePoints2d(a, b), distance_carre_2d(a, b), 1e-6);
    EXPECT_NEAR(ProduitVectorielVect2d(a, b), produit_vectoriel_2d(a, b), 1e-6);
    EXPECT_NEAR(ProduitScalaireVect2d(a, b), produit_scalaire_2d(a, b), 1e-6);
    t_vect3 v{coord(gen), coord(gen), coord(gen)}, w = v;
    // Both forms change their argument, so w was copied from v beforehand.
    NormaliserVect3d(v);
    normer_3d(w);
    EXPECT_TRUE(VectNear(v, w, 1e-6));
    t_vect2 n = NormaliserVect2d(a), m = a;
    normer_2d(m);
    EXPECT_TRUE(VectNear(n, m, 1e-6));
  }
  t_vect3 d;
  vecteur_2pts_3d({1, 2, 3}, {4, 6, 8}, d);
  EXPECT_EQ(VecteurEntrePoints3d({1, 2, 3}, {4, 6, 8}), d);
  // The first operand is the one subtracted from, so the end point comes first here, unlike in the
  // call above.
  EXPECT_EQ(SoustractionVecteurs3d({4, 6, 8}, {1, 2, 3}), d);
  EXPECT_EQ(MultiplierVecteur3d({1, 2, 3}, 2), (t_vect3{2, 4, 6}));
  // The arguments are a point of the line, its direction, then the point to project.
  EXPECT_EQ(ProjeterPointSurDroite(t_vect2{1, 1}, t_vect2{1, 0}, t_vect2{5, 9}), (t_vect2{5, 1}));
  EXPECT_EQ(PointSurDroite(t_vect3{1, 1, 1}, t_vect3{0, 0, 2}, 3), (t_vect3{1, 1, 7}));
}

TEST(ValueFamily, ExtendedCrossProductIsNotRounded) {
  // The product is 2^24 + 1, the first whole number a float cannot hold, so the plain form rounds
  // it to 2^24.
  t_vect2 a{16777216.0f, 1.0f}, b{-1.0f, 1.0f};
  EXPECT_EQ(ProduitVectorielVect2dExt(a, b), 16777217.0L);
  EXPECT_EQ(ProduitVectorielVect2d(a, b), 16777216.0f);
}

TEST(ValueFamily, MinAndMaxKeepTheFirstArgumentOnATie) {
  // 0 and -0 compare equal, so the sign bit is what tells which argument came back.
  EXPECT_FALSE(std::signbit(MinReel(0.0f, -0.0f)));
  EXPECT_TRUE(std::signbit(MaxReel(-0.0f, 0.0f)));
  EXPECT_EQ(MinReel(2, 1), 1);
  EXPECT_EQ(MaxEntier(2, 5), 5);
  EXPECT_EQ(MinEntier(-3, 5), -3);
  EXPECT_EQ(max_4_reels(1, 7, -2, 3), 7);
}
