/*
 * Binds the general settings groups to the fields of t_configRecord. Each Table function describes
 * one group as rows that pair a stored key with a field, a kind and a fallback value, and the
 * ROUTINES_CLES lines at the end give each table its Load and Save routine under a group name.
 * Because both directions share one table, a row added there serves loading and saving alike. Most
 * rows only move a value, but the real-width row in "Misc" also changes a program-wide default, so
 * "Misc" has to be loaded before code that relies on that width.
 */
#include "config/settings_keys_general.h"

#include <algorithm>

#include "config/UnitTypeTrimora2004.h"
#include "config/default_reel_type.h"
#include "config/placeholder_addresses.h"
#include "foundation/UnitConversionUnite.h"

namespace {

using R = t_configRecord;

// The stored real width becomes the program's default. A width the program does not know
// would make every stream drop its reals, so it keeps the default it had.
void AppliquerReelTypeFile(R& r) {
  // Copied to a plain integer so that the range test works on the raw stored number, including one
  // that matches no enumerator.
  int32_t ordinal = r.Misc.ReelTypeFile;
  // Both ends of the range are accepted. A number below rtSingle or above rtExtended is replaced
  // in the record itself, so a later save of this record writes a known width instead of the bad
  // one. The test assumes that the widths from rtSingle to rtExtended are contiguous: a width
  // declared outside that span would be refused here.
  if (ordinal < rtSingle || ordinal > rtExtended) r.Misc.ReelTypeFile = DefaultReelType();
  // Runs in both cases. After a refused value it hands the program the default it already had,
  // which changes nothing. After an accepted one it changes the width for the whole program and
  // not just for this record, so loading a second record replaces the width set by the first.
  SetDefaultReelType(r.Misc.ReelTypeFile);
}

}  // namespace

// A row gives two key strings, the kind, the bound field and the fallback, then optionally a
// function that computes the fallback, flags, and a function applied to the record. The CLE_
// macros cover rows that need none of the last three. A key is identified by both strings
// together: "Autosave" has four rows, and "Active" recurs under many names. Several strings differ
// from their field, such as "TrimoraOnline" for ShowTrmO or "LIP" for LatestIP, so renaming a
// field must leave the string alone or settings already stored under it are no longer found.
const t_tableCles& TableMisc() {
  // Three rows are written out in full. "TimeInterval" raises anything below
  // kMinAutoSaveTimeInterval to that minimum and sets no upper limit; std::max also needs the
  // field and the constant to have the same type. "ReelType" falls back on the width currently in
  // force instead of rtSingle, so a missing key leaves the program's width as it was.
  // "MouldEditorModeStackedProfiles" falls back on MouldEditorVert: with no key of its own and
  // MouldEditorVert true, it becomes true. It reads that field from the record, so the
  // "MouldEditorVert" row must stay above it.
  static const t_tableCles t = {
      CLE_BOOLEEN("MultiTouchTablet", "Active", Misc.IsMultiTouchTablet, false),
      CLE_BOOLEEN("MultiTouchTablet", "Defined", Misc.IsMultiTouchTabletDefined, false),
      CLE_BOOLEEN("Autosave", "Active", Misc.AutoSaveVizad, true),
      CLE_BOOLEEN("Autosave", "ActiveRig", Misc.AutoSaveRig, false),
      CLE_BOOLEEN("Autosave", "AutoSaveRigIncludeMeshes", Misc.AutoSaveRigIncludeMeshes, false),
      {"Autosave", "TimeInterval", t_genreCle::Entier, CHAMP_CLE(R, Misc.AutoSaveTimeInterval), DefautNombre(60), nullptr, 0,
       [](R& r) { r.Misc.AutoSaveTimeInterval = std::max(r.Misc.AutoSaveTimeInterval, kMinAutoSaveTimeInterval); }},
      CLE_ENTIER("RecentFiles", "Number", Misc.RecentFilesNumber, 10),
      CLE_BOOLEEN("TrimoraOnline", "Active", Misc.ShowTrmO, true),
      CLE_BOOLEEN("ShowFontSizeWarning", "Active", Misc.ShowFontSizeWarning, true),
      CLE_BOOLEEN("UseOldStyleDialogs", "Active", Misc.UseOldStyleDialogs, true),
      CLE_BOOLEEN("AddProjectFolderToQuickAccess", "Active", Misc.AddProjectFolderToQuickAccess, true),
      CLE_BOOLEEN("BackUpSettingsInRegistry", "Active", Misc.BackUpSettingsInRegistry, true),
      CLE_BOOLEEN("Undo", "Active", Misc.Undo, false),
      CLE_ENTIER("Undo", "Level", Misc.UndoLevel, 10),
      CLE_BOOLEEN("ExportDatDescriptionFile", "Active", Misc.ExportDatFibDescriptionFile, false),
      CLE_BOOLEEN("CheckVariablesBeforePanelExport", "Active", Misc.CheckVariablesBeforePanelExport, true),
      CLE_BOOLEEN("CheckBroadseamsBeforePanelExport", "Active", Misc.CheckBroadseamsBeforePanelExport, true),
      CLE_BOOLEEN("CheckSlidesPosBeforePanelExport", "Active", Misc.CheckSlidesPosBeforePanelExport, true),
      CLE_BOOLEEN("CheckSeamsOrientationBeforePanelExport", "Active", Misc.CheckSeamsOrientationBeforePanelExport, true),
      CLE_BOOLEEN("CheckFullBattensLeechExtDistanceToLuffAttachmentsBeforePanelExport", "Active", Misc.CheckFullBattensLeechExtDistanceToLuffAttachmentsBeforePanelExport, true),
      CLE_BOOLEEN("CheckSymmetryBeforePanelExport", "Active", Misc.CheckSymmetryBeforePanelExport, true),
      CLE_BOOLEEN("VPNFileSaving", "Active", Misc.VPNFileSaving, false),
      CLE_BOOLEEN("FileSavingCompatibilityMode", "Active", Misc.FileSavingCompatibilityMode, true),
      CLE_BOOLEEN("ProposeSavePrintoutWhenSaveSail", "Active", Misc.ProposeSavePrintoutWhenSaveSail, false),
      CLE_BOOLEEN("LockFilesWhenOpened", "Active", Misc.LockFilesWhenOpened, false),
      CLE_BOOLEEN("AutoLoadVizadIfTwzFileFound", "Active", Misc.AutoLoadVizadIfTwzFileFound, false),
      CLE_BOOLEEN("AlwaysSaveRelativeFilePathsInTwzFiles", "Active", Misc.AlwaysSaveRelativeFilePathsInTwzFiles, false),
      CLE_BOOLEEN("AutoSaveTwzFile", "Active", Misc.AutoSaveTwzFile, true),
      CLE_ENTIER("TrdPublicFilesSavingMode", "val", Misc.TrdOrDesPublicFilesSavingMode, 0),
      CLE_ENTIER("CSVFileExport", "Separator", Misc.CSVFileExportSeparator, 0),
      {"ReelType", "File", t_genreCle::Ordinal, CHAMP_CLE(R, Misc.ReelTypeFile), DefautNombre(rtSingle),
       [](const R&, t_valeurCle& v) { v.nombre = DefaultReelType(); }, 0, AppliquerReelTypeFile},
      CLE_BOOLEEN("PrintoutDateIsPresentDay", "Active", Misc.PrintoutDateIsPresentDay, false),
      CLE_BOOLEEN("PrintoutUseDefaultPrinterDefinition", "Active", Misc.PrintoutUseDefaultPrinterDefinition, true),
      CLE_REEL("PrintoutDrawingScale", "val", Misc.PrintoutDrawingScale, 1.0),
      CLE_REEL("PrintoutFontScale", "val", Misc.PrintoutFontScale, 1.0),
      CLE_BOOLEEN("PrintOutAskCleanIfNewFilename", "Active", Misc.PrintOutAskCleanIfNewFilename, false),
      CLE_BOOLEEN("ActivateExceptions", "Active", Misc.ActivateExceptions, false),
      CLE_BOOLEEN("ShowMemoryUsageInformation", "Active", Misc.ShowMemoryUsageInformation, false),
      CLE_BOOLEEN("DisableLightOnDestroy", "Active", Misc.DisableLightOnDestroy, true),
      CLE_BOOLEEN("DefaultAutoApplyMouldEditor", "Active", Misc.DefaultAutoApplyMouldEditor, false),
      CLE_BOOLEEN("DefaultAutoApplyOutlineEditor", "Active", Misc.DefaultAutoApplyOutlineEditor, false),
      CLE_REEL("DXFExportScaleFactor", "val", Misc.DXFExportScaleFactor, 1.0),
      CLE_ENTIER("DefaultExportParamNbSlices", "val", Misc.DefaultExportParamNbSlices, 50),
      CLE_ENTIER("DefaultExportParamNbPoints", "val", Misc.DefaultExportParamNbPoints, 50),
      CLE_BOOLEEN("InvertMouseWheelZoom", "Active", Misc.InvertMouseWheelZoom, false),
      CLE_BOOLEEN("SaveErrorLog", "Active", Misc.SaveErrorLog, true),
      CLE_BOOLEEN("RigTreeViewExpandNodesThatContainVizad", "Active", Misc.RigTreeViewExpandNodesThatContainVizad, true),
      CLE_BOOLEEN("ShowLoadAndSaveToolbar", "Active", Misc.ShowLoadAndSaveToolbar, true),
      CLE_BOOLEEN("ShowLabelsForNewOpenSaveButtons", "Active", Misc.ShowLabelsForNewOpenSaveButtons, true),
      CLE_BOOLEEN("ShowPanelLayoutButton", "Active", Misc.ShowPanelLayoutButton, true),
      CLE_BOOLEEN("ShowExportPanelsButton", "Active", Misc.ShowExportPanelsButton, true),
      CLE_ENTIER("MainWindowBottomMargin", "val", Misc.MainWindowBottomMargin, 2),
      CLE_BOOLEEN("OpenedActionToolbar", "Active", Misc.OpenedActionToolbar, false),
      CLE_BOOLEEN("ActionToolbarAlwaysOnTop", "Active", Misc.ActionToolbarAlwaysOnTop, true),
      CLE_BOOLEEN("FibreScriptsToolbarAlwaysOnTop", "Active", Misc.FibreScriptsToolbarAlwaysOnTop, true),
      CLE_BOOLEEN("ShortcutsToolbarAlwaysOnTop", "Active", Misc.ShortcutsToolbarAlwaysOnTop, true),
      CLE_BOOLEEN("GroupOutlineProfilesBroadseamsWindows", "Active", Misc.GroupOutlineProfilesBroadseamsWindows, false),
      CLE_BOOLEEN("OutlineEditorUnits", "OutlineEditorUnitAngleIsPercentage", Misc.OutlineEditorUnitAngleIsPercentage, true),
      CLE_BOOLEEN("OutlineEditorUnits", "OutlineEditorUnitMaxCamberIsMeter", Misc.OutlineEditorUnitCamberIsMeter, false),
      CLE_BOOLEEN("OutlineEditorUnits", "OutlineEditorUnitMaxBendIsMeter", Misc.OutlineEditorUnitMaxBendIsMeter, false),
      CLE_BOOLEEN("OutlineEditorUnits", "OutlineEditorUnitFrontBackIsMeter", Misc.OutlineEditorUnitFrontBackIsMeter, false),
      CLE_BOOLEEN("OutlineEditorUnits", "OutlineEditorUnitCurveOffsetPointOffsetIsMeter", Misc.OutlineEditorUnitCurveOffsetPointOffsetIsMeter, false),
      CLE_BOOLEEN("OutlineEditor", "OutlineEditorDisplayAllVizad", Misc.OutlineEditorDisplayAllVizad, false),
      CLE_BOOLEEN("OutlineEditor", "OutlineEditorDisplayCurveOffsetTools", Misc.OutlineEditorDisplayCurveOffsetTools, false),
      CLE_BOOLEEN("OutlineEditor", "OutlineEditorDisplayControlsForBezierCurvatureContinuity", Misc.OutlineEditorDisplayControlsForBezierCurvatureContinuity, true),
      CLE_BOOLEEN("OutlineEditor", "OutlineEditorUseSkeletonColor", Misc.OutlineEditorUseSkeletonColor, false),
      CLE_ENTIER("MouldEditorUnits", "MouldEditorUnitAngle", Misc.MouldEditorUnitAngle, 1),
      CLE_BOOLEEN("MouldEditorUnits", "MouldEditorUnitMaxCamberIsMeter", Misc.MouldEditorUnitCamberIsMeter, false),
      CLE_BOOLEEN("MouldEditor", "MouldEditorDisplayAllVizad", Misc.MouldEditorDisplayAllVizad, false),
      CLE_BOOLEEN("MouldEditor", "MouldEditorAlwaysUseLuffPosAsAbscissa", Misc.MouldEditorAlwaysUseLuffPosAsAbscissa, false),
      CLE_BOOLEEN("MouldEditor", "MouldEditorDisplayCurvature", Misc.MouldEditorDisplayCurvature, false),
      CLE_BOOLEEN("MouldEditor", "MouldEditorVert", Misc.MouldEditorVert, false),
      {"MouldEditor", "MouldEditorModeStackedProfiles", t_genreCle::Booleen, CHAMP_CLE(R, Misc.MouldEditorModeStackedProfiles),
       DefautNombre(false), [](const R& r, t_valeurCle& v) { v.nombre = r.Misc.MouldEditorVert; }},
      CLE_BOOLEEN("MouldEditor", "MouldEditorDisplayControlsForBezierCurvatureContinuity", Misc.MouldEditorDisplayControlsForBezierCurvatureContinuity, true),
      CLE_BOOLEEN("MouldEditor", "MouldEditorUseSkeletonColor", Misc.MouldEditorUseSkeletonColor, false),
      CLE_ENTIER("ImportCloudOfPoints", "NbPtsHoriz", Misc.ImportCloudOfPointsNbPtsHoriz, 50),
      CLE_ENTIER("ImportCloudOfPoints", "NbPtsVert", Misc.ImportCloudOfPointsNbPtsVert, 50),
      CLE_COULEUR("3DPtSelector", "PtColor", Misc.Pt3DSelectorColor, 0x008000),
      CLE_ENTIER("3DPtSelector", "PtSize", Misc.Pt3DSelectorPtSize, 3),
      CLE_ENTIER("DefaultSailGeometryAssociation", "Mode", Misc.DefaultSailGeometryAssociationMode, 0),
      CLE_BOOLEEN("DisplayWarningIfSailGeoHeadParamsDiffer", "Value", Misc.DisplayWarningIfSailGeoHeadParamsDiffer, false),
      CLE_BOOLEEN("ShowSailMeasurementsChangedWarningIn3DView", "Value", Misc.ShowSailMeasurementsChangedWarningIn3DView, true),
      CLE_TEXTE("SailIdentSeparator", "Value", Misc.SailIdentSeparator, "/"),
      CLE_ENTIER("PrivacyMode", "Value", Misc.PrivacyMode, 1),
      CLE_TEXTE("LIP", "Value", Misc.LatestIP, "0.0.0.0"),
      // Nothing is asked of a server at start unless the user turns it on.
      CLE_BOOLEEN("CheckNewVersionAtStart", "Active", Misc.CheckNewVersionAtStart, false),
  };
  // The table is a function-local static: it is built on the first call and lives until the
  // program ends, so the reference stays valid for callers that keep it. The other Table functions
  // work the same way.
  return t;
}

// Each of the five units has two rows under the same first string, "Unit" for the unit itself and
// "Digits" for its precision. They are independent: changing a stored unit does not adjust its
// digits, so code that switches a unit has to set both.
const t_tableCles& TableUnits() {
  // The units are kept as ordinals, so inserting an enumerator before an existing one would change
  // what settings already stored mean. Read as decimals, the fallbacks give steps of 0.1 in TU_MM
  // and 0.001 in TU_M, which makes the small length unit the finer of the two.
  static const t_tableCles t = {
      CLE_ORDINAL("Small", "Unit", Units.Small, TU_MM),
      CLE_ORDINAL("Large", "Unit", Units.Large, TU_M),
      CLE_ORDINAL("Angle", "Unit", Units.Angle, TU_DEGRE),
      CLE_ORDINAL("MassSmall", "Unit", Units.MassSmall, TU_MASS_GR),
      CLE_ORDINAL("MassLarge", "Unit", Units.MassLarge, TU_MASS_KG),
      CLE_ENTIER("Small", "Digits", Units.DigitsSmall, 1),
      CLE_ENTIER("Large", "Digits", Units.DigitsLarge, 3),
      CLE_ENTIER("Angle", "Digits", Units.DigitsAngle, 1),
      CLE_ENTIER("MassSmall", "Digits", Units.DigitsMassSmall, 1),
      CLE_ENTIER("MassLarge", "Digits", Units.DigitsMassLarge, 2),
  };
  return t;
}

// The two meshing methods have separate keys and different fallbacks, 3 and 2. The key
// "DefaultMeshingMethod" feeds the seam layout field only, despite its general name; the patch
// layout has its own key.
const t_tableCles& TablePanelLayout() {
  // By default the maximum density, -1.0, is below the minimum, 1.0, and no row here orders or
  // limits the pair. Code that uses them must test the maximum before treating them as a range,
  // since clamping between 1.0 and -1.0 has no valid result. The straight-edge accuracy of 0.0002
  // needs at least four decimals: rounded to three it becomes 0.
  static const t_tableCles t = {
      CLE_ENTIER("DefaultMeshingMethod", "value", PanelLayout.DefaultMeshingMethodSeamLayout, 3),
      CLE_ENTIER("DefaultMeshingMethodPatchLayout", "value", PanelLayout.DefaultMeshingMethodPatchLayout, 2),
      CLE_REEL("MinimumMeshDensity", "value", PanelLayout.MinimumMeshDensity, 1.0),
      CLE_REEL("MaximumMeshDensity", "value", PanelLayout.MaximumMeshDensity, -1.0),
      CLE_BOOLEEN("DisplayBroadseamsOnZoneSeams", "value", PanelLayout.DisplayBroadseamsOnZoneSeams, false),
      CLE_REEL("StraightEdgeParams", "Accuracy", PanelLayout.StraightEdgeAccuracy, 0.0002),
  };
  return t;
}

// Both rows use the lower-case key "value", as the panel layout table does, while later tables use
// "Value". Keep each spelling as it stands, because it is part of the stored name.
const t_tableCles& TableAdmin() {
  static const t_tableCles t = {
      CLE_ENTIER("MouldSurfaceMode", "value", Admin.MouldSurfaceMode, 0),
      CLE_BOOLEEN("ReportMemoryLeaks", "value", Admin.ReportMemoryLeaks, true),
  };
  return t;
}

// "Active" is written out as a full row because it carries the flag cleEcritureSeule, for which
// CLE_BOOLEEN has no argument here. Shortening it to the macro form would silently lose the flag.
const t_tableCles& TableTrimoraRemoteDataBase() {
  static const t_tableCles t = {
      CLE_TEXTE("DefaultAlias", "Value", TrimoraRemoteDataBase.DefaultAlias, ""),
      CLE_TEXTE("Driver", "Value", TrimoraRemoteDataBase.Driver, ""),
      {"Active", "Value", t_genreCle::Booleen, CHAMP_CLE(R, TrimoraRemoteDataBase.Active), DefautNombre(false), nullptr,
       cleEcritureSeule},
  };
  return t;
}

// The port is held as text, "25" by default, so code that needs a number must convert it and deal
// with text that is not one. The password row is written out in full to carry cleSecret; the user
// name and the other texts are ordinary rows without that flag.
const t_tableCles& TableEmailSettings() {
  static const t_tableCles t = {
      CLE_ENTIER("EmailSendingMode", "Value", EmailSettings.EmailSendingMode, 0),
      CLE_TEXTE("SMTPHost", "Value", EmailSettings.SMTPHost, ""),
      CLE_TEXTE("SMTPPort", "Value", EmailSettings.SMTPPort, "25"),
      CLE_TEXTE("SMTPUsername", "Value", EmailSettings.SMTPUsername, ""),
      {"SMTPPassword", "Value", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, EmailSettings.SMTPPassword), DefautTexte(""), nullptr, cleSecret},
      CLE_TEXTE("SenderName", "Value", EmailSettings.SenderName, ""),
      CLE_TEXTE("SenderEmail", "Value", EmailSettings.SenderEmail, ""),
  };
  return t;
}

// This group's name comes from the constant kGroupeTrmWizard instead of a literal, so any other
// code that needs the same group should use the constant too.
const t_tableCles& TableTrmWizard() {
  static const t_tableCles t = {
      CLE_ENTIER("ViewStyle", "Value", TrmWizard.ViewStyle, 0),
      CLE_BOOLEEN("ShowIntro", "Value", TrmWizard.ShowIntro, true),
  };
  return t;
}

// Boat and camera have matching sets of four rows: file, referential, day offset and time offset.
// A shift is therefore split over two texts, "0" for the days and "00:00:00" for the time. Nothing
// here parses them or checks their format, which is left to the code that uses them.
const t_tableCles& TableGPSScene() {
  static const t_tableCles t = {
      CLE_TEXTE("BoatFile", "Value", GPSScene.BoatFile, ""),
      CLE_TEXTE("BoatReferential", "Value", GPSScene.BoatReferential, ""),
      CLE_TEXTE("BoatDayOffset", "Value", GPSScene.BoatDayOffset, "0"),
      CLE_TEXTE("BoatTimeOffset", "Value", GPSScene.BoatTimeOffset, "00:00:00"),
      CLE_TEXTE("CameraFile", "Value", GPSScene.CameraFile, ""),
      CLE_TEXTE("CameraReferential", "Value", GPSScene.CameraReferential, ""),
      CLE_TEXTE("CameraDayOffset", "Value", GPSScene.CameraDayOffset, "0"),
      CLE_TEXTE("CameraTimeOffset", "Value", GPSScene.CameraTimeOffset, "00:00:00"),
      CLE_TEXTE("PicturesFolder", "Value", GPSScene.PicturesFolder, ""),
      CLE_BOOLEEN("RecomputeBoatHeading", "Value", GPSScene.RecomputeBoatHeading, false),
  };
  return t;
}

// ObsUTCOffsetIndex starts at -1, so code that uses it as a subscript must test for a negative
// value first. The latitude, longitude and date-time are texts and are neither parsed nor
// range-checked by this table.
const t_tableCles& TableSunPosParams() {
  static const t_tableCles t = {
      CLE_TEXTE("ObsLatitude", "Value", SunPosParams.ObsLatitude, ""),
      CLE_TEXTE("ObsLongitude", "Value", SunPosParams.ObsLongitude, ""),
      CLE_TEXTE("ObsDateTime", "Value", SunPosParams.ObsDateTime, ""),
      CLE_ENTIER("ObsUTCOffsetIndex", "Value", SunPosParams.ObsUTCOffsetIndex, -1),
      CLE_TEXTE("TimeZoneServiceHost", "Value", SunPosParams.TimeZoneServiceHost, kDefaultTimeZoneServiceHost),
      CLE_TEXTE("TimeZoneServiceUsername", "Value", SunPosParams.TimeZoneServiceUsername, ""),
  };
  return t;
}

// The addresses here are independent of SenderEmail in "EmailSettings": changing one group does
// not update the other.
const t_tableCles& TablePersonalInformation() {
  static const t_tableCles t = {
      CLE_TEXTE("AgentName", "Value", PersonalInformation.AgentName, ""),
      CLE_TEXTE("AgentEmail", "Value", PersonalInformation.AgentEmail, ""),
      CLE_TEXTE("Company", "Value", PersonalInformation.Company, ""),
      CLE_TEXTE("SailLoftEmail", "Value", PersonalInformation.SailLoftEmail, ""),
  };
  return t;
}

const t_tableCles& TableBrevixConnection() {
  static const t_tableCles t = {
      CLE_TEXTE("ServerURL", "Value", BrevixConnection.ServerURL, ""),
      CLE_BOOLEEN("DefaultModeIsOnline", "Value", BrevixConnection.DefaultModeIsOnline, false),
  };
  return t;
}

// As with ObsUTCOffsetIndex, the fallback is negative, so a reader has to handle -1 before using
// the value as a position.
const t_tableCles& TableBrevixDefaultValues() {
  static const t_tableCles t = {
      CLE_ENTIER("GenoaTackRef", "Value", BrevixDefaultValues.GenoaTackRef, -1),
  };
  return t;
}

const t_tableCles& TableBrevixMobile() {
  static const t_tableCles t = {
      CLE_TEXTE("LastLoginUsed", "Value", BrevixMobile.LastLoginUsed, ""),
  };
  return t;
}

// No row function links the two keys. ActiveSteps is bound whatever RestoreActiveSteps holds, so
// the code that restores the steps must test the flag itself.
const t_tableCles& TableTrmActions() {
  static const t_tableCles t = {
      CLE_BOOLEEN("RestoreActiveSteps", "Value", TrmActions.RestoreActiveSteps, false),
      CLE_TEXTE("ActiveSteps", "Value", TrmActions.ActiveSteps, ""),
  };
  return t;
}

// "pss" is spelled out as a full row to carry cleSecret, while "uns" is an ordinary text row. The
// odd key names are part of the stored format and must match what was saved before.
const t_tableCles& TableDQ() {
  static const t_tableCles t = {
      CLE_BOOLEEN("useStage", "Value", DQ.useStage, false),
      CLE_BOOLEEN("cypData", "Value", DQ.cypData, true),
      CLE_TEXTE("uns", "Value", DQ.uns, ""),
      {"pss", "Value", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, DQ.pss), DefautTexte(""), nullptr, cleSecret},
  };
  return t;
}

// The four switches are independent, and all are on by default. SaveTwzFile is a different setting
// from Misc.AutoSaveTwzFile, with its own group and key, so turning one off leaves the other
// unchanged.
const t_tableCles& TableZelt() {
  static const t_tableCles t = {
      CLE_BOOLEEN("SaveTrdFile", "Value", Zelt.SaveTrdFile, true),
      CLE_BOOLEEN("SaveDesFile", "Value", Zelt.SaveDesFile, true),
      CLE_BOOLEEN("SaveTwzFile", "Value", Zelt.SaveTwzFile, true),
      CLE_BOOLEEN("SavePdfFile", "Value", Zelt.SavePdfFile, true),
  };
  return t;
}

// ZeltActive is a separate key from the switches of the Zelt group: turning it off does not clear
// them, and they keep their values for when it is turned on again.
const t_tableCles& TableThirdPartiesModules() {
  static const t_tableCles t = {
      CLE_BOOLEEN("FanlowActive", "Value", ThirdPartiesModules.FanlowActive, false),
      CLE_BOOLEEN("ZeltActive", "Value", ThirdPartiesModules.ZeltActive, true),
  };
  return t;
}

// The two timeouts are independent and have no row function to bound them, unlike the autosave
// interval, so a zero or negative stored number is not corrected here. The password combines two
// flags with a bitwise or; dropping cleSecretIllisible would leave it with the same handling as
// the SMTP password.
const t_tableCles& TableKwoOnlineServices() {
  static const t_tableCles t = {
      CLE_TEXTE("Host", "Value", KwoOnlineServices.Host, kDefaultOnlineServicesHost),
      CLE_TEXTE("Username", "Value", KwoOnlineServices.Username, ""),
      CLE_ENTIER("ConnectionTimeout", "Value", KwoOnlineServices.ConnectionTimeout, 30000),
      CLE_ENTIER("ResponseTimeout", "Value", KwoOnlineServices.ResponseTimeout, 30000),
      // Older programs enciphered it with keys drawn from their machine: that text is dropped.
      {"Password", "Value", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, KwoOnlineServices.Password), DefautTexte(""), nullptr,
       cleSecret | cleSecretIllisible},
  };
  return t;
}

// Each line names the Load routine, the Save routine, the table function and the group, so
// LoadMisc and SaveMisc both work from TableMisc under "Misc". A mismatched table would still
// compile, since the table functions share one signature, and would put one group's keys under
// another's name. Changing a group string cuts the program off from settings already stored under
// the old one. A new group needs its table above and one line here.
ROUTINES_CLES(LoadMisc, SaveMisc, TableMisc, "Misc")
ROUTINES_CLES(LoadUnits, SaveUnits, TableUnits, "Units")
ROUTINES_CLES(LoadPanelLayout, SavePanelLayout, TablePanelLayout, "PanelLayout")
ROUTINES_CLES(LoadAdmin, SaveAdmin, TableAdmin, "Admin")
ROUTINES_CLES(LoadTrimoraRemoteDataBase, SaveTrimoraRemoteDataBase,
              TableTrimoraRemoteDataBase, "TrimoraRemoteDataBase")
ROUTINES_CLES(LoadEmailSettings, SaveEmailSettings, TableEmailSettings, "EmailSettings")
ROUTINES_CLES(LoadTrmWizard, SaveTrmWizard, TableTrmWizard, kGroupeTrmWizard)
ROUTINES_CLES(LoadGPSScene, SaveGPSScene, TableGPSScene, "GPSScene")
ROUTINES_CLES(LoadSunPosParams, SaveSunPosParams, TableSunPosParams, "SunPosParams")
ROUTINES_CLES(LoadPersonalInformation, SavePersonalInformation, TablePersonalInformation, "PersonalInformation")
ROUTINES_CLES(LoadBrevixConnection, SaveBrevixConnection, TableBrevixConnection, "BrevixConnection")
ROUTINES_CLES(LoadBrevixDefaultValues, SaveBrevixDefaultValues, TableBrevixDefaultValues, "BrevixDefaultValues")
ROUTINES_CLES(LoadBrevixMobile, SaveBrevixMobile, TableBrevixMobile, "BrevixMobile")
ROUTINES_CLES(LoadTrmActions, SaveTrmActions, TableTrmActions, "TrmActions")
ROUTINES_CLES(LoadDQ, SaveDQ, TableDQ, "DQ")
ROUTINES_CLES(LoadZelt, SaveZelt, TableZelt, kGroupeZelt)
ROUTINES_CLES(LoadThirdPartiesModules, SaveThirdPartiesModules, TableThirdPartiesModules, "ThirdPartiesModules")
ROUTINES_CLES(LoadKwoOnlineServices, SaveKwoOnlineServices, TableKwoOnlineServices, "KwoOnlineServices")
