// A dropped drawing of 25,000 and of 100,000 polylines, a third of them continuing the one
// before end to start, read, joined, simplified and hung in a boat's rig as a drop
// does it. Four times the polylines take at most five times as long, in one run:
// the joining is one pass and the meshes grow by appending.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "rapport_temps.h"
#include "document/document_import_dessin.h"
#include "rig/bateau.h"
#include "scene/elt3d_complexe.h"

namespace {

constexpr int32_t kPetit = 25000, kGrand = 100000;
constexpr double kRapportMax = 5.0;

std::string nombre(double v) {
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, "%.4f", v);
  return tampon;
}

// Three-point polylines in rows; every third one starts where the one before ends, and
// the colour changes every ten polylines.
const std::string& fichierDessin(int32_t n) {
  static std::map<int32_t, std::string> fichiers;
  auto it = fichiers.find(n);
  if (it != fichiers.end()) return it->second;
  std::string t = "0\nSECTION\n2\nENTITIES\n";
  double x = 0, y = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (i % 3 != 2) {
      x = double(i % 300) * 4;
      y = double(i / 300) * 2;
    }
    t += "0\nPOLYLINE\n8\nL" + std::to_string(i % 5) + "\n62\n" + std::to_string(1 + (i / 10) % 6) + "\n66\n1\n70\n8\n";
    for (int32_t k = 0; k < 3; ++k) {
      t += "0\nVERTEX\n8\n0\n10\n" + nombre(x) + "\n20\n" + nombre(y + 0.3 * (k == 1)) + "\n30\n0\n70\n32\n";
      if (k < 2) x += 0.5;
    }
    t += "0\nSEQEND\n";
  }
  t += "0\nENDSEC\n0\nEOF\n";
  const std::string chemin =
      (std::filesystem::temp_directory_path() / ("dxf_import_bench_" + std::to_string(n) + ".dxf")).string();
  std::ofstream(chemin, std::ios::binary) << t;
  return fichiers[n] = chemin;
}

// The nodes of the imported drawing, so that an import that built nothing is seen.
int32_t Importer(int32_t n) {
  t_bateau bateau;
  t_optionsImportDessin options;
  options.modeSimplification = -2;  // the remembered answer: simplified
  t_reponsesImportDessin reponses;
  if (ImporterDxfDansBateau(bateau, fichierDessin(n), options, reponses).elementsAjoutes == 0) return 0;
  int32_t noeuds = 0;
  bateau.Rig()->NbNoeuds(noeuds);
  return noeuds > 0 ? noeuds : 1;
}

void BM_ImporterDessin(benchmark::State& state) {
  fichierDessin(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Importer(int32_t(state.range(0))));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImporterDessinRapport(benchmark::State& state) {
  // The files are written before any timing.
  fichierDessin(kPetit);
  fichierDessin(kGrand);
  const double rapport = benchrapport::RapportTemps(
      state, [] { return Importer(kPetit); }, [] { return Importer(kGrand); }, "a drawing imported nothing");
  std::fprintf(stderr, "%d polylines take %.2f times as long as %d\n", kGrand, rapport, kPetit);
  if (rapport > kRapportMax) state.SkipWithError("four times the polylines take more than five times as long");
}

}  // namespace

BENCHMARK(BM_ImporterDessin)->Arg(kPetit)->Arg(kGrand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImporterDessinRapport)->Unit(benchmark::kMillisecond)->Iterations(3);
