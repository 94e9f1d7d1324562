#pragma once
// The two shapes every typed list of the program takes: a list of values kept
// contiguously, and a list of owned objects. Each list class derives from one of them
// and gives the common verbs its own names; values go in and out by copy, owned objects
// are handed over as unique_ptr and lent out as raw pointers.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/exceptions.h"

// "List capacity out of bounds (<capacity>)".
std::string ListCapacityErrorText(long long capacity);

template <typename T>
class t_valueList {
public:
  using value_type = T;

  t_valueList() = default;
  t_valueList(const t_valueList&) = default;
  t_valueList(t_valueList&&) noexcept = default;
  t_valueList& operator=(const t_valueList&) = default;
  t_valueList& operator=(t_valueList&&) noexcept = default;
  virtual ~t_valueList() = default;

  // The change hook, run by the bulk verbs below and by the point lists' own verbs; a list
  // that caches what it derives from its values (a polygon) drops it here.
  virtual void invalider() {}

  int32_t Count() const { return int32_t(f_items.size()); }
  int32_t Capacity() const { return int32_t(f_items.capacity()); }
  // A capacity below the count is the list's capacity error.
  void SetCapacity(int32_t p_capacity) {
    if (p_capacity < Count()) throw EListError(ListCapacityErrorText(p_capacity));
    f_items.reserve(size_t(p_capacity));
  }
  const std::vector<T>& Items() const { return f_items; }
  // Replaces every value, then runs the hook once.
  void AssignValues(std::vector<T> p_values) {
    f_items = std::move(p_values);
    invalider();
  }
  // Lets p_edit change the values in place (std::vector<T>&), then runs the hook once.
  template <typename Edit>
  void EditValues(Edit&& p_edit) {
    p_edit(f_items);
    invalider();
  }

  template <typename List>
  friend void InverserTList(List& p_liste);

protected:
  void checkIndex(int32_t i) const {
    if (i < 0 || i >= Count()) throw EListError(ListIndexErrorText(i));
  }
  int32_t add(const T& v) {
    f_items.push_back(v);
    return Count() - 1;
  }
  // Before i; an index past the last appends, a negative one is an index error.
  void insertOrAppend(const T& v, int32_t i) {
    if (i < 0) throw EListError(ListIndexErrorText(i));
    if (i >= Count()) f_items.push_back(v);
    else f_items.insert(f_items.begin() + i, v);
  }
  // Before i, for i from 0 to the count.
  void insertAt(int32_t i, const T& v) {
    if (i < 0 || i > Count()) throw EListError(ListIndexErrorText(i));
    f_items.insert(f_items.begin() + i, v);
  }
  T get(int32_t i) const {
    checkIndex(i);
    return f_items[size_t(i)];
  }
  // Overwrites; an index past the last appends, a negative one is an index error.
  void setOrAppend(int32_t i, const T& v) {
    if (i < 0) throw EListError(ListIndexErrorText(i));
    if (i >= Count()) f_items.push_back(v);
    else f_items[size_t(i)] = v;
  }
  void remove(int32_t i) {
    checkIndex(i);
    f_items.erase(f_items.begin() + i);
  }
  void clear() { f_items.clear(); }
  void assignFrom(const t_valueList& source) {
    if (&source != this) f_items.assign(source.f_items.begin(), source.f_items.end());
  }
  T first() const { return get(0); }
  T last() const { return get(Count() - 1); }
  void reverse() { std::reverse(f_items.begin(), f_items.end()); }
  template <typename Less>
  void sort(Less less) {
    std::sort(f_items.begin(), f_items.end(), less);
  }

  std::vector<T> f_items;
};

template <typename T>
class t_ownedList {
public:
  t_ownedList() = default;
  // Copies are deep; nil entries stay nil.
  t_ownedList(const t_ownedList& other) { copyFrom(other); }
  t_ownedList& operator=(const t_ownedList& other) {
    if (&other != this) {
      clear();
      copyFrom(other);
    }
    return *this;
  }
  t_ownedList(t_ownedList&&) noexcept = default;
  t_ownedList& operator=(t_ownedList&&) noexcept = default;
  ~t_ownedList() { clear(); }

  int32_t Count() const { return int32_t(f_items.size()); }
  std::vector<std::unique_ptr<T>>& Items() { return f_items; }
  const std::vector<std::unique_ptr<T>>& Items() const { return f_items; }

protected:
  void checkIndex(int32_t i) const {
    if (i < 0 || i >= Count()) throw EListError(ListIndexErrorText(i));
  }
  int32_t add(std::unique_ptr<T> p) {
    f_items.push_back(std::move(p));
    return Count() - 1;
  }
  T* get(int32_t i) const {
    checkIndex(i);
    return f_items[size_t(i)].get();
  }
  // Takes the entry out of the list, then frees it.
  void remove(int32_t i) {
    checkIndex(i);
    std::unique_ptr<T> gone = std::move(f_items[size_t(i)]);
    f_items.erase(f_items.begin() + i);
  }
  // Frees the entries last first.
  void clear() {
    while (!f_items.empty()) f_items.pop_back();
  }
  void copyFrom(const t_ownedList& source) {
    f_items.reserve(f_items.size() + source.f_items.size());
    for (const auto& p : source.f_items) f_items.push_back(p ? std::make_unique<T>(*p) : nullptr);
  }
  void assignFrom(const t_ownedList& source) {
    if (&source == this) return;
    clear();
    copyFrom(source);
  }

  std::vector<std::unique_ptr<T>> f_items;
};

// Reverses any list in place, without a list's change hook.
template <typename List>
void InverserTList(List& p_liste) {
  if constexpr (requires { typename List::value_type; }) p_liste.reverse();
  else std::reverse(p_liste.Items().begin(), p_liste.Items().end());
}
