// Loading a whole sail from its design stream through the in-memory container: a cutting
// plan of 10 seams, then of 40, and the 40-seam sail read through its temporary copy (at
// most 1.3 times the direct load). The seams are laid across the cutting plan's root zone
// on the sail's mould and go through the plan section's zone record.
// The mould build is the same for both sails and dominates the whole load, so the growth
// is checked on the part that grows: the plans read onto a sail whose skeleton and mould
// were loaded outside the time (4 times the seams may take at most 5 times as long). The
// whole loads are reported beside it. Every load starts from a new sail.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/streams.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/conteneur_memoire.h"
#include "rapport_temps.h"
#include "support/sail_fixtures.h"
#include "zone_bombee_fixture.h"

namespace {

constexpr double kRapportCouturesMax = 5;
constexpr double kRapportCopieMax = 1.3;

// Horizontal seams evenly spread over the height of the zone's outline.
void poserCouturesChargement(t_arbre_zones& p_zone, int32_t p_nbCoutures) {
  benchzone::PoserCouturesHorizontales(p_zone, benchzone::HauteursCentrees(p_nbCoutures));
}

std::vector<uint8_t> fluxVoile(int32_t p_nbCoutures) {
  t_VoileSk v;
  v.Setskeleton(testsupport::LoadSkeleton(testsupport::CamberedSailStream(), testsupport::kFarFutureStamp, rtSingle, &v));
  v.ReconstruireSurfaces();
  v.InitPlans();
  poserCouturesChargement(*v.PlanDeCoupe()->arbre_zones(), p_nbCoutures);
  TMemoryStream m;
  v.Ecrire_StreamVoile(m, false, "", rtSingle);
  return m.Bytes();
}

// The load time; pv_coutures gets the seams the loaded cutting plan holds.
double chargement(const std::vector<uint8_t>& p_octets, bool p_copie, int32_t& pv_coutures) {
  TMemoryStream m;
  std::vector<uint8_t> octets = p_octets;
  m.SetBytes(std::move(octets));
  const auto t0 = std::chrono::steady_clock::now();
  t_VoileSk v;
  const bool ok = v.Charger_Voile(m, OCV_Tout, p_copie, true, false, false);
  const auto t1 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(ok);
  pv_coutures = ok && v.PlanDeCoupe() ? v.PlanDeCoupe()->arbre_zones()->NbCoutures() : -1;
  return std::chrono::duration<double>(t1 - t0).count();
}

// The time of reading the plans onto a new sail whose skeleton, built mould and properties
// were loaded from the same stream beforehand; pv_coutures as above.
double chargementPlans(const std::vector<uint8_t>& p_octets, int32_t& pv_coutures) {
  t_VoileSk v;
  {
    TMemoryStream m;
    std::vector<uint8_t> octets = p_octets;
    m.SetBytes(std::move(octets));
    v.Charger_Voile(m, OCV_Skeleton | OCV_Surface | OCV_SailProperties, false, true, false, false);
  }
  // The mould is built when first asked for: here, not inside the timed plan reading.
  if (t_surface_trimora* moule = SurfaceMouleDeVoile(&v)) moule->GetContour3D();
  TMemoryStream m;
  std::vector<uint8_t> octets = p_octets;
  m.SetBytes(std::move(octets));
  const auto t0 = std::chrono::steady_clock::now();
  const bool ok = v.Charger_plans(m, false);
  const auto t1 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(ok);
  pv_coutures = ok && v.PlanDeCoupe() ? v.PlanDeCoupe()->arbre_zones()->NbCoutures() : -1;
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_ChargementVoile(benchmark::State& state) {
  testsupport::ConteneurMemoireInstalle conteneur;
  const std::vector<uint8_t> petit = fluxVoile(10), grand = fluxVoile(40);
  double tPetit = 0, tGrand = 0, tCopie = 0, tPlansPetit = 0, tPlansGrand = 0;
  int32_t nPetit = 0, nGrand = 0, nCopie = 0, nPlansPetit = 0, nPlansGrand = 0;
  for (auto _ : state) {
    tPetit += chargement(petit, false, nPetit);
    tGrand += chargement(grand, false, nGrand);
    tCopie += chargement(grand, true, nCopie);
    tPlansPetit += chargementPlans(petit, nPlansPetit);
    tPlansGrand += chargementPlans(grand, nPlansGrand);
  }
  if (nPetit != 10 || nGrand != 40 || nCopie != 40 || nPlansPetit != 10 || nPlansGrand != 40)
    state.SkipWithError("the loaded cutting plan lost its seams");
  const double rapportCoutures = tPlansPetit > 0 ? tPlansGrand / tPlansPetit : 0;
  const double rapportTotal = tPetit > 0 ? tGrand / tPetit : 0;
  const double rapportCopie = tGrand > 0 ? tCopie / tGrand : 0;
  state.counters["octets_10"] = double(petit.size());
  state.counters["octets_40"] = double(grand.size());
  state.counters["rapport_coutures"] = rapportCoutures;
  state.counters["rapport_total"] = rapportTotal;
  state.counters["part_plans_10"] = tPetit > 0 ? tPlansPetit / tPetit : 0;
  state.counters["rapport_copie"] = rapportCopie;
  // The 40-seam load alone, in milliseconds per load.
  state.counters["ms_40"] = state.iterations() > 0 ? 1000 * tGrand / double(state.iterations()) : 0;
  benchrapport::AvertirSiSansCroissance("rapport_coutures", rapportCoutures);
  if (rapportCoutures > kRapportCouturesMax) state.SkipWithError("40 seams take more than 5 times as long as 10");
  if (rapportCopie > kRapportCopieMax) state.SkipWithError("the temporary copy takes more than 1.3 times as long");
}
BENCHMARK(BM_ChargementVoile)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
