// The formula language: tokens, a recursive-descent parser that type-checks as it emits a
// postfix code, and the loop that runs that code.

#include "foundation/formula_grammar.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/text_case.h"

namespace {

// Depth of the program being compiled or run: a condition evaluated by a native starts
// its own program one level below the call that runs it.
thread_local int32_t t_profondeurFormule = 0;

enum class Op : uint8_t {
  PushEntier, PushReel, PushTexte,
  VersReel0, VersReel1, ArrondirSimple,
  NegI, NegR, NonB, NonI,
  AddI, AddR, AddT, SubI, SubR, MulI, MulR, DivR, DivI, ModI,
  EtI, OuI, OuxI, OuxB, ShlI, ShrI,
  CmpI, CmpR, CmpT, CmpB,
  SautSiFauxGarde, SautSiVraiGarde, SautSiFaux, Saut,
  Tableau, Appel, Affecter,
};

enum class Rel : uint8_t { Egal, Different, Inf, Sup, InfEgal, SupEgal };

}  // namespace

// One step of the postfix code; op decides which of the other fields count. fonction points into a
// table given to Compiler, so that table must live as long as the compiled program is run.
struct t_FormulaInstruction {
  Op op;
  Rel rel = Rel::Egal;
  t_FormulaType typeTableau = t_FormulaType::TextArray;
  int32_t n = 0;           // jump target, element or argument count
  int32_t profondeur = 0;  // depth of a call
  int64_t entier = 0;
  long double reel = 0;
  std::string texte;
  const t_FormulaFunction* fonction = nullptr;
};

namespace {

struct ErreurFormule {
  std::string message;
};

[[noreturn]] void echouer(std::string p_message) { throw ErreurFormule{std::move(p_message)}; }

// ---- Tokens

enum class Jeton : uint8_t { Ident, Entier, Reel, Texte, Symbole, Fin };

struct t_Jeton {
  Jeton genre = Jeton::Fin;
  std::string texte;  // identifier, decoded text literal or symbol
  int64_t entier = 0;
  long double reel = 0;
  // Counted in bytes from 1, not in characters, so a non-ASCII text literal moves the positions
  // after it by more than its visible length.
  size_t position = 0;
};

// Reads one code point at a time: the lead byte gives the number n of following bytes and the
// first bits, and each following byte adds six. C3 A9 gives n = 1 and cp = 3, then 3 * 64 + 41 =
// 233. ASCII bytes take the short way.
bool utf8Valide(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

bool estLettre(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool estChiffre(char c) { return c >= '0' && c <= '9'; }

// Splits the text into tokens and closes the list with a Fin token, so the parser can look at the
// current token without testing for the end. Non-ASCII characters are accepted inside text
// literals and refused elsewhere.
std::vector<t_Jeton> decouper(std::string_view s) {
  if (!utf8Valide(s)) echouer("invalid UTF-8 text");
  std::vector<t_Jeton> jetons;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\0') echouer("NUL character at " + std::to_string(i + 1));
    // The cast matters where char is signed: a byte of a UTF-8 sequence would be negative and pass
    // for a blank.
    if (static_cast<unsigned char>(c) <= ' ') {
      ++i;
      continue;
    }
    t_Jeton j;
    j.position = i + 1;
    if (estLettre(c)) {
      size_t k = i;
      while (k < s.size() && (estLettre(s[k]) || estChiffre(s[k]))) ++k;
      j.genre = Jeton::Ident;
      j.texte = std::string(s.substr(i, k - i));
      i = k;
    } else if (estChiffre(c)) {
      size_t k = i;
      while (k < s.size() && estChiffre(s[k])) ++k;
      bool reel = false;
      // The dot joins the number only when a digit follows: 2.5 is one real, while 2. gives the
      // integer 2 and then the symbol.
      if (k + 1 < s.size() && s[k] == '.' && estChiffre(s[k + 1])) {
        reel = true;
        ++k;
        while (k < s.size() && estChiffre(s[k])) ++k;
      }
      if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
        reel = true;
        ++k;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k >= s.size() || !estChiffre(s[k])) echouer("exponent without digits at " + std::to_string(i + 1));
        while (k < s.size() && estChiffre(s[k])) ++k;
      }
      const char* debut = s.data() + i;
      const char* fin = s.data() + k;
      if (!reel) {
        // The digits carry no sign here, a minus being a separate token. 9223372036854775807 is
        // the largest integer; one more fails the conversion and is read again below as a real.
        auto r = std::from_chars(debut, fin, j.entier);
        if (r.ec == std::errc()) j.genre = Jeton::Entier;
        else reel = true;  // too large for an integer: a real
      }
      if (reel) {
        auto r = std::from_chars(debut, fin, j.reel);
        if (r.ec == std::errc::result_out_of_range) {
          // A literal past the real range is infinite; the result check refuses it.
          j.reel = std::numeric_limits<long double>::infinity();
        } else if (r.ec != std::errc()) {
          echouer("bad number at " + std::to_string(i + 1));
        }
        j.genre = Jeton::Reel;
      }
      i = k;
    } else if (c == '\'') {
      size_t k = i + 1;
      for (;;) {
        if (k >= s.size()) echouer("unterminated text at " + std::to_string(i + 1));
        if (s[k] == '\'') {
          // Two quotes in a row stand for one quote in the text: 'it''s' gives it's.
          if (k + 1 < s.size() && s[k + 1] == '\'') {
            j.texte += '\'';
            k += 2;
            continue;
          }
          ++k;
          break;
        }
        j.texte += s[k++];
      }
      j.genre = Jeton::Texte;
      i = k;
    } else {
      static constexpr std::string_view kDoubles[] = {":=", "<>", "<=", ">="};
      j.genre = Jeton::Symbole;
      // Two-character symbols come first, or <= would be cut into < and =.
      for (std::string_view d : kDoubles)
        if (s.substr(i, 2) == d) j.texte = std::string(d);
      if (j.texte.empty()) {
        if (std::string_view("+-*/=<>()[],;.").find(c) == std::string_view::npos)
          echouer(std::string("unexpected character '") + c + "' at " + std::to_string(i + 1));
        j.texte = std::string(1, c);
      }
      i += j.texte.size();
    }
    jetons.push_back(std::move(j));
  }
  t_Jeton fin;
  fin.position = s.size() + 1;
  jetons.push_back(fin);
  return jetons;
}

// ---- Parser

bool memeMot(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool estNombre(t_FormulaType t) { return t == t_FormulaType::Integer || t == t_FormulaType::Real; }

const char* nomType(t_FormulaType t) {
  switch (t) {
    case t_FormulaType::Integer: return "Integer";
    case t_FormulaType::Real: return "Extended";
    case t_FormulaType::Boolean: return "Boolean";
    case t_FormulaType::Text: return "String";
    default: return "array";
  }
}

// The integer-only operators of a term, by their word.
struct t_operateurEntier {
  const char* mot;
  Op op;
};
constexpr t_operateurEntier kOperateursEntiersTerme[] = {
    {"div", Op::DivI}, {"mod", Op::ModI}, {"shl", Op::ShlI}, {"shr", Op::ShrI}};

// Recursive descent over the tokens with one method per level: Expression for comparisons,
// ExpressionSimple for sums, Terme for products, Facteur for operands. Each of these returns the
// type of the one value its code leaves on top of the stack, and the caller checks that type and
// emits the operator after both operands. The instructions go straight into the program's own
// vector, so after an error they are incomplete and Compiler clears them.
class Analyseur {
public:
  // Starts from the depth of the thread, not from zero, so a program compiled inside a native
  // shares the nesting limit with the formula that called it.
  Analyseur(std::vector<t_Jeton> p_jetons, std::span<const std::span<const t_FormulaFunction>> p_tables,
            std::vector<t_FormulaInstruction>& p_code)
      : f_jetons(std::move(p_jetons)), f_tables(p_tables), f_code(p_code),
        f_profondeur(t_profondeurFormule) {
    f_code.reserve(f_jetons.size());
  }

  // Accepts one fixed frame around an assignment or an if with two assignments. With a Single
  // result R, if 1 < 2 then R := 3 else R := 4 gives eleven instructions: the condition takes 0 to
  // 2, SautSiFaux is 3 and goes to 8, the first assignment takes 4 to 6, Saut is 7 and goes to 11,
  // the end of the code.
  void Programme(std::string_view p_nomResultat, t_FormulaResultVar p_type) {
    f_nomResultat = p_nomResultat;
    f_typeResultat = p_type;
    attendreMot("program");
    if (courant().genre != Jeton::Ident || !memeMot(courant().texte, "Compute")) erreurIci("\"Compute\" expected");
    ++f_pos;
    attendreSymbole(";");
    attendreMot("begin");
    if (estMot("if")) {
      ++f_pos;
      const t_FormulaType c = Expression();
      if (c != t_FormulaType::Boolean) erreurIci(std::string("Boolean condition expected, found ") + nomType(c));
      // The jump is emitted before its target is known; its index is kept and n is filled in once
      // the code in between exists.
      const size_t sautSinon = emettre(Op::SautSiFaux);
      attendreMot("then");
      Affectation();
      const size_t sautFin = emettre(Op::Saut);
      f_code[sautSinon].n = int32_t(f_code.size());
      attendreMot("else");
      Affectation();
      f_code[sautFin].n = int32_t(f_code.size());
    } else {
      Affectation();
    }
    attendreSymbole(";");
    attendreMot("end");
    attendreSymbole(".");
    if (courant().genre != Jeton::Fin) erreurIci("end of program expected");
  }

private:
  // Raises the nesting depth for one level of the grammar.
  class Niveau {
  public:
    // Bounds the recursion of the parser, and so its use of the call stack, for parentheses,
    // signs, not, calls and arrays. If the limit throws, the destructor does not run and the count
    // stays raised, which no longer matters since the error ends the compilation.
    explicit Niveau(Analyseur& a) : f_a(a) {
      if (++f_a.f_profondeur > kFormulaProfondeurMax) f_a.erreurIci("nesting too deep");
    }
    ~Niveau() { --f_a.f_profondeur; }
    Niveau(const Niveau&) = delete;
    Niveau& operator=(const Niveau&) = delete;

  private:
    Analyseur& f_a;
  };

  // f_pos cannot pass the Fin token: the parser steps over identifiers, literals and symbols it
  // has recognised, and Fin is none of these.
  const t_Jeton& courant() const { return f_jetons[f_pos]; }

  [[noreturn]] void erreurIci(const std::string& p_message) const {
    echouer(p_message + " at " + std::to_string(courant().position));
  }

  bool estMot(std::string_view p_mot) const {
    return courant().genre == Jeton::Ident && memeMot(courant().texte, p_mot);
  }
  bool estSymbole(std::string_view p_symbole) const {
    return courant().genre == Jeton::Symbole && courant().texte == p_symbole;
  }
  void attendreMot(std::string_view p_mot) {
    if (!estMot(p_mot)) erreurIci("\"" + std::string(p_mot) + "\" expected");
    ++f_pos;
  }
  void attendreSymbole(std::string_view p_symbole) {
    if (!estSymbole(p_symbole)) erreurIci("\"" + std::string(p_symbole) + "\" expected");
    ++f_pos;
  }

  size_t emettre(Op p_op) {
    t_FormulaInstruction i;
    i.op = p_op;
    f_code.push_back(std::move(i));
    return f_code.size() - 1;
  }

  void Affectation() {
    if (courant().genre != Jeton::Ident || !memeMot(courant().texte, f_nomResultat))
      erreurIci("assignment to \"" + f_nomResultat + "\" expected");
    ++f_pos;
    attendreSymbole(":=");
    const t_FormulaType t = Expression();
    switch (f_typeResultat) {
      case FRV_SINGLE:
        if (!estNombre(t)) erreurIci(std::string("type mismatch: Single expected, found ") + nomType(t));
        // Affecter reads the real field, so an integer result has to be converted before it.
        if (t == t_FormulaType::Integer) emettre(Op::VersReel0);
        break;
      case FRV_BOOLEAN:
        if (t != t_FormulaType::Boolean) erreurIci(std::string("type mismatch: Boolean expected, found ") + nomType(t));
        break;
      case FRV_STRING:
        if (t != t_FormulaType::Text) erreurIci(std::string("type mismatch: String expected, found ") + nomType(t));
        break;
    }
    emettre(Op::Affecter);
  }

  bool lireRelation(Rel& pv_rel) {
    if (courant().genre != Jeton::Symbole) return false;
    const std::string& s = courant().texte;
    if (s == "=") pv_rel = Rel::Egal;
    else if (s == "<>") pv_rel = Rel::Different;
    else if (s == "<") pv_rel = Rel::Inf;
    else if (s == ">") pv_rel = Rel::Sup;
    else if (s == "<=") pv_rel = Rel::InfEgal;
    else if (s == ">=") pv_rel = Rel::SupEgal;
    else return false;
    return true;
  }

  // One relational operator at most, as Pascal has it.
  t_FormulaType Expression() {
    // The operands are simple expressions, so and and or bind tighter than a comparison: 1 < 2 and
    // 3 < 4 reads 2 and 3 first, then meets a second < and is refused. Parentheses around the
    // comparisons are needed.
    const t_FormulaType g = ExpressionSimple();
    Rel rel;
    if (!lireRelation(rel)) return g;
    ++f_pos;
    const t_FormulaType d = ExpressionSimple();
    Op op;
    if (estNombre(g) && estNombre(d)) {
      // The code of both operands is already emitted, so a left integer lies below the top of the
      // stack and takes VersReel1, a right one VersReel0. Two integers are compared as integers,
      // without a conversion.
      op = Op::CmpR;
      if (g == t_FormulaType::Integer && d == t_FormulaType::Integer) op = Op::CmpI;
      else if (g == t_FormulaType::Integer) emettre(Op::VersReel1);
      else if (d == t_FormulaType::Integer) emettre(Op::VersReel0);
    } else if (g == t_FormulaType::Text && d == t_FormulaType::Text) {
      op = Op::CmpT;
    } else if (g == t_FormulaType::Boolean && d == t_FormulaType::Boolean) {
      op = Op::CmpB;
    } else {
      erreurIci(std::string("type mismatch: ") + nomType(g) + " compared with " + nomType(d));
    }
    f_code[emettre(op)].rel = rel;
    if (lireRelation(rel)) erreurIci("one comparison per expression");
    return t_FormulaType::Boolean;
  }

  // Both operands numbers: the wider kind, with the integer side converted.
  t_FormulaType numerique(t_FormulaType g, t_FormulaType d, Op p_entier, Op p_reel, const char* p_symbole) {
    if (!estNombre(g) || !estNombre(d))
      erreurIci(std::string("type mismatch: ") + nomType(g) + " " + p_symbole + " " + nomType(d));
    if (g == t_FormulaType::Integer && d == t_FormulaType::Integer) {
      emettre(p_entier);
      return t_FormulaType::Integer;
    }
    if (g == t_FormulaType::Integer) emettre(Op::VersReel1);
    if (d == t_FormulaType::Integer) emettre(Op::VersReel0);
    emettre(p_reel);
    return t_FormulaType::Real;
  }

  // and / or: logical (short-cut) on Booleans, bitwise on integers.
  t_FormulaType logique(t_FormulaType g, bool p_et, t_FormulaType (Analyseur::*p_operande)()) {
    const char* symbole = p_et ? "and" : "or";
    if (g == t_FormulaType::Boolean) {
      // The guard jump leaves the left value in place when it already decides the result, and
      // otherwise removes it, so that the right operand takes its place. Both ways one Boolean is
      // left. In (1 > 2) and (1 / 0 > 1) the left side is false and the division is not run.
      const size_t saut = emettre(p_et ? Op::SautSiFauxGarde : Op::SautSiVraiGarde);
      const t_FormulaType d = (this->*p_operande)();
      if (d != t_FormulaType::Boolean)
        erreurIci(std::string("type mismatch: Boolean ") + symbole + " " + nomType(d));
      f_code[saut].n = int32_t(f_code.size());
      return t_FormulaType::Boolean;
    }
    // On integers both operands are run: 6 and 3 gives 2, 6 or 3 gives 7.
    const t_FormulaType d = (this->*p_operande)();
    if (g != t_FormulaType::Integer || d != t_FormulaType::Integer)
      erreurIci(std::string("type mismatch: ") + nomType(g) + " " + symbole + " " + nomType(d));
    emettre(p_et ? Op::EtI : Op::OuI);
    return t_FormulaType::Integer;
  }

  // The integer-only operator of a term at the position; none for another token.
  const t_operateurEntier* operateurEntierIci() const {
    for (const t_operateurEntier& o : kOperateursEntiersTerme)
      if (estMot(o.mot)) return &o;
    return nullptr;
  }

  t_FormulaType entiers(t_FormulaType g, t_FormulaType d, Op p_op, const char* p_symbole) {
    if (g != t_FormulaType::Integer || d != t_FormulaType::Integer)
      erreurIci(std::string("type mismatch: ") + nomType(g) + " " + p_symbole + " " + nomType(d));
    emettre(p_op);
    return t_FormulaType::Integer;
  }

  t_FormulaType ExpressionSimple() {
    // The loop makes the operators left-associative: 10 - 4 - 3 is 6 - 3 = 3. After each round g
    // is the type of everything read so far.
    t_FormulaType g = Terme();
    for (;;) {
      if (estSymbole("+")) {
        ++f_pos;
        const t_FormulaType d = Terme();
        if (g == t_FormulaType::Text && d == t_FormulaType::Text) {
          emettre(Op::AddT);
        } else {
          g = numerique(g, d, Op::AddI, Op::AddR, "+");
        }
      } else if (estSymbole("-")) {
        ++f_pos;
        g = numerique(g, Terme(), Op::SubI, Op::SubR, "-");
      } else if (estMot("or")) {
        ++f_pos;
        g = logique(g, false, &Analyseur::Terme);
      } else if (estMot("xor")) {
        ++f_pos;
        const t_FormulaType d = Terme();
        if (g == t_FormulaType::Boolean && d == t_FormulaType::Boolean) emettre(Op::OuxB);
        else g = entiers(g, d, Op::OuxI, "xor");
      } else {
        return g;
      }
    }
  }

  t_FormulaType Terme() {
    t_FormulaType g = Facteur();
    for (;;) {
      if (estSymbole("*")) {
        ++f_pos;
        g = numerique(g, Facteur(), Op::MulI, Op::MulR, "*");
      } else if (estSymbole("/")) {
        ++f_pos;
        const t_FormulaType d = Facteur();
        if (!estNombre(g) || !estNombre(d))
          erreurIci(std::string("type mismatch: ") + nomType(g) + " / " + nomType(d));
        // The slash gives a real even for two integers, 7 / 2 = 3.5, where 7 div 2 gives 3.
        if (g == t_FormulaType::Integer) emettre(Op::VersReel1);
        if (d == t_FormulaType::Integer) emettre(Op::VersReel0);
        emettre(Op::DivR);
        g = t_FormulaType::Real;
      } else if (const t_operateurEntier* o = operateurEntierIci()) {
        ++f_pos;
        g = entiers(g, Facteur(), o->op, o->mot);
      } else if (estMot("and")) {
        ++f_pos;
        g = logique(g, true, &Analyseur::Facteur);
      } else {
        return g;
      }
    }
  }

  t_FormulaType Facteur() {
    const t_Jeton& j = courant();
    switch (j.genre) {
      case Jeton::Entier: {
        f_code[emettre(Op::PushEntier)].entier = j.entier;
        ++f_pos;
        return t_FormulaType::Integer;
      }
      case Jeton::Reel: {
        f_code[emettre(Op::PushReel)].reel = j.reel;
        ++f_pos;
        return t_FormulaType::Real;
      }
      case Jeton::Texte: {
        f_code[emettre(Op::PushTexte)].texte = j.texte;
        ++f_pos;
        return t_FormulaType::Text;
      }
      case Jeton::Symbole: {
        if (j.texte == "(") {
          Niveau niveau(*this);
          ++f_pos;
          const t_FormulaType t = Expression();
          attendreSymbole(")");
          return t;
        }
        if (j.texte == "-" || j.texte == "+") {
          Niveau niveau(*this);
          const bool moins = j.texte == "-";
          ++f_pos;
          // The sign applies to the next factor alone, before any product: -7 mod 4 is (-7) mod 4
          // = -3. A sign may also follow an operator, as in 2 * -3.
          const t_FormulaType t = Facteur();
          if (!estNombre(t)) erreurIci(std::string("number expected after a sign, found ") + nomType(t));
          if (moins) emettre(t == t_FormulaType::Integer ? Op::NegI : Op::NegR);
          return t;
        }
        erreurIci("\"" + j.texte + "\" not expected");
      }
      case Jeton::Ident: {
        if (memeMot(j.texte, "not")) {
          Niveau niveau(*this);
          ++f_pos;
          const t_FormulaType t = Facteur();
          if (t == t_FormulaType::Boolean) emettre(Op::NonB);
          else if (t == t_FormulaType::Integer) emettre(Op::NonI);
          else erreurIci(std::string("type mismatch: not ") + nomType(t));
          return t;
        }
        return Appel();
      }
      case Jeton::Fin: erreurIci("unexpected end of program");
    }
    erreurIci("syntax error");
  }

  const t_FormulaFunction* chercherFonction(std::string_view p_nom) const {
    // The tables are searched in the order given, so a name in an earlier table hides the same
    // name in a later one.
    for (std::span<const t_FormulaFunction> table : f_tables)
      for (const t_FormulaFunction& f : table)
        if (memeMot(f.nom, p_nom)) return &f;
    return nullptr;
  }

  t_FormulaType Appel() {
    Niveau niveau(*this);
    const t_FormulaFunction* f = chercherFonction(courant().texte);
    if (!f) erreurIci("unknown identifier \"" + courant().texte + "\"");
    ++f_pos;
    // The parentheses are required even for a function without parameters.
    attendreSymbole("(");
    for (uint8_t a = 0; a < f->nbParams; ++a) {
      if (a > 0) attendreSymbole(",");
      Argument(f->params[a]);
    }
    attendreSymbole(")");
    const size_t i = emettre(Op::Appel);
    f_code[i].fonction = f;
    f_code[i].n = f->nbParams;
    // The level of this call, with its own Niveau counted. Executer sets it for the thread while
    // the function runs, so a program started by the function goes on from here.
    f_code[i].profondeur = f_profondeur;
    switch (f->resultat) {
      case t_FormulaResult::Single:
      case t_FormulaResult::Extended: return t_FormulaType::Real;
      case t_FormulaResult::Integer: return t_FormulaType::Integer;
      case t_FormulaResult::Text: return t_FormulaType::Text;
    }
    return t_FormulaType::Real;
  }

  void ArgumentReel(bool p_simple) {
    const t_FormulaType t = Expression();
    if (!estNombre(t)) erreurIci(std::string("type mismatch: number expected, found ") + nomType(t));
    if (t == t_FormulaType::Integer) emettre(Op::VersReel0);
    // A Single parameter receives the value as a float holds it, so 0.1 arrives as the float
    // nearest to it and not with the wider precision of the stack.
    if (p_simple) emettre(Op::ArrondirSimple);
  }

  void Argument(t_FormulaParam p_param) {
    switch (p_param) {
      case t_FormulaParam::Single:
      case t_FormulaParam::Extended: ArgumentReel(p_param == t_FormulaParam::Single); return;
      case t_FormulaParam::Text: {
        const t_FormulaType t = Expression();
        if (t != t_FormulaType::Text) erreurIci(std::string("type mismatch: String expected, found ") + nomType(t));
        return;
      }
      case t_FormulaParam::TextArray:
      case t_FormulaParam::SingleArray: {
        Niveau niveau(*this);
        attendreSymbole("[");
        int32_t n = 0;
        // An empty pair of brackets is accepted and gives an array of no elements.
        if (!estSymbole("]")) {
          for (;;) {
            if (p_param == t_FormulaParam::SingleArray) {
              ArgumentReel(true);
            } else {
              const t_FormulaType t = Expression();
              if (t != t_FormulaType::Text) erreurIci(std::string("type mismatch: String expected, found ") + nomType(t));
            }
            ++n;
            if (!estSymbole(",")) break;
            ++f_pos;
          }
        }
        attendreSymbole("]");
        const size_t i = emettre(Op::Tableau);
        f_code[i].n = n;
        f_code[i].typeTableau =
            p_param == t_FormulaParam::SingleArray ? t_FormulaType::RealArray : t_FormulaType::TextArray;
        return;
      }
    }
  }

  std::vector<t_Jeton> f_jetons;
  size_t f_pos = 0;
  std::span<const std::span<const t_FormulaFunction>> f_tables;
  std::vector<t_FormulaInstruction>& f_code;
  int32_t f_profondeur;
  std::string f_nomResultat;
  t_FormulaResultVar f_typeResultat = FRV_SINGLE;
};

// ---- Run

int64_t enveloppe(uint64_t v) { return static_cast<int64_t>(v); }

// Relations on values of one kind. With a NaN on either side Different is true and the other five
// are false. Texts are ordered by their bytes, so upper case comes before lower case and Z before
// a.
template <typename T>
bool comparer(Rel r, const T& a, const T& b) {
  switch (r) {
    case Rel::Egal: return a == b;
    case Rel::Different: return a != b;
    case Rel::Inf: return a < b;
    case Rel::Sup: return a > b;
    case Rel::InfEgal: return a <= b;
    case Rel::SupEgal: return a >= b;
  }
  return false;
}

// The current depth while a native runs, so that a program it starts counts from there.
class ProfondeurAppel {
public:
  // Keeps the previous depth and puts it back in the destructor, so the count is restored when a
  // native throws as well as when it returns.
  explicit ProfondeurAppel(int32_t p) : f_avant(t_profondeurFormule) { t_profondeurFormule = p; }
  ~ProfondeurAppel() { t_profondeurFormule = f_avant; }
  ProfondeurAppel(const ProfondeurAppel&) = delete;
  ProfondeurAppel& operator=(const ProfondeurAppel&) = delete;

private:
  int32_t f_avant;
};

// ---- Mathematical functions

t_FormulaValue& reel(t_FormulaValue& v, long double x) {
  v.type = t_FormulaType::Real;
  v.reel = x;
  return v;
}

// The arguments can be read as reel without looking at their type, since the declared Extended
// parameters make the parser convert integers. A value outside the domain gives a NaN or an
// infinity and still returns true; Affecter refuses it if it reaches a Single result.
#define TRM_FORMULE_MATH1(NOM, EXPR)                                            \
  bool NOM(void*, const t_FormulaValue* a, t_FormulaValue& r) {                 \
    const long double x = a[0].reel;                                            \
    reel(r, EXPR);                                                              \
    return true;                                                                \
  }
// x is the first argument and y the second, which decides the meaning of each formula: LogN(2, 8)
// is ln 8 / ln 2 = 3.
#define TRM_FORMULE_MATH2(NOM, EXPR)                                            \
  bool NOM(void*, const t_FormulaValue* a, t_FormulaValue& r) {                 \
    const long double x = a[0].reel, y = a[1].reel;                             \
    reel(r, EXPR);                                                              \
    return true;                                                                \
  }

TRM_FORMULE_MATH1(mathCos, std::cos(x))
TRM_FORMULE_MATH1(mathSin, std::sin(x))
TRM_FORMULE_MATH1(mathTan, std::tan(x))
TRM_FORMULE_MATH1(mathArcCos, std::acos(x))
TRM_FORMULE_MATH1(mathArcSin, std::asin(x))
TRM_FORMULE_MATH1(mathArcTan, std::atan(x))
TRM_FORMULE_MATH2(mathArcTan2, std::atan2(x, y))  // (Y, X)
TRM_FORMULE_MATH1(mathLn, std::log(x))
TRM_FORMULE_MATH1(mathSqrt, std::sqrt(x))
TRM_FORMULE_MATH1(mathCoTan, 1 / std::tan(x))
TRM_FORMULE_MATH1(mathLog10, std::log10(x))
TRM_FORMULE_MATH1(mathLog2, std::log2(x))
TRM_FORMULE_MATH2(mathLogN, std::log(y) / std::log(x))  // (Base, X)
TRM_FORMULE_MATH2(mathPower, std::pow(x, y))
// Written as the comparison says, so that a NaN first argument is returned.
TRM_FORMULE_MATH2(mathMin, x > y ? y : x)
TRM_FORMULE_MATH2(mathMax, x < y ? y : x)
TRM_FORMULE_MATH1(mathFloor, std::floor(x))
TRM_FORMULE_MATH1(mathCeil, std::ceil(x))

#undef TRM_FORMULE_MATH1
#undef TRM_FORMULE_MATH2

// The larger magnitude times the root of 1 + ratio², so that large sides do not overflow.
bool mathHypot(void*, const t_FormulaValue* a, t_FormulaValue& r) {
  long double x = std::fabs(a[0].reel), y = std::fabs(a[1].reel);
  if (x < y) std::swap(x, y);
  // Two zero sides would give 0 / 0 in the ratio, a NaN.
  if (x == 0) {
    reel(r, 0);
    return true;
  }
  // After the swap the ratio of finite sides is at most 1. For 3 and 4, q is 0.75, the root of
  // 1.5625 is 1.25, and times 4 gives 5.
  const long double q = y / x;
  reel(r, x * std::sqrt(1 + q * q));
  return true;
}

bool mathAnsiCompareText(void*, const t_FormulaValue* a, t_FormulaValue& r) {
  r.type = t_FormulaType::Integer;
  r.entier = AnsiCompareText(a[0].texte, a[1].texte);
  return true;
}

using P = t_FormulaParam;
// Name, parameter count, parameter kinds, result kind, function. The count must agree with the
// kinds listed, because the parser reads that many arguments and Executer passes that many values.
// The result kind must match the field the function fills: AnsiCompareText sets entier and is
// declared Integer.
constexpr t_FormulaFunction kFonctionsMath[] = {
    {"Cos", 1, {P::Extended}, t_FormulaResult::Extended, mathCos},
    {"Sin", 1, {P::Extended}, t_FormulaResult::Extended, mathSin},
    {"Tan", 1, {P::Extended}, t_FormulaResult::Extended, mathTan},
    {"ArcCos", 1, {P::Extended}, t_FormulaResult::Extended, mathArcCos},
    {"ArcSin", 1, {P::Extended}, t_FormulaResult::Extended, mathArcSin},
    {"ArcTan", 1, {P::Extended}, t_FormulaResult::Extended, mathArcTan},
    {"ArcTan2", 2, {P::Extended, P::Extended}, t_FormulaResult::Extended, mathArcTan2},
    {"Ln", 1, {P::Extended}, t_FormulaResult::Extended, mathLn},
    {"Sqrt", 1, {P::Extended}, t_FormulaResult::Extended, mathSqrt},
    {"CoTan", 1, {P::Extended}, t_FormulaResult::Extended, mathCoTan},
    {"Hypot", 2, {P::Extended, P::Extended}, t_FormulaResult::Extended, mathHypot},
    {"Log10", 1, {P::Extended}, t_FormulaResult::Extended, mathLog10},
    {"Log2", 1, {P::Extended}, t_FormulaResult::Extended, mathLog2},
    {"LogN", 2, {P::Extended, P::Extended}, t_FormulaResult::Extended, mathLogN},
    {"Power", 2, {P::Extended, P::Extended}, t_FormulaResult::Extended, mathPower},
    {"Min", 2, {P::Extended, P::Extended}, t_FormulaResult::Extended, mathMin},
    {"Max", 2, {P::Extended, P::Extended}, t_FormulaResult::Extended, mathMax},
    {"Floor", 1, {P::Extended}, t_FormulaResult::Extended, mathFloor},
    {"Ceil", 1, {P::Extended}, t_FormulaResult::Extended, mathCeil},
    {"AnsiCompareText", 2, {P::Text, P::Text}, t_FormulaResult::Integer, mathAnsiCompareText},
};

}  // namespace

std::span<const t_FormulaFunction> FormulaMathFunctions() { return kFonctionsMath; }

t_FormulaProgram::t_FormulaProgram() = default;
t_FormulaProgram::~t_FormulaProgram() = default;

// Any earlier program is dropped first, so after a failure the object holds no code and Executer
// refuses to run it. The message is empty on success. Tokenizing runs to the end before parsing
// starts, so a bad character is reported ahead of any syntax error before it.
bool t_FormulaProgram::Compiler(std::string_view p_texte, std::string_view p_nomResultat,
                                t_FormulaResultVar p_type,
                                std::span<const std::span<const t_FormulaFunction>> p_tables,
                                std::string& pv_message) {
  f_code.clear();
  f_type = p_type;
  f_compile = false;
  pv_message.clear();
  try {
    // The frame around a formula of the longest length stays well within this.
    if (p_texte.size() > kFormulaLongueurMax + 4096) echouer("program text too long");
    // Stops a formula that reaches itself through a native: each such round starts one call
    // deeper, and at the limit no further program compiles.
    if (t_profondeurFormule >= kFormulaProfondeurMax) echouer("nesting too deep");
    Analyseur analyseur(decouper(p_texte), p_tables, f_code);
    analyseur.Programme(p_nomResultat, p_type);
  } catch (const ErreurFormule& e) {
    f_code.clear();
    pv_message = e.message;
    return false;
  }
  f_compile = true;
  return true;
}

// Runs the code on a stack of its own and leaves the program unchanged, so a native may run the
// same program again while it is in progress. The result keeps a default value of the right type
// until Affecter stores one, and so after an error too.
bool t_FormulaProgram::Executer(void* p_contexte, t_FormulaValue& pv_resultat, std::string& pv_message) const {
  pv_resultat = t_FormulaValue();
  pv_resultat.type = f_type == FRV_SINGLE    ? t_FormulaType::Real
                     : f_type == FRV_BOOLEAN ? t_FormulaType::Boolean
                                             : t_FormulaType::Text;
  pv_message.clear();
  if (!f_compile) {
    pv_message = "no compiled program";
    return false;
  }
  // The stack is not tested for missing operands: the parser has checked the types and emitted
  // every operator after its operands, so they are there.
  std::vector<t_FormulaValue> pile;
  pile.reserve(16);
  auto erreur = [&](const char* p_message) {
    pv_message = p_message;
    return false;
  };
  const size_t n = f_code.size();
  size_t ip = 0;
  while (ip < n) {
    const t_FormulaInstruction& ins = f_code[ip++];
    switch (ins.op) {
      case Op::PushEntier: {
        t_FormulaValue v;
        v.entier = ins.entier;
        pile.push_back(std::move(v));
        break;
      }
      case Op::PushReel: {
        t_FormulaValue v;
        reel(v, ins.reel);
        pile.push_back(std::move(v));
        break;
      }
      case Op::PushTexte: {
        t_FormulaValue v;
        v.type = t_FormulaType::Text;
        v.texte = ins.texte;
        pile.push_back(std::move(v));
        break;
      }
      case Op::VersReel0: reel(pile.back(), static_cast<long double>(pile.back().entier)); break;
      case Op::VersReel1: {
        t_FormulaValue& v = pile[pile.size() - 2];
        reel(v, static_cast<long double>(v.entier));
        break;
      }
      case Op::ArrondirSimple: pile.back().reel = static_cast<float>(pile.back().reel); break;
      // The smallest integer has no positive counterpart; negated as unsigned it stays as it is.
      case Op::NegI: pile.back().entier = enveloppe(0 - uint64_t(pile.back().entier)); break;
      case Op::NegR: pile.back().reel = -pile.back().reel; break;
      case Op::NonB: pile.back().booleen = !pile.back().booleen; break;
      case Op::NonI: pile.back().entier = ~pile.back().entier; break;
      case Op::SautSiFauxGarde:
        if (!pile.back().booleen) ip = size_t(ins.n);
        else pile.pop_back();
        break;
      case Op::SautSiVraiGarde:
        if (pile.back().booleen) ip = size_t(ins.n);
        else pile.pop_back();
        break;
      case Op::SautSiFaux: {
        const bool c = pile.back().booleen;
        pile.pop_back();
        if (!c) ip = size_t(ins.n);
        break;
      }
      case Op::Saut: ip = size_t(ins.n); break;
      case Op::Tableau: {
        t_FormulaValue v;
        v.type = ins.typeTableau;
        // The n elements are the top of the stack, the first one deepest, so walking up from debut
        // keeps the written order.
        const size_t debut = pile.size() - size_t(ins.n);
        for (size_t k = debut; k < pile.size(); ++k) {
          if (v.type == t_FormulaType::RealArray) v.reels.push_back(pile[k].reel);
          else v.textes.push_back(std::move(pile[k].texte));
        }
        pile.resize(debut);
        pile.push_back(std::move(v));
        break;
      }
      case Op::Appel: {
        // The arguments lie side by side in the stack, the first at debut, and are passed in
        // place. The pointer holds during the call because nothing is added to this stack until
        // the function returns; a nested program has its own.
        const size_t debut = pile.size() - size_t(ins.n);
        t_FormulaValue r;
        bool ok;
        {
          ProfondeurAppel profondeur(ins.profondeur);
          ok = ins.fonction->appel(p_contexte, pile.data() + debut, r);
        }
        if (!ok) return erreur("run error in a function");
        // Brings a Single result to float precision, which the long double of the stack would
        // otherwise exceed.
        if (ins.fonction->resultat == t_FormulaResult::Single) r.reel = static_cast<float>(r.reel);
        pile.resize(debut);
        pile.push_back(std::move(r));
        break;
      }
      case Op::Affecter: {
        t_FormulaValue v = std::move(pile.back());
        pile.pop_back();
        if (f_type == FRV_SINGLE) {
          // The range check comes after the narrowing: 1e39 is finite on the stack but infinite as
          // a float, and is refused like a NaN. Boolean and text results pass without it.
          const float f = static_cast<float>(v.reel);
          if (!std::isfinite(f)) return erreur("floating point overflow or invalid operation");
          v.reel = f;
        }
        pv_resultat = std::move(v);
        break;
      }
      default: {
        // Binary operators.
        t_FormulaValue d = std::move(pile.back());
        pile.pop_back();
        t_FormulaValue& g = pile.back();
        switch (ins.op) {
          // Computed unsigned, where overflow wraps instead of being undefined:
          // 9223372036854775807 + 1 gives -9223372036854775808.
          case Op::AddI: g.entier = enveloppe(uint64_t(g.entier) + uint64_t(d.entier)); break;
          case Op::SubI: g.entier = enveloppe(uint64_t(g.entier) - uint64_t(d.entier)); break;
          case Op::MulI: g.entier = enveloppe(uint64_t(g.entier) * uint64_t(d.entier)); break;
          case Op::AddR: g.reel += d.reel; break;
          case Op::SubR: g.reel -= d.reel; break;
          case Op::MulR: g.reel *= d.reel; break;
          case Op::AddT: g.texte += d.texte; break;
          case Op::DivR:
            if (d.reel == 0) return erreur("division by zero");
            g.reel /= d.reel;
            break;
          case Op::DivI:
          case Op::ModI:
            if (d.entier == 0) return erreur("division by zero");
            // The smallest integer divided by -1 does not fit and is undefined in C++, for the
            // remainder too. The quotient is formed as a wrapping negation instead, and the
            // remainder by -1 is 0.
            if (d.entier == -1) {
              g.entier = ins.op == Op::DivI ? enveloppe(0 - uint64_t(g.entier)) : 0;
            } else {
              // Both truncate toward zero: -7 div 2 is -3 and -7 mod 2 is -1.
              g.entier = ins.op == Op::DivI ? g.entier / d.entier : g.entier % d.entier;
            }
            break;
          case Op::EtI: g.entier &= d.entier; break;
          case Op::OuI: g.entier |= d.entier; break;
          case Op::OuxI: g.entier ^= d.entier; break;
          case Op::OuxB: g.booleen = g.booleen != d.booleen; break;
          // The mask keeps the count in 0 to 63, as a shift by 64 or more is undefined: 1 shl 65
          // gives 2.
          case Op::ShlI: g.entier = enveloppe(uint64_t(g.entier) << (d.entier & 63)); break;
          // Zeros come in from the left, also for negative values: -1 shr 60 gives 15.
          case Op::ShrI: g.entier = enveloppe(uint64_t(g.entier) >> (d.entier & 63)); break;
          case Op::CmpI: g.booleen = comparer(ins.rel, g.entier, d.entier); break;
          case Op::CmpR: g.booleen = comparer(ins.rel, g.reel, d.reel); break;
          case Op::CmpT: g.booleen = comparer(ins.rel, g.texte, d.texte); break;
          case Op::CmpB: g.booleen = comparer(ins.rel, g.booleen, d.booleen); break;
          default: return erreur("bad instruction");
        }
        // The comparison has overwritten a number or text in place, so its type has to be
        // corrected.
        if (ins.op >= Op::CmpI && ins.op <= Op::CmpB) g.type = t_FormulaType::Boolean;
        break;
      }
    }
  }
  return true;
}
