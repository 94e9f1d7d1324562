// Plain polygon routines: crossings of lines and segments with a polyline.

#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_routines.h"

using namespace dbl;

namespace {

// Segments shorter than this (squared) do not cross a line.
constexpr float kSegmentCourtCarre = 1e-12f;

}  // namespace

void IntersectionDroitePolyTous(const t_liste_vect2& poly, const t_vect2& P, const t_vect2& D,
                                t_liste_vect2& points, t_liste_indice& indices) {
  points.vider();
  indices.vider();
  const auto& p = poly.Items();
  for (size_t k = 0; k + 1 < p.size(); ++k) {
    const t_vect2 &A = p[k], &B = p[k + 1];
    const t_vect2 PA = single(of(A) - of(P)), PB = single(of(B) - of(P));
    const float u = produit_vectoriel_2d(PA, D), h = produit_vectoriel_2d(PB, D);
    // An end on the line belongs to the segment that ends there.
    if (!((u > 0 && h <= 0) || (u < 0 && h >= 0))) continue;
    t_vect2 s;
    vecteur_2pts_2d(A, B, s);
    if (norme_carre_2d(s) < kSegmentCourtCarre) continue;
    const float K = produit_vectoriel_2d(s, D);
    t_vect2 X;
    if (K == 0) {
      if (u != 0) continue;
      milieu_2d(A, B, X);
    } else {
      const double t = double(produit_vectoriel_2d(D, single(of(A) - of(P)))) / K;
      if (t < 0) continue;
      X = t > 1 ? B : single(of(A) + t * of(s));
    }
    points.Ajouter(X);
    indices.ajouter(int32_t(k));
  }
}
