// The 2D polygon: resampling by step, count, law and sagitta, Douglas–Peucker reduction,
// and the removal of spikes and of points crowding the ends.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"

using namespace dbl;

namespace {

// Below this developed length a polyline is a single place.
constexpr double kLongueurNulle = 1e-10;
// Consecutive points closer than this are merged before a law or sagitta resampling.
constexpr float kDoublonsConsecutifs = 1e-6f;
// The sagitta of the end points, which are never removed.
constexpr double kFlecheExtremite = 1e10;
// A spike is natural when its turn matches the turn of its surroundings within this.
constexpr double kEcartPointeNaturelle = std::numbers::pi / 4;
// Ends closer than this count as a closed outline when removing spikes.
constexpr float kFermetureSeuil2dDiscretisation = 1e-8f;

// A + (t / len)·(B − A); a zero-length segment gives A.
t_vect2 pointSurSegment(const t_vect2& A, const t_vect2& B, double t, double len) {
  if (len <= 0) return A;
  return single(of(A) + (t / len) * (of(B) - of(A)));
}

}  // namespace

// ---- Resampling

void t_polygone_2d::discretiserSansTenirCompteDesCoinsParPas(float p_pas) {
  // A step that is not positive would never advance along the polyline.
  if (!(p_pas > 0) || !std::isfinite(p_pas) || f_items.empty()) return;
  // The points go straight into the items, the caches are dropped once at the end.
  std::vector<t_vect2> copy;
  copy.swap(f_items);
  std::vector<t_vect2>& out = f_items;
  out.push_back(copy.front());
  // target and running are both lengths measured from the start: the next point to place, and the
  // start of the current segment. With a step of 1 and segments of 0.6 and 1.6, points fall 0.4
  // and 1.4 into the second segment. The 0.2 left over is under half a step, so the last of them
  // moves onto the end.
  double target = p_pas, running = 0;
  for (size_t i = 0; i + 1 < copy.size(); ++i) {
    const double len = distance_2d(copy[i], copy[i + 1]);
    // A long segment can take several points. On leaving the loop the target lies beyond the
    // segment's end, so a zero-length segment places nothing.
    while (running + len >= target) {
      out.push_back(pointSurSegment(copy[i], copy[i + 1], target - running, len));
      target += p_pas;
    }
    running += len;
  }
  // When the step is longer than the whole polyline no point was placed. Adding the end here keeps
  // two points instead of letting the start be overwritten below.
  if (copy.size() > 1 && out.size() == 1) out.push_back(copy.back());
  // The rest up to the end is judged in a straight line against half a step, both squared. A
  // longer rest gets its own point, a shorter one is absorbed by moving the last point.
  if (distance_carre_2d(copy.back(), out.back()) > double(p_pas) * p_pas / 4)
    out.push_back(copy.back());
  else if (copy.size() > 1 && out.size() > 1)
    out.back() = copy.back();
  invalider();
}

void t_polygone_2d::discretiserSansTenirCompteDesCoins(int32_t p_nbSecs) {
  if (Count() < 2) return;
  const float L = longueur_dev();
  // A zero or negative count gives an infinite or negative step, which the step method refuses, so
  // the polyline stays as it was. Otherwise the half-step rule at the end absorbs the rounding of
  // the division.
  if (std::fabs(L) >= kLongueurNulle) {
    discretiserSansTenirCompteDesCoinsParPas(L / float(p_nbSecs));
    return;
  }
  // All the points are in one place, so no step can be derived. The ends are copied before the
  // clearing, and the requested number of segments is still produced between them.
  const t_vect2 first = f_items.front(), last = f_items.back();
  vider();
  Ajouter(first);
  for (int32_t k = 1; k < p_nbSecs; ++k)
    Ajouter(single(of(first) + (double(k) / p_nbSecs) * (of(last) - of(first))));
  Ajouter(last);
}

void t_polygone_2d::discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(const t_liste_reels& p_loi) {
  retirer_doublons_consecutif(kDoublonsConsecutifs, false, false);
  if (Count() < 2) return;
  if (p_loi.Count() == 0 || !(p_loi.GET_valeur(0) > 0)) return;
  const double L = longueur_dev();
  const std::vector<t_vect2> copy = f_items;
  vider();
  Ajouter(copy.front());
  const size_t segments = copy.size() - 1;
  // j and start carry over from one target to the next, so the copy is walked once, forwards.
  size_t j = 0;
  double start = 0, cumul = 0;
  double len = distance_2d(copy[0], copy[1]);
  for (int32_t k = 0; k < p_loi.Count(); ++k) {
    // The law holds successive fractions of the length, not positions: 0.25, 0.25, 0.5 on a length
    // of 8 gives targets 2, 4 and 8.
    cumul += p_loi.GET_valeur(k);
    const double T = L * cumul;
    // The walk goes on while the segment ends before the target; the last segment is
    // extended when the copy ends first.
    while (j + 1 < segments && start + len < T) {
      start += len;
      ++j;
      len = distance_2d(copy[j], copy[j + 1]);
    }
    Ajouter(pointSurSegment(copy[j], copy[j + 1], T - start, len));
  }
  // The last point is put exactly on the old end, whatever the sum of the law or its rounding.
  if (Count() > 1) set_element(Count() - 1, copy.back());
}

void t_polygone_2d::discretiserSansTenirCompteDesCoinsMethodeFleche(int32_t p_nbSecs, bool p_calculFlechesRelatives) {
  if (Count() < 2) return;
  retirer_doublons_consecutif(kDoublonsConsecutifs, false, false);
  if (Count() < 2) return;
  // Both ends always stay, so fewer than two points cannot be reached.
  const int32_t N = std::max(p_nbSecs + 1, 2);
  // With too few points the longest segment is halved until the count is right, and no sagitta is
  // then computed. Three points and four requested segments get two midpoints.
  while (Count() < N) {
    const int32_t i = trouveIndiceDepSegmentPlusLong();
    t_vect2 mid;
    milieu_2d(f_items[size_t(i)], f_items[size_t(i + 1)], mid);
    inserer(mid, i + 1);
  }
  if (Count() <= N) return;
  auto fleche = [&](int32_t i) -> double {
    if (i <= 0 || i >= Count() - 1) return kFlecheExtremite;
    const t_vect2 &A = f_items[size_t(i - 1)], &P = f_items[size_t(i)], &B = f_items[size_t(i + 1)];
    const t_vect2 d = single(of(B) - of(A));
    const double base = norme_2d(d);
    // Neighbours on the same spot define no line to project on. The absolute measure falls back to
    // the distance to them; the relative one has no base to divide by and gives 0.
    if (base == 0) return p_calculFlechesRelatives ? 0.0 : double(distance_2d(P, A));
    t_vect2 foot;
    projection_point_droite_2d(P, A, d, foot);
    const double f = distance_2d(P, foot);
    return p_calculFlechesRelatives ? f / base : f;
  };
  std::vector<double> fleches(f_items.size());
  for (int32_t i = 0; i < Count(); ++i) fleches[size_t(i)] = fleche(i);
  while (Count() > N) {
    // On equal sagittas the lowest index goes first.
    const auto it = std::min_element(fleches.begin(), fleches.end());
    const int32_t i = int32_t(it - fleches.begin());
    supprimer_element(i);
    fleches.erase(fleches.begin() + i);
    // Only the two neighbours of the removed point see their sagitta change, and they now sit at i
    // - 1 and i. The list must stay aligned with the points, hence the erase just before.
    for (int32_t k = i - 1; k <= i + 1; ++k)
      if (k >= 0 && k < Count()) fleches[size_t(k)] = fleche(k);
  }
}

// ---- Spikes and crowded ends

bool t_polygone_2d::retirerPointes(float p_angleRadMin, bool p_conservePointesNaturelles) {
  const int32_t n = Count();
  if (n <= 2) return false;
  std::vector<bool> pointe(size_t(n), false);
  bool any = false;
  // R is the last point not marked. After a spike it stays put, so the next point is judged as if
  // the spike were already gone. For (0,0), (10,0), (1,1) the angle at the middle point is about
  // 0.11 rad, a spike under a threshold of 0.5.
  t_vect2 R = f_items[0];
  for (int32_t i = 1; i <= n - 2; ++i) {
    const t_vect2 C = f_items[size_t(i)], N = f_items[size_t(i + 1)];
    const float a = angle_signe_vecteurs_2d(single(of(R) - of(C)), single(of(N) - of(C)));
    if (std::fabs(a) < p_angleRadMin) {
      pointe[size_t(i)] = true;
      any = true;
    } else {
      R = C;
    }
  }
  if (!any) return false;
  const bool ferme = IsFerme(kFermetureSeuil2dDiscretisation);
  bool removed = false;
  // Walking backwards keeps the marks valid, since a removal shifts only the points after it.
  for (int32_t i = n - 2; i >= 1; --i) {
    if (!pointe[size_t(i)]) continue;
    if (p_conservePointesNaturelles) {
      const t_vect2 S = f_items[size_t(i)];
      const int32_t far = trouveIndicePointPlusLoin(S);
      const int32_t ip = IndicePointPrecedentNonConfondu(i, ferme, ferme);
      const int32_t iq = IndicePointSuivantNonConfondu(i, ferme, ferme);
      const t_vect2 p = f_items[size_t(ip)], q = f_items[size_t(iq)];
      const t_vect2 pp = PointPrecedentNonConfondu(ip, ferme, ferme);
      const t_vect2 qq = PointSuivantNonConfondu(iq, ferme, ferme);
      bool naturelle = false;
      if (far >= 0) {
        const t_vect2 F = f_items[size_t(far)];
        const double dS = distance_carre_2d(S, F);
        const double ici = angle_signe_vecteurs_2d(single(of(p) - of(S)), single(of(q) - of(S)));
        const double autour = angle_signe_vecteurs_2d(single(of(pp) - of(p)), single(of(qq) - of(q)));
        // A natural tip is farther from F than both of its distinct neighbours, and its angle is
        // close to the one formed by the next sides outwards.
        naturelle = dS > distance_carre_2d(p, F) && dS > distance_carre_2d(q, F) &&
                    std::fabs(ici - autour) < kEcartPointeNaturelle;
      }
      if (naturelle) continue;
    }
    supprimer_element(i);
    removed = true;
  }
  return removed;
}

void t_polygone_2d::retirerPointesPolyOuvert(float p_angleRadMin) {
  std::vector<double> angles(f_items.size());
  for (int32_t i = 0; i < Count(); ++i) angles[size_t(i)] = std::fabs(AngleAuPoint(i, false, false));
  int32_t i = 1;
  while (i < Count() - 1 && Count() > 2) {
    // Here a reversal gives an angle near π, unlike in retirerPointes, where it is near 0. With a
    // threshold of 0.2, a turn of 3.0 is removed and one of 2.8 stays.
    if (std::fabs(angles[size_t(i)] - std::numbers::pi) < p_angleRadMin) {
      supprimer_element(i);
      angles.erase(angles.begin() + i);
      angles[size_t(i - 1)] = std::fabs(AngleAuPoint(i - 1, false, false));
      if (i < Count()) angles[size_t(i)] = std::fabs(AngleAuPoint(i, false, false));
      // The removal gave the previous point a new side and may have made it a spike, so it is
      // tested again, without ever reaching the start.
      i = std::max(i - 1, 1);
    } else {
      ++i;
    }
  }
}

void t_polygone_2d::RetirerPointsTropProchesLimites(float p_facteurLgCorde) {
  // The ends never move, so this threshold holds for both tests. A closed polyline has a zero
  // chord and loses nothing.
  const double seuil = double(p_facteurLgCorde) * longueur_corde();
  if (Count() > 2 && distance_2d(f_items[1], f_items[0]) < seuil) supprimer_element(1);
  if (Count() >= 3 && distance_2d(f_items[size_t(Count() - 2)], f_items.back()) < seuil) supprimer_element(Count() - 2);
}

void t_polygone_2d::RetirerPointsTropProchesLimitesMethode2(float p_facteur) {
  auto seg = [&](int32_t i) { return double(distance_2d(f_items[size_t(i)], f_items[size_t(i + 1)])); };
  // The end segment is compared with its neighbour rather than with the chord. With a factor of
  // 0.2, a first segment of 1 before one of 8 is below 1.6, so the two become one.
  if (Count() > 3 && seg(0) < p_facteur * seg(1)) supprimer_element(1);
  // Counted again after the possible removal: of four points, losing one at the start leaves
  // three, and the other end is then left alone.
  const int32_t n = Count();
  if (n >= 4 && seg(n - 2) < p_facteur * seg(n - 3)) supprimer_element(n - 2);
}

// ---- Douglas–Peucker

int32_t t_polygone_2d::ReduireDouglasPeucker(t_polygone_2d& p_destination, bool p_keepCorners, t_liste_indice* p_indices,
                                             const t_liste_Boolean* p_pointsForces, float p_seuilAngle,
                                             float p_seuilDistance) const {
  // The destination is emptied before this polygon is read, so the two must be different objects.
  p_destination.vider();
  if (p_indices) p_indices->vider();
  const int32_t n = Count();
  if (n < 3) {
    p_destination.transfererFrom(*this);
    if (p_indices)
      for (int32_t i = 0; i < n; ++i) p_indices->ajouter(i);
    return 0;
  }
  t_liste_Boolean garder;
  for (int32_t i = 0; i < n; ++i) garder.ajouter(i == 0 || i == n - 1);
  if (p_keepCorners)
    for (int32_t i = 1; i < n - 1; ++i)
      if (std::fabs(AngleAuPoint(i, true, true)) > p_seuilAngle) garder.SET_valeur(i, true);
  // The forced list may be shorter than the polygon; points beyond it are simply not forced.
  if (p_pointsForces)
    for (int32_t i = 1; i < std::min(n - 1, p_pointsForces->Count()); ++i)
      if (p_pointsForces->GET_valeur(i)) garder.SET_valeur(i, true);
  // The distance threshold is passed squared: 0.5 becomes 0.25.
  MarquerPointsDouglasPeucker2d(*this, garder, 0, n - 1, p_seuilDistance * p_seuilDistance);
  int32_t kept = 0;
  // The indices listed are those of this polygon, in increasing order, and match the destination's
  // points one for one.
  for (int32_t i = 0; i < n; ++i) {
    if (!garder.GET_valeur(i)) continue;
    p_destination.Ajouter(f_items[size_t(i)]);
    if (p_indices) p_indices->ajouter(i);
    ++kept;
  }
  return kept;
}

void t_polygone_2d::OptimiserNombrePtsMethodeDouglasPeuckers(float p_seuilDistance,
                                                             float p_seuilAngleCornerIfKeepCorners, bool p_keepCorners,
                                                             t_liste_indice* p_listeIndicesPointsConserves) {
  t_polygone_2d reduit;
  ReduireDouglasPeucker(reduit, p_keepCorners, p_listeIndicesPointsConserves, nullptr, p_seuilAngleCornerIfKeepCorners,
                        p_seuilDistance);
  vider();
  transfererFrom(reduit);
}
