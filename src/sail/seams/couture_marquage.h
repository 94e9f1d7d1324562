#pragma once
// The settings a seam lays its marks with on the meshes to develop, filled by the zone
// tree's marking walk and by the fibre layout, and the window frame the window marks
// are mapped through.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

class t_polygone_3d;

// Plan types: 0 cutting, 1 battens, 2 patches, 3 fibres, 7 finishing.
struct t_optionsMarquageCouture {
  int32_t idCoutureDansZone = 0;  // the seam's index in its zone
  bool calculs2d = false;         // no effect on the marks
  int32_t typePlanSource = 0;     // the plan the seam belongs to
  int32_t typePlanDest = 0;       // the plan being developed
  bool IntegrateBattenStripe = false;
  bool IntegrateReefStripe = false;
  bool IntegrateReefPatchesAlignmentMarks = false;
  int32_t ReefStripePosition = 0;
  bool DoubleMarksForReefEyelets = false;
  bool PlotOnlyExtremitiesOfShapeStripes = false;
  bool PlotOnlyExtremitiesOfBattens = false;
  bool PlotOnlyCornersOfWindows = false;
  bool MarkToCross = false;        // no effect on the marks
  bool UseDifferentMarks = false;  // no effect on the marks
  uint8_t IncludeDetailMark = 0;
  int32_t CoteBattenStripe = 0;
  float CrossSize = 0;
  float CornersOfWindowsMaxSize = 0;
  std::string layerIdent;
  // Outlines of the panels before and after the seam; not owned, may be null.
  const t_polygone_3d* polygone_av = nullptr;
  const t_polygone_3d* polygone_ap = nullptr;
  t_coulRGB couleur{100, 100, 100};  // no effect on the marks
  bool PlotOnlyFiberPassesStartAndEnd = false;
  bool flipped = false;
  bool PlotBattenPocketMarks = false;
  bool PlotWindows = false;
  bool PatchDetails = false;
  bool exportSettingsPoseMarquage = false;
  bool plotOnlyExtremities = false;
};

// Where a window lies on the surface and in the zone plane, and how it is mapped.
struct t_repereFenetreMarquage {
  t_vect3 pos3d{}, dir3d{}, norm3d{}, perp3d{};
  t_vect2 pos2d{}, dir2d{}, perp2d{};
  uint8_t mode = 0;
};

// Whether a seam with destination code p_destination is laid on a development of plan
// type p_typePlanDest.
bool PoseMarquageSelonDestination(int32_t p_destination, int32_t p_typePlanDest, bool p_exportSettingsPoseMarquage);

class t_couture;
class t_liste_3dAdevelopper;
// The batten stripe pieces with their pocket marks and detail marks (couture_marquage_lattes.cpp).
void MarquerBandeLatteMarquage(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage,
                               const t_optionsMarquageCouture& p_options);
