// Genoa geometries kinds 5 and 6: their DES blocks and description readers, their binary
// records at each real width, their scaling and their registration with the factory.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "sail_placement/tri_genois5.h"
#include "sail_placement/tri_genois6.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "support/scripted_dialogs.h"

namespace tri_genois56_io_test {

using namespace placementtest;
using namespace placementcases;

namespace {


// Every c value distinct and exact in binary.
std::unique_ptr<t_ptri_genois5> bloc5() {
  auto p = std::make_unique<t_ptri_genois5>();
  p->nom = "G5";
  p->posi = {0.5f, 1, 0};
  // The loop comes first because the assignments below replace three of its values. c1 to c25 get
  // 0.25 to 6.25, then c22, c24 and c25 are overwritten, while c23 keeps 5.75. MesureC counts from
  // 1.
  for (int32_t i = 1; i <= 25; ++i) *p->MesureC(i) = 0.25f * float(i);
  p->c22_LuffReduc = 0.015f;
  p->c24_SheetDirVert = 0.375f;
  p->c25_SheetDirLat = 12 * kDeg;
  p->f_longueur_corne = 0.125f;
  p->f_angle_corne = 10 * kDeg;
  p->f_twist_corne = -4 * kDeg;
  p->f_LuffTapeOffset = 0.03125f;
  // A new block starts in mode 1, so a 0 found after reading shows that the mode was really read.
  p->f_ModeCalculCorne = 0;
  return p;
}

std::unique_ptr<t_ptri_genois6> bloc6() {
  auto p = std::make_unique<t_ptri_genois6>();
  p->nom = "G6";
  p->posi = {0, 0.5f, 0};
  p->f_longueur_corne = 0.0625f;
  p->f_angle_corne = 5 * kDeg;
  p->f_twist_corne = 2 * kDeg;
  // Mesure counts from 0, so the 43 measures run from 0.125 to 5.375.
  for (int32_t i = 0; i < 43; ++i) p->Mesure(i) = 0.125f * float(i + 1);
  p->c_nbSpreaders = 3;
  // The spreader accessors count from 1. The tips become 1.5, 3, 4.5 and 6, the unhook values
  // 0.75, 1.5, 2.25 and 3. Four pairs are filled although c_nbSpreaders is 3, so the unused pair
  // is checked too.
  for (int32_t k = 1; k <= 4; ++k) {
    p->SpreaderTip(k) = 1.5f * float(k);
    p->SpreaderUnhook(k) = 0.75f * float(k);
  }
  p->c_idTrackUsed = 1;
  p->c_idOutBoardLeadUsed = 0;
  p->c_LuffReduc = 0.02f;
  p->c_SheetDirVert = 0.4f;
  p->c_SheetDirLat = 10 * kDeg;
  p->c_TrackPosFromFront = 0.875f;
  p->c_SheetLength = 0.625f;
  // The two LPs differ on purpose: the tests tell from 2.5 or 3.25 which one a format has carried.
  p->c_2DLP = 2.5f;
  p->c_LP = 3.25f;
  p->c_2DClewHeight = 0.375f;
  p->c_ClewMode = 1;
  p->c_modeFurling = 1;
  p->c_HeadMargin = 0.0625f;
  p->c_TackMargin = 0.125f;
  // Mode 2 differs from both the constructor's 1 and the 0 of an unread value.
  p->f_ModeCalculCorne = 2;
  return p;
}

// Compares two kind 6 blocks field by field, leaving out nom and posi. With lpDouble set, a is
// expected to hold b's c_LP in c_2DLP as well, which is what reading a description gives. The
// binary record keeps the two apart and passes false.
void memesChamps6(const t_ptri_genois6& a, const t_ptri_genois6& b, bool lpDouble) {
  for (int32_t i = 0; i < 43; ++i) EXPECT_EQ(a.Mesure(i), b.Mesure(i)) << i;
  for (int32_t k = 1; k <= 4; ++k) {
    EXPECT_EQ(a.SpreaderTip(k), b.SpreaderTip(k)) << k;
    EXPECT_EQ(a.SpreaderUnhook(k), b.SpreaderUnhook(k)) << k;
  }
  // These lengths are binary fractions written without unit conversion, so they must come back
  // exactly, from text as well as from a stream.
  for (auto champ : {&t_ptri_genois6::f_longueur_corne, &t_ptri_genois6::c_TrackPosFromFront,
                     &t_ptri_genois6::c_SheetLength, &t_ptri_genois6::c_LP,
                     &t_ptri_genois6::c_2DClewHeight, &t_ptri_genois6::c_HeadMargin,
                     &t_ptri_genois6::c_TackMargin})
    EXPECT_EQ(a.*champ, b.*champ);
  // In a description these fields pass through degrees or percentages, and that rounding needs the
  // small tolerance.
  for (auto champ : {&t_ptri_genois6::f_angle_corne, &t_ptri_genois6::f_twist_corne,
                     &t_ptri_genois6::c_LuffReduc, &t_ptri_genois6::c_SheetDirVert,
                     &t_ptri_genois6::c_SheetDirLat})
    EXPECT_NEAR(a.*champ, b.*champ, 1e-7);
  EXPECT_EQ(a.c_2DLP, lpDouble ? b.c_LP : b.c_2DLP);
  for (auto champ : {&t_ptri_genois6::c_nbSpreaders, &t_ptri_genois6::c_idTrackUsed,
                     &t_ptri_genois6::c_idOutBoardLeadUsed, &t_ptri_genois6::c_ClewMode,
                     &t_ptri_genois6::c_modeFurling, &t_ptri_genois6::f_ModeCalculCorne})
    EXPECT_EQ(a.*champ, b.*champ);
}

class TriGenois56DES : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so dialogue entries do not carry over from one
  // test to the next.
  testsupport::ScriptedDialogs dialogues_;
};

// ---- Kind 5

TEST_F(TriGenois56DES, Kind5BlockWritesThirtyValues) {
  // The block moves into the element. p then refers to the element's own block, so the expected
  // text is built from the values being written.
  t_tri_genois5 geo(bloc5());
  const t_ptri_genois5& p = geo.pTriGenois5();
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  ASSERT_GE(liste.Count(), 3);
  EXPECT_EQ(liste[0], "[GEOGENOA5");
  EXPECT_EQ(liste[1], "nom=G5");
  EXPECT_EQ(liste[liste.Count() - 1], "]");
  std::string attendu = "description=(";
  // c1 to c21 are written as they stand, from 0.25 to 5.25.
  for (int32_t i = 1; i <= 21; ++i) attendu += R(0.25 * i) + ",";
  // c22 and c24 are written as percentages: 0.015 gives 1.5 and 0.375 gives 37.5. c23 is a plain
  // length, 5.75, and the angles are in degrees. The gaff mode 0 comes before the luff-tape offset
  // here, the reverse of the binary order.
  attendu += "1.5,5.75,37.5," + Deg(p.c25_SheetDirLat) + ",0.125," + Deg(p.f_angle_corne) + "," +
             Deg(p.f_twist_corne) + ",0,0.03125)";
  EXPECT_EQ(liste[liste.Count() - 2], attendu);
}

TEST_F(TriGenois56DES, Kind5DescriptionReadsBack) {
  const auto source = bloc5();
  std::string ligne = source->GetLigneDescription();
  t_ptri_genois5 p;
  p.DES_InitFromLigneDescription(ligne);
  // c22 and c24 go through a percentage and c25 through degrees, so the values are compared within
  // a tolerance.
  for (int32_t i = 1; i <= 25; ++i) EXPECT_NEAR(*p.MesureC(i), *source->MesureC(i), 1e-7) << i;
  EXPECT_EQ(p.f_longueur_corne, 0.125f);
  EXPECT_NEAR(p.f_angle_corne, source->f_angle_corne, 1e-7);
  EXPECT_NEAR(p.f_twist_corne, source->f_twist_corne, 1e-7);
  EXPECT_EQ(p.f_ModeCalculCorne, 0);
  EXPECT_EQ(p.f_LuffTapeOffset, 0.03125f);
}

TEST_F(TriGenois56DES, Kind5GarbageAndShortLinesReadZeros) {
  // Four kinds of bad line: no list at all, a list of unreadable and empty items, a list that
  // stops after one value, and an empty string. None may throw.
  for (const char* texte : {"garbage", "description=(abc,,;x))", "description=(9.5)", ""}) {
    SCOPED_TRACE(texte);
    t_ptri_genois5 p;
    std::string ligne = texte;
    EXPECT_NO_THROW(p.DES_InitFromLigneDescription(ligne));
    // A missing or unreadable value becomes 0 and does not keep the constructor's default, which
    // is 9.2 for c1. In the one-value line c1 takes 9.5 and the fields after it are still cleared.
    EXPECT_EQ(p.c1_MaxHoist, std::string(texte) == "description=(9.5)" ? 9.5f : 0);
    EXPECT_EQ(p.c2_MaxHoistToFrontGenoaTrack, 0);
    EXPECT_EQ(p.c22_LuffReduc, 0);
    EXPECT_EQ(p.c25_SheetDirLat, 0);
    EXPECT_EQ(p.f_ModeCalculCorne, 0);
    EXPECT_EQ(p.f_LuffTapeOffset, 0);
  }
}

// ---- Kind 6

TEST_F(TriGenois56DES, Kind6BlockWritesSixtyNineValues) {
  t_tri_genois6 geo(bloc6());
  const t_ptri_genois6& p = geo.pTriGenois6();
  TStringList liste;
  geo.Ecrire_DansStringList(liste, "", nullptr, false, false);
  ASSERT_GE(liste.Count(), 3);
  EXPECT_EQ(liste[0], "[GEOGENOA6");
  EXPECT_EQ(liste[1], "nom=G6");
  EXPECT_EQ(liste[liste.Count() - 1], "]");
  // Kind 6 starts with the three gaff values and then its measures, whereas kind 5 puts the gaff
  // after c25.
  std::string attendu = "description=(0.0625," + Deg(p.f_angle_corne) + "," +
                        Deg(p.f_twist_corne) + ",";
  for (int32_t i = 1; i <= 43; ++i) attendu += R(0.125 * i) + ",";
  // In order: the spreader count, the two ids, the luff reduction in percent, the track position,
  // the vertical sheet direction in percent, the lateral one in degrees and the sheet length.
  // Modes and margins follow, then c_LP as 3.25 and the clew height 0.375. The c_2DLP value has no
  // place of its own in this tail. The four tips precede the four unhook values.
  attendu += "3,1,0," + R(p.c_LuffReduc * 100) + ",0.875," + R(p.c_SheetDirVert * 100) + "," +
             Deg(p.c_SheetDirLat) + ",0.625,1,2,0.0625,0.125,1,3.25,0.375,1.5,3,4.5,6,0.75,1.5," +
             "2.25,3)";
  EXPECT_EQ(liste[liste.Count() - 2], attendu);
  // The expected text uses the same formatter as these checks, so the two percentages are also
  // pinned as literal text.
  EXPECT_EQ(R(p.c_LuffReduc * 100), "2");
  EXPECT_EQ(R(p.c_SheetDirVert * 100), "40");
  // Sixty-nine values.
  const std::string& d = liste[liste.Count() - 2];
  // 68 commas separate 69 values: 3 for the gaff, 43 measures, 15 settings and 8 spreader values.
  EXPECT_EQ(std::count(d.begin(), d.end(), ','), 68);
}

TEST_F(TriGenois56DES, Kind6DescriptionReadsBackWithTheLpInBoth) {
  const auto source = bloc6();
  std::string ligne = source->GetLigneDescription();
  t_ptri_genois6 p;
  p.DES_InitFromLigneDescription(ligne);
  // The line holds a single LP, so the reader puts 3.25 in both fields and the source's c_2DLP of
  // 2.5 is lost.
  memesChamps6(p, *source, /*lpDouble=*/true);
  EXPECT_EQ(p.c_2DLP, 3.25f);
  // The name travels on its own nom= line of the block, so reading the description alone leaves
  // the default and not G6.
  EXPECT_EQ(p.nom, "NewGenoaGeometry");
}

TEST_F(TriGenois56DES, Kind6GarbageAndShortLinesReadZeros) {
  // The defaults here are not zero, for example 9.7 for the hoist, 2 spreaders and -1 for the
  // outboard lead. The zeros below therefore come from the reader.
  for (const char* texte : {"garbage", "description=(abc,,;x))", "description=(0.5)", ""}) {
    SCOPED_TRACE(texte);
    t_ptri_genois6 p;
    std::string ligne = texte;
    EXPECT_NO_THROW(p.DES_InitFromLigneDescription(ligne));
    EXPECT_EQ(p.f_longueur_corne, std::string(texte) == "description=(0.5)" ? 0.5f : 0);
    EXPECT_EQ(p.c_MaxHoistToStem, 0);
    EXPECT_EQ(p.c_nbSpreaders, 0);
    EXPECT_EQ(p.c_idOutBoardLeadUsed, 0);
    EXPECT_EQ(p.c_LP, 0);
    EXPECT_EQ(p.c_2DLP, 0);
    EXPECT_EQ(p.f_ModeCalculCorne, 0);
    EXPECT_EQ(p.c_Spreader4UnhookDownToTackPin, 0);
  }
}

TEST_F(TriGenois56DES, DefaultsOfBothKinds) {
  t_ptri_genois5 p5;
  EXPECT_EQ(p5.nom, "NewGenoaGeometry");
  EXPECT_EQ(p5.c1_MaxHoist, 9.2f);
  // The angle is held in radians; 0.2618 is about 15 degrees.
  EXPECT_EQ(p5.c25_SheetDirLat, 0.2618f);
  EXPECT_EQ(p5.f_longueur_corne, 0.02f);
  EXPECT_EQ(p5.f_ModeCalculCorne, 1);
  t_ptri_genois6 p6;
  EXPECT_EQ(p6.nom, "NewGenoaGeometry");
  EXPECT_EQ(p6.f_longueur_corne, 0.05f);
  EXPECT_EQ(p6.c_MaxHoistToStem, 9.7f);
  EXPECT_EQ(p6.c_nbSpreaders, 2);
  EXPECT_EQ(p6.c_idTrackUsed, 0);
  EXPECT_EQ(p6.c_idOutBoardLeadUsed, -1);
  EXPECT_EQ(p6.c_SheetDirVert, 0.42f);
  EXPECT_EQ(p6.c_ClewMode, 0);
  EXPECT_EQ(p6.f_ModeCalculCorne, 1);
  t_tri_genois5 g5;
  t_tri_genois6 g6;
  EXPECT_EQ(g5.f_genre, "GEOGENOA5");
  EXPECT_EQ(g6.f_genre, "GEOGENOA6");
  EXPECT_EQ(g5.GetGenreElt(), TRIGE5);
  EXPECT_EQ(g6.GetGenreElt(), TRIGE6);
  EXPECT_EQ(g5.NomTypeTriangulation(), "Genoa geometry");
  EXPECT_EQ(g6.NomTypeTriangulation(), "Genoa geometry");
  EXPECT_EQ(g5.angleBo(), 0);
  EXPECT_EQ(g6.angleBo(), 0);
}

// ---- Scaling

TEST_F(TriGenois56DES, Kind5ScalesItsLengthsOnly) {
  t_tri_genois5 geo(bloc5());
  geo.ScaleElem(2, nullptr);
  const auto source = bloc5();
  const t_ptri_genois5& p = geo.pTriGenois5();
  for (int32_t i = 1; i <= 25; ++i) {
    // c22 and c24 are ratios and c25 is an angle, so they must not change with size. c23 is a
    // length despite its place among them: 5.75 becomes 11.5. Doubling is exact in binary, which
    // allows exact comparison.
    const bool longueur = i <= 21 || i == 23;
    EXPECT_EQ(*p.MesureC(i), *source->MesureC(i) * (longueur ? 2 : 1)) << i;
  }
  EXPECT_EQ(p.f_longueur_corne, 0.25f);
  EXPECT_EQ(p.f_LuffTapeOffset, 0.0625f);
  EXPECT_EQ(p.f_angle_corne, source->f_angle_corne);
  EXPECT_EQ(p.f_twist_corne, source->f_twist_corne);
  EXPECT_EQ(p.posi, (t_vect3{1, 2, 0}));
  // With the element itself as second argument the position stays put, whereas nullptr above also
  // doubled it. The lengths still scale: c1 goes from 0.25 to 0.5 and back to 0.25. p refers to
  // the live block, so it sees both steps.
  geo.ScaleElem(0.5f, &geo);
  EXPECT_EQ(p.posi, (t_vect3{1, 2, 0}));
  EXPECT_EQ(p.c1_MaxHoist, 0.25f);
}

TEST_F(TriGenois56DES, Kind6ScalesItsMeasuresTrackPositionLpsAndClewHeight) {
  t_tri_genois6 geo(bloc6());
  geo.ScaleElem(2, nullptr);
  const auto s = bloc6();
  const t_ptri_genois6& p = geo.pTriGenois6();
  for (int32_t i = 0; i < 43; ++i) EXPECT_EQ(p.Mesure(i), 2 * s->Mesure(i)) << i;
  EXPECT_EQ(p.f_longueur_corne, 2 * s->f_longueur_corne);
  EXPECT_EQ(p.c_TrackPosFromFront, 2 * s->c_TrackPosFromFront);
  EXPECT_EQ(p.c_2DLP, 2 * s->c_2DLP);
  EXPECT_EQ(p.c_LP, 2 * s->c_LP);
  EXPECT_EQ(p.c_2DClewHeight, 2 * s->c_2DClewHeight);
  // The spreader values, sheet length, margins and luff reduction keep their values under scaling,
  // unlike the measures above.
  for (int32_t k = 1; k <= 4; ++k) {
    EXPECT_EQ(p.SpreaderTip(k), s->SpreaderTip(k));
    EXPECT_EQ(p.SpreaderUnhook(k), s->SpreaderUnhook(k));
  }
  EXPECT_EQ(p.c_SheetLength, s->c_SheetLength);
  EXPECT_EQ(p.c_HeadMargin, s->c_HeadMargin);
  EXPECT_EQ(p.c_TackMargin, s->c_TackMargin);
  EXPECT_EQ(p.c_LuffReduc, s->c_LuffReduc);
  EXPECT_EQ(p.posi, (t_vect3{0, 1, 0}));
}

TEST_F(TriGenois56DES, ScaledDefaultsGiveAScaledTriangle) {
  t_tri_genois5 g5;
  t_tri_genois6 g6;
  // The triangles are copied before scaling, to serve as the reference for the doubled ones.
  const t_triangle t5 = g5.Triangle(), t6 = g6.Triangle();
  g5.ScaleElem(2, &g5);
  g6.ScaleElem(2, &g6);
  // Validity comes first, because an element with invalid measures returns a fixed fallback
  // triangle whose lengths would mean nothing here.
  ASSERT_TRUE(g5.TrianguValide());
  ASSERT_TRUE(g6.TrianguValide());
  // The gaff scales too; only the sheet length of kind 6 stays, so compare the luff.
  EXPECT_NEAR(distance(g5.Amure(), g5.Drisse()), 2 * distance(t5.amure, t5.drisse), 1e-3f);
  EXPECT_NEAR(distance(g6.Amure(), g6.Drisse()), 2 * distance(t6.amure, t6.drisse), 1e-3f);
}

// ---- Binary records

class TriGenois56Stream : public ::testing::TestWithParam<t_ReelTypeEnum> {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

TEST_P(TriGenois56Stream, Kind5BlockHasItsExactSizeAndReadsBackEqual) {
  const t_ReelTypeEnum rt = GetParam();
  const auto source = bloc5();
  TMemoryStream base;
  // The qualified call bypasses virtual dispatch and writes just the t_pElt part. Its size is
  // where the fields of the kind itself begin, so the offsets below do not depend on the base
  // layout.
  static_cast<const t_pElt&>(*source).t_pElt::WriteToStream(base, kVersion, rt);
  TMemoryStream s;
  source->WriteToStream(s, kVersion, rt);
  const int64_t w = int64_t(ReelSize(rt));
  // 29 reals, namely 3 for the gaff, 25 c values and the luff-tape offset, plus a 4-byte mode.
  // With 8-byte reals that is 236 bytes after the base part.
  EXPECT_EQ(s.Size(), base.Size() + 29 * w + 4);
  s.SetPosition(0);
  t_ptri_genois5 lu(s, kVersion, rt);
  // The reader must consume the whole record; a byte too few or too many would shift whatever
  // follows in a larger stream.
  EXPECT_EQ(s.Position(), s.Size());
  for (int32_t i = 1; i <= 25; ++i) EXPECT_EQ(*lu.MesureC(i), *source->MesureC(i)) << i;
  EXPECT_EQ(lu.f_longueur_corne, source->f_longueur_corne);
  EXPECT_EQ(lu.f_angle_corne, source->f_angle_corne);
  EXPECT_EQ(lu.f_twist_corne, source->f_twist_corne);
  EXPECT_EQ(lu.f_LuffTapeOffset, source->f_LuffTapeOffset);
  EXPECT_EQ(lu.f_ModeCalculCorne, 0);
  EXPECT_EQ(lu.nom, "G5");
  // The order: gaff length, angle, twist, c1 … c25, the luff-tape offset, the gaff mode.
  s.SetPosition(base.Size());
  EXPECT_EQ(ReadReelFromStream(s, rt), 0.125f);
  s.SetPosition(base.Size() + 3 * w);
  EXPECT_EQ(ReadReelFromStream(s, rt), 0.25f);
  // 3 gaff reals and 25 c values come before the luff-tape offset; the integer mode follows it
  // directly.
  s.SetPosition(base.Size() + 28 * w);
  EXPECT_EQ(ReadReelFromStream(s, rt), 0.03125f);
  EXPECT_EQ(ReadIntegerFromStream(s), 0);
}

TEST_P(TriGenois56Stream, Kind6BlockHasItsExactSizeAndReadsBackEqual) {
  const t_ReelTypeEnum rt = GetParam();
  const auto source = bloc6();
  TMemoryStream base;
  static_cast<const t_pElt&>(*source).t_pElt::WriteToStream(base, kVersion, rt);
  TMemoryStream s;
  source->WriteToStream(s, kVersion, rt);
  const int64_t w = int64_t(ReelSize(rt));
  // The 64 reals are 3 for the gaff, 43 measures, 8 spreader values and 10 settings. The six
  // integers are the spreader count, the two ids, the clew mode, the furling mode and the gaff
  // mode.
  EXPECT_EQ(s.Size(), base.Size() + 64 * w + 6 * 4);
  s.SetPosition(0);
  t_ptri_genois6 lu(s, kVersion, rt);
  EXPECT_EQ(s.Position(), s.Size());
  memesChamps6(lu, *source, /*lpDouble=*/false);
  EXPECT_EQ(lu.nom, "G6");
  // After the 46 reals: the spreader count, then eight reals, the two ids.
  s.SetPosition(base.Size() + 46 * w);
  EXPECT_EQ(ReadIntegerFromStream(s), 3);
  EXPECT_EQ(ReadReelFromStream(s, rt), 1.5f);
  // 46 + 8 = 54 reals and the 4-byte spreader count lie before the ids.
  s.SetPosition(base.Size() + 54 * w + 4);
  EXPECT_EQ(ReadIntegerFromStream(s), 1);
  EXPECT_EQ(ReadIntegerFromStream(s), 0);
  // c_LuffReduc, c_SheetDirVert, c_SheetDirLat, c_TrackPosFromFront, c_SheetLength, c_2DLP.
  s.SetPosition(base.Size() + 57 * w + 12);
  EXPECT_EQ(ReadReelFromStream(s, rt), 0.875f);
  EXPECT_EQ(ReadReelFromStream(s, rt), 0.625f);
  EXPECT_EQ(ReadReelFromStream(s, rt), 2.5f);
  EXPECT_EQ(ReadReelFromStream(s, rt), 3.25f);
  EXPECT_EQ(ReadReelFromStream(s, rt), 0.375f);
  EXPECT_EQ(ReadIntegerFromStream(s), 1);  // clew mode
  EXPECT_EQ(ReadIntegerFromStream(s), 1);  // furling
  EXPECT_EQ(ReadReelFromStream(s, rt), 0.0625f);
  EXPECT_EQ(ReadReelFromStream(s, rt), 0.125f);
  EXPECT_EQ(ReadIntegerFromStream(s), 2);
}

// The foot angle lives only in the element: not saved.
INSTANTIATE_TEST_SUITE_P(Genois5, ElementRecord,
                         placementcases::AuxLargeurs(placementcases::Cas<t_tri_genois5>(
                             "GEOGENOA5", "G5",
                             [] {
                               auto g5 = std::make_unique<t_tri_genois5>();
                               g5->pTriGenois5().nom = "G5";
                               // A foot angle that is not zero on the source makes the zero after
                               // reading meaningful.
                               g5->UpdateAngleBordure(7);
                               return g5;
                             },
                             [](t_tri_genois5& lu, t_tri_genois5& source) {
                               EXPECT_EQ(lu.angleBo(), 0);
                               EXPECT_TRUE(TrianglesProches(lu.Triangle(), source.Triangle(), 1e-6f));
                             })),
                         placementcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(Genois6, ElementRecord,
                         placementcases::AuxLargeurs(placementcases::Cas<t_tri_genois6>(
                             "GEOGENOA6", "G6",
                             [] {
                               auto g6 = std::make_unique<t_tri_genois6>();
                               g6->pTriGenois6().nom = "G6";
                               // Mode 1 is not the default, so finding it after reading proves
                               // that it was stored.
                               g6->pTriGenois6().c_ClewMode = 1;
                               return g6;
                             },
                             [](t_tri_genois6& lu, t_tri_genois6& source) {
                               EXPECT_EQ(lu.pTriGenois6().c_ClewMode, 1);
                               EXPECT_TRUE(TrianglesProches(lu.Triangle(), source.Triangle(), 1e-6f));
                               EXPECT_TRUE(lu.TrianguValide());
                             })),
                         placementcases::NomRecord);

// Runs both block tests at the three real widths, since the offsets are computed from the width.
INSTANTIATE_TEST_SUITE_P(Largeurs, TriGenois56Stream,
                         ::testing::Values(rtSingle, rtDouble, rtExtended));

INSTANTIATE_TEST_SUITE_P(
    Genois56, KindRegistration,
    ::testing::Values(placementcases::Enregistrement<t_ptri_genois5, t_tri_genois5, t_ptri_genois6>("Genois5", TRIGE5),
                      placementcases::Enregistrement<t_ptri_genois6, t_tri_genois6>("Genois6", TRIGE6)),
    placementcases::NomEnregistrement);

}  // namespace

}  // namespace tri_genois56_io_test

// The builders sit in an unnamed namespace, so these functions make them reachable from other test
// sources. Each call builds a new block that the caller owns.
std::unique_ptr<t_ptri_genois5> placementtest::BlocCompletGenois5() { return tri_genois56_io_test::bloc5(); }
std::unique_ptr<t_ptri_genois6> placementtest::BlocCompletGenois6() { return tri_genois56_io_test::bloc6(); }
