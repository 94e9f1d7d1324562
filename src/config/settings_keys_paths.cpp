/*
 * Ties the fields of a configuration record, of named elements and of one plain string to section
 * and key names in the settings store. Each table function builds its descriptors on the first
 * call and returns the same vector afterwards; a row joins section, key, value kind, getter and
 * setter, default and, where needed, a fallback lambda and a flag. The routines at the end hand a
 * table and a group name to the shared load and save code, so one list of rows serves both
 * directions. Named elements also pass their own section. Row order counts where a fallback reads
 * another field.
 */
#include "config/settings_keys_paths.h"

#include "config/UnitTypeTrimora2004.h"
#include "config/settings_keys.h"
#include "config/settings_path_defaults.h"

namespace {

using R = t_configRecord;
using E = t_configFabrikSheet;
using t_table = std::vector<t_descripteurCle<R>>;

}  // namespace

// The section and key strings are what existing stores contain, and they need not resemble the
// field: Sordi2000 under Editeur fills Paths.PanelEditor, and XMLFile under VeloscanInterface
// fills Paths.QzXMLFile. Renaming a field touches only its row, but changing a string leaves the
// value saved under the old one unread. Similar keys are separate settings: Export fills
// ExportPath while ExportedFiles fills ExportedFilesPath. Sections recur throughout the table, so
// a new row does not have to sit next to others of its section.
const t_table& ClesPath() {
  // Two rows fall back on another path when their own key is missing: FSITools takes ExportPath,
  // and DXFLogos takes what FolderOf makes of MaterialsFile. The lambda sees the record while it
  // is being filled, so with rows taken from top to bottom the Export and Materials rows must stay
  // above the rows that read them. Moved below, they would hand over whatever the field held
  // before the load. With Export stored as D:\Out and no FSITools key, FSIToolsFolder becomes
  // D:\Out.
  static const t_table t = {
      {"Editeur", "Sordi2000", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.PanelEditor), DefautTexte("")},
      {"Editeur", "Plexaro", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.PlexaroFile), DefautTexte("")},
      {"ConfigFiles", "Materials", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.MaterialsFile), DefautTexte("")},
      {"ConfigFiles", "BattenLengths", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.BattenLengthsFile), DefautTexte("")},
      {"ConfigFiles", "ProductionDetailsTemplates", t_genreCle::Texte,
       CHAMP_TEXTE_CLE(R, Paths.ProductionDetailsTemplatesFile), DefautTexte("")},
      {"WorkingFolders", "Open", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.LastOpenedFile), DefautTexte("")},
      {"WorkingFolders", "Save", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.LastSavedFile), DefautTexte("")},
      {"WorkingFolders", "OpenOrSave", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.LastOpenedOrSavedFile),
       DefautTexte("")},
      {"WorkingFolders", "LastTrmPickingFile", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.LastTrmPickingFile),
       DefautTexte("")},
      {"Folders", "MRules", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.MRulesPath), DefautTexte("")},
      {"Folders", "ERules", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.ERulesPath), DefautTexte("")},
      {"Folders", "Models", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.ModelsPath), DefautTexte("")},
      {"Folders", "Projects", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.ProjectsPath), DefautTexte("")},
      {"Folders", "Export", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.ExportPath), DefautTexte("")},
      {"Folders", "GlobalLayout", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.GlobalLayoutPath), DefautTexte("")},
      {"Folders", "BattensLayout", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.BattensLayoutPath), DefautTexte("")},
      {"Folders", "SeamsLayout", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.SeamsLayoutPath), DefautTexte("")},
      {"Folders", "PatchesLayout", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.PatchesLayoutPath), DefautTexte("")},
      {"Folders", "ThreadsLayout", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.ThreadsLayoutPath), DefautTexte("")},
      {"Folders", "DetailsLayout", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.DetailsLayoutPath), DefautTexte("")},
      {"Folders", "ProductionDetailsLayout", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.ProductionDetailsLayoutPath),
       DefautTexte("")},
      {"Folders", "RigGroups", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.RigGroupsPath), DefautTexte("")},
      {"ConfigFiles", "Fibres", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.FibresFile), DefautTexte("")},
      {"ConfigFiles", "StringerHeadFibresMix", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.StringerHeadFibresMixFile),
       DefautTexte("")},
      {"VeloscanInterface", "XMLFile", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.QzXMLFile), DefautTexte("")},
      {"VeloscanInterface", "PictureFile", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.QzPictureFile), DefautTexte("")},
      {"Folders", "ExportedFiles", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.ExportedFilesPath), DefautTexte("")},
      {"Folders", "TempFolder", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.TempFolder), DefautTexte("")},
      {"Folders", "DefaultExportPathIsProjectFolder", t_genreCle::Booleen,
       CHAMP_CLE(R, Paths.DefaultExportPathIsProjectFolder), DefautNombre(false)},
      {"Folders", "FSITools", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.FSIToolsFolder), DefautTexte(""),
       [](const R& r, t_valeurCle& v) { v.texte = r.Paths.ExportPath; }},
      {"Folders", "FSITemp", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.FSITempFolder), DefautTexte("")},
      {"Folders", "DXFLogos", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.DXFLogosFolder), DefautTexte(""),
       [](const R& r, t_valeurCle& v) { v.texte = FolderOf(r.Paths.MaterialsFile); }},
      {"ConfigFiles", "FSILibrary", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.FSILibraryFile), DefautTexte("")},
      {"ConfigFiles", "Tapes", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.TapesFile), DefautTexte("")},
      {"Folders", "PemrakPath", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.PemrakPath), DefautTexte("")},
      {"ConfigFiles", "DefaultPanelExportSettings", t_genreCle::Texte,
       CHAMP_TEXTE_CLE(R, Paths.DefaultPanelExportSettingsFile), DefautTexte("")},
      {"ConfigFiles", "DefaultVariablesList", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.DefaultVariablesListFile),
       DefautTexte("")},
      {"ConfigFiles", "DefaultRigNamesList", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Paths.DefaultRigNamesListFile),
       DefautTexte("")},
  };
  // The vector is static, so the reference stays valid until the program ends and callers can keep
  // it without a copy. The same holds for the other tables here.
  return t;
}

// Here the option name is the section and the key is always Value, the reverse of the named
// configurations below, where the option name is the key. A row copied from one table to the other
// therefore has to be turned round, or it will look in the wrong place. The record field also
// needs its FabrikSheet prefix here, because this table works on the whole record and not on one
// element.
const t_table& ClesFabrikSheet() {
  // In the first row the fixed default is true but the fallback gives 0, which shows that the
  // lambda decides when a key is missing. The numbering rows use this to follow UseZoneNumbering.
  // If it is 0, a missing UseGlobalID becomes 1 and a missing UseZoneID becomes 0; if it is 1,
  // they become 0 and 1. So a store without the newer keys still ends up with exactly one of the
  // two set, for panels and for patches alike. UseZoneNumbering has to stay above these rows,
  // since they read it from the record.
  static const t_table t = {
      // Missing: false; saving always writes true.
      {"RegistrySaveValid", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.RegistrySaveValid),
       DefautNombre(true), [](const R&, t_valeurCle& v) { v.nombre = 0; }, cleConstante},
      {"DesignersName", "Value", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, FabrikSheet.DesignersName), DefautTexte("")},
      {"FabricsName", "Value", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, FabrikSheet.FabricsName), DefautTexte("")},
      {"LogoPath", "Value", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, FabrikSheet.LogoPath), DefautTexte("")},
      {"UseMaterialName", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.UseMaterialName), DefautNombre(false)},
      {"OneLineForOnePatchGroup", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.OneLineForOnePatchGroup),
       DefautNombre(true)},
      {"DisplayPatchesAliasInPatchLayoutView", "Value", t_genreCle::Booleen,
       CHAMP_CLE(R, FabrikSheet.DisplayPatchesAliasInPatchLayoutView), DefautNombre(false)},
      {"DisplayPatchesNumbersOnDrawing", "Value", t_genreCle::Booleen,
       CHAMP_CLE(R, FabrikSheet.DisplayPatchesNumbersOnDrawing), DefautNombre(false)},
      {"DisplayPatchesAliasOnDrawing", "Value", t_genreCle::Booleen,
       CHAMP_CLE(R, FabrikSheet.DisplayPatchesAliasOnDrawing), DefautNombre(false)},
      {"NoIdNumbersOnlyDrawings", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.NoIdNumbersOnlyDrawings),
       DefautNombre(false)},
      {"HideLuffLeechRoachAfterBroadseamingValues", "Value", t_genreCle::Booleen,
       CHAMP_CLE(R, FabrikSheet.HideLuffLeechRoachAfterBroadseamingValues), DefautNombre(false)},
      {"UseZoneNumbering", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.UseZoneNumbering),
       DefautNombre(false)},
      {"PanelsNumbering_UseAlias", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.PanelsNumbering_UseAlias),
       DefautNombre(false)},
      {"PanelsNumbering_UseGlobalID", "Value", t_genreCle::Booleen,
       CHAMP_CLE(R, FabrikSheet.PanelsNumbering_UseGlobalID),
       DefautNombre(true), [](const R& r, t_valeurCle& v) { v.nombre = !r.FabrikSheet.UseZoneNumbering; }},
      {"PanelsNumbering_UseZoneID", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.PanelsNumbering_UseZoneID),
       DefautNombre(false), [](const R& r, t_valeurCle& v) { v.nombre = r.FabrikSheet.UseZoneNumbering; }},
      {"PatchesNumbering_UseAlias", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.PatchesNumbering_UseAlias),
       DefautNombre(false)},
      {"PatchesNumbering_UseGlobalID", "Value", t_genreCle::Booleen,
       CHAMP_CLE(R, FabrikSheet.PatchesNumbering_UseGlobalID),
       DefautNombre(true), [](const R& r, t_valeurCle& v) { v.nombre = !r.FabrikSheet.UseZoneNumbering; }},
      {"PatchesNumbering_UseZoneID", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.PatchesNumbering_UseZoneID),
       DefautNombre(false), [](const R& r, t_valeurCle& v) { v.nombre = r.FabrikSheet.UseZoneNumbering; }},
      {"FlipGlobalView", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.FlipGlobalView), DefautNombre(false)},
      {"FlipPatchesView", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.FlipPatchesView), DefautNombre(false)},
      {"DisplayZoneID", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.DisplayZoneID), DefautNombre(true)},
      {"DrawSeamWidth", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.DrawSeamWidth), DefautNombre(false)},
      {"DrawZoneSeamWidth", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.DrawZoneSeamWidth),
       DefautNombre(true)},
      {"DispPanelMat", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.DispPanelMat), DefautNombre(true)},
      {"DispPatchMat", "Value", t_genreCle::Booleen, CHAMP_CLE(R, FabrikSheet.DispPatchMat), DefautNombre(true)},
      {"InsertBrevixmentsBeforeNotes", "Value", t_genreCle::Booleen,
       CHAMP_CLE(R, FabrikSheet.InsertBrevixmentsBeforeNotes), DefautNombre(false)},
      {"DisplayOutlineModifications", "Value", t_genreCle::Booleen,
       CHAMP_CLE(R, FabrikSheet.DisplayOutlineModifications), DefautNombre(false)},
      {"UseRealLayoutForLuffBeforeBroadseaming", "Value", t_genreCle::Booleen,
       CHAMP_CLE(R, FabrikSheet.UseRealLayoutForLuffBeforeBroadseaming), DefautNombre(false)},
      {"PagesSelection", "Value", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, FabrikSheet.PagesSelection), DefautTexte("")},
  };
  return t;
}

// The options of one named configuration. Many names match the general FabrikSheet table, but the
// two lists are independent and their defaults differ: OneLineForOnePatchGroup, DrawZoneSeamWidth
// and DisplayZoneID start true there and false here, and the names and logo path start as a
// question mark here. Some fields are also spelled differently, such as DisplayPatchesNumber here
// against DisplayPatchesNumbersOnDrawing there. Changing an option in one table does not carry
// over to the other. The element's nom has no row, because the section name already holds it.
const std::vector<t_descripteurCle<E>>& ClesConfigFabrikSheet() {
  // The BlackAndWhite and ColorMode rows belong together and must stay in this order.
  // BlackAndWhite has no field and is flagged cleAncienne; the ColorMode fallback does not look at
  // the element but converts the number already in v. An incoming 1 becomes mode 0 and an incoming
  // 0 becomes mode 1, so a row put between the two could feed it an unrelated number. The zone
  // numbering fallbacks work as in the general table and need UseZoneNumbering above them.
  // MeasurementSizeMinDefTetiere is kept as text, 0.1 by default, so code that calculates with it
  // has to parse it first.
  static const std::vector<t_descripteurCle<E>> t = {
      {"", "NoIdNumbersOnlyDrawings", t_genreCle::Booleen, CHAMP_CLE(E, NoIdNumbersOnlyDrawings), DefautNombre(false)},
      {"", "UseZoneNumbering", t_genreCle::Booleen, CHAMP_CLE(E, UseZoneNumbering), DefautNombre(false)},
      {"", "PanelsNumbering_UseAlias", t_genreCle::Booleen, CHAMP_CLE(E, PanelsNumbering_UseAlias),
       DefautNombre(false)},
      {"", "PanelsNumbering_UseGlobalID", t_genreCle::Booleen, CHAMP_CLE(E, PanelsNumbering_UseGlobalID),
       DefautNombre(true), [](const E& e, t_valeurCle& v) { v.nombre = !e.UseZoneNumbering; }},
      {"", "PanelsNumbering_UseZoneID", t_genreCle::Booleen, CHAMP_CLE(E, PanelsNumbering_UseZoneID),
       DefautNombre(false), [](const E& e, t_valeurCle& v) { v.nombre = e.UseZoneNumbering; }},
      {"", "PatchesNumbering_UseAlias", t_genreCle::Booleen, CHAMP_CLE(E, PatchesNumbering_UseAlias),
       DefautNombre(false)},
      {"", "PatchesNumbering_UseGlobalID", t_genreCle::Booleen, CHAMP_CLE(E, PatchesNumbering_UseGlobalID),
       DefautNombre(true), [](const E& e, t_valeurCle& v) { v.nombre = !e.UseZoneNumbering; }},
      {"", "PatchesNumbering_UseZoneID", t_genreCle::Booleen, CHAMP_CLE(E, PatchesNumbering_UseZoneID),
       DefautNombre(false), [](const E& e, t_valeurCle& v) { v.nombre = e.UseZoneNumbering; }},
      {"", "FlipGlobalView", t_genreCle::Booleen, CHAMP_CLE(E, FlipGlobalView), DefautNombre(false)},
      {"", "FlipPatchesView", t_genreCle::Booleen, CHAMP_CLE(E, FlipPatchesView), DefautNombre(false)},
      {"", "PenWidth", t_genreCle::Entier, CHAMP_CLE(E, PenWidth), DefautNombre(3)},
      {"", "BlackAndWhite", t_genreCle::Booleen, SANS_CHAMP_CLE, DefautNombre(true), nullptr, cleAncienne},
      // Black and white is mode 0.
      {"", "ColorMode", t_genreCle::Entier, CHAMP_CLE(E, ColorMode), DefautNombre(0),
       [](const E&, t_valeurCle& v) { v.nombre = v.nombre != 0 ? 0 : 1; }},
      {"", "FillPanelsWithMaterialColors", t_genreCle::Booleen, CHAMP_CLE(E, FillPanelsWithMaterialColors),
       DefautNombre(false)},
      {"", "FillTextBackgroundPanelLayout", t_genreCle::Booleen, CHAMP_CLE(E, FillTextBackgroundPanelLayout),
       DefautNombre(false)},
      {"", "ShowYarnsInPanelView", t_genreCle::Booleen, CHAMP_CLE(E, ShowYarnsInPanelView), DefautNombre(false)},
      {"", "OneLineForOnePatchGroup", t_genreCle::Booleen, CHAMP_CLE(E, OneLineForOnePatchGroup), DefautNombre(false)},
      {"", "DisplayPatchesAliasInPatchLayoutView", t_genreCle::Booleen,
       CHAMP_CLE(E, DisplayPatchesAliasInPatchLayoutView), DefautNombre(false)},
      {"", "DrawSeamWidth", t_genreCle::Booleen, CHAMP_CLE(E, DrawSeamWidth), DefautNombre(false)},
      {"", "DrawZoneSeamWidth", t_genreCle::Booleen, CHAMP_CLE(E, DrawZoneSeamWidth), DefautNombre(false)},
      {"", "DisplayPatchesNumber", t_genreCle::Booleen, CHAMP_CLE(E, DisplayPatchesNumber), DefautNombre(false)},
      {"", "DisplayPatchesAlias", t_genreCle::Booleen, CHAMP_CLE(E, DisplayPatchesAlias), DefautNombre(false)},
      {"", "DisplayZoneID", t_genreCle::Booleen, CHAMP_CLE(E, DisplayZoneID), DefautNombre(false)},
      {"", "PanelGeometryNbPointParPince", t_genreCle::Entier, CHAMP_CLE(E, PanelGeometryNbPointParPince),
       DefautNombre(5)},
      {"", "DispPanelMat", t_genreCle::Booleen, CHAMP_CLE(E, DispPanelMat), DefautNombre(true)},
      {"", "DispPatchMat", t_genreCle::Booleen, CHAMP_CLE(E, DispPatchMat), DefautNombre(true)},
      {"", "InsertBrevixmentsBeforeNotes", t_genreCle::Booleen, CHAMP_CLE(E, InsertBrevixmentsBeforeNotes),
       DefautNombre(false)},
      {"", "DisplayOutlineModifications", t_genreCle::Booleen, CHAMP_CLE(E, DisplayOutlineModifications),
       DefautNombre(false)},
      {"", "UseRealLayoutForLuffBeforeBroadseaming", t_genreCle::Booleen,
       CHAMP_CLE(E, UseRealLayoutForLuffBeforeBroadseaming), DefautNombre(false)},
      {"", "DesignerName", t_genreCle::Texte, CHAMP_TEXTE_CLE(E, DesignerName), DefautTexte("?")},
      {"", "CompanyName", t_genreCle::Texte, CHAMP_TEXTE_CLE(E, CompanyName), DefautTexte("?")},
      {"", "LogoFilePath", t_genreCle::Texte, CHAMP_TEXTE_CLE(E, LogoFilePath), DefautTexte("?")},
      {"", "MeasurementUnit", t_genreCle::Entier, CHAMP_CLE(E, MeasurementUnit), DefautNombre(1)},
      {"", "MeasurementHideLuffLeechRoachAfterBroadseamingValues", t_genreCle::Booleen,
       CHAMP_CLE(E, MeasurementHideLuffLeechRoachAfterBroadseamingValues), DefautNombre(false)},
      {"", "MeasurementSizeMinDefTetiere", t_genreCle::Texte, CHAMP_TEXTE_CLE(E, MeasurementSizeMinDefTetiere),
       DefautTexte("0.1")},
      {"", "CV_SailView", t_genreCle::Entier, CHAMP_CLE(E, CV_SailView), DefautNombre(0)},
      {"", "CV_SailViewMode", t_genreCle::Entier, CHAMP_CLE(E, CV_SailViewMode), DefautNombre(1)},
      {"", "CV_Options", t_genreCle::Texte, CHAMP_TEXTE_CLE(E, CV_Options), DefautTexte("")},
      {"", "CV_DisplayAllYarnsInsteadOfPasses", t_genreCle::Booleen, CHAMP_CLE(E, CV_DisplayAllYarnsInsteadOfPasses),
       DefautNombre(false)},
      {"", "CV_FillPanelsAndPatches", t_genreCle::Booleen, CHAMP_CLE(E, CV_FillPanelsAndPatches), DefautNombre(false)},
      {"", "CV_FillTextBackground", t_genreCle::Booleen, CHAMP_CLE(E, CV_FillTextBackground), DefautNombre(false)},
      {"", "CV_TextOut", t_genreCle::Texte, CHAMP_TEXTE_CLE(E, CV_TextOut), DefautTexte("")},
      {"", "CV_MaterialNamesOut", t_genreCle::Texte, CHAMP_TEXTE_CLE(E, CV_MaterialNamesOut), DefautTexte("")},
      {"", "PagePanelLayout", t_genreCle::Booleen, CHAMP_CLE(E, PagePanelLayout), DefautNombre(true)},
      {"", "PagePatchLayout", t_genreCle::Booleen, CHAMP_CLE(E, PagePatchLayout), DefautNombre(true)},
      {"", "PageMeasurementCheckList", t_genreCle::Booleen, CHAMP_CLE(E, PageMeasurementCheckList), DefautNombre(true)},
      {"", "PageDesigner2", t_genreCle::Booleen, CHAMP_CLE(E, PageDesigner2), DefautNombre(true)},
      {"", "PagePanelsNumber", t_genreCle::Booleen, CHAMP_CLE(E, PagePanelsNumber), DefautNombre(false)},
      {"", "PageStringSail", t_genreCle::Booleen, CHAMP_CLE(E, PageStringSail), DefautNombre(false)},
      {"", "PageCustom", t_genreCle::Booleen, CHAMP_CLE(E, PageCustom), DefautNombre(false)},
      {"", "PageProdDetails", t_genreCle::Booleen, CHAMP_CLE(E, PageProdDetails), DefautNombre(false)},
  };
  return t;
}

// Each column has its own section with the width under Value. The default of -10 is passed on as
// it stands, so the code that lays out the columns has to cope with a negative number when nothing
// was stored. A new column needs both a field and a row here; without the row its width would not
// survive a restart.
const t_table& ClesFormMaterialLibrary() {
  static const t_table t = {
      {"ColSize_Fullname", "Value", t_genreCle::Entier, CHAMP_CLE(R, FormMaterialLibrary.ColSize_Fullname),
       DefautNombre(-10)},
      {"ColSize_Company", "Value", t_genreCle::Entier, CHAMP_CLE(R, FormMaterialLibrary.ColSize_Company),
       DefautNombre(-10)},
      {"ColSize_Material", "Value", t_genreCle::Entier, CHAMP_CLE(R, FormMaterialLibrary.ColSize_Material),
       DefautNombre(-10)},
      {"ColSize_Category", "Value", t_genreCle::Entier, CHAMP_CLE(R, FormMaterialLibrary.ColSize_Category),
       DefautNombre(-10)},
      {"ColSize_Width", "Value", t_genreCle::Entier, CHAMP_CLE(R, FormMaterialLibrary.ColSize_Width),
       DefautNombre(-10)},
      {"ColSize_Color", "Value", t_genreCle::Entier, CHAMP_CLE(R, FormMaterialLibrary.ColSize_Color),
       DefautNombre(-10)},
      {"ColSize_Desc", "Value", t_genreCle::Entier, CHAMP_CLE(R, FormMaterialLibrary.ColSize_Desc), DefautNombre(-10)},
      {"ColSize_SurfaceWeight", "Value", t_genreCle::Entier, CHAMP_CLE(R, FormMaterialLibrary.ColSize_SurfaceWeight),
       DefautNombre(-10)},
      {"ColSize_Thickness", "Value", t_genreCle::Entier, CHAMP_CLE(R, FormMaterialLibrary.ColSize_Thickness),
       DefautNombre(-10)},
      {"ColSize_Stiffness", "Value", t_genreCle::Entier, CHAMP_CLE(R, FormMaterialLibrary.ColSize_Stiffness),
       DefautNombre(-10)},
      {"ColSize_Archive", "Value", t_genreCle::Entier, CHAMP_CLE(R, FormMaterialLibrary.ColSize_Archive),
       DefautNombre(-10)},
  };
  return t;
}
// The record type of this table is the string itself, so the getter and setter copy the whole
// value instead of picking a member, and the field macros are not used. That keeps the
// installation folder outside t_configRecord, where a save of the record could otherwise pick it
// up.
const std::vector<t_descripteurCle<std::string>>& ClesStarterPack() {
  // The getter completes the descriptor, but cleLectureSeule marks the row as read only and this
  // module offers no matching save routine. The null pointer before the flag fills the fallback's
  // place: the flag comes after it, so it cannot simply be left out.
  static const std::vector<t_descripteurCle<std::string>> t = {
      {"Path", "Install", t_genreCle::Texte, [](const std::string& s, t_valeurCle& v) { v.texte = s; },
       [](std::string& s, const t_valeurCle& v) { s = v.texte; }, DefautTexte(""), nullptr, cleLectureSeule},
  };
  return t;
}

// The index has a table of its own although it shares the FabrikSheet group, so it can be loaded
// and saved separately from the general options. The key indexFabrikSheetConfEnCour differs in
// spelling from the field FabrikSheetConfigEnCours, and the key has to stay as it is for stored
// values to be found. A missing key gives -1, which must be checked before it is used as a
// position in a list.
const t_table& ClesFabrikSheetConfigIndex() {
  static const t_table t = {
      {"FabrikSheetConfig", "indexFabrikSheetConfEnCour", t_genreCle::Entier,
       CHAMP_CLE(R, FabrikSheet.FabrikSheetConfigEnCours), DefautNombre(-1)},
  };
  return t;
}

// DefaultExcelFile names the section here and Filename the key. The named exports also use a
// Filename key, but below ExcelSettings/Settings and their own section, so the two do not collide.
const t_table& ClesExcelSettings() {
  static const t_table t = {
      {"DefaultExcelFile", "Filename", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, ExcelSettings.DefaultExcelFile),
       DefautTexte("")},
  };
  return t;
}

// Unlike the rows of a named sheet configuration, these carry sections of their own, ExcelFile and
// Software, which divide the keys again inside the element's section. For an element called Std,
// the template file is thus Filename in ExcelFile below Std, in the group ExcelSettings/Settings.
// The file format is -1 when nothing was stored, and that number reaches the setting unchanged.
const std::vector<t_descripteurCle<t_ExcelSetting>>& ClesExcelSetting() {
  using X = t_ExcelSetting;
  static const std::vector<t_descripteurCle<X>> t = {
      {"ExcelFile", "Filename", t_genreCle::Texte, CHAMP_TEXTE_CLE(X, TemplateFile), DefautTexte("")},
      {"Software", "val", t_genreCle::Entier, CHAMP_CLE(X, ExportFileFormat), DefautNombre(-1)},
  };
  return t;
}

// The macro defines the load and save routines declared in the header from their two names, the
// table function and the group name. It fits groups that live in t_configRecord and need no
// section from the caller; the other routines are written out. Both directions get the same group
// string, so they cannot drift apart.
ROUTINES_CLES(LoadPath, SavePath, ClesPath, "Path")
void LoadStarterPack(t_KwoIniFile& p_store, std::string& p_installFolder) {
  // The target is the caller's string, not the record, so the caller has to keep the folder itself
  // if it is needed later.
  ChargerCles(p_store, p_installFolder, ClesStarterPack(), "StarterPack");
}
// Both pairs use the group FabrikSheet but different tables. Saving the general options does not
// write the current index, and saving the index does not write the options, so a complete save
// calls both.
ROUTINES_CLES(LoadFabrikSheet, SaveFabrikSheet, ClesFabrikSheet, "FabrikSheet")
ROUTINES_CLES(LoadFabrikSheetConfigIndex, SaveFabrikSheetConfigIndex, ClesFabrikSheetConfigIndex, "FabrikSheet")
void LoadConfigFabrikSheet(t_KwoIniFile& p_store, const std::string& p_section, t_configFabrikSheet& p_config) {
  // No row touches nom, so it is set after the keys are read. A caller may even pass the element's
  // own nom as p_section: the load leaves it alone and the assignment then copies it onto itself.
  ChargerCles(p_store, p_config, ClesConfigFabrikSheet(), "FabrikSheet/FabrikSheetConfig", p_section);
  p_config.nom = p_section;
}
// The section comes from nom as it is now, not from where the element was loaded. An element
// loaded from A and renamed to B is written under B, and this routine does nothing about the keys
// left under A. Names must be unique within the list, since two elements with the same nom write
// to one section and the later one wins.
void SaveConfigFabrikSheet(t_KwoIniFile& p_store, const t_configFabrikSheet& p_config) {
  SauverCles(p_store, p_config, ClesConfigFabrikSheet(), "FabrikSheet/FabrikSheetConfig", p_config.nom);
}
ROUTINES_CLES(LoadExcelSettings, SaveExcelSettings, ClesExcelSettings, "ExcelSettings")
void LoadExcelSetting(t_KwoIniFile& p_store, const std::string& p_section, t_ExcelSetting& p_setting) {
  // Passes the element's section on beside the group, and the sections in the rows come below it.
  // As with the sheet configurations, nom is set last so that a later save goes back to the same
  // place.
  ChargerCles(p_store, p_setting, ClesExcelSetting(), "ExcelSettings/Settings", p_section);
  p_setting.nom = p_section;
}
// Writes the template file and file format only. The caller has to save the variable values of the
// export itself, under the same name, or the two parts no longer match.
void SaveExcelSetting(t_KwoIniFile& p_store, const t_ExcelSetting& p_setting) {
  SauverCles(p_store, p_setting, ClesExcelSetting(), "ExcelSettings/Settings", p_setting.nom);
}
// The widths are saved as one group, so saving after a single column was resized also writes the
// current value of every other column in the table.
ROUTINES_CLES(LoadFormMaterialLibrary, SaveFormMaterialLibrary, ClesFormMaterialLibrary, "FormMaterialLibrary")
