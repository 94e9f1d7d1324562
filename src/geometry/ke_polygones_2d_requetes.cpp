// The 2D polygon: read-only geometric queries (inside and side tests, nearest segment,
// distances, orientation and depth) and the interior centre.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"

using namespace dbl;

namespace {

// A segment whose squared length is below this is taken as its first point.
constexpr double kSegmentPoint = 1e-20;
// Start value of the nearest-segment search, and the distance reported without a segment.
constexpr double kTresLoinCarre = 1e20;
// A plain length, not a square: 1e10 is the square root of the 1e20 the search starts from.
constexpr float kAucunSegment = 1e10f;
// Neighbours of the lowest point closer than this (squared) are the same point.
constexpr float kDistinctsCarre = 1e-12f;
// A turn smaller than this at the lowest point is straight.
constexpr double kAngleNul = 1e-10;

}  // namespace

// ---- Interior centre

t_vect2 t_polygone_2d::GetCentreInterieur() {
  // The stored centre is returned as long as the flag holds, so a change to the points must be
  // followed by clearing it.
  if (f_centreInterieur_ok) return f_centreInterieur;
  t_vect2 centre = GetBaryCentre();
  if (Count() > 3) {
    // Across the polygon through the centroid, perpendicular to its longest reach.
    const int32_t far = trouveIndicePointPlusLoin(centre);
    if (far >= 0) {
      t_vect2 d, n;
      vecteur_unitaire_2pts_2d(centre, f_items[size_t(far)], d);
      perpendiculaire_2d(d, true, n);
      t_liste_vect2 points;
      t_liste_indice indices;
      IntersectionDroitePolyTous(*this, centre, n, points, indices);
      // Sorting along the line makes the first two crossings the ends of one stretch, and the
      // centre moves to its midpoint. With fewer than two crossings the centroid stays.
      points.trierPointsAlignes(indices);
      if (points.Count() >= 2) milieu_2d(points.get_element(0), points.get_element(1), centre);
    }
  }
  f_centreInterieur = centre;
  f_centreInterieur_ok = true;
  return f_centreInterieur;
}

// ---- Segments and distances

int32_t t_polygone_2d::trouveIndiceDepSegmentPlusProche(const t_vect2& p_point, float& pv_distMin) const {
  // Squared distances are compared throughout, with one square root at the end. The strict
  // comparison keeps the earlier segment on a tie.
  double best = kTresLoinCarre;
  int32_t bestIndex = -1;
  auto consider = [&](const t_vect2& candidate, int32_t i) {
    const double d = distance_carre_2d(candidate, p_point);
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  };
  for (int32_t i = 0; i + 1 < Count(); ++i) {
    const t_vect2 &A = f_items[size_t(i)], &B = f_items[size_t(i + 1)];
    // Such a segment gives no usable direction to project on.
    if (distance_carre_2d(A, B) < kSegmentPoint) {
      consider(A, i);
      continue;
    }
    t_vect2 d, F;
    vecteur_2pts_2d(A, B, d);
    projection_point_droite_2d(p_point, A, d, F);
    // F lies between A and B when the vectors from it to both ends oppose each other. With A = (0,
    // 0) and B = (4, 0), the point (1, 3) gives F = (1, 0) and −3, so F counts; (6, 3) gives F =
    // (6, 0) and 12, so only ends count.
    if (dot(of(A) - of(F), of(B) - of(F)) <= 0) {
      consider(F, i);
    } else {
      // A was already covered as the end of the segment before, so it is weighed here just for
      // segment 0. A point nearest to a corner therefore gets the index of the segment that ends
      // there.
      consider(B, i);
      if (i == 0) consider(A, i);
    }
  }
  pv_distMin = bestIndex < 0 ? kAucunSegment : float(std::sqrt(best));
  return bestIndex;
}

int32_t t_polygone_2d::trouveIndiceDepSegmentPlusProche(const t_vect2& p_point) const {
  float ignored;
  return trouveIndiceDepSegmentPlusProche(p_point, ignored);
}

// Without a segment this gives 1e10, even for a polygon of one point.
float t_polygone_2d::distanceSegmentLePlusProche(const t_vect2& p_point) const {
  float d;
  trouveIndiceDepSegmentPlusProche(p_point, d);
  return d;
}

int32_t t_polygone_2d::trouveIndiceDepSegmentPlusLong() const {
  int32_t best = -1;
  float bestLength = 0;
  for (int32_t i = 0; i + 1 < Count(); ++i) {
    const float d = distance_carre_2d(f_items[size_t(i)], f_items[size_t(i + 1)]);
    // The first segment is taken whatever its length, so coincident points still give index 0, and
    // −1 means fewer than two points.
    if (best < 0 || d > bestLength) {
      best = i;
      bestLength = d;
    }
  }
  return best;
}

// The largest gap between consecutive points, not between any two points of the polygon.
float t_polygone_2d::DistPointsMax() const {
  const int32_t i = trouveIndiceDepSegmentPlusLong();
  return i < 0 ? 0.0f : distance_2d(f_items[size_t(i)], f_items[size_t(i + 1)]);
}

float t_polygone_2d::longueurMinSegmentsAdjacentsNonNuls(int32_t p_indicePoint) const {
  const t_vect2 P = get_element(p_indicePoint);
  return std::min(distance_2d(P, PointPrecedentNonConfondu(p_indicePoint, true, true)),
                  distance_2d(P, PointSuivantNonConfondu(p_indicePoint, true, true)));
}

bool t_polygone_2d::IntersectionCercle(const t_vect2& p_centre, t_vect2& p_point, float p_rayon) const {
  p_point = origine_2d;
  const V2 C = of(p_centre);
  const double r2 = double(p_rayon) * p_rayon;
  for (size_t i = 0; i + 1 < f_items.size(); ++i) {
    const V2 d = of(f_items[i]) - C, s = of(f_items[i + 1]) - of(f_items[i]);
    const double b = norm2(d), c = norm2(d + s);
    // The test looks at the two ends alone: one must be strictly across the circle from the other,
    // or the other on it. A segment that cuts the circle twice with both ends outside is passed
    // over.
    if (!((b <= r2 && r2 < c) || (c < r2 && r2 <= b))) continue;
    // |d + t·s|² = r² on the first segment that straddles the circle.
    const double A = norm2(s), B = 2 * dot(d, s);
    const double D = B * B - 4 * A * (b - r2);
    if (D < 0) return false;
    double t = (-B - std::sqrt(D)) / (2 * A);
    // The smaller root is the way in, the larger the way out. From the centre with s = (2, 0) and
    // radius 1, A = 4, B = 0 and D = 16: the first root, −0.5, is off the segment, so t = 0.5 and
    // the point is one unit from the centre.
    if (t < 0 || t > 1) t = (-B + std::sqrt(D)) / (2 * A);
    p_point = single(of(f_items[i]) + t * s);
    return true;
  }
  return false;
}

float t_polygone_2d::LongueurDiagonaleApprox() {
  const int32_t n = Count();
  if (n < 2) return 0;
  if (n <= 3) return DistPointsMax();
  // Two farthest-point searches, from the centroid and then from the point found, replace a
  // comparison of all pairs. The result joins two real points, so it can fall short of the
  // greatest distance but not exceed it.
  const int32_t a = trouveIndicePointPlusLoin(GetBaryCentre());
  if (a < 0) return 0;
  const int32_t b = trouveIndicePointPlusLoin(f_items[size_t(a)]);
  return b < 0 ? 0.0f : distance_2d(f_items[size_t(a)], f_items[size_t(b)]);
}

void t_polygone_2d::GetDimensionsMax(float& pv_dim1, float& pv_dim2) const {
  pv_dim1 = pv_dim2 = 0;
  if (Count() < 2) return;
  const int32_t a = trouveIndicePointPlusLoin(GetBaryPoints());
  if (a < 0) return;
  const t_vect2 A = f_items[size_t(a)];
  const int32_t b = trouveIndicePointPlusLoin(A);
  if (b < 0) return;
  const t_vect2 B = f_items[size_t(b)];
  pv_dim1 = distance_2d(A, B);
  const V2 across = perpendicular(unit(of(B) - of(A)), true);
  // A and B both have height 0 on this axis, so the bounds can start there. Heights from −1 to 3
  // give a second dimension of 4.
  double lowest = 0, highest = 0;
  for (const t_vect2& p : f_items) {
    const double h = dot(of(p) - of(A), across);
    lowest = std::min(lowest, h);
    highest = std::max(highest, h);
  }
  pv_dim2 = float(highest - lowest);
}

// ---- Inside, side and overlap tests

bool t_polygone_2d::est_interieur(const t_vect2& p_M) const {
  const double x = p_M[0], y = p_M[1];
  bool inside = false;
  const size_t n = f_items.size();
  // Counts the edges crossed on the way towards smaller x; an odd number means inside. The edge
  // from the last point back to the first is included, and an empty polygon never enters the loop.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = f_items[i][0], yi = f_items[i][1], xj = f_items[j][0], yj = f_items[j][1];
    // The lower end is excluded and the upper included, so a corner between a rising pair of edges
    // counts once: at y = 5, the edge from 0 to 5 counts and the one from 5 to 9 does not.
    // Horizontal edges fail too, which keeps the division below from a zero height.
    if (!((yi < y && y <= yj) || (yj < y && y <= yi))) continue;
    if (x >= xi || x >= xj) {
      if (x > xi + (y - yi) / (yj - yi) * (xj - xi)) inside = !inside;
    }
  }
  return inside;
}

bool t_polygone_2d::est_interieur_eps(const t_vect2& p_M, float p_eps) const {
  const float e = p_eps;
  // One shifted copy inside is enough. The diagonal shifts reach further than p_eps, about 0.14
  // for 0.1.
  const t_vect2 offsets[] = {{e, 0}, {e, e}, {0, e}, {-e, e}, {-e, 0}, {-e, -e}, {0, -e}, {e, -e}};
  for (const t_vect2& o : offsets)
    if (est_interieur(single(of(p_M) + of(o)))) return true;
  return false;
}

bool t_polygone_2d::poly_est_interieur(const t_liste_vect2& p_poly) const {
  // Only the points are tested, not the edges between them, and an empty list gives true.
  for (const t_vect2& p : p_poly.Items())
    if (!est_interieur(p)) return false;
  return true;
}

bool t_polygone_2d::est_a_droite(const t_vect2& p_M) const {
  const int32_t n = Count();
  if (n < 2) return true;
  int32_t i = trouveIndicePointPlusProche(p_M);
  // The last point starts no segment, so it uses the one that ends there.
  if (i == n - 1) --i;
  return est_a_droite_2d(f_items[size_t(i)], f_items[size_t(i + 1)], p_M);
}

bool t_polygone_2d::est_a_droite_par_projection(const t_vect2& p_M) const {
  const int32_t n = Count();
  if (n < 2) return true;
  const size_t nbSegments = size_t(n - 1);
  std::vector<float> longueur(nbSegments), abscisse(nbSegments);
  std::vector<bool> droite(nbSegments);
  for (size_t k = 0; k < nbSegments; ++k) {
    longueur[k] = distance_2d(f_items[k], f_items[k + 1]);
    abscisse[k] = abscisse_point_droite_2d(p_M, f_items[k], f_items[k + 1]);
    droite[k] = est_a_droite_2d(f_items[k], f_items[k + 1], p_M);
  }
  // Abscissae run from the start of each segment in units of length, so facing it means lying
  // between 0 and its length. The loop below returns at the first segment or corner that faces the
  // point.
  auto enFace = [&](size_t k) { return abscisse[k] >= 0 && abscisse[k] <= longueur[k]; };
  for (size_t k = 0; k + 1 < nbSegments; ++k) {
    if (enFace(k)) return droite[k];
    if (enFace(k + 1)) return droite[k + 1];
    // Facing the corner between the two segments.
    if (abscisse[k] > longueur[k] && abscisse[k + 1] <= 0) return droite[k] && droite[k + 1];
  }
  // Reached when nothing faces the point, and directly when there is a single segment: the nearer
  // end of the line of segments decides, the first if the point lies before its start.
  return abscisse[0] < 0 ? droite[0] : droite.back();
}

bool t_polygone_2d::PointIsOnPolygone(const t_vect2& p_point, float p_seuil, int32_t& p_idSeg) const {
  float d;
  // The index is filled in even when the distance fails the threshold.
  p_idSeg = trouveIndiceDepSegmentPlusProche(p_point, d);
  return d < p_seuil;
}

bool t_polygone_2d::PointIsOnPolygone(const t_vect2& p_point, float p_seuil) const {
  if (f_items.empty()) return false;
  // A single point has no segment to search, so its own distance is compared.
  if (f_items.size() == 1) return distance_2d(f_items[0], p_point) < p_seuil;
  int32_t ignored;
  return PointIsOnPolygone(p_point, p_seuil, ignored);
}

bool t_polygone_2d::ChevaucheOuCoupe(t_polygone_2d& p_poly) {
  if (Count() <= 2 || p_poly.Count() <= 2) return false;
  const t_cadre a = Cadre(true), b = p_poly.Cadre(true);
  // Separate frames settle the answer before the costlier point and segment-pair tests. Frames
  // that merely touch go on to those tests.
  if (a.minX > b.MaxX || b.minX > a.MaxX || a.minY > b.MaxY || b.minY > a.MaxY) return false;
  for (const t_vect2& p : f_items)
    if (p_poly.est_interieur(p)) return true;
  const auto& q = p_poly.Items();
  for (size_t i = 0; i + 1 < f_items.size(); ++i)
    for (size_t j = 0; j + 1 < q.size(); ++j) {
      t_vect2 X;
      if (intersection_segments_2d(f_items[i], f_items[i + 1], q[j], q[j + 1], X)) return true;
    }
  return false;
}

// ---- Orientation and depth

bool t_polygone_2d::SensRotationIsTrigo() const {
  // On an outline that does not cross itself, the turn at a lowest point gives the sense of the
  // whole, even if other corners turn the opposite way.
  const int32_t n = Count();
  if (n < 3) return true;
  // The first lowest point, its height kept at hand.
  int32_t bas = 0;
  float yBas = f_items[0][1];
  for (int32_t i = 1; i < n; ++i) {
    const float y = f_items[size_t(i)][1];
    if (y < yBas) {
      yBas = y;
      bas = i;
    }
  }
  const t_vect2 P = f_items[size_t(bas)];
  // The nearest distinct points on either side, with skip and wrap.
  auto voisin = [&](bool suivant) {
    int32_t i = bas;
    // The step limit ends the search when all the points coincide.
    for (int32_t step = 0; step < n; ++step) {
      i = suivant ? IndiceSuivant(i, true, true) : IndicePrecedent(i, true, true);
      if (distance_carre_2d(f_items[size_t(i)], P) > kDistinctsCarre) break;
    }
    return f_items[size_t(i)];
  };
  const t_vect2 avant = voisin(false), apres = voisin(true);
  const double a = angle_signe_vecteurs_2d(single(of(P) - of(avant)), single(of(apres) - of(P)));
  // With a flat bottom the turn says nothing, so the direction of travel decides: going from x = 0
  // to x = 4 along the bottom is counter-clockwise.
  if (std::fabs(a) < kAngleNul) return double(apres[0]) - avant[0] > 0;
  return a > 0;
}

float t_polygone_2d::GetAngleRotationTotal(const t_vect2& p_centre) const {
  double total = 0;
  // No closing edge is added: a simple outline sums to a full signed turn around an inner centre
  // only if its last point repeats the first.
  for (size_t i = 0; i + 1 < f_items.size(); ++i)
    total += angle_signe_vecteurs_2d(single(of(f_items[i]) - of(p_centre)), single(of(f_items[i + 1]) - of(p_centre)));
  return float(total);
}

// The depth is signed and in the polygon's own units, not divided by the chord as in the profile
// values.
float t_polygone_2d::Creux_a(float p_posRelative) const {
  if (Count() < 2) return 0;
  const V2 n = perpendicular(unit(of(f_items.back()) - of(f_items.front())), true);
  return float(dot(of(PointaPos(p_posRelative, true)) - of(f_items.front()), n));
}

float t_polygone_2d::Creux_a_vs_AxeX(float p_posRelative) const {
  if (Count() < 2) return 0;
  const double x0 = f_items.front()[0], xn = f_items.back()[0];
  // The position is a fraction of the span in x between the end points: from 2 to 6, a position of
  // 0.25 gives x = 3.
  const float x = float(x0 + (xn - x0) * p_posRelative);
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(*this, {x, 0}, {0, 1}, res);
  if (res.nombre > 0) return res.point[0][1];
  // When the vertical line meets nothing, the end point closer in x gives the height, the last one
  // on a tie.
  return std::fabs(x - xn) <= std::fabs(x - x0) ? f_items.back()[1] : f_items.front()[1];
}

int32_t t_polygone_2d::iPointCreuxMax() const {
  const int32_t n = Count();
  if (n <= 2) return 0;
  const V2 origin = of(f_items.front()), corde = of(f_items.back()) - origin;
  int32_t best = 0;
  double bestDepth = 0;
  for (int32_t i = 1; i < n - 1; ++i) {
    // The cross product is the depth times the chord length. That factor is the same for every
    // point, so the ranking holds without a division. Index 0 comes back when no point leaves the
    // chord.
    const double depth = std::fabs(cross(corde, of(f_items[size_t(i)]) - origin));
    if (depth > bestDepth) {
      bestDepth = depth;
      best = i;
    }
  }
  return best;
}
