// Seams placed by the geometry of a sail corner or edge: cut-aways across a corner,
// seams that follow a sail edge, and the inner edge of the UV strip of a furling sail.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_ajustement.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_regles.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"

using namespace dbl;

namespace {

// Distance between the two points taken on an edge to get its direction at a cut-away end.
constexpr double kPasSecondPointCutAway = 0.001;
constexpr int32_t kNbToursAjustementCutAway = 151;
constexpr double kPasInitialCutAway = 0.02;
// Each round shortens the step, so all the steps together stay below 0.02 / (1 - 0.95) = 0.4. The
// starting position computed in PositionnerCutAway must therefore already be near the solution.
constexpr double kReductionPasCutAway = 0.95;
constexpr double kToleranceCutAway = 1e-5;
constexpr float kFacteurRetraitExtremitesBord = 0.1f;
constexpr double kFractionProlongementBord = 5;
// UV strips.
constexpr double kSeuilDeltaDiametre = 1e-6;
constexpr double kLongueurGeodesiqueMin = 0.001;
constexpr int32_t kNbEchantillonsBord = 50;
// Fewer samples than the 50 divisions of the edge: positions 0 to 39 are tried, so the search ends
// at 78 percent of the length.
constexpr int32_t kNbEchantillonsMax = 40;
constexpr int32_t kNbBissectionsMax = 40;
constexpr double kToleranceRechercheDistance = 0.001;
constexpr double kSeuilMarge = 1e-4;
constexpr float kSeuilTangente = 0.001f;

t_vect2 Plan(const t_vect3& p) { return {p[0], p[1]}; }

// The skeleton outline edge of a code (0 leech, 1 head, 2 luff, 3 foot).
t_polygone_3d& BordSquelette(t_skeleton& p_sk, int32_t p_code) {
  // Returns the skeleton's own polyline by reference, so a caller that wants to alter it must work
  // on a copy. Codes outside 0 to 2 give the foot.
  t_Contour& C = p_sk.contour();
  switch (p_code) {
    case 0: return C.Polygone_chute();
    case 1: return C.Polygone_corne();
    case 2: return C.Polygone_guindant();
    default: return C.Polygone_bordure();
  }
}

}  // namespace

// Returns an existing point, with no interpolation: the first one, going away from the chosen end,
// whose straight distance to that end reaches p_distance. If none is far enough the opposite end
// is returned, and an empty polyline gives the origin.
t_vect3 PointADistanceCordeExtremite(const t_polygone_3d& p_poly, bool p_depuisDebut, float p_distance) {
  const int32_t n = p_poly.Count();
  if (n == 0) return {0, 0, 0};
  const V3 E = of(p_poly.Items()[size_t(p_depuisDebut ? 0 : n - 1)]);
  t_vect3 dernier = p_poly.Items()[size_t(p_depuisDebut ? 0 : n - 1)];
  for (int32_t k = 0; k < n; ++k) {
    dernier = p_poly.Items()[size_t(p_depuisDebut ? k : n - 1 - k)];
    if (norm(of(dernier) - E) >= p_distance) return dernier;
  }
  return dernier;
}

// ---- Following a sail edge

void couture_ops::AdapterAuBordVoile(t_couture& p_couture) {
  // Codes 0 to 3 follow an edge of the skeleton and 4 to 7 the final edge of the same rank, so 6
  // means the final luff. Any other code leaves the seam as it is.
  if (p_couture.f_AdaptToSailEdge < 0 || p_couture.f_AdaptToSailEdge > 7 || !p_couture.f_parent || !p_couture.f_courbe)
    return;
  t_contour_zone* contour = p_couture.Get_ContourParent();
  t_skeleton* sk = p_couture.f_parent->SkeletonDeLaZone();
  if (!contour || !sk) return;
  t_polygone_3d E;
  if (p_couture.f_AdaptToSailEdge <= 3) {
    E.transfererFrom(BordSquelette(*sk, p_couture.f_AdaptToSailEdge));
  } else {
    const int32_t bords[4] = {0, 1, 2, 3};
    if (!couture_regles::FillPolyBordFinal(couture_regles::VoileDeCouture(p_couture),
                                           bords[p_couture.f_AdaptToSailEdge - 4], p_couture.GetTypePlanParent() == 1,
                                           E))
      return;
  }
  if (E.Count() < 2) return;
  const V2 a = of(Plan(p_couture.f_courbe->Point1())), b = of(Plan(p_couture.f_courbe->Point2()));
  std::unique_ptr<t_polygone_2d> Q = contour->Projeter_Poly3d_Sur_PlanRef(E);
  Q->EditValues([&](std::vector<t_vect2>& q) {
    // The edge is put in the direction of the seam, so that the projection of the first end comes
    // before that of the second and the copy loop below goes forward.
    if (dot(of(q.back()) - of(q.front()), b - a) < 0) std::reverse(q.begin(), q.end());
    // Each end of the edge is prolonged by a fifth of its chord, 2 for a chord of 10, so a seam
    // end lying a little beyond the edge still projects on its prolongation. Both directions are
    // read before the insertion, which shifts the indices.
    const double prolongement = norm(of(q.back()) - of(q.front())) / kFractionProlongementBord;
    const V2 dDebut = unit(of(q[0]) - of(q[1])), dFin = unit(of(q[q.size() - 1]) - of(q[q.size() - 2]));
    q.insert(q.begin(), single(of(q.front()) + prolongement * dDebut));
    q.push_back(single(of(q.back()) + prolongement * dFin));
  });
  int32_t ia = -1, ib = -1;
  t_vect2 pa{}, pb{};
  ProjeterPointSurPolyIndice(single(a), *Q, ia, pa);
  ProjeterPointSurPolyIndice(single(b), *Q, ib, pb);
  if (ia < 0 || ib < 0) return;
  t_polygone_2d R;
  R.ajouter(pa);
  // Keeps the part of the edge between the two projections: with ia = 2 and ib = 5 the points 3, 4
  // and 5 go between pa and pb. When both fall on the same segment the result is just pa and pb.
  for (int32_t i = ia + 1; i <= ib && i < Q->Count(); ++i) R.ajouter(Q->Items()[size_t(i)]);
  R.ajouter(pb);
  R.RetirerPointsTropProchesLimitesMethode2(kFacteurRetraitExtremitesBord);
  if (R.Count() < 2) return;
  AjusterCourbeCubikSurPolyligne(*p_couture.f_courbe, R, /*p_affinerTangentes=*/true, /*p_limiterPo=*/false,
                                 /*p_ecartPoMax=*/0, /*p_borneC=*/true, /*p_borneT=*/true, /*p_ajusterCustom=*/false,
                                 /*p_fixerTav=*/true, /*p_fixerTar=*/true, /*p_mode=*/0, /*p_lisser=*/false,
                                 /*p_chercherPo=*/true);
  // The curve has changed, so what the seam derived from it must be computed again.
  p_couture.invaliderCouture();
}

// ---- Cut-aways

namespace {

// How a corner is built: the two edges that meet there, which end of each is the corner, and the
// position modes written to the seam's constraints.
struct t_coinCutAway {
  int32_t bordB, bordD;        // skeleton edge codes
  bool bDepuisDebut, dDepuisDebut;
  uint8_t modeP1, modeP2;
};

// The table also fixes the direction of the skeleton edges: the leech starts and the foot ends at
// the clew, the luff and the foot start at the tack, and the luff ends where the head starts.
// Other seam types return false.
bool CoinCutAway(t_TypeCouture p_type, t_coinCutAway& pv_coin) {
  switch (p_type) {
    case H_CutAwayClew: pv_coin = {0, 3, true, false, 2, 1}; return true;
    case H_CutAwayTack: pv_coin = {2, 3, true, true, 1, 2}; return true;
    case H_CutAwayHead: pv_coin = {2, 1, false, true, 2, 1}; return true;
    default: return false;
  }
}

// The point at developed distance p_d from the corner end of the edge.
t_vect3 PointDepuisCoin(const t_polygone_3d& p_bord, bool p_depuisDebut, double p_d) {
  // On an edge of 10 a distance of 2 gives position 2, or 8 when the corner is at the end of the
  // edge.
  const double L = p_bord.longueur_dev();
  return p_bord.PointaDev(float(p_depuisDebut ? p_d : L - p_d), true, true);
}

}  // namespace

// Works in two stages: it lays the seam as a straight line across the corner, then moves its
// middle control point until the measured distances match p_BC and p_DC. The early returns up to
// the outline crossing change nothing; later ones leave the straight seam in place, as does a
// definition mode other than 0 or 1.
void couture_ops::PositionnerCutAway(t_couture& p_couture, int8_t p_codePositionnement, int8_t p_modeDefinition,
                                     float p_AB, float p_BC, float p_AD, float p_DC, t_TypeCouture p_type,
                                     int8_t p_modeTracage) {
  t_coinCutAway coin{};
  if (!CoinCutAway(p_type, coin) || !p_couture.f_parent || !p_couture.f_courbe) return;
  t_contour_zone* contour = p_couture.Get_ContourParent();
  t_skeleton* sk = p_couture.f_parent->SkeletonDeLaZone();
  if (!contour || !sk || !contour->Get_polygone_projete()) return;
  const t_polygone_3d EB = BordSquelette(*sk, coin.bordB), ED = BordSquelette(*sk, coin.bordD);
  if (EB.Count() < 2 || ED.Count() < 2) return;
  // Half the shorter chord gives one point on each edge at about the same distance from the
  // corner. They define only the line that cuts the outline; the wanted distances p_AB and p_AD go
  // into the constraints.
  const double l = 0.5 * std::min(EB.longueur_corde(), ED.longueur_corde());
  const V2 lB = of(contour->Projeter_Point3d_Sur_PlanRef(PointADistanceCordeExtremite(EB, coin.bDepuisDebut, float(l))));
  const V2 lD = of(contour->Projeter_Point3d_Sur_PlanRef(PointADistanceCordeExtremite(ED, coin.dDepuisDebut, float(l))));
  const V2 B = of(contour->Projeter_Point3d_Sur_PlanRef(PointDepuisCoin(EB, coin.bDepuisDebut, p_AB)));
  const V2 B2 = of(contour->Projeter_Point3d_Sur_PlanRef(
      PointDepuisCoin(EB, coin.bDepuisDebut, p_AB + kPasSecondPointCutAway)));
  const V2 D = of(contour->Projeter_Point3d_Sur_PlanRef(PointDepuisCoin(ED, coin.dDepuisDebut, p_AD)));
  const V2 D2 = of(contour->Projeter_Point3d_Sur_PlanRef(
      PointDepuisCoin(ED, coin.dDepuisDebut, p_AD + kPasSecondPointCutAway)));
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(*contour->Get_polygone_projete(), single(lD), single(lB - lD), res);
  if (!res.inter_Ok) return;

  p_couture.set_p1_p2(res.point[0], res.point[1], res.indice[0], res.indice[1]);
  p_couture.f_courbe->SetIsPolyline(true);
  t_dispoContraintes& d = p_couture.f_dispoContraintes;
  d.AngleCstP1 = d.AngleCstP2 = false;
  d.modeP1 = coin.modeP1;
  d.modeP2 = coin.modeP2;
  d.ratioP1 = d.ratioP2 = 0.5f;
  // The line runs from the D edge to the B edge, so P1 takes the D distance and P2 the B distance.
  // Swapping them would exchange the two sides of the corner.
  d.longDevToP1 = p_AD;
  d.longDevToP2 = p_AB;
  d.AngleP1 = d.AngleP2 = 0;
  d.RefAngleP1 = d.RefAngleP2 = 0;
  p_couture.CalculerPointsExtremites3D(res.point[0], res.point[1]);
  p_couture.SetTypeCouture(p_type);
  p_couture.f_CutAwayModeTracage = p_modeTracage;
  p_couture.f_CutAwayModeDefinition = p_modeDefinition;
  p_couture.f_CutAwayAB = p_AB;
  p_couture.f_CutAwayBC = p_BC;
  p_couture.f_CutAwayAD = p_AD;
  p_couture.f_CutAwayDC = p_DC;
  p_couture.f_CutAwayParamPositionnementPtIntermediaire = p_codePositionnement;

  int32_t idMilieu = 1;
  // A chain of anchors is first stripped of its inner points, until two remain or a removal is
  // refused, then split at its middle. The new middle point answers to id 10, whereas in a plain
  // curve it is 1.
  if (couture_regles::EstChaineAncres(p_couture.f_courbe.get())) {
    while (p_couture.f_courbe->GetNbPointsControle() > 2 && p_couture.f_courbe->suppression_point(10)) {
    }
    p_couture.f_courbe->diviser(0.5f);
    idMilieu = 10;
  }
  const double s = p_codePositionnement == 1 ? -1 : 1;
  const double o = norm(of(p_couture.f_pointFin) - of(p_couture.f_pointDeb));
  double v = 0, w = 0;
  bool ajuster = false;
  if (p_modeDefinition == 0) {
    if (o > 0) {
      // Places the middle point as the apex of a triangle on the chord o, with sides p_BC and
      // p_DC. For o = 5, BC = 3 and DC = 4, p = 1.8 and the height is 2.4, so v = 0.64 and w =
      // 0.48. v is counted from the D end, hence o - p.
      const double p = (o * o + double(p_BC) * p_BC - double(p_DC) * p_DC) / (2 * o);
      const double h2 = double(p_BC) * p_BC - p * p;
      // An apex beyond either end of the chord, or sides too short to meet, gives no starting
      // position and the seam stays straight.
      if (p > 0 && o - p > 0 && h2 > 0) v = (o - p) / o, w = std::sqrt(h2) / o, ajuster = true;
    }
  } else if (p_modeDefinition == 1) {
    const bool tack = p_type == H_CutAwayTack;
    const V2 dB = unit(B2 - B), dD = unit(D2 - D);
    const V2 nB = perpendicular(dB, tack), nD = perpendicular(dD, !tack);
    const V2 PB = B + double(p_BC) * nB, PD = D + double(p_DC) * nD;
    const double den = cross(dB, dD);
    // In this mode the distances are measured square to the edges: q is where the two edges, each
    // shifted inwards by its distance, cross. For parallel edges there is no crossing and the
    // middle of B and D is used.
    V2 q = 0.5 * (B + D);
    if (std::fabs(den) > 1e-12) q = PB + (cross(PD - PB, dD) / den) * dB;
    const double k = norm(B - D);
    if (k > 0) {
      // Expresses q along and across the chord from D to B, in chord lengths. With D at the
      // origin, B at (4, 0) and q at (1, 1), v = 4 / 16 = 0.25 and w = 0.25.
      v = dot(q - D, B - D) / (k * k);
      w = cross(B - D, q - D) / (k * k);
      // The perpendiculars were taken on the opposite sides for the tack, so the sign is turned
      // back here and the loop can treat w alike for the three corners.
      if (tack) w = -w;
      ajuster = true;
    }
  }
  if (!ajuster) return;
  // Adjustment by steps: the state says which distance overshot last.
  double pas = kPasInitialCutAway;
  int32_t etat = 0;
  const double signeW = p_type == H_CutAwayTack ? s : -s;
  for (int32_t tour = 0; tour < kNbToursAjustementCutAway; ++tour) {
    // The curve must be moved and the seam invalidated before the distances are read, otherwise
    // the measure would describe the previous position.
    p_couture.f_courbe->set_point_controle_adim(idMilieu, {float(v), float(signeW * w)});
    p_couture.invaliderCouture();
    float bc = 0, dc = 0;
    int8_t cote = 0;
    couture_ops::GetPositionPtCutAway(p_couture, bc, dc, cote);
    if (std::fabs(bc - p_BC) < kToleranceCutAway && std::fabs(dc - p_DC) < kToleranceCutAway) break;
    auto changer = [&](int32_t nouvel, int32_t oppose) {
      // The step is halved only when the move directly undoes the last one, that is 1 against 2
      // for w or 3 against 4 for v; this stops the point from swinging around the solution.
      if (etat == oppose) pas /= 2;
      etat = nouvel;
    };
    // Both distances too long means the point stands too far out, so w goes down. If only bc is
    // too long, v grows, which brings the point nearer to B; if only dc is, v shrinks. In the
    // remaining cases w grows.
    if (bc > p_BC && dc > p_DC) changer(1, 2), w -= pas;
    else if (bc > p_BC) changer(3, 4), v += pas;
    else if (dc > p_DC) changer(4, 3), v -= pas;
    else changer(2, 1), w += pas;
    pas *= kReductionPasCutAway;
  }
}

// ---- UV strips

bool CalculerLargeursUV(double p_D, double p_d1, double p_dm, double p_L, t_largeursUV& pv_res) {
  const double C = pi * p_D;
  // Wf, n and W are set before any test, so Wf can be used even when the function returns false.
  // With both diameter increments at zero the two widths equal the tube circumference: 0.314 for a
  // diameter of 0.1.
  pv_res.Wf = (5 * p_d1 + p_dm) * pi / 6 + C;
  pv_res.n = 1;
  pv_res.W = C;
  // A negligible p_dm would make the quadratic coefficient vanish, so the simple values are kept
  // and count as a success.
  if (std::fabs(p_d1) <= kSeuilDeltaDiametre || std::fabs(p_dm) <= kSeuilDeltaDiametre) return true;
  const double a = p_dm * pi / 2, b = (15 * p_d1 - 12 * p_dm) * pi / 6 + C, c = (p_dm - p_d1) * 10 * pi / 3 - p_L;
  const double disc = b * b - 4 * a * c;
  if (disc < 0 || !std::isfinite(disc)) return false;
  const double r1 = (-b + std::sqrt(disc)) / (2 * a), r2 = (-b - std::sqrt(disc)) / (2 * a);
  // n is the larger root of a * n * n + b * n + c = 0, where p_L enters through c. W then grows by
  // p_dm * pi for each further unit of n.
  pv_res.n = std::max(r1, r2);
  pv_res.W = (15 * p_d1 + 21 * p_dm) * pi / 6 + C + p_dm * (pv_res.n - 6) * pi;
  return true;
}

void couture_ops::SetPositionForUV(t_couture& p_couture) {
  // Other curve types are left alone. The results of the two placements are dropped, so a caller
  // cannot learn here whether the seam was placed.
  if (p_couture.f_UVOutlineCurveType == 0) couture_ops::SetPositionForUVLeech(p_couture);
  else if (p_couture.f_UVOutlineCurveType == 3) couture_ops::SetPositionForUVFootOrHead(p_couture);
}

namespace {

// What the UV placements share: the sail, its edges, the root zone's parameters.
struct t_contexteUV {
  t_voile_zones* voile = nullptr;
  t_arbre_zones* racine = nullptr;
  t_contour_zone* contour = nullptr;
  t_polygone_3d chute, guindant, bordure;
  int32_t mode = 0;
  // The k values are lengths added beside an edge, the c values enlarge a computed width: with cL
  // = 0.05 a width of 0.4 becomes 0.42.
  double kL = 0, kT = 0, cL = 0, kF = 0, cF = 0;
  t_largeursUV largeurs;
  // False when the equation for n had no real root; the placements that need W then stop, while Wf
  // remains usable.
  bool racines = false;
  std::unique_ptr<t_polygone_3d> G;
  // True when the seam's first point lies nearer to the leech start than its last. It decides
  // which control point receives which end, so the seam keeps its direction.
  bool inverse = false;
};

// The geodesic G from p_depart to p_cible, and the widths over its length.
bool PreparerUV(t_couture& p_c, t_contexteUV& x, bool p_depuisFinChute) {
  x.voile = couture_regles::VoileDeCouture(p_c);
  x.contour = p_c.Get_ContourParent();
  t_skeleton* sk = p_c.f_parent ? p_c.f_parent->SkeletonDeLaZone() : nullptr;
  if (!x.voile || !x.contour || !sk || !x.voile->PlanDeCoupe()) return false;
  t_plan_zones* plan = p_c.f_parent->f_parent;
  // The furling settings come from the plan's own zone tree when there is one, and from the seam's
  // zone otherwise.
  t_arbre_zones* uv = plan && plan->arbre_zones() ? plan->arbre_zones() : p_c.f_parent;
  x.mode = uv->f_reglages.f_UVParamsFurlingMode;
  x.kL = uv->f_reglages.f_UVParamsCoeffMargeFixeLeech;
  x.kT = uv->f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech;
  x.cL = uv->f_reglages.f_UVParamsCoeffMargeLeech;
  x.kF = uv->f_reglages.f_UVParamsCoeffMargeFixeFoot;
  x.cF = uv->f_reglages.f_UVParamsCoeffMargeFoot;
  x.chute.transfererFrom(sk->contour().Polygone_chute());
  x.guindant.transfererFrom(sk->contour().Polygone_guindant());
  x.bordure.transfererFrom(sk->contour().Polygone_bordure());
  if (x.chute.Count() < 2 || x.guindant.Count() < 2 || x.bordure.Count() < 2) return false;
  x.racine = x.voile->PlanDeCoupe()->arbre_zones();
  const bool versBordure = p_depuisFinChute;
  x.G = couture_regles::calculShortestGeodesicDistance(
      x.voile, x.racine, versBordure ? x.chute.Items().back() : x.chute.Items().front(),
      versBordure ? x.bordure : x.guindant);
  if (!x.G || x.G->longueur_dev() <= kLongueurGeodesiqueMin) return false;
  x.racines = CalculerLargeursUV(uv->f_reglages.f_UVParamsDiametreTubeEnroulement,
                                 uv->f_reglages.f_UVParamsDeltaDiametrePremierTour,
                                 uv->f_reglages.f_UVParamsDeltaDiametreMoyen, x.G->longueur_dev(), x.largeurs);
  const t_polygone_3d& P = p_c.polygone3d();
  if (P.Count() > 0) {
    const V3 Ls = of(x.chute.Items().front());
    x.inverse = norm2(of(P.Items().front()) - Ls) < norm2(of(P.Items().back()) - Ls);
  }
  return true;
}

// Samples E from its start towards H until the distance reaches p_cible, then bisects;
// false when 40 samples never reach it.
bool RechercheDistance(const t_polygone_3d& E, const t_polygone_3d& H, double p_cible, t_vect3& pv_surE,
                       t_vect3& pv_surH) {
  // Each call of distance() also writes pv_surE, so after the bisection it holds the last position
  // tried. The search assumes that the distance to H is small at the start of E and grows along
  // it.
  const double L = E.longueur_dev();
  double h = L / kNbEchantillonsBord, s = 0;
  auto distance = [&](double pos) {
    pv_surE = E.PointaDev(float(pos), true, true);
    return double(H.calculerDistanceMinPtPoly(pv_surE, false));
  };
  bool atteint = false;
  for (int32_t k = 0; k < kNbEchantillonsMax; ++k, s += h) {
    if (distance(s) >= p_cible) {
      atteint = true;
      break;
    }
  }
  if (!atteint) return false;
  // Goes back to the middle of the last interval, then moves by half of the halved step. With h =
  // 0.2 and a hit at 1.0 it tries 0.9, then 0.85 or 0.95.
  s -= h / 2;
  for (int32_t k = 0; k < kNbBissectionsMax; ++k) {
    const double d = distance(s);
    if (std::fabs(d - p_cible) <= kToleranceRechercheDistance) break;
    h /= 2;
    s += d < p_cible ? h / 2 : -h / 2;
  }
  int32_t i = -1;
  H.calculerDistanceMinPtPolyEtRetourneIndiceProche(pv_surE, i, 0, H.Count() - 1, false);
  // Keeps a segment i to i + 1 available when the nearest point is the last one; H needs at least
  // two points for that.
  i = std::clamp(i, 0, H.Count() - 2);
  const V3 A = of(H.Items()[size_t(i)]), B = of(H.Items()[size_t(i + 1)]);
  const double l2 = norm2(B - A);
  const double t = l2 > 0 ? std::clamp(dot(of(pv_surE) - A, B - A) / l2, 0.0, 1.0) : 0;
  pv_surH = single(A + t * (B - A));
  return true;
}

// The angle between the tangents of two edges at their points nearest X and Y.
double AngleEntreBords(const t_polygone_3d& E, const t_vect3& X, const t_polygone_3d& H, const t_vect3& Y) {
  const V3 tE = unit(of(E.TrouveTgteAtIndice(E.trouveIndicePointPlusProche(X, 0), kSeuilTangente)));
  const V3 tH = unit(of(H.TrouveTgteAtIndice(H.trouveIndicePointPlusProche(Y, 0), kSeuilTangente)));
  // The angle lies between 0 and pi. Rounding can push the product slightly beyond 1, where acos
  // has no value, hence the clamp.
  return std::acos(std::clamp(dot(tE, tH), -1.0, 1.0));
}

// The point of H moved from X along H by p_d (back when negative).
t_vect3 DeplacerLeLong(const t_polygone_3d& H, const t_vect3& X, double p_d) {
  return H.PointaDev(float(H.Longueur_Dev_jusqua_Point(X) + p_d), true, true);
}

// The crossing of the line (P, u) with the outline that comes first along u.
bool PremierCroisementDevant(const t_polygone_2d& R, const V2& P, const V2& u, t_vect2& pv_X, t_vect2* pv_second) {
  t_res_idpoly res;
  IntersectionDroitePolyProchesOrientee(R, single(P), single(u), res);
  if (res.nombre < 1) return false;
  int32_t j = 0;
  // The order is decided along u, not by distance from P. When the caller also wants the second
  // crossing, a single one counts as a failure although pv_X is already written.
  if (res.nombre >= 2 && dot(of(res.point[1]) - of(res.point[0]), u) < 0) j = 1;
  pv_X = res.point[size_t(j)];
  if (pv_second) {
    if (res.nombre < 2) return false;
    *pv_second = res.point[size_t(1 - j)];
  }
  return true;
}

// Maps a plane point on the surface, false when it cannot.
bool SurSurface(t_arbre_zones& z, const t_vect2& p, t_vect3& pv_X, t_vect3& pv_N) {
  bool out = true, surMoule = false;
  t_triangleSurface* T = nullptr;
  pv_X = z.Point_PlanRef_To_Surface(p, out, T, surMoule, pv_N, /*p_UseNearestTriangleIfNoInterFound=*/true,
                                    /*p_flatVoileSk=*/false, /*p_forceCalculNonFlatZone=*/false, t_vect3{},
                                    /*p_UseRefPlanOriginReplacementPoint=*/false, /*p_ExcludeSurfaceMargin=*/false,
                                    /*p_modeMultiThread=*/false, T);
  return !out;
}

}  // namespace

// Places one end on the luff or foot, where the leech has come to the distance Wf from it, and the
// other where a parallel to the leech at width W meets the outline. The first end is written to
// the curve before the second is known, so a false return can leave the seam half moved.
bool couture_ops::SetPositionForUVLeech(t_couture& p_couture) {
  t_contexteUV x;
  if (!p_couture.f_courbe || !PreparerUV(p_couture, x, /*p_depuisFinChute=*/false)) return false;
  // The leech geodesic runs from the leech start to the luff (mode not 1) or from the
  // leech end to the foot (mode 1).
  if (x.mode == 1) {
    x.G = couture_regles::calculShortestGeodesicDistance(x.voile, x.racine, x.chute.Items().back(), x.bordure);
    if (!x.G || x.G->longueur_dev() <= kLongueurGeodesiqueMin) return false;
  }
  const bool m1 = x.mode == 1;
  t_polygone_3d E = x.chute;
  // RechercheDistance needs to start where the leech is close to the other edge. The leech starts
  // at the foot, which suits mode 1; for the luff it must be walked from its other end.
  if (!m1) E.EditValues([](std::vector<t_vect3>& points) { std::reverse(points.begin(), points.end()); });

  const t_polygone_3d& H = m1 ? x.bordure : x.guindant;
  t_vect3 surE{}, fin1{};
  if (!RechercheDistance(E, H, x.largeurs.Wf * (1 + x.cL), surE, fin1)) return false;
  if (x.kL > kSeuilMarge || x.kT > kSeuilMarge) {
    const double a = AngleEntreBords(E, surE, H, fin1);
    // To get a margin measured square to the leech, the point must slide along H by the margin
    // over the sine of the angle: 0.05 at 30 degrees takes 0.1. Parallel tangents give no such
    // slide and the point stays.
    if (std::sin(a) != 0) fin1 = DeplacerLeLong(H, fin1, -(x.kL + x.kT) / std::sin(a));
  }
  // Control points 0 and 2 are the two ends of the curve. The end on H goes to 0 when inverse and
  // mode 1 are both true or both false.
  const bool premierEn0 = (!x.inverse && !m1) || (x.inverse && m1);
  p_couture.f_courbe->set_point_controle(premierEn0 ? 0 : 2, x.contour->Projeter_Point3d_Sur_PlanRef(fin1));
  p_couture.invaliderCouture();
  if (!x.racines) return false;
  const double W = x.largeurs.W * (1 + x.cL);
  const V2 P = of(x.contour->Projeter_Point3d_Sur_PlanRef(x.G->PointaDev(float(W), true, true)));
  const V2 R = of(x.contour->Projeter_Point3d_Sur_PlanRef(m1 ? x.chute.Items().back() : x.chute.Items().front()));
  // u follows the leech from the end where the geodesic starts. In mode 1 that is the leech end,
  // so the second point is taken just before it, at 99 percent of the length, and u points
  // backwards.
  const V2 F = of(x.contour->Projeter_Point3d_Sur_PlanRef(
      x.chute.PointaDev(float(m1 ? 0.99 * x.chute.longueur_dev() : W), true, true)));
  const V2 u = unit(F - R);
  const t_polygone_2d& Rz = *x.contour->Get_polygone_projete();
  t_vect2 fin2{};
  if (!PremierCroisementDevant(Rz, P, u, fin2, nullptr)) return false;
  if (x.kL > kSeuilMarge) {
    t_vect3 X1{}, N1{}, X2{}, N2{};
    // The fixed margin is laid out on the surface: a second point slightly further along u gives
    // the direction there, and its product with the normal points sideways. If either point cannot
    // be mapped, fin2 stays without the margin.
    if (SurSurface(*p_couture.f_parent, fin2, X1, N1) &&
        SurSurface(*p_couture.f_parent, single(of(fin2) + 0.001 * u), X2, N2)) {
      const V3 dep = unit(cross(of(X2) - of(X1), of(N1)));
      // u is reversed in mode 1, which also reverses dep, so the sign is changed to match.
      const t_vect3 Y = single(of(X1) + (m1 ? -x.kL : x.kL) * dep);
      if (!PremierCroisementDevant(Rz, of(x.contour->Projeter_Point3d_Sur_PlanRef(Y)), u, fin2, nullptr))
        return false;
    }
  }
  p_couture.f_courbe->set_point_controle(premierEn0 ? 2 : 0, fin2);
  p_couture.f_UVOutlineCurveType = 0;
  p_couture.invaliderCouture();
  p_couture.reconstruireCouture(p_couture.Get_ContourParent());
  return true;
}

// In mode 1 both ends come from one line across the outline, running in the direction from leech
// end to luff end at width W. Otherwise one end lies on the luff, found by distance to the foot,
// and the other near the leech, found by a parallel to the foot.
bool couture_ops::SetPositionForUVFootOrHead(t_couture& p_couture) {
  t_contexteUV x;
  if (!p_couture.f_courbe || !PreparerUV(p_couture, x, /*p_depuisFinChute=*/false)) return false;
  const bool m1 = x.mode == 1;
  if (m1) {
    x.G = couture_regles::calculShortestGeodesicDistance(x.voile, x.racine, x.chute.Items().back(), x.bordure);
    if (!x.G || x.G->longueur_dev() <= kLongueurGeodesiqueMin) return false;
  }
  const t_polygone_2d& Rz = *x.contour->Get_polygone_projete();
  const double W = x.largeurs.W * (1 + x.cF);
  if (m1) {
    if (!x.racines) return false;
    t_vect3 P3 = x.G->PointaDev(float(W), true, true);
    const V2 u = unit(of(x.contour->Projeter_Point3d_Sur_PlanRef(x.guindant.Items().back())) -
                      of(x.contour->Projeter_Point3d_Sur_PlanRef(x.chute.Items().back())));
    V2 P = of(x.contour->Projeter_Point3d_Sur_PlanRef(P3));
    t_vect3 X{}, N{};
    if (SurSurface(*p_couture.f_parent, single(P + 0.01 * u), X, N)) {
      // Shifts the point sideways on the surface by the fixed margin before the line is drawn; it
      // is skipped when the neighbouring point cannot be mapped.
      P3 = single(of(P3) + x.kF * unit(cross(of(X) - of(P3), of(N))));
      P = of(x.contour->Projeter_Point3d_Sur_PlanRef(P3));
    }
    t_vect2 c1{}, c2{};
    if (!PremierCroisementDevant(Rz, P, u, c1, &c2)) return false;
    // u goes from the leech towards the luff, so c1 is on the leech side. An inverse seam starts
    // there, and the other kind starts at c2.
    p_couture.f_courbe->set_point_controle(0, x.inverse ? c1 : c2);
    p_couture.f_courbe->set_point_controle(2, x.inverse ? c2 : c1);
    p_couture.f_UVOutlineCurveType = 3;
    p_couture.invaliderCouture();
    p_couture.reconstruireCouture(p_couture.Get_ContourParent());
    return true;
  }
  t_vect3 surE{}, fin1{};
  if (!RechercheDistance(x.bordure, x.guindant, x.largeurs.Wf * (1 + x.cF), surE, fin1)) return false;
  if (x.kF > kSeuilMarge) {
    const double a = AngleEntreBords(x.bordure, surE, x.guindant, fin1);
    // Slides up the luff, away from the foot, by the fixed margin over the sine of the angle
    // between the two edges.
    if (std::sin(a) != 0) fin1 = DeplacerLeLong(x.guindant, fin1, x.kF / std::sin(a));
  }
  p_couture.f_courbe->set_point_controle(x.inverse ? 2 : 0, x.contour->Projeter_Point3d_Sur_PlanRef(fin1));
  p_couture.invaliderCouture();
  if (!x.racines) return false;
  const t_vect2 P = x.contour->Projeter_Point3d_Sur_PlanRef(x.G->PointaDev(float(W), true, true));
  const V2 R = of(x.contour->Projeter_Point3d_Sur_PlanRef(x.chute.Items().front()));
  const V2 F = of(x.contour->Projeter_Point3d_Sur_PlanRef(x.chute.PointaDev(float(W), true, true)));
  // The foot ends where the leech starts, so this point lies on the foot at W from that shared
  // corner, and E - R gives the foot's direction there.
  const V2 E = of(x.contour->Projeter_Point3d_Sur_PlanRef(
      x.bordure.PointaDev(float(x.bordure.longueur_dev() - W), true, true)));
  t_vect2 X{};
  if (!intersection_segments_2dV2(single(R), single(R + unit(F - R)), P, single(of(P) + unit(E - R)), X))
    return false;
  if (x.kF > kSeuilMarge) {
    t_vect3 X3{}, N{};
    if (SurSurface(*p_couture.f_parent, X, X3, N)) {
      // X3 serves for both edges because X lies on the leech line close to the corner. The slide
      // goes along the leech, again by margin over sine.
      const double a = AngleEntreBords(x.bordure, X3, x.chute, X3);
      if (std::sin(a) != 0) X = x.contour->Projeter_Point3d_Sur_PlanRef(DeplacerLeLong(x.chute, X3, x.kF / std::sin(a)));
    }
  }
  // The end opposite to the one set before the width test; both must be in place before the seam
  // is rebuilt.
  p_couture.f_courbe->set_point_controle(x.inverse ? 0 : 2, X);
  p_couture.f_UVOutlineCurveType = 3;
  p_couture.invaliderCouture();
  p_couture.reconstruireCouture(p_couture.Get_ContourParent());
  return true;
}
