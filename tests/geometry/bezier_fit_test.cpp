// Fitting one Bézier element to a polyline.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bezier_chain_fixtures.h"
#include "foundation/ke_math.h"

namespace {

t_vect2 Cubique(const std::array<t_vect2, 4>& P, double t) {
  const double s = 1 - t;
  const double b[4] = {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
  double x = 0, y = 0;
  for (int i = 0; i < 4; ++i) {
    x += b[i] * P[size_t(i)][0];
    y += b[i] * P[size_t(i)][1];
  }
  return {float(x), float(y)};
}

t_polygone_2d Echantillons(const std::array<t_vect2, 4>& P, int32_t n) {
  t_polygone_2d poly;
  for (int32_t k = 0; k < n; ++k) poly.Ajouter(Cubique(P, double(k) / (n - 1)));
  return poly;
}

// An arc of the unit circle, sampled every degree.
t_polygone_2d Arc(int32_t debutDeg, int32_t finDeg) {
  t_polygone_2d poly;
  for (int32_t k = debutDeg; k <= finDeg; ++k) {
    const double a = k * M_PI / 180;
    poly.Ajouter({float(std::cos(a)), float(std::sin(a))});
  }
  return poly;
}

std::array<t_vect2, 4> Points(const t_element_bezier& e) {
  return {e.get_point_controle(0), e.get_point_controle(1), e.get_point_controle(2), e.get_point_controle(3)};
}

}  // namespace

TEST(FitPolyMethod3, ReproducesTheCubicThePointsLieOn) {
  // Sampled at even parameters, not at even chord lengths: the reparameterisation has
  // work to do. An S-shaped cubic: on a single arch nearby handles give nearly the same
  // curve, so the handles there are only known to a few thousandths.
  const std::array<t_vect2, 4> cible = {t_vect2{0, 0}, t_vect2{1, 2}, t_vect2{3, -2}, t_vect2{4, 0}};
  const t_polygone_2d poly = Echantillons(cible, 30);
  t_element_bezier e;
  e.FitPolyMethod3(poly, 200, 200, false, false, false);
  for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(VectNear(e.get_point_controle(i), cible[size_t(i)], 1e-4)) << i;
  EXPECT_EQ(poly.Count(), 30);  // the polyline is left alone
}

TEST(FitPolyMethod3, OneSubLoopMakesOneFinalLeastSquaresRunAtTheFirstPower) {
  // Trials of 1/2 → 0 iterations all score 0, so 0.6 stays best; the final run solves
  // once with chord-length parameters u reshaped to 1 − (1 − u)^1.4.
  const t_polygone_2d poly = Arc(0, 90);
  const int32_t m = poly.Count();
  std::vector<double> u(size_t(m), 0.0);
  for (int32_t j = 1; j < m; ++j) u[size_t(j)] = u[size_t(j - 1)] + distance_2d(poly.get_element(j - 1), poly.get_element(j));
  const double L = u.back();
  double C11 = 0, C22 = 0, C12 = 0, X1[2] = {0, 0}, X2[2] = {0, 0};
  const t_vect2 P0 = poly.premier(), P3 = poly.dernier();
  for (int32_t j = 1; j < m - 1; ++j) {
    const double t = 1 - std::pow(1 - u[size_t(j)] / L, 1.4), s = 1 - t;
    const double B0 = s * s * s, B1 = 3 * t * s * s, B2 = 3 * t * t * s, B3 = t * t * t;
    C11 += B1 * B1;
    C22 += B2 * B2;
    C12 += B1 * B2;
    for (int c = 0; c < 2; ++c) {
      const double r = poly.get_element(j)[size_t(c)] - B0 * P0[size_t(c)] - B3 * P3[size_t(c)];
      X1[c] += B1 * r;
      X2[c] += B2 * r;
    }
  }
  const double det = C11 * C22 - C12 * C12;
  const t_vect2 P1{float((C22 * X1[0] - C12 * X2[0]) / det), float((C22 * X1[1] - C12 * X2[1]) / det)};
  const t_vect2 P2{float((C11 * X2[0] - C12 * X1[0]) / det), float((C11 * X2[1] - C12 * X1[1]) / det)};

  for (int32_t puissances : {2, 7, 200}) {
    t_element_bezier e;
    e.FitPolyMethod3(poly, puissances, 1, false, false, false);
    EXPECT_TRUE(VectNear(e.get_point_controle(0), P0, 0)) << puissances;
    EXPECT_TRUE(VectNear(e.get_point_controle(1), P1, 1e-5)) << puissances;
    EXPECT_TRUE(VectNear(e.get_point_controle(2), P2, 1e-5)) << puissances;
    EXPECT_TRUE(VectNear(e.get_point_controle(3), P3, 0)) << puissances;
  }
}

TEST(FitPolyMethod3, TwoPointsPutTheHandlesOnTheEnds) {
  t_polygone_2d poly;
  poly.Ajouter({1, 2});
  poly.Ajouter({5, -1});
  t_element_bezier e;
  e.FitPolyMethod3(poly, 200, 200, false, false, false);
  const std::array<t_vect2, 4> attendu = {t_vect2{1, 2}, t_vect2{1, 2}, t_vect2{5, -1}, t_vect2{5, -1}};
  for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(VectNear(e.get_point_controle(i), attendu[size_t(i)], 0)) << i;
}

TEST(FitPolyMethod3, HorizontalConstraintsFlattenTheEndTangents) {
  // Neither end of the arc is horizontal: the free fit has sloped handles there.
  const t_polygone_2d poly = Arc(-30, 60);
  struct Cas {
    bool debut, fin;
  };
  for (const Cas c : {Cas{true, false}, Cas{false, true}, Cas{true, true}}) {
    t_element_bezier e;
    e.FitPolyMethod3(poly, 20, 40, false, c.debut, c.fin);
    const auto P = Points(e);
    if (c.debut) EXPECT_EQ(P[1][1], P[0][1]);
    else EXPECT_GT(std::abs(P[1][1] - P[0][1]), 0.1);
    if (c.fin) EXPECT_EQ(P[2][1], P[3][1]);
    else EXPECT_GT(std::abs(P[2][1] - P[3][1]), 1e-3);
  }
}

TEST(FitPolyMethod3, SimplificationKeepsThePointsNextToTheEnds) {
  // On a straight dense polyline every inner point lies within the tolerance: only the
  // ends and their neighbours are left, and the fit is that of the four points.
  t_polygone_2d dense;
  for (int32_t k = 0; k <= 100; ++k) dense.Ajouter({float(k) / 10, 0});
  t_polygone_2d quatre;
  for (int32_t k : {0, 1, 99, 100}) quatre.Ajouter(dense.get_element(k));

  t_element_bezier simplifie, reference;
  simplifie.FitPolyMethod3(dense, 10, 10, true, false, false);
  reference.FitPolyMethod3(quatre, 10, 10, false, false, false);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_TRUE(VectNear(simplifie.get_point_controle(i), reference.get_point_controle(i), 0)) << i;
  // Two ends alone would have left the handles on them.
  EXPECT_GT(simplifie.get_point_controle(1)[0], 0.05f);
  EXPECT_LT(simplifie.get_point_controle(2)[0], 9.95f);
}

TEST(FitPolyMethod3, DegenerateInputStaysFinite) {
  // All points equal: the element shrinks onto the point.
  t_polygone_2d meme;
  for (int32_t k = 0; k < 5; ++k) meme.Ajouter({2, 3});
  t_element_bezier e;
  e.FitPolyMethod3(meme, 200, 20, false, false, false);
  for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(VectNear(e.get_point_controle(i), {2, 3}, 1e-6)) << i;

  // Nothing to fit: the element is left as it was.
  t_element_bezier inchange;
  inchange.set_point_controle(1, {7, 7});
  inchange.FitPolyMethod3(t_polygone_2d(), 200, 200, false, false, false);
  EXPECT_TRUE(VectNear(inchange.get_point_controle(1), {7, 7}, 0));
}

TEST(FitPolyMethod3, BelowTwoPowersRunsTheFinalFitAtChordLength) {
  const std::array<t_vect2, 4> cible = {t_vect2{0, 0}, t_vect2{1, 2}, t_vect2{3, 2.5f}, t_vect2{4, 0}};
  const t_polygone_2d poly = Echantillons(cible, 30);
  t_element_bezier e;
  e.FitPolyMethod3(poly, 1, 200, false, true, false);
  EXPECT_EQ(e.get_point_controle(1)[1], 0.0f);  // the final run's constraint applies
  EXPECT_TRUE(std::isfinite(e.get_point_controle(2)[0]));
}

TEST(FitPolyMethod3, AStraightElementKeepsItsHandlesOnTheChord) {
  t_element_bezier e;
  e.SetSegment(true);
  e.FitPolyMethod3(Arc(0, 90), 5, 5, false, false, false);
  EXPECT_TRUE(VectNear(e.get_point_controle(1), {0.5f, 0.5f}, 1e-6));
  EXPECT_TRUE(VectNear(e.get_point_controle(2), {0.5f, 0.5f}, 1e-6));
}
