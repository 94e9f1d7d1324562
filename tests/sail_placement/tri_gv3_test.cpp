// The mainsail geometry: the corners, crane, backstay and mast curve from the sail's
// edges, the slides and boom angle, the invalid-input paths, the parameter access, the
// placement on a support and the wire figure.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_triangle_repere.h"
#include "placement_fixtures.h"
#include "placement_kind_cases.h"
#include "platform/string_list.h"
#include "sail_placement/tri_gv3.h"
#include "support/scripted_dialogs.h"

namespace tri_gv3_test {

using namespace placementtest;
using namespace placementcases;

namespace {

// The lengths compared are mostly around 10, where neighbouring floats lie about 1e-6 apart. A
// tolerance of 1e-4 therefore leaves room for the rounding of a chain of steps and still catches a
// margin or offset that was left out, the smallest of which here is 0.02.
constexpr float kTol = 1e-4f;
const char* const kMessage = "Mainsail(3) geometry calculation error; invalid input.";
// These are the corners a geometry holds when its computation is rejected. They are stored
// constants, not results of arithmetic, so the invalid-input tests compare them with EXPECT_EQ and
// no tolerance.
const t_triangle kDepart{{0, 0, 0}, {0, 20, 0}, {-20, 0, 0}, {-20, 20, 0}};
// Anchorages have start values of their own: the first three are at the origin, where the corners
// are 20 apart, and only the last point matches its corner.
const t_triangle kAncragesDepart{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-20, 20, 0}};

// Turns one polyline of the mesh into a plain vector, so that a single EXPECT_EQ checks the node
// numbers, their order and their count.
std::vector<int32_t> rangee(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }
// Lifts a point of the sail plane to z = 0, so that 2D rig points and 3D corners go through the
// same comparison.
t_vect3 en3d(const t_vect2& v) { return {v[0], v[1], 0}; }

// Replaces only the three edges and leaves the other fields at their defaults. With 10, 3.8 and
// 10.7 the edges are the default ones too, so a test that then sets one field can be compared with
// a default-constructed geometry, and any difference comes from that field.
std::unique_ptr<t_ptri_gV3> Grand(float P, float E, float chute) {
  auto p = std::make_unique<t_ptri_gV3>();
  p->f_P = P;
  p->f_E = E;
  p->f_long_chute = chute;
  return p;
}

// Counts the computations that reach the peak, and can make the peak placement throw.
class t_triGv3Espion : public t_tri_gv3 {
public:
  using t_tri_gv3::t_tri_gv3;
  // The initialiser runs after the base constructor, and a virtual call made inside that
  // constructor would not reach this class. The count therefore starts with the first computation
  // after construction.
  int32_t f_calculs = 0;
  bool f_lever = false;

protected:
  t_vect3 PlacerCorne(const t_vect3& a, const t_vect3& d, const t_vect3& e) override {
    // Counting comes before the throw, so a computation that fails at the peak is counted as well.
    ++f_calculs;
    if (f_lever) throw std::runtime_error("peak");
    return t_tri_gv3::PlacerCorne(a, d, e);
  }
};

class TriGv3 : public ::testing::Test {
protected:
  // The fixture is rebuilt for each test, so the recorded messages start empty. Tests compare the
  // whole list of texts, which makes an extra message fail as surely as a missing one. Loops over
  // several cases share one recorder and have to clear it themselves.
  testsupport::ScriptedDialogs dialogues_;
};

// ---- The corners and the rig points

TEST_F(TriGv3, DefaultsGiveTheReferenceMainsail) {
  t_tri_gv3 geo;
  // Asking for the triangle runs the computation. The rig points read further down, such as
  // f_extBome3D, are plain members that it fills, so they must be read after a call of this sort
  // and not before.
  const t_triangle t = geo.Triangle();
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(dialogues_.entries().empty());

  EXPECT_TRUE(PointsProches(t.amure, {0, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.AncrageDrisse(), {0, 10, 0}, kTol));  // the head on the mast
  EXPECT_TRUE(PointsProches(t.drisse, {0, 9.9f, 0}, kTol));          // the head corner
  // The boom end, from the edges.
  const t_vect3 bome = geo.f_extBome3D;
  // The boom end is where two circles meet: 3.8 around the tack and 10.7 around the head
  // anchorage. With the luff on the y axis, 14.44 - 20y + 100 = 114.49 gives y = -0.0025, so the
  // boom is almost level. Both circles also meet on the forward side, which is why the sign of x
  // is checked.
  EXPECT_NEAR(distance(bome, {0, 0, 0}), 3.8f, kTol);
  EXPECT_NEAR(distance(bome, {0, 10, 0}), 10.7f, kTol);
  EXPECT_LT(bome[0], 0);
  EXPECT_EQ(bome[2], 0);
  EXPECT_TRUE(PointsProches(geo.AncrageEcoute(), bome, 0));
  // The stored clew lies 0.1 nearer the tack, on the foot.
  EXPECT_NEAR(distance(t.ecoute, t.amure), 3.7f, kTol);
  EXPECT_NEAR(distance(t.ecoute, bome), 0.1f, kTol);
  // The two partial distances add up to the full 3.8 only when the clew lies on the straight
  // segment from tack to boom end. The two checks above would not show that by themselves.
  EXPECT_NEAR(distance(t.ecoute, t.amure) + distance(t.ecoute, bome), 3.8f, kTol);

  EXPECT_TRUE(PointsProches(en3d(geo.f_basePotence), {0, 10, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_extPotence), {-0.15f, 10, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_basePataras2d), {-4.3f, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_PMark), {-0.02f, 10, 0}, kTol));
  // The peak is its own anchorage, 0.15 from the head corner.
  EXPECT_EQ(geo.AncrageCorne(), t.corne);
  EXPECT_NEAR(distance(t.corne, t.drisse), 0.15f, kTol);
  // The base's mast fields are left at their creation values.
  EXPECT_EQ(geo.basePataras(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(geo.polyCintreMat().Count(), 0);
  EXPECT_EQ(geo.repInfosMatPataras(), mat44_identite);
}

TEST_F(TriGv3, RakeLeansTheMastForwardButNotTheBackstayBase) {
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_quete = 0.1f;
  bloc->f_Dist_PtoTopMast = 0.5f;
  t_tri_gv3 geo(std::move(bloc));
  const float s = std::sin(0.1f), c = std::cos(0.1f);
  // A rake of 0.1 turns the mast direction to (sin 0.1, cos 0.1), about (0.0998, 0.9950), so the
  // head anchorage moves to about (0.998, 9.950). Positive rake therefore means toward +x, while
  // the sail extends toward -x.
  EXPECT_TRUE(PointsProches(geo.AncrageDrisse(), {10 * s, 10 * c, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Drisse(), {9.9f * s, 9.9f * c, 0}, kTol));
  // The mark is set off by 0.02 at right angles to the mast, on the aft side. That direction is
  // (-c, s) for a mast along (s, c), so the offset turns with the rake and does not stay
  // horizontal.
  EXPECT_TRUE(PointsProches(en3d(geo.f_PMark), {10 * s - 0.02f * c, 10 * c + 0.02f * s, 0}, kTol));
  EXPECT_GT(geo.f_PMark[0], 0);
  // The crane starts at the mast top, which is 10 + 0.5 along the raked mast. The extra 0.5
  // lengthens the mast only; the head anchorage stays at 10.
  EXPECT_TRUE(PointsProches(en3d(geo.f_basePotence), {10.5f * s, 10.5f * c, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_basePataras2d), {-4.3f, 0, 0}, kTol));
  // The boom end keeps its edges.
  EXPECT_NEAR(distance(geo.f_extBome3D, {0, 0, 0}), 3.8f, kTol);
  EXPECT_NEAR(distance(geo.f_extBome3D, geo.AncrageDrisse()), 10.7f, kTol);
}

TEST_F(TriGv3, StraightMastCurveAndTheClearancePoints) {
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_LuffBackStayEval_LuffPercent = 0.3f;
  bloc->f_LuffBackStayEval_BackstayPercent = 0.5f;
  t_tri_gv3 geo(std::move(bloc));
  geo.GetTriangle();
  const t_polygone_2d& mat = geo.polyEstimatedMast();
  // There are 101 points because the luff is cut into 100 equal steps with both ends kept. On a
  // luff of 10 that puts point i at height 0.1 * i, which the loop checks.
  ASSERT_EQ(mat.Count(), 101);
  for (int32_t i = 0; i <= 100; ++i)
    EXPECT_TRUE(PointsProches(en3d(mat.get_element(i)), {0, 0.1f * float(i), 0}, kTol)) << i;
  EXPECT_TRUE(PointsProches(en3d(geo.f_LuffPt), {0, 3, 0}, kTol));
  // Halfway from the backstay base to the crane end.
  EXPECT_TRUE(PointsProches(en3d(geo.f_BackPt), {(-4.3f - 0.15f) / 2, 5, 0}, kTol));
  // The luff point is at (0, 3) and the backstay point at (-2.225, 5), so the expected clearance
  // is the hypotenuse of 2.225 and 2, about 2.99.
  EXPECT_NEAR(geo.DistLuffBackStay(), std::hypot(2.225f, 2), kTol);
  EXPECT_NEAR(geo.PosMaxCamberMast(), 5, kTol);
}

TEST_F(TriGv3, NoClearanceGivesTheBackstayBaseDistance) {
  t_tri_gv3 geo;
  // With both fractions at zero the two points fall on the tack and on the backstay base, and the
  // distance becomes 4.3. This call also runs the computation, so it has to stay ahead of the
  // reads of f_LuffPt and f_BackPt.
  EXPECT_NEAR(geo.DistLuffBackStay(), 4.3f, kTol);
  EXPECT_TRUE(PointsProches(en3d(geo.f_LuffPt), {0, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(geo.f_BackPt), {-4.3f, 0, 0}, kTol));
}

TEST_F(TriGv3, MastBendBowsTheCurveForwardAtItsPosition) {
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_EstimatedMastBend = 0.2f;
  bloc->f_EstimatedMastBendPosRelative = 0.4f;
  t_tri_gv3 geo(std::move(bloc));
  geo.GetTriangle();
  const t_polygone_2d& mat = geo.polyEstimatedMast();
  ASSERT_EQ(mat.Count(), 101);
  EXPECT_TRUE(PointsProches(en3d(mat.get_element(0)), {0, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(en3d(mat.get_element(100)), {0, 10, 0}, kTol));
  int32_t plusLoin = 0;
  // Finds the sample furthest forward. The strict comparison keeps the lowest index when several
  // samples are equally deep.
  for (int32_t i = 1; i <= 100; ++i)
    if (mat.get_element(i)[0] > mat.get_element(plusLoin)[0]) plusLoin = i;
  // Forward of the luff line: 0.2 deep at 0.4 of the luff, and nowhere much deeper.
  EXPECT_TRUE(PointsProches(en3d(mat.get_element(40)), {0.2f, 4, 0}, kTol));
  // The deepest sample is not required to be number 40, only to have nearly the requested depth.
  // That is why this check is looser than the one at the bend position.
  EXPECT_NEAR(mat.get_element(plusLoin)[0], 0.2f, 1e-3f);
  EXPECT_NEAR(geo.PosMaxCamberMast(), 4, kTol);
  // The bend moves neither the corners nor their anchorages.
  t_tri_gv3 droit;
  // Exact equality works because both geometries have the same edges and the bend takes no part in
  // the arithmetic of the corners.
  EXPECT_EQ(geo.Triangle(), droit.Triangle());
}

// ---- Slides, tack offset and boom angle

TEST_F(TriGv3, SlidesInModeZeroMoveTackAndHeadAftInThePlane) {
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_SlidesOffset = 0.05f;
  bloc->f_SlidesOffsetMode = 0;
  // The boom angle is set so that the test can show mode 0 ignoring it: the 0.05 shift stays
  // entirely on x, with z still zero at both tack and head.
  bloc->f_incidence = 10 * kDeg;
  t_tri_gv3 geo(std::move(bloc));
  EXPECT_TRUE(PointsProches(geo.Amure(), {-0.05f, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Drisse(), {-0.05f, 9.9f, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.AmureAvSlidesOffset(), {0, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.DrisseAvSlidesOffset(), {0, 9.9f, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.AncrageAmure(), {0, 0, 0}, 0));
}

TEST_F(TriGv3, SlidesInModeOneTurnWithTheBoomAndTheHeadWithTheGaffToo) {
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_SlidesOffset = 0.05f;
  bloc->f_SlidesOffsetMode = 1;
  bloc->f_incidence = 10 * kDeg;
  bloc->f_twist_corne = 5 * kDeg;
  t_tri_gv3 geo(std::move(bloc));
  const t_triangle t = geo.Triangle();
  // About the luff (+y), right-hand rule: a point aft turns toward +z.
  const float a = 10 * kDeg, b = 15 * kDeg;
  // The tack turns by the boom angle alone, 10 degrees, which gives about (-0.0492, 0, 0.0087).
  // The head turns by boom angle plus gaff twist, 15 degrees, and ends at about (-0.0483, 9.9,
  // 0.0129).
  EXPECT_TRUE(PointsProches(t.amure, {-0.05f * std::cos(a), 0, 0.05f * std::sin(a)}, kTol));
  EXPECT_TRUE(PointsProches(t.drisse, {-0.05f * std::cos(b), 9.9f, 0.05f * std::sin(b)}, kTol));
  EXPECT_GT(t.ecoute[2], 0);
  EXPECT_GT(geo.f_extBome3D[2], 0);
  // The boom end keeps its distance from the luff line and its height.
  t_tri_gv3 droit;
  geo.GetTriangle();
  // The reference geometry has not computed anything yet, and f_extBome3D holds no result until it
  // has.
  droit.GetTriangle();
  EXPECT_NEAR(geo.f_extBome3D[1], droit.f_extBome3D[1], kTol);
  EXPECT_NEAR(std::hypot(geo.f_extBome3D[0], geo.f_extBome3D[2]), std::fabs(droit.f_extBome3D[0]), kTol);
  // Turning about the vertical luff keeps height and radius and moves the boom end out of the
  // plane by radius times the sine, here about 3.8 * 0.1736 = 0.66.
  EXPECT_NEAR(geo.f_extBome3D[2], -droit.f_extBome3D[0] * std::sin(a), kTol);
}

TEST_F(TriGv3, TackOffsetMovesTheTackUpTheLuff) {
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_TackVertOffset = 0.3f;
  t_tri_gv3 geo(std::move(bloc));
  EXPECT_TRUE(PointsProches(geo.Amure(), {0, 0.3f, 0}, kTol));
  // The point before the slides offset leaves out the vertical tack offset as well, so it stays at
  // the origin while the tack itself rises to 0.3.
  EXPECT_TRUE(PointsProches(geo.AmureAvSlidesOffset(), {0, 0, 0}, kTol));
}

// ---- Invalid input

TEST_F(TriGv3, EdgesThatGiveNoMainsailEndInvalidWithTheStartValues) {
  struct Cas {
    const char* nom;
    float P, E, chute;
  };
  // In the first case 1 + 1 is less than 3. In the second, 11.75 squared plus 1.25 squared is
  // 139.625, the square of the foot, so the clew projects onto the luff exactly at the head and
  // the last bits decide the side. Those digits must not be shortened.
  const Cas cas[] = {
      {"triangle inequality broken", 1, 1, 3},
      // A right angle at the head: rounding puts the clew's foot above the head.
      {"leech shorter than the clew's distance", 11.75f, 11.816302299499512f, 1.25f},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogues_.clear();
    t_tri_gv3 geo(Grand(c.P, c.E, c.chute));
    EXPECT_FALSE(geo.TrianguValide());
    EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
    EXPECT_EQ(dialogues_.entries()[0].kind, RecordingDialogs::Kind::Notice);
    EXPECT_EQ(geo.Triangle(), kDepart);
    EXPECT_EQ(geo.AncrageAmure(), kAncragesDepart.amure);
    EXPECT_EQ(geo.AncrageDrisse(), kAncragesDepart.drisse);
    EXPECT_EQ(geo.AncrageEcoute(), kAncragesDepart.ecoute);
    EXPECT_EQ(geo.AncrageCorne(), (t_vect3{-20, 20, 0}));
    EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
    EXPECT_EQ(geo.GetAncragesInduits().Count(), 0);
    // Read again: no second computation, no second message.
    geo.Triangle();
    // An invalid result counts as computed. If it did not, each later read would run the
    // computation again and show the message once more.
    EXPECT_EQ(dialogues_.texts().size(), 1u);
  }
}

TEST_F(TriGv3, NoLuffAndNonFiniteInputEndInvalidAndDrawNothingNonFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Cas {
    const char* nom;
    int32_t indice;
    float valeur;
  };
  const Cas cas[] = {
      {"P = 0", 1, 0},           {"P < 0", 1, -10},
      {"P not a number", 1, nan}, {"rake not a number", 9, nan},
      {"infinite bend", 21, inf}, {"bend position not a number", 22, nan},
      {"infinite crane", 4, inf}, {"infinite leech margin", 7, inf},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t_tri_gv3 geo;
    // The writes are grouped so that the geometry is judged on the complete set. A computation on
    // a half-written set could add messages, and exactly one is expected.
    geo.BeginUpdate();
    if (c.indice == 1) {
      // Edges that would otherwise make a triangle.
      geo.SetByIndex(2, 3);
      // With a luff of 0 the default edges 3.8 and 10.7 would already break the triangle
      // inequality, and the test would not show that the luff itself is checked. Two equal edges
      // of 3 remove that other reason.
      geo.SetByIndex(6, 3);
    }
    geo.SetByIndex(c.indice, c.valeur);
    // The recorder is emptied just before the update ends, so that only the message caused by the
    // complete set is counted.
    dialogues_.clear();
    geo.EndUpdate();
    EXPECT_FALSE(geo.TrianguValide());
    EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
    EXPECT_EQ(geo.Triangle(), kDepart);
    EXPECT_EQ(geo.AncrageDrisse(), (t_vect3{0, 0, 0}));
    EXPECT_EQ(geo.GetAncragesInduits().Count(), 0);
    EXPECT_TRUE(std::isfinite(geo.DistLuffBackStay()));
    // The wire figure is still built after a rejected computation, so infinite or undefined input
    // must not leak into its nodes.
    const t_liste_vect3& noeuds = geo.Noeuds();
    for (int32_t i = 0; i < noeuds.Count(); ++i) {
      const t_vect3 n = noeuds.get_element(i);
      EXPECT_TRUE(std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2])) << i;
    }
  }
}

TEST_F(TriGv3, ExceptionInsideTheComputationShowsTheMessageOnce) {
  t_triGv3Espion geo;
  geo.f_lever = true;
  geo.invalider3D();
  geo.GetTriangle();
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
  // Having been computed and being valid are separate states. After an exception the geometry
  // counts as computed, which keeps the corner reads below from starting again and repeating the
  // message, while TrianguValide() reports the failure.
  EXPECT_TRUE(geo.initOk());
  EXPECT_FALSE(geo.TrianguValide());
  // The corners reached before the fault stay; the peak is still the start one.
  EXPECT_TRUE(PointsProches(geo.Drisse(), {0, 9.9f, 0}, kTol));
  EXPECT_EQ(geo.Corne(), kDepart.corne);
  EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
  EXPECT_EQ(dialogues_.texts().size(), 1u);
}

// ---- Gaff

TEST_F(TriGv3, OlderGaffConventionIsConvertedOnceAndKeepsThePeak) {
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_longueur_corne = 1.2f;
  bloc->f_angle_corne = 0.4f;
  bloc->f_twist_corne = 0.25f;
  bloc->f_ModeCalculCorne = 0;
  t_triGv3Espion geo(std::move(bloc));
  const t_triangle t = geo.Triangle();
  const t_ptri_gV3& p = geo.pTriGV3();
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  // The conversion writes into the parameter block itself: the mode becomes 1 and the angle is
  // replaced by its equivalent in the current convention. The block therefore no longer holds the
  // 0.4 it was given.
  EXPECT_NE(p.f_angle_corne, 0.4f);
  // The expected peak is computed directly with the older convention, selected by the last
  // argument, from the corners just obtained. Agreement shows that the converted angle still
  // describes the same point.
  const t_vect3 ancien = PointParAnglesDansTriangle3d(t.amure, t.drisse, t.ecoute, 1.2f, 0.4f, 0.25f, 0);
  EXPECT_TRUE(PointsProches(t.corne, ancien, 1e-5f));

  // Later computations use the converted values in the current convention.
  const float angle = p.f_angle_corne;
  // Forces a second computation. Converting an angle that is already converted would move the
  // peak, so the mode stored in the block has to prevent it; the exact comparison of the angle
  // confirms that it was left alone.
  geo.invalider3D();
  EXPECT_TRUE(PointsProches(geo.Corne(), ancien, 1e-5f));
  EXPECT_EQ(p.f_angle_corne, angle);
}

TEST_F(TriGv3, GaffInfosAreTheStoredValuesWithoutComputing) {
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_longueur_corne = 1.2f;
  bloc->f_angle_corne = 0.4f;
  bloc->f_twist_corne = 0.25f;
  bloc->f_ModeCalculCorne = 0;
  t_triGv3Espion geo(std::move(bloc));
  float longueur = 0, angle = 0, twist = 0;
  geo.GetInfosTetieres(longueur, angle, twist);
  EXPECT_EQ(longueur, 1.2f);
  EXPECT_EQ(angle, 0.4f);
  EXPECT_EQ(twist, 0.25f);
  // Reading the gaff values must neither compute nor convert. The angle comes back as the 0.4 that
  // was stored, although its convention is still the older one.
  EXPECT_FALSE(geo.initOk());
  EXPECT_EQ(geo.f_calculs, 0);
}

// ---- Parameter access

TEST_F(TriGv3, IndexedPropertiesReadAndWriteTheBlock) {
  t_tri_gv3 geo;
  const t_ptri_gV3& p = geo.pTriGV3();
  // The position in this table is the property number. Slot 0 is no property, and slot 20 is empty
  // because the slides mode is an integer and cannot be reached through a pointer to a float
  // member; it has its own test.
  const float t_ptri_gV3::*champs[23] = {
      nullptr,
      &t_ptri_gV3::f_P,
      &t_ptri_gV3::f_E,
      &t_ptri_gV3::f_Dist_Amu_Pata,
      &t_ptri_gV3::f_Long_potence,
      &t_ptri_gV3::f_haut_potence,
      &t_ptri_gV3::f_long_chute,
      &t_ptri_gV3::f_marge_Ecoute,
      &t_ptri_gV3::f_marge_Drisse,
      &t_ptri_gV3::f_quete,
      &t_ptri_gV3::f_longueur_corne,
      &t_ptri_gV3::f_angle_corne,
      &t_ptri_gV3::f_twist_corne,
      &t_ptri_gV3::f_bome90deg,
      &t_ptri_gV3::f_incidence,
      &t_ptri_gV3::f_LuffBackStayEval_LuffPercent,
      &t_ptri_gV3::f_LuffBackStayEval_BackstayPercent,
      &t_ptri_gV3::f_Dist_PtoTopMast,
      &t_ptri_gV3::f_SlidesOffset,
      &t_ptri_gV3::f_TackVertOffset,
      nullptr,
      &t_ptri_gV3::f_EstimatedMastBend,
      &t_ptri_gV3::f_EstimatedMastBendPosRelative,
  };
  geo.BeginUpdate();
  for (int32_t i = 1; i <= 22; ++i) {
    if (i == 20) continue;
    // Quarters are exact in binary, so equality can be checked without a tolerance. Each index
    // gets a different value, for example 1.75 for index 7, so two fields exchanged in the access
    // code would show up.
    const float v = 0.25f * float(i);
    geo.SetByIndex(i, v);
    EXPECT_EQ(p.*champs[i], v) << i;
    EXPECT_EQ(geo.GetByIndex(i), v) << i;
  }
  geo.EndUpdate();
  EXPECT_EQ(geo.GetByIndex(0), 0);
  EXPECT_EQ(geo.GetByIndex(23), 0);
}

TEST_F(TriGv3, SlidesModeIsAWholeNumberRoundedHalfToEven) {
  struct Cas {
    float ecrit;
    int32_t lu;
  };
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. A value that is
  // not a number becomes 0, and infinity stops at the largest integer. Reading that one back gives
  // 2147483648, the nearest float, which the test matches by converting in the same way.
  const Cas cas[] = {{2.5f, 2},   {3.5f, 4},   {0.5f, 0},  {1.4f, 1}, {-1.5f, -2},
                     {std::numeric_limits<float>::quiet_NaN(), 0},
                     {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()}};
  for (const Cas& c : cas) {
    t_tri_gv3 geo;
    geo.SetByIndex(20, c.ecrit);
    EXPECT_EQ(geo.SlidesOffsetMode(), c.lu) << c.ecrit;
    EXPECT_EQ(geo.GetByIndex(20), float(c.lu)) << c.ecrit;
  }
  t_tri_gv3 geo;
  geo.SetSlidesOffsetMode(1);
  EXPECT_EQ(geo.pTriGV3().f_SlidesOffsetMode, 1);
}

TEST_F(TriGv3, WritesRecomputeAndByNameAccessDoesNothing) {
  t_triGv3Espion geo;
  geo.GetTriangle();
  const int32_t calculs = geo.f_calculs;
  geo.SetByIndex(1, 11);
  EXPECT_NEAR(distance(geo.AncrageAmure(), geo.AncrageDrisse()), 11, kTol);
  EXPECT_EQ(geo.f_calculs, calculs + 1);
  // No property has number 40, so no value changes, but the write still marks the geometry for
  // recomputation. The counter goes up by one at the next read.
  geo.SetByIndex(40, 3);
  geo.GetTriangle();
  EXPECT_EQ(geo.f_calculs, calculs + 2);

  EXPECT_EQ(geo.valeurParam("P"), 0);
  EXPECT_EQ(geo.valeurParam("GU"), 0);
  geo.modifParam("P", 5);
  geo.modifParam("LONGUEUR_CORNE", 5);
  EXPECT_EQ(geo.pTriGV3().f_P, 11);
  EXPECT_EQ(geo.pTriGV3().f_longueur_corne, 0.15f);
  // Writing by name leaves the block untouched and does not discard the computed state either.
  EXPECT_TRUE(geo.initOk());
}

TEST_F(TriGv3, HeadAndFootAnglesFromDegrees) {
  t_tri_gv3 geo;
  geo.UpdateAngleTetiere(10);
  EXPECT_NEAR(geo.pTriGV3().f_twist_corne, 10 * kDeg, 1e-7);
  EXPECT_EQ(geo.pTriGV3().f_angle_corne, 0);

  geo.UpdateAngleBordure(10);
  EXPECT_NEAR(geo.pTriGV3().f_incidence, 10 * kDeg, 1e-7);
  EXPECT_NEAR(geo.GetByIndex(14), 10 * kDeg, 1e-7);
  EXPECT_NEAR(geo.angleBo(), 10 * kDeg, 1e-7);

  // The next placement never turns this kind about its luff: the boom angle acts
  // through the clew only.
  t_elt3d_complexe scene;
  // A borrowed pointer: the scene takes ownership of the element in the block below, and g stays
  // usable as long as the scene lives.
  t_tri_gv3* g = nullptr;
  {
    auto e = std::make_unique<t_tri_gv3>();
    g = e.get();
    scene.ajouter_element(std::move(e));
    scene.reassigne_scene(&scene);
  }
  g->UpdateAngleBordure(10);
  g->ReInitFromParams(false);
  EXPECT_EQ(g->angleBo(), 0);
  EXPECT_EQ(g->f_position, mat44_identite);
  // The clew is about 3.7 from the luff, so 10 degrees moves it out of the plane by about 0.64,
  // well beyond this bound. The angle thus still acts through the stored incidence although
  // angleBo() is back to 0, and turning the whole element too would apply it twice.
  EXPECT_GT(g->Ecoute()[2], 0.1f);
  EXPECT_NEAR(g->Drisse()[2], 0, kTol);
}

TEST_F(TriGv3, ScaleElemScalesTheLengthsButNotTheBendNorTheRatios) {
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_Dist_PtoTopMast = 0.5f;
  bloc->f_haut_potence = 0.25f;
  bloc->f_SlidesOffset = 0.05f;
  bloc->f_TackVertOffset = 0.125f;
  bloc->f_EstimatedMastBend = 0.2f;
  bloc->f_EstimatedMastBendPosRelative = 0.4f;
  bloc->f_LuffBackStayEval_LuffPercent = 0.3f;
  bloc->f_quete = 0.05f;
  bloc->f_angle_corne = 0.1f;
  bloc->posi = {1, 2, 3};
  t_tri_gv3 geo(std::move(bloc));
  const t_vect3 avant = geo.AncrageDrisse();

  // Doubling a float changes only its exponent, so 2 * 3.8f is exactly 7.6f and the checks need no
  // tolerance. With no element given as second argument, the position is scaled together with the
  // lengths.
  geo.ScaleElem(2, nullptr);
  const t_ptri_gV3& p = geo.pTriGV3();
  EXPECT_EQ(p.f_P, 20);
  EXPECT_EQ(p.f_E, 7.6f);
  EXPECT_EQ(p.f_long_chute, 21.4f);
  EXPECT_EQ(p.f_Dist_Amu_Pata, 8.6f);
  EXPECT_EQ(p.f_Dist_PtoTopMast, 1);
  EXPECT_EQ(p.f_Long_potence, 0.3f);
  EXPECT_EQ(p.f_haut_potence, 0.5f);
  EXPECT_EQ(p.f_longueur_corne, 0.3f);
  EXPECT_EQ(p.f_marge_Ecoute, 0.2f);
  EXPECT_EQ(p.f_marge_Drisse, 0.2f);
  EXPECT_EQ(p.f_SlidesOffset, 0.1f);
  EXPECT_EQ(p.f_TackVertOffset, 0.25f);
  EXPECT_EQ(p.f_EstimatedMastBend, 0.2f);
  EXPECT_EQ(p.f_EstimatedMastBendPosRelative, 0.4f);
  EXPECT_EQ(p.f_LuffBackStayEval_LuffPercent, 0.3f);
  EXPECT_EQ(p.f_quete, 0.05f);
  EXPECT_EQ(p.f_angle_corne, 0.1f);
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
  EXPECT_TRUE(PointsProches(geo.AncrageDrisse(), {2 * avant[0], 2 * avant[1], 0}, kTol));

  // With an element given as second argument the position keeps its value, while the lengths are
  // still scaled: the luff goes from 20 back to 10.
  geo.ScaleElem(0.5f, &geo);
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
  EXPECT_EQ(p.f_P, 10);
}

INSTANTIATE_TEST_SUITE_P(Gv3, SupportReference,
                         ::testing::Values(placementcases::Support<t_tri_gv3>(
                             "GV",
                             [] {
                               // The block is built inside the factory because the geometry takes
                               // ownership of it, so each call needs a new one.
                               auto bloc = Grand(10, 3.8f, 10.7f);
                               bloc->nom = "GV";
                               return std::make_unique<t_tri_gv3>(std::move(bloc));
                             },
                             [](t_tri_gv3& geo) { return geo.pTriGV3().f_RefSupport; })));

TEST_F(TriGv3, ACopyOwnsItsMastCurveAndComputesTheSameMainsail) {
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_EstimatedMastBend = 0.1f;
  bloc->f_SlidesOffset = 0.05f;
  t_tri_gv3 source(std::move(bloc));
  const t_triangle t = source.Triangle();

  auto copie = source.get_copy();
  auto* geo = dynamic_cast<t_tri_gv3*>(copie.get());
  ASSERT_NE(geo, nullptr);
  EXPECT_FALSE(geo->initOk());
  // Different addresses show that the copy has a mast curve of its own. The copy starts as not
  // computed, and its triangle is asked for only later, where it must come out exactly equal to
  // the source's.
  EXPECT_NE(&geo->polyEstimatedMast(), &source.polyEstimatedMast());
  EXPECT_EQ(geo->polyEstimatedMast().Count(), 101);
  EXPECT_EQ(geo->NomTypeTriangulation(), "Mainsail geometry");
  EXPECT_EQ(geo->f_genre, "GEOMAIN");
  EXPECT_EQ(geo->GetGenreElt(), TRIGV3);
  EXPECT_FALSE(geo->f_positionnementGlobal);
  EXPECT_EQ(geo->Triangle(), t);
  EXPECT_EQ(geo->f_extPotence, source.f_extPotence);
}

// ---- Placement on a support

std::unique_ptr<t_pSupportTriangu> mastDroit() {
  auto b = std::make_unique<t_pSupportTriangu>();
  // Without rake and camber the aft line of the mast is vertical, so the expected placements can
  // be written as plain numbers: x stays at -3.1 all the way up.
  b->cotes.quete = 0;
  b->cotes.vaCintreMat = 0;
  return b;  // J 3, diameters 0.1, BAS 1, masthead 11.1
}

class TriGv3Support : public TriGv3 {
protected:
  // The geometry joins the scene before it is placed, since the support is looked up there by
  // name. The scene keeps ownership, and the returned pointer is valid only as long as the scene.
  t_tri_gv3* poser(SceneSupport& scene, std::unique_ptr<t_ptri_gV3> bloc) {
    t_tri_gv3* geo = scene.ajouter(std::make_unique<t_tri_gv3>(std::move(bloc)));
    geo->ReInitFromParams(true);
    return geo;
  }
  // The corners and anchorages stay in the sail's own coordinates. Tests apply f_position through
  // this helper to compare them with points on the support.
  static t_vect3 place(const t_tri_gv3& geo, const t_vect3& p) { return placer(geo.f_position, p); }
};

TEST_F(TriGv3Support, StandsOnTheAftLineAtBASWithTheLuffAlongIt) {
  SceneSupport scene(mastDroit());
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_RefSupport = "MAT";
  bloc->f_incidence = 10 * kDeg;
  t_tri_gv3* geo = poser(scene, std::move(bloc));
  EXPECT_TRUE(geo->f_positionnementGlobal);
  EXPECT_TRUE(PointsProches(place(*geo, geo->AncrageAmure()), {-3.1f, 1, 0}, kTol));
  EXPECT_TRUE(PointsProches(place(*geo, geo->AncrageDrisse()), {-3.1f, 11, 0}, kTol));
  // With the boom turned by 10 degrees its end is about 3.8 * 0.985 = 3.74 aft of the luff, so it
  // must lie more than 3 behind the mast line.
  EXPECT_LT(place(*geo, geo->f_extBome3D)[0], -3.1f - 3);
  // The boom angle was not applied again by the placement.
  EXPECT_NEAR(place(*geo, geo->Ecoute())[2], geo->Ecoute()[2], kTol);
}

TEST_F(TriGv3Support, TurnsOntoTheCrossingOfARakedBentLine) {
  SceneSupport scene;  // raked and bent
  auto bloc = Grand(9, 3.5f, 9.6f);
  bloc->f_RefSupport = "MAT";
  t_tri_gv3* geo = poser(scene, std::move(bloc));
  const t_polygone_2d arriere(scene.support->polygoneArriereMat());
  int32_t indice = 0;
  const t_vect2 P = arriere.PointaAbs(1, indice);
  t_vect2 Q;
  // Repeats the construction independently: a circle of the luff length around the tack point, cut
  // with the aft line. The luff is thus a straight chord across the bent mast. ASSERT is needed
  // because Q means nothing when there is no crossing.
  ASSERT_TRUE(arriere.IntersectionCercle(P, Q, 9));
  EXPECT_TRUE(PointsProches(place(*geo, geo->AncrageAmure()), en3d(P), kTol));
  EXPECT_TRUE(PointsProches(place(*geo, geo->AncrageDrisse()), en3d(Q), kTol));
}

TEST_F(TriGv3Support, WithoutACrossingTheLuffPointsAtTheLastPoint) {
  SceneSupport scene(mastDroit());
  // Starting at height 1, a luff of 15 ends at 16, above the masthead at 11.1, so the circle
  // misses the line. Only the direction comes from the last point; the luff keeps its length.
  auto bloc = Grand(15, 4, 15);
  bloc->f_RefSupport = "MAT";
  t_tri_gv3* geo = poser(scene, std::move(bloc));
  EXPECT_TRUE(PointsProches(place(*geo, geo->AncrageDrisse()), {-3.1f, 16, 0}, kTol));
}

TEST_F(TriGv3Support, AReferenceThatIsNotASupportKeepsTheGenericPlacement) {
  struct Cas {
    const char* nom;
    const char* ref;
    bool global;
  };
  // The flag follows the reference text, not the outcome of the lookup: an empty name gives false,
  // and a name that finds nothing or finds an element of another kind gives true.
  const Cas cas[] = {{"no reference", "", false}, {"no such element", "NOPE", true},
                     {"not a support", "AUTRE", true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SceneSupport scene;
    auto autre = Cordes(5, 5, 2);
    autre->nom = "AUTRE";
    scene.ajouter(std::make_unique<t_tri_Cordes>(std::move(autre)));
    auto bloc = Grand(10, 3.8f, 10.7f);
    bloc->f_RefSupport = c.ref;
    bloc->posi = {1, 2, 0};
    bloc->angles = {0, 0, 0.2f};
    bloc->f_incidence = 0.3f;
    t_tri_gv3* geo = poser(scene, std::move(bloc));
    t_mat44 attendu;
    // The expected matrix uses only the stored angles, the position and a scale of 1. The
    // incidence of 0.3 is set in the block to show that it does not enter the placement.
    MatriceTransformation44({0, 0, 0.2f}, {1, 2, 0}, 1, attendu);
    EXPECT_EQ(geo->f_position, attendu);
    EXPECT_EQ(geo->f_positionnementGlobal, c.global);
  }
}

// ---- Wire figure

// The eighteen points of the figure before the mast curve, as computed.
std::vector<t_vect3> pointsLocaux(t_tri_gv3& geo) {
  // The triangle is read first because the rig points used below are filled by the same
  // computation.
  const t_triangle t = geo.Triangle();
  const t_vect3 av = geo.f_AmureAvOffset, dv = geo.f_DrisseAvOffset;
  const auto vers = [](const t_vect3& a, const t_vect3& b, float k) {
    return t_vect3{a[0] + k * (b[0] - a[0]), a[1] + k * (b[1] - a[1]), a[2] + k * (b[2] - a[2])};
  };
  // The order of this list is the node numbering that the polylines refer to: for example 1 is the
  // head corner, 14 the head before the slides offset, and 9 and 10 the two clearance points.
  // Inserting a point in the middle would shift the polylines too.
  return {t.ecoute,
          t.drisse,
          en3d(geo.f_basePotence),
          en3d(geo.f_extPotence),
          en3d(geo.f_basePataras2d),
          geo.f_extBome3D,
          t.amure,
          vers(t.amure, t.ecoute, 0.1f),
          vers(t.amure, t.drisse, 0.1f),
          en3d(geo.f_LuffPt),
          en3d(geo.f_BackPt),
          geo.AncrageDrisse(),
          en3d(geo.f_PMark),
          av,
          dv,
          vers(av, dv, 0.1f),
          vers(dv, av, 0.1f),
          {t.drisse[0] + 0.01f * (t.ecoute[0] - t.amure[0]), t.drisse[1] + 0.01f * (t.ecoute[1] - t.amure[1]),
           t.drisse[2] + 0.01f * (t.ecoute[2] - t.amure[2])}};
}

TEST_F(TriGv3, WireFigureWithoutSupportIsStoredAsComputed) {
  auto bloc = Grand(10, 3.8f, 10.7f);
  // A position is set, yet the nodes are expected without it: with no support the figure stays in
  // the sail's own coordinates.
  bloc->posi = {1, 2, 0};
  bloc->f_SlidesOffset = 0.05f;
  bloc->f_LuffBackStayEval_BackstayPercent = 0.5f;
  bloc->f_EstimatedMastBend = 0.1f;
  t_tri_gv3 geo(std::move(bloc));
  const t_liste_vect3& noeuds = geo.Noeuds();
  ASSERT_EQ(noeuds.Count(), 18 + 101);
  const std::vector<t_vect3> attendus = pointsLocaux(geo);
  for (int32_t i = 0; i < 18; ++i)
    EXPECT_TRUE(PointsProches(noeuds.get_element(i), attendus[size_t(i)], 1e-6f)) << i;
  for (int32_t i = 0; i < 101; ++i)
    EXPECT_TRUE(PointsProches(noeuds.get_element(18 + i), en3d(geo.polyEstimatedMast().get_element(i)), 0)) << i;

  ASSERT_EQ(geo.f_Mailles.Count(), 9);
  // The second line, for instance, starts just below the head, passes the head and the crane's
  // base and tip, and ends at the backstay base. The last polyline, checked separately, is the
  // mast curve on nodes 18 to 118.
  const std::vector<std::vector<int32_t>> lignes = {
      {0, 5}, {16, 14, 2, 3, 4}, {1, 14}, {7, 6, 8}, {6, 13, 15}, {11, 12}, {1, 17}, {9, 10}};
  for (size_t i = 0; i < lignes.size(); ++i) EXPECT_EQ(rangee(geo.f_Mailles, int32_t(i)), lignes[i]) << i;
  std::vector<int32_t> mat(101);
  for (int32_t i = 0; i < 101; ++i) mat[size_t(i)] = 18 + i;
  EXPECT_EQ(rangee(geo.f_Mailles, 8), mat);

  const t_triangle t = geo.Triangle();
  EXPECT_EQ(geo.GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft", "BackStayPt", "LuffPt"}));
  const t_liste_vect3& ancrages = geo.GetAncragesInduits();
  const t_vect3 publies[6] = {t.ecoute, t.amure, t.drisse, t.corne, en3d(geo.f_BackPt), en3d(geo.f_LuffPt)};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(ancrages.get_element(i), publies[i]) << i;
    EXPECT_EQ(geo.GetRotAncragesInduits().get_element(i), mat44_identite) << i;
  }
  EXPECT_FALSE(geo.f_positionnementGlobal);

  // A second build does not pile up nodes.
  geo.invalider3D();
  // The list has to be emptied before it is refilled; otherwise a second build would give 238
  // nodes, and the polylines would still point at the old ones.
  EXPECT_EQ(geo.Noeuds().Count(), 119);
}

TEST_F(TriGv3, NoClearanceLineWhenBothFractionsAreZero) {
  t_tri_gv3 geo;
  geo.Noeuds();
  // Without the clearance line the mast curve moves up from polyline 8 to polyline 7, so code that
  // looks it up by number must allow for both cases.
  ASSERT_EQ(geo.f_Mailles.Count(), 8);
  EXPECT_EQ(rangee(geo.f_Mailles, 6), (std::vector<int32_t>{1, 17}));
  EXPECT_EQ(rangee(geo.f_Mailles, 7).size(), 101u);

  // A luff fraction of 0.0002 is already enough to bring the line back, so the limit for treating
  // a fraction as zero lies below it.
  geo.SetByIndex(15, 2e-4f);
  geo.Noeuds();
  EXPECT_EQ(geo.f_Mailles.Count(), 9);
}

TEST_F(TriGv3Support, WireFigureOnASupportCarriesThePlacementButNotTheAnchorages) {
  SceneSupport scene;
  auto bloc = Grand(10, 3.8f, 10.7f);
  bloc->f_RefSupport = "MAT";
  t_tri_gv3* geo = poser(scene, std::move(bloc));
  // Were the placement the identity, placed and unplaced nodes would be equal and the comparisons
  // below would prove nothing.
  ASSERT_NE(geo->f_position, mat44_identite);
  const t_liste_vect3& noeuds = geo->Noeuds();
  ASSERT_EQ(noeuds.Count(), 119);
  const std::vector<t_vect3> attendus = pointsLocaux(*geo);
  for (int32_t i = 0; i < 18; ++i)
    EXPECT_TRUE(PointsProches(noeuds.get_element(i), place(*geo, attendus[size_t(i)]), 1e-5f)) << i;
  EXPECT_TRUE(PointsProches(noeuds.get_element(118), place(*geo, en3d(geo->polyEstimatedMast().dernier())), 1e-5f));
  EXPECT_TRUE(geo->f_positionnementGlobal);
  // The nodes carry the placement but the published anchorages do not: they are exactly the local
  // corners, so a reader of these points has to apply f_position itself.
  EXPECT_EQ(geo->GetAncragesInduits().get_element(1), geo->Amure());
  EXPECT_EQ(geo->GetAncragesInduits().get_element(2), geo->Drisse());
}

}  // namespace

}  // namespace tri_gv3_test
