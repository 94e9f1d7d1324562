#pragma once
// Keys of the broadseam window and of the working panel-export settings. Each routine reads
// or writes one group below the key the caller opened (the group's own key).

#include <vector>

#include "config/settings_keys.h"

struct t_configRecord;

using t_tableCles = std::vector<t_descripteurCle<t_configRecord>>;

const t_tableCles& TableBroadseamsWindow();
// The current preset's index and the calculation-time switch, kept in the "PanelExport"
// group beside the presets ("configs") and the options ("params").
const t_tableCles& TablePanelExportParams();
// The working panel-export settings: the preset values under keys of their own.
const t_tableCles& TablePanelExport();

void LoadBroadseamsWindow(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveBroadseamsWindow(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadPanelExportParams(t_KwoIniFile& p_store, t_configRecord& p_record);
void SavePanelExportParams(t_KwoIniFile& p_store, const t_configRecord& p_record);
// Then fills the tool numbers still negative with the defaults of the file format.
void LoadPanelExport(t_KwoIniFile& p_store, t_configRecord& p_record);
void SavePanelExport(t_KwoIniFile& p_store, const t_configRecord& p_record);
