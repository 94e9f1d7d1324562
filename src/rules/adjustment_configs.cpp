/*
 * Owns a list of adjustment configurations and moves it to and from a text file. Saving writes a
 * head with the count, then lets each configuration append its own lines to the same list. Loading
 * reads the head by position, then hands one shared line cursor to each new configuration in turn,
 * so their read and write formats must stay in step.
 */
#include "rules/adjustment_configs.h"

#include <algorithm>
#include <filesystem>

#include "foundation/number_format.h"
#include "foundation/text_case.h"
#include "platform/string_list.h"
#include "rules/mrules_adjustment.h"

t_configAjustementList::t_configAjustementList() = default;
t_configAjustementList::~t_configAjustementList() { vider(); }

// The list keeps ownership: the pointer survives additions and sorting, but not removal of its
// element.
t_MRulesAjustementList* t_configAjustementList::get_element(int32_t p_index) const {
  if (p_index < 0 || p_index >= Count()) return nullptr;
  return f_items[size_t(p_index)].get();
}

int32_t t_configAjustementList::ajouter(std::unique_ptr<t_MRulesAjustementList> p_element) {
  f_items.push_back(std::move(p_element));
  return Count() - 1;
}

void t_configAjustementList::supprimer(int32_t p_index) {
  if (p_index < 0 || p_index >= Count()) return;
  f_items.erase(f_items.begin() + p_index);
}

void t_configAjustementList::vider() {
  while (!f_items.empty()) f_items.pop_back();
}

void t_configAjustementList::Trier() {
  // A nil entry sorts as an empty name; the stable sort keeps names differing only in case in
  // their existing order.
  std::stable_sort(f_items.begin(), f_items.end(), [](const auto& a, const auto& b) {
    const std::string na = a ? a->f_nom : std::string(), nb = b ? b->f_nom : std::string();
    return AnsiCompareText(na, nb) < 0;
  });
}

void t_configAjustementList::SaveToStringList(TStringList& p_lignes) const {
  p_lignes.Add("#Version");
  p_lignes.Add("1");
  p_lignes.Add("#ConfigNb");
  p_lignes.Add(std::to_string(Count()));
  p_lignes.Add("#Configs");
  for (const auto& c : f_items)
    if (c) c->SaveToStringList(p_lignes);
}

void t_configAjustementList::LoadFromStringList(const TStringList& p_lignes) {
  int32_t position = 0;
  auto reste = [&] { return position < p_lignes.Count(); };
  int32_t n = 0;
  // Label lines are skipped without checking their text; with five lines or fewer, nothing is
  // added.
  if (reste()) ++position;
  if (reste()) StrToInt(p_lignes[position++]);  // the version, read but not acted upon
  if (reste()) ++position;
  if (reste()) n = StrToInt(p_lignes[position++]);
  if (reste()) ++position;
  if (!reste()) return;
  // A count beyond the text stops with its last line.
  for (int32_t k = 0; k < n && reste(); ++k) {
    auto c = std::make_unique<t_MRulesAjustementList>();
    t_MRulesAjustementList* lue = c.get();
    // Stored before it is read, so a configuration whose reading throws stays in the list, partly
    // filled.
    ajouter(std::move(c));
    lue->LoadFromStringList(p_lignes, position);
  }
}

void t_configAjustementList::SaveToFile(const std::string& p_fichier) const {
  const std::filesystem::path chemin(p_fichier);
  std::error_code erreur;
  // A bare file name has no parent path and skips the folder check.
  if (chemin.has_parent_path() && !std::filesystem::is_directory(chemin.parent_path(), erreur)) return;
  TStringList lignes;
  SaveToStringList(lignes);
  lignes.SaveToFile(p_fichier);
}

void t_configAjustementList::LoadFromFile(const std::string& p_fichier) {
  std::error_code erreur;
  if (!std::filesystem::is_regular_file(p_fichier, erreur)) return;
  TStringList lignes;
  lignes.LoadFromFile(p_fichier);
  LoadFromStringList(lignes);
}
