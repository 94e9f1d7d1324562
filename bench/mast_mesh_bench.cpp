// The mast's mesh build on a straight two-section mast with rings of 37 points, at 100
// and 400 sub-elements. Every station costs the same (its ring, its lines and facets),
// so the 400 runs should take about four times the 100 ones; a build that searched the
// earlier stations for each new one would take sixteen times.

#include <benchmark/benchmark.h>

#include <memory>

#include "rig/mat.h"
#include "rig/mat_params.h"

namespace {

std::unique_ptr<t_pMat> BlocDeuxSections(int32_t p_sousElements) {
  auto b = std::make_unique<t_pMat>();
  b->nom = "BENCH";
  for (float h : {0.0f, 10.0f}) {
    b->f_sectionsTube.ajouter({0.1f, 0.05f, h});
    b->f_OffsetSectionsTube.ajouter({0, 0});
  }
  b->f_StructureSubElemsNumber = p_sousElements;
  b->f_StructureNbPtsToDescribeHalfSection = 19;  // rings of 37 points
  return b;
}

void BM_MastMesh(benchmark::State& state) {
  t_Mat mat(BlocDeuxSections(int32_t(state.range(0))));
  for (auto _ : state) {
    mat.ConstruireMaillage();
    benchmark::DoNotOptimize(mat.f_Noeuds.Count());
  }
  state.counters["stations"] = mat.f_NbSecGlob;
}

BENCHMARK(BM_MastMesh)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
