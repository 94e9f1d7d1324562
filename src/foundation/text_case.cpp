/*
 * Changes and compares letter case in UTF-8 texts by decoding them to code points and mapping each
 * one alone. AnsiUpperChar is the base of upper-casing and of both comparisons, so they agree on
 * which letters are equal. Where speed matters, leading ASCII is handled byte by byte until the
 * first other byte.
 */
#include "foundation/text_case.h"

#include "foundation/ke_toolsGen_internal.h"

char32_t AnsiUpperChar(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // à..þ except ÷
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  switch (c) {
    // These four pairs do not follow the 0x20 offset of the ranges above, so each is listed.
    case 0xFF: return 0x178;  // ÿ → Ÿ
    case 0x161: return 0x160;  // š → Š
    case 0x153: return 0x152;  // œ → Œ
    case 0x17E: return 0x17D;  // ž → Ž
    default: return c;
  }
}

char32_t AnsiLowerChar(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  // À..Þ except ×
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  // Must stay the mirror of the switch in AnsiUpperChar when a pair is added.
  switch (c) {
    case 0x178: return 0xFF;
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    default: return c;
  }
}

std::string AnsiLowerCase(std::string_view utf8) {
  std::string result;
  result.reserve(utf8.size());
  // ASCII characters one byte at a time; the rest decoded.
  size_t debut = 0;
  while (debut < utf8.size() && static_cast<unsigned char>(utf8[debut]) < 0x80) {
    const char c = utf8[debut++];
    result += (c >= 'A' && c <= 'Z') ? char(c + 0x20) : c;
  }
  // Starts where the ASCII run stopped; from here on ASCII letters are decoded as well.
  for (size_t i = debut; i < utf8.size(); i += tools_gen::CharLength(utf8, i))
    AppendUtf8(result, AnsiLowerChar(tools_gen::CharAt(utf8, i)));
  return result;
}

std::u32string AnsiUpperChars(std::string_view utf8) {
  std::u32string chars;
  chars.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); i += tools_gen::CharLength(utf8, i))
    chars.push_back(AnsiUpperChar(tools_gen::CharAt(utf8, i)));
  return chars;
}

std::string AnsiUpperCase(std::string_view utf8) {
  std::string result;
  // A first estimate: a malformed byte becomes U+FFFD, which takes three bytes, so the result can
  // outgrow it.
  result.reserve(utf8.size());
  for (char32_t c : AnsiUpperChars(utf8)) AppendUtf8(result, c);
  return result;
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  // ASCII characters one byte at a time; from the first other byte on, decoded.
  while (i < a.size() && j < b.size() && static_cast<unsigned char>(a[i]) < 0x80 &&
         static_cast<unsigned char>(b[j]) < 0x80) {
    char x = a[i], y = b[j];
    if (x >= 'a' && x <= 'z') x = char(x - 0x20);
    if (y >= 'a' && y <= 'z') y = char(y - 0x20);
    if (x != y) return false;
    ++i;
    ++j;
  }
  // Entered as soon as either text meets a byte outside ASCII; i and j then advance separately, as
  // the characters may differ in length.
  while (i < a.size() && j < b.size()) {
    if (AnsiUpperChar(tools_gen::CharAt(a, i)) != AnsiUpperChar(tools_gen::CharAt(b, j))) return false;
    i += tools_gen::CharLength(a, i);
    j += tools_gen::CharLength(b, j);
  }
  // Both must be used up, so "ab" and "abc" differ.
  return i == a.size() && j == b.size();
}

// Ranks by code point, not by dictionary: "zoo" comes before "été" because É (0xC9) is above Z
// (0x5A).
int AnsiCompareText(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t x = AnsiUpperChar(tools_gen::CharAt(a, i));
    const char32_t y = AnsiUpperChar(tools_gen::CharAt(b, j));
    if (x != y) return x < y ? -1 : 1;
    i += tools_gen::CharLength(a, i);
    j += tools_gen::CharLength(b, j);
  }
  // At most one text has characters left here; the longer one sorts after its own prefix.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}
