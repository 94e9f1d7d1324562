// Token readers, "name=value" readers, splitting, separators and character tests.

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>

#include "foundation/ke_toolsGen.h"
#include "foundation/ke_toolsGen_internal.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"

namespace tools_gen {

// Parses numbers and takes tokens, values and list parts out of text. The token readers find a
// start past blanks and delimiters, then cut the token from the front of the caller's string, so
// repeated calls walk along a line. The "name=value" readers drop the name first, then use one of
// those readers and convert its token, with the default as fallback. Character tests and counts
// step through code points with CharLength and CharAt. The one thing kept between calls is the
// locale behind EstChiffre and EstLettre.
bool ParsePointReal(std::string_view text, double& value) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t i = 0, end = text.size();
  while (i < end && blank(text[i])) ++i;
  while (end > i && blank(text[end - 1])) --end;
  // The number is rebuilt here in a form std::from_chars takes, since that function refuses a
  // leading "+" but would accept "inf" and "nan".
  std::string normal;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') normal += '-';
    ++i;
  }
  int mantissaDigits = 0;
  bool seenPoint = false;
  for (; i < end; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      normal += c;
      ++mantissaDigits;
    } else if (c == '.' && !seenPoint) {
      normal += '.';
      seenPoint = true;
    } else {
      break;
    }
  }
  // Digits count on both sides of the point, so ".5" and "5." pass while "." and "-" fail.
  if (mantissaDigits == 0) return false;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    normal += 'e';
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    int exponentDigits = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i, ++exponentDigits) normal += text[i];
    if (exponentDigits == 0) return false;
  }
  // Whatever stopped the scan early, such as the second point of "1.2.3", makes the whole text
  // fail.
  if (i != end) return false;
  double parsed = 0;
  auto result = std::from_chars(normal.data(), normal.data() + normal.size(), parsed);
  // from_chars reports "1e400" as out of range. value is written only after this test, so callers
  // keep theirs on failure.
  if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) return false;
  value = parsed;
  return true;
}

bool ParsePointSingle(std::string_view text, float& value) {
  double wide = 0;
  // The range is tested while the number is still a double, because converting one beyond the
  // float range is undefined.
  if (!ParsePointReal(text, wide) || std::fabs(wide) > double(std::numeric_limits<float>::max()))
    return false;
  value = float(wide);
  return true;
}

namespace {

// Length of a well-formed UTF-8 sequence starting at i, 0 when malformed.
size_t sequenceLength(std::string_view text, size_t i) {
  unsigned char b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) return 1;
  // The lead byte gives the length. Continuation bytes and values from 0xF8 up give 0, as does a
  // sequence cut off by the end of the text.
  size_t n = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xC0 && b < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

// The result is at least 1, so loops that advance by it end. i must be below text.size(), because
// the byte there is read unchecked.
size_t CharLength(std::string_view text, size_t i) {
  size_t n = sequenceLength(text, i);
  return n == 0 ? 1 : n;
}

char32_t CharAt(std::string_view text, size_t i) {
  size_t n = sequenceLength(text, i);
  if (n == 0) return 0xFFFD;
  unsigned char b = static_cast<unsigned char>(text[i]);
  if (n == 1) return b;
  // Masks the length bits off the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. C3 A9 gives
  // 3, then 3 << 6 | 0x29, which is 0xE9.
  char32_t c = b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return c;
}

}  // namespace tools_gen

using namespace tools_gen;

namespace {

size_t skipBlanks(const std::string& text, size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// Takes the token starting at `start`, ended by the first of `cuts`; the text keeps
// what follows it.
std::string takeTokenBefore(std::string& text, size_t start, std::string_view cuts) {
  size_t end = text.find_first_of(cuts, start);
  if (end == std::string::npos) end = text.size();
  std::string token = text.substr(start, end - start);
  // Erasing from 0 also removes the skipped prefix, but the delimiter stays for the next reader to
  // skip.
  text.erase(0, end);
  return token;
}

// Only the first "=" counts: "a=b=c" leaves "b=c".
void dropName(std::string& text) {
  size_t equal = text.find('=');
  if (equal != std::string::npos) text.erase(0, equal + 1);
}

bool str01ToBool(const std::string& text, bool defaut) {
  std::string trimmed = Trim(text);
  if (trimmed.empty()) return defaut;
  return trimmed == "1";
}

// Visits each character until f returns false.
template <typename F>
void forEachChar(const std::string& text, F&& f) {
  for (size_t i = 0; i < text.size(); i += CharLength(text, i))
    if (!f(CharAt(text, i))) return;
}

}  // namespace

// ---- Token readers -------------------------------------------------------------------

std::string LireJeton(std::string& p_texte, bool p_couperAuBlanc, bool p_couperParenthese,
                      bool p_sauterPointVirgule) {
  size_t i = skipBlanks(p_texte, 0);
  if (i < p_texte.size()) {
    char c = p_texte[i];
    // Skipping a single delimiter keeps empty fields: ",,b" gives "" and leaves ",b", and the next
    // call gives "b". Without the flag, a text starting with ";" gives "" and keeps its ";".
    if (std::string_view("\t\n#(),:[{").find(c) != std::string_view::npos ||
        (p_sauterPointVirgule && c == ';'))
      i = skipBlanks(p_texte, i + 1);
  }
  std::string cuts = ";,)\t";
  if (p_couperAuBlanc) cuts += ' ';
  if (p_couperParenthese) cuts += '(';
  cuts += "\r\n";
  return takeTokenBefore(p_texte, i, cuts);
}

std::string LireValeur(std::string& p_texte) {
  size_t i = skipBlanks(p_texte, 0);
  // Unlike in LireJeton, the whole run goes, so ",,5" gives "5" and empty fields vanish. A blank
  // ends the run: ", (5" gives "(5".
  while (i < p_texte.size() && std::string_view("\t\n#(),:[{").find(p_texte[i]) != std::string_view::npos)
    ++i;
  i = skipBlanks(p_texte, i);
  return takeTokenBefore(p_texte, i, ";,)\t \r\n");
}

std::string LireJetonParentheses(std::string& p_texte) {
  size_t start = skipBlanks(p_texte, 0);
  if (start < p_texte.size() &&
      std::string_view("#(),/:[{\t").find(p_texte[start]) != std::string_view::npos)
    start = skipBlanks(p_texte, start + 1);
  std::string_view candidate(p_texte);
  candidate.remove_prefix(start);
  // These cuts come before the brackets are counted, so a ";" or "," inside brackets ends the
  // token too.
  candidate = candidate.substr(0, candidate.find(';'));
  candidate = candidate.substr(0, candidate.find(','));
  int depth = 0;
  for (size_t k = 0; k < candidate.size(); ++k) {
    if (candidate[k] == '(') {
      ++depth;
    } else if (candidate[k] == ')') {
      if (depth == 0) {
        candidate = candidate.substr(0, k);
        break;
      }
      --depth;
    }
  }
  candidate = candidate.substr(0, candidate.find('\t'));
  // candidate points into p_texte, so the token is copied before the erase.
  std::string token(candidate);
  p_texte.erase(0, start + token.size());
  return token;
}

std::string LireNomAvantParenthese(std::string& p_texte) {
  // Blanks before the bracket stay in the token: "f (x)" gives "f " and leaves "(x)".
  return takeTokenBefore(p_texte, skipBlanks(p_texte, 0), "(");
}

// ---- "name=value" readers ------------------------------------------------------------

float LireReelApresEgal(std::string& p_texte, bool p_enleverNom, float p_defaut) {
  // The name has to go first, or the token would start with it and fail to parse. The token leaves
  // the text even when the default is returned.
  if (p_enleverNom) dropName(p_texte);
  float value = 0;
  return ParsePointSingle(LireValeur(p_texte), value) ? value : p_defaut;
}

float LireReelApresEgalPoint(std::string& p_texte, bool p_enleverNom, bool /*p_point*/,
                             float p_defaut) {
  // Numbers read "." whatever the flag: the decimal separator of files never varies.
  return LireReelApresEgal(p_texte, p_enleverNom, p_defaut);
}

double LireDoubleApresEgal(std::string& p_texte, bool p_enleverNom, bool /*p_point*/,
                           double p_defaut) {
  if (p_enleverNom) dropName(p_texte);
  double value = 0;
  return ParsePointReal(LireValeur(p_texte), value) ? value : p_defaut;
}

bool LireBoolApresEgal(std::string& p_texte, bool p_defaut, bool p_enleverNom) {
  if (p_enleverNom) dropName(p_texte);
  return str01ToBool(LireValeur(p_texte), p_defaut);
}

int32_t LireEntierApresEgal(std::string& p_texte, uint8_t p_defaut) {
  dropName(p_texte);
  int32_t value = 0;
  return TryStrToInt(LireValeur(p_texte), value) ? value : p_defaut;
}

int32_t LireEntierApresEgalOption(std::string& p_texte, bool p_trim, int32_t p_defaut,
                                  bool p_enleverNom) {
  if (p_enleverNom) dropName(p_texte);
  // LireValeur skips a leading TAB or LF but stops at a CR, so a number with a CR in front of it
  // is reached only after this trim.
  if (p_trim) p_texte = Trim(p_texte);
  int32_t value = 0;
  return TryStrToInt(LireValeur(p_texte), value) ? value : p_defaut;
}

std::string LireMotApresEgal(std::string& p_texte, bool p_couperAuBlanc, bool p_majuscules,
                             bool p_enleverNom) {
  if (p_enleverNom) dropName(p_texte);
  std::string mot = LireJeton(p_texte, p_couperAuBlanc, false, false);
  return p_majuscules ? UpperCase(std::move(mot)) : mot;
}

std::string LireTexteApresEgal(std::string& p_texte, bool p_majuscules) {
  dropName(p_texte);
  std::string texte = Trim(p_texte);
  p_texte.clear();
  return p_majuscules ? UpperCase(std::move(texte)) : texte;
}

// ---- Cutting and splitting -----------------------------------------------------------

void ExtraireJetonAvantSeparateur(std::string& p_texte, const std::string& p_separateur,
                                  std::string& pv_jeton) {
  // An empty separator counts as absent: find would match it at 0, and CharLength would then read
  // from an empty text.
  size_t at = p_separateur.empty() ? std::string::npos : p_texte.find(p_separateur);
  if (at == std::string::npos) {
    pv_jeton = Trim(p_texte);
    p_texte.clear();
    return;
  }
  pv_jeton = Trim(std::string_view(p_texte).substr(0, at));
  // Only one character of the separator is skipped: "a::b" cut at "::" leaves ":b".
  p_texte = Trim(std::string_view(p_texte).substr(at + CharLength(p_separateur, 0)));
}

float ExtraireReelAvantSeparateur(std::string& p_texte, const std::string& p_separateur,
                                  float p_defaut) {
  std::string jeton;
  ExtraireJetonAvantSeparateur(p_texte, p_separateur, jeton);
  bool pourcent = false;
  size_t percent = jeton.find('%');
  // Only a first "%" that is also the last character counts; "5%%" keeps both and yields the
  // default.
  if (percent != std::string::npos && percent + 1 == jeton.size()) {
    jeton.pop_back();
    pourcent = true;
  }
  std::erase(jeton, ' ');
  // With ";" as separator, "1,250.5 %" becomes 1250.5 here and 12.505 after the division.
  if (p_separateur == ";") std::erase(jeton, ',');
  double value = 0;
  if (jeton.empty() || !ParsePointReal(jeton, value)) return p_defaut;
  if (pourcent) value /= 100;
  // The range is tested after the division, so a percentage whose raw number exceeds a float can
  // still fit.
  if (std::fabs(value) > double(std::numeric_limits<float>::max())) return p_defaut;
  return float(value);
}

std::string TexteAvant(const std::string& p_sousTexte, const std::string& p_texte) {
  size_t at = p_sousTexte.empty() ? std::string::npos : p_texte.find(p_sousTexte);
  return at == std::string::npos ? std::string() : p_texte.substr(0, at);
}

std::string TexteApresSeparateur(const std::string& p_separateur, const std::string& p_texte) {
  size_t at = p_separateur.empty() ? std::string::npos : p_texte.find(p_separateur);
  return at == std::string::npos ? p_texte : p_texte.substr(at + CharLength(p_separateur, 0));
}

bool CouperAvantParenthese(std::string& p_texte) {
  size_t at = p_texte.find('(');
  if (at == std::string::npos) return false;
  p_texte.erase(0, at);
  return true;
}

void StrToStringList(const std::string& p_texte, const std::string& p_separateur,
                     TStringList& p_liste) {
  p_liste.Clear();
  std::string reste = p_texte;
  if (!p_separateur.empty()) {
    for (size_t at = reste.find(p_separateur); at != std::string::npos;
         at = reste.find(p_separateur)) {
      p_liste.Add(Trim(std::string_view(reste).substr(0, at)));
      // Here the whole separator is skipped, unlike in ExtraireJetonAvantSeparateur. "a, b,,c" cut
      // at "," adds "a", "b" and "" and leaves "c".
      reste = Trim(std::string_view(reste).substr(at + p_separateur.size()));
    }
  }
  // A closing separator adds no empty part: "a," gives only "a". A text without the separator is
  // added as it is, blanks included.
  if (!reste.empty()) p_liste.Add(reste);
}

void StrToListeReels(const std::string& p_texte, const std::string& p_separateur,
                     t_liste_reels& p_liste) {
  p_liste.vider();
  TStringList parts;
  StrToStringList(p_texte, p_separateur, parts);
  for (const std::string& part : parts.Lines()) {
    float value = 0;
    // A part that fails still takes its place as 0, so entries stay aligned with the parts.
    p_liste.Ajouter(ParsePointSingle(part, value) ? value : 0.0f);
  }
}

void StrToListeIndices(const std::string& p_texte, const std::string& p_separateur,
                       t_liste_indice& p_liste) {
  p_liste.vider();
  if (!p_separateur.empty()) {
    TStringList parts;
    StrToStringList(p_texte, p_separateur, parts);
    for (const std::string& part : parts.Lines()) {
      int32_t value = 0;
      p_liste.ajouter(TryStrToInt(part, value) ? value : 0);
    }
    return;
  }
  std::string reste = p_texte;
  while (!reste.empty()) {
    // Signs separate too: "12-7 a3" gives 12, 7 and 3, and "-5" gives 5.
    size_t at = reste.find_first_not_of("0123456789");
    int32_t value = 0;
    if (at == std::string::npos) {
      if (TryStrToInt(reste, value)) p_liste.ajouter(value);
      break;
    }
    if (TryStrToInt(std::string_view(reste).substr(0, at), value)) p_liste.ajouter(value);
    // Removes the part and one whole separating character, so each pass shortens the text and the
    // loop ends.
    reste = Trim(std::string_view(reste).substr(at + CharLength(reste, at)));
  }
}

// ---- Separators ----------------------------------------------------------------------

int32_t CompterCaractere(const std::string& p_texte, char32_t p_caractere) {
  int32_t count = 0;
  forEachChar(p_texte, [&](char32_t c) {
    if (c == p_caractere) ++count;
    return true;
  });
  return count;
}

// Closing brackets are not counted.
int32_t CompterParentheses(const std::string& p_texte) { return CompterCaractere(p_texte, '('); }

std::string SeparateurDeTexte(const std::string& p_texte, const std::string& p_defaut) {
  if (p_texte.empty()) return p_defaut;
  // A tie, including a text with neither character, gives ";".
  return CompterCaractere(p_texte, ',') > CompterCaractere(p_texte, ';') ? "," : ";";
}

std::string SeparateurDeLigneListe(const TStringList& p_liste, int32_t p_i, int32_t p_j,
                                   const std::string& p_defaut) {
  std::string ligne;
  // Lines are indexed from 0, and an index outside the list counts as a blank line. When both are
  // blank, the empty text leads SeparateurDeTexte to the default.
  if (p_i >= 0 && p_i < p_liste.Count()) ligne = Trim(p_liste[p_i]);
  if (ligne.empty() && p_j >= 0 && p_j < p_liste.Count()) ligne = Trim(p_liste[p_j]);
  return SeparateurDeTexte(ligne, p_defaut);
}

std::string PermuterSeparateur(const std::string& p_texte, const std::string& p_separateur) {
  if (p_separateur != ";" && p_separateur != ",") return p_texte;
  // The change goes one way: with ";" the text "a;b,c" becomes "a,b,c", and its former comma can
  // no longer be told apart.
  char from = p_separateur[0], to = from == ';' ? ',' : ';';
  std::string texte = p_texte;
  for (char& c : texte)
    if (c == from) c = to;
  return texte;
}

// ---- Characters ----------------------------------------------------------------------

int32_t PosDernierCaractere(const std::string& p_texte, char32_t p_caractere) {
  int32_t position = 0, last = 0;
  forEachChar(p_texte, [&](char32_t c) {
    ++position;
    // Positions count characters, so the last "a" of "aéa" is at 3 although "é" takes two bytes.
    if (c == p_caractere) last = position;
    return true;
  });
  return last;
}

bool CaractereDansTexte(char32_t p_caractere, const std::string& p_texte) {
  return CompterCaractere(p_texte, p_caractere) > 0;
}

bool FinitPar(char32_t p_caractere, const std::string& p_texte) {
  bool found = false;
  forEachChar(p_texte, [&](char32_t c) {
    // Overwritten at each character, so what remains is the test of the last one.
    found = c == p_caractere;
    return true;
  });
  return found;
}

char32_t PremierCaractereNonBlanc(const std::string& p_texte) {
  char32_t found = ' ';
  forEachChar(p_texte, [&](char32_t c) {
    if (c == ' ') return true;
    found = c;
    // Returning false stops the walk at this character. A TAB stops it too, since only the space
    // counts as blank.
    return false;
  });
  return found;
}

char32_t DernierCaractereNonBlanc(const std::string& p_texte) {
  char32_t found = ' ';
  forEachChar(p_texte, [&](char32_t c) {
    if (c != ' ') found = c;
    return true;
  });
  return found;
}

int32_t PosPremierNonBlanc(const std::string& p_texte) {
  // found starts at 1, so an empty or blank text gives the same result as a text without leading
  // blanks.
  int32_t position = 0, found = 1;
  forEachChar(p_texte, [&](char32_t c) {
    ++position;
    if (c == ' ') return true;
    found = position;
    return false;
  });
  return found;
}

namespace {

// The classification of one fixed locale, built once; the classic locale when the
// system lacks it (ASCII classes then).
const std::ctype<wchar_t>& wideClasses() {
  // Initialised once even with concurrent first calls. It must stay alive because the facet
  // reference returned below is only valid while a locale holds the facet.
  static const std::locale locale = [] {
    try {
      return std::locale("C.UTF-8");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  return std::use_facet<std::ctype<wchar_t>>(locale);
}

}  // namespace

bool EstChiffre(char32_t p_caractere) {
  return wideClasses().is(std::ctype_base::digit, wchar_t(p_caractere));
}

// Accented letters such as "é" count when "C.UTF-8" is available; with the classic locale they do
// not.
bool EstLettre(char32_t p_caractere) {
  return wideClasses().is(std::ctype_base::alpha, wchar_t(p_caractere));
}
