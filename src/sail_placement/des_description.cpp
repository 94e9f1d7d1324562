/*
 * Turns a block's parameters into one line of text and back. The reader consumes the line it was
 * given, value by value, so its calls must follow the order in which the writer's were made. An
 * unreadable value still uses up its place, which keeps the following ones aligned.
 */
#include "sail_placement/des_description.h"

#include <cmath>
#include <limits>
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

// The caller's own string is cut here and shortened by each read, so it must outlive the reader.
Lecteur::Lecteur(std::string& p_ligne) : f_ligne(p_ligne) { CouperAvantParenthese(f_ligne); }

std::string Lecteur::jeton() {
  return LireJeton(f_ligne, /*p_couperAuBlanc=*/false, /*p_couperParenthese=*/false,
                   /*p_sauterPointVirgule=*/false);
}

float Lecteur::reel(float p_defaut) {
  std::string valeur = jeton();
  return LireReelApresEgalPoint(valeur, /*p_enleverNom=*/false, /*p_point=*/true, p_defaut);
}

float Lecteur::angle() { return float(reel() / kDegres); }

float Lecteur::reelNomme(float p_defaut) {
  std::string valeur = jeton();
  return LireReelApresEgalPoint(valeur, /*p_enleverNom=*/true, /*p_point=*/true, p_defaut);
}

// The default is converted too, so it is given in degrees: 180 comes back as about 3.1416.
float Lecteur::angleNomme(float p_defaut) {
  return float(reelNomme(p_defaut) * (std::numbers::pi / 180.0));
}

std::string Lecteur::texte() { return AnsiUpperCase(LireJetonParentheses(f_ligne)); }

int32_t Lecteur::entier(int32_t p_defaut, bool p_enleverNom) {
  std::string valeur = jeton();
  if (p_enleverNom) {
    const size_t egal = valeur.find('=');
    if (egal != std::string::npos) valeur.erase(0, egal + 1);
  }
  int32_t resultat = 0;
  return TryStrToInt(Trim(valeur), resultat) ? resultat : p_defaut;
}

int32_t ArrondiEntier(float p_valeur) {
  // NaN goes first because it would pass both bound tests and reach the cast, which is undefined
  // for it. The bounds are compared in double, which holds them exactly: 3e9 gives 2147483647.
  if (std::isnan(p_valeur)) return 0;
  const double arrondi = std::nearbyint(double(p_valeur));
  if (arrondi <= double(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  if (arrondi >= double(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return int32_t(arrondi);
}

void Ecrivain::ajouter(const std::string& p_valeur) {
  // A flag and not a test for empty text, so that an empty first value keeps its place: "" then 5
  // gives ",5".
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
