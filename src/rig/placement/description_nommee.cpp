/*
 * Reads a description's values one by one from the caller's string, which is held by reference and
 * must outlive the reader. Calls must follow the order of the values; a separate helper rounds a
 * float to an integer.
 */
#include "rig/placement/description_nommee.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/text_case.h"
#include "platform/text_basics.h"

namespace description_nommee {

Lecteur::Lecteur(std::string& p_ligne) : f_ligne(p_ligne) { CouperAvantParenthese(f_ligne); }

std::string Lecteur::jeton() {
  return LireJeton(f_ligne, /*p_couperAuBlanc=*/false, /*p_couperParenthese=*/false,
                   /*p_sauterPointVirgule=*/false);
}

float Lecteur::reel(float p_defaut) {
  std::string valeur = jeton();
  return LireReelApresEgalPoint(valeur, /*p_enleverNom=*/true, /*p_point=*/true, p_defaut);
}

float Lecteur::angle(float p_defaut) {
  return float(reel(p_defaut) * (std::numbers::pi / 180.0));
}

std::string Lecteur::texte() { return AnsiUpperCase(LireJetonParentheses(f_ligne)); }

int32_t Lecteur::entier(int32_t p_defaut, bool p_enleverNom) {
  std::string valeur = jeton();
  if (p_enleverNom) {
    const size_t egal = valeur.find('=');
    // Cuts through the first "=": "nb=5" becomes "5", and a value without a name is left as it is.
    if (egal != std::string::npos) valeur.erase(0, egal + 1);
  }
  int32_t resultat = 0;
  return TryStrToInt(Trim(valeur), resultat) ? resultat : p_defaut;
}

int32_t ArrondiEntier(float p_valeur) {
  if (std::isnan(p_valeur)) return 0;
  const double arrondi = std::nearbyint(double(p_valeur));
  // The bounds are tested in double before the cast, since converting an out-of-range value to
  // int32_t is undefined behaviour.
  if (arrondi <= double(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  if (arrondi >= double(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return int32_t(arrondi);
}

}  // namespace description_nommee
