#include <gtest/gtest.h>

#include <cmath>

#include "foundation/ke_decla.h"

namespace {

t_fontStyle styleA() {
  t_fontStyle a;
  a.ElementEnabled = FontStyleSet(kfst_FontName) | FontStyleSet(kfst_FontSize);
  a.FontName = "Arial";
  a.FontSize = 10;
  return a;
}

t_fontStyle styleB() {
  t_fontStyle b;
  b.ElementEnabled = FontStyleSet(kfst_FontSize);
  b.FontSize = 12;
  return b;
}

}  // namespace

TEST(ColourConversion, FloatToByteRoundsHalfToEvenAndClamps) {
  EXPECT_EQ(Coul4ToCoul4Byte({0.5f, 1.2f, -0.1f, 1.0f}), (t_coul4Byte{128, 255, 0, 255}));
  EXPECT_EQ(Coul4ToCoul4Byte({0.0f, 0.2f, 1.0f, std::nanf("")}), (t_coul4Byte{0, 51, 255, 0}));
}

TEST(ColourConversion, EveryByteSurvivesTheFloatRoundTrip) {
  for (int b = 0; b < 256; ++b) {
    uint8_t v = uint8_t(b);
    t_coul4Byte c{v, v, v, v};
    EXPECT_EQ(Coul4ToCoul4Byte(Coul4ByteToCoul4(c)), c) << b;
  }
  EXPECT_TRUE(Coul4ByteEgales({1, 2, 3, 4}, {1, 2, 3, 4}));
  EXPECT_FALSE(Coul4ByteEgales({1, 2, 3, 4}, {1, 2, 3, 5}));
}

TEST(FontStyle, DefaultHasNothingEnabledAndSizeNine) {
  t_fontStyle s;
  EXPECT_FALSE(s.Enabled());
  EXPECT_EQ(s.FontSize, 9);
  EXPECT_EQ(s.FontName, "");
  EXPECT_EQ(s.Color, CoulRGB(0, 0, 0));
}

TEST(FontStyle, LayeringTakesTheRightOperandWhereItIsEnabled) {
  t_fontStyle ab = styleA() + styleB();
  EXPECT_EQ(ab.ElementEnabled, FontStyleSet(kfst_FontName) | FontStyleSet(kfst_FontSize));
  EXPECT_EQ(ab.FontName, "Arial");
  EXPECT_EQ(ab.FontSize, 12);

  t_fontStyle ba = styleB() + styleA();
  EXPECT_EQ(ba.FontName, "Arial");
  EXPECT_EQ(ba.FontSize, 10);

  // Elements neither operand enables keep the default, not the operands' values.
  t_fontStyle bold;
  bold.Bold = true;
  bold.Color = CoulRGB(1, 2, 3);
  t_fontStyle sum = bold + styleB();
  EXPECT_FALSE(sum.Bold);
  EXPECT_EQ(sum.Color, CoulRGB(0, 0, 0));
}

TEST(FontStyle, InequalityComparesFieldsAndWhetherAnythingIsEnabled) {
  t_fontStyle a = styleA();
  t_fontStyle b = styleA();
  b.FontSize = 11;
  EXPECT_TRUE(a != b);

  t_fontStyle c = styleA();
  c.ElementEnabled = FontStyleSet(kfst_Bold);  // another non-empty set, same fields
  EXPECT_FALSE(a != c);
  EXPECT_TRUE(a == c);

  t_fontStyle d = styleA();
  d.ElementEnabled = 0;
  EXPECT_TRUE(a != d);

  t_fontStyle e = styleA();
  e.FontName = "arial";  // case matters
  EXPECT_TRUE(a != e);
  t_fontStyle f = styleA();
  f.Color.B = 1;  // compared even though colour is not enabled
  EXPECT_TRUE(a != f);
}

TEST(FontStyle, TColorPacksRedInTheLowByte) {
  t_fontStyle s;
  s.SetTColor(0x00332211);
  EXPECT_EQ(s.Color, CoulRGB(0x11, 0x22, 0x33));
  EXPECT_EQ(s.GetTColor(), 0x00332211);
  EXPECT_EQ(s.ElementEnabled, 0);
}

TEST(FontStyle, SystemColourIsStoredResolved) {
  SetSystemColorResolver([](int index) { return index == COLOR_BTNTEXT ? TColor(0x0A0B0C) : 0; });
  t_fontStyle s;
  s.SetTColor(clBtnText);
  SetSystemColorResolver(nullptr);
  EXPECT_EQ(s.Color, CoulRGB(0x0C, 0x0B, 0x0A));
  EXPECT_EQ(s.GetTColor(), 0x0A0B0C);
}

TEST(VersionStampValue, HoldsEightCharactersAndANul) {
  t_chaine8 stamp = "03042025";
  EXPECT_EQ(stamp.Text(), "03042025");
  EXPECT_EQ(stamp.chars[8], '\0');
  EXPECT_EQ(t_chaine8("020598").Text(), "020598");
  EXPECT_EQ(t_chaine8("0304202599").Text(), "03042025");
}
