// The internal-line step of one panel, as a fibre layout feeds it: a 2-row, 100-column
// strip with 500, then 2000 internal nodes in lines of 50. The larger should take at most
// five times as long: each point's location scans the strip once, whatever the others.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "sail/flat/developpement_maillage.h"
#include "sail/flat/mizaplat.h"

namespace {

constexpr int32_t kColonnes = 100;
constexpr int32_t kNoeudsParLigne = 50;

// A gently curved strip 10 long and 1 wide, with lines of nodes running along it.
std::unique_ptr<t_3dAdevelopper> maillageBande(int32_t p_nbNoeuds) {
  auto m = std::make_unique<t_3dAdevelopper>();
  for (int32_t r = 0; r < 2; ++r) {
    auto ligne = std::make_unique<t_liste_Infopoint>();
    for (int32_t i = 0; i < kColonnes; ++i) {
      const float x = -0.1f * float(i);
      m->Ajouter_Noeud_coutures({x, r == 0 ? 1.0f : 0.0f, 0.05f * std::sin(x)});
      ligne->Ajouter_element_Infopoint(r * kColonnes + i, 1, 1, 0, 0, 1);
    }
    m->Ajouter_Maille_coutures(std::move(ligne));
  }
  m->ajout_infozones(2);
  const int32_t nbLignes = p_nbNoeuds / kNoeudsParLigne;
  for (int32_t l = 0; l < nbLignes; ++l) {
    auto ligne = std::make_unique<t_liste_Infopoint>();
    const float y = 0.05f + 0.9f * float(l) / float(nbLignes);
    for (int32_t k = 0; k < kNoeudsParLigne; ++k) {
      // Every line runs out past the strip's end, so each gets its crossing.
      const float x = -0.2f - 10.2f * float(k) / float(kNoeudsParLigne - 1);
      ligne->Ajouter_element_Infopoint(m->f_noeuds_internes.Count(), 1, 1, 1, 1, -1);
      m->Ajouter_Noeud_interne({x, y, 0.05f * std::sin(x)}, {0, 0, 1}, 0);
    }
    m->Ajouter_Maille_Interne(std::move(ligne), 1, "yarn_" + std::to_string(l), 0.001f, t_coulRGB{}, -1, "");
  }
  return m;
}

void BM_LignesInternes(benchmark::State& state) {
  auto miza = t_mizaplat::create(maillageBande(int32_t(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    t_contexteDeveloppement ctx;
    miza->PreparerPanneau(ctx);
    miza->DevelopperBande(ctx);
    miza->AssemblerContour(ctx);
    miza->SupprimerDoublons(ctx);
    miza->AjusterSeamToSeam(ctx);
    miza->PreparerContourAugmente(ctx);
    state.ResumeTiming();
    miza->PoserLignesInternes(ctx);
    benchmark::DoNotOptimize(ctx.laize->Count());
  }
}
BENCHMARK(BM_LignesInternes)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
