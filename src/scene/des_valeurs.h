#pragma once
// Small pieces shared by the DES text of the parameter blocks: angles between the radians
// of the blocks and the degrees of the text, value lists joined by a separator, the
// "(...)" groups of a keyword line and their values, and the description line read and
// written one value after the other.

#include <cstddef>
#include <cstdint>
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

// The next value at the front of a DES text, taken off it: what precedes a "=" is not
// dropped, "." is the decimal separator; a missing or unreadable value gives the default.
float PrendreReelDES(std::string& p_texte, float p_defaut = 0);
int32_t PrendreEntierDES(std::string& p_texte, int32_t p_defaut = 0);
// The next token of a DES text, trimmed and in capitals: an element or anchorage name.
std::string PrendreNomDES(std::string& p_texte);

// The text after the first "=" (the whole line without one).
std::string ValeurApresEgalDES(const std::string& p_ligne);
// The line, trimmed, ends with "/": its value goes on over the next line.
bool DemandeSuiteDES(const std::string& p_ligne);
// The contents of the outer "(...)" groups of a line's value; what lies between groups
// (a continuation "/", blanks) is skipped.
std::vector<std::string> GroupesDES(const std::string& p_ligne);
// The values of one group, split at "," and trimmed.
std::vector<std::string> ValeursDES(const std::string& p_groupe);

// One value of a group by its place; a missing or unreadable one gives the default.
double Reel8DES(const std::vector<std::string>& p_v, size_t p_i, double p_defaut);
float ReelDES(const std::vector<std::string>& p_v, size_t p_i, float p_defaut);
int32_t EntierDES(const std::vector<std::string>& p_v, size_t p_i, int32_t p_defaut);
// "1" is true, any other value false, a missing or empty one the default.
bool BooleenDES(const std::vector<std::string>& p_v, size_t p_i, bool p_defaut);

// The values of one group read in order; a missing or unreadable number reads 0.
class t_valeursGroupeDES {
public:
  explicit t_valeursGroupeDES(const std::string& p_groupe) : f_valeurs(ValeursDES(p_groupe)) {}
  std::string texte() { return f_i < f_valeurs.size() ? f_valeurs[f_i++] : std::string(); }
  float reel() { return ReelDES(f_valeurs, f_i++, 0); }
  int32_t entier() { return EntierDES(f_valeurs, f_i++, 0); }
  // A count of records of p_taille values can be no larger than the values left, so a
  // wrong count cannot grow a list past the text.
  int32_t nombre(size_t p_taille);

private:
  std::vector<std::string> f_valeurs;
  size_t f_i = 0;
};

// The values of a description line, taken off its front one after the other (tokens of
// LireJetonParentheses); a missing or unreadable number gives the default.
class t_lecteurDescriptionDES {
public:
  explicit t_lecteurDescriptionDES(const std::string& p_ligne)
      : f_reste(ValeurApresEgalDES(p_ligne)) {}
  // The token as it stands, blanks kept.
  std::string texte();
  double reel8(double p_defaut);
  float reel(float p_defaut) { return float(reel8(p_defaut)); }
  int32_t entier(int32_t p_defaut);
  bool drapeau(int32_t p_defaut = 0) { return entier(p_defaut) == 1; }
  // The "," left on the line: no more values than that can follow.
  int32_t valeursRestantes() const;
  // A record count, no larger than the values left on the line.
  int32_t nombre();

private:
  std::string f_reste;
};

// "description=(v1,v2,...)", one value after the other.
class t_ecrivainDescriptionDES {
public:
  void ajouter(const std::string& p_valeur) {
    if (f_nb++ > 0) f_texte += ',';
    f_texte += p_valeur;
  }
  void operator()(const std::string& p_valeur) { ajouter(p_valeur); }
  void reel(float p_valeur) { ajouter(ReelToStrPoint(double(p_valeur))); }
  void reel8(double p_valeur) { ajouter(ReelToStrPoint(p_valeur)); }
  void entier(int32_t p_valeur) { ajouter(std::to_string(p_valeur)); }
  void booleen(bool p_valeur) { ajouter(BoolToStr01(p_valeur)); }
  std::string ligne() const { return "description=(" + f_texte + ")"; }

private:
  std::string f_texte;
  int32_t f_nb = 0;
};
