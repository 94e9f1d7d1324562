#pragma once
// The editor's positioned items: owned in insertion order, repositioned in update order,
// painted by ascending z.

#include <functional>
#include <memory>
#include <vector>

#include "editor2d/GraphicItem.h"

class t_GraphicPainter;

class t_GraphicItemList {
public:
  // Negative, zero or positive as a sorts before, with or after b.
  using t_comparer = std::function<int32_t(const t_GraphicItem&, const t_GraphicItem&)>;

  t_GraphicItemList();

  const std::vector<std::unique_ptr<t_GraphicItem>>& List() const { return f_list; }
  void Add(std::unique_ptr<t_GraphicItem> p_item);
  void Clear();
  // Framing, at most kPassesRepositionnement repositioning passes, then painting.
  void DrawItems(const t_cadrage& p_cadrage, t_GraphicPainter& p_painter);

  static constexpr int32_t kPassesRepositionnement = 11;

private:
  void trier();

  t_comparer f_zComparer;
  t_comparer f_updatePositionComparer;
  std::vector<std::unique_ptr<t_GraphicItem>> f_list;
  std::vector<t_GraphicItem*> f_listZValue;
  std::vector<t_GraphicItem*> f_listUpdatePosition;
  bool f_listIsUpdated = false;
};
