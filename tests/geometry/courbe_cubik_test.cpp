// The cubic curve: its depth law in each mode, the custom correction, the control
// points and the edits of the shape values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "curve_fixtures.h"
#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/rw_bezier.h"

namespace {

// A chord of length 10 turned off the axes, vectdir the chord turned by +90°.
const t_vect3 kP1CourbeCubik{1, 1, 0}, kP2CourbeCubik{7, 9, 0}, kVdCourbeCubik{-8, 6, 0};

// The curve that most tests start from, with depth 0.1 at 0.4 of the chord. Its shape points then
// lie at Po / 2 = 0.2 and (1 + Po) / 2 = 0.7, both at the height 0.1 · 0.75 = 0.075.
std::unique_ptr<t_courbe_cubik> Cubik(int32_t mode = 0) {
  auto c = std::make_unique<t_courbe_cubik>(kP1CourbeCubik, kP2CourbeCubik, kVdCourbeCubik);
  c->set_VaPoC1C2TavTarPotavPotar(0.1f, 0.4f, 0.75f, 0.75f, 1.2f, 1.2f, 1, 1);
  c->SetMode(mode);
  return c;
}

struct Valeurs {
  float va, po, c1, c2, tav, tar, potav, potar;
  int32_t mode;
};

Valeurs Lire(const t_courbe_cubik& c) {
  return {c.Va(), c.Po(), c.C1(), c.C2(), c.Tav(), c.Tar(), c.PoTav(), c.PoTar(), c.Mode()};
}

// A tolerance of 0 asks for equal values. The mode is compared exactly whatever the tolerance.
void ExpectValeurs(const t_courbe_cubik& c, const Valeurs& v, double tol) {
  const Valeurs l = Lire(c);
  EXPECT_NEAR(l.va, v.va, tol);
  EXPECT_NEAR(l.po, v.po, tol);
  EXPECT_NEAR(l.c1, v.c1, tol);
  EXPECT_NEAR(l.c2, v.c2, tol);
  EXPECT_NEAR(l.tav, v.tav, tol);
  EXPECT_NEAR(l.tar, v.tar, tol);
  EXPECT_NEAR(l.potav, v.potav, tol);
  EXPECT_NEAR(l.potar, v.potar, tol);
  EXPECT_EQ(l.mode, v.mode);
}

// Central difference over 2h. At either end of the chord it reads one depth just outside, so it
// gives the full end slope only where the law carries on past the end; a depth held constant there
// would halve the result.
float Pente(t_courbe& c, float t, float h = 1e-3f) { return (c.Creux_a(t + h) - c.Creux_a(t - h)) / (2 * h); }

t_polygone_2d PointsCourbeCubik(std::initializer_list<t_vect2> pts) {
  t_polygone_2d p;
  for (const t_vect2& q : pts) p.ajouter(q);
  return p;
}

}  // namespace

// ---- The law

TEST(Cubik, NewCurveIsFlatWithTheDefaultShape) {
  t_courbe_cubik c(kP1CourbeCubik, kP2CourbeCubik, kVdCourbeCubik);
  EXPECT_EQ(c.Type_courbe(), cubik);
  ExpectValeurs(c, {0, 0.5f, 0.75f, 0.75f, 1.2f, 1.2f, 1, 1, 0}, 0);
  // The five chord positions are 0, Po / 2, Po, (1 + Po) / 2 and 1, here with Po = 0.5.
  EXPECT_EQ(c.f_Xsup, (t_vect5{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(c.PtsControlCourbeCustomAjouteAdim(), nullptr);
  EXPECT_EQ(c.TypeCourbeCustomAjouteAdim(), 0);
  EXPECT_EQ(c.f_listePoles->Count(), 0);
  EXPECT_EQ(c.f_bezier->Count(), 0);
  for (float t : {0.0f, 0.3f, 1.0f}) EXPECT_NEAR(c.Creux_a(t), 0, 1e-7);
  EXPECT_EQ(c.NbPointsControle(), 7);
  EXPECT_EQ(c.GetNbPtsControlGlobal(), 7);
}

TEST(Cubik, Mode0PassesThroughTheShapePointsWithTheEndSlopes) {
  auto c = Cubik(0);
  EXPECT_NEAR(c->Creux_a(0.4f), 0.1, 1e-6);
  EXPECT_NEAR(c->Creux_a(0.2f), 0.075, 1e-6);
  EXPECT_NEAR(c->Creux_a(0.7f), 0.075, 1e-6);
  EXPECT_NEAR(c->Creux_a(0), 0, 1e-6);
  EXPECT_NEAR(c->Creux_a(1), 0, 1e-6);
  // End slopes: Tav (Tar) times the slope of the chord to the shape point.
  EXPECT_NEAR(Pente(*c, 0, 1e-4f), 1.2 * 0.075 / 0.2, 2e-3);
  EXPECT_NEAR(Pente(*c, 1, 1e-4f), 1.2 * 0.075 / -0.3, 2e-3);
  EXPECT_TRUE(VectNear(c->Point_a(0.4f), c->Creux_to_point(0.4f, 0.1f), 1e-5));
}

TEST(Cubik, Mode0ClampsPoAtItsFirstEvaluation) {
  auto c = Cubik(0);
  // The setter stores 0 as it is; the first evaluation then raises it to 0.001. With Po at 0 the
  // part of the chord ahead of the depth point would have no length.
  c->SetPo(0);
  EXPECT_EQ(c->Po(), 0);
  const float creux = c->Creux_a(0.001f);
  EXPECT_FLOAT_EQ(c->Po(), 0.001f);
  EXPECT_NEAR(creux, 0.1, 1e-6);
  EXPECT_EQ(c->f_Xsup[2], 0.001f);
}

TEST(Cubik, EveryModePassesThroughTheEndsAndTheDepthPoint) {
  struct Cas {
    int32_t mode;
    double tol;
  };
  // Modes 2 to 4 read sampled polylines.
  for (const Cas& k : std::vector<Cas>{{0, 1e-6}, {1, 1e-6}, {2, 1e-5}, {3, 1e-5}, {4, 1e-4}}) {
    auto c = Cubik(k.mode);
    EXPECT_NEAR(c->Creux_a(0), 0, k.tol) << k.mode;
    EXPECT_NEAR(c->Creux_a(0.4f), 0.1, k.tol) << k.mode;
    EXPECT_NEAR(c->Creux_a(1), 0, k.tol) << k.mode;
    EXPECT_GT(c->Creux_a(0.2f), 0.03) << k.mode;
    EXPECT_GT(c->Creux_a(0.7f), 0.03) << k.mode;
  }
}

TEST(Cubik, Mode1PassesThroughItsSevenPoles) {
  auto c = Cubik(1);
  // Eight different values, so that a front value used behind, or one factor taken for another,
  // moves a pole.
  c->set_VaPoC1C2TavTarPotavPotar(0.12f, 0.45f, 0.7f, 0.8f, 1.1f, 1.3f, 0.9f, 1.2f);
  // The poles are worked out during an evaluation, so one has to come before the list is read.
  c->Creux_a(0.5f);
  ASSERT_EQ(c->f_listePoles->Count(), 7);
  const std::vector<t_vect2> attendus{{0, 0},
                                      {0.45f / 2 * 0.9f / 3, 0.12f * 0.7f * 1.1f / 4},
                                      {0.225f, 0.12f * 0.7f},
                                      {0.45f, 0.12f},
                                      {1 - 0.55f / 2, 0.12f * 0.8f},
                                      {1 - 0.55f / 2 * 1.2f / 3, 0.12f * 0.8f * 1.3f / 4},
                                      {1, 0}};
  for (int32_t i = 0; i < 7; ++i) {
    const t_vect2 pole = c->f_listePoles->get_element(i);
    EXPECT_TRUE(VectNear(pole, attendus[size_t(i)], 1e-6)) << i;
    EXPECT_NEAR(c->Creux_a(pole[0]), pole[1], 1e-6) << i;
  }
}

TEST(Cubik, Mode3IsFlatAtItsDepth) {
  auto c = Cubik(3);
  // Besides checking the slope, this evaluates the curve and so builds the chain whose handles are
  // read next.
  EXPECT_NEAR(Pente(*c, 0.4f), 0, 2e-3);
  // Both junction handles lie at the depth, C1·Po ahead and C2·(1 − Po) behind.
  EXPECT_TRUE(VectNear(c->f_bezier->get_point_controle(12), t_vect2{0.4f + 0.6f * 0.75f, 0.1f}, 1e-6));
  EXPECT_TRUE(VectNear(c->f_bezier->get_point_controle(11), t_vect2{0.4f - 0.4f * 0.75f, 0.1f}, 1e-6));
}

TEST(Cubik, Mode2BuildsFourElementsThroughTheShapePoints) {
  auto c = Cubik(2);
  c->Creux_a(0.5f);
  ASSERT_EQ(c->f_bezier->Count(), 4);
  // Ids that are multiples of ten are the joints of the chain: the front shape point, the depth
  // point and the rear shape point.
  EXPECT_TRUE(VectNear(c->f_bezier->get_point_controle(10), t_vect2{0.2f, 0.075f}, 1e-7));
  EXPECT_TRUE(VectNear(c->f_bezier->get_point_controle(20), t_vect2{0.4f, 0.1f}, 1e-7));
  EXPECT_TRUE(VectNear(c->f_bezier->get_point_controle(30), t_vect2{0.7f, 0.075f}, 1e-7));
  EXPECT_NEAR(c->Creux_a(0.2f), 0.075, 1e-5);
  EXPECT_NEAR(c->Creux_a(0.7f), 0.075, 1e-5);
  // The handles at a shape point are opposite, the one behind 0.87 of the one ahead.
  for (int32_t j : {1, 3}) {
    const t_vect2 J = c->f_bezier->get_point_controle(10 * j);
    const t_vect2 a = c->f_bezier->get_point_controle(10 * j + 1), b = c->f_bezier->get_point_controle(10 * j + 2);
    const float la = distance_2d(a, J), lb = distance_2d(b, J);
    // Ahead here means towards the depth point. That is the second handle at joint 1 but the first
    // at joint 3, so the two are swapped between the sides.
    const float lAvant = j == 1 ? lb : la, lArriere = j == 1 ? la : lb;
    EXPECT_NEAR(lArriere / lAvant, 0.87, 1e-4) << j;
    // The cross product of the two handle vectors is zero when they lie on one line, which makes
    // the curve pass the joint without a corner.
    EXPECT_NEAR((a[0] - J[0]) * (b[1] - J[1]) - (a[1] - J[1]) * (b[0] - J[0]), 0, 1e-7) << j;
  }
  // The longer handle measures 0.4 / 7.5 · 1.4, about 0.0747, so the shorter one at the same joint
  // is about 0.065.
  EXPECT_NEAR(distance_2d(c->f_bezier->get_point_controle(12), {0.2f, 0.075f}), 0.4 / 7.5 * 1.4, 1e-6);
}

TEST(Cubik, Mode4FollowsTheClampedCubicThroughTheFivePoints) {
  auto c = Cubik(4);
  c->Creux_a(0.5f);
  ASSERT_EQ(c->f_polyHD->Count(), 1000);
  EXPECT_EQ(c->f_PosT->Count(), 5);
  // Five points make four pieces, and each piece has four entries.
  EXPECT_EQ(c->f_CoefsCubikMorceauXY->Count(), 16);
  // The stored length has to match the polygon it was taken from, because parametrised evaluation
  // uses it to find a point by its share of the length.
  EXPECT_NEAR(c->f_polyHD_LDev, c->f_polyHD->longueur_dev(), 1e-6);
  EXPECT_TRUE(VectNear(c->f_polyHD->premier(), t_vect2{0, 0}, 1e-6));
  EXPECT_TRUE(VectNear(c->f_polyHD->dernier(), t_vect2{1, 0}, 1e-6));
  EXPECT_NEAR(c->Creux_a(0.2f), 0.075, 1e-4);
  EXPECT_NEAR(c->Creux_a(0.7f), 0.075, 1e-4);
}

TEST(Cubik, UnknownModeIsFlatAndLeavesTangentPointsUnanswered) {
  auto c = Cubik(7);
  for (float t : {0.2f, 0.4f, 0.9f}) EXPECT_EQ(c->Creux_a(t), 0);
  for (int32_t id : {5, 6}) {
    bool valide = false;
    // A position that the curve would not give by itself, so that an answer left untouched can be
    // recognised.
    t_vect2 p{-3, -4};
    c->get_point_controle_valide(id, valide, p);
    EXPECT_EQ(p, (t_vect2{-3, -4})) << id;
  }
  bool valide = false;
  t_vect2 p{-3, -4};
  c->get_point_controle_valide(1, valide, p);
  // The depth point does not depend on the mode. It is (1, 1) + 0.4 · (6, 8) + 0.1 · (-8, 6) =
  // (2.6, 4.8).
  EXPECT_TRUE(VectNear(p, t_vect2{1 + 2.4f - 0.8f, 1 + 3.2f + 0.6f}, 1e-5));
}

TEST(Cubik, ParametrisedModesFollowTheChainOrTheSampledLaw) {
  for (int32_t mode : {2, 3}) {
    auto c = Cubik(mode);
    const float tJoint = 0.5f;  // the depth point is the middle joint of either chain
    // Still by chord position here; once the flag is set, the same call takes t as a parameter
    // along the chain.
    EXPECT_TRUE(VectNear(c->Point_a(0.2f), c->Creux_to_point(0.2f, c->Creux_a(0.2f)), 1e-5)) << mode;
    c->SetCourbeParametree(true);
    EXPECT_TRUE(VectNear(c->Point_a(tJoint), c->Creux_to_point(0.4f, 0.1f), 1e-5)) << mode;
    const t_vect2 q = c->f_bezier->coordonnees(0.3f);
    EXPECT_TRUE(VectNear(c->Point_a(0.3f), c->Creux_to_point(q[0], q[1]), 1e-6)) << mode;
  }
  auto c = Cubik(4);
  c->SetCourbeParametree(true);
  EXPECT_TRUE(VectNear(c->Point_a(0), kP1CourbeCubik, 1e-5));
  EXPECT_TRUE(VectNear(c->Point_a(1), kP2CourbeCubik, 1e-5));
  // Halfway along the developed length: on the law, and not at chord position 0.5.
  const t_vect2 milieu = c->f_polyHD->PointaRel(0.5f, c->f_polyHD_LDev, false);
  EXPECT_TRUE(VectNear(c->Point_a(0.5f), c->Creux_to_point(milieu[0], milieu[1]), 1e-6));
  EXPECT_NEAR(c->Creux_a(milieu[0]), milieu[1], 1e-5);
  EXPECT_GT(std::fabs(milieu[0] - 0.5f), 1e-3);
}

namespace {

// The bits of a single, so that -0 and 0 tell apart.
uint32_t BitsCourbeCubik(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

// The sampled polygon is worked out in one pass where the mode allows it: every point
// must be Point_a's at its station, to the bit.
TEST(Cubik, Polygone2dIsPointAAtEachStationInEveryMode) {
  const t_polygone_2d custom = PointsCourbeCubik({{0, 0.01f}, {0.3f, -0.02f}, {0.6f, 0.04f}, {1, 0.03f}});
  struct Cas {
    float va, po;
    int32_t typeCustom;  // -1: no custom points
    bool parametree;
  };
  // Besides ordinary shapes, the cases take a negative depth, a depth of 0 and of -0, a Po beyond
  // the chord and a Po of 0, which the first evaluation has to raise.
  const std::vector<Cas> cas{
      {0.1f, 0.4f, -1, false}, {0.1f, 0.4f, -1, true},  {-0.13f, 0.7f, -1, false}, {0.1f, 0.4f, 0, false},
      {0.1f, 0.4f, 1, true},   {0.1f, 0.4f, 2, false},  {0, 0.5f, -1, false},       {-0.0f, 0.5f, -1, false},
      {0.2f, 1.3f, -1, false}, {0.05f, 0.0f, -1, false},
  };
  // Precisions changing from one curve to the next, as the stations are kept between them.
  const std::vector<int32_t> precisions{200, 37, 1, 200};
  for (int32_t mode : {0, 1, 2, 3, 4, 7}) {
    // Runs the ten cases at one precision before going on to the next: j % 10 picks the case and j
    // / 10 the precision, which makes 40 curves a mode.
    for (size_t j = 0; j < cas.size() * precisions.size(); ++j) {
      const Cas& k = cas[j % cas.size()];
      const int32_t kPrecision = precisions[j / cas.size()];
      // Ends off any round figure, so that a sum taken in another order shows.
      auto c = std::make_unique<t_courbe_cubik>(t_vect3{0.37f, -1.91f, 0}, t_vect3{13.3f, 4.07f, 0},
                                                t_vect3{-5.98f, 12.93f, 0});
      c->SetMode(mode);
      c->set_VaPoC1C2TavTarPotavPotar(k.va, k.po, 0.8f, 0.7f, 1.3f, 1.1f, 0.9f, 1.2f);
      if (k.typeCustom >= 0) {
        c->SetTypeCourbeCustomAjouteAdim(k.typeCustom);
        c->DefineCustomData(&custom);
      }
      c->SetCourbeParametree(k.parametree);
      c->SetprecisionCourbe(kPrecision);
      // Taken before any call to Point_a, so the sampling itself is the first evaluation and has
      // to make any correction of Po on its own. The points are copied, out of reach of the later
      // calls.
      const std::vector<t_vect2> points = c->Polygone2d().Items();
      ASSERT_EQ(points.size(), size_t(kPrecision) + 1);
      for (int32_t i = 0; i <= kPrecision; ++i) {
        // The station is divided in double and then rounded to single. A quotient taken in singles
        // could differ in its last bit, and the comparison below would show it.
        const t_vect3 p = c->Point_a(float(double(i) / kPrecision));
        EXPECT_EQ(BitsCourbeCubik(points[size_t(i)][0]), BitsCourbeCubik(p[0]))
            << "mode " << mode << " va " << k.va << " po " << k.po << " custom " << k.typeCustom << " station " << i;
        EXPECT_EQ(BitsCourbeCubik(points[size_t(i)][1]), BitsCourbeCubik(p[1]))
            << "mode " << mode << " va " << k.va << " po " << k.po << " custom " << k.typeCustom << " station " << i;
      }
    }
  }
  // Below one interval there is nothing to sample.
  auto c = Cubik(0);
  c->SetprecisionCourbe(0);
  EXPECT_EQ(c->Polygone2d().Count(), 0);
}

// ---- Custom correction

TEST(CubikCustom, EachTypeAddsACorrectionThatVanishesAtTheEnds) {
  // Heights 0.01 and 0.03 at the ends, 0.05 at mid-chord: 0.03 above the end line.
  const t_polygone_2d pts = PointsCourbeCubik({{0, 0.01f}, {0.25f, 0.035f}, {0.5f, 0.05f}, {0.75f, 0.045f}, {1, 0.03f}});
  struct Cas {
    int32_t type;
    double tolMilieu;
  };
  // Type 0 joins the points by straight lines and keeps the five of them. Types 1 and 2 are
  // sampled into 500 points, hence the wider tolerance at mid-chord.
  for (const Cas& k : std::vector<Cas>{{0, 1e-6}, {1, 1e-3}, {2, 1e-3}}) {
    for (int32_t mode : {0, 4}) {
      // Two curves with the same mode and shape, so that the difference between their depths is
      // the correction alone.
      auto sans = Cubik(mode);
      auto avec = Cubik(mode);
      avec->SetTypeCourbeCustomAjouteAdim(k.type);
      avec->DefineCustomData(&pts);
      EXPECT_NEAR(avec->Creux_a(0) - sans->Creux_a(0), 0, 1e-6) << k.type << " " << mode;
      EXPECT_NEAR(avec->Creux_a(1) - sans->Creux_a(1), 0, 1e-6) << k.type << " " << mode;
      EXPECT_NEAR(avec->Creux_a(0.5f) - sans->Creux_a(0.5f), 0.03, k.tolMilieu) << k.type << " " << mode;
      ASSERT_NE(avec->PolyCustomAjouteAdim(), nullptr);
      EXPECT_EQ(avec->PolyCustomAjouteAdim()->Count(), k.type == 0 ? 5 : 500);
    }
  }
  // Modes 1 to 3 ignore it.
  for (int32_t mode : {1, 2, 3}) {
    auto sans = Cubik(mode);
    auto avec = Cubik(mode);
    avec->DefineCustomData(&pts);
    EXPECT_EQ(avec->Creux_a(0.5f), sans->Creux_a(0.5f)) << mode;
  }
}

TEST(CubikCustom, DefineCustomDataReplacesOrRemovesThePoints) {
  auto c = Cubik(0);
  const float plat = c->Creux_a(0.5f);
  const t_polygone_2d pts = PointsCourbeCubik({{0, 0}, {0.5f, 0.02f}, {1, 0}});
  c->DefineCustomData(&pts);
  EXPECT_NEAR(c->Creux_a(0.5f), plat + 0.02f, 1e-6);
  ASSERT_NE(c->PtsControlCourbeCustomAjouteAdim(), nullptr);
  // The curve holds its own copy, so the caller may change or drop the polygon passed in.
  EXPECT_NE(c->PtsControlCourbeCustomAjouteAdim(), &pts);
  c->DefineCustomData(nullptr);
  EXPECT_EQ(c->PtsControlCourbeCustomAjouteAdim(), nullptr);
  EXPECT_EQ(c->PolyCustomAjouteAdim(), nullptr);
  EXPECT_NEAR(c->Creux_a(0.5f), plat, 1e-7);
}

TEST(CubikCustom, SetPoStretchesThePointsWithTheirSideOfTheDepth) {
  auto c = Cubik(0);
  // Set before the points are given, so that this change of Po does not move them.
  c->SetPo(0.5f);
  const t_polygone_2d pts = PointsCourbeCubik({{0.25f, 0.01f}, {0.5f, 0.02f}, {0.75f, 0.03f}});
  c->DefineCustomData(&pts);
  c->SetPo(0.4f);
  const t_polygone_2d& p = *c->PtsControlCourbeCustomAjouteAdim();
  // Points ahead of the depth scale with Po: 0.25 · 0.4 / 0.5 = 0.2. Those behind scale with 1 -
  // Po, measured from the far end: 1 - 0.25 · 0.6 / 0.5 = 0.7. Heights are kept.
  EXPECT_TRUE(VectNear(p.get_element(0), t_vect2{0.2f, 0.01f}, 1e-6));
  EXPECT_TRUE(VectNear(p.get_element(1), t_vect2{0.4f, 0.02f}, 1e-6));
  EXPECT_TRUE(VectNear(p.get_element(2), t_vect2{0.7f, 0.03f}, 1e-6));
  // Storing the eight values together leaves them alone.
  c->set_VaPoC1C2TavTarPotavPotar(0.1f, 0.6f, 0.75f, 0.75f, 1.2f, 1.2f, 1, 1);
  EXPECT_TRUE(VectNear(c->PtsControlCourbeCustomAjouteAdim()->get_element(0), t_vect2{0.2f, 0.01f}, 1e-6));
}

// ---- Control points

namespace {

// Shape values apart from Va and Po that differ from Cubik()'s.
std::unique_ptr<t_courbe_cubik> Cible(int32_t mode) {
  auto c = std::make_unique<t_courbe_cubik>(kP1CourbeCubik, kP2CourbeCubik, kVdCourbeCubik);
  // In mode 0 the tangent points do not depend on the last two values, so these stay at their
  // default of 1 there.
  c->set_VaPoC1C2TavTarPotavPotar(0.1f, 0.4f, 0.6f, 0.85f, 0.9f, 1.4f, mode == 0 ? 1 : 0.8f, mode == 0 ? 1 : 1.3f);
  c->SetMode(mode);
  return c;
}

}  // namespace

TEST(CubikPoints, TableByModeRoundTripsDimensionlessAndInThePlane) {
  for (int32_t mode = 0; mode <= 4; ++mode) {
    // The target curve says where a point should go. One curve gets it in dimensionless
    // coordinates, a second one in the plane; both have to show the point there and end up with
    // the same shape values.
    for (int32_t id : {3, 4, 5, 6}) {
      auto cible = Cible(mode);
      auto c = Cubik(mode);
      const t_vect2 adim = cible->get_point_controle_adim(id);
      c->set_point_controle_adim(id, adim);
      EXPECT_TRUE(VectNear(c->get_point_controle_adim(id), adim, 1e-6)) << mode << " id " << id;

      auto d = Cubik(mode);
      const t_vect2 plan = cible->get_point_controle(id);
      EXPECT_TRUE(VectNear(plan, cible->AdimVersPlan(adim[0], adim[1]), 1e-5)) << mode << " id " << id;
      d->set_point_controle(id, plan);
      // Wider than the dimensionless check, as the chord is 10 long and rounding errors grow with
      // it.
      EXPECT_TRUE(VectNear(d->get_point_controle(id), plan, 1e-4)) << mode << " id " << id;
      ExpectValeurs(*d, Lire(*c), 1e-4);
    }
  }
}

TEST(CubikPoints, TablePositionsOfModes0And3) {
  auto c = Cubik(0);
  c->set_VaPoC1C2TavTarPotavPotar(0.1f, 0.4f, 0.6f, 0.8f, 0.9f, 1.5f, 0.5f, 2);
  // With these values the front tangent point is a third of the front shape point (0.2, 0.06) with
  // its height times Tav: (0.067, 0.018). The 0.5 and 2 given for PoTav and PoTar have no effect
  // in this mode.
  const std::vector<t_vect2> mode0{{0, 0},           {0.4f, 0.1f},          {1, 0},
                                   {0.2f, 0.06f},    {0.7f, 0.08f},         {0.4f / 6, 0.06f * 0.9f / 3},
                                   {0.9f, 0.04f}};
  for (int32_t id = 0; id <= 6; ++id)
    EXPECT_TRUE(VectNear(c->get_point_controle_adim(id), mode0[size_t(id)], 1e-6)) << id;
  c->SetMode(3);
  // In mode 3 the shape points stay at the depth 0.1 and C1 and C2 move them along the chord. The
  // tangent points are (Po · PoTav, Va · Tav) and (1 - (1 - Po) · PoTar, Va · Tar); with PoTar = 2
  // the second falls at -0.2, before the start of the chord.
  const std::vector<t_vect2> mode3{{0.4f - 0.24f, 0.1f}, {0.4f + 0.6f * 0.8f, 0.1f}, {0.2f, 0.09f}, {1 - 1.2f, 0.15f}};
  for (int32_t id = 3; id <= 6; ++id)
    EXPECT_TRUE(VectNear(c->get_point_controle_adim(id), mode3[size_t(id - 3)], 1e-6)) << id;
  c->Settemps_actif(0.3f);
  EXPECT_EQ(c->get_point_controle_adim(7), (t_vect2{0.3f, c->Creux_a(0.3f)}));
}

TEST(CubikPoints, DimensionlessEditsSetTheirValue) {
  auto c = Cubik(3);
  c->set_point_controle_adim(3, {0.3f, 0.5f});
  // The shape point was put at 0.3 with the depth at 0.4, so C1 = (0.4 - 0.3) / 0.4 = 0.25. The
  // height 0.5 is ignored, as this point stays at the depth.
  EXPECT_FLOAT_EQ(c->C1(), 0.25f);
  auto d = Cubik(0);
  d->set_point_controle_adim(1, {1.3f, 0.2f});
  // A position beyond the chord is held at its end, while the depth is taken as given.
  EXPECT_EQ(d->Po(), 1);
  EXPECT_EQ(d->Va(), 0.2f);
  // The active point lies on the curve, so its position alone is used and the 9 is dropped.
  d->set_point_controle_adim(7, {0.6f, 9});
  EXPECT_EQ(d->temps_actif(), 0.6f);
  // Ends and unknown ids do nothing.
  const Valeurs avant = Lire(*d);
  for (int32_t id : {0, 2, 8, -1}) d->set_point_controle_adim(id, {0.5f, 0.5f});
  ExpectValeurs(*d, avant, 0);
}

TEST(CubikPoints, ZeroDepthOrShapeBlocksTheDependentPoints) {
  auto c = Cubik(0);
  c->SetVa(0);
  const Valeurs avant = Lire(*c);
  // Shape and slope factors are ratios to the depth, or to a height derived from it. With a depth
  // of 0 they cannot be found from a position, so the edit changes nothing, in the plane or
  // dimensionless.
  for (int32_t id : {3, 4, 5, 6}) c->set_point_controle(id, {3, 8});
  ExpectValeurs(*c, avant, 0);
  for (int32_t id : {3, 4, 5, 6}) c->set_point_controle_adim(id, {0.3f, 0.2f});
  ExpectValeurs(*c, avant, 0);

  auto d = Cubik(0);
  // With C1 and C2 at 0 the shape points lie on the chord, and a slope factor relative to them has
  // no value to take.
  d->SetC1(0);
  d->SetC2(0);
  const Valeurs avantD = Lire(*d);
  d->set_point_controle_adim(5, {0.1f, 0.02f});
  d->set_point_controle_adim(6, {0.9f, 0.02f});
  ExpectValeurs(*d, avantD, 0);
  // In the plane a zero shape gives the default slope factor.
  d->SetTav(0.5f);
  d->set_point_controle(5, d->AdimVersPlan(0.1f, 0.02f));
  EXPECT_EQ(d->Tav(), 1.2f);
}

TEST(CubikPoints, PlaneEditsOfTheDepthEndsAndActivePoint) {
  auto c = Cubik(0);
  c->set_point_controle(1, c->AdimVersPlan(0.3f, 0.15f));
  EXPECT_NEAR(c->Po(), 0.3, 1e-6);
  EXPECT_NEAR(c->Va(), 0.15, 1e-6);
  c->set_point_controle(1, c->AdimVersPlan(-0.2f, 0.15f));
  // The position -0.2 is held at the start of the chord.
  EXPECT_EQ(c->Po(), 0);
  c->set_point_controle(7, c->AdimVersPlan(0.65f, 0.3f));
  EXPECT_NEAR(c->temps_actif(), 0.65, 1e-6);
  c->set_point_controle(0, {2, 3});
  EXPECT_EQ(c->Point1(), (t_vect3{2, 3, 0}));
  // Moving an end changes the chord, and the direction follows: from (2, 3) to (7, 9) the chord is
  // (5, 6), which turned by +90° is (-6, 5).
  EXPECT_EQ(c->vectdir(), (t_vect3{-6, 5, 0}));
  c->set_point_controle(2, {12, 3});
  EXPECT_EQ(c->vectdir(), (t_vect3{0, 10, 0}));
}

TEST(CubikPoints, GlobalIdsRunAlongTheChord) {
  auto c = Cubik(0);
  // Along the chord the curve's own ids come in the order 0, 5, 3, 1, 4, 6, 2. The table gives
  // each one's place in that row, so the depth point, id 1, is at place 3.
  const std::vector<int32_t> globalDeCourbe{0, 3, 6, 2, 4, 1, 5};
  for (int32_t id = 0; id < 7; ++id) {
    int32_t g = -9, retour = -9;
    c->ConvertIdPointDeControle_idCourbe_To_idGlobal(id, g);
    EXPECT_EQ(g, globalDeCourbe[size_t(id)]) << id;
    c->ConvertIdPointDeControle_idGlobal_To_idCourbe(g, retour, true);
    EXPECT_EQ(retour, id);
  }
  // Id 7, the active point, is valid on the curve but has no global id, and global ids stop at 6.
  // Both conversions answer -1 instead of leaving the argument alone.
  for (int32_t id : {7, -1, 10}) {
    int32_t g = 0;
    c->ConvertIdPointDeControle_idCourbe_To_idGlobal(id, g);
    EXPECT_EQ(g, -1) << id;
    c->ConvertIdPointDeControle_idGlobal_To_idCourbe(id, g, false);
    EXPECT_EQ(g, -1) << id;
  }
  t_liste_indice ordre;
  c->FillListIdPointDeControleGlobalDansOrdreAjustement(ordre);
  // Global ids, with the ends first, then the depth point, the two shape points and the two
  // tangent points. Each group is placed relative to the ones before it, so an adjustment in this
  // order does not upset points already set.
  EXPECT_EQ(ordre.Items(), (std::vector<int32_t>{0, 6, 3, 2, 4, 1, 5}));
  t_liste_indice pole;
  c->FillListIdPointDeControleGlobalFromIdPoleCourbe(5, pole);
  EXPECT_EQ(pole.Items(), (std::vector<int32_t>{1}));
  for (int32_t id = 0; id < 10; ++id) EXPECT_EQ(c->IsIdPointControleValide(id), id < 8) << id;
  EXPECT_FALSE(c->suppression_point(1));
  EXPECT_EQ(c->diviser(0.5f), -1);
}

// ---- Edits

TEST(CubikEdits, SymmetryCheckAndSetSymmetrical) {
  t_courbe_cubik c(kP1CourbeCubik, kP2CourbeCubik, kVdCourbeCubik);
  EXPECT_TRUE(c.checkSymetryOk(0.001f));
  c.SetC1(0.8f);
  EXPECT_FALSE(c.checkSymetryOk(0.001f));
  c.SetPo(0.3f);
  c.SetTav(1.5f);
  c.SetPoTav(0.7f);
  // The front values win: C2, Tar and PoTar take those of C1, Tav and PoTav, and Po goes back to
  // mid-chord.
  c.SetSymmetrical();
  EXPECT_TRUE(c.checkSymetryOk(0.001f));
  EXPECT_EQ(c.Po(), 0.5f);
  EXPECT_EQ(c.C2(), 0.8f);
  EXPECT_EQ(c.Tar(), 1.5f);
  EXPECT_EQ(c.PoTar(), 0.7f);
  // Custom points count too.
  const t_polygone_2d lopsided = PointsCourbeCubik({{0, 0}, {0.3f, 0.02f}, {1, 0}});
  c.DefineCustomData(&lopsided);
  EXPECT_FALSE(c.checkSymetryOk(0.001f));
  const t_polygone_2d even = PointsCourbeCubik({{0, 0}, {0.5f, 0.02f}, {1, 0}});
  c.DefineCustomData(&even);
  c.Creux_a(0.5f);
  EXPECT_TRUE(c.checkSymetryOk(0.001f));
}

TEST(CubikEdits, InverserTwiceRestoresEveryValue) {
  auto c = Cubik(2);
  c->set_VaPoC1C2TavTarPotavPotar(0.1f, 0.375f, 0.6f, 0.85f, 0.9f, 1.4f, 0.8f, 1.3f);
  const Valeurs avant = Lire(*c);
  c->inverser();
  // The depth changes sign, Po becomes 1 - 0.375 = 0.625, and each front value changes places with
  // its rear one. The ends are exchanged too, while vectdir keeps its value.
  ExpectValeurs(*c, {-0.1f, 0.625f, 0.85f, 0.6f, 1.4f, 0.9f, 1.3f, 0.8f, 2}, 1e-7);
  EXPECT_EQ(c->Point1(), kP2CourbeCubik);
  EXPECT_EQ(c->vectdir(), kVdCourbeCubik);
  c->inverser();
  ExpectValeurs(*c, avant, 1e-7);
  EXPECT_EQ(c->Point1(), kP1CourbeCubik);
}

TEST(CubikEdits, MirrorsAcrossTheChordAndItsBisector) {
  auto c = Cubik(0);
  c->set_VaPoC1C2TavTarPotavPotar(0.1f, 0.375f, 0.6f, 0.85f, 0.9f, 1.4f, 0.8f, 1.3f);
  c->SymPerpAxis();
  // The mirror across the bisector swaps front and rear but keeps the sign of the depth; the
  // mirror across the chord that follows changes that sign.
  ExpectValeurs(*c, {0.1f, 0.625f, 0.85f, 0.6f, 1.4f, 0.9f, 1.3f, 0.8f, 0}, 1e-7);
  c->SymAxis();
  EXPECT_EQ(c->Va(), -0.1f);
  EXPECT_NEAR(c->Creux_a(0.625f), -0.1, 1e-6);
}

TEST(CubikEdits, EtirerKeepsTheDepthSize) {
  auto c = Cubik(0);
  c->etirer({1, 1, 0}, {13, 17, 0});  // twice the chord, same direction
  // The direction vector grows with the chord, from length 10 to 20, so the depth ratio has to
  // halve: 0.1 · 10 = 0.05 · 20 = 1.
  EXPECT_NEAR(c->Va(), 0.05, 1e-7);
  EXPECT_TRUE(VectNear(c->vectdir(), t_vect3{-16, 12, 0}, 1e-5));
  EXPECT_EQ(c->Point2(), (t_vect3{13, 17, 0}));
  // From the first point given to the second the direction is (-6, -8), opposite to the present
  // chord. Exchanging the ends keeps the curve running along (6, 8).
  c->etirer({1, 1, 0}, {-5, -7, 0});  // against the chord: ends taken the other way
  EXPECT_EQ(c->Point1(), (t_vect3{-5, -7, 0}));
  EXPECT_EQ(c->Point2(), (t_vect3{1, 1, 0}));
}

TEST(CubikEdits, CopiesCarryEveryValueAndTheCustomPoints) {
  auto c = Cubik(4);
  c->set_VaPoC1C2TavTarPotavPotar(0.1f, 0.375f, 0.6f, 0.85f, 0.9f, 1.4f, 0.8f, 1.3f);
  c->SetTypeCourbeCustomAjouteAdim(1);
  const t_polygone_2d pts = PointsCourbeCubik({{0, 0}, {0.3f, 0.02f}, {1, 0}});
  c->DefineCustomData(&pts);
  c->SetCourbeParametree(true);
  c->SetprecisionCourbe(20);
  // Evaluated before copying, so that the source has its sampled law built when the copy is made.
  const float creux = c->Creux_a(0.3f);

  std::unique_ptr<t_courbe> copie = c->get_copy();
  auto* k = dynamic_cast<t_courbe_cubik*>(copie.get());
  ASSERT_NE(k, nullptr);
  ExpectValeurs(*k, Lire(*c), 0);
  EXPECT_EQ(k->TypeCourbeCustomAjouteAdim(), 1);
  ASSERT_NE(k->PtsControlCourbeCustomAjouteAdim(), nullptr);
  EXPECT_NE(k->PtsControlCourbeCustomAjouteAdim(), c->PtsControlCourbeCustomAjouteAdim());
  EXPECT_EQ(k->PtsControlCourbeCustomAjouteAdim()->Items(), pts.Items());
  ASSERT_NE(k->f_polyHD, nullptr);
  // Read before the copy is evaluated, so the sampled law is there from the copying itself.
  EXPECT_EQ(k->f_polyHD->Count(), 1000);
  EXPECT_TRUE(k->CourbeParametree());
  EXPECT_EQ(k->precisionCourbe(), 20);
  EXPECT_EQ(k->Creux_a(0.3f), creux);

  t_courbe_cubik r(kP1CourbeCubik, kP2CourbeCubik, kVdCourbeCubik);
  r.recopierValeurs(*c);
  ExpectValeurs(r, Lire(*c), 0);
  EXPECT_TRUE(r.CourbeParametree());
  EXPECT_EQ(r.Creux_a(0.3f), creux);
  // A curve of another kind brings only its flag.
  t_courbe_cubik s(kP1CourbeCubik, kP2CourbeCubik, kVdCourbeCubik);
  // The parabola's depth and position are not carried over: the shape values must still be those
  // of a new curve.
  s.recopierValeurs(*Parabole(0.2f, 0.3f));
  ExpectValeurs(s, {0, 0.5f, 0.75f, 0.75f, 1.2f, 1.2f, 1, 1, 0}, 0);
}
