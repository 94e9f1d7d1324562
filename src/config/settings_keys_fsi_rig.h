#pragma once
// Keys of the fluid-structure analysis, its server, the rig window with its CFD export
// configurations and FSI column sets, the FSI result report and the sail-shape
// measurement files. Each Load/Save routine works below the key the caller opened: the
// group's key for a group, the entry's own key for a list entry.

#include <vector>

class t_KwoIniFile;
struct t_configRecord;
struct t_configCFDExport;
struct t_configColonnesFSISailDataRecord;
template <class R>
struct t_descripteurCle;

using t_tableClesConfig = std::vector<t_descripteurCle<t_configRecord>>;

// Group "FSI". Saving also writes the old "FSIVersion" key, from the record's
// FSIVersionEF, for older programs.
const t_tableClesConfig& ClesFSI();
void LoadFSI(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveFSI(t_KwoIniFile& p_store, const t_configRecord& p_record);

// Group "ZFSI".
const t_tableClesConfig& ClesZFSI();
void LoadZFSI(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveZFSI(t_KwoIniFile& p_store, const t_configRecord& p_record);

// Group "FormRig": the window's own keys and the default FSI column set.
const t_tableClesConfig& ClesFormRig();
void LoadFormRig(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveFormRig(t_KwoIniFile& p_store, const t_configRecord& p_record);

// The current entry of each "FormRig" list, with "FormRig" open. The list's sub-key holds
// it too, so it is written after that sub-key was erased.
const t_tableClesConfig& ClesFormRigCFDExportConfigEnCours();
void LoadFormRigCFDExportConfigEnCours(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveFormRigCFDExportConfigEnCours(t_KwoIniFile& p_store, const t_configRecord& p_record);
const t_tableClesConfig& ClesFormRigConfigColonnesFSISailDataId();
void LoadFormRigConfigColonnesFSISailDataId(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveFormRigConfigColonnesFSISailDataId(t_KwoIniFile& p_store, const t_configRecord& p_record);

// One entry of "FormRig\CFDExportConfig" (nom is the key's name, set by the caller).
const std::vector<t_descripteurCle<t_configCFDExport>>& ClesCFDExportConfig();
void LoadCFDExportConfig(t_KwoIniFile& p_store, t_configCFDExport& p_config);
void SaveCFDExportConfig(t_KwoIniFile& p_store, const t_configCFDExport& p_config);

// One entry of "FormRig\FormRigConfigColonnesFSISailData" (nom likewise).
const std::vector<t_descripteurCle<t_configColonnesFSISailDataRecord>>& ClesConfigColonnesFSISailData();
void LoadConfigColonnesFSISailData(t_KwoIniFile& p_store, t_configColonnesFSISailDataRecord& p_config);
void SaveConfigColonnesFSISailData(t_KwoIniFile& p_store, const t_configColonnesFSISailDataRecord& p_config);

// Group "FSIResultReportSettings".
const t_tableClesConfig& ClesFSIResultReportSettings();
void LoadFSIResultReportSettings(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveFSIResultReportSettings(t_KwoIniFile& p_store, const t_configRecord& p_record);

// Group "UMWVS".
const t_tableClesConfig& ClesUMWVS();
void LoadUMWVS(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveUMWVS(t_KwoIniFile& p_store, const t_configRecord& p_record);
