// Seam ends rebuilt on drawn and extended outlines, the end repairs and clipping of
// geodesic seams, and kinks of the reference-surface lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_geodesique.h"
#include "zone_plate_fixture.h"

namespace couture_surfaces_rest_test {

using zone_plate_fixture::ZonePlate;

// The zone's projected outline replaced by a drawn one; only the planar ends and their
// segment indices are read afterwards.
void RemplacerContour(ZonePlate& z, const std::vector<t_vect2>& pts) {
  t_polygone_2d& R = *z.zone->contour()->Get_polygone_projete();
  R.vider();
  for (const t_vect2& p : pts) R.ajouter(p);
}

t_vect2 Debut(const t_couture& c) { return {c.f_courbe->Point1()[0], c.f_courbe->Point1()[1]}; }
t_vect2 Fin(const t_couture& c) { return {c.f_courbe->Point2()[0], c.f_courbe->Point2()[1]}; }

struct CasContour {
  const char* nom;
  std::vector<t_vect2> contour;
  bool fibre;
  t_vect2 p1, p2;
  t_vect2 attendu1, attendu2;
  int32_t i1, i2;
};

// The unit square with a vertex in the middle of its foot, and the unit square with a
// notch from the head between x = 0.2 and 0.3 down to y = 0.4.
const std::vector<t_vect2> kCarrePied{{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
const std::vector<t_vect2> kCarreEntaille{{0, 0}, {1, 0}, {1, 1}, {0.3f, 1}, {0.3f, 0.4f},
                                          {0.2f, 0.4f}, {0.2f, 1}, {0, 1}, {0, 0}};

TEST(ReconstructionContourDessine, EndsOnAFootVertexAndAcrossANotch) {
  const CasContour cas[] = {
      // The start leaves the foot's middle vertex along the foot (0.002 rad): it keeps the
      // vertex and the segment after it.
      {"vertex along an edge", kCarrePied, false, {0.5f, 0}, {1, 0.001f}, {0.5f, 0}, {1, 0.001f}, 1, 2},
      {"vertex along an edge, fibre", kCarrePied, true, {0.5f, 0}, {1, 0.001f}, {0.5f, 0}, {1, 0.001f}, 1, 2},
      // A fibre seam may cross the notch when the outermost crossing lies within half its
      // chord (0.32 < 0.34)...
      {"fibre, outermost within half the chord", kCarreEntaille, true, {0.32f, 0.5f}, {1, 0.5f}, {0, 0.5f},
       {1, 0.5f}, 7, 1},
      // ...and is anchored at the nearest crossing when it lies farther (0.35 > 0.3).
      {"fibre, outermost beyond half the chord", kCarreEntaille, true, {0.35f, 0.5f}, {0.95f, 0.5f},
       {0.3f, 0.5f}, {1, 0.5f}, 3, 1},
      {"not a fibre: nearest crossing", kCarreEntaille, false, {0.32f, 0.5f}, {1, 0.5f}, {0.3f, 0.5f},
       {1, 0.5f}, 3, 1},
  };
  for (const CasContour& k : cas) {
    ZonePlate z;
    auto c = z.Couture(0.5f);
    RemplacerContour(z, k.contour);
    c->f_AllowFibreOutsideOutline = k.fibre;
    c->set_p1_p2(k.p1, k.p2, 0, 0);
    c->reconstruireCouture(z.zone->contour());
    EXPECT_NEAR(Debut(*c)[0], k.attendu1[0], 1e-5) << k.nom;
    EXPECT_NEAR(Debut(*c)[1], k.attendu1[1], 1e-5) << k.nom;
    EXPECT_NEAR(Fin(*c)[0], k.attendu2[0], 1e-5) << k.nom;
    EXPECT_NEAR(Fin(*c)[1], k.attendu2[1], 1e-5) << k.nom;
    EXPECT_EQ(c->f_ip1, k.i1) << k.nom;
    EXPECT_EQ(c->f_ip2, k.i2) << k.nom;
    EXPECT_FALSE(c->f_PointDebAncreSurContourEtendu) << k.nom;
    EXPECT_FALSE(c->f_PointFinAncreSurContourEtendu) << k.nom;
  }
}

// An outline open along a straight line: the seam lies along it, meets it nowhere, and
// both ends snap to the vertices they sit on; the one on the last point takes the last
// segment.
TEST(ReconstructionContourDessine, AnEndOnTheLastOutlinePointTakesTheLastSegment) {
  ZonePlate z;
  auto c = z.Couture(0.5f);
  RemplacerContour(z, {{0, 0}, {0.5f, 0}, {1, 0}});
  c->set_p1_p2({0, 0}, {1, 0}, 5, 5);
  c->reconstruireCouture(z.zone->contour());
  EXPECT_EQ(Debut(*c)[0], 0);
  EXPECT_EQ(Fin(*c)[0], 1);
  EXPECT_EQ(c->f_ip1, 0);
  EXPECT_EQ(c->f_ip2, 1);
}

// An end whose nearest crossing is the new start (within a ten-thousandth of the chord)
// takes the other crossing.
TEST(ReconstructionSurZone, AnEndWhoseCrossingIsTheNewStartTakesTheOtherCrossing) {
  ZonePlate z;
  const t_res_idpoly res = z.Croisements(0.5f);
  ASSERT_TRUE(res.inter_Ok);
  auto c = z.Couture(0.5f);
  const t_vect2 L = res.point[0], D = res.point[1];
  const t_vect2 p2{L[0] + 0.3f * (D[0] - L[0]), L[1] + 0.3f * (D[1] - L[1])};
  c->set_p1_p2(L, p2, res.indice[0], -1);
  ASSERT_TRUE(c->reconstruireCouture(z.zone->contour()));
  EXPECT_NEAR(Debut(*c)[0], L[0], 1e-5);
  EXPECT_NEAR(Fin(*c)[0], D[0], 1e-5);
  EXPECT_NEAR(Fin(*c)[1], D[1], 1e-5);
  EXPECT_EQ(c->f_ip1, res.indice[0]);
  EXPECT_EQ(c->f_ip2, res.indice[1]);
  for (bool fibre : {false, true}) {
    auto f = z.Couture(0.5f);
    f->f_AllowFibreOutsideOutline = fibre;
    f->set_p1_p2(L, p2, res.indice[0], -1);
    ASSERT_TRUE(f->reconstruireCouture(z.zone->contour()));
    EXPECT_NEAR(Fin(*f)[0], D[0], 1e-5) << fibre;
  }
}

// Above the head the seam's line meets only the extensions of the luff (from the head's
// luff corner, index 59) and of the leech (from the head's leech corner, index 90).
TEST(ReconstructionSurZone, ExtendedAnchoringTakesTheEdgeExtensionsAndSetsTheFlags) {
  ZonePlate z;
  const t_polygone_2d& R0 = z.R();
  ASSERT_EQ(R0.Count(), 121);
  const t_vect2 tete = R0.Items()[90], voisin = R0.Items()[91], guindant = R0.Items()[60];
  const float y = tete[1] + 0.6f;
  const float xChute = tete[0] + (tete[0] - voisin[0]) * (y - tete[1]) / (tete[1] - voisin[1]);
  ASSERT_LT(guindant[0], xChute);
  {
    auto c = z.Couture(0.5f);
    c->f_AncragePossibleSurContourEtendu = true;
    c->set_p1_p2({guindant[0] + 0.03f, y}, {xChute - 0.03f, y}, 0, 0);
    ASSERT_TRUE(c->reconstruireCouture(z.zone->contour()));
    EXPECT_NEAR(Debut(*c)[0], guindant[0], 1e-5);
    EXPECT_NEAR(Debut(*c)[1], y, 1e-5);
    EXPECT_NEAR(Fin(*c)[0], xChute, 1e-4);
    EXPECT_NEAR(Fin(*c)[1], y, 1e-5);
    EXPECT_EQ(c->f_ip1, 59);
    EXPECT_EQ(c->f_ip2, 90);
    EXPECT_TRUE(c->f_PointDebAncreSurContourEtendu);
    EXPECT_TRUE(c->f_PointFinAncreSurContourEtendu);
    // Laid again without the extensions: both ends miss and take the chord line through
    // the outline's mean point, the flags cleared.
    c->f_AncragePossibleSurContourEtendu = false;
    c->set_p1_p2({guindant[0] + 0.03f, y}, {xChute - 0.03f, y}, 0, 0);
    ASSERT_TRUE(c->reconstruireCouture(z.zone->contour()));
    EXPECT_LT(Debut(*c)[1], tete[1]);
    EXPECT_FALSE(c->f_PointDebAncreSurContourEtendu);
    EXPECT_FALSE(c->f_PointFinAncreSurContourEtendu);
  }
  // A fibre seam whose start meets only the luff's extension, farther than half its chord:
  // no crossing remains for the start, so both ends take the chord line through the mean
  // point, never an unset start.
  {
    auto c = z.Couture(0.5f);
    c->f_AncragePossibleSurContourEtendu = true;
    ASSERT_TRUE(c->f_AllowFibreOutsideOutline);
    c->set_p1_p2({guindant[0] + 0.13f, y}, {xChute - 0.01f, y}, 0, 0);
    EXPECT_TRUE(c->reconstruireCouture(z.zone->contour()));
    EXPECT_GE(c->f_ip1, 0);
    EXPECT_GE(c->f_ip2, 0);
    EXPECT_LT(Debut(*c)[1], tete[1]);
    EXPECT_NEAR(Debut(*c)[1], Fin(*c)[1], 1e-5);
    EXPECT_FALSE(c->f_PointDebAncreSurContourEtendu);
    EXPECT_FALSE(c->f_PointFinAncreSurContourEtendu);
  }
}

// ---- Geodesic seams

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

std::vector<t_vect3> Points(const t_polygone_3d& P) { return P.Items(); }

// The stored end moved 0.01 from where the geodesic stops, in the sail's plane, at an
// angle a to the geodesic's last step. On the surface the geodesic runs to the stored end
// itself; in a split zone it joins the curve's ends and stops short of it.
TEST(CoutureGeodesique, TheStoredEndIsAppendedWhenTheGeodesicStopsShortInItsDirection) {
  ZonePlate z;
  z.zone->SetZoneRefendue(true);
  const t_res_idpoly res = z.Croisements(0.5f);
  t_couture_Geo g(z.zone, res, 0, DispoContraintesParDefaut(), false, /*hautePrecision=*/true, false, 0);
  const std::vector<t_vect3> P0 = Points(g.polygone3d());
  const int32_t n0 = int32_t(P0.size());
  ASSERT_GE(n0, 3);
  const t_vect3 X0 = P0.back(), Y0 = P0[size_t(n0 - 2)];
  const double lu = Dist(X0, Y0);
  ASSERT_GT(lu, 0);
  const double ux = (X0[0] - Y0[0]) / lu, uy = (X0[1] - Y0[1]) / lu;
  struct Cas {
    double angle;
    int32_t nbPoints;
    bool dernierE;       // else X0
    bool avantDernierX0; // else Y0
  };
    const Cas cas[] = {
      {0.0, n0 + 1, true, true},    // same direction: appended
      {0.78, n0 + 1, true, true},   // just under 0.78539: appended
      {0.80, n0, true, false},      // over: the last point is dropped first
      {1.3, n0, true, false},
      {3.14159, n0, true, false},   // behind on the sail: the end check moves the last point onto it
  };
  for (const Cas& k : cas) {
    const double dx = std::cos(k.angle) * ux + std::sin(k.angle) * uy;
    const double dy = -std::sin(k.angle) * ux + std::cos(k.angle) * uy;
    const t_vect3 E{float(X0[0] + 0.01 * dx), float(X0[1] + 0.01 * dy), X0[2]};
    g.f_pointFin = E;
    g.SetCoutureHautePrecision(true);
    const std::vector<t_vect3> P = Points(g.polygone3d());
    ASSERT_EQ(int32_t(P.size()), k.nbPoints) << k.angle;
    ASSERT_EQ(g.RefTrianglesSurface()->size(), P.size()) << k.angle;
    EXPECT_NEAR(Dist(P.back(), k.dernierE ? E : X0), 0, 1e-5) << k.angle;
    EXPECT_NEAR(Dist(P[P.size() - 2], k.avantDernierX0 ? X0 : Y0), 0, 1e-5) << k.angle;
    EXPECT_NEAR(Dist(P.front(), P0.front()), 0, 1e-6) << k.angle;
  }
}

// On a fibre plan a geodesic seam keeps its computed points, only those closer than
// 0.00001 dropped; elsewhere it is thinned.
TEST(CoutureGeodesique, AFibrePlanSeamKeepsItsPointsAndElsewhereItIsThinned) {
  ZonePlate fibres(3), coupe(0);
  ASSERT_EQ(zone_delimitation::Get_Type_Plan(*fibres.zone), 3);
  t_couture_Geo f(fibres.zone, fibres.Croisements(0.5f), 0, DispoContraintesParDefaut(), false, false, false, 0);
  t_couture_Geo c(coupe.zone, coupe.Croisements(0.5f), 0, DispoContraintesParDefaut(), false, false, false, 0);
  const std::vector<t_vect3> Pf = Points(f.polygone3d()), Pc = Points(c.polygone3d());
  ASSERT_GE(Pf.size(), 2u);
  for (size_t i = 1; i < Pf.size(); ++i) EXPECT_GE(Dist(Pf[i], Pf[i - 1]), 0.00001 * 0.999) << i;
  EXPECT_GT(Pf.size(), 9u);
  EXPECT_LE(Pc.size(), 9u);
  EXPECT_GE(Pc.size(), 2u);
  EXPECT_NEAR(Dist(Pf.front(), Pc.front()), 0, 1e-4);
  EXPECT_NEAR(Dist(Pf.back(), Pc.back()), 0, 1e-4);
}

// A geodesic seam across a sub-zone whose outline is then drawn with a notch over the
// seam's middle: the points in the notch come back onto the outline or are dropped. On
// the root zone the same outline clips nothing.
TEST(CoutureGeodesique, ASubZoneSeamIsClippedToItsOutlineARootZoneSeamIsNot) {
  for (bool sousZone : {false, true}) {
    ZonePlate z;
    t_arbre_zones* zone = z.zone;
    if (sousZone) {
      zone_reconstruction::Couper_Zone(*z.zone, z.Couture(0.5f), 0, true);
      zone = z.zone->branche_a();
      ASSERT_NE(zone, nullptr);
    }
    t_contour_zone& C = *zone->contour();
    const t_polygone_2d& R0 = *C.Get_polygone_projete();
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R0.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R0.Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R0, {xm, (ymin + ymax) / 2}, {1, 0}, res);
    ASSERT_TRUE(res.inter_Ok);
    t_couture_Geo g(zone, res, 0, DispoContraintesParDefaut(), false, /*hautePrecision=*/true, false, 0);
    const std::vector<t_vect3> P0 = Points(g.polygone3d());
    ASSERT_GE(P0.size(), 10u) << sousZone;

    const t_vect2 a = res.point[0], b = res.point[1];
    const float y0 = a[1], xc = (a[0] + b[0]) / 2, w = 0.1f * (b[0] - a[0]);
    t_polygone_2d& R = *C.Get_polygone_projete();
    R.vider();
    for (const t_vect2 p : {t_vect2{a[0] - 1, y0 - 1}, t_vect2{b[0] + 1, y0 - 1}, t_vect2{b[0] + 1, y0 + 1},
                            t_vect2{xc + w, y0 + 1}, t_vect2{xc + w, y0 - 0.05f}, t_vect2{xc - w, y0 - 0.05f},
                            t_vect2{xc - w, y0 + 1}, t_vect2{a[0] - 1, y0 + 1}, t_vect2{a[0] - 1, y0 - 1}})
      R.ajouter(p);
    g.SetCoutureHautePrecision(true);
    const std::vector<t_vect3> P = Points(g.polygone3d());
    ASSERT_EQ(g.RefTrianglesSurface()->size(), P.size());
    if (!sousZone) {
      ASSERT_EQ(P.size(), P0.size());
      for (size_t i = 0; i < P.size(); ++i) EXPECT_EQ(P[i], P0[i]) << i;
      continue;
    }
    EXPECT_LE(P.size(), P0.size());
    int32_t dansEntaille = 0;
    for (size_t i = 1; i + 1 < P.size(); ++i) {
      const t_vect2 p = C.Projeter_Point3d_Sur_PlanRef(P[i]);
      EXPECT_TRUE(R.est_interieur_eps(p, 1e-4f)) << i << ": " << p[0] << " " << p[1];
      if (std::fabs(p[0] - xc) < w) {
        ++dansEntaille;
        EXPECT_NEAR(p[1], y0 - 0.05f, 1e-4) << i;
      }
    }
    EXPECT_GT(dansEntaille, 0);
    EXPECT_NEAR(Dist(P.front(), P0.front()), 0, 1e-6);
    EXPECT_NEAR(Dist(P.back(), P0.back()), 0, 1e-6);
  }
}

// ---- Surface lines of the fibre layout

// A line trimmed onto a far outline point Q, 1 m from the sail's edge at an angle to the
// line: a turn of 100° keeps Q, a turn of 140° (over 120°) ends the line before it.
TEST(GeodesiqueSurfaceReference, ATurnOfMoreThan120DegreesEndsTheLine) {
  ZonePlate z;
  t_contour_zone& C = *z.zone->contour();
  bool out = true;
  t_triangleSurface* T = nullptr;
  const t_vect3 O = z.zone->Point3d_To_Surface_WithLocalNormalVect(C.Barycentre_coins(), out, T);
  ASSERT_FALSE(out);
  const t_vect3 U = C.PlanRef_U(), V = C.PlanRef_V();
  auto bord =
      zone_geodesique::TirerGeodesiqueSurfaceReference(*z.zone, O, T, U, 100.0f, C.polygone(), true, 0.5f, nullptr);
  ASSERT_NE(bord, nullptr);
  ASSERT_GE(bord->Count(), 3);
  const t_vect3 E = bord->dernier();
  auto le_long = [&](const t_vect3& X, const t_vect3& D) {
    return double(X[0] - O[0]) * D[0] + double(X[1] - O[1]) * D[1] + double(X[2] - O[2]) * D[2];
  };
  for (double degres : {100.0, 140.0}) {
    const double a = degres * 3.14159265358979 / 180;
    t_vect3 Q;
    for (int k = 0; k < 3; ++k) Q[k] = float(E[k] + std::cos(a) * U[k] + std::sin(a) * V[k]);
    t_polygone_3d contour;
    contour.ajouter(Q);
    contour.ajouter({Q[0] + 1e-5f * V[0], Q[1] + 1e-5f * V[1], Q[2] + 1e-5f * V[2]});
    auto G = zone_geodesique::TirerGeodesiqueSurfaceReference(*z.zone, O, T, U, 100.0f, &contour, true, 5.0f, nullptr);
    ASSERT_NE(G, nullptr) << degres;
    ASSERT_GE(G->Count(), 2) << degres;
    EXPECT_NEAR(Dist(G->premier(), O), 0, 1e-6) << degres;
    if (degres < 120) {
      EXPECT_NEAR(Dist(G->dernier(), Q), 0, 1e-4) << degres;
    } else {
      for (const t_vect3& X : G->Items()) {
        EXPECT_NEAR(le_long(X, V), 0, 1e-4) << degres;
        EXPECT_LE(le_long(X, U), le_long(E, U) + 1e-4) << degres;
      }
    }
  }
}

}  // namespace couture_surfaces_rest_test
