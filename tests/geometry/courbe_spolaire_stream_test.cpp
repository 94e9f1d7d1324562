// The polar spline kind's stream record at each real width and version gate, its raw
// file record and its creation from kind tag 3.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "foundation/vect_expect.h"
#include "geometry/ke_courbe_spolaire.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

const t_vect3 kP1SpolaireStream{0, 0, 0}, kP2SpolaireStream{10, 0, 0};

// Three poles whose handle nodes differ from their knots, to see all six values travel.
std::unique_ptr<t_courbe_spolaire> CourbeSpolaireStream() {
  auto c = std::make_unique<t_courbe_spolaire>(kP1SpolaireStream, kP2SpolaireStream, t_vect3{0, 10, 0});
  *c->Insert_pole(1) = t_pole{{t_vect2{0.25f, 0.125f}, t_vect2{0.375f, 0.0625f}, t_vect2{0.5f, 0.25f}}};
  // Rho, the flag and the option all leave their defaults, so a reader that merely kept defaults
  // would be noticed. Rho has no place in the record.
  c->SetRho(0.5f);
  c->SetCourbeParametree(true);
  c->SetoptionCourbe(1);
  return c;
}

std::vector<t_pole> Poles(const t_courbe_spolaire& c) {
  std::vector<t_pole> r;
  for (int32_t k = 0; k < c.NbPointsControle(); ++k) r.push_back(c.get_le_pole(k));
  return r;
}

// Exact comparison is possible because the pole values, such as 0.0625 and 0.375, are binary
// fractions that even the single width holds without rounding.
bool MemesPoles(const std::vector<t_pole>& a, const std::vector<t_pole>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (a[k].P != b[k].P) return false;
  return true;
}

}  // namespace

TEST(SpolaireStream, RecordLengthByWidthAndGate) {
  // The poles after "020598", the flag after "02092009", the option after "23052017".
  struct Cas {
    // The versions go in pairs around each gate: the gate value itself still writes the older
    // layout, and the next one adds the new field.
    const char* version;
    bool poles;
    int64_t octets;
  };
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
    const int64_t r = int64_t(ReelSize(largeur));
    for (const Cas& k : std::vector<Cas>{{"020598", false, 0},
                                         {"030598", true, 0},
                                         {"02092009", true, 0},
                                         {"03092009", true, 1},
                                         {"23052017", true, 1},
                                         {"24052017", true, 2}}) {
      TMemoryStream s;
      CourbeSpolaireStream()->ecrire_sur_stream(s, k.version, largeur);
      // A 4-byte count, then three poles of six reals. In singles that is 4 + 3 × 24 = 76 bytes,
      // and 78 once the flag and the option are added.
      EXPECT_EQ(s.Size(), (k.poles ? 4 + 3 * 6 * r : 0) + k.octets) << k.version << " " << int(largeur);
    }
  }
  TMemoryStream s;
  CourbeSpolaireStream()->ecrire_sur_stream(s, "24052017", rtSingle);
  const std::vector<uint8_t>& b = s.Bytes();
  int32_t n;
  std::memcpy(&n, b.data(), 4);
  EXPECT_EQ(n, 3);
  float v[6];
  // Skips the count and the 24 bytes of the start pole, to land on the inserted pole. Its nodes
  // are stored in order, x before y.
  std::memcpy(v, b.data() + 4 + 24, 24);
  EXPECT_EQ(std::vector<float>(v, v + 6), (std::vector<float>{0.25f, 0.125f, 0.375f, 0.0625f, 0.5f, 0.25f}));
  // The record closes with the parametrised flag and then the option, one byte each.
  EXPECT_EQ(b[b.size() - 2], 1);
  EXPECT_EQ(b[b.size() - 1], 1);
}

TEST(SpolaireStream, RoundTripsAtEachWidthAndGateWithRhoBackToZero) {
  // The ends are not in the record; the caller supplies them. The chord is (3, 4, 3), and the
  // expected vectdir (-4, 3, 0) is its x, y part turned by +90°, with z left at 0.
  const t_vect3 p1{1, 2, 0}, p2{4, 6, 3};
  for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
    for (const char* version : {"030598", "03092009", "24052017"}) {
      const std::string v = version;
      auto c = CourbeSpolaireStream();
      TMemoryStream s;
      c->ecrire_sur_stream(s, version, largeur);
      s.SetPosition(0);
      auto lue = t_courbe_spolaire::loadfromStream_pse(s, p1, p2, version, largeur);
      // The reader must stop exactly at the end of the record, or whatever follows in a larger
      // stream would be read out of step.
      EXPECT_EQ(s.Position(), s.Size()) << version;
      EXPECT_TRUE(MemesPoles(Poles(*lue), Poles(*c))) << version << " " << int(largeur);
      EXPECT_EQ(lue->Rho(), 0);
      // A field the version does not carry comes back as its default: no flag under "030598", and
      // option 0 before "24052017".
      EXPECT_EQ(lue->CourbeParametree(), v != "030598") << version;
      EXPECT_EQ(lue->optionCourbe(), v == "24052017" ? 1 : 0) << version;
      EXPECT_EQ(lue->Point1(), p1);
      EXPECT_EQ(lue->Point2(), p2);
      EXPECT_EQ(lue->vectdir(), (t_vect3{-4, 3, 0}));
      EXPECT_EQ(lue->Type_courbe(), spolaire);
    }
  }
}

TEST(SpolaireStream, FirstFormatRecordsReadAsTheStraightChord) {
  TMemoryStream s;
  // A decoy count: under the oldest version nothing may be read, so the position has to stay at 0.
  WriteIntegerToStream(s, 99);
  s.SetPosition(0);
  auto c = t_courbe_spolaire::loadfromStream_pse(s, kP1SpolaireStream, kP2SpolaireStream, "020598", rtSingle);
  EXPECT_EQ(s.Position(), 0);
  ASSERT_EQ(c->NbPointsControle(), 2);
  EXPECT_EQ(c->get_le_pole(1).P[1], (t_vect2{1, 0}));
  EXPECT_EQ(c->Creux_a(0.5f), 0);
}

// With a count of 0 or 1 the twelve singles are still taken as two poles. The handles at 0.1 and
// 0.9 differ from a new curve's, which shows that the values come from the stream.
TEST(SpolaireStream, CountBelowTwoStillReadsTwoPoles) {
  for (int32_t n : {0, 1}) {
    TMemoryStream s;
    WriteIntegerToStream(s, n);
    for (float v : {0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.9f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f})
      WriteReelToStream(s, rtSingle, v);
    s.SetPosition(0);
    auto c = t_courbe_spolaire::loadfromStream_pse(s, kP1SpolaireStream, kP2SpolaireStream, "030598", rtSingle);
    EXPECT_EQ(s.Position(), s.Size()) << n;
    ASSERT_EQ(c->NbPointsControle(), 2);
    EXPECT_EQ(c->get_le_pole(0).P[2], (t_vect2{0.1f, 0})) << n;
    EXPECT_EQ(c->get_le_pole(1).P[0], (t_vect2{0.9f, 0})) << n;
  }
}

TEST(SpolaireStream, DamagedRecordsRaiseReadErrorAndCreateNothing) {
  TMemoryStream plein;
  CourbeSpolaireStream()->ecrire_sur_stream(plein, "24052017", rtDouble);
  // In doubles the whole record is 4 + 144 + 2 = 150 bytes. The cuts fall before and inside the
  // count, right after it, amid the poles, before the flag and before the option.
  for (int64_t garde : {int64_t(0), int64_t(3), int64_t(4), int64_t(100), plein.Size() - 2, plein.Size() - 1}) {
    TMemoryStream s;
    s.Write(plein.Memory(), garde);
    s.SetPosition(0);
    std::unique_ptr<t_courbe> c;
    // The exception leaves before the assignment happens, so c must still be null afterwards.
    EXPECT_THROW(c = CreerCourbeDepuisStream(3, s, kP1SpolaireStream, kP2SpolaireStream, "24052017", rtDouble), EReadError) << garde;
    EXPECT_EQ(c, nullptr);
  }
  // A negative count, or more poles than the bytes left, before any pole is read.
  for (int32_t n : {-1, 4, 1 << 30}) {
    TMemoryStream s;
    WriteIntegerToStream(s, n);
    // These 18 doubles and the two closing bytes leave 146 bytes after the count. Four poles would
    // need 192.
    for (int i = 0; i < 3 * 6; ++i) WriteReelToStream(s, rtDouble, 0.5f);
    WriteBooleanToStream(s, false);
    WriteByteToStream(s, 0);
    s.SetPosition(0);
    EXPECT_THROW(t_courbe_spolaire::loadfromStream_pse(s, kP1SpolaireStream, kP2SpolaireStream, "24052017", rtDouble), EReadError) << n;
    // Only the 4 bytes of the count have been consumed when the error is raised.
    EXPECT_EQ(s.Position(), 4) << n;
  }
}

TEST(SpolaireStream, RawFileRecordIsTheCountThenSixSinglesPerPole) {
  TMemoryStream s;
  CourbeSpolaireStream()->ecrire_sur_disque(s);
  // The raw record has neither version nor width: always singles, and no flag or option, although
  // both are set on this curve.
  ASSERT_EQ(s.Size(), 4 + 3 * 24);
  int32_t n;
  std::memcpy(&n, s.Bytes().data(), 4);
  EXPECT_EQ(n, 3);
  float v[6];
  // Skips the count and two poles to reach the end pole, whose three nodes all lie on (1, 0).
  std::memcpy(v, s.Bytes().data() + 4 + 2 * 24, 24);
  EXPECT_EQ(std::vector<float>(v, v + 6), (std::vector<float>{1, 0, 1, 0, 1, 0}));
}

TEST(SpolaireStream, Tag3CreatesAPolarSplineCurve) {
  TMemoryStream s;
  CourbeSpolaireStream()->ecrire_sur_stream(s, "24052017", rtExtended);
  s.SetPosition(0);
  // The factory returns the base type, so the cast below is what proves which kind tag 3 creates.
  std::unique_ptr<t_courbe> c = CreerCourbeDepuisStream(3, s, kP1SpolaireStream, kP2SpolaireStream, "24052017", rtExtended);
  auto* k = dynamic_cast<t_courbe_spolaire*>(c.get());
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->NbPointsControle(), 3);
  EXPECT_EQ(s.Position(), s.Size());
}
