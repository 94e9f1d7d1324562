// The 3D polygon: tangents, straightness, camber and draft, corners.

#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/polygon_corners_detail.h"

using namespace dbl;

namespace {

// Below this, the averaged tangent cancels out: the polyline turns back.
constexpr double kTangentesOpposeesCarre = 1e-10;
// A point this close (squared) to the one before it is a repeat, never a corner.
constexpr float kDoublonCarre3dAnalyse = 1e-12f;
// A chord shorter than this has no direction to measure depths from.
constexpr double kCordeNulle3dAnalyse = 1e-10;

t_vect3 unitaire(t_vect3 v) {
  normer_3d(v);
  return v;
}

}  // namespace

// ---- Tangents

t_vect3 t_polygone_3d::calculTangente(int32_t p_indice) const {
  checkIndex(p_indice);
  t_vect3 t;
  // This branch reads through get_element because index 1 may not exist: a single point passes
  // checkIndex with index 0 but has no segment.
  if (p_indice == 0)
    vecteur_2pts_3d(get_element(0), get_element(1), t);
  else if (p_indice == Count() - 1)
    vecteur_2pts_3d(f_items[size_t(p_indice - 1)], f_items[size_t(p_indice)], t);
  else
    vecteur_2pts_3d(f_items[size_t(p_indice - 1)], f_items[size_t(p_indice + 1)], t);
  // Inside, the vector spans two segments, so its length is not comparable with the one at the
  // ends. It is zero when the two neighbours coincide.
  return t;
}

t_vect3 t_polygone_3d::TrouveTgteAtIndice(int32_t p_indice, float p_seuil) const {
  const t_vect3 P = get_element(p_indice);
  const float seuilCarre = p_seuil * p_seuil;
  // Each walk stops at the first point p_seuil or more away, or at the end of the list even if
  // that is nearer. For points at x = 0, 1, 2, 3, index 1 and p_seuil 1.5, j stops at 3 and k at
  // 0, so the tangent runs from point 0 to point 3.
  int32_t j = p_indice;
  while (distance_carre_3d(f_items[size_t(j)], P) < seuilCarre && j < Count() - 1) ++j;
  int32_t k = p_indice;
  while (distance_carre_3d(f_items[size_t(k)], P) < seuilCarre && k > 0) --k;
  // No neighbour at p_seuil or more on either side: no direction to measure.
  const bool aucunVoisin = distance_carre_3d(f_items[size_t(j)], P) < seuilCarre &&
                           distance_carre_3d(f_items[size_t(k)], P) < seuilCarre;
  // j equals k when neither walk moved, as with p_seuil 0, where the point itself already
  // satisfies the distance.
  if (j == k || aucunVoisin) return {1, 0, 0};
  t_vect3 t;
  vecteur_2pts_3d(f_items[size_t(k)], f_items[size_t(j)], t);
  return t;
}

t_vect3 t_polygone_3d::GetTangenteLocale(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme,
                                         int32_t p_modeCalcul) const {
  const V3 P = of(get_element(p_idPoint));
  const V3 precedent = of(PointPrecedentNonConfondu(p_idPoint, p_sauteFin, p_polyFerme));
  const V3 suivant = of(PointSuivantNonConfondu(p_idPoint, p_sauteFin, p_polyFerme));
  const t_vect3 t1 = unitaire(single(P - precedent));
  const t_vect3 t2 = unitaire(single(suivant - P));
  if (p_modeCalcul == -1) return t1;
  if (p_modeCalcul == 1) return t2;
  // Adding unit vectors gives both sides the same say, whatever their segment lengths: (1,0,0) and
  // (0,1,0) give about (0.71, 0.71, 0). The sum shrinks towards zero as the turn nears π, and
  // normalising it there would give a direction made of rounding.
  const V3 somme = of(t1) + of(t2);
  if (norm2(somme) < kTangentesOpposeesCarre) return t1;
  return unitaire(single(somme));
}

// ---- Straightness, camber and draft

bool t_polygone_3d::PointsAlignes(float p_seuilRelatif, bool p_polyFerme) const {
  const int32_t n = Count();
  if (n <= 1) return false;
  int32_t k = 0;
  float angleMax = 0;
  // For an open polyline AngleAuPoint still wraps, so on a straight run 0, 1, 2 the first point
  // turns by π and becomes the anchor. If no point turns, k stays 0.
  for (int32_t i = 0; i < n; ++i) {
    const float a = std::fabs(AngleAuPoint(i, p_polyFerme, p_polyFerme));
    if (a > angleMax) {
      angleMax = a;
      k = i;
    }
  }
  const int32_t j = trouveIndicePointPlusLoin(f_items[size_t(k)]);
  // Every point on top of the sharpest one: on any line through it.
  if (j < 0) return true;
  const V3 Pk = of(f_items[size_t(k)]);
  const V3 axe = of(f_items[size_t(j)]) - Pk;
  const V3 u = unit(axe);
  // With u a unit vector, the length of the cross product below is the distance to the line. An
  // axis 10 long and p_seuilRelatif 0.01 allow 0.1, so one point 0.2 away gives false.
  const double tolerance = double(p_seuilRelatif) * norm(axe);
  for (int32_t i = 0; i < n; ++i) {
    if (i == k || i == j) continue;
    if (norm(cross(u, of(f_items[size_t(i)]) - Pk)) > tolerance) return false;
  }
  return true;
}

int32_t t_polygone_3d::iPointCreuxMax() const {
  const int32_t n = Count();
  if (n < 3) return 0;
  const V3 P0 = of(f_items[0]);
  const V3 corde = of(f_items[size_t(n - 1)]) - P0;
  double best = 0;
  int32_t result = 0;
  for (int32_t i = 1; i < n - 1; ++i) {
    // This is the squared depth times the squared chord length. The chord factor is the same for
    // every point, so comparing needs no division. Equal depths keep the first point, and a zero
    // chord leaves the result at 0.
    const double d = norm2(cross(corde, of(f_items[size_t(i)]) - P0));
    if (d > best) {
      best = d;
      result = i;
    }
  }
  return result;
}

void t_polygone_3d::CalculerCamberDraft(float& pv_camber, float& pv_draft) const {
  // Both outputs are set before any early return, so the caller never reads leftover values.
  pv_camber = 0;
  pv_draft = 0;
  if (Count() < 3) return;
  // On a straight polyline iPointCreuxMax gives 0, so D is the first point and both ratios come
  // out as 0. For a chord 10 long from the origin along x and a deepest point (3, 2, 0), the foot
  // is (3, 0, 0): camber 0.2, draft 0.3.
  const t_vect3 D = f_items[size_t(iPointCreuxMax())];
  const t_vect3 c = vectCorde();
  const double L = norme_3d(c);
  if (!(L > kCordeNulle3dAnalyse)) return;
  t_vect3 F;
  projection_point_droite_3d(D, f_items[0], c, F);
  pv_camber = float(distance_3d(D, F) / L);
  pv_draft = float(distance_3d(F, f_items[0]) / L);
}

// ---- Corners

void t_polygone_3d::RechercherCoinsPoly(t_liste_vect3* p_coins, t_liste_indice* p_liste_indice_coins,
                                        float p_seuilAngulaire, bool p_contourFerme, bool p_doublonsPossibles,
                                        t_liste_reels* p_liste_angles) const {
  // In space the turn has no sign.
  auto virage = [](const t_vect3& p_avant, const t_vect3& P, const t_vect3& p_apres) -> float {
    t_vect3 entree, sortie;
    vecteur_2pts_3d(p_avant, P, entree);
    vecteur_2pts_3d(P, p_apres, sortie);
    return angle_vecteurs_3d(entree, sortie);
  };
  auto doublon = [](const t_vect3& P, const t_vect3& p_avant) {
    return distance_carre_3d(P, p_avant) < kDoublonCarre3dAnalyse;
  };
  // searchCorners does the walk and fills the outputs; the two functions above supply what is
  // specific to 3D, the turn and the test for a repeated point.
  polygon_corners_detail::searchCorners(*this, p_coins, p_liste_indice_coins, p_seuilAngulaire, p_contourFerme,
                                        p_doublonsPossibles, p_liste_angles, virage, doublon);
}
