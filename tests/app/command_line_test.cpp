#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

TEST(CommandLine, ArgumentsGiveBatchModePollingAndAssociation) {
  struct Cas {
    std::vector<std::string> arguments;
    int32_t modeBatch;
    bool scruter, association;
  };
  const std::vector<Cas> cas = {
      {{}, -1, false, true},
      {{"batch"}, 0, true, true},
      {{"x.trj", "batch"}, 1, false, false},
      {{"batch", "batch"}, 1, false, false},
      {{"BATCH"}, -1, false, true},
      {{"x.trj"}, -1, false, true},
      {{"x.trj", "Batch"}, -1, false, true},
      {{"batch", "x.trj"}, 0, true, true},
      {{"x.trj", "y", "batch"}, -1, false, true},
  };
  for (const Cas& c : cas) {
    const t_modeLigneCommande m = LireModeLigneCommande(c.arguments);
    const std::string nom = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(m.modeBatch, c.modeBatch) << nom;
    EXPECT_EQ(m.scruterBatch, c.scruter) << nom;
    EXPECT_EQ(m.enregistrerAssociation, c.association) << nom;
  }
}
