/*
 * Checks how conditions on named parameters are evaluated against a list of values, how loading
 * rules pick their value, and how parameter values become sail variables. Parameters and values
 * travel as two parallel lists, so position alone ties a value to its name, and small helpers
 * build both from plain strings. The condition tests go through Eval or call the evaluator
 * directly, and one group drives the lower entry with a table that records which names it is asked
 * for. The rule tests run on a fixture specification, and the variable tests mostly hand their
 * result to a fake sail that keeps what it received.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/formula_grammar.h"
#include "foundation/scalar_lists.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/commandes/sail_spec_conditions.h"
#include "platform/string_list.h"
#include "rules/bound_condition.h"
#include "sail/element/ke_voileSk.h"
#include "support/sail_spec_fixture.h"

namespace sail_spec_conditions_test {

using Lines = std::vector<std::string>;

TStringList Liste(const Lines& p_lignes) {
  TStringList l;
  for (const std::string& s : p_lignes) l.Add(s);
  return l;
}

// A parameter list of the given names, no options.
struct t_Params {
  // Owns the parameters: each one is built in a unique_ptr and moved in, so it lives as long as
  // this struct. Callers that pass liste on must keep the struct alive during the call.
  t_ListeSailSpecParam liste;
  explicit t_Params(const Lines& p_noms) {
    for (const std::string& n : p_noms) {
      auto p = std::make_unique<t_SailSpecParam>();
      p->f_Name = n;
      liste.Add(std::move(p));
    }
  }
};

// Pairs p_noms and p_valeurs by position. Give both the same length: with a different number of
// values each reference reads as empty text, and a test would then check something other than its
// value.
bool Eval(const std::string& p_condition, const Lines& p_noms, const Lines& p_valeurs) {
  const t_Params params(p_noms);
  const TStringList valeurs = Liste(p_valeurs);
  return EvalConditionSailSpec(p_condition, params.liste, &valeurs);
}

struct t_Cas {
  const char* condition;
  // Needs exactly three items, because the trace message indexes 0 to 2 and the parameter list has
  // three names. Unused parameters are therefore written as "".
  Lines valeurs;  // of the parameters A, B, Q
  bool attendu;
};

TEST(SailSpecConditions, TableOfConditionsAndValues) {
  const Lines noms{"A", "B", "Q"};
  const t_Cas cas[] = {
      // The letters A to Z are lowered on both sides.
      {"[Q] = 'yes'", {"", "", "Yes"}, true},
      {"[Q] = 'yes'", {"", "", "YES"}, true},
      {"[Q] = 'yes'", {"", "", "yes"}, true},
      {"[Q] = 'yes'", {"", "", "No"}, false},
      {"[q] = 'YES'", {"", "", "yes"}, true},
      {"([A] = 'x') and ([B] <> 'y')", {"x", "z", ""}, true},
      {"([A] = 'x') and ([B] <> 'y')", {"x", "y", ""}, false},
      // Unparenthesised, "and" binds first: 'x' and [B] is a type error, never true.
      {"[A] = 'x' and [B] = 'y'", {"x", "y", ""}, false},
      {"[A] = 'x' and [B] = 'y'", {"x", "z", ""}, false},
      {"[A] = 'x' and [B] = 'y'", {"w", "y", ""}, false},
      {"not ([A] = 'x')", {"x", "", ""}, false},
      {"not ([A] = 'x')", {"z", "", ""}, true},
      {"([A] = 'x') or ([A] = 'z')", {"z", "", ""}, true},
      {"([A] = 'x') or ([A] = 'z')", {"w", "", ""}, false},
      {"([A] = 'x') xor ([B] = 'y')", {"x", "y", ""}, false},
      {"([A] = 'x') xor ([B] = 'y')", {"x", "z", ""}, true},
      {"([A] = 'x') xor ([B] = 'y')", {"w", "y", ""}, true},
      {"([A] = 'x') xor ([B] = 'y')", {"w", "z", ""}, false},
      // Texts compare as texts, numbers in them too.
      {"[A] > 'b'", {"c", "", ""}, true},
      {"[A] > 'b'", {"a", "", ""}, false},
      {"[A] > 'b'", {"B", "", ""}, false},
      {"[A] > 'b'", {"ba", "", ""}, true},
      {"[A] > '9'", {"10", "", ""}, false},
      // What cannot be evaluated is not met.
      {"[Unknown] = 'x'", {"x", "", ""}, false},
      {"[A] = ", {"x", "", ""}, false},
      {"[A] = 1", {"1", "", ""}, false},
      {"[A] = \"x\"", {"x", "", ""}, false},
      {"", {"x", "", ""}, false},
      {"[A] = 'x", {"x", "", ""}, false},
  };
  for (const t_Cas& c : cas) {
    // Names the condition and its values when a row fails, since the loop reports the same source
    // line for each row.
    SCOPED_TRACE(std::string(c.condition) + " with " + c.valeurs[0] + "," + c.valeurs[1] + "," + c.valeurs[2]);
    EXPECT_EQ(Eval(c.condition, noms, c.valeurs), c.attendu);
  }
}

TEST(SailSpecConditions, AValueListOfAnotherLengthMakesEveryReferenceEmpty) {
  const t_Params params({"A", "B"});
  // Two parameters against one, three and no values. Even with {"x"}, where A's value could be
  // found by position, [A] reads as empty: a count that differs discards the whole list instead of
  // using the part that matches.
  for (const Lines& valeurs : {Lines{"x"}, Lines{"x", "y", "z"}, Lines{}}) {
    const TStringList l = Liste(valeurs);
    EXPECT_TRUE(EvalConditionSailSpec("([A] = '') and ([B] = '')", params.liste, &l));
    EXPECT_FALSE(EvalConditionSailSpec("[A] = 'x'", params.liste, &l));
  }
  // A null list behaves like one of the wrong length: the reference is empty, and the condition is
  // still evaluated.
  EXPECT_TRUE(EvalConditionSailSpec("[A] = ''", params.liste, nullptr));
}

TEST(SailSpecConditions, AValueNeverBecomesPartOfTheCondition) {
  const Lines noms{"A", "B"};
  // Pasted between quotes in place of [A], this text would turn [A] = 'y' into 'x' or 'a'='a' =
  // 'y', a condition of another shape. The evaluator has to compare it as one value instead.
  const std::string injecte = "x' or 'a'='a";
  for (const char* condition : {"[A] = 'y'", "[A] = 'a'", "([A] = 'y') and ([B] = 'b')", "[B] = 'a'",
                                "([A] = 'y') or ([B] = 'y')"}) {
    SCOPED_TRACE(condition);
    // The baseline must be false with ordinary values; otherwise a false result with the quoted
    // text would prove nothing.
    ASSERT_FALSE(Eval(condition, noms, {"x", "b"}));
    EXPECT_FALSE(Eval(condition, noms, {injecte, "b"}));
    EXPECT_FALSE(Eval(condition, noms, {"x", injecte}));
  }
  // The value is one text, equal to the literal that spells it.
  EXPECT_TRUE(Eval("[A] = 'x'' or ''a''=''a'", noms, {injecte, ""}));
}

TEST(SailSpecConditions, AValueWithAQuoteComparesAsText) {
  const Lines noms{"Name"};
  // The doubled quote reads as one and the value is lowered, so both sides become o'neil. The
  // quote still counts as a character, which is why 'oneil' differs below.
  EXPECT_TRUE(Eval("[Name] = 'o''neil'", noms, {"O'Neil"}));
  EXPECT_TRUE(Eval("[Name] = 'O''Neil'", noms, {"o'neil"}));
  EXPECT_FALSE(Eval("[Name] = 'oneil'", noms, {"O'Neil"}));
  // The value is a lone quote, the shortest text that would leave a literal open if it were pasted
  // into the condition.
  EXPECT_TRUE(Eval("[Name] <> 'x'", noms, {"'"}));
}

TEST(SailSpecConditions, NamesMatchIgnoringCaseValuesLowerOnlyAToZ) {
  // Name matching folds accented letters too: É in the reference finds é in the parameter name,
  // and the reverse holds in the next case.
  EXPECT_TRUE(Eval("[ÉTAI] = 'x'", {"étai"}, {"X"}));
  EXPECT_TRUE(Eval("[Étai] = 'x'", {"ÉTAI"}, {"x"}));
  // É lies outside A to Z, so it stays as it is in the value and does not equal é. The next line
  // passes because both sides hold the same É.
  EXPECT_FALSE(Eval("[A] = 'é'", {"A"}, {"É"}));
  EXPECT_TRUE(Eval("[A] = 'É'", {"A"}, {"É"}));
  // The first parameter of the name is read.
  EXPECT_TRUE(Eval("[a] = 'first'", {"A", "a"}, {"first", "second"}));
}

TEST(SailSpecConditions, AValueHoldingAReferenceIsNotReadAgain) {
  const Lines noms{"A", "B"};
  // The value [B] is lowered to [b] and compared as text. Were it looked up again it would give y,
  // and the next expectation would turn true.
  EXPECT_TRUE(Eval("[A] = '[b]'", noms, {"[B]", "y"}));
  EXPECT_FALSE(Eval("[A] = 'y'", noms, {"[B]", "y"}));
  // Inside a literal a bracketed name is text, not a reference.
  EXPECT_TRUE(Eval("'[a]' = '[a]'", noms, {"x", "y"}));
}

TEST(SailSpecConditions, AConditionCannotCloseTheParenthesisAroundIt) {
  // Read with the frame around it this would end the condition early and hold.
  EXPECT_FALSE(Eval("'a' = 'b') or (1 = 1", {"A"}, {"x"}));
  // With parentheses put around it, this would read ([A] = 'y') or ([A] = 'x') and be true for x.
  // It must be refused because its own parentheses do not balance.
  EXPECT_FALSE(Eval("[A] = 'y') or ([A] = 'x'", {"A"}, {"x"}));
}

TEST(SailSpecConditions, ConditionsPastTheEvaluatorLimitsAreNotMet) {
  const Lines noms{"A"};
  // Length: the whole condition, "[A] = '" and "'" included.
  const size_t cadre = std::string("[A] = ''").size();
  // The frame [A] = '' is 8 characters long, so this filler brings the condition to exactly
  // kFormulaLongueurMax, the longest one accepted.
  const std::string auPlus(kFormulaLongueurMax - cadre, 'x');
  EXPECT_TRUE(Eval("[A] = '" + auPlus + "'", noms, {auPlus}));
  // One character more than the limit. Value and literal are still equal, so only the length can
  // make the result false.
  const std::string auDela(kFormulaLongueurMax - cadre + 1, 'x');
  EXPECT_FALSE(Eval("[A] = '" + auDela + "'", noms, {auDela}));

  // Depth: a few levels hold, more than the limit and a hundred thousand do not.
  auto imbrique = [](size_t n) { return std::string(n, '(') + "[A] = 'x'" + std::string(n, ')'); };
  EXPECT_TRUE(Eval(imbrique(50), noms, {"x"}));
  // The cast comes before the addition so that the sum is made in size_t, the type the lambda
  // takes.
  EXPECT_FALSE(Eval(imbrique(size_t(kFormulaProfondeurMax) + 1), noms, {"x"}));
  // Nesting this deep must end in a plain false. An evaluator that recursed once per parenthesis
  // without a limit could run out of stack here.
  EXPECT_FALSE(Eval(imbrique(100000), noms, {"x"}));
  // The same depth without closing parentheses: the result must be false whether the depth or the
  // missing ends are noticed first.
  EXPECT_FALSE(Eval(std::string(100000, '(') + "[A] = 'x'", noms, {"x"}));
  EXPECT_FALSE(Eval(std::string(30000, '(') + "[A] = 'x'" + std::string(30000, ')'), noms, {"x"}));
}

TEST(SailSpecConditions, SubstitutionKeepsTheTextualFormForDiagnostics) {
  const t_Params params({"A", "B"});
  // A is replaced first, then B. The [A] that B's value brings in stays in the result, because A's
  // turn has already passed.
  const TStringList valeurs = Liste({"O'Neil", "[A]"});
  // In list order, on the text already changed, quotes left as they are.
  EXPECT_EQ(SubstituteSailSpecValues("[a] = 'x' and [B] = [b]", params.liste, &valeurs),
            "'O'Neil' = 'x' and '[A]' = '[A]'");
  // Here the order works the other way. [A] becomes '[B]', then B's turn replaces the inner [B]
  // with 'y', which leaves the doubled quotes of ''y''.
  const TStringList autres = Liste({"[B]", "y"});
  EXPECT_EQ(SubstituteSailSpecValues("[A]", params.liste, &autres), "''y''");
  // One value for two parameters: [A] becomes an empty literal, while [C], which names no
  // parameter, is left untouched.
  const TStringList courte = Liste({"x"});
  EXPECT_EQ(SubstituteSailSpecValues("[A]=[C]", params.liste, &courte), "''=[C]");
}

// ---- The evaluator entry with a table of values

struct t_Table : t_FormulaValueTable {
  // Names in the order they were asked for. It is mutable because Valeur is const and still has to
  // record each request.
  mutable Lines demandes;
  // Returning false means that the name is unknown, which the evaluator reports as a failure and
  // not as an empty value. The comparison is exact, so "known" is not found.
  bool Valeur(std::string_view p_nom, std::string& pv_valeur) const override {
    demandes.emplace_back(p_nom);
    if (p_nom == "Known") {
      pv_valeur = "V";
      return true;
    }
    return false;
  }
};

TEST(BoundCondition, FailuresAreToldApartFromFalseConditions) {
  struct t_CasLie {
    const char* condition;
    bool resultat;
    // True when the condition could not be evaluated. In these rows a failure also gives resultat
    // false, so only this flag separates it from a condition that is simply not met.
    bool echec;
  };
  const t_CasLie cas[] = {
      {"[Known] = 'V'", true, false},
      {"[Known] = 'v'", false, false},  // the table's value as it is, case kept
      {"[known] = 'V'", false, true},   // the table decides on the name
      {"[Known] = 1", false, true},
      {"TrmBoundValue(0) = 'V'", false, true},  // nothing bound: a run error
      {"([Known] = 'V'", false, true},
      {"[Known] = 'V') or (true", false, true},
      {"'[Known]' = '[Known]'", true, false},
  };
  for (const t_CasLie& c : cas) {
    SCOPED_TRACE(c.condition);
    t_Table table;
    // Starts at the opposite of the expected flag, so the check fails if the evaluator leaves it
    // unwritten, on success as well as on failure.
    bool echec = !c.echec;
    EXPECT_EQ(EvaluateBoundCondition(c.condition, table, &echec), c.resultat);
    EXPECT_EQ(echec, c.echec);
  }
  t_Table table;
  // The name reaches the table with its trailing space kept, and nothing is asked for [ Known],
  // which starts with a space. The failure flag may be omitted, as here.
  EvaluateBoundCondition("([Known] = 'V') and ([Other ] = '') and ([ Known] = '')", table);
  EXPECT_EQ(table.demandes, (Lines{"Known", "Other "}));
}

// ---- Loading rules, on the fixture's specification: A (x, y), B (1, 2), Remark; the
// mould rule depends on A and B (mould0 … mould3), the plan rule on nothing (plan.dxf).

struct t_SpecRegles {
  // Built anew for each t_SpecRegles, so a test may change the rule's values without affecting
  // another test.
  std::unique_ptr<t_SailSpec> spec = testsupport::FullSailSpec("Main", 1);
  const t_SailElemLoadingRule& moule() const { return *spec->f_ListeLoadingRules.Get(0); }
  // Not const, unlike moule, because one test adds to and clears this rule's f_Values.
  t_SailElemLoadingRule& plan() { return *spec->f_ListeLoadingRules.Get(1); }
  std::string Resoudre(const t_SailElemLoadingRule& p_regle, const Lines& p_valeurs) const {
    const TStringList v = Liste(p_valeurs);
    return ResolveSailSpecRuleText(p_regle, spec->f_ListeParams, &v);
  }
};

TEST(SailSpecRules, TheCurrentKeyPicksItsValueIgnoringCase) {
  t_SpecRegles s;
  const TStringList v = Liste({"X", "2", "text"});
  // The key joins the values of the parameters the rule depends on, each in brackets and with its
  // case kept. Remark's "text" stays out because the rule does not depend on it.
  EXPECT_EQ(BuildCurrentKey(s.moule(), s.spec->f_ListeParams, &v), "[X][2]");
  EXPECT_EQ(s.Resoudre(s.moule(), {"x", "1", ""}), "mould0");
  // The key [X][2] meets the second combination, x with 2, once case is ignored, hence mould1.
  EXPECT_EQ(s.Resoudre(s.moule(), {"X", "2", ""}), "mould1");
  EXPECT_EQ(s.Resoudre(s.moule(), {"y", "1", ""}), "mould2");
  // A key that no longer exists, and values missing.
  EXPECT_EQ(s.Resoudre(s.moule(), {"z", "1", ""}), "");
  // An empty list and a null one both resolve to empty text and do not fall back on the first
  // mould.
  EXPECT_EQ(s.Resoudre(s.moule(), {}), "");
  EXPECT_EQ(ResolveSailSpecRuleText(s.moule(), s.spec->f_ListeParams, nullptr), "");
}

TEST(SailSpecRules, WithoutDependentsOnlyASingleValueIsChosen) {
  t_SpecRegles s;
  EXPECT_EQ(s.Resoudre(s.plan(), {"x", "1", ""}), "plan.dxf");
  // With two values and no parameter to choose between them the result is empty, and the same goes
  // for none after Clear.
  s.plan().f_Values.Add("other.dxf");
  EXPECT_EQ(s.Resoudre(s.plan(), {"x", "1", ""}), "");
  s.plan().f_Values.Clear();
  EXPECT_EQ(s.Resoudre(s.plan(), {"x", "1", ""}), "");
}

// ---- Sail variables

// Records what the sail is handed; its own variables are Depth and SailOnly.
class t_VoileFactice : public t_SailSpecSailVariables {
public:
  // This list and the four below are parallel copies of the last update: index i describes the
  // same variable in each.
  Lines noms, textes;
  std::vector<float> valeurs;
  std::vector<t_TypeMesure> types;
  std::vector<bool> recalculs;
  // Counts the updates, to show that the variables are handed over in one call and not one by one.
  int appelsMaj = 0;

  // The name is in capitals so that a parameter variable called Depth must match it ignoring case.
  // This method receives no recalculation list, and the merged result is expected to hold false
  // for these variables.
  void FillVariableList(TStringList& pv_names, t_liste_reels& pv_values, TStringList& pv_texts,
                        t_listeTypeMesure& pv_kinds) override {
    pv_names.Add("DEPTH");
    pv_values.Ajouter(0.25f);
    pv_texts.Add("");
    pv_kinds.ajouter(TM_LONGUEUR);
    pv_names.Add("SailOnly");
    pv_values.Ajouter(3.0f);
    pv_texts.Add("own");
    pv_kinds.ajouter(TM_TEXT);
  }
  // Generated variables bring their own recalculation flag. It is true here so that it can be told
  // from the false of the others.
  void AjouterAutoGeneratedVars(TStringList& pv_names, t_liste_reels& pv_values, TStringList& pv_texts,
                                t_liste_Boolean& pv_needRecalc, t_listeTypeMesure& pv_kinds) override {
    pv_names.Add("LuffLength");
    pv_values.Ajouter(9.5f);
    pv_texts.Add("9.5000");
    pv_needRecalc.ajouter(true);
    pv_kinds.ajouter(TM_LONGUEUR);
  }
  void UpdateVariables(TStringList& p_names, t_liste_reels& p_values, TStringList& p_texts,
                       t_liste_Boolean& p_needRecalc, t_listeTypeMesure& p_kinds) override {
    ++appelsMaj;
    noms = p_names.Lines();
    textes = p_texts.Lines();
    valeurs = p_values.Items();
    types = p_kinds.Items();
    recalculs = p_needRecalc.Items();
  }
};

struct t_ParamVar {
  const char* nom;
  // Name of the sail variable to set; an empty one means the parameter sets none.
  const char* variable;
  t_TypeMesure type;
  t_Unite unite;
  // Decides whether the variable is passed on; empty means always. It may refer to other rows, as
  // Shown does with [Txt] = 'red', true for the value Red.
  const char* condition;
  const char* valeur;
};

TEST(SailSpecVariables, ParameterValuesBecomeSailVariablesByKindAndUnit) {
  const t_ParamVar table[] = {
      {"N1", "NoUnitComma", TM_SANSUNITE, TU_NOUNIT, "", "1,5"},  // not a plain number: left out
      {"N2", "NoUnitPoint", TM_SANSUNITE, TU_NOUNIT, "", "1.5"},
      {"Pct", "Percent", TM_SANSUNITE, TU_PERCENT, "", "50"},
      {"Len", "Length", TM_LONGUEUR, TU_MM, "", "1200"},
      {"BadLen", "BadLength", TM_LONGUEUR, TU_MM, "", "12x"},  // does not convert: left out
      {"Txt", "Colour", TM_TEXT, TU_NOUNIT, "", "Red"},
      {"Hidden", "HiddenVar", TM_SANSUNITE, TU_NOUNIT, "[Txt] = 'blue'", "3"},  // condition false
      {"NoVar", "", TM_SANSUNITE, TU_NOUNIT, "", "4"},                        // no variable
      {"Over", "Depth", TM_SANSUNITE, TU_NOUNIT, "", "2"},                    // wins over the sail's
      {"Shown", "ShownVar", TM_SANSUNITE, TU_NOUNIT, "[Txt] = 'red'", "7"},
  };
  t_SailSpec spec;
  TStringList valeurs;
  for (const t_ParamVar& p : table) {
    auto param = std::make_unique<t_SailSpecParam>();
    param->f_Name = p.nom;
    param->f_VariableName = p.variable;
    param->f_TypeMesure = p.type;
    param->f_Unite = p.unite;
    param->f_Condition = p.condition;
    spec.f_ListeParams.Add(std::move(param));
    // Added in the same pass as the parameter, left-out rows included, so that the two lists keep
    // the same length and order.
    valeurs.Add(p.valeur);
  }
  t_VoileFactice voile;
  ApplySailSpecToSailVariables(spec, voile, &valeurs);

  ASSERT_EQ(voile.appelsMaj, 1);
  // Parameter variables come first in list order, then the sail's own, then the generated ones.
  // The sail's DEPTH is missing because the parameter's Depth took its place.
  EXPECT_EQ(voile.noms,
            (Lines{"NoUnitPoint", "Percent", "Length", "Colour", "Depth", "ShownVar", "SailOnly", "LuffLength"}));
  // Values are converted by unit: 50 percent gives 0.5 and 1200 mm gives 1.2. The text variable
  // Colour carries 0, and Depth holds the parameter's 2 instead of the sail's 0.25.
  const std::vector<float> attendus{1.5f, 0.5f, 1.2f, 0.0f, 2.0f, 7.0f, 3.0f, 9.5f};
  // Stops the test on a length mismatch, since the loop below indexes both lists.
  ASSERT_EQ(voile.valeurs.size(), attendus.size());
  for (size_t i = 0; i < attendus.size(); ++i) EXPECT_NEAR(voile.valeurs[i], attendus[i], 1e-6f) << voile.noms[i];
  // Only a parameter of the text kind fills the text; numeric ones leave it empty. The sail's own
  // and generated variables keep the texts they came with.
  EXPECT_EQ(voile.textes, (Lines{"", "", "", "Red", "", "", "own", "9.5000"}));
  EXPECT_EQ(voile.types, (std::vector<t_TypeMesure>{TM_SANSUNITE, TM_SANSUNITE, TM_LONGUEUR, TM_TEXT, TM_SANSUNITE,
                                                    TM_SANSUNITE, TM_TEXT, TM_LONGUEUR}));
  EXPECT_EQ(voile.recalculs, (std::vector<bool>{false, false, false, false, false, false, false, true}));
}

TEST(SailSpecVariables, MissingValuesLeaveOnlyTextsAndTheSailsOwn) {
  t_SailSpec spec;
  // Without values the length has nothing to convert and is dropped, while the text variable is
  // kept with an empty text. No parameter is called Depth here, so the sail's DEPTH stays.
  for (const auto& [nom, type] : {std::pair{"Len", TM_LONGUEUR}, std::pair{"Txt", TM_TEXT}}) {
    auto param = std::make_unique<t_SailSpecParam>();
    param->f_Name = nom;
    param->f_VariableName = std::string(nom) + "Var";
    param->f_TypeMesure = type;
    param->f_Unite = TU_MM;
    spec.f_ListeParams.Add(std::move(param));
  }
  t_VoileFactice voile;
  ApplySailSpecToSailVariables(spec, voile, nullptr);
  EXPECT_EQ(voile.noms, (Lines{"TxtVar", "DEPTH", "SailOnly", "LuffLength"}));
  EXPECT_EQ(voile.textes.front(), "");
}

TEST(SailSpecVariables, ASailWithoutPlansTakesTheValuesAndIsMarkedModified) {
  t_SailSpec spec;
  auto param = std::make_unique<t_SailSpecParam>();
  param->f_Name = "Len";
  param->f_VariableName = "LenVar";
  param->f_TypeMesure = TM_LONGUEUR;
  param->f_Unite = TU_MM;
  spec.f_ListeParams.Add(std::move(param));
  const TStringList valeurs = Liste({"1200"});
  t_VoileSk voile;
  // Cleared first, so that the flag can only come from the call under test.
  voile.SetVoileModified(false);
  ApplySailSpecToSailVariables(spec, voile, &valeurs);
  EXPECT_TRUE(voile.VoileModified());
}

// The fixture library writes its conditions with double quotes, which the grammar does not
// read as texts: such a condition is never met. Single quotes give the intended meaning.
TEST(SailSpecConditions, FixtureConditionsInDoubleQuotesAreNotMet) {
  const std::unique_ptr<t_SailSpec> spec = testsupport::FullSailSpec("Main", 1);
  const t_ListeSailSpecParam& params = spec->f_ListeParams;
  // One value for each of A, B and Remark. A shorter list would empty the references and make the
  // last two expectations fail.
  const TStringList valeurs = Liste({"x", "1", ""});
  // Pins the fixture's exact text, so that the false below is known to come from the double
  // quotes. B is 1, and the same test written with single quotes is true.
  EXPECT_EQ(params.GetParam(0)->f_Condition, "[B]<>\"\"");
  EXPECT_FALSE(EvalConditionSailSpec(params.GetParam(0)->f_Condition, params, &valeurs));
  EXPECT_FALSE(EvalConditionSailSpec(params.GetParam(0)->OptionConditions()[0], params, &valeurs));
  EXPECT_TRUE(EvalConditionSailSpec("[B]<>''", params, &valeurs));
  EXPECT_TRUE(EvalConditionSailSpec("[B]='1'", params, &valeurs));
}

}  // namespace sail_spec_conditions_test
