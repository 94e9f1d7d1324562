/*
 * Computes one characteristic value of a cubic curve, chosen by number.
 * ValeurCaracteristiqueCourbe takes a curve of any kind, returns 0 for one that is not cubic, and
 * passes the rest with their reference points to ValeurCaracteristiqueCubik, which picks the
 * formula. Chord angles arrive in radians and are converted there, while end angles already arrive
 * in degrees. Values of the back side reuse the front formulas with 1 − Po, C2, Tar and PoTar.
 */
#include "geometry/ke_courbe_mesures.h"

#include <cmath>
#include <numbers>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_triangle_repere.h"

namespace {

float EnDegres(float p_radians) { return p_radians * 180 / std::numbers::pi_v<float>; }

// The length of a tangent handle of K's law from its end, relative to the chord: the
// front handle for p_po = Po, c = C1, coef = Tav, portee = PoTav; the back one with
// 1 − Po, C2, Tar, PoTar.
float LongueurTangente(int32_t p_mode, float p_po, float p_c, float p_va, float p_coef, float p_portee) {
  float dx, dy;
  switch (p_mode) {
    case 0:
      dx = p_po / 6;
      dy = p_c * p_va * p_coef / 3;
      break;
    case 2:
    case 4:
      dx = p_po / 2 * p_portee / 3;
      dy = p_c * p_va * p_coef / 3;
      break;
    case 3:
      dx = p_po * p_portee;
      dy = p_va * p_coef;
      break;
    default:
      return 0;
  }
  // In mode 2 with p_po = 0.4, reach 1.5, c = 0.8, depth 0.1 and coef 1.2, dx is 0.1 and dy 0.032,
  // which gives about 0.105 of the chord.
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

float AngleCordeCourbe(t_courbe& K, const t_vect3& R1, const t_vect3& R2, const t_vect3& p_point,
                       bool p_avecRepere, const t_mat44& p_repere) {
  if (!p_avecRepere) return AnglePointDansTriangle3d(R1, R2, p_point, K.Point1(), K.Point2());
  t_vect3 p1, p2, corde;
  TransformerPoint44(p_repere, K.Point1(), p1);
  TransformerPoint44(p_repere, K.Point2(), p2);
  vecteur_2pts_3d(p1, p2, corde);
  return angle_vecteurs_projetes({0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, corde);
}

float ValeurCaracteristiqueCubik(int32_t p_mesure, t_courbe_cubik& p_courbe, const t_vect3& R1, const t_vect3& R2,
                                 bool p_dimensionnel, const t_vect3& p_point, t_courbe* p_courbe2,
                                 bool p_avecRepere, const t_mat44& p_repere) {
  t_courbe_cubik& K = p_courbe;
  // A factor of 1 lets the same formulas give relative values.
  const float L = p_dimensionnel ? K.Lc() : 1.0f;
  auto angleCorde = [&](t_courbe& c) { return EnDegres(AngleCordeCourbe(c, R1, R2, p_point, p_avecRepere, p_repere)); };
  auto angleEntree = [&] { return AngleDepuisCoefTangente(K.Mode(), K.PoTav(), K.C1(), K.Po(), K.Va(), K.Tav()); };
  auto angleSortie = [&] {
    return AngleDepuisCoefTangente(K.Mode(), K.PoTar(), K.C2(), 1 - K.Po(), K.Va(), K.Tar());
  };
  switch (p_mesure) {
    case mc_Creux:
      return K.Va() * L;
    case mc_Position:
      return K.Po();
    case mc_FormeAvant:
      // The dimensional form is the depth at the shape point, not the factor scaled: C1 = 0.8, Va
      // = 0.1 and Lc = 50 give 4, against 0.8 in relative form.
      return p_dimensionnel ? K.C1() * K.Va() * L : K.C1();
    case mc_FormeArriere:
      return p_dimensionnel ? K.C2() * K.Va() * L : K.C2();
    case mc_AngleEntree:
      return angleEntree();
    case mc_AngleSortie:
      return angleSortie();
    case mc_AngleCorde:
      return angleCorde(K);
    case mc_AngleCordeRelatif:
      return p_courbe2 ? angleCorde(K) - angleCorde(*p_courbe2) : 0.0f;
    case mc_TangenteAvant:
      return LongueurTangente(K.Mode(), K.Po(), K.C1(), K.Va(), K.Tav(), K.PoTav()) * L;
    case mc_TangenteArriere:
      return LongueurTangente(K.Mode(), 1 - K.Po(), K.C2(), K.Va(), K.Tar(), K.PoTar()) * L;
    case mc_AngleEntreeCorde:
      return angleEntree() + angleCorde(K);
    case mc_AngleSortieCorde:
      // The exit angle is measured looking back from Point2, so the chord angle is subtracted here
      // and added at the entry.
      return angleSortie() - angleCorde(K);
    default:
      return 0;
  }
}

float ValeurCaracteristiqueCourbe(int32_t p_mesure, t_courbe& p_courbe, t_courbe* p_courbeRef, bool p_dimensionnel,
                                  const t_vect3& p_point, t_courbe* p_courbe2) {
  auto* cubik = dynamic_cast<t_courbe_cubik*>(&p_courbe);
  if (!cubik) return 0;
  const t_vect3 R1 = p_courbeRef ? p_courbeRef->Point1() : origine_3d;
  const t_vect3 R2 = p_courbeRef ? p_courbeRef->Point2() : origine_3d;
  // The matrix is only a filler: with p_avecRepere false, AngleCordeCourbe returns before using
  // it.
  return ValeurCaracteristiqueCubik(p_mesure, *cubik, R1, R2, p_dimensionnel, p_point, p_courbe2, false,
                                    t_mat44{});
}
