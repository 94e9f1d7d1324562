// The development of a narrow strip along a 3D polyline into the plane: the tape
// segmentation judges the turns of a tape line on this developed line, so that the
// curvature of the sail does not count as a turn.

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/fibres/decoupe_tapes.h"

using namespace dbl;

namespace {

// A base shorter than this has no direction of its own.
constexpr double kBaseNulleCarre = 1e-24;

V3 tangenteBande(const t_polygone_3d& p_poly, int32_t i) {
  const int32_t n = p_poly.Count();
  const V3 P = of(p_poly.get_element(i));
  if (i == 0) return unit(of(p_poly.PointSuivantNonConfondu(0, false, false)) - P);
  if (i == n - 1) return unit(P - of(p_poly.PointPrecedentNonConfondu(i, false, false)));
  return of(p_poly.GetTangenteLocale(i, false, false, 0));
}

// The apex of the triangle on the base A -> B whose sides from A and B are dA and dB, on
// the left of the base; false when the triangle cannot close. A base of no length takes
// p_dirBase as its direction.
bool placerSommetBande(const V2& A, const V2& B, double dA, double dB, V2& pv_dirBase, V2& pv_sommet) {
  const V2 AB = B - A;
  const double c2 = norm2(AB);
  const double c = std::sqrt(c2);
  if (c > dA + dB) return false;
  if (c2 > kBaseNulleCarre) pv_dirBase = (1.0 / c) * AB;
  // The foot of the apex along the base, and its height; a side longer than the other two
  // together leaves the apex on the base line.
  const double pied = c2 > kBaseNulleCarre ? (dA * dA - dB * dB + c2) / (2 * c) : 0;
  const double h2 = dA * dA - pied * pied;
  const double h = h2 > 0 ? std::sqrt(h2) : 0;
  pv_sommet = A + pied * pv_dirBase + h * perpendicular(pv_dirBase, /*left=*/true);
  return true;
}

double distanceBords(const t_vect3& a, const t_vect3& b) { return norm(of(a) - of(b)); }

}  // namespace

void BordsBandeSurface(const t_polygone_3d& p_poly, const t_polygone_3d& p_normales, float p_largeur,
                       t_polygone_3d& pv_bordGauche, t_polygone_3d& pv_bordDroit) {
  pv_bordGauche.vider();
  pv_bordDroit.vider();
  const int32_t n = p_poly.Count();
  const double demi = double(p_largeur) / 2;
  for (int32_t i = 0; i < n; ++i) {
    const V3 N = i < p_normales.Count() ? of(p_normales.get_element(i)) : V3{0, 0, 1};
    const V3 B = unit(cross(tangenteBande(p_poly, i), N));
    const V3 P = of(p_poly.get_element(i));
    pv_bordGauche.ajouter(single(P + demi * B));
    pv_bordDroit.ajouter(single(P - demi * B));
  }
}

std::unique_ptr<t_polygone_2d> DevelopperBandeSurPlan(const t_polygone_3d& p_poly, const t_polygone_3d& p_normales,
                                                      float p_largeur, t_polygone_2d* pv_bordGauche,
                                                      t_polygone_2d* pv_bordDroit) {
  auto D = std::make_unique<t_polygone_2d>();
  if (pv_bordGauche) pv_bordGauche->vider();
  if (pv_bordDroit) pv_bordDroit->vider();
  const int32_t n = p_poly.Count();
  if (n == 0) return D;
  t_polygone_3d L, R;
  BordsBandeSurface(p_poly, p_normales, p_largeur, L, R);
  const double demi = double(p_largeur) / 2;
  V2 Lp{0, demi}, Rp{0, -demi};
  V2 dirBase{0, -1};
  auto garder = [&] {
    D->Ajouter(single(0.5 * (Lp + Rp)));
    if (pv_bordGauche) pv_bordGauche->Ajouter(single(Lp));
    if (pv_bordDroit) pv_bordDroit->Ajouter(single(Rp));
  };
  garder();
  for (int32_t i = 1; i < n; ++i) {
    const t_vect3 &L0 = L.get_element(i - 1), &R0 = R.get_element(i - 1);
    const t_vect3 &L1 = L.get_element(i), &R1 = R.get_element(i);
    // A triangle that cannot close repeats the point placed just before it.
    V2 nouveauL;
    if (!placerSommetBande(Lp, Rp, distanceBords(L0, L1), distanceBords(R0, L1), dirBase, nouveauL)) nouveauL = Rp;
    V2 nouveauR;
    if (!placerSommetBande(nouveauL, Rp, distanceBords(L1, R1), distanceBords(R0, R1), dirBase, nouveauR))
      nouveauR = nouveauL;
    Lp = nouveauL;
    Rp = nouveauR;
    garder();
  }
  return D;
}
