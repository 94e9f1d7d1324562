// Genoa geometry, kind 5: the points rebuilt from the tape measures, the luff, the clew
// along the sheet, the invalid-input paths, the gaff conversion, the parameter access
// and the wire figure.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_triangle_repere.h"
#include "placement_fixtures.h"
#include "sail_placement/tri_genois5.h"
#include "support/scripted_dialogs.h"

namespace tri_genois5_test {

using namespace placementtest;

namespace {

constexpr float kTol = 1e-4f;  // lengths
const char* const kMessage = "Genoa(5) geometry calculation error; invalid input.";
// The triangle an element returns when its measures are impossible. The tests compare it exactly.
const t_triangle kSecours{{0, 0, 0}, {0, 20, 0}, {-20, 0, 0}, {-20, 20, 0}};

std::vector<int32_t> rangee(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }
t_vect3 moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// k is a fraction of the way from a to b, not a length: 0 gives a and 1 gives b. To go a given
// length, divide it by the distance first.
t_vect3 vers(const t_vect3& a, const t_vect3& b, float k) {
  return {a[0] + k * (b[0] - a[0]), a[1] + k * (b[1] - a[1]), a[2] + k * (b[2] - a[2])};
}
float scalaire(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
t_vect3 vectoriel(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Distance of P from the line through A and B.
float distanceDroite(const t_vect3& P, const t_vect3& A, const t_vect3& B) {
  // The cross product's length is the area of the parallelogram on AP and AB; dividing by AB
  // leaves the height. A and B must differ.
  const t_vect3 c = vectoriel(moins(P, A), moins(B, A));
  return std::sqrt(scalaire(c, c)) / distance(A, B);
}
// P turned by phi about the vertical through C (right-handed about y).
t_vect3 tournerVerticale(const t_vect3& P, const t_vect3& C, float phi) {
  // Height is unchanged. With phi at 90 degrees, a point at x offset 1 goes to z offset -1.
  const float x = P[0] - C[0], z = P[2] - C[2];
  return {C[0] + x * std::cos(phi) + z * std::sin(phi), P[1],
          C[2] - x * std::sin(phi) + z * std::cos(phi)};
}

class TriGenois5 : public ::testing::Test {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

// ---- The points

TEST_F(TriGenois5, DefaultsPlaceEveryPointAtItsMeasuredDistances) {
  t_tri_genois5 geo;
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(dialogues_.entries().empty());
  const t_ptri_genois5& p = geo.pTriGenois5();
  // The stay-to-chainplates distance is measured in space, so the offset from the centre line,
  // 0.9, and the drop from 0.7 to 0.6 are taken out to get the run along x. The square root of
  // 12.87 is about 3.587, and aft is negative x.
  const float g = std::sqrt(3.7f * 3.7f - 0.9f * 0.9f - 0.1f * 0.1f);
  EXPECT_TRUE(PointsProches(geo.f_ChainPlates, {-g, 0.6f, 0.9f}, kTol));
  EXPECT_TRUE(PointsProches(geo.f_BottomForestay, {0, 0.7f, 0}, 0));
  // Each point at its measured 3D distances from the stay's ends.
  const t_vect3& BF = geo.f_BottomForestay;
  const t_vect3& MH = geo.f_MaxHoistPos;
  EXPECT_EQ(MH[2], 0);
  EXPECT_GT(MH[1], 9);
  // The hoist is measured from the tack, which sits c17 above the stay's lower end, so the full
  // stay length is the sum: 9.2 + 0.3 = 9.5.
  EXPECT_NEAR(distance(MH, BF), p.c1_MaxHoist + p.c17_TackOffset, kTol);
  EXPECT_NEAR(distance(MH, geo.f_ChainPlates), p.c4_MaxHoistToChainplatesAtDeckLevel, kTol);
  EXPECT_NEAR(distance(geo.f_AftGenoaTrack, BF), p.c12_ForestayToAftGenoaTrack, kTol);
  EXPECT_NEAR(distance(geo.f_AftGenoaTrack, MH), p.c3_MaxHoistToAftGenoaTrack, kTol);
  EXPECT_NEAR(distance(geo.f_FrontGenoaTrack, BF), p.c11_ForestayToFrontGenoaTrack, kTol);
  EXPECT_NEAR(distance(geo.f_FrontGenoaTrack, MH), p.c2_MaxHoistToFrontGenoaTrack, kTol);
  EXPECT_EQ(geo.f_AftGenoaTrack[2], 0.93f);
  // x falls going aft: the front track end lies behind the stay at 0, and the aft end further
  // still.
  EXPECT_LT(geo.f_AftGenoaTrack[0], geo.f_FrontGenoaTrack[0]);
  EXPECT_LT(geo.f_FrontGenoaTrack[0], 0);
  EXPECT_TRUE(PointsProches(geo.f_MastFoot, {-3, 0.7f, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.f_BackStayBase, {-10, 0.6f, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.f_origine, {0, 0, 0}, 0));
  EXPECT_NEAR(distance(geo.f_TrackPos, geo.f_FrontGenoaTrack), 0.1f, kTol);
  // Being 0.1 from the front end is not enough; the car must also lie on the line of the track.
  EXPECT_NEAR(distanceDroite(geo.f_TrackPos, geo.f_FrontGenoaTrack, geo.f_AftGenoaTrack), 0, kTol);

  // The anchorages: the stay's lower end, the maximum hoist, the car.
  EXPECT_TRUE(PointsProches(geo.AncrageAmure(), {0, 0.7f, 0}, 0));
  EXPECT_TRUE(PointsProches(geo.AncrageDrisse(), MH, 0));
  EXPECT_TRUE(PointsProches(geo.AncrageEcoute(), geo.f_TrackPos, 0));
  EXPECT_TRUE(PointsProches(geo.AncrageCorne(), geo.Corne(), 0));
  EXPECT_EQ(geo.GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft"}));
  const t_triangle t = geo.Triangle();
  EXPECT_NEAR(distance(t.corne, t.drisse), 0.02f, kTol);
  // The anchorage points and their names are parallel lists, so the point at index 0 has to be the
  // one named Clew.
  EXPECT_EQ(geo.GetAncragesInduits().get_element(0), t.ecoute);
}

TEST_F(TriGenois5, ChainplatesOnTheCentreLineAtTheStayHeight) {
  auto b = std::make_unique<t_ptri_genois5>();
  // Without an offset or a height difference the measured 3.7 lies wholly along x, so the expected
  // point needs no square root.
  b->c14_ChainplatesOffCenterLine = 0;
  b->c20_SheerAtMast = b->c19_SheerAtBow;
  t_tri_genois5 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(PointsProches(geo.f_ChainPlates, {-3.7f, 0.7f, 0}, kTol));
}

TEST_F(TriGenois5, LuffReductionLowersTheHeadTowardTheTack) {
  // The fraction is the share of the way from the maximum hoist down to the tack: 0 leaves the
  // head at the hoist, 0.5 puts it halfway.
  const struct {
    float c22, fraction;
  } cas[] = {{0, 0}, {0.5f, 0.5f}, {0.015f, 0.015f}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.c22);
    auto b = std::make_unique<t_ptri_genois5>();
    b->c22_LuffReduc = c.c22;
    t_tri_genois5 geo(std::move(b));
    ASSERT_TRUE(geo.TrianguValide());
    EXPECT_TRUE(PointsProches(geo.Drisse(), vers(geo.f_MaxHoistPos, geo.Amure(), c.fraction), kTol));
  }
}

TEST_F(TriGenois5, TackAndHeadStayOnTheStayWithoutLuffTapeOffsetWhateverTheTwist) {
  auto b = std::make_unique<t_ptri_genois5>();
  // The twist turns the head about the luff. With no luff-tape offset the head lies on that axis,
  // so even 10 degrees must not move it.
  b->f_twist_corne = 10 * kDeg;
  t_tri_genois5 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  const t_vect3& BF = geo.f_BottomForestay;
  const t_vect3& MH = geo.f_MaxHoistPos;
  // The tack is 0.3, the default c17, up the stay from its lower end; the division turns that
  // length into a fraction.
  EXPECT_TRUE(PointsProches(geo.Amure(), vers(BF, MH, 0.3f / distance(BF, MH)), kTol));
  EXPECT_TRUE(PointsProches(geo.Amure(), geo.f_AmureAvantLuffTapeOffset, 0));
  EXPECT_TRUE(PointsProches(geo.Drisse(), geo.f_DrisseAvantLuffTapeOffset, kTol));
  EXPECT_NEAR(distanceDroite(geo.Drisse(), BF, MH), 0, kTol);
}

TEST_F(TriGenois5, LuffTapeOffsetMovesTackAndHeadTowardTheClewAndTheTwistTurnsTheHead) {
  auto b = std::make_unique<t_ptri_genois5>();
  b->f_LuffTapeOffset = 0.05f;
  t_tri_genois5 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  // These are copies, so they still hold the points on the stay when the geometry is recomputed
  // after the twist.
  const t_vect3 T0 = geo.f_AmureAvantLuffTapeOffset, H0 = geo.f_DrisseAvantLuffTapeOffset;
  const t_triangle t = geo.Triangle();
  EXPECT_NEAR(distance(t.amure, T0), 0.05f, kTol);
  EXPECT_NEAR(distance(t.drisse, H0), 0.05f, kTol);
  // Perpendicular to the luff, in the plane of the luff and the clew, toward the clew.
  const t_vect3 dec = moins(t.amure, T0);
  // The first product is zero when the shift is square to the luff, the second when it lies in the
  // plane of luff and clew. The sign of the third picks the side toward the clew.
  EXPECT_NEAR(scalaire(dec, moins(H0, T0)), 0, kTol);
  EXPECT_NEAR(scalaire(dec, vectoriel(moins(H0, T0), moins(t.ecoute, T0))), 0, kTol);
  EXPECT_GT(scalaire(dec, moins(t.ecoute, T0)), 0);

  // The twist turns the offset head about the luff through the tack on the stay.
  geo.UpdateAngleTetiere(30);
  const t_vect3 tourne = geo.Drisse();
  EXPECT_NEAR(distance(tourne, H0), 0.05f, kTol);
  // A point 0.05 from the axis turned by 30 degrees moves along a chord of 2 * 0.05 * sin(15°),
  // about 0.026.
  EXPECT_NEAR(distance(tourne, t.drisse), 2 * 0.05f * std::sin(15 * kDeg), kTol);
}

// ---- Clew

TEST_F(TriGenois5, ClewOnTheSheetLineAboveTheTrackThenTurnedAboutTheCar) {
  auto b = std::make_unique<t_ptri_genois5>();
  // With no lateral angle the clew stays on the straight line from the car to the aim point, which
  // gives a reference for the turned case below.
  b->c25_SheetDirLat = 0;
  t_tri_genois5 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  const t_vect3 car = geo.f_TrackPos;
  const t_vect3 H = geo.Amure(), J = geo.Drisse();
  // The aim point lies 40 percent of the way up the luff from tack to head.
  const t_vect3 G = vers(H, J, 0.4f);
  const t_vect3 C = geo.Ecoute();
  // On the sheet line from the car toward the aim point.
  EXPECT_NEAR(distanceDroite(C, car, G), 0, kTol);
  // Lying on the line also allows a point behind the car; the positive product rules that out.
  EXPECT_GT(scalaire(moins(C, car), moins(G, car)), 0);
  // c18 above the track, perpendicular to it in its vertical plane.
  const t_vect3 d = moins(geo.f_AftGenoaTrack, geo.f_FrontGenoaTrack);
  // (d x up) x d equals up times d squared, less the part along d. It is therefore square to the
  // track and points upward whichever way the track runs.
  t_vect3 haut = vectoriel(vectoriel(d, {0, 1, 0}), d);
  const float n = std::sqrt(scalaire(haut, haut));
  haut = {haut[0] / n, haut[1] / n, haut[2] / n};
  EXPECT_GT(haut[1], 0.99f);
  EXPECT_NEAR(scalaire(moins(C, car), haut), 0.1f, kTol);

  // 15° turns it about the vertical through the car by −15°.
  geo.SetByIndex(t_tri_genois5::kC25_SheetDirLat, 15 * kDeg);
  EXPECT_TRUE(PointsProches(geo.Ecoute(), tournerVerticale(C, car, -15 * kDeg), kTol));
  EXPECT_TRUE(geo.TrianguValide());
}

// ---- Invalid input

TEST_F(TriGenois5, InvalidMeasuresEndWithTheMessageOnceAndNoAnchorage) {
  // Each row sets one measure by its c number, and a second one unless numero2 is 0. In the first
  // row 0.5 squared is less than 0.9 squared plus 0.1 squared, so the run along x would be the
  // root of a negative number.
  const struct {
    const char* nom;
    int32_t numero;
    float valeur;
    int32_t numero2;
    float valeur2;
  } cas[] = {
      {"chainplates closer than their offsets", 10, 0.5f, 0, 0},
      {"hoist to chainplates shorter than their offset", 4, 0.5f, 0, 0},
      {"no triangle stay, chainplates, hoist", 1, 20, 0, 0},
      {"hoist to aft track shorter than its offset", 3, 0.5f, 0, 0},
      {"forestay to front track shorter than its offset", 11, 0.5f, 0, 0},
      {"no triangle stay, hoist, aft track", 12, 20, 0, 0},
      // c10 = c14 with equal sheers: a zero t in the hoist triangle.
      {"zero chainplate distance in the centre plane", 10, 0.9f, 20, 0.7f},
      // c1 + c17 = 0 with c4 = c10: the stay has no length.
      {"stay of no length", 1, -0.3f, 4, 3.7f},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The rows share one fixture, so the messages of the previous row must go before the count
    // below.
    dialogues_.clear();
    auto b = std::make_unique<t_ptri_genois5>();
    *b->MesureC(c.numero) = c.valeur;
    if (c.numero2 != 0) *b->MesureC(c.numero2) = c.valeur2;
    // Mode 0 with an angle asks for a gaff conversion, so the checks at the end can show that
    // invalid input leaves both untouched.
    b->f_ModeCalculCorne = 0;
    b->f_angle_corne = 0.3f;
    t_tri_genois5 geo(std::move(b));
    EXPECT_FALSE(geo.TrianguValide());
    EXPECT_EQ(geo.Triangle(), kSecours);
    // Validity and triangle have both been asked for by now, yet a single message may appear.
    EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
    EXPECT_EQ(geo.GetAncragesInduits().Count(), 0);
    EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
    // The wire figure keeps its 22 nodes even here, and none may be NaN or infinite, as a failed
    // root or a division by zero would make them.
    ASSERT_EQ(geo.Noeuds().Count(), 22);
    for (int32_t i = 0; i < geo.Noeuds().Count(); ++i)
      for (int32_t k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(geo.Noeuds().get_element(i)[k])) << i;
    // Nothing converted, no second message on reading again.
    EXPECT_EQ(geo.pTriGenois5().f_ModeCalculCorne, 0);
    EXPECT_EQ(geo.pTriGenois5().f_angle_corne, 0.3f);
    geo.Triangle();
    EXPECT_EQ(dialogues_.texts().size(), 1u);
  }
}

TEST_F(TriGenois5, ALaterValidComputationIsValidAgain) {
  auto b = std::make_unique<t_ptri_genois5>();
  b->c3_MaxHoistToAftGenoaTrack = 0.5f;
  t_tri_genois5 geo(std::move(b));
  EXPECT_FALSE(geo.TrianguValide());
  // Index 3 is the measure spoiled above. Putting it right makes the next reading compute again,
  // and the four anchorages return.
  geo.SetByIndex(3, 9.2f);
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_EQ(geo.GetAncragesInduits().Count(), 4);
  // The one message is from the first, failed computation; the valid one adds none.
  EXPECT_EQ(dialogues_.texts().size(), 1u);
}

// ---- Gaff and angles

TEST_F(TriGenois5, OlderGaffValuesConvertOnceWithTheModeTwoConventionKeepingThePeak) {
  auto b = std::make_unique<t_ptri_genois5>();
  b->f_longueur_corne = 0.3f;
  b->f_angle_corne = 20 * kDeg;
  b->f_twist_corne = 5 * kDeg;
  // Mode 0 marks older gaff values. The first computation places the peak by convention 2, then
  // rewrites angle and twist so that mode 1 gives the same peak.
  b->f_ModeCalculCorne = 0;
  t_tri_genois5 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  const t_triangle t = geo.Triangle();
  // The expected peak uses the angles as first entered, since the block already holds converted
  // ones by now.
  const t_vect3 attendu =
      PointParAnglesDansTriangle3d(t.amure, t.drisse, t.ecoute, 0.3f, 20 * kDeg, 5 * kDeg, 2);
  EXPECT_TRUE(PointsProches(t.corne, attendu, 1e-5f));
  const t_ptri_genois5& p = geo.pTriGenois5();
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  EXPECT_NE(p.f_angle_corne, 20 * kDeg);
  // Converted once: the values stay as they are on the next computation.
  const float angle = p.f_angle_corne, twist = p.f_twist_corne;
  // Marks the geometry stale so that the next call computes again; a second conversion would
  // change the angles here.
  geo.invalider3D();
  geo.Triangle();
  EXPECT_EQ(p.f_angle_corne, angle);
  EXPECT_EQ(p.f_twist_corne, twist);
}

TEST_F(TriGenois5, HeadAndFootAnglesTouchOnlyTheirField) {
  t_tri_genois5 geo;
  const float c18 = geo.pTriGenois5().c18_ClewHeightAboveDeck;
  geo.UpdateAngleTetiere(10);
  // The update takes degrees while the stored twist is in radians.
  EXPECT_FLOAT_EQ(geo.GetByIndex(t_tri_genois5::kTwist_corne), 10 * kDeg);
  EXPECT_EQ(geo.pTriGenois5().c18_ClewHeightAboveDeck, c18);
  geo.UpdateAngleBordure(7);
  EXPECT_FLOAT_EQ(geo.angleBo(), 7 * kDeg);
  // Reinitialising from the parameters must not reset the foot angle, which is held by the element
  // and not by the block.
  geo.ReInitFromParams(true);
  EXPECT_FLOAT_EQ(geo.angleBo(), 7 * kDeg);
  // The angle starts at 1 so that the 0 expected below must have been written by the call.
  float l = 0, a = 1, tw = 0;
  geo.GetInfosTetieres(l, a, tw);
  EXPECT_EQ(l, 0.02f);
  EXPECT_EQ(a, 0);
  EXPECT_FLOAT_EQ(tw, 10 * kDeg);
  EXPECT_FALSE(geo.PositionnerSurSupport());
}

TEST_F(TriGenois5, PropertiesFollowTheFieldOrder) {
  t_tri_genois5 geo;
  const t_ptri_genois5& p = geo.pTriGenois5();
  EXPECT_EQ(geo.GetByIndex(1), p.c1_MaxHoist);
  EXPECT_EQ(geo.GetByIndex(13), p.c13_ForestayToBackstayAtDeckLevel);
  EXPECT_EQ(geo.GetByIndex(25), p.c25_SheetDirLat);
  // The indices after c25 go on with the gaff values, and 29 is the luff-tape offset. 0 and 30 are
  // just outside the range and read as 0.
  EXPECT_EQ(geo.GetByIndex(26), p.f_longueur_corne);
  EXPECT_EQ(geo.GetByIndex(29), p.f_LuffTapeOffset);
  EXPECT_EQ(geo.GetByIndex(0), 0);
  EXPECT_EQ(geo.GetByIndex(30), 0);
  geo.SetByIndex(18, 0.25f);
  EXPECT_EQ(p.c18_ClewHeightAboveDeck, 0.25f);
  geo.SetByIndex(29, 0.01f);
  EXPECT_EQ(p.f_LuffTapeOffset, 0.01f);
  // The gaff mode has no index, so a write just past the end must leave it at 1.
  geo.SetByIndex(30, 5);  // ignored
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  // A written property makes the triangle stale.
  const t_vect3 avant = geo.Ecoute();
  // Raising c18 from 0.25 to 0.5 must lift the clew without an explicit invalidation.
  geo.SetByIndex(18, 0.5f);
  EXPECT_GT(geo.Ecoute()[1], avant[1]);
}

// ---- Wire figure

TEST_F(TriGenois5, WireFigureNodesAndLines) {
  t_tri_genois5 geo;
  const t_triangle t = geo.Triangle();
  const t_liste_vect3& noeuds = geo.Noeuds();
  ASSERT_EQ(noeuds.Count(), 22);
  const t_vect3 cp = geo.f_ChainPlates, at = geo.f_AftGenoaTrack;
  // The order matters because the lines below name nodes by index. 0 to 3 are the sail's corners,
  // 11 to 14 are short marks along leech and foot, and 18 and 19 are the chainplates and the aft
  // track end moved to the centre plane. 20 and 21 are tack and head before the luff-tape offset.
  const t_vect3 attendus[22] = {t.ecoute,
                                t.corne,
                                t.drisse,
                                t.amure,
                                {0, 0, 0},
                                geo.f_MastFoot,
                                geo.f_MaxHoistPos,
                                geo.f_BottomForestay,
                                geo.f_FrontGenoaTrack,
                                at,
                                geo.f_TrackPos,
                                vers(t.ecoute, t.drisse, 1 / 14.0f),
                                vers(t.drisse, t.ecoute, 1 / 14.0f),
                                vers(t.ecoute, t.amure, 0.1f),
                                vers(t.amure, t.ecoute, 0.1f),
                                {-10, 0, 0},
                                {-10, 0.6f, 0},
                                cp,
                                {cp[0], cp[1], 0},
                                {at[0], at[1], 0},
                                geo.f_AmureAvantLuffTapeOffset,
                                geo.f_DrisseAvantLuffTapeOffset};
  for (int32_t i = 0; i < 22; ++i)
    EXPECT_TRUE(PointsProches(noeuds.get_element(i), attendus[i], kTol)) << i;
  // The aft track end lies aft of the chainplates: the sheer line runs through them first.
  std::vector<std::vector<int32_t>> lignes = {{3, 20}, {2, 21}, {7, 6},  {7, 5},  {8, 9},
                                              {10, 0}, {3, 14}, {0, 13}, {2, 12}, {0, 11},
                                              {4, 15}, {6, 17}, {7, 18, 19, 16}};
  // Row 12 is the sheer line: stay base 7, chainplates 18, aft track end 19, backstay base 16. The
  // other rows join two nodes, such as 10 to 0 for the sheet from car to clew.
  ASSERT_EQ(geo.f_Mailles.Count(), 13);
  for (int32_t i = 0; i < 13; ++i) EXPECT_EQ(rangee(geo.f_Mailles, i), lignes[size_t(i)]) << i;

  // A track ending ahead of the chainplates turns the sheer line's middle round.
  geo.SetByIndex(12, 3.0f);
  ASSERT_TRUE(geo.TrianguValide());
  ASSERT_LT(geo.f_ChainPlates[0], geo.f_AftGenoaTrack[0]);
  ASSERT_EQ(geo.Noeuds().Count(), 22);
  ASSERT_EQ(geo.f_Mailles.Count(), 13);
  EXPECT_EQ(rangee(geo.f_Mailles, 12), (std::vector<int32_t>{7, 19, 18, 16}));
}

}  // namespace

}  // namespace tri_genois5_test
