#pragma once
// Descriptor tables of the settings keys. Each group of the settings record has one
// table listing its keys in loading order; the same table drives loading and saving,
// so a key is never read under one name and written under another.
//
// Include this only from the sources that define or walk the tables.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class t_KwoIniFile;

// How a key is stored.
enum class t_genreCle : uint8_t {
  Booleen,   // ReadBool / WriteBool
  Entier,    // ReadInteger / WriteInteger
  Reel,      // integer of millionths (settings_values.h)
  Texte,     // ReadString / WriteString
  Couleur,   // integer, red in the low byte
  Ordinal,   // an enumeration stored as its ordinal
  Octet      // an integer kept in a one-byte field (300 loads as 44)
};

// Options of a key (bit mask).
enum : uint8_t {
  cleAncienne = 1,       // an old key: read only as the default of the next key; written only
                         // when it has a field reader (kept for older programs)
  cleLectureSeule = 2,   // read, never written
  cleEcritureSeule = 4,  // written, never read
  cleConstante = 8,      // written as its default whatever the field holds
  cleSecret = 16,        // a password: kept in the secret store, written empty
  cleSecretIllisible = 32  // with cleSecret: older programs stored it in a form bound to their
                           // machine, so a stored text is never taken as the password
};

// A key's value while it moves between the store and the record.
struct t_valeurCle {
  double nombre = 0;  // Booleen: 0 or 1
  std::string texte;
};

template <class R>
struct t_descripteurCle {
  const char* section;  // "" for a value of the open key itself
  const char* ident;
  t_genreCle genre;
  // Field access; null for an old key whose value only feeds the next key's default (an old
  // key may have a reader alone, to be written from a newer field).
  void (*lire)(const R&, t_valeurCle&);
  void (*ecrire)(R&, const t_valeurCle&);
  t_valeurCle defaut;
  // A default computed from values already loaded in this pass (null: the constant). It
  // receives the constant, or the value of the old key just read, and may derive from it.
  void (*defautCalcule)(const R&, t_valeurCle&) = nullptr;
  uint8_t options = 0;
  // Run on the record right after this key was loaded (a rule tied to the key).
  void (*apresLecture)(R&) = nullptr;
};

namespace settings_keys_detail {
template <class T>
double versNombre(const T& v) {
  if constexpr (std::is_enum_v<T>) return double(static_cast<std::underlying_type_t<T>>(v));
  else return double(v);
}
template <class T>
T depuisNombre(double n) {
  if constexpr (std::is_same_v<T, bool>) return n != 0;
  else if constexpr (std::is_enum_v<T>) return static_cast<T>(static_cast<std::underlying_type_t<T>>(int64_t(n)));
  else if constexpr (std::is_floating_point_v<T>) return T(n);
  else return static_cast<T>(int64_t(n));  // wraps into narrow fields (one-byte keys)
}
}  // namespace settings_keys_detail

// Field accessors for a descriptor: CHAMP_CLE(R, Misc.Flag) or CHAMP_TEXTE_CLE(R, Paths.Root).
#define CHAMP_CLE(R, f)                                                                        \
  [](const R& r, t_valeurCle& v) { v.nombre = settings_keys_detail::versNombre(r.f); },        \
      [](R& r, const t_valeurCle& v) {                                                         \
        r.f = settings_keys_detail::depuisNombre<std::remove_cvref_t<decltype(r.f)>>(v.nombre); \
      }
#define CHAMP_TEXTE_CLE(R, f) \
  [](const R& r, t_valeurCle& v) { v.texte = r.f; }, [](R& r, const t_valeurCle& v) { r.f = v.texte; }
// No field: an old key or a save-only constant.
#define SANS_CHAMP_CLE nullptr, nullptr

// Shorthands that make a table read like its key list; they expand against the record
// type R of the table being built.
#define CLE_BOOLEEN(s, i, f, d) {s, i, t_genreCle::Booleen, CHAMP_CLE(R, f), DefautNombre(d)}
#define CLE_ENTIER(s, i, f, d) {s, i, t_genreCle::Entier, CHAMP_CLE(R, f), DefautNombre(d)}
#define CLE_REEL(s, i, f, d) {s, i, t_genreCle::Reel, CHAMP_CLE(R, f), DefautNombre(d)}
#define CLE_TEXTE(s, i, f, d) {s, i, t_genreCle::Texte, CHAMP_TEXTE_CLE(R, f), DefautTexte(d)}
#define CLE_COULEUR(s, i, f, d) {s, i, t_genreCle::Couleur, CHAMP_CLE(R, f), DefautNombre(d)}
#define CLE_ORDINAL(s, i, f, d) {s, i, t_genreCle::Ordinal, CHAMP_CLE(R, f), DefautNombre(d)}

// The load and save routines of a settings group that its table alone describes: each walks
// the table from the key the caller opened.
#define ROUTINES_CLES(charger, sauver, table, groupe)                                      \
  void charger(t_KwoIniFile& p_store, t_configRecord& p_record) {                          \
    ChargerCles(p_store, p_record, table(), groupe);                                       \
  }                                                                                        \
  void sauver(t_KwoIniFile& p_store, const t_configRecord& p_record) {                     \
    SauverCles(p_store, p_record, table(), groupe);                                        \
  }

// Constant defaults.
inline t_valeurCle DefautNombre(double n) { return {n, {}}; }
inline t_valeurCle DefautTexte(std::string t) { return {0, std::move(t)}; }

// Loads every key of the table from the key the caller opened. p_groupe names the group
// in secret-store names ("<groupe>/<ident>"). A non-empty p_prefixeSection puts every key
// below that section (a named record's own section): "<prefixe>\<section>", or the prefix
// alone for a value of the open key.
template <class R>
void ChargerCles(t_KwoIniFile& p_store, R& p_record, const std::vector<t_descripteurCle<R>>& p_table,
                 const std::string& p_groupe, const std::string& p_prefixeSection = std::string());
template <class R>
void SauverCles(t_KwoIniFile& p_store, const R& p_record, const std::vector<t_descripteurCle<R>>& p_table,
                const std::string& p_groupe, const std::string& p_prefixeSection = std::string());

// Untyped core the templates forward to.
namespace settings_keys_detail {
// The section a key is read from and written to, below the prefix when there is one.
std::string SectionSousPrefixe(const std::string& p_prefixe, const char* p_section);
// Reads one value with the store call of its kind; p_defaut is what a missing value gives.
t_valeurCle LireValeur(t_KwoIniFile& p_store, const char* p_section, const char* p_ident, t_genreCle p_genre,
                       const t_valeurCle& p_defaut);
void EcrireValeur(t_KwoIniFile& p_store, const char* p_section, const char* p_ident, t_genreCle p_genre,
                  const t_valeurCle& p_valeur);
std::string NomSecret(const std::string& p_groupe, const char* p_section, const char* p_ident);
// A secret's value on load: a plain value found in the store moves into the secret store,
// unless p_texteStockeLisible is false (the stored text is then ignored).
t_valeurCle ChargerSecret(t_KwoIniFile& p_store, const std::string& p_nom, const char* p_section,
                          const char* p_ident, bool p_texteStockeLisible = true);
void SauverSecret(t_KwoIniFile& p_store, const std::string& p_nom, const char* p_section, const char* p_ident,
                  const t_valeurCle& p_valeur);
}  // namespace settings_keys_detail

template <class R>
void ChargerCles(t_KwoIniFile& p_store, R& p_record, const std::vector<t_descripteurCle<R>>& p_table,
                 const std::string& p_groupe, const std::string& p_prefixeSection) {
  using namespace settings_keys_detail;
  bool ancienneLue = false;
  t_valeurCle ancienne;
  for (const t_descripteurCle<R>& d : p_table) {
    if (d.options & cleEcritureSeule) continue;
    const std::string sectionCle = SectionSousPrefixe(p_prefixeSection, d.section);
    const char* const section = sectionCle.c_str();
    t_valeurCle defaut = ancienneLue ? ancienne : d.defaut;
    ancienneLue = false;
    if (d.defautCalcule) d.defautCalcule(p_record, defaut);
    t_valeurCle valeur = (d.options & cleSecret)
                             ? ChargerSecret(p_store, NomSecret(p_groupe, section, d.ident), section, d.ident,
                                             !(d.options & cleSecretIllisible))
                             : LireValeur(p_store, section, d.ident, d.genre, defaut);
    if (d.options & cleAncienne) {
      ancienne = valeur;
      ancienneLue = true;
      continue;
    }
    if (d.ecrire) d.ecrire(p_record, valeur);
    if (d.apresLecture) d.apresLecture(p_record);
  }
}

template <class R>
void SauverCles(t_KwoIniFile& p_store, const R& p_record, const std::vector<t_descripteurCle<R>>& p_table,
                const std::string& p_groupe, const std::string& p_prefixeSection) {
  using namespace settings_keys_detail;
  for (const t_descripteurCle<R>& d : p_table) {
    if (d.options & cleLectureSeule) continue;
    if ((d.options & cleAncienne) && !d.lire) continue;
    const std::string sectionCle = SectionSousPrefixe(p_prefixeSection, d.section);
    const char* const section = sectionCle.c_str();
    t_valeurCle valeur = d.defaut;
    if (!(d.options & cleConstante) && d.lire) d.lire(p_record, valeur);
    if (d.options & cleSecret)
      SauverSecret(p_store, NomSecret(p_groupe, section, d.ident), section, d.ident, valeur);
    else
      EcrireValeur(p_store, section, d.ident, d.genre, valeur);
  }
}
