#pragma once
// What the report window's production-details tab decides apart from its widgets: the
// template combo's entries and text, the group prefix, the templates date text, the
// template application with carry-over of the values entered, the formula error message,
// the entry columns and the element panel colours.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/ke_decla.h"

class TStringList;
class t_ElemSailProductionDetails;
class t_ListeElemSailProductionDetails;
class t_ListeListeElemSailProductionDetails;

// "<Group template> ", or "<" + group name + " template> " for a numbered group set.
std::string PrefixeModeleGroupe(const t_ListeListeElemSailProductionDetails* p_groupe, const std::string& p_nomGroupe);

// The main set's identifiers sorted, then the group's with the prefix, in set order.
std::vector<std::string> ListeModeles(const t_ListeListeElemSailProductionDetails* p_principal,
                                      const t_ListeListeElemSailProductionDetails* p_groupe,
                                      const std::string& p_prefixe);

struct t_texteModeleVoile {
  std::string combo;
  bool dateVisible = false;
  TDateTime date = -1;
};
// The combo text of the sail's list: found in the group set (with the prefix) or the main
// one, " <modified!>" when the list differs from it, "<Template "id" not found>" else;
// empty without list.
t_texteModeleVoile TexteModeleVoile(const t_ListeElemSailProductionDetails* p_liste,
                                    const t_ListeListeElemSailProductionDetails* p_principal,
                                    const t_ListeListeElemSailProductionDetails* p_groupe,
                                    const std::string& p_prefixe);

// "Templates file date: dd/mm/yyyy hh:nn" and the hint with seconds; empty for no date.
std::string TexteDateModeles(TDateTime p_date);
std::string BulleDateModeles(TDateTime p_date);

// The template the combo names: in the group set under the text less the prefix, else in
// the main set under the whole text; null when none.
const t_ListeElemSailProductionDetails* ModeleDuCombo(const std::string& p_texte,
                                                      const t_ListeListeElemSailProductionDetails* p_principal,
                                                      const t_ListeListeElemSailProductionDetails* p_groupe,
                                                      const std::string& p_prefixe);

// Values and the Hidden option of the former items carried into the new items still
// unmatched: same type, title and identifier; then type and identifier; then type and
// title (letter case ignored). Matched former items leave their list.
void ReporterValeursModele(t_ListeElemSailProductionDetails& pv_nouvelle, t_ListeElemSailProductionDetails& pv_ancienne);

inline constexpr const char* kQuestionValeursModele = "Set values to the template default values?";
// "Errors in formulas:" and one " - " line per error; empty without errors.
std::string MessageErreursFormules(const TStringList& p_erreurs);

// The entry column of each item: MemeLigne items take the next column (back to 0 after
// 4) unless hidden from the template, which keeps the previous one.
std::vector<int32_t> ColonnesSaisie(const t_ListeElemSailProductionDetails& p_liste);

// The element panel's colour ($00BBGGRR) and whether it is enabled, by the item's state.
uint32_t CouleurPanneauDetails(const t_ElemSailProductionDetails& p_element, bool& pv_actif);
