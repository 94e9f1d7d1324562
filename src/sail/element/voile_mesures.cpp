// Measurements of a sail: its corner angles (flat on the surface and between chords), the
// shortest geodesic from a point to a polyline, whether LP can be measured, and the
// sail's reference length.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/voile_bords_communs.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

using namespace dbl;
using voile_bords::GeodesiqueMoule;
using voile_bords::PlanReference;

namespace {

// Where a flat corner angle is measured, as a fraction of the shorter of its two edges.
constexpr float kMesuresDistanceAngleAPlat = 0.03f;
// A geodesic end within |A - B|^2 / 10000 of its target is accepted; within 25 times that
// at the far end it is "near".
constexpr double kMesuresFractionAcceptation = 1.0 / 10000;
// These factors apply to squared distances. For A and B 2 apart the acceptance limit is 4 / 10000
// = 0.0004, a miss of 0.02; 25 times that is 0.01, a miss of 0.1.
constexpr double kMesuresFacteurProche = 25;
constexpr int32_t kMesuresNbEchantillonsAngle = 15;
// Cannot be mistaken for a measurement, since the angles computed here are zero or positive.
constexpr float kMesuresAngleInvalide = -1;
// The shortest-geodesic search: 10 samples per pass, at most 16 passes.
constexpr int32_t kMesuresNbEchantillons = 10;
constexpr int32_t kMesuresNbPassesMax = 16;
// Serves twice: as the floor of the window threshold, and as the spread of lengths below which an
// ordinary search stops.
constexpr double kMesuresEcartArret = 0.001;

const char* const kMesuresLogSender = "t_VoileSk";

double mesures_Angle(const V3& a, const V3& b) {
  const double na = norm(a), nb = norm(b);
  // A null vector has no direction. Returning 0 avoids a division by zero and adds nothing to a
  // sum of angles.
  if (na <= 0 || nb <= 0) return 0;
  // Rounding can push the cosine of nearly parallel vectors just past 1, where acos would give
  // NaN; the clamp prevents that. The result is in radians, from 0 to pi.
  return std::acos(std::clamp(dot(a, b) / (na * nb), -1.0, 1.0));
}

// The point at a developed distance from the first point, or from the last walking back.
t_vect3 mesures_PointADistance(const t_polygone_3d& p_poly, float p_distance, bool p_depuisDebut) {
  if (p_depuisDebut) return p_poly.PointaDev(p_distance, true, true);
  // The reversal is done on a copy because the caller's polyline must keep its direction.
  t_polygone_3d inverse(p_poly);
  inverse.inverser();
  return inverse.PointaDev(p_distance, true, true);
}

// 15 points evenly spread along the developed length.
std::vector<V3> mesures_Echantillons(const t_polygone_3d& p_poly, bool p_depuisDebut) {
  t_polygone_3d sens(p_poly);
  if (!p_depuisDebut) sens.inverser();
  const float L = sens.longueur_dev();
  std::vector<V3> points;
  // Dividing by 14 puts the first point at 0 and the fifteenth at the full length. Since the
  // number is fixed, two sampled polylines can be paired index by index.
  for (int32_t k = 0; k < kMesuresNbEchantillonsAngle; ++k)
    points.push_back(of(sens.PointaDev(L * float(k) / float(kMesuresNbEchantillonsAngle - 1), true, true)));
  return points;
}

struct mesures_Test {
  bool accepte = false, proche = false;
};

// Tests both ends of a geodesic against squared limits. "Near" still demands an exact start and
// relaxes only the arrival, so an accepted geodesic is also near. A null or one-point geodesic is
// neither.
mesures_Test mesures_TesterGeodesique(const t_polygone_3d* p_g, const t_vect3& p_debut, const t_vect3& p_fin,
                                      double p_s) {
  mesures_Test t;
  if (!p_g || p_g->Count() < 2) return t;
  const double dDebut = norm2(of(p_g->premier()) - of(p_debut)), dFin = norm2(of(p_g->dernier()) - of(p_fin));
  t.accepte = dDebut <= p_s && dFin <= p_s;
  t.proche = dDebut <= p_s && dFin <= kMesuresFacteurProche * p_s;
  return t;
}

// The vector between the end points, directed away from the corner: the flag is true when the
// corner is the first point. An empty polyline gives a null vector, for which mesures_Angle
// returns 0.
t_vect3 mesures_Corde(const t_polygone_3d& p_poly, bool p_sensNormal) {
  if (p_poly.Count() == 0) return {0, 0, 0};
  const V3 d = of(p_poly.dernier()) - of(p_poly.premier());
  return single(p_sensNormal ? d : -d);
}

// A point and the segment it lies on, at a developed distance along the polyline;
// beyond the end, the last point on the last segment.
struct mesures_Echantillon {
  t_vect3 point;
  int32_t segment;
};

// Walks the segments, adding up their lengths. With segments of 2 and 3 and a distance of 3, the
// first is passed and the point lies at t = 1/3 on segment 1. The polyline must hold at least one
// point.
mesures_Echantillon mesures_PointSurCible(const t_polygone_3d& p_cible, double p_s) {
  const int32_t n = p_cible.Count();
  double parcouru = 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const V3 a = of(p_cible.get_element(i)), b = of(p_cible.get_element(i + 1));
    const double l = norm(b - a);
    // A distance that falls exactly on a vertex belongs to the segment ending there.
    if (parcouru + l >= p_s) {
      // A segment of zero length yields its first point instead of a division by zero.
      const double t = l > 0 ? std::clamp((p_s - parcouru) / l, 0.0, 1.0) : 0;
      return {single(a + t * (b - a)), i};
    }
    parcouru += l;
  }
  // Also reached when rounding puts the requested distance slightly past the total length. The max
  // keeps the index at 0 for a polyline of one point.
  return {p_cible.dernier(), std::max(n - 2, 0)};
}

}  // namespace

// ---- Flat and chord angles

float t_VoileSk::calculerAngleAPlat(const t_polygone_3d& p_polygone1, const t_polygone_3d& p_polygone2,
                                    bool p_sensNormalPolygone1, bool p_sensNormalPolygone2,
                                    const t_polygone_3d* p_PolyRef, bool p_sensNormalPolyRef,
                                    float p_distancePourMesureAngleAPlat, bool p_distanceEstRelative) {
  // The angle is measured on the surface: a point is taken on each edge at the same distance from
  // the corner, a geodesic joins them, and the angles it subtends are summed. Each flag tells
  // whether its edge starts at the corner.
  if (p_polygone1.Count() < 2 || p_polygone2.Count() < 2) return kMesuresAngleInvalide;
  float d = p_distancePourMesureAngleAPlat;
  // The shorter edge sets the distance, so that the point exists on both. Edges of 10 and 4 with a
  // fraction of 0.03 give 0.12.
  if (p_distanceEstRelative) d *= std::min(p_polygone1.longueur_dev(), p_polygone2.longueur_dev());
  const t_vect3 A = mesures_PointADistance(p_polygone1, d, p_sensNormalPolygone1);
  const t_vect3 B = mesures_PointADistance(p_polygone2, d, p_sensNormalPolygone2);

  PlanReference lattes(*this, PlanDeLattes(), 1);
  const double s = norm2(of(A) - of(B)) * kMesuresFractionAcceptation;
  std::unique_ptr<t_polygone_3d> G =
      GeodesiqueMoule(*this, lattes.arbre(), A, B, voile_bords::kPrecisionGeodesique);
  const mesures_Test tG = mesures_TesterGeodesique(G.get(), A, B, s);
  // A geodesic is computed from its start and may miss its target. When that happens, the same
  // path is tried from B to A.
  if (!tG.accepte) {
    std::unique_ptr<t_polygone_3d> Gi =
        GeodesiqueMoule(*this, lattes.arbre(), B, A, voile_bords::kPrecisionGeodesique);
    const mesures_Test tGi = mesures_TesterGeodesique(Gi.get(), B, A, s);
    if (tGi.accepte) {
      // Turned round so that it runs from A to B again, the direction in which the samples are
      // paired with the reference.
      Gi->inverser();
      G = std::move(Gi);
    } else if (tG.proche && tGi.proche) {
      // Each attempt is exact at its own start and only near its target. Once the second is
      // reversed, the two are blended from A to B, so that each contributes the end it got right.
      Gi->inverser();
      G = TransitionProgressivePoly3d(*G, *Gi, /*sens=*/true);
    } else {
      // Neither attempt is usable, so the test below reports the angle as not measured.
      G.reset();
    }
  }
  if (!G || G->Count() < 2) {
    LogToAttachedAppenders(WARN_LEVEL, kMesuresLogSender,
                           "Flat corner angle not measured: no geodesic between the edges; -1 is kept");
    return kMesuresAngleInvalide;
  }

  const std::vector<V3> g = mesures_Echantillons(*G, true);
  std::vector<V3> ref;
  if (p_PolyRef && p_PolyRef->Count() >= 2) {
    ref = mesures_Echantillons(*p_PolyRef, p_sensNormalPolyRef);
  } else {
    // Without a reference edge every ray starts from the corner itself, taken from the first
    // polyline alone. The second one is expected to meet it there.
    const V3 O = of(p_sensNormalPolygone1 ? p_polygone1.premier() : p_polygone1.dernier());
    ref.assign(g.size(), O);
  }
  double somme = 0;
  // Adds the 14 angles between neighbouring rays instead of taking one angle between the outer
  // two. On a curved surface this follows the geodesic and gives the angle as laid flat; on a
  // plane both come to the same.
  for (size_t k = 0; k + 1 < g.size(); ++k) somme += mesures_Angle(g[k] - ref[k], g[k + 1] - ref[k + 1]);
  return float(somme);
}

// Only the end points of the edges count, so neither mould nor geodesic is needed and the curve in
// between has no influence. The result is in radians; an edge whose ends coincide gives 0.
float t_VoileSk::calculerAngleCorde(const t_polygone_3d& p_polygone1, const t_polygone_3d& p_polygone2,
                                    bool p_sensNormalPolygone1, bool p_sensNormalPolygone2) {
  return float(mesures_Angle(of(mesures_Corde(p_polygone1, p_sensNormalPolygone1)),
                             of(mesures_Corde(p_polygone2, p_sensNormalPolygone2))));
}

namespace {

enum mesures_Bord { kMesBordure, kMesGuindant, kMesChute, kMesCorne };

t_polygone_3d& mesures_Polygone(t_Contour& C, mesures_Bord p_bord) {
  switch (p_bord) {
    case kMesBordure: return C.Polygone_bordure();
    case kMesGuindant: return C.Polygone_guindant();
    case kMesChute: return C.Polygone_chute();
    default: return C.Polygone_corne();
  }
}

}  // namespace

// Each flag states whether the corner is the first point (true) or the last point (false) of its
// edge. Without a skeleton the flat angle is -1.
#define MESURES_ANGLE_A_PLAT(nom, b1, s1, b2, s2)                                                          \
  float t_VoileSk::nom() {                                                                                  \
    if (!f_skeleton) return kMesuresAngleInvalide;                                                          \
    t_Contour& C = f_skeleton->contour();                                                                   \
    return calculerAngleAPlat(mesures_Polygone(C, b1), mesures_Polygone(C, b2), s1, s2, nullptr, true,     \
                              kMesuresDistanceAngleAPlat, true);                                            \
  }
// The flags follow from how the edges run: the foot from tack to clew, the luff from tack to head,
// the leech from clew to head, and the head edge from luff to leech. Reversing an edge in the
// contour would require changing them here and in the chord table.
MESURES_ANGLE_A_PLAT(GetTackAngle, kMesBordure, true, kMesGuindant, true)
MESURES_ANGLE_A_PLAT(GetClewAngle, kMesBordure, false, kMesChute, true)
MESURES_ANGLE_A_PLAT(GetHeadFwdAngle, kMesGuindant, false, kMesCorne, true)
MESURES_ANGLE_A_PLAT(GetHeadAftAngle, kMesCorne, false, kMesChute, false)
#undef MESURES_ANGLE_A_PLAT

float t_VoileSk::GetHeadAngle() {
  if (!f_skeleton) return kMesuresAngleInvalide;
  t_Contour& C = f_skeleton->contour();
  // Luff and leech do not meet when the head has a width. The head edge therefore serves as
  // reference, and each ray starts from the matching point on it, going from luff to leech.
  return calculerAngleAPlat(C.Polygone_guindant(), C.Polygone_chute(), false, false, &C.Polygone_corne(), true,
                            kMesuresDistanceAngleAPlat, true);
}

// Unlike the flat angles, these return 0 without a skeleton, so a caller cannot tell that case
// from a true zero angle.
#define MESURES_ANGLE_CORDE(nom, b1, s1, b2, s2)                                          \
  float t_VoileSk::nom() {                                                                  \
    if (!f_skeleton) return 0;                                                              \
    t_Contour& C = f_skeleton->contour();                                                   \
    return calculerAngleCorde(mesures_Polygone(C, b1), mesures_Polygone(C, b2), s1, s2);    \
  }
MESURES_ANGLE_CORDE(GetGeometryTackAngle, kMesBordure, true, kMesGuindant, true)
MESURES_ANGLE_CORDE(GetGeometryClewAngle, kMesBordure, false, kMesChute, true)
MESURES_ANGLE_CORDE(GetGeometryHeadFwdAngle, kMesGuindant, false, kMesCorne, true)
MESURES_ANGLE_CORDE(GetGeometryHeadAftAngle, kMesCorne, false, kMesChute, false)
MESURES_ANGLE_CORDE(GetGeometryHeadAngle, kMesGuindant, false, kMesChute, false)
#undef MESURES_ANGLE_CORDE

// ---- Shortest geodesic from a point to a polyline

std::unique_ptr<t_polygone_3d> t_VoileSk::calculShortestGeodesicDistance(t_arbre_zones* p_arbreRef,
                                                                         const t_vect3& p_pointDep,
                                                                         const t_polygone_3d* p_polygoneArr,
                                                                         bool p_HighAccuracy,
                                                                         int32_t& pv_indexOnPolyRef) {
  // Each null return before the search leaves pv_indexOnPolyRef unchanged, so the index means
  // something only when a geodesic is returned.
  if (!p_polygoneArr || p_polygoneArr->Count() == 0 || !p_arbreRef || !p_arbreRef->contour()) return nullptr;
  t_surface_trimora* moule = surfaceMoule();
  if (!moule) return nullptr;
  const t_vect3 N = p_arbreRef->contour()->PlanRef_Normale();
  // A point counts as being over the mould when the line through it along the reference plane's
  // normal meets the surface. Points that fail are skipped as targets, and a failing start point
  // ends the search.
  auto auDessusDuMoule = [&](const t_vect3& p) {
    t_vect3 res;
    ptr_triangleSurface tri = nullptr;
    return moule->intersectionSurfaceDroite(p, N, res, tri, moule->seuilDistanceCarre(), false);
  };
  if (!auDessusDuMoule(p_pointDep)) return nullptr;
  auto geodesique = [&](const t_vect3& p_arr) {
    return GeodesiqueMoule(*this, p_arbreRef, p_pointDep, p_arr, voile_bords::kPrecisionGeodesique);
  };

  const t_polygone_3d& cible = *p_polygoneArr;
  // A single point offers nothing to search along, so it is the only candidate and segment 0 is
  // reported.
  if (cible.Count() == 1) {
    if (!auDessusDuMoule(cible.premier())) return nullptr;
    auto g = geodesique(cible.premier());
    if (g) pv_indexOnPolyRef = 0;
    return g;
  }

  const double L = cible.longueur_dev();
  // The search begins with the whole target as its window, from s0 over a width w, and narrows it
  // on each pass.
  double s0 = 0, w = L, seuil = L / 10000;
  std::unique_ptr<t_polygone_3d> meilleure;
  double meilleureLongueur = 0, meilleurePosition = 0;
  // Starts infinite so that passes in which no geodesic was found do not look converged.
  double ecart = std::numeric_limits<double>::infinity();
  for (int32_t passe = 0; passe < kMesuresNbPassesMax; ++passe) {
    double plusCourte = std::numeric_limits<double>::infinity(), plusLongue = -1;
    int32_t meilleurDeLaPasse = -1;
    // Ten samples make nine steps: a window of 9 starting at 0 is sampled at 0, 1, 2 up to 9, both
    // ends included.
    const double pas = w / (kMesuresNbEchantillons - 1);
    for (int32_t k = 0; k < kMesuresNbEchantillons; ++k) {
      const double position = s0 + k * pas;
      const mesures_Echantillon e = mesures_PointSurCible(cible, position);
      if (!auDessusDuMoule(e.point)) continue;
      auto g = geodesique(e.point);
      if (!g) continue;
      const double l = g->longueur_dev();
      plusCourte = std::min(plusCourte, l);
      plusLongue = std::max(plusLongue, l);
      // The best geodesic is kept across passes and replaced only by a strictly shorter one, so
      // the result never gets longer and a tie keeps the earlier sample.
      if (!meilleure || l < meilleureLongueur) {
        meilleure = std::move(g);
        meilleureLongueur = l;
        meilleurePosition = position;
        meilleurDeLaPasse = k;
        pv_indexOnPolyRef = e.segment;
        // The window threshold follows the best length: a length of 2 gives 0.1, and very short
        // ones stop at 0.001.
        seuil = std::max(l / 20, kMesuresEcartArret);
      }
    }
    // The next window: around the best sample of the pass, or narrowed round the best
    // position when the pass improved nothing.
    if (meilleurDeLaPasse < 0) {
      // The window shrinks to 2.5 of its former steps: a width of 9 becomes 2.5, centred on the
      // best position so far.
      w = w * 2.5 / (kMesuresNbEchantillons - 1);
      // Keeps the window on the target: the start is held at 0, and the width is cut if it would
      // run past the end.
      s0 = std::max(meilleurePosition - w / 2, 0.0);
      if (s0 + w > L) w = L - s0;
    } else {
      // The new window runs from the sample before the best to the one after it. With a step of 1
      // from 0 and the best at k = 4, it covers 3 to 5. At k = 0 or k = 9 there is one neighbour
      // only, so the window is a single step wide.
      const int32_t i = std::clamp(meilleurDeLaPasse - 1, 0, kMesuresNbEchantillons - 2);
      const int32_t j = std::clamp(meilleurDeLaPasse + 1, 1, kMesuresNbEchantillons - 1);
      s0 += i * pas;
      w = (j - i) * pas;
    }
    // A pass without a geodesic has no spread and keeps the previous one.
    if (plusLongue >= 0) ecart = plusLongue - plusCourte;
    // The window counts as closed once it is below both limits. An interior best shrinks it to 2/9
    // per pass, so it drops under L / 10000 after 7 passes. High accuracy waits for this or for
    // the pass limit; otherwise a spread under 0.001 also ends the search.
    const bool fenetreOuverte = !(w < L / 10000 && w < seuil);
    if (!fenetreOuverte || !(p_HighAccuracy || ecart >= kMesuresEcartArret)) break;
  }
  return meilleure;
}

// ---- LP and the reference length

bool t_VoileSk::LPMesurable(t_Contour& p_contour) {
  // The end points are removed from a copy because the foot ends at the clew, which lies on the
  // plane tested below and would count as a crossing. A foot of 3 points or fewer is kept whole.
  t_polygone_3d pied(p_contour.Polygone_bordure());
  if (pied.Count() > 3) {
    pied.supprimer_element(pied.Count() - 1);
    pied.supprimer_element(0);
  }
  const t_polygone_3d& guindant = p_contour.Polygone_guindant();
  const t_polygone_3d& chute = p_contour.Polygone_chute();
  if (pied.Count() == 0 || guindant.Count() < 2 || chute.Count() == 0) return false;
  const V3 C = of(chute.premier());
  const int32_t iL = guindant.trouveIndicePointPlusProche(chute.premier(), 0);
  if (iL < 0) return false;
  const V3 Lp = of(guindant.get_element(iL));
  const V3 t = of(guindant.calculTangente(iL));
  // The plane contains the line from the clew to the nearest luff point, and n is its normal,
  // lying in the plane of that line and the luff tangent. With u = (1,0,0) and t = (0,1,0), w is
  // (0,0,1) and n is (0,-1,0): n points against the tangent.
  const V3 u = unit(Lp - C);
  const V3 w = unit(cross(u, t));
  const V3 n = unit(cross(u, w));
  t_res_idpoly3d res;
  pied.IntersectionPlanPointNormale(single(C), single(n), res, 1);
  // A foot that crosses the plane has parts on both sides of it, so LP is declared not measurable.
  if (res.nombre > 0) return false;
  // As the foot does not cross the plane, its midpoint is enough to tell which side it is on. LP
  // can be measured when that side is the one n points to, or when the midpoint is on the plane.
  const V3 M = of(pied.PointaDev(pied.longueur_dev() / 2, true, true));
  return dot(n, M - C) >= 0;
}

// Computed on the first call and then served from the stored value. Code that changes the
// skeleton's corners must reset f_LongueurRefVoileOk, or the old length is returned.
float t_VoileSk::LongueurRefVoile() {
  if (!f_LongueurRefVoileOk) {
    // The flag stays false here, so a call made once the skeleton exists still computes the
    // length.
    if (!f_skeleton) return 0;
    const t_triangle T = f_skeleton->GetTriangle();
    // The longer of the two diagonals, amure to corne and ecoute to drisse. Diagonals of 12 and 10
    // give 12.
    f_LongueurRefVoile =
        float(std::max(norm(of(T.amure) - of(T.corne)), norm(of(T.ecoute) - of(T.drisse))));
    f_LongueurRefVoileOk = true;
  }
  return f_LongueurRefVoile;
}
