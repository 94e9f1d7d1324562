#pragma once
// Small conversions shared by the DES text of the anchored elements (cloth, membrane,
// camera): angles between the radians of the blocks and the degrees of the text, and
// value lists joined by a separator.

#include <numbers>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"

// Degrees rounded to a single, as the angle lines write them.
inline float RadiansEnDegresDES(float p_radians) {
  return float(double(p_radians) * 180.0 / std::numbers::pi);
}
inline float DegresEnRadiansDES(float p_degres) {
  return float(double(p_degres) * std::numbers::pi / 180.0);
}

inline std::string JoindreDES(const std::vector<std::string>& p_valeurs,
                              const std::string& p_separateur) {
  std::string texte;
  for (size_t i = 0; i < p_valeurs.size(); ++i) {
    if (i > 0) texte += p_separateur;
    texte += p_valeurs[i];
  }
  return texte;
}
