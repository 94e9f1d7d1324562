#pragma once
// Dart (broadseam) curves between the two flat edges of a seam.

#include <memory>

#include "foundation/ke_decla.h"

class t_ImageBase;
class t_ImageBase_canvas;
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

// The flat panel moved into the chord frame of its points p_i1, p_i2 (p_i1 at the origin,
// p_i2 on +x); the outline from p_i1 to p_i2 through p_iMid (repeated points within 1e-5
// dropped), the whole outline closed and the panel's barycentre. Empty with bad indices.
void BordPanneauDansRepereCorde(t_ImageBase& pv_image, int32_t p_i1, int32_t p_i2, int32_t p_iMid,
                                t_polygone_2d& pv_bord, t_polygone_2d& pv_contour, t_vect2& pv_barycentre);

// The canvas of a flat panel with its seam take-up applied: the outline the panel is cut
// to, which the darts read.
std::unique_ptr<t_ImageBase_canvas> CanvasAvecTakeUp(const t_ImageBase& p_panneau);

// The same on a canvas, between three outline chain point ids (joints): the outline's
// joints from p_id1 to p_id2 through p_idMid, the outline polygon and its centroid.
void BordCanvasDansRepereCorde(t_ImageBase_canvas& pv_canvas, int32_t p_id1, int32_t p_id2, int32_t p_idMid,
                               t_polygone_2d& pv_bord, t_polygone_2d& pv_contour, t_vect2& pv_barycentre);
