#pragma once
// The picture hint over the items of an open choice list belongs to the main window's
// widgets, above this library: start-up installs it here and the input windows call it.

#include <cstdint>
#include <functional>
#include <string>

class QComboBox;
class QPixmap;

// Called with the combo, the item the mouse entered and that item's picture (null for
// none) and comment; item -1 when the list closed (the hint hides).
using t_crochetComboItemHint =
    std::function<void(QComboBox& p_combo, int32_t p_item, const QPixmap& p_picture, const std::string& p_comment)>;

// Returns the previous one; an empty function turns the hint off.
t_crochetComboItemHint SetComboItemHintHook(t_crochetComboItemHint p_crochet);
const t_crochetComboItemHint& ComboItemHintHook();
