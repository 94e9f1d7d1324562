// Fibre-pass laying on the square fibre zone over a flat mould: one script laid in real
// mode at n and at 4n passes (ordinary and webbing passes), and the string-sail rebuild of
// a tree of n and of 4n scripted zones, each pair timed in one run. Every pass and every
// zone costs the same, so four times the work must take at most five times as long.

#include <benchmark/benchmark.h>

#include <memory>

#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "rapport_temps.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/couture_comptage.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "support/zone_fibres_fixture.h"

namespace {

constexpr double kRapportMax = 5;
constexpr int32_t kPassesPetit = 40;
constexpr int32_t kZonesPetit = 4;
constexpr int32_t kPassesParZone = 10;

// The square fibre zone on a flat mould in z = 0.
struct ZoneMoule : testsupport::ZoneFibresCarree {
  ZoneMoule() {
    testsupport::SailDesign d = testsupport::FlatSailDesign();
    d.triangle = {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}};
    voile.Setskeleton(testsupport::LoadSkeleton(d));
    voile.skeleton()->f_parent = &voile;
    testsupport::OptionsSurfaceTest o;
    o.nS = o.nT = 9;
    testsupport::DonnerMouleTest(voile, testsupport::PlanHorizontal(2, 2), o);
  }
};

std::unique_ptr<t_ScriptStringSail> Script(int32_t p_passes, bool p_sangles) {
  auto s = testsupport::ScriptEntreCourbes({testsupport::RefCourbeForme(0), testsupport::RefCourbeForme(1)});
  s->f_NbPassesReel = p_passes;
  s->f_IsScriptSangles = p_sangles;
  return s;
}

// One script laid in real mode; the number of exported points.
int32_t PoserReel(t_arbre_zones& p_zone, int32_t p_passes, bool p_sangles) {
  p_zone.ListeScriptStringSail()->vider();
  p_zone.ListeScriptStringSail()->ajouter(Script(p_passes, p_sangles));
  t_liste_polygone_3d polys;
  zone_fibres::PoserCoutures_StringSail(p_zone, false, nullptr, false, 0, 0, false, false, false, 0, &polys, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, false, false, false, 0);
  int32_t n = 0;
  for (int32_t i = 0; i < polys.Count(); ++i) n += polys.get_element(i)->Count();
  return n;
}

void BM_PassesReelles(benchmark::State& state) {
  const bool sangles = state.range(0) == 1;
  ZoneMoule z;
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return PoserReel(*z.zone, kPassesPetit, sangles); },
      [&] { return PoserReel(*z.zone, 4 * kPassesPetit, sangles); }, "no pass laid");
  if (rapport > kRapportMax) state.SkipWithError("four times the passes take more than five times as long");
}
// 0 ordinary passes, 1 webbing.
BENCHMARK(BM_PassesReelles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A root with p_zones square layers, each with the two shape curves and one script.
struct Arbre : ZoneMoule {
  explicit Arbre(int32_t p_zones) {
    for (int32_t i = 0; i < p_zones; ++i) {
      auto contour = std::make_unique<t_polygone_3d>();
      for (const t_vect3& p : testsupport::ContourCarreFibres()) contour->ajouter(p);
      auto coins = std::make_unique<t_polygone_3d>();
      for (t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{2, 2, 0}, t_vect3{0, 2, 0}, t_vect3{0, 0, 0}})
        coins->ajouter(p);
      auto indices = std::make_unique<t_liste_indice>();
      for (int32_t k : {0, 4, 8, 12, 16}) indices->ajouter(k);
      auto layer = std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(contour), plan,
                                                   nullptr, nullptr);
      layer->f_LayerReference = zone;
      for (float x : {0.6f, 1.4f}) {
        auto c = std::make_unique<testsupport::CoutureComptage>(layer.get());
        c->Poser({x, 0, 0}, 0, {x, 2, 0}, 0, {{x, 0, 0}, {x, 0.5f, 0}, {x, 1, 0}, {x, 1.5f, 0}, {x, 2, 0}});
        layer->ajouter_courbeStringSail(std::move(c));
      }
      layer->ListeScriptStringSail()->ajouter(Script(kPassesParZone, false));
      zone->Layers()->ajouter(std::move(layer));
    }
  }
  // The tree rebuilt; the number of seams laid.
  int32_t Reconstruire() {
    zone_fibres::Reconstruire_StringSail(*zone, true);
    int32_t n = 0;
    for (int32_t i = 0; i < zone->Layers()->Count(); ++i) n += zone->Layers()->get_element(i)->NbCoutures();
    return n;
  }
};

void BM_ReconstruireArbre(benchmark::State& state) {
  Arbre petit(kZonesPetit), grand(4 * kZonesPetit);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return petit.Reconstruire(); }, [&] { return grand.Reconstruire(); }, "no seam laid");
  if (rapport > kRapportMax) state.SkipWithError("four times the zones take more than five times as long");
}
BENCHMARK(BM_ReconstruireArbre)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
