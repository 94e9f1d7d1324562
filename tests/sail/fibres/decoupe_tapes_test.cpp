// Tape segmentation on a flat rectangular zone with vertical scarf seams: scarf sections
// and their overlap, the cases without scarf joints, trimming to the outline limit, the
// prolongations past the zone outline and the vertices of the straight tapes.
// Tolerance 1e-5 unless stated.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/fibres/decoupe_tapes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/zone_moule_fixture.h"
#include "support/zone_scarfs_fixture.h"

namespace decoupe_tapes_test {

using testsupport::Ligne;
using testsupport::PointsSegment;
using testsupport::ZoneScarfsTest;

constexpr float kTol = 1e-5f;

std::vector<t_morceauTape> Decouper(ZoneScarfsTest& Z, const std::vector<t_vect2>& p_points, int32_t p_code = -1) {
  std::vector<t_morceauTape> res;
  DecouperLigneEnTapes(*Ligne(p_points), p_code, Z.Contexte(), res);
  return res;
}

void ExpectPoint(const t_vect2& p, const t_vect2& attendu, const std::string& quoi) {
  EXPECT_NEAR(p[0], attendu[0], kTol) << quoi;
  EXPECT_NEAR(p[1], attendu[1], kTol) << quoi;
}

void ExpectSommets(const t_morceauTape& m, const std::vector<t_vect2>& attendus, const std::string& quoi) {
  ASSERT_EQ(m.points->Count(), int32_t(attendus.size())) << quoi;
  for (size_t i = 0; i < attendus.size(); ++i)
    ExpectPoint(m.points->get_element(int32_t(i)), attendus[i], quoi + " vertex " + std::to_string(i));
}

// ---- Scarf sections

TEST(DecoupeTapes, LineCrossingOneScarfSplitsIntoTwoSectionsOverlappingBetweenItsLimits) {
  // Seam at x = 5, offset 0.1 to its right (-x), overlap 0.4: limits at 4.7 and 5.1.
  ZoneScarfsTest Z({5}, 0.4f, 0.1f);
  const auto m = Decouper(Z, PointsSegment({0.5f, 2}, {9.5f, 2}, 18));
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].idSection, 0);
  EXPECT_EQ(m[1].idSection, 1);
  ExpectSommets(m[0], {{0.5f, 2}, {5.1f, 2}}, "section 0");
  ExpectSommets(m[1], {{4.7f, 2}, {9.5f, 2}}, "section 1");
  // The overlap is the scarf overlap wide, centred on the seam moved by the offset.
  const float debut = m[1].points->premier()[0], fin = m[0].points->dernier()[0];
  EXPECT_NEAR(fin - debut, 0.4f, kTol);
  EXPECT_NEAR((fin + debut) / 2, 4.9f, kTol);
  for (const auto& p : m) {
    EXPECT_EQ(p.prolongationDebut, 0);
    EXPECT_EQ(p.prolongationFin, 0);
  }
}

TEST(DecoupeTapes, SectionIndicesCountTheScarfJointsBeforeEachPiece) {
  ZoneScarfsTest Z({3, 6}, 0.4f, 0);
  const auto m = Decouper(Z, PointsSegment({0.5f, 2}, {9.5f, 2}, 18));
  ASSERT_EQ(m.size(), 3u);
  const std::vector<std::vector<t_vect2>> attendus{
      {{0.5f, 2}, {3.2f, 2}}, {{2.8f, 2}, {6.2f, 2}}, {{5.8f, 2}, {9.5f, 2}}};
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(m[size_t(k)].idSection, k);
    ExpectSommets(m[size_t(k)], attendus[size_t(k)], "piece " + std::to_string(k));
  }
}

TEST(DecoupeTapes, ScarfModeOneKeepsLinesWholeInTheSectionOfTheFirstScarfTheyLieRightOf) {
  struct Cas {
    t_vect2 A, B;
    int32_t section;
  };
  const std::vector<Cas> cas{{{0.5f, 2}, {2.5f, 2}, 0},
                             {{0.5f, 1}, {4.5f, 3}, 0},  // crosses the first seam, middle before it
                             {{3.5f, 2}, {5.5f, 2}, 1},
                             {{4, 1}, {9.5f, 3}, 2},
                             {{6.5f, 2}, {9.5f, 2}, 2}};
  ZoneScarfsTest Z({3, 6}, 0.4f, 0);
  Z.script.f_tapeScarfMode = 1;
  for (const Cas& c : cas) {
    const std::string quoi = "line from x = " + std::to_string(c.A[0]) + " to " + std::to_string(c.B[0]);
    const auto m = Decouper(Z, PointsSegment(c.A, c.B, 8));
    ASSERT_EQ(m.size(), 1u) << quoi;
    EXPECT_EQ(m[0].idSection, c.section) << quoi;
    ExpectSommets(m[0], {c.A, c.B}, quoi);
  }
}

TEST(DecoupeTapes, ALineCrossingAScarfTwiceGivesThreePiecesEachExtendedAcrossIt) {
  // Seam at x = 5, overlap 0.4: A0 at 4.8, B0 at 5.2. The line runs past the seam and back.
  ZoneScarfsTest Z({5}, 0.4f, 0);
  std::vector<t_vect2> aller = PointsSegment({2, 1}, {8, 1}, 12), retour = PointsSegment({8, 3}, {2, 3}, 12);
  aller.insert(aller.end(), retour.begin(), retour.end());
  const auto m = Decouper(Z, aller);
  ASSERT_EQ(m.size(), 3u);
  // The two pieces before the seam leave at scarf 0; the one beyond it is the last section.
  EXPECT_EQ(m[0].idSection, 0);
  EXPECT_EQ(m[1].idSection, 0);
  EXPECT_EQ(m[2].idSection, 1);
  ExpectPoint(m[0].points->premier(), {2, 1}, "first piece, start");
  ExpectPoint(m[0].points->dernier(), {5.2f, 1}, "first piece, cut end at B0");
  ExpectPoint(m[1].points->premier(), {5.2f, 3}, "third piece, cut start at B0");
  ExpectPoint(m[1].points->dernier(), {2, 3}, "third piece, end");
  ExpectPoint(m[2].points->premier(), {4.8f, 1}, "middle piece, cut start at A0");
  ExpectPoint(m[2].points->dernier(), {4.8f, 3}, "middle piece, cut end at A0");
}

TEST(DecoupeTapes, WithoutScarfJointsTheLineIsOnePiece) {
  struct Cas {
    std::string quoi;
    std::vector<float> coutures;
    float recouvrement;
    int32_t section;
    float xDebut, xFin;  // ends after the limiting and the trim
  };
  const std::vector<Cas> cas{
      // Not limited: the trim keeps the last point outside the limit at each end.
      {"overlap 0.001 with scarf lines", {5}, 0.001f, 1, -0.5f, 10.5f},
      {"overlap 0.0005 with two scarf lines", {3, 6}, 0.0005f, 2, -0.5f, 10.5f},
      // Limited: cut at the outline limit (the outline grown by 0.2).
      {"no scarf line", {}, 0.4f, 0, -0.2f, 10.2f},
  };
  for (const Cas& c : cas) {
    ZoneScarfsTest Z(c.coutures, c.recouvrement, 0);
    const auto m = Decouper(Z, PointsSegment({-1, 2}, {11, 2}, 24));
    ASSERT_EQ(m.size(), 1u) << c.quoi;
    EXPECT_EQ(m[0].idSection, c.section) << c.quoi;
    ExpectSommets(m[0], {{c.xDebut, 2}, {c.xFin, 2}}, c.quoi);
  }
}

TEST(DecoupeTapes, WithoutOutlineLimitPiecesAreNotLimited) {
  for (const std::vector<float>& coutures : {std::vector<float>{}, std::vector<float>{5}}) {
    ZoneScarfsTest Z(coutures, 0.4f, 0);
    Z.limite->vider();
    const auto m = Decouper(Z, PointsSegment({-1, 2}, {11, 2}, 24));
    ASSERT_EQ(m.size(), coutures.size() + 1);
    ExpectPoint(m.front().points->premier(), {-1, 2}, "start");
    ExpectPoint(m.back().points->dernier(), {11, 2}, "end");
  }
}

TEST(DecoupeTapes, RandomLinesAcrossScarfsGiveOnePieceBetweenEachPairOfLimits) {
  // Lines rising and falling at random while running across the zone meet each vertical
  // scarf once: each section is one piece lying between the limits around it (A of the
  // scarf before it, B of the scarf after it), its prolongations finite and not negative.
  std::mt19937 alea(181);
  std::uniform_real_distribution<float> u01(0, 1);
  for (int32_t essai = 0; essai < 40; ++essai) {
    const float recouvrement = 0.05f + 0.5f * u01(alea), decalage = 0.2f * (u01(alea) - 0.5f);
    ZoneScarfsTest Z({2.5f + u01(alea), 6 + u01(alea)}, recouvrement, decalage);
    Z.script.f_tapeEndSeuilFlecheDouglasPeucker = essai % 2 ? 0.005f : -1;
    std::vector<t_vect2> ligne{{u01(alea) * 0.5f, 0.5f + 3 * u01(alea)}};
    while (ligne.back()[0] < 10) {
      const t_vect2 p = ligne.back();
      ligne.push_back({p[0] + 0.02f + 0.3f * u01(alea), std::clamp(p[1] + 0.4f * (u01(alea) - 0.5f), 0.2f, 3.8f)});
    }
    const auto m = Decouper(Z, ligne, 2);
    const std::string quoi = "line " + std::to_string(essai);
    ASSERT_EQ(m.size(), 3u) << quoi;
    for (int32_t k = 0; k < 3; ++k) {
      const t_morceauTape& p = m[size_t(k)];
      EXPECT_EQ(p.idSection, k) << quoi;
      ASSERT_GE(p.points->Count(), 2) << quoi;
      // Scarf k lies at x = seam - offset; its limits half the overlap either side.
      const float xMin = k == 0 ? -0.2f : Z.coutures[size_t(k - 1)]->premier()[0] - decalage - recouvrement / 2;
      const float xMax = k == 2 ? 10.2f : Z.coutures[size_t(k)]->premier()[0] - decalage + recouvrement / 2;
      for (const t_vect2& q : p.points->Items()) {
        EXPECT_GE(q[0], xMin - 1e-4f) << quoi << " section " << k;
        EXPECT_LE(q[0], xMax + 1e-4f) << quoi << " section " << k;
      }
      EXPECT_TRUE(std::isfinite(p.prolongationDebut) && p.prolongationDebut >= 0) << quoi;
      EXPECT_TRUE(std::isfinite(p.prolongationFin) && p.prolongationFin >= 0) << quoi;
    }
  }
}

// ---- Trim and bad input

TEST(DecoupeTapes, TrimKeepsTheLastPointOutsideTheLimitAndDropsPiecesOutsideIt) {
  ZoneScarfsTest Z({5}, 0.001f, 0);  // not limited, so only the trim acts
  // Points at x = -1.5, -1, -0.5, 0, ...: the ones before -0.5 go.
  auto m = Decouper(Z, PointsSegment({-1.5f, 1}, {3, 2.5f}, 9));
  ASSERT_EQ(m.size(), 1u);
  ExpectSommets(m[0], {{-0.5f, 1 + 1 / 3.0f}, {3, 2.5f}}, "trimmed at its start");
  // Wholly outside the limit.
  EXPECT_TRUE(Decouper(Z, PointsSegment({11, 1}, {12, 3}, 4)).empty());
  // Fewer than two points.
  EXPECT_TRUE(Decouper(Z, {{1, 1}}).empty());
  EXPECT_TRUE(Decouper(Z, {}).empty());
}

TEST(DecoupeTapes, ConsecutiveDuplicatesGoBeforeTheVerticesAreChosen) {
  ZoneScarfsTest Z({}, 0, 0);
  // Three distinct points on a straight line: one tape.
  auto m = Decouper(Z, {{1, 1}, {1.0005f, 1}, {2, 1}, {2, 1}, {2.0009f, 1}, {3, 1}});
  ASSERT_EQ(m.size(), 1u);
  ExpectSommets(m[0], {{1, 1}, {3, 1}}, "straight");
  // Left with two points: one tape, its end kept.
  m = Decouper(Z, {{1, 1}, {1.0004f, 1}, {3, 2}, {3.0004f, 2}});
  ASSERT_EQ(m.size(), 1u);
  ExpectSommets(m[0], {{1, 1}, {3.0004f, 2}}, "two points");
  // Every point within the threshold of the first: nothing left to lay.
  EXPECT_TRUE(Decouper(Z, {{1, 1}, {1.0004f, 1}, {1.0008f, 1}}).empty());
}

// ---- Prolongations

TEST(DecoupeTapes, ProlongationsFollowTheAngleAtTheOutlineAndStopAtTheMargin) {
  struct Cas {
    std::string quoi;
    std::vector<t_vect2> ligne;
    float margeZone;
    bool lightSkin;
    int32_t code;
    float a, b;
  };
  const float w = 1;
  const std::vector<Cas> cas{
      {"end at right angles", PointsSegment({8, 2}, {10, 2}, 4), 1, false, -1, 0, 0},
      {"start at right angles", PointsSegment({0, 2}, {2, 2}, 4), 1, false, -1, 0, 0},
      {"end at 45 degrees", PointsSegment({8.5f, 1.5f}, {10, 3}, 4), 1, false, -1, 0, w / 2},
      {"start at 45 degrees", PointsSegment({0, 1}, {1.5f, 2.5f}, 4), 1, false, -1, w / 2, 0},
      // tan 60 / 2 = 0.866 runs past the margin 0.2 away: cut at 0.2 / cos 60.
      {"end cut back at the zone margin", PointsSegment({9, 2 - 1.7320508f}, {10, 2}, 4), 0.2f, false, -1, 0, 0.4f},
      {"both ends at 45 degrees", PointsSegment({0, 1}, {3, 4}, 6), 1, false, -1, w / 2, w / 2},
      {"light skin, code 0: start only", PointsSegment({0, 1}, {3, 4}, 6), 1, true, 0, w / 2, 0},
      {"light skin, code 1: end only", PointsSegment({0, 1}, {3, 4}, 6), 1, true, 1, 0, w / 2},
      {"light skin, code -1: none", PointsSegment({0, 1}, {3, 4}, 6), 1, true, -1, 0, 0},
  };
  for (const Cas& c : cas) {
    ZoneScarfsTest Z({}, 0, 0, 0.2f, c.margeZone);
    Z.script.f_tapeWidth = w;
    Z.script.f_tapeLightSkin = c.lightSkin;
    const auto m = Decouper(Z, c.ligne, c.code);
    ASSERT_EQ(m.size(), 1u) << c.quoi;
    EXPECT_NEAR(m[0].prolongationDebut, c.a, kTol) << c.quoi;
    EXPECT_NEAR(m[0].prolongationFin, c.b, kTol) << c.quoi;
  }
}

TEST(DecoupeTapes, ProlongationsStopAtTheNeighbouringScarfLimits) {
  // Seam at x = 5, overlap 0.6: A0 at x = 4.7, B0 at x = 5.3. Both lines end on the top
  // edge at 45 degrees inside the overlap band, so a prolongation of w / 2 = 1 would run
  // across the neighbouring section's limit; it stops there, 0.4 * sqrt 2 away.
  ZoneScarfsTest Z({5}, 0.6f, 0, 0.2f, 2);
  Z.script.f_tapeWidth = 2;
  const float attendu = 0.4f * std::sqrt(2.0f);
  auto m = Decouper(Z, PointsSegment({2.9f, 2}, {4.9f, 4}, 8));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].idSection, 0);
  EXPECT_NEAR(m[0].prolongationFin, attendu, kTol) << "section 0, cut at B0";
  m = Decouper(Z, PointsSegment({7.1f, 2}, {5.1f, 4}, 8));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].idSection, 1);
  EXPECT_NEAR(m[0].prolongationFin, attendu, kTol) << "last section, cut at A0";
  // Without the scarf the same end gets the whole w / 2.
  ZoneScarfsTest sansScarf({}, 0.6f, 0, 0.2f, 2);
  sansScarf.script.f_tapeWidth = 2;
  m = Decouper(sansScarf, PointsSegment({2.9f, 2}, {4.9f, 4}, 8));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(m[0].prolongationFin, 1, kTol);
}

TEST(DecoupeTapes, AnEndAlreadyBeyondTheNeighbouringScarfLimitGetsNoProlongation) {
  // Whole lines (scarf mode 1) whose end on the top edge lies beyond the limit of the
  // neighbouring section (A0 at 4.7, B0 at 5.3): the prolongation would only go farther.
  struct Cas {
    std::string quoi;
    t_vect2 A, B;
    int32_t section;
  };
  const std::vector<Cas> cas{{"section 0 ending past B0", {3, 2}, {5.4f, 4}, 0},
                             {"section 1 ending past A0", {7, 2}, {4.6f, 4}, 1}};
  for (const Cas& c : cas) {
    ZoneScarfsTest Z({5}, 0.6f, 0, 0.2f, 2);
    Z.script.f_tapeWidth = 2;
    Z.script.f_tapeScarfMode = 1;
    auto m = Decouper(Z, PointsSegment(c.A, c.B, 8));
    ASSERT_EQ(m.size(), 1u) << c.quoi;
    EXPECT_EQ(m[0].idSection, c.section) << c.quoi;
    EXPECT_EQ(m[0].prolongationFin, 0) << c.quoi;
    ZoneScarfsTest sansScarf({}, 0.6f, 0, 0.2f, 2);
    sansScarf.script.f_tapeWidth = 2;
    m = Decouper(sansScarf, PointsSegment(c.A, c.B, 8));
    ASSERT_EQ(m.size(), 1u) << c.quoi;
    EXPECT_GT(m[0].prolongationFin, 0.5f) << c.quoi << " without the scarf";
  }
}

// ---- Vertices

// A straight run of 3 from (1, 1) in 12 steps, then a turn of 30 degrees and two steps
// of 0.2.
std::vector<t_vect2> LigneCoudee() {
  const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
  auto p = PointsSegment({1, 1}, {4, 1}, 12);
  p.push_back({4 + 0.2f * c, 1 + 0.2f * s});
  p.push_back({4 + 0.4f * c, 1 + 0.4f * s});
  return p;
}

TEST(DecoupeTapes, VerticesByAngleOnTheDevelopedLine) {
  struct Cas {
    std::string quoi;
    std::vector<t_vect2> ligne;
    float longueurMin;
    std::vector<t_vect2> sommets;
  };
  const std::vector<t_vect2> coude = LigneCoudee();
  const std::vector<Cas> cas{
      {"straight piece: one tape", PointsSegment({1, 1}, {6, 3}, 20), 0.1f, {{1, 1}, {6, 3}}},
      {"turn above the end angle 3 from the last vertex", coude, 0.1f, {{1, 1}, {4, 1}, coude.back()}},
      {"turn nearer than the minimum length", coude, 4, {{1, 1}, coude.back()}},
      // The last tape (0.4) is shorter than the minimum length 1: merged into the one before.
      {"short last tape merged", coude, 1, {{1, 1}, coude.back()}},
  };
  for (const Cas& c : cas) {
    ZoneScarfsTest Z({}, 0, 0);
    Z.script.f_tapeMinLength = c.longueurMin;
    const auto m = Decouper(Z, c.ligne);
    ASSERT_EQ(m.size(), 1u) << c.quoi;
    ExpectSommets(m[0], c.sommets, c.quoi);
  }
}

TEST(DecoupeTapes, SimplifiedVerticesLengthenShortEndTapesAndDropShortMiddleOnes) {
  ZoneScarfsTest Z({}, 0, 0);
  Z.script.f_tapeEndSeuilFlecheDouglasPeucker = 0.002f;
  Z.script.f_tapeMinLength = 0.1f;
  // Two vertices 0.06 apart: a and b each grow by half the missing 0.04.
  auto m = Decouper(Z, PointsSegment({1, 1}, {1.06f, 1}, 3));
  ASSERT_EQ(m.size(), 1u);
  ExpectSommets(m[0], {{1, 1}, {1.06f, 1}}, "short piece");
  EXPECT_NEAR(m[0].prolongationDebut, 0.02f, kTol);
  EXPECT_NEAR(m[0].prolongationFin, 0.02f, kTol);

  // A middle segment of 0.05 between segments of 1 and 0.47: the vertex on the side of
  // the shorter neighbour goes, whichever way the piece runs.
  const std::vector<t_vect2> zigzag{{1, 1}, {2, 1}, {2.03f, 1.04f}, {2.5f, 1.04f}};
  m = Decouper(Z, zigzag);
  ASSERT_EQ(m.size(), 1u);
  ExpectSommets(m[0], {zigzag[0], zigzag[1], zigzag[3]}, "shorter next segment");
  const std::vector<t_vect2> inverse(zigzag.rbegin(), zigzag.rend());
  m = Decouper(Z, inverse);
  ASSERT_EQ(m.size(), 1u);
  ExpectSommets(m[0], {inverse[0], inverse[2], inverse[3]}, "shorter previous segment");

  // Two short middle segments in a row: after the first vertex goes, the walk looks at the
  // same position again and the second short segment loses its vertex too.
  const std::vector<t_vect2> deuxCourts{{1, 1}, {2, 1}, {2.02f, 1.035f}, {2.04f, 1}, {2.5f, 1.2f}};
  m = Decouper(Z, deuxCourts);
  ASSERT_EQ(m.size(), 1u);
  ExpectSommets(m[0], {deuxCourts[0], deuxCourts[1], deuxCourts[4]}, "two short middle segments");

  // A first tape shorter than the minimum length lengthens the start prolongation only.
  const std::vector<t_vect2> courtDebut{{1, 1}, {1.05f, 1.02f}, {2, 1.02f}};
  m = Decouper(Z, courtDebut);
  ASSERT_EQ(m.size(), 1u);
  ASSERT_EQ(m[0].points->Count(), 3);
  EXPECT_NEAR(m[0].prolongationDebut, 0.1f - std::hypot(0.05f, 0.02f), kTol);
  EXPECT_EQ(m[0].prolongationFin, 0);
}

TEST(DecoupeTapes, SimplifiedVerticesOfAGentleCurveAreTheDouglasPeuckerPoints) {
  // An arc of radius 5 over 60 degrees, 61 points; on a flat zone the developed line is the
  // piece itself moved, so every dropped point lies within the threshold of its tape.
  std::vector<t_vect2> arc;
  for (int32_t i = 0; i <= 60; ++i) {
    const double t = 1.0471976 * i / 60;
    arc.push_back({float(5 - 5 * std::cos(t) + 2), float(5 * std::sin(t) * 0.5 + 1)});
  }
  ZoneScarfsTest Z({}, 0, 0);
  Z.script.f_tapeEndSeuilFlecheDouglasPeucker = 0.002f;
  Z.script.f_tapeMinLength = 0.01f;
  const auto m = Decouper(Z, arc);
  ASSERT_EQ(m.size(), 1u);
  const t_polygone_2d& V = *m[0].points;
  ASSERT_GT(V.Count(), 3);
  ASSERT_LT(V.Count(), 61);
  ExpectPoint(V.premier(), arc.front(), "first");
  ExpectPoint(V.dernier(), arc.back(), "last");
  // Every vertex is a point of the piece, in order; the points between two vertices lie
  // within the threshold of their chord.
  size_t j = 0;
  for (int32_t k = 0; k + 1 < V.Count(); ++k) {
    while (j < arc.size() && arc[j] != V.get_element(k)) ++j;
    ASSERT_LT(j, arc.size()) << "vertex " << k << " is not a point of the piece";
    const t_vect2 A = V.get_element(k), B = V.get_element(k + 1);
    const double dx = B[0] - A[0], dy = B[1] - A[1], L = std::hypot(dx, dy);
    for (++j; j < arc.size() && arc[j] != B; ++j)
      EXPECT_LE(std::fabs((arc[j][0] - A[0]) * dy - (arc[j][1] - A[1]) * dx) / L, 0.002 + 1e-6);
  }
}

// ---- On a sail's zone

// The frame of the zone's projected outline.
struct Cadre {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  explicit Cadre(t_arbre_zones& z) {
    for (const t_vect2& p : z.contour()->Get_polygone_projete()->Items())
      x0 = std::min(x0, p[0]), y0 = std::min(y0, p[1]), x1 = std::max(x1, p[0]), y1 = std::max(y1, p[1]);
  }
  t_vect2 at(float u, float v) const { return {x0 + u * (x1 - x0), y0 + v * (y1 - y0)}; }
};

std::vector<t_morceauTape> DecouperSurZone(t_arbre_zones* z, bool plate, const std::vector<t_vect2>& ligne,
                                           float longueurMin) {
  ZoneScarfsTest Z({}, 0, 0);
  Z.script.f_tapeMinLength = longueurMin;
  t_contexteDecoupeTapes ctx = Z.Contexte();
  ctx.limiteContour = nullptr;
  ctx.contourZone = nullptr;
  ctx.margeZone = nullptr;
  ctx.zone = z;
  ctx.voileEstPlate = plate;
  std::vector<t_morceauTape> res;
  DecouperLigneEnTapes(*Ligne(ligne), -1, ctx, res);
  return res;
}

TEST(DecoupeTapes, OnAFlatSailTheZoneAndItsPlaneGiveTheSameVertices) {
  testsupport::ZoneMouleTest Z(/*cambre=*/false);
  const Cadre c(*Z.zone);
  // A straight run, a turn of 30 degrees, two short steps.
  const t_vect2 A = c.at(0.2f, 0.4f), B = c.at(0.5f, 0.4f);
  const float pas = 0.02f * (c.x1 - c.x0);
  auto ligne = PointsSegment(A, B, 12);
  ligne.push_back({B[0] + pas * 0.8660254f, B[1] + pas * 0.5f});
  ligne.push_back({B[0] + 2 * pas * 0.8660254f, B[1] + 2 * pas * 0.5f});
  const auto plan = DecouperSurZone(nullptr, true, ligne, 0.1f);
  ASSERT_EQ(plan.size(), 1u);
  ExpectSommets(plan[0], {A, B, ligne.back()}, "on the plane");
  for (bool plate : {true, false}) {
    const auto m = DecouperSurZone(Z.zone, plate, ligne, 0.1f);
    ASSERT_EQ(m.size(), 1u);
    ExpectSommets(m[0], {A, B, ligne.back()}, plate ? "flat sail" : "surface of the flat sail");
  }
}

TEST(DecoupeTapes, TheCamberOfTheSailIsNotATurn) {
  // A line straight in the reference plane rises over the bump of the cambered sail's
  // mould: in space it turns by far more than the end angle, on the developed strip not.
  testsupport::ZoneMouleTest Z(/*cambre=*/true);
  const Cadre c(*Z.zone);
  const auto ligne = PointsSegment(c.at(0.15f, 0.5f), c.at(0.85f, 0.5f), 40);
  t_polygone_3d espace;
  for (const t_vect2& p : ligne) {
    bool out = true, surMoule = false;
    espace.ajouter(Z.zone->Point_PlanRef_To_Surface(p, out, surMoule, true, false, false, false));
    ASSERT_FALSE(out);
  }
  auto direction = [&](int32_t i) {
    const t_vect3 a = espace.get_element(i), b = espace.get_element(i + 1);
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2], l = std::hypot(dx, dy, dz);
    return std::array<double, 3>{dx / l, dy / l, dz / l};
  };
  const auto u = direction(0), v = direction(espace.Count() - 2);
  EXPECT_GT(std::acos(u[0] * v[0] + u[1] * v[1] + u[2] * v[2]), 0.3) << "the line does rise over the bump";
  const auto m = DecouperSurZone(Z.zone, false, ligne, 0.1f);
  ASSERT_EQ(m.size(), 1u);
  ExpectSommets(m[0], {ligne.front(), ligne.back()}, "one tape over the bump");
}

}  // namespace decoupe_tapes_test
