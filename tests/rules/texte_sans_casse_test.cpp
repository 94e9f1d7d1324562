#include "rules/texte_sans_casse.h"

#include <gtest/gtest.h>

TEST(TexteSansCasse, ReplacesEveryOccurrenceWhateverItsCase) {
  struct Cas {
    const char* texte;
    const char* cle;
    const char* attendu;
  };
  const Cas cas[] = {
      {"[Luff]*2+[LUFF]", "[luff]", "12*2+12"},
      // Accented letters fold in place, so the bytes around them stay where they were.
      {"[CHUTE \xC3\x89]/[chute \xC3\xA9]", "[Chute \xC3\xA9]", "12/12"},
      {"[Leech]", "[Luff]", "[Leech]"},
      // An empty key finds nothing rather than looping on the empty match.
      {"[Luff]", "", "[Luff]"},
  };
  for (const Cas& c : cas) EXPECT_EQ(RemplacerSansCasse(c.texte, c.cle, "12"), c.attendu) << c.texte;
}
