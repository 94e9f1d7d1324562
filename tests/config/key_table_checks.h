#pragma once
// Checks every settings key table passes, whatever record it fills: no key read or written
// twice, each key filling a field of its own, the table and its sub-record in step, and
// every key carried through a store and back, all at once and one at a time.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/UnitKwoIniFile.h"
#include "config/settings_keys.h"

namespace key_table_checks {

template <class R>
using Table = std::vector<t_descripteurCle<R>>;

template <class R>
std::string KeyName(const t_descripteurCle<R>& d) {
  return std::string(d.section) + "/" + d.ident;
}

// What the loading and saving loops do with a key.
template <class R>
bool IsLoaded(const t_descripteurCle<R>& d) {
  return !(d.options & cleEcritureSeule);
}
template <class R>
bool IsSaved(const t_descripteurCle<R>& d) {
  return !(d.options & cleLectureSeule) && !((d.options & cleAncienne) && !d.lire);
}
// A key with a field of its own to fill (an old key only lends its value to the next one).
template <class R>
bool FillsField(const t_descripteurCle<R>& d) {
  return d.ecrire && !(d.options & cleAncienne);
}
// A key that moves its field both ways unchanged: the one the round trips cover.
template <class R>
bool IsPlain(const t_descripteurCle<R>& d) {
  return d.ecrire && d.lire && !(d.options & (cleAncienne | cleLectureSeule | cleEcritureSeule | cleConstante));
}
// A key that may be written from a field another key loads, for older programs.
template <class R>
bool MayMirror(const t_descripteurCle<R>& d) {
  return d.options & (cleAncienne | cleEcritureSeule);
}

// The number of keys: one per (section, ident), however many descriptors use it.
template <class R>
size_t KeyCount(const Table<R>& table) {
  std::set<std::pair<std::string, std::string>> keys;
  for (const auto& d : table) keys.emplace(d.section, d.ident);
  return keys.size();
}

// A key may appear twice only as a write-only descriptor beside one that is only read.
template <class R>
void ExpectNoDuplicateKeys(const Table<R>& table) {
  std::set<std::string> loaded, saved;
  for (const auto& d : table) {
    if (IsLoaded(d)) {
      EXPECT_TRUE(loaded.insert(KeyName(d)).second) << KeyName(d) << " is read twice";
    }
    if (IsSaved(d)) {
      EXPECT_TRUE(saved.insert(KeyName(d)).second) << KeyName(d) << " is written twice";
    }
  }
}

template <class R>
t_valeurCle ValueOf(const t_descripteurCle<R>& d, const R& r) {
  t_valeurCle v;
  d.lire(r, v);
  return v;
}

// A value unlike `current`: Boolean flipped, integer + 7, enumeration moved to a neighbour,
// byte moved by 7 within its range, real + 1.25, text "x" + the key (unlike any other key's).
template <class R>
t_valeurCle ValueUnlike(const t_descripteurCle<R>& d, const t_valeurCle& current) {
  t_valeurCle v = current;
  switch (d.genre) {
    case t_genreCle::Booleen: v.nombre = v.nombre != 0 ? 0 : 1; break;
    case t_genreCle::Entier:
    case t_genreCle::Couleur: v.nombre += 7; break;
    case t_genreCle::Ordinal: v.nombre = v.nombre == 0 ? 1 : v.nombre - 1; break;
    case t_genreCle::Octet: v.nombre += v.nombre < 249 ? 7 : -7; break;
    case t_genreCle::Reel: v.nombre += 1.25; break;
    case t_genreCle::Texte: v.texte = "x" + KeyName(d); break;
  }
  return v;
}

template <class R>
bool SameValue(const t_descripteurCle<R>& d, const t_valeurCle& a, const t_valeurCle& b) {
  if (d.genre == t_genreCle::Texte) return a.texte == b.texte;
  if (d.genre == t_genreCle::Reel) return std::abs(a.nombre - b.nombre) <= 1e-6;
  return a.nombre == b.nombre;
}

template <class R>
void ExpectSameValue(const t_descripteurCle<R>& d, const t_valeurCle& expected, const t_valeurCle& actual) {
  SCOPED_TRACE(KeyName(d));
  if (d.genre == t_genreCle::Texte) EXPECT_EQ(actual.texte, expected.texte);
  else if (d.genre == t_genreCle::Reel) EXPECT_NEAR(actual.nombre, expected.nombre, 1e-6);
  else EXPECT_EQ(actual.nombre, expected.nombre);
}

// `base` with the field of key d alone given a value unlike the one it holds.
template <class R>
R WithKeyChanged(const t_descripteurCle<R>& d, const R& base) {
  R r = base;
  d.ecrire(r, ValueUnlike(d, d.lire ? ValueOf(d, base) : d.defaut));
  return r;
}

// Every plain key of the table given a value unlike the one r holds.
template <class R>
void ChangeEveryField(R& r, const Table<R>& table) {
  for (const auto& d : table)
    if (IsPlain(d)) d.ecrire(r, ValueUnlike(d, ValueOf(d, r)));
}

// Writing key i changes what key j reads.
template <class R>
bool SharesField(const t_descripteurCle<R>& i, const t_descripteurCle<R>& j, const R& base) {
  return j.lire && !SameValue(j, ValueOf(j, WithKeyChanged(i, base)), ValueOf(j, base));
}

// A write-only key that writes the field of a key that fills its own.
template <class R>
bool IsMirror(const Table<R>& table, const t_descripteurCle<R>& d) {
  if (!(d.options & cleEcritureSeule) || !FillsField(d)) return false;
  const R base{};
  for (const auto& other : table)
    if (&other != &d && FillsField(other) && !MayMirror(other) && SharesField(d, other, base)) return true;
  return false;
}

// The number of record fields the table fills: one per key with a field, mirrors aside.
template <class R>
size_t OwnedFieldCount(const Table<R>& table) {
  size_t n = 0;
  for (const auto& d : table) n += FillsField(d) && !IsMirror(table, d);
  return n;
}

// Each key with a field takes a value unlike the one it holds and changes what no other key
// reads, except that a write-only or old key may share the field of one that loads it; with a
// group, the field lies inside that sub-record.
template <class R, class G>
void ExpectEachKeyFillsItsOwnField(const Table<R>& table, G R::*group) {
  const R base{};
  for (const auto& i : table) {
    if (!FillsField(i)) continue;
    SCOPED_TRACE("changing " + KeyName(i));
    const R r = WithKeyChanged(i, base);
    if (i.lire) {
      EXPECT_FALSE(SameValue(i, ValueOf(i, r), ValueOf(i, base))) << "its field keeps its value";
    }
    if (group) {
      EXPECT_FALSE(r.*group == base.*group) << "it writes outside its group";
    }
    for (const auto& j : table) {
      if (&j == &i || !j.lire || MayMirror(i) != MayMirror(j)) continue;
      EXPECT_TRUE(SameValue(j, ValueOf(j, r), ValueOf(j, base))) << "it also writes " << KeyName(j);
    }
  }
}
template <class R>
void ExpectEachKeyFillsItsOwnField(const Table<R>& table) {
  ExpectEachKeyFillsItsOwnField(table, static_cast<int R::*>(nullptr));
}

// The record a store without the group's keys gives.
template <class R, class Load>
R LoadedFromEmptyStore(Load load) {
  t_KwoXMLIniFile store("unused.xml");
  R r{};
  load(store, r);
  return r;
}
template <class R>
R LoadedFromEmptyStore(void (*load)(t_KwoIniFile&, R&)) {
  return LoadedFromEmptyStore<R, void (*)(t_KwoIniFile&, R&)>(load);
}

// The record the store gives through the group's own load.
template <class R>
R LoadedFrom(t_KwoIniFile& store, void (*load)(t_KwoIniFile&, R&)) {
  R r{};
  load(store, r);
  return r;
}

// A group of keys: its group key's name, its table, its number of keys and the group's
// own load and save (null where a test drives the table alone).
template <class R>
struct KeyGroup {
  const char* name;
  const Table<R>& (*table)();
  size_t keys;
  void (*load)(t_KwoIniFile&, R&) = nullptr;
  void (*save)(t_KwoIniFile&, const R&) = nullptr;
};

// Saving under the group's own key, as the settings file does.
template <class R>
auto SaveUnderGroupKey(const KeyGroup<R>& g) {
  return [&g](t_KwoIniFile& store, const R& r) {
    ASSERT_TRUE(store.OpenKey(g.name, true));
    g.save(store, r);
  };
}

// A store with the group key of a settings file open.
struct GroupStore {
  explicit GroupStore(const std::string& group) { store.OpenKey("Software\\qlm\\Trimora2KViewer\\" + group, true); }
  t_KwoXMLIniFile store{"unused.xml"};
};

// The table's own loading and saving, for tables no group function wraps.
template <class R>
auto LoadWith(const Table<R>& table) {
  return [&table](t_KwoIniFile& store, R& r) { ChargerCles(store, r, table, "G"); };
}
template <class R>
auto SaveWith(const Table<R>& table) {
  return [&table](t_KwoIniFile& store, const R& r) { SauverCles(store, r, table, "G"); };
}

// Every plain key holds the same value in both records (reals within 1e-6).
template <class R>
void ExpectSameValues(const R& expected, const R& actual, const Table<R>& table) {
  for (const auto& d : table)
    if (IsPlain(d)) ExpectSameValue(d, ValueOf(d, expected), ValueOf(d, actual));
}

// Every plain key changed at once from the defaults, saved, loaded into a fresh record.
template <class R, class Load, class Save>
void ExpectRoundTrip(const Table<R>& table, Load load, Save save) {
  const R defaults = LoadedFromEmptyStore<R>(load);
  R out = defaults;
  ChangeEveryField(out, table);
  for (const auto& d : table) {
    if (IsPlain(d)) {
      EXPECT_FALSE(SameValue(d, ValueOf(d, out), ValueOf(d, defaults))) << KeyName(d) << " kept its default";
    }
  }
  t_KwoXMLIniFile store("unused.xml");
  save(store, out);
  R in{};
  load(store, in);
  ExpectSameValues(out, in, table);
}
template <class R>
void ExpectRoundTrip(const Table<R>& table) {
  ExpectRoundTrip(table, LoadWith(table), SaveWith(table));
}

// One key changed at a time: only that key comes back changed, which catches two keys
// sharing a field even where their changed values are alike (Booleans).
template <class R, class Load, class Save>
void ExpectEachKeyMovesOnlyItsField(const Table<R>& table, Load load, Save save) {
  const R defaults = LoadedFromEmptyStore<R>(load);
  for (const auto& changed : table) {
    if (!IsPlain(changed)) continue;
    SCOPED_TRACE("changing " + KeyName(changed));
    const R out = WithKeyChanged(changed, defaults);
    t_KwoXMLIniFile store("unused.xml");
    save(store, out);
    R in{};
    load(store, in);
    ExpectSameValues(out, in, table);
  }
}
template <class R>
void ExpectEachKeyMovesOnlyItsField(const Table<R>& table) {
  ExpectEachKeyMovesOnlyItsField(table, LoadWith(table), SaveWith(table));
}

// The number of fields of an aggregate: the most initialisers T{...} accepts.
struct AnyField {
  template <class T>
  operator T() const;
};
template <class T, class... A>
constexpr size_t FieldCount() {
  if constexpr (requires { T{A{}..., AnyField{}}; }) return FieldCount<T, A..., AnyField>();
  else return sizeof...(A);
}

// The store's XML text without the layout between elements.
inline std::string CompactXml(t_KwoXMLIniFile& store) {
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

}  // namespace key_table_checks
