#pragma once
// Trimming the display of a reefed sail at its reef line.

#include "foundation/ke_decla.h"

class t_element3D;
class t_polygone_3d;

// Trims in place every mesh below p_element (composed from p_position, the identity for
// the sail's composite) at the reef line: the removed side is set by the line's chord
// against p_axeRef, and above p_max.y (reef on the luff) or below p_min.y (otherwise)
// everything goes whatever the line.
void TraiterElementsSelonPolyligne(t_element3D* p_element, const t_mat44& p_position, const t_polygone_3d& p_polyligne,
                                   const t_vect3& p_axeRef, bool p_PriseRisSurGuindant, const t_vect3& p_max,
                                   const t_vect3& p_min);
