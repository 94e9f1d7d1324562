#pragma once
// The owning lists of panel-export presets and fabrication-sheet configurations the
// setup window edits, and the writer of a panel-export preset list file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/panel_export_config.h"
#include "config/settings_paths.h"
#include "foundation/list_base.h"

// Each entry is a copy the list owns. An index outside the list is the list's index error.
class t_listeConfigPanelExport : public t_ownedList<t_configPanelExport> {
public:
  // Appends a copy; its index.
  int32_t ajouter(const t_configPanelExport& p_config);
  t_configPanelExport get_ConfigPanelExport(int32_t p_indice) const;
  void supprimer(int32_t p_indice);
  // Frees every entry, last first.
  void vider();
};

// Each entry is a copy the list owns. An index outside the list is the list's index error.
class t_listeConfigFabrikSheet : public t_ownedList<t_configFabrikSheet> {
public:
  static std::unique_ptr<t_listeConfigFabrikSheet> create();

  t_configFabrikSheet get_ConfigFabrikSheet(int32_t p_indice) const;
  // Overwrites the entry with a copy; an index at or past the end appends the copy.
  void set_ConfigFabrikSheet(int32_t p_indice, const t_configFabrikSheet& Value);
  void supprimer(int32_t p_indice);
  void vider();
  // The first entry whose trimmed nom is the trimmed name, letter case ignored; -1 when none.
  int32_t FindIdConfig(const std::string& p_configName) const;
};

// Writes the presets, in order, into a new preset list file (compressed when the name ends
// in ".ZIP"); whatever the file held is replaced. True; a file that cannot be written
// raises the file error.
bool SavePanelExportConfigsToFile(const std::string& p_filename,
                                  const std::vector<t_configPanelExport>& p_configs);
