// Reading and then writing a sail-specification library of 2 and of 8 specifications,
// each with pages, categories, parameters with options and pictures, rules and exports.
// BM_Rapport times both in one run and reports an error when four times the
// specifications take more than five times as long (every project read goes through it).

#include <benchmark/benchmark.h>

#include "rapport_temps.h"

#include <cstdint>
#include <vector>

#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/streams.h"
#include "support/sail_spec_fixture.h"

namespace {

constexpr double kRapportMax = 5;

struct Bibliotheque {
  std::vector<uint8_t> record;

  explicit Bibliotheque(int p_specs) {
    t_ListeSailSpec lib;
    testsupport::FillSailSpecLibrary(lib, p_specs);
    TMemoryStream flux;
    lib.SaveToStream(flux, kVersionSailSpecCopie, 0, "", true, rtSingle);
    record = flux.Bytes();
  }
  // Read, then written again; returns the bytes written. The two streams keep their room
  // from call to call: a stream of more than 128 KiB taken afresh each time costs more in
  // page faults (the allocator maps and unmaps it) than the library's own work.
  int64_t LireEcrire() {
    entree.SetSize(0);
    entree.WriteBuffer(record.data(), int64_t(record.size()));
    entree.SetPosition(0);
    t_ListeSailSpec lib;
    lib.LoadFromStream(entree);
    sortie.SetSize(0);
    lib.SaveToStream(sortie, kVersionSailSpecCopie, 0, "", true, rtSingle);
    return sortie.Size();
  }

  TMemoryStream entree;
  TMemoryStream sortie;
};

void BM_LireEcrire(benchmark::State& state) {
  Bibliotheque b(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(b.LireEcrire());
  state.counters["octets"] = double(b.record.size());
}
BENCHMARK(BM_LireEcrire)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_Rapport(benchmark::State& state) {
  Bibliotheque deux(2), huit(8);
  const double rapport = benchrapport::RapportTemps(
      state,
      [&] {
        int64_t n = 0;
        for (int i = 0; i < 20; ++i) n += deux.LireEcrire();
        return n;
      },
      [&] {
        int64_t n = 0;
        for (int i = 0; i < 20; ++i) n += huit.LireEcrire();
        return n;
      },
      "a library was written empty");
  if (rapport > kRapportMax) state.SkipWithError("four times the specifications take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
