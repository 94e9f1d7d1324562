// The cutting-script driver re-laying one block on the root zone of the cambered test
// sail: a parallel block of about ten seams, a radial block and a cross-cut block. Each
// run counts the panel flattenings it makes and compares the time per flattening with the
// panel width of the same zone measured alone, each panel in turn after the invalidation
// that every seam of the run causes: the driver's and the searches' own work beyond the
// flattenings must stay small (at most 1.5 times).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>

#include "sail/flat/mizaplat.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "support/scripted_dialogs.h"
#include "zone_bombee_fixture.h"

namespace {

constexpr double kRapportMaxParDeveloppement = 1.5;

struct BlocBench {
  T_TypeDecoupe type;
  float largeur;
};
// Ten horizontal panels on the 12 m sail, a fan from the tack, cross-cuts normal to the leech.
constexpr BlocBench kBlocs[] = {{TD_HorizontalHB, 1.1f}, {TD_RadialBG, 1.0f}, {TD_CrossCut, 1.4f}};

struct ZoneScriptBench : benchzone::ZoneBombeeCoupee {
  explicit ZoneScriptBench(const BlocBench& p_bloc) : ZoneBombeeCoupee({}) {
    auto b = std::make_unique<T_BlocScriptDecoupe>();
    b->f_typeDecoupe = p_bloc.type;
    b->f_largeurPanneau = p_bloc.largeur;
    b->f_critereArretLargeurPanneauSuivant = 2 * p_bloc.largeur;
    zone->scriptDecoupe()->Ajouter(std::move(b));
  }
};

// Processor seconds of f().
template <class F>
double Secondes(F&& f) {
  const std::clock_t a = std::clock();
  f();
  return double(std::clock() - a) / CLOCKS_PER_SEC;
}

void BM_PoseScript(benchmark::State& state) {
  testsupport::ScriptedDialogs dialogs;
  const BlocBench& bloc = kBlocs[state.range(0)];
  ZoneScriptBench z(bloc);
  int64_t developpements = 0;
  const t_observateurDeveloppement precedent = SetFlatteningObserver([&] { ++developpements; });
  double tPose = 0, tLargeur = 0;
  int64_t largeurs = 0;
  for (auto _ : state) {
    const int64_t avant = developpements;
    tPose += Secondes([&] { zone_coutures::Script_reconstruire_selon_script(*z.zone, false, nullptr); });
    const int64_t faits = developpements - avant;
    // Panel widths of the laid zone alone, each panel in turn, as many as the run made.
    const int32_t panneaux = std::max(zone_delimitation::Get_NbPanneaux(*z.zone), 1);
    const int64_t avantLargeur = developpements;
    tLargeur += Secondes([&] {
      for (int64_t k = 0; k < std::max<int64_t>(faits, 1); ++k) {
        // As in the run, where every seam added or removed invalidates the zone first.
        z.zone->invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
        benchmark::DoNotOptimize(zone_panneaux::LargeurPanneau(*z.zone, int32_t(k % panneaux), nullptr, 0, ""));
      }
    });
    largeurs += developpements - avantLargeur;
  }
  SetFlatteningObserver(precedent);
  const int64_t dansPoses = developpements - largeurs;
  const double parDeveloppement = dansPoses > 0 ? tPose / double(dansPoses) : 0;
  const double parLargeur = largeurs > 0 ? tLargeur / double(largeurs) : 0;
  const double rapport = parLargeur > 0 ? parDeveloppement / parLargeur : 0;
  state.counters["seams"] = z.zone->NbCoutures();
  state.counters["flattenings"] = double(dansPoses) / double(std::max<int64_t>(state.iterations(), 1));
  state.counters["rapport"] = rapport;
  if (z.zone->NbCoutures() == 0) state.SkipWithError("the block laid no seam");
  else if (rapport > kRapportMaxParDeveloppement)
    state.SkipWithError("the layout costs more than 1.5 flattenings per flattening made");
}
BENCHMARK(BM_PoseScript)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
