#pragma once
// The description reader of the mainsail and windsurf geometries: like the common one,
// but a value may be written "name=value", the name being dropped, and each value has
// its own default.

#include <cstdint>
#include <string>

namespace description_nommee {

class Lecteur {
public:
  // Drops what precedes the first "(".
  explicit Lecteur(std::string& p_ligne);
  // p_defaut when the value is missing or does not read.
  float reel(float p_defaut);
  // Degrees in the text, radians returned.
  float angle(float p_defaut);
  // Upper-cased.
  std::string texte();
  // With p_enleverNom a "name=" before the value is dropped; otherwise it makes the
  // value unreadable.
  int32_t entier(int32_t p_defaut, bool p_enleverNom);

private:
  std::string jeton();
  std::string& f_ligne;
};

// The nearest whole number, halves to even; 0 for NaN, the int32 bounds beyond them.
int32_t ArrondiEntier(float p_valeur);

}  // namespace description_nommee
