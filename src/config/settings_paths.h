/*
 * Plain value records that the settings loader, the path defaults and the saver pass around; they
 * hold data and comparison but no checks. Each named fabrication-sheet configuration is an element
 * of a list in its group record, which also keeps the index of the current one. Equality is
 * memberwise throughout, so a field that is never stored can still make two records differ.
 */
#pragma once
// Sub-records of the settings record for files and folders, the fabrication sheet with
// its named configurations, the recent-file lists and the material library columns.

#include <cstdint>
#include <string>
#include <vector>

// ApplyPathDefaults reaches these fields through pointers to std::string members, so a field in
// its tables must keep that type. An empty string means unset there and is what triggers a
// default.
struct t_configRecord_Paths {
  std::string PanelEditor;
  std::string PlexaroFile;
  std::string MaterialsFile;
  std::string BattenLengthsFile;
  // Has no entry in the defaults table: when empty it is placed in the folder of MaterialsFile,
  // wherever that is.
  std::string ProductionDetailsTemplatesFile;
  std::string LastOpenedFile;
  std::string LastSavedFile;
  std::string LastOpenedOrSavedFile;
  std::string LastTrmPickingFile;
  std::string MRulesPath;
  std::string ERulesPath;
  std::string ModelsPath;
  std::string ProjectsPath;
  // Gets a trailing delimiter but no default, unlike ExportedFilesPath, which falls back to
  // "Output" below the base folder.
  std::string ExportPath;
  std::string GlobalLayoutPath;
  std::string BattensLayoutPath;
  std::string SeamsLayoutPath;
  std::string PatchesLayoutPath;
  std::string ThreadsLayoutPath;
  std::string DetailsLayoutPath;
  std::string ProductionDetailsLayoutPath;
  std::string RigGroupsPath;
  std::string FibresFile;
  std::string StringerHeadFibresMixFile;
  std::string QzXMLFile;
  std::string QzPictureFile;
  std::string ExportedFilesPath;
  // Checked at each ApplyPathDefaults call, so a stored folder that has vanished or turned
  // read-only is replaced even though it is not empty.
  std::string TempFolder;
  bool DefaultExportPathIsProjectFolder = false;
  std::string FSIToolsFolder;
  std::string FSITempFolder;
  std::string DXFLogosFolder;
  std::string FSILibraryFile;
  std::string TapesFile;
  // In neither table of ApplyPathDefaults, so it may be empty or lack a trailing delimiter when
  // code appends a file name.
  std::string PemrakPath;
  std::string DefaultPanelExportSettingsFile;
  std::string DefaultVariablesListFile;
  std::string DefaultRigNamesListFile;
  std::string LastExportedPDFReportFile;  // never stored
  bool UseProjectLibraryFiles = false;    // loading sets it; never stored

  bool operator==(const t_configRecord_Paths&) const = default;
};

// One named fabrication-sheet configuration.
struct t_configFabrikSheet {
  std::string nom;
  bool NoIdNumbersOnlyDrawings = false;
  bool UseZoneNumbering = false;
  // The alias, global and zone flags are independent; nothing in the type stops several from being
  // set at once, here or for the patches below.
  bool PanelsNumbering_UseAlias = false;
  bool PanelsNumbering_UseGlobalID = false;
  bool PanelsNumbering_UseZoneID = false;
  bool PatchesNumbering_UseAlias = false;
  bool PatchesNumbering_UseGlobalID = false;
  bool PatchesNumbering_UseZoneID = false;
  bool FlipGlobalView = false;
  bool FlipPatchesView = false;
  int32_t PenWidth = 0;
  int32_t ColorMode = 0;
  bool FillPanelsWithMaterialColors = false;
  bool FillTextBackgroundPanelLayout = false;
  bool ShowYarnsInPanelView = false;
  bool OneLineForOnePatchGroup = false;
  bool DisplayPatchesAliasInPatchLayoutView = false;
  bool DrawSeamWidth = false;
  bool DrawZoneSeamWidth = false;
  bool DisplayPatchesNumber = false;
  bool DisplayPatchesAlias = false;
  bool DisplayZoneID = false;
  int32_t PanelGeometryNbPointParPince = 0;
  bool DispPanelMat = false;
  bool DispPatchMat = false;
  bool InsertBrevixmentsBeforeNotes = false;
  bool DisplayOutlineModifications = false;
  bool UseRealLayoutForLuffBeforeBroadseaming = false;
  std::string DesignerName;
  std::string CompanyName;
  std::string LogoFilePath;
  int32_t MeasurementUnit = 0;
  bool MeasurementHideLuffLeechRoachAfterBroadseamingValues = false;
  // Held as text, so a reader must convert it and cope with the empty default.
  std::string MeasurementSizeMinDefTetiere;
  int32_t CV_SailView = 0;
  int32_t CV_SailViewMode = 0;
  std::string CV_Options;
  bool CV_DisplayAllYarnsInsteadOfPasses = false;
  bool CV_FillPanelsAndPatches = false;
  bool CV_FillTextBackground = false;
  std::string CV_TextOut;
  std::string CV_MaterialNamesOut;
  // One flag for each page, whereas the group record keeps its own page choice as a single text in
  // PagesSelection.
  bool PagePanelLayout = false;
  bool PagePatchLayout = false;
  bool PageMeasurementCheckList = false;
  bool PageDesigner2 = false;
  bool PagePanelsNumber = false;
  bool PageStringSail = false;
  bool PageCustom = false;
  bool PageProdDetails = false;

  bool operator==(const t_configFabrikSheet&) const = default;
};

// Holds settings of its own beside the list of named configurations. Many fields recur in
// t_configFabrikSheet, some under another name, such as LogoPath and LogoFilePath, so copying
// between the two has to go field by field.
struct t_configRecord_FabrikSheet {
  bool RegistrySaveValid = false;
  std::string DesignersName;
  std::string FabricsName;
  std::string LogoPath;
  bool UseMaterialName = false;
  bool OneLineForOnePatchGroup = false;
  bool DisplayPatchesAliasInPatchLayoutView = false;
  bool DisplayPatchesNumbersOnDrawing = false;
  bool DisplayPatchesAliasOnDrawing = false;
  bool NoIdNumbersOnlyDrawings = false;
  bool HideLuffLeechRoachAfterBroadseamingValues = false;
  bool UseZoneNumbering = false;
  bool PanelsNumbering_UseAlias = false;
  bool PanelsNumbering_UseGlobalID = false;
  bool PanelsNumbering_UseZoneID = false;
  bool PatchesNumbering_UseAlias = false;
  bool PatchesNumbering_UseGlobalID = false;
  bool PatchesNumbering_UseZoneID = false;
  bool FlipGlobalView = false;
  bool FlipPatchesView = false;
  bool DisplayZoneID = false;
  bool DrawSeamWidth = false;
  bool DrawZoneSeamWidth = false;
  bool DispPanelMat = false;
  bool DispPatchMat = false;
  bool InsertBrevixmentsBeforeNotes = false;
  bool DisplayOutlineModifications = false;
  bool UseRealLayoutForLuffBeforeBroadseaming = false;
  // The pages the user selected, "PanelLayout=1;PatchLayout=0;..." (the report window's
  // page keys); empty: nothing chosen yet.
  std::string PagesSelection;
  // Saving erases the stored configurations and writes this list afresh, so an element removed
  // here also leaves the store.
  std::vector<t_configFabrikSheet> configArray;
  // The default 0 is no valid index while configArray is empty, so test the size before using it.
  // Inserting, removing or reordering elements calls for adjusting it.
  int32_t FabrikSheetConfigEnCours = 0;  // index of the current configuration, -1 none

  bool operator==(const t_configRecord_FabrikSheet&) const = default;
};

// Position matters: the saver numbers the entries from 0, so the first of RecentTrdFiles is stored
// as "TrdFile0".
struct t_configRecord_Recent {
  std::vector<std::string> RecentTrdFiles;
  std::vector<std::string> RecentDesFiles;
  std::vector<std::string> RecentProjectFolders;

  bool operator==(const t_configRecord_Recent&) const = default;
};

// Column widths of the material library window; -10: not set.
struct t_configRecord_FormMaterialLibrary {
  // A newly built record holds 0 here, not the -10 that marks a width as not set.
  int32_t ColSize_Fullname = 0;
  int32_t ColSize_Company = 0;
  int32_t ColSize_Material = 0;
  int32_t ColSize_Category = 0;
  int32_t ColSize_Width = 0;
  int32_t ColSize_Color = 0;
  int32_t ColSize_Desc = 0;
  int32_t ColSize_SurfaceWeight = 0;
  int32_t ColSize_Thickness = 0;
  int32_t ColSize_Stiffness = 0;
  int32_t ColSize_Archive = 0;

  bool operator==(const t_configRecord_FormMaterialLibrary&) const = default;
};
