/*
 * Converts between the values of a geometry and the "description=(a,b,c)" line of a DES block, and
 * adds a block's colour, placement and code lines. Values carry no names: Lecteur must be called
 * in the order in which Ecrivain wrote them. Angles are degrees in the text and radians in memory.
 */
#include "rig/placement/des_description.h"

#include <numbers>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/text_case.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/des_lignes_bloc.h"

namespace des_description {

namespace {
constexpr double kDegres = 180.0 / std::numbers::pi;
}  // namespace

void AjouterLignesBloc(const t_pElt& p_bloc, TStringList& p_liste) {
  p_liste.Add(des_bloc::LigneCouleur(p_bloc, /*p_avecSpeculaire=*/false));
  for (const std::string& ligne : des_bloc::LignesPlacement(p_bloc)) p_liste.Add(ligne);
  des_bloc::AjouterLigneCode(p_bloc, /*p_avecSymetrique=*/true, p_liste);
}

Lecteur::Lecteur(std::string& p_ligne) : f_ligne(p_ligne) { CouperAvantParenthese(f_ligne); }

float Lecteur::reel() {
  std::string jeton = LireJeton(f_ligne, /*p_couperAuBlanc=*/false, /*p_couperParenthese=*/false,
                                /*p_sauterPointVirgule=*/false);
  // A value that cannot be read gives 0, and angle() inherits that.
  return LireReelApresEgalPoint(jeton, /*p_enleverNom=*/false, /*p_point=*/true, 0);
}

float Lecteur::angle() { return float(reel() / kDegres); }

std::string Lecteur::texte() { return AnsiUpperCase(LireJetonParentheses(f_ligne)); }

int32_t Lecteur::entier(int32_t p_defaut) {
  const std::string jeton = Trim(LireJeton(f_ligne, false, false, false));
  int32_t valeur = 0;
  // Trim accepts blanks around the number; text that is not a whole number gives the default.
  return TryStrToInt(jeton, valeur) ? valeur : p_defaut;
}

void Ecrivain::ajouter(const std::string& p_valeur) {
  // The flag, not an empty f_valeurs, marks the first value: an empty text followed by 5 still
  // gives ",5", which keeps the positions right.
  if (!f_premier) f_valeurs += ",";
  f_valeurs += p_valeur;
  f_premier = false;
}

void Ecrivain::reel(float p_valeur) { ajouter(ReelToStrPoint(p_valeur)); }

void Ecrivain::angle(float p_valeur) { ajouter(ReelToStrPoint(p_valeur * kDegres)); }

void Ecrivain::texte(const std::string& p_valeur) { ajouter(p_valeur); }

void Ecrivain::entier(int32_t p_valeur) { ajouter(std::to_string(p_valeur)); }

std::string Ecrivain::ligne() const { return "description=(" + f_valeurs + ")"; }

}  // namespace des_description
