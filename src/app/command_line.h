#pragma once
// What the command line asks of the viewer's start: the batch mode, whether the batch
// folder is polled and whether the project file type is associated.

#include <cstdint>
#include <string>
#include <vector>

struct t_modeLigneCommande {
  // -1 none, 0 "batch" as first argument, 1 "batch" as second argument (f_modeBatch).
  int32_t modeBatch = -1;
  // TimerBatch on: only with "batch" first.
  bool scruterBatch = false;
  // The "trj" association registered at creation: not when a file is opened in batch.
  bool enregistrerAssociation = true;
};

// The arguments without the program's name; "batch" matches exactly, case included.
t_modeLigneCommande LireModeLigneCommande(const std::vector<std::string>& p_arguments);
