/*
 * Escapes in a single pass over the input, so the ampersand of an inserted reference is never
 * escaped again.
 */
#include "foundation/html_escape.h"

std::string HtmlEscape(std::string_view p_texte) {
  std::string out;
  out.reserve(p_texte.size());
  for (char c : p_texte) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}
