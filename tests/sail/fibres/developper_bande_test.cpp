// Strip development of a 3D polyline: a plane polyline keeps its shape, a helix on a
// cylinder unrolls straight, the developed triangles keep the 3D distances of the edge
// points, and strips that cannot be closed or have coincident points give no NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/fibres/decoupe_tapes.h"

namespace developper_bande_test {

constexpr float kLargeur = 0.01f;

struct Bande {
  t_polygone_3d P, N;
  Bande(const std::vector<t_vect3>& p_points, const std::vector<t_vect3>& p_normales) {
    P.AssignValues(p_points);
    N.AssignValues(p_normales);
  }
  Bande(const std::vector<t_vect3>& p_points) : Bande(p_points, std::vector<t_vect3>(p_points.size(), {0, 0, 1})) {}
};

double Dist2(const t_vect2& a, const t_vect2& b) { return std::hypot(double(a[0]) - b[0], double(a[1]) - b[1]); }
double Dist3(const t_vect3& a, const t_vect3& b) {
  return std::hypot(double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]);
}
// The unsigned turn at B from A -> B to B -> C.
double Tour(double ux, double uy, double vx, double vy) {
  return std::fabs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy));
}

bool Fini(const t_polygone_2d& p) {
  for (const t_vect2& x : p.Items())
    if (!std::isfinite(x[0]) || !std::isfinite(x[1])) return false;
  return true;
}

TEST(DevelopperBande, APlanePolylineDevelopsIntoItselfMoved) {
  const std::vector<t_vect3> pts{{0, 0, 0}, {0.3f, 0.1f, 0}, {0.7f, 0.05f, 0}, {1.0f, 0.4f, 0},
                                 {1.1f, 0.9f, 0}, {0.9f, 1.3f, 0}, {0.5f, 1.4f, 0}};
  Bande b(pts);
  const auto D = DevelopperBandeSurPlan(b.P, b.N, kLargeur);
  ASSERT_EQ(D->Count(), int32_t(pts.size()));
  for (size_t i = 1; i < pts.size(); ++i)
    EXPECT_NEAR(Dist2(D->get_element(int32_t(i - 1)), D->get_element(int32_t(i))), Dist3(pts[i - 1], pts[i]), 1e-5)
        << "segment " << i;
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    const t_vect2 a = D->get_element(int32_t(i - 1)), c = D->get_element(int32_t(i));
    const t_vect2 e = D->get_element(int32_t(i + 1));
    const double plan = Tour(c[0] - a[0], c[1] - a[1], e[0] - c[0], e[1] - c[1]);
    const double espace = Tour(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1], pts[i + 1][0] - pts[i][0],
                               pts[i + 1][1] - pts[i][1]);
    EXPECT_NEAR(plan, espace, 1e-4) << "turn at " << i;
  }
}

TEST(DevelopperBande, AHelixOnACylinderUnrollsStraight) {
  // Radius 1, rising 0.3 per radian, one turn in 200 steps, normals radial.
  std::vector<t_vect3> pts, normales;
  for (int32_t i = 0; i <= 200; ++i) {
    const double t = 2 * 3.14159265358979 * i / 200;
    pts.push_back({float(std::cos(t)), float(std::sin(t)), float(0.3 * t)});
    normales.push_back({float(std::cos(t)), float(std::sin(t)), 0});
  }
  Bande b(pts, normales);
  const auto D = DevelopperBandeSurPlan(b.P, b.N, kLargeur);
  ASSERT_EQ(D->Count(), 201);
  const t_vect2 A = D->premier(), B = D->dernier();
  const double dx = B[0] - A[0], dy = B[1] - A[1], L = std::hypot(dx, dy);
  EXPECT_NEAR(L, 2 * 3.14159265358979 * std::sqrt(1.09), 1e-3);
  for (const t_vect2& p : D->Items()) EXPECT_LT(std::fabs((p[0] - A[0]) * dy - (p[1] - A[1]) * dx) / L, 1e-4);
}

TEST(DevelopperBande, TheDevelopedStripKeepsTheDistancesBetweenEdgePoints) {
  // A curve with twist: the normals turn about the tangent as it goes.
  std::vector<t_vect3> pts, normales;
  for (int32_t i = 0; i <= 40; ++i) {
    const double t = i / 40.0;
    pts.push_back({float(t), float(0.3 * t * t), float(0.2 * std::sin(3 * t))});
    normales.push_back({float(-0.3 * t), float(-std::sin(t)), float(std::cos(t))});
  }
  Bande b(pts, normales);
  t_polygone_3d L, R;
  BordsBandeSurface(b.P, b.N, kLargeur, L, R);
  t_polygone_2d Lp, Rp;
  const auto D = DevelopperBandeSurPlan(b.P, b.N, kLargeur, &Lp, &Rp);
  ASSERT_EQ(Lp.Count(), 41);
  ASSERT_EQ(Rp.Count(), 41);
  EXPECT_NEAR(Dist2(Lp.premier(), Rp.premier()), kLargeur, 1e-6);
  for (int32_t i = 1; i <= 40; ++i) {
    const std::string quoi = "section " + std::to_string(i);
    EXPECT_NEAR(Dist2(Lp.get_element(i - 1), Lp.get_element(i)), Dist3(L.get_element(i - 1), L.get_element(i)), 1e-6)
        << quoi;
    EXPECT_NEAR(Dist2(Rp.get_element(i - 1), Lp.get_element(i)), Dist3(R.get_element(i - 1), L.get_element(i)), 1e-6)
        << quoi;
    EXPECT_NEAR(Dist2(Lp.get_element(i), Rp.get_element(i)), Dist3(L.get_element(i), R.get_element(i)), 1e-6) << quoi;
    EXPECT_NEAR(Dist2(Rp.get_element(i - 1), Rp.get_element(i)), Dist3(R.get_element(i - 1), R.get_element(i)), 1e-6)
        << quoi;
    // The developed line is the midpoints of the developed edges.
    EXPECT_NEAR(D->get_element(i)[0], (Lp.get_element(i)[0] + Rp.get_element(i)[0]) / 2, 1e-6);
  }
}

TEST(DevelopperBande, EdgesStandAcrossTheTangentAndTheNormal) {
  // Along x with the normal z, the edges stand half the width away along y.
  Bande b({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}});
  t_polygone_3d L, R;
  BordsBandeSurface(b.P, b.N, kLargeur, L, R);
  ASSERT_EQ(L.Count(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    // A zero-length segment takes its tangent from the next distinct point.
    EXPECT_NEAR(std::fabs(L.get_element(i)[1]), kLargeur / 2, 1e-7) << i;
    EXPECT_NEAR(L.get_element(i)[1] + R.get_element(i)[1], 0, 1e-7) << i;
    EXPECT_EQ(L.get_element(i)[0], b.P.get_element(i)[0]) << i;
  }
}

TEST(DevelopperBande, TrianglesThatCannotCloseRepeatThePreviousPoint) {
  // The first normal lies along the tangent, so the first edge points collapse onto the
  // line while the developed first section is the strip wide; the line then turns by 45
  // degrees, which brings L1 within 0.0036 of both, and the first triangle (base 0.01)
  // cannot close: L'1 repeats R'0.
  Bande b({{0, 0, 0}, {0, 0.0035f, 0}, {0.5f, 0.0035f, 0}, {1, 0.2f, 0}},
          {{0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  t_polygone_2d Lp, Rp;
  const auto D = DevelopperBandeSurPlan(b.P, b.N, kLargeur, &Lp, &Rp);
  ASSERT_EQ(D->Count(), 4);
  EXPECT_EQ(Lp.get_element(1), Rp.get_element(0));
  EXPECT_TRUE(Fini(*D) && Fini(Lp) && Fini(Rp));
  // The strip goes on: later sections keep their width.
  EXPECT_NEAR(Dist2(Lp.get_element(3), Rp.get_element(3)), kLargeur, 1e-6);

  // A hairpin, a normal turned over and a point doubled: no NaN anywhere.
  Bande pli({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0.001f, 0}, {0, 0.001f, 0.002f}, {0.5f, 0, 0}},
            {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}});
  const auto Dp = DevelopperBandeSurPlan(pli.P, pli.N, kLargeur, &Lp, &Rp);
  ASSERT_EQ(Dp->Count(), 6);
  EXPECT_TRUE(Fini(*Dp) && Fini(Lp) && Fini(Rp));

  // Nothing, or one point, to develop.
  EXPECT_EQ(DevelopperBandeSurPlan(t_polygone_3d(), t_polygone_3d(), kLargeur)->Count(), 0);
  Bande un({{1, 2, 3}});
  const auto D1 = DevelopperBandeSurPlan(un.P, un.N, kLargeur);
  ASSERT_EQ(D1->Count(), 1);
  EXPECT_TRUE(Fini(*D1));
}

}  // namespace developper_bande_test
