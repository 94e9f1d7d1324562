// The parametric-text service of the sail model and its built-in table.

#include "sail/zones/parametric_service.h"

#include <utility>

#include "platform/text_basics.h"

bool EstTexteFormule(const std::string& p_texte) {
  const std::string t = Trim(p_texte);
  return !t.empty() && t[0] == '=';
}

// Without a bar the name is the whole text, untrimmed, and unchecked. The text " w | 1 | x" gives
// "w" and true: a second bar ends the flag, so what follows it is dropped.
void SeparerVariableEtDrapeau(const std::string& p_texte, std::string& pv_nom, bool& pv_checked) {
  const size_t barre = p_texte.find('|');
  if (barre == std::string::npos) {
    pv_nom = p_texte;
    pv_checked = false;
    return;
  }
  pv_nom = Trim(p_texte.substr(0, barre));
  std::string reste = Trim(p_texte.substr(barre + 1));
  const size_t autre = reste.find('|');
  if (autre != std::string::npos) reste = Trim(reste.substr(0, autre));
  pv_checked = reste == "1";
}

namespace {

// Stand-by routines with the table's signatures, so callers can call through each pointer without
// a null test.
void aucunAjout(const std::string&, const std::string&, t_TypeMesure, float, t_Unite, bool, bool,
                const t_VariableTableCollect&, const std::string&) {}

bool aucuneValeur(std::string&, const t_VariableTableResolve&, float&, std::string&, bool&) {
  return false;
}

void aucunRenommage(const std::string& p_texte, const std::string&, const std::string&,
                    std::string& pv_resultat) {
  // Copies the text through, so a caller that takes the result keeps its text.
  pv_resultat = p_texte;
}

constexpr t_ParametricService kServiceIntegre{aucunAjout, aucuneValeur, aucunRenommage, EstTexteFormule,
                                              SeparerVariableEtDrapeau};

t_ParametricService& serviceInstalle() {
  // A local static, so it is ready even when a table is installed during static initialisation
  // elsewhere.
  static t_ParametricService service = kServiceIntegre;
  return service;
}

}  // namespace

const t_ParametricService& ParametricService() { return serviceInstalle(); }

void InstallParametricService(const t_ParametricService& p_service) {
  t_ParametricService& s = serviceInstalle();
  // Starts from the built-in table, not the one in place: a null entry drops a routine installed
  // earlier.
  s = kServiceIntegre;
  if (p_service.AddParamToVariableList) s.AddParamToVariableList = p_service.AddParamToVariableList;
  if (p_service.UpdateParamFromVariableList)
    s.UpdateParamFromVariableList = p_service.UpdateParamFromVariableList;
  if (p_service.RenameVariableInParam) s.RenameVariableInParam = p_service.RenameVariableInParam;
  if (p_service.IsFormulaParam) s.IsFormulaParam = p_service.IsFormulaParam;
  if (p_service.SplitParamVariableAndFlag) s.SplitParamVariableAndFlag = p_service.SplitParamVariableAndFlag;
}

void ResetParametricService() { serviceInstalle() = kServiceIntegre; }

bool ResoudreTexteParametrique(std::string& pv_texte, const t_VariableTableResolve& p_table, bool& pv_needRecalc,
                               float& pv_valeur, std::string* pv_texteValeur) {
  if (pv_texte.empty()) return false;
  // The routine fills locals, so pv_valeur and pv_texteValeur stay as they were when it finds
  // nothing. pv_texte and pv_needRecalc are passed directly, so an installed routine may change
  // them even then.
  float valeur = 0;
  std::string texteValeur;
  if (!ParametricService().UpdateParamFromVariableList(pv_texte, p_table, valeur, texteValeur, pv_needRecalc))
    return false;
  pv_valeur = valeur;
  if (pv_texteValeur) *pv_texteValeur = std::move(texteValeur);
  return true;
}
