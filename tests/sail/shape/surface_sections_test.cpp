// Walks across the triangulated test surfaces: geodesic shots, plane sections, parallel
// sections, the area, the walk across the surface and the overlap line of a polyline.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"
#include "support/test_surface.h"

namespace surface_sections_test {

using testsupport::OptionsSurfaceTest;

// The z = 0 rectangle [0, 5] x [0, 12]: 2 x 3 patches of 10 x 10 cells (0.25 by 0.4).
std::unique_ptr<testsupport::t_surface_test> Plan(float marge = 0) {
  OptionsSurfaceTest o;
  o.nbPatchHorizontaux = 2;
  o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  o.margeBas = o.margeHaut = o.margeGauche = o.margeDroite = marge;
  auto S = testsupport::SurfaceTest(testsupport::PlanHorizontal(12, 5), o);
  S->CalculerSurface();
  return S;
}

ptr_triangleSurface TriangleSous(t_surface_trimora& S, const t_vect3& P) {
  t_vect3 X;
  ptr_triangleSurface T = nullptr;
  S.resetCurrentTriangle();
  EXPECT_TRUE(S.intersectionSurfaceDroite(P, {0, 0, 1}, X, T, 0, false));
  return T;
}

// Distance of P to the line through A with direction d, in the z = 0 plane.
double DistanceDroite(const t_vect3& P, const t_vect3& A, const t_vect3& d) {
  const double l = std::hypot(d[0], d[1]);
  return std::fabs((P[0] - A[0]) * d[1] - (P[1] - A[1]) * d[0]) / l;
}

// ---- Shots

TEST(TirGeodesic, FlatShotKeepsItsDirectionCrossesEachTriangleOnceAndEndsOnThePlane) {
  auto S = Plan();
  const t_vect3 dep{1, 1, 0}, u{1, 2, 0};
  std::vector<ptr_triangleSurface> tris;
  // Stop plane y = 9, its negative side beyond.
  auto tir = S->TirGeodesic(dep, u, TriangleSous(*S, dep), 0, -1, 0, 9, {0, 0, 1}, tris, -1);
  ASSERT_GE(tir->Count(), 3);
  EXPECT_EQ(tris.size(), size_t(tir->Count()));
  for (const t_vect3& P : tir->Items()) EXPECT_NEAR(DistanceDroite(P, dep, u), 0, 1e-5);
  EXPECT_NEAR(tir->dernier()[1], 9, 1e-6);
  EXPECT_NEAR(tir->dernier()[0], 5, 1e-5);
  std::set<ptr_triangleSurface> vus;
  for (size_t i = 0; i + 1 < tris.size(); ++i) {
    ASSERT_NE(tris[i], nullptr);
    EXPECT_TRUE(vus.insert(tris[i]).second) << "triangle crossed twice at " << i;
  }
}

TEST(TirGeodesic, LengthModeStopsAtExactlyTheLength) {
  auto S = Plan();
  const t_vect3 dep{0.6f, 0.7f, 0};
  std::vector<ptr_triangleSurface> tris;
  auto tir = S->TirGeodesic(dep, {1, 3, 0}, TriangleSous(*S, dep), 0, 0, 0, 0, {0, 0, 1}, tris, 7);
  EXPECT_NEAR(tir->longueur_dev(), 7, 1e-5);
  EXPECT_EQ(tris.size(), size_t(tir->Count()));
}

TEST(TirGeodesic, ThroughVerticesGoesOnAlongTheLine) {
  auto S = Plan();
  // The line through the grid vertices (0.5 + 0.25 k, 0.8 + 0.4 k).
  const t_vect3 dep{0.625f, 1.0f, 0}, u{0.25f, 0.4f, 0};
  std::vector<ptr_triangleSurface> tris;
  auto tir = S->TirGeodesic(dep, u, TriangleSous(*S, dep), 0, -1, 0, 7, {0, 0, 1}, tris, -1);
  for (const t_vect3& P : tir->Items()) EXPECT_NEAR(DistanceDroite(P, dep, u), 0, 1e-4);
  EXPECT_NEAR(tir->dernier()[0], 4.375, 1e-4);
  EXPECT_NEAR(tir->dernier()[1], 7, 1e-5);
}

TEST(TirGeodesic, FromAGridVertexNeverStepsBack) {
  auto S = Plan();
  const t_vect3 dep{1.0f, 1.2f, 0};  // a vertex of the grid
  // Every triangle round the vertex as the start one, found just beside it.
  for (const auto& [dx, dy] : {std::pair{0.01f, 0.002f}, {0.01f, -0.002f}, {-0.01f, 0.002f}, {-0.01f, -0.002f},
                               {0.002f, 0.01f}, {0.002f, -0.01f}, {-0.002f, 0.01f}, {-0.002f, -0.01f}}) {
    SCOPED_TRACE(testing::Message() << dx << " " << dy);
    const t_vect3 pres{dep[0] + dx, dep[1] + dy, 0};
    std::vector<ptr_triangleSurface> tris;
    // Towards -x, stopped at x = 0.3.
    auto tir = S->TirGeodesic(dep, {-1, 0, 0}, TriangleSous(*S, pres), 1, 0, 0, -0.3f, {0, 0, 1}, tris, -1);
    ASSERT_GE(tir->Count(), 2);
    for (int32_t i = 1; i < tir->Count(); ++i) EXPECT_LT(tir->get_element(i)[0], tir->get_element(i - 1)[0]);
    EXPECT_NEAR(tir->longueur_dev(), 0.7, 1e-5);
  }
}

// The developed length of a polyline, summed in double.
double LongueurDouble(const t_polygone_3d& p) {
  double l = 0;
  for (int32_t i = 1; i < p.Count(); ++i) {
    const t_vect3 a = p.get_element(i - 1), b = p.get_element(i);
    l += std::sqrt(double(b[0] - a[0]) * (b[0] - a[0]) + double(b[1] - a[1]) * (b[1] - a[1]) +
                   double(b[2] - a[2]) * (b[2] - a[2]));
  }
  return l;
}

TEST(TirGeodesic, OnAFlatPatchTheShotIsTheStraightLineFromBordersGridLinesAndVertices) {
  struct Cas {
    const char* nom;
    t_vect3 dep, u;
    float xFin, yFin;  // where a straight line from dep along u meets the stop line
  };
  // Patch borders at x = 2.5 and y = 4, 8; grid lines every 0.25 in x and 0.4 in y.
  const Cas cas[] = {
      {"along a patch border", {2.5f, 0.2f, 0}, {0, 1, 0}, 2.5f, 2.6f},
      {"along a patch border across a patch corner", {2.5f, 2.2f, 0}, {0, 1, 0}, 2.5f, 9.8f},
      {"from a patch border across it", {2.5f, 1.1f, 0}, {-1, 0.3f, 0}, 0.5f, 1.7f},
      {"from a patch border away from it", {2.5f, 1.1f, 0}, {1, 0.3f, 0}, 4.5f, 1.7f},
      {"along a grid line across a patch border", {1.0f, 0.3f, 0}, {0, 1, 0}, 1.0f, 5.0f},
      {"along a grid row across a patch border", {0.1f, 1.2f, 0}, {1, 0, 0}, 4.6f, 1.2f},
      {"along a grid row backwards", {4.6f, 2.0f, 0}, {-1, 0, 0}, 0.4f, 2.0f},
      {"from a vertex", {1.0f, 1.2f, 0}, {1, 1, 0}, 3.0f, 3.2f},
      {"from a patch corner", {2.5f, 4.0f, 0}, {-1, -0.5f, 0}, 0.5f, 3.0f},
      {"from a vertex along a grid line", {1.0f, 1.2f, 0}, {0, -1, 0}, 1.0f, 0.2f},
      {"from a vertex on a patch border along it", {2.5f, 1.2f, 0}, {0, 1, 0}, 2.5f, 6.0f},
  };
  auto S = Plan();
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    const double L = std::hypot(double(k.xFin) - k.dep[0], double(k.yFin) - k.dep[1]);
    // A point just ahead finds a start triangle the shot leaves forward.
    const double lu = std::hypot(double(k.u[0]), double(k.u[1]));
    const t_vect3 pres{float(k.dep[0] + 0.01 * k.u[0] / lu), float(k.dep[1] + 0.01 * k.u[1] / lu), 0};
    // The stop line through the end, across the shot, its negative side beyond.
    const float a = -k.u[0], b = -k.u[1], d = k.u[0] * k.xFin + k.u[1] * k.yFin;
    for (const bool modeLongueur : {false, true}) {
      SCOPED_TRACE(modeLongueur ? "length mode" : "plane mode");
      std::vector<ptr_triangleSurface> tris;
      auto tir = modeLongueur ? S->TirGeodesic(k.dep, k.u, TriangleSous(*S, pres), 0, 0, 0, 0, {0, 0, 1}, tris, float(L))
                              : S->TirGeodesic(k.dep, k.u, TriangleSous(*S, pres), a, b, 0, d, {0, 0, 1}, tris, -1);
      ASSERT_GE(tir->Count(), 2);
      EXPECT_NEAR(LongueurDouble(*tir), L, 1e-6);
      EXPECT_NEAR(tir->dernier()[0], k.xFin, 1e-6);
      EXPECT_NEAR(tir->dernier()[1], k.yFin, 1e-6);
      EXPECT_EQ(tris.size(), size_t(tir->Count()));
    }
  }
}

TEST(TirGeodesic, BadInputEndsAtTheStartPoint) {
  auto S = Plan();
  const t_vect3 dep{1, 1, 0};
  ptr_triangleSurface T = TriangleSous(*S, dep);
  std::vector<ptr_triangleSurface> tris;
  EXPECT_EQ(S->TirGeodesic(dep, {0, 0, 0}, T, 0, -1, 0, 9, {0, 0, 1}, tris, -1)->Count(), 1);
  tris.clear();
  EXPECT_EQ(S->TirGeodesic(dep, {1, 0, 0}, nullptr, 0, -1, 0, 9, {0, 0, 1}, tris, -1)->Count(), 1);
  testsupport::t_surface_test vide(testsupport::PlanHorizontal(1, 1), {});
  tris.clear();
  EXPECT_EQ(vide.TirGeodesic(dep, {1, 0, 0}, T, 0, -1, 0, 9, {0, 0, 1}, tris, -1)->Count(), 1);
  EXPECT_EQ(tris.size(), 1u);
}

// ---- Plane sections

TEST(GetSlice, EndsInOneTriangleGiveTheTwoEnds) {
  auto S = Plan();
  const t_vect3 A{0.05f, 0.05f, 0}, B{0.1f, 0.06f, 0};
  ptr_triangleSurface T = TriangleSous(*S, A);
  ASSERT_EQ(T, TriangleSous(*S, B));
  std::vector<ptr_triangleSurface> tris;
  auto s = S->getSlice(A, B, {0, 0, 1}, T, T, tris, false, 0.001f);
  ASSERT_EQ(s->Count(), 2);
  EXPECT_EQ(s->premier(), A);
  EXPECT_EQ(s->dernier(), B);
  EXPECT_EQ(tris, (std::vector<ptr_triangleSurface>{T, T}));
}

TEST(GetSlice, FlatSectionIsStraightAndReachesItsEnd) {
  auto S = Plan();
  const t_vect3 A{0.3f, 2, 0}, B{4.7f, 9, 0};
  std::vector<ptr_triangleSurface> tris;
  auto s = S->getSlice(A, B, {0, 0, 1}, TriangleSous(*S, A), TriangleSous(*S, B), tris, false, 0.001f);
  ASSERT_GE(s->Count(), 2);
  EXPECT_EQ(s->premier(), A);
  EXPECT_EQ(s->dernier(), B);
  EXPECT_EQ(tris.size(), size_t(s->Count()));
  EXPECT_NE(tris.back(), nullptr);
  const t_vect3 d{B[0] - A[0], B[1] - A[1], 0};
  for (const t_vect3& P : s->Items()) EXPECT_NEAR(DistanceDroite(P, A, d), 0, 1e-5);
  EXPECT_NEAR(s->longueur_dev(), std::hypot(4.4, 7.0), 1e-4);
}

// The horizontal section at height z of a parabolic sail 12 high, 5 wide and 1 deep whose
// grid rows lie every 0.4 (z = 4 is also a patch border), from near its luff to near its
// leech; false when an end is not on the surface.
bool SectionParaboloide(t_surface_trimora& S, double z, t_polygone_3d& pv_section) {
  auto surLaVoile = [&](double y, t_vect3& X, ptr_triangleSurface& T) {
    S.resetCurrentTriangle();
    return S.intersectionSurfaceDroite({-1, float(y), float(z)}, {1, 0, 0}, X, T, 0, false);
  };
  t_vect3 A, B;
  ptr_triangleSurface TA = nullptr, TB = nullptr;
  if (!surLaVoile(0.01, A, TA) || !surLaVoile(4.99, B, TB)) return false;
  std::vector<ptr_triangleSurface> tris;
  pv_section.AssignValues(S.getSlice(A, B, {1, 0, 0}, TA, TB, tris, false, 0.001f)->Items());
  return true;
}

TEST(GetSlice, SectionThroughARowOfGridNodesFollowsTheSurfaceAsItsNeighboursDo) {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = 2;
  o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  auto S = testsupport::SurfaceTest(testsupport::Paraboloide(12, 5, 1), o);
  S->CalculerSurface();
  for (const double z : {4.0, 2.0, 1.2, 8.0}) {
    SCOPED_TRACE(testing::Message() << "z = " << z);
    t_polygone_3d noeuds, dessous, dessus;
    ASSERT_TRUE(SectionParaboloide(*S, z, noeuds));
    ASSERT_TRUE(SectionParaboloide(*S, z - 1e-6, dessous));
    ASSERT_TRUE(SectionParaboloide(*S, z + 1e-6, dessus));
    // Across the whole width: no step longer than a cell's diagonal (0.25 wide, at most
    // 0.5 deep across it), every point on the plane.
    ASSERT_GE(noeuds.Count(), 20);
    for (int32_t i = 1; i < noeuds.Count(); ++i)
      EXPECT_LT(std::fabs(noeuds.get_element(i)[1] - noeuds.get_element(i - 1)[1]), 0.25 + 1e-5) << i;
    for (const t_vect3& P : noeuds.Items()) EXPECT_NEAR(P[2], z, 1e-5);
    // The same length and extent as the sections just above and below (float points: 1e-6
    // of the 5.5 long section).
    EXPECT_NEAR(LongueurDouble(noeuds), LongueurDouble(dessous), 2e-6);
    EXPECT_NEAR(LongueurDouble(noeuds), LongueurDouble(dessus), 2e-6);
    for (int32_t c = 0; c < 2; ++c) {
      EXPECT_NEAR(noeuds.premier()[c], dessous.premier()[c], 1e-6);
      EXPECT_NEAR(noeuds.dernier()[c], dessus.dernier()[c], 1e-6);
    }
  }
}

TEST(GetSlices, OneSliceCutsThroughTheMinimumPointOnly) {
  auto S = Plan();
  t_liste_reels repartition;
  for (int k = 0; k <= 10; ++k) repartition.Ajouter(k / 10.0f);
  auto l = S->getSlices({0, 3, 0}, {0, 9, 0}, {0, 1, 0}, repartition, 1);
  ASSERT_EQ(l->Count(), 1);
  const t_polygone_3d& s = *l->get_element(0);
  ASSERT_EQ(s.Count(), 11);
  for (const t_vect3& P : s.Items()) EXPECT_NEAR(P[1], 3, 1e-5);
  EXPECT_NEAR(std::fabs(s.dernier()[0] - s.premier()[0]), 5, 1e-5);
}

TEST(GetSlices, SlicesAcrossTheFlatSurfaceAreStraightAndTouchingGivesOnePoint) {
  auto S = Plan();
  t_liste_reels repartition;
  for (int k = 0; k <= 4; ++k) repartition.Ajouter(k / 4.0f);
  auto l = S->getSlices({0, 2, 0}, {0, 10, 0}, {0, 1, 0}, repartition, 5);
  ASSERT_EQ(l->Count(), 5);
  for (int32_t k = 0; k < 5; ++k) {
    const t_polygone_3d& s = *l->get_element(k);
    ASSERT_EQ(s.Count(), 5) << k;
    for (const t_vect3& P : s.Items()) EXPECT_NEAR(P[1], 2 + 2 * k, 1e-5);
  }
  // A plane through the corner (5, 12) only.
  auto coin = S->getSlices({5, 12, 0}, {5, 12, 0}, {1, 1, 0}, repartition, 1);
  ASSERT_EQ(coin->Count(), 1);
  EXPECT_EQ(coin->get_element(0)->Count(), 1);
}

// ---- Area

TEST(Superficie, FlatAreaWithoutOverlapsIsThePlanarAreaAndGrowsWithThem) {
  auto S = Plan(0.1f);
  EXPECT_NEAR(S->superficie(false), 60.0f, 60e-3);
  EXPECT_GT(S->superficie(true), S->superficie(false) + 1);
}

// ---- Walk and overlap line

TEST(MarcherSurSurface, EndsAtTheLengthOrAtTheBorder) {
  auto S = Plan();
  const t_vect3 dep{1.1f, 1.3f, 0};
  ptr_triangleSurface T = TriangleSous(*S, dep), dernier = nullptr;
  t_vect3 fin;
  ASSERT_TRUE(t_surface_trimora::MarcherSurSurface(T, dep, {0, 0, 1}, {1, 1, 0}, 2, fin, dernier));
  EXPECT_NEAR(fin[0], 1.1 + std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(fin[1], 1.3 + std::sqrt(2.0), 1e-5);
  ASSERT_TRUE(t_surface_trimora::MarcherSurSurface(T, dep, {0, 0, 1}, {1, 0, 0}, 10, fin, dernier));
  EXPECT_NEAR(fin[0], 5, 1e-5);
  EXPECT_NEAR(fin[1], 1.3, 1e-5);
  EXPECT_NE(dernier, nullptr);
}

TEST(PoserRecouvrementCouture, StraightSeamLineLiesHalfTheOverlapAwayAndReverses) {
  auto S = Plan();
  t_polygone_3d couture;
  std::vector<ptr_triangleSurface> tris;
  for (int k = 0; k <= 7; ++k) {
    const t_vect3 P{2.1f, 1.05f + k, 0};
    couture.ajouter(P);
    tris.push_back(TriangleSous(*S, P));
  }
  couture.ajouter(couture.dernier());  // a duplicate the placement drops
  tris.push_back(tris.back());
  auto l = S->PoserRecouvrementCouture(couture, tris, 0.4f, true, true);
  ASSERT_EQ(l->Count(), 8);
  const float cote = l->premier()[0] - 2.1f;
  EXPECT_NEAR(std::fabs(cote), 0.2, 1e-5);
  for (int32_t k = 0; k < 8; ++k) {
    EXPECT_NEAR(l->get_element(k)[0] - 2.1f, cote, 1e-5);
    EXPECT_NEAR(l->get_element(k)[1], 1.05f + k, 1e-5);
  }
  auto autre = S->PoserRecouvrementCouture(couture, tris, 0.4f, false, false);
  ASSERT_EQ(autre->Count(), 8);
  EXPECT_NEAR(autre->premier()[1], 8.05, 1e-5);
  EXPECT_NEAR(autre->premier()[0] - 2.1f, -cote, 1e-5);

  t_polygone_3d un;
  un.ajouter({1, 1, 0});
  un.ajouter({1, 1, 0});
  EXPECT_EQ(S->PoserRecouvrementCouture(un, {tris[0], tris[0]}, 0.4f, true, true)->Count(), 0);
}

}  // namespace surface_sections_test
