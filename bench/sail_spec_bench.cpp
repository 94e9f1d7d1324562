// Reading and then writing a sail-specification library of 2 and of 8 specifications,
// each with pages, categories, parameters with options and pictures, rules and exports.
// BM_Rapport times both in one run and reports an error when four times the
// specifications take more than five times as long (every project read goes through it).
// BM_ClesAuPlafond reads the largest library of rule keys the bounds accept, then writes it
// back, and reads one specification more, which is refused: times and peak memory.

#include <benchmark/benchmark.h>

#include "rapport_temps.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/exceptions.h"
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

// Peak resident memory since the last reset, in MiB; resetting needs Linux 4.0 or later.
void RemettrePicMemoire() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PicMemoireMio() {
  std::ifstream statut("/proc/self/status");
  std::string ligne;
  while (std::getline(statut, ligne))
    if (ligne.rfind("VmHWM:", 0) == 0) return std::stod(ligne.substr(6)) / 1024;
  return 0;
}
double Secondes(std::chrono::steady_clock::time_point p_debut) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - p_debut).count();
}

// Specifications of one rule over 5 parameters of 10 options of 23 characters: 100,000
// keys of 125 characters each, the bound of one specification.
std::vector<uint8_t> BibliothequeDeCles(int p_specs) {
  t_ListeSailSpec lib;
  testsupport::FillRulesLibrary(lib, p_specs, 5, 10, 23, 1, {0, 1, 2, 3, 4});
  TMemoryStream flux;
  lib.SaveToStream(flux, kVersionSailSpecCopie, 0, "", true, rtSingle);
  return flux.Bytes();
}

void BM_ClesAuPlafond(benchmark::State& state) {
  // As many such specifications as the library's bounds accept, and one more.
  const int specs = int(std::min(kMaxClesParBiblio / kMaxClesParSpec, kMaxTailleClesParBiblio / 12500000));
  const std::vector<uint8_t> accepte = BibliothequeDeCles(specs), refuse = BibliothequeDeCles(specs + 1);
  double lecture = 0, ecriture = 0, refus = 0, pic = 0, octets = 0;
  for (auto _ : state) {
    TMemoryStream entree;
    entree.SetBytes(std::vector<uint8_t>(accepte));
    RemettrePicMemoire();
    const double avant = PicMemoireMio();
    auto t0 = std::chrono::steady_clock::now();
    t_ListeSailSpec lib;
    lib.LoadFromStream(entree);
    lecture = Secondes(t0);
    pic = PicMemoireMio() - avant;
    t0 = std::chrono::steady_clock::now();
    TMemoryStream sortie;
    lib.SaveToStream(sortie, kVersionSailSpecCopie, 0, "", true, rtSingle);
    ecriture = Secondes(t0);
    octets = double(sortie.Size());
    TMemoryStream trop;
    trop.SetBytes(std::vector<uint8_t>(refuse));
    t0 = std::chrono::steady_clock::now();
    t_ListeSailSpec refusee;
    try {
      refusee.LoadFromStream(trop);
      state.SkipWithError("a library past the key bounds was read");
    } catch (const EReadError&) {
    }
    refus = Secondes(t0);
  }
  state.counters["specs"] = specs;
  state.counters["octets_fichier"] = double(accepte.size());
  state.counters["s_lecture"] = lecture;
  state.counters["Mio_pic_lecture"] = pic;
  state.counters["s_ecriture"] = ecriture;
  state.counters["Mio_ecrits"] = octets / (1 << 20);
  state.counters["s_refus"] = refus;
}
BENCHMARK(BM_ClesAuPlafond)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
