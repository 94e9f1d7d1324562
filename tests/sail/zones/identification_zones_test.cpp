// Local identifiers, sail-wide numbering, names and the search of a panel's settings by
// name in a zone tree.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arbre_zones_fixture.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_identification.h"

namespace identification_zones_test {

using namespace arbre_zones_fixture;

// Checks how zones get local identifiers, how zones and panels are numbered across a sail, how
// panel names are made from those numbers, and how a name leads back to a panel's settings. Trees
// are built with the fixture's helpers and listed in walk order, on which the expected tables
// rest. The numbering passes take two running counters by reference, next panel and next zone, and
// leave them at the next free values, so that passes can be chained. Names depend on numbers
// stored in the zones, so a tree must be renumbered after a change before its names are used or
// searched.
std::vector<std::string> Identificateurs(t_arbre_zones* p_racine) {
  std::vector<std::string> ids;
  for (t_arbre_zones* z : Zones(p_racine)) ids.push_back(z->f_identificateurZone);
  return ids;
}

// ---- Local identifiers

TEST(IdentificationLocale, BranchesLayersAndTheirSubtrees) {
  // An identifier is the parent's followed by "_A" or "_B" for a branch, or by "-" and the index
  // for a layer. The layer on branch A of the root's second layer is thus "-1_A-0".
  PlanCarre p;
  Couper(*p.racine);
  AjouterLayer(*p.racine->branche_b());
  AjouterLayer(*p.racine);
  Couper(*AjouterLayer(*p.racine));
  AjouterLayer(*p.racine->Layers()->get_element(1)->branche_a());
  zone_identification::MAJIdentificateurs(*p.racine);
  // Walk order: zone, A, B, layers.
  EXPECT_EQ(Identificateurs(p.racine), (std::vector<std::string>{"", "_A", "_B", "_B-0", "-0", "-1", "-1_A", "-1_A-0",
                                                                 "-1_B"}));
}

// The starting zone's identifier is left alone and serves as the prefix of those below it.
TEST(IdentificationLocale, TheZoneKeepsItsOwnIdentifier) {
  PlanCarre p;
  p.racine->f_identificateurZone = "X";
  Couper(*p.racine);
  zone_identification::MAJIdentificateurs(*p.racine);
  EXPECT_EQ(Identificateurs(p.racine), (std::vector<std::string>{"X", "X_A", "X_B"}));
}

// ---- Sail-wide numbering

struct ZoneAttendue {
  // A letter for the kind of plan and the zone number, or "-" when the zone has no number or its
  // plan has no letter.
  std::string nom;
  // Sail-wide number of the zone's first panel; the others follow on from it.
  int32_t panneau0;
  int32_t nbPanneaux;
};

struct CasNumerotation {
  // Shown when a case fails, since the cases share one loop.
  const char* description;
  int32_t typePlan;
  // Receives the bare root zone of a new plan, so that cases do not affect one another.
  std::function<void(t_arbre_zones&)> construire;
  std::vector<ZoneAttendue> zones;  // walk order; panneau0 -1 where it is not written
  // Next free panel and zone numbers after the pass, with both counters started at 0.
  int32_t panneauFin, zoneFin;
};

// A split cutting zone without seams yields nothing itself and leaves the panels to its branches,
// while a patch zone needs a seam, a script block or an internal patch to get a number. Fibre
// zones are numbered even when empty.
TEST(NumerotationGlobale, ZonesAndPanelsOfOnePlan) {
  const std::vector<CasNumerotation> cas = {
      {"final cutting root with 4 panels", 0, [](t_arbre_zones& r) { DonnerPanneaux(r, 4); }, {{"Z0", 0, 4}}, 4, 1},
      {"patch zone with nothing", 2, [](t_arbre_zones&) {}, {{"-", -1, 0}}, 0, 0},
      {"patch zone with a seam", 2, [](t_arbre_zones& r) { DonnerPanneaux(r, 2); }, {{"P0", 0, 2}}, 2, 1},
      {"patch zone with a script block", 2,
       [](t_arbre_zones& r) { r.scriptDecoupe()->Ajouter(std::make_unique<T_BlocScriptDecoupe>()); },
       {{"P0", 0, 1}}, 1, 1},
      {"patch zone with an internal patch only: a number, no panels", 2,
       [](t_arbre_zones& r) { AjouterPatchInterne(r, 1); }, {{"P0", -1, 0}}, 0, 1},
      {"split cutting zone without seams: branches A then B", 0,
       [](t_arbre_zones& r) {
         Couper(r);
         DonnerPanneaux(*r.branche_a(), 2);
         DonnerPanneaux(*r.branche_b(), 3);
       },
       {{"-", -1, 0}, {"Z0", 0, 2}, {"Z1", 2, 3}}, 5, 2},
      {"split cutting zone with seams of its own", 0,
       [](t_arbre_zones& r) {
         // The zone has seams as well as branches, so it is numbered first, with panels 0 and 1,
         // and the uncut branches follow with one panel each, 2 and 3.
         Couper(r);
         DonnerPanneaux(r, 2);
       },
       {{"Z0", 0, 2}, {"Z1", 2, 1}, {"Z2", 3, 1}}, 4, 3},
      {"fibre zone with panels", 3,
       [](t_arbre_zones& r) {
         // In a fibre zone two of these seams make two panels.
         r.ajouter_couture(Couture(H_Sangle));
         r.ajouter_couture(Couture(H_Sangle));
       },
       {{"S0", 0, 2}}, 2, 1},
      {"fibre zone without panels is numbered all the same", 3, [](t_arbre_zones&) {}, {{"S0", 0, 0}}, 0, 1},
      {"split fibre zone with panels", 3,
       [](t_arbre_zones& r) {
         Couper(r);
         r.ListeScriptStringSail()->ajouter(std::make_unique<t_ScriptStringSail>());
         // A string script plotted on patches counts as one panel of the root. The branches
         // produce nothing yet take numbers, and their first panel is the next free one, 1.
         r.ListeScriptStringSail()->get_ScriptStringSail(0)->f_PlotOnPatches = true;
       },
       {{"S0", 0, 1}, {"S1", 1, 0}, {"S2", 1, 0}}, 1, 3},
      {"batten zone: numbered, no letter", 1, [](t_arbre_zones&) {}, {{"-", 0, 1}}, 1, 1},
      {"finishing zone: numbered, no letter", 7, [](t_arbre_zones&) {}, {{"-", 0, 1}}, 1, 1},
      {"layers after the branches", 0,
       [](t_arbre_zones& r) {
         // Added first but numbered last. Branch A takes panel 0, its layer 1 and 2, branch B 3
         // and the root's layer 4.
         AjouterLayer(r);
         Couper(r);
         DonnerPanneaux(*AjouterLayer(*r.branche_a()), 2);
       },
       {{"-", -1, 0}, {"Z0", 0, 1}, {"Z1", 1, 2}, {"Z2", 3, 1}, {"Z3", 4, 1}}, 5, 4},
  };
  for (const CasNumerotation& c : cas) {
    SCOPED_TRACE(c.description);
    PlanCarre p(c.typePlan);
    c.construire(*p.racine);
    int32_t panneau = 0, zone = 0;
    zone_identification::Raffraichir_identification_globale_Coutures(*p.racine, panneau, zone);
    const std::vector<t_arbre_zones*> zones = Zones(p.racine);
    // Stops here on a mismatch, as the loop below reads both lists by the same index.
    ASSERT_EQ(zones.size(), c.zones.size());
    for (size_t i = 0; i < zones.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(zone_identification::identificateurZoneGlobal(*zones[i]), c.zones[i].nom);
      EXPECT_EQ(zones[i]->f_donneesPanneaux.f_nbPanneauxProduits, c.zones[i].nbPanneaux);
      EXPECT_EQ(zones[i]->f_indicePanneau0DansVoile, c.zones[i].panneau0);
    }
    EXPECT_EQ(panneau, c.panneauFin);
    EXPECT_EQ(zone, c.zoneFin);
  }
}

TEST(NumerotationGlobale, FinalCuttingRootNamesItsPanels) {
  PlanCarre p;
  DonnerPanneaux(*p.racine, 4);
  int32_t panneau = 0, zone = 0;
  zone_identification::Raffraichir_identification_globale_Coutures(*p.racine, panneau, zone);
  EXPECT_EQ(p.racine->f_indiceZoneDansVoile, 0);
  EXPECT_EQ(zone_identification::identificateurZoneGlobal(*p.racine), "Z0");
  // The arguments after the zone are the panel's index, a sub-patch of -1 for none, then the flags
  // for an internal patch and for using the alias.
  EXPECT_EQ(zone_identification::GetNomPanneau(*p.racine, 1, -1, false, false), "Z0_1");
  // The zone's first panel number plus the index: 0 + 3.
  EXPECT_EQ(zone_identification::GetNumeroPanneauDansVoile(*p.racine, 3), 3);
}

// Numbers are stored in the zones, so a pass must also reset those it no longer numbers; otherwise
// the zone would still answer "P0".
TEST(NumerotationGlobale, ARenumberingClearsWhatNoLongerProduces) {
  PlanCarre p(2);
  DonnerPanneaux(*p.racine, 3);
  int32_t panneau = 0, zone = 0;
  zone_identification::Raffraichir_identification_globale_Coutures(*p.racine, panneau, zone);
  EXPECT_EQ(zone_identification::identificateurZoneGlobal(*p.racine), "P0");
  p.racine->retirer_couture(0, true);
  // Index 0 again: removing the first seam moved the second into its place.
  p.racine->retirer_couture(0, true);
  // The counters belong to the caller and must be restarted by hand.
  panneau = zone = 0;
  zone_identification::Raffraichir_identification_globale_Coutures(*p.racine, panneau, zone);
  EXPECT_EQ(zone_identification::identificateurZoneGlobal(*p.racine), "-");
  EXPECT_EQ(p.racine->f_donneesPanneaux.f_nbPanneauxProduits, 0);
  EXPECT_EQ(panneau, 0);
}

// The plan makes a second pass for internal patches once its panels are numbered, and that pass
// goes through the branches without entering layers.
TEST(NumerotationGlobale, InternalPatchesFollowThePlanPanelsAndSkipLayers) {
  PlanCarre p;
  Couper(*p.racine);
  t_arbre_zones* a = p.racine->branche_a();
  t_arbre_zones* b = p.racine->branche_b();
  AjouterPatchInterne(*a, 2);
  AjouterPatchInterne(*b, 1);
  t_arbre_zones* layer = AjouterLayer(*p.racine);
  AjouterPatchInterne(*layer, 1);
  // Starting from 10 and 5 shows that the plan continues from the caller's counters.
  int32_t panneau = 10, zone = 5;
  p.plan->Raffraichir_identification_globale(panneau, zone);
  // Panels: A 10, B 11, layer 12; then the internal patches from 13.
  EXPECT_EQ(layer->f_indicePanneau0DansVoile, 12);
  // Branch A has two sub-patches, 13 and 14, so branch B starts at 15 and the next free number is
  // 16.
  EXPECT_EQ(a->f_indicePatchInterne0DansVoile, 13);
  EXPECT_EQ(a->f_donneesPanneaux.f_nbPatchesInternesProduits, 2);
  EXPECT_EQ(b->f_indicePatchInterne0DansVoile, 15);
  EXPECT_EQ(zone_identification::GetNumeroPatchInterneDansVoile(*b, 0), 15);
  EXPECT_EQ(layer->f_donneesPanneaux.f_nbPatchesInternesProduits, 0);
  EXPECT_EQ(layer->f_indicePatchInterne0DansVoile, -1);
  EXPECT_EQ(p.racine->f_donneesPanneaux.f_nbPatchesInternesProduits, 0);
  EXPECT_EQ(panneau, 16);
  // Branch A, branch B and the layer take 5, 6 and 7; the split root takes none.
  EXPECT_EQ(zone, 8);
}

TEST(NumerotationGlobale, TheSailNumbersCuttingPatchesAndFibresFromOne) {
  PlanCarre p(0);
  DonnerPanneaux(*p.racine, 2);
  // Bound by reference to the sail's own pointer, so the plan stays owned by the sail while it is
  // filled in.
  auto& patchs = p.voile.f_PlanDePatches = std::make_unique<t_plan_de_coupe>(&p.voile, 2);
  patchs->f_arbre_zones = ZoneCarree(patchs.get());
  DonnerPanneaux(*patchs->arbre_zones(), 2);
  auto& fibres = p.voile.f_PlanFibres = std::make_unique<t_plan_de_coupe>(&p.voile, 3);
  fibres->f_arbre_zones = ZoneCarree(fibres.get());
  fibres->arbre_zones()->ajouter_couture(Couture(H_Sangle));
  auto& lattes = p.voile.f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(&p.voile, 1);
  // A value the numbering would not give here, so that a write to this plan would show.
  lattes->arbre_zones()->f_indiceZoneDansVoile = 42;

  p.voile.Raffraichir_identification_globale();
  // The zone number starts from 1, but the index after the underscore still counts from 0: this is
  // the second panel.
  EXPECT_EQ(zone_identification::GetNomPanneau(*p.racine, 1, -1, false, false), "Z1_1");
  EXPECT_EQ(p.racine->f_indicePanneau0DansVoile, 1);
  EXPECT_EQ(zone_identification::identificateurZoneGlobal(*patchs->arbre_zones()), "P2");
  // The cutting plan used panels 1 and 2, the patches take 3 and 4, and the fibres come next with
  // 5. Zone numbers run on between plans in the same way.
  EXPECT_EQ(patchs->arbre_zones()->f_indicePanneau0DansVoile, 3);
  EXPECT_EQ(zone_identification::identificateurZoneGlobal(*fibres->arbre_zones()), "S3");
  EXPECT_EQ(fibres->arbre_zones()->f_indicePanneau0DansVoile, 5);
  // The batten plan is not numbered.
  EXPECT_EQ(lattes->arbre_zones()->f_indiceZoneDansVoile, 42);
}

// The plan pointers are null here, and the numbering must accept that.
TEST(NumerotationGlobale, ASailWithoutPlansNumbersNothing) {
  t_VoileSk voile;
  voile.Raffraichir_identification_globale();
  EXPECT_EQ(voile.PlanDeCoupe(), nullptr);
}

// ---- Names

TEST(NomsPanneaux, NamesFromZoneNumberAliasAndIndices) {
  struct Cas {
    int32_t typePlan, numeroZone;
    std::string alias;
    int32_t panneau, sousPatch;
    bool patchInterne, alias_utilise;
    std::string attendu;
  };
  // An internal patch puts "P" before the letter. A used alias replaces the whole prefix, "P"
  // included, unless it is blank, and keeps its own spaces, as " Top _0_1" shows. The panel index
  // is written even when it is -1, whereas a sub-patch of -1 adds nothing.
  for (const Cas& c : {Cas{2, 4, "", 2, -1, true, false, "PP4_2"},
                       Cas{2, 4, "Top", 2, -1, true, true, "Top_2"},
                       Cas{2, 4, "Top", 2, -1, true, false, "PP4_2"},
                       Cas{2, 4, "  ", 2, -1, true, true, "PP4_2"},
                       Cas{2, 4, " Top ", 0, 1, false, true, " Top _0_1"},
                       Cas{0, 3, "", 1, 0, false, false, "Z3_1_0"},
                       Cas{0, 3, "", -1, -1, false, false, "Z3_-1"},
                       Cas{0, -1, "", 0, -1, true, false, "P-_0"},
                       Cas{3, 12, "", 0, -1, false, false, "S12_0"},
                       Cas{1, 2, "", 0, -1, false, false, "-_0"}}) {
    SCOPED_TRACE(c.attendu);
    PlanCarre p(c.typePlan);
    p.racine->f_indiceZoneDansVoile = c.numeroZone;
    p.racine->f_alias_utilisateur = c.alias;
    EXPECT_EQ(zone_identification::GetNomPanneau(*p.racine, c.panneau, c.sousPatch, c.patchInterne, c.alias_utilise),
              c.attendu);
  }
}

// ---- Search by name

struct ArbreNomme {
  // Owns the tree that the three zone pointers below lead into.
  PlanCarre p;
  t_arbre_zones *a = nullptr, *b = nullptr, *layer = nullptr;
  ArbreNomme() {
    Couper(*p.racine);
    a = p.racine->branche_a();
    b = p.racine->branche_b();
    layer = AjouterLayer(*p.racine);
    DonnerPanneaux(*a, 2);
    // Two curves on one zone, the first with two sub-patches and the second with one, which gives
    // both forms of internal patch name.
    AjouterPatchInterne(*b, 2);
    AjouterPatchInterne(*b, 1);
    int32_t panneau = 0, zone = 0;
    // Without this pass the zones would have no numbers and the names searched for below would not
    // exist.
    p.plan->Raffraichir_identification_globale(panneau, zone);
  }
};

TEST(RechercheParNom, PanelsAndInternalPatchesIgnoringCase) {
  ArbreNomme t;
  ASSERT_EQ(zone_identification::identificateurZoneGlobal(*t.a), "Z0");
  ASSERT_EQ(zone_identification::identificateurZoneGlobal(*t.b), "Z1");
  struct Cas {
    std::string nom;
    t_arbre_zones* zone;
    t_infoPanneau* info;
    int32_t indice;
  };
  // The settings of internal patches form one flat list across the curves: curve 0 fills entries 0
  // and 1, so "PZ1_1", the single sub-patch of curve 1, is entry 2.
  for (const Cas& c : {Cas{"z0_1", t.a, t.a->liste_infosPanneaux()->get_InfoPanneau(1), 1},
                       Cas{"Z0_0", t.a, t.a->liste_infosPanneaux()->get_InfoPanneau(0), 0},
                       Cas{"Z1_0", t.b, t.b->liste_infosPanneaux()->get_InfoPanneau(0), 0},
                       Cas{"PZ1_0_0", t.b, t.b->liste_infosPatchesInternes()->get_InfoPanneau(0), 0},
                       Cas{"pz1_0_1", t.b, t.b->liste_infosPatchesInternes()->get_InfoPanneau(1), 1},
                       Cas{"PZ1_1", t.b, t.b->liste_infosPatchesInternes()->get_InfoPanneau(2), 2},
                       Cas{"Z2_0", t.layer, t.layer->liste_infosPanneaux()->get_InfoPanneau(0), 0}}) {
    SCOPED_TRACE(c.nom);
    // Not a possible result, so an index left unwritten would be noticed.
    int32_t indice = -7;
    t_infoPanneau* info = zone_identification::RechercheInfoPanneauOuPatchInterne(*t.p.racine, c.nom, indice);
    EXPECT_EQ(info, c.info);
    EXPECT_EQ(indice, c.indice);
    // Comes before the pointer is followed on the next line.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->f_zoneSource, c.zone);
  }
}

TEST(RechercheParNom, UnknownNamesGiveNil) {
  ArbreNomme t;
  // The search goes by numbered names, so "Top_0" must not be found although the alias is set.
  t.a->f_alias_utilisateur = "Top";
  // A curve of one sub-patch has no sub-patch number; a curve of several always has one.
  for (const std::string nom : {"", "Z9_0", "Z0_2", "PZ1_1_0", "PZ1_0", "Top_0", "Z0", "Z0_1 "}) {
    SCOPED_TRACE(nom);
    int32_t indice = 5;
    EXPECT_EQ(zone_identification::RechercheInfoPanneauOuPatchInterne(*t.p.racine, nom, indice), nullptr);
    // A failed search overwrites the caller's index with -1 and does not leave the old 5 in place.
    EXPECT_EQ(indice, -1);
  }
}

TEST(RechercheParNom, BranchAThenBranchBThenLayers) {
  // Unnumbered zones of the patch plan all name their first panel "-_0".
  PlanCarre p(2);
  Couper(*p.racine);
  t_arbre_zones* a = p.racine->branche_a();
  t_arbre_zones* b = p.racine->branche_b();
  t_arbre_zones* layer = AjouterLayer(*p.racine);
  // Without this patch the root itself would be unnumbered and would match "-_0" before its
  // branches.
  AjouterPatchInterne(*p.racine, 1);  // numbered for its patch: "P0", its own panel is "P0_0"
  auto trouvee = [&] {
    int32_t indice = -1;
    t_infoPanneau* info = zone_identification::RechercheInfoPanneauOuPatchInterne(*p.racine, "-_0", indice);
    return info ? info->f_zoneSource : nullptr;
  };
  // Run after each change, as the names follow the stored numbers and not the seams directly.
  auto numeroter = [&] {
    int32_t panneau = 0, zone = 0;
    p.plan->Raffraichir_identification_globale(panneau, zone);
  };
  numeroter();
  EXPECT_EQ(trouvee(), a);
  // With a seam branch A gets a number and its panels are no longer called "-_0", so the search
  // moves on to branch B. The steps below do the same to branch B and then to the layer.
  DonnerPanneaux(*a, 2);
  numeroter();
  EXPECT_EQ(trouvee(), b);
  DonnerPanneaux(*b, 2);
  numeroter();
  EXPECT_EQ(trouvee(), layer);
  DonnerPanneaux(*layer, 2);
  numeroter();
  // By now the zones are numbered throughout, and the name belongs to no panel.
  EXPECT_EQ(trouvee(), nullptr);
}

}  // namespace identification_zones_test
