// The stream record of a chain: exact layout, round trips at every real width and the
// refusal of damaged records.

#include <gtest/gtest.h>

#include <string>

#include "bezier_chain_fixtures.h"
#include "foundation/extended80.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

namespace {

// Checks the binary record that ecrire_sur_stream produces for a Bézier chain and Lire_Stream
// reads back. Most tests serialise the chain built by ChaineComplete; the round trips rewind the
// stream, read into another chain and compare the two field by field. The layout test and the
// damaged-record test address bytes by absolute offset, so both depend on that fixture having two
// selected indices and two elements. The remaining cases cover an empty chain, the limits on name
// length and precision, and the rule that a failed read changes nothing in the target.
const t_chaine8 kStampChainStream("14032023");

// A chain with a value in every streamed field.
std::unique_ptr<t_bezier> ChaineComplete() {
  auto chain = std::make_unique<t_bezier>();
  chain->ajoute(Elem({0.1f, -2}, {1.25f, 3}, {2, 1e-3f}, {3.5f, 0}));
  auto ligne = Ligne({3.5f, 0}, {7, 1});
  ligne->f_precision = 12;
  // The four densities differ, so two fields swapped on writing or reading would show. A float
  // holds each one exactly, which lets the layout test compare with plain literals.
  ligne->f_DensiteP0Av = 1.5f;
  ligne->f_DensiteP0Ap = -2;
  ligne->f_DensiteP3Av = 0.125f;
  ligne->f_DensiteP3Ap = 1e6f;
  chain->ajoute(std::move(ligne));
  // Each selected index takes 4 bytes ahead of the chain precision. Adding or removing one here
  // shifts every later offset used in the tests. The order 10, 4 is deliberately unsorted and must
  // survive.
  chain->ind_pt_select().ajouter(10);
  chain->ind_pt_select().ajouter(4);
  chain->f_precision = 33;
  chain->SetFerme(true);
  chain->SetBezierLayerIdent("Découpe 1");
  chain->SetWidth(0.35f);
  chain->SetCouleur({200, 10, 0});
  chain->f_updateTangents = false;
  return chain;
}

// Comparisons are exact because an 80-bit real holds any float without loss. The ASSERT on the
// count leaves only this helper, before an index could run past the shorter chain; the calling
// test carries on.
void ExpectSameChain(const t_bezier& lu, const t_bezier& source) {
  ASSERT_EQ(lu.Count(), source.Count());
  for (int32_t k = 0; k < source.Count(); ++k) {
    SCOPED_TRACE(k);
    const t_element_bezier &a = *lu.get_element(k), &b = *source.get_element(k);
    EXPECT_EQ(a.f_P, b.f_P);
    EXPECT_EQ(a.Segment(), b.Segment());
    EXPECT_EQ(a.precision(), b.precision());
    EXPECT_EQ(a.DensiteP0Av(), b.DensiteP0Av());
    EXPECT_EQ(a.DensiteP0Ap(), b.DensiteP0Ap());
    EXPECT_EQ(a.DensiteP3Av(), b.DensiteP3Av());
    EXPECT_EQ(a.DensiteP3Ap(), b.DensiteP3Ap());
  }
  EXPECT_EQ(lu.f_ind_pt_select->Items(), source.f_ind_pt_select->Items());
  EXPECT_EQ(lu.f_precision, source.f_precision);
  EXPECT_EQ(lu.ferme(), source.ferme());
  EXPECT_EQ(lu.BezierLayerIdent(), source.BezierLayerIdent());
  EXPECT_EQ(lu.Width(), source.Width());
  EXPECT_EQ(lu.Couleur(), source.Couleur());
  EXPECT_EQ(lu.f_updateTangents, source.f_updateTangents);
}

double ExtendedAt(const TMemoryStream& s, size_t offset) { return DecodeExtendedToDouble(s.Memory() + offset); }

// Assembles the value from little-endian bytes, so the result does not depend on the host's byte
// order. The offset is not checked: callers assert the stream size first.
int32_t Int32At(const TMemoryStream& s, size_t offset) {
  const uint8_t* b = s.Memory() + offset;
  return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

}  // namespace

TEST(BezierChainStream, RecordLayoutIsExact) {
  auto chain = ChaineComplete();
  TMemoryStream s;
  chain->ecrire_sur_stream(s, kStampChainStream, rtSingle);
  const int k = 2, n = 2;
  // 292 fixed bytes, 8 for the selection and 250 for the elements make 550. An element is 125
  // bytes: eight 10-byte reals, a 4-byte precision, a 1-byte flag and four more reals. Stopping
  // here on a mismatch keeps the raw reads below inside the buffer.
  ASSERT_EQ(s.Size(), 9 + 4 + 4 * k + 4 + 1 + 256 + 10 + 3 + 1 + 4 + 125 * n);

  const uint8_t* b = s.Memory();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 9), std::string("14032023\0", 9));
  EXPECT_EQ(Int32At(s, 9), 2);
  EXPECT_EQ(Int32At(s, 13), 10);
  EXPECT_EQ(Int32At(s, 17), 4);
  EXPECT_EQ(Int32At(s, 21), 33);
  EXPECT_EQ(b[25], 1);  // ferme
  // The layer name in Windows-1252 in a 256-byte block.
  EXPECT_EQ(b[26], 9);
  // The literal is split because the c of "coupe" is a hexadecimal digit and would be absorbed
  // into the \xE9 escape.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 27), 9), "D\xE9" "coupe 1");
  for (size_t i = 27 + 9; i < 26 + 256; ++i) ASSERT_EQ(b[i], 0) << i;
  EXPECT_EQ(ExtendedAt(s, 282), double(0.35f));
  EXPECT_EQ(b[292], 200);
  EXPECT_EQ(b[293], 10);
  EXPECT_EQ(b[294], 0);
  EXPECT_EQ(b[295], 0);  // f_updateTangents
  EXPECT_EQ(Int32At(s, 296), 2);

  // Element 1: eight coordinates, precision, flag, four densities.
  const size_t e = 300 + 125;
  EXPECT_EQ(ExtendedAt(s, e), 3.5);
  // Offset 60 skips six reals, the x and y of the first three control points, and so reaches the
  // end point (7, 1).
  EXPECT_EQ(ExtendedAt(s, e + 60), 7.0);
  EXPECT_EQ(ExtendedAt(s, e + 70), 1.0);
  EXPECT_EQ(Int32At(s, e + 80), 12);
  EXPECT_EQ(b[e + 84], 1);
  EXPECT_EQ(ExtendedAt(s, e + 85), 1.5);
  EXPECT_EQ(ExtendedAt(s, e + 95), -2.0);
  EXPECT_EQ(ExtendedAt(s, e + 105), 0.125);
  EXPECT_EQ(ExtendedAt(s, e + 115), 1e6);
}

TEST(BezierChainStream, EveryRealTypeWritesTheSameBytesAndRoundTrips) {
  auto source = ChaineComplete();
  TMemoryStream reference;
  source->ecrire_sur_stream(reference, kStampChainStream, rtExtended);
  for (t_ReelTypeEnum type : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(type));
    TMemoryStream s;
    source->ecrire_sur_stream(s, kStampChainStream, type);
    EXPECT_EQ(s.Bytes(), reference.Bytes());
    s.SetPosition(0);
    // The target starts with other contents, so reading has to replace them rather than append.
    auto lu = Polyligne({{5, 5}, {6, 6}});
    lu->Lire_Stream(s, kStampChainStream, type);
    // The reader must consume the record to its last byte, or data stored after it would be read
    // out of step.
    EXPECT_EQ(s.Position(), s.Size());
    ExpectSameChain(*lu, *source);
    // The elements read are usable at once: their caches start invalid.
    EXPECT_EQ(lu->Polygone().Count(), 1 + 50 + 1);
  }
}

TEST(BezierChainStream, EmptyChainRoundTripsWithItsDefaults) {
  t_bezier vide;
  TMemoryStream s;
  vide.ecrire_sur_stream(s, kStampChainStream, rtDouble);
  EXPECT_EQ(s.Size(), kTailleMinBezierStream);
  s.SetPosition(0);
  auto lu = TroisArcs();
  // The stamp passed here differs from the one written, and the read still succeeds: a matching
  // stamp is not a condition for reading.
  lu->Lire_Stream(s, "01012000", rtDouble);
  ExpectSameChain(*lu, vide);
  // The defaults are also checked as literals, since comparing two chains would not notice a
  // default that changed in both.
  EXPECT_EQ(lu->Couleur(), (t_coulRGB{100, 100, 100}));
  EXPECT_TRUE(lu->f_updateTangents);
}

TEST(BezierChainStream, LayerNameOfMoreThan255CharactersIsRefusedBeforeAnyByte) {
  auto chain = ChaineComplete();
  chain->SetBezierLayerIdent(std::string(256, 'L'));
  TMemoryStream s;
  EXPECT_THROW(chain->ecrire_sur_stream(s, kStampChainStream, rtExtended), EShortStringConvertError);
  // An empty stream shows that the name is checked before even the stamp goes out, so a refused
  // chain leaves no partial record.
  EXPECT_EQ(s.Size(), 0);

  // 255 is the largest length the single length byte can hold, and it fills the 256-byte block
  // completely.
  chain->SetBezierLayerIdent(std::string(255, 'L'));
  chain->ecrire_sur_stream(s, kStampChainStream, rtExtended);
  s.SetPosition(0);
  t_bezier lu;
  lu.Lire_Stream(s, kStampChainStream, rtExtended);
  EXPECT_EQ(lu.BezierLayerIdent(), std::string(255, 'L'));
}

TEST(BezierChainStream, PrecisionsUpToTheLimitRead) {
  TMemoryStream s;
  auto chain = ChaineComplete();
  // The limit itself is accepted; the damaged-record test covers the other side, where limit + 1
  // is refused.
  chain->f_precision = kPrecisionMaxElementBezier;
  chain->get_element(0)->f_precision = kPrecisionMaxElementBezier;
  chain->ecrire_sur_stream(s, kStampChainStream, rtDouble);
  s.SetPosition(0);
  t_bezier lu;
  lu.Lire_Stream(s, kStampChainStream, rtDouble);
  EXPECT_EQ(lu.f_precision, kPrecisionMaxElementBezier);
  EXPECT_EQ(lu.get_element(0)->f_precision, kPrecisionMaxElementBezier);
}

TEST(BezierChainStream, DamagedRecordsRaiseReadErrorAndLeaveTheChainAsItWas) {
  TMemoryStream bon;
  ChaineComplete()->ecrire_sur_stream(bon, kStampChainStream, rtExtended);
  const std::vector<uint8_t> octets = bon.Bytes();
  const size_t positionCompte = 296, positionSelection = 9;

  struct Cas {
    const char* nom;
    std::function<std::vector<uint8_t>()> fabrique;
  };
  // Patches a fresh copy, so the cases stay independent. Going through uint32_t gives negative
  // values their two's complement bytes: -1 becomes FF FF FF FF.
  auto avecInt32 = [&](size_t offset, int32_t v) {
    std::vector<uint8_t> o = octets;
    for (int i = 0; i < 4; ++i) o[offset + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
    return o;
  };
  // The counts are tied to the 550-byte record: 3 elements need 375 bytes where 250 remain, and
  // 1000 indices need 4000. The cut at 100 falls inside the name block. The precision at 300 + 125
  // + 80 belongs to the last element, so that failure comes after a complete first element.
  const Cas cas[] = {
      {"truncated element", [&] { return std::vector<uint8_t>(octets.begin(), octets.end() - 1); }},
      {"truncated header", [&] { return std::vector<uint8_t>(octets.begin(), octets.begin() + 100); }},
      {"negative element count", [&] { return avecInt32(positionCompte, -1); }},
      {"element count beyond the bytes", [&] { return avecInt32(positionCompte, 3); }},
      {"huge element count", [&] { return avecInt32(positionCompte, 0x7FFFFFFF); }},
      {"negative selection count", [&] { return avecInt32(positionSelection, -5); }},
      {"selection count beyond the bytes", [&] { return avecInt32(positionSelection, 1000); }},
      // Precisions size the sampling of every element: a damaged one must not run for ever.
      {"element precision above the limit", [&] { return avecInt32(300 + 80, kPrecisionMaxElementBezier + 1); }},
      {"largest element precision", [&] { return avecInt32(300 + 125 + 80, 0x7FFFFFFF); }},
      {"chain precision above the limit", [&] { return avecInt32(21, kPrecisionMaxElementBezier + 1); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TMemoryStream s;
    const std::vector<uint8_t> abime = c.fabrique();
    s.WriteBuffer(abime.data(), int64_t(abime.size()));
    s.SetPosition(0);
    auto chain = TroisArcs();
    chain->ind_pt_select().ajouter(20);
    const t_element_bezier* premier = chain->get_element(0);
    EXPECT_THROW(chain->Lire_Stream(s, kStampChainStream, rtExtended), EReadError);
    EXPECT_EQ(chain->Count(), 3);
    // Compares addresses: the original element object must still be in place, not an equal copy.
    EXPECT_EQ(chain->get_element(0), premier);
    EXPECT_EQ(PointsControle(*chain), PointsControle(*TroisArcs()));
    EXPECT_EQ(chain->ind_pt_select().Items(), std::vector<int32_t>{20});
    // The record carries a name well before its elements, so an empty one here shows that header
    // fields are not applied when a later part fails.
    EXPECT_EQ(chain->BezierLayerIdent(), "");
  }
}
