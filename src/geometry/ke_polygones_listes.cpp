// The polygon lists: verbs, copies, frames and means.

#include <algorithm>
#include <utility>

#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/exceptions.h"

using namespace dbl;

namespace {

// The box of an empty list: inside out, so that any point extends it.
constexpr float kCadreVidePolygonesListes = 1e10f;

// An index past the last appends; otherwise the old entry is freed.
template <class T>
void setOrAppend(std::vector<std::unique_ptr<T>>& items, int32_t index, std::unique_ptr<T> element) {
  // A negative index must be refused before the cast below: as a size_t, -1 becomes a huge number
  // and would silently append.
  if (index < 0) throw EListError(ListIndexErrorText(index));
  // With 3 entries, index 1 replaces the second one, while 3 and 9 both append at position 3, so
  // no gap ever appears.
  if (size_t(index) >= items.size())
    items.push_back(std::move(element));
  else
    items[size_t(index)] = std::move(element);
}

template <class T>
std::vector<std::unique_ptr<T>> handBackAll(std::vector<std::unique_ptr<T>>& items) {
  // The swap empties the list in one step and moves only the pointers, so no entry is destroyed
  // and nil entries keep their places for the caller.
  std::vector<std::unique_ptr<T>> entries;
  entries.swap(items);
  return entries;
}

// Shared by the 2D and 3D lists of lists. The inner list may itself be a nil entry; that counts as
// a bad index, and the error names j, not the outer index.
template <class List, class T>
T* polyOf(const List* list, int32_t j) {
  if (!list) throw EListError(ListIndexErrorText(j));
  return list->get_element(j);
}

// The value is owned by this call from the start, so if an index error is thrown the polygon is
// freed rather than handed back. A j past the end of the inner list appends there, as set_element
// does.
template <typename List, typename T>
void setPolyOf(List* list, int32_t j, std::unique_ptr<T> value) {
  if (!list) throw EListError(ListIndexErrorText(j));
  list->set_element(j, std::move(value));
}

}  // namespace

// ---- 2D polygons

std::unique_ptr<t_liste_polygone_2d> t_liste_polygone_2d::copie(const t_liste_polygone_2d& p_liste) {
  return std::make_unique<t_liste_polygone_2d>(p_liste);
}

void t_liste_polygone_2d::set_element(int32_t p_indice, std::unique_ptr<t_polygone_2d> p_element) {
  setOrAppend(f_items, p_indice, std::move(p_element));
}

void t_liste_polygone_2d::Inserer(int32_t p_indice, std::unique_ptr<t_polygone_2d> p_poly) {
  // Checked first because the iterator arithmetic below is undefined for a negative offset. An
  // index equal to Count() takes the append branch.
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  if (p_indice >= Count())
    f_items.push_back(std::move(p_poly));
  else
    f_items.insert(f_items.begin() + p_indice, std::move(p_poly));
}

std::vector<std::unique_ptr<t_polygone_2d>> t_liste_polygone_2d::viderSansDetruire() { return handBackAll(f_items); }

std::unique_ptr<t_polygone_2d> t_liste_polygone_2d::RetirerElementSansDetruire(int32_t p_indice) {
  // Must come before the slot is touched, since neither the access nor the erase below checks its
  // range.
  checkIndex(p_indice);
  // Moving the pointer out leaves a nil slot, so the erase frees nothing; the entries behind it
  // then move down by one, which shifts any index the caller has kept.
  std::unique_ptr<t_polygone_2d> entry = std::move(f_items[size_t(p_indice)]);
  f_items.erase(f_items.begin() + p_indice);
  return entry;
}

// Entries are matched by address, not by content, so an equal copy is not found. A null p_elem
// matches the first nil entry, which is removed, and the result is null in that case too.
std::unique_ptr<t_polygone_2d> t_liste_polygone_2d::RetirerElementSansDetruire(const t_polygone_2d* p_elem) {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)].get() == p_elem) return RetirerElementSansDetruire(i);
  return nullptr;
}

void t_liste_polygone_2d::transfererFrom(const t_liste_polygone_2d& p_source) { assignFrom(p_source); }

void t_liste_polygone_2d::CopyFrom(const t_liste_polygone_2d& p_source) {
  // Copying a list onto itself changes nothing, and going on would make each polygon copy from
  // itself.
  if (&p_source == this) return;
  while (Count() > p_source.Count()) remove(Count() - 1);
  // Once the surplus is trimmed, Count() is at most the source's, so an append always lands at
  // index i. With 2 entries here and 4 in the source, entries 0 and 1 are reused and 2 and 3 are
  // added.
  for (int32_t i = 0; i < p_source.Count(); ++i) {
    const t_polygone_2d* source = p_source.get(i);
    // A nil source entry must leave a nil at the same position, or the later entries would no
    // longer line up with the source.
    if (!source) {
      if (i < Count())
        f_items[size_t(i)].reset();
      else
        add(nullptr);
      continue;
    }
    if (i >= Count()) add(std::make_unique<t_polygone_2d>());
    // A slot kept from before may be nil and needs a polygon before it can be copied into.
    if (!f_items[size_t(i)]) f_items[size_t(i)] = std::make_unique<t_polygone_2d>();
    // Copying into the existing object instead of replacing it keeps pointers to that polygon
    // valid.
    f_items[size_t(i)]->transfererFrom(*source);
  }
}

// The argument is both the starting bound and the result. Starting from 5 with leftmost x values
// 7, 3 and 3, it ends at 3 and returns 1: the strict comparison keeps the first polygon on a tie.
int32_t t_liste_polygone_2d::RetournePolyPlusAGauche(float& p_XPlusAGauche) const {
  int32_t result = -1;
  for (int32_t i = 0; i < Count(); ++i) {
    const t_polygone_2d* poly = f_items[size_t(i)].get();
    if (!poly) continue;
    const int32_t leftmost = poly->trouveIndicePointPlusAGauche();
    // A negative index means there is no leftmost point to read.
    if (leftmost < 0) continue;
    const float x = poly->get_element(leftmost)[0];
    if (x < p_XPlusAGauche) {
      p_XPlusAGauche = x;
      result = i;
    }
  }
  return result;
}

t_cadre t_liste_polygone_2d::cadre() const {
  t_cadre result{};
  // The first frame is copied, not united with the zero frame, which would otherwise pull the
  // origin into the result.
  bool first = true;
  for (const auto& poly : f_items) {
    if (!poly) continue;
    const t_cadre frame = poly->Cadre(true);
    if (first)
      result = frame;
    else
      UnionCadres(result, frame);
    first = false;
  }
  return result;
}

void t_liste_polygone_2d::Scale(const t_vect2& p_scaleFactor) {
  for (const auto& poly : f_items)
    if (poly) poly->Scale(p_scaleFactor);
}

// ---- Lists of 2D lists

std::unique_ptr<t_liste_liste_polygone_2d> t_liste_liste_polygone_2d::copie(const t_liste_liste_polygone_2d& p_liste) {
  return std::make_unique<t_liste_liste_polygone_2d>(p_liste);
}

void t_liste_liste_polygone_2d::transfererFrom(const t_liste_liste_polygone_2d& p_source) { assignFrom(p_source); }

t_polygone_2d* t_liste_liste_polygone_2d::get_poly(int32_t i, int32_t j) const {
  return polyOf<t_liste_polygone_2d, t_polygone_2d>(get(i), j);
}

void t_liste_liste_polygone_2d::set_poly(int32_t i, int32_t j, std::unique_ptr<t_polygone_2d> p_valeur) {
  setPolyOf(get(i), j, std::move(p_valeur));
}

// ---- 3D polygons

std::unique_ptr<t_liste_polygone_3d> t_liste_polygone_3d::copie(const t_liste_polygone_3d& p_liste) {
  return std::make_unique<t_liste_polygone_3d>(p_liste);
}

void t_liste_polygone_3d::set_element(int32_t p_indice, std::unique_ptr<t_polygone_3d> p_element) {
  setOrAppend(f_items, p_indice, std::move(p_element));
}

std::vector<std::unique_ptr<t_polygone_3d>> t_liste_polygone_3d::viderSansDetruire() { return handBackAll(f_items); }

void t_liste_polygone_3d::transfererFrom(const t_liste_polygone_3d& p_source) { assignFrom(p_source); }

void t_liste_polygone_3d::GetCadre(t_vect3& pv_min, t_vect3& pv_max) const {
  // The bounds are set once here and then passed from polygon to polygon, each widening them. If
  // no polygon extends them, the minimum stays above the maximum, which tells an empty box from a
  // real one.
  pv_min = {kCadreVidePolygonesListes, kCadreVidePolygonesListes, kCadreVidePolygonesListes};
  pv_max = {-kCadreVidePolygonesListes, -kCadreVidePolygonesListes, -kCadreVidePolygonesListes};
  for (const auto& poly : f_items)
    if (poly) poly->GetCadre(pv_min, pv_max, false);
}

// Each polygon's mean is weighted by its number of points, which gives the mean over all the
// points. One point at x = 0 and three points averaging x = 4 give (0 + 12) / 4 = 3, not 2.
t_vect3 t_liste_polygone_3d::GetBaryPoints() const {
  V3 sum{};
  int64_t count = 0;
  for (const auto& poly : f_items) {
    if (!poly || poly->Count() == 0) continue;
    sum = sum + double(poly->Count()) * of(poly->GetBaryPoints());
    count += poly->Count();
  }
  // The test avoids dividing by zero when no polygon has a point. The sum is kept in double and
  // narrowed only here.
  return count == 0 ? t_vect3{0, 0, 0} : single((1.0 / double(count)) * sum);
}

// ---- Lists of 3D lists

void t_liste_liste_polygone_3d::transfererFrom(const t_liste_liste_polygone_3d& p_source) { assignFrom(p_source); }

t_polygone_3d* t_liste_liste_polygone_3d::get_poly(int32_t i, int32_t j) const {
  return polyOf<t_liste_polygone_3d, t_polygone_3d>(get(i), j);
}

void t_liste_liste_polygone_3d::set_poly(int32_t i, int32_t j, std::unique_ptr<t_polygone_3d> p_valeur) {
  setPolyOf(get(i), j, std::move(p_valeur));
}
