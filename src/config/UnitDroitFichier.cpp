#include "config/UnitDroitFichier.h"

#include <utility>

void T_ListDroitsFichier::ajouter(T_DroitFichier* p_droit) { f_liste.emplace_back(p_droit); }

const T_DroitFichier* T_ListDroitsFichier::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_liste[static_cast<size_t>(p_indice)].get();
}

T_DroitFichier* T_ListDroitsFichier::get_element(int32_t p_indice) {
  return const_cast<T_DroitFichier*>(std::as_const(*this).get_element(p_indice));
}

void T_ListDroitsFichier::supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  f_liste.erase(f_liste.begin() + p_indice);
}

void T_ListDroitsFichier::vider() { f_liste.clear(); }
