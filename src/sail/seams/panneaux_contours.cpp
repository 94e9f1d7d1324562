// Internal outlines and corners of the panels of a final zone, with and without the seam
// overlaps, cached per panel.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/panneaux_recouvrement.h"
#include "sail/seams/panneaux_travail.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_delimitation.h"

namespace contours_panneaux {

// Gives the seam's two ends in the zone plane. A seam with a curve takes them from the curve at
// parameters 0 and 1, whose first two coordinates are used as plane coordinates; otherwise the
// ends of the 3D polygon are projected. With neither, both ends are the origin.
void ExtremitesCouture2d(t_contour_zone& p_contour, t_couture& p_couture, t_vect2& pv_debut, t_vect2& pv_fin) {
  if (p_couture.f_courbe) {
    const t_vect3 d = p_couture.f_courbe->Point_a(0), f = p_couture.f_courbe->Point_a(1);
    pv_debut = {d[0], d[1]};
    pv_fin = {f[0], f[1]};
    return;
  }
  const t_polygone_3d& s3 = p_couture.polygone3d();
  if (s3.Count() == 0) {
    pv_debut = pv_fin = {0, 0};
    return;
  }
  pv_debut = p_contour.Projeter_Point3d_Sur_PlanRef(s3.premier());
  pv_fin = p_contour.Projeter_Point3d_Sur_PlanRef(s3.dernier());
}

// Appends the seam to the outline under construction, from start to end or reversed when p_avant
// is false, and marks its two ends as corners in Q and Qp. The result is true when the seam's
// first point fell on the last outline point and was not added again; a caller that noted the
// seam's position beforehand must then step it back by one.
bool AjouterCoutureAuContourInterne(t_travailContour& T, t_contour_zone& p_contour, t_couture& p_couture,
                                    bool p_avant) {
  t_vect2 debut, fin;
  ExtremitesCouture2d(p_contour, p_couture, debut, fin);
  const t_polygone_3d& s3 = p_couture.polygone3d();
  const int32_t n = s3.Count();
  // A seam without 3D points still yields a segment: its plane ends are lifted back to 3D.
  t_vect3 debut3 = n > 0 ? s3.premier() : p_contour.Coord3D_PointProjete(debut);
  t_vect3 fin3 = n > 0 ? s3.dernier() : p_contour.Coord3D_PointProjete(fin);
  int32_t ipDebut = p_couture.f_ip1, ipFin = p_couture.f_ip2;
  // Ends and outline indices are swapped together, so ipDebut and ipFin match the direction in
  // which the seam is walked.
  if (!p_avant) {
    std::swap(debut, fin);
    std::swap(debut3, fin3);
    std::swap(ipDebut, ipFin);
  }
  T.ipDebut.ajouter(ipDebut);
  T.ipFin.ajouter(ipFin);

  bool jointe = false;
  if (T.W2.Count() > 0 && Confondus(T.W2.dernier(), debut)) jointe = true;
  else T.ajouterPoint(debut, debut3);
  // The joint becomes a corner unless the last corner noted already lies there, as happens when
  // the outline portion before it ended on a corner.
  if (T.Q.Count() == 0 || !Confondus(T.W2.get_element(T.Q.dernier()), T.W2.dernier())) {
    T.Q.ajouter(T.dernier());
    T.Qp.ajouter(T.dernier());
  }
  // The inner points alone: the two ends come from debut and fin, which may stem from the curve.
  // Reversed with n = 5, k = 1, 2, 3 reads points 3, 2, 1.
  for (int32_t k = 1; k < n - 1; ++k) {
    const t_vect3 p = s3.get_element(p_avant ? k : n - 1 - k);
    T.ajouterPoint(p_contour.Projeter_Point3d_Sur_PlanRef(p), p);
  }
  T.ajouterPoint(fin, fin3);
  T.Q.ajouter(T.dernier());
  T.Qp.ajouter(T.dernier());
  return jointe;
}

namespace {

// Whether corner index k lies on the arc walked from a0 to a1, ends included.
bool CoinSurArcParcouru(int32_t k, int32_t a0, int32_t a1, bool p_avant) {
  // When a0 and a1 are in the wrong order for the direction, the arc wraps round the closing point
  // and the test becomes an "or". Forward from 80 to 10, k = 90 and k = 5 are on the arc and k =
  // 50 is not.
  if (p_avant) return a0 <= a1 ? (k >= a0 && k <= a1) : (k >= a0 || k <= a1);
  return a0 >= a1 ? (k <= a0 && k >= a1) : (k <= a0 || k >= a1);
}

// The corners are sorted in walking order from a0. The walk below relies on this: it compares its
// cursor with the next expected corner and with no other.
t_liste_indice FiltrerIndicesCoinsDansPortion(const t_liste_indice& p_coins, int32_t a0, int32_t a1, bool p_avant) {
  t_liste_indice garde;
  for (int32_t k : p_coins.Items())
    if (CoinSurArcParcouru(k, a0, a1, p_avant)) garde.ajouter(k);
  TrierListeIndiceAPartirDe(garde, a0, p_avant);
  return garde;
}

}  // namespace

// Appends the outline vertices between a0 and a1 to W2 and W3 in step, and notes the corners met:
// those of Kc in Q and pv_ajouts, those of Kpc in Qp. Forward, the walk leaves out a0 and includes
// a1; backward, it includes a0 and leaves out a1. With n = 101, forward from 98 to 2 appends 99,
// 100, 0, 1, 2, and backward from 2 to 98 appends 2, 1, 0, 100, 99.
void AjouterPortionContourListes(t_polygone_2d& W2, t_polygone_3d& W3, t_liste_indice& Q, t_liste_indice& Qp,
                                 const t_liste_indice& Kc, const t_liste_indice& Kpc, const t_polygone_2d& Cp,
                                 const t_polygone_3d& C3, int32_t a0, int32_t a1, bool p_avant,
                                 t_liste_indice* pv_ajouts) {
  const int32_t n = std::min(Cp.Count(), C3.Count());
  // Equal or out-of-range indices append nothing, so a seam whose two ends share one vertex gets
  // no outline portion.
  if (n < 2 || a0 == a1 || a0 < 0 || a1 < 0 || a0 >= n || a1 >= n) return;
  const int32_t fermeture = n - 1;
  const t_liste_indice coins = FiltrerIndicesCoinsDansPortion(Kc, a0, a1, p_avant);
  const t_liste_indice coinsRecou = FiltrerIndicesCoinsDansPortion(Kpc, a0, a1, p_avant);
  size_t ic = 0, icr = 0;
  // To be called right after a vertex is appended: the position stored is that of the last point
  // of W2, not the index in Cp.
  auto noterCoins = [&](int32_t curseur) {
    if (ic < coins.Items().size() && coins.Items()[ic] == curseur) {
      Q.ajouter(W2.Count() - 1);
      if (pv_ajouts) pv_ajouts->ajouter(W2.Count() - 1);
      ++ic;
    }
    if (icr < coinsRecou.Items().size() && coinsRecou.Items()[icr] == curseur) {
      Qp.ajouter(W2.Count() - 1);
      ++icr;
    }
  };
  int32_t curseur = a0;
  if (p_avant) {
    // Forward, a0 itself is not appended. If its corner stayed first in the sorted list, the
    // cursor would not match it at the start and the corners after it would be missed.
    if (ic < coins.Items().size() && coins.Items()[ic] == a0) ++ic;
    if (icr < coinsRecou.Items().size() && coinsRecou.Items()[icr] == a0) ++icr;
    for (int32_t pas = 0; pas <= n; ++pas) {
      curseur = curseur >= fermeture ? 0 : curseur + 1;
      W2.Ajouter(Cp.get_element(curseur));
      W3.ajouter(C3.get_element(curseur));
      noterCoins(curseur);
      if (curseur == a1) break;
    }
    return;
  }
  for (int32_t pas = 0; pas <= n; ++pas) {
    // Vertex n - 1 repeats vertex 0, so a backward walk that starts at 0 skips it.
    if (!(a0 == 0 && curseur == fermeture)) {
      W2.Ajouter(Cp.get_element(curseur));
      W3.ajouter(C3.get_element(curseur));
      noterCoins(curseur);
    }
    curseur = curseur <= 0 ? fermeture : curseur - 1;
    if (curseur == a1) break;
  }
}

void AjouterPortionContourZone(t_travailContour& T, const t_polygone_2d& Cp, const t_polygone_3d& C3, int32_t a0,
                               int32_t a1, bool p_avant, t_liste_indice* pv_ajouts) {
  AjouterPortionContourListes(T.W2, T.W3, T.Q, T.Qp, T.Kc, T.Kpc, Cp, C3, a0, a1, p_avant, pv_ajouts);
}

// Removes each inner point that coincides with the one before it and shifts the position lists to
// match. A position on the removed point moves to its twin: if points 4 and 5 coincide, positions
// 4, 5, 6 become 4, 4, 5. A position list of this outline that is not passed in goes stale.
void SupprimerPointsDoublesContourInterne(t_polygone_2d& W2, t_polygone_3d* W3,
                                          std::initializer_list<t_liste_indice*> p_positions) {
  int32_t i = 1;
  // The loop stops short of the last point, so the closing point survives even when it coincides
  // with its neighbour.
  while (i <= W2.Count() - 2) {
    if (!Confondus(W2.get_element(i), W2.get_element(i - 1))) {
      ++i;
      continue;
    }
    W2.supprimer_element(i);
    if (W3 && i < W3->Count()) W3->supprimer_element(i);
    for (t_liste_indice* l : p_positions)
      l->EditValues([&](std::vector<int32_t>& valeurs) {
        for (int32_t& v : valeurs)
          if (v >= i) --v;
      });
  }
}

// Compares neighbours alone, the closing point included, so a polygon whose points coincide
// shrinks to a single point.
void SupprimerPointsDoublesCoins(t_polygone_2d& p_coins2d, t_polygone_3d* p_coins3d) {
  int32_t i = 1;
  while (i < p_coins2d.Count()) {
    if (!Confondus(p_coins2d.get_element(i), p_coins2d.get_element(i - 1))) {
      ++i;
      continue;
    }
    p_coins2d.supprimer_element(i);
    if (p_coins3d && i < p_coins3d->Count()) p_coins3d->supprimer_element(i);
  }
}

// Removes repeats wherever they stand, not just between neighbours, and keeps the first
// occurrence.
void SupprimerPointsRepetesCoins(t_polygone_2d& p_coins2d, t_polygone_3d& p_coins3d) {
  // The closing point is kept: the corner polygons stay closed.
  for (int32_t i = 0; i < p_coins2d.Count() - 1; ++i) {
    // j stays put after a removal, because the next point has moved into its place.
    int32_t j = i + 1;
    while (j < p_coins2d.Count() - 1) {
      if (Confondus(p_coins2d.get_element(i), p_coins2d.get_element(j))) {
        p_coins2d.supprimer_element(j);
        if (j < p_coins3d.Count()) p_coins3d.supprimer_element(j);
      } else {
        ++j;
      }
    }
  }
}

// Chooses the direction for walking the outline from b to a (true for rising indices) so that the
// panel lies on the negative side of the line A0-A1. The vertex k furthest from that line serves
// as witness: on the negative side the walk must pass through it, on the other side it must avoid
// it. Without a usable vertex the answer is true.
bool SensPanneauSelonTroncon(const t_polygone_2d& Cp, int32_t a, int32_t b, const t_vect2& A0, const t_vect2& A1) {
  const int32_t n = Cp.Count() - 1;
  if (n < 1) return true;
  int32_t k = -1;
  float distMax = -1;
  const int32_t depart = (b >= 0 && b < n) ? b : 0;
  // n leaves out the closing point. The scan starts just after b, and the strict comparison gives
  // equal distances to the first vertex met.
  for (int32_t pas = 1; pas <= n; ++pas) {
    const int32_t i = (depart + pas) % n;
    if (i == a || i == b) continue;
    const float d = std::fabs(distance_signee_point_droite_2d(Cp.get_element(i), A0, A1));
    if (d > distMax) distMax = d, k = i;
  }
  if (k < 0) return true;
  // f tells whether the rising walk from b to a passes k. With b = 10, a = 40, k = 25 it does: a
  // distance of -3 then returns true, and +3 returns false, the walk away from k.
  const bool f = (b < k && k < a) || (k < a && a < b) || (a < b && b < k);
  const bool g = distance_signee_point_droite_2d(Cp.get_element(k), A0, A1) < 0;
  return f == g;
}

// Gives the direction of the walk that leaves the seam at its end (f_ip2) and comes back to its
// start (f_ip1), matching the way the builder lays down the first seam.
bool SensPanneauSelonCouture(const t_polygone_2d& Cp, t_contour_zone& p_contour, t_couture& p_couture) {
  const t_polygone_3d& s3 = p_couture.polygone3d();
  if (s3.Count() < 1 || Cp.Count() < 2) return true;
  const t_vect2 A0 = p_contour.Projeter_Point3d_Sur_PlanRef(s3.premier());
  const t_vect2 A1 = p_contour.Projeter_Point3d_Sur_PlanRef(s3.dernier());
  return SensPanneauSelonTroncon(Cp, p_couture.f_ip1, p_couture.f_ip2, A0, A1);
}

// Reads the corners out of the outline at the given positions, 2D and 3D in step, and repeats the
// first one to close them. Positions outside the outline are skipped. Call it while the positions
// still match W2.
void PolygonesCoins(const t_travailContour& T, const t_liste_indice& p_positions, t_polygone_2d& pv_coins2d,
                    t_polygone_3d& pv_coins3d) {
  pv_coins2d.vider();
  pv_coins3d.vider();
  for (int32_t q : p_positions.Items()) {
    if (q < 0 || q >= T.W2.Count() || q >= T.W3.Count()) continue;
    pv_coins2d.Ajouter(T.W2.get_element(q));
    pv_coins3d.ajouter(T.W3.get_element(q));
  }
  if (pv_coins2d.Count() > 0) {
    pv_coins2d.Ajouter(pv_coins2d.premier());
    pv_coins3d.ajouter(pv_coins3d.premier());
  }
}

// Picks the two sides that act as seams in a zone without seams, as pairs of outline indices. With
// four corners (five indices with the closure) the four indices after the first are taken.
// Otherwise it is the last side plus the longest of the others: for K = {0, 30, 60, 90}, V gets
// 60, 90 and then 0, 30 or 30, 60.
void CouturesVirtuellesSansCouture(t_contour_zone& C, t_liste_entiers& V) {
  const t_liste_indice& K = *C.f_indices_coins;
  const int32_t m = K.Count();
  if (m == 5) {
    for (int32_t i = 1; i <= 4; ++i) V.ajouter(K.get_valeur(i));
    return;
  }
  if (m < 2) return;
  V.ajouter(K.get_valeur(m - 2));
  V.ajouter(K.get_valeur(m - 1));
  const t_polygone_3d& C3 = *C.f_polygone;
  int32_t jMax = -1;
  float lMax = -1;
  for (int32_t j = 0; j <= m - 3; ++j) {
    const int32_t a = K.get_valeur(j), b = K.get_valeur(j + 1);
    // A side whose indices run backwards or past the outline cannot be measured and is not
    // considered.
    if (a < 0 || b >= C3.Count() || a > b) continue;
    const float l = C3.longueur_dev_entre(a, b);
    if (l > lMax) lMax = l, jMax = j;
  }
  if (jMax >= 0) {
    V.ajouter(K.get_valeur(jMax));
    V.ajouter(K.get_valeur(jMax + 1));
  }
}

}  // namespace contours_panneaux

using namespace contours_panneaux;

namespace {

constexpr float kAngleCoinVirtuel = 0.6283185f;          // pi/5
// Lowest starting tolerance for snapping virtual seams; the overlaps of the ancestors can raise
// it.
constexpr float kToleranceCoinVirtuelBase = 0.05f;
constexpr float kRapportCordeCoutureVirtuelleCourte = 400;  // (1/20)^2 of the seam chord

// s1 is the seam laid down first in the panel, s2 the neighbour that gives the direction or closes
// the far side; dernier marks the last panel.
struct t_coutures_bornes {
  int32_t s1 = 0, s2 = 0;
  bool dernier = false;
};

// Type 1 with n = 4 gives panel 0 seams (0, 1), panel 1 (2, 1) and the last panel 2 (3, 2). The
// other case with n = 3 gives (0, 1), (1, 0), (2, 1) and, for the last panel 3, (2, 1). The
// indices can exceed the list when there are few seams, so the caller clamps them.
t_coutures_bornes CouturesBornantPanneau(int32_t p_type, int32_t p, int32_t n) {
  t_coutures_bornes c;
  if (p_type == 1) {
    c.dernier = n % 2 == 0 && p == n / 2;
    if (p == 0) c.s1 = 0, c.s2 = 1;
    else if (!c.dernier) c.s1 = 2 * p, c.s2 = 2 * p - 1;
    else c.s1 = 2 * p - 1, c.s2 = 2 * p - 2;
    return c;
  }
  c.dernier = p >= n;
  if (p == 0) c.s1 = 0, c.s2 = 1;
  else if (p < n) c.s1 = p, c.s2 = p - 1;
  else c.s1 = p - 1, c.s2 = p - 2;
  return c;
}

t_vect2 PointDeCourbe(t_contour_zone& C, t_couture& s, bool p_debut) {
  t_vect2 d, f;
  ExtremitesCouture2d(C, s, d, f);
  return p_debut ? d : f;
}

// True when w, x, y, z come in this order on a walk with rising indices round the closed outline,
// wrap allowed: 80, 95, 5, 20 passes. Equal indices count as ordered, so seams sharing a vertex
// are accepted.
bool CycleCroissant(int32_t w, int32_t x, int32_t y, int32_t z) {
  return (w <= x && x <= y && y <= z) || (x <= y && y <= z && z <= w) || (y <= z && z <= w && w <= x) ||
         (z <= w && w <= x && x <= y);
}

// Decides the walk (side) and the neighbour's direction (dirN); may move A's end onto N's.
void SensPanneauEntreDeuxCoutures(t_contour_zone& C, const t_polygone_2d& Cp, t_couture& A, t_couture& N,
                                  bool p_seulementLocal, bool& pv_side, bool& pv_dirN) {
  // a and b are working copies, as joining two ends changes them. The first pass tries the seams
  // as they are, the second runs after a join or a tie. If neither decides, the caller's initial
  // values remain wherever nothing was written.
  int32_t a = A.f_ip1, b = A.f_ip2;
  const int32_t c = N.f_ip1, d = N.f_ip2;
  t_vect2 A0 = PointDeCourbe(C, A, true), A1 = PointDeCourbe(C, A, false);
  t_vect2 N0 = PointDeCourbe(C, N, true), N1 = PointDeCourbe(C, N, false);
  const int32_t nCp = Cp.Count();
  auto Pt = [&](int32_t i) { return (i >= 0 && i < nCp) ? Cp.get_element(i) : t_vect2{0, 0}; };
  for (int32_t passe = 0; passe < 2; ++passe) {
    // Both seams sit on the same two outline vertices, so indices cannot order them. The distances
    // of their real ends to those vertices do: the seam nearer at one vertex should be the further
    // one at the other.
    if (c == a && d == b) {
      pv_dirN = false;
      const float d1 = DistCarree(Pt(a), A0), d2 = DistCarree(Pt(b), A1), d3 = DistCarree(Pt(a), N0),
                  d4 = DistCarree(Pt(b), N1);
      if (d1 >= d3 && d4 >= d2) { pv_side = true; return; }
      if (d3 >= d1 && d2 >= d4) { pv_side = false; return; }
      // The two vertices disagree. Making the ends at a equal turns that comparison into a tie, so
      // the second pass decides on vertex b alone.
      N0 = A0;
      continue;
    }
    if (c == b && d == a) {
      pv_dirN = true;
      const float d1 = DistCarree(Pt(a), A0), d2 = DistCarree(Pt(b), A1), d3 = DistCarree(Pt(b), N0),
                  d4 = DistCarree(Pt(a), N1);
      if (d1 >= d4 && d3 >= d2) { pv_side = true; return; }
      if (d4 >= d1 && d2 >= d3) { pv_side = false; return; }
      N1 = A0;
      continue;
    }
    // The four orders round the outline. In the first, a rising walk from A's end b meets N's end
    // d, then its start c, then returns to a: forward, with N walked in reverse. The last two are
    // the same walks with falling indices.
    if (CycleCroissant(a, b, d, c)) { pv_side = true; pv_dirN = false; return; }
    if (CycleCroissant(a, b, c, d)) { pv_side = true; pv_dirN = true; return; }
    if (CycleCroissant(a, c, d, b)) { pv_side = false; pv_dirN = false; return; }
    if (CycleCroissant(a, d, c, b)) { pv_side = false; pv_dirN = true; return; }
    // The seams meet inside the zone: join the nearest pair of ends.
    const float dist[4] = {DistCarree(A0, N0), DistCarree(A0, N1), DistCarree(A1, N0), DistCarree(A1, N1)};
    int32_t m = 0;
    for (int32_t i = 1; i < 4; ++i)
      if (dist[i] < dist[m]) m = i;
    // The pairs are numbered A0-N0, A0-N1, A1-N0, A1-N1, so 0 and 1 use A's start, and even
    // numbers use N's start.
    const bool extremiteA_debut = m < 2;
    const bool extremiteN_debut = m % 2 == 0;
    const t_vect2 cible = extremiteN_debut ? N0 : N1;
    const int32_t indiceCible = extremiteN_debut ? c : d;
    // In local mode just the working index moves. Otherwise the seam A itself is changed through
    // set_p1_p2, an effect that outlasts this panel, and its indices and ends are read again for
    // the second pass.
    if (p_seulementLocal) {
      (extremiteA_debut ? a : b) = indiceCible;
    } else {
      if (extremiteA_debut) A.set_p1_p2(cible, A1, indiceCible, A.f_ip2);
      else A.set_p1_p2(A0, cible, A.f_ip1, indiceCible);
      a = A.f_ip1;
      b = A.f_ip2;
      A0 = PointDeCourbe(C, A, true);
      A1 = PointDeCourbe(C, A, false);
    }
  }
}

// The check of the star and finger layouts: the side is inverted when the third seam's
// middle and the outline two steps on lie on the same side of the seam.
bool InverserSelonTroisiemeCouture(t_contour_zone& C, const t_polygone_2d& Cp, t_couture& A, t_couture& S2,
                                   bool p_side) {
  const int32_t nCp = Cp.Count();
  if (nCp < 3) return false;
  const t_vect2 X = C.Projeter_Point3d_Sur_PlanRef(couture_ops::PDebut(A));
  const t_vect2 Y = C.Projeter_Point3d_Sur_PlanRef(couture_ops::PFin(A));
  const t_polygone_3d& s3 = S2.polygone3d();
  if (s3.Count() < 2) return false;
  const t_vect2 M = C.Projeter_Point3d_Sur_PlanRef(s3.PointaRel(0.5f, s3.longueur_dev(), false));
  // Starts at the seam's end and goes two vertices along the chosen walk, on the nCp - 1 vertices
  // before the closing one. With nCp = 101, going back from 0 gives (0 + 99) % 100 = 99.
  int32_t i = std::clamp<int32_t>(A.f_ip2, 0, nCp - 2);
  for (int32_t pas = 0; pas < 2; ++pas) i = p_side ? (i + 1) % (nCp - 1) : (i + nCp - 2) % (nCp - 1);
  const t_vect2 D = Cp.get_element(i);
  const bool gaucheM = distance_signee_point_droite_2d(M, X, Y) < 0;
  const bool gaucheD = distance_signee_point_droite_2d(D, X, Y) < 0;
  return gaucheM == gaucheD;
}

// The sail's real corners seen in the zone plane: the batten plan's root zone corners.
t_polygone_2d CoinsVoileProjetes(t_arbre_zones& Z, t_contour_zone& C) {
  // A missing link on the way up to the batten plan, or a root zone without corners, gives an
  // empty polygon, which the snapping takes as "no sail corner".
  t_polygone_2d coins;
  const t_plan_zones* plan = Z.parent();
  const t_voile_zones* voile = plan ? plan->parent() : nullptr;
  const t_plan_zones* lattes = voile ? voile->PlanDeLattes() : nullptr;
  const t_arbre_zones* racine = lattes ? lattes->arbre_zones() : nullptr;
  if (!racine || !racine->f_donneesContour.f_contour_zone || !racine->f_donneesContour.f_contour_zone->f_coins)
    return coins;
  const t_polygone_3d& c3 = *racine->f_donneesContour.f_contour_zone->f_coins;
  // The last corner closes the polygon and is left out.
  for (int32_t i = 0; i + 1 < c3.Count(); ++i) coins.Ajouter(C.Projeter_Point3d_Sur_PlanRef(c3.get_element(i)));
  return coins;
}

// Starts from the base tolerance and climbs to the root zone, keeping the largest overlap found on
// the ancestors' f_couture_fille: overlaps of 0.03 and 0.08 give 0.08. The climb ends early when
// no parent is found, and after 1000 steps at the latest.
float ToleranceCoinsAncetres(t_arbre_zones& Z) {
  float t = kToleranceCoinVirtuelBase;
  t_arbre_zones* racine = Z.parent() ? Z.parent()->arbre_zones() : nullptr;
  if (!racine) return t;
  const t_arbre_zones* courant = &Z;
  for (int32_t garde = 0; garde < 1000 && courant != racine; ++garde) {
    t_arbre_zones *parent = nullptr, *layer = nullptr;
    if (!racine->rechercher_parent_arbre(courant, parent, layer) || !parent) break;
    if (parent->f_couture_fille) t = std::max(t, parent->f_couture_fille->f_recouvrement);
    courant = parent;
  }
  return t;
}

// Replaces each virtual seam position by the one found by the angular point search, limited by the
// tolerance. The other virtual positions and the sail corners lying on the outline are handed over
// as exclusions. T.V is updated in place, so later positions see the earlier ones already moved.
void AccrocherCouturesVirtuelles(t_arbre_zones& Z, t_contour_zone& C, t_travailContour& T) {
  if (T.V.Count() == 0 || T.W2.Count() < 3) return;
  const t_polygone_2d coinsVoile = CoinsVoileProjetes(Z, C);
  t_liste_indice SC;
  for (const t_vect2& c : coinsVoile.Items()) {
    const int32_t i = T.W2.Rechercher_indice_point_le_plus_proche(c, true);
    if (i >= 0 && DistCarree(T.W2.get_element(i), c) < kDistanceCarreeNulle) SC.ajouter(i);
  }
  const float t0 = ToleranceCoinsAncetres(Z);
  const int32_t n = T.W2.Count();
  for (int32_t k = 0; k < T.V.Count(); ++k) {
    const int32_t v = T.V.get_valeur(k);
    if (v < 0 || v >= n) continue;
    t_liste_indice exclus;
    for (int32_t w : T.V.Items())
      if (w != v) exclus.ajouter(w);
    for (int32_t s : SC.Items()) exclus.ajouter(s);
    float t = t0;
    if (coinsVoile.Count() > 0) {
      const int32_t ic = coinsVoile.Rechercher_indice_point_le_plus_proche(T.W2.get_element(v), true);
      // Close to a sail corner the tolerance drops to half the shortest neighbouring segment: with
      // t = 0.05 and a segment of 0.06, it becomes 0.03.
      if (ic >= 0 && std::sqrt(DistCarree(coinsVoile.get_element(ic), T.W2.get_element(v))) < t) {
        const float demi = 0.5f * T.W2.longueurMinSegmentsAdjacentsNonNuls(v);
        if (demi > 0 && demi < t) t = demi;
      }
    }
    T.V.SET_valeur(k, T.W2.FindPositionPointAnguleuxPlusProche(v, kAngleCoinVirtuel, t, n, n,
                                                               /*p_SensEnSeRapprochant=*/false,
                                                               /*p_testAvant=*/true, /*p_testApres=*/true,
                                                               /*p_StopSiRencontreIndice=*/-1, &exclus,
                                                               /*p_testSiRencontreIndice=*/true,
                                                               /*p_stopSiDistanceMaxAtteinte=*/true));
  }
}

// Reduces a pair of virtual positions to one when both are the same, or when they are very close
// together and one of them is an end of the panel's single seam. It compares positions, so it must
// run after the duplicate points are removed and coinciding points share one index.
void ReduireCouturesVirtuelles(t_travailContour& T) {
  if (T.V.Count() != 2) return;
  int32_t v0 = T.V.get_valeur(0), v1 = T.V.get_valeur(1);
  if (v0 == v1) {
    T.V.supprimer_element(1);
    return;
  }
  if (T.B.Count() != 1 || T.E.Count() != 1) return;
  const int32_t s = T.B.get_valeur(0), e = T.E.get_valeur(0), n = T.W2.Count();
  if (s < 0 || e < 0 || s >= n || e >= n || v0 < 0 || v1 < 0 || v0 >= n || v1 >= n) return;
  const float corde = DistCarree(T.W2.get_element(e), T.W2.get_element(s));
  // Both sides are squared lengths: a seam chord of 4 gives 16 / 400 = 0.04, so a virtual seam of
  // 0.2 or longer is kept.
  if (DistCarree(T.W2.get_element(v1), T.W2.get_element(v0)) >= corde / kRapportCordeCoutureVirtuelleCourte) return;
  if (v0 == s) T.V.supprimer_element(0);
  else if (v1 == s) T.V.supprimer_element(1);
  else if (v0 == e) T.V.supprimer_element(0);
  else if (v1 == e) T.V.supprimer_element(1);
}

// A null source leaves the destination as it is; the closing index is dropped.
void CopierSansFermeture(const t_liste_indice* p_source, t_liste_indice& pv_dest) {
  if (!p_source) return;
  for (int32_t i = 0; i + 1 < p_source->Count(); ++i) pv_dest.ajouter(p_source->get_valeur(i));
}

}  // namespace

// ---- Getters

namespace {

// Lengthens the flag list and the per-panel caches until index p exists, with false flags and
// empty entries. Existing entries are untouched. The builder writes by index and needs these
// slots.
void AssurerPanneau(t_arbre_zones& Z, int32_t p) {
  if (p < 0) return;  // the lists raise their index error
  while (Z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->Count() <= p)
    Z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->ajouter(false);
  for (t_liste_polygone_2d* l :
       {Z.f_donneesPanneaux.f_contoursInternes.get(), Z.f_donneesPanneaux.f_contoursInternesSansRecou.get(),
        Z.f_donneesPanneaux.f_coinsInternes.get(), Z.f_donneesPanneaux.f_coinsInternesAvecRecou.get()})
    while (l->Count() <= p) l->Ajouter(std::make_unique<t_polygone_2d>());
  for (t_liste_polygone_3d* l :
       {Z.f_donneesPanneaux.f_contoursInternes3D.get(), Z.f_donneesPanneaux.f_contoursInternes3DSansRecou.get(),
        Z.f_donneesPanneaux.f_coinsInternes3D.get(), Z.f_donneesPanneaux.f_coinsInternes3DAvecRecou.get()})
    while (l->Count() <= p) l->ajouter(std::make_unique<t_polygone_3d>());
  for (t_Mat_entiers* m : {Z.f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterne.get(),
                           Z.f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterneSansRecou.get(),
                           Z.f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurContourInterne.get()})
    while (m->Count() <= p) m->Ajouter_liste(std::make_unique<t_liste_entiers>());
}

// Rebuilds panel p unless its flag is true. The flag is the sole test, so a change to the seams or
// the outline shows up here once the flag is false again.
void PreparerPanneau(t_arbre_zones& Z, int32_t p) {
  if (p < 0) Z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(p);  // the list's index error
  AssurerPanneau(Z, p);
  if (p >= 0 && p < Z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->Count() &&
      Z.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->GET_valeur(p))
    return;
  const int32_t option = zone_delimitation::Get_OptionDelimitationPanneau(Z);
  const int32_t reference = zone_contours_panneaux::Get_IndicePointReferencePanneauPourPose2(Z);
  const int32_t type = zone_delimitation::Get_TypeDelimitationPanneau(Z);
  zone_contours_panneaux::CalculerContoursEtCoinsInternes(Z, p, type, option, reference);
}

// Panel p's entry of one of the zone's per-panel caches, computed first when stale.
template <class Liste>
auto& EntreePanneau(t_arbre_zones& Z, int32_t p, std::unique_ptr<Liste> t_donneesPanneauxZone::*p_cache) {
  PreparerPanneau(Z, p);
  // The reference leads into the cache. A rebuild stores new objects in the slots, so it must not
  // be kept across one.
  if constexpr (std::is_same_v<Liste, t_Mat_entiers>) return *(Z.f_donneesPanneaux.*p_cache)->Items().at(size_t(p));
  else return *(Z.f_donneesPanneaux.*p_cache)->get_element(p);
}

}  // namespace

t_polygone_2d& zone_contours_panneaux::get_contour_interne(t_arbre_zones& p_zone, int32_t p) {
  return EntreePanneau(p_zone, p, &t_donneesPanneauxZone::f_contoursInternes);
}
// Outline as it was before the overlaps were applied; positions taken on the other outline do not
// fit it when the overlap step changes the number of points.
t_polygone_2d& zone_contours_panneaux::get_contour_interneSansRecou(t_arbre_zones& p_zone, int32_t p) {
  return EntreePanneau(p_zone, p, &t_donneesPanneauxZone::f_contoursInternesSansRecou);
}
t_polygone_2d& zone_contours_panneaux::get_coins_interne(t_arbre_zones& p_zone, int32_t p) {
  return EntreePanneau(p_zone, p, &t_donneesPanneauxZone::f_coinsInternes);
}
// For seam-bounded panels, both corner getters read the outline after the overlap step; they
// differ by the corner index list used, f_indices_coinsAvecRecou here and f_indices_coins for
// get_coins_interne.
t_polygone_2d& zone_contours_panneaux::get_coins_interne_avec_recou(t_arbre_zones& p_zone, int32_t p) {
  return EntreePanneau(p_zone, p, &t_donneesPanneauxZone::f_coinsInternesAvecRecou);
}
t_polygone_3d& zone_contours_panneaux::get_contour_interne3D(t_arbre_zones& p_zone, int32_t p) {
  return EntreePanneau(p_zone, p, &t_donneesPanneauxZone::f_contoursInternes3D);
}
t_polygone_3d& zone_contours_panneaux::get_contour_interne3DSansRecou(t_arbre_zones& p_zone, int32_t p) {
  return EntreePanneau(p_zone, p, &t_donneesPanneauxZone::f_contoursInternes3DSansRecou);
}
t_polygone_3d& zone_contours_panneaux::get_coins_interne3D(t_arbre_zones& p_zone, int32_t p) {
  return EntreePanneau(p_zone, p, &t_donneesPanneauxZone::f_coinsInternes3D);
}
t_polygone_3d& zone_contours_panneaux::get_coins_interne3D_avec_recou(t_arbre_zones& p_zone, int32_t p) {
  return EntreePanneau(p_zone, p, &t_donneesPanneauxZone::f_coinsInternes3DAvecRecou);
}
t_liste_entiers& zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(t_arbre_zones& p_zone,
                                                                                      int32_t p) {
  return EntreePanneau(p_zone, p, &t_donneesPanneauxZone::f_indicesPositionsCoutureSurContourInterne);
}
// These positions refer to the outline without overlaps, as start and end pairs.
t_liste_entiers& zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterneSansRecou(
    t_arbre_zones& p_zone, int32_t p) {
  return EntreePanneau(p_zone, p, &t_donneesPanneauxZone::f_indicesPositionsCoutureSurContourInterneSansRecou);
}
// These positions refer to the outline of get_contour_interne, after overlaps and snapping.
t_liste_entiers& zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(
    t_arbre_zones& p_zone, int32_t p) {
  return EntreePanneau(p_zone, p, &t_donneesPanneauxZone::f_indicesPositionCoutureVirtuelleSurContourInterne);
}

// ---- Builder

void zone_contours_panneaux::CalculerContoursEtCoinsInternes(t_arbre_zones& p_zone, int32_t p, int32_t p_type,
                                                             int32_t p_option, int32_t p_reference) {
  // Builds panel p and fills its cache slots. The outline starts with the first bounding seam,
  // follows the zone outline, takes in the second seam for an inner panel, and closes on its first
  // point. Then come the overlaps, the snapping, the corners and the storage, in that order,
  // because each step shifts or reads positions left by the one before.
  AssurerPanneau(p_zone, p);
  if (p < 0) return;
  if (p_type == 2) {
    zone_contours_panneaux::CalculerContoursEtCoinsInternesPatchBloc(p_zone, p, p_reference);
    return;
  }
  if (p_type == 3) {
    zone_contours_panneaux::CalculerContoursEtCoinsInternesSangle(p_zone, p);
    return;
  }

  t_contour_zone& C = *p_zone.contour();
  const t_polygone_2d& Cp = *C.Get_polygone_projete();
  const t_polygone_3d& C3 = *C.f_polygone;
  const int32_t n = p_zone.NbCoutures();
  const t_coutures_bornes bornes = CouturesBornantPanneau(p_type, p, n);

  t_travailContour T;
  CopierSansFermeture(C.f_indices_coins.get(), T.Kc);
  CopierSansFermeture(C.f_indices_coinsAvecRecou.get(), T.Kpc);
  bool side = true;

  if (n == 0) {
    for (int32_t i = 0; i < std::min(Cp.Count(), C3.Count()); ++i) T.ajouterPoint(Cp.get_element(i), C3.get_element(i));
    // The outline is copied unchanged, so indices in Cp are also positions in W2 and the corner
    // lists can be taken over as they are.
    T.Q.transfererFrom(T.Kc);
    T.Qp.transfererFrom(T.Kpc);
    CouturesVirtuellesSansCouture(C, T.V);
  } else if (n == 1 || (p_type == 1 && p == 0)) {
    t_couture& A = *p_zone.get_couture(0);
    T.B.ajouter(0);
    AjouterCoutureAuContourInterne(T, C, A, true);
    T.E.ajouter(T.dernier());
    side = SensPanneauSelonCouture(Cp, C, A);
    // A single seam cuts the zone in two: panel 1 is what panel 0 leaves.
    if (p == 1) side = !side;
    if (p_type == 1 && p == 0 && n >= 3 && p_zone.f_donneesCoutures.f_scriptDecoupe->Count() == 0 &&
        InverserSelonTroisiemeCouture(C, Cp, A, *p_zone.get_couture(2), side))
      side = !side;
    // From the seam's end back to its start; the corners met on the way become the virtual seam
    // positions.
    AjouterPortionContourZone(T, Cp, C3, A.f_ip2, A.f_ip1, side, &T.V);
    if (T.W2.Count() > 0) T.ajouterPoint(T.W2.premier(), T.W3.premier());
    T.coutures.push_back(&A);
    T.sens.push_back(true);
  } else {
    // With n = 2, a computed index of 2 would fall outside the list; it is brought back to 1.
    const int32_t s1 = std::clamp(bornes.s1, 0, n - 1), s2 = std::clamp(bornes.s2, 0, n - 1);
    t_couture& A = *p_zone.get_couture(s1);
    t_couture& N = *p_zone.get_couture(s2);
    T.B.ajouter(0);
    AjouterCoutureAuContourInterne(T, C, A, true);
    T.E.ajouter(T.dernier());
    bool dirN = false;
    const bool seulementLocal = p_type == 1 && (p == 0 || bornes.dernier) && p_option == 1;
    SensPanneauEntreDeuxCoutures(C, Cp, A, N, seulementLocal, side, dirN);
    // An end panel is closed by seam A and the zone outline alone; N merely helps to find the
    // direction. For type 0 the walk found leads towards N, so the end panel takes the opposite
    // one.
    if (p == 0 || bornes.dernier) {
      if (p_type == 0) side = !side;
      if (p_type == 1 && bornes.dernier && n % 2 == 0) {
        side = !SensPanneauSelonCouture(Cp, C, *p_zone.get_couture(n - 1));
        if (n >= 3 && p_zone.f_donneesCoutures.f_scriptDecoupe->Count() == 0 &&
            InverserSelonTroisiemeCouture(C, Cp, *p_zone.get_couture(n - 1), *p_zone.get_couture(n - 3), side))
          side = !side;
      }
      AjouterPortionContourZone(T, Cp, C3, A.f_ip2, A.f_ip1, side, &T.V);
      if (T.W2.Count() > 0) T.ajouterPoint(T.W2.premier(), T.W3.premier());
      // One corner gives half a virtual seam. The longer stretch on either side of it supplies the
      // second point: q1 is the end of the real seam, and with L1 = 1.2 from there to the corner
      // and L2 = 3 from the corner to the closure, the closing position is added.
      if (T.V.Count() == 1 && T.Q.Count() > 1) {
        const int32_t v = T.V.get_valeur(0), q1 = T.Q.get_valeur(1);
        const float L1 = q1 <= v ? T.W3.longueur_dev_entre(q1, v) : 0;
        const float L2 = T.W3.longueur_dev_entre(v, T.W3.Count() - 1);
        if (L1 < L2) T.V.ajouter(T.dernier());
        else T.V.inserer(q1, 0);
      }
      T.coutures.push_back(&A);
      T.sens.push_back(true);
    } else {
      // The walk enters N at its start when dirN is true, otherwise at its end, and leaves by the
      // other one. No virtual positions are collected, as two real seams bound the panel.
      const int32_t entree = dirN ? N.f_ip1 : N.f_ip2;
      const int32_t sortie = dirN ? N.f_ip2 : N.f_ip1;
      AjouterPortionContourZone(T, Cp, C3, A.f_ip2, entree, side, nullptr);
      // Notes the position N's first point would get, then steps back by one if that point was
      // fused with the last outline point.
      T.B.ajouter(T.W2.Count());
      if (AjouterCoutureAuContourInterne(T, C, N, dirN)) T.B.SET_valeur(T.B.Count() - 1, T.B.dernier() - 1);

      T.E.ajouter(T.dernier());
      AjouterPortionContourZone(T, Cp, C3, sortie, A.f_ip1, side, nullptr);
      if (T.W2.Count() > 0) T.ajouterPoint(T.W2.premier(), T.W3.premier());
      T.coutures.push_back(&A);
      T.sens.push_back(true);
      T.coutures.push_back(&N);
      T.sens.push_back(dirN);
    }
  }

  // Finishing.
  SupprimerPointsDoublesContourInterne(T.W2, &T.W3, {&T.Q, &T.Qp, &T.B, &T.E, &T.V});
  // The state without overlaps is copied here, after the duplicates are gone and before the
  // overlaps alter T. Bsans and Esans index these copies.
  auto sansRecou2 = std::make_unique<t_polygone_2d>(T.W2);
  auto sansRecou3 = std::make_unique<t_polygone_3d>(T.W3);
  const t_liste_indice Bsans(T.B), Esans(T.E);
  const int32_t nbAvant = T.W2.Count();
  if (n > 0) AppliquerRecouvrementsCoutures(T, side, p_zone);
  // The overlaps may have moved the first point, so the closing point is set to it again.
  if (T.W2.Count() > 0) T.W2.set_element(T.W2.Count() - 1, T.W2.premier());
  // Shifts the virtual positions by the number of points gained or lost: 120 points becoming 122
  // turns 60 into 62. This relies on the change lying ahead of them, in the seam at the head of
  // the outline.
  const int32_t delta = T.W2.Count() - nbAvant;
  if (delta != 0)
    T.V.EditValues([&](std::vector<int32_t>& valeurs) {
      for (int32_t& v : valeurs) v += delta;
    });
  AccrocherCouturesVirtuelles(p_zone, C, T);
  T.Q.trierEtRetirerDoublon();
  T.Qp.trierEtRetirerDoublon();
  auto coins2 = std::make_unique<t_polygone_2d>();
  auto coins3 = std::make_unique<t_polygone_3d>();
  auto coinsRecou2 = std::make_unique<t_polygone_2d>();
  auto coinsRecou3 = std::make_unique<t_polygone_3d>();
  // Corners are read before the next duplicate removal, which does not update Q and Qp.
  PolygonesCoins(T, T.Q, *coins2, *coins3);
  PolygonesCoins(T, T.Qp, *coinsRecou2, *coinsRecou3);
  SupprimerPointsDoublesContourInterne(T.W2, &T.W3, {&T.V, &T.B, &T.E});
  SupprimerPointsDoublesCoins(*coins2, coins3.get());
  auto positions = std::make_unique<t_liste_entiers>();
  auto positionsSans = std::make_unique<t_liste_entiers>();
  // Flattens starts and ends into pairs, one per seam: B = {0, 45} and E = {20, 60} give 0, 20,
  // 45, 60.
  for (int32_t k = 0; k < std::min(T.B.Count(), T.E.Count()); ++k) {
    positions->ajouter(T.B.get_valeur(k));
    positions->ajouter(T.E.get_valeur(k));
  }
  for (int32_t k = 0; k < std::min(Bsans.Count(), Esans.Count()); ++k) {
    positionsSans->ajouter(Bsans.get_valeur(k));
    positionsSans->ajouter(Esans.get_valeur(k));
  }
  ReduireCouturesVirtuelles(T);
  auto virtuelles = std::make_unique<t_liste_entiers>();
  virtuelles->transfererFrom(T.V);

  p_zone.f_donneesPanneaux.f_contoursInternes->set_element(p, std::make_unique<t_polygone_2d>(T.W2));
  p_zone.f_donneesPanneaux.f_contoursInternesSansRecou->set_element(p, std::move(sansRecou2));
  p_zone.f_donneesPanneaux.f_coinsInternes->set_element(p, std::move(coins2));
  p_zone.f_donneesPanneaux.f_coinsInternesAvecRecou->set_element(p, std::move(coinsRecou2));
  p_zone.f_donneesPanneaux.f_contoursInternes3D->Items()[size_t(p)] = std::make_unique<t_polygone_3d>(T.W3);
  p_zone.f_donneesPanneaux.f_contoursInternes3DSansRecou->Items()[size_t(p)] = std::move(sansRecou3);
  p_zone.f_donneesPanneaux.f_coinsInternes3D->Items()[size_t(p)] = std::move(coins3);
  p_zone.f_donneesPanneaux.f_coinsInternes3DAvecRecou->Items()[size_t(p)] = std::move(coinsRecou3);
  p_zone.f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterne->Items()[size_t(p)] = std::move(positions);
  p_zone.f_donneesPanneaux.f_indicesPositionsCoutureSurContourInterneSansRecou->Items()[size_t(p)] =
      std::move(positionsSans);
  p_zone.f_donneesPanneaux.f_indicesPositionCoutureVirtuelleSurContourInterne->Items()[size_t(p)] =
      std::move(virtuelles);
  // Raised after the slots are filled, so an exception on the way leaves a panel that was not
  // valid still marked for a rebuild.
  p_zone.f_donneesPanneaux.f_contoursEtCoinsInternes_ok->SET_valeur(p, true);
}
