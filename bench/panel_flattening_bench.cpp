// The single-panel flattening on every panel of a zone of the cambered test sail cut by
// 10 and by 40 seams, and the panel width. BM_Rapport flattens both zones in one run and
// reports an error when four times the panels take more than five times as long.

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneau_developpe.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMaxDeveloppement = 5;

testsupport::OptionsSurfaceTest OptionsDeveloppement() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
  o.nS = o.nT = 21;
  return o;
}

testsupport::FonctionSurface MouleDeveloppement() {
  const testsupport::FonctionSurface base = testsupport::QuadrilatereCoins(testsupport::CamberedSailDesign().triangle);
  return [base](double S, double T) {
    t_vect3 p = base(S, T);
    p[2] += float(0.5 * std::sin(3.14159265358979 * S) * std::sin(3.14159265358979 * T));
    return p;
  };
}

// The root zone of a cutting plan cut by n horizontal seams at equal heights.
struct ZoneCoupee {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;

  explicit ZoneCoupee(int32_t n)
      : sail(testsupport::CamberedSailDesign(), MouleDeveloppement(), OptionsDeveloppement()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R.Count());
    for (int32_t i = 1; i <= n; ++i) {
      t_res_idpoly res;
      IntersectionDroitePolyOrientee(R, {xm, ymin + float(i) / float(n + 1) * (ymax - ymin)}, {1, 0}, res);
      zone->ajouter_couture(
          std::make_unique<t_couture>(zone, res, 0, cubik, DispoContraintesParDefaut(), false, false, false, 0));
    }
    for (int32_t p = 0; p < zone->Get_NbPanneaux(); ++p) zone->get_contour_interne(p);
  }
  void ToutDevelopper() {
    t_optionsPanneauDeveloppe o;
    for (int32_t p = 0; p < zone->Get_NbPanneaux(); ++p) {
      o.p_indicePanneau = p;
      benchmark::DoNotOptimize(zone->PanneauDeveloppe(o, nullptr, nullptr));
    }
  }
};

void BM_PanneauDeveloppe(benchmark::State& state) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCoupee z(int32_t(state.range(0)));
  for (auto _ : state) z.ToutDevelopper();
  state.counters["panels"] = z.zone->Get_NbPanneaux();
}
BENCHMARK(BM_PanneauDeveloppe)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_LargeurPanneau(benchmark::State& state) {
  testsupport::ScriptedDialogs dialogs;
  ZoneCoupee z(10);
  for (auto _ : state) benchmark::DoNotOptimize(z.zone->LargeurPanneau(5, nullptr, 0, ""));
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
