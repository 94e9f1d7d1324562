/*
 * Checks the evaluator from formula text to result. A formula goes into FFormula, ReplaceVariables
 * may put values in place of its bracketed names, and ReturnResult or ReturnResultAsString then
 * computes what FFormula holds at that moment, so substitution has to come first. The helpers and
 * Table build a new evaluator for each formula, which keeps one case from leaking into the next.
 * The logger, the condition observer and the locale are shared with the rest of the process, so
 * the tests that change them undo it before they end.
 */
#include "rules/variable_formula_evaluator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "foundation/formula_grammar.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"

namespace variable_formula_evaluator_test {

// Computes with its own flag, so a caller that passes no pointer still gets the value, and a flag
// left true by an earlier call cannot leak in.
float resultat(const std::string& p_formule, bool* pv_echec = nullptr) {
  t_VariableFormulaEvaluator e;
  e.FFormula = p_formule;
  bool echec = false;
  const float r = e.ReturnResult(echec);
  if (pv_echec) *pv_echec = echec;
  return r;
}

// With FTypeInput at 1 the formula is wrapped as a condition giving 1.0 or 0.0. A failure also
// reads 0, so a 0 from here doesn't tell a false condition from a refused one.
float condition(const std::string& p_formule) {
  t_VariableFormulaEvaluator e;
  e.FTypeInput = 1;
  e.FFormula = p_formule;
  return e.ReturnResult();
}

// Gives the text result, which is empty both for a failing formula and for one that computes a
// number.
std::string texte(const std::string& p_formule) {
  t_VariableFormulaEvaluator e;
  e.FFormula = p_formule;
  return e.ReturnResultAsString();
}

// A small variable table: names, kinds, values and value texts.
struct Table {
  // Parallel lists: one index is one variable across all four, so rows are added through ajouter,
  // which appends to each of them.
  TStringList noms, textes;
  t_listeTypeMesure types;
  t_liste_reels valeurs;
  void ajouter(const std::string& p_nom, float p_valeur, t_TypeMesure p_type = TM_LONGUEUR,
               const std::string& p_texte = "") {
    noms.Add(p_nom);
    valeurs.Ajouter(p_valeur);
    types.ajouter(p_type);
    textes.Add(p_texte);
  }
  // Returns the formula after substitution without computing it, to check the exact text the
  // grammar will read.
  std::string substituer(const std::string& p_formule, const TStringList* p_nonCoches = nullptr) const {
    t_VariableFormulaEvaluator e;
    e.FFormula = p_formule;
    e.ReplaceVariables(noms, &types, valeurs, &textes, p_nonCoches);
    return e.FFormula;
  }
  // Substitutes as substituer does, then computes. Each call starts again from the bracketed
  // formula, so a value changed in the table between two calls is picked up.
  float calculer(const std::string& p_formule, int32_t p_typeInput = 0, const TStringList* p_nonCoches = nullptr) const {
    t_VariableFormulaEvaluator e;
    e.FFormula = p_formule;
    e.FTypeInput = p_typeInput;
    e.ReplaceVariables(noms, &types, valeurs, &textes, p_nonCoches);
    return e.ReturnResult();
  }
};

// Number facet with a decimal comma: a stream using it writes 1.5 as "1,5".
struct VirguleDecimale : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

class JournalFormules : public IAppender {
public:
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel p_niveau, const std::string& p_sender, const std::string& p_log) override {
    // Lines from other senders are dropped, so the count checked in the test is that of the
    // evaluator alone.
    if (p_sender == "t_VariableFormulaEvaluator") lignes.push_back({p_niveau, p_log});
  }
  std::vector<std::pair<TLogLevel, std::string>> lignes;
};

// The observer receives only the condition's text, so what it gathers goes into this global; a
// test clears it before installing the observer.
std::vector<std::string> g_conditions;
void retenirCondition(const std::string& p_condition) { g_conditions.push_back(p_condition); }

TEST(VariableFormulaEvaluator, CreatesAnExpressionEvaluatorWithASingleResult) {
  t_VariableFormulaEvaluator e;
  EXPECT_EQ(e.FTypeResult, 0);
  EXPECT_EQ(e.FTypeInput, 0);
  EXPECT_TRUE(e.FFormula.empty());
  EXPECT_TRUE(e.FCurrentVariableName.empty());
}

// The name handed back by InitScript is the variable the program assigns, and it is kept in
// FCurrentVariableName too.
TEST(VariableFormulaEvaluator, WritesTheProgramText) {
  t_VariableFormulaEvaluator e;
  e.FFormula = "2*(3+4)";
  std::string nom, programme;
  e.InitScript(nom, programme);
  EXPECT_EQ(nom, "TrmVARFORMULA");
  EXPECT_EQ(e.FCurrentVariableName, "TrmVARFORMULA");
  EXPECT_EQ(programme, "Program Compute;\r\nbegin\r\nTrmVARFORMULA:=(2*(3+4));\r\nend.\r\n");
  EXPECT_FLOAT_EQ(e.ReturnResult(), 14);

  Table t;
  t.ajouter("Luff", 12);
  t_VariableFormulaEvaluator c;
  c.FTypeInput = 1;
  // The closing semicolon is dropped from a condition, which has to fit between the parentheses of
  // the If. A plain formula ending in one fails instead, as "2*3;" does in the table of formulas.
  c.FFormula = "[Luff]>10;";
  c.ReplaceVariables(t.noms, &t.types, t.valeurs, &t.textes, nullptr);
  c.InitScript(nom, programme);
  EXPECT_EQ(programme, "Program Compute;\r\nbegin\r\nIf (12.000>10) then TrmVARFORMULA:=1.0 else "
                       "TrmVARFORMULA:=0.0;\r\nend.\r\n");
  EXPECT_EQ(c.ReturnResult(), 1.0f);
  // c already holds "12.000>10" and wouldn't see this change. The table substitutes afresh, and
  // 8>10 gives 0.
  t.valeurs.SET_valeur(0, 8);
  EXPECT_EQ(t.calculer("[Luff]>10;", 1), 0.0f);

  // The result name must not occur in the formula, even inside quotes, so zeros are added until it
  // is absent: a formula holding TrmVARFORMULA0 also contains TrmVARFORMULA, which leads to
  // TrmVARFORMULA00. The search respects case, so the lower-case spelling doesn't clash.
  for (auto [formule, attendu] : {std::pair{"1+TrmVARFORMULA", "TrmVARFORMULA0"},
                                  std::pair{"'TrmVARFORMULA0'", "TrmVARFORMULA00"},
                                  std::pair{"'trmvarformula'", "TrmVARFORMULA"}}) {
    t_VariableFormulaEvaluator g;
    g.FFormula = formule;
    g.InitScript(nom, programme);
    EXPECT_EQ(nom, attendu) << formule;
  }
}

TEST(VariableFormulaEvaluator, ComputesATableOfFormulas) {
  struct Cas {
    const char* formule;
    double attendu;
  };
  // Conditions are passed as quoted texts, with inner quotes doubled.
  // IfC('IfC(''1<2'',3,4)>3.5',10,20) computes the inner call as 3, finds 3>3.5 false and gives
  // 20. ValueForText ignores case and keeps the last match, so 'b' among 'a','b','B' gives 3; a
  // match without a value beside it gives the default.
  const Cas cas[] = {
      {"IfC('1>2',5,7)", 7},
      {"IfCond('2>1',5,7)", 5},
      {"IfCT('abc','ABC',1,2)", 1},
      {"IfCompareText('abc','abd',1,2)", 2},
      {"IfCT('O''Hara','o''hara',1,2)", 1},
      {"ValueForText('b',['a','b','B'],[1,2,3],9)", 3},
      {"ValueForText('z',['a'],[1],9)", 9},
      {"ValueForText('c',['a','b','c'],[1,2],9)", 9},
      {"ValueForText('a',[],[],9)", 9},
      {"Min(2,2)", 2},
      {"Floor(-1.5)", -2},
      {"Ceil(1.2)", 2},
      {"Hypot(3,4)", 5},
      {"ArcTan2(1,-1)", 3 * M_PI / 4},
      {"LogN(2,8)", 3},
      {"Power(2,0.5)", M_SQRT2},
      {"7 div 2", 3},
      {"7 mod 2", 1},
      {"2+3*4", 14},
      {"-2*-3", 6},
      {"ifc('(1<2) and (3<4)', 1, 0)", 1},
      {"IfC('IfC(''1<2'',3,4)>3.5', 10, 20)", 20},
      {"0.15*10+IfC('0.3>0.2', 0.05, 0)", 1.55},
      // failures
      {"1/0", 0},
      {"2*3;", 0},
      {"1>2", 0},
      {"7.5 div 2", 0},
      {"Foo(1)", 0},
      {"x:=3", 0},
      {"1<2 and 3<4", 0},
      {"uses SysUtils", 0},
      {"", 0},
  };
  // A float can't hold values such as 3π/4 exactly, hence the tolerance. The failures all read 0
  // here; the flag is checked in the next test.
  for (const Cas& c : cas) EXPECT_NEAR(resultat(c.formule), c.attendu, 1e-6) << c.formule;
  EXPECT_EQ(condition("(1<2) and (3<4)"), 1.0f);
  // In Pascal "and" binds tighter than a comparison, so without parentheses this reads as 1<(2 and
  // 3)<4 and gives 0.
  EXPECT_EQ(condition("1<2 and 3<4"), 0.0f);
  EXPECT_EQ(condition("1+1"), 0.0f);  // a number is no condition
}

// 1/0 and 0*5 both return 0; only the flag tells the failure from the true zero.
TEST(VariableFormulaEvaluator, ReportsFailuresThroughTheFlag) {
  bool echec = false;
  EXPECT_EQ(resultat("1/0", &echec), 0.0f);
  EXPECT_TRUE(echec);
  EXPECT_EQ(resultat("Foo(1)", &echec), 0.0f);
  EXPECT_TRUE(echec);
  EXPECT_EQ(resultat("0*5", &echec), 0.0f);
  EXPECT_FALSE(echec);
  // A failing condition is false, not a failure of the formula.
  EXPECT_EQ(resultat("IfC('1/0>0',1,2)", &echec), 2.0f);
  EXPECT_FALSE(echec);
}

TEST(VariableFormulaEvaluator, LogsOneDebugLinePerCompileFailure) {
  TSingletonLogger* logger = GetSingletonLogger();
  // Shared with the logger, so the test's own pointer keeps the lines readable after
  // logger->Free().
  auto journal = std::make_shared<JournalFormules>();
  logger->AddAppender(journal);
  resultat("Foo(1)");
  resultat("1/0");     // a run error: nothing to log
  texte("Foo('a')");  // the text result logs nothing
  logger->Free();
  // Fatal on a wrong count, since the next lines read element 0.
  ASSERT_EQ(journal->lignes.size(), 1u);
  EXPECT_EQ(journal->lignes[0].first, DEBUG_LEVEL);
  EXPECT_NE(journal->lignes[0].second.find("unknown identifier \"Foo\""), std::string::npos)
      << journal->lignes[0].second;
}

TEST(VariableFormulaEvaluator, ReturnsTexts) {
  EXPECT_EQ(texte("IfCS('1<2','a','b')"), "a");
  EXPECT_EQ(texte("IfCondString('1>2','a','b')"), "b");
  EXPECT_EQ(texte("'it''s'"), "it's");
  EXPECT_EQ(texte("2+3"), "");
  EXPECT_EQ(texte("'a'+'b'"), "ab");
  t_VariableFormulaEvaluator e;
  e.FFormula = "'x'";
  e.ReturnResultAsString();
  // The type of the result is 0 on a new evaluator and 2 once a text has been asked for.
  EXPECT_EQ(e.FTypeResult, 2);
}

// Decimals shrink as the absolute value grows: eight up to and including 10, three for 10.5, two
// for 123.456, none for 12345.67 or -20000.4. The sign plays no part in the choice.
TEST(VariableFormulaEvaluator, SubstitutesValuesByMagnitude) {
  const std::pair<float, const char*> cas[] = {{0.5f, "0.50000000"}, {123.456f, "123.46"}, {-20000.4f, "-20000"},
                                               {12345.67f, "12346"},  {10.0f, "10.00000000"}, {10.5f, "10.500"}};
  for (auto [valeur, attendu] : cas) {
    Table t;
    t.ajouter("V", valeur);
    EXPECT_EQ(t.substituer("[V]"), attendu) << valeur;
  }
}

TEST(VariableFormulaEvaluator, SubstitutesWithAPointUnderACommaLocale) {
  // The C++ locale always; the C locale too where a comma-decimal one is installed.
  const std::locale avant = std::locale::global(std::locale(std::locale::classic(), new VirguleDecimale));
  // setlocale returns null and changes nothing when the locale isn't installed, so the C locale is
  // put back below only if this succeeded.
  const bool allemand = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  Table t;
  t.ajouter("A", 1.5f);
  const std::string s = t.substituer("[A]*2");
  const float r = t.calculer("[A]*2.5");
  // Both results are taken before the locales are restored, and compared after, so a failed
  // comparison can't leave the comma in force for later tests.
  std::locale::global(avant);
  if (allemand) std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(s, "1.50000000*2");
  EXPECT_FLOAT_EQ(r, 3.75f);
}

TEST(VariableFormulaEvaluator, SubstitutesTextsNamesAndUncheckedVariables) {
  Table t;
  t.ajouter("Type", 0, TM_TEXT, "Genoa");
  t.ajouter("Luff", 12.35f);
  // Brackets are replaced inside a quoted text as well; the quotes come from the formula, not from
  // the value.
  EXPECT_EQ(t.substituer("IfCT('[Type]','genoa',1,0)"), "IfCT('Genoa','genoa',1,0)");
  EXPECT_EQ(t.calculer("IfCT('[Type]','genoa',1,0)"), 1.0f);
  // Keys match ignoring case, every occurrence.
  EXPECT_EQ(t.substituer("[LUFF]+[luff]"), "12.350+12.350");
  // A bracketed name in the list is used as it stands.
  Table crochets;
  crochets.ajouter("[Head]", 2);
  EXPECT_EQ(crochets.substituer("[head]*2"), "2.00000000*2");

  g_conditions.clear();
  // The observer sees the condition after substitution, "12.350>12" and not "[Luff]>12". The
  // previous observer is put back before anything is compared.
  const t_FormulaConditionObserver avant = SetFormulaConditionObserver(retenirCondition);
  const float r = t.calculer("IfC('[Luff]>12',1,2)");
  SetFormulaConditionObserver(avant);
  EXPECT_EQ(r, 1.0f);
  ASSERT_EQ(g_conditions.size(), 1u);
  EXPECT_EQ(g_conditions[0], "12.350>12");

  // A name in this list is skipped whatever its case. Its brackets stay in the formula, which then
  // fails and gives 0.
  TStringList nonCoches;
  nonCoches.Add("LUFF");
  EXPECT_EQ(t.substituer("[Luff]*2", &nonCoches), "[Luff]*2");
  EXPECT_EQ(t.calculer("[Luff]*2", 0, &nonCoches), 0.0f);
  EXPECT_EQ(t.substituer("[Other]*2"), "[Other]*2");
}

// Substitution goes row by row over the whole formula, so the text put in by one row is searched
// again by the next: [Shape] becomes [Depth], then 0.25000000, and times 4 gives 1. The order of
// the rows therefore matters.
TEST(VariableFormulaEvaluator, LaterRowsSubstituteInsideEarlierValues) {
  Table t;
  t.ajouter("Shape", 0, TM_TEXT, "[Depth]");
  t.ajouter("Depth", 0.25f);
  EXPECT_EQ(t.substituer("[Shape]*4"), "0.25000000*4");
  EXPECT_FLOAT_EQ(t.calculer("[Shape]*4"), 1.0f);
}

// This form has no kinds or numbers, so "7.5" goes in exactly as written rather than as
// 7.50000000. The doubled quotes make the condition 'Dacron'='Dacron', which is true and selects
// the first text.
TEST(VariableFormulaEvaluator, TextOverloadUsesTheValueTexts) {
  TStringList noms, valeurs;
  noms.Add("Cloth");
  valeurs.Add("Dacron");
  noms.Add("Weight");
  valeurs.Add("7.5");
  t_VariableFormulaEvaluator e;
  e.FFormula = "IfCS('''[CLOTH]''=''Dacron''','[Weight] oz','?')";
  e.ReplaceVariables(noms, valeurs, nullptr);
  EXPECT_EQ(e.FFormula, "IfCS('''Dacron''=''Dacron''','7.5 oz','?')");
  EXPECT_EQ(e.ReturnResultAsString(), "7.5 oz");
}

TEST(VariableFormulaEvaluator, ValueTextsWithQuotesOrBracketsStayData) {
  Table t;
  t.ajouter("Note", 0, TM_TEXT, "a') + Foo('");
  t.ajouter("Closing", 0, TM_TEXT, "]");
  // The value text breaks out of the quotes, and the grammar refuses what results.
  EXPECT_EQ(t.calculer("IfCT('[Note]','x',1,2)"), 0.0f);
  // The bracket lands between the quotes as an ordinary character: IfCT(']',']',1,2) compares
  // equal and gives 1.
  EXPECT_EQ(t.calculer("IfCT('[Closing]',']',1,2)"), 1.0f);
}

TEST(VariableFormulaEvaluator, BadInputGivesTheFailureResult) {
  // The length 3 passed with "1+\0" keeps the null byte in the string; built from the pointer
  // alone, it would end before that byte.
  std::vector<std::string> mauvais = {
      std::string(1 << 20, '1'),
      std::string(10000, '(') + "1" + std::string(10000, ')'),
      "'unterminated",
      "[",
      std::string("1+\0", 3) + "2",
      "'\xFF\xFE'",
  };
  // Conditions nested 10 000 deep through the numeric arguments.
  std::string imbrique = "1";
  for (int i = 0; i < 10000; ++i) imbrique = "IfC('1>0'," + imbrique + ",0)";
  mauvais.push_back(imbrique);
  for (const std::string& f : mauvais) {
    bool echec = false;
    // Only the first 40 characters are printed on a failure, as some of these inputs are up to a
    // million characters long.
    EXPECT_EQ(resultat(f, &echec), 0.0f) << f.substr(0, 40);
    EXPECT_TRUE(echec) << f.substr(0, 40);
    EXPECT_EQ(texte(f), "") << f.substr(0, 40);
  }
  // Conditions nested inside conditions: each level doubles the quotes of the one within.
  std::string cond = "1>0";
  // Quotes grow fast here: a level with q quotes becomes 2q+2, so 2, 6, 14 and, after twelve
  // levels, 8190. Each level computes 1 and compares it with 0, so the whole stays true.
  for (int i = 0; i < 12; ++i) {
    std::string cite;
    for (char c : cond) cite += c == '\'' ? std::string("''") : std::string(1, c);
    cond = "IfC('" + cite + "',1,0)>0";
  }
  EXPECT_EQ(condition(cond), 1.0f);
  // Nesting past the limit through the conditions fails instead of recursing on.
  std::string profond = "1>0";
  for (int i = 0; i < 200; ++i) profond = "(" + profond + ")";
  std::string cite;
  for (char c : profond) cite += c == '\'' ? std::string("''") : std::string(1, c);
  std::string externe = "IfC('" + cite + "',1,2)";
  for (int i = 0; i < 100; ++i) externe = "(" + externe + ")";
  EXPECT_EQ(resultat(externe), 2.0f);  // the condition fails: false
  // A formula of the largest accepted length still computes.
  std::string longue = "1";
  while (longue.size() + 2 <= kFormulaLongueurMax) longue += "+1";
  // A text of n ones joined by plus signs has 2n-1 characters, so the sum is (length+1)/2: "1+1+1"
  // has five characters and gives 3.
  EXPECT_FLOAT_EQ(resultat(longue), float((longue.size() + 1) / 2));
}

}  // namespace variable_formula_evaluator_test
