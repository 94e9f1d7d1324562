// The advanced hull in the structural model: the same anchorage points as the
// parametric hull.

#include "platform/string_list.h"
#include "rig/coque_adv.h"
#include "rig/coque_cst.h"
#include "rig/outils_cst_rig.h"

bool t_CoqueAdv::ExporterCST(const t_ArgsExportCST& p_args) {
  if (!DemarrerExportCSTRig(*this, p_args)) return false;
  AjouterAncragesInduitsCoqueCST(*this, p_args.p_repere, *p_args.p_SuiviModel, *p_args.p_CurrentListeObj);
  return true;
}
