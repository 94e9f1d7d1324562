#pragma once
// What the production-details template editor does to the template set and to its
// working copy, apart from its widgets: the unsaved test, "Add", "Save", "Delete",
// closing, item commands over the selected rows and the texts it shows.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "production_details/production_details.h"

namespace template_editing {

// The item table's caption of an item.
std::string ItemCaption(const t_ElemSailProductionDetails& p_elem);
std::string TypeName(t_ProductionDetailDataType p_type);
// One line per item whose "new column" option cannot apply; empty when none.
std::vector<std::string> SameLineProblems(const t_ListeElemSailProductionDetails& p_liste);
// The question for "Delete selected" over the items marked f_checked; empty when none is.
std::string DeleteSelectedQuestion(const t_ListeElemSailProductionDetails& p_liste);
// Deletes the marked items, last first; returns the lowest deleted index (-1 when none).
int32_t DeleteChecked(t_ListeElemSailProductionDetails& p_liste);
void MoveCheckedUp(t_ListeElemSailProductionDetails& p_liste);
void MoveCheckedDown(t_ListeElemSailProductionDetails& p_liste);
// "Insert template var.": caption and inserted text of each entry.
std::vector<std::pair<std::string, std::string>> TemplateVarEntries(
    const t_ListeElemSailProductionDetails& p_liste);
// -1 unless the edit is enabled and its trimmed text is an integer.
int32_t AdminGroupID(bool p_editEnabled, const std::string& p_text);
// The trimmed text as a number; -1 when it is not one.
float PrintSizeFromText(const std::string& p_text);
// 3 decimals, or empty when negative.
std::string PrintSizeText(float p_size);
// The default title (value) style of an item type in a template.
t_fontStyle DefaultTitleStyle(const t_ListeElemSailProductionDetails& p_liste, t_ProductionDetailDataType p_type);
t_fontStyle DefaultValueStyle(const t_ListeElemSailProductionDetails& p_liste, t_ProductionDetailDataType p_type);

}  // namespace template_editing

// The editor's state over a template set: the working copy and the selected template.
class t_ProductionDetailsTemplateEditing {
public:
  explicit t_ProductionDetailsTemplateEditing(t_ListeListeElemSailProductionDetails& p_set);

  t_ListeListeElemSailProductionDetails& f_set;
  t_ListeElemSailProductionDetails f_ListeElemSailProductionDetails;  // the working copy
  int32_t f_selected = -1;  // the template box's selection; -1: none

  bool HasValidSelection() const;
  // True when the working copy differs from template p_index in what a save would keep.
  bool IsUnsavedAgainst(int32_t p_index) const;
  // The template box changed to p_index (-1: none): asks to save the working copy when it
  // names an unsaved template of the set, then loads the selected template.
  void ChangeTemplate(int32_t p_index);
  // On opening: selects p_name. False when the set lacks it, with the text to show in
  // pv_erreur; the working copy is then kept.
  bool SelectTemplateByName(const std::string& p_name, std::string& pv_erreur);
  void Add();
  void Save();
  void Delete();
  // Asks when the working copy is unsaved; true when the window may close.
  bool CanClose();

  // The name box (caption, prompt) of "Add" and "Save", starting on pv_texte; true with the
  // typed name. Unset: every name box is cancelled.
  std::function<bool(const std::string& p_titre, const std::string& p_invite, std::string& pv_texte)> f_saisirTexte;

private:
  void appendCopy(const std::string& p_name);
  bool saisir(const std::string& p_titre, const std::string& p_invite, std::string& pv_texte);
};
