// The string-sail rebuild of a zone tree, the gathering of its scripts and the layer
// names of the scripts' output.

#include <string>
#include <vector>

#include "sail/fibres/zone_fibres.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"

// Lays the seams and tapes of one zone again from its scripts, then does the same for its branches
// and layers when asked. The observer is told first, once for each zone visited, including those
// without scripts.
void zone_fibres::Reconstruire_StringSail(t_arbre_zones& p_zone, bool p_recurse) {
  if (t_arbre_zones::s_observateurReconstruireStringSail) t_arbre_zones::s_observateurReconstruireStringSail(&p_zone);
  t_liste_ScriptStringSail* scripts = p_zone.f_donneesFibres.f_ListeScriptStringSail.get();
  // Without scripts the tapes are emptied but the seams stay. There is no return here, so the
  // branches and layers below are still rebuilt.
  if (!scripts || scripts->Count() == 0) {
    if (p_zone.f_donneesFibres.f_liste_tape) p_zone.f_donneesFibres.f_liste_tape->vider();
  } else {
    const bool custom = scripts->CustomMode();
    // Taken from the end, so no remaining seam changes its index.
    if (!custom) {
      while (p_zone.NbCoutures() > 0) p_zone.retirer_couture(p_zone.NbCoutures() - 1, /*p_DestroyCouture=*/true);
    } else {
      // The hand-drawn seams stay; the passes the other scripts laid last time go, or each
      // rebuild would add them again.
      for (int32_t i = p_zone.NbCoutures() - 1; i >= 0; --i)
        if (p_zone.get_couture(i) && p_zone.get_couture(i)->f_CreeFromScript)
          p_zone.retirer_couture(i, /*p_DestroyCouture=*/true);
      // Script 0 exists, as the count was tested above. The seams left at this point are tied to
      // it before the laying, so that seams added afterwards by other scripts keep their own
      // source.
      t_ScriptStringSail* premier = scripts->get_ScriptStringSail(0);
      for (int32_t i = 0; i < p_zone.NbCoutures(); ++i)
        p_zone.get_couture(i)->f_ScriptSource = t_refScriptSource(premier);
    }
    zone_fibres::PoserCoutures_StringSail(p_zone, /*p_modeRepresentation=*/true, nullptr, false, 0, 0, false, false,
                                          false, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          /*p_UseAlsoConstructionLineScripts=*/false, false, false,
                                          /*p_plotPatchesThreadScript=*/0);
    zone_fibres::PoserTapes_StringSail(p_zone, /*p_modeRepresentation=*/true, nullptr, false, 0, false, false, false, 0,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       /*p_plotOnlyPtsReferences=*/false,
                                       /*p_pourMiseAPlat2D=*/false);
    // Runs after the laying and over all the seams, old and new; the flag limits the change to
    // sources in custom mode.
    if (custom)
      for (int32_t i = 0; i < p_zone.NbCoutures(); ++i)
        couture_ops::ReassignPropertiesFromStringSailScriptSource(*p_zone.get_couture(i),
                                                                  /*p_seulementSiCustomMode=*/true);
  }

  // A zone is split only when its seam and both branches are there; layers are followed in either
  // case.
  if (!p_recurse) return;
  if (p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b) {
    zone_fibres::Reconstruire_StringSail(*p_zone.f_branche_a, true);
    zone_fibres::Reconstruire_StringSail(*p_zone.f_branche_b, true);
  }
  for (int32_t i = 0; p_zone.f_layers && i < p_zone.f_layers->Count(); ++i)
    zone_fibres::Reconstruire_StringSail(*p_zone.f_layers->get_element(i), true);
}

// Depth first: the zone's own scripts, branch A, branch B, then the layers. The report numbers its
// rows in this order. Both lists are added to, not emptied; when the second is given it grows in
// step, so entry i is the zone that holds script i.
void zone_fibres::FillList_ScriptStringSailRecurse(t_arbre_zones& p_zone, std::vector<t_ScriptStringSail*>& p_liste,
                                                   std::vector<t_arbre_zones*>* p_listeArbre) {
  for (int32_t i = 0;
       p_zone.f_donneesFibres.f_ListeScriptStringSail && i < p_zone.f_donneesFibres.f_ListeScriptStringSail->Count();
       ++i) {
    p_liste.push_back(p_zone.f_donneesFibres.f_ListeScriptStringSail->get_ScriptStringSail(i));
    if (p_listeArbre) p_listeArbre->push_back(&p_zone);
  }
  if (p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b) {
    zone_fibres::FillList_ScriptStringSailRecurse(*p_zone.f_branche_a, p_liste, p_listeArbre);
    zone_fibres::FillList_ScriptStringSailRecurse(*p_zone.f_branche_b, p_liste, p_listeArbre);
  }
  for (int32_t i = 0; p_zone.f_layers && i < p_zone.f_layers->Count(); ++i)
    zone_fibres::FillList_ScriptStringSailRecurse(*p_zone.f_layers->get_element(i), p_liste, p_listeArbre);
}

// Zone "Z1" with index 2 gives "Yarn_Z1_layout2", or "YarnTape_Z1_layout2" for a tape script.
std::string zone_fibres::GetIdentScriptForLayers(const t_arbre_zones& p_zone, int32_t p_idScriptDansZone,
                                                 bool p_isTapeScript) {
  return std::string(p_isTapeScript ? "YarnTape_" : "Yarn_") + p_zone.f_identificateurZone + "_layout" +
         std::to_string(p_idScriptDansZone);
}
