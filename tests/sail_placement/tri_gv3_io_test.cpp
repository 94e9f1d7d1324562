// The mainsail geometry's DES block, its description reader and its binary record, and
// the registration of the mainsail and windsurf kinds.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_2d.h"
#include "placement_fixtures.h"
#include "placement_kind_cases.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/tri_gv3.h"
#include "sail_placement/tri_windsurf.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/scripted_dialogs.h"

namespace tri_gv3_io_test {

using namespace placementtest;
using namespace placementcases;

namespace {


// Every field away from its default.
std::unique_ptr<t_ptri_gV3> blocComplet() {
  // Each call makes a new block, so a test may alter its copy freely. The numbers reappear as
  // literals in the expected description and in the binary layout check, and must be changed there
  // too.
  auto p = std::make_unique<t_ptri_gV3>();
  p->nom = "GV";
  p->teinte = {10, 20, 30};
  p->alpha = 200;
  p->posi = {1.5f, 2, -0.25f};
  p->angles = {0.1f, 0.2f, 0.3f};
  p->f_longueur_corne = 0.5f;
  p->f_angle_corne = 12 * kDeg;
  p->f_twist_corne = -4 * kDeg;
  p->f_P = 12.5f;
  p->f_E = 4.25f;
  p->f_Dist_Amu_Pata = 5.5f;
  p->f_Dist_PtoTopMast = 0.375f;
  p->f_Long_potence = 0.2f;
  p->f_haut_potence = 0.125f;
  p->f_long_chute = 13.25f;
  p->f_marge_Ecoute = 0.15f;
  p->f_marge_Drisse = 0.05f;
  p->f_quete = 2 * kDeg;
  // Stored as a float, but the description reader rounds it to a whole number, so a fractional
  // setting here would not survive the text round trip.
  p->f_bome90deg = 3;
  p->f_incidence = 7 * kDeg;
  p->f_SlidesOffset = 0.04f;
  p->f_TackVertOffset = 0.3f;
  // A new block has 0, while a description without this value gives 1.
  p->f_SlidesOffsetMode = 1;
  p->f_NbLattes = 4;
  // In capitals already, because the description reader raises the name to upper case and the
  // comparison below is exact.
  p->f_RefSupport = "MAT";
  // Marks the gaff values as converted, so an element built from this block leaves them as set.
  p->f_ModeCalculCorne = 1;
  p->f_LuffBackStayEval_LuffPercent = 0.6f;
  p->f_LuffBackStayEval_BackstayPercent = 0.7f;
  p->f_EstimatedMastBend = 0.15f;
  p->f_EstimatedMastBendPosRelative = 0.45f;
  return p;
}

// The fields every reader must give back unchanged.
void ExpectMemesChamps(const t_ptri_gV3& lu, const t_ptri_gV3& a, float tolAngle) {
  // Seventeen lengths, ratios and settings that must return bit for bit, through text as well as
  // through the stream. Together with the four angles below they make up the 21 reals of the
  // binary record.
  for (auto champ : {&t_ptri_gV3::f_longueur_corne, &t_ptri_gV3::f_P, &t_ptri_gV3::f_E,
                     &t_ptri_gV3::f_Dist_Amu_Pata, &t_ptri_gV3::f_Dist_PtoTopMast,
                     &t_ptri_gV3::f_Long_potence, &t_ptri_gV3::f_haut_potence,
                     &t_ptri_gV3::f_long_chute, &t_ptri_gV3::f_marge_Ecoute,
                     &t_ptri_gV3::f_marge_Drisse, &t_ptri_gV3::f_bome90deg,
                     &t_ptri_gV3::f_SlidesOffset, &t_ptri_gV3::f_TackVertOffset,
                     &t_ptri_gV3::f_LuffBackStayEval_LuffPercent,
                     &t_ptri_gV3::f_LuffBackStayEval_BackstayPercent,
                     &t_ptri_gV3::f_EstimatedMastBend, &t_ptri_gV3::f_EstimatedMastBendPosRelative})
    EXPECT_EQ(lu.*champ, a.*champ);
  // The text reader passes through degrees and is given 1e-7. The binary check passes 0, which
  // turns this into a test for equality.
  for (auto angle : {&t_ptri_gV3::f_angle_corne, &t_ptri_gV3::f_twist_corne, &t_ptri_gV3::f_quete,
                     &t_ptri_gV3::f_incidence})
    EXPECT_NEAR(lu.*angle, a.*angle, tolAngle);
  EXPECT_EQ(lu.f_SlidesOffsetMode, a.f_SlidesOffsetMode);
  EXPECT_EQ(lu.f_NbLattes, a.f_NbLattes);
  EXPECT_EQ(lu.f_RefSupport, a.f_RefSupport);
  EXPECT_EQ(lu.f_ModeCalculCorne, a.f_ModeCalculCorne);
}

// Fixture of the text tests, created anew for each of them along with its scripted dialogs.
class TriGv3DES : public ::testing::Test {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

TEST_F(TriGv3DES, BlockWritesTheCommonLinesThenTheTwentyFiveValues) {
  t_tri_gv3 geo(blocComplet());
  const t_ptri_gV3& p = geo.pTriGV3();
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);

  // Values such as 0.2 have no exact float, so they go through R, while exact ones such as 12.5
  // stand as literals. The gaff length is eleventh here, whereas the binary record begins with it.
  // The two backstay ratios are written as they are, not as percentages.
  const std::string description =
      "description=(12.5,4.25,5.5," + R(p.f_Long_potence) + ",0.125,13.25," +
      R(p.f_marge_Ecoute) + "," + R(p.f_marge_Drisse) + "," + Deg(p.f_quete) + ",4,0.5," +
      Deg(p.f_angle_corne) + "," + Deg(p.f_twist_corne) + ",3," + Deg(p.f_incidence) +
      ",MAT,1," + R(p.f_LuffBackStayEval_LuffPercent) + "," +
      R(p.f_LuffBackStayEval_BackstayPercent) + ",0.375," + R(p.f_SlidesOffset) + "," +
      R(p.f_TackVertOffset) + ",1," + R(p.f_EstimatedMastBend) + "," +
      R(p.f_EstimatedMastBendPosRelative) + ")";
  const std::vector<std::string> attendu = {"[GEOMAIN",
                                            "nom=GV",
                                            "visible=1",
                                            "couleur=(10,20,30,200)",
                                            "position=(1.5,2,-0.25)",
                                            AnglesToTexteDES(p.angles),
                                            description,
                                            "]"};
  // Equality of the whole list also catches a line that is added, lost or moved.
  EXPECT_EQ(liste.Lines(), attendu);
}

TEST_F(TriGv3DES, DescriptionReadsBackEveryValue) {
  auto source = blocComplet();
  // Lower case with an accent, to show that the reader changes the case of both.
  source->f_RefSupport = "mât";
  std::string ligne = source->GetLigneDescription();
  t_ptri_gV3 p;
  p.DES_InitFromLigneDescription(ligne);
  // Changed only after the line was produced: the source now stands for the expected result, not
  // for what was written.
  source->f_RefSupport = "MÂT";
  ExpectMemesChamps(p, *source, 1e-7f);
}

TEST_F(TriGv3DES, SixteenValuesGiveTheOlderGaffAndTheDefaultsOfLaterValues) {
  // Stops at the support name, so the gaff mode and the eight values after it are missing.
  std::string ligne = "description=(10,3.8,4.3,0.15,0,10.7,0.1,0.1,1,3,0.15,5,2,0,4,mat)";
  t_ptri_gV3 p;
  p.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(p.f_P, 10);
  EXPECT_EQ(p.f_long_chute, 10.7f);
  EXPECT_NEAR(p.f_quete, 1 * kDeg, 1e-7);
  EXPECT_EQ(p.f_NbLattes, 3);
  EXPECT_NEAR(p.f_angle_corne, 5 * kDeg, 1e-7);
  EXPECT_NEAR(p.f_incidence, 4 * kDeg, 1e-7);
  EXPECT_EQ(p.f_RefSupport, "MAT");
  // A missing mode means the older gaff form, so it reads as 0 even though a new block starts with
  // 1.
  EXPECT_EQ(p.f_ModeCalculCorne, 0);
  // A missing slides mode gives 1, the opposite of the 0 in a new block, so the reader has to set
  // it explicitly.
  EXPECT_EQ(p.f_SlidesOffsetMode, 1);
  EXPECT_EQ(p.f_EstimatedMastBendPosRelative, 0.5f);
  EXPECT_EQ(p.f_EstimatedMastBend, 0);
  EXPECT_EQ(p.f_LuffBackStayEval_LuffPercent, 0);

  // Its first computation converts the gaff once.
  auto bloc = std::make_unique<t_ptri_gV3>(p);
  // The copy is altered, not p, which keeps the gaff angle as read for the comparison below. The
  // element is then computed with no support named.
  bloc->f_RefSupport.clear();
  t_tri_gv3 geo(std::move(bloc));
  EXPECT_TRUE(geo.TrianguValide());
  // Checked after TrianguValide, since a newly built element has computed nothing yet. The mode
  // moving from 0 to 1 is what prevents a second conversion.
  EXPECT_EQ(geo.pTriGV3().f_ModeCalculCorne, 1);
  // The 5 degrees read from the text must have been replaced; the new angle is not pinned to a
  // number.
  EXPECT_NE(geo.pTriGV3().f_angle_corne, p.f_angle_corne);
}

TEST_F(TriGv3DES, NamesBeforeTheRealsAreDroppedAndTheBoomSettingIsRounded) {
  struct Cas {
    const char* bome;
    float lu;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The second name in
  // "b=b90=-0.5" is dropped as well, leaving -0.5, which rounds to 0. An unreadable setting also
  // gives 0.
  const Cas cas[] = {{"2.5", 2}, {"3.5", 4}, {"b90=-0.5", 0}, {"2.4", 2}, {"x", 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.bome);
    // Position alone decides which field a value fills: "Lp" and "lp" are different entries, the
    // fourth and the eighteenth. The batten count, the support and the two modes carry no name
    // here.
    std::string ligne = std::string("description=(P=11,E=4,D=5,Lp=0.2,Hp=0,L=12,Me=0.1,Md=0.1,q=1,2,") +
                        "lc=0.3,ac=10,tc=0,b=" + c.bome + ",inc=0,,1,lp=0.5,bp=0.25,top=0.5,so=0.05," +
                        "tv=0,0,eb=0.1,pe=0.3)";
    t_ptri_gV3 p;
    p.DES_InitFromLigneDescription(ligne);
    EXPECT_EQ(p.f_P, 11);
    EXPECT_EQ(p.f_E, 4);
    EXPECT_EQ(p.f_long_chute, 12);
    EXPECT_NEAR(p.f_quete, 1 * kDeg, 1e-7);
    EXPECT_EQ(p.f_NbLattes, 2);
    EXPECT_NEAR(p.f_angle_corne, 10 * kDeg, 1e-7);
    EXPECT_EQ(p.f_bome90deg, c.lu);
    EXPECT_TRUE(p.f_RefSupport.empty());
    EXPECT_EQ(p.f_ModeCalculCorne, 1);
    EXPECT_EQ(p.f_LuffBackStayEval_LuffPercent, 0.5f);
    EXPECT_EQ(p.f_Dist_PtoTopMast, 0.5f);
    EXPECT_EQ(p.f_SlidesOffset, 0.05f);
    // An explicit 0 is kept, so the fallback of 1 applies only when the value is missing.
    EXPECT_EQ(p.f_SlidesOffsetMode, 0);
    EXPECT_EQ(p.f_EstimatedMastBend, 0.1f);
    EXPECT_EQ(p.f_EstimatedMastBendPosRelative, 0.3f);
  }
}

TEST_F(TriGv3DES, GarbageReadsTheDefaultsWithoutRaising) {
  // Covers absent brackets, empty entries, more entries than the 25 known ones, an exponent beyond
  // floating range, a NaN and a doubled sign.
  for (const char* texte : {"", "garbage", "description=", "description=(", "description=(;;;,,)))",
                            "description=(abc,def,ghi,,,,,,,,,,,,,,,,,,,,,,,,,,,)",
                            "description=(1e999999,nan,--3)"}) {
    SCOPED_TRACE(texte);
    std::string ligne = texte;
    t_ptri_gV3 p;
    EXPECT_NO_THROW(p.DES_InitFromLigneDescription(ligne));
    // Unreadable lengths become 0 and do not keep the 3.8 of a new block. The values checked at 1
    // and 0.5 below are the exceptions to that rule.
    EXPECT_EQ(p.f_E, 0);
    EXPECT_EQ(p.f_long_chute, 0);
    EXPECT_EQ(p.f_NbLattes, 0);
    EXPECT_EQ(p.f_bome90deg, 0);
    EXPECT_EQ(p.f_ModeCalculCorne, 0);
    EXPECT_EQ(p.f_SlidesOffsetMode, 1);
    EXPECT_EQ(p.f_EstimatedMastBend, 0);
    EXPECT_EQ(p.f_EstimatedMastBendPosRelative, 0.5f);
    // P is the entry that receives 1e999999. An infinity must not get into the block, where later
    // geometry would spread it.
    EXPECT_TRUE(std::isfinite(p.f_P));
  }
}

TEST_F(TriGv3DES, DefaultsOfTheParameterBlockAndTheElement) {
  // These are the values of a block nobody has read into. They differ from what a reader supplies
  // for missing values: the slides mode is 0 here and the gaff mode 1, against 1 and 0 after a
  // short description.
  t_ptri_gV3 p;
  EXPECT_EQ(p.nom, "NewMainsailGeometry");
  EXPECT_EQ(p.f_longueur_corne, 0.15f);
  EXPECT_EQ(p.f_P, 10);
  EXPECT_EQ(p.f_E, 3.8f);
  EXPECT_EQ(p.f_Dist_Amu_Pata, 4.3f);
  EXPECT_EQ(p.f_Long_potence, 0.15f);
  EXPECT_EQ(p.f_long_chute, 10.7f);
  EXPECT_EQ(p.f_marge_Ecoute, 0.1f);
  EXPECT_EQ(p.f_marge_Drisse, 0.1f);
  EXPECT_EQ(p.f_SlidesOffsetMode, 0);
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  EXPECT_EQ(p.f_EstimatedMastBendPosRelative, 0.5f);
  EXPECT_TRUE(p.f_RefSupport.empty());

  auto bloc = std::make_unique<t_ptri_gV3>();
  // Moved off zero so that the angle reported by the element can be traced to the block.
  bloc->f_incidence = 0.25f;
  t_tri_gv3 geo(std::move(bloc));
  EXPECT_EQ(geo.f_genre, "GEOMAIN");
  EXPECT_EQ(geo.GetGenreElt(), TRIGV3);
  EXPECT_EQ(geo.NomTypeTriangulation(), "Mainsail geometry");
  EXPECT_EQ(geo.angleBo(), 0.25f);
  EXPECT_FALSE(geo.f_positionnementGlobal);
  // Construction stores the block without computing: the radius is 0, the mast line is empty and
  // initOk is false. Code that needs geometry must first cause a computation.
  EXPECT_EQ(geo.f_rayon_Englobant, 0);
  EXPECT_EQ(geo.polyEstimatedMast().Count(), 0);
  EXPECT_FALSE(geo.initOk());
}

// ---- Binary record

class TriGv3Stream : public ::testing::TestWithParam<t_ReelTypeEnum> {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

// The seventeen reals, then the slides mode, the battens, the support and the mode.
INSTANTIATE_TEST_SUITE_P(Gv3, BlockStream,
                         placementcases::Flux<t_ptri_gV3>(
                             "GEOMAIN",
                             [] {
                               auto source = blocComplet();
                               // The builder gives 1, which is also the starting value, so 0 is
                               // used to prove that the mode is read and left unconverted.
                               source->f_ModeCalculCorne = 0;
                               return std::shared_ptr<const t_ptri_gV3>(std::move(source));
                             }(),
                             {kVersion}, [](int64_t w) { return 17 * w + 4 + 4 + (8 + 3) + 4 + 4 * w; },
                             [](TStream& s, int64_t base, t_ReelTypeEnum rt) {
                               const auto source = blocComplet();
                               // base is where the kind's own values begin, after the part common
                               // to the blocks. From there the reads must follow the writing
                               // order, because each one moves the stream forward.
                               s.SetPosition(base);
                               // Stream order: the three gaff values lead and the angles stay in
                               // radians. With 8-byte reals these seventeen take 136 of the 191
                               // bytes, with 4-byte reals 68 of 107.
                               const float premiers[17] = {0.5f,
                                                           source->f_angle_corne,
                                                           source->f_twist_corne,
                                                           12.5f,
                                                           4.25f,
                                                           5.5f,
                                                           0.375f,
                                                           0.2f,
                                                           0.125f,
                                                           13.25f,
                                                           0.15f,
                                                           0.05f,
                                                           source->f_quete,
                                                           3,
                                                           source->f_incidence,
                                                           0.04f,
                                                           0.3f};
                               for (float v : premiers) EXPECT_EQ(ReadReelFromStream(s, rt), v);
                               EXPECT_EQ(ReadIntegerFromStream(s), 1);
                               EXPECT_EQ(ReadIntegerFromStream(s), 4);
                               EXPECT_EQ(ReadStringFromStream(s), "MAT");
                               // The gaff mode comes before the last four reals, the backstay
                               // ratios and the mast bend, so the reals of this record are not
                               // contiguous.
                               EXPECT_EQ(ReadIntegerFromStream(s), 0);
                               for (float v : {0.6f, 0.7f, 0.15f, 0.45f}) EXPECT_EQ(ReadReelFromStream(s, rt), v);
                             },
                             [](const t_ptri_gV3& lu, const t_ptri_gV3& source) {
                               // Zero tolerance: a float widened for storage and narrowed again is
                               // the same float.
                               ExpectMemesChamps(lu, source, 0);
                               EXPECT_EQ(lu.nom, "GV");
                               EXPECT_EQ(lu.posi, source.posi);
                             }),
                         placementcases::NomFlux);

// The record reader places the element once more: never turned about its luff.
INSTANTIATE_TEST_SUITE_P(Gv3, ElementRecord,
                         placementcases::AuxLargeurs(placementcases::Cas<t_tri_gv3>(
                             "GEOMAIN", "GV",
                             [] {
                               auto bloc = blocComplet();
                               // No support is named, so source and copy are both placed from the
                               // block's own values.
                               bloc->f_RefSupport.clear();
                               return std::make_unique<t_tri_gv3>(std::move(bloc));
                             },
                             [](t_tri_gv3& geo, t_tri_gv3& source) {
                               EXPECT_EQ(geo.pTriGV3().f_long_chute, 13.25f);
                               EXPECT_EQ(geo.NomTypeTriangulation(), "Mainsail geometry");
                               // The block's incidence is 7 degrees, yet the element reports 0
                               // after a complete record, unlike the genoas, which keep their
                               // angle.
                               EXPECT_EQ(geo.angleBo(), 0);
                               EXPECT_TRUE(TrianglesProches(geo.Triangle(), source.Triangle(), 1e-6f));
                               // A newly built mainsail has an empty mast line, so a filled one
                               // shows that the geometry was computed.
                               EXPECT_EQ(geo.polyEstimatedMast().Count(), 101);
                             })),
                         placementcases::NomRecord);

TEST_P(TriGv3Stream, ClassDataAloneEndsWithTheKindsInitialisation) {
  const t_ReelTypeEnum rt = GetParam();
  auto bloc = blocComplet();
  bloc->f_RefSupport.clear();
  t_tri_gv3 source(std::move(bloc));
  TMemoryStream d;
  // Writes the class data without going through the complete element record, so the final
  // placement of the record reader does not take part.
  source.WriteDataToStream(d, kVersion, rt, false);
  // Writing leaves the position at the end, so the stream has to be rewound before reading.
  d.SetPosition(0);
  t_tri_gv3 autre;
  autre.ReadDataFromStream(d, kVersion, rt, {});
  // Here the incidence is kept; only the complete record brings it to 0.
  EXPECT_EQ(autre.angleBo(), 7 * kDeg);
  EXPECT_EQ(autre.pTriGV3().f_NbLattes, 4);
  // Nothing may be left over at any of the three widths, or whatever follows in a larger stream
  // would be read from the wrong place.
  EXPECT_EQ(d.Position(), d.Size());
}

INSTANTIATE_TEST_SUITE_P(Largeurs, TriGv3Stream, ::testing::Values(rtSingle, rtDouble, rtExtended));

INSTANTIATE_TEST_SUITE_P(
    Gv3, KindRegistration,
    ::testing::Values(placementcases::Enregistrement<t_ptri_gV3, t_tri_gv3, t_ptri_windsurf>("Gv3", TRIGV3),
                      placementcases::Enregistrement<t_ptri_windsurf, t_tri_windsurf>("Windsurf", TRIWINDSURF)),
    placementcases::NomEnregistrement);

TEST(PlacementRegistrationGv3, DefaultWindsurfRecordReadsBackThroughTheFactory) {
  ElementFactory fabrique;
  // Has to come before CreateNewElement, as the factory is filled by this call.
  RegisterPlacementElementClasses(fabrique);
  // This test has no fixture, so it sets up its own dialogs, before the writing and reading they
  // are to observe.
  testsupport::ScriptedDialogs dialogues;
  t_tri_windsurf windsurf;
  TMemoryStream s;
  windsurf.WriteElt3dToStream(&s, kVersion, rtDouble, {}, nullptr, false);
  s.SetPosition(0);
  // The kind is read without moving the stream, so the factory still finds the record from its
  // first byte.
  auto lu = fabrique.CreateNewElement(LireGenreSansAvancer(s), &s, kVersion, rtDouble);
  // The cast gives null if the factory chose another class, which a mere check for an element
  // would miss.
  EXPECT_NE(dynamic_cast<t_tri_windsurf*>(lu.get()), nullptr);
  EXPECT_EQ(s.Position(), s.Size());
  // A silent read is part of the contract: a default record must raise no dialog.
  EXPECT_TRUE(dialogues.entries().empty());
}

}  // namespace

}  // namespace tri_gv3_io_test

// Makes the file-local builder reachable from other test sources, and gives the caller a block of
// its own on each call.
std::unique_ptr<t_ptri_gV3> placementtest::BlocCompletGv3() { return tri_gv3_io_test::blocComplet(); }
