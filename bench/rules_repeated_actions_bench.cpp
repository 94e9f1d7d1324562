// A rules text of 1,000 and of 4,000 identical actions of each searching kind, read and
// evaluated on the flat test sail. A search reads only the sail and its inputs, so each
// action after the first costs its bookkeeping only: BM_Rapport reports, per kind, the
// best time of 4,000 over the best time of 1,000, and an error above 4.5.

#include <benchmark/benchmark.h>

#include "rapport_temps.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "platform/string_list.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_voileSk.h"
#include "support/moule_fixtures.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMax = 4.5;

// The kinds, as a rules text writes them: the inputs, then the outputs with "#" for the
// action's number.
struct Genre {
  const char* nom;
  int32_t code;
  const char* entrees;
  const char* sorties;
};
constexpr Genre kGenres[] = {
    {"geodesic between points", 0, "Tack<Clew", "[G#]"},
    {"geodesic point to curve", 2, "[Luff]<Clew", "[D#]<A#<[D#a]<[D#b]"},
    {"SMW", 4, "", "SMW1<SMW2<[SMW]"},
    {"point at a geodesic distance", 6, "[Leech]<7<Tack<TU_M<TU_M", "P#"},
    {"longest geodesic", 7, "[Luff]<[Leech]", "G#<A#<B#"},
    {"developed angle", 8, "Tack<HeadFwd<Clew<HeadAft<1", "Ang#"},
    {"crossing of two curves", 9, "[Luff]<[Foot]", "I#<[I#s]"},
};

std::string Numeroter(std::string p_texte, int32_t p_i) {
  for (size_t k = p_texte.find('#'); k != std::string::npos; k = p_texte.find('#', k + 1))
    p_texte.replace(k, 1, std::to_string(p_i)), k += std::to_string(p_i).size() - 1;
  return p_texte;
}

// The rules text: two header lines, the count, then "#i" and the action line each.
TStringList Texte(const Genre& p_genre, int32_t p_nombre) {
  TStringList t;
  t.Add("Rules");
  t.Add("");
  t.Add(std::to_string(p_nombre));
  for (int32_t i = 0; i < p_nombre; ++i) {
    t.Add("#" + std::to_string(i));
    t.Add(std::to_string(p_genre.code) + "{" + p_genre.entrees + "}{" + Numeroter(p_genre.sorties, i) + "}");
  }
  return t;
}

struct Voile {
  testsupport::VoileMouleTest s{testsupport::FlatSailDesign(), {}, testsupport::GrilleTroisPatches(0.05f)};
};

// Read and evaluated; returns the number of actions kept.
int64_t Evaluer(Voile& p_v, const TStringList& p_texte) {
  t_gaugeParameters g(p_v.s.voile.get());
  g.LoadGaugeFromStringList(p_texte);
  g.updateWithVoileSk(p_v.s.voile.get());
  benchmark::DoNotOptimize(g.f_markagesCourbes.Count());
  return g.f_actions->Count();
}

void BM_Evaluer(benchmark::State& state) {
  Voile v;
  const Genre& genre = kGenres[state.range(0)];
  const TStringList texte = Texte(genre, int32_t(state.range(1)));
  for (auto _ : state)
    if (Evaluer(v, texte) != state.range(1)) state.SkipWithError("actions were lost");
  state.SetLabel(genre.nom);
}
BENCHMARK(BM_Evaluer)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int64_t(std::size(kGenres)) - 1, 1), {1, 1000, 4000}})
    ->Unit(benchmark::kMillisecond);

// The better of the rounds for each size: the machine may be busy with other work.
void BM_Rapport(benchmark::State& state) {
  Voile v;
  const Genre& genre = kGenres[state.range(0)];
  const TStringList mille = Texte(genre, 1000), quatreMille = Texte(genre, 4000);
  double tMille = 0, tQuatreMille = 0;
  for (auto _ : state) {
    const std::clock_t t0 = std::clock();
    const int64_t a = Evaluer(v, mille);
    const std::clock_t t1 = std::clock();
    const int64_t b = Evaluer(v, quatreMille);
    const std::clock_t t2 = std::clock();
    if (a != 1000 || b != 4000) state.SkipWithError("actions were lost");
    if (tMille == 0 || double(t1 - t0) < tMille) tMille = double(t1 - t0);
    if (tQuatreMille == 0 || double(t2 - t1) < tQuatreMille) tQuatreMille = double(t2 - t1);
  }
  const double rapport = tMille > 0 ? tQuatreMille / tMille : 0;
  state.counters["ms_1000"] = 1000 * tMille / CLOCKS_PER_SEC;
  state.counters["ms_4000"] = 1000 * tQuatreMille / CLOCKS_PER_SEC;
  state.counters["rapport"] = rapport;
  benchrapport::AvertirSiSansCroissance("rapport", rapport);
  state.SetLabel(genre.nom);
  if (rapport > kRapportMax) state.SkipWithError("4,000 identical actions take more than 4.5 times as long as 1,000");
}
BENCHMARK(BM_Rapport)
    ->DenseRange(0, int64_t(std::size(kGenres)) - 1, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

}  // namespace
