#pragma once
// Old-style .xls workbooks are read by FreeXL in a child process: the library has read
// outside its buffers on damaged files, so a crash, a hang or a runaway allocation of it
// costs that one file and never the program.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/spreadsheet_reader.h"

struct t_feuilleXls {
  std::string nom;
  bool lisible = false;
  std::map<std::pair<int32_t, int32_t>, TSpreadsheetCell> cellules;  // (row, column), 1-based
};

// Every sheet of the workbook with its cells. False with pv_erreur when the file is not a
// workbook FreeXL reads, is password-protected, has no sheet, or its reader stopped
// (crashed, ran out of its time or memory).
bool LireClasseurXlsIsole(const std::string& p_fichier, std::vector<t_feuilleXls>& pv_feuilles,
                          std::string& pv_erreur);
