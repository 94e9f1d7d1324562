// The polyline of a 500-point seam across the cambered test sail. Mapped from the middle
// outwards, each surface search starts at the triangle of the one before; BM_Rapport
// maps the same plane points with the hint reset before each search and reports an
// error when the carried hint is not at least three times faster.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace {

// Lower bound for tSans / tAvec, so the carried hint passes only if it cuts the time to a third or
// less.
constexpr double kRapportMin = 3;
// Serves both as the point count given to the seam and as the number of plane samples, so that the
// two timed paths map equally many points.
constexpr int32_t kNbPoints = 500;

// The plan is built on the sail, and zone is only borrowed from the plan. Members are destroyed in
// reverse order, so the seam goes before the plan and the plan before the sail; keep this
// declaration order.
struct Voile {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  std::unique_ptr<t_couture> couture;
  std::vector<t_vect2> points;

  Voile() : sail(testsupport::CamberedSailDesign(), {}, Options()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    t_res_idpoly res;
    // A horizontal line at mid-height, starting from the mean x of the outline's vertices.
    IntersectionDroitePolyOrientee(R, {xm / float(R.Count()), (ymin + ymax) / 2}, {1, 0}, res);
    couture = std::make_unique<t_couture>(zone, res, 0.0f, cubik, DispoContraintesParDefaut(), true, false, false,
                                          kNbPoints);
    for (int32_t k = 0; k < kNbPoints; ++k) {
      // Dividing by kNbPoints - 1 includes both ends: k = 0 gives parameter 0 and k = 499 gives 1.
      const t_vect3 P = couture->f_courbe->Point_a(float(k) / float(kNbPoints - 1));
      points.push_back({P[0], P[1]});
    }
  }
  static testsupport::OptionsSurfaceTest Options() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
    o.nS = o.nT = 21;
    return o;
  }
  int32_t Polyligne() {
    // Without this, rounds after the first could be handed the polyline already built and would
    // time no mapping.
    couture->invaliderCouture();
    return couture->polygone3d().Count();
  }
  int32_t SansIndice() {
    t_surface_trimora* S = zone->SurfaceDeLaZone();
    int32_t n = 0;
    for (const t_vect2& p : points) {
      // Must stay inside the loop: the surface is the zone's, so a triangle left by the previous
      // point would otherwise seed this search.
      S->resetCurrentTriangle();
      bool out = true, surMoule = false;
      t_triangleSurface *T = nullptr, *dernier = nullptr;
      zone->Point_PlanRef_To_Surface(p, out, T, surMoule, true, false, false, false, dernier);
      // out starts as true, so a point is counted only when the call has cleared it.
      n += out ? 0 : 1;
    }
    return n;
  }
};

void BM_PolyligneCouture(benchmark::State& state) {
  Voile v;
  for (auto _ : state) benchmark::DoNotOptimize(v.Polyligne());
}
BENCHMARK(BM_PolyligneCouture)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  Voile v;
  double tAvec = 0, tSans = 0;
  for (auto _ : state) {
    const std::clock_t t0 = std::clock();
    const int32_t a = v.Polyligne();
    const std::clock_t t1 = std::clock();
    const int32_t b = v.SansIndice();
    const std::clock_t t2 = std::clock();
    if (a != kNbPoints || b != kNbPoints) state.SkipWithError("points were lost on the surface");
    tAvec += double(t1 - t0);
    tSans += double(t2 - t1);
  }
  // Both sums are raw clock ticks, whose unit cancels in the ratio. If tAvec is 0 the ratio
  // becomes 0, which falls below kRapportMin and is reported as an error.
  const double rapport = tAvec > 0 ? tSans / tAvec : 0;
  state.counters["rapport"] = rapport;
  if (rapport < kRapportMin) state.SkipWithError("the carried hint is not three times faster");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
