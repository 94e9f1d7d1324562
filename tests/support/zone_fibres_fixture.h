#pragma once
// A small fibre zone: the root of a fibres plan on the square (0, 0)-(2, 2) in z = 0, on
// a sail without skeleton. Its outline has a point every 0.5 (corners 0 to 3 at
// outline indices 0, 4, 8, 12, the closing point 16). It may carry two straight shape
// curves drawn from bottom to top: curve 0 at x = 0.6 and curve 1 at x = 1.4, each with
// a point every 0.5. Fibre scripts refer to corners and shape-curve ends by index.

#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/couture_comptage.h"

namespace testsupport {

// The square outline, a point every 0.5 and the closing point.
inline std::vector<t_vect3> ContourCarreFibres() {
  std::vector<t_vect3> points;
  const float cotes[4][2][2] = {{{0, 0}, {2, 0}}, {{2, 0}, {2, 2}}, {{2, 2}, {0, 2}}, {{0, 2}, {0, 0}}};
  for (const auto& c : cotes)
    for (int32_t k = 0; k < 4; ++k) {
      const float t = float(k) / 4;
      points.push_back({c[0][0] + t * (c[1][0] - c[0][0]), c[0][1] + t * (c[1][1] - c[0][1]), 0});
    }
  points.push_back({0, 0, 0});
  return points;
}

struct ZoneFibresCarree {
  t_VoileSk voile;
  t_plan_de_coupe* plan = nullptr;
  t_arbre_zones* zone = nullptr;

  explicit ZoneFibresCarree(bool p_avecCourbes = true) {
    voile.f_PlanFibres = std::make_unique<t_plan_de_coupe>(&voile, 3);
    plan = voile.f_PlanFibres.get();
    auto contour = std::make_unique<t_polygone_3d>();
    for (const t_vect3& p : ContourCarreFibres()) contour->ajouter(p);
    auto coins = std::make_unique<t_polygone_3d>();
    for (t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{2, 2, 0}, t_vect3{0, 2, 0}, t_vect3{0, 0, 0}})
      coins->ajouter(p);
    auto indices = std::make_unique<t_liste_indice>();
    for (int32_t i : {0, 4, 8, 12, 16}) indices->ajouter(i);
    plan->f_arbre_zones = std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(contour),
                                                          plan, nullptr, nullptr);
    zone = plan->arbre_zones();
    if (p_avecCourbes) {
      AjouterCourbeForme({{0.6f, 0, 0}, {0.6f, 0.5f, 0}, {0.6f, 1, 0}, {0.6f, 1.5f, 0}, {0.6f, 2, 0}});
      AjouterCourbeForme({{1.4f, 0, 0}, {1.4f, 0.5f, 0}, {1.4f, 1, 0}, {1.4f, 1.5f, 0}, {1.4f, 2, 0}});
    }
  }

  // A shape curve along the given points; its index among the zone's shape curves.
  int32_t AjouterCourbeForme(std::initializer_list<t_vect3> p_points) {
    auto c = std::make_unique<CoutureComptage>(zone);
    c->Poser(*p_points.begin(), 0, *(p_points.end() - 1), 0, p_points);
    return zone->ajouter_courbeStringSail(std::move(c));
  }

  // A point of the sail in the zone's reference plane.
  t_vect2 Plan(float x, float y) const { return zone->contour()->Projeter_Point3d_Sur_PlanRef({x, y, 0}); }
};

// A flat rectangular fibre zone (0, 0)-(2, 1) in z = 0, on a sail without skeleton. Its
// outline has a point every 0.5 (corners 0 to 3 at outline indices 0, 4, 6, 10, the
// closing point 12); p_bosse moves the bottom side's middle point (1, 0) down by that much.
// Shape curve 0 runs up its left side and curve 1 up its right side, so a script between
// them has two parallel supports 2 apart.
struct ZoneFibresRectangle {
  t_VoileSk voile;
  t_plan_de_coupe* plan = nullptr;
  t_arbre_zones* zone = nullptr;

  explicit ZoneFibresRectangle(float p_bosse = 0) {
    voile.f_PlanFibres = std::make_unique<t_plan_de_coupe>(&voile, 3);
    plan = voile.f_PlanFibres.get();
    auto contour = std::make_unique<t_polygone_3d>();
    for (t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{0.5f, 0, 0}, t_vect3{1, -p_bosse, 0}, t_vect3{1.5f, 0, 0},
                      t_vect3{2, 0, 0}, t_vect3{2, 0.5f, 0}, t_vect3{2, 1, 0}, t_vect3{1.5f, 1, 0}, t_vect3{1, 1, 0},
                      t_vect3{0.5f, 1, 0}, t_vect3{0, 1, 0}, t_vect3{0, 0.5f, 0}, t_vect3{0, 0, 0}})
      contour->ajouter(p);
    auto coins = std::make_unique<t_polygone_3d>();
    for (t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{2, 1, 0}, t_vect3{0, 1, 0}, t_vect3{0, 0, 0}})
      coins->ajouter(p);
    auto indices = std::make_unique<t_liste_indice>();
    for (int32_t i : {0, 4, 6, 10, 12}) indices->ajouter(i);
    plan->f_arbre_zones = std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(contour),
                                                          plan, nullptr, nullptr);
    zone = plan->arbre_zones();
    for (float x : {0.0f, 2.0f}) {
      auto c = std::make_unique<CoutureComptage>(zone);
      c->Poser({x, 0, 0}, 0, {x, 1, 0}, 0, {{x, 0, 0}, {x, 0.25f, 0}, {x, 0.5f, 0}, {x, 0.75f, 0}, {x, 1, 0}});
      zone->ajouter_courbeStringSail(std::move(c));
    }
  }

  // A straight shape curve from (x0, y0) to (x1, y1), four sections; its index.
  int32_t AjouterCourbeForme(float x0, float y0, float x1, float y1) {
    std::vector<t_vect3> points;
    for (int32_t k = 0; k <= 4; ++k) points.push_back({x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4, 0});
    auto c = std::make_unique<CoutureComptage>(zone);
    c->Poser(points.front(), 0, points.back(), 0, {points[0], points[1], points[2], points[3], points[4]});
    return zone->ajouter_courbeStringSail(std::move(c));
  }

  // A point of the sail in the zone's reference plane.
  t_vect2 Plan(float x, float y) const { return zone->contour()->Projeter_Point3d_Sur_PlanRef({x, y, 0}); }
};

inline t_RefPointStringSailScript RefCoin(int32_t p_coin) { return {0, 0, p_coin}; }
// The first (p_fin false) or the last point of shape curve p_courbe.
inline t_RefPointStringSailScript RefBoutCourbe(int32_t p_courbe, bool p_fin) { return {1, p_courbe, p_fin ? 1 : 0}; }

inline t_RefCurveStringSailScript RefCourbeForme(int32_t p_courbe) {
  t_RefCurveStringSailScript r;
  r.RefObjectType = 1;
  r.RefObjectId = p_courbe;
  return r;
}

// The outline stretch from corner p_coin to the next.
inline t_RefCurveStringSailScript RefTronconContour(int32_t p_coin) {
  t_RefCurveStringSailScript r;
  r.RefObjectType = 0;
  r.RefObjectId = p_coin;
  return r;
}

// A fibre script whose A side is the bottom ends of the two shape curves and B side
// their top ends, over the given reference curves.
inline std::unique_ptr<t_ScriptStringSail> ScriptEntreCourbes(std::initializer_list<t_RefCurveStringSailScript> p_refs) {
  auto s = std::make_unique<t_ScriptStringSail>();
  s->f_StartPointA = RefBoutCourbe(0, false);
  s->f_EndPointA = RefBoutCourbe(1, false);
  s->f_StartPointB = RefBoutCourbe(0, true);
  s->f_EndPointB = RefBoutCourbe(1, true);
  for (const t_RefCurveStringSailScript& r : p_refs) s->f_liste_RefCurveStringSailScript->ajouter(r);
  return s;
}

}  // namespace testsupport
