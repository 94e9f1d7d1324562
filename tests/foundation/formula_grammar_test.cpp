/*
 * Checks a small Pascal-like formula language by compiling and running complete program texts. The
 * helpers build the fixed frame around a statement or an expression, compile it against the math
 * function table, and run it only if compilation succeeded. The tests keep the two stages apart:
 * syntax and type mistakes must fail at compile time with a message, while arithmetic errors must
 * compile and then fail when run. The last cases feed oversized, deeply nested or malformed input,
 * which has to be refused without a crash.
 */
#include "foundation/formula_grammar.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace formula_grammar_test {

std::string programme(const std::string& p_instruction) {
  return "Program Compute;\r\nbegin\r\n" + p_instruction + "\r\nend.\r\n";
}

// When compile is false, execute stays false and valeur keeps its default, since the program was
// never run.
struct Issue {
  bool compile = false;
  bool execute = false;
  t_FormulaValue valeur;
  std::string message;
};

// R is the one variable the program may assign. Only the math functions are offered, so any other
// function name is unknown here, and the run gets a null context.
Issue lancer(const std::string& p_texte, t_FormulaResultVar p_type = FRV_SINGLE) {
  const std::array<std::span<const t_FormulaFunction>, 1> tables{FormulaMathFunctions()};
  t_FormulaProgram p;
  Issue r;
  r.compile = p.Compiler(p_texte, "R", p_type, tables, r.message);
  if (r.compile) r.execute = p.Executer(nullptr, r.valeur, r.message);
  return r;
}

// The parentheses belong to the statement being built, so a formula with a stray closing part
// breaks the frame and does not compile.
Issue expression(const std::string& p_formule, t_FormulaResultVar p_type = FRV_SINGLE) {
  return lancer(programme("R:=(" + p_formule + ");"), p_type);
}

TEST(FormulaGrammar, ComputesWithPascalPrecedenceAndTypes) {
  struct Cas {
    const char* formule;
    double attendu;
  };
  // Integer division truncates towards zero, so -7 div 2 is -3 and the remainder -1 keeps the sign
  // of the dividend, while Floor(-1.5) goes down to -2. The twenty-digit literal is too large for
  // a 64-bit integer and is expected as the real 1e20.
  const Cas cas[] = {
      {"2+3*4", 14},        {"-2*-3", 6},         {"7 div 2", 3},      {"7 mod 2", 1},
      {"-7 div 2", -3},     {"-7 mod 2", -1},     {"7/2", 3.5},        {"1 shl 4", 16},
      {"256 shr 4", 16},    {"6 and 3", 2},       {"6 or 3", 7},       {"6 xor 3", 5},
      {"not 0", -1},        {"1.5e1+0.5", 15.5},  {"2E-1", 0.2},       {"+3", 3},
      {"Min(2,2)", 2},      {"Floor(-1.5)", -2},  {"Ceil(1.2)", 2},    {"Hypot(3,4)", 5},
      {"ArcTan2(1,-1)", 3 * M_PI / 4}, {"LogN(2,8)", 3}, {"Power(2,0.5)", M_SQRT2},
      {"MAX(1,3)", 3},      {"AnsiCompareText('abc','ABD')", -1}, {"Log2(8)+Log10(100)", 5},
      {"99999999999999999999", 1e20},
  };
  for (const Cas& c : cas) {
    const Issue r = expression(c.formule);
    ASSERT_TRUE(r.compile && r.execute) << c.formule << ": " << r.message;
    // The tolerance is relative above 1 and absolute below it: 1e-6 for 0.2, but 1e14 for 1e20.
    EXPECT_NEAR(double(r.valeur.reel), c.attendu, 1e-6 * std::max(1.0, std::fabs(c.attendu))) << c.formule;
  }
}

TEST(FormulaGrammar, ConditionsAndTextResults) {
  const Issue si = lancer(programme("If ((1<2) and (3<4)) then R:=1.0 else R:=0.0;"));
  ASSERT_TRUE(si.compile && si.execute) << si.message;
  EXPECT_EQ(si.valeur.reel, 1);
  // Keywords and the result variable are matched without regard to case: r, ELSE and R all work in
  // one statement.
  const Issue sinon = lancer(programme("if 'b'<'a' then r:=1.0 ELSE R:=0.0;"));
  ASSERT_TRUE(sinon.compile && sinon.execute) << sinon.message;
  EXPECT_EQ(sinon.valeur.reel, 0);
  const Issue texte = expression("'it''s'+' ok'", FRV_STRING);
  ASSERT_TRUE(texte.compile && texte.execute);
  EXPECT_EQ(texte.valeur.texte, "it's ok");
  const Issue booleen = expression("(1=1) xor (2=3)", FRV_BOOLEAN);
  ASSERT_TRUE(booleen.compile && booleen.execute);
  EXPECT_TRUE(booleen.valeur.booleen);
  // The right side of a decided "or" is not run.
  const Issue court = lancer(programme("If (1=1) or (1/0>1) then R:=1.0 else R:=0.0;"));
  ASSERT_TRUE(court.compile && court.execute) << court.message;
  EXPECT_EQ(court.valeur.reel, 1);
}

TEST(FormulaGrammar, RefusesWhatTheFrameAndTypesDoNotAllow) {
  // In Pascal, and binds tighter than a comparison, so the first entry reads as 1 < (2 and 3) < 4.
  // That is why the accepted form elsewhere puts each comparison in parentheses.
  const char* refuses[] = {
      "R:=(1<2 and 3<4);",       // a second comparison
      "R:=(1>2);",               // a Boolean into a Single
      "R:=(7.5 div 2);",         // div needs integers
      "R:=(2*3;);",              // the ";" inside the parentheses
      "R:=(Foo(1));",            // not in the tables
      "R:=(x:=3);",              // an assignment inside an expression
      "X:=(1);",                 // another variable
      "R:=(1); R:=(2);",         // a second statement
      "R:=('a'+1);",             // a text and a number
      "R:=(not 1.5);",           // not on a real
      "R:=(Sin(1,2));",          // the argument count
      "R:=(Sqrt('4'));",         // the argument type
      "R:=(['a']);",             // an array outside ValueForText
      "R:=('abc);",              // an unterminated text
      "R:=([1);",                // a lone "["
      "R:=(1 { comment });",     // no comments
      "R:=(Min);",               // a function without its arguments
      "if 1 then R:=1.0 else R:=0.0;",  // a number as a condition
  };
  for (const char* i : refuses) {
    const Issue r = lancer(programme(i));
    EXPECT_FALSE(r.compile) << i;
    EXPECT_FALSE(r.message.empty()) << i;
  }
  EXPECT_FALSE(lancer("Program Compute;\r\nuses SysUtils;\r\nbegin\r\nR:=(1);\r\nend.\r\n").compile);
  EXPECT_FALSE(lancer("Program Other;\r\nbegin\r\nR:=(1);\r\nend.\r\n").compile);
  EXPECT_FALSE(lancer("Program Compute;\r\nvar x: Integer;\r\nbegin\r\nR:=(1);\r\nend.\r\n").compile);
  EXPECT_FALSE(lancer(programme("R:=(1);") + "x").compile);
  EXPECT_FALSE(expression("'a'", FRV_SINGLE).compile);
  EXPECT_FALSE(expression("1", FRV_STRING).compile);
}

TEST(FormulaGrammar, RunErrorsLeaveTheResultUnset) {
  // Division by a constant zero must still compile; the failure belongs to the run, and the value
  // stays at its initial 0.
  for (const char* f : {"1/0", "1 div 0", "5 mod 0", "1e300*1e300", "Sqrt(-1)"}) {
    const Issue r = expression(f);
    ASSERT_TRUE(r.compile) << f << ": " << r.message;
    EXPECT_FALSE(r.execute) << f;
    EXPECT_EQ(r.valeur.reel, 0) << f;
  }
}

TEST(FormulaGrammar, MinAndMaxKeepTheirWrittenComparison) {
  const t_FormulaFunction* min = nullptr;
  for (const t_FormulaFunction& f : FormulaMathFunctions())
    if (std::string(f.nom) == "Min") min = &f;
  ASSERT_NE(min, nullptr);
  EXPECT_EQ(FormulaMathFunctions().size(), 20u);
  t_FormulaValue a[2], r;
  // Every ordered comparison with NaN is false, so the expected NaN shows that Min falls back to
  // its first argument. Written as a < b ? a : b, it would return 1 instead.
  a[0].reel = std::nanl("");
  a[1].reel = 1;
  ASSERT_TRUE(min->appel(nullptr, a, r));
  EXPECT_TRUE(std::isnan(r.reel));
}

TEST(FormulaGrammar, BadInputFailsWithoutCrashing) {
  const std::string profond(10000, '(');
  EXPECT_FALSE(expression(profond + "1" + std::string(10000, ')')).compile);
  EXPECT_FALSE(expression(std::string(10000, '-') + "1").compile);
  // The zero byte is appended on its own because a C string literal would end there and the text
  // after it would be lost.
  std::string nul = "1+";
  nul += '\0';
  nul += "2";
  EXPECT_FALSE(expression(nul).compile);
  // 0xC3 opens a two-byte sequence but 0x28 cannot continue one; 0xA9 in the next check can.
  EXPECT_FALSE(expression("'\xC3\x28'").compile);  // invalid UTF-8
  EXPECT_TRUE(expression("'\xC3\xA9'", FRV_STRING).execute);
  EXPECT_FALSE(expression(std::string(1 << 20, '1')).compile);
  // A long flat sum compiles and runs without deep recursion.
  std::string somme = "1";
  for (int i = 0; i < 20000; ++i) somme += "+1";
  const Issue r = expression(somme);
  ASSERT_TRUE(r.compile && r.execute) << r.message;
  EXPECT_EQ(r.valeur.reel, 20001);
  // Calls count towards the depth as parentheses do.
  std::string appels = "1", appelsPermis = "1";
  // 300 nested calls have to be refused and 200 accepted, which puts the limit between the two.
  for (int i = 0; i < 300; ++i) appels = "Min(" + appels + ",2)";
  for (int i = 0; i < 200; ++i) appelsPermis = "Min(" + appelsPermis + ",2)";
  EXPECT_FALSE(expression(appels).compile);
  EXPECT_TRUE(expression(appelsPermis).execute);
  // Within the limit.
  EXPECT_TRUE(expression(std::string(200, '(') + "1" + std::string(200, ')')).execute);
}

}  // namespace formula_grammar_test
