// The two seam rows of a panel mesh: mesh lines laid by the zone's mesher method, their
// crossings with the panel outline, the bounding seams under the seam methods, and the
// corners and batten ends inserted between the lines.

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/panneau_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/zone_delimitation.h"

namespace {

// A recorded mesh line: its two crossings with the outline, as segment and ratio.
struct t_ligneMaillage {
  // A crossing lies on the outline segment from point i to point j, at the ratio t of the way.
  // Keeping indices and a ratio instead of a position lets point3d find the same spot on the 3D
  // outline.
  int32_t i1 = 0, j1 = 0, i2 = 0, j2 = 0;
  float t1 = 0, t2 = 0;
  // The planar crossings also give the line its sense, X1 towards X2, which the left and right
  // tests rely on. The X1 end goes to row A and the X2 end to row B.
  t_vect2 X1{}, X2{};
};

// One row being built: its point infos and the 3D position of each node.
struct t_rangeeTravail {
  // infos and points must stay in step: entry k of both describes the same node. ajouterNoeud is
  // the one place that writes them, at the same index.
  std::unique_ptr<t_liste_Infopoint> infos = std::make_unique<t_liste_Infopoint>();
  std::vector<t_vect3> points;
  int32_t count() const { return int32_t(points.size()); }
};

t_vect2 PlusRangee(const t_vect2& a, const t_vect2& b) { return {a[0] + b[0], a[1] + b[1]}; }
t_vect2 MoinsRangee(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
t_vect2 FoisRangee(const t_vect2& a, float k) { return {a[0] * k, a[1] * k}; }
float Scalaire2(const t_vect2& a, const t_vect2& b) { return a[0] * b[0] + a[1] * b[1]; }
// Squared distance, so thresholds compared with it are squared too: 1e-12 stands for a length of
// 1e-6.
float Dist2Rangee(const t_vect2& a, const t_vect2& b) {
  const t_vect2 d = MoinsRangee(a, b);
  return d[0] * d[0] + d[1] * d[1];
}

// Builds rows A and B so that A[k] and B[k] are the two ends of mesh line k. A line method fills
// lignes, lignesExtremites may add to it, and rangeesDepuisLignes turns it into nodes; under the
// seam methods rangeesCoutures fills the rows directly. insererCoins comes last, since it needs
// finished rows of equal length.
class t_constructeurRangees {
public:
  // Everything but the rows and lines is held by reference, so the arguments must outlive this
  // object. n is read once here, which holds because the outline is const.
  t_constructeurRangees(t_3dAdevelopper& m, int32_t& compteur, const t_planMaillage& plan, const t_polygone_2d& c2,
                        const t_polygone_3d& c3)
      : maillage(m), iNoeud(compteur), planM(plan), contour2d(c2), contour3d(c3), n(c2.Count()) {}

  t_3dAdevelopper& maillage;
  // The caller's running node number, shared with whatever it has already added to the mesh. It
  // goes up by one per node, in ajouterNoeud.
  int32_t& iNoeud;
  const t_planMaillage& planM;
  const t_polygone_2d& contour2d;
  const t_polygone_3d& contour3d;
  int32_t n;
  // Kept in order across the panel. A deque is used because lines are added at both ends, and
  // neighbours in it become neighbours in the rows.
  std::deque<t_ligneMaillage> lignes;
  t_rangeeTravail A, B;

  // The line's two outermost crossings, when it has two.
  bool couper(const t_vect2& P, const t_vect2& D, t_ligneMaillage& pv_ligne) const {
    if (n < 3) return false;
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(contour2d, P, D, res);
    if (!res.inter_Ok || res.nombre < 2) return false;
    // The last outline point is treated as a repeat of point 0, so the successor of point n - 1 is
    // point 1. With n = 5, a crossing on i = 3 gives j = 4, and one on i = 4 gives j = 1.
    auto croisement = [&](int32_t k, int32_t& i, int32_t& j, float& t) {
      i = res.indice[k];
      j = i + 1 >= n ? 1 : i + 1;
      const float l2 = Dist2Rangee(contour2d.get_element(j), contour2d.get_element(i));
      // The root of the ratio of squared lengths is the ratio of lengths: a crossing 1 away from i
      // on a segment of length 4 gives sqrt(1 / 16) = 0.25. A segment of no length gives 0 instead
      // of a division by zero.
      t = l2 > 0 ? std::sqrt(Dist2Rangee(res.point[k], contour2d.get_element(i)) / l2) : 0;
    };
    croisement(0, pv_ligne.i1, pv_ligne.j1, pv_ligne.t1);
    croisement(1, pv_ligne.i2, pv_ligne.j2, pv_ligne.t2);
    pv_ligne.X1 = res.point[0];
    pv_ligne.X2 = res.point[1];
    return true;
  }
  // Cuts the line and stores it at the front or the back. The caller picks the side that keeps
  // lignes ordered across the panel; a line that misses the outline is dropped and false returned.
  bool enregistrer(const t_vect2& P, const t_vect2& D, bool p_devant) {
    t_ligneMaillage l;
    if (!couper(P, D, l)) return false;
    if (p_devant) lignes.push_front(l);
    else lignes.push_back(l);
    return true;
  }

  // Evenly spaced lines along D through G, at the fractions of the outline's width.
  void lignesRegle(const t_vect2& G, const t_vect2& D, const std::vector<float>& fractions) {
    if (n < 2) return;
    int32_t a = -1, b = -1;
    float dmin = 1e10f, dmax = -1e10f;
    const t_vect2 G2 = PlusRangee(G, D);
    // Looks for the two outline points farthest from the line G, D on either side. The last point
    // is left out as the repeat of the first.
    for (int32_t i = 0; i <= n - 2; ++i) {
      const float d = distance_signee_point_droite_2d(contour2d.get_element(i), G, G2);
      if (d < dmin) dmin = d, a = i;
      if (d > dmax) dmax = d, b = i;
    }
    if (a < 0 || b < 0) return;
    const t_vect2 Pa = contour2d.get_element(a), Pb = contour2d.get_element(b);
    // Signed distance varies linearly along Pa to Pb, so a point at fraction f of that chord lies
    // at fraction f of the width. With extremes at -3 and 6, f = 1/3 gives a line at distance 0.
    // Lines that fail to cut the outline are skipped, so lignes can end up shorter than fractions.
    for (const float f : fractions) enregistrer(PlusRangee(Pa, FoisRangee(MoinsRangee(Pb, Pa), f)), D, false);
  }

  // Applies the ratio found in the plane to the matching 3D segment. This needs both outlines to
  // have the same points in the same order, hence the count check before any line method runs.
  t_vect3 point3d(int32_t i, int32_t j, float t) const {
    const t_vect3 a = contour3d.get_element(i), b = contour3d.get_element(j);
    return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
  }
  // Adds the node to the mesh, then records its number in the row and only then advances the
  // counter. An index that is negative or at or past the end appends; any other index inserts
  // before the node now there.
  void ajouterNoeud(t_rangeeTravail& r, int32_t p_indice, const t_vect3& p, int8_t p_type) {
    maillage.Ajouter_Noeud_coutures(p);
    if (p_indice < 0 || p_indice >= r.count()) {
      r.infos->Ajouter_element_Infopoint(iNoeud, 1, 1, 0, 0, p_type);
      r.points.push_back(p);
    } else {
      r.infos->Inserer_element_Infopoint(p_indice, iNoeud, 1, 1, 0, 0, p_type);
      r.points.insert(r.points.begin() + p_indice, p);
    }
    ++iNoeud;
  }
  t_vect2 p2(const t_vect3& p) const { return planM.projeter(p); }

  // ---- Mesh-line methods
  void lignesOrthogonales(t_couture& p_controle, int32_t N, float p_angleDecalage);
  bool directionParallele(t_couture& p_controle, t_vect2& pv_D);
  void lignesAuto(const t_liste_entiers& pos, t_polygone_2d& coins2d, int32_t N);
  void lignesExtremites(const t_polygone_3d& coins3d, t_polygone_2d& coins2d, t_polygone_3d& coinsPolygone3d,
                        bool p_sansTest);
  void rangeesDepuisLignes() {
    for (const t_ligneMaillage& l : lignes) {
      ajouterNoeud(A, -1, point3d(l.i1, l.j1, l.t1), -1);
      ajouterNoeud(B, -1, point3d(l.i2, l.j2, l.t2), -1);
    }
  }
  void rangeesCoutures(const t_liste_entiers& pos, const t_liste_entiers& virt, int32_t N, bool p_plus,
                       float p_seuilAngle);
  bool insererCoins(const t_polygone_3d& coinsCopie, t_polygone_3d* lattes, bool p_methodeCouture);
};

// Lays N lines square to the general direction of the seams. That direction is the chord of a
// single seam, the sum of the two chords for a pair, or the main direction of the corners when the
// positions are unusable or a chord has no length.
void t_constructeurRangees::lignesAuto(const t_liste_entiers& pos, t_polygone_2d& coins2d, int32_t N) {
  t_vect2 S{0, 0};
  bool qualifie = false;
  auto P = [&](int32_t k) { return contour2d.get_element(pos.get_valeur(k)); };
  auto valide = [&](int32_t k) { return pos.get_valeur(k) >= 0 && pos.get_valeur(k) < n; };
  if (pos.Count() == 2 && valide(0) && valide(1) && Dist2Rangee(P(0), P(1)) > 1e-12f) {
    S = MoinsRangee(P(1), P(0));
    qualifie = true;
  } else if (pos.Count() == 4 && valide(0) && valide(1) && valide(2) && valide(3) &&
             Dist2Rangee(P(0), P(1)) > 1e-12f && Dist2Rangee(P(2), P(3)) > 1e-12f) {
    // The outline runs round the panel, so the second seam goes the opposite way and is reversed
    // before adding. Seams (0,0) to (10,0) and (10,4) to (0,4) give (10,0) + (10,0), then S =
    // (1,0) and D = (0,1).
    S = PlusRangee(MoinsRangee(P(1), P(0)), MoinsRangee(P(2), P(3)));
    qualifie = true;
  }
  if (qualifie) normer_2d(S);
  else S = coins2d.DirectionPrincipale(coins2d.GetBaryCentre());
  const t_vect2 D{-S[1], S[0]};
  t_polygone_2d copie(contour2d);
  std::vector<float> fractions;
  // Fractions stop short of 0 and 1, where a line would only touch an extreme point of the
  // outline. N = 3 gives 0.25, 0.5 and 0.75.
  for (int32_t k = 0; k < N; ++k) fractions.push_back(float(k + 1) / float(N + 1));
  lignesRegle(copie.GetBaryCentre(), D, fractions);
}

namespace {

// The tangent of a Bezier control curve at its control point nearest to the outline's
// centroid, preferring the points inside the outline.
bool DirectionBezierParallele(t_courbe& C, t_polygone_2d& p_contour, t_vect2& pv_D) {
  auto point = [&](int32_t id, bool& ok) {
    t_vect2 p{};
    C.get_point_controle_valide(id, ok, p);
    return p;
  };
  std::vector<t_vect2> points, tangentes;
  bool ok0 = false, ok2 = false, ok3 = false, ok4 = false;
  const t_vect2 P0 = point(0, ok0), P3 = point(3, ok3);
  if (ok0 && ok3) points.push_back(P0), tangentes.push_back(MoinsRangee(P3, P0));
  // Intermediate points have ids 10, 20, 30 and so on, with their two handles at the next two ids.
  // The first missing point ends the search, while a point that merely lacks a handle is skipped.
  for (int32_t i = 1; i < 1000; ++i) {
    bool ok = false, okA = false, okB = false;
    const t_vect2 P = point(10 * i, ok), A = point(10 * i + 1, okA), B = point(10 * i + 2, okB);
    if (!ok) break;
    if (okA && okB) points.push_back(P), tangentes.push_back(MoinsRangee(B, A));
  }
  const t_vect2 P2 = point(2, ok2), P4 = point(4, ok4);
  if (ok2 && ok4) points.push_back(P2), tangentes.push_back(MoinsRangee(P4, P2));
  if (points.empty()) return false;
  const t_vect2 G = p_contour.GetBaryCentre();
  auto plusProche = [&](bool p_dedansSeulement) {
    int32_t best = -1;
    for (size_t k = 0; k < points.size(); ++k) {
      if (p_dedansSeulement && !p_contour.est_interieur_eps(points[k], 0.001f)) continue;
      if (best < 0 || Dist2Rangee(points[k], G) < Dist2Rangee(points[size_t(best)], G)) best = int32_t(k);
    }
    return best;
  };
  // The nearest point overall is the fallback for when none lies inside. An inside point at
  // distance 3 is preferred to an outside one at distance 1. points is not empty here, so k is a
  // valid index.
  int32_t k = plusProche(false);
  const int32_t dedans = plusProche(true);
  if (dedans >= 0) k = dedans;
  pv_D = tangentes[size_t(k)];
  return true;
}

// The first crossing of the line through P along d with the outline, when it has two.
bool PremierCroisementDeDeux(const t_polygone_2d& p_contour, const t_vect2& P, const t_vect2& d, t_vect2& pv_X) {
  if (Dist2Rangee(d, {0, 0}) <= 0) return false;
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(p_contour, P, d, res);
  if (res.nombre < 2) return false;
  pv_X = res.point[0];
  return true;
}

// The points are copied out first because Q is emptied before being refilled from them.
void TranslaterPoly(t_polygone_2d& Q, const t_vect2& v) {
  std::vector<t_vect2> pts(Q.Items().begin(), Q.Items().end());
  Q.vider();
  for (const t_vect2& p : pts) Q.Ajouter(PlusRangee(p, v));
}

}  // namespace

// Finds the direction for lines parallel to the control curve. A Bezier curve with option 1 uses
// its control points; otherwise the curve's polyline is crossed with the panel. False is returned
// only for a polyline of fewer than two points, and a null direction is replaced by the X axis, so
// a true result always comes with a usable vector.
bool t_constructeurRangees::directionParallele(t_couture& p_controle, t_vect2& pv_D) {
  t_polygone_2d copieContour(contour2d);
  if (p_controle.f_courbe && p_controle.f_courbe->Type_courbe() == bezier && p_controle.f_courbe->optionCourbe() == 1 &&
      DirectionBezierParallele(*p_controle.f_courbe, copieContour, pv_D)) {
    if (Dist2Rangee(pv_D, {0, 0}) < 1e-12f) pv_D = {1, 0};
    return true;
  }
  // The control curve's polyline in the plane: its crossings with the outline give the
  // direction; a curve off the panel is brought over it once.
  t_polygone_2d Q(p_controle.polygone2d_projection());
  if (Q.Count() < 2) return false;
  t_vect2 moyen{0, 0};
  const int32_t nc = contour2d.Count();
  for (int32_t k = 0; k < nc; ++k) moyen = PlusRangee(moyen, contour2d.get_element(k));
  if (nc > 0) moyen = FoisRangee(moyen, 1.0f / float(nc));
  const t_vect2 A0 = Q.premier(), B0 = Q.dernier();
  t_vect2 D = MoinsRangee(B0, A0);
  bool trouvee = false;
  // The first pass takes the curve where it lies. If it misses the panel but can be brought over
  // it, it is shifted and the second pass repeats the crossing test.
  for (int32_t essai = 0; essai < 2 && !trouvee; ++essai) {
    const int32_t last = Q.Count() - 1;
    const t_vect2 A = Q.premier(), B = Q.dernier();
    // T is square to the chord AB. The lines along T through A and B bound the strip that the
    // curve spans, which the no-crossing case uses to place the panel relative to the curve.
    const t_vect2 T{-(B[1] - A[1]), B[0] - A[0]};
    std::unique_ptr<t_liste_indice> iA, iB;
    std::unique_ptr<t_liste_vect2> croisements;
    ListerIntersectionsPolyPoly(contour2d, Q, iA, iB, croisements);
    std::vector<t_vect2> pts;
    if (croisements) pts.assign(croisements->Items().begin(), croisements->Items().end());
    if (!pts.empty()) {
      // One crossing means the curve seems to stop inside the panel. An end found inside is
      // prolonged along its end segment to the outline, and the new point goes before or after the
      // crossing so that D keeps the sense of the curve.
      if (pts.size() == 1) {
        t_vect2 X{};
        if (contour2d.est_interieur(A) && PremierCroisementDeDeux(contour2d, A, MoinsRangee(Q.get_element(1), Q.get_element(0)), X))
          pts.insert(pts.begin(), X);
        if (contour2d.est_interieur(B) &&
            PremierCroisementDeDeux(contour2d, B, MoinsRangee(Q.get_element(last - 1), Q.get_element(last)), X))
          pts.push_back(X);
        // With no prolongation possible, the end farther from the crossing is taken, which gives
        // the longer and so steadier vector.
        if (pts.size() == 1) pts.push_back(Dist2Rangee(A, pts[0]) > Dist2Rangee(B, pts[0]) ? A : B);
      }
      D = MoinsRangee(pts.back(), pts.front());
      if (Dist2Rangee(D, {0, 0}) < 1e-12f) D = MoinsRangee(B, A);
      trouvee = true;
    } else if (essai == 0) {
      // No contact on the first pass, so the panel is placed relative to the strip: cut by one of
      // its edges, wholly between them, or wholly beyond one end.
      t_res_idpoly rA, rB;
      IntersectionDroitePolyOrientee(contour2d, A, T, rA);
      IntersectionDroitePolyOrientee(contour2d, B, T, rB);
      const t_vect2 premier = nc > 0 ? contour2d.get_element(0) : moyen;
      // This is read only when neither edge cuts the outline, so one outline point tells the side
      // of the whole panel. Opposite signs for A and B put it between the edges, equal signs
      // beyond an end.
      const float cA = distance_signee_point_droite_2d(premier, A, PlusRangee(A, T));
      const float cB = distance_signee_point_droite_2d(premier, B, PlusRangee(B, T));
      auto pointPlusProche = [&](const t_vect2& M) {
        t_vect2 best = Q.get_element(0);
        for (const t_vect2& q : Q.Items())
          if (Dist2Rangee(q, M) < Dist2Rangee(best, M)) best = q;
        return best;
      };
      if (rA.nombre > 0 || rB.nombre > 0) {
        TranslaterPoly(Q, MoinsRangee(moyen, pointPlusProche(moyen)));
      } else if ((cA > 0) != (cB > 0)) {
        t_vect2 pied{};
        t_vect2 u = MoinsRangee(B, A);
        normer_2d(u);
        // For a panel between the edges, the perpendicular from its mean point to the chord is
        // followed to the curve, and the point met there is moved onto the mean point. The nearest
        // curve vertex is used when the mean point is already on the chord or nothing is met.
        projection_point_droite_2d(moyen, A, u, pied);
        t_liste_vect2 xs;
        t_liste_indice is;
        t_vect2 X = pointPlusProche(moyen);
        if (Dist2Rangee(pied, moyen) > 0) {
          IntersectionDroitePolyTous(Q, moyen, MoinsRangee(pied, moyen), xs, is);
          if (xs.Count() > 0) X = xs.get_element(0);
        }
        TranslaterPoly(Q, MoinsRangee(moyen, X));
      } else {
        // Beyond an end the curve is not shifted: its end segment on that side gives the direction
        // directly, and the sign of cA selects the last or the first segment.
        D = cA >= 0 ? MoinsRangee(Q.get_element(last), Q.get_element(last - 1))
                    : MoinsRangee(Q.get_element(1), Q.get_element(0));
        trouvee = true;
      }
    } else if (contour2d.est_interieur(A)) {
      t_vect2 X1{}, X2{};
      if (PremierCroisementDeDeux(contour2d, A, MoinsRangee(Q.get_element(1), A), X1) &&
          PremierCroisementDeDeux(contour2d, B, MoinsRangee(Q.get_element(last - 1), B), X2))
        D = MoinsRangee(X2, X1);
      else
        D = MoinsRangee(B, A);
      trouvee = true;
    }
  }
  if (!trouvee) D = MoinsRangee(B0, A0);
  if (Dist2Rangee(D, {0, 0}) < 1e-12f) D = {1, 0};
  pv_D = D;
  return true;
}

// Lays lines square to the control curve at N + 1 stations, then continues past both ends while
// lines still hit the panel. If fewer than two lines result, a direction is derived and two evenly
// spaced lines are laid instead. t = k / N needs N above zero.
void t_constructeurRangees::lignesOrthogonales(t_couture& p_controle, int32_t N, float p_angleDecalage) {
  if (!p_controle.f_courbe) return;
  t_courbe& C = *p_controle.f_courbe;
  auto pointCourbe = [&](float t) {
    const t_vect3 p = C.Point_a(t);
    return t_vect2{p[0], p[1]};
  };
  // Holds the stations whether or not their line hits the panel, since the extensions and the
  // fallback step on from them. lignes holds only the lines that do cut it, so it can be shorter.
  std::deque<t_vect2> stations, directions;
  // Crossing 1 and vector of every recorded line, for the non-crossing rule.
  std::deque<t_vect2> S1, V1;

  // Records a line, first adjusting it if it would cross its neighbour inside the panel. Only the
  // outermost line on the side being filled is compared, so lines must be entered from the middle
  // outwards.
  auto entrer = [&](t_vect2 P, t_vect2 D, bool devant) {
    t_ligneMaillage l;
    if (!couper(P, D, l)) return false;
    t_vect2 S = l.X1, Dv = MoinsRangee(l.X2, l.X1);
    if (!S1.empty()) {
      const t_vect2 R = devant ? S1.front() : S1.back();
      const t_vect2 E = devant ? V1.front() : V1.back();
      // Where the neighbour's infinite line meets the segment S -> S + Dv.
      const float den = produit_vectoriel_2d(Dv, E);
      if (std::fabs(den) > 0) {
        // Solving S + s Dv = R + u E for s. With S = (0,0), Dv = (0,4), R = (-1,1) and E = (4,4),
        // s = -8 / -16 = 0.5, so the lines meet halfway along the new one. Parallel lines have a
        // zero denominator and skip this.
        const float s = produit_vectoriel_2d(MoinsRangee(R, S), E) / den;
        if (s > 0 && s < 1) {
          const t_vect2 M = PlusRangee(R, E);
          const bool gauche = EstAGauche(R, M, S);
          // The new line is made to share one end with its neighbour instead of crossing it:
          // either it keeps its start and ends at M, or it starts at R and keeps its far end. It
          // is then cut again, because the stored segments and ratios belong to the old line.
          if (devant == gauche) {
            Dv = MoinsRangee(M, S);
          } else {
            Dv = MoinsRangee(PlusRangee(S, Dv), R);
            S = R;
          }
          if (!couper(S, Dv, l)) return false;
          S = l.X1;
          Dv = MoinsRangee(l.X2, l.X1);
        }
      }
    }
    if (devant) lignes.push_front(l), S1.push_front(S), V1.push_front(Dv);
    else lignes.push_back(l), S1.push_back(S), V1.push_back(Dv);
    return true;
  };
  auto direction = [&](float t) {
    // The tangent is a difference over 0.01 on each side, clamped to the curve: at t = 0 it runs
    // from 0 to 0.01. The result is turned a quarter turn, so this returns the normal.
    const t_vect2 d = MoinsRangee(pointCourbe(std::min(1.0f, t + 0.01f)), pointCourbe(std::max(0.0f, t - 0.01f)));
    return t_vect2{-d[1], d[0]};
  };
  const int32_t m = N / 2;
  auto station = [&](int32_t k, bool devant) {
    const float t = float(k) / float(N);
    const t_vect2 P = pointCourbe(t), D = direction(t);
    if (devant) stations.push_front(P), directions.push_front(D);
    else stations.push_back(P), directions.push_back(D);
    entrer(P, D, devant);
  };
  // Starting from the middle gives each new line its inner neighbour to be compared with. For N =
  // 4 the stations are entered as 2, 1, 0, 3, 4.
  station(m, false);
  for (int32_t k = m - 1; k >= 0; --k) station(k, true);
  for (int32_t k = m + 1; k <= N; ++k) station(k, false);

  auto tourner = [](const t_vect2& v, float a) {
    t_vect2 r;
    rotation_2d(v, r, a);
    return r;
  };
  // Extensions beyond both ends of the curve, until a line misses the panel.
  for (const bool debut : {true, false}) {
    if (stations.size() < 2) break;
    // The angle between the last two steps is measured once per end and reused, so each further
    // step has the same length and the same turn. With only two stations the extension is
    // straight.
    float theta = 0;
    if (stations.size() >= 3) {
      theta = debut ? angle_signe_vecteurs_2d(MoinsRangee(stations[1], stations[2]), MoinsRangee(stations[0], stations[1]))
                    : angle_signe_vecteurs_2d(MoinsRangee(stations[stations.size() - 2], stations[stations.size() - 1]),
                                              MoinsRangee(stations[stations.size() - 3], stations[stations.size() - 2]));
    }
    // The bound ends the loop when steps never leave the panel, for instance when the last two
    // stations coincide and the step is null.
    for (int32_t garde = 0; garde < 10000; ++garde) {
      const size_t z = stations.size();
      const t_vect2 pas = tourner(debut ? MoinsRangee(stations[0], stations[1]) : MoinsRangee(stations[z - 1], stations[z - 2]),
                                  -theta);
      const t_vect2 K = PlusRangee(debut ? stations[0] : stations[z - 1], pas);
      // At the start of the curve the step points backwards, so the quarter turn is taken the
      // other way. Both ends thus give lines of the same sense, which keeps the X1 ends in one
      // row.
      const t_vect2 dir = tourner(debut ? t_vect2{pas[1], -pas[0]} : t_vect2{-pas[1], pas[0]}, -p_angleDecalage);
      t_ligneMaillage essai;
      if (!couper(K, dir, essai)) break;
      if (debut) stations.push_front(K), directions.push_front(dir);
      else stations.push_back(K), directions.push_back(dir);
      entrer(K, dir, debut);
    }
  }

  // Two lines are the least that insererCoins and the final check accept. A single line is dropped
  // but lends its direction to the two that replace it.
  if (lignes.size() >= 2) return;
  t_vect2 G{0, 0}, D{1, 0};
  if (lignes.size() == 1) {
    G = lignes.front().X1;
    D = MoinsRangee(lignes.front().X2, lignes.front().X1);
    lignes.clear();
  } else {
    if (n < 1 || stations.size() < 2) return;
    for (int32_t i = 0; i < n; ++i) G = PlusRangee(G, contour2d.get_element(i));
    G = FoisRangee(G, 1.0f / float(n));
    // Without any line, the direction comes from the two adjacent stations whose lines have the
    // outline's mean point between them, seen as a change of side; their directions are averaged.
    auto cote = [&](size_t k) {
      return est_a_droite_2d(stations[k], PlusRangee(stations[k], directions[k]), G);
    };
    bool trouve = false;
    for (size_t k = 0; k + 1 < stations.size(); ++k) {
      if (cote(k) != cote(k + 1)) {
        D = FoisRangee(PlusRangee(directions[k], directions[k + 1]), 0.5f);
        trouve = true;
        break;
      }
    }
    if (!trouve) {
      // The centre lies beyond every station line: extend on its side until bracketed.
      const size_t z = stations.size();
      // Extends from whichever end has its station line closer to the centre.
      const bool auDebut = std::fabs(distance_signee_point_droite_2d(G, stations[z - 1], PlusRangee(stations[z - 1], directions[z - 1]))) >
                           std::fabs(distance_signee_point_droite_2d(G, stations[0], PlusRangee(stations[0], directions[0])));
      float theta = 0;
      if (z >= 3)
        theta = auDebut ? angle_signe_vecteurs_2d(MoinsRangee(stations[1], stations[2]), MoinsRangee(stations[0], stations[1]))
                        : angle_signe_vecteurs_2d(MoinsRangee(stations[z - 2], stations[z - 1]),
                                                  MoinsRangee(stations[z - 3], stations[z - 2]));
      for (int32_t garde = 0; garde < 100000 && !trouve; ++garde) {
        const size_t w = stations.size();
        const t_vect2 pas = tourner(auDebut ? MoinsRangee(stations[0], stations[1]) : MoinsRangee(stations[w - 1], stations[w - 2]),
                                    -theta);
        const t_vect2 K = PlusRangee(auDebut ? stations[0] : stations[w - 1], pas);
        const t_vect2 dir = tourner(auDebut ? t_vect2{pas[1], -pas[0]} : t_vect2{-pas[1], pas[0]}, -p_angleDecalage);
        if (auDebut) stations.push_front(K), directions.push_front(dir);
        else stations.push_back(K), directions.push_back(dir);
        // The pair to test is the new station and its neighbour: 0 and 1 at the front, the last
        // two at the back.
        const size_t a = auDebut ? 0 : stations.size() - 2;
        if (cote(a) != cote(a + 1)) {
          D = FoisRangee(PlusRangee(directions[a], directions[a + 1]), 0.5f);
          trouve = true;
        }
      }
      // No bracket within the bound leaves lignes empty, and the panel is then reported as failed.
      if (!trouve) return;
    }
  }
  lignesRegle(G, D, {1.0f / 3.0f, 2.0f / 3.0f});
}

// Adds lines between an outer mesh line and the farthest outline point past it. coinsAvant is the
// corner list as it was on entry, while coins2d and coins3d may receive that far point.
void t_constructeurRangees::lignesExtremites(const t_polygone_3d& coinsAvant, t_polygone_2d& coins2d,
                                             t_polygone_3d& coins3d, bool p_sansTest) {
  if (lignes.empty() || n < 2) return;
  std::vector<t_vect2> coins;
  for (int32_t i = 0; i < coinsAvant.Count(); ++i) coins.push_back(planM.contour != nullptr
                                                                        ? planM.contour->Projeter_Point3d_Sur_PlanRef(coinsAvant.get_element(i))
                                                                        : t_vect2{coinsAvant.get_element(i)[0], coinsAvant.get_element(i)[1]});
  bool premier = p_sansTest, dernier = p_sansTest;
  // Without p_sansTest, an end is extended only if no corner lies past it: all of them right of
  // the first line, or none right of the last. An empty corner list passes both tests.
  if (!p_sansTest) {
    premier = true;
    for (const t_vect2& c : coins) premier = premier && EstADroite(lignes.front().X1, lignes.front().X2, c);
    dernier = true;
    for (const t_vect2& c : coins) dernier = dernier && !EstADroite(lignes.back().X1, lignes.back().X2, c);
  }
  for (const bool debut : {true, false}) {
    if (debut ? !premier : !dernier) continue;
    const t_ligneMaillage ext = debut ? lignes.front() : lignes.back();
    t_vect2 D = MoinsRangee(ext.X2, ext.X1);
    normer_2d(D);
    // sigma makes distances positive on the side away from the neighbouring line, so the search
    // below goes outwards.
    float sigma = -1;
    if (lignes.size() >= 2) {
      const t_ligneMaillage& in = debut ? lignes[1] : lignes[lignes.size() - 2];
      if (distance_signee_point_droite_2d(in.X1, ext.X1, ext.X2) + distance_signee_point_droite_2d(in.X2, ext.X1, ext.X2) < 0)
        sigma = 1;
    }
    int32_t f = -1;
    float best = -1;
    for (int32_t i = 0; i <= n - 2; ++i) {
      const float d = sigma * distance_signee_point_droite_2d(contour2d.get_element(i), ext.X1, ext.X2);
      if (d > best) best = d, f = i;
    }
    if (f < 0) continue;
    const t_vect2 F = contour2d.get_element(f);
    // F0 is the foot of F on the outer line. The new lines sit at 1/2, 3/4 and 7/8 of the way to
    // F: for a gap of 8, at 4, 6 and 7. Going outwards keeps lignes ordered as each is pushed on
    // the end.
    const t_vect2 F0 = PlusRangee(ext.X1, FoisRangee(D, Scalaire2(MoinsRangee(F, ext.X1), D)));
    for (const float k : {0.5f, 0.75f, 0.875f}) enregistrer(PlusRangee(F0, FoisRangee(MoinsRangee(F, F0), k)), D, debut);
    bool present = false;
    for (int32_t i = 0; i < coins2d.Count() && !present; ++i) {
      const t_vect2 c = coins2d.get_element(i);
      present = std::fabs(c[0] - F[0]) < 1e-5f && std::fabs(c[1] - F[1]) < 1e-5f;
    }
    // Both lists get the point so that they stay matched. insererCoins does not see it, since it
    // works from the copy taken before this call.
    if (!present) {
      coins2d.Ajouter(F);
      coins3d.ajouter(contour3d.get_element(f));
    }
  }
}

// Takes two facing stretches of the outline, resamples them alike and pairs their points. pos
// holds the real seams as start and end positions, virt the substitutes for missing ones. Any
// unusable case returns with empty rows, which the caller reports as a failure.
void t_constructeurRangees::rangeesCoutures(const t_liste_entiers& pos, const t_liste_entiers& virt, int32_t N,
                                            bool p_plus, float p_seuilAngle) {
  const int32_t n3 = contour3d.Count();
  auto valide = [&](int32_t i) { return i >= 0 && i < n3; };
  auto frag = [&](int32_t a, int32_t b, bool angle) -> std::unique_ptr<t_polygone_3d> {
    if (!valide(a) || !valide(b)) return std::make_unique<t_polygone_3d>();
    return angle ? contour3d.fragmentAvecSeuilAngle(a, b, p_seuilAngle) : contour3d.fragment3d(a, b);
  };
  std::unique_ptr<t_polygone_3d> premier, second;
  if (pos.Count() == 0) {
    if (virt.Count() < 4) return;
    premier = frag(virt.get_valeur(0), virt.get_valeur(1), false);
    second = frag(virt.get_valeur(2), virt.get_valeur(3), false);
  } else if (pos.Count() == 2) {
    const int32_t p0 = pos.get_valeur(0), p1 = pos.get_valeur(1);
    premier = frag(p0, p1, false);
    if (virt.Count() == 0) {
      // With one seam and no substitute, the facing side is the rest of the outline, stopping
      // before the closing point.
      second = frag(p1 + 1, n3 - 2, false);
    } else if (virt.Count() >= 2) {
      second = frag(virt.get_valeur(0), virt.get_valeur(virt.Count() - 1), false);
    } else {
      // A single virtual position splits the rest of the outline in two, and the part with the
      // greater developed length faces the seam.
      auto a = frag(p1, virt.get_valeur(0), false);
      auto b = frag(virt.get_valeur(0), n3 - 2, false);
      second = a->longueur_dev() > b->longueur_dev() ? std::move(a) : std::move(b);
    }
  } else {
    if (pos.Count() < 4) return;
    const bool angle = p_seuilAngle >= 0.001f;
    premier = frag(pos.get_valeur(0), pos.get_valeur(1), angle);
    second = frag(pos.get_valeur(2), pos.get_valeur(3), angle);
  }
  for (t_polygone_3d* p : {premier.get(), second.get()}) {
    // Runs backwards so that a removal does not shift the points still to be compared. Coincident
    // neighbours go before the resampling.
    for (int32_t i = p->Count() - 1; i >= 1; --i)
      if (distance_carre_3d(p->get_element(i), p->get_element(i - 1)) < 1e-12f) p->supprimer_element(i);
    if (p->Count() >= 1) ReEchantillonnerPoly3dAvecCoins(*p, N, false, 0.17f);
  }
  const int32_t m = premier->Count();
  // Points are paired by index, so the counts must match, and the test below reads points 1 and 2
  // from each end, which takes at least four.
  if (m < 4 || second->Count() != m) return;
  const t_vect2 a = p2(premier->get_element(1)), b = p2(premier->get_element(2));
  const t_vect2 c = p2(second->get_element(m - 2)), d = p2(second->get_element(m - 3));
  // The stretches run opposite ways round the outline, so premier[k] faces second[m - 1 - k]. The
  // sum tells on which side of the first inner line the second one lies.
  const bool same = distance_signee_point_droite_2d(b, a, c) + distance_signee_point_droite_2d(d, a, c) > 0;
  const int32_t kMin = p_plus ? 0 : 1, kMax = p_plus ? m - 1 : m - 2;
  // Both branches produce the same pairs in the same order and differ only in which stretch
  // becomes row A. For m = 5 without p_plus, the first pair is premier[1] with second[3] either
  // way.
  if (same) {
    for (int32_t k = kMin; k <= kMax; ++k) {
      ajouterNoeud(A, -1, premier->get_element(k), 1);
      ajouterNoeud(B, -1, second->get_element(m - 1 - k), 1);
    }
  } else {
    for (int32_t k = kMax; k >= kMin; --k) {
      ajouterNoeud(A, -1, second->get_element(k), 1);
      ajouterNoeud(B, -1, premier->get_element(m - 1 - k), 1);
    }
  }
}

// Adds each corner or batten end to the row whose side it lies beyond, between lines k and k + 1,
// and repeats a node of the other row opposite it so the rows stay equally long. Returns false if
// any ordering of several points failed; too few lines is not an error here, as the caller checks
// that.
bool t_constructeurRangees::insererCoins(const t_polygone_3d& coinsCopie, t_polygone_3d* lattes, bool p_methodeCouture) {
  if (A.count() < 2 || B.count() < 2) return true;
  bool resultat = true;
  std::vector<t_vect3> coins;
  // The last corner repeats the first and is left out, or it would be inserted twice.
  for (int32_t i = 0; i + 1 < coinsCopie.Count(); ++i) coins.push_back(coinsCopie.get_element(i));
  const t_vect2 a = p2(A.points[0]), b = p2(A.points[1]), c = p2(B.points[0]), d = p2(B.points[1]);
  const bool same = distance_signee_point_droite_2d(b, a, c) + distance_signee_point_droite_2d(d, a, c) > 0;
  // Under the seam methods the first and last intervals take no insertion. With 6 nodes k runs
  // from 1 to 3, against 0 to 4 otherwise.
  const int32_t k0 = p_methodeCouture ? 1 : 0, e = p_methodeCouture ? 1 : 0;
  for (const bool passeA : {true, false}) {
    t_rangeeTravail& R = passeA ? A : B;
    t_rangeeTravail& autre = passeA ? B : A;
    // The count is read again on each turn because insertions lengthen both rows.
    for (int32_t k = k0; k <= R.count() - 2 - e; ++k) {
      const t_vect2 Ak = p2(A.points[k]), Ak1 = p2(A.points[k + 1]), Bk = p2(B.points[k]), Bk1 = p2(B.points[k + 1]);
      // The three side tests leave the strip open on its outer side. This radius, the longest of
      // the two row sides and the two diagonals, closes it, so a corner far beyond the row is not
      // taken.
      const float r2 = std::max(std::max(Dist2Rangee(Ak, Ak1), Dist2Rangee(Bk, Bk1)),
                                std::max(Dist2Rangee(Ak, Bk1), Dist2Rangee(Ak1, Bk)));
      const t_vect2 centre = FoisRangee(PlusRangee(PlusRangee(Ak, Ak1), PlusRangee(Bk, Bk1)), 0.25f);
      auto appartient = [&](const t_vect2& q) {
        bool t1, t2, t3;
        if (passeA) t1 = EstADroite(Ak, Ak1, q), t2 = EstADroite(Ak, Bk, q), t3 = EstAGauche(Ak1, Bk1, q);
        else t1 = EstAGauche(Bk, Bk1, q), t2 = EstAGauche(Ak1, Bk1, q), t3 = EstADroite(Ak, Bk, q);
        // Rows laid in the opposite sense mirror all three side tests.
        if (!same) t1 = !t1, t2 = !t2, t3 = !t3;
        return t1 && t2 && t3 && Dist2Rangee(q, centre) < r2;
      };
      t_liste_vect3 pris;
      for (size_t i = 0; i < coins.size();) {
        // A point taken is removed, so neither a later interval nor the second pass can use it
        // again. The index stays put after a removal because the next point has moved into it.
        if (appartient(p2(coins[i]))) pris.ajouter(coins[i]), coins.erase(coins.begin() + long(i));
        else ++i;
      }
      if (lattes != nullptr)
        for (int32_t i = 0; i < lattes->Count();) {
          // Batten ends are removed from the caller's list, so what remains there afterwards are
          // those that found no interval.
          if (appartient(p2(lattes->get_element(i)))) pris.ajouter(lattes->get_element(i)), lattes->supprimer_element(i);
          else ++i;
        }
      if (pris.Count() == 0) continue;
      if (pris.Count() >= 2)
        resultat = OrdonnerPointsCheminMinimal(passeA ? A.points[k] : B.points[k], passeA ? A.points[k + 1] : B.points[k + 1],
                                               pris, false) && resultat;
      for (int32_t i = 0; i < pris.Count(); ++i) {
        // Copied by value, since inserting into the row may move its storage. In the first pass
        // this stays the B end of line k + 1, in the second the A end of line k, so several points
        // fan out from one position.
        const t_vect3 partenaire = passeA ? autre.points[k + 1] : autre.points[k];
        ajouterNoeud(R, k + 1, pris.get_element(i), -1);
        ajouterNoeud(autre, k + 1, partenaire, -1);
      }
    }
  }
  return resultat;
}

}  // namespace

bool zone_panneaux::CalculerRangeesCouturesPanneau(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage,
                                                   int32_t& pv_iNoeud, const t_planMaillage& p_plan,
                                                   const t_polygone_2d& p_contour2d, t_polygone_2d& p_coins2d,
                                                   const t_polygone_3d& p_contour3d, t_polygone_3d& p_coins3d,
                                                   const t_liste_entiers& p_positions,
                                                   const t_liste_entiers& p_positionsVirtuelles,
                                                   t_polygone_3d* p_extremitesLattes) {
  t_constructeurRangees c(p_maillage, pv_iNoeud, p_plan, p_contour2d, p_contour3d);
  const int32_t N = NombreStationsMaillage(p_zone.f_reglages.f_facteur_precision_maillage);
  // Taken before lignesExtremites can add points to p_coins3d, because both the corner test and
  // the insertion need the corners as given.
  const t_polygone_3d coinsCopie(p_coins3d);
  bool resultat = true;
  const bool couture = p_zone.f_reglages.f_methodeMailleur == MAILLAGE_COUTURE ||
                       p_zone.f_reglages.f_methodeMailleur == MAILLAGE_COUTURE_PLUS;
  // Outlines whose 2D and 3D points do not match are not meshed.
  const bool contourUtilisable = p_contour2d.Count() >= 3 && p_contour3d.Count() == p_contour2d.Count();
  if (couture) {
    if (contourUtilisable)
      c.rangeesCoutures(p_positions, p_positionsVirtuelles, N,
                        p_zone.f_reglages.f_methodeMailleur == MAILLAGE_COUTURE_PLUS,
                        p_zone.f_reglages.f_SeamToSeamCornerAngleThresholdRad);
  } else if (contourUtilisable) {
    bool lignes = true;
    switch (p_zone.f_reglages.f_methodeMailleur) {
      case MAILLAGE_ORTHOGONAL:
        if (p_zone.f_couture_mailleur)
          c.lignesOrthogonales(*p_zone.f_couture_mailleur, N, p_zone.f_reglages.f_angle_decalage_generatrice);
        else lignes = false;
        break;
      case MAILLAGE_PARALLELE: {
        t_vect2 D{1, 0};
        if (p_zone.f_couture_mailleur && c.directionParallele(*p_zone.f_couture_mailleur, D)) {
          t_polygone_2d copie(p_contour2d);
          std::vector<float> fractions;
          for (int32_t k = 0; k < N; ++k) fractions.push_back(float(k + 1) / float(N + 1));
          c.lignesRegle(copie.GetBaryCentre(), D, fractions);
        } else {
          lignes = false;
        }
        break;
      }
      default:
        c.lignesAuto(p_positions, p_coins2d, N);
        break;
    }
    // A missing control seam or direction marks the failure but does not stop the work, so the
    // lists below are still filled.
    if (!lignes) resultat = false;
    // With plane type 2 both ends are extended without looking at the corners.
    c.lignesExtremites(coinsCopie, p_coins2d, p_coins3d, zone_delimitation::Get_Type_Plan(p_zone) == 2);
    c.rangeesDepuisLignes();
  }
  // Called before the && so that corners are inserted even when an earlier step failed.
  resultat = c.insererCoins(coinsCopie, p_extremitesLattes, couture) && resultat;
  // A panel that got no mesh line is a failed panel, not an empty success.
  if (c.A.count() < 2) resultat = false;
  // Done on failure too: each call adds two rows, one zone entry and one overlap entry, so the
  // mesh lists advance alike for every panel. The rows give up their infos here and must not be
  // used afterwards.
  p_maillage.Ajouter_Maille_coutures(std::move(c.A.infos));
  p_maillage.Ajouter_Maille_coutures(std::move(c.B.infos));
  p_maillage.ajout_infozones(2);
  auto recou = std::make_unique<t_liste_reels>();
  recou->Ajouter(0);
  recou->Ajouter(0);
  p_maillage.ajout_infoRecou(std::move(recou));
  return resultat;
}
