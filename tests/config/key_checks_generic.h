#pragma once
// Checks that any settings key table must pass, whatever its record: the keys are unique,
// every key moves its own field through a store and back, and a sub-record has no field
// that the table forgets.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/UnitKwoIniFile.h"
#include "config/settings_keys.h"

namespace keychecks {

template <class R>
using Table = std::vector<t_descripteurCle<R>>;

template <class R>
bool isLoaded(const t_descripteurCle<R>& d) {
  return !(d.options & cleEcritureSeule);
}
template <class R>
bool isSaved(const t_descripteurCle<R>& d) {
  return !(d.options & (cleAncienne | cleLectureSeule));
}
// A key that moves a field both ways: the one the round trips cover.
template <class R>
bool isPlainField(const t_descripteurCle<R>& d) {
  return d.ecrire && d.lire && isLoaded(d) && isSaved(d) && !(d.options & (cleAncienne | cleConstante));
}

inline std::string keyName(const char* section, const char* ident) { return std::string(section) + "/" + ident; }

// The number of keys of a group: one per (section, ident), however many descriptors use it.
template <class R>
size_t keyCount(const Table<R>& table) {
  std::set<std::string> keys;
  for (const auto& d : table) keys.insert(keyName(d.section, d.ident));
  return keys.size();
}

// The number of record fields the table fills on loading.
template <class R>
size_t loadedFieldCount(const Table<R>& table) {
  size_t n = 0;
  for (const auto& d : table) n += (d.ecrire && isLoaded(d) && !(d.options & cleAncienne)) ? 1 : 0;
  return n;
}

// No key is read twice and none is written twice.
template <class R>
void expectNoDuplicateKey(const Table<R>& table) {
  std::set<std::string> loaded, saved;
  for (const auto& d : table) {
    std::string key = keyName(d.section, d.ident);
    if (isLoaded(d)) {
      EXPECT_TRUE(loaded.insert(key).second) << key << " is read twice";
    }
    if (isSaved(d)) {
      EXPECT_TRUE(saved.insert(key).second) << key << " is written twice";
    }
  }
}

// A value unlike the key's default; texts also differ from one key to the next.
template <class R>
t_valeurCle changedValue(const t_descripteurCle<R>& d) {
  t_valeurCle v = d.defaut;
  switch (d.genre) {
    case t_genreCle::Booleen:
      v.nombre = v.nombre != 0 ? 0 : 1;
      break;
    case t_genreCle::Reel:
      v.nombre += 1.25;
      break;
    case t_genreCle::Texte:
      v.texte = "x" + keyName(d.section, d.ident);
      break;
    default:
      v.nombre += 7;
      break;
  }
  return v;
}

template <class R>
void expectSameValue(const t_descripteurCle<R>& d, const t_valeurCle& expected, const t_valeurCle& actual) {
  SCOPED_TRACE(keyName(d.section, d.ident));
  if (d.genre == t_genreCle::Texte) EXPECT_EQ(actual.texte, expected.texte);
  else if (d.genre == t_genreCle::Reel) EXPECT_NEAR(actual.nombre, expected.nombre, 1e-6);
  else EXPECT_EQ(actual.nombre, expected.nombre);
}

// The store's XML text without the layout between elements.
inline std::string compactXml(t_KwoXMLIniFile& store) {
  std::string text = store.SerializedText(), out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '>') {
      size_t j = i + 1;
      while (j < text.size() && (text[j] == ' ' || text[j] == '\r' || text[j] == '\n')) ++j;
      out += '>';
      if (j < text.size() && text[j] == '<') i = j - 1;
    } else {
      out += text[i];
    }
  }
  return out;
}

template <class R>
t_valeurCle valueOf(const t_descripteurCle<R>& d, const R& r) {
  t_valeurCle v;
  d.lire(r, v);
  return v;
}

// The record an empty store gives.
template <class R>
R loadedFromEmptyStore(const Table<R>& table) {
  t_KwoXMLIniFile store("unused.xml");
  R r{};
  ChargerCles(store, r, table, "G");
  return r;
}

// Every plain field changed at once, saved, loaded into a fresh record.
template <class R>
void expectRoundTripOfEveryField(const Table<R>& table) {
  R out = loadedFromEmptyStore(table);
  for (const auto& d : table)
    if (isPlainField(d)) d.ecrire(out, changedValue(d));
  t_KwoXMLIniFile store("unused.xml");
  SauverCles(store, out, table, "G");
  R in{};
  ChargerCles(store, in, table, "G");
  for (const auto& d : table)
    if (isPlainField(d)) expectSameValue(d, changedValue(d), valueOf(d, in));
}

// One field changed at a time: only its own key comes back changed, which catches two
// keys sharing a field even where their changed values are alike (Booleans).
template <class R>
void expectEachKeyMovesOnlyItsField(const Table<R>& table) {
  const R defaults = loadedFromEmptyStore(table);
  for (const auto& changed : table) {
    if (!isPlainField(changed)) continue;
    SCOPED_TRACE("changing " + keyName(changed.section, changed.ident));
    R out = defaults;
    changed.ecrire(out, changedValue(changed));
    t_KwoXMLIniFile store("unused.xml");
    SauverCles(store, out, table, "G");
    R in{};
    ChargerCles(store, in, table, "G");
    for (const auto& d : table) {
      if (!isPlainField(d)) continue;
      expectSameValue(d, &d == &changed ? changedValue(d) : valueOf(d, defaults), valueOf(d, in));
    }
  }
}

// The number of fields of an aggregate: the most initialisers T{...} accepts.
struct AnyField {
  template <class T>
  operator T() const;
};
template <class T, size_t N>
constexpr bool acceptsInitialisers = []<size_t... I>(std::index_sequence<I...>) {
  return requires { T{((void)I, AnyField{})...}; };
}(std::make_index_sequence<N>{});
template <class T, size_t N = 0>
constexpr size_t fieldCount() {
  if constexpr (acceptsInitialisers<T, N + 1>) return fieldCount<T, N + 1>();
  else return N;
}

}  // namespace keychecks
