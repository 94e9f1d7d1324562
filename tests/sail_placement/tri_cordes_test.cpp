// The chord geometry's computation: the triangle from three chords, the anchorages, the
// gaff, the invalid-input paths and the by-name and by-index parameter access.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/ke_triangle_repere.h"
#include "placement_fixtures.h"
#include "placement_kind_cases.h"
#include "platform/string_list.h"
#include "support/scripted_dialogs.h"

namespace tri_cordes_test {

using namespace placementtest;
using namespace placementcases;

namespace {

constexpr float kTol = 1e-4f;
const char* const kCourt = "Geometry calculation error; invalid input.";
// The triangle held when a computation fails. Failures without an exception are compared on all
// four corners; after an exception only the peak is expected to keep this value, because corners
// already computed stay.
const t_triangle kSecours{{0, 0, 0}, {0, 20, 0}, {-20, 0, 0}, {-20, 20, 0}};

std::vector<int32_t> rangee(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }

// Counts the computations that reach the peak, and can make the peak placement throw.
class t_triCordesEspion : public t_tri_Cordes {
public:
  using t_tri_Cordes::t_tri_Cordes;
  int32_t f_calculs = 0;
  int32_t f_placements = 0;
  bool f_lever = false;

  bool PositionnerSurSupport() override {
    ++f_placements;
    return t_tri_Cordes::PositionnerSurSupport();
  }

protected:
  // Runs in place of the base version only once the base constructor has finished, since virtual
  // calls made during construction do not reach a derived override. Tests therefore compare
  // counter differences, not totals.
  t_vect3 PlacerCorne(const t_vect3& a, const t_vect3& d, const t_vect3& e) override {
    ++f_calculs;
    if (f_lever) throw std::runtime_error("peak");
    return t_tri_Cordes::PlacerCorne(a, d, e);
  }
};

class TriCordes : public ::testing::Test {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

// ---- The triangle

TEST_F(TriCordes, DefaultChordsGiveTheReferenceTriangle) {
  t_tri_Cordes geo;
  const t_triangle t = geo.Triangle();
  EXPECT_TRUE(PointsProches(t.amure, {0, 0, 0}, kTol));
  EXPECT_TRUE(PointsProches(t.ecoute, {-3.4f, 0, 0}, kTol));
  // From the three chords the head's x is -(10^2 + 3.4^2 - 9.5^2) / (2 * 3.4) = -21.31 / 6.8 =
  // -3.13382, and its y is the root of 100 - 9.821, about 9.4963. The written x is rounded to
  // -3.1340, hence the wider 2e-4.
  EXPECT_TRUE(PointsProches(t.drisse, {-3.1340f, 9.4962f, 0}, 2e-4f));
  EXPECT_NEAR(distance(t.drisse, t.ecoute), 9.5f, kTol);
  EXPECT_NEAR(distance(t.drisse, t.amure), 10.0f, kTol);
  EXPECT_NEAR(distance(t.corne, t.drisse), 0.01f, kTol);
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(PointsProches(geo.AncrageAmure(), {0, 0, 0}, kTol));
  EXPECT_TRUE(dialogues_.entries().empty());

  const TStringList& noms = geo.GetNomAncragesInduits();
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft", "ClewAnc",
                                                    "TackAnc", "HeadFwdAnc"}));
  const t_liste_vect3& points = geo.GetAncragesInduits();
  ASSERT_EQ(points.Count(), 7);
  EXPECT_EQ(points.get_element(0), t.ecoute);
  EXPECT_EQ(points.get_element(1), t.amure);
  EXPECT_EQ(points.get_element(2), t.drisse);
  EXPECT_EQ(points.get_element(3), t.corne);
  const t_liste_mat44& rotations = geo.GetRotAncragesInduits();
  ASSERT_EQ(rotations.Count(), 7);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(rotations.get_element(i), mat44_identite) << i;
}

TEST_F(TriCordes, LuffEqualToTheHeightPutsTheHeadAboveTheTack) {
  // 3-4-5: the height over the foot is exactly the luff chord.
  t_tri_Cordes geo(Cordes(4, 5, 3));
  EXPECT_TRUE(PointsProches(geo.Drisse(), {0, 4, 0}, kTol));
  EXPECT_TRUE(PointsProches(geo.Ecoute(), {-3, 0, 0}, kTol));
  EXPECT_TRUE(geo.TrianguValide());
}

TEST_F(TriCordes, MarginsMoveTheAnchoragesAlongTheLuffAndTheSheet) {
  auto bloc = Cordes(10, 9.5f, 3.4f);
  bloc->f_marge_Amure = 0.5f;
  bloc->f_marge_Drisse = 0.3f;
  bloc->f_marge_Ecoute = 0.2f;
  bloc->f_dirEcoute = 0.3f;
  t_tri_Cordes geo(std::move(bloc));
  const t_triangle t = geo.Triangle();
  const t_vect3 AT = geo.AncrageAmure(), AH = geo.AncrageDrisse(), AC = geo.AncrageEcoute();

  EXPECT_TRUE(PointsProches(AT, {0, 0, 0}, kTol));
  EXPECT_NEAR(distance(AT, t.amure), 0.5f, kTol);
  EXPECT_NEAR(distance(t.drisse, AH), 0.3f, kTol);
  EXPECT_NEAR(distance(AT, AH), 10.8f, kTol);  // the luff line, both margins outside
  EXPECT_NEAR(distance(AC, t.ecoute), 0.2f, kTol);
  // The tack anchorage to clew anchorage line lies on the negative x axis.
  EXPECT_NEAR(AC[1], 0, kTol);
  EXPECT_LT(AC[0], 0);
  // The clew anchorage lies on the sheet line from 0.3 of the luff through the clew.
  const t_vect3 S{t.amure[0] + 0.3f * (t.drisse[0] - t.amure[0]),
                  t.amure[1] + 0.3f * (t.drisse[1] - t.amure[1]), 0};
  // The two distances add up only when the clew lies on the straight line between S and the
  // anchorage, so this one equation checks both the direction and the 0.2 margin.
  EXPECT_NEAR(distance(S, AC), distance(S, t.ecoute) + 0.2f, kTol);
  EXPECT_TRUE(PointsProches(geo.AncrageCorne(), t.corne, 0));
  // The chords are kept by the turn.
  EXPECT_NEAR(distance(t.amure, t.drisse), 10, kTol);
  EXPECT_NEAR(distance(t.ecoute, t.drisse), 9.5f, kTol);
  EXPECT_NEAR(distance(t.amure, t.ecoute), 3.4f, kTol);
}

TEST_F(TriCordes, SheetFromTheTackPutsTheClewAnchorageOnTheFootLine) {
  auto bloc = Cordes(10, 9.5f, 3.4f);
  bloc->f_marge_Ecoute = 0.25f;
  t_tri_Cordes geo(std::move(bloc));
  EXPECT_TRUE(PointsProches(geo.Ecoute(), {-3.4f, 0, 0}, kTol));
  // f_dirEcoute keeps its default, and the sheet line then starts at the tack and follows the
  // foot: 3.4 + 0.25 = 3.65 aft of the tack.
  EXPECT_TRUE(PointsProches(geo.AncrageEcoute(), {-3.65f, 0, 0}, kTol));
}

// ---- Invalid input

TEST_F(TriCordes, BrokenTriangleInequalityEndsInvalidWithOneMessage) {
  // 1 + 1 < 3, so the chords cannot close. The message is expected right after construction, with
  // no getter called, because building the element already computes it.
  t_tri_Cordes geo(Cordes(1, 1, 3));
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kCourt});
  EXPECT_EQ(dialogues_.entries()[0].kind, RecordingDialogs::Kind::Notice);
  EXPECT_FALSE(geo.TrianguValide());
  EXPECT_EQ(geo.Triangle(), kSecours);
  EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
  EXPECT_EQ(geo.GetAncragesInduits().Count(), 0);

  // Reading again computes nothing more.
  geo.Triangle();
  // An invalid result is kept as a finished one; without that, each getter would compute again and
  // show the message again.
  geo.TrianguValide();
  EXPECT_EQ(dialogues_.texts().size(), 1u);

  geo.SetParams(10, 9.5f, 3.4f, 0.01f, 0, 0, 0);
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 7);
  EXPECT_EQ(dialogues_.texts().size(), 1u);
}

TEST_F(TriCordes, ExceptionInsideTheComputationShowsTheLongMessageThenTheShortOne) {
  t_triCordesEspion geo;
  dialogues_.clear();
  geo.f_lever = true;
  geo.invalider3D();

  // The values are those of a default block in five decimals: chords 10, 9.5 and 3.4, a gaff
  // length of 0.01 at Hl and zero elsewhere.
  const std::string longMessage =
      "Chord geometry calculation error; invalid input.\r\n"
      "(Lu=10.00000, Le=9.50000, F=3.40000)\r\n"
      "(Tm=0.00000, Hm=0.00000, Cm=0.00000, Cd=0.00000)\r\n"
      "(Ha=0.00000, Hl=0.01000, Ht=0.00000)";
  EXPECT_EQ(dialogues_.texts(), (std::vector<std::string>{longMessage, kCourt}));
  // initOk() tells that a computation has run, not that it succeeded; TrianguValide() carries the
  // result.
  EXPECT_TRUE(geo.initOk());
  EXPECT_FALSE(geo.TrianguValide());
  // The corners reached before the fault are kept; the peak stays the fallback one.
  EXPECT_TRUE(PointsProches(geo.Ecoute(), {-3.4f, 0, 0}, kTol));
  EXPECT_EQ(geo.Corne(), kSecours.corne);
  EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
}

TEST_F(TriCordes, NonFiniteResultsEndInvalidWithTheFallbackPoints) {
  struct Cas {
    const char* nom;
    float gu, ch, bo, corne;
    bool symetrique;
  };
  // In the first row the law of cosines divides by the foot: (25 + 0 - 25) / 0 is not a number,
  // though 5, 5, 0 passes a plain triangle inequality. In the second the luff has no length and so
  // no direction. In the third the symmetric angle needs the arcsine of (5 - 0.01) / 2 / 1 =
  // 2.495, which does not exist.
  const Cas cas[] = {
      {"zero foot, equal luff and leech", 5, 5, 0, 0.01f, false},
      {"zero luff, equal leech and foot", 0, 3, 3, 0.01f, false},
      {"symmetric head offset beyond the luff", 1, 1, 5, 0.01f, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogues_.clear();
    auto bloc = Cordes(c.gu, c.ch, c.bo);
    bloc->f_longueur_corne = c.corne;
    bloc->f_Symmetrique = c.symetrique;
    bloc->f_angle_corne = 0.1f;
    t_tri_Cordes geo(std::move(bloc));
    EXPECT_FALSE(geo.TrianguValide());
    EXPECT_EQ(geo.Triangle(), kSecours);
    EXPECT_EQ(geo.AncrageDrisse(), (t_vect3{0, 0, 0}));
    EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kCourt});
    EXPECT_EQ(geo.GetAncragesInduits().Count(), 0);
    // Nothing that cannot be saved goes back into the block.
    EXPECT_TRUE(std::isfinite(geo.pTriCordes().f_Ch));
    EXPECT_TRUE(std::isfinite(geo.pTriCordes().f_angle_corne));
    for (int32_t i = 0; i < geo.f_Noeuds.Count(); ++i)
      EXPECT_TRUE(std::isfinite(geo.f_Noeuds.get_element(i)[1]));
  }
}

// ---- Gaff

TEST_F(TriCordes, SymmetricModeWritesTheDerivedGaffBackIntoTheBlock) {
  auto bloc = Cordes(10, 9.5f, 3.4f);
  bloc->f_Symmetrique = true;
  bloc->f_longueur_corne = 1;
  bloc->f_twist_corne = 0.3f;
  t_tri_Cordes geo(std::move(bloc));
  const t_ptri_cordes& p = geo.pTriCordes();
  // Half the difference between foot and gaff is (3.4 - 1) / 2 = 1.2, and the luff of 10 leans by
  // the matching arcsine. The leech follows from the height cos(angle) * 10 = 9.928 and the
  // remaining 3.4 - 1.2 = 2.2: about 10.169 in place of the 9.5 given.
  const double angle = -std::asin(1.2 / 10);
  EXPECT_EQ(p.f_twist_corne, 0);
  EXPECT_NEAR(p.f_angle_corne, angle, 1e-6);
  EXPECT_NEAR(p.f_Ch, std::sqrt(std::pow(std::cos(angle) * 10, 2) + 2.2 * 2.2), 1e-5);
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_NEAR(distance(geo.Drisse(), geo.Ecoute()), p.f_Ch, kTol);
}

TEST_F(TriCordes, OlderGaffConventionIsRestatedAtTheFirstComputation) {
  auto bloc = Cordes(10, 9.5f, 3.4f);
  bloc->f_longueur_corne = 1.5f;
  bloc->f_angle_corne = 0.4f;
  bloc->f_twist_corne = 0.25f;
  bloc->f_ModeCalculCorne = 0;
  t_tri_Cordes geo(std::move(bloc));
  const t_ptri_cordes& p = geo.pTriCordes();
  // Mode 1 now records that the angles have been restated, so a later computation does not convert
  // them a second time.
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  EXPECT_NE(p.f_angle_corne, 0.4f);

  const t_triangle t = geo.Triangle();
  // The peak is worked out here, apart from the element, from the values as first given. Matching
  // it shows that only the numbers changed and not the shape.
  const t_vect3 ancien = PointParAnglesDansTriangle3d(t.amure, t.drisse, t.ecoute, 1.5f, 0.4f, 0.25f, 0);
  EXPECT_TRUE(PointsProches(t.corne, ancien, 1e-5f));
  EXPECT_NEAR(distance(t.corne, t.drisse), 1.5f, 1e-5f);
}

TEST_F(TriCordes, AdapteGivesBackTheComputedCornersPeakIncluded) {
  auto bloc = Cordes(9, 8, 4);
  bloc->f_longueur_corne = 1.2f;
  bloc->f_angle_corne = 0.3f;
  bloc->f_twist_corne = -0.2f;
  t_tri_Cordes source(std::move(bloc));
  const t_triangle t = source.Triangle();

  t_tri_Cordes geo;
  geo.pTriCordes().f_incidence = 0.5f;
  geo.Adapte(t);
  EXPECT_NEAR(geo.CordeGu(), 9, kTol);
  EXPECT_NEAR(geo.CordeCh(), 8, kTol);
  EXPECT_NEAR(geo.CordeBo(), 4, kTol);
  EXPECT_NEAR(geo.Angle_corne(), 0.3f, kTol);
  EXPECT_NEAR(geo.Twist_corne(), -0.2f, kTol);
  EXPECT_EQ(geo.Incidence(), 0);
  EXPECT_TRUE(TrianglesProches(geo.Triangle(), t, kTol));
}

// ---- Parameter access

TEST_F(TriCordes, ByNameKeysAreExactAndModifParamOnlyStores) {
  t_triCordesEspion geo;
  const struct {
    const char* cle;
    int32_t indice;
  } cles[] = {{"GU", 1}, {"CH", 2}, {"BO", 3}, {"LONGUEUR_CORNE", 4},
              {"ANGLE_CORNE", 5}, {"TWIST_CORNE", 6}, {"INCIDENCE", 7}};
  for (const auto& c : cles) EXPECT_EQ(geo.valeurParam(c.cle), geo.GetByIndex(c.indice)) << c.cle;

  const t_triangle avant = geo.Triangle();
  const int32_t calculs = geo.f_calculs;
  // modifParam changes the block and nothing else: the triangle below stays the old one and the
  // counter does not move until invalider3D() is called.
  geo.modifParam("GU", 12);
  EXPECT_EQ(geo.pTriCordes().f_Gu, 12);
  EXPECT_EQ(geo.valeurParam("GU"), 12);
  EXPECT_EQ(geo.Triangle(), avant);
  EXPECT_EQ(geo.f_calculs, calculs);

  // A lower-case key and a partial one match nothing: the write is dropped and the read gives 0.
  geo.modifParam("gu", 7);
  geo.modifParam("ANGLE", 7);
  EXPECT_EQ(geo.pTriCordes().f_Gu, 12);
  EXPECT_EQ(geo.valeurParam("gu"), 0);
  EXPECT_EQ(geo.valeurParam("ANGLE"), 0);

  // Brings the stored 12 into effect. The chords still close, since 9.5 + 3.4 = 12.9 is longer
  // than the luff.
  geo.invalider3D();
  EXPECT_NEAR(distance(geo.Amure(), geo.Drisse()), 12, kTol);
}

TEST_F(TriCordes, IndexedPropertiesReadAndWriteTheSevenValues) {
  t_triCordesEspion geo;
  // Gives 5.1, 5.2 and 5.3 to the chords and 0.4 to 0.7 to the rest; the added 5 leaves chords
  // that close. The first write passes through 5.1, 9.5, 3.4, which do not (8.5 < 9.5), so a
  // message at that point is normal and this test does not look at it.
  for (int32_t i = 1; i <= 7; ++i) geo.SetByIndex(i, 0.1f * float(i) + (i <= 3 ? 5 : 0));
  const t_ptri_cordes& p = geo.pTriCordes();
  EXPECT_EQ(p.f_Gu, 5.1f);
  EXPECT_EQ(p.f_Ch, 5.2f);
  EXPECT_EQ(p.f_Bo, 5.3f);
  EXPECT_EQ(p.f_longueur_corne, 0.4f);
  EXPECT_EQ(p.f_angle_corne, 0.5f);
  EXPECT_EQ(p.f_twist_corne, 0.6f);
  EXPECT_EQ(p.f_incidence, 0.7f);
  EXPECT_EQ(geo.GetByIndex(0), 0);
  EXPECT_EQ(geo.GetByIndex(8), 0);

  // Any index invalidates, even one that stores nothing.
  const int32_t calculs = geo.f_calculs;
  geo.SetByIndex(8, 3);
  EXPECT_EQ(geo.f_calculs, calculs + 1);
}

TEST_F(TriCordes, HeadAndFootAnglesAreGivenInDegrees) {
  t_tri_Cordes geo;
  // 10 degrees is stored as 0.174533 rad. The head angle goes to the gaff twist and the foot angle
  // to the incidence, which angleBo() then returns.
  geo.UpdateAngleTetiere(10);
  EXPECT_NEAR(geo.pTriCordes().f_twist_corne, 10 * kDeg, 1e-7);
  geo.UpdateAngleBordure(5);
  EXPECT_NEAR(geo.pTriCordes().f_incidence, 5 * kDeg, 1e-7);
  EXPECT_NEAR(geo.angleBo(), 5 * kDeg, 1e-7);
  float longueur = 0, angle = 1, twist = 0;
  geo.GetInfosTetieres(longueur, angle, twist);
  EXPECT_EQ(longueur, 0.01f);
  EXPECT_EQ(angle, 0);
  EXPECT_NEAR(twist, 10 * kDeg, 1e-7);
}

TEST_F(TriCordes, AnUpdateBracketPlacesTheElementOnceAtTheEnd) {
  t_triCordesEspion geo;
  const int32_t avant = geo.f_placements;
  // Inside the bracket the three chords change without placing the element; EndUpdate then places
  // it once for all of them.
  geo.BeginUpdate();
  geo.SetByIndex(1, 11);
  geo.SetByIndex(2, 10);
  geo.SetByIndex(3, 4);
  EXPECT_EQ(geo.f_placements, avant);
  geo.EndUpdate();
  EXPECT_EQ(geo.f_placements, avant + 1);
  EXPECT_NEAR(distance(geo.Amure(), geo.Drisse()), 11, kTol);

  // Outside a bracket each write places it.
  geo.SetByIndex(1, 10);
  geo.SetByIndex(2, 9.5f);
  EXPECT_EQ(geo.f_placements, avant + 3);
}

TEST_F(TriCordes, ScaleElemScalesLengthsAndPositionNotRatiosNorAngles) {
  auto bloc = Cordes(10, 9.5f, 3.4f);
  bloc->f_longueur_corne = 1;
  bloc->f_angle_corne = 0.2f;
  bloc->f_marge_Amure = 0.1f;
  bloc->f_marge_Drisse = 0.2f;
  bloc->f_marge_Ecoute = 0.3f;
  bloc->f_dirEcoute = 0.4f;
  bloc->posi = {1, 2, 3};
  t_tri_Cordes geo(std::move(bloc));
  const t_triangle avant = geo.Triangle();

  // With no element passed the position is scaled too: {1, 2, 3} becomes {2, 4, 6}. Doubling a
  // float is exact, so 6.8 and 0.6 can be compared without a tolerance.
  geo.ScaleElem(2, nullptr);
  const t_ptri_cordes& p = geo.pTriCordes();
  EXPECT_EQ(p.f_Gu, 20);
  EXPECT_EQ(p.f_Ch, 19);
  EXPECT_EQ(p.f_Bo, 6.8f);
  EXPECT_EQ(p.f_longueur_corne, 2);
  EXPECT_EQ(p.f_marge_Amure, 0.2f);
  EXPECT_EQ(p.f_marge_Drisse, 0.4f);
  EXPECT_EQ(p.f_marge_Ecoute, 0.6f);
  EXPECT_EQ(p.f_dirEcoute, 0.4f);
  EXPECT_EQ(p.f_angle_corne, 0.2f);
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
  const t_triangle apres = geo.Triangle();
  EXPECT_TRUE(PointsProches(apres.drisse, {2 * avant.drisse[0], 2 * avant.drisse[1], 0}, kTol));
  EXPECT_TRUE(PointsProches(apres.corne, {2 * avant.corne[0], 2 * avant.corne[1], 0}, kTol));

  // Passing the element itself leaves its position alone while the lengths are halved, the luff
  // going from 20 to 10.
  geo.ScaleElem(0.5f, &geo);
  EXPECT_EQ(p.posi, (t_vect3{2, 4, 6}));
  EXPECT_EQ(p.f_Gu, 10);
}

INSTANTIATE_TEST_SUITE_P(Cordes, SupportReference,
                         ::testing::Values(placementcases::Support<t_tri_Cordes>(
                             "GEO1",
                             [] {
                               auto bloc = Cordes(10, 9.5f, 3.4f);
                               bloc->nom = "GEO1";
                               return std::make_unique<t_tri_Cordes>(std::move(bloc));
                             },
                             [](t_tri_Cordes& geo) { return geo.pTriCordes().f_RefSupport; })));

TEST_F(TriCordes, WireFigureIsPlacedByTheElementMatrix) {
  auto bloc = Cordes(4, 5, 3);
  bloc->posi = {1, 2, 0};
  bloc->f_marge_Amure = 0.5f;
  t_tri_Cordes geo(std::move(bloc));
  EXPECT_EQ(geo.f_position[3], 1);
  EXPECT_EQ(geo.f_position[7], 2);

  const t_liste_vect3& noeuds = geo.Noeuds();
  ASSERT_EQ(noeuds.Count(), 7);
  const t_triangle t = geo.Triangle();
  // Node order, which the lines below refer to by index: 0 to 3 are clew, peak, head and tack, 4
  // to 6 the tack, head and clew anchorages. It differs from the published anchorages, where the
  // tack anchorage is at index 5.
  const t_vect3 attendus[7] = {t.ecoute, t.corne, t.drisse, t.amure, geo.AncrageAmure(),
                               geo.AncrageDrisse(), geo.AncrageEcoute()};
  for (int32_t i = 0; i < 7; ++i)
    EXPECT_TRUE(PointsProches(noeuds.get_element(i), placer(geo.f_position, attendus[i]), 1e-6f)) << i;
  ASSERT_EQ(geo.f_Mailles.Count(), 4);
  // The outline returns to node 0 to close itself; the other three lines join clew, head and tack
  // to their anchorages.
  EXPECT_EQ(rangee(geo.f_Mailles, 0), (std::vector<int32_t>{0, 1, 2, 3, 0}));
  EXPECT_EQ(rangee(geo.f_Mailles, 1), (std::vector<int32_t>{0, 6}));
  EXPECT_EQ(rangee(geo.f_Mailles, 2), (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(rangee(geo.f_Mailles, 3), (std::vector<int32_t>{3, 4}));
  // The nodes already contain the element matrix, so applying it again when drawing would move the
  // figure twice.
  EXPECT_TRUE(geo.f_positionnementGlobal);
  // The anchorages are published where the figure stands.
  EXPECT_TRUE(PointsProches(geo.GetAncragesInduits().get_element(5), placer(geo.f_position, {0, 0, 0}), 1e-6f));

  // A second build does not pile up nodes.
  geo.invalider3D();
  EXPECT_EQ(geo.Noeuds().Count(), 7);
  EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 7);
}

TEST_F(TriCordes, ACopyStartsStaleAndComputesTheSameTriangle) {
  auto bloc = Cordes(9, 8, 4);
  bloc->f_longueur_corne = 0.7f;
  bloc->f_angle_corne = 0.2f;
  t_tri_Cordes source(std::move(bloc));
  source.SetAngleBo(0.3f);
  const t_triangle t = source.Triangle();

  auto copie = source.get_copy();
  auto* geo = dynamic_cast<t_tri_Cordes*>(copie.get());
  ASSERT_NE(geo, nullptr);
  EXPECT_FALSE(geo->initOk());
  // The copy holds the same parameters but no result, and Triangle() makes it compute one of its
  // own. The pointers differ, so changing one element's triangle cannot alter the other's.
  EXPECT_NE(geo->pTri(), source.pTri());
  EXPECT_EQ(geo->pTriCordes().f_angle_corne, 0.2f);
  EXPECT_EQ(geo->NomTypeTriangulation(), "Chord geometry");
  EXPECT_EQ(geo->f_genre, "GEOCHORD");
  EXPECT_EQ(geo->GetGenreElt(), TRICORDES);
  EXPECT_EQ(geo->Triangle(), t);
  EXPECT_TRUE(geo->initOk());
}

}  // namespace

}  // namespace tri_cordes_test
