#pragma once
// Layout helpers of a zone: scripts set to manual, seam widths set to nothing, seams laid
// before broadseaming, the fibre references and the shape curves clipped to the zone.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_polygone_2d;

namespace zone_disposition {

void SetAllScriptsToManual(t_arbre_zones& p_zone, bool p_recurse, bool p_root, bool p_invalideEtReconstruit,
                           bool p_AlsoForBlocPatches, bool p_alsoForOtherPatchesWithNoSeams);
void SetSeamWidthTo0(t_arbre_zones& p_zone, bool p_recurse, bool p_root, bool p_invalideEtReconstruit,
                     bool p_SaveRecouvrementPourFSI, bool p_fromChilToParent);
void CreateSeamsForPlanBeforeBroadseaming(t_arbre_zones& p_zone, bool p_planHoriz, int32_t p_NbSeams);
void supprimerCouturesFillesNonXCut(t_arbre_zones& p_zone);
bool IsZoneCompatiblePatchQuarnel(const t_arbre_zones& p_zone);
void LimitShapeCurvePolyToZoneOutline(t_arbre_zones& p_zone, t_polygone_2d& p_poly);
// A fibre-script reference: a shape curve (p_refCourbe) or a corner, and its indices.
// Without any curve or corner the zone's plane origin.
void PointReferenceFibre(t_arbre_zones& p_zone, bool p_refCourbe, int32_t p_indiceCourbe, int32_t p_indice,
                         t_vect2& pv_point);

}  // namespace zone_disposition
