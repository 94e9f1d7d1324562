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

// Stops at the second distinct crossing in segment order, so a later one is not looked at even
// when it lies between the two along p_D.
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
    // tAB runs from 0 at A to 1 at B: with heights 2 and 6 and tAB = 0.25, the crossing gets
    // height 3.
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
    // A negative product puts the second crossing behind the first along p_D; swapping whole 3D
    // points keeps each height with its crossing.
    if (produit_scalaire_2d(ecart, p_D) < 0) echanger_3d(pv_X1, pv_X2);
  }
  return nombre;
}

void DistancesExtremesPointsPlan(const t_liste_vect3& points, t_vect3& ptMin, t_vect3& ptMax, float a, float b,
                                 float c, float d, float& distMin, float& distMax) {
  // The normal may have any length but zero: dividing the whole sum, d included, by norme makes t
  // a true distance. For the plane 0, 0, 2, −4 and a point at height 5, t = (10 − 4) / 2 = 3.
  const double norme = std::sqrt(double(a) * a + double(b) * b + double(c) * c);
  for (const t_vect3& p : points.Items()) {
    const float t = float((double(a) * p[0] + double(b) * p[1] + double(c) * p[2] + d) / norme);
    if (t < distMin) {
      distMin = t;
      ptMin = p;
    }
    // Not an else: while the outputs hold their starting values, one point may have to set both
    // extremes.
    if (t > distMax) {
      distMax = t;
      ptMax = p;
    }
  }
}

// U and V are used as given, so the results are lengths only when both are unit vectors. With P0 =
// (1, 0, 0) and N, U, V along z, x, y, the point (4, 2, 7) drops to (4, 2, 0) and gives (3, 2).
void ProjeterListeVect3SurPlan2d(const t_vect3& P0, const t_vect3& U, const t_vect3& V, const t_vect3& N,
                                 const t_liste_vect3& source, t_liste_vect2& dest) {
  dest.EditValues([&](std::vector<t_vect2>& out) {
    out.reserve(out.size() + source.Items().size());
    for (const t_vect3& p : source.Items()) {
      t_vect3 Q, rel;
      projeter_point_sur_plan(P0, N, p, Q);
      vecteur_2pts_3d(P0, Q, rel);
      out.push_back({produit_scalaire_3d(rel, U), produit_scalaire_3d(rel, V)});
    }
  });
}

std::unique_ptr<t_polygone_2d> ProjeterPoly3dSurPlan2d(const t_liste_vect3& poly, const t_vect3& P0,
                                                       const t_vect3& U, const t_vect3& V, const t_vect3& N) {
  auto result = std::make_unique<t_polygone_2d>();
  ProjeterListeVect3SurPlan2d(P0, U, V, N, poly, *result);
  return result;
}

std::unique_ptr<t_polygone_3d> CreerPolySegment3d(const t_vect3& A, const t_vect3& B) {
  auto result = std::make_unique<t_polygone_3d>();
  result->AssignValues({A, B});
  return result;
}

std::unique_ptr<t_polygone_2d> Cercle2dCentrePoint(const t_vect2& C, const t_vect2& S) {
  constexpr int32_t kPieces = 360;
  constexpr float kPas = 6.2831855f / kPieces;
  const t_vect2 v{S[0] - C[0], S[1] - C[1]};
  auto result = std::make_unique<t_polygone_2d>();
  std::vector<t_vect2> points;
  points.reserve(kPieces + 1);
  points.push_back(S);
  // Each point is turned from v by its whole angle, so rounding does not pile up around the
  // circle. k stops at 359 because S itself closes it exactly.
  for (int32_t k = 1; k < kPieces; ++k) {
    t_vect2 r;
    rotation_vect2(v, r, float(k) * kPas);
    points.push_back({C[0] + r[0], C[1] + r[1]});
  }
  points.push_back(S);
  result->AssignValues(std::move(points));

  return result;
}
