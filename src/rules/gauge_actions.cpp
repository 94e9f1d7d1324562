// The evaluation of the action list and the construction actions that cut, extend, join
// and project curves.

#include <algorithm>
#include <cmath>

#include "foundation/UnitConversionUnite.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/text_basics.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_zones.h"

namespace {

constexpr t_couleurGauge kCouleurAction = 0xFF0000;
constexpr t_couleurGauge kCouleurProjection = 255;
constexpr t_couleurGauge kCouleurDroite = 0x800080;
// An extension shorter than this leaves the copy as it is.
constexpr float kProlongationMin = 1e-6f;
// Vectors closer to parallel than this pick the other reference axis.
constexpr double kParalleleMin = 1e-6;

// Entries each kind needs; shorter lists are skipped.
struct actions_Taille {
  size_t entrees;
  size_t sorties;
};
constexpr actions_Taille kTailles[kNbTypesActionGauge] = {
    {2, 1}, {5, 3}, {2, 4}, {3, 4}, {0, 0}, {1, 1}, {5, 1}, {2, 3}, {5, 1}, {2, 1}, {2, 1}, {6, 1},
};

std::string actions_texte(const t_array_strings& p_tab, size_t p_i) {
  return p_i < p_tab.size() ? p_tab[p_i] : std::string();
}

bool actions_tailleSuffit(t_typeActionGauge p_type, const t_array_strings& p_in, const t_array_strings& p_out) {
  return p_type < kNbTypesActionGauge && p_in.size() >= kTailles[p_type].entrees &&
         p_out.size() >= kTailles[p_type].sorties;
}

t_vect3 actions_moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double actions_scalaire(const t_vect3& a, const t_vect3& b) {
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}
t_vect3 actions_vectoriel(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
t_vect3 actions_unitaire(const t_vect3& v) {
  const double l = std::sqrt(actions_scalaire(v, v));
  return l > 0 ? t_vect3{float(v[0] / l), float(v[1] / l), float(v[2] / l)} : v;
}
// a + t (b - a)
t_vect3 actions_interpoler(const t_vect3& a, const t_vect3& b, double t) {
  return {float(a[0] + t * (double(b[0]) - a[0])), float(a[1] + t * (double(b[1]) - a[1])),
          float(a[2] + t * (double(b[2]) - a[2]))};
}

t_markagePoint actions_point(const std::string& p_nom, const t_vect3& p_position, t_couleurGauge p_couleur) {
  t_markagePoint p;
  p.Nom = p_nom;
  p.Position = p_position;
  p.Dessiner = true;
  p.Color = p_couleur;
  return p;
}

t_markageCourbe actions_courbe(const std::string& p_nom, std::shared_ptr<t_polygone_3d> p_poly,
                               const std::string& p_dep, const std::string& p_arr) {
  t_markageCourbe c;
  c.Nom = p_nom;
  c.Polygone = std::move(p_poly);
  c.NomPointDep = p_dep;
  c.NomPointArr = p_arr;
  c.NomsPointsAssocies = std::make_shared<TStringList>();
  c.NomsPointsAssocies->Add(p_dep);
  c.NomsPointsAssocies->Add(p_arr);
  c.Dessiner = true;
  c.AfficherNomCourbe = true;
  c.Color = kCouleurAction;
  return c;
}

// The two parts of p_reference cut at p_point after vertex p_indiceCoupe (-1: before the
// first vertex). A reference without polyline gives parts without one.
std::pair<t_markageCourbe, t_markageCourbe> actions_parties(const t_markageCourbe& p_reference,
                                                            const std::string& p_nomReference,
                                                            const std::string& p_nomPoint, const t_vect3& p_point,
                                                            int32_t p_indiceCoupe, const std::string& p_nom1,
                                                            const std::string& p_nom2, t_couleurGauge p_couleur) {
  std::shared_ptr<t_polygone_3d> poly1, poly2;
  if (p_reference.Polygone) {
    const t_polygone_3d& ref = *p_reference.Polygone;
    poly1 = std::make_shared<t_polygone_3d>();
    poly2 = std::make_shared<t_polygone_3d>();
    for (int32_t i = 0; i <= p_indiceCoupe && i < ref.Count(); ++i) poly1->ajouter(ref.get_element(i));
    poly1->ajouter(p_point);
    poly2->ajouter(p_point);
    for (int32_t i = std::max(p_indiceCoupe + 1, 0); i < ref.Count(); ++i) poly2->ajouter(ref.get_element(i));
  }
  auto partie = [&](const std::string& p_nom, std::shared_ptr<t_polygone_3d> p_poly, const std::string& p_dep,
                    const std::string& p_arr) {
    t_markageCourbe c = actions_courbe(p_nom, std::move(p_poly), p_dep, p_arr);
    c.Dessiner = false;
    c.AfficherNomCourbe = false;
    c.Color = p_couleur;
    c.IsCourbeSurMoule = p_reference.IsCourbeSurMoule;
    c.NomCourbeParent = p_nomReference;
    return c;
  };
  return {partie(p_nom1, poly1, p_reference.NomPointDep, p_nomPoint),
          partie(p_nom2, poly2, p_nomPoint, p_reference.NomPointArr)};
}

t_gaugeParameters::t_enregistrement actions_enrPoint(int32_t p_sortie, const t_markagePoint& p_point) {
  t_gaugeParameters::t_enregistrement e;
  e.sortie = p_sortie;
  e.estPoint = true;
  e.point = p_point;
  return e;
}

t_gaugeParameters::t_enregistrement actions_enrCourbe(int32_t p_sortie, const t_markageCourbe& p_courbe) {
  t_gaugeParameters::t_enregistrement e;
  e.sortie = p_sortie;
  e.courbe = p_courbe;
  return e;
}

// The point at developed length p_distance along p_poly (at least two points), with the
// index of the vertex it follows; outside the polyline the end segments are prolonged.
t_vect3 actions_pointADistance(const t_polygone_3d& p_poly, double p_distance, int32_t& pv_indiceCoupe) {
  const int32_t n = p_poly.Count();
  auto prolonger = [](const t_vect3& a, const t_vect3& b, double d) {
    const t_vect3 u = actions_unitaire(actions_moins(b, a));
    return t_vect3{float(b[0] + d * u[0]), float(b[1] + d * u[1]), float(b[2] + d * u[2])};
  };
  if (p_distance < 0) {
    pv_indiceCoupe = -1;
    return prolonger(p_poly.get_element(1), p_poly.get_element(0), -p_distance);
  }
  double cumul = 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const t_vect3 a = p_poly.get_element(i), b = p_poly.get_element(i + 1);
    const t_vect3 ab = actions_moins(b, a);
    const double l = std::sqrt(actions_scalaire(ab, ab));
    if (cumul + l >= p_distance) {
      pv_indiceCoupe = i;
      return actions_interpoler(a, b, l > 0 ? (p_distance - cumul) / l : 0);
    }
    cumul += l;
  }
  pv_indiceCoupe = n - 1;
  return prolonger(p_poly.get_element(n - 2), p_poly.get_element(n - 1), p_distance - cumul);
}

// The first vertex turning more than p_angleRad, searched outward from the vertex nearest
// to p_point (k, k-1, k+1, k-2 …); -1 when none. The ends do not turn.
int32_t actions_coinLePlusProche(const t_polygone_3d& p_poly, const t_vect3& p_point, double p_angleRad) {
  const int32_t n = p_poly.Count();
  if (n < 3) return -1;
  const int32_t k = p_poly.trouveIndicePointPlusProche(p_point, 0);
  auto coin = [&](int32_t j) {
    return j > 0 && j < n - 1 && p_poly.AngleAuPoint(j, /*p_sautePointsConfondus=*/true, /*p_polyFerme=*/false) >
                                     p_angleRad;
  };
  if (coin(k)) return k;
  for (int32_t d = 1; k - d >= 0 || k + d < n; ++d) {
    if (k - d >= 0 && coin(k - d)) return k - d;
    if (k + d < n && coin(k + d)) return k + d;
  }
  return -1;
}

// The end of a batten of the battens plan that lies on p_poly, nearest to p_point.
bool actions_boutDeLatte(t_VoileSk* p_voile, const t_polygone_3d& p_poly, t_vect3& pv_point) {
  t_plan_de_coupe* lattes = p_voile ? p_voile->PlanDeLattes() : nullptr;
  t_arbre_zones* arbre = lattes ? lattes->arbre_zones() : nullptr;
  if (!arbre || p_poly.Count() < 2) return false;
  t_liste_polygone_3d polys;
  arbre->RemplirListePolysCoutures(nullptr, &polys, nullptr, nullptr, nullptr, kTypesLattes, nullptr, nullptr,
                                   nullptr);
  // Half the mean segment, kept between 0.1 mm and 1 cm.
  const double tolerance =
      std::clamp(double(p_poly.longueur_dev()) / (p_poly.Count() - 1) / 2, 0.0001, 0.01);
  double meilleure = 1e10;
  bool trouve = false;
  for (int32_t i = 0; i < polys.Count(); ++i) {
    const t_polygone_3d* latte = polys.get_element(i);
    if (!latte || latte->Count() == 0) continue;
    for (const t_vect3& bout : {latte->get_element(0), latte->get_element(latte->Count() - 1)}) {
      const t_vect3 d = actions_moins(bout, pv_point);
      const double d2 = actions_scalaire(d, d);
      if (d2 < meilleure && p_poly.calculerDistanceMinPtPoly(bout, /*p_retourneDistanceCarre=*/true) <
                                tolerance * tolerance) {
        meilleure = d2;
        pv_point = bout;
        trouve = true;
      }
    }
  }
  return trouve;
}

}  // namespace

// ---- Records

void t_gaugeParameters::enregistrerAction(t_typeActionGauge p_type, const t_array_strings& p_in,
                                          const t_array_strings& p_out, const std::vector<t_enregistrement>& p_records,
                                          int32_t p_indiceMaj) {
  if (p_indiceMaj < 0) {
    for (const t_enregistrement& e : p_records) {
      if (e.estPoint) f_markagesPoints.AjouterMarkagePoint(e.point);
      else f_markagesCourbes.AjouterMarkageCourbe(e.courbe);
    }
    f_actions->AddAction(p_type, p_in, p_out);
    return;
  }
  if (p_indiceMaj >= f_actions->Count()) return;
  const t_array_strings anciennes = f_actions->getOutputTab(p_indiceMaj);
  std::vector<int32_t> indices;
  for (const t_enregistrement& e : p_records) {
    const std::string ancien = actions_texte(anciennes, size_t(e.sortie));
    const int32_t i = e.estPoint ? Get_indexPoint(ancien) : Get_indexCourbe(ancien);
    if (i < 0) return;
    indices.push_back(i);
  }
  for (size_t k = 0; k < p_records.size(); ++k) {
    if (p_records[k].estPoint) f_markagesPoints.SET_valeur(indices[k], p_records[k].point);
    else f_markagesCourbes.SET_valeur(indices[k], p_records[k].courbe);
  }
  f_actions->ReplaceAction(p_indiceMaj, p_type, p_in, p_out);
}

// ---- The list

void t_gaugeParameters::loadActionList() {
  const t_liste_actions copie(*f_actions);
  f_actions->vider();
  for (int32_t a = 0; a < copie.Count(); ++a) {
    const t_typeActionGauge type = copie.getType(a);
    const t_array_strings in = copie.getInputTab(a);
    const t_array_strings out = copie.getOutputTab(a);
    if (!actions_tailleSuffit(type, in, out)) continue;
    switch (type) {
      case GEODESIC_BETWEEN_POINT: calculGeodesicCurveBetweenPoints(in, out, -1); break;
      case POSITION_POINT_ON_CURVE: positionnerPointSurCourbe(in, out, -1); break;
      case GEODESIC_BETWEEN_POINT_AND_CURVE: positionnerMinimumGeoSurCourbe(in, out, -1); break;
      case PROJECTION_POINT_ON_CURVE: projeterPointSurCourbe(in, out, -1); break;
      case SMW: getSMW(in, out, -1); break;
      case FORMULA: AjouterFormule(in, out, -1); break;
      case POSITION_POINT_ON_CURVE_DIST_POINT: positionnerPointSurCourbeDistantAutrePoint(in, out, -1); break;
      case LONGEST_GEODESIK: calculLongestGeodesic(in, out, -1); break;
      case ANGLE: calculAngle(in, out, -1); break;
      case INTERSECTION_CURVE: findIntersection(in, out, -1); break;
      case STRAIGHT_LINE: calculStraightLineBetweenPoints(in, out, -1); break;
      case EXTEND_CURVE: extendCurve(in, out, -1); break;
    }
  }
}

// ---- Kind 1: a point on a curve at a distance

void t_gaugeParameters::positionnerPointSurCourbe(const t_array_strings& p_in, const t_array_strings& p_out,
                                                  int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(POSITION_POINT_ON_CURVE, p_in, p_out)) return;
  t_array_strings in = p_in;
  if (in.size() < 6) in.resize(6, "0");
  if (in.size() < 7) in.push_back("0.00000");
  bool absente = false;
  const t_markageCourbe courbe = GetMarkageCourbe(in[0], absente);
  const std::shared_ptr<t_polygone_3d> poly = courbe.Polygone;
  const bool avecPoly = !absente && poly && poly->Count() > 0;

  t_vect3 point{0, 0, 0};
  int32_t coupe = 0;
  if (avecPoly) point = poly->get_element(0);
  if (avecPoly && poly->Count() >= 2) {
    std::string texte = Trim(in[1]);
    const bool depuisFin = !texte.empty() && texte.front() == '-';
    if (depuisFin) texte.erase(0, 1);
    const double longueur = poly->longueur_dev();
    auto mesure = [&](double& pv_valeur) {
      float v = 0;
      t_TypeMesure t = TM_LONGUEUR;
      std::string unite;
      const bool ok = RetourneValeurGauge(nullptr, texte, v, t, unite);
      pv_valeur = v;
      return ok;
    };
    bool erreur = false;
    double distance = 0;
    if (in[2] == "0") {
      t_Unite uniteValeur{}, uniteTravail{};
      double valeur = 0;
      if (!StrToUnite(in[3], uniteValeur) || !StrToUnite(in[4], uniteTravail)) {
        erreur = true;
      } else {
        int32_t code = 0;
        valeur = StrToValeurUniteCode(texte, uniteTravail, uniteValeur, TM_LONGUEUR, 0, code);
        if (code != 0) erreur = !mesure(valeur);
      }
      distance = depuisFin ? longueur - std::fabs(valeur) : valeur;
    } else {
      double valeur = 0;
      if (!TryStrToFloat(texte, valeur, '.') && !mesure(valeur)) valeur = 0;
      double fraction = std::fabs(valeur) / 100;
      if (fraction < 0 || fraction > 1 || !std::isfinite(fraction)) erreur = true;
      if (depuisFin) fraction = 1 - fraction;
      distance = longueur * fraction;
    }
    if (!erreur && std::isfinite(distance)) {
      point = actions_pointADistance(*poly, distance, coupe);
      if (in[5] == "1") {
        double angle = 0;
        if (TryStrToFloat(Trim(in[6]), angle, '.')) {
          const int32_t j = actions_coinLePlusProche(*poly, point, angle * M_PI / 180);
          if (j >= 0) {
            point = poly->get_element(j);
            coupe = j;
          }
        }
      } else if (in[5] == "2") {
        actions_boutDeLatte(f_voileSk, *poly, point);
      }
    }
  }

  const t_markagePoint nouveau = actions_point(p_out[0], point, kCouleurAction);
  const auto [partie1, partie2] = actions_parties(courbe, in[0], p_out[0], point, avecPoly ? coupe : 0, p_out[1],
                                                  p_out[2], kCouleurAction);
  if (!absente && courbe.NomsPointsAssocies) courbe.NomsPointsAssocies->Add(p_out[0]);
  enregistrerAction(POSITION_POINT_ON_CURVE, in, p_out,
                    {actions_enrPoint(0, nouveau), actions_enrCourbe(1, partie1), actions_enrCourbe(2, partie2)},
                    p_indiceMaj);
}

// ---- Kind 3: a point projected on a curve in the normal plane of another

void t_gaugeParameters::projeterPointSurCourbe(const t_array_strings& p_in, const t_array_strings& p_out,
                                               int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(PROJECTION_POINT_ON_CURVE, p_in, p_out)) return;
  bool sansCible = false, sansDirection = false, sansPoint = false;
  const t_markageCourbe cible = GetMarkageCourbe(p_in[0], sansCible);
  const t_markagePoint origine = GetMarkagePoint(p_in[1], sansPoint);
  const t_markageCourbe direction = GetMarkageCourbe(p_in[2], sansDirection);
  t_vect3 nouveau{0, 0, 0};
  int32_t coupe = 0;
  if (!sansCible && !sansPoint && !sansDirection && cible.Polygone && direction.Polygone) {
    const t_vect3 P = origine.Position;
    t_polygone_3d dir(*direction.Polygone);
    dir.retirer_doublons(/*p_consecutifs=*/true);
    t_vect3 T{0, 0, 1};
    if (dir.Count() >= 2) {
      int32_t seg = -1;
      for (int32_t i = 0; i + 1 < dir.Count() && seg < 0; ++i)
        if (actions_scalaire(actions_moins(dir.get_element(i), P), actions_moins(dir.get_element(i + 1), P)) <= 0)
          seg = i;
      if (seg < 0) {
        seg = dir.trouveIndicePointPlusProche(P, 0);
        if (seg >= dir.Count() - 1) seg = dir.Count() - 2;
      }
      T = actions_unitaire(actions_moins(dir.get_element(seg + 1), dir.get_element(seg)));
    }
    t_vect3 axe{0, 0, 1};
    if (std::fabs(std::fabs(actions_scalaire(axe, T)) - 1) < kParalleleMin) axe = {0, 1, 0};
    const t_vect3 W = actions_unitaire(actions_vectoriel(axe, T));
    const t_vect3 V = actions_unitaire(actions_vectoriel(W, T));
    t_res_idpoly3d res;
    cible.Polygone->IntersectionPlanPointDeuxVecteurs(P, W, V, res, 1);
    if (res.nombre >= 1) {
      nouveau = res.point[0];
      coupe = res.indice[0];
    }
  }
  const t_markagePoint point = actions_point(p_out[0], nouveau, kCouleurProjection);
  std::shared_ptr<t_polygone_3d> segment;
  if (!sansPoint) {
    segment = std::make_shared<t_polygone_3d>();
    segment->ajouter(origine.Position);
    segment->ajouter(nouveau);
  }
  t_markageCourbe courbeSegment = actions_courbe(p_out[1], segment, p_in[1], p_out[0]);
  courbeSegment.Dessiner = false;
  courbeSegment.AfficherNomCourbe = false;
  courbeSegment.Color = kCouleurProjection;
  const auto [partie1, partie2] =
      actions_parties(cible, p_in[0], p_out[0], nouveau, coupe, p_out[2], p_out[3], kCouleurProjection);
  enregistrerAction(PROJECTION_POINT_ON_CURVE, p_in, p_out,
                    {actions_enrPoint(0, point), actions_enrCourbe(1, courbeSegment), actions_enrCourbe(2, partie1),
                     actions_enrCourbe(3, partie2)},
                    p_indiceMaj);
}

// ---- Kind 10: a straight line between two points

void t_gaugeParameters::calculStraightLineBetweenPoints(const t_array_strings& p_in, const t_array_strings& p_out,
                                                        int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(STRAIGHT_LINE, p_in, p_out)) return;
  bool sansDep = false, sansArr = false;
  const t_markagePoint dep = GetMarkagePoint(p_in[0], sansDep);
  const t_markagePoint arr = GetMarkagePoint(p_in[1], sansArr);
  std::shared_ptr<t_polygone_3d> poly;
  if (!sansDep && !sansArr) {
    poly = std::make_shared<t_polygone_3d>();
    poly->ajouter(dep.Position);
    poly->ajouter(arr.Position);
  }
  t_markageCourbe c = actions_courbe(p_out[0], poly, p_in[0], p_in[1]);
  c.Color = kCouleurDroite;
  enregistrerAction(STRAIGHT_LINE, p_in, p_out, {actions_enrCourbe(0, c)}, p_indiceMaj);
}

// ---- Kind 11: a curve extended at one end

void t_gaugeParameters::extendCurve(const t_array_strings& p_in, const t_array_strings& p_out,
                                    int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(EXTEND_CURVE, p_in, p_out)) return;
  bool absente = false;
  const t_markageCourbe courbe = GetMarkageCourbe(p_in[0], absente);
  const bool auDebut = p_in[3] == "0";
  t_array_strings out = p_out;
  if (out.size() < 2) out.resize(2);
  if (out[1].empty()) out[1] = out[0] + (auDebut ? "Xs" : "Xe");
  const std::string nomDep = auDebut ? out[1] : courbe.NomPointDep;
  const std::string nomArr = auDebut ? courbe.NomPointArr : out[1];

  std::shared_ptr<t_polygone_3d> poly;
  if (!absente && courbe.Polygone) poly = std::make_shared<t_polygone_3d>(*courbe.Polygone);
  t_vect3 bout{0, 0, 0};
  if (poly && poly->Count() > 0) {
    const std::string texte = Trim(p_in[1]);
    auto mesure = [&](double& pv_valeur) {
      float v = 0;
      t_TypeMesure t = TM_LONGUEUR;
      std::string unite;
      const bool ok = RetourneValeurGauge(nullptr, texte, v, t, unite);
      pv_valeur = v;
      return ok;
    };
    bool erreur = false;
    double distance = 0;
    if (p_in[2] == "0") {
      t_Unite uniteValeur{}, uniteTravail{};
      if (!StrToUnite(p_in[4], uniteValeur) || !StrToUnite(p_in[5], uniteTravail)) {
        erreur = true;
      } else {
        int32_t code = 0;
        distance = StrToValeurUniteCode(texte, uniteTravail, uniteValeur, TM_LONGUEUR, 0, code);
        if (code != 0) erreur = !mesure(distance);
      }
    } else {
      double valeur = 0;
      if (!TryStrToFloat(texte, valeur, '.') && !mesure(valeur)) valeur = 0;
      distance = poly->longueur_dev() * valeur / 100;
    }
    if (!erreur && distance > kProlongationMin && poly->Count() >= 2)
      poly->prolongerDe(float(distance), /*p_start=*/auDebut, /*p_end=*/!auDebut, /*p_addExtremities=*/true);
    bout = auDebut ? poly->get_element(0) : poly->get_element(poly->Count() - 1);
  }
  const t_markagePoint point = actions_point(out[1], bout, kCouleurAction);
  t_markageCourbe c = actions_courbe(out[0], poly, nomDep, nomArr);
  c.IsCourbeSurMoule = true;
  c.NomCourbeParent = p_in[0];
  enregistrerAction(EXTEND_CURVE, p_in, out, {actions_enrPoint(1, point), actions_enrCourbe(0, c)}, p_indiceMaj);
}

// ---- The kinds that need geodesics, searches and formulas
// Stand-in: "Measurement-rule geodesics, searches, formulas and angles" replaces these
// bodies; until then each kind makes its outputs as fallbacks (points at the origin,
// curves without polyline) and keeps its action.

namespace {

t_markageCourbe actions_courbeSansPoly(const std::string& p_nom, const std::string& p_dep = {},
                                       const std::string& p_arr = {}) {
  return actions_courbe(p_nom, nullptr, p_dep, p_arr);
}

}  // namespace

void t_gaugeParameters::calculGeodesicCurveBetweenPoints(const t_array_strings& p_in, const t_array_strings& p_out,
                                                         int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(GEODESIC_BETWEEN_POINT, p_in, p_out)) return;
  t_markageCourbe c = actions_courbeSansPoly(p_out[0], p_in[0], p_in[1]);
  c.IsCourbeSurMoule = true;
  c.Warning = "Error, problem with the geodesik curve calculation.";
  enregistrerAction(GEODESIC_BETWEEN_POINT, p_in, p_out, {actions_enrCourbe(0, c)}, p_indiceMaj);
}

void t_gaugeParameters::positionnerMinimumGeoSurCourbe(const t_array_strings& p_in, const t_array_strings& p_out,
                                                       int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(GEODESIC_BETWEEN_POINT_AND_CURVE, p_in, p_out)) return;
  t_array_strings in = p_in;
  if (in.size() < 3) in.push_back("0");
  t_markageCourbe geo = actions_courbeSansPoly(p_out[0], p_in[1], p_out[1]);
  geo.IsCourbeSurMoule = true;
  geo.Warning = "Warning, invalid geodesik curve.";
  bool absente = false;
  const t_markageCourbe courbe = GetMarkageCourbe(p_in[0], absente);
  const auto [partie1, partie2] =
      actions_parties(t_markageCourbe{courbe}, p_in[0], p_out[1], {0, 0, 0}, 0, p_out[2], p_out[3], kCouleurAction);
  enregistrerAction(GEODESIC_BETWEEN_POINT_AND_CURVE, in, p_out,
                    {actions_enrPoint(1, actions_point(p_out[1], {0, 0, 0}, kCouleurAction)),
                     actions_enrCourbe(0, geo), actions_enrCourbe(2, partie1), actions_enrCourbe(3, partie2)},
                    p_indiceMaj);
}

void t_gaugeParameters::getSMW(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj) {
  t_array_strings out = p_out;
  if (out.empty()) out.push_back("[SMW]");
  enregistrerAction(SMW, p_in, out, {actions_enrCourbe(0, actions_courbeSansPoly(out[0]))}, p_indiceMaj);
}

void t_gaugeParameters::AjouterFormule(const t_array_strings& p_in, const t_array_strings& p_out,
                                       int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(FORMULA, p_in, p_out)) return;
  t_markageCourbe c = actions_courbeSansPoly(p_out[0]);
  if (p_out.size() > 1) c.FormulaUnit = p_out[1];
  if (p_out.size() > 2) c.FormulaTypeMesure = StrToTypeMesure(p_out[2]);
  enregistrerAction(FORMULA, p_in, p_out, {actions_enrCourbe(0, c)}, p_indiceMaj);
}

void t_gaugeParameters::positionnerPointSurCourbeDistantAutrePoint(const t_array_strings& p_in,
                                                                   const t_array_strings& p_out,
                                                                   int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(POSITION_POINT_ON_CURVE_DIST_POINT, p_in, p_out)) return;
  enregistrerAction(POSITION_POINT_ON_CURVE_DIST_POINT, p_in, p_out,
                    {actions_enrPoint(0, actions_point(p_out[0], {0, 0, 0}, kCouleurAction))}, p_indiceMaj);
}

void t_gaugeParameters::calculLongestGeodesic(const t_array_strings& p_in, const t_array_strings& p_out,
                                              int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(LONGEST_GEODESIK, p_in, p_out)) return;
  t_markageCourbe geo = actions_courbeSansPoly(p_out[0], p_out[1], p_out[2]);
  geo.IsCourbeSurMoule = true;
  enregistrerAction(LONGEST_GEODESIK, p_in, p_out,
                    {actions_enrCourbe(0, geo), actions_enrPoint(1, actions_point(p_out[1], {0, 0, 0}, kCouleurAction)),
                     actions_enrPoint(2, actions_point(p_out[2], {0, 0, 0}, kCouleurAction))},
                    p_indiceMaj);
}

void t_gaugeParameters::calculAngle(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(ANGLE, p_in, p_out)) return;
  t_markageCourbe c = actions_courbeSansPoly(p_out[0]);
  c.FormulaTypeMesure = TM_ANGLE;
  enregistrerAction(ANGLE, p_in, p_out, {actions_enrCourbe(0, c)}, p_indiceMaj);
}

void t_gaugeParameters::findIntersection(const t_array_strings& p_in, const t_array_strings& p_out,
                                         int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(INTERSECTION_CURVE, p_in, p_out)) return;
  t_array_strings out = p_out;
  if (out.size() < 2) out.resize(2);
  if (out[1].empty()) out[1] = out[0] + "ShortestDist";
  t_markageCourbe segment = actions_courbeSansPoly(out[1]);
  segment.NomsPointsAssocies->Clear();
  segment.Dessiner = false;
  segment.AfficherNomCourbe = false;
  segment.Color = kCouleurProjection;
  enregistrerAction(INTERSECTION_CURVE, p_in, out,
                    {actions_enrPoint(0, actions_point(out[0], {0, 0, 0}, kCouleurAction)),
                     actions_enrCourbe(1, segment)},
                    p_indiceMaj);
}
