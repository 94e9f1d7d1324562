// Reading and meshing a VTK-style result mesh of n and of 4n coloured triangle cells with
// per-point values (BM_Rapport: both in one run, an error above five), and meshing 2·10^5
// triangle cells against copying their point coordinates into a plain vector
// (BM_MaillageVsCopie: an error when meshing is more than ten times slower).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <malloc.h>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "platform/streams.h"
#include "rapport_temps.h"
#include "scene/element_factory.h"
#include "structure/mesh_result_tecplot.h"
#include "structure/mesh_vtk.h"

namespace {

constexpr double kRapportMax = 5;
constexpr double kRapportCopieMax = 10;
const t_chaine8 kVersion("12092025");
// Large blocks stay on the heap too, so that neither workload pays fresh pages each round.
const bool kTasGarde = [] { return mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1 && mallopt(M_MMAP_THRESHOLD, 1 << 30) == 1; }();
constexpr int32_t kPetit = 20000, kGrand = 4 * kPetit, kCopie = 200000;

// A strip of p_n triangle cells over p_n + 2 points, one scalar per point.
std::unique_ptr<t_pMeshVTK> Bloc(int32_t p_n) {
  auto p = std::make_unique<t_pMeshVTK>();
  auto s = std::make_unique<t_VTKProperty>();
  s->f_PropertyName = std::string("P");  // not from a literal: g++ 12 sees a false overlap there
  for (int32_t i = 0; i < p_n + 2; ++i) {
    p->f_listePoints->ajouter({float(i / 2), float(i % 2), 0.001f * float(i % 7)});
    s->f_DataScalar->Ajouter(float(i % 97));
  }
  for (int32_t t = 0; t < p_n; ++t) {
    auto l = std::make_unique<t_liste_entiers>();
    l->ajouter(t);
    l->ajouter(t + 1);
    l->ajouter(t + 2);
    p->f_listeElems->Ajouter_liste(std::move(l));
    p->f_listeElemsType->ajouter(kVTKTriangle);
  }
  p->f_VTKProperties->ajouter(std::move(s));
  p->f_idPropertyDisplayed = 0;
  return p;
}

std::unique_ptr<TMemoryStream> Record(int32_t p_n) {
  t_meshVTK e;
  e.SetPMeshVTK(Bloc(p_n));
  auto s = std::make_unique<TMemoryStream>();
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

int32_t LireEtMailler(TMemoryStream& p_stream) {
  p_stream.SetPosition(0);
  const auto e = Usine().CreateNewElement(MESHVTK, &p_stream, kVersion, rtSingle);
  return e ? static_cast<t_meshVTK&>(*e).NbEnfants() : 0;
}

void BM_Rapport(benchmark::State& state) {
  const auto petit = Record(kPetit), grand = Record(kGrand);
  benchmark::DoNotOptimize(LireEtMailler(*grand));
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return LireEtMailler(*petit); }, [&] { return LireEtMailler(*grand); },
      "a mesh gave no display mesh");
  if (rapport > kRapportMax) state.SkipWithError("reading and meshing grows faster than the cells");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MaillageVsCopie(benchmark::State& state) {
  t_meshVTK e;
  e.SetPMeshVTK(Bloc(kCopie));
  const t_pMeshVTK& p = *e.pMeshVTK();
  const double rapport = benchrapport::RapportTemps(
      state,
      [&] {
        std::vector<t_vect3> copie;
        copie.reserve(3 * size_t(kCopie));
        const auto& points = p.f_listePoints->Items();
        for (int32_t t = 0; t < p.f_listeElems->Count(); ++t)
          for (int32_t i : p.f_listeElems->Get_liste(t)->Items()) copie.push_back(points[size_t(i)]);
        return int32_t(copie.size());
      },
      [&] {
        e.CalculerMeshVTK(false, {}, {});
        return e.NbEnfants();
      },
      "nothing copied or meshed");
  if (rapport > kRapportCopieMax) state.SkipWithError("meshing is more than ten times slower than copying");
}
BENCHMARK(BM_MaillageVsCopie)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
