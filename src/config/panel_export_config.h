#pragma once
// One panel-export configuration: file format, file naming, what is drawn and marked,
// numbering, fibre output and the tool or layer number of each kind of line. The
// settings keep the working one and named presets; preset list files hold more.

#include <cstdint>
#include <string>

#include "config/placeholder_addresses.h"

class t_KwoIniFile;

struct t_configPanelExport {
  std::string nom;
  int32_t FileFormat = 0;
  int32_t NTVMode = 0;
  int32_t UCorGCodeMode = 0;
  bool OneGroupForOneMaterial = false;
  bool OneFolderForOneMaterial = false;
  bool LaunchPanelEditor = false;
  bool FilenameRequest = false;
  std::string DefaultExportFolder;
  bool FilenameIncludeRoot = false;
  bool FilenameIncludeZoneId = false;
  bool FilenameIncludeGeneralId = false;
  bool FilenameIncludeSeparator = false;
  bool IntegrateOverlapTracing = false;
  bool IntegrateOverlapTracingZone = false;
  int32_t SeamAssemblingMarks = 0;
  bool IntegrateTracingOnPatches = false;
  bool OptimizeCurves = false;
  bool QuarnelExport = false;
  bool MarquageFlatLuffMarks = false;
  bool ExportMaterialRefInsteadOfMaterialID = false;
  bool IntegrateBattenStripe = false;
  bool IntegrateReefStripe = false;
  bool IntegrateReefPatchesAlignmentMarks = false;
  int32_t ReefStripePosition = 0;
  bool DoubleMarksForReefEyelets = false;
  bool PlotOnlyExtremitiesOfShapeStripes = false;
  bool PlotOnlyExtremitiesOfBattens = false;
  bool PlotBattenPocketMarks = false;
  bool PlotWindows = false;
  bool PlotOnlyCornersOfWindows = false;
  uint8_t IncludeDetailMark = 0;
  bool ConvertMarkToCross = false;
  bool UseDifferentMarks = false;
  int32_t CoteBattenStripe = 0;
  float CrossSize = 0;
  float CornersOfWindowsMaxSize = 0;
  float AngleDegThresholdASCIIExport = 0;
  float InternalElementsTrimmingDist = 0;
  bool AddPanelsNumbers = false;
  float NumberHeight = 0;
  float NumberDensity = 0;
  float NumberOffset = 0;
  bool NumberTrace = false;
  bool NumberOnlyOnePanels = false;
  bool NumbersOnOneSeamPanels = false;
  bool NumberOnlyOnePatches = false;
  bool NumbersOnOneSeamPatches = false;
  bool NumberRootPanels = false;
  bool NumberAliasPanels = false;
  bool NumberGlobalIDPanels = false;
  bool NumberZoneIDPanels = false;
  bool NumberZoneIDZPanels = false;
  bool NumberZoneIDidZPanels = false;
  bool NumberSeparatorPanels = false;
  bool NumberRootPatches = false;
  bool NumberAliasPatches = false;
  bool NumberGlobalIDPatches = false;
  bool NumberZoneIDPatches = false;
  bool NumberZoneIDZPatches = false;
  bool NumberZoneIDidZPatches = false;
  bool NumberSeparatorPatches = false;
  float ScaleFactX = 0;
  float ScaleFactY = 0;
  float YarnDensityMin = 0;
  float YarnDensityMax = 0;
  bool LissageYarns = false;
  bool LissageYarnsHautePrecision = false;
  float CoeffLissageYarns1 = 0;
  float CoeffLissageYarns2 = 0;
  float MinimumYarnLength = 0;
  float MaxNodeSpacingOnPasses = 0;
  bool CompressExportedFiles = false;
  bool IncludePDFFabrikSheet = false;
  bool IncludeDATFIBFiles = false;
  bool SendZipFileByEmail = false;
  std::string DefaultEmail;
  bool GroupExportedFilesInNewFolder = false;
  bool YarnsLayout2D = false;
  bool YarnsLayout2D3DMix = false;
  bool YarnsLayout2DUseBattenLayout = false;
  bool UnderlineChars = false;
  bool VectoriseNumbers = false;
  bool SimplifiedNumbers = false;
  bool AllowFiberPathToStopInTheMiddleOfAPanel = false;
  bool MarquerContourPatchs = false;
  bool MarquerContourPatchsExtremites = false;
  bool MarquerContourAdditionalPanels = false;
  bool SplitPanelsIfInternalCuttings = false;
  bool noThreadAlignment = false;
  bool PanelInBlock = false;
  bool NoRotationInSailView = false;
  bool StackedPanelsInSailView = false;
  bool PreNestedViewInsteadOfSailView = false;
  bool IncludePreNestingInMi2 = false;
  int32_t FlipPanels = 0;
  int32_t FlipPatches = 0;
  int32_t Rotate180Panels = 0;
  int32_t Rotate180Patches = 0;
  float YarnsExtFoot = 0;
  float YarnsExtLeech = 0;
  float YarnsExtHead = 0;
  float YarnsExtLuff = 0;
  float YarnsExtSeams = 0;
  bool BreakPolylinesAtCorner = false;
  bool PlotOnlyFiberPassesStartAndEnd = false;
  bool UseScriptColorForFibrePasses = false;
  bool StraightFiberPasses = false;
  bool ExportOnlyBoundaryPasses = false;
  bool ExportTapeOutlineInsteadOfTapeCenterLine = false;
  bool ExportTapeLimitsInsteadOfTapeCenterline = false;
  bool DoNotStartTapesAtSailCorners = false;
  bool TapeForce3DExport = false;
  bool IncludeDataInZCoord = false;
  float TapePenOffsetX = 0;
  float TapePenOffsetY = 0;
  bool UseCustomTapePenOffset = false;
  int32_t LayerOutilContourPanneau = 0;
  int32_t LayerOutilContourPatch = 0;
  int32_t LayerOutilDecoupe = 0;
  int32_t LayerOutilTrace = 0;
  int32_t LayerOutilFibre1 = 0;
  int32_t LayerOutilNumerotation = 0;
  int32_t LayerOutilMarker = 0;
  int32_t LayerOutilTrace_Window = 0;
  int32_t LayerOutilTrace_Batten = 0;
  int32_t LayerOutilTrace_Stripe = 0;
  int32_t LayerOutilTrace_Reef = 0;
  int32_t LayerOutilTrace_Telltale = 0;
  int32_t LayerOutilTrace_ReefEyelet = 0;
  bool SameToolOrLayerForAllFibreGroups = false;
  bool OLD_UseSpecificToolForInternalDrawings = false;
  bool OLD_FiberPathInTracingLayer = false;
  bool IsConfigFromExternalFile = false;

  bool operator==(const t_configPanelExport&) const = default;
};

// The smoothing coefficient every read preset gets: the stored value is not read back.
inline constexpr float kCoeffLissageYarns1OnReading = 0.005f;

// Reads the preset from the section p_section of the open key; nom := p_section and
// IsConfigFromExternalFile := false. p_includeDatFibDefault is the default of
// IncludeDATFIBFiles.
void ReadPanelExportConfig(t_KwoIniFile& p_store, const std::string& p_section, t_configPanelExport& p_config,
                           bool p_includeDatFibDefault);
// Writes the preset into the section named by its nom.
void WritePanelExportConfig(t_KwoIniFile& p_store, const t_configPanelExport& p_config);

// Fills the first seven tool or layer numbers that are still negative with the defaults
// of the record's file format; numbers of 0 or more are kept.
void ApplyPanelExportToolDefaults(t_configPanelExport& p_config);
