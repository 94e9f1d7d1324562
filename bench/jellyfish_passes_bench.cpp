// Jellyfish passes on the quarter-cylinder test sail: a full star of n diameters and one
// of 4n timed in one run, each diameter two geodesics shot from the centre. Each
// diameter costs the same, so four times the diameters must take at most five times as
// long (a shape or angle list rebuilt per spoke would grow faster).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "rapport_temps.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/famille_rayons.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace {

constexpr double kRapportMaxJellyfish = 5;
constexpr float kRayonCylindre = 3, kHauteurCylindre = 8;
constexpr int32_t kPetitJellyfish = 16;

struct VoileCylindreJellyfish {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  t_ScriptStringSail script;
  t_vect3 A{}, B{};
  static testsupport::SailDesign Design() {
    testsupport::SailDesign d = testsupport::FlatSailDesign();
    d.triangle = {{kRayonCylindre, 0, 0}, {kRayonCylindre, 0, kHauteurCylindre}, {0, kRayonCylindre, 0},
                  {0, kRayonCylindre, kHauteurCylindre}};
    return d;
  }
  static testsupport::OptionsSurfaceTest Grille() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
    o.nS = o.nT = 13;
    return o;
  }
  VoileCylindreJellyfish() : sail(Design(), testsupport::Cylindre(kHauteurCylindre, kRayonCylindre), Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 3);
    zone = plan->f_arbre_zones.get();
    const double a = std::numbers::pi / 4;
    A = {float(kRayonCylindre * std::cos(a)), float(kRayonCylindre * std::sin(a)), kHauteurCylindre / 2};
    B = {A[0], A[1], A[2] + 1};
    script.f_JellyFish = true;
    script.f_JellyfishDiameter = 2;
    // Off the grid's directions: spokes along its lines cross fewer triangles, and the
    // smaller star would hold more of them.
    script.f_JellyfishAngleIni = 0.1f;
    script.f_JellyfishAngleFin = float(0.1 + 2 * std::numbers::pi);
  }
  int32_t Etoile(int32_t n) {
    t_liste_polygone_2d passes;
    zone_fibres::CalculerPassesJellyfish(*zone, passes, nullptr, A, B, true, n, script);
    return passes.Count();
  }
};

void BM_EtoileJellyfish(benchmark::State& state) {
  VoileCylindreJellyfish v;
  // The centre must lie on the surface, or the spokes would be straight segments.
  const t_vect3 T{0, 0, 1};
  if (!famillerayons::RepereRayons(*v.zone, v.A, T).surSurface) state.SkipWithError("the centre is off the surface");
  if (v.Etoile(kPetitJellyfish) != kPetitJellyfish) state.SkipWithError("the star has the wrong count");
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return v.Etoile(kPetitJellyfish); }, [&] { return v.Etoile(4 * kPetitJellyfish); }, "no spoke");
  if (rapport > kRapportMaxJellyfish) state.SkipWithError("four times the spokes take more than five times as long");
}
BENCHMARK(BM_EtoileJellyfish)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
