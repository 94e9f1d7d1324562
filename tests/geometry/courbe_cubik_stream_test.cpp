// The cubic curve's stream record at each real width and version gate, its raw file
// record and its creation from kind tag 1.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/stream_primitives.h"
#include "foundation/vect_expect.h"
#include "geometry/ke_courbe_cubik.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

const t_vect3 kP1CubikStream{0, 0, 0}, kP2CubikStream{10, 0, 0};

// Gives each stored value something other than its default, so that a field which is skipped or
// swapped in the record shows up after reading.
std::unique_ptr<t_courbe_cubik> Courbe() {
  auto c = std::make_unique<t_courbe_cubik>(kP1CubikStream, kP2CubikStream, t_vect3{0, 10, 0});
  c->set_VaPoC1C2TavTarPotavPotar(0.125f, 0.375f, 0.6f, 0.85f, 0.9f, 1.4f, 0.8f, 1.3f);
  c->SetMode(4);
  c->SetCourbeParametree(true);
  c->SetTypeCourbeCustomAjouteAdim(2);
  t_polygone_2d pts;
  pts.ajouter({0, 0});
  pts.ajouter({0.5f, 0.25f});
  pts.ajouter({1, 0});
  c->DefineCustomData(&pts);
  return c;
}

// Copies the bytes because a real in the record need not be aligned. The caller must make sure
// that offset + 4 does not go past the end of the stream.
float SingleAt(const TMemoryStream& s, size_t offset) {
  float v;
  std::memcpy(&v, s.Bytes().data() + offset, 4);
  return v;
}

}  // namespace

TEST(CubikStream, RecordLengthByWidthAndGate) {
  // Six reals; two reals and the mode; the flag; the custom type, count and points.
  struct Cas {
    const char* version;
    int64_t reels, octets;
  };
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
    const int64_t r = int64_t(ReelSize(largeur));
    // The last layout adds two reals for each of the three custom points, and four bytes each for
    // the type and the count. In singles its length is 14 · 4 + 13 = 69 bytes, in doubles 14 · 8 +
    // 13 = 125.
    for (const Cas& k : std::vector<Cas>{{"11102004", 6, 0},
                                         {"12102004", 8, 4},
                                         {"02092009", 8, 4},
                                         {"03092009", 8, 5},
                                         {"19012017", 8, 5},
                                         {"20012017", 8 + 6, 5 + 8}}) {
      TMemoryStream s;
      Courbe()->ecrire_sur_stream(s, k.version, largeur);
      EXPECT_EQ(s.Size(), k.reels * r + k.octets) << k.version << " " << int(largeur);
    }
  }
}

TEST(CubikStream, RoundTripsAtEachWidthAndGate) {
  const t_vect3 p1{1, 2, 0}, p2{4, 6, 3};
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
    // One stamp for each of the four layouts. The three conditions below say which groups of
    // fields the layout holds; for the others the reader has to leave the defaults: slope
    // positions 1, mode 0, no flag, and no custom type or points.
    for (const char* version : {"11102004", "12102004", "03092009", "20012017"}) {
      const std::string v = version;
      auto c = Courbe();
      TMemoryStream s;
      c->ecrire_sur_stream(s, version, largeur);
      s.SetPosition(0);
      // The chord is not part of the record. The ends passed here differ from those of the curve
      // written, so the expectations on Point1, Point2 and vectdir show that the reader's
      // arguments count.
      auto lue = t_courbe_cubik::loadfromStream_pse(s, p1, p2, version, largeur);
      EXPECT_EQ(s.Position(), s.Size()) << version;
      const bool tangentes = v != "11102004", drapeau = v == "03092009" || v == "20012017",
                 custom = v == "20012017";
      EXPECT_EQ(lue->Va(), 0.125f);
      EXPECT_EQ(lue->Po(), 0.375f);
      EXPECT_FLOAT_EQ(lue->C1(), 0.6f);
      EXPECT_FLOAT_EQ(lue->C2(), 0.85f);
      EXPECT_FLOAT_EQ(lue->Tav(), 0.9f);
      EXPECT_FLOAT_EQ(lue->Tar(), 1.4f);
      EXPECT_FLOAT_EQ(lue->PoTav(), tangentes ? 0.8f : 1.0f) << version;
      EXPECT_FLOAT_EQ(lue->PoTar(), tangentes ? 1.3f : 1.0f) << version;
      EXPECT_EQ(lue->Mode(), tangentes ? 4 : 0) << version;
      EXPECT_EQ(lue->CourbeParametree(), drapeau) << version;
      EXPECT_EQ(lue->TypeCourbeCustomAjouteAdim(), custom ? 2 : 0) << version;
      if (custom) {
        ASSERT_NE(lue->PtsControlCourbeCustomAjouteAdim(), nullptr);
        EXPECT_EQ(lue->PtsControlCourbeCustomAjouteAdim()->Items(), c->PtsControlCourbeCustomAjouteAdim()->Items());
      } else {
        EXPECT_EQ(lue->PtsControlCourbeCustomAjouteAdim(), nullptr) << version;
      }
      EXPECT_EQ(lue->Point1(), p1);
      EXPECT_EQ(lue->Point2(), p2);
      EXPECT_EQ(lue->vectdir(), (t_vect3{-4, 3, 0}));
      EXPECT_EQ(lue->Type_courbe(), cubik);
    }
  }
}

TEST(CubikStream, CustomPointCountMinusOneMeansNoneAndZeroAnEmptyList) {
  auto sans = Courbe();
  sans->DefineCustomData(nullptr);
  TMemoryStream s;
  sans->ecrire_sur_stream(s, "20012017", rtSingle);
  EXPECT_EQ(s.Size(), 8 * 4 + 4 + 1 + 4 + 4);
  // With no points behind it, the count makes up the last four bytes of the record.
  int32_t n;
  std::memcpy(&n, s.Bytes().data() + s.Size() - 4, 4);
  EXPECT_EQ(n, -1);
  s.SetPosition(0);
  EXPECT_EQ(t_courbe_cubik::loadfromStream_pse(s, kP1CubikStream, kP2CubikStream, "20012017", rtSingle)->PtsControlCourbeCustomAjouteAdim(),
            nullptr);

  // A list without points is not the same as no list: it is stored as 0 and comes back as an
  // object with Count() 0, not as a null pointer.
  t_polygone_2d vide;
  auto avecVide = Courbe();
  avecVide->DefineCustomData(&vide);
  TMemoryStream z;
  avecVide->ecrire_sur_stream(z, "20012017", rtSingle);
  std::memcpy(&n, z.Bytes().data() + z.Size() - 4, 4);
  EXPECT_EQ(n, 0);
  z.SetPosition(0);
  auto lue = t_courbe_cubik::loadfromStream_pse(z, kP1CubikStream, kP2CubikStream, "20012017", rtSingle);
  ASSERT_NE(lue->PtsControlCourbeCustomAjouteAdim(), nullptr);
  EXPECT_EQ(lue->PtsControlCourbeCustomAjouteAdim()->Count(), 0);
}

TEST(CubikStream, Mode2SlopeFactorsOfOldRecordsAreStoredTimesFourThirds) {
  auto c = Courbe();
  c->SetMode(2);
  c->SetTav(0.9f);
  c->SetTar(0.75f);
  for (const char* version : {"10022011", "11022011"}) {
    const bool ancien = std::string(version) == "10022011";
    TMemoryStream s;
    c->ecrire_sur_stream(s, version, rtSingle);
    // The conversion is made on the way out and must leave the curve's own factors as they were.
    EXPECT_EQ(c->Tav(), 0.9f);
    EXPECT_EQ(c->Tar(), 0.75f);
    // Four singles come first, so Tav starts at byte 16 and Tar at byte 20. The older stamp stores
    // 0.9 · 4 / 3 = 1.2 and 0.75 · 4 / 3 = 1, and reading has to undo this to get 0.9 and 0.75
    // back.
    EXPECT_FLOAT_EQ(SingleAt(s, 16), ancien ? 1.2f : 0.9f) << version;
    EXPECT_FLOAT_EQ(SingleAt(s, 20), ancien ? 1.0f : 0.75f) << version;
    s.SetPosition(0);
    auto lue = t_courbe_cubik::loadfromStream_pse(s, kP1CubikStream, kP2CubikStream, version, rtSingle);
    EXPECT_FLOAT_EQ(lue->Tav(), 0.9f) << version;
    EXPECT_FLOAT_EQ(lue->Tar(), 0.75f) << version;
  }
  // Other modes store the factors as they are.
  c->SetMode(3);
  TMemoryStream s;
  c->ecrire_sur_stream(s, "10022011", rtSingle);
  EXPECT_EQ(SingleAt(s, 16), 0.9f);
}

TEST(CubikStream, RawFileRecordIsTheSixShapeValuesAsSingles) {
  TMemoryStream s;
  Courbe()->ecrire_sur_disque(s);
  // Six singles and nothing else: PoTav, PoTar, the mode, the flag and the custom points have no
  // place in this record, although the curve has them all set.
  ASSERT_EQ(s.Size(), 24);
  const std::vector<float> attendus{0.125f, 0.375f, 0.6f, 0.85f, 0.9f, 1.4f};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(SingleAt(s, 4 * i), attendus[i]) << i;
}

TEST(CubikStream, Tag1CreatesACubicCurve) {
  TMemoryStream s;
  Courbe()->ecrire_sur_stream(s, "20012017", rtDouble);
  s.SetPosition(0);
  std::unique_ptr<t_courbe> c = CreerCourbeDepuisStream(1, s, kP1CubikStream, kP2CubikStream, "20012017", rtDouble);
  auto* k = dynamic_cast<t_courbe_cubik*>(c.get());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Mode(), 4);
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(CubikStream, DamagedRecordsRaiseReadErrorAndCreateNothing) {
  TMemoryStream plein;
  Courbe()->ecrire_sur_stream(plein, "20012017", rtDouble);
  // In doubles the six reals end at byte 48, the next two at 64, the mode at 68, the flag at 69,
  // and the custom type and count at 77. Apart from 0, 20 and the last, the cuts fall exactly
  // between two groups, where the next read finds nothing.
  for (int64_t garde : {int64_t(0), int64_t(20), int64_t(48), int64_t(64), int64_t(68), int64_t(69), int64_t(77),
                        plein.Size() - 1}) {
    TMemoryStream s;
    s.Write(plein.Memory(), garde);
    s.SetPosition(0);
    std::unique_ptr<t_courbe> c;
    EXPECT_THROW(c = CreerCourbeDepuisStream(1, s, kP1CubikStream, kP2CubikStream, "20012017", rtDouble), EReadError) << garde;
    EXPECT_EQ(c, nullptr);
  }
  // A count below -1, or beyond the bytes left.
  for (int32_t n : {-2, 4}) {
    TMemoryStream s;
    // Keeps the sound record up to and including the custom type, then puts another count in place
    // of the real one. The six reals that follow make three points, so a count of 4 is one point
    // more than the stream can give.
    s.Write(plein.Memory(), 8 * 8 + 4 + 1 + 4);
    WriteIntegerToStream(s, n);
    for (int i = 0; i < 6; ++i) WriteReelToStream(s, rtDouble, 0.5f);
    s.SetPosition(0);
    EXPECT_THROW(t_courbe_cubik::loadfromStream_pse(s, kP1CubikStream, kP2CubikStream, "20012017", rtDouble), EReadError) << n;
  }
}
