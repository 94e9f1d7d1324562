/*
 * Declares plain data records, one per settings group, with no behaviour beyond comparison. Each
 * record has a defaulted operator==, which goes through the fields in declaration order and stops
 * at the first difference, so a field added to a record joins the comparison without further code.
 * Fields that are not stored count in it just as the stored ones do. Texts compare byte for byte,
 * letter case included, and floats compare exactly, with no tolerance. No field checks its own
 * range or format, so a record holds whatever its writer put there.
 */
#pragma once
// Sub-records of the settings record for the general groups: options, display units,
// meshing, administration, mail, batch wizard, GPS scene, sun position, personal and
// online-service information, action steps, order-system choices and outside modules.
// Every field starts zero, false or empty: the settings object is built zero-filled.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

// The display units, kept as their ordinals (foundation/UnitConversionUnite.h defines them).
enum t_Unite : uint8_t;

// A unit and a digit count belong together by name: Small with DigitsSmall, MassLarge with
// DigitsMassLarge. Setting one neither converts nor adjusts the other.
struct t_configRecord_Units {
  // The enum is declared above with a fixed uint8_t base, which makes it a complete type: it can
  // be held and compared here without its enumerators, and {} gives ordinal 0.
  t_Unite Small{};
  t_Unite Large{};
  t_Unite Angle{};
  t_Unite MassSmall{};
  t_Unite MassLarge{};
  int32_t DigitsSmall = 0;
  int32_t DigitsLarge = 0;
  int32_t DigitsAngle = 0;
  int32_t DigitsMassSmall = 0;
  int32_t DigitsMassLarge = 0;

  bool operator==(const t_configRecord_Units&) const = default;
};

// The options are separate bools and not a bit mask, so the generic accessors (CHAMP_CLE) can
// convert each one by itself: 0 gives false and any other number true.
struct t_configRecord_Misc {
  bool IsMultiTouchTablet = false;
  bool IsMultiTouchTabletDefined = false;
  bool AutoSaveVizad = false;
  bool AutoSaveRig = false;
  bool AutoSaveRigIncludeMeshes = false;
  int32_t AutoSaveTimeInterval = 0;
  int32_t RecentFilesNumber = 0;
  bool ShowTrmO = false;
  bool ShowFontSizeWarning = false;
  bool UseOldStyleDialogs = false;
  bool AddProjectFolderToQuickAccess = false;
  bool BackUpSettingsInRegistry = false;
  bool Undo = false;
  int32_t UndoLevel = 0;
  // Also the default of the panel-export keys whose rule is Default::Caller, so this record has to
  // be loaded before the panel-export group.
  bool ExportDatFibDescriptionFile = false;
  bool CheckVariablesBeforePanelExport = false;
  bool CheckBroadseamsBeforePanelExport = false;
  bool CheckSlidesPosBeforePanelExport = false;
  bool CheckSeamsOrientationBeforePanelExport = false;
  bool CheckFullBattensLeechExtDistanceToLuffAttachmentsBeforePanelExport = false;
  bool CheckSymmetryBeforePanelExport = false;
  bool VPNFileSaving = false;
  bool FileSavingCompatibilityMode = false;
  bool ProposeSavePrintoutWhenSaveSail = false;
  bool LockFilesWhenOpened = false;
  bool AutoLoadVizadIfTwzFileFound = false;
  bool AlwaysSaveRelativeFilePathsInTwzFiles = false;
  bool AutoSaveTwzFile = false;
  int32_t TrdOrDesPublicFilesSavingMode = 0;
  int32_t CSVFileExportSeparator = 0;
  // Reordering the enumeration would change what existing settings mean, since they hold the
  // number and not the name.
  t_ReelTypeEnum ReelTypeFile = rtSingle;  // kept as its ordinal
  bool PrintoutDateIsPresentDay = false;
  bool PrintoutUseDefaultPrinterDefinition = false;
  float PrintoutDrawingScale = 0;
  float PrintoutFontScale = 0;
  bool PrintOutAskCleanIfNewFilename = false;
  bool ActivateExceptions = false;
  bool ShowMemoryUsageInformation = false;
  bool DisableLightOnDestroy = false;
  bool DefaultAutoApplyMouldEditor = false;
  bool DefaultAutoApplyOutlineEditor = false;
  float DXFExportScaleFactor = 0;
  int32_t DefaultExportParamNbSlices = 0;
  int32_t DefaultExportParamNbPoints = 0;
  bool InvertMouseWheelZoom = false;
  bool SaveErrorLog = false;
  bool RigTreeViewExpandNodesThatContainVizad = false;
  bool ShowLoadAndSaveToolbar = false;
  bool ShowLabelsForNewOpenSaveButtons = false;
  bool ShowPanelLayoutButton = false;
  bool ShowExportPanelsButton = false;
  int32_t MainWindowBottomMargin = 0;
  bool OpenedActionToolbar = false;
  bool ActionToolbarAlwaysOnTop = false;
  bool FibreScriptsToolbarAlwaysOnTop = false;
  bool ShortcutsToolbarAlwaysOnTop = false;
  bool GroupOutlineProfilesBroadseamsWindows = false;
  bool OutlineEditorUnitAngleIsPercentage = false;
  bool OutlineEditorUnitCamberIsMeter = false;
  bool OutlineEditorUnitMaxBendIsMeter = false;
  bool OutlineEditorUnitFrontBackIsMeter = false;
  bool OutlineEditorUnitCurveOffsetPointOffsetIsMeter = false;
  bool OutlineEditorDisplayAllVizad = false;
  bool OutlineEditorDisplayCurveOffsetTools = false;
  bool OutlineEditorDisplayControlsForBezierCurvatureContinuity = false;
  bool OutlineEditorUseSkeletonColor = false;
  int32_t MouldEditorUnitAngle = 0;
  bool MouldEditorUnitCamberIsMeter = false;
  bool MouldEditorDisplayAllVizad = false;
  bool MouldEditorAlwaysUseLuffPosAsAbscissa = false;
  bool MouldEditorDisplayCurvature = false;
  bool MouldEditorVert = false;
  bool MouldEditorModeStackedProfiles = false;
  bool MouldEditorDisplayControlsForBezierCurvatureContinuity = false;
  bool MouldEditorUseSkeletonColor = false;
  int32_t ImportCloudOfPointsNbPtsHoriz = 0;
  int32_t ImportCloudOfPointsNbPtsVert = 0;
  // A value of 255 is therefore full red with nothing in the other bytes.
  int32_t Pt3DSelectorColor = 0;  // low byte red
  int32_t Pt3DSelectorPtSize = 0;
  int32_t DefaultSailGeometryAssociationMode = 0;
  bool DisplayWarningIfSailGeoHeadParamsDiffer = false;
  bool ShowSailMeasurementsChangedWarningIn3DView = false;
  std::string SailIdentSeparator;
  int32_t PrivacyMode = 0;
  std::string LatestIP;
  // Whether the viewer may ask the version server for a newer version at start.
  bool CheckNewVersionAtStart = false;
  // Takes part in operator== all the same, so two records with the same stored content can still
  // differ here.
  bool QLMFileLoadingAllowed = false;       // never stored
  // A new record holds 0, which is neither a factor nor the -1 marker; test for a value above 0
  // before scaling or dividing by it.
  float PrimaryMonitorScaleFactor = 0;      // never stored; -1 while unknown

  bool operator==(const t_configRecord_Misc&) const = default;
};

struct t_configRecord_Admin {
  int32_t MouldSurfaceMode = 0;
  bool ReportMemoryLeaks = false;

  bool operator==(const t_configRecord_Admin&) const = default;
};

// Seam layout and patch layout each have a default method of their own, so a change meant for both
// has to set both fields.
struct t_configRecord_PanelLayout {
  int32_t DefaultMeshingMethodSeamLayout = 0;
  int32_t DefaultMeshingMethodPatchLayout = 0;
  float MinimumMeshDensity = 0;
  float MaximumMeshDensity = 0;
  bool DisplayBroadseamsOnZoneSeams = false;
  float StraightEdgeAccuracy = 0;

  bool operator==(const t_configRecord_PanelLayout&) const = default;
};

struct t_configRecord_TrimoraRemoteDataBase {
  std::string DefaultAlias;
  std::string Driver;
  // A load leaves this as it was, so a fresh record shows false even when true was saved. A record
  // in use and one just loaded can thus differ by this field alone.
  bool Active = false;  // saved, never loaded

  bool operator==(const t_configRecord_TrimoraRemoteDataBase&) const = default;
};

struct t_configRecord_EmailSettings {
  int32_t EmailSendingMode = 0;
  std::string SMTPHost;
  // Text and not a number: an unset port is an empty string, not 0, and a reader has to convert
  // it.
  std::string SMTPPort;
  std::string SMTPUsername;
  // Held here as plain text and compared like the other fields, so a changed password alone makes
  // two records unequal.
  std::string SMTPPassword;  // kept in the secret store
  std::string SenderName;
  std::string SenderEmail;

  bool operator==(const t_configRecord_EmailSettings&) const = default;
};

struct t_configRecord_TrmWizard {
  int32_t ViewStyle = 0;
  bool ShowIntro = false;

  bool operator==(const t_configRecord_TrmWizard&) const = default;
};

// Boat and camera carry the same four fields: file, referential, day offset and time offset. The
// offsets are text, so a reader has to parse them and handle an empty string.
struct t_configRecord_GPSScene {
  std::string BoatFile;
  std::string BoatReferential;
  std::string BoatDayOffset;
  std::string BoatTimeOffset;
  std::string CameraFile;
  std::string CameraReferential;
  std::string CameraDayOffset;
  std::string CameraTimeOffset;
  std::string PicturesFolder;
  bool RecomputeBoatHeading = false;

  bool operator==(const t_configRecord_GPSScene&) const = default;
};

struct t_configRecord_SunPosParams {
  // Position and date stay text as well; their initial value is an empty string, not zero degrees.
  std::string ObsLatitude;
  std::string ObsLongitude;
  std::string ObsDateTime;
  int32_t ObsUTCOffsetIndex = 0;
  // The time-zone web service: its address ("https://" when none is given) and account name.
  std::string TimeZoneServiceHost;
  std::string TimeZoneServiceUsername;

  bool operator==(const t_configRecord_SunPosParams&) const = default;
};

struct t_configRecord_PersonalInformation {
  std::string AgentName;
  std::string AgentEmail;
  std::string Company;
  std::string SailLoftEmail;

  bool operator==(const t_configRecord_PersonalInformation&) const = default;
};

struct t_configRecord_BrevixConnection {
  std::string ServerURL;
  bool DefaultModeIsOnline = false;

  bool operator==(const t_configRecord_BrevixConnection&) const = default;
};

struct t_configRecord_BrevixDefaultValues {
  int32_t GenoaTackRef = 0;

  bool operator==(const t_configRecord_BrevixDefaultValues&) const = default;
};

struct t_configRecord_BrevixMobile {
  std::string LastLoginUsed;

  bool operator==(const t_configRecord_BrevixMobile&) const = default;
};

struct t_configRecord_TrmActions {
  // Independent of the text below: ActiveSteps can be filled while this is false, so test the flag
  // before using the text.
  bool RestoreActiveSteps = false;
  std::string ActiveSteps;

  bool operator==(const t_configRecord_TrmActions&) const = default;
};

struct t_configRecord_DQ {
  bool useStage = false;
  bool cypData = false;
  std::string uns;
  // When its key carries cleSecret, saving an empty text erases the entry in the secret store
  // instead of keeping an empty password.
  std::string pss;  // kept in the secret store

  bool operator==(const t_configRecord_DQ&) const = default;
};

// Each file kind has its own switch. They are independent of ZeltActive in
// t_configRecord_ThirdPartiesModules: clearing that flag leaves these as they are.
struct t_configRecord_Zelt {
  bool SaveTrdFile = false;
  bool SaveDesFile = false;
  bool SaveTwzFile = false;
  bool SavePdfFile = false;

  bool operator==(const t_configRecord_Zelt&) const = default;
};

struct t_configRecord_ThirdPartiesModules {
  bool FanlowActive = false;
  bool ZeltActive = false;

  bool operator==(const t_configRecord_ThirdPartiesModules&) const = default;
};

struct t_configRecord_KwoOnlineServices {
  std::string Host;
  std::string Username;
  int32_t ConnectionTimeout = 0;
  int32_t ResponseTimeout = 0;
  std::string Password;  // kept in the secret store

  bool operator==(const t_configRecord_KwoOnlineServices&) const = default;
};
