// The chord geometry's DES block, its description reader and its binary record, and
// the registration of the placement kinds.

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
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/scripted_dialogs.h"

namespace tri_cordes_io_test {

using namespace placementtest;
using namespace placementcases;

namespace {


// Lengths, margins and position are exact binary fractions (10.5, 0.375, -0.25), so text made from
// double literals and comparisons with float literals match without a tolerance. The three chords
// differ from one another, and so do the three margins, so a swapped pair would fail a test. Each
// call makes a new block that the caller owns.
std::unique_ptr<t_ptri_cordes> blocComplet() {
  auto p = Cordes(10.5f, 9.25f, 3.75f);
  p->nom = "GEO1";
  p->teinte = {10, 20, 30};
  p->alpha = 200;
  p->posi = {1.5f, 2, -0.25f};
  p->angles = {0.1f, 0.2f, 0.3f};
  p->f_longueur_corne = 0.5f;
  p->f_angle_corne = 30 * kDeg;
  p->f_twist_corne = -5 * kDeg;
  p->f_incidence = 2 * kDeg;
  p->f_RefSupport = "MAT";
  p->f_RefTypeVoile = "MAINSAIL";
  p->f_marge_Amure = 0.125f;
  p->f_marge_Drisse = 0.25f;
  p->f_marge_Ecoute = 0.375f;
  p->f_dirEcoute = 0.5f;
  p->f_twistEcoute = 3 * kDeg;
  p->f_ModeCalculCorne = 1;
  return p;
}

class TriCordesDES : public ::testing::Test {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

TEST_F(TriCordesDES, BlockWritesTheCommonLinesThenTheFifteenValues) {
  t_tri_Cordes geo(blocComplet());
  const t_ptri_cordes& p = geo.pTriCordes();
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);

  // Four of the fifteen values are angles and go through Deg: the block holds radians, the text
  // degrees. The two names stand bare, without quotes, and the gaff mode closes the line as a
  // plain integer.
  const std::string description =
      "description=(" + R(p.f_Gu) + "," + R(p.f_Ch) + "," + R(p.f_Bo) + "," +
      R(p.f_longueur_corne) + "," + Deg(p.f_angle_corne) + "," + Deg(p.f_twist_corne) + "," +
      Deg(p.f_incidence) + ",MAT,MAINSAIL," + R(0.125) + "," + R(0.25) + "," + R(0.375) + "," +
      R(0.5) + "," + Deg(p.f_twistEcoute) + ",1)";
  const std::vector<std::string> attendu = {
      "[GEOCHORD",
      "nom=GEO1",
      "visible=1",
      "couleur=(10,20,30,200)",
      "position=(" + R(1.5) + "," + R(2) + "," + R(-0.25) + ")",
      AnglesToTexteDES(p.angles),
      description,
      "]"};
  EXPECT_EQ(liste.Lines(), attendu);
  // The expected lines are built with the same helper, so these two checks tie its number format
  // to literal text. The prefix description=( has 13 characters and 10.5,9.25, another 10, which
  // gives the 23 compared.
  EXPECT_EQ(R(10.5), "10.5");
  EXPECT_EQ(description.substr(0, 23), "description=(10.5,9.25,");
}

TEST_F(TriCordesDES, NameLineOnlyForANonBlankNameAndVisibilityAsDigit) {
  auto p = Cordes(10, 9.5f, 3.4f);
  // Three spaces make a name that is not empty but still counts as blank, so the name line is
  // dropped and visible moves up to index 1.
  p->nom = "   ";
  p->visible = false;
  t_tri_Cordes geo(std::move(p));
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  ASSERT_GE(liste.Count(), 2);
  EXPECT_EQ(liste[0], "[GEOCHORD");
  EXPECT_EQ(liste[1], "visible=0");
}

TEST_F(TriCordesDES, AtMostOneCodeLineInOrderOfPrecedence) {
  struct Cas {
    bool inter, dev, e3dp, sym;
    const char* ligne;
  };
  // Each row clears the flag that won in the row before. Developpement, for instance, is written
  // only once intersections is off, although both later flags are set.
  const Cas cas[] = {
      {true, true, true, true, "code=intersections"},
      {false, true, true, true, "code=developpement"},
      {false, false, true, true, "code=Ecrire3DP"},
      {false, false, false, true, "code=Symetrique"},
      {false, false, false, false, nullptr},
  };
  for (const Cas& c : cas) {
    auto p = Cordes(10, 9.5f, 3.4f);
    p->intersections = c.inter;
    p->Developpement = c.dev;
    p->Ecrire3DP = c.e3dp;
    // Symetrique gives the code line; it is a different field from f_Symmetrique, which belongs to
    // the gaff computation.
    p->Symetrique = c.sym;
    t_tri_Cordes geo(std::move(p));
    TStringList liste;
    geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
    std::vector<std::string> codes;
    for (const std::string& l : liste.Lines())
      if (l.rfind("code=", 0) == 0) codes.push_back(l);
    if (c.ligne == nullptr) {
      EXPECT_TRUE(codes.empty());
      EXPECT_EQ(liste.Count(), 8);
    } else {
      EXPECT_EQ(codes, std::vector<std::string>{c.ligne});
      EXPECT_EQ(liste[liste.Count() - 3], c.ligne);  // before the description
    }
  }
}

TEST_F(TriCordesDES, DescriptionReadsBackInRadiansWithUpperCaseTexts) {
  auto source = blocComplet();
  // The accented letter checks that upper-casing handles more than ASCII: mât has to come back as
  // MÂT.
  source->f_RefSupport = "mât";
  source->f_RefTypeVoile = "genoa";
  std::string ligne = source->GetLigneDescription();

  t_ptri_cordes p;
  // The line has no value for this flag, so setting it first shows that the reader clears it.
  p.f_Symmetrique = true;
  p.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(p.f_Gu, 10.5f);
  EXPECT_EQ(p.f_Ch, 9.25f);
  EXPECT_EQ(p.f_Bo, 3.75f);
  EXPECT_EQ(p.f_longueur_corne, 0.5f);
  // Angles travel as degrees in text and are turned back into radians, so they are compared with a
  // tolerance while the lengths are compared exactly.
  EXPECT_NEAR(p.f_angle_corne, 30 * kDeg, 1e-7);
  EXPECT_NEAR(p.f_twist_corne, -5 * kDeg, 1e-7);
  EXPECT_NEAR(p.f_incidence, 2 * kDeg, 1e-7);
  EXPECT_NEAR(p.f_twistEcoute, 3 * kDeg, 1e-7);
  EXPECT_EQ(p.f_RefSupport, "MÂT");
  EXPECT_EQ(p.f_RefTypeVoile, "GENOA");
  EXPECT_EQ(p.f_marge_Amure, 0.125f);
  EXPECT_EQ(p.f_marge_Drisse, 0.25f);
  EXPECT_EQ(p.f_marge_Ecoute, 0.375f);
  EXPECT_EQ(p.f_dirEcoute, 0.5f);
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  EXPECT_FALSE(p.f_Symmetrique);
}

TEST_F(TriCordesDES, ShortAndGarbledDescriptionsGiveZeros) {
  struct Cas {
    const char* ligne;
    float gu, ch, bo;
    int32_t mode;
  };
  // Values are taken by position: in (12,,4) the empty second place reads as 0 and 4 still lands
  // in f_Bo. The gaff mode is the fifteenth value, so a line of fourteen, or one with x in that
  // place, gives 0. In the last row 1 is the fifteenth and the extra 7 and 8 are ignored.
  const Cas cas[] = {
      {"description=(12,11,4)", 12, 11, 4, 0},
      {"description=(12,,4)", 12, 0, 4, 0},
      {"description=(abc,def,;;x,)))", 0, 0, 0, 0},
      {"garbage", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
      // Fourteen values: the gaff convention of older files.
      {"description=(10,9.5,3.4,0.01,0,0,0,,,0,0,0,0,0)", 10, 9.5f, 3.4f, 0},
      {"description=(10,9.5,3.4,0.01,0,0,0,,,0,0,0,0,0,x)", 10, 9.5f, 3.4f, 0},
      {"description=(10,9.5,3.4,0.01,0,0,0,,,0,0,0,0,0,1,7,8)", 10, 9.5f, 3.4f, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    // A new block starts at 10, 9.5, 3.4 and mode 1, so the zeros expected here prove that the
    // reader overwrites fields whose values are absent.
    t_ptri_cordes p;
    std::string ligne = c.ligne;
    EXPECT_NO_THROW(p.DES_InitFromLigneDescription(ligne));
    EXPECT_EQ(p.f_Gu, c.gu);
    EXPECT_EQ(p.f_Ch, c.ch);
    EXPECT_EQ(p.f_Bo, c.bo);
    EXPECT_EQ(p.f_marge_Amure, 0);
    EXPECT_EQ(p.f_marge_Ecoute, 0);
    EXPECT_EQ(p.f_dirEcoute, 0);
    EXPECT_EQ(p.f_twistEcoute, 0);
    EXPECT_TRUE(p.f_RefSupport.empty());
    EXPECT_TRUE(p.f_RefTypeVoile.empty());
    EXPECT_EQ(p.f_ModeCalculCorne, c.mode);
  }
}

TEST_F(TriCordesDES, DefaultsOfTheParameterBlock) {
  t_ptri_cordes p;
  EXPECT_EQ(p.nom, "NewChordGeometry");
  EXPECT_EQ(p.f_longueur_corne, 0.01f);
  EXPECT_EQ(p.f_Gu, 10);
  EXPECT_EQ(p.f_Ch, 9.5f);
  EXPECT_EQ(p.f_Bo, 3.4f);
  // A new block uses mode 1, whereas a description without a fifteenth value reads as 0. The
  // difference keeps older lines recognisable as following the older gaff convention.
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  EXPECT_FALSE(p.f_Symmetrique);
  EXPECT_TRUE(p.f_RefSupport.empty());
  t_tri_Cordes geo;
  EXPECT_EQ(geo.f_genre, "GEOCHORD");
  EXPECT_EQ(geo.GetGenreElt(), TRICORDES);
  EXPECT_EQ(geo.NomTypeTriangulation(), "Chord geometry");
  EXPECT_EQ(geo.f_rayon_Englobant, 0);
}

// ---- Binary record

INSTANTIATE_TEST_SUITE_P(Cordes, BlockStream,
                         placementcases::Flux<t_ptri_cordes>(
                             "GEOCHORD",
                             [] {
                               // The flag is on and the mode is 0, both the opposite of a new
                               // block's defaults, so a record that skipped either field would not
                               // compare equal.
                               auto source = blocComplet();
                               source->f_Symmetrique = true;
                               source->f_ModeCalculCorne = 0;
                               return std::shared_ptr<const t_ptri_cordes>(std::move(source));
                             }(),
                             {kVersion}, [](int64_t w) { return 12 * w + (8 + 3) + (8 + 8) + 4 + 1; }, nullptr,
                             [](const t_ptri_cordes& lu, const t_ptri_cordes& a) {
                               // These twelve reals account for the 12 * w in the size formula.
                               // The rest is fixed: 8 + 3 bytes for MAT, 8 + 8 for MAINSAIL, 4 for
                               // the mode and 1 for the flag. With w = 8 the total is 96 + 11 + 16
                               // + 4 + 1 = 128.
                               for (auto champ : {&t_ptri_cordes::f_longueur_corne, &t_ptri_cordes::f_angle_corne,
                                                  &t_ptri_cordes::f_twist_corne, &t_ptri_cordes::f_Gu,
                                                  &t_ptri_cordes::f_Ch, &t_ptri_cordes::f_Bo,
                                                  &t_ptri_cordes::f_marge_Amure, &t_ptri_cordes::f_marge_Drisse,
                                                  &t_ptri_cordes::f_marge_Ecoute, &t_ptri_cordes::f_dirEcoute,
                                                  &t_ptri_cordes::f_twistEcoute, &t_ptri_cordes::f_incidence})
                                 EXPECT_EQ(lu.*champ, a.*champ);
                               EXPECT_EQ(lu.f_RefSupport, "MAT");
                               EXPECT_EQ(lu.f_RefTypeVoile, "MAINSAIL");
                               EXPECT_EQ(lu.f_ModeCalculCorne, 0);
                               EXPECT_TRUE(lu.f_Symmetrique);
                               EXPECT_EQ(lu.nom, "GEO1");
                               EXPECT_EQ(lu.posi, a.posi);
                             }),
                         placementcases::NomFlux);

INSTANTIATE_TEST_SUITE_P(Cordes, ElementRecord,
                         placementcases::AuxLargeurs(placementcases::Cas<t_tri_Cordes>(
                             "GEOCHORD", "GEO1", [] { return std::make_unique<t_tri_Cordes>(blocComplet()); },
                             [](t_tri_Cordes& geo, t_tri_Cordes& source) {
                               EXPECT_EQ(geo.pTriCordes().f_Bo, 3.75f);
                               EXPECT_EQ(geo.NomTypeTriangulation(), "Chord geometry");
                               EXPECT_EQ(geo.angleBo(), 2 * kDeg);
                               EXPECT_TRUE(TrianglesProches(geo.Triangle(), source.Triangle(), 1e-6f));
                             })),
                         placementcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(
    Cordes, KindRegistration,
    ::testing::Values(placementcases::Enregistrement<t_ptri_cordes, t_tri_Cordes>("Cordes", TRICORDES),
                      placementcases::Enregistrement<t_pSupportTriangu, t_SupportTriangu>("Support", SUPPORTTRIANGU)),
    placementcases::NomEnregistrement);

TEST(PlacementRegistration, SupportRecordReadsBackThroughTheFactory) {
  ElementFactory fabrique;
  RegisterPlacementElementClasses(fabrique);
  testsupport::ScriptedDialogs dialogues;
  t_SupportTriangu support;
  TMemoryStream s;
  support.WriteElt3dToStream(&s, kVersion, rtDouble, {}, nullptr, false);
  s.SetPosition(0);
  // The kind is peeked without moving the stream, so CreateNewElement still starts at the
  // beginning of the record.
  auto e = fabrique.CreateNewElement(LireGenreSansAvancer(s), &s, kVersion, rtDouble);
  EXPECT_NE(dynamic_cast<t_SupportTriangu*>(e.get()), nullptr);
  EXPECT_TRUE(dialogues.entries().empty());
}

}  // namespace

}  // namespace tri_cordes_io_test

// blocComplet sits in an unnamed namespace and cannot be named from another source file; this
// function gives other tests the same block, with ownership passing to the caller.
std::unique_ptr<t_ptri_cordes> placementtest::BlocCompletCordes() { return tri_cordes_io_test::blocComplet(); }
