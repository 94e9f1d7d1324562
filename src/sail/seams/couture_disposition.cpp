// The seam's constraint disposition: each end placed on its outline edge by a rule (a
// ratio, a distance from a corner or a reference element, a ratio of a sail length),
// the other end optionally by a held angle; the rebuild from it, and the disposition
// recomputed from where the seam is.

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_helpers.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/string_list.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_regles.h"
#include "sail/seams/liste_coutures.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"

using namespace dbl;

namespace {

// Positions beyond the edge by more than this go to mid-edge instead of the corner.
constexpr double kDepassementBordTolere = 0.0001;
// Positions closer to zero than this, on either side, are replaced by it in
// PointSurContourALongueurDev, so the walk along the outline still enters the first segment and a
// tiny negative rounding error is not taken for a point before the corner.
constexpr float kPositionMinimale = 1e-6f;
// How far a reference point moves into its element: reefs, then battens and slides.
constexpr double kRetraitPointRefRis = 0.005;
constexpr double kRetraitPointRefLatte = 0.001;
// The ratio stored when a division by an edge or reference length fails.
constexpr float kRatioParDefaut = 0.5f;

// The unit direction from the end of p_poly (start or end) into it, 0 when degenerate.
V3 DirectionVersInterieur(const t_polygone_3d& p_poly, bool p_debut) {
  // Points closer than 0.001 to the end are skipped, because a near-duplicate point would give a
  // direction made of rounding noise. With points at 0, 0.0004 and 0.3 along a line, the second is
  // skipped and the third gives the direction. The last candidate is accepted at whatever
  // distance, and fewer than two points give a zero vector.
  const int32_t n = p_poly.Count();
  if (n < 2) return {};
  const V3 E = of(p_poly.Items()[size_t(p_debut ? 0 : n - 1)]);
  for (int32_t k = 1; k < n; ++k) {
    const V3 Q = of(p_poly.Items()[size_t(p_debut ? k : n - 1 - k)]);
    if (norm(Q - E) >= 0.001 || k == n - 1) return unit(Q - E);
  }
  return {};
}

const char* NomTypeElemRef(int32_t p_type) {
  switch (p_type) {
    case 1: return "Batten";
    case 2: return "Reef";
    case 3: return "Slide";
    default: return "";
  }
}

// The name is the lookup key of a reference point: Remplir_liste_point_marquage_reference stores
// it and RechercherPointReference rebuilds it to search the list. Type 1, element 2, point 0 gives
// "#RefPt#Batten_2_0". A change of format must reach both sides, which it does as long as both
// build the name here.
std::string NomPointReference(int32_t p_type, int32_t p_elem, int32_t p_point) {
  return std::string("#RefPt#") + NomTypeElemRef(p_type) + "_" + std::to_string(p_elem) + "_" +
         std::to_string(p_point);
}

}  // namespace

// ---- Shared helpers and the sail services

namespace couture_regles {

// A seam without a parent zone has no sail, so callers have to test the result for null.
t_voile_zones* VoileDeCouture(const t_couture& p_couture) {
  return p_couture.f_parent ? VoileDeZone(*p_couture.f_parent) : nullptr;
}

// Tells whether a mode measures back from the end corner of the edge. Modes come in pairs that
// share one reference length, one from each corner: 5 and 8, 6 and 9, 7 and 10, 11 and 12, 13 and
// 16, 14 and 17, 15 and 18, 19 and 20, 21 and 22, 23 and 24. Placement and read-back both ask
// here, so they cannot disagree on the direction.
bool ModeMesureDepuisFin(int32_t p_mode) {
  switch (p_mode) {
    case 2: case 8: case 9: case 10: case 12: case 16: case 17: case 18: case 20: case 22: case 24:
      return true;
    default:
      return false;
  }
}

// Divides in double and falls back to p_defaut for a zero divisor, a NaN, an infinity or a
// quotient too large for a float. The 3e38 bound sits just under the largest float, so the final
// cast cannot overflow.
float QuotientFini(double p_num, double p_den, float p_defaut) {
  if (p_den == 0) return p_defaut;
  const double q = p_num / p_den;
  return std::isfinite(q) && std::fabs(q) < 3e38 ? float(q) : p_defaut;
}

// Sums the segment lengths from point p_a to point p_b. Indices outside the polyline are cut to
// it, and p_b at or before p_a gives 0.
double LongueurDevEntre(const t_polygone_3d& p_poly, int32_t p_a, int32_t p_b) {
  double l = 0;
  const int32_t n = p_poly.Count();
  for (int32_t i = std::max(p_a, 0); i < p_b && i + 1 < n; ++i)
    l += norm(of(p_poly.Items()[size_t(i + 1)]) - of(p_poly.Items()[size_t(i)]));
  return l;
}

namespace {
// Default provider: it asks the sail itself for the shortest geodesic, without the high accuracy
// option, and drops the index the sail returns. No sail gives a null polyline.
std::unique_ptr<t_polygone_3d> GeodesiqueDeLaVoile(t_voile_zones* p_voile, t_arbre_zones* p_arbreRef,
                                                   const t_vect3& p_pointDep, const t_polygone_3d& p_polygoneArr) {
  if (!p_voile) return nullptr;
  int32_t indice = 0;
  return p_voile->calculShortestGeodesicDistance(p_arbreRef, p_pointDep, &p_polygoneArr, /*p_HighAccuracy=*/false,
                                                 indice);
}
// One provider is shared by the whole program, so replacing it affects the geodesics of every seam
// until it is put back.
t_fournisseurGeodesiqueCourte g_fournisseurGeodesique = &GeodesiqueDeLaVoile;
}  // namespace

// A null curve gives false, since dynamic_cast of a null pointer yields null.
bool EstChaineAncres(const t_courbe* p_courbe) {
  return dynamic_cast<const t_courbe_bezier*>(p_courbe) || dynamic_cast<const t_courbe_spolaire*>(p_courbe);
}

// Returns the provider that was in place so the caller can restore it afterwards. Passing null
// brings back the default, which keeps the shared pointer non-null and lets
// calculShortestGeodesicDistance call it without a test.
t_fournisseurGeodesiqueCourte SetFournisseurGeodesiqueCourte(t_fournisseurGeodesiqueCourte p_fournisseur) {
  t_fournisseurGeodesiqueCourte ancien = g_fournisseurGeodesique;
  g_fournisseurGeodesique = p_fournisseur ? p_fournisseur : &GeodesiqueDeLaVoile;
  return ancien;
}

std::unique_ptr<t_polygone_3d> calculShortestGeodesicDistance(t_voile_zones* p_voile, t_arbre_zones* p_arbreRef,
                                                              const t_vect3& p_pointDep,
                                                              const t_polygone_3d& p_polygoneArr) {
  return g_fournisseurGeodesique(p_voile, p_arbreRef, p_pointDep, p_polygoneArr);
}

// Forwards to the sail and keeps only positions and widths; the projections, names and reef
// indices it also produces are discarded. Without a sail both output lists are left as they came
// in.
void GetSpreaderPosFromSpreaderPatchesMeasurements(t_voile_zones* p_voile, t_arbre_zones* p_arbre,
                                                   t_liste_vect3& p_positions, t_liste_reels& p_largeurs) {
  if (!p_voile) return;
  t_liste_vect2 projections;
  TStringList noms;
  t_liste_indice idRis;
  p_voile->GetSpreaderPosFromSpreaderPatchesMeasurements(p_arbre, p_positions, projections, noms, idRis, p_largeurs);
}

// The output is emptied first, so a refused edge number or a missing skeleton leaves an empty
// polyline and not the previous content. An edge that yields no points also counts as a failure.
bool FillPolyBordFinal(t_voile_zones* p_voile, int32_t p_bord, bool p_typePlanDefaut, t_polygone_3d& pv_poly) {
  pv_poly.vider();
  if (!p_voile || !p_voile->skeleton()) return false;
  const int32_t typePlan = p_typePlanDefaut ? 1 : 0;
  if (p_bord < 0 || p_bord > 3) return false;
  p_voile->FillPolyBordFinal(p_bord, typePlan, pv_poly);
  return pv_poly.Count() > 0;
}

}  // namespace couture_regles

using couture_regles::LongueurDevEntre;
using couture_regles::QuotientFini;
using couture_regles::VoileDeCouture;

// ---- Reference lengths of the sail

namespace {
// The returned pointer is the address of pv_t, so it lives only as long as the caller's triangle;
// it serves mainly as a success flag.
const t_triangle* TriangleDeCouture(const t_couture& p_c, t_triangle& pv_t) {
  t_skeleton* sk = p_c.f_parent ? p_c.f_parent->SkeletonDeLaZone() : nullptr;
  if (!sk) return nullptr;
  pv_t = sk->GetTriangle();
  return &pv_t;
}
// Straight distance between two corners of the sail triangle, chosen through member pointers so
// that one body serves all the chord lengths. Without a skeleton it is 0, which later makes
// QuotientFini store its default ratio.
float DistanceCoins(const t_couture& p_c, t_vect3 t_triangle::*p_a, t_vect3 t_triangle::*p_b) {
  t_triangle t;
  if (!TriangleDeCouture(p_c, t)) return 0;
  return float(norm(of(t.*p_a) - of(t.*p_b)));
}
// Length measured along the skeleton outline, in contrast to the straight chords of DistanceCoins.
// Edge numbers other than 0, 1 and 2 fall to the bordure.
float LongueurBordSquelette(const t_couture& p_c, int32_t p_bord) {
  t_skeleton* sk = p_c.f_parent ? p_c.f_parent->SkeletonDeLaZone() : nullptr;
  if (!sk) return 0;
  t_Contour& C = sk->contour();
  switch (p_bord) {
    case 0: return C.Polygone_chute().longueur_dev();
    case 1: return C.Polygone_corne().longueur_dev();
    case 2: return C.Polygone_guindant().longueur_dev();
    default: return C.Polygone_bordure().longueur_dev();
  }
}
}  // namespace

float couture_ops::GetLongueurRefCordeBordure(const t_couture& p_couture) {
  return DistanceCoins(p_couture, &t_triangle::amure, &t_triangle::ecoute);
}
float couture_ops::GetLongueurRefCordeGuindant(const t_couture& p_couture) {
  return DistanceCoins(p_couture, &t_triangle::amure, &t_triangle::drisse);
}
float couture_ops::GetLongueurRefCordeChute_HeadFwd(const t_couture& p_couture) {
  return DistanceCoins(p_couture, &t_triangle::drisse, &t_triangle::ecoute);
}
// HeadFwd measures the chute chord from the drisse corner and HeadAft from the corne corner; the
// two differ by the effect of the tetiere width and feed different mode pairs, 5 and 8 against 23
// and 24.
float couture_ops::GetLongueurRefCordeChute_HeadAft(const t_couture& p_couture) {
  return DistanceCoins(p_couture, &t_triangle::corne, &t_triangle::ecoute);
}
float couture_ops::GetLongueurRefCordeTetiere(const t_couture& p_couture) {
  return DistanceCoins(p_couture, &t_triangle::drisse, &t_triangle::corne);
}
float couture_ops::GetLongueurRefBordureDev(const t_couture& p_couture) { return LongueurBordSquelette(p_couture, 3); }
float couture_ops::GetLongueurRefGuindantDev(const t_couture& p_couture) { return LongueurBordSquelette(p_couture, 2); }
float couture_ops::GetLongueurRefChuteDev(const t_couture& p_couture) { return LongueurBordSquelette(p_couture, 0); }
float couture_ops::GetLongueurRefTetiereDev(const t_couture& p_couture) { return LongueurBordSquelette(p_couture, 1); }

// Gives the length that a ratio is multiplied by in CalculerPositionSelonMode and divided by in
// MAJDispoContraintesSelonPositionCourante. Both must use this same table, or a seam would shift
// when its disposition is read back and applied again. Modes 21 and 22 use the edge's own length
// p_L; modes without a sail length give 0.
double couture_regles::LongueurReferenceMode(t_couture& p_c, int32_t p_mode, double p_L) {
  switch (p_mode) {
    case 5:
    case 8:
      return couture_ops::GetLongueurRefCordeChute_HeadFwd(p_c);
    case 6:
    case 9:
      return couture_ops::GetLongueurRefCordeGuindant(p_c);
    case 7:
    case 10:
      return couture_ops::GetLongueurRefCordeBordure(p_c);
    case 11:
    case 12:
      return couture_ops::GetLongueurRefCordeTetiere(p_c);
    case 13:
    case 16:
      return couture_ops::GetLongueurRefChuteDev(p_c);
    case 14:
    case 17:
      return couture_ops::GetLongueurRefGuindantDev(p_c);
    case 15:
    case 18:
      return couture_ops::GetLongueurRefBordureDev(p_c);
    case 19:
    case 20:
      return couture_ops::GetLongueurRefTetiereDev(p_c);
    case 21: case 22: return p_L;
    case 23:
    case 24:
      return couture_ops::GetLongueurRefCordeChute_HeadAft(p_c);
    default: return 0;
  }
}

// Turns a rule into a distance x from the start corner of an edge of length p_L. p_sRef is the
// distance from the start corner to the reference point and p_eRef the distance from that point to
// the end corner; both are 0 without a reference. With L = 10 and e = 2, mode 2 at distance 1
// gives 10 - 2 - 1 = 7. Modes outside 0 to 24 give 0.
float couture_ops::CalculerPositionSelonMode(t_couture& p_couture, int32_t p_mode, float p_ratio, float p_distance,
                                             float p_L, float p_sRef, float p_eRef, bool& pv_horsBord, bool p_limiter) {
  const double L = p_L, s = p_sRef, e = p_eRef, r = p_ratio;
  double x = 0;
  if (p_mode == 0 || p_mode == 3 || p_mode == 4 || p_mode == 21) x = s + r * L;
  else if (p_mode == 1) x = s + p_distance;
  else if (p_mode == 2) x = L - e - p_distance;
  else if (p_mode == 22) x = L - e - r * L;
  else if (p_mode >= 5 && p_mode <= 24) {
    // Modes 21 and 22 were taken by the branches above, so only ratios of a sail length arrive
    // here. Mode 9 with a guindant chord of 20, ratio 0.1, L = 10 and no reference gives 10 - 0 -
    // 0.1 * 20 = 8.
    const double R = couture_regles::LongueurReferenceMode(p_couture, p_mode, L);
    x = couture_regles::ModeMesureDepuisFin(p_mode) ? L - e - r * R : s + r * R;
  }
  if (!std::isfinite(x)) x = 0;
  // Limits apply only when the seam may not anchor on the extended outline, where positions beyond
  // a corner are legitimate. Below 0 goes to the start corner. With L = 10, 10.00005 becomes 10
  // and 10.5 becomes 5. pv_horsBord is raised in both of these last cases and is never cleared
  // here, so the caller must initialise it.
  if (p_limiter && !p_couture.f_AncragePossibleSurContourEtendu) {
    if (x < 0) x = 0;
    if (x > L) {
      x = x - L > kDepassementBordTolere ? L / 2 : L;
      pv_horsBord = true;
    }
  }
  return float(x);
}

void couture_ops::PointSurContourALongueurDev(t_couture& p_couture, const t_polygone_3d& p_contour3d,
                                              const t_polygone_2d& p_contour2d, float p_position, int32_t p_idCoinStart,
                                              int32_t p_idCoinEnd, t_vect3& pv_point, int32_t& pv_idSegment,
                                              t_vect3& pv_dir3d, t_vect2& pv_dir2d, bool& pv_ancre) {
  // Walks the outline from the start corner, adding segment lengths in c until x is reached, then
  // interpolates in that segment. With segments of 2 and 3 from index 0 and x = 4, c goes 2 then
  // 5, the segment is the second one, and the point lies 4 - (5 - 3) = 2 along it.
  const auto& P = p_contour3d.Items();
  const int32_t n = p_contour3d.Count();
  pv_ancre = false;
  // An outline without a segment reports index -1, which PlacerExtremiteSelonRegle reads as an end
  // not placed. The point and directions keep the caller's values.
  if (n < 2) {
    pv_idSegment = -1;
    return;
  }
  const bool etendu = p_couture.f_AncragePossibleSurContourEtendu;
  double x = std::fabs(p_position) < kPositionMinimale ? kPositionMinimale : p_position;
  int32_t i = std::clamp(p_idCoinStart, 0, n - 2);
  double c = 0;
  // A negative position on an extended outline skips the walk, so i stays on the first segment of
  // the edge and that segment is prolonged backwards.
  if (!(etendu && x < 0)) {
    // On an extended outline the walk stops at the end corner, so that any excess prolongs the
    // edge's own last segment. Otherwise it runs on past the corner into the following segments.
    while (i + 1 < n && x > c && !(i == p_idCoinEnd && etendu)) {
      c += norm(of(P[size_t(i + 1)]) - of(P[size_t(i)]));
      ++i;
    }
    // The loop has already moved to the far point of the segment that contains x, so one step back
    // gives the index of its near point, while c still holds the length up to its far point.
    i = std::max(i - 1, 0);
  }
  i = std::min(i, n - 2);
  const double lSeg = norm(of(P[size_t(i + 1)]) - of(P[size_t(i)]));
  const V3 d3 = unit(of(P[size_t(i + 1)]) - of(P[size_t(i)]));
  pv_dir3d = single(d3);
  // When the projected outline lacks this segment, pv_dir2d keeps what the caller put in it.
  if (p_contour2d.Count() > i + 1)
    pv_dir2d = single(unit(of(p_contour2d.Items()[size_t(i + 1)]) - of(p_contour2d.Items()[size_t(i)])));
  t_contour_zone* contour = p_couture.Get_ContourParent();
  // Projects a point on the zone's reference plane and brings it back to 3D. The prolongations
  // beyond a corner are built from such flattened points, so they run straight in that plane.
  // Without a parent outline the point is returned unchanged.
  auto aplatir = [&](const t_vect3& p) { return contour ? contour->Coord3D_PointProjete(contour->Projeter_Point3d_Sur_PlanRef(p)) : p; };
  const V3 dPlan = unit(of(aplatir(P[size_t(i + 1)])) - of(aplatir(P[size_t(i)])));
  V3 X;
  if (etendu && x < 0) {
    X = of(aplatir(P[size_t(i)])) + x * dPlan;
    pv_ancre = true;
  } else if (etendu && x > c) {
    X = of(aplatir(P[size_t(i + 1)])) + (x - c) * dPlan;
    pv_ancre = true;
  } else if (x > c) {
    // The outline ran out before x was reached, so the end goes to its last point.
    X = of(P[size_t(n - 1)]);
  } else if (i == p_idCoinStart && x < 1e-12) {
    X = of(P[size_t(i)]);
  } else {
    X = of(P[size_t(i)]) + (x - (c - lSeg)) * d3;
  }
  pv_point = single(X);
  // Done last, so that points interpolated on the 3D outline are flattened too, and not just those
  // on a prolongation.
  if (p_couture.f_CoutureDansPlanProjection) pv_point = aplatir(pv_point);
  pv_idSegment = i;
}

void couture_ops::GetDirectionReferenceAngle(t_couture& p_couture, int32_t p_typeRef, t_arbre_zones* p_zone,
                                             t_vect2& pv_direction, const t_vect2& p_pointExtremite) {
  // For a type outside 2 to 11, or without a skeleton or outline, pv_direction is left untouched.
  // Callers rely on this: they preset it with the edge direction, which then serves as the default
  // reference.
  if (p_typeRef < 2 || p_typeRef > 11) return;
  t_arbre_zones* zone = p_zone ? p_zone : p_couture.f_parent;
  t_skeleton* sk = zone ? zone->SkeletonDeLaZone() : nullptr;
  t_contour_zone* contour = zone ? zone->contour() : nullptr;
  if (!sk || !contour) return;
  const t_triangle t = sk->GetTriangle();
  const V2 amure = of(contour->Projeter_Point3d_Sur_PlanRef(t.amure));
  const V2 drisse = of(contour->Projeter_Point3d_Sur_PlanRef(t.drisse));
  const V2 ecoute = of(contour->Projeter_Point3d_Sur_PlanRef(t.ecoute));
  const V2 corne = of(contour->Projeter_Point3d_Sur_PlanRef(t.corne));
  const V2 E = of(p_pointExtremite);
  V2 d{};
  // Types 2 to 7 are fixed lines between two sail corners, while 8 to 11 aim from the seam's end
  // at a corner and so change as that end moves. The result is not normalised.
  switch (p_typeRef) {
    case 2: d = amure - ecoute; break;
    case 3: d = drisse - ecoute; break;
    case 4: d = corne - ecoute; break;
    case 5: d = drisse - amure; break;
    case 6: d = corne - amure; break;
    case 7: d = corne - drisse; break;
    case 8: d = amure - E; break;
    case 9: d = drisse - E; break;
    case 10: d = corne - E; break;
    default: d = ecoute - E; break;
  }
  pv_direction = single(d);
}

void couture_ops::get_AnglesExtremitesParRapportAuSupport(t_couture& p_couture, int32_t p_refAngleP1,
                                                          int32_t p_refAngleP2, float& pv_angleP1, float& pv_angleP2) {
  pv_angleP1 = pv_angleP2 = 0;
  t_contour_zone* contour = p_couture.Get_ContourParent();
  if (!p_couture.f_courbe || !contour || !contour->Get_polygone_projete()) return;
  const t_polygone_2d& R = *contour->Get_polygone_projete();
  const t_vect3 a = p_couture.f_courbe->Point_a(0), b = p_couture.f_courbe->Point_a(1);
  // Both angles are taken against this same chord from the first end to the second; it is not
  // reversed for the second end.
  const V2 corde{double(b[0]) - a[0], double(b[1]) - a[1]};
  auto angle = [&](int32_t ip, int32_t ref, const t_vect3& E) -> float {
    // The reference starts as the x axis, becomes the direction of the outline segment carrying
    // the end when its index is valid, and is finally replaced by the sail direction if the
    // reference type asks for one.
    t_vect2 d{1, 0};
    if (ip >= 0 && ip + 1 < R.Count()) d = single(unit(of(R.Items()[size_t(ip + 1)]) - of(R.Items()[size_t(ip)])));
    couture_ops::GetDirectionReferenceAngle(p_couture, ref, p_couture.f_parent, d, t_vect2{E[0], E[1]});
    return float(signed_angle(of(d), corde));
  };
  pv_angleP1 = angle(p_couture.f_ip1, p_refAngleP1, a);
  pv_angleP2 = angle(p_couture.f_ip2, p_refAngleP2, b);
}

// ---- Reference elements

void couture_ops::Remplir_liste_point_marquage_reference(t_couture& p_couture, t_liste_vect3& p_listePts,
                                                         TStringList& p_listeNoms, int32_t p_numeroElem) {
  // Point numbers are fixed by type: 0 and 1 are the start and end of the seam's polyline, 2 and 3
  // those of the batten itself, and a slide has only point 0. Seams of other types add nothing.
  int32_t type = 0;
  double retrait = kRetraitPointRefLatte;
  if (p_couture.f_TypeCouture == H_Ris) type = 2, retrait = kRetraitPointRefRis;
  else if (DansSetTypeCouture(kTypesLattes, p_couture.f_TypeCouture)) type = 1;
  else if (p_couture.f_TypeCouture == H_Slide) type = 3;
  else return;
  auto ajouter = [&](const t_polygone_3d& poly, bool debut, int32_t numero) {
    // An empty polyline adds neither point nor name. Points and names must be appended together,
    // because the lookup finds the name's index and reads the point at the same index.
    if (poly.Count() < 1) return;
    const V3 E = of(poly.Items()[size_t(debut ? 0 : poly.Count() - 1)]);
    p_listePts.ajouter(single(E + retrait * DirectionVersInterieur(poly, debut)));
    p_listeNoms.Add(NomPointReference(type, p_numeroElem, numero));
  };
  const t_polygone_3d poly = p_couture.polygone3d();
  ajouter(poly, true, 0);
  if (type == 3) return;
  ajouter(poly, false, 1);
  if (type == 1) {
    std::unique_ptr<t_polygone_3d> latte = couture_ops::get_polygone_3d_latte(p_couture);
    ajouter(*latte, true, 2);
    ajouter(*latte, false, 3);
  }
}

void couture_ops::GetListesPointsReference(const t_couture& p_couture, const TStringList*& pv_noms,
                                           const t_liste_vect3*& pv_points) {
  // The lists stay owned by the sail; callers only borrow them. Both are null without a sail,
  // which sends RechercherPointReference to its search through the seams.
  t_voile_zones* voile = VoileDeCouture(p_couture);
  pv_noms = voile ? voile->f_listeNomPtsRefPanneau3d2d : nullptr;
  pv_points = voile ? voile->f_listePtsRefPanneau3d2d : nullptr;
}

bool couture_ops::RechercherPointReference(t_couture& p_couture, int32_t p_idTypeElemRef, int32_t p_idElemRef,
                                           int32_t p_idElemRefInterne, const TStringList* p_listeNoms,
                                           const t_liste_vect3* p_listePts, t_vect3& pv_point) {
  if (p_idTypeElemRef < 1 || p_idTypeElemRef > 3) return false;
  // When both lists exist they are the only source: a name that is missing makes the search fail
  // without trying the seams below.
  if (p_listeNoms && p_listePts) {
    const int32_t k = p_listeNoms->IndexOf(NomPointReference(p_idTypeElemRef, p_idElemRef, p_idElemRefInterne));
    if (k < 0 || k >= p_listePts->Count()) return false;
    pv_point = p_listePts->Items()[size_t(k)];
    return true;
  }
  t_voile_zones* voile = VoileDeCouture(p_couture);
  // Reefs are searched in the PlanHabillage plan, battens and slides in the PlanDeLattes plan.
  // This path returns the exact end of the element, whereas the points put in the lists by
  // Remplir_liste_point_marquage_reference are moved slightly inwards.
  t_plan_zones* plan = voile ? (p_idTypeElemRef == 2 ? voile->PlanHabillage() : voile->PlanDeLattes()) : nullptr;
  t_arbre_zones* racine = plan ? plan->arbre_zones() : nullptr;
  if (!racine || !racine->f_donneesCoutures.f_coutures) return false;
  int32_t compte = 0;
  for (int32_t i = 0; i < racine->f_donneesCoutures.f_coutures->Count(); ++i) {
    t_couture* c = racine->f_donneesCoutures.f_coutures->get_element(i);
    if (!c) continue;
    const bool duType = p_idTypeElemRef == 1   ? DansSetTypeCouture(kTypesLattes, c->f_TypeCouture)
                        : p_idTypeElemRef == 2 ? c->f_TypeCouture == H_Ris
                                               : c->f_TypeCouture == H_Slide;
    if (!duType) continue;
    // The element number is a rank among seams of the requested type, not an index in the whole
    // list: number 1 is the second reef even if other seams lie between the two. The counter must
    // therefore advance only after the type test.
    if (compte++ != p_idElemRef) continue;
    const t_polygone_3d& poly = c->polygone3d();
    if (p_idTypeElemRef == 1 && (p_idElemRefInterne == 2 || p_idElemRefInterne == 3)) {
      std::unique_ptr<t_polygone_3d> latte = couture_ops::get_polygone_3d_latte(*c);
      if (latte->Count() < 1) return false;
      pv_point = latte->Items()[size_t(p_idElemRefInterne == 2 ? 0 : latte->Count() - 1)];
      return true;
    }
    if (poly.Count() < 1) return false;
    // Only point 1 of a batten or reef takes the last point; a slide uses its first point whatever
    // number is asked.
    const bool dernier = p_idTypeElemRef != 3 && p_idElemRefInterne == 1;
    pv_point = poly.Items()[size_t(dernier ? poly.Count() - 1 : 0)];
    return true;
  }
  return false;
}

void couture_ops::FindPosRefPointOnEdge(t_couture& p_couture, int32_t p_idTypeElemRef, int32_t p_idElemRef,
                                        int32_t p_idElemRefInterne, const t_liste_vect3* p_listePts,
                                        const TStringList* p_listeNoms, const t_polygone_3d& p_contour3d,
                                        int32_t p_idStart, int32_t p_idEnd, float& pv_posFromStart,
                                        float& pv_posFromEnd) {
  // Projects the reference point on the edge and returns its distance along the edge from each
  // corner. If the closest place is 3 along an edge of 10, the results are 3 and 7. Without a
  // reference, or when it cannot be found, both stay 0 and the rules then measure from the corners
  // themselves.
  pv_posFromStart = pv_posFromEnd = 0;
  t_vect3 R{};
  if (p_idTypeElemRef <= 0 || !couture_ops::RechercherPointReference(p_couture, p_idTypeElemRef, p_idElemRef,
                                                                     p_idElemRefInterne, p_listeNoms, p_listePts, R))
    return;
  const int32_t n = p_contour3d.Count();
  const int32_t a = std::clamp(p_idStart, 0, std::max(n - 1, 0)), b = std::clamp(p_idEnd, 0, std::max(n - 1, 0));
  if (b <= a) return;
  const auto& P = p_contour3d.Items();
  double meilleur = INFINITY, pos = 0, cumul = 0, total = 0;
  for (int32_t i = a; i < b; ++i) {
    const V3 A = of(P[size_t(i)]), B = of(P[size_t(i + 1)]), AB = B - A;
    const double l = norm(AB);
    // Clamping t keeps the closest place inside the segment, and the test on l avoids a division
    // by zero on repeated points.
    const double t = l > 0 ? std::clamp(dot(of(R) - A, AB) / (l * l), 0.0, 1.0) : 0;
    const double d = norm(of(R) - (A + t * AB));
    // The strict comparison keeps the first place met when two are equally close.
    if (d < meilleur) meilleur = d, pos = cumul + t * l;
    cumul += l;
  }
  total = cumul;
  pv_posFromStart = float(pos);
  pv_posFromEnd = float(total - pos);
}

// ---- Corner bookkeeping

void couture_ops::RecalerIndicesCoins(t_couture& p_couture) {
  // When the number of corners has changed since they were memorised, each stored index is moved
  // to the current corner nearest its old position. With an unchanged count nothing is done, even
  // if corners moved. Seams created from a script are left out here, just as the rebuild does not
  // memorise corners for them.
  if (p_couture.f_CreeFromScript) return;
  const t_polygone_2d* stockes = p_couture.f_polyCoinsZonePrevPourReconstructionSelonContraintes.get();
  t_contour_zone* contour = p_couture.Get_ContourParent();
  t_polygone_2d* actuels = contour ? contour->Get_coins_projete() : nullptr;
  if (!stockes || !actuels || stockes->Count() == actuels->Count() || actuels->Count() == 0) return;
  auto recaler = [&](int32_t& pv_indice) {
    // An index outside the memorised corners is kept as it is, and
    // reconstruireCoutureSelonContraintes then tests it against the current ones.
    if (pv_indice < 0 || pv_indice >= stockes->Count()) return;
    // The old position is read before the loop, because pv_indice is overwritten each time a
    // closer corner is found.
    const V2 S = of(stockes->Items()[size_t(pv_indice)]);
    double best = INFINITY;
    // The closing repeat of the first corner is not a corner of its own.
    const int32_t nb = actuels->Count() > 1 ? actuels->Count() - 1 : actuels->Count();
    for (int32_t k = 0; k < nb; ++k) {
      const double d = norm2(of(actuels->Items()[size_t(k)]) - S);
      if (d < best) best = d, pv_indice = k;
    }
  };
  recaler(p_couture.f_indiceCoinAv1);
  recaler(p_couture.f_indiceCoinAv2);
}

// ---- Placement from the disposition

namespace {

// One end placed on its edge by its rule.
struct t_extremitePlacee {
  t_vect3 point3d{};
  t_vect2 point2d{};
  // Index of the outline segment carrying the end; -1 while none is known.
  int32_t indice = -1;
  t_vect3 dir3d{};
  t_vect2 dir2d{1, 0};
  bool ancre = false;
  // False means no rule gave a position, and the caller must fill the point and index from the
  // current curve.
  bool place = false;
};

// Common form of the P1 and P2 rules so that one function places both ends. The distance is used
// by modes 1 and 2, the ratio by the other modes up to 24. A typeRef outside 1 to 3 means no
// reference element.
struct t_regleExtremite {
  int32_t mode;
  float ratio, distance;
  int32_t typeRef, elemRef, pointRef;
};

}  // namespace

// Places one end on the edge from corner p_idCoin to the next by its rule.
static t_extremitePlacee PlacerExtremiteSelonRegle(t_couture& p_c, t_contour_zone& p_contour, int32_t p_idCoin,
                                                   const t_regleExtremite& p_regle, bool p_limiter) {
  t_extremitePlacee r;
  const t_polygone_3d* P = p_contour.polygone();
  const t_polygone_2d* R = p_contour.Get_polygone_projete();
  const t_liste_indice* idCoins = p_contour.indices_coins();
  // An edge needs its start corner and the one after it, so the last entry of the corner list
  // cannot start an edge. A refusal returns the end with place still false.
  if (!P || !R || !idCoins || p_idCoin < 0 || p_idCoin + 1 >= idCoins->Count()) return r;
  // Converts corner numbers into point indices on the outline; the lengths and the walk below work
  // with the latter.
  const int32_t a = idCoins->Items()[size_t(p_idCoin)], b = idCoins->Items()[size_t(p_idCoin + 1)];
  const float L = float(LongueurDevEntre(*P, a, b));
  const TStringList* noms = nullptr;
  const t_liste_vect3* pts = nullptr;
  couture_ops::GetListesPointsReference(p_c, noms, pts);
  float s = 0, e = 0;
  couture_ops::FindPosRefPointOnEdge(p_c, p_regle.typeRef, p_regle.elemRef, p_regle.pointRef, pts, noms, *P, a, b, s,
                                     e);
  // Applying a disposition gives no position of its own above mode 24.
  if (p_regle.mode > 24 && !p_limiter) return r;
  bool horsBord = false;
  const float x = couture_ops::CalculerPositionSelonMode(p_c, p_regle.mode, p_regle.ratio, p_regle.distance, L, s, e,
                                                         horsBord, p_limiter);
  couture_ops::PointSurContourALongueurDev(p_c, *P, *R, x, a, b, r.point3d, r.indice, r.dir3d, r.dir2d, r.ancre);
  // The 2D point is the projection of the 3D one rather than a separate walk on the flat outline,
  // so both describe the same place.
  r.point2d = p_contour.Projeter_Point3d_Sur_PlanRef(r.point3d);
  r.place = r.indice >= 0;
  return r;
}

namespace {
t_regleExtremite RegleP1(const t_dispoContraintes& d) {
  return {d.modeP1, d.ratioP1, d.longDevToP1, d.P1_idTypeElemRef, d.P1_idElemRef, d.P1_idElemRefInterne};
}
t_regleExtremite RegleP2(const t_dispoContraintes& d) {
  return {d.modeP2, d.ratioP2, d.longDevToP2, d.P2_idTypeElemRef, d.P2_idElemRef, d.P2_idElemRefInterne};
}

// What the patch and spreader rules used, for the control points afterwards.
struct t_placementsSpeciaux {
  bool patch = false;
  // Control point given by the patch rule, to be read only when patch is true; U and Lo depend on
  // spreader in the same way.
  t_vect2 C{};
  bool spreader = false;
  t_vect2 U{}, Lo{};
};
}  // namespace

// Patch, spreader patch and held-angle rules on the two placed ends.
static t_placementsSpeciaux AppliquerReglesSpeciales(t_couture& p_c, t_contour_zone& p_contour,
                                                     t_extremitePlacee& p1, t_extremitePlacee& p2) {
  // Order matters: both ends must already have a position, since each patch rule starts from the
  // opposite end. P1 is handled first, so P2 sees its new place. The spreader rule can then
  // replace either end, and a held angle has the last word on the opposite end.
  t_placementsSpeciaux r;
  const t_dispoContraintes& d = p_c.f_dispoContraintes;
  if (d.modeP1 == 4) {
    r.patch = couture_ops::PlacerSelonDefinitionPatch(p_c, p2.point2d, r.C, p1.point2d, p1.indice, d.PatchDefP1Angle2,
                                                      d.PatchDefP1Distance, d.PatchDefP1Angle1) ||
              r.patch;
  }
  if (d.modeP2 == 4) {
    r.patch = couture_ops::PlacerSelonDefinitionPatch(p_c, p1.point2d, r.C, p2.point2d, p2.indice, d.PatchDefP2Angle2,
                                                      d.PatchDefP2Distance, d.PatchDefP2Angle1) ||
              r.patch;
  }
  // A negative spreader number means that no spreader patch is defined.
  if (d.SpreaderPatchDefSpreaderID >= 0) {
    t_vect2 haut, bas;
    int32_t iHaut = -1, iBas = -1;
    if (couture_ops::PlacerSelonSpreaderPatch(p_c, d.SpreaderPatchDefSpreaderID, haut, r.U, r.Lo, bas, iHaut, iBas,
                                              d.SpreaderPatchDefFrontOffsetRelative,
                                              d.SpreaderPatchDefLowerSideAngle)) {
      r.spreader = true;
      // Each end is replaced only when an outline segment was found for it, so one end may follow
      // the spreader while the other keeps its earlier place.
      if (iHaut >= 0) p1.point2d = haut, p1.indice = iHaut;
      if (iBas >= 0) p2.point2d = bas, p2.indice = iBas;
    }
  }
  const t_polygone_2d& R = *p_contour.Get_polygone_projete();
  auto angleTenu = [&](const t_extremitePlacee& depuis, t_extremitePlacee& autre, int32_t ref, float angle) {
    // The edge direction at the held end is the default reference; GetDirectionReferenceAngle
    // replaces it only for reference types 2 to 11.
    t_vect2 dir = depuis.dir2d;
    couture_ops::GetDirectionReferenceAngle(p_c, ref, p_c.f_parent, dir, depuis.point2d);
    dir = single(rotate(of(dir), angle));
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R, depuis.point2d, dir, res);
    // If the line misses the outline, the other end keeps the position its own rule gave it.
    if (res.nombre < 1) return;
    t_vect2 proche, loin;
    int32_t ip = -1, il = -1;
    bool ok = false;
    TrierIntersectionsParDistance(depuis.point2d, res, proche, loin, ip, il, ok);
    // The held end lies on the outline, so the nearest crossing is normally that end itself; the
    // farthest one is where the line leaves on the other side.
    autre.point2d = loin;
    autre.indice = il;
  };
  // Only one angle can be held, because each moves the opposite end. P1 takes precedence when both
  // are requested.
  if (d.AngleCstP1) angleTenu(p1, p2, d.RefAngleP1, d.AngleP1);
  else if (d.AngleCstP2) angleTenu(p2, p1, d.RefAngleP2, d.AngleP2);
  return r;
}

// The control points are kept aside until set_p1_p2 has installed the ends they belong to, and are
// applied only for the rules that succeeded.
static void AppliquerPointsControleSpeciaux(t_couture& p_c, const t_placementsSpeciaux& p_s) {
  if (p_s.patch) couture_ops::AppliquerPointControlePatch(p_c, p_s.C);
  if (p_s.spreader) couture_ops::AppliquerPointsControleSpreaderPatch(p_c, p_s.U, p_s.Lo);
}

bool couture_ops::reconstruireCoutureSelonContraintes(t_couture& p_couture, t_contour_zone* p_contour_zone) {
  // Must come first: the corner indices are tested just below and then choose the edges on which
  // the ends are placed.
  couture_ops::RecalerIndicesCoins(p_couture);
  t_polygone_2d* coins = p_contour_zone ? p_contour_zone->Get_coins_projete() : nullptr;
  const int32_t nbCoins = coins ? coins->Count() : 0;
  // The projected corners end with a repeat of the first, so the last index that can start an edge
  // is the count minus 2: a list of 5 allows 0 to 3. A null zone gives a count of 0, which makes
  // both tests fail, and the condition below then stops before it dereferences the zone.
  const bool indicesValides = p_couture.f_indiceCoinAv1 >= 0 && p_couture.f_indiceCoinAv1 <= nbCoins - 2 &&
                              p_couture.f_indiceCoinAv2 >= 0 && p_couture.f_indiceCoinAv2 <= nbCoins - 2;
  if (!indicesValides || !p_couture.f_dispoContraintes.ContraintesActives || !p_couture.f_courbe ||
      !p_contour_zone->polygone() || !p_contour_zone->indices_coins() ||
      p_contour_zone->indices_coins()->Count() < nbCoins)
    return p_couture.reconstruireCouture(p_contour_zone);
  t_contour_zone& contour = *p_contour_zone;
  // Both flags are dropped before the geometry changes, so results of the previous shape do not
  // pass for current ones.
  p_couture.f_valide = false;
  p_couture.f_LongueurLatteOrElemMesuree_ok = false;

  // Limiting is on here, so an end whose edge has become too short for its rule is brought back
  // onto the edge, unless the extended outline is allowed.
  t_extremitePlacee e1 = PlacerExtremiteSelonRegle(p_couture, contour, p_couture.f_indiceCoinAv1,
                                                   RegleP1(p_couture.f_dispoContraintes), true);
  t_extremitePlacee e2 = PlacerExtremiteSelonRegle(p_couture, contour, p_couture.f_indiceCoinAv2,
                                                   RegleP2(p_couture.f_dispoContraintes), true);
  // An end no rule places stays where it is.
  if (!e1.place)
    e1.point2d = {p_couture.f_courbe->Point1()[0], p_couture.f_courbe->Point1()[1]}, e1.indice = p_couture.f_ip1;
  else p_couture.f_PointDebAncreSurContourEtendu = e1.ancre;
  if (!e2.place)
    e2.point2d = {p_couture.f_courbe->Point2()[0], p_couture.f_courbe->Point2()[1]}, e2.indice = p_couture.f_ip2;
  else p_couture.f_PointFinAncreSurContourEtendu = e2.ancre;

  const t_placementsSpeciaux speciaux = AppliquerReglesSpeciales(p_couture, contour, e1, e2);
  p_couture.set_p1_p2(e1.point2d, e2.point2d, e1.indice, e2.indice);
  // This result alone is returned; the steps below run even when it is false.
  const bool ok = p_couture.CalculerPointsExtremites3D(e1.point2d, e2.point2d);

  // Control points 3 and 4 are the tangent points of the first and second end. They are computed
  // from the final end positions, hence after the special rules. A tangent that is inactive or
  // cannot be computed is not set here.
  if (auto* bez = dynamic_cast<t_courbe_bezier*>(p_couture.f_courbe.get())) {
    const t_polygone_2d& R = *contour.Get_polygone_projete();
    t_vect2 T;
    if (p_couture.f_dispoContraintesTgte1.Active &&
        couture_ops::CalculerPointTangenteBezier(p_couture, p_couture.f_dispoContraintesTgte1, *contour.polygone(),
                                                 e1.point2d, contour, R, T))
      bez->set_point_controle(3, T);
    if (p_couture.f_dispoContraintesTgte2.Active &&
        couture_ops::CalculerPointTangenteBezier(p_couture, p_couture.f_dispoContraintesTgte2, *contour.polygone(),
                                                 e2.point2d, contour, R, T))
      bez->set_point_controle(4, T);
  }
  // Coming after the tangents, these rules prevail wherever both set the same control point.
  AppliquerPointsControleSpeciaux(p_couture, speciaux);
  if (DansSetTypeCouture(kTypesCutAway, p_couture.f_TypeCouture))
    couture_ops::PositionnerCutAway(p_couture, p_couture.f_CutAwayParamPositionnementPtIntermediaire,
                                    p_couture.f_CutAwayModeDefinition, p_couture.f_CutAwayAB, p_couture.f_CutAwayBC,
                                    p_couture.f_CutAwayAD, p_couture.f_CutAwayDC, p_couture.f_TypeCouture,
                                    p_couture.f_CutAwayModeTracage);
  // The length is computed at the very end, after the fit to the sail edge and the wave, so that
  // it describes the finished seam.
  couture_ops::AdapterAuBordVoile(p_couture);
  couture_ops::SetPositionForUV(p_couture);
  couture_ops::AppliquerVague(p_couture);
  couture_ops::CalculerLongueurElem(p_couture);
  // Records the corners that go with the current indices, which the next rebuild needs in order to
  // realign them if the number of corners changes.
  if (!p_couture.f_CreeFromScript) p_couture.MemoriserCoinsZone();
  return ok;
}

void couture_ops::SetDispoContraintes(t_couture& p_couture, const t_dispoContraintes& p_dispo) {
  // The disposition is stored even when there is no outline or curve to apply it to; only the
  // placement is then skipped.
  p_couture.f_dispoContraintes = p_dispo;
  t_contour_zone* contour = p_couture.Get_ContourParent();
  if (!contour || !p_couture.f_courbe || !contour->polygone() || !contour->Get_polygone_projete()) return;
  float ldevAv1 = 0, l1 = 0, ldevAv2 = 0, l2 = 0;
  int32_t av1 = -1, av2 = -1, ap1 = -1, ap2 = -1;
  // The edges come from where the ends are now, not from the stored corner indices that the
  // rebuild uses.
  couture_ops::get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(p_couture, ldevAv1, l1, ldevAv2, l2, av1,
                                                                              av2, ap1, ap2);
  // Limiting is off: a position beyond the edge is not brought back to a corner or to mid-edge,
  // and modes above 24 are refused.
  t_extremitePlacee e1 =
      PlacerExtremiteSelonRegle(p_couture, *contour, av1, RegleP1(p_couture.f_dispoContraintes), false);
  t_extremitePlacee e2 =
      PlacerExtremiteSelonRegle(p_couture, *contour, av2, RegleP2(p_couture.f_dispoContraintes), false);
  // Mode 4 and the modes above 24 give no position: such an end stays where it is.
  if (!e1.place || p_couture.f_dispoContraintes.modeP1 == 4) {
    // The rebuild differs for mode 4: there the position computed from the ratio is kept as the
    // starting point for the patch rule, while here it is dropped in favour of the current end.
    e1.point2d = {p_couture.f_courbe->Point1()[0], p_couture.f_courbe->Point1()[1]}, e1.indice = p_couture.f_ip1;
  } else {
    p_couture.f_PointDebAncreSurContourEtendu = e1.ancre;
  }
  if (!e2.place || p_couture.f_dispoContraintes.modeP2 == 4) {
    e2.point2d = {p_couture.f_courbe->Point2()[0], p_couture.f_courbe->Point2()[1]}, e2.indice = p_couture.f_ip2;
  } else {
    p_couture.f_PointFinAncreSurContourEtendu = e2.ancre;
  }
  const t_placementsSpeciaux speciaux = AppliquerReglesSpeciales(p_couture, *contour, e1, e2);
  p_couture.set_p1_p2(e1.point2d, e2.point2d, e1.indice, e2.indice);
  AppliquerPointsControleSpeciaux(p_couture, speciaux);
}

// The patch definition of an end in mode 4, read back from the curve.
static void MAJDefinitionPatch(t_couture& p_c, bool p_P1) {
  t_contour_zone* contour = p_c.Get_ContourParent();
  t_polygone_2d* coins = contour ? contour->Get_coins_projete() : nullptr;
  if (!coins || !p_c.f_courbe) return;
  // Describes the triangle formed by the common corner O, the middle control point C and the far
  // end B, plus the direction from C to the end A being defined. Angle1 is taken at O between B
  // and C, the distance is OC divided by OB, and angle2 is taken at C between B and A. With OC = 3
  // and OB = 6 the distance is 0.5; if O and B coincide it is 0.
  t_vect2 O{}, C{};
  // Uses the corner indices stored in the seam, so they must be brought up to date before this
  // function is called.
  couture_ops::GetCoinCommunAretes(p_c, p_c.f_indiceCoinAv1, p_c.f_indiceCoinAv2, *coins, O);
  couture_ops::GetPointControleMilieu(p_c, C);
  const t_vect2 c0 = p_c.f_courbe->get_point_controle(0), c2 = p_c.f_courbe->get_point_controle(2);
  const V2 A = of(p_P1 ? c0 : c2), B = of(p_P1 ? c2 : c0), vO = of(O), vC = of(C);
  const double angle1 = std::fabs(signed_angle(B - vO, vC - vO));
  const float distance = QuotientFini(norm(vO - vC), norm(vO - B), 0);
  const double e = signed_angle(B - vC, vO - vC);
  double f = signed_angle(B - vC, A - vC);
  // The sign is made relative to the side where O lies: angle2 has the same sign for a patch and
  // its mirror image.
  if (e < 0) f = -f;
  t_dispoContraintes& d = p_c.f_dispoContraintes;
  (p_P1 ? d.PatchDefP1Angle1 : d.PatchDefP2Angle1) = float(angle1);
  (p_P1 ? d.PatchDefP1Distance : d.PatchDefP2Distance) = distance;
  (p_P1 ? d.PatchDefP1Angle2 : d.PatchDefP2Angle2) = float(f);
}

// Inverse of the placement: reads the current ends and stores the ratios, distances and angles
// that would put them back there under the same modes. The modes and references are not changed.
void couture_ops::MAJDispoContraintesSelonPositionCourante(t_couture& p_couture) {
  t_contour_zone* contour = p_couture.Get_ContourParent();
  if (!contour || !p_couture.f_courbe || !contour->polygone()) return;
  float x1 = 0, L1 = 0, x2 = 0, L2 = 0;
  int32_t av1 = -1, av2 = -1, ap1 = -1, ap2 = -1;
  couture_ops::get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(p_couture, x1, L1, x2, L2, av1, av2, ap1,
                                                                              ap2);
  t_dispoContraintes& d = p_couture.f_dispoContraintes;
  float angle1 = 0, angle2 = 0;
  couture_ops::get_AnglesExtremitesParRapportAuSupport(p_couture, d.RefAngleP1, d.RefAngleP2, angle1, angle2);
  // Stored before the rest because MAJDefinitionPatch reads these indices, and memorised together
  // with the corners so that both describe the same outline.
  p_couture.f_indiceCoinAv1 = av1;
  p_couture.f_indiceCoinAv2 = av2;
  p_couture.MemoriserCoinsZone();

  const TStringList* noms = nullptr;
  const t_liste_vect3* pts = nullptr;
  couture_ops::GetListesPointsReference(p_couture, noms, pts);
  const t_liste_indice* idCoins = contour->indices_coins();
  auto positionsRef = [&](int32_t av, int32_t type, int32_t elem, int32_t point, float& s, float& e) {
    s = e = 0;
    // Without a valid edge the reference distances stay 0, as if the rule measured from the
    // corners.
    if (!idCoins || av < 0 || av + 1 >= idCoins->Count()) return;
    couture_ops::FindPosRefPointOnEdge(p_couture, type, elem, point, pts, noms, *contour->polygone(),
                                       idCoins->Items()[size_t(av)], idCoins->Items()[size_t(av + 1)], s, e);
  };
  float s1 = 0, e1 = 0, s2 = 0, e2 = 0;
  positionsRef(av1, d.P1_idTypeElemRef, d.P1_idElemRef, d.P1_idElemRefInterne, s1, e1);
  positionsRef(av2, d.P2_idTypeElemRef, d.P2_idElemRef, d.P2_idElemRefInterne, s2, e2);

  // From here on reconstruireCoutureSelonContraintes follows the rules instead of the plain
  // rebuild.
  d.ContraintesActives = true;
  auto majExtremite = [&](uint8_t mode, double x, double L, double s, double e, float& ratio, float& distance,
                          float& angleStocke, float angle) {
    // With L = 10, x = 4 and s = 1 the ratio is 0.3 and the distance 3, and placement gives back 1
    // + 0.3 * 10 = 4. Mode 2 measures from the other corner: x = 7 and e = 2 give 10 - 7 - 2 = 1.
    // Ratio, distance and angle are stored whatever the mode.
    ratio = QuotientFini(x - s, L, kRatioParDefaut);
    distance = mode == 2 ? float(L - x - e) : float(x - s);
    angleStocke = angle;
    if (mode >= 5 && mode <= 24) {
      // Replaces the plain ratio by one relative to the mode's own length and corner. Mode 22 with
      // L = 10, x = 7.5 and e = 0 gives 2.5 / 10 = 0.25. A reference length of 0, as without a
      // skeleton, stores 0.5.
      const double R = couture_regles::LongueurReferenceMode(p_couture, mode, L);
      ratio = couture_regles::ModeMesureDepuisFin(mode) ? QuotientFini(L - x - e, R, kRatioParDefaut)
                                                        : QuotientFini(x - s, R, kRatioParDefaut);
    }
  };
  majExtremite(d.modeP1, x1, L1, s1, e1, d.ratioP1, d.longDevToP1, d.AngleP1, angle1);
  majExtremite(d.modeP2, x2, L2, s2, e2, d.ratioP2, d.longDevToP2, d.AngleP2, angle2);
  // Mode 4 keeps the ratio stored above as well, since the rebuild uses it for the first placement
  // before the patch rule.
  if (d.modeP1 == 4) MAJDefinitionPatch(p_couture, true);
  if (d.modeP2 == 4) MAJDefinitionPatch(p_couture, false);

  if (dynamic_cast<t_courbe_bezier*>(p_couture.f_courbe.get())) {
    // Control points 0 and 2 are the ends of the curve, and 3 and 4 their tangent points, matching
    // what the rebuild sets.
    const t_vect2 E1 = p_couture.f_courbe->get_point_controle(0), E2 = p_couture.f_courbe->get_point_controle(2);
    couture_ops::MAJTangenteBezierSelonPositionCourante(p_couture, p_couture.f_dispoContraintesTgte1, E1, *contour,
                                                        p_couture.f_courbe->get_point_controle(3));
    couture_ops::MAJTangenteBezierSelonPositionCourante(p_couture, p_couture.f_dispoContraintesTgte2, E2, *contour,
                                                        p_couture.f_courbe->get_point_controle(4));
  } else {
    // Other curve types have no tangent points to hold, so the rules are switched off and cannot
    // act on a later Bezier curve with outdated values.
    p_couture.f_dispoContraintesTgte1.Active = false;
    p_couture.f_dispoContraintesTgte2.Active = false;
  }
}
