// Plain polygon routines on 3D polylines: Douglas–Peucker simplification, resampling
// with or without the corners, and the progressive blend of two polylines.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "foundation/vx_droite2d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/ke_polygones_routines_3d.h"

using namespace dbl;

namespace {

// Below this developed length a polyline is a point.
constexpr double kLongueurNulle3dReduction = 1e-10;
// A corner must lie farther than L / 10000 from the corner before it and from the ends.
constexpr double kFractionEcartCoins = 1e-4;
// With fusionLarge a corner near an end must lie 50 times farther from it.
constexpr double kFacteurFusionLarge = 50;
// Corners this close to an end (in points) must stand apart from it.
constexpr int32_t kPointsPresExtremite = 5;
// The corner threshold restarts here when it cannot grow by doubling (0 or less).
constexpr float kSeuilAngleRelance = 1e-3f;

// Walks a polyline forwards by increasing developed distances from point `debut`,
// never past point `fin`; the state carries over from one target to the next.
class t_marche {
public:
  t_marche(const std::vector<t_vect3>& p_points, int32_t p_debut, int32_t p_fin)
      : f_p(p_points), f_k(p_debut), f_fin(p_fin) {}

  // The point at p_cible from the start of the walk; false past `fin`.
  bool point(double p_cible, t_vect3& pv_point) {
    while (f_k < f_fin) {
      const double l = longueur(f_k);
      if (p_cible <= f_parcouru + l) {
        const double t = l > 0 ? (p_cible - f_parcouru) / l : 0.0;
        const V3 a = of(f_p[size_t(f_k)]);
        pv_point = single(a + t * (of(f_p[size_t(f_k + 1)]) - a));
        return true;
      }
      f_parcouru += l;
      ++f_k;
    }
    return false;
  }

private:
  double longueur(int32_t i) const { return norm(of(f_p[size_t(i + 1)]) - of(f_p[size_t(i)])); }

  const std::vector<t_vect3>& f_p;
  int32_t f_k;
  int32_t f_fin;
  double f_parcouru = 0;
};

void repeterPoint(t_polygone_3d& p_poly, const t_vect3& p_point, int32_t p_nbPoints) {
  p_poly.AssignValues(std::vector<t_vect3>(size_t(std::max(p_nbPoints, 1)), p_point));
}

// The corners of the polyline for one threshold: always 0 first and the last index last.
std::vector<int32_t> chercherCoins(const t_polygone_3d& p_poly, float p_seuil, double p_dMin, double p_dFin) {
  const auto& P = p_poly.Items();
  const int32_t n = p_poly.Count();
  const auto segment = [&P](int32_t i) { return single(of(P[size_t(i + 1)]) - of(P[size_t(i)])); };
  std::vector<int32_t> coins{0};
  for (int32_t p = 1; p + 1 < n; ++p) {
    const float a = std::fabs(p_poly.AngleAuPoint(p, false, true));
    if (!(a > p_seuil)) continue;
    // The turn measured over one more segment on each side, so that a bend rounded over
    // a few points counts as a corner and a kink of one short segment does not.
    const t_vect3 avantPrecedent = p == 1 ? segment(0) : segment(p - 2);
    const t_vect3 apresSuivant = p == n - 2 ? segment(p) : segment(p + 1);
    const float a1 = AngleVecteurs3d(avantPrecedent, segment(p));
    const float a2 = AngleVecteurs3d(segment(p - 1), apresSuivant);
    const float m = (std::fabs(a1) + std::fabs(a2)) / 2;
    if (!(m > p_seuil)) continue;
    const auto assezLoin = [&](const t_vect3& extremite) {
      const double w = norm2(of(P[size_t(p)]) - of(extremite));
      return w > p_dFin * p_dFin || (w > p_dMin * p_dMin && m > 2 * p_seuil);
    };
    if (p <= kPointsPresExtremite && !assezLoin(P[0])) continue;
    if (p >= n - 1 - kPointsPresExtremite && !assezLoin(P[size_t(n - 1)])) continue;
    if (norm2(of(P[size_t(p)]) - of(P[size_t(coins.back())])) > p_dMin * p_dMin) coins.push_back(p);
  }
  coins.push_back(n - 1);
  return coins;
}

}  // namespace

int32_t DouglasPeuckerPoly3d(const t_polygone_3d& source, t_polygone_3d& dest, t_liste_indice* indices,
                             float seuilDistance, float seuilAngle, bool garderCoins) {
  // dest may be source itself: then the points are read from a copy.
  std::unique_ptr<t_polygone_3d> copieSource;
  if (&dest == &source) copieSource = std::make_unique<t_polygone_3d>(source);
  const t_polygone_3d& src = copieSource ? *copieSource : source;
  dest.vider();
  if (indices) indices->vider();
  const int32_t n = src.Count();
  if (n <= 2) {
    dest.transfererFrom(src);
    if (indices)
      for (int32_t i = 0; i < n; ++i) indices->ajouter(i);
    return 0;
  }
  t_liste_Boolean garder;
  garder.AssignValues(std::vector<bool>(size_t(n), false));
  garder.SET_valeur(0, true);
  garder.SET_valeur(n - 1, true);
  if (garderCoins)
    for (int32_t i = 1; i + 1 < n; ++i)
      if (std::fabs(src.AngleAuPoint(i, false, true)) > seuilAngle) garder.SET_valeur(i, true);
  MarquerPointsDouglasPeucker3d(src, garder, 0, n - 1, seuilDistance * seuilDistance);
  std::vector<t_vect3> kept;
  for (int32_t i = 0; i < n; ++i) {
    if (!garder.Items()[size_t(i)]) continue;
    kept.push_back(src.Items()[size_t(i)]);
    if (indices) indices->ajouter(i);
  }
  dest.AssignValues(std::move(kept));
  return dest.Count();
}

void ReEchantillonnerPoly3dAvecCoins(t_polygone_3d& poly, int32_t nbPoints, bool fusionLarge, float seuilAngle) {
  if (poly.Count() == 0 || nbPoints < 2) return;
  if (poly.Count() == 1) return repeterPoint(poly, poly.premier(), nbPoints);
  const t_polygone_3d copie(poly);
  const double L = copie.longueur_dev();
  if (!(L > kLongueurNulle3dReduction)) return repeterPoint(poly, copie.premier(), nbPoints);
  const double dMin = L * kFractionEcartCoins;
  const double dFin = fusionLarge ? kFacteurFusionLarge * dMin : dMin;

  float seuil = seuilAngle;
  std::vector<int32_t> coins = chercherCoins(copie, seuil, dMin, dFin);
  // Past a half turn no point is a corner, so the ends alone always fit in the end.
  while (coins.size() > size_t(nbPoints)) {
    seuil = seuil > 0 ? 2 * seuil : kSeuilAngleRelance;
    coins = chercherCoins(copie, seuil, dMin, dFin);
  }

  const auto& P = copie.Items();
  std::vector<t_vect3> points;
  points.reserve(size_t(nbPoints));
  int32_t restants = nbPoints - int32_t(coins.size());
  double resteLongueur = L;
  for (size_t h = 0; h + 1 < coins.size(); ++h) {
    const int32_t i0 = coins[h], i1 = coins[h + 1];
    const double e = copie.longueur_dev_entre(i0, i1);
    int32_t o = restants;
    if (resteLongueur > kLongueurNulle3dReduction && h + 2 < coins.size())
      o = std::min(restants, int32_t(std::nearbyint(restants * e / resteLongueur)));
    restants -= o;
    points.push_back(P[size_t(i0)]);
    t_marche marche(P, i0, i1);
    for (int32_t k = 1; k <= o; ++k) {
      t_vect3 Q = P[size_t(i1)];
      marche.point(k * e / (o + 1), Q);
      points.push_back(Q);
    }
    resteLongueur -= e;
  }
  points.push_back(P.back());
  poly.AssignValues(std::move(points));
}

void ReEchantillonnerPoly3dNbPoints(t_polygone_3d& poly, int32_t nbPoints) {
  if (poly.Count() == 0) return;
  if (poly.Count() == 1) return repeterPoint(poly, poly.premier(), nbPoints);
  const t_polygone_3d copie(poly);
  const auto& P = copie.Items();
  const double L = copie.longueur_dev();
  std::vector<t_vect3> points;
  points.push_back(P.front());
  t_marche marche(P, 0, copie.Count() - 1);
  for (int32_t k = 1; k <= nbPoints - 2; ++k) {
    t_vect3 Q;
    if (marche.point(L * k / (nbPoints - 1), Q)) points.push_back(Q);
  }
  points.push_back(P.back());
  poly.AssignValues(std::move(points));
}

std::unique_ptr<t_polygone_3d> TransitionProgressivePoly3d(const t_polygone_3d& polyA, const t_polygone_3d& polyB,
                                                           bool sens) {
  const auto& A = polyA.Items();
  const double LA = polyA.longueur_dev();
  const float LB = polyB.longueur_dev();
  auto result = std::make_unique<t_polygone_3d>();
  std::vector<t_vect3> points;
  points.reserve(A.size());
  double parcouru = 0;
  for (size_t i = 0; i < A.size(); ++i) {
    if (i > 0) parcouru += norm(of(A[i]) - of(A[i - 1]));
    // A polyline of zero length stays at its start until its last point.
    double f = 0;
    if (i + 1 == A.size() && i > 0) f = 1;
    else if (i > 0 && LA > 0) f = parcouru / LA;
    const t_vect3 Q = polyB.PointaRel(float(f), LB, false);
    const double w = sens ? f : std::clamp(1 - f, 0.0, 1.0);
    const V3 a = of(A[i]);
    points.push_back(single(a + w * (of(Q) - a)));
  }
  result->AssignValues(std::move(points));

  return result;
}
