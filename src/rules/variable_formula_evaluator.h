#pragma once
// The evaluator of parametric formulas: the bracketed variables are replaced by the text of
// their values, then the formula runs as a one-statement program of the formula grammar
// with the condition helpers below and the shared math table.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TStringList;
class t_liste_reels;
class t_listeTypeMesure;
struct t_FormulaFunction;

class t_VariableFormulaEvaluator {
public:
  std::string FCurrentVariableName;
  std::string FFormula;  // without its "="; the substitution rewrites it
  int32_t FTypeResult = 0;  // 0 Single, 1 Boolean, 2 String
  int32_t FTypeInput = 0;   // 0 an expression, 1 a condition giving 1.0 or 0.0

  // create: a Single result, an expression.
  t_VariableFormulaEvaluator() = default;

  // Numeric values; the value texts serve only the TM_TEXT variables. Lists shorter than
  // the names leave the names they lack in the formula.
  void ReplaceVariables(const TStringList& p_variableList, const t_listeTypeMesure* p_variableListTypeMesure,
                        const t_liste_reels& p_variableValues, const TStringList* p_variableValuesText,
                        const TStringList* p_listeVarsUnChecked);
  // Value texts, index for index with the names.
  void ReplaceVariables(const TStringList& p_variableList, const TStringList& p_variableValues,
                        const TStringList* p_listeVarsUnChecked);

  void InitScript(std::string& pv_nomFormuleTemp, std::string& pv_ScriptText);
  // 0 when the formula does not compile or stops on a run error; pv_echec says which it was.
  float ReturnResult();
  float ReturnResult(bool& pv_echec);
  // "" on failure.
  std::string ReturnResultAsString();
  std::string ReturnResultAsString(bool& pv_echec);

  float ScriptIfCond(const std::string& p_cond, float p_valIfTrue, float p_valIfFalse);
  std::string ScriptIfCondString(const std::string& p_cond, const std::string& p_valIfTrue,
                                 const std::string& p_valIfFalse);
  float ScriptIfCompareText(const std::string& p_text1, const std::string& p_text2, float p_valIfSame,
                            float p_valIfDifferent);
  float ScriptValueForText(const std::string& p_text, const std::vector<std::string>& p_compareTo,
                           const std::vector<float>& p_correspondingValues, float p_default);
};

// The seven condition helpers of the evaluator ("IfCond" … "ValueForText"); their natives
// expect the evaluator as context.
std::span<const t_FormulaFunction> FormulaEvaluatorFunctions();

// Sees every condition text handed to the condition helpers (tests and tracing); null
// to stop. Returns the previous observer.
using t_FormulaConditionObserver = void (*)(const std::string& p_condition);
t_FormulaConditionObserver SetFormulaConditionObserver(t_FormulaConditionObserver p_observer);
