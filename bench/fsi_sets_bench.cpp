// Reading a Qel result set whose numerical results (cable results with their paths) and
// child mesh are n and 4n large, both in one run (BM_Rapport: an error above five).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include <malloc.h>

#include "geometry/ke_polygones_3d.h"
#include "platform/streams.h"
#include "rapport_temps.h"
#include "scene/element_factory.h"
#include "scene/maillage_rig.h"
#include "structure/fsi_results_sets.h"
#include "structure/mesh_result_common.h"
#include "structure/mesh_result_tecplot.h"

namespace {

// Linear reading gives a ratio near 4 and quadratic reading near 16, so 5 leaves a quarter for
// noise.
constexpr double kRapportMax = 5;
const t_chaine8 kVersion("26092025");
// Large blocks stay on the heap too, so that neither workload pays fresh pages each round.
const bool kTasGarde = [] { return mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1 && mallopt(M_MMAP_THRESHOLD, 1 << 30) == 1; }();
constexpr int32_t kPetit = 5000, kGrand = 4 * kPetit;

std::unique_ptr<TMemoryStream> Record(int32_t p_n) {
  auto p = std::make_unique<t_pQelResultsSet>();
  for (int32_t i = 0; i < p_n; ++i) {
    auto c = std::make_unique<t_cableResults>();
    c->f_cableName = "C" + std::to_string(i);
    c->f_LoadNewton = float(i);
    for (int32_t k = 0; k < 4; ++k) c->f_polyCR3D->ajouter({float(k), float(i), 0});
    p->f_QelNumericalResults->f_cableResults->ajouter(std::move(c));
  }
  t_QelResultsSet e;
  e.SetBloc(std::move(p));
  auto b = std::make_unique<t_pMesh>();
  // Nodes zigzag between y = 0 and y = 1, so each facet takes three consecutive ones: facet 1
  // joins (0,1), (1,0) and (1,1). Hence p_n facets need p_n + 2 nodes.
  for (int32_t i = 0; i < p_n + 2; ++i) b->f_pNoeuds.push_back({float(i / 2), float(i % 2), 0});
  for (int32_t t = 0; t < p_n; ++t) b->f_pFacettes.f_Matrice.push_back({t, t + 1, t + 2});
  // The counts are fields apart from the lists and must be kept equal to their sizes.
  b->f_NbNoeuds = p_n + 2;
  b->f_nbFacettes = p_n;
  b->f_initok = true;
  e.ajouter_element(std::make_unique<t_Mesh>(std::move(b)));
  auto s = std::make_unique<TMemoryStream>();
  // Version and real width must match those Lire passes, or the bytes would be read with another
  // layout.
  e.WriteElt3dToStream(s.get(), kVersion, rtSingle, t_SetOfGenreElt(), nullptr, false);
  return s;
}

ElementFactory& Usine() {
  static ElementFactory u = [] {
    ElementFactory f;
    RegisterSceneElementClasses(f);
    RegisterStructureResultClasses(f);
    return f;
  }();
  return u;
}

int32_t Lire(TMemoryStream& p_stream) {
  // The stream is reused every round and was left at its end by the previous pass.
  p_stream.SetPosition(0);
  const auto e = Usine().CreateNewElement(QELRESULTSSET, &p_stream, kVersion, rtSingle);
  // Counts direct children, not cables or facets; a null element gives 0.
  return e ? static_cast<t_QelResultsSet&>(*e).NbEnfants() : 0;
}

void BM_Rapport(benchmark::State& state) {
  const auto petit = Record(kPetit), grand = Record(kGrand);
  // This untimed read also makes Usine register its classes, keeping that one-time cost out of the
  // ratio.
  benchmark::DoNotOptimize(Lire(*grand));
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return Lire(*petit); }, [&] { return Lire(*grand); }, "a set was not read");
  if (rapport > kRapportMax) state.SkipWithError("reading grows faster than the results and meshes");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
