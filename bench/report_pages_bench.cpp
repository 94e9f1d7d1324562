// The report's drawing pages: the panel-geometry memos (distances and broadseam values) of
// 50 and 200 panels, and the patch layout's rows of 10 and 40 patches. Four times the panels
// (patches) should take at most five times as long.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "rapport_temps.h"
#include "report/drawing_pages.h"

namespace {

// A four-cornered panel whose edges bulge, each edge a polyline of 40 points.
std::vector<std::vector<t_pointPanneau>> aretesPanneau(int p_indice) {
  const double largeur = 1.0 + 0.01 * p_indice, hauteur = 0.8;
  const t_pointPanneau coins[4] = {{0, 0}, {largeur, 0}, {largeur, hauteur}, {0, hauteur}};
  std::vector<std::vector<t_pointPanneau>> aretes;
  for (int q = 0; q < 4; ++q) {
    const t_pointPanneau a = coins[q], b = coins[(q + 1) % 4];
    std::vector<t_pointPanneau> arete;
    for (int i = 0; i <= 40; ++i) {
      const double t = i / 40.0, bombe = 0.01 * std::sin(M_PI * t);
      arete.push_back({a.x + t * (b.x - a.x) + bombe * (b.y - a.y), a.y + t * (b.y - a.y) - bombe * (b.x - a.x)});
    }
    aretes.push_back(arete);
  }
  return aretes;
}

size_t pageGeometrie(int p_panneaux) {
  const t_formatsPanelGeometry formats{[](double v) { return FormatFixed(v, 3); },
                                       [](double v) { return FormatFixed(v * 1000, 1); }, "m", "mm"};
  size_t taille = 0;
  for (int n = 0; n < p_panneaux; ++n) {
    const auto aretes = aretesPanneau(n);
    std::vector<std::vector<t_valeurPince>> pinces;
    for (size_t q = 0; q < aretes.size(); ++q) {
      std::vector<t_pointPanneau> autres;
      for (size_t k = 0; k < aretes.size(); ++k)
        if (k != q) autres.insert(autres.end(), aretes[k].begin(), aretes[k].end());
      pinces.push_back(ValeursPincesArete(aretes[q], autres, 5));
    }
    taille += NomPanelGeometry(n + 1, "Z1_" + std::to_string(n), n % 2 == 0).size();
    taille += TexteNombresPanneau(4, {1, 1.2, 0.8, 0.8, 1.2, 1}, pinces, formats).size();
  }
  return taille;
}

size_t pagePatchs(int p_patchs) {
  std::vector<std::vector<t_zonePatchGroupe>> groupes;
  for (int i = 0; i < p_patchs; ++i) {
    if (i % 4 == 0) groupes.emplace_back();
    groupes.back().push_back({"PZ_" + std::to_string(i), "Alias " + std::to_string(i), true, ""});
  }
  size_t cellules = 0;
  for (const auto& rangee : RangerPatchs(groupes, true, true)) cellules += rangee.size();
  return cellules;
}

void BM_PageGeometrieCroissance(benchmark::State& state) {
  benchrapport::RapportTemps(state, [] { return pageGeometrie(50); }, [] { return pageGeometrie(200); }, "no text");
}

void BM_PagePatchsCroissance(benchmark::State& state) {
  benchrapport::RapportTemps(state, [] { return pagePatchs(10); }, [] { return pagePatchs(40); }, "no cell");
}

}  // namespace

BENCHMARK(BM_PageGeometrieCroissance)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagePatchsCroissance)->Iterations(2000)->Unit(benchmark::kMillisecond);
