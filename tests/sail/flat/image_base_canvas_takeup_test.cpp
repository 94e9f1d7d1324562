// Seam take-up and double overlaps on the outline of a canvas panel.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "image_base_canvas_fixtures.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_liste_bezier.h"
#include "sail/flat/image_base_canvas.h"

namespace image_base_canvas_takeup_test {

using canvas_test::joints;
using canvas_test::polyligne;
using canvas_test::rectangle;

// Geometry tolerance: the outline is held in 4-byte reals.
constexpr float kTol = 1e-5f;

bool memePoint(const t_vect2& a, const t_vect2& b, float tol = kTol) {
  return std::fabs(a[0] - b[0]) < tol && std::fabs(a[1] - b[1]) < tol;
}

bool contientJoint(const t_bezier& b, const t_vect2& p, float tol = kTol) {
  for (const t_vect2& q : joints(b))
    if (memePoint(q, p, tol)) return true;
  return false;
}

// An empty chain passes too, so this is of use only on an outline known to have elements.
bool toutDroit(const t_bezier& b) {
  for (int32_t k = 0; k < b.Count(); ++k)
    if (!b.get_element(k)->Segment()) return false;
  return true;
}

// ---- Take-up ----

TEST(TakeUp, RectangleFixtureHasItsSeamIds) {
  // The lower seam has 20 elements of 0.1, the upper one 20 more, and the right and left sides one
  // each: 42. An id is ten times the rank of its vertex, so 200 is (2, 0), 210 is (2, 1) and 410
  // is (0, 1). The upper seam therefore goes from 410 to 210, against the direction of the chain.
  auto p = rectangle();
  ASSERT_EQ(p->f_contour->Count(), 42);
  EXPECT_EQ(p->f_points_coutures, (t_indice_points_coutures{0, 200, 410, 210, 100, 310}));
}

// The limit is inclusive: 0.000001 is applied, half of it is not.
TEST(TakeUp, ThresholdOfTheValue) {
  struct Cas {
    float valeur;
    bool applique;
  };
  for (const Cas& c : {Cas{0.0000005f, false}, Cas{0.000001f, true}}) {
    auto p = rectangle();
    p->f_TakeUpValue_Bas_StartPt = c.valeur;
    p->f_TakeUpDistance_Bas_StartPt = 0.65f;
    const std::vector<t_vect2> avant = joints(*p->f_contour);
    float pvMax = 0;
    p->AppliquerTakeUp(false, pvMax, false);
    // The lists are compared exactly because a shift of 0.000001 is below kTol and memePoint would
    // not see it.
    EXPECT_EQ(joints(*p->f_contour) != avant, c.applique) << c.valeur;
    EXPECT_FLOAT_EQ(pvMax, c.applique ? 0.000001f : 0.0f) << c.valeur;
  }
}

// pvMax is a running maximum that the caller hands in. It starts at 0.002 so that an untouched
// value can be told from one reset to 0, and from the 0.01 that an applied take-up would have
// left.
TEST(TakeUp, NoDistanceDoesNothingAndLeavesTheMaximum) {
  auto p = rectangle();
  p->f_TakeUpValue_Bas_StartPt = 0.01f;
  p->f_TakeUpDistance_Bas_StartPt = 0;
  const std::vector<t_vect2> avant = joints(*p->f_contour);
  float pvMax = 0.002f;
  p->AppliquerTakeUp(false, pvMax, false);
  EXPECT_EQ(joints(*p->f_contour), avant);
  EXPECT_FLOAT_EQ(pvMax, 0.002f);
}

// The corner (0, 0) is reached from (0, 1), so moving it back by 0.01 puts it at (0, 0.01).
// Vertices along the seam follow with a weight that falls as a square, and the point X inserted at
// the take-up distance, 0.65, is not moved.
TEST(TakeUp, ExtensionMovesTheCornerAndFadesToTheInsertedPoint) {
  auto p = rectangle();
  p->f_TakeUpValue_Bas_StartPt = 0.01f;
  p->f_TakeUpDistance_Bas_StartPt = 0.65f;
  float pvMax = 0;
  p->AppliquerTakeUp(false, pvMax, false);
  EXPECT_FLOAT_EQ(pvMax, 0.01f);
  const t_bezier& c = *p->f_contour;
  EXPECT_TRUE(toutDroit(c));
  // The corner goes back V along the arriving side.
  EXPECT_TRUE(memePoint(c.get_point_controle(0), {0, 0.01f}));
  // The corner is both the start and the end of the chain, so the two ends must move together.
  EXPECT_TRUE(memePoint(c.get_point_controle(1), {0, 0.01f}));
  // The last vertex before X is at 0.6: the one at 0.3 moves by V·(1 − 0.3/0.6)².
  EXPECT_TRUE(contientJoint(c, {0.3f, 0.0025f}));
  // The weight is (1 − 0.1/0.6)² = 25/36, which gives a shift of about 0.0069.
  EXPECT_TRUE(contientJoint(c, {0.1f, 0.01f * (5.0f / 6) * (5.0f / 6)}));
  EXPECT_TRUE(contientJoint(c, {0.65f, 0}));
  EXPECT_TRUE(contientJoint(c, {0.7f, 0}));
  // X falls between the vertices 0.6 and 0.7 and splits that element, hence one more than the 42
  // of the fixture.
  EXPECT_EQ(c.Count(), 43);
  // The other corners stay.
  for (const t_vect2& coin : {t_vect2{2, 0}, t_vect2{2, 1}, t_vect2{0, 1}}) EXPECT_TRUE(contientJoint(c, coin));
}

// The chain reaches (2, 1) by the right side and leaves it towards decreasing x, so the fade
// starts at the seam's end and X lies at 2 − 0.45 = 1.55.
TEST(TakeUp, ExtensionAtTheEndOfTheUpperSeamRunsTheOtherWay) {
  auto p = rectangle();
  p->f_TakeUpValue_Haut_EndPt = 0.02f;
  p->f_TakeUpDistance_Haut_EndPt = 0.45f;
  float pvMax = 0;
  p->AppliquerTakeUp(false, pvMax, false);
  const t_bezier& c = *p->f_contour;
  // The end of the upper seam is (2, 1); its arriving side is the right side.
  EXPECT_TRUE(contientJoint(c, {2, 0.98f}));
  // The old corner has to be replaced, not kept beside the moved one.
  EXPECT_FALSE(contientJoint(c, {2, 1}));
  EXPECT_TRUE(contientJoint(c, {1.55f, 1}));
  // Last vertex before X at 1.6 (0.4 from the corner): the one 0.2 away moves by V/4.
  EXPECT_TRUE(contientJoint(c, {1.8f, 1 - 0.005f}));
  EXPECT_TRUE(contientJoint(c, {2, 0}));
  EXPECT_TRUE(contientJoint(c, {0, 1}));
}

// The seam is 2 long, so a distance of 5 has no place for X on it. The existing vertex (2, 0)
// becomes the target and the element count does not change.
TEST(TakeUp, DistanceLongerThanTheSeamInsertsNoPoint) {
  auto p = rectangle();
  p->f_TakeUpValue_Bas_StartPt = 0.01f;
  p->f_TakeUpDistance_Bas_StartPt = 5;
  float pvMax = 0;
  p->AppliquerTakeUp(false, pvMax, false);
  const t_bezier& c = *p->f_contour;
  EXPECT_EQ(c.Count(), 42);
  // Fades out at the seam's other end.
  EXPECT_TRUE(contientJoint(c, {2, 0}));
  // The last vertex before the target is at 1.9.
  EXPECT_TRUE(contientJoint(c, {1.9f, 0}));
  // The weight (1 − 1.8/1.9)² is 1/361, a shift of about 0.000028. That is still above kTol, so
  // the check tells it from a vertex left at y = 0.
  EXPECT_TRUE(contientJoint(c, {1.8f, 0.01f * (1.0f / 19) * (1.0f / 19)}));
  EXPECT_TRUE(contientJoint(c, {1.0f, 0.01f * (9.0f / 19) * (9.0f / 19)}));
}

// With the last argument true, a negative value takes the same path as a positive one: the corner
// moves by 0.01 and no tracing is drawn.
TEST(TakeUp, ForcedExtensionDeformsByTheAbsoluteValue) {
  auto p = rectangle();
  p->f_TakeUpValue_Bas_StartPt = -0.01f;
  p->f_TakeUpDistance_Bas_StartPt = 0.65f;
  float pvMax = 0;
  p->AppliquerTakeUp(false, pvMax, true);
  EXPECT_TRUE(memePoint(p->f_contour->get_point_controle(0), {0, 0.01f}));
  EXPECT_EQ(p->f_traces_internes->Count(), 0);
  EXPECT_FLOAT_EQ(pvMax, 0.01f);
}

// Without forcing, a negative value leaves the outline as it was and draws a curve instead. The
// maximum receives the absolute value 0.01, without the initial 0.005.
TEST(TakeUp, NegativeValueDrawsAQuadraticTracing) {
  auto p = rectangle();
  p->f_TakeUpValue_Bas_StartPt = -0.01f;
  p->f_TakeUpDistance_Bas_StartPt = 0.65f;
  p->f_TakeUpRecouIni_Bas = 0.005f;
  const std::vector<t_vect2> avant = joints(*p->f_contour);
  float pvMax = 0;
  p->AppliquerTakeUp(false, pvMax, false);
  EXPECT_EQ(joints(*p->f_contour), avant);
  EXPECT_FLOAT_EQ(pvMax, 0.01f);
  ASSERT_EQ(p->f_traces_internes->Count(), 1);
  t_bezier& trace = *p->f_traces_internes->get_element(0);
  const t_polygone_2d poly(trace.Polygone());
  // With fewer than two points the loop below would check next to nothing.
  ASSERT_GE(poly.Count(), 2);
  // Inside the panel, from 0.015 at the corner down to 0.005 at X.
  float xMin = 10, xMax = -10;
  for (int32_t i = 0; i < poly.Count(); ++i) {
    const t_vect2 q = poly.get_element(i);
    xMin = std::min(xMin, q[0]);
    xMax = std::max(xMax, q[0]);
    const float s = q[0] / 0.65f;
    // Halfway, at x = 0.325, s is 0.5 and the height 0.005 + 0.25·0.01 = 0.0075.
    const float attendu = 0.005f + (1 - s) * (1 - s) * 0.01f;
    EXPECT_NEAR(q[1], attendu, 2e-3f) << "x = " << q[0];
  }
  // The height check would also pass on a short piece of the curve; these two bounds make sure it
  // covers the whole distance from the corner to X.
  EXPECT_NEAR(xMin, 0, 0.02f);
  EXPECT_NEAR(xMax, 0.65f, 0.02f);
}

TEST(TakeUp, LimitingCutsTracingsButNotYarns) {
  auto p = rectangle();
  auto trace = polyligne({{-0.5f, 0.5f}, {1, 0.5f}});
  p->f_traces_internes->ajouter_element(std::move(trace));
  auto yarn = polyligne({{-0.5f, 0.6f}, {1, 0.6f}});
  yarn->SetBezierLayerIdent("YarnPass");
  p->f_traces_internes->ajouter_element(std::move(yarn));
  auto decoupe = polyligne({{1, 0.3f}, {3, 0.3f}});
  p->f_decoupes_internes->ajouter_element(std::move(decoupe));
  // A positive value is used so that the take-up itself adds no tracing and the count of two below
  // concerns the chains placed above.
  p->f_TakeUpValue_Bas_StartPt = 0.01f;
  p->f_TakeUpDistance_Bas_StartPt = 0.65f;
  float pvMax = 0;
  p->AppliquerTakeUp(true, pvMax, false);
  ASSERT_EQ(p->f_traces_internes->Count(), 2);
  const t_polygone_2d coupee(p->f_traces_internes->get_element(0)->Polygone());
  EXPECT_NEAR(coupee.premier()[0], 0.00001f, 1e-3f);
  EXPECT_NEAR(coupee.dernier()[0], 1, kTol);
  const t_polygone_2d entiere(p->f_traces_internes->get_element(1)->Polygone());
  // The yarn crosses the left side just as the first tracing does, yet keeps its start at -0.5:
  // its layer name exempts it from the cut.
  EXPECT_NEAR(entiere.premier()[0], -0.5f, kTol);
  ASSERT_EQ(p->f_decoupes_internes->Count(), 1);
  // Inner cuttings are limited as well: this one ran on to x = 3 and now stops at the right side.
  EXPECT_NEAR(p->f_decoupes_internes->get_element(0)->Polygone().dernier()[0], 2 - 0.00001f, 1e-3f);
}

TEST(TakeUp, WithoutLimitingTracingsStayWhole) {
  auto p = rectangle();
  p->f_traces_internes->ajouter_element(polyligne({{-0.5f, 0.5f}, {1, 0.5f}}));
  p->f_TakeUpValue_Bas_StartPt = 0.01f;
  p->f_TakeUpDistance_Bas_StartPt = 0.65f;
  float pvMax = 0;
  p->AppliquerTakeUp(false, pvMax, false);
  EXPECT_NEAR(p->f_traces_internes->get_element(0)->get_point_controle(0)[0], -0.5f, kTol);
}

// Inserting X as the eighth vertex pushes later ids up by ten: 150 becomes 160 and 250 becomes
// 260. Ids are therefore checked through the positions they name, not through their numbers.
TEST(TakeUp, TrackedIdsFollowTheirPositions) {
  auto p = rectangle();
  p->f_indicePosMarquage = 150;
  p->f_idDroitFil2 = 250;
  p->f_TakeUpValue_Bas_StartPt = 0.01f;
  p->f_TakeUpDistance_Bas_StartPt = 0.65f;
  float pvMax = 0;
  p->AppliquerTakeUp(false, pvMax, false);
  const t_bezier& c = *p->f_contour;
  const t_indice_points_coutures& s = p->f_points_coutures;
  EXPECT_TRUE(memePoint(c.get_point_controle(s.point1_bas), {0, 0.01f}));
  EXPECT_TRUE(memePoint(c.get_point_controle(s.point2_bas), {2, 0}));
  EXPECT_TRUE(memePoint(c.get_point_controle(s.point1_haut), {0, 1}));
  EXPECT_TRUE(memePoint(c.get_point_controle(s.point2_haut), {2, 1}));
  EXPECT_TRUE(memePoint(c.get_point_controle(s.pointmid_bas), {1, 0}));
  EXPECT_TRUE(memePoint(c.get_point_controle(p->f_idDroitFil2), {1.6f, 1}));
  EXPECT_TRUE(memePoint(c.get_point_controle(p->f_indicePosMarquage), {1.5f, 0}));
  // An unset id stays at -1; shifting it like the others would turn it into a false one.
  EXPECT_EQ(p->f_idDroitFil3, -1);
  EXPECT_EQ(p->f_indiceDirMarquage, -1);
}

// Both ends carry a take-up, one positive and one negative, so neither the deformation nor the
// tracing may start on a seam of no extent, and the maximum stays at 0.
TEST(TakeUp, SeamWhoseEndsMeetGetsNothing) {
  auto p = rectangle();
  p->f_points_coutures.point2_bas = p->f_points_coutures.point1_bas;
  p->f_TakeUpValue_Bas_StartPt = 0.01f;
  p->f_TakeUpDistance_Bas_StartPt = 0.65f;
  p->f_TakeUpValue_Bas_EndPt = -0.01f;
  p->f_TakeUpDistance_Bas_EndPt = 0.65f;
  const std::vector<t_vect2> avant = joints(*p->f_contour);
  float pvMax = 0;
  p->AppliquerTakeUp(true, pvMax, false);
  EXPECT_EQ(joints(*p->f_contour), avant);
  EXPECT_EQ(p->f_traces_internes->Count(), 0);
  EXPECT_FLOAT_EQ(pvMax, 0);
}

// Two states count as having no outline: a null f_contour on a new panel, which the calls must not
// create, and the empty chain that LireFromTypePoint makes when there are no typed points. The
// values set here are large enough to be applied on a panel with an outline.
TEST(TakeUp, PanelWithoutOutlineIsLeftAlone) {
  t_ImageBase_canvas p;
  p.f_TakeUpValue_Bas_StartPt = 0.01f;
  p.f_TakeUpDistance_Bas_StartPt = 0.65f;
  p.f_DoubleRecouLargeur = 0.02f;
  p.f_DoubleRecouLongueur = 0.5f;
  float pvMax = 0;
  EXPECT_NO_THROW(p.AppliquerTakeUp(true, pvMax, false));
  EXPECT_NO_THROW(p.AppliquerDoublesRecous());
  EXPECT_FALSE(p.f_contour);
  EXPECT_FLOAT_EQ(pvMax, 0);
  t_ImageBase_canvas vide;
  vide.LireFromTypePoint(false, false);
  vide.f_TakeUpValue_Haut_EndPt = 0.01f;
  vide.f_TakeUpDistance_Haut_EndPt = 0.65f;
  EXPECT_NO_THROW(vide.AppliquerTakeUp(false, pvMax, false));
  EXPECT_EQ(vide.f_contour->Count(), 0);
}

// ---- Deformation ----

TEST(DeformerPolyTakeUp, RestartsAtTheCornerAndAnswersInTheCallersIndexing) {
  // The rectangle with a vertex 0.05 from the corner, restarted there.
  t_polygone_2d poly;
  // Index 1 is the extra vertex (0.05, 0), so the lower vertices sit at index i + 1 and the target
  // 7 is x = 0.6.
  poly.Ajouter({0, 0});
  poly.Ajouter({0.05f, 0});
  for (int32_t i = 1; i <= 20; ++i) poly.Ajouter({0.1f * float(i), 0});
  for (int32_t i = 0; i <= 20; ++i) poly.Ajouter({2 - 0.1f * float(i), 1});
  poly.Ajouter({0, 0});
  t_polygone_2d attendu;
  DeformerPolyTakeUp(poly, 0, 7, attendu, true, 0.01f);
  t_polygone_2d decale(poly);
  decale.StartPolyFermeAtIndice(1);
  t_polygone_2d obtenu;
  // After the restart, index 0 is (0.05, 0), one vertex past the corner, and x = 0.6 is at index
  // 6. The deformation must still begin at the real corner (0, 0), one step back round the ring.
  DeformerPolyTakeUp(decale, 0, 6, obtenu, true, 0.01f);
  ASSERT_EQ(obtenu.Count(), attendu.Count());
  // The reference is turned by the same one step, after its deformation, so both rings can be
  // compared index by index.
  attendu.StartPolyFermeAtIndice(1);
  for (int32_t i = 0; i < obtenu.Count(); ++i)
    EXPECT_TRUE(memePoint(obtenu.get_element(i), attendu.get_element(i))) << i;
  // The last entry repeats the first one of the closed ring, so the corner is the entry just
  // before it.
  EXPECT_TRUE(memePoint(obtenu.get_element(obtenu.Count() - 2), {0, 0.01f}));
  // The last vertex before the target is at 0.5, so the weight at 0.2 is (1 − 0.2/0.5)² = 0.36.
  EXPECT_TRUE(memePoint(obtenu.get_element(2), {0.2f, 0.01f * 0.6f * 0.6f}));
}

TEST(DeformerPolyTakeUp, PointsOnTheArrivingSideGoOntoItsLineToQ) {
  // The left side carries points at y = 0.5 and 0.005 below the corner (0, 1) side.
  t_polygone_2d poly;
  for (const t_vect2& q : {t_vect2{0, 0}, t_vect2{1, 0}, t_vect2{2, 0}, t_vect2{2, 1}, t_vect2{0, 1},
                           t_vect2{0, 0.5f}, t_vect2{0, 0.005f}, t_vect2{0, 0}})
    poly.Ajouter(q);
  t_polygone_2d r;
  // The corner moves up to Q = (0, 0.01), above the point at 0.005. Left in place, that point
  // would make the side run past Q and come back. It is therefore spread between (0, 0.5) and Q,
  // at (0.5 + 0.01) / 2 = 0.255.
  DeformerPolyTakeUp(poly, 0, 2, r, true, 0.01f);
  // (0, 0.5) is the first point beyond Q = (0, 0.01): (0, 0.005) goes halfway to Q.
  EXPECT_TRUE(memePoint(r.get_element(6), {0, 0.255f}));
  EXPECT_TRUE(memePoint(r.get_element(5), {0, 0.5f}));
  EXPECT_TRUE(memePoint(r.get_element(7), {0, 0.01f}));
  // Index 7 is the closing repeat of index 0, so both must hold Q for the ring to stay closed.
  EXPECT_TRUE(memePoint(r.get_element(0), {0, 0.01f}));
  // X at index 2: the last vertex before it stays.
  EXPECT_TRUE(memePoint(r.get_element(1), {1, 0}));
  EXPECT_TRUE(memePoint(r.get_element(4), {0, 1}));
}

// ---- Double overlaps ----

TEST(DoubleRecou, TooNarrowOrTooShortDoesNothing) {
  // One value per case is too small while the other is ample, so the two conditions are tried
  // separately.
  struct Cas {
    float largeur, longueur;
  };
  for (const Cas& c : {Cas{0.0009f, 0.5f}, Cas{0.02f, 0.009f}}) {
    auto p = rectangle();
    const std::vector<t_vect2> avant = joints(*p->f_contour);
    p->AppliquerDoubleRecou(false, c.largeur, c.longueur);
    EXPECT_EQ(joints(*p->f_contour), avant);
    EXPECT_EQ(p->f_traces_internes->Count(), 0);
  }
}

// False selects the start of the upper seam, (0, 1). X is at 0.5 and the taper ends at 0.5 +
// 3·0.02 = 0.56.
TEST(DoubleRecou, BandOutsideTheStartOfTheUpperSeamTapersOverThreeWidths) {
  auto p = rectangle();
  p->AppliquerDoubleRecou(false, 0.02f, 0.5f);
  const t_bezier& c = *p->f_contour;
  // Band corners outside the panel, the corner side extended along the left side.
  EXPECT_TRUE(contientJoint(c, {0, 1.02f}));
  EXPECT_TRUE(contientJoint(c, {0.5f, 1.02f}));
  EXPECT_TRUE(contientJoint(c, {0.4f, 1.02f}));
  EXPECT_TRUE(contientJoint(c, {0, 1}));
  // Straight back to the edge 3·W beyond X.
  EXPECT_TRUE(contientJoint(c, {0.56f, 1}));
  // The taper goes straight from (0.5, 1.02) to (0.56, 1), so the old vertex below the band end
  // must leave the outline.
  EXPECT_FALSE(contientJoint(c, {0.5f, 1}));
  EXPECT_TRUE(contientJoint(c, {0.6f, 1}));
  EXPECT_TRUE(toutDroit(c));
  // The old edge is kept as a tracing.
  ASSERT_EQ(p->f_traces_internes->Count(), 1);
  const std::vector<t_vect2> bord = joints(*p->f_traces_internes->get_element(0));
  // The tracing holds the vertices from 0.5 down to 0 in steps of 0.1, in the direction of the
  // chain.
  ASSERT_EQ(bord.size(), 6u);
  EXPECT_TRUE(memePoint(bord.front(), {0.5f, 1}));
  EXPECT_TRUE(memePoint(bord.back(), {0, 1}));
  // The seam ids still name the seam ends.
  EXPECT_TRUE(memePoint(c.get_point_controle(p->f_points_coutures.point1_haut), {0, 1}));
  EXPECT_TRUE(memePoint(c.get_point_controle(p->f_points_coutures.point2_haut), {2, 1}));
}

TEST(DoubleRecou, LongerThanTheSeamCoversItAllWithoutTaper) {
  auto p = rectangle();
  p->AppliquerDoubleRecou(false, 0.02f, 3);
  const t_bezier& c = *p->f_contour;
  // The 20 seam elements are moved outwards and one short element joins the band at each end: 42 +
  // 2 = 44.
  EXPECT_EQ(c.Count(), 44);
  EXPECT_TRUE(contientJoint(c, {0, 1.02f}));
  EXPECT_TRUE(contientJoint(c, {2, 1.02f}));
  EXPECT_TRUE(contientJoint(c, {1, 1.02f}));
  EXPECT_TRUE(contientJoint(c, {2, 1}));
  EXPECT_TRUE(contientJoint(c, {0, 1}));
}

// The first pair of values serves the start of the seam, the second pair its end, where X is at 2
// − 0.4 = 1.6. A pair below a limit must not stop the other one.
TEST(DoubleRecou, BothEndsInOrderEachSkippedAlone) {
  struct Cas {
    float largeur1, longueur1, largeur2, longueur2;
    bool debut, fin;
  };
  for (const Cas& c : {Cas{0.02f, 0.5f, 0.03f, 0.4f, true, true}, Cas{0.0009f, 0.5f, 0.03f, 0.4f, false, true},
                       Cas{0.02f, 0.5f, 0.03f, 0.009f, true, false}}) {
    auto p = rectangle();
    p->f_DoubleRecouLargeur = c.largeur1;
    p->f_DoubleRecouLongueur = c.longueur1;
    p->f_DoubleRecou2Largeur = c.largeur2;
    p->f_DoubleRecou2Longueur = c.longueur2;
    p->AppliquerDoublesRecous();
    const t_bezier& b = *p->f_contour;
    EXPECT_EQ(contientJoint(b, {0.5f, 1.02f}), c.debut);
    EXPECT_EQ(contientJoint(b, {1.6f, 1.03f}), c.fin);
    EXPECT_EQ(contientJoint(b, {2, 1.03f}), c.fin);
    EXPECT_EQ(p->f_traces_internes->Count(), int32_t(c.debut) + int32_t(c.fin));
    if (c.debut && c.fin) {
      // The order of the tracings shows which end was treated first: the first one stops at the
      // start of the seam, x = 0, and the second one sets out from its end, x = 2.
      EXPECT_NEAR(p->f_traces_internes->get_element(0)->get_point_controle(1)[0], 0, kTol);
      EXPECT_NEAR(p->f_traces_internes->get_element(1)->get_point_controle(0)[0], 2, kTol);
    }
  }
}

TEST(DoubleRecou, SeamWhoseEndsMeetGetsNothing) {
  auto p = rectangle();
  p->f_points_coutures.point2_haut = p->f_points_coutures.point1_haut;
  const std::vector<t_vect2> avant = joints(*p->f_contour);
  p->AppliquerDoubleRecou(false, 0.02f, 0.5f);
  EXPECT_EQ(joints(*p->f_contour), avant);
}

}  // namespace image_base_canvas_takeup_test
