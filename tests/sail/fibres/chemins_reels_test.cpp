// The real fibre paths of a zone tree: the order and alignment of the gathered lists, the
// real count, the own and tree-wide caches and their rebuilds, the laying options, tapes,
// freed zones, a laying that raises and the fibre totals read through the cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/arbre_chemins_fibres_fixture.h"

namespace chemins_reels_test {

using testsupport::ArbreCheminsFibres;
using testsupport::EspionPoseChemins;
using testsupport::PolyCompte;

// Every list Recuperer_poly3d_strings fills.
struct Collecte {
  // These are borrowed pointers. The polylines belong to the zones' caches and stay valid until
  // the zone lays its paths again or is freed. Entry i of each list in this struct describes the
  // same path.
  std::vector<t_polygone_3d*> polys, normales;
  TStringList ids;
  std::vector<t_ScriptStringSail*> scripts;
  t_liste_indice sections, passes;

  void De(t_arbre_zones& z, bool p_representation = false, bool p_miseAPlat = false) {
    zone_fibres::Recuperer_poly3d_strings(z, &polys, &normales, &ids, &scripts, &sections, &passes, p_representation,
                                          p_miseAPlat);
  }
};

// Copies the pointers of the zone's own cache as it stands. It does not bring the cache up to
// date, and the list must already exist, so the paths have to be read once beforehand.
std::vector<t_polygone_3d*> CacheZone(const t_arbre_zones& z) {
  std::vector<t_polygone_3d*> v;
  for (int32_t i = 0; i < z.f_donneesFibres.f_RealStringVizadPaths->Count(); ++i)
    v.push_back(z.f_donneesFibres.f_RealStringVizadPaths->get_element(i));
  return v;
}

// The own caches of the zones one after the other.
std::vector<t_polygone_3d*> CachesZones(const std::vector<t_arbre_zones*>& p_zones) {
  // The result follows the order of p_zones, so comparing it with a gathered list also checks the
  // order of the zones.
  std::vector<t_polygone_3d*> v;
  for (const t_arbre_zones* z : p_zones) {
    const std::vector<t_polygone_3d*> c = CacheZone(*z);
    v.insert(v.end(), c.begin(), c.end());
  }
  return v;
}

TEST(CheminsReels, ATreeWithoutScriptsGivesEmptyListsAndMarksEveryCacheUpToDate) {
  ArbreCheminsFibres a;
  for (t_arbre_zones* z : a.Zones()) z->ListeScriptStringSail()->vider();
  EXPECT_TRUE(zone_fibres::RecurseRealStringVizadPaths(*a.racine).empty());
  EXPECT_TRUE(zone_fibres::RecurseRealStringVizadPathsNormales(*a.racine).empty());
  EXPECT_EQ(zone_fibres::RecurseRealStringVizadId(*a.racine).Count(), 0);
  EXPECT_TRUE(zone_fibres::RecurseRealStringVizadRefScript(*a.racine).empty());
  EXPECT_TRUE(a.racine->f_donneesFibres.f_RecurseRealStringVizadPathsValid);
  for (t_arbre_zones* z : a.Zones()) {
    // Empty and up to date is a state of its own, different from not yet built: a zone without
    // scripts is marked valid too.
    EXPECT_TRUE(z->f_donneesFibres.f_RealStringVizadPathsValid) << z->f_identificateurZone;
    ASSERT_TRUE(z->f_donneesFibres.f_RealStringVizadPaths);
    EXPECT_EQ(z->f_donneesFibres.f_RealStringVizadPaths->Count(), 0);
  }
}

TEST(CheminsReels, PathsComeZoneThenBranchesThenLayersWithAlignedLists) {
  ArbreCheminsFibres a;
  Collecte c;
  c.De(*a.racine);
  // Four zones with three passes each. An ASSERT, as the loop below indexes all the lists up to
  // 11.
  ASSERT_EQ(c.polys.size(), 12u);
  // The polylines are the zones' own, in the order R, A, B, L.
  EXPECT_EQ(c.polys, CachesZones(a.Zones()));
  ASSERT_EQ(c.normales.size(), 12u);
  ASSERT_EQ(c.ids.Count(), 12);
  ASSERT_EQ(c.scripts.size(), 12u);
  ASSERT_EQ(c.sections.Count(), 12);
  ASSERT_EQ(c.passes.Count(), 12);
  for (size_t i = 0; i < 12; ++i) {
    // i / 3 is the zone and i % 3 the pass within it: i = 7 is pass 1 of zone 2, B.
    const t_arbre_zones& z = *a.Zones()[i / 3];
    const int32_t k = int32_t(i % 3);
    EXPECT_EQ(c.scripts[i], ArbreCheminsFibres::Script(&z)) << i;
    EXPECT_EQ(c.normales[i], z.f_donneesFibres.f_RealStringVizadPathsNormales->get_element(k)) << i;
    // The identifier is that of the zone's script 0, so the three passes of a zone carry the same
    // one.
    EXPECT_EQ(c.ids.Strings(int32_t(i)), zone_fibres::GetIdentScriptForLayers(z, 0, false)) << i;
    // Fibre passes carry section and pass 0.
    EXPECT_EQ(c.sections.get_valeur(int32_t(i)), 0) << i;
    EXPECT_EQ(c.passes.get_valeur(int32_t(i)), 0) << i;
    // Real passes run between the shape curves across the whole square.
    EXPECT_NEAR(c.polys[i]->longueur_dev(), 2, 0.05) << i;
  }
}

TEST(CheminsReels, TheTreeWideListsReferToTheZonesPolylinesAndCopyTheIdentifiers) {
  ArbreCheminsFibres a;
  // A reference to the list kept in the root, not a copy. Tests that compare two reads take a copy
  // instead.
  const std::vector<t_polygone_3d*>& chemins = zone_fibres::RecurseRealStringVizadPaths(*a.racine);
  EXPECT_EQ(chemins, CachesZones(a.Zones()));
  EXPECT_EQ(zone_fibres::RecurseRealStringVizadRefScript(*a.racine).size(), 12u);
  const std::string avant = a.A->f_donneesFibres.f_RealStringVizadId->Strings(0);
  TStringList& ids = *a.racine->f_donneesFibres.f_RecurseRealStringVizadId;
  // Entry 3 is A's first path, as R's three passes hold entries 0 to 2. Changing it must leave A's
  // own identifier alone: polylines are shared with the zones, strings are copied.
  ids.SetStrings(3, "changed");
  EXPECT_EQ(a.A->f_donneesFibres.f_RealStringVizadId->Strings(0), avant);
}

TEST(CheminsReels, RealModeLaysTheRealCountAndRepresentationModeTheDisplayedOne) {
  struct Cas {
    bool representation;
    size_t attendu;
  };
  for (const Cas& cas : {Cas{false, 20}, Cas{true, 10}}) {
    ArbreCheminsFibres a(20);
    // Half of the 20 real passes are shown in representation mode, hence 10. In real mode the
    // ratio has no effect.
    a.voile.ratio_fibreRepresentation = 50;
    Collecte c;
    c.De(*a.A, cas.representation);
    EXPECT_EQ(c.polys.size(), cas.attendu) << cas.representation;
  }
}

TEST(CheminsReels, ASecondReadLaysNothing) {
  ArbreCheminsFibres a;
  EspionPoseChemins espion;
  // Copied into a vector, so that the next line compares the second read with the first one and
  // not a list with itself. Equal pointers mean that no polyline was made anew.
  const std::vector<t_polygone_3d*> premier = zone_fibres::RecurseRealStringVizadPaths(*a.racine);
  EXPECT_EQ(espion.NbPoses(), 4);
  EXPECT_EQ(zone_fibres::RecurseRealStringVizadPaths(*a.racine), premier);
  // Another of the tree-wide lists: they are filled together, so reading it after the paths lays
  // nothing either.
  zone_fibres::RecurseRealStringVizadRefScript(*a.racine);
  EXPECT_EQ(espion.NbPoses(), 4);
}

TEST(CheminsReels, InvalidatingOneZoneRebuildsOnlyItsOwnCache) {
  ArbreCheminsFibres a;
  EspionPoseChemins espion(/*p_reelle=*/false);
  zone_fibres::RecurseRealStringVizadPaths(*a.racine);
  const int32_t vivants = PolyCompte::vivants;
  // Four zones, two paths each, and two counted polylines per path, the path and its normals: 16.
  // The figure is absolute, so no counted polyline may be left alive by an earlier test.
  EXPECT_EQ(vivants, 4 * 2 * 2);
  // Forgets the first four layings, so that the count below is that of the rebuild alone.
  espion.appels.clear();
  // Invalidation is local to A, yet the root's tree-wide flag must fall as well; otherwise the
  // root would go on handing out pointers to A's old polylines.
  a.A->invaliderZone(INVALIDE_ALL, nullptr, PI_LOCAL);
  EXPECT_FALSE(a.racine->f_donneesFibres.f_RecurseRealStringVizadPathsValid);
  const std::vector<t_polygone_3d*>& chemins = zone_fibres::RecurseRealStringVizadPaths(*a.racine);
  ASSERT_EQ(espion.NbPoses(), 1);
  EXPECT_EQ(espion.appels[0].zone, a.A);
  // The old polylines of A are freed once; the list holds the new ones only.
  EXPECT_EQ(PolyCompte::vivants, vivants);
  EXPECT_EQ(chemins, CachesZones(a.Zones()));
}

TEST(CheminsReels, AnUpToDateZoneIsNotLaidAgainWhenOnlyTheTreeWideFlagIsCleared) {
  ArbreCheminsFibres a;
  EspionPoseChemins espion;
  const std::vector<t_polygone_3d*> premier = zone_fibres::RecurseRealStringVizadPaths(*a.racine);
  // There are two levels of validity. This clears the root's flag and leaves the zones' own, so
  // the next read gathers the lists again from the zones without laying anything: the pointers are
  // the same and the count stays at 4.
  a.racine->InvaliderRecurseRealStringVizadPaths();
  EXPECT_FALSE(a.racine->f_donneesFibres.f_RecurseRealStringVizadPathsValid);
  EXPECT_EQ(zone_fibres::RecurseRealStringVizadPaths(*a.racine), premier);
  EXPECT_EQ(espion.NbPoses(), 4);
}

TEST(CheminsReels, OutputsGivenAsNoneAreSkipped) {
  ArbreCheminsFibres a;
  // Even with no output asked for, the call brings each zone's own cache up to date.
  zone_fibres::Recuperer_poly3d_strings(*a.racine, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, false);
  for (t_arbre_zones* z : a.Zones()) EXPECT_TRUE(z->f_donneesFibres.f_RealStringVizadPathsValid);
  std::vector<t_ScriptStringSail*> scripts;
  zone_fibres::Recuperer_poly3d_strings(*a.racine, nullptr, nullptr, nullptr, &scripts, nullptr, nullptr, false, false);
  EXPECT_EQ(scripts.size(), 12u);
}

TEST(CheminsReels, TheLayingIsCalledInRealModeWithoutMeshesAndMarksForEveryScript) {
  ArbreCheminsFibres a;
  // A construction-line script and a script plotted on patches are laid all the same.
  ArbreCheminsFibres::Script(a.racine)->f_IsConstructionLine = true;
  ArbreCheminsFibres::Script(a.A)->f_PlotOnPatches = true;
  EspionPoseChemins espion;
  Collecte c;
  c.De(*a.racine, /*p_representation=*/false, /*p_miseAPlat=*/true);
  EXPECT_EQ(c.polys.size(), 12u);
  // Two calls per zone, so i / 2 is the zone and i % 2 tells fibre passes from tapes: i = 5 is the
  // tape call of B. Tapes are asked for even though no script here is set up as a tape.
  ASSERT_EQ(espion.appels.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    const EspionPoseChemins::Appel& p = espion.appels[i];
    EXPECT_EQ(p.zone, a.Zones()[i / 2]) << i;
    // The fibre passes first, then the tapes of the same zone.
    EXPECT_EQ(p.options.tapes, i % 2 == 1) << i;
    EXPECT_FALSE(p.options.modeRepresentation) << i;
    EXPECT_EQ(p.options.maillage, nullptr) << i;
    // This option goes with the 12 paths counted above: R's script is a construction line and its
    // three passes must still be there.
    EXPECT_TRUE(p.options.UseAlsoConstructionLineScripts) << i;
    EXPECT_EQ(p.options.plotPatchesThreadScript, 0) << i;
    EXPECT_TRUE(p.options.pourMiseAPlat2D) << i;
    EXPECT_FALSE(p.options.DoubleMarksForReefEyelets || p.options.MarkToCross || p.options.UseDifferentMarks) << i;
  }
}

TEST(CheminsReels, TapesFollowTheFibrePassesWithTheirSectionAndPass) {
  ArbreCheminsFibres a;
  auto s = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0), testsupport::RefCourbeForme(1)});
  s->f_tapeScriptMode = 1;
  s->f_tapeWidth = 0.2f;
  s->f_tapeMinLength = 0;
  s->f_tapeDensities = std::make_unique<t_liste_liste_reels>();
  s->f_tapeDensitiesPos = std::make_unique<t_liste_reels>();
  // Positions and densities are parallel lists, one inner list per position: here a single density
  // of 1 at each of the stations 0 and 1.
  for (float p : {0.0f, 1.0f}) {
    s->f_tapeDensitiesPos->Ajouter(p);
    auto l = std::make_unique<t_liste_reels>();
    l->Ajouter(1);
    s->f_tapeDensities->ajouter(std::move(l));
  }
  // Taken before the move, since s is null afterwards. The zone's list now owns the script.
  t_ScriptStringSail* tape = s.get();
  a.racine->ListeScriptStringSail()->ajouter(std::move(s));
  Collecte c;
  c.De(*a.racine);
  // Read after De, because gathering the paths is what lays the tapes.
  const t_liste_tape& tapes = *a.racine->f_donneesFibres.f_liste_tape;
  ASSERT_GE(tapes.Count(), 1);
  // R's 3 passes, then its tapes, then A, B and L.
  ASSERT_EQ(c.scripts.size(), size_t(12 + tapes.Count()));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(c.scripts[size_t(i)], ArbreCheminsFibres::Script(a.racine));
  for (int32_t k = 0; k < tapes.Count(); ++k) {
    // R's three fibre passes come first, so tape k is entry 3 + k. The number of tapes is left
    // open; everything after them is found from Count().
    const size_t i = size_t(3 + k);
    EXPECT_EQ(c.scripts[i], tape) << k;
    EXPECT_EQ(c.sections.get_valeur(int32_t(i)), tapes.get_tape(k)->f_idSection) << k;
    EXPECT_EQ(c.passes.get_valeur(int32_t(i)), tapes.get_tape(k)->f_idPass) << k;
  }
  EXPECT_EQ(c.scripts[size_t(3 + tapes.Count())], ArbreCheminsFibres::Script(a.A));
}

TEST(CheminsReels, TheProjectedListsExistAfterTheFirstReadAndStayEmpty) {
  ArbreCheminsFibres a;
  EXPECT_TRUE(zone_fibres::RecurseRealStringVizadPathsProjeteZoneMere(*a.racine).empty());
  ASSERT_TRUE(a.racine->f_donneesFibres.f_RecurseRealStringVizadPathsProjeteZoneMere);
  for (t_arbre_zones* z : a.Zones()) {
    // These lists exist but hold nothing, so they must not be indexed alongside the paths.
    ASSERT_TRUE(z->f_donneesFibres.f_RealStringVizadPathsProjeteZoneMere) << z->f_identificateurZone;
    EXPECT_EQ(z->f_donneesFibres.f_RealStringVizadPathsProjeteZoneMere->Count(), 0);
  }
}

TEST(CheminsReels, FreeingAZoneFreesItsPolylinesOnceAndTheTreeWideListsAreRebuilt) {
  ArbreCheminsFibres a;
  EspionPoseChemins espion(/*p_reelle=*/false);
  // A starting figure is taken, so the checks count only what this tree creates and frees.
  const int32_t avant = PolyCompte::vivants;
  EXPECT_EQ(zone_fibres::RecurseRealStringVizadPaths(*a.racine).size(), 8u);
  EXPECT_EQ(PolyCompte::vivants, avant + 16);
  a.racine->DeleteLayer(0, /*p_keepSubLayers=*/false);
  // Layer 0 is L. Its two paths with their normals are 4 polylines, so 16 becomes 12 before any
  // new read.
  EXPECT_EQ(PolyCompte::vivants, avant + 12);
  const std::vector<t_polygone_3d*>& chemins = zone_fibres::RecurseRealStringVizadPaths(*a.racine);
  // The rebuilt list must hold no pointer of L, as its polylines no longer exist. R, A and B keep
  // their caches, so the count of layings stays at 4.
  EXPECT_EQ(chemins, CachesZones({a.racine, a.A, a.B}));
  EXPECT_EQ(espion.NbPoses(), 4);
}

TEST(CheminsReels, ALayingThatRaisesLeavesTheZoneEmptyAndOutOfDateAndReachesTheCaller) {
  ArbreCheminsFibres a;
  EspionPoseChemins espion(/*p_reelle=*/false);
  // A comes second in the gathering order: R is already laid when the error is raised, and B and L
  // are not reached.
  espion.zoneEnErreur = a.A;
  const int32_t avant = PolyCompte::vivants;
  EXPECT_THROW(zone_fibres::RecurseRealStringVizadPaths(*a.racine), std::runtime_error);
  EXPECT_EQ(a.A->f_donneesFibres.f_RealStringVizadPaths->Count(), 0);
  EXPECT_EQ(a.A->f_donneesFibres.f_RealStringVizadId->Count(), 0);
  EXPECT_TRUE(a.A->f_donneesFibres.f_RealStringVizadRefScript->empty());
  // Left out of date, so that the next read tries A again instead of taking its empty lists as the
  // result.
  EXPECT_FALSE(a.A->f_donneesFibres.f_RealStringVizadPathsValid);
  EXPECT_FALSE(a.racine->f_donneesFibres.f_RecurseRealStringVizadPathsValid);
  // The root's list is left empty rather than half filled with R's paths.
  EXPECT_TRUE(a.racine->f_donneesFibres.f_RecurseRealStringVizadPaths->empty());
  // Only R's polylines are alive, A's half-laid ones were freed.
  EXPECT_EQ(PolyCompte::vivants, avant + 4);

  // A caller's own list holds R's live polylines and nothing of A.
  std::vector<t_polygone_3d*> liste;
  EXPECT_THROW(zone_fibres::Recuperer_poly3d_strings(*a.racine, &liste, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                     false, false),
               std::runtime_error);
  // Unlike the root's list, a caller's own list keeps the zones gathered before the error, so
  // callers that catch it hold a partial list.
  EXPECT_EQ(liste, CacheZone(*a.racine));

  // With the error gone the next read completes the tree, and no explicit invalidation is needed
  // after a failure.
  espion.zoneEnErreur = nullptr;
  const std::vector<t_polygone_3d*> chemins = zone_fibres::RecurseRealStringVizadPaths(*a.racine);
  EXPECT_EQ(chemins, CachesZones(a.Zones()));
}

TEST(CheminsReels, FibreTotalsCountTheLaidPathsAndFollowAnInvalidation) {
  ArbreCheminsFibres a;
  t_ScriptStringSail& s = *ArbreCheminsFibres::Script(a.B);
  s.f_Head_NbFibers = 2;
  s.f_FiberDenier = 900;
  float passes = 0, fibres = 0, poids = 0, resine = 0;
  zone_fibres::GetTotalFibreInfo(*a.racine, passes, fibres, poids, resine);
  // Reads B's cache at each call, so after a rebuild it gives the new length. It does not trigger
  // the laying itself; GetTotalFibreInfo must have run first.
  auto longueurB = [&] {
    double L = 0;
    for (t_polygone_3d* p : CacheZone(*a.B)) L += p->longueur_dev();
    return L;
  };
  EXPECT_NEAR(longueurB(), 6, 0.1);
  float attendu = 0;
  for (t_polygone_3d* p : zone_fibres::RecurseRealStringVizadPaths(*a.racine)) attendu += float(p->longueur_dev());
  EXPECT_NEAR(passes, attendu, 1e-3);
  // Denier is grams per 9000 metres. Three passes of length 2 give 6, so about 6 * 2 * 900 / 9000
  // = 1.2. The expected weight comes from B alone, while the pass length above sums the whole
  // tree.
  EXPECT_NEAR(poids, longueurB() * 2 * 900 / 9000.0, 1e-3);

  s.f_NbPassesReel = 5;
  // Invalidated after the change, so that the next totals lay B again: 5 passes of length 2 give
  // 10, and the weight becomes about 10 * 2 * 900 / 9000 = 2.
  a.B->invaliderZone(INVALIDE_ALL, nullptr, PI_LOCAL);
  zone_fibres::GetTotalFibreInfo(*a.racine, passes, fibres, poids, resine);
  EXPECT_NEAR(longueurB(), 10, 0.1);
  EXPECT_NEAR(poids, longueurB() * 2 * 900 / 9000.0, 1e-3);
}

}  // namespace chemins_reels_test
