// The string-sail rebuild of a zone tree: zones without scripts, custom mode, idempotence,
// the visiting order, the script gathering and the layer names.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sail/fibres/zone_fibres.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "support/zone_fibres_fixture.h"

namespace reconstruire_stringsail_test {

using arbre_zones_fixture::AjouterLayer;
using arbre_zones_fixture::Couper;
using arbre_zones_fixture::PlanCarre;
using testsupport::RefCourbeForme;
using testsupport::ScriptEntreCourbes;

// The square fibre zone on a flat mould with one script of p_passes passes.
struct ZoneRebuild : testsupport::ZoneFibresCarree {
  // Points into the zone's script list, which owns the script. Once that list is emptied, the
  // pointer must not be used.
  t_ScriptStringSail* script = nullptr;
  explicit ZoneRebuild(int32_t p_passes = 4) {
    testsupport::SailDesign d = testsupport::FlatSailDesign();
    // Four corners of a flat 2 x 2 square, the same size as the mould given below, so that curves
    // and mould cover the same area.
    d.triangle = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}};
    voile.Setskeleton(testsupport::LoadSkeleton(d));
    // The parent can only be set after Setskeleton, since it is written into the skeleton the sail
    // now holds.
    voile.skeleton()->f_parent = &voile;
    testsupport::DonnerMouleTest(voile, testsupport::PlanHorizontal(2, 2), {});
    auto s = ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(1)});
    // The number of passes asked for is also the number of seams that the ordinary rebuild is
    // expected to lay.
    s->f_NbPassesReel = p_passes;
    script = s.get();
    zone->ListeScriptStringSail()->ajouter(std::move(s));
  }
  // Adds a straight seam across the square at the given x, with no script named as its source. It
  // stands for a seam drawn by hand.
  void AjouterCoutureMain(float x) {
    auto c = std::make_unique<testsupport::CoutureComptage>(zone);
    c->polyligne = {{x, 0, 0}, {x, 2, 0}};
    zone->ajouter_couture(std::move(c));
  }
};

// Copies the points of the seams in order. A rebuild may replace the seam objects, so tests
// compare these copies and not pointers.
std::vector<std::vector<t_vect3>> Polylignes(t_arbre_zones& p_zone) {
  std::vector<std::vector<t_vect3>> p;
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) p.push_back(p_zone.get_couture(i)->polygone3d().Items());
  return p;
}

TEST(ReconstruireStringSail, AZoneWithoutScriptsKeepsItsSeamsAndLosesItsTapes) {
  ZoneRebuild z;
  // With the script list empty, the rebuild has nothing to lay seams from. It leaves the existing
  // seam alone but still clears the tapes.
  z.zone->ListeScriptStringSail()->vider();
  z.AjouterCoutureMain(1);
  z.zone->Liste_tape()->ajouter(std::make_unique<t_tape>());
  zone_fibres::Reconstruire_StringSail(*z.zone, false);
  EXPECT_EQ(z.zone->NbCoutures(), 1);
  EXPECT_EQ(z.zone->Liste_tape()->Count(), 0);
}

TEST(ReconstruireStringSail, ANonCustomZoneIsRebuiltFromItsScriptsAlone) {
  ZoneRebuild z;
  z.AjouterCoutureMain(1);
  z.zone->Liste_tape()->ajouter(std::make_unique<t_tape>());
  zone_fibres::Reconstruire_StringSail(*z.zone, false);
  // Four seams from the four passes: the hand-drawn one is gone, otherwise there would be five.
  ASSERT_EQ(z.zone->NbCoutures(), 4);
  const auto premier = Polylignes(*z.zone);
  zone_fibres::Reconstruire_StringSail(*z.zone, false);
  // The second rebuild must replace the first one's seams, giving the same lines in the same order
  // and not eight seams.
  EXPECT_EQ(Polylignes(*z.zone), premier);
  EXPECT_EQ(z.zone->Liste_tape()->Count(), 0);
}

TEST(ReconstruireStringSail, ACustomZoneKeepsItsHandDrawnSeamsOnItsFirstScript) {
  ZoneRebuild z;
  z.script->f_customMode = 1;
  // A deliberately wrong count. In custom mode the seams decide, so the rebuild must bring it down
  // to 2.
  z.script->f_NbPassesReel = 9;
  z.AjouterCoutureMain(0.5f);
  z.AjouterCoutureMain(1.5f);
  t_couture* main0 = z.zone->get_couture(0);
  zone_fibres::Reconstruire_StringSail(*z.zone, false);
  ASSERT_EQ(z.zone->NbCoutures(), 2);
  // The same object, not an equal copy: custom mode keeps the seams in place and only attaches
  // them to the script.
  EXPECT_EQ(z.zone->get_couture(0), main0);
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(z.zone->get_couture(i)->f_ScriptSource.ScriptStringSail(), z.script);
  EXPECT_EQ(z.script->f_NbPassesReel, 2);
  EXPECT_EQ(z.script->f_NbPassesRepresentation, 2);
}

// A custom zone with a second, ordinary script: its passes become seams of the zone in
// representation mode, and the next rebuild lays them again in place of the old ones.
TEST(ReconstruireStringSail, TenRebuildsOfACustomZoneWithAnOrdinaryScriptKeepTheSeamCount) {
  ZoneRebuild z;
  z.script->f_customMode = 1;
  z.AjouterCoutureMain(0.5f);
  z.AjouterCoutureMain(1.5f);
  auto ordinaire = ScriptEntreCourbes({RefCourbeForme(0), RefCourbeForme(1)});
  ordinaire->f_NbPassesReel = 4;
  // Appended after the custom script, so z.script is still the first of the zone, the one that
  // takes the hand-drawn seams.
  z.zone->ListeScriptStringSail()->ajouter(std::move(ordinaire));
  zone_fibres::Reconstruire_StringSail(*z.zone, false);
  const int32_t n = z.zone->NbCoutures();
  // More than the two hand-drawn seams, which proves that the ordinary script added some; without
  // this the count check below could pass on nothing.
  ASSERT_GT(n, 2);
  const auto premier = Polylignes(*z.zone);
  // Seams left over from an earlier round would pile up here, or be taken for hand-drawn ones.
  for (int k = 0; k < 10; ++k) zone_fibres::Reconstruire_StringSail(*z.zone, false);
  EXPECT_EQ(z.zone->NbCoutures(), n);
  EXPECT_EQ(Polylignes(*z.zone), premier);
  // Only the two hand-drawn seams count as passes of the custom script, not those laid by the
  // ordinary one.
  EXPECT_EQ(z.script->f_NbPassesReel, 2);
}

// A global list, so that the observer lambdas can record zones without capturing anything.
std::vector<t_arbre_zones*> g_visites;

TEST(ReconstruireStringSail, ASplitZoneIsRebuiltZoneThenBranchesThenLayers) {
  PlanCarre p(3);
  t_arbre_zones& R = *p.racine;
  Couper(R);
  Couper(*R.branche_a());
  // The layer of B is expected right after B, before the root's own layer: each zone is finished
  // with its branches and layers before the walk goes on.
  t_arbre_zones* layerB = AjouterLayer(*R.branche_b());
  t_arbre_zones* layer = AjouterLayer(R);
  g_visites.clear();
  t_arbre_zones::s_observateurReconstruireStringSail = [](t_arbre_zones* z) { g_visites.push_back(z); };
  zone_fibres::Reconstruire_StringSail(R, true);
  // The observer is static and shared by all zones, so it is removed at once; otherwise rebuilds
  // in other tests would go on filling the list.
  t_arbre_zones::s_observateurReconstruireStringSail = nullptr;
  const std::vector<t_arbre_zones*> attendu{&R,           R.branche_a(), R.branche_a()->branche_a(),
                                            R.branche_a()->branche_b(), R.branche_b(), layerB, layer};
  EXPECT_EQ(g_visites, attendu);

  g_visites.clear();
  t_arbre_zones::s_observateurReconstruireStringSail = [](t_arbre_zones* z) { g_visites.push_back(z); };
  // With false, the walk stops at the zone it is given, although the root has branches and a
  // layer.
  zone_fibres::Reconstruire_StringSail(R, false);
  t_arbre_zones::s_observateurReconstruireStringSail = nullptr;
  EXPECT_EQ(g_visites, std::vector<t_arbre_zones*>{&R});
}

TEST(FillListScriptStringSail, ScriptsOfALayerOfBComeAfterZoneAAndB) {
  PlanCarre p(3);
  t_arbre_zones& R = *p.racine;
  Couper(R);
  t_arbre_zones* layerB = AjouterLayer(*R.branche_b());
  // Adds an empty script and returns the one at Count() - 1, which is the script just appended.
  auto ajouter = [](t_arbre_zones& z) {
    z.ListeScriptStringSail()->ajouter(std::make_unique<t_ScriptStringSail>());
    return z.ListeScriptStringSail()->get_ScriptStringSail(z.ListeScriptStringSail()->Count() - 1);
  };
  // The scripts are created in an order unlike the expected one, with the layer first and A last,
  // so only the tree walk can give the right result.
  t_ScriptStringSail* sL = ajouter(*layerB);
  t_ScriptStringSail* sR1 = ajouter(R);
  t_ScriptStringSail* sR2 = ajouter(R);
  t_ScriptStringSail* sB = ajouter(*R.branche_b());
  t_ScriptStringSail* sA = ajouter(*R.branche_a());
  std::vector<t_ScriptStringSail*> scripts;
  std::vector<t_arbre_zones*> zones;
  zone_fibres::FillList_ScriptStringSailRecurse(R, scripts, &zones);
  EXPECT_EQ(scripts, (std::vector<t_ScriptStringSail*>{sR1, sR2, sA, sB, sL}));
  // The zones list runs parallel to the scripts, one entry per script, so R appears twice for its
  // two scripts.
  EXPECT_EQ(zones, (std::vector<t_arbre_zones*>{&R, &R, R.branche_a(), R.branche_b(), layerB}));

  std::vector<t_ScriptStringSail*> seuls;
  // The zones list is optional; passing null must not change the scripts gathered.
  zone_fibres::FillList_ScriptStringSailRecurse(R, seuls, nullptr);
  EXPECT_EQ(seuls, scripts);
}

TEST(GetIdentScriptForLayers, NamesTheZoneAndTheScriptNumber) {
  PlanCarre p(3);
  p.racine->f_identificateurZone = "A1B";
  // The flag changes only the prefix, and the number is written without padding: 2 gives "layout2"
  // and 10 gives "layout10".
  EXPECT_EQ(zone_fibres::GetIdentScriptForLayers(*p.racine, 2, false), "Yarn_A1B_layout2");
  EXPECT_EQ(zone_fibres::GetIdentScriptForLayers(*p.racine, 2, true), "YarnTape_A1B_layout2");
  EXPECT_EQ(zone_fibres::GetIdentScriptForLayers(*p.racine, 10, false), "Yarn_A1B_layout10");
}

}  // namespace reconstruire_stringsail_test
