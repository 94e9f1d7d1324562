/*
 * Declares a plain holder of project settings: public fields with starting values and lists owned
 * through unique_ptr, with no logic beyond creating and freeing them. Several lists are parallel
 * tables joined by index, and keeping them the same length and in the same order is left to the
 * code that fills them. Scalar fields start at zero or false and texts start empty, so an unset
 * value looks the same as one set to that on purpose.
 */
#pragma once
// The settings of an FSI project: per-sail and per-wing tables, wind and boat conditions,
// solver and meshing options. This program never creates one; its fields start at zero,
// false or empty.

#include <cstdint>
#include <memory>
#include <string>

// Forward declarations are enough for unique_ptr members here; code that uses the content of a
// list must include that list's header.
class TStringList;
class t_liste_indice;
class t_liste_reels;
class t_liste_vect2;
class t_liste_vect8;

class t_FSIProjectSettings {
public:
  // Creates the lists, so their pointers can be dereferenced from then on, unless a caller resets
  // one.
  t_FSIProjectSettings();
  // Frees the 18 owned lists and nothing else.
  ~t_FSIProjectSettings();
  // The object owns its lists alone. Declaring the copy operations deleted also means that no move
  // is generated, so settings are handed around by reference or pointer.
  t_FSIProjectSettings(const t_FSIProjectSettings&) = delete;
  t_FSIProjectSettings& operator=(const t_FSIProjectSettings&) = delete;

  // Per sail: entry i belongs to the sail whose identifier is entry i of f_SailID.
  std::unique_ptr<TStringList> f_SailLuffTrack;
  std::unique_ptr<TStringList> f_SailClewTrack;
  std::unique_ptr<TStringList> f_SailLeechTrack;
  std::unique_ptr<TStringList> f_SailHeadTrack;
  std::unique_ptr<TStringList> f_SailFootTrack;
  // The key of the sail tables, so an entry must be inserted or removed at the same index in all
  // of them. With three sails, removing entry 1 here alone would move the third sail to index 1,
  // where it would pick up the removed sail's settings.
  std::unique_ptr<TStringList> f_SailID;
  std::unique_ptr<t_liste_indice> f_SailMode;
  std::unique_ptr<t_liste_reels> f_SailMeshSizeCoef;
  std::unique_ptr<t_liste_reels> f_SailEdgeCnxStiffness;
  std::unique_ptr<t_liste_reels> f_SailEdgeLimitsCnxStiffness;
  std::unique_ptr<t_liste_vect8> f_SailEdgeCnxMargins;
  // Per wing.
  std::unique_ptr<TStringList> f_WingID;
  std::unique_ptr<t_liste_indice> f_WingMode;

  bool f_AeroUseMirrorEffect = false;
  bool f_AeroSwapLuffLeechWakeCond = false;
  bool f_QFSI_highESIL = false;

  // Conditions held as texts.
  std::string f_windDir;
  // Unset conditions are empty texts, not "0", so code that converts them to numbers has to deal
  // with the empty case first.
  std::string f_windSpeed;
  std::string f_windAnemometerHeight;
  std::string f_windRefHeight;
  std::string f_windGradientPowerCoeff;
  std::string f_windGradientLogRugosity;
  std::string f_AirDensity;
  std::string f_windGradientLaw;
  std::string f_boatSpeed;
  std::string f_leeway;
  std::string f_CrCapCg1;
  std::string f_CrCapCg2;
  std::string f_CrCapCg3;
  // Held as text, whereas the EF and Sinvel result blocks store f_targetHM and f_targetFx as
  // floats.
  std::string f_TargetHM;
  std::string f_TargetFx;

  // The modes are plain integers, so the type does not limit them to known values.
  int32_t f_FlowCalculationAccuracyMode = 0;
  int32_t f_FLowModelAccuracyMode = 0;
  bool f_rigTuningCalculation = false;
  bool f_StepByStepCalculation = false;
  std::string f_RigTuningTrimmings;
  int32_t f_calculationMode = 0;
  float f_boatLengthFeet = 0;

  bool f_UseMouldForFSI = false;
  bool f_ConnectSeamsHD = false;
  bool f_SetAllSeamPosToProportionnalBeforeRemovingSeamAllowance = false;
  bool f_SetAllPatchPosToProportionnalBeforeRemovingSeamAllowance = false;
  bool f_SetAllBattenPosToProportionnalBeforeRemovingSeamAllowance = false;
  // Starts at 0, not at a neutral 1, so a product taken before it is set would be 0;
  // f_meshSizeCoef starts the same way.
  float f_ModelSimplificationFactor = 0;
  bool f_UseRMDataFile = false;
  float f_CLRHeight = 0;
  float f_BoatHeelRotationCenterHeight = 0;
  float f_BoatHeelRotationCenterLateralPos = 0;

  // EF solver options.
  bool f_UseGravity = false;
  bool f_EFAutoWake = false;
  bool f_EFRobustWake = false;
  bool f_EFLEAnalysis = false;
  bool f_EFStallSimulation = false;
  bool f_EFWindage = false;
  float f_EFFlowMirrorSymPlanAltitude = 0;
  float f_EFWakeDistFactor = 0;
  int32_t f_EFNThreadsFSI = 0;
  int32_t f_EFNThreadsDT = 0;
  // Three solver names go with two iteration limits, one for FSI and one for DT, so the struct and
  // flow solvers have no separate limits here.
  std::string f_EFLinearSolverFSIStruct;
  std::string f_EFLinearSolverFSIFlow;
  std::string f_EFLinearSolverDT;
  int32_t f_EFLinearSolverIterMaxFSI = 0;
  int32_t f_EFLinearSolverIterMaxDT = 0;
  int32_t f_flowCalculationType = 0;
  float f_meshSizeCoef = 0;
  int32_t f_windMode = 0;

  // Forced structural convergence thresholds.
  float f_ForcedSeuilCritereConvergenceStructurePourPreCalcul = 0;
  // No flag beside these thresholds tells whether one has been forced, so a 0 cannot be told from
  // an unset value.
  float f_ForcedSeuilCritereConvergenceStructurePourCalculFinal = 0;
  float f_ForcedSeuilCritereConvergenceStructurePourDockTune = 0;

  // Per wing and sail: pressure fields; per sail: fluid mesh density.
  std::unique_ptr<t_liste_indice> f_listeWingAndVizad_PressureFieldModes;
  // These tables cover wings and sails together, so an index into f_SailID or f_WingID is not by
  // itself an index here.
  std::unique_ptr<TStringList> f_listeWingAndVizad_PressureFieldFiles;
  std::unique_ptr<t_liste_reels> f_listeWingAndVizad_dPCoeffs;
  std::unique_ptr<t_liste_vect2> f_listeWingAndVizad_CpMinMax;
  std::unique_ptr<t_liste_indice> f_listeVizad_FluidMeshDensityModes;

  // The one double among the settings; storing it in a float on the way would lose digits after
  // about the seventh.
  double f_MaxLSNStiffness = 0;
  bool f_exportTFLWithRealRadiusForQFSI = false;
  bool f_ConnectLeechNodesToBattenTracksForQel = false;
  bool f_SimulateSeamWidthWithCablesForQel = false;
  bool f_DesignOnStarboardTack = false;
  float f_ForcedUniformPressure = 0;
  // Independent of f_ForcedUniformPressure: setting either field does not change the other.
  bool f_Phase2WithUniformPressure = false;

  // Solver coefficients by phase.
  float f_RigiditeStabilisationPNT_DT = 0;
  // DT has a PNT coefficient only, while phases 1 and 2 each have a PNT and a QTR one.
  float f_RigiditeStabilisationPNT_Phase1 = 0;
  float f_RigiditeStabilisationQTR_Phase1 = 0;
  float f_RigiditeStabilisationPNT_Phase2 = 0;
  float f_RigiditeStabilisationQTR_Phase2 = 0;
  float f_Relaxation_Phase1a = 0;
  float f_Relaxation_Phase1b = 0;
  float f_Relaxation_Phase2a = 0;
  float f_Relaxation_Phase2b = 0;
  float f_AlfaWrinkles_Phase1a = 0;
  float f_AlfaWrinkles_Phase1b = 0;
  float f_AlfaWrinkles_Phase2a = 0;
  float f_AlfaWrinkles_Phase2b = 0;

  // Sail meshing.
  int32_t f_SailMeshMethod = 0;
  // These switches are separate flags that can be set in any combination; nothing here makes one
  // exclude another.
  bool f_SailMeshAdjustDensity = false;
  bool f_SailMeshSmoothing = false;
  bool f_SailMeshIncreasedDensityNearSailCorners = false;
  bool f_SailMeshIncreasedDensityNearLuffEdge = false;
  bool f_SailMeshIncreasedDensityNearBattensExt = false;
  bool f_SailMeshIncreasedDensityNearTelltales = false;
  bool f_SailMeshIncreasedDensityMiddlePanel = false;

  std::string f_WorkingFolder;
  bool f_simplifyFiberPasses = false;
  bool f_AutoCreateSailCornerCablesIfNotPresent = false;
  int32_t f_MinNbPtPerBatten = 0;

  // Model export options.
  bool f_ProjectBattensOnPanelMeshForQel = false;
  bool f_AddNaturalLengthsForQel = false;
  bool f_IncludeLeechNodeForBattenBeamsForQel = false;
  bool f_DoubleSkinMainForQel = false;
  bool f_ExportFibersInsteadOfFiberPassesForQel = false;
  bool f_ProjectPanelsNodesOnMould = false;
  bool f_ConnectCloseLuffNodes = false;
  bool f_ConnectCloseLeechNodes = false;
  bool f_UseAlternativeBattenModel = false;
  bool f_UseQuadElems = false;
  bool f_NonLinearFabric = false;
  bool f_TakePanelsTakeupIntoAccount = false;
  bool f_RemoveBattenRotationConstraints = false;
  bool f_OptimizeBattensBeamDefinition = false;
  bool f_SlidesWithoutCompressionStiffness = false;
  bool f_AddFullBattensCarsTrimmingCables = false;
  bool f_SplitMeshOnPatchOutline = false;
  bool f_SameDensityForInternalNodesAndEdgeNodes = false;
};
