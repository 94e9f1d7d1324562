/*
 * Builds binary rig streams in memory, some well formed and some damaged by hand, and checks what
 * the reader makes of their header, block table and element tree. In the tree tests, DES text is
 * compiled into elements, Record turns these into bytes, WriteDesStream wraps the bytes as the
 * k_groupeElems3D block, and t_desStreamReader reads them back. The record and the stream around
 * it must share one stamp and one real type, because the layout read depends on both. Failures
 * come in three forms that the tests keep apart: a silent null or false, a null with a dialog
 * message, and a raised EReadError.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "des_compiler/des_fixtures.h"
#include "des_compiler/ke_desStream.h"
#include "foundation/date_time.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "scene/ancrage.h"
#include "support/des_stream_writer.h"

namespace des_stream_test {

using namespace destest;
using testsupport::DesStreamDescription;
using testsupport::WriteDesStream;

constexpr const char* kRigMessage = "Corrupted file: Error reading file rig ! Some design information may be missing.";

std::unique_ptr<TMemoryStream> DesStream(const DesStreamDescription& d) {
  auto s = std::make_unique<TMemoryStream>();
  WriteDesStream(d, *s);
  return s;
}

std::unique_ptr<TMemoryStream> StreamOfText(const std::string& text) {
  auto s = std::make_unique<TMemoryStream>();
  s->WriteBuffer(text.data(), int64_t(text.size()));
  // Writing leaves the position at the end, so it goes back to 0 for a reader that starts from the
  // current position.
  s->SetPosition(0);
  return s;
}

// The record of an element, as the element model writes it.
std::string Record(t_element3D& e, const std::string& version, t_ReelTypeEnum reel = rtDouble) {
  TMemoryStream s;
  e.WriteElt3dToStream(&s, t_chaine8(version), reel, t_SetOfGenreElt{}, nullptr, false);
  // Built from iterators, so zero bytes inside the record are kept and two records can be compared
  // byte for byte.
  return std::string(s.Bytes().begin(), s.Bytes().end());
}

// ---- Descriptor ----

TEST(DesDescriptor, StampTellsAStreamFromText) {
  // Texts with zero bytes are given an explicit length, since the plain conversion would stop at
  // the first one. A stamp takes 9 bytes: "15062025" and a zero, or a shorter number padded with
  // zeros such as "2025" and five of them. Nine zeros hold no digit and are refused.
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {std::string("15062025\0rest", 13), true},
      {"#versionDES\n{\n}\n", false},
      {std::string("2025\0\0\0\0\0", 9), true},
      {std::string("\0\0\0\0\0\0\0\0\0", 9), false},
      {"1506", false},  // shorter than a stamp
      {"15x62025 ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    auto s = StreamOfText(c.bytes);
    // Starting away from 0 shows that the check itself rewinds the stream, whatever its answer.
    s->SetPosition(3);
    EXPECT_EQ(t_desFileDescriptor::IsStreamValid(*s), c.valid);
    EXPECT_EQ(s->Position(), 0);
  }
}

TEST(DesDescriptor, HeaderReadsPlainAndCompressedTails) {
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    DesStreamDescription d;
    // The stamp reads as day, month, year. 24 November 2025 is the first day whose tail holds the
    // second reserved Boolean; the next test uses the day before.
    d.stamp = "24112025";
    d.compressed = compressed;
    // Differs from the rtDouble that the description uses by default, so the value must really
    // come from the stream.
    d.reelType = rtExtended;
    auto s = DesStream(d);
    std::unique_ptr<t_desFileDescriptor> dfd = t_desFileDescriptor::CreateDFDFromStream(*s);
    EXPECT_EQ(dfd->f_version.Text(), "24112025");
    EXPECT_EQ(dfd->f_softTitle, "Trimora test writer");
    EXPECT_EQ(dfd->f_createdOn, EncodeDateTime(2025, 6, 15, 10, 20, 30, 0));
    EXPECT_EQ(dfd->f_compressedAndCrypted, compressed);
    EXPECT_TRUE(dfd->f_reserve1);
    EXPECT_TRUE(dfd->f_reserve2);
    EXPECT_EQ(dfd->f_reserve3, 7);
    EXPECT_EQ(dfd->f_reserve4, (std::vector<int64_t>{11, -12}));
    EXPECT_EQ(dfd->f_reelType, rtExtended);
    // Right after the tail: the block count.
    EXPECT_EQ(ReadInt64FromStream(*s), 0);
  }
}

TEST(DesDescriptor, SecondReservedBooleanOnlyAfterNovember2025) {
  DesStreamDescription d;
  d.stamp = "23112025";
  // Four different bytes: if the reader took a second Boolean that is not there, it would swallow
  // one of them and every later field would shift.
  d.reserve3 = 0x01020304;
  auto s = DesStream(d);
  std::unique_ptr<t_desFileDescriptor> dfd = t_desFileDescriptor::CreateDFDFromStream(*s);
  EXPECT_FALSE(dfd->f_reserve2);
  EXPECT_EQ(dfd->f_reserve3, 0x01020304);
  EXPECT_EQ(dfd->f_reelType, rtDouble);
}

TEST(DesDescriptor, EmptyTextsAndDefaults) {
  DesStreamDescription d;
  d.title = "";
  // An empty date is not an error: it reads as UnixDateDelta, the same value a descriptor has
  // before anything is read.
  d.date = "";
  auto s = DesStream(d);
  std::unique_ptr<t_desFileDescriptor> dfd = t_desFileDescriptor::CreateDFDFromStream(*s);
  EXPECT_EQ(dfd->f_softTitle, "");
  EXPECT_EQ(dfd->f_createdOn, UnixDateDelta);

  t_desFileDescriptor defaults;
  EXPECT_EQ(defaults.f_softTitle, "");
  EXPECT_EQ(defaults.f_createdOn, UnixDateDelta);
  EXPECT_FALSE(defaults.f_reserve1);
  EXPECT_FALSE(defaults.f_reserve2);
  EXPECT_EQ(defaults.f_reserve3, -1);
  EXPECT_TRUE(defaults.f_reserve4.empty());
  EXPECT_FALSE(defaults.f_compressedAndCrypted);
}

TEST(DesDescriptor, ExtractDateTime) {
  EXPECT_EQ(t_desStreamPrivate::extractDateTime("2025-06-15 10:20:30"), EncodeDateTime(2025, 6, 15, 10, 20, 30, 0));
  // A text without exactly a three-part date and a three-part time falls back to UnixDateDelta:
  // "2025-06 10:20:30" lacks a day, "2025-06-15 10:20" lacks seconds.
  for (const char* other : {"2025-06-15", "", "2025-06 10:20:30", "2025-06-15 10:20", "a b c"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(t_desStreamPrivate::extractDateTime(other), UnixDateDelta);
  }
  // Here the number of parts is right but one is not a number, which raises instead of falling
  // back.
  EXPECT_THROW(t_desStreamPrivate::extractDateTime("2025-xx-15 10:20:30"), EConvertError);
}

// ---- Reader ----

TEST(DesReader, RefusesAStreamWithoutStampAndReadsNothing) {
  auto text = StreamOfText("#versionDES\n{\n}\n");
  t_desStreamReader r(text.get());
  EXPECT_FALSE(r.ReadHeader());
  EXPECT_EQ(r.lire_groupeElems3D(), nullptr);
  EXPECT_EQ(r.f_fileDescriptor, nullptr);
  // A null stream is refused in the same quiet way as a text one.
  t_desStreamReader none(nullptr);
  EXPECT_FALSE(none.ReadHeader());
  EXPECT_EQ(none.lire_groupeElems3D(), nullptr);
}

TEST(DesReader, TableKeepsTheLastEntryOfATag) {
  DesStreamDescription d;
  // Three entries but two tags: the size kept for k_groupeElems3D is 7, from "second!", not 5,
  // from "first".
  d.blocks = {{k_groupeElems3D, "first"}, {k_Forme, "xy"}, {k_groupeElems3D, "second!"}};
  auto s = DesStream(d);
  auto r = t_desStreamReader::Create(s.get());
  ASSERT_TRUE(r->ReadHeader());
  ASSERT_EQ(r->f_infoBlocs.size(), 2u);
  EXPECT_EQ(r->f_infoBlocs.at(k_groupeElems3D).taille, 7);
  EXPECT_EQ(r->f_infoBlocs.at(k_Forme).taille, 2);
  EXPECT_TRUE(r->ReadHeader());
}

TEST(DesReader, NoBlockFourteenGivesNoneAndNoMessage) {
  testsupport::ScriptedDialogs dialogs;
  DesStreamDescription d;
  // An entry of size zero counts as no block at all, so the result is null without the message
  // that a damaged block gives.
  d.blocks = {{k_Forme, "xy"}, {k_groupeElems3D, ""}};
  auto s = DesStream(d);
  t_desStreamReader r(s.get());
  EXPECT_EQ(r.lire_groupeElems3D(), nullptr);
  EXPECT_TRUE(dialogs.texts().empty());
}

// A plain group holding a rig frame with a support element, a chord geometry and an
// anchor, compiled from DES text.
class DesTreeTest : public DesTest {
protected:
  // Call this once per test: a second call would add a second frame to arbre_, and the child
  // counts checked later would no longer hold.
  t_elt3d_complexe* Tree() {
    compiler(Lignes({"{", "nom=RIG", "[GEOCOMBINATION", "nom=MAT",
                     "description=(0.0174533,3,1,1,0.1,0.1,10,0.005,0.5,0.1)", "]", "[GEOCHORD", "nom=Chord", "]",
                     "[ATTACHMENT_POINT", "nom=A1", "position=(1,2,3)", "]", "}"}));
    // ASSERT_ macros need a void function, so the check is repeated as an if to return null, which
    // callers test.
    EXPECT_EQ(racine_.NbEnfants(), 1);
    if (racine_.NbEnfants() != 1) return nullptr;
    // The frame moves out of the scene root into a plain group, which is the element that gets
    // written.
    arbre_.ajouter_element(racine_.f_elements.retirer_at_indice(0));
    // Drops messages from compiling, so later checks see only those from reading.
    dialogues_.clear();
    return &arbre_;
  }

  // p_frame is the frame itself, while p_model is the group around the original frame. A failed
  // ASSERT_ leaves only this helper, not the test that called it.
  static void ExpectRigFrame(const t_element3D* p_frame, const t_elt3d_complexe& p_model) {
    auto* lu = dynamic_cast<const t_elt3d_complexe*>(p_frame);
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->GetGenreElt(), ELT_REP_CPLX);
    EXPECT_EQ(lu->GetIdentificateur(), "RIG");
    const auto* model = dynamic_cast<const t_elt3d_complexe*>(p_model.Enfant(0));
    ASSERT_EQ(lu->NbEnfants(), 3);
    const t_genreElt genres[] = {SUPPORTTRIANGU, TRICORDES, ANCRAGE};
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(lu->Enfant(i)->GetGenreElt(), genres[i]);
      EXPECT_EQ(lu->Enfant(i)->GetIdentificateur(), model->Enfant(i)->GetIdentificateur());
    }
  }

  t_elt3d_complexe arbre_;
};

TEST_F(DesTreeTest, TreeReadsBackWithTheSameKindsNamesAndParameters) {
  t_elt3d_complexe* g = Tree();
  ASSERT_NE(g, nullptr);
  for (bool compressed : {false, true}) {
    for (t_ReelTypeEnum reel : {rtSingle, rtDouble}) {
      SCOPED_TRACE(std::to_string(compressed) + " " + std::to_string(reel));
      DesStreamDescription d;
      d.compressed = compressed;
      d.reelType = reel;
      const std::string record = Record(*g, d.stamp, reel);
      // Another block comes first, so the reader has to find its block through the table.
      d.blocks = {{k_Forme, "ignored"}, {k_groupeElems3D, record}};
      auto s = DesStream(d);
      t_desStreamReader r(s.get());
      t_element3D* first = r.lire_groupeElems3D();
      ASSERT_NE(first, nullptr);
      // With this stamp the record is the reader's group itself, so the element returned is the
      // rig frame, one level down.
      ASSERT_EQ(r.f_groupeElems3D->NbEnfants(), 1);
      EXPECT_EQ(first, r.f_groupeElems3D->Enfant(0));
      ExpectRigFrame(first, *g);
      // Every parameter: the group read back writes the same record.
      EXPECT_EQ(Record(*r.f_groupeElems3D, d.stamp, reel), record);
      EXPECT_TRUE(dialogues_.texts().empty());
      // Read once: later calls give the same element.
      EXPECT_EQ(r.lire_groupeElems3D(), first);
      // Ownership passes to the caller and the reader's group is left empty.
      std::vector<std::unique_ptr<t_element3D>> pris = r.ExtraireElements();
      EXPECT_EQ(pris.size(), 1u);
      EXPECT_EQ(r.f_groupeElems3D->NbEnfants(), 0);
    }
  }
}

TEST_F(DesTreeTest, UpToJune15TheBlockIsOneElementAddedToTheGroup) {
  t_elt3d_complexe* g = Tree();
  ASSERT_NE(g, nullptr);
  DesStreamDescription d;
  d.stamp = "15062025";
  // Same tree as in the previous test, but with this older stamp the whole record becomes a child
  // of the reader's group. The element returned is therefore the plain group, and the rig frame is
  // its child.
  const std::string record = Record(*g, d.stamp);
  d.blocks = {{k_groupeElems3D, record}};
  auto s = DesStream(d);
  t_desStreamReader r(s.get());
  t_element3D* first = r.lire_groupeElems3D();
  ASSERT_EQ(r.f_groupeElems3D->NbEnfants(), 1);
  EXPECT_EQ(first, r.f_groupeElems3D->Enfant(0));
  auto* lu = dynamic_cast<t_elt3d_complexe*>(first);
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->GetGenreElt(), ELT_CPLX);
  ASSERT_EQ(lu->NbEnfants(), 1);
  ExpectRigFrame(lu->Enfant(0), *g);
  EXPECT_EQ(Record(*lu, d.stamp), record);
  EXPECT_TRUE(dialogues_.texts().empty());
}

TEST_F(DesTreeTest, ABlockThatDoesNotInflateShowsTheRigMessageAndIsTriedAgain) {
  DesStreamDescription d;
  d.compressed = true;
  d.blocks = {{k_groupeElems3D, "placeholder"}};
  auto s = DesStream(d);
  // Damage the block: its last bytes.
  s->Memory()[s->Size() - 3] ^= 0x77;
  s->Memory()[s->Size() - 4] ^= 0x77;
  t_desStreamReader r(s.get());
  EXPECT_EQ(r.lire_groupeElems3D(), nullptr);
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kRigMessage});
  // A failure is not remembered as a finished read: the second call tries again and shows the
  // message again.
  EXPECT_EQ(r.lire_groupeElems3D(), nullptr);
  EXPECT_EQ(dialogues_.texts(), (std::vector<std::string>{kRigMessage, kRigMessage}));
  EXPECT_NE(r.f_groupeElems3D, nullptr);
  EXPECT_EQ(r.f_blocMemoire, nullptr);
}

TEST_F(DesTreeTest, ABlockPastTheEndOfTheStreamShowsTheRigMessage) {
  t_elt3d_complexe* g = Tree();
  ASSERT_NE(g, nullptr);
  DesStreamDescription d;
  d.blocks = {{k_groupeElems3D, Record(*g, d.stamp)}};
  auto s = DesStream(d);
  // The table still announces the full size, but the last 10 bytes of the block are gone.
  s->SetSize(s->Size() - 10);
  t_desStreamReader r(s.get());
  EXPECT_EQ(r.lire_groupeElems3D(), nullptr);
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kRigMessage});
}

// ---- Factory ----

TEST(DesFactory, AdmitsExactlyTheKindsWithAnElementClass) {
  const std::vector<int> refused = {0,  4,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 20, 21, 22, 24, 25, 26, 27,
                                    28, 29, 30, 31, 32, 33, 35, 36, 38, 41, 42, 43, 44, 45, 46, 58, 59, 60, 61,
                                    62, 63, 64, 65, 66, 70};
  // Goes through every value a byte can hold, so codes from kNbGenreElt up must be refused too.
  for (int g = 0; g < 256; ++g) {
    SCOPED_TRACE(g);
    const bool isRefused = std::find(refused.begin(), refused.end(), g) != refused.end();
    EXPECT_EQ(GenreAdmisDansStreamDES(uint8_t(g)), g < kNbGenreElt && !isRefused);
    EXPECT_EQ(GenreAdmisDansStreamDES(uint8_t(g)), GenreAClasseElement(uint8_t(g)));
  }
}

TEST_F(DesTest, FactoryCreatesEveryRegisteredKindAndStopsRightAfterTheRecord) {
  // No stream is needed here, because CreateNewElement is handed its own.
  t_desStreamReader r(nullptr);
  const t_chaine8 version("16062025");
  int created = 0;
  for (int code = 0; code < kNbGenreElt; ++code) {
    const t_genreElt g = t_genreElt(code);
    if (!GenreAdmisDansStreamDES(g)) continue;
    std::unique_ptr<t_element3D> modele;
    if (g == ELT_CPLX) modele = std::make_unique<t_elt3d_complexe>();
    else if (g == ELT_REP_CPLX) modele = std::make_unique<t_repere_cplx>();
    else if (std::unique_ptr<t_pElt> bloc = TheElementFactory().CreateParamBlock(g))
      modele = TheElementFactory().BuildFromParams(g, std::move(bloc));
    // Skips kinds for which no model can be built, or whose model reports another kind.
    if (!modele || modele->GetGenreElt() != g) continue;
    SCOPED_TRACE(GenreEltToMotCleDES(g, 1));
    TMemoryStream s;
    modele->WriteElt3dToStream(&s, version, rtDouble, t_SetOfGenreElt{}, nullptr, false);
    const int64_t fin = s.Size();
    // A marker byte after the record: reading one byte too many would succeed and leave the
    // position at fin + 1, which the check below catches.
    WriteByteToStream(s, 0xAB);
    s.SetPosition(0);
    std::unique_ptr<t_element3D> lu = r.CreateNewElement(g, &s, version, rtDouble);
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->GetGenreElt(), g);
    EXPECT_EQ(typeid(*lu), typeid(*modele));
    EXPECT_EQ(s.Position(), fin);
    ++created;
  }
  // Guards against a loop that skips nearly everything and still passes.
  EXPECT_GE(created, 20);
  EXPECT_TRUE(dialogues_.texts().empty());
}

TEST_F(DesTest, FactoryRefusesOtherKindsWithTheirEnglishKeyword) {
  t_desStreamReader r(nullptr);
  TMemoryStream s;
  WriteByteToStream(s, 4);
  s.SetPosition(0);
  const struct {
    t_genreElt genre;
    const char* keyword;
  } cases[] = {{DEMITUBE, "HALF_TUBE"}, {TRISO3, "GEOMETRY_SOLENT_3"}, {ELTVIDE, "EMPTY_ELEMENT"}, {MESHSINVEL, "MESH_QFSI"}};
  for (const auto& c : cases) {
    dialogues_.clear();
    EXPECT_EQ(r.CreateNewElement(c.genre, &s, t_chaine8("16062025"), rtSingle), nullptr);
    EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{std::string("t_elt3d_complexe.createFromStream for ") +
                                                           c.keyword + " not yet implemented."});
  }
  dialogues_.clear();
  // Without a stream the result is null and silent, for an admitted kind and a refused one alike.
  EXPECT_EQ(r.CreateNewElement(CONE, nullptr, t_chaine8("16062025"), rtSingle), nullptr);
  EXPECT_EQ(r.CreateNewElement(DEMITUBE, nullptr, t_chaine8("16062025"), rtSingle), nullptr);
  EXPECT_TRUE(dialogues_.texts().empty());
}

TEST_F(DesTest, AnAdmittedKindWithoutRegisteredClassShowsTheFactoryMessageOnce) {
  t_desStreamReader r(nullptr);
  ElementFactory empty;
  // The fixture fills the shared factory, so an empty one is passed to get a kind that is admitted
  // but has no class.
  t_desStreamReader bare(nullptr, &empty);
  TMemoryStream s;
  WriteByteToStream(s, MAT);
  s.SetPosition(0);
  EXPECT_EQ(bare.CreateNewElement(MAT, &s, t_chaine8("16062025"), rtSingle), nullptr);
  EXPECT_EQ(dialogues_.texts(),
            std::vector<std::string>{"t_elt3d_complexe.createFromStream for TUBE not yet implemented."});
}

// ---- Bad input ----

TEST(DesBadInput, CountsLargerThanTheBytesLeftAreReadErrors) {
  {  // block count
    DesStreamDescription d;
    auto s = DesStream(d);
    // With no blocks the stream ends in the 8-byte block count, which is overwritten here.
    s->Seek(-8, soEnd);
    WriteInt64ToStream(*s, int64_t(1) << 40);
    t_desStreamReader r(s.get());
    EXPECT_THROW(r.ReadHeader(), EReadError);
    // The flag stays false after the exception, so a half-read table does not pass for a complete
    // one.
    EXPECT_FALSE(r.f_infoBlocsOk);
  }
  {  // reserved list count
    DesStreamDescription d;
    // An empty list puts its count at a fixed place, 8 + 1 + 4 = 13 bytes before the end.
    d.reserve4 = {};
    d.reelType = 0;
    auto s = DesStream(d);
    // Tail: Boolean, int32, int32 count, real byte, then the int64 block count.
    s->Seek(-8 - 1 - 4, soEnd);
    WriteIntegerToStream(*s, 0x7FFFFFFF);
    t_desStreamReader r(s.get());
    EXPECT_THROW(r.ReadHeader(), EReadError);
  }
  {  // title length
    DesStreamDescription d;
    auto s = DesStream(d);
    // The title length comes right after the 9-byte stamp.
    s->SetPosition(9);
    WriteInt64ToStream(*s, int64_t(1) << 50);
    t_desStreamReader r(s.get());
    EXPECT_THROW(r.ReadHeader(), EReadError);
  }
  {  // compressed tail length
    DesStreamDescription d;
    d.title = "";
    d.date = "";
    d.compressed = true;
    auto s = DesStream(d);
    // Stamp, title length, date length and compression flag: 9 + 8 + 8 + 1 = 26. This holds only
    // because both texts are empty.
    s->SetPosition(9 + 8 + 8 + 1);
    WriteInt64ToStream(*s, int64_t(1) << 45);
    t_desStreamReader r(s.get());
    EXPECT_THROW(r.ReadHeader(), EReadError);
  }
}

TEST(DesBadInput, RandomDescriptorsNeverCrash) {
  // The fixed seed gives the same 400 inputs on each run.
  std::mt19937 random(111);
  int refused = 0, raised = 0;
  for (int run = 0; run < 400; ++run) {
    std::string bytes(size_t(random() % 120), '\0');
    for (char& c : bytes) c = char(random());
    // Even runs of at least 9 bytes get a valid stamp, so the random bytes reach the header
    // parsing instead of stopping at the stamp check.
    if (run % 2 == 0 && bytes.size() >= 9) bytes.replace(0, 9, std::string("16062025\0", 9));
    auto s = StreamOfText(bytes);
    t_desStreamReader r(s.get());
    try {
      if (!r.ReadHeader()) ++refused;
    } catch (const Exception&) {
      ++raised;
    }
  }
  // Both outcomes must occur, or the loop would not have exercised both paths.
  EXPECT_GT(refused, 0);
  EXPECT_GT(raised, 0);
}

}  // namespace des_stream_test
