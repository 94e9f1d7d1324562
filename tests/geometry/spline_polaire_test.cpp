// The plane spline base, the polar spline, the spline list and the one-dimensional
// polar spline routines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/vect_expect.h"
#include "geometry/unit_spline.h"
#include "platform/exceptions.h"
#include "support/temp_folder.h"

namespace {

// Coordinates here go up to 10, where neighbouring floats lie about 1e-6 apart, so this leaves
// room for some ten rounding steps.
constexpr double kTolSplinePolaire = 1e-5;

// The order of the points matters: the spline takes its chord from the first to the last of them.
t_liste_vect2 PointsSplinePolaire(std::initializer_list<t_vect2> points) {
  t_liste_vect2 liste;
  for (const t_vect2& p : points) liste.ajouter(p);
  return liste;
}

t_liste_reels Reels(const std::vector<float>& valeurs) {
  t_liste_reels liste;
  for (float v : valeurs) liste.Ajouter(v);
  return liste;
}

// Filling sets the chord and the poles. The tests that look at the coefficients evaluate the
// spline once first.
std::unique_ptr<T_Spolaire> SpolaireSplinePolaire(std::initializer_list<t_vect2> points) {
  auto spline = std::make_unique<T_Spolaire>();
  spline->RemplirAvec(PointsSplinePolaire(points));
  return spline;
}

// A spline of its own kind along (10t, depth(t)·10), counting its evaluations.
class t_spline_loi : public t_Spline {
public:
  // Greatest depth as a fraction of the chord. The factor 4t(1 - t) is 0 at both ends and 1 at t =
  // 0.5, so the peak equals this value.
  float creux = 0;
  // Raised in SplinePoint_a alone. Asking SplineCreux_a_t directly leaves it as it is, so it
  // counts the points sampled on the curve.
  int32_t nbEvaluations = 0;
  bool ok = true;

  bool EstOk() const override { return ok; }
  void RemplirAvec(const t_liste_vect2&) override {}
  // With creux 0.1 and t 0.5 the depth is 0.1·4·0.5·0.5 = 0.1, which puts the point at (5, 1).
  t_vect2 SplinePoint_a(float t) override {
    ++nbEvaluations;
    return {10 * t, 10 * SplineCreux_a_t(t)};
  }
  void vider() override {}
  // Must agree with SplinePoint_a at t = 0 and t = 1. Whatever id is not 0 gives the far end, (10,
  // 0).
  t_vect2 ListePoints(int32_t id) const override { return {id == 0 ? 0.0f : 10.0f, 0}; }
  int32_t nbPoles() const override { return 2; }
  // A fresh object: neither creux nor the count is carried over.
  std::unique_ptr<t_Spline> GetCopie() const override { return std::make_unique<t_spline_loi>(); }
  float SplineCreux_a_t(float t) override { return creux * 4 * t * (1 - t); }
  void TransfererFrom(const t_Spline&) override {}
};

}  // namespace

// ---- The polar spline

TEST(SpolaireSplinePolaire, FillsItsEndsDirectionAndPolesFromThePoints) {
  // The chord is (10, 0). Turned a quarter to the left it gives the direction (0, 10), which keeps
  // the chord's length. A pole holds the share along the chord and the signed depth over the
  // chord's length, so (5, 1) becomes (5/10, 1/10).
  auto s = SpolaireSplinePolaire({{0, 0}, {5, 1}, {10, 0}});
  EXPECT_EQ(s->f_PDebut, (t_vect2{0, 0}));
  EXPECT_EQ(s->f_PFin, (t_vect2{10, 0}));
  EXPECT_EQ(s->f_vectDir, (t_vect2{0, 10}));
  ASSERT_EQ(s->nbPoles(), 3);
  EXPECT_TRUE(VectNear(s->f_listePoles->get_element(0), t_vect2{0, 0}, kTolSplinePolaire));
  EXPECT_TRUE(VectNear(s->f_listePoles->get_element(1), t_vect2{0.5f, 0.1f}, kTolSplinePolaire));
  EXPECT_TRUE(VectNear(s->f_listePoles->get_element(2), t_vect2{1, 0}, kTolSplinePolaire));
  EXPECT_TRUE(s->EstOk());
  EXPECT_FLOAT_EQ(s->GetLc(), 10);
  // Back in the plane: start + 0.5·(10, 0) + 0.1·(0, 10) = (5, 1). The curve meets its poles
  // because no smoothing is set.
  EXPECT_TRUE(VectNear(s->SplinePoint_a(0.5f), t_vect2{5, 1}, kTolSplinePolaire));
  EXPECT_TRUE(VectNear(s->SplinePoint_a(0), t_vect2{0, 0}, kTolSplinePolaire));
  EXPECT_TRUE(VectNear(s->SplinePoint_a(1), t_vect2{10, 0}, kTolSplinePolaire));
  // ListePoints gives the poles back in the plane.
  EXPECT_TRUE(VectNear(s->ListePoints(1), t_vect2{5, 1}, kTolSplinePolaire));
  EXPECT_NEAR(s->SplineCreux_a_t(0.5f), 0.1, kTolSplinePolaire);
}

TEST(SpolaireSplinePolaire, PolesFollowATiltedChord) {
  // Chord (1, 1) → (1, 5), point 1 to its left at a quarter.
  auto s = SpolaireSplinePolaire({{1, 1}, {0, 2}, {1, 5}});
  // The chord is (0, 4) and its left turn (-4, 0). Point 1 lies at (-1, 1) from the start, and its
  // products with both vectors are 4. Divided by the squared length 16, that gives the pole (0.25,
  // 0.25).
  EXPECT_EQ(s->f_vectDir, (t_vect2{-4, 0}));
  EXPECT_TRUE(VectNear(s->f_listePoles->get_element(1), t_vect2{0.25f, 0.25f}, kTolSplinePolaire));
  EXPECT_TRUE(VectNear(s->SplinePoint_a(0.25f), t_vect2{0, 2}, 1e-4));
}

TEST(SpolaireSplinePolaire, OnePointGivesAZeroChordAndNoDepth) {
  // The single point serves as both ends, so dividing by the chord's length would be 0/0. The
  // exact comparisons with 0 below would fail on a NaN.
  auto s = SpolaireSplinePolaire({{3, 4}});
  EXPECT_EQ(s->f_PDebut, (t_vect2{3, 4}));
  EXPECT_EQ(s->f_PFin, (t_vect2{3, 4}));
  ASSERT_EQ(s->nbPoles(), 1);
  EXPECT_EQ(s->f_listePoles->get_element(0), (t_vect2{0, 0}));
  EXPECT_EQ(s->GetLc(), 0);
  for (float t : {0.0f, 0.4f, 1.0f}) {
    EXPECT_EQ(s->SplineCreux_a_t(t), 0);
    EXPECT_TRUE(VectNear(s->SplinePoint_a(t), t_vect2{3, 4}, kTolSplinePolaire));
  }
}

TEST(SpolaireSplinePolaire, FactorAndOffsetApplyToEveryY) {
  auto s = SpolaireSplinePolaire({{0, 0}, {5, 1}, {10, 0}});
  // The pair is (factor, offset) and y becomes 2y + 1: the middle point (5, 1) moves to (5, 3),
  // and the ends rise to y = 1. The x values stay.
  s->SetFact0ffsetPoint_a({2, 1});
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    // An untouched twin supplies the raw point, since s now answers with the factor and offset
    // applied.
    auto brut = SpolaireSplinePolaire({{0, 0}, {5, 1}, {10, 0}});
    const t_vect2 p = brut->SplinePoint_a(t);
    EXPECT_TRUE(VectNear(s->SplinePoint_a(t), t_vect2{p[0], 2 * p[1] + 1}, kTolSplinePolaire)) << t;
  }
}

TEST(SpolaireSplinePolaire, NewAndEmptiedSplinesHaveNoPoles) {
  T_Spolaire neuve;
  // The count is -1, not 0, when there are no poles, so a test for emptiness has to allow for a
  // negative count.
  EXPECT_EQ(neuve.nbPoles(), -1);
  EXPECT_FALSE(neuve.EstOk());
  EXPECT_EQ(neuve.ListePoints(0), (t_vect2{0, 0}));
  EXPECT_EQ(neuve.SplineCreux_a_t(0.5f), 0);
  // Factor 1 and offset 0 leave y unchanged.
  EXPECT_EQ(neuve.Fact0ffsetPoint_a(), (t_vect2{1, 0}));
  EXPECT_EQ(neuve.f_modeAutoScaleValue, 1);

  auto s = SpolaireSplinePolaire({{0, 0}, {5, 1}, {10, 0}});
  // Evaluating first creates the coefficients, so the checks after vider have something to find.
  s->SplineCreux_a_t(0.5f);
  s->vider();
  EXPECT_EQ(s->nbPoles(), -1);
  EXPECT_FALSE(s->EstOk());
  // The flag is what tells kept coefficients from current ones: the list survives vider, but it no
  // longer counts as computed.
  EXPECT_FALSE(s->f_equation_calcule);
  ASSERT_NE(s->f_ListeCoefs, nullptr);  // the coefficients stay
  // Three poles give five coefficients, two more than there are poles.
  EXPECT_EQ(s->f_ListeCoefs->Count(), 5);
  // Without poles the spline lies on its chord.
  EXPECT_TRUE(VectNear(s->SplinePoint_a(0.5f), t_vect2{5, 0}, kTolSplinePolaire));

  // Filling from an empty list ends in the same state as vider, with a count of -1.
  s->RemplirAvec(PointsSplinePolaire({}));
  EXPECT_EQ(s->nbPoles(), -1);
}

TEST(SpolaireSplinePolaire, RhoSmoothsAndRecomputesOnTheNextEvaluation) {
  auto s = SpolaireSplinePolaire({{0, 0}, {2, 0.5f}, {5, 1}, {7, 0.3f}, {10, 0}});
  EXPECT_NEAR(s->SplineCreux_a_t(0.5f), 0.1, kTolSplinePolaire);
  // Changing rho only drops the flag; the evaluation two lines below does the new computation.
  s->SetRhoSpline(0.5f);
  EXPECT_FALSE(s->f_equation_calcule);
  // A gap of 1e-3 is a hundred times the tolerance, so it shows real smoothing and not rounding.
  EXPECT_GT(std::fabs(s->SplineCreux_a_t(0.5f) - 0.1), 1e-3);
  // Going back to 0 restores the old depth, which proves that smoothing left the poles themselves
  // alone.
  s->SetRhoSpline(0);
  EXPECT_NEAR(s->SplineCreux_a_t(0.5f), 0.1, kTolSplinePolaire);
  // The evaluation just above brought the coefficients up to date, so a false flag here can only
  // come from this call.
  s->SetModeAutoScale(true);
  EXPECT_FALSE(s->f_equation_calcule);
  EXPECT_TRUE(s->ModeAutoScale());
}

TEST(SpolaireSplinePolaire, CopiesEvaluateLikeTheirSource) {
  auto s = SpolaireSplinePolaire({{0, 0}, {3, 0.8f}, {10, 0}});
  s->SetRhoSpline(0.01f);
  s->SetFact0ffsetPoint_a({1.5f, -2});
  s->f_modeAutoScale = true;
  s->f_modeAutoScaleValue = 3;
  // Evaluated before the copy is made, so that the copy must carry over the flag and the
  // coefficients.
  s->SplineCreux_a_t(0.2f);
  auto copie = s->GetCopie();
  auto* c = dynamic_cast<T_Spolaire*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->RhoSpline(), 0.01f);
  EXPECT_TRUE(c->f_modeAutoScale);
  EXPECT_EQ(c->f_modeAutoScaleValue, 3);
  EXPECT_TRUE(c->f_equation_calcule);
  // Exact equality is right here: the same coefficients go through the same arithmetic.
  for (float t : {0.1f, 0.3f, 0.77f}) EXPECT_EQ(c->SplinePoint_a(t), s->SplinePoint_a(t)) << t;

  // A source without lists leaves none behind.
  T_Spolaire vide;
  // The copy holds lists at this point. They must be dropped and not kept from before, and rho
  // returns to its default of 0.
  c->TransfererFrom(vide);
  EXPECT_EQ(c->f_listePoles, nullptr);
  EXPECT_EQ(c->f_ListeCoefs, nullptr);
  EXPECT_EQ(c->RhoSpline(), 0);
}

TEST(SpolaireSplinePolaire, TransferFromAnotherKindDoesNothing) {
  auto s = SpolaireSplinePolaire({{0, 0}, {5, 1}, {10, 0}});
  t_spline_loi autre;
  // The source is a valid t_Spline of another class, so the transfer compiles, but it has no poles
  // of this kind to give.
  s->TransfererFrom(autre);
  EXPECT_EQ(s->nbPoles(), 3);
  EXPECT_EQ(s->f_PFin, (t_vect2{10, 0}));
}

// ---- The base operations

TEST(Spline, DevelopedLengthOfAStraightSplineIsItsChord) {
  auto s = SpolaireSplinePolaire({{0, 0}, {10, 0}});
  // The curve stays on the chord, so the sampled pieces add up to 10. The curved case below can
  // ask for more than 10.2 because the two straight legs through (5, 1) already measure 2·√26,
  // about 10.198.
  EXPECT_NEAR(s->GetLDev(), 10, kTolSplinePolaire);
  EXPECT_EQ(T_Spolaire().GetLDev(), 0);
  // A curved one is longer than its chord.
  EXPECT_GT(SpolaireSplinePolaire({{0, 0}, {5, 1}, {10, 0}})->LDev(), 10.2f);
}

TEST(Spline, SampledPolylines) {
  auto s = SpolaireSplinePolaire({{0, 0}, {5, 1}, {10, 0}});
  // Five points sit at t = i/4, so index 2 is the middle and index 4 the end.
  auto poly = s->PolyCourbe(5);
  ASSERT_EQ(poly->Count(), 5);
  EXPECT_TRUE(VectNear(poly->get_element(2), t_vect2{5, 1}, kTolSplinePolaire));
  EXPECT_TRUE(VectNear(poly->get_element(4), t_vect2{10, 0}, kTolSplinePolaire));
  // One point would make the step 1/(1 - 1). The result is the start of the curve, and zero points
  // give an empty polyline.
  EXPECT_EQ(s->PolyCourbe(1)->Count(), 1);
  EXPECT_TRUE(VectNear(s->PolyCourbe(1)->get_element(0), t_vect2{0, 0}, kTolSplinePolaire));
  EXPECT_EQ(s->PolyCourbe(0)->Count(), 0);

  t_polygone_2d cible;
  // The polygon already holds a point and has been asked for its area. Filling must replace the
  // contents: 3 points, not 4.
  cible.ajouter({7, 7});
  cible.GetSurface();
  s->FillPolyCourbe(3, cible);
  ASSERT_EQ(cible.Count(), 3);
  EXPECT_TRUE(VectNear(cible.get_element(1), t_vect2{5, 1}, kTolSplinePolaire));
}

TEST(Spline, ProfileValuesFromTheSampledPolylineTakeOneHundredStepsByDefault) {
  t_spline_loi s;
  s.creux = 0.1f;
  float front, draft, camber, back, entry, exit, camber50;
  // A step count of 0 selects the default of 100 steps, hence 101 evaluations with both ends. Step
  // 50 falls on t = 0.5, the very peak of the parabola.
  EXPECT_TRUE(s.SortirValeur(front, draft, camber, back, entry, exit, camber50, 0));
  EXPECT_EQ(s.nbEvaluations, 101);
  EXPECT_NEAR(camber, 0.1, 1e-4);
  EXPECT_NEAR(draft, 0.5, 1e-4);
  // The counter runs on across calls and has to be cleared before the second count.
  s.nbEvaluations = 0;
  s.SortirValeur(front, draft, camber, back, entry, exit, camber50, 20);
  EXPECT_EQ(s.nbEvaluations, 21);
}

TEST(Spline, PreciseProfileValuesOfThePolarSpline) {
  auto s = SpolaireSplinePolaire({{0, 0}, {5, 1}, {10, 0}});
  float front, draft, camber, back, entry, exit, camber50;
  ASSERT_TRUE(s->SortirValeurPrecise(front, draft, camber, back, entry, exit, camber50));
  EXPECT_NEAR(camber, 0.1, 1e-3);
  EXPECT_NEAR(draft, 0.5, 1e-3);
  EXPECT_NEAR(camber50, 0.1, 1e-3);
  // Symmetric profile: equal front and back, equal positive entry and exit.
  EXPECT_NEAR(front, back, 1e-3);
  EXPECT_GT(front, 0.5f);
  EXPECT_LT(front, 1);
  // The curve climbs 0.1 in the first half, a mean slope of 0.2 or about 11 degrees. An angle in
  // radians would stay below 2, so this bound also settles the unit.
  EXPECT_GT(entry, 10);
  EXPECT_NEAR(entry, exit, 0.1);

  // Mirrored, the camber turns negative and the angles stay positive.
  auto m = SpolaireSplinePolaire({{0, 0}, {5, -1}, {10, 0}});
  float front2, draft2, camber2, back2, entry2, exit2, camber502;
  ASSERT_TRUE(m->SortirValeurPrecise(front2, draft2, camber2, back2, entry2, exit2, camber502));
  EXPECT_NEAR(camber2, -camber, 1e-6);
  EXPECT_NEAR(front2, front, 1e-5);
  EXPECT_NEAR(entry2, entry, 1e-3);
  EXPECT_NEAR(exit2, exit, 1e-3);
}

TEST(Spline, PreciseProfileValuesOfAFlatSplineAndOfAnEmptyOne) {
  auto plat = SpolaireSplinePolaire({{0, 0}, {10, 0}});
  // Filled with 9 so that a zero written by the call can be told from a value left alone.
  float v[7] = {9, 9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(plat->SortirValeurPrecise(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
  EXPECT_EQ(v[2], 0);  // camber
  EXPECT_EQ(v[1], 0);  // draft: the first of equal depths
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[3], 0);

  T_Spolaire vide;
  float w[7] = {9, 9, 9, 9, 9, 9, 9};
  // On failure the outputs are left untouched, so callers must look at the result before reading
  // them.
  EXPECT_FALSE(vide.SortirValeurPrecise(w[0], w[1], w[2], w[3], w[4], w[5], w[6]));
  for (float x : w) EXPECT_EQ(x, 9);
}

TEST(Spline, DxfFileHoldsTheHundredSampledPoints) {
  testsupport::TempFolder folder;
  SpolaireSplinePolaire({{0, 0}, {5, 1}, {10, 0}})->EcrireDansFichierDXF(folder / "s.dxf");
  const auto lines = testsupport::FileLines(folder / "s.dxf");
  // Whole lines are compared, one "VERTEX" per point. A hundred points means 99 intervals, unlike
  // the 100 steps of the profile values.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "VERTEX"), 100);
}

// ---- The list

TEST(ListeSpline, SetElementAppendsAtTheCountAndReplacesBelowIt) {
  T_ListeSpline liste;
  // The chord lengths 1, 2 and 3 serve as labels that tell which spline sits where.
  liste.set_element(0, SpolaireSplinePolaire({{0, 0}, {1, 0}}));
  ASSERT_EQ(liste.Count(), 1);
  liste.set_element(1, SpolaireSplinePolaire({{0, 0}, {2, 0}}));
  ASSERT_EQ(liste.Count(), 2);
  liste.set_element(0, SpolaireSplinePolaire({{0, 0}, {3, 0}}));
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.get_element(0)->GetLc(), 3);
  EXPECT_EQ(liste.element(1)->GetLc(), 2);
  EXPECT_THROW(liste.set_element(-1, SpolaireSplinePolaire({})), EListError);

  // Indices just outside the list, -1 and the count, are ignored here, whereas set_element throws
  // on -1.
  liste.SupprimeElement(-1);
  liste.SupprimeElement(2);
  EXPECT_EQ(liste.Count(), 2);
  liste.SupprimeElement(0);
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_EQ(liste.get_element(0)->GetLc(), 2);

  liste.Ajouter(SpolaireSplinePolaire({}));
  // The splines pass to the caller, who now owns them; the list is left empty.
  auto rendues = liste.ViderSansDetruire();
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_EQ(rendues.size(), 2u);
}

// ---- Polar spline routines

TEST(SplinePolaire, WithoutRegularisationPassesThroughEveryKnot) {
  // The last case starts at a negative abscissa and has uneven gaps, so nothing may rely on knots
  // running from 0 to 1.
  const std::vector<std::pair<std::vector<float>, std::vector<float>>> cas{
      {{0, 1}, {0, 0}},
      {{0, 0.5f, 1}, {0, 0.1f, 0}},
      {{0, 0.2f, 0.45f, 0.8f, 1}, {0, 0.08f, 0.12f, 0.05f, 0}},
      {{-3, -1, 0.5f, 2, 6, 7}, {1, -2, 0.5f, 3, 3, -1}},
  };
  for (const auto& [x, y] : cas) {
    const t_liste_reels xs = Reels(x), ys = Reels(y);
    const auto coefs = CoeffsSplinePolaire(xs, ys, 0);
    // Two coefficients more than knots: 2 knots give 4, and 6 knots give 8.
    ASSERT_EQ(coefs->Count(), int32_t(x.size()) + 2);
    for (size_t i = 0; i < x.size(); ++i)
      EXPECT_NEAR(ValeurSplinePolaire(xs, *coefs, x[i]), y[i], 1e-4) << "knot " << i << " of " << x.size();
    // The inputs are the caller's and stay as they were.
    EXPECT_EQ(xs.Items(), x);
    EXPECT_EQ(ys.Items(), y);
  }
}

TEST(SplinePolaire, RegularisationLetsTheSplineMissTheKnots) {
  const t_liste_reels xs = Reels({0, 0.2f, 0.45f, 0.8f, 1}), ys = Reels({0, 0.08f, 0.12f, 0.05f, 0});
  const auto coefs = CoeffsSplinePolaire(xs, ys, 0.5f);
  float ecartMax = 0;
  for (int32_t i = 0; i < xs.Count(); ++i)
    ecartMax = std::max(ecartMax, std::fabs(ValeurSplinePolaire(xs, *coefs, xs.GET_valeur(i)) - ys.GET_valeur(i)));
  // Ten times the tolerance of the test above, so at least one knot is clearly missed.
  EXPECT_GT(ecartMax, 1e-3);
}

TEST(SplinePolaire, RepeatedAbscissaeGiveZeroCoefficients) {
  // Abscissa 0.5 appears with depths 0.1 and 0.2. No curve can meet both, and the answer is a
  // full-sized list of zeros, 4 + 2 entries, instead of an exception.
  const t_liste_reels xs = Reels({0, 0.5f, 0.5f, 1}), ys = Reels({0, 0.1f, 0.2f, 0});
  const auto coefs = CoeffsSplinePolaire(xs, ys, 0);
  ASSERT_EQ(coefs->Count(), 6);
  for (float c : coefs->Items()) EXPECT_EQ(c, 0);
  EXPECT_EQ(ValeurSplinePolaire(xs, *coefs, 0.3f), 0);

  // The same through the polar spline: depth 0 everywhere.
  auto s = SpolaireSplinePolaire({{0, 0}, {5, 1}, {5, 2}, {10, 0}});
  // Points (5, 1) and (5, 2) both project to 0.5 on the chord, which repeats the abscissa.
  for (float t : {0.25f, 0.5f}) EXPECT_EQ(s->SplineCreux_a_t(t), 0);
}

TEST(SplinePolaire, SignOfAReal) {
  EXPECT_EQ(SigneReel(3.5f), 1);
  EXPECT_EQ(SigneReel(-0.2f), -1);
  // Zero counts as positive, and so does a negative value as tiny as -1e-11. The result is
  // therefore 1 or -1 in these cases, not 0.
  EXPECT_EQ(SigneReel(0), 1);
  EXPECT_EQ(SigneReel(-1e-11f), 1);
}
