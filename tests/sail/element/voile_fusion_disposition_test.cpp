// Merging an incoming layout into a sail's existing one: incoming variables renamed and
// reported, patch and fibre layers appended with the empty ones dropped, clashing groups
// renamed only in the incoming part, and the wiring through Charger_SLplans, down to a
// layout written by the real plan sections.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text_case.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/voile_appels_arbre.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "sail/zones/parametric_service.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_reglages.h"
#include "support/conteneur_memoire.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace voile_fusion_disposition_test {

using zone_plate_fixture::ZonePlate;

// Registers plain references by name, formulas by their text and every bracketed name;
// renames plain references (flag kept) and bracketed names, letter case ignored.
class ServiceVariablesFusion {
public:
  // The callbacks are installed for as long as this object lives, so a test that expects variable
  // renaming declares it before the merge. Service members not set here keep their default values.
  ServiceVariablesFusion() {
    t_ParametricService s{};
    s.AddParamToVariableList = &ajouter;
    s.RenameVariableInParam = &renommer;
    InstallParametricService(s);
  }
  ~ServiceVariablesFusion() { ResetParametricService(); }
  // A copy's destructor would reset the installed service while the original object still relies
  // on it, so copying is ruled out.
  ServiceVariablesFusion(const ServiceVariablesFusion&) = delete;
  ServiceVariablesFusion& operator=(const ServiceVariablesFusion&) = delete;

private:
  // Collects variable names into the list carried by p_table, without duplicates. "hh|1" enters
  // "hh"; "=[w]*2" enters the whole text "=[w]*2" and then "w". A missing list or a blank text
  // enters nothing.
  static void ajouter(const std::string& p_texte, const std::string&, t_TypeMesure, float, t_Unite, bool, bool,
                      const t_VariableTableCollect& p_table, const std::string&) {
    TStringList* noms = p_table.p_variableList;
    const std::string t = Trim(p_texte);
    if (!noms || t.empty()) return;
    auto inscrire = [&](const std::string& n) {
      if (noms->IndexOf(n) < 0) noms->Add(n);
    };
    if (t[0] != '=') {
      // When there is no bar, find returns npos and substr takes the whole text, so "hh" and
      // "hh|1" both register "hh".
      inscrire(Trim(t.substr(0, t.find('|'))));
      return;
    }
    inscrire(t);
    // Each search restarts one character after the previous opening bracket, so several names in
    // one formula are found in order. A bracket that is never closed ends the scan.
    for (size_t o = t.find('['); o != std::string::npos; o = t.find('[', o + 1)) {
      const size_t f = t.find(']', o);
      if (f == std::string::npos) break;
      inscrire(t.substr(o + 1, f - o - 1));
    }
  }
  // Writes p_texte to pv_resultat with p_ancien replaced by p_nouveau. The result starts as an
  // untouched copy, so a text that does not mention the old name comes back exactly as given,
  // outer spaces included.
  static void renommer(const std::string& p_texte, const std::string& p_ancien, const std::string& p_nouveau,
                       std::string& pv_resultat) {
    pv_resultat = p_texte;
    const std::string t = Trim(p_texte);
    if (!t.empty() && t[0] == '=') {
      // The brackets are part of the searched text, so renaming "w" cannot touch a longer name
      // such as "[w2]" or a bare w elsewhere in the formula.
      const std::string cherche = AnsiUpperCase("[" + p_ancien + "]");
      // The search runs on an upper-case copy while the replacement is made at the same offset in
      // the original, which keeps the case of the rest. The next search starts after the new
      // closing bracket, so a new name containing the old one is not matched again. For "=[w]*2"
      // and "##NewVar##w", o is 1 and the search resumes at 1 + 11 + 2 = 14, the "*".
      for (size_t o = AnsiUpperCase(pv_resultat).find(cherche); o != std::string::npos;
           o = AnsiUpperCase(pv_resultat).find(cherche, o + p_nouveau.size() + 2))
        pv_resultat.replace(o + 1, p_ancien.size(), p_nouveau);
      return;
    }
    // For a plain reference the name is compared without its flag, then the flag is put back from
    // the bar onward: "hh|1" renamed to "##NewVar##hh" gives "##NewVar##hh|1".
    const size_t barre = t.find('|');
    if (AnsiSameText(Trim(t.substr(0, barre)), p_ancien))
      pv_resultat = p_nouveau + (barre == std::string::npos ? std::string() : t.substr(barre));
  }
};

// Appends one script block of the given fabric group. The block is what makes a layer count as
// non-empty in these tests, and its group name is what the renaming is checked on.
void ajouterBloc(t_arbre_zones& p_zone, const std::string& p_groupe) {
  auto bloc = std::make_unique<T_BlocScriptDecoupe>();
  bloc->f_groupeTissuScript = p_groupe;
  p_zone.scriptDecoupe()->Ajouter(std::move(bloc));
}

void ajouterPanneau(t_arbre_zones& p_zone, const std::string& p_ident, const std::string& p_groupe) {
  // The list is created for the first panel and kept afterwards; setting a new one on each call
  // would discard the panels already added.
  if (!p_zone.AdditionalPanelList())
    zone_panneaux::SetAdditionalPanelList(p_zone, std::make_unique<t_additionalPanelList>());
  auto panneau = std::make_unique<t_additionalPanel>();
  panneau->f_ident = p_ident;
  panneau->f_materialID = p_groupe;
  p_zone.AdditionalPanelList()->ajouter(std::move(panneau));
}

std::vector<std::string> lignes(const TStringList& p_liste) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < p_liste.Count(); ++i) v.push_back(p_liste[i]);
  return v;
}

TEST(FusionDisposition, BattenVariablesComeInRenamedAndAreReported) {
  ServiceVariablesFusion service;
  ZonePlate existant(1);
  // The existing plan uses the leech setting and the incoming one the head and foot settings, so
  // no incoming value lands on an existing one.
  zone_reglages::SetVariableLeechHemming(*existant.zone, "lh");
  auto entrant = std::make_unique<t_plan_de_coupe>(existant.sail.voile.get(), 1);
  zone_reglages::SetVariableHeadHemming(*entrant->arbre_zones(), "hh|1");
  zone_reglages::SetVariableFootHemming(*entrant->arbre_zones(), "=[w]*2");

  TStringList before, added;
  // This entry must have disappeared after the merge, which shows that the list is emptied before
  // the new names are written.
  added.Add("stale");
  const t_fusionDisposition fusion = AppelFusionnerDisposition(existant.plan.get(), *entrant, &before, &added);

  // Plan kind 1 is merged in place, so no layer is appended and the index of the first incoming
  // layer stays at -1.
  EXPECT_EQ(fusion.premierLayer, -1);
  EXPECT_EQ(lignes(before), std::vector<std::string>{"lh"});
  // The service also registers the formula text "=[w]*2", yet the report is expected to hold just
  // the two variable names, in their renamed form.
  EXPECT_EQ(lignes(added), (std::vector<std::string>{"##NewVar##hh", "##NewVar##w"}));
  // The incoming settings now sit in the existing root, under their new names.
  EXPECT_EQ(zone_reglages::VariableHeadHemming(*existant.zone), "##NewVar##hh|1");
  EXPECT_EQ(zone_reglages::VariableFootHemming(*existant.zone), "=[##NewVar##w]*2");
  EXPECT_EQ(existant.zone->Layers()->Count(), 0);
}

TEST(FusionDisposition, WithoutBothListsNothingIsRenamedOrRecorded) {
  ServiceVariablesFusion service;
  ZonePlate existant(7);
  auto entrant = std::make_unique<t_plan_de_coupe>(existant.sail.voile.get(), 7);
  zone_reglages::SetVariableHeadHemming(*entrant->arbre_zones(), "hh");
  TStringList before;
  // One list alone is not enough: with the second one null, the first stays empty and the incoming
  // "hh" arrives under its own name.
  AppelFusionnerDisposition(existant.plan.get(), *entrant, &before, nullptr);
  EXPECT_EQ(before.Count(), 0);
  EXPECT_EQ(zone_reglages::VariableHeadHemming(*existant.zone), "hh");
}

// Existing: one layer and one additional panel, both of group "BODY". Incoming: a root
// panel of the clashing group "Body", a non-empty layer and an empty one.
struct PatchesFusion {
  ZonePlate existant{2};
  // Declared after existant, so it is destroyed first, while the sail it was built on still
  // exists.
  std::unique_ptr<t_plan_de_coupe> entrant;
  // Non-owning pointer to the existing layer, compared after the merge to check that the same
  // object is still at index 0.
  t_arbre_zones* ancienLayer = nullptr;
  PatchesFusion() {
    ancienLayer = existant.zone->CreateNewLayer(true).layer;
    ajouterBloc(*ancienLayer, "BODY");
    ajouterPanneau(*existant.zone, "P1", "BODY");
    entrant = std::make_unique<t_plan_de_coupe>(existant.sail.voile.get(), 2);
    t_arbre_zones& r = *entrant->arbre_zones();
    ajouterPanneau(r, "P2", "Body");
    ajouterBloc(*r.CreateNewLayer(true).layer, "Body");
    // This layer gets neither block nor panel, which makes it the empty one the merge has to drop.
    r.CreateNewLayer(true);
  }
};

TEST(FusionDisposition, PatchLayersAreAppendedAndEmptyOnesDropped) {
  ServiceVariablesFusion service;
  PatchesFusion f;
  TStringList before, added;
  const t_fusionDisposition fusion = AppelFusionnerDisposition(f.existant.plan.get(), *f.entrant, &before, &added);

  t_Liste_arbre_zones& layers = *f.existant.zone->Layers();
  ASSERT_EQ(layers.Count(), 2);  // the new layer holding the incoming root and the empty one are gone
  EXPECT_EQ(layers.get_element(0), f.ancienLayer);
  // Index 1 is where the incoming layers begin; the layer at index 0 was there before. The
  // renaming below relies on this boundary, and on premierPanneauAdditionnel for the panels.
  EXPECT_EQ(fusion.premierLayer, 1);
  EXPECT_FALSE(layers.get_element(1)->IsEmpty());
  EXPECT_EQ(layers.get_element(1)->scriptDecoupe()->Count(), 1);
  // Every additional panel now sits in the root, the incoming ones last.
  t_additionalPanelList* panneaux = f.existant.zone->AdditionalPanelList();
  ASSERT_NE(panneaux, nullptr);
  ASSERT_EQ(panneaux->Count(), 2);
  EXPECT_EQ(panneaux->get_element(0)->Ident(), "P1");
  EXPECT_EQ(panneaux->get_element(1)->Ident(), "P2");
  EXPECT_EQ(fusion.premierPanneauAdditionnel, 1);

  // The clashing group is renamed in the incoming part only.
  TStringList anciens, nouveaux;
  anciens.Add("Body");
  nouveaux.Add("Body_");
  AppelRemplacerGroupesTissuFusion(f.existant.zone, fusion, anciens, nouveaux);
  // "BODY" would also match "Body", since group names are compared without regard to case. It
  // survives because panel 0 lies before premierPanneauAdditionnel, and layer 0 before
  // premierLayer.
  EXPECT_EQ(panneaux->get_element(0)->f_materialID, "BODY");
  EXPECT_EQ(panneaux->get_element(1)->f_materialID, "Body_");
  EXPECT_EQ(layers.get_element(0)->scriptDecoupe()->get_element(0)->f_groupeTissuScript, "BODY");
  EXPECT_EQ(layers.get_element(1)->scriptDecoupe()->get_element(0)->f_groupeTissuScript, "Body_");
}

TEST(FusionDisposition, ReplacedTreeHasEveryGroupRenamed) {
  PatchesFusion f;
  TStringList anciens, nouveaux;
  // The surrounding spaces and the lower case must not prevent a match with "BODY".
  anciens.Add(" body ");
  nouveaux.Add("Body_");
  // A default t_fusionDisposition sets no boundary between existing and incoming parts, so the
  // renaming reaches the whole tree, including the layer and panel that the previous test left
  // alone.
  AppelRemplacerGroupesTissuFusion(f.existant.zone, t_fusionDisposition{}, anciens, nouveaux);
  EXPECT_EQ(f.existant.zone->AdditionalPanelList()->get_element(0)->f_materialID, "Body_");
  EXPECT_EQ(f.ancienLayer->scriptDecoupe()->get_element(0)->f_groupeTissuScript, "Body_");
}

TEST(FusionDisposition, FibreLayoutComesInAsANewLayer) {
  ZonePlate existant(3);
  auto entrant = std::make_unique<t_plan_de_coupe>(existant.sail.voile.get(), 3);
  // The block sits directly in the incoming root, not in a layer. After the merge it is found in a
  // new layer of the existing root, whose own script stays empty.
  ajouterBloc(*entrant->arbre_zones(), "");
  const t_fusionDisposition fusion = AppelFusionnerDisposition(existant.plan.get(), *entrant, nullptr, nullptr);
  ASSERT_EQ(existant.zone->Layers()->Count(), 1);
  EXPECT_EQ(fusion.premierLayer, 0);
  EXPECT_EQ(existant.zone->Layers()->get_element(0)->scriptDecoupe()->Count(), 1);
  EXPECT_EQ(existant.zone->scriptDecoupe()->Count(), 0);

  // An empty incoming layout leaves no layer behind.
  auto vide = std::make_unique<t_plan_de_coupe>(existant.sail.voile.get(), 3);
  AppelFusionnerDisposition(existant.plan.get(), *vide, nullptr, nullptr);
  EXPECT_EQ(existant.zone->Layers()->Count(), 1);
}

// ---- Through Charger_SLplans, with the in-memory container
t_groupTissu groupeFusion(const std::string& p_nom, int32_t p_couleur) {
  // Name and fabric are the same for every caller and the colour varies, so two sails can hold
  // groups that share the name "Body" without being equal.
  t_groupTissu g;
  g.nom = p_nom;
  g.tissu = "Dacron";
  g.couleur = p_couleur;
  return g;
}

// Builds a sail ready for loading plans. The order matters: the skeleton comes first, the surfaces
// are rebuilt next, and the plans are created on those surfaces. The group list then holds "Body"
// as its single entry.
std::unique_ptr<t_VoileSk> voileAvecPlans(int32_t p_couleurBody) {
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(testsupport::LoadSkeleton(testsupport::CamberedSailStream(), testsupport::kFarFutureStamp, rtSingle,
                                           v.get()));
  v->ReconstruireSurfaces();  // the plans' zones lay their mesher seams on the mould
  v->InitPlans();
  v->f_listeGroupeTissu->Ajouter(groupeFusion("Body", p_couleurBody));
  return v;
}

TEST(FusionDispositionVoile, MergingPatchesKeepsTheLayoutAndRenamesTheClashingGroup) {
  testsupport::ConteneurMemoireInstalle conteneur;
  testsupport::ScriptedDialogs dialogues;
  ServiceVariablesFusion service;
  std::unique_ptr<t_VoileSk> autre = voileAvecPlans(0x445566);
  TMemoryStream flux;
  autre->Ecrire_StreamVoile(flux, false, "", rtSingle);
  // Writing leaves the position at the end of the stream, so it is rewound before the loader reads
  // it.
  flux.SetPosition(0);

  std::unique_ptr<t_VoileSk> v = voileAvecPlans(0x112233);
  t_plan_de_coupe* patches = v->f_PlanDePatches.get();
  t_arbre_zones* layer = patches->arbre_zones()->CreateNewLayer(true).layer;
  ajouterBloc(*layer, "Body");
  // The variable is set on the layer rather than on the root, so finding "pv" in before shows that
  // the collection goes down into the layers.
  zone_reglages::SetVariableHeadHemming(*layer, "pv");
  ajouterPanneau(*patches->arbre_zones(), "P1", "Body");
  const int32_t rechargements = v->f_incrReloadLayout;

  TStringList before, added;
  added.Add("stale");
  // The value 2 selects the patch plan; the battens are loaded with 1 in the last test.
  EXPECT_TRUE(v->Charger_SLplans(flux, 2, false, false, false, false, false, &before, &added));

  EXPECT_EQ(v->f_PlanDePatches.get(), patches);  // merged, not replaced
  // The other sail's patch plan has no content, so the layer count stays at 1 and added ends up
  // empty. Its fabric group is still taken over, as "Body_" at index 1.
  EXPECT_EQ(patches->arbre_zones()->Layers()->Count(), 1);
  EXPECT_EQ(lignes(before), std::vector<std::string>{"pv"});
  EXPECT_EQ(added.Count(), 0);
  ASSERT_EQ(v->f_listeGroupeTissu->Count(), 2);
  EXPECT_EQ(v->f_listeGroupeTissu->get_GroupTissu(1).nom, "Body_");
  // The existing part keeps its group.
  EXPECT_EQ(patches->arbre_zones()->AdditionalPanelList()->get_element(0)->f_materialID, "Body");
  EXPECT_EQ(layer->scriptDecoupe()->get_element(0)->f_groupeTissuScript, "Body");
  EXPECT_EQ(v->f_incrReloadLayout, rechargements + 1);
  EXPECT_EQ(testsupport::ConteneurMemoire::Ouverts(), 0);
}

// ---- End to end: the incoming layout written by the real plan sections of another sail
// on a mould, then merged into a sail on the same mould.
struct VoileMouleeFusion {
  testsupport::VoileMouleTest sail{testsupport::FlatSailDesign(), {}, zone_plate_fixture::GrilleZonePlate()};
  // Bound to the sail held by the member above, so the declaration order has to stay: sail must be
  // constructed before this reference is initialised.
  t_VoileSk& v;
  explicit VoileMouleeFusion(int32_t p_couleurBody) : v(*sail.voile) {
    v.InitPlans();
    v.f_listeGroupeTissu->Ajouter(groupeFusion("Body", p_couleurBody));
  }
  // A seam across the zone at relative height p_h of its outline.
  static void couture(t_arbre_zones& p_zone, float p_h, t_TypeCouture p_type) {
    const t_polygone_2d& R = *p_zone.contour()->Get_polygone_projete();
    // The extremes start beyond the expected coordinates so that the first vertex replaces both.
    // xm sums the x values and becomes their mean after the loop, which requires an outline with
    // at least one vertex.
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R.Count());
    t_res_idpoly res;
    // Cuts the outline with a horizontal line; res receives the crossings that the seam is built
    // from. With y running from 0 to 10, p_h = 0.3 puts the line at y = 3.
    IntersectionDroitePolyOrientee(R, {xm, ymin + p_h * (ymax - ymin)}, {1, 0}, res);
    auto c = std::make_unique<t_couture>(&p_zone, res, 0.0f, cubik, DispoContraintesParDefaut(), false, false, false, 0);
    // The type is set before the move, because c no longer holds the seam once the zone has taken
    // it.
    c->f_TypeCouture = p_type;
    p_zone.ajouter_couture(std::move(c));
  }
};

TEST(FusionDispositionVoile, RealPlanSectionsMergeThroughTheLoader) {
  testsupport::ConteneurMemoireInstalle conteneur;
  testsupport::ScriptedDialogs dialogues;
  ServiceVariablesFusion service;
  VoileMouleeFusion autre(0x445566);
  {
    t_arbre_zones& r = *autre.v.f_PlanDePatches->arbre_zones();
    ajouterPanneau(r, "P2", "Body");
    t_arbre_zones* layer = r.CreateNewLayer(true).layer;
    ajouterBloc(*layer, "Body");
    r.CreateNewLayer(true);  // empty: dropped by the merge
    t_arbre_zones& lattes = *autre.v.f_PlanDeLattes->arbre_zones();
    zone_reglages::SetVariableHeadHemming(lattes, "hh|1");
    // Two seams at different heights give the count of 2 that is checked after the battens are
    // merged.
    VoileMouleeFusion::couture(lattes, 0.3f, H_FullBatten);
    VoileMouleeFusion::couture(lattes, 0.6f, H_FullBatten);
  }
  TMemoryStream flux;
  // One stream carries both the patch and the batten plans, and the test reads it twice, once for
  // each.
  autre.v.Ecrire_StreamVoile(flux, false, "", rtSingle);

  VoileMouleeFusion v(0x112233);
  t_plan_de_coupe* patches = v.v.f_PlanDePatches.get();
  t_arbre_zones& racine = *patches->arbre_zones();
  t_arbre_zones* ancien = racine.CreateNewLayer(true).layer;
  ajouterBloc(*ancien, "Body");
  ajouterPanneau(racine, "P1", "Body");
  const int32_t rechargements = v.v.f_incrReloadLayout;

  flux.SetPosition(0);
  // Both lists are null here, so this load covers layers, panels and groups without any renaming
  // of variables.
  EXPECT_TRUE(v.v.Charger_SLplans(flux, 2, false, false, false, false, false, nullptr, nullptr));
  EXPECT_EQ(v.v.f_PlanDePatches.get(), patches);
  t_Liste_arbre_zones& layers = *racine.Layers();
  ASSERT_EQ(layers.Count(), 2);
  // Same pointer at index 0: the existing layer was kept as an object, not rebuilt from the
  // stream.
  EXPECT_EQ(layers.get_element(0), ancien);
  EXPECT_EQ(layers.get_element(0)->scriptDecoupe()->get_element(0)->f_groupeTissuScript, "Body");
  // The incoming layer, read from the section: its block, its group renamed.
  t_arbre_zones& entrant = *layers.get_element(1);
  ASSERT_EQ(entrant.scriptDecoupe()->Count(), 1);
  EXPECT_EQ(entrant.scriptDecoupe()->get_element(0)->f_groupeTissuScript, "Body_");
  ASSERT_NE(racine.AdditionalPanelList(), nullptr);
  ASSERT_EQ(racine.AdditionalPanelList()->Count(), 2);
  EXPECT_EQ(racine.AdditionalPanelList()->get_element(0)->f_materialID, "Body");
  EXPECT_EQ(racine.AdditionalPanelList()->get_element(1)->Ident(), "P2");
  EXPECT_EQ(racine.AdditionalPanelList()->get_element(1)->f_materialID, "Body_");
  ASSERT_EQ(v.v.f_listeGroupeTissu->Count(), 2);
  EXPECT_EQ(v.v.f_listeGroupeTissu->get_GroupTissu(1).nom, "Body_");
  EXPECT_EQ(v.v.f_incrReloadLayout, rechargements + 1);

  // Battens from the same stream: the incoming seams and renamed variable come in place.
  t_plan_de_coupe* lattes = v.v.f_PlanDeLattes.get();
  // Gives the existing batten plan a variable of its own, so that before has something to report
  // next to the incoming "hh".
  zone_reglages::SetVariableLeechHemming(*v.v.f_PlanDeLattes->arbre_zones(), "lh");
  TStringList before, added;
  // The patch load moved the position, so the stream is rewound before it is read again for the
  // battens.
  flux.SetPosition(0);
  EXPECT_TRUE(v.v.Charger_SLplans(flux, 1, false, false, false, false, false, &before, &added));
  EXPECT_EQ(v.v.f_PlanDeLattes.get(), lattes);
  EXPECT_EQ(lignes(before), std::vector<std::string>{"lh"});
  EXPECT_EQ(lignes(added), std::vector<std::string>{"##NewVar##hh"});
  EXPECT_EQ(zone_reglages::VariableHeadHemming(*lattes->arbre_zones()), "##NewVar##hh|1");
  // The existing batten plan had no seams added, so the two counted here are those drawn in the
  // other sail, now in the same plan object.
  EXPECT_EQ(lattes->arbre_zones()->NbCoutures(), 2);
  // Neither load may have opened a dialog, and each container opened along the way must be closed
  // again.
  EXPECT_TRUE(dialogues.entries().empty());
  EXPECT_EQ(testsupport::ConteneurMemoire::Ouverts(), 0);
}

}  // namespace voile_fusion_disposition_test
