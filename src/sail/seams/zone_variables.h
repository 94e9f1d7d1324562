#pragma once
// The zone tree's side of the sail's variable table: what each zone publishes (its own
// expressions, those of its cutting-script blocks, and everything it holds), how the
// evaluated values come back, and the renaming of a variable in every text.

#include <string>

class t_arbre_zones;
struct t_VariableTableCollect;
struct t_VariableTableResolve;

namespace zone_variables {

// What the zone and the tree below it publish, named from p_reference.
void FillVariableList(t_arbre_zones& p_zone, const t_VariableTableCollect& p_table, bool p_isZoneRoot,
                      const std::string& p_reference);
// The evaluated values back into the zone and the tree below (a root also its additional
// panels); the result is the intermediate variables' update.
bool UpdateVariables(t_arbre_zones& p_zone, const t_VariableTableResolve& p_table, bool p_isZoneRoot,
                     bool& pv_needRecalc, bool p_updateOnlyFormulaIntermediateVarList);
void RenameVariable(t_arbre_zones& p_zone, const std::string& p_oldName, const std::string& p_newName);

}  // namespace zone_variables
