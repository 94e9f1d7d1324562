/*
 * Checks the catalogue of production detail variables, which gives each name a position, a
 * category and a sub-index within that category. The catalogue is empty until it is built, either
 * directly or by the first request for the count, so every test does one of these before looking
 * anything up. Some tests compare chosen entries and the others go through the whole catalogue for
 * duplicates, gaps and order. A last test checks how single values turn into text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

namespace prod_detail_variables_test {

// One expected entry. Position and sub-index are separate orders: ThreadGroup59Id and
// ThreadGroup60Id have sub-indices 65 and 66, but positions 438 and 1310. Putting a new entry in
// the middle would shift the positions of all that follow.
struct Entry {
  const char* name;
  int32_t position;
  int32_t category;
  int32_t subIndex;
};

// Positions and sub-indices from the catalogue's documented layout.
const Entry kEntries[] = {
    {"Filename", 0, 0, 0},
    {"Time", 12, 0, 12},
    {"MRuleValue19", 54, 1, 41},
    {"HeadAngle", 59, 1, 46},
    {"Batten19Type", 145, 3, 81},
    {"Reef9LuffPos", 176, 4, 30},
    {"Material0SurfaceWeight", 358, 5, 182},
    {"ThreadGroup59Id", 438, 6, 65},
    {"ThreadGroup60Id", 1310, 6, 66},
    {"ThreadGroup199TotalFibreLength", 2289, 6, 1405},
    {"TotalFibreWeightGr", 801, 6, 3},
    {"Broadseam9_RefLength", 993, 8, 131},
    {"MiterBeforeBroadseamingRefLength", 999, 8, 137},
    {"Outline_LeechRoach_Camber", 1024, 9, 26},
    {"Outline_FootTwist_Exit", 1047, 9, 49},
    {"ProfilesNb", 1048, 9, 52},
    {"Profile0_Twist", 1057, 9, 63},
    {"Profile1_LuffHeight", 1058, 9, 64},
    {"Variable19_unit", 1288, 10, 59},
    {"ZoneSeamsOnLuff19_position", 1309, 2, 24},
    {"DPIToolsNb", 2290, 6, 2006},
    {"DPITools19DPI", 2330, 6, 2046},
    {"ThreadGroup199Qty100Percent", 2730, 6, 1805},
    {"TotalMaterialWeightGr", 2733, 5, 0},
    {"SailArea", 2934, 1, 47},
    {"SailEdgeDrawing_Foot", 2942, 11, 8},
    {"Batten19EI100", 3062, 3, 201},
    {"Profile_Approx025_LuffHeight", 3063, 9, 273},
    {"Profile_Approx087_Twist", 3098, 9, 316},
    {"Profile_025_Camber", 3099, 9, 317},
    {"Profile_087_Twist", 3126, 9, 344},
    {"Outline_LuffSagLong_Draft", 3132, 9, 350},
    {"MouldCenter_GlobalRef_Z", 3215, 1, 50},
    {"Profile0_EntryTgteLength", 3216, 9, 61},
    {"Profile_Approx087_ExitTgteLength", 3263, 9, 315},
    {"Outline_FootTwist_ExitTgteLength", 3267, 9, 51},
    {"BroadseamingNbSeams", 3268, 8, 61},
    {"Outline_LuffRoach_ca_1_8", 3269, 9, 351},
    {"Outline_LuffRoach_ca_50", 3272, 9, 354},
    {"Outline_FootTwist_ca_7_8", 3324, 9, 406},
};

}  // namespace prod_detail_variables_test

using namespace prod_detail_variables_test;

TEST(ProdDetailVariableCatalogue, FirstCountRequestBuildsTheTwelveCategories) {
  t_TrimoraSoftware software;
  // The order of these calls matters: lookups do not build the catalogue, so they find nothing
  // until the count is requested.
  EXPECT_EQ(software.GetProdDetailVariableName(0), "");
  EXPECT_EQ(software.FindProdDetailVariable("Filename"), -1);
  EXPECT_EQ(software.GetProdDetailVariableCount(), 3325);
  const TStringList& categories = software.GetProdDetailVariableCategories();
  ASSERT_EQ(categories.Count(), 12);
  EXPECT_EQ(categories[0], "General");
  EXPECT_EQ(categories[11], "Finishings");
  software.BuildProdDetailVariableCatalogue();  // a second build adds nothing
  EXPECT_EQ(software.GetProdDetailVariableCount(), 3325);
}

TEST(ProdDetailVariableCatalogue, PositionsCategoriesAndSubIndices) {
  t_TrimoraSoftware software;
  // Needed because the lookups in the loop would otherwise run on an empty catalogue.
  software.BuildProdDetailVariableCatalogue();
  for (const Entry& e : kEntries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(software.GetProdDetailVariableName(e.position), e.name);
    EXPECT_EQ(software.FindProdDetailVariable(e.name), e.position);
    EXPECT_EQ(software.GetProdDetailVariableCategory(e.position), e.category);
    EXPECT_EQ(software.GetProdDetailVariableSubIndex(e.position), e.subIndex);
  }
}

TEST(ProdDetailVariableCatalogue, LookUpIgnoresCaseAndOutOfRangeAnswersNothing) {
  t_TrimoraSoftware software;
  software.BuildProdDetailVariableCatalogue();
  EXPECT_EQ(software.FindProdDetailVariable("filename"), 0);
  EXPECT_EQ(software.FindProdDetailVariable("FILENAME"), 0);
  // Batten numbers end at 19 and reef numbers at 9, so these names lie one step past the last.
  EXPECT_EQ(software.FindProdDetailVariable("Batten20Length"), -1);
  EXPECT_EQ(software.FindProdDetailVariable("Reef10Length"), -1);
  EXPECT_EQ(software.FindProdDetailVariable("Outline_LuffRoach_ca_4_8"), -1);
  // The positions just before the first entry and just after the last, which is 3324.
  for (int32_t position : {-1, 3325}) {
    EXPECT_EQ(software.GetProdDetailVariableName(position), "");
    EXPECT_EQ(software.GetProdDetailVariableCategory(position), -1);
    EXPECT_EQ(software.GetProdDetailVariableSubIndex(position), -1);
  }
}

TEST(ProdDetailVariableCatalogue, NamesUniqueAndSubIndicesWithoutGaps) {
  t_TrimoraSoftware software;
  const int32_t count = software.GetProdDetailVariableCount();
  std::set<std::string> names;
  std::map<int32_t, std::set<int32_t>> subIndices;
  for (int32_t i = 0; i < count; ++i) {
    // Names are compared in lower case because lookup ignores case: two names that differ only in
    // case could not both be found.
    EXPECT_TRUE(names.insert(LowerCase(software.GetProdDetailVariableName(i))).second)
        << software.GetProdDetailVariableName(i);
    EXPECT_TRUE(subIndices[software.GetProdDetailVariableCategory(i)].insert(software.GetProdDetailVariableSubIndex(i)).second)
        << software.GetProdDetailVariableName(i);
  }
  // Entries per category, adding up to the 3325 of the whole catalogue. A new variable changes one
  // of these counts and the total.
  const int32_t kCounts[] = {13, 51, 25, 282, 31, 202, 2047, 61, 138, 407, 60, 8};
  ASSERT_EQ(subIndices.size(), 12u);
  for (int32_t c = 0; c < 12; ++c) {
    SCOPED_TRACE(c);
    const std::set<int32_t>& s = subIndices[c];
    ASSERT_EQ(int32_t(s.size()), kCounts[c]);
    // Category 11 numbers its entries from 1, so its eight run from 1 to 8, while the others start
    // at 0. Distinct numbers with the right count, first and last leave no room for a gap.
    const int32_t first = c == 11 ? 1 : 0;
    EXPECT_EQ(*s.begin(), first);
    EXPECT_EQ(*s.rbegin(), first + kCounts[c] - 1);
  }
}

TEST(ProdDetailVariableCatalogue, ListedByCategoryFollowsTheSubIndex) {
  t_TrimoraSoftware software;
  const int32_t count = software.GetProdDetailVariableCount();
  std::vector<std::tuple<int32_t, int32_t, std::string>> listed;
  for (int32_t i = 0; i < count; ++i)
    listed.emplace_back(software.GetProdDetailVariableCategory(i), software.GetProdDetailVariableSubIndex(i),
                        software.GetProdDetailVariableName(i));
  // Tuples sort by category first and then by sub-index; the name would decide only between equal
  // pairs, which the test above rules out.
  std::sort(listed.begin(), listed.end());
  // Gives the row of a name in the sorted list, or the size of the list if the name is absent.
  auto at = [&](const std::string& name) {
    return std::find_if(listed.begin(), listed.end(), [&](const auto& t) { return std::get<2>(t) == name; }) -
           listed.begin();
  };
  // TotalMaterialWeightGr is at position 2733 but has sub-index 0, so it must be listed ahead of
  // the other material entries.
  EXPECT_EQ(at("TotalMaterialWeightGr") + 1, at("MaterialsNumber"));
  // BroadseamingNbSeams is at position 3268, near the end of the catalogue, yet its sub-index 61
  // places it between these two neighbours.
  EXPECT_EQ(at("MiterBeforeBroadseamingValue9") + 1, at("BroadseamingNbSeams"));
  EXPECT_EQ(at("BroadseamingNbSeams") + 1, at("Broadseam0Max"));
}

TEST(ProdDetailValue, TextForms) {
  // A value that was never set gives an empty text, which keeps it apart from a real zero.
  EXPECT_EQ(t_ProdDetailValue().AsText(), "");
  EXPECT_EQ(t_ProdDetailValue::Zero().AsText(), "0");
  EXPECT_EQ(t_ProdDetailValue::Entier(-42).AsText(), "-42");
  // The float nearest to 12.35 is slightly larger, and widening it to double keeps that
  // difference. The text shows 15 significant digits, enough to make it visible.
  EXPECT_EQ(t_ProdDetailValue::Reel(double(12.35f)).AsText(), "12.3500003814697");
  // The apostrophe is passed through as it is, neither doubled nor escaped.
  EXPECT_EQ(t_ProdDetailValue::Texte("O'Brien").AsText(), "O'Brien");
}
