/*
 * Small helpers for texts: removing accents, drawing random digits, reordering dates and searching
 * for substrings. SansAccents decodes two-byte UTF-8 sequences and looks them up in a letter
 * table, while the date and search helpers work on bytes. The one shared state is the random
 * generator, guarded by a mutex.
 */
#include "foundation/text_helpers.h"

#include <mutex>
#include <random>

#include "platform/string_list.h"

namespace {

// The plain letters of a code point, or nullptr when it has none.
const char* plainLetters(uint32_t cp) {
  if (cp >= 192 && cp <= 255) {
    static const char* const latin1[64] = {
        "A", "A", "A", "A", "A", "A", "AE", "C",   // 192-199
        "E", "E", "E", "E", "I", "I", "I", "I",    // 200-207
        "D", "N", "O", "O", "O", "O", "O", nullptr,  // 208-215 (215: multiplication sign)
        "O", "U", "U", "U", "U", "Y", nullptr, nullptr,  // 216-223 (222 thorn, 223 sharp s)
        "a", "a", "a", "a", "a", "a", "ae", "c",   // 224-231
        "e", "e", "e", "e", "i", "i", "i", "i",    // 232-239
        "d", "n", "o", "o", "o", "o", "o", nullptr,  // 240-247 (247: division sign)
        "o", "u", "u", "u", "u", "y", nullptr, "y",  // 248-255 (254: thorn)
    };
    // é is 233, index 41, which gives "e".
    return latin1[cp - 192];
  }
  switch (cp) {
    case 338: return "OE";
    case 339: return "oe";
    case 352: return "S";
    case 353: return "s";
    case 376: return "Y";
    case 381: return "Z";
    case 382: return "z";
    default: return nullptr;
  }
}

// Decodes one well-formed UTF-8 sequence at i; length 0 when it is not one.
uint32_t decode(const std::string& s, size_t i, size_t& length) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  length = 0;
  const unsigned char c = b(0);
  // Starts at C2 because C0 and C1 would only begin overlong forms. The length test precedes b(1),
  // so a text cut after its first byte is not read past its end. C3 A9 gives (3 << 6) | 0x29 =
  // 233.
  if (c >= 0xC2 && c <= 0xDF && i + 1 < s.size() && (b(1) & 0xC0) == 0x80) {
    length = 2;
    return (uint32_t(c & 0x1F) << 6) | (b(1) & 0x3F);
  }
  return 0;  // only two-byte sequences hold letters of the table
}

std::mutex randomMutex;

}  // namespace

std::string SansAccents(const std::string& texte) {
  std::string result;
  result.reserve(texte.size());
  for (size_t i = 0; i < texte.size();) {
    size_t length = 0;
    uint32_t cp = decode(texte, i, length);
    if (length > 0) {
      if (const char* plain = plainLetters(cp)) {
        result += plain;
      } else {
        // A two-byte character with no plain letters, such as the multiplication sign, is kept
        // whole.
        result.append(texte, i, length);
      }
      i += length;
    } else {
      // ASCII, longer sequences and malformed bytes pass through unchanged, one byte at a time.
      result += texte[i++];
    }
  }
  return result;
}

std::string ChiffresAleatoires(int32_t n) {
  // Seeded once, at the first call, then shared by all callers.
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> digit(0, 9);
  // Held while drawing, since each draw changes the generator. An n of 0 or less gives an empty
  // text.
  std::lock_guard lock(randomMutex);
  std::string result;
  for (int32_t i = 0; i < n; ++i) result += char('0' + digit(generator));
  return result;
}

namespace {

// Characters first..first+count-1 (1-based), as far as the text goes.
std::string copy(const std::string& s, size_t first, size_t count) {
  // Without this test substr would throw when the text is too short.
  if (first - 1 >= s.size()) return {};
  return s.substr(first - 1, count);
}

}  // namespace

// Rearranges without checking the content: "20210305" with the year first, or "05032021" without,
// gives "05-03-2021". An empty text gives "--".
std::string DateTexteToJJMMAAAA(const std::string& texte, bool anneeEnPremier) {
  if (anneeEnPremier) return copy(texte, 7, 2) + "-" + copy(texte, 5, 2) + "-" + copy(texte, 1, 4);
  return copy(texte, 1, 2) + "-" + copy(texte, 3, 2) + "-" + copy(texte, 5, 4);
}

// An empty list gives true, but a list with an empty line gives false.
bool TousPresentsDansTexte(const std::string& texte, const TStringList& liste) {
  for (const std::string& s : liste.Lines())
    if (s.empty() || texte.find(s) == std::string::npos) return false;
  return true;
}

// Cuts at the first occurrence: after "=" in "a=b=c" comes "b=c". An empty or absent sousTexte
// gives an empty text.
std::string TexteApresSousChaine(const std::string& sousTexte, const std::string& texte) {
  size_t p = sousTexte.empty() ? std::string::npos : texte.find(sousTexte);
  return p == std::string::npos ? std::string() : texte.substr(p + sousTexte.size());
}

// Unlike TexteApresSousChaine, returns the whole text when sousTexte is empty or absent.
std::string TexteAvantSousChaine(const std::string& sousTexte, const std::string& texte) {
  size_t p = sousTexte.empty() ? std::string::npos : texte.find(sousTexte);
  return p == std::string::npos ? texte : texte.substr(0, p);
}
