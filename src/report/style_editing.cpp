/*
 * Edits font styles in which the ElementEnabled bits tell the values a style sets itself from
 * those it leaves to the layer below. The item editor resolves a shown value from the current
 * style, then the default style, then the built-in font, and writes choices to the current style
 * only. A choice equal to what would be inherited clears the bit instead of storing a copy, so the
 * item keeps following its default. The report functions apply the same idea to one style with
 * only the built-in values beneath it. Changing a bit and writing its value are separate steps,
 * and each edit does both.
 */
#include "report/style_editing.h"

// The header's extern declaration gives this const array external linkage, and its length of 31
// must match the one there.
const int32_t kStyleFontSizes[31] = {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                     18, 20, 21, 22, 24, 26, 28, 32, 36, 40, 42,
                                     44, 48, 54, 60, 66, 72, 80, 88, 96};

namespace {

// Anything other than italic and underline lands on Bold, so only the three check-box elements may
// be passed.
bool& flagOf(t_fontStyle& p_style, t_KEFontStyleElement p_element) {
  switch (p_element) {
    case kfst_Italic: return p_style.Italic;
    case kfst_Underline: return p_style.Underline;
    default: return p_style.Bold;
  }
}

void setElement(t_fontStyle& p_style, t_KEFontStyleElement p_element, bool p_on) {
  if (p_on) p_style.ElementEnabled |= FontStyleSet(p_element);
  else p_style.ElementEnabled &= t_SetOfKEFontStyleElement(~FontStyleSet(p_element));
}

}  // namespace

bool report_style_editing::GetFlag(const t_fontStyle& p_style, t_KEFontStyleElement p_element) {
  // The cast only lets the reading share flagOf with the writers; the style is not modified.
  return flagOf(const_cast<t_fontStyle&>(p_style), p_element);
}

std::string t_itemStyleEditing::ShownFontName() const {
  if (f_currentStyle.IsEnabled(kfst_FontName)) return f_currentStyle.FontName;
  if (f_defaultStyle.IsEnabled(kfst_FontName)) return f_defaultStyle.FontName;
  return kDefaultStyleFontName;
}

int32_t t_itemStyleEditing::ShownFontSize() const {
  if (f_currentStyle.IsEnabled(kfst_FontSize)) return f_currentStyle.FontSize;
  if (f_defaultStyle.IsEnabled(kfst_FontSize)) return f_defaultStyle.FontSize;
  return kDefaultStyleFontSize;
}

bool t_itemStyleEditing::defaultSetsTrue(t_KEFontStyleElement p_element) const {
  return f_defaultStyle.IsEnabled(p_element) && report_style_editing::GetFlag(f_defaultStyle, p_element);
}

// Gray means inherited and on. With a bold default, an item without its own bold shows Grayed, and
// one that sets bold to false shows Unchecked. An inherited false also shows Unchecked; only the
// item's own bit tells the two apart.
t_styleCheckState t_itemStyleEditing::ShownCheck(t_KEFontStyleElement p_element) const {
  if (f_currentStyle.IsEnabled(p_element))
    return report_style_editing::GetFlag(f_currentStyle, p_element) ? t_styleCheckState::Checked
                                                                    : t_styleCheckState::Unchecked;
  return defaultSetsTrue(p_element) ? t_styleCheckState::Grayed : t_styleCheckState::Unchecked;
}

bool t_itemStyleEditing::ColorShown(t_coulRGB& p_color) const {
  if (f_currentStyle.IsEnabled(kfst_Color)) {
    p_color = f_currentStyle.Color;
    return true;
  }
  // The default's colour is written out even when the result is false, so callers must go by the
  // return value.
  p_color = f_defaultStyle.Color;
  return f_defaultStyle.IsEnabled(kfst_Color);
}

void t_itemStyleEditing::ChooseFontName(const std::string& p_name) {
  const std::string reference =
      f_defaultStyle.IsEnabled(kfst_FontName) ? f_defaultStyle.FontName : kDefaultStyleFontName;
  if (p_name != reference) {
    setElement(f_currentStyle, kfst_FontName, true);
    f_currentStyle.FontName = p_name;
  } else {
    setElement(f_currentStyle, kfst_FontName, false);
    f_currentStyle.FontName = kDefaultStyleFontName;
  }
}

// With a default of 12, choosing 12 clears the item's own size and choosing 10 stores 10. Without
// a default size the reference is 10, so choosing 10 clears it.
void t_itemStyleEditing::ChooseFontSize(int32_t p_size) {
  const int32_t reference =
      f_defaultStyle.IsEnabled(kfst_FontSize) ? f_defaultStyle.FontSize : kDefaultStyleFontSize;
  if (p_size != reference) {
    setElement(f_currentStyle, kfst_FontSize, true);
    f_currentStyle.FontSize = p_size;
  } else {
    setElement(f_currentStyle, kfst_FontSize, false);
    f_currentStyle.FontSize = kDefaultStyleFontSize;
  }
}

t_styleCheckState t_itemStyleEditing::NextCheckState(t_styleCheckState p_state) {
  switch (p_state) {
    case t_styleCheckState::Unchecked: return t_styleCheckState::Grayed;
    case t_styleCheckState::Grayed: return t_styleCheckState::Checked;
    default: return t_styleCheckState::Unchecked;
  }
}

// With a default that is on, clicks go from inherited (Grayed) to own true to own false. Otherwise
// gray would look like nothing, so it is skipped and the box alternates between Checked and
// Unchecked.
t_styleCheckState t_itemStyleEditing::ClickCheck(t_KEFontStyleElement p_element,
                                                  t_styleCheckState p_newState) {
  if (p_newState == t_styleCheckState::Grayed) {
    if (!defaultSetsTrue(p_element)) {
      // Continues into the Checked block below, which stores the element.
      p_newState = t_styleCheckState::Checked;
    } else {
      setElement(f_currentStyle, p_element, false);
      flagOf(f_currentStyle, p_element) = false;
      return t_styleCheckState::Grayed;
    }
  }
  if (p_newState == t_styleCheckState::Checked) {
    setElement(f_currentStyle, p_element, true);
    flagOf(f_currentStyle, p_element) = true;
    return t_styleCheckState::Checked;
  }
  // Only an explicit own false can override a default that is on; over any other default, clearing
  // the bit is enough.
  if (defaultSetsTrue(p_element)) {
    setElement(f_currentStyle, p_element, true);
    flagOf(f_currentStyle, p_element) = false;
  } else {
    setElement(f_currentStyle, p_element, false);
    flagOf(f_currentStyle, p_element) = false;
  }
  return t_styleCheckState::Unchecked;
}

void t_itemStyleEditing::ChooseColor(t_coulRGB p_color) {
  // Unlike the font name and size, there is no built-in reference here: without a default colour,
  // even t_coulRGB{} is stored as the item's own.
  if (f_defaultStyle.IsEnabled(kfst_Color) && f_defaultStyle.Color == p_color) {
    setElement(f_currentStyle, kfst_Color, false);
    f_currentStyle.Color = t_coulRGB{};
  } else {
    setElement(f_currentStyle, kfst_Color, true);
    f_currentStyle.Color = p_color;
  }
}

void report_style_editing::ChooseFontName(t_fontStyle& p_style, const std::string& p_name) {
  const bool differs = p_name != kDefaultStyleFontName;
  setElement(p_style, kfst_FontName, differs);
  p_style.FontName = differs ? p_name : std::string(kDefaultStyleFontName);
}

void report_style_editing::ChooseFontSize(t_fontStyle& p_style, int32_t p_size) {
  const bool differs = p_size != kDefaultStyleFontSize;
  setElement(p_style, kfst_FontSize, differs);
  p_style.FontSize = differs ? p_size : kDefaultStyleFontSize;
}

// Unchecking clears the bit rather than storing an explicit false, as no other style lies beneath
// this one to override.
void report_style_editing::SetCheck(t_fontStyle& p_style, t_KEFontStyleElement p_element, bool p_checked) {
  flagOf(p_style, p_element) = p_checked;
  setElement(p_style, p_element, p_checked);
}

void report_style_editing::ChooseColor(t_fontStyle& p_style, t_coulRGB p_color) {
  const bool differs = !(p_color == t_coulRGB{});
  setElement(p_style, kfst_Color, differs);
  p_style.Color = differs ? p_color : t_coulRGB{};
}
