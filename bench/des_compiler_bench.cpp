// The DES text compiler on one group of 2,000 and 8,000 named cones, with the
// anchor-name and identifier lists. Each block adds a cone and two anchorages and three
// names, with no search of what came before, so the 8,000-cone text should take about
// four times as long as the 2,000-cone one (at most five).
// The mesh of one cone of 16,384 ring points, with real sections (0) and with sections of
// zero size (1), where every normal is null and is repaired from its neighbours: the
// second should take about as long as the first.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "des_compiler/ke_compiDes.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "scene/solides.h"

namespace {

TStringList TexteCones(int64_t p_nombre) {
  TStringList lignes;
  lignes.Add("#versionDES=3");
  lignes.Add("{");
  lignes.Add("nom=GREEMENT");
  for (int64_t i = 0; i < p_nombre; ++i) {
    lignes.Add("[CONE");
    lignes.Add("nom=Cone" + std::to_string(i));
    lignes.Add("couleur=(200,100,50,255,0.95,0.95,0.95,0.99)");
    lignes.Add("position=(" + std::to_string(i % 97) + ".25,1.5,-0.75)");
    lignes.Add("angles=(10,20,30)");
    lignes.Add("description=(2.5,0.1,0.1,0.05,0.05,12)");
    lignes.Add("]");
  }
  lignes.Add("}");
  return lignes;
}

void BM_compiler_fichier_DES(benchmark::State& state) {
  RegisterSceneElementClasses(TheElementFactory());
  const TStringList lignes = TexteCones(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto racine = std::make_unique<t_elt3d_complexe>();
    TStringList ancrages;
    TStringList identificateurs;
    state.ResumeTiming();
    compiler_fichier_DES("", &lignes, racine.get(), "/rigs/boat.des", &ancrages, &identificateurs,
                         nullptr);
    benchmark::DoNotOptimize(identificateurs.Count());
    state.PauseTiming();
    racine.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_compiler_fichier_DES)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

namespace {

void BM_maillage_cone_16384(benchmark::State& state) {
  const bool sectionsNulles = state.range(0) == 1;
  for (auto _ : state) {
    auto bloc = std::make_unique<t_pCone>();
    bloc->Npoints = 16384;
    bloc->SectionBase = sectionsNulles ? t_vect2{0, 0} : t_vect2{0.1f, 0.1f};
    bloc->SectionSommet = sectionsNulles ? t_vect2{0, 0} : t_vect2{0.05f, 0.05f};
    t_Cone cone(std::move(bloc));
    benchmark::DoNotOptimize(cone.Noeuds().Count());
  }
}

}  // namespace

BENCHMARK(BM_maillage_cone_16384)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
