#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

TEST(CommandLine, ArgumentsGiveBatchModeAndPolling) {
  struct Cas {
    std::vector<std::string> arguments;
    int32_t modeBatch;
    bool scruter;
  };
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
