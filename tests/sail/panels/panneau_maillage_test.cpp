// The mesh to develop of one panel: number of stations, mean plane, seam rows by mesher
// method, corners and batten ends inserted into the rows, end meshes and webbing strips,
// on hand-made panels and on panels of the flat and cambered test sails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/panneau_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "support/zone_moule_fixture.h"

namespace panneau_maillage_test {

// The shared test zone, meshing its panels by the driver.
struct ZoneVoile : testsupport::ZoneVoile {
  using testsupport::ZoneVoile::ZoneVoile;
  // Meshes panel p by the driver; the counters start at the mesh's own counts.
  bool Mailler(int32_t p, t_3dAdevelopper& m, t_polygone_3d* lattes = nullptr) {
    // Rows refer to nodes by number, so a panel added to a mesh that already holds others has to
    // continue from the existing counts; starting from 0 would make its rows point at an earlier
    // panel's nodes.
    int32_t iExt = m.f_noeuds_extremites.Count(), iNoeud = m.f_Noeuds_coutures.Count();
    const bool ok = zone_panneaux::MaillerPanneauADevelopper(
        *zone, m, iExt, iNoeud, zone_contours_panneaux::get_contour_interne(*zone, p),
        zone_contours_panneaux::get_coins_interne_avec_recou(*zone, p),
        zone_contours_panneaux::get_contour_interne3D(*zone, p),
        zone_contours_panneaux::get_coins_interne3D_avec_recou(*zone, p),
        zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*zone, p),
        zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(*zone, p), lattes, p,
        false);
    // The driver advances the counters through references. If one drifted from its list, the
    // numbers of the next panel would be shifted, so this is checked after each call whatever the
    // result.
    EXPECT_EQ(iNoeud, m.f_Noeuds_coutures.Count());
    EXPECT_EQ(iExt, m.f_noeuds_extremites.Count());
    return ok;
  }
};

// The mesher plane equal to the xy plane, for hand-made panels.
t_planMaillage PlanXY() {
  // With the origin at zero and the axes along x and y, a 2D corner (x, y) and a 3D point (x, y,
  // 0) stand for the same place. The outline member of the plane stays unset.
  t_planMaillage p;
  p.planMoyen = true;
  p.P0 = {0, 0, 0};
  p.N0 = {0, 0, 1};
  p.U = {1, 0, 0};
  p.V = {0, 1, 0};
  return p;
}

// Goes from a place in a row to the stored number, then to the node. It holds as long as numbers
// equal places in the node list, that is when the counter started at the list's own count.
t_vect3 Noeud(const t_3dAdevelopper& m, int32_t rangee, int32_t k) {
  return m.f_Noeuds_coutures.get_element(m.f_Mailles_coutures.GET_valeur(rangee, k).numero);
}

// An absolute tolerance on coordinates.
constexpr float kTol = 1e-4f;

// The count is 40 times the factor without its sign, brought to an even number and held between 10
// and 2000. For example 0.31 gives 12.4 and then 12, 0.33 gives 13.2 and then 14, while 0.2 gives
// 8 and is raised to 10. NaN takes the lower bound and infinities the upper one.
TEST(Stations, FactorGivesAnEvenCountOfAtLeastTen) {
  const struct {
    float facteur;
    int32_t n;
  } cas[] = {{1, 40}, {0.2f, 10}, {0.3f, 12}, {-1, 40}, {0.31f, 12}, {0.33f, 14}, {0, 10},
             // The largest factor a zone record may hold, and what a damaged one held.
             {50, 2000}, {-50, 2000}, {std::nanf(""), 10}, {1e30f, 2000}, {-1e30f, 2000},
             {INFINITY, 2000}, {-INFINITY, 2000}, {50.5f, 2000}, {49.9f, 1996}};
  for (const auto& c : cas) EXPECT_EQ(NombreStationsMaillage(c.facteur), c.n) << c.facteur;
}

// ---- Hand-made panels: a 4 x 1 rectangle whose bottom seam bends down at x = 2.01.

struct PanneauMain {
  // A complete set of arguments for the row computation, with no seam of the zone involved: the
  // zone supplies its settings, while outline, corners and seam positions are written by hand. The
  // mesh and its counters start empty together.
  ZoneVoile z;
  t_polygone_2d c2, k2;
  t_polygone_3d c3, k3;
  t_liste_entiers pos, virt;
  t_3dAdevelopper m;
  int32_t iNoeud = 0, iExt = 0;
  explicit PanneauMain(float creux = 0, t_methode_maillage methode = MAILLAGE_AUTO) {
    z.zone->f_reglages.f_methodeMailleur = methode;
    // Points 0 to 2 form the bottom seam and points 3 to 5 the top one, which runs from right to
    // left; the last point closes the outline. The bend at 2.01 falls between two station lines,
    // and the top seam's end at 0.02 lies before the first line at 4/41, about 0.098, so that line
    // still meets both seams.
    const std::vector<t_vect2> pts{{0, 0}, {2.01f, -creux}, {4, 0}, {4, 1}, {2, 1}, {0.02f, 1}, {0, 0}};
    for (const t_vect2& p : pts) c2.Ajouter(p), c3.ajouter({p[0], p[1], 0});
    // Indices in the outline of the ends of the bottom seam (0, 2) and the top seam (3, 5). They
    // have to follow any change to the point list above.
    pos.ajouter(0), pos.ajouter(2), pos.ajouter(3), pos.ajouter(5);
  }
  // Replaces the corners in 2D and 3D together, since the two polygons have to match index by
  // index. The caller repeats the first point to close them.
  void Coins(const std::vector<t_vect2>& pts) {
    k2.vider(), k3.vider();
    for (const t_vect2& p : pts) k2.Ajouter(p), k3.ajouter({p[0], p[1], 0});
  }
  // The call can change more than the mesh: taken batten ends leave the polygon passed in, and a
  // far point can be appended to k2 and k3.
  bool Rangees(t_polygone_3d* lattes = nullptr) {
    return zone_panneaux::CalculerRangeesCouturesPanneau(*z.zone, m, iNoeud, PlanXY(), c2, k2, c3, k3, pos, virt,
                                                         lattes);
  }
};

// Forty lines split the length 4 into 41 equal steps, so the first stands at 4/41 and the last at
// 160/41, and neither touches an end of the panel. Both rows run from left to right although the
// top seam is given in the other direction.
TEST(RangeesAuto, LinesRunAcrossTheSeamsMeanDirectionAtEvenStepsMissingTheEnds) {
  PanneauMain p;
  p.Coins({{0, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}});
  ASSERT_TRUE(p.Rangees());
  ASSERT_EQ(p.m.f_Mailles_coutures.Count(), 2);
  ASSERT_EQ(p.m.f_Mailles_coutures.GET_count(0), 40);
  ASSERT_EQ(p.m.f_Mailles_coutures.GET_count(1), 40);
  for (int32_t k = 0; k < 40; ++k) {
    SCOPED_TRACE(k);
    const t_vect3 a = Noeud(p.m, 0, k), b = Noeud(p.m, 1, k);
    const float x = 4.0f * float(k + 1) / 41.0f;
    EXPECT_NEAR(a[0], x, kTol);
    EXPECT_NEAR(b[0], x, kTol);
    EXPECT_NEAR(a[1], 0, kTol);
    EXPECT_NEAR(b[1], 1, kTol);
    // Rows of this method carry -1 here, where the seam methods give 1 to their resampled seam
    // nodes.
    EXPECT_EQ(p.m.f_Mailles_coutures.GET_valeur(0, k).isPtMailleCouture, -1);
    EXPECT_EQ(p.m.f_Mailles_coutures.GET_valeur(0, k).numero, 2 * k);
    EXPECT_EQ(p.m.f_Mailles_coutures.GET_valeur(1, k).numero, 2 * k + 1);
  }
  EXPECT_EQ(p.iNoeud, 80);
  ASSERT_EQ(p.m.f_info_zones.Count(), 1);
  // One entry per panel, holding its number of rows.
  EXPECT_EQ(p.m.f_info_zones.get_valeur(0), 2);
  ASSERT_EQ(p.m.f_info_recouvrement.f_nbLignes, 1);
}

// A factor set on the zone in memory (no reader checks it) still gives a bounded mesh.
TEST(RangeesAuto, DamagedFactorsGiveABoundedCountOfLines) {
  const struct {
    float facteur;
    int32_t lignes;
  } cas[] = {{std::nanf(""), 10}, {1e30f, kNbStationsMaillageMax}, {-1e30f, kNbStationsMaillageMax}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.facteur);
    PanneauMain p;
    p.z.zone->f_reglages.f_facteur_precision_maillage = c.facteur;
    // These corners sit at the ends of the panel, so none is inserted between two lines and no
    // extra end line is laid: the row length is the station count itself.
    p.Coins({{0, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}});
    ASSERT_TRUE(p.Rangees());
    ASSERT_EQ(p.m.f_Mailles_coutures.Count(), 2);
    EXPECT_EQ(p.m.f_Mailles_coutures.GET_count(0), c.lignes);
    EXPECT_EQ(p.m.f_Mailles_coutures.GET_count(1), c.lignes);
  }
}

TEST(Insertion, CornerInsideAQuadrilateralJoinsItsRowWithAPartnerAndAFarOneDoesNot) {
  // The depth has to agree with the corner (2.01, -0.3) given below, which is then a point of the
  // bottom seam.
  PanneauMain p(0.3f);
  // The bent corner, and a point far below it between the same two lines.
  p.Coins({{0, 0}, {2.01f, -0.3f}, {2.01f, -5}, {4, 0}, {4, 1}, {0, 1}, {0, 0}});
  ASSERT_TRUE(p.Rangees());
  const int32_t n = p.m.f_Mailles_coutures.GET_count(0);
  // Forty lines plus the inserted corner. The check is fatal because the indices 20 and 21 read
  // below depend on it.
  ASSERT_EQ(n, 41);
  ASSERT_EQ(p.m.f_Mailles_coutures.GET_count(1), 41);
  // Line 19 sits at x = 80/41 < 2.01 < 84/41: the corner is node 20 of row A.
  const t_vect3 coin = Noeud(p.m, 0, 20);
  EXPECT_NEAR(coin[0], 2.01f, kTol);
  EXPECT_NEAR(coin[1], -0.3f, kTol);
  EXPECT_EQ(p.m.f_Mailles_coutures.GET_valeur(0, 20).isPtMailleCouture, -1);
  // Its partner repeats row B's next node.
  const t_vect3 partenaire = Noeud(p.m, 1, 20), suivant = Noeud(p.m, 1, 21);
  // Both rows have to keep the same number of nodes, so row B receives a node too. Being a copy of
  // its neighbour at x = 84/41, it turns the quadrilateral before it into one that ends on the
  // corner, and the one after it into a triangle.
  EXPECT_NEAR(partenaire[0], suivant[0], kTol);
  EXPECT_NEAR(partenaire[1], suivant[1], kTol);
  // The seam goes down to -0.3 at most, so a node under -1 could come from nothing but the far
  // corner at y = -5.
  for (int32_t k = 0; k < n; ++k) EXPECT_GT(Noeud(p.m, 0, k)[1], -1.0f);
}

TEST(Insertion, TakenBattenEndLeavesTheCallersPolygon) {
  PanneauMain p(0.3f);
  p.Coins({{0, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}});
  t_polygone_3d lattes;
  lattes.ajouter({2.01f, -0.3f, 0});
  lattes.ajouter({1, 0.5f, 0});  // inside the panel: between no row and its line
  ASSERT_TRUE(p.Rangees(&lattes));
  // The polygon is both input and output: the end that became a node is removed, and the other one
  // moves up to index 0 with its coordinates intact.
  ASSERT_EQ(lattes.Count(), 1);
  EXPECT_EQ(lattes.get_element(0)[0], 1.0f);
  EXPECT_EQ(p.m.f_Mailles_coutures.GET_count(0), 41);
}

TEST(LignesExtremites, ThreeLinesTowardTheFarPointWhenEveryCornerIsRightOfTheFirstLine) {
  PanneauMain p;
  // Corners on the right-hand part only.
  p.Coins({{4, 0}, {4, 1}, {2, 1}, {4, 0}});
  // Taken before the call, which appends to k2.
  const int32_t avant = p.k2.Count();
  ASSERT_TRUE(p.Rangees());
  ASSERT_EQ(p.m.f_Mailles_coutures.GET_count(0), 43);
  // A line at fraction f of the way from the first station line to the far point stands at x0 * (1
  // - f): 0.875 gives x0 / 8, about 0.012, then 0.75 gives x0 / 4 and 0.5 gives x0 / 2.
  const float x0 = 4.0f / 41.0f;
  // The 0.875 line is outermost, then 0.75 and 0.5, then the first station line.
  const float attendus[] = {x0 / 8, x0 / 4, x0 / 2, x0};
  for (int32_t k = 0; k < 4; ++k) EXPECT_NEAR(Noeud(p.m, 0, k)[0], attendus[k], kTol) << k;
  // The far point (0, 0) joined both corner polygons.
  ASSERT_EQ(p.k2.Count(), avant + 1);
  // The point is appended after the closing one, so the polygon no longer ends on its first point.
  // The row computation works directly on the polygons it is given; the Pilote test checks that
  // the zone's cached corners come through the driver unchanged.
  EXPECT_EQ(p.k2.dernier(), (t_vect2{0, 0}));
  EXPECT_EQ(p.k3.Count(), avant + 1);
}

TEST(RangeesOrthogonales, ZoneWithoutControlSeamLaysNothingAndFails) {
  for (t_methode_maillage methode : {MAILLAGE_ORTHOGONAL, MAILLAGE_PARALLELE}) {
    PanneauMain p(0, methode);
    // Both methods take their directions from the control seam, so without it there is no line to
    // lay.
    zone_delimitation::Set_couture_mailleur(*p.z.zone, nullptr);
    p.Coins({{0, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}});
    EXPECT_FALSE(p.Rangees());
    EXPECT_EQ(p.m.f_Noeuds_coutures.Count(), 0);
    // The pair of rows is added even on failure, though empty, which keeps two rows per panel in
    // the mesh.
    EXPECT_EQ(p.m.f_Mailles_coutures.Count(), 2);
  }
}

// True for a proper crossing: c and d lie strictly on opposite sides of ab, and a and b on
// opposite sides of cd. Segments (0, 0)-(1, 1) and (0, 1)-(1, 0) give o1 = 1, o2 = -1, o3 = -1 and
// o4 = 1, so they cross. Segments that merely touch, share an end or lie on one line do not count,
// which lets neighbouring station lines meet in a common node.
bool SegmentsSeCoupent(const t_vect2& a, const t_vect2& b, const t_vect2& c, const t_vect2& d) {
  auto orient = [](const t_vect2& p, const t_vect2& q, const t_vect2& r) {
    return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
  };
  const float o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  // Compared with cross products, so this is twice an area and not a distance.
  const float e = 1e-7f;
  return ((o1 > e && o2 < -e) || (o1 < -e && o2 > e)) && ((o3 > e && o4 < -e) || (o3 < -e && o4 > e));
}

TEST(RangeesOrthogonales, StationLinesAcrossTheControlSeamNeverCrossEachOther) {
  for (const float angle : {0.0f, 0.3f}) {
    SCOPED_TRACE(angle);
    ZoneVoile z({.design = testsupport::CamberedSailDesign(), .creux = 0.5f});
    z.AjouterCouture(0.3f);
    z.AjouterCouture(0.6f);
    z.zone->f_reglages.f_methodeMailleur = MAILLAGE_ORTHOGONAL;
    // The angle is in radians. The seam is created after the two panel seams, and the next check
    // makes sure that the zone really holds one, since the method fails without it.
    zone_delimitation::creerCoutureMailleurDroite(*z.zone, angle);
    ASSERT_NE(z.zone->couture_mailleur(), nullptr);
    t_3dAdevelopper m;
    t_planMaillage plan;
    plan.contour = z.zone->contour();
    int32_t iNoeud = 0;
    ASSERT_TRUE(zone_panneaux::CalculerRangeesCouturesPanneau(
        *z.zone, m, iNoeud, plan, zone_contours_panneaux::get_contour_interne(*z.zone, 1),
        zone_contours_panneaux::get_coins_interne_avec_recou(*z.zone, 1),
        zone_contours_panneaux::get_contour_interne3D(*z.zone, 1),
        zone_contours_panneaux::get_coins_interne3D_avec_recou(*z.zone, 1),
        zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*z.zone, 1),
        zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(*z.zone, 1), nullptr));
    const int32_t n = m.f_Mailles_coutures.GET_count(0);
    // 41 stations on a control seam that spans the panel, most of them crossing it.
    EXPECT_GE(n, 30);
    // Node k of row A and node k of row B form one line, which the loop below relies on.
    EXPECT_EQ(m.f_Mailles_coutures.GET_count(1), n);
    // Neighbouring lines are compared, in the same projection that was given to the row
    // computation, because on a cambered sail the 3D lines do not lie in one plane.
    for (int32_t k = 0; k + 1 < n; ++k) {
      const t_vect2 a = plan.projeter(Noeud(m, 0, k)), b = plan.projeter(Noeud(m, 1, k));
      const t_vect2 c = plan.projeter(Noeud(m, 0, k + 1)), d = plan.projeter(Noeud(m, 1, k + 1));
      EXPECT_FALSE(SegmentsSeCoupent(a, b, c, d)) << k;
    }
  }
}

TEST(RangeesMauvaises, ShortOutlinesGiveEmptyRowsAndFalse) {
  for (t_methode_maillage methode : {MAILLAGE_AUTO, MAILLAGE_COUTURE, MAILLAGE_COUTURE_PLUS}) {
    SCOPED_TRACE(int(methode));
    PanneauMain p(0, methode);
    // The seam positions still name points 2, 3 and 5, which an outline of two points does not
    // have; the driver has to give up before reading them.
    p.c2.vider(), p.c3.vider();
    p.c2.Ajouter({0, 0}), p.c2.Ajouter({1, 0});
    p.c3.ajouter({0, 0, 0}), p.c3.ajouter({1, 0, 0});
    p.Coins({});
    int32_t iExt = 0;
    EXPECT_FALSE(zone_panneaux::MaillerPanneauADevelopper(*p.z.zone, p.m, iExt, p.iNoeud, p.c2, p.k2, p.c3, p.k3, p.pos,
                                                          p.virt, nullptr, 0, false));
    EXPECT_EQ(p.m.f_Mailles_coutures.GET_count(0), 0);
    // No end mesh is built on rows without nodes.
    EXPECT_EQ(p.m.f_mailles_extremites.Count(), 0);
  }
}

// ---- End meshes on two hand-made rows.

struct Extremites {
  // Starts from finished rows, so the end meshes can be studied apart from the row computation.
  // Row A is numbered first and row B continues after it, unlike the alternating numbers of real
  // rows; the code under test has to go through the stored numbers.
  ZoneVoile z;
  t_3dAdevelopper m;
  int32_t iNoeud = 0, iExt = 0;
  t_polygone_2d k2;
  t_polygone_3d k3, contour;
  Extremites(const std::vector<t_vect3>& A, const std::vector<t_vect3>& B) {
    z.zone->f_reglages.f_methodeMailleur = MAILLAGE_AUTO;
    for (const auto* rangee : {&A, &B}) {
      auto infos = std::make_unique<t_liste_Infopoint>();
      for (const t_vect3& p : *rangee) {
        // The node is added and its number is written in the same order, which keeps the counter
        // equal to the list's size.
        m.Ajouter_Noeud_coutures(p);
        infos->Ajouter_element_Infopoint(iNoeud++, 1, 1, 0, 0, -1);
      }
      m.Ajouter_Maille_coutures(std::move(infos));
    }
  }
  // Closes the polygon itself, so three points give a count of 4. An empty list leaves both
  // polygons empty, the case without corners.
  void Coins(const std::vector<t_vect2>& pts) {
    for (const t_vect2& p : pts) k2.Ajouter(p), k3.ajouter({p[0], p[1], 0});
    if (!pts.empty()) k2.Ajouter(pts[0]), k3.ajouter({pts[0][0], pts[0][1], 0});
  }
  // The outline is passed empty and no batten ends are given: the outcome rests on the rows and
  // the corners.
  bool Calculer() {
    return zone_panneaux::CalculerMaillesExtremitesPanneau(*z.zone, m, iExt, iNoeud, 0, 0, PlanXY(), contour, k2, k3,
                                                           nullptr);
  }
  t_vect3 N(int32_t r, int32_t k) { return Noeud(m, r, k); }
};

void ProcheDe(const t_vect3& a, const t_vect3& b) {
  EXPECT_NEAR(a[0], b[0], kTol);
  EXPECT_NEAR(a[1], b[1], kTol);
  EXPECT_NEAR(a[2], b[2], kTol);
}

TEST(MaillesExtremites, WithoutCornersTheRowsMeetAtTheMidpointOfTheirEndNodes) {
  Extremites e({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
  ASSERT_TRUE(e.Calculer());
  // Three nodes and one more at each end. The midpoint of (0, 0) and (0, 1) is (0, 0.5), and it
  // opens both rows, which closes the panel to a point there.
  ASSERT_EQ(e.m.f_Mailles_coutures.GET_count(0), 5);
  ASSERT_EQ(e.m.f_Mailles_coutures.GET_count(1), 5);
  ProcheDe(e.N(0, 0), {0, 0.5f, 0});
  ProcheDe(e.N(1, 0), {0, 0.5f, 0});
  ProcheDe(e.N(0, 4), {2, 0.5f, 0});
  ProcheDe(e.N(1, 4), {2, 0.5f, 0});
  EXPECT_EQ(e.m.f_Mailles_coutures.GET_valeur(0, 0).isPtMailleCouture, 0);
  // An entry is added for the start and one for the far end even when they hold nothing, so the
  // entries can be matched to the ends by index.
  ASSERT_EQ(e.m.f_mailles_extremites.Count(), 2);
  EXPECT_EQ(e.m.f_mailles_extremites.GET_count(0), 0);
  EXPECT_EQ(e.m.f_mailles_extremites.GET_count(1), 0);
  // Each row gets its own copy of the two midpoints: 6 + 2 * 2 = 10.
  EXPECT_EQ(e.iNoeud, 10);
}

// The start nodes are 0.000004 apart, so they move to their common midpoint instead of receiving a
// new node. The far nodes are 1 apart and get the usual additional one.
TEST(MaillesExtremites, EndNodesWithinToleranceAreMergedInPlace) {
  Extremites e({{0, 0, 0}, {1, 0, 0}}, {{0, 0.000004f, 0}, {1, 1, 0}});
  ASSERT_TRUE(e.Calculer());
  // The start merges, the far end gets a new node on each row.
  ASSERT_EQ(e.m.f_Mailles_coutures.GET_count(0), 3);
  ProcheDe(e.N(0, 0), {0, 0.000002f, 0});
  ProcheDe(e.N(1, 0), {0, 0.000002f, 0});
  // The merged node keeps its number; a new one would have been numbered from 4 on, after the four
  // nodes of the two rows.
  EXPECT_EQ(e.m.f_Mailles_coutures.GET_valeur(0, 0).numero, 0);
}

TEST(MaillesExtremites, ThreeCornersBeyondAnEndGoToRowARowBAndTheEndNode) {
  Extremites e({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
  // Beyond the start chord x = 0, listed from the row A side to the row B side. The first and last
  // corners extend the rows, and the one between them has no row to join.
  e.Coins({{-1, -0.2f}, {-1.2f, 0.5f}, {-1, 1.2f}});
  ASSERT_TRUE(e.Calculer());
  ProcheDe(e.N(0, 0), {-1, -0.2f, 0});
  ProcheDe(e.N(1, 0), {-1, 1.2f, 0});
  // The middle corner goes to a separate list with its own counter, so its number 0 below is an
  // index in f_noeuds_extremites and not in the seam nodes.
  ASSERT_EQ(e.m.f_noeuds_extremites.Count(), 1);
  ProcheDe(e.m.f_noeuds_extremites.get_element(0), {-1.2f, 0.5f, 0});
  ASSERT_EQ(e.m.f_mailles_extremites.GET_count(0), 1);
  EXPECT_EQ(e.m.f_mailles_extremites.GET_valeur(0, 0).numero, 0);
  EXPECT_EQ(e.iExt, 1);
  // The corner polygons are as given.
  EXPECT_EQ(e.k2.Count(), 4);
}

// Lying beyond a chord is not enough to belong to that end. The corner has x = -0.4, past the
// start chord, but it is about 0.22 from the far chord's end (-0.5, 3) and 2.2 from the start
// chord's end (0, 1).
TEST(MaillesExtremites, CornerBeyondTheStartChordButNearerTheFarChordGoesToTheFarEnd) {
  // The far chord (1, 0) -> (-0.5, 3) leans back over the start chord x = 0.
  Extremites e({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {-0.5f, 3, 0}});
  const t_vect3 coin{-0.4f, 3.2f, 0};
  e.Coins({{coin[0], coin[1]}});
  ASSERT_TRUE(e.Calculer());
  // The start gets no corner: both rows open on the midpoint of their start nodes.
  ProcheDe(e.N(0, 0), {0, 0.5f, 0});
  ProcheDe(e.N(1, 0), {0, 0.5f, 0});
  // The far end takes it, as a row end or as an end node.
  auto pres = [&](const t_vect3& p) { return distance_carre_3d(p, coin) < kTol * kTol; };
  bool pris = false;
  for (int32_t r = 0; r < 2; ++r) {
    const int32_t n = e.m.f_Mailles_coutures.GET_count(r);
    // Starts at 1 because node 0 is the start's midpoint, already checked above.
    for (int32_t k = 1; k < n; ++k) pris = pris || pres(e.N(r, k));
  }
  for (int32_t k = 0; k < e.m.f_noeuds_extremites.Count(); ++k) pris = pris || pres(e.m.f_noeuds_extremites.get_element(k));
  EXPECT_TRUE(pris);
}

// Row B starts one unit further along x than row A, so the start chord is slanted. Seen from row
// A's first node (0, 0), the corners lie at about 76 and 79 degrees from the row's direction, and
// row A takes neither. From row B's first node (1, 1), the corner (0.3, 1.5) lies at about 144
// degrees and is taken.
TEST(MaillesExtremites, CornerAtNinetyDegreesOrLessIsNotHandedOutAndTheRowRepeatsItsNode) {
  Extremites e({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}});
  e.Coins({{0.2f, 0.8f}, {0.3f, 1.5f}});
  ASSERT_TRUE(e.Calculer());
  // Row A: midpoint, repeat of (0, 0), then its first node; row B: midpoint, the corner.
  ProcheDe(e.N(0, 1), {0, 0, 0});
  ProcheDe(e.N(1, 1), {0.3f, 1.5f, 0});
  // The rows then meet at the midpoint of their new ends, (0, 0) and (0.3, 1.5).
  ProcheDe(e.N(0, 0), {0.15f, 0.75f, 0});
  ProcheDe(e.N(0, 2), {0, 0, 0});
}

// ---- Panels of the test sails.

TEST(RangeesCoutures, SeamMethodsResampleBothSeamsWithOrWithoutTheirEnds) {
  for (const bool plus : {false, true}) {
    SCOPED_TRACE(plus);
    ZoneVoile z({.design = testsupport::CamberedSailDesign(), .creux = 0.5f});
    z.AjouterCouture(0.3f);
    z.AjouterCouture(0.6f);
    z.zone->f_reglages.f_methodeMailleur = plus ? MAILLAGE_COUTURE_PLUS : MAILLAGE_COUTURE;
    t_planMaillage plan;
    plan.planMoyen = true;
    plan.contour = z.zone->contour();
    // The plane is marked as a mean plane, so its origin and axes have to be filled in before the
    // rows are computed; the driver is not involved here to do it.
    zone_panneaux::CalculerPlanMoyenPanneau(*z.zone, z.zone->f_reglages.f_methodeMailleur,
                                            zone_contours_panneaux::get_contour_interne3D(*z.zone, 1),
                                            plan.P0, plan.N0, plan.U, plan.V);
    t_3dAdevelopper m;
    int32_t iNoeud = 0;
    ASSERT_TRUE(zone_panneaux::CalculerRangeesCouturesPanneau(
        *z.zone, m, iNoeud, plan, zone_contours_panneaux::get_contour_interne(*z.zone, 1),
        zone_contours_panneaux::get_coins_interne_avec_recou(*z.zone, 1),
        zone_contours_panneaux::get_contour_interne3D(*z.zone, 1),
        zone_contours_panneaux::get_coins_interne3D_avec_recou(*z.zone, 1),
        zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*z.zone, 1),
        zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(*z.zone, 1), nullptr));
    // Both methods place 40 points along a seam; the plain one drops the two ends and keeps 38.
    const int32_t attendu = plus ? 40 : 38;
    ASSERT_EQ(m.f_Mailles_coutures.GET_count(0), attendu);
    ASSERT_EQ(m.f_Mailles_coutures.GET_count(1), attendu);
    for (int32_t r = 0; r < 2; ++r)
      for (int32_t k = 0; k < attendu; ++k) EXPECT_EQ(m.f_Mailles_coutures.GET_valeur(r, k).isPtMailleCouture, 1);
    // Each line joins the two seams: its ends lie on different seams.
    const float y0 = Noeud(m, 0, 0)[1], y1 = Noeud(m, 1, 0)[1];
    // The seams stand at 0.3 and 0.6 of the height, far enough apart for two nodes of one seam not
    // to be mistaken for a line between both.
    EXPECT_GT(std::fabs(y0 - y1), 1.0f);
  }
}

TEST(PlanMoyen, NormalFacesTheSailSideAndTheFrameIsOrthonormal) {
  ZoneVoile z({.design = testsupport::CamberedSailDesign(), .creux = 0.5f});
  z.AjouterCouture(0.5f);
  const t_polygone_3d& c3 = zone_contours_panneaux::get_contour_interne3D(*z.zone, 0);
  t_vect3 P0{}, N0{}, U{}, V{};
  zone_panneaux::CalculerPlanMoyenPanneau(*z.zone, MAILLAGE_COUTURE, c3, P0, N0, U, V);
  // P0 is the outline's wire centroid.
  double sx = 0, sy = 0, sz = 0, sl = 0;
  // Each edge weighs by its length and counts at its middle, so a stretch with many points does
  // not pull the centroid. An edge of length 3 centred at x = 0 and one of length 1 centred at x =
  // 4 give x = 1. The loop relies on the outline being closed.
  for (int32_t i = 0; i + 1 < c3.Count(); ++i) {
    const t_vect3 a = c3.get_element(i), b = c3.get_element(i + 1);
    const double l = distance_3d(a, b);
    sx += l * (a[0] + b[0]) / 2, sy += l * (a[1] + b[1]) / 2, sz += l * (a[2] + b[2]) / 2, sl += l;
  }
  EXPECT_NEAR(P0[0], sx / sl, 1e-3);
  EXPECT_NEAR(P0[1], sy / sl, 1e-3);
  EXPECT_NEAR(P0[2], sz / sl, 1e-3);
  const t_triangle tri = z.sail.skeleton->GetTriangle();
  t_vect3 n;
  // The normal of the corner triangle tells which side the plane has to face. Swapping the two
  // factors would reverse it, and the sign test below with it.
  produit_vectoriel_3d({tri.drisse[0] - tri.amure[0], tri.drisse[1] - tri.amure[1], tri.drisse[2] - tri.amure[2]},
                       {tri.ecoute[0] - tri.amure[0], tri.ecoute[1] - tri.amure[1], tri.ecoute[2] - tri.amure[2]}, n);
  EXPECT_GT(N0[0] * n[0] + N0[1] * n[1] + N0[2] * n[2], 0);
  auto dot = [](const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  EXPECT_NEAR(dot(N0, N0), 1, 1e-4);
  EXPECT_NEAR(dot(U, U), 1, 1e-4);
  EXPECT_NEAR(dot(U, N0), 0, 1e-4);
  EXPECT_NEAR(dot(V, N0), 0, 1e-4);
  // Other methods leave the frame alone.
  t_vect3 Q{9, 9, 9};
  // One vector can stand for all four outputs since none of them may be written; any write would
  // show in it.
  zone_panneaux::CalculerPlanMoyenPanneau(*z.zone, MAILLAGE_AUTO, c3, Q, Q, Q, Q);
  EXPECT_EQ(Q, (t_vect3{9, 9, 9}));
  // An outline of one point takes the zone's frame.
  t_polygone_3d un;
  un.ajouter({1, 2, 3});
  // A single point has no length to weigh by and defines no plane. P0 and N0 still hold the
  // previous result, so the comparison shows that they were replaced.
  zone_panneaux::CalculerPlanMoyenPanneau(*z.zone, MAILLAGE_COUTURE, un, P0, N0, U, V);
  EXPECT_EQ(P0, z.zone->contour()->Barycentre_coins());
  EXPECT_EQ(N0, z.zone->contour()->PlanRef_Normale());
}

TEST(Pilote, EveryMethodMeshesAPanelAndLeavesTheCornerCachesAsBuilt) {
  for (t_methode_maillage methode :
       {MAILLAGE_ORTHOGONAL, MAILLAGE_PARALLELE, MAILLAGE_COUTURE, MAILLAGE_AUTO, MAILLAGE_COUTURE_PLUS}) {
    SCOPED_TRACE(int(methode));
    ZoneVoile z({.design = testsupport::CamberedSailDesign(), .creux = 0.5f});
    z.AjouterCouture(0.3f);
    z.AjouterCouture(0.6f);
    z.zone->f_reglages.f_methodeMailleur = methode;
    // Copies, not references: the getters hand out the zone's own polygons, and a reference would
    // change along with what it is compared to.
    const t_polygone_2d k2(zone_contours_panneaux::get_coins_interne_avec_recou(*z.zone, 1));
    const t_polygone_3d k3(zone_contours_panneaux::get_coins_interne3D_avec_recou(*z.zone, 1));
    t_3dAdevelopper m;
    // The three panels go into one mesh, so panels 1 and 2 start from counters above zero. That
    // gives two rows and two end meshes per panel, 6 of each.
    for (int32_t p = 0; p < 3; ++p) EXPECT_TRUE(z.Mailler(p, m)) << p;
    EXPECT_EQ(m.f_Mailles_coutures.Count(), 6);
    EXPECT_EQ(m.f_mailles_extremites.Count(), 6);
    ASSERT_EQ(m.f_info_zones.Count(), 3);
    for (int32_t p = 0; p < 3; ++p) EXPECT_EQ(m.f_info_zones.get_valeur(p), 2);
    ASSERT_EQ(m.f_info_recouvrement.f_nbLignes, 3);
    EXPECT_EQ(m.f_info_SeamToSeamPlus.Count(), methode == MAILLAGE_COUTURE_PLUS ? 6 : 0);
    // Rows come in pairs, A at the even index and B just after it.
    for (int32_t r = 0; r < 6; r += 2) {
      EXPECT_GE(m.f_Mailles_coutures.GET_count(r), 10);
      EXPECT_EQ(m.f_Mailles_coutures.GET_count(r), m.f_Mailles_coutures.GET_count(r + 1));
    }
    // Fatal, so that the loop does not read past the end of a shortened polygon.
    ASSERT_EQ(zone_contours_panneaux::get_coins_interne_avec_recou(*z.zone, 1).Count(), k2.Count());
    for (int32_t i = 0; i < k2.Count(); ++i)
      EXPECT_EQ(zone_contours_panneaux::get_coins_interne_avec_recou(*z.zone, 1).get_element(i),
                k2.get_element(i));
    EXPECT_EQ(zone_contours_panneaux::get_coins_interne3D_avec_recou(*z.zone, 1).Count(), k3.Count());
    if (methode == MAILLAGE_COUTURE_PLUS) {
      for (int32_t i = 0; i < 6; ++i) {
        const t_info_seamToSeamPlus& info = *m.f_info_SeamToSeamPlus.get_element(i);
        EXPECT_GE(info.IndiceMaille0Ext, 0);
        EXPECT_GE(info.IndiceMaille1Ref, 0);
      }
    }
  }
}

TEST(CouturePlus, EndInfosHoldTheNodesNearestTheRowEndsAndAFlatStripOnEachSide) {
  ZoneVoile z({.design = testsupport::CamberedSailDesign(), .creux = 0.5f});
  z.AjouterCouture(0.3f);
  z.AjouterCouture(0.6f);
  z.zone->f_reglages.f_methodeMailleur = MAILLAGE_COUTURE_PLUS;
  t_3dAdevelopper m;
  ASSERT_TRUE(z.Mailler(1, m));
  ASSERT_EQ(m.f_info_SeamToSeamPlus.Count(), 2);
  // Both rows hold 40 resampled seam nodes numbered A, B in turn from 0, then the
  // handed-out end points.
  const int32_t nSeam = 80;
  float yMoyen[2] = {0, 0};
  for (int32_t e = 0; e < 2; ++e) {
    SCOPED_TRACE(e);
    const t_info_seamToSeamPlus& info = *m.f_info_SeamToSeamPlus.get_element(e);
    // The row ends: the first pair for the start, the last pair for the far end.
    const int32_t base = e == 0 ? 0 : nSeam - 2;
    // Smallest and largest are compared because either side may hold row A's node.
    EXPECT_EQ(std::min(info.IndiceMaille0Ext, info.IndiceMaille1Ext), base);
    EXPECT_EQ(std::max(info.IndiceMaille0Ext, info.IndiceMaille1Ext), base + 1);
    for (int32_t t : {info.TypeNoeudMaille0Ext, info.TypeNoeudMaille1Ext, info.TypeNoeudMaille0Ref, info.TypeNoeudMaille1Ref})
      EXPECT_EQ(t, 0);
    // The reference points lie within 0.6 of the seams from their end, off the end nodes.
    for (int32_t r : {info.IndiceMaille0Ref, info.IndiceMaille1Ref}) {
      // Two numbers make one line, so halving turns a number into a count of lines from the end:
      // number 6 is 3 lines from the start, and number 75 is (79 - 75) / 2 = 2 lines from the far
      // end.
      const int32_t depuisLeBout = e == 0 ? r / 2 : (nSeam - 1 - r) / 2;
      EXPECT_GE(depuisLeBout, 1);
      // At most 24 of the 40 lines.
      EXPECT_LE(depuisLeBout, 0.6f * 40);
    }
    EXPECT_EQ(std::abs(info.IndiceMaille0Ref - info.IndiceMaille1Ref), 1);
    ASSERT_NE(info.PolyAPlat, nullptr);
    ASSERT_GE(info.PolyAPlat->Count(), 3);
    // A sum and not a mean, in spite of the name: the sign is what matters, as it tells to which
    // side the strip bulges.
    for (const t_vect2& p : info.PolyAPlat->Items()) yMoyen[e] += p[1];
  }
  // The far end's strip is mirrored: the two ends of this panel bulge the same way on the
  // sail and opposite ways once flat.
  EXPECT_LT(yMoyen[0] * yMoyen[1], 0.0f);
}

TEST(Sangle, WebbingSeamGivesTwoRowsOfThreeNodesAcrossItsOverlap) {
  ZoneVoile z;
  t_couture* c = z.AjouterCouture(2.0f / 3.0f);
  // The overlap gives the strip its width, so it is set before the strip is meshed.
  c->f_recouvrement = 0.05f;
  const t_polygone_3d& poly = c->polygone3d();
  const float L = poly.longueur_dev();
  EXPECT_NEAR(L, 2.0f, 1e-3f);
  t_3dAdevelopper m;
  // One node is already present while the counter starts at 7, so that numbers and places in the
  // list differ. Row entries have to follow the counter, and the nodes are read below from place 1
  // on instead of through Noeud.
  m.Ajouter_Noeud_coutures({0, 0, 0});
  int32_t iNoeud = 7;
  ASSERT_TRUE(AjouterMailleCoutureADevelopper(m, iNoeud, *c));
  // Two rows of three nodes: 7 + 6.
  EXPECT_EQ(iNoeud, 13);
  ASSERT_EQ(m.f_Mailles_coutures.Count(), 2);
  const t_vect3 premier = poly.get_element(0);
  // Unit direction from the seam's first point to its last, along which the middles of the three
  // pairs are expected.
  t_vect3 D{poly.dernier()[0] - premier[0], poly.dernier()[1] - premier[1], poly.dernier()[2] - premier[2]};
  normer_3d(D);
  for (int32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(m.f_Mailles_coutures.GET_valeur(0, k).numero, 7 + 2 * k);
    EXPECT_EQ(m.f_Mailles_coutures.GET_valeur(1, k).numero, 8 + 2 * k);
    EXPECT_EQ(m.f_Mailles_coutures.GET_valeur(0, k).isPtMailleCouture, -1);
    const t_vect3 a = m.f_Noeuds_coutures.get_element(1 + 2 * k), b = m.f_Noeuds_coutures.get_element(2 + 2 * k);
    // The two nodes of a pair are one overlap apart, and their midpoint lies on the seam: 0.025 on
    // either side.
    EXPECT_NEAR(distance_3d(a, b), 0.05f, 1e-5f);
    const t_vect3 mid{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    // With L = 2 the pairs stand at 0, 1 and 2: start, middle and end.
    const float s = float(k) * L / 2;
    ProcheDe(mid, {premier[0] + s * D[0], premier[1] + s * D[1], premier[2] + s * D[2]});
  }
  EXPECT_EQ(m.f_info_zones.get_valeur(0), 2);
  EXPECT_EQ(m.f_info_recouvrement.f_nbLignes, 1);
}

TEST(ExtremitesLattes, EndsMovedByAnOutlineChangeComeFromTheirNodeAndOthersMustLieOnTheOutline) {
  ZoneVoile z;
  if (z.sail.voile->PlanDeLattes() == nullptr)
    z.sail.voile->f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(z.sail.voile.get(), 1);
  t_plan_de_coupe* planLattes = z.sail.voile->PlanDeLattes();
  ASSERT_NE(planLattes, nullptr);
  t_arbre_zones* zl = planLattes->arbre_zones();
  const t_polygone_2d& R = *zl->contour()->Get_polygone_projete();
  const t_polygone_3d& c3 = *z.zone->contour()->polygone();
  ASSERT_GE(c3.Count(), 4);
  // Two battens across the batten zone; their own ends lie on no outline point.
  std::vector<t_couture*> lattes;
  for (const float y : {2.0f, 6.0f}) {
    t_res_idpoly res;
    // The battens lie 2 below and 2 above the centre of the batten zone.
    IntersectionDroitePolyOrientee(R, {R.GetBaryPoints()[0], R.GetBaryPoints()[1] + y - 4}, {1, 0}, res);
    auto c = std::make_unique<t_couture>(zl, res, 0, cubik, DispoContraintesParDefaut(), false, false, false, 0);
    lattes.push_back(c.get());
    zl->ajouter_couture(std::move(c));
  }
  // The battens exist but have neither moved ends nor ends on an outline point, so the result is
  // empty and not null.
  EXPECT_EQ(zone_panneaux::ExtremitesLattesSurContourPanneau(*z.zone, -1)->Count(), 0);
  // Both starts moved onto outline point 1: one result point.
  const int32_t k = 1;
  const t_vect2 cible = z.zone->contour()->Get_polygone_projete()->get_element(k);
  for (t_couture* l : lattes) {
    // One offset per end, start first: the start counts as moved and the end does not.
    l->f_OffsetCoinModifContour = {0.1f, 0};
    t_NoeudModifContour nd;
    nd.ElemMC = l;
    nd.indiceExtremiteElemMC = 0;
    nd.Point2dMC = {cible[0] + 0.001f, cible[1]};
    // Writing at the index equal to the count appends. Both battens have been added by now,
    // because adding one rebuilds this list and would lose the nodes.
    zl->f_donneesContour.f_ListeNoeudPourModifContour->set_NoeudMC(
        zl->f_donneesContour.f_ListeNoeudPourModifContour->Count(), nd);
  }
  auto r = zone_panneaux::ExtremitesLattesSurContourPanneau(*z.zone, -1);
  // Both battens lead to the same outline point, which is reported once.
  ASSERT_EQ(r->Count(), 1);
  // The node was placed 0.001 beside the outline point, yet the result equals the point exactly:
  // the outline's own 3D point is returned, not the node's position.
  EXPECT_EQ(r->get_element(0), c3.get_element(k));
  // An end with an offset but no node gives nothing.
  lattes[0]->f_OffsetCoinModifContour = {0.1f, 0.1f};
  // The first batten's end now has an offset, but the list holds a node for its start alone; the
  // count stays at the one point found through the starts.
  EXPECT_EQ(zone_panneaux::ExtremitesLattesSurContourPanneau(*z.zone, -1)->Count(), 1);
}

}  // namespace panneau_maillage_test
