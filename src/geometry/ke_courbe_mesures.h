#pragma once
// The characteristic values of a cubic curve as the measurement rules and reports name
// them: depth, its position, front and back shape, end angles, the chord's angle to a
// reference plane and the tangent handle lengths.

#include <cstdint>

#include "foundation/ke_decla.h"

class t_courbe;
class t_courbe_cubik;

// What ValeurCaracteristiqueCourbe measures, by number.
enum t_mesure_courbe : int32_t {
  mc_Creux = 0,
  mc_Position = 1,
  mc_FormeAvant = 2,
  mc_FormeArriere = 3,
  mc_AngleEntree = 4,
  mc_AngleSortie = 5,
  mc_AngleCorde = 6,
  mc_AngleCordeRelatif = 7,
  mc_TangenteAvant = 8,
  mc_TangenteArriere = 9,
  mc_AngleEntreeCorde = 10,
  mc_AngleSortieCorde = 11,
};

// The angle in radians of K's chord about the axis from R1 to p_point, measured from
// the plane R1, p_point, R2. With p_avecRepere, the signed angle in the XZ plane from
// (−1, 0, 0) to the chord of K's ends transformed by p_repere.
float AngleCordeCourbe(t_courbe& K, const t_vect3& R1, const t_vect3& R2, const t_vect3& p_point,
                       bool p_avecRepere, const t_mat44& p_repere);

// Measure p_mesure of p_courbe (angles in degrees; depths and handle lengths times the
// chord length with p_dimensionnel, else relative). The reference points of the chord
// angle are p_courbeRef's ends, the origin without one; measure 7 is relative to
// p_courbe2's chord angle (0 without it). 0 for an unknown measure and for a curve
// that is not cubic.
float ValeurCaracteristiqueCourbe(int32_t p_mesure, t_courbe& p_courbe, t_courbe* p_courbeRef, bool p_dimensionnel,
                                  const t_vect3& p_point, t_courbe* p_courbe2);
float ValeurCaracteristiqueCubik(int32_t p_mesure, t_courbe_cubik& p_courbe, const t_vect3& R1, const t_vect3& R2,
                                 bool p_dimensionnel, const t_vect3& p_point, t_courbe* p_courbe2,
                                 bool p_avecRepere, const t_mat44& p_repere);
