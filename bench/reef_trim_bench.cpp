// Trimming a sail's display mesh at a reef line, on a cambered sail mesh of 10^4 and
// of 4·10^4 facets (with its mesh lines and loose points); fresh copies are made outside
// the timing. BM_Rapport reports an error when four times the facets take more than five
// times as long.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/zones/ke_zones_ris_decoupe.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

namespace {

constexpr double kRapportMax = 5;
constexpr int kToursParMesure = 10;

// A sail-like quad grid, nx × ny cells of two facets, 4 m wide at the foot narrowing to
// 0.5 m at the head 10 m up, cambered in z; one mesh line per row of nodes.
std::unique_ptr<t_3dFilaire> MaillageVoile(int32_t p_nx, int32_t p_ny) {
  auto f = std::make_unique<t_3dFilaire>();
  for (int32_t j = 0; j <= p_ny; ++j) {
    const float v = float(j) / float(p_ny), corde = 4.0f * (1 - v) + 0.5f * v;
    for (int32_t i = 0; i <= p_nx; ++i) {
      const float u = float(i) / float(p_nx);
      f->Allouer_Noeud({u * corde, 10 * v, 0.1f * corde * std::sin(3.14159265f * u)});
    }
  }
  f->Allouer_Normale({0, 0, 1});
  auto n = [&](int32_t i, int32_t j) { return j * (p_nx + 1) + i; };
  for (int32_t j = 0; j < p_ny; ++j)
    for (int32_t i = 0; i < p_nx; ++i) {
      f->Allouer_facette({0, n(i, j), 0, n(i + 1, j), 0, n(i + 1, j + 1)});
      f->Allouer_facette({0, n(i, j), 0, n(i + 1, j + 1), 0, n(i, j + 1)});
    }
  for (int32_t j = 0; j <= p_ny; ++j) {
    std::vector<int32_t> ligne;
    for (int32_t i = 0; i <= p_nx; ++i) ligne.push_back(n(i, j));
    f->Allouer_maille(ligne);
  }
  for (int32_t j = 0; j < p_ny; j += 4) f->Allouer_PointInt({1, 10 * float(j) / float(p_ny), 0});
  return f;
}

// The reef line from luff to leech, rising aft and bowed, in 20 points.
t_polygone_3d LigneRis() {
  t_polygone_3d L;
  for (int32_t k = 0; k < 20; ++k) {
    const float x = 3.6f * float(k) / 19;
    L.ajouter({x, 2.5f + 0.2f * x + 0.05f * std::sin(0.8f * x), 0});
  }
  return L;
}

struct Voile {
  t_3dFilaire modele;
  std::vector<std::unique_ptr<t_elt3d_complexe>> copies;
  t_polygone_3d ligne = LigneRis();

  Voile(int32_t p_nx, int32_t p_ny) { modele.TransfererFrom(*MaillageVoile(p_nx, p_ny)); }
  void Preparer(int p_nb) {
    copies.clear();
    for (int k = 0; k < p_nb; ++k) {
      auto c = std::make_unique<t_elt3d_complexe>();
      auto f = std::make_unique<t_3dFilaire>();
      f->TransfererFrom(modele);
      c->ajouter_element(std::move(f));
      copies.push_back(std::move(c));
    }
  }
  void Decouper(t_elt3d_complexe& p_c) {
    TraiterElementsSelonPolyligne(&p_c, mat44_identite, ligne, {1, 0, 0}, false, {3.6f, 3.5f, 0}, {0, 2.5f, 0});
  }
};

void BM_DecoupeRis(benchmark::State& state) {
  Voile v(int32_t(state.range(0)), int32_t(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    v.Preparer(1);
    state.ResumeTiming();
    v.Decouper(*v.copies[0]);
  }
}
// 50 × 100 cells: 10^4 facets; 100 × 200: 4·10^4.
BENCHMARK(BM_DecoupeRis)->Args({50, 100})->Args({100, 200})->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  Voile v1(50, 100), v4(100, 200);
  double t1 = 0, t4 = 0;
  for (auto _ : state) {
    v1.Preparer(kToursParMesure);
    v4.Preparer(kToursParMesure);
    const auto a = std::chrono::steady_clock::now();
    for (auto& c : v1.copies) v1.Decouper(*c);
    const auto b = std::chrono::steady_clock::now();
    for (auto& c : v4.copies) v4.Decouper(*c);
    const auto d = std::chrono::steady_clock::now();
    t1 += std::chrono::duration<double>(b - a).count();
    t4 += std::chrono::duration<double>(d - b).count();
  }
  const double rapport = t1 > 0 ? t4 / t1 : 0;
  state.counters["rapport"] = rapport;
  if (rapport > kRapportMax) state.SkipWithError("four times the facets take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
