/*
 * Checks how hint lines become two parallel lists, keys and texts, first from lines in memory and
 * then from a BrevixHints.txt written into a temporary folder. A line starting with # opens a key,
 * and the non-empty lines up to the next such line form its text. An entry appears only when both
 * its key and its text have content. The last test covers the text of the logo hint instead.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/viewer_hints.h"
#include "platform/string_list.h"
#include "support/temp_folder.h"

namespace viewer_hints_test {

struct Hints {
  std::vector<std::string> cles, textes;
};

Hints analyser(const std::vector<std::string>& lignes) {
  TStringList cles, textes;
  AnalyserLignesHints(lignes, cles, textes);
  return {cles.Lines(), textes.Lines()};
}

using Liste = std::vector<std::string>;

}  // namespace viewer_hints_test

using namespace viewer_hints_test;

TEST(ViewerHints, SixLinesGiveOneHint) {
  // The blank line is skipped, so "text" goes to #a; the bare # closes #a and its "x" is dropped;
  // #b ends the input without a text. Six lines leave one entry.
  Hints h = analyser({"#a", "", "text", "#", "x", "#b"});
  EXPECT_EQ(h.cles, Liste{"#a"});
  EXPECT_EQ(h.textes, Liste{"text"});
}

TEST(ViewerHints, KeysTextsAndDroppedPieces) {
  struct Cas {
    std::vector<std::string> lignes;
    Liste cles, textes;
  };
  const std::vector<Cas> cas = {
      {{"#k", "one", "two"}, {"#k"}, {"one\r\ntwo"}},
      {{"before", "#k", "t"}, {"#k"}, {"t"}},
      {{"  #k  ", "  t  ", "", "u"}, {"#k"}, {"t\r\nu"}},
      {{"#k1", "a", "#k2", "b"}, {"#k1", "#k2"}, {"a", "b"}},
      {{"# ", "t"}, {}, {}},
      {{"#", "t"}, {}, {}},
      {{"#k"}, {}, {}},
      {{}, {}, {}},
      {{"# spaced key", "t"}, {"# spaced key"}, {"t"}},
  };
  for (const Cas& c : cas) {
    Hints h = analyser(c.lignes);
    EXPECT_EQ(h.cles, c.cles) << ::testing::PrintToString(c.lignes);
    EXPECT_EQ(h.textes, c.textes) << ::testing::PrintToString(c.lignes);
  }
}

TEST(ViewerHints, FileOfTheFolderIsRead) {
  testsupport::TempFolder dossier;
  dossier.write("bin/BrevixHints.txt", "#a\r\n\r\ntext\r\n#\r\nx\r\n#b\r\n#c\r\nl1\r\nl2\r\n");
  TStringList cles, textes;
  ChargerFichierHints(dossier / "bin", cles, textes);
  EXPECT_EQ(cles.Lines(), (Liste{"#a", "#c"}));
  EXPECT_EQ(textes.Lines(), (Liste{"text", "l1\r\nl2"}));
}

TEST(ViewerHints, AbsentUnreadableOrBinaryFilesGiveOnlyReadableHints) {
  testsupport::TempFolder dossier;
  TStringList cles, textes;
  ChargerFichierHints(dossier / "bin", cles, textes);
  EXPECT_EQ(cles.Count(), 0);

  // The length is given because the bytes start with a NUL, where construction from a plain
  // literal would stop and give an empty string.
  const std::string binaire("\x00\x01\x02\xff", 4);
  dossier.write("bin/BrevixHints.txt", "#k\r\n" + binaire + "\r\nreal\r\n#" + binaire + "\r\nz\r\n");
  ChargerFichierHints(dossier / "bin", cles, textes);
  // The binary lines count as empty ones: "z" still belongs to "#k".
  EXPECT_EQ(cles.Lines(), Liste{"#k"});
  EXPECT_EQ(textes.Lines(), Liste{"real\r\nz"});

  const std::string fichier = dossier / "bin/BrevixHints.txt";
  ::chmod(fichier.c_str(), 0);
  if (::access(fichier.c_str(), R_OK) == 0) return;  // rights that read any file
  // Fresh lists are needed: the first pair still holds the #k entry, so its count could not show
  // that this load adds nothing.
  TStringList c2, t2;
  ChargerFichierHints(dossier / "bin", c2, t2);
  EXPECT_EQ(c2.Count(), 0);
}

TEST(ViewerHints, LogoHintIsFourLinesWithVersionDateAndFileStamp) {
  const std::string hint = TexteHintLogo();
  TStringList lignes;
  lignes.SetText(hint);
  ASSERT_EQ(lignes.Count(), 4);
  // Joining the lines again pins CRLF as the separator and rules out a trailing line break, which
  // the count alone would not show.
  EXPECT_EQ(hint, lignes[0] + "\r\n" + lignes[1] + "\r\n" + lignes[2] + "\r\n" + lignes[3]);
  EXPECT_EQ(lignes[0], "Example Sail Software");
  EXPECT_EQ(lignes[1], "Trimora viewer");
  EXPECT_EQ(lignes[2], "Version: 07 / 01 / 2026");
  EXPECT_EQ(lignes[3], "File version: 25112025");
}
