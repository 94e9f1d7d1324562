// Saving the whole settings record into a fresh store. Every list is written from scratch,
// except the saved window layouts and the display-configuration backup, whose former
// entries stay.

#include <string>
#include <utility>
#include <vector>

#include "config/UnitKwoIniFile.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_clock.h"
#include "config/settings_display_configs.h"
#include "config/settings_groups.h"
#include "config/settings_keys_export.h"
#include "config/settings_keys_fibres.h"
#include "config/settings_keys_formats.h"
#include "config/settings_keys_fsi_rig.h"
#include "config/settings_keys_general.h"
#include "config/settings_keys_paths.h"
#include "config/settings_keys_view.h"
#include "config/settings_store_factory.h"
#include "foundation/UnitConversionUnite.h"

namespace {

// What the header says the program was built for and with.
const char* const kPlatform = "x32";

// Writes one record into one store during a single call. Each step opens a group, lets a routine
// write values relative to it and closes it again; lists also erase their former entries first,
// because writing alone would leave stale ones behind. The store and the record are held by
// reference and must outlive the object.
class t_sauveur {
public:
  t_sauveur(t_KwoIniFile& p_store, const std::string& p_base, const t_configRecord& p_record)
      : g(p_store, p_base), s(p_store), r(p_record) {}

  // The steps share no state but the store. Where several write to the same group, as for
  // "FormRig", the later ones erase only their own sub-key and leave the rest of the group in
  // place.
  void Sauver(const std::string& p_compilDate) {
    Header(p_compilDate);
    Groupe("BroadseamsWindow", SaveBroadseamsWindow);
    PanelExportPresets();
    Groupe("PanelExport", SavePanelExport);
    Groupe("Units", SaveUnits);
    Groupe("Misc", SaveMisc);
    Groupe("View3D", SaveView3D);
    ViewPoints();
    Groupe("PresentationProperties", SavePresentationProperties);
    Groupe("ThumbNail", SaveThumbNail);
    Groupe("Param3DScreenShotOptions", SaveParam3DScreenShotOptions);
    Groupe("FormCoupe", SaveFormCoupe);
    Groupe("EvolutionRulesCreator", SaveEvolutionRulesCreator);
    Groupe("StringVizad", SaveStringVizad);
    StringVizad2D();
    Groupe("PanelLayout", SavePanelLayout);
    Groupe("Admin", SaveAdmin);
    Groupe("Path", SavePath);
    FabrikSheet();
    Recent();
    ExcelSettings();
    Groupe("Veloscan", SaveVeloscan);
    Groupe("TrimoraRemoteDataBase", SaveTrimoraRemoteDataBase);
    Groupe("EmailSettings", SaveEmailSettings);
    Groupe(kGroupeTrmWizard, SaveTrmWizard);
    Groupe("FormRig", SaveFormRig);  // with the default FSI column set
    NamedRecords("FormRig", SaveFormRigCFDExportConfigEnCours, "CFDExportConfig", r.FormRig.CFDExportConfigArray,
                 SaveCFDExportConfig);
    Groupe("FormMaterialLibrary", SaveFormMaterialLibrary);
    NamedRecords("FormRig", SaveFormRigConfigColonnesFSISailDataId, "FormRigConfigColonnesFSISailData",
                 r.FormRig.ListeConfigColonnesFSISailDataRecord, SaveConfigColonnesFSISailData);
    Groupe("GPSScene", SaveGPSScene);
    Groupe("FSI", SaveFSI);
    Groupe("ZFSI", SaveZFSI);
    Groupe("SunPosParams", SaveSunPosParams);
    Groupe("ImageMappingCalc", SaveImageMappingCalc);
    Groupe("PersonalInformation", SavePersonalInformation);
    Groupe("BrevixConnection", SaveBrevixConnection);
    Groupe("BrevixDefaultValues", SaveBrevixDefaultValues);
    Groupe("BrevixMobile", SaveBrevixMobile);
    Groupe("TrmActions", SaveTrmActions);
    Groupe("DQ", SaveDQ);
    Groupe("UMWVS", SaveUMWVS);
    Groupe("FSIResultReportSettings", SaveFSIResultReportSettings);
    Groupe("PositionnementCamAdvanced", SavePositionnementCamAdvanced);
    Groupe(kGroupeZelt, SaveZelt);
    Groupe("ThirdPartiesModules", SaveThirdPartiesModules);
    WindowLayouts();
    SaveDisplayConfigs(g, r);
    Groupe("KwoOnlineServices", SaveKwoOnlineServices);
    // These settings live behind FormatKeySettings() and not in the record, so the local helper,
    // which can only pass the record, does not fit.
    g.Groupe("FormatKeys", SaveFormatKeys, std::as_const(FormatKeySettings()));
    // Must stay last: a group written after this call would not be covered by it.
    s.SaveData();
  }

private:
  // The routine gets the store with the group already open, so it must neither depend on another
  // group nor leave one open.
  void Groupe(const std::string& p_groupe, void (*p_routine)(t_KwoIniFile&, const t_configRecord&)) {
    g.Ouvrir(p_groupe);
    p_routine(s, r);
    g.Fermer();
  }

  // Erases the sub-key p_section of p_groupe.
  void Effacer(const std::string& p_groupe, const std::string& p_section) {
    g.Ouvrir(p_groupe);
    s.EraseSection(p_section);
    g.Fermer();
  }

  void Header(const std::string& p_compilDate) {
    g.Ouvrir("GeneralInformation");
    s.WriteString("ConfigurationFile", "SaveDate", DateHeureToStrCompacte("_", SettingsNow()));
    s.WriteString("SoftwareVersion", "CompilDate", p_compilDate);
    s.WriteString("SoftwareVersion", "Platform", kPlatform);
    s.WriteString("SoftwareVersion", "CompilerVer", CompilerVersionText());
    g.Fermer();
  }

  void PanelExportPresets() {
    // Without the erase, going from three presets to two would leave the third in the store, to be
    // loaded again.
    Effacer("", "PanelExport\\configs");
    Groupe("PanelExport", SavePanelExportParams);
    g.Ouvrir("PanelExport\\configs");
    for (const t_configPanelExport& preset : r.PanelExportConfigArray) WritePanelExportConfig(s, preset);
    g.Fermer();
  }

  void ViewPoints() {
    Effacer("View3D", "ViewPoints");
    g.Ouvrir("View3D\\ViewPoints");
    for (const t_visuViewPoint& point : r.View3D.viewPointsArray) SaveViewPoint(s, point);
    g.Fermer();
  }

  // The default and the two loop-mode sets are fixed members written within the group itself; the
  // named lists go into sub-keys. WriteList opens groups of its own, so the outer one is closed
  // before the first list.
  void StringVizad2D() {
    const t_configRecord_StringSail2D& sail = r.StringSail2D;
    g.Ouvrir("StringVizad2D");
    SaveStringVizad2D(s, r);
    WriteLoopSettings(s, sail.DefaultSettings, false, "");
    WriteLoopSettings(s, sail.LoopModePanelByPanelSettings, true, "LoopModePanelByPanel");
    WriteLoopSettings(s, sail.LoopModeOnePieceSettings, true, "LoopModeOnePiece");
    g.Fermer();
    WriteList("Settings", sail.LoopSettingsArray,
              [this](const t_loopSettings& e) { WriteLoopSettings(s, e, true, e.Name); });
    WriteList("AddScrimGroupSettings", sail.AddScrimGroupSettingsArray,
              [this](const t_AddScrimGroupSettings& e) { WriteScrimGroupSettings(s, e, e.Name); });
    WriteList("AddBattenGroupSettings", sail.AddBattenGroupSettingsArray,
              [this](const t_AddBattenGroupSettings& e) { WriteBattenGroupSettings(s, e, e.Name); });
  }

  // The erase also happens for an empty list, which is how removing the last element reaches the
  // store. Elements are told apart by the name the callback passes on, so names should be unique
  // within a list.
  template <class T, class F>
  void WriteList(const std::string& p_list, const std::vector<T>& p_elements, F p_write) {
    Effacer("StringVizad2D", p_list);
    g.Ouvrir("StringVizad2D\\" + p_list);
    for (const T& e : p_elements) p_write(e);
    g.Fermer();
  }

  void FabrikSheet() {
    Groupe("FabrikSheet", SaveFabrikSheet);
    Effacer("FabrikSheet", "FabrikSheetConfig");
    // Written after the erase, so the erase cannot take the index with it.
    Groupe("FabrikSheet", SaveFabrikSheetConfigIndex);
    g.Ouvrir("FabrikSheet\\FabrikSheetConfig");
    for (const t_configFabrikSheet& config : r.FabrikSheet.configArray) SaveConfigFabrikSheet(s, config);
    g.Fermer();
  }

  // Takes the names before deleting anything, so the deletions cannot disturb the enumeration.
  // Only values go; sub-keys such as "Settings" below "ExcelSettings" are kept.
  void DeleteValues(const std::string& p_key) {
    std::vector<std::string> names = g.NomsValeurs(p_key);
    g.Ouvrir(p_key);
    for (const std::string& name : names) s.DeleteValue(name);
    g.Fermer();
  }

  // Clearing first matters when the list shrinks: from five entries to three, "TrdFile3" and
  // "TrdFile4" would otherwise remain.
  void RecentList(const std::string& p_key, const char* p_ident, const std::vector<std::string>& p_list) {
    DeleteValues(p_key);
    g.Ouvrir(p_key);
    for (size_t i = 0; i < p_list.size(); ++i) s.WriteString("", p_ident + std::to_string(i), p_list[i]);
    g.Fermer();
  }

  void Recent() {
    RecentList("Recent\\RecentTrdFiles", "TrdFile", r.Recent.RecentTrdFiles);
    RecentList("Recent\\RecentDesFiles", "DesFile", r.Recent.RecentDesFiles);
    RecentList("Recent\\RecentProjectFolders", "ProjectFolder", r.Recent.RecentProjectFolders);
  }

  // The values directly in the key: variable name → cell; the key's former values go.
  void VariableCells(const std::string& p_key, const std::vector<std::string>& p_names,
                     const std::vector<std::string>& p_cells) {
    DeleteValues(p_key);
    g.Ouvrir(p_key);
    // Stops at the shorter list: three names with two cells write two values, and the third name
    // is left out.
    for (size_t i = 0; i < p_names.size() && i < p_cells.size(); ++i) s.WriteString("", p_names[i], p_cells[i]);
    g.Fermer();
  }

  void ExcelSettings() {
    const t_configRecord_ExcelSettings& excel = r.ExcelSettings;
    Groupe("ExcelSettings", SaveExcelSettings);
    VariableCells("ExcelSettings", excel.VariableNames, excel.ExcelFields);
    // Collected before the group is opened, then deleted one by one, so a setting dropped or
    // renamed since the last save does not linger.
    std::vector<std::string> former = g.SousCles("ExcelSettings\\Settings");
    g.Ouvrir("ExcelSettings\\Settings");
    for (const std::string& name : former) s.DeleteKey("", name);
    g.Fermer();
    for (const t_ExcelSetting& setting : excel.Settings) {
      if (setting.nom.empty()) continue;  // it could not be read back
      g.Ouvrir("ExcelSettings\\Settings");
      SaveExcelSetting(s, setting);
      g.Fermer();
      VariableCells("ExcelSettings\\Settings\\" + setting.nom, setting.VariableNames, setting.ExcelFields);
    }
  }

  // The named records, each in the sub-key of p_groupe\p_key named after it; the former
  // records go first. The group routine writes which one is current.
  template <class T>
  void NamedRecords(const std::string& p_groupe, void (*p_current)(t_KwoIniFile&, const t_configRecord&),
                    const std::string& p_key, const std::vector<T>& p_list, void (*p_write)(t_KwoIniFile&, const T&)) {
    Effacer(p_groupe, p_key);
    Groupe(p_groupe, p_current);
    // With p_key "CFDExportConfig", a record named "Race" goes to "FormRig\CFDExportConfig\Race".
    // Two records of the same name would share that key.
    for (const T& e : p_list) g.Groupe(p_groupe + "\\" + p_key + "\\" + e.nom, p_write, e);
  }

  // "WindowsConfigs" itself is never erased: a layout dropped from the list stays stored.
  void WindowLayouts() {
    g.Ouvrir("Windows");
    WriteConfWindows(s, r.confWindows);
    g.Fermer();
    for (const t_confWindows& layout : r.listConfWindows) {
      g.Ouvrir("WindowsConfigs\\" + layout.nom);
      WriteConfWindows(s, layout);
      g.Fermer();
    }
    // Names a stored layout that also receives the current one. This comes after the list, so when
    // a listed layout has the same name, the current windows win.
    const std::string& into = r.confWindows.saveConfigInto;
    if (into.empty()) return;
    g.Ouvrir("WindowsConfigs");
    // Erased first so that windows absent from the current layout do not survive from the former
    // one.
    if (s.KeyExists(into)) s.EraseSection(into);
    g.Fermer();
    g.Ouvrir("WindowsConfigs\\" + into);
    WriteConfWindows(s, r.confWindows);
    g.Fermer();
  }

  t_groupesReglages g;
  t_KwoIniFile& s;
  const t_configRecord& r;
};

}  // namespace

// Major and minor number only: 13 and 2 give "13.2".
std::string CompilerVersionText() { return std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__); }

// p_registry_path is the base of the groups for either back end, while p_filePath matters only
// when p_fromFile is set. The store is owned here and outlives the temporary saver that refers to
// it.
void t_configTrimora2004::SaveConfigTrimora2004(const std::string& p_registry_path, bool p_fromFile,
                                                const std::string& p_filePath, const std::string& p_CompilDate) const {
  std::unique_ptr<t_KwoIniFile> store = CreateSettingsStore(p_fromFile, p_filePath);
  t_sauveur(*store, p_registry_path, f_config).Sauver(p_CompilDate);
}
