// The rig scene built from the boat sheet. The sheet adjuster rebuilds the scene inside its
// loop, so BM_Reconstruction reports an error when four builds into the same frame cost
// more than five fresh builds (the old elements would be piling up), and BM_Niveaux when
// six spreader levels with runners and a jumper cost more than four times one level.

#include <benchmark/benchmark.h>

#include "rapport_temps.h"

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/ke_polygones_3d.h"
#include "measure/agent/rig_scene.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "rig/bateau.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "scene/elt3d_complexe.h"

namespace {

constexpr double kRapportReconstructionMax = 5;
constexpr double kRapportNiveauxMax = 4;

// A monohull with p_niveaux spreader levels; runners and a jumper when p_complet.
void RemplirBateau(t_BoatGenOD& S, int32_t p_niveaux, bool p_complet) {
  S.f_P = 12;
  S.f_E = 4;
  S.f_I = 13;
  S.f_J = 4.2f;
  S.f_BASRoof = 0.8f;
  S.f_MastRakeDegre = 1.5f;
  S.f_MastWidth = 0.16f;
  S.f_MastThickness = 0.1f;
  S.f_MainMaxLuffToTopMast = 0.3f;
  S.f_TackToBackStay = 5.5f;
  S.f_CraneLength = 0.2f;
  S.f_guignol = p_complet ? "1" : "0";
  S.f_bastaques = p_complet ? "1" : "0";
  S.f_mast_NbBdf = p_niveaux;
  S.f_mast_TypeBdf = "Swept";
  S.f_mast_MastBend = "Medium";
  float* hauteurs[] = {&S.f_Spreader1height, &S.f_Spreader2height, &S.f_Spreader3height,
                       &S.f_Spreader4height, &S.f_Spreader5height, &S.f_Spreader6height};
  float* longueurs[] = {&S.f_Spreader1Length, &S.f_Spreader2Length, &S.f_Spreader3Length,
                        &S.f_Spreader4Length, &S.f_Spreader5Length, &S.f_Spreader6Length};
  for (int32_t i = 0; i < 6; ++i) {
    *hauteurs[i] = 2 + 1.8f * float(i);
    *longueurs[i] = 1.0f - 0.1f * float(i);
  }
  S.f_ChainPlatesDistance = 1.6f;
  S.f_ChainPlatesPosVsBackMast = 0.3f;
  S.f_WaterlineToDeckAtMastPos = 1;
  S.f_WaterlineToDeckAtForestayPos = 0.9f;
  S.f_WaterlineToDeckAtStern = 0.7f;
  S.f_RoofToDeckAtMastPos = 0.3f;
  S.f_HullType = 0;
  S.f_HullLengthOverAll = 10;
  S.f_HullMaxBeam = 3.3f;
  S.f_HullForestayToBow = 0.5f;
}

struct Bateau {
  t_BoatGenOD S;
  t_GvKwoOD gv;
  t_bateau bateau;
  Bateau(int32_t p_niveaux, bool p_complet) {
    RemplirBateau(S, p_niveaux, p_complet);
    gv.f_ISBOATMEASUREMENT = 1;
    gv.f_B_MAXLUFF = 12;
    gv.f_B_MAXFOOT = 4;
  }
  // Builds and recomputes the rig as the main window does; the count of elements and
  // mast points, so that a frame that keeps growing shows.
  int64_t Construire(t_repere_cplx& p_repere) {
    std::unique_ptr<t_polygone_3d> avant, arriere;
    ConstruireScenePriseCotesBateau(bateau, p_repere, &S, nullptr, &gv, nullptr, avant, arriere);
    p_repere.Recalculer3D();
    auto* mat = dynamic_cast<t_Mat*>(p_repere.trouve_element("Mast", true));
    return p_repere.NbEnfants() + (mat ? mat->pMat().listeNoms.Count() : 0);
  }
};

void BM_Construire(benchmark::State& state) {
  Bateau b(int32_t(state.range(0)), state.range(0) > 1);
  t_repere_cplx repere;
  for (auto _ : state) benchmark::DoNotOptimize(b.Construire(repere));
}
BENCHMARK(BM_Construire)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_Reconstruction(benchmark::State& state) {
  Bateau b(2, true);
  int64_t premier = 0;
  bool croissance = false;
  const double rapport = benchrapport::RapportTemps(
      state,
      [&] {
        t_repere_cplx neuf;
        return b.Construire(neuf);
      },
      [&] {
        t_repere_cplx repere;
        int64_t n = 0;
        for (int i = 0; i < 4; ++i) {
          n = b.Construire(repere);
          if (i == 0) premier = n;
          if (n != premier) croissance = true;
        }
        return n;
      },
      "a build gave an empty frame");
  if (croissance) state.SkipWithError("the frame or the mast's points grow from one build to the next");
  if (rapport > kRapportReconstructionMax)
    state.SkipWithError("four builds into the same frame cost more than five fresh builds");
}
BENCHMARK(BM_Reconstruction)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Niveaux(benchmark::State& state) {
  Bateau simple(1, false), complet(6, true);
  const double rapport = benchrapport::RapportTemps(
      state,
      [&] {
        t_repere_cplx repere;
        return simple.Construire(repere);
      },
      [&] {
        t_repere_cplx repere;
        return complet.Construire(repere);
      },
      "a build gave an empty frame");
  if (rapport > kRapportNiveauxMax)
    state.SkipWithError("six spreader levels with runners and a jumper cost more than four times one level");
}
BENCHMARK(BM_Niveaux)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
