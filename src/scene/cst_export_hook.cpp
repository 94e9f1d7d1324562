/*
 * Keeps one replaceable exporter for anchorages and one for cables in function-local statics,
 * which registration and the two ExporterCST methods share. SetCSTExportAncrageCable replaces both
 * at once; each ExporterCST then calls its own and answers false while it is empty.
 * AdmettreExportCSTElement gives the exporters a way back to the element base's export step.
 */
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
  // The qualified name bypasses virtual dispatch: a virtual call could land in a kind's override
  // that runs the exporter again, without end.
  return p_element.t_element3D::CompleterListeElementCSTFile(
      p_args.p_repere, p_args.p_repereRoot, p_args.p_SuiviModel, p_args.p_CurrentListeObj,
      p_args.p_forTrimmingPreProcess, p_args.p_listeElemsToExclude, p_args.p_forceExport,
      p_args.p_recurse, p_args.p_listeElemsAlreadyExported, p_args.p_root,
      p_args.p_singleElemToExport, p_args.p_ListeObjResultDockTune, p_args.p_ForQel);
}

bool t_Ancrage::ExporterCST(const t_ArgsExportCST& p_args) {
  const CSTExportAncrage& exporter = exportateurAncrageCST();
  return exporter && exporter(*this, p_args);
}

bool t_Cable::ExporterCST(const t_ArgsExportCST& p_args) {
  const CSTExportCable& exporter = exportateurCableCST();
  return exporter && exporter(*this, p_args);
}
