/*
 * Checks the triangle helpers on hand-computed cases: stepping across neighbour links, nearest
 * vertex and edge, line, segment and triangle crossings, bounding boxes, orientation and a bitwise
 * or. The topology tests use a fixture that googletest builds afresh for each test, so one test
 * can rewire links or set margin flags without touching another. Inside a test the steps build on
 * each other, as a link changed early stays changed for the later expectations. The geometric
 * tests keep no shared state and mostly run tables of points with the expected answer.
 */
#include <gtest/gtest.h>

#include "foundation/UnitKBitwise.h"
#include "foundation/zu_triangle3d.h"
#include "vect_expect.h"

namespace {

// The triangle (0,0,0), (1,0,0), (0,1,0) with three distinct neighbours.
struct TriangleFixture : ::testing::Test {
  // T stores the addresses of these points and of n0, n1 and n2, so they have to live as long as T
  // does.
  t_vect3 nodes[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  t_triangleSurface T, n0, n1, n2;

  TriangleFixture() {
    T.vertex = {&nodes[0], &nodes[1], &nodes[2]};
    T.neighbours = {&n0, &n1, &n2};
  }
};

}  // namespace

TEST_F(TriangleFixture, TurningToANeighbour) {
  int32_t j = -1;
  ptr_triangleSurface N = nullptr;
  // Edge k joins vertices k and k + 1 modulo 3. With true the turn crosses the edge leaving the
  // given vertex, with false the one arriving, and j receives that edge's other end: vertex 2
  // crosses edge 2 and gives j = 0.
  TriangleVoisinTournant(T, 2, true, j, N);
  EXPECT_EQ(N, &n2);
  EXPECT_EQ(j, 0);
  TriangleVoisinTournant(T, 0, false, j, N);
  EXPECT_EQ(N, &n2);
  EXPECT_EQ(j, 2);
  TriangleVoisinTournant(T, 1, true, j, N);
  EXPECT_EQ(N, &n1);
  EXPECT_EQ(j, 2);
}

TEST_F(TriangleFixture, WalkSkipsMarginTriangles) {
  // T --edge 0--> n0 (margin) --edge 1--> m (margin) --edge 2--> target.
  t_triangleSurface m, target;
  n0.isTriangleMarge = true;
  m.isTriangleMarge = true;
  n0.neighbours[1] = &m;
  m.neighbours[2] = &target;
  EXPECT_EQ(TriangleVoisinSuivantActif(T, 0), &target);

  // A plain neighbour is returned at once.
  EXPECT_EQ(TriangleVoisinSuivantActif(T, 1), &n1);

  // The walk closes on T, or ends at the border: T.
  m.neighbours[2] = &T;
  EXPECT_EQ(TriangleVoisinSuivantActif(T, 0), &T);
  m.neighbours[2] = nullptr;
  EXPECT_EQ(TriangleVoisinSuivantActif(T, 0), &T);

  // Margin triangles that lead to each other without coming back to T.
  n0.neighbours = {&m, &m, &m};
  // Whichever edge the walk leaves by, it meets no plain triangle, no border and not T, so it has
  // to detect the cycle to finish.
  m.neighbours = {&n0, &n0, &n0};
  EXPECT_EQ(TriangleVoisinSuivantActif(T, 0), &T);
}

TEST_F(TriangleFixture, NearestVertexAndEdge) {
  EXPECT_EQ(SommetLePlusProche(T, {1, 0, 0}, 1e-10f), 1);
  EXPECT_EQ(SommetLePlusProche(T, {1.001f, 0, 0}, 1e-10f), -1);
  // Vertices 1 and 2 are both at squared distance 0.16 + 0.36 = 0.52, vertex 0 at 0.72.
  EXPECT_EQ(SommetLePlusProche(T, {0.6f, 0.6f, 0}, 1), 1) << "a tie keeps the earlier vertex";

  T.neighbours[0] = nullptr;
  EXPECT_EQ(AreteLaPlusProche(T, {0.5f, 0, 0}, true, 1e-10f), -1) << "border edge skipped";
  EXPECT_EQ(AreteLaPlusProche(T, {0.5f, 0, 0}, false, 1e-10f), 0);
  EXPECT_EQ(AreteLaPlusProche(T, {0.5f, 0.5f, 0}, true, 1e-10f), 1);
  EXPECT_EQ(AreteLaPlusProche(T, {-0.001f, 0.5f, 0}, true, 1e-10f), -1);

  t_vect3 X;
  ProjeterSurArete(T, {0.2f, 0.9f, 1}, 2, X);
  EXPECT_TRUE(VectNear(X, {0, 0.9f, 0}, 1e-6));
}

TEST(SurfaceTriangle, LineAndSegmentAgainstATriangle) {
  const t_vect3 A{0, 0, 0}, B{1, 0, 0}, C{0, 1, 0};
  struct Row {
    t_vect3 P, d;
    bool expected;
    const char* what;
  };
  // The direction need not be a unit vector, and the line extends both ways: the vertex C row
  // starts above the plane and points away from it, yet hits.
  const Row rows[] = {
      {{0.2f, 0.2f, -1}, {0, 0, 1}, true, "through the inside"},
      {{0.2f, 0.2f, 5}, {0, 0, -3}, true, "downward"},
      {{0, 0, -1}, {0, 0, 1}, true, "through vertex A"},
      {{1, 0, 1}, {0, 0, -1}, true, "through vertex B"},
      {{0, 1, 1}, {0, 0, 1}, true, "through vertex C"},
      {{0.5f, 0.5f, 1}, {0, 0, 1}, true, "through the hypotenuse"},
      {{0.6f, 0.6f, 1}, {0, 0, 1}, false, "beside the hypotenuse"},
      {{-1, 0.2f, 0}, {1, 0, 0}, false, "in the plane"},
      {{0, 0, 1}, {1, 1, 0}, false, "parallel above"},
  };
  for (const Row& r : rows) {
    // The triangle lies in z = 0, so no true crossing can equal this value and a write on a miss
    // shows.
    t_vect3 X{9, 9, 9};
    EXPECT_EQ(IntersectionDroiteTriangle(r.P, r.d, A, B, C, X), r.expected) << r.what;
    if (r.expected) EXPECT_NEAR(X[2], 0, 1e-6) << r.what;
    else EXPECT_EQ(X, (t_vect3{9, 9, 9})) << r.what << ": crossing written";
  }

  EXPECT_FALSE(IntersectionSegmentTriangle({0.2f, 0.2f, -2}, {0.2f, 0.2f, -1}, A, B, C));
  EXPECT_FALSE(IntersectionSegmentTriangle({0.2f, 0.2f, 1}, {0.2f, 0.2f, 2}, A, B, C));
  // An end lying exactly on the plane counts as a crossing.
  EXPECT_TRUE(IntersectionSegmentTriangle({0.2f, 0.2f, -1}, {0.2f, 0.2f, 0}, A, B, C));
  EXPECT_TRUE(IntersectionSegmentTriangle({0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, A, B, C));
}

TEST(SurfaceTriangle, TriangleAgainstTriangle) {
  const t_vect3 A{0, 0, 0}, B{1, 0, 0}, C{0, 1, 0};
  struct Row {
    t_vect3 A2, B2, C2;
    bool expected;
    const char* what;
  };
  // Coplanar overlap counts as no contact, and overlapping boxes alone are not enough: in the
  // fifth row x + y is at least 1.6, beyond the hypotenuse.
  const Row rows[] = {
      {{0, 0, 0}, {0, 0, 1}, {-1, -1, 1}, true, "sharing one corner, not coplanar"},
      {{0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, {5, 5, 0}, true, "piercing"},
      {{0.1f, 0.1f, 0}, {2, 0.1f, 0}, {0.1f, 2, 0}, false, "coplanar and overlapping"},
      {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, false, "parallel, one above"},
      {{0.8f, 0.8f, -1}, {0.8f, 0.8f, 1}, {2, 2, 0}, false, "boxes overlap, triangles apart"},
      {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}, false, "far away"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(BoitesTrianglesSeChevauchent(A, B, C, r.A2, r.B2, r.C2), r.expected) << r.what;
    EXPECT_EQ(BoitesTrianglesSeChevauchent(r.A2, r.B2, r.C2, A, B, C), r.expected)
        << r.what << ", swapped";
  }

  t_vect3 lo, hi;
  BoiteEnglobanteTriangle({1, -2, 3}, {-1, 5, 0}, {2, 0, -4}, lo, hi);
  EXPECT_EQ(lo, (t_vect3{-1, -2, -4}));
  EXPECT_EQ(hi, (t_vect3{2, 5, 3}));
}

TEST(Orientation, SignedAreaAndSides) {
  // The value is the cross product, twice the geometric area of 0.5, and is positive
  // counter-clockwise.
  EXPECT_EQ(AireSigneeTriangle2d({0, 0}, {1, 0}, {0, 1}), 1);
  EXPECT_EQ(AireSigneeTriangle2d({0, 0}, {0, 1}, {1, 0}), -1);
  EXPECT_TRUE(EstAGauche({0, 0}, {1, 0}, {5, 0.1f}));
  EXPECT_TRUE(EstADroite({0, 0}, {1, 0}, {5, -0.1f}));
  EXPECT_FALSE(EstAGauche({0, 0}, {1, 0}, {5, 0}));
  EXPECT_FALSE(EstADroite({0, 0}, {1, 0}, {5, 0}));
}

TEST(Bitwise, Or) {
  EXPECT_EQ(BitwiseOr(5, 2), 7);
  EXPECT_EQ(BitwiseOr(int32_t(0x80000000u), 1), int32_t(0x80000001u));
}
