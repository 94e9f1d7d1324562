// Reef lines: eyelet positions, their marking points and the reef marks, the share of the
// zone beyond a reef line, offset bands, and the small surface helpers the seam display
// mesh and the marking use.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_geodesique.h"

using namespace dbl;

namespace {

// A reef mark starts this far inside the outline; explicit marks keep this far from the ends.
constexpr double kRetraitMarqueRis = 0.001;
constexpr float kSeuilTangenteDecalage = 0.001f;

// The point at developed length p_L along p_poly and the start of its segment (the last
// segment for a length at or past the end).
t_vect3 PointRisALongueur(const t_polygone_3d& p_poly, double p_L, int32_t& pv_k) {
  // Adds up segment lengths until it reaches the one holding p_L, then interpolates inside it.
  // With segments of 3 and 4 and p_L = 5, the first is passed, then t = (5 - 3) / 4 = 0.5 and pv_k
  // = 1. With two points or more pv_k is at most n - 2, so a caller can also read point pv_k + 1;
  // with a single point that neighbour does not exist.
  const auto& P = p_poly.Items();
  const int32_t n = int32_t(P.size());
  pv_k = 0;
  if (n == 0) return {0, 0, 0};
  if (n == 1) return P[0];
  double cumul = 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const double l = norm(of(P[size_t(i + 1)]) - of(P[size_t(i)]));
    // A length falling exactly on a joint belongs to the segment before it. The last segment is
    // accepted whatever p_L is, and the clamp then turns an excess length into the last point and
    // a negative one into the first.
    if (p_L <= cumul + l || i + 2 == n) {
      pv_k = i;
      const double t = l > 0 ? std::clamp((p_L - cumul) / l, 0.0, 1.0) : 0.0;
      return single(of(P[size_t(i)]) + t * (of(P[size_t(i + 1)]) - of(P[size_t(i)])));
    }
    cumul += l;
  }
  pv_k = n - 2;
  return P.back();
}

// Shoelace sum, with the modulo joining the last point to the first, so a list that repeats its
// first point gives the same area. The absolute value removes the effect of the turning direction:
// a 1 by 1 square sums to 2 or -2 and gives 1.
double AireAbsolue(const std::vector<t_vect2>& p_poly) {
  double a = 0;
  const size_t n = p_poly.size();
  for (size_t i = 0; i < n; ++i) {
    const t_vect2& A = p_poly[i];
    const t_vect2& B = p_poly[(i + 1) % n];
    a += double(A[0]) * B[1] - double(B[0]) * A[1];
  }
  return std::fabs(a) / 2;
}

// Sign of the same shoelace sum: positive when the points turn counterclockwise with x to the
// right and y up. A zero area answers false.
bool ContourTourneTrigo(const std::vector<t_vect2>& p_poly) {
  double a = 0;
  const size_t n = p_poly.size();
  for (size_t i = 0; i < n; ++i) a += double(p_poly[i][0]) * p_poly[(i + 1) % n][1] - double(p_poly[(i + 1) % n][0]) * p_poly[i][1];
  return a > 0;
}

// The crossing of the line from p_P along p_D nearer p_P when the line meets the outline
// exactly twice.
bool CroisementExtremiteRis(const t_polygone_2d& p_O, const t_vect2& p_P, const t_vect2& p_D, t_vect2& pv_X,
                            int32_t& pv_segment) {
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(p_O, p_P, p_D, res);
  // Any count other than two is refused, so a line cutting a concave outline four times makes the
  // caller give up. On equal distances the second crossing is taken.
  if (res.nombre != 2) return false;
  const double d0 = norm(of(res.point[0]) - of(p_P)), d1 = norm(of(res.point[1]) - of(p_P));
  const int e = d0 < d1 ? 0 : 1;
  pv_X = res.point[size_t(e)];
  pv_segment = res.indice[size_t(e)];
  return true;
}

// Where an explicit eyelet lies along a batten of length D, as a share of it from the
// start, and its offset across the batten.
double FractionOeilletRis(const t_reefEyeletProp& r, double D) {
  // The result is not limited to 0..1; callers clamp it or rely on PointRisALongueur to do so. For
  // D = 4, an absolute position of 1 gives 0.25 from the start and 0.75 from the end. A batten of
  // zero length counts an absolute position as 0, hence 1 when measured from the end.
  const double t = r.f_positionValueIsRelative ? r.f_position : (D > 0 ? r.f_position / D : 0.0);
  return r.f_positionRefIsStart ? t : 1 - t;
}
float DecalageOeilletRis(const t_reefEyeletProp& r, double D) {
  // A relative offset is a share of the batten length, not of the sail: 0.05 on a batten of 4
  // gives 0.2. The sign is kept, as it chooses the side.
  return float(r.f_offsetValueIsRelative ? D * r.f_offset : r.f_offset);
}

}  // namespace

// ---- Eyelets and marks

void couture_ops::AjouterPointDecaleTransversal(t_couture& p_couture, const t_vect3& p_B, const t_vect3& p_A,
                                                const t_vect3& p_C, float p_offset, t_liste_vect3& p_liste,
                                                bool p_fallBack, const t_polygone_3d& p_poly) {
  t_contour_zone* contour = p_couture.Get_ContourParent();
  // Starts as not found, so a missing outline or parent zone takes the fallback below exactly like
  // a point the surface cannot give back.
  bool out = true;
  t_vect3 X{};
  if (contour && p_couture.f_parent) {
    const V2 A = of(contour->Projeter_Point3d_Sur_PlanRef(p_A));
    const V2 C = of(contour->Projeter_Point3d_Sur_PlanRef(p_C));
    const V2 B = of(contour->Projeter_Point3d_Sur_PlanRef(p_B));
    // The shift is made in the reference plane and the result is then mapped to the surface. Its
    // side follows from the direction A to C, so callers must pass these two points in
    // start-to-end order of the batten; swapping them would put the eyelet on the other side.
    const V2 v = double(p_offset) * perpendicular(unit(C - A), true);
    bool surMoule = false;
    X = p_couture.f_parent->Point_PlanRef_To_Surface(
        single(B + v), out, surMoule, /*p_UseNearestTriangleIfNoInterFound=*/true,
        /*p_flatVoileSk=*/false, p_couture.f_ContourNonFlatZone, /*p_modeMultiThread=*/false);
  }
  // With the fallback the first point of the polyline stands in for a failed one, which keeps one
  // entry per eyelet. Without it the point is left out and the list gets shorter.
  if (!out) {
    p_liste.ajouter(X);
  } else if (p_fallBack && p_poly.Count() > 0) {
    p_liste.ajouter(p_poly.Items()[0]);
  }
}

// Appends to p_liste and tops it up to at least f_NbOeilletsRis new entries, even when the batten
// has fewer than two points. Without explicit eyelets the order is first end, last end, then the
// inner ones: four eyelets on a length D come out at 0, D, D/3 and 2D/3, before the end offsets.
void couture_ops::FillReefEyeletsList(t_couture& p_couture, t_liste_vect3& p_liste, bool /*p_RisDansBattenLayout*/) {
  std::unique_ptr<t_polygone_3d> poly = couture_ops::get_polygone_3d_latte(p_couture);
  const t_polygone_3d& P = *poly;
  const auto& it = P.Items();
  const int32_t n = P.Count();
  const int32_t N = p_couture.f_NbOeilletsRis;
  // Entries already in the list must not count towards the number of eyelets when the list is
  // topped up at the end.
  const int32_t depart = p_liste.Count();
  if (n > 1) {
    const double D = P.longueur_dev();
    // A non-empty explicit list replaces the regular spacing entirely, and its own size decides
    // how many points are computed.
    const bool explicites = p_couture.f_listeReefEyeletProp && p_couture.f_listeReefEyeletProp->Count() > 0;
    if (!explicites) {
      if (N >= 1) {
        const V3 u = unit(of(it[1]) - of(it[0]));
        // The lateral offset follows the direction of the first segment, even if it is longer than
        // that segment, so on a curved batten the point leaves the polyline.
        const t_vect3 B = single(of(it[0]) + double(p_couture.f_OffsetOeilletExtremitesRisLat) * u);
        couture_ops::AjouterPointDecaleTransversal(p_couture, B, it[0], it[1],
                                                   p_couture.f_OffsetOeilletExtremitesRisVert, p_liste, true, P);
      }
      if (N >= 2) {
        // w points from the last point back into the batten, so a positive lateral offset moves
        // inwards here too. The pair passed below still runs from start to end, which keeps the
        // transverse offset on the same side as at the first end.
        const V3 w = unit(of(it[size_t(n - 2)]) - of(it[size_t(n - 1)]));
        const t_vect3 B = single(of(it[size_t(n - 1)]) + double(p_couture.f_OffsetOeilletExtremitesRis2Lat) * w);
        couture_ops::AjouterPointDecaleTransversal(p_couture, B, it[size_t(n - 2)], it[size_t(n - 1)],
                                                   p_couture.f_OffsetOeilletExtremitesRis2Vert, p_liste, true, P);
      }
      // Runs only from three eyelets on, so the division by N - 1 cannot meet zero. The inner
      // eyelets are spread over the full length D, without regard to the lateral offsets of the
      // two ends.
      for (int32_t q = 1; q <= N - 2; ++q) {
        int32_t k = 0;
        const t_vect3 B = PointRisALongueur(P, D * q / (N - 1), k);
        couture_ops::AjouterPointDecaleTransversal(p_couture, B, it[size_t(k)], it[size_t(k + 1)],
                                                   p_couture.f_OffsetOeilletRisVert, p_liste, true, P);
      }
    } else {
      for (const auto& r : p_couture.f_listeReefEyeletProp->Items()) {
        const double t = FractionOeilletRis(*r, D);
        int32_t k = 0;
        const t_vect3 B = PointRisALongueur(P, t * D, k);
        couture_ops::AjouterPointDecaleTransversal(p_couture, B, it[size_t(k)], it[size_t(k + 1)],
                                                   DecalageOeilletRis(*r, D), p_liste, true, P);
      }
    }
  }
  while (p_liste.Count() - depart < N) p_liste.ajouter(n > 0 ? it[0] : t_vect3{0, 0, 0});
}

// Computes the same eyelet places as FillReefEyeletsList, but for marking: no fallback and no
// topping up, so points that cannot be mapped are missing from the list. With double marks each
// eyelet asks for two points, p_ecartDoubleMarquage apart around its place, the one farther along
// first.
void couture_ops::FillReefEyeletPosListPourMarquage(t_couture& p_couture, t_liste_vect3& p_liste,
                                                    float p_ecartDoubleMarquage, bool p_DoubleMarksForReefEyelets) {
  std::unique_ptr<t_polygone_3d> poly = couture_ops::get_polygone_3d_latte(p_couture);
  const t_polygone_3d& P = *poly;
  const auto& it = P.Items();
  const int32_t n = P.Count();
  if (n < 2) return;
  const int32_t N = p_couture.f_NbOeilletsRis;
  const double D = P.longueur_dev();
  // The length is a divisor for the gap and for the margin further down.
  if (D <= 0) return;
  const double g = p_ecartDoubleMarquage;
  auto ajouterAFraction = [&](double t, float offset) {
    int32_t k = 0;
    const t_vect3 B = PointRisALongueur(P, t * D, k);
    couture_ops::AjouterPointDecaleTransversal(p_couture, B, it[size_t(k)], it[size_t(k + 1)], offset, p_liste, false,
                                               P);
  };
  const bool explicites = p_couture.f_listeReefEyeletProp && p_couture.f_listeReefEyeletProp->Count() > 0;
  if (!explicites) {
    auto ajouterExtremite = [&](const t_vect3& O, const t_vect3& voisin, double lat, float vert, bool debut) {
      const V3 u = unit(of(voisin) - of(O));
      // The segment is always given in start-to-end order, whichever end is treated, while u
      // points inwards from that end. This way lat is measured from the end and vert keeps its
      // side.
      const t_vect3 A = debut ? it[0] : it[size_t(n - 2)];
      const t_vect3 C = debut ? it[1] : it[size_t(n - 1)];
      auto ajouter = [&](double d) {
        couture_ops::AjouterPointDecaleTransversal(p_couture, single(of(O) + d * u), A, C, vert, p_liste, false, P);
      };
      if (p_DoubleMarksForReefEyelets) {
        // The floor keeps both marks at least 0.001 inside the end. With lat = 0 and a gap of 0.02
        // the marks fall at 0.01 and 0.001, so the pair is then closer than the gap. A single mark
        // below uses lat as it stands.
        ajouter(std::max(kRetraitMarqueRis, lat + g / 2));
        ajouter(std::max(kRetraitMarqueRis, lat - g / 2));
      } else {
        ajouter(lat);
      }
    };
    if (N >= 1)
      ajouterExtremite(it[0], it[1], p_couture.f_OffsetOeilletExtremitesRisLat,
                       p_couture.f_OffsetOeilletExtremitesRisVert, true);
    if (N >= 2)
      ajouterExtremite(it[size_t(n - 1)], it[size_t(n - 2)], p_couture.f_OffsetOeilletExtremitesRis2Lat,
                       p_couture.f_OffsetOeilletExtremitesRis2Vert, false);
    for (int32_t q = 1; q <= N - 2; ++q) {
      const double f = double(q) / (N - 1);
      if (p_DoubleMarksForReefEyelets) {
        // Half the gap as a share of the length, because ajouterAFraction works in shares: a gap
        // of 0.02 on a length of 4 gives 0.0025 on each side.
        const double e = g / D / 2;
        ajouterAFraction(f + e, p_couture.f_OffsetOeilletRisVert);
        ajouterAFraction(f - e, p_couture.f_OffsetOeilletRisVert);
      } else {
        ajouterAFraction(f, p_couture.f_OffsetOeilletRisVert);
      }
    }
    return;
  }
  // The 0.001 margin as a share of the length; on a batten of 2 it is 0.0005, and explicit marks
  // stay between 0.0005 and 0.9995.
  const double m = kRetraitMarqueRis / D;
  for (const auto& r : p_couture.f_listeReefEyeletProp->Items()) {
    const double t = FractionOeilletRis(*r, D);
    const float offset = DecalageOeilletRis(*r, D);
    if (p_DoubleMarksForReefEyelets) {
      // Each of the two marks is limited on its own. For an eyelet at t = 0 with a gap of 0.02 on
      // a length of 2, the first lands at 0.005 and the second is held at 0.0005.
      ajouterAFraction(std::min(1 - m, std::max(m, t + g / (2 * D))), offset);
      ajouterAFraction(std::min(1 - m, std::max(m, t - g / (2 * D))), offset);
    } else {
      ajouterAFraction(std::clamp(t, m, 1 - m), offset);
    }
  }
}

// Draws a mark of up to five points along the line through p_base, parallel to A-C and shifted by
// p_offset. The mark starts where that line meets the outline, so p_base only selects the line and
// not the place of the mark along it.
void couture_ops::AjouterMarqueRis(t_couture& p_couture, const t_polygone_3d& /*p_poly*/, const t_vect3& p_base,
                                   const t_vect3& p_A, const t_vect3& p_C, float p_offset, bool p_enAvant,
                                   float p_markSize, t_liste_vect3& p_mark) {
  t_contour_zone* contour = p_couture.Get_ContourParent();
  if (!contour || !p_couture.f_parent || !contour->Get_polygone_projete()) return;
  const t_polygone_2d& O = *contour->Get_polygone_projete();
  const V2 A = of(contour->Projeter_Point3d_Sur_PlanRef(p_A));
  const V2 C = of(contour->Projeter_Point3d_Sur_PlanRef(p_C));
  const V2 dir = unit(C - A);
  const V2 Q = of(contour->Projeter_Point3d_Sur_PlanRef(p_base)) + double(p_offset) * perpendicular(dir, true);
  t_res_idpoly res;
  IntersectionDroitePolyProchesOrientee(O, single(Q), single(dir), res);
  if (res.nombre <= 0) return;
  const V2 sens = p_enAvant ? dir : -dir;
  V2 depart = of(res.point[0]);
  // Of two crossings, keeps the one from which the other lies ahead along sens, so the mark runs
  // into the zone and not out of it. A single crossing is used as it is.
  if (res.nombre >= 2 && dot(of(res.point[1]) - of(res.point[0]), sens) <= 0) depart = of(res.point[1]);
  depart = depart + kRetraitMarqueRis * sens;
  // Five points at even steps, ends included: a mark size of 0.1 gives 0.001, 0.026, 0.051, 0.076
  // and 0.101 from the crossing. Points that cannot be mapped are skipped, so the mark may hold
  // fewer.
  for (int q = 0; q <= 4; ++q) {
    const V2 p = depart + (double(p_markSize) * q / 4) * sens;
    bool out = true, surMoule = false;
    const t_vect3 X = p_couture.f_parent->Point_PlanRef_To_Surface(single(p), out, surMoule, true, false,
                                                                   p_couture.f_ContourNonFlatZone, false);
    if (!out) p_mark.ajouter(X);
  }
}

// Makes at most two marks, whatever the number of eyelets: p_mark1 for the first and p_mark2 for
// the last. With one eyelet p_mark2 is left as it came in.
void couture_ops::FillReefMarksPosPourMarquage(t_couture& p_couture, t_liste_vect3& p_mark1, t_liste_vect3& p_mark2,
                                               float p_markSize) {
  std::unique_ptr<t_polygone_3d> poly = couture_ops::get_polygone_3d_latte(p_couture);
  const t_polygone_3d& P = *poly;
  const auto& it = P.Items();
  const int32_t n = P.Count();
  if (n < 2) return;
  const int32_t N = p_couture.f_NbOeilletsRis;
  const bool explicites = p_couture.f_listeReefEyeletProp && p_couture.f_listeReefEyeletProp->Count() > 0;
  if (!explicites) {
    if (N >= 1) {
      const V3 u = unit(of(it[1]) - of(it[0]));
      const double d = std::max(double(p_couture.f_OffsetOeilletExtremitesRisLat), kRetraitMarqueRis);
      couture_ops::AjouterMarqueRis(p_couture, P, single(of(it[0]) + d * u), it[0], it[1],
                                    p_couture.f_OffsetOeilletExtremitesRisVert, true, p_markSize, p_mark1);
    }
    if (N >= 2) {
      const V3 w = unit(of(it[size_t(n - 2)]) - of(it[size_t(n - 1)]));
      const double d = std::max(double(p_couture.f_OffsetOeilletExtremitesRis2Lat), kRetraitMarqueRis);
      // The mark at the far end runs backwards, hence the false, while the segment is still passed
      // in start-to-end order so the offset stays on the same side.
      couture_ops::AjouterMarqueRis(p_couture, P, single(of(it[size_t(n - 1)]) + d * w), it[size_t(n - 2)],
                                    it[size_t(n - 1)], p_couture.f_OffsetOeilletExtremitesRis2Vert, false, p_markSize,
                                    p_mark2);
    }
    return;
  }
  const double D = P.longueur_dev();
  if (D <= 0) return;
  const double m = kRetraitMarqueRis / D;
  auto marque = [&](const t_reefEyeletProp& r, t_liste_vect3& dest) {
    const double t = std::clamp(FractionOeilletRis(r, D), m, 1 - m);
    const float offset = DecalageOeilletRis(r, D);
    int32_t k = 0;
    const t_vect3 B = PointRisALongueur(P, t * D, k);
    // An eyelet in the first half of the batten gets a mark running forward from the outline; from
    // the exact middle on, the mark runs backward from the other side.
    couture_ops::AjouterMarqueRis(p_couture, P, B, it[size_t(k)], it[size_t(k + 1)], offset, t < 0.5, p_markSize, dest);
  };
  const auto& liste = p_couture.f_listeReefEyeletProp->Items();
  // First and last mean the order of the list, which is not sorted by position here. The list is
  // known to be non-empty at this point, so front() is valid.
  marque(*liste.front(), p_mark1);
  if (liste.size() >= 2) marque(*liste.back(), p_mark2);
}

// ---- Share of the zone beyond the reef line

bool couture_ops::CalculerRatioSurfacesRis(t_couture& p_couture, float& pv_ratio) {
  // Closes the seam with the stretch of outline on one side of it and divides that area by the
  // area of the whole outline. The ratio is cleared first, so a false return leaves 0.
  pv_ratio = 0;
  t_contour_zone* contour = p_couture.Get_ContourParent();
  if (!contour || !contour->Get_polygone_projete()) return false;
  const t_polygone_2d& S = p_couture.polygone2d_projection();
  const t_polygone_2d& O = *contour->Get_polygone_projete();
  const auto& s = S.Items();
  const auto& o = O.Items();
  const int32_t ns = S.Count(), no = O.Count();
  if (ns < 2 || no < 3) return false;
  t_vect2 X1{}, X2{};
  int32_t s1 = 0, s2 = 0;
  // Each end is prolonged along its own end segment until it meets the outline. Of the result, the
  // segment index tells where to start or stop walking the outline; the points themselves serve
  // only to compare x when there is no skeleton.
  if (!CroisementExtremiteRis(O, s[0], single(of(s[0]) - of(s[1])), X1, s1)) return false;
  if (!CroisementExtremiteRis(O, s[size_t(ns - 1)], single(of(s[size_t(ns - 1)]) - of(s[size_t(ns - 2)])), X2, s2))
    return false;
  const bool trigo = ContourTourneTrigo(o);
  // Wraps indices on both sides, as the walks ask for s + 1 and step down below 0: with 5 points,
  // 5 becomes 0 and -1 becomes 4.
  auto cyc = [no](int32_t i) { return ((i % no) + no) % no; };
  // Appends the outline points from de to a, both included, and crosses the end of the list when
  // needed. The counter g stops the walk after one turn in case a is not met.
  auto avant = [&](std::vector<t_vect2>& R, int32_t de, int32_t a) {
    for (int32_t i = cyc(de), g = 0; g <= no; i = cyc(i + 1), ++g) {
      R.push_back(o[size_t(i)]);
      if (i == cyc(a)) break;
    }
  };
  auto arriere = [&](std::vector<t_vect2>& R, int32_t de, int32_t a) {
    for (int32_t i = cyc(de), g = 0; g <= no; i = cyc(i - 1), ++g) {
      R.push_back(o[size_t(i)]);
      if (i == cyc(a)) break;
    }
  };
  std::vector<t_vect2> R;
  t_skeleton* sk = p_couture.f_parent ? p_couture.f_parent->SkeletonDeLaZone() : nullptr;
  if (sk) {
    R.assign(s.begin(), s.end());
    const V2 tack = of(contour->Projeter_Point3d_Sur_PlanRef(sk->GetTriangle().amure));
    size_t iProche = 0;
    for (size_t i = 1; i < o.size(); ++i)
      if (norm2(of(o[i]) - tack) < norm2(of(o[iProche]) - tack)) iProche = i;
    // The seam extended at both ends by its chord, then which side the tack's outline point lies.
    t_polygone_2d etendu;
    const V2 corde = of(s[size_t(ns - 1)]) - of(s[0]);
    etendu.Ajouter(single(of(s[0]) - corde));
    for (const t_vect2& p : s) etendu.Ajouter(p);
    etendu.Ajouter(single(of(s[size_t(ns - 1)]) + corde));
    const bool droite = etendu.est_a_droite(o[iProche]);
    // Segment s lies between points s and s + 1, so a forward walk leaves by s2 + 1 and arrives at
    // s1, while a backward walk leaves by s2 and arrives at s1 + 1. On four points with s1 = 3 and
    // s2 = 1, forward collects 2, 3 and backward 1, 0. The test picks the walk that goes round the
    // side away from the tack.
    if ((droite && trigo) || (!droite && !trigo)) avant(R, s2 + 1, s1);
    else arriere(R, s2, s1 + 1);
  } else {
    // Without a skeleton there is no tack to refer to, so the seam is put in order of increasing x
    // and the outline is followed on the side of greater y, whichever way the outline turns.
    const bool sensAvant = X2[0] > X1[0];
    if (sensAvant) R.assign(s.begin(), s.end());
    else R.assign(s.rbegin(), s.rend());
    if (trigo) {
      if (sensAvant) avant(R, s2 + 1, s1);
      else avant(R, s1 + 1, s2);
    } else {
      if (sensAvant) arriere(R, s2, s1 + 1);
      else arriere(R, s1, s2 + 1);
    }
  }
  R.push_back(R.front());
  const double aireO = AireAbsolue(o);
  // The floor of 0.001 avoids a division by zero on a degenerate outline. A part of 3 in an
  // outline of 12 gives 0.25.
  pv_ratio = float(AireAbsolue(R) / (aireO > 0.001 ? aireO : 0.001));
  return true;
}

// ---- Offset polylines

void CalculerPolyDecales(const t_polygone_3d& p_poly, const t_polygone_3d& p_polyNormales,
                         const t_polygone_3d& p_contourPourAjustement, t_polygone_3d& p_polyA, t_polygone_3d& p_polyB,
                         float p_largeur) {
  // For a width of practically zero both outputs are replaced by copies of p_poly, unlike the
  // normal path, which appends.
  if (std::fabs(p_largeur) < 1e-8f) {
    p_polyA.AssignValues(p_poly.Items());
    p_polyB.AssignValues(p_poly.Items());
    return;
  }
  const double h = p_largeur / 2.0;
  const int32_t n = p_poly.Count();
  if (n == 0) return;
  // Both sides are appended to what the polylines already hold.
  std::vector<t_vect3> A = p_polyA.Items();
  std::vector<t_vect3> B = p_polyB.Items();
  // Index of the first new point. It is taken from A and used for B as well, so both polylines
  // must hold the same number of points on entry.
  const size_t a0 = A.size();
  const size_t nv = static_cast<size_t>(n);
  std::vector<V3> T(nv), N(nv), d(nv);
  for (int32_t i = 0; i < n; ++i) {
    T[size_t(i)] = unit(of(p_poly.TrouveTgteAtIndice(i, kSeuilTangenteDecalage)));
    N[size_t(i)] = i < p_polyNormales.Count() ? of(p_polyNormales.Items()[size_t(i)]) : V3{0, 0, 1};
    // The side of A is tangent cross normal: for a tangent along x and a normal along z it is -y,
    // so a width of 0.1 puts A at y = -0.05 and B at +0.05. A negative width swaps the sides.
    // Points without a normal use the z axis.
    d[size_t(i)] = h * unit(cross(T[size_t(i)], N[size_t(i)]));
    A.push_back(single(of(p_poly.Items()[size_t(i)]) + d[size_t(i)]));
    B.push_back(single(of(p_poly.Items()[size_t(i)]) - d[size_t(i)]));
  }
  // Offset ends slid along the tangent onto the outline edge when the band crosses it.
  const auto& c = p_contourPourAjustement.Items();
  const int32_t nc = int32_t(c.size());
  for (int32_t e = 0; e < 2 && nc >= 2; ++e) {
    const int32_t i = e == 0 ? 0 : n - 1;
    const V3 P = of(p_poly.Items()[size_t(i)]);
    int32_t j = 0;
    double dmin = 1e30;
    for (int32_t q = 0; q < nc; ++q)
      if (norm2(of(c[size_t(q)]) - P) < dmin) dmin = norm2(of(c[size_t(q)]) - P), j = q;
    // When half the width exceeds the distance to the nearest outline point, the band surely
    // reaches the outline and the edges need no measuring. Otherwise an edge may still pass closer
    // than its end points; if none does, the end stays square.
    if (std::fabs(h) <= std::sqrt(dmin)) {
      // The distance to the outline edges, not only its points.
      double dseg = 1e30;
      for (int32_t q = 0; q < nc; ++q) {
        const V3 a = of(c[size_t(q)]), b = of(c[size_t((q + 1) % nc)]);
        const V3 ab = b - a;
        const double l2 = norm2(ab);
        const double t = l2 > 0 ? std::clamp(dot(P - a, ab) / l2, 0.0, 1.0) : 0.0;
        dseg = std::min(dseg, norm(P - (a + t * ab)));
      }
      if (std::fabs(h) <= dseg) continue;
    }
    const V3 t = T[size_t(i)];
    auto directionArete = [&](int32_t q1, int32_t q2) {
      V3 v = unit(of(c[size_t(q2)]) - of(c[size_t(q1)]));
      if (dot(v, t) < 0) v = -v;
      return v;
    };
    const V3 av = directionArete((j - 1 + nc) % nc, j), ap = directionArete(j, (j + 1) % nc);
    // Of the two edges meeting at the nearest outline point, takes the one lying more across the
    // seam, then turns it towards side A so that the angle below is measured from the right
    // direction.
    V3 k = std::fabs(dot(ap, t)) < std::fabs(dot(av, t)) ? ap : av;
    const V3 di = unit(d[size_t(i)]);
    if (dot(k, di) < 0) k = -k;
    const V3 n3 = unit(N[size_t(i)]);
    const double a = std::atan2(dot(cross(di, k), n3), dot(di, k));
    // Sliding by h * tan(a) puts the offset point on the line through the end parallel to the
    // edge. With h = 0.05 and an edge at 45 degrees, A moves 0.05 along the tangent and B the same
    // amount backwards.
    const double g = std::tan(a) * h;
    // A polyline of two points is slid only up to four widths, as it is too short for the clean-up
    // of folded points below; longer ones have no such limit.
    if (n > 2 || std::fabs(g) <= 4 * std::fabs(double(p_largeur))) {
      A[a0 + size_t(i)] = single(of(A[a0 + size_t(i)]) + g * t);
      B[a0 + size_t(i)] = single(of(B[a0 + size_t(i)]) - g * t);
    }
  }
  // Points where a side turns back by a right angle or more near the ends are dropped
  // from both sides.
  auto virage = [](const std::vector<t_vect3>& L, size_t i) {
    // Turning angle at point i, 0 for straight on and pi for a full reversal. A zero-length
    // neighbour gives no direction and counts as straight.
    const V3 u = of(L[i]) - of(L[i - 1]), v = of(L[i + 1]) - of(L[i]);
    const double nu = norm(u), nv = norm(v);
    if (nu <= 0 || nv <= 0) return 0.0;
    return std::acos(std::clamp(dot(u, v) / (nu * nv), -1.0, 1.0));
  };
  auto replie = [&](size_t i) { return virage(A, a0 + i) >= pi / 2 || virage(B, a0 + i) >= pi / 2; };
  // Removes the second point again and again, since its successor then takes its place, while the
  // end point itself is kept. Erasing the same index in A and B keeps the sides paired, and at
  // least four new points remain.
  while (A.size() - a0 > 4 && replie(1)) {
    A.erase(A.begin() + long(a0 + 1));
    B.erase(B.begin() + long(a0 + 1));
  }
  while (A.size() - a0 > 4) {
    const size_t i = A.size() - a0 - 2;
    if (i <= (A.size() - a0) / 2 || !replie(i)) break;
    A.erase(A.begin() + long(a0 + i));
    B.erase(B.begin() + long(a0 + i));
  }
  p_polyA.AssignValues(std::move(A));
  p_polyB.AssignValues(std::move(B));
}

// ---- Surface lines and attached tell-tales

void TirerGeodesiquesEnEtoile(t_arbre_zones& p_zone, const t_vect3& p_point, int32_t p_nb, float p_longueur,
                              bool p_trim, std::vector<std::unique_ptr<t_polygone_3d>>& pv_lignes) {
  bool out = true;
  t_triangleSurface* T = nullptr;
  const t_vect3 X = p_zone.Point3d_To_Surface_WithLocalNormalVect(p_point, out, T);
  if (out || !T) return;
  const V3 n = unit(of(T->normal));
  V3 r{1, 0, 0};
  // A normal parallel to the x axis gives a null cross product, so another axis is used to find a
  // tangent direction.
  if (norm(cross(n, r)) < 1e-8) r = V3{1, 0, 1};
  const V3 u = unit(cross(cross(n, r), n));
  const t_polygone_3d* contour = p_zone.contour() ? p_zone.contour()->polygone() : nullptr;
  for (int32_t k = 0; k < p_nb; ++k) {
    const double a = 2 * pi * k / p_nb;
    // Rotates u about the normal by k / p_nb of a turn, so four lines leave at 0, 90, 180 and 270
    // degrees. The last term vanishes because u is perpendicular to n.
    const V3 dir = std::cos(a) * u + std::sin(a) * cross(n, u) + (dot(n, u) * (1 - std::cos(a))) * n;
    std::unique_ptr<t_polygone_3d> ligne = zone_geodesique::TirerGeodesiqueSurfaceReference(
        p_zone, X, T, single(dir), p_longueur, contour, p_trim, p_longueur / 10, nullptr);
    if (ligne) pv_lignes.push_back(std::move(ligne));
  }
}

void couture_ops::PlacerPenonsSurGeodesiqueAttache(t_couture& p_couture, t_polygone_3d& pv_poly) {
  if (p_couture.f_attachmentIdTypeElemRef <= 0 || p_couture.f_attachmentIdElemRef < 0 || !p_couture.f_parent) return;
  int32_t i1 = 0, i2 = 0;
  // Each element type names the two reference points that bound the geodesic. Type 3 names the
  // same one twice and so ends in the branch for coincident points.
  switch (p_couture.f_attachmentIdTypeElemRef) {
    case 1: i1 = 2, i2 = 3; break;
    case 2: i1 = 0, i2 = 1; break;
    case 3: i1 = 0, i2 = 0; break;
    default: return;
  }
  const TStringList* noms = nullptr;
  const t_liste_vect3* points = nullptr;
  couture_ops::GetListesPointsReference(p_couture, noms, points);
  t_vect3 A{}, B{};
  if (!couture_ops::RechercherPointReference(p_couture, p_couture.f_attachmentIdTypeElemRef,
                                             p_couture.f_attachmentIdElemRef, i1, noms, points, A))
    return;
  if (!couture_ops::RechercherPointReference(p_couture, p_couture.f_attachmentIdTypeElemRef,
                                             p_couture.f_attachmentIdElemRef, i2, noms, points, B))
    return;
  // The squared distance is compared, so the limit is 0.001. There is no line to follow then: the
  // first point alone is moved and the others keep their place.
  if (norm2(of(A) - of(B)) < 1e-6) {
    if (pv_poly.Count() > 0) pv_poly.set_element(0, A);
    return;
  }
  t_contour_zone* contour = p_couture.Get_ContourParent();
  if (!contour) return;
  std::vector<t_triangleSurface*> refs;
  int32_t methode = 0;
  std::string debug;
  std::unique_ptr<t_polygone_3d> geo = p_couture.f_parent->geodesic(
      A, B, contour->Projeter_Point3d_Sur_PlanRef(A), contour->Projeter_Point3d_Sur_PlanRef(B), refs, 0.0002f, 100,
      methode, debug, /*p_useLocalNormalVect=*/true, 0, false, false);
  if (!geo || geo->Count() < 2) return;
  t_polygone_3d positions;
  couture_ops::FillPolyPosPenons(p_couture, positions, /*p_seulementPremier=*/true, geo.get());
  // Replaces the whole polyline, and only once the geodesic exists; the earlier failures leave
  // pv_poly as it was.
  pv_poly.AssignValues(positions.Items());
}
