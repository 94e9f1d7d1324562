#include "geometry/ke_courbe_ajustement.h"

#include <cmath>
#include <memory>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/rw_bezier.h"
#include "geometry/unit_natural_spline_2d.h"

namespace {

// Smoothing reads a spline through 3 to 99 points at this many points.
constexpr int32_t kPointsLissage = 200;
constexpr int32_t kMinPointsLissage = 3;
constexpr int32_t kMaxPointsLissage = 99;
// Stations of the fit error: i/40, i = 1 .. 39.
constexpr int32_t kStationsEcart = 40;
// Below this camber the polyline is straight and its depth position means nothing.
constexpr float kCreuxNul = 1e-6f;
// The bisection stops within a ten-thousandth of the camber, never finer than 1e-7.
constexpr float kFractionTolDichotomie = 10000;
constexpr float kTolDichotomieMin = 1e-7f;
constexpr int32_t kToursDichotomieMax = 1000;
constexpr float kPasDichotomie = 0.1f;
// Shapes and slope factors kept inside what the curve's editors accept.
constexpr float kBorneC = 20, kBorneCValeur = 19.99f;
constexpr float kBorneT = 50, kBorneTValeur = 49.99f;
// The depth position scan: i/100 for i = 10 .. 90.
constexpr int32_t kPoScanDebut = 10, kPoScanFin = 90;
constexpr float kEcartInitial = 1e10f;
// Mode 3: a kink next to an end is a point turning more than twice its neighbour, and
// at least 5°.
constexpr int32_t kMinPointsCoudes = 6;
constexpr float kAngleCoudeMin = 0.0872665f;
// The element fit: 200 powers of the parameters, 200 iterations for the best one.
constexpr int32_t kNbBouclesPuissance = 200;
constexpr int32_t kNbSousBoucles = 200;

struct Options {
  bool affinerTangentes, limiterPo;
  float ecartPoMax;
  bool borneC, borneT, fixerTav, fixerTar;
};

void Borner(float& p_valeur, float p_borne, float p_valeurBornee) {
  if (p_valeur >= p_borne) p_valeur = p_valeurBornee;
  else if (p_valeur <= -p_borne) p_valeur = -p_valeurBornee;
}

// Drives the curve's depth at p_x to p_cible by moving the front (back) slope factor,
// halving the step each time the depth crosses the target.
void AffinerTangente(t_courbe_cubik& c, bool p_avant, float p_x, float p_cible, float p_tol) {
  float pas = kPasDichotomie;
  float signe = 1;
  if (c.Va() < 0) signe = -signe;
  if ((p_avant ? c.C1() : c.C2()) < 0) signe = -signe;
  float cur = c.Creux_a(p_x);
  float prev = cur - 0.5f;
  for (int32_t tour = 0; std::fabs(cur - p_cible) > p_tol && tour < kToursDichotomieMax; ++tour) {
    if ((cur > p_cible) != (prev > p_cible)) pas /= 2;
    const float coef = p_avant ? c.Tav() : c.Tar();
    const float nouveau = cur > p_cible ? coef - pas * signe : coef + pas * signe;
    if (p_avant) c.SetTav(nouveau);
    else c.SetTar(nouveau);
    prev = cur;
    cur = c.Creux_a(p_x);
  }
}

void AjusterValeursSection(t_courbe_cubik& c, const t_polygone_2d& p_poly, const Options& o) {
  const float po0 = c.Po();
  float front, draft, camber, back, entryDeg, exitDeg, camber50, front2, back2;
  p_poly.SortirValeurPreciseComplet(front, draft, camber, back, entryDeg, exitDeg, camber50, front2, back2, false, 0);
  float tol = std::fabs(camber) / kFractionTolDichotomie;
  if (!(tol > kTolDichotomieMin)) tol = kTolDichotomieMin;

  bool draftImpose = false;
  if (std::fabs(camber) < kCreuxNul) {
    draft = 0.5f;
    draftImpose = true;
  }
  if (o.limiterPo && std::fabs(po0 - draft) > o.ecartPoMax) {
    draft = po0;
    draftImpose = true;
  }
  if (draftImpose)
    p_poly.SortirValeurPreciseComplet(front, draft, camber, back, entryDeg, exitDeg, camber50, front2, back2, true,
                                      0);

  if (o.borneC) {
    for (float* v : {&front, &back, &front2, &back2}) Borner(*v, kBorneC, kBorneCValeur);
  }
  if (camber < 0) {
    entryDeg = -entryDeg;
    exitDeg = -exitDeg;
  }
  float tav = CoefTangenteDepuisAngle(c.Mode(), 1, front, draft, camber, entryDeg);
  float tar = CoefTangenteDepuisAngle(c.Mode(), 1, back, 1 - draft, camber, exitDeg);
  if (o.borneT) {
    Borner(tav, kBorneT, kBorneTValeur);
    Borner(tar, kBorneT, kBorneTValeur);
  }

  c.SetVa(camber);
  c.SetPo(draft);
  c.SetC1(front);
  c.SetC2(back);
  c.SetPoTav(1);
  c.SetPoTar(1);
  if (o.fixerTav) c.SetTav(tav);
  if (o.fixerTar) c.SetTar(tar);

  if (o.affinerTangentes) {
    if (o.fixerTav) AffinerTangente(c, true, draft / 6, front2, tol);
    if (o.fixerTar) AffinerTangente(c, false, 1 - (1 - draft) / 6, back2, tol);
  }
}

// The custom points become the polyline's depths left over by the curve, at its inner
// points, in the dimensionless frame.
void AjusterCustomResiduel(t_courbe_cubik& c, const t_polygone_2d& p_poly) {
  t_polygone_2d residu(p_poly);
  residu.SetAdim();
  if (c.TypeCourbeCustomAjouteAdim() < 0) c.SetTypeCourbeCustomAjouteAdim(0);
  for (int32_t i = 1; i < residu.Count() - 1; ++i) {
    const t_vect2 p = residu.get_element(i);
    residu.set_element(i, {p[0], p[1] - c.Creux_a(p[0])});
  }
  c.DefineCustomData(&residu);
}

// Removes point p_teste when it turns more than twice point p_voisin (and at least 5°).
void RetirerCoude(t_polygone_2d& p_poly, int32_t p_teste, int32_t p_voisin) {
  float seuil = 2 * std::fabs(p_poly.AngleAuPoint(p_voisin, false, false));
  if (seuil < kAngleCoudeMin) seuil = kAngleCoudeMin;
  if (std::fabs(p_poly.AngleAuPoint(p_teste, false, false)) > seuil) p_poly.supprimer_element(p_teste);
}

// A flat curve with its shape points spread around mid-chord.
void PointsBezierPlats(t_courbe_cubik& c) {
  c.set_point_controle_adim(t_courbe_cubik::kIdPointCreux, {0.5f, 0});
  c.set_point_controle_adim(t_courbe_cubik::kIdFormeAvant, {0.4f, 0});
  c.set_point_controle_adim(t_courbe_cubik::kIdFormeArriere, {0.6f, 0});
  c.set_point_controle_adim(t_courbe_cubik::kIdTangenteAvant, {0.1f, 0});
  c.set_point_controle_adim(t_courbe_cubik::kIdTangenteArriere, {0.9f, 0});
}

// Mode 3: one Bézier element fitted to each side of the depth point; their handles
// become the shape and tangent points. The depth point is the smoothed polyline's when
// there is one.
void AjusterBezierMode3(t_courbe_cubik& c, const t_polygone_2d& p_poly, const t_polygone_2d* p_lisse) {
  if (p_poly.Count() < 3) {
    PointsBezierPlats(c);
    return;
  }
  t_polygone_2d adim(p_poly);
  adim.SetAdim();
  if (adim.Count() >= kMinPointsCoudes) {
    RetirerCoude(adim, 1, 2);
    const int32_t n = adim.Count();
    RetirerCoude(adim, n - 2, n - 3);
  }
  const int32_t n = adim.Count();
  int32_t iCreux = -1;
  if (p_lisse) {
    t_polygone_2d lisseAdim(*p_lisse);
    lisseAdim.SetAdim();
    const t_vect2 creux = lisseAdim.get_element(lisseAdim.iPointCreuxMax());
    const int32_t i = adim.trouveIndicePointPlusProche(creux);
    // The ends stay the chord's.
    if (i > 0 && i < n - 1) {
      adim.set_element(i, creux);
      iCreux = i;
    }
  }
  if (iCreux < 0) iCreux = adim.iPointCreuxMax();
  // No interior point off the chord: either part would be a single point.
  if (iCreux <= 0 || iCreux >= n - 1) {
    PointsBezierPlats(c);
    return;
  }

  t_polygone_2d avant, arriere;
  for (int32_t i = 0; i <= iCreux; ++i) avant.ajouter(adim.get_element(i));
  for (int32_t i = iCreux; i < n; ++i) arriere.ajouter(adim.get_element(i));
  t_element_bezier eAvant, eArriere;
  eAvant.FitPolyMethod3(avant, kNbBouclesPuissance, kNbSousBoucles, true, false, false);
  eArriere.FitPolyMethod3(arriere, kNbBouclesPuissance, kNbSousBoucles, true, false, false);

  c.set_point_controle_adim(t_courbe_cubik::kIdPointCreux, eAvant.point_controle(3));
  c.set_point_controle_adim(t_courbe_cubik::kIdFormeAvant, eAvant.point_controle(2));
  c.set_point_controle_adim(t_courbe_cubik::kIdFormeArriere, eArriere.point_controle(1));
  c.set_point_controle_adim(t_courbe_cubik::kIdTangenteAvant, eAvant.point_controle(1));
  c.set_point_controle_adim(t_courbe_cubik::kIdTangenteArriere, eArriere.point_controle(2));
}

}  // namespace

float EcartCourbePolyligne(const t_polygone_2d& p_poly, t_courbe& p_courbe) {
  const float lc = p_courbe.Lc();
  float somme = 0;
  for (int32_t i = 1; i < kStationsEcart; ++i) {
    const float t = float(i) / kStationsEcart;
    const float d = p_poly.Count() < 3 ? 0.0f : p_poly.Creux_a(t);
    const float e = d - lc * p_courbe.Creux_a(t);
    somme += e * e;
  }
  return somme;
}

void AjusterCourbeCubikSurPolyligne(t_courbe& p_courbe, const t_polygone_2d& p_poly, bool p_affinerTangentes,
                                    bool p_limiterPo, float p_ecartPoMax, bool p_borneC, bool p_borneT,
                                    bool p_ajusterCustom, bool p_fixerTav, bool p_fixerTar, int32_t p_mode,
                                    bool p_lisser, bool p_chercherPo) {
  if (auto* bezier = dynamic_cast<t_courbe_bezier*>(&p_courbe)) {
    t_polygone_2d adim(p_poly);
    adim.SetAdim();
    bezier->InitFromPolyAdim(adim);
    return;
  }
  auto* cubik = dynamic_cast<t_courbe_cubik*>(&p_courbe);
  if (!cubik) return;
  t_courbe_cubik& c = *cubik;

  c.SetMode(p_mode);
  if (!p_ajusterCustom) {
    c.SetTypeCourbeCustomAjouteAdim(0);
    c.DefineCustomData(nullptr);
  }

  std::unique_ptr<t_polygone_2d> lisse;
  if (p_lisser && p_poly.Count() >= kMinPointsLissage && p_poly.Count() <= kMaxPointsLissage) {
    T_NaturalSpline2d spline(BT2_FREE);
    spline.RemplirAvec(p_poly);
    lisse = spline.PolyCourbe(kPointsLissage);
  }
  const t_polygone_2d& travail = lisse && p_mode != 3 ? *lisse : p_poly;

  if (p_mode == 3) {
    AjusterBezierMode3(c, travail, lisse.get());
  } else if (p_chercherPo && !p_ajusterCustom) {
    // Every scanned position is kept by the fit (limited to a gap of 0), so the errors
    // compare the shapes that go with each position.
    auto ajusterA = [&] {
      AjusterCourbeCubikSurPolyligne(c, travail, true, true, 0, p_borneC, p_borneT, p_ajusterCustom, p_fixerTav,
                                     p_fixerTar, p_mode, false, false);
    };
    float meilleurEcart = kEcartInitial;
    float meilleurPo = 0.5f;
    for (int32_t i = kPoScanDebut; i <= kPoScanFin; ++i) {
      c.SetPo(float(i) / 100);
      ajusterA();
      const float e = EcartCourbePolyligne(travail, c);
      if (e < meilleurEcart) {
        meilleurEcart = e;
        meilleurPo = c.Po();
      }
    }
    c.SetPo(meilleurPo);
    ajusterA();
  } else {
    AjusterValeursSection(c, travail,
                          {p_affinerTangentes, p_limiterPo, p_ecartPoMax, p_borneC, p_borneT, p_fixerTav, p_fixerTar});
  }

  c.invalider_courbe();
  if (p_ajusterCustom) AjusterCustomResiduel(c, travail);
  c.invalider_courbe();
}
