// Reefs of a sail: the displayed reef line, the corners of the reefed sail, the corner
// triangle of a reef, the clew of the sail laid flat and the spreader patch positions.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/string_list.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace {

using namespace dbl;

// The root of a plan's zone tree, nil without one.
t_arbre_zones* risRacinePlan(const t_plan_de_coupe* p_plan) { return p_plan ? p_plan->arbre_zones() : nullptr; }

// |angle(a, b)| folded into [0, pi/2].
double risAngleReplie(const V3& a, const V3& b) {
  // Folding makes the result independent of which way either vector points: 150 degrees becomes
  // 30. Callers can thus compare a reef line with an edge without knowing which end of the line
  // comes first.
  double angle = angle_vecteurs_3d(single(a), single(b));
  angle = std::fabs(angle);
  return angle > pi / 2 ? std::fabs(pi - angle) : angle;
}

// The geodesic length between two points on the mould, 0.001 when none is found.
double risLongueurGeodesique(t_surface_trimora* p_surface, t_arbre_zones* p_arbre, const t_vect3& p_A,
                             const t_vect3& p_B, std::vector<ptr_triangleSurface>& p_triangles) {
  // The failure length lies below the 0.01 that CalculerClew2D demands, so a failed geodesic makes
  // it fall back to the 3D clew.
  constexpr double kLongueurEchec = 0.001;
  if (!p_surface || !p_arbre) return kLongueurEchec;
  const double d = norm(of(p_B) - of(p_A));
  // The tolerance shrinks with short distances: a distance of 0.1 gives 0.0005, while 0.2 and more
  // give 0.001.
  const float precision = float(std::min(d / 200.0, 0.001));
  int32_t methode = 0;
  std::string debug;
  auto geo = p_surface->geodesic_M1(p_A, p_B, *p_arbre, p_triangles, precision, 30, methode, debug, false, 0, false,
                                    false, false);
  if (!geo || geo->Count() < 2) return kLongueurEchec;
  return geo->longueur_dev();
}

}  // namespace

// The fittings plan is searched only when the batten plan yields no reef, so the two are not mixed
// and an index refers to one plan's list. The pointers are views on seams that this list does not
// own.
std::vector<t_couture*> t_VoileSk::ListeRisPourTriangle() const {
  std::vector<t_couture*> ris;
  if (t_arbre_zones* lattes = risRacinePlan(f_PlanDeLattes.get())) zone_requetes::RemplirReefList(*lattes, ris, true);
  if (ris.empty())
    if (t_arbre_zones* habillage = risRacinePlan(f_PlanHabillage.get()))
      zone_requetes::RemplirReefList(*habillage, ris, true);
  return ris;
}

// Uses the same priority as GetTriangleRis, pending triangles before seams, so that the indices
// from 0 to the count less one match there.
int32_t t_VoileSk::NbRisPourTriangle() const {
  if (!f_trianglesRisAttente.empty()) return int32_t(f_trianglesRisAttente.size());
  return int32_t(ListeRisPourTriangle().size());
}

// Gives the sail's triangle once the reef is taken: the reef line replaces either the foot or the
// luff, whichever direction it is closer to. A bad index or a reef without a polygon gives the
// full triangle, and no skeleton an empty one, unless a pending triangle answers first.
t_triangle t_VoileSk::GetTriangleRis(int32_t p_idRis) const {
  if (!f_trianglesRisAttente.empty()) {
    if (p_idRis >= 0 && p_idRis < int32_t(f_trianglesRisAttente.size())) return f_trianglesRisAttente[size_t(p_idRis)];
    return f_skeleton ? f_skeleton->GetTriangle() : t_triangle{};
  }
  if (!f_skeleton) return t_triangle{};
  t_triangle T = f_skeleton->GetTriangle();
  const std::vector<t_couture*> ris = ListeRisPourTriangle();
  if (p_idRis < 0 || p_idRis >= int32_t(ris.size()) || !ris[size_t(p_idRis)]) return T;

  // The aft head point kept relative to the triangle tack, forward head point, clew.
  const t_vect2 angles = AnglesPointDansTriangle3d(T.amure, T.drisse, T.ecoute, T.corne, T.drisse);
  // Distance and angles must be measured before the corners below are overwritten, since T is
  // changed in place.
  const float distance = float(norm(of(T.corne) - of(T.drisse)));

  auto poly = couture_ops::get_polygone_3d_latte(*ris[size_t(p_idRis)]);
  if (!poly || poly->Count() < 1) return T;
  const V3 P0 = of(poly->premier()), P1 = of(poly->dernier());
  const V3 c = P1 - P0, l = of(T.drisse) - of(T.amure), f = of(T.ecoute) - of(T.amure);
  // The line is flipped when it points against the edge, so the angle does not depend on its
  // drawing direction.
  const double a_l = std::fabs(angle_vecteurs_3d(single(dot(c, l) < 0 ? -c : c), single(l)));
  const double a_f = std::fabs(angle_vecteurs_3d(single(dot(c, f) < 0 ? -c : c), single(f)));
  // Closer to the foot, the line becomes the new foot and the head stays. With tack (0, 0), clew
  // (10, 0), head (0, 20) and a line from (10, 2) to (0, 2), the dot product with the foot is
  // -100, so the tack becomes (0, 2) and the clew (10, 2).
  if (a_l > a_f) {
    const bool sens = dot(c, f) > 0;
    T.amure = single(sens ? P0 : P1);
    T.ecoute = single(sens ? P1 : P0);
  } else {
    const bool sens = dot(c, l) > 0;
    T.amure = single(sens ? P0 : P1);
    T.drisse = single(sens ? P1 : P0);
    // The line is now the luff, so the aft head point is rebuilt from the new corners with the old
    // distance and angles. Equal angles also end up in this branch.
    T.corne = PointParAnglesDansTriangle3d(T.amure, T.drisse, T.ecoute, distance, angles[1], angles[0], 1);
  }
  return T;
}

void t_VoileSk::GetIdReefSelectedPourAffichage(int32_t& pv_IdReefSelected) {
  pv_IdReefSelected = -1;
  if (f_OnGetIdReefSelected) f_OnGetIdReefSelected(this, this, pv_IdReefSelected);
}

// A negative pv_idReef means no reef, and both polygons are then null. The box corners are written
// only when a reef is found, so callers must check first.
void t_VoileSk::GetInfosPriseRis(const t_mat44& p_rep, bool p_useRep, int32_t& pv_idReef,
                                 std::unique_ptr<t_polygone_3d>& pv_polyReef,
                                 std::unique_ptr<t_polygone_3d>& pv_polyReef_prolonge, bool& pv_PriseRisSurGuindant,
                                 t_vect3& pv_axeRefRis, t_vect3& pv_minReef, t_vect3& pv_maxReef) {
  int32_t id = -1;
  GetIdReefSelectedPourAffichage(id);
  pv_axeRefRis = {1, 0, 0};
  pv_PriseRisSurGuindant = false;
  pv_polyReef.reset();
  pv_polyReef_prolonge.reset();
  if (id >= 0) {
    t_arbre_zones* arbre = risRacinePlan(f_PlanDeLattes.get());
    t_liste_infosLatte* infos = arbre ? zone_coutures::ListeInfosRis(*arbre) : nullptr;
    if (!infos || infos->Count() == 0) {
      // The tree must change together with the list, because indiceElem is an index into the seams
      // of the tree the list came from.
      arbre = risRacinePlan(f_PlanHabillage.get());
      infos = arbre ? zone_coutures::ListeInfosRis(*arbre) : nullptr;
    }
    t_couture* couture = nullptr;
    if (infos && id < infos->Count() && f_skeleton) {
      const int32_t indice = infos->get_InfoLatte(id).indiceElem;
      if (indice >= 0 && indice < arbre->NbCoutures()) couture = arbre->get_couture(indice);
    }
    std::unique_ptr<t_polygone_3d> poly = couture ? couture_ops::get_polygone_3d_latte(*couture) : nullptr;
    if (poly && poly->Count() > 0) {
      t_triangle T = f_skeleton->GetTriangle();
      if (p_useRep) {
        poly->EditValues([&](std::vector<t_vect3>& valeurs) {
          // The source point is copied first, since the result is written over it. Line and
          // triangle must move together, or the angles below would mix two frames.
          for (t_vect3& p : valeurs) TransformerPoint44(p_rep, t_vect3(p), p);
        });
        for (t_vect3* coin : {&T.amure, &T.drisse, &T.ecoute}) TransformerPoint44(p_rep, t_vect3(*coin), *coin);
      }
      const V3 c = of(poly->dernier()) - of(poly->premier());
      // The foot runs from clew to tack here, and GetCornerPointsFctRis relies on that direction
      // when it reads pv_axeRefRis.
      const V3 l = of(T.drisse) - of(T.amure), f = of(T.amure) - of(T.ecoute);
      const double a_f = risAngleReplie(c, f), a_l = risAngleReplie(c, l);
      pv_PriseRisSurGuindant = a_f > a_l;
      pv_axeRefRis = single(unit(pv_PriseRisSurGuindant ? l : f));
      pv_minReef = pv_maxReef = poly->premier();
      for (const t_vect3& p : poly->Items())
        for (int k = 0; k < 3; ++k) {
          pv_minReef[k] = std::min(pv_minReef[k], p[k]);
          pv_maxReef[k] = std::max(pv_maxReef[k], p[k]);
        }
      // The copy is taken before the line is moved out. Only the copy is extended, by the chord
      // length, so the box covers the line itself.
      pv_polyReef_prolonge = std::make_unique<t_polygone_3d>(*poly);
      pv_polyReef_prolonge->prolongerDe(float(norm(c)), true, true, true);
      pv_polyReef = std::move(poly);
    } else {
      id = -1;
    }
  }
  pv_idReef = id;
}

// Starts from the full sail's corners and replaces those the selected reef moves, so without a
// reef they come back unchanged.
void t_VoileSk::GetCornerPointsFctRis(t_vect3& pv_Tack3D, t_vect3& pv_Clew3D, t_vect3& pv_HeadFwd3D,
                                      t_vect3& pv_HeadAft3D) {
  const t_triangle T = f_skeleton ? f_skeleton->GetTriangle() : t_triangle{};
  pv_Tack3D = T.amure;
  pv_Clew3D = T.ecoute;
  pv_HeadFwd3D = T.drisse;
  pv_HeadAft3D = T.corne;
  int32_t id = -1;
  std::unique_ptr<t_polygone_3d> R, Rprolonge;
  bool surGuindant = false;
  t_vect3 axe{}, mini{}, maxi{};
  GetInfosPriseRis(mat44_identite, false, id, R, Rprolonge, surGuindant, axe, mini, maxi);
  if (!R || R->Count() < 1) return;
  const t_vect3 R0 = R->premier(), R1 = R->dernier();
  const bool positif = dot(of(R1) - of(R0), of(axe)) >= 0;
  // On the luff both head points merge into one end of the line and the clew stays. On the foot
  // the axis points to the tack, so the end further along it is the tack.
  if (surGuindant) {
    pv_HeadFwd3D = pv_HeadAft3D = positif ? R1 : R0;
    pv_Tack3D = positif ? R0 : R1;
  } else {
    pv_Tack3D = positif ? R1 : R0;
    pv_Clew3D = positif ? R0 : R1;
  }
}

// Lays the triangle tack, head, clew flat: the luff stays a straight chord, while the other two
// sides take their geodesic lengths on the mould. With a luff of 14, Lt 13 and Lh 15, the area is
// 84, so the clew lies 5 along the luff from the tack and 12 away from it.
t_vect3 t_VoileSk::CalculerClew2D(const t_vect3& p_Tack3D, const t_vect3& p_HeadFwd3D, const t_vect3& p_Clew3D) {
  double Lt = 0.001, Lh = 0.001;
  if (f_skeleton) {
    // A throw-away cutting plan gives the geodesics a zone to work in.
    t_plan_de_coupe plan(this, 0);
    std::vector<ptr_triangleSurface> triangles;
    t_surface_trimora* surface = GetSurfaceSuivantType(0);
    Lt = risLongueurGeodesique(surface, plan.arbre_zones(), p_Tack3D, p_Clew3D, triangles);
    Lh = risLongueurGeodesique(surface, plan.arbre_zones(), p_HeadFwd3D, p_Clew3D, triangles);
  }
  const V3 T = of(p_Tack3D), H = of(p_HeadFwd3D), C = of(p_Clew3D);
  const double b = norm(H - T);
  // Writing the test as a negation also sends NaN lengths to the fallback.
  if (!(Lt > 0.01 && Lh > 0.01 && b < Lt + Lh)) return p_Clew3D;
  const V3 u = unit(H - T);
  const V3 n = cross(u, C - T);
  // The double cross product leaves the part of tack to clew that is square to the luff, so the
  // flat clew stays on the side of the real one.
  const V3 d = unit(cross(n, u));
  const double s = (b + Lt + Lh) / 2;
  const double aire2 = s * (s - b) * (s - Lt) * (s - Lh);
  // The product turns negative when the two lengths differ by more than the luff; the height is
  // then 0.
  const double aire = aire2 > 0 ? std::sqrt(aire2) : 0.0;
  const double h = b > 0 ? 2 * aire / b : 0.0;
  const double p = b > 0 ? (b * b + Lt * Lt - Lh * Lh) / (2 * b) : 0.0;
  return single(T + p * u + h * d);
}

// Each measurement gives a distance from the tack and one that, taken from the maximum hoist, is
// the distance from the hoist point M. The spheres meet in a circle, and the spreader is its point
// towards the leech. With a hoist of 10 and a measurement of 6 and 2, the radii are 6 and 8, the
// circle's centre is 3.6 up from the tack and its radius 4.8.
void t_VoileSk::GetSpreaderPosFromSpreaderPatchesMeasurements(t_arbre_zones* p_arbre,
                                                              t_liste_vect3& p_listeSpreaderPos,
                                                              t_liste_vect2& p_listeSpreaderPosProj,
                                                              TStringList& p_listeSpreaderInfo,
                                                              t_liste_indice& p_listeIdRis,
                                                              t_liste_reels& p_listeSpreaderPatchWidth) {
  if (!f_ProprietesVoile || !f_skeleton) return;
  const t_liste_vect3& mesures = f_ProprietesVoile->f_SpreaderPatchesMeasurements;
  if (mesures.Count() == 0) return;
  const float hauteurMax = f_ProprietesVoile->f_SpreaderPatchesInfos_MaxHoist;
  const t_triangle Tr = f_skeleton->GetTriangle();
  const V3 T = of(Tr.amure);
  const V3 u = unit(of(Tr.drisse) - T);
  const t_vect3 M = single(T + double(hauteurMax) * u);
  const t_polygone_3d& chute = f_skeleton->contour().Polygone_chute();
  if (chute.Count() < 2) return;
  t_contour_zone* contourRacine = p_arbre ? p_arbre->contour() : nullptr;
  for (int32_t i = 0; i < mesures.Count(); ++i) {
    const t_vect3 m = mesures.Items()[size_t(i)];
    // Spheres with a radius of zero or less, or one inside the other, do not meet.
    const double r1 = m[0], r2 = double(hauteurMax) - m[1], L = norm(of(M) - T);
    if (!(r1 > 0 && r2 > 0 && L > 0 && L <= r1 + r2 && L >= std::fabs(r1 - r2))) continue;
    t_vect3 centre{}, axe{};
    float rayon = 0;
    if (!intersection_spheres(Tr.amure, M, centre, m[0], hauteurMax - m[1], axe, rayon)) continue;
    if (!std::isfinite(rayon) || !std::isfinite(centre[0])) continue;
    t_res_idpoly3d res;
    chute.IntersectionPlanPointNormale(centre, single(of(M) - T), res, 2);
    // A single crossing with the leech is required, as several would leave the direction
    // undecided.
    if (res.nombre != 1) continue;
    const V3 Q = of(res.point[0]);
    const t_vect3 position = single(of(centre) + double(rayon) * unit(Q - of(centre)));
    // The five lists grow together, one entry per accepted spreader, so their new entries stay
    // aligned; that is why a missing contour still adds a default projection. Names keep the
    // measurement's number, so Spreader3 can follow Spreader1.
    p_listeSpreaderPos.ajouter(position);
    p_listeSpreaderPosProj.ajouter(contourRacine ? contourRacine->Projeter_Point3d_Sur_PlanRef(position) : t_vect2{});
    p_listeSpreaderInfo.Add("Spreader" + std::to_string(i + 1));
    p_listeIdRis.ajouter(-1);
    p_listeSpreaderPatchWidth.Ajouter(m[2]);
  }
}
