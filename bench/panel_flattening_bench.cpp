// The single-panel flattening on every panel of a zone of the cambered test sail cut by
// 10 and by 40 seams, and the panel width. BM_Rapport flattens both zones in one run and
// reports an error when four times the panels take more than five times as long.

#include <benchmark/benchmark.h>

#include "zone_bombee_fixture.h"

#include <cmath>
#include <ctime>
#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMaxDeveloppement = 5;

// The root zone of a cutting plan cut by n horizontal seams at equal heights.
struct ZoneCoupee : benchzone::ZoneBombeeCoupee {
  explicit ZoneCoupee(int32_t n) : ZoneBombeeCoupee(benchzone::HauteursEgales(n)) {
    for (int32_t p = 0; p < zone_delimitation::Get_NbPanneaux(*zone); ++p)
      zone_contours_panneaux::get_contour_interne(*zone, p);
  }
  void ToutDevelopper() {
    t_optionsPanneauDeveloppe o;
    for (int32_t p = 0; p < zone_delimitation::Get_NbPanneaux(*zone); ++p) {
      o.p_indicePanneau = p;
      benchmark::DoNotOptimize(zone_panneaux::PanneauDeveloppe(*zone, o, nullptr, nullptr));
    }
  }
};

void BM_PanneauDeveloppe(benchmark::State& state) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCoupee z(int32_t(state.range(0)));
  for (auto _ : state) z.ToutDevelopper();
  state.counters["panels"] = zone_delimitation::Get_NbPanneaux(*z.zone);
}
BENCHMARK(BM_PanneauDeveloppe)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_LargeurPanneau(benchmark::State& state) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCoupee z(10);
  for (auto _ : state) benchmark::DoNotOptimize(zone_panneaux::LargeurPanneau(*z.zone, 5, nullptr, 0, ""));
}
BENCHMARK(BM_LargeurPanneau)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCoupee z10(10), z40(40);
  double rapport = 0;
  for (auto _ : state) {
    const std::clock_t a = std::clock();
    z10.ToutDevelopper();
    const std::clock_t b = std::clock();
    z40.ToutDevelopper();
    const std::clock_t c = std::clock();
    rapport = double(c - b) / std::max<double>(1, double(b - a));
  }
  state.counters["ratio"] = rapport;
  if (rapport > kRapportMaxDeveloppement)
    state.SkipWithError("four times the panels take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
