// The outline edge index answers exactly as the plain routines it stands in for, on a
// corpus of outlines (a long thin panel, noisy stars, horizontal and vertical runs,
// repeated points) and seeded random points and segments, vertices and edges included.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/index_aretes_contour.h"

namespace index_aretes_contour_test {

t_polygone_2d Poly(const std::vector<t_vect2>& p_points) {
  t_polygone_2d p;
  for (const t_vect2& v : p_points) p.Ajouter(v);
  return p;
}

// A developed panel: two wavy rows of n points, closed on its first point.
t_polygone_2d Bande(int32_t n) {
  std::vector<t_vect2> v;
  for (int32_t i = 0; i < n; ++i) v.push_back({-0.05f * float(i), 0.05f * std::sin(-0.05f * float(i))});
  for (int32_t i = n - 1; i >= 0; --i) v.push_back({-0.05f * float(i), 1 + 0.05f * std::sin(-0.05f * float(i))});
  v.push_back(v.front());
  return Poly(v);
}

t_polygone_2d Etoile(std::mt19937& p_alea, int32_t n) {
  std::uniform_real_distribution<float> r(0.3f, 1.0f);
  std::vector<t_vect2> v;
  for (int32_t i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const float R = r(p_alea);
    v.push_back({float(R * std::cos(a)), float(R * std::sin(a))});
  }
  return Poly(v);
}

// Steps: runs along x and y, with a point repeated.
t_polygone_2d Escalier() {
  return Poly({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}});
}

std::vector<t_polygone_2d> Corpus() {
  std::mt19937 alea(142);
  std::vector<t_polygone_2d> c = {Bande(200), Bande(7), Escalier(), Poly({{0, 0}, {1, 0}, {0.5f, 1}})};
  for (int32_t k = 0; k < 6; ++k) c.push_back(Etoile(alea, 5 + 40 * k));
  return c;
}

// Random points over the outline's frame and a margin, and every vertex, edge middle and
// point level with a vertex.
std::vector<t_vect2> Points(const t_polygone_2d& p_poly, std::mt19937& p_alea) {
  t_polygone_2d copie = p_poly;
  const t_cadre c = copie.Cadre(true);
  std::uniform_real_distribution<float> x(c.minX - 0.2f, c.MaxX + 0.2f), y(c.minY - 0.2f, c.MaxY + 0.2f);
  std::vector<t_vect2> pts;
  for (int32_t k = 0; k < 400; ++k) pts.push_back({x(p_alea), y(p_alea)});
  const auto& v = p_poly.Items();
  for (size_t i = 0; i < v.size(); ++i) {
    const t_vect2& a = v[i];
    const t_vect2& b = v[(i + 1) % v.size()];
    pts.push_back(a);
    pts.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2});
    pts.push_back({x(p_alea), a[1]});
  }
  return pts;
}

TEST(IndexAretesContour, InsideAnswersAsThePolygonOnTheCorpus) {
  std::mt19937 alea(7);
  for (const t_polygone_2d& poly : Corpus()) {
    const t_indexAretesContour index(poly);
    for (const t_vect2& p : Points(poly, alea))
      ASSERT_EQ(index.est_interieur(p), poly.est_interieur(p)) << poly.Count() << " (" << p[0] << ", " << p[1] << ")";
  }
  EXPECT_FALSE(t_indexAretesContour(t_polygone_2d()).est_interieur({0, 0}));
}

TEST(IndexAretesContour, SegmentCrossingIsTheRoutinesOnTheCorpus) {
  std::mt19937 alea(11);
  int32_t croisements = 0;
  for (const t_polygone_2d& poly : Corpus()) {
    const t_indexAretesContour index(poly);
    const std::vector<t_vect2> pts = Points(poly, alea);
    std::uniform_int_distribution<size_t> choix(0, pts.size() - 1);
    for (int32_t k = 0; k < 1500; ++k) {
      // Short segments as an overlap line has, and long ones across the outline.
      const t_vect2 A = pts[choix(alea)];
      t_vect2 B = pts[choix(alea)];
      if (k % 2 == 0) B = {A[0] + 0.05f * (B[0] - A[0]), A[1] + 0.05f * (B[1] - A[1])};
      int32_t indice = -1, indiceIndex = -1;
      t_vect2 X{}, Xindex{};
      bool trouve = false;
      IntersectionSegmentPoly(poly, A, B, indice, X, trouve, 0, 0);
      const bool trouveIndex = index.IntersectionSegment(A, B, indiceIndex, Xindex);
      ASSERT_EQ(trouveIndex, trouve) << poly.Count() << " " << k;
      if (!trouve) continue;
      ++croisements;
      EXPECT_EQ(indiceIndex, indice) << k;
      EXPECT_EQ(Xindex[0], X[0]) << k;
      EXPECT_EQ(Xindex[1], X[1]) << k;
    }
  }
  // The corpus crosses often enough to mean something.
  EXPECT_GT(croisements, 2000);
}

// A segment the index calls clear crosses nothing, and every point of its frame answers the
// inside test as its first end does; the clearance asked with the crossing or alone agrees,
// and the crossing found with it is the plain one.
TEST(IndexAretesContour, ClearSegmentsKeepOneSideOverTheirFrame) {
  std::mt19937 alea(19);
  int32_t degages = 0, nonDegages = 0;
  for (const t_polygone_2d& poly : Corpus()) {
    const t_indexAretesContour index(poly);
    const std::vector<t_vect2> pts = Points(poly, alea);
    std::uniform_int_distribution<size_t> choix(0, pts.size() - 1);
    std::uniform_real_distribution<float> t(0, 1);
    for (int32_t k = 0; k < 1500; ++k) {
      const t_vect2 A = pts[choix(alea)];
      t_vect2 B = pts[choix(alea)];
      B = {A[0] + 0.02f * (B[0] - A[0]), A[1] + 0.02f * (B[1] - A[1])};
      int32_t indice = -1, indiceDegage = -1;
      t_vect2 X{}, Xdegage{};
      bool degage = true;
      const bool trouve = index.IntersectionSegment(A, B, indice, X);
      ASSERT_EQ(index.IntersectionSegment(A, B, indiceDegage, Xdegage, degage), trouve) << k;
      ASSERT_EQ(index.SegmentDegage(A, B), degage) << k;
      if (trouve) {
        EXPECT_EQ(indiceDegage, indice);
        EXPECT_EQ(Xdegage[0], X[0]);
        EXPECT_EQ(Xdegage[1], X[1]);
      }
      if (!degage) {
        ++nonDegages;
        continue;
      }
      ++degages;
      EXPECT_FALSE(trouve) << k;
      const bool cote = poly.est_interieur(A);
      for (const t_vect2& P : {B, t_vect2{(A[0] + B[0]) / 2, (A[1] + B[1]) / 2}, t_vect2{A[0], B[1]},
                               t_vect2{A[0] + t(alea) * (B[0] - A[0]), A[1] + t(alea) * (B[1] - A[1])}})
        ASSERT_EQ(poly.est_interieur(P), cote) << poly.Count() << " " << k;
    }
  }
  // Both answers come up often enough to mean something.
  EXPECT_GT(degages, 2000);
  EXPECT_GT(nonDegages, 500);
}

// The nearest point is the one a pass over the points finds (lowest index on ties), for
// random points near and far, vertices and their copies included.
TEST(IndexAretesContour, NearestPointIsThePassOverThePoints) {
  std::mt19937 alea(29);
  for (const t_polygone_2d& poly : Corpus()) {
    const t_indexAretesContour index(poly);
    const auto& v = poly.Items();
    const int32_t n = poly.Count() - 1;
    std::vector<t_vect2> pts = Points(poly, alea);
    pts.push_back({1e3f, -1e3f});
    for (const t_vect2& P : pts) {
      float meilleur = 1e20f;
      int32_t attendu = -1;
      for (int32_t i = 0; i < n; ++i) {
        const double dx = double(v[size_t(i)][0]) - P[0], dy = double(v[size_t(i)][1]) - P[1];
        const float d = float(dx * dx + dy * dy);
        if (d < meilleur) {
          meilleur = d;
          attendu = i;
        }
      }
      ASSERT_EQ(index.PointPlusProche(P, n), attendu) << poly.Count() << " (" << P[0] << ", " << P[1] << ")";
    }
  }
  EXPECT_EQ(t_indexAretesContour(t_polygone_2d()).PointPlusProche({0, 0}, 0), -1);
}

// The first inside queries pass over the edges, the later ones read the bands: both give
// the polygon's answer, far from and on the outline.
TEST(IndexAretesContour, InsideAnswersAlikeBeforeAndAfterTheBands) {
  std::mt19937 alea(23);
  const t_polygone_2d poly = Bande(200);
  const t_indexAretesContour index(poly);
  const std::vector<t_vect2> pts = Points(poly, alea);
  for (int32_t passe = 0; passe < 2; ++passe)
    for (size_t k = 0; k < 60; ++k) ASSERT_EQ(index.est_interieur(pts[k * 7]), poly.est_interieur(pts[k * 7])) << k;
}

// The turning sense is the polygon's, in both walks of each outline, and stays so when
// asked again of the same index.
TEST(IndexAretesContour, TurningSenseIsThePolygonsAndKept) {
  int32_t trigo = 0, horaire = 0;
  for (t_polygone_2d poly : Corpus()) {
    for (int32_t sens = 0; sens < 2; ++sens) {
      if (sens == 1) poly.inverser();
      const t_indexAretesContour index(poly);
      const bool attendu = poly.SensRotationIsTrigo();
      ASSERT_EQ(index.SensRotationIsTrigo(poly), attendu) << poly.Count() << " " << sens;
      ASSERT_EQ(index.SensRotationIsTrigo(poly), attendu) << poly.Count() << " " << sens;
      ++(attendu ? trigo : horaire);
    }
  }
  EXPECT_GT(trigo, 0);
  EXPECT_GT(horaire, 0);
}

}  // namespace index_aretes_contour_test
