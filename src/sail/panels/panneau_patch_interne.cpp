// Outlines, corners, seam positions and supporting panels of the internal patches of a
// zone, cached per patch seam and sub-patch, and the panel infos of the induced patches.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/panneaux_travail.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"

using namespace contours_panneaux;

namespace {

// Lengthens the patch seam at both ends before it is crossed with the panel outlines, so that an
// end just touching an outline still counts as crossing it.
constexpr float kProlongementCouturePatch = 0.00001f;
constexpr float kAngleCoinsSousPatch = 0.3926991f;  // pi/8
// Divides the diagonal of the panel's frame to get the tolerance: a diagonal of 5000 gives 0.5.
constexpr float kRapportTolerancePositions = 10000;

// One sub-patch while it is built.
struct t_sousPatchTravail {
  // W2 and W3 hold the outline in the plane and in space, matched point by point; C2 and C3 hold
  // the corners in the same way.
  t_polygone_2d W2, C2;
  t_polygone_3d W3, C3;
  t_liste_indice Q;  // corner positions in W2
  // Positions in W2, stored as start and end pairs. They are worked out once the outline has been
  // cleaned, since removing points would shift them.
  t_liste_entiers coutures, virtuelles;
  // The panel that carries the sub-patch, or -1 for a patch not tied to one.
  int32_t support = -1;
  // Empties the lists for another attempt and leaves support as it is.
  void reinitialiser() {
    for (t_polygone_2d* p : {&W2, &C2}) p->vider();
    for (t_polygone_3d* p : {&W3, &C3}) p->vider();
    Q.vider();
    coutures.vider();
    virtuelles.vider();
  }
  void ajouterPoint(const t_vect2& p2, const t_vect3& p3) {
    W2.Ajouter(p2);
    W3.ajouter(p3);
  }
};

// A seam located on a sub-patch outline: its start, end and middle positions.
struct t_coutureLocalisee {
  // Positions in the sub-patch's W2, meaningful only once trouvee is true or the caller has put
  // defaults in. milieu tells which way round the outline the seam runs.
  int32_t debut = -1, fin = -1, milieu = -1;
  bool trouvee = false;
};

// The destination is emptied first, so it must not be the source itself.
void CopierPoly2(const t_polygone_2d& p_source, t_polygone_2d& pv_dest) {
  pv_dest.vider();
  for (const t_vect2& p : p_source.Items()) pv_dest.Ajouter(p);
}
void CopierPoly3(const t_polygone_3d& p_source, t_polygone_3d& pv_dest) {
  pv_dest.vider();
  for (const t_vect3& p : p_source.Items()) pv_dest.ajouter(p);
}

// Repeats the first point at the end of outline and corners, leaving empty lists alone. It does
// not check for an existing closing point, so it must run once per build.
void FermerSousPatch(t_sousPatchTravail& P) {
  for (t_polygone_2d* p : {&P.W2, &P.C2})
    if (p->Count() > 0) p->Ajouter(p->premier());
  for (t_polygone_3d* p : {&P.W3, &P.C3})
    if (p->Count() > 0) p->ajouter(p->premier());
}

// Rebuilds both corner lists from the positions in Q. It runs before the closing, which then adds
// the repeated corner; a position outside either outline is skipped.
void CoinsDepuisPositions(t_sousPatchTravail& P) {
  P.C2.vider();
  P.C3.vider();
  for (int32_t q : P.Q.Items()) {
    if (q < 0 || q >= P.W2.Count() || q >= P.W3.Count()) continue;
    P.C2.Ajouter(P.W2.get_element(q));
    P.C3.ajouter(P.W3.get_element(q));
  }
}

// Consecutive coincident points out of the outline (positions shifted) and the corners.
void NettoyerSousPatch(t_sousPatchTravail& P) {
  // Q goes along with the outline so its positions follow the removed points. The corner lists
  // have no positions pointing into them.
  SupprimerPointsDoublesContourInterne(P.W2, &P.W3, {&P.Q});
  SupprimerPointsDoublesContourInterne(P.C2, &P.C3, {});
}

float LongueurDev3d(const t_polygone_3d& p, int32_t a, int32_t b) {
  // Invalid or reversed ranges count as length 0, so they lose against any real edge in the
  // longest-edge searches.
  if (a < 0 || b >= p.Count() || a >= b) return 0;
  return p.longueur_dev_entre(a, b);
}

// Looks only at the first p_limite points, which lets callers leave out the closing point. Ties
// keep the lower index, and an empty range gives -1.
int32_t PointPlusProche(const t_polygone_2d& p, const t_vect2& q, int32_t p_limite) {
  int32_t best = -1;
  float d = 0;
  for (int32_t k = 0; k < std::min(p.Count(), p_limite); ++k) {
    const float dk = DistCarree(p.get_element(k), q);
    if (best < 0 || dk < d) best = k, d = dk;
  }
  return best;
}

// The sub-patch outline points nearest to the ends and middle of the panel seam lying
// from position s to e of the panel outline G.
t_coutureLocalisee LocaliserCoutureSurSousPatch(const t_polygone_2d& G, int32_t s, int32_t e,
                                               const t_sousPatchTravail& P, float t) {
  t_coutureLocalisee r;
  // The seam must run forwards in G; a range that wraps past the closing point is treated as not
  // found.
  if (s < 0 || e >= G.Count() || s >= e || P.W2.Count() < 2) return r;
  t_polygone_2d troncon;
  for (int32_t k = s; k <= e; ++k) troncon.Ajouter(G.get_element(k));
  const int32_t n = P.W2.Count() - 1;  // the closing point is never chosen
  std::vector<t_vect2> gardes;
  // Keeps the sub-patch corners lying within t of the panel's seam. If none does, the seam is not
  // on this sub-patch and r stays unfound.
  for (int32_t q : P.Q.Items()) {
    if (q < 0 || q >= n) continue;
    const t_vect2 c = P.W2.get_element(q);
    if (troncon.distanceSegmentLePlusProche(c) < t) gardes.push_back(c);
  }
  if (gardes.empty()) return r;
  auto coinLePlusProche = [&](const t_vect2& x) {
    size_t best = 0;
    for (size_t k = 1; k < gardes.size(); ++k)
      if (DistCarree(gardes[k], x) < DistCarree(gardes[best], x)) best = k;
    return gardes[best];
  };
  // Each end of the seam is tied to its nearest kept corner, then to that corner's outline point.
  // With a single kept corner, debut and fin are the same position.
  r.debut = PointPlusProche(P.W2, coinLePlusProche(troncon.premier()), n);
  r.fin = PointPlusProche(P.W2, coinLePlusProche(troncon.dernier()), n);
  // The middle goes from the chord to the panel's seam and from there to the sub-patch outline.
  // Passing through the seam keeps it on the right side even when the chord cuts across a curved
  // edge.
  const t_vect2 m = Fois(Plus(P.W2.get_element(r.debut), P.W2.get_element(r.fin)), 0.5f);
  const int32_t km = PointPlusProche(troncon, m, troncon.Count());
  r.milieu = PointPlusProche(P.W2, troncon.get_element(km), n);
  r.trouvee = true;
  return r;
}

// The missing seam of a two-seam panel: the pair of outline corners best parallel to the
// found seam's chord.
t_coutureLocalisee LocaliserCoutureParCoins(const t_sousPatchTravail& P, const t_coutureLocalisee& p_trouvee,
                                            float t) {
  t_coutureLocalisee r;
  const int32_t n = P.W2.Count() - 1;
  if (n < 3) return r;
  t_liste_vect2 coins;
  t_liste_indice indices;
  P.W2.RechercherCoinsPoly(&coins, &indices, kAngleCoinsSousPatch, true, false, nullptr);
  const t_vect2 S = P.W2.get_element(p_trouvee.debut), E = P.W2.get_element(p_trouvee.fin);
  const t_vect2 corde = Moins(E, S);
  std::vector<t_vect2> candidats;
  // Corners at the ends of the found seam are left out, so the pair cannot reuse them. The root is
  // needed because t is a length.
  for (const t_vect2& c : coins.Items())
    if (std::sqrt(DistCarree(c, S)) > t && std::sqrt(DistCarree(c, E)) > t) candidats.push_back(c);
  float angleMin = 0;
  bool premier = true;
  t_vect2 a{}, b{};
  for (size_t i = 0; i < candidats.size(); ++i) {
    for (size_t j = i + 1; j < candidats.size(); ++j) {
      t_vect2 p = candidats[i], q = candidats[j];
      // Pairs are turned to the chord's sense first, so the angle stays between 0 and a quarter
      // turn and measures only the lack of parallelism. For a chord (1,0), a pair (-3,3) becomes
      // (3,-3) and scores pi/4.
      if (Scalaire(Moins(q, p), corde) < 0) std::swap(p, q);
      const t_vect2 d = Moins(q, p);
      const float angle = std::fabs(std::atan2(produit_vectoriel_2d(corde, d), Scalaire(corde, d)));
      if (premier || angle < angleMin) angleMin = angle, a = p, b = q, premier = false;
    }
  }
  if (premier) return r;
  // Start and end are exchanged because the facing seam runs the opposite way round the outline.
  // The result is refused if both corners fall on the same outline point.
  r.fin = PointPlusProche(P.W2, a, n);
  r.debut = PointPlusProche(P.W2, b, n);
  r.milieu = r.debut;
  r.trouvee = r.debut != r.fin;
  return r;
}

// The corner edge facing a single seam across the sub-patch.
void PositionsCoutureVirtuelleSousPatch(t_sousPatchTravail& P, int32_t s, int32_t e) {
  const int32_t nq = P.Q.Count();
  P.virtuelles.vider();
  if (nq < 2) return;
  const t_vect2 S = P.W2.get_element(s), E = P.W2.get_element(e);
  const t_vect2 M = Fois(Plus(S, E), 0.5f);
  const t_vect2 perp{-(E[1] - S[1]), E[0] - S[0]};
  t_res_idpoly res;
  if (P.C2.Count() >= 2 && Scalaire(perp, perp) > kDistanceCarreeNulle)
    IntersectionDroitePolyOrienteePt(P.C2, M, perp, res);
  if (res.nombre == 2 && res.indice[0] >= 0 && res.indice[1] >= 0) {
    // The near crossing belongs to the seam's own side, so the one farther from M marks the facing
    // edge.
    const int32_t c = DistCarree(res.point[0], M) > DistCarree(res.point[1], M) ? 0 : 1;
    const int32_t r = res.indice[c];
    if (r + 1 < nq) {
      // Edge r of C2 is read as corners r and r + 1 of Q, so the two lists have to run in step.
      int32_t v0 = P.Q.get_valeur(r), v1 = P.Q.get_valeur(r + 1);
      const int32_t k = P.W2.trouveIndiceDepSegmentPlusProche(M);
      int32_t proche = k;
      if (k + 1 < P.W2.Count() && DistCarree(P.W2.get_element(k + 1), M) <= DistCarree(P.W2.get_element(k), M))
        proche = k + 1;
      // The outline point nearest the seam's middle shows whether the seam runs with rising
      // indices from s to e. If not, the virtual pair is swapped to match.
      if (!P.W2.SensParcoursIsIndicesCroissant(s, proche, e)) std::swap(v0, v1);
      P.virtuelles.ajouter(v0);
      P.virtuelles.ajouter(v1);
      return;
    }
  }
  P.virtuelles.ajouter(P.Q.get_valeur(nq - 2));
  P.virtuelles.ajouter(P.Q.get_valeur(nq - 1));
}

// Virtual seams of a sub-patch of a panel without seams, from its corners.
void CouturesVirtuellesSousPatchSansCouture(t_sousPatchTravail& P) {
  const t_liste_indice& K = P.Q;
  const int32_t m = K.Count();
  // Five entries are four corners and the closing one, so entries 1 to 4 give the edges 1-2 and
  // 3-4, which face each other.
  if (m == 5) {
    for (int32_t i = 1; i <= 4; ++i) P.virtuelles.ajouter(K.get_valeur(i));
    return;
  }
  if (m < 2) return;
  P.virtuelles.ajouter(K.get_valeur(m - 2));
  P.virtuelles.ajouter(K.get_valeur(m - 1));
  int32_t jMax = -1;
  float lMax = -1;
  // The last edge is already taken, so the longest of the others joins it. With m = 4 the choice
  // is between edges 0-1 and 1-2; with m = 2 there is none and only one pair is stored.
  for (int32_t j = 0; j <= m - 3; ++j) {
    const float l = LongueurDev3d(P.W3, K.get_valeur(j), K.get_valeur(j + 1));
    if (l > lMax) lMax = l, jMax = j;
  }
  if (jMax >= 0) {
    P.virtuelles.ajouter(K.get_valeur(jMax));
    P.virtuelles.ajouter(K.get_valeur(jMax + 1));
  }
}

// Seam and virtual-seam positions of a split sub-patch from those of its panel.
void PositionsCouturesSousPatch(t_sousPatchTravail& P, const t_polygone_2d& G, const t_liste_entiers& p_couturesPanneau,
                                float t) {
  const int32_t nq = P.Q.Count();
  const int32_t dernier = P.W2.Count() - 1;
  // Clamped so that a default such as q(2) still gives a corner when the sub-patch has only two.
  auto q = [&](int32_t k) { return P.Q.get_valeur(std::clamp(k, 0, nq - 1)); };
  if (nq < 2 || dernier < 1) return;
  const int32_t nbPos = p_couturesPanneau.Count();
  if (nbPos == 4) {
    // Fewer than five entries means fewer than four corners, too few for two panel seams. The
    // patch seam is then the seam, and with four entries the longer of the other two edges is the
    // virtual one: lengths 3 and 5 for 1-2 and 2-3 select 2-3.
    if (nq < 5) {
      P.coutures.ajouter(q(0));
      P.coutures.ajouter(q(1));
      if (nq == 4) {
        const bool court = LongueurDev3d(P.W3, q(2), q(3)) < LongueurDev3d(P.W3, q(1), q(2));
        P.virtuelles.ajouter(court ? q(1) : q(2));
        P.virtuelles.ajouter(court ? q(2) : q(3));
      }
      return;
    }
    t_coutureLocalisee c1 =
        LocaliserCoutureSurSousPatch(G, p_couturesPanneau.get_valeur(0), p_couturesPanneau.get_valeur(1), P, t);
    t_coutureLocalisee c2 =
        LocaliserCoutureSurSousPatch(G, p_couturesPanneau.get_valeur(2), p_couturesPanneau.get_valeur(3), P, t);
    // One located seam is enough to derive the other by parallelism. If neither is found, edge 1-2
    // and the last edge stand in.
    if (c1.trouvee && !c2.trouvee) c2 = LocaliserCoutureParCoins(P, c1, t);
    else if (c2.trouvee && !c1.trouvee) c1 = LocaliserCoutureParCoins(P, c2, t);
    if (!c1.trouvee) c1.debut = q(1), c1.fin = q(2);
    if (!c2.trouvee) c2.debut = q(nq - 2), c2.fin = q(nq - 1);
    // Walking from a seam's start to its end must not pass through the other seam; if it does, its
    // ends are swapped. Both tests come before either swap, since each reads the other seam's
    // start.
    const bool inverser1 = P.W2.SensParcoursIsIndicesCroissant(c1.debut, c2.debut, c1.fin);
    const bool inverser2 = P.W2.SensParcoursIsIndicesCroissant(c2.debut, c1.debut, c2.fin);
    if (inverser1) std::swap(c1.debut, c1.fin);
    if (inverser2) std::swap(c2.debut, c2.fin);
    for (t_coutureLocalisee* c : {&c1, &c2}) {
      // Point 0 and the closing point are the same place, and the higher index is stored. With
      // dernier = 12, a seam from 9 to 0 becomes 9 to 12.
      if (c->debut == 0) c->debut = dernier;
      if (c->fin == 0) c->fin = dernier;
      P.coutures.ajouter(c->debut);
      P.coutures.ajouter(c->fin);
    }
    return;
  }
  if (nbPos == 2) {
    t_coutureLocalisee c =
        LocaliserCoutureSurSousPatch(G, p_couturesPanneau.get_valeur(0), p_couturesPanneau.get_valeur(1), P, t);
    if (!c.trouvee) c.debut = q(1), c.fin = q(2), c.milieu = c.debut;
    // The walk from start to end has to pass through the middle, otherwise the ends are swapped.
    // The virtual seam is computed after this because it uses the same sense.
    if (!P.W2.SensParcoursIsIndicesCroissant(c.debut, c.milieu, c.fin)) std::swap(c.debut, c.fin);
    if (c.debut == 0) c.debut = dernier;
    if (c.fin == 0) c.fin = dernier;
    P.coutures.ajouter(c.debut);
    P.coutures.ajouter(c.fin);
    PositionsCoutureVirtuelleSousPatch(P, c.debut, c.fin);
    return;
  }
  if (nbPos == 0) CouturesVirtuellesSousPatchSansCouture(P);
}

// The 3D point of a crossing on S2's segment k, at the same parameter along S3's one.
t_vect3 PointCroisement3d(const t_polygone_2d& S2, const t_polygone_3d& S3, int32_t k, const t_vect2& p) {
  const int32_t n = std::min(S2.Count(), S3.Count());
  if (n == 0) return {0, 0, 0};
  const int32_t a = std::clamp(k, 0, n - 1), b = std::min(a + 1, n - 1);
  const t_vect2 A = S2.get_element(a), B = S2.get_element(b);
  const float l2 = DistCarree(A, B);
  float u = l2 > kDistanceCarreeNulle ? Scalaire(Moins(p, A), Moins(B, A)) / l2 : 0;
  // Crossings are found on the slightly lengthened seam, so one can fall just outside the real
  // segment; clamping brings it back to the seam's end.
  u = std::clamp(u, 0.0f, 1.0f);
  const t_vect3 A3 = S3.get_element(a), B3 = S3.get_element(b);
  return Plus3(A3, Fois3(Moins3(B3, A3), u));
}

// Sub-patch of patch (S2, S3) on panel j; false when the panel carries none.
bool SousPatchSurPanneau(t_arbre_zones& Z, int32_t j, const t_polygone_2d& S2, const t_polygone_3d& S3,
                         const t_polygone_2d& S2long, t_sousPatchTravail& P) {
  const t_polygone_2d& G = zone_contours_panneaux::get_contour_interne(Z, j);
  const t_polygone_3d& G3 = zone_contours_panneaux::get_contour_interne3D(Z, j);
  const t_polygone_2d& Co = zone_contours_panneaux::get_coins_interne_avec_recou(Z, j);
  const t_polygone_3d& Co3 = zone_contours_panneaux::get_coins_interne3D_avec_recou(Z, j);
  const t_liste_entiers& coutures =
      zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(Z, j);
  const t_liste_entiers& virtuelles =
      zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(Z, j);
  P.support = j;
  if (G.Count() < 3 || G3.Count() < G.Count()) return false;
  // Positions in G of the corner-with-overlap points.
  t_liste_indice K;
  for (int32_t c = 0; c < Co.Count(); ++c)
    for (int32_t k = 0; k < G.Count(); ++k)
      if (Confondus(G.get_element(k), Co.get_element(c))) {
        // The closing corner matches the same outline point as the first, so it is not entered
        // twice.
        if (K.indice(k) < 0) K.ajouter(k);
        break;
      }
  std::unique_ptr<t_liste_indice> indG, indS;
  std::unique_ptr<t_liste_vect2> points;
  if (S2long.Count() >= 2) ListerIntersectionsPolyPoly(G, S2long, indG, indS, points);
  const int32_t nb = points ? points->Count() : 0;
  // With fewer than two crossings the seam does not divide the panel. It belongs to the patch
  // whole or not at all, depending on whether the mean of its corners is to the right of the seam.
  if (nb < 2) {
    t_vect2 moyenne{0, 0};
    for (const t_vect2& c : Co.Items()) moyenne = Plus(moyenne, c);
    if (Co.Count() == 0 || !S2.est_a_droite_par_projection(Fois(moyenne, 1.0f / float(Co.Count())))) return false;
    // The panel's own positions can be copied as they are because the outline is taken unchanged.
    CopierPoly2(G, P.W2);
    CopierPoly3(G3, P.W3);
    CopierPoly2(Co, P.C2);
    CopierPoly3(Co3, P.C3);
    P.coutures.transfererFrom(coutures);
    P.virtuelles.transfererFrom(virtuelles);
    return true;
  }
  const int32_t fG = indG->get_valeur(0), fS = indS->get_valeur(0);
  const int32_t lG = indG->get_valeur(nb - 1), lS = indS->get_valeur(nb - 1);
  const t_vect2 fP = points->get_element(0), lP = points->get_element(nb - 1);
  // Takes the seam points strictly between the crossings: with fS = 2 and lS = 5, points 3, 4 and
  // 5. The crossings themselves are added at both ends unless they coincide with a seam point.
  for (int32_t k = fS + 1; k <= lS && k < S2.Count() && k < S3.Count(); ++k) P.ajouterPoint(S2.get_element(k), S3.get_element(k));
  if (P.W2.Count() == 0 || !Confondus(fP, P.W2.premier())) {
    P.W2.inserer(fP, 0);
    P.W3.inserer(PointCroisement3d(S2, S3, fS, fP), 0);

  }
  if (!Confondus(lP, P.W2.dernier())) P.ajouterPoint(lP, PointCroisement3d(S2, S3, lS, lP));
  // The two ends of the seam part become corners 0 and 1, before the panel's corners are added
  // after them.
  P.Q.ajouter(0);
  P.Q.ajouter(P.W2.Count() - 1);
  const bool sens = !SensPanneauSelonTroncon(G, fG, lG, P.W2.premier(), P.W2.dernier());
  t_liste_indice Qp;
  // Continues from the last crossing, where W2 now ends, round the panel outline to the first,
  // bringing in the panel's corners on the way.
  AjouterPortionContourListes(P.W2, P.W3, P.Q, Qp, K, K, G, G3, lG, fG, sens, nullptr);
  CoinsDepuisPositions(P);
  // The position the closing point is about to take: with 9 points numbered 0 to 8, Q gets 9 and
  // the closing adds point 9.
  P.Q.ajouter(P.W2.Count());
  FermerSousPatch(P);
  NettoyerSousPatch(P);
  t_polygone_2d copieG(G);
  const t_cadre cadre = copieG.Cadre(true);
  // The tolerance follows the panel's size, so the same test suits small and large panels.
  const float t = DiagonaleCadre(cadre) / kRapportTolerancePositions;
  PositionsCouturesSousPatch(P, G, coutures, t);
  return true;
}

// The one patch of a kind-0 seam: the seam closed by the zone outline, walked so that it
// leaves out the zone's corner barycentre.
void PatchUnique(t_arbre_zones& Z, t_couture& p_couture, const t_polygone_2d& S2, const t_polygone_3d& S3,
                 t_sousPatchTravail& P) {
  t_contour_zone* C = Z.contour();
  const t_polygone_2d* Cp = C != nullptr ? C->Get_polygone_projete() : nullptr;
  const t_polygone_3d* C3 = C != nullptr ? C->polygone() : nullptr;
  t_liste_indice K;
  if (C != nullptr && C->indices_coinsAvecRecou() != nullptr) K.transfererFrom(*C->indices_coinsAvecRecou());
  const t_vect2 origine = C != nullptr ? C->Projeter_Point3d_Sur_PlanRef(C->Barycentre_coins()) : t_vect2{0, 0};
  // Tries one way round the zone outline and keeps it unless it encloses the corner barycentre.
  // The other way is then built from scratch and kept without a test.
  for (const bool avant : {true, false}) {
    P.reinitialiser();
    for (int32_t k = 0; k < S2.Count() && k < S3.Count(); ++k) P.ajouterPoint(S2.get_element(k), S3.get_element(k));
    if (P.W2.Count() == 0) return;
    P.Q.ajouter(0);
    P.Q.ajouter(P.W2.Count() - 1);
    t_liste_indice Qp;
    if (Cp != nullptr && C3 != nullptr)
      AjouterPortionContourListes(P.W2, P.W3, P.Q, Qp, K, K, *Cp, *C3, p_couture.f_ip2, p_couture.f_ip1, avant,
                                  nullptr);
    // The test needs a closed outline, so a copy is closed and P.W2 stays open for the steps
    // below.
    t_polygone_2d ferme(P.W2);
    ferme.Ajouter(ferme.premier());
    if (!avant || ferme.Count() < 4 || !ferme.est_interieur(origine)) break;
  }
  CoinsDepuisPositions(P);
  P.Q.ajouter(P.W2.Count() - 1);
  FermerSousPatch(P);
  NettoyerSousPatch(P);
  NettoyerSousPatch(P);
  const int32_t n = P.Q.Count();
  if (n >= 2) {
    P.coutures.ajouter(P.Q.get_valeur(0));
    P.coutures.ajouter(P.Q.get_valeur(1));
  }
  if (n >= 4) {
    int32_t kMax = -1;
    float lMax = -1;
    // The patch seam is edge 0-1, so the virtual one is the longest of the rest. Lengths are never
    // negative and lMax starts at -1, so kMax is set whenever there are four entries.
    for (int32_t k = 1; k <= n - 2; ++k) {
      const float l = LongueurDev3d(P.W3, P.Q.get_valeur(k), P.Q.get_valeur(k + 1));
      if (l > lMax) lMax = l, kMax = k;
    }
    P.virtuelles.ajouter(P.Q.get_valeur(kMax));
    P.virtuelles.ajouter(P.Q.get_valeur(kMax + 1));
  }
}

}  // namespace

// Rebuilds all sub-patches of patch seam i and replaces its entries in the zone's caches. It then
// adjusts the panel infos to the new count. The caches must already have an entry for i.
void zone_panneaux::CalculerContourPatchInterne(t_arbre_zones& p_zone, int32_t i) {
  t_couture* couture = p_zone.get_PatchInterne(i);
  t_contour_zone* C = p_zone.contour();
  const t_polygone_3d& S3 = couture->polygone3d();
  t_polygone_2d S2;
  for (int32_t k = 0; k < S3.Count(); ++k)
    S2.Ajouter(C != nullptr ? C->Projeter_Point3d_Sur_PlanRef(S3.get_element(k)) : t_vect2{S3.get_element(k)[0], S3.get_element(k)[1]});

  std::vector<std::unique_ptr<t_sousPatchTravail>> sousPatchs;
  if (couture->Type_Couture_Patch_Interne() == 0) {
    sousPatchs.push_back(std::make_unique<t_sousPatchTravail>());
    PatchUnique(p_zone, *couture, S2, S3, *sousPatchs.back());
    sousPatchs.back()->support = -1;
  } else {
    // The lengthened copy serves only to find crossings; outline points come from the original
    // seam.
    t_polygone_2d S2long(S2);
    if (S2long.Count() >= 2) S2long.prolongerDe(kProlongementCouturePatch, true, true);
    for (int32_t j = 0; j < zone_delimitation::Get_NbPanneaux(p_zone); ++j) {
      auto P = std::make_unique<t_sousPatchTravail>();
      // Panels that carry nothing are skipped, so sub-patch and panel numbers differ. If panels 0,
      // 2 and 3 carry the patch, sub-patches 0, 1 and 2 have supports 0, 2 and 3.
      if (SousPatchSurPanneau(p_zone, j, S2, S3, S2long, *P)) sousPatchs.push_back(std::move(P));
    }
  }

  // Store the sub-patches, numbered in panel order.
  const int32_t n = int32_t(sousPatchs.size());
  t_liste_polygone_2d& contours = *p_zone.f_donneesPanneaux.f_contoursPatchesInternes->get_element(i);
  t_liste_polygone_2d& coins = *p_zone.f_donneesPanneaux.f_coinsPatchesInternes->get_element(i);
  t_liste_polygone_3d& contours3 = *p_zone.f_donneesPanneaux.f_contoursPatchesInternes3D->get_element(i);
  t_liste_polygone_3d& coins3 = *p_zone.f_donneesPanneaux.f_coinsPatchesInternes3D->get_element(i);
  t_Mat_entiers& positions = *p_zone.f_donneesPanneaux.f_indicesPositionsCoutureSurPatchInterne->Items()[size_t(i)];
  t_Mat_entiers& virtuelles =
      *p_zone.f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurPatchInterne->Items()[size_t(i)];
  t_liste_indice& support = *p_zone.f_donneesPanneaux.f_indicesPanneauxSupport->get_liste(i);
  t_liste_Boolean& drapeaux = *p_zone.f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->GET_valeur(i);
  // All eight lists are emptied and refilled together, so index j means the same sub-patch in
  // each. References obtained earlier to their contents no longer hold.
  for (auto* l : {&contours, &coins}) l->vider();
  for (auto* l : {&contours3, &coins3}) l->vider();
  positions.vider();
  virtuelles.vider();
  support.vider();
  drapeaux.vider();
  for (const auto& sp : sousPatchs) {
    const t_sousPatchTravail& P = *sp;
    contours.Ajouter(std::make_unique<t_polygone_2d>(P.W2));
    coins.Ajouter(std::make_unique<t_polygone_2d>(P.C2));
    contours3.ajouter(std::make_unique<t_polygone_3d>(P.W3));
    coins3.ajouter(std::make_unique<t_polygone_3d>(P.C3));
    positions.Ajouter_liste(t_liste_entiers::copie(P.coutures));
    virtuelles.Ajouter_liste(t_liste_entiers::copie(P.virtuelles));
    support.ajouter(P.support);
    drapeaux.ajouter(true);
  }

  // Panel infos: one per induced patch, copies of the seam's last one when more are needed.
  t_listeInfoPanneau& infos = *p_zone.f_donneesPanneaux.f_liste_infosPatchesInternes;
  // infos is one flat list for all patch seams, with those of seam i starting at premier. The old
  // count has to be read before it is overwritten below.
  const int32_t ancien = p_zone.f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(i);
  const int32_t premier = p_zone.Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(i, 0);
  if (n > ancien) {
    // New infos go after the seam's existing ones. With premier = 4, ancien = 2 and n = 4, info 5
    // is copied to positions 6 and 7. A seam that had none copies the first info of the list, or
    // gets a default one if the list is empty.
    const int32_t source = ancien > 0 ? premier + ancien - 1 : 0;
    for (int32_t k = ancien; k < n; ++k) {
      std::unique_ptr<t_infoPanneau> copie = source < infos.Count() ? t_infoPanneau::copie(*infos.get_InfoPanneau(source))
                                                                    : std::make_unique<t_infoPanneau>();
      const int32_t position = std::min(premier + k, infos.Count());
      infos.Items().insert(infos.Items().begin() + position, std::move(copie));
    }
  } else {
    // Removes at the same position each time, since the following infos move down: from 4 to 2
    // with premier = 4, position 6 is removed twice.
    for (int32_t k = n; k < ancien && premier + n < infos.Count(); ++k) infos.supprimer(premier + n);
  }
  p_zone.f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->SET_valeur(i, n);
  for (int32_t k = 0; k < n && premier + k < infos.Count(); ++k)
    infos.get_InfoPanneau(premier + k)->f_QtyPanel = couture->f_InternalPatchQuantity;
}

namespace {

// One missing or false flag rebuilds every sub-patch of i, as they are computed together. A j past
// the current count also triggers it, and may still be out of range afterwards.
void PreparerSousPatch(t_arbre_zones& Z, int32_t i, int32_t j) {
  t_liste_Boolean* drapeaux = Z.f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->GET_valeur(i);
  if (j >= 0 && j < drapeaux->Count() && drapeaux->GET_valeur(j)) return;
  zone_panneaux::CalculerContourPatchInterne(Z, i);
}

// Sub-patch j of internal patch i in one of the zone's per-patch caches, computed first
// when stale.
template <class Listes>
auto& EntreeSousPatch(t_arbre_zones& Z, int32_t i, int32_t j,
                      std::unique_ptr<Listes> t_donneesPanneauxZone::*p_cache) {
  // The refresh must come before the lookup, because it replaces the stored objects. The reference
  // returned is good until the next rebuild of patch i.
  PreparerSousPatch(Z, i, j);
  if constexpr (std::is_same_v<Listes, t_liste_Mat_entiers>) return *(Z.f_donneesPanneaux.*p_cache)->Get_valeur(i, j);
  else return *(Z.f_donneesPanneaux.*p_cache)->get_element(i)->get_element(j);
}

}  // namespace

int32_t zone_panneaux::get_NbContourPatchInterne(const t_arbre_zones& p_zone, int32_t p_indiceCoutPatch) {
  const t_liste_Boolean* drapeaux =
      p_zone.f_donneesPanneaux.f_contoursEtCoinsPatchesInternes_ok->GET_valeur(p_indiceCoutPatch);
  // The sub-patches are a cache: counting them may rebuild them.
  if (drapeaux->Count() == 0 || !drapeaux->GET_valeur(0))
    zone_panneaux::CalculerContourPatchInterne(*(const_cast<t_arbre_zones*>(&p_zone)), p_indiceCoutPatch);
  // The rebuild refills this same list, so the count read here is the new one.
  return drapeaux->Count();
}

t_polygone_2d& zone_panneaux::get_contour_patchInterne(t_arbre_zones& p_zone, int32_t i, int32_t j) {
  return EntreeSousPatch(p_zone, i, j, &t_donneesPanneauxZone::f_contoursPatchesInternes);
}
t_polygone_2d& zone_panneaux::get_coins_patchInterne(t_arbre_zones& p_zone, int32_t i, int32_t j) {
  return EntreeSousPatch(p_zone, i, j, &t_donneesPanneauxZone::f_coinsPatchesInternes);
}
t_polygone_3d& zone_panneaux::get_contour_patchInterne3D(t_arbre_zones& p_zone, int32_t i, int32_t j) {
  return EntreeSousPatch(p_zone, i, j, &t_donneesPanneauxZone::f_contoursPatchesInternes3D);
}
t_polygone_3d& zone_panneaux::get_coins_patchInterne3D(t_arbre_zones& p_zone, int32_t i, int32_t j) {
  return EntreeSousPatch(p_zone, i, j, &t_donneesPanneauxZone::f_coinsPatchesInternes3D);
}
// The positions refer to the outline given by get_contour_patchInterne for the same i and j.
t_liste_entiers& zone_panneaux::get_indicesPositionCoutureSurPatchInterne(t_arbre_zones& p_zone, int32_t i,
                                                                          int32_t j) {
  return EntreeSousPatch(p_zone, i, j, &t_donneesPanneauxZone::f_indicesPositionsCoutureSurPatchInterne);
}
t_liste_entiers& zone_panneaux::get_indicesPositionCoutureVirtuelleSurPatchInterne(t_arbre_zones& p_zone, int32_t i,
                                                                                   int32_t j) {
  return EntreeSousPatch(p_zone, i, j, &t_donneesPanneauxZone::f_indicesPositionCoutureVirtuelleSurPatchInterne);
}
// Gives -1 for the single patch of a kind-0 seam, so callers must check before using it as a panel
// index.
int32_t zone_panneaux::get_indicesPanneauxSupport(t_arbre_zones& p_zone, int32_t i, int32_t j) {
  PreparerSousPatch(p_zone, i, j);
  return p_zone.f_donneesPanneaux.f_indicesPanneauxSupport->get_liste(i)->get_valeur(j);
}
