// Density curves turned into pass positions, the reference line across the support
// curves' midpoints, and the section and blend parameter of a developed length.
// Positions within 1e-5.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/scripted_dialogs.h"
#include "support/zone_fibres_fixture.h"

namespace fonctions_densite_test {

constexpr float kTol = 1e-5f;
const std::string kMessage1 = "Error: Density curve not enough smooth (1)!";

t_liste_vect2 Courbe(const std::vector<t_vect2>& p_points) {
  t_liste_vect2 c;
  for (const t_vect2& p : p_points) c.ajouter(p);
  return c;
}

// The result holds N + 1 positions from 0 to 1, except that N = 0 still gives both ends.
std::vector<float> Positions(const std::vector<t_vect2>& p_courbe, int32_t N) {
  t_liste_reels pos;
  zone_fibres::RecupereFonctionDensite(Courbe(p_courbe), N, pos);
  return pos.Items();
}

struct CasDensite {
  const char* nom;
  std::vector<t_vect2> courbe;
  int32_t N;
  std::vector<float> attendu;
};

TEST(FonctionDensite, PositionsOfTheDensityCurves) {
  // (0, 0)-(1, 2) with N = 2: densities 0.01 (not 0), 1 and 2, steps 50, 0.5 and 0.25.
  const float s = 25 + 0.5f + 0.125f;
  const CasDensite cas[] = {
      {"flat", {{0, 1}, {1, 1}}, 4, {0, 0.25f, 0.5f, 0.75f, 1}},
      {"flat, no pass between", {{0, 1}, {1, 1}}, 0, {0, 1}},
      {"empty is flat", {}, 4, {0, 0.25f, 0.5f, 0.75f, 1}},
      {"factor 0 counts as 0.01", {{0, 0}, {1, 2}}, 2, {0, 25.25f / s, 1}},
  };
  for (const CasDensite& c : cas) {
    testsupport::ScriptedDialogs dialogues;
    const std::vector<float> p = Positions(c.courbe, c.N);
    ASSERT_EQ(p.size(), c.attendu.size()) << c.nom;
    for (size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], c.attendu[i], kTol) << c.nom << " " << i;
    EXPECT_TRUE(dialogues.texts().empty()) << c.nom;
  }
}

TEST(FonctionDensite, RisingDensityBringsThePassesCloserTowardsOne) {
  const std::vector<float> p = Positions({{0, 1}, {1, 3}}, 10);
  ASSERT_EQ(p.size(), 11u);
  EXPECT_EQ(p.front(), 0);
  EXPECT_EQ(p.back(), 1);
  // The comparison needs two consecutive gaps, so it starts at the third position.
  for (size_t i = 2; i < p.size(); ++i) EXPECT_LT(p[i] - p[i - 1], p[i - 1] - p[i - 2]) << i;
  // Gaps between passes i-1 and i are (h(i-1) + h(i)) / 2 with h = 1 / (N d).
  const auto h = [](int i) { return 0.1 / (1 + 2 * 0.1 * i); };
  // Dividing one gap by another cancels the scaling to 1, so the raw steps can be used directly.
  // Here the ratio is about 0.1548 / 0.0690 = 2.24.
  EXPECT_NEAR((p[2] - p[1]) / (p[10] - p[9]), (h(1) + h(2)) / (h(9) + h(10)), 1e-4);
}

TEST(FonctionDensite, ZigzagCurveGivesDensityOneAndOneMessagePerAmbiguousPass) {
  testsupport::ScriptedDialogs dialogues;
  // Folds back in x between about 0.2 and 0.8: the lines x = 0.25, 0.5, 0.75 cross it three times.
  const std::vector<float> p = Positions({{0, 1}, {0.8f, 50}, {0.2f, 100}, {1, 150}}, 4);
  ASSERT_EQ(p.size(), 5u);
  ASSERT_EQ(dialogues.texts().size(), 3u);
  for (const std::string& m : dialogues.texts()) EXPECT_EQ(m, kMessage1);
  // The three ambiguous passes count as density 1, as does the start, so their steps are 0.25. The
  // line x = 1 meets the curve once, at density 150, with step 0.25 / 150. The gaps are then three
  // times 0.25 and a last one of 0.125 + 0.125 / 150, which add up to s.
  const float s = 0.875f + 0.125f / 150;
  const std::vector<float> attendu = {0, 0.25f / s, 0.5f / s, 0.75f / s, 1};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(p[i], attendu[i], kTol) << i;
}

// ---- Reference line and section search

TEST(ReferenceDensite, LengthsAlongTheMidpointsAndTheirSamples) {
  testsupport::ZoneFibresCarree z;
  t_ScriptStringSail s;
  // The script's own curve is emptied first, so that the flat density 1 is the only one in play.
  s.f_densityCurve->vider();
  s.f_densityCurve->ajouter({0, 1});
  s.f_densityCurve->ajouter({1, 1});
  t_liste_vect2 milieux;
  for (float y : {0.f, 0.5f, 2.f}) milieux.ajouter(z.Plan(1, y));
  t_liste_reels pos, ldev;
  t_liste_indice indices;
  // A length cannot be negative, so -1 shows whether the call really set the total.
  float total = -1;
  zone_fibres::RecupereFonctionDensite_StringSail(s, 4, milieux, pos, ldev, indices, total);
  // The line is sampled at 51 points, 50 steps, and ldev holds the length reached at each. indices
  // gives, for each midpoint, the number of its sample, so the first and last are 0 and 50.
  ASSERT_EQ(ldev.Count(), 51);
  EXPECT_EQ(ldev.GET_valeur(0), 0);
  EXPECT_NEAR(total, 2, 1e-4);
  EXPECT_EQ(ldev.GET_valeur(50), total);
  ASSERT_EQ(indices.Count(), 3);
  EXPECT_EQ(indices.get_valeur(0), 0);
  EXPECT_EQ(indices.get_valeur(2), 50);
  // The middle midpoint, a quarter of the way, is nearest sample 12 or 13.
  EXPECT_NEAR(ldev.GET_valeur(indices.get_valeur(1)), 0.5, 0.021);
  // The pass positions stay fractions from 0 to 1 and are not multiplied by the total length of 2.
  EXPECT_EQ(pos.Items(), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
}

struct CasSection {
  float g;
  int32_t nbMilieux;
  std::vector<float> ldev;
  int32_t section;
  float param;
};

// Section i runs from ldev[indices[i]] to ldev[indices[i + 1]], and the parameter is the fraction
// covered: length 2 over 0, 1, 3 gives section 1 and (2 - 1) / (3 - 1) = 0.5. A length on an inner
// boundary belongs to the section that starts there. A section without length gives parameter 0
// instead of a division by zero.
TEST(SectionEtPosition, SectionAndBlendParameterOfALength) {
  const CasSection cas[] = {
      {0.5f, 3, {0, 1, 3}, 0, 0.5f}, {2, 3, {0, 1, 3}, 1, 0.5f},   {3, 3, {0, 1, 3}, 1, 1},
      {0.5f, 3, {0, 0, 3}, 1, 0.5f / 3}, {0.5f, 3, {0, 1, 1}, 0, 0.5f},
      // A section without length, and fewer than two midpoints.
      {1, 3, {0, 1, 1}, 1, 0}, {0.5f, 1, {0, 1, 3}, 0, 0.5f},    {0.5f, 0, {0, 1, 3}, 0, 0.5f},
  };
  for (const CasSection& c : cas) {
    t_liste_vect2 milieux;
    for (int32_t i = 0; i < c.nbMilieux; ++i) milieux.ajouter({0, float(i)});
    t_liste_reels ldev;
    for (float l : c.ldev) ldev.Ajouter(l);
    t_liste_indice indices;
    // Each midpoint is mapped to the length of the same rank, so the three lengths are themselves
    // the section limits.
    for (int32_t i = 0; i < 3; ++i) indices.ajouter(i);
    int32_t section = -1;
    float param = -1;
    zone_fibres::RechercheSectionEtPositionCourbe_StringSail(c.g, milieux, ldev, indices, section, param);
    EXPECT_EQ(section, c.section) << c.g << " over " << c.ldev[1] << ", " << c.ldev[2];
    EXPECT_NEAR(param, c.param, kTol) << c.g << " over " << c.ldev[1] << ", " << c.ldev[2];
  }
}

TEST(SectionEtPosition, ShortListsAreNotReadPastTheirEnd) {
  t_liste_vect2 milieux;
  for (int32_t i = 0; i < 4; ++i) milieux.ajouter({0, float(i)});
  t_liste_reels ldev;
  ldev.Ajouter(0);
  t_liste_indice indices;
  // Four midpoints call for four indices and lengths, but there are two indices, one of them (7)
  // far beyond the single length. The search must settle on section 0 and parameter 0 without
  // reading further.
  for (int32_t i : {0, 7}) indices.ajouter(i);
  int32_t section = -1;
  float param = -1;
  EXPECT_NO_THROW(zone_fibres::RechercheSectionEtPositionCourbe_StringSail(5, milieux, ldev, indices, section, param));
  EXPECT_EQ(section, 0);
  EXPECT_EQ(param, 0);
}

// ---- Several density curves

TEST(ListeFonctionsDensite, OneListPerCurveAndTheCurvesPositions) {
  testsupport::ZoneFibresCarree z;
  t_ScriptStringSail s;
  s.f_densityCurves->vider();
  s.f_densityCurvesPos->vider();
  for (float y : {1.f, 2.f}) {
    auto c = std::make_unique<t_polygone_2d>();
    c->ajouter({0, y});
    c->ajouter({1, y});
    s.f_densityCurves->Ajouter(std::move(c));
  }
  // One position is stored for two curves, so the second has to fall back to 0.
  s.f_densityCurvesPos->Ajouter(0.25f);
  t_liste_liste_reels listes;
  // The output already holds a list before the call; a count of 2 afterwards, not 3, shows that
  // earlier content is replaced.
  listes.ajouter(std::make_unique<t_liste_reels>());
  t_liste_reels positions;
  zone_fibres::RecupereListeFonctionDensite_StringSail(s, 2, listes, positions);
  ASSERT_EQ(listes.Count(), 2);
  // The densities 1 and 2 give the same positions, because a constant factor cancels when the gaps
  // are scaled to end at 1.
  for (int32_t j = 0; j < 2; ++j) EXPECT_EQ(listes.get_liste_reels(j)->Items(), (std::vector<float>{0, 0.5f, 1}));
  // The second curve has no stored position.
  EXPECT_EQ(positions.Items(), (std::vector<float>{0.25f, 0}));
}

}  // namespace fonctions_densite_test
