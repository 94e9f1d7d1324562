// The luff sleeve: defaults, use, constraints, records, numbering and names, and its
// geometry on the flat and cambered test sails with their Coons moulds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/filaire3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace fourreau_test {

using namespace testsupport;

// Loads the skeleton with the new sail as its owner, then builds the surfaces from it, so the
// skeleton must be set first. Without the second step the sail has no mould, and the cam polygon
// comes out empty.
std::unique_ptr<t_VoileSk> voileAvecMoule(const SailDesign& d) {
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(LoadSkeleton(RawSkeletonStream(d), kFarFutureStamp, rtSingle, v.get()));
  v->ReconstruireSurfaces();
  return v;
}

double Dist(const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Constraint records in lengths (modes 1): heights along the luff, depth, margin.
void poserContraintes(t_cams& c, const std::vector<t_CamContraintes>& recs) {
  // CamAuto and contraintes are parallel lists: index i in both describes the same constraint, so
  // both are emptied and refilled together.
  c.CamAuto().vider();
  c.contraintes().vider();
  for (size_t i = 0; i < recs.size(); ++i) {
    c.CamAuto().set_element(int32_t(i), recs[i]);
    // The ratios are copied as if they were lengths, which is right as it stands only for mode 1.
    // For modes 0 and 2, Polygone3d works out the real height and depth from the record.
    c.contraintes().ajouter({recs[i].ratioHauteur, recs[i].ratioValeur, recs[i].MargeLargeur});
  }
  // The lists are edited directly here, so the cached geometry has to be dropped for the next
  // Polygone3d to use the new records.
  c.invalider();
}

std::vector<uint8_t> octetsCams(const t_cams& c, const t_chaine8& version, t_ReelTypeEnum reel = rtSingle) {
  TMemoryStream m;
  c.ecrire_sur_stream(m, version, reel);
  return m.Bytes();
}

std::vector<uint8_t> octetsFourreau(const t_fourreau& f, const t_chaine8& version, t_ReelTypeEnum reel = rtSingle) {
  TMemoryStream m;
  f.ecrire_sur_stream(m, version, reel);
  return m.Bytes();
}

// Makes a stream ready to be read from its first byte. A stream that has just been written to must
// be rewound with SetPosition(0) instead.
TMemoryStream fluxDe(std::vector<uint8_t> octets) {
  TMemoryStream m;
  m.SetBytes(std::move(octets));
  return m;
}

// Copying the bytes avoids reading a float through a misaligned pointer. The caller must make sure
// that pos + 4 stays within the buffer, as nothing is checked here.
float reelA(const std::vector<uint8_t>& o, size_t pos) {
  float r;
  std::memcpy(&r, o.data() + pos, 4);
  return r;
}

// ---- Defaults, use and numbering

TEST(Fourreau, NewSleeveIsOutOfUseAndUnnumbered) {
  auto v = voileAvecMoule(FlatSailDesign());
  t_fourreau f(v.get());
  const float Lc = f.Lc();
  // For this design the value is sqrt(20.25 + 144), about 12.816. The upper default constraint
  // therefore sits at about 12.806.
  EXPECT_NEAR(Lc, std::sqrt(4.5 * 4.5 + 144), 1e-3);
  for (t_cams* c : {&f.cams(), &f.carenage()}) {
    ASSERT_EQ(c->contraintes().Count(), 2);
    EXPECT_EQ(c->contraintes().get_element(0), (t_vect3{0, 0.001f, 0}));
    EXPECT_EQ(c->contraintes().get_element(1), (t_vect3{Lc - 0.01f, 0.001f, 0}));
    ASSERT_EQ(c->CamAuto().Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
      const t_CamContraintes r = c->CamAuto().get_element(i);
      EXPECT_EQ(r.modeHauteur, 0);
      EXPECT_EQ(r.modeValeur, 0);
      EXPECT_EQ(r.ratioHauteur, 0);
      EXPECT_EQ(r.ratioValeur, 0);
      EXPECT_EQ(r.MargeLargeur, 0);
    }
    // The switch is on from the start, yet est_utilise is false: the default depth of 0.001 is too
    // small to count as use.
    EXPECT_TRUE(c->f_utilise);
    EXPECT_FALSE(c->est_utilise());
  }
  EXPECT_FALSE(f.GeneratePanneauxFourreau());
  EXPECT_FALSE(f.UseCamLine());
  EXPECT_EQ(f.NbPanneauxFourreau(), 0);
  EXPECT_EQ(f.mast().listeSections().Count(), 2);
  EXPECT_EQ(f.liste_infosPanneaux().Count(), 1);
  // Arbitrary starting counters. A sleeve without a panel must hand them back unchanged and show
  // "-" as its zone.
  int32_t panneau = 5, zone = 3;
  f.Raffraichir_identification_globale(panneau, zone);
  EXPECT_EQ(f.identificateurZoneGlobal(), "-");
  EXPECT_EQ(panneau, 5);
  EXPECT_EQ(zone, 3);
}

TEST(Fourreau, InUseNeedsADepthAbove0_00101AndTheSwitch) {
  auto v = voileAvecMoule(FlatSailDesign());
  t_fourreau f(v.get());
  struct Cas {
    float profondeur;
    // The limit is strict: 0.00101 itself is not enough, while 0.0011 is. The last two rows show
    // that no depth counts with the switch off.
    bool interrupteur, attendu;
  } cas[] = {{0.00101f, true, false}, {0.0011f, true, true}, {0.5f, false, false}, {0.0011f, false, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.profondeur);
    // Constraint 0 keeps its default depth of 0.001, so one constraint that is deep enough puts
    // the whole line in use.
    f.cams().contraintes().set_element(1, {1, c.profondeur, 0});
    f.cams().Setest_utilise(c.interrupteur);
    EXPECT_EQ(f.cams().est_utilise(), c.attendu);
    EXPECT_EQ(f.UseCamLine(), c.attendu);
  }
}

TEST(Fourreau, FairingNumberingAndNames) {
  auto v = voileAvecMoule(FlatSailDesign());
  t_fourreau f(v.get());
  // A depth of 0.2 on one constraint is enough to bring the fairing into use, and with it the
  // sleeve's panel. The cams stay at their defaults.
  f.carenage().contraintes().set_element(1, {5, 0.2f, 0});
  ASSERT_TRUE(f.GeneratePanneauxFourreau());
  // The sleeve takes the incoming values as its own and moves each counter on by one: zone 4
  // leaves 5, panel 7 leaves 8. A panel's number in the sail is the first number plus its index,
  // so index 2 gives 7 + 2 = 9.
  int32_t panneau = 7, zone = 4;
  f.Raffraichir_identification_globale(panneau, zone);
  EXPECT_EQ(zone, 5);
  EXPECT_EQ(panneau, 8);
  EXPECT_EQ(f.GetNomPanneau(0), "Z4_0");
  EXPECT_EQ(f.GetNumeroPanneauDansVoile(2), 9);

  // The fairing as the mast diameter itself makes no panel.
  f.carenage().SetCarenageIsMastDiameter(true);
  EXPECT_EQ(f.NbPanneauxFourreau(), 0);
  // Numbering again must also clear the earlier result. The zone index goes back to -1 and the
  // name loses its "Z4", while the counters pass through untouched.
  f.Raffraichir_identification_globale(panneau, zone);
  EXPECT_EQ(f.f_indiceZoneDansVoile, -1);
  EXPECT_EQ(f.GetNomPanneau(0), "-_0");
  EXPECT_EQ(zone, 5);
  EXPECT_EQ(panneau, 8);
}

TEST(Fourreau, CuttingPlanNumbersTheSleeveBetweenSeamsAndPatches) {
  auto v = voileAvecMoule(FlatSailDesign());
  // InitPlans comes before the first use of the plans and of the sail's own sleeve, in this test
  // and in the others that go through v->fourreau().
  v->InitPlans();
  v->fourreau()->carenage().contraintes().set_element(1, {5, 0.2f, 0});
  int32_t panneau = 1, zone = 1;
  v->PlanDeCoupe()->Raffraichir_identification_globale(panneau, zone);
  // The root zone's seams take the first numbers; the sleeve follows them.
  EXPECT_GE(v->fourreau()->f_indiceZoneDansVoile, 1);
  // On this sail nothing numbered after the sleeve takes a zone or a panel, so both counters end
  // exactly one past the sleeve's own numbers.
  EXPECT_EQ(zone, v->fourreau()->f_indiceZoneDansVoile + 1);
  EXPECT_EQ(panneau, v->fourreau()->f_indicePanneau0DansVoile + 1);
  // Other plans leave it alone.
  int32_t p2 = 50, z2 = 50;
  v->PlanDeLattes()->Raffraichir_identification_globale(p2, z2);
  EXPECT_LT(v->fourreau()->f_indiceZoneDansVoile, 50);
}

TEST(Fourreau, MaterialGroupsAndPanelInfo) {
  auto v = voileAvecMoule(FlatSailDesign());
  t_fourreau f(v.get());
  f.liste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu = "Dacron";
  TStringList noms;
  noms.Add("MYLAR");
  // The second call must add nothing, because the group is already listed. Names are collected in
  // upper case, so "Dacron" is found as "DACRON" after the existing "MYLAR".
  f.RemplirListeMaterialGroups(&noms);
  f.RemplirListeMaterialGroups(&noms);
  ASSERT_EQ(noms.Count(), 2);
  EXPECT_EQ(noms.Strings(1), "DACRON");
  // A null list is accepted; the check is simply that the call returns.
  f.RemplirListeMaterialGroups(nullptr);
  // The sleeve has a single panel entry, so the lookup gives it back whatever the name, including
  // an empty or unknown one.
  for (const char* nom : {"", "Z4_0", "autre"})
    EXPECT_EQ(f.RechercheInfoPanneauOuPatchInterne(nom), f.liste_infosPanneaux().get_InfoPanneau(0));
}

TEST(Fourreau, SailCollectsTheSleeveGroupOnlyWhenItMakesAPanel) {
  auto v = voileAvecMoule(FlatSailDesign());
  v->InitPlans();
  v->fourreau()->liste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu = "Kevlar";
  // Two separate lists are used because collecting adds to a list. The group has to be absent
  // while the fairing is at its default depth and present once the fairing is deep enough to make
  // a panel.
  TStringList sans;
  v->RemplirGroupesTissuUtilises(sans);
  EXPECT_LT(sans.IndexOf("KEVLAR"), 0);
  v->fourreau()->carenage().contraintes().set_element(1, {5, 0.2f, 0});
  TStringList avec;
  v->RemplirGroupesTissuUtilises(avec);
  EXPECT_GE(avec.IndexOf("KEVLAR"), 0);
}

// ---- Constraints

TEST(Fourreau, ConstraintHeightsFollowTheirModesAndAreHeldToTheLuff) {
  auto v = voileAvecMoule(FlatSailDesign());
  t_fourreau f(v.get());
  const float Lc = f.Lc();
  t_cams& c = f.cams();
  // Head by length from the head, mid-luff by fraction, one in range by length.
  poserContraintes(c, {{2, 1, 0, 0.2f, 0}, {0, 0, 0.5f, 0.02f, 0}, {1, 1, 3, 0.2f, 0.05f}});
  c.Polygone3d();
  EXPECT_FLOAT_EQ(c.contraintes().get_element(0)[0], Lc);
  EXPECT_FLOAT_EQ(c.contraintes().get_element(1)[0], Lc / 2);
  EXPECT_FLOAT_EQ(c.contraintes().get_element(1)[1], Lc * 0.02f);
  EXPECT_FLOAT_EQ(c.contraintes().get_element(2)[0], 3);
  EXPECT_FLOAT_EQ(c.contraintes().get_element(2)[2], 0.05f);

  // Heights beyond Lc are scaled so that the highest lands on it.
  poserContraintes(c, {{1, 1, 2 * Lc, 0.2f, 0}, {1, 1, Lc, 0.2f, 0}});
  c.Polygone3d();
  EXPECT_EQ(c.contraintes().get_element(0)[0], Lc);
  EXPECT_FLOAT_EQ(c.contraintes().get_element(1)[0], Lc / 2);
  // A highest point exactly on Lc is still in range, so nothing is scaled and the 4 must come back
  // exactly.
  poserContraintes(c, {{1, 1, Lc, 0.2f, 0}, {1, 1, 4, 0.2f, 0}});
  c.Polygone3d();
  EXPECT_EQ(c.contraintes().get_element(0)[0], Lc);
  EXPECT_EQ(c.contraintes().get_element(1)[0], 4);
}

// ---- Records

TEST(FourreauFlux, WrittenRatiosGiveBackThePoint) {
  auto v = voileAvecMoule(FlatSailDesign());
  t_fourreau f(v.get());
  const float Lc = f.Lc();
  t_cams& c = f.cams();
  // The record and the point disagree on purpose. Height and depth are written from the point, so
  // the stale 0.9 and 0.3 must not appear: mode 0 gives (Lc / 2) / Lc = 0.5 and mode 1 gives 0.2
  // as it is. The margin is the exception: the record's 0.25 is written, not the point's 0.1.
  c.CamAuto().set_element(0, {0, 1, 0.9f, 0.3f, 0.25f});
  c.contraintes().set_element(0, {Lc / 2, 0.2f, 0.1f});
  const std::vector<uint8_t> o = octetsCams(c, kFarFutureStamp);
  // utilise, carenage, margin real, count, then x y z, modes, ratios, margin width.
  const size_t e = 1 + 1 + 4 + 4;
  EXPECT_FLOAT_EQ(reelA(o, e + 12 + 8), 0.5f);
  EXPECT_FLOAT_EQ(reelA(o, e + 12 + 8 + 4), 0.2f);
  EXPECT_FLOAT_EQ(reelA(o, e + 12 + 8 + 8), 0.25f);
  EXPECT_EQ(o.size(), e + 2 * (12 + 8 + 12));
}

TEST(FourreauFlux, RoundTripAtEachRealWidth) {
  auto v = voileAvecMoule(FlatSailDesign());
  for (t_ReelTypeEnum reel : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(reel));
    t_fourreau f(v.get());
    f.mast().f_sectionBase = 0.08f;
    f.mast().listeSections().ajouter({0.5f, 0.04f});
    // The three records mix the height modes 1, 2 and 0 with both depth modes, so a mode lost or
    // swapped in the stream changes the result.
    poserContraintes(f.cams(), {{1, 1, 1, 0.2f, 0.01f}, {2, 0, 0.5f, 0.03f, 0}, {0, 1, 0.9f, 0.1f, 0.02f}});
    f.carenage().f_utilise = false;
    f.carenage().f_carenageIsMastDiameter = true;
    f.carenage().f_SleeveMarginForFrontSeamWidth = 0.07f;
    f.liste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu = "Laminate";
    const std::vector<uint8_t> o = octetsFourreau(f, kFarFutureStamp, reel);
    TMemoryStream m = fluxDe(o);
    auto lu = t_fourreau::LoadFromStream(v.get(), m, kFarFutureStamp, reel);
    // Ending exactly on the last byte shows that the reader takes the same number of bytes as the
    // writer put out at this real width.
    EXPECT_EQ(m.Position(), m.Size());
    // Writing the loaded sleeve again must give identical bytes. A field that neither side handles
    // would slip through, which is why single fields are also checked below.
    EXPECT_EQ(octetsFourreau(*lu, kFarFutureStamp, reel), o);
    EXPECT_EQ(lu->mast().listeSections().Count(), 3);
    EXPECT_EQ(lu->cams().CamAuto().get_element(1).modeHauteur, 2);
    EXPECT_FALSE(lu->carenage().f_utilise);
    EXPECT_TRUE(lu->carenage().f_carenageIsMastDiameter);
    EXPECT_EQ(lu->liste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu, "Laminate");
    // Loading must not build the outline; it is made when first asked for.
    EXPECT_EQ(lu->f_liste_poly_Contour, nullptr);
  }
}

TEST(FourreauFlux, PanelInfoOnlyAfter01042007) {
  auto v = voileAvecMoule(FlatSailDesign());
  t_fourreau f(v.get());
  // Stamps read as day, month, year. The first is the last date without panel info, the second the
  // first date with it.
  for (const char* stamp : {"01042007", "02042007"}) {
    SCOPED_TRACE(stamp);
    // The expected bytes are put together part by part, which also fixes their order in the
    // record: mast, cams, fairing, then panel info.
    TMemoryStream parties;
    f.mast().ecrire_sur_stream(parties, stamp, rtSingle);
    f.cams().ecrire_sur_stream(parties, stamp, rtSingle);
    f.carenage().ecrire_sur_stream(parties, stamp, rtSingle);
    const bool avecInfos = std::string(stamp) == "02042007";
    if (avecInfos) f.liste_infosPanneaux().EcrireSurStream(parties, stamp, rtSingle);
    EXPECT_EQ(octetsFourreau(f, stamp), parties.Bytes());
    TMemoryStream m = fluxDe(parties.Bytes());
    auto lu = t_fourreau::LoadFromStream(v.get(), m, stamp, rtSingle);
    // At the older stamp the reader must stop after the fairing; trying to read panel info there
    // would run past the end.
    EXPECT_EQ(m.Position(), m.Size());
  }
}

TEST(FourreauFlux, OldMastRecordsGiveTheBaseAndTopSections) {
  auto v = voileAvecMoule(FlatSailDesign());
  t_fourreau f(v.get());
  f.mast().f_sectionBase = 0.07f;
  f.mast().f_sectionTete = 0.02f;
  // This middle section can't survive an old record. At 29122020 the reader builds two sections
  // from the base and top values, (0, 0.07) and (1, 0.02); from 30122020 the whole list is kept.
  f.mast().listeSections().ajouter({0.3f, 0.06f});
  for (const char* stamp : {"29122020", "30122020"}) {
    SCOPED_TRACE(stamp);
    TMemoryStream m;
    f.mast().ecrire_sur_stream(m, stamp, rtSingle);
    // The same stream is read back, so it must be rewound after writing.
    m.SetPosition(0);
    t_mast lu(&f);
    lu.lire_stream(m, stamp, rtSingle);
    EXPECT_EQ(m.Position(), m.Size());
    if (std::string(stamp) == "29122020") {
      ASSERT_EQ(lu.listeSections().Count(), 2);
      EXPECT_EQ(lu.listeSections().get_element(0), (t_vect2{0, 0.07f}));
      EXPECT_EQ(lu.listeSections().get_element(1), (t_vect2{1, 0.02f}));
    } else {
      EXPECT_EQ(lu.listeSections().Count(), 3);
    }
  }
}

TEST(FourreauFlux, OldCamRecords) {
  auto v = voileAvecMoule(FlatSailDesign());
  t_fourreau f(v.get());
  f.carenage().f_utilise = false;
  f.carenage().f_carenageIsMastDiameter = true;
  for (const char* stamp : {"10012021", "11012021"}) {
    TMemoryStream m = fluxDe(octetsCams(f.carenage(), stamp));
    t_cams lu(&f);
    lu.lire_stream(m, stamp, rtSingle);
    // The written value is false at both stamps. At 10012021 the switch isn't in the record and
    // the reader leaves it on; from 11012021 the stored false comes back.
    EXPECT_EQ(lu.f_utilise, std::string(stamp) == "10012021") << stamp;
  }

  // Before 01042002 an entry holds the point only; z and margin come after 02042007.
  struct Cas {
    const char* stamp;
    // Bytes per entry in single reals: 8 for x and y; 24 for x, y, two modes and two ratios; 32
    // once z and the margin width are added.
    size_t taille;
  } cas[] = {{"31032002", 8}, {"02042007", 24}, {"03042007", 32}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.stamp);
    TMemoryStream m;
    WriteIntegerToStream(m, 1);
    for (float r : {2.0f, 0.3f, 0.05f, 0.0f, 0.0f, 0.0f, 0.0f, 0.04f}) WriteReelToStream(m, rtSingle, r);
    std::vector<uint8_t> o = m.Bytes();
    // Keeps the count and one entry's worth of bytes. This matters for the oldest stamp, where 4 +
    // 8 bytes leave just x = 2 and y = 0.3; the two later layouts replace the buffer below,
    // because their modes are integers and not reals.
    o.resize(4 + c.taille);
    if (std::string(c.stamp) == "02042007") {
      // x y, then modes 1 0 and ratios.
      TMemoryStream n;
      WriteIntegerToStream(n, 1);
      WriteReelToStream(n, rtSingle, 2);
      WriteReelToStream(n, rtSingle, 0.3f);
      WriteIntegerToStream(n, 1);
      WriteIntegerToStream(n, 0);
      WriteReelToStream(n, rtSingle, 2);
      WriteReelToStream(n, rtSingle, 0.02f);
      o = n.Bytes();
    } else if (std::string(c.stamp) == "03042007") {
      TMemoryStream n;
      WriteIntegerToStream(n, 1);
      for (float r : {2.0f, 0.3f, 0.05f}) WriteReelToStream(n, rtSingle, r);
      WriteIntegerToStream(n, 1);
      WriteIntegerToStream(n, 0);
      for (float r : {2.0f, 0.02f, 0.04f}) WriteReelToStream(n, rtSingle, r);
      o = n.Bytes();
    }
    TMemoryStream lecture = fluxDe(o);
    t_cams lu(&f);
    lu.lire_stream(lecture, c.stamp, rtSingle);
    EXPECT_EQ(lecture.Position(), lecture.Size());
    ASSERT_EQ(lu.contraintes().Count(), 1);
    const t_CamContraintes r = lu.CamAuto().get_element(0);
    const std::string s = c.stamp;
    EXPECT_EQ(lu.contraintes().get_element(0), (t_vect3{2, 0.3f, s == "03042007" ? 0.05f : 0.0f}));
    EXPECT_EQ(r.modeHauteur, 1);
    // The oldest entries carry no modes, so the reader takes the point as lengths: both modes
    // become 1 and the ratios repeat 2 and 0.3. Later entries keep their stored depth mode 0 and
    // ratio 0.02.
    EXPECT_EQ(r.modeValeur, s == "31032002" ? 1 : 0);
    EXPECT_EQ(r.ratioHauteur, 2);
    EXPECT_FLOAT_EQ(r.ratioValeur, s == "31032002" ? 0.3f : 0.02f);
    EXPECT_FLOAT_EQ(r.MargeLargeur, s == "03042007" ? 0.04f : 0.0f);
  }
}

TEST(FourreauFlux, CountsBeyondTheBytesLeftFailBeforeAllocating) {
  auto v = voileAvecMoule(FlatSailDesign());
  t_fourreau f(v.get());
  TMemoryStream cams;
  WriteIntegerToStream(cams, 1);  // the three leading fields are absent at this stamp
  // A count of 100 million is followed by only 24 bytes, room for three points of 8 bytes.
  WriteIntegerToStream(cams, 100000000);
  for (int i = 0; i < 6; ++i) WriteReelToStream(cams, rtSingle, 0);
  // Drops the first four bytes, so that at this stamp the record opens with the count.
  TMemoryStream m = fluxDe(std::vector<uint8_t>(cams.Bytes().begin() + 4, cams.Bytes().end()));
  t_cams lu(&f);
  EXPECT_THROW(lu.lire_stream(m, "01012000", rtSingle), EReadError);

  TMemoryStream mast;
  for (int i = 0; i < 9; ++i) WriteReelToStream(mast, rtSingle, 0);
  WriteIntegerToStream(mast, 0);
  WriteReelToStream(mast, rtSingle, 0.05f);
  WriteReelToStream(mast, rtSingle, 0.03f);
  // All that precedes the section count is present, so the reader does reach it. At 8 bytes a
  // section, 2^30 sections make 2^33 bytes, which would wrap to 0 in 32-bit arithmetic; the
  // comparison with the bytes left has to hold for such a count too.
  WriteIntegerToStream(mast, 1 << 30);
  WriteReelToStream(mast, rtSingle, 0);
  mast.SetPosition(0);
  t_mast mat(&f);
  EXPECT_THROW(mat.lire_stream(mast, kFarFutureStamp, rtSingle), EReadError);
}

TEST(FourreauFlux, StoredPanelInfoIsMerged) {
  auto v = voileAvecMoule(FlatSailDesign());
  t_fourreau source(v.get());
  source.liste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu = "A";
  source.liste_infosPanneaux().get_InfoPanneau(0)->f_positionDroitFil = PDF_MILIEU;
  {
    TMemoryStream m = fluxDe(octetsFourreau(source, kFarFutureStamp));
    auto lu = t_fourreau::LoadFromStream(v.get(), m, kFarFutureStamp, rtSingle);
    // Stored and own lists both have one entry here, so the other settings are taken over along
    // with the group name.
    EXPECT_EQ(lu->liste_infosPanneaux().get_InfoPanneau(0)->f_positionDroitFil, PDF_MILIEU);
  }
  // Another length: the names of the common indices only.
  auto deuxieme = std::make_unique<t_infoPanneau>();
  deuxieme->f_GroupeTissu = "B";
  source.liste_infosPanneaux().ajouter(std::move(deuxieme));
  TMemoryStream m = fluxDe(octetsFourreau(source, kFarFutureStamp));
  auto lu = t_fourreau::LoadFromStream(v.get(), m, kFarFutureStamp, rtSingle);
  // The record holds two entries and the sleeve one. The sleeve keeps its own count, takes "A" for
  // index 0, ignores "B", and leaves the grain position at its default instead of the stored
  // PDF_MILIEU.
  ASSERT_EQ(lu->liste_infosPanneaux().Count(), 1);
  EXPECT_EQ(lu->liste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu, "A");
  EXPECT_EQ(lu->liste_infosPanneaux().get_InfoPanneau(0)->f_positionDroitFil, PDF_DEBUT_OU_EXTREMITE);
}

// ---- Geometry on the flat sail

struct VoileCamee {
  std::unique_ptr<t_VoileSk> voile = voileAvecMoule(FlatSailDesign());
  t_fourreau f{voile.get()};
  VoileCamee() {
    // All values are lengths. The heights 1, 6 and 11 lie below the luff length of about 12.816,
    // so none is scaled.
    poserContraintes(f.cams(), {{1, 1, 1, 0.3f, 0.1f}, {1, 1, 6, 0.3f, 0.15f}, {1, 1, 11, 0.3f, 0.1f}});
  }
};

TEST(FourreauGeometrie, CamPointsLieAtTheirDepthAndTheLineReachesTheOutline) {
  VoileCamee s;
  t_cams& c = s.f.cams();
  t_polygone_3d* P = c.Polygone3d();
  ASSERT_GT(P->Count(), 100);
  // Two points for each constraint, the luff point at 2 * i and the cam point at 2 * i + 1. They
  // are read after Polygone3d, which fills them.
  ASSERT_EQ(c.visu_contraintes().Count(), 6);
  for (int32_t i = 0; i < 3; ++i) {
    const t_vect3 L = c.visu_contraintes().get_element(2 * i), C = c.visu_contraintes().get_element(2 * i + 1);
    EXPECT_NEAR(Dist(L, C), 0.3, 1e-3);
    EXPECT_LT(C[0], L[0]);  // aft, toward the clew
  }
  // The constraints stop at heights 1 and 11, yet the line must run on to the sail's edge at both
  // ends: y = 0 on the foot and y = 12 on the head.
  t_polygone_3d* F = s.voile->surfaceMoule()->GetContour3D();
  EXPECT_LT(F->calculerDistanceMinPtPoly(P->get_element(0), false), 1e-3);
  EXPECT_LT(F->calculerDistanceMinPtPoly(P->get_element(P->Count() - 1), false), 1e-3);
  EXPECT_NEAR(P->get_element(0)[1], 0, 1e-3);   // on the foot
  EXPECT_NEAR(P->get_element(P->Count() - 1)[1], 12, 1e-3);  // on the head
  // The luff part of the outline lies between ip2 and ip1.
  const int32_t ip1 = c.ip1(), ip2 = c.ip2();
  EXPECT_LE(ip2, ip1);
  const t_liste_indice* K = s.voile->surfaceMoule()->GetIndices_coins();
  EXPECT_LE(ip2, K->get_valeur(2));
  EXPECT_GE(ip1, K->get_valeur(3));

  // The cam-line mesh: the polygon, then one pair per constraint.
  t_3dFilaire* m = s.f.Maillage_ligneCams();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->f_identificateur, "MaillageLigneCams");
  EXPECT_EQ(m->Noeuds().Count(), P->Count() + 6);
  // One line for the polygon and one for each of the three constraint pairs.
  EXPECT_EQ(m->Mailles().Count(), 4);
}

TEST(FourreauGeometrie, MarginLinesLieAtTheirWidthBeyondTheLuff) {
  VoileCamee s;
  t_cams& c = s.f.cams();
  t_skeleton& sk = *s.voile->skeleton();
  const float Lc = s.f.Lc();
  t_polygone_3d* espace = c.Polygone3dMargeFourreau();
  t_polygone_3d* moule = c.Polygone3dMargeFourreauSurMoule();
  ASSERT_EQ(espace->Count(), 150);
  ASSERT_EQ(moule->Count(), 150);
  const t_polygone_3d& guindant = sk.contour().Polygone_guindant();
  // The ends and middle are the constraint points themselves.
  const float largeurs[] = {0.1f, 0.1f};
  // Point 0 belongs to the constraint at height 1 and point 149 to the one at height 11, both with
  // a margin of 0.1.
  const t_vect3 ends[] = {espace->get_element(0), espace->get_element(149)};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(guindant.calculerDistanceMinPtPoly(ends[i], false), largeurs[i], 2e-3);
    // Pt_Guindant_a takes a fraction of the luff, so the heights are divided by its length: 1
    // gives about 0.078 and 11 about 0.858.
    EXPECT_GT(ends[i][0], sk.contour().Pt_Guindant_a((i == 0 ? 1 : 11) / Lc)[0]);  // forward, away from the cams
  }
  const t_vect3 bouts[] = {moule->get_element(0), moule->get_element(149)};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(guindant.calculerDistanceMinPtPoly(bouts[i], false), largeurs[i], 2e-3);
  }
}

TEST(FourreauGeometrie, MastTubeRingsTouchTheLuff) {
  VoileCamee s;
  t_mast& mast = s.f.mast();
  mast.listeSections().vider();
  mast.listeSections().ajouter({0, 0.1f});
  mast.listeSections().ajouter({0.5f, 0.06f});
  mast.listeSections().ajouter({1, 0.02f});
  t_3dFilaire* m = s.f.Maillage_mast();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->f_identificateur, "MaillageMast");
  // There are 25 rings of 13 nodes, 325 in all. The last node of a ring repeats the first to close
  // it.
  ASSERT_EQ(m->Noeuds().Count(), 25 * 13);
  EXPECT_EQ(m->Mailles().Count(), 25 + 13);
  t_skeleton& sk = *s.voile->skeleton();
  for (int32_t i : {0, 6, 12, 18, 24}) {
    SCOPED_TRACE(i);
    const float h = float(i) / 24;
    const t_vect3 P = sk.contour().Pt_Guindant_a(h);
    // Node 6, halfway round from node 0, is the one that touches the luff, so the tube lies to one
    // side of the luff and isn't centred on it.
    EXPECT_LT(Dist(m->Noeuds().get_element(i * 13 + 6), P), 1e-5);
    // The diameter is interpolated between neighbouring sections. Ring 6 is at h = 0.25 and gives
    // 0.1 - 0.04 * 0.5 = 0.08, ring 18 at h = 0.75 gives 0.04; the centres then lie 0.04 and 0.02
    // from the luff.
    const double d = h <= 0.5 ? 0.1 + (0.06 - 0.1) * h / 0.5 : 0.06 + (0.02 - 0.06) * (h - 0.5) / 0.5;
    t_vect3 centre{0, 0, 0};
    // Averages the first 12 nodes only; counting the repeated thirteenth would pull the centre
    // toward node 0.
    for (int k = 0; k < 12; ++k)
      for (int a = 0; a < 3; ++a) centre[a] += m->Noeuds().get_element(i * 13 + k)[a] / 12;
    EXPECT_NEAR(Dist(centre, P), d / 2, 1e-4);
    EXPECT_LT(Dist(m->Noeuds().get_element(i * 13 + 12), m->Noeuds().get_element(i * 13)), 1e-6);
  }
  // Kept until invalidated.
  EXPECT_EQ(s.f.Maillage_mast(), m);
  EXPECT_EQ(mast.DiametreA(0.25f), 0.08f);
  mast.listeSections().vider();
  mast.listeSections().ajouter({0.3f, 0.04f});
  EXPECT_EQ(mast.DiametreA(0.9f), 0.04f);  // one point: constant
  mast.listeSections().vider();
  EXPECT_FLOAT_EQ(mast.DiametreA(0.5f), (0.05f + 0.03f) / 2);  // none: base to top
}

TEST(FourreauGeometrie, SleeveOutlineRunsFromIp2ToIp1ThenTheFairing) {
  VoileCamee s;
  poserContraintes(s.f.carenage(), {{1, 1, 1, 0.3f, 0}, {1, 1, 11, 0.3f, 0}});
  t_cams& car = s.f.carenage();
  t_polygone_3d* F = s.voile->surfaceMoule()->GetContour3D();
  t_polygone_3d* cam = car.Polygone3d();
  const int32_t ip1 = car.ip1(), ip2 = car.ip2();
  t_polygone_3d* contour = s.f.Get_Contour3D(0);
  // Both ends of the luff run are included, hence the + 1. The fairing polygon follows in its own
  // order, so its last point closes the list.
  ASSERT_EQ(contour->Count(), ip1 - ip2 + 1 + cam->Count());
  EXPECT_EQ(contour->get_element(0), F->get_element(ip2));
  EXPECT_EQ(contour->get_element(ip1 - ip2), F->get_element(ip1));
  EXPECT_EQ(contour->get_element(contour->Count() - 1), cam->get_element(cam->Count() - 1));
  // Reversed attachment: the single point at ip2.
  car.f_ip1 = 3;
  car.f_ip2 = 10;
  // Drops just the cached outline, so that it is rebuilt with the two indices set by hand above.
  s.f.f_liste_poly_Contour.reset();
  contour = s.f.Get_Contour3D(0);
  ASSERT_EQ(contour->Count(), 1 + cam->Count());
  EXPECT_EQ(contour->get_element(0), F->get_element(10));
  // The list is dropped by invalider.
  s.f.invalider();
  EXPECT_EQ(s.f.f_liste_poly_Contour, nullptr);
}

TEST(FourreauGeometrie, WithoutAMouldTheCamPolygonIsEmptyAndNotAttached) {
  auto v = std::make_unique<t_VoileSk>();
  // The same steps as voileAvecMoule, but without ReconstruireSurfaces.
  v->Setskeleton(LoadSkeleton(RawSkeletonStream(FlatSailDesign()), kFarFutureStamp, rtSingle, v.get()));
  t_fourreau f(v.get());
  t_cams& c = f.cams();
  // Marker values: finding them unchanged afterwards shows that a failed computation doesn't
  // overwrite the attachment indices.
  c.f_ip1 = 17;
  c.f_ip2 = 9;
  poserContraintes(c, {{1, 1, 1, 0.3f, 0}, {1, 1, 6, 0.3f, 0}});
  EXPECT_EQ(c.Polygone3d()->Count(), 0);
  EXPECT_EQ(c.f_ip1, 17);
  EXPECT_EQ(c.f_ip2, 9);
  EXPECT_EQ(c.maillage_LineCams()->Noeuds().Count(), 0);
}

TEST(FourreauGeometrie, CamSamplesMissingTheMouldGiveAnEmptyPolygon) {
  // A vertical test mould: every vertical line through a cam sample runs beside it.
  VoileMouleTest s(FlatSailDesign(), PlanVertical(12, 5));
  t_fourreau f(s.voile.get());
  t_cams& c = f.cams();
  c.f_ip1 = 17;
  c.f_ip2 = 9;
  poserContraintes(c, {{1, 1, 1, 0.3f, 0}, {1, 1, 6, 0.3f, 0}, {1, 1, 11, 0.3f, 0}});
  EXPECT_EQ(c.Polygone3d()->Count(), 0);
  // The six display points are still there although the polygon is empty, so their presence
  // doesn't prove that a cam line was found.
  EXPECT_EQ(c.visu_contraintes().Count(), 6);
  EXPECT_EQ(c.f_ip1, 17);
  EXPECT_EQ(c.f_ip2, 9);
}

TEST(FourreauGeometrie, InvalidationFollowsTheSetters) {
  VoileCamee s;
  t_cams& c = s.f.cams();
  c.Polygone3d();
  c.Polygone3dMargeFourreau();
  c.maillage_LineCams();
  t_3dFilaire* maillage = c.f_maillage_LigneCams.get();
  // Turning the line on or off doesn't change its shape, so the cached polygon stays valid; the
  // three other setters below do drop it.
  c.Setest_utilise(false);
  EXPECT_TRUE(c.f_Polygone3d_ok);
  c.SetRafBattu(true);
  EXPECT_FALSE(c.f_Polygone3d_ok);
  EXPECT_EQ(c.f_polygone3d, nullptr);
  EXPECT_EQ(c.f_polygone3dMargeFourreau, nullptr);
  EXPECT_EQ(c.visu_contraintes().Count(), 0);
  EXPECT_FALSE(c.f_maillage_LigneCams_ok);
  EXPECT_EQ(c.f_maillage_LigneCams.get(), maillage);  // kept until rebuilt
  // Computing again sets the flag back to true. Otherwise the next check would pass on the
  // invalidation already made by SetRafBattu.
  c.Polygone3d();
  c.SetCarenageIsMastDiameter(true);
  EXPECT_FALSE(c.f_Polygone3d_ok);
  c.Polygone3d();
  c.SetSleeveMarginForFrontSeamWidth(0.2f);
  EXPECT_FALSE(c.f_Polygone3d_ok);
}

// ---- Plan outlines with the cam line

TEST(FourreauPlans, CamLineReplacesTheLuffOfThePlanOutline) {
  auto v = voileAvecMoule(FlatSailDesign());
  v->InitPlans();
  t_fourreau& f = *v->fourreau();
  poserContraintes(f.cams(), {{1, 1, 1, 0.3f, 0}, {1, 1, 6, 0.3f, 0}, {1, 1, 11, 0.3f, 0}});
  ASSERT_TRUE(f.UseCamLine());
  t_plan_de_coupe& plan = *v->PlanDeCoupe();
  // The plan keeps its own outline, so it is invalidated after the constraints change and before
  // the outline is asked for.
  plan.invalider();
  t_polygone_3d* cam = f.cams().Polygone3d();
  const int32_t ip1 = f.cams().ip1(), ip2 = f.cams().ip2(), n = cam->Count();
  t_polygone_3d* F = v->surfaceMoule()->GetContour3D();
  t_liste_indice* KM = v->surfaceMoule()->GetIndices_coins();
  t_polygone_3d* poly = plan.PolygoneContourSansNegatifLatte();
  // The outline keeps its points 0 to ip2, takes the n cam points, then resumes at ip1 + 1. With
  // ip2 = 40, ip1 = 60, n = 120 and 100 outline points, that makes 41 + 120 + 39 = 200.
  ASSERT_EQ(poly->Count(), ip2 + 1 + n + F->Count() - ip1 - 1);
  EXPECT_EQ(poly->get_element(ip2), F->get_element(ip2));
  // The cam polygon runs from foot to head and the outline passes the luff from head to foot, so
  // the cam points go in reversed.
  EXPECT_EQ(poly->get_element(ip2 + 1), cam->get_element(n - 1));
  EXPECT_EQ(poly->get_element(ip2 + n), cam->get_element(0));
  EXPECT_EQ(poly->get_element(ip2 + n + 1), F->get_element(ip1 + 1));
  t_liste_indice* K = plan.IndicesCoinsContourSansNegatifLatte();
  std::vector<int32_t> attendu{0};
  // Corner 1 stays a corner only when it lies strictly before the splice; at ip2 or beyond it is
  // dropped and the list has one entry fewer.
  if (KM->get_valeur(1) < ip2) attendu.push_back(KM->get_valeur(1));
  for (int32_t k : {ip2 + 1, ip2 + n, poly->Count() - 1}) attendu.push_back(k);
  ASSERT_EQ(K->Count(), int32_t(attendu.size()));
  for (size_t i = 0; i < attendu.size(); ++i) EXPECT_EQ(K->get_valeur(int32_t(i)), attendu[i]);

  // The root's corners take the cam line's ends for the tack and forward head point.
  std::unique_ptr<t_plan_de_coupe> nouveau = std::make_unique<t_plan_de_coupe>(v.get(), 0);
  t_polygone_3d* coins = nouveau->f_arbre_zones->f_donneesContour.f_contour_zone->coins();
  ASSERT_EQ(coins->Count(), 5);
  const t_triangle t = v->skeleton()->GetTriangle();
  EXPECT_EQ(coins->get_element(0), t.ecoute);
  EXPECT_EQ(coins->get_element(1), t.corne);
  EXPECT_EQ(coins->get_element(2), cam->get_element(n - 1));
  EXPECT_EQ(coins->get_element(3), cam->get_element(0));
}

TEST(FourreauPlans, SleeveVariantSplicesTheFairingMargin) {
  auto v = voileAvecMoule(FlatSailDesign());
  v->InitPlans();
  t_fourreau& f = *v->fourreau();
  poserContraintes(f.carenage(), {{1, 1, 0.5f, 0.3f, 0.1f}, {1, 1, 12, 0.3f, 0.1f}});
  t_polygone_3d* marge = f.carenage().Polygone3dMargeFourreauSurMoule();
  ASSERT_EQ(marge->Count(), 150);
  t_plan_de_coupe& plan = *v->PlanDeCoupe();
  // The batten plan's root outline serves as the reference without the sleeve; the cams are left
  // at their defaults, so no cam line alters either plan.
  t_polygone_3d* B = v->PlanDeLattes()->f_arbre_zones->f_donneesContour.f_contour_zone->polygone();
  t_liste_indice* KB = v->PlanDeLattes()->f_arbre_zones->f_donneesContour.f_contour_zone->indices_coins();
  t_polygone_3d* poly = plan.PolygoneContourAvecFourreauSansNegatifLatte();
  t_liste_indice* K = plan.IndicesCoinsContourAvecFourreauSansNegatifLatte();
  // The outline up to the corner nearest the margin's top (the forward head point), the
  // margin from head to foot, the tack corner, then on from the tack.
  const int32_t b = KB->get_valeur(2), a = KB->get_valeur(3), fin = KB->get_valeur(4);
  // The luff points strictly between b and a are left out and the 150 margin points put in their
  // place. With b = 40, a = 60 and fin = 99 the count is 41 + 150 + 1 + 39 = 231.
  ASSERT_EQ(poly->Count(), b + 1 + 150 + 1 + (fin - a));
  EXPECT_EQ(poly->get_element(b), B->get_element(b));
  EXPECT_EQ(poly->get_element(b + 1), marge->get_element(149));
  EXPECT_EQ(poly->get_element(b + 150), marge->get_element(0));
  EXPECT_EQ(poly->get_element(b + 151), B->get_element(a));
  EXPECT_EQ(poly->get_element(poly->Count() - 1), B->get_element(fin));
  // The two margin ends become corners of their own, so five corners grow to seven. With b = 40
  // the margin runs from 41 to 190 and the tack moves to 191.
  std::vector<int32_t> attendu{0, KB->get_valeur(1), b, b + 1, b + 150, b + 151, poly->Count() - 1};
  ASSERT_EQ(K->Count(), int32_t(attendu.size()));
  for (size_t i = 0; i < attendu.size(); ++i) EXPECT_EQ(K->get_valeur(int32_t(i)), attendu[i]);
}

}  // namespace fourreau_test
