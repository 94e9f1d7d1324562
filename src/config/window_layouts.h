#pragma once
// Window layouts: where each window of the suite stood, how large it was and whether it
// was open. The current layout and the named saved layouts live in the settings record;
// each is kept below a key of the settings store opened by the caller.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class t_KwoIniFile;

// One window's placement. A negative width means nothing is stored: the window then
// takes its own default placement.
struct t_configWindow {
  bool visible = false;
  int32_t width = 0;
  int32_t height = 0;
  int32_t top = 0;
  int32_t left = 0;
  int32_t screen = 0;  // monitor index

  bool operator==(const t_configWindow&) const = default;
};

// One window layout: a record per window, named after its key (four fields are named
// otherwise, see kConfWindowsKeys).
struct t_confWindows {
  std::string nom;             // the saved layout's name; empty for the current layout
  bool reset = false;          // put every window back to its default placement at the next start
  bool isreset = false;        // placements were reset in this run
  std::string saveConfigInto;  // save the current layout under this name at the next save
  std::string loadConfigFrom;  // make this saved layout current at the next load

  t_configWindow confFormMainTrimora2004;
  t_configWindow confFormCoupe;
  t_configWindow confFormActionsTrimora2004;
  t_configWindow confFormMouldEditor;
  t_configWindow confFormVisuSkeleton;
  t_configWindow confFormVisuSection;
  t_configWindow confFormOutlineEditor;
  t_configWindow confFormMouldProductor;
  t_configWindow confFormMouldNumbers;
  t_configWindow confFormVoileAPlat;
  t_configWindow confFormCoupeDialog;
  t_configWindow confFormFabricSheet;
  t_configWindow confFormMaterials;
  t_configWindow confFormBattensNumbers;
  t_configWindow confFormMainBateau;
  t_configWindow confFormMainTriangu;
  t_configWindow confFormTrianguCorrectionFromMRU;
  t_configWindow confFormAero;
  t_configWindow confFormShortcut;
  t_configWindow confFormRig;
  t_configWindow ConfFormTrmO;
  t_configWindow ConfFormSelectProject;
  t_configWindow confFormProducteurLoi;
  t_configWindow confFormStringSailScriptEditor;
  t_configWindow confFormTrmBatch;
  t_configWindow confFormTrmBatchOnlineDesign;
  t_configWindow confFormTrmWizard;
  t_configWindow confFormHullDesigner;
  t_configWindow confFormAnalyse;
  t_configWindow confFormSeamsTemplatesExport;
  t_configWindow confFormQzBOFFileEdition;
  t_configWindow confFormQzInterface;
  t_configWindow confFormQzSituationPublish;
  t_configWindow confFormStringSailInfo;
  t_configWindow confFormSlidersScriptEditor;
  t_configWindow confFormCutAwayProperties;
  t_configWindow confFormSailOutlineDrawingProperties;
  t_configWindow confFormPresentation;
  t_configWindow confFormTrmPicking;
  t_configWindow confFormMaterialLibrary;
  t_configWindow confFormEditOrnemoProperties;
  t_configWindow confFormCamFourreau;
  t_configWindow confFormPreExport;
  t_configWindow confFormBroadseamsCheck;
  t_configWindow confFormDrawingImport;
  t_configWindow confFormSQLFileDialogSave;
  t_configWindow confFormSQLFileDialogOpen;
  t_configWindow confFormFibreMix;
  t_configWindow confFormCSTFileExportOptions;
  t_configWindow confFormQelPEditor;
  t_configWindow confFormFabricSheetPreview;
  t_configWindow confFormDefineSimpleGeometry;
  t_configWindow confFormSailVariables;
  t_configWindow confFormStringSail2DExport;
  t_configWindow confFormDhowSailShaper;
  t_configWindow confFormSunPosParams;
  t_configWindow confFormWorldPosition;
  t_configWindow confFormVerticalCurves;
  t_configWindow confFormBeamStructureCalculation;
  t_configWindow confFormWebPresentation;
  t_configWindow confFormFSIExtractedData;
  t_configWindow confFormShowHideStringScripts;
  t_configWindow confForm3DPointsSelector;
  t_configWindow confFormProductionDetailsTemplateEditor;
  t_configWindow confFormFSIBatch;
  t_configWindow confFormVoileAPlatV2;
  t_configWindow confFormSailEdgeLines;
  t_configWindow confFormBrevixForm;
  t_configWindow confFormEditCurveParams;
  t_configWindow confFormNestingPreview;
  t_configWindow confFormWolfsonUnitCFDCommands;
  t_configWindow confFormOutlineNumbers;
  t_configWindow confFormSailChart;
  t_configWindow confFormSelectLayers;
  t_configWindow confFormCADToSail;
  t_configWindow confFormEditBattenInternalPoints;
  t_configWindow confFormUMWVS;
  t_configWindow confFormTrmViewerAssociatedInformationPanel;
  t_configWindow confFormImportPicture;
  t_configWindow confFormImportHTML;
  t_configWindow confFormAdditionalPanels;
  t_configWindow confFormSpreaderPatchesInfos;
  t_configWindow confFormFSIResultReportSettings;
  t_configWindow confFormEditReefEyelets;
  t_configWindow confFormEditColonnesFSISailData;
  t_configWindow confFormTextureCompo;
  t_configWindow confFormQuickFiberSwitch;
  t_configWindow confFormUnitConverter;
  t_configWindow confFormFSISailAeroParameters;
  t_configWindow confFormCheckRigNames;
  t_configWindow confFormAdditionalVariables;
  t_configWindow confFormConfigCFDExport;

  bool operator==(const t_confWindows&) const = default;
};

inline constexpr size_t kConfWindowsCount = 92;

// A window record's key name, which is what the store holds and SetConfigWindow matches.
struct t_confWindowKey {
  const char* key;
  t_configWindow t_confWindows::*field;
};
// The records in their stored order; the main window's record comes first.
extern const std::array<t_confWindowKey, kConfWindowsCount> kConfWindowsKeys;

// The record of a key name (letter case counts); nullptr for an unknown name.
t_configWindow* FindConfigWindow(t_confWindows& p_layout, const std::string& p_key);

// The store has the layout's key open.
void ReadConfigWindow(t_KwoIniFile& p_store, const std::string& p_key, bool p_reset, t_configWindow& p_window);
void ReadConfWindows(t_KwoIniFile& p_store, t_confWindows& p_layout);
void WriteConfigWindow(t_KwoIniFile& p_store, const std::string& p_key, const t_configWindow& p_window);
void WriteConfWindows(t_KwoIniFile& p_store, const t_confWindows& p_layout);

// Keeps a window's record on the monitor nearest to its top-left corner (moved, not
// resized). Without any known monitor the record is left as it is.
void FitWindowRecordToMonitor(t_configWindow& p_window);

// The placement a window reports when it closes; the screen always goes back to 0.
void FillWindowRecord(t_configWindow& p_window, int32_t p_width, int32_t p_height, int32_t p_top,
                      int32_t p_left, bool p_visible);
