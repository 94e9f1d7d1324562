/*
 * Moves single values between the settings store and t_valeurCle, for the table walkers
 * ChargerCles and SauverCles. LireValeur and EcrireValeur pick the store call from the key's kind,
 * and the two must agree on it or a saved value would not read back. Passwords take another path:
 * their text lives in the secret store and the settings key is written empty.
 */
#include "config/settings_keys.h"

#include "config/UnitKwoIniFile.h"
#include "config/settings_values.h"
#include "platform/secrets.h"

namespace settings_keys_detail {

t_valeurCle LireValeur(t_KwoIniFile& p_store, const char* p_section, const char* p_ident, t_genreCle p_genre,
                       const t_valeurCle& p_defaut) {
  t_valeurCle v;
  switch (p_genre) {
    case t_genreCle::Booleen:
      v.nombre = p_store.ReadBool(p_section, p_ident, p_defaut.nombre != 0) ? 1 : 0;
      break;
    case t_genreCle::Entier:
    case t_genreCle::Couleur:
    case t_genreCle::Ordinal:
    case t_genreCle::Octet:
      // Going through int64_t makes a number beyond the 32-bit range wrap: 4294967295 becomes -1.
      v.nombre = p_store.ReadInteger(p_section, p_ident, int32_t(int64_t(p_defaut.nombre)));
      break;
    case t_genreCle::Reel:
      v.nombre = ReadSettingReal(p_store, p_section, p_ident, p_defaut.nombre);
      break;
    case t_genreCle::Texte:
      v.texte = p_store.ReadString(p_section, p_ident, p_defaut.texte);
      break;
  }
  return v;
}

void EcrireValeur(t_KwoIniFile& p_store, const char* p_section, const char* p_ident, t_genreCle p_genre,
                  const t_valeurCle& p_valeur) {
  switch (p_genre) {
    case t_genreCle::Booleen:
      p_store.WriteBool(p_section, p_ident, p_valeur.nombre != 0);
      break;
    case t_genreCle::Entier:
    case t_genreCle::Couleur:
    case t_genreCle::Ordinal:
    case t_genreCle::Octet:
      p_store.WriteInteger(p_section, p_ident, int32_t(int64_t(p_valeur.nombre)));
      break;
    case t_genreCle::Reel:
      WriteSettingReal(p_store, p_section, p_ident, p_valeur.nombre);
      break;
    case t_genreCle::Texte:
      p_store.WriteString(p_section, p_ident, p_valeur.texte);
      break;
  }
}

std::string SectionSousPrefixe(const std::string& p_prefixe, const char* p_section) {
  if (p_prefixe.empty()) return p_section;
  // Prefix "A" with section "B" gives "A\B"; with an empty section it gives "A".
  return *p_section ? p_prefixe + "\\" + p_section : p_prefixe;
}

// Group "G", section "S" and ident "p" give "G/S/p", or "G/p" without a section. Renaming a part
// makes a password already saved unreachable.
std::string NomSecret(const std::string& p_groupe, const char* p_section, const char* p_ident) {
  std::string nom = p_groupe;
  if (*p_section) nom += std::string("/") + p_section;
  return nom + "/" + p_ident;
}

t_valeurCle ChargerSecret(t_KwoIniFile& p_store, const std::string& p_nom, const char* p_section,
                          const char* p_ident, bool p_texteStockeLisible) {
  t_valeurCle v;
  if (p_texteStockeLisible) {
    std::string enClair = p_store.ReadString(p_section, p_ident, "");
    // A text found here replaces the entry in the secret store; the next save empties the key, so
    // this happens once.
    if (!enClair.empty()) secrets().set(p_nom, enClair);  // an older file kept it in the clear
  }
  v.texte = secrets().get(p_nom);
  return v;
}

void SauverSecret(t_KwoIniFile& p_store, const std::string& p_nom, const char* p_section, const char* p_ident,
                  const t_valeurCle& p_valeur) {
  // Clearing the field removes the entry, so an old password does not come back on the next load.
  if (p_valeur.texte.empty()) secrets().erase(p_nom);
  else secrets().set(p_nom, p_valeur.texte);
  p_store.WriteString(p_section, p_ident, "");
}

}  // namespace settings_keys_detail
