// A zone's surface lines: a geodesic of given length on the zone's reference surface,
// trimmed at the outline and cut at kinks.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_geodesique.h"

using namespace dbl;

namespace {

// A turn of this much or more is a kink of the line.
constexpr double kAngleCassureGeodesique = 2.0943952;
constexpr double kEcartLongueurGeodesique = 1e-6;

double AngleEntreSegmentsGeodesique(const V3& a, const V3& b) {
  const double na = norm(a), nb = norm(b);
  if (na <= 0 || nb <= 0) return 0;
  return std::acos(std::clamp(dot(a, b) / (na * nb), -1.0, 1.0));
}

bool TriangleDeBord(const t_triangleSurface* T) {
  return T && std::any_of(T->neighbours.begin(), T->neighbours.end(), [](auto* v) { return v == nullptr; });
}

// The nearest point of the 3D outline to P, with its plain distance.
V3 PointContourLePlusProche(const t_polygone_3d& C, const V3& P, double& pv_d) {
  V3 best = P;
  pv_d = INFINITY;
  for (int32_t i = 0; i + 1 < C.Count(); ++i) {
    const V3 A = of(C.Items()[size_t(i)]), B = of(C.Items()[size_t(i + 1)]);
    const V3 d = B - A;
    const double l2 = norm2(d);
    const double t = l2 > 0 ? std::clamp(dot(P - A, d) / l2, 0.0, 1.0) : 0.0;
    const V3 X = A + t * d;
    const double e = norm(P - X);
    if (e < pv_d) pv_d = e, best = X;
  }
  return best;
}

}  // namespace

std::unique_ptr<t_polygone_3d> zone_geodesique::TirerGeodesiqueSurfaceReference(
    t_arbre_zones& p_zone, const t_vect3& p_depart, t_triangleSurface* p_triangleDepart, const t_vect3& p_direction,
    float p_longueur, const t_polygone_3d* p_contour, bool p_trim, float p_pas, t_polygone_3d* pv_normales) {
  t_surface_trimora* S = p_zone.SurfaceDeLaZone();
  if (!S) return nullptr;
  std::vector<t_triangleSurface*> tris;
  const t_vect3 Nz = p_zone.contour()->Normale_Moyenne();
  std::unique_ptr<t_polygone_3d> G =
      S->TirGeodesic(p_depart, p_direction, p_triangleDepart, 0, 0, 0, 0, Nz, tris, p_longueur);
  if (!G) return nullptr;
  tris.resize(size_t(G->Count()), nullptr);
  std::vector<t_vect3> normales;
  normales.reserve(tris.size());
  for (t_triangleSurface* T : tris) normales.push_back(T ? T->normal : Nz);
  auto couperApres = [&](int32_t i) {
    while (G->Count() > i + 1) G->supprimer_element(G->Count() - 1);
    normales.resize(size_t(G->Count()));
    tris.resize(size_t(G->Count()));
  };

  // Trim at the outline.
  if (p_trim && p_contour && G->Count() > 0) {
    int32_t dernierPasse = -1;
    for (int32_t i = 0; i < G->Count(); ++i) {
      t_triangleSurface* T = tris[size_t(i)];
      if (!T) break;
      if (TriangleDeBord(T)) {
        double d = 0;
        const V3 X = PointContourLePlusProche(*p_contour, of(G->get_element(i)), d);
        if (d > p_pas) break;
        G->set_element(i, single(X));
      }
      dernierPasse = i;
    }
    couperApres(dernierPasse);
  }

  // Kinks: a turn back at the first point is dropped, any later one ends the line.
  for (int32_t i = 1; i + 1 < G->Count();) {
    const V3 a = of(G->get_element(i)) - of(G->get_element(i - 1));
    const V3 b = of(G->get_element(i + 1)) - of(G->get_element(i));
    if (AngleEntreSegmentsGeodesique(a, b) < kAngleCassureGeodesique) {
      ++i;
      continue;
    }
    if (i == 1 && AngleEntreSegmentsGeodesique(of(p_direction), a) >= kAngleCassureGeodesique) {
      G->supprimer_element(1);
      normales.erase(normales.begin() + 1);
      tris.erase(tris.begin() + 1);
      continue;
    }
    couperApres(i);
    break;
  }

  // An untrimmed line that stops short is stretched to the length.
  if (!p_trim && G->Count() >= 2) {
    const double L = G->longueur_dev();
    if (double(p_longueur) - L > kEcartLongueurGeodesique) {
      const int32_t n = G->Count();
      const V3 A = of(G->get_element(n - 2)), B = of(G->get_element(n - 1));
      G->set_element(n - 1, single(B + (double(p_longueur) - L) * unit(B - A)));
    }
  }
  if (pv_normales)
    for (const t_vect3& N : normales) pv_normales->ajouter(N);
  return G;
}
