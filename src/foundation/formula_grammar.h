#pragma once
// The formula language of parametric settings and measurement rules: a fixed one-statement
// program ("Program Compute;", "begin", one statement, "end.") over a Pascal expression
// grammar, checked for types before it runs. There are no declarations, loops or other
// statements, and the only calls are to the function tables the caller passes, so a
// formula read from a file can neither run code nor hang the viewer.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Longest formula text accepted after substitution (bytes).
inline constexpr size_t kFormulaLongueurMax = 64 * 1024;
// Deepest nesting of parentheses, calls, unary operators and nested condition programs.
inline constexpr int32_t kFormulaProfondeurMax = 256;

enum class t_FormulaType : uint8_t { Integer, Real, Boolean, Text, TextArray, RealArray };

// One value of the running program. Reals are computed in long double.
struct t_FormulaValue {
  t_FormulaType type = t_FormulaType::Integer;
  int64_t entier = 0;
  long double reel = 0;
  bool booleen = false;
  std::string texte;
  std::vector<std::string> textes;
  std::vector<long double> reels;
};

// How a function declares a parameter. Single parameters arrive rounded to float.
enum class t_FormulaParam : uint8_t { Single, Extended, Text, TextArray, SingleArray };
enum class t_FormulaResult : uint8_t { Single, Extended, Integer, Text };

// A native routine; the arguments come converted to the declared kinds. False stops the
// run with a run error.
using t_FormulaNative = bool (*)(void* p_contexte, const t_FormulaValue* p_args,
                                 t_FormulaValue& pv_resultat);

struct t_FormulaFunction {
  const char* nom;  // compared ignoring case
  uint8_t nbParams;
  t_FormulaParam params[4];
  t_FormulaResult resultat;
  t_FormulaNative appel;
};

// The twenty mathematical functions shared by every formula user ("Cos" … "AnsiCompareText").
std::span<const t_FormulaFunction> FormulaMathFunctions();

// The kind of the result variable: 0 Single, 1 Boolean, 2 String.
enum t_FormulaResultVar : int32_t { FRV_SINGLE = 0, FRV_BOOLEAN = 1, FRV_STRING = 2 };

struct t_FormulaInstruction;

// A compiled program. Compile once, run any number of times.
class t_FormulaProgram {
public:
  t_FormulaProgram();
  ~t_FormulaProgram();
  t_FormulaProgram(const t_FormulaProgram&) = delete;
  t_FormulaProgram& operator=(const t_FormulaProgram&) = delete;

  // Parses and type-checks the program text; the statement may assign only to the result
  // variable (compared ignoring case). False with a message on any fault.
  bool Compiler(std::string_view p_texte, std::string_view p_nomResultat, t_FormulaResultVar p_type,
                std::span<const std::span<const t_FormulaFunction>> p_tables, std::string& pv_message);
  // Runs the compiled program; p_contexte reaches every native. The result variable starts
  // as 0, False or ""; a run error (division by zero, a non-finite Single) leaves it as it
  // was and returns false with a message.
  bool Executer(void* p_contexte, t_FormulaValue& pv_resultat, std::string& pv_message) const;

private:
  std::vector<t_FormulaInstruction> f_code;
  t_FormulaResultVar f_type = FRV_SINGLE;
  bool f_compile = false;
};
