// Branch outlines completed by their zone seam, with and without the overlap strip, the
// trimming and corner smoothing of overlap edges, and the outline point at a surface
// distance, on square zones of a sail without skeleton.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/panneaux_recouvrement.h"
#include "sail/seams/panneaux_travail.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_contourzones.h"

namespace panneaux_recouvrement_test {

using contours_panneaux::AdoucirCoinRecouvrement;
using contours_panneaux::DistCarree3;
using contours_panneaux::Fois3;
using contours_panneaux::Moins3;
using contours_panneaux::Plus3;
using contours_panneaux::SupprimerRepliementsExtremites;

using arbre_zones_fixture::Indices;
using arbre_zones_fixture::PlanCarre;
using arbre_zones_fixture::Poly;

// A seam with a fixed polyline.
class CoutureFixe : public t_couture {
public:
  CoutureFixe(std::initializer_list<t_vect3> p_points, float p_recou) {
    f_polygone3d = Poly(p_points);
    f_polygone3d_Ok = true;
    f_recouvrement = p_recou;
  }
};

// The left half of the square (0, 0)-(2, 2), from the top end of the zone seam x = 1.
std::unique_ptr<t_arbre_zones> BrancheGauche(t_plan_de_coupe* plan) {
  return std::make_unique<t_arbre_zones>(Poly({{1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {1, 0, 0}, {1, 2, 0}}),
                                         Indices({0, 1, 2, 3, 4}),
                                         Poly({{1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {1, 0, 0}, {1, 2, 0}}), plan, nullptr,
                                         nullptr);
}

TEST(DecouperContour, TheZoneSeamIsAppendedInTheDirectionThatFits) {
  for (bool montante : {true, false}) {
    SCOPED_TRACE(montante);
    PlanCarre p(0);
    auto branche = BrancheGauche(p.plan);
    CoutureFixe monte({{1, 0, 0}, {1, 0.5f, 0}, {1, 1.5f, 0}, {1, 2, 0}}, 0);
    CoutureFixe descend({{1, 2, 0}, {1, 1.5f, 0}, {1, 0.5f, 0}, {1, 0, 0}}, 0);
    zone_panneaux::DecouperContourParCouture(*branche, montante ? monte : descend, 0, *p.racine);
    const t_polygone_3d& c = *branche->f_donneesContour.f_contour_zone->f_polygone;
    const std::vector<t_vect3> attendu{{1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1.5f, 0}, {1, 2, 0}};
    EXPECT_EQ(c.Items(), attendu);
    EXPECT_EQ(branche->f_donneesContour.f_contour_zone->f_indices_coins->Items(),
              (std::vector<int32_t>{0, 1, 2, 3, 6}));
    EXPECT_EQ(branche->f_donneesContour.f_contour_zone->f_indices_coinsAvecRecou->dernier(), 6);
    // The projections follow the new outline.
    EXPECT_EQ(branche->contour()->Get_polygone_projete()->Count(), 7);
  }
}

TEST(DecouperContour, PositiveHalfOverlapMovesTheSeamStretchOutAndRebuildsTheCorners) {
  PlanCarre p(0);
  auto branche = BrancheGauche(p.plan);
  CoutureFixe s({{1, 0, 0}, {1, 0.5f, 0}, {1, 1.5f, 0}, {1, 2, 0}}, 0.2f);
  zone_panneaux::DecouperContourParCouture(*branche, s, 0.1f, *p.racine);
  t_contour_zone& C = *branche->f_donneesContour.f_contour_zone;
  const t_polygone_3d& c = *C.f_polygone;
  ASSERT_GE(c.Count(), 6);
  EXPECT_EQ(c.premier(), c.dernier());
  float xMax = 0;
  for (const t_vect3& q : c.Items()) {
    xMax = std::max(xMax, q[0]);
    EXPECT_LE(q[0], 1.1f + 1e-4f);
    EXPECT_GE(q[1], -1e-4f);
    EXPECT_LE(q[1], 2 + 1e-4f);
  }
  EXPECT_NEAR(xMax, 1.1f, 1e-4);
  // Corner indices and corner points keep one length, the closing index last.
  EXPECT_EQ(C.f_indices_coins->Count(), C.f_coins->Count());
  EXPECT_EQ(C.f_indices_coins->dernier(), c.Count() - 1);
  EXPECT_EQ(C.f_indices_coinsAvecRecou->dernier(), c.Count() - 1);
  for (int32_t k = 0; k < C.f_indices_coins->Count(); ++k)
    EXPECT_EQ(C.f_coins->get_element(k), c.get_element(C.f_indices_coins->get_valeur(k)));
  // The region grew by the strip: 2 x 0.1.
  t_polygone_2d plan(*branche->contour()->Get_polygone_projete());
  EXPECT_NEAR(plan.surface(), 2.2f, 1e-3);
}

// ---- Fold-backs near the ends of an overlap edge

// An edge along x with point k at (k, y_k), y_k = 0 unless given: a point raised by 5
// between flat neighbours folds; alternate raised points fold one after the other.
struct Bord {
  t_polygone_2d e2;
  t_polygone_3d e3;  // z holds the point's first index, to see which points stay
  Bord(int32_t n, std::initializer_list<std::pair<int32_t, float>> p_pics = {}) {
    for (int32_t k = 0; k < n; ++k) {
      float y = 0;
      for (const auto& [i, v] : p_pics)
        if (i == k) y = v;
      e2.Ajouter({float(k), y});
      e3.ajouter({float(k), y, float(k)});
    }
  }
  std::vector<int32_t> restants() const {
    std::vector<int32_t> r;
    for (const t_vect3& p : e3.Items()) r.push_back(int32_t(p[2]));
    return r;
  }
};

std::vector<int32_t> DeA(int32_t a, int32_t b) {
  std::vector<int32_t> r;
  for (int32_t k = a; k <= b; ++k) r.push_back(k);
  return r;
}

TEST(SupprimerRepliementsExtremites, PointsBeforeTheLastStartFoldAndFromTheFirstEndFoldGo) {
  struct Cas {
    const char* nom;
    Bord bord;
    std::vector<int32_t> restants;
  } cas[] = {
      {"straight", Bord(9), DeA(0, 8)},
      {"fold at 1", Bord(9, {{1, 5}}), DeA(1, 8)},
      {"folds at 1 and 2: the last one counts", Bord(9, {{1, 5}, {2, -5}}), DeA(2, 8)},
      {"fold at 3 lies in the middle third", Bord(9, {{3, 5}}), DeA(0, 8)},
      {"fold at 7: it and the end go", Bord(9, {{7, 5}}), DeA(0, 6)},
      {"folds at 6 and 7: from the first one", Bord(9, {{6, 5}, {7, -5}}), DeA(0, 5)},
      {"both ends", Bord(9, {{1, 5}, {7, 5}}), DeA(1, 6)},
      {"4 points, fold at 1", Bord(4, {{1, 5}}), DeA(1, 3)},
      {"4 points, fold at 2", Bord(4, {{2, 5}}), DeA(0, 1)},
      {"5 points, fold at 2 is tested by neither third", Bord(5, {{2, 5}}), DeA(0, 4)},
      {"5 points, fold at 3", Bord(5, {{3, 5}}), DeA(0, 2)},
      {"3 points are left alone", Bord(3, {{1, 5}}), DeA(0, 2)},
  };
  for (Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SupprimerRepliementsExtremites(c.bord.e2, c.bord.e3);
    EXPECT_EQ(c.bord.restants(), c.restants);
    EXPECT_EQ(c.bord.e2.Count(), c.bord.e3.Count());
    for (int32_t i = 0; i < c.bord.e2.Count(); ++i) EXPECT_EQ(c.bord.e2.get_element(i)[0], c.bord.e3.get_element(i)[0]);
  }
}

TEST(SupprimerRepliementsExtremites, ARightAngleIsNoFoldASharperOneIs) {
  // Turns left and right at point 1 by 90 degrees, then by a little more.
  for (float y : {1.0f, -1.0f}) {
    for (float recul : {0.0f, 0.01f}) {
      SCOPED_TRACE(y * 10 + recul);
      t_polygone_2d e2;
      t_polygone_3d e3;
      for (t_vect2 p : {t_vect2{0, 0}, t_vect2{1, 0}, t_vect2{1 - recul, y}, t_vect2{1 - recul, 2 * y},
                        t_vect2{1 - recul, 3 * y}, t_vect2{1 - recul, 4 * y}}) {
        e2.Ajouter(p);
        e3.ajouter({p[0], p[1], 0});
      }
      SupprimerRepliementsExtremites(e2, e3);
      EXPECT_EQ(e2.Count(), recul > 0 ? 5 : 6);
    }
  }
}

// ---- Corner smoothing at an extended end

struct Coin {
  t_polygone_2d f2;
  t_polygone_3d f3;
  Coin(t_vect3 P0, t_vect3 P1, t_vect3 P2) {
    for (const t_vect3& p : {P0, P1, P2}) {
      f3.ajouter(p);
      f2.Ajouter({p[0], p[1]});
    }
  }
};

TEST(AdoucirCoinRecouvrement, MovesThePointOntoP0P2AtThePartsFraction) {
  struct Cas {
    const char* nom;
    t_vect3 P0, P1, P2;
    float h;
    t_vect3 attendu;
  } cas[] = {
      // A point on P0 goes min(|P0P2|, h) / 100 along P0P2.
      {"on P0, h smaller", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0.5f, {0.005f, 0, 0}},
      {"on P0, span smaller", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 10, {0.01f, 0, 0}},
      {"on P2", {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, 1, {0.01f, 0, 0}},
      {"on P0 within 1e-5", {0, 0, 0}, {0.000005f, 0, 0}, {1, 0, 0}, 1, {0.01f, 0, 0}},
      {"fraction at least 1e-6", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1e-7f, {0.000001f, 0, 0}},
      {"all on one point: half way", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
      // A sharp turn close to P0 goes onto P0P2 at |P0P1| / |P0P2|.
      {"sharp turn near P0", {0, 0, 0}, {0.02f, 0.01f, 0}, {1, 0, 0}, 1, {std::sqrt(0.0005f), 0, 0}},
      {"sharp turn in 3D", {0, 0, 0}, {0.02f, 0, 0.01f}, {0, 0, 1}, 1, {0, 0, std::sqrt(0.0005f)}},
      // Left alone: the move would be longer than h / 10, the turn is gentle, P1 is far.
      {"move longer than h/10", {0, 0, 0}, {0.02f, 0.01f, 0}, {1, 0, 0}, 0.1f, {0.02f, 0.01f, 0}},
      {"turn below 10 degrees", {0, 0, 0}, {0.02f, 0.002f, 0}, {1, 0, 0}, 1, {0.02f, 0.002f, 0}},
      {"P1 at 5% of the span or more", {0, 0, 0}, {0.05f, 0.01f, 0}, {1, 0, 0}, 1, {0.05f, 0.01f, 0}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Coin k(c.P0, c.P1, c.P2);
    AdoucirCoinRecouvrement(k.f2, k.f3, 0, 1, 2, c.h);
    for (int32_t j = 0; j < 3; ++j) EXPECT_NEAR(k.f3.get_element(1)[j], c.attendu[j], 1e-6f) << j;
    EXPECT_NEAR(k.f2.get_element(1)[0], c.attendu[0], 1e-6f);
    EXPECT_NEAR(k.f2.get_element(1)[1], c.attendu[1], 1e-6f);
    EXPECT_EQ(k.f3.get_element(0), c.P0);
    EXPECT_EQ(k.f3.get_element(2), c.P2);
  }
}

TEST(AdoucirCoinRecouvrement, WorksBackwardFromTheLastCrossing) {
  Coin k({1, 0, 0}, {0.98f, 0.01f, 0}, {0, 0, 0});
  AdoucirCoinRecouvrement(k.f2, k.f3, 2, 1, 0, 1);
  EXPECT_EQ(k.f3.get_element(1), (t_vect3{0.98f, 0.01f, 0})) << "P0 is index 2: P1 lies at 98% of the span";
  AdoucirCoinRecouvrement(k.f2, k.f3, 0, 1, 2, 1);
  EXPECT_NEAR(k.f3.get_element(1)[1], 0, 1e-6f);
}

bool SegmentsSeCoupent(const t_vect2& a, const t_vect2& b, const t_vect2& c, const t_vect2& d) {
  auto o = [](const t_vect2& p, const t_vect2& q, const t_vect2& r) {
    const double v = double(q[0] - p[0]) * (r[1] - p[1]) - double(q[1] - p[1]) * (r[0] - p[0]);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
  };
  return o(a, b, c) * o(a, b, d) < 0 && o(c, d, a) * o(c, d, b) < 0;
}

int32_t AutoCroisements(const t_polygone_2d& p) {
  int32_t n = 0;
  for (int32_t i = 0; i + 1 < p.Count(); ++i)
    for (int32_t j = i + 2; j + 1 < p.Count(); ++j)
      n += SegmentsSeCoupent(p.get_element(i), p.get_element(i + 1), p.get_element(j), p.get_element(j + 1));
  return n;
}

// An overlap edge across the square at y = 1.1 whose first point hooks back inside the
// zone: untrimmed, the hook's start would be extended across the zone to the right side;
// trimmed, the edge runs from the left side to the right side.
TEST(AjusterRecouvrementAuContour, AHookAtTheStartIsTrimmedBeforeTheFitting) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  t_contour_zone& C = *z.contour();
  t_polygone_3d e3;
  t_polygone_2d e2;
  for (const t_vect3& q : std::initializer_list<t_vect3>{
           {0.3f, 1.2f, 0}, {-0.5f, 1.1f, 0}, {0.2f, 1.1f, 0}, {0.6f, 1.1f, 0}, {1, 1.1f, 0}, {1.4f, 1.1f, 0},
           {1.8f, 1.1f, 0}, {2.5f, 1.1f, 0}}) {
    e3.ajouter(q);
    e2.Ajouter(C.Projeter_Point3d_Sur_PlanRef(q));
  }
  t_liste_indice coins, coinsRecou;
  contours_panneaux::t_ajustementRecouvrement r;
  r.coins = &coins;
  r.coinsRecou = &coinsRecou;
  const auto K = Indices({0, 1, 2, 3});
  // From the left side (segment 3) to the right side (segment 1), by the bottom.
  contours_panneaux::AjusterRecouvrementAuContour(z, *K, *K, /*p_side=*/true, 3, 1, 2.5f, 0.1f, e2, e3, r);
  ASSERT_GE(e3.Count(), 4);
  EXPECT_EQ(AutoCroisements(e2), 0);
  EXPECT_FALSE(r.debutProlonge);
  EXPECT_FALSE(r.finProlonge);
  const t_vect3 premier = e3.get_element(r.premierCroisement), dernier = e3.get_element(r.dernierCroisement);
  EXPECT_NEAR(premier[0], 0, 1e-5);
  EXPECT_NEAR(premier[1], 1.1f, 1e-5);
  EXPECT_NEAR(dernier[0], 2, 1e-5);
  EXPECT_NEAR(dernier[1], 1.1f, 1e-5);
}

// Overlap edges across the square at y = 1.1, from the left side to the right side by the
// bottom, whose ends fold back near the panel's corners as an offset does round a sharp seam
// end. Fitted as they come, the folded ends are extended across the zone and the outline
// crosses itself; trimmed first, it runs straight from side to side.
TEST(AjusterRecouvrementAuContour, FoldsNearTheCornersCrossTheOutlineOnlyWhenKept) {
  struct Cas {
    const char* nom;
    std::vector<t_vect3> bord;
    int32_t croisementsSansRetouches;
  } cas[] = {
      {"fold at the start",
       {{0.7f, 1.25f, 0}, {0.3f, 1.05f, 0}, {0.4f, 1.1f, 0}, {0.8f, 1.1f, 0}, {1.2f, 1.1f, 0}, {1.6f, 1.1f, 0},
        {2.5f, 1.1f, 0}},
       1},
      {"fold at the end",
       {{-0.5f, 1.1f, 0}, {0.4f, 1.1f, 0}, {0.8f, 1.1f, 0}, {1.2f, 1.1f, 0}, {1.6f, 1.1f, 0}, {1.7f, 1.05f, 0},
        {1.3f, 1.25f, 0}},
       1},
      {"folds at both ends",
       {{0.6f, 1.3f, 0}, {0.1f, 1.02f, 0}, {0.3f, 1.1f, 0}, {0.8f, 1.1f, 0}, {1.2f, 1.1f, 0}, {1.6f, 1.1f, 0},
        {1.9f, 1.1f, 0}, {1.95f, 1.05f, 0}, {1.5f, 1.3f, 0}},
       2},
  };
  const auto K = Indices({0, 1, 2, 3});
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    for (bool retouches : {false, true}) {
      PlanCarre p(0);
      t_arbre_zones& z = *p.racine;
      t_polygone_3d e3;
      t_polygone_2d e2;
      for (const t_vect3& q : c.bord) {
        e3.ajouter(q);
        e2.Ajouter(z.contour()->Projeter_Point3d_Sur_PlanRef(q));
      }
      t_liste_indice coins, coinsRecou;
      contours_panneaux::t_ajustementRecouvrement r;
      r.coins = &coins;
      r.coinsRecou = &coinsRecou;
      if (retouches)
        contours_panneaux::AjusterRecouvrementAuContour(z, *K, *K, /*p_side=*/true, 3, 1, 2.5f, 0.1f, e2, e3,
                                                        r);
      else
        contours_panneaux::AssemblerBordRecouvrement(z, *K, *K, /*p_side=*/true, 3, 1, 0.1f, e2, e3, r);
      ASSERT_GE(e2.Count(), 2);
      EXPECT_EQ(AutoCroisements(e2), retouches ? 0 : c.croisementsSansRetouches) << "trimmed: " << retouches;
      if (!retouches) continue;
      // Trimmed, the edge runs from the left side to the right side within its band.
      EXPECT_NEAR(e2.premier()[0], -1, 1e-5);
      EXPECT_NEAR(e2.dernier()[0], 1, 1e-5);
      for (const t_vect2& q : e2.Items()) EXPECT_TRUE(q[1] > -0.15f && q[1] < 0.15f) << q[0] << " " << q[1];
    }
  }
}

// An edge whose first point lies just inside the left side, lifted off the plane: its start
// is extended to the side, and the corner at the crossing turns sharply within 5% of the
// span. The point is moved onto the crossing-to-next-point line when the move is shorter
// than h/10, and kept otherwise.
TEST(AjusterRecouvrementAuContour, TheCornerAtAnExtendedStartIsSmoothedWithinAMoveOfHOverTen) {
  const t_vect3 E0{0.01f, 1.1f, 0.02f}, E1{0.5f, 1.1f, 0}, X{0, 1.1f, 0};
  const float t = std::sqrt(DistCarree3(E0, X) / DistCarree3(E1, X));  // 0.0447: below 5%
  const t_vect3 cible = Plus3(X, Fois3(Moins3(E1, X), t));
  ASSERT_LT(std::sqrt(DistCarree3(cible, E0)), 0.05f);  // 0.0235
  ASSERT_GT(std::sqrt(DistCarree3(cible, E0)), 0.01f);
  const auto K = Indices({0, 1, 2, 3});
  for (float h : {0.5f, 0.1f}) {
    SCOPED_TRACE(h);
    PlanCarre p(0);
    t_arbre_zones& z = *p.racine;
    t_polygone_3d e3;
    t_polygone_2d e2;
    for (const t_vect3& q : {E0, E1, t_vect3{1, 1.1f, 0}, t_vect3{1.5f, 1.1f, 0}, t_vect3{2.5f, 1.1f, 0}}) {
      e3.ajouter(q);
      e2.Ajouter(z.contour()->Projeter_Point3d_Sur_PlanRef(q));
    }
    t_liste_indice coins, coinsRecou;
    contours_panneaux::t_ajustementRecouvrement r;
    r.coins = &coins;
    r.coinsRecou = &coinsRecou;
    contours_panneaux::AjusterRecouvrementAuContour(z, *K, *K, /*p_side=*/true, 3, 1, 2.5f, h, e2, e3, r);
    ASSERT_TRUE(r.debutProlonge);
    ASSERT_GT(e3.Count(), r.premierCroisement + 2);
    const t_vect3 P0 = e3.get_element(r.premierCroisement), P1 = e3.get_element(r.premierCroisement + 1);
    for (int32_t j = 0; j < 3; ++j) EXPECT_NEAR(P0[j], X[j], 1e-5f) << j;
    const t_vect3 attendu = h / 10 > 0.0235f ? cible : E0;
    for (int32_t j = 0; j < 3; ++j) EXPECT_NEAR(P1[j], attendu[j], 1e-5f) << j;
    // The projected point follows its 3D point.
    const t_vect2 q1 = e2.get_element(r.premierCroisement + 1), attendu2 = z.contour()->Projeter_Point3d_Sur_PlanRef(attendu);
    EXPECT_NEAR(q1[0], attendu2[0], 1e-5f);
    EXPECT_NEAR(q1[1], attendu2[1], 1e-5f);
  }
}

TEST(PointADistance, FirstPointFarEnoughTheAngleTestAndTheWayBack) {
  PlanCarre p(0);
  t_arbre_zones& z = *p.racine;
  // The square with the middle of each side, in the zone plane (origin at (1, 1)).
  t_polygone_2d poly;
  for (const t_vect2& q : std::initializer_list<t_vect2>{
           {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}})
    poly.Ajouter(q);
  const t_vect3 P{0, 0, 0};  // the 3D point of plane point (-1, -1)
  struct Cas {
    int32_t depart;
    bool avant;
    float distance;
    bool angle;
    t_vect2 attendu;
  } cas[] = {
      {0, true, 0.5f, false, {0, -1}},   // the first point at least 0.5 away
      {0, true, 0.5f, true, {1, -1}},    // the straight middle point does not turn
      {0, false, 1.5f, false, {-1, 1}},  // backward: the closing point is skipped
      {8, true, 1.5f, false, {1, -1}},   // the closing index starts like index 0
      {0, true, 10, false, {-1, -1}},    // nothing far enough: back at the start
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.depart * 100 + int(c.distance * 10));
    const t_vect2 r =
        zone_contours_panneaux::PointADistanceSurSurface(z, poly, c.depart, c.avant, P, c.distance, c.angle);
    EXPECT_NEAR(r[0], c.attendu[0], 1e-5);
    EXPECT_NEAR(r[1], c.attendu[1], 1e-5);
  }
}



}  // namespace panneaux_recouvrement_test
