// A GL point pick and a ray pick on top-view scenes of 100 and 400 small meshes under the
// mouse (headless GL): 4 times the elements may take at most 5 times as long, for each
// kind of pick, and every element under the mouse is found.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "rapport_temps.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "view3d/visionneuse3d.h"

namespace {

constexpr double kRapportElementsMax = 5;

// A quad of two facets over [x - 1, x + 1] × [-1, 1] at height p_z.
std::unique_ptr<t_3dFilaire> quadBanc(float p_x, float p_z) {
  auto m = std::make_unique<t_3dFilaire>();
  m->Allouer_Noeud({p_x - 1, -1, p_z});
  m->Allouer_Noeud({p_x + 1, -1, p_z});
  m->Allouer_Noeud({p_x + 1, 1, p_z});
  m->Allouer_Noeud({p_x - 1, 1, p_z});
  m->Allouer_Normale({0, 0, 1});
  m->Allouer_facette({0, 0, 0, 1, 0, 2});
  m->Allouer_facette({0, 0, 0, 2, 0, 3});
  return m;
}

// A top view in orthographic projection; only the facets are drawn, one hit record each.
std::unique_ptr<TVisionneuse3D> vueBanc(int32_t p_nbElements) {
  auto v = std::make_unique<TVisionneuse3D>();
  v->Resize(320, 240);
  v->SetModeProjection(MPOrtho);
  v->SetLargeurChampOrtho(10);
  v->PositionOeil().set_xyz({0, 0, 10});
  v->PositionVisee().set_xyz({0, 0, 0});
  v->PositionHaut().set_xyz({0, 1, 0});
  v->SetTriedreVisible(false);
  v->SetLumiereVisible(false);
  v->SetDessinFilaire(false);
  v->SetDessinPoints(false);
  v->SetDessinMailles(false);
  v->SetDessinNormales(false);
  for (int32_t i = 0; i < p_nbElements; ++i) {
    // Every other element lies under the centre: 200 records fill the select buffer to 800.
    const float decalage = i % 2 == 1 ? 4.0f : 0.0f;
    v->Scene().ajouter_element(quadBanc(decalage, i * 0.001f));
  }
  v->Paint();
  return v;
}

template <class Pick>
double chronometrer(TVisionneuse3D& p_vue, Pick&& p_pick) {
  const auto t0 = std::chrono::steady_clock::now();
  p_pick(p_vue);
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count();
}

template <class Pick>
void mesurer(benchmark::State& state, Pick p_pick, size_t p_attendus100, size_t p_attendus400) {
  std::unique_ptr<TVisionneuse3D> cent = vueBanc(100), quatreCents = vueBanc(400);
  double t100 = 0, t400 = 0;
  for (auto _ : state) {
    t100 += chronometrer(*cent, p_pick);
    t400 += chronometrer(*quatreCents, p_pick);
  }
  const double rapport = t100 > 0 ? t400 / t100 : 0;
  state.counters["rapport_elements"] = rapport;
  benchrapport::AvertirSiSansCroissance("rapport_elements", rapport);
  state.counters["trouves_100"] = double(cent->ElemsSelect().size());
  state.counters["trouves_400"] = double(quatreCents->ElemsSelect().size());
  if (cent->ElemsSelect().size() != p_attendus100 || quatreCents->ElemsSelect().size() != p_attendus400)
    state.SkipWithError("the pick did not find the elements under the mouse");
  if (rapport > kRapportElementsMax) state.SkipWithError("4 times the elements take more than 5 times as long");
}

void BM_PickOpenGL(benchmark::State& state) {
  mesurer(state, [](TVisionneuse3D& v) { v.selectionnerPointOpenGL(160, 120, false); }, 50, 200);
}
BENCHMARK(BM_PickOpenGL)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PickRayon(benchmark::State& state) {
  mesurer(state, [](TVisionneuse3D& v) { v.selectionnerParRayon(160, 120, false); }, 50, 200);
}
BENCHMARK(BM_PickRayon)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
