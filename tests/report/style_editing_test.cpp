/*
 * Checks how an item's font style is edited on top of an inherited default, and how a report style
 * is edited with no default passed in. Each test builds a style, drives it through clicks or
 * Choose calls, then reads back the stored style and, for items, what the controls show. An
 * element's enabled bit records an explicit choice, so picking the inherited colour or font name
 * clears the bit instead of storing a copy.
 */
#include <gtest/gtest.h>

#include "report/style_editing.h"

namespace style_editing_test {

// The bit says that the style defines bold, the value says which way; the two are held apart, so
// both are set.
t_fontStyle BoldDefault() {
  t_fontStyle style;
  style.ElementEnabled = FontStyleSet(kfst_Bold);
  style.Bold = true;
  return style;
}

// One click as the platform does it: the box moves on, then the handler runs.
t_styleCheckState Click(t_itemStyleEditing& editing, t_KEFontStyleElement element) {
  // NextCheckState sees only the shown state, so skipping Grayed when nothing is inherited has to
  // come from ClickCheck, whose result is what the tests compare.
  return editing.ClickCheck(element, t_itemStyleEditing::NextCheckState(editing.ShownCheck(element)));
}

TEST(ItemStyleEditing, InheritedBoldCyclesCheckedUncheckedGrayed) {
  t_itemStyleEditing editing;
  editing.f_defaultStyle = BoldDefault();
  EXPECT_EQ(editing.ShownCheck(kfst_Bold), t_styleCheckState::Grayed);
  // A bold label marks an explicit choice, so inherited bold leaves it plain.
  EXPECT_FALSE(editing.LabelBold(kfst_Bold));

  EXPECT_EQ(Click(editing, kfst_Bold), t_styleCheckState::Checked);
  EXPECT_TRUE(editing.f_currentStyle.IsEnabled(kfst_Bold));
  EXPECT_TRUE(editing.f_currentStyle.Bold);

  EXPECT_EQ(Click(editing, kfst_Bold), t_styleCheckState::Unchecked);
  EXPECT_TRUE(editing.f_currentStyle.IsEnabled(kfst_Bold));  // explicit false
  EXPECT_FALSE(editing.f_currentStyle.Bold);
  EXPECT_EQ(editing.ShownCheck(kfst_Bold), t_styleCheckState::Unchecked);

  // The third click hands the element back to the default: the bit goes and the box is Grayed
  // again.
  EXPECT_EQ(Click(editing, kfst_Bold), t_styleCheckState::Grayed);
  EXPECT_FALSE(editing.f_currentStyle.IsEnabled(kfst_Bold));
  EXPECT_EQ(editing.ShownCheck(kfst_Bold), t_styleCheckState::Grayed);
}

TEST(ItemStyleEditing, WithoutInheritedValueTheGrayedStateIsSkipped) {
  t_itemStyleEditing editing;
  editing.f_defaultStyle.ElementEnabled = FontStyleSet(kfst_Italic);
  editing.f_defaultStyle.Italic = true;
  EXPECT_EQ(editing.ShownCheck(kfst_Italic), t_styleCheckState::Grayed);
  EXPECT_EQ(editing.ShownCheck(kfst_Bold), t_styleCheckState::Unchecked);

  EXPECT_EQ(Click(editing, kfst_Bold), t_styleCheckState::Checked);
  EXPECT_TRUE(editing.f_currentStyle.IsEnabled(kfst_Bold));
  // With no default to override, Unchecked clears the bit; over an inherited bold the same state
  // stores an explicit false.
  EXPECT_EQ(Click(editing, kfst_Bold), t_styleCheckState::Unchecked);
  EXPECT_FALSE(editing.f_currentStyle.IsEnabled(kfst_Bold));
}

TEST(ItemStyleEditing, ChoosingTheInheritedValueClearsTheElement) {
  t_itemStyleEditing editing;
  editing.f_defaultStyle.ElementEnabled = FontStyleSet(kfst_Color) | FontStyleSet(kfst_FontName);
  editing.f_defaultStyle.Color = CoulRGB(255, 0, 0);
  editing.f_defaultStyle.FontName = "Courier";

  editing.ChooseColor(CoulRGB(0, 0, 255));
  EXPECT_TRUE(editing.f_currentStyle.IsEnabled(kfst_Color));
  // Red equals the default, so the bit is cleared and ColorShown still answers red.
  editing.ChooseColor(CoulRGB(255, 0, 0));
  EXPECT_FALSE(editing.f_currentStyle.IsEnabled(kfst_Color));
  t_coulRGB shown;
  EXPECT_TRUE(editing.ColorShown(shown));
  EXPECT_EQ(shown, CoulRGB(255, 0, 0));

  editing.ChooseFontName("Times");
  EXPECT_EQ(editing.ShownFontName(), "Times");
  EXPECT_TRUE(editing.LabelBold(kfst_FontName));
  editing.ChooseFontName("Courier");
  EXPECT_FALSE(editing.f_currentStyle.IsEnabled(kfst_FontName));
  EXPECT_EQ(editing.ShownFontName(), "Courier");

  // With no default colour, black is set explicitly.
  t_itemStyleEditing plain;
  plain.ChooseColor(CoulRGB(0, 0, 0));
  EXPECT_TRUE(plain.f_currentStyle.IsEnabled(kfst_Color));
  // 10 is the size shown when none is set, so choosing it stores nothing, while 12 is stored until
  // Unset.
  plain.ChooseFontSize(10);
  EXPECT_FALSE(plain.f_currentStyle.IsEnabled(kfst_FontSize));
  plain.ChooseFontSize(12);
  EXPECT_EQ(plain.ShownFontSize(), 12);
  plain.Unset();
  EXPECT_EQ(plain.f_currentStyle.ElementEnabled, 0);
  EXPECT_EQ(plain.ShownFontSize(), 10);
}

TEST(ReportStyleEditing, DefaultFontValuesClearTheirElements) {
  t_fontStyle style;
  report_style_editing::ChooseFontName(style, "Times");
  report_style_editing::ChooseFontSize(style, 14);
  report_style_editing::ChooseColor(style, CoulRGB(0, 128, 0));
  report_style_editing::SetCheck(style, kfst_Underline, true);
  EXPECT_EQ(style.ElementEnabled, FontStyleSet(kfst_FontName) | FontStyleSet(kfst_FontSize) |
                                      FontStyleSet(kfst_Color) | FontStyleSet(kfst_Underline));
  EXPECT_TRUE(style.Underline);

  // Black clears its bit here, unlike in item editing. The name and size fields keep the chosen
  // values although their bits are gone.
  report_style_editing::ChooseFontName(style, "Arial");
  report_style_editing::ChooseFontSize(style, 10);
  report_style_editing::ChooseColor(style, CoulRGB(0, 0, 0));
  report_style_editing::SetCheck(style, kfst_Underline, false);
  EXPECT_EQ(style.ElementEnabled, 0);
  EXPECT_EQ(style.FontName, "Arial");
  EXPECT_EQ(style.FontSize, 10);
}

}  // namespace style_editing_test
