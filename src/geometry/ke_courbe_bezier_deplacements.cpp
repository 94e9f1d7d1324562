// The Bézier kind's control points: node moves in the plane and dimensionless, the
// curve ids and global ids, and the symmetries that respect the handles.

#include <array>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe_bezier.h"

namespace {

// Edits and reads the curve's nodes, which are stored dimensionless: the chord runs from (0, 0) to
// (1, 0), and plane positions are converted on the way in. A caller's id is split into pole and
// remainder, the remainder selects a dependent or a lone move, and the dependent moves compute
// both handles before handing over to the lone ones. Posi_Indep and Posi_Indep_adim do the
// storing, then mark the neighbouring segments and signal the change, so new edits should go
// through them. The symmetries are built on the same ids, and the global ids are a separate dense
// numbering converted to and from them.
constexpr int32_t kPasIdPolesBezierDeplacements = 10;
// The values serve as array indices, in kReste and t_noeuds, and the drawing code passes 0, 1 and
// 2 for the same nodes, so the order incoming, knot, outgoing must not change.
constexpr int32_t kNdEntrant = 0, kNdNoeud = 1, kNdSortant = 2;

t_vect2 Moins(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }

// The node a remainder of a curve id stands for; -1 for none.
int32_t NdDuReste(int32_t r) {
  // Remainders 0 to 2 and 5 to 7 name the same three nodes: reading ignores the difference, which
  // counts when writing. 21 and 26 both read the incoming handle of pole 2.
  switch (r) {
    case 0: case 5: return kNdNoeud;
    case 1: case 6: return kNdEntrant;
    case 2: case 7: return kNdSortant;
    default: return -1;
  }
}

// Applying it twice gives the point back. (0.2, 0.1) becomes (0.8, 0.1); the height is kept.
t_vect2 Miroir(const t_vect2& p) { return {1 - p[0], p[1]}; }

// Gives the id whose write leaves the other two nodes of the pole where they are: pole 2 gives 26
// for the incoming handle, 25 for the knot and 27 for the outgoing handle.
int32_t IdNoeudSeul(int32_t k, int32_t nd) {
  static constexpr int32_t kReste[3] = {6, 5, 7};
  return kPasIdPolesBezierDeplacements * k + kReste[nd];
}

// The nodes of a pole, dimensionless, by node index.
using t_noeuds = std::array<t_vect2, 3>;

// Returns a copy, so a caller can overwrite the pole, or even write it back mirrored onto itself,
// without losing the values still to be used.
t_noeuds LireNoeuds(t_courbe_bezier& p_courbe, int32_t k) {
  t_noeuds q;
  for (int32_t nd : {kNdEntrant, kNdNoeud, kNdSortant})
    q[size_t(nd)] = p_courbe.get_point_controle_adim(IdNoeudSeul(k, nd));
  return q;
}

// Pole k, each node moved alone, as the mirror of p_noeuds about the mid-chord: the
// handles trade places, as a pole read backwards.
void EcrireMiroir(t_courbe_bezier& p_courbe, int32_t k, const t_noeuds& p_noeuds) {
  p_courbe.set_point_controle_adim(IdNoeudSeul(k, kNdNoeud), Miroir(p_noeuds[kNdNoeud]));
  p_courbe.set_point_controle_adim(IdNoeudSeul(k, kNdEntrant), Miroir(p_noeuds[kNdSortant]));
  p_courbe.set_point_controle_adim(IdNoeudSeul(k, kNdSortant), Miroir(p_noeuds[kNdEntrant]));
}

}  // namespace

// ---- Moves in the plane

void t_courbe_bezier::Posi_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
  // The ends of the curve are held by the chord, not by a stored node, so moving an end knot goes
  // through DeplacerExtremite. The validity test at the bottom runs for both branches.
  const int32_t n = NbPoles();
  if (p_ind_Nd == kNdNoeud && (p_ind_Pole == 0 || p_ind_Pole == n - 1)) {
    DeplacerExtremite(/*p_fin=*/p_ind_Pole != 0, p_x, p_y);
  } else {
    Noeud(p_ind_Pole, p_ind_Nd) = PlanVersAdim(p_x, p_y);
    MarquerSegments(p_ind_Pole);
    NoeudsModifies();
    // In polyline mode the handles follow from the poles, so they are placed again after the node
    // has been stored.
    if (f_IsPolyLine) PlacerTangentesPolyligne(p_ind_Pole);
  }
  TestValiditePoles();
}

void t_courbe_bezier::Depl_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy) {
  const t_vect2 p = NoeudPlan(p_ind_Pole, p_ind_Nd);
  Posi_Indep(p_ind_Pole, p_ind_Nd, p[0] + p_vx, p[1] + p_vy);
}

void t_courbe_bezier::Posi_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y,
                               bool p_keepRatioTgtes) {
  // An end pole has no opposite handle to carry along, so the dependent move comes down to a lone
  // one and p_keepRatioTgtes has no effect.
  if (!PoleInterieur(p_ind_Pole)) {
    Posi_Indep(p_ind_Pole, p_ind_Nd, p_x, p_y);
    return;
  }
  const t_vect2 p = NoeudPlan(p_ind_Pole, p_ind_Nd);
  Depl_Dep(p_ind_Pole, p_ind_Nd, p_x - p[0], p_y - p[1], p_keepRatioTgtes);
}

bool t_courbe_bezier::DeplacerPoleEntier(int32_t k, int32_t p_ind_Nd, float p_vx, float p_vy,
                                         void (t_courbe_bezier::*p_deplacer)(int32_t, int32_t,
                                                                             float, float)) {
  // Returns false with nothing moved when the node is a handle, which tells the caller to do the
  // handle work itself. For a knot, the same vector is applied to all three nodes, so both handles
  // keep their offsets from it. p_deplacer chooses between plane and dimensionless moves.
  if (p_ind_Nd != kNdNoeud) return false;
  for (int32_t nd : {kNdEntrant, kNdNoeud, kNdSortant}) (this->*p_deplacer)(k, nd, p_vx, p_vy);
  MarquerSegments(k);
  return true;
}

void t_courbe_bezier::Depl_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy,
                               bool p_keepRatioTgtes) {
  const int32_t k = p_ind_Pole;
  if (DeplacerPoleEntier(k, p_ind_Nd, p_vx, p_vy, &t_courbe_bezier::Depl_Indep)) return;
  // From here on the moved node is a handle: h is that handle and o the opposite one.
  const int32_t h = p_ind_Nd, o = (h == kNdEntrant) ? kNdSortant : kNdEntrant;
  // All three positions are taken before anything moves, because the angle and the lengths below
  // describe the pole as it was.
  const t_vect2 K = NoeudPlan(k, kNdNoeud), H = NoeudPlan(k, h), O = NoeudPlan(k, o);
  const t_vect2 H2{H[0] + p_vx, H[1] + p_vy};
  const float d1 = distance_2d(H, K), d2 = distance_2d(O, K), dNouveau = distance_2d(H2, K);
  // With the ratio kept, lengths 2 and 4 and a new length of 3 give the opposite handle 4 / 2 * 3
  // = 6; without it, that handle stays at 4. A handle lying on its knot has no ratio, so the test
  // on d1 avoids the division by zero and keeps the old length.
  const double longueur = (p_keepRatioTgtes && d1 > 0) ? double(d2) / d1 * dNouveau : double(d2);
  // The other handle keeps its angle to the moved one.
  const float a = angle_signe_vecteurs_2d(Moins(H, K), Moins(O, K));
  t_vect2 dir;
  // Turning the new direction of the moved handle by the old signed angle gives the direction of
  // the opposite one, so a smooth pole stays smooth and a corner keeps its opening.
  rotation_vect2(Moins(H2, K), dir, a);
  normer_2d(dir);
  const t_vect2 O2{float(K[0] + longueur * dir[0]), float(K[1] + longueur * dir[1])};
  Depl_Indep(k, h, p_vx, p_vy);
  Depl_Indep(k, o, O2[0] - O[0], O2[1] - O[1]);
  MarquerSegments(k);
}

// ---- Dimensionless moves

void t_courbe_bezier::Posi_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
  // An end knot is left alone here, since its dimensionless position is fixed by definition. The
  // polyline handles are still placed again in that case.
  const int32_t n = NbPoles();
  if (!(p_ind_Nd == kNdNoeud && (p_ind_Pole == 0 || p_ind_Pole == n - 1))) {
    Noeud(p_ind_Pole, p_ind_Nd) = {p_x, p_y};
    MarquerSegments(p_ind_Pole);
    NoeudsModifies();
  }
  if (f_IsPolyLine) PlacerTangentesPolyligne(p_ind_Pole);
}

void t_courbe_bezier::Depl_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy) {
  const t_vect2 p = Noeud(p_ind_Pole, p_ind_Nd);
  Posi_Indep_adim(p_ind_Pole, p_ind_Nd, p[0] + p_vx, p[1] + p_vy);
}

void t_courbe_bezier::Posi_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
  if (!PoleInterieur(p_ind_Pole)) {
    // An end knot stays at (0, 0) or (1, 0).
    if (p_ind_Nd != kNdNoeud) Posi_Indep_adim(p_ind_Pole, p_ind_Nd, p_x, p_y);
    return;
  }
  const t_vect2 p = Noeud(p_ind_Pole, p_ind_Nd);
  Depl_Dep_adim(p_ind_Pole, p_ind_Nd, p_x - p[0], p_y - p[1]);
}

void t_courbe_bezier::Depl_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy) {
  const int32_t k = p_ind_Pole;
  // The knot case ends here, with the three nodes shifted by the same dimensionless vector.
  if (DeplacerPoleEntier(k, p_ind_Nd, p_vx, p_vy, &t_courbe_bezier::Depl_Indep_adim)) return;
  const int32_t h = p_ind_Nd, o = (h == kNdEntrant) ? kNdSortant : kNdEntrant;
  const t_vect2 K = Noeud(k, kNdNoeud), H = Noeud(k, h), O = Noeud(k, o);
  const float d1 = distance_2d(H, K);
  // A handle on its knot has no direction to turn the other one by.
  if (d1 == 0) {
    Depl_Indep_adim(k, h, p_vx, p_vy);
    MarquerSegments(k);
    return;
  }
  const float d2 = distance_2d(O, K);
  const t_vect2 H2{H[0] + p_vx, H[1] + p_vy};
  t_vect2 F;
  // F is the foot of the moved handle on the line of the old one. It splits the move into a part
  // along the handle, le_long, and a part across it, en_travers.
  projection_point_droite_pente_2d(H2, K, H, F);
  const double le_long = double(distance_2d(F, K)) - d1;
  const float croix = produit_vectoriel_2d(Moins(H, K), Moins(H2, K));
  // The distance from F to H2 has no sign, so the cross product supplies the side. A move straight
  // along the handle gives 0 and therefore no sideways part.
  const double signe = croix > 0 ? 1 : (croix < 0 ? -1 : 0);
  const double en_travers = signe * distance_2d(F, H2);
  // Both parts are scaled by the ratio of the handle lengths. With d1 = 1 and d2 = 2, lengthening
  // the moved handle by 0.5 lengthens the other by 1.
  const double echelle = double(d2) / d1;
  t_vect2 u;
  vecteur_unitaire_2pts_2d(K, O, u);
  t_vect2 w;
  perpendiculaire_2d(u, true, w);
  const double a = le_long * echelle, c = en_travers * echelle;
  // The scaled parts are applied in the opposite handle's own frame, u along it and w across it,
  // so the two handles need not be in line.
  const t_vect2 deplO{float(a * u[0] + c * w[0]), float(a * u[1] + c * w[1])};
  Depl_Indep_adim(k, h, p_vx, p_vy);
  Depl_Indep_adim(k, o, deplO[0], deplO[1]);
  MarquerSegments(k);
}

// ---- Curve ids

bool t_courbe_bezier::IsIdPointControleValide(int32_t p_idPoint) const {
  // The low ids, up to kIdTangenteFin, are accepted without looking at the poles. Above them the
  // pole must exist and the remainder must name a node, so 23 fails; 28 and 29 fail too, although
  // set_point_controle accepts them as ways of moving a handle.
  if (p_idPoint >= 0 && p_idPoint <= kIdTangenteFin) return true;
  if (p_idPoint < 0) return false;
  const int32_t k = p_idPoint / kPasIdPolesBezierDeplacements;
  return k < NbPoles() && NdDuReste(p_idPoint % kPasIdPolesBezierDeplacements) >= 0;
}

void t_courbe_bezier::get_point_controle_valide(int32_t p_indice, bool& pv_valide, t_vect2& pv_point) {
  pv_valide = IsIdPointControleValide(p_indice);
  // For an invalid id pv_point is left untouched, so callers must test pv_valide before using it.
  if (!pv_valide || PointPlanExtremiteOuActif(p_indice, pv_point)) return;
  switch (p_indice) {
    case kIdTangenteDebut: pv_point = NoeudPlan(0, kNdSortant); return;
    case kIdTangenteFin: pv_point = NoeudPlan(NbPoles() - 1, kNdEntrant); return;
    default: pv_point = NoeudPlan(p_indice / kPasIdPolesBezierDeplacements, NdDuReste(p_indice % kPasIdPolesBezierDeplacements)); return;
  }
}

t_vect2 t_courbe_bezier::get_point_controle_adim(int32_t p_indice) {
  // An invalid id gives the same value as the start knot. Callers that need to tell them apart
  // must check the id first.
  if (!IsIdPointControleValide(p_indice)) return {0, 0};
  switch (p_indice) {
    case kIdPointDebut: return {0, 0};
    case kIdPointActif: return {f_temps_actif, Creux_a(f_temps_actif)};
    case kIdPointFin: return {1, 0};
    case kIdTangenteDebut: return Noeud(0, kNdSortant);
    case kIdTangenteFin: return Noeud(NbPoles() - 1, kNdEntrant);
    default: return Noeud(p_indice / kPasIdPolesBezierDeplacements, NdDuReste(p_indice % kPasIdPolesBezierDeplacements));
  }
}

void t_courbe_bezier::set_point_controle(int32_t p_indice, const t_vect2& p_position) {
  const float x = p_position[0], y = p_position[1];
  const int32_t n = NbPoles();
  switch (p_indice) {
    case kIdPointDebut: DeplacerExtremite(/*p_fin=*/false, x, y); return;
    case kIdPointFin: DeplacerExtremite(/*p_fin=*/true, x, y); return;
    case kIdPointActif: PlacerPointActif(x, y); return;
    // The named ids are handled before the split into pole and remainder, because they do not
    // follow the 10k + r scheme.
    case kIdTangenteDebut: Posi_Dep(0, kNdSortant, x, y, true); return;
    case kIdTangenteFin: Posi_Dep(n - 1, kNdEntrant, x, y, true); return;
    default: break;
  }
  if (p_indice < 0) return;
  const int32_t k = p_indice / kPasIdPolesBezierDeplacements;
  if (k >= n) return;
  // The remainder chooses how the rest of the pole reacts. For the incoming handle of pole 2, 21
  // turns and scales the opposite handle, 28 turns it but keeps its length, and 26 leaves it where
  // it is. Remainders 3 and 4 do nothing.
  switch (p_indice % kPasIdPolesBezierDeplacements) {
    case 0: Posi_Dep(k, kNdNoeud, x, y, true); break;
    case 1: Posi_Dep(k, kNdEntrant, x, y, true); break;
    case 2: Posi_Dep(k, kNdSortant, x, y, true); break;
    case 5: Posi_Indep(k, kNdNoeud, x, y); break;
    case 6: Posi_Indep(k, kNdEntrant, x, y); break;
    case 7: Posi_Indep(k, kNdSortant, x, y); break;
    case 8: Posi_Dep(k, kNdEntrant, x, y, false); break;
    case 9: Posi_Dep(k, kNdSortant, x, y, false); break;
    default: break;
  }
}

void t_courbe_bezier::set_point_controle_adim(int32_t p_indice, const t_vect2& p_position) {
  const float x = p_position[0], y = p_position[1];
  const int32_t n = NbPoles();
  switch (p_indice) {
    case kIdPointDebut:
    case kIdPointFin: return;
    // Only the abscissa of the active point is stored; its height is read back from the curve, so
    // y is dropped.
    case kIdPointActif: f_temps_actif = x; return;
    case kIdTangenteDebut: Posi_Dep_adim(0, kNdSortant, x, y); return;
    case kIdTangenteFin: Posi_Dep_adim(n - 1, kNdEntrant, x, y); return;
    default: break;
  }
  if (p_indice < 0) return;
  const int32_t k = p_indice / kPasIdPolesBezierDeplacements;
  if (k >= n) return;
  // Remainders 8 and 9 have no dimensionless counterpart and are ignored: the dependent move here
  // scales the opposite handle in each case.
  switch (p_indice % kPasIdPolesBezierDeplacements) {
    case 0: Posi_Dep_adim(k, kNdNoeud, x, y); break;
    case 1: Posi_Dep_adim(k, kNdEntrant, x, y); break;
    case 2: Posi_Dep_adim(k, kNdSortant, x, y); break;
    case 5: Posi_Indep_adim(k, kNdNoeud, x, y); break;
    case 6: Posi_Indep_adim(k, kNdEntrant, x, y); break;
    case 7: Posi_Indep_adim(k, kNdSortant, x, y); break;
    default: break;
  }
}

// ---- Global ids: in Bézier mode 0 the start knot, 1 the start handle, then 3k − 1,
// 3k, 3k + 1 for the nodes of interior pole k, 3n − 4 the end handle and 3n − 3 the
// end knot; in polyline mode k for pole k.

int32_t t_courbe_bezier::GetNbPtsControlGlobal() const { return f_IsPolyLine ? NbPoles() : 3 * NbPoles() - 2; }

void t_courbe_bezier::ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe, int32_t& p_idPtGlobal) {
  if (f_IsPolyLine) {
    t_courbe_a_poles::ConvertIdPointDeControle_idCourbe_To_idGlobal(p_idPtCourbe, p_idPtGlobal);
    return;
  }
  const int32_t n = NbPoles();
  p_idPtGlobal = -1;
  // C++ division truncates toward zero, so without this test -10 would pass as pole -1 with
  // remainder 0. The result stays -1 for ids without a global point.
  if (p_idPtCourbe < 0) return;
  const int32_t k = p_idPtCourbe / kPasIdPolesBezierDeplacements, r = p_idPtCourbe % kPasIdPolesBezierDeplacements;
  switch (p_idPtCourbe) {
    case kIdPointDebut: p_idPtGlobal = 0; return;
    case kIdPointFin: p_idPtGlobal = 3 * n - 3; return;
    case kIdTangenteDebut: p_idPtGlobal = 1; return;
    case kIdTangenteFin: p_idPtGlobal = 3 * n - 4; return;
    default: break;
  }
  if (k >= n) return;
  // Dependent and lone ids lead to the same global id, so the way of moving is lost: 21 and 26
  // both give 5.
  switch (NdDuReste(r)) {
    case kNdNoeud: p_idPtGlobal = 3 * k; break;
    case kNdEntrant: p_idPtGlobal = 3 * k - 1; break;
    case kNdSortant: p_idPtGlobal = 3 * k + 1; break;
    default: break;
  }
}

void t_courbe_bezier::ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal, int32_t& p_idPtCourbe,
                                                                   bool p_forDeplIndep) {
  if (f_IsPolyLine) {
    t_courbe_a_poles::ConvertIdPointDeControle_idGlobal_To_idCourbe(p_idPtGlobal, p_idPtCourbe, p_forDeplIndep);
    return;
  }
  const int32_t n = NbPoles(), g = p_idPtGlobal;
  p_idPtCourbe = -1;
  if (g < 0 || g > 3 * n - 3) return;
  if (g == 0) p_idPtCourbe = kIdPointDebut;
  else if (g == 3 * n - 3) p_idPtCourbe = kIdPointFin;
  else if (g == 1) p_idPtCourbe = kIdTangenteDebut;
  else if (g == 3 * n - 4) p_idPtCourbe = kIdTangenteFin;
  else {
    // Adding 1 makes each interior pole's three ids start on a multiple of 3. Global 5 gives m = 2
    // and rest 0, hence 21; 6 gives 20 and 7 gives 22. For lone moves 5 is added, giving 26, 25
    // and 27. The ends were taken out first because this formula does not produce their ids.
    const int32_t m = (g + 1) / 3;
    static constexpr int32_t kReste[3] = {1, 0, 2};
    p_idPtCourbe = kPasIdPolesBezierDeplacements * m + kReste[(g + 1) % 3] + (p_forDeplIndep ? 5 : 0);
  }
}

void t_courbe_bezier::FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t p_idPoleCourbe,
                                                                    t_liste_indice& p_listeIdGlobal) {
  if (f_IsPolyLine) {
    t_courbe_a_poles::FillListIdPointDeControleGlobalFromIdPoleCourbe(p_idPoleCourbe, p_listeIdGlobal);
    return;
  }
  const int32_t n = NbPoles();
  if (p_idPoleCourbe < 0) return;
  const int32_t k = p_idPoleCourbe / kPasIdPolesBezierDeplacements, r = p_idPoleCourbe % kPasIdPolesBezierDeplacements;
  // Either id of an end brings in both its knot and its handle. The ids are appended, and an id
  // that names no node adds nothing.
  if (p_idPoleCourbe == kIdPointDebut || p_idPoleCourbe == kIdTangenteDebut) {
    p_listeIdGlobal.ajouter(0);
    p_listeIdGlobal.ajouter(1);
  } else if (p_idPoleCourbe == kIdPointFin || p_idPoleCourbe == kIdTangenteFin) {
    p_listeIdGlobal.ajouter(3 * n - 4);
    p_listeIdGlobal.ajouter(3 * n - 3);
  } else if (PoleInterieur(k) && NdDuReste(r) >= 0) {
    for (int32_t g : {3 * k - 1, 3 * k, 3 * k + 1}) p_listeIdGlobal.ajouter(g);
  }
}

void t_courbe_bezier::FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) {
  if (f_IsPolyLine) {
    t_courbe_a_poles::FillListIdPointDeControleGlobalDansOrdreAjustement(p_listeIdPt);
    return;
  }
  t_courbe::FillListIdPointDeControleGlobalDansOrdreAjustement(p_listeIdPt);
  const int32_t n = NbPoles();
  p_listeIdPt.ajouter(0);
  // With a single pole 3n - 3 would repeat 0 and 3n - 4 would be -1, hence the two tests on n. For
  // 4 poles the order added here is 0, 9, 1, 8, then 2 to 7: the ends, their handles, then the
  // interior poles.
  if (n > 1) p_listeIdPt.ajouter(3 * n - 3);
  p_listeIdPt.ajouter(1);
  if (n > 1) p_listeIdPt.ajouter(3 * n - 4);
  for (int32_t k = 1; k <= n - 2; ++k)
    for (int32_t g : {3 * k - 1, 3 * k, 3 * k + 1}) p_listeIdPt.ajouter(g);
}

// ---- Symmetries: in polyline mode those of the poles; otherwise every node moved
// alone, the end handles included.

void t_courbe_bezier::SymAxis() {
  if (f_IsPolyLine) {
    t_courbe::SymAxis();
    return;
  }
  // Lone ids matter here: with a dependent id, flipping the knot would also shift its handles,
  // which are flipped on their own.
  auto inverserY = [this](int32_t id) {
    const t_vect2 p = get_point_controle_adim(id);
    set_point_controle_adim(id, {p[0], -p[1]});
  };
  for (int32_t k = 1; k <= NbPoles() - 2; ++k)
    for (int32_t nd : {kNdEntrant, kNdNoeud, kNdSortant}) inverserY(IdNoeudSeul(k, nd));
  inverserY(kIdTangenteDebut);
  inverserY(kIdTangenteFin);
}

void t_courbe_bezier::SetSymmetrical() {
  if (f_IsPolyLine) {
    t_courbe::SetSymmetrical();
    return;
  }
  // The first half is the model and the second is overwritten. With 6 poles, 1 is copied to 4 and
  // 2 to 3; with 5, 1 goes to 3 and pole 2 is the middle one.
  const int32_t n = NbPoles(), h = n / 2;
  for (int32_t k = 1; k <= h - 1; ++k) EcrireMiroir(*this, n - 1 - k, LireNoeuds(*this, k));
  if (n >= 3 && n % 2 == 1) {
    const t_noeuds milieu = LireNoeuds(*this, h);
    // The middle pole must be its own mirror image: its knot goes to mid-chord at the same height,
    // and its outgoing handle is taken from the incoming one, which is kept.
    set_point_controle_adim(IdNoeudSeul(h, kNdNoeud), {0.5f, milieu[kNdNoeud][1]});
    set_point_controle_adim(IdNoeudSeul(h, kNdSortant), Miroir(milieu[kNdEntrant]));
  }
  set_point_controle_adim(kIdTangenteFin, Miroir(get_point_controle_adim(kIdTangenteDebut)));
}

void t_courbe_bezier::SymPerpAxis() {
  if (f_IsPolyLine) {
    t_courbe::SymPerpAxis();
    return;
  }
  const int32_t n = NbPoles(), h = n / 2;
  for (int32_t k = 1; k <= h - 1; ++k) {
    const int32_t m = n - 1 - k;
    // Both poles are read before either is written; otherwise the second would receive its own
    // nodes back instead of its partner's.
    const t_noeuds qk = LireNoeuds(*this, k), qm = LireNoeuds(*this, m);
    EcrireMiroir(*this, k, qm);
    EcrireMiroir(*this, m, qk);
  }
  // With an odd number of poles the middle one has no partner and is mirrored onto itself, its
  // handles trading places.
  if (n >= 3 && n % 2 == 1) EcrireMiroir(*this, h, LireNoeuds(*this, h));
  // The end handles are exchanged in the same way, so both are read before the first write.
  const t_vect2 debut = get_point_controle_adim(kIdTangenteDebut), fin = get_point_controle_adim(kIdTangenteFin);
  set_point_controle_adim(kIdTangenteDebut, Miroir(fin));
  set_point_controle_adim(kIdTangenteFin, Miroir(debut));
}
