// Genoa geometries kinds 3 and 4: their DES blocks and description readers, their binary
// records at each real width, and their registration with the element factory.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/stream_primitives.h"
#include "placement_fixtures.h"
#include "placement_kind_cases.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/tri_genois3.h"
#include "sail_placement/tri_genois4.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/scripted_dialogs.h"

namespace tri_genois_io_test {

using namespace placementtest;
using namespace placementcases;

namespace {


// Builds one filled parameter block for each of two genoa kinds and sends it through three routes:
// DES text written by an element and read back by a block, binary streams at several real widths,
// and creation through the element factory. Many checks use literal strings, byte positions and
// numbers, so the values set here and those expectations have to change together. The text holds
// degrees and percentages where the blocks hold radians and ratios, which is why some fields are
// compared within a tolerance. Each builder call returns a new block that the caller owns and may
// alter or move into an element.
std::unique_ptr<t_ptri_genois3> bloc3() {
  auto p = std::make_unique<t_ptri_genois3>();
  p->nom = "G3";
  p->teinte = {10, 20, 30};
  p->alpha = 200;
  p->posi = {1.5f, 2, -0.25f};
  p->angles = {0.1f, 0.2f, 0.3f};
  p->f_longueur_corne = 0.5f;
  p->f_angle_corne = 20 * kDeg;
  p->f_twist_corne = -5 * kDeg;
  p->f_Amure_RailAvant = 3.25f;
  p->f_Amure_RailArriere = 4.5f;
  p->f_EmerillonDrisse_RailAvant = 7.125f;
  p->f_EmerillonDrisse_RailArriere = 7.5f;
  p->f_longueur_etais = 7.375f;
  p->f_marge_Amure = 0.125f;
  p->f_marge_Drisse = 0.0625f;
  p->f_CapelageToEmerillon = 0.75f;
  p->f_hauteur_ecoute = 0.3125f;
  p->f_Lp = 3.5f;
  p->f_Amure_BasHaubans = 2.25f;
  // A ratio in the block but a percentage in the text: 0.375 is written as 37.5 and must come back
  // as 0.375.
  p->f_AngleTire = 0.375f;
  p->f_incidence = 2 * kDeg;
  // The accent shows three treatments: a single byte on disk, unchanged case in the written
  // description, and upper case once the description reader has taken it in.
  p->f_RefSupport = "Mât";
  // A new block starts with 1 here, so a reader that left this field untouched would fail the
  // read-back tests.
  p->f_angleTireMode = 0;
  // Value 1 means the gaff values are already in their converted form, so an element built from
  // this block writes them out unchanged. With 0 the first computation would convert them.
  p->f_ModeCalculCorne = 1;
  return p;
}

// Kind 4 counterpart of bloc3, again a new block on each call. Two modes are moved off the values
// a new block starts with: the sheeting mode goes from 1 to 0 and the track reference from 0 to 1.
// The gaff mode stays at 1, so that no conversion touches the gaff values the tests compare.
std::unique_ptr<t_ptri_genois4> bloc4() {
  auto p = std::make_unique<t_ptri_genois4>();
  p->nom = "G4";
  p->posi = {0.5f, 0, 0};
  p->f_longueur_corne = 0.25f;
  p->f_angle_corne = 10 * kDeg;
  p->f_twist_corne = 3 * kDeg;
  p->f_I = 12.5f;
  p->f_J = 4.25f;
  p->f_SheerlineHeightDiff = 0.125f;
  p->f_LuffMax = 12.75f;
  // Written as a percentage like the sheeting ratio below, so the text shows 1.5. Neither 0.015
  // nor 0.45 has an exact float, hence the tolerance when they are read back.
  p->f_MargeLuff = 0.015f;
  p->f_Sangle = 0.05f;
  p->f_Estrope = 0.0625f;
  p->f_TackSet = 0.375f;
  p->f_R1 = 5.5f;
  p->f_R2 = 7.25f;
  p->f_D1 = 11.5f;
  p->f_D2 = 11.75f;
  p->f_HeightClewPt = 0.5f;
  p->f_LP = 5.75f;
  p->f_AngleTire = 0.45f;
  p->f_Quete = 1.5f * kDeg;
  p->f_LuffTapeOffset = 0.03125f;
  p->f_incidence = -2 * kDeg;
  p->f_RefSupport = "mat";
  p->f_angleTireMode = 0;
  p->f_refMesureTrackIsDeck = 1;
  p->f_trackExt = 0.25f;
  p->f_ModeCalculCorne = 1;
  return p;
}

// Shared by the text tests of both kinds. The test framework creates a new fixture object for each
// test, so no dialog state passes from one test to the next.
class TriGenoisDES : public ::testing::Test {
protected:
  // Constructed before the test body runs and destroyed after it, so it is in place for the whole
  // of the test.
  testsupport::ScriptedDialogs dialogues_;
};

// ---- Kind 3

TEST_F(TriGenoisDES, Kind3BlockWritesTheCommonLinesThenNineteenValues) {
  t_tri_genois3 geo(bloc3());
  // The element took ownership of the block, so its values are now reached through this reference,
  // which stays usable only while geo lives.
  const t_ptri_genois3& p = geo.pTriGenois3();
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  // Positions are fixed: eleven lengths, three angles in degrees, the support, then gaff mode,
  // sheeting percentage, sheeting mode and hounds offset. The order differs from the binary
  // record, where the sheeting mode comes before the gaff mode.
  const std::string description =
      "description=(3.25,4.5,7.125,7.5,7.375,0.3125,3.5,0.125,0.0625,2.25,0.5," +
      Deg(p.f_angle_corne) + "," + Deg(p.f_twist_corne) + "," + Deg(p.f_incidence) +
      ",Mât,1,37.5,0,0.75)";
  const std::vector<std::string> attendu = {
      "[GEOGENOA",
      "nom=G3",
      "visible=1",
      "couleur=(10,20,30,200)",
      "position=(" + R(1.5) + "," + R(2) + "," + R(-0.25) + ")",
      AnglesToTexteDES(p.angles),
      description,
      "]"};
  // Comparing the whole list also fixes the order of the lines and rules out an extra or missing
  // one, which separate searches would let through.
  EXPECT_EQ(liste.Lines(), attendu);
}

TEST_F(TriGenoisDES, Kind3DescriptionReadsBack) {
  const auto source = bloc3();
  // The line comes straight from the block, without an element, so nothing is computed between
  // writing and reading.
  std::string ligne = source->GetLigneDescription();
  t_ptri_genois3 p;
  p.DES_InitFromLigneDescription(ligne);
  // These values, 0.375 included, are exact binary fractions that short decimals write in full, so
  // the round trip must give equal floats.
  for (auto champ :
       {&t_ptri_genois3::f_longueur_corne, &t_ptri_genois3::f_Amure_RailAvant,
        &t_ptri_genois3::f_Amure_RailArriere, &t_ptri_genois3::f_EmerillonDrisse_RailAvant,
        &t_ptri_genois3::f_EmerillonDrisse_RailArriere, &t_ptri_genois3::f_longueur_etais,
        &t_ptri_genois3::f_marge_Amure, &t_ptri_genois3::f_marge_Drisse,
        &t_ptri_genois3::f_CapelageToEmerillon, &t_ptri_genois3::f_hauteur_ecoute,
        &t_ptri_genois3::f_Lp, &t_ptri_genois3::f_Amure_BasHaubans, &t_ptri_genois3::f_AngleTire})
    EXPECT_EQ(p.*champ, (*source).*champ);
  // Radians become decimal degrees and then radians again, and the last bits may change on the
  // way.
  for (auto champ : {&t_ptri_genois3::f_angle_corne, &t_ptri_genois3::f_twist_corne,
                     &t_ptri_genois3::f_incidence})
    EXPECT_NEAR(p.*champ, (*source).*champ, 1e-7);
  // The source says "Mât"; the reader raises the accented letter too, not just the ASCII ones.
  EXPECT_EQ(p.f_RefSupport, "MÂT");
  EXPECT_EQ(p.f_angleTireMode, 0);
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
}

TEST_F(TriGenoisDES, Kind3ShortAndGarbledDescriptions) {
  // This local type hides the Cas template that the using directive brings in from placementcases,
  // which is why the suites further down write that one with its namespace.
  struct Cas {
    const char* ligne;
    float railAvant, angleTire, capelage;
    int32_t modeCorne, modeTire;
    const char* support;
  };
  // Values 15 to 19 are support, gaff mode, sheeting percentage, sheeting mode and hounds offset;
  // the rows cut the text short or spoil it around them. A missing, empty or unreadable percentage
  // gives 0.4, while 25 gives 0.25. Missing modes give 0, and values past the nineteenth are
  // ignored, as the trailing 9,9 shows.
  const Cas cas[] = {
      // Fourteen values: an older text.
      {"description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,0,0,0)", 3.3f, 0.4f, 0, 0, 0,
       ""},
      {"description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,0,0,0,mat,1)", 3.3f, 0.4f, 0,
       1, 0, "MAT"},
      {"description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,0,0,0,,1,x,1,0.5)", 3.3f,
       0.4f, 0.5f, 1, 1, ""},
      {"description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,0,0,0,,1,,1,0.5)", 3.3f, 0.4f,
       0.5f, 1, 1, ""},
      {"description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.02,0,0,0,,1,25,1,0.5,9,9)", 3.3f,
       0.25f, 0.5f, 1, 1, ""},
      {"description=(abc,def;;x,)))", 0, 0.4f, 0, 0, 0, ""},
      {"garbage", 0, 0.4f, 0, 0, 0, ""},
      {"", 0, 0.4f, 0, 0, 0, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    t_ptri_genois3 p;
    std::string ligne = c.ligne;
    EXPECT_NO_THROW(p.DES_InitFromLigneDescription(ligne));
    EXPECT_EQ(p.f_Amure_RailAvant, c.railAvant);
    EXPECT_EQ(p.f_AngleTire, c.angleTire);
    EXPECT_EQ(p.f_CapelageToEmerillon, c.capelage);
    // Without a value the mode becomes 0, although a new block starts with 1. The reader therefore
    // has to reset it, because 0 is what marks a gaff still to be converted.
    EXPECT_EQ(p.f_ModeCalculCorne, c.modeCorne);
    EXPECT_EQ(p.f_angleTireMode, c.modeTire);
    EXPECT_EQ(p.f_RefSupport, c.support);
    // Holds for the complete rows as well, since their fourteenth value is 0.
    EXPECT_EQ(p.f_incidence, 0);
  }
}

TEST_F(TriGenoisDES, Kind3FourteenValuesGiveAValidGenoaConvertedOnce) {
  auto p = std::make_unique<t_ptri_genois3>();
  std::string ligne = "description=(3.3,4.25,7.2,7.42,7.4,0.25,3.43,0.1,0.1,2.1,0.5,20,10,0)";
  // Gaff length 0.5, angle 20 and twist 10, with no mode after them, so the block leaves the
  // reader in mode 0.
  p->DES_InitFromLigneDescription(ligne);
  // p is null after the move, so the checks below go through geo.
  t_tri_genois3 geo(std::move(p));
  EXPECT_TRUE(geo.TrianguValide());
  // The mode has gone from 0 to 1 by the time validity has been asked for. That change records the
  // conversion, so a later computation does not apply it a second time.
  EXPECT_EQ(geo.pTriGenois3().f_ModeCalculCorne, 1);
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  // The closing bracket is the last line, which puts the description at Count() - 2.
  const std::string& description = liste[liste.Count() - 2];
  // Mode 1, 40 %, mode 0 and no hounds offset close the line.
  EXPECT_EQ(description.substr(description.size() - 10), ",1,40,0,0)");
}

// ---- Kind 4

TEST_F(TriGenoisDES, Kind4BlockWritesTwentySixValues) {
  t_tri_genois4 geo(bloc4());
  const t_ptri_genois4& p = geo.pTriGenois4();
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  // Stops the test on a short list, because the lines below index from both ends and would
  // otherwise reach outside it.
  ASSERT_GE(liste.Count(), 3);
  EXPECT_EQ(liste[0], "[GEOGENOA4");
  EXPECT_EQ(liste[1], "nom=G4");
  EXPECT_EQ(liste[liste.Count() - 1], "]");
  // The sheerline difference, track reference, track extension, both modes and the luff tape
  // offset follow the support name, so they sit at positions 21 to 26 of the text.
  const std::string description = "description=(12.5,4.25,12.75," + R(p.f_MargeLuff * 100) + "," +
                                  R(p.f_Sangle) + ",0.0625,0.375,5.5,7.25,11.5,11.75,0.5,5.75," +
                                  R(p.f_AngleTire * 100) + "," + Deg(p.f_Quete) + ",0.25," +
                                  Deg(p.f_angle_corne) + "," + Deg(p.f_twist_corne) + "," +
                                  Deg(p.f_incidence) + ",mat,0.125,1,0.25,0,1,0.03125)";
  EXPECT_EQ(liste[liste.Count() - 2], description);
  // The expected line above is built with R as well, so both sides could share one wrong format.
  // These two literals pin the text itself: 0.015 gives 1.5 and 0.45 gives 45, with no float
  // noise.
  EXPECT_EQ(R(p.f_MargeLuff * 100), "1.5");
  EXPECT_EQ(R(p.f_AngleTire * 100), "45");
}

TEST_F(TriGenoisDES, Kind4DescriptionReadsBack) {
  const auto source = bloc4();
  std::string ligne = source->GetLigneDescription();
  t_ptri_genois4 p;
  p.DES_InitFromLigneDescription(ligne);
  for (auto champ :
       {&t_ptri_genois4::f_longueur_corne, &t_ptri_genois4::f_I, &t_ptri_genois4::f_J,
        &t_ptri_genois4::f_SheerlineHeightDiff, &t_ptri_genois4::f_LuffMax,
        &t_ptri_genois4::f_Sangle, &t_ptri_genois4::f_Estrope, &t_ptri_genois4::f_TackSet,
        &t_ptri_genois4::f_R1, &t_ptri_genois4::f_R2, &t_ptri_genois4::f_D1, &t_ptri_genois4::f_D2,
        &t_ptri_genois4::f_HeightClewPt, &t_ptri_genois4::f_LP, &t_ptri_genois4::f_LuffTapeOffset,
        &t_ptri_genois4::f_trackExt})
    EXPECT_EQ(p.*champ, (*source).*champ);
  // The two percentages are scaled by 100 and back, and the four angles pass through degrees, so
  // equality to the last bit is not required.
  for (auto champ : {&t_ptri_genois4::f_MargeLuff, &t_ptri_genois4::f_AngleTire,
                     &t_ptri_genois4::f_Quete, &t_ptri_genois4::f_angle_corne,
                     &t_ptri_genois4::f_twist_corne, &t_ptri_genois4::f_incidence})
    EXPECT_NEAR(p.*champ, (*source).*champ, 1e-7);
  EXPECT_EQ(p.f_RefSupport, "MAT");
  EXPECT_EQ(p.f_angleTireMode, 0);
  EXPECT_EQ(p.f_refMesureTrackIsDeck, 1);
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
}

TEST_F(TriGenoisDES, Kind4GarbageReadsZerosAndModesZero) {
  for (const char* texte : {"garbage", "description=(abc,,;x))", "description=(12)", ""}) {
    SCOPED_TRACE(texte);
    t_ptri_genois4 p;
    std::string ligne = texte;
    EXPECT_NO_THROW(p.DES_InitFromLigneDescription(ligne));
    // The text is turned into a std::string because comparing two char pointers would compare
    // addresses. With "description=(12)" the first value is read and the rest count as missing.
    EXPECT_EQ(p.f_I, std::string(texte) == "description=(12)" ? 12 : 0);
    EXPECT_EQ(p.f_MargeLuff, 0);
    // Unlike kind 3, which falls back to 0.4, this kind reads a missing sheeting percentage as 0.
    EXPECT_EQ(p.f_AngleTire, 0);
    EXPECT_EQ(p.f_LuffTapeOffset, 0);
    // Both this mode and the gaff mode start at 1 in a new block, so the zeros come from the
    // reader.
    EXPECT_EQ(p.f_angleTireMode, 0);
    EXPECT_EQ(p.f_refMesureTrackIsDeck, 0);
    EXPECT_EQ(p.f_ModeCalculCorne, 0);
    EXPECT_TRUE(p.f_RefSupport.empty());
  }
}

TEST_F(TriGenoisDES, DefaultsOfBothBlocks) {
  t_ptri_genois3 p3;
  EXPECT_EQ(p3.nom, "NewGenoaGeometry");
  EXPECT_EQ(p3.f_Lp, 3.43f);
  EXPECT_EQ(p3.f_angleTireMode, 1);
  EXPECT_EQ(p3.f_ModeCalculCorne, 1);
  t_ptri_genois4 p4;
  EXPECT_EQ(p4.nom, "NewGenoaGeometry");
  EXPECT_EQ(p4.f_LP, 5.6f);
  EXPECT_EQ(p4.f_refMesureTrackIsDeck, 0);
  EXPECT_EQ(p4.f_angleTireMode, 1);
  EXPECT_EQ(p4.f_ModeCalculCorne, 1);
  t_tri_genois3 g3;
  t_tri_genois4 g4;
  // The same word opens the DES block after its bracket, so changing it changes the text format.
  EXPECT_EQ(g3.f_genre, "GEOGENOA");
  EXPECT_EQ(g4.f_genre, "GEOGENOA4");
  EXPECT_EQ(g3.GetGenreElt(), TRIGE3);
  EXPECT_EQ(g4.GetGenreElt(), TRIGE4);
  // Both kinds show the same label and the same default name; f_genre and GetGenreElt are what
  // tell them apart.
  EXPECT_EQ(g3.NomTypeTriangulation(), "Genoa geometry");
  EXPECT_EQ(g4.NomTypeTriangulation(), "Genoa geometry");
}

// ---- Binary records

// "Mât" takes three bytes on disk after its 64-bit length; the last eight bytes are the two
// modes, sheeting first.
INSTANTIATE_TEST_SUITE_P(Genois3, BlockStream,
                         placementcases::Flux<t_ptri_genois3>(
                             "GEOGENOA",
                             [] {
                               auto source = bloc3();
                               // Set away from the starting value 1, so that finding 0 after
                               // reading proves the mode came from the stream and that reading a
                               // block converts nothing.
                               source->f_ModeCalculCorne = 0;
                               return std::shared_ptr<const t_ptri_genois3>(std::move(source));
                             }(),
                             {kVersion}, [](int64_t w) { return 16 * w + (8 + 3) + 4 + 4; },
                             [](TStream& s, int64_t, t_ReelTypeEnum) {
                               // Counting back from the end makes the position independent of the
                               // real width. The kind's own part is 16 reals, 11 bytes of text and
                               // two 4-byte modes: 147 bytes when a real takes 8.
                               s.SetPosition(s.Size() - 8);
                               EXPECT_EQ(ReadIntegerFromStream(s), 0);
                               EXPECT_EQ(ReadIntegerFromStream(s), 0);
                             },
                             [](const t_ptri_genois3& lu, const t_ptri_genois3& a) {
                               // Angles are compared exactly here, since the stream carries
                               // radians and a float survives at each width tested.
                               for (auto champ :
                                    {&t_ptri_genois3::f_longueur_corne, &t_ptri_genois3::f_angle_corne,
                                     &t_ptri_genois3::f_twist_corne, &t_ptri_genois3::f_Amure_RailAvant,
                                     &t_ptri_genois3::f_Amure_RailArriere, &t_ptri_genois3::f_EmerillonDrisse_RailAvant,
                                     &t_ptri_genois3::f_EmerillonDrisse_RailArriere, &t_ptri_genois3::f_longueur_etais,
                                     &t_ptri_genois3::f_marge_Amure, &t_ptri_genois3::f_marge_Drisse,
                                     &t_ptri_genois3::f_CapelageToEmerillon, &t_ptri_genois3::f_hauteur_ecoute,
                                     &t_ptri_genois3::f_Lp, &t_ptri_genois3::f_Amure_BasHaubans,
                                     &t_ptri_genois3::f_AngleTire, &t_ptri_genois3::f_incidence})
                                 EXPECT_EQ(lu.*champ, a.*champ);
                               // The binary reader keeps the case, unlike the description reader.
                               EXPECT_EQ(lu.f_RefSupport, "Mât");
                               EXPECT_EQ(lu.f_angleTireMode, 0);
                               EXPECT_EQ(lu.f_ModeCalculCorne, 0);
                               EXPECT_EQ(lu.nom, "G3");
                               EXPECT_EQ(lu.posi, a.posi);
                             }),
                         placementcases::NomFlux);

// After the text: the two modes, the extension as a real, the gaff mode.
INSTANTIATE_TEST_SUITE_P(Genois4, BlockStream,
                         placementcases::Flux<t_ptri_genois4>(
                             "GEOGENOA4", std::shared_ptr<const t_ptri_genois4>(bloc4()), {kVersion},
                             [](int64_t w) { return 21 * w + (8 + 3) + 4 + 4 + w + 4; },
                             [](TStream& s, int64_t, t_ReelTypeEnum rt) {
                               // The tail holds one real, so its length follows the width: 20
                               // bytes for an 8-byte real, 16 for a 4-byte one.
                               s.SetPosition(s.Size() - (4 + 4 + int64_t(ReelSize(rt)) + 4));
                               EXPECT_EQ(ReadIntegerFromStream(s), 0);
                               EXPECT_EQ(ReadIntegerFromStream(s), 1);
                               EXPECT_EQ(ReadReelFromStream(s, rt), 0.25f);
                               EXPECT_EQ(ReadIntegerFromStream(s), 1);
                             },
                             [](const t_ptri_genois4& lu, const t_ptri_genois4& a) {
                               // Twenty-two reals: the 21 stored before the text, plus the track
                               // extension stored between the modes.
                               for (auto champ : {&t_ptri_genois4::f_longueur_corne,
                                                  &t_ptri_genois4::f_angle_corne,
                                                  &t_ptri_genois4::f_twist_corne,
                                                  &t_ptri_genois4::f_I,
                                                  &t_ptri_genois4::f_J,
                                                  &t_ptri_genois4::f_SheerlineHeightDiff,
                                                  &t_ptri_genois4::f_LuffMax,
                                                  &t_ptri_genois4::f_MargeLuff,
                                                  &t_ptri_genois4::f_Sangle,
                                                  &t_ptri_genois4::f_Estrope,
                                                  &t_ptri_genois4::f_TackSet,
                                                  &t_ptri_genois4::f_R1,
                                                  &t_ptri_genois4::f_R2,
                                                  &t_ptri_genois4::f_D1,
                                                  &t_ptri_genois4::f_D2,
                                                  &t_ptri_genois4::f_HeightClewPt,
                                                  &t_ptri_genois4::f_LP,
                                                  &t_ptri_genois4::f_AngleTire,
                                                  &t_ptri_genois4::f_Quete,
                                                  &t_ptri_genois4::f_LuffTapeOffset,
                                                  &t_ptri_genois4::f_incidence,
                                                  &t_ptri_genois4::f_trackExt})
                                 EXPECT_EQ(lu.*champ, a.*champ);
                               EXPECT_EQ(lu.f_RefSupport, "mat");
                               EXPECT_EQ(lu.f_angleTireMode, 0);
                               EXPECT_EQ(lu.f_refMesureTrackIsDeck, 1);
                               EXPECT_EQ(lu.f_ModeCalculCorne, 1);
                             }),
                         placementcases::NomFlux);

INSTANTIATE_TEST_SUITE_P(Genois3, ElementRecord,
                         placementcases::AuxLargeurs(placementcases::Cas<t_tri_genois3>(
                             "GEOGENOA", "G3", [] { return std::make_unique<t_tri_genois3>(bloc3()); },
                             [](t_tri_genois3& lu, t_tri_genois3& source) {
                               // The incidence of the block comes through a complete record as the
                               // element's angle.
                               EXPECT_EQ(lu.angleBo(), 2 * kDeg);
                               // Checks the resulting geometry and not just the stored parameters,
                               // within 1e-6 because coordinates are computed.
                               EXPECT_TRUE(TrianglesProches(lu.Triangle(), source.Triangle(), 1e-6f));
                             })),
                         placementcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(Genois4, ElementRecord,
                         placementcases::AuxLargeurs(placementcases::Cas<t_tri_genois4>(
                             "GEOGENOA4", "G4", [] { return std::make_unique<t_tri_genois4>(bloc4()); },
                             [](t_tri_genois4& lu, t_tri_genois4& source) {
                               EXPECT_TRUE(TrianglesProches(lu.Triangle(), source.Triangle(), 1e-6f));
                               EXPECT_TRUE(lu.TrianguValide());
                             })),
                         placementcases::NomRecord);

// A block of the other kind builds nothing.
INSTANTIATE_TEST_SUITE_P(
    Genois, KindRegistration,
    ::testing::Values(placementcases::Enregistrement<t_ptri_genois3, t_tri_genois3, t_ptri_genois4>("Genois3", TRIGE3),
                      placementcases::Enregistrement<t_ptri_genois4, t_tri_genois4>("Genois4", TRIGE4)),
    placementcases::NomEnregistrement);

}  // namespace

}  // namespace tri_genois_io_test

// The builders sit in an unnamed namespace and cannot be named from another source file, so these
// functions pass them on. They stand outside tri_genois_io_test because a qualified definition
// must be placed in a namespace that encloses placementtest.
std::unique_ptr<t_ptri_genois3> placementtest::BlocCompletGenois3() { return tri_genois_io_test::bloc3(); }
std::unique_ptr<t_ptri_genois4> placementtest::BlocCompletGenois4() { return tri_genois_io_test::bloc4(); }
