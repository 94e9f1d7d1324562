#pragma once
// Margin clearance along a polyline: the questions an offset walk asks about one pair
// (current segment S = S0→S1, other segment T = T0→T1) at a time. The band of the walk
// runs on one side of S, from S itself to twice the margin m away, centred on the offset
// line at distance m. Distances along S are measured from S0.

#include <cstdint>

#include "foundation/ke_decla.h"

// The angle of a unit vector in [0, 2π).
float AngleVecteurUnitaire(const t_vect2& p_vect);

// Whether T blocks the band of S beyond the start distance p_debut, on the left of S
// with p_gauche. pv_distanceLibre receives the distance along S where a disc of radius
// p_marge centred on the offset line first touches T (moved on to T's end when the touch
// falls outside T, with p_corrigerExtremites), pv_distanceReprise the position along T
// from T0 of that disc's centre. A T ending on S1 counts only when it turns towards the
// band. pv_horsSegment is set when the touch falls outside p_debut .. |S|.
bool DistanceLibreMarge(const t_vect2& p_S0, const t_vect2& p_S1, const t_vect2& p_T0, const t_vect2& p_T1,
                        float p_debut, float p_marge, bool p_gauche, bool p_corrigerExtremites, float& pv_distanceLibre,
                        float& pv_distanceReprise, bool& pv_horsSegment);

// The second form: from p_debut to S1 (no reach beyond), the first of the circles of
// radius p_marge about T0 (kind 2) and T1 (kind 3) and of the two lines at p_marge from T
// (kind 1) that the offset line meets. Out of reach: false, kind 0, the free distance |S|
// and the resume distance 0. Kind 3 resumes on the segment after T.
bool DistanceLibreMargeV2(const t_vect2& p_S0, const t_vect2& p_S1, const t_vect2& p_T0, const t_vect2& p_T1,
                          float p_marge, float p_debut, bool p_gauche, float& pv_distanceLibre,
                          float& pv_distanceReprise, int32_t& pv_type);

// Whether a circle of radius p_marge through the corner B of A→B→H, on the side given
// by p_droite (the offset lies on the right of A→B when set), can turn about B from the
// incoming offset towards the outgoing one and touch T. pv_coin is set when T already
// comes within the margin of the incoming offset point at B. pv_balayage receives the
// turn about B up to the touching circle, pv_distanceReprise where the walk resumes on T
// and pv_angleT0 the angle at T0 when the circle touches T0.
bool CentresCercleTangentPolyligne(const t_vect2& p_A, const t_vect2& p_B, const t_vect2& p_H, const t_vect2& p_T0,
                                   const t_vect2& p_T1, float p_marge, bool p_droite, bool& pv_coin,
                                   float& pv_distanceReprise, float& pv_angleT0, float& pv_balayage);

// The inner step of CentresCercleTangentPolyligne: when the circle centred on p_centre
// lies between the incoming direction p_dAB and the outgoing one p_dBH, turning about B
// on the offset side, the centre and its kind (1 touching T's line, 0 through T0) are
// recorded in pv_centre and pv_type and the result is true.
bool AccepterCentreCandidat(const t_vect2& p_centre, int32_t p_type, const t_vect2& p_B, const t_vect2& p_dAB,
                            const t_vect2& p_dBH, bool p_droite, t_vect2& pv_centre, int32_t& pv_type);
