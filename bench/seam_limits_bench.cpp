// Slide placement and seam limit adjustment on a one-zone cutting plan of the cambered test
// sail, with 10 and with 40 seams and as many luff slides. BM_Rapport reports an error when
// four times the seams take more than five times as long.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_slides.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace {

// Times two steps on a zone of seams, slide rebuilding and seam limit adjustment, together and
// apart. The Voile constructor lays the seams and runs one round, so the loops start from a zone
// already adjusted once. Every later round works on the state the previous one left, since nothing
// is reset between iterations. BM_Rapport times whole rounds on two such zones and holds the ratio
// of their times against this bound.
constexpr double kRapportMax = 5;

struct Voile {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  // Borrowed from plan, which owns the zone tree: valid only as long as plan is.
  t_arbre_zones* zone = nullptr;

  explicit Voile(int32_t p_nb) : sail(testsupport::CamberedSailDesign(), {}, Options()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
    // The extreme starting values make the first vertex replace both bounds. xm becomes the mean
    // abscissa of the vertices, so the outline must have at least one.
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R.Count());
    for (int32_t k = 0; k < p_nb; ++k) {
      t_res_idpoly res;
      // Centres the seams in equal bands between 5% and 95% of the height. With 10 seams they run
      // from 0.095 to 0.905 in steps of 0.09; with 40, from 0.06125 to 0.93875 in steps of 0.0225.
      const float h = 0.05f + 0.9f * float(k + 0.5f) / float(p_nb);
      IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
      zone->ajouter_couture(
          std::make_unique<t_couture>(zone, res, 0.0f, cubik, DispoContraintesParDefaut(), true, false, false, 0));
    }
    zone->f_donneesCoutures.f_scriptSlidesLuff->f_mode_Repartition = 1;
    // Slides grow with the seams, so a step comparing each slide with each seam would go from 100
    // to 1600 pairs, 16 times as many.
    zone->f_donneesCoutures.f_scriptSlidesLuff->f_TotalNbSlides = p_nb;
    zone->f_reglages.f_adjustSeamStart = zone->f_reglages.f_adjustSeamEnd = true;
    // Ends within 2 cm snap: the corners, not the neighbouring seams, whose spacing shrinks
    // with their count.
    zone->f_reglages.f_SeamAdjustementThreshold = 0.02f;
    // The first round lays the slides and snaps what snaps, outside the timing.
    Tour();
  }
  // Static because the constructor calls it while initialising the first member. The mould
  // settings don't depend on the seam count.
  static testsupport::OptionsSurfaceTest Options() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
    o.nS = o.nT = 21;
    return o;
  }
  int32_t Tour() {
    zone_coutures::Script_reconstruire_Slides(*zone);
    zone_coutures::AdjustSeamLimitsRecurse(*zone, true, -1, 0.0001f, nullptr);
    return zone->NbCoutures();
  }
};

void BM_SlidesEtLimites(benchmark::State& state) {
  Voile v(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(v.Tour());
}
BENCHMARK(BM_SlidesEtLimites)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_Slides(benchmark::State& state) {
  Voile v(int32_t(state.range(0)));
  for (auto _ : state) zone_coutures::Script_reconstruire_Slides(*v.zone);
}
BENCHMARK(BM_Slides)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

// Rebuilds no slides: those laid by the constructor's round stay in place.
void BM_Limites(benchmark::State& state) {
  Voile v(int32_t(state.range(0)));
  for (auto _ : state) zone_coutures::AdjustSeamLimitsRecurse(*v.zone, true, -1, 0.0001f, nullptr);
}
BENCHMARK(BM_Limites)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  Voile v10(10), v40(40);
  double t10 = 0, t40 = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    v10.Tour();
    const auto t1 = std::chrono::steady_clock::now();
    v40.Tour();
    // t1 both ends the first measure and starts the second. The sums run over all iterations, so
    // totals of 20 ms and 90 ms give a ratio of 4.5, which passes.
    const auto t2 = std::chrono::steady_clock::now();
    t10 += std::chrono::duration<double>(t1 - t0).count();
    t40 += std::chrono::duration<double>(t2 - t1).count();
  }
  const double rapport = t10 > 0 ? t40 / t10 : 0;
  state.counters["rapport"] = rapport;
  state.counters["t10"] = t10;
  state.counters["t40"] = t40;
  if (rapport > kRapportMax) state.SkipWithError("four times the seams take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
