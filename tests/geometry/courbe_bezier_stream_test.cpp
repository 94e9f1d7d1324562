// The Bézier kind's stream record, its raw file record, and reading it through the
// curve factory, damaged records included.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bezier_fixtures.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

// The chord's plan part is (3, 4); turned by +90° it gives the direction (-4, 3, 0) that the round
// trip expects, and the difference in z plays no part in it.
const t_vect3 kP1BezierStream{1, 2, 0}, kP2BezierStream{4, 6, 3};

// Builds a record by hand: the count as its four in-memory bytes, then each real as four more,
// with no padding. The count is not checked against the number of reals, so a test can write one
// that disagrees with the poles.
std::vector<uint8_t> Octets(int32_t n, std::initializer_list<float> reels) {
  std::vector<uint8_t> bytes(4);
  std::memcpy(bytes.data(), &n, 4);
  for (float v : reels) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
  }
  return bytes;
}

// Sets the fields directly because SetIsPolyline would move the handles to the quarter points of
// their segments.
std::unique_ptr<t_courbe_bezier> AvecModes() {
  auto c = Serpent();
  c->f_IsPolyLine = true;  // the stored handles stay as they are
  c->f_optionCourbe = 1;
  c->f_CourbeParametree = true;
  return c;
}

}  // namespace

TEST(BezierStream, RawRecordIsTheCountThenSixSinglesPerPole) {
  t_courbe_bezier c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  c.SetIsPolyline(true);
  TMemoryStream s;
  c.ecrire_sur_disque(s);
  // Each pole gives its incoming handle, its knot and its outgoing handle. Polyline mode has put
  // the inner handles at 0.25 and 0.75, while the outer ones coincide with the end knots.
  EXPECT_EQ(s.Bytes(), Octets(2, {0, 0, 0, 0, 0.25f, 0, 0.75f, 0, 1, 0, 1, 0}));
}

TEST(BezierStream, RecordLengthByWidthAndStamp) {
  struct Cas {
    const char* version;
    int64_t drapeaux;
  };
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
    // Neighbouring stamps with different last figures sit on either side of a gate that adds one
    // flag byte. Stamps rank as day, month and year, not as text: "02092009" sorts before
    // "14042003" as text, yet its record is a byte longer.
    for (const Cas& k : std::vector<Cas>{{"14042003", 0}, {"15042003", 1}, {"02092009", 1}, {"03092009", 2},
                                         {"12012016", 2}, {"13012016", 3}, {"13022025", 3}}) {
      TMemoryStream s;
      Serpent()->ecrire_sur_stream(s, k.version, largeur);
      // With three flags this is 4 + 4 · 6 · 4 + 3 = 103 bytes in singles and 4 + 4 · 6 · 8 + 3 =
      // 199 in doubles.
      EXPECT_EQ(s.Size(), 4 + 4 * 6 * int64_t(ReelSize(largeur)) + k.drapeaux) << k.version << " " << int(largeur);
    }
  }
  TMemoryStream s;
  AvecModes()->ecrire_sur_stream(s, "13012016", rtSingle);
  const std::vector<uint8_t>& bytes = s.Bytes();
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 3, bytes.end()), (std::vector<uint8_t>{1, 1, 1}));
  const std::vector<uint8_t> debut = Octets(4, {0, 0, 0, 0, 0.1f, 0.1f});
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 28), debut);
}

TEST(BezierStream, RoundTripsAtEachWidthAndStamp) {
  struct Cas {
    const char* version;
    bool polyline, parametree;
    uint8_t option;
  };
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
    // The curve written has its three modes set, so a false or 0 here is a mode that the stamp's
    // record has no byte for and that comes back as its default.
    for (const Cas& k : std::vector<Cas>{{"14042003", false, false, 0},
                                         {"15042003", true, false, 0},
                                         {"03092009", true, true, 0},
                                         {"12012016", true, true, 0},
                                         {"13012016", true, true, 1}}) {
      auto c = AvecModes();
      TMemoryStream s;
      c->ecrire_sur_stream(s, k.version, largeur);
      s.SetPosition(0);
      auto lue = t_courbe_bezier::loadfromStream_pse(s, kP1BezierStream, kP2BezierStream, k.version, largeur);
      EXPECT_EQ(s.Position(), s.Size()) << k.version;
      ASSERT_EQ(lue->NbPointsControle(), 4);
      EXPECT_EQ(lue->ListeCourbes().Count(), 3);
      for (int32_t p = 0; p < 4; ++p) EXPECT_EQ(Noeuds(*lue, p), Noeuds(*c, p)) << k.version << " pole " << p;
      EXPECT_EQ(lue->IsPolyline(), k.polyline) << k.version;
      EXPECT_EQ(lue->CourbeParametree(), k.parametree) << k.version;
      EXPECT_EQ(lue->optionCourbe(), k.option) << k.version;
      EXPECT_EQ(lue->Point1(), kP1BezierStream);
      EXPECT_EQ(lue->Point2(), kP2BezierStream);
      EXPECT_EQ(lue->vectdir(), (t_vect3{-4, 3, 0}));
      EXPECT_EQ(lue->Type_courbe(), bezier);
    }
  }
}

TEST(BezierStream, ACountBelowTwoStillReadsTwoPoles) {
  // A curve has at least two poles, so the reader takes 4 + 2 · 6 · 4 = 52 bytes for either count.
  for (int32_t n : {0, 1}) {
    TMemoryStream s;
    s.Write(Octets(n, {0, 0, 0, 0, 0.2f, 0.1f, 0.8f, 0.1f, 1, 0, 1, 0}).data(), 52);
    s.SetPosition(0);
    auto c = t_courbe_bezier::loadfromStream_pse(s, {0, 0, 0}, {10, 0, 0}, "14042003", rtSingle);
    EXPECT_EQ(s.Position(), 52);
    ASSERT_EQ(c->NbPointsControle(), 2);
    EXPECT_EQ(Noeuds(*c, 0)[2], (t_vect2{0.2f, 0.1f}));
    EXPECT_EQ(Noeuds(*c, 1)[0], (t_vect2{0.8f, 0.1f}));
  }
}

TEST(CourbeFabriqueBezier, Tag2MakesABezierCurve) {
  TMemoryStream s;
  Serpent()->ecrire_sur_stream(s, "13022025", rtDouble);
  s.SetPosition(0);
  std::unique_ptr<t_courbe> c = CreerCourbeDepuisStream(2, s, {0, 0, 0}, {10, 0, 0}, "13022025", rtDouble);
  auto* b = dynamic_cast<t_courbe_bezier*>(c.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->NbPointsControle(), 4);
  EXPECT_NEAR(b->Creux_a(0.3f), 0.15f, 1e-5);
}

TEST(CourbeFabriqueBezier, DamagedRecordsRaiseReadErrorAndCreateNothing) {
  TMemoryStream plein;
  Serpent()->ecrire_sur_stream(plein, "13012016", rtDouble);
  // The cuts fall before the count, inside it, just after it, inside the first pole, after two
  // whole poles of 48 bytes, after the fourth pole with no flags, and one byte short of the end.
  for (int64_t garde : {int64_t(0), int64_t(3), int64_t(4), int64_t(20), int64_t(4 + 2 * 48), int64_t(4 + 4 * 48),
                        plein.Size() - 1}) {
    TMemoryStream s;
    s.Write(plein.Memory(), garde);
    s.SetPosition(0);
    std::unique_ptr<t_courbe> c;
    EXPECT_THROW(c = CreerCourbeDepuisStream(2, s, {0, 0, 0}, {10, 0, 0}, "13012016", rtDouble), EReadError)
        << garde;
    EXPECT_EQ(c, nullptr);
  }
  // A count that is negative, or larger than the poles the stream can hold, is refused
  // before the poles are read.
  for (int32_t n : {-1, -2000000000, 5, 1 << 30}) {
    TMemoryStream s;
    // Four whole poles follow the count, 100 bytes in all. A count of 5 is therefore one pole too
    // many, and 1 << 30 poles of 24 bytes would not fit a 32-bit size.
    s.Write(Octets(n, {0, 0, 0, 0, 0.3f, 0, 0.7f, 0, 1, 0, 1, 0, 0.3f, 0, 0.5f, 0, 0.7f, 0, 0.3f, 0, 0.5f, 0, 0.7f,
                       0})
                .data(),
            4 + 24 * 4);
    s.SetPosition(0);
    EXPECT_THROW(CreerCourbeDepuisStream(2, s, {0, 0, 0}, {10, 0, 0}, "14042003", rtSingle), EReadError) << n;
    EXPECT_EQ(s.Position(), 4) << n;
  }
}
