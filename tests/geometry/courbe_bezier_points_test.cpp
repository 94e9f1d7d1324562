// The Bézier kind's control points: reading and writing them by curve id, the node
// moves, global ids, reversal, stretching and the symmetries.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bezier_fixtures.h"
#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"

namespace {

// Exercises the control points of Bézier curves built by the fixtures, where each pole holds three
// nodes: incoming handle, knot and outgoing handle at indices 0, 1 and 2. The tests write through
// plan coordinates or through dimensionless ones (abscissa along the chord, depth across it), then
// read the nodes back with Noeuds. A curve id is ten times the pole plus a digit naming the node
// and the way it moves, while ids 0 to 4 stand for the ends, the active point and the end handles.
// Whole-curve edits are judged on nodes and also on sampled depths or the 3D polygon, so a right
// node with a wrong shape still fails.
constexpr double kTol = 1e-5;

// Gives the vector from b to a; the tests pass the knot as b to obtain a handle relative to its
// knot.
t_vect2 Moins(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
float Longueur(const t_vect2& v) { return std::hypot(v[0], v[1]); }
// The angle is signed, so a handle that ends up on the wrong side of the other one fails the
// comparison.
float Angle(const t_vect2& a, const t_vect2& b) { return angle_signe_vecteurs_2d(a, b); }

std::vector<int32_t> Ids(const t_liste_indice& l) { return l.Items(); }

// Samples the depth at n + 1 evenly spaced abscissas, both ends included. Sample i and sample n -
// i therefore sit at mirrored places, which lets the symmetry tests compare the list with itself
// read backwards. The cast to float keeps i / n from being an integer division.
std::vector<float> ProfilBezierPoints(t_courbe& c, int n = 40) {
  std::vector<float> p;
  for (int i = 0; i <= n; ++i) p.push_back(c.Creux_a(float(i) / n));
  return p;
}

}  // namespace

// On pole 1, digits 0, 1 and 2 read the same nodes as 5, 6 and 7: the two series differ in how
// they write. Id 1 reads the point of the curve at the active abscissa, here 0.45, which falls on
// the knot of pole 1 and so gives (0.45, 0.2).
TEST(BezierPoints, ValidIdsAndWhatTheyRead) {
  auto c = Bosse();
  c->Settemps_actif(0.45f);
  struct Cas {
    int32_t id;
    t_vect2 adim;
  };
  const std::vector<Cas> lisibles = {
      {0, {0, 0}},        {1, {0.45f, 0.2f}},   {2, {1, 0}},          {3, {0.1f, 0.15f}},
      {4, {0.85f, 0.1f}}, {10, {0.45f, 0.2f}},  {11, {0.3f, 0.2f}},   {12, {0.6f, 0.2f}},
      {15, {0.45f, 0.2f}}, {16, {0.3f, 0.2f}},  {17, {0.6f, 0.2f}},   {5, {0, 0}},
      {7, {0.1f, 0.15f}}, {20, {1, 0}},         {21, {0.85f, 0.1f}},  {27, {1, 0}},
  };
  for (const Cas& k : lisibles) {
    EXPECT_TRUE(c->IsIdPointControleValide(k.id)) << k.id;
    EXPECT_TRUE(VectNear(c->get_point_controle_adim(k.id), k.adim, kTol)) << k.id;
    bool valide = false;
    // The preset (-9, -9) lies far from the expected points, so a read that leaves the output
    // untouched cannot pass. The chord is 10 long, hence the factor 10 between the two kinds of
    // coordinates.
    t_vect2 plan{-9, -9};
    c->get_point_controle_valide(k.id, valide, plan);
    EXPECT_TRUE(valide) << k.id;
    EXPECT_TRUE(VectNear(plan, t_vect2{10 * k.adim[0], 10 * k.adim[1]}, 1e-4)) << k.id;
  }
  // Digits 3, 4, 8 and 9 are not readable on the poles tried, and 30 and 35 would need a fourth
  // pole where the curve has three. A refused read must clear the flag, preset to true here, and
  // leave the output point as it was.
  for (int32_t id : {-1, 8, 9, 13, 14, 18, 19, 30, 35}) {
    EXPECT_FALSE(c->IsIdPointControleValide(id)) << id;
    bool valide = true;
    t_vect2 plan{-9, -9};
    c->get_point_controle_valide(id, valide, plan);
    EXPECT_FALSE(valide) << id;
    EXPECT_EQ(plan, (t_vect2{-9, -9})) << id;
  }
}

// Ids 10 and 15 name the same knot. Writing 10 carries both handles along by the same
// displacement, while writing 15 leaves them exactly where they were; 16 and 17 likewise place one
// handle without turning the other.
TEST(BezierPoints, KnotIdMovesTheWholePoleAndTheLoneIdOnlyTheKnot) {
  auto c = Bosse();
  const t_noeuds avant = Noeuds(*c, 1);
  c->set_point_controle(10, {5.5f, 3});  // knot (4.5, 2) moved by (1, 1)
  const t_noeuds apres = Noeuds(*c, 1);
  for (int nd = 0; nd < 3; ++nd)
    EXPECT_TRUE(VectNear(apres[size_t(nd)], t_vect2{avant[size_t(nd)][0] + 0.1f, avant[size_t(nd)][1] + 0.1f}, 1e-6))
        << nd;

  c->set_point_controle(15, {4, 1});
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[1], t_vect2{0.4f, 0.1f}, 1e-6));
  EXPECT_EQ(Noeuds(*c, 1)[0], apres[0]);
  EXPECT_EQ(Noeuds(*c, 1)[2], apres[2]);

  c->set_point_controle(16, {2, 2});
  c->set_point_controle(17, {7, 3});
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[0], t_vect2{0.2f, 0.2f}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[2], t_vect2{0.7f, 0.3f}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[1], t_vect2{0.4f, 0.1f}, 1e-6));
}

// Digits 1 and 2 turn the opposite handle and scale it by the same ratio as the moved one; digits
// 8 and 9 turn it but keep its length. For id 12 the moved handle grows from 0.15 to about 0.201,
// so the other goes from about 0.158 to 0.212; for id 19 it stays at 0.158.
TEST(BezierPoints, MovingAHandleTurnsTheOtherOneKeepingTheirAngle) {
  struct Cas {
    int32_t id;
    int moved, other;
    bool ratio;
  };
  for (const Cas& k : std::vector<Cas>{{12, 2, 0, true}, {19, 2, 0, false}, {11, 0, 2, true}, {18, 0, 2, false}}) {
    // Handles of different lengths at an angle.
    auto c = CourbeBezier({{t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{0.1f, 0.15f}},
                           {t_vect2{0.3f, 0.25f}, t_vect2{0.45f, 0.2f}, t_vect2{0.6f, 0.2f}},
                           {t_vect2{0.85f, 0.1f}, t_vect2{1, 0}, t_vect2{1, 0}}});
    const t_noeuds avant = Noeuds(*c, 1);
    const t_vect2 K = avant[1];
    // Angle and lengths are taken before the write, since both handles change in it.
    const float angleAvant = Angle(Moins(avant[size_t(k.moved)], K), Moins(avant[size_t(k.other)], K));
    const float l1 = Longueur(Moins(avant[size_t(k.moved)], K)), l2 = Longueur(Moins(avant[size_t(k.other)], K));
    // The moved handle goes to 0.2 from the knot, turned by about 0.46 rad.
    const t_vect2 cible{K[0] + (k.moved == 2 ? 0.18f : -0.18f), K[1] + (k.moved == 2 ? 0.09f : -0.09f)};
    // Plan coordinates are ten times the dimensionless ones because this curve's chord is 10 long.
    c->set_point_controle(k.id, {10 * cible[0], 10 * cible[1]});
    const t_noeuds apres = Noeuds(*c, 1);
    EXPECT_TRUE(VectNear(apres[1], K, 1e-6)) << k.id;
    EXPECT_TRUE(VectNear(apres[size_t(k.moved)], cible, 1e-6)) << k.id;
    const t_vect2 autre = Moins(apres[size_t(k.other)], K);
    EXPECT_NEAR(Angle(Moins(apres[size_t(k.moved)], K), autre), angleAvant, 1e-5) << k.id;
    const float lNouveau = Longueur(Moins(cible, K));
    EXPECT_NEAR(Longueur(autre), k.ratio ? l2 / l1 * lNouveau : l2, 1e-5) << k.id;
  }
}

// The incoming handle undergoes the rotation and scaling that take the old outgoing handle to the
// new one. In the first case (0.1, 0) becomes (0, 0.1), a quarter turn at equal length, so (-0.2,
// 0) becomes (0, -0.2) and the node lands at (0.5, 0).
TEST(BezierPoints, DimensionlessHandleMoveTurnsAndStretchesTheOtherHandle) {
  struct Cas {
    t_vect2 deplacement;
    t_vect2 autreAttendu;
  };
  // Knot (0.5, 0.2), outgoing handle 0.1 to the right, incoming 0.2 to the left.
  for (const Cas& k : std::vector<Cas>{{{-0.1f, 0.1f}, {0.5f, 0.0f}},    // a quarter turn
                                       {{0.1f, 0}, {0.1f, 0.2f}},         // twice as long
                                       {{0, 0}, {0.3f, 0.2f}}}) {         // no move
    auto c = CourbeBezier({{t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{0.2f, 0.1f}},
                           {t_vect2{0.3f, 0.2f}, t_vect2{0.5f, 0.2f}, t_vect2{0.6f, 0.2f}},
                           {t_vect2{0.8f, 0.1f}, t_vect2{1, 0}, t_vect2{1, 0}}});
    c->Depl_Dep_adim(1, 2, k.deplacement[0], k.deplacement[1]);
    EXPECT_TRUE(VectNear(Noeuds(*c, 1)[2], t_vect2{0.6f + k.deplacement[0], 0.2f + k.deplacement[1]}, 1e-6));
    EXPECT_TRUE(VectNear(Noeuds(*c, 1)[0], k.autreAttendu, 1e-6)) << k.deplacement[0] << " " << k.deplacement[1];
    EXPECT_EQ(Noeuds(*c, 1)[1], (t_vect2{0.5f, 0.2f}));
  }
  // The same through the dimensionless write of id 12.
  auto c = CourbeBezier({{t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{0.2f, 0.1f}},
                         {t_vect2{0.3f, 0.2f}, t_vect2{0.5f, 0.2f}, t_vect2{0.6f, 0.2f}},
                         {t_vect2{0.8f, 0.1f}, t_vect2{1, 0}, t_vect2{1, 0}}});
  // Going from (0.6, 0.2) to (0.5, 0.3) is the displacement (-0.1, 0.1) of the first case, so the
  // incoming handle must land in the same place.
  c->set_point_controle_adim(12, {0.5f, 0.3f});
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[0], t_vect2{0.5f, 0.0f}, 1e-6));
}

// A handle lying on its knot has zero length, hence no direction to turn from and no ratio to
// scale by. The opposite handle must stay put, and the depths must remain finite rather than pick
// up a division by zero.
TEST(BezierPoints, DimensionlessMoveOfAHandleOnItsKnotMovesOnlyThatHandle) {
  auto c = CourbeBezier({{t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{0.2f, 0.1f}},
                         {t_vect2{0.3f, 0.2f}, t_vect2{0.5f, 0.2f}, t_vect2{0.5f, 0.2f}},
                         {t_vect2{0.8f, 0.1f}, t_vect2{1, 0}, t_vect2{1, 0}}});
  c->set_point_controle_adim(12, {0.6f, 0.25f});
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[2], t_vect2{0.6f, 0.25f}, 1e-6));
  EXPECT_EQ(Noeuds(*c, 1)[0], (t_vect2{0.3f, 0.2f}));
  EXPECT_EQ(Noeuds(*c, 1)[1], (t_vect2{0.5f, 0.2f}));
  for (float t : {0.25f, 0.5f, 0.75f}) EXPECT_TRUE(std::isfinite(c->Creux_a(t)));
}

TEST(BezierPoints, EndsMoveTheChordAndEndHandlesMoveAlone) {
  t_courbe_bezier c({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // Moving an end changes the frame, not the nodes: the start knot keeps its dimensionless (0, 0)
  // while the chord and the depth direction are rebuilt around it.
  c.set_point_controle(0, {-1, 2});
  EXPECT_EQ(c.Point1(), (t_vect3{-1, 2, 0}));
  EXPECT_EQ(c.vectdir(), (t_vect3{2, 2, 0}));  // the chord (2, −2) turned by +90°
  EXPECT_EQ(Noeuds(c, 0)[1], (t_vect2{0, 0}));
  c.set_point_controle(2, {3, 2});
  EXPECT_EQ(c.Point2(), (t_vect3{3, 2, 0}));
  EXPECT_EQ(c.vectdir(), (t_vect3{0, 4, 0}));
  // Dimensionless writes never move an end.
  for (int32_t id : {0, 2, 5, 25}) c.set_point_controle_adim(id, {0.5f, 0.5f});
  EXPECT_EQ(Noeuds(c, 0)[1], (t_vect2{0, 0}));
  EXPECT_EQ(Noeuds(c, 1)[1], (t_vect2{1, 0}));
  EXPECT_EQ(c.Point1(), (t_vect3{-1, 2, 0}));

  // With the start at (-1, 2) and a chord of 4 along x, the plan point (0, 3) is offset by (1, 1),
  // which divided by 4 gives (0.25, 0.25). The opposite end handle keeps its (0.7, 0): end handles
  // have no partner to turn.
  c.set_point_controle(3, {0, 3});  // (0.25, 0.25) in the frame of the new chord
  EXPECT_TRUE(VectNear(Noeuds(c, 0)[2], t_vect2{0.25f, 0.25f}, 1e-6));
  EXPECT_EQ(Noeuds(c, 1)[0], (t_vect2{0.7f, 0}));
  c.set_point_controle_adim(4, {0.8f, -0.1f});
  EXPECT_EQ(Noeuds(c, 1)[0], (t_vect2{0.8f, -0.1f}));
  // Ids that name nothing writable change nothing.
  for (int32_t id : {-3, 13, 14, 30, 48}) c.set_point_controle(id, {9, 9});
  for (int32_t id : {8, 9, 18, 19}) c.set_point_controle_adim(id, {0.3f, 0.3f});
  EXPECT_TRUE(VectNear(Noeuds(c, 0)[2], t_vect2{0.25f, 0.25f}, 1e-6));
  EXPECT_EQ(Noeuds(c, 1)[0], (t_vect2{0.8f, -0.1f}));
  EXPECT_EQ(c.Point2(), (t_vect3{3, 2, 0}));
}

// Writing id 1 keeps the abscissa along the chord and ignores the depth: (3, 7) on a chord of 10
// gives 0.3, and the dimensionless depth 5 is dropped. Reading it back returns the point on the
// curve, (4.5, 2).
TEST(BezierPoints, ActivePointSlidesAlongTheChord) {
  auto c = Bosse();
  c->set_point_controle(1, {3, 7});
  EXPECT_FLOAT_EQ(c->temps_actif(), 0.3f);
  c->set_point_controle_adim(1, {0.45f, 5});
  EXPECT_EQ(c->temps_actif(), 0.45f);
  EXPECT_TRUE(VectNear(c->get_point_controle(1), t_vect2{4.5f, 2}, 1e-4));
}

// Global ids number the nodes in order along the curve, two for each end pole and three for each
// inner one: 2 + 3 + 3 + 2 = 10 for four poles. Within an inner pole the incoming handle comes
// before the knot, so curve id 11 maps to 2 and 10 to 3. The active point and the length-keeping
// digits 8 and 9 have no global id and give -1.
TEST(BezierIds, CurveAndGlobalIdsInBezierMode) {
  auto c = Serpent();  // 4 poles: 10 global ids
  EXPECT_EQ(c->GetNbPtsControlGlobal(), 10);
  struct Cas {
    int32_t courbe, global;
  };
  for (const Cas& k : std::vector<Cas>{{0, 0},   {3, 1},   {11, 2},  {10, 3},  {12, 4},  {21, 5},  {20, 6},
                                       {22, 7},  {4, 8},   {2, 9},   {15, 3},  {16, 2},  {17, 4},  {25, 6},
                                       {1, -1},  {13, -1}, {18, -1}, {19, -1}, {40, -1}, {-10, -1}}) {
    // Starting from 99 tells a conversion that writes -1 apart from one that writes nothing.
    int32_t g = 99;
    c->ConvertIdPointDeControle_idCourbe_To_idGlobal(k.courbe, g);
    EXPECT_EQ(g, k.global) << k.courbe;
  }
  // The last argument selects the lone-node series 5, 6, 7 for inner poles. End knots and end
  // handles have a single id and come back unchanged under either setting.
  const std::vector<int32_t> versCourbe{0, 3, 11, 10, 12, 21, 20, 22, 4, 2};
  const std::vector<int32_t> versCourbeSeul{0, 3, 16, 15, 17, 26, 25, 27, 4, 2};
  for (int32_t g = 0; g < 10; ++g) {
    int32_t id = 99, idSeul = 99;
    c->ConvertIdPointDeControle_idGlobal_To_idCourbe(g, id, false);
    c->ConvertIdPointDeControle_idGlobal_To_idCourbe(g, idSeul, true);
    EXPECT_EQ(id, versCourbe[size_t(g)]) << g;
    EXPECT_EQ(idSeul, versCourbeSeul[size_t(g)]) << g;
  }
  for (int32_t g : {10, -1}) {
    int32_t id = 99;
    c->ConvertIdPointDeControle_idGlobal_To_idCourbe(g, id, false);
    EXPECT_EQ(id, -1) << g;
  }

  struct CasPole {
    int32_t id;
    std::vector<int32_t> globaux;
  };
  // An id of a pole yields the global ids of that whole pole, whichever of its nodes it names: 27
  // gives 5, 6 and 7. The active point and ids naming nothing leave the list empty.
  for (const CasPole& k : std::vector<CasPole>{{0, {0, 1}},     {3, {0, 1}},     {2, {8, 9}},  {4, {8, 9}},
                                               {10, {2, 3, 4}}, {27, {5, 6, 7}}, {13, {}},     {30, {}},
                                               {1, {}}}) {
    t_liste_indice ids;
    c->FillListIdPointDeControleGlobalFromIdPoleCourbe(k.id, ids);
    EXPECT_EQ(Ids(ids), k.globaux) << k.id;
  }
  t_liste_indice ordre;
  c->FillListIdPointDeControleGlobalDansOrdreAjustement(ordre);
  // The adjustment order puts the two end knots first, then the two end handles, then the inner
  // poles from start to end.
  EXPECT_EQ(Ids(ordre), (std::vector<int32_t>{0, 9, 1, 8, 2, 3, 4, 5, 6, 7}));
}

// A polyline has one global id per pole, its knot, so handle ids convert to -1. The last knot
// answers to both 2 and 30 on the way in, but global id 3 converts back to 2.
TEST(BezierIds, CurveAndGlobalIdsInPolylineMode) {
  auto c = Serpent();
  c->SetIsPolyline(true);
  EXPECT_EQ(c->GetNbPtsControlGlobal(), 4);
  struct Cas {
    int32_t courbe, global;
  };
  for (const Cas& k : std::vector<Cas>{{0, 0}, {10, 1}, {20, 2}, {2, 3}, {30, 3}, {3, -1}, {11, -1}, {40, -1}}) {
    int32_t g = 99;
    c->ConvertIdPointDeControle_idCourbe_To_idGlobal(k.courbe, g);
    EXPECT_EQ(g, k.global) << k.courbe;
  }
  const std::vector<int32_t> versCourbe{0, 10, 20, 2, -1};
  for (int32_t g = 0; g < 5; ++g) {
    int32_t id = 99;
    // The lone-node setting has no effect in this mode: knots come back as 10 and 20, not 15 and
    // 25.
    c->ConvertIdPointDeControle_idGlobal_To_idCourbe(g, id, true);
    EXPECT_EQ(id, versCourbe[size_t(g)]) << g;
  }
  t_liste_indice ids;
  // The same list is passed to all five calls, which add to it without clearing it; the handle ids
  // 21 and 3 contribute nothing.
  for (int32_t id : {0, 2, 20, 21, 3}) c->FillListIdPointDeControleGlobalFromIdPoleCourbe(id, ids);
  EXPECT_EQ(Ids(ids), (std::vector<int32_t>{0, 3, 2}));
  t_liste_indice ordre;
  c->FillListIdPointDeControleGlobalDansOrdreAjustement(ordre);
  EXPECT_EQ(Ids(ordre), (std::vector<int32_t>{0, 3, 1, 2}));
}

// Reversal swaps the ends, so the depth direction flips along with the chord. A node (x, y) must
// become (1 - x, -y) to stay in place: the knot (0.65, -0.08) of pole 2 becomes (0.35, 0.08) on
// pole 1, and its outgoing handle becomes the incoming one.
TEST(BezierEdits, InverserKeepsTheShapeInThePlane) {
  auto c = CourbeBezier({{t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{0.1f, 0.1f}},
                         {t_vect2{0.2f, 0.15f}, t_vect2{0.3f, 0.15f}, t_vect2{0.4f, 0.15f}},
                         {t_vect2{0.55f, -0.05f}, t_vect2{0.65f, -0.08f}, t_vect2{0.75f, -0.11f}},
                         {t_vect2{0.9f, -0.05f}, t_vect2{1, 0}, t_vect2{1, 0}}},
                        {1, 2, 0}, {9, 4, 0}, {-2, 8, 0});
  // The polygon is copied before the reversal because it is compared point by point, in opposite
  // order, with the one read afterwards.
  const std::vector<t_vect3> avant = c->Polygone3d().Items();
  c->inverser();
  EXPECT_EQ(c->Point1(), (t_vect3{9, 4, 0}));
  EXPECT_EQ(c->Point2(), (t_vect3{1, 2, 0}));
  EXPECT_TRUE(VectNear(c->vectdir(), t_vect3{2, -8, 0}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[1], t_vect2{0.35f, 0.08f}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[0], t_vect2{0.25f, 0.11f}, 1e-6));
  const std::vector<t_vect3>& apres = c->Polygone3d().Items();
  ASSERT_EQ(apres.size(), avant.size());
  for (size_t k = 0; k < avant.size(); ++k) EXPECT_TRUE(VectNear(apres[k], avant[avant.size() - 1 - k], 1e-4)) << k;
}

// Doubling the chord from 10 to 20 keeps abscissas as fractions but halves dimensionless depths:
// the knot (0.45, 0.2) becomes (0.45, 0.1), still 2 units deep in the plane. Ends given against
// the old direction are swapped, so both calls finish with the same curve.
TEST(BezierEdits, EtirerKeepsAbsoluteDepthsAndTheOldOrientation) {
  for (bool contre : {false, true}) {
    auto c = Bosse();
    const t_vect3 a{0, 0, 0}, b{20, 0, 0};
    if (contre) c->etirer(b, a);
    else c->etirer(a, b);
    EXPECT_EQ(c->Point1(), a) << contre;
    EXPECT_EQ(c->Point2(), b) << contre;
    EXPECT_EQ(c->vectdir(), (t_vect3{0, 20, 0}));
    EXPECT_TRUE(VectNear(Noeuds(*c, 1)[1], t_vect2{0.45f, 0.1f}, 1e-6));
    EXPECT_TRUE(VectNear(c->Position3DPointControle(10), t_vect3{9, 2, 0}, 1e-5));
    EXPECT_NEAR(c->Creux_a(0.45f), 0.1f, 1e-5);
  }
}

TEST(BezierEdits, SymmetriesActOnNodesAndEndHandles) {
  auto c = Serpent();
  const std::vector<float> avant = ProfilBezierPoints(*c);
  // Mirroring across the chord negates the depths and leaves abscissas and pole order alone.
  c->SymAxis();
  EXPECT_TRUE(VectNear(Noeuds(*c, 0)[2], t_vect2{0.1f, -0.1f}, 1e-7));
  EXPECT_TRUE(VectNear(Noeuds(*c, 3)[0], t_vect2{0.9f, 0.05f}, 1e-7));
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[0], t_vect2{0.2f, -0.15f}, 1e-7));
  std::vector<float> p = ProfilBezierPoints(*c);
  for (size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], -avant[i], 1e-6) << i;

  c = Serpent();
  // Mirroring along the chord maps x to 1 - x and keeps the depth, so poles change order and
  // handles change sides: the outgoing (0.75, -0.11) of pole 2 becomes the incoming (0.25, -0.11)
  // of pole 1.
  c->SymPerpAxis();
  EXPECT_TRUE(VectNear(Noeuds(*c, 0)[2], t_vect2{0.1f, -0.05f}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[1], t_vect2{0.35f, -0.08f}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[0], t_vect2{0.25f, -0.11f}, 1e-6));
  p = ProfilBezierPoints(*c);
  for (size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], avant[avant.size() - 1 - i], 1e-5) << i;

  // The first half is mirrored onto the second: the start handle (0.1, 0.1) gives (0.9, 0.1) at
  // the end, and the knot (0.3, 0.15) gives (0.7, 0.15). With an odd number of poles the middle
  // one is its own mirror image, so its knot must sit exactly at 0.5.
  for (int extra : {0, 1}) {  // 4 poles, then 5
    c = Serpent();
    if (extra) c->diviser(0.5f);
    c->SetSymmetrical();
    EXPECT_TRUE(VectNear(Noeuds(*c, c->NbPointsControle() - 1)[0], t_vect2{0.9f, 0.1f}, 1e-6));
    EXPECT_TRUE(VectNear(Noeuds(*c, c->NbPointsControle() - 2)[1], t_vect2{0.7f, 0.15f}, 1e-6));
    if (extra) {
      EXPECT_EQ(Noeuds(*c, 2)[1][0], 0.5f);
    }
    p = ProfilBezierPoints(*c);
    for (size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], p[p.size() - 1 - i], 1e-5) << extra << " " << i;
  }
}

// In polyline mode the handles follow the knots. After the mirror the start handle lies a quarter
// of the way to the next knot: (0.35, -0.08) / 4 = (0.0875, -0.02).
TEST(BezierEdits, PolylineSymmetriesMoveTheKnots) {
  auto c = Serpent();
  c->SetIsPolyline(true);
  c->SymPerpAxis();
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[1], t_vect2{0.35f, -0.08f}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(*c, 2)[1], t_vect2{0.7f, 0.15f}, 1e-6));
  EXPECT_TRUE(VectNear(Noeuds(*c, 0)[2], t_vect2{0.0875f, -0.02f}, 1e-6));
  c->SymAxis();
  EXPECT_TRUE(VectNear(Noeuds(*c, 1)[1], t_vect2{0.35f, 0.08f}, 1e-6));
}
