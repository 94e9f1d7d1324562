// The sail outline: edge points, prolonged and joined curves, the flattened outline, edge
// polygons and display meshes. Geometry tolerance 1e-5 unless said otherwise.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/ke_math.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/sail_fixtures.h"

namespace outline_test {

using namespace testsupport;

namespace {

// An absolute bound in coordinate units. Checks on distances that pass through float lengths or
// cosines give their own bound, 1e-4 or 1e-3.
constexpr float kTol = 1e-5f;

// Compares component by component. A tol of 0 asks for equal values, which the tests below use
// where points must be taken over without recomputation.
void ExpectNear3(const t_vect3& a, const t_vect3& b, float tol = kTol) {
  EXPECT_NEAR(a[0], b[0], tol);
  EXPECT_NEAR(a[1], b[1], tol);
  EXPECT_NEAR(a[2], b[2], tol);
}

t_vect3 Sub(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// Each factor is widened to double before the product, so the sum adds no float rounding to that
// of the inputs, which Sub has already rounded.
double Dot(const t_vect3& a, const t_vect3& b) { return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]; }
double Norm(const t_vect3& a) { return std::sqrt(Dot(a, a)); }

// A symmetric trapezoid: the leech is the luff mirrored across the foot's bisector.
t_triangle TriangleSymetrique() { return {{0, 0, 0}, {-1.5f, 10, 0}, {-4, 0, 0}, {-2.5f, 10, 0}}; }

}  // namespace

TEST(Outline, LuffPointsUseTheCurveUpToTheHeadAndALineBeyond) {
  auto sk = LoadSkeleton(CamberedSailDesign());
  t_Contour& c = sk->contour();
  t_bicourbe& luff = c.guindant();
  // The literal is closer to 1 than floats can resolve and rounds to exactly 1.0f, so this asks
  // for the head itself and not for a point on the line beyond it.
  ExpectNear3(c.Pt_Guindant_a(1.0000000001f), luff.PointRondEtDevers(1));
  ExpectNear3(c.Pt_Guindant_a(0), luff.rond().Point1());

  // Above the head: on the line through the points at 0.99 and 1, at
  // |(h − 1) / cos α · L| from the head.
  const t_vect3 a = c.Pt_Guindant_a(0.99f), b = c.Pt_Guindant_a(1), cc = c.Pt_Guindant_a(0);
  const t_vect3 d = Sub(b, a);
  // Angle between the chord from tack to head and the curve's end direction. Dividing by its
  // cosine makes the advance measured along the chord equal to 0.2 times Lc however much the end
  // leans; with a straight luff alpha is 0 and the distance is just 0.2 times Lc.
  const double alpha = std::acos(Dot(Sub(b, cc), d) / (Norm(Sub(b, cc)) * Norm(d)));
  const double distance = std::fabs(0.2 / std::cos(alpha) * luff.rond().Lc());
  const t_vect3 p = c.Pt_Guindant_a(1.2f);
  EXPECT_NEAR(Norm(Sub(p, b)), distance, 1e-4);
  const t_vect3 bp = Sub(p, b);
  // A cosine of 1 fixes the sense as well as the line: a point laid back towards the tack would
  // give −1 and still pass the distance check.
  EXPECT_NEAR(Dot(bp, d) / (Norm(bp) * Norm(d)), 1.0, 1e-6);

  // Below the tack the same from the points at 0.01 and 0.
  const t_vect3 a0 = c.Pt_Guindant_a(0.01f), b0 = c.Pt_Guindant_a(0), c0 = c.Pt_Guindant_a(1);
  // Taken from 0.01 to 0, so it points down and out of the luff, as does the chord b0 − c0. Both
  // being reversed, the cosine stays positive.
  const t_vect3 d0 = Sub(b0, a0);
  const double alpha0 = std::acos(Dot(Sub(b0, c0), d0) / (Norm(Sub(b0, c0)) * Norm(d0)));
  EXPECT_NEAR(Norm(Sub(c.Pt_Guindant_a(-0.1f), b0)), std::fabs(0.1 / std::cos(alpha0) * luff.rond().Lc()), 1e-4);
}

TEST(Outline, ASymmetricSailMirrorsTheLuffOntoTheLeech) {
  SailDesign design = CamberedSailDesign();
  design.triangle = TriangleSymetrique();
  design.symetrique = true;
  auto sk = LoadSkeleton(design);
  ASSERT_TRUE(sk->SymRefValid());
  const t_vect3 ref = sk->SymRef(), x = sk->SymX();
  // The heights −0.2 and 1.3 lie on the prolongations, so the mirror must hold there as well as on
  // the curve.
  for (float h : {-0.2f, 0.0f, 0.5f, 1.0f, 1.3f}) {
    SCOPED_TRACE(h);
    const t_vect3 p = sk->contour().Pt_Guindant_a(h);
    // Twice the signed distance of p from the mirror plane through ref. This is a reflection only
    // while x has length 1: with ref at the origin and x = (1, 0, 0), the point (3, 2, 0) gives k
    // = 6 and the mirror (−3, 2, 0).
    const double k = 2 * Dot(Sub(p, ref), x);
    const t_vect3 miroir{float(p[0] - k * x[0]), float(p[1] - k * x[1]), float(p[2] - k * x[2])};
    ExpectNear3(sk->contour().Pt_Chute_a(h), miroir);
  }
}

TEST(Outline, LeechPointsRunFromClewToAftHeadPoint) {
  auto sk = LoadSkeleton(CamberedSailDesign());
  const t_triangle t = sk->GetTriangle();
  ExpectNear3(sk->contour().Pt_Chute_a(0), t.ecoute, 1e-3f);
  ExpectNear3(sk->contour().Pt_Chute_a(1), t.corne, 1e-3f);
  ExpectNear3(sk->contour().Pt_Bordure_a(0), t.amure);
  ExpectNear3(sk->contour().Pt_Bordure_a(1), t.ecoute);
  ExpectNear3(sk->contour().Pt_Corne_a(0), t.drisse);
  ExpectNear3(sk->contour().Pt_Corne_a(1), t.corne);
}

TEST(Outline, JoinedCurveSwitchesToTheSecondCurveAtTheLengthRatio) {
  // Straight curves sampled at quarters, so that the developed lengths are exact.
  t_courbe_cubik premiere({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
  t_courbe_cubik seconde({10, 0, 0}, {14, 0, 0}, {0, 4, 0});
  premiere.SetprecisionCourbe(4);
  seconde.SetprecisionCourbe(4);
  t_courbe_jointe jointe(nullptr, &premiere, &seconde);
  // Both lengths are 4, so the switch falls at 4 / (4 + 4) = 0.5. That parameter already belongs
  // to the second curve: the result is its start (10, 0, 0), not the first one's end (4, 0, 0).
  // Each half then spans a whole curve, so 0.25 and 0.75 are the two middles.
  ExpectNear3(jointe.Point_a(0.5f), {10, 0, 0});
  ExpectNear3(jointe.Point_a(0.25f), {2, 0, 0});
  ExpectNear3(jointe.Point_a(0.75f), {12, 0, 0});
}

TEST(Outline, ProlongedCurveWithZeroFactorsIsItsSupport) {
  auto sk = LoadSkeleton(CamberedSailDesign());
  t_courbeProlongee prolongee(&sk->contour(), &sk->contour().guindant());
  for (float t : {0.0f, 0.3f, 0.77f, 1.0f}) ExpectNear3(prolongee.Point_a(t), sk->contour().Pt_Guindant_a(t), 0);
  // The factors stretch what the parameter covers, not its range: 0 to 1 now runs over the heights
  // −0.2 to 1.3.
  prolongee.SetFacteurProlongationDebut(0.2f);
  prolongee.SetFacteurProlongationFin(0.3f);
  ExpectNear3(prolongee.Point_a(0), sk->contour().Pt_Guindant_a(-0.2f));
  ExpectNear3(prolongee.Point_a(1), sk->contour().Pt_Guindant_a(1.3f));
}

TEST(Outline, FlattenedCornersKeepTheirDistancesToClewAndForwardHeadPoint) {
  // Corners in the order tack, forward head point, clew, aft head point. In the last two rows the
  // four corners do not lie in one plane, so flattening cannot keep all six distances; the one
  // from tack to aft head point is not checked.
  const t_triangle triangles[] = {
      {kDefautAmure, kDefautDrisse, kDefautEcoute, kDefautCorne},
      {{0, 0, 0}, {-1, 9, 1}, {-4, 0.5f, -0.5f}, {-2, 8.5f, 0.8f}},
      {{0, 0, 0}, {0.5f, 14, 0}, {-6, -1, 0.3f}, {0.2f, 13.9f, 0}},
  };
  for (const t_triangle& t : triangles) {
    SailDesign design = CamberedSailDesign();
    design.triangle = t;
    auto sk = LoadSkeleton(design);
    const t_triangu_DansLePlan p = sk->contour().Triangu_DansLePlan();
    // The clew is the origin and the forward head point lies on the y axis, both exactly; only the
    // length between them carries rounding.
    EXPECT_EQ(p.ecoute_DansLePlan, (t_vect2{0, 0}));
    EXPECT_EQ(p.drisse_DansLePlan[0], 0);
    EXPECT_NEAR(p.drisse_DansLePlan[1], Norm(Sub(t.ecoute, t.drisse)), kTol);
    // The four distances below would also fit two triangles folded onto the same side of the
    // diagonal. These signs put the tack on the right and the aft head point on the left.
    EXPECT_GT(p.amure_DansLePlan[0], 0);
    EXPECT_LT(p.corne_DansLePlan[0], 0);
    auto d2 = [](const t_vect2& a, const t_vect2& b) { return std::hypot(double(a[0]) - b[0], double(a[1]) - b[1]); };
    EXPECT_NEAR(d2(p.amure_DansLePlan, p.ecoute_DansLePlan), Norm(Sub(t.amure, t.ecoute)), 1e-4);
    EXPECT_NEAR(d2(p.amure_DansLePlan, p.drisse_DansLePlan), Norm(Sub(t.amure, t.drisse)), 1e-4);
    EXPECT_NEAR(d2(p.corne_DansLePlan, p.ecoute_DansLePlan), Norm(Sub(t.corne, t.ecoute)), 1e-4);
    EXPECT_NEAR(d2(p.corne_DansLePlan, p.drisse_DansLePlan), Norm(Sub(t.corne, t.drisse)), 1e-4);

    // Closed, clew, leech, aft head point, head, forward head point, luff, tack, foot.
    const t_polygone_2d& contour = sk->contour().Contour_DansLePlan();
    // Four edges of 500 steps give 2000 points, and the first is repeated to close the outline.
    // Stopping here on a mismatch protects the fixed indices below, which reach 2000.
    ASSERT_EQ(contour.Count(), 2001);
    EXPECT_EQ(contour.get_element(0), contour.get_element(2000));
    auto pres = [](const t_vect2& a, const t_vect2& b) {
      return std::fabs(a[0] - b[0]) < 1e-4f && std::fabs(a[1] - b[1]) < 1e-4f;
    };
    EXPECT_TRUE(pres(contour.get_element(0), p.ecoute_DansLePlan));
    EXPECT_TRUE(pres(contour.get_element(500), p.corne_DansLePlan));
    EXPECT_TRUE(pres(contour.get_element(1000), p.drisse_DansLePlan));
    EXPECT_TRUE(pres(contour.get_element(1500), p.amure_DansLePlan));
    // The rounds bulge out of the sail: the outline turns one way only, clockwise here.
    double aire = 0;
    // The cross products add up to twice the signed area, negative for a clockwise path. With
    // corners (0, 0), (−1, 9), (0, 10), (4, 1) the sum is 0 − 10 − 40 + 0 = −50, for an area of
    // 25.
    for (int32_t k = 0; k + 1 < contour.Count(); ++k) {
      const t_vect2 a = contour.get_element(k), b = contour.get_element(k + 1);
      aire += double(a[0]) * b[1] - double(b[0]) * a[1];
    }
    EXPECT_LT(aire, 0);
  }
}

TEST(Outline, EdgePolygonsSampleTheEdgesAtTheirPrecision) {
  auto sk = LoadSkeleton(CamberedSailDesign());
  t_Contour& c = sk->contour();
  const int32_t n = c.bordure().rond().precisionCourbe();
  EXPECT_EQ(c.Polygone_chute().Count(), c.chute().rond().precisionCourbe() + 1);
  EXPECT_EQ(c.Polygone_guindant().Count(), c.guindant().rond().precisionCourbe() + 1);
  EXPECT_EQ(c.Polygone_corne().Count(), c.corne().rond().precisionCourbe() + 1);
  EXPECT_EQ(c.Polygone_bordure().Count(), n + 1);
  // The fine foot polygon has ten steps for each one of the ordinary polygon, plus the end point,
  // so its element 37 sits at 37 / (10 n).
  ASSERT_EQ(c.Polygone_bordureHD().Count(), 10 * n + 1);
  ExpectNear3(c.Polygone_bordureHD().get_element(37), c.Pt_Bordure_a(37.0f / (10 * n)));
  // n is the foot's precision, so this needs the luff to have the same one for its element 10 to
  // fall at height 10 / n.
  ExpectNear3(c.Polygone_guindant().get_element(10), c.Pt_Guindant_a(10.0f / n));
}

TEST(Outline, OutlineMeshHoldsTheFourEdgesInRed) {
  auto sk = LoadSkeleton(CamberedSailDesign());
  t_Contour& c = sk->contour();
  t_elt3d_complexe& m = c.Maillage_contour();
  EXPECT_EQ(m.f_identificateur, "MaillageContour");
  ASSERT_EQ(m.NbEnfants(), 4);
  const char* noms[] = {"M_Chute", "M_Corne", "M_Guindant", "M_Bordure"};
  t_polygone_3d* polys[] = {&c.Polygone_chute(), &c.Polygone_corne(), &c.Polygone_guindant(), &c.Polygone_bordureHD()};
  // The head runs from forward to aft point and the luff from tack to head. Reversing these two
  // makes the four meshes follow each other round the sail: clew, aft head point, forward head
  // point, tack, clew.
  const bool inverse[] = {false, true, true, false};
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(noms[i]);
    auto* e = dynamic_cast<t_3dFilaire*>(m.Enfant(i));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->f_identificateur, noms[i]);
    EXPECT_EQ(e->f_genre, noms[i]);
    EXPECT_EQ(e->f_couleur, (t_coulRGB{0, 0, 255}));
    ASSERT_EQ(e->Noeuds().Count(), polys[i]->Count());
    ASSERT_EQ(e->Mailles().Count(), 1);
    EXPECT_EQ(e->Mailles().GET_count(0), polys[i]->Count());
    const int32_t dernier = polys[i]->Count() - 1;
    // The first node alone tells the direction, and the zero tolerance requires the polygon's own
    // point.
    ExpectNear3(e->Noeuds().get_element(0), polys[i]->get_element(inverse[i] ? dernier : 0), 0);
  }
  t_elt3d_complexe& plat = c.Maillage_contour_DansLePlan();
  EXPECT_EQ(plat.f_identificateur, "MaillageContourAPlat");
  ASSERT_EQ(plat.NbEnfants(), 1);
  auto* points = dynamic_cast<t_3dFilaire*>(plat.Enfant(0));
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->f_genre, "POINT");
  EXPECT_EQ(points->Noeuds().Count(), 2001);
}

TEST(Outline, InvalidationFreesTheEdgesPolygonsOnly) {
  auto sk = LoadSkeleton(CamberedSailDesign());
  t_Contour& c = sk->contour();
  // The polygons and the flat outline are built first so that their flags are true; otherwise a
  // false flag after the call would prove nothing.
  c.Polygone_chute();
  c.Polygone_guindant();
  c.Polygone_bordure();
  c.Polygone_corne();
  c.Contour_DansLePlan();
  c.re_calculer(2);
  EXPECT_TRUE(c.f_Polygone_chute_Ok);
  EXPECT_TRUE(c.f_Polygone_guindant_Ok);
  EXPECT_FALSE(c.f_Polygone_bordure_Ok);
  EXPECT_TRUE(c.f_Polygone_corne_Ok);
  EXPECT_FALSE(c.f_contour_DansLePlan_ok);
  // The first call left the leech and head polygons standing, so their flags going false here is
  // the work of this argument alone.
  c.re_calculer(7);
  EXPECT_FALSE(c.f_Polygone_chute_Ok);
  EXPECT_FALSE(c.f_Polygone_corne_Ok);
}

TEST(Outline, EdgeSettersOwnTheirCurves) {
  auto sk = LoadSkeleton(FlatSailDesign());
  t_bicourbe& luff = sk->contour().guindant();
  t_courbe* avant = &luff.rond();
  // For a moment two owners hold the same curve. The setter has to recognise its own pointer and
  // let go of the argument without deleting it, or the copy made below would read a destroyed
  // curve.
  luff.Setrond(std::unique_ptr<t_courbe>(avant));  // the curve it already holds stays
  EXPECT_EQ(&luff.rond(), avant);
  auto nouvelle = luff.rond().get_copy();
  // The address is noted before the move, which leaves nouvelle null.
  t_courbe* brute = nouvelle.get();
  luff.Setrond(std::move(nouvelle));
  EXPECT_EQ(&luff.rond(), brute);
}

}  // namespace outline_test
