// The vertical seam through the middle of a sail that prepares its split into halves.

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math_double.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/voile_coupe_milieu.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace {

// Builds two kinds of seam from a sail's edge polylines: one running up the middle of the sail,
// and one just above the foot along which the zone is cut. The mid-sail seam goes through guide
// points collected from bottom to top, projected on the reference plane and given to the curve as
// control points; it is returned without being added to the zone. Its guide geodesics go through a
// tracer pointer shared by the whole program. The foot cut does not use that pointer: it creates
// its seam, hands it to the zone cutter and rebuilds the zone.
constexpr float kPrecisionGeodesiqueMilieu = 0.001f;
constexpr int32_t kIterationsGeodesiqueMilieu = 30;

std::unique_ptr<t_polygone_3d> TracerGeodesiqueMilieuSurface(t_surface_trimora& p_surface, const t_vect3& p_a,
                                                             const t_vect3& p_b, t_arbre_zones& p_zone) {
  std::vector<ptr_triangleSurface> triangles;
  int32_t methode = 0;
  std::string info;
  return p_surface.geodesic_M1(p_a, p_b, p_zone, triangles, kPrecisionGeodesiqueMilieu, kIterationsGeodesiqueMilieu,
                               methode, info, /*p_useLocalNormalVect=*/true, -1, false, false, false);
}

// Never null: the setter puts the surface's own tracer back when it is given null.
t_traceurGeodesiqueMilieu g_traceurGeodesiqueMilieu = &TracerGeodesiqueMilieuSurface;

// The point at fraction p of the developed length of an edge's polyline; false when the
// edge has no polyline.
bool PointBordMilieu(t_courbe* p_bord, float p, t_vect3& pv_point) {
  if (!p_bord) return false;
  const t_polygone_3d& P = p_bord->Polygone3d();
  // On false pv_point is left untouched, so callers read it only after a true result.
  if (P.Count() < 2) return false;
  pv_point = P.PointaRel(p, P.longueur_dev(), false);
  return true;
}

}  // namespace

t_traceurGeodesiqueMilieu SetTraceurGeodesiqueMilieu(t_traceurGeodesiqueMilieu p_traceur) {
  // The previous tracer is handed back so that a caller can reinstall it once done.
  const t_traceurGeodesiqueMilieu ancien = g_traceurGeodesiqueMilieu;
  g_traceurGeodesiqueMilieu = p_traceur ? p_traceur : &TracerGeodesiqueMilieuSurface;
  return ancien;
}

std::unique_ptr<t_couture> zone_coutures::FindVerticalCurveAtMidSail(t_arbre_zones& p_zone, float /*p_recou*/,
                                                                     const t_dispoContraintes& p_dispoContraintes,
                                                                     bool p_modeAvecRondBordure) {
  t_skeleton* skeleton = p_zone.SkeletonDeLaZone();
  t_contour_zone* contourZone = p_zone.contour_Non_Flat_zone();
  if (!skeleton || !skeleton->f_Contour || !contourZone || !contourZone->polygone_projete()) return nullptr;
  t_Contour& bords = skeleton->contour();
  t_surface_trimora* surface = p_zone.SurfaceDeLaZone();

  std::vector<t_vect3> guides;
  t_vect3 p{};
  if (p_modeAvecRondBordure && PointBordMilieu(bords.f_bordure.get(), 0.5f, p)) guides.push_back(p);
  // With the foot mode on, the middle of f_bordure stands for the lowest guide and the geodesics
  // start at a quarter of the height. Otherwise i = 0 joins the bottom ends of the two edges. Both
  // ways give at most five guides, the middle of f_corne being the last.
  for (int32_t i = p_modeAvecRondBordure ? 1 : 0; i <= 3; ++i) {
    t_vect3 a{}, b{};
    // A missing surface or edge only drops this guide; the seam can still be built from the
    // remaining ones.
    if (!surface || !PointBordMilieu(bords.f_guindant.get(), i / 4.0f, a) ||
        !PointBordMilieu(bords.f_chute.get(), i / 4.0f, b))
      continue;
    std::unique_ptr<t_polygone_3d> geo;
    try {
      geo = g_traceurGeodesiqueMilieu(*surface, a, b, p_zone);
    } catch (const std::exception&) {
      geo.reset();
    }
    // A geodesic that cannot be traced gives no guide point.
    if (geo && geo->Count() >= 2) guides.push_back(geo->PointaRel(0.5f, geo->longueur_dev(), false));
  }
  if (PointBordMilieu(bords.f_corne.get(), 0.5f, p)) guides.push_back(p);
  // Two guides are the minimum, since the first and the last give the direction of the seam.
  if (guides.size() < 2) return nullptr;

  std::vector<t_vect2> q;
  for (const t_vect3& g : guides) q.push_back(contourZone->Projeter_Point3d_Sur_PlanRef(g));
  const size_t k = q.size() - 1;
  t_res_idpoly res;
  // The line from the first guide towards the last is crossed with the projected outline, and the
  // crossing result places the seam. The guides in between only shape it afterwards.
  IntersectionDroitePolyOrientee(*contourZone->polygone_projete(), q[0],
                                 dbl::single(dbl::of(q[k]) - dbl::of(q[0])), res);
  if (!res.inter_Ok) return nullptr;
  auto couture =
      std::make_unique<t_couture>(&p_zone, res, 0.0f, spolaire, p_dispoContraintes, /*p_creeFromScript=*/false,
                                  /*p_ContourNonFlatZone=*/false, /*p_ancrage=*/false, 0);
  if (!couture->f_courbe) return couture;
  // With five guides k is 4: the curve is divided at 0.25, 0.5 and 0.75, then control points 10,
  // 20 and 30 receive q[1], q[2] and q[3]. All divisions come before the first point is placed.
  // With two guides neither loop runs.
  for (size_t j = 1; j < k; ++j) couture->f_courbe->diviser(float(j) / float(k));
  for (size_t j = 1; j < k; ++j) couture->f_courbe->set_point_controle(int32_t(10 * j), q[j]);
  couture->invaliderCouture();
  return couture;
}

t_arbre_zones* zone_coutures::CreateZoneSansRondBordure(t_arbre_zones& p_zone) {
  t_skeleton* skeleton = p_zone.SkeletonDeLaZone();
  t_contour_zone* contourZone = p_zone.contour_Non_Flat_zone();
  // Each early exit returns the zone itself, so a caller can tell that no branch was produced by
  // comparing addresses.
  if (!skeleton || !skeleton->f_Contour || !contourZone || !contourZone->polygone_projete()) return &p_zone;
  t_Contour& bords = skeleton->contour();
  if (!bords.f_guindant || !bords.f_chute) return &p_zone;
  const t_polygone_3d& luff = bords.f_guindant->Polygone3d();
  const t_polygone_3d& leech = bords.f_chute->Polygone3d();
  if (luff.Count() < 2 || leech.Count() < 2) return &p_zone;
  const float Ll = luff.longueur_dev(), Lc = leech.longueur_dev();
  // Both lengths are divisors just below.
  if (Ll <= 0 || Lc <= 0) return &p_zone;
  // Just above the tack and the clew, so the seam stays inside the outline.
  const t_vect3 A = luff.PointaRel(std::min(Ll / 10000.0f, 0.001f) / Ll, Ll, false);
  // The offset is a ten-thousandth of the edge, capped at 0.001: a length of 5 gives 0.0005 and a
  // length of 20 gives 0.001. It is divided by the length because PointaRel takes a fraction.
  const t_vect3 B = leech.PointaRel(std::min(Lc / 10000.0f, 0.001f) / Lc, Lc, false);
  const t_vect2 a = contourZone->Projeter_Point3d_Sur_PlanRef(A);
  const t_vect2 b = contourZone->Projeter_Point3d_Sur_PlanRef(B);
  const dbl::V2 d = dbl::of(b) - dbl::of(a);
  // Points that coincide once projected give no direction to normalise.
  if (dbl::norm(d) <= 0) return &p_zone;
  std::unique_ptr<t_couture> couture;
  try {
    couture = zone_coutures::CreerCouture(p_zone, 0.0f, geodesique, a, dbl::single(dbl::unit(d)), nullptr, false, false,
                                          0, false);
  } catch (const std::exception&) {
    couture.reset();
  }
  if (!couture) return &p_zone;
  // The overlap and the raw pointer are read before the move below, which leaves couture empty.
  // The pointer is used again only after a successful cut, to name the cutting seam to the
  // rebuild.
  const float recou = couture->f_recouvrement;
  const t_couture* coupe = couture.get();
  try {
    zone_reconstruction::Couper_Zone(p_zone, std::move(couture), recou, true);
  } catch (const std::logic_error&) {
    // A refused seam leaves the zone as it was.
    return &p_zone;
  }
  // The seams are invalidated before the rebuild, and both calls take the same INVALIDE_COUTURES
  // level.
  p_zone.invaliderZone(INVALIDE_COUTURES, nullptr, PI_ALL);
  zone_reconstruction::reconstruireZone(p_zone, INVALIDE_COUTURES, true, MR_ALL, coupe, true, false, nullptr);
  // Branch A remains owned by p_zone, so the returned pointer must not be freed or kept longer
  // than that branch. Without a branch A the zone itself comes back.
  return p_zone.f_branche_a ? p_zone.f_branche_a.get() : &p_zone;
}
