// Seams laid on a sail: their polyline on the surface, ends and corners on the zone
// outline, windows, tell-tales, the wave, local shapes, thinning of geodesic seams and
// the bottom-to-top order of a list.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/liste_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_geodesique.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace couture_polylignes_test {

using testsupport::OptionsSurfaceTest;

// Sets the two patch counts and nS, nT; the other options keep the fixture's defaults. SailZone
// builds its mould with this grid, so changing it shifts the geometry under nearly every tolerance
// below.
OptionsSurfaceTest Grille() {
  OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// A sail with its test mould and the root zone of its cutting plan.
struct SailZone {
  // Declared before the plan because the plan is built on a raw pointer to sail.voile. Members are
  // destroyed in reverse order, so the plan goes first and never outlives its sail.
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  // Borrowed from the plan's zone tree, not owned: it is valid as long as this SailZone lives, and
  // so are the seams' links to it.
  t_arbre_zones* zone = nullptr;
  explicit SailZone(const testsupport::SailDesign& design) : sail(design, {}, Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
  }
  t_contour_zone& C() { return *zone->contour(); }
  // The flattened outline in the zone's reference plane. Crossings, side indices and the seams' 2D
  // ends are expressed on it, while C().polygone() holds the same vertices in 3D.
  const t_polygone_2d& R() { return *C().Get_polygone_projete(); }
  // The crossings of the line through the outline's middle at height ratio h, along x.
  t_res_idpoly Croisements(float h) {
    // The bounds start beyond any real coordinate so that the first vertex replaces both. xm
    // gathers the sum of the x values and becomes their mean after the loop.
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly res;
    // h runs from the lowest vertex (0) to the highest (1): with ymin 0 and ymax 2, h = 0.4 puts
    // the horizontal line at y = 0.8. Whether it really crosses is left in res.inter_Ok, which the
    // caller has to look at.
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    return res;
  }
  // Builds an ordinary, non-script seam and hands its ownership to the caller. A precision of 0
  // means no specific point count, so the seam falls back on its own default.
  std::unique_ptr<t_couture> Couture(float h, int32_t type = cubik, int32_t precision = 0) {
    return std::make_unique<t_couture>(zone, Croisements(h), 0.0f, type, DispoContraintesParDefaut(), false, false,
                                       false, precision);
  }
};

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// ---- Creation on a zone

TEST(CreationSurZone, EndsLieOnThe3dOutlineAtTheCrossingRatiosWithTheirCornersBefore) {
  SailZone z(testsupport::FlatSailDesign());
  const t_res_idpoly res = z.Croisements(0.4f);
  ASSERT_TRUE(res.inter_Ok);
  auto c = z.Couture(0.4f);
  const t_polygone_3d& P = *z.C().polygone();
  const int32_t n = z.R().Count();
  for (int32_t e = 0; e < 2; ++e) {
    // indice names the first vertex of the crossed side. The modulo covers the closing side, whose
    // second vertex is vertex 0.
    const int32_t i = res.indice[size_t(e)], j = (i + 1) % n;
    const t_vect2 A = z.R().Items()[size_t(i)], B = z.R().Items()[size_t(j)];
    // Fraction of the side at which the crossing falls, measured in the plane: 0.3 along a side
    // 1.2 long gives 0.25. The same fraction is then applied to the 3D side, which works because
    // both outlines share their vertex indices.
    const double f = std::hypot(res.point[size_t(e)][0] - A[0], res.point[size_t(e)][1] - A[1]) /
                     std::hypot(B[0] - A[0], B[1] - A[1]);
    const t_vect3 P0 = P.get_element(i), P1 = P.get_element(j);
    const t_vect3 attendu{float(P0[0] + f * (P1[0] - P0[0])), float(P0[1] + f * (P1[1] - P0[1])),
                          float(P0[2] + f * (P1[2] - P0[2]))};
    EXPECT_NEAR(Dist(e == 0 ? c->f_pointDeb : c->f_pointFin, attendu), 0, 1e-5) << e;
    int32_t av = -1, ap = -1;
    // The seam must remember the corner that precedes its crossed side, for the start and the end
    // alike; the corner after it is fetched because the call returns both.
    z.C().get_indiceCoinAvantEtApres(i, av, ap);
    EXPECT_EQ(e == 0 ? c->f_indiceCoinAv1 : c->f_indiceCoinAv2, av);
  }
  // An interactive seam keeps a copy of the zone corners as they were at creation, for later
  // rebuilding under constraints. The same seam created with script = true carries none.
  ASSERT_NE(c->f_polyCoinsZonePrevPourReconstructionSelonContraintes, nullptr);
  EXPECT_EQ(c->f_polyCoinsZonePrevPourReconstructionSelonContraintes->Items(), z.C().Get_coins_projete()->Items());
  auto s = std::make_unique<t_couture>(z.zone, res, 0.0f, cubik, DispoContraintesParDefaut(), /*script*/ true, false,
                                       false, 0);
  EXPECT_EQ(s->f_polyCoinsZonePrevPourReconstructionSelonContraintes, nullptr);
}

TEST(CreationSurZone, WithoutAZoneTheCornersAreUnsetAndTheErrorIsShown) {
  // Must exist before the seam is built, since the constructor itself raises the error dialog that
  // is compared below.
  testsupport::ScriptedDialogs dialogs;
  t_res_idpoly res;
  res.point = {t_vect2{0, 0}, t_vect2{1, 0}};
  res.indice = {0, 2};
  t_couture c(nullptr, res, 0, cubik, DispoContraintesParDefaut(), false, false, false, 0);
  EXPECT_EQ(c.f_indiceCoinAv1, -1);
  EXPECT_EQ(c.f_indiceCoinAv2, -1);
  // Comparing the whole list also proves that the message is shown once, although both ends lack a
  // corner.
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Error : Seam corner index assignation\r\n"
                                                      "Please report this error to the support service"});
  // From here on, a seam without a zone has to answer with neutral values: an empty polyline, the
  // x axis as normal, -1 as parent plane type and false for the 3D ends.
  EXPECT_EQ(c.polygone3d().Count(), 0);
  EXPECT_EQ(couture_ops::GetNormalePt(c, 0), (t_vect3{1, 0, 0}));
  EXPECT_EQ(c.GetTypePlanParent(), -1);
  EXPECT_FALSE(c.CalculerPointsExtremites3D({0, 0}, {1, 0}));
}

TEST(CreationSurZone, AnInvalidEndIndexLeavesThatEndAndFails) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  const t_vect3 fin = c->f_pointFin;
  // A value the calculation could not produce on this flat sail, so finding it again proves that
  // the start was not written.
  c->f_pointDeb = {7, 7, 7};
  c->f_ip1 = 999;
  // The two ends are treated independently: the bad start index makes the result false, yet the
  // end is still computed and must land where it was.
  EXPECT_FALSE(c->CalculerPointsExtremites3D({0, 0}, {c->f_courbe->Point2()[0], c->f_courbe->Point2()[1]}));
  EXPECT_EQ(c->f_pointDeb, (t_vect3{7, 7, 7}));
  EXPECT_NEAR(Dist(c->f_pointFin, fin), 0, 1e-6);
}

// ---- Sampling

TEST(Echantillonnage, PointCountsFollowThePrecisionAndTheWave) {
  SailZone z(testsupport::FlatSailDesign());
  struct Cas {
    int32_t precision;
    bool vague;
    int32_t attendu;
  };
  // Without a precision a seam has 50 points, a wave raises that to 491, and an explicit precision
  // of 120 is taken as it stands.
  for (const Cas& k : {Cas{0, false, 50}, Cas{0, true, 491}, Cas{120, false, 120}}) {
    auto c = z.Couture(0.5f, parabolik, k.precision);
    // The wave goes in before polygone3d() is asked for, so that the sampling takes it into
    // account.
    if (k.vague) c->f_WaveParams = std::make_unique<t_WaveParams>();
    const t_polygone_3d& P = c->polygone3d();
    EXPECT_EQ(P.Count(), k.attendu) << k.precision;
    ASSERT_NE(c->RefTrianglesSurface(), nullptr);
    // The triangle list runs parallel to the polyline, one entry per point. Code that adds or
    // removes points must change both.
    EXPECT_EQ(int32_t(c->RefTrianglesSurface()->size()), P.Count());
    for (const t_vect3& X : P.Items()) EXPECT_NEAR(X[2], 0, 1e-5);
    EXPECT_EQ(c->polygone2d_projection().Count(), P.Count());
  }
}

TEST(Echantillonnage, PlaneProjectionModeKeepsEveryPointInTheZonePlane) {
  // A cambered sail is needed here: on a flat one the surface and the zone plane coincide and the
  // check would prove nothing.
  SailZone z(testsupport::CamberedSailDesign());
  auto c = z.Couture(0.5f);
  c->f_CoutureDansPlanProjection = true;
  const t_vect3 N = z.C().PlanRef_Normale(), O = z.C().Barycentre_coins();
  // Without this guard an empty polyline would pass the loop below unnoticed.
  ASSERT_GT(c->polygone3d().Count(), 0);
  for (const t_vect3& X : c->polygone3d().Items())
    EXPECT_NEAR((X[0] - O[0]) * N[0] + (X[1] - O[1]) * N[1] + (X[2] - O[2]) * N[2], 0, 1e-5);
}

TEST(Echantillonnage, EndsAreTheStoredOnesWhenTheMappedEndIsFar) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  // PDebut maps the curve's start onto the surface and compares it with the stored end. Close to
  // each other, the mapped point is returned; too far apart, the stored one wins.
  const t_vect3 mappe = couture_ops::PDebut(*c);
  EXPECT_NEAR(Dist(mappe, c->f_pointDeb), 0, 0.002);
  // A gap of 0.001 still gives the mapped point, while 0.01 gives the stored one, so the switch
  // lies somewhere between these two values.
  c->f_pointDeb = {mappe[0], mappe[1], mappe[2] + 0.001f};
  EXPECT_NEAR(Dist(couture_ops::PDebut(*c), mappe), 0, 1e-6);
  c->f_pointDeb = {mappe[0], mappe[1], mappe[2] + 0.01f};
  EXPECT_EQ(couture_ops::PDebut(*c), c->f_pointDeb);
  // Indices just before the first point and just past the last fall back on the x axis instead of
  // reading outside the normals.
  EXPECT_EQ(couture_ops::GetNormalePt(*c, -1), (t_vect3{1, 0, 0}));
  EXPECT_EQ(couture_ops::GetNormalePt(*c, c->polygone3d().Count()), (t_vect3{1, 0, 0}));
  EXPECT_EQ(couture_ops::GetCopyPolyNormales(*c)->Count(), c->polygone3d().Count());
}

// ---- Windows and tell-tales

TEST(Fenetre, BeyondTheSeamFalseAndOutputsUntouchedAtHalfOnTheMiddle) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  const float L = c->polygone3d().longueur_dev();
  // The nines are markers: a refused call must leave them in place, as must the 7 in m.
  t_vect3 p3{9, 9, 9}, d3 = p3, n3 = p3, s3 = p3;
  t_vect2 p2{9, 9}, d2 = p2, s2 = p2;
  uint8_t m = 7;
  // A position past the developed length has no point on the seam, so the call returns false.
  c->f_PositionFenetre = L + 0.1f;
  EXPECT_FALSE(couture_ops::GetPositionEtOrientationFenetre(*c, p3, d3, n3, s3, p2, d2, s2, m));
  EXPECT_EQ(p3, (t_vect3{9, 9, 9}));
  EXPECT_EQ(p2, (t_vect2{9, 9}));
  EXPECT_EQ(m, 7);
  c->f_PositionFenetre = 0.5f;
  // The tell-tale ratio flag also governs the window: 0.5 now means half the seam's length, no
  // longer a distance of 0.5.
  c->f_DistPremierPenonIsRatio = true;
  ASSERT_TRUE(couture_ops::GetPositionEtOrientationFenetre(*c, p3, d3, n3, s3, p2, d2, s2, m));
  EXPECT_NEAR(c->polygone3d().Longueur_Dev_jusqua_Point(p3), L / 2, 1e-4);
  EXPECT_EQ(m, 0);
  c->f_projectionMethodDXFLogo = 1;
  ASSERT_TRUE(couture_ops::GetPositionEtOrientationFenetre(*c, p3, d3, n3, s3, p2, d2, s2, m));
  EXPECT_EQ(m, 1);
  // On a flat sail the normal is along z; the absolute value accepts either side of the cloth.
  EXPECT_NEAR(std::fabs(n3[2]), 1, 1e-5);
}

TEST(Penons, PositionsAlongATwoMetreSeam) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  t_polygone_3d source;
  // Five points 0.5 apart make a line exactly 2 long. Passed as the source, it replaces the seam's
  // own polyline, so the expected positions can be read directly as x.
  for (int32_t i = 0; i <= 4; ++i) source.ajouter({0.5f * i, 0, 0});
  struct Cas {
    int16_t nb;
    float premier, espacement;
    bool ratios, seulementPremier;
    t_TypeCouture type;
    std::vector<float> attendu;
  };
  // With ratios, 0.1 and 0.25 of a length of 2 give a first position of 0.2 and a step of 0.5,
  // hence the same result as the first row. In the third row 1.5 and 1.9 fit but 2.3 passes the
  // end and is dropped. With a count of 0, a point comes out when the type is H_RecoveryPatch and
  // just the first is asked for; lacking either condition gives none.
  const std::vector<Cas> cas = {
      {3, 0.2f, 0.5f, false, false, H_Penon, {0.2f, 0.7f, 1.2f}},
      {3, 0.1f, 0.25f, true, false, H_Penon, {0.2f, 0.7f, 1.2f}},
      {3, 1.5f, 0.4f, false, false, H_Penon, {1.5f, 1.9f}},
      {0, 0.3f, 0.5f, false, true, H_RecoveryPatch, {0.3f}},
      {0, 0.3f, 0.5f, false, false, H_RecoveryPatch, {}},
      {0, 0.3f, 0.5f, false, true, H_Penon, {}},
  };
  for (const Cas& k : cas) {
    c->f_NbPenons = k.nb;
    c->f_DistPremierPenon = k.premier;
    c->f_espacementPenons = k.espacement;
    c->f_DistPremierPenonIsRatio = c->f_espacementPenonsIsRatio = k.ratios;
    c->f_TypeCouture = k.type;
    t_polygone_3d res;
    couture_ops::FillPolyPosPenons(*c, res, k.seulementPremier, &source);
    // Has to stop the test on a wrong count, because the loop below indexes the result by the
    // expected size.
    ASSERT_EQ(res.Count(), int32_t(k.attendu.size())) << k.premier;
    for (size_t i = 0; i < k.attendu.size(); ++i) EXPECT_NEAR(res.Items()[i][0], k.attendu[i], 1e-6);
  }
}

// ---- Local shapes

TEST(FormesLocales, MaximumCountAndModes) {
  SailZone z(testsupport::FlatSailDesign());
  t_liste_vect2 pts;
  for (int32_t i = 0; i < 12; ++i) pts.ajouter({0.01f * i, 0});
  // Starts at true so that the check after the projection proves the call really cleared it.
  bool out = true, surMoule = false;
  const t_vect3 O = z.zone->Point_PlanRef_To_Surface({0, 0}, out, surMoule, true, false, false, false);
  ASSERT_FALSE(out);
  const t_vect3 N = z.C().PlanRef_Normale(), U = z.C().PlanRef_U(), V = z.C().PlanRef_V();
  // A positive maximum cuts the list, 12 points becoming 5; one above the count changes nothing; 0
  // and -1 both mean no limit. The normals must follow the same cut.
  for (const auto& [max, attendu] : std::vector<std::pair<int32_t, int32_t>>{{100000, 12}, {5, 5}, {-1, 12}, {0, 12}}) {
    for (uint8_t mode : {uint8_t(0), uint8_t(1)}) {
      t_polygone_3d res, normales;
      ProjeterPolyLocal2dSurSurface(*z.zone, false, pts, res, &normales, mode, max, O, U, N, V, {0, 0}, {1, 0},
                                    {0, 1});
      EXPECT_EQ(res.Count(), attendu) << max << " " << int(mode);
      EXPECT_EQ(normales.Count(), attendu);
    }
  }
  t_vect3 d{}, n{}, s{};
  auto c = z.Couture(0.5f);
  // The direction {1, 2, 3} loses its part along the normal, here z, and the rest is normalised:
  // {1, 2, 0} divided by the square root of 5, about {0.447, 0.894, 0}.
  ASSERT_TRUE(couture_ops::CalculerRepereSurSurface(*c, O, {1, 2, 3}, 0, d, n, s));
  const double k = std::hypot(1.0, 2.0);
  EXPECT_NEAR(d[0], 1 / k, 1e-5);
  EXPECT_NEAR(d[1], 2 / k, 1e-5);
  EXPECT_NEAR(d[2], 0, 1e-5);
}

// ---- Wave

TEST(Vague, HalfWaveCountsAndCurveKinds) {
  testsupport::ScriptedDialogs dialogs;
  // Positions are ratios of the seam, so a period of 0.25 gives half-waves of 0.125 and 8 of them,
  // each adding 19 points after the first one: 153. With period 0.2 and offsets 0.1 and 0.25, 0.65
  // remains, which holds 6 whole half-waves of 0.1; the offsets add one point at each side, giving
  // 117.
  struct Cas {
    int32_t mode;
    float periode, debut, fin;
    int32_t nbPoints;
  };
  // A damaged period asks for millions of half-waves: 1000 at most are drawn, none for NaN.
  for (const Cas& k : {Cas{0, 0.25f, 0, 0, 1 + 8 * 19}, Cas{0, 0.2f, 0.1f, 0.25f, 1 + 1 + 6 * 19 + 1},
                       Cas{-1, 0.25f, 0, 0, 0}, Cas{0, 1e-30f, 0, 0, 1 + 1000 * 19},
                       Cas{0, std::nanf(""), 0, 0, 1}, Cas{0, -1e-30f, 0, 0, 1}}) {
    t_couture c(nullptr, {}, 0, cubik, DispoContraintesParDefaut(), true, false, false, 0);
    // The static_cast relies on the seam having been created with type cubik just above; with
    // another curve type it would be undefined behaviour.
    auto* cub = static_cast<t_courbe_cubik*>(c.f_courbe.get());
    c.f_WaveParams = std::make_unique<t_WaveParams>();
    c.f_WaveParams->f_waveMode = k.mode;
    c.f_WaveParams->f_wavePeriod = k.periode;
    c.f_WaveParams->f_waveStartOffset = k.debut;
    c.f_WaveParams->f_waveEndOffset = k.fin;
    couture_ops::AppliquerVague(c);
    // A count of 0 marks the case where the wave is off: no custom points are made and the
    // specific precision stays at 0. The jump to the next case avoids dereferencing the missing
    // list.
    if (k.nbPoints == 0) {
      EXPECT_EQ(cub->PtsControlCourbeCustomAjouteAdim(), nullptr);
      EXPECT_EQ(c.f_precision_polygone_specifique, 0);
      continue;
    }
    ASSERT_NE(cub->PtsControlCourbeCustomAjouteAdim(), nullptr);
    EXPECT_EQ(cub->PtsControlCourbeCustomAjouteAdim()->Count(), k.nbPoints) << k.periode;
    // The precision is raised to 500 as soon as the wave is on, even when the period yields no
    // half-wave and a single point remains.
    EXPECT_EQ(c.f_precision_polygone_specifique, 500);
  }
}

// ---- Thinning of geodesic seams

TEST(Simplification, StraightPolylineKeepsTheEighthsAndShortOnesKeepAll) {
  testsupport::ScriptedDialogs dialogs;
  t_couture_Geo g(nullptr, {}, 0, DispoContraintesParDefaut(), true, false, false, 0);
  // Replaces the polyline and its triangle list together, at equal length, since thinning removes
  // from both. Each scenario refills because the previous one has altered them; null triangles are
  // enough here.
  auto remplir = [&](int32_t n) {
    g.f_polygone3d = std::make_unique<t_polygone_3d>();
    g.f_refTrianglesSurface = std::make_unique<t_listeRefTrianglesSurface>(size_t(n), nullptr);
    for (int32_t i = 0; i < n; ++i) g.f_polygone3d->ajouter({float(i), 0, 0});
  };
  remplir(8);
  g.SimplifierPolygone3d(0.08726646f, -1, 0.0008f);
  EXPECT_EQ(g.f_polygone3d->Count(), 8);
  remplir(21);
  g.SimplifierPolygone3d(0.08726646f, -1, 0.0008f);
  std::vector<float> xs;
  for (const t_vect3& p : g.f_polygone3d->Items()) xs.push_back(p[0]);
  // Nothing bends, so just the points at the eighths survive. For 20 intervals an eighth is 2.5,
  // and the expected indices show halves going to the even neighbour: 2.5 to 2, 7.5 to 8, 12.5 to
  // 12, 17.5 to 18.
  EXPECT_EQ(xs, (std::vector<float>{0, 2, 5, 8, 10, 12, 15, 18, 20}));
  EXPECT_EQ(g.f_refTrianglesSurface->size(), xs.size());
  remplir(21);
  // The second argument limits the gap between kept points, and -1 above switched that off. At 20
  // / 50 = 0.4 the limit is below the spacing of 1, so no point may go.
  g.SimplifierPolygone3d(0.08726646f, 20.0f / 50, 0.0008f);
  for (int32_t i = 0; i + 1 < g.f_polygone3d->Count(); ++i)
    EXPECT_LE(g.f_polygone3d->get_element(i + 1)[0] - g.f_polygone3d->get_element(i)[0], 1.0f);
  remplir(5);
  // Puts point 2 at 0.000001 from point 1, under the 0.00001 threshold, so one of the pair
  // disappears together with its triangle entry.
  g.f_polygone3d->set_element(2, {1.000001f, 0, 0});
  g.SupprimerPointsTropProches(0.00001f);
  EXPECT_EQ(g.f_polygone3d->Count(), 4);
  EXPECT_EQ(g.f_refTrianglesSurface->size(), 4u);
}

// ---- Lists

TEST(ListeCouturesSurVoile, BottomToTopSortAndRebuild) {
  SailZone z(testsupport::FlatSailDesign());
  t_liste_coutures l;
  // The raw pointers serve to recognise the seams after sorting. Ownership passes to the list in
  // the loop below, so they must not be deleted here nor used once the list is gone.
  t_couture* haut = z.Couture(0.8f).release();
  t_couture* bas = z.Couture(0.2f).release();
  t_couture* milieu = z.Couture(0.5f).release();
  // Added as top, bottom, middle: neither sorted nor simply reversed, so leaving or flipping the
  // order would fail the test.
  for (t_couture* c : {haut, bas, milieu}) l.ajouter(std::unique_ptr<t_couture>(c));
  l.trierParHauteurMilieuCoutureDansVoileBottomToTop();
  EXPECT_EQ(l.get_element(0), bas);
  EXPECT_EQ(l.get_element(1), milieu);
  EXPECT_EQ(l.get_element(2), haut);
  const t_vect3 debut = milieu->f_pointDeb;
  // The outline has not changed, so rebuilding must bring the start back to the place noted just
  // before.
  l.reconstruireListeCoutures(z.zone->contour());
  EXPECT_NEAR(Dist(milieu->f_pointDeb, debut), 0, 1e-4);
  // The follow-ups of the rebuild measured the seam again on its new ends.
  ASSERT_GT(milieu->polygone3d().Count(), 0);
  EXPECT_NEAR(Dist(milieu->polygone3d().get_element(0), milieu->f_pointDeb), 0, 1e-3);
}

// ---- Rebuild on the outline

TEST(Reconstruction, EndsComeBackOntoTheOutlineAlongTheCurve) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  const t_vect3 debut = c->f_pointDeb, fin = c->f_pointFin;
  const int32_t i1 = c->f_ip1, i2 = c->f_ip2;
  // Ends pulled inside the zone along the chord come back where they were.
  const t_vect3 A = c->f_courbe->Point1(), B = c->f_courbe->Point2();
  // Each end moves inwards by a fifth of the chord's x extent while keeping its own y. That stays
  // on the chord because Couture lays it horizontally.
  const t_vect2 a{A[0] + 0.2f * (B[0] - A[0]), A[1]}, b{B[0] - 0.2f * (B[0] - A[0]), B[1]};
  // The side indices are passed unchanged, although the ends no longer touch those sides; the
  // rebuild has to find the crossings again.
  c->set_p1_p2(a, b, i1, i2);
  ASSERT_TRUE(c->reconstruireCouture(z.zone->contour()));
  EXPECT_NEAR(Dist(c->f_pointDeb, debut), 0, 1e-4);
  EXPECT_NEAR(Dist(c->f_pointFin, fin), 0, 1e-4);
  EXPECT_EQ(c->f_ip1, i1);
  EXPECT_EQ(c->f_ip2, i2);
  EXPECT_FALSE(c->f_PointDebAncreSurContourEtendu);
}

TEST(Reconstruction, ASlideEndIsThePerpendicularCrossingNearestItsOldEnd) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  // The type alone selects the perpendicular rule in the rebuild; the curve and its ends are those
  // of an ordinary seam.
  c->f_TypeCouture = H_Slide;
  const t_vect3 A = c->f_courbe->Point1(), B = c->f_courbe->Point2();
  // A slanted slide: the end moves to the perpendicular to the outline at the start.
  c->set_p1_p2({A[0], A[1]}, {B[0], B[1] + 0.3f}, c->f_ip1, c->f_ip2);
  ASSERT_TRUE(c->reconstruireCouture(z.zone->contour()));
  const t_vect3 p1 = c->f_courbe->Point1(), p2 = c->f_courbe->Point2();
  const t_polygone_2d& R = z.R();
  // Takes the side's second vertex without wrapping round, which holds as long as the start does
  // not sit on the closing side.
  const t_vect2 s0 = R.Items()[size_t(c->f_ip1)], s1 = R.Items()[size_t(c->f_ip1 + 1)];
  // Zero when the seam is perpendicular to the side that carries its start. Neither vector is
  // normalised, so the tolerance scales with their lengths.
  const double dot = (p2[0] - p1[0]) * (s1[0] - s0[0]) + (p2[1] - p1[1]) * (s1[1] - s0[1]);
  EXPECT_NEAR(dot, 0, 1e-3);
}

TEST(Reconstruction, AnOutlineOfFewerThanTwoPointsFails) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  // A null outline is answered with false instead of being dereferenced.
  EXPECT_FALSE(c->reconstruireCouture(nullptr));
}

// ---- Geodesic seams

TEST(CoutureGeodesique, FlatSailGivesTheChordAndHighPrecisionKeepsEveryPoint) {
  SailZone z(testsupport::FlatSailDesign());
  const t_res_idpoly res = z.Croisements(0.5f);
  t_couture_Geo g(z.zone, res, 0, DispoContraintesParDefaut(), false, /*hautePrecision=*/true, false, 0);
  const t_polygone_3d& P = g.polygone3d();
  ASSERT_GE(P.Count(), 2);
  EXPECT_EQ(int32_t(g.RefTrianglesSurface()->size()), P.Count());
  // The traced line must join the seam's own ends, as PDebut and PFin give them, and not stop
  // short of them.
  EXPECT_NEAR(Dist(P.premier(), couture_ops::PDebut(g)), 0, 1e-4);
  EXPECT_NEAR(Dist(P.dernier(), couture_ops::PFin(g)), 0, 1e-4);
  for (const t_vect3& X : P.Items()) EXPECT_NEAR(X[2], 0, 1e-4);
  auto copie = g.get_copie();
  // Copying through the base interface must keep the geodesic type, and the high precision flag
  // with it; a plain t_couture copy would give null here.
  auto* cg = dynamic_cast<t_couture_Geo*>(copie.get());
  ASSERT_NE(cg, nullptr);
  EXPECT_TRUE(cg->CoutureHautePrecision());

  // Laid relative to its geodesic, a straight seam on the flat sail is its plain polyline.
  auto plain = z.Couture(0.5f, parabolik);
  auto geo = z.Couture(0.5f, parabolik);
  // Set before the polyline is asked for, since the reference geodesic comes into being along with
  // that calculation, as the last check of this test confirms.
  geo->SetUseGeodesikAsReference(true);
  const t_polygone_3d &A = plain->polygone3d(), &B = geo->polygone3d();
  // The points are compared index by index, so differing counts have to end the test first.
  ASSERT_EQ(A.Count(), B.Count());
  for (int32_t i = 0; i < A.Count(); ++i) EXPECT_NEAR(Dist(A.get_element(i), B.get_element(i)), 0, 1e-4) << i;
  EXPECT_NE(geo->f_GeodesikReference, nullptr);
}

// ---- Surface lines of the fibre layout

TEST(GeodesiqueSurfaceReference, StraightLineOfTheWantedLengthOnTheFlatSail) {
  SailZone z(testsupport::FlatSailDesign());
  bool out = true;
  t_triangleSurface* T = nullptr;
  // Besides the surface point this fills T with the triangle that holds it. The line tracing below
  // needs both as its starting place.
  const t_vect3 O = z.zone->Point3d_To_Surface_WithLocalNormalVect(z.C().Barycentre_coins(), out, T);
  ASSERT_FALSE(out);
  const t_vect3 U = z.C().PlanRef_U();
  t_polygone_3d normales;
  auto G = zone_geodesique::TirerGeodesiqueSurfaceReference(*z.zone, O, T, U, 0.5f, z.C().polygone(), false, 0.05f,
                                                            &normales);
  ASSERT_NE(G, nullptr);
  ASSERT_GE(G->Count(), 2);
  EXPECT_NEAR(G->longueur_dev(), 0.5, 1e-5);
  // Developed length equal to chord length means the line is straight; together with the check
  // above it has the requested 0.5.
  EXPECT_NEAR(G->longueur_corde(), 0.5, 1e-5);
  EXPECT_EQ(normales.Count(), G->Count());
  // Trimmed: a line longer than the sail ends on the outline.
  auto L =
      zone_geodesique::TirerGeodesiqueSurfaceReference(*z.zone, O, T, U, 100.0f, z.C().polygone(), true, 0.5f, nullptr);
  ASSERT_NE(L, nullptr);
  EXPECT_LT(L->longueur_dev(), 100.0f);
}

// ---- Local shapes by surface lines and off the sail

TEST(FormesLocalesSurface, SurfaceLinesFromTheOriginAndPointsOffTheSail) {
  SailZone z(testsupport::FlatSailDesign());
  bool out = true, surMoule = false;
  const t_vect3 O = z.zone->Point_PlanRef_To_Surface({0, 0}, out, surMoule, true, false, false, false);
  ASSERT_FALSE(out);
  const t_vect3 N = z.C().PlanRef_Normale(), U = z.C().PlanRef_U(), V = z.C().PlanRef_V();
  t_liste_vect2 pts;
  for (const t_vect2 p : {t_vect2{0.1f, 0}, t_vect2{0, 0.1f}, t_vect2{0, 0}}) pts.ajouter(p);
  t_polygone_3d res;
  // In mode 2 a point is reached by a surface line from the origin, along its own direction and
  // for its own distance. The local {0, 0} has no direction and must give the origin itself.
  ProjeterPolyLocal2dSurSurface(*z.zone, false, pts, res, nullptr, 2, 0, O, U, N, V, {0, 0}, {1, 0}, {0, 1});
  ASSERT_EQ(res.Count(), 3);
  const std::vector<t_vect3> attendus = {
      {O[0] + 0.1f * U[0], O[1] + 0.1f * U[1], O[2] + 0.1f * U[2]},
      {O[0] + 0.1f * V[0], O[1] + 0.1f * V[1], O[2] + 0.1f * V[2]},
      O,
  };
  for (size_t i = 0; i < attendus.size(); ++i) EXPECT_NEAR(Dist(res.Items()[i], attendus[i]), 0, 1e-4) << i;

  // Mode 1: the point far off the sail is dropped, the next one still maps.
  t_liste_vect2 loin;
  for (const t_vect2 p : {t_vect2{0.1f, 0}, t_vect2{1000, 0}, t_vect2{0.2f, 0}}) loin.ajouter(p);
  t_polygone_3d res1;
  ProjeterPolyLocal2dSurSurface(*z.zone, false, loin, res1, nullptr, 1, 0, O, U, N, V, {0, 0}, {1, 0}, {0, 1});
  // A dropped point leaves no gap, so results no longer share indices with the source: result 1 is
  // source point 2. Callers cannot pair them by position.
  ASSERT_EQ(res1.Count(), 2);
  EXPECT_NEAR(Dist(res1.Items()[1], {O[0] + 0.2f * U[0], O[1] + 0.2f * U[1], O[2] + 0.2f * U[2]}), 0, 1e-4);

  // No surface along the plane normal: false and the outputs untouched.
  auto c = z.Couture(0.5f);
  t_vect3 d{9, 9, 9}, n = d, s = d;
  // Stays in the zone plane but 1000 away from the origin, so a line along the normal meets no
  // surface there.
  const t_vect3 horsVoile{O[0] + 1000 * U[0], O[1] + 1000 * U[1], O[2] + 1000 * U[2]};
  EXPECT_FALSE(couture_ops::CalculerRepereSurSurface(*c, horsVoile, U, 0, d, n, s));
  EXPECT_EQ(d, (t_vect3{9, 9, 9}));
  EXPECT_EQ(n, (t_vect3{9, 9, 9}));
}

// ---- Rebuild fallback

TEST(ReconstructionSecours, EndsThatMissTakeTheCrossingsOfTheChordLineElseStay) {
  SailZone z(testsupport::FlatSailDesign());
  auto c = z.Couture(0.5f);
  // Both ends miss: the chord direction through the outline's mean point.
  c->set_p1_p2({1000, 1000}, {1001, 1000}, 0, 1);
  ASSERT_TRUE(c->reconstruireCouture(z.zone->contour()));
  // The fallback line passes through the mean of the vertices and the chord given above is
  // horizontal, so both new ends must have the vertices' mean y.
  double ym = 0;
  for (const t_vect2& p : z.R().Items()) ym += p[1];
  ym /= z.R().Count();
  EXPECT_NEAR(c->f_courbe->Point1()[1], ym, 1e-4);
  EXPECT_NEAR(c->f_courbe->Point2()[1], ym, 1e-4);
  // The crossings are assigned in the chord's direction, so a seam running towards positive x
  // keeps its start on the left.
  EXPECT_LT(c->f_courbe->Point1()[0], c->f_courbe->Point2()[0]);
  EXPECT_FALSE(c->f_PointDebAncreSurContourEtendu);
  // A point seam off the zone meets the outline nowhere: it keeps its ends.
  c->set_p1_p2({1000, 1000}, {1000, 1000}, 0, 1);
  c->f_pointDeb = {1, 2, 3};
  // A chord of zero length gives the fallback no direction to follow. The failed rebuild must then
  // leave the curve, the side indices and the stored 3D start as they were.
  EXPECT_FALSE(c->reconstruireCouture(z.zone->contour()));
  EXPECT_EQ(c->f_courbe->Point1(), (t_vect3{1000, 1000, 0}));
  EXPECT_EQ(c->f_ip1, 0);
  EXPECT_EQ(c->f_ip2, 1);
  EXPECT_EQ(c->f_pointDeb, (t_vect3{1, 2, 3}));
}

}  // namespace couture_polylignes_test
