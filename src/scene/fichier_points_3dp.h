#pragma once
// Reading of ".3DP" point files: plain text, one point "x y z" per line, "." as decimal
// separator, no header. Shared by the outside file element and the generated element,
// which differ only in what a line that is not three numbers gives.

#include <string>
#include <vector>

#include "foundation/ke_decla.h"

struct t_optionsLecture3DP {
  // ";" separates numbers like blanks, tabs and commas.
  bool pointVirguleSepare = false;
  // A line without three numbers adds no point; otherwise every line adds one, a
  // missing or unreadable number reading as 0.
  bool ignorerLignesIncompletes = false;
};

// The points of the file, in file order, appended to pv_points. p_chemin is a stored
// path ("\" or "/", any case), found ignoring case. False, nothing appended, when there
// is no such file or it cannot be read.
bool LireFichierPoints3DP(const std::string& p_chemin, const t_optionsLecture3DP& p_options,
                          std::vector<t_vect3>& pv_points);
