// The 2D polygon: read-only geometric queries (inside and side tests, nearest segment,
// distances, orientation and depth) and the interior centre.

#include <cmath>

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
constexpr float kAucunSegment = 1e10f;

}  // namespace

// ---- Interior centre

t_vect2 t_polygone_2d::GetCentreInterieur() {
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
    if (distance_carre_2d(A, B) < kSegmentPoint) {
      consider(A, i);
      continue;
    }
    t_vect2 d, F;
    vecteur_2pts_2d(A, B, d);
    projection_point_droite_2d(p_point, A, d, F);
    if (dot(of(A) - of(F), of(B) - of(F)) <= 0) {
      consider(F, i);
    } else {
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
