// Sail-wide numbering of the zones and panels of one plan.

#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/zones/ke_zones.h"

void t_plan_de_coupe::Raffraichir_identification_globale(int32_t& pv_indicePanneau, int32_t& pv_indiceZone) {
  if (!f_arbre_zones) return;
  f_arbre_zones->Raffraichir_identification_globale_Coutures(pv_indicePanneau, pv_indiceZone);
  // The luff sleeve's panels join the cutting plan's numbering here once the sleeve exists.
  f_arbre_zones->Raffraichir_identification_globale_PatchesInternes(pv_indicePanneau, pv_indiceZone);
}
