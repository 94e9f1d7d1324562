// Building the Coons mould (patches, meshing with margins, stitching) of the cambered test
// sail, and of a definition with four times its horizontal profiles (three blended
// profiles inserted between every two). The work grows with the patch count: the larger
// should take at most 5 times as long. BM_Rapport times both in one run and reports the
// ratio (and an error above 5, the mark of a quadratic stitch or patch search).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/vector_lists.h"
#include "geometry/unit_natural_spline_3d.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/surface_coons.h"
#include "sail/shape/surface_definition.h"
#include "support/sail_fixtures.h"

namespace {

// If the work is linear, four times the patches cost about 4 times as long, so 5 leaves some room
// for noise, while quadratic work would come out near 16.
constexpr double kRapportMax = 5;
constexpr int32_t kPointsProfil = 41;
// With n base profiles the dense definition holds n + 3(n - 1): 5 profiles become 17, and their 4
// intervals become 16.
constexpr int32_t kInserees = 3;

// Keeps together all that the dense definition refers to: it is handed raw pointers to curves
// reached through the sail's definition and to the blended ones in `courbes`. Returning the struct
// moves only the owning pointers, so those addresses stay valid.
struct Moules {
  std::unique_ptr<t_VoileSk> voile;
  std::unique_ptr<t_definition_surface_coons> dense;
  std::vector<std::unique_ptr<t_courbe>> courbes;  // the blended profiles
};

// Samples both curves at the same 41 parameters, u = 0, 0.025, ... 1, and fits a free-ended spline
// through the weighted means. A `poids` of 0 would give points of a, 1 points of b.
std::unique_ptr<T_NaturalSpline3d> melange(t_courbe& a, t_courbe& b, double poids) {
  t_liste_vect3 points;
  for (int32_t k = 0; k < kPointsProfil; ++k) {
    const float u = float(k) / (kPointsProfil - 1);
    points.ajouter(dbl::single((1 - poids) * dbl::of(a.Point_a(u)) + poids * dbl::of(b.Point_a(u))));
  }
  auto s = std::make_unique<T_NaturalSpline3d>(BT_FREE);
  s->RemplirAvec(points);
  return s;
}

Moules Preparer() {
  Moules m;
  m.voile = std::make_unique<t_VoileSk>();
  m.voile->Setskeleton(testsupport::LoadSkeleton(testsupport::RawSkeletonStream(testsupport::CamberedSailDesign()),
                                                 testsupport::kFarFutureStamp, rtSingle, m.voile.get()));
  m.voile->ReconstruireSurfaces();
  auto& base = static_cast<t_definition_surface_coons&>(*m.voile->defSurf());
  m.dense = std::make_unique<t_definition_surface_coons>();
  m.dense->Setparent(m.voile.get());
  // The same precision and overlap values as the base, so that the two timings differ by the
  // profiles alone.
  m.dense->f_precisionContour3d = base.f_precisionContour3d;
  m.dense->f_ValeurRecouvrementChute = base.f_ValeurRecouvrementChute;
  m.dense->f_ValeurRecouvrementGuindantVariable = base.f_ValeurRecouvrementGuindantVariable;
  m.dense->f_ValeurRecouvrementTetiere = base.f_ValeurRecouvrementTetiere;
  for (int32_t i = 0; i < base.nbProfile_horizontaux(); ++i) {
    m.dense->Ajouter_element_horiz(base.get_valeurHoriz(i), false);
    // The last profile has no successor to blend with.
    if (i + 1 == base.nbProfile_horizontaux()) break;
    for (int32_t k = 1; k <= kInserees; ++k) {
      // Weights 0.25, 0.5 and 0.75; without the cast to double the integer division would give 0
      // each time.
      m.courbes.push_back(melange(*base.get_valeurHoriz(i), *base.get_valeurHoriz(i + 1), double(k) / (kInserees + 1)));
      m.dense->Ajouter_element_horiz(m.courbes.back().get(), false);
    }
  }
  // Vertical profiles are not multiplied, which keeps the growth near 4 rather than 16.
  for (int32_t j = 0; j < base.nbProfile_verticaux(); ++j) m.dense->Ajouter_element_vert(base.get_valeurVert(j), false);
  return m;
}

// Starts from a new surface at each call, so no patches are carried over from the previous round;
// they must be built before they can be meshed.
int32_t Construire(t_definition_surface_coons& def) {
  t_surface_coons S;
  S.SetDefinition_surface(&def);
  S.construirePatches();
  S.mailerPatches();
  return S.NbPatchs();
}

void BM_MouleVoile(benchmark::State& state) {
  Moules m = Preparer();
  auto& def = static_cast<t_definition_surface_coons&>(*m.voile->defSurf());
  for (auto _ : state) benchmark::DoNotOptimize(Construire(def));
}
BENCHMARK(BM_MouleVoile)->Unit(benchmark::kMillisecond);

void BM_MouleQuatreFoisPlusDeProfils(benchmark::State& state) {
  Moules m = Preparer();
  for (auto _ : state) benchmark::DoNotOptimize(Construire(*m.dense));
}
BENCHMARK(BM_MouleQuatreFoisPlusDeProfils)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  Moules m = Preparer();
  auto& def = static_cast<t_definition_surface_coons&>(*m.voile->defSurf());
  using horloge = std::chrono::steady_clock;
  // Times are summed over the rounds, so one slow round weighs less on the ratio.
  double petit = 0, grand = 0;
  int32_t nPetit = 0, nGrand = 0;
  for (auto _ : state) {
    auto t0 = horloge::now();
    nPetit = Construire(def);
    auto t1 = horloge::now();
    nGrand = Construire(*m.dense);
    auto t2 = horloge::now();
    petit += std::chrono::duration<double>(t1 - t0).count();
    grand += std::chrono::duration<double>(t2 - t1).count();
  }
  const double rapport = petit > 0 ? grand / petit : 0;
  state.counters["patchs"] = nPetit;
  state.counters["patchs_dense"] = nGrand;
  state.counters["rapport"] = rapport;
  // Without this check, a dense definition that failed to grow would pass the time limit
  // trivially.
  if (nGrand < 3 * nPetit) state.SkipWithError("the dense definition does not have about 4 times the patches");
  if (rapport > kRapportMax) state.SkipWithError("the larger mould takes more than 5 times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
