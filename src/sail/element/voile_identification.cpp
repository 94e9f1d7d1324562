// Sail-wide numbering of zones and panels across the plans of a sail.

#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/zones/ke_zones.h"

// Both counters start at 1 and pass through the cutting, patches and fibres plans in that order,
// which therefore fixes the numbers. Additional panels come last and use only the panel counter.
void t_VoileSk::Raffraichir_identification_globale() {
  int32_t indicePanneau = 1, indiceZone = 1;
  for (t_plan_de_coupe* plan : {f_PlanDeCoupe.get(), f_PlanDePatches.get(), f_PlanFibres.get()})
    if (plan) plan->Raffraichir_identification_globale(indicePanneau, indiceZone);
  if (f_PlanDePatches && f_PlanDePatches->arbre_zones())
    if (t_additionalPanelList* liste = f_PlanDePatches->arbre_zones()->AdditionalPanelList())
      liste->Raffraichir_identification_globale(indicePanneau);
}
