// The fit of a cubic or Bézier curve to a 2D polyline: section values, depth position
// search, end slope refinement, smoothing, residual custom points and the fit error.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/vect_expect.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_ajustement.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/rw_bezier.h"
#include "geometry/unit_natural_spline_2d.h"

namespace {

const t_vect3 kP1{0, 0, 0}, kP2{10, 0, 0}, kVd{0, 10, 0};

std::unique_ptr<t_courbe_cubik> Droite() { return std::make_unique<t_courbe_cubik>(kP1, kP2, kVd); }

// A mode-0 section of depth 0.12 at 0.4, with ends of unequal slopes.
std::unique_ptr<t_courbe_cubik> Modele() {
  auto c = Droite();
  c->set_VaPoC1C2TavTarPotavPotar(0.12f, 0.4f, 0.8f, 0.7f, 1.1f, 1.3f, 1, 1);
  return c;
}

// The curve's points at n equal chord steps, in the plane.
t_polygone_2d Echantillonner(t_courbe& c, int32_t n) {
  t_polygone_2d poly;
  for (int32_t k = 0; k < n; ++k) {
    const t_vect3 p = c.Point_a(float(k) / float(n - 1));
    poly.ajouter({p[0], p[1]});
  }
  return poly;
}

t_polygone_2d PointsAjustement(std::initializer_list<t_vect2> pts) {
  t_polygone_2d p;
  for (const t_vect2& q : pts) p.ajouter(q);
  return p;
}

struct Arguments {
  bool affinerTangentes = true, limiterPo = false;
  float ecartPoMax = 0;
  bool borneC = true, borneT = true, ajusterCustom = false, fixerTav = true, fixerTar = true;
  int32_t mode = 0;
  bool lisser = false, chercherPo = false;
};

// The arguments the seam that adapts to a sail edge passes.
Arguments Couture() {
  Arguments a;
  a.chercherPo = true;
  return a;
}

void Ajuster(t_courbe& c, const t_polygone_2d& poly, const Arguments& a) {
  AjusterCourbeCubikSurPolyligne(c, poly, a.affinerTangentes, a.limiterPo, a.ecartPoMax, a.borneC, a.borneT,
                                 a.ajusterCustom, a.fixerTav, a.fixerTar, a.mode, a.lisser, a.chercherPo);
}

void ExpectMemesValeurs(const t_courbe_cubik& a, const t_courbe_cubik& b) {
  EXPECT_EQ(a.Va(), b.Va());
  EXPECT_EQ(a.Po(), b.Po());
  EXPECT_EQ(a.C1(), b.C1());
  EXPECT_EQ(a.C2(), b.C2());
  EXPECT_EQ(a.Tav(), b.Tav());
  EXPECT_EQ(a.Tar(), b.Tar());
}

// ---- Fit error

TEST(EcartCourbePolyligne, SumsTheSquaredDepthDifferencesAtThirtyNineStations) {
  // A roof of height 1 over a chord of 10 against a straight curve: d(t) = 2·min(t, 1 − t).
  const t_polygone_2d toit = PointsAjustement({{0, 0}, {5, 1}, {10, 0}});
  auto droite = Droite();
  double attendu = 0;
  for (int i = 1; i < 40; ++i) attendu += std::pow(2 * std::min(i / 40.0, 1 - i / 40.0), 2);
  EXPECT_NEAR(EcartCourbePolyligne(toit, *droite), attendu, 1e-4);

  // Against a curve of depth 0.1 (1 in the plane at mid-chord), two points count as flat.
  t_courbe_parabolik para(kP1, kP2, kVd);
  para.SetVa(0.1f);
  double contreCourbe = 0, contrePlat = 0;
  for (int i = 1; i < 40; ++i) {
    const double c = 10 * para.Creux_a(i / 40.0f);
    contreCourbe += std::pow(2 * std::min(i / 40.0, 1 - i / 40.0) - c, 2);
    contrePlat += c * c;
  }
  EXPECT_NEAR(EcartCourbePolyligne(toit, para), contreCourbe, 1e-4);
  EXPECT_NEAR(EcartCourbePolyligne(PointsAjustement({{0, 0}, {10, 0}}), para), contrePlat, 1e-4);
  EXPECT_EQ(EcartCourbePolyligne(PointsAjustement({{0, 0}, {5, 0}, {10, 0}}), *droite), 0);
}

// ---- Section values and the depth position

TEST(AjusterCourbeCubik, StraightPolylineGivesNoDepthAtMidChordOrTheFirstScannedPosition) {
  const t_polygone_2d droit = PointsAjustement({{0, 0}, {2, 0}, {5, 0}, {7, 0}, {10, 0}});
  auto c = Modele();
  Arguments a;
  Ajuster(*c, droit, a);
  EXPECT_EQ(c->Va(), 0);
  EXPECT_EQ(c->Po(), 0.5f);
  EXPECT_EQ(c->Creux_a(0.3f), 0);

  auto s = Modele();
  Ajuster(*s, droit, Couture());
  EXPECT_EQ(s->Va(), 0);
  EXPECT_FLOAT_EQ(s->Po(), 0.10f);
}

TEST(AjusterCourbeCubik, ScannedPositionIsAHundredth) {
  for (float po : {0.27f, 0.4f, 0.63f}) {
    auto m = Modele();
    m->SetPo(po);
    const t_polygone_2d poly = Echantillonner(*m, 41);
    auto c = Droite();
    Ajuster(*c, poly, Couture());
    const float centiemes = c->Po() * 100;
    EXPECT_NEAR(centiemes, std::nearbyint(centiemes), 1e-3) << po;
    EXPECT_GE(c->Po(), 0.0999f);
    EXPECT_LE(c->Po(), 0.9001f);
    EXPECT_NEAR(c->Po(), po, 0.06) << po;
  }
}

TEST(AjusterCourbeCubik, SeamFitFollowsASampledCubic) {
  auto m = Modele();
  const t_polygone_2d poly = Echantillonner(*m, 41);
  auto c = Droite();
  const float ecartDroit = EcartCourbePolyligne(poly, *c);
  ASSERT_GT(ecartDroit, 1);
  Ajuster(*c, poly, Couture());
  EXPECT_LE(EcartCourbePolyligne(poly, *c), ecartDroit / 100);
  EXPECT_NEAR(c->Va(), 0.12f, 2e-3);
  // The ends stay where they were.
  EXPECT_EQ(c->Point1(), kP1);
  EXPECT_EQ(c->Point2(), kP2);
}

TEST(AjusterCourbeCubik, SectionValuesOfTheSampledCurve) {
  // Without refinement the values are read from the polyline as they are.
  auto m = Modele();
  const t_polygone_2d poly = Echantillonner(*m, 201);
  float front, draft, camber, back, entry, exit, camber50, front2, back2;
  poly.SortirValeurPreciseComplet(front, draft, camber, back, entry, exit, camber50, front2, back2, false, 0);

  auto c = Droite();
  Arguments a;
  a.affinerTangentes = false;
  Ajuster(*c, poly, a);
  EXPECT_EQ(c->Va(), camber);
  EXPECT_EQ(c->Po(), draft);
  EXPECT_EQ(c->C1(), front);
  EXPECT_EQ(c->C2(), back);
  EXPECT_EQ(c->Tav(), CoefTangenteDepuisAngle(0, 1, front, draft, camber, entry));
  EXPECT_EQ(c->Tar(), CoefTangenteDepuisAngle(0, 1, back, 1 - draft, camber, exit));
  EXPECT_EQ(c->PoTav(), 1);
  EXPECT_EQ(c->PoTar(), 1);

  // The refinement brings the depths a sixth of the way from each end to the draft
  // onto the polyline's, within a ten-thousandth of the camber.
  auto r = Droite();
  Ajuster(*r, poly, Arguments{});
  EXPECT_NEAR(r->Creux_a(draft / 6), front2, std::fabs(camber) / 10000 * 1.01);
  EXPECT_NEAR(r->Creux_a(1 - (1 - draft) / 6), back2, std::fabs(camber) / 10000 * 1.01);
  EXPECT_NE(r->Tav(), c->Tav());

  // Slope factors that are not fixed keep their values and are not refined.
  auto f = Droite();
  f->SetTav(0.9f);
  f->SetTar(1.4f);
  Arguments libres;
  libres.fixerTav = libres.fixerTar = false;
  Ajuster(*f, poly, libres);
  EXPECT_EQ(f->Tav(), 0.9f);
  EXPECT_EQ(f->Tar(), 1.4f);
  EXPECT_EQ(f->Va(), camber);
}

TEST(AjusterCourbeCubik, MirroredPolylineGivesTheMirroredCurve) {
  auto m = Modele();
  const t_polygone_2d poly = Echantillonner(*m, 41);
  m->SetVa(-m->Va());
  const t_polygone_2d miroir = Echantillonner(*m, 41);
  Arguments sansAffiner;
  sansAffiner.affinerTangentes = false;
  for (const Arguments& a : {sansAffiner, Couture()}) {
    auto c = Droite();
    Ajuster(*c, poly, a);
    auto r = Droite();
    Ajuster(*r, miroir, a);
    EXPECT_NEAR(r->Va(), -c->Va(), 1e-6);
    EXPECT_NEAR(r->Po(), c->Po(), 1e-6);
    EXPECT_NEAR(r->C1(), c->C1(), 1e-5);
    EXPECT_NEAR(r->C2(), c->C2(), 1e-5);
    EXPECT_NEAR(r->Tav(), c->Tav(), 1e-4);
    EXPECT_NEAR(r->Tar(), c->Tar(), 1e-4);
    EXPECT_GT(r->Tav(), 0);
  }
}

TEST(AjusterCourbeCubik, LimitedPositionStaysWithinTheGap) {
  auto m = Modele();
  const t_polygone_2d poly = Echantillonner(*m, 101);
  float front, draft, camber, back, entry, exit, camber50, front2, back2;
  poly.SortirValeurPreciseComplet(front, draft, camber, back, entry, exit, camber50, front2, back2, false, 0);
  ASSERT_NEAR(draft, 0.38f, 1e-6);
  struct Cas {
    float ecartMax, attendu;
  };
  for (const Cas& k : {Cas{0.05f, 0.3f}, Cas{0.1f, draft}}) {
    auto c = Droite();
    c->SetPo(0.3f);
    Arguments a;
    a.limiterPo = true;
    a.ecartPoMax = k.ecartMax;
    Ajuster(*c, poly, a);
    EXPECT_NEAR(c->Po(), k.attendu, 1e-6) << k.ecartMax;
    // The depth is read at the position kept.
    EXPECT_NEAR(c->Va(), poly.Creux_a(k.attendu) / 10, 1e-5);
  }
}

TEST(AjusterCourbeCubik, BoundsCapSlopeFactorsAndShapes) {
  // The polyline leaves its start almost straight up.
  const t_polygone_2d poly = PointsAjustement({{0, 0}, {0.001f, 1}, {4, 1.5f}, {10, 0}});
  Arguments a;
  a.affinerTangentes = false;
  auto c = Droite();
  Ajuster(*c, poly, a);
  EXPECT_EQ(c->Tav(), 49.99f);

  a.borneT = false;
  auto libre = Droite();
  Ajuster(*libre, poly, a);
  EXPECT_GT(libre->Tav(), 50);

  // Held near the end, where the polyline is shallow, the depth position gives a front
  // shape far beyond 20 times the depth there.
  const t_polygone_2d toit = PointsAjustement({{0, 0}, {5, 1}, {9.9f, 0.02f}, {10, 0}});
  Arguments tenu;
  tenu.affinerTangentes = false;
  tenu.limiterPo = true;
  auto cs = Droite();
  cs->SetPo(0.99f);
  Ajuster(*cs, toit, tenu);
  EXPECT_EQ(cs->C1(), 19.99f);
  tenu.borneC = false;
  auto ls = Droite();
  ls->SetPo(0.99f);
  Ajuster(*ls, toit, tenu);
  EXPECT_GT(ls->C1(), 20);
}

// ---- Other kinds, smoothing and custom points

TEST(AjusterCourbeCubik, BezierTargetTakesThePolylineAsItsPoles) {
  t_courbe_bezier b(kP1, kP2, kVd);
  const t_polygone_2d poly = PointsAjustement({{0, 0}, {3, 1}, {6, 1.5f}, {10, 0}});
  Ajuster(b, poly, Couture());
  ASSERT_EQ(b.NbPointsControle(), 4);
  EXPECT_TRUE(VectNear(b.Le_Pole(1).P[1], t_vect2{0.3f, 0.1f}, 1e-6));
  EXPECT_TRUE(VectNear(b.Le_Pole(2).P[1], t_vect2{0.6f, 0.15f}, 1e-6));
  EXPECT_EQ(b.Point2(), kP2);

  // Other kinds are left alone.
  t_courbe_parabolik p(kP1, kP2, kVd);
  Ajuster(p, poly, Couture());
  EXPECT_EQ(p.Va(), 0);
}

TEST(AjusterCourbeCubik, SmoothingReadsASplineThroughThreeToNinetyNinePoints) {
  auto m = Modele();
  const t_polygone_2d grossier = Echantillonner(*m, 7);
  T_NaturalSpline2d spline(BT2_FREE);
  spline.RemplirAvec(grossier);
  const std::unique_ptr<t_polygone_2d> lisse = spline.PolyCourbe(200);

  Arguments a;
  a.lisser = true;
  auto c = Droite();
  Ajuster(*c, grossier, a);
  auto viaSpline = Droite();
  Ajuster(*viaSpline, *lisse, Arguments{});
  ExpectMemesValeurs(*c, *viaSpline);
  auto brut = Droite();
  Ajuster(*brut, grossier, Arguments{});
  EXPECT_NE(brut->Va(), c->Va());

  // A hundred points are taken as they are.
  const t_polygone_2d dense = Echantillonner(*m, 100);
  auto d = Droite();
  Ajuster(*d, dense, a);
  auto direct = Droite();
  Ajuster(*direct, dense, Arguments{});
  ExpectMemesValeurs(*d, *direct);
}

TEST(AjusterCourbeCubik, CustomPointsAreRemovedOrBecomeTheResidualDepths) {
  // A section with a bump the seven-coefficient law cannot follow.
  t_polygone_2d poly;
  for (int k = 0; k <= 20; ++k) {
    const float t = k / 20.0f;
    poly.ajouter({10 * t, 10 * (0.5f * t * (1 - t) + 0.01f * std::sin(6.2831853f * 3 * t))});
  }
  auto c = Droite();
  const t_polygone_2d quelques = PointsAjustement({{0, 0}, {0.5f, 0.02f}, {1, 0}});
  c->DefineCustomData(&quelques);
  c->SetTypeCourbeCustomAjouteAdim(1);
  Ajuster(*c, poly, Arguments{});
  EXPECT_EQ(c->PtsControlCourbeCustomAjouteAdim(), nullptr);
  EXPECT_EQ(c->TypeCourbeCustomAjouteAdim(), 0);

  auto r = Droite();
  r->SetTypeCourbeCustomAjouteAdim(-1);
  Arguments a;
  a.ajusterCustom = true;
  a.chercherPo = true;  // no search with custom points
  Ajuster(*r, poly, a);
  EXPECT_EQ(r->TypeCourbeCustomAjouteAdim(), 0);
  ASSERT_NE(r->PtsControlCourbeCustomAjouteAdim(), nullptr);
  EXPECT_EQ(r->PtsControlCourbeCustomAjouteAdim()->Count(), 21);
  EXPECT_EQ(r->Po(), c->Po());
  // The corrected curve now passes through every point of the polyline.
  for (int k = 0; k <= 20; ++k) {
    const t_vect2 p = poly.get_element(k);
    EXPECT_NEAR(r->Creux_a(p[0] / 10), p[1] / 10, 1e-5) << k;
  }
}

TEST(AjusterCourbeCubik, DegeneratePolylinesGiveAFlatCurve) {
  for (const t_polygone_2d& poly : {PointsAjustement({}), PointsAjustement({{3, 3}}), PointsAjustement({{3, 3}, {3, 3}, {3, 3}})}) {
    for (bool chercher : {false, true}) {
      auto c = Modele();
      Arguments a;
      a.chercherPo = chercher;
      a.lisser = true;
      Ajuster(*c, poly, a);
      EXPECT_EQ(c->Va(), 0);
      for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(c->Creux_a(t), 0);
      EXPECT_TRUE(std::isfinite(c->Tav()));
      EXPECT_TRUE(std::isfinite(c->Tar()));
    }
  }
}

}  // namespace

// ---- Mode 3: two Bézier elements

namespace {

// A mode-3 law: flat at its depth 0.1 at 0.4; sampled on its own chord of 10.
std::unique_ptr<t_courbe_cubik> ModeleBezier() {
  auto c = Droite();
  c->SetMode(3);
  c->set_VaPoC1C2TavTarPotavPotar(0.1f, 0.4f, 0.5f, 0.4f, 0.8f, 0.6f, 0.5f, 0.6f);
  return c;
}

Arguments Mode3() {
  Arguments a = Couture();
  a.mode = 3;
  return a;
}

void ExpectValeursMode3(const t_courbe_cubik& c, float va, float po, float c1, float c2) {
  EXPECT_EQ(c.Mode(), 3);
  EXPECT_NEAR(c.Va(), va, 1e-6);
  EXPECT_NEAR(c.Po(), po, 1e-6);
  EXPECT_NEAR(c.C1(), c1, 1e-6);
  EXPECT_NEAR(c.C2(), c2, 1e-6);
}

}  // namespace

TEST(AjusterCourbeBezier, ElementFitsOnEachSideOfTheDepthGiveTheShapeAndSlopePoints) {
  auto m = ModeleBezier();
  const t_polygone_2d poly = Echantillonner(*m, 41);
  auto c = Droite();
  Ajuster(*c, poly, Mode3());

  // The two element fits, each side of the deepest point, in the chord frame.
  t_polygone_2d adim(poly);
  adim.SetAdim();
  const int32_t iCreux = adim.iPointCreuxMax();
  ASSERT_EQ(iCreux, 16);
  t_polygone_2d avant, arriere;
  for (int32_t i = 0; i < adim.Count(); ++i) {
    if (i <= iCreux) avant.ajouter(adim.get_element(i));
    if (i >= iCreux) arriere.ajouter(adim.get_element(i));
  }
  t_element_bezier eAv, eAr;
  eAv.FitPolyMethod3(avant, 200, 200, true, false, false);
  eAr.FitPolyMethod3(arriere, 200, 200, true, false, false);
  const t_vect2 creux = eAv.point_controle(3);
  const float po = creux[0], va = creux[1];

  EXPECT_EQ(c->Mode(), 3);
  EXPECT_NEAR(po, 0.4f, 1e-6);
  EXPECT_NEAR(va, 0.1f, 1e-6);
  EXPECT_EQ(c->Po(), po);
  EXPECT_EQ(c->Va(), va);
  EXPECT_NEAR(c->C1(), (po - eAv.point_controle(2)[0]) / po, 1e-6);
  EXPECT_NEAR(c->C2(), (eAr.point_controle(1)[0] - po) / (1 - po), 1e-6);
  EXPECT_NEAR(c->Tav(), eAv.point_controle(1)[1] / va, 1e-6);
  EXPECT_NEAR(c->PoTav(), eAv.point_controle(1)[0] / po, 1e-6);
  EXPECT_NEAR(c->Tar(), eAr.point_controle(2)[1] / va, 1e-6);
  EXPECT_NEAR(c->PoTar(), (1 - eAr.point_controle(2)[0]) / (1 - po), 1e-6);

  // The element fit converges slowly on this law, but the curve follows the polyline.
  for (float t : {0.1f, 0.25f, 0.55f, 0.8f}) EXPECT_NEAR(c->Creux_a(t), m->Creux_a(t), 3e-3) << t;
  EXPECT_LE(EcartCourbePolyligne(poly, *c), EcartCourbePolyligne(poly, *Droite()) / 100);
}

TEST(AjusterCourbeBezier, AKinkNextToAnEndIsDropped) {
  auto m = ModeleBezier();
  const t_polygone_2d poly = Echantillonner(*m, 21);
  t_polygone_2d coude(poly), sansCoude(poly);
  coude.set_element(1, {0.5f, -1});
  coude.set_element(19, {9.5f, -1});
  sansCoude.supprimer_element(19);
  sansCoude.supprimer_element(1);
  auto a = Droite();
  Ajuster(*a, coude, Mode3());
  auto b = Droite();
  Ajuster(*b, sansCoude, Mode3());
  ExpectMemesValeurs(*a, *b);
  EXPECT_EQ(a->PoTav(), b->PoTav());
}

TEST(AjusterCourbeBezier, SmoothedPolylineGivesOnlyTheDepthPoint) {
  const t_polygone_2d grossier = PointsAjustement({{0, 0}, {1.5f, 0.6f}, {3, 0.95f}, {5, 1.05f}, {7, 0.8f}, {10, 0}});
  T_NaturalSpline2d spline(BT2_FREE);
  spline.RemplirAvec(grossier);
  std::unique_ptr<t_polygone_2d> lisse = spline.PolyCourbe(200);
  lisse->SetAdim();
  const t_vect2 creux = lisse->get_element(lisse->iPointCreuxMax());

  Arguments a = Mode3();
  a.lisser = true;
  auto c = Droite();
  Ajuster(*c, grossier, a);
  EXPECT_EQ(c->Po(), creux[0]);
  EXPECT_EQ(c->Va(), creux[1]);
  EXPECT_NE(c->Va(), 0.105f);  // not the polyline's own deepest point
}

TEST(AjusterCourbeBezier, FlatOrShortPolylinesSpreadTheShapePointsAroundMidChord) {
  for (const t_polygone_2d& poly : {PointsAjustement({{0, 0}, {10, 0}}), PointsAjustement({{0, 0}, {3, 0}, {6, 0}, {10, 0}})}) {
    auto c = ModeleBezier();
    Ajuster(*c, poly, Mode3());
    // The slope points need a depth, so the slope factors stay.
    ExpectValeursMode3(*c, 0, 0.5f, 0.2f, 0.2f);
    EXPECT_EQ(c->Tav(), 0.8f);
    EXPECT_EQ(c->Creux_a(0.3f), 0);
  }
}
