// Writing a cutting plan's zone tree at the in-memory copy stamp and reading it back into
// a fresh plan (the reader cuts each split zone and reads its branches), with 4 and 16
// split zones, a seam in each final zone. BM_Rapport runs both in one run and reports an
// error when 16 split zones take more than five times as long as 4.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/streams.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_flux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_stamps.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMax = 5;

testsupport::OptionsSurfaceTest OptionsSurface() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

std::unique_ptr<t_couture> CoutureHorizontale(t_arbre_zones& p_zone, float h) {
  const t_polygone_2d& R = *p_zone.contour()->Get_polygone_projete();
  float ymin = 1e9f, ymax = -1e9f, xm = 0;
  for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
  xm /= float(R.Count());
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
  return std::make_unique<t_couture>(&p_zone, res, 0.01f, cubik, DispoContraintesParDefaut(), false, false, false, 0);
}

struct Arbre {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  std::unique_ptr<t_plan_de_coupe> copie;
  TMemoryStream flux;

  explicit Arbre(int32_t p_nbZonesScindees) : sail(testsupport::FlatSailDesign(), {}, OptionsSurface()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    // A chain: each split zone's branch B is split again, branch A keeps a seam.
    t_arbre_zones* zone = plan->f_arbre_zones.get();
    for (int32_t i = 0; i < p_nbZonesScindees; ++i) {
      zone_reconstruction::Couper_Zone(*zone, CoutureHorizontale(*zone, 0.5f), 0.01f, true);
      zone->branche_a()->ajouter_couture(CoutureHorizontale(*zone->branche_a(), 0.5f));
      zone = zone->branche_b();
    }
    zone->ajouter_couture(CoutureHorizontale(*zone, 0.5f));
  }
  // Bytes written plus zones read back.
  int64_t EcrireEtRelire() {
    const t_chaine8 stamp(zones_stamps::kStampCopieMemoire);
    flux.Clear();
    zone_flux::EcrireZoneToStream(*plan->f_arbre_zones, flux, stamp, rtSingle, false, nullptr, nullptr);
    copie = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    flux.SetPosition(0);
    zone_flux::LireZoneFromStream(*copie->f_arbre_zones, flux, stamp, rtSingle, nullptr, true, true, true, false);
    int64_t n = flux.Size();
    for (t_arbre_zones* z = copie->f_arbre_zones.get(); z; z = z->branche_b()) ++n;
    return n;
  }
};

void BM_EcrireLireArbre(benchmark::State& state) {
  Arbre a(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(a.EcrireEtRelire());
}
BENCHMARK(BM_EcrireLireArbre)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  Arbre a4(4), a16(16);
  double t4 = 0, t16 = 0;
  for (auto _ : state) {
    const std::clock_t t0 = std::clock();
    benchmark::DoNotOptimize(a4.EcrireEtRelire());
    const std::clock_t t1 = std::clock();
    benchmark::DoNotOptimize(a16.EcrireEtRelire());
    const std::clock_t t2 = std::clock();
    t4 += double(t1 - t0);
    t16 += double(t2 - t1);
  }
  const double rapport = t4 > 0 ? t16 / t4 : 0;
  state.counters["rapport"] = rapport;
  if (rapport > kRapportMax) state.SkipWithError("16 split zones take more than five times as long as 4");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
