#pragma once
// The plot options a plan hands to the zone tree when the marks of one of its plans are
// laid on the meshes to develop of another; the seam and fibre-layout marks read them.

#include <cstdint>

// The plot settings of a plan that the zone tree hands on to each seam as they are.
// Plan types: 0 cutting, 1 battens, 2 patches, 3 fibres, 7 finishing, 8 the cutting
// plan's own internal patches.
struct t_reglagesTraceMarquage {
  bool calculs2d = false;
  int32_t typePlanSource = 0;
  int32_t typePlanDest = 0;
  bool IntegrateBattenStripe = false;
  bool IntegrateReefStripe = false;
  bool IntegrateReefPatchesAlignmentMarks = false;
  int32_t ReefStripePosition = 0;
  bool DoubleMarksForReefEyelets = false;
  bool PlotOnlyExtremitiesOfShapeStripes = false;
  bool PlotOnlyExtremitiesOfBattens = false;
  bool PlotOnlyCornersOfWindows = false;
  bool MarkToCross = false;
  bool UseDifferentMarks = false;
  uint8_t IncludeDetailMark = 0;
  int32_t CoteBattenStripe = 0;
  float CrossSize = 0;
  float CornersOfWindowsMaxSize = 0;
  bool PlotOnlyFiberPassesStartAndEnd = false;
  bool flipped = false;
  bool PlotBattenPocketMarks = false;
  bool PlotWindows = false;
  bool exportSettingsPoseMarquage = false;
};

struct t_optionsMarquageZone : t_reglagesTraceMarquage {
  int32_t plotPatchesThreadScript = -1;
  bool plotOnlyPtsReferences = false;
  bool marquageAssemblagePatchDoigtsOuBlock = false;
  bool marquagePatchDetails = false;
  bool plotOnlyExtremitiesOfZoneSeams = false;
  bool excludeCouturesFilles = false;
};
