// The crossing index of the edges by height gives the plain routine's record bit for bit.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "geometry/ke_polygones_routines.h"
#include "sail/shape/crossing_index.h"

namespace crossing_index_test {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// Both records equal in every meaningful field, floats compared by their bits.
void expectSameRecord(const t_res_idpoly& plain, const t_res_idpoly& indexed, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_EQ(plain.nombre, indexed.nombre);
  EXPECT_EQ(plain.inter_Ok, indexed.inter_Ok);
  EXPECT_EQ(bits(plain.position), bits(indexed.position));
  for (int32_t k = 0; k < std::min(plain.nombre, 2); ++k) {
    EXPECT_EQ(bits(plain.point[size_t(k)][0]), bits(indexed.point[size_t(k)][0]));
    EXPECT_EQ(bits(plain.point[size_t(k)][1]), bits(indexed.point[size_t(k)][1]));
    EXPECT_EQ(plain.indice[size_t(k)], indexed.indice[size_t(k)]);
  }
}

// Every query point against the plain routine on the same polyline and direction.
void compareQueries(const t_liste_vect2& poly, const t_vect2& D, const std::vector<t_vect2>& queries) {
  PerpendicularCrossingIndex index(poly, D);
  ASSERT_TRUE(index.Serves(poly, D));
  for (size_t q = 0; q < queries.size(); ++q) {
    t_res_idpoly plain, indexed;
    IntersectionDroitePolyOrientee(poly, queries[q], D, plain);
    index.Orientee(queries[q], indexed);
    expectSameRecord(plain, indexed, "query " + std::to_string(q));
  }
}

// A flattened leech: 500 steps from the clew to the aft head point, bulging left of the
// chord, as the outline lays it.
t_liste_vect2 leech(const t_vect2& from, const t_vect2& to, double bulge) {
  t_liste_vect2 poly;
  const double cx = double(to[0]) - from[0], cy = double(to[1]) - from[1];
  for (int32_t k = 0; k <= 500; ++k) {
    const double t = k / 500.0, c = bulge * 4 * t * (1 - t);
    poly.Ajouter({float(from[0] + t * cx - c * cy), float(from[1] + t * cy + c * cx)});
  }
  return poly;
}

// Query points along the chord at every vertex's height and between them, plus beyond both ends.
std::vector<t_vect2> chordQueries(const t_vect2& from, const t_vect2& to, int32_t steps) {
  std::vector<t_vect2> q;
  for (int32_t k = -steps / 10; k <= steps + steps / 10; ++k) {
    const double t = double(k) / steps;
    q.push_back({float(from[0] + t * (double(to[0]) - from[0])), float(from[1] + t * (double(to[1]) - from[1]))});
  }
  return q;
}

TEST(PerpendicularCrossingIndex, GivesThePlainRecordOnSailLikeEdges) {
  struct Cas {
    t_vect2 from, to;
    double bulge;
  };
  const Cas cases[] = {{{0, 0}, {-1.2f, 9.5f}, 0.04}, {{0, 0}, {-0.3f, 14.f}, 0.12},
                       {{3, 0}, {0, 11.f}, -0.05},     {{0, 0}, {0, 10.f}, 0},
                       {{2.5f, 1e-3f}, {0.01f, 30.f}, 0.6}};
  for (const Cas& c : cases) {
    const t_liste_vect2 poly = leech(c.from, c.to, c.bulge);
    const t_vect2 D{-(c.to[1] - c.from[1]), c.to[0] - c.from[0]};
    compareQueries(poly, D, chordQueries(c.from, c.to, 2000));
  }
}

TEST(PerpendicularCrossingIndex, GivesThePlainRecordOnRandomZigzags) {
  std::mt19937 gen(217);
  std::uniform_real_distribution<float> coord(-5, 5), angle(0, 6.2831853f);
  for (int32_t trial = 0; trial < 40; ++trial) {
    t_liste_vect2 poly;
    const int32_t n = 2 + int32_t(gen() % 300);
    for (int32_t k = 0; k < n; ++k) {
      // Some repeated points and some on a common line, where ends fall on the query line.
      if (k > 0 && gen() % 10 == 0) poly.Ajouter(poly.Items().back());
      else if (gen() % 4 == 0) poly.Ajouter({float(int32_t(gen() % 7) - 3), coord(gen)});
      else poly.Ajouter({coord(gen), coord(gen)});
    }
    const float a = angle(gen);
    const t_vect2 D = trial % 3 == 0 ? t_vect2{0, 1} : t_vect2{std::cos(a), std::sin(a)};
    std::vector<t_vect2> queries;
    for (int32_t k = 0; k < 200; ++k) queries.push_back({coord(gen), coord(gen)});
    for (int32_t x = -4; x <= 4; ++x) queries.push_back({float(x), 0.5f});
    for (int32_t k = 0; k < n; k += 7) queries.push_back(poly.Items()[size_t(k)]);
    SCOPED_TRACE("trial " + std::to_string(trial));
    compareQueries(poly, D, queries);
  }
}

TEST(PerpendicularCrossingIndex, GivesThePlainRecordOnDegenerateInput) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  t_liste_vect2 avecNaN;
  for (t_vect2 p : {t_vect2{0, 0}, t_vect2{1, 1}, t_vect2{nan, 2}, t_vect2{0, 3}, t_vect2{2, 4}}) avecNaN.Ajouter(p);
  compareQueries(avecNaN, {0, 1}, {{0.5f, 0}, {0.f, 0}, {1.f, 0}, {nan, 0}, {inf, 0}});

  t_liste_vect2 unPoint;
  unPoint.Ajouter({1, 1});
  compareQueries(unPoint, {0, 1}, {{1, 0}});

  t_liste_vect2 segment;
  segment.Ajouter({0, 0});
  segment.Ajouter({2, 0});
  // A zero direction and a query along the segment itself.
  compareQueries(segment, {0, 0}, {{1, 0}});
  compareQueries(segment, {1, 0}, {{1, 0}, {1, 1}, {5, 0}});
}

TEST(PerpendicularCrossingIndex, ServesOnlyItsPolylineAndDirection) {
  const t_liste_vect2 a = leech({0, 0}, {0, 10}, 0.1), b = leech({0, 0}, {0, 10}, 0.1);
  PerpendicularCrossingIndex index(a, {-10, 0});
  EXPECT_TRUE(index.Serves(a, {-10, 0}));
  EXPECT_FALSE(index.Serves(b, {-10, 0}));
  EXPECT_FALSE(index.Serves(a, {-10, 1e-7f}));
}

}  // namespace crossing_index_test
