#pragma once
// Named intermediate results of a zone: each publishes its name and its formula in the
// sail's variable table and takes back the value they resolve to.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;
struct t_VariableTableCollect;
struct t_VariableTableResolve;

// Record gates: the item is in a record when the stamp is later than the date.
inline constexpr const char* kDateInterVarComment = "20032025";
inline constexpr const char* kDateInterVarValueText = "27082025";
inline constexpr const char* kDateInterVarVisible = "03122025";

class t_FormulaIntermediateVar {
public:
  std::string f_InterVarName;
  float f_InterVarValue = 0;
  std::string f_InterVarValueText;
  t_TypeMesure f_InterVarType = TM_UNDEFINED;
  bool f_InterVarUseLargeUnit = true;
  std::string f_InterVarFormula;
  std::string f_InterVarComment;
  bool f_InterVarVisible = true;

  // Every field back to its value after creation.
  void RAZ() { *this = t_FormulaIntermediateVar(); }

  // Fields absent at the stamp take their creation values. EReadError for a record cut short.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  // The name (visible as the variable says), then the formula (always visible).
  void FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const;
  // True when the name or the formula gave a value; each value is written back into the
  // table's entry of the variable's name.
  bool UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc);
  void RenameVariable(const std::string& p_oldName, const std::string& p_newName);
};

class t_FormulaIntermediateVarList : public t_ownedList<t_FormulaIntermediateVar> {
public:
  // nil outside the list.
  t_FormulaIntermediateVar* get_element(int32_t p_indice) const {
    return p_indice >= 0 && p_indice < Count() ? get(p_indice) : nullptr;
  }
  int32_t ajouter(std::unique_ptr<t_FormulaIntermediateVar> p_var) { return add(std::move(p_var)); }
  // An index outside the list does nothing.
  void supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < Count()) remove(p_indice);
  }
  // Frees the variables, last first.
  void vider() { clear(); }

  // The count, then the variables; the list is emptied first. EReadError for a count the
  // stream cannot hold, before anything is built.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  // Every variable is evaluated; true when any gave a value.
  bool UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc);
  void RenameVariable(const std::string& p_oldName, const std::string& p_newName);
};
