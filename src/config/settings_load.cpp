// Loading the whole settings record from a store, in one pass over the groups.

#include <algorithm>
#include <string>
#include <vector>

#include "config/UnitKwoIniFile.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_display_configs.h"
#include "config/settings_groups.h"
#include "config/settings_keys_export.h"
#include "config/settings_keys_fibres.h"
#include "config/settings_keys_formats.h"
#include "config/settings_keys_fsi_rig.h"
#include "config/settings_keys_general.h"
#include "config/settings_keys_paths.h"
#include "config/settings_keys_view.h"
#include "config/settings_path_defaults.h"
#include "config/settings_store_factory.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

namespace {

using R = t_configRecord;

// The loop modes that stand in for an empty list of loop presets.
void FixLoopMode(t_loopSettings& p_settings, const char* p_name, int32_t p_mode) {
  // These five assignments overwrite whatever ReadLoopSettings has just read, so the name, the
  // mode and these three options are the same for every store. Other fields keep the values read.
  p_settings.Name = p_name;
  p_settings.LoopMode = p_mode;
  p_settings.AddPathStartAndEndExtensions = true;
  p_settings.PathLimitsOnBottomEdge = false;
  p_settings.OptimizeSavedPath = false;
}

// Used when the AddScrimGroupSettings key is absent. A key that exists without sub-keys gives an
// empty list instead.
t_AddScrimGroupSettings DefaultScrimGroup() {
  t_AddScrimGroupSettings s;
  s.Name = "default-horizontal";
  s.ScrimSpace = 0.15f;
  s.ScrimMargin = 0.15f;
  s.ScrimAngle1Rd = 0;
  s.ScrimAngle2Rd = 1000;
  s.ScrimAngle3Rd = 1000;
  s.ScrimMode = 0;
  return s;
}

// The counterpart of DefaultScrimGroup for battens, chosen by the same test on the existence of
// its key.
t_AddBattenGroupSettings DefaultBattenGroup() {
  t_AddBattenGroupSettings s;
  s.Name = "default";
  s.BattenNumberOfPasses = 5;
  s.BattenMaxCamber = 0.1f;
  s.BattenMaxPosition = 0.5f;
  s.BattenMinimumWidth = 0.01f;
  s.BattenExtensions = 0.005f;
  s.AddBattenPassesBelow = true;
  s.AddBattenPassesAbove = true;
  return s;
}

// Fills one configuration in place from one store. It holds references, so the store and the
// configuration must outlive it, and r is the f_config inside c: what the routines given r write
// is what the routines given c work on.
class t_chargeur {
public:
  t_chargeur(t_KwoIniFile& p_store, const std::string& p_base, t_configTrimora2004& p_config, bool p_isViewer)
      : g(p_store, p_base), s(p_store), c(p_config), r(p_config.f_config), viewer(p_isViewer) {}

  // The order matters. Misc comes first because PanelExport passes on
  // r.Misc.ExportDatFibDescriptionFile and Recent limits its lists with r.Misc.RecentFilesNumber;
  // moved ahead of it, both would work with the values from before this load.
  void Charger() {
    // The result is not looked at: loading goes on through all the groups whatever LoadData puts
    // here.
    int32_t found = -1;
    s.LoadData(found);
    // The header written by saving is not applied.
    g.Ouvrir("GeneralInformation");
    g.Fermer();
    g.Groupe("Misc", LoadMisc, r);
    g.Groupe("BroadseamsWindow", LoadBroadseamsWindow, r);
    PanelExport();
    g.Groupe("Units", LoadUnits, r);
    g.Groupe("View3D", LoadView3D, r);
    // Must follow LoadView3D, so that the flag ends up false whatever the group routine has read.
    r.View3D.TdxInputDLLRegistered = false;
    ViewPoints();
    g.Groupe("PresentationProperties", LoadPresentationProperties, r);
    g.Groupe("ThumbNail", LoadThumbNail, r);
    g.Groupe("Param3DScreenShotOptions", LoadParam3DScreenShotOptions, r);
    g.Groupe("FormCoupe", LoadFormCoupe, r);
    g.Groupe("EvolutionRulesCreator", LoadEvolutionRulesCreator, r);
    g.Groupe("StringVizad", LoadStringVizad, r);
    StringVizad2D();
    g.Groupe("PanelLayout", LoadPanelLayout, r);
    g.Groupe("Admin", LoadAdmin, r);
    Paths();
    FabrikSheet();
    Recent();
    ExcelSettings();
    g.Groupe("Veloscan", LoadVeloscan, r);
    g.Groupe("TrimoraRemoteDataBase", LoadTrimoraRemoteDataBase, r);
    g.Groupe("EmailSettings", LoadEmailSettings, r);
    g.Groupe(kGroupeTrmWizard, LoadTrmWizard, r);
    g.Groupe("FormRig", LoadFormRig, r);
    // Opens FormRig a second time for the current configuration, then reads the records, for
    // instance "FormRig\CFDExportConfig\A" for a sub-key named A.
    NamedRecords("FormRig", LoadFormRigCFDExportConfigEnCours, "CFDExportConfig", r.FormRig.CFDExportConfigArray,
                 LoadCFDExportConfig);
    g.Groupe("FormMaterialLibrary", LoadFormMaterialLibrary, r);
    // These records also lie below FormRig, although the call follows the group
    // FormMaterialLibrary.
    NamedRecords("FormRig", LoadFormRigConfigColonnesFSISailDataId, "FormRigConfigColonnesFSISailData",
                 r.FormRig.ListeConfigColonnesFSISailDataRecord, LoadConfigColonnesFSISailData);
    g.Groupe("GPSScene", LoadGPSScene, r);
    g.Groupe("FSI", LoadFSI, r);
    g.Groupe("ZFSI", LoadZFSI, r);
    g.Groupe("SunPosParams", LoadSunPosParams, r);
    g.Groupe("ImageMappingCalc", LoadImageMappingCalc, r);
    g.Groupe("PersonalInformation", LoadPersonalInformation, r);
    g.Groupe("BrevixConnection", LoadBrevixConnection, r);
    g.Groupe("BrevixDefaultValues", LoadBrevixDefaultValues, r);
    g.Groupe("BrevixMobile", LoadBrevixMobile, r);
    g.Groupe("TrmActions", LoadTrmActions, r);
    g.Groupe("DQ", LoadDQ, r);
    g.Groupe("UMWVS", LoadUMWVS, r);
    g.Groupe("FSIResultReportSettings", LoadFSIResultReportSettings, r);
    g.Groupe("PositionnementCamAdvanced", LoadPositionnementCamAdvanced, r);
    g.Groupe(kGroupeZelt, LoadZelt, r);
    g.Groupe("ThirdPartiesModules", LoadThirdPartiesModules, r);
    WindowLayouts();
    LoadDisplayConfigs(g, c, viewer);
    // Has to come after ExcelSettings(), which replaces the lists of variables and settings; run
    // earlier, it would work on the previous lists.
    c.CleanExcelSettings();
    g.Groupe("KwoOnlineServices", LoadKwoOnlineServices, r);
    // The target here is the object returned by FormatKeySettings(), not the record r that the
    // other groups fill.
    g.Groupe("FormatKeys", LoadFormatKeys, FormatKeySettings());
  }

private:
  // Opens the PanelExport key twice, around the reading of the configurations:
  // LoadPanelExportParams runs before the array is rebuilt and LoadPanelExport once it is filled.
  void PanelExport() {
    g.Groupe("PanelExport", LoadPanelExportParams, r);
    std::vector<std::string> names = g.SousCles("PanelExport\\configs");
    g.Ouvrir("PanelExport\\configs");
    // Replaces the old content rather than adding to it, so loading twice gives no duplicates and
    // a key without sub-keys gives an empty list. The other lists of records are rebuilt the same
    // way.
    r.PanelExportConfigArray.assign(names.size(), t_configPanelExport{});
    for (size_t i = 0; i < names.size(); ++i)
      ReadPanelExportConfig(s, names[i], r.PanelExportConfigArray[i], r.Misc.ExportDatFibDescriptionFile);
    g.Fermer();
    g.Groupe("PanelExport", LoadPanelExport, r);
  }

  void ViewPoints() {
    // SousCles takes the same path as Ouvrir, counted from the base key. The names are collected
    // first, then each one serves as a section below the opened key.
    std::vector<std::string> names = g.SousCles("View3D\\ViewPoints");
    g.Ouvrir("View3D\\ViewPoints");
    r.View3D.viewPointsArray.assign(names.size(), t_visuViewPoint{});
    for (size_t i = 0; i < names.size(); ++i) LoadViewPoint(s, names[i], r.View3D.viewPointsArray[i]);
    g.Fermer();
  }

  void StringVizad2D() {
    t_configRecord_StringSail2D& sail = r.StringSail2D;
    g.Ouvrir("StringVizad2D");
    LoadStringVizad2D(s, r);
    {
      t_KwoXMLIniFile nothing("");  // the reader's defaults alone
      // Starts from a fresh value, so nothing from an earlier load survives in the fields that the
      // reader leaves alone.
      sail.DefaultSettings = t_loopSettings{};
      ReadLoopSettings(nothing, sail.DefaultSettings, false, "");
      sail.DefaultSettings.Name = "Default";
    }
    // Read first, fixed afterwards: in the opposite order the stored values would replace the
    // fixed mode and name.
    ReadLoopSettings(s, sail.LoopModePanelByPanelSettings, true, "LoopModePanelByPanel");
    FixLoopMode(sail.LoopModePanelByPanelSettings, "Panel by panel", 0);
    ReadLoopSettings(s, sail.LoopModeOnePieceSettings, true, "LoopModeOnePiece");
    FixLoopMode(sail.LoopModeOnePieceSettings, "One piece", 1);
    // The three tests use names relative to StringVizad2D, so they must run while that key is
    // open. The lists are read after it is closed because ReadList opens its own key by the full
    // path.
    bool loops = s.KeyExists("Settings");
    bool scrims = s.KeyExists("AddScrimGroupSettings");
    bool battens = s.KeyExists("AddBattenGroupSettings");
    g.Fermer();

    // An absent key gives two presets, copies of the panel-by-panel and one-piece settings
    // prepared above. A key that exists but is empty goes to ReadList and leaves no preset at all.
    if (!loops) sail.LoopSettingsArray = {sail.LoopModePanelByPanelSettings, sail.LoopModeOnePieceSettings};
    else ReadList(sail.LoopSettingsArray, "StringVizad2D\\Settings", [this](t_loopSettings& e, const std::string& n) {
        ReadLoopSettings(s, e, true, n);
      });
    if (!scrims) sail.AddScrimGroupSettingsArray = {DefaultScrimGroup()};
    else ReadList(sail.AddScrimGroupSettingsArray, "StringVizad2D\\AddScrimGroupSettings",
                  [this](t_AddScrimGroupSettings& e, const std::string& n) { ReadScrimGroupSettings(s, e, n); });
    if (!battens) sail.AddBattenGroupSettingsArray = {DefaultBattenGroup()};
    else ReadList(sail.AddBattenGroupSettingsArray, "StringVizad2D\\AddBattenGroupSettings",
                  [this](t_AddBattenGroupSettings& e, const std::string& n) { ReadBattenGroupSettings(s, e, n); });
  }

  // One element per sub-key, read from the section named like it, then named after it.
  template <class T, class F>
  void ReadList(std::vector<T>& p_list, const std::string& p_key, F p_read) {
    std::vector<std::string> names = g.SousCles(p_key);
    g.Ouvrir(p_key);
    p_list.assign(names.size(), T{});
    for (size_t i = 0; i < names.size(); ++i) {
      p_read(p_list[i], names[i]);
      // Set after p_read, so the name of the sub-key wins over any name that the reader has put in
      // the element.
      p_list[i].Name = names[i];
    }
    g.Fermer();
  }

  void Paths() {
    g.Groupe("Path", LoadPath, r);
    // Forced after LoadPath, so a stored value cannot turn it off.
    r.Paths.UseProjectLibraryFiles = true;
    std::string install;
    // The StarterPack text goes into a local string, not into the record. ApplyPathDefaults needs
    // it and must run last, once the stored paths are in c.
    g.Groupe("StarterPack", LoadStarterPack, install);
    ApplyPathDefaults(c, install, viewer);
  }

  void FabrikSheet() {
    g.Groupe("FabrikSheet", LoadFabrikSheet, r);
    // The same key is opened again for the index of the current configuration; the configurations
    // themselves come from its sub-key below.
    g.Groupe("FabrikSheet", LoadFabrikSheetConfigIndex, r);
    std::vector<std::string> names = g.SousCles("FabrikSheet\\FabrikSheetConfig");
    g.Ouvrir("FabrikSheet\\FabrikSheetConfig");
    r.FabrikSheet.configArray.assign(names.size(), t_configFabrikSheet{});
    for (size_t i = 0; i < names.size(); ++i) LoadConfigFabrikSheet(s, names[i], r.FabrikSheet.configArray[i]);
    g.Fermer();
  }

  // The value names are not kept: any names, in the store's order.
  void RecentList(const std::string& p_key, std::vector<std::string>& p_list) {
    std::vector<std::string> names = g.NomsValeurs(p_key);
    // A negative count is raised to 0 before the conversion, because -1 turned into size_t would
    // be huge and keep everything. With 6 values stored, a count of 4 keeps the first four and -1
    // keeps none.
    size_t kept = size_t(std::max(r.Misc.RecentFilesNumber, 0));
    if (names.size() > kept) names.resize(kept);
    g.Ouvrir(p_key);
    p_list.clear();
    for (const std::string& name : names) p_list.push_back(s.ReadString("", name, ""));
    g.Fermer();
  }

  void Recent() {
    RecentList("Recent\\RecentTrdFiles", r.Recent.RecentTrdFiles);
    RecentList("Recent\\RecentDesFiles", r.Recent.RecentDesFiles);
    RecentList("Recent\\RecentProjectFolders", r.Recent.RecentProjectFolders);
  }

  // The values directly in the key: variable name → cell.
  void VariableCells(const std::string& p_key, std::vector<std::string>& p_names, std::vector<std::string>& p_cells) {
    // Fills two parallel lists: p_cells[i] belongs to p_names[i]. No name is filtered out and an
    // empty cell is still added, which keeps the indexes aligned.
    p_names = g.NomsValeurs(p_key);
    g.Ouvrir(p_key);
    p_cells.clear();
    for (const std::string& name : p_names) p_cells.push_back(s.ReadString("", name, ""));
    g.Fermer();
  }

  void ExcelSettings() {
    t_configRecord_ExcelSettings& excel = r.ExcelSettings;
    g.Groupe("ExcelSettings", LoadExcelSettings, r);
    VariableCells("ExcelSettings", excel.VariableNames, excel.ExcelFields);
    std::vector<std::string> names = g.SousCles("ExcelSettings\\Settings");
    excel.Settings.assign(names.size(), t_ExcelSetting{});
    for (size_t i = 0; i < names.size(); ++i) {
      // Opened and closed again for each setting, because VariableCells opens the setting's own
      // key by its full path and must not find this one still open.
      g.Ouvrir("ExcelSettings\\Settings");
      LoadExcelSetting(s, names[i], excel.Settings[i]);
      g.Fermer();
      VariableCells("ExcelSettings\\Settings\\" + names[i], excel.Settings[i].VariableNames,
                    excel.Settings[i].ExcelFields);
    }
  }

  // The records named after the sub-keys of p_groupe\p_key, each read from its own sub-key,
  // after the group routine that reads which one is current.
  template <class T>
  void NamedRecords(const std::string& p_groupe, void (*p_current)(t_KwoIniFile&, R&), const std::string& p_key,
                    std::vector<T>& p_list, void (*p_read)(t_KwoIniFile&, T&)) {
    g.Groupe(p_groupe, p_current, r);
    const std::string key = p_groupe + "\\" + p_key;
    std::vector<std::string> names = g.SousCles(key);
    p_list.assign(names.size(), T{});
    for (size_t i = 0; i < names.size(); ++i) {
      // Set before p_read, unlike in ReadList, so a reader that assigns nom itself would have the
      // last word.
      p_list[i].nom = names[i];
      g.Groupe(key + "\\" + names[i], p_read, p_list[i]);
    }
  }

  // Reads the current layout and the saved ones, then carries out a pending request to load a
  // saved layout. The saved list must be complete before the search.
  void WindowLayouts() {
    g.Ouvrir("Windows");
    ReadConfWindows(s, r.confWindows);
    g.Fermer();
    // The layout in use carries no name, unless the copy below gives it that of a saved layout.
    r.confWindows.nom.clear();
    std::vector<std::string> names = g.SousCles("WindowsConfigs");
    r.listConfWindows.assign(names.size(), t_confWindows{});
    for (size_t i = 0; i < names.size(); ++i) {
      g.Ouvrir("WindowsConfigs\\" + names[i]);
      ReadConfWindows(s, r.listConfWindows[i]);
      g.Fermer();
      r.listConfWindows[i].nom = names[i];
    }
    if (!r.confWindows.loadConfigFrom.empty()) {
      for (const t_confWindows& layout : r.listConfWindows) {
        // The first layout whose name matches wins. Without a match, the layout read from
        // "Windows" stays in place.
        if (SameText(layout.nom, r.confWindows.loadConfigFrom)) {
          r.confWindows = layout;
          break;
        }
      }
    }
    // Cleared after the copy, since the copied layout brings its own values of these three fields.
    // The requests therefore do not remain in the loaded record.
    r.confWindows.reset = false;
    r.confWindows.saveConfigInto.clear();
    r.confWindows.loadConfigFrom.clear();
  }

  // Built on the same store as s: g opens and closes the keys, and the reads through s are made in
  // the key that g has open.
  t_groupesReglages g;
  t_KwoIniFile& s;
  t_configTrimora2004& c;
  t_configRecord& r;
  bool viewer;
};

}  // namespace

void t_configTrimora2004::LoadConfigTrimora2004(const std::string& p_registry_path, bool p_fromFile,
                                                const std::string& p_filePath, bool p_IsTrimoraViewer) {
  // The store belongs to this function and outlives the loader, a temporary that ends with the
  // next statement. The results go straight into this object.
  std::unique_ptr<t_KwoIniFile> store = CreateSettingsStore(p_fromFile, p_filePath);
  t_chargeur(*store, p_registry_path, *this, p_IsTrimoraViewer).Charger();
}
