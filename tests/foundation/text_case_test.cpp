/*
 * Checks case folding and case conversion of UTF-8 text where the letters of Windows-1252 change
 * case and other characters stay as they are. Two loops walk the code page from 0x20 up, turning
 * each byte into UTF-8 first.
 */
#include <gtest/gtest.h>

#include "foundation/text_case.h"
#include "platform/text_encoding.h"

TEST(AnsiSameText, FoldsAsciiAndWindows1252Letters) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Dacron", "DACRON", true},
      {"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", true},    // été / ÉTÉ
      {"\xc5\x93uvre", "\xc5\x92UVRE", true},              // œuvre / ŒUVRE
      {"\xc5\xa1\xc5\xbe\xc3\xbf", "\xc5\xa0\xc5\xbd\xc5\xb8", true},  // šžÿ / ŠŽŸ
      {"\xc3\xb8\xc3\xbe", "\xc3\x98\xc3\x9e", true},      // øþ / ØÞ
      {"\xc3\xb7", "\xc3\x97", false},                     // ÷ is not a letter: not ×
      {"stra\xc3\x9f" "e", "STRASSE", false},              // ß has no capital here
      {"e", "\xc3\xa9", false},                            // accents count
      {"abc", "abcd", false},
      {"", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiSameText(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(AnsiUpperCase, KeepsEveryWindows1252CharacterInsideTheCodePage) {
  for (int byte = 0x20; byte < 0x100; ++byte) {
    std::string text = Cp1252ToUtf8(std::string(1, char(byte)));
    std::string upper = AnsiUpperCase(text);
    // The trip through the code page changes a character that has no place in it. The micro sign
    // B5 shows why this matters: its Unicode capital is a Greek letter outside Windows-1252, so it
    // can't be used.
    EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252(upper)), upper) << "byte " << byte;
    EXPECT_TRUE(AnsiSameText(text, upper)) << "byte " << byte;
  }
  EXPECT_EQ(AnsiUpperCase("b\xc3\xa9\xce\xb1"), "B\xc3\x89\xce\xb1");  // Greek alpha left alone
}

TEST(AnsiLowerCase, UndoesTheUpperCaseInsideTheCodePage) {
  EXPECT_EQ("\"qel_stay\" \xc3\xa9t\xc3\xa9 \xc5\x93\xc3\xbf \xc3\x97",  // "qel_stay" été œÿ ×
            AnsiLowerCase("\"QEL_Stay\" \xc3\x89T\xc3\x89 \xc5\x92\xc5\xb8 \xc3\x97"));
  for (int byte = 0x20; byte < 0x100; ++byte) {
    std::string text = Cp1252ToUtf8(std::string(1, char(byte)));
    std::string lower = AnsiLowerCase(text);
    EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252(lower)), lower) << "byte " << byte;
    // Compares capitals, since the input may be upper or lower case: A goes to a and back to A,
    // while a stays a and also gives A.
    EXPECT_EQ(AnsiUpperCase(text), AnsiUpperCase(lower)) << "byte " << byte;
  }
}
