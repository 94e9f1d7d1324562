// The polar spline kind: its law in both modes, conversion from the other kinds, the
// knots as control points, the crowded ends and the whole-curve edits.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "curve_fixtures.h"
#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_courbe_spolaire.h"

namespace {

// A chord of length 10 turned off the axes, vectdir the chord turned by +90°.
const t_vect3 kP1CourbeSpolaire{1, 1, 0}, kP2CourbeSpolaire{7, 9, 0}, kVdCourbeSpolaire{-8, 6, 0};

// A curve through the given interior knots, every node of a pole on its knot.
std::unique_ptr<t_courbe_spolaire> Spolaire(std::initializer_list<t_vect2> interieurs) {
  auto c = std::make_unique<t_courbe_spolaire>(kP1CourbeSpolaire, kP2CourbeSpolaire, kVdCourbeSpolaire);
  int32_t k = 1;
  // A new curve already has its two end poles, so inserting from index 1 upwards places each knot
  // just before the end pole and keeps the given order.
  for (const t_vect2& q : interieurs) *c->Insert_pole(k++) = t_pole{{q, q, q}};
  // Needed because the poles were written through pointers, after Insert_pole had returned.
  c->invalider_courbe();
  return c;
}

// P[1] of a pole is its knot, while P[0] and P[2] are the handle nodes on either side.
std::vector<t_vect2> Noeuds(const t_courbe_spolaire& c) {
  std::vector<t_vect2> r;
  for (int32_t k = 0; k < c.NbPointsControle(); ++k) r.push_back(c.get_le_pole(k).P[1]);
  return r;
}

void ExpectNoeuds(const t_courbe_spolaire& c, const std::vector<t_vect2>& attendus, double tol) {
  // The fatal check guards the indexing below, but it only leaves this helper: the calling test
  // goes on.
  ASSERT_EQ(c.NbPointsControle(), int32_t(attendus.size()));
  for (int32_t k = 0; k < c.NbPointsControle(); ++k) {
    const t_pole p = c.get_le_pole(k);
    EXPECT_TRUE(VectNear(p.P[1], attendus[size_t(k)], tol)) << "pole " << k;
  }
}

// Every node of every pole on its knot.
void ExpectPolesSurLeurNoeud(const t_courbe_spolaire& c) {
  for (int32_t k = 0; k < c.NbPointsControle(); ++k) {
    const t_pole p = c.get_le_pole(k);
    EXPECT_EQ(p.P[0], p.P[1]) << k;
    EXPECT_EQ(p.P[2], p.P[1]) << k;
  }
}

}  // namespace

// ---- The law

TEST(Spolaire, NewCurveIsTheStraightChord) {
  // In dimensionless terms the chord runs from (0, 0) to (1, 0), with depth as the second value.
  // Its middle in the plane is (4, 5, 0), halfway between (1, 1) and (7, 9).
  t_courbe_spolaire c(kP1CourbeSpolaire, kP2CourbeSpolaire, kVdCourbeSpolaire);
  EXPECT_EQ(c.Type_courbe(), spolaire);
  ExpectNoeuds(c, {{0, 0}, {1, 0}}, 0);
  ExpectPolesSurLeurNoeud(c);
  for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) EXPECT_EQ(c.Creux_a(t), 0);
  EXPECT_EQ(c.Rho(), 0);
  EXPECT_EQ(c.optionCourbe(), 0);
  EXPECT_FALSE(c.IsPolyline());
  EXPECT_EQ(c.NbPointsControle(), 2);
  EXPECT_EQ(c.GetNbPtsControlGlobal(), 2);
  EXPECT_TRUE(VectNear(c.Point_a(0.5f), t_vect3{4, 5, 0}, 1e-6));
}

// In this mode the argument of Creux_a is the position along the chord, so asking at a knot's x
// gives the knot's depth while Rho is 0.
TEST(Spolaire, InterpolatesItsKnotsAndRhoSmoothsThem) {
  auto c = Spolaire({{0.3f, 0.08f}, {0.6f, 0.12f}});
  for (const t_vect2& q : Noeuds(*c)) EXPECT_NEAR(c->Creux_a(q[0]), q[1], 1e-6) << q[0];
  EXPECT_EQ(c->ListeCoefs().Count(), 6);
  c->SetRho(0.5f);
  // With Rho at 0.5 the curve no longer has to pass through its knots, and the depth at 0.6 moves
  // off 0.12.
  EXPECT_GT(std::fabs(c->Creux_a(0.6f) - 0.12f), 1e-3);
}

TEST(Spolaire, ParametrisedNaturalSplinePassesThroughEveryKnotInTurn) {
  auto c = Spolaire({{0.2f, 0.1f}, {0.5f, 0.15f}, {0.8f, 0.05f}});
  c->SetCourbeParametree(true);
  const std::vector<t_vect2> noeuds = Noeuds(*c);
  for (size_t k = 0; k < noeuds.size(); ++k) {
    // The parameter counts knots, not distance: five knots are reached at 0, 0.25, 0.5, 0.75 and
    // 1, so the knot at x = 0.2 comes at t = 0.25.
    const float t = float(k) / 4;
    EXPECT_TRUE(VectNear(c->Point_a_adim(t), noeuds[k], 1e-5)) << k;
    // Once the curve is parametrised, Creux_a takes this same parameter rather than a position on
    // the chord.
    EXPECT_NEAR(c->Creux_a(t), noeuds[k][1], 1e-5) << k;
    EXPECT_TRUE(VectNear(c->Point_a(t), c->Creux_to_point(noeuds[k][0], noeuds[k][1]), 1e-5)) << k;
  }
  ASSERT_NE(c->f_NaturalSpline, nullptr);
}

TEST(Spolaire, ParametrisedClampedSplineUsesTheInnerEndKnotsAsTangents) {
  auto c = Spolaire({{0.1f, 0.1f}, {0.5f, 0.15f}, {0.95f, 0.08f}});
  c->SetCourbeParametree(true);
  // Option 1 selects the clamped spline; the previous test kept option 0 and got the natural one.
  c->SetoptionCourbe(1);
  // The result is dropped: the call is there to have the spline built before f_PosT is read.
  c->Creux_a(0.5f);
  ASSERT_NE(c->f_PosT, nullptr);
  // Knots 1 and 3 only steer the ends: the spline runs through knots 0, 2 and 4.
  ASSERT_EQ(c->f_PosT->Count(), 3);
  // f_PosT holds the parameter at which each interpolated knot is reached, running from 0 to 1.
  const std::vector<t_vect2> noeuds = Noeuds(*c);
  const std::vector<t_vect2> interpoles{noeuds[0], noeuds[2], noeuds[4]};
  for (size_t j = 0; j < 3; ++j)
    EXPECT_TRUE(VectNear(c->Point_a_adim(c->f_PosT->GET_valeur(int32_t(j))), interpoles[j], 1e-5)) << j;
  EXPECT_EQ(c->f_PosT->GET_valeur(0), 0);
  EXPECT_FLOAT_EQ(c->f_PosT->GET_valeur(2), 1);
  // Leaving the start towards knot 1, arriving at the end from knot 3.
  t_vect2 depart, arrivee, versA, depuisZ;
  // A step of 0.001 from each end stands in for the tangent there, hence the loose tolerance of
  // 0.02 on the angles.
  vecteur_2pts_2d(noeuds[0], c->Point_a_adim(1e-3f), depart);
  vecteur_2pts_2d(c->Point_a_adim(1 - 1e-3f), noeuds[4], arrivee);
  vecteur_2pts_2d(noeuds[0], noeuds[1], versA);
  vecteur_2pts_2d(noeuds[3], noeuds[4], depuisZ);
  EXPECT_NEAR(angle_signe_vecteurs_2d(depart, versA), 0, 2e-2);
  EXPECT_NEAR(angle_signe_vecteurs_2d(arrivee, depuisZ), 0, 2e-2);

  // With three knots all of them are interpolated.
  auto d = Spolaire({{0.4f, 0.1f}});
  // Here knot 1 is the only interior one, and it is passed through instead of being used up as a
  // tangent.
  d->SetCourbeParametree(true);
  d->SetoptionCourbe(1);
  d->Creux_a(0);
  ASSERT_EQ(d->f_PosT->Count(), 3);
  EXPECT_TRUE(VectNear(d->Point_a_adim(d->f_PosT->GET_valeur(1)), t_vect2{0.4f, 0.1f}, 1e-5));
}

// ---- Conversion

TEST(SpolaireConvertir, DepthPointOfParabolicAndCubicCurves) {
  auto p = std::make_unique<t_courbe_parabolik>(kP1CourbeSpolaire, kP2CourbeSpolaire, kVdCourbeSpolaire);
  p->set_vapo(0.1f, 0.4f);
  auto cubique = std::make_unique<t_courbe_cubik>(kP1CourbeSpolaire, kP2CourbeSpolaire, kVdCourbeSpolaire);
  // Same depth 0.1 at 0.4 as the parabola, so both sources must convert to the same three knots.
  cubique->set_VaPoC1C2TavTarPotavPotar(0.1f, 0.4f, 0.75f, 0.75f, 1.2f, 1.2f, 1, 1);
  // The sources go in as base pointers, so convertir has to find out the actual kind by itself.
  for (t_courbe* source : std::vector<t_courbe*>{p.get(), cubique.get()}) {
    auto c = t_courbe_spolaire::convertir(*source);
    EXPECT_EQ(c->Type_courbe(), spolaire);
    ExpectNoeuds(*c, {{0, 0}, {0.4f, 0.1f}, {1, 0}}, 0);
    ExpectPolesSurLeurNoeud(*c);
    EXPECT_NEAR(c->Creux_a(0.4f), 0.1, 1e-6);
    EXPECT_EQ(c->Point1(), kP1CourbeSpolaire);
    EXPECT_EQ(c->Point2(), kP2CourbeSpolaire);
    EXPECT_EQ(c->vectdir(), kVdCourbeSpolaire);
  }
}

TEST(SpolaireConvertir, BezierCurvesGiveTheirDeepestPointOrTheirKnots) {
  t_courbe_bezier droite(kP1CourbeSpolaire, kP2CourbeSpolaire, kVdCourbeSpolaire);
  // A flat curve has no deepest point to take, and the middle of the chord is used instead.
  ExpectNoeuds(*t_courbe_spolaire::convertir(droite), {{0, 0}, {0.5f, 0}, {1, 0}}, 0);

  t_courbe_bezier bosse(kP1CourbeSpolaire, kP2CourbeSpolaire, kVdCourbeSpolaire);
  // Ids 3 and 4 are the handles of the single segment. With both at depth 0.2, the depth is
  // 0.6·t·(1 − t), at most 0.15 at the middle.
  bosse.set_point_controle_adim(3, {0.3f, 0.2f});
  bosse.set_point_controle_adim(4, {0.7f, 0.2f});
  const t_vect2 creux = bosse.Creux_max(100);
  EXPECT_NEAR(creux[1], 0.15, 1e-4);
  auto c = t_courbe_spolaire::convertir(bosse);
  // Zero tolerance: the knot has to be the very point that Creux_max(100) returned, not a finer
  // estimate of it.
  ExpectNoeuds(*c, {{0, 0}, creux, {1, 0}}, 0);
  ExpectPolesSurLeurNoeud(*c);

  t_courbe_bezier cinq(kP1CourbeSpolaire, kP2CourbeSpolaire, kVdCourbeSpolaire);
  // Three divisions take the curve from two poles to five. From then on the knots themselves are
  // kept, not the deepest point.
  for (float t : {0.2f, 0.5f, 0.8f}) cinq.diviser(t);
  ASSERT_EQ(cinq.NbPointsControle(), 5);
  cinq.set_point_controle_adim(10, {0.2f, 0.05f});
  cinq.set_point_controle_adim(20, {0.5f, 0.12f});
  cinq.set_point_controle_adim(30, {0.8f, 0.07f});
  auto d = t_courbe_spolaire::convertir(cinq);
  ExpectNoeuds(*d, {{0, 0}, {0.2f, 0.05f}, {0.5f, 0.12f}, {0.8f, 0.07f}, {1, 0}}, 1e-6);
  ExpectPolesSurLeurNoeud(*d);
}

TEST(SpolaireConvertir, ManyBezierPolesAllComeAlong) {
  t_polygone_2d poly;
  // Long enough to show that neither the conversion nor the search in diviser stops at some
  // smaller number of poles.
  const int32_t n = 300;
  for (int32_t i = 0; i < n; ++i) {
    const float x = float(i) / (n - 1);
    poly.ajouter({x, 0.1f * x * (1 - x)});
  }
  t_courbe_bezier b(kP1CourbeSpolaire, kP2CourbeSpolaire, kVdCourbeSpolaire);
  b.InitFromPolyAdim(poly);
  ASSERT_EQ(b.NbPointsControle(), n);
  auto c = t_courbe_spolaire::convertir(b);
  ASSERT_EQ(c->NbPointsControle(), n);
  EXPECT_TRUE(VectNear(c->get_le_pole(280).P[1], poly.get_element(280), 1e-6));
  // Dividing far down the list finds its place too.
  EXPECT_EQ(c->diviser(284.5f / (n - 1)), 2850);
  EXPECT_NEAR(c->get_le_pole(285).P[1][0], 284.5 / (n - 1), 1e-7);
}

TEST(SpolaireConvertir, PolarSplineIsCopiedAndOtherKindsGiveTheChord) {
  auto source = Spolaire({{0.3f, 0.08f}});
  source->SetRho(0.25f);
  source->SetoptionCourbe(1);
  auto c = t_courbe_spolaire::convertir(*source);
  EXPECT_EQ(Noeuds(*c), Noeuds(*source));
  EXPECT_EQ(c->Rho(), 0.25f);
  EXPECT_EQ(c->optionCourbe(), 1);

  t_courbe_polyline3dNonPlane autre(kP1CourbeSpolaire, kP2CourbeSpolaire, kVdCourbeSpolaire);
  // This kind has no knots to hand over, so only the ends and the direction come along.
  auto d = t_courbe_spolaire::convertir(autre);
  ExpectNoeuds(*d, {{0, 0}, {1, 0}}, 0);
  EXPECT_EQ(d->Point2(), kP2CourbeSpolaire);
}

// ---- Knots and control points

TEST(SpolairePoints, DiviserInsertsAKnotOnTheCurve) {
  t_courbe_spolaire c(kP1CourbeSpolaire, kP2CourbeSpolaire, kVdCourbeSpolaire);
  // The returned id is ten times the index of the new knot, here 1.
  EXPECT_EQ(c.diviser(0.5f), 10);
  ExpectNoeuds(c, {{0, 0}, {0.5f, 0}, {1, 0}}, 0);
  ExpectPolesSurLeurNoeud(c);

  auto d = Spolaire({{0.3f, 0.08f}, {0.6f, 0.12f}});
  // Read before dividing, because the new knot must sit at the depth the curve has at that moment.
  // It lands after the knot at 0.6, at index 3.
  const float y = d->Creux_a(0.7f);
  EXPECT_EQ(d->diviser(0.7f), 30);
  ExpectNoeuds(*d, {{0, 0}, {0.3f, 0.08f}, {0.6f, 0.12f}, {0.7f, y}, {1, 0}}, 0);
  EXPECT_NEAR(d->Creux_a(0.7f), y, 1e-6);
}

TEST(SpolairePoints, EndKnotsMoveTheEndsOnlyInThePlane) {
  auto c = Spolaire({{0.3f, 0.08f}});
  // The ends are fixed at (0, 0) and (1, 0) in dimensionless terms, so none of these four calls
  // may change anything. Id 20 is the last knot here, and id 5 belongs to no control point.
  c->Posi_Indep_adim(0, 1, 0.2f, 0.3f);
  c->set_point_controle_adim(0, {0.2f, 0.3f});
  c->set_point_controle_adim(5, {0.2f, 0.3f});
  c->set_point_controle_adim(20, {0.9f, 0.3f});
  ExpectNoeuds(*c, {{0, 0}, {0.3f, 0.08f}, {1, 0}}, 0);
  EXPECT_EQ(c->Point1(), kP1CourbeSpolaire);

  c->set_point_controle(0, {2, 3});
  EXPECT_EQ(c->Point1(), (t_vect3{2, 3, 0}));
  // The chord is now (7 − 2, 9 − 3) = (5, 6), and vectdir is that turned by +90°.
  EXPECT_EQ(c->vectdir(), (t_vect3{-6, 5, 0}));
  c->set_point_controle(20, {12, 3});
  EXPECT_EQ(c->Point2(), (t_vect3{12, 3, 0}));
  EXPECT_EQ(c->vectdir(), (t_vect3{0, 10, 0}));
  // The interior knot keeps its dimensionless place, so in the plane it follows the moved chord.
  ExpectNoeuds(*c, {{0, 0}, {0.3f, 0.08f}, {1, 0}}, 0);
}

TEST(SpolairePoints, InteriorKnotsInThePlaneAndDimensionless) {
  auto c = Spolaire({{0.3f, 0.08f}, {0.6f, 0.12f}});
  EXPECT_TRUE(VectNear(c->get_point_controle(10), c->AdimVersPlan(0.3f, 0.08f), 1e-6));
  EXPECT_TRUE(VectNear(c->get_point_controle_adim(20), t_vect2{0.6f, 0.12f}, 0));
  // A negative depth puts the knot on the other side of the chord.
  c->set_point_controle(10, c->AdimVersPlan(0.25f, -0.05f));
  EXPECT_TRUE(VectNear(c->get_le_pole(1).P[1], t_vect2{0.25f, -0.05f}, 1e-6));
  EXPECT_NEAR(c->Creux_a(0.25f), -0.05, 1e-5);
  c->set_point_controle_adim(20, {0.65f, 0.2f});
  EXPECT_EQ(c->get_le_pole(2).P[1], (t_vect2{0.65f, 0.2f}));
  EXPECT_NEAR(c->Creux_a(0.65f), 0.2, 1e-6);
  // Only the knot moves.
  EXPECT_EQ(c->get_le_pole(2).P[0], (t_vect2{0.6f, 0.12f}));

  // The active point.
  c->set_point_controle(1, c->AdimVersPlan(0.4f, 0.3f));
  // Id 1 slides along the curve: only the position 0.4 is kept, and the depth of 0.3 is ignored.
  EXPECT_NEAR(c->temps_actif(), 0.4, 1e-6);
  c->set_point_controle_adim(1, {0.45f, 9});
  EXPECT_EQ(c->temps_actif(), 0.45f);
  // Read back, the active point has the curve's own depth, not the 9 that was passed.
  EXPECT_EQ(c->get_point_controle_adim(1), (t_vect2{0.45f, c->Creux_a(0.45f)}));
  const t_vect3 actif = c->Point_a(0.45f);
  EXPECT_TRUE(VectNear(c->get_point_controle(1), t_vect2{actif[0], actif[1]}, 0));
}

TEST(SpolairePoints, ValidIdsAndUnansweredOnes) {
  auto c = Spolaire({{0.3f, 0.08f}});
  // With three knots, 0, 10 and 20 name them by index, 1 is the active point and 2 is a second
  // name for the last end.
  for (int32_t id : {0, 1, 2, 10, 20}) EXPECT_TRUE(c->IsIdPointControleValide(id)) << id;
  for (int32_t id : {3, 4, 5, 11, 30, -10}) {
    EXPECT_FALSE(c->IsIdPointControleValide(id)) << id;
    // Both outputs start with values that give them away: an untouched flag would stay true, and
    // the point must keep (-3, -4).
    bool valide = true;
    t_vect2 p{-3, -4};
    c->get_point_controle_valide(id, valide, p);
    EXPECT_FALSE(valide) << id;
    EXPECT_EQ(p, (t_vect2{-3, -4})) << id;
  }
}

TEST(SpolairePoints, GlobalIdsAndAdjustmentOrder) {
  auto c = Spolaire({{0.3f, 0.08f}, {0.6f, 0.12f}});
  struct Cas {
    int32_t global, courbe;
  };
  // Global ids number the knots 0 to 3 without gaps. The last one comes back as 2, not 30, and
  // anything outside the range gives -1.
  for (const Cas& k : std::vector<Cas>{{0, 0}, {1, 10}, {2, 20}, {3, 2}, {4, -1}, {-1, -1}}) {
    int32_t id = -9;
    c->ConvertIdPointDeControle_idGlobal_To_idCourbe(k.global, id, true);
    EXPECT_EQ(id, k.courbe) << k.global;
  }
  // The other way round, 2 and 30 both lead to global id 3. The active point has no global id, nor
  // has 5 or 40.
  for (const Cas& k : std::vector<Cas>{{0, 0}, {3, 2}, {1, 10}, {2, 20}, {3, 30}, {-1, 5}, {-1, 40}, {-1, 1}}) {
    int32_t g = -9;
    c->ConvertIdPointDeControle_idCourbe_To_idGlobal(k.courbe, g);
    EXPECT_EQ(g, k.global) << k.courbe;
  }
  t_liste_indice ordre;
  c->FillListIdPointDeControleGlobalDansOrdreAjustement(ordre);
  // Both ends are adjusted before the interior knots.
  EXPECT_EQ(ordre.Items(), (std::vector<int32_t>{0, 3, 1, 2}));
  t_liste_indice pole;
  c->FillListIdPointDeControleGlobalFromIdPoleCourbe(20, pole);
  c->FillListIdPointDeControleGlobalFromIdPoleCourbe(15, pole);
  c->FillListIdPointDeControleGlobalFromIdPoleCourbe(2, pole);
  // The list is added to, not replaced. Pole 20 gives 2, the invalid 15 adds nothing and the end
  // id 2 gives 3.
  EXPECT_EQ(pole.Items(), (std::vector<int32_t>{2, 3}));
}

TEST(SpolairePoints, OnlyInteriorKnotsCanBeRemoved) {
  auto c = Spolaire({{0.3f, 0.08f}});
  // Ids 0 and 20 are the ends, 15 is no multiple of 10, and 30 and -10 fall outside the list.
  for (int32_t id : {0, 20, 15, 30, -10}) EXPECT_FALSE(c->suppression_point(id)) << id;
  EXPECT_EQ(c->NbPointsControle(), 3);
  EXPECT_TRUE(c->suppression_point(10));
  ExpectNoeuds(*c, {{0, 0}, {1, 0}}, 0);
  EXPECT_EQ(c->Creux_a(0.3f), 0);
}

TEST(SpolairePoints, InsererPointPutsAWholePoleOnTheGivenPoint) {
  auto c = Spolaire({{0.6f, 0.12f}});
  // The second argument is the index the new pole takes, so it goes between the start and the knot
  // at 0.6.
  c->InsererPoint(c->AdimVersPlan(0.3f, 0.05f), 1);
  ASSERT_EQ(c->NbPointsControle(), 4);
  EXPECT_TRUE(VectNear(c->get_le_pole(1).P[1], t_vect2{0.3f, 0.05f}, 1e-6));
  ExpectPolesSurLeurNoeud(*c);
  EXPECT_NEAR(c->Creux_a(0.3f), 0.05, 1e-5);
  // Index 0 would put a pole ahead of the start, so the call leaves the curve as it is.
  c->InsererPoint(c->AdimVersPlan(0.1f, 0.05f), 0);
  EXPECT_EQ(c->NbPointsControle(), 4);
}

TEST(SpolairePoints, CrowdedEndKnotsArePulledOntoTheCurve) {
  // Three poles: nothing, however crowded.
  auto trois = Spolaire({{0.01f, 0.01f}});
  trois->AjusterPointsTropProchesLimites(0.2f);
  ExpectNoeuds(*trois, {{0, 0}, {0.01f, 0.01f}, {1, 0}}, 0);

  auto c = Spolaire({{0.02f, 0.02f}, {0.4f, 0.1f}, {0.7f, 0.09f}});
  // The reference is copied first, because the adjusted knot is compared with the curve as it
  // stood before the move.
  std::unique_ptr<t_courbe> ancienne = c->get_copy();
  c->AjusterPointsTropProchesLimites(0.2f);
  const std::vector<t_vect2> noeuds = Noeuds(*c);
  // The construction line crosses the chord about a fifth of the way to knot 2.
  EXPECT_NEAR(noeuds[1][0], 0.08, 0.02);
  EXPECT_GT(noeuds[1][1], 0.02f);
  // On the curve as it was, within its sampling.
  EXPECT_NEAR(noeuds[1][1], ancienne->Creux_a(noeuds[1][0]), 1e-3);
  // The last interior knot is not crowded and stays.
  EXPECT_EQ(noeuds[3], (t_vect2{0.7f, 0.09f}));

  // The end side, mirrored.
  auto d = Spolaire({{0.3f, 0.09f}, {0.6f, 0.1f}, {0.98f, 0.02f}});
  d->AjusterPointsTropProchesLimites(0.2f);
  const std::vector<t_vect2> n2 = Noeuds(*d);
  // Knot 2 stands at 0.6, which is 0.4 from the end. A fifth of that is 0.08, so the knot at 0.98
  // is drawn back to about 0.92.
  EXPECT_NEAR(n2[3][0], 1 - 0.08, 0.02);
  EXPECT_EQ(n2[1], (t_vect2{0.3f, 0.09f}));
}

// ---- Edits

TEST(SpolaireEdits, InverserKeepsTheShapeInThePlane) {
  auto c = Spolaire({{0.2f, 0.05f}, {0.45f, 0.12f}, {0.8f, 0.06f}});
  std::vector<t_vect3> avant;
  for (float t : {0.0f, 0.1f, 0.35f, 0.6f, 0.9f, 1.0f}) avant.push_back(c->Point_a(t));
  c->inverser();
  EXPECT_EQ(c->Point1(), kP2CourbeSpolaire);
  EXPECT_EQ(c->Point2(), kP1CourbeSpolaire);
  // The reversed chord (-6, -8) turned by +90° gives (8, -6), the opposite of the old vectdir.
  // Depths must change sign for the shape to stay where it was.
  EXPECT_EQ(c->vectdir(), (t_vect3{8, -6, 0}));
  // Each knot (x, y) becomes (1 − x, −y) and the order is reversed: the last interior knot (0.8,
  // 0.06) comes first as (0.2, -0.06).
  ExpectNoeuds(*c, {{0, 0}, {0.2f, -0.06f}, {0.55f, -0.12f}, {0.8f, -0.05f}, {1, 0}}, 1e-6);
  size_t i = 0;
  // Each parameter is 1 minus the one sampled before the reversal, so 0.35 is compared with 0.65.
  for (float t : {1.0f, 0.9f, 0.65f, 0.4f, 0.1f, 0.0f}) EXPECT_TRUE(VectNear(c->Point_a(t), avant[i++], 1e-4)) << t;
}

TEST(SpolaireEdits, EtirerKeepsTheDepthSize) {
  auto c = Spolaire({{0.3f, 0.08f}});
  c->etirer({1, 1, 0}, {13, 17, 0});
  // The chord doubles from 10 to 20, and vectdir doubles with it.
  EXPECT_TRUE(VectNear(c->vectdir(), t_vect3{-16, 12, 0}, 1e-5));
  EXPECT_EQ(c->Point2(), (t_vect3{13, 17, 0}));
  // The real depth stays 0.08 × 10 = 0.04 × 20 = 0.8, and all three nodes of the pole are
  // rescaled, not just the knot.
  for (const t_vect2& nd : c->get_le_pole(1).P) EXPECT_NEAR(nd[1], 0.04, 1e-7);
  c->etirer({1, 1, 0}, {-5, -7, 0});
  // These ends run against the current direction of the chord, and they come out exchanged, so the
  // curve keeps its direction.
  EXPECT_EQ(c->Point1(), (t_vect3{-5, -7, 0}));
  EXPECT_EQ(c->Point2(), (t_vect3{1, 1, 0}));
}

TEST(SpolaireEdits, SymmetriesActOnTheKnots) {
  auto c = Spolaire({{0.2f, 0.05f}, {0.45f, 0.12f}, {0.7f, 0.06f}});
  // Mirrors the curve across its chord: positions stay and depths change sign.
  c->SymAxis();
  ExpectNoeuds(*c, {{0, 0}, {0.2f, -0.05f}, {0.45f, -0.12f}, {0.7f, -0.06f}, {1, 0}}, 0);
  c->SetSymmetrical();
  // The first half decides. The knot at 0.2 is mirrored to 0.8 in place of the one at 0.7, and the
  // middle knot moves to 0.5 but keeps its depth.
  ExpectNoeuds(*c, {{0, 0}, {0.2f, -0.05f}, {0.5f, -0.12f}, {0.8f, -0.05f}, {1, 0}}, 1e-7);
}

TEST(SpolaireEdits, CopiesAndCopiedValues) {
  auto c = Spolaire({{0.3f, 0.08f}, {0.6f, 0.12f}});
  // Every setting leaves its default, so one that get_copy forgot would show up below.
  c->SetRho(0.1f);
  c->SetoptionCourbe(1);
  c->SetCourbeParametree(true);
  c->SetprecisionCourbe(20);
  std::unique_ptr<t_courbe> copie = c->get_copy();
  auto* k = dynamic_cast<t_courbe_spolaire*>(copie.get());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(Noeuds(*k), Noeuds(*c));
  EXPECT_EQ(k->Rho(), 0.1f);
  EXPECT_EQ(k->optionCourbe(), 1);
  EXPECT_TRUE(k->CourbeParametree());
  EXPECT_EQ(k->precisionCourbe(), 20);
  EXPECT_EQ(k->Point_a(0.3f), c->Point_a(0.3f));
  k->set_point_controle_adim(10, {0.35f, 0.2f});
  // Moving a knot of the copy must leave the source alone: the two do not share their poles.
  EXPECT_EQ(c->get_le_pole(1).P[1], (t_vect2{0.3f, 0.08f}));

  // recopierValeurs takes the poles, the flag and the option, not Rho.
  t_courbe_spolaire r(kP1CourbeSpolaire, kP2CourbeSpolaire, kVdCourbeSpolaire);
  r.recopierValeurs(*c);
  EXPECT_EQ(Noeuds(r), Noeuds(*c));
  EXPECT_EQ(r.Rho(), 0);
  EXPECT_EQ(r.optionCourbe(), 1);
  EXPECT_TRUE(r.CourbeParametree());
  // The points agree although Rho is 0 here and 0.1 in the source, so Rho has no visible effect on
  // this parametrised curve.
  EXPECT_TRUE(VectNear(r.Point_a_adim(0.5f), c->Point_a_adim(0.5f), 1e-6));
  // From itself it keeps its poles.
  r.recopierValeurs(r);
  // Emptying the list before reading the source would lose all four poles when the two are the
  // same curve.
  EXPECT_EQ(r.NbPointsControle(), 4);
  // From another kind, only the flag.
  auto s = Spolaire({{0.3f, 0.08f}});
  s->SetCourbeParametree(true);
  s->recopierValeurs(*Parabole(0.1f, 0.4f));
  // The flag was true and is overwritten with that of the parabola, while the three knots stay.
  EXPECT_FALSE(s->CourbeParametree());
  EXPECT_EQ(s->NbPointsControle(), 3);
}
