#pragma once
// The named adjustment configurations the adjustment window offers, kept in one text file
// ("MRulesAdjustments.mra"): five head lines, then each configuration's own lines.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStringList;
class t_MRulesAjustementList;

class t_configAjustementList {
public:
  t_configAjustementList();
  ~t_configAjustementList();
  t_configAjustementList(const t_configAjustementList&) = delete;
  t_configAjustementList& operator=(const t_configAjustementList&) = delete;

  int32_t Count() const { return int32_t(f_items.size()); }
  t_MRulesAjustementList* get_element(int32_t p_index) const;
  int32_t ajouter(std::unique_ptr<t_MRulesAjustementList> p_element);
  void supprimer(int32_t p_index);
  void vider();
  // By name, ignoring letter case.
  void Trier();

  void SaveToStringList(TStringList& p_lignes) const;
  // Appends what it reads. A version or count line that is not an integer raises
  // EConvertError; the configurations read before it stay.
  void LoadFromStringList(const TStringList& p_lignes);
  // Nothing is written when the file's folder does not exist.
  void SaveToFile(const std::string& p_fichier) const;
  // A missing file reads as no configuration.
  void LoadFromFile(const std::string& p_fichier);

private:
  std::vector<std::unique_ptr<t_MRulesAjustementList>> f_items;
};
