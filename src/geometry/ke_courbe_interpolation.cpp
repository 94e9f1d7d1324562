// End slope factors and angles of the cubic curve, and the clamped piecewise cubic.

#include "geometry/ke_courbe_interpolation.h"

#include <cmath>
#include <memory>

#include "foundation/ke_math.h"
#include "foundation/ke_matrice.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"

namespace {

// Below this a shape coefficient, depth or depth position counts as zero.
constexpr float kCoefNul = 1e-7f;
constexpr double kPi = 3.14159265358979323846;

// The lever of the end handle: half the depth position, times the reach in modes 2 and 4.
double BrasTangente(int32_t p_mode, float p_portee, float p_po) {
  if (p_mode == 2 || p_mode == 4) return double(p_po) * p_portee / 2;
  return double(p_po) / 2;
}

}  // namespace

float CoefTangenteDepuisAngle(int32_t p_mode, float p_portee, float p_c, float p_po, float p_va,
                              float p_angleDeg) {
  if (std::fabs(p_c) <= kCoefNul || std::fabs(p_va) <= kCoefNul) return 0;
  if (p_mode < 0 || p_mode > 4) return 0;
  const double pente = std::tan(double(p_angleDeg) / 180 * kPi);
  if (p_mode == 3) return float(double(p_po) * pente * p_portee / p_va);
  return float(pente * BrasTangente(p_mode, p_portee, p_po) / p_va / p_c);
}

float AngleDepuisCoefTangente(int32_t p_mode, float p_portee, float p_c, float p_po, float p_va, float p_coef) {
  if (std::fabs(p_po) <= kCoefNul) return 0;
  double h = 0;
  if (p_mode == 3)
    h = double(p_coef) * p_va / (double(p_po) * p_portee);
  else if (p_mode >= 0 && p_mode <= 4)
    h = double(p_coef) * p_c * p_va / BrasTangente(p_mode, p_portee, p_po);
  return float(std::atan(h) * 180 / kPi);
}

bool InterpolationCubiqueParMorceaux(const t_liste_vect2& p_points, const t_vect2& p_tgtDebut,
                                     const t_vect2& p_tgtFin, t_liste_vect2& p_coefs, t_liste_reels& p_posT) {
  const int32_t n = p_points.Count();
  if (n < 2) return false;

  // Knots: the developed length fraction at each point.
  t_polygone_2d poly;
  poly.transfererFrom(p_points);
  const float longueur = poly.longueur_dev();
  p_posT.vider();
  for (int32_t k = 0; k < n; ++k) p_posT.Ajouter(poly.longueur_dev_entre(0, k) / longueur);

  const int32_t nbPieces = n - 1;
  const int32_t taille = 4 * nbPieces;
  t_matrice M;
  M.remplir(taille, taille, 0);
  int32_t ligne = 0;
  auto valeur = [&](int32_t piece, float u) {
    const int32_t c = 4 * piece;
    M.SET_valeur(ligne, c, 1);
    M.SET_valeur(ligne, c + 1, u);
    M.SET_valeur(ligne, c + 2, u * u);
    M.SET_valeur(ligne, c + 3, u * u * u);
  };
  auto derivee = [&](int32_t piece, float u, float signe) {
    const int32_t c = 4 * piece;
    M.SET_valeur(ligne, c + 1, signe);
    M.SET_valeur(ligne, c + 2, signe * 2 * u);
    M.SET_valeur(ligne, c + 3, signe * 3 * u * u);
  };
  auto deriveeSeconde = [&](int32_t piece, float u, float signe) {
    const int32_t c = 4 * piece;
    M.SET_valeur(ligne, c + 2, signe * 2);
    M.SET_valeur(ligne, c + 3, signe * 6 * u);
  };

  // Right-hand sides, x and y, filled row by row with the matrix.
  t_liste_reels second[2];
  auto secondMembre = [&](const t_vect2& v) {
    second[0].Ajouter(v[0]);
    second[1].Ajouter(v[1]);
    ++ligne;
  };
  const float segDebut = distance_2d(p_points.get_element(0), p_points.get_element(1));
  const float segFin = distance_2d(p_points.get_element(n - 2), p_points.get_element(n - 1));
  for (int32_t l = 0; l < nbPieces; ++l) {
    const float u0 = p_posT.GET_valeur(l);
    const float u1 = p_posT.GET_valeur(l + 1);
    if (l == 0) {
      derivee(0, u0, 1);
      secondMembre({3 * p_tgtDebut[0] / segDebut, 3 * p_tgtDebut[1] / segDebut});
    }
    valeur(l, u0);
    secondMembre(p_points.get_element(l));
    valeur(l, u1);
    secondMembre(p_points.get_element(l + 1));
    if (l < nbPieces - 1) {
      derivee(l, u1, 1);
      derivee(l + 1, u1, -1);
      secondMembre({0, 0});
      deriveeSeconde(l, u1, 1);
      deriveeSeconde(l + 1, u1, -1);
      secondMembre({0, 0});
    } else {
      derivee(l, u1, 1);
      secondMembre({3 * p_tgtFin[0] / segFin, 3 * p_tgtFin[1] / segFin});
    }
  }

  uint8_t erreur = 0;
  const std::unique_ptr<t_matrice> inverse = M.InverserMatrice(erreur);
  while (p_coefs.Count() < taille) p_coefs.Ajouter({0, 0});
  // A singular system gives a flat curve rather than whatever the failed inversion left
  // (zeroed directly: an end slope over a zero-length segment is not finite).
  if (erreur != 0) {
    for (int32_t i = 0; i < taille; ++i) p_coefs.set_element(i, {0, 0});
    return false;
  }
  const std::unique_ptr<t_liste_reels> cx = inverse->Mul_Vecteur(second[0]);
  const std::unique_ptr<t_liste_reels> cy = inverse->Mul_Vecteur(second[1]);
  for (int32_t i = 0; i < taille; ++i) p_coefs.set_element(i, {cx->GET_valeur(i), cy->GET_valeur(i)});
  return true;
}
