/*
 * Keeps the items and paints them from two sorted views of raw pointers, one for moving and one
 * for painting. Adding or clearing marks the views stale, and the next draw rebuilds them before
 * handing out the framing, moving the items and painting them.
 */
#include "editor2d/GraphicItemList.h"

#include <algorithm>
#include <cmath>

t_GraphicItemList::t_GraphicItemList() {
  // Compares z in whole thousandths: 1.0001 and 1.0004 both give 1000 and tie, and the stable sort
  // then keeps their insertion order.
  f_zComparer = [](const t_GraphicItem& a, const t_GraphicItem& b) {
    return int32_t(std::lrint(a.zValue() * 1000.0) - std::lrint(b.zValue() * 1000.0));
  };
  f_updatePositionComparer = [](const t_GraphicItem& a, const t_GraphicItem& b) {
    if (a.UpdatePositionValue() != b.UpdatePositionValue()) return a.UpdatePositionValue() < b.UpdatePositionValue() ? -1 : 1;
    return a.BoundingRect().Top - b.BoundingRect().Top;
  };
}

void t_GraphicItemList::Add(std::unique_ptr<t_GraphicItem> p_item) {
  f_list.push_back(std::move(p_item));
  f_listIsUpdated = false;
}

void t_GraphicItemList::Clear() {
  // The views go before the owning list, so they never hold pointers to destroyed items.
  f_listZValue.clear();
  f_listUpdatePosition.clear();
  f_list.clear();
  f_listIsUpdated = false;
}

void t_GraphicItemList::trier() {
  if (f_listIsUpdated) return;
  f_listZValue.clear();
  for (const auto& i : f_list) f_listZValue.push_back(i.get());
  f_listUpdatePosition = f_listZValue;
  std::stable_sort(f_listZValue.begin(), f_listZValue.end(),
                   [this](t_GraphicItem* a, t_GraphicItem* b) { return f_zComparer(*a, *b) < 0; });
  std::stable_sort(f_listUpdatePosition.begin(), f_listUpdatePosition.end(),
                   [this](t_GraphicItem* a, t_GraphicItem* b) { return f_updatePositionComparer(*a, *b) < 0; });
  f_listIsUpdated = true;
}

void t_GraphicItemList::DrawItems(const t_cadrage& p_cadrage, t_GraphicPainter& p_painter) {
  trier();
  for (const auto& i : f_list) i->SetFraming(p_cadrage);
  bool toutRegle = true;
  for (int32_t passe = 0; passe < kPassesRepositionnement; ++passe) {
    for (t_GraphicItem* i : f_listUpdatePosition)
      if (!i->UpdatePosition()) toutRegle = false;
    if (toutRegle) break;
  }
  for (t_GraphicItem* i : f_listZValue) i->Update(p_painter);
}
