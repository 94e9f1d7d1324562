/*
 * Holds its settings as plain values without pointers, so a copied record has its own texts and
 * lists and can be edited without touching the original. The two named element types come first
 * because t_configRecord_FormRig stores them by value. The comparisons cover every member,
 * including those noted as never stored, so a record read back from a file may differ from the one
 * that was saved. No range or cross-field rule is enforced here; that is left to the code that
 * fills and uses the records.
 */
#pragma once
// Sub-records of the settings record for the rig window, fluid-structure analysis, the
// sail-shape measurement files and the FSI result report.

#include <cstdint>
#include <string>
#include <vector>

// One named CFD export configuration.
struct t_configCFDExport {
  std::string nom;
  float defaultSailMeshThickness = 0;
  float defaultSailMeshLuffExt = 0;
  // The lists are single texts rather than vectors, so an added space or another separator already
  // makes two configurations unequal.
  std::string ListSailMeshThickness;
  std::string ListSailMeshLuffExt;
  std::string ListSailTypes;
  bool SinglePointForVizadLeadingAndTrailingEdge = false;
  int32_t VizadMeshNbSections = 0;
  int32_t VizadMeshNbPtsPerSection = 0;
  bool CloseMeshExtremities = false;
  bool RemoveHeel = false;
  bool ApplyLeewayToMesh = false;
  int32_t CFDSolutionIndex = 0;
  bool ZipExportedFiles = false;
  bool EmailExportedZipFile = false;
  std::string EmailRecipient;

  // The rig record compares its vector of these, so removing this operator would leave that record
  // without a usable comparison.
  bool operator==(const t_configCFDExport&) const = default;
};

// One set of FSI result columns.
struct t_configColonnesFSISailDataRecord {
  std::string nom;
  // Nothing here makes the three column lists hold the same number of items; code that walks them
  // side by side has to check.
  std::string listeColonnesId;
  std::string listeColonnesCouleur;
  std::string listeColonnes;
  // As a text, "10" sorts before "9", so an older-or-newer test needs the number and not a plain
  // text comparison.
  std::string versionColonnes;

  bool operator==(const t_configColonnesFSISailDataRecord&) const = default;
};

struct t_configRecord_FormRig {
  int32_t RightPanelWidth = 0;
  int32_t PanelBrevixmentsHeight = 0;
  // These geometry defaults are opaque texts at this level, so the compiler will not notice when
  // their writer and reader disagree about the format.
  std::string DefaultSettingsGeometryGenoa3;
  std::string DefaultSettingsGeometryGenoa4;
  std::string DefaultSettingsGeometryGenoa5;
  std::string DefaultSettingsGeometryGenoa6;
  std::string DefaultSettingsGeometryMain3;
  std::string DefaultSettingsGeometryMain4;
  std::string DefaultSettingsGeometryAncrage;
  std::string DefaultSettingsGeometryCorde;
  std::string DefaultSettingsGeometryCordeAsy;
  std::string DefaultSettingsGeometryAsy2;
  std::string DefaultSettingsGeometryWindsurf;
  bool ApplyModifToAllSinvelResults = false;
  bool ApplyModifToAllMeshTecplotResults = false;
  bool ApplyModifToAllQelResults = false;
  bool DisplayRawCurve = false;
  bool DisplaySmoothedCurve = false;
  bool GroupBoxGlobalForcesExpanded = false;
  bool GroupBoxAeroForcesExpanded = false;
  bool GroupBoxRigWindageForcesExpanded = false;
  bool GroupBoxAeroForcesAppPointExpanded = false;
  bool GroupBoxClCdHMExpanded = false;
  int32_t AdjustProfilesFromMeshNbPtsPerProfile = 0;
  int32_t CSVPressureExportNbSlices = 0;
  int32_t CSVPressureExportNbPtsPerSlice = 0;
  float CSVPressureExportDXFVectorsScale = 0;
  // Appending may move the entries in memory, so do not hold a reference or pointer to one across
  // a change of the list.
  std::vector<t_configCFDExport> CFDExportConfigArray;
  // Starts at 0 while the list above starts empty, so test it against the list's size as well as
  // for -1 before using it as an index.
  int32_t CFDExportConfigEnCours = 0;  // -1 none
  // The unstored nom still takes part in the comparison: two records that differ only there are
  // unequal.
  t_configColonnesFSISailDataRecord DefaultConfigColonnesFSISailData;  // its nom is never stored
  std::vector<t_configColonnesFSISailDataRecord> ListeConfigColonnesFSISailDataRecord;
  // Like the CFD index, this starts at 0 beside an empty list, so 0 alone does not prove that an
  // entry exists.
  int32_t ConfigColonnesFSISailDataId = 0;  // -1 none

  bool operator==(const t_configRecord_FormRig&) const = default;
};

struct t_configRecord_FSI {
  std::string Sail1LuffTrack;
  std::string Sail1ClewTrack;
  std::string Sail2LuffTrack;
  std::string Sail2ClewTrack;
  // Tracks of sails 3 to 7 are set by the FSI tools and never stored.
  std::string Sail3LuffTrack;
  // Two records alike in all stored fields still differ when one of these tracks does.
  std::string Sail3ClewTrack;
  std::string Sail4LuffTrack;
  std::string Sail4ClewTrack;
  std::string Sail5LuffTrack;
  std::string Sail5ClewTrack;
  std::string Sail6LuffTrack;
  std::string Sail6ClewTrack;
  std::string Sail7LuffTrack;
  std::string Sail7ClewTrack;
  // Signed because a desktop with several screens can have negative coordinates. Width and height
  // start at 0, which is no usable window size until they are filled.
  int32_t FSIWindowPosLeft = 0;
  int32_t FSIWindowPosTop = 0;
  int32_t FSIWindowPosWidth = 0;
  int32_t FSIWindowPosHeight = 0;
  int32_t BatchMaxCalculationTime = 0;
  bool SaveCalculationLogToClipboard = false;
  bool RequestRigTuningResultFilename = false;
  bool SaveOnlyVizadSkeletonWithResult = false;
  bool ProjectBattensOnPanelMeshForQel = false;
  bool AddNaturalLengthsForQel = false;
  bool IncludeLeechNodeForBattenBeamsForQel = false;
  bool DoubleSkinMainForQel = false;
  bool ExportFibersInsteadOfFiberPassesForQel = false;
  bool ProjectPanelsNodesOnMould = false;
  bool ConnectCloseLuffNodes = false;
  bool ConnectCloseLeechNodes = false;
  bool TakePanelsTakeupIntoAccount = false;
  bool RemoveBattenRotationConstraints = false;
  bool OptimizeBattensBeamDefinition = false;
  bool SlidesWithoutCompressionStiffness = false;
  bool AddFullBattensCarsTrimmingCables = false;
  bool UseAlternativeBattenModel = false;
  bool UseQuadElems = false;
  bool NonLinearFabric = false;
  bool SplitMeshOnPatchOutline = false;
  bool SameDensityForInternalNodesAndEdgeNodes = false;
  std::string ShapeStripesPos;
  // Solver versions of the FSI methods 0, 2 and 3.
  int32_t FSIVersionQFSI = 0;
  int32_t FSIVersionEF = 0;
  int32_t FSIVersionQel = 0;
  // Taking the versions above in their stated order, 0 goes with FSIVersionQFSI, 2 with
  // FSIVersionEF and 3 with FSIVersionQel. Method 1 has no version field, so the method number
  // cannot be used as a position among the three.
  int32_t FSIMethod = 0;
  std::string FSIRelease;
  bool SetFocusOnNewFSIResultReady = false;
  bool SaveAndRestoreFSIWindowPos = false;
  std::string QelModelFolder;
  std::string QelProjectFolder;
  std::string QelExeFolder;
  bool useSmallUnitForTrimmingLength = false;
  bool useSmallUnitForTrimmingDelta = false;
  int32_t QelWindowPosLeft = 0;
  int32_t QelWindowPosTop = 0;
  int32_t QelWindowPosWidth = 0;
  int32_t QelWindowPosHeight = 0;
  // Must be filled before a calculation: dynamic pressure is half the density times the speed
  // squared, so the initial 0 gives 0 at whatever speed.
  float AirDensity = 0;
  int32_t StringSondeTailleMax = 0;
  int32_t FSIResultsSaveDialogColumnToSort = 0;
  bool FSIResultsSaveDialogSortOrderAsc = false;
  bool FSIAllowMultiProcess = false;

  bool operator==(const t_configRecord_FSI&) const = default;
};

struct t_configRecord_ZFSI {
  std::string DBODBC;
  std::string DBUserID;
  std::string DBCatalog;
  std::string TCPHost;
  // Kept as text, so it has to be converted and range-checked where a number is needed; "80" and
  // "080" compare as different settings.
  std::string TCPPort;

  bool operator==(const t_configRecord_ZFSI&) const = default;
};

struct t_configRecord_UMWVS {
  // The members ending in 1, 2 and 3 form parallel sets written out one by one, so a fourth set
  // would need a new member in each group, from File to FootDr. FileJSON stands outside the
  // numbering.
  std::string File1;
  std::string File2;
  std::string File3;
  std::string FileJSON;
  int32_t Sail1 = 0;
  int32_t Sail2 = 0;
  int32_t Sail3 = 0;
  std::string HeadT1;
  std::string HeadT2;
  std::string HeadT3;
  std::string HeadCb1;
  std::string HeadCb2;
  std::string HeadCb3;
  std::string HeadDr1;
  std::string HeadDr2;
  std::string HeadDr3;
  std::string FootT1;
  std::string FootT2;
  std::string FootT3;
  std::string FootCb1;
  std::string FootCb2;
  std::string FootCb3;
  std::string FootDr1;
  std::string FootDr2;
  std::string FootDr3;
  int32_t Tack = 0;
  std::string BoatRefElem;
  std::string JibTrackElem;
  std::string JibTrackTravelerPos;
  std::string MainTrackElem;
  std::string MainTrackTravelerPos;
  std::string BoomElem;
  // The angles of this record are texts, unlike the float angles elsewhere in the settings, so "5"
  // and "5.0" are unequal although they mean the same number.
  std::string BoomLateralAngle;
  std::string BoomVerticalAngle;
  std::string MastElem;
  std::string TopControlArmElem;
  std::string MastBallElem;
  std::string MastRotationAngle;
  std::string TopControlArmRotationAngle;
  std::string MastTipFallOffElem;
  std::string MastTipFallOffAngle;
  std::string MastRakeElem;
  std::string MastRakeAngle;

  bool operator==(const t_configRecord_UMWVS&) const = default;
};

struct t_configRecord_FSIResultReportSettings {
  int32_t Col0width = 0;
  int32_t CoordinateSystem = 0;
  std::string BeamIDs;
  // Held apart from BeamIDs as a second text, with nothing here to ensure that both name the same
  // number of beams.
  std::string BeamEstimatedYoungModulus;
  bool OpenFileAfterCreation = false;

  bool operator==(const t_configRecord_FSIResultReportSettings&) const = default;
};
