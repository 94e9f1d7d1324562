/*
 * Pins the exact text that comes out when names are built, joined and stripped of comments.
 */
#include <gtest/gtest.h>

#include <string>

#include "structural_model/cst_noms.h"

namespace cst_noms_test {

struct CasNom {
  t_modelType type;
  std::string ident, suffixe, attendu;
};

TEST(CstNoms, ConstruireNomCSTFollowsTheModelType) {
  // MT_EF and MT_SINVEL upper-case the result, accented letters included. The out-of-list value 7
  // takes the same " - " separator but keeps the case.
  const CasNom cas[] = {
      {MT_EF, "Mast", "TopPt", "MAST - TOPPT"},
      {MT_SINVEL, "Mast", "TopPt", "MAST - TOPPT"},
      {MT_QEL, "Mast", "TopPt", "Mast|TopPt"},
      {MT_QEL, "Mast", "", "Mast"},
      {MT_NASTRAN, "Mast", "TopPt", ""},
      {t_modelType(7), "Mast", "TopPt", "Mast - TopPt"},
      {MT_EF, "mât", "été", "MÂT - ÉTÉ"},
  };
  for (const CasNom& c : cas)
    EXPECT_EQ(c.attendu, ConstruireNomCST(c.ident, c.suffixe, c.type)) << int(c.type) << " " << c.suffixe;
}

TEST(CstNoms, JoindreNomsCSTPutsTwoSlashesBetween) {
  EXPECT_EQ("a // b", JoindreNomsCST("a", "b"));
}

TEST(CstNoms, RetirerCommentaireNomCSTDropsTheCommentOnly) {
  // An unclosed comment runs to the end of the name, and only the first comment is dropped.
  const std::pair<std::string, std::string> cas[] = {
      {"PT1 [!--old] _A", "PT1 _A"},
      {"PT1[!--open", "PT1"},
      {"PT1", "PT1"},
      {"  PT1  ", "  PT1  "},
      {"[!--x]PT2", "PT2"},
      {"PT1 [!--a] B [!--c]", "PT1 B [!--c]"},
  };
  for (const auto& [nom, attendu] : cas) EXPECT_EQ(attendu, RetirerCommentaireNomCST(nom)) << nom;
}

}  // namespace cst_noms_test
