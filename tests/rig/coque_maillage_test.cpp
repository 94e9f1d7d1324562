// The parametric hull's wireframe: curve services, hull, roof and crossbeam lines, the
// frame mapping and the induced anchorages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "rig_fixtures.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_polygones_3d.h"
#include "rig/coque.h"
#include "rig/coque_params.h"

namespace coque_maillage_test {

using rigfix::AncrageInduit;

// Builds hulls through coqueConstruite, which sets up a parameter block, hands it to the element
// and meshes it, then checks nodes and index lines by their place in the mesh. Stored nodes have
// been turned half a turn about the vertical axis, so a design x or z is the negated stored value.
// Expected positions come either from trigonometry on the default dimensions or from the curve
// services, which the first tests check separately. The fixed offsets rest on the append order:
// hull, roof, crossbeam, then anchorage markers.
constexpr float kTolCoque = 1e-4f;

double tanDeg(double a) { return std::tan(a * std::numbers::pi / 180.0); }

// A hull of default dimensions, changed by p_reglage, its mesh built.
template <class F>
std::unique_ptr<t_Coque> coqueConstruite(F p_reglage) {
  // The block is adjusted while b still owns it; after the move below b is null, and p_reglage
  // could no longer reach it.
  auto b = std::make_unique<t_pCoque>();
  p_reglage(*b);
  auto c = std::make_unique<t_Coque>(std::move(b));
  // Set before meshing because anchorages with a blank name take the identifier as their stem:
  // RowsAndSinglePoints expects HULL10 and HULL11 from it.
  c->f_identificateur = "HULL1";
  c->ConstruireMaillage();
  return c;
}

std::unique_ptr<t_Coque> coqueParDefaut() {
  return coqueConstruite([](t_pCoque&) {});
}

// Returns the node in the stored frame, after the half turn; callers negate x or z themselves to
// compare with design dimensions.
t_vect3 noeud(const t_Coque& c, int32_t i) { return c.f_Noeuds.get_element(i); }

// The sheer of the default dimensions, design frame.
std::unique_ptr<t_courbe_parabolik> tontureParDefaut() {
  // Lh is the design x of the transom top. With the default positive rake the transom bottom lies
  // at the full length, so the top is 9.12 - tanDeg(21.5) * 0.58, about 8.8915. For a zero or
  // negative rake the top itself is at the full length and this formula does not apply.
  const t_cotesCoque c;
  const float Lh = c.Long_tot - float(tanDeg(c.alpha_Tab) * (c.H_haut_Tab_arr - c.H_bas_Tab_arr));
  const t_vect3 p1{0, c.H_haut_Etrave, 0}, p2{Lh, c.H_haut_Tab_arr, 0};
  // The direction given is the chord turned a quarter turn: for a chord (dx, dy) it is (dy, -dx),
  // whose dot product with the chord is zero. The roof profile below is built the same way.
  auto s = std::make_unique<t_courbe_parabolik>(p1, p2, t_vect3{p2[1] - p1[1], p1[0] - p2[0], 0});
  s->set_point_controle(1, {c.Pos_Pont_max, c.Pont_max});
  return s;
}

// ---- Curve services

TEST(CoqueCourbes, PointCourbeAbscissePastTheEnds) {
  // The chord rises at 45 degrees and the direction is perpendicular to it. An abscissa outside 0
  // to 1 must give the nearer end, not an extrapolated point.
  auto oblique = std::make_unique<t_courbe_bezier>(t_vect3{0, 0, 0}, t_vect3{1, 1, 0},
                                                   t_vect3{1, -1, 0});
  EXPECT_EQ(PointCourbeAbscisse(*oblique, -5), (t_vect3{0, 0, 0}));
  const t_vect3 fin = PointCourbeAbscisse(*oblique, 7);
  EXPECT_NEAR(fin[0], 1, kTolCoque);
  EXPECT_NEAR(fin[1], 1, kTolCoque);
  const t_vect3 milieu = PointCourbeAbscisse(*oblique, 0.5f);
  EXPECT_NEAR(milieu[0], 0.5f, kTolCoque);
  // Across x: both ends at the same distance, the first wins.
  t_courbe_bezier verticale({0, 1, 0}, {0, -1, 0}, {-2, 0, 0});
  // Both ends have x = 0, so abscissa 5 is 5 away from each; the expected y of 1 is that of the
  // first end.
  const t_vect3 egal = PointCourbeAbscisse(verticale, 5);
  EXPECT_NEAR(egal[1], 1, kTolCoque);
}

TEST(CoqueCourbes, BezierThroughSummit) {
  const t_vect3 A{0, 0, 0}, B{4, 1, 0}, D{1, -4, 0};
  // A summit on an end: the curve as created.
  for (const t_vect2 m : {t_vect2{0, 0}, t_vect2{4, 1}}) {
    // The summit coincides with A, then with B. The poles and polyline must then equal those of
    // the plain curve exactly, so the comparison uses no tolerance.
    auto s = ConstruireBezierSommet(A, B, D, m);
    t_courbe_bezier cree(A, B, D);
    EXPECT_EQ(s->ListePoles().Count(), cree.ListePoles().Count());
    const auto& p1 = s->Polygone3d();
    const auto& p2 = cree.Polygone3d();
    ASSERT_EQ(p1.Count(), p2.Count());
    for (int32_t i = 0; i < p1.Count(); ++i) EXPECT_EQ(p1.get_element(i), p2.get_element(i));
  }
  // Otherwise the curve passes the summit with its tangent along x there: the highest
  // point of the polyline is the summit.
  const t_vect2 M{2.5f, 1.5f};
  // M lies between the ends in x and above both in y, since 1.5 exceeds 0 and 1, so it can be a
  // real maximum.
  auto s = ConstruireBezierSommet(A, B, D, M);
  EXPECT_EQ(s->ListePoles().Count(), 3);
  EXPECT_NEAR(PointCourbeAbscisse(*s, M[0])[1], M[1], 1e-3f);
  const auto& poly = s->Polygone3d();
  float yMax = -1e9f, xMax = 0;
  for (const t_vect3& p : poly.Items())
    if (p[1] > yMax) yMax = p[1], xMax = p[0];
  EXPECT_NEAR(yMax, M[1], 1e-3f);
  // The tolerance on x is much wider than on y because the curve is flat at its summit: a polyline
  // point slightly to one side is almost as high.
  EXPECT_NEAR(xMax, M[0], 0.15f);
  // Heights 0.05 either side of the summit differ by about 0.1 times the slope there, so a limit
  // of 2e-3 holds the slope to roughly 0.02.
  EXPECT_NEAR(PointCourbeAbscisse(*s, M[0] - 0.05f)[1], PointCourbeAbscisse(*s, M[0] + 0.05f)[1],
              2e-3f);
}

// ---- Hull lines

TEST(CoqueMaillage, DefaultDimensionsBeforeTheHalfTurn) {
  // The centre line is switched off because its 51 nodes come first and would shift every index
  // below. Without it the deck edges are 0 to 101, the stem 102 and 103, the transom bottom 104
  // and 105, and its top 106 and 107.
  auto c = coqueConstruite([](t_pCoque& b) { b.cotesGen.DrawCentralLine = false; });
  // Node order: deck edges (51 each), stem (2), transom bottom (2), transom top (2).
  EXPECT_NEAR(-noeud(*c, 102)[0], 0, kTolCoque);
  EXPECT_NEAR(noeud(*c, 102)[1], 0.91f, kTolCoque);
  EXPECT_NEAR(-noeud(*c, 103)[0], tanDeg(12) * 1.21, kTolCoque);
  EXPECT_NEAR(-noeud(*c, 103)[0], 0.2572, kTolCoque);
  EXPECT_NEAR(-noeud(*c, 104)[0], 9.12f, kTolCoque);
  EXPECT_NEAR(noeud(*c, 104)[2], -0.2f, kTolCoque);
  // The top is forward of the bottom by tanDeg(21.5) * 0.58, about 0.2285, which gives 8.8915. The
  // next line checks the same value from the formula.
  EXPECT_NEAR(-noeud(*c, 106)[0], 8.8915f, kTolCoque);
  EXPECT_NEAR(-noeud(*c, 106)[0], 9.12 - tanDeg(21.5) * 0.58, kTolCoque);
  EXPECT_NEAR(noeud(*c, 106)[1], 0.68f, 1e-3f);
  // Deck edges start at the stem top and end at the transom top.
  EXPECT_NEAR(noeud(*c, 0)[0], 0, kTolCoque);
  EXPECT_NEAR(noeud(*c, 50)[0], noeud(*c, 106)[0], kTolCoque);
  EXPECT_NEAR(noeud(*c, 50)[2], -0.46f, 1e-3f);  // half the transom top width, mirrored
  EXPECT_NEAR(noeud(*c, 101)[2], 0.46f, 1e-3f);
  // The sides of the transom join top and bottom on each side.
  const t_Mat_entiers& l = c->f_Mailles;
  EXPECT_EQ(l.GET_valeur(5, 0), 107);
  EXPECT_EQ(l.GET_valeur(5, 1), 105);
  EXPECT_EQ(l.GET_valeur(6, 0), 106);
  EXPECT_EQ(l.GET_valeur(6, 1), 104);
}

// Expected counts are written as sums so each part stays visible: hull, then ridge, then roof
// footprint when there is one.
struct CasComptes {
  bool ligneCentrale;
  float largeurRoof;
  int32_t noeuds;
  int32_t lignes;
};

TEST(CoqueMaillage, NodeAndLineCounts) {
  // A roof width of 0.001 still yields no footprint. At 1.6 it adds 106 nodes in 4 lines: two
  // edges of 51 and two cross lines of 2. The centre line adds 51 nodes and one line.
  for (const CasComptes& k : {CasComptes{false, 0.001f, 108 + 53, 7 + 1},
                              CasComptes{true, 0.0005f, 159 + 53, 8 + 1},
                              CasComptes{false, 1.6f, 108 + 53 + 106, 7 + 1 + 4},
                              CasComptes{true, 1.6f, 159 + 53 + 106, 8 + 1 + 4}}) {
    auto c = coqueConstruite([&k](t_pCoque& b) {
      b.cotesGen.DrawCentralLine = k.ligneCentrale;
      b.cotesRoof.Roof_width_max = k.largeurRoof;
    });
    EXPECT_EQ(c->f_Noeuds.Count(), k.noeuds) << k.ligneCentrale << " " << k.largeurRoof;
    EXPECT_EQ(c->f_Mailles.Count(), k.lignes) << k.ligneCentrale << " " << k.largeurRoof;
    EXPECT_TRUE(c->f_maillage_Ok);
    for (int32_t i = 0; i < c->f_Mailles.Count(); ++i) {
      const int32_t n = c->f_Mailles.GET_count(i);
      // Straight segments have 2 nodes and sampled curves 51; the ridge has 53 because a foot is
      // added at each end of its 51 samples.
      EXPECT_TRUE(n == 2 || n == 3 || n == 51 || n == 53) << i << " " << n;
    }
  }
}

TEST(CoqueMaillage, StemAndTransomRakes) {
  auto avant = coqueConstruite([](t_pCoque& b) {
    b.cotesGen.DrawCentralLine = false;
    b.cotesCoque.alpha_Etrave = -10;
  });
  // A negative stem rake puts the stem bottom forward of the top, at about -0.2134. The transom
  // moves by the same amount, to about 8.9066, so the distance between the two extremes stays
  // 9.12.
  const double e = tanDeg(-10) * 1.21;
  EXPECT_NEAR(-noeud(*avant, 103)[0], e, kTolCoque);
  EXPECT_LT(-noeud(*avant, 103)[0], 0);
  EXPECT_NEAR(-noeud(*avant, 106)[0], 9.12 + e - tanDeg(21.5) * 0.58, kTolCoque);
  EXPECT_NEAR(-noeud(*avant, 104)[0], 9.12 + e, kTolCoque);

  for (float alpha : {0.0f, -15.0f}) {
    auto c = coqueConstruite([alpha](t_pCoque& b) {
      b.cotesGen.DrawCentralLine = false;
      b.cotesCoque.alpha_Tab = alpha;
    });
    // Here the transom top is the aftmost point and keeps the full length, while the bottom moves
    // forward: at -15 degrees it lies at 9.12 - 0.1554, about 8.9646. At 0 both coincide, hence
    // the tolerance in the inequality.
    const float haut = -noeud(*c, 106)[0], bas = -noeud(*c, 104)[0];
    EXPECT_NEAR(haut, 9.12f, kTolCoque) << alpha;
    EXPECT_LE(bas, haut + kTolCoque) << alpha;
    EXPECT_NEAR(bas, 9.12 + tanDeg(alpha) * 0.58, kTolCoque) << alpha;
  }
}

// ---- Roof

// The ridge (53 nodes after 108 hull nodes) against the given profile curve.
void ridgeSuit(const t_Coque& c, t_courbe& p_profil, const t_cotesRoof& r) {
  for (int32_t i : {0, 10, 25, 40, 50}) {
    const float x = r.Roof_pos_front + (r.Roof_pos_back - r.Roof_pos_front) * float(i) / 50;
    // Node 108 is the front foot on the sheer, so sample i sits at 109 + i. This holds only for a
    // hull meshed without its centre line.
    const t_vect3 n = noeud(c, 108 + 1 + i);
    EXPECT_NEAR(-n[0], x, kTolCoque) << i;
    EXPECT_NEAR(n[1], PointCourbeAbscisse(p_profil, x)[1], kTolCoque) << i;
  }
}

// Default heights are expected to give the summit Bezier. A front height of 0.5, greater than the
// intermediate 0.35, is expected to give a parabola through the same three points.
TEST(CoqueRoof, ProfileCurveKind) {
  auto tonture = tontureParDefaut();
  for (bool parabole : {false, true}) {
    auto c = coqueConstruite([parabole](t_pCoque& b) {
      b.cotesGen.DrawCentralLine = false;
      if (parabole) b.cotesRoof.Roof_height_front = 0.5f;
    });
    const t_cotesRoof& r = c->f_pCoque->cotesRoof;
    t_vect3 F = PointCourbeAbscisse(*tonture, r.Roof_pos_front);
    // The point on the sheer is kept before the roof height is added, because the ridge line
    // starts and ends at these feet.
    const t_vect3 F0 = F;
    F[1] += r.Roof_height_front;
    t_vect3 I = PointCourbeAbscisse(*tonture, r.Roof_pos_inter);
    I[1] += r.Roof_height_inter;
    t_vect3 B = PointCourbeAbscisse(*tonture, r.Roof_pos_back);
    const t_vect3 B0 = B;
    B[1] += r.Roof_height_back;
    const t_vect3 dir{B[1] - F[1], F[0] - B[0], 0};
    std::unique_ptr<t_courbe> attendu;
    if (parabole) {
      auto p = std::make_unique<t_courbe_parabolik>(F, B, dir);
      p->set_point_controle(1, {I[0], I[1]});
      attendu = std::move(p);
    } else {
      attendu = ConstruireBezierSommet(F, B, dir, {I[0], I[1]});
    }
    ridgeSuit(*c, *attendu, r);
    EXPECT_NEAR(noeud(*c, 108)[1], F0[1], kTolCoque);
    EXPECT_NEAR(noeud(*c, 160)[1], B0[1], kTolCoque);
  }
}

// The profile spans only 0.0005 in x, and the ridge is then expected without sampling: foot,
// front, intermediate, back, foot. Zero width removes the footprint, so these are the only 5 nodes
// after the 108 of the hull.
TEST(CoqueRoof, ShortProfileRunsThroughItsThreePoints) {
  auto c = coqueConstruite([](t_pCoque& b) {
    b.cotesGen.DrawCentralLine = false;
    b.cotesRoof.Roof_width_max = 0;
    b.cotesRoof.Roof_pos_front = 3;
    b.cotesRoof.Roof_pos_inter = 3.0002f;
    b.cotesRoof.Roof_pos_back = 3.0005f;
    b.cotesRoof.Roof_height_back = 0;
    b.cotesRoof.Roof_height_inter = 0.3f;
  });
  ASSERT_EQ(c->f_Noeuds.Count(), 108 + 5);
  ASSERT_EQ(c->f_Mailles.GET_count(7), 5);
  EXPECT_NEAR(noeud(*c, 110)[1] - noeud(*c, 108)[1], 0.3f, 1e-3f);  // I above F0
  EXPECT_NEAR(-noeud(*c, 111)[0], 3.0005f, kTolCoque);
}

TEST(CoqueRoof, FootprintFollowsTheSheer) {
  auto c = coqueConstruite([](t_pCoque& b) { b.cotesGen.DrawCentralLine = false; });
  auto tonture = tontureParDefaut();
  // The footprint follows the ridge: one edge at 161 to 211, its mirror at 212 to 262, then the
  // end lines.
  const int32_t plus = 108 + 53, moins = plus + 51;
  for (int32_t i = 0; i <= 50; ++i) {
    const t_vect3 n = noeud(*c, plus + i);
    EXPECT_NEAR(n[1], PointCourbeAbscisse(*tonture, -n[0])[1], kTolCoque) << i;
    const t_vect3 m = noeud(*c, moins + i);
    EXPECT_EQ(m[0], n[0]);
    EXPECT_EQ(m[2], -n[2]);
  }
  // Roof width 0.4 at the front and 1.6 at the back, mirrored by the half turn.
  EXPECT_NEAR(noeud(*c, plus)[2], -0.2f, kTolCoque);
  EXPECT_NEAR(noeud(*c, plus + 50)[2], -0.8f, kTolCoque);
  const int32_t avant = moins + 51;
  // The end lines repeat the edge nodes instead of sharing their indices: 263 and 264 close the
  // front, 265 and 266 the back.
  EXPECT_EQ(noeud(*c, avant), noeud(*c, plus));
  EXPECT_EQ(noeud(*c, avant + 1), noeud(*c, moins));
  EXPECT_EQ(noeud(*c, avant + 2), noeud(*c, plus + 50));
  EXPECT_EQ(noeud(*c, avant + 3), noeud(*c, moins + 50));
}

// ---- Catamaran

TEST(CoqueCata, TwoHullsAndTheCrossbeam) {
  // With an overall beam of 2 and hulls 1 wide, the centre lines are (2 - 1) / 2 = 0.5 from the
  // middle. Each hull brings 159 nodes and 8 lines, while the roof is built once.
  auto c = coqueConstruite([](t_pCoque& b) {
    b.typeBateau = 1;
    b.cotesCoque.Larg_max = 2;
    b.cotesCata.HullMaxBeam = 1;
  });
  ASSERT_EQ(c->f_Noeuds.Count(), 2 * 159 + 53 + 106 + 4);
  EXPECT_EQ(c->f_Mailles.Count(), 2 * 8 + 5 + 3);
  // Centre lines of the hulls at design z = +0.5, then −0.5 (mirrored by the half turn).
  for (int32_t i : {0, 25, 50}) {
    EXPECT_NEAR(noeud(*c, i)[2], -0.5f, kTolCoque);
    EXPECT_NEAR(noeud(*c, 159 + i)[2], 0.5f, kTolCoque);
  }
  // Each hull's deck width is its own beam: 1 at most.
  float zMax = 0;
  // Nodes 51 to 101 are a deck edge of the first hull, measured from its centre line at stored z =
  // -0.5. The tolerance is loose since a sample need not fall exactly on the widest section.
  for (int32_t i = 51; i < 102; ++i) zMax = std::max(zMax, std::fabs(noeud(*c, i)[2] + 0.5f));
  EXPECT_NEAR(zMax, 0.5f, 1e-2f);
  // The roof stays on z = 0.
  for (int32_t i = 318; i < 318 + 53; ++i) EXPECT_NEAR(noeud(*c, i)[2], 0, kTolCoque);
  const int32_t t = 318 + 53 + 106;
  EXPECT_EQ(noeud(*c, t), (t_vect3{-0.5f, 1.05f, -0.5f}));
  EXPECT_EQ(noeud(*c, t + 1), (t_vect3{-0.5f, 1.05f, 0.5f}));
  EXPECT_EQ(noeud(*c, t + 2), (t_vect3{-0.5f, 1.05f, 0}));
  // The striker top is the beam height plus the striker height: 1.05 + 0.8 = 1.85. The last line
  // runs from one beam end over this node to the other.
  EXPECT_NEAR(noeud(*c, t + 3)[1], 1.85f, kTolCoque);
  const t_Mat_entiers& l = c->f_Mailles;
  const int32_t dernier = l.Count() - 1;
  ASSERT_EQ(l.GET_count(dernier), 3);
  EXPECT_EQ(l.GET_valeur(dernier, 0), t);
  EXPECT_EQ(l.GET_valeur(dernier, 1), t + 3);
  EXPECT_EQ(l.GET_valeur(dernier, 2), t + 1);

  // Types 0 and 2 both give a single hull on z = 0, with neither a second hull nor crossbeam
  // nodes.
  for (int32_t type : {0, 2}) {
    auto s = coqueConstruite([type](t_pCoque& b) { b.typeBateau = type; });
    EXPECT_EQ(s->f_Noeuds.Count(), 159 + 53 + 106) << type;
    EXPECT_NEAR(noeud(*s, 25)[2], 0, kTolCoque) << type;
  }
}

// ---- Frames

TEST(CoqueRepere, DistortionAndReferencePoint) {
  auto base = coqueParDefaut();
  auto double_y = coqueConstruite([](t_pCoque& b) { b.distorsion = {1, 2, 1}; });
  auto decale = coqueConstruite([](t_pCoque& b) {
    b.cotesGen.InternalPointRefX = 0.5f;
    b.cotesGen.InternalPointRefY = 1;
    b.cotesGen.InternalPointRefZ = -2;
  });
  ASSERT_EQ(double_y->f_Noeuds.Count(), base->f_Noeuds.Count());
  for (int32_t i = 0; i < base->f_Noeuds.Count(); i += 7) {
    const t_vect3 n = noeud(*base, i);
    const t_vect3 d = noeud(*double_y, i);
    EXPECT_FLOAT_EQ(d[0], n[0]) << i;
    EXPECT_FLOAT_EQ(d[1], 2 * n[1]) << i;
    EXPECT_FLOAT_EQ(d[2], n[2]) << i;
    const t_vect3 r = noeud(*decale, i);
    // The reference point is subtracted after the half turn: stored x drops by 0.5. Subtracting it
    // in the design frame first would have raised stored x by 0.5 instead.
    EXPECT_NEAR(r[0], n[0] - 0.5f, kTolCoque) << i;
    EXPECT_NEAR(r[1], n[1] - 1, kTolCoque) << i;
    EXPECT_NEAR(r[2], n[2] + 2, kTolCoque) << i;
  }
}

// ---- Induced anchorages

TEST(CoqueAncrages, RowsAndSinglePoints) {
  auto c = coqueConstruite([](t_pCoque& b) {
    // The distortion and reference point are set to show that they leave the anchorages alone: the
    // expected coordinates below are exactly those entered.
    b.distorsion = {1, 2, 1};
    b.cotesGen.InternalPointRefX = 3;
    auto& l = *b.listeParamsAncragesInduits;
    // Three points from x = 0 to 2 are 2 / (3 - 1) = 1 apart. A count of 1 keeps just the first
    // end and a count of 0 gives nothing. In mode 0 the count of 9 is ignored: one point results,
    // its name unchanged down to the trailing space.
    l.ajouter(AncrageInduit("MAST", 1, 3, {0, 0, 0}, {2, 0, 0}));
    l.ajouter(AncrageInduit("ONE", 1, 1, {1, 2, 3}, {5, 5, 5}));
    l.ajouter(AncrageInduit("NONE", 1, 0, {1, 2, 3}, {5, 5, 5}));
    l.ajouter(AncrageInduit(" ", 1, 2, {0, 1, 0}, {0, 1, 4}));
    l.ajouter(AncrageInduit("exact ", 0, 9, {7, 8, 9}, {0, 0, 0}));
  });
  EXPECT_EQ(c->f_NomAncragesInduits.Lines(),
            (std::vector<std::string>{"MAST0", "MAST1", "MAST2", "ONE0", "HULL10", "HULL11",
                                      "exact "}));
  const std::vector<t_vect3> attendu = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 2, 3},
                                        {0, 1, 0}, {0, 1, 4}, {7, 8, 9}};
  ASSERT_EQ(c->f_ancragesInduits.Count(), int32_t(attendu.size()));
  for (size_t i = 0; i < attendu.size(); ++i)
    EXPECT_EQ(c->f_ancragesInduits.get_element(int32_t(i)), attendu[i]) << i;
  EXPECT_EQ(c->f_rotAncragesInduits.Count(), int32_t(attendu.size()));
  // A marker of seven nodes per anchorage after the hull's own nodes.
  EXPECT_EQ(c->f_Noeuds.Count(), 159 + 53 + 106 + 7 * int32_t(attendu.size()));

  // The names match those given to dependants for the element's identifier.
  TStringList noms;
  c->FillNomsAncragesInduitsDependantNomElem(c->f_identificateur, noms);
  EXPECT_EQ(noms.Lines(), c->f_NomAncragesInduits.Lines());

  // A rebuild starts afresh.
  c->ConstruireMaillage();
  // Had the second build appended to the first, there would be 14 anchorages instead of 7.
  EXPECT_EQ(c->f_ancragesInduits.Count(), int32_t(attendu.size()));
}

}  // namespace coque_maillage_test
