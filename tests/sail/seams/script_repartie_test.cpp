// The distributed seam search of a cutting script on the root zone of the flat test
// sail, and its two outline helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_decoupe.h"
#include "sail/seams/script_recherche.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/scripted_dialogs.h"
#include "zone_plate_fixture.h"

namespace script_repartie_test {

using zone_plate_fixture::ZonePlate;

// A hexagon closed by its first point (indices 0..5, 6 the closing point).
t_polygone_2d Hexagone() {
  t_polygone_2d h;
  for (int32_t i = 0; i <= 6; ++i) {
    const float t = float(i % 6) * 1.0471976f;
    h.Ajouter({std::cos(t), std::sin(t)});
  }
  return h;
}

// The hexagon indices of the points of a run.
std::vector<int32_t> Indices(const t_polygone_2d& run) {
  const t_polygone_2d h = Hexagone();
  std::vector<int32_t> r;
  for (const t_vect2& p : run.Items()) r.push_back(h.Rechercher_indice_point_le_plus_proche(p, false));
  return r;
}

TEST(ExtrairePortionContour, TakesTheRunBetweenAAndCThatAvoidsEOrB) {
  struct Cas {
    int32_t a, b, c, e;
    std::vector<int32_t> run;
  } cas[] = {
      {4, 5, 1, 0, {1, 2, 3, 4}},     // a >= c, neither e nor b inside: c forward to a
      {4, 3, 1, 2, {4, 5, 0, 1}},     // a >= c, e inside: swapped, wraps before the closing point
      {4, 1, 1, 5, {4, 5, 0, 1}},     // a >= c, b inside (on c): swapped
      {1, 5, 4, 0, {1, 2, 3, 4}},     // a < c, e and b both outside: swapped
      {1, 0, 4, 2, {4, 5, 0, 1}},     // a < c, e inside: c forward to a across the end
      {1, 3, 4, 0, {4, 5, 0, 1}},     // a < c, b inside: kept, so the run avoids b
      {6, 2, 3, 1, {3, 4, 5, 0}},     // the last index counts as 0
      {2, 4, 2, 5, {2}},              // one point
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(testing::Message() << k.a << " " << k.b << " " << k.c << " " << k.e);
    t_polygone_2d run;
    run.Ajouter({9, 9});  // appended to
    ExtrairePortionContour(run, Hexagone(), k.a, k.b, k.c, k.e);
    ASSERT_EQ(run.Count(), int32_t(k.run.size()) + 1);
    run.supprimer_element(0);
    EXPECT_EQ(Indices(run), k.run);
  }
  t_polygone_2d vide, run;
  ExtrairePortionContour(run, vide, 0, 0, 0, 0);
  ExtrairePortionContour(run, Hexagone(), 9, 0, -3, 0);  // indices beyond the outline
  EXPECT_EQ(run.Count(), 0);
}

TEST(ProlongerExtremitesPolyligne, ExtendsAlongTheDirectionFromPointOneTwoThreeOrFour) {
  struct Cas {
    std::vector<t_vect2> points;
    float longueur;
    t_vect2 avant, apres;
  } cas[] = {
      // Two points: from point 1; the chord (1) beats the length asked.
      {{{0, 0}, {1, 0}}, 0.5f, {-1, 0}, {2, 0}},
      // Three points: from point 2 (and point 0 for the end); the length asked beats the chord.
      {{{0, 0}, {1, 0}, {0, 1}}, 2.0f, {0, -2}, {0, 3}},
      // Four points: from point 3 (and point 0).
      {{{0, 0}, {1, 0}, {1, 1}, {0, 2}}, 1.0f, {0, -2}, {0, 4}},
      // Six points: from point 4 (and point 1), never further in.
      {{{0, 0}, {0, 1}, {5, 5}, {5, 6}, {1, 0}, {1, 1}}, 3.0f, {-3, 0}, {4, 1}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.points.size());
    t_polygone_2d p;
    for (const t_vect2& v : k.points) p.Ajouter(v);
    ProlongerExtremitesPolyligne(p, k.longueur);
    ASSERT_EQ(p.Count(), int32_t(k.points.size()) + 2);
    EXPECT_NEAR(p.premier()[0], k.avant[0], 1e-5f);
    EXPECT_NEAR(p.premier()[1], k.avant[1], 1e-5f);
    EXPECT_NEAR(p.dernier()[0], k.apres[0], 1e-5f);
    EXPECT_NEAR(p.dernier()[1], k.apres[1], 1e-5f);
    EXPECT_EQ(p.get_element(1), k.points.front());
  }
  t_polygone_2d un;
  un.Ajouter({1, 1});
  ProlongerExtremitesPolyligne(un, 5);
  EXPECT_EQ(un.Count(), 1);
}

}  // namespace script_repartie_test
