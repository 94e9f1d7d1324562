// The mesh to develop of one panel of the cambered test sail, between two seams, under
// MAILLAGE_ORTHOGONAL and MAILLAGE_COUTURE_PLUS, with its outline sampled at n and at 4n
// points. BM_Rapport meshes both in one run and reports an error when the finer outline
// takes more than five times as long.

#include <benchmark/benchmark.h>

#include "zone_bombee_fixture.h"

#include <cmath>
#include <ctime>
#include <memory>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMaxMaillage = 5;

// Panel 1 of the zone cut by two seams, its outline with every segment cut in s parts.
struct PanneauEchantillonne : benchzone::ZoneBombeeCoupee {
  t_polygone_2d c2, k2;
  t_polygone_3d c3, k3;
  t_liste_entiers pos, virt;

  explicit PanneauEchantillonne(int32_t s) : ZoneBombeeCoupee({0.3f, 0.6f}) {
    const t_polygone_2d& a2 = zone_contours_panneaux::get_contour_interne(*zone, 1);
    const t_polygone_3d& a3 = zone_contours_panneaux::get_contour_interne3D(*zone, 1);
    for (int32_t i = 0; i + 1 < a2.Count(); ++i)
      for (int32_t j = 0; j < s; ++j) {
        const float f = float(j) / float(s);
        const t_vect2 p = a2.get_element(i), q = a2.get_element(i + 1);
        const t_vect3 u = a3.get_element(i), v = a3.get_element(i + 1);
        c2.Ajouter({p[0] + f * (q[0] - p[0]), p[1] + f * (q[1] - p[1])});
        c3.ajouter({u[0] + f * (v[0] - u[0]), u[1] + f * (v[1] - u[1]), u[2] + f * (v[2] - u[2])});
      }
    c2.Ajouter(a2.dernier());
    c3.ajouter(a3.dernier());
    k2.transfererFrom(zone_contours_panneaux::get_coins_interne_avec_recou(*zone, 1));
    k3.transfererFrom(zone_contours_panneaux::get_coins_interne3D_avec_recou(*zone, 1));
    for (int32_t v : zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*zone, 1).Items())
      pos.ajouter(v * s);
    for (int32_t v : zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(*zone, 1).Items())
      virt.ajouter(v * s);
  }
  // Both methods on a new mesh; returns the seam nodes made.
  int64_t Mailler() {
    int64_t n = 0;
    for (const t_methode_maillage methode : {MAILLAGE_ORTHOGONAL, MAILLAGE_COUTURE_PLUS}) {
      zone->f_reglages.f_methodeMailleur = methode;
      t_3dAdevelopper m;
      int32_t iExt = 0, iNoeud = 0;
      zone_panneaux::MaillerPanneauADevelopper(*zone, m, iExt, iNoeud, c2, k2, c3, k3, pos, virt, nullptr, 1, false);
      n += iNoeud;
    }
    return n;
  }
};

void BM_MaillagePanneau(benchmark::State& state) {
  PanneauEchantillonne p(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Mailler());
}
BENCHMARK(BM_MaillagePanneau)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_Rapport(benchmark::State& state) {
  PanneauEchantillonne n1(1), n4(4);
  double t1 = 0, t4 = 0;
  for (auto _ : state) {
    const std::clock_t a = std::clock();
    benchmark::DoNotOptimize(n1.Mailler());
    const std::clock_t b = std::clock();
    benchmark::DoNotOptimize(n4.Mailler());
    const std::clock_t c = std::clock();
    t1 += double(b - a);
    t4 += double(c - b);
  }
  const double rapport = t1 > 0 ? t4 / t1 : 0;
  state.counters["rapport"] = rapport;
  if (rapport > kRapportMaxMaillage) state.SkipWithError("the outline sampled four times finer takes more than five times as long");
}
BENCHMARK(BM_Rapport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
