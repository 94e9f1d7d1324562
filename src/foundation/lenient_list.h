#pragma once
// The owning list of records that come from outside (the project database, the measurement
// app): unlike t_ownedList (list_base.h), its index verbs forgive an index out of range, a
// lookup giving null and a removal doing nothing. Items are appended at the end and freed
// first to last; each list class gives the verbs its own names.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class t_lenientList {
public:
  t_lenientList() = default;
  t_lenientList(const t_lenientList&) = delete;
  t_lenientList& operator=(const t_lenientList&) = delete;

  int32_t Count() const { return int32_t(f_items.size()); }
  void vider() {
    // Taken out first, so that freeing stays linear and the list is empty meanwhile.
    std::vector<std::unique_ptr<T>> items = std::move(f_items);
    f_items.clear();
    for (auto& item : items) item.reset();
  }

protected:
  int32_t ajouter(std::unique_ptr<T> p_item) {
    f_items.push_back(std::move(p_item));
    return int32_t(f_items.size()) - 1;
  }
  void supprimer(int32_t p_index) {
    if (p_index >= 0 && p_index < Count()) f_items.erase(f_items.begin() + p_index);
  }
  T* get(int32_t p_index) const { return p_index >= 0 && p_index < Count() ? f_items[size_t(p_index)].get() : nullptr; }
  // Replaces the items with deep copies of the source's, each made by the item's copy
  // routine; a nil item comes back as a default one.
  void copierItems(const t_lenientList& p_source, void (T::*p_copier)(const T&)) {
    if (&p_source == this) return;
    vider();
    for (const auto& item : p_source.f_items) {
      auto copie = std::make_unique<T>();
      if (item) (copie.get()->*p_copier)(*item);
      ajouter(std::move(copie));
    }
  }

  std::vector<std::unique_ptr<T>> f_items;
};
