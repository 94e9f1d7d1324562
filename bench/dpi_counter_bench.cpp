// Thread density counting: one short tool across n and 4n straight paths spread over a
// 2 m square, timed in one run (four times the paths in at most five times the time), and
// the counting of n paths against n plain segment-segment crossing tests (at least a
// tenth of their speed).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "rapport_temps.h"
#include "sail/fibres/outils_dpi_calcul.h"
#include "sail/zones/outils_dpi.h"
#include "sail/zones/rw_StringSail.h"

namespace {

constexpr double kRapportMax = 5;
// Upper bound on the counting time divided by the plain test time, so 10 stands for a tenth of the
// plain speed.
constexpr double kLenteurMax = 10;
constexpr int32_t kCheminsPetit = 10000;

// The unique_ptr lists own the paths. p3, p2 and scripts are non-owning views in which index i is
// the same path, and every entry of scripts points at the member script, so a moved Chemins would
// keep pointers into the old object.
struct Chemins {
  t_ScriptStringSail script;
  std::vector<std::unique_ptr<t_polygone_3d>> poly3d;
  std::vector<std::unique_ptr<t_polygone_2d>> poly2d;
  std::vector<t_ScriptStringSail*> scripts;
  std::vector<t_polygone_3d*> p3;
  std::vector<const t_polygone_2d*> p2;
  explicit Chemins(int32_t n) {
    script.f_Head_NbFibers = 1;
    script.f_FiberDenier = 1000;
    for (int32_t i = 0; i < n; ++i) {
      // The width stays 2 m whatever n is, so the paths under the tool grow with n: at 10000 paths
      // the step is 0.0002 m and about 1270 lie between 0.873 and 1.127, at 40000 about 5080.
      const float x = 2.0f * float(i) / float(n);
      auto a = std::make_unique<t_polygone_3d>();
      a->ajouter({x, 0, 0});
      a->ajouter({x, 2, 0});
      auto b = std::make_unique<t_polygone_2d>();
      b->ajouter({x, 0});
      b->ajouter({x, 2});
      p3.push_back(a.get());
      p2.push_back(b.get());
      scripts.push_back(&script);
      poly3d.push_back(std::move(a));
      poly2d.push_back(std::move(b));
    }
  }
};

struct Outil {
  t_toolDPICounter tool;
  Outil() {
    // The ends lie at mid-height of the paths, square to them, and 1.127 - 0.873 gives the 0.254
    // set as the length below.
    tool.courbeControl().set_point_controle(0, {0.873f, 1});
    tool.courbeControl().set_point_controle(2, {1.127f, 1});
    tool.f_toolLength = 0.254f;
  }
  int32_t compter(const Chemins& c) {
    float total = 0;
    int32_t nb = 0;
    CalculerResultatsToolDPICounter(nullptr, tool, false, nullptr, nullptr, nullptr, total, nb, nullptr, c.scripts,
                                    c.p3, c.p2, nullptr);
    return nb;
  }
};

void BM_ComptageCroissance(benchmark::State& state) {
  Chemins petit(kCheminsPetit), grand(4 * kCheminsPetit);
  Outil o;
  const double rapport = benchrapport::RapportTemps(
      state, [&] { return o.compter(petit); }, [&] { return o.compter(grand); }, "no crossing counted");
  if (rapport > kRapportMax) state.SkipWithError("four times the paths take more than five times as long");
}
BENCHMARK(BM_ComptageCroissance)->Unit(benchmark::kMillisecond)->Iterations(20);

// The plain test: do segments AB and CD cross.
bool segmentsCroises(const t_vect2& A, const t_vect2& B, const t_vect2& C, const t_vect2& D) {
  // Twice the signed area of pqr: its sign tells on which side of the line pq the point r lies.
  auto cote = [](const t_vect2& p, const t_vect2& q, const t_vect2& r) {
    return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
  };
  const float d1 = cote(C, D, A), d2 = cote(C, D, B), d3 = cote(A, B, C), d4 = cote(A, B, D);
  // Each segment must have its ends on both sides of the other. For the tool and the path x = 1,
  // d1 to d4 are 0.254, -0.254, -0.254 and 0.254, a crossing. Zero counts as not positive, so
  // collinear segments never cross.
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

void BM_ComptageContreSegments(benchmark::State& state) {
  Chemins c(kCheminsPetit);
  Outil o;
  // The same ends as the tool in Outil; both sides must count over the same segment for the ratio
  // to mean anything.
  const t_vect2 A{0.873f, 1}, B{1.127f, 1};
  const double rapport = benchrapport::RapportTemps(
      state,
      [&] {
        int32_t n = 0;
        for (const t_polygone_2d* p : c.p2) n += segmentsCroises(A, B, p->premier(), p->dernier()) ? 1 : 0;
        return n;
      },
      [&] { return o.compter(c); }, "no crossing counted");
  if (rapport > kLenteurMax) state.SkipWithError("the counting runs under a tenth of the plain crossing tests' speed");
}
BENCHMARK(BM_ComptageContreSegments)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
