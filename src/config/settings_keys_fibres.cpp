/*
 * Ties the cutting, evolution-rules, StringVizad and Veloscan settings to stored keys, one table
 * per group. Each row gives a section, an identifier, a record field and the value used when the
 * key is absent. The load and save routines of a group run over the same table, so the two
 * directions stay in step. Four tables are written out row by row; the one for the significant
 * values is generated from an index, since its thirty entries differ only by number and default. A
 * table is built on its first use and then shared.
 */
#include "config/settings_keys_fibres.h"

#include <array>
#include <string>
#include <utility>

#include "config/UnitTypeTrimora2004.h"
#include "config/settings_keys.h"


// Rows of the two sections are interleaved, which does no harm: a value is found by its section
// and identifier, not by its position. The PreNest identifiers drop the prefix that the fields
// carry, so DefaultPanelsMargin in section PreNest fills PreNestDefaultPanelsMargin.
const t_tableClesConfig& ClesFormCoupe() {
  using R = t_configRecord;
  static const t_tableClesConfig t = {
      CLE_BOOLEEN("GenParams", "DisplayOnlyNonEmptyLayers", FormCoupe.DisplayOnlyNonEmptyLayers, true),
      CLE_BOOLEEN("GenParams", "DisplayOldMeshingMethodWarnings", FormCoupe.DisplayOldMeshingMethodWarnings, true),
      CLE_BOOLEEN("GenParams", "UseGlobalIDsForPanels", FormCoupe.UseGlobalIDsForPanels, true),
      CLE_BOOLEEN("GenParams", "UseGlobalIDsForPatches", FormCoupe.UseGlobalIDsForPatches, true),
      CLE_REEL("PreNest", "DefaultMaterialWidth", FormCoupe.PreNestDefaultMaterialWidth, 1.37),
      CLE_REEL("PreNest", "DefaultMaterialMargin", FormCoupe.PreNestDefaultMaterialMargin, 0.01),
      CLE_REEL("PreNest", "DefaultPanelsMargin", FormCoupe.PreNestDefaultPanelsMargin, 0.01),
      CLE_BOOLEEN("PreNest", "AutoCompact", FormCoupe.PreNestAutoCompact, true),
      CLE_BOOLEEN("GenParams", "OutlineModifUnitIsPercent", FormCoupe.OutlineModifUnitIsPercent, true),
      CLE_BOOLEEN("GenParams", "CoupeDialogKeepOpened", FormCoupe.CoupeDialogKeepOpened, false),
      CLE_REEL("PreNest", "DefaultSlidingThresholdAngle", FormCoupe.PreNestDefaultSlidingThresholdAngle, 0.05236),
      CLE_BOOLEEN("PreNest", "CompactOnlySelectedPanel", FormCoupe.PreNestCompactOnlySelectedPanel, false),
      CLE_BOOLEEN("PreNest", "OptimisationActiveForNewNestedPanels",
                  FormCoupe.PreNestOptimisationActiveForNewNestedPanels, true),
  };
  return t;
}

ROUTINES_CLES(LoadFormCoupe, SaveFormCoupe, ClesFormCoupe, "FormCoupe")

double DefautValeurSignificative(size_t p_index) {
  // The tests run from the lowest index up, so the second is reached only above VS_HEADCHORD. Both
  // limits are inclusive and rely on the order of the VS_ constants: inserting one among the
  // chords shifts which values get 0.001. An index past both limits gets 0.01, with no range
  // check.
  if (p_index <= VS_HEADCHORD) return 0.001;  // the four chords
  if (p_index <= VS_HEADTWIST) return 1.0;    // head angle and head twist
  return 0.01;
}

namespace {

template <size_t I>
void lireValeurSignificative(const t_configRecord& r, t_valeurCle& v) {
  v.nombre = r.EvolutionRulesCreator.ArrayOfSignificantValues[I];
}
template <size_t I>
void ecrireValeurSignificative(t_configRecord& r, const t_valeurCle& v) {
  // Narrows from double to float: 0.001 is kept as about 0.00100000005, so comparing a loaded
  // value with the double 0.001 for equality fails.
  r.EvolutionRulesCreator.ArrayOfSignificantValues[I] = float(v.nombre);
}

// "Value0" ... "Value29", kept for the life of the program: descriptors point into them.
const std::array<std::string, kSignificantValueCount>& identsValeursSignificatives() {
  // Filled once and not changed afterwards. Short strings may keep their characters inside the
  // object itself, so the array is handed out by reference; pointers taken from a temporary copy
  // would dangle.
  static const std::array<std::string, kSignificantValueCount> idents = [] {
    std::array<std::string, kSignificantValueCount> a;
    for (size_t i = 0; i < a.size(); ++i) a[i] = "Value" + std::to_string(i);
    return a;
  }();
  return idents;
}

template <size_t... I>
t_tableClesConfig tableValeursSignificatives(std::index_sequence<I...>) {
  const auto& idents = identsValeursSignificatives();
  // The pack expands to one descriptor per index, in rising order. For I = 0 the row has
  // identifier "Value0", the two accessors of element 0 and the default 0.001.
  return {{"SignificantValues", idents[I].c_str(), t_genreCle::Reel, &lireValeurSignificative<I>,
           &ecrireValeurSignificative<I>, DefautNombre(DefautValeurSignificative(I))}...};
}

}  // namespace

const t_tableClesConfig& ClesEvolutionRulesCreator() {
  // kSignificantValueCount sizes the identifiers and the index sequence together, so raising it
  // adds rows without further edits here. New values belong at the end: "Value<i>" is tied to
  // position i, and an insertion would make existing stores fill the wrong elements.
  static const t_tableClesConfig t = tableValeursSignificatives(std::make_index_sequence<kSignificantValueCount>());
  return t;
}

ROUTINES_CLES(LoadEvolutionRulesCreator, SaveEvolutionRulesCreator,
              ClesEvolutionRulesCreator, "EvolutionRulesCreator")

const t_tableClesConfig& ClesStringVizad() {
  using R = t_configRecord;
  // MaxDisplayedPasses defaults to -1, which cannot be a count, so a reader has to test for it
  // before using the number as a limit.
  static const t_tableClesConfig t = {
      CLE_ENTIER("DisplayedFibersNumber", "Ratio", StringVizad.RatioDisplayedFibersToTracedFibers, 100),
      CLE_ENTIER("DisplayedFibersNumber", "MaxDisplayedPasses", StringVizad.MaxDisplayedPasses, -1),
      CLE_REEL("DPIMeasurer", "DPIMeasurerDefaultAngle", StringVizad.DPIMeasurerDefaultAngle, 0.436332),
      CLE_REEL("DPIMeasurer", "DPIMeasurerDefaultRadiusFactor", StringVizad.DPIMeasurerDefaultRadiusFactor, 0.166667),
      CLE_REEL("DPIMeasurer", "DPIMeasurerDefaultStraightToolLengthRatioFoot",
               StringVizad.DPIMeasurerDefaultStraightToolLengthRatioFoot, 0.25),
      CLE_BOOLEEN("FibreFile", "WithResinRatio", StringVizad.FibreFileWithResinRatio, false),
      CLE_REEL("FibreFile", "MinimumDenierValue", StringVizad.FibreFileMinimumDenierValue, 100.0),
      CLE_TEXTE("StringVizadInfo", "ListViewColWidth", StringVizad.ListViewColWidth, ""),
      CLE_TEXTE("StringVizadInfo", "DPIAdjustmentAutoRefTool", StringVizad.DPIAdjustmentAutoRefTool, ""),
      CLE_REEL("StringVizadInfo", "DPIAdjustmentAutoSecuCoeff", StringVizad.DPIAdjustmentAutoSecuCoeff, 1.2),
  };
  return t;
}

ROUTINES_CLES(LoadStringVizad, SaveStringVizad, ClesStringVizad, "StringVizad")

const t_tableClesConfig& ClesStringVizad2D() {
  using R = t_configRecord;
  // "Margin" occurs under five sections (Panel, Scrim, CnxSavedPaths, Outline, Frame), each with
  // its own field and default. Only the section tells them apart, so a new margin needs a section
  // of its own.
  static const t_tableClesConfig t = {
      CLE_REEL("Panel", "Margin", StringSail2D.PanelMargin, 0.5),
      CLE_REEL("Panel", "Hemming", StringSail2D.PanelHemming, 0.06),
      CLE_REEL("Panel", "SeamWidth", StringSail2D.PanelSeamWidth, 0.0),
      CLE_REEL("Scrim", "Space", StringSail2D.ScrimSpace, 0.15),
      CLE_REEL("Scrim", "Margin", StringSail2D.ScrimMargin, 0.15),
      CLE_REEL("Scrim", "XPlyAngle", StringSail2D.ScrimXPlyAngle, 0.785398),
      CLE_REEL("Scrim", "Angle", StringSail2D.ScrimAngle, 0.0),
      CLE_REEL("Panel", "OriginX", StringSail2D.OriginX, 0.0),
      CLE_REEL("Panel", "OriginY", StringSail2D.OriginY, 0.0),
      CLE_REEL("CnxSavedPaths", "Margin", StringSail2D.MargeCnxSavedPaths, -1.0),
      CLE_REEL("Outline", "Margin", StringSail2D.OutlineMargin, 0.0),
      CLE_REEL("Frame", "Margin", StringSail2D.FrameMargin, 0.1),
      CLE_TEXTE("AddScrimGroupSettingsSelected", "Value", StringSail2D.AddScrimGroupSettingsSelected, ""),
      CLE_TEXTE("AddBattenGroupSettingsSelected", "Value", StringSail2D.AddBattenGroupSettingsSelected, ""),
      CLE_ENTIER("ActiveTheme", "Value", StringSail2D.ActiveTheme, 0),
      CLE_ENTIER("Center2DView", "Value", StringSail2D.Center2DView, 0),
  };
  return t;
}

ROUTINES_CLES(LoadStringVizad2D, SaveStringVizad2D, ClesStringVizad2D, "StringVizad2D")

const t_tableClesConfig& ClesVeloscan() {
  using R = t_configRecord;
  // Some rows named like switches are integers, not booleans: MainsailAdjustHeadTwist,
  // HeelValueUse and GenoaSheetingAngleUse can hold more than two choices. The number that goes
  // with a choice has its own row, such as MainsailHeadTwistValue at 0.1. GenoaId and MainsailId
  // default to 0 and 1, so they differ in a fresh store.
  static const t_tableClesConfig t = {
      CLE_BOOLEEN("ShowDialogForEachImportedVeloscanSituation", "Value",
                  Veloscan.ShowDialogForEachImportedVeloscanSituation, true),
      CLE_BOOLEEN("FlipStarboardToPort", "Value", Veloscan.FlipStarboardToPort, true),
      CLE_ENTIER("HeelValueUse", "Value", Veloscan.HeelValueUse, 0),
      CLE_TEXTE("HullReferential", "Value", Veloscan.HullReferential, ""),
      CLE_BOOLEEN("MainsailAdjustLuffShape", "Value", Veloscan.MainsailAdjustLuffShape, false),
      CLE_BOOLEEN("MainsailAdjustLeechRoach", "Value", Veloscan.MainsailAdjustLeechRoach, false),
      CLE_BOOLEEN("MainsailAdjustProfilesNumbersAndHeight", "Value", Veloscan.MainsailAdjustProfilesNumbersAndHeight,
                  true),
      CLE_BOOLEEN("MainsailAdjustSheetingAngle", "Value", Veloscan.MainsailAdjustSheetingAngle, false),
      CLE_TEXTE("MainsailBoomReferential", "Value", Veloscan.MainsailBoomReferential, ""),
      CLE_ENTIER("MainsailAdjustHeadTwist", "Value", Veloscan.MainsailAdjustHeadTwist, 0),
      CLE_REEL("MainsailHeadTwistValue", "Value", Veloscan.MainsailHeadTwistValue, 0.1),
      CLE_BOOLEEN("MainsailAdjustHeadLength", "Value", Veloscan.MainsailAdjustHeadLength, false),
      CLE_REEL("MainsailHeadLengthValue", "Value", Veloscan.MainsailHeadLengthValue, 1.0),
      CLE_BOOLEEN("GenoaAdjustLuffShape", "Value", Veloscan.GenoaAdjustLuffShape, false),
      CLE_BOOLEEN("GenoaAdjustLeechRoach", "Value", Veloscan.GenoaAdjustLeechRoach, false),
      CLE_BOOLEEN("GenoaAdjustProfilesNumbersAndHeight", "Value", Veloscan.GenoaAdjustProfilesNumbersAndHeight, true),
      CLE_ENTIER("GenoaSheetingAngleUse", "Value", Veloscan.GenoaSheetingAngleUse, 0),
      CLE_REEL("GenoaSheetingAngleDefinedValue", "Value", Veloscan.GenoaSheetingAngleDefinedValue, 13.0),
      CLE_TEXTE("GenoaClewElement", "Value", Veloscan.GenoaClewElement, ""),
      CLE_TEXTE("GenoaClewInternalPoint", "Value", Veloscan.GenoaClewInternalPoint, ""),
      CLE_ENTIER("GenoaId", "Value", Veloscan.GenoaId, 0),
      CLE_ENTIER("MainsailId", "Value", Veloscan.MainsailId, 1),
  };
  return t;
}

ROUTINES_CLES(LoadVeloscan, SaveVeloscan, ClesVeloscan, "Veloscan")
