// The seam info record of a panel (the nodes where its two bounding sides start, end and
// have their middle, with overlaps, double overlaps and take-up) and its naming infos.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/panneaux_bords.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/panneaux_travail.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"

namespace {

// A corner pair counts as met when both corners lie this close (squared) to a node.
constexpr float kDistanceCarreeCoinNoeud = 0.001f;
// Turns below this (radians) do not break a straight outline side.
constexpr float kAngleCoteDroit = 0.1745f;

float Dist3CarreeIC(const t_vect3& a, const t_vect3& b) {
  const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return x * x + y * y + z * z;
}
t_vect3 Milieu3IC(const t_vect3& a, const t_vect3& b) {
  return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

// One bounding side of a panel while it is being found.
struct CoteInfosCoutures {
  // Index and kind of the start, end and middle nodes. Kind 1 points into the extremity nodes,
  // kind 0 into the seam nodes; the zeros stand until a search finds a node.
  int32_t iDeb = 0, tDeb = 0, iFin = 0, tFin = 0, iMid = 0, tMid = 0;
  // Set only when the side follows a seam of the zone itself; a side that merely borrows values
  // from a zone seam keeps false.
  bool couture = false;
  float recou = 0;
  bool dbl = false;
  float dblLongueur = 0, dblLargeur = 0;
  bool dbl2 = false;
  float dbl2Longueur = 0, dbl2Largeur = 0;
  bool droite = true;
  std::array<float, 4> takeUp{};  // value and distance at the start, then at the end
};

// Gives the starting values for records that are then filled in part or not at all. EcrireCote
// overwrites the flag of the side it writes.
t_info_coutures InfosInitiales() {
  t_info_coutures r;
  r.RecouADroiteCouture1 = r.RecouADroiteCouture2 = true;
  return r;
}

// Copies the whole side, defaults included, so nothing set earlier on that side of the record
// survives. A number other than 1 writes side 2. A new field must be added to both branches.
void EcrireCote(t_info_coutures& r, int32_t p_cote, const CoteInfosCoutures& c) {
  if (p_cote == 1) {
    r.indiceNoeudDebutCouture1 = c.iDeb, r.TypeNoeudDebutCouture1 = c.tDeb;
    r.indiceNoeudFinCouture1 = c.iFin, r.TypeNoeudFinCouture1 = c.tFin;
    r.indiceNoeudMidCouture1 = c.iMid, r.TypeNoeudMidCouture1 = c.tMid;
    r.Couture1IsCouture = c.couture, r.RecouCouture1 = c.recou;
    r.DoubleRecouCouture1 = c.dbl, r.DoubleRecouCouture1Longueur = c.dblLongueur;
    r.DoubleRecouCouture1Largeur = c.dblLargeur;
    r.DoubleRecou2Couture1 = c.dbl2, r.DoubleRecou2Couture1Longueur = c.dbl2Longueur;
    r.DoubleRecou2Couture1Largeur = c.dbl2Largeur;
    r.RecouADroiteCouture1 = c.droite;
    r.TakeUpValueCouture1StartPt = c.takeUp[0], r.TakeUpDistanceCouture1StartPt = c.takeUp[1];
    r.TakeUpValueCouture1EndPt = c.takeUp[2], r.TakeUpDistanceCouture1EndPt = c.takeUp[3];
  } else {
    r.indiceNoeudDebutCouture2 = c.iDeb, r.TypeNoeudDebutCouture2 = c.tDeb;
    r.indiceNoeudFinCouture2 = c.iFin, r.TypeNoeudFinCouture2 = c.tFin;
    r.indiceNoeudMidCouture2 = c.iMid, r.TypeNoeudMidCouture2 = c.tMid;
    r.Couture2IsCouture = c.couture, r.RecouCouture2 = c.recou;
    r.DoubleRecouCouture2 = c.dbl, r.DoubleRecouCouture2Longueur = c.dblLongueur;
    r.DoubleRecouCouture2Largeur = c.dblLargeur;
    r.DoubleRecou2Couture2 = c.dbl2, r.DoubleRecou2Couture2Longueur = c.dbl2Longueur;
    r.DoubleRecou2Couture2Largeur = c.dbl2Largeur;
    r.RecouADroiteCouture2 = c.droite;
    r.TakeUpValueCouture2StartPt = c.takeUp[0], r.TakeUpDistanceCouture2StartPt = c.takeUp[1];
    r.TakeUpValueCouture2EndPt = c.takeUp[2], r.TakeUpDistanceCouture2EndPt = c.takeUp[3];
  }
}

// The order matters: CoteDepuisCoutureZone turns a side round by exchanging entries 0 and 2, then
// 1 and 3. Missing parameters give no take-up.
std::array<float, 4> TakeUpDe(const t_PanelTakeUpParams* p) {
  if (!p) return {0, 0, 0, 0};
  return {p->f_takeUpValueStartPt, p->f_takeUpDistanceStartPt, p->f_takeUpValueEndPt, p->f_takeUpDistanceEndPt};
}

// A double-overlap length by its unit: absolute, or a ratio of the seam's 3D length
// (doubled from 0.9999 on); 0 for any other unit.
float LongueurDoubleRecou(float p_valeur, int32_t p_unite, float p_longueurCouture) {
  if (p_unite == 0) return p_valeur;
  // For a seam 4 long, a ratio of 0.5 gives 2, while a ratio of 1 gives 8. The limit just under 1
  // lets a rounded ratio still count as full.
  if (p_unite == 1) return p_valeur * p_longueurCouture * (p_valeur >= 0.9999f ? 2.0f : 1.0f);
  return 0;
}
// The ratio here applies to the overlap, not to the seam length, and is not doubled: 0.5 of an
// overlap of 0.02 gives 0.01.
float LargeurDoubleRecou(float p_valeur, int32_t p_unite, float p_recou) {
  if (p_unite == 0) return p_valeur;
  if (p_unite == 1) return p_valeur * p_recou;
  return 0;
}

// The node nearest a point among the panel's seam and extremity nodes; index and kind
// untouched when the mesh has none.
t_vect3 NoeudPanneauPlusProche(const t_3dAdevelopper& m, const t_vect3& P, int32_t pC, int32_t pE, int32_t& pv_indice,
                               int32_t& pv_type) {
  // Local outputs keep the caller's index and kind intact until it is known that there was
  // something to search.
  int32_t indice = 0, type = 0;
  const t_vect3 X = m.RechercheNoeudLePlusProche(P, true, true, false, pC, pE, 0, indice, type, false, {}, {});
  // Both node ranges are empty from their first index on. The point itself is then returned, so
  // callers still have a usable position for middles and distances.
  const bool aucun = std::max(0, pC) >= m.f_Noeuds_coutures.Count() && std::max(0, pE) >= m.f_noeuds_extremites.Count();
  if (aucun) return P;
  pv_indice = indice, pv_type = type;
  return X;
}

// Falls back in two steps when the surface has no point there: first the position the contour
// gives for the projected point, then the plane coordinates with a zero height.
t_vect3 VersSurface(t_arbre_zones& p_zone, const t_vect2& p) {
  bool out = false, interMoule = false;
  const t_vect3 X = p_zone.Point_PlanRef_To_Surface(p, out, interMoule, true, false, false, false);
  if (!out) return X;
  t_contour_zone* c = p_zone.contour();
  return c ? c->Coord3D_PointProjete(p) : t_vect3{p[0], p[1], 0};
}

// The side follows seam S: its overlap, flags and take-up, the candidates near it and the
// nodes nearest its ends and middle.
void CoteDepuisCouture(t_arbre_zones& p_zone, t_3dAdevelopper& m, t_couture& S, int32_t p_cote, int32_t pC,
                       int32_t pE, CoteInfosCoutures& c) {
  c.couture = true;
  c.recou = S.f_recouvrement;
  c.droite = S.f_recouADroite;
  const t_polygone_3d& poly = S.polygone3d();
  // Only side 2 records the double overlaps. A seam between two consecutive panels is side 2 of
  // the one and side 1 of the next, so it hands them to one panel only.
  if (p_cote == 2) {
    const float L = poly.longueur_dev();
    c.dbl = S.f_doubleRecou;
    c.dblLongueur = LongueurDoubleRecou(S.f_doubleRecouLongueur, S.f_doubleRecouLongueurUnit, L);
    c.dblLargeur = LargeurDoubleRecou(S.f_doubleRecouLargeur, S.f_doubleRecouLargeurUnit, S.f_recouvrement);
    c.dbl2 = S.f_doubleRecou2;
    c.dbl2Longueur = LongueurDoubleRecou(S.f_doubleRecou2Longueur, S.f_doubleRecou2LongueurUnit, L);
    c.dbl2Largeur = LargeurDoubleRecou(S.f_doubleRecou2Largeur, S.f_doubleRecou2LargeurUnit, S.f_recouvrement);
  }
  c.takeUp = TakeUpDe(S.f_PanelTakeUpParams.get());
  const int32_t n = poly.Count();
  // Without a polyline the overlap and take-up are kept but no node is searched, and the indices
  // stay at zero.
  if (n == 0) return;
  t_liste_indice cC, cE;
  // The end and middle searches below share these candidates, which keeps them to nodes lying
  // along the seam.
  RechercherNoeudsPresPolyligne(m, cC, cE, S.f_recouvrement, poly, pC, pE);
  t_vect3 X;
  RechercherNoeudCandidatPlusProche(poly.premier(), m, cC, cE, c.iDeb, c.tDeb, X);
  RechercherNoeudCandidatPlusProche(poly.dernier(), m, cC, cE, c.iFin, c.tFin, X);
  t_vect3 milieu;
  if (n > 2) {
    // The middle is taken by vertex count, not by length. With the default rounding, halves go to
    // the even index: 4 vertices give 1.5 and so index 2, 6 give 2.5 and also index 2.
    milieu = poly.get_element(int32_t(std::nearbyint((n - 1) / 2.0)));
  } else if (S.f_courbe) {
    // A two-vertex polyline has no vertex between its ends, so the middle comes from the curve at
    // 0.5, whose first two coordinates are read as plane coordinates and brought to the surface.
    const t_vect3 p = S.f_courbe->Point_a(0.5f);
    milieu = VersSurface(p_zone, {p[0], p[1]});
  } else {
    milieu = Milieu3IC(poly.premier(), poly.dernier());
  }
  RechercherNoeudCandidatPlusProche(milieu, m, cC, cE, c.iMid, c.tMid, X);
}

// A zone seam of the tree near the side's middle lends it its overlap, side and take-up,
// turned round when it runs against the side.
void CoteDepuisCoutureZone(t_arbre_zones& p_zone, const t_vect3& p_milieu, const t_vect3& p_debut,
                           const t_vect3& p_fin, CoteInfosCoutures& c) {
  // The search starts at the top of the tree when there is a parent, because the seam bordering
  // this zone may divide one of its ancestors.
  t_arbre_zones* racine = p_zone.parent() ? p_zone.parent()->arbre_zones() : &p_zone;
  // The distance is also the upper bound of the search, so it must start large or no seam would be
  // accepted.
  float distance = 1e10f;
  t_couture* z = RechercherCoutureZonePlusProche(racine, p_milieu, distance);
  // A seam without take-up parameters lends nothing at all, not even its overlap.
  if (!z || !z->f_PanelTakeUpParams) return;
  c.recou = z->f_recouvrement;
  c.droite = z->f_recouADroite;
  c.takeUp = TakeUpDe(z->f_PanelTakeUpParams.get());
  const t_polygone_3d& poly = z->polygone3d();
  if (poly.Count() < 2) return;
  const t_vect3 a = poly.premier(), b = poly.dernier();
  const t_vect3 corde{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const t_vect3 cote{p_fin[0] - p_debut[0], p_fin[1] - p_debut[1], p_fin[2] - p_debut[2]};
  // A negative dot product means that seam and side run in opposite directions. Start and end then
  // change places and left becomes right: take-up {3, 10, 5, 20} becomes {5, 20, 3, 10}.
  if (corde[0] * cote[0] + corde[1] * cote[1] + corde[2] * cote[2] < 0) {
    std::swap(c.takeUp[0], c.takeUp[2]);
    std::swap(c.takeUp[1], c.takeUp[3]);
    c.droite = !c.droite;
  }
}

// Whether seam S, seen on the zone plane, crosses the segment between two corners.
bool CoutureCoupeSegmentCoins(t_contour_zone& plan, t_couture& S, const t_vect3& A, const t_vect3& B) {
  const t_polygone_3d& poly = S.polygone3d();
  if (poly.Count() < 2) return false;
  auto allonger = [](t_vect2 p, t_vect2 q, float p_allonge, bool p_relatif) {
    const t_vect2 d{q[0] - p[0], q[1] - p[1]};
    const float l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    // The vector d is not normalised, so an absolute extension is divided by the length: 0.01 on a
    // segment 5 long gives k = 0.002. A segment of zero length is left as it is rather than
    // divided by zero.
    const float k = l > 0 ? (p_relatif ? p_allonge : p_allonge / l) : 0;
    t_polygone_2d s;
    s.Ajouter({p[0] - k * d[0], p[1] - k * d[1]});
    s.Ajouter({q[0] + k * d[0], q[1] + k * d[1]});
    return s;
  };
  // Both segments are lengthened at both ends, the corner segment by 0.01 and the seam chord by a
  // tenth of its length, so that a seam stopping just short of the line still counts as crossing
  // it.
  t_polygone_2d coins = allonger(plan.Projeter_Point3d_Sur_PlanRef(A), plan.Projeter_Point3d_Sur_PlanRef(B), 0.01f, false);
  t_polygone_2d corde = allonger(plan.Projeter_Point3d_Sur_PlanRef(poly.premier()),
                                 plan.Projeter_Point3d_Sur_PlanRef(poly.dernier()), 0.1f, true);
  const auto croise = [](const t_vect2& a, const t_vect2& b, const t_vect2& c, const t_vect2& d) {
    // Zero for parallel segments or one without length; these count as not crossing, even if they
    // overlap. Doubles limit the loss of digits in the differences.
    const double den = double(b[0] - a[0]) * (d[1] - c[1]) - double(b[1] - a[1]) * (d[0] - c[0]);
    if (den == 0) return false;
    // Positions of the crossing along ab and cd, both needed within 0 to 1. For (0,0)-(4,0) and
    // (1,-1)-(1,3), den is 16 and t and u are both 0.25, which is the point (1, 0).
    const double t = (double(c[0] - a[0]) * (d[1] - c[1]) - double(c[1] - a[1]) * (d[0] - c[0])) / den;
    const double u = (double(c[0] - a[0]) * (b[1] - a[1]) - double(c[1] - a[1]) * (b[0] - a[0])) / den;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
  };
  return croise(coins.get_element(0), coins.get_element(1), corde.get_element(0), corde.get_element(1));
}

// The open side facing seam S: from the caller's polyline, from two sail corners, or from
// the longest straight side of the panel outline opposite S.
void CoteOuvert(t_arbre_zones& p_zone, t_3dAdevelopper& m, int32_t p_panneau, t_couture& S, int32_t p_cote,
                const t_polygone_3d* p_poly, int32_t pC, int32_t pE, CoteInfosCoutures& c) {
  t_vect3 debut{}, fin{}, milieu{};
  bool place = false;
  // The caller's polyline comes before the sail corners and the outline. Its middle is the
  // midpoint of its two ends, whatever shape lies between them.
  if (p_poly && p_poly->Count() > 0) {
    debut = NoeudPanneauPlusProche(m, p_poly->premier(), pC, pE, c.iDeb, c.tDeb);
    fin = NoeudPanneauPlusProche(m, p_poly->dernier(), pC, pE, c.iFin, c.tFin);
    milieu = Milieu3IC(p_poly->premier(), p_poly->dernier());
    place = true;
  } else if (t_skeleton* sk = p_zone.SkeletonDeLaZone()) {
    const t_triangle T = sk->GetTriangle();
    t_Contour& C = sk->contour();
    struct Essai {
      t_vect3 a, b;
      t_bicourbe* courbe;
    };
    const Essai haut{T.corne, T.drisse, &C.corne()}, bas{T.ecoute, T.amure, &C.bordure()};
    // The pair belonging to this side is tried first and the other pair second, so the order
    // decides when both would fit.
    const std::array<Essai, 2> essais = p_cote == 2 ? std::array<Essai, 2>{haut, bas} : std::array<Essai, 2>{bas, haut};
    bool rencontre = false;
    Essai retenu = essais[1];
    for (const Essai& e : essais) {
      // The search works on copies seeded with the current values, so an empty mesh leaves the
      // side as it was.
      int32_t iD = c.iDeb, tD = c.tDeb, iF = c.iFin, tF = c.tFin;
      const t_vect3 Xd = NoeudPanneauPlusProche(m, e.a, pC, pE, iD, tD);
      const t_vect3 Xf = NoeudPanneauPlusProche(m, e.b, pC, pE, iF, tF);
      c.iDeb = iD, c.tDeb = tD, c.iFin = iF, c.tFin = tF;
      debut = Xd, fin = Xf;
      milieu = e.courbe->Point_a(0.5f);
      // Remembers the last pair tried, whether or not it was met, because the crossing test below
      // needs its corners.
      retenu = e;
      // Both corners must lie on a node for the pair to be accepted. If neither pair passes, the
      // nodes of the second one stay in c unless the outline search replaces them.
      if (!(Dist3CarreeIC(Xd, e.a) > kDistanceCarreeCoinNoeud) && !(Dist3CarreeIC(Xf, e.b) > kDistanceCarreeCoinNoeud)) {
        rencontre = true;
        break;
      }
    }
    t_contour_zone* plan = p_zone.contour();
    // Corners that are met are still refused if S passes between them, since a segment crossed by
    // the seam cannot be the side facing it.
    const bool coupe = plan && CoutureCoupeSegmentCoins(*plan, S, retenu.a, retenu.b);
    if ((!rencontre || coupe) && plan) {
      t_vect2 A, B, cd, cf;
      contours_panneaux::ExtremitesCouture2d(*plan, S, A, B);
      // The ends of S tell the outline search which part of the panel lies opposite. If it finds
      // no side, the nodes and middle from the corners remain.
      if (RechercherPlusLongCoteEntrePoints(
              zone_contours_panneaux::get_coins_interne_avec_recou(p_zone, p_panneau), A, B, cd, cf)) {
        const t_vect3 d3 = VersSurface(p_zone, cd), f3 = VersSurface(p_zone, cf);
        debut = NoeudPanneauPlusProche(m, d3, pC, pE, c.iDeb, c.tDeb);
        fin = NoeudPanneauPlusProche(m, f3, pC, pE, c.iFin, c.tFin);
        milieu = Milieu3IC(d3, f3);
      }
    }
    place = true;
  }
  // Reached with neither a polyline nor a skeleton: the side keeps its defaults and no zone seam
  // is looked up.
  if (!place) return;
  // The middle is moved onto its node before the lookup, so the zone seam is measured from the
  // mesh and not from the ideal point.
  milieu = NoeudPanneauPlusProche(m, milieu, pC, pE, c.iMid, c.tMid);
  CoteDepuisCoutureZone(p_zone, milieu, debut, fin, c);
}

// A zone without seams: its outline's two sides facing clew-tack and peak-head.
void CotesZoneSansCouture(t_arbre_zones& p_zone, t_3dAdevelopper& m, int32_t pC, int32_t pE, CoteInfosCoutures& c1,
                          CoteInfosCoutures& c2) {
  t_skeleton* sk = p_zone.SkeletonDeLaZone();
  t_contour_zone* plan = p_zone.contour();
  // Without a skeleton or a plane both sides stay at their defaults; the caller still writes the
  // record.
  if (!sk || !plan) return;
  const t_triangle T = sk->GetTriangle();
  std::array<std::array<t_vect3, 3>, 2> points;  // start, end, middle of sides 1 and 2
  bool parCotes = false;
  if (t_polygone_2d* contour = plan->Get_polygone_projete(); contour && contour->Count() > 1) {
    t_liste_polygone_2d cotes;
    t_polygone_2d copie;
    copie.transfererFrom(*contour);
    copie.RetrouveCotesPoly(cotes, 4, 5, true, nullptr);
    // Only an outline of exactly four sides is used, because the facing side is found by stepping
    // two places round the list.
    if (cotes.Count() == 4) {
      std::array<std::array<t_vect3, 3>, 4> P;
      for (int32_t k = 0; k < 4; ++k) {
        const t_polygone_2d& s = *cotes.get_element(k);
        P[k] = {VersSurface(p_zone, s.premier()), VersSurface(p_zone, s.dernier()),
                VersSurface(p_zone, s.get_element(std::max(0, s.IndiceMilieu())))};
      }
      const t_vect3 cible = Milieu3IC(T.ecoute, T.amure);
      int32_t s1 = 0;
      // Side 1 is the one whose middle is nearest the midpoint between ecoute and amure; on a tie
      // the lower index stays.
      for (int32_t k = 1; k < 4; ++k)
        if (Dist3CarreeIC(P[k][2], cible) < Dist3CarreeIC(P[s1][2], cible)) s1 = k;
      const t_vect3 sens{T.amure[0] - T.ecoute[0], T.amure[1] - T.ecoute[1], T.amure[2] - T.ecoute[2]};
      for (int32_t j = 0; j < 2; ++j) {
        // The second side is two places further round. With s1 = 3, side 1 is number 3 and side 2
        // is (3 + 2) % 4 = 1.
        std::array<t_vect3, 3> q = P[(s1 + 2 * j) % 4];
        const t_vect3 v{q[1][0] - q[0][0], q[1][1] - q[0][1], q[1][2] - q[0][2]};
        // Sides taken round an outline run in opposite directions when they face each other, so
        // both are turned to follow ecoute to amure. Starts then correspond to starts.
        if (v[0] * sens[0] + v[1] * sens[1] + v[2] * sens[2] < 0) std::swap(q[0], q[1]);
        points[j] = q;
      }
      parCotes = true;
    }
  }
  // With any other outline, the two sides become straight chords between the sail corners, already
  // in matching directions.
  if (!parCotes) {
    points[0] = {T.ecoute, T.amure, Milieu3IC(T.ecoute, T.amure)};
    points[1] = {T.corne, T.drisse, Milieu3IC(T.corne, T.drisse)};
  }
  for (int32_t j = 0; j < 2; ++j) {
    CoteInfosCoutures& c = j == 0 ? c1 : c2;
    const t_vect3 d = NoeudPanneauPlusProche(m, points[j][0], pC, pE, c.iDeb, c.tDeb);
    const t_vect3 f = NoeudPanneauPlusProche(m, points[j][1], pC, pE, c.iFin, c.tFin);
    const t_vect3 mi = NoeudPanneauPlusProche(m, points[j][2], pC, pE, c.iMid, c.tMid);
    // The nodes found, not the outline points, drive the lookup, which may add overlap and take-up
    // although the zone has no seam of its own.
    CoteDepuisCoutureZone(p_zone, mi, d, f, c);
  }
}

// The seams below and above panel i: pairs of seams for patch blocks, else consecutive seams.
void CouturesDessousDessusPanneau(t_arbre_zones& p_zone, int32_t p_panneau, bool p_parPaires, t_couture*& pv_dessous,
                            t_couture*& pv_dessus) {
  pv_dessous = pv_dessus = nullptr;
  const int32_t nbCoutures = p_zone.f_donneesCoutures.f_coutures ? p_zone.f_donneesCoutures.f_coutures->Count() : 0;
  auto couture = [&](int32_t k) {
    // An index out of range gives null, which callers read as an open side.
    return k >= 0 && k < nbCoutures ? p_zone.f_donneesCoutures.f_coutures->get_element(k) : nullptr;
  };
  if (p_parPaires) {
    if (p_panneau == 0) {
      pv_dessus = couture(0);
    } else {
      // Panel 0 has only seam 0 above it; panel 1 lies between seams 1 and 2, panel 2 between 3
      // and 4. The last panel has none above.
      pv_dessous = couture(2 * p_panneau - 1);
      if (p_panneau < zone_delimitation::Get_NbPanneaux(p_zone) - 1) pv_dessus = couture(2 * p_panneau);
    }
  } else if (nbCoutures > 0) {
    // Here n seams bound n + 1 panels. With 3 seams, panel 0 has seam 0 above, panel 2 lies
    // between seams 1 and 2, and panel 3 has only seam 2 below.
    if (p_panneau == 0) {
      pv_dessus = couture(0);
    } else if (p_panneau == nbCoutures) {
      pv_dessous = couture(p_panneau - 1);
    } else {
      pv_dessous = couture(p_panneau - 1);
      pv_dessus = couture(p_panneau);
    }
  }
}

// Turns a stored index and kind back into a position. An index outside its list yields the
// default, so it also serves sides for which no node was found.
t_vect3 PositionNoeudIC(const t_3dAdevelopper& m, int32_t p_indice, int32_t p_type, const t_vect3& p_defaut) {
  const auto& noeuds = p_type == 1 ? m.f_noeuds_extremites : m.f_Noeuds_coutures;
  if (p_type < 0 || p_indice < 0 || p_indice >= noeuds.Count()) return p_defaut;
  return noeuds.get_element(p_indice);
}

// A side of a sub-patch along a seam: as for a panel, but its middle is the seam vertex
// nearest the midpoint of its end nodes.
void CotePatchDepuisCouture(t_arbre_zones& p_zone, t_3dAdevelopper& m, t_couture& S, int32_t p_cote, int32_t pC,
                            int32_t pE, CoteInfosCoutures& c) {
  // Runs first because it sets the end nodes from which the new middle is derived; only the middle
  // is then replaced.
  CoteDepuisCouture(p_zone, m, S, p_cote, pC, pE, c);
  const t_polygone_3d& poly = S.polygone3d();
  if (poly.Count() == 0) return;
  const t_vect3 d = PositionNoeudIC(m, c.iDeb, c.tDeb, poly.premier());
  const t_vect3 f = PositionNoeudIC(m, c.iFin, c.tFin, poly.dernier());
  // The target lies between the nodes actually reached, so when the sub-patch covers only part of
  // the seam its middle stays within that part.
  const t_vect3 cible = Milieu3IC(d, f);
  int32_t plusProche = 0;
  for (int32_t k = 1; k < poly.Count(); ++k)
    if (Dist3CarreeIC(poly.get_element(k), cible) < Dist3CarreeIC(poly.get_element(plusProche), cible)) plusProche = k;
  t_liste_indice cC, cE;
  // The candidates are gathered again with the same width because the first call keeps its own
  // lists to itself.
  RechercherNoeudsPresPolyligne(m, cC, cE, S.f_recouvrement, poly, pC, pE);
  t_vect3 X;
  RechercherNoeudCandidatPlusProche(poly.get_element(plusProche), m, cC, cE, c.iMid, c.tMid, X);
}

// The open side of a sub-patch: its own pair of sail corners only, else the longest
// straight side of the supporting panel opposite seam S; no zone seam is looked up.
void CotePatchOuvert(t_arbre_zones& p_zone, t_3dAdevelopper& m, int32_t p_support, t_couture& S, int32_t p_cote,
                     int32_t pC, int32_t pE, CoteInfosCoutures& c) {
  t_skeleton* sk = p_zone.SkeletonDeLaZone();
  // Without a skeleton the side stays at its defaults; the outline is not tried either.
  if (!sk) return;
  const t_triangle T = sk->GetTriangle();
  t_vect3 a = p_cote == 2 ? T.corne : T.ecoute, b = p_cote == 2 ? T.drisse : T.amure;
  const t_vect3 Xa = NoeudPanneauPlusProche(m, a, pC, pE, c.iDeb, c.tDeb);
  const t_vect3 Xb = NoeudPanneauPlusProche(m, b, pC, pE, c.iFin, c.tFin);
  t_contour_zone* plan = p_zone.contour();
  // One missed corner is enough to turn to the outline. The range test on the support is needed
  // because the index is used to fetch that panel's corners.
  if ((Dist3CarreeIC(Xa, a) > kDistanceCarreeCoinNoeud || Dist3CarreeIC(Xb, b) > kDistanceCarreeCoinNoeud) &&
      plan && p_support >= 0 && p_support < zone_delimitation::Get_NbPanneaux(p_zone)) {
    t_vect2 A, B, cd, cf;
    contours_panneaux::ExtremitesCouture2d(*plan, S, A, B);
    if (RechercherPlusLongCoteEntrePoints(
            zone_contours_panneaux::get_coins_interne_avec_recou(p_zone, p_support), A, B, cd, cf)) {
      // Replacing a and b also moves the middle computed at the end. The nodes already found from
      // the corners stay if no outline side is found.
      a = VersSurface(p_zone, cd), b = VersSurface(p_zone, cf);
      NoeudPanneauPlusProche(m, a, pC, pE, c.iDeb, c.tDeb);
      NoeudPanneauPlusProche(m, b, pC, pE, c.iFin, c.tFin);
    }
  }
  // Uses the midpoint of the points sought, not of the nodes found, unlike the case without seams
  // in InfosCouturesPatchInterne.
  NoeudPanneauPlusProche(m, Milieu3IC(a, b), pC, pE, c.iMid, c.tMid);
}

}  // namespace

// Sides along seams are filled first. A single missing side is then derived from the seam facing
// it, and if both are missing they come from the outline or the sail corners. One record is
// appended per call, whatever was found.
void zone_panneaux::RechercherNoeudsExtremitesCouturesPanneau(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage,
                                                              int32_t p_panneau, int32_t p_premierNoeudCouture,
                                                              int32_t p_premierNoeudExtremite,
                                                              const t_polygone_3d* p_polyCote1,
                                                              const t_polygone_3d* p_polyCote2) {
  t_couture* dessous = nullptr;
  t_couture* dessus = nullptr;
  CouturesDessousDessusPanneau(p_zone, p_panneau, zone_delimitation::Get_TypeDelimitationPanneau(p_zone) == 1,
                               dessous, dessus);

  CoteInfosCoutures c1, c2;
  const int32_t pC = p_premierNoeudCouture, pE = p_premierNoeudExtremite;
  if (dessous) CoteDepuisCouture(p_zone, p_maillage, *dessous, 1, pC, pE, c1);
  if (dessus) CoteDepuisCouture(p_zone, p_maillage, *dessus, 2, pC, pE, c2);
  // The seam passed is the one on the other side of the panel; the number says which side is being
  // filled and which corner pair to try first.
  if (dessous && !dessus) CoteOuvert(p_zone, p_maillage, p_panneau, *dessous, 2, p_polyCote2, pC, pE, c2);
  if (dessus && !dessous) CoteOuvert(p_zone, p_maillage, p_panneau, *dessus, 1, p_polyCote1, pC, pE, c1);
  if (!dessus && !dessous) CotesZoneSansCouture(p_zone, p_maillage, pC, pE, c1, c2);

  t_info_coutures r = InfosInitiales();
  EcrireCote(r, 1, c1);
  EcrireCote(r, 2, c2);
  p_maillage.f_info_coutures.ajouter(r);
}

// Fills the record either from the seams of the supporting panel or from the sub-patch's own
// corners, depending on the kind of the patch seam. It appends one record in every case.
void zone_panneaux::InfosCouturesPatchInterne(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage,
                                              int32_t p_indiceCouturePatch, int32_t p_indiceSousPatch,
                                              int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite) {
  t_info_coutures r = InfosInitiales();
  const bool existe = p_indiceCouturePatch >= 0 && p_indiceCouturePatch < p_zone.NbPatchesInternes() &&
                      p_indiceSousPatch >= 0 &&
                      p_indiceSousPatch < zone_panneaux::get_NbContourPatchInterne(p_zone, p_indiceCouturePatch);
  if (!existe) {
    // An unknown sub-patch still gets a record, so the list grows by one per call and stays in
    // step with the caller's count.
    p_maillage.f_info_coutures.ajouter(r);
    return;
  }
  const int32_t pC = p_premierNoeudCouture, pE = p_premierNoeudExtremite;
  CoteInfosCoutures c1, c2;

  // The longest side of the corner polygon, and the one that was longest before it.
  struct CotePatch {
    t_vect3 debut{}, fin{}, milieu{};
  } plusLong, precedent;
  const t_polygone_3d& coins = zone_panneaux::get_coins_patchInterne3D(p_zone, p_indiceCouturePatch, p_indiceSousPatch);
  float longueurMax = 0;
  // Only sides between stored neighbours are measured, so the closing side counts only if the
  // first corner is repeated at the end.
  for (int32_t k = 0; k + 1 < coins.Count(); ++k) {
    const t_vect3 a = coins.get_element(k), b = coins.get_element(k + 1);
    const float l = std::sqrt(Dist3CarreeIC(a, b));
    // The former record holder moves to precedent only when it is beaten. Sides of 3, 4 and 5 in
    // that order give 5 and 4; sides of 3, 5 and 4 give 5 and 3. Equal lengths keep the earlier
    // side.
    if (l > longueurMax) {
      longueurMax = l;
      precedent = plusLong;
      plusLong = {a, b, Milieu3IC(a, b)};
    }
  }

  t_couture* patch = p_zone.get_PatchInterne(p_indiceCouturePatch);
  if (patch && patch->Type_Couture_Patch_Interne() != 0) {
    const int32_t support = zone_panneaux::get_indicesPanneauxSupport(p_zone, p_indiceCouturePatch, p_indiceSousPatch);
    t_couture* dessous = nullptr;
    t_couture* dessus = nullptr;
    // Seams are taken as consecutive here, whatever the zone's delimitation type, unlike the
    // search for a panel.
    CouturesDessousDessusPanneau(p_zone, support, false, dessous, dessus);
    if (dessous) CotePatchDepuisCouture(p_zone, p_maillage, *dessous, 1, pC, pE, c1);
    if (dessus) CotePatchDepuisCouture(p_zone, p_maillage, *dessus, 2, pC, pE, c2);
    if (dessous && !dessus) CotePatchOuvert(p_zone, p_maillage, support, *dessous, 2, pC, pE, c2);
    if (dessus && !dessous) CotePatchOuvert(p_zone, p_maillage, support, *dessus, 1, pC, pE, c1);
    if (!dessus && !dessous) {
      if (t_skeleton* sk = p_zone.SkeletonDeLaZone()) {
        const t_triangle T = sk->GetTriangle();
        for (int32_t j = 0; j < 2; ++j) {
          CoteInfosCoutures& c = j == 0 ? c1 : c2;
          // No seam on either side: the two corner pairs are used directly, without checking how
          // far the nodes lie from them.
          const t_vect3 d = NoeudPanneauPlusProche(p_maillage, j == 0 ? T.ecoute : T.corne, pC, pE, c.iDeb, c.tDeb);
          const t_vect3 f = NoeudPanneauPlusProche(p_maillage, j == 0 ? T.amure : T.drisse, pC, pE, c.iFin, c.tFin);
          NoeudPanneauPlusProche(p_maillage, Milieu3IC(d, f), pC, pE, c.iMid, c.tMid);
        }
      }
    }
  } else {
    // A patch seam of type 0, or none, is described by shape alone: only nodes are set, while the
    // seam flag, overlap and take-up keep their defaults.
    for (int32_t j = 0; j < 2; ++j) {
      CoteInfosCoutures& c = j == 0 ? c1 : c2;
      const CotePatch& cote = j == 0 ? plusLong : precedent;
      NoeudPanneauPlusProche(p_maillage, cote.debut, pC, pE, c.iDeb, c.tDeb);
      NoeudPanneauPlusProche(p_maillage, cote.fin, pC, pE, c.iFin, c.tFin);
      NoeudPanneauPlusProche(p_maillage, cote.milieu, pC, pE, c.iMid, c.tMid);
    }
  }
  EcrireCote(r, 1, c1);
  EcrireCote(r, 2, c2);
  p_maillage.f_info_coutures.ajouter(r);
}

// Appends one entry to each of the naming lists of the mesh. These lists are parallel, so an entry
// must be added to every one of them for a given panel or the later ones shift.
void zone_panneaux::AjouterInfosPanneauMaillage(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage, int32_t p_panneau,
                                                int32_t p_indiceSousPatch, bool p_patchInterne) {
  p_maillage.f_info_Panneaux.Add(
      zone_identification::GetNomPanneau(p_zone, p_panneau, p_indiceSousPatch, p_patchInterne, false));
  p_maillage.f_info_Panneaux_Type_Plan.ajouter(zone_delimitation::Get_Type_Plan(p_zone));
  p_maillage.f_info_Panneaux_TypeDelimitationPanneau.ajouter(
      zone_delimitation::Get_TypeDelimitationPanneau(p_zone));
  p_maillage.f_info_Panneaux_IdentZone.Add(p_zone.f_identificateurZone);
  p_maillage.f_info_PanneauxComp.Add(p_zone.f_alias_utilisateur);
  // A single seam of type H_Sangle in the zone is enough to rule out the yarn patch entry below.
  bool sangle = false;
  for (int32_t k = 0; p_zone.f_donneesCoutures.f_coutures && k < p_zone.f_donneesCoutures.f_coutures->Count(); ++k)
    if (p_zone.f_donneesCoutures.f_coutures->get_element(k) &&
        p_zone.f_donneesCoutures.f_coutures->get_element(k)->TypeCouture() == H_Sangle)
      sangle = true;
  bool surPatchs = false;
  for (int32_t k = 0;
       p_zone.f_donneesFibres.f_ListeScriptStringSail && k < p_zone.f_donneesFibres.f_ListeScriptStringSail->Count();
       ++k) {
    const t_ScriptStringSail* s = p_zone.f_donneesFibres.f_ListeScriptStringSail->get_ScriptStringSail(k);
    if (s && s->f_PlotOnPatches) surPatchs = true;
  }
  const bool patchFibres = !sangle && zone_delimitation::Get_NbPanneaux(p_zone) == 1 && surPatchs;
  // An empty string is added when the conditions fail, which keeps this list as long as the
  // others. The identifier is written only for a single-panel zone without H_Sangle whose scripts
  // include one plotted on patches.
  p_maillage.f_info_yarnPatches.Add(patchFibres ? p_zone.f_identificateurZone : std::string());
}

// ---- Plain routines

void RechercherNoeudsPresPolyligne(const t_3dAdevelopper& p_maillage, t_liste_indice& pv_candidatsCoutures,
                                   t_liste_indice& pv_candidatsExtremites, float p_largeur,
                                   const t_polygone_3d& p_poly, int32_t p_premierNoeudCouture,
                                   int32_t p_premierNoeudExtremite) {
  // An overlap of 0.02 accepts nodes closer than 0.04. Without a usable width the limit is a
  // fiftieth of the length: 0.1 for a polyline 5 long.
  const float tol = p_largeur > 1e-5f ? 2 * p_largeur : p_poly.longueur_dev() / 50;
  const float tol2 = tol * tol;
  auto proche = [&](const t_vect3& X) {
    for (int32_t k = 0; k + 1 < p_poly.Count(); ++k) {
      const t_vect3 A = p_poly.get_element(k), B = p_poly.get_element(k + 1);
      const t_vect3 AB{B[0] - A[0], B[1] - A[1], B[2] - A[2]};
      const float l2 = AB[0] * AB[0] + AB[1] * AB[1] + AB[2] * AB[2];
      // Position of the foot of the perpendicular along AB. A segment of zero length uses A, which
      // avoids the division.
      float t = l2 > 0 ? ((X[0] - A[0]) * AB[0] + (X[1] - A[1]) * AB[1] + (X[2] - A[2]) * AB[2]) / l2 : 0;
      // Without the clamp, a node beyond an end but in line with the segment would count as near.
      // Such nodes are measured to the vertex instead.
      t = std::clamp(t, 0.0f, 1.0f);
      if (Dist3CarreeIC(X, {A[0] + t * AB[0], A[1] + t * AB[1], A[2] + t * AB[2]}) < tol2) return true;
    }
    return false;
  };
  // A negative first index counts as 0. Indices are added to what the lists already hold, so
  // callers pass empty ones. A polyline with fewer than two points has no segment and gives no
  // candidates.
  for (int32_t k = std::max(0, p_premierNoeudCouture); k < p_maillage.f_Noeuds_coutures.Count(); ++k)
    if (proche(p_maillage.f_Noeuds_coutures.get_element(k))) pv_candidatsCoutures.ajouter(k);
  for (int32_t k = std::max(0, p_premierNoeudExtremite); k < p_maillage.f_noeuds_extremites.Count(); ++k)
    if (proche(p_maillage.f_noeuds_extremites.get_element(k))) pv_candidatsExtremites.ajouter(k);
}

// Describes a lone seam by giving both sides of the record the same three nodes. An empty polyline
// still yields a record with the overlap and take-up.
void InfosCoutureSeule(t_3dAdevelopper& p_maillage, int32_t p_premierNoeudCouture, int32_t p_premierNoeudExtremite,
                       float p_recouvrement, const t_polygone_3d& p_poly, const t_PanelTakeUpParams* p_takeUp) {
  CoteInfosCoutures c;
  c.couture = true;
  c.recou = p_recouvrement;
  c.takeUp = TakeUpDe(p_takeUp);
  const int32_t n = p_poly.Count();
  if (n > 0) {
    t_liste_indice cC, cE;
    RechercherNoeudsPresPolyligne(p_maillage, cC, cE, p_recouvrement, p_poly, p_premierNoeudCouture,
                                  p_premierNoeudExtremite);
    t_vect3 X;
    RechercherNoeudCandidatPlusProche(p_poly.premier(), p_maillage, cC, cE, c.iDeb, c.tDeb, X);
    RechercherNoeudCandidatPlusProche(p_poly.dernier(), p_maillage, cC, cE, c.iFin, c.tFin, X);
    // The index comes from the vertex count, with halves rounded to even by default: 4 and 5
    // vertices both give index 2. The minimum keeps it within the polyline whatever the rounding
    // mode.
    const int32_t k = std::min(n - 1, int32_t(std::nearbyint(n / 2.0)));
    RechercherNoeudCandidatPlusProche(p_poly.get_element(k), p_maillage, cC, cE, c.iMid, c.tMid, X);
  }
  t_info_coutures r = InfosInitiales();
  EcrireCote(r, 1, c);
  // Side 2 receives the nodes only. Overlap, take-up and the seam flag are carried by side 1, so
  // the seam is not counted twice.
  r.indiceNoeudDebutCouture2 = c.iDeb, r.TypeNoeudDebutCouture2 = c.tDeb;
  r.indiceNoeudFinCouture2 = c.iFin, r.TypeNoeudFinCouture2 = c.tFin;
  r.indiceNoeudMidCouture2 = c.iMid, r.TypeNoeudMidCouture2 = c.tMid;
  p_maillage.f_info_coutures.ajouter(r);
}

// Expects six nodes from p_n on, alternating between the two seams. For p_n = 6, side 1 starts at
// 6, has its middle at 8 and ends at 10, and side 2 uses 7, 9 and 11. The caller must have added
// them.
void RenseignerInfosCoutures(t_3dAdevelopper& p_maillage, int32_t p_n) {
  t_info_coutures r = InfosInitiales();
  r.indiceNoeudDebutCouture1 = p_n, r.indiceNoeudFinCouture1 = p_n + 4, r.indiceNoeudMidCouture1 = p_n + 2;
  r.indiceNoeudDebutCouture2 = p_n + 1, r.indiceNoeudFinCouture2 = p_n + 5, r.indiceNoeudMidCouture2 = p_n + 3;
  p_maillage.f_info_coutures.ajouter(r);
}

bool RechercherPlusLongCoteEntrePoints(const t_polygone_2d& p_contour, const t_vect2& p_A, const t_vect2& p_B,
                                       t_vect2& pv_debut, t_vect2& pv_fin) {
  // Both points must fall on different vertices, otherwise there is no path between them and the
  // search fails.
  const int32_t iA = p_contour.Rechercher_indice_point_le_plus_proche(p_A, false);
  const int32_t iB = p_contour.Rechercher_indice_point_le_plus_proche(p_B, false);
  if (iA < 0 || iB < 0 || iA == iB) return false;
  const int32_t n = p_contour.Count();
  // Negated on purpose: the walk leaves the shorter way, which runs along the seam, and goes round
  // the far part of the outline.
  const bool croissant = !p_contour.SensParcoursPlusCourtIsIndicesCroissant(iA, iB);
  std::vector<t_vect2> chemin;
  // The step count bounds the walk to one turn, even if iB is never met.
  for (int32_t k = iA, pas = 0; pas <= n; ++pas) {
    const t_vect2 p = p_contour.get_element(k);
    // Vertices closer than 1e-6 are merged, since a side without length has no direction for the
    // turn test.
    if (chemin.empty() || contours_panneaux::DistCarree(chemin.back(), p) >= 1e-12f) chemin.push_back(p);
    if (k == iB) break;
    // The last point repeats the first, so it is passed over in both directions. With n = 5, going
    // up from 3 leads to 0 and going down from 0 leads to 3.
    if (croissant) k = k + 1 >= n - 1 ? 0 : k + 1;
    else k = k - 1 < 0 ? n - 2 : k - 1;
  }
  // Interior points where the outline hardly turns are dropped.
  t_polygone_2d simple;
  for (size_t k = 0; k < chemin.size(); ++k) {
    if (k > 0 && k + 1 < chemin.size()) {
      const t_vect2 u = contours_panneaux::Moins(chemin[k], chemin[k - 1]),
                    v = contours_panneaux::Moins(chemin[k + 1], chemin[k]);
      // Signed angle between the incoming and outgoing sides, from cross and dot products, so
      // neither has to be normalised.
      const double tour = std::atan2(double(u[0]) * v[1] - double(u[1]) * v[0], double(u[0]) * v[0] + double(u[1]) * v[1]);
      // The turn is measured between neighbours on the full path, not from the last vertex kept. A
      // curve made of many small turns therefore becomes one side. The two ends of the path are
      // kept in any case.
      if (std::fabs(tour) < kAngleCoteDroit) continue;
    }
    simple.Ajouter(chemin[k]);
  }
  // Dropping vertices has shifted the indices, so the ends are looked up again.
  const int32_t a = simple.Rechercher_indice_point_le_plus_proche(p_A, true);
  const int32_t b = simple.Rechercher_indice_point_le_plus_proche(p_B, true);
  if (a < 0 || b < 0 || a == b) return false;
  const int32_t m = simple.Count();
  auto longueur = [&](int32_t k) {
    return std::sqrt(contours_panneaux::DistCarree(simple.get_element(k), simple.get_element(k + 1)));
  };
  int32_t choisi = a;
  if (a + 1 >= m) return false;
  // With fewer than four points, the side leaving a is the starting choice and must be beaten;
  // with more, the bar starts at zero.
  float barre = m < 4 ? longueur(a) : 0;
  for (int32_t k = a, pas = 0; k != b && k + 1 < m && pas < m + 2; ++k, ++pas) {
    // From four points on, the side that reaches b is not a candidate. For lengths 1, 4 and 2
    // between four points, the first two are compared and the second is chosen; a tie keeps the
    // earlier side.
    if (m >= 4 && k + 1 == b) break;
    const float l = longueur(k);
    if (l > barre) barre = l, choisi = k;
  }
  pv_debut = simple.get_element(choisi);
  pv_fin = simple.get_element(choisi + 1);
  return true;
}

// Depth-first search over the seams that divide the zones; layers are not visited. pv_distance is
// the limit on entry and the best distance on return, and is left alone when null is returned.
t_couture* RechercherCoutureZonePlusProche(t_arbre_zones* p_zone, const t_vect3& p_point, float& pv_distance) {
  if (!p_zone) return nullptr;
  t_couture* trouve = nullptr;
  if (t_couture* c = p_zone->f_couture_fille.get()) {
    const t_polygone_3d& poly = c->polygone3d();
    if (poly.Count() > 0) {
      const float d = poly.calculerDistanceMinPtPoly(p_point, false);
      // A seam must beat the limit and also lie within its own overlap plus 0.01 of the point.
      // With an overlap of 0.02, a seam 0.04 away is refused even if it is the nearest.
      if (d < pv_distance && d < c->f_recouvrement + 0.01f) pv_distance = d, trouve = c;
    }
  }
  for (t_arbre_zones* branche : {p_zone->branche_a(), p_zone->branche_b()}) {
    // Each half searches with a fresh limit and is then compared with the best so far. On equal
    // distances the seam of this zone wins over its halves, and half a over half b.
    float d = 1e10f;
    t_couture* c = RechercherCoutureZonePlusProche(branche, p_point, d);
    if (c && d < pv_distance) pv_distance = d, trouve = c;
  }
  return trouve;
}
