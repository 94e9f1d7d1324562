/*
 * Builds a compile-time table whose entries tie a stored key to a field of the configuration, in
 * general through a member pointer. The small constexpr functions make the entries, setting just
 * the parts their kind needs and leaving the rest null or zero. The reader and writer switch on
 * the kind to choose the pointer and the store call, and the reader consults the rule to find a
 * default. Entry order matters, because some defaults are taken from fields that earlier entries
 * have filled.
 */
#pragma once
// The values of a panel-export configuration: name, kind, field and default of each, in
// the order a preset stores them. Preset lists and the working settings share it.
//
// Include this only from the sources that read or write the values.

#include <array>
#include <string>

#include "config/panel_export_config.h"

namespace panel_export_detail {

using P = t_configPanelExport;

// Selects the field pointer to follow and the store call to make. A new kind needs a case in both
// ReadPanelExportConfig and WritePanelExportConfig, whose switches have no default branch and
// would skip it.
enum class Kind {
  Integer,
  // The one kind for which the reader looks at Field, Caller and Vectorise.
  Boolean,
  Real,
  Text,
  // Must come before DetailMarkByte, whose default is the 0 or 1 this one leaves in the record.
  DetailMarkFlag,  // the old Boolean form of IncludeDetailMark
  DetailMarkByte,  // IncludeDetailMark itself, stored as an Integer
};

// Says where the reader gets its fallback when the key is absent; NotRead alone skips the store
// altogether. Integer and Text entries ignore the rule and use constant or textDefault whatever it
// says.
enum class Default {
  Constant,
  // The source must stand earlier in the table. Placed later, it would still hold whatever the
  // record contained before the read.
  Field,             // the value of another field, read before
  Caller,            // the reader's argument
  // Depends on FileFormat having been read, which holds because it is the first entry. A preset of
  // format 6 without the key gets false, one of format 0 gets true.
  Vectorise,         // true unless the file format is 6 or 7
  NotRead,           // written only; reading sets kCoeffLissageYarns1OnReading
};

// One row of the table. Integer, Boolean, Real and Text rows set just the field pointer of their
// kind, and the two detail mark rows set none, so check kind before following a pointer.
struct PanelExportValue {
  // The key in the section, which need not match the field: RotatePanels fills Rotate180Panels and
  // NumberOnlyOne fills NumberOnlyOnePanels. After a change of key, values stored under the old
  // one are no longer found and the default is read in their place.
  const char* name;
  Kind kind;
  Default rule = Default::Constant;
  // Null in rows of other kinds. The reader relies on this when it compares the pointer with
  // LayerOutilTrace_ReefEyelet after each row to learn that the tool numbers are all in.
  int32_t P::*integer = nullptr;
  bool P::*flag = nullptr;
  float P::*real = nullptr;
  std::string P::*text = nullptr;
  // Serves three kinds: a double holds any int32_t exactly, a Boolean counts as true when it is
  // not 0, and a Real uses it directly.
  double constant = 0;
  const char* textDefault = "";
  bool P::*source = nullptr;
};

// The tool and layer rows pass -1, the sign for unset that ApplyPanelExportToolDefaults looks for.
// A stored 0 is therefore kept as a number in its own right.
constexpr PanelExportValue integer(const char* name, int32_t P::*field, int32_t def) {
  // Members left out of the braces take the initialisers declared in the struct, so the other
  // pointers stay null and the rule stays Constant.
  PanelExportValue v{name, Kind::Integer};
  v.integer = field;
  v.constant = def;
  return v;
}
constexpr PanelExportValue flag(const char* name, bool P::*field, bool def) {
  PanelExportValue v{name, Kind::Boolean};
  v.flag = field;
  v.constant = def ? 1 : 0;
  return v;
}
// The fallback follows the record, not a fixed value, and it can chain: a section that stores only
// NumberZoneID as true also reads NumberZoneIDidZ, NumberZoneIDPatches and NumberZoneIDidZPatches
// as true. A key that is present is used as stored, whatever the source says.
constexpr PanelExportValue flagFrom(const char* name, bool P::*field, bool P::*source) {
  PanelExportValue v{name, Kind::Boolean, Default::Field};
  v.flag = field;
  v.source = source;
  return v;
}
// The constant stays 0 but does not decide the result, because the reader replaces it with its
// caller's argument.
constexpr PanelExportValue flagFromCaller(const char* name, bool P::*field) {
  PanelExportValue v{name, Kind::Boolean, Default::Caller};
  v.flag = field;
  return v;
}
constexpr PanelExportValue flagVectorise(const char* name, bool P::*field) {
  PanelExportValue v{name, Kind::Boolean, Default::Vectorise};
  v.flag = field;
  return v;
}
// The default is a double and the field a float, so a value such as 0.005 ends up rounded to float
// precision.
constexpr PanelExportValue real(const char* name, float P::*field, double def) {
  PanelExportValue v{name, Kind::Real};
  v.real = field;
  v.constant = def;
  return v;
}
// Takes no default because the reader uses none. The writer still stores the field, so
// CoeffLissageYarns1 is written with the record's value, yet a later read gives
// kCoeffLissageYarns1OnReading.
constexpr PanelExportValue realNotRead(const char* name, float P::*field) {
  PanelExportValue v{name, Kind::Real, Default::NotRead};
  v.real = field;
  return v;
}
// Neither name nor def is copied, so both must outlive the table, as literals do.
constexpr PanelExportValue text(const char* name, std::string P::*field, const char* def) {
  PanelExportValue v{name, Kind::Text};
  v.text = field;
  v.textDefault = def;
  return v;
}
// No field is passed, because reader and writer address IncludeDetailMark directly for both detail
// mark kinds.
constexpr PanelExportValue detailMarkFlag(const char* name) { return {name, Kind::DetailMarkFlag}; }
// If only the old key is stored, as true, the result is 1; if this key holds 2, the result is 2
// whatever the old one says. The count in the array below must be raised with each row added: a
// count too low does not compile, and one too high leaves rows with a null name and a null field.
constexpr PanelExportValue detailMarkByte(const char* name) { return {name, Kind::DetailMarkByte}; }

// In write and read order.
inline constexpr std::array<PanelExportValue, 133> kPanelExportValues = {{
    integer("FileFormatIndex", &P::FileFormat, 0),
    integer("NTVModeIndex", &P::NTVMode, 0),
    integer("UCModeIndex", &P::UCorGCodeMode, 0),
    flag("OneGroupForOneMaterial", &P::OneGroupForOneMaterial, false),
    flag("OneFolderForOneMaterial", &P::OneFolderForOneMaterial, false),
    flag("LaunchPanelEditor", &P::LaunchPanelEditor, true),
    flag("FilenameRequest", &P::FilenameRequest, false),
    text("DefaultExportFolder", &P::DefaultExportFolder, ""),
    flag("FilenameIncludeRoot", &P::FilenameIncludeRoot, true),
    flag("FilenameIncludeZoneId", &P::FilenameIncludeZoneId, true),
    flag("FilenameIncludeGeneralId", &P::FilenameIncludeGeneralId, true),
    flag("FilenameIncludeSeparator", &P::FilenameIncludeSeparator, true),
    flag("IntegrateOverlapTracing", &P::IntegrateOverlapTracing, true),
    flagFrom("IntegrateOverlapTracingZone", &P::IntegrateOverlapTracingZone, &P::IntegrateOverlapTracing),
    integer("SeamAssemblingMarks", &P::SeamAssemblingMarks, 0),
    flag("IntegrateTracingOnPatches", &P::IntegrateTracingOnPatches, false),
    flag("OptimizeCurves", &P::OptimizeCurves, false),
    flag("QuarnelExport", &P::QuarnelExport, false),
    flag("PlotFlatLuffMarks", &P::MarquageFlatLuffMarks, false),
    flag("ExportMaterialRefInsteadOfMaterialID", &P::ExportMaterialRefInsteadOfMaterialID, false),
    flag("IntegrateBattenStripe", &P::IntegrateBattenStripe, true),
    flag("IntegrateReefStripe", &P::IntegrateReefStripe, false),
    flag("IntegrateReefPatchesAlignmentMarks", &P::IntegrateReefPatchesAlignmentMarks, false),
    integer("ReefStripePosition", &P::ReefStripePosition, 0),
    flag("DoubleMarksForReefEyelets", &P::DoubleMarksForReefEyelets, false),
    flag("PlotOnlyExtremitiesOfShapeStripes", &P::PlotOnlyExtremitiesOfShapeStripes, false),
    flag("PlotOnlyExtremitiesOfBattens", &P::PlotOnlyExtremitiesOfBattens, false),
    flag("PlotBattenPocketMarks", &P::PlotBattenPocketMarks, false),
    flag("PlotWindows", &P::PlotWindows, true),
    flag("PlotOnlyCornersOfWindows", &P::PlotOnlyCornersOfWindows, false),
    detailMarkFlag("IncludeDetailMark"),
    detailMarkByte("IncludeDetailMark2"),
    flag("ConvertMarkToCross", &P::ConvertMarkToCross, false),
    flag("UseDifferentMarks", &P::UseDifferentMarks, true),
    integer("CoteBattenStripe", &P::CoteBattenStripe, 0),
    real("CrossSize", &P::CrossSize, 0.005),
    real("CornersOfWindowsMaxSize", &P::CornersOfWindowsMaxSize, 0.02),
    real("AngleDegThresholdASCIIExport", &P::AngleDegThresholdASCIIExport, 10),
    real("InternalElementsTrimmingDist", &P::InternalElementsTrimmingDist, 0),
    flag("AddPanelsNumbers", &P::AddPanelsNumbers, true),
    real("NumberHeight", &P::NumberHeight, 0.008),
    real("NumberDensity", &P::NumberDensity, 1),
    real("NumberOffset", &P::NumberOffset, 0),
    flag("NumberTrace", &P::NumberTrace, true),
    flag("NumberOnlyOne", &P::NumberOnlyOnePanels, false),
    flag("NumbersOnOneSeam", &P::NumbersOnOneSeamPanels, true),
    flagFrom("NumberOnlyOnePatches", &P::NumberOnlyOnePatches, &P::NumberOnlyOnePanels),
    flagFrom("NumbersOnOneSeamPatches", &P::NumbersOnOneSeamPatches, &P::NumbersOnOneSeamPanels),
    flag("NumberRoot", &P::NumberRootPanels, false),
    flag("NumberAlias", &P::NumberAliasPanels, false),
    flag("NumberGlobalID", &P::NumberGlobalIDPanels, true),
    flag("NumberZoneID", &P::NumberZoneIDPanels, false),
    flag("NumberZoneIDZ", &P::NumberZoneIDZPanels, true),
    flagFrom("NumberZoneIDidZ", &P::NumberZoneIDidZPanels, &P::NumberZoneIDPanels),
    flag("NumberSeparator", &P::NumberSeparatorPanels, true),
    flagFrom("NumberRootPatches", &P::NumberRootPatches, &P::NumberRootPanels),
    flagFrom("NumberAliasPatches", &P::NumberAliasPatches, &P::NumberAliasPanels),
    flagFrom("NumberGlobalIDPatches", &P::NumberGlobalIDPatches, &P::NumberGlobalIDPanels),
    flagFrom("NumberZoneIDPatches", &P::NumberZoneIDPatches, &P::NumberZoneIDPanels),
    flagFrom("NumberZoneIDZPatches", &P::NumberZoneIDZPatches, &P::NumberZoneIDZPanels),
    flagFrom("NumberZoneIDidZPatches", &P::NumberZoneIDidZPatches, &P::NumberZoneIDidZPanels),
    flagFrom("NumberSeparatorPatches", &P::NumberSeparatorPatches, &P::NumberSeparatorPanels),
    real("ScaleFactX", &P::ScaleFactX, 1),
    real("ScaleFactY", &P::ScaleFactY, 1),
    real("YarnDensityMin", &P::YarnDensityMin, 1),
    real("YarnDensityMax", &P::YarnDensityMax, 10),
    flag("FiberPathInTracingLayer", &P::OLD_FiberPathInTracingLayer, false),
    flag("LissageYarns", &P::LissageYarns, true),
    flag("LissageYarnsHautePrecision", &P::LissageYarnsHautePrecision, false),
    realNotRead("CoeffLissageYarns1", &P::CoeffLissageYarns1),
    real("CoeffLissageYarns2", &P::CoeffLissageYarns2, 0.025),
    real("MinimumYarnLength", &P::MinimumYarnLength, -1),
    real("MaxNodeSpacingOnPasses", &P::MaxNodeSpacingOnPasses, -1),
    flag("CompressExportedFiles", &P::CompressExportedFiles, false),
    flag("IncludePDFFabrikSheet", &P::IncludePDFFabrikSheet, false),
    flagFromCaller("IncludeDATFIBFiles", &P::IncludeDATFIBFiles),
    flag("SendZipFileByEmail", &P::SendZipFileByEmail, false),
    text("DefaultEmail", &P::DefaultEmail, kDefaultSupportEmail),
    flag("GroupExportedFilesInNewFolder", &P::GroupExportedFilesInNewFolder, false),
    flag("YarnsLayout2D", &P::YarnsLayout2D, false),
    flag("YarnsLayout2D3DMix", &P::YarnsLayout2D3DMix, false),
    flag("YarnsLayout2DUseBattenLayout", &P::YarnsLayout2DUseBattenLayout, false),
    flag("UnderlineChars", &P::UnderlineChars, true),
    flagVectorise("VectoriseNumbers", &P::VectoriseNumbers),
    flag("SimplifiedNumbers", &P::SimplifiedNumbers, false),
    flag("AllowFiberPathToStopInTheMiddleOfAPanel", &P::AllowFiberPathToStopInTheMiddleOfAPanel, false),
    flag("MarquerContourPatchs", &P::MarquerContourPatchs, false),
    flag("MarquerContourPatchsExtremites", &P::MarquerContourPatchsExtremites, false),
    flag("MarquerContourAdditionalPanels", &P::MarquerContourAdditionalPanels, true),
    flag("SplitPanelsIfInternalCuttings", &P::SplitPanelsIfInternalCuttings, false),
    flag("noThreadAlignment", &P::noThreadAlignment, false),
    flag("PanelInBlock", &P::PanelInBlock, false),
    flag("NoRotationInSailView", &P::NoRotationInSailView, false),
    flag("StackedPanelsInSailView", &P::StackedPanelsInSailView, false),
    flag("PreNestedViewInsteadOfSailView", &P::PreNestedViewInsteadOfSailView, false),
    flag("IncludePreNestingInMi2", &P::IncludePreNestingInMi2, true),
    integer("FlipPanels", &P::FlipPanels, 0),
    integer("FlipPatches", &P::FlipPatches, 0),
    integer("RotatePanels", &P::Rotate180Panels, 0),
    integer("RotatePatches", &P::Rotate180Patches, 0),
    real("YarnsExtFoot", &P::YarnsExtFoot, 0),
    real("YarnsExtLeech", &P::YarnsExtLeech, 0),
    real("YarnsExtHead", &P::YarnsExtHead, 0),
    real("YarnsExtLuff", &P::YarnsExtLuff, 0),
    real("YarnsExtSeams", &P::YarnsExtSeams, 0),
    flag("UseSpecificToolForInternalDrawings", &P::OLD_UseSpecificToolForInternalDrawings, false),
    flag("BreakPolylinesAtCorner", &P::BreakPolylinesAtCorner, false),
    flag("PlotOnlyFiberPassesStartAndEnd", &P::PlotOnlyFiberPassesStartAndEnd, false),
    flag("UseScriptColorForFibrePasses", &P::UseScriptColorForFibrePasses, true),
    flag("StraightFiberPasses", &P::StraightFiberPasses, false),
    flag("ExportOnlyBoundaryPasses", &P::ExportOnlyBoundaryPasses, false),
    flag("ExportTapeOutlineInsteadOfTapeCenterLine", &P::ExportTapeOutlineInsteadOfTapeCenterLine, false),
    flag("ExportTapeLimitsInsteadOfTapeCenterline", &P::ExportTapeLimitsInsteadOfTapeCenterline, false),
    flag("DoNotStartTapesAtSailCorners", &P::DoNotStartTapesAtSailCorners, false),
    flag("TapeForce3DExport", &P::TapeForce3DExport, false),
    flag("IncludeDataInZCoord", &P::IncludeDataInZCoord, false),
    real("TapePenOffsetX", &P::TapePenOffsetX, 0),
    real("TapePenOffsetY", &P::TapePenOffsetY, 0),
    flag("UseCustomTapePenOffset", &P::UseCustomTapePenOffset, false),
    integer("LayerOutilContour", &P::LayerOutilContourPanneau, -1),
    integer("LayerOutilContourPatch", &P::LayerOutilContourPatch, -1),
    integer("LayerOutilDecoupe", &P::LayerOutilDecoupe, -1),
    integer("LayerOutilTrace", &P::LayerOutilTrace, -1),
    integer("LayerOutilFibre1", &P::LayerOutilFibre1, -1),
    integer("LayerOutilNumerotation", &P::LayerOutilNumerotation, -1),
    integer("LayerOutilMarker", &P::LayerOutilMarker, -1),
    integer("LayerOutilTrace_Window", &P::LayerOutilTrace_Window, -1),
    integer("LayerOutilTrace_Batten", &P::LayerOutilTrace_Batten, -1),
    integer("LayerOutilTrace_Stripe", &P::LayerOutilTrace_Stripe, -1),
    integer("LayerOutilTrace_Reef", &P::LayerOutilTrace_Reef, -1),
    integer("LayerOutilTrace_Telltale", &P::LayerOutilTrace_Telltale, -1),
    integer("LayerOutilTrace_ReefEyelet", &P::LayerOutilTrace_ReefEyelet, -1),
    flagFrom("SameToolOrLayerForAllFibreGroups", &P::SameToolOrLayerForAllFibreGroups, &P::OLD_FiberPathInTracingLayer),
}};

}  // namespace panel_export_detail
