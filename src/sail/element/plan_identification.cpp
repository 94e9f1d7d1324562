// Sail-wide numbering of the zones and panels of one plan.

#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/zone_identification.h"

void t_plan_de_coupe::Raffraichir_identification_globale(int32_t& pv_indicePanneau, int32_t& pv_indiceZone) {
  if (!f_arbre_zones) return;
  zone_identification::Raffraichir_identification_globale_Coutures(*f_arbre_zones, pv_indicePanneau, pv_indiceZone);
  // The luff sleeve's panel is numbered with the cutting plan's, before its internal patches.
  if (f_type == 0 && f_parent && f_parent->fourreau())
    f_parent->fourreau()->Raffraichir_identification_globale(pv_indicePanneau, pv_indiceZone);
  zone_identification::Raffraichir_identification_globale_PatchesInternes(*f_arbre_zones, pv_indicePanneau,
                                                                          pv_indiceZone);
}
