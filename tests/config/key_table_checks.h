#pragma once
// Checks every settings key table passes: distinct keys, one field per key, fields and
// keys in step, and a save-then-load round trip of every key.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/UnitKwoIniFile.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_keys.h"

namespace key_table_checks {

using Table = std::vector<t_descripteurCle<t_configRecord>>;
using LoadFn = std::function<void(t_KwoIniFile&, t_configRecord&)>;
using SaveFn = std::function<void(t_KwoIniFile&, const t_configRecord&)>;

inline std::string KeyName(const t_descripteurCle<t_configRecord>& d) {
  return std::string(d.section) + "/" + d.ident;
}

// Converts to any field type, to count the members of an aggregate.
struct AnyField {
  template <class T>
  operator T() const;
};

template <class T, class... A>
constexpr size_t FieldCount() {
  if constexpr (requires { T{A{}..., AnyField{}}; }) return FieldCount<T, A..., AnyField>();
  else return sizeof...(A);
}

// Keys with a field of their own (an old key only lends its value to the next one).
inline bool OwnsField(const t_descripteurCle<t_configRecord>& d) { return d.ecrire && !(d.options & cleAncienne); }

inline size_t OwnedFieldCount(const Table& table) {
  size_t n = 0;
  for (const auto& d : table) n += OwnsField(d);
  return n;
}

// A value unlike the key's constant default: Boolean flipped, integer + 7, enumeration + 1,
// real + 1.25, text "x" + the key.
inline t_valeurCle ValueUnlikeDefault(const t_descripteurCle<t_configRecord>& d) {
  t_valeurCle v = d.defaut;
  switch (d.genre) {
    case t_genreCle::Booleen: v.nombre = v.nombre != 0 ? 0 : 1; break;
    case t_genreCle::Entier:
    case t_genreCle::Couleur:
    case t_genreCle::Octet: v.nombre += 7; break;
    case t_genreCle::Ordinal: v.nombre += 1; break;
    case t_genreCle::Reel: v.nombre += 1.25; break;
    case t_genreCle::Texte: v.texte = "x" + KeyName(d); break;
  }
  return v;
}

inline void ExpectNoDuplicateKeys(const Table& table) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const auto& d : table)
    EXPECT_TRUE(seen.emplace(d.section, d.ident).second) << "twice: " << KeyName(d);
}

inline void ExpectSameValue(const t_descripteurCle<t_configRecord>& d, const t_valeurCle& a, const t_valeurCle& b) {
  if (d.genre == t_genreCle::Texte) EXPECT_EQ(a.texte, b.texte) << KeyName(d);
  else if (d.genre == t_genreCle::Reel) EXPECT_NEAR(a.nombre, b.nombre, 1e-6) << KeyName(d);
  else EXPECT_EQ(a.nombre, b.nombre) << KeyName(d);
}

// Every key writes its own field of the group and no other key's.
template <class G>
void ExpectEachKeyOwnsOneField(const Table& table, G t_configRecord::*group) {
  const t_configRecord fresh;
  for (const auto& di : table) {
    if (!OwnsField(di)) continue;
    t_configRecord r;
    t_valeurCle marked{di.genre == t_genreCle::Reel ? 1.25 : (di.genre == t_genreCle::Booleen ? 1 : 7), "x"};
    di.ecrire(r, marked);
    if (group) {
      EXPECT_FALSE(r.*group == fresh.*group) << KeyName(di) << " writes outside its group";
    }
    for (const auto& dj : table) {
      if (&dj == &di || !OwnsField(dj) || !dj.lire) continue;
      t_valeurCle a, b;
      dj.lire(r, a);
      dj.lire(fresh, b);
      EXPECT_TRUE(a.nombre == b.nombre && a.texte == b.texte) << KeyName(di) << " also writes " << KeyName(dj);
    }
  }
}

// Each key that is both saved and loaded carries a value unlike its default through an XML
// store and back.
inline void ExpectRoundTrip(const Table& table, const LoadFn& load, const SaveFn& save) {
  auto roundTrips = [](const t_descripteurCle<t_configRecord>& d) {
    return OwnsField(d) && d.lire && !(d.options & (cleEcritureSeule | cleLectureSeule | cleConstante));
  };
  t_configRecord out;
  for (const auto& d : table)
    if (roundTrips(d)) d.ecrire(out, ValueUnlikeDefault(d));
  t_KwoXMLIniFile store("unused.xml");
  save(store, out);
  t_configRecord in;
  load(store, in);
  for (const auto& d : table) {
    if (!roundTrips(d)) continue;
    t_valeurCle saved, loaded;
    d.lire(out, saved);
    d.lire(in, loaded);
    ExpectSameValue(d, saved, loaded);
  }
}

}  // namespace key_table_checks
