// Substitution, program text and evaluation of parametric formulas.

#include "rules/variable_formula_evaluator.h"

#include <algorithm>
#include <array>

#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "foundation/formula_grammar.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

namespace {

const char* const kEvaluateurLogSender = "t_VariableFormulaEvaluator";
// Base name of the result variable. InitScript lengthens it when the formula already contains it,
// so use FCurrentVariableName for the name really in the program.
const char* const kNomVariableResultat = "TrmVARFORMULA";
// Decimals of a substituted number below 10 in magnitude; fewer above (short ladder).
constexpr int32_t kDecimalesSubstitution = 8;

// One pointer shared by every evaluator, so the nested evaluators made by the condition helpers
// report to the same observer as the outer one.
t_FormulaConditionObserver g_observateurCondition = nullptr;

void observer(const std::string& p_condition) {
  if (g_observateurCondition) g_observateurCondition(p_condition);
}

// Lower case that keeps byte offsets, so that a position found in the lowered text is the
// same position in the text (a malformed byte would otherwise grow into U+FFFD).
std::string minusculesAlignees(const std::string& p_texte) {
  std::string r = AnsiLowerCase(p_texte);
  // A different length means the positions have shifted. The ASCII lowering is used instead, at
  // the price of comparing accented letters with their case.
  return r.size() == p_texte.size() ? r : LowerCase(p_texte);
}

// A null list means that nothing is unchecked. The name is compared as the variable list writes
// it, without any brackets added by the caller.
bool estNonCoche(const TStringList* p_liste, const std::string& p_nom) {
  if (!p_liste) return false;
  for (const std::string& n : p_liste->Lines())
    if (AnsiSameText(n, p_nom)) return true;
  return false;
}

// Replaces every occurrence of the key, compared ignoring case, by the value text.
// p_formuleMinuscule is the lowered formula, kept in step.
void remplacerCle(std::string& pv_formule, std::string& pv_formuleMinuscule, const std::string& p_cleMinuscule,
                  const std::string& p_valeur) {
  std::string resultat;
  // Matches are found in the lowered text but the pieces are copied from the original, which is
  // why both must have the same offsets. With "[a]+[A]*2", key "[a]" and value "3", the matches at
  // 0 and 4 give "3+3*2". The key must not be empty, or the search would stay in place.
  size_t debut = 0;
  for (size_t p = pv_formuleMinuscule.find(p_cleMinuscule); p != std::string::npos;
       p = pv_formuleMinuscule.find(p_cleMinuscule, debut)) {
    resultat.append(pv_formule, debut, p - debut);
    resultat += p_valeur;
    // Resuming after the key in the old text means that an inserted value is not searched again
    // during this call, even if it contains the key itself.
    debut = p + p_cleMinuscule.size();
  }
  resultat.append(pv_formule, debut, std::string::npos);
  pv_formule = std::move(resultat);
  // The lowered copy is rebuilt because the value may differ in length from the key. Later names
  // are therefore also looked for in the value texts inserted so far.
  pv_formuleMinuscule = minusculesAlignees(pv_formule);
}

// The substitution walk shared by both overloads; p_texteValeur gives the value text of
// an index, or false to leave the name in place.
template <typename TexteValeur>
void substituer(std::string& pv_formule, const TStringList& p_noms, const TStringList* p_nonCoches,
                TexteValeur p_texteValeur) {
  // Names are handled in list order on one working formula. A name keeps its brackets in the
  // formula when it has no value or is unchecked, and callers can detect it that way.
  std::string minuscule = minusculesAlignees(pv_formule);
  const bool filtrer = p_nonCoches && p_nonCoches->Count() > 0;
  for (int32_t i = 0; i < p_noms.Count(); ++i) {
    const std::string& nom = p_noms[i];
    // A name stored with its opening bracket is used as it is; "a" becomes "[a]". The closing
    // bracket in the key stops "a" from matching inside "[ab]".
    const std::string cle = !nom.empty() && nom[0] == '[' ? nom : "[" + nom + "]";
    const std::string cleMinuscule = minusculesAlignees(cle);
    // Testing for the key first avoids formatting values for variables that the formula does not
    // use.
    if (minuscule.find(cleMinuscule) == std::string::npos) continue;
    std::string valeur;
    if (!p_texteValeur(i, valeur)) continue;
    if (filtrer && estNonCoche(p_nonCoches, nom)) continue;
    remplacerCle(pv_formule, minuscule, cleMinuscule, valeur);
  }
}

// ---- The natives of the condition helpers

t_VariableFormulaEvaluator& evaluateur(void* p_contexte) {
  // The context is the pointer evaluer hands to Executer, so it must point to a
  // t_VariableFormulaEvaluator that lives for the whole run.
  return *static_cast<t_VariableFormulaEvaluator*>(p_contexte);
}

// The natives index their arguments without checking a count. They rely on the parameter count and
// kinds declared for them in kFonctionsEvaluateur, so a signature change must be made in both
// places.
bool nativeIfCond(void* c, const t_FormulaValue* a, t_FormulaValue& r) {
  r.type = t_FormulaType::Real;
  r.reel = evaluateur(c).ScriptIfCond(a[0].texte, float(a[1].reel), float(a[2].reel));
  return true;
}

bool nativeIfCondString(void* c, const t_FormulaValue* a, t_FormulaValue& r) {
  r.type = t_FormulaType::Text;
  r.texte = evaluateur(c).ScriptIfCondString(a[0].texte, a[1].texte, a[2].texte);
  return true;
}

bool nativeIfCompareText(void* c, const t_FormulaValue* a, t_FormulaValue& r) {
  r.type = t_FormulaType::Real;
  r.reel = evaluateur(c).ScriptIfCompareText(a[0].texte, a[1].texte, float(a[2].reel), float(a[3].reel));
  return true;
}

bool nativeValueForText(void* c, const t_FormulaValue* a, t_FormulaValue& r) {
  // The script's numbers are copied into a vector of float because ScriptValueForText takes that
  // type.
  const std::vector<float> valeurs(a[2].reels.begin(), a[2].reels.end());
  r.type = t_FormulaType::Real;
  r.reel = evaluateur(c).ScriptValueForText(a[0].texte, a[1].textes, valeurs, float(a[3].reel));
  return true;
}

using P = t_FormulaParam;
// The short names share the native of the long ones, so both spellings give the same result.
// ValueForText has one spelling, which makes seven rows.
constexpr t_FormulaFunction kFonctionsEvaluateur[] = {
    {"IfCond", 3, {P::Text, P::Single, P::Single}, t_FormulaResult::Single, nativeIfCond},
    {"IfC", 3, {P::Text, P::Single, P::Single}, t_FormulaResult::Single, nativeIfCond},
    {"IfCondString", 3, {P::Text, P::Text, P::Text}, t_FormulaResult::Text, nativeIfCondString},
    {"IfCS", 3, {P::Text, P::Text, P::Text}, t_FormulaResult::Text, nativeIfCondString},
    {"IfCompareText", 4, {P::Text, P::Text, P::Single, P::Single}, t_FormulaResult::Single, nativeIfCompareText},
    {"IfCT", 4, {P::Text, P::Text, P::Single, P::Single}, t_FormulaResult::Single, nativeIfCompareText},
    {"ValueForText", 4, {P::Text, P::TextArray, P::SingleArray, P::Single}, t_FormulaResult::Single,
     nativeValueForText},
};

// Generates, compiles and runs the program; false on any failure, with the parser's
// message logged when asked.
bool evaluer(t_VariableFormulaEvaluator& p_evaluateur, t_FormulaValue& pv_valeur, bool p_journal) {
  std::string nom, texte;
  // InitScript also records the chosen result name in FCurrentVariableName, and this happens even
  // if the formula is then refused for its length.
  p_evaluateur.InitScript(nom, texte);
  std::string message;
  // The limit is tested on the formula after substitution, so long value texts count towards it.
  // The few words InitScript adds around it do not.
  if (p_evaluateur.FFormula.size() > kFormulaLongueurMax) {
    if (p_journal)
      LogToAttachedAppenders(DEBUG_LEVEL, kEvaluateurLogSender, "Formula not compiled: longer than 64 KiB");
    return false;
  }
  const std::array<std::span<const t_FormulaFunction>, 2> tables{FormulaEvaluatorFunctions(),
                                                                 FormulaMathFunctions()};
  t_FormulaProgram programme;
  // The cast needs the numbers of FTypeResult to match the enumerators of t_FormulaResultVar.
  const auto type = static_cast<t_FormulaResultVar>(p_evaluateur.FTypeResult);
  if (!programme.Compiler(texte, nom, type, tables, message)) {
    if (p_journal && LogLevelEnabled(DEBUG_LEVEL))
      LogToAttachedAppenders(DEBUG_LEVEL, kEvaluateurLogSender, "Formula not compiled: " + message);
    return false;
  }
  // The evaluator is passed as context so that the natives can reach it. A run error gives false,
  // but its message stays in the local variable and is not logged.
  return programme.Executer(&p_evaluateur, pv_valeur, message);
}

}  // namespace

std::span<const t_FormulaFunction> FormulaEvaluatorFunctions() { return kFonctionsEvaluateur; }

// Returning the previous observer lets a caller install its own for a while and then put the old
// one back.
t_FormulaConditionObserver SetFormulaConditionObserver(t_FormulaConditionObserver p_observer) {
  const t_FormulaConditionObserver avant = g_observateurCondition;
  g_observateurCondition = p_observer;
  return avant;
}

void t_VariableFormulaEvaluator::ReplaceVariables(const TStringList& p_variableList,
                                                  const t_listeTypeMesure* p_variableListTypeMesure,
                                                  const t_liste_reels& p_variableValues,
                                                  const TStringList* p_variableValuesText,
                                                  const TStringList* p_listeVarsUnChecked) {
  substituer(FFormula, p_variableList, p_listeVarsUnChecked, [&](int32_t i, std::string& pv_texte) {
    // Without a type list, or past its end, a variable counts as numeric.
    const bool texte = p_variableListTypeMesure && i < p_variableListTypeMesure->Count() &&
                       p_variableListTypeMesure->get_element(i) == TM_TEXT;
    if (texte) {
      if (!p_variableValuesText || i >= p_variableValuesText->Count()) return false;
      // The text is inserted as it stands, with no quotes added, so the formula has to supply the
      // quotes a text literal needs.
      pv_texte = (*p_variableValuesText)[i];
      return true;
    }
    if (i >= p_variableValues.Count()) return false;
    pv_texte = ReelToStrChiffres(kDecimalesSubstitution, false, 4, double(p_variableValues.GET_valeur(i)), -1, -1,
                                 /*p_echelleLongue=*/false, /*p_supprimerZeros=*/false);
    return true;
  });
}

void t_VariableFormulaEvaluator::ReplaceVariables(const TStringList& p_variableList,
                                                  const TStringList& p_variableValues,
                                                  const TStringList* p_listeVarsUnChecked) {
  substituer(FFormula, p_variableList, p_listeVarsUnChecked, [&](int32_t i, std::string& pv_texte) {
    if (i >= p_variableValues.Count()) return false;
    pv_texte = p_variableValues[i];
    return true;
  });
}

void t_VariableFormulaEvaluator::InitScript(std::string& pv_nomFormuleTemp, std::string& pv_ScriptText) {
  // A formula containing "TrmVARFORMULA" gets "TrmVARFORMULA0" as its result variable, and so on
  // until the name is absent. Otherwise the formula could read or clash with the variable it is
  // assigned to.
  std::string nom = kNomVariableResultat;
  while (FFormula.find(nom) != std::string::npos) nom += '0';
  FCurrentVariableName = nom;
  pv_nomFormuleTemp = nom;
  std::string instruction;
  if (FTypeInput == 1) {
    std::string condition = FFormula;
    // A final semicolon would end the statement inside the parentheses. "3>2;" becomes "If (3>2)
    // then TrmVARFORMULA:=1.0 else TrmVARFORMULA:=0.0;".
    if (!condition.empty() && condition.back() == ';') condition.pop_back();
    instruction = "If (" + condition + ") then " + nom + ":=1.0 else " + nom + ":=0.0;";
  } else {
    instruction = nom + ":=(" + FFormula + ");";
  }
  pv_ScriptText = "Program Compute;\r\nbegin\r\n" + instruction + "\r\nend.\r\n";
}

float t_VariableFormulaEvaluator::ReturnResult() {
  bool echec = false;
  return ReturnResult(echec);
}

float t_VariableFormulaEvaluator::ReturnResult(bool& pv_echec) {
  // The result type set by the caller is overwritten, because the value is read from the numeric
  // field below.
  FTypeResult = 0;
  t_FormulaValue valeur;
  pv_echec = !evaluer(*this, valeur, /*p_journal=*/true);
  return pv_echec ? 0.0f : float(valeur.reel);
}

std::string t_VariableFormulaEvaluator::ReturnResultAsString() {
  bool echec = false;
  return ReturnResultAsString(echec);
}

std::string t_VariableFormulaEvaluator::ReturnResultAsString(bool& pv_echec) {
  FTypeResult = 2;
  t_FormulaValue valeur;
  // Failures are not logged here, unlike in ReturnResult; pv_echec is the way to tell a failure
  // from an empty text.
  pv_echec = !evaluer(*this, valeur, /*p_journal=*/false);
  return pv_echec ? std::string() : valeur.texte;
}

float t_VariableFormulaEvaluator::ScriptIfCond(const std::string& p_cond, float p_valIfTrue, float p_valIfFalse) {
  observer(p_cond);
  // A separate evaluator leaves the formula, result name and result type of the running one
  // untouched. The condition may itself call the helpers, which nests further evaluators.
  // Variables were already replaced in the outer formula's text, so no substitution is made here.
  t_VariableFormulaEvaluator condition;
  condition.FTypeInput = 1;
  condition.FFormula = p_cond;
  // The condition yields 1.0 or 0.0, so 0.5 separates them clearly. A condition that fails to
  // compile or run yields 0 and so selects the false value.
  return condition.ReturnResult() > 0.5f ? p_valIfTrue : p_valIfFalse;
}

std::string t_VariableFormulaEvaluator::ScriptIfCondString(const std::string& p_cond, const std::string& p_valIfTrue,
                                                           const std::string& p_valIfFalse) {
  observer(p_cond);
  t_VariableFormulaEvaluator condition;
  condition.FTypeInput = 1;
  condition.FFormula = p_cond;
  // As in ScriptIfCond, a condition that fails selects the false text.
  return condition.ReturnResult() > 0.5f ? p_valIfTrue : p_valIfFalse;
}

// The texts are compared directly rather than through a generated condition, so that a
// quote inside them cannot break the comparison.
float t_VariableFormulaEvaluator::ScriptIfCompareText(const std::string& p_text1, const std::string& p_text2,
                                                      float p_valIfSame, float p_valIfDifferent) {
  return AnsiCompareText(p_text1, p_text2) == 0 ? p_valIfSame : p_valIfDifferent;
}

// Every pair is looked at: the last matching text wins.
float t_VariableFormulaEvaluator::ScriptValueForText(const std::string& p_text,
                                                     const std::vector<std::string>& p_compareTo,
                                                     const std::vector<float>& p_correspondingValues,
                                                     float p_default) {
  float resultat = p_default;
  // Surplus items in the longer list are ignored. For "a" against {"A", "b", "a"} with values {1,
  // 2, 3} the result is 3; with values {1, 2} two pairs remain and it is 1.
  const size_t n = std::min(p_compareTo.size(), p_correspondingValues.size());
  for (size_t i = 0; i < n; ++i)
    if (AnsiCompareText(p_text, p_compareTo[i]) == 0) resultat = p_correspondingValues[i];
  return resultat;
}
