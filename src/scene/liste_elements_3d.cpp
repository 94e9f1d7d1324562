/*
 * Keeps elements in a vector of owning pointers that callers address by position. Removal by
 * pointer goes through IndexOf and then retirer_at_indice, which closes the gap, so the indices
 * after the removed element drop by one. Reads outside the list throw, while removals outside it
 * give null.
 */
#include "scene/liste_elements_3d.h"

#include <algorithm>
#include <utility>

#include "platform/exceptions.h"
#include "scene/element3d.h"

t_liste_elements_3d::t_liste_elements_3d() = default;

t_liste_elements_3d::~t_liste_elements_3d() { vider(); }

int32_t t_liste_elements_3d::ajouter(std::unique_ptr<t_element3D> p_element) {
  f_items.push_back(std::move(p_element));
  return Count() - 1;
}

std::unique_ptr<t_element3D> t_liste_elements_3d::retirer(const t_element3D* p_element) {
  // A null entry can be stored in the list, and IndexOf would match it here.
  if (p_element == nullptr) return nullptr;
  return retirer_at_indice(IndexOf(p_element));
}

std::unique_ptr<t_element3D> t_liste_elements_3d::retirer_at_indice(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  std::unique_ptr<t_element3D> element = std::move(f_items[size_t(p_indice)]);
  f_items.erase(f_items.begin() + p_indice);
  return element;
}

// Popping one by one fixes the order of destruction, which clear() leaves open.
void t_liste_elements_3d::vider() {
  while (!f_items.empty()) f_items.pop_back();
}

std::vector<std::unique_ptr<t_element3D>> t_liste_elements_3d::vider_sans_detruire() {
  std::vector<std::unique_ptr<t_element3D>> elements = std::move(f_items);
  f_items.clear();
  return elements;
}

void t_liste_elements_3d::inverser() { std::reverse(f_items.begin(), f_items.end()); }

const t_element3D* t_liste_elements_3d::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) throw EListError(ListIndexErrorText(p_indice));
  return f_items[size_t(p_indice)].get();
}

t_element3D* t_liste_elements_3d::get_element(int32_t p_indice) {
  return const_cast<t_element3D*>(std::as_const(*this).get_element(p_indice));
}


void t_liste_elements_3d::set_element(int32_t p_indice, std::unique_ptr<t_element3D> p_element) {
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  // The gap is not padded: with 3 elements, index 7 stores the new one at index 3.
  if (p_indice >= Count())
    f_items.push_back(std::move(p_element));
  else
    f_items[size_t(p_indice)] = std::move(p_element);
}

int32_t t_liste_elements_3d::IndexOf(const t_element3D* p_element) const {
  for (size_t i = 0; i < f_items.size(); ++i)
    if (f_items[i].get() == p_element) return int32_t(i);
  return -1;
}
