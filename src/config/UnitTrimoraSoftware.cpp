/*
 * Loads, saves and serves the application's settings, and holds the single software object that
 * owns them. A load tries the settings file, then the registry, then the defaults, and remembers
 * the registry path that the exit save later relies on. The unit, file and real-type answers read
 * the loaded record through Config(), so they follow a reload at once. Tape catalogue and
 * production-details work goes through function tables registered from outside, which have to be
 * in place before the object needs them. CreateTrimoraSoftware comes first and
 * FinishTrimoraSoftware last.
 */
#include "config/UnitTrimoraSoftware.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "config/UnitTypeTrimora2004.h"
#include "config/hote_logiciel.h"
#include "config/settings_clock.h"
#include "config/settings_folder.h"
#include "config/settings_path_defaults.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "foundation/date_time.h"
#include "foundation/file_helpers.h"
#include "foundation/ke_TOOLS.h"
#include "foundation/stream_primitives.h"
#include "platform/dialog_helpers.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "platform/system_folders.h"
#include "platform/text_basics.h"

namespace fs = std::filesystem;

t_TrimoraSoftware* TrimoraSoftware = nullptr;

namespace {

// The owner of the instance TrimoraSoftware points to.
std::unique_ptr<t_TrimoraSoftware>& instanceTrimoraSoftware() {
  static std::unique_ptr<t_TrimoraSoftware> instance;
  return instance;
}

const char* const kLogSender = "TrimoraSoftware";

// The last format version whose streams hold single-precision reals whatever the settings say.
const char* const kLastSingleRealVersion = "22092024";

const char* const kFSISolver = "Quelvo.exe";
const char* const kFSISolverSubfolder = "QuelvoTools/";

const char* const kShutdownCaption = "Trimora software shutdown process";
const char* const kShutdownText = "Saving software settings...";

struct t_groupeUtilisateur {
  int32_t numero;
  const char* nom;
};

// The loft groups known by number; the others are named "TE" and their number.
constexpr std::array<t_groupeUtilisateur, 45> kGroupesUtilisateur = {{
    {1, "Loft group 1"},    {2, "Loft group 2"},    {3, "Loft group 3"},    {4, "Loft group 4"},
    {5, "Loft group 5"},    {6, "Loft group 6"},    {7, "Loft group 7"},    {8, "Loft group 8"},
    {9, "Loft group 9"},    {12, "Loft group 12"},  {13, "Loft group 13"},  {14, "Loft group 14"},
    {15, "Loft group 15"},  {16, "Loft group 16"},  {17, "Loft group 17"},  {18, "Loft group 18"},
    {19, "Loft group 19"},  {20, "Loft group 20"},  {21, "Loft group 21"},  {22, "Loft group 22"},
    {23, "Loft group 23"},  {24, "Loft group 24"},  {25, "Loft group 25"},  {26, "Loft group 26"},
    {27, "Loft group 27"},  {28, "Loft group 28"},  {29, "Loft group 29"},  {30, "Loft group 30"},
    {31, "Loft group 31"},  {32, "Loft group 32"},  {33, "Loft group 33"},  {34, "Loft group 34"},
    {35, "Loft group 35"},  {36, "Loft group 36"},  {37, "Loft group 37"},  {38, "Loft group 38"},
    {39, "Loft group 39"},  {40, "Loft group 40"},  {41, "Loft group 41"},  {42, "Loft group 42"},
    {43, "Loft group 43"},  {44, "Loft group 44"},  {45, "Loft group 45"},  {46, "Loft group 46"},
    {100, "Loft group 100"},
}};
// Absent from the table above, so without the admin flag this number falls through to the generic
// name and reads "TE999".
constexpr int32_t kAdminGroup = 999;

// The viewer wins over the scan flavour: with both flags set the result is {true, false}, so one
// program never answers to two flavours.
t_saveurReglages Flavour(bool p_isViewer, bool p_isTrmScan) { return {p_isViewer, !p_isViewer && p_isTrmScan}; }

// Rethrows the stored exception to reach its text, since an exception_ptr cannot be read directly.
// The pointer must not be null; the callers pass std::current_exception() from inside a catch
// block.
std::string ErrorText(const std::exception_ptr& p_error) {
  try {
    std::rethrow_exception(p_error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

void Log(TLogLevel p_level, const std::string& p_text) { LogToAttachedAppenders(p_level, kLogSender, p_text); }

// True for regular files only, so a folder of that name counts as absent. The error_code overload
// keeps an unreadable path from raising: it simply answers false.
bool FileExists(const std::string& p_file) {
  std::error_code ignored;
  return fs::is_regular_file(p_file, ignored);
}

// The moment one calendar month before p_moment, the day kept within the month.
TDateTime OneMonthBefore(TDateTime p_moment) {
  // January wraps to December of the year before. The day is then cut to the length of the target
  // month: 31 March 2024 gives 29 February 2024, and 31 March 2023 gives 28 February 2023. The
  // time of day is kept.
  t_dateTimeParts p = DecodeDateTime(p_moment);
  int year = p.year, month = p.month - 1;
  if (month < 1) {
    month = 12;
    --year;
  }
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int days = kDays[month - 1];
  // The table holds 28 for February; the Gregorian rule makes it 29 for 2024 and 2000 but not for
  // 1900.
  if (month == 2 && (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))) days = 29;
  TDateTime result = 0;
  if (!TryEncodeDateTime(year, month, std::min(p.day, days), p.hour, p.minute, p.second, p.millisecond, result))
    return p_moment - 30;
  return result;
}

// The files of the folder (not of its subfolders) matching the pattern.
std::vector<std::string> FilesMatching(const std::string& p_folder, const std::string& p_mask) {
  TStringList files;
  ChercherFichiers(files, p_folder, p_mask, -1, false, 0, nullptr, nullptr, false);
  return files.Lines();
}

// Never raises, so one locked file does not stop a clean-up loop. fs::remove returns false without
// an error when the file is already gone, and that case is not logged.
void RemoveFile(const std::string& p_file) {
  std::error_code error;
  if (!fs::remove(p_file, error) && error) Log(WARN_LEVEL, "Cannot delete " + p_file + ": " + error.message());
}

}  // namespace

// ---- Tape catalogue ----

namespace {
// A local static is built on the first call, so the table can be registered or read at any moment
// of start-up.
t_TapeCatalogueServices& tapeCatalogueServices() {
  static t_TapeCatalogueServices services;
  return services;
}

// In order of preference: GetTapesFile takes the first of these that exists in the project folder.
const char* const kProjectTapeFiles[] = {"P_Tapes.xlsx", "P_Tapes.xls", "P_Tapes.csv"};
}  // namespace

// Replaces the whole table: an entry left null in p_services also unsets the one registered
// before.
void SetTapeCatalogueServices(const t_TapeCatalogueServices& p_services) { tapeCatalogueServices() = p_services; }

// The catalogue class is only declared here, so freeing it has to go through the registered
// function. The table is read at the moment of deletion, not when the catalogue was made: the
// entry must stay registered until the software object is gone.
void t_TapeCatalogueDeleter::operator()(t_CatalogueTape* p_catalogue) const {
  if (p_catalogue && tapeCatalogueServices().liberer) tapeCatalogueServices().liberer(p_catalogue);
}

std::string t_TrimoraSoftware::GetMaterialsFile() const { return Config().Paths.MaterialsFile; }

// The project's own tape file comes before the configured one, but only with the option on, a
// project active and one of the known names present. In every other case the answer is
// Paths.TapesFile, whose existence is not checked here.
std::string t_TrimoraSoftware::GetTapesFile() const {
  std::string dossier;
  if (Config().Paths.UseProjectLibraryFiles && f_projectActive) {
    dossier = Trim(f_currentProjectPath);
    // The project path may name the project file itself, as it does after a load, when it is
    // copied from LastOpenedFile. "/work/boat.trd" is then reduced to "/work", while a plain
    // folder is used as it is.
    if (LowerCase(fs::path(dossier).extension().string()) == ".trd") dossier = fs::path(dossier).parent_path().string();
  }
  if (!dossier.empty()) {
    for (const char* nom : kProjectTapeFiles) {
      std::string fichier = WithTrailingDelimiter(dossier) + nom;
      if (FileExists(fichier)) return fichier;
    }
  }
  return Config().Paths.TapesFile;
}

std::string t_TrimoraSoftware::LoadTapeCatalogue() {
  const t_TapeCatalogueServices& services = tapeCatalogueServices();
  // A catalogue object that exists blocks another load, whether or not its reading succeeded.
  // Missing services leave the pointer null, so a call after they are registered can still load.
  if (f_tapeCatalogue || !services.creer || !services.charger) return "";
  f_tapeCatalogue.reset(services.creer());
  std::string fichier = GetTapesFile();
  if (services.charger(*f_tapeCatalogue, fichier)) {
    Log(INFO_LEVEL, "Tape catalogue loaded from " + fichier);
    return fichier;
  }
  // An unreadable legacy workbook often has a text copy beside it.
  if (LowerCase(fs::path(fichier).extension().string()) == ".xls") {
    std::string texte = WithTrailingDelimiter(fs::path(fichier).parent_path().string()) + "P_Tapes.csv";
    // The second attempt fills the same catalogue object as the failed one, so the registered
    // loader has to cope with whatever the first attempt left in it.
    if (FileExists(texte) && services.charger(*f_tapeCatalogue, texte)) {
      Log(INFO_LEVEL, "Tape catalogue loaded from " + texte + " in place of " + fichier);
      return texte;
    }
  }
  // The catalogue object stays in place after a failure: TapeCatalogue() being set does not prove
  // that a file was read.
  return "";
}

// ---- Lifecycle ----

t_TrimoraSoftware::t_TrimoraSoftware() : f_settings(t_configTrimora2004::create()) {
  // The template lists are made only here, so services registered after the object is created
  // leave both pointers null for its whole life.
  const t_ProdDetailsServices& services = ProdDetailsServices();
  if (services.creerTemplates) {
    f_prodDetailsTemplates.reset(services.creerTemplates());
    f_groupProdDetailsTemplates.reset(services.creerTemplates());
  }
}

// Defined here because the settings class is only declared in the header, and its unique_ptr needs
// the full type to delete it. The settings are freed before the two template lists, so freeing
// those lists must not read Config().
t_TrimoraSoftware::~t_TrimoraSoftware() {
  f_prodDetailVariableCategories.reset();
  f_prodDetailVariableNames.reset();
  f_prodDetailVariableCategoryOf.clear();
  f_prodDetailVariableSubIndexOf.clear();
  f_tapeCatalogue.reset();
  f_prodDetailsWorkData = {};
  f_settings.reset();
  f_prodDetailsTemplates.reset();
  f_groupProdDetailsTemplates.reset();
}

std::unique_ptr<t_TrimoraSoftware> t_TrimoraSoftware::Create() { return std::make_unique<t_TrimoraSoftware>(); }

void t_TrimoraSoftware::Destroy(std::unique_ptr<t_TrimoraSoftware>& p_instance) { p_instance.reset(); }

// Dereferences f_settings without a check; callers that may run without settings go through
// SoftwareSettings().
t_configRecord& t_TrimoraSoftware::Config() { return f_settings->f_config; }
const t_configRecord& t_TrimoraSoftware::Config() const { return f_settings->f_config; }

std::string t_TrimoraSoftware::SettingsFileName() const { return NomFichierReglages(Flavour(f_isViewer, f_isTrmScan)); }

// The flavour flags are read again on each call. They must be set before LoadConfiguration and
// stay unchanged until the exit save, or the settings would be written to another flavour's file.
std::string t_TrimoraSoftware::UserSettingsFile() const {
  const t_saveurReglages saveur = Flavour(f_isViewer, f_isTrmScan);
  return WithTrailingDelimiter(DossierReglages(saveur)) + NomFichierReglages(saveur);
}

void t_TrimoraSoftware::LoadConfiguration(const std::string& p_registryPath) {
  // The move of an earlier folder comes before the search for the file, so that settings brought
  // over by it are found in this same run. Without a user file, the one beside the program serves
  // as the starting point; saving still goes to the user's folder.
  const t_saveurReglages saveur = Flavour(f_isViewer, f_isTrmScan);
  DeplacerAncienDossierReglages(saveur);
  std::string file = UserSettingsFile();
  if (!FileExists(file)) file = WithTrailingDelimiter(DossierProgramme()) + SettingsFileName();

  bool newMonth = false;
  bool loaded = false;
  if (FileExists(file)) {
    // The backup is made before the file is read, and only if this month's copy is missing. It
    // therefore keeps the settings as they stood at the first start of the month, and later starts
    // do not overwrite it.
    std::string monthly = ConfigBackupFileName(file, false);
    if (!FileExists(monthly)) {
      CopyFileOverwriting(file, monthly);  // a failed backup is not reported
      newMonth = true;
    }
    try {
      f_settings->LoadConfigTrimora2004(p_registryPath, true, file, f_isViewer);
      loaded = true;
    } catch (...) {
      Log(ERROR_LEVEL, "The settings file " + file + " could not be read (" + ErrorText(std::current_exception()) +
                           "): the registry copy is used");
      // Sets the unreadable file aside under a name with the full time, because the save at exit
      // will write over the settings file. The monthly backup is left as it is.
      CopyFileOverwriting(file, ConfigBackupFileName(file, true));
    }
  }
  // Reached both when no file exists and when the file failed to load.
  if (!loaded) {
    try {
      f_settings->LoadConfigTrimora2004(p_registryPath, false, "", f_isViewer);
    } catch (...) {
      // Half-read settings would leave zeros where defaults belong.
      Log(ERROR_LEVEL, "The settings could not be read from the registry (" + ErrorText(std::current_exception()) +
                           "): every setting is back to its default");
      loadDefaults(p_registryPath);
    }
  }
  // Settings copied from an earlier version's folder name its temporary folder there.
  if (DansAncienDossierReglages(Config().Paths.TempFolder, saveur)) {
    f_settings->SetDefaultTempFolder(f_isViewer);
    Config().Paths.TempFolder = WithTrailingDelimiter(Config().Paths.TempFolder);
  }
  // Runs whichever source gave the settings. The solver search and the clean-up follow because
  // both read the folders just loaded, the clean-up needing the corrected temporary folder.
  afterLoad(p_registryPath);
  LocateFSISolver();
  if (newMonth) cleanTempFolder();
}

// A registry failure is only logged, while a failure to write the file is also shown to the user
// with its reason. Neither is passed on to the caller.
void t_TrimoraSoftware::SaveConfiguration(const std::string& p_registryPath) {
  if (Config().Misc.BackUpSettingsInRegistry) {
    try {
      f_settings->SaveConfigTrimora2004(p_registryPath, false, "", f_compileDate);
    } catch (...) {
      Log(ERROR_LEVEL, "The settings could not be saved in the registry: " + ErrorText(std::current_exception()));
    }
  }
  std::string file = UserSettingsFile();
  try {
    // Turned into an exception so that a missing folder and a failed write share the same log
    // entry and message.
    if (!CreerDossierUtilisateur(fs::path(file).parent_path().string()))
      throw std::runtime_error("the folder cannot be created");
    f_settings->SaveConfigTrimora2004(p_registryPath, true, file, f_compileDate);
  } catch (...) {
    std::string reason = ErrorText(std::current_exception());
    Log(ERROR_LEVEL, "The settings could not be saved in " + file + ": " + reason);
    HoteLogiciel().Informer("The software settings could not be saved in " + file + ".\n" + reason);
  }
}

void t_TrimoraSoftware::ReloadConfig(const std::string& p_registryPath) {
  loadDefaults(p_registryPath);
  afterLoad(p_registryPath);
}

// The empty file name, with the file flag on, is what selects the defaults. An error is logged and
// swallowed, since this is already the last resort of LoadConfiguration.
void t_TrimoraSoftware::loadDefaults(const std::string& p_registryPath) {
  try {
    f_settings->LoadConfigTrimora2004(p_registryPath, true, "", f_isViewer);
  } catch (...) {
    Log(ERROR_LEVEL, "The default settings could not be set: " + ErrorText(std::current_exception()));
  }
}

void t_TrimoraSoftware::afterLoad(const std::string& p_registryPath) {
  Config().Paths.ExportPath = Config().Paths.ExportedFilesPath;
  // FinishTrimoraSoftware saves only when this path is set, so recording it here ties the exit
  // save to a load having taken place.
  f_registryPath = p_registryPath;
  f_currentProjectPath = Config().Paths.LastOpenedFile;
}

// Auto-saves are removed only while their own option is on and only when old enough; the mesher
// files go whatever their age. The underscore in "AutoSave_" keeps that pass away from the
// "AutoSaveRig_" files.
void t_TrimoraSoftware::cleanTempFolder() {
  const std::string& folder = Config().Paths.TempFolder;
  if (Config().Misc.AutoSaveVizad) DeleteOldAutoSaves(folder, "AutoSave_", ".trd");
  if (Config().Misc.AutoSaveRig) DeleteOldAutoSaves(folder, "AutoSaveRig_", ".des");
  // What the outside mesher leaves behind.
  for (const char* extension : {".ele", ".poly", ".node"}) DeleteFilesWithExtension(folder, extension);
}

// A solver directly in the tools folder takes precedence over one in the subfolder. The flag stays
// false for a direct hit, for no solver at all and for an empty folder setting, so false does not
// mean the solver was found.
void t_TrimoraSoftware::LocateFSISolver() {
  f_fsiSolverInSubfolder = false;
  const std::string& tools = Config().Paths.FSIToolsFolder;
  if (tools.empty()) return;
  std::string folder = WithTrailingDelimiter(tools);
  if (FileExists(folder + kFSISolver)) return;
  if (FileExists(folder + kFSISolverSubfolder + kFSISolver)) f_fsiSolverInSubfolder = true;
}

// ---- Firing operations and questions ----

void t_TrimoraSoftware::DoStatusText(const std::string& p_texte) { HoteLogiciel().DoStatusText(p_texte); }

void t_TrimoraSoftware::DoElementPopup(const std::string& p_identifiant, const std::string& p_genre,
                                       t_element3D* p_element, int32_t p_x, int32_t p_y, bool p_rafraichir,
                                       const std::string& p_caption) {
  HoteLogiciel().DoElementPopup(p_identifiant, p_genre, p_element, p_x, p_y, p_rafraichir, p_caption);
}

void t_TrimoraSoftware::DoViewMouseUp(t_emetteur p_sender) { HoteLogiciel().DoViewMouseUp(p_sender); }

void t_TrimoraSoftware::DoAmbiguityPopup(TStringList* p_identifiants, TStringList* p_genres,
                                         t_liste_elements_3d* p_elements, int32_t p_x, int32_t p_y,
                                         bool p_rafraichir) {
  HoteLogiciel().DoAmbiguityPopup(p_identifiants, p_genres, p_elements, p_x, p_y, p_rafraichir);
}

void t_TrimoraSoftware::DoMainMessage(TMessage& p_message) { HoteLogiciel().DoMainMessage(p_message); }

t_VoileSk* t_TrimoraSoftware::GetCurrentVoileSk() { return HoteLogiciel().GetCurrentVoileSk(); }

t_bateau* t_TrimoraSoftware::GetCurrentListeVoiles() { return HoteLogiciel().GetCurrentListeVoiles(); }

t_interfaceGaugeParameters* t_TrimoraSoftware::GetCurrentGaugeParameters() {
  return HoteLogiciel().GetCurrentGaugeParameters();
}

void t_TrimoraSoftware::DoKeyPress(t_emetteur p_sender, char32_t& p_key) { HoteLogiciel().DoKeyPress(p_sender, p_key); }

void t_TrimoraSoftware::DoSettingsApplied() { HoteLogiciel().DoSettingsApplied(); }

bool t_TrimoraSoftware::DoConfirmation(const std::string& p_identifiant) {
  return HoteLogiciel().DoConfirmation(p_identifiant);
}

void t_TrimoraSoftware::DoSailModified(int32_t p_flag) { HoteLogiciel().DoSailModified(p_flag); }

void t_TrimoraSoftware::DoViewActivate(t_emetteur p_sender) { HoteLogiciel().DoViewActivate(p_sender); }

// ---- Display units and decimals ----

t_Unite t_TrimoraSoftware::GetUnitLarge() const { return Config().Units.Large; }
t_Unite t_TrimoraSoftware::GetUnitSmall() const { return Config().Units.Small; }
t_Unite t_TrimoraSoftware::GetUnitAngle() const { return Config().Units.Angle; }
t_Unite t_TrimoraSoftware::GetUnitMassLarge() const { return Config().Units.MassLarge; }
t_Unite t_TrimoraSoftware::GetUnitMassSmall() const { return Config().Units.MassSmall; }
int32_t t_TrimoraSoftware::GetDigitsLarge() const { return Config().Units.DigitsLarge; }
int32_t t_TrimoraSoftware::GetDigitsSmall() const { return Config().Units.DigitsSmall; }
int32_t t_TrimoraSoftware::GetDigitsAngle() const { return Config().Units.DigitsAngle; }
int32_t t_TrimoraSoftware::GetDigitsMassLarge() const { return Config().Units.DigitsMassLarge; }
int32_t t_TrimoraSoftware::GetDigitsMassSmall() const { return Config().Units.DigitsMassSmall; }

t_Unite t_TrimoraSoftware::GetUnitOfTypeMesure(t_TypeMesure p_type, bool p_large) const {
  return UnitOfTypeMesure(Config().Units, p_type, p_large);
}

int32_t t_TrimoraSoftware::GetDigitsOfTypeMesure(t_TypeMesure p_type, bool p_large) const {
  return DigitsOfTypeMesure(Config().Units, p_type, p_large);
}

int32_t t_TrimoraSoftware::GetDigitsOfUnit(t_TypeMesure p_type, t_Unite p_unite) const {
  return DigitsOfUnit(Config().Units, p_type, p_unite);
}

// Checks the settings as well as the object, because Config() would dereference a null pointer
// without them.
const t_configRecord* SoftwareSettings() {
  return TrimoraSoftware && TrimoraSoftware->f_settings ? &TrimoraSoftware->Config() : nullptr;
}

const t_configRecord_Units* DisplayUnits() {
  const t_configRecord* reglages = SoftwareSettings();
  return reglages ? &reglages->Units : nullptr;
}

// Surfaces share the length units, and an angle has one unit whatever p_large says. Kinds not
// listed give TU_NOUNIT.
t_Unite UnitOfTypeMesure(const t_configRecord_Units& p_unites, t_TypeMesure p_type, bool p_large) {
  switch (p_type) {
    case TM_LONGUEUR:
    case TM_SURFACE: return p_large ? p_unites.Large : p_unites.Small;
    case TM_ANGLE: return p_unites.Angle;
    case TM_MASS: return p_large ? p_unites.MassLarge : p_unites.MassSmall;
    default: return TU_NOUNIT;
  }
}

// Follows the same cases as UnitOfTypeMesure; keep the two in step, so that a value's decimals
// belong to the unit it is shown in.
int32_t DigitsOfTypeMesure(const t_configRecord_Units& p_unites, t_TypeMesure p_type, bool p_large) {
  switch (p_type) {
    case TM_LONGUEUR:
    case TM_SURFACE: return p_large ? p_unites.DigitsLarge : p_unites.DigitsSmall;
    case TM_ANGLE: return p_unites.DigitsAngle;
    case TM_MASS: return p_large ? p_unites.DigitsMassLarge : p_unites.DigitsMassSmall;
    default: return 2;
  }
}

// Finds the decimals from the unit itself instead of a large or small flag. The small unit is
// compared first, so its decimals win when both settings name the same unit.
int32_t DigitsOfUnit(const t_configRecord_Units& p_unites, t_TypeMesure p_type, t_Unite p_unite) {
  // The fallback for a length in neither configured unit takes the finer setting: with 1 decimal
  // for small and 3 for large, such a length gets 3.
  int32_t lengthDigits = std::max(p_unites.DigitsSmall, p_unites.DigitsLarge);
  switch (p_type) {
    case TM_SANSUNITE: return 2;
    case TM_ANGLE: return p_unites.DigitsAngle;
    case TM_LONGUEUR:
    case TM_SURFACE:
      if (p_unite == p_unites.Small) return p_unites.DigitsSmall;
      if (p_unite == p_unites.Large) return p_unites.DigitsLarge;
      return lengthDigits;
    case TM_MASS:
      if (p_unite == p_unites.MassSmall) return p_unites.DigitsMassSmall;
      if (p_unite == p_unites.MassLarge) return p_unites.DigitsMassLarge;
      return lengthDigits;
    default: return lengthDigits;
  }
}

// ---- Other answers ----

std::string t_TrimoraSoftware::GetGroupName() const { return GroupNumberToName(f_userGroup, false); }

t_ReelTypeEnum t_TrimoraSoftware::GetReelTypeFile(const std::string& p_version) const {
  // Without a version stamp there is nothing to compare, so the configured real type answers.
  if (p_version.empty() || DatePosterieureA(kLastSingleRealVersion, p_version)) return Config().Misc.ReelTypeFile;
  return rtSingle;
}

// The special numbers are tested before the table. 5 gives "Loft group 5", while 10, which the
// table skips, gives "TE10".
std::string GroupNumberToName(int32_t p_number, bool p_admin) {
  if (p_number == 0) return {};
  if (p_number == kAdminGroup && p_admin) return "ADMIN";
  for (const t_groupeUtilisateur& g : kGroupesUtilisateur)
    if (g.numero == p_number) return g.nom;
  return "TE" + std::to_string(p_number);
}

// ---- Files of the settings and of the temporary folder ----

std::string ConfigBackupFileName(const std::string& p_file, bool p_withTime) {
  // Only the last extension is dropped: in March 2025 "a.b.xml" becomes "a.b 2025-03.xmlbak" in
  // the same folder. The time is written with dashes because Windows file names cannot hold
  // colons.
  fs::path path(p_file);
  t_dateTimeParts p = DecodeDateTime(SettingsNow());
  std::string stamp = IntToStrZeros(p.year, 4) + "-" + IntToStrZeros(p.month, 2);
  if (p_withTime)
    stamp += "-" + IntToStrZeros(p.day, 2) + " " + IntToStrZeros(p.hour, 2) + "-" + IntToStrZeros(p.minute, 2) + "-" +
             IntToStrZeros(p.second, 2);
  return (path.parent_path() / (path.stem().string() + " " + stamp + ".xmlbak")).string();
}

void DeleteOldAutoSaves(const std::string& p_folder, const std::string& p_prefix, const std::string& p_extension) {
  if (!DossierExiste(p_folder)) return;
  // The limit keeps the present time of day while a file's date has none. At 10:30 on 15 March, a
  // file dated 15 February lies before the limit and is deleted; one dated 16 February is kept.
  TDateTime limit = OneMonthBefore(SettingsNow());
  // The list is complete before the first deletion, so removing files cannot disturb the search.
  for (const std::string& file : FilesMatching(p_folder, p_prefix + "*" + p_extension)) {
    // "AutoSave_20240115_x.trd" loses its prefix, then the text before the next underscore gives
    // "20240115". A name with no further underscore, or with a date part that is not eight
    // characters long, is skipped and its file kept.
    std::string name = fs::path(file).filename().string().substr(p_prefix.size());
    size_t cut = name.find('_');
    if (cut == std::string::npos) continue;
    std::string date = Trim(name.substr(0, cut));
    if (date.size() != 8) continue;
    TDateTime day = 0;
    try {
      day = StrCompacteToDate(date);
    } catch (const std::exception&) {
      continue;  // not a date: the file is kept
    }
    if (day < limit) RemoveFile(file);
  }
}

void DeleteFilesWithExtension(const std::string& p_folder, const std::string& p_extension) {
  if (!DossierExiste(p_folder)) return;
  for (const std::string& file : FilesMatching(p_folder, "*" + p_extension)) RemoveFile(file);
}

// ---- The instance ----

void CreateTrimoraSoftware() {
  std::unique_ptr<t_TrimoraSoftware>& instance = instanceTrimoraSoftware();
  // A second call keeps the existing object with its loaded settings and only points the global at
  // it again.
  if (!instance) instance = t_TrimoraSoftware::Create();
  TrimoraSoftware = instance.get();
}

void DiscardTrimoraSoftware() {
  // The global is cleared before the object is destroyed, so code running during the destruction
  // gets nullptr from SoftwareSettings() instead of a half-destroyed object.
  TrimoraSoftware = nullptr;
  instanceTrimoraSoftware().reset();
  // The hooks were the software object's until they moved to the host: they still end with it,
  // so no handler of a window gone before it is left behind.
  ResetPlainHostHooks();
}

void FinishTrimoraSoftware() {
  // Makes a second call, or one without a created object, do nothing, not even show the window.
  if (!TrimoraSoftware) return;
  std::unique_ptr<t_fenetreTemporaire> window = FormeMessageTemporaire(kShutdownCaption, kShutdownText, 0);
  if (!TrimoraSoftware->f_registryPath.empty() && TrimoraSoftware->f_saveSettingsOnExit) {
    // SaveConfiguration handles its own write errors, but finding the file name or showing its
    // message can still raise; this catch lets the object be freed all the same.
    try {
      TrimoraSoftware->SaveConfiguration(TrimoraSoftware->f_registryPath);
    } catch (...) {
      Log(ERROR_LEVEL, "Saving the settings at exit failed: " + ErrorText(std::current_exception()));
    }
  }
  DiscardTrimoraSoftware();
  // Closed only after the object is gone, so the message stays up for the whole shutdown.
  window.reset();
}
