#pragma once
// A geometry's parameters by index: one table of member pointers per parameter block,
// read by GetByIndex and written by SetByIndex, so the two cannot disagree.

#include <cstdint>
#include <span>

#include "sail_placement/des_description.h"

template <class Bloc>
struct t_champIndexe {
  int32_t indice;
  float Bloc::*reel;
  int32_t Bloc::*entier = nullptr;  // an integer parameter (reel null): read as a real, set rounded
  bool modifiable = true;           // false: read by index, never set by it
};

template <class Bloc>
const t_champIndexe<Bloc>* ChampDIndice(std::span<const t_champIndexe<Bloc>> p_table, int32_t p_indice) {
  for (const t_champIndexe<Bloc>& c : p_table)
    if (c.indice == p_indice) return &c;
  return nullptr;
}

// 0 for an index the table does not hold.
template <class Bloc>
float LireChampIndexe(std::span<const t_champIndexe<Bloc>> p_table, const Bloc& p_bloc, int32_t p_indice) {
  const t_champIndexe<Bloc>* c = ChampDIndice(p_table, p_indice);
  if (c == nullptr) return 0;
  return c->reel != nullptr ? p_bloc.*(c->reel) : float(p_bloc.*(c->entier));
}

// Nothing for an index the table does not hold or does not let be set.
template <class Bloc>
void EcrireChampIndexe(std::span<const t_champIndexe<Bloc>> p_table, Bloc& p_bloc, int32_t p_indice, float p_valeur) {
  const t_champIndexe<Bloc>* c = ChampDIndice(p_table, p_indice);
  if (c == nullptr || !c->modifiable) return;
  if (c->reel != nullptr) p_bloc.*(c->reel) = p_valeur;
  else p_bloc.*(c->entier) = des_description::ArrondiEntier(p_valeur);
}
