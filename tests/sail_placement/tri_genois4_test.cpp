// Genoa geometry, kind 4: the triangle from the fore-triangle and the sail's measures,
// the track ends from the tack or the deck, the car, the luff-tape offset, the
// invalid-input paths, the parameter access and the wire figure.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_triangle_repere.h"
#include "placement_fixtures.h"
#include "platform/string_list.h"
#include "sail_placement/tri_genois4.h"
#include "support/scripted_dialogs.h"

namespace tri_genois4_test {

using namespace placementtest;

namespace {

// Floats near 12, the size of these luffs, lie about 1e-6 apart, so 1e-4 leaves room for the
// rounding of several square roots and still catches a wrong tenth of a millimetre if the unit is
// the metre.
constexpr float kTol = 1e-4f;     // lengths
constexpr float kTolDir = 1e-5f;  // unit vectors
const char* const kMessage = "Genoa(4) geometry calculation error; invalid input.";
// Fixed result expected whenever the measures give no triangle. It is compared with exact
// equality, so any change of the fallback in the geometry has to be repeated here.
const t_triangle kSecours{{0, 0, 0}, {0, 20, 0}, {-20, 0, 0}, {-20, 20, 0}};

std::vector<int32_t> rangee(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }
// Lifts a plane point to z = 0, so that comparing it with a 3D point also checks that the latter
// lies in the sail plane.
t_vect3 en3(const t_vect2& v) { return {v[0], v[1], 0}; }
float dist2(const t_vect2& a, const t_vect2& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// A vertical stay of largest luff 8 from the deck point, the track ends measured from the
// deck at (−3, 4) and (−7.5, 4), the clew at (−5, 4.5): every value exact.
std::unique_ptr<t_ptri_genois4> etaiVertical() {
  // Deck point at the origin, halyard point at (0, 8). R1 = D1 = 5 puts the front end halfway up,
  // at y = 4 and x = −√(25 − 16) = −3; R2 = D2 = 8.5 gives x = −√(72.25 − 16) = −7.5. The clew is
  // 0.5 above that level track and LP = 5 from the stay, hence (−5, 4.5). Tests that change one
  // measure rely on these values.
  auto b = std::make_unique<t_ptri_genois4>();
  b->f_J = 0;
  b->f_SheerlineHeightDiff = 0;
  b->f_I = 10;
  b->f_LuffMax = 8;
  b->f_TackSet = 0;
  b->f_refMesureTrackIsDeck = 1;
  b->f_R1 = 5;
  b->f_D1 = 5;
  b->f_R2 = 8.5f;
  b->f_D2 = 8.5f;
  b->f_HeightClewPt = 0.5f;
  b->f_LP = 5;
  b->f_angleTireMode = 0;
  return b;
}

// GoogleTest builds a new fixture for each test, so the recorded messages start empty; only a test
// that loops over several cases has to clear them itself.
class TriGenois4 : public ::testing::Test {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

// ---- The triangle

TEST_F(TriGenois4, DefaultsGiveAValidGenoaOnTheForestay) {
  t_tri_genois4 geo;
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(dialogues_.entries().empty());
  const t_triangle t = geo.Triangle();

  EXPECT_TRUE(PointsProches(en3(geo.f_MastFoot), {-4, -0.15f, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3(geo.f_MastHead), {-4, 11.65f, 0}, kTol));
  // The stay runs from the deck point at the origin to the mast head (−4, 11.65), and u is its
  // unit vector. Points on the stay are then a distance times u: the tack fitting at 0.3, the
  // highest halyard point at 0.3 + 12 = 12.3, and the tack at 0.3 + 0.04 = 0.34.
  const float l = std::hypot(4.0f, 11.65f);
  const t_vect2 u{-4 / l, 11.65f / l};
  EXPECT_TRUE(PointsProches(en3(geo.f_amureBrute), {0.3f * u[0], 0.3f * u[1], 0}, kTol));
  EXPECT_TRUE(PointsProches(en3(geo.f_DrisseBrute), {12.3f * u[0], 12.3f * u[1], 0}, kTol));
  EXPECT_TRUE(PointsProches(t.amure, {0.34f * u[0], 0.34f * u[1], 0}, kTol));
  // The track ends at their distances from the tack fitting and the highest halyard point.
  EXPECT_NEAR(dist2(geo.f_posRav, geo.f_amureBrute), 5, kTol);
  EXPECT_NEAR(dist2(geo.f_posRav, geo.f_DrisseBrute), 11.3f, kTol);
  EXPECT_NEAR(dist2(geo.f_posRap, geo.f_amureBrute), 7, kTol);
  EXPECT_NEAR(dist2(geo.f_posRap, geo.f_DrisseBrute), 11.6f, kTol);
  // Aft is negative x. Two circles meet at two points, one on each side of the stay, so the
  // distances alone would not tell the order or side of the ends.
  EXPECT_LT(geo.f_posRap[0], geo.f_posRav[0]);
  // The clew: LP from the stay line, its height above the track line.
  EXPECT_NEAR(std::fabs(u[0] * t.ecoute[1] - u[1] * t.ecoute[0]), 5.6f, kTol);
  // w is the unit vector from the front to the aft track end, so the cross product is the signed
  // distance of the clew from the track line. As w points aft, a clew above the track gives a
  // negative value: 0.4 above reads −0.4.
  const float lr = dist2(geo.f_posRap, geo.f_posRav);
  const t_vect2 w{(geo.f_posRap[0] - geo.f_posRav[0]) / lr,
                  (geo.f_posRap[1] - geo.f_posRav[1]) / lr};
  EXPECT_NEAR(w[0] * (t.ecoute[1] - geo.f_posRav[1]) - w[1] * (t.ecoute[0] - geo.f_posRav[0]),
              -0.4f, kTol);
  EXPECT_NEAR(distance(t.corne, t.drisse), 0.02f, kTol);
  EXPECT_EQ(t.drisse[2], 0);

  EXPECT_TRUE(PointsProches(geo.AncrageAmure(), {0, 0, 0}, 0));
  // Zero tolerance, because the anchor must be the very point already computed and not a second
  // calculation of it.
  EXPECT_TRUE(PointsProches(geo.AncrageDrisse(), en3(geo.f_DrisseBrute), 0));
  EXPECT_TRUE(PointsProches(geo.AncrageEcoute(), en3(geo.f_posClewSurRail), 0));
  // Names and points are two parallel lists, so their order must agree: HeadFwd is the head and
  // HeadAft the end of the gaff. Reordering one list alone would attach names to the wrong
  // corners.
  EXPECT_EQ(geo.GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft"}));
  const t_liste_vect3& points = geo.GetAncragesInduits();
  ASSERT_EQ(points.Count(), 4);
  EXPECT_EQ(points.get_element(0), t.ecoute);
  EXPECT_EQ(points.get_element(1), t.amure);
  EXPECT_EQ(points.get_element(2), t.drisse);
  EXPECT_EQ(points.get_element(3), t.corne);
}

TEST_F(TriGenois4, VerticalStayPutsEveryPointWhereTheMeasuresSay) {
  t_tri_genois4 geo(etaiVertical());
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(PointsProches(en3(geo.f_posRav), {-3, 4, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3(geo.f_posRap), {-7.5f, 4, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Ecoute(), {-5, 4.5f, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Amure(), {0, 0.04f, 0}, kTol));
  // The margin of 0.012 leaves 0.988 × 8 = 7.904 of luff, and the 0.04 taken off at the head
  // brings it to 7.864.
  EXPECT_TRUE(PointsProches(geo.Drisse(), {0, 0.988f * 8 - 0.04f, 0}, kTol));
  // Sheeting point 0.4 of the largest luff; the sheet through the clew meets the track.
  EXPECT_TRUE(PointsProches(en3(geo.f_clewDirSurLuff), {0, 3.2f, 0}, kTol));
  // The sheet runs from (0, 3.2) to the clew (−5, 4.5), rising 1.3 over 5. It crosses the track
  // height 4 after a rise of 0.8, at x = −5 × 0.8 / 1.3 ≈ −3.077. Counted from the front end over
  // the track length 4.5, the car is at about 0.017.
  const float xCar = -5 * 0.8f / 1.3f;
  EXPECT_TRUE(PointsProches(en3(geo.f_posClewSurRail), {xCar, 4, 0}, kTol));
  EXPECT_NEAR(geo.PosEcouteSurRail(), (3 + xCar) / -4.5f, kTol);
}

TEST_F(TriGenois4, SheetingPointOfTheFinishedLuff) {
  auto b = etaiVertical();
  b->f_angleTireMode = 1;
  b->f_Estrope = 0.1f;
  b->f_TackSet = 0.5f;
  b->f_refMesureTrackIsDeck = 0;  // the same track, now from the tack fitting 0.5 up
  t_tri_genois4 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  // From the tack T0 (T + S + E) to the head H0: 0.4 of ((1 − M) Λ − 2 S − E).
  const float k = 0.5f + 0.04f + 0.1f + (0.988f * 8 - 0.08f - 0.1f) * 0.4f;
  EXPECT_TRUE(PointsProches(en3(geo.f_clewDirSurLuff), {0, k, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Amure(), {0, 0.64f, 0}, kTol));
}

TEST_F(TriGenois4, LuffMarginAndStrapSetTheHeadBelowTheHalyardPoint) {
  t_tri_genois4 geo;  // Λ 12, margin 0.012, tack set 0.3, strap 0.04
  ASSERT_TRUE(geo.TrianguValide());
  // The margin is a fraction of the largest luff: 0.012 × 12 = 0.144. The further 0.04 is a plain
  // length.
  EXPECT_NEAR(dist2(geo.f_DrisseBrute, geo.f_DrisseNet), 0.144f, kTol);
  EXPECT_NEAR(dist2(geo.f_DrisseNet, {geo.Drisse()[0], geo.Drisse()[1]}), 0.04f, kTol);
  EXPECT_NEAR(dist2(geo.f_DrisseBrute, {0, 0}), 12.3f, kTol);
  // With no luff-tape offset set, the head before and after the offset must coincide.
  EXPECT_TRUE(PointsProches(en3(geo.f_DrisseAvantLuffTapeOffset), geo.Drisse(), kTol));
}

TEST_F(TriGenois4, TrackMeasuredFromTheDeckGivesTheSameEnds) {
  auto b = std::make_unique<t_ptri_genois4>();
  b->f_Quete = 2 * kDeg;
  t_tri_genois4 depuisAmure(std::move(b));
  ASSERT_TRUE(depuisAmure.TrianguValide());
  const t_vect2 rav = depuisAmure.f_posRav, rap = depuisAmure.f_posRap;

  auto d = std::make_unique<t_ptri_genois4>();
  d->f_Quete = 2 * kDeg;
  d->f_refMesureTrackIsDeck = 1;
  // Only R1 and R2 depend on the chosen reference. The deck point is the origin, so the new values
  // are just the norms of the ends found before; D1 and D2 run to the halyard point in both modes
  // and keep their defaults.
  d->f_R1 = std::hypot(rav[0], rav[1]);
  d->f_R2 = std::hypot(rap[0], rap[1]);
  t_tri_genois4 depuisPont(std::move(d));
  ASSERT_TRUE(depuisPont.TrianguValide());
  EXPECT_TRUE(PointsProches(en3(depuisPont.f_posRav), en3(rav), kTol));
  EXPECT_TRUE(PointsProches(en3(depuisPont.f_posRap), en3(rap), kTol));
  EXPECT_TRUE(PointsProches(depuisPont.Ecoute(), depuisAmure.Ecoute(), kTol));
}

TEST_F(TriGenois4, LuffTapeOffsetTakesTheHeadOutOfThePlaneByTheTwist) {
  // Without an offset the twist has nothing to turn, so the head must stay in the plane whatever
  // the angle or its sign.
  for (float twist : {0.0f, 45.0f, 90.0f, -30.0f}) {
    SCOPED_TRACE(twist);
    auto b = std::make_unique<t_ptri_genois4>();
    b->f_twist_corne = twist * kDeg;
    t_tri_genois4 geo(std::move(b));
    EXPECT_NEAR(geo.Drisse()[2], 0, kTol);
    EXPECT_TRUE(PointsProches(geo.Drisse(), en3(geo.f_DrisseAvantLuffTapeOffset), kTol));
  }
  auto b = std::make_unique<t_ptri_genois4>();
  b->f_LuffTapeOffset = 0.02f;
  // At 90° the whole offset goes out of the plane, leaving x and y of the head unchanged. The
  // absolute value is checked, so the side it goes to is left open.
  b->f_twist_corne = 90 * kDeg;
  t_tri_genois4 geo(std::move(b));
  const t_vect3 tete = geo.Drisse();
  EXPECT_NEAR(std::fabs(tete[2]), 0.02f, kTol);
  EXPECT_TRUE(PointsProches({tete[0], tete[1], 0}, en3(geo.f_DrisseAvantLuffTapeOffset), kTol));
  // The tack takes the offset in the plane.
  EXPECT_NEAR(dist2({geo.Amure()[0], geo.Amure()[1]}, geo.f_AmureAvantLuffTapeOffset), 0.02f, kTol);
  EXPECT_EQ(geo.Amure()[2], 0);
}

TEST_F(TriGenois4, TrackExtensionCountsInTheCarPosition) {
  // A track of length 1 at the height 4, the clew on its aft end.
  auto b = etaiVertical();
  // Equal distances keep the height 4, and x = −√(32 − 16) = −4. With the clew height 0 and LP 4
  // the clew falls on that same point, so the sheet meets the track there for any sheeting point
  // off the track line.
  b->f_R2 = b->f_D2 = std::sqrt(32.0f);  // aft end (−4, 4)
  b->f_HeightClewPt = 0;
  b->f_LP = 4;
  b->f_trackExt = 0.5f;
  t_tri_genois4 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(PointsProches(en3(geo.f_posRap), {-4, 4, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3(geo.f_posClewSurRail), {-4, 4, 0}, kTol));
  // The car is 1 behind the front end and the usable track is 1 + 0.5 long, so the position is 1 /
  // 1.5 ≈ 0.667 and not 1 at the aft end of the bare track.
  EXPECT_NEAR(geo.PosEcouteSurRail(), 1 / 1.5f, kTol);
}

TEST_F(TriGenois4, SheetParallelToTheTrackLeavesTheCarAtTheOrigin) {
  auto b = etaiVertical();
  // 0.5625 × 8 = 4.5, so the sheet is level like the track at y = 4 and the two lines never meet.
  // That is not an input error: the triangle stays valid, no message appears and the car keeps the
  // origin.
  b->f_AngleTire = 0.5625f;  // the sheeting point at the clew's height, 4.5
  t_tri_genois4 geo(std::move(b));
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_EQ(geo.f_posClewSurRail, (t_vect2{0, 0}));
  EXPECT_TRUE(PointsProches(geo.AncrageEcoute(), {0, 0, 0}, 0));
  EXPECT_TRUE(dialogues_.entries().empty());
}

TEST_F(TriGenois4, TrackEndsOnOnePointGiveTheCarAtZero) {
  auto b = etaiVertical();
  // Both ends become (−3, 4). The car position is a ratio to the track length, here zero, and must
  // come out as 0 instead of a division by zero.
  b->f_R2 = b->f_R1;
  b->f_D2 = b->f_D1;
  t_tri_genois4 geo(std::move(b));
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_EQ(geo.PosEcouteSurRail(), 0);
}

// ---- Invalid input

TEST_F(TriGenois4, InvalidInputEndsWithTheFallbackTriangleAndOneMessage) {
  // The last field chooses the starting parameters: nonzero takes the vertical stay measured from
  // the deck, zero takes the defaults. The five measures then replace those of the base.
  struct Cas {
    const char* nom;
    float luffMax, r1, d1, r2, d2;
    int32_t depuisPont;
  };
  // With centres 12 apart, radii 1 and 20 cannot meet, nor can 30 and 1. A zero luff puts both
  // centres on one point: unequal radii give no solution, equal ones infinitely many. In the last
  // case both track ends have x = −3, so the line at LP from the stay and the line at the clew
  // height are parallel and define no clew.
  const Cas cas[] = {
      {"front end beyond its distances", 12, 1, 20, 7, 11.6f, 0},
      {"aft end beyond its distances", 12, 5, 11.3f, 30, 1, 0},
      {"zero largest luff, tack measures", 0, 5, 11.3f, 7, 11.6f, 0},
      {"zero largest luff, equal distances", 0, 5, 5, 7, 7, 0},
      // The track along the vertical stay: both ends 3 aft, 4 and 3 up.
      {"track parallel to the stay", 8, 5, 5, std::sqrt(18.0f), std::sqrt(34.0f), 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The recorder lives as long as the test, so without this the message of one case would be
    // counted in the next.
    dialogues_.clear();
    auto b = c.depuisPont != 0 ? etaiVertical() : std::make_unique<t_ptri_genois4>();
    b->f_LuffMax = c.luffMax;
    b->f_R1 = c.r1;
    b->f_D1 = c.d1;
    b->f_R2 = c.r2;
    b->f_D2 = c.d2;
    // An older-mode gaff angle is given on purpose: converting it against the fallback triangle
    // would overwrite the user's value for good, so mode and angle must come back untouched.
    b->f_ModeCalculCorne = 0;
    b->f_angle_corne = 0.3f;
    t_tri_genois4 geo(std::move(b));
    EXPECT_FALSE(geo.TrianguValide());
    EXPECT_EQ(geo.Triangle(), kSecours);
    EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
    EXPECT_EQ(geo.GetAncragesInduits().Count(), 0);
    EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
    // No NaN or infinity from the failed calculation may reach the figure or the car position.
    for (int32_t i = 0; i < geo.f_Noeuds.Count(); ++i)
      for (int32_t k = 0; k < 3; ++k)
        EXPECT_TRUE(std::isfinite(geo.f_Noeuds.get_element(i)[k])) << i;
    EXPECT_TRUE(std::isfinite(geo.PosEcouteSurRail()));
    EXPECT_EQ(geo.pTriGenois4().f_ModeCalculCorne, 0);
    EXPECT_EQ(geo.pTriGenois4().f_angle_corne, 0.3f);
    // Asking again must not show the message again: a failed result counts as computed until the
    // parameters change.
    geo.Triangle();
    EXPECT_EQ(dialogues_.texts().size(), 1u);
  }
}

// ---- Gaff and angles

TEST_F(TriGenois4, OlderGaffValuesAreConvertedOnceKeepingThePeak) {
  auto b = std::make_unique<t_ptri_genois4>();
  b->f_longueur_corne = 0.6f;
  b->f_angle_corne = -0.3f;
  b->f_twist_corne = 0.2f;
  b->f_ModeCalculCorne = 0;
  t_tri_genois4 geo(std::move(b));
  const t_triangle t = geo.Triangle();
  EXPECT_EQ(geo.pTriGenois4().f_ModeCalculCorne, 1);
  // The older definition applied to the same three corners gives the peak that the converted angle
  // has to reproduce.
  const t_vect3 ancien =
      PointParAnglesDansTriangle3d(t.amure, t.drisse, t.ecoute, 0.6f, -0.3f, 0.2f, 0);
  EXPECT_TRUE(PointsProches(t.corne, ancien, 1e-5f));
  const float angle = geo.pTriGenois4().f_angle_corne;
  // Forces a second calculation. The stored mode is now 1, so the angle must not be converted
  // again, which would move the peak a little each time.
  geo.invalider3D();
  EXPECT_EQ(geo.pTriGenois4().f_angle_corne, angle);
  EXPECT_TRUE(PointsProches(geo.Corne(), ancien, 1e-5f));
}

TEST_F(TriGenois4, HeadAndFootAnglesAreGivenInDegrees) {
  t_tri_genois4 geo;
  geo.UpdateAngleTetiere(10);
  EXPECT_NEAR(geo.Twist_corne(), 10 * kDeg, 1e-7);
  geo.UpdateAngleBordure(30);
  EXPECT_NEAR(geo.incidence(), 30 * kDeg, 1e-7);
  EXPECT_NEAR(geo.angleBo(), 30 * kDeg, 1e-7);
  // A rebuild from the parameters must find the angle just set, so the update has to have reached
  // them and not only the computed state.
  geo.ReInitFromParams(true);
  EXPECT_NEAR(geo.angleBo(), 30 * kDeg, 1e-7);
  // The starting values differ from the expected ones, so an output left unwritten shows up, above
  // all the angle, whose expected value is 0.
  float longueur = 0, angle = 1, twist = 0;
  geo.GetInfosTetieres(longueur, angle, twist);
  EXPECT_EQ(longueur, 0.02f);
  EXPECT_EQ(angle, 0);
  EXPECT_NEAR(twist, 10 * kDeg, 1e-7);
}

// ---- Parameter access

TEST_F(TriGenois4, IndexedPropertiesReadAndWriteTheirFields) {
  t_tri_genois4 geo;
  t_ptri_genois4& p = geo.pTriGenois4();
  // The position in the table is the property index. Null marks 0, which is no property, and 21
  // and 23, for which the float reader returns 0.
  float* const reels[25] = {nullptr,
                            &p.f_I,
                            &p.f_J,
                            &p.f_LuffMax,
                            &p.f_MargeLuff,
                            &p.f_Sangle,
                            &p.f_Estrope,
                            &p.f_TackSet,
                            &p.f_R1,
                            &p.f_R2,
                            &p.f_D1,
                            &p.f_D2,
                            &p.f_HeightClewPt,
                            &p.f_LP,
                            &p.f_AngleTire,
                            &p.f_Quete,
                            &p.f_longueur_corne,
                            &p.f_angle_corne,
                            &p.f_twist_corne,
                            &p.f_incidence,
                            &p.f_SheerlineHeightDiff,
                            nullptr,
                            &p.f_trackExt,
                            nullptr,
                            &p.f_LuffTapeOffset};
  geo.BeginUpdate();
  for (int32_t i = 1; i <= 24; ++i) {
    if (reels[i] == nullptr) {
      EXPECT_EQ(geo.GetByIndex(i), 0) << i;
      continue;
    }
    // Each index gets its own value, 201 to 224, so two swapped entries cannot pass. These numbers
    // make no sensible sail, hence the writes inside one update.
    geo.SetByIndex(i, 200.0f + float(i));
    EXPECT_EQ(*reels[i], 200.0f + float(i)) << i;
    EXPECT_EQ(geo.GetByIndex(i), 200.0f + float(i)) << i;
    EXPECT_EQ(geo.GetIntByIndex(i), 0) << i;
  }
  geo.SetrefMesureTrackIsDeck(1);
  geo.SetangleTireMode(0);
  EXPECT_EQ(p.f_refMesureTrackIsDeck, 1);
  EXPECT_EQ(p.f_angleTireMode, 0);
  EXPECT_EQ(geo.GetIntByIndex(t_tri_genois4::kRefMesureTrackIsDeck), 1);
  EXPECT_EQ(geo.GetIntByIndex(t_tri_genois4::kAngleTireMode), 0);
  EXPECT_EQ(geo.GetByIndex(0), 0);
  EXPECT_EQ(geo.GetByIndex(25), 0);
  geo.SetIntByIndex(t_tri_genois4::kI, 3);
  EXPECT_EQ(geo.I(), 201);
  EXPECT_EQ(geo.LuffTapeOffset(), 224);
  geo.EndUpdate();
}

TEST_F(TriGenois4, ScaleElemScalesTheSixteenLengthsAndThePositionOnly) {
  auto b = std::make_unique<t_ptri_genois4>();
  // Given nonzero values, since a length of zero would equal its own double and hide a missing
  // scaling.
  b->f_Estrope = 0.05f;
  b->f_LuffTapeOffset = 0.01f;
  b->f_trackExt = 0.3f;
  b->f_Quete = 0.02f;
  b->posi = {1, 2, 3};
  t_tri_genois4 geo(std::move(b));
  // A copy, not a reference: the scaling changes the live parameters, and the comparison needs the
  // old ones.
  const t_ptri_genois4 avant = geo.pTriGenois4();
  const t_triangle triAvant = geo.Triangle();
  geo.ScaleElem(2, nullptr);
  const t_ptri_genois4& p = geo.pTriGenois4();
  for (auto champ :
       {&t_ptri_genois4::f_longueur_corne, &t_ptri_genois4::f_I, &t_ptri_genois4::f_J,
        &t_ptri_genois4::f_SheerlineHeightDiff, &t_ptri_genois4::f_LuffMax,
        &t_ptri_genois4::f_Sangle, &t_ptri_genois4::f_Estrope, &t_ptri_genois4::f_TackSet,
        &t_ptri_genois4::f_R1, &t_ptri_genois4::f_R2, &t_ptri_genois4::f_D1, &t_ptri_genois4::f_D2,
        &t_ptri_genois4::f_HeightClewPt, &t_ptri_genois4::f_LP, &t_ptri_genois4::f_LuffTapeOffset,
        &t_ptri_genois4::f_trackExt})
    EXPECT_EQ(p.*champ, 2 * (avant.*champ));
  // The luff margin and the sheeting fraction are ratios and the others are angles, so a uniform
  // scaling leaves them alone; scaling them would change the shape of the sail.
  for (auto champ : {&t_ptri_genois4::f_MargeLuff, &t_ptri_genois4::f_AngleTire,
                     &t_ptri_genois4::f_Quete, &t_ptri_genois4::f_angle_corne,
                     &t_ptri_genois4::f_twist_corne, &t_ptri_genois4::f_incidence})
    EXPECT_EQ(p.*champ, avant.*champ);
  EXPECT_EQ(p.f_refMesureTrackIsDeck, 0);
  EXPECT_EQ(p.f_angleTireMode, 1);
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
  // The tolerance doubles with the size, as does the rounding error.
  EXPECT_TRUE(
      PointsProches(geo.Ecoute(), {2 * triAvant.ecoute[0], 2 * triAvant.ecoute[1], 0}, 2e-4f));
  // With an element passed as second argument the position is not scaled and stays at (2, 4, 6).
  geo.ScaleElem(0.5f, &geo);
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
}

TEST_F(TriGenois4, KeepsItsSupportAsAReferenceOnly) {
  SceneSupport scene;
  auto b = std::make_unique<t_ptri_genois4>();
  b->nom = "G4";
  b->f_RefSupport = "MAT";
  b->posi = {1, 0, 0};
  // The scene takes ownership, so the raw pointer is valid only while the scene exists.
  auto* geo = scene.ajouter(std::make_unique<t_tri_genois4>(std::move(b)));
  geo->ReInitFromParams(true);
  // The support is reported as a dependency but does not place the sail: positioning declines, and
  // the x of 1 in the position comes from posi alone.
  EXPECT_FALSE(geo->PositionnerSurSupport());
  EXPECT_FALSE(geo->f_positionnementGlobal);
  EXPECT_EQ(geo->f_position[3], 1);
  EXPECT_EQ(geo->GetPremierElementDependant(), scene.support);
  TStringList refs, noms, internes;
  geo->GetRefElementDependants(refs, false, false, &noms);
  geo->GetRefInterneElementDependants(internes, false, false);
  EXPECT_EQ(refs.Lines(), std::vector<std::string>{"MAT"});
  EXPECT_EQ(noms.Lines(), std::vector<std::string>{"G4"});
  // The internal reference list still has one entry, an empty string, rather than being empty.
  EXPECT_EQ(internes.Lines(), std::vector<std::string>{""});
  geo->SetNomRefElementDependant(0, "MAT2");
  EXPECT_EQ(geo->pTriGenois4().f_RefSupport, "MAT2");
  // The wire figure stays in local points.
  EXPECT_TRUE(PointsProches(geo->Noeuds().get_element(0), geo->Ecoute(), 0));
}

TEST_F(TriGenois4, ACopyIsLocalAndComputesTheSameTriangle) {
  t_tri_genois4 source;
  const t_triangle t = source.Triangle();
  // Set on the source so that the copy can be seen to drop it. The copy also starts uncomputed,
  // and its triangle comes from its own calculation on the first request.
  source.f_positionnementGlobal = true;
  auto copie = source.get_copy();
  auto* geo = dynamic_cast<t_tri_genois4*>(copie.get());
  ASSERT_NE(geo, nullptr);
  EXPECT_FALSE(geo->initOk());
  EXPECT_FALSE(geo->f_positionnementGlobal);
  EXPECT_EQ(geo->f_genre, "GEOGENOA4");
  EXPECT_EQ(geo->GetGenreElt(), TRIGE4);
  EXPECT_EQ(geo->NomTypeTriangulation(), "Genoa geometry");
  EXPECT_EQ(geo->Triangle(), t);
}

// ---- Wire figure

TEST_F(TriGenois4, WireFigureNodesAndLines) {
  auto b = etaiVertical();
  // A position away from the origin: the nodes expected below take no account of it, so the figure
  // must be in local points.
  b->posi = {1, 2, 0};
  t_tri_genois4 geo(std::move(b));
  const t_triangle t = geo.Triangle();
  const t_liste_vect3& noeuds = geo.Noeuds();
  ASSERT_EQ(noeuds.Count(), 22);
  auto vers = [](const t_vect3& a, const t_vect3& c, float k) {
    return t_vect3{a[0] + k * (c[0] - a[0]), a[1] + k * (c[1] - a[1]), a[2] + k * (c[2] - a[2])};
  };
  // The reference line runs at the mast-foot height from the aft track end (aft of the
  // mast here) to the stem, pushed out by a tenth of its length at both ends.
  const t_vect3 attendus[22] = {t.ecoute,
                                t.corne,
                                t.drisse,
                                t.amure,
                                {0, 0, 0},
                                {0, 0, 0},
                                {0, 10, 0},
                                {0, 0, 0},
                                {0, 8, 0},
                                {0, 0.988f * 8, 0},
                                {-3, 4, 0},
                                {-7.5f, 4, 0},
                                en3(geo.f_posClewSurRail),
                                {0, 3.2f, 0},
                                vers(t.ecoute, t.drisse, 1 / 14.0f),
                                vers(t.drisse, t.ecoute, 1 / 14.0f),
                                vers(t.ecoute, t.amure, 0.1f),
                                vers(t.amure, t.ecoute, 0.1f),
                                {-7.5f - 0.75f, 0, 0},
                                {0.75f, 0, 0},
                                {0, 0.04f, 0},
                                {0, 0.988f * 8 - 0.04f, 0}};
  for (int32_t i = 0; i < 22; ++i)
    EXPECT_TRUE(PointsProches(noeuds.get_element(i), attendus[i], kTol)) << i;
  // Pairs of node indices, so inserting a node anywhere but at the end shifts them. Sheet, foot
  // and leech appear as 12–0 and four short stubs starting at the corners; 3–20 and 2–21 have no
  // length without an offset.
  const std::vector<std::vector<int32_t>> lignes = {{4, 8},  {4, 5},   {5, 6},  {10, 11},
                                                    {12, 0}, {3, 17},  {0, 16}, {2, 15},
                                                    {0, 14}, {18, 19}, {3, 20}, {2, 21}};
  ASSERT_EQ(geo.f_Mailles.Count(), 12);
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(rangee(geo.f_Mailles, i), lignes[size_t(i)]) << i;

  // An extended track adds a bar across its aft end and the extension.
  geo.SettrackExt(0.5f);
  ASSERT_EQ(geo.Noeuds().Count(), 25);
  // The bar reaches a twentieth of the track length to each side, 4.5 / 20 = 0.225, and the
  // extension goes on from −7.5 to −8. These nodes and lines are appended, so the earlier indices
  // stay valid.
  EXPECT_TRUE(PointsProches(geo.Noeuds().get_element(22), {-7.5f, 4 - 0.225f, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Noeuds().get_element(23), {-7.5f, 4 + 0.225f, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Noeuds().get_element(24), {-8, 4, 0}, kTol));
  ASSERT_EQ(geo.f_Mailles.Count(), 14);
  EXPECT_EQ(rangee(geo.f_Mailles, 12), (std::vector<int32_t>{22, 23}));
  EXPECT_EQ(rangee(geo.f_Mailles, 13), (std::vector<int32_t>{11, 24}));

  // Not on a track of no length.
  geo.BeginUpdate();
  // R2 and D2 now equal R1 and D1, so both ends fall on (−3, 4). Without a track direction neither
  // bar nor extension can be drawn, although the extension is still 0.5, and the count returns to
  // 22.
  geo.SetR2(5);
  geo.SetD2(5);
  geo.EndUpdate();
  EXPECT_EQ(geo.Noeuds().Count(), 22);
}

}  // namespace

}  // namespace tri_genois4_test
