// Display meshes of a zone's seams on the cambered test sail, on the cutting plan and on
// the batten plan, with 10 and with 40 seams, the caches cleared each round. BM_Rapport
// reports an error when four times the seams take more than five times as long.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "scene/elt3d_complexe.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMax = 5;
constexpr int kToursParMesure = 20;

struct Voile {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  t_liste_coutures coutures;
  int32_t type = 0;

  Voile(int32_t p_type, int32_t p_nb) : sail(testsupport::CamberedSailDesign(), {}, Options()), type(p_type) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), p_type);
    zone = plan->f_arbre_zones.get();
    const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R.Count());
    for (int32_t k = 0; k < p_nb; ++k) {
      t_res_idpoly res;
      const float h = 0.05f + 0.9f * float(k + 0.5f) / float(p_nb);
      IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
      auto c = std::make_unique<t_couture>(zone, res, 0.0f, cubik, DispoContraintesParDefaut(), true, false, false, 0);
      if (p_type == 1) {
        c->f_TypeCouture = H_Batten;
        c->f_rayonLatte = 0.01f;
      }
      coutures.ajouter(std::move(c));
    }
  }
  static testsupport::OptionsSurfaceTest Options() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
    o.nS = o.nT = 21;
    return o;
  }
  int32_t Maillages() {
    for (int32_t i = 0; i < coutures.Count(); ++i) coutures.get_element(i)->invaliderRepresentation3dCouture();
    t_elt3d_complexe M;
    couture_ops::calculer_Maillage_coutures(coutures, M, type);
    return M.NbEnfants();
  }
};

void BM_MaillagesCoutures(benchmark::State& state) {
  Voile v(int32_t(state.range(0)), int32_t(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(v.Maillages());
}
BENCHMARK(BM_MaillagesCoutures)->Args({0, 10})->Args({0, 40})->Args({1, 10})->Args({1, 40})->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  Voile v10(int32_t(state.range(0)), 10), v40(int32_t(state.range(0)), 40);
  // The seams' polylines are built by the first round, outside the timing.
  v10.Maillages();
  v40.Maillages();
  double t10 = 0, t40 = 0;
  for (auto _ : state) {
    // Several rounds per timing: a cutting-plan round is far below a clock tick.
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < kToursParMesure; ++r) v10.Maillages();
    const auto t1 = std::chrono::steady_clock::now();
    for (int r = 0; r < kToursParMesure; ++r) v40.Maillages();
    const auto t2 = std::chrono::steady_clock::now();
    t10 += std::chrono::duration<double>(t1 - t0).count();
    t40 += std::chrono::duration<double>(t2 - t1).count();
  }
  const double rapport = t10 > 0 ? t40 / t10 : 0;
  state.counters["rapport"] = rapport;
  if (rapport > kRapportMax) state.SkipWithError("four times the seams take more than five times as long");
}
BENCHMARK(BM_Rapport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
