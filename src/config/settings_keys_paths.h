#pragma once
// Settings keys of the files and folders, the fabrication sheet, the spreadsheet export
// and the material library window: one descriptor table per group, and the routines that
// load and save a group below the key the caller opened.

#include <string>
#include <vector>

class t_KwoIniFile;
struct t_configRecord;
struct t_configFabrikSheet;
struct t_ExcelSetting;
template <class R>
struct t_descripteurCle;

// Group "Path": the fields of Paths. An empty path stays empty here; the first-run
// defaults built on the installation folder come after.
const std::vector<t_descripteurCle<t_configRecord>>& ClesPath();
void LoadPath(t_KwoIniFile& p_store, t_configRecord& p_record);
void SavePath(t_KwoIniFile& p_store, const t_configRecord& p_record);

// Group "StarterPack": the installation folder written by the installer; read, never
// written, and kept out of the record.
const std::vector<t_descripteurCle<std::string>>& ClesStarterPack();
void LoadStarterPack(t_KwoIniFile& p_store, std::string& p_installFolder);

// Group "FabrikSheet", then the index of the current named configuration (with the same
// key open, in the section "FabrikSheetConfig" that also holds the configurations).
const std::vector<t_descripteurCle<t_configRecord>>& ClesFabrikSheet();
void LoadFabrikSheet(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveFabrikSheet(t_KwoIniFile& p_store, const t_configRecord& p_record);
const std::vector<t_descripteurCle<t_configRecord>>& ClesFabrikSheetConfigIndex();
void LoadFabrikSheetConfigIndex(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveFabrikSheetConfigIndex(t_KwoIniFile& p_store, const t_configRecord& p_record);

// A named fabrication-sheet configuration, the element of "FabrikSheet\FabrikSheetConfig":
// its keys in the section named like the element, below the open key. Loading sets
// nom := p_section; saving uses the element's nom as section.
const std::vector<t_descripteurCle<t_configFabrikSheet>>& ClesConfigFabrikSheet();
void LoadConfigFabrikSheet(t_KwoIniFile& p_store, const std::string& p_section, t_configFabrikSheet& p_config);
void SaveConfigFabrikSheet(t_KwoIniFile& p_store, const t_configFabrikSheet& p_config);

// Group "ExcelSettings": the default template file. The variable values beside it are a
// list of their own.
const std::vector<t_descripteurCle<t_configRecord>>& ClesExcelSettings();
void LoadExcelSettings(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveExcelSettings(t_KwoIniFile& p_store, const t_configRecord& p_record);

// A named spreadsheet export, the element of "ExcelSettings\Settings": template file and
// file format below the section named like the element (nom as for the configurations
// above). Its variable values are a list of their own.
const std::vector<t_descripteurCle<t_ExcelSetting>>& ClesExcelSetting();
void LoadExcelSetting(t_KwoIniFile& p_store, const std::string& p_section, t_ExcelSetting& p_setting);
void SaveExcelSetting(t_KwoIniFile& p_store, const t_ExcelSetting& p_setting);

// Group "FormMaterialLibrary": the column widths.
const std::vector<t_descripteurCle<t_configRecord>>& ClesFormMaterialLibrary();
void LoadFormMaterialLibrary(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveFormMaterialLibrary(t_KwoIniFile& p_store, const t_configRecord& p_record);
