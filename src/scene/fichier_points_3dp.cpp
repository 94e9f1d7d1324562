#include "scene/fichier_points_3dp.h"

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
#include "platform/string_list.h"

namespace {

// The next token of the line; always shortens a line that is not empty, so that a
// separator the token reader leaves in front cannot stall the walk.
std::string jetonSuivant3DP(std::string& p_ligne, bool p_pointVirgule) {
  const size_t avant = p_ligne.size();
  std::string jeton = LireJeton(p_ligne, true, false, p_pointVirgule);
  if (p_ligne.size() == avant && !p_ligne.empty()) p_ligne.erase(0, 1);
  return jeton;
}

// The first three numbers of the line; false when the line holds fewer.
bool troisNombres3DP(std::string p_ligne, bool p_pointVirgule, t_vect3& pv_point) {
  int32_t lus = 0;
  while (lus < 3 && !p_ligne.empty()) {
    const std::string jeton = jetonSuivant3DP(p_ligne, p_pointVirgule);
    if (jeton.empty()) continue;
    double valeur = 0;
    if (!TryStrToFloat(jeton, valeur, '.')) return false;
    pv_point[lus++] = float(valeur);
  }
  return lus == 3;
}

}  // namespace

bool LireFichierPoints3DP(const std::string& p_chemin, const t_optionsLecture3DP& p_options,
                          std::vector<t_vect3>& pv_points) {
  const std::string trouve = ResolvePathIgnoringCase(p_chemin);
  if (trouve.empty()) return false;
  TStringList lignes;
  try {
    lignes.LoadFromFile(trouve);
  } catch (const Exception&) {
    return false;
  }
  for (std::string ligne : lignes.Lines()) {
    t_vect3 point{0, 0, 0};
    if (p_options.ignorerLignesIncompletes) {
      if (troisNombres3DP(ligne, p_options.pointVirguleSepare, point)) pv_points.push_back(point);
      continue;
    }
    // A token that is not a number reads as 0.
    for (float& c : point)
      c = StrToReel(jetonSuivant3DP(ligne, p_options.pointVirguleSepare), true, 0);
    pv_points.push_back(point);
  }
  return true;
}
