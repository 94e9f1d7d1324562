// The 2D polygon's corners, largest turns, nearest angular points, flattest point,
// parallel side and convex hull.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d_boites.h"
#include "geometry/ke_polygones_listes.h"
#include "polyline_processing_fixtures.h"

namespace {

// A seeded generator of floats in [0, 1), the same series on every run.
auto generateurCoins(uint32_t p_graine) {
  return [graine = p_graine]() mutable {
    graine = graine * 1664525u + 1013904223u;
    return float(graine >> 8) / float(1u << 24);
  };
}

constexpr double kTol2dCoins = 1e-5;
constexpr double kPi2dCoins = std::numbers::pi;

// ---- Corners

TEST(Polygone2dCorners, OpenPolylineAlwaysReportsItsEnds) {
  const t_polygone_2d straight = Poly({{0, 0}, {1, 0}, {2, 0}});
  t_liste_vect2 coins;
  t_liste_indice indices;
  t_liste_reels angles;
  straight.RechercherCoinsPoly(&coins, &indices, 1, false, true, &angles);
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 2}));
  EXPECT_TRUE(PointsNear(coins, {{0, 0}, {2, 0}}, 0));
  EXPECT_EQ(angles.Count(), 2);
}

TEST(Polygone2dCorners, ClosedSquareHasFourCornersAndNeverItsClosingPoint) {
  const t_polygone_2d square = ClosedUnitSquare();
  for (bool doublons : {false, true}) {
    t_liste_indice indices;
    t_liste_reels angles;
    square.RechercherCoinsPoly(nullptr, &indices, 1, true, doublons, &angles);
    EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 1, 2, 3})) << doublons;
    for (float a : angles.Items()) EXPECT_NEAR(a, kPi2dCoins / 2, kTol2dCoins);
  }
  t_liste_indice indices;
  square.RechercherCoinsPoly(nullptr, &indices, 2, true, false, nullptr);
  EXPECT_EQ(indices.Count(), 0);  // a right angle is below 2 rad
}

TEST(Polygone2dCorners, DuplicatesAreNeverCorners) {
  const t_polygone_2d poly = Poly({{-1, 0}, {1, 0}, {1, 0}, {1, 1}, {2, 1}});
  t_liste_indice indices;
  poly.RechercherCoinsPoly(nullptr, &indices, 1, false, true, nullptr);
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 1, 3, 4}));
  // Without the duplicate option the point before the duplicate sees no turn at all.
  poly.RechercherCoinsPoly(nullptr, &indices, 1, false, false, nullptr);
  EXPECT_EQ(indices.Items(), (std::vector<int32_t>{0, 3, 4}));
}

TEST(Polygone2dCorners, AngleAuPointMaxWithABisectorSkipsACornerFacingTheWrongWay) {
  // A left turn of 90° at 1, a right turn of 45° at 2.
  const t_polygone_2d poly = Poly({{0, 0}, {2, 0}, {2, 2}, {3, 3}});
  int32_t id = -1;
  EXPECT_NEAR(poly.AngleAuPointMax(id, -1, -1, false, false), kPi2dCoins / 2, kTol2dCoins);
  EXPECT_EQ(id, 1);
  // Bisectors: (0.71, −0.71) at 1 and (0.92, −0.38) at 2; the filter looks along (1, 0.3).
  EXPECT_NEAR(poly.AngleAuPointMax(id, -1, -1, false, false, {1, 0.3f}, 0.7853982f), -kPi2dCoins / 4, kTol2dCoins);
  EXPECT_EQ(id, 2);
  // The reversed direction is the same axis.
  EXPECT_NEAR(poly.AngleAuPointMax(id, -1, -1, false, false, {-1, -0.3f}, 0.7853982f), -kPi2dCoins / 4, kTol2dCoins);
  EXPECT_EQ(poly.AngleAuPointMax(id, -1, -1, false, false, {0, 1}, 0.1f), 0);
  EXPECT_EQ(id, 0);
  EXPECT_NEAR(poly.AngleAuPointMax(false), kPi2dCoins / 2, kTol2dCoins);
}

TEST(Polygone2dCorners, AngleAuPointMaxLeavesOutTheEndsOfTheRange) {
  const t_polygone_2d poly = Poly({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 3}});
  int32_t id = -1;
  // The range 1 .. 3 is narrowed to 2.
  EXPECT_NEAR(poly.AngleAuPointMax(id, 1, 3, false, false), -kPi2dCoins / 2, kTol2dCoins);
  EXPECT_EQ(id, 2);
  EXPECT_NEAR(poly.AngleAuPointMax(id, 2, 4, false, false), kPi2dCoins / 2, kTol2dCoins);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(Poly({}).AngleAuPointMax(id, -1, -1, false, false), 0);
}

TEST(Polygone2dCorners, FlattestPointSkipsEndsAndExcludedIndices) {
  const t_polygone_2d poly = Poly({{0, 0}, {1, 0}, {2, 0.1f}, {3, 0.1f}, {3, 1}});
  EXPECT_EQ(poly.trouveIndicePointAnglePlusFaible(false, nullptr), 1);
  t_liste_indice exclus;
  exclus.ajouter(1);
  EXPECT_EQ(poly.trouveIndicePointAnglePlusFaible(false, &exclus), 2);
  EXPECT_EQ(Poly({{0, 0}, {1, 0}}).trouveIndicePointAnglePlusFaible(false, nullptr), -1);
}

// ---- Nearest angular point

// Straight along x from 0 to 6, then a right angle and up: the one sharp corner is 6.
t_polygone_2d CornerAtSix() {
  t_polygone_2d poly;
  for (int i = 0; i <= 6; ++i) poly.Ajouter({float(i), 0});
  for (int i = 1; i <= 3; ++i) poly.Ajouter({6, float(i)});
  return poly;
}

TEST(Polygone2dAngularPoint, FindsTheSharpCornerNearTheStart) {
  const t_polygone_2d poly = CornerAtSix();
  struct Case {
    const char* name;
    float distance;
    int32_t stop;
    bool testStop;
    bool stopAtDistance;
    int32_t expected;
  } cases[] = {
      {"found ahead", -1, -1, false, false, 6},
      {"a stop index hides it", -1, 5, false, false, 4},
      {"the stop point itself can be tested", -1, 6, true, false, 6},
      {"the stop point is not tested otherwise", -1, 6, false, false, 4},
      {"too far for the distance filter", 1.5f, -1, false, false, 4},
      {"within the distance filter", 2.5f, -1, false, false, 6},
      {"stopped at the distance limit", 0.5f, -1, false, true, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche(4, 0.5f, c.distance, 3, 3, false, true, true, c.stop, nullptr,
                                                       c.testStop, c.stopAtDistance),
              c.expected)
        << c.name;
  // Only looking back, the corner is not seen; approaching from afar gives the same answer.
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche(4, 0.5f, -1, 3, 3, false, true, false, -1, nullptr, false, false),
            4);
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche(4, 0.5f, -1, 3, 3, true, true, true, -1, nullptr, false, false), 6);
  t_liste_indice stops;
  stops.ajouter(5);
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche(4, 0.5f, -1, 3, 3, false, true, true, -1, &stops, false, false),
            4);
}

TEST(Polygone2dAngularPoint, WithoutAPointAboveTheThresholdTheLargestTurnWins) {
  // Turns of 0.2 rad at 2 and 0.3 rad at 5, below the threshold 1.
  t_polygone_2d poly;
  t_vect2 p{0, 0};
  double heading = 0;
  poly.Ajouter(p);
  for (int i = 1; i <= 8; ++i) {
    p = {p[0] + float(std::cos(heading)), p[1] + float(std::sin(heading))};
    poly.Ajouter(p);
    if (i == 2) heading += 0.2;
    if (i == 5) heading += 0.3;
  }
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche(4, 1, -1, 3, 3, false, true, true, -1, nullptr, false, false), 5);
}

TEST(Polygone2dAngularPoint, ComparativeMethodFindsTheCornerAndHonoursTheDistance) {
  const t_polygone_2d poly = CornerAtSix();
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche_methode_comparative(4, 0.5f, -1, 3, false, true, true, 0), 6);
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche_methode_comparative(4, 0.5f, 1.5f, 3, false, true, true, 0), 4);
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche_methode_comparative(4, 0.5f, -1, 3, true, true, true, 0), 6);
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche_methode_comparative(4, 0.5f, -1, 3, false, true, false, 0), 4);
  // A turn below the minimum is never remembered.
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche_methode_comparative(4, 2, -1, 3, false, true, true, 1.6f), 4);
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche_methode_comparative(4, 2, -1, 3, false, true, true, 0), 6);
}

TEST(Polygone2dAngularPoint, ComparativeThresholdRisesAfterATurnOnTheSameSide) {
  // Walking forward from 1: turns of 0.2 at 2, 0.8 at 3 and 1.2 at 4. The threshold at 3
  // is raised to 5 × 0.2 and at 4 to 5 × 0.8, so no point is found and the largest turn wins;
  // without the raise 3 would have been found above 0.5.
  t_polygone_2d poly;
  t_vect2 p{0, 0};
  double heading = 0;
  poly.Ajouter(p);
  for (int i = 1; i <= 6; ++i) {
    p = {p[0] + float(std::cos(heading)), p[1] + float(std::sin(heading))};
    poly.Ajouter(p);
    if (i == 2) heading += 0.2;
    if (i == 3) heading += 0.8;
    if (i == 4) heading += 1.2;
  }
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche_methode_comparative(1, 0.5f, -1, 4, false, false, true, 0), 4);
  // The first method finds 3 there: twice the smallest turn (0) leaves the threshold at 0.5.
  EXPECT_EQ(poly.FindPositionPointAnguleuxPlusProche(1, 0.5f, -1, 0, 4, false, false, true, -1, nullptr, false, false),
            3);
}

// The comparative search as it read before turns were worked out only where read: every
// visited point's turn taken, in order. The search must keep its results exactly.
int32_t comparativeToutesLesTournures(const t_polygone_2d& poly, int32_t idIni, float seuilRd, float distMax,
                                      int32_t nbIncr, bool rapprochant, bool testAvant, bool testApres,
                                      float seuilMinRd) {
  const bool ferme = poly.IsFerme(1e-8f);
  const t_vect2 origine = poly.get_element(idIni);
  const double seuilCarre = double(distMax) * distMax;
  auto angle = [&](int32_t i) { return std::fabs(poly.AngleAuPoint(i, ferme, true)); };
  auto pris = [&](int32_t i) { return distMax < 0 || distance_carre_2d(poly.get_element(i), origine) < seuilCarre; };
  float angleMax = seuilMinRd;
  int32_t idFound = idIni;
  bool trouve = false;
  float precedentAvant = 0, precedentApres = 0;
  for (int32_t s = 0; s <= nbIncr && !trouve; ++s) {
    const int32_t k = rapprochant ? nbIncr - s : s;
    if (k == 0) {
      trouve = t_polygone_2d::TestLimitPosition(idIni, seuilRd, angle(idIni), angleMax, idFound);
      continue;
    }
    float seuil = seuilRd;
    if (testAvant) {
      const int32_t i = poly.IndiceDistantIncr(idIni, -k, ferme);
      const float a = angle(i);
      if (s != 0 && 5.0 * precedentAvant > seuil) seuil = float(5.0 * precedentAvant);
      if (pris(i)) trouve = t_polygone_2d::TestLimitPosition(i, seuil, a, angleMax, idFound);
      precedentAvant = a;
    }
    if (testApres) {
      const int32_t i = poly.IndiceDistantIncr(idIni, k, ferme);
      const float a = angle(i);
      if (s != 0 && 5.0 * precedentApres > seuil) seuil = float(5.0 * precedentApres);
      if (pris(i)) {
        float copieMax = angleMax;
        int32_t copieId = idFound;
        const bool depasse = t_polygone_2d::TestLimitPosition(i, seuil, a, copieMax, copieId);
        if (a > angleMax) {
          angleMax = copieMax;
          idFound = copieId;
          if (depasse) trouve = true;
        }
      }
      precedentApres = a;
    }
  }
  return idFound;
}

// "forme F id I <what> V", naming one search of a table.
std::string contexte(int32_t forme, int32_t id, const char* p_quoi, float p_valeur) {
  std::ostringstream texte;
  texte << "forme " << forme << " id " << id << p_quoi << p_valeur;
  return texte.str();
}

// One search asked of the member, of its boxed form and of the reference above: false,
// with each disagreement reported under p_contexte, when they do not all agree.
bool recherchesConcordent(const t_polygone_2d& poly, const t_boitesSommets2d& boites, int32_t id, float seuil,
                          float distMax, int32_t nbIncr, bool rapprochant, bool avant, bool apres, float seuilMin,
                          const std::string& p_contexte) {
  const int32_t attendu =
      comparativeToutesLesTournures(poly, id, seuil, distMax, nbIncr, rapprochant, avant, apres, seuilMin);
  const int32_t obtenu = poly.FindPositionPointAnguleuxPlusProche_methode_comparative(id, seuil, distMax, nbIncr,
                                                                                      rapprochant, avant, apres, seuilMin);
  const int32_t parBoites =
      PointAnguleuxComparatifBoites(poly, &boites, id, seuil, distMax, nbIncr, rapprochant, avant, apres, seuilMin);
  EXPECT_EQ(obtenu, attendu) << p_contexte;
  EXPECT_EQ(parBoites, attendu) << "boxes: " << p_contexte;
  return obtenu == attendu && parBoites == attendu;
}

TEST(Polygone2dAngularPoint, ComparativeSearchMatchesTakingEveryTurn) {
  // Wavy closed and open outlines with a few sharp corners, searched from every vertex
  // with distances that cut the walk short, both walking orders and each side alone.
  auto aleatoire = generateurCoins(12345u);
  int32_t cas = 0, differents = 0;
  for (int32_t forme = 0; forme < 6; ++forme) {
    t_polygone_2d poly;
    const int32_t n = 24 + 7 * forme;
    for (int32_t i = 0; i < n; ++i) {
      const double t = 2 * kPi2dCoins * i / n;
      const double r = 3 + 0.3 * std::sin(3 * t + forme) + (i % (5 + forme) == 0 ? 0.8 : 0) + 0.05 * aleatoire();
      poly.Ajouter({float(r * std::cos(t)), float(r * std::sin(t))});
    }
    if (forme % 2 == 0) poly.fermer(-1);
    // Boxes without the closing point, or over every point of an open outline but one
    // shape, whose last point stays out of the boxes.
    t_boitesSommets2d boites;
    boites.construire(poly, forme % 2 == 0 || forme == 3 ? poly.Count() - 1 : poly.Count());
    for (int32_t id = 0; id + 1 < poly.Count(); ++id)
      for (const float distMax : {-1.0f, 0.9f, 2.5f})
        for (const int32_t nbIncr : {1, 4, 11})
          for (const int32_t cotes : {1, 2, 3})
            for (const bool rapprochant : {false, true}) {
              const float seuil = 0.05f + 0.4f * aleatoire();
              const float seuilMin = forme % 3 == 0 ? 0.0087f : 0.0f;
              const bool avant = cotes & 1, apres = cotes & 2;
              ++cas;
              if (!recherchesConcordent(poly, boites, id, seuil, distMax, nbIncr, rapprochant, avant, apres, seuilMin,
                                        contexte(forme, id, " dist ", distMax)))
                ++differents;
              if (differents > 5) return;
            }
  }
  EXPECT_GT(cas, 1000);
}

TEST(Polygone2dAngularPoint, ComparativeSearchMatchesTakingEveryTurnAtThresholdTies) {
  // Turns told below a threshold without their arc tangent must agree with the worked-out
  // turns where they tie with it: gently curved outlines (tiny turns, a few repeated
  // points, one sharp corner), thresholds and running minimums set to a turn of the
  // outline itself or the float next to it, and searches long enough to wrap round.
  auto aleatoire = generateurCoins(777u);
  int32_t cas = 0, differents = 0;
  for (int32_t forme = 0; forme < 4; ++forme) {
    t_polygone_2d poly;
    const int32_t n = 40 + 9 * forme;
    for (int32_t i = 0; i < n; ++i) {
      const double t = 0.5 * kPi2dCoins * i / n;
      const double r = 10 + 0.02 * aleatoire() * forme;
      const t_vect2 p{float(r * std::cos(t)), float(r * std::sin(t) + (i == n / 2 ? 0.5 : 0))};
      poly.Ajouter(p);
      if (i % 11 == 3) poly.Ajouter(p);  // a repeated point
    }
    if (forme % 2 == 0) poly.fermer(-1);
    const bool ferme = poly.IsFerme(1e-8f);
    t_boitesSommets2d boites;
    boites.construire(poly, poly.Count() - 1);
    std::vector<float> tournures;
    for (int32_t i = 0; i < poly.Count(); i += 3) tournures.push_back(std::fabs(poly.AngleAuPoint(i, ferme, true)));
    for (int32_t id = 0; id + 1 < poly.Count(); id += 2)
      for (const float tournure : tournures)
        for (const float seuil : {tournure, std::nextafter(tournure, 0.0f), std::nextafter(tournure, 1.0f)})
          for (const bool surMinimum : {false, true}) {
            const int32_t nbIncr = 3 + int32_t(aleatoire() * float(poly.Count()));
            const float distMax = aleatoire() < 0.3f ? -1.0f : 2 + 10 * aleatoire();
            const int32_t cotes = 1 + int32_t(aleatoire() * 3);
            const bool rapprochant = aleatoire() < 0.5f;
            // The threshold or the running minimum on the tie, the other one off it.
            const float seuilRd = surMinimum ? 0.3f : seuil;
            const float seuilMin = surMinimum ? seuil : 0.0087f;
            const bool avant = cotes & 1, apres = cotes & 2;
            ++cas;
            if (!recherchesConcordent(poly, boites, id, seuilRd, distMax, nbIncr, rapprochant, avant, apres, seuilMin,
                                      contexte(forme, id, " seuil ", seuil)))
              ++differents;
            if (differents > 5) return;
          }
  }
  EXPECT_GT(cas, 5000);
}

TEST(Polygone2dAngularPoint, ComparativeSearchMatchesTakingEveryTurnPastNearlyRepeatedPoints) {
  // A point one float step past a corner repeats it for the walks round the outline: the
  // turn there is taken to the next point, not along the tiny side. Straight and gently
  // bent sides (boxes of vertices near and far, runs of quiet points) end in right-angle
  // corners, each followed by such a point along the incoming side or across it.
  auto aleatoire = generateurCoins(99u);
  int32_t cas = 0, differents = 0;
  for (int32_t forme = 0; forme < 4; ++forme) {
    t_polygone_2d poly;
    const int32_t parCote = 20 + 7 * forme;
    const t_vect2 coins[4] = {{0, 0}, {6, 0}, {6, 5}, {0, 5}};
    for (int32_t c = 0; c < 4; ++c) {
      const t_vect2 &A = coins[c], &B = coins[(c + 1) % 4], &avantA = coins[(c + 3) % 4];
      for (int32_t i = 0; i < parCote; ++i) {
        const float t = float(i) / float(parCote);
        const float bosse = c >= 2 ? 0.05f * std::sin(3.1416f * t) : 0.0f;
        t_vect2 p{A[0] + t * (B[0] - A[0]) - bosse * (B[1] - A[1]), A[1] + t * (B[1] - A[1]) + bosse * (B[0] - A[0])};
        poly.Ajouter(p);
        if (i == 0) {
          // One float step on from the corner, along the incoming side or, on the last
          // shapes, across it.
          const bool selonX = (std::fabs(A[0] - avantA[0]) > std::fabs(A[1] - avantA[1])) != (forme >= 2);
          const float sens = selonX ? A[0] - avantA[0] + A[1] - avantA[1] : A[1] - avantA[1] + A[0] - avantA[0];
          const float cible = sens > 0 ? 100.0f : -100.0f;
          p = selonX ? t_vect2{std::nextafter(p[0], cible), p[1]} : t_vect2{p[0], std::nextafter(p[1], cible)};
          poly.Ajouter(p);
        }
      }
    }
    if (forme % 2 == 0) poly.fermer(-1);
    t_boitesSommets2d boites;
    boites.construire(poly, forme % 2 == 0 ? poly.Count() - 1 : poly.Count());
    for (int32_t id = 0; id + 1 < poly.Count(); ++id)
      for (const float distMax : {-1.0f, 1.5f, 4.0f})
        for (const bool rapprochant : {false, true}) {
          const int32_t nbIncr = 2 + int32_t(aleatoire() * 30);
          const int32_t cotes = 1 + int32_t(aleatoire() * 3);
          const float seuil = 0.1f + 0.5f * aleatoire();
          const bool avant = cotes & 1, apres = cotes & 2;
          ++cas;
          if (!recherchesConcordent(poly, boites, id, seuil, distMax, nbIncr, rapprochant, avant, apres, 0.0087f,
                                    contexte(forme, id, " dist ", distMax)))
            ++differents;
          if (differents > 5) return;
        }
  }
  EXPECT_GT(cas, 1000);
}

TEST(Polygone2dAngularPoint, TestLimitPosition) {
  float angleMax = 0.2f;
  int32_t id = 7;
  EXPECT_FALSE(t_polygone_2d::TestLimitPosition(3, 1, 0.1f, angleMax, id));
  EXPECT_EQ(id, 7);
  EXPECT_FALSE(t_polygone_2d::TestLimitPosition(3, 1, 0.5f, angleMax, id));
  EXPECT_EQ(id, 3);
  EXPECT_FLOAT_EQ(angleMax, 0.5f);
  EXPECT_TRUE(t_polygone_2d::TestLimitPosition(4, 1, 1.5f, angleMax, id));
  EXPECT_EQ(id, 4);
  EXPECT_FLOAT_EQ(angleMax, 1.5f);
}

// ---- Hull and parallel side

TEST(Polygone2dHull, GrahamGivesTheClosedTriangleAndReordersTheSource) {
  t_polygone_2d poly = Poly({{0, 0}, {2, 0}, {1, 2}, {1, 0.5f}});
  const auto hull = poly.enveloppeGraham();
  EXPECT_TRUE(PointsNear(*hull, {{1, 2}, {0, 0}, {2, 0}, {1, 2}}, 0));
  EXPECT_TRUE(PointsNear(poly, {{1, 2}, {0, 0}, {1, 0.5f}, {2, 0}}, 0));
}

TEST(Polygone2dHull, PointsLevelWithThePivotOnItsLeftLeadTheSweep) {
  // (2, 2) is the first highest point; (0, 2) lies level with it on its left.
  t_polygone_2d poly = Poly({{2, 2}, {0, 2}, {0, 0}, {2, 0}, {1, 1}});
  const auto hull = poly.enveloppeGraham();
  EXPECT_TRUE(PointsNear(*hull, {{2, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 2}}, 0));
  EXPECT_EQ(Poly({{1, 1}}).enveloppeGraham()->Count(), 0);
}

TEST(Polygone2dHull, IndiceCoteParalleleEitherWayRound) {
  const t_polygone_2d poly = Poly({{0, 0}, {1, 1}, {3, 1}, {3, 0}});
  EXPECT_EQ(poly.IndiceCoteParallele({-1, 0}), 1);
  EXPECT_EQ(poly.IndiceCoteParallele({1, 0}), 1);
  EXPECT_EQ(poly.IndiceCoteParallele({-1, -0.9f}), 0);
  EXPECT_EQ(poly.IndiceCoteParallele({0, 1}), 2);
  EXPECT_EQ(Poly({{0, 0}}).IndiceCoteParallele({0, 1}), 0);
}

// ---- Sides

// The index lists of the sides.
std::vector<std::vector<int32_t>> SideIndices(const t_liste_liste_indice& lists) {
  std::vector<std::vector<int32_t>> out;
  for (const auto& l : lists.Items()) out.push_back(l->Items());
  return out;
}

// Unit steps from the origin along +x, turning by the given angles (degrees) at points 1, 2, ...
t_polygone_2d Turning(std::initializer_list<double> turnsDeg) {
  t_polygone_2d poly;
  t_vect2 p{0, 0};
  double heading = 0;
  poly.Ajouter(p);
  for (double turn : turnsDeg) {
    p = {p[0] + float(std::cos(heading)), p[1] + float(std::sin(heading))};
    poly.Ajouter(p);
    heading += turn * kPi2dCoins / 180;
  }
  poly.Ajouter({p[0] + float(std::cos(heading)), p[1] + float(std::sin(heading))});
  return poly;
}

TEST(Polygone2dSides, ClosedSquareSplitsIntoFourSides) {
  t_polygone_2d square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  t_liste_polygone_2d sides;
  t_liste_liste_indice indices;
  square.RetrouveCotesPoly(sides, 0, 45, false, &indices);
  ASSERT_EQ(sides.Count(), 4);
  EXPECT_EQ(SideIndices(indices), (std::vector<std::vector<int32_t>>{{0, 1}, {1, 2}, {2, 3}, {3, 0}}));
  EXPECT_TRUE(PointsNear(*sides.get_element(3), {{0, 10}, {0, 0}}, 0));
  // Sides are appended to what the lists already hold.
  square.RetrouveCotesPoly(sides, 0, 45, false, nullptr);
  EXPECT_EQ(sides.Count(), 8);
}

TEST(Polygone2dSides, NbCoteKeepsTheSharpestCorners) {
  // Turns of 99.5° at 0, 108.4° at 1, 71.6° at 2 and 80.5° at 3.
  t_polygone_2d trapeze = Poly({{0, 0}, {10, 0}, {8, 6}, {1, 6}, {0, 0}});
  t_liste_polygone_2d sides;
  t_liste_liste_indice indices;
  trapeze.RetrouveCotesPoly(sides, 2, 30, false, &indices);
  EXPECT_EQ(SideIndices(indices), (std::vector<std::vector<int32_t>>{{0, 1}, {1, 2, 3, 0}}));
  EXPECT_TRUE(PointsNear(*sides.get_element(1), {{10, 0}, {8, 6}, {1, 6}, {0, 0}}, 0));
}

TEST(Polygone2dSides, AdvancedDetectionZeroesASlightCornerLikeItsNeighbour) {
  // Turns of 20°, 5°, 6° and 20°: 5° is within 3° of the 6° after it, 6° is not within 3°
  // of the zeroed 5° before it nor of the 20° after it.
  t_polygone_2d poly = Turning({20, 5, 6, 20});
  t_liste_polygone_2d sides;
  t_liste_liste_indice plain, refined;
  poly.RetrouveCotesPoly(sides, 0, 3, false, &plain);
  EXPECT_EQ(plain.Count(), 5);
  poly.RetrouveCotesPoly(sides, 0, 3, true, &refined);
  EXPECT_EQ(SideIndices(refined), (std::vector<std::vector<int32_t>>{{0, 1}, {1, 2, 3}, {3, 4}, {4, 5}}));
}

TEST(Polygone2dSides, WithoutCornersTheWholeOutlineIsTheOneSide) {
  t_polygone_2d straight = Poly({{0, 0}, {1, 0}, {2, 0.01f}});
  t_liste_polygone_2d sides;
  t_liste_liste_indice indices;
  straight.RetrouveCotesPoly(sides, 0, 10, false, &indices);
  ASSERT_EQ(sides.Count(), 1);
  EXPECT_EQ(SideIndices(indices), (std::vector<std::vector<int32_t>>{{0, 1, 2}}));
  t_polygone_2d empty;
  empty.RetrouveCotesPoly(sides, 0, 10, true, nullptr);
  EXPECT_EQ(sides.Count(), 2);
}

// ---- Degenerate input

TEST(Polygone2dCornersBadInput, EmptyAndOnePointPolygonsGiveTheDefaults) {
  for (const t_polygone_2d& source : {Poly({}), Poly({{1, 2}}), Poly({{1, 2}, {1, 2}})}) {
    const int32_t n = source.Count();
    t_liste_indice indices;
    source.RechercherCoinsPoly(nullptr, &indices, 1, true, true, nullptr);
    EXPECT_EQ(indices.Count(), 0) << n;
    int32_t id = -1;
    EXPECT_EQ(source.AngleAuPointMax(id, -1, -1, true, false), 0) << n;
    EXPECT_EQ(id, 0) << n;
    EXPECT_EQ(source.IndiceCoteParallele({1, 0}), 0) << n;
    if (n > 0) {
      EXPECT_EQ(source.FindPositionPointAnguleuxPlusProche(0, 0.5f, -1, 2, 2, false, true, true, -1, nullptr, false,
                                                           false),
                0);
      EXPECT_EQ(source.FindPositionPointAnguleuxPlusProche_methode_comparative(0, 0.5f, -1, 2, false, true, true, 0), 0);
    }
    t_polygone_2d copy = source;
    EXPECT_TRUE(AllFinite(*copy.enveloppeGraham())) << n;
    t_liste_polygone_2d sides;
    copy.RetrouveCotesPoly(sides, 2, 10, true, nullptr);
    EXPECT_EQ(sides.Count(), 1) << n;
  }
}

}  // namespace
