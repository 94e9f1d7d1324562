// The 2D polygon: index navigation round closed outlines, lengths, positions along the
// polyline, nearest and farthest points and the turn at a point.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/polygon_navigation_detail.h"
#include "geometry/ke_polygones_2d_boites.h"
#include "platform/exceptions.h"

using namespace dbl;

namespace {

// Squared distance below which two points count as the same point when walking.
constexpr float kConfondusCarre2dNavigation = 1e-12f;

// Two points a walk counts as apart.
bool PointsDistincts2d(const t_vect2& a, const t_vect2& b) {
  // The comparison is on squared distances, so the threshold is about 1e-6 in length; points
  // exactly at it count as apart.
  return distance_carre_2d(a, b) >= kConfondusCarre2dNavigation;
}

// A segment shorter than this takes the whole step in PointaRel.
constexpr float kSegmentNulRel = 1e-10f;
// The extension past the end follows the last segment longer than this.
constexpr float kSegmentProlongeable = 1e-8f;
// Start values of the nearest and leftmost searches.
constexpr float kTresLoin = 1e20f;

// A + t·(B − A), with t = 0 when the bracket is empty.
t_vect2 interpoler(const t_vect2& A, const t_vect2& B, double numerateur, double denominateur) {
  // An empty bracket gives A instead of dividing by zero. The ratio is not clamped, so a numerator
  // below zero or above the denominator extrapolates along the line AB, and callers rely on their
  // own bracketing to stay on the segment.
  const double t = denominateur != 0 ? numerateur / denominateur : 0.0;
  return single(of(A) + t * (of(B) - of(A)));
}

// The position searches need at least one segment, so they call this before touching any output.
void exigerDeuxPoints(int32_t n) {
  if (n < 2) throw EListError(ListIndexErrorText(n));
}

}  // namespace

// ---- Navigation by index

int32_t t_polygone_2d::IndiceSuivant(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  const int32_t n = Count();
  // With p_sauteFin the closing point, which repeats the first, is never a destination. With 5
  // points, index 3 goes to 0 instead of 4, and 4 itself also goes to 0. On an open polyline the
  // index stays where it is at the end, so a caller's loop must not wait for it to change.
  if (p_id < (p_sauteFin ? n - 2 : n - 1)) return p_id + 1;
  return p_polyFerme ? 0 : p_id;
}

int32_t t_polygone_2d::IndicePrecedent(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  // Above 0 the step back is the same with or without p_sauteFin, so the closing point can be left
  // but is not entered when it is skipped.
  if (p_id > 0) return p_id - 1;
  if (!p_polyFerme) return 0;
  // A single point is its own predecessor.
  return std::max(0, p_sauteFin ? Count() - 2 : Count() - 1);
}

int32_t t_polygone_2d::IndicePointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  // The flags are bound into the step, so the forward and backward searches share one routine and
  // differ only in the step they pass.
  return polygon_navigation_detail::indiceNonConfondu(
      *this, p_id, [&](int32_t i) { return IndiceSuivant(i, p_sauteFin, p_polyFerme); }, PointsDistincts2d);
}

int32_t t_polygone_2d::IndicePointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  return polygon_navigation_detail::indiceNonConfondu(
      *this, p_id, [&](int32_t i) { return IndicePrecedent(i, p_sauteFin, p_polyFerme); }, PointsDistincts2d);
}

t_vect2 t_polygone_2d::PointSuivantNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  return get_element(IndicePointSuivantNonConfondu(p_id, p_sauteFin, p_polyFerme));
}

t_vect2 t_polygone_2d::PointPrecedentNonConfondu(int32_t p_id, bool p_sauteFin, bool p_polyFerme) const {
  return get_element(IndicePointPrecedentNonConfondu(p_id, p_sauteFin, p_polyFerme));
}

int32_t t_polygone_2d::IndiceDistantIncr(int32_t p_id, int32_t p_Incr, bool p_sauteFin) const {
  // On the cycle of indices the walk is one modulo; corner searches call this for every
  // step of a widening search.
  const int64_t cycle = p_sauteFin ? Count() - 1 : Count();
  // With 5 points and the closing one skipped, the cycle is 4: from 3, +3 gives 6, hence 2; from
  // 1, −3 gives −2, hence 2. The second addition of the cycle is needed because the C++ remainder
  // keeps the sign of the dividend. The sum is done in 64 bits so that it cannot overflow.
  if (cycle >= 1 && p_id >= 0 && p_id < cycle) {
    const int64_t j = int64_t(p_id) + p_Incr;
    if (j >= 0 && j < cycle) return int32_t(j);  // no wrap: spares the divisions
    return int32_t((j % cycle + cycle) % cycle);
  }
  // A start outside the cycle, such as a skipped closing point, must be stepped. With 5 points, +1
  // from index 4 gives 0, where the modulo would treat 4 as 0 and give 1.
  int32_t i = p_id;
  for (int32_t step = 0; step < std::abs(p_Incr); ++step)
    i = p_Incr > 0 ? IndiceSuivant(i, p_sauteFin, true) : IndicePrecedent(i, p_sauteFin, true);
  return i;
}

t_vect2 t_polygone_2d::Point_suivant(int32_t& pv_indice, bool p_sauteFin) const {
  // The index is advanced in place before the point is read, and it wraps even on an open
  // polyline; callers that must stop at the end have to test the index themselves.
  ++pv_indice;
  if (pv_indice > (p_sauteFin ? Count() - 2 : Count() - 1)) pv_indice = 0;
  return get_element(pv_indice);
}

t_vect2 t_polygone_2d::Point_precedent(int32_t& pv_indice, bool p_sauteFin) const {
  --pv_indice;
  if (pv_indice < 0) pv_indice = p_sauteFin ? Count() - 2 : Count() - 1;
  return get_element(pv_indice);
}

int32_t t_polygone_2d::NbPointsEntreIndices(int32_t p_ind1, int32_t p_ind2, bool p_compteDernierPoint) const {
  // The two ends are not counted: 2 to 5 gives 2. When the walk wraps, the closing point counts
  // only on request: with 6 points, 4 to 1 gives 1 (index 0), or 2 when index 5 is counted as
  // well.
  if (p_ind2 >= p_ind1) return p_ind2 - p_ind1 - 1;
  return p_ind2 + Count() - p_ind1 - (p_compteDernierPoint ? 1 : 2);
}

bool t_polygone_2d::IsEntreIndice(int32_t p_indice, int32_t p_i1, int32_t p_i2, bool p_sensParcours) const {
  // Backward from i1 to i2 is forward from i2 to i1.
  const int32_t from = p_sensParcours ? p_i1 : p_i2;
  const int32_t to = p_sensParcours ? p_i2 : p_i1;
  // Both bounds are included. A range that wraps, such as 4 to 1, holds the indices from 4 up and
  // those down to 1.
  if (from <= to) return from <= p_indice && p_indice <= to;
  return p_indice >= from || p_indice <= to;
}

bool t_polygone_2d::SensParcoursIsIndicesCroissant(int32_t p_indDeb, int32_t p_indMid, int32_t p_indFin) const {
  // A middle index distinct from both ends settles the direction: start 4, middle 0, end 2 is met
  // going up through the wrap, while start 2, middle 5, end 4 is not. If start and end coincide,
  // both directions pass the middle and the increasing one is chosen.
  if (p_indMid != p_indDeb && p_indMid != p_indFin) {
    if (p_indDeb == p_indFin) return true;
    if (p_indDeb < p_indFin) return p_indDeb < p_indMid && p_indMid < p_indFin;
    return p_indMid > p_indDeb || p_indMid < p_indFin;
  }
  // A middle equal to an end tells nothing, so the direction with fewer points between the ends
  // wins; a tie gives decreasing.
  return NbPointsEntreIndices(p_indDeb, p_indFin, false) < NbPointsEntreIndices(p_indFin, p_indDeb, false);
}

bool t_polygone_2d::SensParcoursPlusCourtIsIndicesCroissant(int32_t p_i1, int32_t p_i2) const {
  // Negative indices, as the searches return on failure, are answered here before any point is
  // read.
  if (p_i1 < 0 || p_i2 < 0 || p_i1 == p_i2) return true;
  // Each walk stops after a full turn, so an index the walk skips cannot hang it.
  auto walk = [&](bool forward) {
    double length = 0;
    int32_t i = p_i1;
    for (int32_t step = 0; step < Count() && i != p_i2; ++step) {
      const int32_t j = forward ? IndiceSuivant(i, true, true) : IndicePrecedent(i, true, true);
      length += distance_2d(get_element(i), get_element(j));
      i = j;
    }
    return length;
  };
  const double forward = walk(true);
  // The comparison is strict, so two ways of equal length give decreasing.
  return walk(false) > forward;
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::fragment(int32_t p_indiceDeb, int32_t p_indiceFin, bool p_sauteFin,
                                                       bool p_sensCroissant) const {
  checkIndex(p_indiceDeb);
  checkIndex(p_indiceFin);
  const int32_t last = Count() - 1;
  // A walk that skips the closing point never lands on its index. Mapping it to 0, the same place
  // on a closed outline, lets the loop meet its end condition.
  if (p_sauteFin && p_indiceDeb == last) p_indiceDeb = 0;
  if (p_sauteFin && p_indiceFin == last) p_indiceFin = 0;
  auto result = std::make_unique<t_polygone_2d>();
  int32_t i = p_indiceDeb;
  result->Ajouter(get_element(i));
  // The step moves i before the next test, so the end point is included. Equal start and end give
  // a single point, not a full turn.
  for (int32_t step = 0; step < Count() && i != p_indiceFin; ++step)
    result->Ajouter(p_sensCroissant ? Point_suivant(i, p_sauteFin) : Point_precedent(i, p_sauteFin));
  return result;
}

// ---- Points, lengths and positions

t_vect2 t_polygone_2d::VectCorde() const {
  // Without two points there is no chord; the x axis stands in, so that normalising still yields a
  // direction.
  if (Count() < 2) return {1.0f, 0.0f};
  t_vect2 v;
  vecteur_2pts_2d(f_items.front(), f_items.back(), v);
  return v;
}

t_vect2 t_polygone_2d::VectCordeNorme() const {
  t_vect2 v = VectCorde();
  normer_2d(v);
  return v;
}

float t_polygone_2d::longueur_corde() const {
  if (f_items.empty()) return 0;
  return distance_2d(f_items.front(), f_items.back());
}

float t_polygone_2d::longueurDevAuPoint(int32_t p_indice) const {
  // When the cumulative table exists, it answers without reading the points, so it has to match
  // their current positions. Without it, each call sums from the first point.
  if (f_longueursDevAuxPoints) return f_longueursDevAuxPoints->GET_valeur(p_indice);
  checkIndex(p_indice);
  float sum = 0;
  for (int32_t i = 0; i < p_indice; ++i) sum += distance_2d(f_items[size_t(i)], f_items[size_t(i + 1)]);
  return sum;
}

float t_polygone_2d::longueur_dev() const {
  if (f_longueursDevAuxPoints) {
    const int32_t n = f_longueursDevAuxPoints->Count();
    return n == 0 ? 0.0f : f_longueursDevAuxPoints->GET_valeur(n - 1);
  }
  return f_items.empty() ? 0.0f : longueurDevAuPoint(Count() - 1);
}

float t_polygone_2d::longueur_dev_entre(int32_t p_idStart, int32_t p_idEnd) const {
  if (p_idStart == p_idEnd) return 0;
  checkIndex(p_idStart);
  checkIndex(p_idEnd);
  float sum = 0;
  // The walk goes through increasing indices and wraps from the last point to the first, so a
  // start after the end measures the way round: with 5 points, 3 to 1 adds segments 3–4, 4–0 and
  // 0–1.
  for (int32_t i = p_idStart; i != p_idEnd;) {
    const int32_t j = IndiceSuivant(i, false, true);
    sum += distance_2d(f_items[size_t(i)], f_items[size_t(j)]);
    i = j;
  }
  return sum;
}

void t_polygone_2d::CalculerLongueursDevAuxPoints() {
  if (f_longueursDevAuxPoints) f_longueursDevAuxPoints->vider();
  else f_longueursDevAuxPoints = std::make_unique<t_liste_reels>();
  float sum = 0;
  for (size_t i = 0; i < f_items.size(); ++i) {
    // Entry i holds the length from the first point to point i, so entry 0 is 0; segments of 3 and
    // 4 give 0, 3, 7. PointaRel recovers a segment's length as the difference of two entries.
    if (i > 0) sum += distance_2d(f_items[i - 1], f_items[i]);
    f_longueursDevAuxPoints->Ajouter(sum);
  }
}

t_vect2 t_polygone_2d::PointaPos(float p_pos, bool p_posRelative) const {
  const int32_t n = Count();
  if (n == 0) return origine_2d;
  if (n == 1) return f_items[0];
  const V2 origin = of(f_items[0]);
  V2 u = of(f_items.back()) - origin;
  const double corde = norm(u);
  u = unit(u);
  const double position = p_posRelative ? double(p_pos) * corde : double(p_pos);
  // Abscissae along the chord; the walk stops at the first beyond the position.
  double before = 0, after = 0;
  // For (0,0), (4,3), (10,0) and relative position 0.5, the target is 5. The abscissae are 4 then
  // 10, so the second segment is taken with t = 1/6, giving (5, 2.5). The last segment is taken
  // even when the target lies beyond it, which extrapolates past the end.
  int32_t i = 1;
  for (; i < n; ++i) {
    after = dot(u, of(f_items[size_t(i)]) - origin);
    if (after > position || i == n - 1) break;
    before = after;
  }
  return interpoler(f_items[size_t(i - 1)], f_items[size_t(i)], position - before, after - before);
}

t_vect2 t_polygone_2d::PointaRel(float p_pourcent, float p_longueurDevPoly, int32_t& p_indicePointAvt,
                                 bool p_prolongeFin) const {
  const int32_t n = Count();
  exigerDeuxPoints(n);
  p_indicePointAvt = -1;
  // p_pourcent is a fraction, 1 being the whole length. The length comes from the caller and is
  // not checked against the segments summed below.
  const float target = p_longueurDevPoly * p_pourcent;
  const t_liste_reels* cumul = f_longueursDevAuxPoints.get();
  float sum = 0;
  for (int32_t i = 0; i < n - 1; ++i) {
    const t_vect2 &A = f_items[size_t(i)], &B = f_items[size_t(i + 1)];
    float len;
    if (cumul) {
      sum = cumul->GET_valeur(i);
      len = cumul->GET_valeur(i + 1) - sum;
    } else {
      len = distance_2d(A, B);
    }
    // A target exactly on a vertex belongs to the segment that ends there. With lengths 3 and 4
    // and a fraction of 0.5, the target 3.5 passes the first segment and falls at 0.125 of the
    // second.
    if (target <= sum + len) {
      p_indicePointAvt = i;
      // A null segment gets the ratio 1/1, so the result is its end B and nothing is divided by a
      // tiny length.
      return interpoler(A, B, len > kSegmentNulRel ? double(target) - sum : 1.0, len > kSegmentNulRel ? len : 1.0);
    }
    sum += len;
  }
  p_indicePointAvt = n - 1;
  t_vect2 result = f_items.back();
  if (p_prolongeFin) {
    // Trailing null segments give no direction, so the search goes back to the last usable one.
    // The extension still starts from the last point: a length of 10 and a fraction of 1.2 go 2
    // beyond it. If no segment is long enough, the last point is returned.
    for (int32_t k = n - 2; k >= 0; --k) {
      const t_vect2 &A = f_items[size_t(k)], &B = f_items[size_t(k + 1)];
      if (distance_2d(A, B) > kSegmentProlongeable) {
        t_vect2 direction;
        vecteur_unitaire_2pts_2d(A, B, direction);
        point_plus_vecteur_2d(result, direction, result, target - p_longueurDevPoly);
        break;
      }
    }
  }
  return result;
}

t_vect2 t_polygone_2d::PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const {
  int32_t ignored;
  return PointaRel(p_pourcent, p_longueurDevPoly, ignored, p_prolongeFin);
}

t_vect2 t_polygone_2d::PointaAbs(float p_pos, int32_t& p_indicePointAvt) const {
  const int32_t n = Count();
  exigerDeuxPoints(n);
  p_indicePointAvt = -1;
  float sum = 0;
  for (int32_t i = 0; i < n - 1; ++i) {
    const t_vect2 &A = f_items[size_t(i)], &B = f_items[size_t(i + 1)];
    const float len = distance_2d(A, B);
    // Here the position is a length, not a fraction. A negative one extrapolates before the first
    // point, whereas one past the end stops at the last point with index n − 1.
    if (p_pos <= sum + len) {
      p_indicePointAvt = i;
      return interpoler(A, B, double(p_pos) - sum, len);
    }
    sum += len;
  }
  p_indicePointAvt = n - 1;
  return f_items.back();
}

float t_polygone_2d::PositionLongueurDevPoint(const t_vect2& p_point) const {
  const int32_t i = trouveIndiceDepSegmentPlusProche(p_point);
  if (i < 0) return 0;
  // The distance is taken straight from the segment's start, without projection, so the result is
  // the position along the polyline only for a point lying on it. A point 3 along and 4 aside adds
  // 5, not 3.
  return longueurDevAuPoint(i) + distance_2d(f_items[size_t(i)], p_point);
}

void t_boitesSommets2d::construire(const t_polygone_2d& p, int32_t p_nb) {
  const std::vector<t_vect2>& sommets = p.Items();
  // The count is clamped to the existing points, so a caller can leave out the closing point or
  // ask for too many. The boxes hold copies of coordinate bounds and must be rebuilt when the
  // points change.
  f_nbSommets = std::clamp(p_nb, 0, p.Count());
  f_boites.clear();
  f_boites.reserve(size_t((f_nbSommets + kTaille - 1) / kTaille));
  for (int32_t debut = 0; debut < f_nbSommets; debut += kTaille) {
    const int32_t fin = std::min(f_nbSommets, debut + kTaille);
    // Each box starts from its own first vertex, so no sentinel is needed; the last box may cover
    // fewer than kTaille vertices.
    float xMin = sommets[size_t(debut)][0], xMax = xMin, yMin = sommets[size_t(debut)][1], yMax = yMin;
    for (int32_t i = debut + 1; i < fin; ++i) {
      const float x = sommets[size_t(i)][0], y = sommets[size_t(i)][1];
      xMin = x < xMin ? x : xMin;
      xMax = x > xMax ? x : xMax;
      yMin = y < yMin ? y : yMin;
      yMax = y > yMax ? y : yMax;
    }
    f_boites.push_back({xMin, yMin, xMax, yMax});
  }
}

int32_t t_polygone_2d::trouveIndicePointPlusProche(const t_vect2& p_point) const {
  int32_t best = -1;
  float bestDistance = kTresLoin;
  for (int32_t i = 0; i < Count(); ++i) {
    const float d = distance_carre_2d(f_items[size_t(i)], p_point);
    // The strict test keeps the first of equal points, so a repeated closing point yields index 0.
    // An empty polygon gives −1, as does one whose squared distances all reach kTresLoin.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

int32_t t_polygone_2d::trouveIndicePointPlusLoin(const t_vect2& p_point) const {
  int32_t best = -1;
  float bestDistance = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    const float d = distance_carre_2d(f_items[size_t(i)], p_point);
    // Starting from 0 with a strict test, a polygon whose points all coincide with p_point gives
    // −1, like an empty one.
    if (d > bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

int32_t t_polygone_2d::trouveIndicePointPlusAGauche() const {
  int32_t best = -1;
  float bestX = kTresLoin;
  for (int32_t i = 0; i < Count(); ++i) {
    if (f_items[size_t(i)][0] < bestX) {
      bestX = f_items[size_t(i)][0];
      best = i;
    }
  }
  return best;
}

int32_t t_polygone_2d::trouveIndicePtDistantPt(int32_t p_indiceStart, const t_vect2& p_pointRef, float p_distMin,
                                               bool p_sens) const {
  checkIndex(p_indiceStart);
  const double seuil = double(p_distMin) * p_distMin;
  int32_t i = p_indiceStart;
  do {
    // The step comes before the test, so the start point is examined last, after a full turn; −1
    // means that no point, the start included, is far enough.
    i = p_sens ? IndiceSuivant(i, false, true) : IndicePrecedent(i, false, true);
    if (distance_carre_2d(f_items[size_t(i)], p_pointRef) >= seuil) return i;
  } while (i != p_indiceStart);
  return -1;
}

float t_polygone_2d::AngleAuPoint(int32_t p_idPoint, bool p_sauteFin, bool p_polyFerme) const {
  // Neighbours that coincide with the point are skipped because a null segment has no direction to
  // measure a turn from.
  return angle_deviation_2d(PointPrecedentNonConfondu(p_idPoint, p_sauteFin, p_polyFerme), get_element(p_idPoint),
                            PointSuivantNonConfondu(p_idPoint, p_sauteFin, p_polyFerme));
}
