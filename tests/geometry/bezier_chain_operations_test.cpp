// Chain operations: element list, chain parameter, splitting, deleting, closing,
// building, cleaning, reordering, depth, cached values, transforms and copies.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "bezier_chain_fixtures.h"

namespace {

// Two curves of different shape joined at (3, 0), so that a result taken from the wrong element
// cannot pass by accident.
std::unique_ptr<t_bezier> DeuxArcs() {
  auto chain = std::make_unique<t_bezier>();
  chain->ajoute(Elem({0, 0}, {1, 2}, {2, 2}, {3, 0}));
  chain->ajoute(Elem({3, 0}, {4, -2}, {6, -1}, {7, 1}));
  return chain;
}

}  // namespace

TEST(BezierChainOperations, ChainParameterGivesEveryElementAnEqualShare) {
  auto chain = DeuxArcs();
  struct Cas {
    float p;
    int32_t element;
    float t;
  };
  // With two elements, p is doubled: 0.75 gives 1.5, hence element 1 at 0.5. A joint belongs to
  // the element that starts there, so 0.5 is element 1 at 0. The value 1 has no next element and
  // is the end of the last one.
  for (const Cas& c : {Cas{0, 0, 0}, Cas{0.25f, 0, 0.5f}, Cas{0.5f, 1, 0}, Cas{0.75f, 1, 0.5f}, Cas{1, 1, 1}}) {
    SCOPED_TRACE(c.p);
    EXPECT_TRUE(VectNear(chain->coordonnees(c.p), chain->get_element(c.element)->coordonnees(c.t), 1e-6));
  }
  float t = -1;
  EXPECT_EQ(chain->IndiceEtTempsElementCorrespondant(0.75f, t), 1);
  EXPECT_FLOAT_EQ(t, 0.5f);
  // At 1 this lookup stops at 0.999 of the last element, whereas coordonnees(1) gives its exact
  // end. Operations that split at the result therefore get a parameter strictly inside the
  // element.
  EXPECT_EQ(chain->IndiceEtTempsElementCorrespondant(1, t), 1);
  EXPECT_FLOAT_EQ(t, 0.999f);
}

TEST(BezierChainOperations, SplittingKeepsTheShapeAndReturnsTheNewJoint) {
  auto chain = DeuxArcs();
  // Splitting changes the chain in place, so the original shape is kept in a copy to compare with.
  auto origine = t_bezier::copie(*chain, false);
  // 0.75 falls in element 1 at 0.5. The new joint comes after elements 0 and 1, so it is joint 2,
  // id 20.
  EXPECT_EQ(chain->diviser(0.75f), 20);
  ASSERT_EQ(chain->Count(), 3);
  t_element_bezier& ancien = *origine->get_element(1);
  // The bound lies slightly above 1 because the float step of 0.05 accumulates rounding, and the
  // last sample near 1 should still be tested.
  for (float s = 0; s <= 1.0001f; s += 0.05f) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(VectNear(chain->get_element(0)->coordonnees(s), origine->get_element(0)->coordonnees(s), 1e-5));
    // The first half runs over 0 to 0.5 of the old element and the second over 0.5 to 1, each at
    // half speed. Comparing at equal parameters checks the parametrisation as well as the shape.
    EXPECT_TRUE(VectNear(chain->get_element(1)->coordonnees(s), ancien.coordonnees(0.5f * s), 1e-5));
    EXPECT_TRUE(VectNear(chain->get_element(2)->coordonnees(s), ancien.coordonnees(0.5f + 0.5f * s), 1e-5));
  }
  EXPECT_TRUE(VectNear(chain->get_point_controle(20), ancien.coordonnees(0.5f), 1e-6));
}

TEST(BezierChainOperations, SplittingAtTheEndSplitsTheLastElementJustShortOfIt) {
  auto chain = DeuxArcs();
  auto origine = t_bezier::copie(*chain, false);
  EXPECT_EQ(chain->diviser(1), 20);
  ASSERT_EQ(chain->Count(), 3);
  // The cut is at 0.999 and not at 1, which leaves a short last element instead of one of zero
  // length.
  EXPECT_TRUE(VectNear(chain->get_point_controle(20), origine->get_element(1)->coordonnees(0.999f), 1e-5));
  // Id 1 is the chain end, which the split must leave exactly in place.
  EXPECT_TRUE(VectNear(chain->get_point_controle(1), {7, 1}, 0));
}

TEST(BezierChainOperations, SplittingAStraightElementGivesTwoStraightHalves) {
  auto chain = Polyligne({{0, 0}, {6, 0}});
  EXPECT_EQ(chain->diviser(0.5f), 10);
  ASSERT_EQ(chain->Count(), 2);
  // Abscissas of P0 to P3 for both halves: cut at 3, each half has its handles at its own thirds,
  // 1 and 2, then 4 and 5.
  const float attendus[2][4] = {{0, 1, 2, 3}, {3, 4, 5, 6}};
  for (int32_t k = 0; k < 2; ++k) {
    EXPECT_TRUE(chain->get_element(k)->Segment());
    for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(VectNear(chain->get_element(k)->get_point_controle(i), {attendus[k][i], 0}, 1e-5));
  }
}

// Merging keeps P0 and P1 of the element before the joint and P2 and P3 of the one after it. The
// handles at the deleted joint are lost, so unlike a split the shape changes.
TEST(BezierChainOperations, DeletingAJointMergesTheTwoElementsAroundIt) {
  struct Cas {
    int32_t id;
    std::vector<t_vect2> points;
  };
  // Deleting 10 joins (0, 0), (1, 1) with (5, -1), (6, 0). Id 25 acts as joint 2, the same as 20.
  // The end ids 0 and 1 have only one neighbour, so the first or last element is simply dropped.
  const Cas cas[] = {
      {10, {{0, 0}, {1, 1}, {5, -1}, {6, 0}, {6, 0}, {7, 1}, {8, 1}, {9, 0}}},
      {25, {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {3, 0}, {4, -1}, {8, 1}, {9, 0}}},
      {0, {{3, 0}, {4, -1}, {5, -1}, {6, 0}, {6, 0}, {7, 1}, {8, 1}, {9, 0}}},
      {1, {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {3, 0}, {4, -1}, {5, -1}, {6, 0}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.id);
    auto chain = TroisArcs();
    chain->supprimer_point(c.id);
    EXPECT_EQ(PointsControle(*chain), c.points);
  }
  // Handles, the ids 5 and 8, and the end written as 30 delete nothing; only 1 removes the end
  // point.
  for (int32_t id : {2, 5, 8, 11, 12, 30, -10}) {
    SCOPED_TRACE(id);
    auto chain = TroisArcs();
    chain->supprimer_point(id);
    EXPECT_EQ(chain->Count(), 3);
  }
  // The last remaining element cannot be removed this way, so deleting points never empties a
  // chain.
  auto seul = Polyligne({{0, 0}, {1, 0}});
  seul->supprimer_point(0);
  EXPECT_EQ(seul->Count(), 1);
}

TEST(BezierChainOperations, RemovingDoublesMergesAZeroLengthStraightElementForward) {
  auto chain = std::make_unique<t_bezier>();
  chain->ajoute(Elem({0, 0}, {1, 1}, {2, 1}, {3, 0}));
  // A straight element of zero length between two curves, the case to be cleaned.
  chain->ajoute(Ligne({3, 0}, {3, 0}));
  chain->ajoute(Elem({3, 0}, {4, 2}, {5, 2}, {6, 0}));
  chain->SupprimerDoublons();
  ASSERT_EQ(chain->Count(), 2);
  const t_element_bezier& second = *chain->get_element(1);
  // The merged element keeps the straight flag of the absorbed one, so the curve that followed
  // becomes a line from (3, 0) to (6, 0).
  EXPECT_TRUE(second.Segment());
  EXPECT_TRUE(VectNear(second.get_point_controle(0), {3, 0}, 0));
  EXPECT_TRUE(VectNear(second.get_point_controle(3), {6, 0}, 0));

  // A point element at the end is absorbed by the one before it.
  auto fin = Polyligne({{0, 0}, {4, 0}, {4, 0}});
  // There is no next element to merge into, so the merge goes backwards and the end stays at (4,
  // 0).
  fin->SupprimerDoublons();
  ASSERT_EQ(fin->Count(), 1);
  EXPECT_TRUE(VectNear(fin->get_point_controle(1), {4, 0}, 0));
}

TEST(BezierChainOperations, ClosingAddsAStraightReturnUnlessTheEndsAlreadyMeet) {
  auto ouvert = Polyligne({{0, 0}, {4, 0}, {4, 3}});
  // The ends are 5 apart, so closing adds a third element from (4, 3) back to (0, 0).
  ouvert->fermer();
  ASSERT_EQ(ouvert->Count(), 3);
  EXPECT_TRUE(ouvert->ferme());
  const t_element_bezier& retour = *ouvert->get_element(2);
  EXPECT_TRUE(retour.Segment());
  EXPECT_TRUE(VectNear(retour.get_point_controle(0), {4, 3}, 0));
  EXPECT_TRUE(VectNear(retour.get_point_controle(3), {0, 0}, 0));
  // The return has its handles on the midpoint (2, 1.5), not at thirds like the elements built
  // from points.
  EXPECT_TRUE(VectNear(retour.get_point_controle(1), {2, 1.5f}, 0));
  // isFerme looks at the geometry, while ferme above reports the stored flag. After closing, both
  // must agree.
  EXPECT_TRUE(ouvert->isFerme());

  // The ends are 5e-10 apart. They count as meeting, but the flag starts false: closing then sets
  // only the flag and adds no tiny element.
  auto presque = Polyligne({{0, 0}, {4, 0}, {4, 3}, {0, 5e-10f}});
  EXPECT_FALSE(presque->ferme());
  presque->fermer();
  EXPECT_EQ(presque->Count(), 3);
  EXPECT_TRUE(presque->ferme());
}

TEST(BezierChainOperations, IsFermeComparesTheGapWithTheFrame) {
  EXPECT_TRUE(Polyligne({{0, 0}, {100, 0}, {100, 100}, {0.05f, 0}})->isFerme());
  EXPECT_FALSE(Polyligne({{0, 0}, {100, 0}, {100, 100}, {0.2f, 0}})->isFerme());
}

TEST(BezierChainOperations, BuildingFromPointsGivesStraightElementsAtThirds) {
  auto chain = Polyligne({{0, 0}, {3, 0}, {3, 3}, {0, 3}});
  ASSERT_EQ(chain->Count(), 3);
  for (int32_t k = 0; k < 3; ++k) EXPECT_TRUE(chain->get_element(k)->Segment());
  // The second element goes from (3, 0) to (3, 3), so its handles fall on (3, 1) and (3, 2).
  EXPECT_TRUE(VectNear(chain->get_element(1)->get_point_controle(1), {3, 1}, 1e-6));
  EXPECT_TRUE(VectNear(chain->get_element(1)->get_point_controle(2), {3, 2}, 1e-6));

  // An empty list of points replaces the former elements by none; it does not leave the chain as
  // it was.
  chain->initialise_from_poly(t_liste_vect2{});
  EXPECT_EQ(chain->Count(), 0);
  // One point cannot span an element, so a single degenerate element is made with both ends on it.
  auto point = Polyligne({{2, 5}});
  ASSERT_EQ(point->Count(), 1);
  EXPECT_TRUE(VectNear(point->get_point_controle(0), {2, 5}, 0));
  EXPECT_TRUE(VectNear(point->get_point_controle(1), {2, 5}, 0));
}

TEST(BezierChainOperations, FillPolyAppendsTheJointsAfterWhatIsThere) {
  auto chain = TroisArcs();
  t_liste_vect2 poly;
  poly.Ajouter({-5, -5});
  chain->FillPolyWithControlPoints(poly);
  // The point already in the list stays in front. Three elements add four joints, each shared
  // joint once.
  EXPECT_EQ(poly.Items(), (std::vector<t_vect2>{{-5, -5}, {0, 0}, {3, 0}, {6, 0}, {9, 0}}));
}

TEST(BezierChainOperations, StartWithElementRotatesTheElements) {
  auto chain = Polyligne({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  // The addresses are noted because the elements themselves must be moved round, not copied:
  // pointers held by a caller stay valid.
  const t_element_bezier* e0 = chain->get_element(0);
  const t_element_bezier* e1 = chain->get_element(1);
  const t_element_bezier* e2 = chain->get_element(2);
  // The order 0, 1, 2 becomes 2, 0, 1. The ends of this chain meet, so it remains continuous after
  // the rotation.
  chain->StartBezierWithElem(2);
  EXPECT_EQ(chain->get_element(0), e2);
  EXPECT_EQ(chain->get_element(1), e0);
  EXPECT_EQ(chain->get_element(2), e1);
  EXPECT_TRUE(VectNear(chain->get_point_controle(0), {1, 1}, 0));
}

TEST(BezierChainOperations, DepthIsSignedRelativeToTheChord) {
  auto chain = std::make_unique<t_bezier>();
  // At the middle the handles weigh 3/4 together, so the height is 0.75 * 2 = 1.5. Divided by the
  // chord of 10, this gives 0.15.
  chain->ajoute(Elem({0, 0}, {10.0f / 3, 2}, {20.0f / 3, 2}, {10, 0}));
  EXPECT_NEAR(chain->Creux_at(0.5f), 0.15f, 1e-5);
  chain->get_element(0)->inverser();
  // The element was reversed directly and not through the chain, so the chain is told to drop its
  // cached curve before the next reading.
  chain->invalider_courbe();
  // The chord now runs the other way and the same bump lies on its other side, hence the opposite
  // sign.
  EXPECT_NEAR(chain->Creux_at(0.5f), -0.15f, 1e-5);
}

TEST(BezierChainOperations, LengthAreaAndCentreOfAUnitSquare) {
  auto carre = Polyligne({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  // Four straight elements add one point each to the start, so 5. The precise polyline samples
  // straight elements as well, with 50 intervals each.
  EXPECT_EQ(carre->Polygone().Count(), 5);
  EXPECT_FLOAT_EQ(carre->Ldev(), 4);
  EXPECT_FLOAT_EQ(carre->surface(), 1);
  EXPECT_TRUE(VectNear(carre->centre(), {0.5f, 0.5f}, 1e-6));
  EXPECT_EQ(carre->Polygone_precis().Count(), 4 * 50 + 1);

  // A point write drops the cached values.
  carre->set_point_controle(20, {2, 2});
  // The corner (1, 1) has moved to (2, 2). The outline (0, 0), (1, 0), (2, 2), (0, 1) has area 2,
  // and its sides measure 1, the root of 5 twice, and 1. The values read above were cached, so
  // they must be recomputed.
  EXPECT_NEAR(carre->surface(), 2, 1e-5);
  EXPECT_NEAR(carre->Ldev(), 2 + 2 * std::sqrt(5.0), 1e-5);

  t_bezier vide;
  EXPECT_EQ(vide.Polygone().Count(), 0);
  // An empty chain has zero length and its centre at the origin, and none of these readings
  // raises.
  EXPECT_EQ(vide.Ldev(), 0);
  EXPECT_TRUE(VectNear(vide.centre(), {0, 0}, 0));
}

TEST(BezierChainOperations, CurvedElementsContributeTheirSamplesToThePolyline) {
  auto chain = DeuxArcs();
  chain->ajoute(Ligne({7, 1}, {9, 1}));
  t_polygone_2d& poly = chain->Polygone();
  // The start, 50 new samples for each curve and a single end for the straight element make 102
  // points. Joints are not repeated, so the last index is 101.
  ASSERT_EQ(poly.Count(), 1 + 50 + 50 + 1);
  EXPECT_TRUE(VectNear(poly.get_element(25), chain->get_element(0)->coordonnees(0.5f), 1e-6));
  EXPECT_TRUE(VectNear(poly.get_element(101), {9, 1}, 0));
}

TEST(BezierChainOperations, TransformsMoveEveryControlPoint) {
  // A row pairs a transform with the formula its result must obey, applied to each control point
  // read before the call.
  struct Cas {
    const char* nom;
    std::function<void(t_bezier&)> transforme;
    std::function<t_vect2(const t_vect2&)> attendu;
  };
  const double quart = std::numbers::pi / 2;
  // Translation subtracts its arguments: (2, -3) takes P to (x - 2, y + 3). The symmetries mirror
  // about a line at the given coordinate, so y becomes 2 - y about y = 1 and x becomes 4 - x about
  // x = 2.
  const Cas cas[] = {
      {"Translation", [](t_bezier& b) { b.Translation(2, -3); }, [](const t_vect2& P) { return t_vect2{P[0] - 2, P[1] + 3}; }},
      {"Pivote", [&](t_bezier& b) { b.Pivote(float(quart)); }, [](const t_vect2& P) { return t_vect2{-P[1], P[0]}; }},
      {"SymetrieAxeX", [](t_bezier& b) { b.SymetrieAxeX(1); }, [](const t_vect2& P) { return t_vect2{P[0], 2 - P[1]}; }},
      {"SymetrieAxeY", [](t_bezier& b) { b.SymetrieAxeY(2); }, [](const t_vect2& P) { return t_vect2{4 - P[0], P[1]}; }},
      {"ChangeEchelle X", [](t_bezier& b) { b.ChangeEchelle('X', 2); }, [](const t_vect2& P) { return t_vect2{2 * P[0], P[1]}; }},
      {"ChangeEchelle Y", [](t_bezier& b) { b.ChangeEchelle('Y', 3); }, [](const t_vect2& P) { return t_vect2{P[0], 3 * P[1]}; }},
      {"ChangeEchelleXY", [](t_bezier& b) { b.ChangeEchelleXY(2); }, [](const t_vect2& P) { return t_vect2{2 * P[0], 2 * P[1]}; }},
      // (1, 1)→(1, 3) turned to +x: a quarter turn clockwise about (1, 1).
      {"RotationHoriz", [](t_bezier& b) { b.RotationHoriz({1, 1}, {1, 3}); },
       [](const t_vect2& P) { return t_vect2{1 + (P[1] - 1), 1 - (P[0] - 1)}; }},
      // From (1, 1)→(2, 1) to (1, 1)→(0, 1): a half turn about (1, 1).
      {"Rotation3pts", [](t_bezier& b) { b.Rotation3pts({1, 1}, {2, 1}, {0, 1}); },
       [](const t_vect2& P) { return t_vect2{2 - P[0], 2 - P[1]}; }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh chain for each row, as the transforms would otherwise accumulate.
    auto chain = TroisArcs();
    const std::vector<t_vect2> avant = PointsControle(*chain);
    c.transforme(*chain);
    const std::vector<t_vect2> apres = PointsControle(*chain);
    for (size_t i = 0; i < avant.size(); ++i) EXPECT_TRUE(VectNear(apres[i], c.attendu(avant[i]), 2e-5)) << "point " << i;
  }
}

TEST(BezierChainOperations, TransformsKeepStraightHandlesOnTheMidpoint) {
  auto chain = Polyligne({{0, 0}, {3, 0}, {3, 3}});
  // Translation by (-1, -1) moves the points by (+1, +1). Moving the ends of a straight element
  // recentres its handles, so they leave the thirds set when the chain was built.
  chain->Translation(-1, -1);
  for (int32_t k = 0; k < 2; ++k) {
    const t_element_bezier& e = *chain->get_element(k);
    t_vect2 milieu{(e.get_point_controle(0)[0] + e.get_point_controle(3)[0]) / 2,
                   (e.get_point_controle(0)[1] + e.get_point_controle(3)[1]) / 2};
    EXPECT_TRUE(VectNear(e.get_point_controle(1), milieu, 1e-6));
  }
  // The end (3, 3) becomes (4, 4), which confirms the direction of the shift.
  EXPECT_EQ(chain->get_point_controle(1), (t_vect2{4, 4}));
}

TEST(BezierChainOperations, ScalingScalesTheWidthEvenWithoutElements) {
  t_bezier vide;
  vide.SetWidth(1.5f);
  // Scaling along X alone applies the full factor to the width: 1.5 * 2 = 3. The width belongs to
  // the chain, so the absence of elements must not skip it.
  vide.ChangeEchelle('X', 2);
  EXPECT_FLOAT_EQ(vide.Width(), 3);
  vide.ChangeEchelleXY(0.5f);
  EXPECT_FLOAT_EQ(vide.Width(), 1.5f);
  // Moving an empty chain is allowed and must not create an element.
  vide.Translation(1, 1);
  EXPECT_EQ(vide.Count(), 0);
}

TEST(BezierChainOperations, NearestChainParameterTakesTheFirstOfEqualSamples) {
  // A loop whose ends meet exactly at the origin: (0, -1) is as near to both.
  t_bezier boucle;
  boucle.ajoute(Elem({0, 0}, {1, 1}, {-1, 1}, {0, 0}));
  // Confirms the premise of the tie: if the ends did not meet exactly, one of them would really be
  // nearer and the next check would prove nothing.
  ASSERT_EQ(boucle.coordonnees(1), (t_vect2{0, 0}));
  EXPECT_EQ(boucle.temps_correspondant({0, -1}), 0.0f);

  auto carre = Polyligne({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  // The nearest point is (1, 0.5), the middle of element 1, so the chain parameter is (1 + 0.5) /
  // 4 = 0.375.
  EXPECT_NEAR(carre->temps_correspondant({1.2f, 0.5f}), 0.375f, 1e-4);
  auto arcs = DeuxArcs();
  EXPECT_NEAR(arcs->temps_correspondant(arcs->coordonnees(0.3f)), 0.3f, 1e-4);
}

TEST(BezierChainOperations, SetElementHandsTheReplacedElementBack) {
  auto chain = TroisArcs();
  t_element_bezier* ancien = chain->get_element(1);
  // Reading the length first fills the cache, so the later comparison also shows that the
  // replacement dropped it.
  const float ldev = chain->Ldev();
  // The caller becomes the owner of the element taken out, and its address is unchanged.
  std::unique_ptr<t_element_bezier> rendu = chain->set_element(1, Ligne({3, 0}, {6, 0}));
  EXPECT_EQ(rendu.get(), ancien);
  EXPECT_TRUE(chain->get_element(1)->Segment());
  EXPECT_LT(chain->Ldev(), ldev);

  // An index past the end appends instead of replacing, so nothing is handed back. The new element
  // lands at index 3, not 7.
  EXPECT_EQ(chain->set_element(7, Ligne({9, 0}, {10, 0})), nullptr);
  EXPECT_EQ(chain->Count(), 4);
  // Only a negative index raises; there is no sensible position for it.
  EXPECT_THROW((void)chain->set_element(-1, Ligne({0, 0}, {1, 0})), EListError);
}

// The points of the inserted element are ignored in a chain that already has elements: all four
// are placed on the joint where it enters. The chain stays continuous, and the caller shapes the
// element afterwards.
TEST(BezierChainOperations, InsertedElementsStartDegenerateOnTheirJoint) {
  auto chain = TroisArcs();
  chain->insere(1, Elem({7, 7}, {7, 7}, {8, 8}, {9, 9}));
  ASSERT_EQ(chain->Count(), 4);
  for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(VectNear(chain->get_element(1)->get_point_controle(i), {3, 0}, 0));

  // An index beyond the end appends, and the element collapses onto the chain end (9, 0).
  chain->insere(9, Elem({7, 7}, {7, 7}, {8, 8}, {9, 9}));
  ASSERT_EQ(chain->Count(), 5);
  for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(VectNear(chain->get_element(4)->get_point_controle(i), {9, 0}, 0));

  t_bezier vide;
  // On an empty chain an index past the end raises instead of being taken as an append, and
  // nothing is added.
  EXPECT_THROW(vide.insere(1, Elem({1, 1}, {1, 1}, {1, 1}, {1, 1})), EListError);
  EXPECT_EQ(vide.Count(), 0);
  // With no joint to collapse onto, the first element keeps its own points: id 3 reads its first
  // handle at (2, 2).
  vide.insere(0, Elem({1, 1}, {2, 2}, {3, 3}, {4, 4}));
  ASSERT_EQ(vide.Count(), 1);
  EXPECT_TRUE(VectNear(vide.get_point_controle(3), {2, 2}, 1e-6));
}

TEST(BezierChainOperations, JoiningCopiesElementsInOrderOrReversed) {
  // Starts at (9, 0), where TroisArcs ends, so it can be appended in its own order.
  auto suite = Polyligne({{9, 0}, {9, 5}, {12, 5}});
  auto chain = TroisArcs();
  chain->AjouteBezier(*suite, false);
  EXPECT_EQ(chain->Count(), 5);
  EXPECT_TRUE(VectNear(chain->get_point_controle(1), {12, 5}, 0));

  auto tete = Polyligne({{0, 0}, {0, 5}, {-3, 5}});  // runs away from the start
  chain = TroisArcs();
  // The source starts where the chain starts, so it is put in front reversed: (-3, 5), (0, 5),
  // then the old start (0, 0), which becomes joint 2.
  chain->InsereBezierAuDebut(*tete, true);
  ASSERT_EQ(chain->Count(), 5);
  EXPECT_TRUE(VectNear(chain->get_point_controle(0), {-3, 5}, 0));
  EXPECT_TRUE(VectNear(chain->get_point_controle(10), {0, 5}, 0));
  EXPECT_TRUE(VectNear(chain->get_point_controle(20), {0, 0}, 0));

  auto avant = Polyligne({{-3, 5}, {0, 5}, {0, 0}});
  chain = TroisArcs();
  chain->InsereBezierAuDebut(*avant, false);
  // Expected points are those of the source followed by those of an untouched TroisArcs, so both
  // the order and the unchanged original part are checked.
  EXPECT_EQ(PointsControle(*chain), [&] {
    auto attendu = PointsControle(*avant);
    auto reste = PointsControle(*TroisArcs());
    attendu.insert(attendu.end(), reste.begin(), reste.end());
    return attendu;
  }());
  EXPECT_EQ(suite->Count(), 2);  // the source is left as it was
}

TEST(BezierChainOperations, CopiesCarryPropertiesAndOptionallyTheSelection) {
  auto source = TroisArcs();
  source->SetFerme(true);
  source->SetBezierLayerIdent("CUT");
  source->SetWidth(0.5f);
  source->SetCouleur({1, 2, 3});
  source->f_precision = 12;
  source->ind_pt_select().ajouter(10);

  auto avecSelection = t_bezier::copie(*source, true);
  EXPECT_EQ(PointsControle(*avecSelection), PointsControle(*source));
  EXPECT_TRUE(avecSelection->ferme());
  EXPECT_EQ(avecSelection->BezierLayerIdent(), "CUT");
  EXPECT_EQ(avecSelection->Width(), 0.5f);
  EXPECT_EQ(avecSelection->Couleur(), (t_coulRGB{1, 2, 3}));
  EXPECT_EQ(avecSelection->ind_pt_select().Count(), 1);
  // The precision is the one field set above that does not travel: the copy is back at 0, not 12.
  EXPECT_EQ(avecSelection->f_precision, 0);
  EXPECT_EQ(t_bezier::copie(*source, false)->ind_pt_select().Count(), 0);

  // Transferring onto a longer chain reuses its first elements and frees the surplus.
  auto cible = Polyligne({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  // Kept to show that the transfer writes into the existing element and does not replace it.
  t_element_bezier* premier = cible->get_element(0);
  // Four elements receive three, so the last one is freed and any pointer to it becomes invalid.
  cible->transferer(*source, false, false);
  EXPECT_EQ(cible->Count(), 3);
  EXPECT_EQ(cible->get_element(0), premier);
  EXPECT_EQ(PointsControle(*cible), PointsControle(*source));

  auto proprietes = Polyligne({{0, 0}, {1, 0}});
  // The first flag limits the transfer to the properties: the target keeps its single element and
  // takes only values such as the layer name.
  proprietes->transferer(*source, true, false);
  EXPECT_EQ(proprietes->Count(), 1);
  EXPECT_EQ(proprietes->BezierLayerIdent(), "CUT");
}
