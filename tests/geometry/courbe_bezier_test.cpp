// The Bézier kind: its shape, subdivision, removal of poles, polyline and straight
// modes, rebuilding from a polyline, copies and the error notice.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bezier_fixtures.h"
#include "support/scripted_dialogs.h"

namespace {

constexpr double kTolCourbeBezier = 1e-5;

// The Bézier point of B0..B3 at u, in Bernstein form.
t_vect2 Bernstein(const std::array<t_vect2, 4>& B, double u) {
  // Works in doubles and rounds once at the end, so that this reference adds next to no error of
  // its own to the comparison with the curve's single coefficients.
  const double v = 1 - u;
  const double w[4] = {v * v * v, 3 * u * v * v, 3 * u * u * v, u * u * u};
  double x = 0, y = 0;
  for (int j = 0; j < 4; ++j) {
    x += w[j] * B[size_t(j)][0];
    y += w[j] * B[size_t(j)][1];
  }
  return {float(x), float(y)};
}

// Samples the depth at n + 1 evenly spaced chord positions, both ends included: with the default
// 40 the step is 0.025. Two curves can be compared this way even when their poles differ in
// number.
std::vector<float> ProfilCourbeBezier(t_courbe& c, int n = 40) {
  std::vector<float> p;
  for (int i = 0; i <= n; ++i) p.push_back(c.Creux_a(float(i) / n));
  return p;
}

void ExpectProfilsEgaux(const std::vector<float>& a, const std::vector<float>& b, double tol) {
  // On unequal sizes this leaves the helper at once, which keeps the loop from reading past the
  // end of b.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tol) << "station " << i;
}

}  // namespace

TEST(Bezier, NewCurveIsTheStraightChordWithTwoPoles) {
  t_courbe_bezier c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  EXPECT_EQ(c.Type_courbe(), bezier);
  EXPECT_EQ(c.NbPointsControle(), 2);
  EXPECT_EQ(c.ListeCourbes().Count(), 1);
  EXPECT_EQ(Noeuds(c, 0), (t_noeuds{t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{0.3f, 0}}));
  EXPECT_EQ(Noeuds(c, 1), (t_noeuds{t_vect2{0.7f, 0}, t_vect2{1, 0}, t_vect2{1, 0}}));
  for (float t : {0.0f, 0.1f, 0.5f, 0.77f, 1.0f}) EXPECT_EQ(c.Creux_a(t), 0) << t;
  // One curved segment counts its two knots and its two inner handles. In polyline mode the
  // handles drop out and the knots alone are counted.
  EXPECT_EQ(c.GetNbPtsControlGlobal(), 4);
  EXPECT_FALSE(c.IsPolyline());
  EXPECT_EQ(c.optionCourbe(), 0);
  EXPECT_TRUE(VectNear(c.Point_a(0.25f), t_vect3{2.5f, 0, 0}, kTolCourbeBezier));
}

TEST(Bezier, DepthIsTheBezierChainReadAtChordPosition) {
  auto c = Bosse();
  for (int32_t s = 0; s < 2; ++s) {
    const auto B = c->PointsControleSegment(s);
    for (double u : {0.05, 0.2, 0.5, 0.8, 0.95}) {
      // The parameter u is not the chord position. The test computes the point at u, then asks for
      // the depth at that point's x, so Creux_a has to find the way back from x to the same place
      // on the segment.
      const t_vect2 p = Bernstein(B, u);
      EXPECT_NEAR(c->Creux_a(p[0]), p[1], kTolCourbeBezier) << s << " " << u;
      EXPECT_TRUE(VectNear(c->Point_a(p[0]), t_vect3{10 * p[0], 10 * p[1], 0}, 1e-4));
    }
  }
  EXPECT_NEAR(c->Creux_a(0.45f), 0.2f, kTolCourbeBezier);
  // The ends within the rounding of the single coefficients; outside, clamped to them.
  EXPECT_NEAR(c->Creux_a(0), 0, 1e-7);
  EXPECT_NEAR(c->Creux_a(1), 0, 1e-7);
  EXPECT_EQ(c->Creux_a(-3), c->Creux_a(0));
  EXPECT_EQ(c->Creux_a(4), c->Creux_a(1));
}

TEST(Bezier, ParametrisedCurveSharesTheParameterEquallyAmongSegments) {
  auto c = Bosse();
  // From here t is a parameter along the chain and no longer a chord position. With two segments t
  // = 0.5 falls on the joint, the knot (0.45, 0.2), which a chord of length 10 places at (4.5, 2).
  c->SetCourbeParametree(true);
  // Two segments: t = 0.5 is the middle knot, t = 0.25 the middle of segment 0.
  EXPECT_TRUE(VectNear(c->Point_a(0.5f), t_vect3{4.5f, 2, 0}, 1e-5));
  const t_vect2 milieu = Bernstein(c->PointsControleSegment(0), 0.5);
  EXPECT_TRUE(VectNear(c->Point_a(0.25f), t_vect3{10 * milieu[0], 10 * milieu[1], 0}, 1e-5));
  const t_vect2 troisQuarts = Bernstein(c->PointsControleSegment(1), 0.5);
  EXPECT_TRUE(VectNear(c->Point_a(0.75f), t_vect3{10 * troisQuarts[0], 10 * troisQuarts[1], 0}, 1e-5));
  EXPECT_TRUE(VectNear(c->Point_a(1), t_vect3{10, 0, 0}, 1e-6));
  EXPECT_TRUE(VectNear(c->Point_a(1.5f), t_vect3{10, 0, 0}, 1e-6));
}

TEST(Bezier, KnotsStoredOffTheEndsFallBackToTheNearerEndSegment) {
  auto c = CourbeBezier({{t_vect2{0.2f, 0}, t_vect2{0.2f, 0}, t_vect2{0.3f, 0.1f}},
                         {t_vect2{0.4f, 0.1f}, t_vect2{0.5f, 0.1f}, t_vect2{0.6f, 0.1f}},
                         {t_vect2{0.7f, 0.1f}, t_vect2{0.8f, 0.2f}, t_vect2{0.8f, 0.2f}}});
  struct Cas {
    float t;
    int32_t segment;
  };
  // The knots stand at 0.2, 0.5 and 0.8. Positions 0 and 0.1 lie before the first and go to
  // segment 0, 0.95 and 1 lie after the last and go to segment 1, and the shared knot 0.5 belongs
  // to the segment that it starts.
  for (const Cas& k : std::vector<Cas>{{0.0f, 0}, {0.1f, 0}, {0.3f, 0}, {0.5f, 1}, {0.7f, 1}, {0.95f, 1}, {1.0f, 1}}) {
    int32_t i = -1;
    float local = -1;
    c->TrouverSegment(k.t, i, local);
    EXPECT_EQ(i, k.segment) << k.t;
    // Without parametrisation the local value is the chord position itself, not rescaled to the
    // segment.
    EXPECT_EQ(local, k.t);
  }
  // Beyond the knots the depth is the end segment's end.
  EXPECT_NEAR(c->Creux_a(0), 0, kTolCourbeBezier);
  EXPECT_NEAR(c->Creux_a(1), 0.2f, kTolCourbeBezier);
  EXPECT_TRUE(std::isfinite(c->Polygone3d().get_element(25)[1]));
}

TEST(BezierDiviser, SplittingTheNewCurveAtMidChord) {
  t_courbe_bezier c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  // The answer is ten times the index of the new pole, the form of id that suppression_point
  // takes.
  EXPECT_EQ(c.diviser(0.5f), 10);
  ASSERT_EQ(c.NbPointsControle(), 3);
  EXPECT_EQ(c.ListeCourbes().Count(), 2);
  // Repeated halving of 0, 0.3, 0.7, 1 gives these figures: first 0.15, 0.5 and 0.85, then 0.325
  // and 0.675, then 0.5. The outer values 0.15 and 0.85 become the shortened handles of the
  // neighbouring poles.
  const t_noeuds nouveau = Noeuds(c, 1);
  EXPECT_TRUE(VectNear(nouveau[0], t_vect2{0.325f, 0}, 1e-6));
  EXPECT_TRUE(VectNear(nouveau[1], t_vect2{0.5f, 0}, 1e-6));
  EXPECT_TRUE(VectNear(nouveau[2], t_vect2{0.675f, 0}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(c, 0)[2], t_vect2{0.15f, 0}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(c, 2)[0], t_vect2{0.85f, 0}, 1e-6));
  for (float t : {0.0f, 0.3f, 0.5f, 0.9f}) EXPECT_EQ(c.Creux_a(t), 0);
}

TEST(BezierDiviser, KeepsTheShapeOfACurvedChain) {
  for (bool parametree : {false, true}) {
    auto c = Bosse();
    const std::vector<float> avant = ProfilCourbeBezier(*c);
    c->SetCourbeParametree(parametree);
    // The place to split is a chord position in both modes: the new knot is expected at x = 0.7
    // even when the curve is parametrised. As 0.7 lies beyond the middle knot at 0.45, the new
    // pole has index 2.
    const int32_t id = c->diviser(0.7f);
    EXPECT_EQ(id, 20) << parametree;
    ASSERT_EQ(c->NbPointsControle(), 4);
    EXPECT_NEAR(Noeuds(*c, 2)[1][0], 0.7f, 1e-5) << parametree;
    // Back to chord positions before sampling, so that both profiles are read in the same way.
    c->SetCourbeParametree(false);
    ExpectProfilsEgaux(ProfilCourbeBezier(*c), avant, 1e-5);
  }
}

TEST(BezierDiviser, StraightenedSegmentsKeepTheirStoredHandles) {
  auto c = Bosse();
  c->SetoptionCourbe(1);
  // The second of these is pole 1 before the split and pole 2 after it. A curved split would
  // shorten the facing handles of both poles; a straight one must leave them, as they give the
  // curve its shape again once the option is cleared.
  const t_noeuds p0 = Noeuds(*c, 0), p2 = Noeuds(*c, 1);
  EXPECT_EQ(c->diviser(0.2f), 10);
  EXPECT_EQ(Noeuds(*c, 0)[2], p0[2]);
  EXPECT_EQ(Noeuds(*c, 2)[0], p2[0]);
  // The knot lies on the straight segment from (0, 0) to (0.45, 0.2).
  const t_noeuds n = Noeuds(*c, 1);
  EXPECT_NEAR(n[1][0], 0.2f, 1e-5);
  EXPECT_NEAR(n[1][1], 0.2f * 0.2f / 0.45f, 1e-5);
  // The new pole's handles lie a quarter of the way along the two halves: the incoming one at 0.75
  // of the way from the start to the knot, the outgoing one 0.25 of the way from the knot to
  // (0.45, 0.2).
  EXPECT_TRUE(VectNear(n[0], t_vect2{0.75f * n[1][0], 0.75f * n[1][1]}, 1e-6));
  EXPECT_TRUE(VectNear(n[2], t_vect2{n[1][0] + 0.25f * (0.45f - n[1][0]), n[1][1] + 0.25f * (0.2f - n[1][1])}, 1e-6));
}

TEST(Bezier, SuppressionRemovesOnlyInteriorPolesByKnotId) {
  t_courbe_bezier c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  c.diviser(0.5f);
  // With three poles, 0 and 20 are the ends, -10 and 30 lie outside the chain, and 15, 11 and 2
  // are not multiples of ten. Each is refused with false and leaves the poles alone.
  for (int32_t id : {0, 20, 15, 11, 2, -10, 30}) EXPECT_FALSE(c.suppression_point(id)) << id;
  EXPECT_EQ(c.NbPointsControle(), 3);
  EXPECT_TRUE(c.suppression_point(10));
  EXPECT_EQ(c.NbPointsControle(), 2);
  EXPECT_EQ(c.ListeCourbes().Count(), 1);
  EXPECT_EQ(Noeuds(c, 1)[1], (t_vect2{1, 0}));
  // Removal by index raises an exception where removal by id answers false, and the two remaining
  // poles are still there afterwards.
  EXPECT_THROW(c.Supprimer_pole(1), EListError);
  EXPECT_EQ(c.NbPointsControle(), 2);
}

TEST(BezierModes, PolylineModePutsEveryHandleAQuarterAlongItsSegment) {
  auto c = Serpent();
  c->SetIsPolyline(true);
  EXPECT_EQ(c->GetNbPtsControlGlobal(), 4);
  // Reads the poles afresh at each call, so the same check serves after each edit. On a straight
  // segment the depth halfway between two knots is the mean of their depths, which the last
  // expectation uses.
  auto verifier = [&](const char* quand) {
    for (int32_t s = 0; s < 3; ++s) {
      const t_vect2 A = Noeuds(*c, s)[1], B = Noeuds(*c, s + 1)[1];
      const t_vect2 quart{A[0] + (B[0] - A[0]) / 4, A[1] + (B[1] - A[1]) / 4};
      const t_vect2 troisQuarts{B[0] - (B[0] - A[0]) / 4, B[1] - (B[1] - A[1]) / 4};
      EXPECT_TRUE(VectNear(Noeuds(*c, s)[2], quart, 1e-6)) << quand << " segment " << s;
      EXPECT_TRUE(VectNear(Noeuds(*c, s + 1)[0], troisQuarts, 1e-6)) << quand << " segment " << s;
      // The curve is the polyline through the knots.
      const float t = (A[0] + B[0]) / 2;
      EXPECT_NEAR(c->Creux_a(t), (A[1] + B[1]) / 2, 1e-5) << quand << " segment " << s;
    }
  };
  verifier("set");
  // Id 15 is the knot of pole 1 and 17 its outgoing handle. Moving the knot has to bring the
  // handles of both adjoining segments along, and a handle moved by itself has to end up back at
  // its quarter point.
  c->set_point_controle_adim(15, {0.35f, 0.3f});
  verifier("knot moved");
  c->set_point_controle_adim(17, {0.5f, 0.5f});
  verifier("handle moved");
  c->diviser(0.8f);
  EXPECT_EQ(c->GetNbPtsControlGlobal(), 5);
}

TEST(BezierModes, StraightOptionEvaluatesChordsButKeepsTheHandles) {
  auto c = Bosse();
  const t_noeuds avant = Noeuds(*c, 1);
  c->SetoptionCourbe(1);
  EXPECT_EQ(Noeuds(*c, 1), avant);
  // The chords run from (0, 0) to (0.45, 0.2) and on to (1, 0). Their midpoints are at 0.225 and
  // 0.725, each with depth 0.1, whereas the curved shape is deeper than 0.12 at 0.225.
  EXPECT_NEAR(c->Creux_a(0.225f), 0.1f, 1e-5);
  EXPECT_NEAR(c->Creux_a(0.45f), 0.2f, 1e-5);
  EXPECT_NEAR(c->Creux_a(0.725f), 0.1f, 1e-5);
  c->SetoptionCourbe(0);
  EXPECT_GT(c->Creux_a(0.225f), 0.12f);
}

TEST(BezierModes, InitFromPolyAdimBuildsThePolylineInItsOwnChordFrame) {
  auto c = Serpent();
  t_polygone_2d poly;
  // Chord from (0, 0) to (0, 2): along is +y, +90° from it is −x.
  for (t_vect2 p : {t_vect2{0, 0}, t_vect2{1, 1}, t_vect2{-0.5f, 1.5f}, t_vect2{0, 2}}) poly.ajouter(p);
  c->InitFromPolyAdim(poly);
  ASSERT_EQ(c->NbPointsControle(), 4);
  EXPECT_EQ(c->ListeCourbes().Count(), 3);
  EXPECT_FALSE(c->IsPolyline());
  // The chord has length 2, so a point (x, y) becomes (y / 2, -x / 2): (1, 1) gives (0.5, -0.5)
  // and (-0.5, 1.5) gives (0.75, 0.25). The first handle is a quarter of the way to the first of
  // these.
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[1], t_vect2{0.5f, -0.5f}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(*c, 2)[1], t_vect2{0.75f, 0.25f}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(*c, 0)[2], t_vect2{0.125f, -0.125f}, 1e-6));
  EXPECT_NEAR(c->Creux_a(0.25f), -0.25f, 1e-5);
  EXPECT_NEAR(c->Creux_a(0.625f), -0.125f, 1e-5);

  // A polygon of two points has to take the chain from four poles back to two. The handle then
  // lies at 0.25, not at the 0.3 of a newly made curve.
  t_polygone_2d droit;
  droit.ajouter({3, 3});
  droit.ajouter({5, 3});
  c->InitFromPolyAdim(droit);
  EXPECT_EQ(c->NbPointsControle(), 2);
  EXPECT_EQ(c->Creux_a(0.5f), 0);
  EXPECT_TRUE(VectNear(Noeuds(*c, 0)[2], t_vect2{0.25f, 0}, 1e-6));
}

TEST(BezierCopies, CopyIsDeepAndCarriesTheModes) {
  auto c = Serpent();
  c->SetIsPolyline(true);
  c->SetoptionCourbe(1);
  c->SetCourbeParametree(true);
  c->SetprecisionCourbe(20);
  c->Settemps_actif(0.6f);
  std::unique_ptr<t_courbe> copie = c->get_copy();
  auto* b = dynamic_cast<t_courbe_bezier*>(copie.get());
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsPolyline());
  EXPECT_EQ(b->optionCourbe(), 1);
  EXPECT_TRUE(b->CourbeParametree());
  EXPECT_EQ(b->precisionCourbe(), 20);
  // The active position is not carried over: the copy has 0.15 although the source was set to 0.6.
  EXPECT_EQ(b->temps_actif(), 0.15f);
  ASSERT_EQ(b->NbPointsControle(), 4);
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(Noeuds(*b, k), Noeuds(*c, k));
  b->set_point_controle_adim(15, {0.3f, 0.5f});
  EXPECT_NE(Noeuds(*b, 1), Noeuds(*c, 1));
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[1], t_vect2{0.3f, 0.15f}, 1e-6));
}

TEST(BezierCopies, RecopierValeursTakesThePolesButNotTheModes) {
  auto c = Bosse();
  auto source = Serpent();
  source->SetCourbeParametree(true);
  source->SetoptionCourbe(1);
  source->Creux_a(0.3f);  // coefficients of straightened segments in the source
  // Sampled before the copy is taken, so that a polygon kept from the old poles would be noticed
  // further down.
  const t_vect3 avant = c->Polygone3d().get_element(10);
  c->recopierValeurs(*source);
  EXPECT_EQ(c->NbPointsControle(), 4);
  EXPECT_EQ(c->ListeCourbes().Count(), 3);
  EXPECT_EQ(c->optionCourbe(), 0);
  EXPECT_TRUE(c->CourbeParametree());
  EXPECT_NE(c->Polygone3d().get_element(10), avant);

  // c keeps its own mode: its segments are curved, whatever the source computed.
  auto reference = Serpent();
  c->SetCourbeParametree(false);
  ExpectProfilsEgaux(ProfilCourbeBezier(*c), ProfilCourbeBezier(*reference), 1e-6);

  // A curve of another kind has no Bézier poles to give: the four poles stay, and the parametrised
  // flag alone is taken over.
  t_courbe_parabolik autre({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  autre.SetCourbeParametree(true);
  c->recopierValeurs(autre);
  EXPECT_EQ(c->NbPointsControle(), 4);
  EXPECT_TRUE(c->CourbeParametree());
}

TEST(BezierNotice, ANaNNodeGivesOneNoticeUntilTheNodesChange) {
  testsupport::ScriptedDialogs dialogues;
  auto c = Bosse();
  const float sain = c->Creux_a(0.2f);
  for (int i = 0; i <= 100; ++i) c->Creux_a(i / 100.0f);
  EXPECT_TRUE(dialogues.entries().empty());

  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The outgoing handle of pole 1 shapes segment 1, beyond 0.45. Segment 0 keeps sound
  // coefficients and must go on giving exactly the depth read before.
  c->set_point_controle_adim(17, {nan, nan});
  for (int i = 0; i < 100; ++i) {
    c->Creux_a(i / 99.0f);
    c->Point_a(i / 99.0f);
  }
  c->Polygone3d();
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].kind, RecordingDialogs::Kind::Notice);
  EXPECT_EQ(dialogues.entries()[0].text, "Bezier curve error");

  // Evaluation goes on: the other segment is sound, this one gives NaN.
  EXPECT_EQ(c->Creux_a(0.2f), sain);
  EXPECT_TRUE(std::isnan(c->Creux_a(0.7f)));
  EXPECT_EQ(dialogues.entries().size(), 1u);

  // A change of the nodes re-arms the notice.
  c->set_point_controle_adim(16, {0.4f, 0.2f});
  EXPECT_TRUE(std::isnan(c->Creux_a(0.7f)));
  c->invalider_courbe();
  c->Polygone3dHD();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>(3, "Bezier curve error")));
}
