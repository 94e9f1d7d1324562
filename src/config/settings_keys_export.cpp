/*
 * Builds the key tables of the broadseams window and panel export groups and supplies their load
 * and save routines. The broadseams table is written out by hand. The panel export table is
 * generated at compile time: each section and ident pair is matched by name to an entry of
 * kPanelExportValues, whose kind, default and rule then shape the descriptor. ChargerCles and
 * SauverCles walk the finished tables in order. That order matters, because some defaults are
 * computed from fields loaded earlier in the same pass, and one from the Misc record, which has to
 * be loaded first.
 */
#include "config/settings_keys_export.h"

#include <array>
#include <cstddef>
#include <utility>

#include "config/UnitTypeTrimora2004.h"
#include "config/panel_export_values.h"

namespace {

using R = t_configRecord;
using namespace panel_export_detail;

// The working settings keep each preset value under a section and an ident of its own. A
// key names its value by its section alone, or by section and ident run together.
struct t_clePanelExport {
  // Both strings are the names in the store, so changing one makes a value already saved under the
  // old name unreachable. The array below has as many rows as kPanelExportValues has entries: a
  // row too many does not compile, and a row left out holds null pointers, which the compile-time
  // name search cannot read.
  const char* section;
  const char* ident;
};

// In loading order (the save-only smoothing coefficient last).
constexpr std::array<t_clePanelExport, kPanelExportValues.size()> kClesPanelExport = {{
    {"FileFormat", "Index"},
    {"NTVMode", "Index"},
    {"UCMode", "Index"},
    {"OneGroupForOneMaterial", "active"},
    {"OneFolderForOneMaterial", "active"},
    {"LaunchPanelEditor", "active"},
    {"FilenameRequest", "active"},
    {"DefaultExportFolder", "active"},
    {"FilenameIncludeRoot", "active"},
    {"FilenameIncludeZoneId", "active"},
    {"FilenameIncludeGeneralId", "active"},
    {"FilenameIncludeSeparator", "active"},
    {"IntegrateOverlapTracing", "active"},
    {"IntegrateOverlapTracingZone", "active"},
    {"SeamAssemblingMarks", "Count"},
    {"IntegrateTracingOnPatches", "active"},
    {"OptimizeCurves", "active"},
    {"QuarnelExport", "active"},
    {"PlotFlatLuffMarks", "active"},
    {"ExportMaterialRefInsteadOfMaterialID", "active"},
    {"IntegrateBattenStripe", "active"},
    {"IntegrateReefStripe", "active"},
    {"IntegrateReefPatchesAlignmentMarks", "active"},
    {"ReefStripePosition", "Index"},
    {"DoubleMarksForReefEyelets", "active"},
    {"PlotOnlyExtremitiesOfShapeStripes", "active"},
    {"PlotOnlyExtremitiesOfBattens", "active"},
    {"PlotBattenPocketMarks", "active"},
    {"PlotWindows", "active"},
    {"PlotOnlyCornersOfWindows", "active"},
    {"IncludeDetailMark", "active"},
    {"IncludeDetailMark2", "active"},
    {"ConvertMarkToCross", "active"},
    {"UseDifferentMarks", "active"},
    {"CoteBattenStripe", "cote"},
    {"CrossSize", "size"},
    {"CornersOfWindowsMaxSize", "size"},
    {"AngleDegThresholdASCIIExport", "val"},
    {"InternalElementsTrimmingDist", "val"},
    {"AddPanelsNumbers", "active"},
    {"NumberHeight", "size"},
    {"NumberDensity", "density"},
    {"NumberOffset", "size"},
    {"NumberTrace", "trace"},
    {"NumberOnlyOne", "trace"},
    {"NumbersOnOneSeam", "val"},
    {"NumberOnlyOnePatches", "trace"},
    {"NumbersOnOneSeamPatches", "val"},
    {"NumberRoot", "trace"},
    {"NumberAlias", "trace"},
    {"NumberGlobalID", "trace"},
    {"NumberZoneID", "trace"},
    {"NumberZoneIDZ", "trace"},
    {"NumberZoneIDidZ", "trace"},
    {"NumberSeparator", "trace"},
    {"NumberRootPatches", "trace"},
    {"NumberAliasPatches", "trace"},
    {"NumberGlobalIDPatches", "trace"},
    {"NumberZoneIDPatches", "trace"},
    {"NumberZoneIDZPatches", "trace"},
    {"NumberZoneIDidZPatches", "trace"},
    {"NumberSeparatorPatches", "trace"},
    {"ScaleFactX", "fact"},
    {"ScaleFactY", "fact"},
    {"YarnDensityMin", "val"},
    {"YarnDensityMax", "val"},
    {"FiberPathInTracingLayer", "val"},
    {"LissageYarns", "val"},
    {"LissageYarnsHautePrecision", "val"},
    {"CoeffLissageYarns2", "val"},
    {"MinimumYarnLength", "val"},
    {"MaxNodeSpacingOnPasses", "val"},
    {"CompressExportedFiles", "val"},
    {"IncludePDFFabrikSheet", "val"},
    {"IncludeDATFIBFiles", "val"},
    {"SendZipFileByEmail", "val"},
    {"DefaultEmail", "val"},
    {"GroupExportedFilesInNewFolder", "val"},
    {"YarnsLayout2D", "val"},
    {"YarnsLayout2D3DMix", "val"},
    {"YarnsLayout2DUseBattenLayout", "val"},
    {"UnderlineChars", "val"},
    {"VectoriseNumbers", "val"},
    {"SimplifiedNumbers", "val"},
    {"AllowFiberPathToStopInTheMiddleOfAPanel", "val"},
    {"MarquerContourPatchs", "val"},
    {"MarquerContourPatchsExtremites", "val"},
    {"MarquerContourAdditionalPanels", "val"},
    {"SplitPanelsIfInternalCuttings", "val"},
    {"noThreadAlignment", "val"},
    {"PanelInBlock", "val"},
    {"NoRotationInSailView", "val"},
    {"StackedPanelsInSailView", "val"},
    {"PreNestedViewInsteadOfSailView", "val"},
    {"IncludePreNestingInMi2", "val"},
    {"FlipPanels", "val"},
    {"FlipPatches", "val"},
    {"RotatePanels", "val"},
    {"RotatePatches", "val"},
    {"YarnsExtFoot", "val"},
    {"YarnsExtLeech", "val"},
    {"YarnsExtHead", "val"},
    {"YarnsExtLuff", "val"},
    {"YarnsExtSeams", "val"},
    {"UseSpecificToolForInternalDrawings", "val"},
    {"BreakPolylinesAtCorner", "val"},
    {"PlotOnlyFiberPassesStartAndEnd", "val"},
    {"UseScriptColorForFibrePasses", "val"},
    {"StraightFiberPasses", "val"},
    {"ExportOnlyBoundaryPasses", "val"},
    {"ExportTapeOutlineInsteadOfTapeCenterLine", "val"},
    {"ExportTapeLimitsInsteadOfTapeCenterline", "val"},
    {"DoNotStartTapesAtSailCorners", "val"},
    {"TapeForce3DExport", "val"},
    {"IncludeDataInZCoord", "val"},
    {"TapePenOffsetX", "fact"},
    {"TapePenOffsetY", "fact"},
    {"UseCustomTapePenOffset", "val"},
    {"LayerOutilContour", "val"},
    {"LayerOutilContourPatch", "val"},
    {"LayerOutilDecoupe", "val"},
    {"LayerOutilTrace", "val"},
    {"LayerOutilFibre1", "val"},
    {"LayerOutilNumerotation", "val"},
    {"LayerOutilMarker", "val"},
    {"LayerOutilTrace_Window", "val"},
    {"LayerOutilTrace_Batten", "val"},
    {"LayerOutilTrace_Stripe", "val"},
    {"LayerOutilTrace_Reef", "val"},
    {"LayerOutilTrace_Telltale", "val"},
    {"LayerOutilTrace_ReefEyelet", "val"},
    {"SameToolOrLayerForAllFibreGroups", "val"},
    {"CoeffLissageYarns1", "val"},
}};

constexpr bool MemeTexte(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  // The loop stops at the first difference or at the end of a, so the texts are equal when the
  // characters reached are equal, end marks included. "val" and "value" stop at the end mark
  // against "u" and differ.
  return *a == *b;
}

constexpr bool MemeTexteJoint(const char* p_nom, const char* a, const char* b) {
  while (*a && *a == *p_nom) ++a, ++p_nom;
  // The section must be used up first; what remains of the name must then equal the ident. For the
  // name "FileFormatIndex", section "FileFormat" leaves "Index". No joined text has to be built,
  // which keeps this usable at compile time.
  return !*a && MemeTexte(p_nom, b);
}

// The preset value a key stands for; the size of the table when none.
constexpr size_t ValeurDeLaCle(const t_clePanelExport& c) {
  // The whole table is searched for the section alone before any joined name is tried, so a match
  // on the section wins over a joined one.
  for (size_t i = 0; i < kPanelExportValues.size(); ++i)
    if (MemeTexte(kPanelExportValues[i].name, c.section)) return i;
  for (size_t i = 0; i < kPanelExportValues.size(); ++i)
    if (MemeTexteJoint(kPanelExportValues[i].name, c.section, c.ident)) return i;
  // One past the last index, which DescripteurPE turns into a compile error.
  return kPanelExportValues.size();
}

// Turns the kind of a preset value into the way it is stored. Changing a pairing here changes how
// settings already saved are read.
constexpr t_genreCle GenreDe(Kind p_kind) {
  switch (p_kind) {
    case Kind::Integer: return t_genreCle::Entier;
    case Kind::Boolean: return t_genreCle::Booleen;
    case Kind::Real: return t_genreCle::Reel;
    case Kind::Text: return t_genreCle::Texte;
    // The flag and the byte below are two keys for the single field IncludeDetailMark: the older
    // one holds yes or no, the newer one a number.
    case Kind::DetailMarkFlag: return t_genreCle::Booleen;
    case Kind::DetailMarkByte: return t_genreCle::Octet;
  }
  // Reached only by a kind not listed above.
  return t_genreCle::Entier;
}

template <size_t I>
void LireValeurPE(const R& r, t_valeurCle& v) {
  // Being a constant, the entry lets each if constexpr keep the one branch that fits its kind. The
  // member pointers of the other kinds are not used in that instance.
  constexpr PanelExportValue e = kPanelExportValues[I];
  const P& p = r.PanelExport;
  // An int32_t and a float both fit a double exactly, so nothing is lost on the way out of the
  // record.
  if constexpr (e.kind == Kind::Integer) v.nombre = p.*e.integer;
  else if constexpr (e.kind == Kind::Boolean) v.nombre = p.*e.flag;
  else if constexpr (e.kind == Kind::Real) v.nombre = p.*e.real;
  else if constexpr (e.kind == Kind::Text) v.texte = p.*e.text;
  else v.nombre = p.IncludeDetailMark;  // both detail-mark keys; the old one is written as a flag
}

template <size_t I>
void EcrireValeurPE(R& r, const t_valeurCle& v) {
  // The mirror of LireValeurPE: a kind added to one needs its branch in the other, or it falls
  // into the last branch and touches IncludeDetailMark.
  constexpr PanelExportValue e = kPanelExportValues[I];
  P& p = r.PanelExport;
  // Goes through int64_t before narrowing to 32 bits. A real is narrowed to float in its own
  // branch, so 0.1 comes back from the record as about 0.100000001.
  if constexpr (e.kind == Kind::Integer) p.*e.integer = settings_keys_detail::depuisNombre<int32_t>(v.nombre);
  else if constexpr (e.kind == Kind::Boolean) p.*e.flag = v.nombre != 0;
  else if constexpr (e.kind == Kind::Real) p.*e.real = float(v.nombre);
  else if constexpr (e.kind == Kind::Text) p.*e.text = v.texte;
  else p.IncludeDetailMark = settings_keys_detail::depuisNombre<uint8_t>(v.nombre);
}

template <size_t K>
t_descripteurCle<R> DescripteurPE() {
  constexpr t_clePanelExport c = kClesPanelExport[K];
  constexpr size_t I = ValeurDeLaCle(c);
  // Stops the build when a section or ident is misspelt, instead of leaving a key that loads into
  // nothing.
  static_assert(I < kPanelExportValues.size(), "a panel-export key names no preset value");
  constexpr PanelExportValue e = kPanelExportValues[I];

  // The steps below adjust this basic descriptor; a value without a special kind or rule keeps it
  // unchanged.
  t_descripteurCle<R> d{c.section, c.ident, GenreDe(e.kind), LireValeurPE<I>, EcrireValeurPE<I>,
                        e.kind == Kind::Text ? DefautTexte(e.textDefault) : DefautNombre(e.constant)};
  // The old flag feeds the key that follows it in loading order, so nothing may be put between the
  // two rows. With the old key true and the new one absent, the new key starts from 1. With 2 in
  // the field, a save writes true to the old key and 2 to the new one, and loading gives 2 again.
  if constexpr (e.kind == Kind::DetailMarkFlag) {
    // Without a writer the old key cannot set the field itself. Its reader stays, and that is what
    // makes SauverCles go on writing the key for older programs.
    d.ecrire = nullptr;
    d.options = cleAncienne;
  }
  // The default is another panel-export field, so the key of that field has to stand earlier in
  // the table; otherwise the default would be what the record held before the load. It applies to
  // a missing key on loading and plays no part in saving.
  if constexpr (e.rule == Default::Field)
    d.defautCalcule = [](const R& r, t_valeurCle& v) { v.nombre = r.PanelExport.*kPanelExportValues[I].source; };
  // Here the default comes from outside the group, so Misc must already be loaded into the same
  // record.
  if constexpr (e.rule == Default::Caller)
    d.defautCalcule = [](const R& r, t_valeurCle& v) { v.nombre = r.Misc.ExportDatFibDescriptionFile; };
  // FileFormat is the first row of the table, so its loaded value is available here.
  if constexpr (e.rule == Default::Vectorise)
    d.defautCalcule = [](const R& r, t_valeurCle& v) {
      // A missing key gives false for formats 6 and 7 and true for the others; a stored value
      // overrides this.
      v.nombre = r.PanelExport.FileFormat != 6 && r.PanelExport.FileFormat != 7;
    };
  // Assigned, not combined: an entry with this rule loses an option set above. The key is written
  // on each save and skipped on loading.
  if constexpr (e.rule == Default::NotRead) d.options = cleEcritureSeule;
  // Runs after this key is loaded, whether it was in the store or took its default. The
  // coefficient therefore has the fixed reading value after a load, whatever was saved for it.
  if constexpr (e.flag == &P::LissageYarnsHautePrecision)
    d.apresLecture = [](R& r) { r.PanelExport.CoeffLissageYarns1 = kCoeffLissageYarns1OnReading; };
  // The working settings start without underlined numbers; a preset starts with them.
  if constexpr (e.flag == &P::UnderlineChars) d.defaut = DefautNombre(false);
  return d;
}

template <size_t... K>
t_tableCles TablePanelExportDe(std::index_sequence<K...>) {
  // A braced list is evaluated from left to right, so the descriptors keep the order of
  // kClesPanelExport.
  return {DescripteurPE<K>()...};
}

}  // namespace

// Some defaults follow a field loaded by an earlier row, so those rows cannot be moved freely.
// EdgesDivisionCount follows the slices number: with 12 stored there and no key of its own it
// gives 12, and with neither key stored it gives 8, not the 0 written in its row.
// DetailsPercentageMode follows PercentageMode. The two details switches follow UnitIsPercentage
// in opposite directions: when it is true, a missing percentage key gives true and a missing
// millimetre key gives false.
const t_tableCles& TableBroadseamsWindow() {
  // Built once, on the first call, and shared by loading and saving. Keys and fields can have
  // different names: SlicesNumber fills BeforeBroadseamingPanelsNumber. Reals are stored in
  // millionths, so the default 0.33 corresponds to 330000.
  static const t_tableCles t = {
      CLE_ENTIER("SlicesNumber", "Value", BroadseamsWindow.BeforeBroadseamingPanelsNumber, 8),
      {"EdgesDivisionCount", "Value", t_genreCle::Entier, CHAMP_CLE(R, BroadseamsWindow.EdgesDivisionCount), DefautNombre(0),
       [](const R& r, t_valeurCle& v) { v.nombre = r.BroadseamsWindow.BeforeBroadseamingPanelsNumber; }},
      CLE_REEL("LeechPanelSize", "Value", BroadseamsWindow.LeechPanelSize, 10.0),
      CLE_REEL("LuffPanelSize", "Value", BroadseamsWindow.LuffPanelSize, 10.0),
      CLE_REEL("FootPanelSize", "Value", BroadseamsWindow.FootPanelSize, 10.0),
      CLE_REEL("HeadPanelSize", "Value", BroadseamsWindow.HeadPanelSize, 10.0),
      CLE_BOOLEEN("UnitIsPercentage", "Value", BroadseamsWindow.UnitIsPercentage, false),
      CLE_BOOLEEN("ShowVerticalCurvesPercentage", "Value", BroadseamsWindow.ShowVerticalCurvesPercentage, false),
      CLE_BOOLEEN("ShowVerticalCurvesMillimeter", "Value", BroadseamsWindow.ShowVerticalCurvesMillimeter, true),
      CLE_BOOLEEN("ShowSectionsDraftVerticalCurve", "Value", BroadseamsWindow.ShowSectionsDraftVerticalCurve, false),
      CLE_BOOLEEN("UseSmallFontSizeForSecondaryValues", "Value", BroadseamsWindow.UseSmallFontSizeForSecondaryValues, true),
      CLE_BOOLEEN("BroadseamsValuesPercentageVsSeamsDevLength", "Value", BroadseamsWindow.BroadseamsValuesPercentageVsSeamsDevLength, false),
      CLE_BOOLEEN("DisplayAllVizad", "Value", BroadseamsWindow.DisplayAllVizad, false),
      CLE_ENTIER("LeechBeforeBroadseamingSymSailCalcMode", "Value", BroadseamsWindow.LeechBeforeBroadseamingSymSailCalcMode, 0),
      CLE_ENTIER("PercentageMode", "Value", BroadseamsWindow.PercentageMode, 0),
      {"DetailsPercentageMode", "Value", t_genreCle::Entier, CHAMP_CLE(R, BroadseamsWindow.DetailsPercentageMode),
       DefautNombre(0), [](const R& r, t_valeurCle& v) { v.nombre = r.BroadseamsWindow.PercentageMode; }},
      CLE_ENTIER("MiterCalculationMode", "Value", BroadseamsWindow.MiterCalculationMode, 0),
      CLE_REEL("ScaleVisuBroadseams", "Value", BroadseamsWindow.ScaleVisuBroadseams, 5.0),
      CLE_REEL("ScaleVisuBroadseamsDetails", "Value", BroadseamsWindow.ScaleVisuBroadseamsDetails, 5.0),
      CLE_REEL("ScaleVisuVerticalCurves", "Value", BroadseamsWindow.ScaleVisuVerticalCurves, 5.0),
      CLE_ENTIER("DisplayWindowMode", "Value", BroadseamsWindow.DisplayWindowMode, 1),
      CLE_ENTIER("MiterCalculationWithAverage", "Value", BroadseamsWindow.MiterCalculationWithAverage, 1),
      CLE_BOOLEEN("ModeLuffLeft", "Value", BroadseamsWindow.ModeLuffLeft, true),
      CLE_ENTIER("BroadseamsVerticalPlotsDisplayMode", "Value", BroadseamsWindow.BroadseamsVerticalPlotsDisplayMode, 2),
      CLE_ENTIER("BroadseamsValuesDisplayMode", "Value", BroadseamsWindow.BroadseamsValuesDisplayMode, 2),
      CLE_REEL("AfterBroadseamingPanelWidthLimit", "Value", BroadseamsWindow.AfterBroadseamingLimiteLargeurPanneauRatioCorde, 0.33),
      CLE_BOOLEEN("DisplaySelectedBroadseamLengths", "Value", BroadseamsWindow.DisplaySelectedBroadseamLengths, false),
      CLE_BOOLEEN("UseSkeletonColorIfMultipleVizadDisplayed", "Value", BroadseamsWindow.UseSkeletonColorIfMultipleVizadDisplayed, false),
      CLE_BOOLEEN("DetailsShowVerticals", "Value", BroadseamsWindow.DetailsShowVerticals, false),
      CLE_BOOLEEN("DisplayValuesInAllUnits", "Value", BroadseamsWindow.DisplayValuesInAllUnits, false),
      CLE_BOOLEEN("DetailsDisplayValuesInPercentageOfMid", "Value", BroadseamsWindow.DetailsDisplayValuesInPercentageOfMid, false),
      {"DetailsDisplayValuesInPercentage", "Value", t_genreCle::Booleen,
       CHAMP_CLE(R, BroadseamsWindow.DetailsDisplayValuesInPercentage), DefautNombre(false),
       [](const R& r, t_valeurCle& v) { v.nombre = r.BroadseamsWindow.UnitIsPercentage; }},
      {"DetailsDisplayValuesInMM", "Value", t_genreCle::Booleen, CHAMP_CLE(R, BroadseamsWindow.DetailsDisplayValuesInMM),
       DefautNombre(true), [](const R& r, t_valeurCle& v) { v.nombre = !r.BroadseamsWindow.UnitIsPercentage; }},
      CLE_BOOLEEN("DetailsDisplaySums", "Value", BroadseamsWindow.DetailsDisplaySums, false),
      CLE_BOOLEEN("ShowSmoothEdgeCurveVirtualLayout", "Value", BroadseamsWindow.ShowSmoothEdgeCurveVirtualLayout, true),
      CLE_BOOLEEN("ShowSmoothEdgeCurveRealLayout", "Value", BroadseamsWindow.ShowSmoothEdgeCurveRealLayout, true),
      CLE_BOOLEEN("UseSmoothEdgeCurveForMidMaxCalcVirtualLayout", "Value", BroadseamsWindow.UseSmoothEdgeCurveForMidMaxCalcVirtualLayout, true),
      CLE_BOOLEEN("UseSmoothEdgeCurveForMidMaxCalcRealLayout", "Value", BroadseamsWindow.UseSmoothEdgeCurveForMidMaxCalcRealLayout, true),
      CLE_BOOLEEN("BeforeBroadseamingReelEdgeDivisionAtEachSeam", "Value", BroadseamsWindow.BeforeBroadseamingReelEdgeDivisionAtEachSeam, true),
      CLE_ENTIER("OneBroadseamDisplayMode", "Value", BroadseamsWindow.OneBroadseamDisplayMode, 0),
  };
  return t;
}

// These two values are fields of the main record itself, not of its PanelExport member, which is
// why they have a table apart from the generated one.
const t_tableCles& TablePanelExportParams() {
  // Without a stored key the current configuration is -1, so code that uses it as an index has to
  // check for a negative value first.
  static const t_tableCles t = {
      CLE_ENTIER("configs", "ConfigPanelExportEnCours", PanelExportConfigPanelExportEnCours, -1),
      CLE_BOOLEEN("params", "ShowCalculationTime", PanelExportShowCalculationTime, false),
  };
  return t;
}

const t_tableCles& TablePanelExport() {
  // The sequence runs from 0 to the number of rows less one, giving one descriptor per row. The
  // table is assembled on the first call and then kept.
  static const t_tableCles t = TablePanelExportDe(std::make_index_sequence<kClesPanelExport.size()>());
  return t;
}

// The group name serves to build secret-store names and does not choose where the keys go: the
// caller must already have opened the right key, for instance through t_groupesReglages::Groupe.
ROUTINES_CLES(LoadBroadseamsWindow, SaveBroadseamsWindow, TableBroadseamsWindow, "BroadseamsWindow")

ROUTINES_CLES(LoadPanelExportParams, SavePanelExportParams, TablePanelExportParams, "PanelExport")

void LoadPanelExport(t_KwoIniFile& p_store, t_configRecord& p_record) {
  // Expects the group's key to be open and Misc to be loaded, since one default rule reads it.
  ChargerCles(p_store, p_record, TablePanelExport(), "PanelExport");
  // Works on the loaded values, so it has to come after the table walk; run before it, what it
  // sets in fields with a readable key would be overwritten.
  ApplyPanelExportToolDefaults(p_record.PanelExport);
}

void SavePanelExport(t_KwoIniFile& p_store, const t_configRecord& p_record) {
  // Saving has no step to match the tool defaults: the fields go out as the record holds them,
  // including any value that loading filled in.
  SauverCles(p_store, p_record, TablePanelExport(), "PanelExport");
}
