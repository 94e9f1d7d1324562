#pragma once
// The stroke font's glyph table as data. Each glyph is written as segments "a-b" between
// grid points 1 to 49 (row by row from the top left), separated by commas; "*" after an
// index marks a floating end.

#include <cstdint>

struct t_glyphe_numero {
  char symbole;
  const char* stencil;
  const char* stencilSouligne;  // digits 0, 5, 6, 8, 9 only
  const char* plein;
  const char* pleinSouligne;    // digits 0, 5, 6, 8, 9 only
  const char* simplifie;        // digits only
};

// The 44 entries in table order: A to Z, 0 to 9, then . , - _ \ / ^ +
const t_glyphe_numero* GlyphesNumeros();
