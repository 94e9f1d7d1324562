#pragma once
// Dart (broadseam) curves between the two flat edges of a seam.

#include "foundation/ke_decla.h"

class t_polygone_2d;
class t_liste_vect2;

// Number of points of a dart curve: both ends and 18 stations.
inline constexpr int32_t kNbPointsCourbePince = 20;

// Trims the ends of an overlap line that run back towards its middle. Below 5 points a
// line of 3 or 4 points whose end segment runs against its chord becomes a copy of
// p_bord; pv_couper tells whether the line may still be cut by its panel's outline.
void NettoyerExtremitesPolyRecouvrement(t_polygone_2d& pv_poly, const t_polygone_2d& p_bord, bool& pv_couper);

// The dart curve (x along the chord, signed width w) between edge A (panel before the
// seam) and edge B (panel after), each with its flat outline; p_R runs from the first
// panel's barycentre to the second's; p_recouvrement is the seam's overlap width.
void CalculerCourbePince(const t_polygone_2d& p_bordA, const t_polygone_2d& p_contourA, const t_polygone_2d& p_bordB,
                         const t_polygone_2d& p_contourB, const t_vect2& p_R, float p_recouvrement,
                         t_liste_vect2& pv_courbe);
