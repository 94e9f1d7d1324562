// Point ids of a chain: what each id reads and what writing it moves, the handle-turning
// rule and the id arithmetic of the editors.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "bezier_chain_fixtures.h"
#include "foundation/ke_math.h"

namespace {

// One row of the read table: an id and the point it must give.
struct LectureId {
  int32_t id;
  t_vect2 attendu;
};

// Position in PointsControle of element k's point i.
size_t Rang(int32_t k, int32_t i) { return size_t(4 * k + i); }

}  // namespace

// From 10 up, the tens give the joint and the units the rank: 0 is the joint, 1 the incoming
// handle, 2 the outgoing one, and 5 to 7 read the same three. Other ranks read the origin. Id 21
// is thus the incoming handle of joint 2, (5, -1).
TEST(BezierChainIds, ReadsFollowTheIdTable) {
  auto chain = TroisArcs();  // n = 3
  // The end joint has no element after it, so its outgoing handle wraps to the first element: 32
  // reads (1, 1). Joints past the end read as the end joint, which is why 40, 42 and 71 match 30,
  // 32 and 31.
  const LectureId cas[] = {
      {0, {0, 0}},   {5, {0, 0}},   {1, {9, 0}},   {8, {9, 0}},    {3, {1, 1}},   {4, {8, 1}},
      {2, {0, 0}},   {6, {0, 0}},   {7, {0, 0}},   {9, {0, 0}},    {-1, {0, 0}},  {-10, {0, 0}},
      {10, {3, 0}},  {15, {3, 0}},  {11, {2, 1}},  {16, {2, 1}},   {12, {4, -1}}, {17, {4, -1}},
      {13, {0, 0}},  {14, {0, 0}},  {18, {0, 0}},  {19, {0, 0}},   {20, {6, 0}},  {21, {5, -1}},
      {22, {7, 1}},  {30, {9, 0}},  {35, {9, 0}},  {31, {8, 1}},   {36, {8, 1}},  {32, {1, 1}},
      {37, {1, 1}},  {33, {0, 0}},  {40, {9, 0}},  {42, {1, 1}},   {71, {8, 1}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(VectNear(chain->get_point_controle(c.id), c.attendu, 0));
  }
}

// Ranks 0 and 5 differ only when written. Rank 0 carries the neighbouring handles along by the
// same shift, rank 5 moves the joint alone. Likewise ranks 6 and 7 move one handle without turning
// the opposite one.
TEST(BezierChainIds, WritesMoveExactlyThePointsOfTheIdTable) {
  struct Cas {
    int32_t id;
    t_vect2 position;
    std::map<size_t, t_vect2> changes;  // by PointsControle position
  };
  // Id 10 moves joint 1 from (3, 0) to (3, 1), a shift of (0, 1): the shared point changes in both
  // elements and the handles go from (2, 1) to (2, 2) and from (4, -1) to (4, 0). An empty map
  // marks an id whose write is ignored.
  const Cas cas[] = {
      {0, {0, 2}, {{Rang(0, 0), {0, 2}}, {Rang(0, 1), {1, 3}}}},
      {5, {0, 2}, {{Rang(0, 0), {0, 2}}}},
      {1, {9, 2}, {{Rang(2, 3), {9, 2}}, {Rang(2, 2), {8, 3}}}},
      {8, {9, 2}, {{Rang(2, 3), {9, 2}}}},
      {3, {-1, -1}, {{Rang(0, 1), {-1, -1}}}},
      {4, {-1, -1}, {{Rang(2, 2), {-1, -1}}}},
      {10, {3, 1}, {{Rang(0, 3), {3, 1}}, {Rang(1, 0), {3, 1}}, {Rang(0, 2), {2, 2}}, {Rang(1, 1), {4, 0}}}},
      {15, {3, 1}, {{Rang(0, 3), {3, 1}}, {Rang(1, 0), {3, 1}}}},
      {16, {-1, -1}, {{Rang(0, 2), {-1, -1}}}},
      {17, {-1, -1}, {{Rang(1, 1), {-1, -1}}}},
      {26, {-1, -1}, {{Rang(1, 2), {-1, -1}}}},
      {27, {-1, -1}, {{Rang(2, 1), {-1, -1}}}},
      {30, {9, 2}, {{Rang(2, 3), {9, 2}}, {Rang(2, 2), {8, 3}}}},
      {35, {9, 2}, {{Rang(2, 3), {9, 2}}}},
      {31, {-1, -1}, {{Rang(2, 2), {-1, -1}}}},
      {36, {-1, -1}, {{Rang(2, 2), {-1, -1}}}},
      {32, {-1, -1}, {{Rang(0, 1), {-1, -1}}}},
      {37, {-1, -1}, {{Rang(0, 1), {-1, -1}}}},
      {2, {-1, -1}, {}},  {6, {-1, -1}, {}},  {7, {-1, -1}, {}},  {9, {-1, -1}, {}},
      {-1, {-1, -1}, {}}, {13, {-1, -1}, {}}, {24, {-1, -1}, {}}, {33, {-1, -1}, {}},
      {43, {-1, -1}, {}}, {58, {-1, -1}, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.id);
    // Each case needs a fresh chain, since a write would otherwise carry over into the next row.
    auto chain = TroisArcs();
    std::vector<t_vect2> attendus = PointsControle(*chain);
    // The changes are laid over the points read before the write, so every point missing from the
    // map is checked for not having moved.
    for (const auto& [rang, point] : c.changes) attendus[rang] = point;
    chain->set_point_controle(c.id, c.position);
    const std::vector<t_vect2> obtenus = PointsControle(*chain);
    for (size_t i = 0; i < attendus.size(); ++i) EXPECT_TRUE(VectNear(obtenus[i], attendus[i], 1e-6)) << "point " << i;
  }
}

TEST(BezierChainIds, WritingTheJointOfAStraightElementRecentresItsHandles) {
  auto chain = Polyligne({{0, 0}, {3, 0}, {6, 0}});
  // Joint 1 goes to (3, 4). Both neighbours are straight, so their handles jump to the midpoints
  // (1.5, 2) and (4.5, 2) where a curve's handles would just be shifted.
  chain->set_point_controle(10, {3, 4});
  EXPECT_TRUE(VectNear(chain->get_element(0)->get_point_controle(1), {1.5f, 2}, 1e-6));
  EXPECT_TRUE(VectNear(chain->get_element(1)->get_point_controle(2), {4.5f, 2}, 1e-6));
  // The outgoing handle belongs to a straight element, which ignores handle writes.
  chain->set_point_controle(12, {-5, -5});
  EXPECT_TRUE(VectNear(chain->get_element(1)->get_point_controle(1), {4.5f, 2}, 1e-6));
}

TEST(BezierChainIds, DraggingOneHandleTurnsTheOtherKeepingAngleAndLengthRatio) {
  // Opposite handles at the joint (3, 0), the outgoing one twice as long.
  auto opposes = [] {
    auto chain = std::make_unique<t_bezier>();
    chain->ajoute(Elem({0, 0}, {1, 0}, {2, 0}, {3, 0}));
    chain->ajoute(Elem({3, 0}, {5, 0}, {6, 1}, {7, 1}));
    return chain;
  };
  auto chain = opposes();
  // The incoming handle grows from length 1 to 2, so the outgoing one doubles as well, from 2 to
  // 4, and ends at 3 + 4 = 7.
  chain->set_point_controle(11, {1, 0});  // incoming handle twice as far, same direction
  EXPECT_TRUE(VectNear(chain->get_point_controle(12), {7, 0}, 1e-5));

  // Rebuilt because the previous write changed both handles.
  chain = opposes();
  // The outgoing handle makes a quarter turn anticlockwise and halves, from length 2 to 1. The
  // same turn takes the incoming direction from -x to -y, and its length from 1 to 0.5.
  chain->set_point_controle(12, {3, 1});  // outgoing handle turned up to length 1
  EXPECT_TRUE(VectNear(chain->get_point_controle(11), {3, -0.5f}, 1e-5));

  // Handles at an angle: after each write the angle and the ratio are unchanged.
  struct Cas {
    int32_t id;
    t_vect2 position;
  };
  for (const Cas& c : {Cas{11, {3, -2}}, Cas{11, {1.5f, 0.5f}}, Cas{12, {4, 3}}, Cas{12, {2.5f, -1}}}) {
    SCOPED_TRACE(c.id);
    // The handles start at a right angle, incoming (2, 0) and outgoing (3, 2), with a length ratio
    // of 2.
    auto coude = std::make_unique<t_bezier>();
    coude->ajoute(Elem({0, 0}, {1, 0}, {2, 0}, {3, 0}));
    coude->ajoute(Elem({3, 0}, {3, 2}, {5, 3}, {6, 3}));
    const t_vect2 J{3, 0};
    // Measures the signed angle from the incoming to the outgoing handle and the outgoing length
    // over the incoming one. The sign matters: a mirrored handle would keep the unsigned angle.
    auto mesure = [&](float& angle, float& ratio) {
      t_vect2 vIn, vOut;
      vecteur_2pts_2d(J, coude->get_point_controle(11), vIn);
      vecteur_2pts_2d(J, coude->get_point_controle(12), vOut);
      angle = angle_signe_vecteurs_2d(vIn, vOut);
      ratio = norme_2d(vOut) / norme_2d(vIn);
    };
    float angleAvant, ratioAvant, angleApres, ratioApres;
    mesure(angleAvant, ratioAvant);
    coude->set_point_controle(c.id, c.position);
    mesure(angleApres, ratioApres);
    // The handle being dragged lands exactly where it was put; only the opposite one is computed
    // and needs a tolerance.
    EXPECT_TRUE(VectNear(coude->get_point_controle(c.id), c.position, 0));
    EXPECT_NEAR(angleApres, angleAvant, 1e-5);
    EXPECT_NEAR(ratioApres, ratioAvant, 1e-5);
  }
}

TEST(BezierChainIds, ZeroLengthHandleLeavesTheOtherHandleAlone) {
  auto chain = std::make_unique<t_bezier>();
  // P2 lies on P3, so the incoming handle has no direction and no length. Neither a turn nor a
  // ratio can be derived from it, and the outgoing handle must stay at (4, 1).
  chain->ajoute(Elem({0, 0}, {1, 0}, {3, 0}, {3, 0}));
  chain->ajoute(Elem({3, 0}, {4, 1}, {6, 1}, {7, 1}));
  chain->set_point_controle(11, {2, 2});
  EXPECT_TRUE(VectNear(chain->get_point_controle(11), {2, 2}, 0));
  EXPECT_TRUE(VectNear(chain->get_point_controle(12), {4, 1}, 0));
}

// Writing is stricter than reading. Joint 4 and beyond read as the end joint, but a write there
// raises for ranks 0 to 2 and 5 to 7. Ranks 3, 4, 8 and 9 are ignored for any joint and so raise
// nothing.
TEST(BezierChainIds, JointsBeyondTheEndJointFailOnlyForTheirMeaningfulRanks) {
  auto chain = TroisArcs();
  const std::vector<t_vect2> avant = PointsControle(*chain);
  for (int32_t id : {40, 41, 42, 45, 46, 47, 90}) {
    SCOPED_TRACE(id);
    EXPECT_THROW(chain->set_point_controle(id, {1, 1}), EListError);
  }
  for (int32_t id : {43, 44, 48, 49}) chain->set_point_controle(id, {1, 1});
  // Covers the raising calls too: a refused write must not leave a point half moved.
  EXPECT_EQ(PointsControle(*chain), avant);
}

TEST(BezierChainIds, EmptyChainReadsItsEndIdsAsOriginAndNeedsAnElementForTheRest) {
  t_bezier chain;
  // Ids below 10 never raise on an empty chain: they read the origin, and writes to them do
  // nothing, so no element is created.
  for (int32_t id : {0, 1, 3, 4, 5, 8, 2, -1}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(VectNear(chain.get_point_controle(id), {0, 0}, 0));
    chain.set_point_controle(id, {1, 1});
  }
  EXPECT_EQ(chain.Count(), 0);
  EXPECT_THROW(chain.get_point_controle(10), EListError);
  EXPECT_THROW(chain.set_point_controle(10, {1, 1}), EListError);
  EXPECT_THROW(chain.coordonnees(0.5f), EListError);
  // Parameter 0 raises as well, although id 0 can be read on the same empty chain.
  EXPECT_THROW(chain.coordonnees(0), EListError);
}

// An empty chain answers nil for any index, while a chain with elements raises outside its range.
// A caller that tests for nil alone is covered only in the empty case.
TEST(BezierChainIds, GetElementIsNilOnlyForAnEmptyChain) {
  t_bezier vide;
  EXPECT_EQ(vide.get_element(0), nullptr);
  EXPECT_EQ(vide.get_element(3), nullptr);
  auto chain = TroisArcs();
  EXPECT_NE(chain->get_element(2), nullptr);
  EXPECT_THROW(chain->get_element(3), EListError);
  EXPECT_THROW(chain->get_element(-1), EListError);
}

TEST(BezierChainIds, PoleNumberAndRankOfEachId) {
  auto chain = TroisArcs();
  struct Cas {
    int32_t id, joint, rang;
  };
  // Ranks 5 to 7 fold onto 0 to 2, and the others stay as they are: 33 gives 3, 38 gives 8. Among
  // the single-digit ids, 5 and 8 report ranks 1 and 2, like the handles 3 and 4, though reading
  // them gives the end points.
  const Cas cas[] = {{0, 0, 0},  {1, 3, 0},  {3, 0, 1},  {5, 0, 1},  {4, 3, 2},  {8, 3, 2}, {10, 1, 0},
                     {15, 1, 0}, {16, 1, 1}, {17, 1, 2}, {21, 2, 1}, {22, 2, 2}, {33, 3, 3}, {38, 3, 8}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.id);
    // Starting values that no row expects, so an output left unwritten is noticed.
    int32_t joint = -9, rang = -9;
    chain->GetIndicePole(c.id, joint, rang);
    EXPECT_EQ(joint, c.joint);
    EXPECT_EQ(rang, c.rang);
  }
}

TEST(BezierChainIds, SensFollowsTheJointsForwardOrRoundTheEnd) {
  auto chain = TroisArcs();
  struct Cas {
    int32_t a, m, b;
    bool sens;
  };
  // True when m is met going forward from a before reaching b, passing from the end back to the
  // start if needed. For 20, 1, 10 the walk is joint 2, joint 3, then round to joint 1, and meets
  // 1. For 0, 20, 10 it stops at joint 1 before joint 2. m equal to a counts as met.
  const Cas cas[] = {{0, 10, 20, true}, {0, 20, 10, false}, {10, 10, 20, true}, {20, 10, 0, false},
                     {20, 1, 10, true}, {20, 0, 10, true},  {20, 15, 10, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.m << " " << c.b);
    EXPECT_EQ(chain->GetSens(c.a, c.m, c.b), c.sens);
  }
}

TEST(BezierChainIds, PreviousAndNextIdsOfOpenAndClosedChains) {
  auto chain = TroisArcs();
  struct Cas {
    int32_t id;
    bool ferme;
    int32_t precedent, suivant;
  };
  // When closed, the end and the start count as one joint: before 0 comes 20 instead of 1, and
  // after 1 comes 10 instead of 0. The step forward from 20 still gives the end id 1, open or
  // closed. Ranks are dropped, so 15 and 22 behave as 10 and 20.
  const Cas cas[] = {{0, false, 1, 10},  {0, true, 20, 10},  {1, false, 20, 0}, {1, true, 20, 10},
                     {10, false, 0, 20}, {15, false, 0, 20}, {20, false, 10, 1}, {22, true, 10, 1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.id << (c.ferme ? " closed" : " open"));
    EXPECT_EQ(chain->IndicePtPrecedent(c.id, c.ferme), c.precedent);
    EXPECT_EQ(chain->IndicePtSuivant(c.id, c.ferme), c.suivant);
  }
}

TEST(BezierChainIds, NearestJointIgnoresTheChainEndAndPrefersTheFirstOfEquals) {
  auto chain = TroisArcs();  // joints at (0, 0), (3, 0), (6, 0); end at (9, 0)
  EXPECT_EQ(chain->indicePointLePlusProche({5.5f, 1}), 20);
  // The point lies exactly on the chain end, yet joint 2, at a distance of 3, is returned.
  EXPECT_EQ(chain->indicePointLePlusProche({9, 0}), 20);
  // (4.5, 0) is 1.5 away from both joints 1 and 2, and the lower one wins.
  EXPECT_EQ(chain->indicePointLePlusProche({4.5f, 0}), 10);
  EXPECT_EQ(chain->indicePointLePlusProche({-3, 0}), 0);
  // An empty chain also gives 0, so the result alone does not prove that a joint exists.
  EXPECT_EQ(t_bezier().indicePointLePlusProche({1, 1}), 0);
}
