// The 3D polygon: crossings with a plane, and the removal of repeated points and spikes.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"

using namespace dbl;

namespace {

// A segment this close to parallel to the plane is not crossed.
constexpr float kDenominateurMin = 1e-5f;
// Spikes are compared with the half turn at full precision.
constexpr double kDemiTour = std::numbers::pi;

}  // namespace

// ---- Plane crossings

void t_polygone_3d::IntersectionPlanEquation(const t_vect3& p_axe, t_res_idpoly3d& pv_res, float a, float b, float c,
                                             float d, int32_t p_maximum) const {
  // The plane is ax + by + cz + d = 0. A segment starting at P crosses it at the fraction u =
  // -(normal·P + d) / den. For the plane z = 1 and a segment from z = 0 to z = 4, den is 4 and u
  // is 0.25.
  const t_vect3 normal{a, b, c};
  pv_res.nombre = 0;
  for (int32_t i = 0; i + 1 < Count() && pv_res.nombre < p_maximum; ++i) {
    const t_vect3& P = f_items[size_t(i)];
    t_vect3 direction;
    vecteur_2pts_3d(P, f_items[size_t(i + 1)], direction);
    const float den = produit_scalaire_3d(normal, direction);
    if (std::fabs(den) <= kDenominateurMin) continue;
    const float u = float(-(dot(of(normal), of(P)) + d) / den);
    // Written as a negation so that a NaN fraction is rejected too.
    if (!(u >= 0 && u <= 1)) continue;
    const int32_t slot = pv_res.nombre;
    point_plus_vecteur_3d(P, direction, pv_res.point[size_t(slot)], u);
    pv_res.indice[size_t(slot)] = i;
    pv_res.position = 0;
    pv_res.nombre = slot + 1;
    // A crossing at a vertex is found on both segments that meet there: keep it once.
    if (pv_res.nombre == 2 && points_confondus_3d_eps(pv_res.point[0], pv_res.point[1])) pv_res.nombre = 1;
  }
  pv_res.inter_Ok = pv_res.nombre == 2;
  if (pv_res.nombre == 2) {
    // The two crossings are put in order along p_axe, and their segment indices are swapped with
    // them so that each index still belongs to its point.
    if (dot(unit(of(pv_res.point[1]) - of(pv_res.point[0])), of(p_axe)) < 0) {
      std::swap(pv_res.point[0], pv_res.point[1]);
      std::swap(pv_res.indice[0], pv_res.indice[1]);
    }
    pv_res.inter_Ok = !points_confondus_3d_eps(pv_res.point[0], pv_res.point[1]);
  }
}

void t_polygone_3d::IntersectionPlanPointNormale(const t_vect3& p_P0, const t_vect3& p_normale, t_res_idpoly3d& pv_res,
                                                 int32_t p_maximum) const {
  const float d = float(-dot(of(p_normale), of(p_P0)));
  // With no axis from the caller, crossings are ordered by increasing x. When their line is
  // perpendicular to x, they keep the order found along the contour.
  IntersectionPlanEquation({1, 0, 0}, pv_res, p_normale[0], p_normale[1], p_normale[2], d, p_maximum);
}

void t_polygone_3d::IntersectionPlanPointDeuxVecteurs(const t_vect3& p_P0, const t_vect3& p_U, const t_vect3& p_V,
                                                      t_res_idpoly3d& pv_res, int32_t p_maximum) const {
  t_vect3 normal;
  produit_vectoriel_3d(p_U, p_V, normal);
  const float d = float(-dot(of(normal), of(p_P0)));
  IntersectionPlanEquation(p_U, pv_res, normal[0], normal[1], normal[2], d, p_maximum);
}

// ---- Cleaning

void t_polygone_3d::retirer_doublons(bool p_consecutifs, const t_retraitAssocie& p_listeObjAssoc) {
  if (Count() < 2) return;
  auto remove = [&](int32_t i) {
    // The callback receives the index as it was just before this removal, after the point has
    // gone. A parallel list stays aligned if it removes the same index in the same order.
    f_items.erase(f_items.begin() + i);
    if (!p_listeObjAssoc) return;
    try {
      p_listeObjAssoc(i);
    } catch (...) {
      invalider();
      throw;
    }
  };
  if (p_consecutifs) {
    int32_t i = 0;
    while (i < Count() - 1) {
      // The index does not advance after a removal, so a run of repeated points collapses
      // completely.
      if (points_confondus_3d_eps(f_items[size_t(i)], f_items[size_t(i + 1)])) {
        // The last point stays where it is.
        remove(i + 1 == Count() - 1 ? i : i + 1);
      } else {
        ++i;
      }
    }
  } else {
    // Index 0 is never a reference, so the closing duplicate of a contour stays.
    for (int32_t r = 1; r < Count() - 1; ++r) {
      // Going down from the end means an erasure shifts only points already compared.
      for (int32_t j = Count() - 1; j > r; --j)
        if (points_confondus_3d_eps(f_items[size_t(j)], f_items[size_t(r)])) remove(j);
    }
  }
  invalider();
}

void t_polygone_3d::retirer_doublons_consecutifs_seuilCarre(float p_seuilCarre) {
  int32_t i = 0;
  while (i < Count() - 1) {
    // The comparison is strict, so a threshold of 0 removes nothing. As above, the last point is
    // kept in preference to the one before it.
    if (distance_carre_3d(f_items[size_t(i)], f_items[size_t(i + 1)]) < p_seuilCarre)
      f_items.erase(f_items.begin() + (i + 1 == Count() - 1 ? i : i + 1));
    else
      ++i;
  }
  invalider();
}

void t_polygone_3d::retirer_pointes(float p_angleRadMin) {
  t_liste_reels angles;
  for (int32_t j = 0; j < Count(); ++j) angles.Ajouter(std::fabs(AngleAuPoint(j, false, true)));
  int32_t i = 1;
  while (Count() > 2 && i < Count() - 1) {
    // With a tolerance of 0.1, an angle of 3.10 is 0.04 from the half turn and its point is
    // removed, while 3.00 stays.
    if (std::fabs(double(angles.GET_valeur(i)) - kDemiTour) < p_angleRadMin) {
      f_items.erase(f_items.begin() + i);
      // The angle list must lose the same index as the points. The two neighbours now face a
      // different vertex, so their angles are recomputed, and the walk steps back because the
      // previous point may have become a spike.
      angles.supprime(i);
      angles.SET_valeur(i - 1, std::fabs(AngleAuPoint(i - 1, false, true)));
      angles.SET_valeur(i, std::fabs(AngleAuPoint(i, false, true)));
      i = std::max(i - 1, 1);
    } else {
      ++i;
    }
  }
  invalider();
}
