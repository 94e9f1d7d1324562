#pragma once
// The 3D view window's saved view points and display configurations: ordered lists that
// own one copy of each record.

#include <cstdint>
#include <memory>
#include <vector>

#include "config/settings_view.h"

template <typename T>
class t_listeCopiesVisu {
public:
  t_listeCopiesVisu() = default;
  ~t_listeCopiesVisu() { vider(); }
  t_listeCopiesVisu(const t_listeCopiesVisu&) = delete;
  t_listeCopiesVisu& operator=(const t_listeCopiesVisu&) = delete;

  int32_t Count() const { return int32_t(f_elements.size()); }
  // A copy of the entry; raises std::out_of_range outside 0..Count-1.
  T get_element(int32_t p_indice) const { return *f_elements.at(size_t(p_indice)); }
  // Replaces the entry at an index of the list, else appends a copy.
  void set_element(int32_t p_indice, const T& p_valeur) {
    if (p_indice >= 0 && p_indice < Count())
      *f_elements[size_t(p_indice)] = p_valeur;
    else
      f_elements.push_back(std::make_unique<T>(p_valeur));
  }
  void ajouter(const T& p_valeur) { f_elements.push_back(std::make_unique<T>(p_valeur)); }
  // An index outside the list is ignored.
  void supprimer_element(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < Count()) f_elements.erase(f_elements.begin() + p_indice);
  }
  // Last first.
  void vider() {
    while (!f_elements.empty()) f_elements.pop_back();
  }
  std::vector<T> Tableau() const {
    std::vector<T> t;
    t.reserve(f_elements.size());
    for (const std::unique_ptr<T>& e : f_elements) t.push_back(*e);
    return t;
  }
  void RemplirDepuis(const std::vector<T>& p_tableau) {
    vider();
    for (const T& e : p_tableau) ajouter(e);
  }

private:
  std::vector<std::unique_ptr<T>> f_elements;
};

class t_listeVisuViewPoint : public t_listeCopiesVisu<t_visuViewPoint> {};
class t_listeConfigVisu : public t_listeCopiesVisu<t_configVisu> {};
