#pragma once
// Cutting a zone along its zone seam, joining its branches again, and rebuilding a zone after
// a change of geometry, seam or setting.

#include <cstdint>
#include <memory>

class t_arbre_zones;
class t_couture;
enum t_type_invalidation : uint8_t;
enum t_mode_reconstruction : uint8_t;

namespace zone_reconstruction {

// The zone takes p_couture as its zone seam (nil re-cuts along the one it holds) and
// cuts its outline into branches A and B, keeping branches already there. A logic
// error when the seam's ends do not lie on the outline.
void Couper_Zone(t_arbre_zones& p_zone, std::unique_ptr<t_couture> p_couture, float p_recou,
                 bool p_rebuildChildElemsInZoneRefendueRecurse);
void Coller_Zones(t_arbre_zones& p_zone);
// p_elementModifie is not used; a zone without a sail is left as it is.
void reconstruireZone(t_arbre_zones& p_zone, t_type_invalidation p_typeInvalidation, bool p_IsZoneModified,
                      t_mode_reconstruction p_ModeReconstruction, const t_couture* p_elementModifie,
                      bool p_rebuildChildElemsInZoneRefendueRecurse, bool p_moveUpperSlides,
                      t_couture* p_slideModifieForUpperSlidesMove);
void RecopierContourDepuisZone(t_arbre_zones& p_zone, t_arbre_zones& p_source);
// Only for a top-level layer of the plan that is not its root.
void ReinitialiserContourLayer(t_arbre_zones& p_zone);
void SetCouturesHautePrecision(t_arbre_zones& p_zone, bool p_valeur);

}  // namespace zone_reconstruction
