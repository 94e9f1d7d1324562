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

// An option that answers and ends the program before any window: "--help" or "-h", "--version".
enum class t_optionInformation { aucune, aide, version };
t_optionInformation LireOptionInformation(const std::vector<std::string>& p_arguments);
// What "--help" prints: the commands, batch mode, the options and where the files lie.
std::string TexteAideLigneCommande();

// Why the file named on the command line cannot be opened, as the message that names it;
// empty when it can (it exists, is readable, and is a project or an order file).
std::string ProblemeFichierLigneCommande(const std::string& p_fichier);
