// Properties of clipping and limiting over sail-like outlines and seeded random ones: a
// clipped outline lies inside both inputs, a polyline limited to an outline lies inside it
// with its ends on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "support/sail_outlines.h"

namespace sail_outline_clipping_test {

t_polygone_2d polygone(const std::vector<t_vect2>& p_points) {
  t_polygone_2d poly;
  for (const t_vect2& p : p_points) poly.ajouter(p);
  return poly;
}

// The diagonal of the outline's bounding frame.
double diagonale(const t_polygone_2d& p_poly) {
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (const t_vect2& p : p_poly.Items()) {
    minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
    minY = std::min(minY, p[1]), maxY = std::max(maxY, p[1]);
  }
  return std::hypot(double(maxX) - minX, double(maxY) - minY);
}

// The outline moved by (dx, dy) and scaled by s about its first point.
t_polygone_2d deplace(const t_polygone_2d& p_poly, float dx, float dy, float s) {
  const t_vect2 O = p_poly.Items().front();
  t_polygone_2d r;
  for (const t_vect2& p : p_poly.Items()) r.ajouter({O[0] + s * (p[0] - O[0]) + dx, O[1] + s * (p[1] - O[1]) + dy});
  return r;
}

// Inside, or on the outline within p_tol.
::testing::AssertionResult DansOuSur(const t_polygone_2d& p_contour, const t_vect2& p, double p_tol) {
  if (p_contour.est_interieur(p) || p_contour.distanceSegmentLePlusProche(p) <= p_tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << p[0] << ", " << p[1] << ") lies "
                                       << p_contour.distanceSegmentLePlusProche(p) << " outside";
}

// Pairs of overlapping outlines: each corpus outline against a moved copy and against a
// random star laid over it, and random stars against each other.
struct t_paire {
  std::string nom;
  t_polygone_2d A, B;
};

std::vector<t_paire> Paires() {
  std::vector<t_paire> paires;
  uint32_t graine = 1;
  for (const sail_outlines::t_outline& o : sail_outlines::Corpus()) {
    const t_polygone_2d A = polygone(o.points);
    const float d = float(diagonale(A));
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const t_vect2& p : A.Items()) {
      minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
      minY = std::min(minY, p[1]), maxY = std::max(maxY, p[1]);
    }
    paires.push_back({o.name + " / moved copy", A, deplace(A, 0.13f * (maxX - minX), 0.07f * (maxY - minY), 0.9f)});
    // A star around the outline's first points: it overlaps the outline near that corner.
    const t_vect2 O = A.Items()[1];
    t_polygone_2d etoile;
    for (const t_vect2& p : sail_outlines::RandomStar(graine++, 11, 0.2 * d, 0.5 * d))
      etoile.ajouter({p[0] + O[0], p[1] + O[1]});
    paires.push_back({o.name + " / star", A, etoile});
  }
  for (uint32_t g = 100; g < 120; ++g)
    paires.push_back({"stars " + std::to_string(g), polygone(sail_outlines::RandomStar(g, 7 + g % 5, 2, 5)),
                      deplace(polygone(sail_outlines::RandomStar(g + 50, 9, 2, 5)), 1.5f, -0.5f, 1)});
  return paires;
}

// The clipping works on about 10⁶ integer units across the larger polygon and merges
// vertices closer than 1.415 units: a few units of the diagonal.
double tolerance(const t_polygone_2d& A, const t_polygone_2d& B) {
  return 4e-6 * std::max(diagonale(A), diagonale(B)) + 1e-6;
}

TEST(SailOutlineClipping, IntersectionLiesInsideBothOutlines) {
  for (const t_paire& p : Paires()) {
    SCOPED_TRACE(p.nom);
    t_polygone_2d inter;
    IntersectionPolygonesClipper(p.A, p.B, inter);
    ASSERT_GE(inter.Count(), 4) << "the outlines overlap";
    const double tol = tolerance(p.A, p.B);
    for (const t_vect2& q : inter.Items()) {
      EXPECT_TRUE(DansOuSur(p.A, q, tol));
      EXPECT_TRUE(DansOuSur(p.B, q, tol));
    }
    t_polygone_2d A = p.A, B = p.B;
    EXPECT_LE(std::fabs(inter.GetSurface()), std::min(std::fabs(A.GetSurface()), std::fabs(B.GetSurface())) * (1 + 1e-5));
  }
}

TEST(SailOutlineClipping, UnionHoldsBothOutlines) {
  for (const t_paire& p : Paires()) {
    SCOPED_TRACE(p.nom);
    t_polygone_2d uni;
    UnionPolygonesClipper(p.A, p.B, uni);
    ASSERT_GE(uni.Count(), 4);
    const double tol = tolerance(p.A, p.B);
    for (const t_polygone_2d* source : {&p.A, &p.B})
      for (const t_vect2& q : source->Items()) EXPECT_TRUE(DansOuSur(uni, q, tol));
    t_polygone_2d A = p.A, B = p.B;
    EXPECT_GE(std::fabs(uni.GetSurface()), std::max(std::fabs(A.GetSurface()), std::fabs(B.GetSurface())) * (1 - 1e-5));
  }
}

// A point inside the outline, drawn at random in its frame.
t_vect2 pointInterieur(const t_polygone_2d& p_contour, std::mt19937& p_hasard) {
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (const t_vect2& p : p_contour.Items()) {
    minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
    minY = std::min(minY, p[1]), maxY = std::max(maxY, p[1]);
  }
  std::uniform_real_distribution<float> x(minX, maxX), y(minY, maxY);
  for (;;) {
    const t_vect2 p{x(p_hasard), y(p_hasard)};
    if (p_contour.est_interieur(p) && p_contour.distanceSegmentLePlusProche(p) > 1e-3f) return p;
  }
}

// A seam-like polyline of n points through C: straight or gently bent, its ends inside or
// beyond the outline.
t_polygone_2d couture(const t_vect2& C, double p_angle, double p_demiLongueur, double p_courbure, int32_t n) {
  t_polygone_2d L;
  const double ux = std::cos(p_angle), uy = std::sin(p_angle);
  for (int32_t i = 0; i < n; ++i) {
    const double t = p_demiLongueur * (2.0 * i / (n - 1) - 1);
    const double h = p_courbure * t * t;
    L.ajouter({float(C[0] + t * ux - h * uy), float(C[1] + t * uy + h * ux)});
  }
  return L;
}

// Outline segment i, from point i to point i + 1.
t_polygone_2d segment(const t_polygone_2d& p_contour, int32_t i) {
  if (i < 0 || i + 1 >= p_contour.Count()) return polygone({{1e6f, 1e6f}, {1e6f, 1e6f}});
  return polygone({p_contour.get_element(i), p_contour.get_element(i + 1)});
}

TEST(SailOutlineLimiting, LimitedSeamLiesInsideWithItsEndsOnTheOutline) {
  std::vector<sail_outlines::t_outline> contours = sail_outlines::Corpus();
  for (uint32_t g = 1; g <= 10; ++g)
    contours.push_back({"star " + std::to_string(g), sail_outlines::RandomStar(g, 6 + g % 7, 2, 5), false});
  std::mt19937 hasard(2026);
  std::uniform_real_distribution<double> angle(0, std::numbers::pi), unite(0, 1);
  for (const sail_outlines::t_outline& o : contours) {
    const t_polygone_2d contour = polygone(o.points);
    const double d = diagonale(contour);
    const double tol = 2e-6 * d + 1e-6;  // single-precision crossings on the outline
    for (int32_t essai = 0; essai < 40; ++essai) {
      const t_vect2 C = pointInterieur(contour, hasard);
      // Short seams are extended to the outline, long ones cut back to it.
      const double demiLongueur = d * (essai % 2 ? 0.05 + 0.1 * unite(hasard) : 0.6 + unite(hasard));
      const double courbure = essai % 3 == 0 ? 0.05 / d : 0;
      const int32_t n = 3 + essai % 6;
      t_polygone_2d L = couture(C, angle(hasard), demiLongueur, courbure, n);
      const std::string nom = o.name + " #" + std::to_string(essai);
      int32_t ip1 = -1, ip2 = -1;
      L.LimiterAuContour(contour, ip1, ip2, /*p_intersectionsExtremes=*/false,
                         /*p_prolongerDebutPolyEnConservantCourbure=*/false,
                         /*p_prolongerFinPolyEnConservantCourbure=*/false, /*p_supprimeAnciennesExtremites=*/true);
      ASSERT_GE(L.Count(), 2) << nom;
      for (const t_vect2& q : L.Items()) EXPECT_TRUE(DansOuSur(contour, q, tol)) << nom;
      EXPECT_LE(contour.distanceSegmentLePlusProche(L.premier()), tol) << nom << " start";
      EXPECT_LE(contour.distanceSegmentLePlusProche(L.dernier()), tol) << nom << " end";
      // The outline segments given back are the ones the ends lie on.
      EXPECT_LE(segment(contour, ip1).distanceSegmentLePlusProche(L.premier()), tol) << nom << " start segment";
      EXPECT_LE(segment(contour, ip2).distanceSegmentLePlusProche(L.dernier()), tol) << nom << " end segment";
    }
  }
}

}  // namespace sail_outline_clipping_test
