// The polar spline kind's control points: node moves, the ids, the crowding of the ends
// and the drawing of the knots.

#include <GL/gl.h>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_routines.h"

namespace {

constexpr int32_t kPasIdPolesSpolairePoints = 10;
constexpr int32_t kNdNoeudSpolairePoints = 1;

t_vect2 XySpolairePoints(const t_vect3& p) { return {p[0], p[1]}; }

}  // namespace

int32_t t_courbe_spolaire::PoleDeId(int32_t p_indice) const {
  if (p_indice < 0 || p_indice % kPasIdPolesSpolairePoints != 0) return -1;
  const int32_t k = p_indice / kPasIdPolesSpolairePoints;
  return k < NbPoles() ? k : -1;
}

// ---- Node moves

void t_courbe_spolaire::DeplacerExtremite(bool p_fin, float p_x, float p_y) {
  t_vect3 p1 = f_point1, p2 = f_point2;
  (p_fin ? p2 : p1) = {p_x, p_y, 0};
  set_p1p2vectDir(p1, p2, VectDirDepuisCorde(p1, p2));
}

void t_courbe_spolaire::Posi_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
  const int32_t n = NbPoles();
  if (p_ind_Nd == kNdNoeudSpolairePoints && (p_ind_Pole == 0 || p_ind_Pole == n - 1)) {
    DeplacerExtremite(p_ind_Pole != 0, p_x, p_y);
    return;
  }
  Noeud(p_ind_Pole, p_ind_Nd) = PlanVersAdim(p_x, p_y);
  invalider_courbe();
}

void t_courbe_spolaire::Posi_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
  const int32_t n = NbPoles();
  if (p_ind_Nd == kNdNoeudSpolairePoints && (p_ind_Pole == 0 || p_ind_Pole == n - 1)) return;
  Noeud(p_ind_Pole, p_ind_Nd) = {p_x, p_y};
  invalider_courbe();
}

void t_courbe_spolaire::Posi_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
  Posi_Indep(p_ind_Pole, p_ind_Nd, p_x, p_y);
}

void t_courbe_spolaire::Posi_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
  Posi_Indep_adim(p_ind_Pole, p_ind_Nd, p_x, p_y);
}

// ---- Control points

void t_courbe_spolaire::set_point_controle(int32_t p_indice, const t_vect2& p_position) {
  const float x = p_position[0], y = p_position[1];
  switch (p_indice) {
    case kIdPointDebut: DeplacerExtremite(false, x, y); return;
    case kIdPointFin: DeplacerExtremite(true, x, y); return;
    case kIdPointActif: {
      const double dx = double(f_point2[0]) - f_point1[0], dy = double(f_point2[1]) - f_point1[1];
      const double L2 = dx * dx + dy * dy;
      // A chord without length gives no position.
      if (L2 > 0) f_temps_actif = float(((double(x) - f_point1[0]) * dx + (double(y) - f_point1[1]) * dy) / L2);
      return;
    }
    default: break;
  }
  const int32_t k = PoleDeId(p_indice);
  if (k >= 0) Posi_Dep(k, kNdNoeudSpolairePoints, x, y);
}

void t_courbe_spolaire::get_point_controle_valide(int32_t p_indice, bool& pv_valide, t_vect2& pv_point) {
  pv_valide = IsIdPointControleValide(p_indice);
  if (!pv_valide) return;
  switch (p_indice) {
    case kIdPointDebut: pv_point = XySpolairePoints(f_point1); return;
    case kIdPointActif: pv_point = XySpolairePoints(Point_a(f_temps_actif)); return;
    case kIdPointFin: pv_point = XySpolairePoints(f_point2); return;
    default: {
      const t_vect2 q = Noeud(PoleDeId(p_indice), kNdNoeudSpolairePoints);
      pv_point = AdimVersPlan(q[0], q[1]);
      return;
    }
  }
}

void t_courbe_spolaire::set_point_controle_adim(int32_t p_indice, const t_vect2& p_position) {
  switch (p_indice) {
    case kIdPointDebut:
    case kIdPointFin: return;
    case kIdPointActif: f_temps_actif = p_position[0]; return;
    default: break;
  }
  const int32_t k = PoleDeId(p_indice);
  if (k >= 0) Posi_Dep_adim(k, kNdNoeudSpolairePoints, p_position[0], p_position[1]);
}

t_vect2 t_courbe_spolaire::get_point_controle_adim(int32_t p_indice) {
  switch (p_indice) {
    case kIdPointDebut: return {0, 0};
    case kIdPointActif: return Point_a_adim(f_temps_actif);
    case kIdPointFin: return {1, 0};
    default: break;
  }
  const int32_t k = PoleDeId(p_indice);
  return k >= 0 ? Noeud(k, kNdNoeudSpolairePoints) : t_vect2{0, 0};
}

bool t_courbe_spolaire::IsIdPointControleValide(int32_t p_idPoint) const {
  return p_idPoint == kIdPointDebut || p_idPoint == kIdPointActif || p_idPoint == kIdPointFin ||
         PoleDeId(p_idPoint) >= 0;
}

void t_courbe_spolaire::ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal, int32_t& p_idPtCourbe,
                                                                    bool) {
  const int32_t n = NbPoles();
  if (p_idPtGlobal < 0 || p_idPtGlobal > n - 1) p_idPtCourbe = -1;
  else if (p_idPtGlobal == 0) p_idPtCourbe = kIdPointDebut;
  else if (p_idPtGlobal == n - 1) p_idPtCourbe = kIdPointFin;
  else p_idPtCourbe = kPasIdPolesSpolairePoints * p_idPtGlobal;
}

void t_courbe_spolaire::ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe, int32_t& p_idPtGlobal) {
  if (p_idPtCourbe == kIdPointDebut) p_idPtGlobal = 0;
  else if (p_idPtCourbe == kIdPointFin) p_idPtGlobal = NbPoles() - 1;
  else p_idPtGlobal = PoleDeId(p_idPtCourbe);
}

void t_courbe_spolaire::FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t p_idPoleCourbe,
                                                                      t_liste_indice& p_listeIdGlobal) {
  int32_t g = -1;
  ConvertIdPointDeControle_idCourbe_To_idGlobal(p_idPoleCourbe, g);
  if (g >= 0) p_listeIdGlobal.ajouter(g);
}

int32_t t_courbe_spolaire::GetNbPtsControlGlobal() const { return NbPoles(); }

void t_courbe_spolaire::FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) {
  t_courbe::FillListIdPointDeControleGlobalDansOrdreAjustement(p_listeIdPt);
  const int32_t n = NbPoles();
  p_listeIdPt.ajouter(0);
  if (n > 1) p_listeIdPt.ajouter(n - 1);
  for (int32_t k = 1; k <= n - 2; ++k) p_listeIdPt.ajouter(k);
}

// ---- Crowded ends

void t_courbe_spolaire::AjusterPointsTropProchesLimites(float p_facteur) {
  const int32_t n = NbPoles();
  if (n < 4) return;
  AjusterExtremite(kIdPointDebut, 1, 2, p_facteur);
  AjusterExtremite(kIdPointFin, n - 2, n - 3, p_facteur);
}

void t_courbe_spolaire::AjusterExtremite(int32_t p_idExtremite, int32_t p_poleA, int32_t p_poleB, float p_facteur) {
  const t_vect2 S = get_point_controle(p_idExtremite);
  const t_vect2 A = get_point_controle(kPasIdPolesSpolairePoints * p_poleA);
  const t_vect2 B = get_point_controle(kPasIdPolesSpolairePoints * p_poleB);
  const float d1 = distance_2d(S, A), d2 = distance_2d(A, B);
  if (!(d1 < p_facteur * (d1 + d2))) return;
  t_vect2 V, M, D;
  vecteur_2pts_2d(S, B, V);
  point_plus_vecteur_2d(S, V, M, p_facteur);
  perpendiculaire_2d(V, true, D);
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(Polygone2d(), M, D, res);
  t_vect2 nouveau = A;
  if (res.nombre == 1) {
    nouveau = res.point[0];
  } else if (res.nombre >= 2) {
    const float c0 = distance_carre_2d(res.point[0], M), c1 = distance_carre_2d(res.point[1], M);
    nouveau = c0 < c1 ? res.point[0] : res.point[1];
  }
  set_point_controle(kPasIdPolesSpolairePoints * p_poleA, nouveau);
}

// ---- Drawing

void t_courbe_spolaire::glDessinerPoints_vuePlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin,
                                                 t_dessin p_dessin, int32_t p_pt_select) {
  if (p_dessin == pas_points) return;
  glDessinerExtremitesPlan(p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, false);
  glDessinerExtremitesPlan(p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, true);
  for (int32_t k = 1; k <= NbPoles() - 2; ++k) {
    const t_vect2 q = Noeud(k, kNdNoeudSpolairePoints);
    t_vect2 p;
    TransformerPoint2dMat44(p_MatMiseEnPlace, AdimVersPlan(q[0], q[1]), p);
    glDessinerPointControle(p_indice_dessin, kPasIdPolesSpolairePoints * k, p, p_pt_select);
  }
}

void t_courbe_spolaire::glDessinerPoints_vuePlan_adim(int32_t p_indice_dessin, t_dessin p_dessin,
                                                      int32_t p_pt_select) {
  if (p_dessin == pas_points) return;
  glDessinerExtremitesAdim(p_indice_dessin, p_dessin, p_pt_select, false);
  glDessinerExtremitesAdim(p_indice_dessin, p_dessin, p_pt_select, true);
  for (int32_t k = 1; k <= NbPoles() - 2; ++k)
    glDessinerPointControle(p_indice_dessin, kPasIdPolesSpolairePoints * k, Noeud(k, kNdNoeudSpolairePoints), p_pt_select);
}
