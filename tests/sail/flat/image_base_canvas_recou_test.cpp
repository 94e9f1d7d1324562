// Overlap bands laid on a canvas panel's outline, and chains cut back to a polygon.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "image_base_canvas_fixtures.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_liste_bezier.h"
#include "sail/flat/image_base_canvas.h"

namespace image_base_canvas_recou_test {

using canvas_test::avecMembres;
using canvas_test::carreUnite;
using canvas_test::joints;
using canvas_test::polyligne;

// Geometry tolerance: 4-byte reals.
constexpr float kTol = 1e-5f;

// The two coordinates are compared separately and strictly: the accepted zone is an open square of
// half-side tol, and a gap equal to tol already counts as a different point.
bool memePoint(const t_vect2& a, const t_vect2& b, float tol = kTol) {
  return std::fabs(a[0] - b[0]) < tol && std::fabs(a[1] - b[1]) < tol;
}

// Answers presence alone: the rank of the joint in the chain and any repeats play no part. A chain
// without joints gives false, so an absence check proves little unless a presence check goes with
// it.
bool contientJoint(const t_bezier& b, const t_vect2& p, float tol = kTol) {
  for (const t_vect2& q : joints(b))
    if (memePoint(q, p, tol)) return true;
  return false;
}

std::unique_ptr<t_ImageBase_canvas> panneau(std::unique_ptr<t_bezier> contour) {
  auto p = std::make_unique<t_ImageBase_canvas>();
  avecMembres(*p, std::move(contour));
  return p;
}

// Mind the order of the last two arguments: retirerBoucles comes before layer here but after it in
// PoserRecou. The flags are neighbours of one type, so a swapped pair would still compile.
void poser(t_ImageBase_canvas& p, float recou, int32_t i1, int32_t i2, int32_t param, bool trace = true,
           bool alignement = false, bool seuilAugmente = false, bool retirerBoucles = false,
           const std::string& layer = "RECOU") {
  p.PoserRecou(recou, i1, i2, /*p_coinsRecou=*/true, param, trace, alignement, seuilAugmente, layer, retirerBoucles);
}

// Ids 0 and 0 mean a full turn, not an empty run. The new path is (0, 0), (0, -0.1), (1.1, -0.1),
// (1.1, 1.1), (-0.1, 1.1), (-0.1, 0) and back to (0, 0), hence six elements. The corner where the
// run starts and stops is not mitred: the band ends squarely on both sides of it.
TEST(PoserRecou, IdsZeroZeroLayTheBandAroundTheWholeOutline) {
  auto p = panneau(carreUnite());
  poser(*p, 0.1f, 0, 0, 3);
  const t_bezier& c = *p->f_contour;
  EXPECT_EQ(c.Count(), 6);
  for (const t_vect2& coin : {t_vect2{1.1f, -0.1f}, t_vect2{1.1f, 1.1f}, t_vect2{-0.1f, 1.1f}, t_vect2{0, -0.1f},
                              t_vect2{-0.1f, 0}, t_vect2{0, 0}})
    EXPECT_TRUE(contientJoint(c, coin)) << coin[0] << " " << coin[1];
  // Ids 0 and 1 name the two ends of the chain, so their equality says the outline is still
  // closed. The start of element k has the id 10·k.
  EXPECT_TRUE(memePoint(c.get_point_controle(0), c.get_point_controle(1)));
}

// Params 1 and 3 follow the chain from the first id to the second, 2 and 4 take the rest of the
// outline; 1 and 2 lie inside, 3 and 4 outside. The absent point is one that another param would
// produce.
TEST(PoserRecou, ParametersChooseTheSideAndTheWayRound) {
  struct Cas {
    int32_t param;
    t_vect2 present, absent;
  };
  // The lower side (ids 0 and 10) of the counter-clockwise unit square.
  for (const Cas& c : {Cas{1, {0.5f, 0.1f}, {0.5f, -0.1f}}, Cas{3, {0.5f, -0.1f}, {0.5f, 0.1f}},
                       Cas{2, {0.9f, 0.9f}, {0.5f, 0.1f}}, Cas{4, {1.1f, 1.1f}, {0.5f, -0.1f}}}) {
    // The vertex at (0.5, 0) is the probe: it moves to (0.5, 0.1) or (0.5, -0.1) when the lower
    // side carries the band. It also makes id 20, not 10, the corner (1, 0).
    auto p = panneau(polyligne({{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    poser(*p, 0.1f, 0, 20, c.param);
    EXPECT_TRUE(contientJoint(*p->f_contour, c.present)) << c.param;
    EXPECT_FALSE(contientJoint(*p->f_contour, c.absent)) << c.param;
  }
}

TEST(PoserRecou, ParamThreeOnACounterClockwiseOutlineLiesOutside) {
  auto p = panneau(carreUnite());
  // The side expected below is stated for a counter-clockwise outline, so the test stops here on
  // any other.
  ASSERT_TRUE(p->f_contour->Polygone().SensRotationIsTrigo());
  const float avant = p->f_contour->Polygone().GetSurface();
  poser(*p, 0.1f, 10, 20, 3);
  // The right side has length 1, so a band of width 0.1 takes the area from 1 to 1.1; laid inside,
  // it would give 0.9.
  EXPECT_NEAR(p->f_contour->Polygone().GetSurface(), avant + 0.1f, 1e-4f);
  EXPECT_TRUE(contientJoint(*p->f_contour, {1.1f, 0}));
  EXPECT_TRUE(contientJoint(*p->f_contour, {1.1f, 1}));
}

TEST(PoserRecou, TracingKeepsTheOldEdgeOnItsLayer) {
  auto p = panneau(carreUnite());
  poser(*p, 0.1f, 10, 30, 3, /*trace=*/true);
  ASSERT_EQ(p->f_traces_internes->Count(), 1);
  const t_bezier& t = *p->f_traces_internes->get_element(0);
  EXPECT_EQ(t.BezierLayerIdent(), "RECOU");
  // Exact comparison: the tracing takes the vertices of ids 10 to 30 as they were, with nothing of
  // the 0.1 offset in them.
  EXPECT_EQ(joints(t), (std::vector<t_vect2>{{1, 0}, {1, 1}, {0, 1}}));
  EXPECT_TRUE(t.get_element(0)->Segment());

  auto q = panneau(carreUnite());
  poser(*q, 0.1f, 10, 30, 3, /*trace=*/false);
  EXPECT_EQ(q->f_traces_internes->Count(), 0);
}

TEST(PoserRecou, WrappingBandGoesPastTheChainStart) {
  auto p = panneau(carreUnite());
  // Param 4 takes ids 10 to 30 the other way round: the left side, then the lower one.
  poser(*p, 0.1f, 10, 30, 4);
  const t_bezier& c = *p->f_contour;
  EXPECT_TRUE(contientJoint(c, {-0.1f, 1}));
  EXPECT_TRUE(contientJoint(c, {1, -0.1f}));
  // The chain's start lies inside the run here, so it has to move with the band to the crossing of
  // the two offset sides. Id 1 must land on the same point, or the outline would open.
  EXPECT_TRUE(memePoint(c.get_point_controle(0), {-0.1f, -0.1f}));
  EXPECT_TRUE(memePoint(c.get_point_controle(1), {-0.1f, -0.1f}));
  EXPECT_TRUE(contientJoint(c, {1, 1}));
  const std::vector<t_vect2> bord = joints(*p->f_traces_internes->get_element(0));
  // The order shows the run going from id 30 through the chain's start to id 10.
  EXPECT_EQ(bord, (std::vector<t_vect2>{{0, 1}, {0, 0}, {1, 0}}));
}

// The cases bracket the two limits: the normal one lies between 50 and 70 degrees, the raised one
// between 70 and 85. Beyond the limit the end stays square to the band.
TEST(PoserRecou, EndFollowsTheAdjacentSideWithinTheThreshold) {
  struct Cas {
    float angleDeg;
    bool seuilAugmente, aligne;
  };
  for (const Cas& c : {Cas{50, false, true}, Cas{70, false, false}, Cas{70, true, true}, Cas{85, true, false}}) {
    const float a = c.angleDeg * std::numbers::pi_v<float> / 180;
    // The side after (1, 0) comes back towards it at the angle from the band's normal (0, −1).
    const t_vect2 C{1 - 0.5f * std::sin(a), 0.5f * std::cos(a)};
    auto p = panneau(polyligne({{0, 0}, {1, 0}, C, {0, 1}, {0, 0}}));
    const float W = 0.1f;
    poser(*p, W, 0, 10, 3, true, /*alignement=*/true, c.seuilAugmente);
    // The side through (1, 0) is prolonged along (sin a, -cos a) until it is W below, which takes
    // W / cos a and shifts x by W·tan a. At 50 degrees that gives about (1.119, -0.1).
    const t_vect2 attendu = c.aligne ? t_vect2{1 + W * std::tan(a), -W} : t_vect2{1, -W};
    EXPECT_TRUE(contientJoint(*p->f_contour, attendu, 1e-4f)) << c.angleDeg;
  }
}

// At (0.5, 0) the two offset lines coincide and have no single crossing, so the vertex simply
// moves along the normal. At (1, 0) the lines y = -0.1 and x = 1.1 cross at (1.1, -0.1).
TEST(PoserRecou, InnerJointsTakeTheCrossingOfTheOffsetLines) {
  // A bent run, and a straight one through a middle vertex.
  auto p = panneau(polyligne({{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
  poser(*p, 0.1f, 0, 30, 3);
  EXPECT_TRUE(contientJoint(*p->f_contour, {0.5f, -0.1f}));
  EXPECT_TRUE(contientJoint(*p->f_contour, {1.1f, -0.1f}));
  EXPECT_TRUE(contientJoint(*p->f_contour, {1.1f, 1}));
}

TEST(PoserRecou, LoopsAtTheEndsGoWhenBothFlagsAreSet) {
  // The side arriving at (0, 0) runs down to the right, so the start of the band slides
  // forward past the joint at x = 0.05.
  const float a = 50 * std::numbers::pi_v<float> / 180;
  const t_vect2 D{-0.3f * std::sin(a), 0.3f * std::cos(a)};
  for (bool retirer : {false, true}) {
    auto p = panneau(polyligne({{0, 0}, {0.05f, 0}, {1, 0}, {1, 1}, {0, 1}, D, {0, 0}}));
    poser(*p, 0.1f, 0, 20, 3, true, /*alignement=*/true, false, retirer);
    EXPECT_TRUE(contientJoint(*p->f_contour, {0.1f * std::tan(a), -0.1f}, 1e-4f));
    // The start lands at x = 0.1·tan 50°, about 0.119, so a joint kept at 0.05 makes the band run
    // back before going forward. Alignment is on in both passes; retirer alone decides whether
    // that joint goes.
    EXPECT_EQ(contientJoint(*p->f_contour, {0.05f, -0.1f}, 1e-4f), !retirer);
  }
}

// ---- Limiting ----

TEST(LimiterListeBezierAuPoly, KeepsTheInsideParts) {
  // The limit is closed by repeating its first point. The chain wholly outside comes first in the
  // list, so its removal shifts the two others down to indices 0 and 1.
  t_polygone_2d limite;
  for (const t_vect2& q : {t_vect2{0, 0}, t_vect2{1, 0}, t_vect2{1, 1}, t_vect2{0, 1}, t_vect2{0, 0}})
    limite.Ajouter(q);
  t_liste_bezier liste;
  liste.ajouter_element(polyligne({{2, 2}, {3, 2}}));
  auto dedans = polyligne({{0.2f, 0.2f}, {0.5f, 0.3f}, {0.8f, 0.2f}});
  dedans->SetBezierLayerIdent("L1");
  dedans->SetCouleur({1, 2, 3});
  dedans->SetWidth(0.5f);
  liste.ajouter_element(std::move(dedans));
  liste.ajouter_element(polyligne({{-1, 0.5f}, {0.5f, 0.5f}, {2, 0.5f}}));
  LimiterListeBezierAuPoly(liste, limite, false);
  ASSERT_EQ(liste.Count(), 2);
  const t_bezier& gardee = *liste.get_element(0);
  EXPECT_EQ(gardee.BezierLayerIdent(), "L1");
  EXPECT_EQ(gardee.Couleur(), (t_coulRGB{1, 2, 3}));
  EXPECT_FLOAT_EQ(gardee.Width(), 0.5f);
  EXPECT_EQ(joints(gardee), (std::vector<t_vect2>{{0.2f, 0.2f}, {0.5f, 0.3f}, {0.8f, 0.2f}}));
  // Crossing twice: only the part inside, to within the chain's sampling.
  const std::vector<t_vect2> coupee = joints(*liste.get_element(1));
  // One piece is left of the crossing chain: the entry point, the old middle vertex and the exit
  // point.
  ASSERT_EQ(coupee.size(), 3u);
  EXPECT_NEAR(coupee.front()[0], 0, 1e-3f);
  EXPECT_NEAR(coupee.back()[0], 1, 1e-3f);
  EXPECT_TRUE(memePoint(coupee[1], {0.5f, 0.5f}));
}

TEST(LimiterListeBezierAuPoly, YarnLayersStayWholeWhenExcluded) {
  t_polygone_2d limite;
  for (const t_vect2& q : {t_vect2{0, 0}, t_vect2{1, 0}, t_vect2{1, 1}, t_vect2{0, 1}, t_vect2{0, 0}})
    limite.Ajouter(q);
  for (bool exclure : {false, true}) {
    t_liste_bezier liste;
    // The layer name merely contains the word, in capitals and with letters around it, so the
    // exclusion cannot rest on equality of names. Without the flag this chain is cut at x = 0 like
    // the others.
    auto yarn = polyligne({{-1, 0.5f}, {2, 0.5f}});
    yarn->SetBezierLayerIdent("myYARNs");
    liste.ajouter_element(std::move(yarn));
    LimiterListeBezierAuPoly(liste, limite, exclure);
    ASSERT_EQ(liste.Count(), 1);
    EXPECT_NEAR(liste.get_element(0)->get_point_controle(0)[0], exclure ? -1.0f : 0.0f, 1e-3f);
  }
}

}  // namespace image_base_canvas_recou_test
