// Seam take-up and double overlaps of a canvas panel: the production corrections made on
// its outline at the ends of its seams.

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_bezier_constructeurs.h"
#include "geometry/rw_liste_bezier.h"
#include "sail/flat/canvas_vecteurs.h"
#include "sail/flat/image_base_canvas.h"


namespace {

// Take-ups smaller than this are no take-up, and fade over no distance shorter.
constexpr float kValeurTakeUpMin = 1e-6f;
// Double overlaps narrower or shorter than these are skipped.
constexpr float kLargeurDoubleRecouMin = 0.001f;
constexpr float kLongueurDoubleRecouMin = 0.01f;
// The taper back to the edge after a double overlap, in overlap widths.
constexpr float kFacteurRaccordDoubleRecou = 3.0f;
// Seam ends snap to a corner within this turn and distance, 5 points either way.
constexpr float kAngleCoinCouture = 0.5235988f;
constexpr float kDistanceCoinCouture = 0.1f;
constexpr int32_t kPasCoinCouture = 5;
// The deformation restarts at the corner found with this turn, distance and step count.
constexpr float kAngleCoinDeformation = 0.3490658f;
constexpr float kDistanceCoinDeformation = 0.1f;
constexpr int32_t kPasCoinDeformation = 4;
// A point whose incoming side turns further than this from the arriving side ends it.
constexpr float kCosCoteArrivee = 0.8660254f;
// Tracings cut to the outline after a deformation keep this margin inside it.
constexpr float kMargeLimitationTakeUp = 0.00001f;

// A point placed this close to a vertex is that vertex.
constexpr float kSommetConfondu = 1e-6f;

// The seam ends of one side on the outline polygon, and the way from the corner being
// worked on to the other end.
struct t_extremitesCoutureCanvas {
  int32_t i1 = 0, i2 = 0, iM = 0;
  int32_t coin = 0, cible = 0;
  bool sens = true;
};

bool contourCorrigeable(const t_ImageBase_canvas& p) {
  return p.f_contour && p.f_contour->Count() > 0 && p.f_decoupes_internes && p.f_traces_internes;
}

// False when the two ends of the side fall on one outline point: the side then has no
// stretch to run along.
bool chercherExtremitesCouture(t_ImageBase_canvas& p, bool p_bas, bool p_fin, bool p_versCoin,
                               t_extremitesCoutureCanvas& r) {
  t_bezier& contour = *p.f_contour;
  const t_indice_points_coutures& c = p.f_points_coutures;
  const t_vect2 p1 = contour.get_point_controle(p_bas ? c.point1_bas : c.point1_haut);
  const t_vect2 p2 = contour.get_point_controle(p_bas ? c.point2_bas : c.point2_haut);
  const t_vect2 m = cvec::fois(cvec::plus(p1, p2), 0.5f);
  const t_polygone_2d& poly = contour.Polygone();
  const int32_t n = poly.Count();
  if (n < 3) return false;
  auto versCoin = [&](int32_t i) {
    return poly.FindPositionPointAnguleuxPlusProche(i, kAngleCoinCouture, kDistanceCoinCouture, kPasCoinCouture,
                                                    kPasCoinCouture, /*p_SensEnSeRapprochant=*/false,
                                                    /*p_testAvant=*/true, /*p_testApres=*/true,
                                                    /*p_StopSiRencontreIndice=*/-1, nullptr,
                                                    /*p_testSiRencontreIndice=*/false,
                                                    /*p_stopSiDistanceMaxAtteinte=*/false);
  };
  auto horsDoublon = [n](int32_t i) { return i == n - 1 ? 0 : i; };
  r.i1 = poly.trouveIndicePointPlusProche(p1);
  r.i2 = poly.trouveIndicePointPlusProche(p2);
  if (p_versCoin) {
    r.i1 = versCoin(r.i1);
    r.i2 = versCoin(r.i2);
  }
  r.i1 = horsDoublon(r.i1);
  r.i2 = horsDoublon(r.i2);
  r.iM = horsDoublon(poly.trouveIndicePointPlusProche(m));
  if (r.i1 < 0 || r.i2 < 0 || r.iM < 0 || r.i1 == r.i2) return false;
  r.coin = p_fin ? r.i2 : r.i1;
  r.cible = p_fin ? r.i1 : r.i2;
  r.sens = poly.SensParcoursIsIndicesCroissant(r.coin, r.iM, r.cible);
  return true;
}

// Where a walk along the outline stopped: the joint index a at the point X (the target's
// index when the target came first). insere: X is a joint short of the target, inserted
// or a vertex already there.
struct t_marcheContour {
  int32_t a = 0;
  bool insere = false;
  bool nouveauJoint = false;  // an element went in to make X a joint
  t_vect2 X{};
};

// Walks the polygon of a chain of straight elements from index p_depart by p_longueur,
// one way or the other, and makes the point reached a joint. Reaching p_cible first stops
// the walk there, unless p_auDelaCible, which places the point beyond it on the last
// segment walked.
t_marcheContour marcherEtInsererSurContour(t_bezier& p_chaine, int32_t p_depart, int32_t p_cible, bool p_sens,
                                           float p_longueur, bool p_auDelaCible) {
  t_marcheContour r;
  const t_polygone_2d poly(p_chaine.Polygone());
  const int32_t count = poly.Count();
  r.a = p_cible;
  if (count < 2) return r;
  int32_t i = p_depart;
  float parcouru = 0;
  int32_t fin = -1;  // index ending the segment X lies on
  int32_t debut = -1;
  t_vect2 debutSegment{}, dirSegment{};
  float resteSurSegment = 0;
  for (int32_t pas = 0; pas < count; ++pas) {
    int32_t suivant = p_sens ? i + 1 : i - 1;
    if (suivant >= count - 1) suivant = 0;
    if (suivant < 0) suivant = count - 2;
    const t_vect2 A = poly.get_element(i), B = poly.get_element(suivant);
    const float longueur = cvec::norme(cvec::moins(B, A));
    if (parcouru + longueur >= p_longueur) {
      debut = i;
      fin = suivant;
      debutSegment = A;
      dirSegment = cvec::unitaire(cvec::moins(B, A));
      resteSurSegment = p_longueur - parcouru;
      break;
    }
    parcouru += longueur;
    const int32_t precedentMarche = i;
    i = suivant;
    if (i == p_cible) {
      if (!p_auDelaCible) return r;
      debut = precedentMarche;
      fin = suivant;
      debutSegment = A;
      dirSegment = cvec::unitaire(cvec::moins(B, A));
      resteSurSegment = p_longueur - (parcouru - longueur);
      break;
    }
  }
  if (fin < 0) return r;
  r.X = cvec::plus(debutSegment, cvec::fois(dirSegment, resteSurSegment));
  // The closing point ends the last element.
  if (p_sens && fin == 0) fin = count - 1;
  // X on a vertex already: that vertex is the joint, rather than an element of no length.
  for (const int32_t sommet : {debut, fin})
    if (cvec::norme(cvec::moins(poly.get_element(sommet), r.X)) < kSommetConfondu) {
      r.a = sommet;
      r.X = poly.get_element(sommet);
      r.insere = r.a != p_cible;
      return r;
    }
  const int32_t indiceElement = p_sens ? fin - 1 : fin;
  if (indiceElement < 0 || indiceElement >= p_chaine.Count()) return r;
  auto element = std::make_unique<t_element_bezier>();
  element->SetSegment(true);
  p_chaine.insere(indiceElement, std::move(element));
  r.a = indiceElement + 1;
  p_chaine.set_point_controle(10 * r.a, r.X);
  r.insere = true;
  r.nouveauJoint = true;
  return r;
}

// The chain point id of joint a (the chain end past the last element).
int32_t idJointCanvas(const t_bezier& p_chaine, int32_t a) { return a >= p_chaine.Count() ? 1 : 10 * a; }

// Index i of a closed polygon of count points, moved by d, the closing duplicate skipped.
int32_t indiceCycliqueTakeUp(int32_t i, int32_t d, int32_t count) {
  const int32_t n = count - 1;
  return ((i + d) % n + n) % n;
}

// The outline runs straight from the band's end back to the edge, p_longueur further on.
void raccorderDoubleRecou(t_bezier& contour, const t_vect2& p_X, const t_vect2& p_cible, bool p_sens,
                           float p_longueur) {
  const int32_t n = contour.Count();
  if (n < 2) return;
  const int32_t jX = contour.indicePointLePlusProche(p_X) / 10;
  // X goes to joint 1 going forward, to the last joint going back, so that the walk and
  // the deletions never pass the chain start.
  contour.StartBezierWithElem(p_sens ? (jX - 1 + n) % n : (jX + 1) % n);
  const int32_t departX = p_sens ? 1 : n - 1;
  const int32_t jCible = contour.indicePointLePlusProche(p_cible) / 10;
  const t_marcheContour y = marcherEtInsererSurContour(contour, departX, jCible, p_sens, p_longueur,
                                                       /*p_auDelaCible=*/true);
  if (!y.insere) return;
  if (p_sens) {
    for (int32_t k = departX; k < y.a; ++k) contour.supprimer_point(10 * departX);
  } else {
    // A joint made for Y before X moved X up one.
    for (int32_t j = departX + (y.nouveauJoint ? 1 : 0); j > y.a; --j) contour.supprimer_point(10 * j);
  }
}

}  // namespace

// ---- Take-up ----

void t_ImageBase_canvas::AppliquerTakeUp(bool p_limiter, float& pv_max, bool p_forceExtension) {
  struct t_paire {
    bool fin, bas;
    float valeur, distance;
  };
  const t_paire paires[4] = {
      {false, true, f_TakeUpValue_Bas_StartPt, f_TakeUpDistance_Bas_StartPt},
      {false, false, f_TakeUpValue_Haut_StartPt, f_TakeUpDistance_Haut_StartPt},
      {true, true, f_TakeUpValue_Bas_EndPt, f_TakeUpDistance_Bas_EndPt},
      {true, false, f_TakeUpValue_Haut_EndPt, f_TakeUpDistance_Haut_EndPt},
  };
  bool parExtension = false;
  for (const t_paire& p : paires) {
    const float v = std::fabs(p.valeur);
    if (v < kValeurTakeUpMin) continue;
    if (p_forceExtension || p.valeur > 0) {
      if (AppliquerTakeUpExtension(p.fin, p.bas, v, p.distance)) {
        parExtension = true;
        pv_max = std::max(pv_max, v);
      }
    } else if (AppliquerTakeUpRecouInitial(p.fin, p.bas, p.bas ? f_TakeUpRecouIni_Bas : f_TakeUpRecouIni_Haut,
                                           p.distance, p.valeur)) {
      pv_max = std::max(pv_max, v);
    }
  }
  if (p_limiter && parExtension) LimiterTracesEtDecoupesAuContourFin(kMargeLimitationTakeUp, true);
}

bool t_ImageBase_canvas::AppliquerTakeUpExtension(bool p_fin, bool p_bas, float p_valeur, float p_distance) {
  if (p_valeur < kValeurTakeUpMin || p_distance < kValeurTakeUpMin) return false;
  if (!contourCorrigeable(*this)) return false;
  t_extremitesCoutureCanvas e;
  if (!chercherExtremitesCouture(*this, p_bas, p_fin, /*p_versCoin=*/true, e)) return false;
  t_liste_vect2 suivis;
  remplirListePointsASuivre(suivis);
  const int32_t count = f_contour->Polygone().Count();
  f_contour->StartBezierWithElem(e.coin);
  const t_marcheContour m = marcherEtInsererSurContour(*f_contour, 0, indiceCycliqueTakeUp(e.cible, -e.coin, count),
                                                       e.sens, p_distance, /*p_auDelaCible=*/false);
  const t_polygone_2d poly(f_contour->Polygone());
  t_polygone_2d deforme;
  DeformerPolyTakeUp(poly, 0, m.a, deforme, e.sens, p_valeur);
  f_contour->initialise_from_poly(deforme);
  recupererListePointsASuivre(suivis);
  return true;
}

bool t_ImageBase_canvas::AppliquerTakeUpRecouInitial(bool p_fin, bool p_bas, float p_recouIni, float p_distance,
                                                     float p_valeur) {
  // A fade over no length would draw a tracing of no length.
  if (p_distance < kValeurTakeUpMin) return false;
  if (!contourCorrigeable(*this)) return false;
  t_extremitesCoutureCanvas e;
  if (!chercherExtremitesCouture(*this, p_bas, p_fin, /*p_versCoin=*/false, e)) return false;
  const int32_t count = f_contour->Polygone().Count();
  std::unique_ptr<t_bezier> copie = t_bezier::copie(*f_contour, false);
  copie->StartBezierWithElem(e.coin);
  const t_marcheContour m = marcherEtInsererSurContour(*copie, 0, indiceCycliqueTakeUp(e.cible, -e.coin, count),
                                                       e.sens, p_distance, /*p_auDelaCible=*/false);
  std::unique_ptr<t_bezier> trace =
      DecalerPortionBezier(*copie, 0, idJointCanvas(*copie, m.a), std::fabs(p_valeur) + p_recouIni, e.sens ? 1 : 2,
                           /*p_progressif=*/true, p_recouIni);
  f_traces_internes->ajouter_element(std::move(trace));
  return true;
}

// ---- Double overlaps ----

void t_ImageBase_canvas::AppliquerDoublesRecous() {
  AppliquerDoubleRecou(false, f_DoubleRecouLargeur, f_DoubleRecouLongueur);
  AppliquerDoubleRecou(true, f_DoubleRecou2Largeur, f_DoubleRecou2Longueur);
}

void t_ImageBase_canvas::AppliquerDoubleRecou(bool p_fin, float p_largeur, float p_longueur) {
  if (p_largeur < kLargeurDoubleRecouMin || p_longueur < kLongueurDoubleRecouMin) return;
  if (!contourCorrigeable(*this)) return;
  t_extremitesCoutureCanvas e;
  if (!chercherExtremitesCouture(*this, /*p_bas=*/false, p_fin, /*p_versCoin=*/true, e)) return;
  t_liste_vect2 suivis;
  remplirListePointsASuivre(suivis);
  const int32_t count = f_contour->Polygone().Count();
  const t_vect2 positionCible = f_contour->Polygone().get_element(e.cible);
  f_contour->StartBezierWithElem(e.coin);
  const t_marcheContour m = marcherEtInsererSurContour(*f_contour, 0, indiceCycliqueTakeUp(e.cible, -e.coin, count),
                                                       e.sens, p_longueur, /*p_auDelaCible=*/false);
  const int32_t idX = idJointCanvas(*f_contour, m.a);
  const bool trigo = f_contour->Polygone().SensRotationIsTrigo();
  PoserRecou(p_largeur, e.sens ? 0 : idX, e.sens ? idX : 1, /*p_coinsRecou=*/true, trigo ? 3 : 1,
             /*p_ajoutTrace=*/true, /*p_conserveAlignementCoteAdjacent=*/true,
             /*p_seuilConserveAlignementCoteAdjacentAugmente=*/false, "", /*p_retirerBoucleAuxExtremites=*/true);
  if (m.insere) raccorderDoubleRecou(*f_contour, m.X, positionCible, e.sens, kFacteurRaccordDoubleRecou * p_largeur);
  recupererListePointsASuivre(suivis);
}

// ---- Deformation ----

void DeformerPolyTakeUp(const t_polygone_2d& p_poly, int32_t p_indiceDepart, int32_t p_a, t_polygone_2d& pv_resultat,
                        bool p_sens, float p_valeur) {
  t_polygone_2d P(p_poly);
  const int32_t count = P.Count();
  if (count < 3) {
    pv_resultat.transfererFrom(P);
    return;
  }
  int32_t k = P.FindPositionPointAnguleuxPlusProche_methode_comparative(
      p_indiceDepart, kAngleCoinDeformation, kDistanceCoinDeformation, kPasCoinDeformation,
      /*p_SensEnSeRapprochant=*/false, /*p_testAvant=*/true, /*p_testApres=*/true, /*p_angleSeuilMinRd=*/0.0f);
  if (k < 0 || k >= count - 1) k = 0;
  int32_t a = p_a;
  if (k != 0) {
    P.StartPolyFermeAtIndice(k);
    a = indiceCycliqueTakeUp(a, -k, count);
  }
  if (!p_sens) {
    P.inverser();
    a = count - 1 - a;
  }
  t_polygone_2d R(P);
  const t_vect2 S = P.get_element(0);
  int32_t indiceAvant = 0;
  const t_vect2 Q = P.PointaAbs(P.longueur_dev() - p_valeur, indiceAvant);
  const t_vect2 u = cvec::unitaire(cvec::moins(Q, S));

  // The points between the first one lying beyond Q and the corner go evenly onto the
  // segment from it to Q.
  const int32_t pasMax = int32_t(std::nearbyint(double(count) / 4.0));
  auto precedent = [count](int32_t i) { return i == 0 ? count - 2 : i - 1; };
  int32_t i = 0;
  for (int32_t pas = 0; pas < pasMax; ++pas) {
    i = precedent(i);
    const t_vect2 Pi = P.get_element(i);
    const t_vect2 arrivee = cvec::moins(Pi, P.get_element(precedent(i)));
    if (cvec::scalaire(arrivee, cvec::moins(Q, Pi)) > 0) {
      for (int32_t j = i + 1; j <= count - 1; ++j)
        R.set_element(j, cvec::plus(Pi, cvec::fois(cvec::moins(Q, Pi), float(j - i) / float(count - 1 - i))));
      break;
    }
    // Past the far corner of the arriving side the points belong to another side: they
    // stay where they are.
    if (cvec::scalaire(cvec::unitaire(arrivee), cvec::unitaire(cvec::moins(S, Q))) < kCosCoteArrivee) break;
  }
  R.set_element(count - 1, Q);
  R.set_element(0, Q);

  // The seam near the corner shifts with it, fading quadratically to nothing at a.
  if (a >= 2 && a < count) {
    std::vector<float> cumul(size_t(a), 0.0f);
    for (int32_t j = 1; j < a; ++j)
      cumul[size_t(j)] = cumul[size_t(j - 1)] + cvec::norme(cvec::moins(P.get_element(j), P.get_element(j - 1)));
    const float Lr = cumul[size_t(a - 1)];
    if (Lr > 0)
      for (int32_t j = 1; j < a; ++j) {
        const float s = 1 - cumul[size_t(j)] / Lr;
        R.set_element(j, cvec::plus(P.get_element(j), cvec::fois(u, p_valeur * s * s)));
      }
  }

  if (!p_sens) R.inverser();
  if (k != 0) R.StartPolyFermeAtIndice(count - 1 - k);
  pv_resultat.transfererFrom(R);
}
