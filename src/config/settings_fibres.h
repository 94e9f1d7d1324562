/*
 * Groups independent value records, each with its own defaulted comparison, so a change can be
 * found by comparing a record with an earlier copy. Numbers start at 0, flags at false, texts and
 * lists empty. The one link between the types is t_vsig, whose enumerators are the positions in
 * the evolution-rules array. The loop, scrim and batten presets are held by value, so copying the
 * 2D layout record copies its preset lists too.
 */
#pragma once
// Sub-records of the settings record for panel cutting, the evolution-rules creator,
// the fibre display, the 2D fibre layout with its tool presets and the photo-measurement
// import.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/fibre_layout_presets.h"

struct t_configRecord_FormCoupe {
  bool DisplayOnlyNonEmptyLayers = false;
  bool DisplayOldMeshingMethodWarnings = false;
  bool UseGlobalIDsForPanels = false;
  bool UseGlobalIDsForPatches = false;
  float PreNestDefaultMaterialWidth = 0;
  float PreNestDefaultMaterialMargin = 0;
  float PreNestDefaultPanelsMargin = 0;
  bool PreNestAutoCompact = false;
  bool OutlineModifUnitIsPercent = false;
  bool CoupeDialogKeepOpened = false;
  // An angle entered in degrees has to be converted before it is put here: 10 degrees is about
  // 0.1745.
  float PreNestDefaultSlidingThresholdAngle = 0;  // radians
  bool PreNestCompactOnlySelectedPanel = false;
  bool PreNestOptimisationActiveForNewNestedPanels = false;

  bool operator==(const t_configRecord_FormCoupe&) const = default;
};

// The significant values of a sail that the evolution rules creator follows.
enum t_vsig : uint8_t {
  // The order is the index order of ArrayOfSignificantValues, from VS_FOOTCHORD at 0. Inserting a
  // name in the middle shifts the later ones, and values already placed by the old positions would
  // then be read under the wrong name.
  VS_FOOTCHORD, VS_LEECHCHORD, VS_LUFFCHORD, VS_HEADCHORD, VS_HEADANGLE, VS_HEADTWIST,
  VS_OUTLINEROACHCAMBER, VS_OUTLINEROACHDRAFT, VS_OUTLINEROACHFRONT, VS_OUTLINEROACHBACK,
  VS_OUTLINEROACHENTRY, VS_OUTLINEROACHEXIT, VS_OUTLINETWISTCAMBER, VS_OUTLINETWISTDRAFT,
  VS_OUTLINETWISTFRONT, VS_OUTLINETWISTBACK, VS_OUTLINETWISTENTRY, VS_OUTLINETWISTEXIT,
  VS_PROFILESCAMBER, VS_PROFILESDRAFT, VS_PROFILESFRONT, VS_PROFILESBACK, VS_PROFILESENTRY,
  VS_PROFILESEXIT, VS_PROFILESENTRYPOS, VS_PROFILESEXITPOS, VS_OUTLINEROACHENTRYPOS,
  VS_OUTLINEROACHEXITPOS, VS_OUTLINETWISTENTRYPOS, VS_OUTLINETWISTEXITPOS
};
// The last enumerator is 29, which gives 30 elements. A name added after it is not counted until
// this line refers to it, and indexing the array with that name would run past the end.
inline constexpr size_t kSignificantValueCount = size_t(VS_OUTLINETWISTEXITPOS) + 1;

struct t_configRecord_EvolutionRulesCreator {
  // The empty braces set all elements to 0. The enum is unscoped, so VS_HEADANGLE works as an
  // index without a cast and selects element 4.
  std::array<float, kSignificantValueCount> ArrayOfSignificantValues{};  // indexed by t_vsig

  bool operator==(const t_configRecord_EvolutionRulesCreator&) const = default;
};

struct t_configRecord_StringVizad {
  int32_t RatioDisplayedFibersToTracedFibers = 0;
  int32_t MaxDisplayedPasses = 0;
  float DPIMeasurerDefaultAngle = 0;  // radians
  float DPIMeasurerDefaultRadiusFactor = 0;
  float DPIMeasurerDefaultStraightToolLengthRatioFoot = 0;
  bool FibreFileWithResinRatio = false;
  float FibreFileMinimumDenierValue = 0;
  std::string ListViewColWidth;
  std::string DPIAdjustmentAutoRefTool;
  float DPIAdjustmentAutoSecuCoeff = 0;

  bool operator==(const t_configRecord_StringVizad&) const = default;
};

struct t_configRecord_StringSail2D {
  float PanelMargin = 0;
  float PanelHemming = 0;
  float PanelSeamWidth = 0;
  float ScrimSpace = 0;
  float ScrimMargin = 0;
  float ScrimXPlyAngle = 0;  // radians
  float ScrimAngle = 0;
  float OriginX = 0;
  float OriginY = 0;
  float MargeCnxSavedPaths = 0;
  float OutlineMargin = 0;
  float FrameMargin = 0;
  std::string AddScrimGroupSettingsSelected;
  std::string AddBattenGroupSettingsSelected;
  int32_t ActiveTheme = 0;
  int32_t Center2DView = 0;
  t_loopSettings DefaultSettings;
  t_loopSettings LoopModePanelByPanelSettings;
  t_loopSettings LoopModeOnePieceSettings;
  std::vector<t_loopSettings> LoopSettingsArray;
  std::vector<t_AddScrimGroupSettings> AddScrimGroupSettingsArray;
  std::vector<t_AddBattenGroupSettings> AddBattenGroupSettingsArray;

  // Lists are equal only with the same length and equal entries in the same order, so merely
  // reordering presets counts as a change. The preset types need their own operator== for this one
  // to exist.
  bool operator==(const t_configRecord_StringSail2D&) const = default;
};

struct t_VeloscanImportParameters {
  bool ShowDialogForEachImportedVeloscanSituation = false;
  bool FlipStarboardToPort = false;
  int32_t HeelValueUse = 0;
  std::string HullReferential;
  bool MainsailAdjustLuffShape = false;
  bool MainsailAdjustLeechRoach = false;
  bool MainsailAdjustProfilesNumbersAndHeight = false;
  bool MainsailAdjustSheetingAngle = false;
  std::string MainsailBoomReferential;
  int32_t MainsailAdjustHeadTwist = 0;
  float MainsailHeadTwistValue = 0;
  bool MainsailAdjustHeadLength = false;
  // Counts in the comparison even while MainsailAdjustHeadLength is false, so editing a length
  // that is switched off still makes two records differ.
  float MainsailHeadLengthValue = 0;
  bool GenoaAdjustLuffShape = false;
  bool GenoaAdjustLeechRoach = false;
  bool GenoaAdjustProfilesNumbersAndHeight = false;
  int32_t GenoaSheetingAngleUse = 0;
  float GenoaSheetingAngleDefinedValue = 0;
  std::string GenoaClewElement;
  std::string GenoaClewInternalPoint;
  int32_t GenoaId = 0;
  int32_t MainsailId = 0;

  bool operator==(const t_VeloscanImportParameters&) const = default;
};
