#include "config/settings_path_defaults.h"

#include <array>

#include "config/UnitTypeTrimora2004.h"
#include "platform/system_folders.h"

namespace {

using P = t_configRecord_Paths;

struct t_defautChemin {
  std::string P::*field;
  const char* belowInstall;
};

// In the order they are filled; the templates file follows the materials file.
const std::array<t_defautChemin, 19> kInstallDefaults = {{
    {&P::MaterialsFile, "Elements/Materials.csv"},
    {&P::BattenLengthsFile, "Elements/BattenLengths.dat"},
    {&P::MRulesPath, "Measurement Rules"},
    {&P::ERulesPath, "Evolution Rules"},
    {&P::ModelsPath, "ShapeMoulds"},
    {&P::ProjectsPath, "Projects"},
    {&P::GlobalLayoutPath, "Layouts/Global"},
    {&P::BattensLayoutPath, "Layouts/Battens"},
    {&P::SeamsLayoutPath, "Layouts/Panels"},
    {&P::PatchesLayoutPath, "Layouts/Patches"},
    {&P::ThreadsLayoutPath, "Layouts/Threads"},
    {&P::DetailsLayoutPath, "Layouts/Details"},
    {&P::ProductionDetailsLayoutPath, "Layouts/ProductionDetails"},
    {&P::RigGroupsPath, "RigGroups"},
    {&P::FibresFile, "Elements/Fibres.csv"},
    {&P::StringerHeadFibresMixFile, "Elements/StringerHeadFibresMix.csv"},
    {&P::FSILibraryFile, "Elements/FSILibrary.xml"},
    {&P::TapesFile, "Elements/Tapes.xls"},
    {&P::ExportedFilesPath, "Output"},
}};

const std::array<std::string P::*, 18> kFolderFields = {
    &P::MRulesPath,        &P::ERulesPath,        &P::ModelsPath,         &P::ProjectsPath,
    &P::ExportPath,        &P::GlobalLayoutPath,  &P::BattensLayoutPath,  &P::SeamsLayoutPath,
    &P::PatchesLayoutPath, &P::ThreadsLayoutPath, &P::DetailsLayoutPath,  &P::ProductionDetailsLayoutPath,
    &P::RigGroupsPath,     &P::ExportedFilesPath, &P::TempFolder,         &P::FSIToolsFolder,
    &P::FSITempFolder,     &P::DXFLogosFolder,
};

const char* const kPanelEditor = "Sordi2000/Sordi2000.exe";
const char* const kTemplatesFileName = "ProdDetailsTemplate.kvt";

// Up to and including the last "/" or "\".
std::string FolderOf(const std::string& p_file) {
  size_t cut = p_file.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : p_file.substr(0, cut + 1);
}

}  // namespace

std::string WithTrailingDelimiter(const std::string& p_folder) {
  if (p_folder.empty() || p_folder.back() == '/' || p_folder.back() == '\\') return p_folder;
  return p_folder + "/";
}

std::string DefaultPanelEditor(const std::string& p_programFolder) {
  size_t cut = p_programFolder.find("Trimora");
  return (cut == std::string::npos ? std::string() : p_programFolder.substr(0, cut)) + kPanelEditor;
}

void ApplyPathDefaults(t_configTrimora2004& p_config, const std::string& p_install, bool p_isTrimoraViewer) {
  P& paths = p_config.f_config.Paths;
  std::string install = WithTrailingDelimiter(p_install.empty() ? DossierProgramme() : p_install);
  if (paths.PanelEditor.empty()) paths.PanelEditor = DefaultPanelEditor(WithTrailingDelimiter(DossierProgramme()));
  for (const t_defautChemin& d : kInstallDefaults) {
    std::string& value = paths.*d.field;
    if (value.empty()) value = install + d.belowInstall;
    if (d.field == &P::MaterialsFile && paths.ProductionDetailsTemplatesFile.empty())
      paths.ProductionDetailsTemplatesFile = FolderOf(paths.MaterialsFile) + kTemplatesFileName;
  }
  if (paths.TempFolder.empty() || !DossierExiste(paths.TempFolder) || !IsFolderWritable(paths.TempFolder))
    p_config.SetDefaultTempFolder(p_isTrimoraViewer);
  for (std::string P::*field : kFolderFields) paths.*field = WithTrailingDelimiter(paths.*field);
}
