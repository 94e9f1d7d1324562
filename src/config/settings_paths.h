#pragma once
// Sub-records of the settings record for files and folders, the fabrication sheet with
// its named configurations, the recent-file lists and the material library columns.

#include <cstdint>
#include <string>
#include <vector>

struct t_configRecord_Paths {
  std::string LastOpenedFile;
  std::string LastSavedFile;
  std::string LastOpenedOrSavedFile;
  std::string LastExportedPDFReportFile;  // never stored
  std::string TempFolder;
  bool UseProjectLibraryFiles = false;    // loading sets it; never stored

  bool operator==(const t_configRecord_Paths&) const = default;
};

// One named fabrication-sheet configuration.
struct t_configFabrikSheet {
  std::string nom;

  bool operator==(const t_configFabrikSheet&) const = default;
};

struct t_configRecord_FabrikSheet {
  std::vector<t_configFabrikSheet> configArray;
  int32_t FabrikSheetConfigEnCours = 0;  // index of the current configuration, -1 none

  bool operator==(const t_configRecord_FabrikSheet&) const = default;
};

struct t_configRecord_Recent {
  std::vector<std::string> RecentTrdFiles;
  std::vector<std::string> RecentDesFiles;
  std::vector<std::string> RecentProjectFolders;

  bool operator==(const t_configRecord_Recent&) const = default;
};

struct t_configRecord_FormMaterialLibrary {
  bool operator==(const t_configRecord_FormMaterialLibrary&) const = default;
};
