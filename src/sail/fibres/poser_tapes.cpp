// The tape laying of a zone: per tape script the tape lines (density cuts, rosette or
// parallel), their adjustment to the outline, the side counts and convergence points, the
// cut into straight tapes across the scarf joints, the tapes put onto the sail with their
// overlaps; then the finishing of every tape (centre lines, convergence degression,
// prolongations, minimum length, clean-up) and its marks and exports.

#include "sail/fibres/poser_tapes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "sail/fibres/decoupe_tapes.h"
#include "sail/fibres/tapes.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/voile_zones.h"

using namespace dbl;

namespace {

// Flatness: corner heights and cant tops within 1e-6, section depths within 1.1e-4.
constexpr double kToleranceHauteurPlate = 1e-6;
constexpr double kToleranceCreuxPlat = 1.1e-4;
// Largest tape width before any script is seen.
constexpr float kLargeurTapeInitiale = -1e10f;
// A margin narrower than this is no margin; the zone margin is never below 0.001.
constexpr float kLargeurMargeNulle = 1e-5f;
constexpr float kMargeZoneMin = 0.001f;
// The margin polygon's simplification and arc precision.
constexpr float kOptimDistanceMargeTapes = 0.001f;
constexpr float kOptimAngleMargeTapes = 0.0872665f;
constexpr float kArcDistanceMargeTapes = 0.01f;
constexpr float kArcAngleMargeTapes = 0.034906585f;
// Scarf seams run past both ends by their developed length, at least this much.
constexpr float kProlongationScarfMin = 0.5f;
// Outline adjustment: a point outside even at this tolerance is outside; a crossing is
// used at the start below 95 % of the line's points, at the end above 5 %.
constexpr float kToleranceContourTape = 0.001f;
constexpr double kFractionCroisementDebut = 0.95;
constexpr double kFractionCroisementFin = 0.05;
// Finishing: a prolongation under 0.001 is none; an end within 0.01 of the outline lies on
// it; centre-line points closer than 0.001 (squared 1e-6) to a neighbour go.
constexpr float kProlongationMin = 0.001f;
constexpr float kDistanceSurContour = 0.01f;
constexpr double kDistanceCarreeNettoyage = 1e-6;
// The degression: below this factor nothing moves; from this one every retreat is the radius.
constexpr float kFacteurDegressionMin = 0.001f;
constexpr float kFacteurDegressionMax = 0.999f;
// A rosette's second reference point lies this fraction of the batten away from the first.
constexpr float kEcartPointRosette = 0.1f;

// ---- Small geometry

// The crossings of a polyline with a closed outline: the index of the line's segment and
// the point, in the order of the line.
struct t_croisementTape {
  int32_t segment;
  t_vect2 point;
};

// Each segment of the line is solved against each outline segment as A + t·u = C + s·v. With A
// (0,0), B (4,0), C (1,-1) and D (1,1), det is 8, t is 0.25 and s is 0.5, which gives (1,0). The
// loop does not join the outline's last point to its first, so a closed outline must repeat its
// first point at the end.
std::vector<t_croisementTape> croisementsAvecContour(const t_polygone_2d& p_ligne, const t_polygone_2d& p_contour) {
  std::vector<t_croisementTape> res;
  for (int32_t i = 0; i + 1 < p_ligne.Count(); ++i) {
    const V2 A = of(p_ligne.get_element(i)), B = of(p_ligne.get_element(i + 1));
    std::vector<std::pair<double, V2>> surSegment;
    for (int32_t j = 0; j + 1 < p_contour.Count(); ++j) {
      const V2 C = of(p_contour.get_element(j)), D = of(p_contour.get_element(j + 1));
      const V2 u = B - A, v = D - C, w = C - A;
      const double det = cross(u, v);
      // Parallel segments have no single crossing and would divide by zero; a line running along
      // an outline edge therefore gives no crossing with that edge.
      if (std::fabs(det) < 1e-15) continue;
      const double t = cross(w, v) / det, s = cross(w, u) / det;
      // Both ends of both segments count, so a line passing exactly through an outline vertex can
      // be reported twice, once for each edge that meets there.
      if (t < 0 || t > 1 || s < 0 || s > 1) continue;
      surSegment.push_back({t, A + t * u});
    }
    // Outline segments are visited in outline order, so the hits on one line segment have to be
    // sorted by t. Callers rely on front() being the first crossing along the line and back() the
    // last.
    std::sort(surSegment.begin(), surSegment.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& c : surSegment) res.push_back({i, single(c.second)});
  }
  return res;
}

// The point at the developed distance p_d from the start (p_depuisDebut) or before the end.
t_vect3 pointALongueur(const t_polygone_3d& p_poly, double p_d, bool p_depuisDebut) {
  const int32_t n = p_poly.Count();
  if (n == 0) return {0, 0, 0};
  // Reading the points through this index mirror lets the same walk run from either end without
  // copying or reversing the polyline.
  auto point = [&](int32_t k) { return of(p_poly.get_element(p_depuisDebut ? k : n - 1 - k)); };
  double reste = std::max(0.0, p_d);
  for (int32_t k = 0; k + 1 < n; ++k) {
    const V3 A = point(k), B = point(k + 1);
    const double l = norm(B - A);
    // For points at 0, 1 and 3 on a straight line and a distance of 2 from the start, the first
    // segment uses up 1 and the remaining 1 is half of the second, giving the point at 2. The test
    // l > 0 keeps a zero-length segment out of the division.
    if (reste <= l && l > 0) return single(A + (reste / l) * (B - A));
    reste -= l;
  }
  // A distance longer than the polyline ends here, on the far end point, so the result never runs
  // past the line.
  return single(point(n - 1));
}

double longueurDev(const t_polygone_3d& p_poly) {
  double l = 0;
  for (int32_t k = 0; k + 1 < p_poly.Count(); ++k)
    l += norm(of(p_poly.get_element(k + 1)) - of(p_poly.get_element(k)));
  return l;
}

// Extends a centre line by p_d at its start or end along its end segment, the normal of
// the end copied for the new point.
void prolongerLigneCentrale(t_tape& p_tape, float p_d, bool p_debut) {
  t_polygone_3d& L = p_tape.polyPointsLigneCentrale();
  t_polygone_3d& N = p_tape.polyNormalesPointsLigneCentrale();
  const int32_t n = L.Count();
  // A line without a segment has no direction to extend along. Zero and negative lengths also
  // leave it unchanged, so this method lengthens and never shortens.
  if (n < 2 || p_d <= 0) return;
  const V3 bout = of(L.get_element(p_debut ? 0 : n - 1));
  const V3 voisin = of(L.get_element(p_debut ? 1 : n - 2));
  const double l = norm(bout - voisin);
  if (l <= 0) return;
  const t_vect3 P = single(bout + (p_d / l) * (bout - voisin));
  // A line that has no normals yet gets the z axis for its new point.
  const t_vect3 nrm = N.Count() > 0 ? N.get_element(p_debut ? 0 : N.Count() - 1) : t_vect3{0, 0, 1};
  // Point and normal go in at the same end, because the two polylines are read by the same index
  // later, for instance in the clean-up of FinirTapes_StringSail.
  if (p_debut) {
    L.inserer(P, 0);
    N.inserer(nrm, 0);
  } else {
    L.ajouter(P);
    N.ajouter(nrm);
  }
}

bool dansListeDebug(const std::string& p_liste, int32_t p_numero) {
  std::stringstream flux(p_liste);
  std::string element;
  while (std::getline(flux, element, ';')) {
    // std::stoi throws on text without a leading number or on a value out of range. The catch
    // drops that element alone, so "3;x;5" still matches 3 and 5.
    try {
      size_t lu = 0;
      const int v = std::stoi(element, &lu);
      if (v == p_numero) return true;
    } catch (...) {
    }
  }
  return false;
}

// ---- Per-call context

struct t_poseTapesContexte {
  bool voilePlate = false;
  float W = kLargeurTapeInitiale;
  bool aTapes = false;
  // Kept only until PoserTapes_StringSail has seen a valid tape script; it then becomes a
  // thousandth of the sail's or the zone's size.
  float toleranceSplit = 0.001f;
  std::vector<std::unique_ptr<t_polygone_2d>> coutScarfs;  // projected and extended
  std::unique_ptr<t_polygone_2d> contourRacine;             // before the offset
  // The first is the root outline grown by the widest tape and stays null without tape scripts or
  // a root outline; the second is this zone's own outline grown by the same width.
  // DecouperLigneEnTapes borrows both.
  std::unique_ptr<t_polygone_2d> limite, marge;
};

std::unique_ptr<t_polygone_2d> margeDe(const t_polygone_2d& p_poly, float p_marge) {
  return p_poly.get_polygone_marge2(p_marge, /*p_interieur=*/false, /*p_polyFerme=*/true,
                                    /*p_optimiserPolySource=*/true, /*p_optimiserPolyMarge=*/true,
                                    kOptimDistanceMargeTapes, kOptimAngleMargeTapes, kArcDistanceMargeTapes,
                                    kArcAngleMargeTapes);
}

// One tape vertex on the surface, its normal and whether it lies on it.
struct t_sommetTape {
  t_vect3 point, normale;
  bool surMoule;
};

// Drops a point of the reference plane onto the sail surface. The normal comes from the plane for
// a flat sail, from the triangle that was hit when there is one, and otherwise from a local
// approximation, so a vertex beside the mesh still gets one.
t_sommetTape sommetSurSurface(t_arbre_zones& p_zone, const t_vect2& p_point, bool p_voilePlate) {
  bool out = true, surMoule = false;
  t_vect3 normale{};
  t_triangleSurface* T = nullptr;
  t_triangleSurface* dernier = nullptr;
  const t_vect3 P = p_zone.Point_PlanRef_To_Surface(
      p_point, out, T, surMoule, normale, /*p_UseNearestTriangleIfNoInterFound=*/false, /*p_flatVoileSk=*/p_voilePlate,
      /*p_forceCalculNonFlatZone=*/false, {}, /*p_UseRefPlanOriginReplacementPoint=*/false,
      /*p_ExcludeSurfaceMargin=*/false, /*p_modeMultiThread=*/false, dernier);
  t_sommetTape s{P, {0, 0, 1}, !out};
  if (p_voilePlate)
    s.normale = p_zone.contour()->PlanRef_Normale();
  else if (T)
    s.normale = T->normal;
  else
    s.normale = p_zone.CalculNormaleLocaleApprox(P);
  return s;
}

t_vect3 pointSurSurface(t_arbre_zones& p_zone, const t_vect2& p_point, bool p_voilePlate) {
  return sommetSurSurface(p_zone, p_point, p_voilePlate).point;
}

// ---- Steps of one script

// Extends or cuts back a line's ends to the zone's projected outline.
void ajusterLigneAuContour(t_polygone_2d& pv_ligne, int32_t p_code, const t_polygone_2d& p_contour) {
  if (pv_ligne.Count() < 2) return;
  // Code 0 stands for the start of the line, 1 for its end and 2 for both. With any other code the
  // line keeps its ends as they are.
  if (p_code == 0 || p_code == 2) {
    const t_vect2 P = pv_ligne.get_element(0);
    if (p_contour.est_interieur(P)) {
      // An inside start is lengthened up to the outline. A start within 0.001 of the outline
      // passes neither test and stays where it is.
      pv_ligne.ProlongerJusquAuContour(/*p_debut=*/true, p_contour, /*p_useInterExtremes=*/false);
    } else if (!p_contour.est_interieur_eps(P, kToleranceContourTape)) {
      const auto c = croisementsAvecContour(pv_ligne, p_contour);
      if (!c.empty() && c.front().segment < kFractionCroisementDebut * pv_ligne.Count()) {
        // Everything before the first crossing goes, then the crossing becomes the new start. With
        // a crossing on segment 2, points 0, 1 and 2 are removed and the old point 3 follows the
        // inserted one.
        for (int32_t k = 0; k <= c.front().segment; ++k) pv_ligne.supprimer_element(0);
        pv_ligne.inserer(c.front().point, 0);
      }
    }
  }
  if (pv_ligne.Count() >= 2 && (p_code == 1 || p_code == 2)) {
    // The end point and the crossings are read afresh, since the start step may have removed or
    // added points and shifted the indices.
    const t_vect2 P = pv_ligne.get_element(pv_ligne.Count() - 1);
    if (p_contour.est_interieur(P)) {
      pv_ligne.ProlongerJusquAuContour(/*p_debut=*/false, p_contour, /*p_useInterExtremes=*/false);
    } else if (!p_contour.est_interieur_eps(P, kToleranceContourTape)) {
      const auto c = croisementsAvecContour(pv_ligne, p_contour);
      if (!c.empty() && c.back().segment > kFractionCroisementFin * pv_ligne.Count()) {
        while (pv_ligne.Count() > c.back().segment + 1) pv_ligne.supprimer_element(pv_ligne.Count() - 1);
        // The line has been cut to the points up to the start of the crossed segment, so for a
        // crossing on segment 40 points 0 to 40 stay and the crossing follows them.
        pv_ligne.ajouter(c.back().point);
      }
    }
  }
}

// Each side's convergence point: the mean of the ends counted on it, put on the surface.
void poserConvergences(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, const V2& p_somme0, const V2& p_somme100,
                       bool p_voilePlate) {
  // A side without counted ends keeps the zero point its caller has set, and the test also
  // prevents a division by zero. The mean is taken in the reference plane and then put on the
  // surface, as a mean of 3D points could lie off a curved sail.
  if (p_script.f_OutputTapeQtyCote0Percent > 0)
    p_script.f_OutputTapePtConvergenceCote0Percent =
        pointSurSurface(p_zone, single((1.0 / p_script.f_OutputTapeQtyCote0Percent) * p_somme0), p_voilePlate);
  if (p_script.f_OutputTapeQtyCote100Percent > 0)
    p_script.f_OutputTapePtConvergenceCote100Percent =
        pointSurSurface(p_zone, single((1.0 / p_script.f_OutputTapeQtyCote100Percent) * p_somme100), p_voilePlate);
}

// The side counts and convergence points of a script from its lines.
void compterLignes(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, const t_liste_polygone_2d& p_lignes,
                   const t_liste_indice& p_codes, bool p_voilePlate) {
  // The counts are increased, not set, so the script's counters must be zero on entry;
  // PoserTapes_StringSail clears them for each script. There must be a code for each line, which
  // is why the caller pads the codes with -1.
  V2 somme0{0, 0}, somme100{0, 0};
  for (int32_t i = 0; i < p_lignes.Count(); ++i) {
    const t_polygone_2d* L = p_lignes.get_element(i);
    if (!L || L->Count() < 1) continue;
    const int32_t code = p_codes.get_valeur(i);
    if (code == 0 || code == 2) {
      ++p_script.f_OutputTapeQtyCote0Percent;
      somme0 = somme0 + of(L->get_element(0));
    }
    if (code == 1 || code == 2) {
      ++p_script.f_OutputTapeQtyCote100Percent;
      somme100 = somme100 + of(L->get_element(L->Count() - 1));
    }
  }
  poserConvergences(p_zone, p_script, somme0, somme100, p_voilePlate);
}

// The same from laid tapes: their extremity codes and their ends.
void recompterTapes(t_arbre_zones& p_zone, t_ScriptStringSail& p_script,
                    const std::vector<std::unique_ptr<t_tape>>& p_tapes, bool p_voilePlate) {
  // The counts made from the lines no longer hold once tapes have been dropped, so counts and
  // points restart from zero here.
  p_script.f_OutputTapeQtyCote0Percent = 0;
  p_script.f_OutputTapeQtyCote100Percent = 0;
  p_script.f_OutputTapePtConvergenceCote0Percent = {0, 0, 0};
  p_script.f_OutputTapePtConvergenceCote100Percent = {0, 0, 0};
  t_contour_zone* O = p_zone.contour();
  V2 somme0{0, 0}, somme100{0, 0};
  for (const auto& t : p_tapes) {
    const int32_t c = t->f_tapeIsExtreme;
    if (c == 0 || c == 2) {
      ++p_script.f_OutputTapeQtyCote0Percent;
      // The tape ends are 3D points. They go back to the reference plane so that the sums have the
      // same form as those made from the lines.
      somme0 = somme0 + of(O->Projeter_Point3d_Sur_PlanRef(t->f_Pt1));
    }
    if (c == 1 || c == 2) {
      ++p_script.f_OutputTapeQtyCote100Percent;
      somme100 = somme100 + of(O->Projeter_Point3d_Sur_PlanRef(t->f_Pt2));
    }
  }
  poserConvergences(p_zone, p_script, somme0, somme100, p_voilePlate);
}

// The code of piece k of p_n pieces of a line of code p_code.
int32_t codeMorceau(int32_t p_code, int32_t k, int32_t p_n) {
  // Only the outer pieces can inherit an end of the line. A line of code 2 cut into three gives 0,
  // -1 and 1, so each side still counts it once; a line left whole keeps its code.
  if (p_n == 1) return p_code;
  if (k == 0) return (p_code == 0 || p_code == 2) ? 0 : -1;
  if (k == p_n - 1) return (p_code == 1 || p_code == 2) ? 1 : -1;
  return -1;
}

// Keeps every second tape in nearest-neighbour order of their midpoints.
void garderPasses(std::vector<std::unique_ptr<t_tape>>& pv_tapes, int32_t p_garder) {
  const size_t n = pv_tapes.size();
  if (n == 0) return;
  // Midpoints stand for the tapes, so the walk from tape to nearest unvisited tape follows their
  // position on the sail and not their order in the list. The search compares all pairs, so its
  // cost grows with the square of the number of tapes.
  std::vector<V3> milieux;
  for (const auto& t : pv_tapes) milieux.push_back(0.5 * (of(t->f_Pt1) + of(t->f_Pt2)));
  std::vector<bool> visite(n, false), garde(n, false);
  bool drapeau = true;
  size_t courant = 0;
  for (size_t v = 0; v < n; ++v) {
    // The flag turns before its first use and is false for the first tape visited. With midpoints
    // at 0, 1, 2 and 3 in that order, p_garder 1 keeps the tapes at 1 and 3, and another value
    // keeps those at 0 and 2.
    drapeau = !drapeau;
    visite[courant] = true;
    garde[courant] = (p_garder == 1) ? drapeau : !drapeau;
    double meilleur = 1e300;
    size_t suivant = courant;
    for (size_t j = 0; j < n; ++j)
      if (!visite[j]) {
        const double d = norm2(milieux[j] - milieux[courant]);
        // The strict comparison gives a tie to the lower index, which keeps the walk repeatable.
        if (d < meilleur) {
          meilleur = d;
          suivant = j;
        }
      }
    courant = suivant;
  }
  // The kept tapes are collected in their original order, not in the order of the walk; the others
  // are freed when the old vector is replaced.
  std::vector<std::unique_ptr<t_tape>> restants;
  for (size_t j = 0; j < n; ++j)
    if (garde[j]) restants.push_back(std::move(pv_tapes[j]));
  pv_tapes = std::move(restants);
}

// ---- Reference points of the rosette and parallel modes

struct t_pointReferenceTape {
  std::string nom;
  t_vect3 point;
};

struct t_pointsReferenceScript {
  t_vect3 point1{0, 0, 0}, point2{0, 0, 0};
  bool trouves = false;
};

// Looks for the two points first in the sail's list of named points, then on the batten plan.
// Whatever fails on the way returns with trouves false and both points at zero, and the caller
// passes that flag on to the line calculation.
t_pointsReferenceScript pointsReference(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, int32_t p_m,
                                        std::vector<t_pointReferenceTape>& pv_rassembles) {
  t_pointsReferenceScript r;
  const int32_t type = p_script.f_tapeAttachToType;
  if (type != 0 && type != 1) return r;
  const bool rosette = p_script.f_tapeScriptMode == 3;
  const std::string base = "#RefPt#" + p_zone.f_identificateurZone;
  const std::string nom1 = base + (rosette ? "_RosetteScriptRef_" : "_Parallel1ScriptRef_") + std::to_string(p_m);
  const std::string nom2 = base + (rosette ? "_Rosette2ScriptRef_" : "_Parallel2ScriptRef_") + std::to_string(p_m);
  t_plan_zones* plan = p_zone.parent();
  t_voile_zones* voile = plan ? plan->parent() : nullptr;
  if (!voile) return r;
  // Once the sail has these lists they alone decide: if one of the two names is absent, the points
  // count as not found and the batten plan is not tried.
  if (voile->f_listePtsRefPanneau3d2d && voile->f_listeNomPtsRefPanneau3d2d) {
    const TStringList& noms = *voile->f_listeNomPtsRefPanneau3d2d;
    int32_t i1 = -1, i2 = -1;
    for (int32_t i = 0; i < noms.Count(); ++i) {
      // The first entry of a given name wins; later duplicates are ignored.
      if (noms[i] == nom1 && i1 < 0) i1 = i;
      if (noms[i] == nom2 && i2 < 0) i2 = i;
    }
    const int32_t n = voile->f_listePtsRefPanneau3d2d->Count();
    if (i1 >= 0 && i2 >= 0 && i1 < n && i2 < n) {
      r.point1 = voile->f_listePtsRefPanneau3d2d->get_element(i1);
      r.point2 = voile->f_listePtsRefPanneau3d2d->get_element(i2);
      r.trouves = true;
    }
    // Points taken from the list are not added to pv_rassembles, so only those computed from a
    // batten or slide are marked later.
    return r;
  }
  t_plan_zones* lattes = voile->PlanDeLattes();
  t_arbre_zones* racine = lattes ? lattes->arbre_zones() : nullptr;
  if (!racine) return r;
  // Counts only the seams of the wanted type, from 0. With a slide, a batten and a batten, type 0
  // and index 1 select the third seam. The increment sits after the type test in the same
  // condition, so a seam of another type must not reach it.
  int32_t compte = -1;
  for (int32_t i = 0; i < racine->NbCoutures(); ++i) {
    t_couture* c = racine->get_couture(i);
    if (!c) continue;
    const t_TypeCouture tc = c->TypeCouture();
    const bool convient = type == 0 ? (tc == H_Batten || tc == H_FullBatten) : tc == H_Slide;
    if (!convient || ++compte != p_script.f_tapeAttachToIndex) continue;
    auto poly = couture_ops::get_polygone_3d_latte(*c);
    if (!poly || poly->Count() < 2) return r;
    const float ldev = poly->longueur_dev();
    const float pos1 = p_script.f_tapeAttachToPos;
    float pos2 = p_script.f_tapeAttachToPos2;
    // A rosette needs its second point only for a direction, so it is derived from the first: 0.3
    // gives 0.4, and 0.8 gives 0.7, which keeps it on the batten. On a slide the step is added at
    // any position. The parallel mode uses the script's own second position.
    if (rosette) pos2 = (pos1 > 0.5f && type != 1) ? pos1 - kEcartPointRosette : pos1 + kEcartPointRosette;
    r.point1 = poly->PointaRel(pos1, ldev, false);
    r.point2 = poly->PointaRel(pos2, ldev, false);
    r.trouves = true;
    // PoserTapes_StringSail places marking nodes under these names, built by the same pattern as
    // the names searched for in the sail's list.
    pv_rassembles.push_back({nom1, r.point1});
    pv_rassembles.push_back({nom2, r.point2});
    // This writes to the script itself: a rosette attached to a batten records the developed
    // length of that batten.
    if (rosette && type == 0) p_script.f_tapeRosetteLongueurLatteRef = ldev;
    return r;
  }
  return r;
}

}  // namespace

// ---- Public helpers

bool VoileEstPlate(const t_voile_zones* p_voile) {
  // A sail without a skeleton counts as flat. Otherwise the corners, the cant of the four sides
  // and the depth of the control sections are tested in turn, and the first value over its
  // tolerance ends the search.
  const t_skeleton* sk = p_voile ? p_voile->skeleton() : nullptr;
  if (!sk) return true;
  const t_triangle& T = sk->f_triangle;
  for (const t_vect3& p : {T.amure, T.drisse, T.ecoute, T.corne})
    if (std::fabs(p[2]) > kToleranceHauteurPlate) return false;
  if (const t_Contour* C = sk->f_Contour.get()) {
    for (t_bicourbe* bord : {C->f_chute.get(), C->f_corne.get(), C->f_guindant.get(), C->f_bordure.get()}) {
      // A side that is absent or has no cant curve cannot make the sail curved, so it is passed
      // over.
      if (!bord || !bord->f_devers) continue;
      const t_vect2 sommet = bord->devers().point_controle_adim(t_courbe_cubik::kIdPointCreux);
      if (std::fabs(sommet[1]) > kToleranceHauteurPlate) return false;
    }
  }
  if (const t_Sections* S = sk->f_SectionsDeControle.get())
    for (int32_t i = 0; i < S->Count(); ++i) {
      t_Profil* p = S->get_Section(i);
      if (p && std::fabs(p->point_controle_adim(t_courbe_cubik::kIdPointCreux)[1]) > kToleranceCreuxPlat) return false;
    }
  return true;
}

// Turns each segment of a piece into one straight tape between two surface points, so a piece of
// four points gives three tapes. They share p_idPass, which ties them together as one pass, and
// are added at the end of pv_tapes.
void TapesDuMorceau(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, const t_morceauTape& p_morceau,
                    int32_t p_code, int32_t p_idPass, bool p_pourMiseAPlat2D, bool p_voilePlate,
                    std::vector<std::unique_ptr<t_tape>>& pv_tapes) {
  const t_polygone_2d& P = *p_morceau.points;
  const int32_t k = P.Count();
  if (k < 2) return;
  std::vector<t_sommetTape> sommets;
  // All vertices are put on the surface once, so two neighbouring tapes start from exactly the
  // same joint point and normal.
  for (int32_t i = 0; i < k; ++i) sommets.push_back(sommetSurSurface(p_zone, P.get_element(i), p_voilePlate));
  // Each of two neighbours runs half the overlap past their joint: with 0.04, both go 0.02 beyond
  // it and cover each other over 0.04 when they are in line. The outer ends of the piece are not
  // moved.
  const double demi = p_script.f_tapeOverlap / 2.0;
  const int32_t nb = k - 1;
  for (int32_t i = 0; i < nb; ++i) {
    auto t = std::make_unique<t_tape>();
    const V3 A = of(sommets[size_t(i)].point), B = of(sommets[size_t(i + 1)].point);
    const double l = norm(B - A);
    // Coincident vertices have no direction; the zero vector then leaves both ends in place and
    // avoids dividing by zero.
    const V3 d = l > 0 ? (1.0 / l) * (B - A) : V3{0, 0, 0};
    t->f_Pt1 = single(i > 0 ? A - demi * d : A);
    t->f_Pt2 = single(i < nb - 1 ? B + demi * d : B);
    t->f_NormalePt1 = sommets[size_t(i)].normale;
    t->f_NormalePt2 = sommets[size_t(i + 1)].normale;
    // The flags belong to the vertices before the overlap shift, not to the shifted ends.
    t->f_Pt1IniOnMould = sommets[size_t(i)].surMoule;
    t->f_Pt2IniOnMould = sommets[size_t(i + 1)].surMoule;
    t->f_SourceScript = &p_script;
    t->f_idPass = p_idPass;
    t->f_idSection = p_pourMiseAPlat2D ? p_morceau.idSection : -1;
    // Only the outer ends of the piece carry its prolongations; inner joints get zero, otherwise
    // the tapes would be lengthened there on top of their overlap. FinirTapes_StringSail applies
    // these values.
    t->f_prolongationTape = {i == 0 ? p_morceau.prolongationDebut : 0.0f,
                             i == nb - 1 ? p_morceau.prolongationFin : 0.0f};
    if (nb == 1)
      t->f_tapeIsExtreme = p_code;
    else if (i == 0 && (p_code == 0 || p_code == 2))
      t->f_tapeIsExtreme = 0;
    else if (i == nb - 1 && (p_code == 1 || p_code == 2))
      t->f_tapeIsExtreme = 1;
    else
      t->f_tapeIsExtreme = -1;
    pv_tapes.push_back(std::move(t));
  }
}

std::vector<double> ReculsDegressionTapes(int32_t p_n, float p_facteur, float p_rayon) {
  std::vector<double> c(size_t(std::max(p_n, 0)), 0.0);
  if (p_n < 1) return c;
  // The tangent below grows without bound as the factor nears 1, so that end of the range is
  // answered directly, with the first tape retreating as well.
  if (p_facteur >= kFacteurDegressionMax) {
    std::fill(c.begin(), c.end(), double(p_rayon));
    return c;
  }
  // Maps the factor from 0..1 to -1..1. The sign tells whether the steps shrink or grow, and the
  // size sets the ratio r between one step and the next: 0.75 gives e = 0.5 and r = 2.
  const double e = (double(p_facteur) - 0.5) * 2;
  const double r = 1 + std::tan(std::fabs(e) * pi / 2);
  std::vector<double> g;
  double gi = 1, S = 0;
  for (int32_t i = 0; i < p_n - 1; ++i) {
    gi = e > 0 ? gi / r : gi * r;
    g.push_back(gi);
    S += gi;
  }
  // The last retreat is set to the radius outright, so rounding in the running sum cannot make it
  // miss.
  c.back() = p_rayon;
  double cumul = 0;
  for (int32_t i = 1; i < p_n - 1; ++i) {
    cumul += g[size_t(i - 1)];
    c[size_t(i)] = S > 0 ? std::clamp(double(p_rayon) * cumul / S, 0.0, double(p_rayon)) : 0.0;
  }
  return c;
}

// Hands the retreats out in tape order. The first tape gets the smallest, the last tape the second
// smallest, and the tapes between share the rest, so the two outer tapes stay closest to the
// convergence point.
std::vector<double> ReculsAttribuesDegressionTapes(int32_t p_n, float p_facteur, float p_rayon, float p_aleatoire) {
  std::vector<double> c = ReculsDegressionTapes(p_n, p_facteur, p_rayon);
  std::vector<double> res;
  if (p_n < 1) return res;
  res.push_back(c[0]);
  if (p_n == 1) return res;
  std::vector<double> restants(c.begin() + 2, c.end());
  // The fraction is dropped and the result is the number of retreats skipped after each draw. At 0
  // the middle tapes receive them in rising order.
  int32_t a = p_aleatoire > 0 ? int32_t(std::trunc(p_aleatoire)) : 0;
  size_t index = 0;
  std::vector<double> milieu;
  for (int32_t k = 0; k < p_n - 2; ++k) {
    // Past the end, the draw restarts at the front with a step smaller by one. For seven tapes and
    // a step of 1, the middle ones get c2, c4, c6 and then c3, c5. There are as many draws as
    // values, so the list is not empty at a draw.
    if (index >= restants.size()) {
      index = 0;
      a = std::max(0, a - 1);
    }
    milieu.push_back(restants[index]);
    restants.erase(restants.begin() + std::ptrdiff_t(index));
    index += size_t(a);
  }
  res.insert(res.end(), milieu.begin(), milieu.end());
  res.push_back(c[1]);
  return res;
}

// Works on one script and one side. The tapes whose end lies less than a tape width from the
// convergence point are gathered, and from three on their ends are pulled back along their centre
// lines. The centre lines must exist beforehand and are not updated here; the caller recomputes
// them.
void DegressionTapesConvergence(const t_ScriptStringSail& p_script, t_liste_tape& p_tapes, bool p_cote0,
                                std::vector<t_tape*>& pv_rassembles, const t_vect3& p_pointConvergence) {
  // With this return nothing is gathered, so the tapes of such a script remain open to their
  // prolongations later.
  if (p_script.f_tapeDegressionFactor <= kFacteurDegressionMin) return;
  const double w2 = double(p_script.f_tapeWidth) * p_script.f_tapeWidth;
  std::vector<t_tape*> rassembles;
  for (const auto& t : p_tapes.Items())
    if (t && t->f_SourceScript == &p_script &&
        norm2(of(p_cote0 ? t->f_Pt1 : t->f_Pt2) - of(p_pointConvergence)) < w2)
      rassembles.push_back(t.get());
  const int32_t n = int32_t(rassembles.size());
  if (n >= 3) {
    const std::vector<double> reculs = ReculsAttribuesDegressionTapes(
        n, p_script.f_tapeDegressionFactor, p_script.f_tapeDegressionRadius, p_script.f_tapeDegressionRandomNess);
    for (int32_t k = 0; k < n; ++k) {
      t_tape& t = *rassembles[size_t(k)];
      // A tape without a centre line keeps its end but still uses up its retreat, as the retreats
      // go by position in the gathered list.
      if (!t.f_polyPointsLigneCentrale) continue;
      if (p_cote0)
        t.f_Pt1 = pointALongueur(*t.f_polyPointsLigneCentrale, reculs[size_t(k)], /*p_depuisDebut=*/true);
      else
        t.f_Pt2 = pointALongueur(*t.f_polyPointsLigneCentrale, reculs[size_t(k)], /*p_depuisDebut=*/false);
    }
  }
  // Groups too small to be pulled back are gathered too. The list therefore also tells
  // FinirTapes_StringSail which ends must not be prolonged, and each tape appears in it once.
  for (t_tape* t : rassembles)
    if (std::find(pv_rassembles.begin(), pv_rassembles.end(), t) == pv_rassembles.end()) pv_rassembles.push_back(t);
}

// ---- The laying

void zone_fibres::PoserTapes_StringSail(
    t_arbre_zones& p_zone, bool p_modeRepresentation, t_liste_3dAdevelopper* p_liste_maillage, bool p_calculs2d,
    int32_t p_type, bool /*p_DoubleMarksForReefEyelets*/, bool /*p_MarkToCross*/, bool /*p_UseDifferentMarks*/,
    float /*p_CrossSize*/, t_liste_polygone_3d* p_listePoly3dExport, t_liste_polygone_3d* p_listePoly3dNormalesExport,
    TStringList* p_listeLayerIdent, std::vector<t_ScriptStringSail*>* p_listeRefScript,
    t_liste_indice* p_listeIdSection, t_liste_indice* p_listeIdPass, bool p_plotOnlyPtsReferences,
    bool p_pourMiseAPlat2D) {
  t_poseTapesContexte ctx;
  t_voile_zones* voile = VoileDeZone(p_zone);
  ctx.voilePlate = VoileEstPlate(voile);
  if (!p_zone.f_donneesFibres.f_liste_tape) p_zone.f_donneesFibres.f_liste_tape = std::make_unique<t_liste_tape>();
  // A run for the reference points alone lays no tape, so the tapes from an earlier laying must
  // survive it.
  if (!p_plotOnlyPtsReferences) p_zone.f_donneesFibres.f_liste_tape->vider();
  t_contour_zone* O = p_zone.contour();
  t_liste_ScriptStringSail* scripts = p_zone.f_donneesFibres.f_ListeScriptStringSail.get();
  if (!O || !scripts) return;

  std::string erreur;
  for (int32_t m = 0; m < scripts->Count(); ++m) {
    const t_ScriptStringSail* s = scripts->get_ScriptStringSail(m);
    if (s && s->IsTapeScript() && s->IsValid(erreur)) {
      ctx.aTapes = true;
      // One width serves the whole zone: the margins are built for the widest valid tape script,
      // before any script is laid.
      ctx.W = std::max(ctx.W, s->f_tapeWidth);
    }
  }

  t_polygone_2d& contourZone = *O->Get_polygone_projete();
  if (ctx.aTapes) {
    if (voile && voile->skeleton()) {
      const t_triangle& T = voile->skeleton()->f_triangle;
      const double d1 = norm(of(T.drisse) - of(T.amure)), d2 = norm(of(T.ecoute) - of(T.amure));
      // The longer of the two distances from the amure corner sets the scale: 18 and 6 give a
      // tolerance of 0.018.
      ctx.toleranceSplit = float(std::max(d1, d2) / 1000);
    } else {
      ctx.toleranceSplit = contourZone.LongueurDiagonaleApprox() / 1000;
    }
    t_plan_zones* coupe = voile ? voile->PlanDeCoupe() : nullptr;
    if (t_arbre_zones* racineCoupe = coupe ? coupe->arbre_zones() : nullptr)
      for (int32_t i = 0; i < racineCoupe->NbCoutures(); ++i) {
        t_couture* c = racineCoupe->get_couture(i);
        if (!c) continue;
        t_polygone_3d& p3 = c->polygone3d();
        if (p3.Count() < 2) continue;
        auto p2 = O->Projeter_Poly3d_Sur_PlanRef(p3);
        // Each end grows by the seam's own 3D length, so a seam of 3 reaches about 9, while one of
        // 0.2 gains 0.5 at each end. Lines passing beyond the seam's real ends can then still meet
        // it.
        p2->prolongerDe(std::max(p3.longueur_dev(), kProlongationScarfMin), true, true);
        ctx.coutScarfs.push_back(std::move(p2));
      }
    // The limit is taken from the root zone of the plan, not from this zone, and projected onto
    // this zone's reference plane so that it can be compared with the tape lines.
    t_arbre_zones* racine = p_zone.f_parent ? p_zone.f_parent->arbre_zones() : &p_zone;
    if (racine && racine->contour() && racine->contour()->polygone())
      ctx.contourRacine = O->Projeter_Poly3d_Sur_PlanRef(*racine->contour()->polygone());
    if (ctx.contourRacine)
      ctx.limite = ctx.W >= kLargeurMargeNulle ? margeDe(*ctx.contourRacine, ctx.W)
                                                : std::make_unique<t_polygone_2d>(*ctx.contourRacine);
  }
  // Without a valid tape script the width is still its large negative start value; the minimum
  // turns that into a usable outward margin.
  ctx.marge = margeDe(contourZone, std::max(ctx.W, kMargeZoneMin));

  std::vector<t_pointReferenceTape> pointsRassembles;
  int32_t idPiece = 0;
  for (int32_t m = 0; m < scripts->Count(); ++m) {
    t_ScriptStringSail* script = scripts->get_ScriptStringSail(m);
    if (!script) continue;
    // The outputs are cleared before the script is tested, so a script that is skipped, or that
    // finds no line, does not keep results from an earlier laying.
    script->f_OutputTapeQtyCote0Percent = 0;
    script->f_OutputTapeQtyCote100Percent = 0;
    script->f_OutputTapePtConvergenceCote0Percent = {0, 0, 0};
    script->f_OutputTapePtConvergenceCote100Percent = {0, 0, 0};
    if (!script->IsTapeScript() || !script->IsValid(erreur)) continue;
    idPiece = 0;

    if (p_modeRepresentation) {
      int32_t n = std::max(script->f_NbPassesReel, 1);
      if (voile && voile->maxNumberDisplayedPasses > 0) n = std::min(n, voile->maxNumberDisplayedPasses);
      script->f_NbPassesRepresentation = n;
    }

    t_ListeCourbes courbes;
    t_liste_Boolean estContour;
    t_liste_vect2 milieux;
    t_liste_polygone_2d polysSupport;
    zone_fibres::RecupereCourbesSupport_StringSail(p_zone, *script, courbes, estContour, milieux, &polysSupport);
    if (courbes.Count() >= 2)
      zone_fibres::AdjustCourbesSupportTropProchesOuCroises_StringSail(p_zone, courbes, estContour,
                                                                       script->f_MinimumWidth,
                                                                       /*p_decalleCourbesSupportOutline=*/true);

    // Scarf lines along the first-to-last direction.
    std::vector<std::unique_ptr<t_polygone_2d>> centres, lim0, lim1;
    // Two seams are the least that give a direction from the first to the last. With fewer, no
    // scarf line is built and the tapes are cut without scarf joints.
    if (ctx.coutScarfs.size() >= 2) {
      auto milieu = [](const t_polygone_2d& p) { return of(p.PointaRel(0.5f, p.longueur_dev(), false)); };
      const V2 dir = milieu(*ctx.coutScarfs.back()) - milieu(*ctx.coutScarfs.front());
      for (const auto& sc : ctx.coutScarfs) {
        // The projected seams serve every script of the zone, so the turning is done on a copy.
        t_polygone_2d seam(*sc);
        // Left and right depend on a line's direction of travel. Turning the seams that run
        // against dir gives the offsets below the same meaning on all of them.
        if (dot(of(seam.VectCorde()), dir) < 0) seam.inverser();
        auto C = std::make_unique<t_polygone_2d>(), A = std::make_unique<t_polygone_2d>(),
             B = std::make_unique<t_polygone_2d>();
        seam.RecupererPolyRecouvrement(script->f_tapeScarfOffset, /*p_onLeft=*/false, C.get());
        // The two limits lie half the scarf overlap to the right and left of the centre line: an
        // overlap of 0.1 puts them 0.05 away on each side.
        C->RecupererPolyRecouvrement(script->f_tapeScarfOverlap / 2, /*p_onLeft=*/false, A.get());
        C->RecupererPolyRecouvrement(script->f_tapeScarfOverlap / 2, /*p_onLeft=*/true, B.get());
        centres.push_back(std::move(C));
        lim0.push_back(std::move(A));
        lim1.push_back(std::move(B));
      }
    }

    // Tape lines by mode.
    t_liste_polygone_2d lignes;
    t_liste_indice codes;
    const int32_t mode = script->f_tapeScriptMode;
    if (mode == 2 || mode == 3) {
      const t_pointsReferenceScript ref = pointsReference(p_zone, *script, m, pointsRassembles);
      // This test has to come after pointsReference, which gathers the points that such a run
      // exists to mark.
      if (p_plotOnlyPtsReferences) continue;
      const t_polygone_2d* support = polysSupport.Count() > 0 ? polysSupport.get_element(0) : nullptr;
      if (!support) continue;
      if (mode == 3)
        zone_fibres::CalculerTapesRosette(p_zone, lignes, &codes, support, ref.point1, ref.point2, ref.trouves,
                                          *script);
      else
        zone_fibres::CalculerLignesParalleles(p_zone, lignes, &codes, support, ref.point1, ref.point2, ref.trouves,
                                              ctx.voilePlate, *script, nullptr);
    } else {
      if (p_plotOnlyPtsReferences) continue;
      zone_fibres::TracerLignesTapesCoupesDensite_StringSail(p_zone, *script, courbes, lignes, codes);
    }
    while (codes.Count() < lignes.Count()) codes.ajouter(-1);

    // A rosette keeps its computed ends. For the other modes the adjustment must precede the count
    // below, as the convergence points are means of the final line ends.
    if (mode != 3 && script->f_tapeAdjustToZoneOutline)
      for (int32_t i = 0; i < lignes.Count(); ++i)
        if (t_polygone_2d* L = lignes.get_element(i)) ajusterLigneAuContour(*L, codes.get_valeur(i), contourZone);

    compterLignes(p_zone, *script, lignes, codes, ctx.voilePlate);

    // Segmentation and tapes.
    t_contexteDecoupeTapes dc;
    dc.script = script;
    dc.voileEstPlate = ctx.voilePlate;
    dc.toleranceSplit = ctx.toleranceSplit;
    dc.limiteContour = ctx.limite.get();
    dc.contourZone = &contourZone;
    dc.margeZone = ctx.marge.get();
    dc.zone = &p_zone;
    // The scarf entries are plain pointers into the three vectors above, which must outlive dc and
    // stay unchanged while lines are being cut.
    for (size_t k = 0; k < centres.size(); ++k) dc.scarfs.push_back({centres[k].get(), lim0[k].get(), lim1[k].get()});

    std::vector<std::unique_ptr<t_tape>> tapesScript;
    for (int32_t i = 0; i < lignes.Count(); ++i) {
      const t_polygone_2d* L = lignes.get_element(i);
      if (!L || L->Count() < 2) continue;
      // A non-empty debug list lays only the lines it names, such as "0;3;7". The side counts were
      // made before this and still cover all the lines.
      if (!script->f_tapeDebug.empty() && !dansListeDebug(script->f_tapeDebug, i)) continue;
      const int32_t code = codes.get_valeur(i);
      std::vector<t_morceauTape> morceaux;
      // A rosette line is not cut at scarf joints. It goes on as a single piece, which
      // TapesDuMorceau still splits into one tape per segment.
      if (mode == 3) {
        t_morceauTape entier;
        entier.points = std::make_unique<t_polygone_2d>(*L);
        morceaux.push_back(std::move(entier));
      } else {
        DecouperLigneEnTapes(*L, code, dc, morceaux);
      }
      const int32_t nm = int32_t(morceaux.size());
      for (int32_t k = 0; k < nm; ++k) {
        if (!morceaux[size_t(k)].points) continue;
        TapesDuMorceau(p_zone, *script, morceaux[size_t(k)], codeMorceau(code, k, nm), idPiece++, p_pourMiseAPlat2D,
                       ctx.voilePlate, tapesScript);
      }
    }

    // Thinning needs all the tapes of the script at once, so it waits until every line is cut, and
    // the side outputs are then rebuilt from what remains.
    if (mode == 1 && script->f_tapeKeepPasses > 0) {
      garderPasses(tapesScript, script->f_tapeKeepPasses);
      recompterTapes(p_zone, *script, tapesScript, ctx.voilePlate);
    }
    // Ownership passes to the zone here; the tapes go on pointing to their script, which belongs
    // to the zone's script list.
    for (auto& t : tapesScript) p_zone.f_donneesFibres.f_liste_tape->ajouter(std::move(t));
  }

  if (!p_plotOnlyPtsReferences)
    zone_fibres::FinirTapes_StringSail(p_zone, p_modeRepresentation, p_liste_maillage, p_calculs2d, p_type,
                                       p_listePoly3dExport, p_listePoly3dNormalesExport, p_listeLayerIdent,
                                       p_listeRefScript, p_listeIdSection, p_listeIdPass, ctx.voilePlate,
                                       ctx.contourRacine.get());

  if (p_plotOnlyPtsReferences && !p_modeRepresentation && !p_calculs2d && p_liste_maillage)
    for (const t_pointReferenceTape& p : pointsRassembles)
      zone_fibres::AjouterNoeudMarquageSurface(p_zone, *p_liste_maillage, p_type, p.nom, p.point);
}

// Finishes the tapes of all scripts together. The order matters: centre lines, retreats at side 0,
// new centre lines, retreats at side 100, new centre lines, then prolongations, minimum length and
// clean-up. Marks and exports come last and so see the final shape.
void zone_fibres::FinirTapes_StringSail(t_arbre_zones& p_zone, bool p_modeRepresentation,
                                        t_liste_3dAdevelopper* p_liste_maillage, bool p_calculs2d, int32_t p_type,
                                        t_liste_polygone_3d* p_listePoly3dExport,
                                        t_liste_polygone_3d* p_listePoly3dNormalesExport,
                                        TStringList* p_listeLayerIdent,
                                        std::vector<t_ScriptStringSail*>* p_listeRefScript,
                                        t_liste_indice* p_listeIdSection, t_liste_indice* p_listeIdPass,
                                        bool p_voilePlate, const t_polygone_2d* p_contourRacine) {
  t_plan_zones* plan = p_zone.f_parent;
  t_voile_zones* voile = plan ? plan->parent() : nullptr;
  t_liste_tape& tapes = *p_zone.f_donneesFibres.f_liste_tape;
  t_liste_ScriptStringSail* scripts = p_zone.f_donneesFibres.f_ListeScriptStringSail.get();
  CalculerLignesCentralesTapes(tapes, p_voilePlate, voile, p_zone);

  // Convergence degression per side.
  std::vector<t_tape*> rassembles0, rassembles100;
  // The centre lines of the gathered tapes only: a list that borrows them for the call
  // and hands them back however it ends.
  auto recalculer = [&](const std::vector<t_tape*>& p_liste) {
    // The temporary list holds owning pointers to tapes that the zone also owns. Its destructor
    // releases them before the list itself is destroyed; without that, the gathered tapes would be
    // deleted twice.
    struct t_empruntTapes {
      t_liste_tape liste;
      ~t_empruntTapes() {
        for (auto& t : liste.Items()) (void)t.release();
      }
    } emprunt;
    for (t_tape* t : p_liste) emprunt.liste.Items().emplace_back(t);
    CalculerLignesCentralesTapes(emprunt.liste, p_voilePlate, voile, p_zone);
  };
  for (int32_t m = 0; scripts && m < scripts->Count(); ++m) {
    t_ScriptStringSail* s = scripts->get_ScriptStringSail(m);
    if (!s || !s->IsTapeScript()) continue;
    DegressionTapesConvergence(*s, tapes, true, rassembles0, s->f_OutputTapePtConvergenceCote0Percent);
  }
  // The retreats of the other side are measured along the centre lines, so these must first follow
  // the ends just moved. A tape gathered on both sides would otherwise be measured on its old
  // line.
  recalculer(rassembles0);
  for (int32_t m = 0; scripts && m < scripts->Count(); ++m) {
    t_ScriptStringSail* s = scripts->get_ScriptStringSail(m);
    if (!s || !s->IsTapeScript()) continue;
    DegressionTapesConvergence(*s, tapes, false, rassembles100, s->f_OutputTapePtConvergenceCote100Percent);
  }
  recalculer(rassembles100);

  auto rassemble = [](const std::vector<t_tape*>& p_l, const t_tape* t) {
    return std::find(p_l.begin(), p_l.end(), t) != p_l.end();
  };
  t_contour_zone* O = p_zone.contour();
  for (const auto& tp : tapes.Items()) {
    if (!tp || !tp->f_polyPointsLigneCentrale) continue;
    t_tape& t = *tp;
    t_polygone_3d& L = t.polyPointsLigneCentrale();
    // Prolongations of the ends not gathered.
    if (t.f_prolongationTape[0] > kProlongationMin && !rassemble(rassembles0, &t)) {
      prolongerLigneCentrale(t, t.f_prolongationTape[0], true);
      // The tape's own end follows the lengthened line, so that both describe the same tape.
      t.f_Pt1 = L.get_element(0);
    }
    if (t.f_prolongationTape[1] > kProlongationMin && !rassemble(rassembles100, &t)) {
      prolongerLigneCentrale(t, t.f_prolongationTape[1], false);
      t.f_Pt2 = L.get_element(L.Count() - 1);
    }
    // Minimum length.
    const double Ldev = longueurDev(L);
    // The length compared already includes retreats and prolongations, so a tape pulled back at
    // its convergence can be lengthened again here.
    if (t.f_SourceScript && t.f_SourceScript->f_tapeMinLength > Ldev && L.Count() >= 2) {
      const float D = float(t.f_SourceScript->f_tapeMinLength - Ldev);
      // Without a root outline these values make both ends count as away from it, and the missing
      // length is shared between them.
      float d1 = 1e10f, d2 = 1e10f;
      int32_t s1 = -1, s2 = -1;
      if (p_contourRacine && p_contourRacine->Count() >= 2) {
        s1 = p_contourRacine->trouveIndiceDepSegmentPlusProche(O->Projeter_Point3d_Sur_PlanRef(L.get_element(0)), d1);
        s2 = p_contourRacine->trouveIndiceDepSegmentPlusProche(
            O->Projeter_Point3d_Sur_PlanRef(L.get_element(L.Count() - 1)), d2);
      }
      const bool sur1 = d1 < kDistanceSurContour, sur2 = d2 < kDistanceSurContour;
      const int32_t nbSeg = p_contourRacine ? p_contourRacine->Count() - 1 : 0;
      auto dernier = [&](int32_t s) { return s >= nbSeg - 2; };
      // Indices less than two apart are neighbours, and so are the first and last segments of the
      // closed outline: with 40 segments, 39 and 0 meet at its seam.
      const bool voisins = std::abs(s1 - s2) < 2 || (dernier(s1) && s2 < 2) || (dernier(s2) && s1 < 2);
      if (sur1 && sur2 && voisins) {
        // Both ends lie on the same stretch of outline, as for a tape cutting a corner; the end
        // nearer the outline takes the whole missing length.
        prolongerLigneCentrale(t, D, /*p_debut=*/d1 < d2);
      } else if (sur1 == sur2) {
        // Both ends are on distant stretches of the outline, or neither is on it, so each takes
        // half: a tape of 0.6 with a minimum of 1 gains 0.2 at each end.
        prolongerLigneCentrale(t, D / 2, true);
        prolongerLigneCentrale(t, D / 2, false);
      } else {
        // Just one end lies on the outline, and it takes all the missing length, while the end
        // inside the sail keeps its place.
        prolongerLigneCentrale(t, D, /*p_debut=*/sur1);
      }
      t.f_Pt1 = L.get_element(0);
      t.f_Pt2 = L.get_element(L.Count() - 1);
    }
    // Clean-up of points on top of a neighbour.
    t_polygone_3d& N = t.polyNormalesPointsLigneCentrale();
    // Going backwards keeps the indices still to be visited valid after a removal. The first and
    // last points are left out, since they are the ends of the tape.
    for (int32_t i = L.Count() - 2; i >= 1; --i) {
      const V3 P = of(L.get_element(i));
      if (norm2(P - of(L.get_element(i - 1))) < kDistanceCarreeNettoyage ||
          norm2(P - of(L.get_element(i + 1))) < kDistanceCarreeNettoyage) {
        L.supprimer_element(i);
        // The normal goes with its point, otherwise each later normal would belong to the wrong
        // point.
        if (i < N.Count()) N.supprimer_element(i);
      }
    }
  }

  // Marks and exports.
  for (const auto& tp : tapes.Items()) {
    if (!tp) continue;
    // Stays at -1 when the tape's script is not in the zone's list, and that value is passed on
    // for the layer name.
    int32_t index = -1;
    for (int32_t m = 0; scripts && m < scripts->Count() && index < 0; ++m)
      if (scripts->get_ScriptStringSail(m) == tp->f_SourceScript) index = m;
    const std::string ident = zone_fibres::GetIdentScriptForLayers(p_zone, index, /*p_isTapeScript=*/true);
    if (!p_modeRepresentation && p_liste_maillage && tp->f_SourceScript)
      tp->Ajouter_points_marquage(*p_liste_maillage, p_calculs2d, EntierToCoulRGB(tp->f_SourceScript->f_FiberColor),
                                  ident, p_type);
    if (p_listePoly3dExport) p_listePoly3dExport->ajouter(std::make_unique<t_polygone_3d>(tp->polyPointsLigneCentrale()));
    if (p_listePoly3dNormalesExport)
      p_listePoly3dNormalesExport->ajouter(std::make_unique<t_polygone_3d>(tp->polyNormalesPointsLigneCentrale()));
    // Each tape adds one entry to each list the caller supplied, so an index means the same tape
    // in all of them.
    if (p_listeLayerIdent) p_listeLayerIdent->Add(ident);
    if (p_listeRefScript) p_listeRefScript->push_back(tp->f_SourceScript);
    if (p_listeIdSection) p_listeIdSection->ajouter(tp->f_idSection);
    if (p_listeIdPass) p_listeIdPass->ajouter(tp->f_idPass);
  }
}
