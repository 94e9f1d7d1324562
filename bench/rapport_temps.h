#pragma once
// The growth check shared by the benches: two workloads timed one after the other on each
// round (processor time), their summed times compared at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace benchrapport {

// Four times the work in under 1.5 times the time means the workload times something
// that does not grow (a one-time cost, a cache, a fixed part).
constexpr double kRapportMinCroissance = 1.5;

// Prints a warning line when a 4-times-larger workload took under 1.5 times as long.
inline void AvertirSiSansCroissance(const char* p_mesure, double p_rapport) {
  if (p_rapport > 0 && p_rapport < kRapportMinCroissance)
    std::fprintf(stderr, "warning: %s: four times the work took only %.2f times as long; the bench measures "
                 "something that does not grow\n", p_mesure, p_rapport);
}

// Summed time of p_grand over summed time of p_petit, stored as the counter "rapport".
// With p_messageVide, a round where either workload returns 0 marks the run failed.
template <class Petit, class Grand>
double RapportTemps(benchmark::State& p_state, Petit&& p_petit, Grand&& p_grand, const char* p_messageVide = nullptr) {
  double tPetit = 0, tGrand = 0;
  for (auto _ : p_state) {
    const std::clock_t t0 = std::clock();
    const auto a = p_petit();
    const std::clock_t t1 = std::clock();
    const auto b = p_grand();
    const std::clock_t t2 = std::clock();
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    if (p_messageVide && (a == 0 || b == 0)) p_state.SkipWithError(p_messageVide);
    tPetit += double(t1 - t0);
    tGrand += double(t2 - t1);
  }
  const double rapport = tPetit > 0 ? tGrand / tPetit : 0;
  p_state.counters["rapport"] = rapport;
  AvertirSiSansCroissance("rapport", rapport);
  return rapport;
}

}  // namespace benchrapport
