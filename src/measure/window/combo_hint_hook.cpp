/*
 * One hook serves the whole program; it sits in a function-local static built on first use, so
 * initialisation order between files does not matter.
 */
#include "measure/window/combo_hint_hook.h"

#include <utility>

namespace {
t_crochetComboItemHint& crochetComboItemHint() {
  static t_crochetComboItemHint crochet;
  return crochet;
}
}  // namespace

t_crochetComboItemHint SetComboItemHintHook(t_crochetComboItemHint p_crochet) {
  return std::exchange(crochetComboItemHint(), std::move(p_crochet));
}

const t_crochetComboItemHint& ComboItemHintHook() { return crochetComboItemHint(); }
