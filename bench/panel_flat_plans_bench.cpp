// The after- and before-broadseaming flat plans of the cambered test sail (read through
// ChuteAfterBroadseaming) with 10 and with 40 panels before broadseaming. BM_Rapport runs
// both in one run and reports an error when 40 panels take more than five times as long
// as 10.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "geometry/ke_polygones_2d.h"
#include "platform/dialogs.h"
#include "sail/element/ke_voileSk.h"
#include "support/sail_fixtures.h"
#include "rapport_temps.h"

namespace {

constexpr double kRapportMax = 5;

struct VoilePlats {
  std::unique_ptr<t_VoileSk> voile = std::make_unique<t_VoileSk>();
  explicit VoilePlats(int32_t p_nbPanneaux) {
    voile->Setskeleton(testsupport::LoadSkeleton(testsupport::RawSkeletonStream(testsupport::CamberedSailDesign()),
                                                 testsupport::kFarFutureStamp, rtSingle, voile.get()));
    voile->ReconstruireSurfaces();
    voile->SetBeforeBroadseamingPanelsNumber(p_nbPanneaux);
  }
  // Both groups computed again; the developed leech's point count.
  int32_t Calculer() {
    voile->LibererPlansAPlat();
    const t_polygone_2d* chute = voile->ChuteAfterBroadseaming();
    return chute ? chute->Count() : 0;
  }
};

void BM_PlansAPlat(benchmark::State& state) {
  RecordingDialogs dialogs;
  DialogService* precedent = setDialogService(&dialogs);
  VoilePlats v(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(v.Calculer());
  setDialogService(precedent);
}
BENCHMARK(BM_PlansAPlat)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  RecordingDialogs dialogs;
  DialogService* precedent = setDialogService(&dialogs);
  VoilePlats v10(10), v40(40);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return v10.Calculer(); }, [&] { return v40.Calculer(); }, "the developed leech is missing");
  if (rapport > kRapportMax) state.SkipWithError("40 panels take more than five times as long as 10");
  setDialogService(precedent);
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
