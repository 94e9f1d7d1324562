#include "scene/cst_export_hook.h"

#include <utility>

#include "scene/ancrage.h"
#include "scene/cable.h"

namespace {

CSTExportAncrage& exportateurAncrageCST() {
  static CSTExportAncrage exportateur;
  return exportateur;
}

CSTExportCable& exportateurCableCST() {
  static CSTExportCable exportateur;
  return exportateur;
}

}  // namespace

void SetCSTExportAncrageCable(CSTExportAncrage p_ancrage, CSTExportCable p_cable) {
  exportateurAncrageCST() = std::move(p_ancrage);
  exportateurCableCST() = std::move(p_cable);
}

bool AdmettreExportCSTElement(t_element3D& p_element, const t_ArgsExportCST& p_args) {
  return p_element.t_element3D::CompleterListeElementCSTFile(
      p_args.p_repere, p_args.p_repereRoot, p_args.p_SuiviModel, p_args.p_CurrentListeObj,
      p_args.p_forTrimmingPreProcess, p_args.p_listeElemsToExclude, p_args.p_forceExport,
      p_args.p_recurse, p_args.p_listeElemsAlreadyExported, p_args.p_root,
      p_args.p_singleElemToExport, p_args.p_ListeObjResultDockTune, p_args.p_ForQel);
}

bool t_Ancrage::CompleterListeElementCSTFile(
    const t_mat44& p_repere, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
    t_CST_listeObject* p_CurrentListeObj, bool p_forTrimmingPreProcess,
    const ElementRefs* p_listeElemsToExclude, bool p_forceExport, bool p_recurse,
    TStringList* p_listeElemsAlreadyExported, t_element3D* p_root,
    t_element3D* p_singleElemToExport, t_CST_listeObject* p_ListeObjResultDockTune,
    bool p_ForQel) {
  const CSTExportAncrage& exporter = exportateurAncrageCST();
  if (!exporter) return false;
  return exporter(*this, t_ArgsExportCST{p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj,
                                         p_forTrimmingPreProcess, p_listeElemsToExclude,
                                         p_forceExport, p_recurse, p_listeElemsAlreadyExported,
                                         p_root, p_singleElemToExport, p_ListeObjResultDockTune,
                                         p_ForQel});
}

bool t_Cable::CompleterListeElementCSTFile(
    const t_mat44& p_repere, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
    t_CST_listeObject* p_CurrentListeObj, bool p_forTrimmingPreProcess,
    const ElementRefs* p_listeElemsToExclude, bool p_forceExport, bool p_recurse,
    TStringList* p_listeElemsAlreadyExported, t_element3D* p_root,
    t_element3D* p_singleElemToExport, t_CST_listeObject* p_ListeObjResultDockTune,
    bool p_ForQel) {
  const CSTExportCable& exporter = exportateurCableCST();
  if (!exporter) return false;
  return exporter(*this, t_ArgsExportCST{p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj,
                                         p_forTrimmingPreProcess, p_listeElemsToExclude,
                                         p_forceExport, p_recurse, p_listeElemsAlreadyExported,
                                         p_root, p_singleElemToExport, p_ListeObjResultDockTune,
                                         p_ForQel});
}
