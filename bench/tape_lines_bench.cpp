// Tape centre lines and display strips on the quarter-cylinder test sail: n tapes and 4n
// tapes timed in one run (each tape a geodesic between two ends on the surface). Each
// tape costs the same, so four times the tapes must take at most five times as long.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "geometry/ke_polygones_3d.h"
#include "scene/elt3d_complexe.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/tapes.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "rapport_temps.h"

namespace {

constexpr double kRapportMax = 5;
constexpr float kRayon = 3, kHauteur = 8;
constexpr int32_t kPetit = 8;

struct VoileCylindre {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  t_ScriptStringSail script;
  static testsupport::SailDesign Design() {
    testsupport::SailDesign d = testsupport::FlatSailDesign();
    d.triangle = {{kRayon, 0, 0}, {kRayon, 0, kHauteur}, {0, kRayon, 0}, {0, kRayon, kHauteur}};
    return d;
  }
  static testsupport::OptionsSurfaceTest Grille() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
    o.nS = o.nT = 13;
    return o;
  }
  VoileCylindre() : sail(Design(), testsupport::Cylindre(kHauteur, kRayon), Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 3);
    zone = plan->f_arbre_zones.get();
    script.f_tapeLayerID = "L|1";
  }
};

t_vect3 Cyl(double a, double z) { return {float(kRayon * std::cos(a)), float(kRayon * std::sin(a)), float(z)}; }

// n tapes across the cylinder, rising one above the other.
void Remplir(t_liste_tape& l, t_ScriptStringSail& s, int32_t n) {
  l.vider();
  for (int32_t i = 0; i < n; ++i) {
    auto t = std::make_unique<t_tape>();
    t->f_SourceScript = &s;
    const double z = 0.5 + 6.0 * (i + 0.5) / n;
    t->f_Pt1 = Cyl(0.15, z), t->f_Pt2 = Cyl(1.4, z + 1);
    l.ajouter(std::move(t));
  }
}

int32_t PointsLignes(VoileCylindre& v, t_liste_tape& l) {
  CalculerLignesCentralesTapes(l, false, v.sail.voile.get(), *v.zone);
  int32_t n = 0;
  for (int32_t i = 0; i < l.Count(); ++i) n += l.get_tape(i)->f_polyPointsLigneCentrale->Count();
  return n;
}

int32_t NoeudsBandes(const t_liste_tape& l) {
  int32_t n = 0;
  // Many rounds, so that the strips of n tapes take long enough to be timed.
  for (int32_t k = 0; k < 20; ++k) {
    t_elt3d_complexe M;
    l.calculer_Maillage(M, 0, {0, 0, 0.01f}, true);
    n += M.NbEnfants();
  }
  return n;
}

void BM_LignesCentrales(benchmark::State& state) {
  VoileCylindre v;
  t_liste_tape petit, grand;
  Remplir(petit, v.script, kPetit);
  Remplir(grand, v.script, 4 * kPetit);
  // Straight two-point lines would mean that no geodesic was made.
  if (PointsLignes(v, petit) <= 2 * kPetit) state.SkipWithError("the centre lines are not geodesics");
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return PointsLignes(v, petit); }, [&] { return PointsLignes(v, grand); }, "no centre line");
  if (rapport > kRapportMax) state.SkipWithError("four times the tapes take more than five times as long");
}
BENCHMARK(BM_LignesCentrales)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Bandes(benchmark::State& state) {
  VoileCylindre v;
  t_liste_tape petit, grand;
  Remplir(petit, v.script, kPetit);
  Remplir(grand, v.script, 4 * kPetit);
  PointsLignes(v, petit);
  PointsLignes(v, grand);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return NoeudsBandes(petit); }, [&] { return NoeudsBandes(grand); }, "no strip");
  if (rapport > kRapportMax) state.SkipWithError("four times the tapes take more than five times as long");
}
BENCHMARK(BM_Bandes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
