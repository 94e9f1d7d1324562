/*
 * Checks the cleanup of a misspelt variable name in Excel settings. Names and cells are two lists
 * matched by index, so a removal has to take the same index from both. The misspelt entry is
 * renamed when the correct name is absent and removed when it is present, and the group's own
 * lists and each named setting are handled separately.
 */
#include <gtest/gtest.h>

#include "config/excel_settings.h"

namespace {

using Names = std::vector<std::string>;

struct Pair {
  Names names;
  Names cells;
};

// Runs the cleanup on the group's own lists and leaves the named settings empty.
Pair cleaned(Pair p) {
  t_configRecord_ExcelSettings settings;
  settings.VariableNames = p.names;
  settings.ExcelFields = p.cells;
  CleanExcelSettingsGroup(settings);
  return {settings.VariableNames, settings.ExcelFields};
}

}  // namespace

TEST(CleanExcelSettings, RenamesOrRemovesTheMisspeltVariable) {
  struct Case {
    const char* label;
    Pair before;
    Pair after;
  };
  // With the misspelt name at 0 and 2, only index 2 is renamed and index 0 stays. With an empty
  // cell beside the correct name, C7 is moved there before the misspelt entry goes. In the last
  // case the removed name at index 2 has no cell, so the cell list keeps its one item.
  const Case cases[] = {
      {"no misspelt entry: unchanged",
       {{"Area", "IntermediateSlidesNumber"}, {"B2", "B3"}},
       {{"Area", "IntermediateSlidesNumber"}, {"B2", "B3"}}},
      {"only the misspelt name, twice: the later is renamed",
       {{"IntermediateSlidersNumber", "Area", "IntermediateSlidersNumber"}, {"C1", "B2", "C2"}},
       {{"IntermediateSlidersNumber", "Area", "IntermediateSlidesNumber"}, {"C1", "B2", "C2"}}},
      {"both names: the misspelt entry goes",
       {{"IntermediateSlidersNumber", "Area", "IntermediateSlidesNumber", "Luff"}, {"C1", "B2", "D4", "E5"}},
       {{"Area", "IntermediateSlidesNumber", "Luff"}, {"B2", "D4", "E5"}}},
      {"both names, empty kept cell: the trimmed cell moves first",
       {{"Area", "IntermediateSlidesNumber", "IntermediateSlidersNumber", "Luff"}, {"B2", "", " C7\t", "E5"}},
       {{"Area", "IntermediateSlidesNumber", "Luff"}, {"B2", "C7", "E5"}}},
      {"names compared with their letter case",
       {{"intermediateslidersnumber"}, {"A1"}},
       {{"intermediateslidersnumber"}, {"A1"}}},
      {"an uneven pair does not fail",
       {{"Area", "IntermediateSlidesNumber", "IntermediateSlidersNumber"}, {"B2"}},
       {{"Area", "IntermediateSlidesNumber"}, {"B2"}}},
  };
  for (const Case& c : cases) {
    Pair got = cleaned(c.before);
    EXPECT_EQ(got.names, c.after.names) << c.label;
    EXPECT_EQ(got.cells, c.after.cells) << c.label;
  }
}

// The group's own lists hold only the misspelt name, so it is renamed there even though the
// setting Both has the correct one.
TEST(CleanExcelSettings, TreatsEachNamedSettingByItself) {
  t_configRecord_ExcelSettings settings;
  settings.DefaultExcelFile = "default.xlsx";
  settings.VariableNames = {"IntermediateSlidersNumber"};
  settings.ExcelFields = {"A1"};
  t_ExcelSetting untouched{"Plain", "plain.xlsx", 2, {"Area", "Luff"}, {"B2", "C3"}};
  t_ExcelSetting both{"Both", "both.xlsx", 1, {"IntermediateSlidesNumber", "IntermediateSlidersNumber"}, {"D1", "D2"}};
  settings.Settings = {untouched, both};

  CleanExcelSettingsGroup(settings);
  EXPECT_EQ(settings.VariableNames, Names{"IntermediateSlidesNumber"});
  EXPECT_EQ(settings.ExcelFields, Names{"A1"});
  ASSERT_EQ(settings.Settings.size(), 2u);
  EXPECT_EQ(settings.Settings[0], untouched);
  EXPECT_EQ(settings.Settings[1].VariableNames, Names{"IntermediateSlidesNumber"});
  EXPECT_EQ(settings.Settings[1].ExcelFields, Names{"D1"});  // a filled cell is kept
  EXPECT_EQ(settings.Settings[1].TemplateFile, "both.xlsx");
}
