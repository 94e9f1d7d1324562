#pragma once
// The symmetric zones of a tree: rebuilding a zone as the mirror of its reference, and the
// seams' dispositions reset without a rebuild.

#include "foundation/ke_decla.h"

class t_arbre_zones;
struct t_dispoContraintes;

namespace zone_symetrie {

// Refused silently under a symmetric ancestor; setting it clears the flags below.
void SetIsZoneSymmetric(t_arbre_zones& p_zone, bool p_valeur);
// Rebuilds the zone as the mirror of p_brancheOpposee across the plane through p_PtAxeSym
// with normal p_normalePlanSym.
void ReproduireSymetriquement(t_arbre_zones& p_zone, t_arbre_zones& p_brancheOpposee, const t_vect3& p_PtAxeSym,
                              const t_vect3& p_normalePlanSym);

void SetChildsNotSymmetricRecurse(t_arbre_zones& p_zone);
// The zone or one of its parents is marked symmetric.
bool isParentSymmetricRecurse(const t_arbre_zones& p_zone);
// p_forced and p_arbreRef are only passed down. The zone rebuilt, else nil.
t_arbre_zones* RebuildZoneSymmetric(t_arbre_zones& p_zone, bool p_forced, t_arbre_zones* p_arbreRef);
t_arbre_zones* RebuildZoneSymmetricRecurse(t_arbre_zones& p_zone, bool p_forced, t_arbre_zones* p_arbreRef);
// Internal-patch seams keep their dispositions.
void ResetDispoContraintesAllSeamsSansReconstruire(t_arbre_zones& p_zone, bool p_recurse,
                                                   const t_dispoContraintes& p_dispoContraintes,
                                                   bool p_MAJDispoContraintesSelonPositionCourante);

}  // namespace zone_symetrie
