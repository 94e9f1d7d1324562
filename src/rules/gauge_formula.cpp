// Formula measurements of the rules: the measurement names are replaced by their values,
// then the formula runs as the one statement of a program of the shared formula grammar.

#include <array>
#include <cmath>

#include "foundation/formula_grammar.h"
#include "foundation/file_numbers.h"
#include "foundation/text_case.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/texte_sans_casse.h"

namespace {

// Turns a formula written with measurement names into a value and records it as an action of the
// rules. AjouterFormule has the bracketed names replaced by numbers, then EvaluerFormule wraps the
// text in a small program that assigns it to a result variable, compiles it and runs it. The rules
// object goes through the run as an untyped context, so that the condition functions can call back
// into it and run a second, separate program for their condition. A formula or condition that does
// not compile or run counts as 0.
constexpr const char* kNomResultatFormule = "TEMPFORMULANAME";
constexpr const char* kNomResultatCondition = "TEMPFORMULACONDNAME";
constexpr t_couleurGauge kCouleurFormule = 0xFF0000;

// The special measurements, in the order they are substituted.
constexpr const char* kNomsSpeciauxFormule[] = {
    "Area",           "Mould-area", "Sail-area", "Ratio", "Luff-tape-deduction", "Luff-plotline-distance",
    "GeometryHeadAngle", "GeometryHeadTwist",
};

// Both sides are lower-cased, so the test ignores case. It lets the caller skip computing a
// measurement that the formula does not mention.
bool formule_contient(const std::string& p_formule, const std::string& p_cle) {
  return MinusculesEnPlace(p_formule).find(MinusculesEnPlace(p_cle)) != std::string::npos;
}

// Adds "0" to the base name until the text no longer contains it, so the result variable cannot
// collide with anything the user wrote: a formula containing TEMPFORMULANAME gets
// TEMPFORMULANAME0.
std::string formule_nomLibre(const char* p_base, const std::string& p_texte) {
  std::string nom = p_base;
  while (p_texte.find(nom) != std::string::npos) nom += '0';
  return nom;
}

// The cast holds only because both Executer calls in this file pass a t_gaugeParameters pointer as
// the context.
t_gaugeParameters& formule_regles(void* p_contexte) { return *static_cast<t_gaugeParameters*>(p_contexte); }

// The arguments arrive already evaluated, so both branch values are computed whichever one the
// condition selects.
bool formule_nativeIfCond(void* c, const t_FormulaValue* a, t_FormulaValue& r) {
  r.type = t_FormulaType::Real;
  r.reel = formule_regles(c).EvaluerCondition(a[0].texte, float(a[1].reel), float(a[2].reel));
  return true;
}

bool formule_nativeIfCondString(void* c, const t_FormulaValue* a, t_FormulaValue& r) {
  r.type = t_FormulaType::Text;
  r.texte = formule_regles(c).EvaluerConditionTexte(a[0].texte, a[1].texte, a[2].texte);
  return true;
}

using P = t_FormulaParam;
// Only these four exist inside a formula; a condition has the math table alone, so
// conditions never nest.
constexpr t_FormulaFunction kFonctionsConditions[] = {
    {"IfCond", 3, {P::Text, P::Single, P::Single}, t_FormulaResult::Single, formule_nativeIfCond},
    {"IfC", 3, {P::Text, P::Single, P::Single}, t_FormulaResult::Single, formule_nativeIfCond},
    {"IfCondString", 3, {P::Text, P::Text, P::Text}, t_FormulaResult::Text, formule_nativeIfCondString},
    {"IfCS", 3, {P::Text, P::Text, P::Text}, t_FormulaResult::Text, formule_nativeIfCondString},
};

std::string formule_programme(const std::string& p_instruction) {
  return "Program Compute;\r\nbegin\r\n" + p_instruction + "\r\nend.\r\n";
}

// The value of the condition program's variable; 0 when it does not compile or run.
float formule_valeurCondition(t_gaugeParameters& p_regles, const std::string& p_cond) {
  // Replacement comes before the choice of the variable name, which must be absent from the final
  // text. Names in a condition written inside a formula were normally replaced along with that
  // formula; this call serves conditions passed directly.
  std::string condition = Trim(p_regles.RemplacerMesuresDansFormule(p_cond));
  if (condition.empty()) condition = "0";
  const std::string nom = formule_nomLibre(kNomResultatCondition, condition);
  p_regles.FCurrentVariableNameCond = nom;
  // The condition is placed between parentheses, where a trailing semicolon would break the If
  // statement.
  if (!condition.empty() && condition.back() == ';') condition.pop_back();
  if (condition.size() > kFormulaLongueurMax) return 0;
  const std::string texte =
      formule_programme("If (" + condition + ") then " + nom + ":=1.0 else " + nom + ":=0.0;");
  const std::array<std::span<const t_FormulaFunction>, 1> tables{FormulaMathFunctions()};
  t_FormulaProgram programme;
  std::string message;
  t_FormulaValue valeur;
  if (!programme.Compiler(texte, nom, FRV_SINGLE, tables, message)) return 0;
  if (!programme.Executer(&p_regles, valeur, message)) return 0;
  return float(valeur.reel);
}

}  // namespace

std::string t_gaugeParameters::RemplacerMesuresDansFormule(const std::string& p_formule) {
  std::string formule = p_formule;
  // Replaces one bracketed name by its current value. It works on the text left by the previous
  // replacements, so the order of the calls matters.
  auto substituer = [&](const std::string& p_cle, const t_markageCourbe* p_courbe, const std::string& p_nom) {
    if (!formule_contient(formule, p_cle)) return;
    float valeur = 0;
    t_TypeMesure type = TM_LONGUEUR;
    std::string unite;
    RetourneValeurGauge(p_courbe, p_nom, valeur, type, unite);
    formule = RemplacerSansCasse(formule, p_cle, FormatFixedFile(valeur, 8));
  };
  // Special names go first: a curve named "Area" is not reached through "[Area]", since that text
  // has already become a number.
  for (const char* nom : kNomsSpeciauxFormule) substituer(std::string("[") + nom + "]", nullptr, nom);
  for (int32_t i = 0; i < f_markagesCourbes.Count(); ++i) {
    const t_markageCourbe& c = f_markagesCourbes.Element(i);
    // A curve name that already starts with "[" is searched as it is, others get brackets:
    // "[Luff]" stays "[Luff]", while "LP" is searched as "[LP]".
    const std::string cle = !c.Nom.empty() && c.Nom[0] == '[' ? c.Nom : "[" + c.Nom + "]";
    substituer(cle, &c, c.Nom);
  }
  return formule;
}

float t_gaugeParameters::EvaluerCondition(const std::string& p_cond, float p_valIfTrue, float p_valIfFalse) {
  // The condition program yields exactly 1.0 or 0.0, so 0.5 separates the two. A condition that
  // fails yields 0 and therefore selects the false value.
  return formule_valeurCondition(*this, p_cond) > 0.5f ? p_valIfTrue : p_valIfFalse;
}

std::string t_gaugeParameters::EvaluerConditionTexte(const std::string& p_cond, const std::string& p_valIfTrue,
                                                     const std::string& p_valIfFalse) {
  return formule_valeurCondition(*this, p_cond) > 0.5f ? p_valIfTrue : p_valIfFalse;
}

// The result variable is a Variant: the program is compiled for a number first, then for
// a text and a Boolean, and the first that compiles is run.
float t_gaugeParameters::EvaluerFormule(const std::string& p_formule, std::string& pv_texte) {
  // Cleared before the early returns, so a text from an earlier evaluation cannot survive a
  // failure.
  pv_texte.clear();
  const std::string nom = formule_nomLibre(kNomResultatFormule, p_formule);
  FCurrentVariableName = nom;
  if (p_formule.size() > kFormulaLongueurMax) return 0;
  std::string instruction = nom + ":=" + p_formule;
  // A formula may bring its own semicolon; one is added only when missing. "1+2" becomes
  // "TEMPFORMULANAME:=1+2;".
  if (instruction.back() != ';') instruction += ';';
  const std::string texte = formule_programme(instruction);
  const std::array<std::span<const t_FormulaFunction>, 2> tables{kFonctionsConditions, FormulaMathFunctions()};
  // The next type is tried only when compiling fails. Once a program has compiled, a failure while
  // running ends the evaluation with 0.
  for (const t_FormulaResultVar type : {FRV_SINGLE, FRV_STRING, FRV_BOOLEAN}) {
    t_FormulaProgram programme;
    std::string message;
    if (!programme.Compiler(texte, nom, type, tables, message)) continue;
    t_FormulaValue valeur;
    if (!programme.Executer(this, valeur, message)) return 0;
    switch (valeur.type) {
      // A text result travels through pv_texte alone and the numeric value stays 0; a Boolean
      // becomes 1 or 0.
      case t_FormulaType::Text: pv_texte = valeur.texte; return 0;
      case t_FormulaType::Boolean: return valeur.booleen ? 1.f : 0.f;
      case t_FormulaType::Integer: return float(valeur.entier);
      case t_FormulaType::Real: {
        const float v = float(valeur.reel);
        // Infinities and NaN are turned into 0, including a double too large for a float, so they
        // do not reach the record or formulas that use it.
        return std::isfinite(v) ? v : 0.f;
      }
      default: return 0;
    }
  }
  return 0;
}

void t_gaugeParameters::AjouterFormule(const t_array_strings& p_in, const t_array_strings& p_out,
                                       int32_t p_indiceMaj) {
  if (p_in.empty() || p_out.empty()) return;
  // The outputs are name, unit, type and two further texts. Without a third entry the result has
  // no unit type.
  const t_TypeMesure type = p_out.size() < 3 ? TM_SANSUNITE : StrToTypeMesure(p_out[2]);
  auto sortie = [&](size_t i) { return i < p_out.size() ? Trim(p_out[i]) : std::string(); };
  const std::string unite = p_out.size() > 1 ? p_out[1] : std::string();

  std::string formule = Trim(RemplacerMesuresDansFormule(p_in[0]));
  // An empty numeric formula is evaluated as "0", but an empty text formula is kept as an empty
  // text and is not evaluated.
  if (type != TM_TEXT && formule.empty()) formule = "0";
  std::string texte;
  const float valeur = formule.empty() ? 0.f : EvaluerFormule(formule, texte);
  // EvaluerFormule normally sets this name; here it was not called.
  if (formule.empty()) FCurrentVariableName = kNomResultatFormule;

  t_markageCourbe c;
  c.Nom = p_out[0];
  c.FormulaValue = valeur;
  c.FormulaValueText = texte;
  c.FormulaUnit = unite;
  c.FormulaTypeMesure = type;
  // Keeps the formula as written, with its names. RetourneValeurGauge hands it back as the comment
  // of the measurement.
  c.Comment = p_in[0];
  c.Color = kCouleurFormule;
  c.NomsPointsAssocies = std::make_shared<TStringList>();
  // The outputs are completed to five entries, with missing ones empty, and the type is written
  // back from its parsed value.
  const t_array_strings out{p_out[0], unite, TypeMesureToStr(type), sortie(3), sortie(4)};
  t_enregistrement e;
  e.sortie = 0;
  e.courbe = c;
  // The action stores the original input rather than the substituted text, which holds only the
  // numbers of this evaluation.
  enregistrerAction(FORMULA, {p_in[0]}, out, {e}, p_indiceMaj);
}
