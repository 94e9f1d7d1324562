#pragma once
// The grain-line helpers of a panel that need no zone: strip meshes, the side of a corner
// polygon chosen by length or by direction, and the node search on one side of a line.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_3dAdevelopper;
class t_polygone_3d;

// Grain nodes n and n + 4, complementary nodes n + 1 and n + 5 of a strip mesh of two
// interleaved seam lines; no panel info.
void RenseignerDroitFilBande(t_3dAdevelopper& p_maillage, int32_t p_n);
// Whether side i (vertices i and i + 1) shares a vertex with a or b; indices at or past
// the closing point count as 0.
bool CoteAdjacentAuxIndices(int32_t p_cote, int32_t p_a, int32_t p_b, int32_t p_nbPoints);
// The side of the closed corner polygon most parallel to D, each side turned to point
// along D; false below two points.
bool CoteLePlusParallele(const t_polygone_3d& p_coins, const t_vect3& p_D, t_vect3& pv_debut, t_vect3& pv_fin);
// The longest side of the closed corner polygon; false below two points.
bool CoteLePlusLong(const t_polygone_3d& p_coins, t_vect3& pv_debut, t_vect3& pv_fin);
// The grain entries of an internal sub-patch from its 3D corners: along the supporting
// panel's grain direction when given, else its longest side; category 0, no direction
// code and no complementary nodes.
void DroitFilSousPatchMaillage(t_3dAdevelopper& p_maillage, const t_polygone_3d& p_coins, const t_vect3* p_direction,
                               int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite, bool p_symetrique);
