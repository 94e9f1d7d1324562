/*
 * Checks the binary form of sail libraries and measurement sheets, and the table that creates
 * sheets by class name. Expected records are put together byte by byte and compared with what
 * SaveToStream leaves in a memory stream; hand-made streams, some cut short or with wrong counts,
 * go through LoadFromStream. A small sheet class supplies a registered kind, while unregistered
 * names give an opaque sheet that keeps its bytes as they came. Streams have to be set back to
 * position 0 between writing and reading.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"

namespace prise_cotes_base_test {

using Bytes = std::vector<uint8_t>;

// Builds expected records field by field.
struct Attendu {
  Bytes b;
  Attendu& texte(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Attendu& zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  // Takes the four bytes as they lie in memory, so the expected record has the byte order of the
  // machine running the test.
  Attendu& i32(int32_t v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + 4);
    return *this;
  }
  Attendu& i64(int64_t v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + 8);
    return *this;
  }
  Attendu& octet(uint8_t v) {
    b.push_back(v);
    return *this;
  }
};

// A sheet class of the tests: its text is "id=<identifier>".
class t_PriseTest : public t_PriseCotesOD {
public:
  std::string ClassName() const override { return "t_PriseTest"; }
  void LoadFromStream(TStream& p_stream) override {
    TStringList l;
    LireStringListDeStream(l, p_stream);
    f_identificateur = l.Count() > 0 ? l[0].substr(3) : "";
  }
  void SaveToStream(TStream& p_stream) const override {
    TStringList l;
    l.Add("id=" + f_identificateur);
    EcrireObjetDansStream(l, p_stream);
  }
  std::unique_ptr<t_PriseCotesOD> GetCopie() const override { return std::make_unique<t_PriseTest>(*this); }
  // A sheet normally reaches the stream through its XML methods; this class overrides the stream
  // methods themselves, so the XML pair can stay empty.
  void LoadFromNodeXML(const pugi::xml_node&) override {}
  void SaveToNodeXML(pugi::xml_node&) const override {}
  std::string StrTypePC() const override { return "test"; }
  void SaveToDES(const std::string&, TStringList*) override {}
  void SaveInfoComplementaires(TStringList& p_dest) const override { p_dest.Clear(); }
  bool getIsBoatMeasurement() const override { return false; }
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override { return SailEdgesMeasurementsDefaut(); }
  void raz() override {}
  bool IsValid(std::string&) const override { return true; }
};

Bytes Tout(TMemoryStream& s) { return s.Bytes(); }

TEST(SailSpecLibrary, EmptyLibraryRecordAtTheProjectStamp) {
  // A cleared library, as a project holds it before reading: no user-changeable flag.
  t_ListeSailSpec specs;
  specs.Clear();
  TMemoryStream flux;
  specs.SaveToStream(flux, "06112024", 1, "", true, rtDouble);
  Attendu a;
  // The whole record takes 1356 bytes: 278 on this line, 269 for each of the two pictures and 540
  // after them.
  a.texte("06112024").octet(0).octet(rtDouble).i32(1).zeros(256).i32(0).i32(0);
  for (int i = 0; i < 2; ++i) a.zeros(256).i32(1).i64(0).octet(0);  // logo, background: empty JPEG records
  a.zeros(256).i64(0).zeros(256).i32(-1).i32(-1).i32(-1).i32(0).i32(0);
  EXPECT_EQ(Tout(flux), a.b);
}

TEST(SailSpecLibrary, EmptyLibraryRecordFollowsTheStamp) {
  // "01012011": stamp and the SailSpec entry count only.
  t_ListeSailSpec specs;
  TMemoryStream flux;
  specs.SaveToStream(flux, "01012011", 7, "", true, rtExtended);
  Attendu a;
  // Thirteen bytes in all: eight of stamp, one zero byte and the four-byte count. The 7 and
  // rtExtended passed above leave no trace at this stamp.
  a.texte("01012011").octet(0).i32(0);
  EXPECT_EQ(Tout(flux), a.b);
}

TEST(SailSpecLibrary, ARecordCutShortIsAReadErrorAndLeavesTheLibraryEmpty) {
  // The stamp and two single bytes are complete, but the three bytes left are too few for what a
  // record of this stamp goes on to hold.
  const Bytes record = {'0', '1', '0', '1', '2', '0', '2', '5', 0, 2, 9, 9, 9};
  TMemoryStream flux;
  flux.WriteBuffer(record.data(), int64_t(record.size()));
  flux.SetPosition(0);
  t_ListeSailSpec specs;
  // Set beforehand to show that a failed read also drops what the library held earlier.
  specs.f_LibraryName = "before";
  EXPECT_THROW(specs.LoadFromStream(flux), EReadError);
  EXPECT_EQ(specs.f_LibraryName, "");
  EXPECT_EQ(specs.Count(), 0);
  TMemoryStream vide;
  specs.SaveToStream(vide, "01012011", 1, "", true, rtSingle);
  EXPECT_EQ(vide.Size(), 13);
}

TEST(SheetClassTable, RegisteredClassesAreCreatedOthersAreOpaque) {
  EnregistrerClassePriseCotes("t_PriseTest", [] { return std::make_unique<t_PriseTest>(); });
  auto connue = CreerPriseCotesDeClasse("t_PriseTest");
  ASSERT_NE(connue, nullptr);
  EXPECT_EQ(connue->ClassName(), "t_PriseTest");
  EXPECT_TRUE(connue->EstDeClasse("t_PriseTest"));
  EXPECT_FALSE(connue->EstDeClasse("t_BoatGenOD"));

  // Not a sheet class of this program, even when named like one.
  for (const char* nom : {"TStringList", "t_GvKwoOD_v9", ""}) {
    auto inconnue = CreerPriseCotesDeClasse(nom);
    ASSERT_NE(inconnue, nullptr);
    EXPECT_EQ(inconnue->ClassName(), nom);
    // An opaque sheet reports the name it was given, yet denies being of that class, so a kind
    // test followed by a cast cannot take it for the real one.
    EXPECT_FALSE(inconnue->EstDeClasse(nom));
    EXPECT_NE(dynamic_cast<t_PriseCotesODOpaque*>(inconnue.get()), nullptr);
  }
}

TEST(OpaqueSheet, WritesBackTheBytesItRead) {
  // Bytes no string list would give back as they are: no line end, a lone CR, UTF-8.
  const std::string texte = "<sheet a=\"é\">\r<x/>";
  TMemoryStream flux;
  WriteInt64ToStream(flux, int64_t(texte.size()));
  flux.WriteBuffer(texte.data(), int64_t(texte.size()));
  WriteIntegerToStream(flux, 77);  // what follows the sheet
  flux.SetPosition(0);

  t_PriseCotesODOpaque prise("t_Futur");
  prise.f_idVoile = 3;
  prise.LoadFromStream(flux);
  // Finding 77 here shows that the sheet took exactly the bytes its count announced.
  EXPECT_EQ(ReadIntegerFromStream(flux), 77);

  auto copie = prise.GetCopie();
  EXPECT_EQ(copie->f_idVoile, 3);
  EXPECT_EQ(copie->ClassName(), "t_Futur");
  TMemoryStream sortie;
  copie->SaveToStream(sortie);
  Bytes attendu(flux.Bytes().begin(), flux.Bytes().end() - 4);
  EXPECT_EQ(Tout(sortie), attendu);
}

TEST(OpaqueSheet, CountBeyondTheBytesLeftIsAReadError) {
  // Only three bytes follow either count. The second, 2^40, also shows that a huge count ends in
  // EReadError and not in a failed allocation.
  for (int64_t compte : {int64_t(100), int64_t(1) << 40}) {
    TMemoryStream flux;
    WriteInt64ToStream(flux, compte);
    flux.WriteBuffer("abc", 3);
    flux.SetPosition(0);
    t_PriseCotesODOpaque prise("x");
    EXPECT_THROW(prise.LoadFromStream(flux), EReadError) << compte;
  }
  TMemoryStream negatif;
  // A negative count gives an empty opaque sheet, while the same -5 is a read error for a sheet
  // read as XML.
  WriteInt64ToStream(negatif, -5);
  negatif.SetPosition(0);
  t_PriseCotesODOpaque prise("x");
  prise.LoadFromStream(negatif);
  EXPECT_TRUE(prise.Octets().empty());
}

TEST(SheetList, IndicesOutOfRange) {
  t_ListePriseCotesOD liste;
  EXPECT_EQ(liste.Ajouter(std::make_unique<t_PriseTest>()), 0);
  EXPECT_EQ(liste.Ajouter(std::make_unique<t_PriseCotesODOpaque>("y")), 1);
  EXPECT_EQ(liste.get_PriseCotesOD(-1), nullptr);
  EXPECT_EQ(liste.get_PriseCotesOD(2), nullptr);
  liste.Supprimer(5);
  liste.Supprimer(-1);
  ASSERT_EQ(liste.Count(), 2);
  liste.Supprimer(0);
  ASSERT_EQ(liste.Count(), 1);
  // The second sheet has moved down to index 0, so an index kept from before a removal no longer
  // names the same sheet.
  EXPECT_EQ(liste.get_PriseCotesOD(0)->ClassName(), "y");
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
}

}  // namespace prise_cotes_base_test
