// The sail's parametric service, filled with the variable-list procedures.

#include "rules/parametric_install.h"

#include "rules/variable_lists.h"
#include "sail/zones/parametric_service.h"

namespace {

// Adapts the service's call, which carries its lists bundled in one table, to
// AddParamToVariableList, which takes each list as a separate argument.
void serviceAjouter(const std::string& p_texte, const std::string& p_valueText, t_TypeMesure p_typeMesure,
                    float p_valeur, t_Unite p_unite, bool p_useLargeUnit, bool p_visible,
                    const t_VariableTableCollect& p_table, const std::string& p_reference) {
  // Arguments are matched by position, so p_reference has to stay between the table's visibility
  // list and its used-by lists rather than come last as in this function's own parameters.
  AddParamToVariableList(p_texte, p_valueText, p_typeMesure, p_valeur, p_unite, p_useLargeUnit, p_visible,
                         p_table.p_variableList, p_table.p_defaultValues, p_table.p_defaultValuesText,
                         p_table.p_typeMesureList, p_table.p_uniteMesureList, p_table.p_UseLargeUnitList,
                         p_table.p_VarFromFormula, p_table.p_VarVisible, p_reference, p_table.p_usedBy,
                         p_table.p_usedByValuesList, p_table.p_usedByInFormulaList);
}

// Unpacks the table in the same way for resolving. The text, value, value text and recalculation
// flag go through by reference, so what the callee writes lands directly in the caller's
// variables, and its bool is returned unchanged.
bool serviceResoudre(std::string& pv_texte, const t_VariableTableResolve& p_table, float& pv_valeur,
                     std::string& pv_valueText, bool& pv_needRecalc) {
  return UpdateParamFromVariableList(pv_texte, p_table.p_variableList, p_table.p_variableValues,
                                     p_table.p_variableValuesText, p_table.p_variableNeedRecalc,
                                     p_table.p_listeTypeMesure, pv_valeur, pv_valueText, pv_needRecalc,
                                     p_table.p_listeVarsUnChecked);
}

}  // namespace

void InstallerServiceParametrique() {
  // The braces value-initialise the table, so an entry not assigned below would not hold an
  // indeterminate value.
  t_ParametricService service{};
  service.AddParamToVariableList = serviceAjouter;
  service.UpdateParamFromVariableList = serviceResoudre;
  // From here the procedures fit their entries directly and need no adapter.
  service.RenameVariableInParam = RenameVariableInParam;
  service.IsFormulaParam = IsFormulaParam;
  service.SplitParamVariableAndFlag = SplitParamVariableAndFlag;
  InstallParametricService(service);
}
