/*
 * Checks how ColorToRGB gives plain RGB values: ordinary colours pass through, and system colours
 * come from the installed resolver or, without one, from a fixed table.
 */
#include <gtest/gtest.h>

#include "platform/system_colors.h"

TEST(SystemColors, PlainColoursPassUnchanged) {
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
  EXPECT_EQ(ColorToRGB(clBlack), clBlack);
}

TEST(SystemColors, HeadlessTableResolvesSystemColours) {
  SetSystemColorResolver(nullptr);
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0);
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
  EXPECT_EQ(ColorToRGB(clWindowText), 0x000000);
  EXPECT_EQ(ColorToRGB(clHighlight), 0xD77800);  // RGB 0, 120, 215: red in the low byte
  EXPECT_EQ(ColorToRGB(SystemColor(200)), 0);     // unknown element
}

TEST(SystemColors, InstalledResolverAnswersAndCanBeRemoved) {
  int asked = -1;
  // The lambda captures asked by reference, so the resolver must be removed before this test ends.
  SetSystemColorResolver([&](int index) {
    asked = index;
    return TColor(0x7F010203);  // high byte is dropped
  });
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x010203);
  EXPECT_EQ(asked, COLOR_BTNFACE);
  SetSystemColorResolver(nullptr);
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0);
}
