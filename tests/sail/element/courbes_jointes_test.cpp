// Joined curves: which piece answers a parameter, and which pieces are freed.

#include <gtest/gtest.h>

#include <memory>

#include "sail/element/courbes_jointes.h"

namespace courbes_jointes_test {

// A piece that records the parameter it was asked and counts the live pieces.
class CourbeTemoin : public t_courbe {
public:
  CourbeTemoin(float p_marque, int* p_vivantes)
      : t_courbe({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), marque(p_marque), vivantes(p_vivantes) {
    ++*vivantes;
  }
  ~CourbeTemoin() override { --*vivantes; }
  t_vect3 Point_a(float p_t) override {
    dernierT = p_t;
    return {marque, p_t, 0};
  }
  float marque;
  int* vivantes;
  float dernierT = -99;
};

TEST(CourbesJointes, EachParameterGoesToItsPiece) {
  int vivantes = 0;
  struct Cas {
    float separation, t;
    float piece;  // marque of the piece asked
    float tPiece;
  };
  for (const Cas c : {Cas{0.5f, 0.25f, 1, 0.5f}, Cas{0.5f, 0.75f, 2, 0.5f}, Cas{0.5f, 0.5f, 2, 0},
                      Cas{0.3f, 1, 2, 1}, Cas{0.3f, 0, 1, 0}, Cas{1, 1, 2, 1}, Cas{1, 0.5f, 1, 0.5f},
                      Cas{0, 0.2f, 2, 0.2f}}) {
    SCOPED_TRACE(testing::Message() << "separation " << c.separation << " t " << c.t);
    T_CourbesJointes J;
    J.RemplirAvec(new CourbeTemoin(1, &vivantes), true, new CourbeTemoin(2, &vivantes), true, c.separation);
    const t_vect3 P = J.Point_a(c.t);
    EXPECT_EQ(P[0], c.piece);
    EXPECT_NEAR(P[1], c.tPiece, 1e-6);
  }
  EXPECT_EQ(vivantes, 0);
}

TEST(CourbesJointes, LonePieceOrNone) {
  int vivantes = 0;
  T_CourbesJointes J;
  EXPECT_EQ(J.tempsSeparation(), 0.5f);
  for (float t : {0.0f, 0.4f, 1.0f}) {
    const t_vect3 P = J.Point_a(t);
    EXPECT_EQ(P[0], 0);
    EXPECT_EQ(P[1], 0);
    EXPECT_EQ(P[2], 0);
  }
  // The base curve keeps its own ends and direction.
  EXPECT_EQ(J.Point2()[0], 1);
  EXPECT_EQ(J.vectdir()[1], 1);
  CourbeTemoin seule(7, &vivantes);
  J.RemplirAvec(nullptr, false, &seule, false, 0.5f);
  EXPECT_EQ(J.Point_a(0.25f)[1], 0.25f);
  J.RemplirAvec(&seule, false, nullptr, false, 0.5f);
  EXPECT_EQ(J.Point_a(0.75f)[1], 0.75f);
  EXPECT_EQ(J.Point_a(0.75f)[0], 7);
}

TEST(CourbesJointes, OnlyPiecesHeldWithTheFreeFlagAreFreed) {
  int vivantes = 0;
  CourbeTemoin gardee1(1, &vivantes), gardee2(2, &vivantes);
  {
    T_CourbesJointes J;
    J.RemplirAvec(new CourbeTemoin(3, &vivantes), true, &gardee1, false, 0.4f);
    EXPECT_EQ(vivantes, 3);
    EXPECT_TRUE(J.freeCourbe1OnDestroy());
    EXPECT_FALSE(J.freeCourbe2OnDestroy());
    // Refilling frees the owned piece and leaves the other.
    J.RemplirAvec(&gardee2, false, new CourbeTemoin(4, &vivantes), true, 0.6f);
    EXPECT_EQ(vivantes, 3);
    EXPECT_EQ(J.courbe1(), &gardee2);
    EXPECT_EQ(J.tempsSeparation(), 0.6f);
  }
  // Destroying frees the owned piece only.
  EXPECT_EQ(vivantes, 2);
  {
    T_CourbesJointes J;
    J.RemplirAvec(&gardee1, false, &gardee2, false, 0.5f);
  }
  EXPECT_EQ(vivantes, 2);
  EXPECT_EQ(gardee1.Point_a(0.1f)[0], 1);
}

}  // namespace courbes_jointes_test
