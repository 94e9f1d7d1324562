#pragma once
// Keys of the general settings groups. Each routine reads or writes one group below the key
// the caller opened (the group's own key); the tables are exposed for tests and tools that
// walk the keys.

#include <vector>

#include "config/settings_keys.h"

struct t_configRecord;

using t_tableCles = std::vector<t_descripteurCle<t_configRecord>>;

// The store names of the groups, where they differ from the record's field.
inline constexpr const char* kGroupeTrmWizard = "TrmBatch3";
inline constexpr const char* kGroupeZelt = "ZL";

// The shortest autosave interval, in seconds: a stored value below it is raised to it.
inline constexpr int32_t kMinAutoSaveTimeInterval = 30;

const t_tableCles& TableMisc();
const t_tableCles& TableUnits();
const t_tableCles& TablePanelLayout();
const t_tableCles& TableAdmin();
const t_tableCles& TableTrimoraRemoteDataBase();
const t_tableCles& TableEmailSettings();
const t_tableCles& TableTrmWizard();
const t_tableCles& TableGPSScene();
const t_tableCles& TableSunPosParams();
const t_tableCles& TablePersonalInformation();
const t_tableCles& TableBrevixConnection();
const t_tableCles& TableBrevixDefaultValues();
const t_tableCles& TableBrevixMobile();
const t_tableCles& TableTrmActions();
const t_tableCles& TableDQ();
const t_tableCles& TableZelt();
const t_tableCles& TableThirdPartiesModules();
const t_tableCles& TableKwoOnlineServices();

// Loading Misc also makes its real width the program's default (DefaultReelType).
void LoadMisc(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveMisc(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadUnits(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveUnits(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadPanelLayout(t_KwoIniFile& p_store, t_configRecord& p_record);
void SavePanelLayout(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadAdmin(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveAdmin(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadTrimoraRemoteDataBase(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveTrimoraRemoteDataBase(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadEmailSettings(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveEmailSettings(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadTrmWizard(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveTrmWizard(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadGPSScene(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveGPSScene(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadSunPosParams(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveSunPosParams(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadPersonalInformation(t_KwoIniFile& p_store, t_configRecord& p_record);
void SavePersonalInformation(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadBrevixConnection(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveBrevixConnection(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadBrevixDefaultValues(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveBrevixDefaultValues(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadBrevixMobile(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveBrevixMobile(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadTrmActions(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveTrmActions(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadDQ(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveDQ(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadZelt(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveZelt(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadThirdPartiesModules(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveThirdPartiesModules(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadKwoOnlineServices(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveKwoOnlineServices(t_KwoIniFile& p_store, const t_configRecord& p_record);
