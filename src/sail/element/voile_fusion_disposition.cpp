// Merging an incoming layout into a sail's existing one, through the zone tree.

#include <algorithm>
#include <cstdint>
#include <string>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/voile_appels_arbre.h"
#include "sail/panels/zone_flux.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/zone_variables.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/parametric_service.h"
#include "sail/zones/zone_reglages.h"

namespace {

// Incoming variables are renamed with this prefix so that they never take the values of
// the sail's own variables of the same name.
constexpr const char* kPrefixeNouvelleVariable = "##NewVar##";
// The stamp and real width of the prepared stream.
constexpr const char* kStampFusionDisposition = "11122025";

// The reference under which the sail lists a plan's variables.
std::string referenceDispositionFusion(int32_t p_typePlan) {
  // Plan types without a case of their own share the general reference.
  switch (p_typePlan) {
    case 0: return "SeamsLayout_ZoneA";
    case 1: return "BattensLayout_ZoneA";
    case 2: return "PatchesLayout_ZoneA";
    case 3: return "YarnsLayout_ZoneA";
    case 7: return "DetailsLayout_ZoneA";
    default: return "Layout_ZoneA";
  }
}

// The variables a zone tree publishes as a plan root, appended to pv_noms.
void listerVariablesFusion(t_arbre_zones& p_arbre, int32_t p_typePlan, TStringList& pv_noms) {
  // The collecting table wants a full set of parallel columns. Only the names are wanted here, so
  // the other columns are local lists that are dropped on return.
  t_liste_reels valeurs;
  TStringList textes;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  t_liste_Boolean largeUnites, depuisFormule, visibles;
  t_VariableTableCollect table;
  table.lier(pv_noms, valeurs, textes, types, unites, largeUnites, depuisFormule, visibles);
  zone_variables::FillVariableList(p_arbre, table, true, referenceDispositionFusion(p_typePlan));
}

// Counts the zone's own list, then descends into both branches when a seam divides it, and into
// its layers. A root with 2 panels, one branch with 1 and a layer with 3 gives 6.
int32_t compterPanneauxAdditionnelsFusion(t_arbre_zones& p_zone) {
  int32_t n = p_zone.AdditionalPanelList() ? p_zone.AdditionalPanelList()->Count() : 0;
  if (p_zone.couture_fille())
    for (t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
      if (branche) n += compterPanneauxAdditionnelsFusion(*branche);
  if (t_Liste_arbre_zones* layers = p_zone.Layers())
    for (int32_t i = 0; i < layers->Count(); ++i)
      if (t_arbre_zones* layer = layers->get_element(i)) n += compterPanneauxAdditionnelsFusion(*layer);
  return n;
}

// The zone record needs every zone's mesher seam; a tree built without one cannot be written.
bool arbreEnregistrableFusion(const t_arbre_zones& p_zone) {
  // A single zone without its seam, at whatever depth, makes the whole tree unwritable: each level
  // passes the refusal up.
  if (!p_zone.couture_mailleur()) return false;
  if (p_zone.couture_fille())
    for (const t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
      if (branche && !arbreEnregistrableFusion(*branche)) return false;
  if (const t_Liste_arbre_zones* layers = p_zone.Layers())
    for (int32_t i = 0; i < layers->Count(); ++i)
      if (const t_arbre_zones* layer = layers->get_element(i); layer && !arbreEnregistrableFusion(*layer))
        return false;
  return true;
}

// Empty layers from p_premier on go; the sub-layers they held move up and are looked at too.
void supprimerLayersVidesFusion(t_arbre_zones& p_racine, int32_t p_premier) {
  t_Liste_arbre_zones* layers = p_racine.Layers();
  int32_t i = p_premier;
  // The index stays put after a deletion, because the next layer slides into the freed place. With
  // layers 0 to 4 and layer 3 deleted, the former layer 4 is now at 3 and is tested next. The
  // count is read again on each turn for the same reason.
  while (layers && i >= 0 && i < layers->Count()) {
    t_arbre_zones* layer = layers->get_element(i);
    if (layer && layer->IsEmpty()) p_racine.DeleteLayer(i, true);
    else ++i;
  }
}

}  // namespace

// The incoming tree is not grafted directly: it is written to a memory stream and read back into
// the existing tree. The returned indices tell where the incoming layers and additional panels
// begin, and AppelRemplacerGroupesTissuFusion uses them to limit its replacements.
t_fusionDisposition AppelFusionnerDisposition(t_plan_de_coupe* p_existant, t_plan_de_coupe& p_entrant,
                                              TStringList* p_listeVariablesBefore,
                                              TStringList* p_listeVariablesAjoutees) {
  t_fusionDisposition fusion;
  t_arbre_zones* racine = p_existant ? p_existant->arbre_zones() : nullptr;
  t_arbre_zones* arbreEntrant = p_entrant.arbre_zones();
  // With either tree missing, the result keeps its initial values and the two variable lists are
  // left untouched.
  if (!racine || !arbreEntrant) return fusion;
  const int32_t typePlan = p_existant->Type_Plan();
  // Variables are renamed and reported only when the caller supplies both lists. With just one of
  // them, the incoming names are merged as they are.
  const bool enregistrer = p_listeVariablesBefore && p_listeVariablesAjoutees;

  if (enregistrer) {
    // Must run before the merge, while the tree still holds only the sail's own variables. The
    // names are appended: unlike the other list, this one is not cleared first.
    listerVariablesFusion(*racine, typePlan, *p_listeVariablesBefore);
    TStringList entrantes;
    listerVariablesFusion(*arbreEntrant, typePlan, entrantes);
    const t_ParametricService& service = ParametricService();
    for (int32_t i = 0; i < entrantes.Count(); ++i) {
      const std::string nom = entrantes[i];
      // Formula parameters keep their names. Names were collected before the loop, so renaming in
      // the tree does not disturb the iteration.
      if (nom.empty() || service.IsFormulaParam(nom)) continue;
      // This changes the incoming plan itself, and has to happen before it is written to the
      // stream. A variable "X" enters the sail as "##NewVar##X".
      zone_variables::RenameVariable(*arbreEntrant, nom, kPrefixeNouvelleVariable + nom);
    }
  }

  TMemoryStream prepare;
  // Writing and reading must use the same stamp and the same real width, since both describe the
  // layout of the record.
  const t_chaine8 version(kStampFusionDisposition);
  // Without a complete tree nothing comes in.
  const bool lire = arbreEnregistrableFusion(*arbreEntrant);
  if (lire) {
    zone_flux::EcrireZoneToStream(*arbreEntrant, prepare, version, rtSingle, false, nullptr, nullptr);
    // Writing leaves the position at the end of the stream, so it is rewound for the read below.
    prepare.SetPosition(0);
  }

  // The value -1 replaces the plan type when the tree could not be written, which keeps the other
  // cases from reading an empty stream.
  switch (lire ? typePlan : -1) {
    case -1:  // nothing incoming: no layer or panel is
      // The indices are set to the current counts, so a later loop starting from them covers
      // nothing. With 4 layers the first index is 4 and no layer qualifies.
      fusion.premierLayer = racine->Layers() ? racine->Layers()->Count() : 0;
      fusion.premierPanneauAdditionnel = racine->AdditionalPanelList() ? racine->AdditionalPanelList()->Count() : 0;
      break;
    case 2:
    case 3: {
      // Taken before the new layer exists, so incoming panels are not in the count. It covers the
      // whole tree, not just the root's list.
      fusion.premierPanneauAdditionnel = compterPanneauxAdditionnelsFusion(*racine);
      t_arbre_zones* layer = racine->CreateNewLayer(true).layer;  // appended last
      // With 3 layers before the call, the new one is the fourth and has index 3.
      fusion.premierLayer = racine->Layers()->Count() - 1;
      // The incoming root is read into the new layer, so the sail's existing layers keep their
      // places and indices.
      zone_flux::LireZoneFromStream(*layer, prepare, version, rtSingle, racine, true, false, true, true);
      if (typePlan == 2) {
        t_Liste_arbre_zones* layers = racine->Layers();
        for (int32_t i = fusion.premierLayer; i < layers->Count(); ++i) {
          // One layer using UV parameters is enough. The copy goes to the incoming layer whichever
          // layer matched, so the loop stops after the first hit.
          if (layers->get_element(i) && zone_reglages::isCurveUsingUVParamsFound(*layers->get_element(i))) {
            zone_reglages::CopyUVParamsFrom(*racine, *layers->get_element(fusion.premierLayer));
            break;
          }
        }
        zone_panneaux::MergeAndCleanAdditionalPanelList(*racine);
      }
      // Comes last because deletions shift the layers: before this line premierLayer still
      // designates the layer just read, which the UV copy depends on.
      supprimerLayersVidesFusion(*racine, fusion.premierLayer);
      break;
    }
    default:
      // Other plan types read the incoming tree onto the root itself. No layer is added, and the
      // indices of the result keep their initial values.
      zone_flux::LireZoneFromStream(*racine, prepare, version, rtSingle, nullptr, true, false, true, true);
      break;
  }

  if (enregistrer) {
    p_listeVariablesAjoutees->Clear();
    TStringList apres;
    listerVariablesFusion(*racine, typePlan, apres);
    // The prefix alone tells incoming variables from the sail's own. Names are reported with the
    // prefix still on, each one once.
    const std::string prefixe = kPrefixeNouvelleVariable;
    for (int32_t i = 0; i < apres.Count(); ++i)
      if (apres[i].compare(0, prefixe.size(), prefixe) == 0 && p_listeVariablesAjoutees->IndexOf(apres[i]) < 0)
        p_listeVariablesAjoutees->Add(apres[i]);
  }
  return fusion;
}

void AppelRemplacerGroupesTissuFusion(t_arbre_zones* p_arbre, const t_fusionDisposition& p_fusion,
                                      const TStringList& p_anciens, const TStringList& p_nouveaux) {
  if (!p_arbre) return;
  // Names pair up by position and the surplus of the longer list is ignored: 3 old names and 2 new
  // ones make 2 pairs. Pairs are applied in turn, so on an additional panel A to B followed by B
  // to C ends as C.
  for (int32_t k = 0; k < p_anciens.Count() && k < p_nouveaux.Count(); ++k) {
    // Case and outer spaces do not count when matching, so " abc " finds "ABC". The new name is
    // written exactly as given.
    const std::string ancien = AnsiUpperCase(Trim(p_anciens[k]));
    // A negative first layer means no layer was singled out, so the replacement covers the whole
    // tree. Otherwise only the layers from that index on are handled.
    if (p_fusion.premierLayer < 0) {
      zone_panneaux::RemplacerMaterialGroups(*p_arbre, ancien, p_nouveaux[k], false, true, true);
    } else if (t_Liste_arbre_zones* layers = p_arbre->Layers()) {
      for (int32_t i = p_fusion.premierLayer; i < layers->Count(); ++i)
        if (t_arbre_zones* layer = layers->get_element(i))
          zone_panneaux::RemplacerMaterialGroups(*layer, ancien, p_nouveaux[k], false, true, true);
    }
    // Additional panels are handled from the first incoming one. A negative start is raised to 0,
    // which takes in the whole list.
    if (t_additionalPanelList* panneaux = p_arbre->AdditionalPanelList())
      for (int32_t i = std::max(0, p_fusion.premierPanneauAdditionnel); i < panneaux->Count(); ++i) {
        t_additionalPanel* panneau = panneaux->get_element(i);
        if (panneau && AnsiUpperCase(Trim(panneau->f_materialID)) == ancien) panneau->f_materialID = p_nouveaux[k];
      }
  }
}
