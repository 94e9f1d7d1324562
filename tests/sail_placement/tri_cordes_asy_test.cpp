// The asymmetric chord geometry: the anchorage triangle from three chords, the corners
// pulled in by their margins, the clew swing, placement on a support, messages, the
// global-placement flag, indexed properties and its DES and binary forms.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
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
#include "sail_placement/tri_cordes_asy.h"
#include "scene/element_factory.h"
#include "support/scripted_dialogs.h"

namespace tri_cordes_asy_test {

using namespace placementtest;
using namespace placementcases;

namespace {

constexpr float kTol = 1e-4f;
// The short message. It is also the first line of the long one, so the tests compare whole lists
// of texts and not fragments.
const char* const kCourt = "Asy chord geometry calculation error; invalid input.";
// The triangle these geometries return when their very first calculation fails. It is compared
// with zero tolerance, so it has to match the class's own values exactly.
const t_triangle kSecours{{0, 0, 0}, {0, 20, 0}, {-20, 0, 0}, {-20, 20, 0}};

// Takes luff, leech and foot chords in that order. Everything else keeps its default: margins and
// twists of 0, a peak length of 0.01, sail type GENOA and no support.
std::unique_ptr<t_ptri_cordesAsy> Asy(float gu, float ch, float bo) {
  auto p = std::make_unique<t_ptri_cordesAsy>();
  p->f_Gu = gu;
  p->f_Ch = ch;
  p->f_Bo = bo;
  return p;
}

// Can make the peak placement throw.
class t_triCordesAsyEspion : public t_tri_CordesAsy {
public:
  using t_tri_CordesAsy::t_tri_CordesAsy;
  // Off by default, so construction and any earlier calculation behave normally until a test turns
  // it on.
  bool f_lever = false;

protected:
  // Called during the calculation of the triangle, which makes it a way to raise an exception in
  // the middle of one whose chords are good.
  t_vect3 PlacerCorne(const t_vect3& a, const t_vect3& d, const t_vect3& e) override {
    if (f_lever) throw std::runtime_error("peak");
    return t_tri_CordesAsy::PlacerCorne(a, d, e);
  }
};

t_vect3 sub(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float dot(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

class TriCordesAsy : public ::testing::Test {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

// ---- The triangle

TEST_F(TriCordesAsy, ZeroMarginsAndTwistGiveTheChordGeometrysCorners) {
  // Three shapes: the leech shorter than the luff, the leech longer, and an equilateral one. With
  // no margins each corner must coincide with its anchorage, so the plain chord geometry serves as
  // the reference.
  for (const auto& [gu, ch, bo] : {std::tuple{10.f, 9.5f, 3.4f}, std::tuple{8.f, 8.5f, 4.f},
                                   std::tuple{6.f, 6.f, 6.f}}) {
    t_tri_CordesAsy asy(Asy(gu, ch, bo));
    t_tri_Cordes cordes(Cordes(gu, ch, bo));
    EXPECT_TRUE(TrianglesProches(asy.Triangle(), cordes.Triangle(), kTol));
    EXPECT_TRUE(PointsProches(asy.AncrageAmure(), asy.Amure(), kTol));
    EXPECT_TRUE(PointsProches(asy.AncrageDrisse(), asy.Drisse(), kTol));
    EXPECT_TRUE(PointsProches(asy.AncrageEcoute(), asy.Ecoute(), kTol));
    EXPECT_TRUE(asy.TrianguValide());
  }
  EXPECT_TRUE(dialogues_.entries().empty());
}

TEST_F(TriCordesAsy, MarginsPullTheCornersInFromTheAnchorages) {
  auto p = Asy(10, 9.5f, 3.4f);
  // The clew margin stays 0, which is why only the tack and the head move here.
  p->f_marge_Amure = 0.5f;
  p->f_marge_Drisse = 0.25f;
  t_tri_CordesAsy geo(std::move(p));
  const t_vect3 AT = geo.AncrageAmure();
  const t_vect3 AH = geo.AncrageDrisse();
  EXPECT_TRUE(PointsProches(AT, {0, 0, 0}, kTol));
  // The chords span the anchorages, not the corners: the luff chord of 10 is found between AT and
  // AH, while the corners end up 0.75 closer together.
  EXPECT_NEAR(distance(AT, AH), 10, kTol);
  EXPECT_TRUE(PointsProches(geo.AncrageEcoute(), {-3.4f, 0, 0}, kTol));
  // Unit vector up the luff; dividing by 10 is enough because the tack anchorage is the origin.
  // The head anchorage is at about (-3.134, 9.496), so the tack moves to about (-0.157, 0.475).
  const t_vect3 L{AH[0] / 10, AH[1] / 10, 0};
  EXPECT_TRUE(PointsProches(geo.Amure(), {0.5f * L[0], 0.5f * L[1], 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Drisse(), {AH[0] - 0.25f * L[0], AH[1] - 0.25f * L[1], 0}, kTol));
}

TEST_F(TriCordesAsy, SheetTwistSwingsTheClewOutOfTheSailPlane) {
  auto plat = Asy(10, 9.5f, 3.4f);
  plat->f_marge_Ecoute = 0.5f;
  plat->f_dirEcoute = 0.4f;
  // Copied before plat is moved from below. The two blocks differ only in the sheet twist, so any
  // difference between the clews comes from it.
  auto tourne = std::make_unique<t_ptri_cordesAsy>(*plat);
  tourne->f_twistEcoute = 20 * kDeg;
  t_tri_CordesAsy a(std::move(plat));
  t_tri_CordesAsy b(std::move(tourne));
  const t_vect3 AC = a.AncrageEcoute();
  EXPECT_NEAR(a.Ecoute()[2], 0, kTol);
  EXPECT_NEAR(distance(a.Ecoute(), AC), 0.5f, kTol);
  // The twist moves the clew sideways by at most 0.5 · sin 20°, about 0.17, and by less when the
  // margin is not square to the luff. The limit of 0.05 only shows that it has clearly left the
  // plane.
  EXPECT_GT(std::fabs(b.Ecoute()[2]), 0.05f);
  EXPECT_NEAR(distance(b.Ecoute(), AC), 0.5f, kTol);
  // Turned about the luff direction: the component along the luff is kept.
  const t_vect3 v = sub(a.Drisse(), a.Amure());
  EXPECT_NEAR(dot(sub(a.Ecoute(), AC), v), dot(sub(b.Ecoute(), AC), v), 1e-3f);
  EXPECT_TRUE(b.TrianguValide());
}

// ---- Invalid input and messages

TEST_F(TriCordesAsy, ChordsBreakingTheTriangleGiveOneShortMessageAndTheFallback) {
  // 1 + 1 is less than 3, so the luff and the leech cannot meet above the foot.
  t_tri_CordesAsy geo(Asy(1, 1, 3));
  EXPECT_FALSE(geo.TrianguValide());
  EXPECT_TRUE(TrianglesProches(geo.Triangle(), kSecours, 0));
  EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
  // A second request returns the stored outcome without another message.
  geo.Triangle();
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kCourt});
}

TEST_F(TriCordesAsy, ZeroFootWithEqualChordsIsInvalidInsteadOfNotANumber) {
  // These chords pass a plain triangle inequality, since 5 + 0 is not less than 5. Solving for the
  // head divides by twice the foot, though, which gives 0 / 0, so a zero foot has to be refused
  // separately.
  t_tri_CordesAsy geo(Asy(5, 5, 0));
  EXPECT_FALSE(geo.TrianguValide());
  EXPECT_TRUE(TrianglesProches(geo.Triangle(), kSecours, 0));
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kCourt});
}

TEST_F(TriCordesAsy, CaughtExceptionGivesTheLongMessageThenTheShortOne) {
  t_triCordesAsyEspion geo(Asy(10, 9.5f, 3.4f));
  geo.f_lever = true;
  // Drops any result already calculated, so the next request really calculates again and reaches
  // the throwing override.
  geo.invalider3D();
  EXPECT_FALSE(geo.TrianguValide());
  // The exception does not escape, and the calculation counts as done although it failed.
  EXPECT_TRUE(geo.initOk());
  // The long text lists the inputs with five decimals: the chords, then the margins and sheet
  // direction, then the peak values, where 0.01 is the default peak length. Its lines are
  // separated by a carriage return and a line feed.
  const std::string longMessage =
      "Asy chord geometry calculation error; invalid input.\r\n"
      "(Lu=10.00000, Le=9.50000, F=3.40000)\r\n"
      "(Tm=0.00000, Hm=0.00000, Cm=0.00000, Cd=0.00000)\r\n"
      "(Ha=0.00000, Hl=0.01000, Ht=0.00000)";
  EXPECT_EQ(dialogues_.texts(), (std::vector<std::string>{longMessage, kCourt}));
}

// ---- Placement flag

TEST_F(TriCordesAsy, GlobalPlacementFollowsTheSupportNameAndIsCopied) {
  t_tri_CordesAsy geo;
  EXPECT_FALSE(geo.f_positionnementGlobal);
  EXPECT_EQ(geo.pTriCordesAsy().f_RefTypeVoile, "GENOA");
  // The name alone sets the flag: there is no scene here in which a support called MAT could be
  // found.
  geo.pTriCordesAsy().f_RefSupport = "MAT";
  geo.ReInitFromParams(false);
  EXPECT_TRUE(geo.f_positionnementGlobal);

  // Deliberately at odds with the support name, which is still set. A copy that worked the flag
  // out again from the name would give true.
  geo.f_positionnementGlobal = false;
  auto copie = geo.get_copy();
  EXPECT_FALSE(copie->f_positionnementGlobal);
  geo.f_positionnementGlobal = true;
  EXPECT_TRUE(geo.get_copy()->f_positionnementGlobal);

  // Init starts from false: without a support it stays so.
  geo.pTriCordesAsy().f_RefSupport.clear();
  // Set to true first, so the final false can only come from Init.
  geo.f_positionnementGlobal = true;
  geo.Init();
  EXPECT_FALSE(geo.f_positionnementGlobal);
}

TEST_F(TriCordesAsy, WithoutASupportThePublishedPointsAreLocal) {
  SceneSupport scene;
  auto p = Asy(10, 9.5f, 3.4f);
  // A position away from the origin, so local and scene coordinates differ and the comparisons
  // below can tell them apart.
  p->posi = {5, 1, 0};
  // Ownership passes to the scene and the test keeps a plain pointer, so the scene has to outlive
  // every use of it.
  t_tri_CordesAsy* geo = scene.ajouter(std::make_unique<t_tri_CordesAsy>(std::move(p)));
  geo->ReInitFromParams(true);
  EXPECT_FALSE(geo->f_positionnementGlobal);
  const TStringList& noms = geo->GetNomAncragesInduits();
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft"}));
  const t_liste_vect3& points = geo->GetAncragesInduits();
  EXPECT_EQ(points.get_element(0), geo->Ecoute());
  EXPECT_EQ(points.get_element(1), geo->Amure());
  EXPECT_EQ(points.get_element(2), geo->Drisse());
  EXPECT_EQ(points.get_element(3), geo->Corne());
  EXPECT_EQ(geo->Noeuds().Count(), 7);
  EXPECT_EQ(geo->Mailles().Count(), 4);
}

TEST_F(TriCordesAsy, AsySailTypeOnASupportTakesTheGenoaBranchWithTheLuffChord) {
  // The text "asy" counts in capitals or small letters and anywhere in the type, as "my asy"
  // shows; GENOA takes the same branch.
  for (const char* type : {"ASYSPI", "my asy", "GENOA"}) {
    SCOPED_TRACE(type);
    SceneSupport scene;  // raked and bent
    auto p = Asy(10, 9.5f, 3.4f);
    p->f_RefSupport = "MAT";
    p->f_RefTypeVoile = type;
    // Margins that are not zero separate the corners from the anchorages. It is the anchorages
    // that have to land on the mast.
    p->f_marge_Amure = 0.2f;
    p->f_marge_Drisse = 0.3f;
    t_tri_CordesAsy* geo = scene.ajouter(std::make_unique<t_tri_CordesAsy>(std::move(p)));
    geo->ReInitFromParams(true);
    EXPECT_TRUE(geo->f_positionnementGlobal);
    // Anchorages are kept in the local frame, so they go through the placement matrix before being
    // compared with points of the scene.
    const t_vect3 AT = placer(geo->f_position, geo->AncrageAmure());
    const t_vect3 AH = placer(geo->f_position, geo->AncrageDrisse());
    EXPECT_TRUE(PointsProches(AT, {0, 0, 0}, kTol));
    t_vect2 Q;
    const t_polygone_2d avant(scene.support->polygoneAvantMat());
    // The head anchorage must be where the front outline of the mast crosses a circle of radius
    // 10, the luff chord, about the origin where the tack sits. On a bent mast this is a
    // straight-line distance and not a length along the outline.
    ASSERT_TRUE(avant.IntersectionCercle({0, 0}, Q, 10));
    EXPECT_TRUE(PointsProches(AH, {Q[0], Q[1], 0}, kTol));
    // Published in the scene.
    EXPECT_TRUE(PointsProches(geo->GetAncragesInduits().get_element(1),
                              placer(geo->f_position, geo->Amure()), kTol));
  }
}

TEST_F(TriCordesAsy, OtherSailTypeOnASupportKeepsItsOwnPlacement) {
  SceneSupport scene;
  auto p = Asy(10, 9.5f, 3.4f);
  p->f_RefSupport = "MAT";
  // Contains neither "asy" nor GENOA, so the support is ignored for placing and the position in
  // the block is used, with no rotation and a scale of 1.
  p->f_RefTypeVoile = "SPINNAKER";
  p->posi = {1, 2, 0};
  t_tri_CordesAsy* geo = scene.ajouter(std::make_unique<t_tri_CordesAsy>(std::move(p)));
  geo->ReInitFromParams(true);
  t_mat44 attendu;
  MatriceTransformation44({0, 0, 0}, {1, 2, 0}, 1, attendu);
  EXPECT_EQ(geo->f_position, attendu);
  // The flag follows the support name and not the branch taken, so it is true even though the mast
  // did not place the sail.
  EXPECT_TRUE(geo->f_positionnementGlobal);
}

// ---- Indexed properties

TEST_F(TriCordesAsy, IndexedPropertiesReadAllAndWriteOnlyTheWritableOnes) {
  t_tri_CordesAsy geo(Asy(10, 9.5f, 3.4f));
  t_ptri_cordesAsy& p = geo.pTriCordesAsy();
  p.f_incidence = 0.1f;
  EXPECT_EQ(geo.GetByIndex(1), 10);
  EXPECT_EQ(geo.GetByIndex(2), 9.5f);
  EXPECT_EQ(geo.GetByIndex(3), 3.4f);
  EXPECT_EQ(geo.GetByIndex(7), 0.1f);
  // Inside a bracket the invalidation is not followed by a new placement and computation.
  geo.BeginUpdate();
  // Indices 1, 2, 3 and 7 can be read but not written here, and 0 and 13 are unknown. All six
  // ignore the value, yet the write still invalidates.
  for (int32_t lecture : {1, 2, 3, 7, 0, 13}) {
    geo.SetInitOk(true);
    const float avant = geo.GetByIndex(lecture);
    geo.SetByIndex(lecture, 42);
    EXPECT_EQ(geo.GetByIndex(lecture), avant) << lecture;
    EXPECT_FALSE(geo.initOk()) << lecture;
  }
  // Closing the bracket carries out the placement and calculation that were held back, which makes
  // the flag true again.
  geo.EndUpdate();
  EXPECT_TRUE(geo.initOk());
  // The order differs from the field order one might expect: the head margin is 9 and the clew
  // margin 10.
  const std::pair<int32_t, float*> ecrits[] = {
      {4, &p.f_longueur_corne}, {5, &p.f_angle_corne},  {6, &p.f_twist_corne},
      {8, &p.f_marge_Amure},    {9, &p.f_marge_Drisse}, {10, &p.f_marge_Ecoute},
      {11, &p.f_dirEcoute},     {12, &p.f_twistEcoute}};
  for (const auto& [indice, champ] : ecrits) {
    // Multiples of an eighth are exact in binary, so exact comparison works; index 5, for example,
    // gets 0.625.
    geo.SetByIndex(indice, 0.125f * indice);
    EXPECT_EQ(*champ, 0.125f * indice) << indice;
    EXPECT_EQ(geo.GetByIndex(indice), 0.125f * indice) << indice;
  }
  geo.UpdateAngleTetiere(30);
  EXPECT_NEAR(p.f_twist_corne, 30 * kDeg, 1e-7);
  // The incidence ignores writes through index 7 but can be changed here, with degrees coming in
  // and radians stored. The foot angle takes the same value.
  geo.UpdateAngleBordure(10);
  EXPECT_NEAR(p.f_incidence, 10 * kDeg, 1e-7);
  EXPECT_NEAR(geo.angleBo(), 10 * kDeg, 1e-7);
}

// ---- DES and binary forms

std::unique_ptr<t_ptri_cordesAsy> blocComplet() {
  // Lengths are chosen to be exact in binary, so they print briefly and read back unchanged. Every
  // field differs from its default except the calculation mode.
  auto p = Asy(10.5f, 9.25f, 3.75f);
  p->nom = "ASY1";
  p->f_longueur_corne = 0.5f;
  p->f_angle_corne = 30 * kDeg;
  p->f_twist_corne = -5 * kDeg;
  p->f_incidence = 2 * kDeg;
  // The two texts have 3 and 6 characters. The expected block size further down counts them, with
  // 8 more bytes for each, so a change here must be made there as well.
  p->f_RefSupport = "MAT";
  p->f_RefTypeVoile = "ASYSPI";
  p->f_marge_Amure = 0.125f;
  p->f_marge_Drisse = 0.25f;
  p->f_marge_Ecoute = 0.375f;
  p->f_dirEcoute = 0.5f;
  p->f_twistEcoute = 3 * kDeg;
  p->f_ModeCalculCorne = 1;
  return p;
}

TEST_F(TriCordesAsy, DescriptionHasTheChordsFifteenValues) {
  t_tri_CordesAsy geo(blocComplet());
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  ASSERT_GE(liste.Count(), 3);
  EXPECT_EQ(liste[0], "[GEOCHORDASY");
  const std::string ligne = liste[liste.Count() - 2];
  EXPECT_EQ(ligne.substr(0, 28), "description=(10.5,9.25,3.75,");
  // The search starts after the angles, whose digits the test leaves open. It covers the two texts
  // and the four values after them.
  EXPECT_NE(ligne.find(",MAT,ASYSPI,0.125,0.25,0.375,0.5,"), std::string::npos);
  EXPECT_EQ(ligne.substr(ligne.size() - 3), ",1)");
  EXPECT_EQ(liste[liste.Count() - 1], "]");

  // The reader takes a string it may change, so it gets a copy and the written line stays intact.
  std::string relu = ligne;
  t_ptri_cordesAsy p;
  p.DES_InitFromLigneDescription(relu);
  EXPECT_EQ(p.f_Bo, 3.75f);
  EXPECT_NEAR(p.f_angle_corne, 30 * kDeg, 1e-6);
  EXPECT_NEAR(p.f_twistEcoute, 3 * kDeg, 1e-6);
  EXPECT_EQ(p.f_RefTypeVoile, "ASYSPI");
  EXPECT_EQ(p.f_ModeCalculCorne, 1);

  // Nine of the fifteen values, with the texts in small letters. The support name is turned into
  // capitals, and the missing values become 0: not the default mode of 1, and not the 0.5 sheet
  // direction left by the previous read.
  std::string court = "description=(12,11,4,0.01,0,0,0,mat,genoa)";
  p.DES_InitFromLigneDescription(court);
  EXPECT_EQ(p.f_RefSupport, "MAT");
  EXPECT_EQ(p.f_ModeCalculCorne, 0);
  EXPECT_EQ(p.f_dirEcoute, 0);
}

TEST_F(TriCordesAsy, DefaultsAndIdentity) {
  t_ptri_cordesAsy p;
  EXPECT_EQ(p.nom, "NewAsyChordGeometry");
  EXPECT_EQ(p.f_RefTypeVoile, "GENOA");
  EXPECT_EQ(p.f_longueur_corne, 0.01f);
  EXPECT_EQ(p.f_Gu, 10);
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  t_tri_CordesAsy geo;
  EXPECT_EQ(geo.GetGenreElt(), TRICORDESASY);
  EXPECT_EQ(geo.f_genre, "GEOCHORDASY");
  EXPECT_EQ(geo.NomTypeTriangulation(), "AsyChord geometry");
}

// No symmetry byte.
INSTANTIATE_TEST_SUITE_P(CordesAsy, BlockStream,
                         placementcases::Flux<t_ptri_cordesAsy>(
                             "GEOCHORDASY", std::shared_ptr<const t_ptri_cordesAsy>(blocComplet()), {kVersion},
                             [](int64_t w) { return 12 * w + (8 + 3) + (8 + 6) + 4; }, nullptr, nullptr),
                         placementcases::NomFlux);

INSTANTIATE_TEST_SUITE_P(CordesAsy, ElementRecord,
                         placementcases::AuxLargeurs(placementcases::Cas<t_tri_CordesAsy>(
                             "GEOCHORDASY", "ASY1", [] { return std::make_unique<t_tri_CordesAsy>(blocComplet()); },
                             [](t_tri_CordesAsy& geo, t_tri_CordesAsy&) {
                               // Comparing the sail type is enough to show that the second of the
                               // two texts came back whole.
                               EXPECT_EQ(geo.pTriCordesAsy().f_RefTypeVoile, "ASYSPI");
                             })),
                         placementcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(CordesAsy, BlockCutShort,
                         placementcases::CoupesAuxLargeurs<t_ptri_cordesAsy>("GEOCHORDASY",
                                                                             [] { return blocComplet(); }),
                         placementcases::NomCoupe);

}  // namespace

}  // namespace tri_cordes_asy_test
