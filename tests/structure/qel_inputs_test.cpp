// The Qel inputs, its properties file and the trimming record: round trips at each real
// width, exact bytes, resets, copies, and reading into records already in use.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "structure/qel_inputs.h"

namespace qel_inputs_test {

namespace {

// The order matters: RecordIsSeventeenRealsAroundTheFile pairs these widths by index with expected
// sizes built on 4, 8 and 10 bytes per real.
const t_ReelTypeEnum kLargeurs[] = {rtSingle, rtDouble, rtExtended};
const t_chaine8 kVersion("15032025");

// The line vectors are taken by value and moved into the entry's own lists, replacing what they
// held. The caller owns the result until it hands it to ajouter, which is how the tests below use
// it.
std::unique_ptr<t_QelPropertiesFileData> Entree(const std::string& p_ident, t_QelPropertiesDataType p_kind,
                                                std::vector<std::string> p_params,
                                                std::vector<std::string> p_trim = {}) {
  auto d = std::make_unique<t_QelPropertiesFileData>();
  d->f_ident = p_ident;
  d->f_QelPropertiesDataType = p_kind;
  d->f_params->Lines() = std::move(p_params);
  d->f_QelV1TrimByLoadParams->Lines() = std::move(p_trim);
  return d;
}

// The 17 reals are non-zero and differ from one another, so two fields swapped between writer and
// reader show up as a mismatch. Entries are appended, so q should start with an empty file if a
// test relies on a count of 3.
void RemplirEntrees(t_QelInputs& q) {
  auto& c = q.f_Qel_SailingConditions;
  c.TWS = 12.5f;
  c.TWA = 41.3f;
  c.Vboat = 7.1f;
  c.Heel = 18.7f;
  c.Yaw_Leeway = 2.9f;
  c.Trim = -0.4f;
  c.Target_Heeling_Moment = 51234.5f;
  c.Flying_Height = 0.6f;
  c.Reference_Point = {1.1f, -2.2f, 3.3f};
  c.CalculatedAWA = 27.7f;
  c.CalculatedAWS = 18.1f;
  q.f_QelPropertiesFile->f_Qel_PropertyV1 = true;
  q.f_QelPropertiesFile->f_Qel_PropertyNewVersion2025 = true;
  q.f_QelPropertiesFile->ajouter(Entree("MAIN_SHEET", QELPDT_CABLE, {"EA 1.2e6", "L0 4.5"}, {"load 2000"}));
  q.f_QelPropertiesFile->ajouter(Entree("BOOM", QELPDT_BEAM, {"EI 3.0e4"}));
  // An entry with no identifier and no lines puts zero-length texts in the middle of the record,
  // with more fields to read after it.
  q.f_QelPropertiesFile->ajouter(Entree("", QELPDT_CLTP, {}));
  q.f_UseRMDataFile = true;
  q.f_BoatLengthFeet = 52.3f;
  q.f_CLRHeight = -1.7f;
  q.f_BoatHeelRotationCenterLateralPos = 0.3f;
  q.f_BoatHeelRotationCenterHeight = 0.9f;
}

// Compares list contents rather than list pointers, so an entry and its deep copy count as equal.
void ExpectEntreesEgales(const t_QelPropertiesFileData& a, const t_QelPropertiesFileData& b) {
  EXPECT_EQ(a.f_ident, b.f_ident);
  EXPECT_EQ(a.f_QelPropertiesDataType, b.f_QelPropertiesDataType);
  EXPECT_EQ(a.f_params->Lines(), b.f_params->Lines());
  EXPECT_EQ(a.f_QelV1TrimByLoadParams->Lines(), b.f_QelV1TrimByLoadParams->Lines());
}

// The two flags of the properties file are deliberately outside this comparison: TransfererFrom
// leaves the target's flags alone, so a copy may differ there. Tests that care about them check
// them separately.
void ExpectInputsEgaux(const t_QelInputs& a, const t_QelInputs& b) {
  const auto &x = a.f_Qel_SailingConditions, &y = b.f_Qel_SailingConditions;
  // Exact equality is right here even after a trip through a wider real: a float widens to double
  // or extended without loss and narrows back to the same value.
  EXPECT_EQ(x.TWS, y.TWS);
  EXPECT_EQ(x.TWA, y.TWA);
  EXPECT_EQ(x.Vboat, y.Vboat);
  EXPECT_EQ(x.Heel, y.Heel);
  EXPECT_EQ(x.Yaw_Leeway, y.Yaw_Leeway);
  EXPECT_EQ(x.Trim, y.Trim);
  EXPECT_EQ(x.Target_Heeling_Moment, y.Target_Heeling_Moment);
  EXPECT_EQ(x.Flying_Height, y.Flying_Height);
  EXPECT_EQ(x.Reference_Point, y.Reference_Point);
  EXPECT_EQ(x.CalculatedAWA, y.CalculatedAWA);
  EXPECT_EQ(x.CalculatedAWS, y.CalculatedAWS);
  // A fatal assertion leaves only this helper, not the calling test. It stops the loop below from
  // asking the shorter file for an index it does not have, which would throw EListError.
  ASSERT_EQ(a.f_QelPropertiesFile->Count(), b.f_QelPropertiesFile->Count());
  for (int32_t i = 0; i < a.f_QelPropertiesFile->Count(); ++i)
    ExpectEntreesEgales(*a.f_QelPropertiesFile->Get_Data(i), *b.f_QelPropertiesFile->Get_Data(i));
  EXPECT_EQ(a.f_UseRMDataFile, b.f_UseRMDataFile);
  EXPECT_EQ(a.f_BoatLengthFeet, b.f_BoatLengthFeet);
  EXPECT_EQ(a.f_CLRHeight, b.f_CLRHeight);
  EXPECT_EQ(a.f_BoatHeelRotationCenterLateralPos, b.f_BoatHeelRotationCenterLateralPos);
  EXPECT_EQ(a.f_BoatHeelRotationCenterHeight, b.f_BoatHeelRotationCenterHeight);
}

// The numeric lists are appended to while the text lists are assigned, so calling this on a record
// already in use would lengthen the former and replace the latter.
void RemplirReglage(t_CST_Trimming& t) {
  t.f_entete->Lines() = {"TRIMMING V2", "case 12"};
  t.f_listeTrimmingCableId->Lines() = {"SHEET", "VANG"};
  t.f_listeTrimmingCableModelId->Lines() = {"C12", "C40"};
  t.f_listeTrimmingMode->ajouter(1);
  t.f_listeTrimmingMode->ajouter(3);
  t.f_listeTrimmingValue->Ajouter(0.25f);
  t.f_listeTrimmingValue->Ajouter(1500.5f);
  t.f_listeTrimmingValueDelta->Ajouter(-0.01f);
  t.f_listeTrimmingValueDelta->Ajouter(12.3f);
}

void ExpectReglagesEgaux(const t_CST_Trimming& a, const t_CST_Trimming& b) {
  EXPECT_EQ(a.f_entete->Lines(), b.f_entete->Lines());
  EXPECT_EQ(a.f_listeTrimmingCableId->Lines(), b.f_listeTrimmingCableId->Lines());
  EXPECT_EQ(a.f_listeTrimmingCableModelId->Lines(), b.f_listeTrimmingCableModelId->Lines());
  EXPECT_EQ(a.f_listeTrimmingMode->Items(), b.f_listeTrimmingMode->Items());
  EXPECT_EQ(a.f_listeTrimmingValue->Items(), b.f_listeTrimmingValue->Items());
  EXPECT_EQ(a.f_listeTrimmingValueDelta->Items(), b.f_listeTrimmingValueDelta->Items());
}

// Taking int lets character literals and numbers share one list without narrowing errors; each
// value is then converted to a byte and should lie in 0 to 255.
std::vector<uint8_t> Octets(std::initializer_list<int> p_octets) {
  return std::vector<uint8_t>(p_octets.begin(), p_octets.end());
}

}  // namespace

TEST(QelInputs, RoundTripsAtEachWidth) {
  for (t_ReelTypeEnum w : kLargeurs) {
    SCOPED_TRACE(int(w));
    t_QelInputs ecrit;
    RemplirEntrees(ecrit);
    TMemoryStream s;
    ecrit.WriteToStream(s, kVersion, w);
    t_QelInputs lu;
    // The stale entry must vanish on loading; if the reader appended instead, the count would be 4
    // instead of 3.
    lu.f_QelPropertiesFile->ajouter(Entree("OLD", QELPDT_SCALAR, {"x"}));
    s.SetPosition(0);
    lu.LoadFromStream(s, kVersion, w);
    // Ending exactly at the end shows that the reader consumed as many bytes as the writer
    // produced, which matching values alone would not prove.
    EXPECT_EQ(s.Position(), s.Size());
    ExpectInputsEgaux(ecrit, lu);
    EXPECT_TRUE(lu.f_QelPropertiesFile->f_Qel_PropertyV1);
    EXPECT_TRUE(lu.f_QelPropertiesFile->f_Qel_PropertyNewVersion2025);
    EXPECT_EQ(lu.BoatAttitudeHeelDeg(), 18.7f);
  }
}

TEST(QelInputs, RecordIsSeventeenRealsAroundTheFile) {
  // Sizes at each width: 17 reals + the empty file (2 flags + Int32) + the flag.
  const size_t attendu[] = {17 * 4 + 7, 17 * 8 + 7, 17 * 10 + 7};
  for (int i = 0; i < 3; ++i) {
    t_QelInputs q;
    TMemoryStream s;
    q.WriteToStream(s, kVersion, kLargeurs[i]);
    EXPECT_EQ(size_t(s.Size()), attendu[i]);
  }
}

TEST(QelInputs, RazEmptiesTheFileAndZeroesEveryValue) {
  t_QelInputs q;
  RemplirEntrees(q);
  q.RAZ();
  t_QelInputs neuf;
  ExpectInputsEgaux(neuf, q);
  // Matching a new object is not enough, since both could share a non-zero default, so a few
  // values are also checked against literal zeros.
  EXPECT_EQ(q.f_QelPropertiesFile->Count(), 0);
  EXPECT_EQ(q.f_BoatLengthFeet, 0);
  EXPECT_FALSE(q.f_UseRMDataFile);
  EXPECT_EQ(q.BoatAttitudeHeelDeg(), 0);
}

TEST(QelInputs, CopyIsDeepAndKeepsTheTargetFlags) {
  t_QelInputs source;
  RemplirEntrees(source);
  t_QelInputs copie;
  copie.TransfererFrom(source);
  ExpectInputsEgaux(source, copie);
  // The source has both flags set and the new copy has them clear, so false here means that the
  // transfer did not carry them over.
  EXPECT_FALSE(copie.f_QelPropertiesFile->f_Qel_PropertyV1);
  EXPECT_FALSE(copie.f_QelPropertiesFile->f_Qel_PropertyNewVersion2025);
  EXPECT_NE(copie.f_QelPropertiesFile->Get_Data(0), source.f_QelPropertiesFile->Get_Data(0));
  // Clearing the first entry's lines and then emptying the source would show through in the copy
  // if the entries or their line lists were shared.
  source.f_QelPropertiesFile->Get_Data(0)->f_params->Clear();
  source.f_QelPropertiesFile->vider();
  ASSERT_EQ(copie.f_QelPropertiesFile->Count(), 3);
  EXPECT_EQ(copie.f_QelPropertiesFile->Get_Data(0)->f_params->Count(), 2);
}

TEST(QelPropertiesFile, EmptyFileIsTwoFlagsAndZero) {
  t_QelPropertiesFile f;
  f.f_Qel_PropertyNewVersion2025 = true;
  TMemoryStream s;
  f.WriteToStream(s, kVersion);
  // Only the second flag is set, which fixes the flag order as f_Qel_PropertyV1 first. The four
  // remaining bytes are the Int32 count.
  EXPECT_EQ(s.Bytes(), Octets({0, 1, 0, 0, 0, 0}));
}

TEST(QelPropertiesFile, EntryBytes) {
  t_QelPropertiesFile f;
  f.ajouter(Entree("AB", QELPDT_BATTEN, {"p"}));
  TMemoryStream s;
  f.WriteToStream(s, kVersion);
  // Texts carry an Int64 byte length before their characters, low byte first. The single line "p"
  // is stored with its CR LF, hence a length of 3, while an empty list is a bare zero length. The
  // total is 6 + 10 + 4 + 11 + 8 = 39 bytes.
  EXPECT_EQ(s.Bytes(), Octets({0, 0, 1, 0, 0, 0,                     // flags, one entry
                               2, 0, 0, 0, 0, 0, 0, 0, 'A', 'B',     // identifier
                               6, 0, 0, 0,                           // QELPDT_BATTEN
                               3, 0, 0, 0, 0, 0, 0, 0, 'p', 13, 10,  // parameter lines
                               0, 0, 0, 0, 0, 0, 0, 0}));            // no trim-by-load lines
}

TEST(QelPropertiesFile, ReadingReplacesEntriesAndFlags) {
  t_QelPropertiesFile ecrit;
  ecrit.ajouter(Entree("NEW", QELPDT_SECTION, {"a", "b"}));
  TMemoryStream s;
  ecrit.WriteToStream(s, kVersion);
  t_QelPropertiesFile lu;
  // Both flags start true and the stream holds false, so reading must overwrite them. This differs
  // from TransfererFrom, which keeps the target's flags.
  lu.f_Qel_PropertyV1 = lu.f_Qel_PropertyNewVersion2025 = true;
  lu.ajouter(Entree("OLD1", QELPDT_SCALAR, {"x"}));
  lu.ajouter(Entree("OLD2", QELPDT_SCALAR, {"y"}));
  s.SetPosition(0);
  lu.LoadFromStream(s, kVersion);
  EXPECT_FALSE(lu.f_Qel_PropertyV1);
  EXPECT_FALSE(lu.f_Qel_PropertyNewVersion2025);
  ASSERT_EQ(lu.Count(), 1);
  ExpectEntreesEgales(*ecrit.Get_Data(0), *lu.Get_Data(0));
}

// An empty list is stored as a zero length with no text after it, so the reader has to clear the
// target's lines even when there is nothing to read.
TEST(QelPropertiesFile, EntryReadIntoAUsedEntryLeavesNoOldLines) {
  const auto ecrit = Entree("E", QELPDT_REFPOINT, {});
  TMemoryStream s;
  ecrit->WriteToStream(s, kVersion);
  auto lu = Entree("OLD", QELPDT_CABLE, {"old"}, {"old trim"});
  s.SetPosition(0);
  lu->LoadFromStream(s, kVersion);
  ExpectEntreesEgales(*ecrit, *lu);
}

TEST(QelPropertiesFile, VerbsAndCopies) {
  t_QelPropertiesFile f;
  EXPECT_EQ(f.ajouter(Entree("A", QELPDT_SCALAR, {})), 0);
  EXPECT_EQ(f.ajouter(Entree("B", QELPDT_BEAM, {"b"}, {"t"})), 1);
  EXPECT_EQ(f.ajouter(Entree("C", QELPDT_TRIMPT, {})), 2);
  // Removing the middle entry shifts "C" from index 2 to 1. The valid indices are then 0 and 1,
  // which makes 2 the first one that raises.
  f.supprimer(1);
  ASSERT_EQ(f.Count(), 2);
  EXPECT_EQ(f.Get_Data(1)->f_ident, "C");
  EXPECT_THROW(f.Get_Data(2), EListError);

  t_QelPropertiesFileData copie;
  const auto source = Entree("B", QELPDT_BEAM, {"b1", "b2"}, {"t"});
  copie.TransfererFrom(*source);
  ExpectEntreesEgales(*source, copie);

  t_QelPropertiesFile cible;
  // The flags are set crosswise, V1 on the target and NewVersion2025 on the source, so both a flag
  // copied over and a flag reset by the transfer would be noticed.
  cible.f_Qel_PropertyV1 = true;
  f.f_Qel_PropertyNewVersion2025 = true;
  cible.ajouter(Entree("X", QELPDT_SCALAR, {}));
  cible.TransfererFrom(f);
  EXPECT_TRUE(cible.f_Qel_PropertyV1);
  EXPECT_FALSE(cible.f_Qel_PropertyNewVersion2025);
  ASSERT_EQ(cible.Count(), 2);
  EXPECT_EQ(cible.Get_Data(0)->f_ident, "A");
  f.vider();
  EXPECT_EQ(f.Count(), 0);
  EXPECT_EQ(cible.Get_Data(1)->f_ident, "C");
}

// The kind is stored in the stream as its Int32 ordinal, as EntryBytes shows with 6 for
// QELPDT_BATTEN. Reordering the enumeration or inserting a value in the middle would change the
// meaning of records already written.
TEST(QelPropertiesFile, KindOrdinals) {
  const std::pair<t_QelPropertiesDataType, int32_t> table[] = {
      {QELPDT_UNDEF, 0}, {QELPDT_EMPTY, 1},  {QELPDT_SECTION, 2}, {QELPDT_SCALAR, 3},   {QELPDT_BEAM, 4},
      {QELPDT_CABLE, 5}, {QELPDT_BATTEN, 6}, {QELPDT_TRIMPT, 7},  {QELPDT_REFPOINT, 8}, {QELPDT_CLTP, 9}};
  for (const auto& [kind, ordinal] : table) EXPECT_EQ(int32_t(kind), ordinal);
  // A new entry starts as QELPDT_EMPTY, ordinal 1, and not as the zero value QELPDT_UNDEF.
  EXPECT_EQ(t_QelPropertiesFileData().f_QelPropertiesDataType, QELPDT_EMPTY);
}

TEST(CSTTrimming, EmptyRecordIsThreeInt64ZerosThenThreeInt32Zeros) {
  for (t_ReelTypeEnum w : kLargeurs) {
    t_CST_Trimming t;
    TMemoryStream s;
    t.WriteToStream(s, kVersion, w);
    // The three text lists store an Int64 length and the three numeric lists an Int32 count, 24 +
    // 12 = 36 bytes. With no reals written, the size is the same at each width.
    EXPECT_EQ(s.Bytes(), std::vector<uint8_t>(3 * 8 + 3 * 4, 0));
  }
}

TEST(CSTTrimming, RoundTripsAtEachWidth) {
  for (t_ReelTypeEnum w : kLargeurs) {
    SCOPED_TRACE(int(w));
    t_CST_Trimming ecrit;
    RemplirReglage(ecrit);
    TMemoryStream s;
    ecrit.WriteToStream(s, kVersion, w);
    t_CST_Trimming lu;
    s.SetPosition(0);
    lu.LoadFromStream(s, kVersion, w);
    EXPECT_EQ(s.Position(), s.Size());
    ExpectReglagesEgaux(ecrit, lu);
  }
}

TEST(CSTTrimming, ReadIntoAUsedRecordFromEmptyListsLeavesEveryListEmpty) {
  t_CST_Trimming vide;
  TMemoryStream s;
  vide.WriteToStream(s, kVersion, rtDouble);
  t_CST_Trimming lu;
  RemplirReglage(lu);
  s.SetPosition(0);
  lu.LoadFromStream(s, kVersion, rtDouble);
  ExpectReglagesEgaux(vide, lu);
  EXPECT_EQ(lu.f_entete->Count(), 0);
  EXPECT_EQ(lu.f_listeTrimmingCableId->Count(), 0);
}

TEST(CSTTrimming, CopyIsDeepAndViderEmptiesAll) {
  t_CST_Trimming source;
  RemplirReglage(source);
  t_CST_Trimming copie;
  // The mode 9 already in the target must be gone after the transfer; appending would give 9, 1, 3
  // instead of 1, 3.
  copie.f_listeTrimmingMode->ajouter(9);
  copie.TransfererFrom(source);
  ExpectReglagesEgaux(source, copie);
  source.Vider();
  ExpectReglagesEgaux(t_CST_Trimming(), source);
  EXPECT_EQ(copie.f_listeTrimmingCableId->Count(), 2);
  EXPECT_EQ(copie.f_listeTrimmingValue->Count(), 2);
}

TEST(QelSailingConditions, ThirteenRealsInOrder) {
  t_Qel_SailingConditions c;
  // Each value set is the field's own position in the stream, counted from 1, so the list read
  // back shows the order directly. The zeros at the other positions also show that the untouched
  // fields start at zero.
  c.TWS = 1;
  c.Flying_Height = 8;
  c.Reference_Point = {9, 10, 11};
  c.CalculatedAWS = 13;
  TMemoryStream s;
  c.WriteToStream(s, rtSingle);
  ASSERT_EQ(s.Size(), 13 * 4);
  s.SetPosition(0);
  std::vector<float> lus;
  for (int i = 0; i < 13; ++i) lus.push_back(ReadReelFromStream(s, rtSingle));
  EXPECT_EQ(lus, (std::vector<float>{1, 0, 0, 0, 0, 0, 0, 8, 9, 10, 11, 0, 13}));
}

TEST(QelInputs, TruncatedRecordRaisesTheReadError) {
  t_QelInputs ecrit;
  RemplirEntrees(ecrit);
  TMemoryStream complet;
  ecrit.WriteToStream(complet, kVersion, rtExtended);
  const std::vector<uint8_t>& octets = complet.Bytes();
  // Tries each strict prefix of the record, from no bytes to one byte short, so the cut falls
  // inside each field in turn. The full length is left out because it would load without error.
  for (size_t n = 0; n < octets.size(); ++n) {
    TMemoryStream s;
    s.SetBytes(std::vector<uint8_t>(octets.begin(), octets.begin() + std::ptrdiff_t(n)));
    t_QelInputs lu;
    EXPECT_THROW(lu.LoadFromStream(s, kVersion, rtExtended), EReadError) << n;
    // Only whole entries are kept.
    for (int32_t i = 0; i < lu.f_QelPropertiesFile->Count(); ++i)
      ExpectEntreesEgales(*ecrit.f_QelPropertiesFile->Get_Data(i), *lu.f_QelPropertiesFile->Get_Data(i));
  }
}

TEST(QelPropertiesFile, HugeOrNegativeCountRaisesBeforeReading) {
  // After the six header bytes only 10 remain, while even an entry with empty texts takes 8 + 4 +
  // 8 + 8 = 28. A count of 2 is therefore as impossible as the largest Int32, and -1 covers the
  // negative side.
  for (int32_t n : {-1, 2, 0x7fffffff}) {
    TMemoryStream s;
    WriteBooleanToStream(s, false);
    WriteBooleanToStream(s, false);
    WriteIntegerToStream(s, n);
    for (int i = 0; i < 10; ++i) WriteByteToStream(s, 0);
    s.SetPosition(0);
    t_QelPropertiesFile f;
    EXPECT_THROW(f.LoadFromStream(s, kVersion), EReadError) << n;
    EXPECT_EQ(f.Count(), 0);
    // Position 6 is just after the two flags and the Int32 count, so the error came before a byte
    // of the first entry was consumed.
    EXPECT_EQ(s.Position(), 6) << n;
  }
}

}  // namespace qel_inputs_test
