// The DES text's groups and values, and the description line's reader.

#include "scene/des_valeurs.h"

#include <algorithm>
#include <string_view>

#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "platform/text_basics.h"

float PrendreReelDES(std::string& p_texte, float p_defaut) {
  return LireReelApresEgalPoint(p_texte, false, true, p_defaut);
}

int32_t PrendreEntierDES(std::string& p_texte, int32_t p_defaut) {
  return LireEntierApresEgalOption(p_texte, false, p_defaut, false);
}

std::string PrendreNomDES(std::string& p_texte) { return UpperCase(Trim(LireJetonParentheses(p_texte))); }

std::string ValeurApresEgalDES(const std::string& p_ligne) {
  const size_t egal = p_ligne.find('=');
  // Only the first "=" counts: "a=b=c" gives "b=c".
  return egal == std::string::npos ? p_ligne : p_ligne.substr(egal + 1);
}

bool DemandeSuiteDES(const std::string& p_ligne) { return FinitPar('/', Trim(p_ligne)); }

std::vector<std::string> GroupesDES(const std::string& p_ligne) {
  const std::string valeur = ValeurApresEgalDES(p_ligne);
  std::vector<std::string> resultat;
  int profondeur = 0;
  size_t debut = 0;
  for (size_t i = 0; i < valeur.size(); ++i) {
    // Only the outermost pair delimits a group, and inner parentheses stay in its text:
    // "x=(1,(2,3))/(4)" gives "1,(2,3)" and "4".
    if (valeur[i] == '(') {
      if (profondeur++ == 0) debut = i + 1;
    } else if (valeur[i] == ')' && profondeur > 0) {
      // A group is added when its closing parenthesis brings the depth back to 0, so one left open
      // at the end of the line is not returned.
      if (--profondeur == 0) resultat.push_back(valeur.substr(debut, i - debut));
    }
  }
  return resultat;
}

std::vector<std::string> ValeursDES(const std::string& p_groupe) {
  std::vector<std::string> resultat;
  size_t debut = 0;
  // Empty places are kept so that later values hold their index: "a,,b" gives three values. An
  // empty group gives one empty value, so the result has at least one entry.
  for (;;) {
    const size_t virgule = p_groupe.find(',', debut);
    resultat.push_back(Trim(std::string_view(p_groupe).substr(
        debut, virgule == std::string::npos ? std::string::npos : virgule - debut)));
    if (virgule == std::string::npos) break;
    debut = virgule + 1;
  }
  return resultat;
}

double Reel8DES(const std::vector<std::string>& p_v, size_t p_i, double p_defaut) {
  double valeur = 0;
  return p_i < p_v.size() && TryStrToFloat(p_v[p_i], valeur, '.') ? valeur : p_defaut;
}

float ReelDES(const std::vector<std::string>& p_v, size_t p_i, float p_defaut) {
  return float(Reel8DES(p_v, p_i, p_defaut));
}

int32_t EntierDES(const std::vector<std::string>& p_v, size_t p_i, int32_t p_defaut) {
  int32_t valeur = 0;
  return p_i < p_v.size() && TryStrToInt(p_v[p_i], valeur) ? valeur : p_defaut;
}

bool BooleenDES(const std::vector<std::string>& p_v, size_t p_i, bool p_defaut) {
  // The text must be exactly "1" to read true; "01" or "true" reads false.
  return p_i < p_v.size() && !p_v[p_i].empty() ? p_v[p_i] == "1" : p_defaut;
}

int32_t t_valeursGroupeDES::nombre(size_t p_taille) {
  const int32_t n = entier();
  // reel() and entier() advance f_i even past the end, so it is capped at the size; otherwise the
  // unsigned subtraction would wrap to a huge number.
  const size_t restants = f_valeurs.size() - std::min(f_i, f_valeurs.size());
  // With 7 values left and records of 3, the count is at most 2; a negative count becomes 0.
  // p_taille must not be 0.
  return std::clamp<int32_t>(n, 0, int32_t(restants / p_taille));
}

std::string t_lecteurDescriptionDES::texte() { return LireJetonParentheses(f_reste); }

double t_lecteurDescriptionDES::reel8(double p_defaut) {
  double valeur = 0;
  // The token is taken off before it is converted, so an unreadable number still uses up its place
  // and the following values stay aligned.
  return TryStrToFloat(Trim(texte()), valeur, '.') ? valeur : p_defaut;
}

int32_t t_lecteurDescriptionDES::entier(int32_t p_defaut) {
  int32_t valeur = 0;
  return TryStrToInt(Trim(texte()), valeur) ? valeur : p_defaut;
}

int32_t t_lecteurDescriptionDES::valeursRestantes() const {
  return int32_t(std::count(f_reste.begin(), f_reste.end(), ','));
}

int32_t t_lecteurDescriptionDES::nombre() {
  const int32_t n = entier(0);
  // The count is read before the rest is measured. With 4 commas left, 1000 becomes 4 and -2
  // becomes 0.
  return std::clamp(n, 0, valeursRestantes());
}
