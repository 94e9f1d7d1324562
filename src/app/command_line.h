#pragma once
// What the command line asks of the viewer's start: the batch mode and whether the batch
// folder is polled.

#include <cstdint>
#include <string>
#include <vector>

struct t_modeLigneCommande {
  // -1 none, 0 "batch" as first argument, 1 "batch" as second argument (f_modeBatch).
  int32_t modeBatch = -1;
  // TimerBatch on: only with "batch" first.
  bool scruterBatch = false;
};

// The arguments without the program's name; "batch" matches exactly, case included.
t_modeLigneCommande LireModeLigneCommande(const std::vector<std::string>& p_arguments);
