// The spinnaker sheet's DES text with and without the built sail's corners. With them the
// sheet swings its pole and crosses the head-board circle with two planes; the adjuster
// may ask for the text on every trial, so BM_Rapport reports an error when the corners
// make it more than four times as slow.

#include <benchmark/benchmark.h>

#include "rapport_temps.h"

#include <cstdint>

#include "measure/sheets/UnitSpiKwoOD.h"
#include "platform/string_list.h"

namespace {

constexpr double kRapportMax = 4;
constexpr int kAppels = 200;

void RemplirSpi(t_SpiKwoOD& s, bool p_avecCoins) {
  s.f_WaterlineToDeckAtMastPos = 1;
  s.f_RoofHeight = 0.5f;
  s.f_MastRakeDegre = 3;
  s.f_SpiKwo_PoleLength = 5;
  s.f_SpiKwo_PoleHeight = 2;
  s.f_SpiKwo_I = 12;
  s.f_SpiKwo_J = 5;
  s.f_SpiKwo_SL = 13;
  s.f_SpiKwo_SF = 8;
  s.f_UseTriangleVoileForCalculation = p_avecCoins;
  s.f_TriangleVoile.amure = {1, 2, 3};
  s.f_TriangleVoile.drisse = {1, 14.5f, 3};
  s.f_TriangleVoile.ecoute = {-6, 2, 3};
}

int64_t EcrireDES(t_SpiKwoOD& s) {
  int64_t lignes = 0;
  TStringList l;
  for (int i = 0; i < kAppels; ++i) {
    l.Clear();
    s.SaveToDES("Spi", &l);
    lignes += l.Count();
  }
  return lignes;
}

void BM_SaveToDES(benchmark::State& state) {
  t_SpiKwoOD s;
  RemplirSpi(s, state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(EcrireDES(s));
}
BENCHMARK(BM_SaveToDES)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  t_SpiKwoOD sans, avec;
  RemplirSpi(sans, false);
  RemplirSpi(avec, true);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return EcrireDES(sans); }, [&] { return EcrireDES(avec); }, "a text was written empty");
  if (rapport > kRapportMax) state.SkipWithError("the built corners make the text more than four times as slow");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
