// Plain polygon routines on 3D polylines: crossings seen from above, distances to a
// plane, projections into plane coordinates, the segment and the 2D circle.

#include <cmath>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_routines_3d.h"

namespace {

// Two crossings closer than this on each coordinate are one (a line through a vertex
// crosses both segments that meet there).
constexpr float kCroisementsConfondus = 1e-5f;

}  // namespace

int32_t intersections_droite_poly3d_xy(const t_liste_vect3& p_poly, const t_vect2& p_D, const t_vect2& p_P,
                                       t_vect3& pv_X1, t_vect3& pv_X2) {
  const auto& p = p_poly.Items();
  int32_t nombre = 0;
  for (size_t i = 0; i + 1 < p.size() && nombre < 2; ++i) {
    const t_vect3& A = p[i];
    const t_vect3& B = p[i + 1];
    t_vect2 X;
    int32_t code = 0;
    float tD = 0, tAB = 0;
    intersection_droite_segment_2d(p_P, {A[0], A[1]}, {B[0], B[1]}, p_D, X, code, tD, tAB);
    if (code != 1) continue;
    const t_vect3 croisement{X[0], X[1], A[2] + tAB * (B[2] - A[2])};
    if (nombre == 0) {
      pv_X1 = croisement;
      nombre = 1;
    } else if (!points_confondus_2d({pv_X1[0], pv_X1[1]}, X, kCroisementsConfondus)) {
      pv_X2 = croisement;
      nombre = 2;
    }
  }
  if (nombre == 2) {
    const t_vect2 ecart{pv_X2[0] - pv_X1[0], pv_X2[1] - pv_X1[1]};
    if (produit_scalaire_2d(ecart, p_D) < 0) echanger_3d(pv_X1, pv_X2);
  }
  return nombre;
}
