// Geodesic shots across the quarter-cylinder test surface, at a grid and at twice its
// points per side (four times the triangles). A shot crosses each triangle once, so the
// finer shots take about twice the time; BM_Rapport measures both in one run and reports
// an error when the finer ones take more than three times as long (a walk that fell back
// on exhaustive searches would grow with the triangle count instead).

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "sail/shape/surface_trimora.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMax = 3;
constexpr double kRayon = 3, kHauteur = 10;
constexpr int32_t kNbTirs = 200;

struct Depart {
  t_vect3 point;
  t_vect3 direction;
  ptr_triangleSurface triangle;
};

std::unique_ptr<testsupport::t_surface_test> Surface(int32_t p_points) {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
  o.nS = o.nT = p_points;
  auto S = testsupport::SurfaceTest(testsupport::Cylindre(kHauteur, kRayon), o);
  S->CalculerSurface();
  return S;
}

// Starts near the luff, aimed up and across toward the leech.
std::vector<Depart> Departs(t_surface_trimora& S) {
  std::vector<Depart> res;
  for (int32_t k = 0; k < kNbTirs; ++k) {
    const double a = 0.05, z = 0.5 + 4.0 * k / kNbTirs, pente = 0.2 + 1.5 * k / kNbTirs;
    const t_vect3 P{float(kRayon * std::cos(a)), float(kRayon * std::sin(a)), float(z)};
    t_vect3 X;
    ptr_triangleSurface T = nullptr;
    S.resetCurrentTriangle();
    if (!S.intersectionSurfaceDroite({P[0] + 1, P[1], P[2]}, {-1, 0, 0}, X, T, 0, false)) continue;
    res.push_back({X, {float(-std::sin(a)), float(std::cos(a)), float(pente)}, T});
  }
  return res;
}

int32_t Tirer(t_surface_trimora& S, const std::vector<Depart>& departs) {
  int32_t points = 0;
  std::vector<ptr_triangleSurface> tris;
  for (const Depart& d : departs) {
    tris.clear();
    // Stop plane y = 0.99 r, beyond which lies its negative side.
    auto tir = S.TirGeodesic(d.point, d.direction, d.triangle, 0, -1, 0, float(0.99 * kRayon), {0.7071068f, 0.7071068f, 0}, tris, -1);
    points += tir->Count();
    benchmark::DoNotOptimize(tir);
  }
  return points;
}

void BM_Tirs(benchmark::State& state) {
  auto S = Surface(int32_t(state.range(0)));
  const auto departs = Departs(*S);
  for (auto _ : state) benchmark::DoNotOptimize(Tirer(*S, departs));
  state.SetItemsProcessed(state.iterations() * int64_t(departs.size()));
}
BENCHMARK(BM_Tirs)->Arg(11)->Arg(21)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  auto grossier = Surface(11), fin = Surface(21);
  const auto dg = Departs(*grossier), df = Departs(*fin);
  // Processor time, so that a loaded machine does not skew the ratio.
  double tg = 0, tf = 0;
  for (auto _ : state) {
    const std::clock_t t0 = std::clock();
    const int32_t a = Tirer(*grossier, dg);
    const std::clock_t t1 = std::clock();
    const int32_t b = Tirer(*fin, df);
    const std::clock_t t2 = std::clock();
    if (a == 0 || b <= a) state.SkipWithError("the finer shots crossed no more triangles");
    tg += double(t1 - t0);
    tf += double(t2 - t1);
  }
  const double rapport = tg > 0 ? tf / tg : 0;
  state.counters["rapport"] = rapport;
  if (rapport > kRapportMax) state.SkipWithError("the finer shots take more than three times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
