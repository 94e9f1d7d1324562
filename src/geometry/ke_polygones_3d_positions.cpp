// The 3D polygon: points at chord and developed positions, nearest points and the
// distances from a point or another polyline.

#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_3d.h"

using namespace dbl;

namespace {

// PointaRel takes a segment shorter than this as a point.
constexpr float kSegmentNulRel3dPositions = 1e-20f;
// The extension past the end follows the last segment longer than this.
constexpr float kSegmentProlongeable3dPositions = 1e-8f;
// A segment whose squared length is below this is searched as its first point.
constexpr double kSegmentNulCarre = 1e-20;
// Start value of the squared-distance searches: farther than any model.
constexpr float kTresLoinCarre3dPositions = 1e20f;
// Start value of the polyline-to-polyline distance.
constexpr float kTresLoin3dPositions = 1e10f;

// A + t·(B − A), rounded once.
t_vect3 interpoler(const t_vect3& A, const t_vect3& B, double t) { return single(of(A) + t * (of(B) - of(A))); }

// (P − A)·unit(B − A); 0 when A = B.
double abscisseSurSegment(const t_vect3& P, const t_vect3& A, const t_vect3& B) {
  return dot(of(P) - of(A), unit(of(B) - of(A)));
}

}  // namespace

// ---- Positions

t_vect3 t_polygone_3d::PointaPos(float p_pos, bool p_posRelative) const {
  // Positions here are measured along the straight line from the first point to the last, not
  // along the contour. An empty polygon gives the origin and a single point gives itself.
  const int32_t n = Count();
  if (n == 0) return origine_3d;
  const t_vect3& P0 = f_items[0];
  if (n == 1) return P0;
  t_vect3 u;
  vecteur_2pts_3d(P0, f_items[size_t(n - 1)], u);
  const float chord = normer_3d(u);
  // A closed contour has no chord to measure along.
  if (!(chord > 0)) return P0;
  const float target = p_posRelative ? p_pos * chord : p_pos;
  // Vertices are projected onto the unit chord, and the search below stops at the first one past
  // the target. With projections 0, 4 and 10 and a target of 7, it stops at index 2 and
  // interpolates halfway between points 1 and 2.
  auto abscissa = [&](int32_t i) { return float(dot(of(f_items[size_t(i)]) - of(P0), of(u))); };
  int32_t i = 1;
  while (i < n - 1 && !(abscissa(i) > target)) ++i;
  const float before = abscissa(i - 1), after = abscissa(i);
  const t_vect3& A = f_items[size_t(i - 1)];
  // A segment perpendicular to the chord has equal projections at both ends, which would make the
  // division below 0/0 or infinite.
  if (after == before) return A;
  return interpoler(A, f_items[size_t(i)], (double(target) - before) / (double(after) - before));
}

t_vect3 t_polygone_3d::PointaDev(float p_distDev, int32_t& pv_idPtAv, bool p_limitMin, bool p_limitMax) const {
  const int32_t n = Count();
  pv_idPtAv = 0;
  if (n == 0) return origine_3d;
  // Without p_limitMin, a negative distance falls into the first segment with a negative fraction
  // and extends the line before the start.
  if (n == 1 || (p_distDev <= 0 && p_limitMin)) return f_items[0];
  double covered = 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const float l = segmentLength(i);
    const bool last = i == n - 2;
    // The last segment accepts whatever distance remains. For segments of 3 and 4 and a distance
    // of 5, the walk stops at i = 1 with 3 covered and t = 0.5.
    if (p_distDev <= covered + l || last) {
      pv_idPtAv = i;
      // The index reported past the end is n - 2, the start of the last segment. Without
      // p_limitMax, t exceeds 1 and the point lies on the extension of that segment.
      if (!(p_distDev <= covered + l) && p_limitMax) return f_items[size_t(n - 1)];
      // A segment of zero length yields its first point instead of a division by zero.
      const double t = l > 0 ? (p_distDev - covered) / l : 0.0;
      return interpoler(f_items[size_t(i)], f_items[size_t(i + 1)], t);
    }
    covered += l;
  }
  return f_items[size_t(n - 1)];  // not reached: the last segment always stops the walk
}

t_vect3 t_polygone_3d::PointaDev(float p_distDev, bool p_limitMin, bool p_limitMax) const {
  int32_t index;
  return PointaDev(p_distDev, index, p_limitMin, p_limitMax);
}

t_vect3 t_polygone_3d::PointaRel(float p_pourcent, float p_longueurDevPoly, int32_t& pv_indicePointAvt,
                                 bool p_prolongeFin) const {
  const int32_t n = Count();
  if (n < 2) throw EListError(ListIndexErrorText(n));
  // The fraction applies to the length supplied by the caller, which is not recomputed; 0.5 means
  // halfway. It should match the polyline's own developed length for the result to be meaningful.
  const float target = p_longueurDevPoly * p_pourcent;
  pv_indicePointAvt = -1;
  double covered = 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const float l = segmentLength(i);
    // A target exactly on a vertex belongs to the segment ending there, so the index returned is
    // the one before that vertex. fragmentPourcentage relies on this when it drops repeated
    // points.
    if (target <= covered + l) {
      pv_indicePointAvt = i;
      const double t = l < kSegmentNulRel3dPositions ? 0.0 : (target - covered) / l;
      return interpoler(f_items[size_t(i)], f_items[size_t(i + 1)], t);
    }
    covered += l;
  }
  // Past the end the index is n - 1, unlike PointaDev, which reports n - 2.
  pv_indicePointAvt = n - 1;
  const t_vect3& last = f_items[size_t(n - 1)];
  if (!p_prolongeFin) return last;
  // Repeated points at the end give no direction, so the search goes back to the last segment of
  // usable length. With a length of 10 and a fraction of 1.2, the result lies 2 beyond the last
  // point.
  for (int32_t i = n - 2; i >= 0; --i) {
    if (segmentLength(i) > kSegmentProlongeable3dPositions) {
      const V3 direction = unit(of(f_items[size_t(i + 1)]) - of(f_items[size_t(i)]));
      return single(of(last) + (double(target) - p_longueurDevPoly) * direction);
    }
  }
  return last;
}

t_vect3 t_polygone_3d::PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const {
  int32_t index;
  return PointaRel(p_pourcent, p_longueurDevPoly, index, p_prolongeFin);
}

t_vect3 t_polygone_3d::TrouvePointAPos(float p_pos, int32_t p_indiceStart, int32_t p_indiceStop, int32_t& p_indiceAv,
                                       bool p_peutDepasserLesLimites) const {
  checkIndex(p_indiceStart);
  p_indiceAv = p_indiceStart;
  // An empty or reversed part returns its start point, and p_indiceStop is not checked in that
  // case.
  if (p_indiceStop <= p_indiceStart) return f_items[size_t(p_indiceStart)];
  checkIndex(p_indiceStop);
  int32_t k = p_indiceStart;
  double covered = 0;
  // The position is measured from p_indiceStart, not from the start of the polygon. The loop
  // leaves k on the segment holding the position, or on p_indiceStop when the part is shorter than
  // p_pos.
  while (k + 1 <= p_indiceStop) {
    const float l = segmentLength(k);
    if (!(p_pos > covered + l)) break;
    covered += l;
    ++k;
  }
  p_indiceAv = k;
  // Past the part: measure along its last segment.
  int32_t segment = k;
  if (k == p_indiceStop) {
    segment = p_indiceStop - 1;
    // Stepping back one segment requires its length to be taken off again. With segments of 3 and
    // 4 and p_pos 9, covered goes from 7 to 3 and s is 6: the result is the end point, or a point
    // 2 beyond it when limits may be passed.
    covered -= segmentLength(segment);
  }
  const t_vect3& A = f_items[size_t(segment)];
  const t_vect3& B = f_items[size_t(segment + 1)];
  const double s = p_pos - covered;
  if (!p_peutDepasserLesLimites) {
    if (s < 0) return A;
    if (s > segmentLength(segment)) return B;
  }
  // Using a unit direction means a zero-length segment returns A without a division.
  return single(of(A) + s * unit(of(B) - of(A)));
}

t_vect3 t_polygone_3d::calculerPointIntermediaireSurPoly(int32_t& p_indexOnPoly, int32_t p_incr, float p_distance,
                                                         float& p_currentDist) const {
  // When the requested distance reaches the full length, the end lying in the direction of travel
  // is returned and the walk state is left alone.
  if (longueur_dev() <= p_distance) return p_incr == 1 ? dernier() : premier();
  // A walk that does not move would never end.
  if (p_incr == 0) return get_element(p_indexOnPoly);
  for (;;) {
    const int32_t i = p_indexOnPoly;
    const t_vect3 A = get_element(i);
    const t_vect3 B = get_element(i + p_incr);
    const float l = distance_3d(A, B);
    // p_indexOnPoly and p_currentDist carry the walk between calls. They stop at the start of the
    // segment found, so a later call with a larger distance resumes there without starting over.
    if (p_distance <= p_currentDist + l) {
      if (!(l > 0)) return A;
      return interpoler(A, B, (double(p_distance) - p_currentDist) / l);
    }
    p_indexOnPoly += p_incr;
    p_currentDist += l;
  }
}

float t_polygone_3d::Longueur_Dev_jusqua_Point(const t_vect3& p_Pt) const {
  const int32_t n = Count();
  if (n < 2) return 0.0f;
  const int32_t i = trouveIndicePointPlusProche(p_Pt, -1);
  if (i < 0) return 0.0f;
  // The nearest vertex gives the base length, and the signed projection on the following segment
  // corrects it. On a straight run, a point 2 before a vertex at length 10 gives 8.
  const double covered = longueurJusquAuPoint(i);
  const t_vect3& P = f_items[size_t(i)];
  if (i < n - 1) return float(covered + abscisseSurSegment(p_Pt, P, f_items[size_t(i + 1)]));
  // At the last point the position is measured along the last segment from its start.
  const t_vect3& previous = f_items[size_t(i - 1)];
  return float(covered - segmentLength(i - 1) + abscisseSurSegment(p_Pt, previous, P));
}

float t_polygone_3d::PositionLongueurDevPoint(const t_vect3& p_point) const {
  float distance;
  const int32_t i = trouveIndiceDepSegmentPlusProche(p_point, distance);
  if (i < 0) return 0.0f;
  // The straight distance from the segment's start is added, which equals the developed length
  // when the point lies on the segment.
  return float(longueurJusquAuPoint(i) + distance_3d(f_items[size_t(i)], p_point));
}

// ---- Nearest points and distances

int32_t t_polygone_3d::trouveIndicePointPlusProche(const t_vect3& p_point, float p_distCarreMin) const {
  // A positive p_distCarreMin is a squared radius: points at that distance or beyond are ignored
  // and -1 may be returned. Zero or a negative value, such as the -1 passed by callers here,
  // searches without that limit.
  float best = p_distCarreMin > 0 ? p_distCarreMin : kTresLoinCarre3dPositions;
  int32_t result = -1;
  for (int32_t i = 0; i < Count(); ++i) {
    const float d = distance_carre_3d(f_items[size_t(i)], p_point);
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

int32_t t_polygone_3d::trouveIndicePointPlusLoin(const t_vect3& p_point) const {
  // Starting from 0 with a strict comparison gives -1 for an empty polygon and when the points all
  // coincide with p_point, so callers must test the result before indexing.
  float best = 0;
  int32_t result = -1;
  for (int32_t i = 0; i < Count(); ++i) {
    const float d = distance_carre_3d(f_items[size_t(i)], p_point);
    if (d > best) {
      best = d;
      result = i;
    }
  }
  return result;
}

int32_t t_polygone_3d::trouveIndicePtDistantPt(int32_t p_indiceStart, const t_vect3& p_pointRef, float p_distMin,
                                               bool p_sens) const {
  const float limit = p_distMin * p_distMin;
  int32_t i = p_indiceStart;
  for (;;) {
    i = p_sens ? IndiceSuivant(i, false, true) : IndicePrecedent(i, false, true);
    // Coming back to the start means a full round found nothing far enough. The start point itself
    // is not tested.
    if (i == p_indiceStart) return -1;
    if (distance_carre_3d(get_element(i), p_pointRef) >= limit) return i;
  }
}

int32_t t_polygone_3d::trouveIndiceDepSegmentPlusProche(const t_vect3& p_point, float& pv_distMin) const {
  float best = kTresLoinCarre3dPositions;
  int32_t result = -1;
  auto candidate = [&](const t_vect3& Q, int32_t i) {
    const float d = distance_carre_3d(Q, p_point);
    if (d < best) {
      best = d;
      result = i;
    }
  };
  for (int32_t i = 0; i + 1 < Count(); ++i) {
    const t_vect3& A = f_items[size_t(i)];
    const t_vect3& B = f_items[size_t(i + 1)];
    // Points this close give no usable direction for the projection, so the first one stands for
    // the segment.
    if (norm2(of(B) - of(A)) < kSegmentNulCarre) {
      candidate(A, i);
      continue;
    }
    t_vect3 AB, F;
    vecteur_2pts_3d(A, B, AB);
    projection_point_droite_3d(p_point, A, AB, F);
    // The foot F is inside the segment when A and B lie on opposite sides of it. On a line with A
    // at 0 and B at 10, F at 4 gives -24 and is accepted, while F at 12 gives 24 and is rejected.
    if (dot(of(A) - of(F), of(B) - of(F)) <= 0) {
      candidate(F, i);
    } else {
      // Later segments need not try A: the segment before has already offered that vertex or a
      // foot at least as near.
      if (i == 0) candidate(A, i);
      candidate(B, i);
    }
  }
  // With no segment to test, the index is -1 and the distance is 1e10, the root of the start
  // value.
  pv_distMin = std::sqrt(best);
  return result;
}

float t_polygone_3d::calculerDistanceMinPtPolyEtRetourneIndiceProche(const t_vect3& p_Pt, int32_t& pv_indice,
                                                                     int32_t p_deb, int32_t p_fin,
                                                                     bool p_retourneDistanceCarre) const {
  pv_indice = p_deb;
  if (Count() == 0) return p_retourneDistanceCarre ? kTresLoinCarre3dPositions : std::sqrt(kTresLoinCarre3dPositions);
  if (p_fin < 0) p_fin = Count() - 1;
  // The search starts from vertex p_deb, so an empty range or a single-point polygon still returns
  // a real distance, with pv_indice equal to p_deb.
  float best = distance_carre_3d(p_Pt, get_element(p_deb));
  // The loop reads f_items directly up to p_fin, so that index is checked beforehand.
  if (p_fin > p_deb) checkIndex(p_fin);
  int32_t index = p_deb;
  for (int32_t k = p_deb; k < p_fin; ++k) {
    const t_vect3& A = f_items[size_t(k)];
    const t_vect3& B = f_items[size_t(k + 1)];
    // Most segments are rejected by their box before any distance is computed.
    double gaps = 0;
    bool far = false;
    for (int axis = 0; axis < 3 && !far; ++axis) {
      const double lo = std::min(A[axis], B[axis]), hi = std::max(A[axis], B[axis]);
      const double v = p_Pt[axis];
      const double g = v < lo ? lo - v : (v > hi ? v - hi : 0.0);
      // The gap to the box cannot exceed the distance to the segment, so skipping here loses no
      // nearer one. With x between 0 and 2 and the point at x = 5, the gap squared is 9, and a
      // best of 4 rejects the segment on this axis alone.
      far = !(g * g < best);
      gaps += g * g;
    }
    if (far || !(gaps < best)) continue;
    const float d = distance_carre_point_segment_3d(p_Pt, A, B);
    if (d < best) {
      best = d;
      index = k;
    }
  }
  pv_indice = index;
  // Distances stay squared throughout the search, and the root is taken once at the end.
  return p_retourneDistanceCarre ? best : std::sqrt(best);
}

float t_polygone_3d::calculerDistanceMinPtPoly(const t_vect3& p_Pt, bool p_retourneDistanceCarre) const {
  int32_t index;
  return calculerDistanceMinPtPolyEtRetourneIndiceProche(p_Pt, index, 0, -1, p_retourneDistanceCarre);
}

float t_polygone_3d::calculerDistanceMinPolyPoly(const t_polygone_3d& p_Poly, int32_t& pv_indiceDansPoly,
                                                 int32_t& pv_indiceDansPolyParam, t_vect3& pv_PtProcheSurPoly,
                                                 t_vect3& pv_PtProcheSurPolyParam) const {
  // These values remain when no pair closer than 1e10 is found, for instance when one polyline is
  // empty, so callers can recognise that case by the -1 indices.
  pv_indiceDansPoly = pv_indiceDansPolyParam = -1;
  pv_PtProcheSurPoly = pv_PtProcheSurPolyParam = origine_3d;
  float best = kTresLoin3dPositions;
  // The points of `visited` against the segments of `other`, then the segment pairs
  // round the best pairing; the outputs are named from each side.
  auto pass = [&best](const t_polygone_3d& visited, const t_polygone_3d& other, int32_t& iVisited, int32_t& iOther,
                      t_vect3& ptVisited, t_vect3& ptOther) {
    // A closer pair found: its distance and where it lies on each side.
    auto retenir = [&](float d, int32_t kVisited, const t_vect3& surVisited, int32_t jOther,
                       const t_vect3& surOther) {
      best = d;
      iVisited = kVisited;
      ptVisited = surVisited;
      iOther = jOther;
      ptOther = surOther;
    };
    int32_t kBest = -1, jBest = -1;
    for (int32_t k = 0; k < visited.Count(); ++k) {
      const t_vect3& Q = visited.Items()[size_t(k)];
      int32_t j;
      const float d = other.calculerDistanceMinPtPolyEtRetourneIndiceProche(Q, j, 0, -1, false);
      if (d < best) {
        kBest = k;
        jBest = j;
        retenir(d, k, Q, j, other.get_element(j));
      }
    }
    // On the second pass this means the vertices brought no improvement, and the result of the
    // first pass stands.
    if (kBest < 0) return;
    // The closest approach can lie inside both segments, where testing vertices misses it. Two
    // unit-half-length segments crossing at right angles 1 apart give 1.41 from the vertices but 1
    // from the common perpendicular. The segments on either side of each best index are tried.
    const int32_t pairs[4][2] = {{jBest, kBest}, {jBest, kBest - 1}, {jBest - 1, kBest}, {jBest - 1, kBest - 1}};
    for (const auto& pair : pairs) {
      const int32_t js = pair[0], ks = pair[1];
      // At the ends of a polyline one of the neighbouring segments does not exist.
      if (js < 0 || js > other.Count() - 2 || ks < 0 || ks > visited.Count() - 2) continue;
      t_vect3 onOther, onVisited;
      float s, t;
      if (!perpendiculaire_commune_segments_3d(other.Items()[size_t(js)], other.Items()[size_t(js + 1)],
                                               visited.Items()[size_t(ks)], visited.Items()[size_t(ks + 1)],
                                               onOther, onVisited, s, t))
        continue;
      const float d = distance_3d(onOther, onVisited);
      if (d < best) retenir(d, ks, onVisited, js, onOther);
    }
  };
  pass(*this, p_Poly, pv_indiceDansPoly, pv_indiceDansPolyParam, pv_PtProcheSurPoly, pv_PtProcheSurPolyParam);
  // The roles are exchanged and the outputs with them, so each value still refers to the right
  // polyline. Because best is captured by reference, this pass overwrites the first result only
  // with a strictly smaller distance.
  pass(p_Poly, *this, pv_indiceDansPolyParam, pv_indiceDansPoly, pv_PtProcheSurPolyParam, pv_PtProcheSurPoly);
  return best;
}
