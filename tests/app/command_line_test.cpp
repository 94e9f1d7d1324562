/*
 * Checks how the viewer's command line is read, at two levels. The first two tests pass argument
 * lists straight to the parsing functions and compare the results with tables. The last one runs
 * the built program through a shell and compares its exit status and whole output with the text
 * the linked code gives.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/viewer_version.h"

TEST(CommandLine, ArgumentsGiveBatchModeAndPolling) {
  struct Cas {
    std::vector<std::string> arguments;
    int32_t modeBatch;
    bool scruter;
  };
  // The mode is the position of the exact word "batch", looked for in the first two places only:
  // first gives 0, second gives 1, otherwise -1. With the word in both, the second wins, and
  // polling goes with mode 0 alone.
  const std::vector<Cas> cas = {
      {{}, -1, false},
      {{"batch"}, 0, true},
      {{"x.trj", "batch"}, 1, false},
      {{"batch", "batch"}, 1, false},
      {{"BATCH"}, -1, false},
      {{"x.trj"}, -1, false},
      {{"x.trj", "Batch"}, -1, false},
      {{"batch", "x.trj"}, 0, true},
      {{"x.trj", "y", "batch"}, -1, false},
  };
  for (const Cas& c : cas) {
    const t_modeLigneCommande m = LireModeLigneCommande(c.arguments);
    const std::string nom = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(m.modeBatch, c.modeBatch) << nom;
    EXPECT_EQ(m.scruterBatch, c.scruter) << nom;
  }
}

TEST(CommandLine, HelpAndVersionAreAskedAnywhereOnTheLine) {
  struct Cas {
    std::vector<std::string> arguments;
    t_optionInformation option;
  };
  // Matching is exact: a single dash before "help" or capitals ask for nothing.
  const std::vector<Cas> cas = {
      {{}, t_optionInformation::aucune},
      {{"x.trj"}, t_optionInformation::aucune},
      {{"--help"}, t_optionInformation::aide},
      {{"-h"}, t_optionInformation::aide},
      {{"x.trj", "--help"}, t_optionInformation::aide},
      {{"--version"}, t_optionInformation::version},
      {{"-help"}, t_optionInformation::aucune},
      {{"--HELP"}, t_optionInformation::aucune},
  };
  for (const Cas& c : cas) EXPECT_EQ(LireOptionInformation(c.arguments), c.option) << ::testing::PrintToString(c.arguments);
}

namespace command_line_test {

struct t_sortie {
  // Stays -1 when the program could not be started or did not exit normally.
  int statut = -1;
  std::string texte;
};
// The program run with the argument and the environment given, its output and exit status.
t_sortie lancer(const std::string& p_environnement, const std::string& p_argument) {
  // The inherited display variables are removed first, then p_environnement sets its own. Error
  // output is merged in, so a stray warning also breaks the exact comparisons.
  const std::string commande = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + p_environnement + " '" +
                               TRIMORA_VIEWER_EXE + "' " + p_argument + " 2>&1";
  t_sortie s;
  FILE* f = popen(commande.c_str(), "r");
  if (!f) return s;
  // A line longer than 511 characters arrives in several pieces, which the appending joins again.
  char tampon[512];
  while (fgets(tampon, sizeof tampon, f)) s.texte += tampon;
  // pclose returns a wait status, from which the exit code must be extracted.
  const int etat = pclose(f);
  s.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  return s;
}

}  // namespace command_line_test

TEST(CommandLine, HelpPrintsTheUsageAndEndsWithoutAWindowWhateverTheDisplay) {
  // A display that does not exist: the help never reaches for it.
  for (const std::string env : {"", "DISPLAY=:397", "QT_QPA_PLATFORM=xcb DISPLAY=:397"}) {
    SCOPED_TRACE(env);
    const command_line_test::t_sortie s = command_line_test::lancer(env, "--help");
    EXPECT_EQ(s.statut, 0) << s.texte;
    EXPECT_EQ(s.texte, TexteAideLigneCommande());
  }
  for (const char* attendu : {"Usage: trimora-viewer [FILE]", "trimora-viewer batch", "--version", "-h, --help",
                              ".trvbatch", "trimora-viewer/log.txt"})
    EXPECT_NE(TexteAideLigneCommande().find(attendu), std::string::npos) << attendu;
  const command_line_test::t_sortie v = command_line_test::lancer("", "--version");
  EXPECT_EQ(v.statut, 0);
  EXPECT_EQ(v.texte, "trimora-viewer " + std::to_string(kVersionViewer) + "\n");
}
