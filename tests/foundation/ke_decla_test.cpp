/*
 * Pins down how colours, font styles and version stamps convert, combine, compare and travel
 * through streams. Two small builders supply styles that overlap in font size alone, so the
 * layering cases can tell which operand a value came from. The stream cases write with a stamp,
 * rewind, then read back with the same stamp, because the stamp decides whether a font style
 * occupies bytes at all.
 */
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
  // 0.5 × 255 = 127.5 is a tie and goes to the even neighbour 128; 1.2 and -0.1 lie outside the
  // range and stop at 255 and 0.
  EXPECT_EQ(Coul4ToCoul4Byte({0.5f, 1.2f, -0.1f, 1.0f}), (t_coul4Byte{128, 255, 0, 255}));
  // 0.2 scales to 51. NaN must be caught before the integer conversion, which C++ leaves undefined
  // for it; the expected byte is 0.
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
  // B enables size alone, so the name falls through to A while 12 replaces 10; the enabled set is
  // the union of both.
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
  // Setting a colour does not enable the colour element; a caller who wants it layered or stored
  // must set that bit too.
  EXPECT_EQ(s.ElementEnabled, 0);
}

TEST(FontStyle, SystemColourIsStoredResolved) {
  SetSystemColorResolver([](int index) { return index == COLOR_BTNTEXT ? TColor(0x0A0B0C) : 0; });
  t_fontStyle s;
  s.SetTColor(clBtnText);
  // The resolver is shared state, so it is cleared before the checks: the colour must already be
  // held as plain RGB, and later tests must not inherit the lambda.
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

// Stream forms of the colour record and the font style.

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

TEST(ColourRecord, IsThreeBytesWhateverTheStamp) {
  for (const char* stamp : {"020598", "04042025"}) {
    TMemoryStream s;
    CoulRGB(1, 2, 3).WriteToStream(s, stamp);
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{1, 2, 3}));
    s.SetPosition(0);
    t_coulRGB c;
    c.ReadFromStream(s, stamp);
    EXPECT_EQ(c, CoulRGB(1, 2, 3));
    EXPECT_FALSE(c != CoulRGB(1, 2, 3));
  }
}

TEST(FontStyleStream, UpToTheGateStampNothingIsWrittenOrRead) {
  t_fontStyle style = styleA();
  TMemoryStream s;
  style.SaveToStream(s, "03042025", rtDouble);
  EXPECT_EQ(s.Size(), 0);

  TMemoryStream in;
  // A loader that took this byte as an enabled set would go on to look for fields that are not
  // there; the position staying at 0 shows it is not consumed.
  WriteByteToStream(in, 0x3F);
  in.SetPosition(0);
  t_fontStyle read = styleB();
  read.LoadFromStream(in, "03042025", rtDouble);
  EXPECT_EQ(in.Position(), 0);
  EXPECT_EQ(read.ElementEnabled, styleB().ElementEnabled);
  EXPECT_EQ(read.FontSize, 12);
}

TEST(FontStyleStream, StoresOnlyTheEnabledElementsInDeclarationOrder) {
  t_fontStyle style;
  style.ElementEnabled = FontStyleSet(kfst_FontName) | FontStyleSet(kfst_Italic) | FontStyleSet(kfst_Color);
  style.FontName = "Arial";
  style.FontSize = 30;  // not enabled: not stored
  style.Italic = true;
  style.Color = CoulRGB(9, 8, 7);
  TMemoryStream s;
  style.SaveToStream(s, "04042025", rtSingle);
  // 0x29 sets bits 0, 3 and 5 for name, italic and colour. Then come the name length 5 with seven
  // zero bytes, the five letters, one byte for italic and three for the colour: 18 bytes, with no
  // trace of the size 30.
  std::vector<uint8_t> expected = {0x29, 5, 0, 0, 0, 0, 0, 0, 0, 'A', 'r', 'i', 'a', 'l', 1, 9, 8, 7};
  EXPECT_EQ(s.Bytes(), expected);

  s.SetPosition(0);
  t_fontStyle read;
  read.FontSize = 14;
  read.Bold = true;
  read.LoadFromStream(s, "04042025", rtSingle);
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_EQ(read.ElementEnabled, style.ElementEnabled);
  EXPECT_EQ(read.FontName, "Arial");
  EXPECT_TRUE(read.Italic);
  EXPECT_EQ(read.Color, CoulRGB(9, 8, 7));
  EXPECT_EQ(read.FontSize, 14);  // elements not enabled keep their values
  EXPECT_TRUE(read.Bold);
}

TEST(FontStyleStream, EveryElementRoundTrips) {
  t_fontStyle style;
  style.ElementEnabled = kAllFontStyleElements;
  style.FontName = "Libération";
  style.FontSize = -11;
  style.Bold = true;
  style.Underline = true;
  style.Color = CoulRGB(255, 0, 128);
  TMemoryStream s;
  // As plain text this stamp sorts before the one that stores nothing, yet the style is written,
  // so stamps cannot be ordered by a string comparison.
  style.SaveToStream(s, "01012030", rtExtended);
  s.SetPosition(0);
  t_fontStyle read;
  read.LoadFromStream(s, "01012030", rtExtended);
  EXPECT_EQ(read, style);
  // Equality looks at whether a set is empty, not at its bits, so the set needs its own check.
  EXPECT_EQ(read.ElementEnabled, kAllFontStyleElements);
}

TEST(FontStyleStream, ATruncatedStyleRaisesReadError) {
  t_fontStyle style = styleA();
  TMemoryStream s;
  style.SaveToStream(s, "04042025", rtSingle);
  // Dropping one byte cuts the last enabled field, the size, short.
  s.SetSize(s.Size() - 1);
  s.SetPosition(0);
  t_fontStyle read;
  EXPECT_THROW(read.LoadFromStream(s, "04042025", rtSingle), EReadError);
}
