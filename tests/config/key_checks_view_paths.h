#pragma once
// Checks shared by the tests of the settings key tables: a value unlike each key's
// default, round trips through a store, duplicate keys, and the match between a table and
// the struct whose fields it fills.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/settings_keys.h"

namespace keychecks_vp {

// Keys that a plain save-then-load carries unchanged.
template <class R>
bool allerRetour(const t_descripteurCle<R>& d) {
  return d.lire && d.ecrire && !(d.options & (cleAncienne | cleLectureSeule | cleEcritureSeule | cleConstante));
}

// Boolean flipped, number + 7 (+ 1.25 for a real), text "x" + ident.
template <class R>
t_valeurCle valeurDifferente(const t_descripteurCle<R>& d) {
  t_valeurCle v = d.defaut;
  switch (d.genre) {
    case t_genreCle::Booleen: v.nombre = d.defaut.nombre != 0 ? 0 : 1; break;
    case t_genreCle::Reel: v.nombre += 1.25; break;
    case t_genreCle::Texte: v.texte = std::string("x") + d.ident; break;
    default: v.nombre += 7; break;
  }
  return v;
}

template <class R>
void remplirDifferent(R& r, const std::vector<t_descripteurCle<R>>& table) {
  for (const auto& d : table)
    if (allerRetour(d)) d.ecrire(r, valeurDifferente(d));
}

template <class R>
bool memeValeur(const t_descripteurCle<R>& d, const R& a, const R& b) {
  t_valeurCle va, vb;
  d.lire(a, va);
  d.lire(b, vb);
  return va.texte == vb.texte && std::abs(va.nombre - vb.nombre) <= 1e-6;
}

// Every round-trip key holds the same value in both records (reals within 1e-6).
template <class R>
void attendreMemesValeurs(const R& attendu, const R& lu, const std::vector<t_descripteurCle<R>>& table) {
  for (const auto& d : table) {
    if (allerRetour(d)) {
      EXPECT_TRUE(memeValeur(d, attendu, lu)) << d.section << "/" << d.ident;
    }
  }
}

template <class R>
std::vector<std::string> doublons(const std::vector<t_descripteurCle<R>>& table) {
  std::set<std::string> vus;
  std::vector<std::string> deux;
  for (const auto& d : table) {
    std::string cle = std::string(d.section) + "/" + d.ident;
    if (!vus.insert(cle).second) deux.push_back(cle);
  }
  return deux;
}

// Pairs of keys that fill the same field: writing one changes what the other reads.
template <class R>
std::vector<std::string> champsPartages(const std::vector<t_descripteurCle<R>>& table) {
  std::vector<std::string> partages;
  const R vierge{};
  for (size_t i = 0; i < table.size(); ++i) {
    if (!table[i].ecrire) continue;
    R r = vierge;
    t_valeurCle nonNul{table[i].genre == t_genreCle::Booleen ? 1.0 : 7.0, std::string("x") + table[i].ident};
    table[i].ecrire(r, nonNul);
    for (size_t j = 0; j < table.size(); ++j)
      if (j != i && table[j].lire && !memeValeur(table[j], r, vierge))
        partages.push_back(std::string(table[i].section) + "/" + table[i].ident + " & " + table[j].section + "/" +
                           table[j].ident);
  }
  return partages;
}

// The number of fields of an aggregate: the most initialisers its braces accept.
struct NImporteQuoi {
  template <class T>
  operator T() const;
};
template <class T, size_t... I>
constexpr bool initialisable(std::index_sequence<I...>) {
  return requires { T{(void(I), NImporteQuoi{})...}; };
}
template <class T, size_t N = 0>
constexpr size_t nombreChamps() {
  if constexpr (initialisable<T>(std::make_index_sequence<N + 1>{})) return nombreChamps<T, N + 1>();
  else return N;
}

// Keys with a field of their own.
template <class R>
size_t clesAvecChamp(const std::vector<t_descripteurCle<R>>& table) {
  size_t n = 0;
  for (const auto& d : table) n += d.ecrire ? 1 : 0;
  return n;
}

}  // namespace keychecks_vp
