// The Gaussian curvature map and the principal-curvature glyphs of a spherical cap meshed
// at n nodes and at 4n. The map visits each triangle once and the glyphs walk a fixed
// length from a fixed set of points, so four times the nodes should take at most about
// four times as long; BM_Rapport measures both in one run and reports an error above five.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "geometry/ke_polygones_listes.h"
#include "rapport_temps.h"
#include "sail/shape/surface_trimora.h"
#include "scene/elt3d_complexe.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMax = 5;
constexpr double kRayon = 5;

testsupport::FonctionSurface Sphere() {
  return [](double S, double T) {
    const double phi = (S - 0.5) * std::numbers::pi / 3, theta = (T - 0.5) * std::numbers::pi / 3;
    return t_vect3{float(kRayon * std::cos(phi) * std::sin(theta)), float(kRayon * std::sin(phi)),
                   float(kRayon * std::cos(phi) * std::cos(theta))};
  };
}

// A cap of 3 x 3 patches of p_points x p_points nodes each.
std::unique_ptr<testsupport::t_surface_test> Surface(int32_t p_points) {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = p_points;
  const auto f = Sphere();
  auto S = testsupport::SurfaceTest(f, o);
  S->CalculerSurface();
  S->f_AmMoule = f(0, 0);
  S->f_EcMoule = f(0, 1);
  S->f_DrMoule = f(1, 0);
  return S;
}

// Both maps from scratch; the glyph count.
int32_t Construire(int32_t p_points) {
  auto S = Surface(p_points);
  benchmark::DoNotOptimize(S->GetmaillageCourburesGauss());
  benchmark::DoNotOptimize(S->GetMaillageCourburesPrincipales());
  return S->f_courburePrincipales->Count();
}

// n and 4n nodes: twice the points per side.
constexpr int32_t kPetit = 13, kGrand = 25;

void BM_Cartes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Construire(int32_t(state.range(0))));
}
BENCHMARK(BM_Cartes)->Arg(kPetit)->Arg(kGrand)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  const double rapport = benchrapport::RapportTemps(
      state, [] { return Construire(kPetit); }, [] { return Construire(kGrand); }, "no glyph was built");
  if (rapport > kRapportMax) state.SkipWithError("four times the nodes take more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
