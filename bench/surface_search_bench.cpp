// Projections of a sweep of 10,000 points across a 6 x 7-patch surface (15 x 15 points
// per patch). The hinted search starts each walk where the previous projection ended and
// takes a few triangle steps; the exhaustive run tries every triangle of every patch in
// turn, with no box to skip any, until one meets the line. The hinted run should be at
// least 20 times faster; BM_Rapport measures both in one run and reports the ratio (and an
// error when it falls below 20). The boxed search of the patches (their triangle boxes skip
// what the line cannot meet) is timed in the same run, for its own ratio.

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"
#include "foundation/zu_triangle3d.h"
#include "support/test_surface.h"

namespace {

constexpr int32_t kNbPoints = 10000;
constexpr double kRapportMin = 20;
const t_vect3 kVersX{-1, 0, 0};

std::unique_ptr<testsupport::t_surface_test> Surface() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = 6;
  o.nbPatchVerticaux = 7;
  o.nS = o.nT = 15;
  auto S = testsupport::SurfaceTest(testsupport::Paraboloide(12, 5, 0.6), o);
  S->CalculerSurface();
  return S;
}

// A boustrophedon sweep of the sail, row after row, inside its outline.
std::vector<t_vect3> Balayage() {
  std::vector<t_vect3> points;
  constexpr int32_t kRangees = 100;
  for (int32_t r = 0; r < kRangees; ++r) {
    for (int32_t k = 0; k < kNbPoints / kRangees; ++k) {
      const int32_t j = r % 2 ? kNbPoints / kRangees - 1 - k : k;
      points.push_back({2, 0.02f + 4.96f * j / (kNbPoints / kRangees - 1), 0.05f + 11.9f * r / (kRangees - 1)});
    }
  }
  return points;
}

int32_t ProjeterAvecIndice(t_surface_trimora& S, const std::vector<t_vect3>& points) {
  int32_t trouves = 0;
  S.resetCurrentTriangle();
  for (const t_vect3& A : points) {
    t_vect3 X;
    ptr_triangleSurface T = nullptr, mt = nullptr;
    bool surMoule = false;
    trouves += S.GetIntersectionLaPlusProche(A, kVersX, X, T, surMoule, 1e10f, true, false, false, mt);
    benchmark::DoNotOptimize(X);
  }
  return trouves;
}

// Every triangle of every patch in list order, until the first the line meets.
int32_t ProjeterExhaustif(t_surface_trimora& S, const std::vector<t_vect3>& points) {
  int32_t trouves = 0;
  for (const t_vect3& A : points) {
    bool touche = false;
    for (const auto& P : S.f_patch_liste) {
      for (const t_triangleSurface& T : P->f_triangles) {
        t_vect3 X;
        if (IntersectionDroiteTriangle(A, kVersX, *T.vertex[0], *T.vertex[1], *T.vertex[2], X)) {
          benchmark::DoNotOptimize(X);
          touche = true;
          break;
        }
      }
      if (touche) break;
    }
    trouves += touche ? 1 : 0;
  }
  return trouves;
}

// Each patch's own search, whose triangle boxes skip what the line cannot meet.
int32_t ProjeterToutesPatchs(t_surface_trimora& S, const std::vector<t_vect3>& points) {
  int32_t trouves = 0;
  for (const t_vect3& A : points) {
    for (const auto& P : S.f_patch_liste) {
      bool erreur = true;
      int32_t n = 0;
      ptr_triangleSurface T = nullptr;
      const t_vect3 X = P->intersectWithLine2_all(A, kVersX, erreur, n, T, false);
      benchmark::DoNotOptimize(X);
      if (!erreur) {
        ++trouves;
        break;
      }
    }
  }
  return trouves;
}

void BM_ProjectionAvecIndice(benchmark::State& state) {
  auto S = Surface();
  const auto points = Balayage();
  for (auto _ : state) benchmark::DoNotOptimize(ProjeterAvecIndice(*S, points));
  state.SetItemsProcessed(state.iterations() * kNbPoints);
}
BENCHMARK(BM_ProjectionAvecIndice)->Unit(benchmark::kMillisecond);

void BM_ProjectionToutesPatchs(benchmark::State& state) {
  auto S = Surface();
  const auto points = Balayage();
  for (auto _ : state) benchmark::DoNotOptimize(ProjeterToutesPatchs(*S, points));
  state.SetItemsProcessed(state.iterations() * kNbPoints);
}
BENCHMARK(BM_ProjectionToutesPatchs)->Unit(benchmark::kMillisecond);

void BM_ProjectionExhaustive(benchmark::State& state) {
  auto S = Surface();
  const auto points = Balayage();
  for (auto _ : state) benchmark::DoNotOptimize(ProjeterExhaustif(*S, points));
  state.SetItemsProcessed(state.iterations() * kNbPoints);
}
BENCHMARK(BM_ProjectionExhaustive)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  auto S = Surface();
  const auto points = Balayage();
  // Processor time: the machine may be shared while the bench runs.
  const auto secondes = [](std::clock_t a, std::clock_t b) { return double(b - a) / CLOCKS_PER_SEC; };
  double avec = 0, exhaustif = 0, boites = 0;
  for (auto _ : state) {
    const std::clock_t t0 = std::clock();
    const int32_t a = ProjeterAvecIndice(*S, points);
    const std::clock_t t1 = std::clock();
    const int32_t b = ProjeterExhaustif(*S, points);
    const std::clock_t t2 = std::clock();
    const int32_t c = ProjeterToutesPatchs(*S, points);
    const std::clock_t t3 = std::clock();
    if (a != kNbPoints || b != kNbPoints || c != kNbPoints) state.SkipWithError("a point of the sweep was not found");
    avec += secondes(t0, t1);
    exhaustif += secondes(t1, t2);
    boites += secondes(t2, t3);
  }
  const double rapport = avec > 0 ? exhaustif / avec : 0;
  state.counters["rapport"] = rapport;
  state.counters["rapport_boites"] = avec > 0 ? boites / avec : 0;
  if (rapport < kRapportMin) state.SkipWithError("the hinted search is less than 20 times faster than the exhaustive one");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
