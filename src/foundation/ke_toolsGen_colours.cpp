// Colour integers, hexadecimal colour texts and the colour scales of value maps.

#include <algorithm>
#include <cmath>

#include "foundation/ke_toolsGen.h"
#include "foundation/ke_toolsGen_internal.h"
#include "platform/exceptions.h"
#include "platform/text_encoding.h"

// Packs, unpacks, prints and reads colour integers, and computes the colour of a value on a scale.
// Functions that need the separate bytes go through this one, which drops the top byte, so
// printing and contrasting ignore whatever it held. Hexadecimal text is checked by hexPair, which
// throws, while a wrong length gives white. The scale function takes its segment count and width
// from two helpers that must agree for each kind.
t_coulRGB EntierToCoulRGB(TColor p_couleur) {
  uint32_t c = uint32_t(p_couleur);
  return CoulRGB(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
}

TColor MasqueCouleur24(TColor p_couleur) { return TColor(uint32_t(p_couleur) & 0xFFFFFFu); }

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A two-digit hexadecimal pair; the run-time library's integer error otherwise.
uint32_t hexPair(std::string_view pair) {
  // The size is in bytes, so a pair holding a multi-byte character is longer than 2 and is refused
  // before it is indexed.
  int high = pair.size() == 2 ? hexDigit(pair[0]) : -1;
  int low = pair.size() == 2 ? hexDigit(pair[1]) : -1;
  if (high < 0 || low < 0)
    throw EConvertError("'$" + std::string(pair) + "' is not a valid integer value");
  return uint32_t(high * 16 + low);
}

}  // namespace

TColor StrHexToCouleur(const std::string& p_texte) {
  if (Utf8Length(p_texte) != 7) return clWhite;
  // Six characters after the first, in pairs of two characters (not bytes).
  std::string_view pairs[3];
  size_t at = tools_gen::CharLength(p_texte, 0);
  for (std::string_view& pair : pairs) {
    size_t first = tools_gen::CharLength(p_texte, at);
    size_t second = tools_gen::CharLength(p_texte, at + first);
    pair = std::string_view(p_texte).substr(at, first + second);
    at += first + second;
  }
  // "#FF8000" gives 255 | 128 << 8 | 0 << 16, which is 33023.
  return TColor(hexPair(pairs[0]) | hexPair(pairs[1]) << 8 | hexPair(pairs[2]) << 16);
}

std::string CouleurToStrHex(TColor p_couleur) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  t_coulRGB c = EntierToCoulRGB(p_couleur);
  std::string text = "#";
  for (uint8_t byte : {c.R, c.G, c.B}) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

int32_t CouleurRGBA(uint8_t p_rouge, uint8_t p_vert, uint8_t p_bleu, uint8_t p_alpha) {
  return int32_t(uint32_t(p_rouge) | uint32_t(p_vert) << 8 | uint32_t(p_bleu) << 16 |
                 uint32_t(p_alpha) << 24);
}

TColor CouleurContrastee(TColor p_couleur) {
  // The branch at 128 keeps results within a byte: 0 gives 50, 127 gives 177, 128 gives 78 and 255
  // gives 205.
  auto contraste = [](uint8_t byte) { return uint32_t(byte >= 128 ? byte - 50 : byte + 50); };
  t_coulRGB c = EntierToCoulRGB(p_couleur);
  return TColor(contraste(c.R) | contraste(c.G) << 8 | contraste(c.B) << 16 | 0xFF000000u);
}

namespace {

// Segment boundaries per scale kind. Kinds 2 and 3 compare against 1/6 and 1/5 in
// extended precision; kind 4 against the multiples of 1/6 taken as a single.
long double segmentWidth(int32_t p_type) {
  switch (p_type) {
    case 0: return 0.25L;
    case 1: return 0.5L;
    case 2: return 1.0L / 6;
    case 3: return 1.0L / 5;
    case 4: return static_cast<long double>(1.0f / 6);
    default: return 0;
  }
}

int32_t segmentCount(int32_t p_type) {
  static constexpr int32_t kCounts[] = {4, 2, 6, 5, 6};
  return p_type >= 0 && p_type <= 4 ? kCounts[p_type] : 0;
}

}  // namespace

t_coulRGB CouleurEchelleValeur(int32_t p_type, bool p_inverse, int32_t p_nbPas, float p_valeur) {
  const int32_t k = segmentCount(p_type);
  if (k == 0) return CoulRGB(0, 0, 0);

  // clamp would let a NaN through, and converting it to a byte further down is undefined, so it
  // becomes 0 first.
  float v = std::isnan(p_valeur) ? 0.0f : std::clamp(p_valeur, 0.0f, 1.0f);
  if (p_inverse) v = 1 - v;
  // Snaps after any inversion: with 4 steps, 0.3 gives 1.2, rounded to 1, hence 0.25.
  if (p_nbPas > 0) v = float(std::nearbyint(double(p_nbPas) * v) / p_nbPas);

  const long double w = segmentWidth(p_type);
  // Searches down from the last segment, so a value on a boundary belongs to the segment it opens.
  int32_t i = k - 1;
  while (i > 0 && static_cast<long double>(v) < i * w) --i;
  const long double t = static_cast<long double>(v) - i * w;
  // t spans about 1/k, so the product spans 0 to 255. For kind 0 and 0.3, i is 1, t is 0.05, m is
  // 51 and n is 204, giving {0, 255, 204}.
  const long double ramp = std::nearbyint(t * k * 255);
  const uint8_t m = uint8_t(std::clamp(ramp, 0.0L, 255.0L));
  const uint8_t n = uint8_t(255 - m);

  // Adjacent segments meet: each one at m = 255 gives the triple the next one has at m = 0.
  // Changing an entry means matching its neighbours.
  switch (p_type) {
    case 0: {
      const t_coulRGB segments[] = {{0, m, 255}, {0, 255, n}, {m, 255, 0}, {255, n, 0}};
      return segments[i];
    }
    case 1: {
      const t_coulRGB segments[] = {{0, n, m}, {m, 0, n}};
      return segments[i];
    }
    case 2: {
      const t_coulRGB segments[] = {{255, m, 0}, {n, 255, 0}, {0, 255, m},
                                    {0, n, 255}, {m, 0, 255}, {255, 0, n}};
      return segments[i];
    }
    case 3: {
      const t_coulRGB segments[] = {{255, m, 0}, {n, 255, 0}, {0, 255, m}, {0, n, 255}, {m, 0, 255}};
      return segments[i];
    }
    default: {
      const t_coulRGB segments[] = {{0, 0, m}, {0, m, n}, {m, 255, 0},
                                    {255, n, 0}, {255, 0, m}, {255, m, 255}};
      return segments[i];
    }
  }
}
