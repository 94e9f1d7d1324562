#pragma once
// The user's own sail variables, grouped in categories, read from the default-variables
// CSV file; the template editor offers them in its sail-variable menu. Never written.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"

class t_defaultVariable {
public:
  std::string VariableName;  // at most 255 characters
  int32_t CategoryIndex = -1;  // -1: none
  t_TypeMesure TypeMesure = TM_UNDEFINED;
  std::string Hint;
  TStringList PossibleTextInputValues;
  t_liste_reels PossibleAssociatedNumericalValues;  // one per text value
};

class t_listeDefaultVariables {
public:
  TStringList f_listeCategories;

  int32_t ajouter(std::unique_ptr<t_defaultVariable> p_defaultVariable);
  // None for an index outside the list.
  t_defaultVariable* get_element(int32_t p_indice) const;
  int32_t Count() const { return int32_t(f_variables.size()); }
  void vider();

  // Empties the list, then reads the file when it exists; a missing file leaves it empty.
  void LoadFromCSVFile(const std::string& p_filename);
  // The first variable named p_VarName ignoring case; none when absent.
  t_defaultVariable* FindDefaultVariableByName(const std::string& p_VarName) const;

private:
  std::vector<std::unique_ptr<t_defaultVariable>> f_variables;
};
