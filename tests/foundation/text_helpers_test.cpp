/*
 * Tests helpers that strip accents, draw random digits, reorder dates, and search or split texts.
 * Text goes in and out as UTF-8, and several cases pin what happens when the input is empty,
 * short, malformed or without a match.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/text_helpers.h"
#include "platform/string_list.h"

namespace {

// Encodes one code point in at most two bytes, which is enough below 0x800, the limit of the loop
// that uses it. For 233 (E9) the bytes are C3 and A9.
std::string utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

TStringList listOf(std::initializer_list<const char*> items) {
  TStringList list;
  for (const char* s : items) list.Add(s);
  return list;
}

}  // namespace

TEST(SansAccents, LigaturesBecomeTwoLettersAndTheRestFollows) {
  EXPECT_EQ(SansAccents("\xc5\x92uvre \xc3\x86sth\xc3\xa8te"), "OEuvre AEsthete");
  EXPECT_EQ(SansAccents("Bo\xc3\xaet \xc3\xa0 voile \xe2\x82\xac 100%"), "Boit a voile \xe2\x82\xac 100%");
  // C3 opens a two-byte sequence but a space follows, and FF can't occur in UTF-8. Both must pass
  // through unchanged without swallowing their neighbours.
  EXPECT_EQ(SansAccents("bad \xc3 byte \xff"), "bad \xc3 byte \xff");
}

TEST(SansAccents, EveryCodePointOfTheTable) {
  struct Range {
    uint32_t first, last;
    const char* plain;
  };
  const Range table[] = {
      {192, 197, "A"}, {198, 198, "AE"}, {199, 199, "C"}, {200, 203, "E"}, {204, 207, "I"},
      {208, 208, "D"}, {209, 209, "N"},  {210, 214, "O"}, {216, 216, "O"}, {217, 220, "U"},
      {221, 221, "Y"}, {376, 376, "Y"},  {224, 229, "a"}, {230, 230, "ae"}, {231, 231, "c"},
      {232, 235, "e"}, {236, 239, "i"},  {240, 240, "d"}, {241, 241, "n"}, {242, 246, "o"},
      {248, 248, "o"}, {249, 252, "u"},  {253, 253, "y"}, {255, 255, "y"}, {338, 338, "OE"},
      {339, 339, "oe"}, {352, 352, "S"}, {353, 353, "s"}, {381, 381, "Z"}, {382, 382, "z"},
  };
  // Remembers the code points checked against the table, so that the second loop can require the
  // rest, from 128 to 0x7FF, to come back unchanged.
  std::set<uint32_t> mapped;
  for (const Range& r : table)
    for (uint32_t cp = r.first; cp <= r.last; ++cp) {
      // The brackets show whether a replacement eats or adds bytes beside it.
      EXPECT_EQ(SansAccents("<" + utf8(cp) + ">"), std::string("<") + r.plain + ">") << cp;
      mapped.insert(cp);
    }
  for (uint32_t cp = 128; cp < 0x800; ++cp)
    if (!mapped.count(cp)) {
      EXPECT_EQ(SansAccents(utf8(cp)), utf8(cp)) << cp;  // 215, 222, 223, 247 and 254 among them
    }
}

TEST(ChiffresAleatoires, GivesThatManyDigits) {
  std::string digits = ChiffresAleatoires(8);
  EXPECT_EQ(digits.size(), 8u);
  EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(ChiffresAleatoires(0), "");
  std::set<char> seen;
  // With evenly drawn digits the chance that one is absent from 1000 draws is about 2 in 10 to the
  // power 45, so this check won't fail by bad luck.
  for (char c : ChiffresAleatoires(1000)) seen.insert(c);
  EXPECT_EQ(seen.size(), 10u);
}

TEST(DateTexteToJJMMAAAA, BothOrdersGiveDayMonthYear) {
  // The flag says that the year comes first in the input; the output order is the same either way.
  EXPECT_EQ(DateTexteToJJMMAAAA("20241231", true), "31-12-2024");
  EXPECT_EQ(DateTexteToJJMMAAAA("31122024", false), "31-12-2024");
  EXPECT_EQ(DateTexteToJJMMAAAA("2024", true), "--2024");  // short texts give what they hold
  EXPECT_EQ(DateTexteToJJMMAAAA("", false), "--");
}

TEST(TousPresentsDansTexte, EveryStringMustOccur) {
  const std::string text = "main sail, jib and spinnaker";
  // An empty list is satisfied by default, but an empty string inside the list counts as not
  // found. The search respects case, as the last check shows.
  EXPECT_TRUE(TousPresentsDansTexte(text, listOf({})));
  EXPECT_TRUE(TousPresentsDansTexte(text, listOf({"jib", "main"})));
  EXPECT_FALSE(TousPresentsDansTexte(text, listOf({"jib", "genoa"})));
  EXPECT_FALSE(TousPresentsDansTexte(text, listOf({"jib", ""})));
  EXPECT_FALSE(TousPresentsDansTexte(text, listOf({"JIB"})));
}

TEST(TexteApresEtAvantSousChaine, SplitAtTheFirstOccurrence) {
  struct Case {
    const char* sub;
    const char* text;
    const char* after;
    const char* before;
  };
  // Without a match, the text after is empty and the text before is the whole input. An empty
  // substring counts as no match, even though std::string::find would report it at 0.
  const Case cases[] = {
      {"=", "key=value=more", "value=more", "key"},
      {"key", "key=value", "=value", ""},
      {"value", "key=value", "", "key="},
      {"#", "key=value", "", "key=value"},
      {"", "key=value", "", "key=value"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TexteApresSousChaine(c.sub, c.text), c.after) << c.sub;
    EXPECT_EQ(TexteAvantSousChaine(c.sub, c.text), c.before) << c.sub;
  }
}
