/*
 * Checks the text helpers under the section reader: splitting a line into tokens, reading names
 * from the rest of a line, and passing over a file header. Each test runs a table of cases, with
 * the input as the failure message or, for headers, the number of lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/string_list.h"
#include "structural_model/cst_texte.h"

namespace cst_texte_test {

// Every token of the line, then what is left after the last.
struct DecoupageMots {
  std::vector<std::string> mots;
  std::string reste;
};

// ExtraireMotCST shortens the view it is given, so repeated calls walk along the line. p_ligne is
// a copy of the view, and the caller's stays whole.
DecoupageMots Decouper(std::string_view p_ligne, int p_nbMots) {
  DecoupageMots d;
  for (int i = 0; i < p_nbMots; ++i) d.mots.push_back(ExtraireMotCST(p_ligne));
  d.reste = std::string(p_ligne);
  return d;
}

TStringList Lignes(const std::vector<std::string>& p_lignes) {
  TStringList lignes;
  for (const std::string& l : p_lignes) lignes.Add(l);
  return lignes;
}

// The results fit this order: pass spaces, then commas and control characters, then spaces, then
// take text up to a separator. In "1, ,2" the second call stops at once before the last comma and
// returns an empty token.
TEST(CstTexteMots, TokensFollowTheFourSteps) {
  struct Cas {
    const char* ligne;
    int nbMots;
    std::vector<std::string> mots;
    std::string reste;
  };
  const Cas cas[] = {
      {"1,,2", 2, {"1", "2"}, ""},
      {"1, ,2", 3, {"1", "", "2"}, ""},
      {"1\t2   3", 3, {"1", "2", "3"}, ""},
      {",,\t 7 8", 1, {"7"}, " 8"},
      {"\t,\r\n5", 1, {"5"}, ""},
      {"  4 , 5", 2, {"4", "5"}, ""},
      {"1 2.5 Main halyard", 2, {"1", "2.5"}, " Main halyard"},
      {"12 -3.5e2,x", 2, {"12", "-3.5e2"}, ",x"},
      {"", 2, {"", ""}, ""},
      {"9", 3, {"9", "", ""}, ""},
  };
  for (const Cas& c : cas) {
    const DecoupageMots d = Decouper(c.ligne, c.nbMots);
    EXPECT_EQ(c.mots, d.mots) << c.ligne;
    EXPECT_EQ(c.reste, d.reste) << c.ligne;
  }
}

// A missing closing quote still yields the name, and a blank rest yields none.
TEST(CstTexteNoms, QuotedPartsAreNamesElseTheWholeRest) {
  struct Cas {
    const char* reste;
    std::vector<std::string> noms;
  };
  const Cas cas[] = {
      {"\"a\" \"b\"", {"a", "b"}},
      {"a b", {"a b"}},
      {"\"a\" \"b", {"a", "b"}},
      {"", {}},
      {" \t ", {}},
      {"  Hounds  ", {"Hounds"}},
      {" \" Mast head \"  \" Top\" ", {"Mast head", "Top"}},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.noms, LireNomsCST(c.reste)) << c.reste;
}

// In the third case, six lines, a blank, "des" with its file name and another blank lead to 10.
// Short input stops at the line count.
TEST(CstTexteEntete, SkipsSixLinesBlankLinesAndTheDesPair) {
  struct Cas {
    std::vector<std::string> lignes;
    int32_t attendu;
  };
  const Cas cas[] = {
      {{"h1", "h2", "h3", "h4", "h5", "h6", "PTS"}, 6},
      {{"h1", "h2", "h3", "h4", "h5", "h6", "", "  ", "PTS"}, 8},
      {{"h1", "h2", "h3", "h4", "h5", "h6", "", " des ", "mast.des", "", "PTS"}, 10},
      {{"h1", "h2", "h3", "h4", "h5", "h6", "DES"}, 7},
      {{"h1", "h2", "h3"}, 3},
      {{}, 0},
  };
  for (const Cas& c : cas) {
    const TStringList lignes = Lignes(c.lignes);
    int32_t i = 0;
    LireEnteteFichierCST(lignes, i);
    EXPECT_EQ(c.attendu, i) << c.lignes.size();
  }
}

}  // namespace cst_texte_test
