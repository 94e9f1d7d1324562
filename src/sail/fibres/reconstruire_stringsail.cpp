// The string-sail rebuild of a zone tree, the gathering of its scripts and the layer
// names of the scripts' output.

#include <string>
#include <vector>

#include "sail/fibres/ke_fibres_listes.h"
#include "sail/fibres/rw_StringSail.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_zones.h"

void t_arbre_zones::Reconstruire_StringSail(bool p_recurse) {
  if (s_observateurReconstruireStringSail) s_observateurReconstruireStringSail(this);
  t_liste_ScriptStringSail* scripts = f_ListeScriptStringSail.get();
  if (!scripts || scripts->Count() == 0) {
    if (f_liste_tape) f_liste_tape->vider();
  } else {
    const bool custom = scripts->CustomMode();
    if (!custom) {
      while (NbCoutures() > 0) retirer_couture(NbCoutures() - 1, /*p_DestroyCouture=*/true);
    } else {
      // The hand-drawn seams stay; the passes the other scripts laid last time go, or each
      // rebuild would add them again.
      for (int32_t i = NbCoutures() - 1; i >= 0; --i)
        if (get_couture(i) && get_couture(i)->f_CreeFromScript) retirer_couture(i, /*p_DestroyCouture=*/true);
      t_ScriptStringSail* premier = scripts->get_ScriptStringSail(0);
      for (int32_t i = 0; i < NbCoutures(); ++i) get_couture(i)->f_ScriptSource = t_refScriptSource(premier);
    }
    PoserCoutures_StringSail(/*p_modeRepresentation=*/true, nullptr, false, 0, 0, false, false, false, 0, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, /*p_UseAlsoConstructionLineScripts=*/false,
                             false, false, /*p_plotPatchesThreadScript=*/0);
    PoserTapes_StringSail(/*p_modeRepresentation=*/true, nullptr, false, 0, false, false, false, 0, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, /*p_plotOnlyPtsReferences=*/false,
                          /*p_pourMiseAPlat2D=*/false);
    if (custom)
      for (int32_t i = 0; i < NbCoutures(); ++i)
        get_couture(i)->ReassignPropertiesFromStringSailScriptSource(/*p_seulementSiCustomMode=*/true);
  }

  if (!p_recurse) return;
  if (f_couture_fille && f_branche_a && f_branche_b) {
    f_branche_a->Reconstruire_StringSail(true);
    f_branche_b->Reconstruire_StringSail(true);
  }
  for (int32_t i = 0; f_layers && i < f_layers->Count(); ++i) f_layers->get_element(i)->Reconstruire_StringSail(true);
}

void t_arbre_zones::FillList_ScriptStringSailRecurse(std::vector<t_ScriptStringSail*>& p_liste,
                                                     std::vector<t_arbre_zones*>* p_listeArbre) {
  for (int32_t i = 0; f_ListeScriptStringSail && i < f_ListeScriptStringSail->Count(); ++i) {
    p_liste.push_back(f_ListeScriptStringSail->get_ScriptStringSail(i));
    if (p_listeArbre) p_listeArbre->push_back(this);
  }
  if (f_couture_fille && f_branche_a && f_branche_b) {
    f_branche_a->FillList_ScriptStringSailRecurse(p_liste, p_listeArbre);
    f_branche_b->FillList_ScriptStringSailRecurse(p_liste, p_listeArbre);
  }
  for (int32_t i = 0; f_layers && i < f_layers->Count(); ++i)
    f_layers->get_element(i)->FillList_ScriptStringSailRecurse(p_liste, p_listeArbre);
}

std::string t_arbre_zones::GetIdentScriptForLayers(int32_t p_idScriptDansZone, bool p_isTapeScript) const {
  return std::string(p_isTapeScript ? "YarnTape_" : "Yarn_") + f_identificateurZone + "_layout" +
         std::to_string(p_idScriptDansZone);
}
