/*
 * Converts texts between UTF-8, Windows-1252 and UTF-16 by way of single code points. The UTF-8
 * readers loop over nextCodePoint, which moves the index at least one byte per call, so the loops
 * end on malformed input too; AppendUtf8 is the shared way back to bytes. No state is kept between
 * calls. The readers differ in what a malformed byte becomes: "?" in Windows-1252, U+FFFD in
 * UTF-16 and in Utf8Valide, one counted character in Utf8Length.
 */
#include "platform/text_encoding.h"

#include <array>

namespace {

// Code points of bytes 80..9F; the unassigned ones map to themselves.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Lies above the largest value four UTF-8 bytes can carry (0x1FFFFF), so it can't be mistaken for
// a decoded character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one code point at i and advances i; kInvalid for a malformed sequence (one byte consumed).
char32_t nextCodePoint(std::string_view s, size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  // A lone continuation byte, or a sequence running past the end, costs one byte only, so decoding
  // resumes at the very next byte.
  if (extra < 0 || i + size_t(extra) >= s.size()) {
    ++i;
    return kInvalid;
  }
  // Keeps the payload bits of the lead byte: for E2 82 AC extra is 2, the mask 0x0F gives 2, and
  // the loop builds 0x82, then 0x20AC.
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cont = static_cast<unsigned char>(s[i + size_t(k)]);
    if ((cont & 0xC0) != 0x80) {
      ++i;
      return kInvalid;
    }
    c = (c << 6) | (cont & 0x3F);
  }
  i += size_t(extra) + 1;
  return c;
}

}  // namespace

// Doesn't check c, so a caller that may hold surrogates must replace them first, as Utf16ToUtf8
// does.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string Utf8Valide(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t debut = i;
    const char32_t c = nextCodePoint(bytes, i);
    const size_t longueur = i - debut;
    // The smallest value that needs this many bytes; a lower one is an overlong form. C0 80
    // decodes to 0 in two bytes, below 0x80, and is rejected.
    const char32_t minimum = longueur == 2 ? 0x80 : longueur == 3 ? 0x800 : longueur == 4 ? 0x10000 : 0;
    const bool valide = c != kInvalid && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (valide) {
      out.append(bytes.substr(debut, longueur));
    } else {
      AppendUtf8(out, 0xFFFD);
      // Goes back to just after the lead byte, so the rest of a rejected sequence is judged anew:
      // C0 80 gives two U+FFFD.
      i = debut + 1;
    }
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) out += ch;
    else if (b < 0xA0) AppendUtf8(out, kHigh[b - 0x80]);
    else AppendUtf8(out, b);
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = nextCodePoint(utf8, i);
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += char(c);
      continue;
    }
    char mapped = '?';
    for (size_t k = 0; k < kHigh.size(); ++k)
      if (kHigh[k] == c) {
        mapped = char(0x80 + k);
        break;
      }
    out += mapped;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
  // The division drops an odd last byte.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t k = 0; k < units.size(); ++k)
    units[k] = char16_t(static_cast<unsigned char>(bytes[2 * k]) |
                        static_cast<unsigned char>(bytes[2 * k + 1]) << 8);
  return Utf16ToUtf8(units);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = nextCodePoint(utf8, i);
    if (c == kInvalid) c = 0xFFFD;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::u16string units = Utf8ToUtf16(utf8);
  std::string out;
  out.reserve(units.size() * 2);
  for (char16_t u : units) {
    out += char(u & 0xFF);
    out += char(u >> 8);
  }
  return out;
}

size_t Utf8Length(std::string_view utf8) {
  size_t n = 0, i = 0;
  while (i < utf8.size()) {
    nextCodePoint(utf8, i);
    ++n;
  }
  return n;
}

// Cuts between characters, not inside one; an n beyond the length returns the whole text.
std::string Utf8Left(std::string_view utf8, size_t n) {
  size_t i = 0;
  while (i < utf8.size() && n > 0) {
    nextCodePoint(utf8, i);
    --n;
  }
  return std::string(utf8.substr(0, i));
}
