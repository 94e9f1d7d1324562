// Reading a numerical-results record with n and with 4n cables, cars, sensors and
// flying-shape polygons, at each real width (the benchmark's argument: 0 single,
// 1 double, 2 extended). Each item is read into its own object and appended, so a list
// that searched or copied what it already holds would grow with the square of the items;
// BM_Rapport measures both records in one run and reports an error above five.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>

#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "rapport_temps.h"
#include "structure/mesh_result_common.h"

namespace {

constexpr double kRapportMax = 5;
const t_chaine8 kVersion("15032025");

// Freed memory stays with the process between rounds, so that both workloads are timed
// on a warm heap.
const bool kTasGarde = [] { return mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1; }();
constexpr int32_t kPetit = 4000, kGrand = 4 * kPetit;

// The stream of a record holding p_n items of each kind; kept whole so that the timing
// reads the record rather than copies its bytes.
std::unique_ptr<TMemoryStream> Record(int32_t p_n, t_ReelTypeEnum p_reelType) {
  t_FSINumericalResults r;
  auto polygones = std::make_unique<t_liste_polygone_3d>();
  for (int32_t i = 0; i < p_n; ++i) {
    auto c = std::make_unique<t_cableResults>();
    c->f_cstIdent = "CST" + std::to_string(i);
    c->f_cableName = "cable " + std::to_string(i);
    c->f_LoadNewton = float(i);
    for (int32_t k = 0; k < 8; ++k) c->f_polyCR3D->ajouter({float(k), float(i), 0.5f});
    r.f_cableResults->ajouter(std::move(c));
    auto car = std::make_unique<t_carResults>();
    car->f_Trackname = "track " + std::to_string(i);
    car->f_carPosition = {float(i), 1, 2};
    r.f_carResults->ajouter(std::move(car));
    auto capteur = std::make_unique<t_sensorResults>();
    capteur->f_SensorName = "sensor " + std::to_string(i);
    capteur->f_SensorNodeId = i;
    r.f_sensorResults->ajouter(std::move(capteur));
    auto poly = std::make_unique<t_polygone_3d>();
    for (int32_t k = 0; k < 8; ++k) poly->ajouter({float(i), float(k), 1});
    polygones->ajouter(std::move(poly));
  }
  r.f_VizadFlyingShapeEdgesPoly->ajouter(std::move(polygones));
  auto s = std::make_unique<TMemoryStream>();
  r.WriteToStream(*s, kVersion, p_reelType);
  return s;
}

int32_t Lire(TMemoryStream& p_stream, t_ReelTypeEnum p_reelType) {
  p_stream.SetPosition(0);
  t_FSINumericalResults r;
  r.LoadFromStream(p_stream, kVersion, p_reelType);
  return r.f_cableResults->Count() + r.f_carResults->Count() + r.f_sensorResults->Count();
}

void BM_Lecture(benchmark::State& state) {
  const auto w = t_ReelTypeEnum(state.range(1));
  const auto flux = Record(int32_t(state.range(0)), w);
  for (auto _ : state) benchmark::DoNotOptimize(Lire(*flux, w));
}
BENCHMARK(BM_Lecture)->ArgsProduct({{kPetit, kGrand}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  const auto w = t_ReelTypeEnum(state.range(0));
  const auto petit = Record(kPetit, w), grand = Record(kGrand, w);
  benchmark::DoNotOptimize(Lire(*grand, w));  // warms the heap
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return Lire(*petit, w); }, [&] { return Lire(*grand, w); }, "no item was read");
  if (rapport > kRapportMax) state.SkipWithError("four times the items take more than five times as long");
}
BENCHMARK(BM_Rapport)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
