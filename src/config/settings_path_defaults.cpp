/*
 * Fills the gaps in the path settings by walking a table that ties each field to a place below a
 * base folder. ApplyPathDefaults picks that base, empties values recognised as old defaults, fills
 * what is empty and, in the per-user case, has each new default created and seeded. The temporary
 * folder and the trailing delimiters come last, once the table has been walked.
 */
#include "config/settings_path_defaults.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "config/UnitTypeTrimora2004.h"
#include "platform/system_folders.h"

namespace {

using PathsRecord = t_configRecord_Paths;

// The pointer to member lets one loop read and fill any string field of the record.
struct t_defautChemin {
  std::string PathsRecord::*field;
  const char* belowInstall;
};

// In the order they are filled; the templates file follows the materials file.
const std::array<t_defautChemin, 19> kInstallDefaults = {{
    {&PathsRecord::MaterialsFile, "Elements/Materials.csv"},
    {&PathsRecord::BattenLengthsFile, "Elements/BattenLengths.dat"},
    {&PathsRecord::MRulesPath, "Measurement Rules"},
    {&PathsRecord::ERulesPath, "Evolution Rules"},
    {&PathsRecord::ModelsPath, "ShapeMoulds"},
    {&PathsRecord::ProjectsPath, "Projects"},
    {&PathsRecord::GlobalLayoutPath, "Layouts/Global"},
    {&PathsRecord::BattensLayoutPath, "Layouts/Battens"},
    {&PathsRecord::SeamsLayoutPath, "Layouts/Panels"},
    {&PathsRecord::PatchesLayoutPath, "Layouts/Patches"},
    {&PathsRecord::ThreadsLayoutPath, "Layouts/Threads"},
    {&PathsRecord::DetailsLayoutPath, "Layouts/Details"},
    {&PathsRecord::ProductionDetailsLayoutPath, "Layouts/ProductionDetails"},
    {&PathsRecord::RigGroupsPath, "RigGroups"},
    {&PathsRecord::FibresFile, "Elements/Fibres.csv"},
    {&PathsRecord::StringerHeadFibresMixFile, "Elements/StringerHeadFibresMix.csv"},
    {&PathsRecord::FSILibraryFile, "Elements/FSILibrary.xml"},
    {&PathsRecord::TapesFile, "Elements/Tapes.xls"},
    {&PathsRecord::ExportedFilesPath, "Output"},
}};

// Membership decides two things: whether a default is created as a folder itself or only its
// parent is, and whether the field gets a trailing delimiter. "Elements/Tapes.xls" is not listed,
// so only "Elements/" is created for it. ExportPath and the FSI folders have no install default
// and are here for the delimiter alone.
const std::array<std::string PathsRecord::*, 18> kFolderFields = {
    &PathsRecord::MRulesPath,        &PathsRecord::ERulesPath,        &PathsRecord::ModelsPath,         &PathsRecord::ProjectsPath,
    &PathsRecord::ExportPath,        &PathsRecord::GlobalLayoutPath,  &PathsRecord::BattensLayoutPath,  &PathsRecord::SeamsLayoutPath,
    &PathsRecord::PatchesLayoutPath, &PathsRecord::ThreadsLayoutPath, &PathsRecord::DetailsLayoutPath,  &PathsRecord::ProductionDetailsLayoutPath,
    &PathsRecord::RigGroupsPath,     &PathsRecord::ExportedFilesPath, &PathsRecord::TempFolder,         &PathsRecord::FSIToolsFolder,
    &PathsRecord::FSITempFolder,     &PathsRecord::DXFLogosFolder,
};

const char* const kPanelEditor = "Sordi2000/Sordi2000.exe";
const char* const kTemplatesFileName = "ProdDetailsTemplate.kvt";

}  // namespace

std::string FolderOf(const std::string& p_file) {
  size_t cut = p_file.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : p_file.substr(0, cut + 1);
}

std::string WithTrailingDelimiter(const std::string& p_folder) {
  if (p_folder.empty() || p_folder.back() == '/' || p_folder.back() == '\\') return p_folder;
  return p_folder + "/";
}

// "C:/Apps/Trimora/bin/" gives "C:/Apps/Sordi2000/Sordi2000.exe". The search is case-sensitive,
// and without a match the result is the bare relative path.
std::string DefaultPanelEditor(const std::string& p_programFolder) {
  size_t cut = p_programFolder.find("Trimora");
  return (cut == std::string::npos ? std::string() : p_programFolder.substr(0, cut)) + kPanelEditor;
}

namespace {

// A value an earlier version stored from the program's own folder is that default, not
// a folder the user chose.
bool estAncienDefaut(const std::string& p_valeur, const std::string& p_ancien) {
  // Both spellings count because ApplyPathDefaults ends folder fields with a delimiter: "Projects"
  // may have been stored as "Projects/".
  return !p_valeur.empty() && (p_valeur == p_ancien || p_valeur == WithTrailingDelimiter(p_ancien));
}

// The per-user folder of a default, created, with what the program ships there.
void preparerDefautUtilisateur(const std::string& p_valeur, const char* p_sousChemin, bool p_dossier) {
  // The error code keeps a failed folder creation from throwing; the default stays in the record
  // all the same.
  std::error_code ec;
  const std::string source = WithTrailingDelimiter(DossierDonneesProgramme()) + p_sousChemin;
  std::filesystem::create_directories(p_dossier ? p_valeur : FolderOf(p_valeur), ec);
  CopierManquants(source, p_valeur);
}

}  // namespace

void ApplyPathDefaults(t_configTrimora2004& p_config, const std::string& p_install, bool p_isTrimoraViewer) {
  PathsRecord& paths = p_config.f_config.Paths;
  // Without an installation folder named in the settings, the defaults are per-user
  // folders: the program's own folder is not writable once installed.
  const bool parUtilisateur = p_install.empty();
  const std::string install = WithTrailingDelimiter(parUtilisateur ? DossierDonneesUtilisateur() : p_install);
  const std::string programme = WithTrailingDelimiter(DossierProgramme());
  if (paths.PanelEditor.empty()) paths.PanelEditor = DefaultPanelEditor(programme);
  // Entry 0 must remain the materials file, since the old templates path is derived from its
  // folder. The clearing has to precede the loop, whose first pass refills the field.
  const std::string ancienModeles = FolderOf(programme + kInstallDefaults[0].belowInstall) + kTemplatesFileName;
  if (parUtilisateur && estAncienDefaut(paths.ProductionDetailsTemplatesFile, ancienModeles))
    paths.ProductionDetailsTemplatesFile.clear();
  for (const t_defautChemin& d : kInstallDefaults) {
    std::string& value = paths.*d.field;
    // Clearing first lets the next test treat an old default like a field never set.
    if (parUtilisateur && estAncienDefaut(value, programme + d.belowInstall)) value.clear();
    if (value.empty()) {
      value = install + d.belowInstall;
      const bool dossier = std::find(kFolderFields.begin(), kFolderFields.end(), d.field) != kFolderFields.end();
      if (parUtilisateur) preparerDefautUtilisateur(value, d.belowInstall, dossier);
    }
    // Runs even when the materials file was already set: "D:/Lib/My.csv" puts the templates file
    // in "D:/Lib/".
    if (d.field == &PathsRecord::MaterialsFile && paths.ProductionDetailsTemplatesFile.empty()) {
      paths.ProductionDetailsTemplatesFile = FolderOf(paths.MaterialsFile) + kTemplatesFileName;
      // Seeds the templates file only beside the default materials file, so nothing is copied into
      // a folder the user chose.
      if (parUtilisateur && FolderOf(paths.MaterialsFile) == FolderOf(install + d.belowInstall))
        CopierManquants(FolderOf(WithTrailingDelimiter(DossierDonneesProgramme()) + d.belowInstall) + kTemplatesFileName,
                        paths.ProductionDetailsTemplatesFile);
    }
  }
  if (paths.TempFolder.empty() || !DossierExiste(paths.TempFolder) || !IsFolderWritable(paths.TempFolder))
    p_config.SetDefaultTempFolder(p_isTrimoraViewer);
  // Last, so that the defaults filled above get their delimiter too; an empty field stays empty
  // and still reads as unset on the next run.
  for (std::string PathsRecord::*field : kFolderFields) paths.*field = WithTrailingDelimiter(paths.*field);
}
