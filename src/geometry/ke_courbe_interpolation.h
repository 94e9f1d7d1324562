#pragma once
// Plain routines the cubic curve kinds build on: the conversion between an end slope
// factor and an end angle, both ways, and the clamped piecewise cubic through points.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_liste_vect2;
class t_liste_reels;

// The slope factor (Tav or Tar of a cubic curve of mode p_mode) whose end handle rises
// at p_angleDeg, for shape coefficient p_c, depth position p_po, depth p_va and tangent
// reach p_portee. 0 when |p_c| or |p_va| is at most 1e-7, and for a mode outside 0..4.
float CoefTangenteDepuisAngle(int32_t p_mode, float p_portee, float p_c, float p_po, float p_va,
                              float p_angleDeg);
// The inverse: the end angle in degrees of slope factor p_coef. 0 when |p_po| is at most
// 1e-7, and for a mode outside 0..4.
float AngleDepuisCoefTangente(int32_t p_mode, float p_portee, float p_c, float p_po, float p_va, float p_coef);

// The C2 piecewise cubic through p_points (at least 2) with the end slopes
// 3·p_tgtDebut/|P1 − P0| and 3·p_tgtFin/|Pn−1 − Pn−2|, in the global parameter u, the
// developed length fraction. p_posT is emptied and gets the knots u(k); p_coefs grows
// with (0, 0) entries to 4(n − 1) and entry 4l + k holds the (x, y) coefficient of u^k
// of piece l. A system that cannot be inverted gives zero coefficients (a flat curve)
// and false; fewer than 2 points give false with nothing changed.
bool InterpolationCubiqueParMorceaux(const t_liste_vect2& p_points, const t_vect2& p_tgtDebut,
                                     const t_vect2& p_tgtFin, t_liste_vect2& p_coefs, t_liste_reels& p_posT);
