/*
 * Carries the choices of the broadseam window as one flat value that can be copied and compared
 * whole. Nothing here checks ranges or ties one field to another, so the code that fills the
 * record must keep them consistent.
 */
#pragma once
// Sub-record of the settings record for the broadseam window. The panel-export settings
// have their own unit (panel_export_config.h).

#include <cstdint>
#include <string>

struct t_configRecord_BroadseamsWindow {
  int32_t BeforeBroadseamingPanelsNumber = 0;
  int32_t EdgesDivisionCount = 0;
  float LeechPanelSize = 0;
  float LuffPanelSize = 0;
  float FootPanelSize = 0;
  float HeadPanelSize = 0;
  bool UnitIsPercentage = false;
  bool ShowVerticalCurvesPercentage = false;
  bool ShowVerticalCurvesMillimeter = false;
  bool ShowSectionsDraftVerticalCurve = false;
  bool UseSmallFontSizeForSecondaryValues = false;
  bool BroadseamsValuesPercentageVsSeamsDevLength = false;
  bool DisplayAllVizad = false;
  int32_t LeechBeforeBroadseamingSymSailCalcMode = 0;
  int32_t PercentageMode = 0;
  int32_t DetailsPercentageMode = 0;
  int32_t MiterCalculationMode = 0;
  // The three scales start at 0, which flattens whatever is multiplied by them and cannot serve as
  // a divisor, so they need a value before use.
  float ScaleVisuBroadseams = 0;
  float ScaleVisuBroadseamsDetails = 0;
  float ScaleVisuVerticalCurves = 0;
  int32_t DisplayWindowMode = 0;
  int32_t MiterCalculationWithAverage = 0;
  bool ModeLuffLeft = false;
  int32_t BroadseamsVerticalPlotsDisplayMode = 0;
  int32_t BroadseamsValuesDisplayMode = 0;
  float AfterBroadseamingLimiteLargeurPanneauRatioCorde = 0;
  bool DisplaySelectedBroadseamLengths = false;
  bool UseSkeletonColorIfMultipleVizadDisplayed = false;
  bool DetailsShowVerticals = false;
  bool DisplayValuesInAllUnits = false;
  bool DetailsDisplayValuesInPercentageOfMid = false;
  bool DetailsDisplayValuesInPercentage = false;
  bool DetailsDisplayValuesInMM = false;
  bool DetailsDisplaySums = false;
  bool ShowSmoothEdgeCurveVirtualLayout = false;
  bool ShowSmoothEdgeCurveRealLayout = false;
  bool UseSmoothEdgeCurveForMidMaxCalcVirtualLayout = false;
  bool UseSmoothEdgeCurveForMidMaxCalcRealLayout = false;
  bool BeforeBroadseamingReelEdgeDivisionAtEachSeam = false;
  int32_t OneBroadseamDisplayMode = 0;

  // Covers every member, so a new field joins the comparison by itself. Floats compare exactly,
  // and a NaN makes a record unequal even to itself.
  bool operator==(const t_configRecord_BroadseamsWindow&) const = default;
};
