// Every panel outline, with and without overlaps, of the cutting-plan zone of the
// cambered test sail cut by 10 and by 40 seams. BM_Rapport builds both in one run and
// reports an error when four times the panels take more than five times as long.

#include <benchmark/benchmark.h>

#include "rapport_temps.h"
#include "zone_bombee_fixture.h"

#include <cmath>
#include <ctime>
#include <memory>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMax = 5;

struct ZoneCoupee : benchzone::ZoneBombeeCoupee {
  explicit ZoneCoupee(int32_t p_nbCoutures) : ZoneBombeeCoupee(benchzone::HauteursEgales(p_nbCoutures), 0.02f) {
    Construire();  // seam polylines computed once, outside the timing
  }
  // Every panel built again; returns the outline points.
  int64_t Construire() {
    int64_t n = 0;
    for (int32_t p = 0; p < zone_delimitation::NbPanneaux(*zone); ++p)
      zone->f_donneesPanneaux.f_contoursEtCoinsInternes_ok->SET_valeur(p, false);
    for (int32_t p = 0; p < zone_delimitation::NbPanneaux(*zone); ++p)
      n += zone_contours_panneaux::get_contour_interne(*zone, p).Count() +
           zone_contours_panneaux::get_contour_interneSansRecou(*zone, p).Count();
    return n;
  }
};

void BM_ContoursPanneaux(benchmark::State& state) {
  ZoneCoupee z(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(z.Construire());
}
BENCHMARK(BM_ContoursPanneaux)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  ZoneCoupee dix(10), quarante(40);
  const double rapport =
      benchrapport::RapportTemps(state, [&] { return dix.Construire(); }, [&] { return quarante.Construire(); });
  if (rapport > kRapportMax) state.SkipWithError("four times the panels take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
