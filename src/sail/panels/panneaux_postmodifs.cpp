// Hem, outline-drawing and yarn-extension records and seam overlap records of a panel,
// found on its internal outline and then pinned on nodes of its mesh to develop.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/panneaux_bords.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_delimitation.h"

namespace {

// A pinned record's 2D points wait for the flattening to place them.
constexpr t_vect2 kPointNonPlace{-999, -999};
// Nodes lying on an outline stretch of a post-modification: 0.001 away at most.
constexpr float kDistanceCarreeSurContour = 1e-6f;
// Segments shorter than this on every coordinate have no direction.
constexpr float kSegmentSansDirection = 1e-13f;

// The helpers below work on squared distances where only a comparison is needed, and take a square
// root only for a real length or angle.
t_vect2 MoinsPM(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
t_vect2 MilieuPM(const t_vect2& a, const t_vect2& b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2}; }
float Dist2PM(const t_vect2& a, const t_vect2& b) {
  const t_vect2 d = MoinsPM(a, b);
  return d[0] * d[0] + d[1] * d[1];
}
t_vect3 Moins3PM(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float Scal3PM(const t_vect3& a, const t_vect3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float Dist3CarreePM(const t_vect3& a, const t_vect3& b) { return Scal3PM(Moins3PM(a, b), Moins3PM(a, b)); }
t_vect3 Vectoriel3PM(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Squared distance from P to segment AB (to A when the segment is a point).
float DistCarreePointSegment3(const t_vect3& P, const t_vect3& A, const t_vect3& B) {
  const t_vect3 AB = Moins3PM(B, A), AP = Moins3PM(P, A);
  const float l2 = Scal3PM(AB, AB);
  // t is the position of the projection of P along AB; clamping it brings a projection beyond an
  // end back to that end. For A = (0, 0, 0), B = (4, 0, 0) and P = (6, 1, 0), t is 24 / 16 = 1.5,
  // clamped to 1, and the result is 4 + 1 = 5.
  float t = l2 > 0 ? Scal3PM(AP, AB) / l2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const t_vect3 H{A[0] + t * AB[0], A[1] + t * AB[1], A[2] + t * AB[2]};
  return Dist3CarreePM(P, H);
}

// In the default rounding mode a tie goes to the even integer: 2.5 gives 2 and 3.5 gives 4.
// Replacing it with a plain round would shift the middle indices computed from it.
int32_t ArrondiPair(double p_valeur) { return int32_t(std::nearbyint(p_valeur)); }

// The width, mark and threshold fields of a hem for edge e (leech, head, luff, foot).
void ChampsOurletBord(const t_arbre_zones& Z, int32_t e, float& w, float& theta, bool& marque) {
  // The edge numbers 0 to 3 are also the positions of the edges in p_bords, and the two functions
  // below use the same order; all of them must change together.
  switch (e) {
    case 0:
      w = Z.f_reglages.f_LeechHemming, theta = Z.f_reglages.f_HemmingsSeamAngleThresholdLeech,
      marque = Z.f_reglages.f_MarkLeechHemming;
      break;
    case 1:
      w = Z.f_reglages.f_HeadHemming, theta = Z.f_reglages.f_HemmingsSeamAngleThresholdHead,
      marque = Z.f_reglages.f_MarkHeadHemming;
      break;
    case 2:
      w = Z.f_reglages.f_LuffHemming, theta = Z.f_reglages.f_HemmingsSeamAngleThresholdLuff,
      marque = Z.f_reglages.f_MarkLuffHemming;
      break;
    default:
      w = Z.f_reglages.f_FootHemming, theta = Z.f_reglages.f_HemmingsSeamAngleThresholdFoot,
      marque = Z.f_reglages.f_MarkFootHemming;
      break;
  }
}

float TailleTraceBord(const t_arbre_zones& R, int32_t e) {
  switch (e) {
    case 0:
      return R.f_reglages.f_LeechEdgeDrawingSize;
    case 1:
      return R.f_reglages.f_HeadEdgeDrawingSize;
    case 2:
      return R.f_reglages.f_LuffEdgeDrawingSize;
    default:
      return R.f_reglages.f_FootEdgeDrawingSize;
  }
}

float ExtensionFilsBord(const t_plan_zones& P, int32_t e) {
  switch (e) {
    case 0: return P.YarnsExtLeech();
    case 1: return P.YarnsExtHead();
    case 2: return P.YarnsExtLuff();
    default: return P.YarnsExtFoot();
  }
}

// coin is an index in the corner polygon, segment the index of the edge's segment nearest to that
// corner.
struct CoinSurBord {
  int32_t coin, segment;
};
// Both values are corner indices. A side that ends on the closing point is stored with fin = 0, so
// that it can be matched with a side starting at corner 0.
struct CoteSurBord {
  int32_t debut, fin;
};

// Corners of C2 (but its closing point) within tau of the edge, with their segment; the
// closing index follows corner 0 when corner 0 is kept first.
std::vector<CoinSurBord> CoinsSurBordOurlet(const t_polygone_2d& C2, const t_polygone_2d& bord, float tau) {
  std::vector<CoinSurBord> coins;
  // The closing point is left out because it repeats corner 0, which would otherwise be tested
  // twice.
  for (int32_t c = 0; c + 1 < C2.Count(); ++c) {
    float d = 0;
    const int32_t s = bord.trouveIndiceDepSegmentPlusProche(C2.get_element(c), d);
    if (s >= 0 && d <= tau) coins.push_back({c, s});
  }
  // Lets the last side be seen as a pair of consecutive indices. With 5 points in C2 and corners
  // 0, 1 and 3 on the edge, the list becomes 0, 1, 3, 4, and the pair 3, 4 is the side that closes
  // the outline.
  if (!coins.empty() && coins.front().coin == 0) coins.push_back({C2.Count() - 1, coins.front().segment});
  return coins;
}

// A side between consecutive corners follows the edge: bent less than pi/8 from it, and
// the outline between its corners close to the edge.
bool CoteLongeBordOurlet(const t_polygone_2d& C2, const t_polygone_2d& Q, const t_polygone_2d& bord,
                         const CoinSurBord& a, const CoinSurBord& b, float tau) {
  t_vect2 u = MoinsPM(C2.get_element(b.coin), C2.get_element(a.coin));
  const int32_t nb = bord.Count();
  if (nb < 2) return false;
  // The direction of the edge is that of the common segment when both corners project on the same
  // one, and otherwise runs between the starts of their two segments. The min keeps the index
  // within the edge when the segment found is its last point.
  t_vect2 v = a.segment == b.segment ? MoinsPM(bord.get_element(std::min(a.segment + 1, nb - 1)), bord.get_element(a.segment))
                                     : MoinsPM(bord.get_element(b.segment), bord.get_element(a.segment));
  // The outline and the edge may run in opposite directions. Turning u round leaves an angle
  // between 0 and pi/2 that measures only the bend.
  if (u[0] * v[0] + u[1] * v[1] < 0) u = {-u[0], -u[1]};
  const double angle = std::atan2(std::fabs(double(u[0]) * v[1] - double(u[1]) * v[0]),
                                  double(u[0]) * v[0] + double(u[1]) * v[1]);
  // Written as a negation so that an angle that is not a number is refused too.
  if (!(angle < kSeuilAngleOurlet)) return false;
  const int32_t i1 = Q.Rechercher_indice_point_le_plus_proche(C2.get_element(a.coin), false);
  const int32_t i2 = Q.Rechercher_indice_point_le_plus_proche(C2.get_element(b.coin), false);
  if (i1 < 0 || i2 < 0) return false;
  const int32_t t = Q.NbPointsEntreIndices(i1, i2, false);
  // With no outline point between the corners there is nothing left to test, and the direction
  // alone decides.
  if (t <= 0) return true;
  // Takes the outline point halfway between the corners. With i1 = 3 and t = 4 points between, (4
  // + 1) / 2 = 2.5 rounds to 2 and k is 5.
  int32_t k = i1 + ArrondiPair((t + 1) / 2.0);
  // The last point of Q repeats the first, so a turn is Count() - 1 steps: with 10 points, index
  // 11 becomes 2.
  if (k > Q.Count() - 1) k -= Q.Count() - 1;
  if (k < 0 || k >= Q.Count()) return false;
  float d = 0;
  bord.trouveIndiceDepSegmentPlusProche(Q.get_element(k), d);
  return d <= tau;
}

// Joins each side with the next one starting where it ends, wrapping after the last.
void JoindreCotesOurlet(std::vector<CoteSurBord>& cotes) {
  // Sides come in corner order, so a side passing corner 0 arrives split between the end and the
  // start of the list. For {0, 1}, {3, 0}, the second side finds the first one after wrapping and
  // becomes {3, 1}.
  size_t j = 0;
  while (j < cotes.size() && cotes.size() > 1) {
    const size_t suivant = j + 1 < cotes.size() ? j + 1 : 0;
    if (cotes[suivant].debut == cotes[j].fin) {
      cotes[j].fin = cotes[suivant].fin;
      // j does not move on after a join, so the lengthened side is tried again with its new
      // neighbour. The size test in the loop keeps a lone side from being joined to itself.
      cotes.erase(cotes.begin() + std::ptrdiff_t(suivant));
      // Erasing an element placed before j shifts the current side down by one.
      if (suivant < j) --j;
    } else {
      ++j;
    }
  }
}

t_vect3 PointOuOrigine3(const t_polygone_3d& p, int32_t i) {
  // A corner missing from the 3D polygon counts as the origin instead of being read out of range.
  return i >= 0 && i < p.Count() ? p.get_element(i) : t_vect3{0, 0, 0};
}

}  // namespace

void zone_panneaux::CalculerPostModifsOurletsPanneau(t_arbre_zones& p_zone, int32_t p_panneau,
                                                     const t_liste_polygone_2d& p_bords,
                                                     t_liste_postModifPanneau& pv_liste, int32_t p_type,
                                                     bool p_seulementBordsLongs) {
  if (p_panneau < 0 || p_panneau >= zone_delimitation::Get_NbPanneaux(p_zone)) return;
  // C2 and C3 are read with the same corner indices, so the two polygons must keep matching
  // numbering. Records are appended to pv_liste, which is not emptied here.
  t_polygone_2d& C2 = zone_contours_panneaux::get_coins_interne_avec_recou(p_zone, p_panneau);
  const t_polygone_3d& C3 = zone_contours_panneaux::get_coins_interne3D_avec_recou(p_zone, p_panneau);
  const t_polygone_2d& Q = zone_contours_panneaux::get_contour_interne(p_zone, p_panneau);
  if (C2.Count() < 2 || Q.Count() < 2) return;
  t_arbre_zones* racine = p_zone.f_parent ? p_zone.f_parent->arbre_zones() : nullptr;
  // Drawing and yarn records, and hems of a zone whose plan type is 0, take their settings from
  // the zone tree of the parent plan. Other hems, or a zone without that tree, use the zone's own
  // settings.
  const t_arbre_zones& Z =
      (p_type != 0 || zone_delimitation::Get_Type_Plan(p_zone) == 0) && racine ? *racine : p_zone;
  float Lmin = Z.f_reglages.f_HemmingsMinimumPanelEdgeLength;
  // In unit 1 the minimum is a fraction of the developed length of the skeleton's outline: 0.05 on
  // an outline of 20 gives 1. Without a skeleton it falls to 0, and any side of positive length
  // then passes.
  if (Lmin > 0 && Z.f_reglages.f_HemmingsMinimumPanelEdgeLengthUnit == 1) {
    t_skeleton* sk = p_zone.SkeletonDeLaZone();
    Lmin *= sk ? sk->contour().Polygone_bordure().longueur_dev() : 0.0f;
  }
  const t_cadre cadre = C2.Cadre(true);
  // The tolerance follows the size of the panel, one thousandth of its larger dimension: a frame
  // of 3 by 5 gives 0.005.
  const float tau = std::max(cadre.largeur, cadre.hauteur) / 1000;
  t_voile_zones* voile = VoileDeZone(p_zone);

  for (int32_t e = 0; e < 4 && e < p_bords.Count(); ++e) {
    // A width left at 0 means that the edge has no record. The threshold keeps its default except
    // for hems, which replace it with the setting of their edge.
    float w = 0, theta = kSeuilAngleOurlet;
    int32_t action = p_type;
    if (p_type == 0) {
      bool marque = true;
      ChampsOurletBord(Z, e, w, theta, marque);
      // An unmarked hem still gives a record, told apart by action 4.
      if (!marque) action = 4;
    } else if (p_type == 1) {
      t_plan_zones* habillage = voile ? voile->PlanHabillage() : nullptr;
      if (habillage && habillage->arbre_zones()) w = TailleTraceBord(*habillage->arbre_zones(), e);
    } else if (p_type == 2 && p_zone.f_parent) {
      w = ExtensionFilsBord(*p_zone.f_parent, e);
    }
    // Also skips a width that is not a number.
    if (!(w > 1e-6f)) continue;
    const t_polygone_2d* bord = p_bords.get_element(e);
    if (!bord) continue;

    const std::vector<CoinSurBord> coins = CoinsSurBordOurlet(C2, *bord, tau);
    std::vector<CoteSurBord> cotes;
    for (size_t k = 0; k + 1 < coins.size(); ++k) {
      // Indices that do not follow each other mean that a corner between them lies off the edge,
      // so the outline leaves the edge there.
      if (coins[k + 1].coin - coins[k].coin != 1) continue;
      if (!CoteLongeBordOurlet(C2, Q, *bord, coins[k], coins[k + 1], tau)) continue;
      const int32_t fin = coins[k + 1].coin == C2.Count() - 1 ? 0 : coins[k + 1].coin;
      cotes.push_back({coins[k].coin, fin});
    }
    // Joined before the length test, so the minimum applies to the whole run along the edge and
    // not to each of its pieces.
    JoindreCotesOurlet(cotes);

    const int32_t nQ = Q.Count();
    for (const CoteSurBord& cote : cotes) {
      const t_vect2 A = C2.get_element(cote.debut), B = C2.get_element(cote.fin);
      int32_t m = Q.Rechercher_indice_point_le_plus_proche(A, true);
      // The first and last points of Q coincide, and the nearest-point search may return either.
      // The start is brought to 0 and the end to nQ - 1, so that a side touching the closing point
      // can be walked forward.
      if (m == nQ - 1) m = 0;
      int32_t o = Q.Rechercher_indice_point_le_plus_proche(B, true);
      if (o == 0) o = nQ - 1;
      const t_vect2 milieu = MilieuPM(A, B);
      int32_t mid = m;
      float best = 1e20f;
      // Walks the outline forward from m to o and keeps the point nearest to the middle of the
      // chord. With nQ = 10, m = 7 and o = 2 it looks at 7, 8, 9, 0, 1, 2. Limiting the search to
      // this stretch keeps a near point on the opposite side of a narrow panel from being chosen.
      for (int32_t k = m, pas = 0; pas < nQ; ++pas) {
        const float d = Dist2PM(Q.get_element(k), milieu);
        if (d < best) best = d, mid = k;
        if (k == o) break;
        k = (k + 1) % nQ;
      }
      // This is the straight distance between the end corners in 3D, not the length measured along
      // the outline.
      const float longueur3d = std::sqrt(Dist3CarreePM(PointOuOrigine3(C3, cote.debut), PointOuOrigine3(C3, cote.fin)));
      if (p_seulementBordsLongs && !(longueur3d > Lmin)) continue;
      t_postModifPanneau r;
      r.vect2Debut = Q.get_element(m);
      r.vect2Fin = Q.get_element(o);
      r.vect2Mid = Q.get_element(mid);
      // At this stage the three indices are positions on the internal outline.
      // AjouterPostModifsPanneauMaillage later replaces them with mesh nodes, and needs the 3D
      // outline to have the same numbering.
      r.indiceNoeudDebut = m;
      r.indiceNoeudFin = o;
      r.indiceNoeudMid = mid;
      r.action = action;
      r.param1 = w;
      r.param2 = theta;
      pv_liste.ajouter(r);
    }
  }
}

void zone_panneaux::AppliquerPostModifPanneaux(t_arbre_zones& p_zone, int32_t p_panneau,
                                               const t_liste_polygone_2d& p_coutures, const t_liste_reels& p_recous,
                                               t_liste_postModifPanneau& pv_liste, int32_t p_type) {
  // Returning here also guarantees that f_parent can be used for the extension below.
  if (!p_zone.f_parent || p_zone.f_parent->YarnsExtSeams() < 1e-4f) return;
  if (p_panneau < 0 || p_panneau >= zone_delimitation::Get_NbPanneaux(p_zone)) return;
  t_polygone_2d P;
  P.transfererFrom(zone_contours_panneaux::get_contour_interne(p_zone, p_panneau));
  for (int32_t s = 0; s < p_coutures.Count() && s < p_recous.Count(); ++s) {
    if (!(p_recous.GET_valeur(s) > 1e-4f) || !p_coutures.get_element(s)) continue;
    t_polygone_2d S;
    S.transfererFrom(*p_coutures.get_element(s));
    const t_res_idpoly res = IntersectionPolyPoly(P, S);
    // A seam concerns the panel only if it crosses its outline at least twice; just the first two
    // crossings are used.
    if (res.nombre < 2) continue;
    const t_vect2 X0 = res.point[0], X1 = res.point[1];
    const int32_t i0 = res.indice[0], i1 = res.indice[1];
    // The crossings lie on outline segments i0 and i1, so the points between them are i0 + 1 to
    // i1. Fewer than two such points leave no stretch to record.
    if (i0 + 1 >= i1) continue;
    const int32_t k0 = S.Rechercher_indice_point_le_plus_proche(X0, true);
    const int32_t k1 = S.Rechercher_indice_point_le_plus_proche(X1, true);
    const int32_t n = std::abs(k0 - k1);
    // Both crossings fall nearest to the same seam point, so the seam gives no middle to tell the
    // two parts of the outline apart.
    if (n == 0) continue;
    // For neighbouring seam points the middle of their segment is used, otherwise the point at the
    // mean index: k0 = 2 and k1 = 5 give 3.5, rounded to 4.
    const t_vect2 M = n == 1 ? MilieuPM(S.get_element(k0), S.get_element(k1))
                             : S.get_element(ArrondiPair((k0 + k1) / 2.0));
    const int32_t km = P.Rechercher_indice_point_le_plus_proche(M, true);
    t_postModifPanneau r;
    // The crossings cut the outline in two, and the part that holds km, the outline point nearest
    // to the seam's middle, is the one along the seam. With i0 = 3 and i1 = 9, km = 6 gives the
    // stretch from 4 to 9, and km = 12 the one from 10, past the closing point, to 3.
    if (i0 <= km && km <= i1) {
      r.indiceNoeudDebut = i0 + 1, r.vect2Debut = X0, r.indiceNoeudFin = i1, r.vect2Fin = X1;
    } else {
      r.indiceNoeudDebut = i1 + 1, r.vect2Debut = X1, r.indiceNoeudFin = i0, r.vect2Fin = X0;
    }
    r.indiceNoeudMid = km, r.vect2Mid = P.get_element(km);
    // With fewer than 5 seam segments between the crossings, the start doubles as the middle, so
    // the record has no middle of its own.
    if (n < 5) r.indiceNoeudMid = r.indiceNoeudDebut, r.vect2Mid = r.vect2Debut;
    r.action = p_type;
    r.param1 = p_zone.f_parent->YarnsExtSeams();
    r.param2 = kSeuilAngleOurlet;
    pv_liste.ajouter(r);
  }
}

namespace {

bool SousPatchExistePM(t_arbre_zones& Z, int32_t i, int32_t j) {
  // The order of the tests matters: the number of contours is asked only for a patch index already
  // known to be in range.
  return i >= 0 && i < Z.NbPatchesInternes() && j >= 0 && j < zone_panneaux::get_NbContourPatchInterne(Z, i);
}

// A point of the panel well inside it, from which the side of a seam is judged.
t_vect2 PointInterieurRecou(const t_polygone_2d& P, float ov) {
  t_vect2 R{0, 0};
  // Starts from the mean of the outline points. The division needs a non-empty polygon, which the
  // caller ensures by refusing outlines of fewer than 3 points.
  for (const t_vect2& p : P.Items()) R[0] += p[0], R[1] += p[1];
  R[0] /= float(P.Count()), R[1] /= float(P.Count());
  // The mean is kept only if it is inside and at least one and a half overlap widths from the
  // outline: an overlap of 0.02 asks for 0.03. Nearer than that, the side test against a seam
  // would be fragile.
  if (P.est_interieur(R) && P.distanceSegmentLePlusProche(R) >= 1.5f * ov) return R;
  const int32_t f = P.trouveIndicePointPlusLoin(R);
  if (f < 0) return R;
  const t_vect2 d = MoinsPM(P.get_element(f), R);
  t_res_idpoly res;
  // Otherwise a line is drawn through R at right angles to the direction of the farthest outline
  // point, and R moves midway between the two nearest crossings. With fewer than two crossings it
  // stays where it was.
  IntersectionDroitePolyDeuxPlusProches(P, R, {-d[1], d[0]}, res);
  if (res.nombre >= 2) R = MilieuPM(res.point[0], res.point[1]);
  return R;
}

}  // namespace

void zone_panneaux::CalculerRecouvrementsPanneau(t_arbre_zones& p_zone, int32_t p_panneau,
                                                 const t_liste_polygone_2d& p_coutures, const t_liste_reels& p_recous,
                                                 const t_liste_Boolean* p_recouADroite,
                                                 const t_liste_Boolean* p_recou2Cotes,
                                                 const t_liste_Boolean* p_traceRecous, t_liste_recouvrement& pv_liste,
                                                 int32_t p_indicePatch, bool p_pourRecouCouturesZone) {
  t_polygone_2d P;
  // The meaning of p_panneau depends on p_indicePatch: a panel number when that is negative,
  // otherwise the number of an internal-patch seam.
  if (p_indicePatch >= 0) {
    // Sub-patch p_indicePatch of internal-patch seam p_panneau.
    if (!SousPatchExistePM(p_zone, p_panneau, p_indicePatch)) return;
    P.transfererFrom(zone_panneaux::get_contour_patchInterne(p_zone, p_panneau, p_indicePatch));
  } else {
    if (p_panneau < 0 || p_panneau >= zone_delimitation::Get_NbPanneaux(p_zone)) return;
    P.transfererFrom(zone_contours_panneaux::get_contour_interne(p_zone, p_panneau));
  }
  if (P.Count() < 3) return;
  for (int32_t s = 0; s < p_coutures.Count() && s < p_recous.Count(); ++s) {
    const float ov = p_recous.GET_valeur(s);
    // An optional list that is absent or too short falls back on a default for each seam: overlap
    // on the right, on one side only, and drawn.
    const bool droite = p_recouADroite && s < p_recouADroite->Count() ? p_recouADroite->GET_valeur(s) : true;
    const bool deuxCotes = p_recou2Cotes && s < p_recou2Cotes->Count() ? p_recou2Cotes->GET_valeur(s) : false;
    const bool trace = p_traceRecous && s < p_traceRecous->Count() ? p_traceRecous->GET_valeur(s) : true;
    if (!(ov > 1e-4f) || !trace || !p_coutures.get_element(s)) continue;
    t_polygone_2d S;
    S.transfererFrom(*p_coutures.get_element(s));
    if (S.Count() < 2) continue;
    t_res_idpoly resP, resS;
    // The two results describe the same crossings, by outline segment in resP and by seam segment
    // in resS.
    IntersectionPolyPolyDetail(P, S, resP, resS);
    if (resP.nombre < 2) continue;
    const t_vect2 X0 = resP.point[0], X1 = resP.point[1];
    const int32_t i0 = resP.indice[0], i1 = resP.indice[1];
    const int32_t j0 = resS.indice[0], j1 = resS.indice[1];

    const t_vect2 R = PointInterieurRecou(P, ov);
    // Crossings may come in either order along the seam. Sorting the segment numbers keeps the
    // fragment in the seam's own direction, on which left and right depend, and the + 1 adds the
    // end of the last segment: j0 = 7 and j1 = 2 give points 2 to 8.
    const int32_t jDeb = std::min(j0, j1), jFin = std::min(std::max(j0, j1) + 1, S.Count() - 1);
    t_polygone_2d F;
    for (int32_t k = jDeb; k <= jFin; ++k) F.Ajouter(S.get_element(k));
    // Only the part of the seam near the panel is used, so a bend further along cannot change the
    // side. The panel gets the overlap if it lies on the requested side, or in any case when both
    // sides do.
    const bool pourCePanneau = F.est_a_droite_par_projection(R) == droite || deuxCotes;
    if (!pourCePanneau || i0 + 1 >= i1) continue;

    const int32_t k0 = S.Rechercher_indice_point_le_plus_proche(X0, true);
    const int32_t k1 = S.Rechercher_indice_point_le_plus_proche(X1, true);
    const int32_t n = std::abs(k0 - k1);
    if (n == 0) continue;
    t_vect2 M;
    if (n == 1) {
      M = MilieuPM(X0, X1);
    } else {
      t_polygone_2d fragment;
      for (int32_t k = std::min(k0, k1); k <= std::max(k0, k1); ++k) fragment.Ajouter(S.get_element(k));
      // Takes the point at half the developed length, then the seam point nearest to it. Unlike a
      // mean index, this stays near the middle when the seam's points are unevenly spaced.
      const t_vect2 demi = fragment.PointaRel(0.5f, fragment.longueur_dev(), false);
      M = S.get_element(S.Rechercher_indice_point_le_plus_proche(demi, true));
    }
    int32_t km = P.trouveIndiceDepSegmentPlusProche(M);
    if (km < 0) continue;
    // The search returns the start of the nearest segment; its end is taken instead when that is
    // closer to M.
    if (km + 1 < P.Count() && Dist2PM(P.get_element(km + 1), M) < Dist2PM(P.get_element(km), M)) ++km;

    t_recouvrement r;
    // The same choice between the two parts of the outline as in AppliquerPostModifPanneaux: km
    // decides whether the stretch runs from i0 to i1 or round through the closing point.
    if (i0 <= km && km <= i1) {
      r.indiceDebut = i0 + 1, r.Vect2Debut = X0, r.indiceFin = i1, r.Vect2Fin = X1;
    } else {
      r.indiceDebut = i1 + 1, r.Vect2Debut = X1, r.indiceFin = i0, r.Vect2Fin = X0;
    }
    r.indiceMilieu = km, r.Vect2Milieu = P.get_element(km);
    // A stretch too short to have a useful middle uses its start instead. With an overlap of 0.02
    // and n = 3, crossings 0.03 apart are under the limit of 0.04, whereas from n = 5 the middle
    // is kept whatever the distance.
    if (n == 1 || (n < 5 && std::sqrt(Dist2PM(X0, X1)) < 2 * ov))
      r.indiceMilieu = r.indiceDebut, r.Vect2Milieu = r.Vect2Debut;
    r.Valeur = ov;
    r.PourRecouCouturesZone = p_pourRecouCouturesZone;
    pv_liste.ajouter(r);
  }
}

void RechercherNoeudCandidatPlusProche(const t_vect3& p_point, const t_3dAdevelopper& p_maillage,
                                       const t_liste_indice& p_candidatsCoutures,
                                       const t_liste_indice& p_candidatsExtremites, int32_t& pv_indice,
                                       int32_t& pv_type, t_vect3& pv_position) {
  // The three outputs are written only when a candidate is found, so the caller must give them
  // their not-found values beforehand. Indices out of range are skipped.
  float best = 1e20f;
  for (int32_t k = 0; k < p_candidatsCoutures.Count(); ++k) {
    const int32_t n = p_candidatsCoutures.get_valeur(k);
    if (n < 0 || n >= p_maillage.f_Noeuds_coutures.Count()) continue;
    const t_vect3 X = p_maillage.f_Noeuds_coutures.get_element(n);
    const float d = Dist3CarreePM(X, p_point);
    if (d < best) best = d, pv_indice = n, pv_type = kTypeNoeudCouture, pv_position = X;
  }
  // best carries over from the seam nodes, so an extremity node wins only if it is strictly
  // nearer. The index has a meaning only with its type, since the two node lists are numbered
  // separately.
  for (int32_t k = 0; k < p_candidatsExtremites.Count(); ++k) {
    const int32_t n = p_candidatsExtremites.get_valeur(k);
    if (n < 0 || n >= p_maillage.f_noeuds_extremites.Count()) continue;
    const t_vect3 X = p_maillage.f_noeuds_extremites.get_element(n);
    const float d = Dist3CarreePM(X, p_point);
    if (d < best) best = d, pv_indice = n, pv_type = kTypeNoeudExtremite, pv_position = X;
  }
}

namespace {

// Target list i of a list of lists (grown as needed), or a new one appended.
template <class ListeListes, class Liste>
Liste& ListeCiblePanneau(ListeListes& p_listes, int32_t p_indice, bool p_nouvelle) {
  auto& listes = p_listes.Items();
  // A negative index also appends a list, as no existing place could match it.
  if (p_nouvelle || p_indice < 0) {
    listes.push_back(std::make_unique<Liste>());
    return *listes.back();
  }
  while (p_listes.Count() <= p_indice) listes.push_back(std::make_unique<Liste>());
  // An entry may exist with a null pointer. The lists are held by pointer, so the reference
  // returned stays valid if the outer list grows later.
  if (!listes[size_t(p_indice)]) listes[size_t(p_indice)] = std::make_unique<Liste>();
  return *listes[size_t(p_indice)];
}

// The outline from a to b forward, both included, wrapping and skipping the closing point.
t_polygone_3d TronconContourPM(const t_polygone_3d& O, int32_t a, int32_t b) {
  t_polygone_3d W;
  const int32_t n = O.Count();
  if (a < 0 || b < 0 || a >= n || b >= n) return W;
  for (int32_t k = a, pas = 0; pas < n; ++pas) {
    W.ajouter(O.get_element(k));
    if (k == b) break;
    k = k + 1 >= n - 1 ? 0 : k + 1;
  }
  return W;
}

// A node lies on the stretch: on one of its points, else on a segment next to its
// nearest point.
bool NoeudSurTroncon(const t_vect3& X, const t_polygone_3d& W) {
  const int32_t n = W.Count();
  // The nearest point is noted during the point test, so that only the two segments that meet
  // there need testing afterwards.
  int32_t plusProche = -1;
  float best = 0;
  for (int32_t k = 0; k < n; ++k) {
    const float d = Dist3CarreePM(X, W.get_element(k));
    if (d < kDistanceCarreeSurContour) return true;
    if (plusProche < 0 || d < best) best = d, plusProche = k;
  }
  for (int32_t s : {plusProche - 1, plusProche}) {
    if (s < 0 || s + 1 >= n) continue;
    const t_vect3 A = W.get_element(s), B = W.get_element(s + 1);
    const t_vect3 AB = Moins3PM(B, A);
    // A segment without length would make the division below 0 / 0.
    if (std::fabs(AB[0]) < kSegmentSansDirection && std::fabs(AB[1]) < kSegmentSansDirection &&
        std::fabs(AB[2]) < kSegmentSansDirection)
      continue;
    const float t = Scal3PM(Moins3PM(X, A), AB) / Scal3PM(AB, AB);
    // No clamping is needed here: a node near the end of a segment was already accepted by the
    // point test. For a segment from 0 to 1 on x and a node at (0.5, 0.0005), t is 0.5 and the
    // squared distance 2.5e-7 is under 1e-6.
    if (t < 0 || t > 1) continue;
    const t_vect3 H{A[0] + t * AB[0], A[1] + t * AB[1], A[2] + t * AB[2]};
    if (Dist3CarreePM(X, H) < kDistanceCarreeSurContour) return true;
  }
  return false;
}

// Panel nodes passing the test, seam nodes and extremity nodes apart.
template <class Test>
void CandidatsPanneau(const t_3dAdevelopper& m, int32_t p_premierCouture, int32_t p_premierExtremite, Test p_test,
                      t_liste_indice& pv_coutures, t_liste_indice& pv_extremites) {
  // Nodes numbered below the first index are never candidates, which lets a caller restrict the
  // search to the nodes added from that index on. A negative first index means from the beginning.
  for (int32_t k = std::max(0, p_premierCouture); k < m.f_Noeuds_coutures.Count(); ++k)
    if (p_test(m.f_Noeuds_coutures.get_element(k))) pv_coutures.ajouter(k);
  for (int32_t k = std::max(0, p_premierExtremite); k < m.f_noeuds_extremites.Count(); ++k)
    if (p_test(m.f_noeuds_extremites.get_element(k))) pv_extremites.ajouter(k);
}

struct NoeudTrouvePM {
  // -1 in both fields is the not-found value, and trouve() relies on type alone.
  int32_t indice = -1, type = -1;
  t_vect3 position{};
  bool trouve() const { return type >= 0; }
};

NoeudTrouvePM NoeudPlusProchePM(const t_vect3& P, const t_3dAdevelopper& m, const t_liste_indice& cC,
                                const t_liste_indice& cE) {
  NoeudTrouvePM n;
  RechercherNoeudCandidatPlusProche(P, m, cC, cE, n.indice, n.type, n.position);
  return n;
}

// A record's start, middle and end outline points and the mesh nodes nearest to them, among
// the nodes p_test(X, W) keeps against the outline stretch W from start to end.
struct TroisNoeudsPM {
  t_vect3 S, Mi, E;
  NoeudTrouvePM d, m, f;
};

// False when one of the three indices is off the outline.
template <class Test>
bool ChercherTroisNoeudsPM(const t_polygone_3d& O, int32_t a, int32_t mi, int32_t b, const t_3dAdevelopper& p_maillage,
                           int32_t p_premierCouture, int32_t p_premierExtremite, Test p_test, TroisNoeudsPM& pv) {
  const int32_t n = O.Count();
  auto dedans = [n](int32_t k) { return k >= 0 && k < n; };
  // An empty outline fails here too, which is how an unknown panel or sub-patch ends up with
  // records that have no nodes.
  if (!dedans(a) || !dedans(mi) || !dedans(b)) return false;
  pv.S = O.get_element(a), pv.Mi = O.get_element(mi), pv.E = O.get_element(b);
  const t_polygone_3d W = TronconContourPM(O, a, b);
  t_liste_indice cC, cE;
  CandidatsPanneau(p_maillage, p_premierCouture, p_premierExtremite, [&](const t_vect3& X) { return p_test(X, W); },
                   cC, cE);
  // The three searches share the same candidates, so a sparse mesh may give the same node for two
  // or three of them.
  pv.d = NoeudPlusProchePM(pv.S, p_maillage, cC, cE);
  pv.m = NoeudPlusProchePM(pv.Mi, p_maillage, cC, cE);
  pv.f = NoeudPlusProchePM(pv.E, p_maillage, cC, cE);
  return true;
}

bool MilieuTropLoin(const t_vect3& Mi, const t_vect3& X, const t_vect3& S, const t_vect3& E) {
  // Dividing the squares by 4 halves the distance: the node may be at most half as far from the
  // middle as the farther end is. With ends 6 and 4 away, the limit is 36 / 4 = 9, a distance of
  // 3.
  return Dist3CarreePM(Mi, X) > std::max(Dist3CarreePM(Mi, S), Dist3CarreePM(Mi, E)) / 4;
}

// The bend at the middle from its cross product, signed against the wanted bend.
float AngleDepuisVectoriel(const t_vect3& a, const t_vect3& b) {
  const float na = std::sqrt(Scal3PM(a, a)), nb = std::sqrt(Scal3PM(b, b));
  // A side of zero length has no direction and counts as no bend.
  if (!(na > 0) || !(nb > 0)) return 0;
  const t_vect3 c = Vectoriel3PM(a, b);
  // The clamp keeps a ratio pushed just above 1 by rounding from making asin return a value that
  // is not a number. The result lies between 0 and pi/2.
  return std::asin(std::clamp(std::sqrt(Scal3PM(c, c)) / (na * nb), 0.0f, 1.0f));
}

bool MilieuCoude(const t_vect3& Mi, const t_vect3& X, const t_vect3& S, const t_vect3& E) {
  const t_vect3 cVoulu = Vectoriel3PM(Moins3PM(Mi, S), Moins3PM(E, Mi));
  const t_vect3 cTrouve = Vectoriel3PM(Moins3PM(X, S), Moins3PM(E, X));
  const float voulu = AngleDepuisVectoriel(Moins3PM(Mi, S), Moins3PM(E, Mi));
  float trouve = AngleDepuisVectoriel(Moins3PM(X, S), Moins3PM(E, X));
  // The angles have no sign of their own. Opposite cross products mean a bend the other way, so a
  // wanted 0.1 and an opposite 0.35 differ by 0.45, not 0.25.
  if (Scal3PM(cVoulu, cTrouve) < 0) trouve = -trouve;
  return std::fabs(trouve - voulu) > kSeuilAngleOurlet;
}

}  // namespace

void zone_panneaux::AjouterPostModifsPanneauMaillage(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage,
                                                     int32_t p_panneau, const t_liste_postModifPanneau& p_liste,
                                                     int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite,
                                                     bool p_nouvelleListe, bool p_vider) {
  t_liste_postModifPanneau& cible = ListeCiblePanneau<t_liste_liste_postModifPanneau, t_liste_postModifPanneau>(
      p_maillage.f_liste_liste_PostModifPanneau, p_panneau, p_nouvelleListe);
  // Without p_vider the records are added after those already in the list, so several kinds can
  // gather for the same panel.
  if (p_vider) cible.vider();
  const bool contourConnu = p_panneau >= 0 && p_panneau < zone_delimitation::Get_NbPanneaux(p_zone);
  t_polygone_3d O;
  if (contourConnu) O.transfererFrom(zone_contours_panneaux::get_contour_interne3D(p_zone, p_panneau));
  for (int32_t r = 0; r < p_liste.Count(); ++r) {
    const t_postModifPanneau source = p_liste.get_element(r);
    t_postModifPanneau c = source;
    // The outline indices must not survive in the copy, where these fields now number mesh nodes;
    // the action and both parameters are kept.
    c.indiceNoeudDebut = c.indiceNoeudFin = c.indiceNoeudMid = -1;
    c.TypeNoeudDebut = c.TypeNoeudFin = c.TypeNoeudMid = -1;
    c.vect2Debut = c.vect2Fin = c.vect2Mid = kPointNonPlace;
    TroisNoeudsPM t;
    if (ChercherTroisNoeudsPM(O, source.indiceNoeudDebut, source.indiceNoeudMid, source.indiceNoeudFin, p_maillage,
                              p_premierNoeudCouture, p_premierNoeudExtremite, NoeudSurTroncon, t)) {
      c.indiceNoeudDebut = t.d.indice, c.TypeNoeudDebut = t.d.type;
      c.indiceNoeudMid = t.m.indice, c.TypeNoeudMid = t.m.type;
      c.indiceNoeudFin = t.f.indice, c.TypeNoeudFin = t.f.type;
      const t_vect3 &S = t.S, &E = t.E;
      // Without a middle node, the middle of the chord stands in for it in the distance test. If
      // it passes, the middle index stays at -1; if not, the start node is used.
      const t_vect3 X = t.m.trouve() ? t.m.position : t_vect3{(S[0] + E[0]) / 2, (S[1] + E[1]) / 2, (S[2] + E[2]) / 2};
      if (MilieuTropLoin(t.Mi, X, S, E)) c.indiceNoeudMid = t.d.indice, c.TypeNoeudMid = t.d.type;
    }
    // Added even when nothing was found, so the list gets one record for each source record, in
    // the same order.
    cible.ajouter(c);
  }
}

void zone_panneaux::AjouterRecouvrementsPanneauMaillage(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage,
                                                        int32_t p_panneau, const t_liste_recouvrement& p_liste,
                                                        int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite,
                                                        bool p_nouvelleListe, int32_t p_indiceCouturePatch,
                                                        int32_t p_indiceSousPatch) {
  t_liste_recouvrement& cible = ListeCiblePanneau<t_liste_liste_recouvrement, t_liste_recouvrement>(
      p_maillage.f_liste_liste_recouvrement, p_panneau, p_nouvelleListe);
  // Unlike the post-modifications, the overlap list is always emptied first, so a second call for
  // the same panel replaces its records.
  cible.vider();
  t_polygone_3d O;
  // In patch mode the outline comes from the sub-patch, while p_panneau only chooses the list that
  // receives the records.
  if (p_indiceCouturePatch >= 0) {
    if (SousPatchExistePM(p_zone, p_indiceCouturePatch, p_indiceSousPatch))
      O.transfererFrom(zone_panneaux::get_contour_patchInterne3D(p_zone, p_indiceCouturePatch, p_indiceSousPatch));
  } else if (p_panneau >= 0 && p_panneau < zone_delimitation::Get_NbPanneaux(p_zone)) {
    O.transfererFrom(zone_contours_panneaux::get_contour_interne3D(p_zone, p_panneau));
  }
  for (int32_t r = 0; r < p_liste.Count(); ++r) {
    const t_recouvrement source = p_liste.get_recouvrement(r);
    t_recouvrement c = source;
    c.indiceDebut = c.indiceMilieu = c.indiceFin = -1;
    c.TypeNoeudDebut = c.TypeNoeudMilieu = c.TypeNoeudFin = -1;
    c.Vect2Debut = c.Vect2Milieu = c.Vect2Fin = kPointNonPlace;
    // Nodes are accepted up to twice the overlap width from the stretch, a much wider band than
    // for the post-modifications: a width of 0.015 allows 0.03. The square is compared with
    // squared distances.
    const float tol = 2 * source.Valeur, tol2 = tol * tol;
    auto prochesTroncon = [tol2](const t_vect3& X, const t_polygone_3d& W) {
      for (int32_t k = 0; k + 1 < W.Count(); ++k)
        if (DistCarreePointSegment3(X, W.get_element(k), W.get_element(k + 1)) < tol2) return true;
      // A stretch of one point has no segment, so the distance to that point is used.
      return W.Count() == 1 && Dist3CarreePM(X, W.get_element(0)) < tol2;
    };
    TroisNoeudsPM t;
    if (ChercherTroisNoeudsPM(O, source.indiceDebut, source.indiceMilieu, source.indiceFin, p_maillage,
                              p_premierNoeudCouture, p_premierNoeudExtremite, prochesTroncon, t)) {
      const NoeudTrouvePM &d = t.d, &m = t.m, &f = t.f;
      c.indiceDebut = d.indice, c.TypeNoeudDebut = d.type;
      c.indiceFin = f.indice, c.TypeNoeudFin = f.type;
      bool refuse = !m.trouve();
      if (!refuse) {
        refuse = MilieuTropLoin(t.Mi, m.position, t.S, t.E);
        // The bend is tested only if the middle node differs from both ends, since a bend at an
        // end node would mean nothing. Index and type are compared together because a seam node
        // and an extremity node can have the same number.
        const bool autreQueLesBouts = !(m.indice == d.indice && m.type == d.type) &&
                                      !(m.indice == f.indice && m.type == f.type);
        if (!refuse && autreQueLesBouts) refuse = MilieuCoude(t.Mi, m.position, t.S, t.E);
      }
      // A refused middle falls back on the start node, the same convention as for a stretch too
      // short to have one. When there was no candidate at all, d holds -1 too and the record stays
      // without nodes.
      c.indiceMilieu = refuse ? d.indice : m.indice;
      c.TypeNoeudMilieu = refuse ? d.type : m.type;
    }
    cible.ajouter(c);
  }
}
