// The node counts of the cables of a CST text with n and with 4n cables (each through
// six of as many points as cables, after a point section and a membrane section that the
// cable filter skips). Every cable's references are looked up among the objects read so
// far, so a search through the list per reference would grow with the square of the
// cables; BM_Rapport measures both texts in one run and reports an error above five.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <malloc.h>

#include "foundation/scalar_lists.h"
#include "rapport_temps.h"
#include "structural_model/cst_texte.h"

namespace {

constexpr double kRapportMax = 5;

// Freed memory stays with the process between rounds, so that both workloads are timed
// on a warm heap rather than on the page faults of memory handed back after each round.
const bool kTasGarde = [] { return mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1; }();
constexpr int32_t kPetit = 20000, kGrand = 4 * kPetit;

// The text of p_nbCables cables, written once into the temporary folder.
std::string FichierCables(int32_t p_nbCables) {
  const std::filesystem::path chemin =
      std::filesystem::temp_directory_path() / ("trimora_cst_cables_" + std::to_string(p_nbCables) + ".cst");
  std::ofstream f(chemin, std::ios::binary);
  f << "CST\r\nV7.1\r\n\r\n\r\n\r\n\r\n\r\nPTS\r\n";
  for (int32_t i = 0; i < p_nbCables; ++i) f << i << " " << i * 0.01 << " 0 1.5 0 0 0 P" << i << "\r\n";
  f << "\r\nTFL\r\n1 0.004 1e6 0.01 rope\r\n\r\nT3L\r\n";
  for (int32_t i = 0; i + 2 < p_nbCables; ++i) f << i << " " << i << " " << i + 1 << " " << i + 2 << " 1 0 1 1 1\r\n";
  f << "\r\nSFT\r\n";
  for (int32_t i = 0; i < p_nbCables; ++i) {
    f << i << " 6 1 0.01 cable " << i << "\r\nDATAFILS\r\n";
    for (int32_t k = 0; k < 6; ++k) f << (i + k * 7) % p_nbCables << (k < 5 ? " " : "\r\n");
  }
  f << "\r\n";
  return chemin.string();
}

int32_t NbCables(const std::string& p_fichier) {
  t_liste_entiers noeuds;
  LireNbNoeudsCablesCST(p_fichier, noeuds);
  return noeuds.Count();
}

void BM_NoeudsCables(benchmark::State& state) {
  const std::string fichier = FichierCables(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(NbCables(fichier));
}
BENCHMARK(BM_NoeudsCables)->Arg(kPetit)->Arg(kGrand)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  const std::string petit = FichierCables(kPetit), grand = FichierCables(kGrand);
  benchmark::DoNotOptimize(NbCables(grand));  // warms the heap
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return NbCables(petit); }, [&] { return NbCables(grand); }, "no cable was read");
  if (rapport > kRapportMax) state.SkipWithError("four times the cables take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
