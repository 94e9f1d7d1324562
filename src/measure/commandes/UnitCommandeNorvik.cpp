/*
 * Appends items to an order, which owns them from then on, and finds them by index.
 */
#include "measure/commandes/UnitCommandeNorvik.h"

int32_t t_commandeItems::Add(std::unique_ptr<t_elementCommande> p_item) {
  f_items.push_back(std::move(p_item));
  return int32_t(f_items.size()) - 1;
}

t_elementCommande* t_commandeItems::Get(int32_t p_index) const {
  return p_index >= 0 && p_index < Count() ? f_items[size_t(p_index)].get() : nullptr;
}
