// Tape laying on the flat 2 x 1 rectangle zone: a density-cut, a rosette and a parallel
// script of n tapes and the same scripts at four times the density (4n tapes) timed in one run,
// and the convergence degression alone on n and 4n gathered tapes. Each tape costs the
// same, so four times the tapes must take at most five times as long.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "rapport_temps.h"
#include "sail/fibres/poser_tapes.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/zone_fibres_fixture.h"

namespace {

constexpr double kRapportMax = 5;
constexpr float kLargeur = 0.02f;  // 100 tapes across the zone at density 1

std::unique_ptr<t_ScriptStringSail> ScriptTapes(int32_t p_mode, float p_densite) {
  auto s = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0), testsupport::RefCourbeForme(1)});
  s->f_tapeScriptMode = p_mode;
  s->f_tapeWidth = kLargeur;
  s->f_tapeMinLength = 0;
  s->f_tapeDensities = std::make_unique<t_liste_liste_reels>();
  s->f_tapeDensitiesPos = std::make_unique<t_liste_reels>();
  for (float pos : {0.0f, 1.0f}) {
    s->f_tapeDensitiesPos->Ajouter(pos);
    auto d = std::make_unique<t_liste_reels>();
    d->Ajouter(p_densite);
    s->f_tapeDensities->ajouter(std::move(d));
  }
  return s;
}

// One zone per script, so that each laying sees only its own.
struct ZoneTapes {
  testsupport::ZoneFibresRectangle z;
  ZoneTapes(int32_t p_mode, float p_densite) {
    z.zone->ListeScriptStringSail()->ajouter(ScriptTapes(p_mode, p_densite));
  }
  int32_t Poser() {
    zone_fibres::PoserTapes_StringSail(*z.zone, true, nullptr, false, 0, false, false, false, 0, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, false, false);
    return z.zone->Liste_tape()->Count();
  }
};

void MesurerPose(benchmark::State& state, int32_t p_mode) {
  ZoneTapes petit(p_mode, 1), grand(p_mode, 4);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return petit.Poser(); }, [&] { return grand.Poser(); }, "no tape laid");
  if (rapport > kRapportMax) state.SkipWithError("four times the tapes take more than five times as long");
}

void BM_PoseTapesDensite(benchmark::State& state) { MesurerPose(state, 1); }

// A rosette fanning from the middle of the zone's left side, its centre and direction given
// as the sail's named reference points.
void BM_PoseTapesRosette(benchmark::State& state) {
  ZoneTapes petit(3, 1), grand(3, 4);
  t_liste_vect3 points;
  points.ajouter({0, 0.5f, 0});
  points.ajouter({0.1f, 0.5f, 0});
  TStringList noms;
  noms.Add("#RefPt#_RosetteScriptRef_0");
  noms.Add("#RefPt#_Rosette2ScriptRef_0");
  for (ZoneTapes* z : {&petit, &grand}) {
    z->z.voile.f_listePtsRefPanneau3d2d = &points;
    z->z.voile.f_listeNomPtsRefPanneau3d2d = &noms;
    t_ScriptStringSail& s = *z->z.zone->ListeScriptStringSail()->get_ScriptStringSail(0);
    s.f_tapeWidth = 0.002f;
    s.f_tapeRosetteRadius = 0.45f;
    s.f_tapeAttachToType = 0;
    s.f_tapeRosetteAngleIni = -80;
    s.f_tapeRosetteAngleFin = 80;
  }
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return petit.Poser(); }, [&] { return grand.Poser(); }, "no tape laid");
  if (rapport > kRapportMax) state.SkipWithError("four times the tapes take more than five times as long");
}
void BM_PoseTapesParalleles(benchmark::State& state) { MesurerPose(state, 2); }

// n tapes converging on the origin, each a straight centre line of 20 points.
struct Convergence {
  t_ScriptStringSail script;
  t_liste_tape tapes;
  explicit Convergence(int32_t p_n) {
    script.f_tapeWidth = 1;
    script.f_tapeDegressionFactor = 0.3f;
    script.f_tapeDegressionRadius = 0.1f;
    script.f_tapeDegressionRandomNess = 3;
    for (int32_t i = 0; i < p_n; ++i) {
      auto t = std::make_unique<t_tape>();
      t->f_SourceScript = &script;
      const float x = 0.001f * float(i);
      for (int32_t k = 0; k < 20; ++k) t->f_polyPointsLigneCentrale->ajouter({x, 0.05f * float(k), 0});
      t->f_Pt1 = t->f_polyPointsLigneCentrale->get_element(0);
      t->f_Pt2 = t->f_polyPointsLigneCentrale->get_element(19);
      tapes.ajouter(std::move(t));
    }
  }
  int32_t Degression() {
    std::vector<t_tape*> rassembles;
    DegressionTapesConvergence(script, tapes, true, rassembles, {0, 0, 0});
    return int32_t(rassembles.size());
  }
};

void BM_DegressionTapes(benchmark::State& state) {
  Convergence petit(400), grand(1600);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return petit.Degression(); }, [&] { return grand.Degression(); }, "no tape gathered");
  if (rapport > kRapportMax) state.SkipWithError("four times the tapes take more than five times as long");
}

BENCHMARK(BM_PoseTapesDensite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PoseTapesRosette)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PoseTapesParalleles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DegressionTapes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
