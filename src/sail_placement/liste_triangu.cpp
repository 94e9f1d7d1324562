/*
 * Keeps an ordered list of owning pointers to sail geometries, addressed by index. Adding takes
 * ownership, while removal either frees the geometry or releases it to whoever else owns it. A
 * slot may hold null, so a caller tests what get_element returns before using it.
 */
#include "sail_placement/liste_triangu.h"

#include <utility>

#include "foundation/text_case.h"
#include "platform/exceptions.h"
#include "sail_placement/triangulation.h"

namespace {

void verifierIndice(int32_t i, int32_t p_count) {
  if (i < 0 || i >= p_count) throw EListError(ListIndexErrorText(i));
}

}  // namespace

t_liste_triangu::t_liste_triangu() = default;

t_liste_triangu::~t_liste_triangu() { t_liste_triangu::vider(); }

int32_t t_liste_triangu::ajouter(std::unique_ptr<t_triangulation> p_triangu) {
  f_items.push_back(std::move(p_triangu));
  return Count() - 1;
}

const t_triangulation* t_liste_triangu::get_element(int32_t i) const {
  verifierIndice(i, Count());
  return f_items[size_t(i)].get();
}

t_triangulation* t_liste_triangu::get_element(int32_t i) {
  return const_cast<t_triangulation*>(std::as_const(*this).get_element(i));
}

void t_liste_triangu::set_element(int32_t i, std::unique_ptr<t_triangulation> p_triangu) {
  // With 3 slots, index 3 or 7 appends at 3; a negative index falls through to the check and
  // throws.
  if (i >= Count()) {
    ajouter(std::move(p_triangu));
    return;
  }
  verifierIndice(i, Count());
  f_items[size_t(i)] = std::move(p_triangu);
}

void t_liste_triangu::supprimer_element(int32_t i) {
  verifierIndice(i, Count());
  // Holding the geometry here frees it only at the end of the method, once its slot is gone and
  // the later ones have moved down.
  std::unique_ptr<t_triangulation> libere = std::move(f_items[size_t(i)]);
  f_items.erase(f_items.begin() + i);
}

void t_liste_triangu::vider() {
  while (!f_items.empty()) f_items.pop_back();
}

void t_liste_triangu::vider_sans_detruire() {
  while (!f_items.empty()) {
    (void)f_items.back().release();
    f_items.pop_back();
  }
}

void t_liste_triangu::SetElemToNil(int32_t i) {
  // The slot itself stays, so Count and the other indices do not change.
  if (i < 0 || i >= Count()) return;
  (void)f_items[size_t(i)].release();
}

int32_t t_liste_triangu::IndexNomTriangu(const std::string& p_nomTriangu) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const t_triangulation* t = f_items[size_t(i)].get();
    if (t != nullptr && AnsiSameText(t->GetIdentificateur(), p_nomTriangu)) return i;
  }
  return -1;
}
