// Genoa geometry, kind 6: the deck points from three distances, the shackles, the mast,
// the spreaders, the levelling, the luff, both clew modes, the invalid-input paths, the
// parameter access and the wire figure.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "placement_fixtures.h"
#include "sail_placement/tri_genois6.h"
#include "support/scripted_dialogs.h"

namespace tri_genois6_test {

using namespace placementtest;

namespace {

// Lengths here run up to about 10, so this tolerance leaves room for float rounding over several
// steps. Points that should be plain copies are compared with == or with a tolerance of 0 instead.
constexpr float kTol = 1e-4f;  // lengths
const char* const kMessage = "Genoa(6) geometry calculation error; invalid input.";
// The fallback triangle that Triangle() has to return, compared for exact equality, when the
// measures are invalid.
const t_triangle kSecours{{0, 0, 0}, {0, 20, 0}, {-20, 0, 0}, {-20, 20, 0}};

using Noms = std::vector<std::string>;

std::vector<int32_t> rangee(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }
// Noeuds() is called for its effect and its result is dropped: f_Mailles is a plain field, and
// reading it cannot start a calculation by itself. Without the call, lines read just after a
// parameter change could be those of the previous state.
std::vector<std::vector<int32_t>> lignes(t_tri_genois6& geo) {
  geo.Noeuds();
  std::vector<std::vector<int32_t>> r;
  for (int32_t i = 0; i < geo.f_Mailles.Count(); ++i) r.push_back(rangee(geo.f_Mailles, i));
  return r;
}
// A line matches only as a whole and in node order: {17, 30, 6} does not count as {17, 6}, nor
// does {6, 17}.
bool contientLigne(t_tri_genois6& geo, const std::vector<int32_t>& l) {
  for (const auto& x : lignes(geo))
    if (x == l) return true;
  return false;
}
t_vect3 moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// k counts in lengths of v, so it is a distance only when v is a unit vector.
t_vect3 plusK(const t_vect3& a, const t_vect3& v, float k) {
  return {a[0] + k * v[0], a[1] + k * v[1], a[2] + k * v[2]};
}
// k = 0 gives a and k = 1 gives b. It is not clamped, so values outside that range continue along
// the line.
t_vect3 vers(const t_vect3& a, const t_vect3& b, float k) { return plusK(a, moins(b, a), k); }
float scalaire(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
t_vect3 vectoriel(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// A null vector would divide by zero and give non-finite coordinates, so callers must pass the
// difference of two distinct points.
t_vect3 unitaire(const t_vect3& v) {
  const float n = std::sqrt(scalaire(v, v));
  return {v[0] / n, v[1] / n, v[2] / n};
}
// Distance to the unbounded line through A and B, as the cross product's length over the length of
// AB. For P (0, 3, 0), A at the origin and B (2, 0, 0) the product has length 6, and 6 / 2 = 3. A
// point beyond either end still measures 0 if it is on the line, and A and B must differ.
float distanceDroite(const t_vect3& P, const t_vect3& A, const t_vect3& B) {
  const t_vect3 c = vectoriel(moins(P, A), moins(B, A));
  return std::sqrt(scalaire(c, c)) / distance(A, B);
}
// Turns P about the vertical (y) axis through C by phi radians, keeping its height. The sign
// matters to callers: an offset of 1 along x turned by a quarter turn ends at -1 along z.
t_vect3 tournerVerticale(const t_vect3& P, const t_vect3& C, float phi) {
  const float x = P[0] - C[0], z = P[2] - C[2];
  return {C[0] + x * std::cos(phi) + z * std::sin(phi), P[1],
          C[2] - x * std::sin(phi) + z * std::cos(phi)};
}

// Takes two pairs, each a tip distance followed by its unhook distance. Every other field keeps
// its default, including the spreader count, which is two.
std::unique_ptr<t_ptri_genois6> deuxBarres(float t1, float u1, float t2, float u2) {
  auto b = std::make_unique<t_ptri_genois6>();
  b->c_Spreader1TipToTackPin = t1;
  b->c_Spreader1UnhookDownToTackPin = u1;
  b->c_Spreader2TipToTackPin = t2;
  b->c_Spreader2UnhookDownToTackPin = u2;
  return b;
}

// GoogleTest builds a new fixture for each test, so the dialog record starts empty every time. A
// test that runs several cases in one body has to clear it between them.
class TriGenois6 : public ::testing::Test {
protected:
  // As a fixture member it is built before, and destroyed after, the geometries local to a test
  // body, so it is there for their whole life.
  testsupport::ScriptedDialogs dialogues_;
};

// ---- Deck points and levelling

TEST_F(TriGenois6, DefaultsPlaceEachDeckPointAtItsThreeDistances) {
  t_tri_genois6 geo;
  // Asked before any point field is read, because the fields are public data and reading one does
  // not trigger a calculation. The assertion also stops the test early, since the comparisons
  // below mean nothing for a failed geometry.
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(dialogues_.entries().empty());
  const t_ptri_genois6& p = geo.pTriGenois6();
  // The stem is the reference of the frame: x and z are 0 and its height is the sheer measured
  // there, 1 by default.
  EXPECT_TRUE(PointsProches(geo.f_PtStem, {0, 1, 0}, kTol));
  EXPECT_NEAR(distance(geo.f_PtMaxHoist, geo.f_PtStem), 9.7f, kTol);
  EXPECT_NEAR(distance(geo.f_PtMaxHoist, geo.f_PtDeckMastInterFwd), 8.9f, kTol);
  EXPECT_NEAR(distance(geo.f_PtDeckMastInterFwd, geo.f_PtStem), 3.1f, kTol);
  // Expected distances to the stem, to the maximum hoist and to the centre line. The values are
  // written out rather than read from the parameters, so a changed default also shows up here.
  const struct {
    const t_vect3* point;
    float versStem, versHoist, versAxe;
  } points[] = {
      {&geo.f_PtDeckMid, 1.6f, 9.4f, 1.0f},        {&geo.f_ptTrack1Front, 2.8f, 9.2f, 1.05f},
      {&geo.f_ptTrack1Back, 4.3f, 9.15f, 1.1f},    {&geo.f_ptTrack2Front, 4.0f, 9.1f, 1.2f},
      {&geo.f_ptTrack2Back, 6.0f, 9.3f, 1.2f},     {&geo.f_ptFwdLowerShroudCp, 3.1f, 9.25f, 1.0f},
      {&geo.f_ptAftLowerShroudCp, 3.9f, 9.2f, 1.0f}, {&geo.f_ptCapShroudCp, 3.6f, 9.1f, 1.2f},
      {&geo.f_ptInHauler, 3.4f, 8.9f, 0.6f},       {&geo.f_ptOutBoardLead1, 3.6f, 8.6f, 1.3f},
      {&geo.f_ptOutBoardLead2, 3.6f, 8.6f, 1.5f},
  };
  for (const auto& c : points) {
    // The stem distance 3.6 belongs to three rows, the cap shroud and both outboard leads, so a
    // trace showing it has to be told apart by the other expected values.
    SCOPED_TRACE(c.versStem);
    EXPECT_NEAR(distance(*c.point, geo.f_PtStem), c.versStem, kTol);
    EXPECT_NEAR(distance(*c.point, geo.f_PtMaxHoist), c.versHoist, kTol);
    // The distance to the centre line is the z coordinate itself, and its positive sign fixes
    // which side the point is on. Levelling leaves z alone, hence the much tighter tolerance.
    EXPECT_NEAR((*c.point)[2], c.versAxe, 1e-6f);
  }
  EXPECT_TRUE(geo.f_PtDeckMidOk);
  EXPECT_TRUE(geo.f_ptFwdLowerShroudCpOk);
  EXPECT_TRUE(geo.f_ptAftLowerShroudCpOk);
  // Equal sheer heights: the cap-shroud chainplate ends at the stem's height.
  EXPECT_NEAR(geo.f_ptCapShroudCp[1], 1.0f, kTol);
  // The mast: its aft face a section width behind the front one.
  EXPECT_NEAR(distance(geo.f_PtDeckMastInterAft, geo.f_PtDeckMastInterFwd), 0.2f, kTol);
  EXPECT_NEAR(distance(geo.f_PtTopMastAft, geo.f_PtMaxHoist), 0.2f, kTol);
  // Aft is towards negative x. The distance checks alone would also accept an aft face lying in
  // front of the forward one.
  EXPECT_LT(geo.f_PtDeckMastInterAft[0], geo.f_PtDeckMastInterFwd[0]);
  // The car on track 1.
  EXPECT_NEAR(distance(geo.f_ptCarPos, geo.f_ptTrack1Front), p.c_TrackPosFromFront, kTol);
  EXPECT_NEAR(distanceDroite(geo.f_ptCarPos, geo.f_ptTrack1Front, geo.f_ptTrack1Back), 0, kTol);

  // Nine fixed names come first, then a base and a tip for each placed spreader: 9 + 2 * 2 = 13
  // with the default two.
  EXPECT_EQ(geo.GetNomAncragesInduits().Lines(),
            (Noms{"Clew", "Tack", "HeadFwd", "HeadAft", "Stem", "MaxHoist",
                  "BottomFurlingShackle", "BottomShackle", "TopFurlingShackle", "Spreader1Base",
                  "Spreader1TipStbd", "Spreader2Base", "Spreader2TipStbd"}));
  // The points run parallel to the names, so element 12 must be the tip of the second spreader,
  // the last name in the list.
  const t_liste_vect3& a = geo.GetAncragesInduits();
  EXPECT_EQ(a.get_element(4), geo.f_PtStem);
  EXPECT_EQ(a.get_element(5), geo.f_PtMaxHoist);
  EXPECT_EQ(a.get_element(6), geo.f_PtBottomFurlingShackle);
  EXPECT_EQ(a.get_element(7), geo.f_PtBottomShackle);
  EXPECT_EQ(a.get_element(8), geo.f_PtTopFurlingShackle);
  EXPECT_EQ(a.get_element(9), geo.f_ptSpreaderBase1);
  EXPECT_EQ(a.get_element(12), geo.f_ptSpreaderTip2);
  // Tolerance 0 asks for the very same coordinates. The halyard is anchored at the maximum hoist,
  // which need not be where the head of the sail is.
  EXPECT_TRUE(PointsProches(geo.AncrageAmure(), geo.Amure(), 0));
  EXPECT_TRUE(PointsProches(geo.AncrageDrisse(), geo.f_PtMaxHoist, 0));
  EXPECT_TRUE(PointsProches(geo.AncrageEcoute(), geo.f_ptCarPos, 0));
}

TEST_F(TriGenois6, LevellingRaisesTheSheerLineAsMeasured) {
  auto b = std::make_unique<t_ptri_genois6>();
  b->c_SheerAtStem = 1.2f;
  b->c_SheerAtCapShroud = 0.9f;
  t_tri_genois6 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(PointsProches(geo.f_PtStem, {0, 1.2f, 0}, kTol));
  // 0.9 - 1.2 = -0.3: the chainplate ends lower than the stem by the difference of the two sheer
  // heights.
  EXPECT_NEAR(geo.f_ptCapShroudCp[1] - geo.f_PtStem[1], -0.3f, kTol);
  // A rigid turn: the measures still hold.
  EXPECT_NEAR(distance(geo.f_ptCapShroudCp, geo.f_PtMaxHoist), 9.1f, kTol);
  EXPECT_NEAR(distance(geo.f_ptTrack2Back, geo.f_PtStem), 6.0f, kTol);
}

TEST_F(TriGenois6, UnmeasuredDeckMiddleAndLowerShroudsFallBack) {
  auto b = std::make_unique<t_ptri_genois6>();
  // One tiny or zero distance is enough to make a point count as unmeasured, whichever of its
  // distances it is. The three cases cover a stem distance of 0.001, a hoist distance of 0 and a
  // stem distance of 0.0005.
  b->c_DeckMidPtOnSheerLineToStem = 0.001f;
  b->c_FwdLowerShroudToMaxHoist = 0;
  b->c_AftLowerShroudToStem = 0.0005f;
  t_tri_genois6 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_FALSE(geo.f_PtDeckMidOk);
  // An unmeasured deck middle takes the stem's position, while unmeasured lower shrouds take the
  // mast's front deck point. The fields thus always hold usable coordinates, and only the Ok flags
  // tell a fallback from a measured point.
  EXPECT_EQ(geo.f_PtDeckMid, geo.f_PtStem);
  EXPECT_FALSE(geo.f_ptFwdLowerShroudCpOk);
  EXPECT_FALSE(geo.f_ptAftLowerShroudCpOk);
  EXPECT_EQ(geo.f_ptFwdLowerShroudCp, geo.f_PtDeckMastInterFwd);
  EXPECT_EQ(geo.f_ptAftLowerShroudCp, geo.f_PtDeckMastInterFwd);
  // The fallback points must not be drawn: neither the deck line through node 10 nor a shroud
  // starting at node 15 or 16 may appear.
  for (const auto& l : lignes(geo)) {
    EXPECT_NE(l, (std::vector<int32_t>{39, 10, 38}));
    EXPECT_NE(l[0], 15);
    EXPECT_NE(l[0], 16);
  }
  // Restoring the default distance must bring the deck line back, which shows that the flag is
  // worked out anew after a change and does not stick.
  geo.SetByIndex(11, 1.6f);  // the deck middle measured again
  EXPECT_TRUE(contientLigne(geo, {39, 10, 38}));
}

TEST_F(TriGenois6, NonTrianglesPutThePointOnTheStayLineWithoutFailure) {
  auto b = std::make_unique<t_ptri_genois6>();
  // Spheres of radius 1 and 2 around two points 9.7 apart cannot meet. This counts as a placed
  // point and not as invalid input.
  b->c_InHaulerToStem = 1;
  b->c_InHaulerToMaxHoist = 2;
  b->c_InHaulerToCenterLine = 0;
  t_tri_genois6 geo(std::move(b));
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_NEAR(distanceDroite(geo.f_ptInHauler, geo.f_PtStem, geo.f_PtMaxHoist), 0, kTol);
  // The stay and mast front meet no triangle: the hoist point drops onto the deck line.
  geo.SetByIndex(4, 20);
  geo.Triangle();
  EXPECT_TRUE(dialogues_.entries().empty());
}

// ---- Shackles and luff

TEST_F(TriGenois6, FurlingRunsTheLuffBetweenTheFurlerShackles) {
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    auto b = std::make_unique<t_ptri_genois6>();
    b->c_modeFurling = mode;
    // With no reduction the tack and head fall exactly on the shackles. Any other value would move
    // the head down the luff and break the comparisons below.
    b->c_LuffReduc = 0;
    t_tri_genois6 geo(std::move(b));
    ASSERT_TRUE(geo.TrianguValide());
    // Unit vector up the stay, so the factors of m below are plain lengths.
    const t_vect3 m = unitaire(moins(geo.f_PtMaxHoist, geo.f_PtStem));
    EXPECT_TRUE(PointsProches(geo.f_PtBottomShackle, plusK(geo.f_PtStem, m, 0.05f), kTol));
    EXPECT_EQ(geo.f_PtBottomFurlingShackle, geo.f_PtBottomShackle);
    EXPECT_TRUE(PointsProches(geo.Amure(), geo.f_PtBottomShackle, kTol));
    if (mode == 1) {
      EXPECT_TRUE(PointsProches(geo.f_PtTopFurlingShackle,
                                plusK(geo.f_PtBottomFurlingShackle, m, 8.8f), kTol));
      // The check point is measured down from the hoist, independently of the bottom shackle. Here
      // it lies 9.7 - 9.3 = 0.4 from the stem, against 0.05 for the shackle; outside furling mode
      // it lies at 9.7 - 8.8 = 0.9.
      EXPECT_TRUE(PointsProches(geo.f_PtTackPinOrBottomShackleCheck,
                                plusK(geo.f_PtMaxHoist, m, -9.3f), kTol));
      EXPECT_TRUE(PointsProches(geo.Drisse(), geo.f_PtTopFurlingShackle, kTol));
    } else {
      EXPECT_EQ(geo.f_PtTopFurlingShackle, geo.f_PtMaxHoist);
      EXPECT_TRUE(PointsProches(geo.f_PtTackPinOrBottomShackleCheck,
                                plusK(geo.f_PtMaxHoist, m, -8.8f), kTol));
      EXPECT_TRUE(PointsProches(geo.Drisse(), geo.f_PtMaxHoist, kTol));
    }
  }
}

TEST_F(TriGenois6, MarginsAndReductionShortenTheLuff) {
  auto b = std::make_unique<t_ptri_genois6>();
  b->c_TackMargin = 0.1f;
  b->c_HeadMargin = 0.2f;
  b->c_LuffReduc = 0.02f;
  t_tri_genois6 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  const t_vect3 q = unitaire(moins(geo.f_PtMaxHoist, geo.f_PtBottomShackle));
  const t_vect3 tack = plusK(geo.f_PtBottomShackle, q, 0.1f);
  // The margins come off first and the reduction applies to what is left: 9.65 - 0.3 = 9.35, then
  // 0.98 * 9.35 = 9.163. Reducing before taking the margins off would give 9.157, a gap well above
  // the tolerance.
  const float luff = distance(geo.f_PtMaxHoist, geo.f_PtBottomShackle) - 0.3f;
  EXPECT_TRUE(PointsProches(geo.Amure(), tack, kTol));
  EXPECT_TRUE(PointsProches(geo.Drisse(), plusK(tack, q, 0.98f * luff), kTol));
}

// ---- Spreaders

TEST_F(TriGenois6, SpreaderPairsAreSortedByUnhookDistanceWhateverTheirSlots) {
  // The same two pairs in opposite slots. Only equality between the two geometries is asked here,
  // whether or not the pairs can be reached.
  t_tri_genois6 a(deuxBarres(3.1f, 2.0f, 5.2f, 5.5f));
  t_tri_genois6 b(deuxBarres(5.2f, 5.5f, 3.1f, 2.0f));
  ASSERT_TRUE(a.TrianguValide());
  ASSERT_TRUE(b.TrianguValide());
  for (int32_t k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(PointsProches(a.ptSpreaderBase(k), b.ptSpreaderBase(k), 1e-5f));
    EXPECT_TRUE(PointsProches(a.ptSpreaderTip(k), b.ptSpreaderTip(k), 1e-5f));
    EXPECT_EQ(a.ptSpreaderOk(k), b.ptSpreaderOk(k));
  }
  // The lower spreader takes the pair with the smaller unhook distance: with pairs the
  // measures can reach, each tip lies at its distances from the tack pin and from the
  // maximum hoist (the luff above its unhook point).
  for (bool permute : {false, true}) {
    SCOPED_TRACE(permute);
    t_tri_genois6 c(permute ? deuxBarres(7.2f, 6.75f, 5.1f, 3.95f)
                            : deuxBarres(5.1f, 3.95f, 7.2f, 6.75f));
    ASSERT_TRUE(c.TrianguValide());
    ASSERT_TRUE(c.ptSpreaderOk(1));
    ASSERT_TRUE(c.ptSpreaderOk(2));
    EXPECT_NEAR(distance(c.f_ptSpreaderTip1, c.f_PtBottomShackle), 5.1f, kTol);
    // The luff left above the unhook point is swung out to the tip, so its length is the distance
    // from tip to hoist: 9.65 - 3.95 = 5.7 for the lower spreader and 9.65 - 6.75 = 2.9 for the
    // upper one.
    EXPECT_NEAR(distance(c.f_ptSpreaderTip1, c.f_PtMaxHoist), 9.7f - 0.05f - 3.95f, kTol);
    EXPECT_NEAR(distance(c.f_ptSpreaderTip2, c.f_PtBottomShackle), 7.2f, kTol);
    EXPECT_NEAR(distance(c.f_ptSpreaderTip2, c.f_PtMaxHoist), 9.7f - 0.05f - 6.75f, kTol);
    // The base on the mast axis, level with the tip; the tip outboard.
    const t_vect3 S = vers(c.f_PtDeckMastInterFwd, c.f_PtDeckMastInterAft, 0.5f);
    const t_vect3 O = unitaire(moins(c.f_PtMaxHoist, c.f_PtDeckMastInterFwd));
    for (int32_t k = 1; k <= 2; ++k) {
      EXPECT_NEAR(distanceDroite(c.ptSpreaderBase(k), S, plusK(S, O, 1)), 0, kTol);
      // A zero product with O means the spreader is square to the mast, so base and tip are level
      // along the mast rather than in y.
      EXPECT_NEAR(scalaire(moins(c.ptSpreaderTip(k), c.ptSpreaderBase(k)), O), 0, kTol);
      EXPECT_GT(c.ptSpreaderTip(k)[2], 0.3f);
    }
    EXPECT_LT(c.f_ptSpreaderTip1[1], c.f_ptSpreaderTip2[1]);
  }
  EXPECT_FALSE(a.ptSpreaderOk(3));
  EXPECT_EQ(a.f_ptSpreaderTip3, a.f_PtStem);
}

TEST_F(TriGenois6, SpreadersThatCannotBeReachedKeepTheirFirstEstimate) {
  // Zero distances: the spheres never meet.
  t_tri_genois6 geo;
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(dialogues_.entries().empty());
  const t_vect3 S = vers(geo.f_PtDeckMastInterFwd, geo.f_PtDeckMastInterAft, 0.5f);
  const t_vect3 O = unitaire(moins(geo.f_PtMaxHoist, geo.f_PtDeckMastInterFwd));
  // Distance from the chainplate to the mast axis, the unit in which the estimated spreader
  // lengths are expressed.
  const float dX = distanceDroite(geo.f_ptCapShroudCp, S, plusK(S, O, 1));
  // Heights are fractions of the mast front's length from deck to hoist, so the first base sits at
  // 0.376 * 8.9 = 3.35 along the axis and the second at 0.688 * 8.9 = 6.12.
  const float hauteurs[2] = {0.376f, 0.688f}, longueurs[2] = {1.074f, 0.701f};
  for (int32_t k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    // The flag is false although base and tip are usable and the geometry as a whole stays valid.
    EXPECT_FALSE(geo.ptSpreaderOk(k));
    EXPECT_TRUE(PointsProches(geo.ptSpreaderBase(k), plusK(S, O, hauteurs[k - 1] * 8.9f), kTol));
    EXPECT_NEAR(distance(geo.ptSpreaderTip(k), geo.ptSpreaderBase(k)), longueurs[k - 1] * dX,
                kTol);
  }
}

TEST_F(TriGenois6, SpreaderCountOutsideOneToFourPlacesNone) {
  // 0 is a boat without spreaders, while 5 and -1 are counts out of range. All three leave the
  // geometry valid.
  for (int32_t n : {0, 5, -1}) {
    SCOPED_TRACE(n);
    auto b = deuxBarres(3.1f, 2.0f, 5.2f, 5.5f);
    b->c_nbSpreaders = n;
    t_tri_genois6 geo(std::move(b));
    ASSERT_TRUE(geo.TrianguValide());
    // Unplaced spreaders stay at the origin, levelled with the boat onto the stem.
    for (int32_t k = 1; k <= 4; ++k) {
      EXPECT_FALSE(geo.ptSpreaderOk(k));
      EXPECT_EQ(geo.ptSpreaderTip(k), geo.f_PtStem);
      EXPECT_EQ(geo.ptSpreaderBase(k), geo.f_PtStem);
    }
    EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 9);
    // Only a count of 0 draws the cap shroud straight from chainplate to hoist. For 5 and -1 that
    // line must be absent. The lower shrouds run up to the hoist in all three cases, having no
    // spreader base to end on.
    EXPECT_EQ(contientLigne(geo, {17, 6}), n == 0);
    EXPECT_TRUE(contientLigne(geo, {15, 6}));
    EXPECT_TRUE(contientLigne(geo, {16, 6}));
    EXPECT_FALSE(contientLigne(geo, {29, 30}));
  }
}

// ---- Clew

TEST_F(TriGenois6, SheetLengthModePlacesTheClewFromTheLead) {
  auto b = std::make_unique<t_ptri_genois6>();
  // Without the lateral angle the clew lies exactly on the line from the lead to the aim point,
  // which gives a reference position for the turn tested next.
  b->c_SheetDirLat = 0;
  t_tri_genois6 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  const t_vect3 R = geo.f_ptCarPos;
  // The aim point, 0.42 of the way up the luff from tack to head.
  const t_vect3 G = vers(geo.Amure(), geo.Drisse(), 0.42f);
  const t_vect3 C = geo.Ecoute();
  EXPECT_TRUE(PointsProches(C, plusK(R, unitaire(moins(G, R)), 0.3f), kTol));
  geo.SetByIndex(t_tri_genois6::kSheetDirLat, 15 * kDeg);
  // C and R are copies taken before the change, so the new clew is compared with the old one
  // turned about the lead. A positive lateral angle is a negative turn in the helper: a forward
  // offset of 1 gains sin 15° = 0.26 in z.
  EXPECT_TRUE(PointsProches(geo.Ecoute(), tournerVerticale(C, R, -15 * kDeg), kTol));
  EXPECT_TRUE(PointsProches(geo.AncrageEcoute(), R, 0));
  EXPECT_TRUE(contientLigne(geo, {21, 0}));
}

TEST_F(TriGenois6, OutboardLeadReplacesTheCarAsTheClewAnchorage) {
  const struct {
    int32_t lead;
    std::vector<int32_t> ecoute, barber;
  } cas[] = {{0, {21, 19, 0}, {18, 19}}, {1, {21, 20, 0}, {18, 20}}, {-1, {21, 0}, {}}};
  // 0 and 1 choose an outboard lead and -1 means none. With a lead, the sheet runs from the car
  // (21) through the lead (19 or 20) to the clew (0), and a second line ties the inhauler (18) to
  // that lead.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.lead);
    auto b = std::make_unique<t_ptri_genois6>();
    b->c_idOutBoardLeadUsed = c.lead;
    t_tri_genois6 geo(std::move(b));
    ASSERT_TRUE(geo.TrianguValide());
    const t_vect3 R = c.lead == 0   ? geo.f_ptOutBoardLead1
                      : c.lead == 1 ? geo.f_ptOutBoardLead2
                                    : geo.f_ptCarPos;
    EXPECT_TRUE(PointsProches(geo.AncrageEcoute(), R, 0));
    // The sheet length counts from the lead in use, not from the car behind it.
    EXPECT_NEAR(distance(geo.Ecoute(), R), 0.3f, kTol);
    EXPECT_TRUE(contientLigne(geo, c.ecoute));
    if (!c.barber.empty()) {
      EXPECT_TRUE(contientLigne(geo, c.barber));
    }
  }
}

TEST_F(TriGenois6, SecondTrackCarriesTheCar) {
  auto b = std::make_unique<t_ptri_genois6>();
  // Track numbers start at 0, so 1 is the second track.
  b->c_idTrackUsed = 1;
  b->c_TrackPosFromFront = 0.5f;
  t_tri_genois6 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_NEAR(distance(geo.f_ptCarPos, geo.f_ptTrack2Front), 0.5f, kTol);
  EXPECT_NEAR(distanceDroite(geo.f_ptCarPos, geo.f_ptTrack2Front, geo.f_ptTrack2Back), 0, kTol);
}

TEST_F(TriGenois6, LpModeFindsTheClewAtTheLpFromTheForestay) {
  for (int32_t piste : {0, 1}) {
    SCOPED_TRACE(piste);
    auto b = std::make_unique<t_ptri_genois6>();
    b->c_ClewMode = 1;
    b->c_idTrackUsed = piste;
    b->c_LP = 4.2f;
    t_tri_genois6 geo(std::move(b));
    ASSERT_TRUE(geo.TrianguValide());
    const t_vect3 K = piste == 1 ? geo.f_ptTrack2Front : geo.f_ptTrack1Front;
    const t_vect3 E = piste == 1 ? geo.f_ptTrack2Back : geo.f_ptTrack1Back;
    const t_vect3 C = geo.Ecoute();
    EXPECT_NEAR(distanceDroite(C, geo.f_PtStem, geo.f_PtMaxHoist), 4.2f, kTol);
    // On the track line raised by the clew height in the track's vertical plane.
    const t_vect3 P0 = geo.f_Dicho_PtFrontTrackDecClewHeight;
    // Four checks together pin this point: 0.3 from the track's front end, square to the track, at
    // the same z, and on the upper of the two sides that remain.
    EXPECT_NEAR(distance(P0, K), 0.3f, kTol);
    EXPECT_NEAR(scalaire(moins(P0, K), moins(E, K)), 0, kTol);
    EXPECT_NEAR(P0[2], K[2], 1e-6f);
    EXPECT_GT(P0[1], K[1]);
    EXPECT_NEAR(distanceDroite(C, P0, plusK(P0, geo.f_Dicho_vecTrackNorme, 1)), 0, kTol);
    EXPECT_EQ(geo.f_Dicho_PtStem, geo.f_PtStem);
    EXPECT_EQ(geo.f_Dicho_PtMaxHoist, geo.f_PtMaxHoist);
    // The car: on the track line, in the vertical plane of the aim point and the clew.
    const t_vect3 car = geo.f_ptCarPos;
    EXPECT_NEAR(distanceDroite(car, K, E), 0, kTol);
    const t_vect3 G = vers(geo.Amure(), geo.Drisse(), 0.42f);
    // This normal is square to both the z axis and the line from aim point to clew, so a zero
    // product below puts the car in the plane that those two directions span through the clew.
    const t_vect3 normale = unitaire(vectoriel({0, 0, 1}, moins(C, G)));
    EXPECT_NEAR(scalaire(moins(car, C), normale), 0, kTol);
    EXPECT_TRUE(PointsProches(geo.AncrageEcoute(), car, 0));
  }
}

TEST_F(TriGenois6, LpSearchAlongATrackSquareToTheStayGivesTheLpItself) {
  // The front track end on the stay 2 from the stem, the aft end 3 aft of it square to the
  // stay: the distance to the stay grows linearly along the track.
  auto b = std::make_unique<t_ptri_genois6>();
  b->c_MaxHoistToStem = 10;
  b->c_StemToDeckMastInterFwd = 3;
  b->c_MaxHoistToDeckMastInterFwd = 9.5f;
  // 2 + 8 = 10, the length of the stay, so the front end lies on the stay. The aft end is offset
  // by 3 at a right angle there: its distances are the roots of 2² + 3² = 13 and 8² + 3² = 73.
  b->c_Track1FrontToStem = 2;
  b->c_Track1FrontToMaxHoist = 8;
  b->c_Track1FrontToCenterLine = 0;
  b->c_Track1BackToStem = std::sqrt(13.0f);
  b->c_Track1BackToMaxHoist = std::sqrt(73.0f);
  b->c_Track1BackToCenterLine = 0;
  b->c_ClewMode = 1;
  b->c_LP = 2.75f;
  t_tri_genois6 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  const t_vect3 P0 = geo.f_Dicho_PtFrontTrackDecClewHeight;
  // Raising the track's front end square to this track moves it along the stay, so the search
  // starts at distance 0. The distance travelled then equals the LP, and 2.75 falls within the
  // track's length of 3.
  EXPECT_NEAR(distanceDroite(P0, geo.f_PtStem, geo.f_PtMaxHoist), 0, kTol);
  EXPECT_TRUE(PointsProches(geo.Ecoute(), plusK(P0, geo.f_Dicho_vecTrackNorme, 2.75f), kTol));

  // Out of reach: the solver stops short and its last value is used.
  geo.SetByIndex(t_tri_genois6::kLP, 1000);
  EXPECT_TRUE(geo.TrianguValide());
  // An unreachable LP is not invalid input. Only the clew's place on the search line is asserted,
  // not how far along it the solver got.
  EXPECT_NEAR(distanceDroite(geo.Ecoute(), P0, plusK(P0, geo.f_Dicho_vecTrackNorme, 1)), 0, kTol);
}

TEST_F(TriGenois6, SearchStateIsWrittenOnlyInLpMode) {
  auto b = std::make_unique<t_ptri_genois6>();
  b->c_ClewMode = 1;
  t_tri_genois6 geo(std::move(b));
  ASSERT_TRUE(geo.TrianguValide());
  const t_vect3 P0 = geo.f_Dicho_PtFrontTrackDecClewHeight;
  geo.BeginUpdate();
  // The mode changes before the track. If the track changed while LP mode still held, a
  // calculation in between could write a new start point and fail the last check. Since the second
  // track has another front end, an unchanged start point shows that nothing was written.
  geo.SetIntByIndex(t_tri_genois6::kClewMode, 0);
  geo.SetIntByIndex(t_tri_genois6::kIdTrackUsed, 1);
  geo.EndUpdate();
  ASSERT_TRUE(geo.TrianguValide());
  EXPECT_EQ(geo.f_Dicho_PtFrontTrackDecClewHeight, P0);
}

// ---- Invalid input

TEST_F(TriGenois6, InvalidMeasuresEndWithTheMessageOnceAndNoAnchorage) {
  // Each row breaks one rule with a value set by index: 3.0 exceeds the track end's 2.8 to the
  // stem, 9.5 exceeds the inhauler's 8.9 to the hoist, and a sheer of 10 against 1 differs by 9
  // over a distance of 3.6.
  const struct {
    const char* nom;
    int32_t index;
    float valeur;
  } cas[] = {
      {"track end farther from the centre line than from the stem", 16, 3.0f},
      {"inhauler farther from the centre line than from the hoist", 37, 9.5f},
      {"sheer difference beyond the stem to chainplate distance", 46, 10},
      {"cap-shroud chainplate at the stem", 0, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogues_.clear();
    auto b = std::make_unique<t_ptri_genois6>();
    // Index 0 belongs to no property and marks the case that needs three fields at once. With 0 to
    // the stem and 9.7 to the hoist, the chainplate falls on the stem, and levelling has no
    // baseline to turn.
    if (c.index == 0) {
      b->c_CapShroudToStem = 0;
      b->c_CapShroudToCenterLine = 0;
      b->c_CapShroudToMaxHoist = 9.7f;
    }
    t_tri_genois6 geo(std::move(b));
    if (c.index != 0) geo.SetByIndex(c.index, c.valeur);
    EXPECT_FALSE(geo.TrianguValide());
    EXPECT_EQ(geo.Triangle(), kSecours);
    // Both validity and triangle have been asked for by now, yet only one message may have been
    // shown.
    EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
    EXPECT_EQ(geo.GetAncragesInduits().Count(), 0);
    // The figure keeps its full node count after a failure, and no coordinate may be infinite or
    // NaN, so it can still be drawn.
    ASSERT_EQ(geo.Noeuds().Count(), 44);
    for (int32_t i = 0; i < 44; ++i)
      for (int32_t k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(geo.Noeuds().get_element(i)[k])) << i;
    geo.Triangle();
    EXPECT_EQ(dialogues_.texts().size(), 1u);
  }
}

TEST_F(TriGenois6, ALaterValidComputationIsValidAgain) {
  t_tri_genois6 geo;
  geo.SetByIndex(16, 3.0f);
  EXPECT_FALSE(geo.TrianguValide());
  // 1.05 is the default distance, so all thirteen anchorages must come back. The single message
  // still dates from the failed calculation.
  geo.SetByIndex(16, 1.05f);
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_EQ(geo.GetAncragesInduits().Count(), 13);
  EXPECT_EQ(dialogues_.texts().size(), 1u);
}

// ---- Properties

TEST_F(TriGenois6, PropertiesFollowTheirIndexTable) {
  t_tri_genois6 geo;
  // This must stay a reference to the geometry's own parameters: the tables below hold pointers
  // into it and expect to see what the setters write.
  const t_ptri_genois6& p = geo.pTriGenois6();
  const struct {
    int32_t index;
    const float* champ;
  } reels[] = {{1, &p.f_longueur_corne},
               {3, &p.f_twist_corne},
               {4, &p.c_MaxHoistToDeckMastInterFwd},
               {10, &p.c_StemToTackPinOrBottomShackle},
               {13, &p.c_DeckMidPtOnSheerLineToCenterLine},
               {43, &p.c_OutBoardLead2ToCenterLine},
               {46, &p.c_SheerAtCapShroud},
               {50, &p.c_LuffReduc},
               {51, &p.c_TrackPosFromFront},
               {52, &p.c_SheetDirVert},
               {53, &p.c_SheetDirLat},
               {54, &p.c_SheetLength},
               {56, &p.c_HeadMargin},
               {57, &p.c_TackMargin},
               {59, &p.c_LP},
               {60, &p.c_2DClewHeight},
               {61, &p.c_Spreader1TipToTackPin},
               {64, &p.c_Spreader4TipToTackpin},
               {65, &p.c_Spreader1UnhookDownToTackPin},
               {68, &p.c_Spreader4UnhookDownToTackPin}};
  for (const auto& r : reels) {
    SCOPED_TRACE(r.index);
    // Multiples of 0.125 are exact in float and differ for each index, so 61 gives 7.625. Exact
    // comparison is therefore possible, and a swapped index shows. The values need not form a
    // valid geometry, as only the parameters are read.
    geo.SetByIndex(r.index, 0.125f * float(r.index));
    EXPECT_EQ(*r.champ, 0.125f * float(r.index));
    EXPECT_EQ(geo.GetByIndex(r.index), *r.champ);
  }
  EXPECT_EQ(geo.ClewHeight(), p.c_2DClewHeight);
  const struct {
    int32_t index;
    const int32_t* champ;
  } entiers[] = {{47, &p.c_nbSpreaders},
                 {48, &p.c_idTrackUsed},
                 {49, &p.c_idOutBoardLeadUsed},
                 {55, &p.c_modeFurling},
                 {58, &p.c_ClewMode}};
  for (const auto& e : entiers) {
    SCOPED_TRACE(e.index);
    geo.SetIntByIndex(e.index, e.index);
    EXPECT_EQ(*e.champ, e.index);
    EXPECT_EQ(geo.GetIntByIndex(e.index), e.index);
    // The real accessors do not reach the integer fields.
    EXPECT_EQ(geo.GetByIndex(e.index), 0);
    geo.SetByIndex(e.index, 3);
    EXPECT_EQ(*e.champ, e.index);
  }
  // Index 50 is a real property, so the integer getter answers 0. Indices 0 and 69 lie just
  // outside the table of 1 to 68 and also read as 0.
  EXPECT_EQ(geo.GetIntByIndex(50), 0);
  EXPECT_EQ(geo.GetByIndex(69), 0);
  EXPECT_EQ(geo.GetByIndex(0), 0);
  // These two fields have no row in the tables, and none of the writes above may have touched
  // them.
  EXPECT_EQ(p.c_2DLP, 2.7f);
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
}

TEST_F(TriGenois6, HeadAngleChangesOnlyTheGaffTwist) {
  t_tri_genois6 geo;
  // A copy, not a reference, so it keeps the values from before the update.
  const t_ptri_genois6 avant = geo.pTriGenois6();
  geo.UpdateAngleTetiere(5);
  t_ptri_genois6 apres = geo.pTriGenois6();
  EXPECT_FLOAT_EQ(apres.f_twist_corne, 5 * kDeg);
  // Putting the old twist back leaves any other difference exposed to the comparisons below. The
  // update takes degrees and the field holds radians.
  apres.f_twist_corne = avant.f_twist_corne;
  t_ptri_genois6 a = avant;
  // Every other field as before.
  for (int32_t i = 0; i < 43; ++i) EXPECT_EQ(apres.Mesure(i), a.Mesure(i)) << i;
  EXPECT_EQ(apres.f_angle_corne, a.f_angle_corne);
  EXPECT_EQ(apres.c_LP, a.c_LP);
  EXPECT_EQ(apres.c_2DClewHeight, a.c_2DClewHeight);
  geo.UpdateAngleBordure(4);
  EXPECT_FLOAT_EQ(geo.angleBo(), 4 * kDeg);
  // Initialising again from the parameters must not reset the angle set just before.
  geo.ReInitFromParams(true);
  EXPECT_FLOAT_EQ(geo.angleBo(), 4 * kDeg);
  EXPECT_FALSE(geo.PositionnerSurSupport());
}

TEST_F(TriGenois6, TransferCopiesEveryFieldOfTheKind) {
  t_ptri_genois6 source;
  source.nom = "Source";
  source.c_LP = 3.5f;
  source.c_Spreader4TipToTackpin = 7;
  source.c_idOutBoardLeadUsed = 1;
  source.f_ModeCalculCorne = 0;
  t_ptri_genois6 cible;
  cible.TransfererFrom(source);
  // The transfer copies the measures and modes but leaves the target its own name. get_copy()
  // below carries the name over as well.
  EXPECT_EQ(cible.nom, "NewGenoaGeometry");
  EXPECT_EQ(cible.c_LP, 3.5f);
  EXPECT_EQ(cible.c_Spreader4TipToTackpin, 7);
  EXPECT_EQ(cible.c_idOutBoardLeadUsed, 1);
  EXPECT_EQ(cible.f_ModeCalculCorne, 0);
  auto copie = source.get_copy();
  // The cast checks that the copy has the full derived kind; a copy made as the base type would
  // lose the fields specific to this geometry.
  auto* c = dynamic_cast<t_ptri_genois6*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->nom, "Source");
  EXPECT_EQ(c->c_Spreader4TipToTackpin, 7);
}

// ---- Wire figure

TEST_F(TriGenois6, WireFigureNodesInOrderWithTheShackleMarks) {
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    auto b = deuxBarres(3.1f, 2.0f, 5.2f, 5.5f);
    b->c_modeFurling = mode;
    t_tri_genois6 geo(std::move(b));
    ASSERT_TRUE(geo.TrianguValide());
    const t_triangle t = geo.Triangle();
    const t_vect3 v = moins(geo.f_PtMaxHoist, geo.f_PtStem);
    // The stay vector given a quarter turn in the x-y plane and scaled to a hundredth: for a stay
    // of 9.7, a mark reaches about 0.097 to each side.
    const t_vect3 d{-0.01f * v[1], 0.01f * v[0], 0.01f * v[2]};
    const bool f = mode == 1;
    // The position in this array is the node number that every line refers to, so inserting a node
    // in the middle shifts all later lines. Unused spreaders 3 and 4 keep nodes 33 to 36 for that
    // reason. The furling mode changes only the size of the shackle marks; outside it, both ends
    // of the top mark shrink onto the shackle.
    const t_vect3 attendus[44] = {
        t.ecoute,
        t.corne,
        t.drisse,
        t.amure,
        geo.f_PtStem,
        geo.f_PtDeckMastInterFwd,
        geo.f_PtMaxHoist,
        geo.f_PtBottomFurlingShackle,
        geo.f_PtBottomShackle,
        geo.f_PtTopFurlingShackle,
        geo.f_PtDeckMid,
        geo.f_ptTrack1Front,
        geo.f_ptTrack1Back,
        geo.f_ptTrack2Front,
        geo.f_ptTrack2Back,
        geo.f_ptFwdLowerShroudCp,
        geo.f_ptAftLowerShroudCp,
        geo.f_ptCapShroudCp,
        geo.f_ptInHauler,
        geo.f_ptOutBoardLead1,
        geo.f_ptOutBoardLead2,
        geo.f_ptCarPos,
        geo.f_PtDeckMastInterAft,
        plusK(geo.f_PtBottomFurlingShackle, d, f ? 1 : 0.1f),
        plusK(geo.f_PtBottomFurlingShackle, d, f ? -1 : -0.1f),
        plusK(geo.f_PtBottomShackle, d, f ? 0.1f : 1),
        plusK(geo.f_PtBottomShackle, d, f ? -0.1f : -0.2f),
        plusK(geo.f_PtTopFurlingShackle, d, f ? 1 : 0),
        plusK(geo.f_PtTopFurlingShackle, d, f ? -1 : 0),
        geo.f_ptSpreaderBase1,
        geo.f_ptSpreaderTip1,
        geo.f_ptSpreaderBase2,
        geo.f_ptSpreaderTip2,
        geo.f_ptSpreaderBase3,
        geo.f_ptSpreaderTip3,
        geo.f_ptSpreaderBase4,
        geo.f_ptSpreaderTip4,
        geo.f_PtTopMastAft,
        vers(geo.f_PtDeckMid, geo.f_PtStem, 0.1f),
        vers(geo.f_PtDeckMid, geo.f_ptCapShroudCp, 0.1f),
        plusK(geo.f_PtTackPinOrBottomShackleCheck, d, 0.5f),
        plusK(geo.f_PtTackPinOrBottomShackleCheck, d, f ? -0.5f : -0.1f),
        plusK(t.drisse, d, 0.2f),
        plusK(t.amure, d, 0.2f)};
    ASSERT_EQ(geo.Noeuds().Count(), 44);
    for (int32_t i = 0; i < 44; ++i)
      EXPECT_TRUE(PointsProches(geo.Noeuds().get_element(i), attendus[i], 1e-5f)) << i;
    const std::vector<std::vector<int32_t>> attendu = {
        {4, 6},   {23, 24}, {25, 26},     {40, 41},        {27, 28},  {39, 10, 38},
        {5, 6},   {5, 22},  {22, 37},     {6, 37},         {17, 30, 32, 6}, {15, 29},
        {16, 29}, {11, 12}, {13, 14},     {21, 0},         {29, 30},  {31, 32},
        {2, 42},  {3, 43}};
    // The order of the lines counts too, and the list is the same in both furling modes.
    EXPECT_EQ(lignes(geo), attendu);
  }
}

TEST_F(TriGenois6, CapShroudRunsOverEverySpreader) {
  // Indexed by the number of spreaders. Each one adds its tip, nodes 30, 32, 34 and 36, between
  // the chainplate (17) and the hoist (6).
  const std::vector<int32_t> haubans[5] = {
      {17, 6}, {17, 30, 6}, {17, 30, 32, 6}, {17, 30, 32, 34, 6}, {17, 30, 32, 34, 36, 6}};
  for (int32_t n = 0; n <= 4; ++n) {
    SCOPED_TRACE(n);
    auto b = std::make_unique<t_ptri_genois6>();
    b->c_nbSpreaders = n;
    t_tri_genois6 geo(std::move(b));
    EXPECT_TRUE(contientLigne(geo, haubans[n]));
    EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 9 + 2 * n);
    if (n == 4) {
      // With four spreaders there are 9 + 8 = 17 names, so index 16 is the last one.
      EXPECT_EQ(geo.GetNomAncragesInduits()[16], "Spreader4TipStbd");
    }
  }
}

}  // namespace

}  // namespace tri_genois6_test
