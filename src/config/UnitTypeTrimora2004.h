#pragma once
// The settings model: every user setting of the suite in one record, owned by one
// settings object. Forms and tools read and change the record's fields directly; loading
// and saving move the whole record to and from a settings store.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/excel_settings.h"
#include "config/fibre_layout_presets.h"
#include "config/panel_export_config.h"
#include "config/settings_export.h"
#include "config/settings_fibres.h"
#include "config/settings_fsi_rig.h"
#include "config/settings_general.h"
#include "config/settings_paths.h"
#include "config/settings_view.h"
#include "config/window_layouts.h"

struct t_configRecord {
  t_configRecord_BroadseamsWindow BroadseamsWindow;
  std::vector<t_configPanelExport> PanelExportConfigArray;
  int32_t PanelExportConfigPanelExportEnCours = 0;  // -1 none
  bool PanelExportShowCalculationTime = false;
  t_configPanelExport PanelExport;
  t_configRecord_Units Units;
  t_configRecord_Misc Misc;
  t_configRecord_PresentationProperties PresentationProperties;
  t_configRecord_ThumbNail ThumbNail;
  t_configRecord_Param3DScreenShotOptions Param3DScreenShotOptions;
  t_configRecord_FormCoupe FormCoupe;
  t_configRecord_View3D View3D;
  t_configRecord_EvolutionRulesCreator EvolutionRulesCreator;
  t_configRecord_StringVizad StringVizad;
  t_configRecord_StringSail2D StringSail2D;
  t_configRecord_Admin Admin;
  t_configRecord_PanelLayout PanelLayout;
  t_configRecord_TrimoraRemoteDataBase TrimoraRemoteDataBase;
  t_configRecord_EmailSettings EmailSettings;
  t_configRecord_TrmWizard TrmWizard;
  t_configRecord_Paths Paths;
  t_configRecord_FabrikSheet FabrikSheet;
  t_configRecord_Recent Recent;
  t_configRecord_ExcelSettings ExcelSettings;
  t_VeloscanImportParameters Veloscan;
  t_configRecord_FormRig FormRig;
  t_configRecord_FormMaterialLibrary FormMaterialLibrary;
  t_configRecord_GPSScene GPSScene;
  t_configRecord_FSI FSI;
  t_configRecord_ZFSI ZFSI;
  t_configRecord_SunPosParams SunPosParams;
  t_configRecord_ImageMappingCalc ImageMappingCalc;
  t_configRecord_PersonalInformation PersonalInformation;
  t_configRecord_BrevixConnection BrevixConnection;
  t_configRecord_BrevixDefaultValues BrevixDefaultValues;
  t_configRecord_BrevixMobile BrevixMobile;
  t_configRecord_TrmActions TrmActions;
  t_configRecord_DQ DQ;
  t_configRecord_UMWVS UMWVS;
  t_configRecord_FSIResultReportSettings FSIResultReportSettings;
  t_configRecord_PositionnementCamAdvanced PositionnementCamAdvanced;
  t_configRecord_Zelt Zelt;
  t_configRecord_ThirdPartiesModules ThirdPartiesModules;
  t_confWindows confWindows;                 // the current layout
  std::vector<t_confWindows> listConfWindows;  // the named layouts
  t_configRecord_confVisu confVisu;
  t_configRecord_KwoOnlineServices KwoOnlineServices;

  // Out of line: every copy or comparison of the whole record would otherwise instantiate
  // the members of its hundreds of fields again.
  t_configRecord() = default;
  t_configRecord(const t_configRecord&);
  t_configRecord(t_configRecord&&) noexcept;
  t_configRecord& operator=(const t_configRecord&);
  t_configRecord& operator=(t_configRecord&&) noexcept;
  ~t_configRecord();
  bool operator==(const t_configRecord&) const;
};

class t_configTrimora2004 {
public:
  // Every field zero, false or empty, except the two that are known before any load.
  t_configTrimora2004();
  static std::unique_ptr<t_configTrimora2004> create();
  // Frees the instance; an empty pointer is left alone.
  static void Destroy(std::unique_ptr<t_configTrimora2004>& p_instance);

  // Fills the record in one pass from the settings file p_filePath (p_fromFile) or from the
  // registry, every group below p_registry_path (ended by "\"). A missing key takes its
  // default; the flavour flag chooses the default temporary folder and display
  // configurations. An error of the store reaches the caller, the groups read before it
  // keeping their new values.
  void LoadConfigTrimora2004(const std::string& p_registry_path, bool p_fromFile, const std::string& p_filePath,
                             bool p_IsTrimoraViewer);
  // Writes the record into a fresh store of the same kind; the file is written at the end
  // only, so a failed save leaves it as it was. p_CompilDate goes into the header.
  void SaveConfigTrimora2004(const std::string& p_registry_path, bool p_fromFile, const std::string& p_filePath,
                             const std::string& p_CompilDate) const;

  // Renames the misspelt spreadsheet variable of old settings (see CleanExcelSettingsGroup).
  void CleanExcelSettings();

  // The placement a window reports, stored in the current layout under its key name
  // (letter case counts). An unknown name only shows a message.
  void SetConfigWindow(const std::string& p_window, int32_t p_width, int32_t p_height, int32_t p_top,
                       int32_t p_left, bool p_visible);
  // An empty array empties the list and keeps the current index.
  void SetConfigVisu(const std::vector<t_configVisu>& p_visuConf, int32_t p_visuConfigEnCours);
  void SetConfigFabrikSheet(const std::vector<t_configFabrikSheet>& p_ConfFabrikSheet,
                            int32_t p_ConfigFabrikSheetEnCours);

  // The folder of the last file opened or saved, else the program's folder; ends with "/".
  std::string ExtractOpenedOrSavedFilePath() const;
  void SaveOpenedFileName(const std::string& p_filename);
  void SaveSavedFileName(const std::string& p_filename);
  void SaveLastExportedPDFReportFile(const std::string& p_filename);

  // Paths.TempFolder := "Temp" in the user's cache folder (DossierTemporaireParDefaut),
  // created with its parents when missing.
  void SetDefaultTempFolder(bool p_isTrimoraViewer);
  // Display configuration p_index gets the name and flag i := (character i is "1") for the
  // characters of the text, the other flags false. The list grows to hold the index; a
  // negative index changes nothing.
  void SetVisuConfigFromFlags(int32_t p_index, const std::string& p_name, const std::string& p_flags);

  t_configRecord f_config;
};

// The build tool's version with one decimal ("12.2"), as saved settings record it.
std::string CompilerVersionText();

// A date written yyyymmdd split into its parts.
void SplitDateInteger(int32_t p_date, int32_t& p_year, int32_t& p_month, int32_t& p_day);
// "05 / 07 / 2024" for 20240705: day, month and year in digits.
std::string FormatDateInteger(int32_t p_date);
// The about box's banner line for a build date written yyyymmdd.
std::string GetAboutBannerText(int32_t p_date);
// Whether a file can be written into the folder: a small test file is written, looked
// for and removed.
bool IsFolderWritable(const std::string& p_folder);
