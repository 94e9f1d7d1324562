/*
 * Maps the FSI, ZFSI, FormRig, result report and UMWVS settings to stored keys. A table pairs a
 * section and an identifier with a field and a default, and one table serves both loading and
 * saving, so a row added once is read and written unless its flag says otherwise. Three separate
 * tables share the FormRig group. The CFD export and column tables fill small structures of their
 * own instead of the whole settings record. Row order matters where an older key hands its value
 * to the row below it.
 */
#include "config/settings_keys_fsi_rig.h"

#include "config/UnitTypeTrimora2004.h"
#include "config/settings_keys.h"

// A key that only gives its value as the default of the key that follows it.
#define CLE_ANCIENNE_ENTIER(s, i, d) {s, i, t_genreCle::Entier, SANS_CHAMP_CLE, DefautNombre(d), nullptr, cleAncienne}

// Each old Sinvel row must stay directly above the FSI row it serves. With SinvelWindowPosWidth
// stored as 800 and FSIWindowPosWidth absent, the width loads as 800; once FSIWindowPosWidth is
// stored as 700, that value wins. Both rows of a pair carry the same default, so a store with
// neither key gives 600 whichever row supplies it. A row slipped in between would receive the old
// value in place of the intended one.
const t_tableClesConfig& ClesFSI() {
  using R = t_configRecord;
  // "FSIVersion" appears twice on purpose. The first row only writes it, from FSIVersionEF; the
  // second only reads it, as the fallback for "FSIVersionK" just below. Saving with FSIVersionEF
  // at 3 thus writes "FSIVersion" as 3, while a store that has "FSIVersion" at 2 and no
  // "FSIVersionK" loads FSIVersionQFSI as 2. The order of the K row and the old row above it must
  // therefore be kept.
  static const t_tableClesConfig t = {
      CLE_TEXTE("GenoaLuffTrack", "Value", FSI.Sail1LuffTrack, "CABLE_FORESTAY"),
      CLE_TEXTE("GenoaClewTrack", "Value", FSI.Sail1ClewTrack, ""),
      CLE_TEXTE("MainLuffTrack", "Value", FSI.Sail2LuffTrack, "MAST"),
      CLE_TEXTE("MainClewTrack", "Value", FSI.Sail2ClewTrack, "BOOM"),
      CLE_ANCIENNE_ENTIER("SinvelWindowPosLeft", "Value", 0),
      CLE_ENTIER("FSIWindowPosLeft", "Value", FSI.FSIWindowPosLeft, 0),
      CLE_ANCIENNE_ENTIER("SinvelWindowPosTop", "Value", 0),
      CLE_ENTIER("FSIWindowPosTop", "Value", FSI.FSIWindowPosTop, 0),
      CLE_ANCIENNE_ENTIER("SinvelWindowPosWidth", "Value", 600),
      CLE_ENTIER("FSIWindowPosWidth", "Value", FSI.FSIWindowPosWidth, 600),
      CLE_ANCIENNE_ENTIER("SinvelWindowPosHeight", "Value", 500),
      CLE_ENTIER("FSIWindowPosHeight", "Value", FSI.FSIWindowPosHeight, 500),
      CLE_ENTIER("BatchMaxCalculationTime", "Value", FSI.BatchMaxCalculationTime, -1),
      CLE_BOOLEEN("SaveCalculationLogToClipboard", "Value", FSI.SaveCalculationLogToClipboard, true),
      CLE_BOOLEEN("RequestRigTuningResultFilename", "Value", FSI.RequestRigTuningResultFilename, true),
      CLE_BOOLEEN("SaveOnlyVizadSkeletonWithResult", "Value", FSI.SaveOnlyVizadSkeletonWithResult, false),
      CLE_BOOLEEN("ProjectBattensOnPanelMesh", "Value", FSI.ProjectBattensOnPanelMeshForQel, false),
      CLE_BOOLEEN("AddNaturalLengths", "Value", FSI.AddNaturalLengthsForQel, false),
      CLE_BOOLEEN("IncludeLeechNodeForBattenBeams", "Value", FSI.IncludeLeechNodeForBattenBeamsForQel, false),
      CLE_BOOLEEN("DbSM", "Value", FSI.DoubleSkinMainForQel, false),
      CLE_BOOLEEN("ExpFibNotPass", "Value", FSI.ExportFibersInsteadOfFiberPassesForQel, false),
      CLE_BOOLEEN("ProjectPanelsNodesOnMould", "Value", FSI.ProjectPanelsNodesOnMould, false),
      CLE_BOOLEEN("ConnectCloseLuffNodes", "Value", FSI.ConnectCloseLuffNodes, false),
      CLE_BOOLEEN("ConnectCloseLeechNodes", "Value", FSI.ConnectCloseLeechNodes, false),
      CLE_BOOLEEN("TakePanelsTakeupIntoAccount", "Value", FSI.TakePanelsTakeupIntoAccount, false),
      CLE_BOOLEEN("RemoveBattenRotationConstraints", "Value", FSI.RemoveBattenRotationConstraints, false),
      CLE_BOOLEEN("OptimizeBattensBeamDefinition", "Value", FSI.OptimizeBattensBeamDefinition, false),
      CLE_BOOLEEN("SlidesWithoutCompressionStiffness", "Value", FSI.SlidesWithoutCompressionStiffness, false),
      CLE_BOOLEEN("AddFullBattensCarsTrimmingCables", "Value", FSI.AddFullBattensCarsTrimmingCables, false),
      CLE_BOOLEEN("UseAlternativeBattenModel", "Value", FSI.UseAlternativeBattenModel, false),
      CLE_BOOLEEN("UseQuadElems", "Value", FSI.UseQuadElems, false),
      CLE_BOOLEEN("NonLinearFabric", "Value", FSI.NonLinearFabric, true),
      CLE_BOOLEEN("SplitMeshOnPatchOutline", "Value", FSI.SplitMeshOnPatchOutline, false),
      CLE_BOOLEEN("SameDensityForInternalNodesAndEdgeNodes", "Value", FSI.SameDensityForInternalNodesAndEdgeNodes,
                  false),
      CLE_TEXTE("ShapeStripesPos", "Value", FSI.ShapeStripesPos, "0.000 0.125 0.250 0.500 0.750"),
      // Older programs read only "FSIVersion": it is written with the EF solver's version.
      {"FSIVersion", "Value", t_genreCle::Entier, CHAMP_CLE(R, FSI.FSIVersionEF), DefautNombre(1), nullptr,
       cleEcritureSeule},
      CLE_ANCIENNE_ENTIER("FSIVersion", "Value", 1),
      CLE_ENTIER("FSIVersionK", "Value", FSI.FSIVersionQFSI, 1),
      CLE_ENTIER("FSIVersionE", "Value", FSI.FSIVersionEF, 1),
      CLE_ENTIER("FSIVersionI", "Value", FSI.FSIVersionQel, 1),
      CLE_ENTIER("FSIMethod", "Value", FSI.FSIMethod, 0),
      CLE_TEXTE("FSIRelease", "Value", FSI.FSIRelease, ""),
      CLE_BOOLEEN("SetFocusOnNewFSIResultReady", "Value", FSI.SetFocusOnNewFSIResultReady, true),
      CLE_BOOLEEN("SaveAndRestoreFSIWindowPos", "Value", FSI.SaveAndRestoreFSIWindowPos, true),
      CLE_TEXTE("FSQelMF", "Value", FSI.QelModelFolder, ""),
      CLE_TEXTE("FSQelPF", "Value", FSI.QelProjectFolder, ""),
      CLE_TEXTE("FSQelEF", "Value", FSI.QelExeFolder, ""),
      CLE_BOOLEEN("useSmallUnitForTrimmingLength", "Value", FSI.useSmallUnitForTrimmingLength, false),
      CLE_BOOLEEN("useSmallUnitForTrimmingDelta", "Value", FSI.useSmallUnitForTrimmingDelta, false),
      CLE_ENTIER("QWindowPosLeft", "Value", FSI.QelWindowPosLeft, 0),
      CLE_ENTIER("QWindowPosTop", "Value", FSI.QelWindowPosTop, 0),
      CLE_ENTIER("QWindowPosWidth", "Value", FSI.QelWindowPosWidth, 600),
      CLE_ENTIER("QWindowPosHeight", "Value", FSI.QelWindowPosHeight, 150),
      CLE_REEL("DefaultParams", "AirDensity", FSI.AirDensity, 1.205),
      CLE_ENTIER("DefaultParams", "StringSondeTailleMax", FSI.StringSondeTailleMax, -1),
      CLE_ENTIER("FSIResultsSaveDialog", "ColumnToSort", FSI.FSIResultsSaveDialogColumnToSort, -1),
      CLE_BOOLEEN("FSIResultsSaveDialog", "SortOrderAsc", FSI.FSIResultsSaveDialogSortOrderAsc, true),
      CLE_BOOLEEN("FSIAllowMultiProcess", "Value", FSI.FSIAllowMultiProcess, false),
  };
  return t;
}

// Stored names and fields differ in places: "GenoaLuffTrack" fills Sail1LuffTrack, "MainLuffTrack"
// fills Sail2LuffTrack and "DbSM" fills DoubleSkinMainForQel. Existing stores hold the string, so
// a field can be renamed freely, but a changed string makes the load miss the saved value and fall
// back to the default.
ROUTINES_CLES(LoadFSI, SaveFSI, ClesFSI, "FSI")

const t_tableClesConfig& ClesZFSI() {
  using R = t_configRecord;
  // The port is text like the host, so nothing in this table checks that it is a number in range;
  // code that opens the connection has to convert it. The default host is the local machine, so a
  // store without these keys points to a server on the same computer.
  static const t_tableClesConfig t = {
      CLE_TEXTE("DBODBC", "Value", ZFSI.DBODBC, "zfsiserver"),
      CLE_TEXTE("DBUserID", "Value", ZFSI.DBUserID, "zfsi"),
      CLE_TEXTE("DBCatalog", "Value", ZFSI.DBCatalog, "zfsidb"),
      CLE_TEXTE("TCPHost", "Value", ZFSI.TCPHost, "127.0.0.1"),
      CLE_TEXTE("TCPPort", "Value", ZFSI.TCPPort, "61291"),
  };
  return t;
}

// A group apart from "FSI": the connection settings load and save without touching the solver
// options, and LoadFSI does not fill them.
ROUTINES_CLES(LoadZFSI, SaveZFSI, ClesZFSI, "ZFSI")

const t_tableClesConfig& ClesFormRig() {
  using R = t_configRecord;
  // The last four rows share one section and fill the members of the nested
  // DefaultConfigColonnesFSISailData one by one. Their identifiers repeat those of
  // ClesConfigColonnesFSISailData, so the section name with its "Default" ending is what keeps the
  // default columns apart from the working ones.
  static const t_tableClesConfig t = {
      CLE_ENTIER("RightPanelWidth", "Value", FormRig.RightPanelWidth, 460),
      CLE_ENTIER("PanelBrevixmentsHeight", "Value", FormRig.PanelBrevixmentsHeight, 72),
      CLE_TEXTE("DefaultSettingsGeometryGenoa3", "Value", FormRig.DefaultSettingsGeometryGenoa3, ""),
      CLE_TEXTE("DefaultSettingsGeometryGenoa4", "Value", FormRig.DefaultSettingsGeometryGenoa4, ""),
      CLE_TEXTE("DefaultSettingsGeometryGenoa5", "Value", FormRig.DefaultSettingsGeometryGenoa5, ""),
      CLE_TEXTE("DefaultSettingsGeometryGenoa6", "Value", FormRig.DefaultSettingsGeometryGenoa6, ""),
      CLE_TEXTE("DefaultSettingsGeometryMain3", "Value", FormRig.DefaultSettingsGeometryMain3, ""),
      CLE_TEXTE("DefaultSettingsGeometryMain4", "Value", FormRig.DefaultSettingsGeometryMain4, ""),
      CLE_TEXTE("DefaultSettingsGeometryAncrage", "Value", FormRig.DefaultSettingsGeometryAncrage, ""),
      CLE_TEXTE("DefaultSettingsGeometryCorde", "Value", FormRig.DefaultSettingsGeometryCorde, ""),
      CLE_TEXTE("DefaultSettingsGeometryCordeAsy", "Value", FormRig.DefaultSettingsGeometryCordeAsy, ""),
      CLE_TEXTE("DefaultSettingsGeometryAsy2", "Value", FormRig.DefaultSettingsGeometryAsy2, ""),
      CLE_TEXTE("DefaultSettingsGeometryWindsurf", "Value", FormRig.DefaultSettingsGeometryWindsurf, ""),
      CLE_BOOLEEN("ApplyModifToAllSinvelResults", "Value", FormRig.ApplyModifToAllSinvelResults, false),
      CLE_BOOLEEN("ApplyModifToAllMeshTecplotResults", "Value", FormRig.ApplyModifToAllMeshTecplotResults, false),
      CLE_BOOLEEN("ApplyModifToAllQelResults", "Value", FormRig.ApplyModifToAllQelResults, false),
      CLE_BOOLEEN("DisplayRawCurve", "Value", FormRig.DisplayRawCurve, false),
      CLE_BOOLEEN("DisplaySmoothedCurve", "Value", FormRig.DisplaySmoothedCurve, true),
      CLE_BOOLEEN("GroupBoxGlobalForcesExpanded", "Value", FormRig.GroupBoxGlobalForcesExpanded, false),
      CLE_BOOLEEN("GroupBoxAeroForcesExpanded", "Value", FormRig.GroupBoxAeroForcesExpanded, false),
      CLE_BOOLEEN("GroupBoxRigWindageForcesExpanded", "Value", FormRig.GroupBoxRigWindageForcesExpanded, false),
      CLE_BOOLEEN("GroupBoxAeroForcesAppPointExpanded", "Value", FormRig.GroupBoxAeroForcesAppPointExpanded, false),
      CLE_BOOLEEN("GroupBoxClCdHMExpanded", "Value", FormRig.GroupBoxClCdHMExpanded, false),
      CLE_ENTIER("AdjustProfilesFromMeshNbPtsPerProfile", "Value", FormRig.AdjustProfilesFromMeshNbPtsPerProfile, 21),
      CLE_ENTIER("CSVPressureExportNbSlices", "Value", FormRig.CSVPressureExportNbSlices, 10),
      CLE_ENTIER("CSVPressureExportNbPtsPerSlice", "Value", FormRig.CSVPressureExportNbPtsPerSlice, 25),
      CLE_REEL("CSVPressureExportDXFVectorsScale", "Value", FormRig.CSVPressureExportDXFVectorsScale, 1.0),
      CLE_TEXTE("FormRigConfigColonnesFSISailDataDefault", "listeColonnesId",
                FormRig.DefaultConfigColonnesFSISailData.listeColonnesId, ""),
      CLE_TEXTE("FormRigConfigColonnesFSISailDataDefault", "listeColonnesCouleur",
                FormRig.DefaultConfigColonnesFSISailData.listeColonnesCouleur, ""),
      CLE_TEXTE("FormRigConfigColonnesFSISailDataDefault", "listeColonnes",
                FormRig.DefaultConfigColonnesFSISailData.listeColonnes, ""),
      CLE_TEXTE("FormRigConfigColonnesFSISailDataDefault", "versionColonnes",
                FormRig.DefaultConfigColonnesFSISailData.versionColonnes, ""),
  };
  return t;
}

// Leaves CFDExportConfigEnCours and ConfigColonnesFSISailDataId untouched, although both belong to
// the FormRig part of the record: each has a one-row table below. To restore all of these FormRig
// values, a caller also needs the other two load routines.
ROUTINES_CLES(LoadFormRig, SaveFormRig, ClesFormRig, "FormRig")

const t_tableClesConfig& ClesFormRigCFDExportConfigEnCours() {
  using R = t_configRecord;
  // With a table of its own, the index can be saved without rewriting the other FormRig keys. Its
  // default of -1 lies before the first position of a list, so a reader must test it before using
  // it as an index.
  static const t_tableClesConfig t = {
      CLE_ENTIER("CFDExportConfig", "indexCFDExportConfEnCours", FormRig.CFDExportConfigEnCours, -1),
  };
  return t;
}

// The same group name as LoadFormRig but a different table. The three FormRig tables have no key
// and no field in common, so their routines can be called in any order without undoing one
// another.
ROUTINES_CLES(LoadFormRigCFDExportConfigEnCours, SaveFormRigCFDExportConfigEnCours,
              ClesFormRigCFDExportConfigEnCours, "FormRig")

const t_tableClesConfig& ClesFormRigConfigColonnesFSISailDataId() {
  using R = t_configRecord;
  // The section lacks the "Default" ending used in ClesFormRig, so the id is stored apart from the
  // default columns. Without a stored key the id becomes -1, and code that looks up a column set
  // by this id has to expect a negative number.
  static const t_tableClesConfig t = {
      CLE_ENTIER("FormRigConfigColonnesFSISailData", "ConfigColonnesFSISailDataId",
                 FormRig.ConfigColonnesFSISailDataId, -1),
  };
  return t;
}

ROUTINES_CLES(LoadFormRigConfigColonnesFSISailDataId, SaveFormRigConfigColonnesFSISailDataId,
              ClesFormRigConfigColonnesFSISailDataId, "FormRig")

const std::vector<t_descripteurCle<t_configCFDExport>>& ClesCFDExportConfig() {
  using R = t_configCFDExport;
  // R names the export structure here, because the row macros take the type that owns the field
  // from this alias. The empty section puts the identifiers directly in the key being worked on,
  // so the table is not tied to one stored copy of a configuration. The three List fields travel
  // as single strings: nothing here splits or checks them, and a change to their layout concerns
  // the code that parses them.
  static const std::vector<t_descripteurCle<R>> t = {
      CLE_REEL("", "defaultSailMeshThickness", defaultSailMeshThickness, 0.0),
      CLE_REEL("", "defaultSailMeshLuffExt", defaultSailMeshLuffExt, 0.0),
      CLE_TEXTE("", "ListSailMeshThickness", ListSailMeshThickness, ""),
      CLE_TEXTE("", "ListSailMeshLuffExt", ListSailMeshLuffExt, ""),
      CLE_TEXTE("", "ListSailTypes", ListSailTypes, ""),
      CLE_BOOLEEN("", "SinglePointForVizadLeadingAndTrailingEdge", SinglePointForVizadLeadingAndTrailingEdge, false),
      CLE_ENTIER("", "VizadMeshNbSections", VizadMeshNbSections, 50),
      CLE_ENTIER("", "VizadMeshNbPtsPerSection", VizadMeshNbPtsPerSection, 50),
      CLE_BOOLEEN("", "CloseMeshExtremities", CloseMeshExtremities, true),
      CLE_BOOLEEN("", "RemoveHeel", RemoveHeel, true),
      CLE_BOOLEEN("", "ApplyLeewayToMesh", ApplyLeewayToMesh, false),
      CLE_ENTIER("", "CFDSolutionIndex", CFDSolutionIndex, -1),
      CLE_BOOLEEN("", "ZipExportedFiles", ZipExportedFiles, false),
      CLE_BOOLEEN("", "EmailExportedZipFile", EmailExportedZipFile, false),
      CLE_TEXTE("", "EmailRecipient", EmailRecipient, ""),
  };
  return t;
}

// Takes the export structure itself, not the settings record, and does not consult
// CFDExportConfigEnCours: the caller decides which configuration is filled.
void LoadCFDExportConfig(t_KwoIniFile& p_store, t_configCFDExport& p_config) {
  // A missing key takes the default of its row. Without "VizadMeshNbSections", for example, the
  // field becomes 50, so a partly written configuration still loads with usable mesh counts.
  ChargerCles(p_store, p_config, ClesCFDExportConfig(), "FormRig/CFDExportConfig");
}
// Saves the structure alone. The index of the current configuration goes through
// SaveFormRigCFDExportConfigEnCours, so a change to both needs both calls.
void SaveCFDExportConfig(t_KwoIniFile& p_store, const t_configCFDExport& p_config) {
  SauverCles(p_store, p_config, ClesCFDExportConfig(), "FormRig/CFDExportConfig");
}

const std::vector<t_descripteurCle<t_configColonnesFSISailDataRecord>>& ClesConfigColonnesFSISailData() {
  using R = t_configColonnesFSISailDataRecord;
  // The same four identifiers stand in the default rows of ClesFormRig. A further column setting
  // needs a row in both tables if the working and the default columns are both to keep it.
  // versionColonnes is plain text next to the lists, and no step here compares it, so judging
  // whether stored columns still fit is left to the code that uses them.
  static const std::vector<t_descripteurCle<R>> t = {
      CLE_TEXTE("", "listeColonnesId", listeColonnesId, ""),
      CLE_TEXTE("", "listeColonnesCouleur", listeColonnesCouleur, ""),
      CLE_TEXTE("", "listeColonnes", listeColonnes, ""),
      CLE_TEXTE("", "versionColonnes", versionColonnes, ""),
  };
  return t;
}

// Fills only p_config. The default columns in the settings record are loaded by LoadFormRig, so
// loading one set leaves the other as it was.
void LoadConfigColonnesFSISailData(t_KwoIniFile& p_store, t_configColonnesFSISailDataRecord& p_config) {
  ChargerCles(p_store, p_config, ClesConfigColonnesFSISailData(), "FormRig/FormRigConfigColonnesFSISailData");
}
// Writes the working columns only; neither the default columns nor ConfigColonnesFSISailDataId is
// saved by this call.
void SaveConfigColonnesFSISailData(t_KwoIniFile& p_store, const t_configColonnesFSISailDataRecord& p_config) {
  SauverCles(p_store, p_config, ClesConfigColonnesFSISailData(), "FormRig/FormRigConfigColonnesFSISailData");
}

const t_tableClesConfig& ClesFSIResultReportSettings() {
  using R = t_configRecord;
  // Each setting has a section of its own with the single identifier "Value", so the section name
  // must be unique within the table. Two rows sharing one would write over each other's value, and
  // the last one saved would be read back into both fields.
  static const t_tableClesConfig t = {
      CLE_ENTIER("Col0width", "Value", FSIResultReportSettings.Col0width, 300),
      CLE_ENTIER("CoordinateSystem", "Value", FSIResultReportSettings.CoordinateSystem, 0),
      CLE_TEXTE("BeamIDs", "Value", FSIResultReportSettings.BeamIDs, ""),
      CLE_TEXTE("BeamEstimatedYoungModulus", "Value", FSIResultReportSettings.BeamEstimatedYoungModulus, ""),
      CLE_BOOLEEN("OpenFileAfterCreation", "Value", FSIResultReportSettings.OpenFileAfterCreation, true),
  };
  return t;
}

// The report options form their own group, so SaveFSI does not write them; a change made here is
// kept only if this group's save routine is called too.
ROUTINES_CLES(LoadFSIResultReportSettings, SaveFSIResultReportSettings,
              ClesFSIResultReportSettings, "FSIResultReportSettings")

const t_tableClesConfig& ClesUMWVS() {
  using R = t_configRecord;
  // Angles and traveler positions are kept as text, so a blank entry can be told from an entered
  // 0. Sail1 to Sail3 and Tack are integers that start at -1, which leaves 0 free as a real
  // choice. The numbers 1 to 3 run through eight families of rows: File, Sail, HeadT, HeadCB,
  // HeadDR, FootT, FootCB and FootDR. A fourth sail would need a row and a field in each of them.
  static const t_tableClesConfig t = {
      CLE_TEXTE("File1", "Value", UMWVS.File1, ""),
      CLE_TEXTE("File2", "Value", UMWVS.File2, ""),
      CLE_TEXTE("File3", "Value", UMWVS.File3, ""),
      CLE_TEXTE("FileJSON", "Value", UMWVS.FileJSON, ""),
      CLE_ENTIER("Sail1", "Value", UMWVS.Sail1, -1),
      CLE_ENTIER("Sail2", "Value", UMWVS.Sail2, -1),
      CLE_ENTIER("Sail3", "Value", UMWVS.Sail3, -1),
      CLE_TEXTE("HeadT1", "Value", UMWVS.HeadT1, ""),
      CLE_TEXTE("HeadT2", "Value", UMWVS.HeadT2, ""),
      CLE_TEXTE("HeadT3", "Value", UMWVS.HeadT3, ""),
      CLE_TEXTE("HeadCB1", "Value", UMWVS.HeadCb1, ""),
      CLE_TEXTE("HeadCB2", "Value", UMWVS.HeadCb2, ""),
      CLE_TEXTE("HeadCB3", "Value", UMWVS.HeadCb3, ""),
      CLE_TEXTE("HeadDR1", "Value", UMWVS.HeadDr1, ""),
      CLE_TEXTE("HeadDR2", "Value", UMWVS.HeadDr2, ""),
      CLE_TEXTE("HeadDR3", "Value", UMWVS.HeadDr3, ""),
      CLE_TEXTE("FootT1", "Value", UMWVS.FootT1, ""),
      CLE_TEXTE("FootT2", "Value", UMWVS.FootT2, ""),
      CLE_TEXTE("FootT3", "Value", UMWVS.FootT3, ""),
      CLE_TEXTE("FootCB1", "Value", UMWVS.FootCb1, ""),
      CLE_TEXTE("FootCB2", "Value", UMWVS.FootCb2, ""),
      CLE_TEXTE("FootCB3", "Value", UMWVS.FootCb3, ""),
      CLE_TEXTE("FootDR1", "Value", UMWVS.FootDr1, ""),
      CLE_TEXTE("FootDR2", "Value", UMWVS.FootDr2, ""),
      CLE_TEXTE("FootDR3", "Value", UMWVS.FootDr3, ""),
      CLE_ENTIER("Tack", "Value", UMWVS.Tack, -1),
      CLE_TEXTE("BoatRefElem", "Value", UMWVS.BoatRefElem, ""),
      CLE_TEXTE("JibTrackElem", "Value", UMWVS.JibTrackElem, ""),
      CLE_TEXTE("JibTrackTravelerPos", "Value", UMWVS.JibTrackTravelerPos, ""),
      CLE_TEXTE("MainTrackElem", "Value", UMWVS.MainTrackElem, ""),
      CLE_TEXTE("MainTrackTravelerPos", "Value", UMWVS.MainTrackTravelerPos, ""),
      CLE_TEXTE("BoomElem", "Value", UMWVS.BoomElem, ""),
      CLE_TEXTE("BoomLateralAngle", "Value", UMWVS.BoomLateralAngle, ""),
      CLE_TEXTE("BoomVerticalAngle", "Value", UMWVS.BoomVerticalAngle, ""),
      CLE_TEXTE("MastElem", "Value", UMWVS.MastElem, ""),
      CLE_TEXTE("TopControlArmElem", "Value", UMWVS.TopControlArmElem, ""),
      CLE_TEXTE("MastBallElem", "Value", UMWVS.MastBallElem, ""),
      CLE_TEXTE("MastRotationAngle", "Value", UMWVS.MastRotationAngle, ""),
      CLE_TEXTE("TopControlArmRotationAngle", "Value", UMWVS.TopControlArmRotationAngle, ""),
      CLE_TEXTE("MastTipFallOffElem", "Value", UMWVS.MastTipFallOffElem, ""),
      CLE_TEXTE("MastTipFallOffAngle", "Value", UMWVS.MastTipFallOffAngle, ""),
      CLE_TEXTE("MastRakeElem", "Value", UMWVS.MastRakeElem, ""),
      CLE_TEXTE("MastRakeAngle", "Value", UMWVS.MastRakeAngle, ""),
  };
  return t;
}

// Keys and fields differ in letter case here: "HeadCB1" fills HeadCb1 and "FootDR2" fills FootDr2.
// Keep the strings as they are when tidying the field names, since they are what identifies the
// values already stored.
ROUTINES_CLES(LoadUMWVS, SaveUMWVS, ClesUMWVS, "UMWVS")

// The table macro ends here: the folder is compiled in batches.
#undef CLE_ANCIENNE_ENTIER
