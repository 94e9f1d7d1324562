/*
 * Builds a table of 255 colours from rules and searches it for the entry nearest to a given
 * colour. The table is filled on first use and shared by the lookups in both directions, with the
 * colour number itself as index, so slot 0 stays unused. Colours are held as fractions and become
 * bytes in CouleurACI.
 */
#include "foundation/dxf_colours.h"

#include <array>
#include <cmath>

namespace {

constexpr int32_t kNombreCouleurs = 255;
// Number 7 is drawn white or black by the viewer's background: never chosen.
constexpr int32_t kCouleurFondVariable = 7;
// Farther than any two colours of the unit cube.
constexpr double kDistanceDepart = 300000;

t_vect3 hsv(float teinteDegres, float saturation, float valeur) {
  const float h = teinteDegres / 60.0f;
  const int secteur = int(std::floor(h)) % 6;
  const float f = h - std::floor(h);
  const float p = valeur * (1 - saturation);
  const float q = valeur * (1 - saturation * f);
  const float t = valeur * (1 - saturation * (1 - f));
  switch (secteur) {
    case 0: return {valeur, t, p};
    case 1: return {q, valeur, p};
    case 2: return {p, valeur, t};
    case 3: return {p, q, valeur};
    case 4: return {t, p, valeur};
    default: return {valeur, p, q};
  }
}

using t_table = std::array<t_vect3, kNombreCouleurs + 1>;

t_table construireTable() {
  t_table table{};
  const uint8_t nommees[9][3] = {{255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},  {0, 0, 255},
                                 {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
  for (int n = 1; n <= 9; ++n)
    for (int c = 0; c < 3; ++c) table[size_t(n)][size_t(c)] = float(nommees[n - 1][c]) / 255.0f;
  // Each hue: full, then darker shades, each followed by its half-saturated twin.
  const float valeurs[10] = {1, 1, 0.65f, 0.65f, 0.5f, 0.5f, 0.3f, 0.3f, 0.15f, 0.15f};
  for (int n = 10; n <= 249; ++n) {
    // The tens give the hue in steps of 15 degrees and the last digit the shade: 35 has hue 30,
    // saturation 0.5 and value 0.5, which hsv turns into 0.5, 0.375, 0.25.
    const int g = n / 10, k = n % 10;
    table[size_t(n)] = hsv(float(g - 1) * 15.0f, k % 2 == 0 ? 1.0f : 0.5f, valeurs[k]);
  }
  const float gris[6] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  for (int n = 250; n <= 255; ++n) table[size_t(n)] = {gris[n - 250], gris[n - 250], gris[n - 250]};
  return table;
}

const t_table& table() {
  static const t_table t = construireTable();
  return t;
}

// Rounding, not truncation: 0.5 gives 127.5 and so 128, where a bare cast would give 127.
uint8_t octet(float fraction) { return uint8_t(std::nearbyint(double(fraction) * 255.0)); }

}  // namespace

t_vect3 FractionsCouleurACI(int32_t p_numero) {
  if (p_numero < 1 || p_numero > kNombreCouleurs) return {0, 0, 0};
  return table()[size_t(p_numero)];
}

t_coulRGB CouleurACI(int32_t p_numero) {
  const t_vect3 f = FractionsCouleurACI(p_numero);
  return {octet(f[0]), octet(f[1]), octet(f[2])};
}

int32_t IndiceCouleurDXFProche(bool p_parCalque, const t_coulRGB& p_couleur) {
  if (p_parCalque) return kDxfCouleurParCalque;
  const double r = p_couleur.R / 255.0, g = p_couleur.G / 255.0, b = p_couleur.B / 255.0;
  int32_t meilleur = 1;
  double distanceMin = kDistanceDepart;
  for (int32_t n = 1; n <= kNombreCouleurs; ++n) {
    // With 7 skipped, pure white falls to 255, the last grey.
    if (n == kCouleurFondVariable) continue;
    const t_vect3& c = table()[size_t(n)];
    const double d = (r - c[0]) * (r - c[0]) + (g - c[1]) * (g - c[1]) + (b - c[2]) * (b - c[2]);
    // The strict comparison keeps the lowest number among equals: pure red matches 1 and 10, and 1
    // is returned.
    if (d < distanceMin) {
      distanceMin = d;
      meilleur = n;
    }
  }
  return meilleur;
}

int32_t IndiceCouleurDXFProche(bool p_parCalque, int32_t p_couleur) {
  const uint32_t c = uint32_t(p_couleur);
  // The low byte is red, so the packed value 255 is pure red and gives number 1.
  return IndiceCouleurDXFProche(p_parCalque, CoulRGB(uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF),
                                                     uint8_t((c >> 16) & 0xFF)));
}
