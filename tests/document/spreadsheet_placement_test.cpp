// Where a spreadsheet export puts each value, on an in-memory worksheet.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/placement_tableur.h"
#include "support/scripted_dialogs.h"

namespace spreadsheet_placement_test {

// Cells addressed "A1"; a name that is no reference is unknown unless it is a field.
class FeuilleMemoire : public t_cellulesPlacement {
public:
  // Only written cells have an entry: Lire answers a blank one with an empty string and adds
  // nothing, so the map's size counts the cells written.
  std::map<std::string, std::string> cellules;
  std::map<std::string, std::string> champs;
  // When set, Lire, Ecrire and Champ all throw, as for a document that no longer answers.
  bool panne = false;

  std::string Lire(const std::string& p_ref) override {
    verifier(p_ref);
    auto it = cellules.find(p_ref);
    return it == cellules.end() ? std::string() : it->second;
  }
  void Ecrire(const std::string& p_ref, const std::string& p_valeur) override {
    verifier(p_ref);
    cellules[p_ref] = p_valeur;
  }
  std::string Champ(const std::string& p_champ) override {
    if (panne) throw std::runtime_error("down");
    auto it = champs.find(p_champ);
    if (it == champs.end()) throw std::runtime_error("no field");
    return it->second;
  }

private:
  void verifier(const std::string& p_ref) const {
    // The whole name must be capitals then digits: A4 passes, while CUSTOMER and X throw and can
    // resolve only through Champ.
    if (panne || !std::regex_match(p_ref, std::regex("[A-Z]+[0-9]+"))) throw std::runtime_error("bad ref " + p_ref);
  }
};

// Column A is filled down to row 3 and row 1 across to B, so the first free cell is A4 going down
// and C1 going right.
FeuilleMemoire ColonneA() {
  FeuilleMemoire f;
  f.cellules = {{"A1", "a1"}, {"A2", "a2"}, {"A3", "a3"}, {"B1", "b1"}};
  return f;
}

TEST(SpreadsheetPlacement, MarksChooseTheCellAndTheText) {
  struct Cas {
    const char* tag;
    const char* cellule;
    const char* attendu;
  };
  const Cas cas[] = {
      {"A4", "A4", "v"},
      {" R>A1 ", "A4", "v"},
      {"R->A1", "A3", "v"},
      {"R+>A1", "A3", "a3 v"},
      {"+A1", "A1", "v a1"},
      {"A1+", "A1", "a1 v"},
      {"C>A1", "C1", "v"},
      {"C->A1", "B1", "v"},
      {"C+>A1", "B1", "b1 v"},
      {"R->A5", "A5", "v"},  // an empty start is the target itself
      {"R>CUSTOMER", "A4", "v"},
      {"CUSTOMER", "A1", "v"},
  };
  testsupport::ScriptedDialogs dialogues;
  for (const Cas& c : cas) {
    FeuilleMemoire f = ColonneA();
    // CUSTOMER stands for A1, so R>CUSTOMER has to land on A4 just as R>A1 does.
    f.champs["CUSTOMER"] = "A1";
    EXPECT_TRUE(PlacerValeurTableur(f, c.tag, "v")) << c.tag;
    EXPECT_EQ(f.cellules[c.cellule], c.attendu) << c.tag;
    // The start has four cells: writing A4 must make five, while overwriting A1 must leave four.
    EXPECT_EQ(f.cellules.size(), ColonneA().cellules.size() + (ColonneA().cellules.count(c.cellule) ? 0 : 1))
        << c.tag << ": one cell written";
  }
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST(SpreadsheetPlacement, EmptyTagSkipsAndUnknownFieldIsReported) {
  testsupport::ScriptedDialogs dialogues;
  FeuilleMemoire f = ColonneA();
  // A tag of blanks counts as success and touches no cell.
  EXPECT_TRUE(PlacerValeurTableur(f, "   ", "v"));
  EXPECT_EQ(f.cellules, ColonneA().cellules);
  // X is neither a reference nor a field: the call returns false and must not let the error
  // escape, since the next call has to work.
  EXPECT_FALSE(PlacerValeurTableur(f, "R>X", "v"));
  EXPECT_TRUE(PlacerValeurTableur(f, "A4", "w")) << "the next variable is written";
  EXPECT_EQ(f.cellules["A4"], "w");
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Error: field \"X\" not found."});
  EXPECT_EQ(TraduireChampTableur(f, "X"), "X");
}

TEST(SpreadsheetPlacement, ADocumentFailingEveryCallEndsWithoutACrash) {
  testsupport::ScriptedDialogs dialogues;
  FeuilleMemoire f;
  f.panne = true;
  // With every access throwing, the five calls must return false and leave five messages in all.
  for (const char* tag : {"A1", "R>A1", "C+>A1", "+A1", "A1+"}) EXPECT_FALSE(PlacerValeurTableur(f, tag, "v"));
  EXPECT_EQ(dialogues.texts().size(), 5u);
}

}  // namespace spreadsheet_placement_test
