// A DXF drawing of 5,000 entities (lines, arcs and polylines with bulges) read into its
// element list and into a canvas panel, and one of 20,000 (arguments 5000 and 20000).
// The larger should take at most five times as long: the lines are read once each and
// the entities are appended as they come.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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
std::string dessinDxf(int32_t n) {
  std::string s = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
  auto paire = [&s](const char* code, const std::string& valeur) {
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
  s += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
  return s;
}

const std::string& fichierDxf(int32_t n) {
  static std::map<int32_t, std::string> fichiers;
  auto it = fichiers.find(n);
  if (it != fichiers.end()) return it->second;
  const std::string chemin =
      (std::filesystem::temp_directory_path() / ("panel_dxf_read_bench_" + std::to_string(n) + ".dxf")).string();
  std::ofstream(chemin, std::ios::binary) << dessinDxf(n);
  return fichiers[n] = chemin;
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

}  // namespace

BENCHMARK(BM_LireFichierDXF)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasLireFicDXF)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
