// Seam overlap strips on panel outlines, and the outline point at a surface distance.

#include "sail/seams/panneaux_recouvrement.h"

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/panneaux_travail.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_geodesique.h"

using namespace contours_panneaux;

namespace {

// Widens a panel region along its seams by replacing each seam stretch of the outline with an edge
// set off by half the overlap. For each seam in turn, the code finds the region's side, builds a
// raw edge on the other side, cleans it, cuts or extends it to the zone outline, and splices it
// into the working contour. Plane and 3D point lists run in parallel throughout, so an insertion
// or removal in one must be matched in the other. A separate search walks a closed outline for the
// first point far enough from a given 3D point.
constexpr int32_t kEssaisCouturesDeuxPoints = 10;
constexpr float kDemiPi = 1.57079632679f;
constexpr float kAngleTestDistanceSurface = 0.08726646f;  // 5 degrees
constexpr double kPiDouble = 3.14159265358979323846;
// Corner smoothing: a turn sharper than 10 degrees close to the crossing (below 5% of the
// corner's span) is a notch left by the fitting; a point on an end of the corner moves
// just off it, within these fractions of the span.
constexpr float kAngleCoinRecouvrement = 0.17453292f;
constexpr float kFractionCoinProche = 0.05f;
constexpr float kFractionCoinMin = 0.000001f, kFractionCoinMax = 0.999999f;

// The surface point of a plane point; the plane point itself where no surface lies under it.
t_vect3 PointPlanSurSurface(t_arbre_zones& Z, const t_vect2& p_point) {
  bool dehors = false, surMoule = false;
  const t_vect3 P = Z.Point_PlanRef_To_Surface(p_point, dehors, surMoule, true, false, false, false);
  return dehors ? Z.contour()->Coord3D_PointProjete(p_point) : P;
}

// Test points across the seam at polyline point i: T1 on the +90 degree side.
void PointsTestCoteCouture(const t_polygone_2d& S2, int32_t i, float p_decalage, t_vect2& T1, t_vect2& T2,
                           t_vect2& pv_decalage) {
  // The direction comes from the neighbours of i, clamped at the ends, and is turned by +90
  // degrees: a seam running along (1, 0) gives (0, 1), so T1 lies above it. With four points or
  // fewer the test is centred halfway along the seam instead of on point i, which may be an end.
  const int32_t n = S2.Count();
  const t_vect2 avant = S2.get_element(std::max(0, i - 1)), apres = S2.get_element(std::min(n - 1, i + 1));
  t_vect2 o{-(apres[1] - avant[1]), apres[0] - avant[0]};
  normer_2d(o);
  o = Fois(o, p_decalage);
  const t_vect2 centre = n <= 4 ? S2.PointaRel(0.5f, S2.longueur_dev(), false) : S2.get_element(i);
  T1 = Plus(centre, o);
  T2 = Moins(centre, o);
  pv_decalage = o;
}

// True when the region lies on T1's side of the seam (its +90 degree side).
bool RegionCoteT1(const t_polygone_2d& W2, const t_polygone_2d& S2, float h, t_polygone_2d& p_contourZone) {
  const int32_t n = S2.Count();
  t_vect2 T1, T2, o;
  // A pair decides only when exactly one test point is inside the region. Both in or both out says
  // nothing about the side, so the search moves to another point or a smaller offset.
  auto decide = [&](bool& pv_res) {
    const bool in1 = W2.est_interieur(T1), in2 = W2.est_interieur(T2);
    if (in1 == in2) return false;
    pv_res = in1;
    return true;
  };
  bool res = true;
  if (n >= 3) {
    for (int32_t i = n / 2; i <= n - 2; ++i) {
      PointsTestCoteCouture(S2, i, h / 10, T1, T2, o);
      if (decide(res)) return res;
    }
    for (int32_t i = n / 2; i >= 1; --i) {
      PointsTestCoteCouture(S2, i, h / 10, T1, T2, o);
      if (decide(res)) return res;
    }
  } else if (n == 2) {
    // A two-point seam has only its middle to test, so the offset shrinks tenfold at each try,
    // from h/10 down to h/10^10, until the points straddle the region's border.
    float d = h / 10;
    for (int32_t essai = 0; essai < kEssaisCouturesDeuxPoints; ++essai, d /= 10) {
      PointsTestCoteCouture(S2, 0, d, T1, T2, o);
      if (decide(res)) return res;
    }
  }
  if (n < 1) return true;
  PointsTestCoteCouture(S2, std::min(n - 1, n / 2), h / 10, T1, T2, o);
  const t_vect2 M = Fois(Plus(T1, T2), 0.5f);
  // Last resort when no pair decided: the region is taken to lie on the side away from the zone's
  // centre. With M = (0, 0), T1 = (0, 1) and G = (0, -5) the product is -5, so the answer is T1's
  // side.
  const t_vect2 G = p_contourZone.BaryCentre();
  // T1 pointing away from the zone's centre: the region lies on its side.
  return Scalaire(Moins(T1, M), Moins(G, M)) < 0;
}

void NettoyerBordBrut(t_polygone_3d& E3) {
  // Coincident points go first, because the fold test below cannot measure an angle on a segment
  // of zero length. Walking backwards keeps the lower indices valid during removal.
  for (int32_t i = E3.Count() - 1; i >= 1; --i)
    if (DistCarree3(E3.get_element(i), E3.get_element(i - 1)) < kDistanceCarreeNulle) E3.supprimer_element(i);
  auto replie = [&](int32_t i) {
    const t_vect3 u = Moins3(E3.get_element(i - 1), E3.get_element(i)), v = Moins3(E3.get_element(i + 1), E3.get_element(i));
    const float nu = std::sqrt(DistCarree3(u, {0, 0, 0})), nv = std::sqrt(DistCarree3(v, {0, 0, 0}));
    if (nu <= 0 || nv <= 0) return false;
    const float c = std::clamp((u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (nu * nv), -1.0f, 1.0f);
    const float tournant = 3.14159265f - std::acos(c);
    // The two pi terms cancel, so this asks whether the angle between the two segments is below
    // pi/2. On a straight run u and v are opposite, acos gives pi and the point is kept; on a
    // hairpin it gives 0 and counts as a fold.
    return std::fabs(tournant - 3.14159265f) < kDemiPi;
  };
  // Only the end point beyond a fold is dropped, at most one per end, and the count is read again
  // before the second test so that two points remain.
  if (E3.Count() >= 3 && replie(E3.Count() - 2)) E3.supprimer_element(E3.Count() - 1);
  if (E3.Count() >= 3 && replie(1)) E3.supprimer_element(0);
}

// The raw overlap edge in walking order, outside the region.
void BordBrut(t_arbre_zones& Z, t_couture& S, bool p_sens, bool p_regionCoteT1, float h, t_polygone_3d& pv_E3) {
  // Three routes lead to pv_E3: a plain offset with z = 0 for a flat zone, a walk over the surface
  // triangles when the seam refers to some, and otherwise an offset in the reference plane lifted
  // back onto the surface.
  const t_polygone_3d& s3 = S.polygone3d();
  pv_E3.vider();
  t_contour_zone& C = *Z.contour();
  auto planaire = [&](const t_polygone_2d& s2, bool p_releverSurSurface) {
    t_polygone_2d decale;
    // The +90 degree side is the left one, so a region on T1's side sends the offset to the right.
    // The offset follows the seam's own direction and is reversed afterwards when the contour
    // walks the seam backwards.
    s2.RecupererPolyRecouvrement(h, /*p_onLeft=*/!p_regionCoteT1, &decale);
    if (!p_sens) decale.inverser();
    for (const t_vect2& p : decale.Items()) {
      if (!p_releverSurSurface) {
        pv_E3.ajouter({p[0], p[1], 0});
        continue;
      }
      pv_E3.ajouter(PointPlanSurSurface(Z, p));
    }
  };
  if (Z.ZonePlane()) {
    t_polygone_2d s2;
    for (const t_vect3& p : s3.Items()) s2.Ajouter({p[0], p[1]});
    planaire(s2, false);
    return;
  }
  t_surface_trimora* surface = Z.SurfaceDeLaZone();
  if (surface && S.RefTrianglesSurface() && !S.RefTrianglesSurface()->empty()) {
    auto bord = surface->PoserRecouvrementCouture(S, p_regionCoteT1, p_sens);
    if (bord && bord->Count() >= 2) {
      // The surface walk's side follows the triangle normals: keep the edge off the region.
      const t_polygone_2d& s2 = S.polygone2d_projection();
      const int32_t m = s2.Count() / 2;
      t_vect2 T1, T2, o;
      PointsTestCoteCouture(s2, std::min(m, s2.Count() - 1), 1, T1, T2, o);
      const t_vect2 milieu = C.Projeter_Point3d_Sur_PlanRef(bord->get_element(bord->Count() / 2));
      const bool cote1 = Scalaire(Moins(milieu, s2.get_element(std::min(m, s2.Count() - 1))), o) > 0;
      // cote1 tells whether the middle of the laid edge projects onto the +90 degree side. If that
      // is also the region's side, the edge would cut into the panel, so it is laid again with the
      // side flag flipped. If the second walk gives fewer than two points, the plane offset below
      // takes over.
      if (cote1 == p_regionCoteT1) bord = surface->PoserRecouvrementCouture(S, !p_regionCoteT1, p_sens);
      if (bord && bord->Count() >= 2) {
        pv_E3.transfererFrom(*bord);
        return;
      }
    }
  }
  // No surface to walk on: offset in the plane, then back onto the sail.
  t_polygone_2d s2;
  for (const t_vect3& p : s3.Items()) s2.Ajouter(C.Projeter_Point3d_Sur_PlanRef(p));
  planaire(s2, true);
}

// Tells whether c lies on the circular run from a up to b. With a = 2, b = 5 both ends count; with
// a = 5, b = 2 the run wraps, so 1 and 6 are in, but 2 and 5 themselves are not. Callers must
// treat c equal to a or b separately.
bool IndiceDansPortion(int32_t a, int32_t b, int32_t c) { return a < b ? (a <= c && c <= b) : (c < b || c > a); }

// Extends an end lying inside the zone to the outline.
bool ProlongerExtremiteRecouvrement(t_arbre_zones& Z, const t_polygone_2d& Cp, const t_polygone_2d& E2,
                                    const t_polygone_3d& E3, bool p_debut, float h, t_croisement& pv_croisement) {
  const int32_t n = E2.Count();
  if (n < 2) return false;
  const int32_t iExt = p_debut ? 0 : n - 1;
  const t_vect2 ext = E2.get_element(iExt);
  // The far end is only a starting value: the loop takes the nearest point along the edge that
  // does not coincide with the end, so the direction is not computed from a zero-length segment.
  t_vect2 voisin = E2.get_element(p_debut ? n - 1 : 0);
  for (int32_t k = 1; k < n; ++k) {
    const t_vect2 q = E2.get_element(p_debut ? k : n - 1 - k);
    if (DistCarree(q, ext) >= kDistanceCarreeNulle) {
      voisin = q;
      break;
    }
  }
  t_vect2 d = Moins(ext, voisin);
  if (normer_2d(d) <= 0) return false;
  if (!Z.ZonePlane() && Z.SurfaceDeLaZone()) {
    t_contour_zone& C = *Z.contour();
    bool dehors = false;
    t_triangleSurface* tri = nullptr;
    const t_vect3 P = Z.Point3d_To_Surface_WithLocalNormalVect(E3.get_element(iExt), dehors, tri);
    if (!dehors && tri) {
      const t_vect3 e3voisin = C.Coord3D_PointProjete(voisin);
      t_vect3 d3 = Moins3(C.Coord3D_PointProjete(ext), e3voisin), nt = tri->normal, w, dir;
      produit_vectoriel_3d(nt, d3, w);
      // The double cross product removes the part of d3 along the triangle normal, leaving a
      // direction in the triangle's plane. The geodesic starts from there and needs a length, here
      // 2h; if it does not reach the outline, the straight extension in the plane is used.
      produit_vectoriel_3d(w, nt, dir);
      normer_3d(dir);
      auto ligne = zone_geodesique::TirerGeodesiqueSurfaceReference(Z, P, tri, dir, 2 * h, nullptr, false, 0, nullptr);
      if (ligne && ligne->Count() >= 2) {
        t_polygone_2d l2;
        for (const t_vect3& p : ligne->Items()) l2.Ajouter(C.Projeter_Point3d_Sur_PlanRef(p));
        l2.prolongerDe(h / 10, false, true);
        std::unique_ptr<t_liste_indice> iA, iB;
        std::unique_ptr<t_liste_vect2> pts;
        ListerIntersectionsPolyPoly(Cp, l2, iA, iB, pts);
        if (pts->Count() > 0) {
          pv_croisement.point = pts->get_element(0);
          pv_croisement.segContour = iA->get_valeur(0);
          return true;
        }
      }
    }
  }
  return CroisementDroitDevant(Cp, ext, d, pv_croisement);
}

// 3D point of a crossing on outline segment k of Cp, put back on the surface.
t_vect3 Point3dCroisement(t_arbre_zones& Z, const t_polygone_2d& Cp, const t_polygone_3d& C3, int32_t k,
                          const t_vect2& X) {
  // Cp and C3 are read with the same index, so k must have a following point in both; otherwise
  // the 3D point is derived from the plane point alone.
  if (k < 0 || k + 1 >= std::min(Cp.Count(), C3.Count())) return Z.contour()->Coord3D_PointProjete(X);
  const t_vect2 A = Cp.get_element(k), B = Cp.get_element(k + 1);
  const float dx = B[0] - A[0], dy = B[1] - A[1];
  float r = 0;
  // The ratio uses the longer axis to avoid dividing by a tiny difference. For A = (0, 0), B =
  // (10, 2) and X = (5, 1) it is 5/10 = 0.5, and the same ratio is applied to the 3D segment. A
  // segment shorter than about 1e-6 keeps r = 0, its start.
  if (dx * dx + dy * dy >= 1e-12f) r = std::fabs(dx) >= std::fabs(dy) ? (X[0] - A[0]) / dx : (X[1] - A[1]) / dy;
  const t_vect3 P = Plus3(C3.get_element(k), Fois3(Moins3(C3.get_element(k + 1), C3.get_element(k)), r));
  if (Z.ZonePlane() || !Z.SurfaceDeLaZone()) return P;
  bool dehors = false;
  t_triangleSurface* tri = nullptr;
  const t_vect3 Q = Z.Point3d_To_Surface_WithLocalNormalVect(P, dehors, tri);
  return dehors ? P : Q;
}

// True when the two segments at point i of the edge make an angle below a right angle: the
// angle from the segment after the point to the one before it lies below pi/2 or above 3pi/2.
bool EstRepli(const t_polygone_2d& E2, int32_t i) {
  const t_vect2 P = E2.get_element(i);
  const t_vect2 apres = Moins(E2.get_element(i + 1), P), avant = Moins(E2.get_element(i - 1), P);
  if (Scalaire(apres, apres) <= 0 || Scalaire(avant, avant) <= 0) return false;
  // With apres = (1, 0) and avant = (1, 1), both products are 1 and the angle is pi/4, a fold. A
  // straight run has avant = (-1, 0) and gives pi, which is not. The caller must pass an inner
  // point, since both neighbours are read.
  const double vect = double(apres[0]) * avant[1] - double(apres[1]) * avant[0];
  const double scal = double(apres[0]) * avant[0] + double(apres[1]) * avant[1];
  double angle = std::atan2(vect, scal);
  if (angle < 0) angle += 2 * kPiDouble;
  return angle < kPiDouble / 2 || angle > 3 * kPiDouble / 2;
}

}  // namespace

namespace contours_panneaux {

bool CroisementDroitDevant(const t_polygone_2d& Cp, const t_vect2& p_extremite, const t_vect2& p_direction,
                           t_croisement& pv_croisement) {
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(Cp, p_extremite, p_direction, res);
  // Entry 1 of the result is the crossing used, so two are required. On failure pv_croisement is
  // left untouched; on success segBord is still for the caller to fill in.
  if (res.nombre < 2) return false;
  pv_croisement.point = res.point[1];
  pv_croisement.segContour = res.indice[1];
  return true;
}

// Trims folded ends in both lists. With n = 9, points 1 and 2 are tested at the start, 6 and 7 at
// the end. Folds at 2 and 6 remove points 8 to 6, then 1 and 0, leaving the old points 2 to 5. The
// tail goes first so that the start indices stay valid. An edge of fewer than four points has
// nothing to test.
void SupprimerRepliementsExtremites(t_polygone_2d& E2, t_polygone_3d& E3) {
  const int32_t n = std::min(E2.Count(), E3.Count());
  // Point i lies in the first third when 3i < n, in the last third when 3(n - 1 - i) < n;
  // an end point has no turn to test. Both thirds are read on the edge as it comes.
  int32_t dernierRepliDebut = -1, premierRepliFin = -1;
  for (int32_t i = 1; 3 * i < n && i <= n - 2; ++i)
    if (EstRepli(E2, i)) dernierRepliDebut = i;
  for (int32_t i = n - 2; i >= 1 && 3 * (n - 1 - i) < n; --i)
    if (EstRepli(E2, i)) premierRepliFin = i;
  if (premierRepliFin > dernierRepliDebut)
    for (int32_t i = n - 1; i >= premierRepliFin; --i) {
      E2.supprimer_element(i);
      E3.supprimer_element(i);
    }
  for (int32_t i = dernierRepliDebut - 1; i >= 0; --i) {
    E2.supprimer_element(i);
    E3.supprimer_element(i);
  }
}

// i0 is the corner's fixed crossing, i1 the point that may move, and i2 the next one inward; at
// the end of an edge the indices therefore run downwards. The point moves by the same fraction in
// the plane and in 3D, which keeps the lists matched.
void AdoucirCoinRecouvrement(t_polygone_2d& F2, t_polygone_3d& F3, int32_t i0, int32_t i1, int32_t i2, float h) {
  const int32_t n = std::min(F2.Count(), F3.Count());
  for (int32_t i : {i0, i1, i2})
    if (i < 0 || i >= n) return;
  const t_vect3 P0 = F3.get_element(i0), P1 = F3.get_element(i1), P2 = F3.get_element(i2);
  const float l02 = std::sqrt(DistCarree3(P0, P2));
  auto deplacer = [&](float t) {
    F3.set_element(i1, Plus3(P0, Fois3(Moins3(P2, P0), t)));
    const t_vect2 Q0 = F2.get_element(i0), Q2 = F2.get_element(i2);
    F2.set_element(i1, Plus(Q0, Fois(Moins(Q2, Q0), t)));
  };
  if (DistCarree3(P1, P0) < kDistanceCarreeNulle || DistCarree3(P1, P2) < kDistanceCarreeNulle) {
    // A point on an end of the corner: put it just off P0, on the way to P2.
    const float t = l02 > 0 ? std::clamp(std::min(l02 / 100, h / 100) / l02, kFractionCoinMin, kFractionCoinMax) : 0.5f;
    deplacer(t);
    return;
  }
  if (!(l02 > 0)) return;
  const t_vect3 u = Moins3(P1, P0), v = Moins3(P2, P1);
  const float nu = std::sqrt(DistCarree3(u, {0, 0, 0})), nv = std::sqrt(DistCarree3(v, {0, 0, 0}));
  const float c = std::clamp((u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (nu * nv), -1.0f, 1.0f);
  if (!(std::acos(c) > kAngleCoinRecouvrement)) return;
  const float t = nu / l02;
  if (!(t < kFractionCoinProche)) return;
  // The target lies on the chord at the point's present distance from P0. With l02 = 100 and nu =
  // 3, t is 0.03, and for h = 20 the point moves only if the shift is under 2.
  const t_vect3 cible = Plus3(P0, Fois3(Moins3(P2, P0), t));
  // A long move would change the strip, not only its corner.
  if (!(std::sqrt(DistCarree3(cible, P1)) < h / 10)) return;
  deplacer(t);
}

// The order matters: duplicates would hide folds behind zero-length segments, and folds left in
// place would add crossings with the outline. Only then is the edge assembled, and the smoothing
// relies on the crossing indices that the assembly writes into R.
void AjusterRecouvrementAuContour(t_arbre_zones& Z, const t_liste_indice& Kc, const t_liste_indice& Kpc, bool p_side,
                                  int32_t a, int32_t b, float p_longueurCouture, float h, t_polygone_2d& E2,
                                  t_polygone_3d& E3, t_ajustementRecouvrement& R) {
  // Points too close to an earlier one.
  const float seuil = std::max(p_longueurCouture / 5000, kToleranceConfondus);
  for (int32_t i = 1; i < E2.Count();) {
    bool proche = false;
    for (int32_t j = 0; j < i && !proche; ++j) proche = DistCarree(E2.get_element(i), E2.get_element(j)) < seuil * seuil;
    if (proche) {
      E2.supprimer_element(i);
      E3.supprimer_element(i);
    } else {
      ++i;
    }
  }
  SupprimerRepliementsExtremites(E2, E3);
  AssemblerBordRecouvrement(Z, Kc, Kpc, p_side, a, b, h, E2, E3, R);
  // An extended end meets the outline at an angle the edge did not have: smooth the
  // corner at its crossing, on edge points only.
  const int32_t pc = R.premierCroisement, dc = R.dernierCroisement;
  // E2 and E3 now hold the assembled lists, which R's indices refer to. The guards keep all three
  // corner points between the two crossings, so outline points outside them are not moved.
  if (R.debutProlonge && pc + 1 < dc) AdoucirCoinRecouvrement(E2, E3, pc, pc + 1, pc + 2, h);
  if (R.finProlonge && dc - 1 > pc) AdoucirCoinRecouvrement(E2, E3, dc, dc - 1, dc - 2, h);
}

void AssemblerBordRecouvrement(t_arbre_zones& Z, const t_liste_indice& Kc, const t_liste_indice& Kpc, bool p_side,
                               int32_t a, int32_t b, float h, t_polygone_2d& E2, t_polygone_3d& E3,
                               t_ajustementRecouvrement& R) {
  t_contour_zone& C = *Z.contour();
  const t_polygone_2d& Cp = *C.Get_polygone_projete();
  const t_polygone_3d& C3 = *C.f_polygone;
  t_polygone_2d F2;
  t_polygone_3d F3;
  t_liste_indice coins, coinsRecou;
  // A single point has no direction to extend or cut; both lists are emptied, which makes the
  // calling loop skip this seam.
  if (E2.Count() < 2) {
    E2.vider();
    E3.vider();
    return;
  }
  std::vector<t_croisement> X;
  {
    std::unique_ptr<t_liste_indice> iA, iB;
    std::unique_ptr<t_liste_vect2> pts;
    ListerIntersectionsPolyPoly(Cp, E2, iA, iB, pts);
    for (int32_t i = 0; i < pts->Count(); ++i) X.push_back({iA->get_valeur(i), pts->get_element(i), iB->get_valeur(i)});
  }
  bool debutDedans = Cp.est_interieur(E2.premier()), finDedans = Cp.est_interieur(E2.dernier());
  // A two-point edge with both ends outside is pulled back to where its line crosses the outline.
  // The inside tests are then repeated because the ends have changed.
  if (!debutDedans && !finDedans && E2.Count() == 2) {
    t_res_idpoly res;
    const t_vect2 d = Moins(E2.dernier(), E2.premier());
    IntersectionDroitePolyOrientee(Cp, E2.premier(), d, res);
    if (res.nombre >= 2) {
      for (int32_t k = 0; k < 2; ++k) {
        E2.set_element(k, res.point[size_t(k)]);
        E3.set_element(k, PointPlanSurSurface(Z, res.point[size_t(k)]));
      }
      debutDedans = Cp.est_interieur(E2.premier());
      finDedans = Cp.est_interieur(E2.dernier());
    }
  }
  auto prolonger = [&](bool p_debut) {
    t_croisement x;
    if (!ProlongerExtremiteRecouvrement(Z, Cp, E2, E3, p_debut, h, x)) return;
    if (p_debut) {
      // The segment number -1 makes the copy loop below start at edge point 0. At the other end
      // Count() - 1 makes it run through the last point, so an extended edge is copied whole.
      x.segBord = -1;
      X.insert(X.begin(), x);
      R.debutProlonge = true;
    } else {
      x.segBord = E2.Count() - 1;
      X.push_back(x);
      R.finProlonge = true;
    }
  };
  if (debutDedans) prolonger(true);
  if (finDedans) prolonger(false);
  // A stretch of edge needs a crossing at each end. With fewer than two, the ends are tested again
  // with a small tolerance, and one already extended is not extended twice.
  if (X.empty() || X.size() == 1) {
    constexpr float kEpsInterieur = 0.000001f;
    if (!R.debutProlonge && Cp.est_interieur_eps(E2.premier(), kEpsInterieur)) prolonger(true);
    if (!R.finProlonge && Cp.est_interieur_eps(E2.dernier(), kEpsInterieur)) prolonger(false);
  }
  // Crossings on the wrong arc take a neighbour's outline segment.
  for (size_t i = 0; i < X.size(); ++i) {
    const int32_t c = X[i].segContour;
    if (c == a || c == b) continue;
    if (IndiceDansPortion(a, b, c) == p_side) continue;
    // The first crossing falls back to a, the last to b, and one in between to the segment of the
    // crossing before it. Only the segment number changes; the point stays where it was found.
    X[i].segContour = i == 0 ? a : (i + 1 == X.size() ? b : X[i - 1].segContour);
  }

  if (X.empty()) {
    // The edge does not meet the outline, so the outline portion from a to b stands in for it, and
    // the crossings are set to the ends of that list.
    AjouterPortionContourListes(F2, F3, coins, coinsRecou, Kc, Kpc, Cp, C3, a, b, p_side, nullptr);
    R.premierCroisement = 0;
    R.dernierCroisement = std::max(0, F2.Count() - 1);
  } else {
    // Each crossing but the last opens a stretch of the edge that the next one closes;
    // a crossing already at the end of the fitted edge is not repeated.
    auto ajouterCroisement = [&](const t_croisement& x, bool p_coinRecou) {
      if (F2.Count() > 0 && Confondus(F2.dernier(), x.point)) {
        if (p_coinRecou) coinsRecou.ajouter(F2.Count() - 1);
        return;
      }
      F2.Ajouter(x.point);
      F3.ajouter(Point3dCroisement(Z, Cp, C3, x.segContour, x.point));
      if (p_coinRecou) coinsRecou.ajouter(F2.Count() - 1);
    };
    int32_t prev = a;
    bool premier = true;
    for (size_t i = 0; i + 1 < X.size(); ++i) {
      AjouterPortionContourListes(F2, F3, coins, coinsRecou, Kc, Kpc, Cp, C3, prev, X[i].segContour, p_side, nullptr);
      if (premier) R.premierCroisement = F2.Count();
      ajouterCroisement(X[i], premier);
      // The crossing was either appended or merged with an equal last point; in both cases it is
      // now the last element.
      if (premier) R.premierCroisement = F2.Count() - 1;
      premier = false;
      // An edge point k lies between crossings when it follows the first one's segment and does
      // not pass the second's. Crossings on segments 1 and 4 copy points 2, 3 and 4.
      for (int32_t k = std::max(0, X[i].segBord + 1); k <= X[i + 1].segBord && k < E2.Count(); ++k) {
        if (F2.Count() > 0 && Confondus(F2.dernier(), E2.get_element(k))) continue;
        F2.Ajouter(E2.get_element(k));
        F3.ajouter(E3.get_element(k));
      }
      ajouterCroisement(X[i + 1], i + 2 == X.size());
      R.dernierCroisement = F2.Count() - 1;
      prev = X[i + 1].segContour;
    }
    if (premier) R.premierCroisement = 0;
    // Closes the list with the outline from the last crossing to b. With a single crossing the
    // loop above did not run, so this adds the whole portion from a to b.
    AjouterPortionContourListes(F2, F3, coins, coinsRecou, Kc, Kpc, Cp, C3, prev, b, p_side, nullptr);
  }
  if (R.coins)
    for (int32_t v : coins.Items()) R.coins->ajouter(v);
  if (R.coinsRecou)
    for (int32_t v : coinsRecou.Items()) R.coinsRecou->ajouter(v);
  E2.transfererFrom(F2);
  E3.transfererFrom(F3);
}

void AppliquerRecouvrementsCoutures(t_travailContour& T, bool p_side, t_arbre_zones& Z) {
  t_contour_zone& C = *Z.contour();
  const size_t nb = std::min({T.coutures.size(), T.sens.size(), size_t(T.B.Count()), size_t(T.E.Count())});
  for (size_t k = 0; k < nb; ++k) {
    t_couture& S = *T.coutures[k];
    // Half the overlap is added here: a seam overlap of 20 gives h = 10. Zero or negative values
    // leave the seam stretch as it is.
    const float h = S.f_recouvrement / 2;
    if (!(h > 0)) continue;
    const t_polygone_3d& s3 = S.polygone3d();
    if (s3.Count() < 2) continue;
    const float longueur = s3.longueur_dev();
    t_polygone_2d s2;
    for (const t_vect3& p : s3.Items()) s2.Ajouter(C.Projeter_Point3d_Sur_PlanRef(p));
    // The side is read from the working contour, which already includes the edges spliced in for
    // earlier seams.
    const bool regionT1 = RegionCoteT1(T.W2, s2, h, *C.Get_polygone_projete());

    t_polygone_3d E3;
    BordBrut(Z, S, T.sens[k], regionT1, h, E3);
    NettoyerBordBrut(E3);
    t_polygone_2d E2;
    for (const t_vect3& p : E3.Items()) E2.Ajouter(C.Projeter_Point3d_Sur_PlanRef(p));
    t_liste_indice coinsBord, coinsRecouBord;
    t_ajustementRecouvrement R;
    R.coins = &coinsBord;
    R.coinsRecou = &coinsRecouBord;
    const int32_t a = k < size_t(T.ipDebut.Count()) ? T.ipDebut.get_valeur(int32_t(k)) : -1;
    const int32_t b = k < size_t(T.ipFin.Count()) ? T.ipFin.get_valeur(int32_t(k)) : -1;
    if (E2.Count() >= 2) AjusterRecouvrementAuContour(Z, T.Kc, T.Kpc, p_side, a, b, longueur, h, E2, E3, R);
    if (E2.Count() == 0) continue;

    const int32_t Bk = T.B.get_valeur(int32_t(k)), Ek = T.E.get_valeur(int32_t(k));
    if (Bk < 0 || Ek < Bk || Ek >= T.W2.Count() || Ek >= T.W3.Count()) continue;
    // The new edge must join the contour at both ends of the old stretch. If it starts elsewhere,
    // the old first point is put in front, and the crossing and corner indices, which count from
    // the edge's start, move up with it.
    if (!Confondus(E2.premier(), T.W2.get_element(Bk))) {
      E2.inserer(T.W2.get_element(Bk), 0);
      E3.inserer(T.W3.get_element(Bk), 0);
      if (R.premierCroisement == R.dernierCroisement) ++R.dernierCroisement;
      else ++R.premierCroisement, ++R.dernierCroisement;
      coinsBord.EditValues([&](std::vector<int32_t>& valeurs) {
        for (int32_t& v : valeurs) ++v;
      });
      coinsRecouBord.EditValues([&](std::vector<int32_t>& valeurs) {
        for (int32_t& v : valeurs) ++v;
      });
    }
    if (!Confondus(E2.dernier(), T.W2.get_element(Ek))) {
      E2.Ajouter(T.W2.get_element(Ek));
      E3.ajouter(T.W3.get_element(Ek));
    }
    // Replace the seam stretch by the edge.
    const int32_t retires = Ek - Bk + 1;
    for (int32_t i = 0; i < retires; ++i) {
      T.W2.supprimer_element(Bk);
      T.W3.supprimer_element(Bk);
    }
    for (int32_t i = 0; i < E2.Count(); ++i) {
      T.W2.inserer(E2.get_element(i), Bk + i);
      T.W3.inserer(E3.get_element(i), Bk + i);
    }
    const int32_t delta = E2.Count() - retires;
    // Stored corners after Bk follow the change in length, except that for the second seam (k = 1)
    // a corner at Bk + 1 keeps its index.
    T.Q.EditValues([&](std::vector<int32_t>& valeurs) {
      for (int32_t& q : valeurs)
        if (q > Bk && !(k == 1 && std::abs(q - Bk) < 2)) q = std::max(0, q + delta);
    });
    T.Qp.EditValues([&](std::vector<int32_t>& valeurs) {
      for (int32_t& q : valeurs)
        if (q > Bk) q = std::max(0, q + delta);
    });
    // This seam's corners are added after the shift above, otherwise they would be moved by their
    // own delta. Bk turns edge indices into contour indices.
    for (int32_t v : coinsBord.Items()) T.Q.ajouter(v + Bk);
    T.Q.ajouter(Bk);
    for (int32_t v : coinsRecouBord.Items()) T.Qp.ajouter(v + Bk);
    T.Qp.ajouter(Bk);
    // From here on B and E mark the crossings with the outline, not the full inserted edge, which
    // may also hold outline points before and after them.
    T.B.SET_valeur(int32_t(k), Bk + std::max(0, R.premierCroisement));
    T.E.SET_valeur(int32_t(k), Bk + std::max(0, R.dernierCroisement));
    // Later seams are shifted without a test, so the seams must come in increasing order along the
    // contour; stretches already handled keep their positions.
    for (int32_t j = int32_t(k) + 1; j < T.B.Count(); ++j) {
      T.B.SET_valeur(j, T.B.get_valeur(j) + delta);
      if (j < T.E.Count()) T.E.SET_valeur(j, T.E.get_valeur(j) + delta);
    }

  }
}

}  // namespace contours_panneaux

// Returns the plane point of the first outline vertex, walking from the start, whose surface point
// is at least p_distance from p_point. The distance is a straight line in 3D, not a length along
// the surface. The polygon must be closed, its last point repeating the first.
t_vect2 zone_contours_panneaux::PointADistanceSurSurface(t_arbre_zones& p_zone, const t_polygone_2d& p_poly,
                                                         int32_t p_indiceDepart, bool p_avant,
                                                         const t_vect3& p_point, float p_distance,
                                                         bool p_testAngle) {
  const int32_t n = p_poly.Count();
  if (n < 2) return n == 1 ? p_poly.premier() : t_vect2{0, 0};
  const int32_t fermeture = n - 1;
  int32_t a = std::clamp(p_indiceDepart, 0, fermeture);
  if (a == fermeture) a = 0;  // the closing point is the first one
  int32_t i = a;
  // The walk wraps over the indices 0 to n - 2 and skips the closing point. With n = 5, forward
  // from 3 goes to 0 and backward from 0 goes to 3.
  auto pas = [&](int32_t j) {
    if (p_avant) return j + 1 >= fermeture ? 0 : j + 1;
    return j - 1 < 0 ? fermeture - 1 : j - 1;
  };
  i = pas(i);
  for (int32_t garde = 0; garde < n && i != a; ++garde, i = pas(i)) {
    const t_vect3 P = PointPlanSurSurface(p_zone, p_poly.get_element(i));
    if (std::sqrt(DistCarree3(P, p_point)) < p_distance) continue;
    // With the angle test on, a vertex far enough away but at 5 degrees or less is passed over and
    // the walk goes on.
    if (!p_testAngle || p_poly.AngleAuPoint(i, true, true) > kAngleTestDistanceSurface) return p_poly.get_element(i);
  }
  // A full turn without a match brings i back to the start, so the starting vertex is returned and
  // the caller gets no separate sign of failure.
  return p_poly.get_element(i);
}
