// The windsurf sail geometry: corners and wishbone point, head-edge conventions, the
// fault path, parameter access, the placement that never turns it, the wire figure,
// its DES block and its binary record.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_triangle_repere.h"
#include "placement_fixtures.h"
#include "placement_kind_cases.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail_placement/placement_registration.h"
#include "sail_placement/tri_windsurf.h"
#include "scene/element_factory.h"
#include "support/scripted_dialogs.h"

namespace tri_windsurf_test {

using namespace placementtest;
using namespace placementcases;

namespace {

// Builds windsurf sail elements, either with their defaults or from one fully filled block,
// changes a parameter, and reads back the corners, anchorages, wire nodes and messages that the
// recomputation leaves. The same block is also written as text and as binary, read again and
// compared field by field. Computation faults are watched through scripted dialogs held by the
// fixtures, so a test can count the messages shown as well as check the resulting state. The
// element takes ownership of its block, and tests keep only references or raw pointers into it
// afterwards.
constexpr float kTol = 1e-5f;
const char* const kMessage = "Mainsail(3) geometry calculation error; invalid input.";
// Copies one row of the connectivity into a vector, so that a whole line can be compared at once
// and printed on failure.
std::vector<int32_t> rangee(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }

// Can make the peak placement throw.
class t_triWindsurfEspion : public t_tri_windsurf {
public:
  using t_tri_windsurf::t_tri_windsurf;
  // Off by default; a test sets it and then invalidates the geometry, so that the next computation
  // meets the fault.
  bool f_lever = false;

protected:
  // The throw comes before the base class call, so the peak gets no value at all, while the
  // corners computed earlier keep theirs.
  t_vect3 PlacerCorne(const t_vect3& a, const t_vect3& d, const t_vect3& e) override {
    if (f_lever) throw std::runtime_error("peak");
    return t_tri_windsurf::PlacerCorne(a, d, e);
  }
};

// Each field is filled. The lengths and the position are exact binary fractions (0.625 is 5/8), so
// they survive doubling, halving and printing unchanged and can be compared with strict equality.
// The angles are converted from degrees and are not exact, so they are compared either with the
// same conversion or within a tolerance. The caller owns the block.
std::unique_ptr<t_ptri_windsurf> blocComplet() {
  auto p = std::make_unique<t_ptri_windsurf>();
  p->nom = "WS";
  p->posi = {0.5f, 0.25f, 0};
  p->f_longueur_corne = 0.625f;
  p->f_angle_corne = -12 * kDeg;
  p->f_twist_corne = 15 * kDeg;
  p->f_MastChordLength = 4.75f;
  p->f_ClewToMastChord = 1.875f;
  p->f_ClewHeightOnMastChord = 1.25f;
  p->f_incidence = 3 * kDeg;
  p->f_ModeCalculCorne = 1;
  return p;
}

class TriWindsurf : public ::testing::Test {
protected:
  // Built before each test body, so it is in place when an element computes, and it starts without
  // entries from another test.
  testsupport::ScriptedDialogs dialogues_;
};

// ---- The corners

TEST_F(TriWindsurf, DefaultsPlaceTheSailOnItsMastChord) {
  // With no foot angle the tack is the origin and the chord runs up y: the head is at 4.55, and
  // the clew is 1.75 behind the chord at height 1.5. The wishbone point is the foot of the clew on
  // the chord, hence the same y of 1.5 with x at 0.
  t_tri_windsurf geo;
  const t_triangle t = geo.Triangle();
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_TRUE(dialogues_.entries().empty());
  EXPECT_EQ(t.amure, (t_vect3{0, 0, 0}));
  EXPECT_EQ(t.drisse, (t_vect3{0, 4.55f, 0}));
  EXPECT_EQ(t.ecoute, (t_vect3{-1.75f, 1.5f, 0}));
  EXPECT_EQ(geo.f_WishPt, (t_vect3{0, 1.5f, 0}));
  EXPECT_NEAR(distance(t.corne, t.drisse), 0.7f, kTol);
  // The peak as the current convention places it, out of the plane by the twist.
  EXPECT_TRUE(PointsProches(t.corne,
                            PointParAnglesDansTriangle3d(t.amure, t.drisse, t.ecoute, 0.7f,
                                                         -16 * kDeg, 20 * kDeg, 1),
                            0));
  // The tack, head and clew all have z = 0, so a clearly non-zero z on the peak can only come from
  // the twist.
  EXPECT_GT(std::fabs(t.corne[2]), 0.1f);
  // The anchorages are the corners.
  EXPECT_EQ(geo.AncrageAmure(), t.amure);
  EXPECT_EQ(geo.AncrageDrisse(), t.drisse);
  EXPECT_EQ(geo.AncrageEcoute(), t.ecoute);
  EXPECT_EQ(geo.AncrageCorne(), t.corne);

  const t_ptri_windsurf& p = geo.pTriWindsurf();
  EXPECT_EQ(p.nom, "NewWindsurfGeometry");
  // The block holds radians: -16 degrees is -0.2792527 and 20 degrees is 0.3490658.
  EXPECT_NEAR(p.f_angle_corne, -0.2792527f, 1e-7);
  EXPECT_NEAR(p.f_twist_corne, 0.3490658f, 1e-7);
  EXPECT_EQ(p.f_ModeCalculCorne, 1);
  EXPECT_EQ(geo.f_genre, "TRIWINDSURF");
  EXPECT_EQ(geo.GetGenreElt(), TRIWINDSURF);
  EXPECT_EQ(geo.NomTypeTriangulation(), "Windsurf geometry");
  EXPECT_FALSE(geo.f_positionnementGlobal);
}

TEST_F(TriWindsurf, ClewAtNoHeightSitsOnTheFootLine) {
  t_tri_windsurf geo;
  // Index 6 is the clew height on the mast chord. At 0 the clew's projection on the chord falls on
  // the tack, and the triangle must still count as valid.
  geo.SetByIndex(6, 0);
  EXPECT_EQ(geo.Ecoute(), (t_vect3{-1.75f, 0, 0}));
  EXPECT_EQ(geo.f_WishPt, (t_vect3{0, 0, 0}));
  EXPECT_EQ(geo.f_WishPt, geo.Amure());
  EXPECT_TRUE(geo.TrianguValide());
}

TEST_F(TriWindsurf, OlderHeadEdgeConventionIsConvertedAtTheFirstComputation) {
  auto p = std::make_unique<t_ptri_windsurf>();
  // Seven values without the eighth, the head-edge mode, which therefore reads as 0, the older
  // convention.
  std::string ligne = "description=(0.7,-16,20,4.55,1.75,1.5,0)";
  p->DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(p->f_ModeCalculCorne, 0);
  // The block moves into the element here, so its mode had to be checked before; later checks go
  // through the element's own reference.
  t_tri_windsurf geo(std::move(p));
  const t_triangle t = geo.Triangle();
  const t_ptri_windsurf& b = geo.pTriWindsurf();
  EXPECT_EQ(b.f_ModeCalculCorne, 1);
  // The conversion rewrites the stored angle together with the mode. Changing the mode alone would
  // place the peak somewhere else.
  EXPECT_NE(b.f_angle_corne, float(-16 * kDeg));
  // The reference peak uses the original angles with convention 0. Matching it within the
  // tolerance shows that the conversion changed the numbers and not the sail.
  const t_vect3 ancien =
      PointParAnglesDansTriangle3d(t.amure, t.drisse, t.ecoute, 0.7f, -16 * kDeg, 20 * kDeg, 0);
  EXPECT_TRUE(PointsProches(t.corne, ancien, kTol));
}

TEST_F(TriWindsurf, NonFiniteInputEndsInvalidWithTheMessage) {
  t_tri_windsurf geo;
  // Empties the record so that the single message expected below can only come from the NaN.
  dialogues_.clear();
  geo.SetByIndex(6, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(geo.TrianguValide());
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
  // The wishbone point goes back to the origin, so the NaN height does not remain in it.
  EXPECT_EQ(geo.f_WishPt, (t_vect3{0, 0, 0}));
  EXPECT_EQ(geo.GetAncragesInduits().Count(), 0);
  // The height feeds the y coordinate, so that is the component where a NaN would reach the nodes.
  for (int32_t i = 0; i < geo.Noeuds().Count(); ++i) EXPECT_TRUE(std::isfinite(geo.Noeuds().get_element(i)[1]));
}

TEST_F(TriWindsurf, AFaultShowsTheMainsailMessageOnceAndPublishesNothing) {
  t_triWindsurfEspion geo;
  geo.f_lever = true;
  // Raising the flag computes nothing by itself; the invalidation is what makes the next read run
  // the peak placement again.
  geo.invalider3D();
  EXPECT_FALSE(geo.TrianguValide());
  // Another read after the failure. The message list must still hold one entry, so a failed
  // computation is not repeated at each access.
  geo.Triangle();
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{kMessage});
  EXPECT_EQ(dialogues_.entries()[0].kind, RecordingDialogs::Kind::Notice);
  // A failed attempt still counts as initialised; validity is reported separately by
  // TrianguValide.
  EXPECT_TRUE(geo.initOk());
  // The corners reached before the fault stay; the peak was not placed.
  EXPECT_EQ(geo.Drisse(), (t_vect3{0, 4.55f, 0}));
  // A peak that could not be placed coincides with the head, which gives a head edge of zero
  // length.
  EXPECT_EQ(geo.Corne(), geo.Drisse());
  EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 0);
  EXPECT_EQ(geo.GetAncragesInduits().Count(), 0);

  // Once the cause is gone, an invalidation is enough to recover: the five anchorages are
  // published and the message count stays at 1.
  geo.f_lever = false;
  geo.invalider3D();
  EXPECT_TRUE(geo.TrianguValide());
  EXPECT_EQ(geo.GetNomAncragesInduits().Count(), 5);
  EXPECT_EQ(dialogues_.texts().size(), 1u);
}

// ---- Parameter access

TEST_F(TriWindsurf, IndexedPropertiesAndHeadAngles) {
  t_tri_windsurf geo;
  const t_ptri_windsurf& p = geo.pTriWindsurf();
  // Maps each property index to its field. Slot 0 is null because valid indices start at 1.
  const float t_ptri_windsurf::*champs[8] = {
      nullptr,
      &t_ptri_windsurf::f_longueur_corne,
      &t_ptri_windsurf::f_angle_corne,
      &t_ptri_windsurf::f_twist_corne,
      &t_ptri_windsurf::f_MastChordLength,
      &t_ptri_windsurf::f_ClewToMastChord,
      &t_ptri_windsurf::f_ClewHeightOnMastChord,
      &t_ptri_windsurf::f_incidence};
  geo.BeginUpdate();
  for (int32_t i = 1; i <= 7; ++i) {
    // The values run from 0.5 to 3.5, all different and exactly representable, so an index tied to
    // the wrong field fails the comparison.
    geo.SetByIndex(i, 0.5f * float(i));
    EXPECT_EQ(p.*champs[i], 0.5f * float(i)) << i;
    EXPECT_EQ(geo.GetByIndex(i), 0.5f * float(i)) << i;
  }
  geo.EndUpdate();
  // Indices just outside 1 to 7 read as 0 instead of failing.
  EXPECT_EQ(geo.GetByIndex(0), 0);
  EXPECT_EQ(geo.GetByIndex(8), 0);

  t_tri_windsurf autre;
  const float twist = autre.pTriWindsurf().f_twist_corne;
  // The argument is in degrees and the block stores radians, so 10 becomes about 0.1745. The twist
  // must stay as it was.
  autre.UpdateAngleTetiere(10);
  EXPECT_NEAR(autre.pTriWindsurf().f_angle_corne, 10 * kDeg, 1e-7);
  EXPECT_EQ(autre.pTriWindsurf().f_twist_corne, twist);
  // This geometry ignores a foot angle update, so both the stored incidence and angleBo stay at 0.
  autre.UpdateAngleBordure(10);
  EXPECT_EQ(autre.pTriWindsurf().f_incidence, 0);
  EXPECT_EQ(autre.angleBo(), 0);

  float longueur = 0, angle = 0, tw = 0;
  autre.GetInfosTetieres(longueur, angle, tw);
  EXPECT_EQ(longueur, 0.7f);
  EXPECT_NEAR(angle, 10 * kDeg, 1e-7);
  EXPECT_EQ(tw, twist);
  // Access by name is not served here, even for a name that resembles a field: the read gives 0,
  // and writing 1 leaves the 10 degrees in place.
  EXPECT_EQ(autre.valeurParam("ANGLE_CORNE"), 0);
  autre.modifParam("ANGLE_CORNE", 1);
  EXPECT_NEAR(autre.pTriWindsurf().f_angle_corne, 10 * kDeg, 1e-7);
}

TEST_F(TriWindsurf, ScaleElemDoublesTheLengthsAndKeepsTheAngles) {
  t_tri_windsurf geo(blocComplet());
  const t_triangle avant = geo.Triangle();
  geo.ScaleElem(2, nullptr);
  // A reference into the element's block, so the same p shows the values after the second scaling
  // too.
  const t_ptri_windsurf& p = geo.pTriWindsurf();
  EXPECT_EQ(p.f_longueur_corne, 1.25f);
  EXPECT_EQ(p.f_MastChordLength, 9.5f);
  EXPECT_EQ(p.f_ClewToMastChord, 3.75f);
  EXPECT_EQ(p.f_ClewHeightOnMastChord, 2.5f);
  EXPECT_EQ(p.f_angle_corne, float(-12 * kDeg));
  EXPECT_EQ(p.f_twist_corne, float(15 * kDeg));
  EXPECT_EQ(p.f_incidence, float(3 * kDeg));
  EXPECT_EQ(p.posi, (t_vect3{1, 0.5f, 0}));
  const t_triangle apres = geo.Triangle();
  // With the angles fixed, the corners are proportional to the lengths, so each one must land at
  // exactly twice its former coordinates, within rounding.
  for (auto champ : {&t_triangle::amure, &t_triangle::drisse, &t_triangle::ecoute, &t_triangle::corne}) {
    const t_vect3 a = avant.*champ;
    EXPECT_TRUE(PointsProches(apres.*champ, {2 * a[0], 2 * a[1], 2 * a[2]}, kTol));
  }
  // Passing the element itself as second argument scales its lengths but not its position: the
  // chord returns from 9.5 to 4.75 while posi stays at (1, 0.5, 0).
  geo.ScaleElem(0.5f, &geo);
  EXPECT_EQ(p.posi, (t_vect3{1, 0.5f, 0}));
  EXPECT_EQ(p.f_MastChordLength, 4.75f);
}

// ---- Placement

TEST_F(TriWindsurf, TheFootAngleTurnsNothing) {
  t_elt3d_complexe scene;
  auto bloc = blocComplet();
  bloc->f_incidence = 20 * kDeg;
  bloc->angles = {0, 0.1f, 0};
  auto e = std::make_unique<t_tri_windsurf>(std::move(bloc));
  // The scene takes ownership below, so a raw pointer is kept for the checks; it stays usable
  // while the scene holds the element.
  t_tri_windsurf* geo = e.get();
  EXPECT_NEAR(geo->angleBo(), 20 * kDeg, 1e-7);  // as created
  scene.ajouter_element(std::move(e));
  scene.reassigne_scene(&scene);
  // The 20 degrees given at creation are still there until this call, which brings the foot angle
  // to 0.
  geo->ReInitFromParams(true);
  EXPECT_EQ(geo->angleBo(), 0);
  EXPECT_FALSE(geo->PositionnerSurSupport());
  EXPECT_FALSE(geo->f_positionnementGlobal);
  // The expected matrix is built from the block's own angles and position only. If the 20 degrees
  // had been applied, the comparison would fail.
  t_mat44 attendu;
  MatriceTransformation44({0, 0.1f, 0}, {0.5f, 0.25f, 0}, 1, attendu);
  EXPECT_EQ(geo->f_position, attendu);
  EXPECT_EQ(geo->Ecoute()[2], 0);
}

TEST_F(TriWindsurf, ACopyIsPlacedLocallyAndComputesTheSameSail) {
  t_tri_windsurf source(blocComplet());
  const t_triangle t = source.Triangle();
  auto copie = source.get_copy();
  auto* geo = dynamic_cast<t_tri_windsurf*>(copie.get());
  ASSERT_NE(geo, nullptr);
  EXPECT_FALSE(geo->f_positionnementGlobal);
  // The copy does not take over the computed state. The Triangle call below computes it from the
  // copy's own block, which makes the equality with the source meaningful.
  EXPECT_FALSE(geo->initOk());
  EXPECT_NE(geo->pTri(), source.pTri());
  EXPECT_EQ(geo->Triangle(), t);
  EXPECT_EQ(geo->f_WishPt, source.f_WishPt);
}

// ---- Wire figure

TEST_F(TriWindsurf, WireFigureOfThirteenNodesAndNineLinesStoredAsComputed) {
  t_tri_windsurf geo(blocComplet());
  // Precondition of the test: with an identity placement, nodes stored as computed could not be
  // told from nodes already transformed.
  ASSERT_NE(geo.f_position, mat44_identite);
  const t_triangle t = geo.Triangle();
  const t_vect3 W = geo.f_WishPt;
  // Gives the point one tenth of the way from a to b: from (0, 0, 0) towards (0, 4.75, 0) it is
  // (0, 0.475, 0).
  const auto vers = [](const t_vect3& a, const t_vect3& b) {
    return t_vect3{a[0] + 0.1f * (b[0] - a[0]), a[1] + 0.1f * (b[1] - a[1]), a[2] + 0.1f * (b[2] - a[2])};
  };
  // Nodes 0 to 2 are the clew, head and tack, 3 to 8 the ends of two short strokes per corner, 9
  // the wishbone point and 10 to 12 the ends of its three strokes. The peak has no node.
  const t_vect3 attendus[13] = {t.ecoute,
                                t.drisse,
                                t.amure,
                                vers(t.ecoute, t.amure),
                                vers(t.ecoute, t.drisse),
                                vers(t.drisse, t.ecoute),
                                vers(t.drisse, t.amure),
                                vers(t.amure, t.ecoute),
                                vers(t.amure, t.drisse),
                                W,
                                vers(W, t.amure),
                                vers(W, t.ecoute),
                                vers(W, t.drisse)};
  const t_liste_vect3& noeuds = geo.Noeuds();
  ASSERT_EQ(noeuds.Count(), 13);
  for (int32_t i = 0; i < 13; ++i) EXPECT_TRUE(PointsProches(noeuds.get_element(i), attendus[i], 1e-6f)) << i;
  // Each line joins a corner or the wishbone point to one of its stroke ends, so these indices
  // depend on the node order above.
  const std::vector<std::vector<int32_t>> lignes = {{0, 3}, {0, 4}, {1, 5}, {1, 6}, {2, 7},
                                                    {2, 8}, {9, 10}, {9, 11}, {9, 12}};
  ASSERT_EQ(geo.f_Mailles.Count(), 9);
  for (size_t i = 0; i < lignes.size(); ++i) EXPECT_EQ(rangee(geo.f_Mailles, int32_t(i)), lignes[i]) << i;

  EXPECT_EQ(geo.GetNomAncragesInduits().Lines(),
            (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft", "WishPt"}));
  // Same order as the names just checked: HeadFwd is the head corner and HeadAft the peak. Names,
  // points and rotations are matched by index, so the three lists must stay in step.
  const t_vect3 publies[5] = {t.ecoute, t.amure, t.drisse, t.corne, W};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(geo.GetAncragesInduits().get_element(i), publies[i]) << i;
    EXPECT_EQ(geo.GetRotAncragesInduits().get_element(i), mat44_identite) << i;
  }
  // A recomputation must replace the nodes; appending them would give 26.
  geo.invalider3D();
  EXPECT_EQ(geo.Noeuds().Count(), 13);
}

// ---- DES text

TEST_F(TriWindsurf, BlockWritesTheCommonLinesThenTheEightValues) {
  t_tri_windsurf geo(blocComplet());
  const t_ptri_windsurf& p = geo.pTriWindsurf();
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  // Lines are compared in order and as exact text. The lengths can be written out literally, while
  // the angles go through the helpers because radians turned back into degrees need not print as
  // round numbers.
  const std::vector<std::string> attendu = {
      "[TRIWINDSURF",
      "nom=WS",
      "visible=1",
      "couleur=(255,0,0,255)",
      "position=(0.5,0.25,0)",
      AnglesToTexteDES(p.angles),
      "description=(0.625," + Deg(p.f_angle_corne) + "," + Deg(p.f_twist_corne) + ",4.75,1.875,1.25," +
          Deg(p.f_incidence) + ",1)",
      "]"};
  EXPECT_EQ(liste.Lines(), attendu);

  std::string ligne = p.GetLigneDescription();
  t_ptri_windsurf lu;
  lu.DES_InitFromLigneDescription(ligne);
  // The lengths print exactly and come back equal; the angles pass through degrees and back, so
  // they are allowed a small rounding difference.
  for (auto champ : {&t_ptri_windsurf::f_longueur_corne, &t_ptri_windsurf::f_MastChordLength,
                     &t_ptri_windsurf::f_ClewToMastChord, &t_ptri_windsurf::f_ClewHeightOnMastChord})
    EXPECT_EQ(lu.*champ, p.*champ);
  for (auto angle : {&t_ptri_windsurf::f_angle_corne, &t_ptri_windsurf::f_twist_corne,
                     &t_ptri_windsurf::f_incidence})
    EXPECT_NEAR(lu.*angle, p.*angle, 1e-7);
  EXPECT_EQ(lu.f_ModeCalculCorne, 1);
}

TEST_F(TriWindsurf, DescriptionDropsNamesAndReadsZerosForWhatIsMissing) {
  struct Cas {
    const char* ligne;
    float longueur, corde, hauteur;
    int32_t mode;
  };
  // Values are taken by position: first the head length, fourth the chord, sixth the clew height,
  // eighth the mode. A name before an equals sign is dropped, and a missing, empty or unreadable
  // value such as x becomes 0. A line with no usable description gives zeros throughout.
  const Cas cas[] = {
      {"description=(lc=0.5,a=-10,t=5,mc=4.5,cm=1.5,ch=1.25,i=0,m=1)", 0.5f, 4.5f, 1.25f, 1},
      {"description=(0.5,-10,5,4.5)", 0.5f, 4.5f, 0, 0},
      {"description=(0.5,,,4.5,,,,x)", 0.5f, 4.5f, 0, 0},
      {"garbage", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    std::string ligne = c.ligne;
    t_ptri_windsurf p;
    EXPECT_NO_THROW(p.DES_InitFromLigneDescription(ligne));
    EXPECT_EQ(p.f_longueur_corne, c.longueur);
    EXPECT_EQ(p.f_MastChordLength, c.corde);
    EXPECT_EQ(p.f_ClewHeightOnMastChord, c.hauteur);
    EXPECT_EQ(p.f_ModeCalculCorne, c.mode);
    EXPECT_EQ(p.f_incidence, 0);
  }
}

// ---- Binary record

class TriWindsurfStream : public ::testing::TestWithParam<t_ReelTypeEnum> {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

// Seven reals and the mode.
INSTANTIATE_TEST_SUITE_P(Windsurf, BlockStream,
                         placementcases::Flux<t_ptri_windsurf>(
                             "TRIWINDSURF",
                             [] {
                               auto source = blocComplet();
                               // Differs from the 1 set by blocComplet, so the checks show that
                               // the older mode is stored and read back as it is; streaming does
                               // not convert it.
                               source->f_ModeCalculCorne = 0;
                               return std::shared_ptr<const t_ptri_windsurf>(std::move(source));
                             }(),
                             {kVersion}, [](int64_t w) { return 7 * w + 4; },
                             [](TStream& s, int64_t base, t_ReelTypeEnum rt) {
                               const auto source = blocComplet();
                               // The fields are read raw from the start of the class data, in the
                               // order of the description line, so a swapped pair of writes is
                               // caught even if the reader swaps them too. With 4-byte reals they
                               // take 7 * 4 + 4 = 32 bytes, with 8-byte reals 60.
                               s.SetPosition(base);
                               for (float v : {0.625f, source->f_angle_corne, source->f_twist_corne, 4.75f, 1.875f,
                                               1.25f, source->f_incidence})
                                 EXPECT_EQ(ReadReelFromStream(s, rt), v);
                               EXPECT_EQ(ReadIntegerFromStream(s), 0);
                             },
                             [](const t_ptri_windsurf& lu, const t_ptri_windsurf& source) {
                               EXPECT_EQ(lu.nom, "WS");
                               EXPECT_EQ(lu.f_twist_corne, source.f_twist_corne);
                               EXPECT_EQ(lu.f_ClewHeightOnMastChord, 1.25f);
                               EXPECT_EQ(lu.f_ModeCalculCorne, 0);
                             }),
                         placementcases::NomFlux);

INSTANTIATE_TEST_SUITE_P(Windsurf, ElementRecord,
                         placementcases::AuxLargeurs(placementcases::Cas<t_tri_windsurf>(
                             "TRIWINDSURF", "WS", [] { return std::make_unique<t_tri_windsurf>(blocComplet()); },
                             [](t_tri_windsurf& geo, t_tri_windsurf& source) {
                               // Compares the computed corners rather than the fields, so whatever
                               // the geometry depends on must have come through the record.
                               EXPECT_EQ(geo.Triangle(), source.Triangle());
                             })),
                         placementcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(Windsurf, BlockCutShort,
                         placementcases::CoupesAuxLargeurs<t_ptri_windsurf>("TRIWINDSURF",
                                                                            [] { return blocComplet(); }),
                         placementcases::NomCoupe);

TEST_P(TriWindsurfStream, CutShortClassDataKeepsTheBlock) {
  const t_ReelTypeEnum rt = GetParam();
  TMemoryStream c;
  blocComplet()->WriteToStream(c, kVersion, rt);
  // Removing a single byte makes the read fail as late as possible, when everything before it has
  // already been read.
  c.SetSize(c.Size() - 1);
  t_tri_windsurf autre;
  const t_pElt* avant = autre.pTri();
  // Writing left the position at the end of the stream, so it must be rewound before reading.
  c.SetPosition(0);
  EXPECT_THROW(autre.ReadDataFromStream(c, kVersion, rt, {}), EReadError);
  // The same pointer as before shows that the element kept its block and did not swap in the
  // partly read one.
  EXPECT_EQ(autre.pTri(), avant);
}

// Runs the cut at each real width, since the width changes the length of the data.
INSTANTIATE_TEST_SUITE_P(Largeurs, TriWindsurfStream, ::testing::Values(rtSingle, rtDouble, rtExtended));

}  // namespace

}  // namespace tri_windsurf_test
