// Density-cut tape lines on the flat 2 x 1 rectangle zone: its left and right sides are the
// supports, so the cuts run straight across (length 2) and the tape lines run up the zone.
// Tolerance 1e-5 unless stated.

#include "sail/fibres/lignes_tapes_densite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/zone_fibres.h"
#include "support/zone_fibres_fixture.h"

namespace lignes_tapes_densite_test {

constexpr float kTol = 1e-5f;

// A density-cut script between the rectangle's sides: one station per position, each with
// its density values (a missing list: no values).
struct Lignes {
  testsupport::ZoneFibresRectangle z;
  std::unique_ptr<t_ScriptStringSail> script;
  t_liste_polygone_2d lignes;
  t_liste_indice codes;

  Lignes() {
    script = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0), testsupport::RefCourbeForme(1)});
    script->f_tapeScriptMode = 1;
    script->f_tapeWidth = 0.3f;
    script->f_tapeDensities = std::make_unique<t_liste_liste_reels>();
    script->f_tapeDensitiesPos = std::make_unique<t_liste_reels>();
  }
  void Stations(std::initializer_list<float> p_positions, std::initializer_list<std::vector<float>> p_densites) {
    for (float p : p_positions) script->f_tapeDensitiesPos->Ajouter(p);
    for (const std::vector<float>& d : p_densites) {
      auto l = std::make_unique<t_liste_reels>();
      for (float v : d) l->Ajouter(v);
      script->f_tapeDensities->ajouter(std::move(l));
    }
  }
  void Tracer() {
    t_ListeCourbes courbes;
    t_liste_Boolean surContour;
    t_liste_vect2 milieux;
    zone_fibres::RecupereCourbesSupport_StringSail(*z.zone, *script, courbes, surContour, milieux, nullptr);
    zone_fibres::TracerLignesTapesCoupesDensite_StringSail(*z.zone, *script, courbes, lignes, codes);
  }
  int32_t Count() const { return lignes.Count(); }
  const t_polygone_2d& L(int32_t i) const { return *lignes.get_element(i); }
  int32_t Code(int32_t i) const { return codes.get_valeur(i); }
  // The sail's x of a plane point (the zone's plane may be turned).
  float X(const t_vect2& p) const {
    const t_vect2 O = z.Plan(0, 0), U = z.Plan(1, 0);
    return (p[0] - O[0]) * (U[0] - O[0]) + (p[1] - O[1]) * (U[1] - O[1]);
  }
  float Y(const t_vect2& p) const {
    const t_vect2 O = z.Plan(0, 0), V = z.Plan(0, 1);
    return (p[0] - O[0]) * (V[0] - O[0]) + (p[1] - O[1]) * (V[1] - O[1]);
  }
};

// The sail x of each line's first point, in line order.
std::vector<float> XDebuts(const Lignes& l) {
  std::vector<float> x;
  for (int32_t i = 0; i < l.Count(); ++i) x.push_back(l.X(l.L(i).premier()));
  return x;
}

void ExpectValeurs(const std::vector<float>& a, std::initializer_list<float> b, float tol = kTol) {
  ASSERT_EQ(a.size(), b.size());
  size_t i = 0;
  for (float v : b) EXPECT_NEAR(a[i++], v, tol) << i - 1;
}

TEST(LignesTapesDensite, ShortCutsSpreadTheMeanDensitysCount) {
  // Width 1.5: the cuts (2 long) are shorter than two widths; the include flags do not
  // drop these crossings.
  const struct {
    std::vector<float> densites;
    bool inclureFin;
    std::initializer_list<float> x;
  } cas[] = {{{3}, true, {0, 1, 2}},
             {{2, 4}, false, {0, 1, 2}},
             {{0.4f}, true, {1}},
             {{-2}, true, {1}},
             {{3.9f}, true, {0, 1, 2}}};
  for (const auto& c : cas) {
    Lignes l;
    l.script->f_tapeWidth = 1.5f;
    l.script->f_IncludePathAtEndOfGroup = c.inclureFin;
    l.Stations({0, 1}, {c.densites, c.densites});
    l.Tracer();
    ExpectValeurs(XDebuts(l), c.x);
    for (int32_t i = 0; i < l.Count(); ++i) EXPECT_EQ(l.Code(i), 2);
  }
}

TEST(LignesTapesDensite, WalkSpacesTapesByWidthOverDensity) {
  // Tapes cross the straight cuts square: density 1 spaces them by the width, 2 by half.
  // The walk's last crossing lies past the cut's end, where its parameter stops at 1.
  const struct {
    float densite;
    std::initializer_list<float> x;
  } cas[] = {{1, {0, 0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f, 2}},
             {2, {0, 0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.05f, 1.2f, 1.35f, 1.5f, 1.65f, 1.8f, 1.95f, 2}}};
  for (const auto& c : cas) {
    Lignes l;
    l.Stations({0, 1}, {{c.densite}, {c.densite}});
    l.Tracer();
    ExpectValeurs(XDebuts(l), c.x);
    // Without the walk's first and last crossings.
    Lignes sans;
    sans.script->f_IncludePathAtBeginningOfGroup = false;
    sans.script->f_IncludePathAtEndOfGroup = false;
    sans.Stations({0, 1}, {{c.densite}, {c.densite}});
    sans.Tracer();
    const std::vector<float> x = XDebuts(l), y = XDebuts(sans);
    ASSERT_EQ(y.size() + 2, x.size());
    for (size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], x[i + 1], kTol);
  }
}

TEST(LignesTapesDensite, DensitySamplesAreInterpolatedAcrossTheCut) {
  // Density 1 at the left side, 2 at the middle, 3 at the right: the steps shrink.
  Lignes l;
  l.script->f_tapeWidth = 0.1f;
  l.Stations({0, 1}, {{1, 2, 3}, {1, 2, 3}});
  l.Tracer();
  const std::vector<float> x = XDebuts(l);
  ASSERT_GT(x.size(), 4u);
  EXPECT_NEAR(x[1] - x[0], 0.1f, kTol);
  // At x = 0.1 the density is 1.1.
  EXPECT_NEAR(x[2] - x[1], 0.1f / 1.1f, kTol);
}

TEST(LignesTapesDensite, ObliqueCrossingsAreSpacedAsAtSixDegrees) {
  // Support 2 lies 2 above support 1 and 2 tan 3 degrees to its right: the cuts climb at
  // 3 degrees off the tapes' direction.
  const double d3 = 3 * M_PI / 180, d9 = 9 * M_PI / 180;
  for (double angle : {d3, d9}) {
    Lignes l;
    const int32_t c1 = l.z.AjouterCourbeForme(0, 0, 0, 1);
    const int32_t c2 = l.z.AjouterCourbeForme(float(2 * std::tan(angle)), 2, float(2 * std::tan(angle)), 3);
    l.script = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(c1), testsupport::RefCourbeForme(c2)});
    l.script->f_StartPointA = testsupport::RefBoutCourbe(c1, false);
    l.script->f_EndPointA = testsupport::RefBoutCourbe(c2, false);
    l.script->f_StartPointB = testsupport::RefBoutCourbe(c1, true);
    l.script->f_EndPointB = testsupport::RefBoutCourbe(c2, true);
    l.script->f_tapeWidth = 0.02f;
    l.script->f_tapeDensities = std::make_unique<t_liste_liste_reels>();
    l.script->f_tapeDensitiesPos = std::make_unique<t_liste_reels>();
    l.Stations({0, 1}, {{1}, {1}});
    l.Tracer();
    ASSERT_GT(l.Count(), 3);
    const t_vect2 a = l.L(0).premier(), b = l.L(1).premier();
    const double pas = std::hypot(b[0] - a[0], b[1] - a[1]);
    EXPECT_NEAR(pas, 0.02 / std::sin(std::max(angle, M_PI / 30)), 1e-4) << angle;
  }
}

TEST(LignesTapesDensite, StationsWithoutValuesOrWithNoDensityStillEnd) {
  {
    // No values: density 1.
    Lignes l, un;
    l.Stations({0, 1}, {{}, {}});
    un.Stations({0, 1}, {{1}, {1}});
    l.Tracer();
    un.Tracer();
    ASSERT_EQ(l.Count(), un.Count());
    for (int32_t i = 0; i < l.Count(); ++i) EXPECT_NEAR(l.X(l.L(i).premier()), un.X(un.L(i).premier()), kTol);
  }
  {
    // Density 0 counts as 0.01: one step of a hundred widths ends the walk.
    Lignes l;
    l.Stations({0, 1}, {{0}, {0}});
    l.Tracer();
    ExpectValeurs(XDebuts(l), {0, 2});
  }
  {
    // A positive mean whose densities fall below 0 across the cut: the walk still ends.
    Lignes l;
    l.Stations({0, 1}, {{3, -1}, {3, -1}});
    l.Tracer();
    ASSERT_GT(l.Count(), 2);
    EXPECT_NEAR(XDebuts(l).back(), 2, kTol);
  }
  {
    // A tape without width cannot be spaced: the walk stops at its first crossing.
    Lignes l;
    l.script->f_tapeWidth = 0;
    l.Stations({0, 1}, {{1}, {1}});
    l.Tracer();
    ExpectValeurs(XDebuts(l), {0});
  }
}

TEST(LignesTapesDensite, NegativeFirstStationRepeatsTheNextStationsCrossings) {
  // Connection threshold 0: only the copied pair links (with 0.1).
  Lignes l;
  l.script->f_tapeConnexionThreshold = 0;
  l.Stations({0, 0.5f, 1}, {{-1}, {1}, {1}});
  l.Tracer();
  std::vector<float> depuisPremiere;
  for (int32_t i = 0; i < l.Count(); ++i) {
    if (l.Code(i) != 0) continue;
    depuisPremiere.push_back(l.X(l.L(i).premier()));
    // Each passes the second station and ends before the third (its last point is the
    // extension).
    const t_polygone_2d& L = l.L(i);
    EXPECT_GT(l.Y(L.get_element(L.Count() - 2)), 0.5f + 0.5f * 0.5f);
    EXPECT_LT(l.Y(L.get_element(L.Count() - 2)), 1.0f);
  }
  ExpectValeurs(depuisPremiere, {0, 0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f, 2});
  // Without the copy the first station has no crossing of its own.
  Lignes sans;
  sans.script->f_tapeConnexionThreshold = 0;
  sans.Stations({0, 0.5f, 1}, {{-1}, {1}, {1}});
  sans.script->f_tapeWidth = 0.3f;
  sans.Tracer();
  for (int32_t i = 0; i < sans.Count(); ++i) EXPECT_NE(sans.Code(i), 2);
}

TEST(LignesTapesDensite, LinksAreMutualOnly) {
  // Short cuts (width 1.2): station 0 has crossings 0, .2, .4, .6, .8, 1 and station 1 has
  // 0, 1/3, 2/3, 1. Crossing .2 is within 0.2 of 1/3, but 1/3 is nearer to .4: no link.
  Lignes l;
  l.script->f_tapeWidth = 1.2f;
  l.script->f_tapeConnexionThreshold = 0.2f;
  l.Stations({0, 1}, {{6}, {4}});
  l.Tracer();
  ASSERT_EQ(l.Count(), 6);
  const int32_t codes[] = {2, 0, 2, 2, 0, 2};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(l.Code(i), codes[i]) << i;
}

TEST(LignesTapesDensite, NearestPositionSearch) {
  const std::vector<float> p{0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
  const struct {
    float seuil, x;
    int32_t attendu;
  } cas[] = {{0.2f, 0.31f, 2},  {0.2f, 0.29f, 1}, {0.05f, 0.3f, -1}, {0.1f, 1.05f, 5},
             {0.1f, -0.5f, -1}, {0.5f, 2, -1},    {0.01f, 0.6f, 3}};
  for (const auto& c : cas) EXPECT_EQ(RechercherPositionLaPlusProche(p, c.seuil, c.x), c.attendu) << c.x;
  EXPECT_EQ(RechercherPositionLaPlusProche({}, 1, 0), -1);
}

TEST(LignesTapesDensite, LinesStartingOrEndingBetweenStationsAreStaggered) {
  // Short cuts (width 1.2); stations 0.5 apart: 50 samples a piece.
  {
    // Station 1 has three crossings more than station 0: three lines start before it.
    Lignes l;
    l.script->f_tapeWidth = 1.2f;
    l.Stations({0, 0.5f, 1}, {{2}, {5}, {5}});
    l.Tracer();
    std::vector<int32_t> points;
    std::vector<float> y2;
    for (int32_t i = 0; i < l.Count(); ++i)
      if (l.Code(i) == 1) points.push_back(l.L(i).Count()), y2.push_back(l.Y(l.L(i).get_element(1)));
    // From samples 20, 12 and 20 on, then 49 samples of the link piece.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], 30 + 49);
    EXPECT_EQ(points[1], 38 + 49);
    EXPECT_EQ(points[2], 30 + 49);
    EXPECT_NEAR(y2[0], 0.5f * 21 / 49, kTol);
    EXPECT_NEAR(y2[1], 0.5f * 13 / 49, kTol);
  }
  {
    // Station 0 has three crossings more than station 1: three lines end after it.
    Lignes l;
    l.script->f_tapeWidth = 1.2f;
    l.Stations({0, 0.5f, 1}, {{5}, {2}, {2}});
    l.Tracer();
    std::vector<int32_t> points;
    std::vector<float> yAvantDernier;
    for (int32_t i = 0; i < l.Count(); ++i)
      if (l.Code(i) == 0) {
        points.push_back(l.L(i).Count());
        yAvantDernier.push_back(l.Y(l.L(i).get_element(l.L(i).Count() - 2)));
      }
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], 38);
    EXPECT_EQ(points[1], 31);
    EXPECT_EQ(points[2], 38);
    EXPECT_NEAR(yAvantDernier[0], 0.5f * 36 / 49, kTol);
    EXPECT_NEAR(yAvantDernier[1], 0.5f * 29 / 49, kTol);
  }
}

TEST(LignesTapesDensite, EndsOpenedOrClosedBetweenStationsAreExtended) {
  // Tapes square to the cuts: the extension is half the overlap plus the width.
  Lignes l;
  l.script->f_tapeWidth = 1.2f;
  l.script->f_tapeOverlap = 0.1f;
  l.Stations({0, 0.5f, 1}, {{5}, {2}, {2}});
  l.Tracer();
  for (int32_t i = 0; i < l.Count(); ++i) {
    const t_polygone_2d& L = l.L(i);
    const float y = l.Y(L.dernier()), y1 = l.Y(L.get_element(L.Count() - 2));
    if (l.Code(i) == 0) EXPECT_NEAR(y - y1, 0.5f / 49 + 0.05f + 1.2f, kTol) << i;
    // Lines through all stations keep their ends.
    else
      EXPECT_NEAR(y, 1, kTol) << i;
    EXPECT_NEAR(l.Y(L.premier()), 0, kTol) << i;
  }
}

TEST(LignesTapesDensite, PieceSamplesFollowTheStationGap) {
  const struct {
    float s1;
    int32_t points;
  } cas[] = {{0.05f, 10}, {0.5f, 50}, {0.3f, 30}, {1, 100}};
  for (const auto& c : cas) {
    Lignes l;
    l.Stations({0, c.s1}, {{1}, {1}});
    l.Tracer();
    ASSERT_GT(l.Count(), 0);
    for (int32_t i = 0; i < l.Count(); ++i) EXPECT_EQ(l.L(i).Count(), c.points) << c.s1;
    EXPECT_EQ(NbEchantillonsPieceTape(0.2f, 0.25f), 10);
  }
}

TEST(LignesTapesDensite, LinesThroughEveryStationHaveCodeTwo) {
  Lignes l;
  l.Stations({0, 0.25f, 0.5f, 1}, {{1}, {1}, {1}, {1}});
  l.Tracer();
  ASSERT_EQ(l.Count(), 8);
  for (int32_t i = 0; i < l.Count(); ++i) {
    EXPECT_EQ(l.Code(i), 2);
    // 25 + 24 + 49 samples, sample 0 dropped from the second piece on.
    EXPECT_EQ(l.L(i).Count(), 25 + 24 + 49);
  }
}

TEST(LignesTapesDensite, LightSkinLinesRunCutToCutWithPairCodes) {
  const struct {
    std::vector<float> positions;
    std::vector<int32_t> codesParPaire;
  } cas[] = {{{0, 1}, {0}}, {{0, 0.5f, 1}, {0, 1}}, {{0, 0.3f, 0.6f, 1}, {0, -1, 1}}};
  for (const auto& c : cas) {
    Lignes l;
    l.script->f_tapeLightSkin = true;
    for (float p : c.positions) {
      l.script->f_tapeDensitiesPos->Ajouter(p);
      auto d = std::make_unique<t_liste_reels>();
      d->Ajouter(1);
      l.script->f_tapeDensities->ajouter(std::move(d));
    }
    l.Tracer();
    // Eight crossings per cut, one line per crossing and pair.
    ASSERT_EQ(l.Count(), 8 * int32_t(c.codesParPaire.size()));
    for (int32_t i = 0; i < l.Count(); ++i) {
      const int32_t paire = i / 8;
      EXPECT_EQ(l.Code(i), c.codesParPaire[size_t(paire)]);
      // Square to the cuts: both ends reach half a width past their cuts.
      EXPECT_NEAR(l.Y(l.L(i).premier()), c.positions[size_t(paire)] - 0.15f, kTol);
      EXPECT_NEAR(l.Y(l.L(i).dernier()), c.positions[size_t(paire) + 1] + 0.15f, kTol);
    }
  }
}

TEST(LignesTapesDensite, BadSupportsOrParallelArcsStillGiveLinesOrNone) {
  {
    // No support curve.
    Lignes l;
    l.script->f_liste_RefCurveStringSailScript->vider();
    l.Stations({0, 1}, {{1}, {1}});
    l.Tracer();
    EXPECT_EQ(l.Count(), 0);
    t_ListeCourbes une;
    une.ajouter(std::make_unique<t_courbe_polyline3dNonPlane>(t_vect3{0, 0, 0}, t_vect3{0, 1, 0}, t_vect3{1, 0, 0}));
    zone_fibres::TracerLignesTapesCoupesDensite_StringSail(*l.z.zone, *l.script, une, l.lignes, l.codes);
    EXPECT_EQ(l.Count(), 0);
  }
  for (bool lightSkin : {false, true}) {
    // Parallel supports give the arcs no centre.
    Lignes l;
    l.script->f_tapeLightSkin = lightSkin;
    l.script->f_tapeLightSkinFactor1 = l.script->f_tapeLightSkinFactor2 = -0.2f;
    l.Stations({0, 0.5f, 1}, {{1}, {1}, {1}});
    EXPECT_NO_THROW(l.Tracer());
    EXPECT_GT(l.Count(), 0);
  }
}

}  // namespace lignes_tapes_densite_test
