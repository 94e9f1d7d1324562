// Tape segmentation of one wavy tape line across four scarf joints, and the strip
// development of a wavy 3D line: n points and 4n points timed in one run. Every point
// costs the same, so four times the points must take at most five times as long.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/fibres/decoupe_tapes.h"
#include "support/zone_scarfs_fixture.h"
#include "rapport_temps.h"

namespace {

constexpr double kRapportMax = 5;
constexpr int32_t kPetit = 2000;
// Rounds per workload, so that the small one takes long enough to be timed.
constexpr int32_t kTours = 10;

// A wave across the zone from one side to the other, crossing the four scarfs.
std::unique_ptr<t_polygone_2d> Vague(int32_t n) {
  std::vector<t_vect2> p;
  for (int32_t i = 0; i <= n; ++i) {
    const double t = double(i) / n;
    p.push_back({float(0.1 + 9.8 * t), float(2 + 0.8 * std::sin(12 * t))});
  }
  return testsupport::Ligne(p);
}

int32_t Sommets(testsupport::ZoneScarfsTest& Z, const t_polygone_2d& ligne) {
  int32_t n = 0;
  std::vector<t_morceauTape> m;
  const t_contexteDecoupeTapes ctx = Z.Contexte();
  for (int32_t k = 0; k < kTours; ++k) {
    DecouperLigneEnTapes(ligne, 2, ctx, m);
    for (const t_morceauTape& p : m) n += p.points->Count();
  }
  return n;
}

void BM_DecouperLigneEnTapes(benchmark::State& state) {
  testsupport::ZoneScarfsTest Z({2, 4, 6, 8}, 0.3f, 0.05f);
  const auto petit = Vague(kPetit), grand = Vague(4 * kPetit);
  std::vector<t_morceauTape> m;
  DecouperLigneEnTapes(*grand, 2, Z.Contexte(), m);
  if (m.size() != 5) state.SkipWithError("the line is not cut into five sections");
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return Sommets(Z, *petit); }, [&] { return Sommets(Z, *grand); }, "no piece");
  if (rapport > kRapportMax) state.SkipWithError("four times the points take more than five times as long");
}
BENCHMARK(BM_DecouperLigneEnTapes)->Unit(benchmark::kMillisecond)->Iterations(3);

struct LigneEspace {
  t_polygone_3d P, N;
  explicit LigneEspace(int32_t n) {
    std::vector<t_vect3> p, nn;
    for (int32_t i = 0; i <= n; ++i) {
      const double t = 6.0 * i / n;
      p.push_back({float(std::cos(t)), float(std::sin(t)), float(0.2 * t + 0.05 * std::sin(9 * t))});
      nn.push_back({float(std::cos(t)), float(std::sin(t)), 0});
    }
    P.AssignValues(p);
    N.AssignValues(nn);
  }
};

int32_t Developper(const LigneEspace& l) {
  int32_t n = 0;
  for (int32_t k = 0; k < kTours; ++k) n += DevelopperBandeSurPlan(l.P, l.N, 0.01f)->Count();
  return n;
}

void BM_DevelopperBandeSurPlan(benchmark::State& state) {
  const LigneEspace petit(kPetit), grand(4 * kPetit);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return Developper(petit); }, [&] { return Developper(grand); }, "nothing developed");
  if (rapport > kRapportMax) state.SkipWithError("four times the points take more than five times as long");
}
BENCHMARK(BM_DevelopperBandeSurPlan)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
