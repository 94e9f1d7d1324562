// The laying order of an edge's slides: the same walk as a plain nearest-first search from
// the start point, ties to the slide collected first, on edges, clouds and equal points.

#include "sail/seams/glissieres_ordre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "foundation/ke_math_double.h"

namespace glissieres_ordre_test {

// The walk as the zone laid slides before: each time a scan of every remaining slide.
std::vector<int32_t> OrdreParBalayage(const std::vector<t_vect3>& p_points, const t_vect3& p_depart) {
  std::vector<int32_t> restants;
  for (int32_t i = 0; i < int32_t(p_points.size()); ++i) restants.push_back(i);
  std::vector<int32_t> ordre;
  t_vect3 dernier = p_depart;
  while (!restants.empty()) {
    size_t meilleur = 0;
    double dMin = 1e300;
    for (size_t k = 0; k < restants.size(); ++k) {
      const double d = dbl::norm2(dbl::of(p_points[size_t(restants[k])]) - dbl::of(dernier));
      if (d < dMin) dMin = d, meilleur = k;
    }
    ordre.push_back(restants[meilleur]);
    dernier = p_points[size_t(restants[meilleur])];
    restants.erase(restants.begin() + std::ptrdiff_t(meilleur));
  }
  return ordre;
}

// Slides along a bent luff, collected as the zone does: the two ends first, then the
// inner ones in order of position.
std::vector<t_vect3> SlidesSurGuindant(int32_t n) {
  std::vector<t_vect3> p;
  auto point = [](double t) {
    return t_vect3{float(-4.5 + 4.5 * t + 0.3 * std::sin(3.14159 * t)), float(12 - 12 * t), float(0.2 * t * t)};
  };
  p.push_back(point(0.01));
  p.push_back(point(0.99));
  for (int32_t k = 1; k <= n - 2; ++k) p.push_back(point(0.01 + 0.98 * k / (n - 1)));
  return p;
}

std::vector<t_vect3> Nuage(int32_t n, uint32_t graine, float pas) {
  std::mt19937 gen(graine);
  // Coordinates on a grid of step `pas`: equal distances are frequent.
  std::uniform_int_distribution<int> d(-20, 20);
  std::vector<t_vect3> p;
  for (int32_t i = 0; i < n; ++i) p.push_back({pas * float(d(gen)), pas * float(d(gen)), pas * float(d(gen) / 10)});
  return p;
}

TEST(OrdreSlides, FollowsTheNearestFirstWalkOnEdgesAndClouds) {
  for (int32_t n : {0, 1, 2, 3, 9, 40, 301}) {
    SCOPED_TRACE(n);
    const std::vector<t_vect3> luff = SlidesSurGuindant(n < 2 ? 2 : n);
    for (const t_vect3& depart : {t_vect3{-4.5f, 12, 0}, t_vect3{0, 0, 0}, t_vect3{-2, 6, 1}})
      EXPECT_EQ(OrdreSlidesPlusProcheDabord(luff, depart), OrdreParBalayage(luff, depart));
    for (uint32_t graine = 1; graine <= 5; ++graine) {
      const std::vector<t_vect3> nuage = Nuage(n, graine, graine % 2 ? 0.5f : 0.013f);
      EXPECT_EQ(OrdreSlidesPlusProcheDabord(nuage, {0, 0, 0}), OrdreParBalayage(nuage, {0, 0, 0})) << graine;
    }
  }
}

TEST(OrdreSlides, EqualPointsGoInTheOrderTheyWereCollected) {
  // An edge of no length puts every slide on one point.
  const std::vector<t_vect3> egaux(500, t_vect3{1, 2, 3});
  const std::vector<int32_t> ordre = OrdreSlidesPlusProcheDabord(egaux, {0, 0, 0});
  ASSERT_EQ(ordre.size(), 500u);
  for (int32_t i = 0; i < 500; ++i) EXPECT_EQ(ordre[size_t(i)], i);
  // Two slides as far from the start on either side: the first collected is laid first.
  EXPECT_EQ(OrdreSlidesPlusProcheDabord({{1, 0, 0}, {-1, 0, 0}}, {0, 0, 0}), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(OrdreSlidesPlusProcheDabord({{-1, 0, 0}, {1, 0, 0}}, {0, 0, 0}), (std::vector<int32_t>{0, 1}));
}

TEST(OrdreSlides, NonFinitePointsComeLastAndANonFiniteStartTakesTheFirst) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<t_vect3> p{{nan, 0, 0}, {3, 0, 0}, {1, 0, 0}, {0, inf, 0}, {2, 0, 0}};
  EXPECT_EQ(OrdreSlidesPlusProcheDabord(p, {0, 0, 0}), (std::vector<int32_t>{2, 4, 1, 0, 3}));
  EXPECT_EQ(OrdreSlidesPlusProcheDabord(p, {0, 0, 0}), OrdreParBalayage(p, {0, 0, 0}));
  const std::vector<t_vect3> finis{{3, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  EXPECT_EQ(OrdreSlidesPlusProcheDabord(finis, {nan, 0, 0}), OrdreParBalayage(finis, {nan, 0, 0}));
  EXPECT_EQ(OrdreSlidesPlusProcheDabord(p, {nan, 0, 0}), OrdreParBalayage(p, {nan, 0, 0}));
}

}  // namespace glissieres_ordre_test
