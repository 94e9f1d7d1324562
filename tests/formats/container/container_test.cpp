/*
 * Checks a container that keeps tagged sections in one stream: what it writes, byte for byte, and
 * how it reads current, older and damaged forms. In the current form a date stamp, a real-width
 * byte and a compression flag come before a chain of blocks, closed by a k_NoBloc entry. Writing
 * tests fill the shared memory stream through New() and read it back through Reopen(), a second
 * container on the same bytes. Tests of older or corrupt forms build their bytes by hand and put
 * them in place with Load(). Helpers walk the chain independently of the container, so both views
 * can be compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/stream_codec.h"
#include "formats/container/format_keys.h"
#include "formats/container/ke_stream.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "support/scripted_dialogs.h"

namespace container_test {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes AllBytes(TStream& s) {
  Bytes out(size_t(s.Size()));
  // Reads from the start wherever the stream stood, and leaves it at its end.
  s.SetPosition(0);
  if (!out.empty()) s.ReadBuffer(out.data(), int64_t(out.size()));
  return out;
}

std::unique_ptr<TMemoryStream> StreamOf(const Bytes& b) {
  auto s = std::make_unique<TMemoryStream>();
  if (!b.empty()) s->WriteBuffer(b.data(), int64_t(b.size()));
  // Rewound so that whoever receives the stream reads from its first byte.
  s->SetPosition(0);
  return s;
}

// Section content that deflates well but is not trivial.
Bytes SectionBytes(size_t n, uint8_t graine) {
  Bytes b(n);
  // The largest value is 250 + 2, so nothing is cut off by the byte. For i = 64 and seed 1: 449 %
  // 251 = 198, plus 1, gives 199.
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t((i * 7 + graine) % 251 + (i / 64) % 3);
  return b;
}

void Write(t_streamKE& c, t_balise tag, const Bytes& b) {
  auto s = StreamOf(b);
  c.EcrireSection(tag, *s);
}

Bytes Read(t_streamKE& c, t_balise tag) {
  std::unique_ptr<TStream> s = c.OuvrirSection(tag);
  // A missing section comes back as empty bytes, like an empty one; tests of absence therefore
  // compare OuvrirSection with nullptr.
  if (!s) return {};
  EXPECT_EQ(s->Position(), 0);
  return AllBytes(*s);
}

struct Block {
  uint8_t tag;
  // Counts the block's own 9-byte header, so it is also the distance to the next block.
  int64_t size;
};

// The chain of a file in the program's form, walked by hand.
std::vector<Block> Chain(TMemoryStream& s, int64_t start = 11) {
  std::vector<Block> out;
  // 11 is the current header: 8 characters, a zero, the real-width byte and the compression flag.
  // A block header needs 9 more bytes, 1 of tag and 8 of size.
  for (int64_t p = start; p + 9 <= s.Size();) {
    s.SetPosition(p);
    // Braces evaluate their items from left to right, so the tag is read before the size; function
    // arguments would not guarantee that order.
    Block b{ReadByteFromStream(s), ReadInt64FromStream(s)};
    out.push_back(b);
    // Tested after the push, so the end entry is part of the result: three sections give four
    // blocks. Stopping on a size of 0 or less keeps the walk from standing still or going back.
    if (b.tag == k_NoBloc || b.size <= 0) break;
    p += b.size;
  }
  return out;
}

// A stream that records which bytes were read.
class CountingStream : public TMemoryStream {
public:
  int64_t Read(void* buffer, int64_t count) override {
    int64_t from = Position();
    int64_t n = TMemoryStream::Read(buffer, count);
    // Half-open range of what was really read, which may be less than the count asked for.
    if (n > 0) reads.push_back({from, from + n});
    return n;
  }
  std::vector<std::pair<int64_t, int64_t>> reads;
};

// Little-endian writers for hand-made fixtures.
void PutInt32(Bytes& b, int32_t v) {
  // Converted to unsigned first, so a negative value shifts as plain bits: -1 gives four bytes
  // 0xFF.
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
void PutInt64(Bytes& b, int64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(uint8_t(uint64_t(v) >> (8 * i)));
}
void PutText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
void PutStamp(Bytes& b, const std::string& s) {
  PutText(b, s);
  // With its zero, an eight-character stamp takes 9 bytes.
  b.push_back(0);
}

class ContainerTest : public ::testing::Test {
protected:
  testsupport::ScriptedDialogs dialogs;
  // The containers keep working on this stream; as locals of a test body they are gone before it
  // is.
  TMemoryStream flux;
  // An empty version leaves the program's default stamp in place.
  std::unique_ptr<t_streamKE> New(bool compresse = true, const std::string& version = "") {
    return std::make_unique<t_streamKE>(&flux, nullptr, version, rtDouble, true, compresse);
  }
  std::unique_ptr<t_streamKE> Reopen() {
    // Opened with rtSingle, so a test that finds rtDouble afterwards knows that it came from the
    // file.
    return std::make_unique<t_streamKE>(&flux, nullptr, "", rtSingle, false, false);
  }
  void Load(const Bytes& b) {
    flux.Clear();
    flux.WriteBuffer(b.data(), int64_t(b.size()));
    flux.SetPosition(0);
  }
};

// ---- Block table ----

TEST(InfoBlocs, NewTableHoldsOnlyTheEndEntry) {
  t_liste_infoBlocs t;
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(t.get_element(0), (t_infoBloc{k_NoBloc, -1, -1}));
  // An unknown tag gives the index of the end entry, here 0, and so GetInfoBloc returns that entry
  // instead of failing.
  EXPECT_EQ(t.IndiceBalise(k_Forme), 0);
  EXPECT_EQ(t.GetInfoBloc(k_proprietesVoile), (t_infoBloc{k_NoBloc, -1, -1}));
}

TEST(InfoBlocs, SetInsertsBeforeTheEndEntryAndOverwritesAKnownTag) {
  t_liste_infoBlocs t;
  t.SetInfoBloc(k_Forme, {k_Forme, 11, 100});
  t.SetInfoBloc(k_Fourreau, {k_Fourreau, 111, 20});
  // Setting k_Forme again changes its entry in place: the count stays at two tags and the end
  // entry, and k_Fourreau keeps index 1.
  t.SetInfoBloc(k_Forme, {k_Forme, 131, 50});
  ASSERT_EQ(t.Count(), 3);
  EXPECT_EQ(t.get_element(0), (t_infoBloc{k_Forme, 131, 50}));
  EXPECT_EQ(t.get_element(1), (t_infoBloc{k_Fourreau, 111, 20}));
  EXPECT_EQ(t.get_element(2).balise, k_NoBloc);
  EXPECT_EQ(t.IndiceBalise(k_Fourreau), 1);
  EXPECT_EQ(t.IndiceBalise(k_PlanFibres), 2);
}

TEST(InfoBlocs, LireInfoBlocReadsSeventeenBytes) {
  Bytes b{13};
  PutInt64(b, 1234567890123);
  PutInt64(b, -1);
  // One byte beyond the entry's 1 + 8 + 8, to show that it is left unread.
  b.push_back(0xEE);
  auto s = StreamOf(b);
  EXPECT_EQ(LireInfoBloc(*s), (t_infoBloc{k_proprietesVoile, 1234567890123, -1}));
  EXPECT_EQ(s->Position(), 17);
}

// ---- Writing ----

TEST_F(ContainerTest, EmptyContainerAfterTheHeaderIsTwentyBytes) {
  auto c = New();
  c->ecrire_entete(true);
  // 8 characters, a zero, the real width, the flag, then a tag and 8 bytes of size: 20 in all.
  Bytes expected = BytesOf("11122025");
  expected.push_back(0);
  expected.push_back(rtDouble);
  expected.push_back(1);
  expected.push_back(k_NoBloc);
  PutInt64(expected, -1);
  EXPECT_EQ(AllBytes(flux), expected);
}

TEST_F(ContainerTest, VersionTextOverwritesTheDefaultStampCharacterByCharacter) {
  EXPECT_EQ(New(true, "")->GetVersion(), "11122025");
  EXPECT_EQ(New(true, "28082025")->GetVersion(), "28082025");
  // Just the first four characters are replaced: "2708" over "11122025" leaves "2025" at the end.
  EXPECT_EQ(New(true, "2708")->GetVersion(), "27082025");
}

TEST_F(ContainerTest, CompressedSectionsReadBackAndTheSkeletonIsStoredUnderTagZero) {
  const Bytes skeleton = SectionBytes(5000, 1), panels = SectionBytes(300, 2), props = SectionBytes(77, 3);
  {
    auto c = New();
    // Written as k_skeleton but found in the file, and read back, as k_Forme.
    Write(*c, k_skeleton, skeleton);
    Write(*c, k_PlanDeCoupe, panels);
    Write(*c, k_proprietesVoile, props);
  }
  std::vector<Block> chain = Chain(flux);
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain[0].tag, k_Forme);
  EXPECT_EQ(chain[1].tag, k_PlanDeCoupe);
  EXPECT_EQ(chain[2].tag, k_proprietesVoile);
  EXPECT_EQ(chain[3].tag, k_NoBloc);
  EXPECT_EQ(chain[3].size, -1);
  EXPECT_LT(chain[0].size, 5000);  // deflated

  auto c = Reopen();
  EXPECT_EQ(c->GetVersion(), "11122025");
  EXPECT_EQ(c->TypeReel(), rtDouble);
  EXPECT_TRUE(c->f_sectionsCompressees);
  // Read in another order than written, so each section must be found through the table and not by
  // the stream's current position.
  EXPECT_EQ(Read(*c, k_Forme), skeleton);
  EXPECT_EQ(Read(*c, k_proprietesVoile), props);
  EXPECT_EQ(Read(*c, k_PlanDeCoupe), panels);
  EXPECT_EQ(c->OuvrirSection(k_PlanFibres), nullptr);
  EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(ContainerTest, CompressedDataDeciphersWithTheContainerPairToAZlibStream) {
  const Bytes props = SectionBytes(400, 9);
  Write(*New(), k_proprietesVoile, props);
  TMemoryStream data;
  flux.SetPosition(11 + 9);
  // What is left without the 11 + 9 bytes before the data and the 9 bytes of the end entry.
  data.CopyFrom(flux, flux.Size() - 9 - 20);
  data.SetPosition(0);
  // Deciphering comes before inflating, so the writer deflates first and enciphers the result.
  DechiffrerStream(ClesConteneur(), data);
  ASSERT_GE(data.Size(), 2);
  // 0x78 0x9C is the usual zlib header at the default compression level.
  EXPECT_EQ(data.Memory()[0], 0x78);
  EXPECT_EQ(data.Memory()[1], 0x9C);
  DecompressStreamInPlace(data);
  EXPECT_EQ(AllBytes(data), props);
}

TEST_F(ContainerTest, PlainSectionsAreStoredAsWritten) {
  const Bytes props = SectionBytes(40, 5);
  Write(*New(/*compresse=*/false), k_proprietesVoile, props);
  Bytes expected = BytesOf("11122025");
  expected.insert(expected.end(), {0, rtDouble, 0, k_proprietesVoile});
  // The size field counts its own block header: 9 + 40 = 49.
  PutInt64(expected, 9 + 40);
  expected.insert(expected.end(), props.begin(), props.end());
  expected.push_back(k_NoBloc);
  PutInt64(expected, -1);
  EXPECT_EQ(AllBytes(flux), expected);

  auto c = Reopen();
  EXPECT_FALSE(c->f_sectionsCompressees);
  EXPECT_EQ(Read(*c, k_proprietesVoile), props);
}

TEST_F(ContainerTest, WritingTheSkeletonAgainReplacesIt) {
  for (bool compresse : {true, false}) {
    SCOPED_TRACE(compresse);
    // Both rounds share the fixture's stream, and a container opened on old bytes would append to
    // them.
    flux.Clear();
    const Bytes first = SectionBytes(900, 1), second = SectionBytes(120, 4);
    const Bytes sleeve = SectionBytes(60, 2), props = SectionBytes(30, 3);
    auto c = New(compresse);
    Write(*c, k_skeleton, first);
    Write(*c, k_Fourreau, sleeve);
    Write(*c, k_proprietesVoile, props);
    const int64_t before = flux.Size();
    const int64_t oldSkeleton = Chain(flux)[0].size;

    // The old block is cut out, the later ones close the gap, and the new one goes in just before
    // the end entry.
    Write(*c, k_skeleton, second);
    std::vector<Block> chain = Chain(flux);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0].tag, k_Fourreau);
    EXPECT_EQ(chain[1].tag, k_proprietesVoile);
    EXPECT_EQ(chain[2].tag, k_Forme);
    EXPECT_EQ(chain[3].tag, k_NoBloc);
    // Neither the old skeleton's bytes nor a second end entry may remain.
    EXPECT_EQ(flux.Size(), before - oldSkeleton + chain[2].size);

    // The same object reads its table again, then every section.
    EXPECT_EQ(Read(*c, k_Forme), second);
    EXPECT_EQ(Read(*c, k_Fourreau), sleeve);
    EXPECT_EQ(Read(*c, k_proprietesVoile), props);
    EXPECT_EQ(c->Blocs().Count(), 4);
    auto d = Reopen();
    EXPECT_EQ(Read(*d, k_Forme), second);
  }
}

TEST_F(ContainerTest, AppendingToAFileFollowsItsHeaderNotTheWriteOption) {
  Write(*New(/*compresse=*/false), k_Fourreau, SectionBytes(50, 1));
  // The flag in the header covers the whole file. A compressed section added to this plain file
  // would come back as its compressed bytes.
  auto c = New(/*compresse=*/true);
  Write(*c, k_proprietesVoile, SectionBytes(50, 2));
  EXPECT_EQ(Read(*Reopen(), k_proprietesVoile), SectionBytes(50, 2));
}

TEST_F(ContainerTest, NullSectionWritesAnEmptyBlock) {
  auto c = New();
  c->ecrire_section(k_Laizes, nullptr);
  std::vector<Block> chain = Chain(flux);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0].tag, k_Laizes);
  // A header alone: a null section still leaves its tag in the chain.
  EXPECT_EQ(chain[0].size, 9);
}

// ---- Reading failures ----

TEST_F(ContainerTest, AFailingInflationRaisesEachTimeAndLeavesTheOtherSections) {
  const Bytes sleeve = SectionBytes(300, 2), props = SectionBytes(300, 3);
  {
    auto c = New();
    Write(*c, k_Fourreau, sleeve);
    Write(*c, k_proprietesVoile, props);
  }
  // Damage the sleeve's deflated data past the zlib header.
  flux.Memory()[11 + 9 + 4] ^= 0x5A;
  flux.Memory()[11 + 9 + 5] ^= 0xA5;
  auto c = Reopen();
  EXPECT_THROW(c->OuvrirSection(k_Fourreau), EZDecompressionError);
  // Asked a second time because the failure must not be remembered as a missing or an empty
  // section.
  EXPECT_THROW(c->OuvrirSection(k_Fourreau), EZDecompressionError);
  EXPECT_EQ(Read(*c, k_proprietesVoile), props);
}

TEST_F(ContainerTest, TooNewFileWarnsAndIsRead) {
  const Bytes props = SectionBytes(30, 3);
  // One day later than the program's own stamp, 11122025; the stamps run day, month, year.
  Write(*New(true, "12122025"), k_proprietesVoile, props);
  auto c = Reopen();
  EXPECT_EQ(c->GetVersion(), "12122025");
  EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"This version of the program is too old to read this file. "
                                                      "[Program:11122025 / File:12122025]"});
  EXPECT_EQ(Read(*c, k_proprietesVoile), props);
  // The warning comes on opening and is not repeated for each section read.
  EXPECT_EQ(dialogs.texts().size(), 1u);
}

// ---- Older forms ----

TEST_F(ContainerTest, RealWidthWithoutItsByteFollowsTheKeepOption) {
  Bytes b;
  PutStamp(b, "01012024");  // compressed flag, no real-width byte
  b.push_back(0);
  b.push_back(k_NoBloc);
  PutInt64(b, -1);
  Load(b);
  // The two calls differ in the fifth argument alone: when true, the caller's real type is used;
  // when false, it falls back to rtSingle.
  EXPECT_EQ(t_streamKE(&flux, nullptr, "", rtExtended, true, false).TypeReel(), rtExtended);
  EXPECT_EQ(t_streamKE(&flux, nullptr, "", rtExtended, false, false).TypeReel(), rtSingle);
}

// The oldest files: offsets in the order skeleton, panels, battens, sleeve, patches,
// -, -, fibres, -, -.
TEST_F(ContainerTest, SixCharacterHeaderReadsAsNineteenHundredsWithTheFixedTable) {
  Bytes b;
  PutInt32(b, 6);
  PutText(b, "010199");
  // Header 10 bytes, table 40: data from 50.
  const int32_t forme = 50, panneaux = 150, lattes = 0, fourreau = 400, patches = 220, fibres = 300;
  for (int32_t o : {forme, panneaux, lattes, fourreau, patches, 0, 0, fibres, 0, 0}) PutInt32(b, o);
  // The integer, the six characters and the ten offsets make 50 bytes; the filler brings the file
  // to 500.
  b.resize(500, 0x11);
  Load(b);
  auto c = Reopen();
  EXPECT_EQ(c->GetVersion(), "01011999");
  EXPECT_EQ(c->f_tailleEnteteBloc, 5);
  const t_liste_infoBlocs& t = c->Blocs();
  // The position is the offset less 5, so that adding the header size leads back to the data: 50 -
  // 5 = 45. The length runs to the panels, 150 - 50 = 100, and counts no header here, unlike in a
  // chain.
  EXPECT_EQ(t.GetInfoBloc(k_Forme), (t_infoBloc{k_Forme, 45, 100}));
  EXPECT_EQ(t.GetInfoBloc(k_PlanDeCoupe), (t_infoBloc{k_PlanDeCoupe, 145, 70}));  // to the patches
  // An offset of 0 means that the section is absent; it gets an entry of zeros and opens as
  // nullptr.
  EXPECT_EQ(t.GetInfoBloc(k_PlanDeLattes), (t_infoBloc{k_PlanDeLattes, 0, 0}));
  EXPECT_EQ(t.GetInfoBloc(k_PlanDePatches), (t_infoBloc{k_PlanDePatches, 215, 80}));
  EXPECT_EQ(t.GetInfoBloc(k_PlanFibres), (t_infoBloc{k_PlanFibres, 295, 100}));
  EXPECT_EQ(t.GetInfoBloc(k_Fourreau), (t_infoBloc{k_Fourreau, 395, 100}));  // to the end
  EXPECT_EQ(t.GetInfoBloc(k_PlanHabillage), (t_infoBloc{k_PlanHabillage, 0, 0}));
  // A section's bytes run from its offset over its length.
  EXPECT_EQ(Read(*c, k_PlanDeCoupe), Bytes(70, 0x11));
  EXPECT_EQ(c->OuvrirSection(k_PlanDeLattes), nullptr);
  EXPECT_EQ(c->OuvrirSection(k_PlanHabillage), nullptr);
}

TEST_F(ContainerTest, SkeletonBeforeItsPanelsTakesTheAbsoluteDistance) {
  Bytes b;
  PutStamp(b, "01012000");
  for (int32_t o : {300, 100, 0, 0, 0, 0, 0, 0, 0, 0}) PutInt32(b, o);
  b.resize(400, 0);
  Load(b);
  auto c = Reopen();
  EXPECT_EQ(c->GetVersion(), "01012000");
  // The distance from 300 to the panels at 100 is taken as 200, although the file ends at 400. The
  // panels run to the end of the file, 400 - 100 = 300.
  EXPECT_EQ(c->Blocs().GetInfoBloc(k_Forme), (t_infoBloc{k_Forme, 295, 200}));
  EXPECT_EQ(c->Blocs().GetInfoBloc(k_PlanDeCoupe), (t_infoBloc{k_PlanDeCoupe, 95, 300}));
}

TEST_F(ContainerTest, IntegerNineFormReadsItsStampAndTheChainStartsFromNine) {
  {  // not after "31042001": fixed table right after the header
    Bytes b;
    PutInt32(b, 9);
    PutStamp(b, "31042001");
    for (int32_t o : {60, 0, 0, 0, 0, 0, 0, 0, 0, 0}) PutInt32(b, o);
    b.resize(80, 0);
    Load(b);
    auto c = Reopen();
    EXPECT_EQ(c->GetVersion(), "31042001");
    // The position is 60 - 5, and with no other section the length runs to the end: 80 - 60 = 20.
    EXPECT_EQ(c->Blocs().GetInfoBloc(k_Forme), (t_infoBloc{k_Forme, 55, 20}));
  }
  {  // later: the chain still starts at 9, inside the stamp ("01062005" at 4..12)
    Bytes b;
    PutInt32(b, 9);
    PutStamp(b, "01062005");
    // At 9: tag '0', then the size bytes '0', '5', 0 and five bytes of ours.
    const int64_t size = 0x3530;
    // Read lowest byte first, '0' (0x30) and '5' (0x35) make 0x3530, or 13616. The file is padded
    // so that the next block, at 9 + 13616, is the end entry.
    b.resize(size_t(9 + size), 0);
    b.push_back(k_NoBloc);
    PutInt64(b, -1);
    Load(b);
    auto c = Reopen();
    EXPECT_EQ(c->GetVersion(), "01062005");
    ASSERT_EQ(c->Blocs().Count(), 2);
    EXPECT_EQ(c->Blocs().get_element(0), (t_infoBloc{t_balise('0'), 9, size}));
  }
}

TEST_F(ContainerTest, StampsBeforeJuly2002UseIntegerSizesAndFiveByteHeaders) {
  Bytes b;
  // At this date the chain follows the stamp directly, without a flag or a real-width byte.
  PutStamp(b, "01062002");
  b.push_back(k_proprietesVoile);
  // Tag and 32-bit size take 5 bytes, and the size counts them.
  PutInt32(b, 5 + 4);
  PutText(b, "prop");
  b.push_back(k_Fourreau);
  PutInt32(b, 5 + 2);
  PutText(b, "fo");
  b.push_back(k_PlanFibres);
  PutInt32(b, -3);  // ends the chain
  b.push_back(k_PlanDeCoupe);
  PutInt32(b, 5 + 1);
  b.push_back('x');
  Load(b);
  auto c = Reopen();
  EXPECT_EQ(c->GetVersion(), "01062002");
  EXPECT_EQ(c->f_tailleEnteteBloc, 5);
  EXPECT_EQ(Read(*c, k_proprietesVoile), BytesOf("prop"));
  EXPECT_EQ(Read(*c, k_Fourreau), BytesOf("fo"));
  // The block with the negative size is not recorded, and the one behind it is not reached.
  EXPECT_EQ(c->OuvrirSection(k_PlanFibres), nullptr);
  EXPECT_EQ(c->OuvrirSection(k_PlanDeCoupe), nullptr);
  EXPECT_EQ(c->Blocs().Count(), 3);
}

TEST_F(ContainerTest, ATagMetTwiceKeepsItsLastEntry) {
  Bytes b;
  // With a 2010 stamp the chain also starts right after the stamp, but its blocks have 64-bit
  // sizes and 9-byte headers.
  PutStamp(b, "01012010");
  for (const char* text : {"old", "newer"}) {
    b.push_back(k_Fourreau);
    PutInt64(b, 9 + int64_t(std::strlen(text)));
    PutText(b, text);
  }
  b.push_back(k_NoBloc);
  PutInt64(b, -1);
  Load(b);
  auto c = Reopen();
  EXPECT_EQ(Read(*c, k_Fourreau), BytesOf("newer"));
  // One entry for the tag and the end entry: the second block replaces the first in the table
  // although both are in the file.
  EXPECT_EQ(c->Blocs().Count(), 2);
}

// ---- Corrupt chains ----

struct BadChainCase {
  const char* name;
  int64_t secondSize;  // the size field of the second block
};

TEST_F(ContainerTest, ACorruptChainStopsThereAndKeepsTheBlocksFound) {
  // The second block stands at 9 + 11 = 20. A size of 0 would keep the walk there and -20 would
  // send it back to 0, so it would not end; INT64_MAX would overflow if it were added to the
  // position.
  const BadChainCase cases[] = {
      {"loops onto itself", 0},       {"runs backwards", -20}, {"past the end", 1000},
      {"shorter than its header", 4}, {"huge", INT64_MAX},
  };
  for (const BadChainCase& k : cases) {
    SCOPED_TRACE(k.name);
    Bytes b;
    PutStamp(b, "01012010");
    b.push_back(k_Fourreau);
    PutInt64(b, 9 + 2);
    PutText(b, "fo");
    b.push_back(k_proprietesVoile);
    PutInt64(b, k.secondSize);
    PutText(b, "props");
    Load(b);
    auto c = Reopen();
    EXPECT_EQ(Read(*c, k_Fourreau), BytesOf("fo"));
    EXPECT_EQ(c->OuvrirSection(k_proprietesVoile), nullptr);
    // The sleeve and the end entry; the bad block is not listed.
    EXPECT_EQ(c->Blocs().Count(), 2);
  }
}

TEST_F(ContainerTest, AChainWithoutEndEntryStopsAtTheEndOfTheStream) {
  Bytes b;
  PutStamp(b, "01012010");
  b.push_back(k_Fourreau);
  PutInt64(b, 9 + 2);
  PutText(b, "fo");
  b.push_back(k_PlanDeCoupe);  // a header cut short
  // Leaves 5 of the 9 header bytes, so the walk must check the room left before it reads.
  PutInt32(b, 7);
  Load(b);
  auto c = Reopen();
  EXPECT_EQ(Read(*c, k_Fourreau), BytesOf("fo"));
  EXPECT_EQ(c->Blocs().Count(), 2);
}

TEST_F(ContainerTest, AnUnknownRealWidthByteIsAReadError) {
  Bytes b;
  PutStamp(b, "11122025");
  b.push_back(7);
  b.push_back(0);
  Load(b);
  // Opening and asking for the version are one expression, so the test holds whichever of the two
  // reads the header.
  EXPECT_THROW(Reopen()->GetVersion(), EReadError);
}

// ---- Lazy reading ----

TEST(ContainerLazyReading, ReadingPropertiesReadsNoByteOfTheSkeleton) {
  CountingStream flux;
  // 5 MiB of skeleton, written ahead of the properties so that the reader has to step over it.
  const Bytes skeleton = SectionBytes(5u << 20, 1), props = SectionBytes(200, 2);
  {
    t_streamKE c(&flux, nullptr, "", rtDouble, true, true);
    Write(c, k_skeleton, skeleton);
    Write(c, k_proprietesVoile, props);
  }
  // Drops the reads made while writing.
  flux.reads.clear();
  t_streamKE c(&flux, nullptr, "", rtSingle, false, false);
  EXPECT_EQ(Read(c, k_proprietesVoile), props);
  const t_infoBloc bloc = c.Blocs().GetInfoBloc(k_Forme);
  // Without this check a missing skeleton, with its entry of -1 and -1, would let the loop below
  // pass for whatever was read.
  ASSERT_GT(bloc.taille, 9);
  for (auto [from, to] : flux.reads) {
    SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
    // The block's 9-byte header may be read, since walking the chain needs it. A read must end by
    // the start of the data or begin after the block.
    EXPECT_TRUE(to <= bloc.position + 9 || from >= bloc.position + bloc.taille);
  }
}

// ---- The sail's factory ----

TEST(ContainerFactory, GivesTheRealContainerByDefault) {
  TMemoryStream flux;
  t_ouvertureConteneur o;
  o.flux = &flux;
  o.versionTexte = "28082025";
  ASSERT_NE(FabriqueConteneurSections(), nullptr);
  std::unique_ptr<t_conteneurSections> c = FabriqueConteneurSections()(o);
  // The factory returns the abstract type; the cast shows which class is behind it.
  ASSERT_NE(dynamic_cast<t_streamKE*>(c.get()), nullptr);
  EXPECT_EQ(c->GetVersion(), "28082025");
  // Not set in the options above, so this is the default real type for a new container.
  EXPECT_EQ(c->TypeReel(), rtDouble);
}

}  // namespace container_test
