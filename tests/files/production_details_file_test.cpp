/*
 * Checks two stream formats by writing them to memory and reading them back: the production
 * details file, which holds one property set per sail, and the material map, which pairs names
 * with materials. Property sets go through a writer, which lays down a header, a table of blocks
 * and the blocks themselves, then through a reader that first loads the table and then each block
 * at its stated position. Small builders make the same sets on every call, so expected bytes are
 * rebuilt instead of kept. Other tests damage the bytes at computed places and check what
 * survives. The stream position is shared by all steps, so most tests rewind before each reading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/stream_codec.h"
#include "files/UnitKTqvStream.h"
#include "files/UnitMaterialsMapping.h"
#include "formats/container/format_keys.h"
#include "foundation/date_time.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "support/scripted_dialogs.h"

namespace production_details_file_test {

// The whole text shown when a block fails. The damaged block test compares it exactly, so a change
// of wording in the reader must be made here too.
constexpr const char* kMessageTqv =
    "Corrupted file: Error reading file productions details ! Some design information may be missing.";

// Depends on its two arguments alone, so two calls with the same arguments give sets that
// serialise alike. The notes hold a CR LF pair, which has to come back unchanged.
std::unique_ptr<t_proprietesPartielVoile> Jeu(const std::string& p_id, const std::string& p_client) {
  auto p = std::make_unique<t_proprietesPartielVoile>();
  p->f_identificateur = p_id;
  p->f_FabSheet_Customer = p_client;
  p->f_FabSheet_OrderRef = "OR-" + p_id;
  p->f_FabSheet_MeasurementNotes = "line 1\r\nline 2";
  p->f_FabSheet_Date = EncodeDateTime(2025, 3, 4, 5, 6, 7, 0);
  return p;
}

// Sets are compared through their serialised bytes, which covers the written fields at once. The
// version and real type must come from the descriptor of the file being checked.
std::vector<uint8_t> OctetsJeu(const t_proprietesPartielVoile& p_jeu, const t_TQVFileDescriptor& p_d) {
  TMemoryStream m;
  p_jeu.WriteToStream(m, p_d.f_version, p_d.f_reelType);
  return m.Bytes();
}

// The creation date is fixed, so headers built in different tests can be compared byte for byte.
t_TQVFileDescriptor Descripteur(bool p_compresse) {
  return t_TQVFileDescriptor(t_chaine8(kVersionTqv), p_compresse, EncodeDateTime(2025, 11, 11, 10, 20, 30, 0),
                             "Trimora-Viewer", rtDouble);
}

// Writes the first p_nb sets of the name table, so p_nb may go from 0 to 3. The stream comes back
// at position 0, ready for a reader.
std::unique_ptr<TMemoryStream> Ecrire(bool p_compresse, int p_nb) {
  auto m = std::make_unique<TMemoryStream>();
  t_TQVStreamWriter w(m.get(), Descripteur(p_compresse));
  const char* ids[] = {"GV-1", "GN-2", "SPI-3"};
  for (int i = 0; i < p_nb; ++i) w.Add(Jeu(ids[i], std::string("client ") + ids[i]));
  w.WriteToStream();
  m->SetPosition(0);
  return m;
}

// The parameter is the compression flag handed to Descripteur.
class TqvRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(TqvRoundTrip, ThreeSailsComeBackInOrder) {
  // Collects the dialog texts, so the test can assert at its end that reading stayed silent.
  testsupport::ScriptedDialogs dialogs;
  auto m = Ecrire(GetParam(), 3);
  t_TQVStreamReader r(m.get());
  r.ReadFromStream();
  ASSERT_EQ(r.Count(), 3);
  const t_TQVFileDescriptor d = Descripteur(GetParam());
  const char* ids[] = {"GV-1", "GN-2", "SPI-3"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.Get(i)->f_identificateur, ids[i]);
    EXPECT_EQ(r.InfoBlocks()[size_t(i)].Identificateur, ids[i]);
    EXPECT_EQ(OctetsJeu(*r.Get(i), d), OctetsJeu(*Jeu(ids[i], std::string("client ") + ids[i]), d));
  }
  // An index equal to the count gives null instead of raising.
  EXPECT_EQ(r.Get(3), nullptr);
  EXPECT_EQ(r.FileDescriptor()->f_softTitle, "Trimora-Viewer");
  EXPECT_EQ(r.FileDescriptor()->f_reelType, rtDouble);
  EXPECT_EQ(r.FileDescriptor()->f_compressedAndCrypted, GetParam());
  EXPECT_DOUBLE_EQ(r.FileDescriptor()->f_createdOn, EncodeDateTime(2025, 11, 11, 10, 20, 30, 0));
  EXPECT_TRUE(dialogs.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, TqvRoundTrip, ::testing::Values(false, true));

// Reads the file field by field without the reader class, so an error made alike in writer and
// reader cannot hide. The order is stamp, real type, title, date text, compression flag, count,
// table, count again, blocks.
TEST(TqvLayout, HeaderTableAndPlainBlocksAsWritten) {
  auto m = Ecrire(false, 3);
  m->SetPosition(0);
  char stamp[9];
  m->ReadBuffer(stamp, 9);
  // The stamp takes nine bytes: eight digits and a closing zero.
  EXPECT_EQ(std::string(stamp, 9), std::string("11112025") + '\0');
  EXPECT_EQ(ReadByteFromStream(*m), uint8_t(rtDouble));
  EXPECT_EQ(ReadStringFromStream(*m), "Trimora-Viewer");
  EXPECT_EQ(ReadStringFromStream(*m), "2025-11-11 10:20:30");
  EXPECT_FALSE(ReadBooleanFromStream(*m));
  ASSERT_EQ(ReadInt64FromStream(*m), 3);
  std::vector<t_tqvInfoBlock> table;
  for (int i = 0; i < 3; ++i) {
    t_tqvInfoBlock b;
    b.Position = ReadInt64FromStream(*m);
    b.Taille = ReadInt64FromStream(*m);
    b.Identificateur = ReadStringFromStream(*m);
    table.push_back(b);
  }
  // The count is written a second time between the table and the first block.
  EXPECT_EQ(ReadInt64FromStream(*m), 3);
  const t_TQVFileDescriptor d = Descripteur(false);
  const char* ids[] = {"GV-1", "GN-2", "SPI-3"};
  // Blocks follow one another without gaps, the first right after the second count. Each size
  // added here must therefore lead to the next position, and at last to the end of the file.
  int64_t attendu = m->Position();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table[size_t(i)].Identificateur, ids[i]);
    EXPECT_EQ(table[size_t(i)].Position, attendu);
    const std::vector<uint8_t> jeu = OctetsJeu(*Jeu(ids[i], std::string("client ") + ids[i]), d);
    EXPECT_EQ(table[size_t(i)].Taille, int64_t(jeu.size()));
    std::vector<uint8_t> lu(jeu.size());
    m->SetPosition(table[size_t(i)].Position);
    m->ReadBuffer(lu.data(), int64_t(lu.size()));
    EXPECT_EQ(lu, jeu);
    attendu += int64_t(jeu.size());
  }
  EXPECT_EQ(m->Size(), attendu);
}

// Each block is deciphered alone from its own first byte, which works only if the writer
// enciphered the blocks separately. The table must give the length as stored, not the length of
// the inflated set.
TEST(TqvLayout, CompressedBlocksDecipherToZlibAndSizeIsEncipheredLength) {
  testsupport::ScriptedDialogs dialogs;
  auto m = Ecrire(true, 2);
  t_TQVStreamReader r(m.get());
  ASSERT_TRUE(r.ReadHeader());
  ASSERT_EQ(r.InfoBlocks().size(), 2u);
  int64_t fin = 0;
  for (const t_tqvInfoBlock& b : r.InfoBlocks()) {
    TMemoryStream bloc;
    // The size is set first, because the bytes are then read straight into the stream's memory.
    bloc.SetSize(b.Taille);
    m->SetPosition(b.Position);
    m->ReadBuffer(bloc.Memory(), b.Taille);
    bloc.SetPosition(0);
    DechiffrerStream(ClesProductionDetails(), bloc);
    ASSERT_GE(bloc.Size(), 2);
    // 0x78 0x9C is the usual start of a zlib stream at the default compression level.
    EXPECT_EQ(bloc.Memory()[0], 0x78);
    EXPECT_EQ(bloc.Memory()[1], 0x9C);
    fin = b.Position + b.Taille;
  }
  EXPECT_EQ(fin, m->Size());
}

// With no set the file is the descriptor followed by two zero counts, the one before the empty
// table and the one after it.
TEST(TqvNoSail, HeaderCountsAndNothingElse) {
  auto m = Ecrire(true, 0);
  TMemoryStream attendu;
  Descripteur(true).WriteToStream(attendu);
  WriteInt64ToStream(attendu, 0);
  WriteInt64ToStream(attendu, 0);
  EXPECT_EQ(m->Bytes(), attendu.Bytes());
  t_TQVStreamReader r(m.get());
  r.ReadFromStream();
  EXPECT_EQ(r.Count(), 0);
  EXPECT_EQ(r.Get(0), nullptr);
  EXPECT_EQ(t_TQVStreamPrivate::GetTQVFilterList(true), "Production details file (*.tqv)|*.tqv");
  EXPECT_EQ(t_TQVStreamPrivate::GetTQVFilterList(false), "Production details file (*.tqv)|*.tqv");
  // Whatever the filter index or the flag, the answer is the same stamp.
  for (int i : {0, 1, 7})
    EXPECT_EQ(t_TQVStreamPrivate::GetTQVVersionFromFilter(i, i == 1).Text(), "11112025");
}

TEST(TqvDefaults, DescriptorDefaultAndCopies) {
  t_TQVFileDescriptor d;
  EXPECT_EQ(d.f_version.Text(), "11112025");
  EXPECT_EQ(d.f_softTitle, "");
  // Without a given date the descriptor starts at UnixDateDelta, the day number of 1 January 1970.
  EXPECT_DOUBLE_EQ(d.f_createdOn, UnixDateDelta);
  EXPECT_FALSE(d.f_compressedAndCrypted);
  t_TQVFileDescriptor source = Descripteur(true);
  d.Copy(source);
  EXPECT_EQ(d.f_softTitle, "Trimora-Viewer");
  EXPECT_TRUE(d.f_compressedAndCrypted);
  auto c = t_TQVFileDescriptor::CopyOf(source);
  EXPECT_EQ(c->f_reelType, rtDouble);
  TMemoryStream m;
  source.WriteToStream(m);
  m.SetPosition(0);
  auto lu = t_TQVFileDescriptor::CreateFromStream(m);
  EXPECT_EQ(lu->f_version, source.f_version);
  EXPECT_DOUBLE_EQ(lu->f_createdOn, source.f_createdOn);
}

// The caller's descriptor is changed after the writer is built but before it writes. The header
// must still show the values given at construction.
TEST(TqvWriter, KeepsItsOwnDescriptorCopy) {
  TMemoryStream m;
  t_TQVFileDescriptor d = Descripteur(false);
  t_TQVStreamWriter w(&m, d);
  d.f_softTitle = "changed";
  d.f_compressedAndCrypted = true;
  w.WriteToStream();
  m.SetPosition(0);
  auto lu = t_TQVFileDescriptor::CreateFromStream(m);
  EXPECT_EQ(lu->f_softTitle, "Trimora-Viewer");
  EXPECT_FALSE(lu->f_compressedAndCrypted);
}

// A null stream is accepted on both sides: writing does nothing, ReadHeader returns false and no
// set appears.
TEST(TqvNoStream, WriterWritesNothingReaderReadsNothing) {
  t_TQVStreamWriter w(nullptr, Descripteur(false));
  w.Add(Jeu("A", "B"));
  w.WriteToStream();
  t_TQVStreamReader r(nullptr);
  EXPECT_FALSE(r.ReadHeader());
  r.ReadFromStream();
  EXPECT_EQ(r.Count(), 0);
}

// The stream stops right after the descriptor, before any count. The header still counts as read
// and the list of sets stays empty.
TEST(TqvReader, HeaderOnlyHasNoSet) {
  TMemoryStream m;
  Descripteur(false).WriteToStream(m);
  m.SetPosition(0);
  t_TQVStreamReader r(&m);
  EXPECT_TRUE(r.ReadHeader());
  r.ReadProductionDetails();
  EXPECT_EQ(r.Count(), 0);
}

TEST(TqvReader, DamagedBlockGivesDefaultSetAndMessageNextBlockReads) {
  for (bool compresse : {false, true}) {
    testsupport::ScriptedDialogs dialogs;
    auto m = Ecrire(compresse, 3);
    // A first reader serves only to find where the blocks lie. It moves the shared stream, hence
    // the rewinds before the real reading.
    t_TQVStreamReader sonde(m.get());
    ASSERT_TRUE(sonde.ReadHeader());
    m->SetPosition(0);
    const t_tqvInfoBlock b0 = sonde.InfoBlocks()[0];
    // Block 0 loses its tail: a truncated set, or a stream that no longer inflates.
    for (int64_t k = b0.Position + 4; k < b0.Position + b0.Taille; ++k) m->Memory()[k] = 0xFF;
    m->SetPosition(0);
    t_TQVStreamReader r(m.get());
    r.ReadFromStream();
    ASSERT_EQ(r.Count(), 3) << compresse;
    // A default set takes the place of the failed one, so the later sets keep their indices. One
    // message appears for the whole reading.
    EXPECT_EQ(r.Get(0)->f_identificateur, "");
    EXPECT_EQ(r.Get(1)->f_identificateur, "GN-2");
    EXPECT_EQ(r.Get(2)->f_identificateur, "SPI-3");
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], kMessageTqv);
  }
}

TEST(TqvReader, ShortStreamFailsOnlyTheCutBlocks) {
  testsupport::ScriptedDialogs dialogs;
  auto m = Ecrire(false, 3);
  t_TQVStreamReader sonde(m.get());
  ASSERT_TRUE(sonde.ReadHeader());
  // Only three bytes of the last block remain, while the table still announces its full size. The
  // two blocks before it are whole and must read normally.
  m->SetSize(sonde.InfoBlocks()[2].Position + 3);
  m->SetPosition(0);
  t_TQVStreamReader r(m.get());
  r.ReadFromStream();
  ASSERT_EQ(r.Count(), 3);
  EXPECT_EQ(r.Get(1)->f_identificateur, "GN-2");
  EXPECT_EQ(r.Get(2)->f_identificateur, "");
  EXPECT_EQ(dialogs.texts().size(), 1u);
}

// Counts and lengths taken from the file must be checked against the bytes left before memory is
// reserved: 2^40 entries or characters could not be allocated.
TEST(TqvReader, CountsBeyondTheFileRaiseBeforeAllocating) {
  struct Cas {
    const char* nom;
    int64_t nbBlocs;
    int64_t longueurTexte;
  };
  for (const Cas& c : {Cas{"block count", int64_t(1) << 40, 0}, Cas{"negative count", -1, 0},
                       Cas{"text length", 1, int64_t(1) << 40}}) {
    // After the header come a count, then one table entry made of position, size and text length.
    // The first two cases fail on the count; the third passes it with 1 and fails on the length of
    // the identifier.
    TMemoryStream m;
    Descripteur(false).WriteToStream(m);
    WriteInt64ToStream(m, c.nbBlocs);
    WriteInt64ToStream(m, 0);
    WriteInt64ToStream(m, 0);
    WriteInt64ToStream(m, c.longueurTexte);
    m.SetPosition(0);
    t_TQVStreamReader r(&m);
    EXPECT_THROW(r.ReadHeader(), EReadError) << c.nom;
    EXPECT_EQ(r.Count(), 0) << c.nom;
  }
}

TEST(TqvReader, BlockSizeBeyondTheFileFailsThatBlock) {
  testsupport::ScriptedDialogs dialogs;
  auto m = Ecrire(true, 1);
  t_TQVStreamReader sonde(m.get());
  ASSERT_TRUE(sonde.ReadHeader());
  // The table's only entry: its size field sits after the header, the count and the position.
  TMemoryStream entete;
  Descripteur(true).WriteToStream(entete);
  // The 16 bytes skipped are the Int64 count and the Int64 position. Writing there replaces the
  // size field in place, so the rest of the table does not move.
  m->SetPosition(entete.Size() + 16);
  WriteInt64ToStream(*m, int64_t(1) << 50);
  m->SetPosition(0);
  t_TQVStreamReader r(m.get());
  r.ReadFromStream();
  ASSERT_EQ(r.Count(), 1);
  EXPECT_EQ(r.Get(0)->f_identificateur, "");
  EXPECT_EQ(dialogs.texts().size(), 1u);
}

// ---- Material map ----

std::unique_ptr<t_MaterialMapping> Mapping(const std::string& p_voile, int p_nb) {
  // Gives p_nb pairs, P0 with "Cloth é0" and so on. The accented letter checks that text outside
  // ASCII survives the trip.
  auto m = std::make_unique<t_MaterialMapping>();
  m->f_nomVoile = p_voile;
  for (int i = 0; i < p_nb; ++i) m->ajouterMapping("P" + std::to_string(i), "Cloth é" + std::to_string(i));
  return m;
}

TEST(MaterialMap, TwoSailsRoundTripAndLoadingReplaces) {
  t_MaterialsMappingList l;
  EXPECT_EQ(l.ajouter(Mapping("Main", 3)), 0);
  EXPECT_EQ(l.ajouter(Mapping("Jib", 0)), 1);
  TMemoryStream m;
  l.SaveToStream(m);
  t_MaterialsMappingList lu;
  // This content must be gone after loading, which replaces the list instead of adding to it.
  lu.ajouter(Mapping("Old", 5));
  lu.LoadFromStream(m);
  ASSERT_EQ(lu.Count(), 2);
  EXPECT_EQ(lu.get_MaterialMapping(0)->f_nomVoile, "Main");
  EXPECT_EQ(lu.get_MaterialMapping(1)->f_nomVoile, "Jib");
  EXPECT_EQ(lu.get_MaterialMapping(1)->GetNbMapping(), 0);
  ASSERT_EQ(lu.get_MaterialMapping(0)->GetNbMapping(), 3);
  for (int i = 0; i < 3; ++i) {
    std::string p, t;
    lu.get_MaterialMapping(0)->getMappingInfo(i, p, t);
    EXPECT_EQ(p, "P" + std::to_string(i));
    EXPECT_EQ(t, "Cloth é" + std::to_string(i));
  }
  // One past the last mapping gives null.
  EXPECT_EQ(lu.get_MaterialMapping(2), nullptr);
}

// The 14 bytes are the stamp with its closing zero (9), one more byte (1) and an Int32 count of
// zero (4).
TEST(MaterialMap, EmptyListIsFourteenBytesAndDeciphersToStamp) {
  t_MaterialsMappingList l;
  TMemoryStream m;
  l.SaveToStream(m);
  ASSERT_EQ(m.Size(), 14);
  m.SetPosition(0);
  DechiffrerStream(ClesMaterialMap(), m);
  const std::vector<uint8_t> attendu = {'2', '3', '0', '9', '2', '0', '2', '4', 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(m.Bytes(), attendu);
}

TEST(MaterialMap, DeciphersWithItsOwnPairNotTheProjectOne) {
  t_MaterialsMappingList l;
  l.ajouter(Mapping("Main", 1));
  TMemoryStream m;
  l.SaveToStream(m);
  TMemoryStream autre;
  // The copy is taken while the bytes are still enciphered, because DechiffrerStream works in
  // place and would spoil them for the second pair of keys.
  autre.SetBytes(std::vector<uint8_t>(m.Bytes()));
  m.SetPosition(0);
  DechiffrerStream(ClesMaterialMap(), m);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Memory()), 8), "23092024");
  EXPECT_EQ(m.Memory()[9], 0);
  // Byte 10 is the low byte of the little-endian count, 1 for the single mapping.
  EXPECT_EQ(m.Memory()[10], 1);
  autre.SetPosition(0);
  DechiffrerStream(ClesProjet(), autre);
  EXPECT_NE(std::string(reinterpret_cast<const char*>(autre.Memory()), 8), "23092024");
}

// Saving starts at the current position and keeps what lies before it: 3 bytes plus the 14 of an
// empty list make 17.
TEST(MaterialMap, SaveAppendsAtThePosition) {
  t_MaterialsMappingList l;
  TMemoryStream m;
  m.WriteBuffer("abc", 3);
  l.SaveToStream(m);
  EXPECT_EQ(m.Size(), 17);
  EXPECT_EQ(m.Memory()[0], 'a');
}

// Names are stored with a one-byte length, so 300 characters become 255. The cut holds for the
// sail name and for the names inside the pairs.
TEST(MaterialMap, LongNameIsCutTo255) {
  t_MaterialsMappingList l;
  auto mp = Mapping(std::string(300, 'x'), 1);
  mp->ajouterMapping(std::string(300, 'y'), "c");
  l.ajouter(std::move(mp));
  TMemoryStream m;
  l.SaveToStream(m);
  l.LoadFromStream(m);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.get_MaterialMapping(0)->f_nomVoile, std::string(255, 'x'));
  std::string p, t;
  // Pair 0 is the "P0" made by Mapping; the long name was added after it.
  l.get_MaterialMapping(0)->getMappingInfo(1, p, t);
  EXPECT_EQ(p, std::string(255, 'y'));
}

// The first mapping is valid and the second one has a bad pair count. Reading therefore fails
// midway, and neither "Main" nor the previous "Old" may stay in the list.
TEST(MaterialMap, CountsBeyondTheBytesRaiseAndLeaveTheListEmpty) {
  for (int32_t nbPaires : {1000, -1}) {
    TMemoryStream clair;
    // Nine bytes are written so that the literal's closing zero goes along with the stamp.
    clair.WriteBuffer("23092024", 9);
    WriteByteToStream(clair, 0);
    WriteIntegerToStream(clair, 2);
    WriteShortStringToStream(clair, "Main");
    WriteIntegerToStream(clair, 0);
    WriteShortStringToStream(clair, "Jib");
    WriteIntegerToStream(clair, nbPaires);
    clair.SetPosition(0);
    ChiffrerStream(ClesMaterialMap(), clair);
    t_MaterialsMappingList l;
    l.ajouter(Mapping("Old", 1));
    EXPECT_THROW(l.LoadFromStream(clair), EReadError) << nbPaires;
    EXPECT_EQ(l.Count(), 0);
  }
}

TEST(MaterialMap, ForeignBytesNeverCrash) {
  // The sizes include an empty stream, one shorter than the stamp, and one as long as an empty
  // list. Only EReadError is caught, so another exception fails the test.
  for (size_t n : {0u, 5u, 14u, 600u}) {
    TMemoryStream m;
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i * 37 + 11);
    m.SetBytes(std::move(bytes));
    t_MaterialsMappingList l;
    try {
      l.LoadFromStream(m);
    } catch (const EReadError&) {
      EXPECT_EQ(l.Count(), 0);
    }
  }
}

TEST(MaterialMap, MappingOperations) {
  t_MaterialsMappingList l;
  l.ajouter(Mapping("A", 2));
  l.ajouter(Mapping("B", 1));
  l.ajouter(Mapping("C", 0));
  EXPECT_EQ(l.get_MaterialMapping(0)->GetNbMapping(), 2);
  // An index out of range must leave both output strings as they were.
  std::string p = "keep", t = "keep";
  l.get_MaterialMapping(0)->getMappingInfo(5, p, t);
  EXPECT_EQ(p, "keep");
  l.supprimer(1);
  // Deleting shifts the later mappings down, so "C" moves from index 2 to 1.
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.get_MaterialMapping(1)->f_nomVoile, "C");
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

}  // namespace production_details_file_test
