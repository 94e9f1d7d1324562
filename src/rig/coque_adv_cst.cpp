// The advanced hull in the structural model: the same anchorage points as the
// parametric hull.

#include "platform/string_list.h"
#include "rig/coque_adv.h"
#include "rig/coque_cst.h"

bool t_CoqueAdv::CompleterListeElementCSTFile(
    const t_mat44& p_repere, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
    t_CST_listeObject* p_CurrentListeObj, bool p_forTrimmingPreProcess,
    const ElementRefs* p_listeElemsToExclude, bool p_forceExport, bool p_recurse,
    TStringList* p_listeElemsAlreadyExported, t_element3D* p_root,
    t_element3D* p_singleElemToExport, t_CST_listeObject* p_ListeObjResultDockTune, bool p_ForQel) {
  if (p_listeElemsAlreadyExported != nullptr && p_listeElemsAlreadyExported->IndexOf(GetIdentificateur()) >= 0)
    return false;
  if (!t_ElementRig::CompleterListeElementCSTFile(p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj,
                                                  p_forTrimmingPreProcess, p_listeElemsToExclude, p_forceExport,
                                                  p_recurse, p_listeElemsAlreadyExported, p_root,
                                                  p_singleElemToExport, p_ListeObjResultDockTune, p_ForQel))
    return false;
  if (p_SuiviModel == nullptr || p_CurrentListeObj == nullptr) return false;
  AjouterAncragesInduitsCoqueCST(*this, p_repere, *p_SuiviModel, *p_CurrentListeObj);
  return true;
}
