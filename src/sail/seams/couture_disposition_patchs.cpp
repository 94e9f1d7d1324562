// Placement rules of their own: corner patches (through an inner vertex), spreader
// patches (a band across the sail at a spreader) and the end tangents of Bézier seams
// tied to points of the zone outline; each placed, and recomputed from the curve.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_regles.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

using namespace dbl;

namespace {

// The default spreader patch leans 10 degrees each side of the clew's bisector.
constexpr double kAngleSpreaderPatchDefaut = 0.17453292;
// The default patch is shifted from the clew by this fraction of the shorter clew side: with sides
// of 5 and 8 the shift is 5 / 10000 = 0.0005.
constexpr double kFractionSpreaderPatchDefaut = 10000;
// Compared with norm2, a squared length, so the limit is a distance of 1e-5.
constexpr double kDistanceCarreNulle = 1e-10;
// Ids by which set_point_controle and suppression_point reach the inner anchors of an anchor
// chain. For the other curves the code below uses index 1 instead.
constexpr int32_t kIdAncreMilieu = 10;
constexpr int32_t kIdAncre2 = 20;

// The crossing of the line (P, D) with the outline, of the two extremes the one with the
// smaller coordinate k; false without a crossing.
bool CroisementMinimal(const t_polygone_2d& R, const t_vect2& P, const t_vect2& D, int32_t k, t_vect2& pv_point,
                       int32_t& pv_indice) {
  t_res_idpoly res;
  IntersectionDroitePolyDeuxExtremes(R, P, D, res);
  if (res.nombre < 1) return false;
  int32_t j = 0;
  // With k = 0, crossings at x = 7 and x = 2 give j = 1, so the point at 2 is returned with its
  // own index. On a tie the first crossing stays.
  if (res.nombre >= 2 && res.point[1][size_t(k)] < res.point[0][size_t(k)]) j = 1;
  pv_point = res.point[size_t(j)];
  pv_indice = res.indice[size_t(j)];
  return true;
}

}  // namespace

// Edge i runs from corner i to corner i + 1. The ends of the two edges are compared crosswise and
// the midpoint of the closer pair is returned, which is the shared corner itself when the edges
// touch. Indices are clamped into the list, and an empty list leaves pv_O as the caller set it.
void couture_ops::GetCoinCommunAretes(const t_couture&, int32_t p_idCoinAv1, int32_t p_idCoinAv2,
                                      const t_polygone_2d& p_coins, t_vect2& pv_O) {
  const int32_t n = p_coins.Count();
  auto K = [&](int32_t i) { return of(p_coins.Items()[size_t(std::clamp(i, 0, std::max(n - 1, 0)))]); };
  if (n == 0) return;
  const int32_t a = p_idCoinAv1, b = p_idCoinAv2;
  // For edges 2 and 3, K(3) - K(2 + 1) is zero, so the second branch averages corner 3 with
  // itself. Given as 3 then 2, the first branch is taken and gives corner 3 too.
  if (norm2(K(b) - K(a + 1)) > norm2(K(a) - K(b + 1))) pv_O = single(0.5 * (K(a) + K(b + 1)));
  else pv_O = single(0.5 * (K(b) + K(a + 1)));
}

// Starts from the corner O shared by the two edges and the known end Q. The inner vertex C is
// found by turning Q about O by p_angle1 and scaling by p_distance, a ratio of |Q - O|: 0.5 with Q
// 10 away puts C 5 from O. A second leg leaves C at p_angle2 from the direction of Q, and its
// crossing with the outline is the other end. On false the outputs are untouched.
bool couture_ops::PlacerSelonDefinitionPatch(t_couture& p_couture, const t_vect2& p_autreExtremite, t_vect2& pv_C,
                                             t_vect2& pv_extremite, int32_t& pv_indice, float p_angle2,
                                             float p_distance, float p_angle1) {
  t_contour_zone* contour = p_couture.Get_ContourParent();
  t_polygone_2d* coins = contour ? contour->Get_coins_projete() : nullptr;
  t_polygone_2d* R = contour ? contour->Get_polygone_projete() : nullptr;
  if (!coins || !R || R->Count() < 2) return false;
  t_vect2 Ov{};
  couture_ops::GetCoinCommunAretes(p_couture, p_couture.f_indiceCoinAv1, p_couture.f_indiceCoinAv2, *coins, Ov);
  const V2 O = of(Ov), Q = of(p_autreExtremite);
  V2 M = O + rotate(Q - O, p_angle1);
  // The angle carries no side of its own: when the first turn leaves the outline, the opposite
  // turn is taken, and that one is not tested again.
  if (!R->est_interieur(single(M))) M = O + rotate(Q - O, -p_angle1);
  const V2 C = O + double(p_distance) * (M - O);
  // The sign of the angle between Q and O, seen from C, makes the second leg turn towards the
  // corner whichever side the patch opens on.
  const double e = signed_angle(Q - C, O - C);
  const V2 dir = rotate(Q - C, e > 0 ? p_angle2 : -p_angle2);
  t_res_idpoly res;
  IntersectionDroitePolyDeuxExtremes(*R, single(C), single(dir), res);
  // Meeting the outline nowhere, the end keeps its point and index.
  if (res.nombre < 1) return false;
  int32_t j = 0;
  if (res.nombre >= 2) {
    // The wanted crossing lies beyond C, away from Q, as seen from O. With C at 40 degrees from Q,
    // a first crossing at 90 gives 40 * 50 > 0 and is kept; one at 10 gives 40 * -30 < 0, so the
    // second is taken.
    const double g1 = signed_angle(Q - O, C - O);
    const double g2 = signed_angle(C - O, of(res.point[0]) - O);
    if (g1 * g2 < 0) j = 1;
  }
  pv_extremite = res.point[size_t(j)];
  pv_indice = res.indice[size_t(j)];
  pv_C = single(C);
  return true;
}

void couture_ops::AppliquerPointControlePatch(t_couture& p_couture, const t_vect2& p_C) {
  if (!p_couture.f_courbe) return;
  if (couture_regles::EstChaineAncres(p_couture.f_courbe.get())) {
    // Extra inner anchors are removed until three points remain; the loop also ends when
    // suppression_point refuses, so it cannot spin on a chain without that id.
    while (p_couture.f_courbe->GetNbPointsControle() > 3 && p_couture.f_courbe->suppression_point(kIdAncreMilieu)) {
    }
    // A chain with only its two ends has no inner anchor to move, so one is created halfway before
    // p_C is assigned to it.
    if (p_couture.f_courbe->GetNbPointsControle() <= 2) p_couture.f_courbe->diviser(0.5f);
    p_couture.f_courbe->set_point_controle(kIdAncreMilieu, p_C);
  } else {
    p_couture.f_courbe->set_point_controle(1, p_C);
  }
  p_couture.invaliderCouture();
}

bool couture_ops::PlacerSelonSpreaderPatch(t_couture& p_couture, int32_t p_idSpreader, t_vect2& pv_extremiteHaut,
                                           t_vect2& pv_U, t_vect2& pv_Lo, t_vect2& pv_extremiteBas,
                                           int32_t& pv_indiceHaut, int32_t& pv_indiceBas, float p_frontOffset,
                                           float p_lowerSideAngle) {
  t_voile_zones* voile = couture_regles::VoileDeCouture(p_couture);
  t_contour_zone* contour = p_couture.Get_ContourParent();
  t_polygone_2d* R = contour ? contour->Get_polygone_projete() : nullptr;
  if (!voile || !R || R->Count() < 2) return false;
  t_liste_vect3 positions;
  t_liste_reels largeurs;
  couture_regles::GetSpreaderPosFromSpreaderPatchesMeasurements(voile, p_couture.f_parent, positions, largeurs);
  // An id outside either list, such as -1, goes on to the default patch. So does a measured band
  // with a corner outside the outline or a side that does not cross it.
  if (p_idSpreader >= 0 && p_idSpreader < positions.Count() && p_idSpreader < largeurs.Count()) {
    const double w = largeurs.Items()[size_t(p_idSpreader)];
    const V2 S = of(contour->Projeter_Point3d_Sur_PlanRef(positions.Items()[size_t(p_idSpreader)]));
    // The band is as high as the width w and centred on the spreader: with S = (3, 10), w = 0.4
    // and an offset of 0.5, U is (3.2, 10.2) and Lo is (3.2, 9.8).
    const V2 U{S.x + w * p_frontOffset, S.y + w / 2}, Lo{S.x + w * p_frontOffset, S.y - w / 2};
    if (R->est_interieur(single(U)) && R->est_interieur(single(Lo))) {
      const V2 dBas = rotate({-1, 0}, p_lowerSideAngle);
      if (CroisementMinimal(*R, single(U), {-1, 0}, 0, pv_extremiteHaut, pv_indiceHaut) &&
          CroisementMinimal(*R, single(Lo), single(dBas), 0, pv_extremiteBas, pv_indiceBas)) {
        pv_U = single(U);
        pv_Lo = single(Lo);
        return true;
      }
    }
  }
  // The default patch, next to the clew.
  t_skeleton* sk = p_couture.f_parent->SkeletonDeLaZone();
  // The skeleton is needed by the default patch alone, so a measured patch is placed even when
  // there is none.
  if (!sk) return false;
  const t_triangle t = sk->GetTriangle();
  const V2 C0 = of(contour->Projeter_Point3d_Sur_PlanRef(t.ecoute));
  const V2 amure = of(contour->Projeter_Point3d_Sur_PlanRef(t.amure));
  const V2 corne = of(contour->Projeter_Point3d_Sur_PlanRef(t.corne));
  const double l1 = norm(amure - C0), l2 = norm(corne - C0);
  const V2 u1 = unit(amure - C0), u2 = unit(corne - C0);
  // s points along the bisector of the two sides that leave the clew. U and Lo then lie about 1.5
  // times its length from the clew, turned slightly to either side.
  const V2 s = (std::min(l1, l2) / kFractionSpreaderPatchDefaut) * unit(u1 + u2);
  const V2 centre = C0 + s;
  const V2 U = centre + rotate(0.5 * s, kAngleSpreaderPatchDefaut);
  const V2 Lo = centre + rotate(0.5 * s, -kAngleSpreaderPatchDefaut);
  CroisementMinimal(*R, single(U), {-1, 0}, 0, pv_extremiteHaut, pv_indiceHaut);
  // Unlike the measured patch, the lower side runs vertically here, so the crossing is chosen by
  // its smaller y (k = 1).
  CroisementMinimal(*R, single(Lo), {0, -1}, 1, pv_extremiteBas, pv_indiceBas);
  pv_U = single(U);
  pv_Lo = single(Lo);
  return true;
}

void couture_ops::AppliquerPointsControleSpreaderPatch(t_couture& p_couture, const t_vect2& p_U, const t_vect2& p_Lo) {
  if (!p_couture.f_courbe) return;
  if (couture_regles::EstChaineAncres(p_couture.f_courbe.get())) {
    // The chain is cut back to its two ends first, so that the two divisions below create exactly
    // the anchors that receive p_U and p_Lo.
    while (p_couture.f_courbe->GetNbPointsControle() > 2 && p_couture.f_courbe->suppression_point(kIdAncreMilieu)) {
    }
    p_couture.f_courbe->diviser(1.0f / 3);
    p_couture.f_courbe->diviser(2.0f / 3);
    p_couture.f_courbe->set_point_controle(kIdAncreMilieu, p_U);
    p_couture.f_courbe->set_point_controle(kIdAncre2, p_Lo);
  } else {
    // Such a curve takes a single inner point here, so p_Lo is not used.
    p_couture.f_courbe->set_point_controle(1, p_U);
  }
  p_couture.invaliderCouture();
}

// Finds the point F at a stored developed distance along the support edge, then puts the handle on
// the line from the end E to F: a ratio of 0.25 with F 8 away gives a handle 2 from E.
// RemplirTangenteDepuisCroisement does the reverse. It returns false, leaving pv_point alone, for
// a support of -1 or one without a following corner.
bool couture_ops::CalculerPointTangenteBezier(t_couture&, const t_dispoContraintesTgteBezier& p_tgte,
                                              const t_polygone_3d& p_contour3d, const t_vect2& p_extremite,
                                              t_contour_zone& p_contour, const t_polygone_2d&, t_vect2& pv_point) {
  const t_liste_indice* idCoins = p_contour.indices_coins();
  const int32_t k = p_tgte.idPolySupport;
  if (!idCoins || k < 0 || k + 1 >= idCoins->Count()) return false;
  const int32_t a = idCoins->Items()[size_t(k)], b = idCoins->Items()[size_t(k + 1)];
  const auto& P = p_contour3d.Items();
  const int32_t n = p_contour3d.Count();
  if (a < 0 || a >= n) return false;
  const double L = couture_regles::LongueurDevEntre(p_contour3d, a, b);
  // The field is used as a fraction, not a percentage: 0.25 on an edge of length 8 gives t = 2.
  const double t = L * p_tgte.posPolySupportPercentLDev;
  V2 F;
  if (t <= 0) {
    const t_vect2 A = p_contour.Projeter_Point3d_Sur_PlanRef(P[size_t(a)]);
    const t_vect2 B = p_contour.Projeter_Point3d_Sur_PlanRef(P[size_t(std::min(a + 1, n - 1))]);
    // A negative t extends the first segment backwards past corner a: t = -1 lies one unit before
    // it.
    F = of(A) + t * unit(of(B) - of(A));
  } else {
    double cumul = 0;
    int32_t i = a;
    // The walk does not stop at corner b, so a fraction above 1 continues on the following edges.
    // Past the end of the outline, X stays at its last point.
    V3 X = of(P[size_t(n - 1)]);
    for (; i + 1 < n; ++i) {
      const double l = norm(of(P[size_t(i + 1)]) - of(P[size_t(i)]));
      if (t <= cumul + l) {
        const double f = l > 0 ? (t - cumul) / l : 0;
        X = of(P[size_t(i)]) + f * (of(P[size_t(i + 1)]) - of(P[size_t(i)]));
        break;
      }
      cumul += l;
    }
    F = of(p_contour.Projeter_Point3d_Sur_PlanRef(single(X)));
  }
  const V2 E = of(p_extremite);
  const V2 T = E + double(p_tgte.ratio) * (F - E);
  if (!std::isfinite(T.x) || !std::isfinite(T.y)) return false;
  pv_point = single(T);
  return true;
}

void couture_ops::GetPointControleMilieu(t_couture& p_couture, t_vect2& pv_point) {
  if (!p_couture.f_courbe) return;
  if (couture_regles::EstChaineAncres(p_couture.f_courbe.get())) {
    // Indices 0 and 2 name the two ends, so a chain without an inner anchor answers with the
    // midpoint between them.
    if (p_couture.f_courbe->GetNbPointsControle() < 3)
      pv_point =
          single(0.5 * (of(p_couture.f_courbe->get_point_controle(0)) + of(p_couture.f_courbe->get_point_controle(2))));
    else pv_point = p_couture.f_courbe->get_point_controle(kIdAncreMilieu);
  } else {
    pv_point = p_couture.f_courbe->get_point_controle(1);
  }
}

// The support record from a crossing X of the handle line on outline segment p_idSeg.
static void RemplirTangenteDepuisCroisement(t_dispoContraintesTgteBezier& p_tgte, t_contour_zone& p_contour,
                                            const V2& E, const V2& v, const V2& X, int32_t p_idSeg, double h) {
  int32_t av = -1, ap = -1;
  p_contour.get_indiceCoinAvantEtApres(p_idSeg, av, ap);
  const double d = norm(X - E);
  // A crossing on E itself gives no direction, and one without a preceding corner gives no edge.
  // Support -1 marks the record as unusable, and CalculerPointTangenteBezier refuses it.
  if (d == 0 || av < 0) {
    p_tgte.ratio = 0;
    p_tgte.idPolySupport = -1;
    return;
  }
  p_tgte.idPolySupport = av;
  const t_polygone_2d* R = p_contour.Get_polygone_projete();
  const t_polygone_3d* P = p_contour.polygone();
  const t_liste_indice* idCoins = p_contour.indices_coins();
  float pos = 0;
  if (R && P && idCoins && av + 1 < idCoins->Count() && p_idSeg >= 0 && p_idSeg + 1 < std::min(R->Count(), P->Count())) {
    const int32_t a = idCoins->Items()[size_t(av)], b = idCoins->Items()[size_t(av + 1)];
    const V2 A = of(R->Items()[size_t(p_idSeg)]), B = of(R->Items()[size_t(p_idSeg + 1)]);
    const double lAB = norm(B - A);
    const double f = lAB > 0 ? norm(X - A) / lAB : 0;
    const double l3 = norm(of(P->Items()[size_t(p_idSeg + 1)]) - of(P->Items()[size_t(p_idSeg)]));
    // The fraction is measured on the projected segment and applied to its 3D length: X at 1 along
    // a projected 4 gives f = 0.25, and a 3D length of 4.4 then adds 1.1 to the length from corner
    // a.
    const double x = couture_regles::LongueurDevEntre(*P, a, p_idSeg) + f * l3;
    pos = couture_regles::QuotientFini(x, couture_regles::LongueurDevEntre(*P, a, b), 0);
  }
  p_tgte.posPolySupportPercentLDev = pos;
  // A crossing behind E needs a negative ratio to bring the handle back to its side: handle at +2
  // and X at -4 give -0.5, and -0.5 * -4 = 2.
  p_tgte.ratio = float(dot(X - E, v) < 0 ? -h / d : h / d);
}

void couture_ops::MAJTangenteBezierSelonPositionCourante(t_couture& p_couture, t_dispoContraintesTgteBezier& p_tgte,
                                                         const t_vect2& p_extremite, t_contour_zone& p_contour,
                                                         const t_vect2& p_poignee) {
  const t_polygone_2d* R = p_contour.Get_polygone_projete();
  if (!R) return;
  const V2 E = of(p_extremite), T = of(p_poignee), v = T - E;
  const double h = norm(v);
  t_res_idpoly res;
  IntersectionDroitePolyDeuxExtremes(*R, p_extremite, single(v), res);
  // After this the second crossing is the one farther along the handle's direction.
  if (res.nombre >= 2 && dot(of(res.point[1]) - of(res.point[0]), v) < 0) InverserResIdPoly(res);
  // When that crossing is E itself, the handle points out of the outline, and support must come
  // from the extended outline.
  if (res.nombre >= 2 && norm2(of(res.point[1]) - E) >= kDistanceCarreNulle) {
    RemplirTangenteDepuisCroisement(p_tgte, p_contour, E, v, of(res.point[1]), res.indice[1], h);
    return;
  }
  // Set before the search, so an early return or a search without result leaves the record
  // unsupported.
  p_tgte.idPolySupport = -1;
  if (!p_couture.f_AncragePossibleSurContourEtendu || h == 0) return;
  t_liste_polygone_2d extensions;
  t_liste_indice indices;
  p_contour.get_ExtensionsPolyContour(&extensions, &indices);
  bool trouve = false;
  V2 meilleur{};
  int32_t idMeilleur = -1;
  for (int32_t x = 0; x < extensions.Count(); ++x) {
    const t_polygone_2d* ext = extensions.get_element(x);
    if (!ext) continue;
    t_res_idpoly rx;
    IntersectionDroitePolyProchesOrientee(*ext, p_extremite, single(v), rx);
    // ChoisirIntersectionDevant: of the crossings ahead of E by more than h / 100, the nearer.
    bool devant = false;
    V2 X{};
    for (int32_t j = 0; j < rx.nombre && j < 2; ++j) {
      const V2 Y = of(rx.point[size_t(j)]);
      if (dot(Y - E, unit(v)) <= h / 100) continue;
      if (!devant || norm(Y - E) < norm(X - E)) X = Y, devant = true;
    }
    if (!devant) continue;
    // Between extensions, the crossing nearest the handle T wins, whereas within one extension the
    // nearest to E was kept.
    if (!trouve || norm(X - T) < norm(meilleur - T)) {
      meilleur = X;
      idMeilleur = x < indices.Count() ? indices.Items()[size_t(x)] : -1;
      trouve = true;
    }
  }
  if (trouve) RemplirTangenteDepuisCroisement(p_tgte, p_contour, E, v, meilleur, idMeilleur, h);
}
