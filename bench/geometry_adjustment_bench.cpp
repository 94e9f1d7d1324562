// The geometry adjustment run in automatic mode on the cambered test sail: four corner
// targets against one (one loop), and four loops against one (the same four targets, moved
// far enough to need several passes). The user waits for every run: BM_Rapport reports an
// error when either larger run takes more than five times the smaller one, and gives the
// time of one measurement of the four targets beside them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "rules/UnitGaugeParameters.h"
#include "rules/geometry_adjustment.h"
#include "rules/mrules_adjustment.h"
#include "sail/element/ke_voileSk.h"
#include "support/moule_fixtures.h"

namespace {

constexpr double kRapportMax = 5;

struct Cible {
  const char* arete;
  const char* mobile;
  float facteur;
};
// Each target 1 to 2 % from the sail's own value, within reach of its move once the
// earlier ones are met: no scale change, a real search each.
const std::vector<Cible> kQuatreCibles = {
    {"[Luff]", "HeadFwd", 1.02f}, {"[Foot]", "Clew", 1.02f}, {"[Leech]", "HeadAft", 0.99f}, {"[Head]", "HeadAft", 1.02f}};

struct Banc {
  std::unique_ptr<t_VoileSk> voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
  t_gaugeParameters regles{voile.get()};
  t_geometryAdjustment m;
  Banc() {
    for (const char* n : {"[Luff]", "[Leech]", "[Foot]", "[Head]"}) regles.f_nomsPolygoneUsedForGauge.Add(n);
    regles.updateWithVoileSk(voile.get());
    m.f_voileSk = voile.get();
    m.f_GaugeParameters = &regles;
    m.f_modeAuto = true;
  }
  void cibles(size_t p_nombre) {
    m.f_MRulesAjustementList.vider();
    for (size_t i = 0; i < p_nombre; ++i) {
      const Cible& c = kQuatreCibles[i];
      float valeur = 0;
      t_TypeMesure type = TM_LONGUEUR;
      m.MesurerCible(c.arete, valeur, type);
      auto a = std::make_unique<t_MRulesAjustement>();
      a->f_mode = 1;
      a->f_targetParam = c.arete;
      a->f_targetValue = valeur * c.facteur;
      a->f_param1 = c.arete;
      a->f_param2 = c.mobile;
      m.f_MRulesAjustementList.ajouter(std::move(a));
    }
  }
};

// One run on a fresh sail; the processor time of GoUpdateSail alone.
double Run(size_t p_cibles, int32_t p_boucles) {
  Banc b;
  b.cibles(p_cibles);
  b.m.f_nbBouclesMax = p_boucles;
  const std::clock_t t0 = std::clock();
  const int32_t r = b.m.GoUpdateSail(false, false);
  const std::clock_t t1 = std::clock();
  if (r == 0) std::fprintf(stderr, "warning: the run of %zu target(s) found no solution\n", p_cibles);
  benchmark::DoNotOptimize(r);
  return double(t1 - t0);
}

void BM_GoUpdateSail(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Run(size_t(state.range(0)), int32_t(state.range(1))));
}
BENCHMARK(BM_GoUpdateSail)->Args({1, 1})->Args({4, 1})->Args({4, 4})->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Rapport(benchmark::State& state) {
  double t1 = 0, t4 = 0, tBoucle1 = 0, tBoucles4 = 0, tMesure = 0;
  int32_t mesures = 0;
  for (auto _ : state) {
    t1 += Run(1, 1);
    t4 += Run(4, 1);
    tBoucle1 += Run(4, 1);
    tBoucles4 += Run(4, 4);
    Banc b;
    const std::clock_t t0 = std::clock();
    for (const Cible& c : kQuatreCibles) {
      float valeur = 0;
      t_TypeMesure type = TM_LONGUEUR;
      b.m.MesurerCible(c.arete, valeur, type);
      benchmark::DoNotOptimize(valeur);
      ++mesures;
    }
    tMesure += double(std::clock() - t0);
  }
  const double rapportCibles = t1 > 0 ? t4 / t1 : 0;
  const double rapportBoucles = tBoucle1 > 0 ? tBoucles4 / tBoucle1 : 0;
  state.counters["rapport_cibles"] = rapportCibles;
  state.counters["rapport_boucles"] = rapportBoucles;
  state.counters["mesure_ms"] = mesures > 0 ? tMesure / mesures * 1000.0 / CLOCKS_PER_SEC : 0;
  state.counters["run_1_cible_ms"] = t1 / double(state.iterations()) * 1000.0 / CLOCKS_PER_SEC;
  if (rapportCibles > kRapportMax) state.SkipWithError("four targets take more than five times as long as one");
  if (rapportBoucles > kRapportMax) state.SkipWithError("four loops take more than five times as long as one");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
