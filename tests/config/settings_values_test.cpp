/*
 * Checks how settings are turned into stored values and back. Reals are kept as integers counting
 * millionths, directly and through a store object, and texts lose blanks and control characters at
 * their ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "config/UnitKwoIniFile.h"
#include "config/settings_values.h"

TEST(SettingReals, StoreSixDecimalsRoundedHalfToEven) {
  struct Case {
    float value;
    int32_t stored;
    float readBack;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {1.2345674f, 1234567, 1.234567f},
      {-0.25f, -250000, -0.25f},
      {2.5f, 2500000, 2.5f},
      {0.0000004f, 0, 0.0f},
      {0.0078125f, 7812, 0.007812f},   // exact half: to even (not 7813)
      {0.0234375f, 23438, 0.023438f},  // exact half: to even
      {3000.0f, 2147483647, 2147.483647f},   // saturates, no wrap
      {-3000.0f, -2147483647 - 1, -2147.483648f},
      {nan, 0, 0.0f},
  };
  // Each value is checked in both directions. For 0.0078125 the product is 7812.5, which goes to
  // the even 7812 and reads back as 0.007812. 3000 would need 3000000000, beyond int32_t, so it
  // stops at the maximum.
  for (const Case& c : cases) {
    EXPECT_EQ(RealToSettingInteger(c.value), c.stored) << c.value;
    EXPECT_FLOAT_EQ(SettingIntegerToReal(c.stored), c.readBack) << c.value;
  }
}

TEST(SettingReals, ReadAndWriteThroughTheStore) {
  t_KwoXMLIniFile store("unused.xml");
  WriteSettingReal(store, "S", "R", 0.008f);
  EXPECT_EQ(store.ReadInteger("S", "R", 0), 8000);
  EXPECT_FLOAT_EQ(ReadSettingReal(store, "S", "R", 1.0), 0.008f);
  // A missing value reads as its default would after a save.
  EXPECT_FLOAT_EQ(ReadSettingReal(store, "S", "Missing", 0.0000004), 0.0f);
  EXPECT_FLOAT_EQ(ReadSettingReal(store, "S", "Missing", 0.017453), 0.017453f);
}

TEST(TrimSettingText, RemovesBlanksAndControlCharactersAtBothEnds) {
  EXPECT_EQ(TrimSettingText(" Evening\t"), "Evening");
  EXPECT_EQ(TrimSettingText("\r\n a b \x01"), "a b");
  EXPECT_EQ(TrimSettingText(" \t "), "");
  // Bytes from 0x80 up are negative where char is signed, so a plain comparison with the blank
  // would cut the accented letter off.
  EXPECT_EQ(TrimSettingText("caf\xC3\xA9 "), "caf\xC3\xA9");  // UTF-8 bytes are kept
}
