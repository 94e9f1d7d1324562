// The offset of a portion of a Bézier chain.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "bezier_chain_fixtures.h"
#include "geometry/rw_bezier_constructeurs.h"

namespace {

// The joints of a chain, start to end.
std::vector<t_vect2> Joints(const t_bezier& chain) {
  std::vector<t_vect2> joints;
  for (int32_t k = 0; k < chain.Count(); ++k) joints.push_back(chain.get_element(k)->get_point_controle(0));
  if (chain.Count() > 0) joints.push_back(chain.get_point_controle(1));
  return joints;
}

void ExpectJoints(const t_bezier& chain, const std::vector<t_vect2>& attendus, double tol) {
  const std::vector<t_vect2> joints = Joints(chain);
  ASSERT_EQ(joints.size(), attendus.size());
  for (size_t k = 0; k < joints.size(); ++k) EXPECT_TRUE(VectNear(joints[k], attendus[k], tol)) << "joint " << k;
}

// Every element's handles at a third and two thirds of its chord.
void ExpectStraightHandles(const t_bezier& chain) {
  for (int32_t k = 0; k < chain.Count(); ++k) {
    const t_element_bezier& e = *chain.get_element(k);
    const t_vect2 P0 = e.get_point_controle(0), P3 = e.get_point_controle(3);
    EXPECT_TRUE(VectNear(e.get_point_controle(1), {P0[0] + (P3[0] - P0[0]) / 3, P0[1] + (P3[1] - P0[1]) / 3}, 1e-5));
    EXPECT_TRUE(VectNear(e.get_point_controle(2), {P0[0] + 2 * (P3[0] - P0[0]) / 3, P0[1] + 2 * (P3[1] - P0[1]) / 3}, 1e-5));
  }
}

}  // namespace

TEST(DecalerPortionBezier, OffsetsTheSidesAndMeetsThemAtTheCorner) {
  struct Cas {
    int32_t type;
    std::vector<t_vect2> attendus;
  };
  // Types 2 and 4 take a whole chain the same way as 1 and 3; unknown types act as 1.
  const std::vector<t_vect2> gauche = {{0, 1}, {9, 1}, {9, 10}}, droite = {{0, -1}, {11, -1}, {11, 10}};
  const Cas cas[] = {{1, gauche}, {2, gauche}, {3, droite}, {4, droite}, {0, gauche}, {7, gauche}};
  for (const Cas& c : cas) {
    auto source = Polyligne({{0, 0}, {10, 0}, {10, 10}});
    auto R = DecalerPortionBezier(*source, 0, 1, 1, c.type, false, 0);
    ASSERT_EQ(R->Count(), 2) << c.type;
    ExpectJoints(*R, c.attendus, 1e-5);
    ExpectStraightHandles(*R);
    EXPECT_TRUE(R->get_element(0)->Segment());
    EXPECT_EQ(source->Count(), 2);  // the source is left alone
  }
}

TEST(DecalerPortionBezier, TheIdsMayComeInEitherOrder) {
  // Neighbours that the offsets do not cross.
  auto source = Polyligne({{0, -5}, {10, 0}, {10, 10}, {5, 15}});
  for (const auto& ids : {std::pair{10, 20}, std::pair{20, 10}}) {
    auto R = DecalerPortionBezier(*source, ids.first, ids.second, 2, 1, false, 0);
    ExpectJoints(*R, {{8, 0}, {8, 10}}, 1e-5);
  }
  // The chain end given first.
  const float r2 = std::sqrt(2.0f);
  auto fin = DecalerPortionBezier(*source, 1, 20, 2, 1, false, 0);
  ExpectJoints(*fin, {{10 - r2, 10 - r2}, {5 - r2, 15 - r2}}, 1e-5);
}

TEST(DecalerPortionBezier, AProgressiveLawGoesFromD1AtTheStartToD0AtTheEnd) {
  // The inner joint lies at a fifth of the portion: parameter 0.8 from the start, or 0.2
  // from it when type 2 reverses the law.
  struct Cas {
    int32_t type;
    bool progressif;
    float debut, joint, fin;
  };
  const Cas cas[] = {{1, true, 3, 1 + 0.64f * 2, 1}, {2, true, 1, 1 + 0.04f * 2, 3}, {1, false, 3, 3, 3}};
  for (const Cas& c : cas) {
    auto source = Polyligne({{0, 0}, {2, 0}, {10, 0}});
    auto R = DecalerPortionBezier(*source, 0, 1, 3, c.type, c.progressif, 1);
    ExpectJoints(*R, {{0, c.debut}, {2, c.joint}, {10, c.fin}}, 1e-5);
  }
}

TEST(DecalerPortionBezier, APortionRoundTheStartOfAClosedOutline) {
  // Counter-clockwise square; from joint 3 through the start to joint 1, outside.
  auto source = Polyligne({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  auto R = DecalerPortionBezier(*source, 30, 10, 1, 4, false, 0);
  ExpectJoints(*R, {{-1, 10}, {-1, -1}, {10, -1}}, 1e-5);
  // Type 3 takes the other way round, from joint 1 to joint 3.
  auto autre = DecalerPortionBezier(*source, 30, 10, 1, 3, false, 0);
  ExpectJoints(*autre, {{11, 0}, {11, 11}, {0, 11}}, 1e-5);
}

TEST(DecalerPortionBezier, CutsWhatLiesBeyondTheFirstAndLastCrossings) {
  // The offset of the middle element crosses the two neighbouring elements at x = 4/3
  // and x = 26/3; the cuts fall a thousandth of the chain parameter inside.
  auto source = Polyligne({{4, 3}, {0, 0}, {10, 0}, {6, 3}});
  auto R = DecalerPortionBezier(*source, 10, 20, 1, 1, false, 0);
  ASSERT_EQ(R->Count(), 1);
  const t_vect2 debut = R->get_point_controle(0), fin = R->get_point_controle(1);
  EXPECT_NEAR(debut[1], 1, 1e-5);
  EXPECT_NEAR(fin[1], 1, 1e-5);
  EXPECT_GT(debut[0], 4.0f / 3);
  EXPECT_LT(debut[0], 4.0f / 3 + 0.03f);
  EXPECT_LT(fin[0], 26.0f / 3);
  EXPECT_GT(fin[0], 26.0f / 3 - 0.03f);
  EXPECT_TRUE(R->get_element(0)->Segment());
}

TEST(DecalerPortionBezier, AnEmptySourceGivesAnEmptyChain) {
  t_bezier vide;
  auto R = DecalerPortionBezier(vide, 0, 1, 1, 1, false, 0);
  EXPECT_EQ(R->Count(), 0);
}
