// The distributed seam search of a cutting script on the root zone of the flat test
// sail, and its two outline helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_identification.h"
#include "script_pose_fixture.h"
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

// The corners of the flat zone.
const t_vect2 kAmure{-1.579f, -5.10938f}, kTetiere{-1.579f, 6.89062f}, kPic{-1.079f, 6.89062f},
    kPointEcoute{3.421f, -5.10938f};

t_vect2 Vers(const t_vect2& A, const t_vect2& B, float f) {
  return {A[0] + (B[0] - A[0]) * f, A[1] + (B[1] - A[1]) * f};
}
float Ecart(const t_vect2& A, const t_vect2& B) { return std::hypot(A[0] - B[0], A[1] - B[1]); }

struct PoseRepartie : script_pose_fixture::PoseScript {
  explicit PoseRepartie(T_TypeDecoupe type) : PoseScript(type) {
    b->f_largeurPanneau = 2;
  }
  std::unique_ptr<t_couture> Repartie(int32_t n = 0) {
    const int32_t N = z.zone->NbCoutures();
    return zone_coutures::Script_RechercherCoutureRepartie(
        *z.zone, ref, corr, *b, n, zone_contours_panneaux::get_contour_interne(*z.zone, N),
        zone_contours_panneaux::get_coins_interne(*z.zone, N));
  }
};

// The seam joins the two points, either way round (2 mm).
void Joint(t_couture& c, const t_vect2& A, const t_vect2& B) {
  const t_vect2 e0 = Script_ExtremiteCouture(c, 0), e1 = Script_ExtremiteCouture(c, 1);
  const float direct = std::max(Ecart(e0, A), Ecart(e1, B)), inverse = std::max(Ecart(e0, B), Ecart(e1, A));
  EXPECT_LT(std::min(direct, inverse), 2e-3f) << e0[0] << " " << e0[1] << " / " << e1[0] << " " << e1[1];
}

TEST(ScriptRepartie, TheSeamPointLiesOnTheShorterSideAtTheFractionOfTheLongerOne) {
  // 2 m from the reference edge; the leech is 12.816 m long, the luff 12 m, the foot 5 m
  // and the head 0.5 m. A line 2 m inside the leech meets the foot 2.136 m from the clew.
  const float pied = 2 * 12.816006f / 12 / 5;
  struct Cas {
    T_TypeDecoupe type;
    t_vect2 A, B;
  } cas[] = {
      // From the luff: the foot is crossed, the short head edge is not.
      {TD_RepartiB, Vers(kAmure, kPointEcoute, 0.4f), Vers(kTetiere, kPic, 0.4f)},
      // From the leech: the foot is crossed, the point goes to the same fraction of the head.
      {TD_RepartiH, Vers(kPointEcoute, kAmure, pied), Vers(kPic, kTetiere, pied)},
      // From the head and from the foot: both sides crossed, the leech is the longer.
      {TD_RepartiG, Vers(kPic, kPointEcoute, 1.0f / 6), Vers(kTetiere, kAmure, 1.0f / 6)},
      {TD_RepartiD, Vers(kPointEcoute, kPic, 1.0f / 6), Vers(kAmure, kTetiere, 1.0f / 6)},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(int(k.type));
    PoseRepartie p(k.type);
    p.Reference();
    auto c = p.Repartie();
    ASSERT_TRUE(c);
    Joint(*c, k.A, k.B);
    EXPECT_EQ(p.z.zone->NbCoutures(), 0);
  }
}

TEST(ScriptRepartie, ReferenceEndsAtTheFirstAndLastCornersTakeTheirNeighboursAcrossTheClosingPoint) {
  PoseRepartie p(TD_RepartiD);
  p.Reference();
  const t_polygone_2d& K = zone_contours_panneaux::get_coins_interne(*p.z.zone, 0);
  ASSERT_EQ(K.Count(), 5);
  // Corners restarted at the tack (clew last), and reversed from the clew (tack last).
  t_polygone_2d depuisAmure, inverse;
  for (int32_t i : {1, 2, 3, 0, 1}) depuisAmure.Ajouter(K.get_element(i));
  for (int32_t i : {0, 3, 2, 1, 0}) inverse.Ajouter(K.get_element(i));
  const t_polygone_2d* coins[] = {&K, &depuisAmure, &inverse};
  for (const t_polygone_2d* C : coins) {
    auto c = zone_coutures::Script_RechercherCoutureRepartie(
        *p.z.zone, p.ref, p.corr, *p.b, 0, zone_contours_panneaux::get_contour_interne(*p.z.zone, 0), *C);
    ASSERT_TRUE(c);
    Joint(*c, Vers(kPointEcoute, kPic, 1.0f / 6), Vers(kAmure, kTetiere, 1.0f / 6));
  }
}

TEST(ScriptRepartie, ASideReducedToOnePointStillClosesTheSeam) {
  PoseRepartie p(TD_RepartiB);
  p.Reference();
  // The head edge collapsed onto the head corner.
  t_polygone_2d C;
  for (const t_vect2& v : {kPointEcoute, kAmure, kTetiere, kTetiere, kPointEcoute}) C.Ajouter(v);
  auto c = zone_coutures::Script_RechercherCoutureRepartie(
      *p.z.zone, p.ref, p.corr, *p.b, 0, zone_contours_panneaux::get_contour_interne(*p.z.zone, 0), C);
  ASSERT_TRUE(c);
  Joint(*c, Vers(kAmure, kPointEcoute, 0.4f), kTetiere);
}

TEST(ScriptRepartie, EdgeDivisionWithOnePieceKeepsTheFixedWidthGuideLine) {
  PoseRepartie p(TD_RepartiD);
  p.b->f_typeSeparationZone = 3;
  p.b->f_nombreDivisionEdge = 1;
  p.Reference();
  auto c = p.Repartie();
  ASSERT_TRUE(c);
  Joint(*c, Vers(kPointEcoute, kPic, 1.0f / 6), Vers(kAmure, kTetiere, 1.0f / 6));
  EXPECT_EQ(p.b->f_liste_Ext_Cout_radiales_div_edge1.Count(), 0);
  EXPECT_EQ(p.b->f_liste_Ext_Cout_radiales_div_edge2.Count(), 0);
}

TEST(ScriptRepartie, EdgeDivisionGuidesEachSeamThroughTheNextPairOfDivisionPoints) {
  PoseRepartie p(TD_RepartiD);
  p.b->f_typeSeparationZone = 3;
  p.b->f_nombreDivisionEdge = 3;
  p.Reference();
  auto c = p.Repartie();
  ASSERT_TRUE(c);
  EXPECT_EQ(p.b->f_liste_Ext_Cout_radiales_div_edge1.Count(), 1);
  EXPECT_EQ(p.b->f_liste_Ext_Cout_radiales_div_edge2.Count(), 1);
  // Through the first division points, a third of the way up the leech and the luff.
  Joint(*c, Vers(kPointEcoute, kPic, 1.0f / 3), Vers(kAmure, kTetiere, 1.0f / 3));
  // The last pair gives the last seam; then nothing is left.
  EXPECT_TRUE(p.Repartie(1));
  EXPECT_FALSE(p.Repartie(2));
}

TEST(ScriptRepartie, CountModeMeasuresATrialSeamAndStopsOnTheLastPanel) {
  PoseRepartie p(TD_RepartiD);
  testsupport::ScriptedDialogs dialogs;
  p.b->f_typeSeparationZone = 2;
  p.b->f_nombrePanneauDansZone = 3;
  p.Reference();
  auto c = p.Repartie();
  ASSERT_TRUE(c);
  EXPECT_EQ(p.z.zone->NbCoutures(), 0);  // the trial seam was removed
  // About a third of the 12 m zone from the foot.
  const float y = (Script_ExtremiteCouture(*c, 0)[1] + Script_ExtremiteCouture(*c, 1)[1]) / 2;
  EXPECT_NEAR(y - kAmure[1], 4.0f, 0.5f);
  EXPECT_TRUE(dialogs.texts().empty());
  EXPECT_FALSE(p.Repartie(2));
  EXPECT_FALSE(p.Repartie(4));
}

TEST(ScriptRepartie, FailedWidthsAreReportedWithTheirCodes) {
  PoseRepartie p(TD_RepartiD);
  p.b->f_typeSeparationZone = 2;
  p.b->f_nombrePanneauDansZone = 3;
  p.Reference();
  // A webbing seam leaves the panels nothing to flatten.
  p.z.zone->ajouter_couture(p.z.Couture(0.5f, H_Sangle));
  testsupport::ScriptedDialogs dialogs;
  auto c = zone_coutures::Script_RechercherCoutureRepartie(*p.z.zone, p.ref, p.corr, *p.b, 0, p.z.R(),
                                                           *p.z.zone->contour()->Get_coins_projete());
  EXPECT_TRUE(c);
  EXPECT_EQ(p.z.zone->NbCoutures(), 1);
  const std::string zone =
      p.z.zone->f_identificateurZone + " / " + zone_identification::identificateurZoneGlobal(*p.z.zone);
  std::vector<std::string> codes;
  for (const std::string& t : dialogs.texts())
    if (t.rfind("Panel calc. error. (", 0) == 0) codes.push_back(t);
  EXPECT_EQ(codes, (std::vector<std::string>{"Panel calc. error. (-4.SRCR) - " + zone,
                                             "Panel calc. error. (-9.SRCR) - " + zone}));
}

TEST(ScriptRepartie, MissingReferenceCornersOrCrossingsGiveNoSeam) {
  PoseRepartie vide(TD_RepartiB);
  EXPECT_FALSE(vide.Repartie());
  PoseRepartie loin(TD_RepartiB);
  loin.b->f_largeurPanneau = 100;
  loin.Reference();
  EXPECT_FALSE(loin.Repartie());
  PoseRepartie p(TD_RepartiB);
  p.Reference();
  t_polygone_2d segment;
  segment.Ajouter({0, 0});
  segment.Ajouter({1, 0});
  EXPECT_FALSE(zone_coutures::Script_RechercherCoutureRepartie(
      *p.z.zone, p.ref, p.corr, *p.b, 0, zone_contours_panneaux::get_contour_interne(*p.z.zone, 0), segment));
  EXPECT_FALSE(zone_coutures::Script_RechercherCoutureRepartie(*p.z.zone, p.ref, p.corr, *p.b, 0, segment, segment));
  t_polygone_2d confondus;
  for (int32_t i = 0; i < 5; ++i) confondus.Ajouter(kAmure);
  EXPECT_FALSE(zone_coutures::Script_RechercherCoutureRepartie(
      *p.z.zone, p.ref, p.corr, *p.b, 0, zone_contours_panneaux::get_contour_interne(*p.z.zone, 0),
      confondus));
}

}  // namespace script_repartie_test
