// The outline drawing and the hem of a flat panel: lines and corners offset from a stretch
// of the outline.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/flat/image_base.h"
#include "sail/flat/index_aretes_contour.h"
#include "sail/flat/trace_interne.h"

namespace {

// Where the outline doubles back, a vertex has no side to move to.
constexpr float kToleranceDemiTour = 0.001f;
// Corner search of the stretch ends.
constexpr float kAngleCoinTroncon = 0.2617994f;  // π/12
constexpr float kAngleCoinVoisin = 0.5235988f;   // π/6
constexpr float kDistanceCoinVoisin = 1e10f;
// Corner-angle limit of the outline drawing's ends.
constexpr float kAngleLimiteTraceContour = 0.39269909f;  // π/8
// Points of a drawn line closer than this to an earlier one are one point.
constexpr float kSeuilDoublonsLigne = 0.00001f;
// A hem end whose chord is below this fraction of its neighbouring edge is narrow.
constexpr float kRapportBoutEtroit = 0.2f;
constexpr float kLongueurNulle = 1e-10f;
constexpr float kLongueurNulleGlissement = 1e-8f;

t_vect2 moinsV(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
t_vect2 plusV(const t_vect2& a, const t_vect2& b, float k) { return {a[0] + k * b[0], a[1] + k * b[1]}; }

t_vect2 unitaireV(t_vect2 v) {
  normer_2d(v);
  return v;
}

t_vect2 tournerV(const t_vect2& v, float angle) {
  const double c = std::cos(double(angle)), s = std::sin(double(angle));
  return {float(c * v[0] - s * v[1]), float(s * v[0] + c * v[1])};
}

// The outward normal of an edge direction: to the right of a counter-clockwise outline,
// to the left of a clockwise one.
t_vect2 normaleExterieure(const t_vect2& w, bool p_trigo) {
  return unitaireV(p_trigo ? t_vect2{w[1], -w[0]} : t_vect2{-w[1], w[0]});
}

bool indicesDansContour(const t_polygone_2d& C, std::initializer_list<int32_t> p_indices) {
  // Three outline points and the closing copy at the least.
  if (C.Count() < 4) return false;
  for (int32_t i : p_indices)
    if (i < 0 || i >= C.Count()) return false;
  return true;
}

// The tracked point indices of a hem, collected in one list and written back in the
// same order.
class IndicesSuivisOurlet {
public:
  IndicesSuivisOurlet(t_ImageBase& p, t_liste_indice* p_suivi) : f_panneau(p), f_suivi(p_suivi) {
    for (int32_t v : p.f_ind_pt_select.Items()) f_valeurs.push_back(v);
    const t_indice_points_coutures& c = p.f_points_coutures;
    for (int32_t v : {c.point1_bas, c.point2_bas, c.point1_haut, c.point2_haut, c.pointmid_bas, c.pointmid_haut})
      f_valeurs.push_back(v);
    for (int32_t v : {p.f_idDroitFil1, p.f_idDroitFil2, p.f_idDroitFil3, p.f_idDroitFil4, p.f_indicePosMarquage,
                      p.f_indiceDirMarquage, p.f_indicePosMarquage2, p.f_indiceDirMarquage2})
      f_valeurs.push_back(v);
    if (f_suivi)
      for (int32_t v : f_suivi->Items()) f_valeurs.push_back(v);
  }

  // A point inserted at p_j: every index at or after it moves up.
  void inserePoint(int32_t p_j) {
    for (int32_t& v : f_valeurs)
      if (v >= p_j) ++v;
  }
  void ramenerAZero(int32_t p_seuil) {
    for (int32_t& v : f_valeurs)
      if (v >= p_seuil) v = 0;
  }

  void ecrire() {
    size_t k = 0;
    f_panneau.f_ind_pt_select.EditValues([&](std::vector<int32_t>& valeurs) {
      for (int32_t& v : valeurs) v = f_valeurs[k++];
    });
    t_indice_points_coutures& c = f_panneau.f_points_coutures;
    for (int32_t* v : {&c.point1_bas, &c.point2_bas, &c.point1_haut, &c.point2_haut, &c.pointmid_bas,
                       &c.pointmid_haut, &f_panneau.f_idDroitFil1, &f_panneau.f_idDroitFil2, &f_panneau.f_idDroitFil3,
                       &f_panneau.f_idDroitFil4, &f_panneau.f_indicePosMarquage, &f_panneau.f_indiceDirMarquage,
                       &f_panneau.f_indicePosMarquage2, &f_panneau.f_indiceDirMarquage2})
      *v = f_valeurs[k++];
    if (f_suivi)
      f_suivi->EditValues([&](std::vector<int32_t>& valeurs) {
        for (int32_t& v : valeurs) v = f_valeurs[k++];
      });
  }

private:
  t_ImageBase& f_panneau;
  t_liste_indice* f_suivi;
  std::vector<int32_t> f_valeurs;
};

// The hem's ends and its new vertices, worked on a copy of the outline.
struct EtatOurlet {
  const t_polygone_2d& C;
  t_polygone_2d& W;
  int32_t s, t;
  t_vect2 S, T;  // the new start and end corners
  float h, theta;
  bool trigo;

  t_vect2 decale(int32_t k, bool p_forcer, t_ImageBase::t_extremiteTroncon p_ext) const {
    return t_ImageBase::decaler_sommet_contour(C, k, h, theta, trigo, p_forcer, p_ext);
  }
  t_vect2 suivant(int32_t k) const { return C.get_element(C.IndiceSuivant(k, false, true)); }
};

// The new vertices right after one end may fold back behind its new corner: walks away
// from the end until a vertex moved forward, and lays the ones before it on the segment
// from the corner by their positions before the move. False when the end cannot be
// untangled.
bool demeleBoutOurlet(EtatOurlet& e, int32_t m, bool p_debut) {
  const t_polygone_2d& C = e.C;
  const int32_t bout = p_debut ? e.s : e.t, autre = p_debut ? e.t : e.s;
  t_vect2& coin = p_debut ? e.S : e.T;
  const t_vect2& coinAutre = p_debut ? e.T : e.S;
  auto pas = [&](int32_t j) { return p_debut ? C.IndiceSuivant(j, false, true) : C.IndicePrecedent(j, false, true); };
  auto Wp = [&](int32_t j) { return j == autre ? coinAutre : e.W.get_element(j); };
  const t_vect2 Cb = C.get_element(bout);
  auto produit = [&](int32_t j) { return produit_scalaire_2d(moinsV(C.get_element(j), Cb), moinsV(Wp(j), coin)); };

  int32_t j = pas(bout), g = 0;
  bool arrive = j == autre;
  while (g <= m && produit(j) <= 0 && !arrive) {
    ++g;
    j = pas(j);
    arrive = j == autre;
  }
  if (produit(j) > 0) {
    const t_vect2 cible = Wp(j);
    const t_vect2 dj = moinsV(C.get_element(j), Cb);
    const float lj = norme_2d(dj);
    const t_vect2 uj = unitaireV(dj);
    int32_t k = pas(bout);
    for (int32_t q = 1; q <= g; ++q, k = pas(k)) {
      const float tau = lj <= kLongueurNulleGlissement
                            ? float(q) / float(g + 1)
                            : produit_scalaire_2d(uj, moinsV(C.get_element(k), Cb)) / lj;
      e.W.set_element(k, plusV(coin, moinsV(cible, coin), tau));
    }
    return true;
  }
  const t_vect2 force = e.decale(bout, true, p_debut ? t_ImageBase::t_extremiteTroncon::debut
                                                       : t_ImageBase::t_extremiteTroncon::fin);
  const t_vect2 versDehors = p_debut ? moinsV(C.get_element(e.s), C.get_element(e.t))
                                     : moinsV(C.get_element(e.t), C.get_element(e.s));
  if (produit_scalaire_2d(moinsV(force, coin), versDehors) > 0) {
    coin = force;
    return true;
  }
  return false;
}

// Narrow ends: the new corners and vertices go onto a guide cut back along the edges
// beyond the stretch.
void rabattreBoutsEtroits(EtatOurlet& e, const t_vect2& a, const t_vect2& b, const t_vect2& c) {
  const t_polygone_2d& C = e.C;
  const t_vect2 Cs = C.get_element(e.s), Ct = C.get_element(e.t);
  std::vector<int32_t> milieux;
  for (int32_t k = C.IndiceSuivant(e.s, false, true); k != e.t; k = C.IndiceSuivant(k, false, true))
    milieux.push_back(k);
  t_polygone_2d Q;
  Q.Ajouter(e.S);
  for (int32_t k : milieux) Q.Ajouter(e.W.get_element(k));
  Q.Ajouter(e.T);

  if (e.theta > std::fabs(angle_signe_vecteurs_2d(a, c))) {
    Q.Ajouter(Ct);
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(Q, Cs, a, res);
    if (res.nombre == 1) {
      for (int32_t i = res.indice[0]; i >= 0; --i) Q.supprimer_element(i);
      Q.inserer(res.point[0], 0);
    }
    Q.supprimer_element(Q.Count() - 1);
  }
  if (e.theta > std::fabs(angle_signe_vecteurs_2d(c, b))) {
    Q.inserer(Cs, 0);
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(Q, Ct, b, res);
    if (res.nombre == 1) {
      while (Q.Count() > res.indice[0] + 1) Q.supprimer_element(Q.Count() - 1);
      Q.Ajouter(res.point[0]);
    }
    Q.supprimer_element(0);
  }
  Q.inserer(Cs, 0);
  Q.Ajouter(Ct);

  auto projeter = [&](const t_vect2& P) {
    t_vect2 X;
    ProjeterPointSurPoly(P, Q, X);
    return X;
  };
  e.S = projeter(e.S);
  e.T = projeter(e.T);
  for (int32_t k : milieux) e.W.set_element(k, projeter(e.W.get_element(k)));
}

}  // namespace

t_vect2 t_ImageBase::decaler_sommet_contour(const t_polygone_2d& p_contour, int32_t p_k, float p_distance,
                                            float p_angleLimite, bool p_trigo, bool p_forcer,
                                            t_extremiteTroncon p_extremite) {
  const t_polygone_2d& C = p_contour;
  const t_vect2 P = C.get_element(p_k);
  const t_vect2 A = C.PointPrecedentNonConfondu(p_k, true, true);
  const t_vect2 B = C.PointSuivantNonConfondu(p_k, true, true);
  const t_vect2 u = moinsV(P, A), v = moinsV(B, P);
  const float e = angle_signe_vecteurs_2d(u, v);
  const float f = std::fabs(e);
  constexpr float pi = std::numbers::pi_v<float>;
  if (std::fabs(pi - f) < kToleranceDemiTour) return P;
  const float x = p_distance;
  const bool coinFranc = f < p_angleLimite || f > pi - p_angleLimite || p_forcer;
  // The turn in the outline's own sense, so that a clockwise outline lands on the same
  // side of its neighbouring edge as a counter-clockwise one.
  const float eSens = p_trigo ? e : -e;
  switch (p_extremite) {
    case t_extremiteTroncon::debut:
      if (coinFranc) return plusV(P, normaleExterieure(v, p_trigo), x);
      return plusV(P, unitaireV(u), float(x / std::cos(double(eSens) - std::numbers::pi / 2)));
    case t_extremiteTroncon::fin:
      if (coinFranc) return plusV(P, normaleExterieure(u, p_trigo), x);
      return plusV(P, unitaireV(v), float(-x / std::cos(double(eSens) - std::numbers::pi / 2)));
    case t_extremiteTroncon::milieu:
      break;
  }
  const t_vect2 w = unitaireV(tournerV(normaleExterieure(u, p_trigo), e / 2));
  return plusV(P, w, float(x / std::cos(double(e) / 2)));
}

void t_ImageBase::layOutlineLine(const t_polygone_2d& p_ligne, const std::string& p_ElemIdent) {
  // A single point is laid as it stands: no outline to read.
  const std::unique_ptr<t_polygone_2d> contour =
      p_ligne.Count() > 1 ? GetPolyContourType1Mode1(nullptr) : std::make_unique<t_polygone_2d>();
  layOutlineLine(p_ligne, p_ElemIdent, indexContour(*contour));
}

// What PoseTraceInterne does with a line on the panel's own outline, no densities, layer,
// text, prolongation or smoothing.
void t_ImageBase::layOutlineLine(const t_polygone_2d& p_ligne, const std::string& p_ElemIdent,
                                 const t_indexAretesContour& p_indexContour, const t_segmentsDegages* p_connus) {
  const int32_t n = p_ligne.Count();
  if (n <= 0) return;
  InternalLine L(p_ligne, /*p_densiteAv=*/nullptr, /*p_densiteAp=*/nullptr);
  const t_pointSordi modele = modeleTraceInterne(/*p_layerIdent=*/"", p_ElemIdent, /*p_width=*/0, kCouleurDefaut);
  if (n == 1)
    ajouterMorceauTrace(L, /*p_cut=*/false, modele);
  else
    poserMorceauxInterieurs(L, p_indexContour, /*p_cut=*/false, modele, p_connus);
}

void t_ImageBase::PoserTraceContour(float p_distanceContour, int32_t p_i1, int32_t p_i2, int32_t p_idMid,
                                    t_liste_indice* /*p_suivi_indices*/, const std::string& p_ElemIdent) {
  auto C = GetPolyContourType1Mode1(nullptr);
  if (!indicesDansContour(*C, {p_i1, p_i2})) return;
  const bool croissant = C->SensParcoursIsIndicesCroissant(p_i1, p_idMid, p_i2);
  int32_t s = croissant ? p_i1 : p_i2;
  int32_t t = croissant ? p_i2 : p_i1;
  s = C->FindPositionPointAnguleuxPlusProche(s, kAngleCoinTroncon, -1, 2, 2, false, true, true, t, nullptr, false,
                                             false);
  t = C->FindPositionPointAnguleuxPlusProche(t, kAngleCoinTroncon, -1, 2, 2, false, true, true, s, nullptr, false,
                                             false);
  const bool trigo = C->SensRotationIsTrigo();
  t_polygone_2d L;
  for (int32_t k = s;; k = C->IndiceSuivant(k, false, true)) {
    const t_extremiteTroncon ext =
        k == s ? t_extremiteTroncon::debut : (k == t ? t_extremiteTroncon::fin : t_extremiteTroncon::milieu);
    L.Ajouter(decaler_sommet_contour(*C, k, -p_distanceContour, kAngleLimiteTraceContour, trigo, false, ext));
    if (k == t) break;
  }
  L.LimiterAuContourSansProlonger(*C, p_distanceContour / 100, true, true);
  L.retirer_doublons(kSeuilDoublonsLigne);
  layOutlineLine(L, p_ElemIdent);
}

void t_ImageBase::PoserOurlet(float p_taille, int32_t p_i1, int32_t p_i2, int32_t p_idMid,
                              t_liste_indice* p_suivi_indices, const std::string& p_ElemIdent, bool p_avecTrace,
                              float p_seuilAnglePourCalculExtremiteRecou) {
  auto contour = GetPolyContourType1Mode1(nullptr);
  t_polygone_2d& C = *contour;
  if (!indicesDansContour(C, {p_i1, p_i2})) return;
  IndicesSuivisOurlet suivis(*this, p_suivi_indices);
  const int32_t n = C.Count();
  t_polygone_2d W(C);
  t_polygone_2d F;
  const float h = p_taille, theta = p_seuilAnglePourCalculExtremiteRecou;

  const bool croissant = C.SensParcoursIsIndicesCroissant(p_i1, p_idMid, p_i2);
  int32_t s = croissant ? p_i1 : p_i2;
  int32_t t = croissant ? p_i2 : p_i1;
  // The closing copy names the first point.
  if (s == n - 1) s = 0;
  if (t == n - 1) t = 0;

  const t_cadre cadre = C.Cadre(true);
  const float D = std::max(cadre.largeur, cadre.hauteur) / 4;
  s = C.FindPositionPointAnguleuxPlusProche(s, kAngleCoinTroncon, D, 4, 2, false, true, true, t, nullptr, false, false);
  t = C.FindPositionPointAnguleuxPlusProche(t, kAngleCoinTroncon, D, 2, 4, false, true, true, s, nullptr, false, false);

  const int32_t z = int32_t(std::nearbyint(double(n) / 2));
  const int32_t kA = C.FindPositionPointAnguleuxPlusProche(C.IndiceDistantIncr(s, -1, true), kAngleCoinVoisin,
                                                           kDistanceCoinVoisin, z, z, false, true, false, t, nullptr,
                                                           false, false);
  const int32_t kB = C.FindPositionPointAnguleuxPlusProche(C.IndiceDistantIncr(t, 1, true), kAngleCoinVoisin,
                                                           kDistanceCoinVoisin, z, z, false, false, true, s, nullptr,
                                                           false, false);
  const t_vect2 Cs = C.get_element(s), Ct = C.get_element(t);
  const t_vect2 a = moinsV(Cs, C.get_element(kA)), b = moinsV(C.get_element(kB), Ct), c = moinsV(Ct, Cs);
  bool boutEtroit = false;
  if (norme_2d(c) > kLongueurNulle && norme_2d(a) > kLongueurNulle && norme_2d(b) > kLongueurNulle) {
    if (norme_2d(c) / norme_2d(a) < kRapportBoutEtroit)
      boutEtroit = theta > std::fabs(angle_signe_vecteurs_2d(a, c));
    else if (norme_2d(c) / norme_2d(b) < kRapportBoutEtroit)
      boutEtroit = theta > std::fabs(angle_signe_vecteurs_2d(c, b));
  }

  EtatOurlet e{C, W, s, t, {}, {}, h, theta, C.SensRotationIsTrigo()};
  int32_t i = 0;
  for (int32_t k = s;; k = C.IndiceSuivant(k, false, true)) {
    ++i;
    if (k == s) e.S = e.decale(k, false, t_extremiteTroncon::debut);
    if (k == t) e.T = e.decale(k, false, t_extremiteTroncon::fin);
    if (k != s && k != t) W.set_element(k, e.decale(k, false, t_extremiteTroncon::milieu));
    F.Ajouter(C.get_element(k));
    if (k == t) break;
  }
  if (norme_2d(c) < h / 100 && F.longueur_dev() < h / 100) return;

  if (produit_scalaire_2d(moinsV(e.T, e.S), c) < 0) {
    const t_vect2 S2 = e.decale(s, true, t_extremiteTroncon::debut);
    if (produit_scalaire_2d(moinsV(S2, e.S), c) < 0) e.S = S2;
    const t_vect2 T2 = e.decale(t, true, t_extremiteTroncon::fin);
    if (produit_scalaire_2d(moinsV(T2, e.T), c) > 0) e.T = T2;
  }
  W.set_element(n - 1, W.get_element(0));

  int32_t m;
  if (h > norme_2d(c) / 4)
    m = i - 1;
  else if (i < 10)
    m = int32_t(std::nearbyint(2.0 * i / 3));
  else
    m = int32_t(std::nearbyint(i / 2.0));
  if (t < s) ++m;
  if (!demeleBoutOurlet(e, m, /*p_debut=*/true)) return;
  if (!demeleBoutOurlet(e, m, /*p_debut=*/false)) return;

  if (boutEtroit) rabattreBoutsEtroits(e, a, b, c);

  for (int32_t k = 0; k <= W.Count() - 2; ++k) set_XY(k, W.get_element(k));
  t_pointSordi pointS = get_element(s), pointT = get_element(t);
  pointS.X = e.S[0];
  pointS.Y = e.S[1];
  pointT.X = e.T[0];
  pointT.Y = e.T[1];
  if (s < t) {
    Insere(t, pointT);
    suivis.inserePoint(t);
    Insere(s + 1, pointS);
    suivis.inserePoint(s + 1);
  } else {
    Insere(s + 1, pointS);
    suivis.inserePoint(s + 1);
    Insere(t, pointT);
    suivis.inserePoint(t);
  }

  F.retirer_doublons(kSeuilDoublonsLigne);
  if (p_avecTrace) layOutlineLine(F, p_ElemIdent);
  suivis.ramenerAZero(W.Count() + 1);
  suivis.ecrire();
}
