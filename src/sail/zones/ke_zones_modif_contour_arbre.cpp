// Outline modifications of a batten plan on the zone tree: the node list cutting the
// outline into intervals, the modified outline (projected and on the surface), the area
// between the plain and the modified outline, and each modification's value.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/zones/couture.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_modifs_contour.h"

namespace {

// Moves the outline of a zone between nodes set by its battens, slides and corners. The nodes are
// sorted along the projected outline, and modification k shapes the stretch from node k to node k
// + 1. Points are displaced in the projection plane, then laid on the surface, where the area
// gained or lost is summed. The node list and the modified outline are cached in the zone, each
// with its own validity flag. When a seam is added, a copy of the nodes must be taken beforehand
// so that the new modifications can be placed afterwards.
constexpr int32_t kTypePlanLattesModif = 1;
constexpr int32_t kNoeudModifSeam = 0;
constexpr int32_t kNoeudModifCoin = 1;
// Serves both as the smallest corner offset that counts and as the distance under which a seam
// node merges with a corner.
constexpr double kSeuilSnapModif = 1e-5;
constexpr double kAngleCoinModif = 0.034906585;  // 2 degrees
constexpr float kHalfPiModif = 1.5707963267948966f;

// Get_NbModifsContour counts with this test while RemplirNoeudsModifContour has its own filters;
// the two must accept the same seams, or modifications and node intervals drift apart.
bool coutureFaitNoeudModif(const t_couture* c) {
  if (!c || c->f_LatteSansModifContour) return false;
  return c->f_TypeCouture == H_FullBatten || c->f_TypeCouture == H_Batten || c->f_TypeCouture == H_Slide;
}

double distModif2(const t_vect2& a, const t_vect2& b) { return std::hypot(double(a[0]) - b[0], double(a[1]) - b[1]); }

float angleNonSigneModif(const t_vect3& a, const t_vect3& b) {
  const double na = std::sqrt(double(a[0]) * a[0] + double(a[1]) * a[1] + double(a[2]) * a[2]);
  const double nb = std::sqrt(double(b[0]) * b[0] + double(b[1]) * b[1] + double(b[2]) * b[2]);
  // A zero vector has no direction; a right angle is returned because its sine is 1, which leaves
  // a corner offset unchanged.
  if (na <= 0 || nb <= 0) return kHalfPiModif;
  const double c = (double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]) / (na * nb);
  // Rounding can push the cosine slightly past 1, where acos would give NaN.
  return float(std::acos(std::clamp(c, -1.0, 1.0)));
}

// Gives where P projects on the segment starting at p_index, as a fraction of its length and
// without clamping. For A (0,0), B (4,0) and P (1,2) it is 4 / 16 = 0.25.
float posRelativeSegModif(const t_polygone_2d& S, int32_t p_index, const t_vect2& P) {
  if (S.Count() < 2 || p_index < 0 || p_index >= S.Count()) return 0;
  const t_vect2 A = S.get_element(p_index);
  // The last point of the closed outline repeats the first, so the segment after it ends at point
  // 1, not 0.
  const t_vect2 B = S.get_element(p_index + 1 < S.Count() ? p_index + 1 : 1);
  const double dx = double(B[0]) - A[0], dy = double(B[1]) - A[1];
  const double l2 = dx * dx + dy * dy;
  if (l2 <= 0) return 0;
  return float(((double(P[0]) - A[0]) * dx + (double(P[1]) - A[1]) * dy) / l2);
}

// Area of the triangle, counted negative when the normal and the given cross product disagree.
double aireSigneeModif(const t_vect3& a, const t_vect3& b, const t_vect3& c, const t_vect3& p_normale,
                       const t_vect3& p_u, const t_vect3& p_v) {
  const double ux = double(b[0]) - a[0], uy = double(b[1]) - a[1], uz = double(b[2]) - a[2];
  const double vx = double(c[0]) - a[0], vy = double(c[1]) - a[1], vz = double(c[2]) - a[2];
  const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
  const double aire = 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
  const double wx = double(p_u[1]) * p_v[2] - double(p_u[2]) * p_v[1];
  const double wy = double(p_u[2]) * p_v[0] - double(p_u[0]) * p_v[2];
  const double wz = double(p_u[0]) * p_v[1] - double(p_u[1]) * p_v[0];
  // Only the sign of this product counts; a zero leaves the area positive.
  const double s = wx * p_normale[0] + wy * p_normale[1] + wz * p_normale[2];
  return s < 0 ? -aire : aire;
}

t_vect3 moinsModif(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Corner restoring of a Bezier piece: pairs of sharp turns are replaced by the meeting
// point of their neighbouring segments.
void restaurerCoinsModif(std::vector<t_vect2>& p) {
  const int32_t n = int32_t(p.size());
  // Shorter pieces are left as they are; the caller applies the same limit of 20 points.
  if (n <= 20) return;
  std::vector<double> ang(size_t(n), 0.0);
  for (int32_t i = 1; i + 1 < n; ++i) {
    const double ax = double(p[i][0]) - p[i - 1][0], ay = double(p[i][1]) - p[i - 1][1];
    const double bx = double(p[i + 1][0]) - p[i][0], by = double(p[i + 1][1]) - p[i][1];
    // Turn between the incoming and outgoing directions, without its side: (1,0) followed by (1,1)
    // gives 0.785. The two end points keep 0 and so are not taken for corners.
    ang[size_t(i)] = std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
  }
  // Results go to a copy, so that later pairs are still measured on the original points.
  std::vector<t_vect2> out = p;
  int32_t i = 0;
  while (i < n - 1) {
    if (i >= 1 && i + 2 < n && ang[size_t(i)] >= kAngleCoinModif && ang[size_t(i + 1)] >= kAngleCoinModif) {
      // Both outer segments are prolonged towards each other. For (0,0), (1,0), (2,1), (2,2) the
      // determinant is 1 and t is 1, so they meet at (2,0), the corner that the slanted middle
      // segment had cut off.
      const double d1x = double(p[i][0]) - p[i - 1][0], d1y = double(p[i][1]) - p[i - 1][1];
      const double d2x = double(p[i + 1][0]) - p[i + 2][0], d2y = double(p[i + 1][1]) - p[i + 2][1];
      const double det = d1x * (-d2y) + d2x * d1y;
      // Parallel segments have no meeting point.
      if (std::fabs(det) > 1e-30) {
        const double rx = double(p[i + 1][0]) - p[i][0], ry = double(p[i + 1][1]) - p[i][1];
        const double t = (rx * (-d2y) + d2x * ry) / det;
        const t_vect2 X{float(p[i][0] + t * d1x), float(p[i][1] + t * d1y)};
        // Nearly parallel segments meet far away; a point at twice the cut length or more from
        // either end is refused.
        const double lim = 2 * distModif2(p[i], p[i + 1]);
        const double di = distModif2(X, p[i]), dj = distModif2(X, p[i + 1]);
        if (di < lim && dj < lim) {
          // The nearer of the two points moves to the corner, the second on a tie, so the number
          // of points does not change.
          if (di < dj) out[size_t(i)] = X;
          else out[size_t(i + 1)] = X;
          // Both points are used up, so neither can form another pair with the next one.
          i += 2;
          continue;
        }
      }
    }
    ++i;
  }
  p = out;
}

}  // namespace

// Returns null for a missing list or an index outside it, so callers can pass an interval number
// without checking it first.
t_modifContour* zone_modifs_contour::get_modifContour(const t_arbre_zones& p_zone, int32_t i_modif) {
  if (!p_zone.f_donneesContour.f_coutures_modifs_contour || i_modif < 0 ||
      i_modif >= p_zone.f_donneesContour.f_coutures_modifs_contour->Count())
    return nullptr;
  return p_zone.f_donneesContour.f_coutures_modifs_contour->get_element(i_modif);
}

int32_t zone_modifs_contour::Get_NbModifsContour(const t_arbre_zones& p_zone) {
  if (!p_zone.f_parent || p_zone.f_parent->Type_Plan() != kTypePlanLattesModif) return 0;
  // Starts from a fixed 4, then adds two for a full batten, which makes a node at both ends, and
  // one for a batten or a slide. One full batten and two battens give 4 + 2 + 1 + 1 = 8.
  int32_t n = 4;
  for (int32_t s = 0; s < p_zone.NbCoutures(); ++s) {
    const t_couture* c = p_zone.get_couture(s);
    if (!coutureFaitNoeudModif(c)) continue;
    n += c->f_TypeCouture == H_FullBatten ? 2 : 1;
  }
  return n;
}

bool zone_modifs_contour::IsAtLeastOneModifContourActive(const t_arbre_zones& p_zone) {
  const int32_t n = zone_modifs_contour::Get_NbModifsContour(p_zone);
  for (int32_t i = 0; i < n; ++i) {
    const t_modifContour* m = zone_modifs_contour::get_modifContour(p_zone, i);
    if (m && m->Active()) return true;
  }
  return false;
}

// Rebuilds the list when its flag is down, refilling the same object: a pointer kept from an
// earlier call then shows the new nodes.
t_liste_NoeudModifContour* zone_modifs_contour::ListeNoeudPourModifContour(t_arbre_zones& p_zone) {
  if (!p_zone.f_donneesContour.f_ListeNoeudPourModifContour)
    p_zone.f_donneesContour.f_ListeNoeudPourModifContour = std::make_unique<t_liste_NoeudModifContour>();
  if (!p_zone.f_donneesContour.f_ListeNoeudPourModifContour_ok) {
    zone_modifs_contour::RemplirNoeudsModifContour(p_zone, *p_zone.f_donneesContour.f_ListeNoeudPourModifContour, true,
                                                   true, true);
    p_zone.f_donneesContour.f_ListeNoeudPourModifContour_ok = true;
  }
  return p_zone.f_donneesContour.f_ListeNoeudPourModifContour.get();
}

void zone_modifs_contour::RemplirNoeudsModifContour(t_arbre_zones& p_zone, t_liste_NoeudModifContour& p_liste,
                                                    bool p_battens, bool p_slides, bool p_corners) {
  // The list is emptied first, so a zone without a usable projected outline ends with no nodes.
  p_liste.vider();
  t_contour_zone* contour = p_zone.contour();
  t_polygone_2d* Sp = contour ? contour->polygone_projete() : nullptr;
  if (!Sp || Sp->Count() < 2) return;
  const t_polygone_2d& S = *Sp;
  const float T = S.longueur_dev();
  const t_polygone_3d* contour3d = contour->polygone();

  auto ajouterNoeudSeam = [&](t_couture* c, int32_t s, int32_t extremite) {
    const bool debut = extremite == 0;
    int32_t index = debut ? c->f_ip1 : c->f_ip2;
    float angle = kHalfPiModif;
    // A slide, or a seam whose tangents cannot be read, keeps the right angle, and its offset is
    // then applied along the outline unchanged.
    if (c->f_TypeCouture != H_Slide && contour3d && index >= 0 && index < contour3d->Count()) {
      const t_polygone_3d& pc = c->polygone3d();
      if (pc.Count() >= 2)
        angle = angleNonSigneModif(contour3d->TrouveTgteAtIndice(index, 0.001f),
                                   pc.TrouveTgteAtIndice(debut ? 0 : pc.Count() - 1, 0.001f));
    }
    t_vect2 P = c->f_courbe ? c->f_courbe->get_point_controle(debut ? kIdPointDebut : kIdPointFin) : S.get_element(0);
    const float offset = debut ? c->f_OffsetCoinModifContour[0] : c->f_OffsetCoinModifContour[1];
    if (std::fabs(offset) > kSeuilSnapModif && T > 0) {
      const float sa = std::sin(angle);
      // The offset is measured square to the seam, so the way along the outline is longer when
      // they meet at a slant: 10 at 30 degrees becomes 10 / 0.5 = 20. A sine close to zero would
      // make it explode, hence the plain offset in that case.
      float pos = S.PositionLongueurDevPoint(P) + (std::fabs(sa) > 1e-9f ? offset / sa : offset);
      // A position before the start of the closed outline wraps round from its end: -30 on a
      // length of 100 becomes 70.
      if (pos < 0) pos = std::fmod(pos, T) + T;
      int32_t indiceAv = index;
      P = S.PointaRel(pos / T, T, indiceAv, false);
      // The node has moved, so its index must follow, as the sort and the fraction on the segment
      // both depend on it.
      index = indiceAv;
    }
    p_liste.AjouterNoeudModifContour(index, s, extremite, kNoeudModifSeam, P, P, c, angle,
                                     debut ? c->f_rayonLatte : 0.0f, posRelativeSegModif(S, index, P));
  };

  for (int32_t s = 0; s < p_zone.NbCoutures(); ++s) {
    t_couture* c = p_zone.get_couture(s);
    if (!c || c->f_LatteSansModifContour) continue;
    const bool latte = c->f_TypeCouture == H_Batten || c->f_TypeCouture == H_FullBatten;
    if ((latte && p_battens) || (c->f_TypeCouture == H_Slide && p_slides)) ajouterNoeudSeam(c, s, 0);
  }
  if (p_battens) {
    // Full battens alone get a second node, for their far end, which matches the two that
    // Get_NbModifsContour counts for them.
    for (int32_t s = 0; s < p_zone.NbCoutures(); ++s) {
      t_couture* c = p_zone.get_couture(s);
      if (c && !c->f_LatteSansModifContour && c->f_TypeCouture == H_FullBatten) ajouterNoeudSeam(c, s, 1);
    }
  }
  if (p_corners && contour->indices_coins()) {
    const t_liste_indice& coins = *contour->indices_coins();
    t_polygone_2d* cp = contour->coins_projete();
    for (int32_t k = 0; k < coins.Count(); ++k) {
      const int32_t i = coins.get_valeur(k);
      // The projected corner is preferred; without it the outline point is used, with the index
      // clamped to the outline.
      const t_vect2 P = cp && k < cp->Count() ? cp->get_element(k)
                                              : S.get_element(std::clamp(i, 0, S.Count() - 1));
      p_liste.AjouterNoeudModifContour(i, k, -1, kNoeudModifCoin, P, P, nullptr, kHalfPiModif, 0, 0);
    }
  }

  std::vector<t_NoeudModifContour> v;
  for (int32_t i = 0; i < p_liste.Count(); ++i) v.push_back(p_liste.get_NoeudMC(i));
  // Orders the nodes along the outline by point index. At the same index a corner comes first, as
  // it lies on the point itself, then the seams by their fraction of the segment: a corner and
  // seams at 0.7 and 0.2 become corner, 0.2, 0.7.
  std::stable_sort(v.begin(), v.end(), [](const t_NoeudModifContour& a, const t_NoeudModifContour& b) {
    if (a.indicePointAv != b.indicePointAv) return a.indicePointAv < b.indicePointAv;
    if (a.typeElemMC != b.typeElemMC) return a.typeElemMC == kNoeudModifCoin;
    if (a.typeElemMC == kNoeudModifSeam) return a.posRelativeSurSegContour < b.posRelativeSurSegContour;
    return false;
  });

  // A seam node on a corner, or on the point next to it, becomes that corner.
  const int32_t n = S.Count();
  for (size_t i = 0; i + 1 < v.size(); ++i) {
    t_NoeudModifContour& ni = v[i];
    t_NoeudModifContour& nj = v[i + 1];
    // Merging concerns a corner next to a seam; two corners or two seams are left apart.
    if ((ni.typeElemMC == kNoeudModifCoin) == (nj.typeElemMC == kNoeudModifCoin)) continue;
    int32_t a = ni.indicePointAv, b = nj.indicePointAv;
    if (a != b) {
      // On the closed outline the point before 0 is n - 2, because n - 1 repeats 0. With n = 101,
      // indices 0 and 99 are compared as 0 and -1, hence as neighbours.
      if (a == n - 2 && b == 0) a = -1;
      else if (b == n - 2 && a == 0) b = -1;
      else if (a == n - 1 && b == 0) a = 0;
      else if (b == n - 1 && a == 0) b = 0;
    }
    const double d = distModif2(ni.Point2dMC, nj.Point2dMC);
    if (ni.typeElemMC == kNoeudModifSeam) {
      // A seam placed before the corner may lie at the very end of the previous segment and so
      // carry an index one lower. A seam sorted after the corner must have the same index.
      if (std::abs(a - b) <= 1 && d < kSeuilSnapModif) {
        ni.Point2dMC = nj.Point2dMC;
        ni.Point2dMCDecale = nj.Point2dMCDecale;
        // The index is taken over with the position, so that both nodes designate the same outline
        // point.
        ni.indicePointAv = nj.indicePointAv;
      }
    } else if (a == b && d < kSeuilSnapModif) {
      nj.Point2dMC = ni.Point2dMC;
      nj.Point2dMCDecale = ni.Point2dMCDecale;
      nj.indicePointAv = ni.indicePointAv;
    }
  }
  p_liste.vider();
  for (const t_NoeudModifContour& nm : v) p_liste.AjouterNMC(nm);
}

namespace {

// Geodesic reference line of mode 1.
constexpr float kPrecisionGeodesiqueModif = 0.0001f;
constexpr int32_t kIterationsGeodesiqueModif = 30;

// The geodesic between the two chord ends on the zone's reference surface, projected on
// the zone's plane; nil when an end misses the surface or no geodesic is found.
std::unique_ptr<t_polygone_2d> GeodesiqueReferenceModifProjetee(t_arbre_zones& p_zone, const t_vect2& p_A,
                                                                const t_vect2& p_B) {
  // Without a sail, an outline or the chosen reference surface there is no geodesic, and the
  // caller leaves its point in place.
  t_voile_zones* voile = VoileDeZone(p_zone);
  t_contour_zone* contour = p_zone.contour();
  if (!voile || !contour) return nullptr;
  t_surface_trimora* surface = voile->GetSurfaceSuivantType(p_zone.f_reglages.f_SurfaceReferenceType);
  if (!surface) return nullptr;
  bool outA = true, outB = true, surMoule = false;
  const t_vect3 A3 = p_zone.Point_PlanRef_To_Surface(p_A, outA, surMoule, /*p_UseNearestTriangleIfNoInterFound=*/true,
                                                     false, false, false);
  const t_vect3 B3 = p_zone.Point_PlanRef_To_Surface(p_B, outB, surMoule, true, false, false, false);
  // A geodesic needs both ends on the surface; one miss is enough to give up.
  if (outA || outB) return nullptr;
  std::vector<ptr_triangleSurface> triangles;
  int32_t methode = 0;
  std::string debug;
  std::unique_ptr<t_polygone_3d> geo = surface->geodesic_M1(
      A3, B3, p_zone, triangles, kPrecisionGeodesiqueModif, kIterationsGeodesiqueModif, methode, debug,
      /*p_useLocalNormalVect=*/false, 0, /*p_AllowSliceLimitsOutOfMould=*/false,
      /*p_ForceHautePrecisionAuxExtremites=*/true, /*p_ForceMoyenne=*/true);
  if (!geo || geo->Count() < 2) return nullptr;
  return contour->Projeter_Poly3d_Sur_PlanRef(*geo);
}

}  // namespace

void zone_modifs_contour::GetElementsCalculContourProjeteModifie(
    t_arbre_zones& p_zone, const t_vect2& p_pointSource, const t_NoeudModifContour& p_NoeudA,
    const t_NoeudModifContour& p_NoeudB, t_modifContour& p_ModifContour, std::unique_ptr<t_polygone_2d>& pv_geoProjetee,
    t_vect2& pv_PointRefCalcule, t_vect2& pv_PointModifieCalcule) {
  // Both results start at the source point, so each early return below means that the point is not
  // modified.
  pv_PointRefCalcule = p_pointSource;
  pv_PointModifieCalcule = p_pointSource;
  // The chord runs from the shifted position of the first node to the plain position of the
  // second; GetValueModifContour must use the same pair to agree with this.
  const t_vect2 A = p_NoeudA.Point2dMCDecale, B = p_NoeudB.Point2dMC;
  const double L = distModif2(A, B);
  if (L <= 0 || !p_ModifContour.courbe()) return;
  const double ux = (double(B[0]) - A[0]) / L, uy = (double(B[1]) - A[1]) / L;
  // The chord direction turned a quarter clockwise: for a chord along (1,0) the displacement goes
  // towards (0,-1).
  const double nx = uy, ny = -ux;
  const double c = (double(p_pointSource[0]) - A[0]) * ux + (double(p_pointSource[1]) - A[1]) * uy;
  // The depth is a share of the chord length, taken as half the curve's value at c / L. A value of
  // 0.1 on a chord of 2000 gives d = 0.05 and a shift of 100. Points at or before the start of the
  // chord get none.
  const double d = c > 0 ? p_ModifContour.courbe()->Creux_a(float(c / L)) / 2.0 : 0.0;
  t_vect2 R = p_pointSource;
  // Between battens the shift starts from the outline point itself. In the other modes it starts
  // from the geodesic, so the outline's own curve is replaced rather than added to.
  if (p_ModifContour.ModeModifContour() != MODIF_CONTOUR_ENTRE_LATTES) {
    // The geodesic is computed once and kept in the caller's pointer, which must be cleared before
    // passing to another interval.
    if (!pv_geoProjetee) pv_geoProjetee = GeodesiqueReferenceModifProjetee(p_zone, A, B);
    if (!pv_geoProjetee) return;
    const t_vect2 Q{float(A[0] + ux * c), float(A[1] + uy * c)};
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*pv_geoProjetee, Q, {float(nx), float(ny)}, res);
    // When the line square to the chord misses the geodesic, the source point stays the reference.
    if (res.nombre > 0) R = res.point[0];
    pv_PointRefCalcule = R;
  }
  pv_PointModifieCalcule = {float(R[0] + nx * d * L), float(R[1] + ny * d * L)};
}

void zone_modifs_contour::Get_Polygone_Contour_projete_modifie(t_arbre_zones& p_zone, t_polygone_2d& p_out,
                                                               t_liste_polygone_2d* p_listePolysModifes) {
  p_out.vider();
  t_contour_zone* contour = p_zone.contour();
  t_polygone_2d* Sp = contour ? contour->polygone_projete() : nullptr;
  if (!Sp) return;
  const t_polygone_2d& S = *Sp;
  // Starting from a full copy keeps the number and order of the points, so point i here still
  // answers to point i of the plain outline.
  for (int32_t i = 0; i < S.Count(); ++i) p_out.ajouter(S.get_element(i));
  if (p_zone.NbCoutures() == 0 || S.Count() < 2) return;
  t_liste_NoeudModifContour* noeuds = zone_modifs_contour::ListeNoeudPourModifContour(p_zone);
  std::vector<bool> modifie(size_t(S.Count()), false);
  std::vector<bool> estBezier(size_t(S.Count()), false);
  std::unique_ptr<t_polygone_2d> geo;
  int32_t modifCache = -1;
  for (int32_t i = 0; i < S.Count(); ++i) {
    int32_t j = -1;
    // Finds the first node at or after point i, which relies on the sorted list. The interval
    // holding i is therefore j - 1.
    for (int32_t k = 0; k < noeuds->Count(); ++k)
      if (noeuds->get_NoeudMC(k).indicePointAv >= i) {
        j = k;
        break;
      }
    // Points up to the first node or beyond the last one belong to no interval and stay as they
    // are.
    if (j <= 0) continue;
    const t_NoeudModifContour nj = noeuds->get_NoeudMC(j);
    if (i == nj.indicePointAv) {
      // The outline point carrying a node is put exactly on it, so the modified stretches on both
      // sides join there.
      p_out.set_element(i, nj.Point2dMC);
      continue;
    }
    const t_NoeudModifContour A = noeuds->get_NoeudMC(j - 1);
    t_modifContour* m = zone_modifs_contour::get_modifContour(p_zone, j - 1);
    if (i == A.indicePointAv || !m || !m->Active()) continue;
    // The geodesic belongs to one chord, so it is dropped on entering another interval.
    if (modifCache != j - 1) geo.reset(), modifCache = j - 1;
    t_vect2 R, M;
    zone_modifs_contour::GetElementsCalculContourProjeteModifie(p_zone, S.get_element(i), A, nj, *m, geo, R, M);
    p_out.set_element(i, M);
    modifie[size_t(i)] = true;
    // A two-pole Bezier is one smooth segment: it has no corner to restore.
    estBezier[size_t(i)] =
        m->courbe() && m->courbe()->Type_courbe() == bezier && m->courbe()->NbPointsControle() > 2;
  }
  for (int32_t i = 0; i < S.Count();) {
    if (!modifie[size_t(i)]) {
      ++i;
      continue;
    }
    // Points at nodes are not marked, so a run of marked points stays within one interval and its
    // first point tells the curve type for all of it.
    const int32_t debut = i;
    while (i < S.Count() && modifie[size_t(i)]) ++i;
    std::vector<int32_t> indices;
    // The unmodified neighbours are added so that the piece reaches its two nodes. A run from 11
    // to 39 becomes a piece from 10 to 40, 31 points.
    if (debut > 0) indices.push_back(debut - 1);
    for (int32_t k = debut; k < i; ++k) indices.push_back(k);
    if (i < S.Count()) indices.push_back(i);
    std::vector<t_vect2> piece;
    for (int32_t k : indices) piece.push_back(p_out.get_element(k));
    if (estBezier[size_t(debut)] && piece.size() > 20) {
      restaurerCoinsModif(piece);
      // The two ends of the piece are not written back, since they are shared with the
      // neighbouring stretches.
      for (size_t k = 1; k + 1 < piece.size(); ++k) p_out.set_element(indices[k], piece[k]);
    }
    if (p_listePolysModifes) {
      auto poly = std::make_unique<t_polygone_2d>();
      for (const t_vect2& q : piece) poly->ajouter(q);
      p_listePolysModifes->Ajouter(std::move(poly));
    }
  }
  // The closing point must repeat the first one, whatever was done to either.
  p_out.set_element(p_out.Count() - 1, p_out.get_element(0));
}

void zone_modifs_contour::calc_Polygone_Contour_modifie_et_surface_modifs_contour(t_arbre_zones& p_zone,
                                                                                  t_polygone_3d& p_poly,
                                                                                  float& pv_surfaceModContour) {
  p_poly.vider();
  pv_surfaceModContour = 0;
  t_contour_zone* contour = p_zone.contour();
  const t_polygone_3d* O = contour ? contour->polygone() : nullptr;
  if (!O) return;
  t_polygone_2d* S = contour->polygone_projete();
  // The two outlines are paired point by point, so differing counts rule out the calculation. As
  // with no seam or no active modification, the plain outline is copied and the area stays 0.
  if (p_zone.NbCoutures() == 0 || !zone_modifs_contour::IsAtLeastOneModifContourActive(p_zone) || !S ||
      S->Count() != O->Count()) {
    for (int32_t i = 0; i < O->Count(); ++i) p_poly.ajouter(O->get_element(i));
    return;
  }
  t_polygone_2d P;
  zone_modifs_contour::Get_Polygone_Contour_projete_modifie(p_zone, P, nullptr);
  std::vector<t_vect3> normales;
  for (int32_t i = 0; i < P.Count(); ++i) {
    bool out = false, surMoule = false;
    t_triangleSurface* tri = nullptr;
    t_triangleSurface* dernier = nullptr;
    t_vect3 M =
        p_zone.Point_PlanRef_To_Surface(P.get_element(i), out, tri, surMoule, true, false, false, false, dernier);
    // A modified point that misses the surface falls back to the unmodified projected point, and
    // then to the outline's own 3D point, so a point is stored for each index.
    if (out) {
      tri = nullptr;
      M = p_zone.Point_PlanRef_To_Surface(S->get_element(i), out, tri, surMoule, true, false, false, false, dernier);
      if (out) M = O->get_element(i), tri = nullptr;
    }
    p_poly.ajouter(M);
    // Stored under the same index as the point; the vertical stands in when no triangle was found.
    normales.push_back(tri ? tri->normal : t_vect3{0, 0, 1});
  }
  double aire = 0;
  for (int32_t i = 1; i < p_poly.Count(); ++i) {
    const t_vect3 O0 = O->get_element(i - 1), O1 = O->get_element(i);
    const t_vect3 M0 = p_poly.get_element(i - 1), M1 = p_poly.get_element(i);
    const t_vect3 dO = moinsModif(O1, O0);
    // The strip between both outlines is cut into two triangles per segment, signed by the side of
    // the shift. With O0 (0,0,0), O1 (1,0,0), M0 (0,-1,0), M1 (1,-1,0) and an upward normal, both
    // count +0.5 and the segment adds 1.
    aire += aireSigneeModif(O0, O1, M0, normales[size_t(i)], moinsModif(M0, O0), dO);
    aire += aireSigneeModif(M0, O1, M1, normales[size_t(i)], moinsModif(M1, O1), dO);
  }
  pv_surfaceModContour = float(aire);
}

// The outline and its area come from one calculation and are stored together under one flag. The
// zone owns the polygon, and a recalculation frees the previous one, so the pointer should not be
// kept.
t_polygone_3d* zone_modifs_contour::Get_Polygone_Contour_modifie(t_arbre_zones& p_zone) {
  if (!p_zone.f_donneesContour.f_Polygone_Contour_modifie_ok || !p_zone.f_donneesContour.f_polygone_contour_modifie) {
    auto poly = std::make_unique<t_polygone_3d>();
    float aire = 0;
    zone_modifs_contour::calc_Polygone_Contour_modifie_et_surface_modifs_contour(p_zone, *poly, aire);
    p_zone.f_donneesContour.f_polygone_contour_modifie = std::move(poly);
    p_zone.f_donneesContour.f_surface_modifs_contour = aire;
    p_zone.f_donneesContour.f_Polygone_Contour_modifie_ok = true;
  }
  return p_zone.f_donneesContour.f_polygone_contour_modifie.get();
}

float zone_modifs_contour::Get_surface_modifs_contour(t_arbre_zones& p_zone) {
  // Called for its effect: it brings the stored area up to date before it is read.
  zone_modifs_contour::Get_Polygone_Contour_modifie(p_zone);
  return p_zone.f_donneesContour.f_surface_modifs_contour;
}

// Measures on the surface how far the modification moves the outline where its curve is deepest,
// signed like the curve. The active flag is not consulted, so an inactive modification gives a
// value too.
float zone_modifs_contour::GetValueModifContour(t_arbre_zones& p_zone, int32_t p_id) {
  t_modifContour* m = zone_modifs_contour::get_modifContour(p_zone, p_id);
  t_liste_NoeudModifContour* noeuds = zone_modifs_contour::ListeNoeudPourModifContour(p_zone);
  t_contour_zone* contour = p_zone.contour();
  t_polygone_2d* S = contour ? contour->polygone_projete() : nullptr;
  if (!m || !m->courbe() || !S || p_id < 0 || p_id + 1 >= noeuds->Count()) return 0;
  const t_NoeudModifContour A = noeuds->get_NoeudMC(p_id), B = noeuds->get_NoeudMC(p_id + 1);
  // The first coordinate is the place along the chord, as a share of its length, the second the
  // depth. A Bezier has its deepest point searched; other curves give it by control point 1.
  const t_vect2 xy = m->courbe()->Type_courbe() == bezier ? m->courbe()->Creux_max(1000)
                                                          : m->courbe()->get_point_controle_adim(1);
  const double L = distModif2(A.Point2dMCDecale, B.Point2dMC);
  if (L <= 0) return 0;
  const double ux = (double(B.Point2dMC[0]) - A.Point2dMCDecale[0]) / L;
  const double uy = (double(B.Point2dMC[1]) - A.Point2dMCDecale[1]) / L;
  const double qx = A.Point2dMCDecale[0] + ux * L * xy[0], qy = A.Point2dMCDecale[1] + uy * L * xy[0];
  const double nx = uy, ny = -ux;
  // Nearest crossing of the line through Q along n with the outline.
  bool trouve = false;
  double meilleur = 0;
  t_vect2 source{};
  for (int32_t i = 0; i + 1 < S->Count(); ++i) {
    const t_vect2 P0 = S->get_element(i), P1 = S->get_element(i + 1);
    const double ex = double(P1[0]) - P0[0], ey = double(P1[1]) - P0[1];
    // Solves Q + t n = P0 + s e. For Q (5,0), n (0,-1) and a segment from (0,-2) to (10,-2), det
    // is -10, t is 2 and s is 0.5, so the crossing is at (5,-2).
    const double det = nx * (-ey) + ex * ny;
    if (std::fabs(det) < 1e-30) continue;
    const double rx = double(P0[0]) - qx, ry = double(P0[1]) - qy;
    const double t = (rx * (-ey) + ex * ry) / det;
    const double s = (nx * ry - ny * rx) / det;
    // A crossing outside the segment is not on the outline.
    if (s < 0 || s > 1) continue;
    // The line also cuts the far side of the closed outline; the smallest distance from the chord
    // picks the near one.
    if (!trouve || std::fabs(t) < std::fabs(meilleur)) {
      trouve = true, meilleur = t;
      source = {float(qx + nx * t), float(qy + ny * t)};
    }
  }
  if (!trouve) return 0;
  std::unique_ptr<t_polygone_2d> geo;
  t_vect2 R, M;
  // Uses the same calculation as the drawn outline, with an empty geodesic that is built here if
  // the mode needs it.
  zone_modifs_contour::GetElementsCalculContourProjeteModifie(p_zone, source, A, B, *m, geo, R, M);
  bool outR = false, outM = false, surMoule = false;
  t_triangleSurface* tri = nullptr;
  t_triangleSurface* dernier = nullptr;
  const t_vect3 R3 = p_zone.Point_PlanRef_To_Surface(R, outR, tri, surMoule, true, false, false, false, dernier);
  const t_vect3 M3 = p_zone.Point_PlanRef_To_Surface(M, outM, tri, surMoule, true, false, false, false, dernier);
  if (outR || outM) return 0;
  const t_vect3 d = moinsModif(M3, R3);
  const float v = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // The distance itself has no sign, so it takes that of the curve's depth.
  return xy[1] < 0 ? -v : v;
}

// ---- Batten-plan bookkeeping of the seams

std::unique_ptr<t_liste_NoeudModifContour> zone_modifs_contour::ReferenceNoeudsModifContourAvantAjout(
    t_arbre_zones& p_zone) {
  if (!p_zone.f_parent || p_zone.f_parent->Type_Plan() != kTypePlanLattesModif) return nullptr;
  // A copy is needed because the zone's list is refilled in place once the seam has been added.
  return t_liste_NoeudModifContour::copie(*zone_modifs_contour::ListeNoeudPourModifContour(p_zone));
}

// Only as many modifications as the node intervals gained or lost are inserted or removed,
// so that a seam making no node (a batten keeping the outline) changes none.
void zone_modifs_contour::InsererModifsContourApresAjout(t_arbre_zones& p_zone,
                                                         const t_liste_NoeudModifContour& p_reference) {
  if (!p_zone.f_donneesContour.f_coutures_modifs_contour) return;
  t_liste_modifContour& L = *p_zone.f_donneesContour.f_coutures_modifs_contour;
  int32_t i0 = -1, i1 = -1;
  // The difference appears if the cached nodes were marked out of date after the seam was added;
  // otherwise this list still equals the reference.
  zone_modifs_contour::ListeNoeudPourModifContour(p_zone)->findIndicesDifference(p_reference, i0, i1);
  const int32_t cible = zone_modifs_contour::Get_NbModifsContour(p_zone);
  // A new modification copies the one just before its place, so both parts of a divided interval
  // start with the same settings. Inserting at 3 copies number 2. An empty list gets a parabolic
  // one.
  const auto inserer = [&](int32_t i) {
    std::unique_ptr<t_modifContour> m;
    if (L.Count() == 0)
      m = std::make_unique<t_modifContour>(p_zone.f_parent, parabolik);
    else m = L.get_element(i > 0 && i - 1 < L.Count() ? i - 1 : L.Count() - 1)->get_copie();
    if (i < 0) L.ajouter(std::move(m));
    else L.inserer(i, std::move(m));
  };
  if (L.Count() < cible) {
    inserer(i0);
    // The first insertion pushes the later entries back by one, so the second position moves with
    // them.
    if (i0 >= 0 && i1 >= 0) ++i1;
  }
  if (L.Count() < cible) inserer(i1);
}

void zone_modifs_contour::RetirerModifsContourApresRetrait(t_arbre_zones& p_zone, int32_t p_indexCouture) {
  if (!p_zone.f_donneesContour.f_coutures_modifs_contour) return;
  t_liste_modifContour& L = *p_zone.f_donneesContour.f_coutures_modifs_contour;
  // These must still be the nodes from before the removal, as the seam's own nodes are looked up
  // in them.
  const t_liste_NoeudModifContour& noeuds = *zone_modifs_contour::ListeNoeudPourModifContour(p_zone);
  int32_t i0 = noeuds.RetourneIndiceNoeudModifContour(p_indexCouture, 0, kNoeudModifSeam);
  int32_t i1 = noeuds.RetourneIndiceNoeudModifContour(p_indexCouture, 1, kNoeudModifSeam);
  if (i0 > i1) std::swap(i0, i1);
  // The count comes from the seams still in the zone, so the seam must have left it by now for
  // anything to be removed. A seam that made no node changes nothing.
  const int32_t cible = zone_modifs_contour::Get_NbModifsContour(p_zone);
  const auto retirer = [&](int32_t i) {
    if (L.Count() == 0) return;
    L.supprimer(i >= 0 && i < L.Count() ? i : L.Count() - 1);
  };
  if (L.Count() > cible) {
    retirer(i0);
    // Entries behind the removed one have moved down: with 2 and 5 to remove, the second is now at
    // 4.
    if (i0 >= 0 && i1 >= 0) --i1;
  }
  if (L.Count() > cible) retirer(i1);
  // Marked out of date last, because the lookups above needed the old nodes; the next request
  // rebuilds the list.
  p_zone.f_donneesContour.f_ListeNoeudPourModifContour_ok = false;
}
