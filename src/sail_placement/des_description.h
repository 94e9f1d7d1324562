#pragma once
// The "description=(...)" line of the sail geometries and of the support: positional
// values joined by ",", reals with ".", angles in degrees, integers in decimal.

#include <cstdint>
#include <string>

class t_pElt;
class TStringList;

namespace des_description {

// The block's lines before the description: "couleur=(R,G,B,alpha)", "position=(x,y,z)",
// the angles line in degrees, then at most one code line (the first flag set among
// intersections, developpement, Ecrire3DP, Symetrique).
void AjouterLignesBloc(const t_pElt& p_bloc, TStringList& p_liste);

// Takes the values one by one from a line, after its first "(": each is the next token
// (one leading "(", ",", ")" or blank skipped; it ends at ",", ";" or ")"). A missing or
// unreadable real is 0; texts are upper-cased.
class Lecteur {
public:
  explicit Lecteur(std::string& p_ligne);
  float reel(float p_defaut = 0);
  // Degrees in the text, radians returned.
  float angle();
  // As reel and angle, but a value written "name=value" reads as its value, and p_defaut
  // stands for a value missing or unreadable.
  float reelNomme(float p_defaut);
  float angleNomme(float p_defaut);
  std::string texte();
  // With p_enleverNom a "name=" before the value is dropped; otherwise it makes the value
  // unreadable.
  int32_t entier(int32_t p_defaut, bool p_enleverNom = false);

private:
  std::string jeton();
  std::string& f_ligne;
};

// The nearest whole number, halves to even; 0 for NaN, the int32 bounds beyond them.
int32_t ArrondiEntier(float p_valeur);

class Ecrivain {
public:
  void reel(float p_valeur);
  // Radians given, degrees written.
  void angle(float p_valeur);
  void texte(const std::string& p_valeur);
  void entier(int32_t p_valeur);
  // "description=(" the values ")".
  std::string ligne() const;

private:
  void ajouter(const std::string& p_valeur);
  std::string f_valeurs;
  bool f_premier = true;
};

}  // namespace des_description
