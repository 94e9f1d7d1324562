// The measured mainsail geometry's DES block, its 75-value description reader, its
// binary record and its registration.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "placement_fixtures.h"
#include "placement_kind_cases.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/tri_gv3.h"
#include "sail_placement/tri_gv4.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/scripted_dialogs.h"

namespace tri_gv4_io_test {

using namespace placementtest;
using namespace placementcases;

namespace {


// Every field away from its default; reals exact in binary.
std::unique_ptr<t_ptri_gV4> blocComplet() {
  // Sums of powers of two such as 11.5 or 0.1875 pass through text and through each stream width
  // unchanged, so most comparisons can be exact. The four angles made with kDeg are not exact and
  // are handled separately in ExpectMemesChamps.
  auto p = std::make_unique<t_ptri_gV4>();
  p->nom = "GV4";
  p->teinte = {10, 20, 30};
  p->alpha = 200;
  p->posi = {1.5f, 2, -0.25f};
  p->angles = {0.1f, 0.2f, 0.3f};
  p->f_P = 11.5f;
  p->f_E = 4.25f;
  p->f_overrideP = 11.25f;
  p->f_overrideE = 4.125f;
  p->f_Luff2Block = 11.75f;
  p->f_LeechMax = 12.5f;
  p->f_Foot2Block = 4.5f;
  p->f_BackMastToBackstay = 5.25f;
  p->f_BackMastToBackstayAtMaxHoist = 0.375f;
  p->f_RigType = "FRAC";
  p->f_MastWidth = 0.1875f;
  p->f_MastConstruction = "CARBON";
  p->f_SpreadersType = "SWEPT";
  p->f_SpreadersNumber = 3;
  p->f_JumperSpreaders = true;
  p->f_RunnerHeight = 8.5f;
  p->f_CheckStayHeight = 6.25f;
  p->f_BabyStay = false;
  p->f_BackstayAdjuster = 2;
  p->f_MastBend_PreBend75 = 0.0625f;
  p->f_MastBend_PreBend50 = 0.125f;
  p->f_MastBend_PreBend25 = 0.09375f;
  p->f_MastBend_WorkingBend75 = 0.15625f;
  p->f_MastBend_WorkingBend50 = 0.25f;
  p->f_MastBend_WorkingBend25 = 0.1875f;
  p->f_MastBend_Max = 0.3125f;
  p->f_MastRakeRd = 2 * kDeg;
  p->f_Boom_ClewSlugType = "SLUG";
  p->f_Boom_ClewCar = true;
  p->f_Boom_NumberOfReefLines = 2;
  p->f_Boom_ReefBlocksOnBoom = false;
  p->f_Boom_SingleLineReefing = true;
  p->f_Boom_LuffReefAttachment = "HOOK";
  p->f_TackPinAft = 0.03125f;
  p->f_ReefHookAft = 0.046875f;
  p->f_Reef1 = 11;
  p->f_Reef2 = 12;
  p->f_Reef3 = 13;
  // The loop gives the fourteen lengths steps of 0.25/64, from 1.25/64 = 0.01953125 to 4.5/64 =
  // 0.0703125. All are exact and different, so two fields exchanged by a reader or writer would be
  // noticed.
  float v = 1;
  for (float* champ : {&p->f_FootGrooveAft, &p->f_TackPinUp, &p->f_ReefHookUp, &p->f_BottomOfMastGate,
                       &p->f_TopOfMastGate, &p->f_HeightOfAdditionalFeeder, &p->f_HeightOfSlideStop,
                       &p->f_ClewPinUp, &p->f_BackOfMastToTrackStart, &p->f_HalyardShacklePinDiameter,
                       &p->f_HalyardShackleThroatWidth, &p->f_ReefBlockAftReef1, &p->f_ReefBlockAftReef2,
                       &p->f_ReefBlockAftReef3})
    *champ = (v += 0.25f) / 64;
  p->f_LuffHardwareType = "BOLT";
  p->f_LuffHardwareWidth = 0.015625f;
  p->f_LuffHardwareThroat = 0.0078125f;
  p->f_LuffHardwareRopeDiameter = 0.01171875f;
  p->f_FootHardwareType = "TRACK";
  p->f_FootHardwareWidth = 0.02734375f;
  p->f_FootHardwareThroat = 0.0234375f;
  p->f_FootHardwareRopeDiameter = 0.00390625f;
  p->f_Dist_PtoTopMast = 0.625f;
  p->f_marge_Ecoute = 0.125f;
  p->f_marge_Drisse = 0.0625f;
  p->f_bome90deg = 3;
  p->f_incidence = 7 * kDeg;
  p->f_SlidesOffset = 0.046875f;
  p->f_TackVertOffset = 0.25f;
  p->f_longueur_corne = 0.5f;
  p->f_angle_corne = 12 * kDeg;
  p->f_twist_corne = -4 * kDeg;
  p->f_SlidesOffsetMode = 1;
  p->f_NbLattes = 4;
  p->f_ModeCalculCorne = 1;
  p->f_LuffBackStayEval_LuffPercent = 0.625f;
  p->f_LuffBackStayEval_BackstayPercent = 0.75f;
  return p;
}

// The description of blocComplet, written out in its own order.
std::string descriptionComplete(const t_ptri_gV4& p) {
  // The text is written out by hand and not taken from the writer, so a change in the writer's
  // order makes the test fail. Angles appear in degrees although the block keeps radians. The two
  // override lengths come last, as values 74 and 75, and the slides mode just before them.
  std::string d = "description=(11.5,4.25,11.75,12.5,4.5,5.25,0.375,FRAC,0.1875,CARBON,SWEPT,3,1,8.5,6.25,0,2,"
                  "0.0625,0.125,0.09375,0.15625,0.25,0.1875,0.3125," +
                  Deg(p.f_MastRakeRd) + ",SLUG,1,2,0,1,HOOK,0.03125,0.046875,11,12,13";
  for (float r : {p.f_FootGrooveAft, p.f_TackPinUp, p.f_ReefHookUp, p.f_BottomOfMastGate, p.f_TopOfMastGate,
                  p.f_HeightOfAdditionalFeeder, p.f_HeightOfSlideStop, p.f_ClewPinUp,
                  p.f_BackOfMastToTrackStart, p.f_HalyardShacklePinDiameter, p.f_HalyardShackleThroatWidth,
                  p.f_ReefBlockAftReef1, p.f_ReefBlockAftReef2, p.f_ReefBlockAftReef3})
    d += "," + R(r);
  d += ",BOLT,0.015625,0.0078125,0.01171875,TRACK,0.02734375,0.0234375,0.00390625,0.125,0.0625,4,0.5," +
       Deg(p.f_angle_corne) + "," + Deg(p.f_twist_corne) + ",3," + Deg(p.f_incidence) +
       ",1,0.625,0.75,0.625,0.046875,0.25,1,11.25,4.125)";
  return d;
}

// Every field of the block, compared through its description and the four angles.
void ExpectMemesChamps(const t_ptri_gV4& lu, const t_ptri_gV4& a, float tolAngle) {
  // Angles pass through degrees in the text form and may lose a last bit, so they get a tolerance
  // chosen by the caller. The other fields are compared exactly.
  for (auto angle : {&t_ptri_gV4::f_MastRakeRd, &t_ptri_gV4::f_angle_corne, &t_ptri_gV4::f_twist_corne,
                     &t_ptri_gV4::f_incidence})
    EXPECT_NEAR(lu.*angle, a.*angle, tolAngle);
  // The comparison works on copies whose angles are set to zero, so the caller's blocks stay as
  // they were and a rounding difference in an angle cannot make the texts differ.
  t_ptri_gV4 sansAngles(lu), autre(a);
  for (auto angle : {&t_ptri_gV4::f_MastRakeRd, &t_ptri_gV4::f_angle_corne, &t_ptri_gV4::f_twist_corne,
                     &t_ptri_gV4::f_incidence})
    sansAngles.*angle = autre.*angle = 0;
  // The comparison sees only what the description line carries. Name and position stand on lines
  // of their own, so a test that needs them has to check them itself.
  EXPECT_EQ(sansAngles.GetLigneDescription(), autre.GetLigneDescription());
}

class TriGv4DES : public ::testing::Test {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

TEST_F(TriGv4DES, BlockWritesTheCommonLinesThenTheSeventyFiveValues) {
  t_tri_gv4 geo(blocComplet());
  const t_ptri_gV4& p = geo.pTriGV4();
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  // The whole list is compared, so an extra, missing or moved line fails. The 75 values stand on a
  // single line after the lines for name, visibility, colour, position and angles.
  const std::vector<std::string> attendu = {"[GEOMAIN4",
                                            "nom=GV4",
                                            "visible=1",
                                            "couleur=(10,20,30,200)",
                                            "position=(1.5,2,-0.25)",
                                            AnglesToTexteDES(p.angles),
                                            descriptionComplete(p),
                                            "]"};
  EXPECT_EQ(liste.Lines(), attendu);
}

TEST_F(TriGv4DES, DescriptionReadsBackEveryValue) {
  auto source = blocComplet();
  std::string ligne = source->GetLigneDescription();
  t_ptri_gV4 p;
  p.DES_InitFromLigneDescription(ligne);
  ExpectMemesChamps(p, *source, 1e-6f);
  EXPECT_EQ(p.f_Reef3, 13);
  EXPECT_TRUE(p.f_Boom_SingleLineReefing);
  EXPECT_FALSE(p.f_Boom_ReefBlocksOnBoom);
  EXPECT_EQ(p.f_FootHardwareType, "TRACK");
  // The last value of the line is a good witness: one value too many or too few before it would
  // shift another number into its place.
  EXPECT_EQ(p.f_overrideE, 4.125f);
}

TEST_F(TriGv4DES, TextsLoseTheirCommasAndComeBackUpperCased) {
  auto source = blocComplet();
  // A comma inside a text would split it into two values and move all the following ones by one
  // place. The writer puts an underscore in its place, so "frac, 7/8" is written as "frac_ 7/8",
  // and the reader turns it into upper case.
  source->f_RigType = "frac, 7/8";
  source->f_LuffHardwareType = "a,b,c";
  std::string ligne = source->GetLigneDescription();
  EXPECT_NE(ligne.find(",frac_ 7/8,"), std::string::npos);
  EXPECT_NE(ligne.find(",a_b_c,"), std::string::npos);
  t_ptri_gV4 p;
  p.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(p.f_RigType, "FRAC_ 7/8");
  EXPECT_EQ(p.f_LuffHardwareType, "A_B_C");
  // Nothing after them moved.
  EXPECT_EQ(p.f_MastWidth, 0.1875f);
  EXPECT_EQ(p.f_LuffHardwareWidth, 0.015625f);
  EXPECT_EQ(p.f_overrideE, 4.125f);

  // The other characters that end a value early go the same way.
  source->f_Boom_ClewSlugType = "slug;s\tx\r\ny";
  // Semicolon, tab, carriage return and line feed are each replaced by one underscore, hence the
  // double one in the result. The value next to it and the last of the line are checked to show
  // that nothing shifted.
  ligne = source->GetLigneDescription();
  t_ptri_gV4 q;
  q.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(q.f_Boom_ClewSlugType, "SLUG_S_X__Y");
  EXPECT_TRUE(q.f_Boom_ClewCar);
  EXPECT_EQ(q.f_overrideE, 4.125f);
}

// A description of the first n values of blocComplet, its slides mode 0.
std::string premieresValeurs(size_t n) {
  auto bloc = blocComplet();
  // A missing mode is read as 1, so the source uses 0. Otherwise a mode that was read and one that
  // was missing would look alike.
  bloc->f_SlidesOffsetMode = 0;
  std::string d = bloc->GetLigneDescription();
  d = d.substr(std::string("description=(").size());
  d.pop_back();
  std::string r;
  size_t debut = 0;
  for (size_t i = 0; i < n; ++i) {
    // For the 75th value no comma is found, and substr() then simply takes the rest. The next
    // start would wrap round to 0, so n must not exceed the 75 values available.
    const size_t fin = d.find(',', debut);
    r += (i ? "," : "") + d.substr(debut, fin - debut);
    debut = fin + 1;
  }
  return "description=(" + r + ")";
}

TEST_F(TriGv4DES, ShortDescriptionsReadTheDefaultsOfTheMissingValues) {
  struct Cas {
    size_t n;
    int32_t mode;
    float overrideP, overrideE;
  };
  // Each step removes one value from the end: first the foot override, then the luff override,
  // then the mode. Missing overrides read as -1 and a missing mode as 1, while value 72, the tack
  // offset, is present in all four cases and must not change.
  for (const Cas& c : {Cas{75, 0, 11.25f, 4.125f}, Cas{74, 0, 11.25f, -1}, Cas{73, 0, -1, -1},
                       Cas{72, 1, -1, -1}}) {
    SCOPED_TRACE(c.n);
    std::string ligne = premieresValeurs(c.n);
    t_ptri_gV4 p;
    p.DES_InitFromLigneDescription(ligne);
    EXPECT_EQ(p.f_SlidesOffsetMode, c.mode);
    EXPECT_EQ(p.f_overrideP, c.overrideP);
    EXPECT_EQ(p.f_overrideE, c.overrideE);
    EXPECT_EQ(p.f_TackVertOffset, 0.25f);
  }
}

TEST_F(TriGv4DES, BooleansNamesAndTheBoomSetting) {
  struct Cas {
    const char* jumper;
    bool lu;
  };
  // Only a lone 1 means true, with spaces around it allowed; "true", "2" and "01" are all false.
  // An empty value is false too but still takes up its place, which the check of the following 9
  // confirms.
  for (const Cas& c : {Cas{"1", true}, Cas{" 1 ", true}, Cas{"0", false}, Cas{"true", false},
                       Cas{"2", false}, Cas{"01", false}, Cas{"", false}, Cas{"x=1", false}}) {
    SCOPED_TRACE(c.jumper);
    std::string ligne = "description=(1,2,3,4,5,6,7,R," + std::string("8,M,S,2,") + c.jumper + ",9)";
    t_ptri_gV4 p;
    p.DES_InitFromLigneDescription(ligne);
    EXPECT_EQ(p.f_JumperSpreaders, c.lu);
    EXPECT_EQ(p.f_SpreadersNumber, 2);
    EXPECT_EQ(p.f_RunnerHeight, 9);
    EXPECT_EQ(p.f_RigType, "R");
  }
  struct CasBome {
    const char* bome;
    float lu;
  };
  // The setting is rounded to a whole number with halves going to the even side, so 2.5 gives 2
  // and 3.5 gives 4. Text that cannot be read as a number gives 0.
  for (const CasBome& c : {CasBome{"2.5", 2}, CasBome{"3.5", 4}, CasBome{"-0.5", 0}, CasBome{"2.4", 2},
                           CasBome{"x", 0}, CasBome{"b=3", 0}}) {
    SCOPED_TRACE(c.bome);
    std::string d = premieresValeurs(75);
    // The boom setting is the 65th value.
    size_t pos = std::string("description=(").size();
    // After 64 commas pos stands on the first character of value 65. Only that value is replaced,
    // so the incidence right after it must still read as 7 degrees.
    for (int i = 0; i < 64; ++i) pos = d.find(',', pos) + 1;
    d.replace(pos, d.find(',', pos) - pos, c.bome);
    t_ptri_gV4 p;
    p.DES_InitFromLigneDescription(d);
    EXPECT_EQ(p.f_bome90deg, c.lu);
    EXPECT_NEAR(p.f_incidence, 7 * kDeg, 1e-6f);
  }
  // A "name=" before a value makes it unreadable.
  std::string ligne = "description=(P=11,E=4,Luff=12,13,4.5,5)";
  t_ptri_gV4 p;
  p.DES_InitFromLigneDescription(ligne);
  // An unreadable value overwrites the field with 0; the 10 set by the constructor does not
  // survive. The value still counts as one place, so the plain 13 lands in the fourth field.
  EXPECT_EQ(p.f_P, 0);
  EXPECT_EQ(p.f_E, 0);
  EXPECT_EQ(p.f_Luff2Block, 0);
  EXPECT_EQ(p.f_LeechMax, 13);
  EXPECT_EQ(p.f_BackMastToBackstay, 5);
}

TEST_F(TriGv4DES, GarbageReadsTheDefaultsWithoutRaising) {
  for (const char* texte : {"", "garbage", "description=", "description=(", "description=(;;;,,)))",
                            "description=(abc,def,ghi,,,,,,,,,,,,,,,,,,,,,,,,,,,)",
                            "description=(1e999999,nan,--3)"}) {
    SCOPED_TRACE(texte);
    std::string ligne = texte;
    t_ptri_gV4 p;
    EXPECT_NO_THROW(p.DES_InitFromLigneDescription(ligne));
    // A new block starts with 10.1 here and with 0.15 for the mast width. Reading 0 for both shows
    // that the reader replaces the constructor's defaults with its own, which also differ for the
    // slides mode (1 instead of 0) and the gaff mode (0 instead of 1).
    EXPECT_EQ(p.f_Luff2Block, 0);
    EXPECT_EQ(p.f_MastWidth, 0);
    EXPECT_EQ(p.f_marge_Drisse, 0);
    EXPECT_EQ(p.f_overrideP, -1);
    EXPECT_EQ(p.f_overrideE, -1);
    EXPECT_EQ(p.f_SlidesOffsetMode, 1);
    EXPECT_EQ(p.f_SpreadersNumber, 0);
    EXPECT_EQ(p.f_ModeCalculCorne, 0);
    EXPECT_EQ(p.f_bome90deg, 0);
    EXPECT_FALSE(p.f_Boom_SingleLineReefing);
    EXPECT_TRUE(p.f_FootHardwareType.empty());
    // These two fields are only required to be finite, because the texts put different things in
    // them. The last text offers 1e999999 and nan, which must not leave an infinity or an
    // undefined number in the block.
    EXPECT_TRUE(std::isfinite(p.f_P));
    EXPECT_TRUE(std::isfinite(p.f_E));
  }
}

TEST_F(TriGv4DES, DefaultsOfTheParameterBlockAndTheElement) {
  t_ptri_gV4 p;
  EXPECT_EQ(p.nom, "NewMainsailGeometry");
  EXPECT_EQ(p.f_P, 10);
  EXPECT_EQ(p.f_E, 3.8f);
  EXPECT_EQ(p.f_overrideP, -1);
  EXPECT_EQ(p.f_overrideE, -1);
  EXPECT_EQ(p.f_Luff2Block, 10.1f);
  EXPECT_EQ(p.f_LeechMax, 10.7f);
  EXPECT_EQ(p.f_Foot2Block, 3.85f);
  EXPECT_EQ(p.f_BackMastToBackstay, 4.3f);
  EXPECT_EQ(p.f_BackMastToBackstayAtMaxHoist, 0.15f);
  EXPECT_EQ(p.f_MastWidth, 0.15f);
  EXPECT_EQ(p.f_SpreadersNumber, 1);
  EXPECT_EQ(p.f_marge_Ecoute, 0.1f);
  EXPECT_EQ(p.f_marge_Drisse, 0.1f);
  EXPECT_EQ(p.f_longueur_corne, 0.15f);
  EXPECT_EQ(p.f_SlidesOffsetMode, 0);
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  EXPECT_TRUE(p.f_RigType.empty());
  EXPECT_FALSE(p.f_JumperSpreaders);

  auto bloc = std::make_unique<t_ptri_gV4>();
  bloc->f_incidence = 0.25f;
  t_tri_gv4 geo(std::move(bloc));
  EXPECT_EQ(geo.f_genre, "GEOMAIN4");
  EXPECT_EQ(geo.GetGenreElt(), TRIGV4);
  EXPECT_EQ(geo.NomTypeTriangulation(), "Mainsail geometry");
  // The element takes its boom angle from the block's incidence at construction, before anything
  // is computed.
  EXPECT_EQ(geo.angleBo(), 0.25f);
  EXPECT_FALSE(geo.f_positionnementGlobal);
  EXPECT_EQ(geo.f_rayon_Englobant, 0);
  EXPECT_EQ(geo.polyEstimatedMastAft().Count(), 0);
  EXPECT_EQ(geo.polyEstimatedMastFwd().Count(), 0);
  EXPECT_EQ(geo.polyEstimatedMastAft3DWithSlideOffset().Count(), 0);
  // Checked last, to show that none of the reads above started a computation. The mast curves are
  // accordingly still empty.
  EXPECT_FALSE(geo.initOk());
}

// ---- Binary record

class TriGv4Stream : public ::testing::TestWithParam<t_ReelTypeEnum> {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

// 54 reals, 9 integers, 5 Booleans and 7 texts (an 8-byte length and the bytes).
INSTANTIATE_TEST_SUITE_P(
    Gv4, BlockStream,
    placementcases::Flux<t_ptri_gV4>(
        "GEOMAIN4",
        [] {
          auto source = blocComplet();
          // The default is already 1, so a record that lost this field would go unnoticed. With 0
          // the value must really have passed through the stream.
          source->f_ModeCalculCorne = 0;
          return std::shared_ptr<const t_ptri_gV4>(std::move(source));
        }(),
        {kVersion}, [](int64_t w) { return 54 * w + 9 * 4 + 5 + (7 * 8 + 4 + 6 + 5 + 4 + 4 + 4 + 5); },
        [](TStream& s, int64_t base, t_ReelTypeEnum rt) {
          const auto source = blocComplet();
          s.SetPosition(base);
          // Each call reads on from where the previous one stopped, so the sequence of calls is
          // the layout of the record. It is not the order of the text description: here the two
          // overrides come third and fourth, not last.
          const auto reels = [&](std::initializer_list<float> attendus) {
            for (float v : attendus) EXPECT_EQ(ReadReelFromStream(s, rt), v);
          };
          reels({11.5f, 4.25f, 11.25f, 4.125f, 11.75f, 12.5f, 4.5f, 5.25f, 0.375f});
          EXPECT_EQ(ReadStringFromStream(s), "FRAC");
          reels({0.1875f});
          EXPECT_EQ(ReadStringFromStream(s), "CARBON");
          EXPECT_EQ(ReadStringFromStream(s), "SWEPT");
          EXPECT_EQ(ReadIntegerFromStream(s), 3);
          EXPECT_EQ(ReadByteFromStream(s), 1);
          reels({8.5f, 6.25f});
          EXPECT_EQ(ReadByteFromStream(s), 0);
          EXPECT_EQ(ReadIntegerFromStream(s), 2);
          reels({0.0625f, 0.125f, 0.09375f, 0.15625f, 0.25f, 0.1875f, 0.3125f, source->f_MastRakeRd});
          EXPECT_EQ(ReadStringFromStream(s), "SLUG");
          EXPECT_EQ(ReadByteFromStream(s), 1);
          EXPECT_EQ(ReadIntegerFromStream(s), 2);
          EXPECT_EQ(ReadByteFromStream(s), 0);
          EXPECT_EQ(ReadByteFromStream(s), 1);
          EXPECT_EQ(ReadStringFromStream(s), "HOOK");
          reels({0.03125f, 0.046875f});
          EXPECT_EQ(ReadIntegerFromStream(s), 11);
          EXPECT_EQ(ReadIntegerFromStream(s), 12);
          EXPECT_EQ(ReadIntegerFromStream(s), 13);
          reels({source->f_FootGrooveAft, source->f_TackPinUp, source->f_ReefHookUp, source->f_BottomOfMastGate,
                 source->f_TopOfMastGate, source->f_HeightOfAdditionalFeeder, source->f_HeightOfSlideStop,
                 source->f_ClewPinUp, source->f_BackOfMastToTrackStart, source->f_HalyardShacklePinDiameter,
                 source->f_HalyardShackleThroatWidth, source->f_ReefBlockAftReef1, source->f_ReefBlockAftReef2,
                 source->f_ReefBlockAftReef3});
          EXPECT_EQ(ReadStringFromStream(s), "BOLT");
          reels({0.015625f, 0.0078125f, 0.01171875f});
          EXPECT_EQ(ReadStringFromStream(s), "TRACK");
          reels({0.02734375f, 0.0234375f, 0.00390625f, 0.625f, 0.125f, 0.0625f, 3, source->f_incidence, 0.046875f,
                 0.25f, 0.5f, source->f_angle_corne, source->f_twist_corne});
          EXPECT_EQ(ReadIntegerFromStream(s), 1);
          EXPECT_EQ(ReadIntegerFromStream(s), 4);
          EXPECT_EQ(ReadIntegerFromStream(s), 0);
          reels({0.625f, 0.75f});
          // Ending exactly at the end of the stream shows that the list of reads is complete and
          // that nothing was written after the last real.
          EXPECT_EQ(s.Position(), s.Size());
        },
        [](const t_ptri_gV4& lu, const t_ptri_gV4& source) {
          // The tolerance is zero because the record holds the angles in radians as plain reals,
          // with no trip through degrees, and the narrowest stream width is still enough for a
          // float.
          ExpectMemesChamps(lu, source, 0);
          EXPECT_EQ(lu.f_ModeCalculCorne, 0);
          EXPECT_EQ(lu.nom, "GV4");
          EXPECT_EQ(lu.posi, source.posi);
        }),
    placementcases::NomFlux);

INSTANTIATE_TEST_SUITE_P(Gv4, ElementRecord,
                         placementcases::AuxLargeurs(placementcases::Cas<t_tri_gv4>(
                             "GEOMAIN4", "GV4", [] { return std::make_unique<t_tri_gv4>(blocComplet()); },
                             [](t_tri_gv4& geo, t_tri_gv4& source) {
                               EXPECT_EQ(geo.pTriGV4().f_LeechMax, 12.5f);
                               EXPECT_EQ(geo.pTriGV4().f_LuffHardwareType, "BOLT");
                               EXPECT_EQ(geo.NomTypeTriangulation(), "Mainsail geometry");
                               // A complete element record also goes through the placement, which
                               // sets this angle back to 0. Compare TriGv4Stream below, where
                               // reading the class data alone leaves the angle equal to the
                               // incidence.
                               EXPECT_EQ(geo.angleBo(), 0);
                               EXPECT_TRUE(TrianglesProches(geo.Triangle(), source.Triangle(), 1e-6f));
                               EXPECT_EQ(geo.polyEstimatedMastAft().Count(), 101);
                             })),
                         placementcases::NomRecord);

TEST_P(TriGv4Stream, ClassDataAloneEndsWithTheKindsInitialisation) {
  const t_ReelTypeEnum rt = GetParam();
  t_tri_gv4 source(blocComplet());
  TMemoryStream d;
  source.WriteDataToStream(d, kVersion, rt, false);
  // Writing leaves the position at the end, so the stream has to be rewound before it is read.
  d.SetPosition(0);
  t_tri_gv4 autre;
  autre.ReadDataFromStream(d, kVersion, rt, {});
  // After the class data alone, the angle follows the incidence just read, not the one the new
  // element had at construction. The mast curve is still empty, so reading prepares the element
  // without computing its geometry.
  EXPECT_EQ(autre.angleBo(), 7 * kDeg);
  EXPECT_EQ(autre.pTriGV4().f_Reef2, 12);
  EXPECT_EQ(autre.polyEstimatedMastAft().Count(), 0);
  EXPECT_EQ(d.Position(), d.Size());
}

// The same test runs for each width of real, since the width is an argument of both the writer and
// the reader and the two must agree on it.
INSTANTIATE_TEST_SUITE_P(Largeurs, TriGv4Stream, ::testing::Values(rtSingle, rtDouble, rtExtended));

INSTANTIATE_TEST_SUITE_P(Gv4, KindRegistration,
                         ::testing::Values(placementcases::Enregistrement<t_ptri_gV4, t_tri_gv4, t_ptri_gV3>("Gv4",
                                                                                                             TRIGV4)),
                         placementcases::NomEnregistrement);

TEST(PlacementRegistrationGv4, BuildsAValidMeasuredMainsailBesideTheMainsailsOwnKind) {
  ElementFactory fabrique;
  // The kinds have to be registered before the factory is asked for a parameter block or an
  // element of that kind.
  RegisterPlacementElementClasses(fabrique);
  // Created before the element, so that a message shown while it is built or computed would be
  // recorded. The final check expects none.
  testsupport::ScriptedDialogs dialogues;
  // The block comes straight from the factory with nothing changed, so the default values by
  // themselves must describe a valid mainsail.
  auto e = fabrique.BuildFromParams(TRIGV4, fabrique.CreateParamBlock(TRIGV4));
  auto* geo = dynamic_cast<t_tri_gv4*>(e.get());
  ASSERT_NE(geo, nullptr);
  EXPECT_TRUE(geo->TrianguValide());
  // The mainsail keeps its own kind.
  EXPECT_NE(dynamic_cast<t_ptri_gV3*>(fabrique.CreateParamBlock(TRIGV3).get()), nullptr);
  EXPECT_EQ(GenreEltToMotCleDES(TRIGV4, 0), "GEOMAIN4");
  EXPECT_TRUE(dialogues.entries().empty());
}

}  // namespace

}  // namespace tri_gv4_io_test

// blocComplet() sits in an unnamed namespace and cannot be called from another source file. This
// function with external linkage passes it on, and each call returns a new block that the caller
// owns and may change freely.
std::unique_ptr<t_ptri_gV4> placementtest::BlocCompletGv4() { return tri_gv4_io_test::blocComplet(); }
