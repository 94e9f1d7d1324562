// The rules' actions evaluated when a sail is attached: a 40-action set (geodesics, points
// on curves, the SMW, two formulas) and the same set four times under new names. Every
// action reads only the base markings and earlier results, so four times the actions
// should take about four times as long; BM_Rapport reports an error above five times,
// or when the two formulas take more than 2 % of the 40-action evaluation.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_voileSk.h"
#include "support/moule_fixtures.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMax = 5;
constexpr double kPartFormulesMax = 0.02;

// 40 actions named with the suffix p_s.
void AjouterJeu(t_liste_actions& p_actions, const std::string& p_s) {
  const char* courbes[] = {"[Luff]", "[Leech]", "[Foot]"};
  int32_t n = 0;
  for (const char* c : courbes)
    for (int32_t k = 1; k <= 4; ++k) {
      const std::string p = "P" + std::to_string(n++) + p_s;
      p_actions.AddAction(POSITION_POINT_ON_CURVE, {c, std::to_string(k * 20), "1", "TU_M", "TU_M"},
                          {p, "[" + p + "a]", "[" + p + "b]"});
    }
  for (int32_t k = 0; k + 4 < 12; ++k)
    p_actions.AddAction(GEODESIC_BETWEEN_POINT, {"P" + std::to_string(k) + p_s, "P" + std::to_string(k + 4) + p_s},
                        {"[G" + std::to_string(k) + p_s + "]"});
  for (int32_t k = 0; k < 4; ++k)
    p_actions.AddAction(GEODESIC_BETWEEN_POINT, {"P" + std::to_string(k) + p_s, "P" + std::to_string(k + 8) + p_s},
                        {"[H" + std::to_string(k) + p_s + "]"});
  for (int32_t k = 0; k < 10; ++k)
    p_actions.AddAction(STRAIGHT_LINE, {"Tack", "P" + std::to_string(k) + p_s}, {"[S" + std::to_string(k) + p_s + "]"});
  p_actions.AddAction(GEODESIC_BETWEEN_POINT_AND_CURVE, {"[Luff]", "Clew"},
                      {"[GL" + p_s + "]", "GL" + p_s, "[GLa" + p_s + "]", "[GLb" + p_s + "]"});
  p_actions.AddAction(ANGLE, {"Tack", "HeadFwd", "Tack", "Clew", "0"}, {"A" + p_s});
  p_actions.AddAction(SMW, {}, {"SMW1", "SMW2", "[SMW]"});
  p_actions.AddAction(INTERSECTION_CURVE, {"[G0" + p_s + "]", "[G4" + p_s + "]"}, {"I" + p_s});
  p_actions.AddAction(FORMULA, {"[G0" + p_s + "]*2+[SMW]"}, {"F1" + p_s, "m", "LENGTH"});
  p_actions.AddAction(FORMULA, {"IfCond('[Foot]>3',[Luff],[Leech])"}, {"F2" + p_s, "m", "LENGTH"});
  // 12 points, 16 geodesics, 10 lines, 2 formulas and 4 other searches.
}

struct Voile {
  testsupport::VoileMouleTest s{testsupport::FlatSailDesign(), {}, testsupport::GrilleTroisPatches(0.05f)};
};

double Evaluer(Voile& p_v, int32_t p_jeux) {
  auto actions = std::make_unique<t_liste_actions>();
  for (int32_t j = 0; j < p_jeux; ++j) AjouterJeu(*actions, j == 0 ? "" : "_" + std::to_string(j));
  t_gaugeParameters g(p_v.s.voile.get(), std::move(actions));
  const std::clock_t t0 = std::clock();
  g.updateWithVoileSk(p_v.s.voile.get());
  const std::clock_t t1 = std::clock();
  if (g.f_actions->Count() != 40 * p_jeux) std::abort();
  benchmark::DoNotOptimize(g.f_markagesCourbes.Count());
  return double(t1 - t0);
}

void BM_Evaluer(benchmark::State& state) {
  Voile v;
  for (auto _ : state) benchmark::DoNotOptimize(Evaluer(v, int32_t(state.range(0))));
}
BENCHMARK(BM_Evaluer)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  Voile v;
  double t40 = 0, t160 = 0, tFormules = 0;
  for (auto _ : state) {
    t40 += Evaluer(v, 1);
    t160 += Evaluer(v, 4);
    // The two formulas again on the evaluated set.
    auto actions = std::make_unique<t_liste_actions>();
    AjouterJeu(*actions, "");
    t_gaugeParameters g(v.s.voile.get(), std::move(actions));
    g.updateWithVoileSk(v.s.voile.get());
    const std::clock_t t0 = std::clock();
    g.AjouterFormule({"[G0]*2+[SMW]"}, {"F1x", "m", "LENGTH"}, -1);
    g.AjouterFormule({"IfCond('[Foot]>3',[Luff],[Leech])"}, {"F2x", "m", "LENGTH"}, -1);
    tFormules += double(std::clock() - t0);
  }
  const double rapport = t40 > 0 ? t160 / t40 : 0;
  const double part = t40 > 0 ? tFormules / t40 : 0;
  state.counters["rapport"] = rapport;
  state.counters["part_formules"] = part;
  if (rapport > kRapportMax) state.SkipWithError("160 actions take more than five times as long as 40");
  if (part > kPartFormulesMax) state.SkipWithError("the formulas take more than 2 % of the 40 actions");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
