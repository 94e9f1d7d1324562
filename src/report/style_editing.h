#pragma once
// What the two style editors do to a font style, apart from their widgets: the item style
// editor layers an item's own style over a default one (three-state check boxes), the
// report style editor sets an element only where it differs from the default font.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

// The default font of a report: "Arial", 10 pt, black, no style.
inline constexpr const char* kDefaultStyleFontName = "Arial";
inline constexpr int32_t kDefaultStyleFontSize = 10;

enum class t_styleCheckState : uint8_t { Unchecked = 0, Grayed = 1, Checked = 2 };

// The item style editor's edit of one item's own style over its default.
class t_itemStyleEditing {
public:
  t_fontStyle f_defaultStyle;
  t_fontStyle f_currentStyle;

  // The shown values: the item's own, else the default's, else the default font.
  std::string ShownFontName() const;
  int32_t ShownFontSize() const;
  // Bold exactly when the item's own style sets the element.
  bool LabelBold(t_KEFontStyleElement p_element) const { return f_currentStyle.IsEnabled(p_element); }
  // For kfst_Bold, kfst_Italic and kfst_Underline.
  t_styleCheckState ShownCheck(t_KEFontStyleElement p_element) const;
  // False when the panel shows the window's face colour.
  bool ColorShown(t_coulRGB& p_color) const;

  void ChooseFontName(const std::string& p_name);
  void ChooseFontSize(int32_t p_size);
  // The box landed on p_newState by the platform's cycle; returns the state it shows after.
  t_styleCheckState ClickCheck(t_KEFontStyleElement p_element, t_styleCheckState p_newState);
  // The state a click moves the box to: unchecked, grayed, checked, unchecked again.
  static t_styleCheckState NextCheckState(t_styleCheckState p_state);
  void ChooseColor(t_coulRGB p_color);
  void Unset() { f_currentStyle = t_fontStyle(); }

private:
  bool defaultSetsTrue(t_KEFontStyleElement p_element) const;
};

// The report style editor's edits of one default style.
namespace report_style_editing {
void ChooseFontName(t_fontStyle& p_style, const std::string& p_name);
void ChooseFontSize(t_fontStyle& p_style, int32_t p_size);
void SetCheck(t_fontStyle& p_style, t_KEFontStyleElement p_element, bool p_checked);
void ChooseColor(t_fontStyle& p_style, t_coulRGB p_color);
bool GetFlag(const t_fontStyle& p_style, t_KEFontStyleElement p_element);
}  // namespace report_style_editing

// The size items of both editors' size boxes.
extern const int32_t kStyleFontSizes[31];
