// Nesting previews: the panel and nesting records, their streams, the placement transform
// and the width variable.

#include <gtest/gtest.h>

#include <cmath>

#include "fake_parametric_service.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/UnitPreNestingData.h"

namespace pre_nesting_test {

namespace {

// Builds panel and nesting records with known values, writes them to memory streams, reads them
// back and compares them field by field; further tests cover placement geometry, copying and width
// variables. The unnamed namespace holds the shared builders, the stream writer and the
// comparisons. Writer and reader each take a stamp and a real width, and a test must hand both
// sides the same pair, since these decide which fields are present and how wide reals are. The
// year digits 5000 put this stamp after those in the gate table, so it drops no gated field.
constexpr const char* kStamp = "01015000";

// The gated fields get values other than the defaults expected by the stamp test, so a field that
// was skipped cannot pass for one that was read. The reals are exact binary fractions, which lets
// EXPECT_EQ compare them after a trip through any real width.
std::unique_ptr<t_PanelInfoForNP> PanneauRempli() {
  auto p = std::make_unique<t_PanelInfoForNP>();
  p->f_TypePlan = 2;
  p->f_ZoneId = "Z-12";
  p->f_PanelIdInZone = 3;
  p->f_PanelIdInVoile = 17;
  p->f_IsPatchInterne = true;
  p->f_angle = 0.5f;
  p->f_position = {1.25f, 2.5f};
  // Assigned directly because Setposition and Setangle would replace it with a computed value. It
  // does not follow from the position and angle above, so a reader that recomputed it instead of
  // loading it would fail the comparison.
  p->f_positionPlacementSordi = {4.5f, -1.75f};
  p->f_flipPanelInfo = true;
  p->f_angleIniPanelInfo = 0.25f;
  p->f_title = "Panel 17";
  p->f_modeTassement = MT_Horiz;
  p->f_modeTassementOpti = false;
  p->f_preNestingMinY = 0.125f;
  p->f_preNestingMaxY = 0.875f;
  p->f_preNestingLimitsMode = 2;
  return p;
}

// Two panels and two alignment targets make a miscounted or misaligned list visible. Values such
// as 0.02f are not exact fractions, yet they still compare equal because a float widened to a
// larger real and narrowed again keeps its value.
std::unique_ptr<t_PanelInfoListForNP> NestingRempli() {
  auto n = std::make_unique<t_PanelInfoListForNP>();
  n->f_NestingId = "Roll A";
  n->f_materialWidth = 1.375f;
  n->f_panelsMargin = 0.02f;
  n->f_materialMargin = 0.03f;
  n->f_VariableMaterialWidth = "RollWidth|1";
  n->f_UseCustomPanelOrder = true;
  n->f_aligmentTargets.ajouter({0.5f, 0.25f});
  n->f_aligmentTargets.ajouter({2.0f, 0.75f});
  n->f_aligmentTargetsType = 3;
  n->f_aligmentTargetsSize = 0.05f;
  n->ajouter(PanneauRempli());
  auto second = PanneauRempli();
  second->f_ZoneId = "Z-13";
  // The first panel has this flag false, so one list carries both states of the flag that is
  // packed together with the packing mode.
  second->f_modeTassementOpti = true;
  n->ajouter(std::move(second));
  return n;
}

// Covers the fields that travel in a stream. The fabric group, f_laize, the outlines and the
// centres are not compared here, so a test that cares about them must check them itself, as the
// copy test does.
void ExpectMemePanneau(const t_PanelInfoForNP& a, const t_PanelInfoForNP& b) {
  EXPECT_EQ(a.f_TypePlan, b.f_TypePlan);
  EXPECT_EQ(a.f_ZoneId, b.f_ZoneId);
  EXPECT_EQ(a.f_PanelIdInZone, b.f_PanelIdInZone);
  EXPECT_EQ(a.f_PanelIdInVoile, b.f_PanelIdInVoile);
  EXPECT_EQ(a.f_IsPatchInterne, b.f_IsPatchInterne);
  EXPECT_EQ(a.f_angle, b.f_angle);
  EXPECT_EQ(a.f_position, b.f_position);
  EXPECT_EQ(a.f_positionPlacementSordi, b.f_positionPlacementSordi);
  EXPECT_EQ(a.f_flipPanelInfo, b.f_flipPanelInfo);
  EXPECT_EQ(a.f_angleIniPanelInfo, b.f_angleIniPanelInfo);
  EXPECT_EQ(a.f_title, b.f_title);
  EXPECT_EQ(a.f_modeTassement, b.f_modeTassement);
  EXPECT_EQ(a.f_modeTassementOpti, b.f_modeTassementOpti);
  EXPECT_EQ(a.f_preNestingMinY, b.f_preNestingMinY);
  EXPECT_EQ(a.f_preNestingMaxY, b.f_preNestingMaxY);
  EXPECT_EQ(a.f_preNestingLimitsMode, b.f_preNestingLimitsMode);
}

void ExpectMemeNesting(const t_PanelInfoListForNP& a, const t_PanelInfoListForNP& b) {
  EXPECT_EQ(a.f_NestingId, b.f_NestingId);
  EXPECT_EQ(a.f_materialWidth, b.f_materialWidth);
  EXPECT_EQ(a.f_panelsMargin, b.f_panelsMargin);
  EXPECT_EQ(a.f_materialMargin, b.f_materialMargin);
  EXPECT_EQ(a.f_VariableMaterialWidth, b.f_VariableMaterialWidth);
  EXPECT_EQ(a.f_UseCustomPanelOrder, b.f_UseCustomPanelOrder);
  EXPECT_EQ(a.f_aligmentTargets.Items(), b.f_aligmentTargets.Items());
  EXPECT_EQ(a.f_aligmentTargetsType, b.f_aligmentTargetsType);
  EXPECT_EQ(a.f_aligmentTargetsSize, b.f_aligmentTargetsSize);
  // Stops before the loop when the counts differ, because get_PanelInfo gives null for an index
  // past the end and the loop dereferences its result. ASSERT leaves only this helper; the calling
  // test goes on.
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) ExpectMemePanneau(*a.get_PanelInfo(i), *b.get_PanelInfo(i));
}

// Rewinds before returning, so the caller can load from the stream at once and then compare
// Position with Size to prove that the reader consumed exactly what was written.
TMemoryStream Ecrire(const t_PanelInfoListForNP& n, const t_chaine8& stamp, t_ReelTypeEnum rt = rtSingle) {
  TMemoryStream s;
  n.ecrire_sur_stream(s, stamp, rt);
  s.SetPosition(0);
  return s;
}

}  // namespace

TEST(PreNesting, RecordsStartAtTheirResetValues) {
  t_PanelInfoForNP p;
  EXPECT_EQ(p.f_TypePlan, -1);
  EXPECT_EQ(p.f_position, (t_vect2{-1, -1}));
  EXPECT_EQ(p.f_positionPlacementSordi, (t_vect2{-1, -1}));
  EXPECT_EQ(p.f_modeTassement, MT_UNDEF);
  EXPECT_TRUE(p.f_modeTassementOpti);
  EXPECT_EQ(p.f_preNestingMinY, -1);
  EXPECT_EQ(p.f_laize, nullptr);

  t_PanelInfoListForNP n;
  EXPECT_EQ(n.f_NestingId, "Nesting");
  EXPECT_EQ(n.f_materialWidth, 1.0f);
  EXPECT_EQ(n.f_panelsMargin, 0.01f);
  EXPECT_EQ(n.f_aligmentTargetsSize, 0.01f);
  // An index outside the list yields null and does not throw, here for an empty list and below for
  // a negative index.
  EXPECT_EQ(n.get_PanelInfo(0), nullptr);

  t_NestingPreviewList l;
  EXPECT_EQ(l.get_Nesting(-1), nullptr);

  auto rempli = PanneauRempli();
  // PanneauRempli adds no outline, so one point is added by hand to show that RAZ empties the
  // polygons as well as resetting the plain fields.
  rempli->f_polygoneAvantPlacementSansMarge.ajouter({1, 1});
  rempli->RAZ();
  EXPECT_EQ(rempli->f_ZoneId, "");
  EXPECT_EQ(rempli->f_polygoneAvantPlacementSansMarge.Count(), 0);
  EXPECT_TRUE(rempli->f_modeTassementOpti);
}

TEST(PreNesting, PreviewListRoundTripsAtEveryRealWidth) {
  for (t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(rt));
    t_NestingPreviewList liste;
    liste.ajouter(NestingRempli());
    // A default nesting beside the filled one covers empty lists and an empty width text, and
    // shows that the first record ends where the second begins.
    liste.ajouter(std::make_unique<t_PanelInfoListForNP>());
    TMemoryStream s;
    liste.ecrire_sur_stream(s, kStamp, rt);
    s.SetPosition(0);
    auto lue = t_NestingPreviewList::LoadFromStream(s, kStamp, rt);
    EXPECT_EQ(s.Position(), s.Size());
    ASSERT_EQ(lue->Count(), 2);
    ExpectMemeNesting(*lue->get_Nesting(0), *liste.get_Nesting(0));
    ExpectMemeNesting(*lue->get_Nesting(1), *liste.get_Nesting(1));
  }
}

TEST(PreNesting, PackingModeCarriesTheOptimiserFlagAsThousand) {
  // Offset of the packing mode in a record at rtSingle: every field before it.
  constexpr int64_t kOffsetMode = 4 + 256 + 8 + 1 + 4 + 8 + 1 + 4 + 256 + 8;
  // The mode and the flag share one integer, so both flag states are written with the same mode.
  for (bool opti : {false, true}) {
    t_PanelInfoForNP p;
    p.f_modeTassement = MT_Bas;
    p.f_modeTassementOpti = opti;
    TMemoryStream s;
    p.ecrire_sur_stream(s, kStamp, rtSingle);
    // The offset adds up to 550 and holds only for four-byte reals and a late stamp: wider reals
    // would move the mode, and so would an older stamp that leaves out the initial angle or the
    // placement position.
    s.SetPosition(kOffsetMode);
    // 1000 is added when the flag is false, not when it is true. MT_Bas is 3, so it is stored as 3
    // with the optimiser on and as 1003 with it off, and the reader splits the number again.
    EXPECT_EQ(ReadIntegerFromStream(s), opti ? 3 : 1003);
    s.SetPosition(0);
    auto lu = t_PanelInfoForNP::LoadFromStream(s, kStamp, rtSingle);
    EXPECT_EQ(lu->f_modeTassement, MT_Bas);
    EXPECT_EQ(lu->f_modeTassementOpti, opti);
    EXPECT_EQ(s.Position(), s.Size());
  }
}

TEST(PreNesting, OlderStampsLeaveLaterFieldsAtTheirDefaults) {
  struct Cas {
    const char* stamp;
    // Each flag tells whether its group of fields is expected to come from the stream; false means
    // the default must remain.
    bool texteLargeur, cibles, modeTassement, bandes, ordre, angleIni, positionSordi;
  };
  // Rows run from newest to oldest, and each one turns off exactly one more group than the row
  // before. Stamps order by year, then month, then day, not as text: the first two rows lie one
  // day apart, on either side of the gate for the width text.
  const Cas cas[] = {
      {"26032025", true, true, true, true, true, true, true},
      {"25032025", false, true, true, true, true, true, true},
      {"07062023", false, false, true, true, true, true, true},
      {"28082019", false, false, true, false, true, true, true},
      {"26082019", false, false, true, false, false, true, true},
      {"07082019", false, false, false, false, false, true, true},
      {"18062017", false, false, false, false, false, false, true},
      {"06042017", false, false, false, false, false, false, false},
  };
  const auto source = NestingRempli();
  const t_PanelInfoListForNP defauts;
  const t_PanelInfoForNP panneauDefaut;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.stamp);
    TMemoryStream s = Ecrire(*source, c.stamp);
    auto lu = t_PanelInfoListForNP::LoadFromStream(s, c.stamp, rtSingle);
    // The writer leaves out the same fields the reader skips. If only one side applied a gate,
    // bytes would be left over or the second panel would be read from the wrong place.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(lu->f_materialWidth, source->f_materialWidth);
    EXPECT_EQ(lu->f_VariableMaterialWidth, c.texteLargeur ? source->f_VariableMaterialWidth : "");
    EXPECT_EQ(lu->f_aligmentTargetsType, c.cibles ? 3 : 0);
    EXPECT_EQ(lu->f_aligmentTargetsSize, c.cibles ? 0.05f : 0.01f);
    EXPECT_EQ(lu->f_aligmentTargets.Count(), c.cibles ? 2 : 0);
    EXPECT_EQ(lu->f_UseCustomPanelOrder, c.ordre);
    const t_PanelInfoForNP& p = *lu->get_PanelInfo(0);
    EXPECT_EQ(p.f_modeTassement, c.modeTassement ? MT_Horiz : MT_UNDEF);
    // The source flag is false and the default is true. As the flag travels inside the packing
    // mode, a stamp without the mode also loses the flag, hence the negation.
    EXPECT_EQ(p.f_modeTassementOpti, !c.modeTassement);
    EXPECT_EQ(p.f_preNestingMinY, c.bandes ? 0.125f : panneauDefaut.f_preNestingMinY);
    EXPECT_EQ(p.f_preNestingLimitsMode, c.bandes ? 2 : 0);
    EXPECT_EQ(p.f_angleIniPanelInfo, c.angleIni ? 0.25f : 0.0f);
    EXPECT_EQ(p.f_positionPlacementSordi, c.positionSordi ? (t_vect2{4.5f, -1.75f}) : (t_vect2{-1, -1}));
    // The title has no gate in this table, and neither has the material width checked above.
    EXPECT_EQ(p.f_title, "Panel 17");
  }
}

TEST(PreNesting, LongNamesAreWrittenCutTo255Characters) {
  t_PanelInfoListForNP n;
  n.f_NestingId = std::string(300, 'n');
  auto p = std::make_unique<t_PanelInfoForNP>();
  // 200 plain letters and 100 accented ones make 300 characters but 400 bytes in UTF-8, which
  // separates a cut by characters from a cut by bytes.
  p->f_ZoneId = std::string(200, 'z');
  for (int i = 0; i < 100; ++i) p->f_ZoneId += "\xC3\xA9";  // é, two bytes each
  n.ajouter(std::move(p));
  TMemoryStream s = Ecrire(n, kStamp);
  // The nesting id comes first in the record, so byte 0 is its length, at the maximum a short
  // string can hold.
  EXPECT_EQ(s.Memory()[0], 255);
  auto lu = t_PanelInfoListForNP::LoadFromStream(s, kStamp, rtSingle);
  EXPECT_EQ(lu->f_NestingId, std::string(255, 'n'));
  std::string attendu(200, 'z');
  // 255 - 200 leaves room for 55 accented letters. A cut at 255 UTF-8 bytes would keep 27 of them
  // and half of the next.
  for (int i = 0; i < 55; ++i) attendu += "\xC3\xA9";
  EXPECT_EQ(lu->get_PanelInfo(0)->f_ZoneId, attendu);
}

TEST(PreNesting, ImageTurnsAboutTheCentreThenFlipsThenMoves) {
  t_PanelInfoForNP p;
  p.f_centreAvantPlacement = {2, 3};
  p.f_position = {10, 20};
  p.f_angle = float(M_PI / 2);
  p.f_angleIniPanelInfo = float(M_PI / 2);
  // The two angles add up to half a turn, so the offset (1, 0) becomes (-1, 0). With false the
  // position is not added and the result stays relative to the centre.
  const t_vect2 q = p.image({3, 3}, false);  // (1, 0) from the centre
  EXPECT_NEAR(q[0], -1, 1e-6);
  EXPECT_NEAR(q[1], 0, 1e-6);

  p.f_angleIniPanelInfo = 0;  // a quarter turn
  t_vect2 r = p.image({3, 3}, false);
  EXPECT_NEAR(r[0], 0, 1e-6);
  EXPECT_NEAR(r[1], 1, 1e-6);
  // The flip negates y after the turn: (1, 0) turns to (0, 1) and flips to (0, -1). Flipping first
  // would leave (1, 0) unchanged and end at (0, 1).
  p.f_flipPanelInfo = true;
  r = p.image({3, 3}, false);
  EXPECT_NEAR(r[1], -1, 1e-6);
  // With true the position (10, 20) is added to (0, -1), giving (10, 19). The centre (2, 3) is not
  // added back.
  r = p.image({3, 3}, true);
  EXPECT_NEAR(r[0], 10, 1e-6);
  EXPECT_NEAR(r[1], 19, 1e-6);

  p.f_angle = 0;
  p.f_flipPanelInfo = true;
  // An angle of zero involves no rounding, so an exact comparison works: (3, 5) less the centre is
  // (1, 2), flipped to (1, -2).
  EXPECT_EQ(p.image({3, 5}, false), (t_vect2{1, -2}));
}

TEST(PreNesting, WritingAngleOrPositionRecomputesThePlacementPosition) {
  t_PanelInfoForNP p;
  // A closed square: its mean without the closing point is (1, 1).
  for (t_vect2 v : {t_vect2{0, 0}, t_vect2{2, 0}, t_vect2{2, 2}, t_vect2{0, 2}, t_vect2{0, 0}})
    p.f_polygoneAvantPlacementSansMarge.ajouter(v);
  // The placement position is the outline's centre, turned by the angle, plus the position: (1, 1)
  // + (10, 0) = (11, 1). Counting the closing point as well would give a centre of (0.8, 0.8).
  p.Setposition({10, 0});
  EXPECT_EQ(p.f_positionPlacementSordi, (t_vect2{11, 1}));
  EXPECT_TRUE(p.f_centreSordiAvantPlacementOk);
  EXPECT_EQ(p.f_centreSordiAvantPlacement, (t_vect2{1, 1}));

  // Half a turn about the origin takes the centre (1, 1) to (-1, -1), and adding (10, 0) gives (9,
  // -1).
  p.Setangle(float(M_PI));
  EXPECT_NEAR(p.f_positionPlacementSordi[0], 9, 1e-5);
  EXPECT_NEAR(p.f_positionPlacementSordi[1], -1, 1e-5);

  // The centre is cached: a changed outline is not seen until the cache is invalidated.
  p.f_polygoneAvantPlacementSansMarge.vider();
  p.Setangle(0);
  EXPECT_EQ(p.f_positionPlacementSordi, (t_vect2{11, 1}));
  // Code that changes the outline must invalidate before the next Setangle or Setposition. The
  // centre is then taken from the empty outline as (0, 0), so the result is the bare position.
  p.InvaliderPolysEtCentres();
  p.Setangle(0);
  EXPECT_EQ(p.f_positionPlacementSordi, (t_vect2{10, 0}));
}

TEST(PreNesting, CopyWithOnlyEssentialValuesDropsPolygonsAndCentres) {
  auto source = PanneauRempli();
  source->f_polygoneAvantPlacementSansMarge.ajouter({1, 2});
  source->f_polygoneApresPlacementAvecMarge.ajouter({3, 4});
  source->f_centreAvantPlacement = {5, 6};
  // Deliberately unrelated to the one-point outline: a copy that recomputed the centre could not
  // arrive at (7, 8).
  source->f_centreSordiAvantPlacement = {7, 8};
  source->f_centreSordiAvantPlacementOk = true;
  source->f_groupTissu = "Dacron";

  t_PanelInfoForNP essentiel;
  // The target holds a polygon of its own, to show that an essential copy clears old geometry and
  // does not merely skip copying it.
  essentiel.f_polygoneAvantPlacementAvecMarge.ajouter({9, 9});
  essentiel.CopierValeursFrom(*source, true);
  ExpectMemePanneau(essentiel, *source);
  EXPECT_EQ(essentiel.f_groupTissu, "Dacron");
  EXPECT_EQ(essentiel.f_polygoneAvantPlacementSansMarge.Count(), 0);
  EXPECT_EQ(essentiel.f_polygoneAvantPlacementAvecMarge.Count(), 0);
  EXPECT_EQ(essentiel.f_centreAvantPlacement, (t_vect2{0, 0}));
  EXPECT_FALSE(essentiel.f_centreSordiAvantPlacementOk);
  EXPECT_EQ(essentiel.f_laize, nullptr);

  t_PanelInfoForNP complet;
  complet.CopierValeursFrom(*source, false);
  EXPECT_EQ(complet.f_polygoneAvantPlacementSansMarge.Items(), source->f_polygoneAvantPlacementSansMarge.Items());
  EXPECT_EQ(complet.f_polygoneApresPlacementAvecMarge.Items(), source->f_polygoneApresPlacementAvecMarge.Items());
  EXPECT_EQ(complet.f_centreAvantPlacement, (t_vect2{5, 6}));
  EXPECT_EQ(complet.f_centreSordiAvantPlacement, (t_vect2{7, 8}));
  // The cached centre and its flag are copied together; the flag alone would make a later Setangle
  // trust a centre that was never set.
  EXPECT_TRUE(complet.f_centreSordiAvantPlacementOk);

  t_NestingPreviewList liste;
  liste.ajouter(NestingRempli());
  auto copie = t_NestingPreviewList::copie(&liste);
  ASSERT_EQ(copie->Count(), 1);
  ExpectMemeNesting(*copie->get_Nesting(0), *liste.get_Nesting(0));
  // A null source is accepted and means an empty one: the list loses its content.
  copie->CopierValeursFrom(nullptr, false);
  EXPECT_EQ(copie->Count(), 0);
}

TEST(PreNesting, ReadersRefuseImpossibleCountsAndTruncation) {
  t_NestingPreviewList liste;
  liste.ajouter(NestingRempli());
  TMemoryStream s;
  liste.ecrire_sur_stream(s, kStamp, rtSingle);
  const std::vector<uint8_t> octets = s.Bytes();
  // Covers each strict prefix, including the empty stream, so a cut at any byte must raise
  // EReadError and never yield a partial list.
  for (size_t n = 0; n < octets.size(); ++n) {
    TMemoryStream t;
    t.SetBytes(std::vector<uint8_t>(octets.begin(), octets.begin() + n));
    EXPECT_THROW(t_NestingPreviewList::LoadFromStream(t, kStamp, rtSingle), EReadError) << n;
  }

  TMemoryStream grand;
  // The stream ends right after this count, so a million nestings cannot follow. The reader has to
  // fail with a read error.
  WriteIntegerToStream(grand, 1000000);
  grand.SetPosition(0);
  EXPECT_THROW(t_NestingPreviewList::LoadFromStream(grand, kStamp, rtSingle), EReadError);
  TMemoryStream negatif;
  // A negative count is not an error; it reads as an empty list.
  WriteIntegerToStream(negatif, -4);
  negatif.SetPosition(0);
  EXPECT_EQ(t_NestingPreviewList::LoadFromStream(negatif, kStamp, rtSingle)->Count(), 0);
}

TEST(PreNestingVariables, WidthTextIsRegisteredUnderTheNestingLabel) {
  // Constructing the fake is enough to make it the active service; its list then records each
  // variable that is registered.
  FakeParametricService fake;
  t_NestingPreviewList liste;
  auto n = std::make_unique<t_PanelInfoListForNP>();
  n->f_NestingId = "N";
  n->f_VariableMaterialWidth = "RollWidth";
  n->f_materialWidth = 1.5f;
  liste.ajouter(std::move(n));
  liste.ajouter(std::make_unique<t_PanelInfoListForNP>());  // no width text: nothing

  TStringList noms;
  t_VariableTableCollect table;
  table.p_variableList = &noms;
  liste.FillVariableList(table, "R");
  ASSERT_EQ(fake.ajouts.size(), 1u);
  const auto& a = fake.ajouts[0];
  EXPECT_EQ(a.texte, "RollWidth");
  // The reference joins the caller's prefix, the nesting id and a fixed suffix: R, N and
  // materialWidth.
  EXPECT_EQ(a.reference, "R_N_materialWidth");
  EXPECT_EQ(a.typeMesure, TM_LONGUEUR);
  EXPECT_EQ(int(a.unite), 1);
  EXPECT_EQ(a.valeur, 1.5f);
  EXPECT_TRUE(a.useLargeUnit);
  EXPECT_TRUE(a.visible);
}

TEST(PreNestingVariables, UpdateTakesTheResolvedWidth) {
  // The three lists are parallel: entry 0 of each holds the name, the value and its text. The
  // table keeps pointers to them, so they must outlive it.
  TStringList noms;
  noms.Add("rollwidth");
  t_liste_reels valeurs;
  valeurs.Ajouter(2.4f);
  TStringList textes;
  textes.Add("2.4");
  t_VariableTableResolve table;
  table.p_variableList = &noms;
  table.p_variableValues = &valeurs;
  table.p_variableValuesText = &textes;

  t_PanelInfoListForNP n;
  n.f_VariableMaterialWidth = "RollWidth|1";
  bool recalc = false;
  n.UpdateVariables(table, recalc);  // the built-in service finds nothing
  EXPECT_EQ(n.f_materialWidth, 1.0f);

  FakeParametricService fake;
  n.UpdateVariables(table, recalc);
  // The name is found although its case differs and the nesting's text ends in "|1".
  EXPECT_EQ(n.f_materialWidth, 2.4f);
  n.f_VariableMaterialWidth = "Other";
  n.UpdateVariables(table, recalc);
  // An unknown name leaves the last resolved width in place and does not fall back to the default
  // of 1.
  EXPECT_EQ(n.f_materialWidth, 2.4f);
}

}  // namespace pre_nesting_test
