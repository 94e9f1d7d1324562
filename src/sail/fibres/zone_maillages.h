#pragma once
// Display meshes of a plan's lines: seams, split-zone seams, fibre curves, tapes, zone
// normals, the outline and the full battens laid flat.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_arbre_zones;
class t_elt3d_complexe;

namespace zone_maillages {

// Each walk appends to pv_maillage: the zone, branch A, branch B, then the layers.
void calculer_maillage_coutures(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage, int32_t p_type);
void calculer_maillage_couturesFilles(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage, int32_t p_type);
void calculer_maillage_courbesStringSail(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage, int32_t p_type);
void calculer_maillage_tapes(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage, int32_t p_type, bool p_explode,
                             const t_vect3& p_explodeVect);
// One "NORMALVECT" element per final zone; layers are not visited.
void calculer_maillage_normales(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage);
void calculer_maillage_outline(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage);
// The full battens laid flat from the mast; nothing without a mast bend of two points.
void calculer_maillage_lattesAPlat(t_arbre_zones& p_zone, t_elt3d_complexe& pv_maillage, int32_t p_type);

}  // namespace zone_maillages
