#pragma once
// Conditions over named text values, run by the formula grammar. Each "[name]" outside a
// text literal stands for the value a table gives for that name; the value reaches the
// running program as a text value and never becomes program text, so a quote or a
// bracket inside it is only a character.

#include <string>
#include <string_view>

// The values a condition reads, looked up by the name between the brackets.
class t_FormulaValueTable {
public:
  virtual ~t_FormulaValueTable() = default;
  // True with the value when the name is known.
  virtual bool Valeur(std::string_view p_nom, std::string& pv_valeur) const = 0;
};

// True when the condition holds. False when it does not hold and when it cannot be
// evaluated: a text the grammar refuses, an unknown name, a type error, a text longer or
// nested deeper than the grammar's limits, a run error; pv_echec (when given) tells these
// apart from a condition that is simply false.
bool EvaluateBoundCondition(std::string_view p_condition, const t_FormulaValueTable& p_valeurs,
                            bool* pv_echec = nullptr);
