/*
 * Turns the variables of one measurement sheet into text and hands them to the cell placement, and
 * works out where a template file goes in the temporary folder. RemplirChampsTableur finds the
 * export in the sheet's sail definition, then runs through its variables. One index ties together
 * a variable's name, its cell tag and its value, so the two lists and GetExcelVarsValue must keep
 * the same order.
 */
#include "document/export_tableur.h"

#include <filesystem>
#include <sstream>
#include <variant>

#include "document/placement_tableur.h"
#include "config/UnitTypeTrimora2004.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/commandes/sail_spec_conditions.h"
#include "platform/text_basics.h"

std::string TexteVariableTableur(const t_PriseCotesOD& p_PC, int32_t p_indice) {
  const t_ExcelVar v = p_PC.GetExcelVarsValue(p_indice);
  if (const auto* t = std::get_if<std::string>(&v)) return *t;
  if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  std::ostringstream o;
  // Fifteen significant digits hide binary rounding: 0.1 is written "0.1", not
  // "0.10000000000000001".
  o.precision(15);
  o << std::get<double>(v);
  return o.str();
}

void RemplirChampsTableur(t_cellulesPlacement& p_cellules, t_PriseCotesOD& p_PC, const std::string& p_nomExport,
                          const t_configRecord_PersonalInformation* p_personnel) {
  const t_SailSpec* sailSpec = p_PC.f_SailSpec;
  if (!sailSpec) return;
  const t_SailSpecExcelExport* exp = sailSpec->f_ListeExcelExports.FindByName(p_nomExport);
  if (!exp) return;
  // Set before the loop, so that the values read there come after the sheet has its user name and
  // email.
  if (p_personnel) {
    p_PC.f_GeneralVar_UserName = p_personnel->AgentName;
    p_PC.f_GeneralVar_UserEmail = p_personnel->AgentEmail;
  }
  for (int32_t i = 0; i < exp->f_VariableNames.Count(); ++i) {
    // Only a known parameter with a false condition skips the variable; a name that matches no
    // parameter still goes on to its cell.
    if (const t_SailSpecParam* param = sailSpec->f_ListeParams.FindParamByName(exp->f_VariableNames[i]);
        param && !Trim(param->f_Condition).empty() &&
        !EvalConditionSailSpec(param->f_Condition, sailSpec->f_ListeParams, &p_PC.f_SailSpecValues))
      continue;
    // The list of cells may be shorter than the list of names; the missing tags count as empty.
    const std::string tag = i < exp->f_CellNames.Count() ? Trim(exp->f_CellNames[i]) : std::string();
    if (tag.empty()) continue;
    std::string valeur;
    try {
      valeur = TexteVariableTableur(p_PC, i);
    } catch (const std::exception&) {
      // A value that cannot be read is written as empty text, and the export goes on with the next
      // variable.
      valeur.clear();
    }
    // The result is not used: a field that fails has already been reported, and the others are
    // still written.
    PlacerValeurTableur(p_cellules, tag, valeur);
  }
}

std::string CheminModeleTemporaire(const std::string& p_dossierTemp, const std::string& p_nomModele) {
  if (p_dossierTemp.empty() || p_nomModele.find('\0') != std::string::npos) return {};
  // Either separator: names come from libraries written on other systems.
  const size_t s = p_nomModele.find_last_of("/\\");
  // "modeles\voile.xls" and "modeles/voile.xls" both give "voile.xls"; a name ending in a
  // separator leaves an empty base, refused below.
  const std::string base = s == std::string::npos ? p_nomModele : p_nomModele.substr(s + 1);
  if (base.empty() || base == "." || base == "..") return {};
  return (std::filesystem::path(p_dossierTemp) / base).string();
}
