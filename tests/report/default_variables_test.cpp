/*
 * Each test writes a small CSV file to a temporary folder, loads it into a variable list and
 * checks what was kept. The header line only serves to choose the separator. After it, a line
 * whose first field is filled opens a category, and one whose first field is empty adds a variable
 * to the latest category. Line order therefore decides where a variable belongs.
 */
#include <gtest/gtest.h>

#include <string>

#include "report/default_variables.h"
#include "support/temp_folder.h"

namespace default_variables_test {

struct SeparatorCase {
  const char* header;
  const char* line;
  const char* expectedName;
};

TEST(DefaultVariablesFile, HeaderChoosesTheSeparator) {
  // The more frequent of the two characters in the header wins, and ";" is used for a tie or when
  // neither occurs.
  const SeparatorCase cases[] = {
      {"a;b;c", ";Len;LENGTH", "Len"},       // two ";"
      {"a,b,c", ",Len,LENGTH", "Len"},       // two ","
      {"a,b;c", ";Len;LENGTH", "Len"},       // tie
      {"", ";Len;LENGTH", "Len"},            // neither
      {"a,b,c", ";Len;LENGTH", nullptr},     // "," chosen: one part, a category
  };
  testsupport::TempFolder folder;
  for (const auto& c : cases) {
    const std::string file = folder.write("vars.csv", std::string(c.header) + "\r\n" + c.line + "\r\n");
    t_listeDefaultVariables liste;
    liste.LoadFromCSVFile(file);
    if (c.expectedName == nullptr) {
      EXPECT_EQ(liste.Count(), 0) << c.header;
      EXPECT_EQ(liste.f_listeCategories.Count(), 1) << c.header;
    } else {
      ASSERT_EQ(liste.Count(), 1) << c.header;
      EXPECT_EQ(liste.get_element(0)->VariableName, c.expectedName);
      EXPECT_EQ(liste.get_element(0)->TypeMesure, TM_LONGUEUR);
    }
  }
}

TEST(DefaultVariablesFile, CategoriesCommentsAndVariableColumns) {
  testsupport::TempFolder folder;
  // The comment and blank lines add nothing, fields lose their outer spaces, and the seventh
  // column is ignored.
  const std::string file = folder.write(
      "vars.csv",
      "Group;Name;Kind;Hint;Texts;Numbers\r\n"
      ";Before;TEXT\r\n"
      "  # x;y;z\r\n"
      "\r\n"
      "Cat;;;\r\n"
      " ; Len ; LENGTH ; hint ; a | b ; 1|x ;extra\r\n"
      "Other\r\n"
      ";Mass;weird\r\n");
  t_listeDefaultVariables liste;
  liste.LoadFromCSVFile(file);
  ASSERT_EQ(liste.f_listeCategories.Count(), 2);
  EXPECT_EQ(liste.f_listeCategories[0], "Cat");
  EXPECT_EQ(liste.f_listeCategories[1], "Other");
  ASSERT_EQ(liste.Count(), 3);

  EXPECT_EQ(liste.get_element(0)->VariableName, "Before");
  // No category has been opened yet, hence -1.
  EXPECT_EQ(liste.get_element(0)->CategoryIndex, -1);
  EXPECT_EQ(liste.get_element(0)->TypeMesure, TM_TEXT);

  const t_defaultVariable* len = liste.get_element(1);
  EXPECT_EQ(len->VariableName, "Len");
  EXPECT_EQ(len->CategoryIndex, 0);
  EXPECT_EQ(len->TypeMesure, TM_LONGUEUR);
  EXPECT_EQ(len->Hint, "hint");
  ASSERT_EQ(len->PossibleTextInputValues.Count(), 2);
  EXPECT_EQ(len->PossibleTextInputValues[0], "a");
  EXPECT_EQ(len->PossibleTextInputValues[1], "b");
  ASSERT_EQ(len->PossibleAssociatedNumericalValues.Count(), 2);
  EXPECT_EQ(len->PossibleAssociatedNumericalValues.GET_valeur(0), 1.0f);
  // The unreadable "x" becomes 0 rather than being dropped, which keeps each number at the index
  // of its text.
  EXPECT_EQ(len->PossibleAssociatedNumericalValues.GET_valeur(1), 0.0f);

  EXPECT_EQ(liste.get_element(2)->CategoryIndex, 1);
  // An unknown kind does not reject the variable.
  EXPECT_EQ(liste.get_element(2)->TypeMesure, TM_UNDEFINED);

  EXPECT_EQ(liste.get_element(3), nullptr);
  EXPECT_EQ(liste.get_element(-1), nullptr);
  // The lookup ignores case and returns the stored element itself.
  EXPECT_EQ(liste.FindDefaultVariableByName("lEN"), len);
  EXPECT_EQ(liste.FindDefaultVariableByName("Width"), nullptr);
}

TEST(DefaultVariablesFile, MissingFileEmptiesTheList) {
  testsupport::TempFolder folder;
  const std::string file = folder.write("vars.csv", "h\r\nCat\r\n;Len;LENGTH\r\n");
  t_listeDefaultVariables liste;
  liste.LoadFromCSVFile(file);
  ASSERT_EQ(liste.Count(), 1);
  // Loading replaces earlier content even when the file cannot be found, so both variables and
  // categories are cleared.
  liste.LoadFromCSVFile(folder / "missing.csv");
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_EQ(liste.f_listeCategories.Count(), 0);
}

}  // namespace default_variables_test
