// The wing's rings on a one-part wing of three levels with 72 points per section, at 30
// and 120 mesh sections. Sections are resampled once per call whatever the ring count,
// and every ring then costs the same, so the 120 runs should take at most about five
// times the 30 ones.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "rig/aile.h"
#include "rig/aile_anneaux.h"
#include "rig/aile_params.h"

namespace {

// An ellipse-nosed profile with a pointed back at x = 0, clockwise, closed.
t_polygone_2d ProfilBanc(float p_corde) {
  t_polygone_2d p;
  const int32_t m = 40;
  auto demi = [&](float u) { return 0.6f * p_corde * 0.1f * std::sqrt(u) * (1 - u); };
  for (int32_t i = 0; i <= m; ++i) {
    const float u = 0.5f - 0.5f * std::cos(float(std::numbers::pi) * float(i) / float(m));
    p.ajouter({u * p_corde, demi(1 - u)});
  }
  for (int32_t i = m - 1; i > 0; --i) {
    const float u = 0.5f - 0.5f * std::cos(float(std::numbers::pi) * float(i) / float(m));
    p.ajouter({u * p_corde, -demi(1 - u)});
  }
  p.ajouter(p.premier());
  return p;
}

std::unique_ptr<t_pWing> BlocBanc(int32_t p_sectionsMaillage) {
  auto b = std::make_unique<t_pWing>();
  b->nom = "BENCH";
  b->f_vaCintre = 0.05f;
  b->f_poCintre = 0.4f;
  b->SectionsSym = false;
  b->SmoothSections = true;
  b->f_WingNPtsPerSec = 72;
  b->f_WingNbMeshSections = p_sectionsMaillage;
  const float niveaux[3] = {0, 4, 10};
  for (int32_t j = 0; j < 3; ++j) {
    b->f_sections.f_LevelHeights.Ajouter(niveaux[j]);
    auto s = std::make_unique<t_WingSection>();
    s->f_idLevel = j;
    s->f_idPart = 0;
    s->f_PolySection.transfererFrom(ProfilBanc(3.0f - 0.5f * float(j)));
    s->f_Offset = {1, 0};
    b->f_sections.ajouterSection(std::move(s));
  }
  return b;
}

void BM_WingRings(benchmark::State& state) {
  t_Wing aile(BlocBanc(int32_t(state.range(0))));
  t_sectionPointsArrays anneaux;
  int32_t nb = 0;
  for (auto _ : state) {
    aile.CalculerPointsSections(anneaux, nb, 0.001f);
    benchmark::DoNotOptimize(nb);
  }
  state.counters["rings"] = nb;
}

BENCHMARK(BM_WingRings)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);

}  // namespace
