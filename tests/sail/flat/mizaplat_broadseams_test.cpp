// Broadseam corrections of a developed panel's seam edges: smoothing, removal of
// negative broadseams and straightening between the end corners.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/mizaplat.h"
#include "mizaplat_fixtures.h"
#include "support/scripted_dialogs.h"

namespace mizaplat_broadseams_test {

using namespace mizaplat_test;

constexpr float kPiTest = 3.14159265f;

float bosse(int32_t i) { return 0.3f * std::sin(kPiTest * float(i) / 6); }

// Bottom seam 0 … 6 from (0, 0) to (6, 0) bulging down, top seam 7 … 13 from (6, 2) to
// (0, 2) bulging up, 14 the closing copy; each seam's middle at its 4th point.
struct Panneau {
  t_mizaplat miz;
  t_contexteDeveloppement ctx;

  explicit Panneau(int32_t nbZones = 6) : miz(maillageDeRangees(bandePlane(2), std::vector<int32_t>(size_t(nbZones), 2))) {
    ctx.z = 1;
    ctx.typeDelimitation = 1;  // the seam ends are the nearest vertices
    ctx.avecInfoCoutures = true;
    ctx.infoCoutures.Couture1IsCouture = true;
    ctx.infoCoutures.Couture2IsCouture = true;
    ctx.laize = t_ImageBase::create();
    for (int32_t i = 0; i <= 6; ++i) ctx.laize->Ajoute(1, 1, float(i), -bosse(i));
    for (int32_t i = 0; i <= 6; ++i) ctx.laize->Ajoute(1, 1, float(6 - i), 2 + bosse(i));
    ctx.laize->Ajoute(1, 1, 0, 0);
    ctx.posCoutures = {t_vect2{0, 0}, t_vect2{3, -0.3f}, t_vect2{6, 0},
                       t_vect2{6, 2}, t_vect2{3, 2.3f},  t_vect2{0, 2}};
    ctx.contourAPlat = ctx.laize->GetPolyContourType1Mode1(nullptr);
  }
  t_3dAdevelopper& m() { return *miz.f_maillage; }
  std::vector<t_vect2> points() const {
    std::vector<t_vect2> r;
    for (int32_t i = 0; i < ctx.laize->Count(); ++i) r.push_back(ctx.laize->get_pointXY(i));
    return r;
  }
};

std::vector<t_vect2> pointsInitiaux() { return Panneau().points(); }

void expectSeulementXY(const Panneau& p) {
  ASSERT_EQ(p.ctx.laize->Count(), 15);
  for (const t_pointSordi& q : p.ctx.laize->Points()) EXPECT_TRUE(q.Tipe == 1 && q.Mode == 1);
}

// Whether points a … b (bounds included) keep their positions.
void expectInchanges(const Panneau& p, int32_t a, int32_t b) {
  const auto avant = pointsInitiaux();
  for (int32_t i = a; i <= b; ++i) EXPECT_EQ(p.ctx.laize->get_pointXY(i), avant[size_t(i)]) << i;
}

void expectSurY(const Panneau& p, int32_t a, int32_t b, float y) {
  for (int32_t i = a; i <= b; ++i) EXPECT_NEAR(p.ctx.laize->get_pointXY(i)[1], y, 1e-6f) << i;
}

TEST(MizaplatBroadseams, WithoutSeamInfoSmoothingAndNegativeRemovalReportAndSkip) {
  struct Cas {
    bool lissage, negatives, redressement;
    int32_t messages;
  };
  for (const Cas& c : {Cas{true, false, false, 1}, Cas{true, true, false, 2}, Cas{false, false, true, 0}}) {
    Panneau p;
    testsupport::ScriptedDialogs dialogues;
    p.ctx.avecInfoCoutures = false;
    p.m().f_SmoothBroadseamsStart = c.lissage;
    p.m().f_RemoveNegativeBroadseams = c.negatives;
    p.m().f_RemoveBroadseams = c.redressement;
    p.m().f_liste_type_couture_par_panneaux.ajouter({0, 0});
    p.m().f_liste_type_couture_par_panneaux.ajouter({0, 0});
    p.m().f_liste_pinces_negatives.ajouter(1);
    p.miz.CorrectionBroadseams(p.ctx);
    EXPECT_EQ(dialogues.texts(), std::vector<std::string>(size_t(c.messages), "Broadseam correction impossible"));
    EXPECT_EQ(p.points(), pointsInitiaux());
  }
}

TEST(MizaplatBroadseams, NoListEntryForTheZoneMeansNoCorrectionAndNoMessage) {
  Panneau p;
  testsupport::ScriptedDialogs dialogues;
  p.m().f_SmoothBroadseamsStart = true;
  p.m().f_SmoothBroadseamsEnd = true;
  p.m().f_liste_type_couture_par_panneaux.ajouter({0, 0});  // entry 0 only; zone 1 is past it
  p.m().f_RemoveNegativeBroadseams = true;                   // with an empty list
  p.miz.CorrectionBroadseams(p.ctx);
  EXPECT_TRUE(dialogues.texts().empty());
  EXPECT_EQ(p.points(), pointsInitiaux());
}

TEST(MizaplatBroadseams, TheProfileShapeComesFromTheFrontAndBackValues) {
  const t_formeLissage a = FormeLissageBroadseam(0.5f, 0.99f);
  EXPECT_FLOAT_EQ(a.C1, 0.65f);
  EXPECT_FLOAT_EQ(a.Tav, 1.1f);
  EXPECT_FLOAT_EQ(a.C2, 0.95f);
  EXPECT_NEAR(a.Tar, 1.4f, 1e-6f);
  const t_formeLissage b = FormeLissageBroadseam(0.99f, 0.8f);
  EXPECT_FLOAT_EQ(b.C1, 0.95f);
  EXPECT_NEAR(b.Tav, 1.4f, 1e-6f);
  EXPECT_NEAR(b.Tar, 1.25f, 1e-6f);
}

TEST(MizaplatBroadseams, ANegativeListStraightensTheTopSeamOfItsZoneAndTheBottomOfTheNext) {
  struct Cas {
    int32_t z;
    bool bas, haut;
  };
  for (const Cas& c : {Cas{3, false, true}, Cas{4, true, false}, Cas{5, false, false}}) {
    SCOPED_TRACE(c.z);
    Panneau p;
    p.ctx.z = c.z;
    p.m().f_RemoveNegativeBroadseams = true;
    p.m().f_liste_pinces_negatives.ajouter(3);
    p.miz.CorrectionBroadseams(p.ctx);
    expectSeulementXY(p);
    if (c.bas) expectSurY(p, 0, 6, 0);
    else expectInchanges(p, 0, 6);
    if (c.haut) expectSurY(p, 7, 13, 2);
    else expectInchanges(p, 7, 13);
  }
}

TEST(MizaplatBroadseams, SmoothingOneEndMovesOnlyThePointsOnThatSideOfTheDraft) {
  struct Cas {
    bool debut, fin;
  };
  for (const Cas& c : {Cas{true, false}, Cas{false, true}, Cas{true, true}}) {
    SCOPED_TRACE(testing::Message() << c.debut << c.fin);
    Panneau p;
    p.m().f_SmoothBroadseamsStart = c.debut;
    p.m().f_SmoothBroadseamsEnd = c.fin;
    p.m().f_liste_type_couture_par_panneaux.ajouter({0, 0});
    p.m().f_liste_type_couture_par_panneaux.ajouter({0, -1});  // zone 1: bottom seam only
    p.miz.CorrectionBroadseams(p.ctx);
    expectSeulementXY(p);
    const auto avant = pointsInitiaux();
    // Draft 0.5: points 1, 2 lie before it, 4, 5 after; they move along the normal only.
    for (int32_t i : {1, 2, 4, 5}) {
      const t_vect2 q = p.ctx.laize->get_pointXY(i);
      EXPECT_NEAR(q[0], avant[size_t(i)][0], 1e-5f) << i;
      const bool bouge = std::fabs(q[1] - avant[size_t(i)][1]) > 1e-4f;
      EXPECT_EQ(bouge, i < 3 ? c.debut : c.fin) << i;
      if (bouge) {
        EXPECT_LT(q[1], 0) << i;  // still on the bulging side
      }
    }
    expectInchanges(p, 7, 14);
  }
}

TEST(MizaplatBroadseams, ASideWhoseNormalMeetsTheOutlineOnceIsLeftAlone) {
  Panneau p;
  // Bottom seam 0 → 4 through 3, whose middle (3, 0.5) is the panel's rightmost point.
  p.ctx.laize = t_ImageBase::create();
  for (t_vect2 q : {t_vect2{0, 0}, t_vect2{1, -0.3f}, t_vect2{2.5f, -0.2f}, t_vect2{3, 0.5f}, t_vect2{2, 0},
                    t_vect2{1, 1}, t_vect2{0, 1}, t_vect2{0, 0}})
    p.ctx.laize->Ajoute(1, 1, q[0], q[1]);
  p.ctx.laize->f_points_coutures = {0, 4, 6, 5, 3, 5};
  const auto avant = p.points();
  p.m().f_RemoveNegativeBroadseams = true;
  p.m().f_liste_pinces_negatives.ajouter(0);  // bottom seam of zone 1
  p.ctx.avecInfoCoutures = true;
  p.ctx.posCoutures = {t_vect2{0, 0}, t_vect2{3, 0.5f}, t_vect2{2, 0}, t_vect2{1, 1}, t_vect2{1, 1}, t_vect2{0, 1}};
  p.ctx.contourAPlat = p.ctx.laize->GetPolyContourType1Mode1(nullptr);
  p.miz.CorrectionBroadseams(p.ctx);
  EXPECT_EQ(p.points(), avant);
}

TEST(MizaplatBroadseams, RemovalStraightensOnlyRealSeamsAndNeedsTheSeamInfo) {
  struct Cas {
    bool info, couture1, couture2;
  };
  for (const Cas& c : {Cas{true, true, false}, Cas{true, false, true}, Cas{false, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.info << c.couture1 << c.couture2);
    Panneau p;
    testsupport::ScriptedDialogs dialogues;
    p.ctx.avecInfoCoutures = c.info;
    p.ctx.infoCoutures.Couture1IsCouture = c.couture1;
    p.ctx.infoCoutures.Couture2IsCouture = c.couture2;
    p.m().f_RemoveBroadseams = true;
    p.miz.CorrectionBroadseams(p.ctx);
    EXPECT_TRUE(dialogues.texts().empty());
    expectSeulementXY(p);
    // 7 points: k = 2, and the seam ends are the sharpest corners within 2 points.
    if (c.info && c.couture1) expectSurY(p, 0, 6, 0);
    else expectInchanges(p, 0, 6);
    if (c.info && c.couture2) expectSurY(p, 7, 13, 2);
    else expectInchanges(p, 7, 13);
  }
}

// The corner straightening as it reads with every angle worked out: the straightening
// must keep its results exactly where it tells an angle not sharper without working it out.
void redresserEnCalculantTout(t_ImageBase& l, int32_t i1, int32_t i2, int32_t m) {
  const int32_t N = l.Count();
  if (N < 3 || i1 < 0 || i1 >= N || i2 < 0 || i2 >= N) return;
  const bool avant = IndiceDansPlageCyclique(i1, i2, m);
  const int32_t nbPoints = avant ? (i1 < i2 ? i2 - i1 + 1 : (N - i1) + (i2 + 1))
                                 : (i2 < i1 ? i1 - i2 + 1 : (N - i2) + (i1 + 1));
  const int32_t k = std::max<int32_t>(1, int32_t(partie_entiere_tolerante(double(nbPoints) / 3.0)));
  auto suivant = [N](int32_t j) { return j + 1 < N ? j + 1 : 0; };
  auto precedent = [N](int32_t j) { return j > 0 ? j - 1 : N - 1; };
  auto angle = [&](int32_t j) {
    const t_vect2 P = l.get_pointXY(j), A = l.get_pointXY(precedent(j)), B = l.get_pointXY(suivant(j));
    return std::fabs(angle_signe_vecteurs_2d({A[0] - P[0], A[1] - P[1]}, {B[0] - P[0], B[1] - P[1]}));
  };
  auto coin = [&](int32_t depart, bool versSuivant) {
    float meilleur = 3.14159265358979f;
    int32_t c = depart, j = depart;
    for (int32_t v = 0; v < k; ++v) {
      const float a = angle(j);
      if (a < meilleur) {
        meilleur = a;
        c = j;
      }
      j = versSuivant ? suivant(j) : precedent(j);
    }
    return c;
  };
  const int32_t cA = coin(i1, avant), cB = coin(i2, !avant);
  if (cA == cB) return;
  const t_vect2 A = l.get_pointXY(cA), B = l.get_pointXY(cB);
  int32_t j = avant ? suivant(cA) : precedent(cA);
  for (int32_t pas = 0; j != cB && pas < N; ++pas) {
    t_vect2 projete;
    projection_point_droite_pente_2d(l.get_pointXY(j), A, B, projete);
    l.set_XY(j, projete);
    j = avant ? suivant(j) : precedent(j);
  }
}

TEST(RedresserCoutureEntreCoins, KeepsTheResultsOfWorkingOutEveryAngle) {
  // Seeded outlines: a long bottom edge that is straight (angles of exactly pi), already
  // straightened once, gently bowed or noisy (down to angles a float apart), with repeated
  // points, ends turning at right
  // angles or less, one vertical edge, a zigzag whose angles lie just above a right angle
  // and differ by little; straightened forward and backward.
  uint32_t graine = 4242;
  auto aleatoire = [&graine] {
    graine = graine * 1664525u + 1013904223u;
    return float(graine >> 8) / float(1u << 24);
  };
  for (int32_t forme = 0; forme < 112; ++forme) {
    const int32_t n = 6 + forme % 11 * 9;
    const int32_t genre = forme % 8;
    std::vector<t_vect2> bas;
    for (int32_t i = 0; i <= n; ++i) {
      const float x = 10 * float(i) / float(n);
      float y = 0;
      if (genre == 1) y = 0.2f * std::sin(kPiTest * x / 10);
      if (genre == 2) y = 0.001f * (aleatoire() - 0.5f);
      if (genre == 3) y = 0.5f * x / 10 + 1e-6f * aleatoire();
      // Angles a few floats apart near pi, where rounding decides which is sharper.
      if (genre == 5) y = 4e-8f * (aleatoire() - 0.5f);
      if (genre == 6) y = 3e-7f * (aleatoire() - 0.5f);
      // Turns of 88 to 94 degrees, the sharpest by a hair.
      if (genre == 7) y = (i % 2 == 0 ? 1.0f : -1.0f) * (4.6f + 0.2f * float(forme % 3)) / float(n) * (1 + 1e-5f * aleatoire());
      bas.push_back(genre == 4 ? t_vect2{0.3f * float(i % 3 == 0), x} : t_vect2{x, y});
      if (genre != 7 && i % 13 == 5) bas.push_back(bas.back());  // a repeated point
    }
    // Half the outlines turn at right angles past the edge's ends, the others run on
    // nearly straight, so the ends' angles are obtuse too.
    const bool prolonge = forme % 2 == 1;
    const float dx = bas.back()[0] - bas.front()[0], dy = bas.back()[1] - bas.front()[1];
    const float ecart = 1e-4f * float(forme % 3);
    auto construire = [&] {
      auto l = t_ImageBase::create();
      for (const t_vect2& q : bas) l->Ajoute(1, 1, q[0], q[1]);
      if (prolonge) {
        l->Ajoute(1, 1, bas.back()[0] + 0.3f * dx - ecart * dy, bas.back()[1] + 0.3f * dy + ecart * dx);
        l->Ajoute(1, 1, bas.front()[0] + 0.5f * dx - dy, bas.front()[1] + 0.5f * dy + dx);
        l->Ajoute(1, 1, bas.front()[0] - 0.3f * dx - ecart * dy, bas.front()[1] - 0.3f * dy + ecart * dx);
      } else {
        const float haut = 1 + aleatoire();
        l->Ajoute(1, 1, bas.back()[0] + (genre == 4 ? 1 : 0), bas.back()[1] + (genre == 4 ? 0 : haut));
        l->Ajoute(1, 1, bas.front()[0] + (genre == 4 ? 1 : 0), bas.front()[1] + (genre == 4 ? 0 : haut));
      }
      l->Ajoute(1, 1, bas.front()[0], bas.front()[1]);
      return l;
    };
    const int32_t fin = int32_t(bas.size()) - 1;
    for (const bool avant : {true, false}) {
      auto attendu = construire();
      auto obtenu = t_ImageBase::create();
      for (const t_pointSordi& q : attendu->Points()) obtenu->Ajoute(1, 1, q.X, q.Y);
      for (int32_t passe = 0; passe < 2; ++passe) {  // the second pass on an edge already straightened
        if (avant) {
          redresserEnCalculantTout(*attendu, 0, fin, fin / 2);
          RedresserCoutureEntreCoins(*obtenu, 0, fin, fin / 2);
        } else {
          redresserEnCalculantTout(*attendu, fin, 0, fin / 2);
          RedresserCoutureEntreCoins(*obtenu, fin, 0, fin / 2);
        }
        ASSERT_EQ(obtenu->Count(), attendu->Count());
        for (int32_t i = 0; i < attendu->Count(); ++i)
          ASSERT_EQ(obtenu->get_pointXY(i), attendu->get_pointXY(i)) << "forme " << forme << " point " << i;
      }
    }
  }
}

TEST(RedresserCoutureEntreCoins, ShortOrStraightEdgesAndTheSharpestCorner) {
  // Square-ish outline: 0 (0, 0), 1 … 3 along a bottom edge, 4 (4, 0), 5 (4, 1), 6 (0, 1),
  // 7 the closing copy.
  auto panneau = [](std::vector<t_vect2> bas) {
    auto l = t_ImageBase::create();
    l->Ajoute(1, 1, 0, 0);
    for (const t_vect2& q : bas) l->Ajoute(1, 1, q[0], q[1]);
    for (t_vect2 q : {t_vect2{4, 0}, t_vect2{4, 1}, t_vect2{0, 1}, t_vect2{0, 0}}) l->Ajoute(1, 1, q[0], q[1]);
    return l;
  };
  {
    auto l = panneau({{1, -0.2f}, {2, -0.3f}, {3, -0.1f}});  // 5 points: k = 1
    RedresserCoutureEntreCoins(*l, 0, 4, 2);
    for (int32_t i = 0; i <= 4; ++i) EXPECT_NEAR(l->get_pointXY(i)[1], 0, 1e-6f) << i;
    EXPECT_NEAR(l->get_pointXY(2)[0], 2, 1e-6f);
  }
  {
    auto l = panneau({{1, 0}, {2, 0}, {3, 0}});
    RedresserCoutureEntreCoins(*l, 4, 0, 2);  // backward, already straight
    for (int32_t i = 0; i <= 4; ++i) EXPECT_EQ(l->get_pointXY(i), (t_vect2{float(i), 0})) << i;
  }
  {
    // 8 points from 1 to 8 (k = 2): point 2 turns sharper than the start, so it becomes
    // the corner and stays, while 3 … 7 go onto the line (1, -1) → (7, 0).
    auto l = t_ImageBase::create();
    for (t_vect2 q : {t_vect2{0, 3}, t_vect2{0, 0}, t_vect2{1, -1}, t_vect2{2, -0.5f}, t_vect2{3, -0.7f},
                      t_vect2{4, -0.4f}, t_vect2{5, -0.6f}, t_vect2{6, -0.2f}, t_vect2{7, 0}, t_vect2{7, 3},
                      t_vect2{0, 3}})
      l->Ajoute(1, 1, q[0], q[1]);
    RedresserCoutureEntreCoins(*l, 1, 8, 4);
    EXPECT_EQ(l->get_pointXY(1), (t_vect2{0, 0}));
    EXPECT_EQ(l->get_pointXY(2), (t_vect2{1, -1}));
    EXPECT_EQ(l->get_pointXY(8), (t_vect2{7, 0}));
    for (int32_t i = 3; i <= 7; ++i) {
      const t_vect2 q = l->get_pointXY(i);
      EXPECT_NEAR(q[1], -1 + (q[0] - 1) / 6, 1e-5f) << i;
    }
    EXPECT_EQ(l->Count(), 11);
  }
}

TEST(RedresserCoutureEntreCoins, AnEdgeAcrossTheClosingPointCountsIt) {
  // Outline 0 (0, 0), 1 (1, -0.2), 2 (2, 0), 3 (2, 2), 4 (-2, 2), 5 (-2, 0), 6 (-1, -1),
  // 7 the closing copy: the seam 5 → 2 through 0 wraps and counts 7 among its 6 points, so
  // k = 2 and the sharper point 6 is its start corner.
  auto l = t_ImageBase::create();
  for (t_vect2 q : {t_vect2{0, 0}, t_vect2{1, -0.2f}, t_vect2{2, 0}, t_vect2{2, 2}, t_vect2{-2, 2},
                    t_vect2{-2, 0}, t_vect2{-1, -1}, t_vect2{0, 0}})
    l->Ajoute(1, 1, q[0], q[1]);
  RedresserCoutureEntreCoins(*l, 5, 2, 0);
  EXPECT_EQ(l->get_pointXY(5), (t_vect2{-2, 0}));
  EXPECT_EQ(l->get_pointXY(6), (t_vect2{-1, -1}));
  EXPECT_EQ(l->get_pointXY(2), (t_vect2{2, 0}));
  // On the line (-1, -1) → (2, 0).
  for (int32_t i : {7, 0, 1}) {
    const t_vect2 q = l->get_pointXY(i);
    EXPECT_NEAR(q[1], -1 + (q[0] + 1) / 3, 1e-5f) << i;
  }
  EXPECT_EQ(l->get_pointXY(3), (t_vect2{2, 2}));
}

TEST(MizaplatBroadseams, DroiteCroiseDeuxFoisCountsAsTheOrientedCrossings) {
  // Random outlines and lines, and a staircase whose vertices and sides lie on the
  // lines asked (ends on the line, sides along it, repeated points): the quick answer is
  // the oriented crossings' count of two.
  uint32_t graine = 777;
  auto aleatoire = [&graine](float a, float b) {
    graine = graine * 1664525u + 1013904223u;
    return a + (b - a) * float(graine >> 8) / float(1u << 24);
  };
  std::vector<t_polygone_2d> polys;
  for (int32_t f = 0; f < 8; ++f) {
    t_polygone_2d poly;
    const int32_t n = 5 + 6 * f;
    for (int32_t i = 0; i < n; ++i) poly.Ajouter({aleatoire(-3, 3), aleatoire(-3, 3)});
    if (f % 2 == 0) poly.fermer(-1);
    polys.push_back(poly);
  }
  t_polygone_2d escalier;
  for (const t_vect2& q : std::vector<t_vect2>{{0, 0}, {1, 0}, {1, 1}, {1, 1}, {2, 1}, {2, 2}, {0, 2}, {0, 0}})
    escalier.Ajouter(q);
  polys.push_back(escalier);
  int32_t cas = 0, deux = 0;
  for (const t_polygone_2d& poly : polys)
    for (int32_t l = 0; l < 60; ++l) {
      t_vect2 P, D;
      if (l < 20) {
        // Through a vertex, along an axis or a diagonal.
        P = poly.get_element(l % poly.Count());
        D = l % 3 == 0 ? t_vect2{1, 0} : l % 3 == 1 ? t_vect2{0, -1} : t_vect2{1, 1};
      } else {
        P = {aleatoire(-3, 3), aleatoire(-3, 3)};
        D = {aleatoire(-1, 1), aleatoire(-1, 1)};
      }
      t_res_idpoly res;
      IntersectionDroitePolyOrientee(poly, P, D, res);
      const bool attendu = poly.Count() >= 2 && res.nombre >= 2;
      EXPECT_EQ(DroiteCroiseDeuxFois(poly.Items(), P, D), attendu) << "line " << l << " of " << poly.Count();
      ++cas;
      if (attendu) ++deux;
    }
  EXPECT_GT(deux, 50);
  EXPECT_LT(deux, cas);
}

TEST(MizaplatBroadseams, IndiceDansPlageCycliqueWrapsPastTheEnd) {
  EXPECT_TRUE(IndiceDansPlageCyclique(2, 6, 2));
  EXPECT_TRUE(IndiceDansPlageCyclique(2, 6, 6));
  EXPECT_FALSE(IndiceDansPlageCyclique(2, 6, 7));
  EXPECT_TRUE(IndiceDansPlageCyclique(6, 2, 0));
  EXPECT_TRUE(IndiceDansPlageCyclique(6, 2, 7));
  EXPECT_FALSE(IndiceDansPlageCyclique(6, 2, 4));
  EXPECT_FALSE(IndiceDansPlageCyclique(6, 2, 2));
}

}  // namespace mizaplat_broadseams_test
