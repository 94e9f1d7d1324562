// Bound conditions: the references become calls of one function that returns the value
// bound at run time; the condition then runs in the fixed "if … then … else" program of
// the formula grammar.

#include "rules/bound_condition.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "foundation/formula_grammar.h"

namespace {

constexpr const char* kConditionNomResultat = "EvalCondition";
constexpr const char* kConditionFonctionLiee = "TrmBoundValue";

using t_ValeursLiees = std::vector<std::string>;

bool nativeValeurLiee(void* p_contexte, const t_FormulaValue* a, t_FormulaValue& r) {
  const auto& valeurs = *static_cast<const t_ValeursLiees*>(p_contexte);
  const long double i = a[0].reel;
  if (!(i >= 0) || i >= static_cast<long double>(valeurs.size()) || i != std::floor(i)) return false;
  r.type = t_FormulaType::Text;
  r.texte = valeurs[size_t(i)];
  return true;
}

constexpr t_FormulaFunction kConditionFonctions[] = {
    {kConditionFonctionLiee, 1, {t_FormulaParam::Extended}, t_FormulaResult::Text, nativeValeurLiee},
};

// Copies the condition with each "[name]" outside a text literal replaced by a call that
// returns its bound value. False for a name the table does not know, and for a closing
// parenthesis without its opening one: it would close the program's own and let the
// condition rewrite the statement around it.
bool lierReferences(std::string_view p_condition, const t_FormulaValueTable& p_table, std::string& pv_texte,
                    t_ValeursLiees& pv_valeurs) {
  pv_texte.reserve(p_condition.size() + 16);
  int64_t ouvertes = 0;
  bool dansTexte = false;
  for (size_t i = 0; i < p_condition.size(); ++i) {
    const char c = p_condition[i];
    if (c == '\'') dansTexte = !dansTexte;  // a doubled quote leaves and enters again
    if (!dansTexte) {
      if (c == '(') {
        ++ouvertes;
      } else if (c == ')') {
        if (--ouvertes < 0) return false;
      } else if (c == '[') {
        const size_t fin = p_condition.find(']', i + 1);
        if (fin != std::string_view::npos) {
          std::string valeur;
          if (!p_table.Valeur(p_condition.substr(i + 1, fin - i - 1), valeur)) return false;
          pv_texte += ' ';
          pv_texte += kConditionFonctionLiee;
          pv_texte += '(' + std::to_string(pv_valeurs.size()) + ") ";
          pv_valeurs.push_back(std::move(valeur));
          i = fin;
          continue;
        }
      }
    }
    pv_texte += c;
  }
  return true;
}

}  // namespace

bool EvaluateBoundCondition(std::string_view p_condition, const t_FormulaValueTable& p_valeurs, bool* pv_echec) {
  bool echecLocal = false;
  bool& echec = pv_echec ? *pv_echec : echecLocal;
  echec = true;
  if (p_condition.size() > kFormulaLongueurMax) return false;
  std::string condition;
  t_ValeursLiees valeurs;
  if (!lierReferences(p_condition, p_valeurs, condition, valeurs)) return false;
  const std::string texte = std::string("Program Compute;\r\nbegin\r\nif (") + condition + ") then " +
                            kConditionNomResultat + ":=1 else " + kConditionNomResultat + ":=0;\r\nend.";
  const std::array<std::span<const t_FormulaFunction>, 2> tables{kConditionFonctions, FormulaMathFunctions()};
  t_FormulaProgram programme;
  std::string message;
  if (!programme.Compiler(texte, kConditionNomResultat, FRV_SINGLE, tables, message)) return false;
  t_FormulaValue resultat;
  if (!programme.Executer(&valeurs, resultat, message)) return false;
  echec = false;
  return resultat.reel == 1;
}
