// Reading the seam records of a zone stream of the cambered test sail, each seam placed
// again on the outline: 10 and then 40 records. BM_RapportLecture reads both in one run
// (processor time) and reports an error when four times the records take more than
// five times the time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/streams.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace {

// Flux writes with this stamp and Lire reads with it, both together with rtDouble; change either
// setting on both sides at once.
constexpr const char* kStamp = "11122025";
constexpr double kRapportMax = 5;

// zone points into plan, which is built on sail, so the member order keeps each alive as long as
// its user.
struct ZoneCambree {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;

  ZoneCambree() : sail(testsupport::CamberedSailDesign(), {}, Options()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
  }
  static testsupport::OptionsSurfaceTest Options() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
    o.nS = o.nT = 21;
    return o;
  }
  // A stream of n seam records across the zone at evenly spread heights.
  std::vector<uint8_t> Flux(int32_t n) {
    const t_polygone_2d& R = *zone->contour()->Get_polygone_projete();
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R.Count());
    TMemoryStream s;
    for (int32_t k = 0; k < n; ++k) {
      t_res_idpoly res;
      // Heights run from 0.1 to 0.9 of the outline, clear of its top and bottom. For n = 10 the
      // step is 0.8 / 9, about 0.089; for n = 1 the max avoids a division by zero and h is 0.1.
      const float h = 0.1f + 0.8f * float(k) / float(std::max(n - 1, 1));
      IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
      // The seam lasts only until its record is written; the stream's bytes are all that Flux
      // keeps.
      t_couture c(zone, res, 0.01f, cubik, DispoContraintesParDefaut(), false, false, false, 0);
      couture_ops::ecrire_sur_stream(c, s, t_chaine8(kStamp), rtDouble, nullptr, nullptr);
    }
    return s.Bytes();
  }
  // Reads n records in sequence from one stream, so n must not exceed the count that Flux wrote
  // into bytes.
  int32_t Lire(const std::vector<uint8_t>& bytes, int32_t n) {
    TMemoryStream s;
    // Works on a copy, which leaves the caller's bytes intact for the next round; the copying is
    // part of the measured time.
    s.SetBytes(std::vector<uint8_t>(bytes));
    int32_t lues = 0;
    for (int32_t k = 0; k < n; ++k) {
      int32_t err = 0;
      auto c = couture_ops::loadCouturefromStream(zone, s, t_chaine8(kStamp), rtDouble, false, err, false, 0, true,
                                                  true, "Seam");
      // A record counts as read when its seam has a curve.
      lues += c->f_courbe ? 1 : 0;
    }
    return lues;
  }
};

void BM_LectureCoutures(benchmark::State& state) {
  ZoneCambree z;
  const int32_t n = int32_t(state.range(0));
  // Built once before the loop, so writing the records is not timed.
  const auto bytes = z.Flux(n);
  for (auto _ : state) benchmark::DoNotOptimize(z.Lire(bytes, n));
  // Gives a rate in records per second, which makes the runs with 10 and 40 directly comparable.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LectureCoutures)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_RapportLecture(benchmark::State& state) {
  ZoneCambree z;
  const auto flux10 = z.Flux(10), flux40 = z.Flux(40);
  double t10 = 0, t40 = 0;
  z.Lire(flux40, 40);  // warm caches before timing
  for (auto _ : state) {
    const auto t0 = std::clock();
    const int32_t a = z.Lire(flux10, 10);
    const auto t1 = std::clock();
    const int32_t b = z.Lire(flux40, 40);
    const auto t2 = std::clock();
    // Guards the ratio: a reading that lost seams could otherwise look fast.
    if (a != 10 || b != 40) state.SkipWithError("a seam was not read");
    t10 += double(t1 - t0) / CLOCKS_PER_SEC;
    t40 += double(t2 - t1) / CLOCKS_PER_SEC;
  }
  // Strictly linear reading gives 4. With t10 = 0.2 and t40 = 0.9 the ratio is 4.5, still under
  // the limit of 5.
  const double rapport = t10 > 0 ? t40 / t10 : 0;
  state.counters["rapport"] = rapport;
  // Mean per round: a sum of 0.4 s over 200 iterations shows as 2 ms.
  state.counters["t10_ms"] = 1000 * t10 / double(state.iterations());
  if (rapport > kRapportMax) state.SkipWithError("four times the records take more than five times the time");
}
BENCHMARK(BM_RapportLecture)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
