/*
 * Creates and updates the settings record held in f_config, with helpers for yyyymmdd dates and
 * for probing a folder. The setters change the record in memory only, so a change outlives the
 * object only once SaveConfigTrimora2004 has written it. Opening and saving a file both update one
 * shared path, from which ExtractOpenedOrSavedFilePath derives its folder. Both date texts are
 * built on SplitDateInteger.
 */
#include "config/UnitTypeTrimora2004.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "config/hote_logiciel.h"
#include "config/settings_folder.h"
#include "config/settings_path_defaults.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/date_time.h"
#include "platform/dialogs.h"
#include "platform/os_files.h"
#include "platform/system_folders.h"

// Defaulting works member by member, so a field added to the record is copied, moved and compared
// with no change here, provided its type has an == of its own.
t_configRecord::t_configRecord(const t_configRecord&) = default;
t_configRecord::t_configRecord(t_configRecord&&) noexcept = default;
t_configRecord& t_configRecord::operator=(const t_configRecord&) = default;
t_configRecord& t_configRecord::operator=(t_configRecord&&) noexcept = default;
t_configRecord::~t_configRecord() = default;
bool t_configRecord::operator==(const t_configRecord&) const = default;

namespace {

const char* const kWritableTestFileName = "TrmTestWrite.txt";
constexpr int32_t kFirstCopyrightYear = 2004;
const char* const kMakerName = "qlm";

// Makes a folder ready for a file name to be appended: "/data" becomes "/data/", and "/data/"
// stays as it is. Empty text becomes "/".
std::string withTrailingSlash(const std::string& p_folder) {
  if (!p_folder.empty() && p_folder.back() == '/') return p_folder;
  return p_folder + "/";
}

}  // namespace

t_configTrimora2004::t_configTrimora2004() {
  f_config.Misc.QLMFileLoadingAllowed = true;
  f_config.Misc.PrimaryMonitorScaleFactor = -1.0f;
}

std::unique_ptr<t_configTrimora2004> t_configTrimora2004::create() {
  return std::make_unique<t_configTrimora2004>();
}

void t_configTrimora2004::Destroy(std::unique_ptr<t_configTrimora2004>& p_instance) {
  p_instance.reset();
}

void t_configTrimora2004::CleanExcelSettings() {
  CleanExcelSettingsGroup(f_config.ExcelSettings);
}

void t_configTrimora2004::SetConfigWindow(const std::string& p_window, int32_t p_width, int32_t p_height,
                                          int32_t p_top, int32_t p_left, bool p_visible) {
  // The pointer leads into f_config, so filling it changes the current layout in place. The named
  // layouts in listConfWindows are not touched.
  t_configWindow* window = FindConfigWindow(f_config.confWindows, p_window);
  if (!window) {
    HoteLogiciel().Informer("Error set config window : " + p_window + " doesn't exists");
    return;
  }
  FillWindowRecord(*window, p_width, p_height, p_top, p_left, p_visible);
}

// The whole array is replaced, and the index is stored as given, without a check against the
// array's size.
void t_configTrimora2004::SetConfigVisu(const std::vector<t_configVisu>& p_visuConf, int32_t p_visuConfigEnCours) {
  f_config.confVisu.configArray = p_visuConf;
  if (!p_visuConf.empty()) f_config.confVisu.visuConfigEnCours = p_visuConfigEnCours;
}

void t_configTrimora2004::SetConfigFabrikSheet(const std::vector<t_configFabrikSheet>& p_ConfFabrikSheet,
                                               int32_t p_ConfigFabrikSheetEnCours) {
  f_config.FabrikSheet.configArray = p_ConfFabrikSheet;
  if (!p_ConfFabrikSheet.empty()) f_config.FabrikSheet.FabrikSheetConfigEnCours = p_ConfigFabrikSheetEnCours;
}

std::string t_configTrimora2004::ExtractOpenedOrSavedFilePath() const {
  std::string folder = FolderOf(f_config.Paths.LastOpenedOrSavedFile);
  // The remembered folder may have been deleted since, so the disk is asked on each call. The
  // record keeps the old path even when the program's folder is returned instead.
  if (folder.empty() || !DossierExiste(folder)) folder = DossierProgramme();
  return withTrailingSlash(folder);
}

void t_configTrimora2004::SaveOpenedFileName(const std::string& p_filename) {
  f_config.Paths.LastOpenedFile = p_filename;
  f_config.Paths.LastOpenedOrSavedFile = p_filename;
}

void t_configTrimora2004::SaveSavedFileName(const std::string& p_filename) {
  f_config.Paths.LastSavedFile = p_filename;
  f_config.Paths.LastOpenedOrSavedFile = p_filename;
}

// Leaves LastOpenedOrSavedFile alone, so exporting a report does not move the folder that
// ExtractOpenedOrSavedFilePath returns.
void t_configTrimora2004::SaveLastExportedPDFReportFile(const std::string& p_filename) {
  f_config.Paths.LastExportedPDFReportFile = p_filename;
}

void t_configTrimora2004::SetDefaultTempFolder(bool p_isTrimoraViewer) {
  std::string folder = DossierTemporaireParDefaut({.viewer = p_isTrimoraViewer});
  f_config.Paths.TempFolder = folder;
  CreerDossierUtilisateur(folder);  // a folder that cannot be made shows up when it is used
}

void t_configTrimora2004::SetVisuConfigFromFlags(int32_t p_index, const std::string& p_name,
                                                 const std::string& p_flags) {
  if (p_index < 0) return;
  std::vector<t_configVisu>& list = f_config.confVisu.configArray;
  // Index 3 on a list of one entry grows it to four; entries 1 and 2 are then default-made and
  // only entry 3 is filled below.
  if (size_t(p_index) >= list.size()) list.resize(size_t(p_index) + 1);
  t_configVisu& entry = list[size_t(p_index)];
  entry.nom = p_name;
  // The length test comes first so that a short text is never read past its end. "101" sets flags
  // 0 and 2 and clears the others; characters beyond kConfigVisuFlagCount are ignored.
  for (size_t i = 0; i < kConfigVisuFlagCount; ++i) entry.configFlags[i] = i < p_flags.size() && p_flags[i] == '1';
}

// Rounding to nearest acts as truncation here, because the month and day part stays below 5000 and
// the day below 50. 20240705 gives 2024.0705, so year 2024 and rest 705; then 7.05 gives month 7
// and leaves day 5.
void SplitDateInteger(int32_t p_date, int32_t& p_year, int32_t& p_month, int32_t& p_day) {
  p_year = int32_t(std::nearbyint(p_date / 10000.0));
  int32_t rest = p_date - p_year * 10000;
  p_month = int32_t(std::nearbyint(rest / 100.0));
  p_day = rest - p_month * 100;
}

// "05 / 07 / 2024" for 20240705: day, month and year in digits.
std::string FormatDateInteger(int32_t p_date) {
  int32_t year = 0, month = 0, day = 0;
  SplitDateInteger(p_date, year, month, day);
  return IntToStrZeros(day, 2) + " / " + IntToStrZeros(month, 2) + " / " + IntToStrZeros(year, 4);
}

std::string GetAboutBannerText(int32_t p_date) {
  int32_t year = 0, month = 0, day = 0;
  SplitDateInteger(p_date, year, month, day);
  return "Copyright \xC2\xA9 " + std::to_string(kFirstCopyrightYear) + "-" + std::to_string(year) + " " + kMakerName;
}

bool IsFolderWritable(const std::string& p_folder) {
  std::string file = withTrailingSlash(p_folder) + kWritableTestFileName;
  t_fichierOs f = CreerFichierVide(file, 0644);
  if (!f.ok()) return false;
  const std::string text = "Trm " + DateTimeToText(Now()) + "\r\n";
  bool written = f.EcrireTout(text.data(), text.size());
  // Fermer stands on the left so that the file is closed even after a failed write. A failing
  // close also counts as not writable.
  written = f.Fermer() && written;
  t_etatFichierOs info;
  bool exists = EtatFichier(file, info);
  // Removal must follow the existence check, which would otherwise find nothing. Its own result
  // does not affect the answer.
  std::remove(file.c_str());
  return written && exists;
}
