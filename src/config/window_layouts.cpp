/*
 * Moves window placements between a t_confWindows record and the settings store, and keeps the
 * main window's position usable. One table pairs each window's key name with its field in the
 * record; lookup, reading and writing all walk it, so they agree on names. Reading takes the
 * layout-wide values first, because the reset flag among them decides whether stored placements
 * are used at all. A closing window's placement can be put into its record, to be stored by the
 * next write.
 */
#include "config/window_layouts.h"

#include <algorithm>
#include <limits>

#include "config/UnitKwoIniFile.h"
#include "config/settings_values.h"
#include "platform/screens.h"

// The key text names the section in the store, so changing one detaches the placements already
// stored under it, while a field can be renamed freely. The initialiser must hold exactly
// kConfWindowsCount entries: one more does not compile, one fewer leaves a last entry with null
// pointers that the loops below would use. A new window therefore needs its field, its line here
// and a higher count together.
const std::array<t_confWindowKey, kConfWindowsCount> kConfWindowsKeys = {{
    {"confFormMainTrimora2004", &t_confWindows::confFormMainTrimora2004},
    {"confFormCoupe", &t_confWindows::confFormCoupe},
    {"confFormActionsTrimora2004", &t_confWindows::confFormActionsTrimora2004},
    {"confFormMouldEditor", &t_confWindows::confFormMouldEditor},
    {"confFormVisuSkeleton", &t_confWindows::confFormVisuSkeleton},
    {"confFormVisuSection", &t_confWindows::confFormVisuSection},
    {"confFormOutlineEditor", &t_confWindows::confFormOutlineEditor},
    {"confFormMouldProductor", &t_confWindows::confFormMouldProductor},
    {"confFormMouldNumbers", &t_confWindows::confFormMouldNumbers},
    {"confFormVoileAPlat", &t_confWindows::confFormVoileAPlat},
    {"confFormCoupeDialog", &t_confWindows::confFormCoupeDialog},
    {"confFormFabricSheet", &t_confWindows::confFormFabricSheet},
    {"confFormMaterials", &t_confWindows::confFormMaterials},
    {"confFormBattensNumbers", &t_confWindows::confFormBattensNumbers},
    {"confFormMainBateau", &t_confWindows::confFormMainBateau},
    {"confFormMainTriangu", &t_confWindows::confFormMainTriangu},
    {"confFormTrianguCorrectionFromMRU", &t_confWindows::confFormTrianguCorrectionFromMRU},
    {"confFormAero", &t_confWindows::confFormAero},
    {"confFormShortcut", &t_confWindows::confFormShortcut},
    {"confFormRig", &t_confWindows::confFormRig},
    {"confFormTrmO", &t_confWindows::ConfFormTrmO},
    {"confFormSelectProject", &t_confWindows::ConfFormSelectProject},
    {"confFormProducteurLoi", &t_confWindows::confFormProducteurLoi},
    {"confFormStringSailScriptEditor", &t_confWindows::confFormStringSailScriptEditor},
    {"confFormTrmBatch", &t_confWindows::confFormTrmBatch},
    {"confFormTrmBatch2", &t_confWindows::confFormTrmBatchOnlineDesign},
    {"confFormTrmBatch3", &t_confWindows::confFormTrmWizard},
    {"confFormHullDesigner", &t_confWindows::confFormHullDesigner},
    {"confFormAnalyse", &t_confWindows::confFormAnalyse},
    {"confFormSeamsTemplatesExport", &t_confWindows::confFormSeamsTemplatesExport},
    {"confFormQzBOFFileEdition", &t_confWindows::confFormQzBOFFileEdition},
    {"confFormQzInterface", &t_confWindows::confFormQzInterface},
    {"confFormQzSituationPublish", &t_confWindows::confFormQzSituationPublish},
    {"confFormStringSailInfo", &t_confWindows::confFormStringSailInfo},
    {"confFormSlidersScriptEditor", &t_confWindows::confFormSlidersScriptEditor},
    {"confFormCutAwayProperties", &t_confWindows::confFormCutAwayProperties},
    {"confFormSailOutlineDrawingProperties", &t_confWindows::confFormSailOutlineDrawingProperties},
    {"confFormPresentation", &t_confWindows::confFormPresentation},
    {"confFormTrmPicking", &t_confWindows::confFormTrmPicking},
    {"confFormMaterialLibrary", &t_confWindows::confFormMaterialLibrary},
    {"confFormEditOrnemoProperties", &t_confWindows::confFormEditOrnemoProperties},
    {"confFormCamFourreau", &t_confWindows::confFormCamFourreau},
    {"confFormPreExport", &t_confWindows::confFormPreExport},
    {"confFormBroadseamsCheck", &t_confWindows::confFormBroadseamsCheck},
    {"confFormDrawingImport", &t_confWindows::confFormDrawingImport},
    {"confFormSQLFileDialogSave", &t_confWindows::confFormSQLFileDialogSave},
    {"confFormSQLFileDialogOpen", &t_confWindows::confFormSQLFileDialogOpen},
    {"confFormFibreMix", &t_confWindows::confFormFibreMix},
    {"confFormCSTFileExportOptions", &t_confWindows::confFormCSTFileExportOptions},
    {"confFormQelPEditor", &t_confWindows::confFormQelPEditor},
    {"confFormFabricSheetPreview", &t_confWindows::confFormFabricSheetPreview},
    {"confFormDefineSimpleGeometry", &t_confWindows::confFormDefineSimpleGeometry},
    {"confFormSailVariables", &t_confWindows::confFormSailVariables},
    {"confFormStringSail2DExport", &t_confWindows::confFormStringSail2DExport},
    {"confFormDhowSailShaper", &t_confWindows::confFormDhowSailShaper},
    {"confFormSunPosParams", &t_confWindows::confFormSunPosParams},
    {"confFormWorldPosition", &t_confWindows::confFormWorldPosition},
    {"confFormVerticalCurves", &t_confWindows::confFormVerticalCurves},
    {"confFormBeamStructureCalculation", &t_confWindows::confFormBeamStructureCalculation},
    {"confFormWebPresentation", &t_confWindows::confFormWebPresentation},
    {"confFormFSIExtractedData", &t_confWindows::confFormFSIExtractedData},
    {"confFormShowHideStringScripts", &t_confWindows::confFormShowHideStringScripts},
    {"confForm3DPointsSelector", &t_confWindows::confForm3DPointsSelector},
    {"confFormProductionDetailsTemplateEditor", &t_confWindows::confFormProductionDetailsTemplateEditor},
    {"confFormFSIBatch", &t_confWindows::confFormFSIBatch},
    {"confFormVoileAPlatV2", &t_confWindows::confFormVoileAPlatV2},
    {"confFormSailEdgeLines", &t_confWindows::confFormSailEdgeLines},
    {"confFormBrevixForm", &t_confWindows::confFormBrevixForm},
    {"confFormEditCurveParams", &t_confWindows::confFormEditCurveParams},
    {"confFormNestingPreview", &t_confWindows::confFormNestingPreview},
    {"confFormWolfsonUnitCFDCommands", &t_confWindows::confFormWolfsonUnitCFDCommands},
    {"confFormOutlineNumbers", &t_confWindows::confFormOutlineNumbers},
    {"confFormSailChart", &t_confWindows::confFormSailChart},
    {"confFormSelectLayers", &t_confWindows::confFormSelectLayers},
    {"confFormCADToSail", &t_confWindows::confFormCADToSail},
    {"confFormEditBattenInternalPoints", &t_confWindows::confFormEditBattenInternalPoints},
    {"confFormUMWVS", &t_confWindows::confFormUMWVS},
    {"confFormTrmViewerAssociatedInformationPanel", &t_confWindows::confFormTrmViewerAssociatedInformationPanel},
    {"confFormImportPicture", &t_confWindows::confFormImportPicture},
    {"confFormImportHTML", &t_confWindows::confFormImportHTML},
    {"confFormAdditionalPanels", &t_confWindows::confFormAdditionalPanels},
    {"confFormSpreaderPatchesInfos", &t_confWindows::confFormSpreaderPatchesInfos},
    {"confFormFSIResultReportSettings", &t_confWindows::confFormFSIResultReportSettings},
    {"confFormEditReefEyelets", &t_confWindows::confFormEditReefEyelets},
    {"confFormEditColonnesFSISailData", &t_confWindows::confFormEditColonnesFSISailData},
    {"confFormTextureCompo", &t_confWindows::confFormTextureCompo},
    {"confFormQuickFiberSwitch", &t_confWindows::confFormQuickFiberSwitch},
    {"confFormUnitConverter", &t_confWindows::confFormUnitConverter},
    {"confFormFSISailAeroParameters", &t_confWindows::confFormFSISailAeroParameters},
    {"confFormCheckRigNames", &t_confWindows::confFormCheckRigNames},
    {"confFormAdditionalVariables", &t_confWindows::confFormAdditionalVariables},
    {"confFormConfigCFDExport", &t_confWindows::confFormConfigCFDExport},
}};

namespace {
const char* const kMiscSection = "Misc";

// Saturates instead of wrapping, so a result beyond the 32-bit range keeps its sign.
int32_t clampToInt32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

// Scans the table for an exact match. The pointer leads into p_layout itself, so writing through
// it changes the layout, and it is valid only as long as that object lives.
t_configWindow* FindConfigWindow(t_confWindows& p_layout, const std::string& p_key) {
  for (const t_confWindowKey& entry : kConfWindowsKeys) {
    if (p_key == entry.key) return &(p_layout.*entry.field);
  }
  return nullptr;
}

// Fills every field in either case: with p_reset the store is not consulted, and without it an
// absent entry gets the value a reset would give. A window never stored and one just reset thus
// look alike.
void ReadConfigWindow(t_KwoIniFile& p_store, const std::string& p_key, bool p_reset, t_configWindow& p_window) {
  if (p_reset) {
    // The values follow the declaration order visible, width, height, top, left, screen, which
    // differs from the order of the reads below.
    p_window = t_configWindow{true, -1, -1, -1, -1, 0};
    return;
  }
  p_window.visible = p_store.ReadBool(p_key, "visible", true);
  p_window.top = p_store.ReadInteger(p_key, "top", -1);
  p_window.left = p_store.ReadInteger(p_key, "left", -1);
  p_window.width = p_store.ReadInteger(p_key, "width", -1);
  p_window.height = p_store.ReadInteger(p_key, "height", -1);
  p_window.screen = p_store.ReadInteger(p_key, "screen", 0);
}

// p_layout.reset keeps the value read, and WriteConfWindows stores whatever it holds by then, so
// the request lasts until the field is cleared.
void ReadConfWindows(t_KwoIniFile& p_store, t_confWindows& p_layout) {
  p_layout.reset = p_store.ReadBool(kMiscSection, "ResetPositions", false);
  p_layout.isreset = p_layout.reset;
  p_layout.loadConfigFrom = TrimSettingText(p_store.ReadString(kMiscSection, "loadConfigFrom", ""));
  for (const t_confWindowKey& entry : kConfWindowsKeys) {
    t_configWindow& window = p_layout.*entry.field;
    // The fit below runs after a reset too: the corner (-1, -1) lies within the slack of a monitor
    // at (0, 0), so a reset main window keeps its -1 values there.
    ReadConfigWindow(p_store, entry.key, p_layout.reset, window);
    // Only the main window must never open off screen: the others can be reached from it.
    if (entry.field == &t_confWindows::confFormMainTrimora2004) FitWindowRecordToMonitor(window);
  }
  // These two are not kept in the store; clearing them stops a reused record from carrying an
  // earlier name or save request into the layout just read.
  p_layout.nom.clear();
  p_layout.saveConfigInto.clear();
}

// Entry names must stay equal to those in ReadConfigWindow, or a value written here comes back as
// its default. Values go out unchecked, so a width of -1 is stored as such and still means "no
// placement" when read.
void WriteConfigWindow(t_KwoIniFile& p_store, const std::string& p_key, const t_configWindow& p_window) {
  p_store.WriteBool(p_key, "visible", p_window.visible);
  p_store.WriteInteger(p_key, "top", p_window.top);
  p_store.WriteInteger(p_key, "left", p_window.left);
  p_store.WriteInteger(p_key, "width", p_window.width);
  p_store.WriteInteger(p_key, "height", p_window.height);
  p_store.WriteInteger(p_key, "screen", p_window.screen);
}

// Writes each record of the table, including those at their defaults. nom, isreset and
// saveConfigInto are left out, as ReadConfWindows sets them itself.
void WriteConfWindows(t_KwoIniFile& p_store, const t_confWindows& p_layout) {
  p_store.WriteBool(kMiscSection, "ResetPositions", p_layout.reset);
  p_store.WriteString(kMiscSection, "loadConfigFrom", p_layout.loadConfigFrom);
  for (const t_confWindowKey& entry : kConfWindowsKeys) {
    WriteConfigWindow(p_store, entry.key, p_layout.*entry.field);
  }
}

// Judges the record by its top-left corner alone: on a monitor from 0 to 1080, a window at top 900
// with height 600 stays, although its lower part lies beyond the edge.
void FitWindowRecordToMonitor(t_configWindow& p_window) {
  TRect monitor;
  if (!MonitorFromPoint(TPoint{p_window.left, p_window.top}, monitor)) return;
  // Stored values come from a file: work in 64 bits so no sum wraps.
  int64_t top = p_window.top, left = p_window.left;
  int64_t monitorTop = monitor.Top, monitorLeft = monitor.Left;
  // One pixel of slack above and left of the monitor, as windows sit with their frame.
  if (top < monitorTop - 1) top = monitorTop - 1;
  if (left < monitorLeft - 1) left = monitorLeft - 1;
  // A corner past the lower edge moves up until the window ends at that edge: on a monitor from 0
  // to 1080, top 1500 with height 600 gives 1080 - 600 = 480. The next line does the same for the
  // right edge with the width.
  if (top > monitorTop + monitor.Height()) top = monitorTop + monitor.Height() - p_window.height;
  if (left > monitorLeft + monitor.Width()) left = monitorLeft + monitor.Width() - p_window.width;
  // A stored height of -2147483648 would turn top 1500 into 1080 + 2147483648 = 2147484728, past
  // the 32-bit range; the clamp stores 2147483647.
  p_window.top = clampToInt32(top);
  p_window.left = clampToInt32(left);
}

// The four numbers come as width, height, top, left and share one type, so swapped arguments
// compile without complaint.
void FillWindowRecord(t_configWindow& p_window, int32_t p_width, int32_t p_height, int32_t p_top,
                      int32_t p_left, bool p_visible) {
  p_window.visible = p_visible;
  p_window.width = p_width;
  p_window.height = p_height;
  p_window.top = p_top;
  p_window.left = p_left;
  // FitWindowRecordToMonitor finds the monitor from the corner and not from this index, so the
  // position alone decides where the window is fitted.
  p_window.screen = 0;
}
