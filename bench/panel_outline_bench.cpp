// Every panel outline, with and without overlaps, of the cutting-plan zone of the
// cambered test sail cut by 10 and by 40 seams. BM_Rapport builds both in one run and
// reports an error when four times the panels take more than five times as long.

#include <benchmark/benchmark.h>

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
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMax = 5;

testsupport::OptionsSurfaceTest Options() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
  o.nS = o.nT = 21;
  return o;
}

testsupport::FonctionSurface Moule() {
  const testsupport::FonctionSurface base = testsupport::QuadrilatereCoins(testsupport::CamberedSailDesign().triangle);
  return [base](double S, double T) {
    t_vect3 p = base(S, T);
    p[2] += float(0.5 * std::sin(3.14159265358979 * S) * std::sin(3.14159265358979 * T));
    return p;
  };
}

struct ZoneCoupee {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;

  explicit ZoneCoupee(int32_t p_nbCoutures) : sail(testsupport::CamberedSailDesign(), Moule(), Options()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R.Count());
    for (int32_t i = 0; i < p_nbCoutures; ++i) {
      const float h = ymin + (ymax - ymin) * float(i + 1) / float(p_nbCoutures + 1);
      t_res_idpoly res;
      IntersectionDroitePolyOrientee(R, {xm, h}, {1, 0}, res);
      zone->ajouter_couture(std::make_unique<t_couture>(zone, res, 0.02f, cubik, DispoContraintesParDefaut(), false,
                                                        false, false, 0));
    }
    Construire();  // seam polylines computed once, outside the timing
  }
  // Every panel built again; returns the outline points.
  int64_t Construire() {
    int64_t n = 0;
    for (int32_t p = 0; p < zone->NbPanneaux(); ++p) zone->f_contoursEtCoinsInternes_ok->SET_valeur(p, false);
    for (int32_t p = 0; p < zone->NbPanneaux(); ++p)
      n += zone->get_contour_interne(p).Count() + zone->get_contour_interneSansRecou(p).Count();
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
  double t10 = 0, t40 = 0;
  for (auto _ : state) {
    const std::clock_t t0 = std::clock();
    benchmark::DoNotOptimize(dix.Construire());
    const std::clock_t t1 = std::clock();
    benchmark::DoNotOptimize(quarante.Construire());
    const std::clock_t t2 = std::clock();
    t10 += double(t1 - t0);
    t40 += double(t2 - t1);
  }
  const double rapport = t10 > 0 ? t40 / t10 : 0;
  state.counters["rapport"] = rapport;
  if (rapport > kRapportMax) state.SkipWithError("four times the panels take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
