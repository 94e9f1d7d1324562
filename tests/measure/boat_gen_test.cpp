/*
 * Tests the boat measurement sheet t_BoatGenOD from its reset values to its place in a project
 * file. Most tests start from ToutRemplir, which gives the stored fields values of their own, or
 * from a few hand-set fields, and then read the results back through the sheet's own methods.
 * Reels and Textes list the fields in a fixed order, so two sheets can be filled and compared
 * index by index. The BoatGen fixture registers the sheet classes and stops the sheet's clock at
 * kMaintenant, without which the delivery date of a new sheet would change from day to day. The
 * later tests cover the boat library list and the values a project read copies from the mainsail
 * for some version stamps.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/UnitTrimoraViewerProject.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "foundation/date_time.h"
#include "foundation/stream_primitives.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace boat_gen_test {

// 14 March 2026, late afternoon: a new sheet's delivery date is the day only.
const TDateTime kMaintenant = EncodeDate(2026, 3, 14) + 0.7;
// Midnight of the same day as kMaintenant, whose 0.7 of a day is 16:48. A sheet that kept the time
// of day would fail the exact comparisons against this value.
const TDateTime kAujourdhui = EncodeDate(2026, 3, 14);

// Reads a test data file in binary mode, so the line ends reach TStringList as they are on disk,
// and splits it with the same SetText the tests use on the sheet's own text. A file that cannot be
// opened gives an empty text, so the comparison fails rather than the reading.
std::vector<std::string> LignesFichier(const std::string& p_nom) {
  std::ifstream f(std::string(TRIMORA_TEST_SOURCE_DIR) + "/data/" + p_nom, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  TStringList l;
  l.SetText(s.str());
  return l.Lines();
}

// Returns pointers into b, valid as long as b lives. The order is the same for each sheet, which
// lets ExpectMemesValeursStockees pair two sheets by index. A real field added to the sheet has to
// be added here too, or neither the filling nor the comparison sees it.
std::vector<float*> Reels(t_BoatGenOD& b) {
  return {&b.f_mast_CintreMaxUnloadedMast, &b.f_mast_CintreMaxPosUnloadedMast, &b.f_mast_CintreMaxLoadedMast,
          &b.f_mast_CintreMaxPosLoadedMast, &b.f_ChainPlatesDistance, &b.f_ChainPlatesPosVsBackMast,
          &b.f_ChainPlatesDistanceD1, &b.f_ChainPlatesPosVsBackMastD1, &b.f_etai_CintreMax, &b.f_etai_CintreMaxPos,
          &b.f_I, &b.f_J, &b.f_P, &b.f_E, &b.f_LP, &b.f_I1, &b.f_J1, &b.f_LP1, &b.f_I2, &b.f_J2, &b.f_BASRoof,
          &b.f_MastRakeDegre, &b.f_MastWidth, &b.f_MastThickness, &b.f_MainMaxLuffToTopMast, &b.f_TackToBackStay,
          &b.f_CraneLength, &b.f_BSContactMesPtPosOnMast, &b.f_Spreader1height, &b.f_Spreader2height,
          &b.f_Spreader3height, &b.f_Spreader4height, &b.f_Spreader5height, &b.f_Spreader6height,
          &b.f_Spreader1Length, &b.f_Spreader2Length, &b.f_Spreader3Length, &b.f_Spreader4Length,
          &b.f_Spreader5Length, &b.f_Spreader6Length, &b.f_WaterlineToDeckAtMastPos,
          &b.f_WaterlineToDeckAtForestayPos, &b.f_WaterlineToDeckAtInnerstayPos, &b.f_WaterlineToDeckAtBowspritPos,
          &b.f_WaterlineToDeckAtStern, &b.f_RoofToDeckAtMastPos, &b.f_RoofFrontToMastFront, &b.f_RoofBackToMastBack,
          &b.f_RoofMaxWidth, &b.f_HullLengthOverAll, &b.f_HullMaxBeam, &b.f_HullForestayToBow,
          &b.f_HullCataFrontBeamHeight, &b.f_HullCataSeagullStrikerHeight};
}

// Same contract as Reels, for the text fields. The base fields f_identificateur and
// f_BrevixModelFilename are not in the list, so the copy test checks them separately. f_COMMENT is
// last, and ToutRemplir replaces its generated text.
std::vector<std::string*> Textes(t_BoatGenOD& b) {
  return {&b.f_customerName, &b.f_customerAddress1, &b.f_customerAddress2, &b.f_customerAddress3,
          &b.f_customerCity, &b.f_customerZipCode, &b.f_customerState, &b.f_customerCountry, &b.f_customerEmail,
          &b.f_customerPhone, &b.f_AgentName, &b.f_OrderRef, &b.f_OrderState, &b.f_OrderComment, &b.f_nomBateau,
          &b.f_type, &b.f_BoatNumber, &b.f_greement, &b.f_mast_MastStiffness, &b.f_mast_MastMounting,
          &b.f_mast_MastBend, &b.f_mast_MastStep, &b.f_mast_TypeBdf, &b.f_bastaques, &b.f_guignol,
          &b.f_etai_Description, &b.f_jauge, &b.f_COMMENT};
}

// Every stored field set to a value of its own.
void ToutRemplir(t_BoatGenOD& b) {
  // The values grow strictly, 0.125, 0.2625, 0.44125 and so on, so no two real fields are equal
  // and a key wired to the wrong field shows up. They also have many digits, which makes the exact
  // comparison after a round trip a check on the precision of the written text.
  float v = 0.125f;
  for (float* f : Reels(b)) {
    *f = v;
    v = v * 1.3f + 0.1f;
  }
  int i = 0;
  // The first field gets "t0 & <é>". The ampersand and the angle brackets need escaping in XML,
  // and the two bytes of the é check that UTF-8 passes through unchanged.
  for (std::string* t : Textes(b)) *t = "t" + std::to_string(i++) + " & <\xC3\xA9>";
  // Replaces the generated text by one with a line break. Values are held in a data attribute,
  // where an XML reader turns a raw line end into a space, so the CR LF comes back intact only if
  // it was written escaped.
  b.f_COMMENT = "Line one\r\nLine two";
  // These four numbers differ from what a new sheet holds (0, -1, -1 and 1), so a key that is not
  // written or not read leaves a visible difference.
  b.f_mast_NbBdf = 3;
  b.f_HullType = 2;
  b.f_ModeIJPE = 4;
  b.f_ISBOATMEASUREMENT = 0;
  b.f_RequiredDeliveryDate = EncodeDate(2027, 1, 31);
}

// Checks more than isIdentique does. That method skips the customer, the order, the delivery date,
// the mast step and the measurement flag, so the fields are also compared one by one. Reals are
// compared exactly, and the index in the message is the position in Reels or Textes.
void ExpectMemesValeursStockees(t_BoatGenOD& a, t_BoatGenOD& b) {
  EXPECT_TRUE(a.isIdentique(b));
  const std::vector<float*> ra = Reels(a), rb = Reels(b);
  for (size_t i = 0; i < ra.size(); ++i) EXPECT_EQ(*ra[i], *rb[i]) << "real " << i;
  const std::vector<std::string*> ta = Textes(a), tb = Textes(b);
  for (size_t i = 0; i < ta.size(); ++i) EXPECT_EQ(*ta[i], *tb[i]) << "text " << i;
  EXPECT_EQ(a.f_mast_NbBdf, b.f_mast_NbBdf);
  EXPECT_EQ(a.f_HullType, b.f_HullType);
  EXPECT_EQ(a.f_ModeIJPE, b.f_ModeIJPE);
  EXPECT_EQ(a.f_ISBOATMEASUREMENT, b.f_ISBOATMEASUREMENT);
  EXPECT_EQ(a.f_RequiredDeliveryDate, b.f_RequiredDeliveryDate);
}

// Loads the entries under the root element into b without resetting it first, so calls on one
// sheet add up. ASSERT_TRUE leaves only this helper when the text does not parse, and the test
// that called it goes on with b unchanged.
void LireXML(t_BoatGenOD& b, const char* p_texte) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(p_texte)) << p_texte;
  b.LoadFromNodeXML(doc.document_element());
}

// Shared set-up for the sheet tests. The class registration is done once for the suite, since
// CreerPriseCotesDeClasse builds a sheet from its class name. The clock is replaced before each
// test and put back after it, so other suites in the same program keep the clock they had.
class BoatGen : public ::testing::Test {
protected:
  static void SetUpTestSuite() { RegisterMeasurementSheetClasses(); }
  void SetUp() override { m_ancienne = SetBoatSheetClock([] { return kMaintenant; }); }
  void TearDown() override { SetBoatSheetClock(m_ancienne); }

private:
  // What SetBoatSheetClock returned when the fixed clock was installed, handed back in TearDown.
  t_horlogeBoatGenOD m_ancienne;
};

// ---- Fields and reset values

TEST_F(BoatGen, NewSheetHoldsItsMarkers) {
  t_BoatGenOD b;
  EXPECT_EQ(b.typeVoile(), "Boat");
  EXPECT_EQ(b.StrTypePC(), "Boat");
  EXPECT_EQ(b.ClassName(), "t_BoatGenOD");
  EXPECT_EQ(b.f_ISBOATMEASUREMENT, 1);
  EXPECT_TRUE(b.getIsBoatMeasurement());
  EXPECT_EQ(b.f_ModeIJPE, -1);
  EXPECT_EQ(b.f_HullType, -1);
  EXPECT_EQ(b.f_HullForestayToBow, -100);
  for (float v : {b.f_ChainPlatesDistanceD1, b.f_ChainPlatesPosVsBackMastD1, b.f_BSContactMesPtPosOnMast,
                  b.f_RoofFrontToMastFront, b.f_RoofBackToMastBack, b.f_RoofMaxWidth})
    EXPECT_EQ(v, -1000000);
  EXPECT_EQ(b.f_RequiredDeliveryDate, kAujourdhui);
  EXPECT_EQ(b.f_mast_NbBdf, 0);
  EXPECT_EQ(b.f_Spreader6Length, 0);
  EXPECT_EQ(b.f_RoofToDeckAtMastPos, 0);
  // No mainsail or genoa sheet is linked until SetPriseCoteRefs is called.
  EXPECT_EQ(b.PriseCoteGvRef(), nullptr);
  EXPECT_EQ(b.PriseCoteGeRef(), nullptr);
  std::string erreurs;
  EXPECT_TRUE(b.IsValid(erreurs));
  EXPECT_EQ(erreurs, "");

  // raz gives the same values back.
  ToutRemplir(b);
  // isIdentique does not look at the customer, the measurement flag or the delivery date, so after
  // raz these are checked on their own below. The sheet compared with is a temporary one fresh
  // from its constructor.
  b.raz();
  EXPECT_TRUE(b.isIdentique(t_BoatGenOD()));
  EXPECT_EQ(b.f_customerName, "");
  EXPECT_EQ(b.f_ISBOATMEASUREMENT, 1);
  EXPECT_EQ(b.f_RequiredDeliveryDate, kAujourdhui);
}

// ---- XML

TEST_F(BoatGen, NewSheetTextMatchesGolden) {
  // Key order and values of a new sheet; no specification values after the entries.
  t_BoatGenOD b;
  b.f_SailSpecValues.Add("x");
  TMemoryStream flux;
  b.SaveToStream(flux);
  // The text follows a 64-bit byte count, the one DamagedBlockRaisesTheReadError rebuilds with
  // WriteInt64ToStream. The first 8 bytes are skipped to leave the XML alone.
  const std::string octets(flux.Bytes().begin() + 8, flux.Bytes().end());
  TStringList l;
  l.SetText(octets);
  EXPECT_EQ(l.Lines(), LignesFichier("boat_gen_new_sheet.xml"));
}

// Writes a fully filled sheet to a stream and reads it into a second one, so a key missing on
// either side leaves a reset value where the source has its own. The two text searches fix the
// day/month/year form of the date and the absence of specification values.
TEST_F(BoatGen, EveryKeyRoundTripsThroughTheBlock) {
  t_BoatGenOD source;
  ToutRemplir(source);
  TMemoryStream flux;
  source.SaveToStream(flux);
  const std::string octets(flux.Bytes().begin(), flux.Bytes().end());
  EXPECT_NE(octets.find("data=\"31/01/2027\""), std::string::npos);
  EXPECT_EQ(octets.find("SailSpecValue_"), std::string::npos);
  // Writing leaves the position at the end, and the block is read from the current position.
  flux.SetPosition(0);
  // Built by class name through the registry, which returns the sheet as its base type. lue keeps
  // the ownership and b is just a typed view of it.
  auto lue = CreerPriseCotesDeClasse("t_BoatGenOD");
  auto* b = dynamic_cast<t_BoatGenOD*>(lue.get());
  ASSERT_NE(b, nullptr);
  b->LoadFromStream(flux);
  ExpectMemesValeursStockees(*b, source);
}

// Both BAS and BASROOF feed f_BASRoof, and a spreader sweep angle can stand in for the chain plate
// measurements.
TEST_F(BoatGen, OlderKeys) {
  t_BoatGenOD b;
  LireXML(b, "<r><info name=\"BAS\" data=\"1.2\"/></r>");
  EXPECT_EQ(b.f_BASRoof, 1.2f);
  LireXML(b, "<r><info name=\"BASROOF\" data=\"0.8\"/></r>");
  EXPECT_EQ(b.f_BASRoof, 0.8f);
  // Key names are matched with their letter case: neither lower-case name is recognised, so 0.8
  // from the previous read stays rather than 3.
  LireXML(b, "<r><info name=\"bas\" data=\"3\"/><info name=\"basroof\" data=\"3\"/></r>");
  EXPECT_EQ(b.f_BASRoof, 0.8f);

  // The spreader sweep gives the chain plates (tolerance 1e-3).
  t_BoatGenOD s;
  // The expected numbers fit a spreader of length 1 swept by 20 degrees: 2 x 1 x cos 20 = 1.879
  // between the plates, and sin 20 - 0.2 / 2 = 0.242 behind the mast. The angle comes first in the
  // text, before the spreader number, the length and the mast width, so the conversion has to wait
  // until the entries are read.
  LireXML(s, "<r><info name=\"MASTBDFANGLE\" data=\"20\"/><info name=\"MASTNBBDF\" data=\"1\"/>"
             "<info name=\"Spreader1Length\" data=\"1\"/><info name=\"MASTWIDTH\" data=\"0.2\"/></r>");
  EXPECT_NEAR(s.f_ChainPlatesDistance, 1.879f, 1e-3f);
  EXPECT_NEAR(s.f_ChainPlatesPosVsBackMast, 0.242f, 1e-3f);

  // Not when a distance is given, there are no spreaders, or the angle does not read.
  for (const char* cas : {"<info name=\"MASTBDFANGLE\" data=\"20\"/><info name=\"CHAINPLATESDISTANCE\" data=\"0.5\"/>",
                          "<info name=\"MASTBDFANGLE\" data=\"20\"/><info name=\"MASTNBBDF\" data=\"0\"/>",
                          "<info name=\"MASTBDFANGLE\" data=\"twenty\"/>", "<info name=\"MASTBDFANGLE\" data=\"-20\"/>"}) {
    t_BoatGenOD c;
    // With one spreader of length 1 already set, a usable angle would give a distance of 1.879.
    // What stops the conversion is therefore the text of the case itself, and the 0.7 set below
    // would be overwritten if it ran.
    c.f_mast_NbBdf = 1;
    c.f_Spreader1Length = 1;
    c.f_ChainPlatesPosVsBackMast = 0.7f;
    LireXML(c, (std::string("<r>") + cas + "</r>").c_str());
    // 0.5 belongs to the case that gives a distance; the others leave the 0 of a new sheet.
    EXPECT_TRUE(c.f_ChainPlatesDistance == 0 || c.f_ChainPlatesDistance == 0.5f) << cas;
    EXPECT_EQ(c.f_ChainPlatesPosVsBackMast, 0.7f) << cas;
  }
}

// Keeps the warnings sent under the name "MeasurementSheets", in order of arrival, and drops the
// other levels and senders. It reports DEBUG_LEVEL as its minimum and ignores attempts to change
// it, so its own filter in append decides what is kept.
class t_JournalBoat : public IAppender {
public:
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel p_niveau, const std::string& p_expediteur, const std::string& p_log) override {
    if (p_niveau == WARN_LEVEL && p_expediteur == "MeasurementSheets") lignes.push_back(p_log);
  }
  std::vector<std::string> lignes;
};

// Sets out three outcomes of a read: a key that is absent keeps the field, a number that does not
// parse becomes 0, and a date that does not parse keeps the field and logs a warning.
TEST_F(BoatGen, ReaderKeepsWhatIsNotGivenAndZeroesWhatDoesNotRead) {
  auto journal = std::make_shared<t_JournalBoat>();
  // The logger is shared by the whole program and takes the journal as a shared pointer; the test
  // keeps its own copy to look at the lines afterwards.
  GetSingletonLogger()->AddAppender(journal);
  t_BoatGenOD b;
  b.f_P = 12;
  b.f_nomBateau = "Kept";
  b.f_mast_NbBdf = 2;
  b.f_RequiredDeliveryDate = EncodeDate(2025, 5, 6);
  // "2x" starts with a digit but counts as unreadable as a whole, so the spreader number goes from
  // 2 to 0 instead of staying at 2.
  LireXML(b, "<r><info name=\"I\" data=\"abc\"/><info name=\"MASTNBBDF\" data=\"2x\"/>"
             "<info name=\"J\" data=\"4.5\"/><other name=\"E\" data=\"3\"/>"
             "<info name=\"SailSpecValue_0_Colour\" data=\"red\"/>"
             "<info name=\"RequiredDeliveryDate\" data=\"31/02/2026\"/></r>");
  EXPECT_EQ(b.f_P, 12);
  EXPECT_EQ(b.f_nomBateau, "Kept");
  EXPECT_EQ(b.f_I, 0);
  EXPECT_EQ(b.f_mast_NbBdf, 0);
  EXPECT_EQ(b.f_J, 4.5f);
  EXPECT_EQ(b.f_E, 3);  // any element name
  EXPECT_EQ(b.f_SailSpecValues.Count(), 0);
  EXPECT_EQ(b.f_RequiredDeliveryDate, EncodeDate(2025, 5, 6));
  // The list holds exactly one line: the unreadable "abc" and "2x" were set to 0 without a
  // warning, and 31 February alone is reported.
  EXPECT_EQ(journal->lignes,
            (std::vector<std::string>{"Boat sheet: delivery date \"31/02/2026\" unreadable, kept as it was."}));
  // 07/08 read as 7 August settles the order of day and month, which 31/02 alone would not.
  LireXML(b, "<r><info name=\"RequiredDeliveryDate\" data=\"07/08/2024\"/></r>");
  EXPECT_EQ(b.f_RequiredDeliveryDate, EncodeDate(2024, 8, 7));
}

// Two kinds of damage must both surface as EReadError: an XML text that stops in the middle, and a
// stream that ends before the announced number of bytes.
TEST_F(BoatGen, DamagedBlockRaisesTheReadError) {
  t_BoatGenOD source;
  ToutRemplir(source);
  TMemoryStream flux;
  source.SaveToStream(flux);
  const std::vector<uint8_t> octets = flux.Bytes();
  // The text cut short, with its count mended, and the count itself cut.
  for (size_t garde : {size_t(8 + 200), octets.size() / 2, octets.size() - 20}) {
    // garde counts from the start of the block, so the first case keeps 200 characters of text
    // after the 8 bytes of the count.
    std::string texte(octets.begin() + 8, octets.begin() + std::ptrdiff_t(garde));
    TMemoryStream coupe;
    // The count is written to match the shortened text. Reading the bytes therefore succeeds, and
    // the error has to come from parsing the incomplete XML.
    WriteInt64ToStream(coupe, int64_t(texte.size()));
    coupe.WriteBuffer(texte.data(), int64_t(texte.size()));
    coupe.SetPosition(0);
    t_BoatGenOD b;
    EXPECT_THROW(b.LoadFromStream(coupe), EReadError) << garde;
  }
  TMemoryStream court;
  // Here the original count is kept: it announces the full text, but 92 bytes of it follow.
  court.WriteBuffer(octets.data(), 100);
  court.SetPosition(0);
  t_BoatGenOD b;
  EXPECT_THROW(b.LoadFromStream(court), EReadError);
}

// ---- Evaluated mast bend

TEST_F(BoatGen, EvaluatedBendOfEachClass) {
  // Each named class has a fixed bend and position. The names are matched with their case, so
  // "bent" and "measured" give 0 like an empty class.
  struct Cas {
    const char* classe;
    float cintre, position;
  } cas[] = {{"Straight", 0.002f, 0.55f}, {"Medium", 0.007f, 0.55f}, {"Bent", 0.014f, 0.55f},
             {"", 0, 0},                  {"measured", 0, 0},          {"bent", 0, 0}};
  for (const Cas& c : cas) {
    t_BoatGenOD b;
    b.f_P = 10;
    // With P at 10, this measured bend would give a value of its own if a named class looked at
    // it; the results must stay those of the table.
    b.f_mast_CintreMaxLoadedMast = 0.3f;
    b.f_mast_MastBend = c.classe;
    EXPECT_EQ(b.EvaluatedMastBend(), c.cintre) << c.classe;
    EXPECT_EQ(b.EvaluatedMastBendPos(), c.position) << c.classe;
  }
}

// For the class "Measured" the bend is the mean of the unloaded and loaded values divided by the
// mast height, which is P plus f_BASRoof plus f_MainMaxLuffToTopMast. Here that is 0.15 / (10 + 1
// + 1) = 0.0125. Without measured positions the position is 0.5.
TEST_F(BoatGen, EvaluatedBendOfAMeasuredMast) {
  t_BoatGenOD b;
  b.f_mast_MastBend = "Measured";
  b.f_P = 10;
  b.f_BASRoof = 1;
  b.f_MainMaxLuffToTopMast = 1;
  b.f_mast_CintreMaxUnloadedMast = 0.1f;
  b.f_mast_CintreMaxLoadedMast = 0.2f;
  EXPECT_NEAR(b.EvaluatedMastBend(), 0.0125f, 1e-7f);
  EXPECT_EQ(b.EvaluatedMastBendPos(), 0.5f);
  // The mean of 0.4 and 0.6 equals the default of 0.5, so this check alone cannot tell them apart;
  // the 0.3 tried further down gives 0.45 and does.
  b.f_mast_CintreMaxPosUnloadedMast = 0.4f;
  b.f_mast_CintreMaxPosLoadedMast = 0.6f;
  EXPECT_NEAR(b.EvaluatedMastBendPos(), 0.5f, 1e-7f);
  // A position as small as 0.05 counts as not given, and the result falls back to 0.5 instead of
  // the mean 0.325.
  b.f_mast_CintreMaxPosUnloadedMast = 0.05f;
  EXPECT_EQ(b.EvaluatedMastBendPos(), 0.5f);
  b.f_mast_CintreMaxPosUnloadedMast = 0.3f;
  EXPECT_NEAR(b.EvaluatedMastBendPos(), 0.45f, 1e-7f);

  // The linked mainsail's luff stands for P when it is given.
  t_GvKwoOD gv;
  // The height becomes 12 + 1 + 1 = 14. The sheet keeps a link to gv rather than its numbers, so
  // the change of luff further down takes effect without linking again.
  gv.f_B_MAXLUFF = 12;
  b.SetPriseCoteRefs(&gv, nullptr);
  EXPECT_EQ(b.PriseCoteGvRef(), &gv);
  EXPECT_NEAR(b.EvaluatedMastBend(), 0.15f / 14, 1e-7f);
  // A luff of half a millimetre counts as not given, and P is used again: 0.15 / 12.
  gv.f_B_MAXLUFF = 0.0005f;
  EXPECT_NEAR(b.EvaluatedMastBend(), 0.0125f, 1e-7f);

  // No mast height: 0.
  b.SetPriseCoteRefs(nullptr, nullptr);
  // P is tested by itself: the sum 0.1 + 1 + 1 = 2.1 would still be a usable divisor, yet the bend
  // is 0.
  b.f_P = 0.1f;
  EXPECT_EQ(b.EvaluatedMastBend(), 0);
  b.f_P = 10;
  // Now P is fine but the sum is 10 - 9.95 + 0 = 0.05, too small to divide by; without the limit
  // the bend would be 3.
  b.f_BASRoof = -9.95f;
  b.f_MainMaxLuffToTopMast = 0;
  EXPECT_EQ(b.EvaluatedMastBend(), 0);
}

// ---- Estimates

TEST_F(BoatGen, EstimateFromIJPE) {
  t_BoatGenOD b;
  // The ratio is read out of the rig text. I / (7/8) = 14 / 0.875 = 16 is taken as the top of the
  // luff, and 16 less P of 15 gives the f_BASRoof of 1.
  b.f_greement = "Sloop 7/8";
  b.f_I = 14;
  b.f_J = 4.5f;
  b.f_P = 15;
  b.f_E = 5;
  b.f_mast_NbBdf = 2;
  b.f_mast_MastBend = "Bent";
  b.f_mast_MastStep = "Deck";
  b.f_TackToBackStay = 3;
  b.f_HullForestayToBow = 0.5f;
  // Heights that must not survive: with two spreaders the second is recomputed as 14 / 3 x 2 =
  // 9.33 instead of 7, and the third, above the number of spreaders, is cleared.
  b.f_Spreader2height = 7;
  b.f_Spreader3height = 9;
  b.f_customerName = "kept";
  b.InitValuesFromIJPE();
  EXPECT_NEAR(b.f_BASRoof, 1, 1e-5f);
  // The chain plates and the mast section are fixed shares of P: 2.85, 0.3, 0.225 and, at two
  // thirds of the width, 0.15.
  EXPECT_NEAR(b.f_ChainPlatesDistance, 0.19f * 15, 1e-5f);
  EXPECT_NEAR(b.f_ChainPlatesPosVsBackMast, 0.02f * 15, 1e-5f);
  EXPECT_NEAR(b.f_MastWidth, 0.015f * 15, 1e-6f);
  EXPECT_NEAR(b.f_MastThickness, 0.015f * 15 * 2 / 3, 1e-6f);
  EXPECT_EQ(b.f_MastRakeDegre, 1);
  EXPECT_EQ(b.f_mast_TypeBdf, "Swept");
  EXPECT_EQ(b.f_bastaques, "0");
  EXPECT_EQ(b.f_guignol, "0");
  // The fields from here to f_HullForestayToBow are not estimated. They go back to their reset
  // values, so what was entered before the call is lost, while I, J, P, E, the number of spreaders
  // and the customer stay.
  EXPECT_EQ(b.f_mast_MastBend, "");
  EXPECT_EQ(b.f_mast_MastStep, "");
  EXPECT_EQ(b.f_TackToBackStay, 0);
  EXPECT_EQ(b.f_HullForestayToBow, -100);
  // Spreaders forced from I and the chain plates.
  EXPECT_NEAR(b.f_Spreader2height, 14.0f / 3 * 2, 1e-5f);
  // Half the estimated 2.85 between the chain plates, times the first of the two-spreader factors
  // and 0.95, is 1.367.
  EXPECT_NEAR(b.f_Spreader1Length, 0.19f * 15 / 2 * 1.01f * 0.95f, 1e-5f);
  EXPECT_EQ(b.f_Spreader3height, 0);
  EXPECT_EQ(b.f_I, 14);
  EXPECT_EQ(b.f_E, 5);
  EXPECT_EQ(b.f_customerName, "kept");

  // Without a ratio in the rig text, I below P gives no tack height; no spreaders, no
  // chain plates.
  struct Cas {
    // "Frac 0/0" and "Ratio 0.05" contain digits but no usable ratio, and must neither divide by
    // zero nor give a huge height. "3/4 rig" gives 14 / 0.75 - 15 = 3.67.
    const char* greement;
    float basRoof;
  } cas[] = {{"Masthead", 0}, {"", 0}, {"Frac 0/0", 0}, {"Ratio 0.05", 0}, {"3/4 rig", 14.0f / 0.75f - 15}};
  for (const Cas& c : cas) {
    t_BoatGenOD s;
    s.f_greement = c.greement;
    s.f_I = 14;
    s.f_P = 15;
    // A distance entered beforehand is cleared too, since the sheet has no spreaders.
    s.f_ChainPlatesDistance = 2;
    s.InitValuesFromIJPE();
    EXPECT_NEAR(s.f_BASRoof, c.basRoof, 1e-5f) << c.greement;
    EXPECT_EQ(s.f_ChainPlatesDistance, 0) << c.greement;
    EXPECT_EQ(s.f_ChainPlatesPosVsBackMast, 0) << c.greement;
  }
}

TEST_F(BoatGen, SpreaderEstimateKeepsGivenValues) {
  t_BoatGenOD b;
  b.f_mast_NbBdf = 2;
  b.f_I = 12;
  b.f_ChainPlatesDistance = 2;
  b.f_Spreader1height = 5;
  // Fields above the two levels in use are cleared even though given values are otherwise kept.
  for (float* f : {&b.f_Spreader3height, &b.f_Spreader4Length, &b.f_Spreader6height, &b.f_Spreader6Length}) *f = 3;
  b.EvaluateSpreaderHeightAndLength(false);
  EXPECT_EQ(b.f_Spreader1height, 5);
  EXPECT_NEAR(b.f_Spreader1Length, 0.9595f, 1e-5f);
  EXPECT_NEAR(b.f_Spreader2height, 8, 1e-5f);
  EXPECT_NEAR(b.f_Spreader2Length, 0.665f, 1e-5f);
  for (float v : {b.f_Spreader3height, b.f_Spreader4height, b.f_Spreader5height, b.f_Spreader6height,
                  b.f_Spreader3Length, b.f_Spreader4Length, b.f_Spreader5Length, b.f_Spreader6Length})
    EXPECT_EQ(v, 0);

  // With true the given 5 is replaced by the computed 4.
  b.EvaluateSpreaderHeightAndLength(true);
  EXPECT_NEAR(b.f_Spreader1height, 4, 1e-5f);

  // Outside 0 to 6 levels nothing changes.
  for (int32_t n : {7, -1}) {
    // A level number the factor table does not cover stops the method before it touches anything:
    // forcing does not replace the small height, and the sixth length is not cleared.
    t_BoatGenOD c;
    c.f_mast_NbBdf = n;
    c.f_I = 12;
    c.f_ChainPlatesDistance = 2;
    c.f_Spreader1height = 0.05f;
    c.f_Spreader6Length = 2;
    c.EvaluateSpreaderHeightAndLength(true);
    EXPECT_EQ(c.f_Spreader1height, 0.05f) << n;
    EXPECT_EQ(c.f_Spreader6Length, 2) << n;
  }
}

TEST_F(BoatGen, SpreaderLengthFactors) {
  // Row n - 1 holds the factors for n spreaders, lowest first. With the chain plates 2 apart half
  // the distance is 1, so a length is simply its factor times 0.95. For n = 3 and k = 2 the height
  // is 14 / 4 x 2 = 7 and the length 0.87 x 0.95 = 0.8265.
  const std::vector<std::vector<float>> facteurs = {{1},
                                                    {1.01f, 0.7f},
                                                    {1.01f, 0.87f, 0.58f},
                                                    {1.01f, 0.92f, 0.76f, 0.49f},
                                                    {1.01f, 0.94f, 0.82f, 0.64f, 0.38f},
                                                    {1.01f, 0.97f, 0.87f, 0.75f, 0.58f, 0.32f}};
  for (int32_t n = 0; n <= 6; ++n) {
    t_BoatGenOD b;
    b.f_mast_NbBdf = n;
    b.f_I = 14;
    b.f_ChainPlatesDistance = 2;
    b.EvaluateSpreaderHeightAndLength(true);
    const float h[] = {b.f_Spreader1height, b.f_Spreader2height, b.f_Spreader3height,
                       b.f_Spreader4height, b.f_Spreader5height, b.f_Spreader6height};
    const float l[] = {b.f_Spreader1Length, b.f_Spreader2Length, b.f_Spreader3Length,
                       b.f_Spreader4Length, b.f_Spreader5Length, b.f_Spreader6Length};
    for (int32_t k = 1; k <= 6; ++k) {
      const float hauteur = k <= n ? 14.0f / float(n + 1) * float(k) : 0;
      // The condition also guards the table: for n = 0 the row index would be out of range, but k
      // is at least 1 and the table is not read.
      const float longueur = k <= n ? facteurs[size_t(n - 1)][size_t(k - 1)] * 0.95f : 0;
      EXPECT_NEAR(h[k - 1], hauteur, 1e-5f) << n << " " << k;
      EXPECT_NEAR(l[k - 1], longueur, 1e-6f) << n << " " << k;
    }
  }
}

// ---- Comparison

TEST_F(BoatGen, ComparisonIgnoresCustomerOrderAndStep) {
  // First changes everything the comparison ignores at once, then one compared field at a time.
  // Each TransfererFrom undoes the change before it, so each failure to match has a single cause.
  t_BoatGenOD a;
  ToutRemplir(a);
  t_BoatGenOD b;
  b.TransfererFrom(a);
  b.f_customerName = "Someone else";
  b.f_OrderRef = "other";
  b.f_RequiredDeliveryDate += 3;
  b.f_mast_MastStep = "Keel";
  b.f_ISBOATMEASUREMENT = 1;
  b.f_BrevixModelFilename = "other.trj";
  b.f_identificateur = "other";
  EXPECT_TRUE(a.isIdentique(b));
  EXPECT_TRUE(b.isIdentique(a));

  b.f_nomBateau = "Other boat";
  EXPECT_FALSE(a.isIdentique(b));
  EXPECT_FALSE(b.isIdentique(a));

  b.TransfererFrom(a);
  // The next representable float above the value: reals are compared exactly, with no tolerance.
  b.f_RoofMaxWidth = std::nextafter(a.f_RoofMaxWidth, 1e9f);
  EXPECT_FALSE(a.isIdentique(b));
  b.TransfererFrom(a);
  b.f_ModeIJPE = -1;
  EXPECT_FALSE(a.isIdentique(b));
  b.TransfererFrom(a);
  b.f_COMMENT = "line one\r\nLine two";  // letter case counts
  EXPECT_FALSE(a.isIdentique(b));
  b.TransfererFrom(a);
  b.f_jauge += " ";
  EXPECT_FALSE(a.isIdentique(b));
}

// ---- Spreadsheet, information, comments

TEST_F(BoatGen, SpreadsheetRows) {
  // A row's name and its value share an index, so the order of the list is a contract: inserting a
  // name in the middle shifts the values of those after it. The "before" entry shows that the
  // names are appended to the list, 1 + 80 = 81.
  t_BoatGenOD b;
  TStringList noms;
  noms.Add("before");
  b.FillListeExcelVarsPriseCotes(noms);
  ASSERT_EQ(noms.Count(), 81);
  const std::vector<std::string> attendu = {
      "CustomerName", "CustomerAddress1", "CustomerAddress2", "CustomerAddress3", "CustomerCity",
      "CustomerZipCode", "CustomerState", "CustomerCountry", "CustomerEmail", "CustomerPhone", "AgentName",
      "OrderRef", "OrderState", "OrderComment", "RequiredDeliveryDate", "BoatName", "BoatType", "RigType",
      "MeasurementRules", "MastBendUnloadedMaxValue", "MastBendUnloadedMaxPosition", "MastBendLoadedMaxValue",
      "MastBendLoadedMaxPosition", "MastStiffness", "MastMounting", "MastBend", "SpreadersNumber",
      "SpreadersType", "ChainPlatesDistance", "ChainPlatesPosVsBackMast", "ChainPlatesDistanceD1",
      "ChainPlatesPosVsBackMastD1", "Runner", "JumperStay", "BoatMeasurement_I", "BoatMeasurement_J",
      "BoatMeasurement_P", "BoatMeasurement_E", "BoatMeasurement_I1", "BoatMeasurement_J1",
      "BoatMeasurement_I2", "BoatMeasurement_J2", "BoatMeasurement_BASROOF", "BoatMeasurement_MastRake",
      "BoatMeasurement_MastSection", "BoatMeasurement_MastThickness", "Spreader1_Height", "Spreader2_Height",
      "Spreader3_Height", "Spreader4_Height", "Spreader5_Height", "Spreader6_Height", "Spreader1_Length",
      "Spreader2_Length", "Spreader3_Length", "Spreader4_Length", "Spreader5_Length", "Spreader6_Length",
      "WaterlineToDeckAtMastPos", "WaterlineToDeckAtForestayPos", "WaterlineToDeckAtInnerstayPos",
      "WaterlineToDeckAtBowspritPos", "WaterlineToDeckAtStern", "RoofToDeckAtMastPos", "RoofFrontToMastFront",
      "RoofBackToMastBack", "RoofMaxWidth", "HullType", "HullLengthOverAll", "HullMaxBeam", "HullForestayToBow",
      "HullCataFrontBeamHeight", "HullCataSeagullStrikerHeight", "Comment", "ModeIJPE", "PMarkToTopMast",
      "TackToBackStay", "CraneLength", "BackStayContactMeasurementPtPosOnMast", "BoatNumber"};
  ASSERT_EQ(attendu.size(), 80u);
  const std::vector<std::string> lus(noms.Lines().begin() + 1, noms.Lines().end());
  EXPECT_EQ(lus, attendu);

  b.f_BoatNumber = "FRA 1234";
  b.f_customerName = "Ann";
  b.f_mast_NbBdf = 3;
  b.f_MastWidth = 0.1f;
  b.f_COMMENT = "c";
  // Row 79 is the last. One past it and -1 both give an empty text rather than an error.
  EXPECT_EQ(b.GetExcelVarsPriseCotesValue(79), t_ExcelVar(std::string("FRA 1234")));
  EXPECT_EQ(b.GetExcelVarsPriseCotesValue(80), t_ExcelVar(std::string()));
  EXPECT_EQ(b.GetExcelVarsPriseCotesValue(-1), t_ExcelVar(std::string()));
  EXPECT_EQ(b.GetExcelVarsPriseCotesValue(0), t_ExcelVar(std::string("Ann")));
  EXPECT_EQ(b.GetExcelVarsPriseCotesValue(14), t_ExcelVar(std::string("2026-03-14")));  // no date service
  EXPECT_EQ(b.GetExcelVarsPriseCotesValue(26), t_ExcelVar(int32_t(3)));
  // The float is widened, so the cell holds 0.10000000149 and not the double 0.1.
  EXPECT_EQ(b.GetExcelVarsPriseCotesValue(44), t_ExcelVar(double(0.1f)));
  EXPECT_EQ(b.GetExcelVarsPriseCotesValue(67), t_ExcelVar(int32_t(-1)));
  EXPECT_EQ(b.GetExcelVarsPriseCotesValue(73), t_ExcelVar(std::string("c")));
  EXPECT_EQ(b.GetExcelVarsPriseCotesValue(74), t_ExcelVar(int32_t(-1)));
  EXPECT_EQ(b.GetExcelVarsPriseCotesValue(78), t_ExcelVar(double(-1000000)));
  // After the four general variables.
  EXPECT_EQ(b.GetExcelVarsValue(4), t_ExcelVar(std::string("Ann")));
  EXPECT_EQ(b.GetExcelVarsPriseCotesNb(), 80);
}

TEST_F(BoatGen, InformationAndComments) {
  t_BoatGenOD b;
  TStringList l;
  l.Add("stale");
  // The list is emptied first: "stale" is gone, and an empty comment still gives its line.
  b.SaveInfoComplementaires(l);
  EXPECT_EQ(l.Lines(), (std::vector<std::string>{"Commentaire : "}));
  TStringList ajout;
  ajout.Add("Q1: a");
  ajout.Add("Q2: b");
  b.AjouteAuCommentaire(ajout);
  EXPECT_EQ(b.f_COMMENT, "Q1: a\r\nQ2: b");
  // A second addition puts a CR LF between the old text and the new, and none at the end.
  b.AjouteAuCommentaire(ajout);
  EXPECT_EQ(b.f_COMMENT, "Q1: a\r\nQ2: b\r\nQ1: a\r\nQ2: b");
  b.SaveInfoComplementaires(l);
  // One entry, the comment's line breaks inside it.
  EXPECT_EQ(l.Lines(), (std::vector<std::string>{"Commentaire : Q1: a\r\nQ2: b\r\nQ1: a\r\nQ2: b"}));
}

// ---- Copies and references

TEST_F(BoatGen, CopiesShareTheReferences) {
  t_BoatGenOD source;
  ToutRemplir(source);
  source.f_BrevixModelFilename = "library/boat.trj";
  source.f_identificateur = "Boat";
  t_GvKwoOD gv;
  t_GeKwoOD ge;
  t_BoatGenOD autreFeuille;
  // The links are plain addresses of sheets the boat does not own, and a copy points at the same
  // two sheets as its source.
  source.SetPriseCoteRefs(&gv, &ge);
  auto copie = source.GetCopie();
  auto* b = dynamic_cast<t_BoatGenOD*>(copie.get());
  ASSERT_NE(b, nullptr);
  ExpectMemesValeursStockees(*b, source);
  EXPECT_EQ(b->f_BrevixModelFilename, "library/boat.trj");
  EXPECT_EQ(b->f_identificateur, "Boat");
  EXPECT_EQ(b->PriseCoteGvRef(), &gv);
  EXPECT_EQ(b->PriseCoteGeRef(), &ge);

  // A sheet of another kind passed as either reference: both links are typed.
  b->SetPriseCoteRefs(&autreFeuille, &gv);
  EXPECT_EQ(b->PriseCoteGvRef(), nullptr);
  EXPECT_EQ(b->PriseCoteGeRef(), nullptr);

  // From another kind, the base fields only.
  t_BoatGenOD cible;
  cible.f_P = 7;
  t_GvKwoOD autre;
  autre.f_identificateur = "Main";
  cible.TransfererFrom(autre);
  EXPECT_EQ(cible.f_identificateur, "Main");
  EXPECT_EQ(cible.f_P, 7);
  EXPECT_EQ(cible.typeVoile(), "Boat");
}

TEST_F(BoatGen, OlderFilesHookTakesTheMastheadValues) {
  t_BoatGenOD b;
  t_cotesGvDuBateau c;
  // Three different values, so that two fields taken for each other would show.
  c.MaxLuffToTopMast = 1;
  c.TackToBackStay = 2;
  c.CraneLength = 3;
  b.SetCotesGvDuBateau(c);
  EXPECT_EQ(b.f_MainMaxLuffToTopMast, 1);
  EXPECT_EQ(b.f_TackToBackStay, 2);
  EXPECT_EQ(b.f_CraneLength, 3);
}

// ---- The boat library's list

std::unique_ptr<t_BoatGenOD> Bateau(const char* p_type, const char* p_nom) {
  auto b = std::make_unique<t_BoatGenOD>();
  b->f_type = p_type;
  b->f_nomBateau = p_nom;
  return b;
}

// The names in list order, which is how the tests see the effect of sorting and removing.
std::vector<std::string> Noms(const t_ListePriseCoteBoatGenOD& l) {
  std::vector<std::string> noms;
  for (int32_t i = 0; i < l.Count(); ++i) noms.push_back(l.get_PriseCoteBoatGenOD(i)->f_nomBateau);
  return noms;
}

// Types are compared without letter case, so "a" and "A" form one group and the name decides
// inside it: "Four" before "two". A plain byte order would have put both capitals first.
TEST_F(BoatGen, LibraryListSortsByTypeThenName) {
  t_ListePriseCoteBoatGenOD l;
  EXPECT_EQ(l.Ajouter(Bateau("b", "one")), 0);
  l.Ajouter(Bateau("A", "two"));
  l.Ajouter(Bateau("\xC3\xA9t\xC3\xA9", "three"));  // "été" after "b"
  l.Ajouter(Bateau("a", "Four"));
  l.Ajouter(Bateau("B", "five"));
  l.Trier(0);
  EXPECT_EQ(Noms(l), (std::vector<std::string>{"Four", "two", "five", "one", "three"}));

  EXPECT_EQ(l.get_PriseCoteBoatGenOD(5), nullptr);
  EXPECT_EQ(l.get_PriseCoteBoatGenOD(-1), nullptr);
  // An index outside the list removes nothing.
  l.Supprimer(7);
  l.Supprimer(0);
  EXPECT_EQ(Noms(l), (std::vector<std::string>{"two", "five", "one", "three"}));

  t_BoatGenOD* premier = l.get_PriseCoteBoatGenOD(0);
  // Hands the sheets themselves to the caller and leaves the list empty, as the unchanged address
  // of the first one shows. They are then given back so that vider, which keeps none, can be
  // tested.
  std::vector<std::unique_ptr<t_BoatGenOD>> repris = l.viderSansDetruire();
  EXPECT_EQ(l.Count(), 0);
  ASSERT_EQ(repris.size(), 4u);
  EXPECT_EQ(repris[0].get(), premier);
  for (auto& b : repris) l.Ajouter(std::move(b));
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

// ---- In a project file

using Bytes = std::vector<uint8_t>;

// The stamp is the one argument that varies; the rest are constant, which is what allows two
// writes to be compared byte for byte.
Bytes EcrireProjet(t_TrimoraViewerProject& p, const char* p_version) {
  TMemoryStream flux;
  p.SaveToStream(flux, p_version, true, "28082025", "", rtSingle);
  return flux.Bytes();
}

void LireProjet(t_TrimoraViewerProject& p, const Bytes& p_octets) {
  TMemoryStream flux;
  flux.WriteBuffer(p_octets.data(), int64_t(p_octets.size()));
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  ASSERT_EQ(p.LoadFromStream(flux, "01012000", false, false, "project.trja", version, reel), 0);
}

TEST_F(BoatGen, ProjectCopiesMastheadValuesOfOlderFilesOnly) {
  // The copying ends between the stamps 07112013 and 08112013. Before that, reading a project
  // overwrites the boat's masthead values with those of the mainsail sheet; from then on the
  // boat's own values stand.
  struct Cas {
    const char* version;
    bool copie;
  } cas[] = {{"07112013", true}, {"01082012", true}, {"08112013", false}, {"25112025", false}};
  for (const Cas& c : cas) {
    t_TrimoraViewerProject source;
    auto bateau = std::make_unique<t_BoatGenOD>();
    bateau->f_nomBateau = "Aurora";
    bateau->f_P = 14;
    // The boat's own crane length differs from the mainsail's 0.3, so the result tells whether it
    // was overwritten or kept.
    bateau->f_CraneLength = 0.05f;
    source.AjouterPriseCotes(std::move(bateau), -1);
    auto gv = std::make_unique<t_GvKwoOD>();
    gv->f_B_MAXLUFF = 13.5f;
    gv->f_B_MAXLUFFTOTOPMAST = 0.4f;
    gv->f_B_TACKBACKSTAY = 2.2f;
    gv->f_B_CRANE = 0.3f;
    source.AjouterPriseCotes(std::move(gv), 0);

    const Bytes octets = EcrireProjet(source, c.version);
    t_TrimoraViewerProject p;
    LireProjet(p, octets);
    ASSERT_EQ(p.f_listePriseCotes->Count(), 2) << c.version;
    auto* b = dynamic_cast<t_BoatGenOD*>(p.GetPriseCotesBateau());
    auto* g = dynamic_cast<t_GvKwoOD*>(p.GetPriseCotesGv());
    ASSERT_NE(b, nullptr) << c.version;
    ASSERT_NE(g, nullptr) << c.version;
    EXPECT_EQ(b->f_nomBateau, "Aurora");
    EXPECT_EQ(b->f_P, 14);
    // The link to the mainsail is set for each stamp, whether or not values are copied.
    EXPECT_EQ(b->PriseCoteGvRef(), g) << c.version;
    EXPECT_EQ(b->PriseCoteGeRef(), nullptr);
    EXPECT_EQ(b->f_MainMaxLuffToTopMast, c.copie ? 0.4f : 0) << c.version;
    EXPECT_EQ(b->f_TackToBackStay, c.copie ? 2.2f : 0) << c.version;
    EXPECT_EQ(b->f_CraneLength, c.copie ? 0.3f : 0.05f) << c.version;
    // Written again at the same stamp, a file whose values were not copied is the same.
    if (!c.copie) {
      EXPECT_EQ(EcrireProjet(p, c.version), octets) << c.version;
    }
  }
}

}  // namespace boat_gen_test
