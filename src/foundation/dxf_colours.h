#pragma once
// The DXF colour numbers (the 255 indexed colours of drawing files) and the search for
// the number nearest to an RGB colour, shared by every DXF writer and reader.

#include <cstdint>

#include "foundation/ke_decla.h"

// The colour number that means "the colour of the layer".
inline constexpr int32_t kDxfCouleurParCalque = 256;

// Colour number n as red, green and blue fractions in 0..1: 1 to 9 the named colours,
// 10 to 249 twenty-four hues of ten shades, 250 to 255 greys from black to white.
// Black for any other number.
t_vect3 FractionsCouleurACI(int32_t p_numero);
// The same as bytes, each fraction times 255 rounded.
t_coulRGB CouleurACI(int32_t p_numero);

// 256 when p_parCalque; otherwise the number from 1 to 255, 7 left out, whose colour is
// nearest (first of equals) to p_couleur.
int32_t IndiceCouleurDXFProche(bool p_parCalque, const t_coulRGB& p_couleur);
// The colour packed as R + 256·G + 65536·B; the bits above are ignored.
int32_t IndiceCouleurDXFProche(bool p_parCalque, int32_t p_couleur);
