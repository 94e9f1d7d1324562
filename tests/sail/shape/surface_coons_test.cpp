// The Coons mould: parameter maps, patch evaluation, patch building and meshing, the
// outline and the luff queries, copies and projection.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/unit_natural_spline_3d.h"
#include "platform/exceptions.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_coons.h"
#include "sail/shape/surface_definition.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "coons_fixture.h"
#include "support/moule_fixtures.h"
#include "support/sail_fixtures.h"

namespace surface_coons_test {

using namespace testsupport;
using dbl::norm;
using dbl::of;
using coons_fixture::expectNear3;
using coons_fixture::spline;

// Slack for comparing a surface point with the boundary curve point it should fall on; both are
// held in floats, so exact equality is not to be expected.
constexpr float kTolBord = 1e-5f;

// Four boundary curves meeting at the corners of a warped quad.
struct Bords {
  // The curves are owned here and patches receive raw pointers to them, so a Bords has to stay
  // alive as long as a patch built on it is evaluated.
  std::unique_ptr<T_NaturalSpline3d> gauche, droite, bas, haut;
};

// The left curve runs faster in its lower half when `desequilibre` is set.
Bords bordsGauchis(bool desequilibre) {
  // A and B end the left curve, C and D the right one; the bottom joins A to C and the top B to D.
  // The four curves reuse these same values, so they meet exactly at the corners, without which a
  // patch could not pass through all four.
  const t_vect3 A{0, 0, 0}, B{0, 2, 0.3f}, C{1.5f, 0, 0.1f}, D{1.4f, 2.1f, 0.5f};
  Bords b;
  // The middle point at y = 1.2 out of 2 gives the lower half roughly 60% of the length. That is
  // enough to bend the parameter map while leaving the share under the 0.75 limit that mode 1
  // needs.
  b.gauche = desequilibre ? spline({A, {0.05f, 1.2f, 0.2f}, B}) : spline({A, {0.1f, 1, 0.25f}, B});
  b.droite = spline({C, {1.6f, 1, 0.4f}, D});
  b.bas = spline({A, {0.75f, -0.1f, 0.2f}, C});
  b.haut = spline({B, {0.7f, 2.2f, 0.6f}, D});
  return b;
}

// Builds a patch over the whole of its four curves. The bounds go in pairs: the first two pairs
// are the t ranges of the horizontal curves, the third is the s range on the left curve and the
// fourth the s range on the right curve. The coefficients the tests read are those left after both
// calls.
std::unique_ptr<t_patch_coons> patchSur(Bords& b, int32_t mode) {
  auto P = std::make_unique<t_patch_coons>(0, mode);
  P->setCourbes(b.gauche.get(), b.droite.get(), b.bas.get(), b.haut.get());
  P->setBorne(0, 1, 0, 1, 0, 1, 0, 1);
  return P;
}

// Without induced profiles the flat sail has a single row of six patches, which lets tests index
// patches by column alone; with them, the same design has eleven rows.
SailDesign plat() {
  SailDesign d = FlatSailDesign();
  d.ajouteProfilesInduits = false;
  return d;
}

// The cast is unchecked, so it holds only for a sail whose mould is a Coons surface. The reference
// points into the sail and must not outlive it.
t_surface_coons& moule(t_VoileSk& v) { return static_cast<t_surface_coons&>(*v.surfaceMoule()); }

// ---- Parameter maps

TEST(CoonsParameterMaps, StraightSidesAndDefaults) {
  // Two-point splines are uniform: r = 0.5.
  auto droit = spline({{0, 0, 0}, {0, 2, 0}});
  struct Cas {
    int32_t mode;
    double A, B;
  };
  // With r = 0.5, mode 1 has B = 4r - 1 = 1 and A = 1 - B = 0, so A·m² + B·m = s reduces to m = s.
  // Modes 3 and -1 hold the pair the other way round, and the loop below shows that it also gives
  // a linear map.
  for (const Cas c : {Cas{1, 0, 1}, Cas{2, 0, 1}, Cas{3, 1, 0}, Cas{-1, 1, 0}}) {
    SCOPED_TRACE(c.mode);
    t_patch_coons P(0, c.mode);
    P.setCourbes(droit.get(), droit.get(), nullptr, nullptr);
    // The left side covers s from 0.2 to 0.7 and the right side the whole curve. The left range
    // becomes a start of 0.2 and a length of 0.5 in CalcSModif, so s = 0.3 must give 0.2 + 0.15 =
    // 0.35.
    P.setBorne(0, 1, 0, 1, 0.2f, 0.7f, 0, 1);
    EXPECT_NEAR(P.f_puissanceSGauche, c.A, 1e-6);
    EXPECT_NEAR(P.f_puissanceSGauche2, c.B, 1e-6);
    for (double s : {0.0, 0.3, 1.0})
      EXPECT_NEAR(P.CalcSModif(s, 0.2f, 0.5f, P.f_puissanceSGauche, P.f_puissanceSGauche2, 0), 0.2 + 0.5 * s, 1e-6);
  }
  // Missing curve, or a range under 1e-12: the defaults stay.
  t_patch_coons Q(0, 1);
  Q.setCourbes(nullptr, droit.get(), nullptr, nullptr);
  // The two sides reach the defaults for different reasons: the left has no curve, the right has
  // one but its range 0.5 to 0.5 is empty, which would leave no arc length to divide by.
  Q.setBorne(0, 1, 0, 1, 0, 1, 0.5f, 0.5f);
  EXPECT_EQ(Q.f_puissanceSGauche, 0);
  EXPECT_EQ(Q.f_puissanceSGauche2, 1);
  EXPECT_EQ(Q.f_puissanceSDroite, 0);
  EXPECT_EQ(Q.f_puissanceSDroite2, 1);
  // Mode 5 starts from the other default pair, 1 and 0. No bounds are set here, so these values do
  // not depend on a setBorne call.
  t_patch_coons R(0, 5);
  R.setCourbes(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(R.f_puissanceSGauche, 1);
  EXPECT_EQ(R.f_puissanceSGauche2, 0);
  // The last two arguments are a start and a length, not two ends: 0.25 + 0.5 × 0.5 = 0.5, where
  // an end of 0.5 would have given 0.375.
  EXPECT_FLOAT_EQ(t_patch_coons::CalcTModif(0.5, 0.25f, 0.5f), 0.5f);
}

TEST(CoonsParameterMaps, QuadraticModeTakesTheNegativeRootAboveHalf) {
  // The lower half of the left curve is longer: r > 0.5, B > 1, A < 0.
  auto c = spline({{0, 0, 0}, {0, 3, 0}, {0, 4, 0}});
  t_patch_coons P(0, 1);
  P.setCourbes(c.get(), nullptr, nullptr, nullptr);
  P.setBorne(0, 1, 0, 1, 0, 1, 0, 1);
  const double A = P.f_puissanceSGauche, B = P.f_puissanceSGauche2;
  // The closed form checked below divides by A = 1 - B, so B has to differ clearly from 1 before
  // the loop starts.
  ASSERT_GT(B, 1.00000001);
  EXPECT_NEAR(A + B, 1, 1e-9);
  for (double s : {0.0, 0.25, 0.5, 0.9, 1.0}) {
    // For illustration, r = 0.75 would give B = 2 and A = -1. For s = 0.25 the equation -m² + 2m =
    // 0.25 then has the roots 0.134 and 1.866, and only the one with the negative square root lies
    // in the unit range.
    const double m = P.CalcSModif(s, 0, 1, A, B, 0);
    EXPECT_NEAR(A * m * m + B * m, s, 1e-6);
    EXPECT_GE(m, -1e-6);
    EXPECT_LE(m, 1 + 1e-6);
    EXPECT_NEAR(m, -std::sqrt(B * B / (4 * A * A) + s / A) - B / (2 * A), 1e-6);
  }
  // Equal steps of s give nearer equal arc lengths than the raw parameter.
  const double y25 = c->Point_a(P.CalcSModif(0.25, 0, 1, A, B, 0))[1];
  EXPECT_LT(std::fabs(y25 - 1.0), std::fabs(c->Point_a(0.25f)[1] - 1.0));
}

TEST(CoonsParameterMaps, PowerModeExponentFromTheArcLengthShare) {
  auto droit = spline({{0, 0, 0}, {1, 1, 1}});
  t_patch_coons P(0, 7);
  P.setCourbes(droit.get(), nullptr, nullptr, nullptr);
  P.setBorne(0, 1, 0, 1, 0, 1, 0, 1);
  // Half the length of a straight curve lies in its first half, so the exponent that carries 0.5
  // to 0.5 is 1.
  EXPECT_NEAR(P.f_puissanceSGauche, 1, 1e-6);
  // With a zero second coefficient the map is a power of s: 0.5 squared is 0.25. The pair 1 and 0
  // is therefore the identity.
  EXPECT_FLOAT_EQ(P.CalcSModif(0.5, 0, 1, 2.0, 0, 0), 0.25f);
}

// ---- Patch evaluation

// The points of an outline edge: n × factor rounded halves to even, never below 0 nor
// above the bound, whatever the factor (a factor set in memory is not checked by a reader).
TEST(CoonsOutline, EdgePointCountsAreBounded) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct CasPoints {
    int32_t n;
    float facteur;
    int32_t points;
  };
  // 149 × 100 = 14900 must come through uncut, while 149 × 1e30 does not even fit an int32_t, so
  // the bound has to act before the conversion to an integer. NaN fails every ordering comparison,
  // hence its own case, which must end at 0.
  const CasPoints cas[] = {
      {149, 1.0f, 149},     {149, 2.0f, 298},     {149, 0.5f, 74} /* 74.5 to the even 74 */,
      {149, 100.0f, 14900}, {149, -1.0f, 0},      {149, 0.0f, 0},
      {149, 1e6f, kNbPointsBordContourMax},       {149, -1e6f, 0},
      {149, nan, 0},        {149, inf, kNbPointsBordContourMax},        {149, -inf, 0},
      {149, 1e30f, kNbPointsBordContourMax},
  };
  for (const CasPoints& c : cas)
    EXPECT_EQ(NbPointsBordContour(c.n, c.facteur), c.points) << c.n << " x " << c.facteur;
}

// Walks the four edges of the patch at five parameters and compares them with the curves. Mode 1
// appears with both curve shapes because its map is the one with a limited range of validity.
TEST(CoonsPatch, ReproducesItsFourBoundaryCurves) {
  struct Cas {
    int32_t mode;
    bool desequilibre;
  };
  for (const Cas c : {Cas{-1, true}, Cas{2, true}, Cas{4, true}, Cas{1, false}, Cas{1, true}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " unbalanced " << c.desequilibre);
    Bords b = bordsGauchis(c.desequilibre);
    auto P = patchSur(b, c.mode);
    if (c.mode == 1) {
      // r = (B + 1) / 4 must lie in [0.25, 0.75] for the map to reach both ends.
      const double r = (P->f_puissanceSGauche2 + 1) / 4;
      // Beyond 0.75, B exceeds 2 and the peak of A·m² + B·m, at m = -B / (2A), falls before 1;
      // below 0.25 its lowest point falls after 0. In both cases the map would turn back inside
      // the unit range and the edge comparison would no longer hold.
      ASSERT_GE(r, 0.25);
      ASSERT_LE(r, 0.75);
    }
    for (double u : {0.0, 0.2, 0.5, 0.77, 1.0}) {
      // s = 0 is the bottom curve and s = 1 the top one. Both are followed with t unchanged, since
      // the range 0 to 1 makes CalcTModif return its argument.
      expectNear3(P->Surface(0, u), b.bas->Point_a(t_patch_coons::CalcTModif(u, 0, 1)), kTolBord);
      expectNear3(P->Surface(1, u), b.haut->Point_a(float(u)), kTolBord);
      // The sides, unlike the top and bottom, are followed through the s map, and the left and
      // right curves have their own coefficients. Comparing with the raw u would fail wherever a
      // side is unbalanced.
      const float sG = P->CalcSModif(u, 0, 1, P->f_puissanceSGauche, P->f_puissanceSGauche2, 0);
      const float sD = P->CalcSModif(u, 0, 1, P->f_puissanceSDroite, P->f_puissanceSDroite2, 0);
      expectNear3(P->Surface(u, 0), b.gauche->Point_a(sG), kTolBord);
      expectNear3(P->Surface(u, 1), b.droite->Point_a(sD), kTolBord);
    }
    // Whole-curve t: on a full-range patch it is the same surface.
    expectNear3(P->surfaceSansChangement_t_de_Repere(0.4, 0.3), P->Surface(0.4, 0.3), kTolBord);
  }
}

TEST(CoonsPatch, NormalPointsUpWhateverTheOrientationAndCornersOutline) {
  Bords b = bordsGauchis(false);
  auto P = patchSur(b, 1);
  // Left and right swapped, t reversed: the same surface, Q(s, t) = P(s, 1 - t), whose raw
  // normal is turned over.
  auto Q = std::make_unique<t_patch_coons>(0, 1);
  // Swapping the side curves alone would break the corners, because the bottom and top curves
  // still run from left to right. The bounds 1 to 0 in t reverse them as well, so the corners
  // match again.
  Q->setCourbes(b.droite.get(), b.gauche.get(), b.bas.get(), b.haut.get());
  Q->setBorne(1, 0, 1, 0, 0, 1, 0, 1);
  for (float s : {0.1f, 0.6f})
    for (float t : {0.2f, 0.8f}) {
      const t_vect3 n = P->calculNormale(s, 1 - t), m = Q->calculNormale(s, t);
      expectNear3(Q->Surface(s, t), P->Surface(s, 1 - t), kTolBord);
      // Swapping the sides reverses the direction of t and with it the cross product of the two
      // tangents. Requiring z to be at least 0 on both patches shows that calculNormale picks the
      // upward side itself.
      EXPECT_GE(n[2], 0);
      EXPECT_GE(m[2], 0);
      EXPECT_NEAR(norm(of(n)), 1, 1e-5);
      // Finite differences on either side of the point: close, not equal.
      expectNear3(n, m, 2e-2f);
    }
  // The outline is a closed loop: the corners sit at the even positions and the first one is
  // repeated at position 8, which makes nine points.
  const t_polygone_3d& coins = *P->CoinsContour();
  ASSERT_EQ(coins.Count(), 9);
  expectNear3(coins.get_element(0), P->x00, 0);
  expectNear3(coins.get_element(2), P->x01, 0);
  expectNear3(coins.get_element(4), P->x11, 0);
  expectNear3(coins.get_element(6), P->x10, 0);
  expectNear3(coins.get_element(8), P->x00, 0);
  // The point between two corners is the middle of the straight chord from (0, 0, 0) to (0, 2,
  // 0.3), not a point of the left curve, whose own middle is at (0.1, 1, 0.25).
  expectNear3(coins.get_element(1), {0, 1, 0.15f}, 1e-6f);
}

TEST(CoonsPatch, NearestParameterStaysInTheUnitRange) {
  auto c = spline({{0, 0, 0}, {1, 0.2f, 0}, {2, 0, 0}});
  struct Cas {
    t_vect3 point;
    float attendu;
    float tol;
  };
  // A point before the start must give exactly 0, and one past the end must come within 1e-4 of 1.
  // The point five units above the curve is nearly as far from a long stretch of it, so its result
  // is accepted from 0.2 to 0.8.
  for (const Cas k : {Cas{{-1, -1, 0}, 0, 0}, Cas{{0, 0, 0}, 0, 0}, Cas{{3, 0, 0}, 1, 1e-4f},
                      Cas{{1, 0.5f, 0}, 0.5f, 1e-3f}, Cas{{1.5f, 5, 0}, 0.5f, 0.3f}}) {
    const float u = t_surface_coons::ParametreLePlusProche(*c, k.point);
    EXPECT_GE(u, 0);
    EXPECT_LE(u, 1);
    EXPECT_NEAR(u, k.attendu, k.tol);
  }
}

// ---- The mould of a sail

TEST(CoonsMould, FlatSailMeshIsFlatAndSearchable) {
  auto v = VoileAvecMoule(plat());
  t_surface_coons& S = moule(*v);
  // The patch list, the row and column counts and the corner points read below are the results of
  // this call.
  S.CalculerSurface();
  // Foot and head across, luff, five inner curves and leech along.
  EXPECT_EQ(S.NbPatchs(), 6);
  // Seven curves along the sail bound six columns, and the two across it bound one row. The patch
  // list is stored row by row, so here the index is the column.
  EXPECT_EQ(S.f_nbPatchHorizontaux, 6);
  EXPECT_EQ(S.f_nbPatchVerticaux, 1);
  expectNear3(S.f_AmMoule, kDefautAmure, 1e-5f);
  expectNear3(S.f_EcMoule, kDefautEcoute, 1e-5f);
  expectNear3(S.f_DrMoule, kDefautDrisse, 1e-5f);
  expectNear3(S.f_CoMoule, kDefautCorne, 1e-5f);
  for (const auto& P : S.f_patch_liste) {
    EXPECT_EQ(P->f_tailleMaillageForS, 17);  // foot and head margins
    for (const t_vect3& x : P->f_vertex) EXPECT_NEAR(x[2], 0, 1e-5);
  }
  // Every interior point projects onto z = 0.
  for (float x : {-4.9f, -3.0f, -1.0f})
    for (float y : {0.5f, 3.0f, 6.0f, 9.0f}) {
      // Leaves out points beyond the slanting luff. At y = 6 the limit is -2.25 - 0.1 = -2.35, so
      // x = -1 is skipped while -3 and -4.9 are kept.
      if (x > -5 + (0.5f * y / 12) && x > -(4.5f * y / 12) - 0.1f) continue;
      bool out = true, surMoule = false;
      // The start is 3 above the mould and the direction points further up, so a hit shows that
      // the line is searched on both sides of its start. The flag is preset to true so that a call
      // leaving it alone would fail.
      const t_vect3 X = S.Point_SurfaceLePlusProche({x, y, 3}, {0, 0, 1}, out, surMoule, 1e6f, false);
      EXPECT_FALSE(out) << x << " " << y;
      EXPECT_NEAR(X[2], 0, 1e-5);
      EXPECT_NEAR(X[0], x, 1e-4);
    }
}

TEST(CoonsMould, MarginsOfTheFlatSail) {
  auto v = VoileAvecMoule(plat());
  t_surface_coons& S = moule(*v);
  S.CalculerSurface();
  const auto& def = *S.GetDefinitionCoons();
  const float cordeBordure = 5;  // tack (0, 0) to clew (-5, 0)
  for (int32_t k = 0; k < S.NbPatchs(); ++k) {
    const t_patch_coons& P = *S.GetPatchCoons(k);
    EXPECT_TRUE(P.f_infoRecouvrementBas.appliquer_recouvrement);
    // The foot chord is 5, so the margin is 0.05 × 5 = 0.25. With a single row, each patch touches
    // both the foot and the head and has both margins.
    EXPECT_NEAR(P.f_infoRecouvrementBas.valeur_recouvrement, 0.05f * cordeBordure, 1e-5);
    // Head chord 0.5: min(0.5, 0.05) against the definition's half head chord.
    EXPECT_NEAR(P.f_infoRecouvrementHaut.valeur_recouvrement, std::max(0.05f, def.f_ValeurRecouvrementTetiere), 1e-6);
    // Side margins belong to the outer columns: the luff in column 0 and the leech in column 5.
    // Inner sides are shared with a neighbour and have none.
    EXPECT_EQ(P.f_infoRecouvrementGauche.appliquer_recouvrement, k == 0);
    EXPECT_EQ(P.f_infoRecouvrementDroite.appliquer_recouvrement, k == 5);
  }
  const t_patch_coons& P0 = *S.GetPatchCoons(0);
  // Distance of the patch's middle from mid-luff, scaled to run from 0 in the middle to 1 at
  // either end. A patch covering 0 to 0.1 has its middle at 0.05 and gets 0.9, hence 0.075 + 0.25
  // = 0.325 of the variable part.
  const double v0 = std::fabs((0.5 - (P0.f_sDebutGauche + P0.f_sFinGauche) / 2.0) / 0.5);
  EXPECT_NEAR(P0.f_infoRecouvrementGauche.valeur_recouvrement,
              ((1 - 0.25) * (1 - v0) + 0.25) * def.f_ValeurRecouvrementGuindantVariable +
                  def.f_ValeurRecouvrementGuindantFixe,
              1e-6);
  // One row spanning the whole luff: v = 0, the widest margin.
  EXPECT_NEAR(v0, 0, 1e-3);

  // With induced sections every first-column patch has its own v: widest at mid-height, a
  // quarter of the variable part (plus the fixed part) toward the foot and the head.
  auto rangees = VoileAvecMoule(FlatSailDesign());
  t_surface_coons& R = moule(*rangees);
  R.CalculerSurface();
  const auto& defR = *R.GetDefinitionCoons();
  const int32_t H = R.f_nbPatchHorizontaux;
  ASSERT_EQ(R.f_nbPatchVerticaux, 11);
  float plusLarge = 0, plusEtroite = 1e9f;
  // Stepping by the column count visits the first patch of each row, where the luff margin is.
  for (int32_t k = 0; k < R.NbPatchs(); k += H) {
    const t_patch_coons& P = *R.GetPatchCoons(k);
    const double vk = std::fabs((0.5 - (P.f_sDebutGauche + P.f_sFinGauche) / 2.0) / 0.5);
    const float marge = P.f_infoRecouvrementGauche.valeur_recouvrement;
    EXPECT_NEAR(marge, ((1 - 0.25) * (1 - vk) + 0.25) * defR.f_ValeurRecouvrementGuindantVariable +
                           defR.f_ValeurRecouvrementGuindantFixe, 1e-6);
    plusLarge = std::max(plusLarge, marge);
    plusEtroite = std::min(plusEtroite, marge);
  }
  // Row 5 is the sixth of eleven and so the middle one; it must be the widest of all, not merely
  // wider than the foot row.
  EXPECT_GT(R.GetPatchCoons(5 * H)->f_infoRecouvrementGauche.valeur_recouvrement,
            R.GetPatchCoons(0)->f_infoRecouvrementGauche.valeur_recouvrement);
  EXPECT_EQ(plusLarge, R.GetPatchCoons(5 * H)->f_infoRecouvrementGauche.valeur_recouvrement);
  EXPECT_LT(plusEtroite, 0.5f * plusLarge);

  // A foot ratio larger than 0.05 takes over; a smaller one does not.
  for (const float ratio : {0.2f, 0.01f}) {
    SailDesign d = plat();
    d.recouvrementBordure = ratio;
    auto w = VoileAvecMoule(d);
    moule(*w).CalculerSurface();
    // A ratio of 0.2 gives 0.2 × 5 = 1, while 0.01 is below the floor and leaves 0.05 × 5 = 0.25.
    EXPECT_NEAR(moule(*w).GetPatchCoons(0)->f_infoRecouvrementBas.valeur_recouvrement,
                std::max(ratio, 0.05f) * cordeBordure, 1e-5);
  }
  // A head pennant adds to the head's own value.
  SailDesign d = plat();
  d.headPennantLength = 0.5f;
  auto w = VoileAvecMoule(d);
  moule(*w).CalculerSurface();
  // 0.05 from the head itself plus the 0.5 pennant.
  EXPECT_NEAR(moule(*w).GetPatchCoons(0)->f_infoRecouvrementHaut.valeur_recouvrement, 0.55f, 1e-5);
}

TEST(CoonsMould, RowsAreStitchedAndALineAcrossThemHitsTheMould) {
  auto v = VoileAvecMoule(CamberedSailDesign());
  t_surface_coons& S = moule(*v);
  S.CalculerSurface();
  const int32_t H = S.f_nbPatchHorizontaux, R = S.f_nbPatchVerticaux;
  ASSERT_GE(R, 2);
  for (int32_t i = 1; i < R; ++i) {
    t_patch& bas = *S.GetPatch((i - 1) * H);
    t_patch& haut = *S.GetPatch(i * H);
    // Vertices are stored row by row along s, so (rows - 1) × columns is the start of the last
    // row. The tolerance is 0 because the seam must share identical coordinates; the smallest
    // difference would open a crack between two rows.
    expectNear3(bas.f_vertex[size_t((bas.f_tailleMaillageForS - 1) * bas.f_tailleMaillageForT)], haut.f_vertex[0], 0);
    t_patch& bas2 = *S.GetPatch(i * H - 1);
    t_patch& haut2 = *S.GetPatch(i * H + H - 1);
    expectNear3(bas2.f_vertex.back(), haut2.f_vertex[size_t(haut2.f_tailleMaillageForT - 1)], 0);
  }
  // Head row: each patch's first top vertex is its left neighbour's last one.
  for (int32_t j = 1; j < H; ++j) {
    t_patch& P = *S.GetPatch((R - 1) * H + j);
    t_patch& N = *S.GetPatch((R - 1) * H + j - 1);
    // A side margin adds a column of vertices outside the sail, so the sail's own edge is then one
    // column further in. These offsets step over that column on either side.
    const int32_t g = P.f_infoRecouvrementGauche.appliquer_recouvrement ? 1 : 0;
    const int32_t d = N.f_infoRecouvrementDroite.appliquer_recouvrement ? 1 : 0;
    expectNear3(P.f_vertex[size_t((P.f_tailleMaillageForS - 1) * P.f_tailleMaillageForT + g)],
                N.f_vertex[size_t((N.f_tailleMaillageForS - 1) * N.f_tailleMaillageForT + N.f_tailleMaillageForT - 1 - d)],
                0);
  }
  // A line through a point of the row seam, along the local normal.
  t_patch_coons& P = *S.GetPatchCoons(H + 2);
  // s = 0 is the lower edge of a patch in the second row, so the line passes right through the
  // seam, where a search that tests patches one by one could slip between them.
  const t_vect3 X = P.Surface(0, 0.5), n = P.calculNormale(0, 0.5f);
  bool out = true, surMoule = false;
  // Starting 0.3 off the surface keeps the start from being the answer already.
  const t_vect3 depart = dbl::single(of(X) + 0.3 * of(n));
  const t_vect3 Y = S.Point_SurfaceLePlusProche(depart, n, out, surMoule, 1e6f, false);
  EXPECT_FALSE(out);
  EXPECT_TRUE(surMoule);
  expectNear3(Y, X, 2e-2f);
}

TEST(CoonsMould, LinesAcrossTheRowBoundariesOfTheFlatSailHitIt) {
  auto v = VoileAvecMoule(FlatSailDesign());
  t_surface_coons& S = moule(*v);
  S.CalculerSurface();
  const int32_t H = S.f_nbPatchHorizontaux;
  for (int32_t i = 1; i < S.f_nbPatchVerticaux; ++i) {
    SCOPED_TRACE(i);
    for (int32_t j = 0; j < H; ++j) {
      // A point on the lower edge belongs to two rows at once. Repeating this for each inner row
      // and each column checks that no seam lets a vertical line through.
      const t_vect3 X = S.GetPatchCoons(i * H + j)->Surface(0, 0.5);
      bool out = true, surMoule = false;
      const t_vect3 Y = S.Point_SurfaceLePlusProche({X[0], X[1], 2}, {0, 0, -1}, out, surMoule, 1e6f, false);
      EXPECT_FALSE(out);
      EXPECT_TRUE(surMoule);
      expectNear3(Y, {X[0], X[1], 0}, 1e-5f);
    }
  }
  // Local points and normals by patch; none for a patch that does not exist.
  expectNear3(S.Coord3D(H + 1, 0.5f, 0.5f), S.GetPatchCoons(H + 1)->Surface(0.5, 0.5), 0);
  expectNear3(S.calculNormale(H + 1, 0.5f, 0.5f), {0, 0, 1}, 1e-5f);
  // The patch count is the first index past the end and -1 the first before the start; both must
  // give the not-found point rather than read outside the list.
  expectNear3(S.Coord3D(S.NbPatchs(), 0.5f, 0.5f), kNonTrouve, 0);
  expectNear3(S.calculNormale(-1, 0.5f, 0.5f), kNonTrouve, 0);
}

TEST(CoonsMould, SlotsOfOtherKindsRaiseTheAbstractError) {
  auto v = VoileAvecMoule(plat());
  t_surface_coons& S = moule(*v);
  // A bare surface is enough as a target, since copie must raise before it touches anything.
  // Copying is done with transfererFrom instead.
  t_surface_coons autre;
  EXPECT_THROW(autre.copie(S), EAbstractError);
  t_bicubicSurfPoint p;
  EXPECT_THROW(S.intersectionSurfaceDroite({0, 0, 0}, {0, 0, 1}, p), EAbstractError);
  bool out = false;
  EXPECT_THROW(S.cote_z(0, 0, out), EAbstractError);
}

TEST(CoonsMould, OneHorizontalProfileBuildsNoPatch) {
  t_definition_surface_coons def;
  // The curves stay owned by the unique_ptr objects of the test and the definition is handed raw
  // pointers, so it must not free them.
  auto h = spline({{0, 0, 0}, {-5, 0, 0}});
  auto v1 = spline({{0, 0, 0}, {0, 10, 0}});
  auto v2 = spline({{-5, 0, 0}, {-5, 10, 0}});
  def.Ajouter_element_horiz(h.get(), false);
  def.Ajouter_element_vert(v1.get(), false);
  def.Ajouter_element_vert(v2.get(), false);
  def.f_precisionContour3d = 150;
  t_surface_coons S;
  S.SetDefinition_surface(&def);
  S.CalculerSurface();
  // A row needs two horizontal curves to lie between. With one there is nothing to build, and the
  // queries below must cope with an empty patch list.
  EXPECT_EQ(S.NbPatchs(), 0);
  // Both flags start at the opposite of what a miss should report, and the checks cover the one
  // that tells the caller the point is outside.
  bool out = false, surMoule = true;
  expectNear3(S.Point_SurfaceLePlusProche({-1, 1, 1}, {0, 0, 1}, out, surMoule, 1e6f, true), kNonTrouve, 0);
  EXPECT_TRUE(out);
  float s = 0;
  int32_t id = 0;
  expectNear3(S.Surf_Pt_Guindant_a(0.5f, s, id), kNonTrouve, 0);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(S.GetContour3D()->Count(), 0);
  EXPECT_EQ(S.GetIndices_coins()->Count(), 0);
  expectNear3(S.Coord3D(0, 0.5f, 0.5f), kNonTrouve, 0);
  t_bicubicSurfPoint p;
  // Index 0 looks valid but no patch exists, so the walk along the row has to check it against the
  // list.
  p.indice = 0;
  expectNear3(S.pointADistanceSurHorizontale(p, 1), kNonTrouve, 0);
  // No definition at all.
  t_surface_coons vide;
  vide.CalculerSurface();
  EXPECT_EQ(vide.NbPatchs(), 0);
  EXPECT_EQ(vide.intersectionContourPlan({1, 0, 0}, {0, 1, 0}, {0, 0, 0}), nullptr);
}

TEST(CoonsMould, CurvesGivingNaNNeverCrash) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  t_definition_surface_coons def;
  auto h1 = spline({{0, 0, 0}, {-5, 0, 0}});
  // The NaN values sit at the far end of the second horizontal and the second vertical curve, so
  // the corner they share and any intersection sought there are undefined, while the other two
  // curves remain sound.
  auto h2 = spline({{0, 10, 0}, {nan, 10, 0}});
  auto v1 = spline({{0, 0, 0}, {0, 10, 0}});
  auto v2 = spline({{-5, 0, 0}, {nan, nan, 0}});
  def.Ajouter_element_horiz(h1.get(), false);
  def.Ajouter_element_horiz(h2.get(), false);
  def.Ajouter_element_vert(v1.get(), false);
  def.Ajouter_element_vert(v2.get(), false);
  def.f_precisionContour3d = 20;
  t_surface_coons S;
  S.SetDefinition_surface(&def);
  S.CalculerSurface();
  EXPECT_EQ(S.NbPatchs(), 1);
  const t_patch_coons& P = *S.GetPatchCoons(0);
  // Comparisons with NaN are false, so these two checks also prove that the bounds are numbers and
  // not merely within range.
  EXPECT_GE(P.f_sDebutDroite, 0);
  EXPECT_LE(P.f_sFinDroite, 1);
  bool out = false, surMoule = true;
  // The returned points are left unchecked here and below: with undefined corners no value is
  // right, and the test only requires that the calls come back.
  S.Point_SurfaceLePlusProche({-1, 1, 1}, {0, 0, 1}, out, surMoule, 1e6f, true);
  (void)S.GetContour3D();
  float s = 0;
  int32_t id = 0;
  S.Surf_Pt_Guindant_a(0.5f, s, id);
  SUCCEED();
}

// ---- Luff queries

TEST(CoonsLuff, PointOfTheLuffAndItsPatch) {
  auto v = VoileAvecMoule(CamberedSailDesign());
  t_surface_coons& S = moule(*v);
  // Parameters outside 0 to 1 must give the not-found point and set both outputs to -1,
  // overwriting the zeros, which would otherwise pass for a valid patch.
  for (float t : {1.2f, -0.1f}) {
    float s = 0;
    int32_t id = 0;
    expectNear3(S.Surf_Pt_Guindant_a(t, s, id), kNonTrouve, 0);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(id, -1);
  }
  float s = 0;
  int32_t id = 0;
  const t_vect3 X = S.Surf_Pt_Guindant_a(0.5f, s, id);
  t_courbe& guindant = *S.GetDefinitionCoons()->get_valeurVert(0);
  // The tolerance is 0 because the point has to come from the luff curve itself, not from the
  // patch that approximates it.
  expectNear3(X, guindant.Point_a(0.5f), 0);
  EXPECT_EQ(s, 0.5f);
  ASSERT_GE(id, 0);
  const int32_t H = S.f_nbPatchHorizontaux;
  EXPECT_EQ(id % H, 0);
  const t_patch_coons& P = *S.GetPatchCoons(id);
  EXPECT_LE(P.f_sDebutGauche, 0.5f);
  // The upper bound has a slack of 0.0001, so a parameter lying on a row boundary still belongs to
  // the lower patch.
  EXPECT_GE(P.f_sFinGauche + 0.0001f, 0.5f);
  // The first first-column patch that holds it.
  for (int32_t k = 0; k < id; k += H) EXPECT_GT(0.5f, S.GetPatchCoons(k)->f_sFinGauche + 0.0001f);
  const t_bicubicSurfPoint b = S.Surf_Pt_Guindant_a(0.5f);
  EXPECT_EQ(b.indice, id);
  EXPECT_EQ(b.t, 0);
}

TEST(CoonsLuff, PointAtADistanceAlongTheRow) {
  auto v = VoileAvecMoule(plat());
  t_surface_coons& S = moule(*v);
  const t_bicubicSurfPoint depart = S.Surf_Pt_Guindant_a(0.5f);
  ASSERT_EQ(depart.indice, 0);
  // On the flat sail the row at mid-height is straight across: distance 2 lands 2 away.
  const t_vect3 X = S.pointADistanceSurHorizontale(depart, 2);
  // The distance is measured in a straight line from the start point, which on this flat row
  // equals the length along it.
  EXPECT_NEAR(norm(of(X) - of(depart.coord)), 2, 2e-3);
  EXPECT_NEAR(X[2], 0, 1e-5);
  // Beyond the leech end: the last patch of the row, bisected to its far edge.
  const t_vect3 Y = S.pointADistanceSurHorizontale(depart, 100);
  // 100 is far more than the 5 of the foot chord, so the walk runs out of patches. The result must
  // then be the far edge t = 1 of the last one, at the same height.
  expectNear3(Y, S.GetPatchCoons(5)->Surface(0.5, 1), 1e-3f);
  // Perpendicular to the luff: the straight distance grows by 1 / sin.
  const t_vect3 Z = S.point_aCondition_perpGu(depart, 1);
  // Direction of the luff from a small backward step of 0.001. The cross product of its unit
  // vector with w gives the part of w at right angles to the luff, which is what must equal the
  // requested 1.
  const dbl::V3 u = of(S.GetDefinitionCoons()->get_valeurVert(0)->Point_a(0.5f)) -
                    of(S.GetDefinitionCoons()->get_valeurVert(0)->Point_a(0.499f));
  const dbl::V3 w = of(Z) - of(depart.coord);
  EXPECT_NEAR(norm(dbl::cross(dbl::unit(u), w)), 1, 3e-3);
}

// ---- Outline

TEST(CoonsOutline, CornersAndPointCounts) {
  struct Cas {
    bool pied;
    float facteur;  // every precision factor
  };
  for (const Cas c : {Cas{false, 1}, Cas{false, 0.5f}, Cas{true, 1}}) {
    SCOPED_TRACE(testing::Message() << "foot mode " << c.pied << " factor " << c.facteur);
    SailDesign d = plat();
    d.modeProfilSurBordure = c.pied;
    d.precisionChute = d.precisionGuindant = d.precisionBordure = d.precisionCorne = c.facteur;
    auto v = VoileAvecMoule(d);
    t_surface_coons& S = moule(*v);
    const t_polygone_3d& poly = *S.GetContour3D();
    const t_liste_indice& coins = *S.GetIndices_coins();
    // 149 x 0.5 = 74.5 rounds to 74.
    const int32_t n = c.facteur == 1 ? 149 : 74;
    ASSERT_EQ(coins.Count(), 5);
    ASSERT_EQ(poly.Count(), c.pied ? 4 * n + 1 : 4 * n + 1);
    expectNear3(poly.premier(), poly.dernier(), 1e-5f);
    // Both modes go round the sail in the same direction; foot mode begins at the tack and the
    // other at the clew, one corner later. The fifth entry closes the loop on the first.
    const t_vect3 attendus[5] = {
        c.pied ? kDefautAmure : kDefautEcoute, c.pied ? kDefautEcoute : kDefautCorne,
        c.pied ? kDefautCorne : kDefautDrisse, c.pied ? kDefautDrisse : kDefautAmure,
        c.pied ? kDefautAmure : kDefautEcoute};
    for (int32_t k = 0; k < 5; ++k) expectNear3(poly.get_element(coins.get_valeur(k)), attendus[k], 1e-4f);
    // Each edge adds n points, so for n = 74 the corners are at 0, 74, 148, 222 and 296, and the
    // closing point makes 297 in all.
    EXPECT_EQ(coins.get_valeur(0), 0);
    EXPECT_EQ(coins.get_valeur(1), n);
    EXPECT_EQ(coins.get_valeur(2), 2 * n);
    EXPECT_EQ(coins.get_valeur(3), 3 * n);
    EXPECT_EQ(coins.get_valeur(4), 4 * n);
    // The outline without the luff: foot, leech and head, 149 points each whatever the
    // factors.
    t_polygone_3d sansGuindant;
    S.remplir_Poly3D_avec_contour_sans_guindant(sansGuindant);
    EXPECT_EQ(sansGuindant.Count(), 3 * 149);
    expectNear3(sansGuindant.premier(), kDefautAmure, 1e-4f);
  }
}

// ---- Edge points projected on the mould

TEST(CoonsMould, FootPointsOfASectionBelowTheFootLieOnTheMould) {
  SailDesign d = CamberedSailDesign();
  // The section goes in at the front because it lies below the others, at -0.1. This is what makes
  // ProfileBasEnDessousBordure true and has the foot points projected.
  d.sections.insert(d.sections.begin(), SectionDesign{-0.1f, -0.1f, 0, CurveDesign{1, 0.08f, 0.45f}});
  d.footTwist.Va = 0.05f;
  auto v = VoileAvecMoule(d);
  t_skeleton& sk = *v->skeleton();
  ASSERT_TRUE(sk.ProfileBasEnDessousBordure());
  t_surface_coons& S = moule(*v);
  S.CalculerSurface();
  const t_vect3 direction = dbl::single(dbl::unit(of(sk.contour().bordure().devers().vectdir())));
  for (float t : {0.2f, 0.5f, 0.8f}) {
    SCOPED_TRACE(t);
    const t_vect3 brut = sk.contour().bordure().PointRondEtDevers(t);
    // The point is compared with the raw one from PointRondEtDevers: a cross product of zero with
    // the direction means the shift between them has no sideways part.
    const t_vect3 P = sk.contour().Pt_Bordure_a(t);
    // Moved along the twist direction only.
    EXPECT_NEAR(norm(dbl::cross(of(P) - of(brut), of(direction))), 0, 1e-4);
    // And onto the mould: projecting it again does not move it.
    bool out = true, surMoule = false;
    const t_vect3 Q = S.Point_SurfaceLePlusProche(P, direction, out, surMoule, 1e6f, true);
    EXPECT_FALSE(out);
    expectNear3(Q, P, 1e-4f);
  }
}

// ---- Copies and projection

TEST(CoonsCopy, TransferSharesCurvesAndCopiesPatchesNotTheOutline) {
  auto v = VoileAvecMoule(CamberedSailDesign());
  t_surface_coons& S = moule(*v);
  (void)S.GetContour3D();
  // These settings are given distinctive values so that a copy which kept its own defaults would
  // not match.
  S.f_n = 33;
  S.f_nt = 7;
  S.f_ns = 8;
  S.f_repartitionHorizontale = std::make_unique<t_liste_reels>();
  S.f_repartitionHorizontale->Ajouter(0.25f);
  S.f_repartitionIsOk = true;
  t_surface_coons copie;
  copie.transfererFrom(S);
  ASSERT_EQ(copie.NbPatchs(), S.NbPatchs());
  for (int32_t k = 0; k < S.NbPatchs(); ++k) {
    const t_patch_coons& a = *S.GetPatchCoons(k);
    const t_patch_coons& b = *copie.GetPatchCoons(k);
    EXPECT_NE(&a, &b);
    // The boundary curves are shared by pointer, so the copied patches depend on the curves of the
    // source staying alive.
    EXPECT_EQ(a.f_courbe_gauche, b.f_courbe_gauche);
    EXPECT_EQ(a.f_courbe_haut, b.f_courbe_haut);
    EXPECT_EQ(a.f_sFinDroite, b.f_sFinDroite);
    EXPECT_EQ(a.f_puissanceSGauche, b.f_puissanceSGauche);
    EXPECT_EQ(a.f_vertex.size(), b.f_vertex.size());
  }
  ASSERT_NE(copie.f_indices_coins, nullptr);
  EXPECT_EQ(copie.f_indices_coins->Items(), S.f_indices_coins->Items());
  // Equal contents at a different address: the copy has its own list, and changing one does not
  // alter the other.
  EXPECT_NE(copie.f_indices_coins.get(), S.f_indices_coins.get());
  ASSERT_NE(copie.f_repartitionHorizontale, nullptr);
  EXPECT_EQ(copie.f_repartitionHorizontale->Items(), S.f_repartitionHorizontale->Items());
  EXPECT_TRUE(copie.f_repartitionIsOk);
  EXPECT_EQ(copie.f_n, 33);
  EXPECT_EQ(copie.f_nt, 7);
  EXPECT_EQ(copie.f_ns, 8);
  EXPECT_EQ(copie.f_contour_3D, nullptr);
  EXPECT_FALSE(copie.f_contour3D_is_Ok);
  EXPECT_EQ(copie.Definition_surface(), S.Definition_surface());
}

TEST(CoonsCopy, ProjectingOntoARaisedMeshRaisesTheFlatMould) {
  auto v = VoileAvecMoule(plat());
  t_surface_coons& S = moule(*v);
  S.CalculerSurface();
  // A mesh covering the sail and its margins, 0.1 above it.
  t_elt3d_complexe groupe;
  // Two facets on one diagonal form a 40 × 40 square, far larger than the sail and its margins, so
  // each vertex has something to land on.
  auto m = std::make_unique<t_3dFilaire>();
  m->Allouer_Noeud({-20, -20, 0.1f});
  m->Allouer_Noeud({20, -20, 0.1f});
  m->Allouer_Noeud({20, 20, 0.1f});
  m->Allouer_Noeud({-20, 20, 0.1f});
  m->faireFacette(0, 1, 2, CoulRGB(0, 0, 0), false, false);
  m->faireFacette(0, 2, 3, CoulRGB(0, 0, 0), false, false);
  groupe.ajouter_element(std::move(m));
  t_surface_coons panneaux;
  panneaux.transfererFrom(S);
  panneaux.toutInvalider();
  panneaux.projeterMesh(groupe);
  EXPECT_TRUE(panneaux.f_isSurfaceProjetee);
  ASSERT_EQ(panneaux.NbPatchs(), 6);
  for (const auto& P : panneaux.f_patch_liste) {
    for (const t_vect3& x : P->f_vertex) EXPECT_NEAR(x[2], 0.1, 1e-5);
    // Moving the vertices is not enough: the triangles keep their own centres, which have to
    // follow or they would still describe the old mesh.
    EXPECT_NEAR(P->f_triangles[0].centreGravite[2], 0.1, 1e-5);
  }
  // The source is untouched.
  for (const t_vect3& x : S.GetPatch(0)->f_vertex) EXPECT_NEAR(x[2], 0, 1e-5);
}

}  // namespace surface_coons_test
