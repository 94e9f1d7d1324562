// The spoke family on a zone: the centre on the guide curve, its frame on the surface,
// the turn toward the sail outline and the spokes laid as surface geodesics.

#include <cmath>
#include <memory>

#include "foundation/ke_math_double.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/famille_rayons.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/zone_geodesique.h"

using namespace dbl;

namespace famillerayons {

namespace {

// The tangent on the guide is the chord across this much either side of the centre.
constexpr double kToleranceTangenteGuide = 0.001;

// The signed angle from a to b about the axis n (right hand).
double AngleSigneRayons(const V3& a, const V3& b, const V3& n) {
  // The sine and cosine terms both carry the factor |a||b|, so a and b need not be unit vectors,
  // but n must be. With n = (0, 0, 1), a = (1, 0, 0) and b = (0, 2, 0) this is atan2(2, 0) = π/2.
  return std::atan2(dot(n, cross(a, b)), dot(a, b));
}

}  // namespace

// On a false return the three outputs keep the caller's values.
bool PointSurCourbeGuide(t_arbre_zones& p_zone, const t_polygone_2d& p_guide, double p_distance, bool p_relatif,
                         t_vect3& pv_point, t_vect3& pv_tangente, double& pv_longueur) {
  t_polygone_3d guide;
  p_zone.Polygone_PlanRef_To_Surface(p_guide, guide);
  if (guide.Count() < 2) return false;
  pv_longueur = guide.longueur_dev();
  // A relative distance of 0.25 on a guide 8 long gives d = 2.
  const double d = p_relatif ? p_distance * pv_longueur : p_distance;
  pv_point = guide.PointaDev(float(d), /*p_limitMin=*/false, /*p_limitMax=*/false);
  // The chord is centred on d, so where the centre falls on an inner vertex of the guide the
  // tangent blends both segments instead of taking one side's.
  const V3 A = of(guide.PointaDev(float(d - kToleranceTangenteGuide), false, false));
  const V3 B = of(guide.PointaDev(float(d + kToleranceTangenteGuide), false, false));
  pv_tangente = single(unit(B - A));
  return true;
}

t_repereRayons RepereRayons(t_arbre_zones& p_zone, const t_vect3& p_point, const t_vect3& p_tangente) {
  t_repereRayons r;
  r.P = p_point;
  bool out = true;
  t_triangleSurface* T = nullptr;
  const t_vect3 X = p_zone.Point3d_To_Surface_WithLocalNormalVect(p_point, out, T);
  // This normal stays in use off the surface, and also when a surface point comes back without a
  // triangle.
  V3 N = of(p_zone.contour()->PlanRef_Normale());
  if (!out) {
    r.surSurface = true;
    r.C = X;
    r.triangle = T;
    if (T) N = of(T->normal);
  } else {
    r.C = p_point;
  }
  N = unit(N);
  // p_tangente must not be parallel to N, or S has no direction. Y is then the tangent with its
  // part along N removed: N = (0, 0, 1) and tangent (1, 0, 0) give S = (0, 1, 0) and Y = (1, 0,
  // 0).
  const V3 S = unit(cross(N, of(p_tangente)));
  r.N = single(N);
  r.S = single(S);
  r.Y = single(unit(cross(S, N)));
  return r;
}

namespace {

// Each angle is written only when its outline point is found, so the caller must set both
// beforehand.
void AnglesVersContour(t_arbre_zones& p_zone, const t_repereRayons& p_repere, double p_distance, double& pv_deltaIni,
                       double& pv_deltaFin) {
  t_arbre_zones* racine = p_zone.parent() && p_zone.parent()->arbre_zones() ? p_zone.parent()->arbre_zones() : &p_zone;
  t_contour_zone* O = racine->contour();
  if (!O || !O->polygone() || O->polygone()->Count() < 2) return;
  const t_polygone_3d& C3 = *O->polygone();
  const t_polygone_2d& C2 = *O->Get_polygone_projete();
  const t_vect2 P2 = O->Projeter_Point3d_Sur_PlanRef(p_repere.P);
  // The index found on the projected outline is used on the 3D one below, so the two must match
  // point for point.
  const int32_t seg = C2.trouveIndiceDepSegmentPlusProche(P2);
  if (seg < 0 || seg + 1 >= C2.Count()) return;
  const V2 A = of(C2.get_element(seg)), B = of(C2.get_element(seg + 1));
  const int32_t iE = norm2(of(P2) - A) <= norm2(of(P2) - B) ? seg : seg + 1;
  const t_vect3 E = C3.get_element(iE);
  const V3 T = of(p_repere.Y), N = of(p_repere.N);
  const int32_t avant = C3.trouveIndicePtDistantPt(iE, E, float(p_distance), /*p_sens=*/false);
  const int32_t apres = C3.trouveIndicePtDistantPt(iE, E, float(p_distance), /*p_sens=*/true);
  // Positive angles turn from Y toward S, the same sense PoserRayon uses, so the result can be
  // added directly to a spoke angle. Any part of the chord along N drops out.
  if (avant >= 0) pv_deltaIni = AngleSigneRayons(T, of(C3.get_element(avant)) - of(E), N);
  if (apres >= 0) pv_deltaFin = AngleSigneRayons(T, of(C3.get_element(apres)) - of(E), N);
}

}  // namespace

void AnglesAlignementContour(t_arbre_zones& p_zone, const t_repereRayons& p_repere, double p_distance,
                             double& pv_angleIni, double& pv_angleFin) {
  // Zero is what leaves an angle unturned when no outline point is found for it.
  double dIni = 0, dFin = 0;
  AnglesVersContour(p_zone, p_repere, p_distance, dIni, dFin);
  pv_angleIni += dIni;
  pv_angleFin += dFin;
}

void PoserRayon(t_arbre_zones& p_zone, const t_repereRayons& p_repere, double p_angle, double p_interieur,
                double p_exterieur, t_liste_polygone_2d& pv_rayons) {
  // Y and S are unit and perpendicular, so D is unit and the two lengths apply unscaled.
  const V3 D = std::cos(p_angle) * of(p_repere.Y) + std::sin(p_angle) * of(p_repere.S);
  V3 debut = of(p_repere.P) - p_interieur * D, fin = of(p_repere.P) + p_exterieur * D;
  if (p_repere.surSurface) {
    auto dedans = zone_geodesique::TirerGeodesiqueSurfaceReference(
        p_zone, p_repere.C, p_repere.triangle, single(-D), float(p_interieur), nullptr, /*p_trim=*/false, 0, nullptr);
    auto dehors = zone_geodesique::TirerGeodesiqueSurfaceReference(
        p_zone, p_repere.C, p_repere.triangle, single(D), float(p_exterieur), nullptr, /*p_trim=*/false, 0, nullptr);
    // Both ends are replaced together; a single geodesic would join a surface end to a straight
    // one.
    if (dedans && dehors && dedans->Count() >= 2 && dehors->Count() >= 2) {
      debut = of(dedans->get_element(dedans->Count() - 1));
      fin = of(dehors->get_element(dehors->Count() - 1));
    }
  }
  t_contour_zone* O = p_zone.contour();
  auto rayon = std::make_unique<t_polygone_2d>();
  // Just the two ends are kept, inner one first: the spoke is a straight segment on the reference
  // plane, whatever path the geodesics took between.
  rayon->ajouter(O->Projeter_Point3d_Sur_PlanRef(single(debut)));
  rayon->ajouter(O->Projeter_Point3d_Sur_PlanRef(single(fin)));
  pv_rayons.Ajouter(std::move(rayon));
}

}  // namespace famillerayons
