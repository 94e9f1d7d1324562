// The genoa sheet's DES text with the car given (clew definition 0) and with the car
// searched for an LP with a barber hauler (definition 2). The adjuster asks for the text
// inside its loop and the search is bounded at 200 steps, so BM_Rapport reports an error
// when the search makes the text more than ten times as slow.

#include <benchmark/benchmark.h>

#include "rapport_temps.h"

#include <cstdint>

#include "measure/sheets/UnitGeKwoOD.h"
#include "platform/string_list.h"

namespace {

constexpr double kRapportMax = 10;
constexpr int kAppels = 100;

void RemplirGenois(t_GeKwoOD& g, bool p_recherche) {
  g.f_J = 4;
  g.f_I = 12;
  g.f_WaterlineToDeckAtMastPos = 1;
  g.f_WaterlineToDeckAtTackAttachment = 0.9f;
  g.f_RoofHeight = 0.3f;
  g.f_B_TopToTackPtLuffMax = 11;
  g.f_B_TackPtToForestayDeckInter = 0.2f;
  g.f_B_HOUNDTOPDISTANCE = 0.3f;
  g.f_B_TACKROLLERFWD = 4;
  g.f_B_TOPROLLERFWD = 11.5f;
  g.f_B_CENTERLINEROLLERFWD = 0.8f;
  g.f_B_TACKROLLERAFT = 5;
  g.f_B_TOPROLLERAFT = 12;
  g.f_B_CENTERLINEROLLERAFT = 0.9f;
  g.f_B_ClewDefClewMargin = 0.4f;
  g.f_B_ClewDefClewHeight = 0.6f;
  g.f_B_ClewDefDistanceRollerToRollerFwd = p_recherche ? 0 : 0.5f;
  g.f_B_ClewDefMode = p_recherche ? 2 : 0;
  g.f_B_ClewDefLP = 4.2f;
  g.f_B_BarberAndInHauler = p_recherche;
}

int64_t EcrireDES(t_GeKwoOD& g) {
  int64_t lignes = 0;
  TStringList l;
  for (int i = 0; i < kAppels; ++i) {
    l.Clear();
    g.SaveToDES("Genoa", &l);
    lignes += l.Count();
  }
  return lignes;
}

void BM_SaveToDES(benchmark::State& state) {
  t_GeKwoOD g;
  RemplirGenois(g, state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(EcrireDES(g));
}
BENCHMARK(BM_SaveToDES)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  t_GeKwoOD donne, cherche;
  RemplirGenois(donne, false);
  RemplirGenois(cherche, true);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return EcrireDES(donne); }, [&] { return EcrireDES(cherche); }, "a text was written empty");
  if (rapport > kRapportMax) state.SkipWithError("the car search makes the text more than ten times as slow");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
