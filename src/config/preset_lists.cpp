/*
 * Keeps panel-export presets and fabrication-sheet configurations in owning lists, and writes a
 * set of presets to a file. Configurations go in and come out as copies, so changing a returned
 * one leaves the list as it was. An empty slot reads as a default configuration.
 */
#include "config/preset_lists.h"

#include "config/UnitKwoIniFile.h"
#include "foundation/text_case.h"
#include "platform/text_basics.h"

int32_t t_listeConfigPanelExport::ajouter(const t_configPanelExport& p_config) {
  return add(std::make_unique<t_configPanelExport>(p_config));
}

t_configPanelExport t_listeConfigPanelExport::get_ConfigPanelExport(int32_t p_indice) const {
  const t_configPanelExport* config = get(p_indice);
  return config ? *config : t_configPanelExport{};
}

void t_listeConfigPanelExport::supprimer(int32_t p_indice) { remove(p_indice); }

void t_listeConfigPanelExport::vider() { clear(); }

std::unique_ptr<t_listeConfigFabrikSheet> t_listeConfigFabrikSheet::create() {
  return std::make_unique<t_listeConfigFabrikSheet>();
}

t_configFabrikSheet t_listeConfigFabrikSheet::get_ConfigFabrikSheet(int32_t p_indice) const {
  const t_configFabrikSheet* config = get(p_indice);
  return config ? *config : t_configFabrikSheet{};
}

void t_listeConfigFabrikSheet::set_ConfigFabrikSheet(int32_t p_indice, const t_configFabrikSheet& Value) {
  if (p_indice < 0) checkIndex(p_indice);
  // No gap is left: with 3 entries, index 9 stores the copy at index 3.
  if (p_indice >= Count()) {
    add(std::make_unique<t_configFabrikSheet>(Value));
    return;
  }
  // A filled slot is assigned in place, so pointers to its object stay valid; an empty one gets a
  // new object.
  std::unique_ptr<t_configFabrikSheet>& entry = f_items[size_t(p_indice)];
  if (entry) *entry = Value;
  else entry = std::make_unique<t_configFabrikSheet>(Value);
}

void t_listeConfigFabrikSheet::supprimer(int32_t p_indice) { remove(p_indice); }

void t_listeConfigFabrikSheet::vider() { clear(); }

int32_t t_listeConfigFabrikSheet::FindIdConfig(const std::string& p_configName) const {
  const std::string name = Trim(p_configName);
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)] && AnsiSameText(Trim(f_items[size_t(i)]->nom), name)) return i;
  return -1;
}

bool SavePanelExportConfigsToFile(const std::string& p_filename,
                                  const std::vector<t_configPanelExport>& p_configs) {
  static const std::string kRoot = "TrimoraPanelExportSettings\\";
  static const std::string kConfigs = "PanelExport\\configs";
  t_KwoXMLIniFile store(p_filename);
  store.OpenKey(kRoot, true);
  // The former presets go first, or those beyond the new count could remain. The section name is
  // relative to the root key, hence the close and the deeper reopening before writing.
  store.EraseSection(kConfigs);
  store.CloseKey();
  store.OpenKey(kRoot + kConfigs, true);
  for (const t_configPanelExport& config : p_configs) WritePanelExportConfig(store, config);
  store.CloseKey();
  store.SaveData();
  return true;
}
