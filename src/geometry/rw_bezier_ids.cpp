// The point ids of a chain: reading and writing control points, and the id arithmetic
// the editors walk the chain with.

#include <cmath>

#include "foundation/ke_math.h"
#include "geometry/rw_bezier.h"

namespace {

// Where the nearest-joint search starts: farther than any drawing.
constexpr double kTresLoinCarreBezierIds = 1e15;

bool RangJoint(int32_t r) { return r == 0 || r == 5; }
bool RangEntrant(int32_t r) { return r == 1 || r == 6; }
bool RangSortant(int32_t r) { return r == 2 || r == 7; }

// The handle other than the one written, turned so that the angle between the two
// handles and the ratio of their lengths stay as they were. False (other handle left
// alone) when the written handle had no length to compare with.
bool TournerAutrePoignee(const t_vect2& J, const t_vect2& ancienneEcrite, const t_vect2& ancienneAutre,
                         const t_vect2& Q, t_vect2& pv_autre) {
  t_vect2 vEcrite, vAutre, vNouvelle, tournee;
  vecteur_2pts_2d(J, ancienneEcrite, vEcrite);
  vecteur_2pts_2d(J, ancienneAutre, vAutre);
  const float lEcrite = norme_2d(vEcrite);
  if (lEcrite == 0) return false;
  const float theta = angle_signe_vecteurs_2d(vEcrite, vAutre);
  vecteur_2pts_2d(J, Q, vNouvelle);
  rotation_2d(vNouvelle, tournee, theta);
  point_plus_vecteur_2d(J, tournee, pv_autre, float(double(norme_2d(vAutre)) / lEcrite));
  return true;
}

t_vect2 Deplace(const t_vect2& P, const t_vect2& d) { return {P[0] + d[0], P[1] + d[1]}; }

// An end knot of element p_elem moved to p_position, its handle carried along.
void DeplacerNoeudEtPoignee(t_element_bezier& p_elem, int32_t p_idNoeud, int32_t p_idPoignee,
                            const t_vect2& p_position) {
  const t_vect2 poignee = p_elem.get_point_controle(p_idPoignee);
  t_vect2 d;
  vecteur_2pts_2d(p_elem.get_point_controle(p_idNoeud), p_position, d);
  p_elem.set_point_controle(p_idNoeud, p_position);
  p_elem.set_point_controle(p_idPoignee, Deplace(poignee, d));
}

// One handle at a joint: its element, its id there and where it stood.
struct t_poigneeJoint {
  t_element_bezier& elem;
  int32_t id;
  t_vect2 position;
};

// The handle p_poignee moved to p_position at joint J; with p_tourner the opposite one
// turns with it (TournerAutrePoignee).
void DeplacerPoignee(const t_vect2& J, const t_poigneeJoint& p_poignee, const t_poigneeJoint& p_opposee,
                     const t_vect2& p_position, bool p_tourner) {
  p_poignee.elem.set_point_controle(p_poignee.id, p_position);
  t_vect2 autre;
  if (p_tourner && TournerAutrePoignee(J, p_poignee.position, p_opposee.position, p_position, autre))
    p_opposee.elem.set_point_controle(p_opposee.id, autre);
}

}  // namespace

t_vect2 t_bezier::get_point_controle(int32_t p_indice) const {
  const int32_t n = Count();
  if (p_indice < 0) return origine_2d;
  if (p_indice < 10) {
    switch (p_indice) {
      case 0:
      case 5:
        return n == 0 ? origine_2d : elem(0).get_point_controle(0);
      case 1:
      case 8:
        return n == 0 ? origine_2d : elem(n - 1).get_point_controle(3);
      case 3:
        return n == 0 ? origine_2d : elem(0).get_point_controle(1);
      case 4:
        return n == 0 ? origine_2d : elem(n - 1).get_point_controle(2);
      default:
        return origine_2d;
    }
  }
  const int32_t j = p_indice / 10, r = p_indice % 10;
  if (j >= n) {
    // The end joint, and any joint beyond it: a closed chain's end joint is its start,
    // so its outgoing handle is the first handle.
    if (RangJoint(r)) return elem(n - 1).get_point_controle(3);
    if (RangEntrant(r)) return elem(n - 1).get_point_controle(2);
    if (RangSortant(r)) return elem(0).get_point_controle(1);
    return origine_2d;
  }
  if (RangJoint(r)) return elem(j).get_point_controle(0);
  if (RangEntrant(r)) return elem(j - 1).get_point_controle(2);
  if (RangSortant(r)) return elem(j).get_point_controle(1);
  return origine_2d;
}

void t_bezier::set_point_controle(int32_t p_indice, const t_vect2& p_position) {
  invalider_courbe();
  const int32_t n = Count();
  if (p_indice < 0) return;
  if (p_indice < 10) {
    if (n == 0) return;
    t_element_bezier& premier = elem(0);
    t_element_bezier& dernier = elem(n - 1);
    switch (p_indice) {
      case 0:
        DeplacerNoeudEtPoignee(premier, 0, 1, p_position);
        break;
      case 5:
        premier.set_point_controle(0, p_position);
        break;
      case 1:
        DeplacerNoeudEtPoignee(dernier, 3, 2, p_position);
        break;
      case 8:
        dernier.set_point_controle(3, p_position);
        break;
      case 3:
        premier.set_point_controle(1, p_position);
        break;
      case 4:
        dernier.set_point_controle(2, p_position);
        break;
      default:
        break;
    }
    return;
  }

  const int32_t j = p_indice / 10, r = p_indice % 10;
  if (j == n) {
    if (r == 0) set_point_controle(1, p_position);
    else if (r == 5) set_point_controle(8, p_position);
    else if (RangEntrant(r)) set_point_controle(4, p_position);
    else if (RangSortant(r)) set_point_controle(3, p_position);
    return;
  }
  if (j > n) {
    if (RangJoint(r) || RangEntrant(r) || RangSortant(r)) throw EListError(ListIndexErrorText(j));
    return;
  }

  t_element_bezier& entrant = elem(j - 1);
  t_element_bezier& sortant = elem(j);
  const t_vect2 J = sortant.get_point_controle(0);
  const t_poigneeJoint entree{entrant, 2, entrant.get_point_controle(2)};
  const t_poigneeJoint sortie{sortant, 1, sortant.get_point_controle(1)};
  switch (r) {
    case 0: {
      t_vect2 d;
      vecteur_2pts_2d(J, p_position, d);
      entrant.set_point_controle(3, p_position);
      sortant.set_point_controle(0, p_position);
      entrant.set_point_controle(2, Deplace(entree.position, d));
      sortant.set_point_controle(1, Deplace(sortie.position, d));
      break;
    }
    case 5:
      entrant.set_point_controle(3, p_position);
      sortant.set_point_controle(0, p_position);
      break;
    case 1:
    case 6:
      DeplacerPoignee(J, entree, sortie, p_position, /*p_tourner=*/r == 1);
      break;
    case 2:
    case 7:
      DeplacerPoignee(J, sortie, entree, p_position, /*p_tourner=*/r == 2);
      break;
    default:
      break;
  }
}

void t_bezier::GetIndicePole(int32_t p_idPtControle, int32_t& pv_np, int32_t& pv_ni) const {
  const int32_t n = Count();
  switch (p_idPtControle) {
    case 0:
      pv_np = 0;
      pv_ni = 0;
      return;
    case 1:
      pv_np = n;
      pv_ni = 0;
      return;
    case 3:
    case 5:
      pv_np = 0;
      pv_ni = 1;
      return;
    case 4:
    case 8:
      pv_np = n;
      pv_ni = 2;
      return;
    default:
      break;
  }
  pv_np = p_idPtControle / 10;
  pv_ni = p_idPtControle % 10;
  if (pv_ni >= 5 && pv_ni <= 7) pv_ni -= 5;
}

bool t_bezier::GetSens(int32_t p_idPt1, int32_t p_idPtMid, int32_t p_idPt2) const {
  int32_t a, m, b, rang;
  GetIndicePole(p_idPt1, a, rang);
  GetIndicePole(p_idPtMid, m, rang);
  GetIndicePole(p_idPt2, b, rang);
  if (b > a) return a <= m && m <= b;
  return m < b || m > a;
}

int32_t t_bezier::indicePointLePlusProche(const t_vect2& p_point) const {
  double meilleure = kTresLoinCarreBezierIds;
  int32_t resultat = 0;
  for (int32_t k = 0; k < Count(); ++k) {
    const double d = distance_carre_2d(elem(k).get_point_controle(0), p_point);
    if (d < meilleure) {
      meilleure = d;
      resultat = 10 * k;
    }
  }
  return resultat;
}

int32_t t_bezier::IndicePtPrecedent(int32_t p_indice, bool p_bezierFerme) const {
  if (p_indice == 0 && !p_bezierFerme) return 1;
  if (p_indice == 0 || p_indice == 1) return 10 * Count() - 10;
  return (p_indice / 10) * 10 - 10;
}

int32_t t_bezier::IndicePtSuivant(int32_t p_indice, bool p_bezierFerme) const {
  if (p_indice == 1) return p_bezierFerme ? 10 : 0;
  if (p_indice / 10 + 1 < Count()) return (p_indice / 10) * 10 + 10;
  return 1;
}

void t_bezier::vider_pt_select() { f_ind_pt_select->vider(); }
