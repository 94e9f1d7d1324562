// Evaluating every condition of a sail specification (each parameter's and each option's),
// as an input window does on every change of choice, for 25 and for 100 parameters.
// BM_Rapport times both in one run and reports an error when four times the parameters and
// options take more than five times as long.

#include <benchmark/benchmark.h>

#include "rapport_temps.h"

#include <cstdint>
#include <memory>
#include <string>

#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/commandes/sail_spec_conditions.h"
#include "platform/string_list.h"

namespace {

constexpr double kRapportMax = 5;
constexpr int kOptionsParParam = 3;

// Parameters "Param<i>" with options o0, o1, o2; each parameter's condition reads two
// earlier parameters, each option's one, as page conditions do.
struct Specification {
  t_SailSpec spec;
  TStringList valeurs;

  explicit Specification(int p_params) {
    for (int i = 0; i < p_params; ++i) {
      auto p = std::make_unique<t_SailSpecParam>();
      p->f_Name = "Param" + std::to_string(i);
      const std::string avant = "[Param" + std::to_string(i / 2) + "]";
      const std::string autre = "[PARAM" + std::to_string((i * 7) % p_params) + "]";
      if (i > 0) p->f_Condition = "(" + avant + " = 'o1') or (" + autre + " <> 'o2')";
      for (int o = 0; o < kOptionsParParam; ++o)
        p->AddOption("o" + std::to_string(o), "[Param" + std::to_string((i + o) % p_params) + "] <> 'O" +
                                                   std::to_string(o) + "'",
                     "", "");
      spec.f_ListeParams.Add(std::move(p));
      valeurs.Add("o" + std::to_string(i % kOptionsParParam));
    }
  }

  // The number of conditions met.
  int64_t Evaluer() const {
    int64_t n = 0;
    const t_ListeSailSpecParam& params = spec.f_ListeParams;
    for (const t_SailSpecParam* p : params.Items()) {
      if (!p->f_Condition.empty()) n += EvalConditionSailSpec(p->f_Condition, params, &valeurs);
      for (const std::string& c : p->OptionConditions().Lines()) n += EvalConditionSailSpec(c, params, &valeurs);
    }
    return n;
  }
};

void BM_Evaluer(benchmark::State& state) {
  const Specification s(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(s.Evaluer());
}
BENCHMARK(BM_Evaluer)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_Rapport(benchmark::State& state) {
  const Specification petite(25), grande(100);
  const double rapport = benchrapport::RapportTemps(
      state,
      [&] {
        int64_t n = 0;
        for (int i = 0; i < 40; ++i) n += petite.Evaluer();
        return n;
      },
      [&] {
        int64_t n = 0;
        for (int i = 0; i < 40; ++i) n += grande.Evaluer();
        return n;
      },
      "no condition was met");
  if (rapport > kRapportMax) state.SkipWithError("four times the parameters take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
