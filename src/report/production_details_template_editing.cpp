/*
 * Supports the editing of production-details templates: free functions work on one list of items,
 * and a class manages a set of such lists. The class edits a working copy, which reaches the set
 * when the user saves or accepts the offer to save on a change of template. Changing template
 * reloads the working copy from the set, so storing has to come first. The working copy's name
 * links it to its stored entry, while the selected index, -1 for none, tells which entry Save and
 * Delete act on. Questions go through the host, and text entry through a callback.
 */
#include "report/production_details_template_editing.h"

#include "config/hote_logiciel.h"
#include "foundation/number_format.h"
#include "foundation/text_case.h"
#include "platform/dialogs.h"
#include "platform/text_basics.h"

namespace template_editing {

// Prefixes are added from the inside out, so the last test gives the leftmost mark. A text item
// titled Luff with all three options reads "  [NP] [H] - Luff"; a category title has no indent.
std::string ItemCaption(const t_ElemSailProductionDetails& p_elem) {
  std::string caption = p_elem.f_title;
  if (p_elem.Option_MemeLigne()) caption = "- " + caption;
  if (p_elem.Option_HiddenFromTemplate()) caption = "[H] " + caption;
  if (p_elem.Option_NotPrintedFromTemplate()) caption = "[NP] " + caption;
  if (p_elem.f_datatype != t_ProductionDetailDataType::CategoryTitle) caption = "  " + caption;
  return caption;
}

std::string TypeName(t_ProductionDetailDataType p_type) {
  switch (p_type) {
    case t_ProductionDetailDataType::CategoryTitle: return "Category title";
    case t_ProductionDetailDataType::Text: return "Text";
    case t_ProductionDetailDataType::List: return "List";
    case t_ProductionDetailDataType::Numeric: return "Numeric";
    case t_ProductionDetailDataType::Note: return "Read-only note";
  }
  return "";
}

namespace {
// Titles and notes can neither join a line nor be joined by the next item.
bool breaksLine(const t_ElemSailProductionDetails& p_elem) {
  return p_elem.f_datatype == t_ProductionDetailDataType::CategoryTitle ||
         p_elem.f_datatype == t_ProductionDetailDataType::Note;
}
}  // namespace

std::vector<std::string> SameLineProblems(const t_ListeElemSailProductionDetails& p_liste) {
  std::vector<std::string> lines;
  const int32_t n = p_liste.Count();
  for (int32_t i = 0; i < n; ++i) {
    const auto* elem = p_liste.get_ElemSailProductionDetails(i);
    if (!elem->Option_MemeLigne()) continue;
    // Testing for index 0 first keeps the look at the previous item within the list. The message
    // counts lines from 1.
    if (i == 0 || breaksLine(*elem) || breaksLine(*p_liste.get_ElemSailProductionDetails(i - 1)))
      lines.push_back("Problem with item \"" + elem->f_title + "\" (Line " + std::to_string(i + 1) +
                      "/" + std::to_string(n) + "): \"new column\" option incompatible with this element!");
  }
  return lines;
}

// An empty result means that nothing is checked, so there is no question to ask. The item is named
// when it is the sole one checked.
std::string DeleteSelectedQuestion(const t_ListeElemSailProductionDetails& p_liste) {
  int32_t count = 0;
  const t_ElemSailProductionDetails* only = nullptr;
  for (int32_t i = 0; i < p_liste.Count(); ++i)
    if (p_liste.get_ElemSailProductionDetails(i)->f_checked) {
      ++count;
      only = p_liste.get_ElemSailProductionDetails(i);
    }
  if (count == 0) return "";
  if (count > 1) return "Delete selected items? (" + std::to_string(count) + " items selected)";
  std::string name = Trim(only->f_title);
  const std::string id = Trim(only->f_ID);
  // Title and identifier are joined by a slash; a blank title leaves the identifier alone.
  if (!id.empty()) name = name.empty() ? id : name + " / " + id;
  return "Delete the selected item \"" + name + "\"?";
}

// Goes backwards so that a removal does not shift the items still to be examined. With 2 and 5
// checked, 5 goes first, then 2, and 2 is returned; -1 means nothing was deleted.
int32_t DeleteChecked(t_ListeElemSailProductionDetails& p_liste) {
  int32_t lowest = -1;
  for (int32_t i = p_liste.Count() - 1; i >= 0; --i)
    if (p_liste.get_ElemSailProductionDetails(i)->f_checked) {
      p_liste.supprimer(i);
      lowest = i;
    }
  return lowest;
}

// Indices are collected before any move, since moving changes them. Going from the top lets
// neighbours advance together: 3 moves to 2, then 4 to 3.
void MoveCheckedUp(t_ListeElemSailProductionDetails& p_liste) {
  std::vector<int32_t> marked;
  for (int32_t i = 0; i < p_liste.Count(); ++i)
    if (p_liste.get_ElemSailProductionDetails(i)->f_checked) marked.push_back(i);
  for (int32_t i : marked) p_liste.MoveUp(i);
}

// Collected from the bottom, for the mirrored reason: with 3 and 4 checked, 4 must leave its place
// before 3 takes it.
void MoveCheckedDown(t_ListeElemSailProductionDetails& p_liste) {
  std::vector<int32_t> marked;
  for (int32_t i = p_liste.Count() - 1; i >= 0; --i)
    if (p_liste.get_ElemSailProductionDetails(i)->f_checked) marked.push_back(i);
  for (int32_t i : marked) p_liste.MoveDown(i);
}

std::vector<std::pair<std::string, std::string>> TemplateVarEntries(
    const t_ListeElemSailProductionDetails& p_liste) {
  // The first entry stands for the current item, whatever its identifier. Items without an
  // identifier cannot be referred to and are skipped.
  std::vector<std::pair<std::string, std::string>> entries{{"Item current value", "[PDT:*]"}};
  for (int32_t i = 0; i < p_liste.Count(); ++i) {
    const std::string& id = p_liste.get_ElemSailProductionDetails(i)->f_ID;
    if (!id.empty()) entries.emplace_back(id, "[PDT:" + id + "]");
  }
  return entries;
}

// Returns -1 both when the field is disabled and when its text is not an integer.
int32_t AdminGroupID(bool p_editEnabled, const std::string& p_text) {
  int32_t value = -1;
  if (!p_editEnabled || !TryStrToInt(Trim(p_text), value)) return -1;
  return value;
}

// Text that is not a number gives -1, the negative value that PrintSizeText shows as blank. The
// decimal sign is a point.
float PrintSizeFromText(const std::string& p_text) {
  double value = 0;
  if (!TryStrToFloat(Trim(p_text), value, '.')) return -1;
  return float(value);
}

std::string PrintSizeText(float p_size) {
  if (p_size < 0) return "";
  return FormatFixed(p_size, 3);
}

t_fontStyle DefaultTitleStyle(const t_ListeElemSailProductionDetails& p_liste, t_ProductionDetailDataType p_type) {
  switch (p_type) {
    case t_ProductionDetailDataType::CategoryTitle: return p_liste.f_categoryTitleDefaultFontStyle;
    case t_ProductionDetailDataType::Text: return p_liste.f_textTitleDefaultFontStyle;
    case t_ProductionDetailDataType::List: return p_liste.f_listTitleDefaultFontStyle;
    case t_ProductionDetailDataType::Numeric: return p_liste.f_numericTitleDefaultFontStyle;
    // Notes have a default style for their value but none for a title, so they get a plain style
    // here.
    default: return t_fontStyle();
  }
}

t_fontStyle DefaultValueStyle(const t_ListeElemSailProductionDetails& p_liste, t_ProductionDetailDataType p_type) {
  switch (p_type) {
    case t_ProductionDetailDataType::Text: return p_liste.f_textValueDefaultFontStyle;
    case t_ProductionDetailDataType::List: return p_liste.f_listValueDefaultFontStyle;
    case t_ProductionDetailDataType::Numeric: return p_liste.f_numericValueDefaultFontStyle;
    case t_ProductionDetailDataType::Note: return p_liste.f_noteValueDefaultFontStyle;
    // Category titles have no value style and end up here.
    default: return t_fontStyle();
  }
}

}  // namespace template_editing

t_ProductionDetailsTemplateEditing::t_ProductionDetailsTemplateEditing(t_ListeListeElemSailProductionDetails& p_set)
    : f_set(p_set) {}

bool t_ProductionDetailsTemplateEditing::HasValidSelection() const {
  return f_selected >= 0 && f_selected < f_set.Count();
}

// Compares the stored entry with the working copy. An entry that does not exist counts as nothing
// to save.
bool t_ProductionDetailsTemplateEditing::IsUnsavedAgainst(int32_t p_index) const {
  const auto* ref = f_set.get_ListeElemSailProductionDetails(p_index);
  if (ref == nullptr) return false;
  return !ref->IsListeElemSailProductionDetailsSimilar(f_ListeElemSailProductionDetails, false, false,
                                                       false, true, true, true, true, true, false, true);
}

void t_ProductionDetailsTemplateEditing::ChangeTemplate(int32_t p_index) {
  // The entry to save into is found by the working copy's name, not by f_selected. Refusing does
  // not cancel the change: the edits are then replaced by the newly selected template.
  const int32_t named = f_set.GetIdListeFromIdent(f_ListeElemSailProductionDetails.f_ident);
  if (named >= 0 && IsUnsavedAgainst(named)) {
    t_DemandeDialogue request;
    request.message = "The template \"" + f_ListeElemSailProductionDetails.f_ident + "\" is not saved. Save it now?";
    request.type = mtConfirmation;
    request.buttons = mbYesNo;
    request.buttonCaptions = {"Save", "Don't save"};
    if (HoteLogiciel().Demander(request) == mrYes) {
      f_set.get_ListeElemSailProductionDetails(named)->transfererFrom(f_ListeElemSailProductionDetails);
      f_set.CheckSharedLists(named);
    }
  }
  // An index out of range means no selection. The working copy then keeps its items and takes its
  // shared lists from the first entry, if there is one.
  f_selected = (p_index >= 0 && p_index < f_set.Count()) ? p_index : -1;
  if (f_selected < 0) {
    if (f_set.Count() > 0)
      f_ListeElemSailProductionDetails.GetSharedListsFromRef(*f_set.get_ListeElemSailProductionDetails(0));
  } else {
    f_ListeElemSailProductionDetails.transfererFrom(*f_set.get_ListeElemSailProductionDetails(f_selected));
  }
}

bool t_ProductionDetailsTemplateEditing::SelectTemplateByName(const std::string& p_name, std::string& pv_erreur) {
  const std::string current =
      HasValidSelection() ? f_set.get_ListeElemSailProductionDetails(f_selected)->f_ident : std::string();
  // The comparison ignores case. A match still goes through ChangeTemplate, which offers to save
  // pending edits and then reloads the entry.
  if (AnsiSameText(current, p_name)) {
    ChangeTemplate(f_selected);
    return true;
  }
  const int32_t index = f_set.GetIdListeFromIdent(p_name);
  // On failure the selection and the working copy stay as they were, and pv_erreur is set.
  if (index < 0) {
    pv_erreur = "The template \"" + p_name + "\" of the active sail does not exist in your templates list!";
    return false;
  }
  ChangeTemplate(index);
  return true;
}

void t_ProductionDetailsTemplateEditing::appendCopy(const std::string& p_name) {
  // The name goes on the copy, leaving the working copy's own name alone. Ownership then passes to
  // the set, after which copy must not be used.
  auto copy = f_ListeElemSailProductionDetails.Copy();
  copy->f_ident = p_name;
  const int32_t index = f_set.ajouter(std::move(copy));
  f_set.CheckSharedLists(index);
}

void t_ProductionDetailsTemplateEditing::Add() {
  std::string name = "NewTemplate";
  if (!saisir("New template", "Enter a name for this new template", name)) return;
  appendCopy(name);
  // The edits are already in the new entry. Clearing the old name stops ChangeTemplate from
  // offering to save them into the former template as well.
  f_ListeElemSailProductionDetails.f_ident.clear();
  ChangeTemplate(f_set.Count() - 1);
}

void t_ProductionDetailsTemplateEditing::Save() {
  if (!HasValidSelection()) {
    Add();
    return;
  }
  auto* selected = f_set.get_ListeElemSailProductionDetails(f_selected);
  std::string name = selected->f_ident;
  if (!saisir("Save template", "Template name (if you want to leave it like it is, just press ok)", name))
    return;
  name = Trim(name);
  bool overwrite = true;
  // Spaces at the ends do not count as a new name. When the name did change, an answer other than
  // Yes creates a second template and leaves the old one intact.
  if (name != Trim(selected->f_ident))
    overwrite = HoteLogiciel().Demander("You changed the name of the template.\r\nYou can overwrite the previous "
                                        "one or create a new one.\r\nOverwrite the previous one?",
                                        mtConfirmation, mbYesNo) == mrYes;
  int32_t saved = f_selected;
  if (overwrite) {
    selected->transfererFrom(f_ListeElemSailProductionDetails);
    // Set after the transfer, so the name typed by the user is the one that remains.
    selected->f_ident = name;
    f_set.CheckSharedLists(saved);
  } else {
    appendCopy(name);
    saved = f_set.Count() - 1;
  }
  // With the saved name in place, ChangeTemplate compares the working copy with the entry just
  // written, not with the one under the old name.
  f_ListeElemSailProductionDetails.f_ident = name;
  ChangeTemplate(saved);
}

void t_ProductionDetailsTemplateEditing::Delete() {
  if (!HasValidSelection()) return;
  // This refers to the name inside the entry, so it must not be read after the entry is deleted.
  const std::string& name = f_set.get_ListeElemSailProductionDetails(f_selected)->f_ident;
  if (HoteLogiciel().Demander("Delete template \"" + name + "\"?", mtConfirmation, mbYesNo) != mrYes) return;
  f_set.supprimer(f_selected);
  // The working copy keeps its items, so CanClose will still report them as unsaved.
  f_selected = -1;
}

bool t_ProductionDetailsTemplateEditing::CanClose() {
  // Without a selection there is nothing to compare with, so having items at all counts as
  // unsaved.
  const bool unsaved = HasValidSelection() ? IsUnsavedAgainst(f_selected)
                                           : f_ListeElemSailProductionDetails.Count() > 0;
  if (!unsaved) return true;
  t_DemandeDialogue request;
  request.message = "The template is not saved.";
  request.type = mtWarning;
  request.buttons = mbOKCancel;
  request.buttonCaptions = {"Close without saving", "Cancel"};
  return HoteLogiciel().Demander(request) == mrOk;
}

bool t_ProductionDetailsTemplateEditing::saisir(const std::string& p_titre, const std::string& p_invite,
                                                std::string& pv_texte) {
  // No callback gives the same result as a cancelled entry: false, and both Add and Save stop
  // before changing anything.
  return f_saisirTexte && f_saisirTexte(p_titre, p_invite, pv_texte);
}
