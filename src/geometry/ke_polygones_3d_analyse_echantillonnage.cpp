// The 3D polygon: even, chord-driven and significance-driven resampling, and the
// Douglas–Peucker reduction in place.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines_3d.h"

using namespace dbl;

namespace {

// Below this developed length every point coincides.
constexpr double kLongueurNulleAnalyseEchantillonnage = 1e-10;
// A point between two vertices this close along the chord takes the farther vertex.
constexpr double kEcartCordeMin = 1e-7;
// The reduction keeps this many points.
constexpr int32_t kPointsSignificatifs = 20;
// Long segments are divided into pieces of a tenth of the length first.
constexpr double kDivisionsDensification = 10;
// Ends closer than L / 10⁵ make a closed contour.
constexpr double kFractionFermeture = 1e-5;
// The ends of an open polyline are never removed.
constexpr float kPoidsExtremite = 1000000;
// A turn of about 30 degrees or more marks a corner, removed only after every plain point.
constexpr float kAngleCoin = 0.52f;
// A plain point weighs the lengths of its two segments over the whole length, at most about 1, so
// adding 10 ranks every corner above every plain point and still far below the ends.
constexpr float kPoidsCoin = 10;

// p_distance is a length from A, not a fraction of the segment, and is not held to the segment's
// end.
V3 pointSurSegment(const t_vect3& A, const t_vect3& B, double p_distance) {
  const V3 a = of(A);
  return a + p_distance * unit(of(B) - a);
}

}  // namespace

void t_polygone_3d::discretiserSansTenirCompteDesCoins(int32_t p_nbSecs) {
  if (Count() < 2 || p_nbSecs < 1) return;
  // The length has to be taken before the swap below, which leaves f_items empty.
  const double L = longueur_dev();
  std::vector<t_vect3> copie;
  copie.swap(f_items);
  const t_vect3 dernierPoint = copie.back();
  if (!(std::fabs(L) >= kLongueurNulleAnalyseEchantillonnage)) {
    f_items.assign(size_t(p_nbSecs), copie.front());
    f_items.push_back(dernierPoint);
    invalider();
    return;
  }
  const double pas = L / p_nbSecs;
  f_items.push_back(copie.front());
  double parcouru = 0, cible = pas;
  for (size_t i = 0; i + 1 < copie.size(); ++i) {
    const double l = norm(of(copie[i + 1]) - of(copie[i]));
    // A long segment may hold several targets, hence the loop. For x = 0, 3, 10 and 4 sections the
    // step is 2.5: the first segment gives 2.5, the second gives 5, 7.5 and 10. On leaving the
    // loop the target lies beyond the segment's end, so a following segment of zero length never
    // gets here and needs no direction.
    while (cible <= parcouru + l) {
      f_items.push_back(single(pointSurSegment(copie[i], copie[i + 1], cible - parcouru)));
      cible += pas;
    }
    parcouru += l;
  }
  // Rounding may leave the end short by a hair or by a whole step: never both.
  if (norm2(of(f_items.back()) - of(dernierPoint)) > pas * pas / 4) f_items.push_back(dernierPoint);
  invalider();
}

void t_polygone_3d::ReEchantillonerSuivantCorde(const t_liste_reels& p_repartition, bool p_ExtendOutOfCurve) {
  if (Count() == 0) return;
  const std::vector<t_vect3> copie = f_items;
  const int32_t n = int32_t(copie.size());
  const V3 P0 = of(copie.front());
  const V3 u = of(copie.back()) - P0;
  const double L = norm(u);
  f_items.clear();
  if (!(L > kLongueurNulleAnalyseEchantillonnage)) {
    // The number of points still matches the number of values, so callers can pair them by index.
    f_items.assign(p_repartition.Items().size(), copie.front());
    invalider();
    return;
  }
  // k and b carry over from one value to the next and the walk only goes forwards, so
  // p_repartition must be in increasing order.
  int32_t k = 1;
  double b = 0;
  for (const float v : p_repartition.Items()) {
    double f = double(v) * L;
    if (!p_ExtendOutOfCurve) f = std::clamp(f, 0.0, L);
    double g = 1;
    for (;;) {
      const double h = norm(project_on_line(of(copie[size_t(k)]), P0, u) - P0);
      // g is the fraction of the way from vertex k − 1, at abscissa b, to vertex k, at abscissa h:
      // b = 2, h = 6 and f = 3 give 0.25. A segment across the chord or running back along it has
      // h − b near zero or negative, and taking vertex k avoids dividing by it.
      g = h - b < kEcartCordeMin ? 1.0 : (f - b) / (h - b);
      // Has an effect only when the walk ends on the last vertex short of f: the point is then
      // held there instead of being extrapolated.
      if (!p_ExtendOutOfCurve && h < f) g = 1;
      // The test is strict, so a value exactly on an inner vertex moves on to the next segment,
      // where g is 0 and gives the same point. On the last segment with p_ExtendOutOfCurve, f
      // beyond h makes g exceed 1 and prolongs the segment.
      if (h > f || k == n - 1) break;
      ++k;
      b = h;
    }
    const V3 A = of(copie[size_t(k - 1)]);
    f_items.push_back(single(A + g * (of(copie[size_t(k)]) - A)));
  }
  invalider();
}

void t_polygone_3d::ReEchantillonerSuivantLongueurDev(int32_t p_nbPts, t_polygone_3d& p_dest) const {
  // p_dest may be this polygon: the points are read from a copy then.
  std::unique_ptr<t_polygone_3d> copieSource;
  if (&p_dest == this) copieSource = std::make_unique<t_polygone_3d>(*this);
  const t_polygone_3d& source = copieSource ? *copieSource : *this;
  const auto& P = source.f_items;
  p_dest.vider();
  auto& dest = p_dest.f_items;
  if (P.size() < 2) {
    dest = P;
  } else if (p_nbPts == 1) {
    dest.push_back(P.front());
  } else if (p_nbPts > 1) {
    const double L = source.longueur_dev();
    size_t k = 0;
    double parcouru = 0;
    for (int32_t j = 0; j < p_nbPts; ++j) {
      // Each target is computed from j instead of by repeated adding, so rounding does not build
      // up: a length of 10 and 5 points give 0, 2.5, 5, 7.5 and 10. As targets never decrease, k
      // and parcouru need not restart.
      const double cible = L / (p_nbPts - 1) * j;
      while (k + 1 < P.size() && parcouru + norm(of(P[k + 1]) - of(P[k])) < cible) {
        parcouru += norm(of(P[k + 1]) - of(P[k]));
        ++k;
      }
      if (k + 1 < P.size())
        dest.push_back(single(pointSurSegment(P[k], P[k + 1], cible - parcouru)));
      else
        dest.push_back(P.back());
    }
    // The computed last point can miss the end by rounding, so it is replaced by the exact one.
    dest.back() = P.back();
  }
  p_dest.invalider();
}

void t_polygone_3d::ReEchantilloner(bool p_increaseDefinitionWhereNeeded) {
  if (Count() < 4) return;
  const double L = longueur_dev();
  if (p_increaseDefinitionWhereNeeded) {
    const double pas = L / kDivisionsDensification;
    std::vector<t_vect3> dense;
    dense.reserve(f_items.size());
    for (size_t i = 0; i + 1 < f_items.size(); ++i) {
      const V3 A = of(f_items[i]), B = of(f_items[i + 1]);
      dense.push_back(f_items[i]);
      const double l = norm(B - A);
      if (!(l * l > pas * pas)) continue;
      // One more piece than points inserted keeps each piece within the step: with a length of 10
      // the step is 1, and a segment of 3.5 gets 3 points, making 4 pieces of 0.875.
      const int64_t inseres = partie_entiere_tolerante(l / pas);
      for (int64_t m = 1; m <= inseres; ++m) dense.push_back(single(A + (double(m) / double(inseres + 1)) * (B - A)));
    }
    dense.push_back(f_items.back());
    f_items.swap(dense);
  }
  const bool ferme = norm(of(f_items.back()) - of(f_items.front())) < L * kFractionFermeture;
  // Without the duplicate each vertex is present once, so the wrapped neighbours in poids are real
  // ones and the first point can be removed like any other.
  if (ferme) f_items.pop_back();

  // Reads f_items and Count as they stand at the call, so it must run after a removal, not before.
  // With a length of 10, segments of 1 and 2 give 0.3, or 10.3 at a right angle.
  const auto poids = [&](int32_t i) -> float {
    const int32_t dernier = Count() - 1;
    if (!ferme && (i == 0 || i == dernier)) return kPoidsExtremite;
    const t_vect3& P = f_items[size_t(i)];
    const t_vect3& precedent = f_items[size_t(i == 0 ? dernier : i - 1)];
    const t_vect3& suivant = f_items[size_t(i == dernier ? 0 : i + 1)];
    t_vect3 entree, sortie;
    vecteur_2pts_3d(precedent, P, entree);
    vecteur_2pts_3d(P, suivant, sortie);
    // A polyline of zero length weighs its points alike.
    float w = L > 0 ? float((norm(of(entree)) + norm(of(sortie))) / L) : 0.0f;
    if (std::fabs(angle_vecteurs_3d(entree, sortie)) > kAngleCoin) w += kPoidsCoin;
    return w;
  };
  t_liste_reels poidsPoints;
  for (int32_t i = 0; i < Count(); ++i) poidsPoints.Ajouter(poids(i));
  // Removes the lightest point one at a time, because each removal changes the weights around it.
  // poidsPoints stays index for index with f_items, so both lose the same entry.
  while (poidsPoints.Count() > kPointsSignificatifs) {
    float wMin;
    const int32_t retire = poidsPoints.Get_IndiceMin(wMin);
    f_items.erase(f_items.begin() + retire);
    poidsPoints.supprime(retire);
    const int32_t dernier = Count() - 1;
    // After the erase the next point has taken the removed index, and only the two neighbours have
    // new segments to weigh. Removing index 5 updates 5 and 4; removing the last of 25 updates 0
    // and 23.
    const int32_t suivant = retire > dernier ? 0 : retire;
    const int32_t precedent = retire == 0 ? dernier : retire - 1;
    poidsPoints.SET_valeur(suivant, poids(suivant));
    poidsPoints.SET_valeur(precedent, poids(precedent));
  }
  // Copies the current first point, since the original one may have been removed; the duplicate
  // comes on top of the 20 points kept.
  if (ferme) f_items.push_back(f_items.front());
  invalider();
}

void t_polygone_3d::OptimiserNombrePtsMethodeDouglasPeuckers(float p_seuilDistance, float p_seuilAngle,
                                                             bool p_keepCorners) {
  // The reduction reads this polygon while filling reduit, so the old points can be emptied only
  // once it has finished.
  t_polygone_3d reduit;
  DouglasPeuckerPoly3d(*this, reduit, nullptr, p_seuilDistance, p_seuilAngle, p_keepCorners);
  vider();
  transfererFrom(reduit);
  invalider();
}
