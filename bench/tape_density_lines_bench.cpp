// Density-cut tape lines on the flat 2 x 1 rectangle zone: a script of n tapes per station
// and the same script with four times the density (4n tapes per station) timed in one run,
// the linking of the crossings included. Each crossing costs the same, so four times the
// tapes must take at most five times as long.

#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_listes.h"
#include "rapport_temps.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/zone_fibres_fixture.h"

namespace {

constexpr double kRapportMax = 5;
constexpr float kLargeur = 0.004f;  // 500 tapes per station at density 1
constexpr int32_t kNbStations = 6;

std::unique_ptr<t_ScriptStringSail> ScriptDensite(float p_densite) {
  auto s = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0), testsupport::RefCourbeForme(1)});
  s->f_tapeScriptMode = 1;
  s->f_tapeWidth = kLargeur;
  s->f_tapeConnexionThreshold = 0.01f;
  s->f_tapeDensities = std::make_unique<t_liste_liste_reels>();
  s->f_tapeDensitiesPos = std::make_unique<t_liste_reels>();
  for (int32_t t = 0; t < kNbStations; ++t) {
    s->f_tapeDensitiesPos->Ajouter(float(t) / (kNbStations - 1));
    // The density varies across the cut and from station to station, so that lines start
    // and end between stations.
    auto d = std::make_unique<t_liste_reels>();
    d->Ajouter(p_densite * (1 + 0.1f * float(t % 2)));
    d->Ajouter(p_densite * (1.3f - 0.1f * float(t % 3)));
    s->f_tapeDensities->ajouter(std::move(d));
  }
  return s;
}

struct Atelier {
  testsupport::ZoneFibresRectangle z;
  std::unique_ptr<t_ScriptStringSail> petit = ScriptDensite(1), grand = ScriptDensite(4);
  t_ListeCourbes courbes;
  Atelier() {
    t_liste_Boolean surContour;
    t_liste_vect2 milieux;
    zone_fibres::RecupereCourbesSupport_StringSail(*z.zone, *petit, courbes, surContour, milieux, nullptr);
  }
  int32_t Points(const t_ScriptStringSail& s) {
    t_liste_polygone_2d lignes;
    t_liste_indice codes;
    zone_fibres::TracerLignesTapesCoupesDensite_StringSail(*z.zone, s, courbes, lignes, codes);
    int32_t n = 0;
    for (int32_t i = 0; i < lignes.Count(); ++i) n += lignes.get_element(i)->Count();
    return n;
  }
};

void BM_LignesTapesDensite(benchmark::State& state) {
  Atelier a;
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return a.Points(*a.petit); }, [&] { return a.Points(*a.grand); }, "no tape line");
  if (rapport > kRapportMax) state.SkipWithError("four times the tapes take more than five times as long");
}
BENCHMARK(BM_LignesTapesDensite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
