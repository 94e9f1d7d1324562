#include "app/command_line.h"

namespace {
constexpr const char* kArgumentBatch = "batch";
}

t_modeLigneCommande LireModeLigneCommande(const std::vector<std::string>& p_arguments) {
  t_modeLigneCommande mode;
  if (!p_arguments.empty() && p_arguments[0] == kArgumentBatch) mode.modeBatch = 0;
  // The second position wins: the first argument is then the project to photograph.
  if (p_arguments.size() >= 2 && p_arguments[1] == kArgumentBatch) mode.modeBatch = 1;
  mode.scruterBatch = mode.modeBatch == 0;
  return mode;
}
