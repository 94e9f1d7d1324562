// The measured mainsail geometry: the corners, mast lines, marks and boom from the
// measurements, the mast data handed to the sail, the invalid-input paths, the
// properties, the scaling, the copies and the wire figure with its line colours.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "placement_fixtures.h"
#include "platform/string_list.h"
#include "sail_placement/tri_gv4.h"
#include "scene/liste_coul4byte.h"
#include "support/scripted_dialogs.h"

namespace tri_gv4_test {

using namespace placementtest;

namespace {

// Comparisons are absolute, in the unit of the lengths. A float near 10 has steps of about 1e-6,
// so 1e-4 leaves room for the rounding of a few sines and square roots while still catching a
// misplaced mark.
constexpr float kTol = 1e-4f;
// Tests compare the recorded dialogs with this whole text, so a change of wording in the geometry
// has to be made here as well.
const char* const kMessage = "Mainsail(3) geometry calculation error; invalid input.";
const t_triangle kOrigine{};

// The row is dereferenced without a check, so i must be an existing row. The tests assert the
// number of rows before reading them.
std::vector<int32_t> rangee(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }
t_vect3 en3d(const t_vect2& v) { return {v[0], v[1], 0}; }

// Sets the three sides in the order luff, foot, leech and leaves the other fields at the block's
// defaults. Tests change the block before moving it into the geometry; after the move the pointer
// is null and the block is reached through pTriGV4().
std::unique_ptr<t_ptri_gV4> Cotes(float guindant, float bordure, float chute) {
  auto p = std::make_unique<t_ptri_gV4>();
  p->f_Luff2Block = guindant;
  p->f_Foot2Block = bordure;
  p->f_LeechMax = chute;
  return p;
}

// Distance of p from the line through a along the unit direction u (2D, signed: positive
// to the left of u).
// The foot runs aft from the tack: below it is to its left.
float ecartLigne(const t_vect3& p, const t_vect3& a, const t_vect3& u) {
  // This is the 2D cross product of u and p - a; z is ignored. With u = (-1, 0) and a at the
  // origin, a point 0.075 below the foot, (0, -0.075), gives -1 * -0.075 = +0.075. A point above
  // the foot comes out negative.
  return u[0] * (p[1] - a[1]) - u[1] * (p[0] - a[0]);
}

// The vector must not have zero length, since the division would then give values that are not
// numbers. Callers pass the difference of two distinct points.
t_vect3 unitaire(const t_vect3& v) {
  const float l = std::hypot(v[0], v[1], v[2]);
  return {v[0] / l, v[1] / l, v[2] / l};
}

// The axis passes through the origin, which is where the tack anchorage sits, so this reproduces a
// turn about the luff without any translation.
t_vect3 tourne(const t_vect3& q, const t_vect3& axe, float angle) {
  t_vect3 r;
  rotation_autour_axe_3d({0, 0, 0}, axe, q, angle, r);
  return r;
}

// Can make the peak placement throw, to reach the guard.
class t_triGv4Espion : public t_tri_gv4 {
public:
  using t_tri_gv4::t_tri_gv4;
  // Lowered by default, so a freshly built object places its peak like the base class. It can only
  // be raised once the constructor has run.
  bool f_lever = false;

protected:
  // Throws before the base class is called, so no peak position is produced. With the flag down
  // the arguments pass through unchanged.
  t_vect3 PlacerCorne(const t_vect3& a, const t_vect3& d, const t_vect3& e) override {
    if (f_lever) throw std::runtime_error("peak");
    return t_tri_gv4::PlacerCorne(a, d, e);
  }
};

class TriGv4 : public ::testing::Test {
protected:
  // As a fixture member it exists before the test body starts and outlives the geometries declared
  // there, so their messages are recorded. Each test gets a new fixture and therefore an empty
  // record.
  testsupport::ScriptedDialogs dialogues_;
};

// ---- The rig points and corners

TEST_F(TriGv4, DefaultsGiveTheReferenceMeasuredMainsail) {
  t_tri_gv4 geo;
  // This call has to come before the f_ members are read: they are plain data, filled by the
  // computation, and reading them does not start it.
  const t_triangle t = geo.Triangle();
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(dialogues_.entries().empty());

  // Aft is negative x and the aft face of the mast is x = 0. The 0.15 mast width puts the forward
  // points at +0.15. The halyard block is at the luff length 10.1, and the head corner is 0.1
  // lower, at 10.0.
  EXPECT_TRUE(PointsProches(geo.AncrageDrisse(), {0, 10.1f, 0}, kTol));  // halyard block
  EXPECT_TRUE(PointsProches(en3d(geo.f_PMark_TopAft), {0, 10, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_PMark_TopFwd), {0.15f, 10, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_PMark_BottomAft), {0, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_PMark_BottomFwd), {0.15f, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_basePotence), {0, 10.1f, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_MastHead_Fwd), {0.15f, 10.1f, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_extPotence), {-0.15f, 10.1f, 0}, kTol));
  EXPECT_TRUE(PointsProches(t.drisse, {0, 10.0f, 0}, kTol));  // head corner
  EXPECT_TRUE(PointsProches(t.amure, {0, 0, 0}, kTol));

  // The boom end closes the triangle of the three sides, aft of the mast.
  const t_vect3 bome = geo.f_extBomeTop3D;
  // Two circles, of radius 3.85 about the tack and 10.7 about the halyard block, meet in two
  // mirrored points, so the distances alone do not settle the answer. The sign of x selects the
  // aft one, near (-3.848, 0.116).
  EXPECT_NEAR(distance(bome, {0, 0, 0}), 3.85f, kTol);
  EXPECT_NEAR(distance(bome, {0, 10.1f, 0}), 10.7f, kTol);
  EXPECT_LT(bome[0], 0);
  EXPECT_EQ(geo.AncrageEcoute(), bome);
  // The clew and the sheet car 0.1 toward the tack, on the foot.
  EXPECT_NEAR(distance(t.ecoute, bome), 0.1f, kTol);
  // The clew is taken off the boom end along the foot: 3.85 - 0.1 = 3.75. Being on that line, its
  // distances to both ends add up to the full foot.
  EXPECT_NEAR(distance(t.ecoute, t.amure), 3.75f, kTol);
  EXPECT_TRUE(PointsProches(geo.f_PosChariotEcouteSurBome, t.ecoute, kTol));
  // The peak is its own anchorage, a gaff length from the head corner.
  EXPECT_EQ(geo.AncrageCorne(), t.corne);
  EXPECT_NEAR(distance(t.corne, t.drisse), 0.15f, kTol);
  // Half the mast width below the foot at both ends of the boom.
  const t_vect3 f = unitaire(bome);
  // The default mast width 0.15 gives a depth of 0.075. At the mast end the distance to the tack
  // is also 0.075, which shows that the lower point is square to the foot and not shifted along
  // it.
  EXPECT_NEAR(ecartLigne(geo.f_extBomeBottom3D, {0, 0, 0}, f), 0.075f, kTol);
  EXPECT_NEAR(ecartLigne(geo.f_StartBomeBottom3d, {0, 0, 0}, f), 0.075f, kTol);
  EXPECT_NEAR(distance(geo.f_StartBomeBottom3d, {0, 0, 0}), 0.075f, kTol);

  // The mast lines, straight without pre-bend.
  ASSERT_EQ(geo.polyEstimatedMastAft().Count(), 101);
  // The counts are asserted, not just expected, because the reads that follow would go out of
  // range on a shorter line. 101 points make 100 equal steps, so point 40 of a straight 10.1 line
  // is at 4.04.
  ASSERT_EQ(geo.polyEstimatedMastFwd().Count(), 101);
  ASSERT_EQ(geo.polyEstimatedMastAft3DWithSlideOffset().Count(), 101);
  EXPECT_TRUE(PointsProches(en3d(geo.polyEstimatedMastAft().dernier()), {0, 10.1f, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.polyEstimatedMastAft().get_element(40)), {0, 4.04f, 0}, kTol));
}

TEST_F(TriGv4, EMarksAndBackstayBaseLieAlongTheFoot) {
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  bloc->f_E = 3.5f;
  bloc->f_BackMastToBackstay = 4.3f;
  bloc->f_overrideE = 3.2f;
  t_tri_gv4 geo(std::move(bloc));
  // AncrageEcoute() runs the computation, so the marks read below are up to date. The unit vector
  // from the tack to the boom end is the direction in which they are measured.
  const t_vect3 f = unitaire(geo.AncrageEcoute());
  // The foot slopes: a mark along the horizontal would sit elsewhere.
  ASSERT_GT(std::fabs(f[1]), 0.01f);
  // The foot rises by about 0.03 per unit of length here, so a mark placed 3.5 along the
  // horizontal would be about 0.105 too low, far outside the tolerance.
  EXPECT_TRUE(PointsProches(geo.f_EMarkTop3D, {3.5f * f[0], 3.5f * f[1], 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.f_overrideEMarkTop3D, {3.2f * f[0], 3.2f * f[1], 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_basePataras2d), {4.3f * f[0], 4.3f * f[1], 0}, kTol));
  EXPECT_NEAR(ecartLigne(geo.f_EMarkBottom3D, {0, 0, 0}, f), 0.075f, kTol);
  EXPECT_NEAR(distance(geo.f_EMarkBottom3D, geo.f_EMarkTop3D), 0.075f, kTol);
  // Without fractions the luff point is the tack and the backstay point its base.
  EXPECT_TRUE(PointsProches(en3d(geo.f_LuffPt), {0, 0, 0}, kTol));
  // Exact equality is meant: with a zero fraction the point is the base itself, not a value that
  // rounding may have changed.
  EXPECT_EQ(geo.f_BackPt, geo.f_basePataras2d);
  EXPECT_NEAR(geo.DistLuffBackStay(), 4.3f, kTol);
}

TEST_F(TriGv4, RakeLeansTheMastWhileTheFootMarksFollowTheFoot) {
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  bloc->f_MastRakeRd = 0.1f;
  bloc->f_Dist_PtoTopMast = 0.4f;
  t_tri_gv4 geo(std::move(bloc));
  // With rake r the mast direction is (sin r, cos r) and aft, square to it, is (-cos r, sin r).
  // For 0.1 rad the halyard block moves forward by 10.1 * 0.0998, about 1.008.
  const float s = std::sin(0.1f), c = std::cos(0.1f);
  const t_vect3 a{-c, s, 0};  // aft
  EXPECT_TRUE(PointsProches(geo.AncrageDrisse(), {10.1f * s, 10.1f * c, 0}, kTol));
  EXPECT_GT(geo.AncrageDrisse()[0], 0);
  EXPECT_TRUE(PointsProches(en3d(geo.f_PMark_TopAft), {10 * s, 10 * c, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_PMark_TopFwd), {10 * s - 0.15f * a[0], 10 * c - 0.15f * a[1], 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_PMark_BottomFwd), {-0.15f * a[0], -0.15f * a[1], 0}, kTol));
  // The mast head is measured from the P mark, not from the halyard block: 10 + 0.4 = 10.5 along
  // the raked mast.
  EXPECT_TRUE(PointsProches(en3d(geo.f_basePotence), {10.5f * s, 10.5f * c, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_extPotence),
                            {10.5f * s + 0.15f * a[0], 10.5f * c + 0.15f * a[1], 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Drisse(), {10 * s, 10 * c, 0}, kTol));
  // The mast lines stop at the halyard block, 10.1 up, although the mast head is at 10.5 in this
  // set-up.
  EXPECT_TRUE(PointsProches(en3d(geo.polyEstimatedMastAft().dernier()), geo.AncrageDrisse(), kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.polyEstimatedMastFwd().dernier()),
                            {10.1f * s - 0.15f * a[0], 10.1f * c - 0.15f * a[1], 0}, kTol));
  // The triangle keeps its sides; the foot marks go along it.
  EXPECT_NEAR(distance(geo.f_extBomeTop3D, {0, 0, 0}), 3.85f, kTol);
  EXPECT_NEAR(distance(geo.f_extBomeTop3D, geo.AncrageDrisse()), 10.7f, kTol);
  const t_vect3 f = unitaire(geo.f_extBomeTop3D);
  // E and the backstay distance were not set here, so the block's defaults 3.8 and 4.3 apply. They
  // are laid off along the foot of the raked triangle, not square to the mast.
  EXPECT_TRUE(PointsProches(geo.f_EMarkTop3D, {3.8f * f[0], 3.8f * f[1], 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_basePataras2d), {4.3f * f[0], 4.3f * f[1], 0}, kTol));
}

TEST_F(TriGv4, PreBendsAreTheMastDepthsAtAQuarterHalfAndThreeQuarters) {
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  bloc->f_MastBend_PreBend50 = 0.1f;
  bloc->f_MastBend_PreBend25 = 0.05f;
  bloc->f_MastBend_PreBend75 = 0.08f;
  t_tri_gv4 geo(std::move(bloc));
  ASSERT_TRUE(geo.TrianguValide());
  const t_polygone_2d& aft = geo.polyEstimatedMastAft();
  ASSERT_EQ(aft.Count(), 101);
  // Depth 0.1 / |H − T| of the chord at 0.5, shapes 0.5 and 0.8 of it at 0.25 and 0.75.
  struct Cas {
    // With 100 steps along the mast, i is also the percentage of the chord, so 25, 50 and 75 are
    // the stations of the three pre-bends.
    int32_t i;
    float creux;
  };
  for (const Cas& c : {Cas{50, 0.1f}, Cas{25, 0.05f}, Cas{75, 0.08f}, Cas{0, 0}, Cas{100, 0}}) {
    SCOPED_TRACE(c.i);
    // The depth is compared without its sign; the loop after this one checks that the points
    // between the ends lie on the same side as the middle one.
    EXPECT_NEAR(std::fabs(aft.get_element(c.i)[0]), c.creux, kTol);
    // The height has a looser tolerance, 1e-3, because here the points of the bent line are only
    // required to stay close to even steps along the chord.
    EXPECT_NEAR(aft.get_element(c.i)[1], 10.1f * float(c.i) / 100, 1e-3f);
  }
  // The mast bends one way only.
  for (int32_t i = 1; i < 100; ++i) EXPECT_GT(aft.get_element(i)[0] * aft.get_element(50)[0], 0) << i;
}

TEST_F(TriGv4, NoPreBendAtHalfGivesAStraightMastWhateverTheOtherTwo) {
  // The shapes would divide by the zero depth: the curve keeps its own.
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  // The quarter depths count only as ratios to the middle depth: 0.05 / 0.1 gives 0.5 in the test
  // above. With a middle depth of zero no ratio exists, so these two values must have no effect
  // and raise no message.
  bloc->f_MastBend_PreBend50 = 0;
  bloc->f_MastBend_PreBend25 = 0.05f;
  bloc->f_MastBend_PreBend75 = 0.08f;
  t_tri_gv4 geo(std::move(bloc));
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(dialogues_.entries().empty());
  for (int32_t i = 0; i <= 100; ++i) {
    // The sideways value is compared exactly, as a straight upright mast must have no trace of
    // bend. The height advances by 10.1 / 100 = 0.101 per point.
    EXPECT_EQ(geo.polyEstimatedMastAft().get_element(i)[0], 0) << i;
    EXPECT_NEAR(geo.polyEstimatedMastAft().get_element(i)[1], 0.101f * float(i), kTol) << i;
  }
}

TEST_F(TriGv4, ForwardLineAndSlideLineAreTheAftLineMoved) {
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  bloc->f_MastRakeRd = 0.05f;
  bloc->f_MastWidth = 0.2f;
  bloc->f_SlidesOffset = 0.03f;
  bloc->f_MastBend_PreBend50 = 0.12f;
  t_tri_gv4 geo(std::move(bloc));
  ASSERT_TRUE(geo.TrianguValide());
  const float s = std::sin(0.05f), c = std::cos(0.05f);
  // One direction, square to the raked chord, serves for the whole line. The bent line is
  // therefore translated and not offset along its local normal, so the three lines keep the same
  // shape.
  const t_vect2 a{-c, s};  // aft
  const t_polygone_2d& aft = geo.polyEstimatedMastAft();
  const t_polygone_2d& fwd = geo.polyEstimatedMastFwd();
  const t_polygone_3d& glissieres = geo.polyEstimatedMastAft3DWithSlideOffset();
  for (int32_t i = 0; i <= 100; i += 10) {
    SCOPED_TRACE(i);
    const t_vect2 q = aft.get_element(i);
    // The tolerance is tighter than kTol because both sides start from the same computed point q
    // and differ by a single addition of the offset.
    EXPECT_TRUE(PointsProches(en3d(fwd.get_element(i)), {q[0] - 0.2f * a[0], q[1] - 0.2f * a[1], 0}, 1e-5f));
    EXPECT_TRUE(PointsProches(glissieres.get_element(i), {q[0] + 0.03f * a[0], q[1] + 0.03f * a[1], 0}, 1e-5f));
  }
}

TEST_F(TriGv4, ClewPinTackPinAndReefHook) {
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  bloc->f_ClewPinUp = 0.05f;
  bloc->f_TackPinUp = 0.3f;
  bloc->f_TackPinAft = 0.04f;
  bloc->f_ReefHookUp = 1.2f;
  bloc->f_ReefHookAft = 0.06f;
  t_tri_gv4 geo(std::move(bloc));
  // Computes the geometry before unitaire() reads the boom end; that member holds no result yet.
  geo.Triangle();
  const t_vect3 f = unitaire(geo.f_extBomeTop3D);
  // Above the foot line (away from the boom's depth), the boom end on it.
  EXPECT_NEAR(ecartLigne(geo.Ecoute(), {0, 0, 0}, f), -0.05f, kTol);
  EXPECT_NEAR(ecartLigne(geo.f_extBomeTop3D, {0, 0, 0}, f), 0, kTol);
  EXPECT_NEAR(ecartLigne(geo.f_PosChariotEcouteSurBome, {0, 0, 0}, f), 0, kTol);
  // The pins are measured from the tack, up and aft. There is no rake, so these are plain y and
  // negative x: 0.3 up and 0.04 aft gives (-0.04, 0.3).
  EXPECT_TRUE(PointsProches(en3d(geo.f_TackPin), {-0.04f, 0.3f, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_ReefHook), {-0.06f, 1.2f, 0}, kTol));
}

TEST_F(TriGv4, BoomAngleTurnsTheClewAndBoomAboutTheLuff) {
  auto reference = Cotes(10.1f, 3.85f, 10.7f);
  // Without a slide offset the tack would lie on the turning axis and look the same in both modes.
  // At 0.05 aft it leaves the plane when turned, which makes the modes distinguishable.
  reference->f_SlidesOffset = 0.05f;
  reference->f_overrideE = 3.5f;
  // A geometry takes ownership of its block, so each one gets its own copy of the reference
  // measurements. This one keeps the zero angle and supplies the flat points that are turned by
  // hand.
  auto plat = std::make_unique<t_ptri_gV4>(*reference);
  t_tri_gv4 droit(std::move(plat));
  const float angle = 10 * kDeg;
  const t_vect3 axe{0, 1, 0};

  // In mode 0 the boom turns and the tack and head stay in the sail plane; in mode 1 these two
  // corners turn as well. The clew and boom points turn in both.
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    auto bloc = std::make_unique<t_ptri_gV4>(*reference);
    bloc->f_incidence = angle;
    bloc->f_SlidesOffsetMode = mode;
    t_tri_gv4 geo(std::move(bloc));
    ASSERT_TRUE(geo.TrianguValide());
    const std::pair<t_vect3, t_vect3> tournes[] = {
        {geo.AncrageEcoute(), droit.AncrageEcoute()},
        {geo.Ecoute(), droit.Ecoute()},
        {geo.f_extBomeTop3D, droit.f_extBomeTop3D},
        {geo.f_extBomeBottom3D, droit.f_extBomeBottom3D},
        {geo.f_EMarkTop3D, droit.f_EMarkTop3D},
        {geo.f_EMarkBottom3D, droit.f_EMarkBottom3D},
        {geo.f_overrideEMarkTop3D, droit.f_overrideEMarkTop3D},
        {geo.f_overrideEMarkBottom3D, droit.f_overrideEMarkBottom3D},
        {geo.f_StartBomeBottom3d, droit.f_StartBomeBottom3d},
        {geo.f_PosChariotEcouteSurBome, droit.f_PosChariotEcouteSurBome},
    };
    for (const auto& [tourne_, plat_] : tournes) {
      EXPECT_TRUE(PointsProches(tourne_, tourne(plat_, axe, angle), 1e-5f));
      // A point on the axis would pass the comparison without having moved. Even the boom's lower
      // start qualifies: the slope of the foot puts it about 0.002 off the axis.
      EXPECT_NE(tourne_[2], 0);
    }
    if (mode == 1) {
      EXPECT_TRUE(PointsProches(geo.Amure(), tourne(droit.Amure(), axe, angle), 1e-5f));
      EXPECT_TRUE(PointsProches(geo.Drisse(), tourne(droit.Drisse(), axe, angle), 1e-5f));
    } else {
      EXPECT_TRUE(PointsProches(geo.Amure(), droit.Amure(), 1e-6f));
      EXPECT_TRUE(PointsProches(geo.Drisse(), droit.Drisse(), 1e-6f));
    }
    // The points before the slide offset stay in the sail plane.
    EXPECT_TRUE(PointsProches(geo.AmureAvSlidesOffset(), {0, 0, 0}, 1e-6f));
    EXPECT_TRUE(PointsProches(geo.DrisseAvSlidesOffset(), {0, 10, 0}, kTol));
  }
}

TEST_F(TriGv4, SlideAndTackOffsets) {
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  bloc->f_SlidesOffset = 0.05f;
  bloc->f_TackVertOffset = 0.2f;
  t_tri_gv4 geo(std::move(bloc));
  EXPECT_TRUE(PointsProches(geo.Drisse(), {-0.05f, 10, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Amure(), {-0.05f, 0.2f, 0}, kTol));
  // Two similar results differ here: this member already contains the 0.2 vertical offset, while
  // AmureAvSlidesOffset() returns the tack before either offset, at the origin.
  EXPECT_TRUE(PointsProches(geo.f_AmureAvantSlideOffset, {0, 0.2f, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.AmureAvSlidesOffset(), {0, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.DrisseAvSlidesOffset(), {0, 10, 0}, kTol));
  // The anchorages stay on the mast line.
  EXPECT_EQ(geo.AncrageAmure(), (t_vect3{0, 0, 0}));
}

TEST_F(TriGv4, ClearancePointsAlongTheAftMastLineAndTheBackstay) {
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  bloc->f_MastBend_PreBend50 = 0.2f;
  bloc->f_LuffBackStayEval_LuffPercent = 0.5f;
  bloc->f_LuffBackStayEval_BackstayPercent = 0.25f;
  t_tri_gv4 geo(std::move(bloc));
  ASSERT_TRUE(geo.TrianguValide());
  const t_polygone_2d& aft = geo.polyEstimatedMastAft();
  // The expected point is rebuilt by hand: walk the segments until the one containing half the
  // length, then interpolate in it. This checks the fraction against the developed length and not
  // against the point index or the height.
  const float moitie = aft.longueur_dev() / 2;
  // Half way along the developed length: the bent line is longer than its chord.
  float parcouru = 0;
  int32_t i = 0;
  // Half the length is less than the whole, so the walk stops before the last point is passed and
  // i + 1 stays a valid index.
  while (parcouru + distance_2d(aft.get_element(i), aft.get_element(i + 1)) < moitie) {
    parcouru += distance_2d(aft.get_element(i), aft.get_element(i + 1));
    ++i;
  }
  const t_vect2 a = aft.get_element(i), b = aft.get_element(i + 1);
  // On leaving the loop the target is within segment i, so k is between 0 and 1 and the point lies
  // between a and b.
  const float k = (moitie - parcouru) / distance_2d(a, b);
  EXPECT_TRUE(PointsProches(en3d(geo.f_LuffPt), {a[0] + k * (b[0] - a[0]), a[1] + k * (b[1] - a[1]), 0}, 1e-4f));
  // The backstay runs from its base to the outer end of the mast head fitting, and the fraction
  // counts from the base: 0.25 is a quarter of the way up.
  const t_vect2 base = geo.f_basePataras2d, bout = geo.f_extPotence;
  EXPECT_TRUE(PointsProches(en3d(geo.f_BackPt),
                            {base[0] + 0.25f * (bout[0] - base[0]), base[1] + 0.25f * (bout[1] - base[1]), 0}, kTol));
  EXPECT_FLOAT_EQ(geo.DistLuffBackStay(), distance_2d(geo.f_LuffPt, geo.f_BackPt));
}

TEST_F(TriGv4, ReadOnlyResultsComputeFirst) {
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  bloc->f_marge_Drisse = 0.3f;
  t_tri_gv4 geo(std::move(bloc));
  // Building the geometry computes nothing yet. The read on the next line has to start the
  // computation by itself: 10.1 - 0.3 = 9.8.
  ASSERT_FALSE(geo.initOk());
  EXPECT_TRUE(PointsProches(geo.DrisseAvSlidesOffset(), {0, 9.8f, 0}, kTol));
  EXPECT_TRUE(geo.initOk());
  // Index 108 is the halyard margin. Writing it discards the results, and the next accessor must
  // compute again even though the tack it returns does not depend on that margin.
  geo.SetByIndex(108, 0.5f);
  ASSERT_FALSE(geo.initOk());
  EXPECT_TRUE(PointsProches(geo.AmureAvSlidesOffset(), {0, 0, 0}, 0));
  EXPECT_TRUE(geo.initOk());
  // A plain member, current only because the accessor above has just recomputed: 10.1 - 0.5 = 9.6.
  EXPECT_TRUE(PointsProches(geo.f_DrisseAvOffset, {0, 9.6f, 0}, kTol));
}

// ---- The mast data handed to the sail

TEST_F(TriGv4, EveryComputationRefreshesTheMastDataInTheCurrentFrame) {
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  bloc->f_SlidesOffset = 0.04f;
  bloc->f_MastBend_PreBend50 = 0.1f;
  t_tri_gv4 geo(std::move(bloc));
  geo.Triangle();
  // A failing ASSERT leaves this lambda and not the test, and needs a function returning void. The
  // lambda holds geo by reference, so each call checks the state at that moment.
  const auto verifier = [&geo] {
    const t_polygone_3d& cintre = geo.polyCintreMat();
    const t_polygone_3d& glissieres = geo.polyEstimatedMastAft3DWithSlideOffset();
    ASSERT_EQ(cintre.Count(), 101);
    // Compared exactly, since the sail must receive the slide line itself and not a line computed
    // a second time.
    for (int32_t i = 0; i < 101; ++i) EXPECT_EQ(cintre.get_element(i), glissieres.get_element(i)) << i;
    EXPECT_EQ(geo.basePataras(), en3d(geo.f_basePataras2d));
    EXPECT_EQ(geo.repInfosMatPataras(), geo.f_position);
  };
  verifier();

  // The element is moved; a call on the computed geometry follows it.
  MatriceTranslation44({1, 2, 3}, geo.f_position);
  // Writing f_position directly does not discard the results, so the next call finds the geometry
  // already computed. The mast data must be refreshed on that path too.
  ASSERT_TRUE(geo.initOk());
  geo.calculer_triangulation();
  verifier();
  // Shows that the frame really changed. Otherwise the comparison in verifier() could hold between
  // two identity matrices.
  EXPECT_NE(geo.repInfosMatPataras(), mat44_identite);

  // Moved through its block: reading the triangle places and computes again.
  geo.pTriGV4().posi = {-2, 0.5f, 1};
  // The block was changed through a reference, without the indexed setters that discard the
  // results, so the geometry has to be told that it is out of date.
  geo.invalider3D();
  geo.Triangle();
  verifier();
  EXPECT_TRUE(PointsProches(placer(geo.repInfosMatPataras(), {0, 0, 0}), {-2, 0.5f, 1}, 1e-6f));

  // A stale base field is emptied, then filled again.
  geo.polyCintreMat().ajouter({9, 9, 9});
  // Both values are spoilt on purpose. If the line were only appended to, it would hold more than
  // the 101 points verifier() asks for.
  geo.SetBasePataras({7, 7, 7});
  geo.calculer_triangulation();
  verifier();
}

// ---- Invalid input

TEST_F(TriGv4, SidesThatGiveNoMainsailEndInvalidAtTheOrigin) {
  struct Cas {
    const char* nom;
    float guindant, bordure, chute;
  };
  // The first case breaks the triangle inequality, as 1 + 1 < 3. The second does not, since 11.75
  // + 1.25 = 13 exceeds 11.816, so it reaches the failure another way. The NaN matters because
  // every ordered comparison with it is false, so a simple range test can let it through.
  const Cas cas[] = {
      {"no triangle", 1, 1, 3},
      {"leech shorter than the clew's distance", 11.75f, 11.816302299499512f, 1.25f},
      {"no luff", 0, 3.85f, 3.85f},
      {"no luff, no triangle", 0, 3.85f, 10.7f},
      {"luff not a number", std::numeric_limits<float>::quiet_NaN(), 3.85f, 10.7f},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The record is shared by the cases of the loop; without this the messages of earlier cases
    // would be counted again.
    dialogues_.clear();
    t_tri_gv4 geo(Cotes(c.guindant, c.bordure, c.chute));
    EXPECT_FALSE(geo.TrianguValide());
    EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
    EXPECT_EQ(geo.Triangle(), kOrigine);
    EXPECT_EQ(geo.AncrageAmure(), kOrigine.amure);
    EXPECT_EQ(geo.AncrageDrisse(), kOrigine.drisse);
    EXPECT_EQ(geo.AncrageEcoute(), kOrigine.ecoute);
    EXPECT_EQ(geo.AncrageCorne(), kOrigine.corne);
    // Nothing is handed on or drawn that is not finite.
    EXPECT_EQ(geo.polyCintreMat().Count(), 0);
    EXPECT_EQ(geo.polyEstimatedMastAft().Count(), 0);
    const t_liste_vect3& noeuds = geo.Noeuds();
    // Each node is compared with itself at zero tolerance. That sounds trivial, but a NaN differs
    // even from itself, so a coordinate that is not a number is caught.
    for (int32_t i = 0; i < noeuds.Count(); ++i)
      EXPECT_TRUE(PointsProches(noeuds.get_element(i), noeuds.get_element(i), 0)) << i;
    EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
    // Read again: no second computation, no second message.
    geo.Triangle();
    geo.calculer_triangulation();
    // The failure counts as a finished computation and is remembered. Computing again on each read
    // would show the user the same message repeatedly.
    EXPECT_EQ(dialogues_.texts().size(), 1u);
  }
}

TEST_F(TriGv4, AFailedComputationForgetsTheEarlierResults) {
  t_tri_gv4 geo;
  ASSERT_TRUE(geo.TrianguValide());
  ASSERT_EQ(geo.polyCintreMat().Count(), 101);
  // Index 4 is the leech. Foot and leech together make 3.85 + 1 = 4.85 and cannot span the luff of
  // 10.1.
  geo.SetByIndex(4, 1);  // leech far too short
  EXPECT_FALSE(geo.TrianguValide());
  EXPECT_EQ(geo.polyCintreMat().Count(), 0);
  EXPECT_EQ(geo.polyEstimatedMastFwd().Count(), 0);
  EXPECT_EQ(geo.f_basePotence, (t_vect2{0, 0}));
  EXPECT_EQ(geo.basePataras(), (t_vect3{0, 0, 0}));
  // Restoring the leech must be enough to recover: the write discards the remembered failure and
  // the next read computes from the start.
  geo.SetByIndex(4, 10.7f);
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_EQ(geo.polyCintreMat().Count(), 101);
}

TEST_F(TriGv4, AFaultInsideTheGuardKeepsThePointsReached) {
  t_triGv4Espion geo(Cotes(10.1f, 3.85f, 10.7f));
  geo.f_lever = true;
  // Discards the results after the flag is raised, so that the next read runs the placement
  // through the throwing override.
  geo.invalider3D();
  EXPECT_FALSE(geo.TrianguValide());
  // The exception does not leave the geometry: it is caught there and reported with the same
  // single message as impossible sides.
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
  // Tack, head and clew were reached; the peak was not.
  EXPECT_TRUE(PointsProches(geo.Drisse(), {0, 10, 0}, kTol));
  EXPECT_NEAR(distance(geo.Ecoute(), geo.f_extBomeTop3D), 0.1f, kTol);
  EXPECT_EQ(geo.Corne(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(geo.AncrageCorne(), (t_vect3{0, 0, 0}));
  // Unlike the impossible sides above, a fault at the peak leaves the anchorages already placed as
  // they are. The sail is still invalid, so building the figure publishes no anchorages.
  EXPECT_TRUE(PointsProches(geo.AncrageDrisse(), {0, 10.1f, 0}, kTol));
  geo.Noeuds();
  EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
}

// ---- Properties, angles, scaling, copies

TEST_F(TriGv4, PropertiesAreTypedAsTheirFields) {
  t_tri_gv4 geo;
  geo.Triangle();
  struct Cas {
    int32_t indice;
    const char* nom;
  };
  // These numbers are the interface of the indexed readers and writers, so existing ones must not
  // be shifted. The list mixes named properties with gaps such as 61 and 109 and the positions
  // just outside the range, which must give an empty name.
  const Cas noms[] = {{1, "P"},           {3, "Luff2Block"},      {8, "RigType"},
                      {12, "SpreadersNumber"}, {13, "JumperSpreaders"}, {25, "MastRakeRd"},
                      {58, "FootHardwareRopeDiameter"}, {59, "overrideP"}, {60, "overrideE"},
                      {107, "marge_Ecoute"}, {109, ""}, {110, "Longueur_corne"},
                      {111, "Angle_corne"}, {112, "Twist_corne"}, {113, "Bome90deg"},
                      {114, "incidence"}, {117, "Dist_PtoTopMast"}, {120, "SlidesOffsetMode"},
                      {0, ""}, {61, ""}, {121, ""}};
  for (const Cas& c : noms) EXPECT_EQ(t_tri_gv4::NomPropriete(c.indice), c.nom) << c.indice;

  // Each reader answers for its own type only.
  geo.SetByIndex(5, 4.0f);
  EXPECT_EQ(geo.pTriGV4().f_Foot2Block, 4.0f);
  EXPECT_FALSE(geo.initOk());  // the writer invalidates
  EXPECT_EQ(geo.GetByIndex(5), 4.0f);
  // Minus one is the stored default of the override and means that none is set. It is a real
  // value, not the answer for an unknown index, which is 0.
  EXPECT_EQ(geo.GetByIndex(59), -1);
  // The field holds 1, as the integer reader shows on the next line, but the real reader answers 0
  // for it and does not convert.
  EXPECT_EQ(geo.GetByIndex(12), 0);  // an integer
  EXPECT_EQ(geo.GetIntByIndex(12), 1);
  geo.SetIntByIndex(120, 1);
  EXPECT_EQ(geo.pTriGV4().f_SlidesOffsetMode, 1);
  EXPECT_EQ(geo.GetIntByIndex(5), 0);
  geo.SetBoolByIndex(16, true);
  EXPECT_TRUE(geo.pTriGV4().f_BabyStay);
  EXPECT_TRUE(geo.GetBoolByIndex(16));
  EXPECT_FALSE(geo.GetBoolByIndex(5));
  geo.SetTexteByIndex(51, "Bolt rope");
  std::string texte;
  geo.GetTexteByIndex(51, texte);
  EXPECT_EQ(texte, "Bolt rope");

  // Unknown indices: 0, false, the text untouched, nothing stored.
  const t_ptri_gV4 avant(geo.pTriGV4());
  for (int32_t i : {0, -1, 61, 106, 109, 121, 1000}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(geo.GetByIndex(i), 0);
    EXPECT_EQ(geo.GetIntByIndex(i), 0);
    EXPECT_FALSE(geo.GetBoolByIndex(i));
    // Starts with a recognisable text, so a reader that writes an empty string is told apart from
    // one that leaves the argument alone.
    std::string t = "unchanged";
    geo.GetTexteByIndex(i, t);
    EXPECT_EQ(t, "unchanged");
    geo.SetByIndex(i, 99);
    geo.SetIntByIndex(i, 99);
    geo.SetBoolByIndex(i, true);
    geo.SetTexteByIndex(i, "x");
  }
  EXPECT_EQ(geo.pTriGV4().GetLigneDescription(), avant.GetLigneDescription());
}

TEST_F(TriGv4, BoomAndHeadAnglesFromDegrees) {
  t_tri_gv4 geo;
  geo.UpdateAngleBordure(10);
  EXPECT_FLOAT_EQ(geo.GetByIndex(114), 10 * kDeg);
  EXPECT_FLOAT_EQ(geo.angleBo(), 10 * kDeg);
  // Resets the working angle to zero but leaves the angle stored in the block, so the two values
  // must not be treated as one.
  geo.ReInitFromParams(true);
  EXPECT_EQ(geo.angleBo(), 0);
  EXPECT_FLOAT_EQ(geo.pTriGV4().f_incidence, 10 * kDeg);

  geo.UpdateAngleTetiere(-5);
  EXPECT_FLOAT_EQ(geo.GetByIndex(112), -5 * kDeg);
  // The starting values differ from the expected ones, so an output that is not written fails the
  // test.
  float l = 0, a = 1, t = 0;
  geo.GetInfosTetieres(l, a, t);
  EXPECT_EQ(l, 0.15f);
  EXPECT_EQ(a, 0);
  EXPECT_FLOAT_EQ(t, -5 * kDeg);
  EXPECT_FALSE(geo.PositionnerSurSupport());
  EXPECT_FALSE(geo.f_positionnementGlobal);
}

TEST_F(TriGv4, ScalingDoublesTheLengthsButNotTheHardware) {
  auto bloc = std::make_unique<t_ptri_gV4>();
  // The values run 0.51, 0.52 and so on. Being distinct, they reveal a scaling that writes one
  // field into another. The three sides are not in the list and keep their defaults.
  float v = 0.5f;
  // Every real a value of its own.
  for (float* champ : {&bloc->f_P, &bloc->f_E, &bloc->f_overrideP, &bloc->f_overrideE,
                       &bloc->f_BackMastToBackstay, &bloc->f_BackMastToBackstayAtMaxHoist,
                       &bloc->f_MastWidth, &bloc->f_RunnerHeight, &bloc->f_CheckStayHeight,
                       &bloc->f_MastBend_PreBend75, &bloc->f_MastBend_PreBend50,
                       &bloc->f_MastBend_PreBend25, &bloc->f_MastBend_WorkingBend75,
                       &bloc->f_MastBend_WorkingBend50, &bloc->f_MastBend_WorkingBend25,
                       &bloc->f_MastBend_Max, &bloc->f_MastRakeRd, &bloc->f_TackPinAft,
                       &bloc->f_ReefHookAft, &bloc->f_FootGrooveAft, &bloc->f_TackPinUp,
                       &bloc->f_ReefHookUp, &bloc->f_ClewPinUp, &bloc->f_HalyardShacklePinDiameter,
                       &bloc->f_LuffHardwareWidth, &bloc->f_FootHardwareRopeDiameter,
                       &bloc->f_Dist_PtoTopMast, &bloc->f_marge_Ecoute, &bloc->f_marge_Drisse,
                       &bloc->f_SlidesOffset, &bloc->f_TackVertOffset, &bloc->f_longueur_corne,
                       &bloc->f_angle_corne, &bloc->f_twist_corne, &bloc->f_incidence,
                       &bloc->f_LuffBackStayEval_LuffPercent, &bloc->f_bome90deg})
    *champ = (v += 0.01f);
  bloc->posi = {1, 2, 3};
  const t_ptri_gV4 avant(*bloc);
  t_tri_gv4 geo(std::move(bloc));
  geo.ScaleElem(2, nullptr);
  const t_ptri_gV4& p = geo.pTriGV4();
  // Doubling a float is exact, so plain equality can be used. A new length in the block has to be
  // added to this list or to the next one, depending on whether it follows the sail's scale.
  for (auto champ : {&t_ptri_gV4::f_P, &t_ptri_gV4::f_E, &t_ptri_gV4::f_overrideP, &t_ptri_gV4::f_overrideE,
                     &t_ptri_gV4::f_Luff2Block, &t_ptri_gV4::f_LeechMax, &t_ptri_gV4::f_Foot2Block,
                     &t_ptri_gV4::f_BackMastToBackstay, &t_ptri_gV4::f_BackMastToBackstayAtMaxHoist,
                     &t_ptri_gV4::f_RunnerHeight, &t_ptri_gV4::f_CheckStayHeight,
                     &t_ptri_gV4::f_MastBend_PreBend75, &t_ptri_gV4::f_MastBend_PreBend50,
                     &t_ptri_gV4::f_MastBend_PreBend25, &t_ptri_gV4::f_MastBend_WorkingBend75,
                     &t_ptri_gV4::f_MastBend_WorkingBend50, &t_ptri_gV4::f_MastBend_WorkingBend25,
                     &t_ptri_gV4::f_MastBend_Max, &t_ptri_gV4::f_longueur_corne,
                     &t_ptri_gV4::f_Dist_PtoTopMast, &t_ptri_gV4::f_marge_Ecoute,
                     &t_ptri_gV4::f_marge_Drisse, &t_ptri_gV4::f_SlidesOffset,
                     &t_ptri_gV4::f_TackVertOffset})
    EXPECT_EQ(p.*champ, 2 * (avant.*champ));
  // Sizes of fittings and the mast section do not grow with the sail, and angles, fractions and
  // flags have no length to scale.
  for (auto champ : {&t_ptri_gV4::f_MastWidth, &t_ptri_gV4::f_MastRakeRd, &t_ptri_gV4::f_TackPinAft,
                     &t_ptri_gV4::f_ReefHookAft, &t_ptri_gV4::f_FootGrooveAft, &t_ptri_gV4::f_TackPinUp,
                     &t_ptri_gV4::f_ReefHookUp, &t_ptri_gV4::f_ClewPinUp,
                     &t_ptri_gV4::f_HalyardShacklePinDiameter, &t_ptri_gV4::f_LuffHardwareWidth,
                     &t_ptri_gV4::f_FootHardwareRopeDiameter, &t_ptri_gV4::f_angle_corne,
                     &t_ptri_gV4::f_twist_corne, &t_ptri_gV4::f_incidence,
                     &t_ptri_gV4::f_LuffBackStayEval_LuffPercent, &t_ptri_gV4::f_bome90deg})
    EXPECT_EQ(p.*champ, avant.*champ);
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
  EXPECT_FALSE(geo.initOk());

  t_tri_gv4 fixe;
  fixe.pTriGV4().posi = {1, 2, 3};
  // Passing the element itself as the second argument keeps its position fixed, whereas null above
  // scaled the position too. The lengths double in both cases: 2 * 10.1 = 20.2, given in the
  // element's own frame and so without posi.
  fixe.ScaleElem(2, &fixe);
  EXPECT_EQ(fixe.pTriGV4().posi, (t_vect3{1, 2, 3}));
  EXPECT_TRUE(PointsProches(fixe.AncrageDrisse(), {0, 20.2f, 0}, 1e-4f));
}

TEST_F(TriGv4, CopiesOwnTheirMastLinesAndEveryField) {
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  bloc->f_MastBend_PreBend50 = 0.1f;
  bloc->f_SlidesOffset = 0.02f;
  // A text, an integer and a boolean are set besides the reals, so that a copy that leaves out one
  // kind of field shows up in the description line.
  bloc->f_RigType = "Fractional";
  bloc->f_Reef2 = 7;
  bloc->f_Boom_ClewCar = true;
  t_tri_gv4 source(std::move(bloc));
  source.Triangle();
  auto copie = source.get_copy();
  // copie keeps the ownership and geo is only a view of it. The cast also proves that the copy has
  // the full type and was not cut down to its base.
  auto* geo = dynamic_cast<t_tri_gv4*>(copie.get());
  ASSERT_NE(geo, nullptr);
  // Distinct addresses show that the copy has lines of its own; the equal contents checked next
  // show that they were filled and not just created.
  EXPECT_NE(&geo->polyEstimatedMastAft(), &source.polyEstimatedMastAft());
  EXPECT_NE(&geo->polyEstimatedMastFwd(), &source.polyEstimatedMastFwd());
  EXPECT_NE(&geo->polyEstimatedMastAft3DWithSlideOffset(), &source.polyEstimatedMastAft3DWithSlideOffset());
  EXPECT_EQ(geo->polyEstimatedMastAft().Items(), source.polyEstimatedMastAft().Items());
  EXPECT_EQ(geo->polyEstimatedMastFwd().Items(), source.polyEstimatedMastFwd().Items());
  EXPECT_EQ(geo->polyEstimatedMastAft3DWithSlideOffset().Items(),
            source.polyEstimatedMastAft3DWithSlideOffset().Items());
  EXPECT_EQ(geo->f_EMarkTop3D, source.f_EMarkTop3D);
  EXPECT_EQ(geo->f_PMark_TopFwd, source.f_PMark_TopFwd);
  EXPECT_FALSE(geo->f_positionnementGlobal);
  EXPECT_EQ(geo->pTriGV4().GetLigneDescription(), source.pTriGV4().GetLigneDescription());
  // Emptying the source leaves the copy alone.
  source.SetByIndex(4, 1);
  source.Triangle();
  EXPECT_EQ(source.polyEstimatedMastAft().Count(), 0);
  EXPECT_EQ(geo->polyEstimatedMastAft().Count(), 101);

  // The block's transfer takes every field of its own, and nothing of the base block.
  t_ptri_gV4 cible;
  // nom belongs to the base block. It is given its own value here because the transfer must leave
  // it alone while taking over the measurements.
  cible.nom = "Cible";
  cible.TransfererFrom(geo->pTriGV4());
  EXPECT_EQ(cible.GetLigneDescription(), geo->pTriGV4().GetLigneDescription());
  EXPECT_EQ(cible.f_RigType, "Fractional");
  EXPECT_EQ(cible.nom, "Cible");
}

TEST_F(TriGv4, NoElementDependency) {
  t_tri_gv4 geo;
  TStringList refs, noms;
  geo.GetRefElementDependants(refs, true, false, &noms);
  EXPECT_EQ(refs.Count(), 0);
  EXPECT_EQ(noms.Count(), 0);
  geo.SetNomRefElementDependant(0, "MAT");
  TStringList internes;
  geo.GetRefInterneElementDependants(internes, true, true);
  EXPECT_EQ(internes.Lines(), std::vector<std::string>{""});
  geo.f_aDessiner = false;
  // The list is not emptied here between the calls, so each count is the state after the calls
  // made so far.
  geo.GetRefInterneElementDependants(internes, true, true);
  EXPECT_EQ(internes.Count(), 1);
  geo.GetRefInterneElementDependants(internes, true, false);
  EXPECT_EQ(internes.Count(), 2);
}

// ---- Wire figure

std::vector<t_vect3> noeudsAttendus(t_tri_gv4& geo) {
  // Triangle() comes first so that the plain members used in the list below are computed.
  const t_triangle t = geo.Triangle();
  // The corner marks are a twentieth of the distance from tack to clew, but at least 0.01. For the
  // reference sail this gives 3.75 / 20 = 0.1875.
  const float k = std::max(distance(t.ecoute, t.amure) / 20, 0.01f);
  const auto vers = [k](const t_vect3& a, const t_vect3& b) {
    const t_vect3 u = unitaire({b[0] - a[0], b[1] - a[1], b[2] - a[2]});
    return t_vect3{a[0] + k * u[0], a[1] + k * u[1], a[2] + k * u[2]};
  };
  const t_vect3 ct = unitaire({t.ecoute[0] - t.amure[0], t.ecoute[1] - t.amure[1], t.ecoute[2] - t.amure[2]});
  // The position in this list is the node number used by the line tables: 0 is the clew, 1 the
  // head, 6 the tack. A node moved or inserted here shifts the numbers in those tables.
  return {t.ecoute, t.drisse, en3d(geo.f_basePotence), en3d(geo.f_extPotence),
          en3d(geo.f_basePataras2d), geo.f_extBomeTop3D, t.amure, vers(t.amure, t.ecoute),
          vers(t.amure, t.drisse), en3d(geo.f_LuffPt), en3d(geo.f_BackPt), geo.AncrageDrisse(),
          en3d(geo.f_PMark_TopFwd), geo.f_AncrageAmure, geo.f_DrisseAvOffset,
          vers(t.drisse, t.amure), vers(t.drisse, t.ecoute),
          {t.drisse[0] + k * ct[0], t.drisse[1] + k * ct[1], t.drisse[2] + k * ct[2]},
          en3d(geo.f_PMark_TopAft), en3d(geo.f_PMark_BottomFwd), geo.f_extBomeBottom3D,
          geo.f_EMarkTop3D, geo.f_EMarkBottom3D, geo.f_StartBomeBottom3d, en3d(geo.f_MastHead_Fwd),
          en3d(geo.f_TackPin), en3d(geo.f_ReefHook), geo.f_AmureAvantSlideOffset,
          geo.f_PosChariotEcouteSurBome, vers(t.ecoute, t.amure), vers(t.ecoute, t.drisse),
          en3d(geo.f_overridePMark_TopFwd), en3d(geo.f_overridePMark_TopAft),
          geo.f_overrideEMarkTop3D, geo.f_overrideEMarkBottom3D};
}

// Node numbers, in drawing order. The eighth line repeats 13 at its end to close the outline of
// the boom. The first, third and others are open.
const std::vector<std::vector<int32_t>> kLignesCouleur = {
    {28, 0, 5}, {14, 2, 3, 4}, {1, 14},  {7, 6, 8},
    {15, 1, 16}, {29, 0, 30}, {6, 27, 13}, {13, 21, 5, 20, 22, 23, 13},
    {13, 25},   {13, 26}};
// The P mark crosses the mast at its top and bottom, and the E mark crosses the boom from its
// upper to its lower side. These have a colour rule of their own.
const std::vector<std::vector<int32_t>> kLignesFranches = {{18, 12}, {19, 13}, {21, 22}};

// Gives n consecutive numbers from premier: suite(35, 3) is 35, 36, 37.
std::vector<int32_t> suite(int32_t premier, int32_t n) {
  std::vector<int32_t> r;
  for (int32_t i = 0; i < n; ++i) r.push_back(premier + i);
  return r;
}

TEST_F(TriGv4, WireFigureNodesLinesAndAnchorages) {
  auto bloc = Cotes(10.1f, 3.85f, 10.7f);
  bloc->posi = {1, 2, 0};
  bloc->f_SlidesOffset = 0.05f;
  bloc->f_TackVertOffset = 0.1f;
  bloc->f_incidence = 5 * kDeg;
  bloc->f_TackPinUp = 0.2f;
  bloc->f_ReefHookUp = 1;
  bloc->f_LuffBackStayEval_BackstayPercent = 0.5f;
  bloc->f_MastBend_PreBend50 = 0.1f;
  t_tri_gv4 geo(std::move(bloc));
  const t_liste_vect3& noeuds = geo.Noeuds();
  // 35 fixed nodes come first, then the aft line in 35 to 135 and the forward line in 136 to 236.
  ASSERT_EQ(noeuds.Count(), 35 + 101 + 101);
  const std::vector<t_vect3> attendus = noeudsAttendus(geo);
  for (int32_t i = 0; i < 35; ++i)
    EXPECT_TRUE(PointsProches(noeuds.get_element(i), attendus[size_t(i)], 1e-5f)) << i;
  for (int32_t i = 0; i < 101; ++i) {
    EXPECT_EQ(noeuds.get_element(35 + i), en3d(geo.polyEstimatedMastAft().get_element(i))) << i;
    EXPECT_EQ(noeuds.get_element(136 + i), en3d(geo.polyEstimatedMastFwd().get_element(i))) << i;
  }

  std::vector<std::vector<int32_t>> lignes = kLignesCouleur;
  lignes.insert(lignes.end(), kLignesFranches.begin(), kLignesFranches.end());
  // This line from the luff point to the backstay point exists because the backstay fraction was
  // set to 0.5 above. The two mast lines follow it, and the last pair joins their upper ends.
  lignes.push_back({9, 10});
  lignes.push_back(suite(35, 101));
  lignes.push_back(suite(136, 101));
  lignes.push_back({135, 236});
  ASSERT_EQ(geo.f_Mailles.Count(), int32_t(lignes.size()));
  for (size_t i = 0; i < lignes.size(); ++i) EXPECT_EQ(rangee(geo.f_Mailles, int32_t(i)), lignes[i]) << i;

  const t_triangle t = geo.Triangle();
  EXPECT_EQ(geo.GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft", "BackStayPt", "LuffPt"}));
  // The order must match the six names: HeadFwd is the head corner and HeadAft the peak.
  const t_vect3 publies[6] = {t.ecoute, t.amure, t.drisse, t.corne, en3d(geo.f_BackPt), en3d(geo.f_LuffPt)};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(geo.GetAncragesInduits().get_element(i), publies[i]) << i;
    EXPECT_EQ(geo.GetRotAncragesInduits().get_element(i), mat44_identite) << i;
  }
  EXPECT_FALSE(geo.f_positionnementGlobal);

  // A second build piles up nothing.
  geo.invalider3D();
  EXPECT_EQ(geo.Noeuds().Count(), 237);
  EXPECT_EQ(geo.f_Mailles.Count(), int32_t(lignes.size()));
  // Colours are matched to lines by position, so the two lists must have the same length after a
  // rebuild as well.
  EXPECT_EQ(geo.ListeCoulAmbiantesMailles().Count(), geo.f_Mailles.Count());
}

TEST_F(TriGv4, OverrideMarksAreDrawnOnlyWhenSet) {
  struct Cas {
    float P, E;
    std::vector<std::vector<int32_t>> contraste;
  };
  // Both -1 and 0 count as not set: a mark is drawn only for a positive value.
  const Cas cas[] = {{-1, -1, {}},
                     {9.8f, -1, {{31, 32}}},
                     {-1, 3.5f, {{33, 34}}},
                     {9.8f, 3.5f, {{31, 32}, {33, 34}}},
                     {0, 0, {}}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.P << " " << c.E);
    auto bloc = std::make_unique<t_ptri_gV4>();
    bloc->f_overrideP = c.P;
    bloc->f_overrideE = c.E;
    t_tri_gv4 geo(std::move(bloc));
    geo.Noeuds();
    const int32_t n = int32_t(kLignesCouleur.size());
    // Besides the ten coloured lines and the override marks there are three P and E marks, two
    // mast lines and the line joining their tops. With both overrides this makes 10 + 2 + 3 + 3 =
    // 18.
    ASSERT_EQ(geo.f_Mailles.Count(), n + int32_t(c.contraste.size()) + 3 + 3);
    for (size_t i = 0; i < c.contraste.size(); ++i)
      EXPECT_EQ(rangee(geo.f_Mailles, n + int32_t(i)), c.contraste[i]);
    EXPECT_EQ(rangee(geo.f_Mailles, n + int32_t(c.contraste.size())), kLignesFranches[0]);
    if (c.P > 0) {
      // 0.2 below the P mark, on both mast lines.
      EXPECT_TRUE(PointsProches(en3d(geo.f_overridePMark_TopAft), {0, 9.8f, 0}, kTol));
      EXPECT_TRUE(PointsProches(en3d(geo.f_overridePMark_TopFwd), {0.15f, 9.8f, 0}, kTol));
      EXPECT_NEAR(distance(en3d(geo.f_overridePMark_TopAft), en3d(geo.f_PMark_TopAft)), 0.2f, kTol);
    }
    if (c.E > 0) {
      EXPECT_NEAR(distance(geo.f_overrideEMarkTop3D, geo.f_EMarkTop3D), 0.3f, kTol);
    }
  }
}

TEST_F(TriGv4, LineColoursFollowTheGroups) {
  struct Cas {
    t_coulRGB rgb;
    uint8_t alpha;
    t_coul4Byte contraste, franche;
  };
  // Each channel is judged separately around 128. The strong colour takes 255 from 128 upwards and
  // 0 below, and the contrast is its reverse: (128, 127, 200) gives (255, 0, 255) and (0, 255, 0).
  // The alpha is passed on unchanged.
  const Cas cas[] = {
      {{255, 0, 0}, 255, {0, 255, 255, 255}, {255, 0, 0, 255}},
      {{128, 127, 200}, 77, {0, 255, 0, 77}, {255, 0, 255, 77}},
      {{0, 0, 0}, 0, {255, 255, 255, 0}, {0, 0, 0, 0}},
      {{127, 128, 255}, 128, {255, 0, 0, 128}, {0, 255, 255, 128}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << int(c.rgb.R) << "," << int(c.rgb.G) << "," << int(c.rgb.B));
    auto bloc = std::make_unique<t_ptri_gV4>();
    bloc->teinte = c.rgb;
    bloc->alpha = c.alpha;
    bloc->f_overrideP = 9.8f;
    bloc->f_overrideE = 3.5f;
    bloc->f_LuffBackStayEval_LuffPercent = 0.3f;
    t_tri_gv4 geo(std::move(bloc));
    ASSERT_EQ(geo.f_couleur, c.rgb);
    geo.Noeuds();
    const t_coul4Byte element{c.rgb.R, c.rgb.G, c.rgb.B, c.alpha};
    // The colours follow the order of the lines: ten in the element's colour, two override marks
    // in contrast, three P and E marks in the strong colour, then the clearance line and the three
    // mast lines in the element's colour again, 19 in all.
    std::vector<t_coul4Byte> attendu(10, element);
    attendu.insert(attendu.end(), 2, c.contraste);
    attendu.insert(attendu.end(), 3, c.franche);
    attendu.insert(attendu.end(), 4, element);
    EXPECT_EQ(geo.f_Mailles.Count(), 19);
    EXPECT_EQ(geo.ListeCoulAmbiantesMailles().Items(), attendu);
  }
}

TEST_F(TriGv4, ClearanceLineOnlyAboveItsThreshold) {
  // The middle value is the threshold itself and must draw nothing, which fixes the comparison as
  // strictly greater.
  for (float fraction : {0.0f, 1e-4f, 2e-4f}) {
    SCOPED_TRACE(fraction);
    auto bloc = std::make_unique<t_ptri_gV4>();
    bloc->f_LuffBackStayEval_BackstayPercent = fraction;
    t_tri_gv4 geo(std::move(bloc));
    geo.Noeuds();
    const int32_t apresFranches = int32_t(kLignesCouleur.size() + kLignesFranches.size());
    const bool tracee = fraction > 1e-4f;
    ASSERT_EQ(geo.f_Mailles.Count(), apresFranches + 3 + (tracee ? 1 : 0));
    // The row right after the P and E marks tells the two cases apart: the clearance line has two
    // nodes, while without it the aft mast line with its 101 nodes moves up into that place.
    EXPECT_EQ(rangee(geo.f_Mailles, apresFranches).size(), tracee ? 2u : 101u);
  }
}

TEST_F(TriGv4, TinySailKeepsVisibleCornerMarks) {
  auto bloc = Cotes(0.1f, 0.05f, 0.1f);
  // The default halyard margin of 0.1 would use up the whole luff of this sail, so both margins
  // are reduced to leave a triangle.
  bloc->f_marge_Drisse = 0.01f;
  bloc->f_marge_Ecoute = 0.01f;
  t_tri_gv4 geo(std::move(bloc));
  ASSERT_TRUE(geo.TrianguValide()) << dialogues_.texts().size();
  const t_liste_vect3& noeuds = geo.Noeuds();
  const t_triangle t = geo.Triangle();
  // The foot left after the margin is 0.05 - 0.01 = 0.04. A twentieth of it is 0.002, so the lower
  // limit of 0.01 decides the length of the marks at the tack and at the clew.
  EXPECT_NEAR(distance(noeuds.get_element(7), t.amure), 0.01f, 1e-6f);
  EXPECT_NEAR(distance(noeuds.get_element(29), t.ecoute), 0.01f, 1e-6f);
}

}  // namespace

}  // namespace tri_gv4_test
