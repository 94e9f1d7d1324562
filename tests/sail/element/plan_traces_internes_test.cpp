// The routing of the sail's plans' marks onto a plan's meshes to develop: which source
// plans are asked, in which order, with which options, the forcing values and the
// settings every mesh receives.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_marquage.h"

namespace plan_traces_internes_test {

// Checks which source plans a destination plan asks for marks when it prepares a list of meshes,
// and what it copies onto those meshes. The fixture installs Noter as the static observer of
// t_plan_de_coupe; it logs each reported call in g_appels and, when options come with the call, a
// copy of them in g_options. A test builds a VoilePlans, calls
// ConfigurerListeMaillagePourTracesInternes on one of its plans and compares the logs, or the
// meshes themselves, with what is expected. Both logs are globals that only grow, so they are
// emptied before each test and again between calls inside a test.
struct Appel {
  std::string operation;
  int32_t source;
  bool operator==(const Appel&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Appel& a) { return os << a.operation << ":" << a.source; }

std::vector<Appel> g_appels;
// Positions here do not match those in g_appels, since calls without options add nothing: 14 calls
// can leave 8 entries.
std::vector<t_optionsMarquageZone> g_options;

// The asking plan is ignored, so the log cannot tell two destinations apart; tests clear it before
// turning to another plan. Options are copied by value, so they can be read after the call has
// returned.
void Noter(t_plan_de_coupe*, const char* p_operation, int32_t p_source, const t_optionsMarquageZone* p_options) {
  g_appels.push_back({p_operation, p_source});
  if (p_options) g_options.push_back(*p_options);
}

// A sail without skeleton holding the plans asked, each on a square root zone.
struct VoilePlans {
  // The plans receive the address of this member, so the struct has to stay where it was built
  // while they are in use.
  t_VoileSk voile;
  explicit VoilePlans(std::vector<int32_t> p_types = {0, 1, 2, 3, 7}) {
    for (int32_t type : p_types) {
      // Any type other than 0 to 3 lands in f_PlanHabillage, and a type given twice replaces the
      // plan built first.
      std::unique_ptr<t_plan_de_coupe>& emplacement = type == 0   ? voile.f_PlanDeCoupe
                                                      : type == 1 ? voile.f_PlanDeLattes
                                                      : type == 2 ? voile.f_PlanDePatches
                                                      : type == 3 ? voile.f_PlanFibres
                                                                  : voile.f_PlanHabillage;
      emplacement = std::make_unique<t_plan_de_coupe>(&voile, type);
      // The zone is built from the plan itself, so the plan must already exist.
      emplacement->f_arbre_zones = arbre_zones_fixture::ZoneCarree(emplacement.get());
    }
  }
};

class Routage : public ::testing::Test {
protected:
  void SetUp() override {
    g_appels.clear();
    g_options.clear();
    t_plan_de_coupe::s_observateurTracesInternes = &Noter;
  }
  // The observer is static and would otherwise keep logging for tests that run after this fixture.
  void TearDown() override { t_plan_de_coupe::s_observateurTracesInternes = nullptr; }

  // Every marking forced to one value.
  static void Configurer(t_plan_de_coupe& p, t_liste_3dAdevelopper& L, int32_t f, bool p_ajout = true) {
    // All ten forcing values get the same f; tests that need to single out one marking call the
    // method directly.
    p.ConfigurerListeMaillagePourTracesInternes(L, p_ajout, f, f, f, f, f, f, f, f, f, f);
  }
};

TEST_F(Routage, CuttingPlanAsksTheSourcesInTableOrder) {
  VoilePlans s;
  t_plan_de_coupe& p = *s.voile.PlanDeCoupe();
  p.f_SeamAssemblingMarks = 2;
  // Declared before the list, which receives its address, so the mesh is destroyed after the list.
  t_3dAdevelopper m;
  t_liste_3dAdevelopper L;
  L.ajouter(&m);
  Configurer(p, L, 1);
  // The comparison covers order and repeats: sources 3, 2 and 8 are each asked for their zones
  // twice, with different options each time.
  const std::vector<Appel> attendus = {
      {"zone", 1},          {"zone", 3},    {"PtsReference", 1}, {"PtsReference", 7}, {"zone", 3},
      {"zone", 7},          {"trace_contour", 7}, {"Guindant", 7}, {"zone", 2},         {"zone", 8},
      {"zone", 2},          {"zone", 8},    {"additionalPanels", 2}, {"crans", 0}};
  EXPECT_EQ(g_appels, attendus);
  // Only the eight zone calls account for options, so index 0 is source 1, 1 and 2 are source 3, 3
  // is source 7, then 2, 8, 2, 8. The assertion stops the test before the indexing below could run
  // past the end.
  ASSERT_EQ(g_options.size(), 8u);
  // Battens: every plot option of the plan, thread-script mode -1, export settings on.
  EXPECT_EQ(g_options[0].plotPatchesThreadScript, -1);
  EXPECT_TRUE(g_options[0].exportSettingsPoseMarquage);
  EXPECT_TRUE(g_options[0].IntegrateBattenStripe);
  EXPECT_FALSE(g_options[0].plotOnlyPtsReferences);
  // Fibres, then the fibre plan's reference points only.
  EXPECT_EQ(g_options[1].plotPatchesThreadScript, 1);
  EXPECT_FALSE(g_options[1].plotOnlyPtsReferences);
  EXPECT_TRUE(g_options[2].plotOnlyPtsReferences);
  EXPECT_EQ(g_options[2].plotPatchesThreadScript, 1);
  // Patch outlines, then their ends only.
  EXPECT_FALSE(g_options[4].plotOnlyExtremitiesOfZoneSeams);
  EXPECT_FALSE(g_options[5].plotOnlyExtremitiesOfZoneSeams);
  EXPECT_TRUE(g_options[6].plotOnlyExtremitiesOfZoneSeams);
  EXPECT_TRUE(g_options[7].plotOnlyExtremitiesOfZoneSeams);
  for (const t_optionsMarquageZone& o : g_options) {
    EXPECT_EQ(o.typePlanDest, 0);
    EXPECT_FALSE(o.excludeCouturesFilles);
  }
}

TEST_F(Routage, ForcingValuesSwitchMarkingsAndOtherValuesFollowThePlan) {
  VoilePlans s;
  t_plan_de_coupe& p = *s.voile.PlanDeCoupe();
  t_3dAdevelopper m;
  t_liste_3dAdevelopper L;
  L.ajouter(&m);
  // -1: everything off.
  Configurer(p, L, -1);
  EXPECT_TRUE(g_appels.empty());
  // 0 and 2 follow the options: battens, fibres, details and reference points by default.
  for (int32_t f : {0, 2}) {
    // Each pass would otherwise append to the calls of the one before.
    g_appels.clear();
    Configurer(p, L, f);
    // These are the first seven of the fourteen calls seen when everything is forced to 1; the
    // calls after them need more than the default options.
    const std::vector<Appel> attendus = {{"zone", 1}, {"zone", 3}, {"PtsReference", 1}, {"PtsReference", 7},
                                         {"zone", 3}, {"zone", 7}, {"trace_contour", 7}};
    EXPECT_EQ(g_appels, attendus) << f;
  }
  // One option off, the same marking forced on.
  p.f_marquageLattes = false;
  g_appels.clear();
  p.ConfigurerListeMaillagePourTracesInternes(L, true, -5, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_TRUE(g_appels.empty());
  // The first forcing value governs the battens: with the other nine at -1, a 1 there brings back
  // the single call on source 1 although f_marquageLattes is false.
  p.ConfigurerListeMaillagePourTracesInternes(L, true, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(g_appels, (std::vector<Appel>{{"zone", 1}}));
  // Without p_ajoutElemInternes nothing is asked.
  g_appels.clear();
  Configurer(p, L, 1, false);
  EXPECT_TRUE(g_appels.empty());
}

TEST_F(Routage, PlansTheSailDoesNotHaveAreSkipped) {
  VoilePlans s({0});
  t_3dAdevelopper m;
  t_liste_3dAdevelopper L;
  L.ajouter(&m);
  Configurer(*s.voile.PlanDeCoupe(), L, 1);
  // Source 8 is still asked although only plan 0 was built, once for each of the two passes over
  // the patch outlines.
  EXPECT_EQ(g_appels, (std::vector<Appel>{{"zone", 8}, {"zone", 8}}));
}

TEST_F(Routage, PatchFibreBattenAndFinishingDestinations) {
  VoilePlans s;
  t_3dAdevelopper m;
  t_liste_3dAdevelopper L;
  L.ajouter(&m);

  t_plan_de_coupe& patchs = *s.voile.PlanDePatches();
  patchs.f_poseTraceSurPatch = false;
  // The ninth forcing value is off and the nine others are on.
  patchs.ConfigurerListeMaillagePourTracesInternes(L, true, 1, 1, 1, 1, 1, 1, 1, 1, -1, 1);
  EXPECT_EQ(g_appels, (std::vector<Appel>{{"zone", 1}, {"zone", 7}, {"zone", 2}}));
  ASSERT_EQ(g_options.size(), 3u);
  EXPECT_FALSE(g_options[0].exportSettingsPoseMarquage);
  EXPECT_FALSE(g_options[1].exportSettingsPoseMarquage);
  // The patch plan's own zones, source 2, keep the export settings, while sources 1 and 7 just
  // above do not get them.
  EXPECT_TRUE(g_options[2].exportSettingsPoseMarquage);
  EXPECT_TRUE(g_options[2].excludeCouturesFilles);
  EXPECT_TRUE(g_options[2].marquageAssemblagePatchDoigtsOuBlock);
  EXPECT_FALSE(g_options[2].marquagePatchDetails);
  for (const t_optionsMarquageZone& o : g_options) EXPECT_EQ(o.typePlanDest, 2);

  // The fibre plan marks itself, whatever the forcing.
  t_plan_de_coupe& fibres = *s.voile.PlanFibres();
  fibres.f_flippedPanels = true;
  fibres.f_crossSize = 0.01f;
  fibres.f_CornersOfWindowsMaxSize = 0.03f;
  fibres.f_PlotOnlyFiberPassesStartAndEnd = true;
  // Both logs still hold the patch plan's calls, and the index 0 read below must belong to the
  // fibre plan.
  g_appels.clear();
  g_options.clear();
  Configurer(fibres, L, -1);
  EXPECT_EQ(g_appels, (std::vector<Appel>{{"zone", 3}}));
  ASSERT_EQ(g_options.size(), 1u);
  const t_optionsMarquageZone& o = g_options[0];
  // Mode 2 is the fibre plan marking itself; on the cutting plan the same source was asked with
  // mode 1 and the battens with -1.
  EXPECT_EQ(o.plotPatchesThreadScript, 2);
  EXPECT_TRUE(o.PlotWindows);
  EXPECT_TRUE(o.exportSettingsPoseMarquage);
  EXPECT_TRUE(o.flipped);
  EXPECT_TRUE(o.PlotOnlyFiberPassesStartAndEnd);
  EXPECT_FLOAT_EQ(o.CrossSize, 0.01f);
  EXPECT_FLOAT_EQ(o.CornersOfWindowsMaxSize, 0.03f);
  EXPECT_EQ(o.CoteBattenStripe, -1);
  EXPECT_EQ(o.ReefStripePosition, -1);
  EXPECT_FALSE(o.IntegrateBattenStripe);
  EXPECT_FALSE(o.PlotBattenPocketMarks);
  EXPECT_FALSE(o.UseDifferentMarks);

  // These two ask nobody even with every marking forced on and all five plans present.
  for (t_plan_de_coupe* p : {s.voile.PlanDeLattes(), s.voile.PlanHabillage()}) {
    g_appels.clear();
    Configurer(*p, L, 1);
    EXPECT_TRUE(g_appels.empty());
  }
}

TEST_F(Routage, EveryMeshReceivesThePlansSettingsAndLosesItsInternalElements) {
  VoilePlans s({1});
  t_plan_de_coupe& p = *s.voile.PlanDeLattes();
  p.f_poseTraceRecouvrement = false;
  p.f_poseTraceRecouvrementZone = false;
  p.f_MarkToCross = true;
  p.f_UseDifferentMarks = false;
  // The numeric settings all differ, so a value copied into the wrong mesh field would show.
  p.f_crossSize = 0.012f;
  p.f_lissageYarns = true;
  p.f_lissageYarnsHautePrecision = true;
  p.f_coeffLissageYarns1 = 0.3f;
  p.f_coeffLissageYarns2 = 0.4f;
  p.f_minimumYarnLength = 0.5f;
  p.f_maxNodeSpacingOnPasses = 0.6f;
  p.f_AllowFiberPathToStopInTheMiddleOfAPanel = true;
  t_3dAdevelopper a, b;
  // Each mesh starts with one internal node, so the zero count below proves a removal.
  for (t_3dAdevelopper* m : {&a, &b}) m->Ajouter_Noeud_interne({1, 2, 3}, {0, 0, 1}, 0);
  t_liste_3dAdevelopper L;
  L.ajouter(&a);
  L.ajouter(&b);
  // Adding internal elements is off here, yet the settings are still copied and the old internal
  // nodes still removed. Two meshes show that the work is not limited to the first of the list.
  Configurer(p, L, 0, false);
  for (t_3dAdevelopper* m : {&a, &b}) {
    EXPECT_EQ(m->noeuds_internes_count(), 0);
    EXPECT_FALSE(m->poseRecouvrement());
    EXPECT_FALSE(m->poseRecouvrementZone());
    EXPECT_TRUE(m->MarkToCross());
    EXPECT_FALSE(m->UseDifferentMarks());
    EXPECT_FLOAT_EQ(m->CrossSize(), 0.012f);
    EXPECT_TRUE(m->lissageYarns());
    EXPECT_TRUE(m->lissageYarnsHautePrecision());
    EXPECT_FLOAT_EQ(m->coeffLissage1(), 0.3f);
    EXPECT_FLOAT_EQ(m->coeffLissage2(), 0.4f);
    EXPECT_FLOAT_EQ(m->minimumYarnLength(), 0.5f);
    EXPECT_FLOAT_EQ(m->maxNodeSpacingOnPasses(), 0.6f);
    EXPECT_TRUE(m->AllowFiberPathToStopInTheMiddleOfAPanel());
  }
}

}  // namespace plan_traces_internes_test
