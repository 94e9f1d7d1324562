// The plain seam's polyline on the sail surface and what derives from it: normals, ends,
// window frames, tell-tale positions and local shapes laid on the surface.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/ke_rotations.h"
#include "foundation/vector_lists.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_geodesique.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

using namespace dbl;

namespace {

// Below this many samples the mapping starts at the first one.
constexpr int32_t kNbMinPourDepartMilieu = 4;
// The precision set on the seam is raised to at least this value, so a plain seam is sampled at 50
// points or more, that is 49 intervals, however small the stored precision is.
constexpr int32_t kPrecisionMinPolyligne = 50;
// The mapped end is trusted when it lies this close to the stored one.
constexpr double kEcartMaxExtremiteStockee = 0.002;
// Nearest-surface searches of the local frames and shapes.
constexpr float kSeuilSurfaceProche = 0.5f;

// One mapped sample: the point, its triangle and whether it was found.
struct t_echantillonPlace {
  t_vect3 point{};
  // Stays null for a sample placed through the projection plane, even though the sample counts as
  // found. Code that reads the triangle list has to test for null.
  t_triangleSurface* triangle = nullptr;
  bool trouve = false;
};

// Walks the polyline to developed length L: the segment holding it and the point.
bool PointALongueurSurPolyligne(const t_polygone_3d& p_poly, double p_L, int32_t& pv_segment, t_vect3& pv_point) {
  // Adds up segment lengths until the one that contains p_L. With segments of 3 and 4 and p_L = 5,
  // the first ends at 3, so the result is segment 1 and the point 2 along it.
  const auto& P = p_poly.Items();
  double cumul = 0;
  for (size_t i = 0; i + 1 < P.size(); ++i) {
    const double l = norm(of(P[i + 1]) - of(P[i]));
    // The inclusive test gives a length that falls on a vertex to the segment ending there: with
    // segments of 3 and 4, p_L = 3 returns segment 0. The returned index therefore has a following
    // point, which callers rely on when they read i + 1.
    if (p_L <= cumul + l) {
      const V3 d = unit(of(P[i + 1]) - of(P[i]));
      pv_segment = int32_t(i);
      pv_point = single(of(P[i]) + (p_L - cumul) * d);
      return true;
    }
    cumul += l;
  }
  // A length past the end, or a polyline with fewer than two points, leaves both output arguments
  // untouched.
  return false;
}

// Rotation of a vector about an axis by Rodrigues' formula. The axis is normalised here, so its
// length does not matter, but it must not be null. Turning (1, 0, 0) about (0, 0, 1) by a quarter
// turn gives (0, 1, 0).
V3 TournerAutourAxe(const V3& p_v, const V3& p_axe, double p_angle) {
  const V3 k = unit(p_axe);
  const double c = std::cos(p_angle), s = std::sin(p_angle);
  return c * p_v + s * cross(k, p_v) + (dot(k, p_v) * (1 - c)) * k;
}

}  // namespace

// ---- The polyline on the surface

void couture_ops::CalculerPolygone3d(t_couture& p_couture) {
  // The polyline is kept until its flag is dropped, so a change to the curve or the surface shows
  // up here once the seam has been invalidated.
  if (p_couture.f_polygone3d_Ok && p_couture.f_polygone3d) return;
  p_couture.f_polygone3d = std::make_unique<t_polygone_3d>();
  p_couture.f_refTrianglesSurface = std::make_unique<t_listeRefTrianglesSurface>();
  t_contour_zone* contour = p_couture.Get_ContourParent();
  if (!p_couture.f_courbe || !contour) {
    // An empty polyline is a finished result: a seam without curve or outline is marked as
    // computed, later calls return at once, and readers must cope with zero points.
    p_couture.f_polygone3d_Ok = true;
    return;
  }
  const int32_t p = std::max(p_couture.f_precision_polygone_specifique, kPrecisionMinPolyligne);
  // n counts intervals, so n + 1 points are sampled. A wave needs ten times finer steps to keep
  // its shape: a precision of 500 gives 499 intervals without a wave and 4990 with one.
  const int32_t n = p_couture.f_WaveParams ? 10 * (p - 1) : p - 1;
  p_couture.f_polygone3d->SetCapacity(n);
  p_couture.f_refTrianglesSurface->reserve(size_t(n));
  if (t_surface_trimora* S = p_couture.f_parent->SurfaceDeLaZone()) S->resetCurrentTriangle();

  // The reference geodesic of the geodesic mode, replaced at every rebuild.
  const t_polygone_3d* G = nullptr;
  double D = 0;
  const t_listeRefTrianglesSurface* trisG = nullptr;
  if (p_couture.f_UseGeodesikAsReference) {
    t_res_idpoly ends;
    ends.point = {t_vect2{p_couture.f_courbe->Point1()[0], p_couture.f_courbe->Point1()[1]},
                  t_vect2{p_couture.f_courbe->Point2()[0], p_couture.f_courbe->Point2()[1]}};
    ends.indice = {p_couture.f_ip1, p_couture.f_ip2};
    ends.nombre = 2;
    ends.inter_Ok = true;
    // The reference runs between the same two ends and outline indices as this seam. Its developed
    // length and its triangles then serve as the base line on which the curve's own shape is laid.
    p_couture.f_GeodesikReference = std::make_unique<t_couture_Geo>(
        p_couture.f_parent, ends, 0.0f, p_couture.f_dispoContraintes, p_couture.f_CreeFromScript,
        /*p_hautePrecision=*/false, p_couture.f_AncragePossibleSurContourEtendu,
        p_couture.f_precision_polygone_specifique);
    G = &p_couture.f_GeodesikReference->polygone3d();
    D = G->longueur_dev();
    trisG = p_couture.f_GeodesikReference->RefTrianglesSurface();
    // A reference with fewer than two points has no direction to follow, and without its triangles
    // there is no local normal. Dropping G sends the samples through the ordinary plane mapping
    // instead.
    if (p_couture.f_UseGeodesikAsReference && (G->Count() < 2 || !trisG)) G = nullptr;
  }

  std::vector<t_vect3> Q;
  Q.reserve(size_t(n) + 1);
  for (int32_t k = 0; k <= n; ++k) Q.push_back(p_couture.f_courbe->Point_a(float(k) / float(n)));

  // The polyline passes exactly through the anchors of a Bézier chain.
  if (auto* bez = dynamic_cast<t_courbe_bezier*>(p_couture.f_courbe.get())) {
    const int32_t m = bez->NbPointsControle();
    // Anchors are imposed when samples clearly outnumber the control points, so that moving one
    // sample bends the line little. With the minimum of 49 intervals, n / 5 is 9 and chains of up
    // to 8 control points qualify.
    if (n / 5 > m) {
      for (int32_t j = 1; j <= m - 2; ++j) {
        const t_vect3 A = bez->Position3DPointControle(10 * j);
        size_t best = 0;
        double dmin = INFINITY;
        for (size_t q = 0; q < Q.size(); ++q) {
          const double d = norm2(of(Q[q]) - of(A));
          if (d < dmin) dmin = d, best = q;
        }
        // The first and last samples are left alone, because they are the seam's ends. If two
        // anchors are nearest to the same sample, the later one replaces the earlier.
        if (best != 0 && best + 1 != Q.size()) Q[best] = A;
      }
    }
  }

  const V3 p1 = of(p_couture.f_courbe->Point1()), p2 = of(p_couture.f_courbe->Point2());
  // The chord is the axis against which the curve is measured in geodesic mode: u runs along it
  // and w is the curve's own side direction.
  const double c = norm(p2 - p1);
  const V3 u = unit(p2 - p1), w = unit(of(p_couture.f_courbe->vectdir()));
  const V3 Nplan = of(contour->PlanRef_Normale());

  bool aPrecedent = false;
  t_vect3 precedent{};
  auto placer = [&](int32_t k) {
    t_echantillonPlace r;
    t_vect2 plan{Q[size_t(k)][0], Q[size_t(k)][1]};
    if (G) {
      const V3 v = of(Q[size_t(k)]) - of(Q[0]);
      // Splits the sample into a distance s along the chord and an offset t to the side, both
      // measured from the first sample. The two are then carried over to the geodesic separately.
      const double s = dot(v, u), t = dot(v, w);
      int32_t i = 0;
      // The position along the chord is scaled to the geodesic's length. With a chord of 2 and a
      // geodesic of 2.1, a sample at s = 1 is taken at 1.05. Coincident ends give a zero chord,
      // and the test avoids the division.
      const t_vect3 X = G->PointaDev(float(c > 0 ? s / c * D : 0), i, true, true);
      i = std::clamp(i, 0, G->Count() - 1);
      const V3 T = of(G->GetTangenteLocale(i, false, false, 0));
      t_triangleSurface* Tg = i < int32_t(trisG->size()) ? (*trisG)[size_t(i)] : nullptr;
      const V3 N = Tg ? of(Tg->normal) : Nplan;
      // The side direction lies in the surface at the geodesic point, square to its tangent. The
      // triangle's normal is used when there is one, otherwise the normal of the outline's
      // reference plane.
      const V3 cote = unit(cross(N, T));
      // The shifted point generally lies off a curved surface, so it is brought back to the
      // reference plane and goes through the same mapping as an ordinary sample.
      plan = contour->Projeter_Point3d_Sur_PlanRef(single(of(X) + t * cote));
    } else if (p_couture.f_CoutureDansPlanProjection) {
      // In projection mode without a geodesic, the sample is lifted straight from the plane, with
      // no surface search. The triangle stays null, so normals at these points come from the
      // approximate local normal.
      r.point = contour->Coord3D_PointProjete(plan);
      r.trouve = true;
      return r;
    }
    bool out = true, surMoule = false;
    t_vect3 normale{};
    t_triangleSurface* dernier = nullptr;
    // The last point found can replace the projection origin, which keeps neighbouring samples on
    // the same part of the surface. It needs a point already found in the current pass, and it is
    // not used when a geodesic already guides the sample.
    const bool remplacement = !G && p_couture.f_UseRefPlanOriginReplacementPointForSurfaceProjection && aPrecedent;
    r.point = p_couture.f_parent->Point_PlanRef_To_Surface(plan, out, r.triangle, surMoule, normale,
                                                           /*p_UseNearestTriangleIfNoInterFound=*/true,
                                                           /*p_flatVoileSk=*/false, p_couture.f_ContourNonFlatZone,
                                                           precedent, remplacement, /*p_ExcludeSurfaceMargin=*/false,
                                                           /*p_modeMultiThread=*/false, dernier);
    r.trouve = !out;
    // With both modes on, the geodesic decides where the point falls, and this round trip through
    // the reference plane then puts it where a sample of projection mode would lie.
    if (r.trouve && G && p_couture.f_CoutureDansPlanProjection)
      r.point = contour->Coord3D_PointProjete(contour->Projeter_Point3d_Sur_PlanRef(r.point));
    if (r.trouve) aPrecedent = true, precedent = r.point;
    return r;
  };

  const int32_t nQ = int32_t(Q.size());
  // Mapping starts in the middle of the curve and works outwards in two passes. With 50 samples
  // the first pass covers 25 to 49 and the second 24 down to 0.
  const int32_t r0 = nQ > kNbMinPourDepartMilieu ? nQ / 2 : 0;
  for (int32_t k = r0; k < nQ; ++k) {
    const t_echantillonPlace e = placer(k);
    if (!e.trouve) continue;
    // Points and triangles are added in pairs and a sample that was not found is left out of both
    // lists. The shared index is what GetNormalePt and the panel projection depend on.
    p_couture.f_polygone3d->ajouter(e.point);
    p_couture.f_refTrianglesSurface->push_back(e.triangle);
  }
  // The first pass ended at the far end of the seam. Forgetting its last point keeps it from
  // serving as the origin for a sample next to the middle.
  aPrecedent = false;
  for (int32_t k = r0 - 1; k >= 0; --k) {
    const t_echantillonPlace e = placer(k);
    if (!e.trouve) continue;
    // The second pass runs backwards, so inserting at the front keeps the polyline ordered from
    // the curve's start to its end.
    p_couture.f_polygone3d->inserer(e.point, 0);
    p_couture.f_refTrianglesSurface->insert(p_couture.f_refTrianglesSurface->begin(), e.triangle);
  }
  // Done before the flag is set and after both lists are complete, because the projection reads
  // the triangle found for each point.
  ProjeterPolygone3dSurMaillagePanneau(p_couture);
  p_couture.f_polygone3d_Ok = true;
}

// Moves the points onto the sail's copy of the panel mesh, shooting along the normal of the
// surface triangle recorded for each one. It works on the stored lists directly and needs them to
// be filled already.
void ProjeterPolygone3dSurMaillagePanneau(t_couture& p_couture) {
  if (!p_couture.f_modeProjectionSurMaillagePanneau || !p_couture.f_polygone3d || !p_couture.f_refTrianglesSurface)
    return;
  t_plan_zones* plan = p_couture.PlanParent();
  t_voile_zones* voile = plan ? plan->parent() : nullptr;
  // Without the sail's panel mesh the points stay on the surface.
  t_elt3d_complexe* M = voile ? voile->f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau.get() : nullptr;
  if (!M) return;
  t_polygone_3d& P = *p_couture.f_polygone3d;
  const auto& T = *p_couture.f_refTrianglesSurface;
  for (int32_t i = 0; i < P.Count() && size_t(i) < T.size(); ++i) {
    // A point with no triangle has no direction to shoot along and keeps its place, as does a
    // point whose line misses the mesh. Points are moved in place, never added or removed, so the
    // triangle list still matches by index.
    if (!T[size_t(i)]) continue;
    t_vect3 impact{};
    t_3dFilaire* touche = nullptr;
    if (M->intersection3dCplx(P.Items()[size_t(i)], T[size_t(i)]->normal, impact, touche,
                              /*p_findInterSectionPlusProcheA=*/true,
                              /*p_takePositionAndRotationIntoAccount=*/false, mat44_identite))
      P.set_element(i, impact);
  }

}

// ---- Normals and ends

t_vect3 couture_ops::GetNormalePt(t_couture& p_couture, int32_t p_indice) {
  const t_polygone_3d& P = p_couture.polygone3d();
  // An index outside the polyline yields a fixed x-axis vector rather than an error, so a caller
  // cannot tell it from a real normal.
  if (p_indice < 0 || p_indice >= P.Count()) return {1, 0, 0};
  if (p_couture.f_refTrianglesSurface && p_indice < int32_t(p_couture.f_refTrianglesSurface->size())) {
    if (t_triangleSurface* T = (*p_couture.f_refTrianglesSurface)[size_t(p_indice)]) return T->normal;
  }
  // Reached when the point has no recorded triangle, as for samples lifted in projection mode. The
  // normal is then estimated from the zone at the point's position.
  return p_couture.f_parent ? p_couture.f_parent->CalculNormaleLocaleApprox(P.get_element(p_indice)) : t_vect3{1, 0, 0};
}

// Builds one normal per polyline point, in the same order, and hands the list to the caller.
// Points without a triangle still get an entry, so the two lists can be read side by side.
std::unique_ptr<t_polygone_3d> couture_ops::GetCopyPolyNormales(t_couture& p_couture) {
  auto normales = std::make_unique<t_polygone_3d>();
  const int32_t n = p_couture.polygone3d().Count();
  for (int32_t i = 0; i < n; ++i) normales->ajouter(couture_ops::GetNormalePt(p_couture, i));
  return normales;
}

namespace {

// Maps one end of the curve afresh and compares it with the end stored on the seam. A mapped end
// 0.001 away is returned; one 0.005 away is discarded for the stored one.
t_vect3 ExtremiteMappee(t_couture& p_couture, const t_vect3& p_pointCourbe, const t_vect3& p_stockee) {
  t_vect3 X{};
  if (p_couture.f_parent && p_couture.Get_ContourParent()) {
    bool out = true, surMoule = false;
    t_triangleSurface *T = nullptr, *dernier = nullptr;
    const t_vect3 M = p_couture.f_parent->Point_PlanRef_To_Surface(
        {p_pointCourbe[0], p_pointCourbe[1]}, out, T, surMoule, /*p_UseNearestTriangleIfNoInterFound=*/true,
        /*p_flatVoileSk=*/false, p_couture.f_ContourNonFlatZone, /*p_modeMultiThread=*/false, dernier);
    if (!out) X = M;
  }
  // When the mapping fails, X is still the origin, so the distance test is also what brings back a
  // stored end lying away from the origin.
  return norm(of(X) - of(p_stockee)) > kEcartMaxExtremiteStockee ? p_stockee : X;
}

}  // namespace

t_vect3 couture_ops::PDebut(t_couture& p_couture) {
  return p_couture.f_courbe ? ExtremiteMappee(p_couture, p_couture.f_courbe->Point1(), p_couture.f_pointDeb)
                            : p_couture.f_pointDeb;
}

t_vect3 couture_ops::PFin(t_couture& p_couture) {
  return p_couture.f_courbe ? ExtremiteMappee(p_couture, p_couture.f_courbe->Point2(), p_couture.f_pointFin)
                            : p_couture.f_pointFin;
}

// ---- Windows and tell-tales

bool couture_ops::GetPositionEtOrientationFenetre(t_couture& p_couture, t_vect3& pv_pos3d, t_vect3& pv_dir3d,
                                                  t_vect3& pv_norm3d, t_vect3& pv_dirPerp3d, t_vect2& pv_pos2d,
                                                  t_vect2& pv_dir2d, t_vect2& pv_dirPerp2d,
                                                  uint8_t& pv_projectionMethod) {
  const t_polygone_3d& P = p_couture.polygone3d();
  // The flag that says whether the first tell-tale distance is a ratio also governs the window
  // position. As a ratio, 0.25 on a polyline of length 8 places the window at 2.
  const double L = p_couture.f_DistPremierPenonIsRatio ? double(p_couture.f_PositionFenetre) * P.longueur_dev()
                                                       : p_couture.f_PositionFenetre;
  int32_t i = 0;
  t_vect3 X{};
  // A position past the end of the seam means no window, and none of the output arguments has been
  // written at this point.
  if (!PointALongueurSurPolyligne(P, L, i, X)) return false;
  t_contour_zone* contour = p_couture.Get_ContourParent();
  const V3 d = unit(of(P.get_element(i + 1)) - of(P.get_element(i)));
  const t_vect2 pos2d = contour ? contour->Projeter_Point3d_Sur_PlanRef(X) : t_vect2{X[0], X[1]};
  const t_vect2 pi2d = contour ? contour->Projeter_Point3d_Sur_PlanRef(P.get_element(i))
                               : t_vect2{P.get_element(i)[0], P.get_element(i)[1]};
  const V2 dir2d = unit(rotate(of(pos2d) - of(pi2d), -double(p_couture.f_AngleFenetre)));
  const V2 perp2d = unit(perpendicular(dir2d, true));
  // The basic frame is built from the vertical axis and the seam direction. For a seam along (1,
  // 0, 0) the side is (0, 1, 0) and the normal (0, 0, 1). The surface itself plays no part in this
  // frame.
  const V3 cote = unit(cross(V3{0, 0, 1}, d));
  const V3 normale = unit(cross(d, cote));

  pv_pos3d = X;
  pv_dir3d = single(d);
  pv_norm3d = single(normale);
  pv_dirPerp3d = single(cote);
  pv_pos2d = pos2d;
  pv_dir2d = single(dir2d);
  pv_dirPerp2d = single(perp2d);
  pv_projectionMethod = p_couture.f_projectionMethodDXFLogo;
  // A non-zero method lays the window on the surface, so the three space vectors are replaced by a
  // frame taken from the triangle under the point and turned by the window angle.
  if (p_couture.f_projectionMethodDXFLogo != 0) {
    t_vect3 dir, nrm, perp;
    if (couture_ops::CalculerRepereSurSurface(p_couture, X, single(d), p_couture.f_AngleFenetre, dir, nrm, perp)) {
      pv_dir3d = dir;
      pv_norm3d = nrm;
      pv_dirPerp3d = perp;
    } else {
      // Without a surface frame the method goes back to 0, where ProjeterPolyLocal2dSurSurface
      // uses the plane frame. The vectors computed above stay in the outputs.
      pv_projectionMethod = 0;
    }
  }
  return true;
}

void couture_ops::FillPolyPosPenons(t_couture& p_couture, t_polygone_3d& p_liste, bool p_seulementPremier,
                                    const t_polygone_3d* p_source) {
  // A recovery patch goes on even with no tell-tales, but it then yields a position only when the
  // caller asks for the first one.
  if (p_couture.f_NbPenons <= 0 && p_couture.f_TypeCouture != H_RecoveryPatch) return;
  const t_polygone_3d& P = p_source ? *p_source : p_couture.polygone3d();
  const double S = P.longueur_dev();
  const double a =
      p_couture.f_DistPremierPenonIsRatio ? double(p_couture.f_DistPremierPenon) * S : p_couture.f_DistPremierPenon;
  const double e =
      p_couture.f_espacementPenonsIsRatio ? double(p_couture.f_espacementPenons) * S : p_couture.f_espacementPenons;
  const int32_t nb = p_seulementPremier ? 1 : p_couture.f_NbPenons;
  for (int32_t k = 0; k < nb; ++k) {
    int32_t i = 0;
    t_vect3 X{};
    // Positions past the end are silently left out. On a length of 8 with a first distance of 2
    // and a spacing of 4, three tell-tales give points at 2 and 6, while 10 is dropped. Points are
    // appended to whatever the list already holds.
    if (PointALongueurSurPolyligne(P, a + k * e, i, X)) p_liste.ajouter(X);
  }
}

// ---- Local frames and shapes on the surface

bool couture_ops::CalculerRepereSurSurface(t_couture& p_couture, const t_vect3& p_point, const t_vect3& p_direction,
                                           float p_angle, t_vect3& pv_dir, t_vect3& pv_normale, t_vect3& pv_dirPerp) {
  // Builds an orthonormal frame from the surface triangle nearest to the point. The outputs are
  // written only on success, so a caller can keep its earlier frame on failure.
  t_contour_zone* contour = p_couture.Get_ContourParent();
  t_surface_trimora* S = p_couture.f_parent ? p_couture.f_parent->SurfaceDeLaZone() : nullptr;
  if (!contour || !S) return false;
  S->resetCurrentTriangle();
  bool out = true, surMoule = false;
  t_triangleSurface *T = nullptr, *dernier = nullptr;
  S->Point_SurfaceLePlusProche(p_point, contour->PlanRef_Normale(), out, T, surMoule, kSeuilSurfaceProche,
                               /*p_UseNearestTriangleIfNoInterFound=*/false, /*p_ExcludeSurfaceMargin=*/false,
                               /*p_modeMultiThread=*/false, dernier);
  if (out || !T) return false;
  const V3 n = unit(of(T->normal));
  // Removes from the direction its part along the normal, leaving it flat on the triangle. With
  // normal (0, 0, 1), the direction (1, 0, 1) becomes (1, 0, 0). A direction parallel to the
  // normal would leave nothing to turn.
  const V3 t = cross(n, cross(of(p_direction), n));
  const V3 dir = unit(TournerAutourAxe(t, n, p_angle));
  pv_dir = single(dir);
  pv_normale = single(n);
  pv_dirPerp = single(unit(cross(n, dir)));
  return true;
}

void ProjeterPolyLocal2dSurSurface(t_arbre_zones& p_zone, bool p_ContourNonFlatZone, const t_liste_vect2& p_points,
                                   t_polygone_3d& pv_poly, t_polygone_3d* pv_normales, uint8_t p_mode,
                                   int32_t p_nbMax, const t_vect3& p_pos3d, const t_vect3& p_dir3d,
                                   const t_vect3& p_norm3d, const t_vect3& p_dirPerp3d, const t_vect2& p_pos2d,
                                   const t_vect2& p_dir2d, const t_vect2& p_dirPerp2d) {
  // Lays flat local points on the surface in one of three ways: through the reference plane (0),
  // through a plane tangent in space (1), or along geodesics shot from the origin (2). Points that
  // find no surface are dropped, so the output can be shorter than the input and indices need not
  // match.
  int32_t n = p_points.Count();
  // A limit of zero or less means no limit, and one above the number of points has no effect.
  if (p_nbMax > 0 && p_nbMax <= n) n = p_nbMax;
  t_surface_trimora* S = p_zone.SurfaceDeLaZone();
  t_triangleSurface* indice = nullptr;
  auto ajouter = [&](const t_vect3& X, const t_vect3& N) {
    pv_poly.ajouter(X);
    if (pv_normales) pv_normales->ajouter(N);
  };
  // Mode 2's start triangle and the outline's plane normal.
  t_triangleSurface* depart = nullptr;
  if (p_mode == 2) {
    bool out = true;
    // Each point in mode 2 is shot from the same origin, so the start triangle is looked up once.
    // If it is not found, mode 2 adds no points.
    p_zone.Point3d_To_Surface_WithLocalNormalVect(p_pos3d, out, depart);
    if (out) depart = nullptr;
  }
  for (int32_t k = 0; k < n; ++k) {
    const t_vect2 p = p_points.Items()[size_t(k)];
    bool out = true, surMoule = false;
    t_triangleSurface* T = nullptr;
    if (p_mode == 0) {
      // The two coordinates are measured along the frame's plane axes from the plane position, and
      // the mapping then finds the surface point and its normal.
      const t_vect2 plan = single(of(p_pos2d) + double(p[0]) * of(p_dir2d) + double(p[1]) * of(p_dirPerp2d));
      t_vect3 N{};
      const t_vect3 X =
          p_zone.Point_PlanRef_To_Surface(plan, out, T, surMoule, N, /*p_UseNearestTriangleIfNoInterFound=*/true,
                                          /*p_flatVoileSk=*/false, p_ContourNonFlatZone, {}, false, false, false, indice);
      if (!out) ajouter(X, N);
    } else if (p_mode == 1) {
      if (!S) continue;
      // The point is placed in the plane of the space frame, then brought to the surface in a
      // search along the frame's normal. The stored normal is that of the triangle reached, not
      // the frame's.
      const t_vect3 P = single(of(p_pos3d) + double(p[0]) * of(p_dir3d) + double(p[1]) * of(p_dirPerp3d));
      const t_vect3 X = S->Point_SurfaceLePlusProche(P, p_norm3d, out, T, surMoule, kSeuilSurfaceProche, false,
                                                     false, false, indice);
      if (!out && T) ajouter(X, T->normal);
    } else if (p_mode == 2) {
      if (!S || !depart) continue;
      // The flat point is read in polar form: (3, 4) becomes a geodesic of length 5 leaving at
      // atan2(4, 3), about 0.93 radians from the frame's direction. Distances from the origin are
      // thus kept along the surface.
      const double longueur = norm(of(p));
      const double a = longueur > 0 ? std::atan2(double(p[1]), double(p[0])) : 0.0;
      const V3 dir = TournerAutourAxe(of(p_dir3d), of(p_norm3d), a);
      // A point at the local origin needs no geodesic and uses the start position and normal
      // directly.
      t_vect3 fin = p_pos3d, normaleFin = depart->normal;
      if (longueur > 0) {
        t_polygone_3d normalesLigne;
        // The step is a tenth of the length, so a geodesic of length 5 advances by 0.5. Trimming
        // is off, so the line is not cut at the outline passed in.
        std::unique_ptr<t_polygone_3d> ligne = zone_geodesique::TirerGeodesiqueSurfaceReference(
            p_zone, p_pos3d, depart, single(dir), float(longueur), p_zone.contour()->polygone(), /*p_trim=*/false,
            float(longueur / 10), &normalesLigne);
        if (!ligne || ligne->Count() == 0) continue;
        fin = ligne->dernier();
        if (normalesLigne.Count() > 0) normaleFin = normalesLigne.dernier();
      }
      const t_vect3 X = S->Point_SurfaceLePlusProche(fin, normaleFin, out, T, surMoule, kSeuilSurfaceProche, false,
                                                     false, false, indice);
      if (!out && T) ajouter(X, T->normal);
    }
  }
}

// ---- Surfaces rebuilt by the sail

namespace {

// Visits a zone tree depth first: a node's own seams, its child and mesher seams, then both
// branches and the trees held in its layers. A null node ends the descent.
void InvaliderCouturesSurfacesArbre(t_arbre_zones* p_noeud) {
  if (!p_noeud) return;
  for (int32_t i = 0; i < p_noeud->NbCoutures(); ++i)
    if (t_couture* c = p_noeud->get_couture(i)) c->invaliderCouture();
  if (t_couture* c = p_noeud->couture_fille()) c->invaliderCouture();
  if (t_couture* c = p_noeud->couture_mailleur()) c->invaliderCouture();
  InvaliderCouturesSurfacesArbre(p_noeud->branche_a());
  InvaliderCouturesSurfacesArbre(p_noeud->branche_b());
  if (t_Liste_arbre_zones* layers = p_noeud->Layers())
    for (int32_t i = 0; i < layers->Count(); ++i) InvaliderCouturesSurfacesArbre(layers->get_element(i));
}

}  // namespace

void InvaliderCouturesSurfacesVoile(t_voile_zones& p_voile) {
  // Seam polylines keep pointers to surface triangles, so seams of all five plans are invalidated
  // when the surfaces change. A plan the sail does not have is skipped.
  for (t_plan_zones* plan : {p_voile.PlanDeCoupe(), p_voile.PlanDeLattes(),
                                p_voile.PlanDePatches(), p_voile.PlanFibres(),
                                p_voile.PlanHabillage()})
    if (plan) InvaliderCouturesSurfacesArbre(plan->arbre_zones());
}
