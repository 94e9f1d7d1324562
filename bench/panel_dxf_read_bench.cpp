// A DXF drawing of 5,000 entities (lines, arcs and polylines with bulges) read into its
// element list and into a canvas panel, and one of 20,000 (arguments 5000 and 20000).
// The larger should take at most five times as long: the lines are read once each and
// the entities are appended as they come. The same outlines with their entities in a
// shuffled order are joined into chains (extraire): four times the entities take at most
// five times as long, in one run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rapport_temps.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_liste_bezier.h"

#include "sail/flat/image_base_canvas.h"
#include "sail/flat/liste_dxf.h"

namespace {

std::string nombreDxf(double v) {
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, "%.6f", v);
  return tampon;
}

// An outline of n entities round a circle of radius 100, in turn a line, an arc and a
// two-vertex polyline with a bulge, each one starting where the previous one ends, from
// the leftmost point on, in the order drawing programs write a chain; then a few
// tracings across. CR LF line ends, as the drawings come.
std::string dessinDxf(int32_t n, bool p_melange = false) {
  std::vector<std::string> entites;
  std::string s;
  auto paire = [&s, &entites](const char* code, const std::string& valeur) {
    if (code[0] == '0' && code[1] == '\0' && !s.empty()) entites.push_back(std::move(s)), s.clear();
    s += code;
    s += "\r\n";
    s += valeur;
    s += "\r\n";
  };
  const double pas = 2 * 3.141592653589793 / n;
  for (int32_t i = 0; i < n; ++i) {
    const double a0 = 3.141592653589793 + i * pas, a1 = 3.141592653589793 + (i + 1) * pas;
    const double x0 = 100 * std::cos(a0), y0 = 100 * std::sin(a0);
    const double x1 = 100 * std::cos(a1), y1 = 100 * std::sin(a1);
    switch (i % 3) {
      case 0:
        paire("0", "LINE");
        paire("8", "0");
        paire("10", nombreDxf(x0));
        paire("20", nombreDxf(y0));
        paire("11", nombreDxf(x1));
        paire("21", nombreDxf(y1));
        break;
      case 1:
        paire("0", "ARC");
        paire("8", "0");
        paire("10", "0");
        paire("20", "0");
        paire("40", "100");
        paire("50", nombreDxf(a0 * 180 / 3.141592653589793));
        paire("51", nombreDxf(a1 * 180 / 3.141592653589793));
        break;
      default:
        paire("0", "LWPOLYLINE");
        paire("8", "0");
        paire("90", "2");
        paire("70", "0");
        paire("10", nombreDxf(x0));
        paire("20", nombreDxf(y0));
        paire("42", nombreDxf(std::tan(pas / 4)));
        paire("10", nombreDxf(x1));
        paire("20", nombreDxf(y1));
        break;
    }
  }
  for (int32_t t = 0; t < n / 100; ++t) {
    paire("0", "LINE");
    paire("8", "TRACE");
    const double y = -50 + 100.0 * t / (n / 100);
    paire("10", "-50");
    paire("20", nombreDxf(y));
    paire("11", "50");
    paire("21", nombreDxf(y));
  }
  entites.push_back(std::move(s));
  // Seeded: every run times the same drawing.
  if (p_melange) std::shuffle(entites.begin(), entites.end(), std::mt19937(42));
  std::string texte = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
  for (const std::string& e : entites) texte += e;
  texte += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
  return texte;
}

const std::string& fichierDxf(int32_t n, bool p_melange = false) {
  static std::map<std::pair<int32_t, bool>, std::string> fichiers;
  auto it = fichiers.find({n, p_melange});
  if (it != fichiers.end()) return it->second;
  const std::string chemin = (std::filesystem::temp_directory_path() /
                              ("panel_dxf_read_bench_" + std::to_string(n) + (p_melange ? "_melange" : "") + ".dxf"))
                                 .string();
  std::ofstream(chemin, std::ios::binary) << dessinDxf(n, p_melange);
  return fichiers[{n, p_melange}] = chemin;
}

void BM_LireFichierDXF(benchmark::State& state) {
  const std::string& chemin = fichierDxf(int32_t(state.range(0)));
  for (auto _ : state) {
    auto liste = LireFichierDXF(chemin);
    benchmark::DoNotOptimize(liste->Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CanvasLireFicDXF(benchmark::State& state) {
  const std::string& chemin = fichierDxf(int32_t(state.range(0)));
  for (auto _ : state) {
    t_ImageBase_canvas canvas;
    canvas.LireFicDXF(chemin, false, 0, false, false);
    benchmark::DoNotOptimize(canvas.f_contour.get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The shuffled drawing's elements joined into chains; the chain count.
constexpr int32_t kPetitMelange = 2000, kGrandMelange = 8000;
constexpr double kRapportMaxMelange = 5.0;

int32_t Extraire(int32_t n) {
  static std::map<int32_t, std::unique_ptr<t_liste_dxf>> listes;
  auto& liste = listes[n];
  if (!liste) liste = LireFichierDXF(fichierDxf(n, /*p_melange=*/true));
  std::unique_ptr<t_bezier> contour;
  std::unique_ptr<t_liste_bezier> decoupes, traces;
  liste->extraire(contour, decoupes, traces, 1, nullptr, 0);
  return 1 + decoupes->Count() + traces->Count();
}

void BM_ExtraireMelange(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Extraire(int32_t(state.range(0))));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ExtraireMelangeRapport(benchmark::State& state) {
  const double rapport = benchrapport::RapportTemps(
      state, [] { return Extraire(kPetitMelange); }, [] { return Extraire(kGrandMelange); });
  if (rapport > kRapportMaxMelange)
    state.SkipWithError("four times the shuffled entities take more than five times as long");
}

}  // namespace

BENCHMARK(BM_ExtraireMelange)->Arg(kPetitMelange)->Arg(kGrandMelange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtraireMelangeRapport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LireFichierDXF)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasLireFicDXF)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
