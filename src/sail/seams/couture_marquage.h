#pragma once
// The settings a seam lays its marks with on the meshes to develop, filled by the zone
// tree's marking walk and by the fibre layout, and the window frame the window marks
// are mapped through.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"
#include "sail/zones/ke_zones_marquage.h"

class t_polygone_3d;

// The plan's plot settings (typePlanSource: the plan the seam belongs to, typePlanDest:
// the plan being developed; calculs2d, MarkToCross and UseDifferentMarks have no effect
// on the marks), then the seam's own.
struct t_optionsMarquageCouture : t_reglagesTraceMarquage {
  int32_t idCoutureDansZone = 0;  // the seam's index in its zone
  std::string layerIdent;
  // Outlines of the panels before and after the seam; not owned, may be null.
  const t_polygone_3d* polygone_av = nullptr;
  const t_polygone_3d* polygone_ap = nullptr;
  t_coulRGB couleur{100, 100, 100};  // no effect on the marks
  bool PatchDetails = false;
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
