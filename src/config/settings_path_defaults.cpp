#include "config/settings_path_defaults.h"

#include <array>

#include "config/UnitTypeTrimora2004.h"
#include "platform/system_folders.h"

namespace {

using PathsRecord = t_configRecord_Paths;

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

std::string DefaultPanelEditor(const std::string& p_programFolder) {
  size_t cut = p_programFolder.find("Trimora");
  return (cut == std::string::npos ? std::string() : p_programFolder.substr(0, cut)) + kPanelEditor;
}

void ApplyPathDefaults(t_configTrimora2004& p_config, const std::string& p_install, bool p_isTrimoraViewer) {
  PathsRecord& paths = p_config.f_config.Paths;
  std::string install = WithTrailingDelimiter(p_install.empty() ? DossierProgramme() : p_install);
  if (paths.PanelEditor.empty()) paths.PanelEditor = DefaultPanelEditor(WithTrailingDelimiter(DossierProgramme()));
  for (const t_defautChemin& d : kInstallDefaults) {
    std::string& value = paths.*d.field;
    if (value.empty()) value = install + d.belowInstall;
    if (d.field == &PathsRecord::MaterialsFile && paths.ProductionDetailsTemplatesFile.empty())
      paths.ProductionDetailsTemplatesFile = FolderOf(paths.MaterialsFile) + kTemplatesFileName;
  }
  if (paths.TempFolder.empty() || !DossierExiste(paths.TempFolder) || !IsFolderWritable(paths.TempFolder))
    p_config.SetDefaultTempFolder(p_isTrimoraViewer);
  for (std::string PathsRecord::*field : kFolderFields) paths.*field = WithTrailingDelimiter(paths.*field);
}
