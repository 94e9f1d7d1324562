// A zone's mappings onto the sail surface and its two-point geodesics, on sails whose
// mould is a test surface with a known answer: the flat sail and a quarter cylinder.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/zu_triangle3d.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace zones_surface_test {

using testsupport::OptionsSurfaceTest;

// One count serves both directions: n sets nS and nT, patchs sets both patch numbers. The flat
// tests keep 11 and 3, while the cylinder tests pass 13 and 4.
OptionsSurfaceTest Grille(int32_t n = 11, int32_t patchs = 3) {
  OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = patchs;
  o.nS = o.nT = n;
  return o;
}

// A sail with its test mould and the root zone of its cutting plan.
struct SailZone {
  // Declared before plan, so it is destroyed after it: the cutting plan is built on a raw pointer
  // to this sail's voile.
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  // Borrowed from plan, which owns the zone tree; valid only as long as plan is.
  t_arbre_zones* zone = nullptr;
  SailZone(const testsupport::SailDesign& design, testsupport::FonctionSurface f = {},
           OptionsSurfaceTest o = Grille())
      : sail(design, std::move(f), o) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
  }
  t_contour_zone& C() { return *zone->contour(); }
};

constexpr float kRayon = 3, kHauteur = 8;

// Keeps the flat design and moves only the four corners, onto the cylinder of radius 3 and height
// 8: two at angle 0, (3,0,0) and (3,0,8), and two at a quarter turn, (0,3,0) and (0,3,8).
testsupport::SailDesign CylindreDesign() {
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  d.triangle = {{kRayon, 0, 0}, {kRayon, 0, kHauteur}, {0, kRayon, 0}, {0, kRayon, kHauteur}};
  return d;
}

// The point of the quarter cylinder at angle a from +X, height z.
t_vect3 Cyl(double a, double z) { return {float(kRayon * std::cos(a)), float(kRayon * std::sin(a)), float(z)}; }

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// The starting values 123 and "avant" are markers: a test can tell whether the call wrote the
// method number and debug text or left them alone.
struct Geodesique {
  std::unique_ptr<t_polygone_3d> poly;
  std::vector<t_triangleSurface*> tris;
  int32_t methode = 123;
  std::string debug = "avant";
};

// Runs the mould's search between two 3D points with every option fixed except the precision and
// the forced average, so the tests differ only in their ends and those two settings.
Geodesique M1(SailZone& z, const t_vect3& D, const t_vect3& A, float precision, bool moyenne = false) {
  Geodesique g;
  g.poly = z.sail.moule->geodesic_M1(D, A, *z.zone, g.tris, precision, 40, g.methode, g.debug, false, -1, false,
                                     false, moyenne);
  return g;
}

// ---- Mappings

TEST(ZoneMapping, FlatSailMapsAPlanePointOntoZeroWithTheTriangleNormal) {
  SailZone z(testsupport::FlatSailDesign());
  for (const t_vect2 p : {t_vect2{0, 0}, t_vect2{0.7f, -2.1f}, t_vect2{-1.2f, 3.3f}}) {
    // out starts at true, so the assertion below passes only if the call itself cleared it.
    bool out = true, surMoule = false;
    t_triangleSurface *T = nullptr, *indice = nullptr;
    t_vect3 N;
    const t_vect3 X = z.zone->Point_PlanRef_To_Surface(p, out, T, surMoule, N, true, false, false, {}, false, false,
                                                       false, indice);
    ASSERT_FALSE(out);
    ASSERT_NE(T, nullptr);
    // The flat sail lies in z = 0, so the zone's own 3D position of the plane point is already the
    // expected surface point.
    const t_vect3 P = z.C().Coord3D_PointProjete(p);
    EXPECT_NEAR(X[0], P[0], 1e-5);
    EXPECT_NEAR(X[1], P[1], 1e-5);
    EXPECT_NEAR(X[2], 0, 1e-5);
    // Exact equality: the normal handed back is the one stored in the triangle found. Its sign
    // depends on the triangle's turning, hence the absolute value on the next line.
    EXPECT_EQ(N, T->normal);
    EXPECT_NEAR(std::fabs(N[2]), 1, 1e-6);
    // The shorter overload returns neither triangle nor normal, but must land on the same point.
    bool out1 = true, sm1 = false;
    const t_vect3 X1 = z.zone->Point_PlanRef_To_Surface(p, out1, sm1, true, false, false, false);
    EXPECT_FALSE(out1);
    EXPECT_NEAR(Dist(X1, X), 0, 1e-5);
  }
}

TEST(ZoneMapping, InsideASplitZoneEveryMappingIsThePlanePoint) {
  SailZone z(testsupport::FlatSailDesign());
  const t_vect2 p{0.4f, 1.5f};
  const t_vect3 P = z.C().Coord3D_PointProjete(p), Nplan = z.C().PlanRef_Normale();
  // Here the flag for a split parent is raised, not the zone's own f_ZoneRefendue, which the
  // geodesic tests use. The normal must then be the plane's and no triangle may be given.
  z.zone->f_ParentZoneRefendue = true;
  bool out = true, surMoule = true;
  // The address 8 is never dereferenced; it is only a non-null value, so finding nullptr
  // afterwards proves that the call reset the pointer.
  t_triangleSurface *T = reinterpret_cast<t_triangleSurface*>(8), *indice = nullptr;
  t_vect3 N;
  EXPECT_EQ(z.zone->Point_PlanRef_To_Surface(p, out, T, surMoule, N, true, false, false, {}, false, false, false,
                                             indice),
            P);
  EXPECT_FALSE(out);
  EXPECT_EQ(T, nullptr);
  EXPECT_EQ(N, Nplan);
  out = true;
  EXPECT_EQ(z.zone->Point_PlanRef_To_Surface(p, out, surMoule, true, false, false, false), P);
  EXPECT_FALSE(out);
  // This point is 3 above the flat sail, so any real projection would move it; getting it back
  // unchanged shows that no surface was searched.
  const t_vect3 Q{1, 2, 3};
  // Both outputs are set to wrong values again, because the previous call has already cleared
  // them.
  T = reinterpret_cast<t_triangleSurface*>(8);
  out = true;
  EXPECT_EQ(z.zone->Point3d_To_Surface(Q, out, T), Q);
  EXPECT_FALSE(out);
  EXPECT_EQ(T, nullptr);
  T = reinterpret_cast<t_triangleSurface*>(8);
  out = true;
  EXPECT_EQ(z.zone->Point3d_To_Surface_WithLocalNormalVect(Q, out, T), Q);
  EXPECT_FALSE(out);
  EXPECT_EQ(T, nullptr);
}

// Off the sail the nearest-triangle fallback extends the border triangle's plane, so a
// point is lost only where no surface answers: here the panel surface, not built.
TEST(ZoneMapping, PolygonKeepsOnlyThePointsFoundInOrder) {
  SailZone z(testsupport::FlatSailDesign());
  t_polygone_2d poly;
  for (const t_vect2 p : {t_vect2{0, 0}, t_vect2{0.5f, 1}, t_vect2{-0.5f, -1}}) poly.ajouter(p);
  t_polygone_3d res;
  // A leftover point in the result: the count of 3 below, not 4, shows that the list is emptied
  // before it is filled.
  res.ajouter({9, 9, 9});
  z.zone->Polygone_PlanRef_To_Surface(poly, res);
  ASSERT_EQ(res.Count(), 3);
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_NEAR(Dist(res.get_element(i), z.C().Coord3D_PointProjete(poly.get_element(i))), 0, 1e-5);
  // Switches the zone to the panel surface, so no point is found; the three points of the first
  // call must disappear as well.
  z.zone->f_reglages.f_SurfaceReferenceType = 1;
  z.zone->Polygone_PlanRef_To_Surface(poly, res);
  EXPECT_EQ(res.Count(), 0);
}

TEST(ZoneGeodesic, SplitZoneGivesTwentyOnePointsWithoutTriangles) {
  SailZone z(testsupport::FlatSailDesign());
  z.zone->f_ZoneRefendue = true;
  const t_vect2 a{-1, -2}, b{1, 3};
  // Starts with one bogus entry; the call must replace it with one null per point, not append to
  // it.
  std::vector<t_triangleSurface*> tris{reinterpret_cast<t_triangleSurface*>(8)};
  int32_t methode = 9;
  std::string debug = "x";
  // The two 3D ends are left empty: in a split zone the line is built from the plane points a and
  // b alone.
  auto g = z.zone->geodesic({}, {}, a, b, tris, 0.001f, 20, methode, debug, false, -1, false, false);
  ASSERT_EQ(g->Count(), 21);
  EXPECT_EQ(tris, std::vector<t_triangleSurface*>(21, nullptr));
  EXPECT_EQ(methode, 0);
  EXPECT_EQ(debug, "");
  const t_vect3 A = z.C().Coord3D_PointProjete(a), B = z.C().Coord3D_PointProjete(b);
  EXPECT_EQ(g->premier(), A);
  EXPECT_EQ(g->dernier(), B);
  // Index 10 of 0 to 20 is halfway along, so this checks that the points are evenly spread about
  // the middle, not just that the ends are right.
  EXPECT_NEAR(Dist(g->get_element(10), {(A[0] + B[0]) / 2, (A[1] + B[1]) / 2, (A[2] + B[2]) / 2}), 0, 1e-5);
}

// ---- Two-point geodesics

TEST(Geodesic, FlatSailGivesTheChord) {
  SailZone z(testsupport::FlatSailDesign());
  const t_vect3 D{-1, 2, 0}, A{-3.5f, 9, 0};
  Geodesique g = M1(z, D, A, 0.001f);
  ASSERT_NE(g.poly, nullptr);
  // On a plane the shortest path is the straight line, here hypot(2.5, 7), about 7.43.
  EXPECT_NEAR(g.poly->longueur_dev(), Dist(D, A), 0.001);
  EXPECT_NEAR(Dist(g.poly->premier(), D), 0, 1e-4);
  EXPECT_NEAR(Dist(g.poly->dernier(), A), 0, 0.001);
  // Triangles and points are parallel lists: entry i of one belongs to entry i of the other.
  EXPECT_EQ(g.tris.size(), size_t(g.poly->Count()));
  EXPECT_NE(g.methode, 123);
}

TEST(Geodesic, FlatSailChordAlongARowOfMeshEdges) {
  // At half height the chord runs along mesh edges and ends on a border vertex.
  SailZone z(testsupport::FlatSailDesign());
  for (const float h : {3.0f, 6.0f, 9.0f}) {
    // Both ends share the same y, so the chord is horizontal. For h = 6 it runs from x = -2.25 to
    // x = -5, a length of 2.75.
    const t_vect3 D{-4.5f * h / 12, h, 0}, A{-5, h, 0};
    Geodesique g = M1(z, D, A, 0.001f);
    ASSERT_NE(g.poly, nullptr);
    EXPECT_NEAR(g.poly->longueur_dev(), Dist(D, A), 0.001) << h << " " << g.poly->Count();
  }
}

TEST(Geodesic, CylinderGeodesicIsTheHelix) {
  SailZone z(CylindreDesign(), testsupport::Cylindre(kHauteur, kRayon), Grille(13, 4));
  const double a1 = 0.2, z1 = 1, a2 = 1.3, z2 = 6.5;
  const t_vect3 D = Cyl(a1, z1), A = Cyl(a2, z2);
  Geodesique g = M1(z, D, A, 0.001f);
  ASSERT_NE(g.poly, nullptr);
  // Unrolled, the cylinder is a plane, so the length is hypot(3 * 1.1, 5.5), about 6.41. The 0.5 %
  // tolerance, about 0.03, still rejects the straight chord through space, which is about 6.33.
  const double helice = std::hypot(kRayon * (a2 - a1), z2 - z1);
  EXPECT_NEAR(g.poly->longueur_dev(), helice, 0.005 * helice) << "method " << g.methode << " " << g.debug;
  EXPECT_NEAR(Dist(g.poly->dernier(), A), 0, 0.01);
}

TEST(Geodesic, DepartureAtTheTackIsShotFromTheArrivalAndRunsFromDeparture) {
  SailZone z(testsupport::FlatSailDesign());
  const t_vect3 D{0, 0, 0}, A{-2.5f, 7, 0};
  Geodesique g = M1(z, D, A, 0.001f);
  ASSERT_NE(g.poly, nullptr);
  // The order matters as much as the position: although the shot starts at A, the polyline handed
  // back must begin at D.
  EXPECT_NEAR(Dist(g.poly->premier(), D), 0, 0.002);
  EXPECT_NEAR(Dist(g.poly->dernier(), A), 0, 0.002);
  EXPECT_NEAR(g.poly->longueur_dev(), Dist(D, A), 0.002);
}

TEST(Geodesic, CloseEndsGiveTwoPointsAndAnUnplacedEndGivesNil) {
  SailZone z(testsupport::FlatSailDesign());
  const t_vect3 D{-1, 2, 0};
  // Departure and arrival are the same point. The result is still a usable polyline of two points
  // with two triangles, not null and not a single point.
  Geodesique g = M1(z, D, D, 0.001f);
  ASSERT_NE(g.poly, nullptr);
  EXPECT_EQ(g.poly->Count(), 2);
  EXPECT_EQ(g.tris.size(), 2u);

  // With the panel surface chosen but not built, neither end can be placed. Callers must then
  // expect a null polyline, an empty triangle list and a method number left untouched at 123.
  z.zone->f_reglages.f_SurfaceReferenceType = 1;
  Geodesique h = M1(z, D, {-2, 5, 0}, 0.001f);
  EXPECT_EQ(h.poly, nullptr);
  EXPECT_EQ(h.methode, 123);
  EXPECT_TRUE(h.tris.empty());
}

TEST(Geodesic, SymmetricSailFootToHeadMiddleIsThePlaneSection) {
  testsupport::SailDesign d = testsupport::FlatSailDesign();
  // The corners mirror each other about x = -2.5: 0 against -5 at the foot, -1 against -4 at the
  // head.
  d.triangle = {{0, 0, 0}, {-1, 12, 0}, {-5, 0, 0}, {-4, 12, 0}};
  d.symetrique = true;
  SailZone z(d);
  const t_vect3 D = z.sail.skeleton->contour().f_bordure->Point_a(0.5f);
  const t_vect3 A = z.sail.skeleton->contour().f_corne->Point_a(0.5f);
  Geodesique g = M1(z, D, A, 0.001f);
  ASSERT_NE(g.poly, nullptr);
  // The length cannot tell which route was taken, since any correct one gives the chord on a flat
  // sail; the method number does.
  EXPECT_EQ(g.methode, 7);
  EXPECT_NEAR(g.poly->longueur_dev(), Dist(D, A), 1e-3);
}

TEST(Geodesic, ForcedAverageBlendsTwoShots) {
  SailZone z(CylindreDesign(), testsupport::Cylindre(kHauteur, kRayon), Grille(13, 4));
  const t_vect3 D = Cyl(0.3, 2), A = Cyl(1.2, 6);
  Geodesique g = M1(z, D, A, 0.001f, /*moyenne=*/true);
  ASSERT_NE(g.poly, nullptr);
  // The debug text is what shows that the average was really made, as a single good shot would
  // pass the length check too.
  EXPECT_NE(g.debug.find("Moy"), std::string::npos) << g.debug;
  EXPECT_EQ(g.tris.size(), size_t(g.poly->Count()));
  // Same unrolling as for the helix test: hypot(2.7, 4), about 4.83.
  const double helice = std::hypot(kRayon * 0.9, 4.0);
  EXPECT_NEAR(g.poly->longueur_dev(), helice, 0.005 * helice);
}

// ---- Seam entry points

// A straight seam between two points of the zone plane.
class CoutureDroite : public t_couture {
public:
  CoutureDroite(t_vect2 a, t_vect2 b) {
    f_courbe = std::make_unique<t_courbe_cubik>(t_vect3{a[0], a[1], 0}, t_vect3{b[0], b[1], 0}, t_vect3{0, 1, 0});
  }
};

TEST(SeamGeodesic, ZoneGeodesicOfASeamRunsBetweenItsEnds) {
  SailZone z(testsupport::FlatSailDesign());
  CoutureDroite c({-1.5f, -4}, {1, 4});
  // The curve holds plane coordinates with z = 0, so its ends must go through the zone's contour
  // to become the 3D points compared below.
  const t_vect3 A = c.f_courbe->Point_a(0), B = c.f_courbe->Point_a(1);
  const t_vect3 A3 = z.C().Coord3D_PointProjete({A[0], A[1]}), B3 = z.C().Coord3D_PointProjete({B[0], B[1]});
  // A seam of no zone keeps the ends it was given.
  c.f_pointDeb = A3;
  c.f_pointFin = B3;
  std::vector<t_triangleSurface*> tris;
  int32_t methode = 9;
  std::string debug;
  auto g = zone_coutures::geodesic(*z.zone, c, tris, 0.001f, 40, methode, debug, false, -1, false, false);
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(Dist(g->premier(), A3), 0, 1e-3);
  EXPECT_NEAR(Dist(g->dernier(), B3), 0, 1e-3);
  EXPECT_NEAR(g->longueur_dev(), Dist(A3, B3), 1e-3);
  EXPECT_EQ(tris.size(), size_t(g->Count()));

  // Same seam, now in a split zone: the flat 21-point line replaces the search on the surface.
  z.zone->f_ZoneRefendue = true;
  auto plat = zone_coutures::geodesic(*z.zone, c, tris, 0.001f, 40, methode, debug, false, -1, false, false);
  ASSERT_EQ(plat->Count(), 21);
  // The flat outline of the flat sail is its development: equal within 1e-4.
  EXPECT_NEAR(Dist(plat->premier(), A3), 0, 1e-4);
  EXPECT_NEAR(Dist(plat->dernier(), B3), 0, 1e-4);
}

TEST(SeamGeodesic, OverlapLineOfASeamFollowsItsPolylineAndTriangles) {
  SailZone z(testsupport::FlatSailDesign());
  CoutureDroite c({0, -4}, {0, 4});
  c.f_recouvrement = 0.3f;
  // The polyline and its triangles are filled by hand and do not come from the seam's curve; the
  // overlap line is laid from these two lists.
  c.f_polygone3d = std::make_unique<t_polygone_3d>();
  c.f_refTrianglesSurface = std::make_unique<t_listeRefTrianglesSurface>();
  for (int k = 0; k <= 4; ++k) {
    bool out = true, surMoule = false;
    t_triangleSurface *T = nullptr, *indice = nullptr;
    (void)surMoule;
    (void)indice;
    // The point is given 0.3 off the sail and brought down onto it, which also yields the triangle
    // stored beside it. The five points climb at constant x from y = 2 to y = 8.
    const t_vect3 X = z.zone->Point3d_To_Surface({-3.8f, 2.0f + 1.5f * k, 0.3f}, out, T);
    ASSERT_FALSE(out);
    c.f_polygone3d->ajouter(X);
    c.f_refTrianglesSurface->push_back(T);
  }
  // Marks the hand-made polyline as valid before the overlap is laid from it.
  c.f_polygone3d_Ok = true;
  auto l = z.sail.moule->PoserRecouvrementCouture(c, true, true);
  ASSERT_EQ(l->Count(), 5);
  for (int32_t k = 0; k < 5; ++k) {
    const t_vect3 P = c.f_polygone3d->get_element(k), Q = l->get_element(k);
    // Half of the 0.3 overlap, measured square to the seam: the seam runs along y, so only x
    // moves. The side is left open by the absolute value.
    EXPECT_NEAR(std::fabs(Q[0] - P[0]), 0.15, 1e-5) << k;
    EXPECT_NEAR(Q[1], P[1], 1e-5);
    EXPECT_NEAR(Q[2], 0, 1e-5);
  }
}

}  // namespace zones_surface_test
