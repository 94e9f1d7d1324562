// Seam polylines against the sail's surfaces: caches dropped when the surfaces go, the
// search hint reset and carried, samples off the sail, Bézier anchors, and window frames
// without a surface below.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_geodesique.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace couture_surfaces_test {

using SailZone = zone_plate_fixture::ZonePlate;

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

TEST(SurfacesDeLaVoile, FreeingThemDropsEverySeamsPolylineAndTriangles) {
  SailZone z;
  auto c = z.Couture(0.5f);
  t_couture* vue = c.get();
  z.zone->ajouter_couture(std::move(c));
  // The sail owns the plan, as after loading.
  z.sail.voile->f_PlanDeCoupe = std::move(z.plan);
  ASSERT_GT(vue->polygone3d().Count(), 1);
  ASSERT_NE(vue->RefTrianglesSurface(), nullptr);
  z.sail.voile->LibererSurfacePanneaux();
  EXPECT_FALSE(vue->f_polygone3d_Ok);
  EXPECT_EQ(vue->RefTrianglesSurface(), nullptr);
}

TEST(SurfacesDeLaVoile, AZoneWithoutPlansInTheSailIsLeftAlone) {
  SailZone z;
  auto c = z.Couture(0.5f);
  c->polygone3d();
  z.sail.voile->f_PlanDeCoupe.reset();
  EXPECT_NO_THROW(InvaliderCouturesSurfacesVoile(*z.sail.voile));
  EXPECT_TRUE(c->f_polygone3d_Ok);
}

TEST(Echantillonnage, TheHintIsResetThenCarriedFromTheMiddleOutwards) {
  SailZone z;
  t_surface_trimora* S = z.zone->SurfaceDeLaZone();
  ASSERT_NE(S, nullptr);
  // A hint left near the head by another seam.
  auto haut = z.Couture(0.95f);
  haut->polygone3d();
  ASSERT_NE(S->f_currentTriangleSurface, nullptr);
  auto c = z.Couture(0.05f);
  const t_debug_surface_variable avant = S->f_debug;
  const t_polygone_3d& P = c->polygone3d();
  const t_debug_surface_variable& apres = S->f_debug;
  ASSERT_EQ(P.Count(), 50);
  EXPECT_EQ(apres.nbIntersectionAppele - avant.nbIntersectionAppele, 50);
  // Only the first search, without a hint, runs the exhaustive pass; the others walk a
  // few triangles from their neighbour's.
  EXPECT_GT(apres.nbPatchParcoursus - avant.nbPatchParcoursus, 0);
  EXPECT_LT(apres.nbIterationTriangle - avant.nbIterationTriangle, 50 * 4);
  EXPECT_NE(S->f_currentTriangleSurface, nullptr);
}

TEST(Echantillonnage, AnAnchorFarOffTheSailKeepsBothListsOfEqualLength) {
  SailZone z;
  auto c = std::make_unique<t_couture>(z.zone, z.Croisements(0.5f), 0.0f, bezier, DispoContraintesParDefaut(), false,
                                       false, false, 50);
  ASSERT_NE(c->f_courbe, nullptr);
  c->f_courbe->diviser(0.5f);
  // The middle anchor far outside the sail: the samples around it leave the surface.
  const t_vect2 m = c->f_courbe->get_point_controle(10);
  c->f_courbe->set_point_controle(10, {m[0], m[1] + 100});
  c->invaliderCouture();
  const t_polygone_3d& P = c->polygone3d();
  ASSERT_NE(c->RefTrianglesSurface(), nullptr);
  EXPECT_EQ(size_t(P.Count()), c->RefTrianglesSurface()->size());
}

TEST(Echantillonnage, WithoutASurfaceEverySampleIsMissingFromBothLists) {
  SailZone z;
  auto c = z.Couture(0.5f);
  z.sail.voile->f_SurfaceMoule.reset();
  ASSERT_EQ(z.zone->SurfaceDeLaZone(), nullptr);
  const t_polygone_3d& P = c->polygone3d();
  ASSERT_NE(c->RefTrianglesSurface(), nullptr);
  EXPECT_EQ(P.Count(), 0);
  EXPECT_EQ(c->RefTrianglesSurface()->size(), 0u);
}

TEST(Echantillonnage, ABezierSeamPassesThroughItsInteriorAnchors) {
  SailZone z;
  auto c = std::make_unique<t_couture>(z.zone, z.Croisements(0.5f), 0.0f, bezier, DispoContraintesParDefaut(), false,
                                       false, false, 120);
  ASSERT_NE(c->f_courbe, nullptr);
  c->f_courbe->diviser(0.37f);
  c->f_courbe->diviser(0.71f);
  const int32_t m = c->f_courbe->GetNbPointsControle();
  ASSERT_GE(m, 4);
  c->invaliderCouture();
  const t_polygone_3d& P = c->polygone3d();
  ASSERT_EQ(P.Count(), 120);
  t_contour_zone& C = *z.zone->contour();
  for (int32_t j = 1; j <= m - 2; ++j) {
    const t_vect3 A = C.Coord3D_PointProjete(c->f_courbe->get_point_controle(10 * j));
    double dmin = 1e9;
    for (const t_vect3& p : P.Items()) dmin = std::min(dmin, Dist(p, A));
    // 1e-5 m: float coordinates of a 5 m sail.
    EXPECT_LT(dmin, 1e-5) << j;
  }
  // The ends are the curve's own.
  EXPECT_LT(Dist(P.get_element(0), C.Coord3D_PointProjete(c->f_courbe->get_point_controle(kIdPointDebut))), 1e-4);
}

TEST(Fenetre, WithoutASurfaceBelowTheFlatFrameStaysAndTheMethodIsZero) {
  SailZone z;
  auto c = z.Couture(0.5f);
  c->polygone3d();
  // The polyline moved off the sail: the surface frame cannot be found.
  c->f_polygone3d->EditValues([](std::vector<t_vect3>& points) {
    for (t_vect3& p : points) p[0] += 100;
  });
  c->f_PositionFenetre = 0.5f;
  c->f_DistPremierPenonIsRatio = true;
  c->f_projectionMethodDXFLogo = 1;
  t_vect3 p3{}, d3{}, n3{}, s3{};
  t_vect2 p2{}, d2{}, s2{};
  uint8_t m = 7;
  ASSERT_TRUE(couture_ops::GetPositionEtOrientationFenetre(*c, p3, d3, n3, s3, p2, d2, s2, m));
  EXPECT_EQ(m, 0);
  // The flat frame: the direction along the seam, the normal square to it and to z x d.
  EXPECT_NEAR(d3[0] * n3[0] + d3[1] * n3[1] + d3[2] * n3[2], 0, 1e-6);
  EXPECT_NEAR(std::fabs(n3[2]), 1, 1e-5);
}

TEST(ModeMaillagePanneau, PointsMoveOntoAPanelMeshRaisedByOneCentimetre) {
  SailZone z;
  z.sail.voile->f_PlanDeCoupe = std::move(z.plan);
  auto c = z.Couture(0.5f);
  const t_polygone_3d surSurface = c->polygone3d();
  c->SetmodeProjectionSurMaillagePanneau(true);
  // Without the sail's panel mesh nothing moves.
  ASSERT_EQ(c->polygone3d().Count(), surSurface.Count());
  for (int32_t i = 0; i < surSurface.Count(); ++i) EXPECT_EQ(c->polygone3d().get_element(i), surSurface.get_element(i));
  // A flat mesh over the whole sail, 0.01 above it.
  auto M = std::make_unique<t_elt3d_complexe>();
  auto f = std::make_unique<t_3dFilaire>();
  f->Allouer_Noeud({-50, -50, 0.01f});
  f->Allouer_Noeud({50, -50, 0.01f});
  f->Allouer_Noeud({50, 50, 0.01f});
  f->Allouer_Noeud({-50, 50, 0.01f});
  f->faireFacette(0, 1, 2, CoulRGB(0, 0, 0), false, false);
  f->faireFacette(0, 2, 3, CoulRGB(0, 0, 0), false, false);
  M->ajouter_element(std::move(f));
  z.sail.voile->f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau = std::move(M);
  c->invaliderCouture();
  const t_polygone_3d& P = c->polygone3d();
  ASSERT_EQ(P.Count(), surSurface.Count());
  // Tolerance 1e-5 m.
  for (int32_t i = 0; i < P.Count(); ++i) {
    EXPECT_NEAR(P.get_element(i)[2], surSurface.get_element(i)[2] + 0.01f, 1e-5) << i;
    EXPECT_NEAR(P.get_element(i)[0], surSurface.get_element(i)[0], 1e-5) << i;
  }
}

TEST(GeodesiqueSurfaceReference, AnUntrimmedLineStoppingAtTheSailsEdgeIsStretchedToItsLength) {
  SailZone z;
  bool out = true;
  t_triangleSurface* T = nullptr;
  t_contour_zone& C = *z.zone->contour();
  const t_vect3 O = z.zone->Point3d_To_Surface_WithLocalNormalVect(C.Barycentre_coins(), out, T);
  ASSERT_FALSE(out);
  auto G = zone_geodesique::TirerGeodesiqueSurfaceReference(*z.zone, O, T, C.PlanRef_U(), 100.0f, C.polygone(), false,
                                                            0.05f, nullptr);
  ASSERT_NE(G, nullptr);
  ASSERT_GE(G->Count(), 2);
  // Relative 1e-6 in float: 1e-4 m on 100 m; the stretch continues the last segment.
  EXPECT_NEAR(G->longueur_dev(), 100.0, 1e-4);
  EXPECT_NEAR(G->longueur_corde(), 100.0, 1e-3);
}

// ---- Wave on a Bézier seam

TEST(Vague, ABezierSeamWithAnEdgeCodeTakesTheWaveOverItsDepth) {
  for (int8_t code : {int8_t(-1), int8_t(0)}) {
    SailZone z;
    auto c = std::make_unique<t_couture>(z.zone, z.Croisements(0.5f), 0.0f, bezier, DispoContraintesParDefaut(),
                                         false, false, false, 0);
    auto* bez = dynamic_cast<t_courbe_bezier*>(c->f_courbe.get());
    ASSERT_NE(bez, nullptr);
    const int32_t avant = bez->GetNbPointsControle();
    c->f_AdaptToSailEdge = code;
    c->f_WaveParams = std::make_unique<t_WaveParams>();
    c->f_WaveParams->f_waveMode = 0;
    c->f_WaveParams->f_wavePeriod = 0.5f;
    c->f_WaveParams->f_waveAmp = 0.05f;
    couture_ops::AppliquerVague(*c);
    if (code < 0) {
      EXPECT_EQ(bez->GetNbPointsControle(), avant);
      continue;
    }
    // Re-initialised through the wave points: the crest of the first half wave (x 0.125)
    // lies the amplitude off the straight chord (tolerance 5e-3 chord lengths).
    EXPECT_GT(bez->GetNbPointsControle(), avant);
    EXPECT_NEAR(std::fabs(bez->Creux_a(0.125f)), 0.05f, 5e-3);
  }
}

}  // namespace couture_surfaces_test
