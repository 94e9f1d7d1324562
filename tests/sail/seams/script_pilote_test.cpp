// The cutting-script driver on the root zone of the flat test sail: rebuilding from a
// script, one step of each family, the width iteration, the messages and the stop
// condition.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/curseur_attente.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail/panels/zone_flux.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_pilote.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_stamps.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_identification.h"
#include "script_pose_fixture.h"
#include "support/scripted_dialogs.h"
#include "zone_plate_fixture.h"

namespace script_pilote_test {

using script_pose_fixture::LargeurImposee;
using script_pose_fixture::PoseScript;

// The zone of a PoseScript with its block moved into the zone's script.
struct ZoneScript : PoseScript {
  // Borrowed from the zone's script, which owns the block after the constructor. The inherited b
  // is empty by then.
  T_BlocScriptDecoupe* bloc;
  explicit ZoneScript(T_TypeDecoupe type, float largeur = 3.0f) : PoseScript(type) {
    b->f_largeurPanneau = largeur;
    // Gives the next-panel criterion a value in proportion to the width. The flag that activates
    // it is not touched here; tests that need the criterion set it themselves.
    b->f_critereArretLargeurPanneauSuivant = 2 * largeur;
    bloc = b.get();
    z.zone->scriptDecoupe()->Ajouter(std::move(b));
    // The identifier appears in the driver's messages, and Suffixe() builds the expected ending
    // from the same text.
    z.zone->f_identificateurZone = "Z1";
  }
  t_arbre_zones& Z() { return *z.zone; }
  // Appends after the block from the constructor, so script order is call order. The returned
  // pointer is borrowed from the script.
  T_BlocScriptDecoupe* AjouterBloc(T_TypeDecoupe type, float largeur) {
    auto nouveau = std::make_unique<T_BlocScriptDecoupe>();
    nouveau->f_typeDecoupe = type;
    nouveau->f_largeurPanneau = largeur;
    T_BlocScriptDecoupe* r = nouveau.get();
    Z().scriptDecoupe()->Ajouter(std::move(nouveau));
    return r;
  }
  // Gathers what one step returns and what it writes through its reference parameters, so a test
  // can check them together.
  struct Pas {
    bool retour;
    int32_t n, out, iterations;
    bool redresse;
  };
  // One step of the block with a fresh reference search and correction.
  Pas Etape(int32_t n = 0) {
    // The search overwrites the inherited ref for the zone as it is now. Calling the step
    // directly, as some tests below do, is the way to impose a reference of their own.
    zone_coutures::Script_RechercherReference(Z(), ref, *bloc);
    t_correction_decoupe c;
    // The output code and the iteration count start at -1, so a step that left them unwritten
    // would show up in the checks.
    Pas p{false, n, -1, -1, false};
    p.retour = zone_coutures::Script_PoserCoutureSuivantReferenceEtScript(Z(), ref, *bloc, p.n, p.out, p.iterations,
                                                                          p.redresse, c);
    return p;
  }
  std::string Suffixe() { return "Z1 / " + zone_identification::identificateurZoneGlobal(Z()); }
};

struct Extremites {
  t_vect2 a, b;
};
std::vector<Extremites> ExtremitesCoutures(t_arbre_zones& z) {
  std::vector<Extremites> r;
  for (int32_t i = 0; i < z.NbCoutures(); ++i)
    r.push_back({Script_ExtremiteCouture(*z.get_couture(i), 0), Script_ExtremiteCouture(*z.get_couture(i), 1)});
  return r;
}

// ---- Rebuilding from the script

TEST(ScriptReconstruire, AnEmptyScriptLeavesTheZoneUntouched) {
  // PoseScript keeps its block outside the zone's script; unlike ZoneScript, nothing moves it
  // there. The script is therefore empty.
  PoseScript p(TD_HorizontalHB);
  p.z.zone->ajouter_couture(p.z.Couture(0.3f));
  t_couture* avant = p.z.zone->get_couture(0);
  zone_coutures::Script_reconstruire_selon_script(*p.z.zone, false, nullptr);
  ASSERT_EQ(p.z.zone->NbCoutures(), 1);
  EXPECT_EQ(p.z.zone->get_couture(0), avant);
}

// Old seams are replaced, but their identifiers are handed to the new seams by index: the first to
// the first, the second to the second. A list passed in replaces that source altogether.
TEST(ScriptReconstruire, BlocksReplaceTheSeamsAndGiveTheIdentifiersBackInOrder) {
  ZoneScript s(TD_VerticalGD, 1.2f);
  for (float h : {0.2f, 0.5f}) s.Z().ajouter_couture(s.z.Couture(h));
  s.Z().get_couture(0)->f_CurveID = "premiere";
  s.Z().get_couture(1)->f_CurveID = "seconde";
  // A mark on the old seams, not their addresses: a freed seam's address may be reused.
  constexpr float kMarqueAncienne = 123.5f;
  for (int32_t i = 0; i < 2; ++i) s.Z().get_couture(i)->f_recouvrementPourFSI = kMarqueAncienne;
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
  ASSERT_GE(s.Z().NbCoutures(), 3);
  for (int32_t i = 0; i < s.Z().NbCoutures(); ++i)
    EXPECT_NE(s.Z().get_couture(i)->f_recouvrementPourFSI, kMarqueAncienne);
  EXPECT_EQ(s.Z().get_couture(0)->f_CurveID, "premiere");
  EXPECT_EQ(s.Z().get_couture(1)->f_CurveID, "seconde");
  // Two identifiers existed for at least three new seams, so the third has nothing to inherit and
  // stays empty.
  EXPECT_EQ(s.Z().get_couture(2)->f_CurveID, "");

  // A given list wins over the seams' own identifiers.
  TStringList liste;
  liste.Add("x");
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, &liste);
  EXPECT_EQ(s.Z().get_couture(0)->f_CurveID, "x");
  // The list has one entry. The second seam does not fall back on the "seconde" it carried before
  // the call.
  EXPECT_EQ(s.Z().get_couture(1)->f_CurveID, "");
}

TEST(ScriptReconstruire, LayingTwiceGivesTheSameSeams) {
  ZoneScript s(TD_HorizontalHB, 2.5f);
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
  const std::vector<Extremites> premiere = ExtremitesCoutures(s.Z());
  ASSERT_GE(premiere.size(), 2u);
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
  const std::vector<Extremites> seconde = ExtremitesCoutures(s.Z());
  ASSERT_EQ(seconde.size(), premiere.size());
  for (size_t i = 0; i < premiere.size(); ++i) {
    // Exact comparison: the second run starts with the first run's seams in the zone, and they
    // must not influence the result even in the last bit.
    EXPECT_EQ(premiere[i].a, seconde[i].a) << i;
    EXPECT_EQ(premiere[i].b, seconde[i].b) << i;
  }
}

// The zone record and every seam's polyline on the surface, as bytes.
std::vector<uint8_t> OctetsCoutures(t_arbre_zones& z) {
  TMemoryStream m;
  zone_flux::EcrireZoneToStream(z, m, "28082025", rtSingle, false, nullptr, nullptr);
  std::vector<uint8_t> r = m.Bytes();
  // Adds the raw coordinates of each surface polyline after the zone record, so that two runs
  // which differ in a single bit of geometry compare as different.
  for (int32_t i = 0; i < z.NbCoutures(); ++i) {
    const auto& P = z.get_couture(i)->polygone3d().Items();
    const size_t avant = r.size();
    r.resize(avant + P.size() * sizeof(t_vect3));
    // An empty polyline may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!P.empty()) std::memcpy(r.data() + avant, P.data(), P.size() * sizeof(t_vect3));
  }
  return r;
}

// Builds the same script twice per type, with index 0 for the reduced invalidation and index 1 for
// the full one. A stale cached shape in the reduced run would lead to other seams and other bytes.
TEST(ScriptReconstruire, TrialsInvalidatingOnlyTheirSeamLayTheSameBytesAsFullInvalidation) {
  for (T_TypeDecoupe type : {TD_HorizontalHB, TD_VerticalGD, TD_CrossCut, TD_RepartiB}) {
    SCOPED_TRACE(int(type));
    std::vector<uint8_t> octets[2];
    int32_t coutures[2] = {0, 0};
    for (int complete = 0; complete < 2; ++complete) {
      ZoneScript s(type, 1.2f);
      s.bloc->f_typeSeparationZone = 1;
      // The setting is global to the process, so the former value is kept and restored right after
      // the run; otherwise later tests would inherit it.
      const bool avant = SetScriptFullTrialInvalidation(complete == 1);
      zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
      SetScriptFullTrialInvalidation(avant);
      coutures[complete] = s.Z().NbCoutures();
      octets[complete] = OctetsCoutures(s.Z());
    }
    // Guards against an empty comparison: without seams the two byte strings could agree while no
    // trial had taken place.
    EXPECT_GE(coutures[1], 2);
    EXPECT_EQ(coutures[0], coutures[1]);
    // Compared through a bool, so that a failure does not print two long byte vectors.
    EXPECT_TRUE(octets[0] == octets[1]);
  }
}

TEST(ScriptReconstruire, EverySeamTakesTheBlockSettings) {
  // The values set below are deliberately checked on each seam and not just on the first, since
  // the last seam of a block could take another path through the driver.
  ZoneScript s(TD_HorizontalHB, 3.0f);
  s.bloc->f_CouleurMaillageCouture = t_coulRGB{1, 2, 3};
  s.bloc->f_recouADroite = false;
  s.bloc->f_recou2Cotes = true;
  s.bloc->f_traceRecous = false;
  s.bloc->f_SeamsLinearMassKGpM = 0.25f;
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
  ASSERT_GE(s.Z().NbCoutures(), 2);
  for (int32_t i = 0; i < s.Z().NbCoutures(); ++i) {
    const t_couture& c = *s.Z().get_couture(i);
    EXPECT_EQ(c.f_couleurMaillage, (t_coulRGB{1, 2, 3})) << i;
    EXPECT_FALSE(c.f_recouADroite);
    EXPECT_TRUE(c.f_recou2Cotes);
    EXPECT_FALSE(c.f_traceRecous);
  }
}

TEST(ScriptReconstruire, HandSetFabricGroupsSurviveOnlyWhenAsked) {
  struct Cas {
    bool recuperer;
    int32_t entreesCopie;
    std::string dernierGroupe;
    std::string attendu0, attenduSuivants;
  };
  // With one entry "main", panel 0 takes it and panel 2, having none of its own, borrows the last
  // entry. With one empty entry, panel 0 keeps the empty group, but panel 2 gets "script" because
  // an empty group is not lent.
  const Cas cas[] = {
      {false, 5, "main", "script", "script"},
      {true, 1, "main", "main", "main"},  // a shorter copy lends its last entry
      {true, 1, "", "", "script"},        // but not an empty group
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.recuperer << " " << c.entreesCopie << " '" << c.dernierGroupe << "'");
    ZoneScript s(TD_HorizontalHB, 3.0f);
    s.bloc->f_groupeTissuScript = "script";
    auto infos = std::make_unique<t_listeInfoPanneau>();
    for (int32_t k = 0; k < c.entreesCopie; ++k) {
      auto info = std::make_unique<t_infoPanneau>();
      info->f_GroupeTissu = c.dernierGroupe;
      // Marks the group as set by hand. A group that came from a script would not be a hand
      // setting to preserve.
      info->f_GroupeTissuFromScript = false;
      infos->ajouter(std::move(info));
    }
    s.Z().f_donneesPanneaux.f_liste_infosPanneaux = std::move(infos);
    zone_coutures::Script_reconstruire_selon_script(s.Z(), c.recuperer, nullptr);
    // Panel 2 is read below, so at least three panels have to exist.
    ASSERT_GE(s.Z().f_donneesPanneaux.f_liste_infosPanneaux->Count(), 3);
    EXPECT_EQ(s.Z().f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(0)->f_GroupeTissu, c.attendu0);
    EXPECT_EQ(s.Z().f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(2)->f_GroupeTissu, c.attenduSuivants);
    // The origin flag must agree with the group: true where the block's "script" was applied,
    // false where a hand-set group was carried over.
    EXPECT_EQ(s.Z().f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(2)->f_GroupeTissuFromScript,
              c.attenduSuivants == "script");
  }
}

TEST(ScriptReconstruire, ReadingAScriptedZoneLaysItsSeamsAgain) {
  const t_chaine8 version(zones_stamps::kStampCopieMemoire);
  ZoneScript s(TD_HorizontalHB, 3.0f);
  zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
  const std::vector<Extremites> laid = ExtremitesCoutures(s.Z());
  ASSERT_GE(laid.size(), 2u);
  s.Z().get_couture(0)->f_CurveID = "lue";
  TMemoryStream ecrit;
  // Written with p_allManual false, so the zone goes out as a scripted one and its seams have to
  // be laid again when it is read.
  zone_flux::EcrireZoneToStream(s.Z(), ecrit, version, rtSingle, /*p_allManual=*/false, nullptr, nullptr);

  zone_plate_fixture::ZonePlate q;
  TMemoryStream lu;
  std::vector<uint8_t> octets = ecrit.Bytes();
  // The bytes go into a second stream so that reading starts at the beginning of the record,
  // independent of the writer's position.
  lu.SetBytes(std::move(octets));
  zone_flux::LireZoneFromStream((*q.zone), lu, version, rtSingle, nullptr, true, true, true, false);
  // Nothing may be left over: an unread tail would mean that the reader and the writer disagree
  // about the layout, even if the seams looked right.
  EXPECT_EQ(lu.Remaining(), 0);
  const std::vector<Extremites> relu = ExtremitesCoutures(*q.zone);
  ASSERT_EQ(relu.size(), laid.size());
  for (size_t i = 0; i < laid.size(); ++i) {
    // The seams are horizontal and differ by their height, so comparing the ordinates of both ends
    // is enough to tell them apart.
    EXPECT_NEAR(relu[i].a[1], laid[i].a[1], 1e-4f) << i;
    EXPECT_NEAR(relu[i].b[1], laid[i].b[1], 1e-4f) << i;
  }
  EXPECT_EQ(q.zone->get_couture(0)->f_CurveID, "lue");
}

// Counts the hourglass calls.
struct SablierCompteur : BusyCursorService {
  int32_t montres = 0, rendus = 0;
  void show() override { ++montres; }
  void restore() override { ++rendus; }
};

TEST(ScriptReconstruire, TheHourglassShowsForTheRunOnly) {
  SablierCompteur sablier;
  // The service is a local object of this test, so the previous one must be reinstalled before the
  // function returns, or the global would point to a dead object.
  BusyCursorService* precedent = setBusyCursorService(&sablier);
  {
    PoseScript vide(TD_VerticalGD);
    zone_coutures::Script_reconstruire_selon_script(*vide.z.zone, false, nullptr);
    // An empty script ends the call before the hourglass is shown. The zone with a block then
    // brings exactly one show and one restore, so the calls stay paired.
    EXPECT_EQ(sablier.montres, 0);
    ZoneScript s(TD_VerticalGD, 1.5f);
    zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
    EXPECT_EQ(sablier.montres, 1);
    EXPECT_EQ(sablier.rendus, 1);
  }
  setBusyCursorService(precedent);
}

// ---- Width iteration

// Closed panels measure T + p_ecart; the remaining panel is always wide enough.
ScriptPanelWidthHook LargeurFermee(std::function<float(int32_t)> p_ferme, std::vector<t_vect2>* pv_debuts = nullptr) {
  // Captures by copy, so the hook can outlive this call. The vector behind pv_debuts is not
  // copied, though, and has to live as long as the hook is in use.
  return [=](t_arbre_zones& z, int32_t panneau, t_reference_decoupe*) -> float {
    // The panel just closed has the index of the last seam. Any other index is the remaining
    // panel, and 100 lets the driver go on and try a seam.
    if (panneau != z.NbCoutures() - 1) return 100.0f;
    if (pv_debuts) pv_debuts->push_back(Script_ExtremiteCouture(*z.get_couture(z.NbCoutures() - 1), 0));
    // The callback receives the number of the trial counted from 1, but only when the starts are
    // recorded; without the vector it is given 0.
    return p_ferme(int32_t(pv_debuts ? pv_debuts->size() : 0));
  };
}

// The tolerance is one-sided. A panel 0.0005 under the target is kept at the first trial, while
// one 0.0005 over it is refused until the iteration gives up with output 1 and no seam.
TEST(ScriptLargeur, APanelWiderThanTheTargetIsNotKeptANarrowerOneIs) {
  const float T = 2.0f;
  {
    ZoneScript s(TD_HorizontalHB, T);
    testsupport::ScriptedDialogs dialogs;
    LargeurImposee l(LargeurFermee([&](int32_t) { return T - 0.0005f; }));
    const auto p = s.Etape();
    EXPECT_TRUE(p.retour);
    EXPECT_EQ(p.out, 0);
    EXPECT_EQ(p.n, 1);
    EXPECT_EQ(p.iterations, 1);
    EXPECT_EQ(s.Z().NbCoutures(), 1);
  }
  {
    ZoneScript s(TD_HorizontalHB, T);
    testsupport::ScriptedDialogs dialogs;
    LargeurImposee l(LargeurFermee([&](int32_t) { return T + 0.0005f; }));
    const auto p = s.Etape();
    EXPECT_EQ(p.out, 1);
    EXPECT_EQ(p.n, 0);
    EXPECT_GT(p.iterations, 1);
    // The width stays too large whatever the correction, so only the limit on the iterations can
    // end this step.
    EXPECT_LE(p.iterations, 32);
    EXPECT_EQ(s.Z().NbCoutures(), 0);
  }
}

TEST(ScriptLargeur, ARemainingPanelNarrowerThanTheTargetLaysNoSeam) {
  // A target of 50 exceeds the sail, so the remaining panel is already too narrow before a seam is
  // tried. The step ends with output 1, which the stop condition takes as the end of the block.
  ZoneScript s(TD_HorizontalHB, 50.0f);
  testsupport::ScriptedDialogs dialogs;
  const auto p = s.Etape();
  EXPECT_EQ(p.out, 1);
  EXPECT_EQ(p.n, 0);
  EXPECT_EQ(p.iterations, 1);
  EXPECT_EQ(s.Z().NbCoutures(), 0);
  EXPECT_TRUE(zone_coutures::Script_ConditionArretBlocScriptRemplie(s.Z(), *s.bloc, p.n, p.out, p.iterations));
  EXPECT_TRUE(dialogs.texts().empty());
}

TEST(ScriptLargeur, AfterThirtyIterationsTheBestNarrowSeamIsLaid) {
  const float T = 2.0f;
  ZoneScript s(TD_HorizontalHB, T);
  testsupport::ScriptedDialogs dialogs;
  std::vector<t_vect2> debuts;
  // Only the second trial comes out narrow, and not within the tolerance.
  LargeurImposee l(LargeurFermee([&](int32_t essai) { return essai == 2 ? T - 0.01f : T + 0.01f; }, &debuts));
  const auto p = s.Etape();
  EXPECT_EQ(p.out, 0);
  EXPECT_EQ(p.iterations, 32);
  ASSERT_EQ(s.Z().NbCoutures(), 1);
  ASSERT_GE(debuts.size(), 2u);
  const t_vect2 laid = Script_ExtremiteCouture(*s.Z().get_couture(0), 0);
  // debuts[1] is where the second trial seam began. The seam finally laid has to start there,
  // which shows that its correction was reused and not just the last one tried.
  EXPECT_NEAR(laid[0], debuts[1][0], 1e-5f);
  EXPECT_NEAR(laid[1], debuts[1][1], 1e-5f);
}

// Exercises the decision taken after a refused seam is removed. At count 31 it gives up if no
// narrow result was stored, or else switches to the stored correction; at count 30 it goes on with
// the ordinary search.
TEST(ScriptLargeur, WithoutANarrowResultTheStepEndsWithoutASeam) {
  ScriptWidthIteration it;
  it.o = 31;
  EXPECT_FALSE(it.ApresRetrait());
  it.meilleurPose = true;
  it.meilleurC = -0.3f;
  EXPECT_TRUE(it.ApresRetrait());
  EXPECT_TRUE(it.utiliserMeilleur);
  EXPECT_FLOAT_EQ(it.c, -0.3f);
  it.o = 30;
  it.utiliserMeilleur = false;
  EXPECT_TRUE(it.ApresRetrait());
  EXPECT_FALSE(it.utiliserMeilleur);
}

TEST(ScriptLargeur, SecantStepsStopAtIterationFifteen) {
  // Brackets e = -1 (width 1.5) and f = 0 (width 2.5) around the target 2.
  for (int32_t o : {14, 15}) {
    ScriptWidthIteration it;
    it.o = o;
    it.basPose = it.basMesure = true;
    it.e = -1.0f, it.wl = 1.5f;
    it.c = 0.5f;
    // Too wide at c = 0.5 with width 2.75.
    EXPECT_FALSE(it.AvecCouture(2.75f, 2.0f, false));
    // The line through (-1, 1.5) and (0.5, 2.75) reaches the width 2 at -1 + 1.5 × 0.5 / 1.25 =
    // -0.4. From count 15 on the interval is halved instead, giving -0.25.
    const float secante = -1.0f + (0.5f + 1.0f) * (2.0f - 1.5f) / (2.75f - 1.5f);
    EXPECT_FLOAT_EQ(it.c, o < 15 ? secante : (-1.0f + 0.5f) / 2) << o;
    EXPECT_FLOAT_EQ(it.u, 1.25f);
    EXPECT_FLOAT_EQ(it.t, 1e8f);
  }
}

// While one side of the target is unknown, the correction moves by a third of the target: with 2
// it goes to -0.667, then to -1.333. Too narrow a panel moves it the other way, to +0.667.
TEST(ScriptLargeur, BracketsMoveByThirdsUntilBothSidesAreKnown) {
  ScriptWidthIteration it;
  it.o = 1;
  EXPECT_FALSE(it.AvecCouture(3.0f, 2.0f, false));  // too wide, no lower bracket
  EXPECT_FLOAT_EQ(it.c, -2.0f / 3);
  EXPECT_TRUE(it.hautMesure);
  it.o = 2;
  EXPECT_FALSE(it.AvecCouture(3.0f, 2.0f, false));
  EXPECT_FLOAT_EQ(it.c, -4.0f / 3);
  it.o = 3;
  // T + c' would reach zero: halfway to -T instead, unless the cross-cut lays its first seam.
  ScriptWidthIteration xcut = it;
  EXPECT_FALSE(it.AvecCouture(3.0f, 2.0f, false));
  // A further third would give -2 and a width of zero. Halfway between the current width 0.667 and
  // zero is 0.333, hence a correction of -1.667. The cross-cut's first seam is allowed to reach
  // -2.
  EXPECT_FLOAT_EQ(it.c, (2.0f - 4.0f / 3) / 2 - 2.0f);
  EXPECT_FALSE(xcut.AvecCouture(3.0f, 2.0f, true));
  EXPECT_FLOAT_EQ(xcut.c, -2.0f);

  ScriptWidthIteration bas;
  bas.o = 1;
  EXPECT_FALSE(bas.AvecCouture(1.0f, 2.0f, false));  // too narrow, no upper bracket
  EXPECT_FLOAT_EQ(bas.c, 2.0f / 3);
  EXPECT_TRUE(bas.meilleurPose);
  EXPECT_FLOAT_EQ(bas.meilleurW, 1.0f);
  bas.o = 31;
  // At 1.2 the panel is 0.8 under the target, far outside the tolerance, and would be refused
  // earlier. It is accepted because the count has passed thirty, and it becomes the stored best.
  EXPECT_TRUE(bas.AvecCouture(1.2f, 2.0f, false));  // past thirty, a narrow panel is kept
  EXPECT_FLOAT_EQ(bas.meilleurW, 1.2f);
}

// When a trial finds no seam, the four flags decide where to go next. Halving towards -1 gives (-1
// + 0.2) / 2 = -0.4, halving towards 0.5 gives 0.35, and a sixth of the target back gives 0.2 -
// 0.333 = -0.133. The remaining rows stop and leave the correction as it was.
TEST(ScriptLargeur, NoSeamAfterTheFirstIterationFollowsTheBracketTable) {
  struct Cas {
    bool hautPose, basPose, basMesure, hautMesure;
    float c;
    bool continuer;
    float cAttendu;
  };
  // e = -1, f = 0.5 where set; T = 2.
  const Cas cas[] = {
      {true, true, true, true, 0.2f, false, 0.2f},      {true, true, true, false, 0.2f, true, (-1.0f + 0.2f) / 2},
      {true, true, false, true, 0.2f, true, 0.35f},     {true, true, false, false, 0.2f, false, 0.2f},
      {true, false, false, true, 0.2f, true, 0.35f},    {true, false, false, false, 0.2f, true, 0.2f - 2.0f / 6},
      {true, false, false, false, -2.5f, false, -2.5f}, {false, true, true, false, 0.2f, true, (-1.0f + 0.2f) / 2},
      {false, true, false, false, 0.2f, false, 0.2f},   {false, false, false, false, 0.2f, false, 0.2f},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(testing::Message() << k.hautPose << k.basPose << k.basMesure << k.hautMesure << " " << k.c);
    ScriptWidthIteration it;
    it.o = 5;
    it.hautPose = k.hautPose, it.basPose = k.basPose, it.basMesure = k.basMesure, it.hautMesure = k.hautMesure;
    it.e = -1.0f, it.f = 0.5f;
    it.c = k.c;
    // The return value says whether to try again. When it is false the correction must be
    // unchanged, which the table expresses by repeating the starting value.
    EXPECT_EQ(it.SansCoutureSuite(2.0f), k.continuer);
    EXPECT_FLOAT_EQ(it.c, k.cAttendu);
  }
}

// ---- Messages

TEST(ScriptMessages, AFlatteningThatRaisesGivesTheTargetWidthAndItsMessage) {
  // Stands in for a flattening that fails. The driver has to catch the exception, report it once
  // and go on with a substitute width.
  const auto leve = [](int32_t) -> float { throw std::runtime_error("flattening"); };
  {
    ZoneScript s(TD_HorizontalHB, 2.0f);
    testsupport::ScriptedDialogs dialogs;
    LargeurImposee l(LargeurFermee(leve));
    const auto p = s.Etape();
    EXPECT_EQ(p.out, 0);  // measured as the target: kept
    EXPECT_EQ(p.iterations, 1);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Panel calc. error. (-9.SPCSRS) - " + s.Suffixe()});
  }
  {
    // The remaining panel before a seam is needed.
    ZoneScript s(TD_HorizontalHB, 2.0f);
    testsupport::ScriptedDialogs dialogs;
    // This hook throws for any panel, unlike the one above, which measures the remaining panel
    // normally. The failure therefore occurs before a seam exists, and the substitute width lays
    // none.
    LargeurImposee l([](t_arbre_zones&, int32_t, t_reference_decoupe*) -> float { throw std::runtime_error("x"); });
    const auto p = s.Etape();
    EXPECT_EQ(p.out, 1);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Panel calc. error. (-11.SPCSRS) - " + s.Suffixe()});
  }
  {
    // A custom strip without sides finds no seam and measures what is left.
    ZoneScript s(TD_Custom, 2.0f);
    testsupport::ScriptedDialogs dialogs;
    LargeurImposee l([](t_arbre_zones&, int32_t, t_reference_decoupe*) -> float { throw std::runtime_error("x"); });
    const auto p = s.Etape();
    EXPECT_EQ(p.out, 1);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Panel calc. error. (-10.SPCSRS) - " + s.Suffixe()});
  }
  {
    ZoneScript s(TD_HorizontalHB, 2.0f);
    s.bloc->f_critereArretLargeurPanneauSuivantUtilise = true;
    // With a criterion of 1 a failed measure counts as 10, so the block continues. A substitute of
    // zero would have ended it because of a mere calculation error.
    s.bloc->f_critereArretLargeurPanneauSuivant = 1.0f;
    testsupport::ScriptedDialogs dialogs;
    LargeurImposee l([](t_arbre_zones&, int32_t, t_reference_decoupe*) -> float { throw std::runtime_error("x"); });
    // The failed width counts as ten times the criterion: not below it.
    EXPECT_FALSE(zone_coutures::Script_ConditionArretBlocScriptRemplie(s.Z(), *s.bloc, 1, 0, 1));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Panel calc. error. - stop bloc - " + s.Suffixe()});
  }
}

// A type without a laying method must give output 1 and not only a message, so that the stop
// condition ends the block instead of repeating the step.
TEST(ScriptMessages, KindsWithoutAFamilyLayNothing) {
  for (int32_t type : {41, 42, 43, 44, 45, 200}) {
    SCOPED_TRACE(type);
    ZoneScript s(T_TypeDecoupe(type), 2.0f);
    testsupport::ScriptedDialogs dialogs;
    const auto p = s.Etape();
    EXPECT_EQ(p.out, 1);
    EXPECT_EQ(p.n, 0);
    EXPECT_EQ(s.Z().NbCoutures(), 0);
    // A kind outside the enumeration is refused by the reference search first.
    std::vector<std::string> attendus{"Pose couture, cas non géré"};
    // Beyond 44 two messages are expected, in this order, because Etape() runs the reference
    // search before the step itself.
    if (type > 44) attendus.insert(attendus.begin(), "Cas non géré");
    EXPECT_EQ(dialogs.texts(), attendus);
    EXPECT_TRUE(zone_coutures::Script_ConditionArretBlocScriptRemplie(s.Z(), *s.bloc, p.n, p.out, p.iterations));
  }
}

TEST(ScriptMessages, DamagedBlocksNeverCrashAndNeverLayMoreThanAHundredSeams) {
  struct Cas {
    int32_t type;
    float largeur;
  };
  // Zero and negative widths would give no progress from seam to seam, and type 99 lies outside
  // the known kinds. Each run must still end by itself.
  const Cas cas[] = {{7, 0.0f}, {7, -1.0f}, {0, 0.0f}, {29, -2.0f}, {28, 0.0f}, {99, 1.0f}, {20, 0.0f}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.largeur);
    ZoneScript s(T_TypeDecoupe(c.type), c.largeur);
    testsupport::ScriptedDialogs dialogs;
    zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
    // The bound agrees with the stop condition, which lets 99 seams continue and ends the block at
    // 100.
    EXPECT_LE(s.Z().NbCoutures(), 100);
  }
}

TEST(ScriptReconstruire, AZoneCutByAPatchBlockAloneGetsFiniteSeamsAndNoMessage) {
  // The stretch is the last side of the corners, the foot from the clew to the tack; a
  // centre at a head corner shrinks it across the sail, a centre on the foot onto the foot.
  struct Cas {
    T_TypeDecoupe type;
    int32_t coutures;
  };
  // Four panels need three seams, which the head centres yield. For the foot centres the shrunken
  // stretch lies on the foot itself, so no seam can cross the sail and zero is expected without a
  // message.
  for (const Cas& k : {Cas{TD_PatchBlocHG, 3}, Cas{TD_PatchBlocHD, 3}, Cas{TD_PatchBlocBG, 0}, Cas{TD_PatchBlocBD, 0}}) {
    SCOPED_TRACE(int(k.type));
    ZoneScript s(k.type, 2.0f);
    s.bloc->f_typeSeparationZone = 2;
    s.bloc->f_nombrePanneauDansZone = 4;
    s.bloc->f_CoeffProgressionPatchBloc = 0.8f;
    testsupport::ScriptedDialogs dialogs;
    zone_coutures::Script_reconstruire_selon_script(s.Z(), false, nullptr);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{});
    ASSERT_EQ(s.Z().NbCoutures(), k.coutures);
    float hauteur = -1e9f;
    for (int32_t i = 0; i < s.Z().NbCoutures(); ++i) {
      SCOPED_TRACE(i);
      t_couture& c = *s.Z().get_couture(i);
      // A seam with fewer than two points would pass the finiteness loops without proving
      // anything.
      ASSERT_GE(c.polygone2d_projection().Count(), 2);
      for (const t_vect2& q : c.polygone2d_projection().Items())
        ASSERT_TRUE(std::isfinite(q[0]) && std::isfinite(q[1]));
      for (const t_vect3& q : c.polygone3d().Items())
        ASSERT_TRUE(std::isfinite(q[0]) && std::isfinite(q[1]) && std::isfinite(q[2]));
      // From the leech to the luff, each patch higher up than the one before.
      const t_vect2 a = Script_ExtremiteCouture(c, 0), b = Script_ExtremiteCouture(c, 1);
      // End 0 must lie on the leech side, more than 1 to the right of end 1, and end 1 on the luff
      // at -1.579. This fixes the direction of the seam as well as its place.
      EXPECT_GT(a[0] - b[0], 1.0f);
      EXPECT_NEAR(b[0], -1.579f, 1e-3f);
      // Compared with the previous seam; the start value of -1e9 lets the first one pass. Strict
      // growth also rules out two patches on the same line.
      EXPECT_GT(a[1], hauteur);
      hauteur = a[1];
    }
  }
}

// ---- Stop condition

TEST(ScriptArret, StopConditionTable) {
  // The seam count and the output code are passed straight to the stop condition, so no seam has
  // to be laid. The remaining width is what the hook returns to it.
  struct Cas {
    const char* nom;
    int32_t type;
    std::function<void(T_BlocScriptDecoupe&)> regler;
    int32_t n, out;
    float largeurRestante;
    bool complet;
  };
  const auto rien = [](T_BlocScriptDecoupe&) {};
  // Seams are converted to panels before the comparison: 3 seams make 4 panels and reach a maximum
  // of 4, while 2 do not. For finger blocks a pair counts as one, so 6 seams make 3 + 1 = 4 panels
  // and 5 are still short.
  const Cas cas[] = {
      {"shape curve, last id negative", 40, [](T_BlocScriptDecoupe& b) { b.f_idLastShapeCurve = -1; }, 0, 0, 5, true},
      {"shape curve, a path left", 40, [](T_BlocScriptDecoupe& b) { b.f_idLastShapeCurve = 2; }, 0, 1, 5, false},
      {"output 3", 7, rien, 1, 3, 5, true},
      {"output 1", 7, rien, 1, 1, 5, true},
      {"output 0", 7, rien, 1, 0, 5, false},
      {"maximum count reached", 7,
       [](T_BlocScriptDecoupe& b) { b.f_critereMaxNombrePanneauDansBlocUtilise = true, b.f_critereMaxNombrePanneauDansBloc = 4; },
       3, 0, 5, true},
      {"maximum count not reached", 7,
       [](T_BlocScriptDecoupe& b) { b.f_critereMaxNombrePanneauDansBlocUtilise = true, b.f_critereMaxNombrePanneauDansBloc = 4; },
       2, 0, 5, false},
      {"finger pairs count as one", 24,
       [](T_BlocScriptDecoupe& b) { b.f_critereMaxNombrePanneauDansBlocUtilise = true, b.f_critereMaxNombrePanneauDansBloc = 4; },
       6, 0, 5, true},
      {"finger pairs below the maximum", 24,
       [](T_BlocScriptDecoupe& b) { b.f_critereMaxNombrePanneauDansBlocUtilise = true, b.f_critereMaxNombrePanneauDansBloc = 4; },
       5, 0, 5, false},
      {"next panel narrower than the criterion", 7,
       [](T_BlocScriptDecoupe& b) { b.f_critereArretLargeurPanneauSuivantUtilise = true, b.f_critereArretLargeurPanneauSuivant = 2; },
       1, 0, 1.5f, true},
      {"next panel wide enough", 7,
       [](T_BlocScriptDecoupe& b) { b.f_critereArretLargeurPanneauSuivantUtilise = true, b.f_critereArretLargeurPanneauSuivant = 2; },
       1, 0, 2.0f, false},
      {"separation 2, count reached", 7,
       [](T_BlocScriptDecoupe& b) { b.f_typeSeparationZone = 2, b.f_nombrePanneauDansZone = 3; }, 2, 0, 5, true},
      {"separation 2, count not reached", 7,
       [](T_BlocScriptDecoupe& b) { b.f_typeSeparationZone = 2, b.f_nombrePanneauDansZone = 3; }, 1, 0, 5, false},
      {"separation 3, both edge lists empty", 0, [](T_BlocScriptDecoupe& b) { b.f_typeSeparationZone = 3; }, 1, 0, 5,
       true},
      {"separation 3, an end left", 0,
       [](T_BlocScriptDecoupe& b) {
         // Separation 3 lasts as long as seam ends are waiting in an edge list. One point in the
         // second list is enough to keep the block open, whereas the row above with both lists
         // empty ends it.
         b.f_typeSeparationZone = 3;
         b.f_liste_Ext_Cout_radiales_div_edge2.Ajouter({1, 1});
       },
       1, 0, 5, false},
      {"more than 99 seams", 7, rien, 100, 0, 5, true},
      {"99 seams", 7, rien, 99, 0, 5, false},
      {"patch block by count", 16, [](T_BlocScriptDecoupe& b) { b.f_typeSeparationZone = 2, b.f_nombrePanneauDansZone = 3; },
       2, 0, 5, true},
      {"patch block by criterion", 16,
       [](T_BlocScriptDecoupe& b) { b.f_critereMaxNombrePanneauDansBlocUtilise = true, b.f_critereMaxNombrePanneauDansBloc = 3; },
       2, 0, 5, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ZoneScript s(T_TypeDecoupe(c.type), 2.0f);
    c.regler(*s.bloc);
    testsupport::ScriptedDialogs dialogs;
    const float restante = c.largeurRestante;
    // Replaces the flattening by the width from the table, so the rows on the next-panel criterion
    // do not depend on the geometry. A width equal to the criterion, 2 against 2, does not stop
    // the block.
    LargeurImposee l([restante](t_arbre_zones&, int32_t, t_reference_decoupe*) { return restante; });
    EXPECT_EQ(zone_coutures::Script_ConditionArretBlocScriptRemplie(s.Z(), *s.bloc, c.n, c.out, 1), c.complet);
  }
}

// The area already covered is compared with the given share of the zone. One seam at mid-height
// covers about half, so a ratio of 0.1 is passed and 0.9 is not.
TEST(ScriptArret, TheAreaRatioLeavesTheRemainingPanelOut) {
  for (float ratio : {0.1f, 0.9f}) {
    SCOPED_TRACE(ratio);
    ZoneScript s(TD_HorizontalHB, 2.0f);
    s.Z().ajouter_couture(s.z.Couture(0.5f));
    s.bloc->f_criterePanelsNumberRatioUtilise = true;
    s.bloc->f_criterePanelsNumberRatio = ratio;
    // Half the zone below the seam: past 0.1 of it, short of 0.9.
    EXPECT_EQ(zone_coutures::Script_ConditionArretBlocScriptRemplie(s.Z(), *s.bloc, 1, 0, 1), ratio < 0.5f);
  }
}

// ---- Patch blocks and the advanced cross-cut

TEST(ScriptEtape, TheAdvancedCrossCutFirstStepSetsTheRemainingPanelDirectly) {
  // The first step of this type lays two seams at once and so leaves three panels. The settings
  // below are chosen to be recognisable on the last of them.
  ZoneScript s(TD_AdvancedCrossCut, 1.5f);
  s.bloc->f_indiceDirectionCrossCut = 0;
  s.bloc->f_CoeffLargeurAdvancedXcutScript = 1.0f;
  s.bloc->f_positionDroitFil = PDF_FIN;
  s.bloc->f_directionDroitFil = 2;
  s.bloc->f_offsetAngleDroitFil = 0.1f;
  s.bloc->f_groupeTissuScript = "grp";
  s.bloc->f_QtyDecoupe = 3;
  s.bloc->f_ThreadPatches = true;
  s.bloc->f_flipPanels = true;
  s.bloc->f_RotatePanels = 0.2f;
  s.bloc->f_CouleurMaillageCouture = t_coulRGB{9, 8, 7};
  testsupport::ScriptedDialogs dialogs;
  const auto p = s.Etape();
  EXPECT_EQ(p.out, 0);
  EXPECT_EQ(p.n, 2);
  ASSERT_EQ(s.Z().NbCoutures(), 2);
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(s.Z().get_couture(i)->f_couleurMaillage, (t_coulRGB{9, 8, 7}));
  // Index 2 is the panel after the second seam, the one still to be cut. It must receive the
  // block's fabric and grain settings in this step, since no later seam is sure to fill them in.
  const t_infoPanneau& reste = *s.Z().f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(2);
  EXPECT_EQ(reste.f_positionDroitFil, PDF_FIN);
  EXPECT_EQ(reste.f_directionDroitFil, 2);
  EXPECT_FLOAT_EQ(reste.f_offsetAngleDroitFil, 0.1f);
  EXPECT_EQ(reste.f_GroupeTissu, "grp");
  EXPECT_TRUE(reste.f_GroupeTissuFromScript);
  // The record points back to the block in the script, so the block has to stay alive while its
  // panels refer to it.
  EXPECT_EQ(reste.f_scriptSource, s.bloc);
  EXPECT_EQ(reste.f_QtyPanel, 3);
  EXPECT_TRUE(reste.f_ThreadPatch);
  EXPECT_TRUE(reste.f_FlipPanel);
  EXPECT_FLOAT_EQ(reste.f_RotatePanel, 0.2f);
}

TEST(ScriptEtape, APatchBlockLaterInTheScriptKeepsThePanelBeforeItsFirstSeam) {
  // These are plane coordinates of the flat zone's corners. They must follow the fixture if its
  // sail changes, or the stretch and the centre would no longer lie on the edge.
  const t_vect2 amure{-1.579f, -5.1094f}, teteChute{-1.079f, 6.8906f}, ecoute{3.421f, -5.1094f};
  for (bool premier : {true, false}) {
    SCOPED_TRACE(premier);
    ZoneScript s(premier ? TD_PatchBlocBG : TD_VerticalGD, 2.0f);
    // The patch block is either the first in the script or appended behind a vertical block. Its
    // settings are the same in both cases, so its position alone makes the difference.
    T_BlocScriptDecoupe* pb = premier ? s.bloc : s.AjouterBloc(TD_PatchBlocBG, 2.0f);
    pb->f_nombrePanneauDansZone = 2;
    pb->f_CoeffProgressionPatchBloc = 0.8f;
    pb->f_groupeTissuScript = "patch";
    // A mark on the panel that exists before the step: it shows whether the step overwrites that
    // record or leaves it to the earlier block.
    s.Z().f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(0)->f_GroupeTissu = "avant";
    // The leech as the stretch, the tack as the centre.
    t_reference_decoupe ref;
    ref.f_polygone->vider();
    for (const t_vect2& p : {teteChute, script_recherche::Mul(script_recherche::Add(teteChute, ecoute), 0.5f), ecoute})
      ref.f_polygone->Ajouter(p);
    ref.f_point = amure;
    ref.f_direction = {1, 0};
    // The reference is filled in by hand and declared initialised, so the step is called directly.
    // Etape() would search again and overwrite it.
    ref.f_initialisee = true;
    ref.f_nouveauBloc = false;
    ref.f_blocScriptCorresp = pb;
    t_correction_decoupe c;
    int32_t n = 0, out = -1, iterations = 0;
    bool redresse = false;
    testsupport::ScriptedDialogs dialogs;
    EXPECT_TRUE(
        zone_coutures::Script_PoserCoutureSuivantReferenceEtScript(s.Z(), ref, *pb, n, out, iterations, redresse, c));
    ASSERT_EQ(s.Z().NbCoutures(), 1);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(n, 1);
    // As the first block, the patch owns the panel before its seam and writes its group there.
    // Later in the script that panel belongs to the preceding block and keeps its group; the panel
    // after the seam is "patch" either way.
    EXPECT_EQ(s.Z().f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(0)->f_GroupeTissu,
              premier ? "patch" : "avant");
    EXPECT_EQ(s.Z().f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(1)->f_GroupeTissu, "patch");
  }
}

// Unlike the one-sided check of ordinary panels, a finger may be 0.0009 off in either direction.
// At 0.002 the trials are refused until the limit, and trial 51 is kept although it is no better.
TEST(ScriptEtape, AFingerPairIsKeptWithinTheToleranceOrAfterFiftyTrials) {
  struct Cas {
    float ecart;
    int32_t iterations;
  };
  for (const Cas& k : {Cas{0.0009f, 1}, Cas{-0.0009f, 1}, Cas{0.002f, 51}}) {
    SCOPED_TRACE(k.ecart);
    ZoneScript s(TD_PatchDoigtsBG, 0.5f);
    // A finger centred inside the sail, its previous end higher up.
    t_reference_decoupe ref;
    ref.f_polygone->vider();
    ref.f_polygone->Ajouter({0.0f, -4.0f});
    ref.f_polygone->Ajouter({0.5f, 3.0f});
    ref.f_point = {0.0f, -4.0f};
    ref.f_direction = {1, 0};
    ref.f_initialisee = true;
    ref.f_nouveauBloc = false;
    ref.f_blocScriptCorresp = s.bloc;
    // A seam that belongs to no finger, so the counts below are one plus the current pair, and n
    // starts at 1 to include it.
    s.Z().ajouter_couture(s.z.Couture(0.02f));
    std::vector<int32_t> comptes;
    LargeurImposee l([&](t_arbre_zones& z, int32_t, t_reference_decoupe*) {
      comptes.push_back(z.NbCoutures());
      return 0.5f + k.ecart;
    });
    testsupport::ScriptedDialogs dialogs;
    t_correction_decoupe c;
    int32_t n = 1, out = -1, iterations = 0;
    bool redresse = false;
    zone_coutures::Script_PoserCoutureSuivantReferenceEtScript(s.Z(), ref, *s.bloc, n, out, iterations, redresse, c);
    EXPECT_EQ(iterations, k.iterations);
    ASSERT_EQ(int32_t(comptes.size()), k.iterations);
    // Each refused pair was removed before the next trial.
    for (int32_t compte : comptes) EXPECT_LE(compte, 3);
    // The last measured state is the final one: the accepted pair stays in the zone, and n counts
    // it together with the seam laid beforehand.
    EXPECT_EQ(s.Z().NbCoutures(), comptes.back());
    EXPECT_EQ(n, comptes.back());
  }
}

}  // namespace script_pilote_test
