/*
 * Replaces each occurrence of a key regardless of case: matches are found in a lowered copy, while
 * the kept pieces are cut from the original text.
 */
#include "rules/texte_sans_casse.h"

#include "foundation/text_case.h"
#include "platform/text_basics.h"

std::string MinusculesEnPlace(const std::string& p_texte) {
  std::string r = AnsiLowerCase(p_texte);
  // Offsets must stay valid in the original, so a lowering that changes the byte count is dropped.
  return r.size() == p_texte.size() ? r : LowerCase(p_texte);
}

std::string RemplacerSansCasse(const std::string& p_texte, const std::string& p_cle, const std::string& p_valeur) {
  const std::string cle = MinusculesEnPlace(p_cle);
  // An empty key would match without advancing debut and loop forever.
  if (cle.empty()) return p_texte;
  const std::string minuscule = MinusculesEnPlace(p_texte);
  std::string resultat;
  size_t debut = 0;
  for (size_t p = minuscule.find(cle); p != std::string::npos; p = minuscule.find(cle, debut)) {
    resultat.append(p_texte, debut, p - debut);
    resultat += p_valeur;
    // Inserted text is not searched again: "a" to "aa" turns "Aba" into "aabaa".
    debut = p + cle.size();
  }
  resultat.append(p_texte, debut, std::string::npos);
  return resultat;
}
