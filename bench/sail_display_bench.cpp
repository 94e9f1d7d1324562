// Reading a sail's display composite with every switch on, after its display was
// invalidated, for the cambered test sail with its Coons mould and 10 and 40 horizontal
// seams in its cutting plan. BM_RapportAffichageVoile runs both in one run and reports an
// error when 40 seams take more than five times as long as 10.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_zones.h"
#include "scene/elt3d_complexe.h"
#include "support/sail_fixtures.h"
#include "rapport_temps.h"
#include "zone_bombee_fixture.h"

namespace {

// Splits a costly setup from a small repeated reading. The VoileAffichage constructor prepares the
// sail, and the loops then call only Lire(), which invalidates the display and asks for it again.
// BM_AffichageVoile times one seam count at a time, while the report hands both sails to
// RapportTemps and holds the ratio against this bound. A cost linear in the seams gives at most
// about 40 / 10 = 4, so 5 leaves some room, whereas a quadratic one would tend to 16.
constexpr double kRapportMaxAffichage = 5;

struct VoileAffichage {
  std::unique_ptr<t_VoileSk> voile = std::make_unique<t_VoileSk>();
  t_liste_reels repartition;

  explicit VoileAffichage(int32_t p_nbCoutures) {
    voile->Setskeleton(testsupport::LoadSkeleton(testsupport::RawSkeletonStream(testsupport::CamberedSailDesign()),
                                                 testsupport::kFarFutureStamp, rtSingle, voile.get()));
    voile->ReconstruireSurfaces();
    // The sail owns the plan, and the plan is built with a plain pointer back to that sail.
    voile->f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(voile.get(), 0);
    benchzone::PoserCouturesHorizontales(*voile->PlanDeCoupe()->arbre_zones(),
                                         benchzone::HauteursCentrees(p_nbCoutures));
    // Rebuilt only once the seams are in the zone tree, so that the rebuild covers them.
    voile->PlanDeCoupe()->reconstruire();
    for (float t : {0.25f, 0.5f, 0.75f}) repartition.Ajouter(t);
    voile->surfaceMoule()->SetProprietesVerticales(&repartition, true, 2);
    t_VoileSk& v = *voile;
    // A switch missing from this list keeps its default value, so a newly added display part is
    // only sure to be timed once its switch is listed here.
    for (bool* b : {&v.visu_maillage_axe, &v.visu_maillage_Chords, &v.visu_maillage_Squelette,
                    &v.visu_maillage_SqueletteCMax, &v.visu_maillage_SqueletteCMaxCurve,
                    &v.visu_maillage_SqueletteFrontBackCurve, &v.visu_maillage_SqueletteProfilsInduits,
                    &v.visu_maillage_ContourVoile, &v.visu_maillage_moule, &v.visu_maillage_moulePanneaux,
                    &v.visu_maillage_sailControls, &v.visu_maillage_mat, &v.visu_maillage_fourreau,
                    &v.visu_maillage_ligneCams, &v.visu_maillage_contour_aPlat, &v.visu_maillage_lattes,
                    &v.visu_maillage_coutures, &v.visu_maillage_panneaux, &v.visu_maillage_patches,
                    &v.visu_maillage_Fibres, &v.visu_maillage_habillage, &v.visu_maillage_verticales,
                    &v.visu_maillage_coupes, &v.visu_maillage_courbure_principales,
                    &v.visu_maillage_courbure_gauss, &v.visu_maillage_panel_check})
      *b = true;
    Lire();  // the mould's meshes and the panel surface, built once
  }

  // Invalidating first keeps a call from simply getting the composite left by the one before. The
  // child count gives the caller a result to consume, and an empty composite shows as 0.
  int32_t Lire() {
    voile->invaliderRepresentation3dVSk(false);
    return voile->Maillage_3D()->NbEnfants();
  }
};

void BM_AffichageVoile(benchmark::State& state) {
  VoileAffichage v(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(v.Lire());
}
BENCHMARK(BM_AffichageVoile)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_RapportAffichageVoile(benchmark::State& state) {
  VoileAffichage v10(10), v40(40);
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return v10.Lire(); }, [&] { return v40.Lire(); }, "the display composite is empty");
  // The comparison is strict: a ratio of exactly 5 still passes.
  if (rapport > kRapportMaxAffichage) state.SkipWithError("40 seams take more than five times as long as 10");
}
BENCHMARK(BM_RapportAffichageVoile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
