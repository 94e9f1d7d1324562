/*
 * Checks the lookups, version access and text filters that work on a settings record or on plain
 * strings, so no store, clock or fixture is needed. Two small builders prepare records whose
 * values tell apart which entry or field a function used. The filter tests run tables of cases and
 * print the failing input with its filter or mode.
 */
#include <gtest/gtest.h>

#include "config/UnitTypeTrimora2004.h"
#include "config/settings_helpers.h"

namespace {

// The entries keep the order of the names, so a name's position in the list is the index a lookup
// should return.
t_configRecord withExcelSettings(std::initializer_list<const char*> names) {
  t_configRecord config;
  for (const char* name : names) {
    t_ExcelSetting s;
    s.nom = name;
    config.ExcelSettings.Settings.push_back(s);
  }
  return config;
}

// The three versions differ so that a result shows which field it came from: 10 for method 0, 20
// for method 2, 30 for method 3.
t_configRecord withFsiVersions(int32_t method) {
  t_configRecord config;
  config.FSI.FSIMethod = method;
  config.FSI.FSIVersionQFSI = 10;
  config.FSI.FSIVersionEF = 20;
  config.FSI.FSIVersionQel = 30;
  return config;
}

}  // namespace

// Index 2 also matches "standard", so the answer 1 shows that the first match wins. Case folding
// must reach beyond ASCII, as the accented name shows. An empty name gives -1 even when an entry
// has an empty name.
TEST(FindExcelSettingIndex, FindsTheFirstNameInAnyLetterCase) {
  t_configRecord config = withExcelSettings({"Loft", "Standard", "STANDARD", "\xc3\x89t\xc3\xa9"});
  EXPECT_EQ(FindExcelSettingIndex("standard", config), 1);
  EXPECT_EQ(FindExcelSettingIndex("\xc3\xa9T\xc3\x89", config), 3);  // éTÉ
  EXPECT_EQ(FindExcelSettingIndex("Racing", config), -1);
  EXPECT_EQ(FindExcelSettingIndex("", config), -1);
  EXPECT_EQ(FindExcelSettingIndex("", withExcelSettings({""})), -1);
}

// An argument of -1 means the record's current method, here 2, hence 20. Methods 1 and 4 have no
// version field and give 1.
TEST(GetFSIVersion, GivesTheVersionOfTheMethodOrOne) {
  t_configRecord config = withFsiVersions(2);
  EXPECT_EQ(GetFSIMethod(config), 2);
  EXPECT_EQ(GetFSIVersion(config, -1), 20);
  EXPECT_EQ(GetFSIVersion(config, 0), 10);
  EXPECT_EQ(GetFSIVersion(config, 1), 1);
  EXPECT_EQ(GetFSIVersion(config, 3), 30);
  EXPECT_EQ(GetFSIVersion(config, 4), 1);
}

TEST(SetFSIVersion, StoresForTheCurrentMethodAndReportsAChange) {
  // Method 1 has no version field, so the call must leave the whole record as it was. The flag
  // starts as true to show that the function itself clears it.
  t_configRecord config = withFsiVersions(1);
  const t_configRecord before = config;
  bool changed = true;
  SetFSIVersion(7, config, changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(config, before);

  config.FSI.FSIMethod = 3;
  SetFSIVersion(7, config, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(config.FSI.FSIVersionQel, 7);
  EXPECT_EQ(config.FSI.FSIVersionQFSI, 10);
  EXPECT_EQ(config.FSI.FSIVersionEF, 20);

  // Storing the 7 that is already there counts as no change, so the flag goes back to false.
  SetFSIVersion(7, config, changed);
  EXPECT_FALSE(changed);
}

TEST(MatchesMaskFilter, WildcardsSetsAndLetterCase) {
  struct Case {
    const char* value;
    const char* filter;
    bool matches;
  } cases[] = {
      {"anything", "", true},
      {"", "", true},
      {"Black CARBON 300", "*carbon*", true},
      {"Black CARBON 300", "carbon", false},  // the whole value must match
      {"Taffeta", "?a*", true},
      {"Dacron", "?a*", true},
      {"Mylar", "?a*", false},
      {"Carbon", "[a-c]*", true},
      {"Dacron", "[a-d]*", true},
      {"Dacron", "[a-c]*", false},
      {"Mylar", "[a-c]*", false},
      {"Mylar", "[!a-c]*", true},
      {"Carbon", "[!a-c]*", false},
      {"x", "[xyz]", true},
      {"xy", "[xyz]", false},
      {"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", true},  // été / ÉTÉ
      {"\xc3\x89t\xc3\xa9", "?t?", true},                  // one character, not one byte
      {"Spectra 2.5", "*.5", true},
      {"Spectra 2.5", "*.?", true},
      {"a.b.c", "*.*.*", true},
      {"abc", "a**c", true},
      {"abc", "*", true},
      {"", "*", true},
      {"", "?", false},
      {"[x", "[x", true},  // an unclosed bracket is an ordinary character
      {"aXbXc", "*x*x*", true},
      {"aXbX", "*x*x?", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesMaskFilter(c.value, c.filter), c.matches) << c.value << " ~ " << c.filter;
}

// "1" once trimmed is archived; any other mark, "0" and stray text included, is not.
TEST(MatchesArchiveFilter, ModesOnTheTrimmedMark) {
  // Mode 0 passes what is not archived, mode 1 only what is archived, and other modes such as 2
  // and -1 pass both. The whole trimmed mark is compared, so "11" is not archived.
  struct Case {
    const char* mark;
    int32_t mode;
    bool passes;
  } cases[] = {
      {"", 0, true},     {"", 1, false},     {"0", 0, true},   {"0", 1, false},   {"1", 0, false},
      {"1", 1, true},    {" 1 ", 0, false},  {" 1 ", 1, true}, {"x", 0, true},    {"x", 1, false},
      {" \t", 0, true},  {"11", 0, true},    {"11", 1, false}, {"\t1\r", 1, true},
      {"", 2, true},     {"1", 2, true},     {"x", -1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesArchiveFilter(c.mark, c.mode), c.passes) << "'" << c.mark << "' mode " << c.mode;
}
