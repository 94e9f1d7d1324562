#pragma once
// One measurement sheet's spreadsheet export: its variables written to the worksheet by
// their field tags, and the template's place in the temporary folder.

#include <string>

class t_PriseCotesOD;
class t_cellulesPlacement;
struct t_configRecord_PersonalInformation;

// Writes the values of the sheet's export of that name (ignoring case) into the cells;
// nothing without a sail definition or an export of that name. A variable whose parameter
// condition is false, or whose tag is empty, is skipped. The sheet's user name and email
// come from the personal information when it is given.
void RemplirChampsTableur(t_cellulesPlacement& p_cellules, t_PriseCotesOD& p_PC, const std::string& p_nomExport,
                          const t_configRecord_PersonalInformation* p_personnel);

// Where a template named by a sail definition is written: its base name inside the
// temporary folder; "" for a name that is empty, ".." or holds a NUL, or an empty folder.
std::string CheminModeleTemporaire(const std::string& p_dossierTemp, const std::string& p_nomModele);

// A variable's value as the worksheet shows it.
std::string TexteVariableTableur(const t_PriseCotesOD& p_PC, int32_t p_indice);
