// The automatic adjustment to edge lengths on the cambered test sail, to targets 5 % away:
// the whole entry point against the adjustment loop it ends with (timed alone from the
// directly placed triangle, in the same run), and the already-met case against the whole
// run. BM_Rapport reports an error when rule building, the already-met test and the
// direct placement add more than half the loop's time, or when the already-met case takes
// more than a fifth of the full run.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "rules/UnitGaugeParameters.h"
#include "rules/geometry_adjustment.h"
#include "sail/element/ke_voileSk.h"
#include "support/moule_fixtures.h"

namespace {

constexpr double kRapportEntreeMax = 1.5;
constexpr double kPartDejaAtteintMax = 0.2;

// Times the loop the entry point ends with.
class MoteurChrono : public t_geometryAdjustment {
public:
  int32_t GoUpdateSail(bool p_refresh, bool p_custom) override {
    const std::clock_t t0 = std::clock();
    const int32_t r = t_geometryAdjustment::GoUpdateSail(p_refresh, p_custom);
    tBoucle += double(std::clock() - t0);
    return r;
  }
  double tBoucle = 0;
};

struct Temps {
  double entree = 0, boucle = 0, dejaAtteint = 0;
};

Temps Run() {
  auto voile = testsupport::VoileAvecMoule(testsupport::CamberedSailDesign());
  t_gaugeParameters regles(voile.get());
  t_geometryAdjustment::BuildSailEdgeMeasurementRules(voile.get(), &regles, false, false, 0, 0, 0, false);
  const t_mesuresAretesVoile e =
      t_geometryAdjustment::GetSailEdgeMeasurements(voile.get(), &regles, false, false, 0, 0, 0, false);
  MoteurChrono m;
  Temps t;
  std::clock_t t0 = std::clock();
  const int32_t r = m.SimpleGeometryAdjustement(voile.get(), &regles, false, false, 0, 0, e.guindant * 1.05f,
                                                e.chute * 1.05f, e.bordure * 1.05f, e.tetiere, e.angleTetiere,
                                                e.twistTetiere, 0, 0, false, false);
  t.entree = double(std::clock() - t0);
  t.boucle = m.tBoucle;
  benchmark::DoNotOptimize(r);
  // The same lengths with the angles the sail now has: already met.
  const t_mesuresAretesVoile a =
      t_geometryAdjustment::GetSailEdgeMeasurements(voile.get(), &regles, false, false, 0, 0, 0, false);
  MoteurChrono deux;
  t0 = std::clock();
  const int32_t r2 = deux.SimpleGeometryAdjustement(voile.get(), &regles, false, false, 0, 0, a.guindant, a.chute,
                                                    a.bordure, a.tetiere, a.angleTetiere, a.twistTetiere, 0, 0, false,
                                                    false);
  t.dejaAtteint = double(std::clock() - t0);
  if (r2 != 2) t.dejaAtteint = -1;
  return t;
}

void BM_Rapport(benchmark::State& state) {
  Temps s;
  bool dejaAtteint = true;
  for (auto _ : state) {
    const Temps t = Run();
    s.entree += t.entree;
    s.boucle += t.boucle;
    if (t.dejaAtteint < 0) dejaAtteint = false;
    s.dejaAtteint += t.dejaAtteint;
  }
  const double rapport = s.boucle > 0 ? s.entree / s.boucle : 0;
  const double part = s.entree > 0 ? s.dejaAtteint / s.entree : 0;
  state.counters["rapport_entree_boucle"] = rapport;
  state.counters["part_deja_atteint"] = part;
  state.counters["entree_ms"] = s.entree / double(state.iterations()) * 1000.0 / CLOCKS_PER_SEC;
  if (!dejaAtteint) state.SkipWithError("the second call did not find its targets met");
  else if (rapport > kRapportEntreeMax)
    state.SkipWithError("the entry point takes more than 1.5 times the loop it ends with");
  else if (part > kPartDejaAtteintMax) state.SkipWithError("the already-met case takes more than a fifth of the run");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
