#pragma once
// Reals read and written by the tests themselves, "." whatever the process locale (the
// test programs also run under a decimal-comma locale).

#include <charconv>
#include <string>
#include <string_view>

namespace testsupport {

// The number at the start of the text after leading blanks (as strtod reads it); 0 when
// none.
inline double ReelC(std::string_view p_texte) {
  while (!p_texte.empty() && (p_texte.front() == ' ' || p_texte.front() == '\t')) p_texte.remove_prefix(1);
  if (!p_texte.empty() && p_texte.front() == '+') p_texte.remove_prefix(1);
  double v = 0;
  std::from_chars(p_texte.data(), p_texte.data() + p_texte.size(), v);
  return v;
}

// The text of printf's "%.<precision>g" in the C locale.
inline std::string TexteGC(double p_valeur, int p_precision) {
  char tampon[64];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, p_valeur, std::chars_format::general, p_precision);
  return std::string(tampon, r.ptr);
}

}  // namespace testsupport
