#pragma once
// The structural model export of anchorages and cables lives above the scene; it
// registers its exporters here at start-up. Without them both elements export nothing.

#include <functional>

#include "scene/element3d.h"

class t_Ancrage;
class t_Cable;

// The arguments of CompleterListeElementCSTFile, passed on as they came.
struct t_ArgsExportCST {
  const t_mat44& p_repere;
  const t_mat44& p_repereRoot;
  t_SuiviModelFile* p_SuiviModel;
  t_CST_listeObject* p_CurrentListeObj;
  bool p_forTrimmingPreProcess;
  const ElementRefs* p_listeElemsToExclude;
  bool p_forceExport;
  bool p_recurse;
  TStringList* p_listeElemsAlreadyExported;
  t_element3D* p_root;
  t_element3D* p_singleElemToExport;
  t_CST_listeObject* p_ListeObjResultDockTune;
  bool p_ForQel;
};

using CSTExportAncrage = std::function<bool(t_Ancrage&, const t_ArgsExportCST&)>;
using CSTExportCable = std::function<bool(t_Cable&, const t_ArgsExportCST&)>;
// Empty functions remove the exporters.
void SetCSTExportAncrageCable(CSTExportAncrage p_ancrage, CSTExportCable p_cable);

// The element base's admission (drawable, selected for the pass, dependants first, the
// identifier recorded), which the exporters run before adding their objects.
bool AdmettreExportCSTElement(t_element3D& p_element, const t_ArgsExportCST& p_args);
