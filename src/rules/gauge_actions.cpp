// The evaluation of the action list and the construction actions that cut, extend, join
// and project curves.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "platform/text_basics.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/gauge_caches.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"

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
// Indexed by the kind's number, so the rows must follow the order of t_typeActionGauge. The counts
// are minimums: the evaluators fill in optional entries themselves, such as the third input of
// kind 2 or the second output of kinds 9 and 11.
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

// The value of the rule of that name (0 when there is none); false when there is none.
bool actions_valeurRegle(t_gaugeParameters& p_regles, const std::string& p_nom, double& pv_valeur) {
  float v = 0;
  t_TypeMesure type = TM_LONGUEUR;
  std::string unite;
  const bool ok = p_regles.RetourneValeurGauge(nullptr, p_nom, v, type, unite);
  pv_valeur = v;
  return ok;
}

// A length typed in the value's unit, given in the work unit, else the value of the rule of
// that name; false when a unit is unknown (the value left) or neither reads.
bool actions_longueur(t_gaugeParameters& p_regles, const std::string& p_texte, const std::string& p_uniteValeur,
                      const std::string& p_uniteTravail, double& pv_valeur) {
  // Both units must be known before the text is read. If the text is not a length it is tried as a
  // rule name, so the same field accepts a typed length or the name of another measurement; in the
  // second case a name without a rule leaves 0 and returns false.
  t_Unite uniteValeur{}, uniteTravail{};
  if (!StrToUnite(p_uniteValeur, uniteValeur) || !StrToUnite(p_uniteTravail, uniteTravail)) return false;
  int32_t code = 0;
  pv_valeur = StrToValeurUniteCode(p_texte, uniteTravail, uniteValeur, TM_LONGUEUR, 0, code);
  return code == 0 || actions_valeurRegle(p_regles, p_texte, pv_valeur);
}

// A plain number, else the value of the rule of that name, else 0.
double actions_nombre(t_gaugeParameters& p_regles, const std::string& p_texte) {
  double valeur = 0;
  // The decimal separator is fixed to a point, independent of the user's settings. The last
  // assignment makes an unreadable text count as 0, so callers get no error from here.
  if (!TryStrToFloat(p_texte, valeur, '.') && !actions_valeurRegle(p_regles, p_texte, valeur)) valeur = 0;
  return valeur;
}

t_vect3 actions_moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double actions_scalaire(const t_vect3& a, const t_vect3& b) {
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}
t_vect3 actions_vectoriel(const t_vect3& a, const t_vect3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// A null vector is returned unchanged instead of being divided by zero, so the result has length 1
// or 0, and callers with coincident points get a null direction.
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
  t_markageCourbe c = t_markageCourbe::Entre(p_nom, std::move(p_poly), p_dep, p_arr);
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
  // The cut point ends the first part and starts the second. With four vertices and an index of 1,
  // the parts are v0 v1 P and P v2 v3. With -1 the first part is P alone; with the last index it
  // is the second part that holds only P.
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
  // The record says which entry of the output list it fills, and enregistrerAction uses that
  // position to find the old name when an action is updated.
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
  // Walks the segments and adds up their lengths. With segments of 3 and 2, a distance of 4 falls
  // halfway along the second and gives index 1; a distance of 6 prolongs that segment by 1 and
  // gives index 2, the last vertex; -1 goes backwards from the first vertex and gives -1.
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
    // A distance that falls exactly on a vertex belongs to the segment ending there. A segment of
    // zero length can be the one found, and then its start is taken instead of a division by zero.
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
  // The search goes by vertex number and not by distance along the curve. At an equal step the
  // vertex before the starting one wins over the one after it.
  const int32_t k = p_poly.trouveIndicePointPlusProche(p_point, 0);
  auto coin = [&](int32_t j) {
    return j > 0 && j < n - 1 && p_poly.AngleAuPoint(j, /*p_sautePointsConfondus=*/true, /*p_polyFerme=*/false) >
                                     p_angleRad;
  };
  if (coin(k)) return k;
  // Runs until both sides have left the polyline, so one side may go on alone when the starting
  // vertex is near an end.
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
  // Two points at least are needed because the mean segment below divides by the count less one. A
  // curve of 3 m with 301 points has segments of 1 cm on average, so an end counts as lying on it
  // within 5 mm.
  if (!arbre || p_poly.Count() < 2) return false;
  t_liste_polygone_3d polys;
  zone_coutures::RemplirListePolysCoutures(*arbre, nullptr, &polys, nullptr, nullptr, nullptr, kTypesLattes, nullptr,
                                           nullptr, nullptr);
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
  // Two ways of storing a result. With a negative index the records are added and the action is
  // appended, which is how loadActionList fills its list again. With an index the records replace
  // those the action produced before, and the action is replaced in its place.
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
    // The old records are found by their old names, since the new outputs may be called
    // differently. All of them are looked up before any is written: one missing name leaves the
    // records and the action as they were.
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
  // The actions are taken out of the list, which each evaluator fills again.
  const t_liste_actions copie(std::move(*f_actions));
  // The curves associated with each point are indexed afresh, then followed action by
  // action: the names added by outside hands before this point are all seen.
  if (f_index) f_index->associes = false;
  // Lowers the flag when the scope is left by any path, an exception included, so the rules cannot
  // stay marked as being evaluated.
  struct t_enEvaluation {
    bool& drapeau;
    explicit t_enEvaluation(bool& p_drapeau) : drapeau(p_drapeau) { drapeau = true; }
    ~t_enEvaluation() { drapeau = false; }
  } enEvaluation(f_evaluationEnCours);
  // The order of the list is the order of dependence: each evaluator looks up its inputs among
  // what is already recorded, so an action that uses a point must come after the one that makes
  // it.
  for (int32_t a = 0; a < copie.Count(); ++a) {
    const t_typeActionGauge type = copie.getType(a);
    const t_array_strings in = copie.getInputTab(a);
    const t_array_strings out = copie.getOutputTab(a);
    // An action whose lists are too short does not reach an evaluator, and the evaluators are what
    // put actions back, so it leaves the list.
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
  // Older, shorter inputs are completed and the completed list is what gets stored: the sixth
  // entry "0" means no snapping and the seventh is the corner angle.
  if (in.size() < 6) in.resize(6, "0");
  if (in.size() < 7) in.push_back("0.00000");
  bool absente = false;
  const t_markageCourbe courbe = GetMarkageCourbe(in[0], absente);
  const std::shared_ptr<t_polygone_3d> poly = courbe.Polygone;
  const bool avecPoly = !absente && poly && poly->Count() > 0;

  t_vect3 point{0, 0, 0};
  // The defaults decide what a failure gives. An unreadable distance leaves the point on the first
  // vertex, and a missing or empty curve leaves it at the origin, yet the outputs are recorded
  // either way so that later actions still find their names.
  int32_t coupe = 0;
  if (avecPoly) point = poly->get_element(0);
  if (avecPoly && poly->Count() >= 2) {
    std::string texte = Trim(in[1]);
    // A leading minus means measured from the end. On a curve of 8, "-2" gives 6; as a percentage,
    // "-25" gives a fraction of 0.75 and again 6. The sign is removed first so that a rule name
    // after it can still be read.
    const bool depuisFin = !texte.empty() && texte.front() == '-';
    if (depuisFin) texte.erase(0, 1);
    const double longueur = poly->longueur_dev();
    bool erreur = false;
    double distance = 0;
    if (in[2] == "0") {
      double valeur = 0;
      erreur = !actions_longueur(*this, texte, in[3], in[4], valeur);
      distance = depuisFin ? longueur - std::fabs(valeur) : valeur;
    } else {
      double fraction = std::fabs(actions_nombre(*this, texte)) / 100;
      // A percentage must stay between 0 and 100, while a length may run past the curve and is
      // then placed on its prolongation by actions_pointADistance.
      if (fraction < 0 || fraction > 1 || !std::isfinite(fraction)) erreur = true;
      if (depuisFin) fraction = 1 - fraction;
      distance = longueur * fraction;
    }
    if (!erreur && std::isfinite(distance)) {
      point = actions_pointADistance(*poly, distance, coupe);
      if (in[5] == "1") {
        // The sixth entry at "1" moves the point to a corner of the curve, the seventh giving the
        // smallest turn in degrees. Without a readable angle or a corner that sharp, the point
        // stays at its distance.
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
  // Tells the index that the new point lies on this curve, which lets a later geodesic between two
  // such points find their common curve.
  if (!absente) associerPoint(courbe, p_out[0]);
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
    // Worked on as a copy, because repeated vertices are removed and the recorded curve must not
    // change. A repeated vertex would give a segment without direction.
    t_polygone_3d dir(*direction.Polygone);
    dir.retirer_doublons(/*p_consecutifs=*/true);
    t_vect3 T{0, 0, 1};
    if (dir.Count() >= 2) {
      int32_t seg = -1;
      // The product is zero or negative when P sees the segment under a right angle or more, that
      // is when P is beside it. For a segment from (0,0,0) to (2,0,0) and P at (1,0.5,0) it is
      // -0.75, so the segment is taken; the first match wins.
      for (int32_t i = 0; i + 1 < dir.Count() && seg < 0; ++i)
        if (actions_scalaire(actions_moins(dir.get_element(i), P), actions_moins(dir.get_element(i + 1), P)) <= 0)
          seg = i;
      if (seg < 0) {
        // Beside no segment, for example beyond an end, the one starting at the nearest vertex is
        // used, pulled back by one when that vertex is the last and starts none.
        seg = dir.trouveIndicePointPlusProche(P, 0);
        if (seg >= dir.Count() - 1) seg = dir.Count() - 2;
      }
      T = actions_unitaire(actions_moins(dir.get_element(seg + 1), dir.get_element(seg)));
    }
    t_vect3 axe{0, 0, 1};
    // The cross product with an axis parallel to T would vanish, so the y axis replaces z in that
    // case. W and V are then both perpendicular to T and span the plane normal to the direction
    // curve.
    if (std::fabs(std::fabs(actions_scalaire(axe, T)) - 1) < kParalleleMin) axe = {0, 1, 0};
    const t_vect3 W = actions_unitaire(actions_vectoriel(axe, T));
    const t_vect3 V = actions_unitaire(actions_vectoriel(W, T));
    t_res_idpoly3d res;
    cible.Polygone->IntersectionPlanPointDeuxVecteurs(P, W, V, res, 1);
    // When the plane misses the target curve, the point stays at the origin and the cut at index
    // 0, and the outputs are still recorded.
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
  // A missing end gives a curve without polyline. It is recorded all the same, because its name
  // must exist for later lookups and updates.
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
  // The end point gets a name built from the curve's when none is given, "Xs" at the start and
  // "Xe" at the end. The completed list is stored with the action, so the name is the same at the
  // next evaluation.
  if (out[1].empty()) out[1] = out[0] + (auDebut ? "Xs" : "Xe");
  const std::string nomDep = auDebut ? out[1] : courbe.NomPointDep;
  const std::string nomArr = auDebut ? courbe.NomPointArr : out[1];

  std::shared_ptr<t_polygone_3d> poly;
  // Copied before being lengthened: the parent curve keeps its own end.
  if (!absente && courbe.Polygone) poly = std::make_shared<t_polygone_3d>(*courbe.Polygone);
  t_vect3 bout{0, 0, 0};
  if (poly && poly->Count() > 0) {
    const std::string texte = Trim(p_in[1]);
    bool erreur = false;
    double distance = 0;
    if (p_in[2] == "0") erreur = !actions_longueur(*this, texte, p_in[4], p_in[5], distance);
    else distance = poly->longueur_dev() * actions_nombre(*this, texte) / 100;
    // A zero, tiny or negative distance leaves a plain copy, and so does an unreadable one. As a
    // percentage, "25" on a curve of 4 adds 1.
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

// ---- The geodesic of the rules and the off-sail tests

namespace {

constexpr const char* kErreurGeodesique = "Error, problem with the geodesik curve calculation.";
constexpr const char* kHorsVoileDebut = "Warning, the geodesik start point may be out of the sail.";
constexpr const char* kHorsVoileFin = "Warning, the geodesik end point may be out of the sail.";
constexpr const char* kHorsVoileDeux = "Warning, the geodesik start and end points may be out of the sail.";
constexpr const char* kGeodesiqueSort = "Warning, the geodesik measurement may be out of the sail.";
constexpr const char* kGeodesiqueInvalide = "Warning, invalid geodesik curve.";
constexpr const char* kParentInvalide = "Warning, invalid parent construction curve.";

constexpr float kPrecisionGeodesique = 0.001f;
constexpr int32_t kIterationsGeodesique = 30;
// A vertex taken for an end of a part when the end is not found on a segment.
constexpr double kSommetProcheCarre = 1e-9;
// The section through a geodesic point: a point farther than this (squared) from it may
// be off the sail.
constexpr double kHorsSectionCarre = 1e-5;
constexpr double kAngleHorsSection = M_PI / 4;

bool actions_fini(const t_vect3& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// A position that came out NaN or infinite is not stored: it becomes the origin.
t_vect3 actions_positionSure(const t_vect3& p) { return actions_fini(p) ? p : t_vect3{0, 0, 0}; }

bool actions_polyFini(const t_polygone_3d& p) {
  for (int32_t i = 0; i < p.Count(); ++i)
    if (!actions_fini(p.get_element(i))) return false;
  return true;
}

double actions_distanceCarre(const t_vect3& a, const t_vect3& b) {
  const t_vect3 d = actions_moins(a, b);
  return actions_scalaire(d, d);
}

double actions_norme(const t_vect3& v) { return std::sqrt(actions_scalaire(v, v)); }

// One try of the geodesic from A to B: accepted with its ends within p_tolerance of A and
// B; pv_proche tells whether both ends came within 25 times that.
std::unique_ptr<t_polygone_3d> actions_essaiGeodesique(t_VoileSk* p_voile, t_plan_de_coupe* p_plan,
                                                       const t_vect3& p_A, const t_vect3& p_B, float p_precision,
                                                       double p_tolerance, bool* pv_proche,
                                                       std::unique_ptr<t_polygone_3d>* pv_tentative) {
  // The flag is lowered first so that it is meaningful on the early returns too. A missing surface
  // or zone tree, or an end that is not finite, simply counts as no geodesic.
  if (pv_proche) *pv_proche = false;
  t_surface_trimora* surface = p_voile ? p_voile->surfaceMoule() : nullptr;
  t_arbre_zones* arbre = p_plan ? p_plan->arbre_zones() : nullptr;
  if (!surface || !arbre || !actions_fini(p_A) || !actions_fini(p_B)) return nullptr;
  std::vector<ptr_triangleSurface> triangles;
  int32_t methode = 0;
  std::string debug;
  t_zone_geodesique& zone = zone_requetes::GeodesicZone(*arbre);
  std::unique_ptr<t_polygone_3d> g =
      surface->geodesic_M1(p_A, p_B, zone, triangles, p_precision, kIterationsGeodesique, methode, debug,
                           /*p_useLocalNormalVect=*/true, /*p_debugParam=*/-1, /*p_AllowSliceLimitsOutOfMould=*/false,
                           /*p_ForceHautePrecisionAuxExtremites=*/false, /*p_ForceMoyenne=*/false);
  if (!g || g->Count() < 2 || !actions_polyFini(*g)) return nullptr;
  const double dA = actions_distanceCarre(g->get_element(0), p_A);
  const double dB = actions_distanceCarre(g->get_element(g->Count() - 1), p_B);
  // The distances are squared and p_tolerance is a squared length, so 25 times the tolerance means
  // five times the distance.
  if (pv_proche) *pv_proche = dA <= 25 * p_tolerance && dB <= 25 * p_tolerance;
  if (dA <= p_tolerance && dB <= p_tolerance) return g;
  // A curve that missed its ends is handed over instead of thrown away when the caller asks for
  // it; the return value stays null, so the caller must decide knowingly to use it.
  if (pv_tentative) *pv_tentative = std::move(g);
  return nullptr;
}

void actions_inverser(t_polygone_3d& p) {
  // Swaps from both ends towards the middle; with an odd count the middle vertex stays where it
  // is.
  const int32_t n = p.Count();
  for (int32_t i = 0; i < n / 2; ++i) {
    const t_vect3 a = p.get_element(i);
    p.set_element(i, p.get_element(n - 1 - i));
    p.set_element(n - 1 - i, a);
  }
}

t_vect3 actions_plus(const t_vect3& a, const t_vect3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
t_vect3 actions_fois(const t_vect3& a, double k) { return {float(a[0] * k), float(a[1] * k), float(a[2] * k)}; }

// The key of a search: the bytes of what it reads, so that equal keys are equal inputs.
struct actions_Cle {
  std::string octets;
  actions_Cle& operator<<(const t_vect3& p) {
    // The raw bytes are compared, so two inputs match only when they are identical to the last
    // bit. A zero and a negative zero give different keys, which costs a second search but cannot
    // give a wrong result.
    octets.append(reinterpret_cast<const char*>(p.data()), sizeof(float) * p.size());
    return *this;
  }
  actions_Cle& operator<<(const t_polygone_3d& p) {
    // The count goes in before the vertices. Without it, two curves written one after the other
    // would give the same key wherever the border between them lay.
    const int32_t n = p.Count();
    octets.reserve(octets.size() + sizeof n + size_t(n) * sizeof(t_vect3));
    octets.append(reinterpret_cast<const char*>(&n), sizeof n);
    for (int32_t i = 0; i < n; ++i) *this << p.get_element(i);
    return *this;
  }
  actions_Cle& operator<<(double v) {
    octets.append(reinterpret_cast<const char*>(&v), sizeof v);
    return *this;
  }
  actions_Cle& operator<<(bool v) {
    octets.push_back(v ? '\1' : '\0');
    return *this;
  }
};

}  // namespace

t_gaugeParameters::t_memoRecherches& t_gaugeParameters::memoRecherches() {
  if (!f_memoRecherches) f_memoRecherches = std::make_unique<t_memoRecherches>();
  t_memoRecherches& m = *f_memoRecherches;
  const uint64_t stamp = f_voileSk ? f_voileSk->changeStamp() : 0;
  // Any change of the attached sail, of its change stamp or of the cutting plan drops all the
  // remembered searches at once. The keys hold only points, curves and options, so a result kept
  // across such a change would belong to another surface.
  if (m.voile != f_voileSk || m.stamp != stamp || m.plan != f_planDeCoupeTempRef.get()) {
    m = {};
    m.voile = f_voileSk;
    m.stamp = stamp;
    m.plan = f_planDeCoupeTempRef.get();
  }
  return m;
}

std::unique_ptr<t_polygone_3d> t_gaugeParameters::geodesiqueEntrePoints(const t_vect3& p_A, const t_vect3& p_B,
                                                                        float p_precision, double p_diviseur) {
  // The tolerance grows with the square of the distance between the ends. For ends 2 apart and a
  // divisor of 400 it is 0.01, so the curve may miss each end by 0.1, or 5 percent of the
  // distance; a divisor of 10000 would allow 1 percent.
  const double tolerance = actions_distanceCarre(p_A, p_B) / p_diviseur;
  t_plan_de_coupe* plan = f_planDeCoupeTempRef.get();
  if (auto g = actions_essaiGeodesique(f_voileSk, plan, p_A, p_B, p_precision, tolerance, nullptr, nullptr)) return g;
  // The search may succeed in one direction only. The second attempt is turned round, so the
  // caller gets a curve running from A to B in both cases.
  auto g = actions_essaiGeodesique(f_voileSk, plan, p_B, p_A, p_precision, tolerance, nullptr, nullptr);
  if (g) actions_inverser(*g);
  return g;
}

bool t_gaugeParameters::pointHorsVoile(const t_vect3& p_point) {
  t_surface_trimora* surface = f_voileSk ? f_voileSk->surfaceMoule() : nullptr;
  t_skeleton* sk = f_voileSk ? f_voileSk->skeleton() : nullptr;
  // What cannot be checked counts as off the sail, which in the callers leads to a warning and not
  // to a refusal.
  if (!surface || !sk || !actions_fini(p_point)) return true;
  t_vect3 res{};
  ptr_triangleSurface tri = nullptr, dernier = nullptr;
  bool surMoule = false;
  // The point is carried onto the mould along the z axis. It is off the sail when nothing is met
  // within the skeleton's threshold or when the spot met is not on the mould.
  const bool trouve = surface->GetIntersectionLaPlusProche(p_point, {0, 0, 1}, res, tri, surMoule,
                                                           sk->GetSeuilPointSurfaceCarre(), false, false, false, dernier);
  return !trouve || !surMoule;
}

bool t_gaugeParameters::geodesiquePeutSortirDeLaVoile(const t_polygone_3d& p_geodesique) {
  t_surface_trimora* surface = f_voileSk ? f_voileSk->surfaceMoule() : nullptr;
  t_skeleton* sk = f_voileSk ? f_voileSk->skeleton() : nullptr;
  const int32_t n = p_geodesique.Count();
  // Here a missing surface, a short curve or a section that cannot be built gives false: the
  // method reports a doubt only when it has found a reason for one.
  if (!surface || !sk || n < 3) return false;
  t_polygone_3d* contour = surface->GetContour3D();
  if (!contour || contour->Count() < 2) return false;
  const t_triangle coins = sk->GetTriangle();
  // The foot's direction serves to orient the sections. A geodesic that starts along the foot
  // would make it useless, so the luff's direction replaces it when the two are parallel or
  // opposite.
  t_vect3 D = actions_moins(coins.ecoute, coins.amure);
  const t_vect3 premier = actions_moins(p_geodesique.get_element(1), p_geodesique.get_element(0));
  const double a = angle_vecteurs_3d(D, premier);
  if (a < 1e-4 || a > M_PI - 1e-4) D = actions_moins(coins.drisse, coins.amure);
  const float L = p_geodesique.longueur_dev();
  for (const double fraction : {0.25, 0.5, 0.75}) {
    const t_vect3 P = p_geodesique.PointaDev(float(L * fraction), true, true);
    const int32_t k = p_geodesique.trouveIndicePointPlusProche(P, 0);
    if (k < 0) continue;
    const t_vect3 T = actions_unitaire(p_geodesique.TrouveTgteAtIndice(k, 0.001f));
    t_res_idpoly3d res;
    // The plane normal to the geodesic should meet the outline on both sides of it. With fewer
    // than two crossings there is no section to compare with, and the next quarter is tried.
    contour->IntersectionPlanPointNormale(P, T, res, 2);
    if (res.nombre < 2) continue;
    t_vect3 Q = actions_moins(res.point[1], res.point[0]);
    // The part of D along the tangent is taken away, leaving its direction within the section
    // plane. Q is turned to agree with it, so that the normal N points to the same side whatever
    // order the crossings came in.
    const t_vect3 Dn = actions_moins(D, actions_fois(T, actions_scalaire(D, T)));
    if (actions_scalaire(Q, Dn) < 0) Q = actions_fois(Q, -1);
    // When the two crossings nearly coincide, Q has no usable direction and D takes its place in
    // the cross product.
    const t_vect3 N = actions_unitaire(actions_norme(Q) <= 1e-5 ? actions_vectoriel(T, D) : actions_vectoriel(T, Q));
    t_vect3 C[2];
    ptr_triangleSurface tri[2] = {nullptr, nullptr};
    bool ok = true;
    for (int j = 0; j < 2 && ok; ++j) {
      ptr_triangleSurface dernier = nullptr;
      bool surMoule = false;
      ok = surface->GetIntersectionLaPlusProche(res.point[j], N, C[j], tri[j], surMoule,
                                                sk->GetSeuilPointSurfaceCarre(), true, false, false, dernier) &&
           tri[j];
    }
    if (!ok) continue;
    std::unique_ptr<t_polygone_3d> section = surface->getSlice(C[0], C[1], N, tri[0], tri[1], 0.001f);
    if (!section || section->Count() < 2) continue;
    const int32_t j = section->trouveIndicePointPlusProche(P, 0);
    // Within about 3 mm of the section's nearest vertex the geodesic is on the sail at this spot.
    // Farther away, a nearest vertex at an end of the section means that the point lies beyond the
    // sail.
    if (j < 0 || actions_distanceCarre(section->get_element(j), P) <= kHorsSectionCarre) continue;
    if (j == 0 || j == section->Count() - 1) return true;
    const double angle = angle_vecteurs_3d(section->calculTangente(j), actions_moins(P, section->get_element(j)));
    // The angle is folded so that the tangent's sense does not matter: 150 degrees counts as 30. A
    // point off the vertex but along the section is merely between two vertices; one more than 45
    // degrees aside has left the surface.
    if (std::min(angle, M_PI - angle) > kAngleHorsSection) return true;
  }
  return false;
}

// On a segment when the segment is at least as long as the distance from its start.
std::unique_ptr<t_polygone_3d> t_gaugeParameters::sousPolygoneEntrePoints(const t_polygone_3d& p_poly,
                                                                          const t_vect3& p_A, const t_vect3& p_B) {
  const int32_t n = p_poly.Count();
  if (n < 2) return nullptr;
  auto surSegment = [&](const t_vect3& X, int32_t i) {
    return actions_distanceCarre(p_poly.get_element(i + 1), p_poly.get_element(i)) >=
           actions_distanceCarre(X, p_poly.get_element(i));
  };
  auto chercher = [&](const t_vect3& X, int32_t de, int32_t a) {
    for (int32_t i = de; i < a; ++i)
      if (surSegment(X, i)) return i;
    return -1;
  };
  const t_vect3 premier = p_poly.get_element(0), dernier = p_poly.get_element(n - 1);
  // An end taken by the vertex fallback becomes that vertex, so it is not repeated.
  t_vect3 A = p_A, B = p_B;
  int32_t i = chercher(A, 0, n - 1);
  if (i < 0) {
    if (actions_distanceCarre(A, premier) <= kSommetProcheCarre) i = 0, A = premier;
    else if (actions_distanceCarre(A, dernier) <= kSommetProcheCarre) i = n - 1, A = dernier;
    else return nullptr;
  }
  // B after A first; a B lying before A gives the part walked backwards.
  int32_t j = chercher(B, i + 1, n - 1);
  if (j < 0) j = chercher(B, 0, std::min(i, n - 1));
  if (j < 0) {
    if (actions_distanceCarre(B, dernier) <= kSommetProcheCarre) j = n - 1, B = dernier;
    else if (actions_distanceCarre(B, premier) <= kSommetProcheCarre) j = -1, B = premier;
    else return nullptr;
  }
  auto part = std::make_unique<t_polygone_3d>();
  // Neighbours that coincide are stored once, since an end often falls on a vertex of the curve.
  auto ajouter = [&](const t_vect3& p) {
    if (part->Count() == 0 || !points_confondus_3d_eps(part->get_element(part->Count() - 1), p)) part->ajouter(p);
  };
  ajouter(A);
  // The index is that of the segment's first vertex. With A on segment 1 and B on segment 3 the
  // part is A v2 v3 B; with the two exchanged it is A v3 v2 B. A B taken as the first vertex has
  // index -1, so the backward walk goes down to vertex 0.
  if (j > i) {
    for (int32_t k = i + 1; k <= j; ++k) ajouter(p_poly.get_element(k));
  } else if (j < i) {
    for (int32_t k = std::min(i, n - 1); k >= j + 1; --k) ajouter(p_poly.get_element(k));
  }
  ajouter(B);
  // Keeps at least two points when A and B coincide, so that callers get a polyline and not a lone
  // point.
  if (part->Count() < 2) part->ajouter(B);
  return part;
}

// ---- Kind 0: a geodesic between two points

void t_gaugeParameters::calculGeodesicCurveBetweenPoints(const t_array_strings& p_in, const t_array_strings& p_out,
                                                         int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(GEODESIC_BETWEEN_POINT, p_in, p_out)) return;
  bool sansA = false, sansB = false;
  const t_markagePoint A = GetMarkagePoint(p_in[0], sansA);
  const t_markagePoint B = GetMarkagePoint(p_in[1], sansB);
  std::shared_ptr<t_polygone_3d> poly;
  std::string warning = kErreurGeodesique;
  if (!sansA && !sansB) {
    std::unique_ptr<t_polygone_3d> candidat;
    // When both ends lie on one recorded curve, the stretch of that curve between them competes
    // with the geodesic. A true result is taken to mean that the curve found has a polyline.
    t_markageCourbe commune;
    if (courbeCommuneAuxPoints(p_in[0], p_in[1], commune))
      candidat = sousPolygoneEntrePoints(*commune.Polygone, A.Position, B.Position);
    t_memoRecherches& memo = memoRecherches();
    // The slot is created before the search, so a failure is remembered as well: an empty result
    // is not searched for again until the memo is dropped.
    auto [it, nouvelle] = memo.geodesiques.try_emplace((actions_Cle{} << A.Position << B.Position).octets);
    t_memoRecherches::t_geodesique& r = it->second;
    if (nouvelle) {
      // Ends closer than 0.2 get a finer precision, one two-hundredth of their distance; at 0.1 it
      // is 0.0005. Beyond that the limit of 0.001 applies.
      const float precision =
          std::min(float(std::sqrt(actions_distanceCarre(A.Position, B.Position)) / 200), kPrecisionGeodesique);
      // Coincident ends have no geodesic: its acceptance tolerance would be 0.
      if (!points_confondus_3d_eps(A.Position, B.Position))
        r.geo = geodesiqueEntrePoints(A.Position, B.Position, precision);
      if (r.geo) {
        r.horsDebut = pointHorsVoile(r.geo->get_element(0));
        r.horsFin = pointHorsVoile(r.geo->get_element(r.geo->Count() - 1));
      }
    }
    // Holds its own share of the remembered curve, so moving it into the result further down does
    // not empty the memo.
    std::shared_ptr<t_polygone_3d> geo = r.geo;
    if (geo) {
      // The error text set at the start is withdrawn only when a geodesic exists. If only the
      // common stretch is available, it is stored together with that error.
      warning.clear();
      if (r.horsDebut && r.horsFin) warning = kHorsVoileDeux;
      else if (r.horsDebut) warning = kHorsVoileDebut;
      else if (r.horsFin) warning = kHorsVoileFin;
      else if (candidat) {
        // The costly section test runs only when no end is already in doubt and a common stretch
        // exists. A negative value means not yet tested; the answer then stays in the memo for the
        // next evaluation.
        if (r.peutSortir < 0) r.peutSortir = geodesiquePeutSortirDeLaVoile(*geo) ? 1 : 0;
        if (r.peutSortir == 1) warning = kGeodesiqueSort;
      }
    }
    // The shorter of the two is kept: a stretch of 2.98 wins over a geodesic of 3.01. At equal
    // length the geodesic stays.
    if (geo && candidat) poly = candidat->longueur_dev() < geo->longueur_dev() ? std::move(candidat) : std::move(geo);
    else if (geo) poly = std::move(geo);
    else if (candidat) poly = std::move(candidat);
  }
  t_markageCourbe c = actions_courbe(p_out[0], poly, p_in[0], p_in[1]);
  c.IsCourbeSurMoule = true;
  c.Warning = warning;
  enregistrerAction(GEODESIC_BETWEEN_POINT, p_in, p_out, {actions_enrCourbe(0, c)}, p_indiceMaj);
}

// ---- Kind 2: the shortest geodesic from a point to a curve

void t_gaugeParameters::positionnerMinimumGeoSurCourbe(const t_array_strings& p_in, const t_array_strings& p_out,
                                                       int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(GEODESIC_BETWEEN_POINT_AND_CURVE, p_in, p_out)) return;
  t_array_strings in = p_in;
  if (in.size() < 3) in.push_back("0");
  bool sansCourbe = false, sansPoint = false;
  const t_markageCourbe courbe = GetMarkageCourbe(in[0], sansCourbe);
  const t_markagePoint depart = GetMarkagePoint(in[1], sansPoint);
  std::shared_ptr<t_polygone_3d> geo;
  int32_t indice = 0;
  bool horsDebut = false;
  t_arbre_zones* arbre = f_planDeCoupeTempRef ? f_planDeCoupeTempRef->arbre_zones() : nullptr;
  if (!sansCourbe && !sansPoint && courbe.Polygone && f_voileSk && arbre && actions_fini(depart.Position) &&
      actions_polyFini(*courbe.Polygone)) {
    const bool precis = in[2] == "1";
    // The key holds the start point, the whole curve and the accuracy, so asking for the precise
    // result does not return the ordinary one.
    auto [it, nouvelle] = memoRecherches().versCourbes.try_emplace(
        (actions_Cle{} << depart.Position << *courbe.Polygone << precis).octets);
    t_memoRecherches::t_versCourbe& r = it->second;
    if (nouvelle) {
      int32_t indiceSurCourbe = 0;
      std::unique_ptr<t_polygone_3d> g = f_voileSk->calculShortestGeodesicDistance(
          arbre, depart.Position, courbe.Polygone.get(), /*p_HighAccuracy=*/precis, indiceSurCourbe);
      if (g && g->Count() > 0 && actions_polyFini(*g)) {
        // Brought inside the curve because it is later used as the index at which the curve is cut
        // in two.
        r.indice = std::clamp(indiceSurCourbe, 0, std::max(courbe.Polygone->Count() - 1, 0));
        r.horsDebut = pointHorsVoile(g->get_element(0));
        r.geo = std::move(g);
      }
    }
    geo = r.geo;
    if (geo) indice = r.indice, horsDebut = r.horsDebut;
  }
  const t_vect3 arrivee = geo ? geo->get_element(geo->Count() - 1) : t_vect3{0, 0, 0};
  // The geodesic runs from the given point to the curve, so its last vertex is the point found,
  // named by the second output. The first output names the geodesic itself.
  t_markageCourbe courbeGeo = actions_courbe(p_out[0], geo, in[1], p_out[1]);
  courbeGeo.IsCourbeSurMoule = true;
  if (!geo) courbeGeo.Warning = kGeodesiqueInvalide;
  else if (horsDebut) courbeGeo.Warning = kHorsVoileDebut;
  auto [partie1, partie2] =
      actions_parties(courbe, in[0], p_out[1], arrivee, indice, p_out[2], p_out[3], kCouleurAction);
  // The two parts depend on where the geodesic lands, so any doubt about it is passed on to them.
  if (!courbeGeo.Warning.empty()) partie1.Warning = partie2.Warning = kParentInvalide;
  if (!sansCourbe) associerPoint(courbe, p_out[1]);
  enregistrerAction(GEODESIC_BETWEEN_POINT_AND_CURVE, in, p_out,
                    {actions_enrPoint(1, actions_point(p_out[1], arrivee, kCouleurAction)),
                     actions_enrCourbe(0, courbeGeo), actions_enrCourbe(2, partie1), actions_enrCourbe(3, partie2)},
                    p_indiceMaj);
}

// ---- Kind 9: the crossing of two curves

void t_gaugeParameters::prolongerParGeodesique(t_polygone_3d& pv_poly, float p_longueur) {
  t_skeleton* sk = f_voileSk ? f_voileSk->skeleton() : nullptr;
  t_surface_trimora* surface = f_voileSk ? f_voileSk->surfaceMoule() : nullptr;
  t_arbre_zones* arbre = f_planDeCoupeTempRef ? f_planDeCoupeTempRef->arbre_zones() : nullptr;
  // Lengthens the curve at both ends, following the surface as far as a geodesic shot goes and in
  // a straight line for the rest. Without a sail, a skeleton or a surface, the whole length is
  // straight.
  if (pv_poly.Count() < 2 || !(p_longueur > 0)) return;
  t_vect3 normale{0, 0, 1};
  if (t_contour_zone* contour = arbre ? zone_requetes::contour(*arbre) : nullptr)
    normale = contour->Get_Normale_Moyenne();
  for (const bool auDebut : {true, false}) {
    // Read again on each turn, since lengthening the start has added vertices and moved the
    // position of the other end.
    const int32_t n = pv_poly.Count();
    const t_vect3 bout = pv_poly.get_element(auDebut ? 0 : n - 1);
    const t_vect3 voisin = pv_poly.get_element(auDebut ? 1 : n - 2);
    const t_vect3 u = actions_unitaire(actions_moins(bout, voisin));
    float manque = p_longueur;
    if (sk && surface) {
      bool dehors = true, surMoule = false;
      t_triangleSurface* tri = nullptr;
      t_triangleSurface* dernier = nullptr;
      const t_vect3 depart =
          sk->Point_Surface(0, bout, normale, dehors, tri, surMoule, /*p_UseNearestTriangleIfNoInterFound=*/true,
                            /*p_ExcludeSurfaceMargin=*/false, /*p_modeMultiThread=*/false, dernier);
      if (!dehors && tri && actions_fini(depart)) {
        std::vector<ptr_triangleSurface> triangles;
        std::unique_ptr<t_polygone_3d> tir =
            surface->TirGeodesic(depart, u, tri, 0, 0, 0, 0, normale, triangles, p_longueur);
        if (tir && tir->Count() >= 2 && actions_polyFini(*tir)) {
          manque = p_longueur - tir->longueur_dev();
          if (auDebut) {
            // The shot leaves from the curve's end, so its first vertex is skipped to avoid
            // doubling that end. At the start its vertices must be taken in reverse, and the curve
            // is rebuilt because points can only be appended.
            t_polygone_3d nouveau;
            for (int32_t k = tir->Count() - 1; k >= 1; --k) nouveau.ajouter(tir->get_element(k));
            for (int32_t k = 0; k < pv_poly.Count(); ++k) nouveau.ajouter(pv_poly.get_element(k));
            pv_poly.transfererFrom(nouveau);
          } else {
            for (int32_t k = 1; k < tir->Count(); ++k) pv_poly.ajouter(tir->get_element(k));
          }
        }
      }
    }
    // The shot stops early where the mould ends. For 5 wanted and a shot of 3.2, the last 1.8 are
    // added straight; a remainder of 0.1 mm or less is ignored.
    if (manque > 0.0001f && pv_poly.Count() >= 2)
      pv_poly.prolongerDe(manque, /*p_start=*/auDebut, /*p_end=*/!auDebut, /*p_addExtremities=*/true);
  }
}

// The crossing of two curves, each prolonged along the mould at both ends: the middle of
// their closest approach, or its point on the curve met inside when the other is met at an end.
bool t_gaugeParameters::croiserCourbes(const t_polygone_3d& p_c1, const t_polygone_3d& p_c2, t_vect3& pv_point,
                                       t_vect3& pv_C1, t_vect3& pv_C2) {
  bool trouve = false;
  t_polygone_3d p1(p_c1), p2(p_c2);
  // Each end gets twice the longer curve: with curves of 2 and 3, every end is lengthened by 6.
  // Curves that stop short of each other can then still meet. The copies taken above keep the
  // recorded curves unchanged.
  const float extension = 2 * std::max(p1.longueur_dev(), p2.longueur_dev());
  prolongerParGeodesique(p1, extension);
  prolongerParGeodesique(p2, extension);
  int32_t i1 = -1, i2 = -1;
  t_vect3 proche1{}, proche2{};
  p1.calculerDistanceMinPolyPoly(p2, i1, i2, proche1, proche2);
  if (i1 >= 0 && i2 >= 0 && i1 + 1 < p1.Count() && i2 + 1 < p2.Count()) {
    const t_vect3 a1 = p1.get_element(i1), b1 = p1.get_element(i1 + 1);
    const t_vect3 a2 = p2.get_element(i2), b2 = p2.get_element(i2 + 1);
    const t_vect3 u1 = actions_unitaire(actions_moins(b1, a1)), u2 = actions_unitaire(actions_moins(b2, a2));
    // N is perpendicular to both segments. The plane holding the second segment and N meets the
    // first line at its closest point to the second, and the same is done the other way round.
    // Parallel segments have no such plane, and the search then reports failure.
    const t_vect3 N = actions_vectoriel(u1, u2);
    bool echec1 = true, echec2 = true;
    intersection_droite_plan_2_vecteurs(a1, b1, a2, N, u2, echec1, pv_C1);
    intersection_droite_plan_2_vecteurs(a2, b2, a1, N, u1, echec2, pv_C2);
    if (!echec1 && !echec2 && actions_fini(pv_C1) && actions_fini(pv_C2)) {
      // A hit on the first or last segment lies on a prolonged end and is less certain than one
      // inside. If the two are alike, the middle is taken: for closest points at heights 0 and
      // 0.002 it lies at 0.001. Otherwise the point on the curve met inside wins.
      const bool bout1 = i1 == 0 || i1 == p1.Count() - 2;
      const bool bout2 = i2 == 0 || i2 == p2.Count() - 2;
      if (bout1 == bout2) pv_point = actions_interpoler(pv_C1, pv_C2, 0.5);
      else if (bout1) pv_point = pv_C2;
      else pv_point = pv_C1;
      trouve = true;
    }
  }
  return trouve;
}

void t_gaugeParameters::findIntersection(const t_array_strings& p_in, const t_array_strings& p_out,
                                         int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(INTERSECTION_CURVE, p_in, p_out)) return;
  t_array_strings out = p_out;
  if (out.size() < 2) out.resize(2);
  // The connecting segment has its own name, derived from the point's when none is given, and the
  // completed list is stored with the action.
  if (out[1].empty()) out[1] = out[0] + "ShortestDist";
  bool sans1 = false, sans2 = false;
  const t_markageCourbe c1 = GetMarkageCourbe(p_in[0], sans1);
  const t_markageCourbe c2 = GetMarkageCourbe(p_in[1], sans2);
  t_vect3 point{0, 0, 0}, C1{0, 0, 0}, C2{0, 0, 0};
  bool trouve = false;
  if (!sans1 && !sans2 && c1.Polygone && c2.Polygone && c1.Polygone->Count() >= 2 && c2.Polygone->Count() >= 2 &&
      actions_polyFini(*c1.Polygone) && actions_polyFini(*c2.Polygone)) {
    // The key depends on the order of the two curves, so the same pair exchanged is searched
    // separately. A crossing that was not found is remembered too.
    auto [it, nouvelle] =
        memoRecherches().croisements.try_emplace((actions_Cle{} << *c1.Polygone << *c2.Polygone).octets);
    t_memoRecherches::t_croisement& r = it->second;
    if (nouvelle) r.trouve = croiserCourbes(*c1.Polygone, *c2.Polygone, r.point, r.C1, r.C2);
    point = r.point, C1 = r.C1, C2 = r.C2, trouve = r.trouve;
  }
  point = actions_positionSure(point);
  std::shared_ptr<t_polygone_3d> segmentPoly;
  if (trouve) {
    // From one curve to the other through the point chosen, so its length shows how far apart the
    // curves pass. Without a crossing the segment is recorded with no polyline.
    segmentPoly = std::make_shared<t_polygone_3d>();
    segmentPoly->ajouter(C1);
    segmentPoly->ajouter(point);
    segmentPoly->ajouter(C2);
  }
  t_markageCourbe segment = actions_courbe(out[1], segmentPoly, {}, {});
  segment.NomsPointsAssocies->Clear();
  segment.Dessiner = false;
  segment.AfficherNomCourbe = false;
  segment.Color = kCouleurProjection;
  const t_markagePoint p = actions_point(out[0], point, kCouleurAction);
  if (p_indiceMaj >= 0 && p_indiceMaj < f_actions->Count()) {
    // Only the point must exist; a missing segment curve is appended.
    const t_array_strings anciennes = f_actions->getOutputTab(p_indiceMaj);
    if (Get_indexPoint(actions_texte(anciennes, 0)) < 0) return;
    if (Get_indexCourbe(actions_texte(anciennes, 1)) < 0) f_markagesCourbes.AjouterMarkageCourbe(segment);
  }
  enregistrerAction(INTERSECTION_CURVE, p_in, out, {actions_enrPoint(0, p), actions_enrCourbe(1, segment)},
                    p_indiceMaj);
}

// ---- Kind 4: the SMW, the longest geodesic across the sail from luff to leech

namespace {

constexpr int32_t kPassesSMW = 8;
constexpr int32_t kEchantillonsSMW = 11;
// An SMW end this close to a corner of the luff or leech takes the corner's name.
constexpr double kCoinSMW = 1e-6;

// The crossing of the plane with the polyline and its position on the crossing segment.
bool actions_croisement(const t_polygone_3d& p_poly, const t_vect3& p_P0, const t_vect3& p_U, const t_vect3& p_V,
                        t_vect3& pv_point, int32_t& pv_segment, float& pv_position) {
  t_res_idpoly3d res;
  p_poly.IntersectionPlanPointDeuxVecteurs(p_P0, p_U, p_V, res, 1);
  // Only the first crossing is asked for. An unusable one is reported as none, so the sample that
  // needed it is left out.
  if (res.nombre < 1 || res.indice[0] < 0 || !actions_fini(res.point[0])) return false;
  pv_point = res.point[0];
  pv_segment = res.indice[0];
  pv_position = 0;
  if (pv_segment + 1 < p_poly.Count()) {
    const t_vect3 a = p_poly.get_element(pv_segment), b = p_poly.get_element(pv_segment + 1);
    const double l2 = actions_distanceCarre(a, b);
    // The share of the segment before the point: on a segment 4 long, a point 1 from its start
    // gives 0.25. A segment without length keeps 0.
    if (l2 > 0) pv_position = float(actions_scalaire(actions_moins(pv_point, a), actions_moins(b, a)) / l2);
  }
  return true;
}

// 0: the first vertex, 1: the last vertex, -1: neither.
int32_t actions_coinSMW(const t_polygone_3d& p_poly, const t_vect3& p_bout, int32_t p_segment, float p_position) {
  const int32_t n = p_poly.Count();
  if (n == 0) return -1;
  // A corner is recognised either by the exact segment and position or by distance, since the
  // geodesic's end can differ slightly from the crossing it was launched from.
  if ((p_segment == 0 && p_position == 0) || actions_distanceCarre(p_bout, p_poly.get_element(0)) <= kCoinSMW * kCoinSMW)
    return 0;
  if ((p_segment == n - 2 && p_position == 1) ||
      actions_distanceCarre(p_bout, p_poly.get_element(n - 1)) <= kCoinSMW * kCoinSMW)
    return 1;
  return -1;
}

}  // namespace

std::string t_gaugeParameters::NomSousCourbeSMW(const std::string& p_nom1, const std::string& p_nom2) {
  return "[" + p_nom1 + " " + p_nom2 + "]";
}

namespace {

std::vector<t_vect3> actions_sommets(const t_polygone_3d& p_poly) {
  std::vector<t_vect3> sommets;
  sommets.reserve(size_t(p_poly.Count()));
  for (int32_t i = 0; i < p_poly.Count(); ++i) sommets.push_back(p_poly.get_element(i));
  return sommets;
}

}  // namespace

std::unique_ptr<t_polygone_3d> t_gaugeParameters::calculSMW(int32_t& pv_segGuindant, int32_t& pv_segChute,
                                                            float& pv_posGuindant, float& pv_posChute) {
  t_skeleton* sk = f_voileSk ? f_voileSk->skeleton() : nullptr;
  t_arbre_zones* arbre = f_planDeCoupeTempRef ? f_planDeCoupeTempRef->arbre_zones() : nullptr;
  if (!sk || !arbre || !zone_requetes::contour(*arbre)) return nullptr;
  const t_polygone_3d& guindant = sk->contour().Polygone_guindant();
  const t_polygone_3d& chute = sk->contour().Polygone_chute();
  if (guindant.Count() < 2 || chute.Count() < 2) return nullptr;
  const t_vect3 Nz = actions_unitaire(zone_requetes::contour(*arbre)->Get_PlanRef_Normale());
  // The search reads only the mould and zones of the attached sail (the memo's sail and
  // plan), its luff, leech and plane normal.
  std::vector<t_vect3> sommetsG = actions_sommets(guindant), sommetsC = actions_sommets(chute);
  t_memoSMW& m = f_memoSMW;
  // Each input is compared for exact equality, vertices included. The stamp alone would not do,
  // because the luff, the leech and the normal are read separately from it.
  if (!(m.ok && m.voile == f_voileSk && m.stamp == f_voileSk->changeStamp() &&
        m.plan == f_planDeCoupeTempRef.get() && m.normale == Nz &&
        m.guindant == sommetsG && m.chute == sommetsC)) {
    // Clearing the memo also drops the records getSMW keeps in it, so those cannot outlive the
    // curve they were made from. A search that finds nothing is stored as done too and is not
    // repeated.
    m = {};
    std::unique_ptr<t_polygone_3d> smw =
        rechercherSMW(guindant, chute, Nz, m.segGuindant, m.segChute, m.posGuindant, m.posChute);
    m.smw = std::move(smw);
    m.voile = f_voileSk;
    m.stamp = f_voileSk->changeStamp();
    m.plan = f_planDeCoupeTempRef.get();
    m.normale = Nz;
    m.guindant = std::move(sommetsG);
    m.chute = std::move(sommetsC);
    m.ok = true;
  }
  if (!m.smw) return nullptr;
  pv_segGuindant = m.segGuindant, pv_segChute = m.segChute, pv_posGuindant = m.posGuindant, pv_posChute = m.posChute;
  // The caller gets a copy and may move it into a recorded curve, while the memo keeps its own.
  return std::make_unique<t_polygone_3d>(*m.smw);
}

std::unique_ptr<t_polygone_3d> t_gaugeParameters::rechercherSMW(const t_polygone_3d& p_guindant,
                                                                const t_polygone_3d& p_chute, const t_vect3& p_Nz,
                                                                int32_t& pv_segGuindant, int32_t& pv_segChute,
                                                                float& pv_posGuindant, float& pv_posChute) {
  // Looks for the longest geodesic among those launched from parallel planes between luff and
  // leech. The planes share the direction from tack to clew and the sail's normal, and are set at
  // points along the straight line from the bottom of the luff to its top.
  const t_vect3 F = actions_unitaire(actions_moins(p_chute.get_element(0), p_guindant.get_element(0)));
  t_vect3 base = p_guindant.get_element(0);
  t_vect3 etendue = actions_moins(p_guindant.get_element(p_guindant.Count() - 1), base);
  std::unique_ptr<t_polygone_3d> gardee;
  for (int32_t passe = 0; passe < kPassesSMW; ++passe) {
    t_vect3 S[kEchantillonsSMW];
    double meilleure = -1;
    int32_t k = -1;
    std::unique_ptr<t_polygone_3d> geoK;
    int32_t segG = 0, segC = 0;
    float posG = 0, posC = 0;
    for (int32_t i = 0; i < kEchantillonsSMW; ++i) {
      S[i] = actions_plus(base, actions_fois(etendue, i / 10.0));
      t_vect3 pG{}, pC{};
      int32_t sG = 0, sC = 0;
      float qG = 0, qC = 0;
      // A plane that misses either edge gives no sample. This is normal near the ends when the two
      // edges do not cover the same height.
      if (!actions_croisement(p_guindant, S[i], p_Nz, F, pG, sG, qG) || !actions_croisement(p_chute, S[i], p_Nz, F, pC, sC, qC))
        continue;
      std::unique_ptr<t_polygone_3d> g = geodesiqueEntrePoints(pG, pC, kPrecisionGeodesique);
      if (!g) continue;
      const double l = g->longueur_dev();
      if (l > meilleure) {
        meilleure = l;
        k = i;
        geoK = std::move(g);
        segG = sG, segC = sC, posG = qG, posC = qC;
      }
    }
    // A pass without any geodesic ends the search, and the best of the pass before is returned;
    // null comes back only when the first pass finds none.
    if (k < 0) break;
    gardee = std::move(geoK);
    pv_segGuindant = segG, pv_segChute = segC, pv_posGuindant = posG, pv_posChute = posC;
    if (k == 0) {
      base = S[0];
      etendue = actions_moins(S[1], S[0]);
    } else if (k == kEchantillonsSMW - 1) {
      base = S[9];
      etendue = actions_moins(S[10], S[9]);
    } else {
      // The next pass covers the two steps around the best sample. On a luff chord of 10, the
      // first samples are 1 apart; if the fifth wins, the next run covers 2 with samples 0.2
      // apart, and its middle one is the winner again, so narrowing does not lose it.
      base = S[k - 1];
      etendue = actions_moins(S[k + 1], S[k - 1]);
    }
  }
  return gardee;
}

void t_gaugeParameters::getSMW(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj) {
  (void)p_in;
  (void)p_out;
  // The names are fixed and the ones passed in are ignored. The names of the parts are added
  // further down, as their number depends on where the ends fall.
  t_array_strings out{"SMW1", "SMW2", "[SMW]"};
  int32_t segG = 0, segC = 0;
  float posG = 0, posC = 0;
  std::unique_ptr<t_polygone_3d> smw = calculSMW(segG, segC, posG, posC);
  // The action is still put back in the list so that it is tried again at the next evaluation. On
  // an update nothing is touched.
  if (!smw) {
    if (p_indiceMaj < 0) f_actions->AddAction(SMW, {}, out);
    return;
  }
  // The two edges exactly as recorded now: besides the geodesic, the parts depend on their
  // polylines, end names and colours, which outside changes can alter without touching the sail.
  std::vector<t_bordSMW> bordsLus;
  for (const char* nom : {"[Luff]", "[Leech]"}) {
    t_bordSMW b;
    const t_markageCourbe ref = GetMarkageCourbe(nom, b.absente);
    if (!b.absente) b.poly = ref.Polygone, b.dep = ref.NomPointDep, b.arr = ref.NomPointArr, b.couleur = ref.Color;
    bordsLus.push_back(std::move(b));
  }
  // calculSMW has just checked the geometry, so equal edges mean equal records, and these are
  // stored again without being rebuilt.
  if (f_memoSMW.actionOk && f_memoSMW.bords == bordsLus) {
    enregistrerAction(SMW, {}, f_memoSMW.out, f_memoSMW.records, p_indiceMaj);
    return;
  }
  std::vector<t_enregistrement> records;
  t_array_strings partiesG, partiesC;
  struct Bord {
    const char* courbe;
    const char* coinDebut;
    const char* coinFin;
    const char* point;
    t_vect3 bout;
    int32_t segment;
    float position;
    t_array_strings* parties;
    std::string nom;
  };
  Bord bords[2] = {
      {"[Luff]", "Tack", "HeadFwd", "SMW1", smw->get_element(0), segG, posG, &partiesG, {}},
      {"[Leech]", "Clew", "HeadAft", "SMW2", smw->get_element(smw->Count() - 1), segC, posC, &partiesC, {}},
  };
  std::vector<t_enregistrement> recordsParties;
  for (Bord& b : bords) {
    bool absente = false;
    const t_markageCourbe ref = GetMarkageCourbe(b.courbe, absente);
    const int32_t coin =
        !absente && ref.Polygone ? actions_coinSMW(*ref.Polygone, b.bout, b.segment, b.position) : -1;
    // An end on a corner takes the corner's name and gives neither a point nor parts, since
    // cutting there would leave an empty stretch.
    if (coin == 0) {
      b.nom = b.coinDebut;
      continue;
    }
    if (coin == 1) {
      b.nom = b.coinFin;
      continue;
    }
    b.nom = b.point;
    // The position given here is provisional; the final one is set below, once it is known which
    // ends and parts exist.
    t_enregistrement ep = actions_enrPoint(int32_t(records.size()), actions_point(b.point, b.bout, kCouleurProjection));
    records.push_back(ep);
    if (absente || !ref.Polygone) continue;
    // An end lying on vertex iL is not repeated in the first part.
    const t_polygone_3d& poly = *ref.Polygone;
    const bool surSommet = b.segment + 1 < poly.Count() &&
                           points_confondus_3d_eps(poly.get_element(b.segment + 1), b.bout);
    const int32_t coupe = b.segment;
    // With the edge's own end names, a cut of the luff gives "[Tack SMW1]" and "[SMW1 HeadFwd]".
    // Standard corner names fill in when the edge has none.
    const std::string nom1 = NomSousCourbeSMW(ref.NomPointDep.empty() ? b.coinDebut : ref.NomPointDep, b.point);
    const std::string nom2 = NomSousCourbeSMW(b.point, ref.NomPointArr.empty() ? b.coinFin : ref.NomPointArr);
    auto poly1 = std::make_shared<t_polygone_3d>(), poly2 = std::make_shared<t_polygone_3d>();
    for (int32_t i = 0; i <= coupe && i < poly.Count(); ++i) poly1->ajouter(poly.get_element(i));
    // The end closes the first part unless it already sits on the last vertex copied. When it
    // falls on the following vertex, the second part starts one vertex later for the same reason.
    if (!points_confondus_3d_eps(poly1->get_element(poly1->Count() - 1), b.bout)) poly1->ajouter(b.bout);
    poly2->ajouter(b.bout);
    for (int32_t i = coupe + (surSommet ? 2 : 1); i < poly.Count(); ++i) poly2->ajouter(poly.get_element(i));
    for (auto& [nom, p, dep, arr] : {std::tuple{nom1, poly1, ref.NomPointDep, std::string(b.point)},
                                     std::tuple{nom2, poly2, std::string(b.point), ref.NomPointArr}}) {
      t_markageCourbe c = actions_courbe(nom, p, dep, arr);
      c.Dessiner = false;
      c.AfficherNomCourbe = false;
      c.IsCourbeSurMoule = true;
      c.NomCourbeParent = b.courbe;
      c.Color = ref.Color;
      b.parties->push_back(nom);
      recordsParties.push_back(actions_enrCourbe(0, c));
    }
  }
  t_markageCourbe c = actions_courbe("[SMW]", std::shared_ptr<t_polygone_3d>(std::move(smw)), bords[0].nom,
                                     bords[1].nom);
  c.Dessiner = false;
  c.AfficherNomCourbe = true;
  c.Color = kCouleurProjection;
  c.IsCourbeSurMoule = true;
  out.insert(out.end(), partiesG.begin(), partiesG.end());
  out.insert(out.end(), partiesC.begin(), partiesC.end());
  // Output positions follow the action's outputs: the points at 0 and 1, "[SMW]" at 2,
  // the parts after it.
  std::vector<t_enregistrement> tous;
  tous.reserve(records.size() + recordsParties.size() + 1);
  // With both ends inside their edges there are seven outputs: the points at 0 and 1, the geodesic
  // at 2, the luff parts at 3 and 4, the leech parts at 5 and 6. If the luff end is on a corner,
  // the leech parts take 3 and 4, which matches the order in which the names were added to out.
  for (t_enregistrement& e : records) {
    e.sortie = e.point.Nom == "SMW1" ? 0 : 1;
    tous.push_back(std::move(e));
  }
  int32_t sortie = 3;
  for (t_enregistrement& e : recordsParties) {
    e.sortie = sortie++;
    tous.push_back(std::move(e));
  }
  tous.push_back(actions_enrCourbe(2, c));
  enregistrerAction(SMW, {}, out, tous, p_indiceMaj);
  // Set after the records have been stored, because the lists are moved into the memo here and are
  // empty afterwards.
  f_memoSMW.actionOk = true;
  f_memoSMW.bords = std::move(bordsLus);
  f_memoSMW.out = std::move(out);
  f_memoSMW.records = std::move(tous);
}

// ---- Kind 6: a point on a curve at a geodesic distance from a point

namespace {
constexpr int32_t kIterationsDistance = 200;
constexpr float kToleranceDistance = 0.0001f;
}  // namespace

float t_gaugeParameters::calculDistanceGeoPointCourbe(float p_distance) {
  // The function handed to the equation solver in positionnerPointSurCourbeDistantAutrePoint. It
  // reads the origin, the curve and the curve's centre from fields, which that method sets just
  // before solving; without a curve it gives 0.
  const t_polygone_3d* courbe = f_DichoCalculeDistancePointCourbe_CourbeRef;
  if (!courbe || courbe->Count() < 2 || !std::isfinite(p_distance)) return 0;
  const t_vect3 O = f_DichoCalculeDistancePointCourbe_PtOrigine;
  const t_vect3 P = courbe->PointaDev(p_distance, /*p_limitMin=*/true, /*p_limitMax=*/true);
  std::unique_ptr<t_polygone_3d> g = geodesiqueEntrePoints(O, P, kPrecisionGeodesique, 400);
  if (!g) return 0;
  const float l = g->longueur_dev();
  // The distance is given a sign so that it passes through zero instead of bouncing back when the
  // origin lies near the curve. A point on the side away from the curve's centre, seen from the
  // origin, counts as negative: 0.5 on that side gives -0.5.
  const bool negatif =
      actions_scalaire(actions_moins(P, O), actions_moins(f_DichoCalculeDistancePointCourbe_BaryCourbeRef, O)) < 0;
  return negatif ? -l : l;
}

void t_gaugeParameters::positionnerPointSurCourbeDistantAutrePoint(const t_array_strings& p_in,
                                                                   const t_array_strings& p_out,
                                                                   int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(POSITION_POINT_ON_CURVE_DIST_POINT, p_in, p_out)) return;
  bool sansCourbe = false, sansPoint = false;
  const t_markageCourbe courbe = GetMarkageCourbe(p_in[0], sansCourbe);
  const t_markagePoint origine = GetMarkagePoint(p_in[2], sansPoint);
  t_vect3 point{0, 0, 0};
  bool erreur = sansCourbe || sansPoint || !courbe.Polygone || courbe.Polygone->Count() < 2;
  double valeur = 0;
  if (!erreur) {
    erreur = !actions_longueur(*this, Trim(p_in[1]), p_in[3], p_in[4], valeur);
    if (!std::isfinite(valeur)) erreur = true;
  }
  if (!erreur) {
    auto [it, nouvelle] = memoRecherches().distances.try_emplace(
        (actions_Cle{} << origine.Position << *courbe.Polygone << valeur).octets);
    // The memo keeps the developed length at which the point sits and not the point itself, which
    // is worked out again from the curve below.
    if (nouvelle) {
      f_DichoCalculeDistancePointCourbe_PtOrigine = origine.Position;
      f_DichoCalculeDistancePointCourbe_CourbeRef = courbe.Polygone.get();
      f_DichoCalculeDistancePointCourbe_BaryCourbeRef = courbe.Polygone->GetBaryPoints();
      int32_t echec = 0, iterations = 0;
      it->second = resoudre_equation(
          /*bracketGiven=*/true, /*regulaFalsi=*/true, kIterationsDistance,
          [this](float p_d) { return calculDistanceGeoPointCourbe(p_d); }, float(valeur), kToleranceDistance, 0,
          courbe.Polygone->longueur_dev(), echec, iterations, nullptr, /*processMessages=*/false,
          /*slopeStop=*/false);
      // The fields go back to neutral values at once, since the curve they point to is a local
      // copy's polyline and must not be used once this call has ended.
      f_DichoCalculeDistancePointCourbe_PtOrigine = {0, 0, 0};
      f_DichoCalculeDistancePointCourbe_CourbeRef = nullptr;
      f_DichoCalculeDistancePointCourbe_BaryCourbeRef = {0, 0, 0};
    }
    point = courbe.Polygone->PointaDev(it->second, true, true);
  }
  enregistrerAction(POSITION_POINT_ON_CURVE_DIST_POINT, p_in, p_out,
                    {actions_enrPoint(0, actions_point(p_out[0], actions_positionSure(point), kCouleurAction))},
                    p_indiceMaj);
}

// ---- Kind 7: the longest geodesic between two curves

namespace {
constexpr int32_t kPassesLongue = 9;
constexpr int32_t kEchantillonsLongue = 5;
constexpr double kSegmentNulCarre = 1e-6;
}  // namespace

void t_gaugeParameters::calculLongestGeodesic(const t_array_strings& p_in, const t_array_strings& p_out,
                                              int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(LONGEST_GEODESIK, p_in, p_out)) return;
  bool sans1 = false, sans2 = false;
  const t_markageCourbe depart = GetMarkageCourbe(p_in[0], sans1);
  const t_markageCourbe arrivee = GetMarkageCourbe(p_in[1], sans2);
  t_vect3 A{0, 0, 0}, B{0, 0, 0};
  std::shared_ptr<t_polygone_3d> geo;
  if (!sans1 && !sans2 && depart.Polygone && arrivee.Polygone && depart.Polygone->Count() >= 1 &&
      actions_polyFini(*depart.Polygone) && actions_polyFini(*arrivee.Polygone)) {
    auto [it, nouvelle] =
        memoRecherches().plusLongues.try_emplace((actions_Cle{} << *depart.Polygone << *arrivee.Polygone).octets);
    t_memoRecherches::t_plusLongue& r = it->second;
    if (nouvelle) r.geo = rechercherPlusLongueGeodesique(*depart.Polygone, *arrivee.Polygone, r.A, r.B);
    A = r.A, B = r.B;
    geo = r.geo;
    // Each end point is linked to the curve it was found on, so that a later geodesic can
    // recognise the common curve.
    if (!sans1) associerPoint(depart, p_out[1]);
    if (!sans2) associerPoint(arrivee, p_out[2]);
  }
  t_markageCourbe c = actions_courbe(p_out[0], geo, p_out[1], p_out[2]);
  c.IsCourbeSurMoule = true;
  enregistrerAction(LONGEST_GEODESIK, p_in, p_out,
                    {actions_enrCourbe(0, c),
                     actions_enrPoint(1, actions_point(p_out[1], actions_positionSure(A), kCouleurAction)),
                     actions_enrPoint(2, actions_point(p_out[2], actions_positionSure(B), kCouleurAction))},
                    p_indiceMaj);
}

// Over the start curve's developed length, 9 passes of 5 samples narrowing on the longest
// geodesic to the end curve, each sample's end where the plane normal to the start curve
// crosses the end curve.
std::unique_ptr<t_polygone_3d> t_gaugeParameters::rechercherPlusLongueGeodesique(const t_polygone_3d& p_depart,
                                                                                 const t_polygone_3d& p_arrivee,
                                                                                 t_vect3& pv_A, t_vect3& pv_B) {
  // Samples are placed at even lengths on the start curve, and the interval closes in on the one
  // with the longest geodesic. Among equals the first sample is kept.
  const t_polygone_3d& c1 = p_depart;
  const t_polygone_3d& c2 = p_arrivee;
  std::unique_ptr<t_polygone_3d> geo;
  auto extremites = [&](float d, t_vect3& pv_debut, t_vect3& pv_fin) {
    int32_t i = 0;
    // Also gives the index of the segment, whose direction is used as the tangent. At the last
    // vertex no segment starts, so the one before it is taken. A start curve of one point has no
    // direction, and z stands in for it.
    pv_debut = c1.Count() >= 2 ? c1.PointaDev(d, i, true, true) : c1.get_element(0);
    i = std::clamp(i, 0, c1.Count() - 1);
    t_vect3 T{0, 0, 1};
    if (c1.Count() >= 2)
      T = i + 1 < c1.Count() ? actions_moins(c1.get_element(i + 1), c1.get_element(i))
                             : actions_moins(c1.get_element(i), c1.get_element(i - 1));
    T = actions_unitaire(T);
    t_vect3 axe{0, 0, 1};
    if (std::fabs(std::fabs(actions_scalaire(axe, T)) - 1) < kParalleleMin) axe = {0, 1, 0};
    const t_vect3 W = actions_unitaire(actions_vectoriel(axe, T));
    const t_vect3 V = actions_unitaire(actions_vectoriel(W, T));
    t_res_idpoly3d res;
    // Two crossings are asked for so that an ambiguous plane can be told from a clear one. With
    // none or two, the end is set on the start, which makes the sample count as length 0.
    c2.IntersectionPlanPointDeuxVecteurs(pv_debut, W, V, res, 2);
    pv_fin = res.nombre == 1 && actions_fini(res.point[0]) ? res.point[0] : pv_debut;
  };
  auto longueur = [&](float d) {
    t_vect3 a{}, b{};
    extremites(d, a, b);
    // Ends 1 mm apart or less are not worth a geodesic, and its tolerance, taken from their
    // distance, would be close to nothing.
    if (actions_distanceCarre(a, b) <= kSegmentNulCarre) return 0.0;
    std::unique_ptr<t_polygone_3d> g = geodesiqueEntrePoints(a, b, kPrecisionGeodesique);
    return g ? double(g->longueur_dev()) : 0.0;
  };
  double debut = 0, fin = c1.Count() >= 2 ? c1.longueur_dev() : 0;
  double connues[kEchantillonsLongue];
  bool connu[kEchantillonsLongue] = {};
  double meilleurD = debut;
  for (int32_t passe = 0; passe < kPassesLongue; ++passe) {
    const double pas = (fin - debut) / (kEchantillonsLongue - 1);
    int32_t k = 0;
    double valeurs[kEchantillonsLongue];
    for (int32_t i = 0; i < kEchantillonsLongue; ++i) {
      // On [0, 8] the samples are at 0, 2, 4, 6 and 8. If 4 wins, the next interval is [2, 6],
      // whose ends and middle are known, so two geodesics are computed instead of five. If an end
      // wins, the interval is a quarter as long and three are needed.
      valeurs[i] = connu[i] ? connues[i] : longueur(float(debut + pas * i));
      if (valeurs[i] > valeurs[k]) k = i;
    }
    meilleurD = debut + pas * k;
    // The ends and the middle of the next interval are samples already known.
    bool suivantConnu[kEchantillonsLongue] = {};
    double suivantes[kEchantillonsLongue];
    const int32_t bas = k == 0 ? 0 : (k == kEchantillonsLongue - 1 ? k - 1 : k - 1);
    const int32_t haut = k == 0 ? 1 : (k == kEchantillonsLongue - 1 ? k : k + 1);
    suivantes[0] = valeurs[bas], suivantConnu[0] = true;
    suivantes[4] = valeurs[haut], suivantConnu[4] = true;
    if (haut - bas == 2) suivantes[2] = valeurs[k], suivantConnu[2] = true;
    // The order matters: fin is measured from the new start, so debut must move first.
    debut = debut + pas * bas;
    fin = debut + pas * (haut - bas);
    for (int32_t i = 0; i < kEchantillonsLongue; ++i) connues[i] = suivantes[i], connu[i] = suivantConnu[i];
  }
  extremites(float(meilleurD), pv_A, pv_B);
  if (actions_distanceCarre(pv_A, pv_B) > kSegmentNulCarre) {
    // Kept even when its ends miss A and B.
    const double tolerance = actions_distanceCarre(pv_A, pv_B) / 10000;
    std::unique_ptr<t_polygone_3d> tentative;
    std::unique_ptr<t_polygone_3d> g = actions_essaiGeodesique(f_voileSk, f_planDeCoupeTempRef.get(), pv_A, pv_B,
                                                               kPrecisionGeodesique, tolerance, nullptr, &tentative);
    // The last geodesic is accepted more loosely than the samples. After a failure both ways, the
    // attempt from A to B is used even though it missed its ends; it may be null when that attempt
    // gave no curve at all.
    if (!g) {
      std::unique_ptr<t_polygone_3d> tentativeInverse;
      g = actions_essaiGeodesique(f_voileSk, f_planDeCoupeTempRef.get(), pv_B, pv_A, kPrecisionGeodesique, tolerance,
                                  nullptr, &tentativeInverse);
      if (g) actions_inverser(*g);
      else g = std::move(tentative);
    }
    geo = std::move(g);
  } else {
    // Ends too close for a geodesic are joined by a two-point segment, so the curve still has a
    // polyline.
    geo = std::make_unique<t_polygone_3d>();
    geo->ajouter(pv_A);
    geo->ajouter(pv_B);
  }
  return geo;
}

// ---- Kind 8: the angle between two directions, plain or developed along the surface

namespace {

constexpr int32_t kEchantillonsAngle = 15;

std::vector<t_vect3> actions_echantillons(const t_polygone_3d& p_poly) {
  std::vector<t_vect3> r;
  // The samples include both ends: on a curve of 2.8 they lie 0.2 apart. Both curves of
  // angleDeveloppe get the same number, which pairs them one to one.
  const float L = p_poly.longueur_dev();
  int32_t indice = 0;
  float cumul = 0;
  for (int32_t k = 0; k < kEchantillonsAngle; ++k)
    r.push_back(p_poly.calculerPointIntermediaireSurPoly(indice, 1, L * float(k) / (kEchantillonsAngle - 1), cumul));
  return r;
}

}  // namespace

// The angle measured along the surface between the geodesic from U2 to V2 and the one from
// U1 to V1 (the straight segment when there is none, or U1 and V1 are one point), summed
// over 15 samples of each; p_angle, the plain angle, without the first geodesic.
double t_gaugeParameters::angleDeveloppe(const t_vect3 P[4], bool p_memesPremiers, double p_angle) {
  double angle = p_angle;
  // The geodesic between the second points: tried both ways, blended from the two
  // attempts when both came near their far ends.
  const double t = actions_distanceCarre(P[1], P[3]) / 10000;
  bool proche1 = false, proche2 = false;
  std::unique_ptr<t_polygone_3d> essai1, essai2;
  std::unique_ptr<t_polygone_3d> g = actions_essaiGeodesique(f_voileSk, f_planDeCoupeTempRef.get(), P[1], P[3],
                                                             kPrecisionGeodesique, t, &proche1, &essai1);
  if (!g) {
    g = actions_essaiGeodesique(f_voileSk, f_planDeCoupeTempRef.get(), P[3], P[1], kPrecisionGeodesique, t,
                                &proche2, &essai2);
    // The second attempt ran backwards and must be turned round before use. The blend needs both
    // attempts to have come near their ends, and it is dropped again if it holds a coordinate that
    // is not finite.
    if (g) actions_inverser(*g);
    else if (proche1 && proche2 && essai1 && essai2 && essai2->Count() >= 2) {
      actions_inverser(*essai2);
      g = TransitionProgressivePoly3d(*essai1, *essai2, true);
      if (g && !actions_polyFini(*g)) g.reset();
    }
  }
  if (g && g->Count() >= 2) {
    const std::vector<t_vect3> premiers = actions_echantillons(*g);
    std::vector<t_vect3> seconds;
    if (!p_memesPremiers) {
      // The first points may lie very close together; the lower limit keeps the tolerance from
      // shrinking to nothing.
      const double t2 = std::max(actions_distanceCarre(P[0], P[2]), 1e-6) / 10000;
      std::unique_ptr<t_polygone_3d> h = actions_essaiGeodesique(f_voileSk, f_planDeCoupeTempRef.get(), P[0],
                                                                 P[2], kPrecisionGeodesique, t2, nullptr, nullptr);
      if (!h) {
        h = actions_essaiGeodesique(f_voileSk, f_planDeCoupeTempRef.get(), P[2], P[0], kPrecisionGeodesique, t2,
                                    nullptr, nullptr);
        if (h) actions_inverser(*h);
      }
      if (h && h->Count() >= 2) seconds = actions_echantillons(*h);
    }
    // When both directions start from the same point, all these samples fall on it and the sum
    // opens like a fan around it.
    if (seconds.empty())
      for (int32_t k = 0; k < kEchantillonsAngle; ++k)
        seconds.push_back(actions_interpoler(P[0], P[2], double(k) / (kEchantillonsAngle - 1)));
    double somme = 0;
    // Fourteen small angles between neighbouring rungs, each rung joining a sample of one curve to
    // its partner on the other. A fan of 14 steps of 2 degrees gives 28. A sum that is not finite
    // leaves the plain angle.
    for (int32_t i = 0; i + 1 < kEchantillonsAngle; ++i)
      somme += angle_vecteurs_3d(actions_moins(premiers[size_t(i)], seconds[size_t(i)]),
                                 actions_moins(premiers[size_t(i + 1)], seconds[size_t(i + 1)]));
    if (std::isfinite(somme)) angle = somme;
  }
  return angle;
}

void t_gaugeParameters::calculAngle(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj) {
  if (!actions_tailleSuffit(ANGLE, p_in, p_out)) return;
  bool sans[4] = {};
  t_vect3 P[4];
  // The four inputs are two directions, from the first point to the second and from the third to
  // the fourth. One missing point is enough to give an angle of 0.
  for (int k = 0; k < 4; ++k) P[k] = GetMarkagePoint(p_in[size_t(k)], sans[k]).Position;
  double angle = 0;
  if (!sans[0] && !sans[1] && !sans[2] && !sans[3]) {
    angle = angle_vecteurs_3d(actions_moins(P[1], P[0]), actions_moins(P[3], P[2]));
    if (p_in[4] == "1") {
      // Compared by name and not by position. The flag is part of the key, because it changes the
      // result for the same four positions.
      const bool memesPremiers = p_in[0] == p_in[2];
      auto [it, nouvelle] = memoRecherches().angles.try_emplace(
          (actions_Cle{} << P[0] << P[1] << P[2] << P[3] << memesPremiers).octets);
      if (nouvelle) it->second = angleDeveloppe(P, memesPremiers, angle);
      angle = it->second;
    }
  }
  // The angle is carried by a curve without polyline or end points, which serves only to hold the
  // value and its type. The value is in radians.
  t_markageCourbe c = actions_courbe(p_out[0], nullptr, {}, {});
  c.NomsPointsAssocies->Clear();
  c.Dessiner = false;
  c.AfficherNomCourbe = false;
  c.FormulaValue = std::isfinite(angle) ? float(angle) : 0.f;
  c.FormulaTypeMesure = TM_ANGLE;
  enregistrerAction(ANGLE, p_in, p_out, {actions_enrCourbe(0, c)}, p_indiceMaj);
}
